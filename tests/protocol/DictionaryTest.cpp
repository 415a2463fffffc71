/*
 * Covers the parameter dictionary from loading to use: the tables read through a fake query, the
 * lookups over them, and the small text formats kept in their columns. Load fills the shared
 * public dictionary table by table and throws at the first bad row, leaving what it had read so
 * far. The later tests call the format functions directly: code ranges, value rules with their
 * hints, IP addresses and name segments. Tests that need content call the fixture's Load or load
 * an altered copy themselves.
 */
#include "tests/protocol/FakeQuery.h"
#include "protocol/OrbelError.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include <gtest/gtest.h>

namespace {

// SetUp only resets and does not load, so a test can look at the empty dictionary or change the
// tables first. The query is a member so that tests can compare against its tables, check that it
// was closed, and load from it again.
class Dictionary : public ::testing::Test {
protected:
    void SetUp() override { ResetPublicState(); }
    void Load()
    {
        q = SampleDictionary();
        Public().Dict.Load(q);
    }
    TFakeQuery q;
};

TEST_F(Dictionary, LookupsBeforeAnyLoad)
{
    // Lookups on an empty dictionary must not fail; they give a fallback text, an empty name, type
    // 0 or -1. The -1 is needed because 0 is a real enumeration number, such as Off in 000F.
    EXPECT_EQ(Public().Dict.GetResponseFlag("05"), "Other Error");
    EXPECT_EQ(Public().Dict.GetCommError("3"), "The other error is not list");
    EXPECT_EQ(Public().Dict.NameToEquipmentType("Brava5"), 0);
    EXPECT_EQ(Public().Dict.EquipmentTypeToName(1), "");
    EXPECT_EQ(Public().Dict.GetMapCommFlag("02"), "");
    EXPECT_EQ(Public().Dict.ParamNameToCode("000F", "Auto"), -1);
    EXPECT_TRUE(Public().Dict.lstParamProperty.isEmpty());
}

TEST_F(Dictionary, LoadsEveryTable)
{
    Load();
    const TDictionaries& d = Public().Dict;
    EXPECT_EQ(d.lstParamProperty.size(), q.Tables["ParamProperty"].size());
    EXPECT_EQ(d.lstHistorySelect.first(), "20003");
    EXPECT_EQ(Public().Dict.GetMapCommFlag("01"), "Report");
    EXPECT_EQ(Public().Dict.GetMapCommFlag("02"), "Query") << "no '&': the whole name, trimmed";
    EXPECT_EQ(Public().Dict.GetMapCommFlag("03"), "Set&Write") << "everything after the first '&' stays";
    EXPECT_EQ(Public().Dict.GetResponseFlag("01"), "Command Error");
    EXPECT_EQ(Public().Dict.GetUnit("61"), "dBm");
    EXPECT_EQ(Public().Dict.GetProportional("65"), " 16 ") << "scale factors keep their blanks";
    EXPECT_EQ(Public().Dict.GetCommError("2"), "Value Over Range");
    EXPECT_EQ(d.Enumeration("000F"), (TEnumeration{{0, "Off"}, {1, "Uplink On"}, {3, "Auto"}}));
    EXPECT_EQ(d.lstEquipmentType, (TEnumeration{{1, "Brava5"}, {3, "Paxon"}, {10, "SafePublicNfpa"}}));
    const TParameterRecord* scaled = d.Record("000C");
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->DataType, TDataType::UInt1);
    // Len counts the three header bytes of an object as well, so 4 leaves one byte for the UInt1
    // value.
    EXPECT_EQ(scaled->Len, 4);
    EXPECT_TRUE(scaled->Scale.Scales);
    EXPECT_EQ(scaled->Scale.Factor, 10.0);
    EXPECT_EQ(scaled->Scale.Decimals, 1);
    EXPECT_FALSE(d.Record("0003")->Scale.Scales);
    EXPECT_EQ(d.Record("0003")->NameForType("02"), "Device Kind");
    EXPECT_EQ(d.lstTypeParameterString.value("01"), "0301:0302:0303:;000");
    // Rules with another KeyNum are passed over without an error.
    ASSERT_EQ(d.lstParameterHint1.size(), 1u) << "only KeyNum 1 rules are kept";
    // Stored as single codes, each closed by a semicolon, the form ExpandParameterCodeRange yields
    // and AnalysisParameterHint searches.
    EXPECT_EQ(d.lstParameterHint1[0]->ParameterCodeStr, "0301;0401;0402;0403;0501;");
    EXPECT_FALSE(q.IsOpen) << "the shared query is closed after the load";
}

