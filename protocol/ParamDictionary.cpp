#include "ParamDictionary.h"
#include "HexText.h"
#include "LocalQuery.h"
#include "OrbelError.h"
#include "PublicU.h"
#include <QRegularExpression>

QString TParameterRecord::NameForType(const QString& equipmentType) const
{
    if (!m_lastType.isNull() && m_lastType == equipmentType) return m_lastName;
    const auto cached = m_nameCache.constFind(equipmentType);
    if (cached != m_nameCache.cend()) {
        m_lastType = equipmentType;
        m_lastName = *cached;
        return *cached;
    }

    // Segments look like "TT*any text:Display Name;&".
    QString name;
    const qsizetype at = ParamName.indexOf(equipmentType + QLatin1Char('*'));
    if (at >= 0) {
        const QString rest = ParamName.mid(at).trimmed();
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        const qsizetype term = rest.indexOf(QLatin1String(";&"));
        if (colon >= 0 && term > colon) name = rest.mid(colon + 1, term - colon - 1);
    }
    m_nameCache.insert(equipmentType, name);
    m_lastType = equipmentType;
    m_lastName = name;
    return name;
}

int TParameterRecord::DataType() const
{
    if (m_typeValue < 0 || m_typeText != ParamType) {
        m_typeValue = int(HexText::Value(ParamType) & 0x7FFFFFFF);
        m_typeText = ParamType;
    }
    return m_typeValue;
}

void TDictionaries::Clear()
{
    lstParamProperty.clear();
    lstMapCommFlag.clear();
    lstResponseFlag.clear();
    lstUnitNameParam.clear();
    lstProportionalNameParam.clear();
    lstCommError.clear();
    lstCodeNameParam.clear();
    lstEquipmentType.clear();
    lstTypeParameterString.clear();
    lstParameterHint1.clear();
}

QString NamePart(const QString& name)
{
    const qsizetype amp = name.indexOf(QLatin1Char('&'));
    return (amp < 0 ? name : name.mid(amp + 1)).trimmed();
}

QString ExpandParameterCodeRange(const QString& column)
{
    QString text = column;
    for (qsizetype p = text.indexOf(QLatin1Char('-')); p >= 0; p = text.indexOf(QLatin1Char('-'))) {
        const QString start = text.mid(qMax<qsizetype>(0, p - 4), 4);
        const QString end = text.mid(p + 1, 4);
        quint64 code = HexText::Value(start);
        QString run = QStringLiteral(";");
        for (int n = 0; n < 1000; ++n) {
            ++code;
            const QString next = QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
            if (next == end) break;
            run += next + QLatin1Char(';');
        }
        text = text.left(p) + run + text.mid(p + 1).trimmed();
    }
    return text;
}

namespace {

// Closes the shared query however the load ends, so the next reader finds
// it usable.
struct TQueryCloser {
    TLocalQuery& q;
    ~TQueryCloser() { q.Close(); }
};

void openTable(TLocalQuery& q, const char* table)
{
    q.Close();
    q.Open(QStringLiteral("select * from %1").arg(QLatin1String(table)));
}

void insertUnique(QHash<QString, QString>& dict, const QString& key, const QString& value)
{
    if (dict.contains(key)) throw TDataError(QStringLiteral("Duplicates not allowed"));
    dict.insert(key, value);
}

// An integer column, its name in the message when it is not one.
qint64 integerColumn(TLocalQuery& q, const char* column)
{
    try {
        return q.FieldAsInteger(QLatin1String(column));
    } catch (const TConvertError& e) {
        throw TConvertError(QStringLiteral("column %1: %2").arg(QLatin1String(column), e.Message()));
    }
}

// Opens the table and hands each row with its key to perRow; any error
// leaves at once, naming the table, and the row and key where it arose.
template <typename F>
void walkTable(TLocalQuery& q, const char* table, const char* keyColumn, F&& perRow)
{
    const QString tableName = QLatin1String(table);
    const QString keyName = QLatin1String(keyColumn);
    try {
        openTable(q, table);
    } catch (const TAppError&) {
        RethrowAtRow(q, tableName, 0, QString(), QString());
    }
    for (int row = 1; !q.Eof(); q.Next(), ++row) {
        QString key;
        try {
            key = q.FieldAsString(keyName);
            perRow(key);
        } catch (const TAppError&) {
            RethrowAtRow(q, tableName, row, keyName, key);
        }
    }
}

void loadNamedTable(TLocalQuery& q, const char* table, const char* keyColumn, QHash<QString, QString>& dict,
                    bool namePartOnly)
{
    dict.clear();
    walkTable(q, table, keyColumn, [&](const QString& key) {
        const QString name = q.FieldAsString(QStringLiteral("Name"));
        insertUnique(dict, key, namePartOnly ? NamePart(name) : name);
    });
}

}  // namespace

