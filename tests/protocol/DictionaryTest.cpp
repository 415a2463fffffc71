#include "FakeQuery.h"
#include "OrbelError.h"
#include "ParamDictionary.h"
#include "PublicU.h"
#include "QtGTest.h"
#include <gtest/gtest.h>

namespace {

class Dictionary : public ::testing::Test {
protected:
    void SetUp() override { ResetPublicState(); }
    void Load()
    {
        q = SampleDictionary();
        LoadLocalParameterList(q);
    }
    TFakeQuery q;
};

TEST_F(Dictionary, LookupsBeforeAnyLoad)
{
    EXPECT_EQ(GetResponseFlag("05"), "Other Error");
    EXPECT_EQ(GetCommError("3"), "The other error is not list");
    EXPECT_EQ(NameToEquipmentType("Brava5"), 0);
    EXPECT_EQ(EquipmentTypeToName(1), "");
    EXPECT_EQ(GetMapCommFlag("02"), "");
    EXPECT_EQ(ParamNameToCode("000F", "Auto"), -1);
    EXPECT_TRUE(Public().Dict.lstParamProperty.isEmpty());
}

TEST_F(Dictionary, LoadsEveryTable)
{
    Load();
    const TDictionaries& d = Public().Dict;
    EXPECT_EQ(d.lstParamProperty.size(), q.Tables["ParamProperty"].size());
    EXPECT_EQ(d.lstHistorySelect.first(), "20003");
    EXPECT_EQ(GetMapCommFlag("01"), "Report");
    EXPECT_EQ(GetMapCommFlag("02"), "Query") << "no '&': the whole name, trimmed";
    EXPECT_EQ(GetMapCommFlag("03"), "Set&Write") << "everything after the first '&' stays";
    EXPECT_EQ(GetResponseFlag("01"), "Command Error");
    EXPECT_EQ(GetUnit("61"), "dBm");
    EXPECT_EQ(GetProportional("65"), " 16 ") << "scale factors keep their blanks";
    EXPECT_EQ(GetCommError("2"), "Value Over Range");
    EXPECT_EQ(d.lstCodeNameParam.value("000F"), (QStringList{"0#Off", "1#Uplink On", "3#Auto"}));
    EXPECT_EQ(d.lstEquipmentType, (QStringList{"1#Brava5", "3#Paxon", "10#SafePublicNfpa"}));
    EXPECT_EQ(d.lstTypeParameterString.value("01"), "0301:0302:0303:;000");
    ASSERT_EQ(d.lstParameterHint1.size(), 1u) << "only KeyNum 1 rules are kept";
    EXPECT_EQ(d.lstParameterHint1[0]->ParameterCodeStr, "0301;0401;0402;0403;0501;");
    EXPECT_FALSE(q.IsOpen) << "the shared query is closed after the load";
}

TEST_F(Dictionary, EnumerationAndTypeLookups)
{
    Load();
    EXPECT_EQ(ParamNameToCode("000F", "Uplink On"), 1);
    EXPECT_EQ(ParamNameToCode("000F", "Sideways"), -1);
    EXPECT_EQ(ParamNameToCode("0999", "Auto"), -1);
    EXPECT_EQ(CodeToParamName("000F", 3), "Auto");
    EXPECT_EQ(CodeToParamName("000F", 2), "");
    EXPECT_EQ(NameToEquipmentType("SafePublicNfpa"), 10);
    EXPECT_EQ(EquipmentTypeToName(3), "Paxon");

    Public().Dict.lstCodeNameParam["000F"].prepend("x#Broken");
    EXPECT_THROW(ParamNameToCode("000F", "Auto"), TConvertError);
}

TEST_F(Dictionary, LoadingTwiceGivesTheSameContent)
{
    Load();
    const auto props = Public().Dict.lstParamProperty.keys();
    const auto types = Public().Dict.lstEquipmentType;
    const auto names = Public().Dict.lstCodeNameParam;
    const qsizetype history = Public().Dict.lstHistorySelect.size();
    LoadLocalParameterList(q);
    EXPECT_EQ(Public().Dict.lstParamProperty.keys(), props);
    EXPECT_EQ(Public().Dict.lstEquipmentType, types);
    EXPECT_EQ(Public().Dict.lstCodeNameParam, names);
    EXPECT_EQ(Public().Dict.lstParameterHint1.size(), 1u);
    EXPECT_EQ(Public().Dict.lstHistorySelect.size(), 2 * history) << "the history list grows on every load";
}

TEST_F(Dictionary, LoadErrorsStopAtOnce)
{
    struct Case {
        const char* what;
        std::function<void(TFakeQuery&)> spoil;
    } cases[] = {
        {"duplicate code", [](TFakeQuery& f) { f.Tables["ParamProperty"].append(f.Tables["ParamProperty"][0]); }},
        {"duplicate unit", [](TFakeQuery& f) { f.AddRow("UnitName", {{"Code", "01"}, {"Name", "again"}}); }},
        {"missing table", [](TFakeQuery& f) { f.Tables.remove("CommError"); }},
        {"missing column", [](TFakeQuery& f) { f.Tables["ResponseFlag"][0].remove("Name"); }},
        {"bad hint type", [](TFakeQuery& f) { f.Tables["ParameterHint"][0]["EquipmentType"] = "0A"; }},
    };
    for (const Case& c : cases) {
        ResetPublicState();
        TFakeQuery f = SampleDictionary();
        c.spoil(f);
        EXPECT_THROW(LoadLocalParameterList(f), TAppError) << c.what;
        EXPECT_FALSE(f.IsOpen) << c.what;
        EXPECT_TRUE(Public().Dict.lstParameterHint1.empty()) << c.what << ": later tables not loaded";
    }
    ResetPublicState();
    TFakeQuery f = SampleDictionary();
    f.Tables.remove("CommError");
    EXPECT_THROW(LoadLocalParameterList(f), TDataError);
    EXPECT_EQ(GetUnit("01"), "dB") << "tables before the failure stay loaded";
    EXPECT_TRUE(Public().Dict.lstCodeNameParam.isEmpty());
}

TEST_F(Dictionary, RangeExpansion)
{
    EXPECT_EQ(ExpandParameterCodeRange("0301;0401-0403;0501;"), "0301;0401;0402;0403;0501;");
    EXPECT_EQ(ExpandParameterCodeRange("0401-0404;"), "0401;0402;0403;0404;");
    EXPECT_EQ(ExpandParameterCodeRange("0401-0402;"), "0401;0402;");
    EXPECT_EQ(ExpandParameterCodeRange("04FE-0501;"), "04FE;04FF;0500;0501;");
    // An end that never compares equal yields the 1000-code run.
    const QString lower = ExpandParameterCodeRange("04fe-04ff;");
    EXPECT_EQ(lower.count(';'), 1 + 1000 + 1);
    EXPECT_TRUE(lower.endsWith("04ff;"));
}

TEST_F(Dictionary, HintRules)
{
    auto rule = [](const char* codes, quint8 type, const char* range, const char* hint) {
        auto r = std::make_unique<TParameterHintInfo>();
        r->ParameterCodeStr = codes;
        r->EquipmentType = type;
        r->ValueRange = range;
        r->HintContent = hint;
        return r;
    };
    struct Case {
        const char* range;
        const char* value;
        bool violates;
    } cases[] = {
        {">=<=:10 20;", "10", false}, {">=<=:10 20;", "20", false}, {">=<=:10 20;", "9.5", true},
        {">=<=:10 20;", "20.1", true}, {"><:10 20;", "10", true},   {"><:10 20;", "20", true},
        {"><:10 20;", "15", false},    {">=<:10 20;", "20", true},  {"><=:10 20;", "20", false},
        {">:5;<:-5;", "6", false},     {">:5;<:-5;", "-6", false},  {">:5;<:-5;", "0", true},
        {"=:ON;", "ON", false},        {"=:ON;", "on", true},       {"!=:OFF;", "ON", false},
        {">=: 3 ;", "3", false},       {"<=:5", "1", true},         {"??:5;", "1", true},
        {"", "1", true},               {">=<=:0 5;><:;", "7", true},
    };
    for (const Case& c : cases) {
        TParameterHintList rules;
        rules.push_back(rule("0470;", 0, c.range, "hint"));
        QString content = "untouched";
        EXPECT_EQ(AnalysisParameterHint(rules, "0470", 1, c.value, content), c.violates) << c.range << " " << c.value;
        EXPECT_EQ(content, c.violates ? "hint" : "untouched") << c.range << " " << c.value;
    }

    TParameterHintList rules;
    rules.push_back(rule("0470;", 3, ">:100;", "type three"));
    rules.push_back(rule("0470;", 0, "<:100;", "all types"));
    QString content;
    EXPECT_TRUE(AnalysisParameterHint(rules, "0470", 3, "50", content));
    EXPECT_EQ(content, "type three");
    EXPECT_TRUE(AnalysisParameterHint(rules, "0470", 4, "150", content));
    EXPECT_EQ(content, "all types");
    EXPECT_FALSE(AnalysisParameterHint(rules, "0470", 4, "50", content));

    TParameterHintList lastWithoutSemicolon;
    lastWithoutSemicolon.push_back(rule("0301;0302", 0, ">:1000;", "x"));
    EXPECT_FALSE(AnalysisParameterHint(lastWithoutSemicolon, "0302", 1, "1", content));
    EXPECT_TRUE(AnalysisParameterHint(lastWithoutSemicolon, "0301", 1, "1", content));

    TParameterHintList numeric;
    numeric.push_back(rule("0470;", 0, ">:5;", "x"));
    EXPECT_THROW(AnalysisParameterHint(numeric, "0470", 1, "abc", content), TConvertError);
    TParameterHintList noBounds;
    noBounds.push_back(rule("0470;", 0, "><:5;", "x"));
    EXPECT_THROW(AnalysisParameterHint(noBounds, "0470", 1, "1", content), TConvertError);
}

TEST_F(Dictionary, IpAddressCheck)
{
    for (const char* good : {"192.168.1.1", "0.0.0.0", "255.255.255.255", "10.0.0.9"})
        EXPECT_TRUE(CheckIPAddress(good)) << good;
    for (const char* bad : {"192.168.01.1", "256.1.1.1", "1.2.3", "host.example", "1.2.3.4 ", "1.2.3.4\n",
                            "1.2.3.4.5", "", "１.2.3.4"})
        EXPECT_FALSE(CheckIPAddress(QString::fromUtf8(bad))) << bad;
}

TEST_F(Dictionary, NameForType)
{
    TParameterRecord r;
    r.ParamName = "01*Brava5:LTE-A Uplink;&0A*SafePublicNfpa:PS700 Uplink;&03*Paxon:broken";
    EXPECT_EQ(r.NameForType("01"), "LTE-A Uplink");
    EXPECT_EQ(r.NameForType("0A"), "PS700 Uplink");
    EXPECT_EQ(r.NameForType("03"), "") << "a segment without its terminator has no name";
    EXPECT_EQ(r.NameForType("02"), "");
}

}  // namespace
