/*
 * Exercises TdmNet and its shared query against real SQLite files in a temporary folder. A test
 * first writes the database with RunOn, then constructs a TdmNet on the path; construction loads
 * the NormalParam rows into the process-wide Public().Settings and hands failures as text to a
 * callback that fills errors. Because those globals and the error list outlive a single TdmNet,
 * they are reset between tests and between table cases. The later fixture keeps one TdmNet open to
 * drive the query through reading, editing and appending, and checks stored results through a
 * separate connection.
 */
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "tests/store/StoreTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using namespace storetest;

namespace {

using Row = std::pair<QVariant, QVariant>;  // SetItem, SetValue

// Gives the statements for a fresh table, so the target file must not hold NormalParam yet or the
// create fails. One transaction around the inserts means one commit however many rows there are.
// Values are bound, which lets a null or integer QVariant reach SQLite as such.
std::vector<Statement> NormalParamTable(const std::vector<Row>& rows)
{
    std::vector<Statement> s{{QStringLiteral("begin"), {}},
                             {QStringLiteral("create table NormalParam (SetItem text, SetValue text)"), {}}};
    for (const Row& r : rows)
        s.push_back({QStringLiteral("insert into NormalParam (SetItem, SetValue) values (?, ?)"), {r.first, r.second}});
    s.push_back({QStringLiteral("commit"), {}});
    return s;
}

class NetDTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
        ASSERT_TRUE(dir.isValid());
        ResetPublicState();
        // Only the path is composed; no file exists until a test writes one, which the
        // missing-file test relies on.
        file = dir.filePath(QStringLiteral("LocalData.mdb"));
    }
    void TearDown() override { ResetPublicState(); }

    // The callback captures this and appends to errors, so the returned object must not outlive
    // the fixture.
    std::unique_ptr<TdmNet> Open(const QString& path)
    {
        return std::make_unique<TdmNet>(path, [this](const QString& text) { errors << text; });
    }

    QTemporaryDir dir;
    QString file;
    QStringList errors;
};

// One table-driven case: the rows to store, then the values the globals must hold after loading,
// then the expected error. Settings start from the reset state, so an item absent from rows is
// expected as empty or 0.
struct SettingsCase {
    const char* name;
    std::vector<Row> rows;
    QString version;
    QString portStr;
    // Expected value after reduction to the low byte, hence 0 to 255.
    int canvas;
    const char* error;  // part of the reported text, or nullptr for none
};

TEST_F(NetDTest, SettingsTableLoadsIntoGlobals)
{
    // An invalid QVariant is bound as SQL NULL, which is different from storing empty text.
    const QVariant null;
    // CanvasSelect keeps the value modulo 256: 258 is 256 + 2 and gives 2, 513 is 2 * 256 + 1 and
    // gives 1, and -1 gives 255. Rows apply in table order and a bad number ends the loading: in
    // the "stops the walk" case the first row has set 1.0, so the later 2.0 and 5 must not show
    // up.
    const std::vector<SettingsCase> cases = {
        {"empty table", {}, "", "", 0, nullptr},
        {"all three items",
         {{"SoftWareVerNumber", "V2.3"}, {"ServerPortStr", "5212;5213"}, {"CanvasSelect", "1"}},
         "V2.3", "5212;5213", 1, nullptr},
        {"low byte of CanvasSelect", {{"CanvasSelect", "258"}}, "", "", 2, nullptr},
        {"negative CanvasSelect keeps the low byte", {{"CanvasSelect", "-1"}}, "", "", 255, nullptr},
        {"CanvasSelect stored as an integer, blanks around text", {{"CanvasSelect", 513}, {"ServerPortStr", " 1 "}},
         "", " 1 ", 1, nullptr},
        {"last row wins", {{"SoftWareVerNumber", "1.0"}, {"SoftWareVerNumber", "1.1"}}, "1.1", "", 0, nullptr},
        {"keys are case-sensitive", {{"softwarevernumber", "9.9"}, {"CANVASSELECT", "2"}}, "", "", 0, nullptr},
        {"unknown and NULL items ignored",
         {{"LogoPosition", "60 60 70 320"}, {null, "x"}, {"SoftWareVerNumber", null}}, "", "", 0, nullptr},
        {"bad CanvasSelect stops the walk",
         {{"SoftWareVerNumber", "1.0"}, {"CanvasSelect", "abc"}, {"SoftWareVerNumber", "2.0"}, {"CanvasSelect", "5"}},
         "1.0", "", 0, "'abc' is not a valid integer value"},
        {"NULL CanvasSelect is not an integer", {{"CanvasSelect", null}, {"ServerPortStr", "1"}}, "", "", 0,
         "is not a valid integer value"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPublicState();
        errors.clear();
        // The table is created anew for each case, so the previous file has to go. The TdmNet of
        // the previous round was destroyed at the end of the loop body and no longer holds it
        // open.
        QFile::remove(file);
        RunOn(file, NormalParamTable(c.rows));
        auto net = Open(file);
        // Holds for the failing cases too: a bad row spoils the settings, not the connection.
        EXPECT_TRUE(net->IsOpen());
        EXPECT_EQ(Public().Settings.SoftWareVerNumber, c.version);
        EXPECT_EQ(Public().Settings.ServerPortStr, c.portStr);
        EXPECT_EQ(Public().Settings.CanvasSelect, c.canvas);
        if (c.error) {
            // Fatal, because errors[0] below would be out of range on an empty list.
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains(QLatin1String(c.error))) << errors[0].toStdString();
        } else {
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        }
        // The shared query is left closed for the next reader.
        EXPECT_TRUE(net->qryLocal().Eof());
    }
}

