#include "BundledDictionary.h"
#include "HexText.h"
#include "NetD.h"
#include "OrbelError.h"
#include "ParamDictionary.h"
#include "PublicU.h"
#include "ValueFormat.h"
#include "QtGTest.h"
#include "StoreTestUtil.h"
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The dictionary the build produces loads through the real database layer
// and answers the lookups the windows rely on.
TEST(BundledDictionary, LoadsAndAnswers)
{
    ResetPublicState();
    QStringList errors;
    TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH), [&](const QString& e) { errors << e; });
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_FALSE(Public().Settings.SoftWareVerNumber.isEmpty());
    ASSERT_NO_THROW(LoadLocalParameterList(db.qryLocal()));

    const TDictionaries& d = Public().Dict;
    EXPECT_EQ(d.lstEquipmentType.size(), 19);
    for (int type = 1; type <= 19; ++type) EXPECT_FALSE(EquipmentTypeToName(type).isEmpty()) << type;
    EXPECT_EQ(GetMapCommFlag("02").isEmpty(), false);
    EXPECT_EQ(GetResponseFlag("00").isEmpty(), false);
    EXPECT_FALSE(d.lstParameterHint1.empty());
    EXPECT_EQ(ParamNameToCode("0410", "OFF"), 0);
    EXPECT_EQ(ParamNameToCode("0410", "ON"), 1);
    EXPECT_EQ(d.lstCodeNameParam.value("0309").size(), 7);

    // The discovery reply resolves for type 01 with every object named.
    const TCommPackList items = ResolveCommPack("04030001" "07010178563412" "04020101", "01");
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].DestContent, "1");
    EXPECT_EQ(items[1].DestContent, "12345678");
    EXPECT_EQ(items[2].DestContent, "1");

    // Every parameter's declared length and type can encode and decode a value.
    for (auto it = d.lstParamProperty.cbegin(); it != d.lstParamProperty.cend(); ++it) {
        bool ok = false;
        const int len = it->Len.toInt(&ok, 16);
        EXPECT_TRUE(ok && len >= 3) << it.key().toStdString();
        it->ParamType.toInt(&ok, 16);
        EXPECT_TRUE(ok) << it.key().toStdString();
    }
}

// ---------------------------------------------------------------------------
// The bundled dictionary's content, as the client reads it. Each test names
// the rows that break a rule, so a change to data/LocalData.sql that the
// client would misread fails here with the row in the message.
// ---------------------------------------------------------------------------
class BundledContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBundledDictionary(); }
    static const TDictionaries& D() { return Public().Dict; }
    static QStringList Rows(const char* sql) { return storetest::RowsOf(ORBEL_LOCALDATA_PATH, QLatin1String(sql)); }
    static QString Tt(int type) { return HexText::Fixed(quint64(type), 2); }
    static bool Matches(const char* pattern, const QString& text)
    {
        return QRegularExpression(QLatin1String(pattern)).match(text).hasMatch();
    }
    // The names of an enumeration, as the combos and conversions read them.
    static QStringList EnumNames(const QString& code)
    {
        QStringList names;
        for (const QString& e : D().lstCodeNameParam.value(code)) names << e.mid(e.indexOf('#') + 1);
        return names;
    }
};

TEST_F(BundledContent, SettingsReadAsTheClientUsesThem)
{
    const TSettingsState& s = Public().Settings;
    EXPECT_FALSE(s.SoftWareVerNumber.isEmpty());
    // An empty item (a trailing ";") would add a port nobody listens on.
    const QStringList ports = s.ServerPortStr.split(';');
    for (const QString& p : ports) {
        bool ok = false;
        const int n = p.toInt(&ok);
        EXPECT_TRUE(ok && n >= 1 && n <= 65535) << "ServerPortStr '" << s.ServerPortStr.toStdString() << "'";
    }
    const QStringList logo = Rows("select SetValue from NormalParam where SetItem = 'LogoPosition'");
    ASSERT_EQ(logo.size(), 1);
    EXPECT_TRUE(Matches("^\\d+ \\d+ \\d+ \\d+$", logo[0])) << "LogoPosition is width height top left: "
                                                           << logo[0].toStdString();
}