void LoadLocalParameterList(TLocalQuery& q)
{
    TDictionaries& D = Public().Dict;
    TQueryCloser closer{q};

    D.lstParamProperty.clear();
    walkTable(q, "ParamProperty", "ParamCode", [&](const QString& code) {
        TParameterRecord r;
        r.Flag = q.FieldAsString(QStringLiteral("Flag"));
        r.ParamType = q.FieldAsString(QStringLiteral("ParamType"));
        r.ParamUnit = q.FieldAsString(QStringLiteral("ParamUnit"));
        r.CanSet = q.FieldAsString(QStringLiteral("CanSet"));
        r.Len = q.FieldAsString(QStringLiteral("Len"));
        r.ParamName = q.FieldAsString(QStringLiteral("Name"));
        if (D.lstParamProperty.contains(code)) throw TDataError(QStringLiteral("Duplicates not allowed"));
        D.lstParamProperty.insert(code, r);
        D.lstHistorySelect.append(r.Flag + code);
    });

    loadNamedTable(q, "MapCommFlag", "KeyNum", D.lstMapCommFlag, true);
    loadNamedTable(q, "ResponseFlag", "KeyNum", D.lstResponseFlag, true);
    loadNamedTable(q, "UnitName", "Code", D.lstUnitNameParam, true);
    loadNamedTable(q, "ProportionalName", "Code", D.lstProportionalNameParam, false);
    loadNamedTable(q, "CommError", "KeyNum", D.lstCommError, true);

    D.lstCodeNameParam.clear();
    walkTable(q, "CodeName", "Code", [&](const QString& code) {
        D.lstCodeNameParam[code].append(q.FieldAsString(QStringLiteral("KeyNum")) + QLatin1Char('#') +
                                        NamePart(q.FieldAsString(QStringLiteral("Name"))));
    });

    D.lstEquipmentType.clear();
    walkTable(q, "EquipmentType", "KeyNum", [&](const QString& keyNum) {
        D.lstEquipmentType.append(keyNum + QLatin1Char('#') + NamePart(q.FieldAsString(QStringLiteral("Name"))));
    });

    // One state character per five-character code unit, at most 86 of them.
    D.lstTypeParameterString.clear();
    walkTable(q, "TypeParameterString", "EquipmentType", [&](const QString& type) {
        const QString list = q.FieldAsString(QStringLiteral("ListStr"));
        const qsizetype states = qMin<qsizetype>(list.size() / 5, 86);
        insertUnique(D.lstTypeParameterString, type, list + QLatin1Char(';') + QString(states, QLatin1Char('0')));
    });

    D.lstParameterHint1.clear();
    walkTable(q, "ParameterHint", "ParameterCode", [&](const QString& codes) {
        auto rule = std::make_unique<TParameterHintInfo>();
        rule->ParameterCodeStr = ExpandParameterCodeRange(codes);
        const QString type = q.FieldAsString(QStringLiteral("EquipmentType"));
        int typeNumber = 0;
        if (!TryStrToInt(type, typeNumber))
            throw TConvertError(QStringLiteral("column EquipmentType: '%1' is not a valid integer value").arg(type));
        rule->EquipmentType = quint8(typeNumber & 0xFF);
        rule->ValueRange = q.FieldAsString(QStringLiteral("ValueRange"));
        rule->HintContent = q.FieldAsString(QStringLiteral("HintContent"));
        if (integerColumn(q, "KeyNum") == 1) D.lstParameterHint1.push_back(std::move(rule));
    });
}

QString GetMapCommFlag(const QString& key) { return Public().Dict.lstMapCommFlag.value(key); }

QString GetResponseFlag(const QString& key)
{
    const auto& d = Public().Dict.lstResponseFlag;
    const auto it = d.constFind(key);
    return it == d.cend() ? QStringLiteral("Other Error") : *it;
}

QString GetUnit(const QString& key) { return Public().Dict.lstUnitNameParam.value(key); }

QString GetProportional(const QString& key) { return Public().Dict.lstProportionalNameParam.value(key); }

QString GetCommError(const QString& key)
{
    const auto& d = Public().Dict.lstCommError;
    const auto it = d.constFind(key);
    return it == d.cend() ? QStringLiteral("The other error is not list") : *it;
}

namespace {

// "KeyNum#Name" entries of the enumeration and equipment-type lists.
struct TKeyedEntry {
    int key;
    QString name;
};

TKeyedEntry splitEntry(const QString& entry)
{
    const qsizetype hash = entry.indexOf(QLatin1Char('#'));
    return {StrToInt(hash < 0 ? QString() : entry.left(hash)), entry.mid(hash + 1)};
}

}  // namespace