// A database without the settings table, or with a bad row in it: the
// message names the file, the table and the row.
TEST_F(NetDTest, SettingsErrorsNameFileTableAndRow)
{
    RunOn(file, {{QStringLiteral("create table Other (x text)"), {}}});
    {
        // The block closes this connection before the file is removed and rebuilt; some platforms
        // refuse to delete an open file.
        auto net = Open(file);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0], QFileInfo(file).absoluteFilePath() + ": table NormalParam: no such table: NormalParam");
    }
    errors.clear();
    QFile::remove(file);
    // Rows are numbered from 1 in the message, so the second one, CanvasSelect, is expected as row
    // 2.
    RunOn(file, NormalParamTable({{"SoftWareVerNumber", "1.0"}, {"CanvasSelect", ""}}));
    auto net = Open(file);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QFileInfo(file).absoluteFilePath() +
                             ": table NormalParam, row 2 (SetItem 'CanvasSelect'): '' is not a valid integer value");
}

TEST_F(NetDTest, MissingFileIsReportedAndNotCreated)
{
    // A marker value: if a failed load cleared or overwrote the settings, the check at the end
    // would notice.
    Public().Settings.SoftWareVerNumber = QStringLiteral("before");
    auto net = Open(file);
    EXPECT_FALSE(net->IsOpen());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("LocalData.mdb"))) << errors[0].toStdString();
    // SQLite creates a missing file by default when it opens one, so its absence has to be checked
    // explicitly.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(Public().Settings.SoftWareVerNumber, QStringLiteral("before"));
    // Later readers meet the same error.
    try {
        // The failed start does not make qryLocal() unusable as an object; opening a statement on
        // it throws, with the very text that was reported at construction.
        net->qryLocal().Open(QStringLiteral("select * from ParamProperty"));
        ADD_FAILURE() << "no error";
    } catch (const TDataError& e) {
        EXPECT_EQ(e.Message(), errors[0]);
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    // The whole folder must be empty, which also rules out side files under other names.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_F(NetDTest, FileThatIsNotADatabaseIsReportedAndLeftUntouched)
{
    // A real database to cut short.
    const QString good = dir.filePath(QStringLiteral("good.db"));
    // 400 values of 200 characters make at least 80,000 characters, enough to spread the table
    // over many pages so that cutting the file in half loses real content.
    std::vector<Row> many;
    for (int i = 0; i < 400; ++i)
        many.push_back({QStringLiteral("Item%1").arg(i), QString(200, u'x')});
    RunOn(good, NormalParamTable(many));
    const QByteArray goodBytes = ReadBytes(good);
    // Guards the sample itself: half of more than 8192 bytes still leaves over 4096, so the half
    // file keeps the complete database header and differs in kind from the 50-byte one, which ends
    // inside the 100-byte header.
    ASSERT_GT(goodBytes.size(), 8192);

    // The lengths are explicit where the bytes contain NULs, since a plain literal would end at
    // the first one: 4 + 15 + 1 gives the 20. SQLite accepts a zero-byte file as an empty
    // database, yet that case must report one error as well.
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"text file", QByteArray("SetItem=SoftWareVerNumber\r\nSetValue=1.0\r\n")},
        {"Access database header", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2028, '\x5a')},
        {"only the first 50 bytes of a database", goodBytes.left(50)},
        {"half a database", goodBytes.left(goodBytes.size() / 2)},
        {"empty file", QByteArray()},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        ResetPublicState();
        errors.clear();
        Public().Settings.SoftWareVerNumber = QStringLiteral("before");
        WriteBytes(file, bytes);
        {
            auto net = Open(file);
            ASSERT_EQ(errors.size(), 1);
            EXPECT_EQ(Public().Settings.SoftWareVerNumber, QStringLiteral("before"));
            // Asking to change a row of it must fail too and change nothing.
            EXPECT_THROW(
                {
                    net->qryLocal().Open(QStringLiteral("select * from NormalParam"));
                    net->qryLocal().Append();
                    net->qryLocal().SetFieldText(QStringLiteral("SetItem"), QStringLiteral("x"));
                    net->qryLocal().Post();
                },
                TDataError);
        }
        // Compared after the block has destroyed the TdmNet, so that a write made while closing
        // would be caught too.
        EXPECT_EQ(ReadBytes(file), bytes);
        // SQLite puts its rollback journal and write-ahead log beside the database under these
        // suffixes; a leftover would show that a write had begun.
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
    }
}

