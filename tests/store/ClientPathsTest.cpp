#include "store/ClientPaths.h"
#include "tests/store/StoreTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    QString at(const char* s) const
    {
        // One pass over the pattern: the temporary folder's random name may
        // itself hold "WD" or "CFG", which a later replace would expand.
        const QString pattern = QString::fromLatin1(s);
        static const QRegularExpression tokens(QStringLiteral("@|CFG|DATA|WD"));
        QString t;
        qsizetype from = 0;
        for (QRegularExpressionMatchIterator it = tokens.globalMatch(pattern); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            t += pattern.mid(from, m.capturedStart() - from);
            const QString token = m.captured();
            t += token == QLatin1String("@")     ? dir.path()
                 : token == QLatin1String("CFG") ? dir.filePath(QStringLiteral("cfg/orbel-client"))
                 : token == QLatin1String("DATA") ? dir.filePath(QStringLiteral("data/orbel-client/LocalData.mdb"))
                                                  : dir.filePath(QStringLiteral("wd/LocalData.mdb"));
            from = m.capturedEnd();
        }
        return t + pattern.mid(from);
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

// The per-user dictionary holds the logo code's hash and the folders hold
// the user's settings: his alone whatever the umask, also a folder an older
// version left open. A working directory's dictionary is not ours to change.
TEST(ClientPathsPrepare, PerUserFilesAndFoldersAreTheUsersAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("root/usr/bin")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("root/usr/share/orbel-client")));
    const QString bundled = dir.filePath(QStringLiteral("root/usr/share/orbel-client/LocalData.mdb"));
    WriteBytes(bundled, "bundled");
    ASSERT_TRUE(QFile::setPermissions(bundled, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("cfg/orbel-client")));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("cfg/orbel-client")),
                                      QFileDevice::Permissions(0x7755)));  // rwxr-xr-x, as an older start left it
    TClientPathsInput in{dir.filePath(QStringLiteral("root/usr/bin")), dir.filePath(QStringLiteral("root")), false,
                         dir.filePath(QStringLiteral("cfg")), dir.filePath(QStringLiteral("data"))};
    const TClientPaths p = ResolveClientPaths(in);
    const mode_t old = ::umask(022);
    EXPECT_EQ(PrepareClientPaths(p), QString());
    ::umask(old);
    EXPECT_EQ(ModeOf(p.ConfigDir), 0700);
    EXPECT_EQ(ModeOf(QFileInfo(p.DatabasePath).absolutePath()), 0700);
    EXPECT_EQ(ModeOf(p.DatabasePath), 0600);

    // Installed, with a dictionary in the working directory: only the
    // settings folder is made.
    QTemporaryDir work;
    WriteBytes(QDir(work.path()).filePath(QStringLiteral("LocalData.mdb")), "site's");
    const int workMode = ModeOf(work.path());
    in.WorkingDir = work.path();
    in.DataHome = dir.filePath(QStringLiteral("data2"));
    const TClientPaths withOwn = ResolveClientPaths(in);
    EXPECT_EQ(PrepareClientPaths(withOwn), QString());
    EXPECT_EQ(ModeOf(work.path()), workMode);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("data2"))));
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
