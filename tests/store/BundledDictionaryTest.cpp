#include "tests/common/BundledDictionary.h"
#include "protocol/HexText.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "protocol/ValueFormat.h"
#include "tests/common/QtGTest.h"
#include "tests/store/StoreTestUtil.h"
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
    ASSERT_NO_THROW(Public().Dict.Load(db.qryLocal()));

    const TDictionaries& d = Public().Dict;
    EXPECT_EQ(d.lstEquipmentType.size(), 19);
    for (int type = 1; type <= 19; ++type) EXPECT_FALSE(Public().Dict.EquipmentTypeToName(type).isEmpty()) << type;
    EXPECT_EQ(Public().Dict.GetMapCommFlag("02").isEmpty(), false);
    EXPECT_EQ(Public().Dict.GetResponseFlag("00").isEmpty(), false);
    EXPECT_FALSE(d.lstParameterHint1.empty());
    EXPECT_EQ(Public().Dict.ParamNameToCode("0410", "OFF"), 0);
    EXPECT_EQ(Public().Dict.ParamNameToCode("0410", "ON"), 1);
    EXPECT_EQ(d.lstCodeNameParam.value("0309").size(), 7);

    // The discovery reply resolves for type 01 with every object named.
    const TCommPackList items = ResolveCommPack(Public().Dict,
                                                "04030001"
                                                "07010178563412"
                                                "04020101",
                                                "01");
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].DestContent, "1");
    EXPECT_EQ(items[1].DestContent, "12345678");
    EXPECT_EQ(items[2].DestContent, "1");

    // Segments stand in ascending type order, so a reader finds a type at a
    // glance (the loader only refuses a type given twice).
    for (auto it = d.lstParamProperty.cbegin(); it != d.lstParamProperty.cend(); ++it) {
        for (qsizetype i = 1; i < it->Names.size(); ++i)
            EXPECT_LT(it->Names[i - 1].Type, it->Names[i].Type) << it.key().toStdString();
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
        for (const TEnumEntry& e : D().Enumeration(code)) names << e.Name;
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
    QHash<QString, QStringList> stored;  // the texts of ParamType, ParamUnit, Len and CanSet
    for (const QString& row : Rows("select ParamCode, ParamType, ParamUnit, Len, CanSet from ParamProperty")) {
        const QStringList cols = row.split('|');
        stored.insert(cols[0], cols.mid(1));
    }
    for (auto it = D().lstParamProperty.cbegin(); it != D().lstParamProperty.cend(); ++it) {
        const QString& code = it.key();
        const TParameterRecord& r = *it;
        SCOPED_TRACE(code.toStdString());
        const QStringList text = stored.value(code);
        ASSERT_EQ(text.size(), 4);
        // A reply's first digit is its error digit: a code starts with 0.
        EXPECT_TRUE(Matches("^0[0-9A-F]{3}$", code));
        EXPECT_TRUE(Matches("^[0-6]$", r.Flag)) << "history group " << r.Flag.toStdString();
        EXPECT_TRUE(Matches("^[0-9A-F]{2}$", text[0]) && Matches("^[0-9A-F]{2}$", text[1]) &&
                    Matches("^[0-9A-F]{2}$", text[2]))
            << text.join(' ').toStdString();
        EXPECT_TRUE(text[3] == "00" || text[3] == "01") << text[3].toStdString();
        // A query placeholder holds at most 55 value bytes; a value needs one.
        const int len = r.Len;
        EXPECT_TRUE(len >= 4 && len <= 0x3A) << "Len " << len;
        const auto type = r.DataType;
        const TDataTypeRow* row = FindDataType(type);
        EXPECT_NE(row, nullptr) << "type " << int(r.DataType) << " is unknown";

        // Units and scale factors.
        if (r.UnitCode != "00") { EXPECT_FALSE(D().GetUnit(r.UnitCode).isEmpty()) << "unit " << r.UnitCode.toStdString(); }
        const bool scaled = r.UnitCode > "60";
        EXPECT_EQ(r.Scale.Scales, scaled) << "unit " << r.UnitCode.toStdString();
        if (scaled) {
            EXPECT_TRUE(r.Scale.FactorError.isEmpty() && r.Scale.DecimalsError.isEmpty())
                << "unit " << r.UnitCode.toStdString() << " has no numeric factor";
        }

        // A zero value of the declared length shows, and what the client
        // sends back for that text fills the declared length.
        quint8 alert = 0;
        QString shown, sent;
        try {
            shown = FromAscToNormal(Public().Dict, r, code, QString(2 * (len - 3), '0'), alert);
            if (type != TDataType::Raw) sent = FromNormalToASC(Public().Dict, r, code, shown);
        } catch (const TAppError& e) {
            ADD_FAILURE() << "type " << int(r.DataType) << ", Len " << len << ": " << e.Message().toStdString();
            continue;
        }
        if (type != TDataType::Raw) {
            EXPECT_EQ(sent.size(), 2 * (len - 3)) << "type " << int(r.DataType) << " sends " << sent.toStdString() << " for Len "
                                                  << len; }
        // A factor scales a number: text types would send the factor's digits.
        if (scaled) {
            EXPECT_TRUE(row && row->Scales) << "type " << int(type) << " has no number to scale"; }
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
    QHash<QString, QString> stored;      // the Name column of each code
    for (const QString& row : Rows("select ParamCode, Name from ParamProperty"))
        stored.insert(row.section('|', 0, 0), row.section('|', 1));
    for (auto it = D().lstParamProperty.cbegin(); it != D().lstParamProperty.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QString rebuilt;
        for (int type = 1; type <= 19; ++type) {
            const QString name = it->NameForType(Tt(type));
            if (name.isEmpty()) continue;
            EXPECT_EQ(name, name.trimmed()) << "outer blanks in '" << name.toStdString() << "'";
            EXPECT_FALSE(Matches("[:*;&]", name)) << name.toStdString();
            rebuilt += Tt(type) + '*' + D().EquipmentTypeToName(type) + ':' + name + ";&";
            const QString key = Tt(type) + ' ' + name;
            EXPECT_FALSE(codeOfName.contains(key))
                << "type " << Tt(type).toStdString() << " shows '" << name.toStdString() << "' for "
                << codeOfName.value(key).toStdString() << " too";
            codeOfName.insert(key, it.key());
        }
        EXPECT_FALSE(rebuilt.isEmpty()) << "no name for any type";
        EXPECT_EQ(stored.value(it.key()), rebuilt);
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
        if (*o.type) { EXPECT_EQ(int(it->DataType), QString(o.type).toInt(nullptr, 16)) << o.code; }
        EXPECT_EQ(it->Len, QString(o.len).toInt(nullptr, 16)) << o.code;
        if (QLatin1String(o.code).startsWith(QLatin1String("05"))) { EXPECT_FALSE(it->Scale.Scales) << o.code << " is scaled"; }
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
        if (it->DataType == TDataType(0x31)) { EXPECT_TRUE(D().lstCodeNameParam.contains(it.key())) << it.key().toStdString(); }
    for (auto it = D().lstCodeNameParam.cbegin(); it != D().lstCodeNameParam.cend(); ++it) {
        const QString& code = it.key();
        EXPECT_EQ(D().lstParamProperty.value(code).DataType, TDataType(0x31)) << code.toStdString() << " lists values";
        QSet<int> keys;
        QSet<QString> names;
        for (const TEnumEntry& e : *it) {
            const int key = e.Key;
            const QString& name = e.Name;
            EXPECT_TRUE(key >= 0 && key <= 255) << code.toStdString() << " #" << key;
            EXPECT_FALSE(name.isEmpty()) << code.toStdString() << " #" << key;
            EXPECT_FALSE(keys.contains(key)) << code.toStdString() << " #" << key << " twice";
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
    for (const TEnumEntry& e : D().lstEquipmentType) {
        keys << QString::number(e.Key);
        const QString& name = e.Name;
        EXPECT_FALSE(name.isEmpty() || names.contains(name)) << e.Key << " " << name.toStdString();
        names << name;
    }
    QStringList expected;
    for (int type = 1; type <= 19; ++type) expected << QString::number(type);
    EXPECT_EQ(keys, expected);

    for (const char* flag : {"01", "02", "03"}) EXPECT_FALSE(D().GetMapCommFlag(flag).isEmpty()) << flag;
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
            ASSERT_NO_THROW(FromAscToNormal(Public().Dict, r, code, "01", alert));
            EXPECT_NE(alert, 0) << code.toStdString() << " (type " << int(r.DataType) << ") never alerts";
        }
    }
}

// Range rules: the codes each rule names are settable and named for its
// type. (The loader refuses a malformed code list, type or condition.)
TEST_F(BundledContent, RangeRulesNameSettableCodes)
{
    const QStringList raw = Rows("select rowid, ParameterCode, EquipmentType from ParameterHint where KeyNum = 1");
    ASSERT_EQ(qsizetype(D().lstParameterHint1.size()), raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const TParameterHintInfo& rule = *D().lstParameterHint1[size_t(i)];
        const QStringList cols = raw[i].split('|');
        SCOPED_TRACE("rule row " + cols[0].toStdString());
        EXPECT_FALSE(rule.HintContent.isEmpty());
        for (const QString& code : rule.ParameterCodeStr.split(';', Qt::SkipEmptyParts)) {
            const TParameterRecord r = D().lstParamProperty.value(code);
            EXPECT_TRUE(r.CanSet) << code.toStdString() << " is not settable";
            if (rule.EquipmentType != 0) {
                EXPECT_FALSE(r.NameForType(Tt(rule.EquipmentType)).isEmpty())
                    << code.toStdString() << " has no name for type " << int(rule.EquipmentType); }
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
    const QString row0003 =
        QString::number(RowsOf(source, "select ParamCode from ParamProperty").indexOf(QStringLiteral("0003")) + 1);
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
        {"name segment without its end", "update ParamProperty set Name = '01*Brava5:Type' where ParamCode = '0003'",
         {"table ParamProperty, row " + row0003 + " (ParamCode '0003'): column Name: Name is not a series of "
          "TT*Model:Display name;& segments: '01*Brava5:Type'"}},
        {"reversed range rule",
         "update ParameterHint set KeyNum = 1, ValueRange = '>=<=:31 0;' "
         "where rowid = (select min(rowid) from ParameterHint)",
         {"table ParameterHint, row 1 (ParameterCode '", "range '31 0' is reversed"}},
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
            Public().Dict.Load(db.qryLocal());
            ADD_FAILURE() << "loaded";
        } catch (const TAppError& e) {
            EXPECT_TRUE(e.Message().startsWith(file + ": ")) << e.Message().toStdString();
            for (const QString& part : c.expected)
                EXPECT_TRUE(e.Message().contains(part)) << e.Message().toStdString() << "\n  lacks: " << part.toStdString();
        }
    }
}

}  // namespace