TEST_F(NetDTest, MissingSettingsTableIsReported)
{
    RunOn(file, {{QStringLiteral("create table Other (a text)"), {}}});
    auto net = Open(file);
    // Unlike a missing file, a missing table leaves the connection open.
    EXPECT_TRUE(net->IsOpen());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("NormalParam"))) << errors[0].toStdString();
}

TEST_F(NetDTest, FileIsLookedUpInTheWorkingDirectoryNotBesideTheProgram)
{
    // The default path is relative to the working directory at start-up.
    const QString programDir = dir.filePath(QStringLiteral("program"));
    const QString workDir = dir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(programDir));
    ASSERT_TRUE(QDir().mkpath(workDir));
    // The only database lies in programDir, so the same relative name must fail from workDir and
    // succeed from programDir.
    RunOn(QDir(programDir).filePath(QStringLiteral("LocalData.mdb")),
          NormalParamTable({{"SoftWareVerNumber", "3.0"}}));
    {
        // Declared before net, so the connection is closed before the old working directory comes
        // back.
        CurrentDirScope cwd(workDir);
        auto net = Open(QStringLiteral("LocalData.mdb"));
        EXPECT_FALSE(net->IsOpen());
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(Public().Settings.SoftWareVerNumber, QString());
        EXPECT_FALSE(QFileInfo::exists(QDir(workDir).filePath(QStringLiteral("LocalData.mdb"))));
    }
    // The first half leaves one error behind, which would break the isEmpty check below.
    errors.clear();
    {
        CurrentDirScope cwd(programDir);
        auto net = Open(QStringLiteral("LocalData.mdb"));
        EXPECT_TRUE(net->IsOpen());
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(Public().Settings.SoftWareVerNumber, QStringLiteral("3.0"));
    }
}

TEST_F(NetDTest, TwoModulesOpenTheirOwnConnections)
{
    RunOn(file, NormalParamTable({{"SoftWareVerNumber", "1"}}));
    auto a = Open(file);
    auto b = Open(file);
    EXPECT_TRUE(a->IsOpen());
    EXPECT_TRUE(b->IsOpen());
    // Destroying one module must not disturb the other; the read through a below would fail if
    // they shared a connection.
    b.reset();
    a->qryLocal().Open(QStringLiteral("select * from NormalParam"));
    EXPECT_EQ(a->qryLocal().FieldAsString(QStringLiteral("SetValue")), QStringLiteral("1"));
}

// Adds an open TdmNet over two tables: ParameterHint for reading, with a NULL, a negative number
// and a quote in it, and NormalParam for changes.
class LocalQueryTest : public NetDTest {
protected:
    void SetUp() override
    {
        // Must come first, as it creates the folder and sets file.
        NetDTest::SetUp();
        RunOn(file, {{QStringLiteral("create table ParameterHint (ParameterCode text, KeyNum integer, Note text)"), {}},
                     {QStringLiteral("insert into ParameterHint values ('0101', 1, 'first')"), {}},
                     {QStringLiteral("insert into ParameterHint values ('0102', 258, null)"), {}},
                     {QStringLiteral("insert into ParameterHint values ('0103', -3, 'it''s')"), {}}});
        // Both tables are written before Open, because a missing NormalParam would be reported and
        // fail the check below.
        RunOn(file, NormalParamTable({{"SoftWareVerNumber", "1.0"}, {"CanvasSelect", "1"}}));
        net = Open(file);
        ASSERT_TRUE(errors.isEmpty());
    }
    TLocalQuery& q() { return net->qryLocal(); }
    // A member of the derived class, so it is destroyed before errors and dir, which its callback
    // and its file depend on.
    std::unique_ptr<TdmNet> net;
};

