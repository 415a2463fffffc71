#include "protocol/DataType.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <cmath>
#include <limits>

void ThrowOutOfRange(const QString& entered, const QString& low, const QString& high)
{
    throw TConvertError(
        QCoreApplication::translate("DataType", "'%1' is out of range: the value must be from %2 to %3").arg(entered.trimmed(), low, high));
}

namespace {

using TKind = TDecodedValue::TKind;

// A decoded text; an empty one has nothing to show, so the value stands.
TDecodedValue shown(QString text, quint8 alertLevel = 0)
{
    TDecodedValue d;
    d.Kind = text.isEmpty() ? TKind::Raw : TKind::Text;
    d.Text = std::move(text);
    d.AlertLevel = alertLevel;
    return d;
}

TDecodedValue integer(qint64 n)
{
    TDecodedValue d;
    d.Kind = TKind::Integer;
    d.Integer = n;
    return d;
}

// Source Data, and every type without a row: shown as received, no encoding.

TDecodedValue decodeRaw(const TDataTypeRow&, const TValueNames&, const QString&, const QString&) { return {}; }

QString encodeNothing(const TDataTypeRow&, const TValueNames&, const QString&, const QString&, int)
{
    return QString();
}

// The state types. The whole value is compared, so these are one-byte
// fields: 00 is the first state, 01 the second, anything else the last.

TDecodedValue decodeState(const TDataTypeRow& row, const TValueNames&, const QString&, const QString& value)
{
    const std::size_t last = row.States.size() - 1;
    std::size_t i = last;
    if (value.size() == 2 && value[0] == QLatin1Char('0')) {
        if (value[1] == QLatin1Char('0'))
            i = 0;
        else if (value[1] == QLatin1Char('1'))
            i = qMin<std::size_t>(1, last);
    }
    const TStateText& s = row.States[i];
    // The shown texts are literals: served without a copy.
    return shown(QString::fromRawData(s.Shown.data(), s.Shown.size()), s.AlertLevel);
}

// The state entered, the last one for any other text; written in 2N digits
// without byte reversal.
QString encodeState(const TDataTypeRow& row, const TValueNames&, const QString&, const QString& text, int len)
{
    std::size_t i = 0;
    while (i + 1 < row.States.size() && row.States[i].Entered != text) ++i;
    return HexText::Fixed(quint64(i), qMax(2, 2 * len));
}

// Byte-reversed hex.

TDecodedValue decodeReversedHex(const TDataTypeRow&, const TValueNames&, const QString&, const QString& value)
{
    return shown(HexDelLeft0(HexText::ReverseBytes(value)));
}

QString encodeReversedHex(const TDataTypeRow&, const TValueNames&, const QString&, const QString& text, int len)
{
    const QString t = text.trimmed();
    if (!HexText::IsHex(t)) throw TConvertError(QCoreApplication::translate("DataType", "'%1' is not a valid hex value").arg(text));
    return HexText::ReverseBytes(t.rightJustified(2 * len, QLatin1Char('0')).right(2 * len));
}

// Integers, little-endian.

// The low bytes the type has, read as the unit reads its number back: what
// lies beyond them is not part of the value.
TDecodedValue decodeInteger(const TDataTypeRow& row, const TValueNames&, const QString&, const QString& value)
{
    // Most readings are one byte: taken without the general reader.
    quint64 raw = 0;
    const int hi = value.size() == 2 ? HexText::DigitValue(value[0]) : -1;
    const int lo = value.size() == 2 ? HexText::DigitValue(value[1]) : -1;
    if (hi >= 0 && lo >= 0)
        raw = quint64(hi * 16 + lo);
    else
        raw = HexText::ReversedValue(value);
    const auto mask = quint64(row.High - row.Low);
    auto n = qint64(raw & mask);
    if (n > row.High) n -= qint64(mask) + 1;
    return integer(n);
}

// Eight bytes, of which only a 32-bit number may be used.
TDecodedValue decodeInt32In8(const TDataTypeRow&, const TValueNames&, const QString&, const QString& value)
{
    const quint64 n = HexText::ReversedValue(value);
    if (n >> 32) throw TConvertError(QCoreApplication::translate("DataType", "'%1' is out of the 32-bit range").arg(value));
    return integer(qint32(quint32(n)));
}

// A decimal integer as StrToInt reads it, without its 32-bit limit (an
// unsigned four-byte value goes up to 4294967295). False for anything that
// is not one; a number too long for 64 bits is saturated, which still fails
// every range check.
bool tryDecimalInteger(const QString& s, qint64& value)
{
    const QString t = s.trimmed();
    qsizetype i = 0;
    const bool neg = !t.isEmpty() && t[0] == QLatin1Char('-');
    if (!t.isEmpty() && (t[0] == QLatin1Char('+') || neg)) i = 1;
    if (i >= t.size()) return false;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const ushort u = t[i].unicode();
        if (u < '0' || u > '9') return false;
        if (v < qint64(1) << 40) v = v * 10 + (u - '0');
    }
    value = neg ? -v : v;
    return true;
}