// The text fields of every parameter, and the value its type and length carry.
TEST_F(BundledContent, ParameterFieldsTypesAndLengths)
{
    for (auto it = D().lstParamProperty.cbegin(); it != D().lstParamProperty.cend(); ++it) {
        const QString& code = it.key();
        const TParameterRecord& r = *it;
        SCOPED_TRACE(code.toStdString());
        // A reply's first digit is its error digit: a code starts with 0.
        EXPECT_TRUE(Matches("^0[0-9A-F]{3}$", code));
        EXPECT_TRUE(Matches("^[0-6]$", r.Flag)) << "history group " << r.Flag.toStdString();
        EXPECT_TRUE(Matches("^[0-9A-F]{2}$", r.ParamType) && Matches("^[0-9A-F]{2}$", r.ParamUnit) &&
                    Matches("^[0-9A-F]{2}$", r.Len))
            << r.ParamType.toStdString() << " " << r.ParamUnit.toStdString() << " " << r.Len.toStdString();
        EXPECT_TRUE(r.CanSet == "00" || r.CanSet == "01") << r.CanSet.toStdString();
        // A query placeholder holds at most 55 value bytes; a value needs one.
        const int len = r.Len.toInt(nullptr, 16);
        EXPECT_TRUE(len >= 4 && len <= 0x3A) << "Len " << r.Len.toStdString();
        const int type = r.ParamType.toInt(nullptr, 16);
        EXPECT_FALSE(DataTypeLabel(type, code).isEmpty()) << "type " << r.ParamType.toStdString() << " is unknown";

        // Units and scale factors.
        if (r.ParamUnit != "00") { EXPECT_FALSE(GetUnit(r.ParamUnit).isEmpty()) << "unit " << r.ParamUnit.toStdString(); }
        const bool scaled = r.ParamUnit > "60";
        if (scaled) {
            bool ok = false;
            GetProportional(r.ParamUnit).toDouble(&ok);
            EXPECT_TRUE(ok) << "unit " << r.ParamUnit.toStdString() << " has no numeric factor";
        }

        // A zero value of the declared length shows, and what the client
        // sends back for that text fills the declared length.
        quint8 alert = 0;
        QString shown, sent;
        try {
            shown = FromAscToNormal(code, QString(2 * (len - 3), '0'), type, r.ParamUnit, alert);
            if (type != 0) sent = FromNormalToASC(code, shown, type, r.ParamUnit, len - 3);
        } catch (const TAppError& e) {
            ADD_FAILURE() << "type " << type << ", Len " << r.Len.toStdString() << ": " << e.Message().toStdString();
            continue;
        }
        if (type != 0) {
            EXPECT_EQ(sent.size(), 2 * (len - 3)) << "type " << type << " sends " << sent.toStdString() << " for Len "
                                                  << r.Len.toStdString(); }
        // A factor scales a number: text types would send the factor's digits.
        if (scaled) {
            EXPECT_TRUE(Matches("int|Float", DataTypeLabel(type, code)))
                << "type " << type << " has no number to scale"; }
    }
    for (auto it = D().lstProportionalNameParam.cbegin(); it != D().lstProportionalNameParam.cend(); ++it)
        EXPECT_TRUE(Matches("^[6-9A-F][0-9A-F]$", it.key()) && it.key() > "60")
            << "ProportionalName " << it.key().toStdString() << " is not a scaling unit code";
    for (auto it = D().lstUnitNameParam.cbegin(); it != D().lstUnitNameParam.cend(); ++it) {
        EXPECT_TRUE(Matches("^[0-9A-F]{2}$", it.key())) << "UnitName " << it.key().toStdString();
        EXPECT_FALSE(it->isEmpty()) << "UnitName " << it.key().toStdString();
    }
}

