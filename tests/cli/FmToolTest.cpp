/*
 * Drives the command-line tool, mostly inside the test process through RunFmTool, whose result
 * holds the exit status and the lines for stdout and stderr. Where real streams, pipes or the exit
 * code matter, the built program is started instead. The run helper resets the shared public state
 * and adds the dictionary path, so a command does not depend on the one before it. Success gives
 * status 0 and a refusal 2; settings diff adds 1 for files that differ. Tests that store something
 * work in temporary directories and leave the bundled dictionary alone.
 */
#include "cli/FmTool.h"
#include "history/HistorySchema.h"
#include "protocol/FrameCodec.h"
#include "store/LogoCode.h"
#include "store/NetD.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Db = QStringLiteral(ORBEL_LOCALDATA_PATH);
// A complete frame as hex text, used as sound input; its check unit is 8048.
const QString Query = QString::fromLatin1(EquipmentPropertyQuery);

// Runs one command in this process. The callback plays standard input: it hands out one entry of
// input per call and returns false when the list is used up, which means end of input. --db is put
// last, so args must not contain "--", after which it would be taken for a plain argument.
TFmToolResult run(QStringList args, const QStringList& input = {})
{
    ResetPublicState();
    args << "--db" << Db;
    qsizetype next = 0;
    return RunFmTool(args, [&](QString& line) {
        if (next >= input.size()) return false;
        line = input[next++];
        return true;
    });
}

TEST(FmTool, CodecCommands)
{
    // Skips the two digits of the opening mark and takes 110 digits, 55 bytes: the part that the
    // frame's check unit covers.
    EXPECT_EQ(run({"crc", Query.mid(2, 110)}).Out, QStringList{"8048"});
    // The marks at both ends stay. Between them 7E becomes 5E7D and 5E becomes 5E5D, so 7E cannot
    // occur inside the frame.
    EXPECT_EQ(run({"escape", "7E017E5E7E"}).Out, QStringList{"7E015E7D5E5D7E"});
    EXPECT_EQ(run({"unescape", "7E015E7D5E5D7E"}).Out, QStringList{"7E017E5E7E"});
    // Spaces between bytes are accepted in the input but not written to the output.
    EXPECT_EQ(run({"unescape", "7E 01 5E 7D 7E"}).Out, QStringList{"7E017E7E"});
    // The tool has to give exactly what BuildFrame gives; the two "01" and the final 1 are what it
    // uses for values the command line leaves out.
    EXPECT_EQ(run({"build", "02", "0403000004", "--site", "12345678", "--equip", "FF"}).Out,
              QStringList{BuildFrame({"01", "01", "12345678", "FF"}, "02", "0403000004", 1)});
    const TFmToolResult serial = run({"build", "02", "", "--site", "1", "--equip", "00", "--serial", "4660"});
    ASSERT_EQ(serial.Out.size(), 1);
    // 4660 is 1234 hex, and the frame carries the low byte first: 34, then 12.
    EXPECT_EQ(serial.Out[0].mid(16, 4), "3412");
    // For an acknowledgement the serial bytes are part of the body.
    const TFmToolResult ack = run({"build", "01", "0580", "--site", "1", "--equip", "00"});
    ASSERT_EQ(ack.Out.size(), 1);
    // The body 0580 is found at digit 16, where the frame above has its serial.
    EXPECT_EQ(ack.Out[0].mid(16, 12), "058000010100");
}

TEST(FmTool, AnalyzesThePropertyQuery)
{
    const TFmToolResult r = run({"analyze", Query});
    EXPECT_EQ(r.Status, 0);
    // Looking up the line keeps the comparison below independent of how many lines the tree prints
    // before it; ASSERT stops the test if there is none.
    const qsizetype check = r.Out.indexOf("  Check unit: 8048");
    ASSERT_GE(check, 0);
    // 8048 hex is 32840, so the check unit is read in the order it is written, unlike the serial
    // with its low byte first.
    EXPECT_EQ(r.Out.mid(check, 4),
              (QStringList{"  Check unit: 8048", "    Value: 32840", "    Length: 2", "    Results: OK"}));
    EXPECT_TRUE(r.Out.contains("    Results: Normal Command Request"));
    EXPECT_FALSE(r.Out.contains("    Results: "));  // the command flag is named by the dictionary

    // The text does not begin with the mark 7E, so no partial tree may be printed.
    const TFmToolResult refused = run({"analyze", "7F01"});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_TRUE(refused.Out.isEmpty());
    EXPECT_TRUE(refused.Err.join('\n').contains(
        "Error command string,resolve fail,please check command string start and end mark."));
}

