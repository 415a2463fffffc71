// fmtool import-mdb on the committed Access fixture (scripts/make-legacy-mdb.py
// wrote it from the bundled dictionary): the converted file answers as the
// bundled one, and a file that cannot be converted changes nothing.
#include "cli/FmTool.h"
#include "cli/LegacyRows.h"
#include "store/LocalCatalogue.h"
#include "store/NetD.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the import-mdb command against a temporary copy of the bundled dictionary and compares what
// the converted file answers with what the bundled one answers. Each test gets its own target in
// the fixture class; import() passes that target as --db, and TLoaded then opens the result
// through TdmNet and TDictionaries. One test compares lookups, one changes the code page, and one
// feeds in unusable inputs, partly made by patchedFixture(), and compares the target byte for
// byte. Public() is shared by the whole process, so it is reset before and after each test.
const QString Bundled = QStringLiteral(ORBEL_LOCALDATA_PATH);
const QString Fixture = QStringLiteral(ORBEL_SOURCE_DIR "/tests/cli/data/legacy-LocalData.mdb");

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT leaves only this function, which must return void for it; the caller runs on, with the
// test already marked as failed.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A dictionary loaded as the client loads it.
struct TLoaded {
    explicit TLoaded(const QString& path) : Db(path) { Dict.Load(Db.qryLocal()); }
    // Declared before Dict, so the database is constructed first and destroyed last.
    TdmNet Db;
    TDictionaries Dict;
};

class LegacyImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("LocalData.mdb"));
        ASSERT_TRUE(QFile::copy(Bundled, target));
        ResetPublicState();
    }
    void TearDown() override { ResetPublicState(); }

    TFmToolResult import(const QString& legacy, QStringList extra = {})
    {
        return RunFmTool(QStringList{"import-mdb", legacy, "--db", target} + extra, [](QString&) { return false; });
    }
    // A copy of the fixture with one text replaced by another of its length.
    QString patchedFixture(const QByteArray& from, const QByteArray& to)
    {
        QByteArray bytes = bytesOf(Fixture);
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from.constData();
        bytes.replace(at, from.size(), to);
        return writePatch(bytes);
    }
    // A copy of the fixture with the byte at `at` (which holds `was`) set to `to`.
    QString damagedFixture(qsizetype at, quint8 was, quint8 to)
    {
        QByteArray bytes = bytesOf(Fixture);
        EXPECT_EQ(quint8(bytes.at(at)), was) << "the fixture changed: byte " << at;
        bytes[at] = char(to);
        return writePatch(bytes);
    }
    QString writePatch(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("patched-%1.mdb").arg(++patches));
        writeBytes(path, bytes);
        return path;
    }

    QTemporaryDir dir;
    QString target;
    int patches = 0;
};