// Names: one "TT*Model:Display name;&" segment per type, in type order, the
// model the equipment type's name. Rebuilt from what the lookups return, the
// text must come back unchanged, so nothing is there that they skip.
TEST_F(BundledContent, NameSegmentsReadBackAndNameOneCodeEach)
{
    QHash<QString, QString> codeOfName;  // "TT name" -> code
    for (auto it = D().lstParamProperty.cbegin(); it != D().lstParamProperty.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QString rebuilt;
        for (int type = 1; type <= 19; ++type) {
            const QString name = it->NameForType(Tt(type));
            if (name.isEmpty()) continue;
            EXPECT_EQ(name, name.trimmed()) << "outer blanks in '" << name.toStdString() << "'";
            EXPECT_FALSE(Matches("[:*;&]", name)) << name.toStdString();
            rebuilt += Tt(type) + '*' + EquipmentTypeToName(type) + ':' + name + ";&";
            const QString key = Tt(type) + ' ' + name;
            EXPECT_FALSE(codeOfName.contains(key))
                << "type " << Tt(type).toStdString() << " shows '" << name.toStdString() << "' for "
                << codeOfName.value(key).toStdString() << " too";
            codeOfName.insert(key, it.key());
        }
        EXPECT_FALSE(rebuilt.isEmpty()) << "no name for any type";
        EXPECT_EQ(it->ParamName, rebuilt);
    }
}

// The objects of the client's fixed frames and of the tools' data units.
TEST_F(BundledContent, ObjectsOfTheFixedFrames)
{
    struct Obj {
        const char* code;
        const char* type;  // "" any
        const char* len;
    };
    const Obj objects[] = {
        // equipment-property query: type, ID code, site number as hex text, equipment number
        {"0003", "12", "04"}, {"0022", "21", "1B"}, {"0101", "10", "07"}, {"0102", "12", "04"},
        // identity query of the edit window
        {"000A", "21", "17"}, {"0030", "21", "17"}, {"0137", "24", "09"},
        // network properties of the add-booster window
        {"0130", "23", "07"}, {"0133", "23", "07"}, {"0135", "23", "07"}, {"0136", "23", "07"},
        {"0131", "16", "05"}, {"0134", "16", "05"}, {"0138", "", "04"}, {"0139", "", "04"}, {"013A", "21", "35"},
        // reboot and restore defaults
        {"0180", "", "04"}, {"0181", "", "04"},
        // the antenna tool queries one byte per band and compares whole dBm
        {"0542", "11", "04"}, {"0552", "11", "04"}, {"0562", "11", "04"}, {"0572", "11", "04"}, {"0582", "11", "04"},
        // the VoLTE check box shows checked for the text 1 and sends 1 or 0
        {"0170", "12", "04"},
    };
    for (const Obj& o : objects) {
        const auto it = D().lstParamProperty.constFind(o.code);
        ASSERT_NE(it, D().lstParamProperty.cend()) << o.code;
        if (*o.type) { EXPECT_EQ(it->ParamType, o.type) << o.code; }
        EXPECT_EQ(it->Len, o.len) << o.code;
        if (QLatin1String(o.code).startsWith(QLatin1String("05"))) { EXPECT_LE(it->ParamUnit, "60") << o.code << " is scaled"; }
    }
    // Every unit has these: each type names them.
    for (const char* code : {"0003", "000A", "0022", "0030", "0101", "0102", "0130", "0131", "0133", "0134", "0135",
                             "0136", "0137", "0138", "0139", "013A", "0180", "0181"})
        for (int type = 1; type <= 19; ++type)
            EXPECT_FALSE(D().lstParamProperty.value(code).NameForType(Tt(type)).isEmpty()) << code << " " << type;
}

