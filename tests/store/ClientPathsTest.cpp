/*
 * Checks where the client keeps its configuration and its database, for a portable and for an
 * installed run. ResolveClientPaths makes the choice from a TClientPathsInput, so a test can play
 * any environment without changing the real one. PrepareClientPaths then acts on the result: it
 * creates the folders and copies the bundled database if the user has none. The first part runs a
 * table of cases through the choice, the second runs the preparation on real temporary folders.
 */
#include "ClientPaths.h"
#include "StoreTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace storetest;

namespace {

// One row of the table: the first fields describe the environment, the last three the expected
// result. The paths hold short marks because the temporary folder is known only at run time; at()
// expands them.
struct PathsCase {
    const char* name;
    const char* programDir;  // "@" stands for the temporary folder
    bool writable;
    bool workingDirHasDatabase;
    bool installed;
    const char* configDir;  // "@" as above; "CFG" the config home
    const char* database;   // "WD" the working directory, "DATA" the data home
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PathsCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PathsCase& c, std::ostream* os) { *os << c.name; }

class ClientPathsTest : public ::testing::TestWithParam<PathsCase> {
protected:
    QTemporaryDir dir;
    // Expands the marks of a row. "CFG" becomes a folder, but "DATA" and "WD" become the full path
    // of LocalData.mdb in theirs. A path with no mark, such as "/usr/bin", comes back unchanged.
    QString at(const char* s) const
    {
        QString t = QString::fromLatin1(s);
        t.replace(QLatin1Char('@'), dir.path());
        t.replace(QLatin1String("CFG"), dir.filePath(QStringLiteral("cfg/orbel-client")));
        t.replace(QLatin1String("DATA"), dir.filePath(QStringLiteral("data/orbel-client/LocalData.mdb")));
        t.replace(QLatin1String("WD"), dir.filePath(QStringLiteral("wd/LocalData.mdb")));
        return t;
    }
};

TEST_P(ClientPathsTest, ChoosesTheFolders)
{
    const PathsCase& c = GetParam();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("wd")));
    // One byte is enough: the choice depends on the file being there, not on its content.
    if (c.workingDirHasDatabase) WriteBytes(dir.filePath(QStringLiteral("wd/LocalData.mdb")), "x");
    TClientPathsInput in;
    in.ProgramDir = at(c.programDir);
    in.WorkingDir = dir.filePath(QStringLiteral("wd"));
    // Whether the program folder can be written is an input and is not probed, so the rows can
    // name folders such as /opt/orbel/bin that need not exist.
    in.ProgramDirWritable = c.writable;
    in.ConfigHome = dir.filePath(QStringLiteral("cfg"));
    in.DataHome = dir.filePath(QStringLiteral("data"));
    const TClientPaths p = ResolveClientPaths(in);
    EXPECT_EQ(p.Installed, c.installed);
    // A portable run keeps its configuration beside the program, an installed one in the user's
    // configuration home. The database follows another rule: one in the working directory wins
    // even for an installed run, as in the row InstalledWithDictionary.
    EXPECT_EQ(p.ConfigDir, at(c.configDir));
    EXPECT_EQ(p.DatabasePath, at(c.database));
    // The history file goes in the same folder as whichever database was chosen.
    EXPECT_EQ(QFileInfo(p.HistoryPath()).absolutePath(), QFileInfo(at(c.database)).absolutePath());
    // Only an installed run without a dictionary in the working directory copies one.
    EXPECT_EQ(p.BundledDatabase.isEmpty(), !c.installed || c.workingDirHasDatabase);
}

// Root may write /usr/bin: the prefix alone makes the run an installed one.
INSTANTIATE_TEST_SUITE_P(Runs, ClientPathsTest,
                         ::testing::Values(PathsCase{"Portable", "@/build/app", true, false, false, "@/build/app", "WD"},
                                           PathsCase{"PortableWithDictionary", "@/build/app", true, true, false, "@/build/app", "WD"},
                                           PathsCase{"NotWritable", "@/root/usr/bin", false, false, true, "CFG", "DATA"},
                                           PathsCase{"UsrAsRoot", "/usr/bin", true, false, true, "CFG", "DATA"},
                                           PathsCase{"OptAsRoot", "/opt/orbel/bin", true, false, true, "CFG", "DATA"},
                                           PathsCase{"UsrlocalLookalike", "/usrlocal/bin", true, false, false, "/usrlocal/bin", "WD"},
                                           PathsCase{"InstalledWithDictionary", "/usr/bin", true, true, true, "CFG", "WD"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClientPathsPrepare, CopiesTheBundledDictionaryOnceAndKeepsTheUsersCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("root/usr/bin")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("root/usr/share/orbel-client")));
    // The bundle is looked for relative to the program: from root/usr/bin it is found in
    // root/usr/share/orbel-client.
    WriteBytes(dir.filePath(QStringLiteral("root/usr/share/orbel-client/LocalData.mdb")), "bundled");
    // The false marks the program folder as not writable, which makes this an installed run
    // although the temporary path has no system prefix. The working directory holds no database,
    // so the one in the data home is chosen.
    TClientPathsInput in{dir.filePath(QStringLiteral("root/usr/bin")), dir.filePath(QStringLiteral("root")), false,
                         dir.filePath(QStringLiteral("cfg")), dir.filePath(QStringLiteral("data"))};
    const TClientPaths p = ResolveClientPaths(in);
    ASSERT_TRUE(p.Installed);
    // An empty string means success; otherwise the result is the error text.
    EXPECT_EQ(PrepareClientPaths(p), QString());
    EXPECT_TRUE(QFileInfo(p.ConfigDir).isDir());
    EXPECT_EQ(ReadBytes(p.DatabasePath), "bundled");
    EXPECT_TRUE(QFileInfo(p.DatabasePath).isWritable());
    // The user's dictionary is theirs from then on.
    WriteBytes(p.DatabasePath, "mine");
    EXPECT_EQ(PrepareClientPaths(p), QString());
    EXPECT_EQ(ReadBytes(p.DatabasePath), "mine");
}

TEST(ClientPathsPrepare, AMissingBundleLeavesNoDictionaryBehind)
{
    QTemporaryDir dir;
    TClientPathsInput in{dir.filePath(QStringLiteral("usr/bin")), dir.path(), false, dir.filePath(QStringLiteral("cfg")),
                         dir.filePath(QStringLiteral("data"))};
    const TClientPaths p = ResolveClientPaths(in);
    // Here no usr/share folder exists, so the copy fails. Neither the database nor its ".part"
    // file may remain: a later start keeps a database it finds in place, so half a copy would be
    // taken for the user's own.
    EXPECT_TRUE(PrepareClientPaths(p).startsWith(QStringLiteral("cannot copy")));
    EXPECT_FALSE(QFileInfo::exists(p.DatabasePath));
    EXPECT_FALSE(QFileInfo::exists(p.DatabasePath + QStringLiteral(".part")));
}

}  // namespace
