/*
 * Lays out the history database and opens it, for the recorder as a writer and for searches as
 * readers. Open prepares a named connection, makes a new file private, and hands over to
 * CreateSchema, which fills in whatever tables and indexes are absent. WithReadOnly takes a
 * separate route through a throwaway connection and leaves the schema alone. The order of
 * GroupTables is the shared key: GroupOf yields a position in it and GroupTable turns a position
 * into a name. Apart from ErrorText itself, failures come back as "path: reason" text and success
 * as an empty text.
 */
#include "history/HistorySchema.h"

#include "protocol/PublicU.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace History {

QString ErrorText(const QSqlError& e) { return e.databaseText().isEmpty() ? e.text() : e.databaseText(); }

QStringList GroupTables()
{
    // The position in this list is the group number, so reordering it would send a group's rows to
    // another table and make existing rows show under the wrong group.
    return {QStringLiteral("DeviceQueryHistory"),     QStringLiteral("NetQueryHistory"),
            QStringLiteral("CanAlertQueryHistory"),   QStringLiteral("AlertStateQueryHistory"),
            QStringLiteral("SetParamQueryHistory"),   QStringLiteral("SampleDataQueryHistory"),
            QStringLiteral("MiddleFrequencyQueryHistory")};
}

QString GroupTable(int flag)
{
    const QStringList tables = GroupTables();
    // The range test comes before at(), which must not be given an index outside the list: 6 gives
    // MiddleFrequencyQueryHistory, while -1 and 7 give an empty text.
    return flag >= 0 && flag < tables.size() ? tables.at(flag) : QString();
}

int GroupOf(const QString& code)
{
    const TParameterRecord* r = Public().Dict.Record(code);
    if (!r) return -1;
    bool ok = false;
    const int g = r->Flag.trimmed().toInt(&ok);
    // An empty or non-numeric Flag leaves ok false and gives -1, as does a number outside the
    // groups: " 3 " gives 3, "7" gives -1. The 7 here has to match the length of GroupTables.
    return ok && g >= 0 && g < 7 ? g : -1;
}

QString CreateSchema(QSqlDatabase& db)
{
    // Pages a delete frees go back to the disk at its commit: a new file
    // takes the mode before its first table (an older file keeps its own
    // until a prune converts it).
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA auto_vacuum=FULL")))
        return QStringLiteral("%1: %2").arg(db.databaseName(), ErrorText(q.lastError()));
    QStringList statements = {
        QStringLiteral("PRAGMA journal_mode=WAL"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS AlarmReport (Id INTEGER PRIMARY KEY, SiteName TEXT NOT NULL,"
                       " AlarmType TEXT NOT NULL DEFAULT '', AlarmValue TEXT NOT NULL DEFAULT '',"
                       " AlarmTime TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS AlarmReport_Site ON AlarmReport (SiteName, AlarmTime)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS AlarmReport_Time ON AlarmReport (AlarmTime)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS TempHistory (Id INTEGER PRIMARY KEY, SiteName TEXT NOT NULL,"
                       " SerialNum TEXT NOT NULL DEFAULT '', ParamCode TEXT NOT NULL DEFAULT '',"
                       " QueryTime TEXT NOT NULL DEFAULT '', QueryMode TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS TempHistory_Site ON TempHistory (SiteName, QueryTime)"),
    };
    // Each table adds three statements, and the single arg() fills every %1, so an index is named
    // after its table, as in NetQueryHistory_Site. Seven tables make 21 statements beside the six
    // above.
    for (const QString& table : GroupTables()) {
        statements << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Id INTEGER PRIMARY KEY, SiteName TEXT NOT NULL,"
                                     " ParamFlag TEXT NOT NULL, ParamName TEXT NOT NULL DEFAULT '',"
                                     " QueryTime TEXT NOT NULL DEFAULT '', ReturnTime TEXT NOT NULL DEFAULT '',"
                                     " QueryValue TEXT NOT NULL DEFAULT '', QueryMode TEXT NOT NULL DEFAULT '',"
                                     " QueryResult INTEGER NOT NULL DEFAULT 0)").arg(table)
                   << QStringLiteral("CREATE INDEX IF NOT EXISTS %1_Site ON %1 (SiteName, QueryTime)").arg(table)
                   << QStringLiteral("CREATE INDEX IF NOT EXISTS %1_Code ON %1 (SiteName, ParamFlag, QueryTime)").arg(table);
    }
    // The journal mode has to stay first in the list: it is taken out and run alone because SQLite
    // cannot switch to WAL inside a transaction. The other 26 statements run in the transaction
    // below.
    if (!q.exec(statements.takeFirst())) return QStringLiteral("%1: %2").arg(db.databaseName(), ErrorText(q.lastError()));
    // All of them or none: a file cut short (a full disk) is made whole at the next open.
    if (!db.transaction()) return QStringLiteral("%1: %2").arg(db.databaseName(), ErrorText(db.lastError()));
    for (const QString& s : statements) {
        if (!q.exec(s)) {
            // The text is built before finish(), which clears the query's last error.
            const QString e = QStringLiteral("%1: %2").arg(db.databaseName(), ErrorText(q.lastError()));
            q.finish();
            db.rollback();
            return e;
        }
    }
    q.finish();
    if (!db.commit()) {
        const QString e = QStringLiteral("%1: %2").arg(db.databaseName(), ErrorText(db.lastError()));
        // A commit that fails, on a lock for instance, can leave the transaction open; the
        // rollback ends it so that the connection can begin another.
        db.rollback();
        return e;
    }
    return {};
}

QString Open(const QString& path, const QString& connection)
{
    // An existing connection is fetched with false so that Qt does not open it under its old file
    // name before the new one is set.
    QSqlDatabase db = QSqlDatabase::contains(connection) ? QSqlDatabase::database(connection, false)
                                                         : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    // The history is the user's own: a new file is made private before
    // SQLite opens it, and its -wal and -shm files take its mode.
    if (!db.isOpen() && !path.isEmpty() && !path.startsWith(QLatin1Char(':')) && !QFileInfo::exists(path)) {
        // NewOnly refuses a file that has appeared since the check, so its contents are not
        // truncated. A failed creation is not reported here; the open below gives the error.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            file.close();
    }
    if (!db.isOpen() && !db.open()) return QStringLiteral("%1: %2").arg(path, ErrorText(db.lastError()));
    // When this fails the connection stays open, so an error text does not mean the connection is
    // closed.
    return CreateSchema(db);
}

QString WithReadOnly(const QString& path, const std::function<void(QSqlDatabase&)>& use)
{
    // A fresh name for each call keeps nested or simultaneous reads from replacing each other's
    // connection.
    const QString connection = QStringLiteral("history-read-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            use(db);
        else
            error = QStringLiteral("%1: %2").arg(path, db.lastError().text());
        db.close();
    }
    // Runs after the inner block so that the db handle is already gone; Qt warns about a
    // connection still in use otherwise. For the same reason `use` must not keep a query or a copy
    // of the handle.
    QSqlDatabase::removeDatabase(connection);
    return error;
}

} // namespace History