TEST_F(LocalQueryTest, WalksRowsInTableOrderAndReadsColumns)
{
    q().Open(QStringLiteral("select * from ParameterHint"));
    QStringList seen;
    while (!q().Eof()) {
        // "keynum" finds the column KeyNum: column names ignore case, while the SetItem keys of
        // the settings do not. The NULL Note of 0102 reads as empty text.
        seen << q().FieldAsString(QStringLiteral("ParameterCode")) + u'/' + q().FieldAsString(QStringLiteral("keynum")) +
                    u'/' + q().FieldAsString(QStringLiteral("Note"));
        q().Next();
    }
    EXPECT_EQ(seen, QStringList({"0101/1/first", "0102/258/", "0103/-3/it's"}));
    // Moving on past the end is harmless, but reading a column there throws.
    q().Next();
    EXPECT_TRUE(q().Eof());
    EXPECT_THROW(q().FieldAsString(QStringLiteral("Note")), TDataError);
    q().Close();
    EXPECT_TRUE(q().Eof());

    q().Open(QStringLiteral("select * from ParameterHint where KeyNum > 1000"));
    EXPECT_TRUE(q().Eof());
}

TEST_F(LocalQueryTest, MissingColumnAndBadStatementThrowDataErrors)
{
    q().Open(QStringLiteral("select * from ParameterHint"));
    try {
        q().FieldAsString(QStringLiteral("HintContent"));
        ADD_FAILURE() << "no error";
    } catch (const TDataError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("HintContent"))) << e.what();
    }
    try {
        q().Open(QStringLiteral("select * from NoSuchTable"));
        ADD_FAILURE() << "no error";
    } catch (const TDataError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("NoSuchTable"))) << e.what();
    }
    // The failed Open has also dropped the earlier result, which still had rows.
    EXPECT_TRUE(q().Eof());
    EXPECT_THROW(q().Open(QStringLiteral("selec * from ParameterHint")), TDataError);
}

TEST_F(LocalQueryTest, IntegerConversionOfColumnText)
{
    struct Case {
        QVariant stored;
        std::optional<qint64> expected;  // nullopt: conversion error
    };
    // Blanks around the number and a sign directly before it are accepted; fractions, hex,
    // trailing letters and a blank after the sign are not. The 20-digit number exceeds the qint64
    // maximum of 9223372036854775807 and must fail instead of wrapping.
    const std::vector<Case> cases = {
        {"42", 42},           {" 42 ", 42},          {"+7", 7},
        {"-7", -7},           {258, 258},            {"abc", std::nullopt},
        {"12abc", std::nullopt}, {"1.5", std::nullopt}, {"", std::nullopt},
        {"0x10", std::nullopt}, {"- 1", std::nullopt}, {"99999999999999999999", std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Writes through a second connection while net stays open. That works because the query is
        // closed after each case; an unfinished read could keep the file locked against the
        // writer.
        RunOn(file, {{QStringLiteral("delete from NormalParam"), {}},
                     {QStringLiteral("insert into NormalParam values ('n', ?)"), {c.stored}}});
        q().Open(QStringLiteral("select * from NormalParam"));
        if (c.expected) {
            EXPECT_EQ(q().FieldAsInteger(QStringLiteral("SetValue")), *c.expected);
        } else {
            try {
                q().FieldAsInteger(QStringLiteral("SetValue"));
                ADD_FAILURE() << "no error";
            } catch (const TConvertError& e) {
                // A NULL turns into empty text here, so it shares its expected message with the
                // empty string.
                EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(c.stored.toString()));
            }
        }
        q().Close();
    }
}

