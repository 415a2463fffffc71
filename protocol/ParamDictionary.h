#pragma once
// The parameter dictionary: what the client knows about every monitoring
// parameter (type, length, unit and scale, names per equipment type), the
// enumerations, flag and error names, and the value-range rules checked
// before a set. Loaded from the local database into the containers of
// PublicU; the lookups only read those containers.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TLocalQuery;

struct TParameterRecord {
    QString Flag;
    QString ParamType;
    QString ParamUnit;
    QString CanSet;
    QString Len;
    QString ParamName;

    // Display name for one equipment type (two hex digits), empty when the
    // record has none. Cached per type: resolving replies asks for it on every
    // object.
    QString NameForType(const QString& equipmentType) const;
    // ParamType read as a hex number; throws TConvertError for a text that is
    // not one. Kept once read, as long as ParamType stays the same text.
    int DataType() const;

private:
    mutable QHash<QString, QString> m_nameCache;
    // A reply asks for one type object after object: the last answer is kept.
    mutable QString m_lastType;
    mutable QString m_lastName;
    mutable QString m_typeText;
    mutable int m_typeValue = -1;
};

struct TParameterHintInfo {
    QString ParameterCodeStr;
    quint8 EquipmentType = 0;
    QString ValueRange;
    QString HintContent;
};

// An owning list of rules; order is table order.
using TParameterHintList = std::vector<std::unique_ptr<TParameterHintInfo>>;

struct TDictionaries {
    QHash<QString, TParameterRecord> lstParamProperty;
    QStringList lstHistorySelect;
    QHash<QString, QString> lstMapCommFlag;
    QHash<QString, QString> lstResponseFlag;
    QHash<QString, QString> lstUnitNameParam;
    QHash<QString, QString> lstProportionalNameParam;
    QHash<QString, QString> lstCommError;
    QHash<QString, QStringList> lstCodeNameParam;
    QStringList lstEquipmentType;
    QHash<QString, QString> lstTypeParameterString;
    TParameterHintList lstParameterHint1;

    void Clear();
};

// Fills every container of PublicU from the database, table by table. A
// duplicate key, a missing table or column, or a bad integer throws
// TDataError / TConvertError at once; the tables after it are not loaded.
void LoadLocalParameterList(TLocalQuery& query);

// The text after the first "&", trimmed; the whole text trimmed without one.
QString NamePart(const QString& name);
// "0401-0404;" -> "0401;0402;0403;0404;"
QString ExpandParameterCodeRange(const QString& text);

QString GetMapCommFlag(const QString& key);
QString GetResponseFlag(const QString& key);
QString GetUnit(const QString& key);
QString GetProportional(const QString& key);
QString GetCommError(const QString& key);
int ParamNameToCode(const QString& code, const QString& s);
QString CodeToParamName(const QString& code, int key);
int NameToEquipmentType(const QString& key);
QString EquipmentTypeToName(int key);

// True when numValue violates the first rule that applies to the code and
// equipment type; contentStr then holds the rule's hint.
bool AnalysisParameterHint(const TParameterHintList& lstParameterHint, const QString& parameterCode,
                           quint8 equipmentType, const QString& numValue, QString& contentStr);

bool CheckIPAddress(const QString& s);