TEST(FmTool, ResolvesWithTheBundledDictionary)
{
    // The data unit is one object: 04 is its length in bytes, itself included; 03 00 is the code,
    // low byte first, hence 0003; and 01 is the value.
    const TFmToolResult r = run({"resolve", "04030001", "--type", "01"});
    ASSERT_EQ(r.Out.size(), 1) << r.Err.join('\n').toStdString();
    const QStringList fields = r.Out[0].split('\t');
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0], "0003");
    EXPECT_FALSE(fields[1].isEmpty());
    EXPECT_EQ(fields[3], "0");

    // --sort code: the data-unit analyzer's "Parameter Code" order.
    const auto codes = [](const TFmToolResult& res) {
        QStringList out;
        for (const QString& l : res.Out) out << l.section('\t', 0, 0);
        return out;
    };
    // Three objects of 4, 4 and 7 bytes with the codes 0102, 0003 and 0101. Without an option they
    // are printed in this order; --sort code gives 0003, 0101, 0102.
    const QString unit = "04020105" "0403000A" "07010112345600";
    EXPECT_EQ(codes(run({"resolve", unit})), (QStringList{"0102", "0003", "0101"}));
    EXPECT_EQ(codes(run({"resolve", unit, "--sort", "code"})), (QStringList{"0003", "0101", "0102"}));
    const TFmToolResult badSort = run({"resolve", unit, "--sort", "name"});
    EXPECT_EQ(badSort.Status, 2);
    EXPECT_TRUE(badSort.Out.isEmpty());

    const TFmToolResult round = run({"encode", "000A", "V1.2"});
    ASSERT_EQ(round.Out.size(), 1) << round.Err.join('\n').toStdString();
    // Feeding encode's answer to decode checks that the two agree without fixing the bytes between
    // them.
    const TFmToolResult back = run({"decode", "000A", round.Out[0]});
    EXPECT_EQ(back.Out, QStringList{"V1.2\t0"});
}

TEST(FmTool, BadInputGivesOneLineOnStderr)
{
    // Among the faults are a digit that is not hex (12G4), an odd number of digits (123), a code
    // of five digits, an argument left out and an unknown command. All must end alike, with status
    // 2 and an empty stdout, so a script cannot take part of an answer for a result.
    const QList<QStringList> cases = {
        {"crc", "12G4"}, {"crc", "123"},        {"escape", "7E0"},        {"unescape", "XX"},
        {"build", "2", "00", "--site", "1", "--equip", "00"}, {"build", "02", "0", "--site", "1", "--equip", "00"},
        {"build", "02", "00", "--site", "1", "--equip", "ZZ"}, {"decode", "FFF0", "00"},
        {"decode", "000A", "4"}, {"encode", "ABCDE", "1"},      {"resolve", "0403000"},
        {"encode", "0003", "abc"}, {"crc"},  {"frobnicate", "00"},
        // An equipment type is two hex digits, nothing else.
        {"resolve", "04030001", "--type", "ZZ"}, {"resolve", "04030001", "--type", "1"},
        {"decode", "0003", "01", "--type", "001"}, {"resolve", "04030001", "--type", " 1"},
        {"resolve", "04030001", "--type"},
    };
    for (const QStringList& c : cases) {
        const TFmToolResult r = run(c);
        EXPECT_EQ(r.Status, 2) << c.join(' ').toStdString();
        EXPECT_TRUE(r.Out.isEmpty()) << c.join(' ').toStdString();
        EXPECT_FALSE(r.Err.isEmpty()) << c.join(' ').toStdString();
    }
}