TEST_F(Dictionary, EnumerationAndTypeLookups)
{
    Load();
    EXPECT_EQ(Public().Dict.ParamNameToCode("000F", "Uplink On"), 1);
    // An unknown name and an unknown code give the same -1, so a caller cannot tell them apart.
    EXPECT_EQ(Public().Dict.ParamNameToCode("000F", "Sideways"), -1);
    EXPECT_EQ(Public().Dict.ParamNameToCode("0999", "Auto"), -1);
    EXPECT_EQ(Public().Dict.CodeToParamName("000F", 3), "Auto");
    // The numbers of 000F are 0, 1 and 3; the gap at 2 gives an empty name, not a neighbour's.
    EXPECT_EQ(Public().Dict.CodeToParamName("000F", 2), "");
    EXPECT_EQ(Public().Dict.NameToEquipmentType("SafePublicNfpa"), 10);
    EXPECT_EQ(Public().Dict.EquipmentTypeToName(3), "Paxon");
}

// Names come from an index built at load; the enumerations stay editable
// (pages and tests set their own), and a name always follows what they hold.
TEST_F(Dictionary, EnumerationNamesFollowTheEnumerations)
{
    q = SampleDictionary();
    // Gives number 1 of 000F a second name. This is no load error, unlike a repeated parameter or
    // unit code; the earlier row wins.
    q.AddRow("CodeName", {{"Code", "000F"}, {"KeyNum", "1"}, {"Name", "Second One"}});
    q.AddRow("CodeName", {{"Code", "0a31"}, {"KeyNum", "0"}, {"Name", "Lower"}});
    Public().Dict.Load(q);
    TDictionaries& d = Public().Dict;
    EXPECT_EQ(d.CodeToParamName("000F", 1), "Uplink On") << "the first entry of a number names it";
    EXPECT_EQ(d.CodeToParamName("0a31", 0), "Lower");
    EXPECT_EQ(d.CodeToParamName("0A31", 0), "") << "codes are matched as written";

    // Written straight into the public map, past Load and its index. The lookup must notice that
    // the index no longer fits, both for a replaced list and for a code the index has not seen.
    d.lstCodeNameParam["000F"] = TEnumeration{{1, "Edited"}};
    d.lstCodeNameParam.insert("02F0", TEnumeration{{2, "75K"}});
    EXPECT_EQ(d.CodeToParamName("000F", 1), "Edited");
    EXPECT_EQ(d.CodeToParamName("000F", 3), "");
    EXPECT_EQ(d.CodeToParamName("02F0", 2), "75K");

    // The load replaces the edited list, so number 3, which the edit had removed, is back.
    d.Load(q);
    EXPECT_EQ(d.CodeToParamName("000F", 3), "Auto") << "a new load indexes again";
    d.Clear();
    EXPECT_EQ(d.CodeToParamName("000F", 3), "");
}

TEST_F(Dictionary, LoadingTwiceGivesTheSameContent)
{
    Load();
    // These are copies, so they still hold the first load's content when the second one has run.
    const auto props = Public().Dict.lstParamProperty.keys();
    const auto types = Public().Dict.lstEquipmentType;
    const auto names = Public().Dict.lstCodeNameParam;
    const qsizetype history = Public().Dict.lstHistorySelect.size();
    // Loaded again without a Clear. The rows of the first load must not count as duplicates, and
    // the tables must be replaced rather than added to, apart from the history list.
    Public().Dict.Load(q);
    EXPECT_EQ(Public().Dict.lstParamProperty.keys(), props);
    EXPECT_EQ(Public().Dict.lstEquipmentType, types);
    EXPECT_EQ(Public().Dict.lstCodeNameParam, names);
    EXPECT_EQ(Public().Dict.lstParameterHint1.size(), 1u);
    EXPECT_EQ(Public().Dict.lstHistorySelect.size(), 2 * history) << "the history list grows on every load";
}

