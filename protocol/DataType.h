#pragma once
// The data types of parameter values, one row each: the value bytes of the
// type, the label the analyzers show, and both directions of its conversion
// (value hex text to the text shown, entered text to value hex text). Value
// formatting drives the conversions; the test panel, the simulated unit and
// the dictionary checks read the rows.
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <span>

// A parameter's data type: the dictionary's ParamType read as a hex number.
// A number without a row is a type too: its values are shown as received
// and have no encoding.
enum class TDataType : int {
    Raw = 0,  // the value hex text as it is
    OnOff = 1,
    EnableDisable = 2,
    NormalAlert = 3,
    NormalBypass = 4,
    NormalAbnormal = 5,
    NormalSaturation = 6,
    LockState = 7,
    SuccessFailure = 8,
    ActiveSleepOff = 9,
    ReversedHex = 16,  // the bytes in reverse order, as hex digits
    SInt1 = 17,
    UInt1 = 18,
    SInt2 = 20,
    UInt2 = 22,  // 23, 24 and 39 are the same number under other codes
    UInt2Alias23 = 23,
    UInt2Alias24 = 24,
    UInt4 = 25,
    String = 33,
    DateTime = 34,
    IpAddress = 35,
    MacAddress = 36,
    UInt2Alias39 = 39,
    EquipmentType = 48,
    Enumeration = 49,  // the names of the parameter's own list
    SInt4 = 65,
    SInt4In8 = 66,  // eight bytes carrying a signed 32-bit number
    Float = 113,    // IEEE-754 single precision
};

// A value as its type reads it, before any scaling. The integer types keep
// their number, so a scaled reading is divided without a detour through text.
struct TDecodedValue {
    enum class TKind {
        Raw,  // nothing to show: the value hex text stands as received
        Text,
        Integer,
    };
    TKind Kind = TKind::Raw;
    QString Text;
    qint64 Integer = 0;
    quint8 AlertLevel = 0;
};

// One state of a two- or three-state type; the state's number is its place
// in the row's list.
struct TStateText {
    QStringView Shown;    // what a reading shows
    QStringView Entered;  // what a user enters, and is offered, to set it
    quint8 AlertLevel;
};

// The names two types convert through: the equipment types and each
// parameter's enumeration. The dictionary provides them; the conversions get
// them passed in and read no global.
class TValueNames {
public:
    virtual QString EquipmentTypeToName(int key) const = 0;
    // 0 for a name that is not listed.
    virtual int NameToEquipmentType(const QString& name) const = 0;
    // Empty for a number the parameter's enumeration does not name.
    virtual QString CodeToParamName(const QString& code, int key) const = 0;
    // -1 for a name the parameter's enumeration does not list.
    virtual int ParamNameToCode(const QString& code, const QString& name) const = 0;

protected:
    ~TValueNames() = default;
};

struct TDataTypeRow;

// Both throw TConvertError for a value or a text that does not convert;
// `len` is the parameter's number of value bytes.
using TDecoder = TDecodedValue (*)(const TDataTypeRow& row, const TValueNames& names, const QString& code,
                                   const QString& valueHex);
using TEncoder = QString (*)(const TDataTypeRow& row, const TValueNames& names, const QString& code,
                             const QString& text, int len);

struct TDataTypeRow {
    TDataType Type;
    int Bytes;          // value bytes; 0 where the parameter's record gives them
    QStringView Label;  // empty for the enumeration, which lists its names
    TDecoder Decode;
    TEncoder Encode;
    bool Scales;  // the type carries a number a scale factor can divide
    // Integer types: the numbers the bytes carry as the unit reads them back
    // (both 0 for the others). A set outside them is refused.
    qint64 Low = 0;
    qint64 High = 0;
    std::span<const TStateText> States = {};  // the state types, in order

    bool IsInteger() const { return Low < High; }
};

// Every row, in the order of the type numbers.
std::span<const TDataTypeRow> DataTypeRows();

namespace DataTypeTable {
// Type numbers below this may have a row; Index gives its place in Rows,
// -1 where there is none. Read inline: every value of a reply looks its
// row up.
inline constexpr std::size_t Numbers = 114;
extern const TDataTypeRow Rows[];
extern const std::array<qint8, Numbers> Index;
}  // namespace DataTypeTable

// The row of a type; nullptr for a number without one.
inline const TDataTypeRow* FindDataType(TDataType type)
{
    const auto n = std::size_t(unsigned(type));
    if (n >= DataTypeTable::Numbers || DataTypeTable::Index[n] < 0) return nullptr;
    return &DataTypeTable::Rows[std::size_t(DataTypeTable::Index[n])];
}

// The refusal of a number outside what a type carries: names what was
// entered and the range, in the units the user reads.
[[noreturn]] void ThrowOutOfRange(const QString& entered, const QString& low, const QString& high);
