// fmtool import-mdb on the committed Access fixture (scripts/make-legacy-mdb.py
// wrote it from the bundled dictionary): the converted file answers as the
// bundled one, and a file that cannot be converted changes nothing.
#include "FmTool.h"
#include "NetD.h"
#include "ParamDictionary.h"
#include "PublicU.h"
#include "QtGTest.h"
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

    // The extra arguments come after the default --db, so a test can pass a second --db to name
    // another dictionary, as the last check in this file does.
    TFmToolResult import(const QString& legacy, QStringList extra = {})
    {
        return RunFmTool(QStringList{"import-mdb", legacy, "--db", target} + extra, [](QString&) { return false; });
    }
    // A copy of the fixture with one text replaced by another of its length.
    QString patchedFixture(const QByteArray& from, const QByteArray& to)
    {
        QByteArray bytes = bytesOf(Fixture);
        // Only the first occurrence is patched. A missing text is reported with EXPECT, as ASSERT
        // cannot be used in a function that returns a value.
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from.constData();
        // Both texts need the same length: otherwise all bytes behind the patch would move, and
        // the file would be damaged in more than the one place the test means.
        bytes.replace(at, from.size(), to);
        // The counter gives each patched copy its own name, so several can exist at once in the
        // case table below.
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
    // Taken once for all cases. They share one target, so a case that altered it would make the
    // later ones fail as well.
    const QByteArray before = bytesOf(target);
    // Keeps the first 4096 bytes, so the file starts like the real fixture but lacks the rest.
    QByteArray truncated = bytesOf(Fixture).left(2 * 2048);
    writeBytes(dir.filePath("truncated.mdb"), truncated);
    writeBytes(dir.filePath("text.mdb"), "SetItem,SetValue\n");
    struct Case {
        QString legacy;
        QStringList extra;
        QString message;
    };
    // The patched copies are written while this table is built, so they all exist before the first
    // import runs.
    const std::vector<Case> cases = {
        {target, {}, "is not an Access file"},  // our own SQLite dictionary
        {dir.filePath("text.mdb"), {}, "is not an Access file"},
        {dir.filePath("truncated.mdb"), {}, "is not an Access file"},
        {dir.filePath("missing.mdb"), {}, "no file"},
        {patchedFixture("ParameterHint", "ParameterHinx"), {}, "has no table ParameterHint"},
        {patchedFixture("HintContent", "HintContenX"), {}, "table ParameterHint of"},
        // A rule without its closing ";": the converted file would not load.
        {patchedFixture(">=<=:0 20;", ">=<=:0 20x"), {}, "the converted dictionary does not load"},
        {Fixture, {"--codepage", "KOI8-R"}, "unknown code page \"KOI8-R\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legacy.toStdString() + " " + c.message.toStdString());
        const TFmToolResult r = import(c.legacy, c.extra);
        EXPECT_EQ(r.Status, 2);
        // Exactly one error line is allowed, and the checks below index it.
        ASSERT_EQ(r.Err.size(), 1);
        EXPECT_TRUE(r.Err[0].startsWith("fmtool import-mdb: ")) << r.Err[0].toStdString();
        EXPECT_TRUE(r.Err[0].contains(c.message)) << r.Err[0].toStdString();
        EXPECT_TRUE(r.Err[0].endsWith("nothing was changed")) << r.Err[0].toStdString();
        EXPECT_EQ(bytesOf(target), before);
        EXPECT_FALSE(QFile::exists(target + ".import"));
    }
    // value(0) gives an empty text if there is no error line, so the comparison fails instead of
    // reading past the end.
    EXPECT_EQ(import(Fixture, {"--db", dir.filePath("none.mdb")}).Err.value(0),
              "fmtool import-mdb: no dictionary at " + dir.filePath("none.mdb") + "; nothing was changed");
}

}  // namespace