TEST_F(Dictionary, LoadErrorsStopAtOnce)
{
    // Each case alters one thing in a fresh sample, so the refusal can have no other cause. The
    // number bases differ by column: Len is hex, so 100 is 256 and too large for a byte, while a
    // hint's EquipmentType is decimal, so 0A is refused and 256 is the first value too large.
    struct Case {
        const char* what;
        std::function<void(TFakeQuery&)> spoil;
    } cases[] = {
        {"duplicate code", [](TFakeQuery& f) { f.Tables["ParamProperty"].append(f.Tables["ParamProperty"][0]); }},
        {"duplicate unit", [](TFakeQuery& f) { f.AddRow("UnitName", {{"Code", "01"}, {"Name", "again"}}); }},
        {"missing table", [](TFakeQuery& f) { f.Tables.remove("CommError"); }},
        {"missing column", [](TFakeQuery& f) { f.Tables["ResponseFlag"][0].remove("Name"); }},
        {"bad hint type", [](TFakeQuery& f) { f.Tables["ParameterHint"][0]["EquipmentType"] = "0A"; }},
        {"hint type beyond a byte", [](TFakeQuery& f) { f.Tables["ParameterHint"][0]["EquipmentType"] = "256"; }},
        {"bad enumeration key", [](TFakeQuery& f) { f.Tables["CodeName"][1]["KeyNum"] = "x"; }},
        {"bad data type", [](TFakeQuery& f) { f.Tables["ParamProperty"][2]["ParamType"] = "1G"; }},
        {"length below the header", [](TFakeQuery& f) { f.Tables["ParamProperty"][2]["Len"] = "02"; }},
        {"length beyond a byte", [](TFakeQuery& f) { f.Tables["ParamProperty"][2]["Len"] = "100"; }},
        {"name segment cut short", [](TFakeQuery& f) { f.Tables["ParamProperty"][1]["Name"] = "01*Brava5:Two"; }},
        {"malformed code list", [](TFakeQuery& f) { f.Tables["ParameterHint"][0]["ParameterCode"] = "301;"; }},
        {"malformed range", [](TFakeQuery& f) { f.Tables["ParameterHint"][0]["ValueRange"] = ">=<=:31;"; }},
    };
    for (const Case& c : cases) {
        // A failed load leaves partial content behind, so the state is reset for each case.
        ResetPublicState();
        TFakeQuery f = SampleDictionary();
        c.spoil(f);
        EXPECT_THROW(Public().Dict.Load(f), TAppError) << c.what;
        // The query is closed on the error path too, since it is shared with other users.
        EXPECT_FALSE(f.IsOpen) << c.what;
        // The hint table comes after the others, so an empty rule list shows that loading stopped.
        // A bad hint row must leave no rule behind either.
        EXPECT_TRUE(Public().Dict.lstParameterHint1.empty()) << c.what << ": later tables not loaded";
    }
    ResetPublicState();
    TFakeQuery f = SampleDictionary();
    // CommError is read after the units and before the enumerations, so the first are present and
    // the second empty. There is no rollback: after a throw the caller holds a partly filled
    // dictionary.
    f.Tables.remove("CommError");
    EXPECT_THROW(Public().Dict.Load(f), TDataError);
    EXPECT_EQ(Public().Dict.GetUnit("01"), "dB") << "tables before the failure stay loaded";
    EXPECT_TRUE(Public().Dict.lstCodeNameParam.isEmpty());
}

