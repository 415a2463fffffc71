#include "store/ClientPaths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

const QString DatabaseName = QStringLiteral("LocalData.mdb");

bool underSystemPrefix(const QString& dir)
{
    // The added slash makes the prefix match whole folder names: /usr itself becomes /usr/ and
    // counts, while /usrlocal/bin does not.
    const QString d = QDir::cleanPath(dir) + QLatin1Char('/');
    return d.startsWith(QLatin1String("/usr/")) || d.startsWith(QLatin1String("/opt/"));
}

}  // namespace

QString TClientPaths::HistoryPath() const
{
    return QFileInfo(DatabasePath).absoluteDir().filePath(QStringLiteral("History.db"));
}

QStringList TClientPaths::Describe() const
{
    return {
        QStringLiteral("Settings: ") + QDir(ConfigDir).filePath(QStringLiteral("ClientConfig.ini")),
        QStringLiteral("Dictionary: ") + QFileInfo(DatabasePath).absoluteFilePath(),
        QStringLiteral("History: ") + HistoryPath(),
    };
}

QStringList TClientPaths::Report() const
{
    return QStringList{Installed ? QStringLiteral("Run: installed") : QStringLiteral("Run: portable")} + Describe();
}

TClientPaths ResolveClientPaths(const TClientPathsInput& in)
{
    TClientPaths p;
    // Root may write everywhere, so the folder alone does not tell an installed program.
    p.Installed = underSystemPrefix(in.ProgramDir) || !in.ProgramDirWritable;
    const QString own = QStringLiteral("/") + QLatin1String(ClientPackageName);
    p.ConfigDir = p.Installed ? in.ConfigHome + own : in.ProgramDir;
    // A dictionary in the working directory is used wherever the program lies.
    const QString inWorkingDir = QDir(in.WorkingDir).filePath(DatabaseName);
    if (!p.Installed || QFileInfo::exists(inWorkingDir)) {
        p.DatabasePath = inWorkingDir;
        // BundledDatabase stays empty on this way out, which tells PrepareClientPaths to copy
        // nothing.
        return p;
    }
    p.DatabasePath = in.DataHome + own + QLatin1Char('/') + DatabaseName;
    // Found relative to the program, so an unpacked package works where it lies.
    p.BundledDatabase = QDir::cleanPath(in.ProgramDir + QStringLiteral("/../share/") + QLatin1String(ClientPackageName) +
                                        QLatin1Char('/') + DatabaseName);
    return p;
}

TClientPathsInput CurrentClientPathsInput()
{
    TClientPathsInput in;
    in.ProgramDir = QCoreApplication::applicationDirPath();
    in.WorkingDir = QDir::currentPath();
    in.ProgramDirWritable = QFileInfo(in.ProgramDir).isWritable();
    in.ConfigHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    in.DataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return in;
}

namespace {

// One of the client's own per-user folders: made when missing, and its
// user's alone (also one an older version made open to all). False when it
// cannot be made; a folder that stays open is said in `notes`.
bool makePrivateFolder(const QString& dir, QStringList& notes)
{
    if (!QDir().mkpath(dir)) {
        notes << QStringLiteral("cannot create %1").arg(dir);
        return false;
    }
    if (!QFile::setPermissions(dir, PrivateFolderPermissions))
        notes << QStringLiteral("cannot make %1 private to its user").arg(dir);
    return true;
}

}  // namespace

QString PrepareClientPaths(const TClientPaths& paths)
{
    if (!paths.Installed) return QString();
    QStringList notes;
    if (!makePrivateFolder(paths.ConfigDir, notes)) return notes.join(QStringLiteral("; "));
    // A dictionary of the working directory lies in no folder of ours.
    if (paths.BundledDatabase.isEmpty()) return notes.join(QStringLiteral("; "));
    const QString dataDir = QFileInfo(paths.DatabasePath).absolutePath();
    if (!makePrivateFolder(dataDir, notes) || QFileInfo::exists(paths.DatabasePath))
        return notes.join(QStringLiteral("; "));
    // Copied under another name first, so a broken copy never passes for the dictionary.
    const QString part = paths.DatabasePath + QStringLiteral(".part");
    QFile::remove(part);
    // The user's own from now on, and his alone: it holds the hash of the
    // logo's access code.
    if (!QFile::copy(paths.BundledDatabase, part) || !QFile(part).setPermissions(PrivateFilePermissions) ||
        !QFile::rename(part, paths.DatabasePath)) {
        QFile::remove(part);
        notes.prepend(QStringLiteral("cannot copy %1 to %2").arg(paths.BundledDatabase, paths.DatabasePath));
    }
    return notes.join(QStringLiteral("; "));
}