TEST_F(BundledContent, EnumerationsEquipmentTypesAndFlagNames)
{
    // Enumerations belong to type 49 codes; numbers are value bytes, names unique.
    for (auto it = D().lstParamProperty.cbegin(); it != D().lstParamProperty.cend(); ++it)
        if (it->ParamType == "31") { EXPECT_TRUE(D().lstCodeNameParam.contains(it.key())) << it.key().toStdString(); }
    for (auto it = D().lstCodeNameParam.cbegin(); it != D().lstCodeNameParam.cend(); ++it) {
        const QString& code = it.key();
        EXPECT_EQ(D().lstParamProperty.value(code).ParamType, "31") << code.toStdString() << " lists values";
        QSet<QString> keys, names;
        for (const QString& e : *it) {
            const QString key = e.left(e.indexOf('#'));
            const QString name = e.mid(e.indexOf('#') + 1);
            EXPECT_TRUE(Matches("^\\d{1,3}$", key) && key.toInt() <= 255) << code.toStdString() << " #" << key.toStdString();
            EXPECT_FALSE(name.isEmpty()) << code.toStdString() << " #" << key.toStdString();
            EXPECT_FALSE(keys.contains(key)) << code.toStdString() << " #" << key.toStdString() << " twice";
            EXPECT_FALSE(names.contains(name)) << code.toStdString() << " '" << name.toStdString() << "' twice";
            keys << key;
            names << name;
        }
    }
    // The Sim Card combo copies this list in this order.
    EXPECT_EQ(EnumNames("0309"),
              (QStringList{"SW default", "SIM ICCID", "Verizon", "T-Mobile", "US Cellular", "FirstNet", "Telus"}));

    // Equipment types 1 to 19, in order, each with its own name.
    QStringList keys;
    QSet<QString> names;
    for (const QString& e : D().lstEquipmentType) {
        keys << e.left(e.indexOf('#'));
        const QString name = e.mid(e.indexOf('#') + 1);
        EXPECT_FALSE(name.isEmpty() || names.contains(name)) << e.toStdString();
        names << name;
    }
    QStringList expected;
    for (int type = 1; type <= 19; ++type) expected << QString::number(type);
    EXPECT_EQ(keys, expected);

    for (const char* flag : {"01", "02", "03"}) EXPECT_FALSE(GetMapCommFlag(flag).isEmpty()) << flag;
    EXPECT_TRUE(D().lstResponseFlag.contains("00"));
    for (const QString& k : D().lstMapCommFlag.keys()) EXPECT_TRUE(Matches("^[0-9A-F]{2}$", k)) << k.toStdString();
    for (const QString& k : D().lstResponseFlag.keys()) EXPECT_TRUE(Matches("^[0-9A-F]{2}$", k)) << k.toStdString();
    for (const QString& k : D().lstCommError.keys()) EXPECT_TRUE(Matches("^[1-9A-F]$", k)) << k.toStdString();
    for (const auto* table : {&D().lstMapCommFlag, &D().lstResponseFlag, &D().lstCommError})
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            EXPECT_FALSE(it->isEmpty()) << "no name for " << it.key().toStdString();
}

// Each type's alarm list: "CODE:" units, at most 86 (one state character
// each), each code once and of a type that gives an alert level.
TEST_F(BundledContent, AlarmListsHoldAlertCodes)
{
    QStringList types = D().lstTypeParameterString.keys();
    types.sort();
    QStringList expected;
    for (int type = 1; type <= 19; ++type) expected << Tt(type);
    EXPECT_EQ(types, expected);
    for (const QString& tt : types) {
        SCOPED_TRACE(tt.toStdString());
        const QString list = D().lstTypeParameterString.value(tt).section(';', 0, 0);
        ASSERT_TRUE(Matches("^([0-9A-F]{4}:)+$", list)) << list.toStdString();
        const QStringList codes = list.split(':', Qt::SkipEmptyParts);
        EXPECT_LE(codes.size(), 86);
        EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size()) << "a code twice";
        for (const QString& code : codes) {
            const TParameterRecord r = D().lstParamProperty.value(code);
            quint8 alert = 0;
            ASSERT_NO_THROW(FromAscToNormal(code, "01", r.ParamType.toInt(nullptr, 16), r.ParamUnit, alert));
            EXPECT_NE(alert, 0) << code.toStdString() << " (type " << r.ParamType.toStdString() << ") never alerts";
        }
    }
}

