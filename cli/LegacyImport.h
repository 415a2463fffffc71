#pragma once
// fmtool import-mdb: a legacy Access dictionary (LocalData.mdb of the older
// client) converted into ours through mdbtools' library.
//
// Every table of the local database catalogue is read whole from the old
// file first: a file that is not an Access file, or lacks a table or column,
// is refused before anything is written. The rows then go into a copy of the
// target written beside it, which is loaded as the client would load it and
// renamed over the target only when every table converted.
//
// The library reads in a child process, which hands the rows over as a
// stream (LegacyRows.h): a file that crashes the library, makes it warn,
// gives fewer or more rows than a table's definition says, or holds a
// parameter code that is not four hex digits is refused as damaged, and the
// target stays as it was.
#include <QString>
#include <QStringList>

struct TLegacyImport {
    QString Error;       // empty on success; nothing was changed otherwise
    QStringList Report;  // "TABLE: N rows", table by table
};

// `codePage` is the name of the "CodePage" setting: the encoding of the
// old file's texts.
TLegacyImport ImportLegacyDictionary(const QString& legacyPath, const QString& targetPath, const QString& codePage);
