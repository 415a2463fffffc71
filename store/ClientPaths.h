#pragma once
// Where the client's files are, decided in one place.
//
// A portable run (the program in a folder the user may write) keeps the
// settings beside the program and the dictionary in the working directory.
// An installed run (the program under /usr or /opt, or in a folder the user
// may not write) keeps the settings in the user's configuration folder and,
// when the working directory holds no LocalData.mdb, a copy of the bundled
// dictionary in the user's data folder.
#include <QFileDevice>
#include <QString>
#include <QStringList>

// Every file the client creates is its user's alone (they hold the user's
// settings, server and login names, the logo code's hash), whatever the
// umask; the folders an installed run makes for them are too.
inline constexpr QFileDevice::Permissions PrivateFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions PrivateFolderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

struct TClientPathsInput {
    QString ProgramDir;       // folder of the program file
    QString WorkingDir;       // the process's working directory
    bool ProgramDirWritable;  // for this user
    QString ConfigHome;       // $XDG_CONFIG_HOME (or its default)
    QString DataHome;         // $XDG_DATA_HOME (or its default)
};

struct TClientPaths {
    bool Installed = false;
    QString ConfigDir;     // ClientConfig.ini, RouterFile.txt, the logo file
    QString DatabasePath;  // LocalData.mdb
    // The dictionary the package ships, copied to DatabasePath on the first
    // start when that file is missing; empty when nothing is to be copied.
    QString BundledDatabase;

    QString HistoryPath() const;  // History.db, beside the dictionary
    // The files, one a line: what the status line's tooltip and
    // `FM_Client --paths` show.
    QStringList Describe() const;
    // What `FM_Client --paths` prints and the About window shows: the kind
    // of run, then Describe().
    QStringList Report() const;
};

inline constexpr const char* ClientPackageName = "orbel-client";

TClientPaths ResolveClientPaths(const TClientPathsInput& in);
// The input of this process: the program's folder, the working directory,
// QStandardPaths' folders.
TClientPathsInput CurrentClientPathsInput();

// Makes the folders of an installed run (its user's alone, 0700) and copies
// the bundled dictionary when it is missing (0600). Returns an empty text, or
// why that failed.
QString PrepareClientPaths(const TClientPaths& paths);