// Range rules: the codes each rule names are settable and named for its
// type; every condition has a known operator and numbers where it compares.
TEST_F(BundledContent, RangeRulesNameSettableCodesAndReadAsConditions)
{
    const QRegularExpression condition(QStringLiteral(
        "^(?:(?:=|!=):[^;]*|(?:>|>=|<|<=): *(-?\\d+(?:\\.\\d+)?) *|(?:><|>=<|><=|>=<=): *(-?\\d+(?:\\.\\d+)?) +"
        "(-?\\d+(?:\\.\\d+)?) *)$"));
    const QStringList raw = Rows("select rowid, ParameterCode, EquipmentType from ParameterHint where KeyNum = 1");
    ASSERT_EQ(qsizetype(D().lstParameterHint1.size()), raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const TParameterHintInfo& rule = *D().lstParameterHint1[size_t(i)];
        const QStringList cols = raw[i].split('|');
        SCOPED_TRACE("rule row " + cols[0].toStdString());
        ASSERT_TRUE(Matches("^([0-9A-F]{4}(-[0-9A-F]{4})?;)+$", cols[1])) << cols[1].toStdString();
        EXPECT_TRUE(Matches("^\\d{1,3}$", cols[2]) && cols[2].toInt() <= 255) << cols[2].toStdString();
        EXPECT_FALSE(rule.HintContent.isEmpty());
        for (const QString& run : cols[1].split(';', Qt::SkipEmptyParts))
            if (run.contains('-')) { EXPECT_LT(run.left(4), run.mid(5)) << run.toStdString() << " does not ascend"; }
        for (const QString& code : rule.ParameterCodeStr.split(';', Qt::SkipEmptyParts)) {
            const TParameterRecord r = D().lstParamProperty.value(code);
            EXPECT_EQ(r.CanSet, "01") << code.toStdString() << " is not settable";
            if (rule.EquipmentType != 0) {
                EXPECT_FALSE(r.NameForType(Tt(rule.EquipmentType)).isEmpty())
                    << code.toStdString() << " has no name for type " << int(rule.EquipmentType); }
        }
        // A condition after the last ";" would never be looked at.
        EXPECT_TRUE(rule.ValueRange.endsWith(';')) << rule.ValueRange.toStdString();
        for (const QString& c : rule.ValueRange.split(';', Qt::SkipEmptyParts)) {
            const auto m = condition.match(c);
            EXPECT_TRUE(m.hasMatch()) << "condition '" << c.toStdString() << "'";
            if (m.hasMatch() && !m.captured(2).isEmpty()) {
                EXPECT_LE(m.captured(2).toDouble(), m.captured(3).toDouble()) << "reversed range " << c.toStdString(); }
        }
    }
}

// A broken copy of the dictionary: the message names the file, the table
// and the row (with its key) where the load stopped, and what was wrong.
TEST(BundledDictionary, LoadErrorsNameFileTableAndRow)
{
    using storetest::RunOn;
    using storetest::RowsOf;
    struct Case {
        const char* what;
        const char* spoil;
        QStringList expected;  // parts of the message
    };
    const QString source = QStringLiteral(ORBEL_LOCALDATA_PATH);
    const QString params = QString::number(RowsOf(source, "select * from ParamProperty").size() + 1);
    const QString firstRule = RowsOf(source, "select ParameterCode from ParameterHint").value(0);
    const Case cases[] = {
        {"missing table", "drop table CommError", {"table CommError: ", "no such table: CommError"}},
        {"duplicate code", "insert into ParamProperty select * from ParamProperty where ParamCode = '0003'",
         {"table ParamProperty, row " + params + " (ParamCode '0003'): Duplicates not allowed"}},
        {"bad integer", "update ParameterHint set KeyNum = '' where rowid = (select min(rowid) from ParameterHint)",
         {"table ParameterHint, row 1 (ParameterCode '" + firstRule.left(40),
          "column KeyNum: '' is not a valid integer value"}},
        {"missing column", "alter table ResponseFlag drop column Name",
         {"table ResponseFlag, row 1 (KeyNum '", "Field 'Name' not found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPublicState();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("LocalData.mdb"));
        ASSERT_TRUE(QFile::copy(source, file));
        RunOn(file, {{QString::fromLatin1(c.spoil), {}}});
        TdmNet db(file);
        try {
            LoadLocalParameterList(db.qryLocal());
            ADD_FAILURE() << "loaded";
        } catch (const TAppError& e) {
            EXPECT_TRUE(e.Message().startsWith(file + ": ")) << e.Message().toStdString();
            for (const QString& part : c.expected)
                EXPECT_TRUE(e.Message().contains(part)) << e.Message().toStdString() << "\n  lacks: " << part.toStdString();
        }
    }
}

}  // namespace