TEST_F(Dictionary, RangeExpansion)
{
    // Codes count up in hex with carry, so 04FE-0501 passes through 04FF and 0500. Both ends
    // belong to the run.
    EXPECT_EQ(ExpandParameterCodeRange("0301;0401-0403;0501;"), "0301;0401;0402;0403;0501;");
    EXPECT_EQ(ExpandParameterCodeRange("0401-0404;"), "0401;0402;0403;0404;");
    EXPECT_EQ(ExpandParameterCodeRange("0401-0402;"), "0401;0402;");
    EXPECT_EQ(ExpandParameterCodeRange("04FE-0501;"), "04FE;04FF;0500;0501;");
    // An end that never compares equal yields the 1000-code run.
    const QString lower = ExpandParameterCodeRange("04fe-04ff;");
    // Generated codes are upper case and so never equal 04ff. The count is the start as written,
    // 1000 generated codes and the end as written, 1002 in all.
    EXPECT_EQ(lower.count(';'), 1 + 1000 + 1);
    EXPECT_TRUE(lower.endsWith("04ff;"));
}

TEST_F(Dictionary, HintRules)
{
    // Rules are built on the heap because the list owns them through unique pointers; push_back
    // takes over the returned one.
    auto rule = [](const char* codes, quint8 type, const char* range, const char* hint) {
        auto r = std::make_unique<TParameterHintInfo>();
        r->ParameterCodeStr = codes;
        r->EquipmentType = type;
        r->ValueRange = range;
        r->HintContent = hint;
        return r;
    };
    // The clauses of a range are alternatives: with >:5;<:-5; the value 6 meets the first and -6
    // the second, while 0 meets neither and violates. In a double operator the first part belongs
    // to the lower bound and the second to the upper, so >=<:10 20; admits 10 but not 20. = and !=
    // compare text, case included. An empty range, an unknown operator or a clause without its
    // semicolon admits nothing, so the value counts as violating.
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
        // The preset text shows that the hint is written on a violation and left alone otherwise.
        QString content = "untouched";
        EXPECT_EQ(AnalysisParameterHint(rules, "0470", 1, c.value, content), c.violates) << c.range << " " << c.value;
        EXPECT_EQ(content, c.violates ? "hint" : "untouched") << c.range << " " << c.value;
    }

    TParameterHintList rules;
    // Type 3 is bound by both rules, since type 0 stands for all types. The value 50 breaks the
    // first and meets the second, so its hint is the first one's; type 4 skips the first rule, and
    // 150 breaks the second.
    rules.push_back(rule("0470;", 3, ">:100;", "type three"));
    rules.push_back(rule("0470;", 0, "<:100;", "all types"));
    QString content;
    EXPECT_TRUE(AnalysisParameterHint(rules, "0470", 3, "50", content));
    EXPECT_EQ(content, "type three");
    EXPECT_TRUE(AnalysisParameterHint(rules, "0470", 4, "150", content));
    EXPECT_EQ(content, "all types");
    EXPECT_FALSE(AnalysisParameterHint(rules, "0470", 4, "50", content));

    TParameterHintList lastWithoutSemicolon;
    // A code is found together with its closing semicolon. 0302 has none, so no rule applies to it
    // and nothing is violated, although 1 is not above 1000.
    lastWithoutSemicolon.push_back(rule("0301;0302", 0, ">:1000;", "x"));
    EXPECT_FALSE(AnalysisParameterHint(lastWithoutSemicolon, "0302", 1, "1", content));
    EXPECT_TRUE(AnalysisParameterHint(lastWithoutSemicolon, "0301", 1, "1", content));

    TParameterHintList numeric;
    // An ordering operator needs numbers: a value that is not one throws instead of counting as a
    // violation, as does a double operator with a single bound below.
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
    // Octets are 0 to 255 in ASCII digits without leading zeros, and the whole text must match.
    // The trailing newline is listed because a pattern ending in $ would let it through; the last
    // entry starts with a full-width digit, hence the UTF-8 conversion below.
    for (const char* bad : {"192.168.01.1", "256.1.1.1", "1.2.3", "host.example", "1.2.3.4 ", "1.2.3.4\n",
                            "1.2.3.4.5", "", "１.2.3.4"})
        EXPECT_FALSE(CheckIPAddress(QString::fromUtf8(bad))) << bad;
}