// The entered integer, refused outside what the type's bytes carry: the
// unit would read it back wrapped, as another value.
qint64 rangedInteger(const TDataTypeRow& row, const QString& text)
{
    qint64 n = 0;
    if (!tryDecimalInteger(text, n)) throw TConvertError(QCoreApplication::translate("DataType", "'%1' is not a valid integer value").arg(text));
    if (n < row.Low || n > row.High) ThrowOutOfRange(text, QString::number(row.Low), QString::number(row.High));
    return n;
}

// Two's complement pattern of n in `bytes` bytes, least significant first.
QString littleEndian(qint64 n, int bytes) { return HexText::ReverseBytes(HexText::Fixed(quint64(n), 2 * bytes)); }

QString encodeInteger(const TDataTypeRow& row, const TValueNames&, const QString&, const QString& text, int)
{
    return littleEndian(rangedInteger(row, text), row.Bytes);
}

// The 32-bit pattern, its upper four bytes zero.
QString encodeInt32In8(const TDataTypeRow& row, const TValueNames&, const QString&, const QString& text, int)
{
    return littleEndian(qint64(quint32(rangedInteger(row, text))), row.Bytes);
}

// Texts: one character per byte.

TDecodedValue decodeString(const TDataTypeRow&, const TValueNames&, const QString&, const QString& value)
{
    // At most 51 bytes, blanks and control characters trimmed at both ends.
    QString out;
    const qsizetype n = qMin<qsizetype>(value.size() / 2, 51);
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        quint64 b = 0;
        if (!HexText::TryValue(QStringView(value).mid(2 * i, 2), b))
            throw TConvertError(QCoreApplication::translate("DataType", "'%1' is not valid hex text").arg(value));
        out += QChar(char16_t(b));
    }
    qsizetype a = 0, z = out.size();
    while (a < z && out[a].unicode() <= ' ') ++a;
    while (z > a && out[z - 1].unicode() <= ' ') --z;
    // An empty text is still a text: it is what the unit holds.
    TDecodedValue d;
    d.Kind = TKind::Text;
    d.Text = out.mid(a, z - a);
    return d;
}

// One byte per character, the character's code (as a reading shows them).
// A text the bytes cannot hold whole is refused: cut or changed, the unit
// would keep another text than the one the user confirmed.
QString encodeString(const TDataTypeRow&, const TValueNames&, const QString&, const QString& entered, int len)
{
    const QString text = entered == QLatin1String("NULL") ? QString() : entered;
    QString out;
    out.reserve(2 * len);
    for (const char32_t u : text.toUcs4()) {
        if (u > 0xFF)
            throw TConvertError(QCoreApplication::translate("DataType", "'%1' holds '%2' (U+%3), which one byte cannot carry: the value "
                                               "takes characters up to U+00FF only")
                                    .arg(entered, QString::fromUcs4(&u, 1), HexText::Fixed(u, u > 0xFFFF ? 5 : 4)));
        out += HexText::Byte(quint8(u));
    }
    if (out.size() > 2 * len)
        throw TConvertError(QCoreApplication::translate("DataType", "'%1' is %2 characters long: the value holds at most %3")
                                .arg(entered, QString::number(text.size()), QString::number(len)));
    return out.leftJustified(2 * len, QLatin1Char('0'));
}

// Date and time: the bytes carry the decimal digits, one per hex digit.

TDecodedValue decodeDateTime(const TDataTypeRow&, const TValueNames&, const QString&, const QString& value)
{
    return shown(value.mid(0, 4) + QLatin1Char('-') + value.mid(4, 2) + QLatin1Char('-') + value.mid(6, 2) +
                 QLatin1Char(' ') + value.mid(8, 2) + QLatin1Char(':') + value.mid(10, 2) + QLatin1Char(':') +
                 value.mid(12, 2));
}

QString encodeDateTime(const TDataTypeRow&, const TValueNames&, const QString&, const QString& text, int)
{
    const QString out =
        text.mid(0, 4) + text.mid(5, 2) + text.mid(8, 2) + text.mid(11, 2) + text.mid(14, 2) + text.mid(17, 2);
    if (out.size() != 14 || !HexText::IsHex(out))
        throw TConvertError(QCoreApplication::translate("DataType", "'%1' is not a valid date and time").arg(text));
    return out;
}

