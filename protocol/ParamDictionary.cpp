/*
 * Loads the parameter dictionary from database rows into typed containers and answers lookups and
 * range checks from them. Load takes the tables in turn through walkTable, which adds the table,
 * row and key to an error it meets. The column checkers return a message, empty when the text is
 * well formed, and Load turns that message into an exception. Scales and enumeration names are
 * derived once their tables are read, so the order of the steps in Load matters. Range rules are
 * checked and expanded at load, and AnalysisParameterHint later reads them as text.
 */
#include "protocol/ParamDictionary.h"
#include <algorithm>
#include "protocol/HexText.h"
#include "protocol/LocalQuery.h"
#include "protocol/OrbelError.h"
#include <QCoreApplication>
#include <QRegularExpression>

QString TParameterRecord::NameForType(const QString& equipmentType) const
{
    // Types are two digits: compared in place, this runs for every object
    // of every reply.
    const qsizetype size = equipmentType.size();
    const QChar* type = equipmentType.constData();
    // The size is compared first so that std::equal cannot read past the end of a shorter n.Type.
    for (const TTypeName& n : Names)
        if (n.Type.size() == size && std::equal(type, type + size, n.Type.constData())) return n.Name;
    return QString();
}

namespace {

bool hasOuterBlank(const QString& t) { return t.startsWith(QLatin1Char(' ')) || t.endsWith(QLatin1Char(' ')); }

// A decimal number as the rules write it: an optional "-", digits, and an
// optional fraction.
bool isRuleNumber(QStringView t)
{
    // Stricter than a general number reader: "-1.5" matches, while "+5", ".5" and "1e3" do not.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return number.match(t.toString()).hasMatch();
}

}  // namespace

QString ParseNameSegments(const QString& text, QList<TTypeName>* segments)
{
    if (text.isEmpty()) return QStringLiteral("empty Name");
    // Model and name may not contain ":", "*", ";" or "&", so the split and the fixed offsets
    // below cannot cut a segment in the wrong place.
    static const QRegularExpression form(QStringLiteral("^([0-9A-F][0-9A-F]\\*[^:*;&]+:[^:*;&]+;&)+$"));
    if (!form.match(text).hasMatch())
        return QStringLiteral("Name is not a series of TT*Model:Display name;& segments: '%1'").arg(text);
    QList<TTypeName> found;
    for (const QString& seg : text.split(QLatin1String(";&"), Qt::SkipEmptyParts)) {
        const qsizetype colon = seg.indexOf(QLatin1Char(':'));
        // For "01*M1:Pump" the colon is at 5, which gives type "01", two characters from position
        // 3 as model "M1", and "Pump" as the name.
        TTypeName n{seg.left(2), seg.mid(3, colon - 3), seg.mid(colon + 1)};
        for (const TTypeName& before : found)
            if (before.Type == n.Type) return QStringLiteral("Name gives equipment type %1 twice").arg(n.Type);
        if (hasOuterBlank(n.Model)) return QStringLiteral("model text '%1' has outer blanks").arg(n.Model);
        if (hasOuterBlank(n.Name)) return QStringLiteral("display name '%1' has outer blanks").arg(n.Name);
        found.append(n);
    }
    // Written only after every segment has passed, so on an error the caller's list keeps its old
    // content. Without a list the call is a check alone.
    if (segments) *segments = std::move(found);
    return QString();
}

QString ParameterCodeListError(const QString& codes)
{
    static const QRegularExpression form(QStringLiteral("^([0-9A-F]{4}(-[0-9A-F]{4})?;)+$"));
    if (!form.match(codes).hasMatch())
        return QStringLiteral("ParameterCode '%1' is not a list of CODE; or FIRST-LAST; entries").arg(codes);
    for (const QString& part : codes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Nine characters are FIRST-LAST, with LAST starting at 5. Equal ends are refused too,
        // because ExpandParameterCodeRange starts looking for LAST one past FIRST and would not
        // meet it. The pattern above has already ensured hex digits, so Value does not throw here.
        if (part.size() == 9 && HexText::Value(QStringView(part).mid(5)) <= HexText::Value(QStringView(part).left(4)))
            return QStringLiteral("ParameterCode run %1 does not ascend").arg(part);
    }
    return QString();
}