// Walks the keys of the imported dictionary and looks each one up in the bundled one, so the
// fixture may hold just a part of the codes. The fixed count of 70 keeps an empty import from
// passing with no comparison made.
TEST_F(LegacyImport, TheFixtureGivesTheBundledLookupsForItsCodes)
{
    const TFmToolResult r = import(Fixture);
    ASSERT_EQ(r.Status, 0) << r.Err.join('\n').toStdString();
    EXPECT_EQ(r.Out.size(), 11);
    EXPECT_TRUE(r.Out.contains("ParamProperty: 70 rows"));
    // The side file next to the target must be gone after a successful run too.
    EXPECT_FALSE(QFile::exists(target + ".import"));

    const TLoaded bundled(Bundled);
    const TLoaded imported(target);
    const TDictionaries& b = bundled.Dict;
    const TDictionaries& i = imported.Dict;
    ASSERT_EQ(i.lstParamProperty.size(), 70);
    for (auto it = i.lstParamProperty.cbegin(); it != i.lstParamProperty.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const TParameterRecord* want = b.Record(it.key());
        // Has to stop the test here, since want is dereferenced in the lines that follow.
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(it->NameText, want->NameText);
        EXPECT_EQ(it->NameForType("01"), want->NameForType("01"));
        EXPECT_EQ(it->DataType, want->DataType);
        EXPECT_EQ(it->Len, want->Len);
        EXPECT_EQ(it->UnitCode, want->UnitCode);
        EXPECT_EQ(it->CanSet, want->CanSet);
        EXPECT_EQ(i.Enumeration(it.key()), b.Enumeration(it.key()));
    }
    for (const QString& unit : i.lstUnitNameParam.keys()) EXPECT_EQ(i.GetUnit(unit), b.GetUnit(unit)) << unit.toStdString();
    // A text outside ASCII, read in the default code page (Windows-1252).
    EXPECT_EQ(i.GetUnit("0A"), QString::fromUtf8("°C"));
    EXPECT_EQ(i.lstEquipmentType, b.lstEquipmentType);
    EXPECT_EQ(i.lstTypeParameterString, b.lstTypeParameterString);
    for (const QString& key : i.lstResponseFlag.keys()) EXPECT_EQ(i.GetResponseFlag(key), b.GetResponseFlag(key));
    // The value-range rules it holds are the bundled dictionary's first ones.
    ASSERT_EQ(i.lstParameterHint1.size(), 3u);
    // Compares by position, so both lists must keep the rules in the same order.
    for (size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(i.lstParameterHint1[n]->ParameterCodeStr, b.lstParameterHint1[n]->ParameterCodeStr);
        EXPECT_EQ(i.lstParameterHint1[n]->EquipmentType, b.lstParameterHint1[n]->EquipmentType);
        EXPECT_EQ(i.lstParameterHint1[n]->ValueRange, b.lstParameterHint1[n]->ValueRange);
        EXPECT_EQ(i.lstParameterHint1[n]->HintContent, b.lstParameterHint1[n]->HintContent);
    }
    EXPECT_EQ(Public().Settings.SoftWareVerNumber, "2.6.1");  // NormalParam came along
}

TEST_F(LegacyImport, TextsAreReadInTheCodePageSetting)
{
    // Status 0 is part of the check: bytes that do not fit the chosen code page are no reason to
    // refuse the file.
    ASSERT_EQ(import(Fixture, {"--codepage", "UTF-8"}).Status, 0);
    // 0xB0 is no UTF-8 text: the degree sign does not survive.
    EXPECT_NE(TLoaded(target).Dict.GetUnit("0A"), QString::fromUtf8("°C"));
}