TEST_F(Dictionary, NameSegments)
{
    TParameterRecord r;
    // A segment is a two-digit type, *, the model, :, the name and the closing ;&, which the last
    // segment needs too. An empty return means success; otherwise it is the reason.
    ASSERT_EQ(ParseNameSegments("01*Brava5:LTE-A Uplink;&0A*SafePublicNfpa:PS700 Uplink;&", &r.Names), "");
    EXPECT_EQ(r.NameForType("01"), "LTE-A Uplink");
    EXPECT_EQ(r.NameForType("0A"), "PS700 Uplink");
    EXPECT_EQ(r.Names[1].Model, "SafePublicNfpa");
    EXPECT_EQ(r.NameForType("02"), "");
    EXPECT_EQ(r.NameForType("0a"), "") << "types are two upper-case digits, as the segments give them";

    struct Case {
        const char* name;
        const char* why;
    } malformed[] = {
        {"", "empty Name"},
        {"01*Brava5:LTE-A Uplink;&03*Paxon:broken", "is not a series"},
        {"01*Brava5:Uplink", "is not a series"},
        {"1*Brava5:Uplink;&", "is not a series"},
        {"0a*Brava5:Uplink;&", "is not a series"},
        {"01*Brava5;&", "is not a series"},
        {"01*:Uplink;&", "is not a series"},
        {"01*Brava5:Up:link;&", "is not a series"},
        {"01*Brava5:Uplink;& ", "is not a series"},
        {"01*Brava5:Uplink;&01*Brava5:Again;&", "equipment type 01 twice"},
        {"01*Brava5 :Uplink;&", "model text 'Brava5 ' has outer blanks"},
        {"01*Brava5: Uplink;&", "display name ' Uplink' has outer blanks"},
    };
    for (const Case& c : malformed) {
        // Filled beforehand to show that a refused text leaves the caller's list as it was, even
        // when its first segment was good.
        QList<TTypeName> untouched{{"09", "m", "n"}};
        const QString why = ParseNameSegments(c.name, &untouched);
        EXPECT_TRUE(why.contains(c.why)) << c.name << ": " << why.toStdString();
        EXPECT_EQ(untouched.size(), 1) << c.name;
    }
}

TEST_F(Dictionary, RuleForms)
{
    // The check returns an empty text for a good list. It is stricter than the expansion:
    // lower-case codes and ranges that do not rise are refused, so the 1000-code run cannot start
    // from a list that passed.
    for (const char* good : {"0301;", "0401-0403;0501;", "04FE-0501;"})
        EXPECT_EQ(ParameterCodeListError(good), "") << good;
    for (const char* bad : {"", "0301", "301;", "04fe;", "0401-0403", "0403-0401;", "0401-0401;", "0401;;"})
        EXPECT_NE(ParameterCodeListError(bad), "") << bad;

    // = and != take any text, such as ON, while the ordering operators need numbers; a sign, a
    // fraction and outer blanks are allowed.
    for (const char* good : {">=<=:0 31;", ">:5;<:-5;", "=:ON;!=:OFF;", ">=: 3 ;", "><:-1.5 2.25;"})
        EXPECT_EQ(ValueRangeError(good), "") << good;
    // Here <=:5 and the empty range are named as errors, whereas AnalysisParameterHint just finds
    // that no value meets them. An exponent as in 1e3 does not count as a number, and bounds must
    // be given low before high. The backslash in ?\? keeps the question marks from being read as a
    // trigraph.
    struct Case {
        const char* range;
        const char* why;
    } bad[] = {
        {"<=:5", "does not end with ;"},     {"", "does not end with ;"},
        {"5;", "has no operator"},
        {"?\?:5;", "unknown operator '?\?'"},  {">:five;", "operand 'five' of > is not a number"},
        {">:1e3;", "is not a number"},       {">=<=:31;", "range '31' is not two numbers"},
        {"><:;", "is not two numbers"},      {">=<=:31 0;", "range '31 0' is reversed"},
        {">=<=:0 31 5;", "is not two numbers"},
    };
    for (const Case& c : bad) {
        const QString why = ValueRangeError(c.range);
        EXPECT_TRUE(why.contains(c.why)) << c.range << ": " << why.toStdString();
    }
}

}  // namespace