QString ValueRangeError(const QString& range)
{
    if (!range.endsWith(QLatin1Char(';'))) return QStringLiteral("ValueRange '%1' does not end with ;").arg(range);
    for (const QString& condition : range.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = condition.indexOf(QLatin1Char(':'));
        if (colon < 0) return QStringLiteral("condition '%1' has no operator").arg(condition);
        const QString op = condition.left(colon);
        const QString operand = condition.mid(colon + 1).trimmed();
        // These two compare as text in conditionHolds, so their operand may be anything, even
        // empty.
        if (op == QLatin1String("=") || op == QLatin1String("!=")) continue;
        if (op == QLatin1String(">") || op == QLatin1String(">=") || op == QLatin1String("<") ||
            op == QLatin1String("<=")) {
            if (!isRuleNumber(operand)) return QStringLiteral("operand '%1' of %2 is not a number").arg(operand, op);
            continue;
        }
        if (op == QLatin1String("><") || op == QLatin1String(">=<") || op == QLatin1String("><=") ||
            op == QLatin1String(">=<=")) {
            // Several blanks between the bounds are accepted; conditionHolds cuts at the first one
            // and trims the rest. Equal bounds pass as well: ">=<=:5 5;" admits just the number 5.
            const QStringList bounds = operand.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (bounds.size() != 2 || !isRuleNumber(bounds[0]) || !isRuleNumber(bounds[1]))
                return QStringLiteral("range '%1' is not two numbers").arg(operand);
            if (StrToFloat(bounds[0]) > StrToFloat(bounds[1]))
                return QStringLiteral("range '%1' is reversed").arg(operand);
            continue;
        }
        return QStringLiteral("unknown operator '%1'").arg(op);
    }
    return QString();
}

void TDictionaries::Clear()
{
    lstParamProperty.clear();
    lstMapCommFlag.clear();
    lstResponseFlag.clear();
    lstUnitNameParam.clear();
    lstProportionalNameParam.clear();
    m_scales.clear();
    lstCommError.clear();
    lstCodeNameParam.clear();
    // The name index and the copy it was built from are emptied along with lstCodeNameParam, so
    // CodeToParamName cannot answer with names that are gone.
    m_enumNames.clear();
    m_enumIndexed.clear();
    lstEquipmentType.clear();
    lstTypeParameterString.clear();
    lstParameterHint1.clear();
}

QString NamePart(const QString& name)
{
    const qsizetype amp = name.indexOf(QLatin1Char('&'));
    return (amp < 0 ? name : name.mid(amp + 1)).trimmed();
}