// Each command takes the global options and its own; a refused command line
// gives one line on stderr and exit status 2.
TEST(FmTool, CommandLineRefusals)
{
    struct Case {
        QStringList args;
        const char* err;  // the one line on stderr
    } cases[] = {
        {{"--frobnicate"}, "fmtool: Unknown option 'frobnicate'."},
        {{"crc", "00", "--frobnicate"}, "fmtool: Unknown option 'frobnicate'."},
        {{"crc", "00", "--site", "1"}, "fmtool crc: Unknown option 'site'."},  // build's and trend's
        {{"trend", "0541", "--site", "A", "--sort", "code"}, "fmtool trend: Unknown option 'sort'."},
        {{"resolve", "04030001", "--type"}, "fmtool: Missing value after '--type'."},
        {{"build", "02", "00", "--site", "1", "--equip"}, "fmtool: Missing value after '--equip'."},
        {{"crc", "00", "--version=2"}, "fmtool: Unexpected value after '--version'."},
        {{"build", "02", "00", "--site", "1", "--equip", "00", "--serial", "-1", "--db", Db},
         "fmtool: --serial takes a decimal number 0-65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ResetPublicState();
        // Called directly because run() would append --db, and an option meant to stand last
        // without a value would then have something after it. For the same reason the row with
        // --serial -1 brings its own --db.
        const TFmToolResult r = RunFmTool(c.args, [](QString&) { return false; });
        EXPECT_EQ(r.Status, 2);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_EQ(r.Err, QStringList{c.err});
    }
    // A negative number is a value, not an option; after "--" every argument is one.
    const TFmToolResult negative = run({"encode", "0541", "-3"});
    ASSERT_EQ(negative.Out.size(), 1) << negative.Err.join('\n').toStdString();
    // decode writes this code's value with one decimal, so -3 comes back as -3.0.
    EXPECT_EQ(run({"decode", "0541", negative.Out[0]}).Out, QStringList{"-3.0\t0"});
    ResetPublicState();
    // --db has to stand before "--" here; behind it, it would no longer be read as an option.
    EXPECT_EQ(RunFmTool({"--db", Db, "encode", "0541", "--", "-3"}, [](QString&) { return false; }).Out, negative.Out);
    // The options before the command, its help with its own options.
    EXPECT_EQ(run({"--type", "01", "crc", ""}).Out, QStringList{"0000"});
    const TFmToolResult help = run({"resolve", "--help"});
    EXPECT_EQ(help.Status, 0);
    // Help is a single entry with line breaks inside it, so the size is 1 although the text has
    // several lines.
    ASSERT_EQ(help.Out.size(), 1);
    EXPECT_TRUE(help.Out[0].startsWith("usage: fmtool resolve DATAUNIT [--sort code]\n")) << help.Out[0].toStdString();
    EXPECT_TRUE(help.Out[0].contains("--sort <code>"));
    // --codepage belongs to import-mdb and must not be offered for resolve.
    EXPECT_FALSE(help.Out[0].contains("--codepage"));
    const TFmToolResult all = run({"--help"});
    EXPECT_EQ(all.Status, 0);
    // value(0) gives an empty string for an empty list, so the check fails instead of reading out
    // of bounds.
    EXPECT_TRUE(all.Out.value(0).startsWith("usage: fmtool COMMAND ARGS"));
    EXPECT_TRUE(all.Out.value(0).contains("import-mdb OLD.mdb [--codepage NAME]"));
}

// The page of a type as an indented control tree; types without a page fail.
TEST(FmTool, PrintsThePageOfAType)
{
    const TFmToolResult r = run({"pages", "01"});
    EXPECT_EQ(r.Status, 0) << r.Err.join('\n').toStdString();
    ASSERT_FALSE(r.Out.isEmpty());
    // Two spaces stand for one level: pnParam1 is the root, pnGrid lies one level down, pn2 three
    // and the combo four.
    EXPECT_EQ(r.Out[0], "pnParam1 panel Tag=1");
    EXPECT_TRUE(r.Out.contains("  pnGrid panel Tag=1"));
    EXPECT_TRUE(r.Out.contains("      pn2 panel Tag=2"));
    EXPECT_TRUE(r.Out.contains("        cbo0418ff combo Tag=1 simple items=ON|OFF"));
    // Types 09 and 0B share one page.
    EXPECT_EQ(run({"pages", "0B"}).Out, run({"pages", "09"}).Out);
    // 00 and 14 are well-formed types without a page; 1G is not hex, and 101 has a digit too many.
    for (const char* bad : {"00", "14", "1G", "101"}) {
        const TFmToolResult none = run({"pages", bad});
        EXPECT_EQ(none.Status, 2) << bad;
        EXPECT_TRUE(none.Out.isEmpty()) << bad;
        EXPECT_EQ(none.Err.size(), 1) << bad;
    }
}

// Every input line gets exactly one output line, in order, so a script can
// pair them; refusals leave an empty line and name the input line on stderr.
TEST(FmTool, ReadsItemsFromStandardInput)
{
    // "-" in place of the argument reads the items from standard input. The first is the ASCII
    // digits 1 to 9. The empty item is no fault: no bytes give 0000. One refusal, "zz", sets the
    // final status to 2 even though the other three are answered.
    const TFmToolResult r = run({"crc", "-"}, {"313233343536373839", "zz", "", "00"});
    EXPECT_EQ(r.Out, (QStringList{"31C3", "", "0000", "0000"}));
    ASSERT_EQ(r.Err.size(), 1);
    EXPECT_TRUE(r.Err[0].startsWith("fmtool crc: line 2: ")) << r.Err[0].toStdString();
    EXPECT_EQ(r.Status, 2);

    // A line holds both arguments, split by the space; the second has no value and is refused.
    const TFmToolResult pairs = run({"decode", "-"}, {"0003 01", "0003", "0003 02"});
    EXPECT_EQ(pairs.Out.size(), 3) << pairs.Err.join('\n').toStdString();
    EXPECT_EQ(pairs.Out[1], "");
    EXPECT_EQ(pairs.Err.size(), 1);
    // An argument given before "-" applies to each line, so only the value is read here.
    const TFmToolResult fixed = run({"encode", "000A", "-"}, {"AB"});
    EXPECT_EQ(fixed.Out.size(), 1) << fixed.Err.join('\n').toStdString();

    // Answers of several lines become one, their lines joined by " | ".
    const QString one = run({"resolve", "04030001"}).Out.value(0);
    const QString two = run({"resolve", "04030002"}).Out.value(0);
    ASSERT_FALSE(one.isEmpty());
    // The last item yields its sound first object and also a message, so an answer on stdout does
    // not rule out a line on stderr.
    const TFmToolResult resolved = run({"resolve", "-"}, {"0403000104030002", "FF", "", "0403000104"});
    EXPECT_EQ(resolved.Out, (QStringList{one + " | " + two, "", "", one})) << resolved.Err.join('\n').toStdString();
    // Three messages, for the second, third and fourth items: an empty data unit counts as a fault
    // here, although crc accepts an empty item.
    ASSERT_EQ(resolved.Err.size(), 3);
    EXPECT_TRUE(resolved.Err[0].contains("line 2: the walk stopped at byte 1")) << resolved.Err[0].toStdString();
    EXPECT_TRUE(resolved.Err[2].contains("line 4: the walk stopped at byte 5")) << resolved.Err[2].toStdString();

    const QStringList tree = run({"analyze", Query}).Out;
    const TFmToolResult analyzed = run({"analyze", "-"}, {Query, "7F01", Query});
    ASSERT_EQ(analyzed.Out.size(), 3);
    EXPECT_EQ(analyzed.Out[0], tree.join(" | "));
    EXPECT_EQ(analyzed.Out[1], "");
    // The refused frame in between must leave nothing behind: the same query gives the same answer
    // again.
    EXPECT_EQ(analyzed.Out[2], analyzed.Out[0]);

    // A '|' inside an answer cannot be mistaken for the joint.
    const QStringList page = run({"pages", "01"}).Out;
    const TFmToolResult pages = run({"pages", "-"}, {"01"});
    ASSERT_EQ(pages.Out.size(), 1);
    // Splitting at each " | " without a backslash before it must give as many pieces as the
    // command prints lines when asked directly. A '|' in the text is written as "\|", as in
    // ON\|OFF.
    EXPECT_EQ(pages.Out[0].split(QRegularExpression(R"((?<!\\) \| )")).size(), page.size());
    EXPECT_TRUE(pages.Out[0].contains(R"(items=ON\|OFF)"));
}

TEST(FmTool, CrcOfNoBytes)
{
    // The argument is there but empty, unlike a bare "crc", which is refused for lacking it.
    const TFmToolResult r = run({"crc", ""});
    EXPECT_EQ(r.Status, 0) << r.Err.join('\n').toStdString();
    EXPECT_EQ(r.Out, QStringList{"0000"});
}

// The resolver never raises; the tool says where its walk ended early.
TEST(FmTool, ResolveSaysWhereTheWalkStopped)
{
    // Bytes are counted from 1, so after a first object of 4 bytes the next one starts at byte 5.
    // A length of 2 there drops even the sound object before it, leaving 0 lines, while an object
    // that is only one byte short is still printed, giving 2.
    struct Case {
        const char* unit;
        int lines;       // lines printed
        const char* at;  // text of the message
    } cases[] = {
        {"FF", 0, "byte 1"},
        {"0403", 0, "byte 1"},
        {"0403000102", 0, "byte 5 of the data unit: the length 2 is below"},  // which drops it all
        {"04030001" "0603000102", 2, "byte 5 of the data unit: the object has 5 of the 6 bytes"},
    };
    for (const Case& c : cases) {
        const TFmToolResult r = run({"resolve", c.unit});
        EXPECT_EQ(r.Status, 2) << c.unit;
        ASSERT_EQ(r.Err.size(), 1) << c.unit;
        EXPECT_TRUE(r.Err[0].contains(QLatin1String(c.at))) << r.Err[0].toStdString();
        EXPECT_EQ(r.Out.size(), c.lines) << c.unit;
    }
    // Two complete objects end exactly with the unit, so there is no message and the status is 0.
    const TFmToolResult whole = run({"resolve", "0403000104030002"});
    EXPECT_EQ(whole.Status, 0);
    EXPECT_TRUE(whole.Err.isEmpty());
    EXPECT_EQ(whole.Out.size(), 2);
}

// A stored text with a line break or tab stays one line and one field.
TEST(FmTool, ControlCharactersAreWrittenAsEscapes)
{
    // The bytes are A, tab, line feed, backslash and B. The backslash is doubled so that a stored
    // text reading \x09 cannot be mistaken for an escaped tab. The real tab in the expected text
    // separates the two fields.
    const TFmToolResult r = run({"decode", "000A", "41090A5C42"});
    EXPECT_EQ(r.Out, QStringList{R"(A\x09\x0A\\B)" "\t0"}) << r.Err.join('\n').toStdString();
}

TEST(FmTool, ProgramExitStatusAndStreams)
{
    QProcess p;
    p.start(QStringLiteral(FMTOOL_PATH), {"crc", "12G4"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    EXPECT_FALSE(p.readAllStandardError().isEmpty());

    // The same QProcess can be started again because the wait above has seen the first run end.
    p.start(QStringLiteral(FMTOOL_PATH), {"crc", "-"});
    p.write("313233343536373839\n00\n");
    // This is the program's end of input. Without it the program would wait for another line until
    // the timeout fails the test.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), "31C3\n0000\n");

    // Each line is answered before the next is read: a script can talk to it.
    p.start(QStringLiteral(FMTOOL_PATH), {"crc", "-"});
    ASSERT_TRUE(p.waitForStarted(10000));
    p.write("zz\n");
    // The write channel is still open, so an answer can arrive only if the program writes it out
    // line by line. Output may come in parts, hence the loop that collects up to the line break.
    QByteArray answer;
    while (!answer.contains('\n') && p.waitForReadyRead(10000)) answer += p.readAllStandardOutput();
    EXPECT_EQ(answer, "\n");
    // The carriage return is not part of the item, so this counts as an empty one and gives 0000.
    p.write("\r\n");
    answer.clear();
    while (!answer.contains('\n') && p.waitForReadyRead(10000)) answer += p.readAllStandardOutput();
    EXPECT_EQ(answer, "0000\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(10000));
    // The good second item does not undo the refusal of the first.
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().startsWith("fmtool crc: line 1: "));
}

// trend prints what History.db holds for one code of one booster, as the
// recorder wrote it: a line per request, the value empty where none came back.
TEST(FmTool, TrendPrintsTimeAndValuePerRequest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // --db names the history for this command, so the dictionary is copied beside it.
    ASSERT_TRUE(QFile::copy(Db, dir.filePath("LocalData.mdb")));
    const QString history = dir.filePath("History.db");
    {
        // Open returns an error text, empty on success, and registers the connection under the
        // given name.
        ASSERT_EQ(History::Open(history, "seed"), QString());
        // The query and its database handle live in this block so that both are gone before
        // removeDatabase, as Qt requires.
        QSqlQuery q(QSqlDatabase::database("seed"));
        // Four rows of 0541 go to SampleDataQueryHistory and the 0410 row to SetParamQueryHistory,
        // chosen below by looking for "0410" in the row. The second row has neither return time
        // nor value: a request that got no answer.
        for (const char* row : {"'Site A','0541','','2026-03-01 10:00:00','2026-03-01 10:00:01','20.5','Poll',0",
                                "'Site A','0541','','2026-03-01 11:00:00','','','Poll',2",
                                "'Site A','0541','','2026-03-02 10:00:00','2026-03-02 10:00:01','-3','General',0",
                                "'Site B','0541','','2026-03-01 12:00:00','2026-03-01 12:00:01','9','Poll',0",
                                "'Site A','0410','','2026-03-01 12:00:00','2026-03-01 12:00:01','ON','Poll',0"})
            ASSERT_TRUE(q.exec(QString("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime,"
                                       " QueryValue, QueryMode, QueryResult) VALUES (%2)")
                                   .arg(QString(row).contains("0410") ? "SetParamQueryHistory" : "SampleDataQueryHistory",
                                        row)));
    }
    QSqlDatabase::removeDatabase("seed");
    auto trend = [&](QStringList args) {
        ResetPublicState();
        // run() is not used because it would add the dictionary as --db.
        return RunFmTool(QStringList{"trend"} << args << "--db" << history, [](QString&) { return false; });
    };
    TFmToolResult r = trend({"0541", "--site", "Site A"});
    EXPECT_EQ(r.Status, 0) << r.Err.join('\n').toStdString();
    // Site B's row is left out, and the unanswered request keeps its line, with nothing after the
    // tab.
    EXPECT_EQ(r.Out, (QStringList{"2026-03-01 10:00:00\t20.5", "2026-03-01 11:00:00\t", "2026-03-02 10:00:00\t-3"}));
    // Of Site A's three requests, the one at 10:00 lies before the start and drops out.
    EXPECT_EQ(trend({"0541", "--site", "Site A", "--since", "2026-03-01 10:30:00"}).Out.size(), 2);
    // The recorded ON is printed as 1, so the value column stays numeric for a switch too.
    EXPECT_EQ(trend({"0410", "--site", "Site A"}).Out, QStringList{"2026-03-01 12:00:00\t1"});

    struct { QStringList args; const char* err; } refused[] = {
        {{"0541", "--site", "Site A", "--since", "1 March"}, "--since takes"},
        {{"0541"}, "--site NAME is missing"},
        {{"FFFF", "--site", "Site A"}, "unknown code FFFF"},
        {{"0541", "--site", "Nowhere"}, "no booster named 'Nowhere' was recorded in "},
    };
    for (const auto& c : refused) {
        r = trend(c.args);
        EXPECT_EQ(r.Status, 2) << c.err;
        EXPECT_TRUE(r.Err.join('\n').contains(c.err)) << r.Err.join('\n').toStdString();
    }
    // A booster that was recorded, only not in the span, is no fault.
    r = trend({"0541", "--site", "Site B", "--since", "2026-04-01 00:00:00"});
    EXPECT_EQ(r.Status, 0) << r.Err.join('\n').toStdString();
    EXPECT_TRUE(r.Out.isEmpty());
    ResetPublicState();
    r = RunFmTool({"trend", "0541", "--site", "Site A", "--db", dir.filePath("none.db")}, [](QString&) { return false; });
    EXPECT_EQ(r.Status, 2);
    // A mistyped path has to fail without leaving an empty database behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("none.db"))) << "a missing history is not created";
}

}  // namespace

namespace {

// The directory is joined to "/" at compile time, so SETTINGS_FIXTURES has to be a string literal.
QString fixture(const char* name) { return QStringLiteral(SETTINGS_FIXTURES "/") + QLatin1String(name); }

TEST(FmTool, SettingsDiffListsTheDifferingCodesFirst)
{
    const TFmToolResult r = run({"settings", "diff", fixture("brava5_a.orbset"), fixture("brava5_b.orbset")});
    EXPECT_EQ(r.Status, 1) << r.Err.join('\n').toStdString();  // as diff: the files differ
    ASSERT_EQ(r.Out.size(), 10);
    // Lines marked "!" differ and show both values; those marked "=" agree. The two files differ
    // in two codes, so the third line is the first equal one.
    EXPECT_EQ(r.Out[0], "!\t0470\tLTE-A Uplink Attenuation\t4\t7");
    EXPECT_EQ(r.Out[1], "!\t0418\tLTE-A Downlink Band On/Off\tON\tOFF");
    EXPECT_EQ(r.Out[2], "=\t054B\tLTE-A Uplink Manual Attenuation\t2\t2");
    const TFmToolResult same = run({"settings", "diff", fixture("brava5_a.orbset"), fixture("brava5_a.orbset")});
    EXPECT_EQ(same.Status, 0);
    // A file compared with itself still lists its settings, but none with "!".
    EXPECT_TRUE(same.Out.filter(QRegularExpression("^!")).isEmpty());
}

TEST(FmTool, SettingsCheckNamesEveryFaultByLine)
{
    const TFmToolResult sound = run({"settings", "check", fixture("brava5_a.orbset")});
    EXPECT_EQ(sound.Status, 0) << sound.Err.join('\n').toStdString();
    EXPECT_EQ(sound.Out, QStringList{fixture("brava5_a.orbset") + ": 10 settings of a Brava5 (type 01), sound"});

    const TFmToolResult r = run({"settings", "check", fixture("brava5_faults.orbset")});
    EXPECT_EQ(r.Status, 2);
    const QString at = "fmtool settings: " + fixture("brava5_faults.orbset") + ": ";
    // Three faults from one run show that check goes on after the first and reports them in file
    // order. They are of different kinds: a value the page only shows, one above its limit of 31,
    // and a code that is not on the page.
    EXPECT_EQ(r.Err, (QStringList{at + "line 14: 0541: marked \"set\", but the page only shows it",
                                  at + "line 17: 0471: \"40\" is outside its range: Attenuation must be 0 to 31 dB.",
                                  at + "line 22: 0999: not on the page of type 01 (Brava5)"}));

    // Unreadable files: one line naming the file and the line.
    QTemporaryDir tmp;
    QFile cut(tmp.filePath("cut.orbset"));
    QFile whole(fixture("brava5_a.orbset"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    // 400 bytes end in the middle of a line, which must be reported as a cut file and not read as
    // a shorter one.
    cut.write(whole.readAll().left(400));
    cut.close();
    const TFmToolResult refused = run({"settings", "check", cut.fileName()});
    EXPECT_EQ(refused.Status, 2);
    ASSERT_EQ(refused.Err.size(), 1);
    EXPECT_TRUE(refused.Err[0].startsWith("fmtool settings: " + cut.fileName() + ": line 13: the file ends in the middle"))
        << refused.Err[0].toStdString();
    // A file that does not exist and an unknown subcommand both count as refusals.
    EXPECT_EQ(run({"settings", "check", tmp.filePath("none.orbset")}).Status, 2);
    EXPECT_EQ(run({"settings", "merge", "a", "b"}).Status, 2);
}

// A shown value edited by hand, its bytes left as they were: Apply sends the
// shown value, so diff sees a difference and both commands name the line.
TEST(FmTool, SettingsJudgeTheShownValueApplySends)
{
    QTemporaryDir tmp;
    QFile whole(fixture("brava5_a.orbset"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QByteArray bytes = whole.readAll();
    // replace() does nothing when the pattern is absent, and the test would then compare two equal
    // files; this line makes that visible.
    ASSERT_TRUE(bytes.contains("Attenuation\t4\t04\n"));
    bytes.replace("Attenuation\t4\t04\n", "Attenuation\t6\t04\n");
    const QString edited = tmp.filePath("edited.orbset");
    QFile out(edited);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    // Closing writes out what is still buffered, so the tool reads the whole file.
    out.close();
    // Both commands must report the same text: the value bytes 04 read as 4, while the shown value
    // is now 6.
    const QString flag = "fmtool settings: " + edited +
                         ": line 12: 0470: the value shown \"6\" disagrees with its value bytes 04, which read \"4\"; Apply sends \"6\"";

    const TFmToolResult diff = run({"settings", "diff", fixture("brava5_a.orbset"), edited});
    // For diff the disagreement is only reported on stderr and the status still says that the
    // files differ; check treats it as a fault and returns 2.
    EXPECT_EQ(diff.Status, 1);
    ASSERT_FALSE(diff.Out.isEmpty());
    EXPECT_EQ(diff.Out[0], "!\t0470\tLTE-A Uplink Attenuation\t4\t6");
    // Only the edited setting may differ.
    EXPECT_EQ(diff.Out.filter(QRegularExpression("^!")).size(), 1);
    EXPECT_EQ(diff.Err, QStringList{flag});

    const TFmToolResult check = run({"settings", "check", edited});
    EXPECT_EQ(check.Status, 2);
    EXPECT_TRUE(check.Out.isEmpty()) << check.Out.join('\n').toStdString();
    EXPECT_EQ(check.Err, QStringList{flag});
}

}  // namespace

namespace {

// The program on a copy of the dictionary, with the given standard input.
struct TLogoCodeRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// Starts the real program, so its standard input is a pipe and the two entries arrive as lines.
TLogoCodeRun logoCode(const QString& db, const QByteArray& input)
{
    QProcess p;
    p.start(QStringLiteral(FMTOOL_PATH), {"logo-code", "--db", db});
    p.write(input);
    p.closeWriteChannel();
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

}  // namespace

TEST(FmTool, LogoCodeStoresTheHashOfTwoEqualEntries)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("LocalData.mdb");
    ASSERT_TRUE(QFile::copy(Db, db));
    // A copy takes over the permissions of its source, which may be read-only, and the program has
    // to write to this one.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    auto stored = [&] {
        // Opened anew for each call and closed on return, so the value comes from the file as the
        // program left it.
        TdmNet net(db);
        return LogoCode::Read(net.qryLocal());
    };
    // Refusals store nothing.
    for (const char* input : {"Orbel-Logo\nOrbel-Logx\n", "short\nshort\n", " Orbel-Logo\n Orbel-Logo\n",
                              "Orbel-Logo\n", ""}) {
        // The inputs are two entries that differ, one that is too short, one with a leading space,
        // a missing second entry and no input at all.
        SCOPED_TRACE(input);
        const TLogoCodeRun r = logoCode(db, input);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains("nothing stored")) << r.err.toStdString();
        // The copied dictionary starts without a code, so an empty result shows that the refused
        // run wrote nothing.
        EXPECT_TRUE(stored().isEmpty());
    }
    // Lines ending in CR LF are accepted; the match below, made without a carriage return, shows
    // that it did not become part of the code.
    const TLogoCodeRun r = logoCode(db, "Orbel-Logo\r\nOrbel-Logo\r\n");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "logo access code stored in " + db.toUtf8() + "\n");
    EXPECT_TRUE(r.err.isEmpty()) << "a piped code gets no prompts: " << r.err.toStdString();
    const QString hash = stored();
    EXPECT_TRUE(hash.startsWith("pbkdf2$")) << hash.toStdString();
    // The stored text is checked through Matches rather than against a fixed hash.
    EXPECT_TRUE(LogoCode::Matches(hash, "Orbel-Logo"));
    // A second run replaces the code.
    EXPECT_EQ(logoCode(db, "Another-1\nAnother-1\n").status, 0);
    EXPECT_FALSE(LogoCode::Matches(stored(), "Orbel-Logo"));
    EXPECT_TRUE(LogoCode::Matches(stored(), "Another-1"));
    // Without a dictionary at the given path there is nowhere to store the code, and the run is
    // refused.
    EXPECT_EQ(logoCode(dir.filePath("none.mdb"), "Orbel-Logo\nOrbel-Logo\n").status, 2);
}
