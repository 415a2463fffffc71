#pragma once
// The parameter dictionary: what the client knows about every monitoring
// parameter, parsed once at load into typed records (data type, length, unit
// and scale, names per equipment type), the enumerations, flag and error
// names, and the value-range rules checked before a set. It reads the local
// database through TLocalQuery and no global state; the client keeps its one
// instance in PublicU and passes it to whatever converts values. Qt Core only.
#include "protocol/DataType.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TLocalQuery;

// How a unit-and-scale code turns a raw number into the shown one. A code
// above 0x60 divides by Factor and shows Decimals places. A factor text that
// does not parse is kept as its error: it is raised where the factor is used,
// so a dictionary with one bad factor still shows every other value.
struct TValueScale {
    bool Scales = false;
    double Factor = 0;
    int Decimals = 0;
    QString FactorError;
    QString DecimalsError;
};

// One "TT*Model:Display name;&" segment of a parameter's Name column.
struct TTypeName {
    QString Type;  // two upper-case hex digits
    QString Model;
    QString Name;
};

struct TParameterRecord {
    QString Flag;
    TDataType DataType = TDataType::Raw;  // ParamType, read as hex
    int Len = 0;            // object length in bytes, header included (Len, hex)
    QString UnitCode;       // ParamUnit as stored: the key of UnitName and ProportionalName
    TValueScale Scale;      // of UnitCode
    bool CanSet = false;    // CanSet is "01"
    QList<TTypeName> Names;  // in the order of the Name column
    QString TypeText;        // ParamType, CanSet and Name as stored, for the analyzer's explanation
    QString CanSetText;
    QString NameText;

    // Display name for one equipment type (two hex digits), empty when the
    // record has none.
    QString NameForType(const QString& equipmentType) const;
};

// One value of an enumeration or of the equipment-type list: "KeyNum#Name".
struct TEnumEntry {
    int Key = 0;
    QString Name;
    bool operator==(const TEnumEntry&) const = default;
};
using TEnumeration = QList<TEnumEntry>;

struct TParameterHintInfo {
    QString ParameterCodeStr;
    quint8 EquipmentType = 0;
    QString ValueRange;
    QString HintContent;
};

// An owning list of rules; order is table order.
using TParameterHintList = std::vector<std::unique_ptr<TParameterHintInfo>>;

// Parses a Name column into its segments. Returns why the text is malformed
// (empty, not a series of "TT*Model:Display name;&" segments, a type given
// twice, outer blanks around a model or name), or an empty text when it is
// well formed; `segments` then holds them in text order.
QString ParseNameSegments(const QString& text, QList<TTypeName>* segments = nullptr);
// Why a rule's ParameterCode column is malformed (not a list of "CODE;" or
// "FIRST-LAST;" entries of four upper-case hex digits, a run that does not
// ascend), or an empty text.
QString ParameterCodeListError(const QString& codes);
// Why a rule's ValueRange column is malformed (no closing ";", a condition
// without an operator or with an unknown one, an operand that is not a
// number, a range that is not two ascending numbers), or an empty text.
QString ValueRangeError(const QString& range);

// The text after the first "&", trimmed; the whole text trimmed without one.
QString NamePart(const QString& name);
// "0401-0404;" -> "0401;0402;0403;0404;"
QString ExpandParameterCodeRange(const QString& text);

class TDictionaries : public TValueNames {
public:
    QHash<QString, TParameterRecord> lstParamProperty;
    QStringList lstHistorySelect;
    QHash<QString, QString> lstMapCommFlag;
    QHash<QString, QString> lstResponseFlag;
    QHash<QString, QString> lstUnitNameParam;
    QHash<QString, QString> lstProportionalNameParam;
    QHash<QString, QString> lstCommError;
    QHash<QString, TEnumeration> lstCodeNameParam;
    TEnumeration lstEquipmentType;
    QHash<QString, QString> lstTypeParameterString;
    TParameterHintList lstParameterHint1;

    // Fills every container from the database, table by table. A duplicate
    // key, a missing table or column, a bad integer or hex number, or a
    // malformed name segment or value-range rule throws TDataError /
    // TConvertError at once, naming the file, table and row; the tables after
    // it are not loaded. The history list grows on every load.
    void Load(TLocalQuery& query);
    // Empties every container but the history list.
    void Clear();

    const TParameterRecord* Record(const QString& code) const;

    QString GetMapCommFlag(const QString& key) const;
    QString GetResponseFlag(const QString& key) const;
    QString GetUnit(const QString& key) const;
    QString GetProportional(const QString& key) const;
    QString GetCommError(const QString& key) const;
    // The scale of a unit-and-scale code, from the ProportionalName rows.
    TValueScale ScaleOf(const QString& unitCode) const;

    // The parameter's enumeration in table order; empty when it has none.
    const TEnumeration& Enumeration(const QString& code) const;
    int ParamNameToCode(const QString& code, const QString& s) const override;
    QString CodeToParamName(const QString& code, int key) const override;
    int NameToEquipmentType(const QString& key) const override;
    QString EquipmentTypeToName(int key) const override;

private:
    void indexEnumerations();

    QHash<QString, TValueScale> m_scales;  // per ProportionalName code
    // Enumeration names by code and number, built at load, and the
    // enumerations they were built from: an edit of lstCodeNameParam
    // detaches it from this copy, and the names are then read from it.
    QHash<qint64, QString> m_enumNames;
    QHash<QString, TEnumeration> m_enumIndexed;
};

// True when numValue violates the first rule that applies to the code and
// equipment type; contentStr then holds the rule's hint.
bool AnalysisParameterHint(const TParameterHintList& lstParameterHint, const QString& parameterCode,
                           quint8 equipmentType, const QString& numValue, QString& contentStr);

bool CheckIPAddress(const QString& s);