int ParamNameToCode(const QString& code, const QString& s)
{
    const auto& lists = Public().Dict.lstCodeNameParam;
    const auto it = lists.constFind(code);
    if (it == lists.cend()) return -1;
    for (const QString& entry : *it) {
        const TKeyedEntry e = splitEntry(entry);
        if (e.name.trimmed() == s) return e.key;
    }
    return -1;
}

QString CodeToParamName(const QString& code, int key)
{
    const auto& lists = Public().Dict.lstCodeNameParam;
    const auto it = lists.constFind(code);
    if (it == lists.cend()) return QString();
    for (const QString& entry : *it) {
        const TKeyedEntry e = splitEntry(entry);
        if (e.key == key) return e.name;
    }
    return QString();
}

int NameToEquipmentType(const QString& key)
{
    for (const QString& entry : Public().Dict.lstEquipmentType) {
        const TKeyedEntry e = splitEntry(entry);
        if (e.name.trimmed() == key) return e.key;
    }
    return 0;
}

QString EquipmentTypeToName(int key)
{
    for (const QString& entry : Public().Dict.lstEquipmentType) {
        const TKeyedEntry e = splitEntry(entry);
        if (e.key == key) return e.name;
    }
    return QString();
}

namespace {

struct TRangeBounds {
    bool known = false;
    double low = 0;
    double high = 0;
};

bool conditionHolds(const QString& op, const QString& operand, const QString& value, TRangeBounds& range)
{
    if (op == QLatin1String("=")) return value == operand;
    if (op == QLatin1String("!=")) return value != operand;

    const bool isRange = op == QLatin1String("><") || op == QLatin1String(">=<") ||
                         op == QLatin1String("><=") || op == QLatin1String(">=<=");
    const bool isSingle = op == QLatin1String(">") || op == QLatin1String(">=") || op == QLatin1String("<") ||
                          op == QLatin1String("<=");
    if (!isRange && !isSingle) return false;

    const double v = StrToFloat(value);
    if (isSingle) {
        const double x = StrToFloat(operand);
        if (op == QLatin1String(">")) return v > x;
        if (op == QLatin1String(">=")) return v >= x;
        if (op == QLatin1String("<")) return v < x;
        return v <= x;
    }

    const qsizetype blank = operand.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        range.low = StrToFloat(operand.left(blank));
        range.high = StrToFloat(operand.mid(blank + 1).trimmed());
        range.known = true;
    } else if (!range.known) {
        throw TConvertError(QStringLiteral("'%1' is not a valid range").arg(operand));
    }
    const bool lowOk = op.startsWith(QLatin1String(">=")) ? v >= range.low : v > range.low;
    const bool highOk = op.endsWith(QLatin1String("<=")) ? v <= range.high : v < range.high;
    return lowOk && highOk;
}

}  // namespace

bool AnalysisParameterHint(const TParameterHintList& rules, const QString& parameterCode, quint8 equipmentType,
                           const QString& numValue, QString& contentStr)
{
    const QString needle = parameterCode + QLatin1Char(';');
    for (const auto& rule : rules) {
        if (!rule->ParameterCodeStr.contains(needle)) continue;
        if (rule->EquipmentType != 0 && rule->EquipmentType != equipmentType) continue;

        // Only the first rule that applies is looked at.
        TRangeBounds range;
        QStringView rest(rule->ValueRange);
        for (qsizetype semi = rest.indexOf(QLatin1Char(';')); semi >= 0; semi = rest.indexOf(QLatin1Char(';'))) {
            const QString condition = rest.left(semi).toString();
            rest = rest.mid(semi + 1);
            const qsizetype colon = condition.indexOf(QLatin1Char(':'));
            if (colon < 0) continue;  // no operator: never satisfied
            if (conditionHolds(condition.left(colon), condition.mid(colon + 1).trimmed(), numValue, range))
                return false;
        }
        contentStr = rule->HintContent;
        return true;
    }
    return false;
}

bool CheckIPAddress(const QString& s)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^((([1-9]?\\d)|(1\\d\\d)|(2[0-4]\\d)|(25[0-5]))\\.){3}(([1-9]?\\d)|(1\\d\\d)|(2[0-4]\\d)|(25[0-5]))$"));
    // \d without Unicode properties is ASCII only, as the address needs; "$"
    // would also accept a trailing line feed, which is not part of an address.
    return !s.endsWith(QLatin1Char('\n')) && pattern.match(s).hasMatch();
}