TEST_F(LocalQueryTest, EditStoresTheCurrentRowAtOnce)
{
    RunOn(file, {{QStringLiteral("insert into NormalParam values ('LogoPosition', '60 60 70 320')"), {}}});
    q().Open(QStringLiteral("select * from NormalParam where SetItem='LogoPosition'"));
    ASSERT_FALSE(q().Eof());
    q().Edit();
    q().SetFieldText(QStringLiteral("SetValue"), QStringLiteral("80 90 10 20"));
    // The new text is already readable before Post has stored it.
    EXPECT_EQ(q().FieldAsString(QStringLiteral("SetValue")), QStringLiteral("80 90 10 20"));
    q().Post();
    EXPECT_EQ(q().FieldAsString(QStringLiteral("SetValue")), QStringLiteral("80 90 10 20"));
    q().Close();
    // Read through another connection, so only committed data counts; it also shows that the
    // neighbouring rows kept their values.
    EXPECT_EQ(RowsOf(file, QStringLiteral("select * from NormalParam")),
              QStringList({"SoftWareVerNumber|1.0", "CanvasSelect|1", "LogoPosition|80 90 10 20"}));
}

TEST_F(LocalQueryTest, AppendAddsARowWithBoundValues)
{
    // The result is empty but still a plain select of one table, which is enough for Append.
    q().Open(QStringLiteral("select * from NormalParam where SetItem='LogoPosition'"));
    ASSERT_TRUE(q().Eof());
    q().Append();
    q().SetFieldText(QStringLiteral("SetItem"), QStringLiteral("LogoPosition"));
    // Pasted into the SQL, this text would end the insert and drop the table. Bound as a value, it
    // must come back letter for letter.
    const QString hostile = QStringLiteral("1'); drop table NormalParam; --");
    q().SetFieldText(QStringLiteral("SetValue"), hostile);
    q().Post();
    // The new row is the current one.
    ASSERT_FALSE(q().Eof());
    EXPECT_EQ(q().FieldAsString(QStringLiteral("SetItem")), QStringLiteral("LogoPosition"));
    q().Close();
    EXPECT_EQ(RowsOf(file, QStringLiteral("select * from NormalParam")),
              QStringList({"SoftWareVerNumber|1.0", "CanvasSelect|1", "LogoPosition|" + hostile}));
}

TEST_F(LocalQueryTest, RowChangesOutsideAnEditableResultAreRefused)
{
    // Not opened, no edit started, not a plain table select, no current row,
    // unknown column: each is an error and the table is unchanged.
    EXPECT_THROW(q().Append(), TDataError);
    q().Open(QStringLiteral("select * from NormalParam"));
    EXPECT_THROW(q().SetFieldText(QStringLiteral("SetValue"), QStringLiteral("x")), TDataError);
    EXPECT_THROW(q().Post(), TDataError);
    q().Edit();
    EXPECT_THROW(q().SetFieldText(QStringLiteral("NoColumn"), QStringLiteral("x")), TDataError);
    q().Next();  // leaving the row drops the edit
    EXPECT_THROW(q().Post(), TDataError);
    // The table has two rows, so this second step leaves the last one.
    q().Next();
    ASSERT_TRUE(q().Eof());
    EXPECT_THROW(q().Edit(), TDataError);
    // Naming the columns makes the result read-only, even though the list covers the whole table.
    q().Open(QStringLiteral("select SetItem, SetValue from NormalParam"));
    EXPECT_THROW(q().Edit(), TDataError);
    EXPECT_THROW(q().Append(), TDataError);
    q().Close();
    EXPECT_EQ(RowsOf(file, QStringLiteral("select * from NormalParam")),
              QStringList({"SoftWareVerNumber|1.0", "CanvasSelect|1"}));
}

TEST_F(LocalQueryTest, EditFindsItsRowEvenWhenAColumnIsCalledRowid)
{
    // The declared rowid column hides SQLite's own row number of that name. The rows get internal
    // numbers 1 and 2 but declare '2' and '1', so an edit of the first row that looked up rowid 1
    // in the declared column would change 'b' instead of 'a'.
    RunOn(file, {{QStringLiteral("create table Odd (rowid text, Name text)"), {}},
                 {QStringLiteral("insert into Odd values ('2', 'a')"), {}},
                 {QStringLiteral("insert into Odd values ('1', 'b')"), {}}});
    q().Open(QStringLiteral("select * from Odd"));
    q().Edit();
    q().SetFieldText(QStringLiteral("Name"), QStringLiteral("changed"));
    q().Post();
    q().Close();
    EXPECT_EQ(RowsOf(file, QStringLiteral("select * from Odd")), QStringList({"2|changed", "1|b"}));
}

}  // namespace