// Addresses, first byte first.

TDecodedValue decodeIpAddress(const TDataTypeRow&, const TValueNames&, const QString&, const QString& value)
{
    QStringList parts;
    for (int i = 0; i < 4; ++i) parts << QString::number(HexText::Value(value.mid(2 * i, 2)));
    return shown(parts.join(QLatin1Char('.')));
}

QString encodeIpAddress(const TDataTypeRow&, const TValueNames&, const QString&, const QString& text, int)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    int n = 0;
    QString out;
    for (const QString& part : parts) {
        if (parts.size() != 4 || !TryStrToInt(part, n) || n < 0 || n > 255)
            throw TConvertError(QCoreApplication::translate("DataType", "'%1' is not a valid IP address").arg(text));
        out += HexText::Byte(quint8(n));
    }
    return out;
}

TDecodedValue decodeMacAddress(const TDataTypeRow&, const TValueNames&, const QString&, const QString& value)
{
    QStringList parts;
    for (int i = 0; i < 6 && 2 * i < value.size(); ++i) parts << value.mid(2 * i, 2);
    return shown(parts.join(QLatin1Char('-')));
}

QString encodeMacAddress(const TDataTypeRow&, const TValueNames&, const QString&, const QString& text, int)
{
    QString out = text.trimmed();
    out.remove(QLatin1Char('-'));
    if (out.size() != 12 || !HexText::IsHex(out))
        throw TConvertError(QCoreApplication::translate("DataType", "'%1' is not a valid MAC address").arg(text));
    return out.toUpper();
}

// Names of the dictionary: equipment types and the parameter's enumeration.

TDecodedValue decodeEquipmentType(const TDataTypeRow&, const TValueNames& names, const QString&, const QString& value)
{
    return shown(names.EquipmentTypeToName(int(HexText::Value(value))));
}

QString encodeEquipmentType(const TDataTypeRow&, const TValueNames& names, const QString&, const QString& text, int)
{
    return HexText::Byte(quint8(names.NameToEquipmentType(text)));
}

// The alert level is the entry's number, named or not.
TDecodedValue decodeEnumeration(const TDataTypeRow&, const TValueNames& names, const QString& code,
                                const QString& value)
{
    const int key = int(quint8(HexText::Value(value)));
    return shown(names.CodeToParamName(code, key), quint8(key));
}

QString encodeEnumeration(const TDataTypeRow&, const TValueNames& names, const QString& code, const QString& text, int)
{
    const int n = names.ParamNameToCode(code, text);
    if (n < 0) throw TConvertError(QCoreApplication::translate("DataType", "'%1' is not a listed value").arg(text));
    return HexText::Byte(quint8(n));
}

// Single-precision floats, shown with at most two decimals.

TDecodedValue decodeFloat(const TDataTypeRow&, const TValueNames&, const QString&, const QString& value)
{
    return shown(HexToFloat(HexText::ReverseBytes(value), 2));
}

QString encodeFloat(const TDataTypeRow&, const TValueNames&, const QString&, const QString& text, int)
{
    // Beyond the single range the value would be sent as infinity.
    const double v = StrToFloat(text);
    if (std::fabs(v) > double(std::numeric_limits<float>::max()))
        ThrowOutOfRange(text, QStringLiteral("-3.4E38"), QStringLiteral("3.4E38"));
    return HexText::ReverseBytes(FloatToHex(float(v), 4));
}

// The states of the state types, in the order of their numbers.
constexpr TStateText OnOffStates[] = {{u"OFF", u"OFF", 1}, {u"ON", u"ON", 0}};
constexpr TStateText EnableStates[] = {{u"Disable", u"Disable", 1}, {u"Enable", u"Enable", 0}};
// Shown with two leading blanks, entered without.
constexpr TStateText AlertStates[] = {{u"  Normal", u"Normal", 0}, {u"  Alert", u"Alert", 1}};
constexpr TStateText BypassStates[] = {{u"Normal", u"Normal", 0}, {u"Bypass", u"Bypass", 1}};
constexpr TStateText AbnormalStates[] = {{u"Normal", u"Normal", 0}, {u"Abnormal", u"Abnormal", 1}};
constexpr TStateText SaturationStates[] = {{u"Normal", u"Normal", 0}, {u"Saturation", u"Saturation", 1}};
constexpr TStateText LockStates[] = {{u"Locking", u"Locking", 0}, {u"Losinglock", u"Losinglock", 1}};
constexpr TStateText SuccessStates[] = {{u"Success", u"Success", 0}, {u"Failure", u"Failure", 1}};
constexpr TStateText SleepStates[] = {{u"Active", u"Active", 0}, {u"Sleep", u"Sleep", 2}, {u"OFF", u"OFF", 1}};