// Replaces one "-" per pass by the codes between its two ends. For "0401-0404;" the run becomes
// ";0402;0403;", which is set between "0401" and "0404;". The end is compared as text, so it must
// have the four uppercase digits that Hex4 gives; Load makes sure of that with
// ParameterCodeListError first.
QString ExpandParameterCodeRange(const QString& column)
{
    QString text = column;
    for (qsizetype p = text.indexOf(QLatin1Char('-')); p >= 0; p = text.indexOf(QLatin1Char('-'))) {
        const QString start = text.mid(qMax<qsizetype>(0, p - 4), 4);
        const QString end = text.mid(p + 1, 4);
        quint64 code = HexText::Value(start);
        QString run = QStringLiteral(";");
        // The limit ends the loop when the end code is not met.
        for (int n = 0; n < 1000; ++n) {
            ++code;
            const QString next = HexText::Hex4(int(code));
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
    // The tables share one query, and the rows of the table before are still open on it.
    q.Close();
    q.Open(QStringLiteral("select * from %1").arg(QLatin1String(table)));
}

void insertUnique(QHash<QString, QString>& dict, const QString& key, const QString& value)
{
    // A plain insert would silently replace the earlier row. The message needs no key, as
    // walkTable adds it.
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
        // A table that fails to open has no row to name, hence row 0 and a null key below.
        openTable(q, table);
    } catch (const TAppError&) {
        RethrowAtRow(q, tableName, 0, QString(), QString());
    }
    for (int row = 1; !q.Eof(); q.Next(), ++row) {
        // Declared outside the try block so that the handler can name the key. It is still null
        // there if reading the key column was what failed.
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
    // Emptied first, or a second load would report its own earlier rows as duplicates. After an
    // error the rows before the bad one remain.
    dict.clear();
    walkTable(q, table, keyColumn, [&](const QString& key) {
        const QString name = q.FieldAsString(QStringLiteral("Name"));
        insertUnique(dict, key, namePartOnly ? NamePart(name) : name);
    });
}

// The scale a factor text gives; its errors are kept for the conversions
// that use it.
TValueScale parseScale(const QString& factorText)
{
    TValueScale s;
    // Set even when the factor is bad, so that a user of the scale meets the stored error instead
    // of taking the value as unscaled.
    s.Scales = true;
    // Zero and negative factors are refused as well, since values are divided by the factor.
    if (!TryStrToFloat(factorText, s.Factor) || s.Factor <= 0)
        s.FactorError = QStringLiteral("'%1' is not a valid scale factor").arg(factorText);
    // Kept apart from the factor's error, so either can be present without the other.
    try {
        s.Decimals = GetDecimalPlaces(factorText);
    } catch (const TAppError& e) {
        s.DecimalsError = e.Message();
    }
    return s;
}

int hexColumn(TLocalQuery& q, const char* column)
{
    const QString text = q.FieldAsString(QLatin1String(column));
    quint64 v = 0;
    if (!HexText::TryValue(text, v))
        throw TConvertError(QStringLiteral("column %1: '%2' is not a hex number").arg(QLatin1String(column), text));
    // The mask keeps the low 31 bits, so the result is never negative: "0A" gives 10 and
    // "FFFFFFFF" gives 0x7FFFFFFF.
    return int(v & 0x7FFFFFFF);
}

// "KeyNum#Name" rows: the key as an integer, the name after its "&".
TEnumEntry enumEntry(TLocalQuery& q)
{
    const QString key = q.FieldAsString(QStringLiteral("KeyNum"));
    // The key is read as a decimal number, unlike the hex columns above.
    int n = 0;
    if (!TryStrToInt(key, n))
        throw TConvertError(QStringLiteral("column KeyNum: '%1' is not a valid integer value").arg(key));
    return {n, NamePart(q.FieldAsString(QStringLiteral("Name")))};
}

}  // namespace

// Leaves by exception at the first bad row, with the tables before it already replaced and the
// rest untouched. The closer is declared first so that the query is closed on that way out too.
void TDictionaries::Load(TLocalQuery& q)
{
    TQueryCloser closer{q};

    lstParamProperty.clear();
    walkTable(q, "ParamProperty", "ParamCode", [&](const QString& code) {
        TParameterRecord r;
        r.Flag = q.FieldAsString(QStringLiteral("Flag"));
        r.DataType = TDataType(hexColumn(q, "ParamType"));
        r.TypeText = q.FieldAsString(QStringLiteral("ParamType"));
        r.UnitCode = q.FieldAsString(QStringLiteral("ParamUnit"));
        r.CanSetText = q.FieldAsString(QStringLiteral("CanSet"));
        r.CanSet = r.CanSetText.trimmed() == QLatin1String("01");
        r.Len = hexColumn(q, "Len");
        // An object length is one byte and covers the 3-byte header.
        if (r.Len < 3 || r.Len > 255)
            throw TConvertError(QStringLiteral("column Len: %1 bytes is not an object length").arg(r.Len));
        r.NameText = q.FieldAsString(QStringLiteral("Name"));
        // Names is filled by the same call that checks the text, and stays empty if the text is
        // malformed.
        const QString error = ParseNameSegments(r.NameText, &r.Names);
        if (!error.isEmpty()) throw TDataError(QStringLiteral("column Name: ") + error);
        // Tested before both inserts, so a refused row leaves no entry in the history list either.
        if (lstParamProperty.contains(code)) throw TDataError(QStringLiteral("Duplicates not allowed"));
        lstParamProperty.insert(code, r);
        // The hash has no order of its own; this list keeps the codes in table order, each with
        // its flag in front.
        lstHistorySelect.append(r.Flag + code);
    });

    loadNamedTable(q, "MapCommFlag", "KeyNum", lstMapCommFlag, true);
    loadNamedTable(q, "ResponseFlag", "KeyNum", lstResponseFlag, true);
    loadNamedTable(q, "UnitName", "Code", lstUnitNameParam, true);
    // The whole Name text is kept here, because it is the factor that parseScale reads, not a name
    // after "&".
    loadNamedTable(q, "ProportionalName", "Code", lstProportionalNameParam, false);
    m_scales.clear();
    for (auto it = lstProportionalNameParam.cbegin(); it != lstProportionalNameParam.cend(); ++it)
        m_scales.insert(it.key(), parseScale(it.value()));
    // The records were read before the factors were known, so their scales can only be filled in
    // now.
    for (TParameterRecord& r : lstParamProperty) r.Scale = ScaleOf(r.UnitCode);
    loadNamedTable(q, "CommError", "KeyNum", lstCommError, true);

    lstCodeNameParam.clear();
    // Several rows may share a code: the first creates the list and later ones extend it, which
    // keeps table order.
    walkTable(q, "CodeName", "Code", [&](const QString& code) { lstCodeNameParam[code].append(enumEntry(q)); });
    // Has to follow the walk, because a later append would detach lstCodeNameParam from the
    // indexed copy and leave the index unused.
    indexEnumerations();

    lstEquipmentType.clear();
    walkTable(q, "EquipmentType", "KeyNum", [&](const QString&) { lstEquipmentType.append(enumEntry(q)); });

    // One state character per five-character code unit, at most 86 of them.
    lstTypeParameterString.clear();
    walkTable(q, "TypeParameterString", "EquipmentType", [&](const QString& type) {
        const QString list = q.FieldAsString(QStringLiteral("ListStr"));
        // "0401;0402;" has ten characters and so two states, stored as "0401;0402;;00". An
        // incomplete unit at the end gets no state.
        const qsizetype states = qMin<qsizetype>(list.size() / 5, 86);
        insertUnique(lstTypeParameterString, type, list + QLatin1Char(';') + QString(states, QLatin1Char('0')));
    });

    lstParameterHint1.clear();
    walkTable(q, "ParameterHint", "ParameterCode", [&](const QString& codes) {
        auto rule = std::make_unique<TParameterHintInfo>();
        const QString type = q.FieldAsString(QStringLiteral("EquipmentType"));
        int typeNumber = 0;
        if (!TryStrToInt(type, typeNumber))
            throw TConvertError(QStringLiteral("column EquipmentType: '%1' is not a valid integer value").arg(type));
        // The mask cannot change a stored rule's type, since numbers outside 0 to 255 are refused
        // below before the rule is added.
        rule->EquipmentType = quint8(typeNumber & 0xFF);
        rule->ValueRange = q.FieldAsString(QStringLiteral("ValueRange"));
        rule->HintContent = q.FieldAsString(QStringLiteral("HintContent"));
        // Skipped rows leave before the checks of codes and range, so faults there do not stop the
        // load. Their EquipmentType must still be an integer, as it was read above.
        if (integerColumn(q, "KeyNum") != 1) return;  // only the first rules are checked
        QString error = ParameterCodeListError(codes);
        if (error.isEmpty() && (typeNumber < 0 || typeNumber > 255))
            error = QStringLiteral("EquipmentType %1 is not a type number").arg(type);
        if (error.isEmpty()) error = ValueRangeError(rule->ValueRange);
        if (!error.isEmpty()) throw TDataError(error);
        // Expanding comes after the check, which guarantees the form and the ascending runs that
        // it relies on.
        rule->ParameterCodeStr = ExpandParameterCodeRange(codes);
        lstParameterHint1.push_back(std::move(rule));
    });
}

// The pointer leads into lstParamProperty and is null for an unknown code. It must not be kept
// across Load, Clear or another change of that hash.
const TParameterRecord* TDictionaries::Record(const QString& code) const
{
    const auto it = lstParamProperty.constFind(code);
    return it == lstParamProperty.cend() ? nullptr : &*it;
}

QString TDictionaries::GetMapCommFlag(const QString& key) const { return lstMapCommFlag.value(key); }

QString TDictionaries::GetResponseFlag(const QString& key) const
{
    const auto it = lstResponseFlag.constFind(key);
    // An unknown key gives a general text here, whereas the flag, unit and factor lookups give an
    // empty one.
    return it == lstResponseFlag.cend() ? QCoreApplication::translate("TDictionaries", "Other Error") : *it;
}

QString TDictionaries::GetUnit(const QString& key) const { return lstUnitNameParam.value(key); }

QString TDictionaries::GetProportional(const QString& key) const { return lstProportionalNameParam.value(key); }

QString TDictionaries::GetCommError(const QString& key) const
{
    const auto it = lstCommError.constFind(key);
    return it == lstCommError.cend() ? QCoreApplication::translate("TDictionaries", "The other error is not list") : *it;
}

TValueScale TDictionaries::ScaleOf(const QString& unitCode) const
{
    quint64 v = 0;
    // "60" is still a plain unit and gets the default scale, while "61" is looked up. Blanks are
    // ignored for this test only; the lookups below use the code as stored.
    if (!HexText::TryValue(QStringView(unitCode).trimmed(), v) || v <= 0x60) return TValueScale();
    const auto it = m_scales.constFind(unitCode);
    // The second way parses the current text, which also serves a code added to
    // lstProportionalNameParam after the load.
    return it != m_scales.cend() ? *it : parseScale(GetProportional(unitCode));
}

const TEnumeration& TDictionaries::Enumeration(const QString& code) const
{
    // Static, so that the reference returned for an unknown code stays valid after the call.
    static const TEnumeration none;
    const auto it = lstCodeNameParam.constFind(code);
    return it == lstCodeNameParam.cend() ? none : *it;
}

int TDictionaries::ParamNameToCode(const QString& code, const QString& s) const
{
    // The stored names are trimmed but s is not, so outer blanks in s prevent a match. The first
    // entry in table order wins.
    for (const TEnumEntry& e : Enumeration(code))
        if (e.Name.trimmed() == s) return e.Key;
    return -1;
}

namespace {

// One hash key for a four-digit code and an entry's number; -1 for a code
// the index does not take (any other form, or a number beyond 16 bits).
qint64 enumKey(const QString& code, int key)
{
    // Lowercase codes are refused further down because lstCodeNameParam tells "040a" from "040A",
    // while their numbers would be the same.
    if (code.size() != 4 || key < 0 || key > 0xFFFF) return -1;
    qint64 value = 0;
    for (QChar c : code) {
        const ushort u = c.unicode();
        const bool upperHex = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F');
        if (!upperHex) return -1;
        value = value * 16 + HexText::DigitValue(c);
    }
    // Code "0401" with number 2 gives 0x04010002. The result fits in 32 bits, so it is never
    // negative and cannot be confused with -1.
    return value << 16 | key;
}

}  // namespace

void TDictionaries::indexEnumerations()
{
    m_enumNames.clear();
    for (auto it = lstCodeNameParam.cbegin(); it != lstCodeNameParam.cend(); ++it)
        for (const TEnumEntry& e : *it) {
            const qint64 k = enumKey(it.key(), e.Key);
            // The first entry of a number names it, as a walk finds it.
            if (k >= 0 && !m_enumNames.contains(k)) m_enumNames.insert(k, e.Name);
        }
    // The copy shares its data with lstCodeNameParam until one of them is changed, and
    // CodeToParamName uses that sharing as its sign that the index is current.
    m_enumIndexed = lstCodeNameParam;
}

QString TDictionaries::CodeToParamName(const QString& code, int key) const
{
    // The index holds what was loaded; once the enumerations were edited
    // since, they are read as they are.
    const qint64 k = lstCodeNameParam.isSharedWith(m_enumIndexed) ? enumKey(code, key) : -1;
    // Nothing found here is a final answer, since the index holds every loaded entry whose code
    // and number give a key. Other codes and numbers come as -1 and take the walk below.
    if (k >= 0) return m_enumNames.value(k);
    for (const TEnumEntry& e : Enumeration(code))
        if (e.Key == key) return e.Name;
    return QString();
}

int TDictionaries::NameToEquipmentType(const QString& key) const
{
    for (const TEnumEntry& e : lstEquipmentType)
        if (e.Name.trimmed() == key) return e.Key;
    // Zero stands for an unknown name here, not the -1 of ParamNameToCode.
    return 0;
}

QString TDictionaries::EquipmentTypeToName(int key) const
{
    for (const TEnumEntry& e : lstEquipmentType)
        if (e.Key == key) return e.Name;
    return QString();
}

namespace {

// The bounds last given within one rule, carried from condition to condition so that a range
// operator without an operand of its own can use them again.
struct TRangeBounds {
    bool known = false;
    double low = 0;
    double high = 0;
};

bool conditionHolds(const QString& op, const QString& operand, const QString& value, TRangeBounds& range)
{
    // Text comparison: "5" and "5.0" are different here, though equal for the operators below.
    if (op == QLatin1String("=")) return value == operand;
    if (op == QLatin1String("!=")) return value != operand;

    const bool isRange = op == QLatin1String("><") || op == QLatin1String(">=<") ||
                         op == QLatin1String("><=") || op == QLatin1String(">=<=");
    const bool isSingle = op == QLatin1String(">") || op == QLatin1String(">=") || op == QLatin1String("<") ||
                          op == QLatin1String("<=");
    if (!isRange && !isSingle) return false;

    // Throws TConvertError for a value that is not a number; the two text operators and an unknown
    // operator have returned before this.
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
    // The "=" beside each sign decides whether that bound belongs to the range. With ">=<" and "1
    // 10", the value 1 holds and 10 does not; with "><=" it is the other way round.
    const bool lowOk = op.startsWith(QLatin1String(">=")) ? v >= range.low : v > range.low;
    const bool highOk = op.endsWith(QLatin1String("<=")) ? v <= range.high : v < range.high;
    return lowOk && highOk;
}

}  // namespace

// The conditions of a rule are alternatives: one that holds is enough to accept the value. False
// also means that no rule applies, and contentStr is then left as it was. A TConvertError from a
// numeric condition passes to the caller.
bool AnalysisParameterHint(const TParameterHintList& rules, const QString& parameterCode, quint8 equipmentType,
                           const QString& numValue, QString& contentStr)
{
    // The closing ";" makes the search match the end of an entry, and a full four-digit code then
    // matches one whole entry of the expanded list.
    const QString needle = parameterCode + QLatin1Char(';');
    for (const auto& rule : rules) {
        if (!rule->ParameterCodeStr.contains(needle)) continue;
        // Type 0 in a rule stands for every equipment type. Such a rule hides a later one for a
        // particular type, because table order decides.
        if (rule->EquipmentType != 0 && rule->EquipmentType != equipmentType) continue;

        // Only the first rule that applies is looked at.
        TRangeBounds range;
        QStringView rest(rule->ValueRange);
        // With "=:0;>=<=:5 10;" the value 7 fails the first condition and meets the second, so it
        // is accepted; 3 meets neither and gets the hint. Text after the last ";" is not looked
        // at, which is why ValueRangeError asks for a closing one.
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
    // Each of the four parts is 0 to 255 without leading zeros: "0" and "10" pass, "01" and "256"
    // do not.
    static const QRegularExpression pattern(QStringLiteral(
        "^((([1-9]?\\d)|(1\\d\\d)|(2[0-4]\\d)|(25[0-5]))\\.){3}(([1-9]?\\d)|(1\\d\\d)|(2[0-4]\\d)|(25[0-5]))$"));
    // \d without Unicode properties is ASCII only, as the address needs; "$"
    // would also accept a trailing line feed, which is not part of an address.
    return !s.endsWith(QLatin1Char('\n')) && pattern.match(s).hasMatch();
}
