#pragma once
// The rows of a legacy Access dictionary as the reading process hands them
// to fmtool: the Access library runs in a child process (a damaged file can
// crash it), which writes what it read as a stream on a pipe. This is the
// stream's form, its writer (the child) and its reader (the parent), which
// trusts nothing it gets: lengths are checked against the bytes that came,
// the tables must be the catalogue's in its order, every table must give as
// many rows as its definition says, and the parameter codes must be codes.
//
// The stream, record by record (numbers in decimal, texts in UTF-8):
//   table NAME ROWS\n        a catalogue table follows; ROWS is the row
//                            count its definition in the file gives
//   row L1 L2 ... Ln\n       one row: Ln is the length in bytes of cell n;
//   CELLS                    the cells follow one after another
//   refused L\n MESSAGE      the reader refused the file (not an Access file,
//                            a table or column missing); the stream ends
//   end\n                    every table was read; the stream ends
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace LegacyRows {

// Writer: the records, one call each.
QByteArray Table(const char* name, quint64 declaredRows);
QByteArray Row(const std::vector<QByteArray>& cells);
QByteArray Refused(const QString& message);
QByteArray End();

struct TRead {
    // Every catalogue table's rows, in the catalogue's order; only filled
    // when the stream is sound.
    std::vector<QList<QStringList>> Tables;
    QString Refusal;  // the reader's own refusal, as it gave it
    QString Damage;   // why the rows cannot be taken as they are
    bool Sound() const { return Refusal.isEmpty() && Damage.isEmpty(); }
};

// Reads and checks a whole stream. At most one of Refusal and Damage is set.
TRead Read(const QByteArray& stream);

}  // namespace LegacyRows