constexpr TDataTypeRow stateType(TDataType t, std::span<const TStateText> states)
{
    return {t, 1, u"uint1", decodeState, encodeState, false, 0, 0, states};
}

constexpr TDataTypeRow integerType(TDataType t, int bytes, QStringView label, qint64 low, qint64 high,
                                   TDecoder decode = decodeInteger, TEncoder encode = encodeInteger)
{
    return {t, bytes, label, decode, encode, true, low, high};
}

// A type whose shown text is a number, so a scale factor applies.
constexpr TDataTypeRow numberType(TDataType t, int bytes, QStringView label, TDecoder decode, TEncoder encode)
{
    return {t, bytes, label, decode, encode, true};
}

constexpr TDataTypeRow textType(TDataType t, int bytes, QStringView label, TDecoder decode, TEncoder encode)
{
    return {t, bytes, label, decode, encode, false};
}

constexpr qint64 Int32Min = std::numeric_limits<qint32>::min();
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();
constexpr auto UInt2Label = u"uint2 0～65535  17:Work Channel 18:shift Frequency Channel";

}  // namespace

using T = TDataType;
constexpr TDataTypeRow DataTypeTable::Rows[] = {
    textType(T::Raw, 0, u"Source Data", decodeRaw, encodeNothing),
    stateType(T::OnOff, OnOffStates),
    stateType(T::EnableDisable, EnableStates),
    stateType(T::NormalAlert, AlertStates),
    stateType(T::NormalBypass, BypassStates),
    stateType(T::NormalAbnormal, AbnormalStates),
    stateType(T::NormalSaturation, SaturationStates),
    stateType(T::LockState, LockStates),
    stateType(T::SuccessFailure, SuccessStates),
    stateType(T::ActiveSleepOff, SleepStates),
    numberType(T::ReversedHex, 0, u"Head tail Replace(Example 12FF56->56FF12)", decodeReversedHex, encodeReversedHex),
    integerType(T::SInt1, 1, u"sint1 -127～127", -128, 127),
    integerType(T::UInt1, 1, u"uint1 0～255", 0, 255),
    integerType(T::SInt2, 2, u"sint2 -32767～32767", -32768, 32767),
    integerType(T::UInt2, 2, UInt2Label, 0, 65535),
    integerType(T::UInt2Alias23, 2, UInt2Label, 0, 65535),
    integerType(T::UInt2Alias24, 2, UInt2Label, 0, 65535),
    integerType(T::UInt4, 4, u"uint4 0～4294967295", 0, 4294967295LL),
    textType(T::String, 0, u"String", decodeString, encodeString),
    textType(T::DateTime, 7, u"Date Time yyyy-mm-dd hh:mm:ss", decodeDateTime, encodeDateTime),
    textType(T::IpAddress, 4, u"Ip Address", decodeIpAddress, encodeIpAddress),
    textType(T::MacAddress, 6, u"MAC Address", decodeMacAddress, encodeMacAddress),
    integerType(T::UInt2Alias39, 2, UInt2Label, 0, 65535),
    textType(T::EquipmentType, 1, u"Equipment type", decodeEquipmentType, encodeEquipmentType),
    textType(T::Enumeration, 1, u"", decodeEnumeration, encodeEnumeration),
    integerType(T::SInt4, 4, u"sint4 -2147483648～2147483647", Int32Min, Int32Max),
    integerType(T::SInt4In8, 8, u"uint8 -2^63～2^63-1", Int32Min, Int32Max, decodeInt32In8, encodeInt32In8),
    numberType(T::Float, 4, u"Float number", decodeFloat, encodeFloat),
};

namespace {

using DataTypeTable::Rows;
constexpr std::size_t RowCount = std::size(DataTypeTable::Rows);
static_assert(std::size_t(Rows[RowCount - 1].Type) + 1 == DataTypeTable::Numbers, "the index ends at the last type");

constexpr std::array<qint8, DataTypeTable::Numbers> makeIndex()
{
    std::array<qint8, DataTypeTable::Numbers> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < RowCount; ++i) index[std::size_t(Rows[i].Type)] = qint8(i);
    return index;
}

constexpr bool rowsInTypeOrder()
{
    for (std::size_t i = 1; i < RowCount; ++i)
        if (int(Rows[i - 1].Type) >= int(Rows[i].Type)) return false;
    return true;
}
static_assert(rowsInTypeOrder(), "one row per type, in the order of the numbers");

}  // namespace

constexpr std::array<qint8, DataTypeTable::Numbers> DataTypeTable::Index = makeIndex();

std::span<const TDataTypeRow> DataTypeRows() { return DataTypeTable::Rows; }
