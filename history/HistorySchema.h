// The history database the client records into (History.db beside the local
// data file): the alarm reports, the seven group tables of answered or failed
// requests, and the requests still waiting for their reply.
//
// Times are stored as 'yyyy-MM-dd HH:mm:ss' text, so a range is a plain
// BETWEEN on text and sorts as it reads; an empty text means "no time".
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <functional>

namespace History {

// The text form of every stored time.
inline constexpr const char* TimeFormat = "yyyy-MM-dd HH:mm:ss";

// QueryResult of a group table row.
enum TQueryResult { ReturnSuccess = 0, SendFail = 1, NoReturn = 2 };

// QueryMode texts.
inline constexpr const char* ModeGeneral = "General";
inline constexpr const char* ModePoll = "Poll";

// AlarmValue texts (six blanks, then the word).
inline constexpr const char* AlarmAlert = "      Alert";
inline constexpr const char* AlarmNormal = "      Normal";

// What SQLite said about a failed statement ("database is locked"), else Qt's text.
QString ErrorText(const QSqlError& e);

// The group tables in group order 0..6 (a parameter's dictionary group).
QStringList GroupTables();
// The table of group `flag`, or an empty text outside 0..6.
QString GroupTable(int flag);

// The group of parameter `code` (its dictionary Flag, 0..6), -1 when the
// dictionary has none: the group table its rows go to.
int GroupOf(const QString& code);

// Creates the tables and indexes that are missing (idempotent, in one
// transaction) and turns on WAL. Returns an empty text on success, otherwise the error.
QString CreateSchema(QSqlDatabase& db);

// Opens (creating when missing, readable by its owner only) the history
// file at `path` under the connection name `connection` and creates the
// missing parts of its schema. The caller removes the
// connection when done. Returns an empty text on success.
QString Open(const QString& path, const QString& connection);

// Runs `use` on a read-only connection of its own to the history file at
// `path`, which is never created or changed: the readers beside the recorder.
// Returns "path: error" when the file does not open (`use` is not called).
QString WithReadOnly(const QString& path, const std::function<void(QSqlDatabase&)>& use);

} // namespace History