// Each refusal names what is wrong and leaves the target as it was.
TEST_F(LegacyImport, AFileThatCannotBeConvertedChangesNothing)
{
    const QByteArray before = bytesOf(target);
    QByteArray truncated = bytesOf(Fixture).left(2 * 2048);
    writeBytes(dir.filePath("truncated.mdb"), truncated);
    writeBytes(dir.filePath("text.mdb"), "SetItem,SetValue\n");
    // ParamProperty's usage map row (its definition, page 4, byte 35) pointing
    // past the map page: the library crashes in mdb_fetch_row.
    const QString crashing = damagedFixture(4 * 2048 + 35, 2, 200);
    struct Case {
        QString legacy;
        QStringList extra;
        QString message;
    };
    const std::vector<Case> cases = {
        {target, {}, "is not an Access file"},  // our own SQLite dictionary
        {dir.filePath("text.mdb"), {}, "is not an Access file"},
        {dir.filePath("truncated.mdb"), {}, "is not an Access file"},
        {dir.filePath("missing.mdb"), {}, "no file"},
        {patchedFixture("ParameterHint", "ParameterHinx"), {}, "has no table ParameterHint"},
        {patchedFixture("HintContent", "HintContenX"), {}, "table ParameterHint of"},
        // A rule without its closing ";": the converted file would not load.
        {patchedFixture(">=<=:0 20;", ">=<=:0 20x"), {}, "the converted dictionary does not load"},
        {Fixture, {"--codepage", "Klingon"}, "unknown code page \"Klingon\""},
        // Damaged copies, each read by the Access library in its own process.
        {crashing, {}, "cannot read " + crashing + ": the file is damaged; nothing"},
        // A column offset of a ParamProperty row pointing out of the row: the
        // library warns and gives 69 of the 70 rows.
        {damagedFixture(27 * 2048 + 1858, 0x1A, 0xE7), {},
         "the file is damaged (the Access library says \"warning: Invalid data location"},
        // A row's entry in its page's row table marked deleted: two rows fewer, no warning.
        {damagedFixture(26 * 2048 + 39, 0x05, 0xB9), {}, "(table ParamProperty has 70 rows by its definition, 68 were read)"},
        {patchedFixture("0102012000004", ",102012000004"), {},
         "(table ParamProperty, row 6: the code \",102\" is not four hex digits)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legacy.toStdString() + " " + c.message.toStdString());
        const TFmToolResult r = import(c.legacy, c.extra);
        EXPECT_EQ(r.Status, 2);
        ASSERT_EQ(r.Err.size(), 1);
        EXPECT_TRUE(r.Err[0].startsWith("fmtool import-mdb: ")) << r.Err[0].toStdString();
        EXPECT_TRUE(r.Err[0].contains(c.message)) << r.Err[0].toStdString();
        EXPECT_TRUE(r.Err[0].endsWith("nothing was changed")) << r.Err[0].toStdString();
        EXPECT_EQ(bytesOf(target), before);
        EXPECT_FALSE(QFile::exists(target + ".import"));
    }
    EXPECT_EQ(import(Fixture, {"--db", dir.filePath("none.mdb")}).Err.value(0),
              "fmtool import-mdb: no dictionary at " + dir.filePath("none.mdb") + "; nothing was changed");
}

// The row stream the reading process hands over, read as the parent reads it.
namespace rows {

using namespace LegacyRows;

// Every catalogue table with two rows, every cell a code ("0000", "0001", ...),
// as the records of each table; `End()` is not included.
std::vector<QByteArray> soundTables()
{
    std::vector<QByteArray> tables;
    for (const TCatalogueTable& t : LocalCatalogue) {
        QByteArray records = Table(t.Name, 2);
        for (int r = 0; r < 2; ++r) {
            std::vector<QByteArray> cells;
            for (size_t c = 0; c < t.Columns.size(); ++c) cells.push_back(QByteArray::number(r * 100 + int(c)).rightJustified(4, '0'));
            records += Row(cells);
        }
        tables.push_back(records);
    }
    return tables;
}

QByteArray joined(const std::vector<QByteArray>& tables, const QByteArray& tail = End())
{
    QByteArray s;
    for (const QByteArray& t : tables) s += t;
    return s + tail;
}

TEST(LegacyRowStream, ASoundStreamGivesEveryTableAndAnyCutOfItIsDamaged)
{
    std::vector<QByteArray> tables = soundTables();
    // Cells may hold any bytes: blanks, line breaks, a record's own words.
    tables[0] = Table("ParamProperty", 1) + Row({"0102", "0", "12", "00", "00", "04", "01*Brava5:a b\nrow 1 2\nend\n;&"});
    const QByteArray stream = joined(tables);
    const TRead r = Read(stream);
    ASSERT_TRUE(r.Sound()) << r.Damage.toStdString() << r.Refusal.toStdString();
    ASSERT_EQ(r.Tables.size(), LocalCatalogue.size());
    ASSERT_EQ(r.Tables[0].size(), 1);
    EXPECT_EQ(r.Tables[0][0].value(6), "01*Brava5:a b\nrow 1 2\nend\n;&");
    EXPECT_EQ(r.Tables[6].value(1), (QStringList{"0100", "0101", "0102"}));  // CodeName's second row
    for (qsizetype n = 0; n < stream.size(); ++n) {
        const TRead cut = Read(stream.left(n));
        EXPECT_FALSE(cut.Damage.isEmpty()) << n;
        EXPECT_TRUE(cut.Tables.empty()) << n;
    }
}

TEST(LegacyRowStream, RefusesWhatTheTablesDoNotBear)
{
    struct Case {
        const char* what;
        QByteArray stream;
        QString damage;  // empty: the reader's refusal "no table X" comes through
    };
    auto with = [](size_t table, const QByteArray& records) {
        std::vector<QByteArray> t = soundTables();
        t[table] = records;
        return joined(t);
    };
    const QByteArray mapRow = Row({"0000", "0001"});
    const std::vector<Case> cases = {
        {"a row fewer than declared", with(1, Table("MapCommFlag", 2) + mapRow), "table MapCommFlag has 2 rows by its definition, 1 were read"},
        {"a row more", with(1, Table("MapCommFlag", 1) + mapRow + mapRow), "table MapCommFlag has 1 rows by its definition, 2 were read"},
        {"a code with a comma", with(0, Table("ParamProperty", 1) + Row({",102", "0", "12", "00", "00", "04", "x"})),
         "table ParamProperty, row 1: the code \",102\" is not four hex digits"},
        {"a code of five digits", with(6, Table("CodeName", 2) + Row({"0138", "0", "a"}) + Row({"01380", "1", "b"})),
         "table CodeName, row 2: the code \"01380\" is not four hex digits"},
        {"an empty code", with(6, Table("CodeName", 1) + Row({"", "0", "a"})), "table CodeName, row 1: the code \"\" is not four hex digits"},
        {"a code with a line break", with(0, Table("ParamProperty", 1) + Row({"01\n2", "0", "12", "00", "00", "04", "x"})),
         "table ParamProperty, row 1: the code \"01\\x0A2\" is not four hex digits"},
        {"no end", joined(soundTables(), ""), "the reading stopped in table NormalParam"},
        {"nothing", "", "the reading stopped before the first table"},
        {"end before the last table", joined({soundTables()[0]}), "the reading ended before table MapCommFlag"},
        {"a cell longer than the rest", with(10, "table NormalParam 1\nrow 4 99\nabcdxy"), "the reading stopped in table NormalParam"},
        {"bytes after the end", joined(soundTables(), End() + "x"), "malformed record"},
        {"tables out of order", with(1, Table("ResponseFlag", 0)), "malformed record"},
        {"a table twice", with(1, soundTables()[0]), "malformed record"},
        {"a thirteenth table", joined(soundTables(), Table("NormalParam", 0) + End()), "malformed record"},
        {"a table without a name", joined(soundTables(), "table  0\n" + End()), "malformed record"},
        {"a row with a cell too few", with(1, Table("MapCommFlag", 1) + Row({"0000"})), "malformed record"},
        {"a row before any table", Row({"0000", "0001"}) + joined(soundTables()), "malformed record at byte 0"},
        {"a signed length", with(1, "table MapCommFlag 1\nrow +2 2\n0000"), "malformed record"},
        {"a length past 18 digits", with(1, "table MapCommFlag 1\nrow 9999999999999999999 2\n"), "malformed record"},
        {"a negative row count", with(1, "table MapCommFlag -1\n"), "malformed record"},
        {"an empty refusal", "refused 0\n", "malformed record"},
        {"a refusal cut short", "refused 10\nabc", "the reading stopped before the first table"},
        {"an unknown record", with(2, "column 1\nx"), "malformed record"},
        {"the reader's refusal", joined({soundTables()[0]}, Refused("OLD.mdb has no table MapCommFlag")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TRead r = Read(c.stream);
        EXPECT_TRUE(r.Tables.empty());
        if (c.damage.isEmpty()) {
            EXPECT_EQ(r.Refusal, "OLD.mdb has no table MapCommFlag");
            EXPECT_TRUE(r.Damage.isEmpty());
        } else {
            EXPECT_TRUE(r.Refusal.isEmpty());
            EXPECT_TRUE(r.Damage.contains(c.damage)) << r.Damage.toStdString();
        }
    }
}

}  // namespace rows

}  // namespace
