/*
 * Runs SQL text sent by clients on the server's own SQLite handle and limits what it may change.
 * Two checks work together: while a statement is compiled, the authorizer decides on tables,
 * columns and functions; while it runs, temporary triggers ask orbel_may_touch about the owner of
 * each row. Enter and Leave bracket every client statement, and the authorizer, the step budget
 * and the length limit exist only between them. The triggers stay for the guard's whole life, but
 * let everything pass while no client statement is active, so the server's own writes are not held
 * up. The database must stay open until the guard is destroyed.
 */
#include "peers/server/StatementGuard.h"
#include <sqlite3.h>
#include <QSet>
#include "peers/server/ServerDatabase.h"
#include "peers/server/ServerMessage.h"

namespace {

constexpr char UserEquipment[] = "UserEquipment";
constexpr char RecycleUserEquipment[] = "RecycleUserEquipment";
constexpr char UserRegister[] = "UserRegister";

// A statement may run this many thousand virtual machine steps: enough for
// any statement on a user's rows, and it ends a runaway join.
constexpr int ProgressStep = 1000;
// The handler is called every 1000 steps, so 20000 calls allow about 20 million steps per
// statement.
constexpr int ProgressTicksLimit = 20000;
// Longest text or blob a client statement may make.
constexpr int LengthLimit = 1 << 20;

// Ignores case, as SQLite does for names. A null on either side is no match, not even with another
// null.
bool is(const char* a, const char* b) { return a && b && sqlite3_stricmp(a, b) == 0; }

bool isClientTable(const char* t) { return is(t, UserEquipment) || is(t, RecycleUserEquipment) || is(t, UserRegister); }

// Columns a client statement may set. Everything else (owner, unit code,
// type, order, account fields) changes only through the server's own
// messages, which check what they change.
bool isEditableColumn(const char* table, const char* column)
{
    // UserRegister is left out on purpose of the check: clients may read and delete there, but no
    // column of it may be updated.
    if (!is(table, UserEquipment) && !is(table, RecycleUserEquipment)) return false;
    return is(column, "FolderClassify") || is(column, "EquipmentName") || is(column, "InstallAddress");
}

// The authorizer is asked about every column a statement refers to, so these are refused in a
// WHERE clause as well as in a result list.
bool isSecretColumn(const char* table, const char* column)
{
    return is(table, UserRegister) && (is(column, "PasswordHash") || is(column, "PasswordSalt"));
}

bool isAllowedFunction(const char* name)
{
    // The LIKE and GLOB operators are calls to functions of those names, so they need their
    // entries. So does orbel_may_touch: the triggers are compiled along with the client's
    // statement and pass through the same authorizer.
    static const char* const Allowed[] = {
        "abs",   "avg",       "coalesce", "count",  "date",     "datetime",        "ifnull",    "iif",
        "instr", "julianday", "length",   "like",   "glob",     "lower",           "ltrim",     "max",
        "min",   "nullif",    "replace",  "rtrim",  "strftime", "substr",          "substring", "sum",
        "time",  "total",     "trim",     "typeof", "upper",    "orbel_may_touch",
    };
    for (const char* a : Allowed)
        if (is(name, a)) return true;
    return false;
}

QString tableText(const char* table)
{
    // Only words a refusal; a null name becomes an empty one.
    const QString t = QString::fromUtf8(table ? table : "");
    return t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ? QStringLiteral("schema table %1").arg(t)
                                                                       : QStringLiteral("table %1").arg(t);
}

// No database name counts as main; "temp" does not.
bool isMainDatabase(const char* db) { return db == nullptr || is(db, "main"); }

QString actionName(int action)
{
    // Reached only for actions the authorizer refuses by default. A code not listed here is
    // reported by its number.
    switch (action) {
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_VIEW:
        case SQLITE_CREATE_VTABLE:
            return QStringLiteral("schema change (CREATE)");
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TRIGGER:
        case SQLITE_DROP_TEMP_VIEW:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_VIEW:
        case SQLITE_DROP_VTABLE:
            return QStringLiteral("schema change (DROP)");
        case SQLITE_ALTER_TABLE:
            return QStringLiteral("schema change (ALTER)");
        case SQLITE_PRAGMA:
            return QStringLiteral("PRAGMA");
        case SQLITE_ATTACH:
            return QStringLiteral("ATTACH");
        case SQLITE_DETACH:
            return QStringLiteral("DETACH");
        case SQLITE_TRANSACTION:
            return QStringLiteral("transaction control");
        case SQLITE_SAVEPOINT:
            return QStringLiteral("savepoint");
        case SQLITE_REINDEX:
            return QStringLiteral("REINDEX");
        case SQLITE_ANALYZE:
            return QStringLiteral("ANALYZE");
        case SQLITE_RECURSIVE:
            return QStringLiteral("recursive query");
        default:
            return QStringLiteral("action %1").arg(action);
    }
}

// The temporary triggers, created once per connection. TEMP keeps them out
// of the file; they still guard the main tables.
const char* const Triggers[] = {
    // Rows of other users are out of a statement's reach: an update or
    // delete leaves them alone, as a database with row-level permissions
    // does; an insert of one is refused.
    "CREATE TEMP TRIGGER orbel_ue_insert_owner BEFORE INSERT ON main.UserEquipment "
    "WHEN NOT orbel_may_touch(NEW.UserName) BEGIN SELECT RAISE(ABORT, 'row of another user'); END",
    "CREATE TEMP TRIGGER orbel_ue_insert_unit BEFORE INSERT ON main.UserEquipment "
    "WHEN NEW.EquipmentCode <> '' AND EXISTS (SELECT 1 FROM main.UserEquipment WHERE EquipmentCode = "
    "NEW.EquipmentCode) "
    "BEGIN SELECT RAISE(ABORT, 'the unit already belongs to a booster'); END",
    "CREATE TEMP TRIGGER orbel_ue_update_owner BEFORE UPDATE ON main.UserEquipment "
    "WHEN NOT orbel_may_touch(OLD.UserName) BEGIN SELECT RAISE(IGNORE); END",
    "CREATE TEMP TRIGGER orbel_ue_delete_owner BEFORE DELETE ON main.UserEquipment "
    "WHEN NOT orbel_may_touch(OLD.UserName) BEGIN SELECT RAISE(IGNORE); END",
    "CREATE TEMP TRIGGER orbel_re_insert_owner BEFORE INSERT ON main.RecycleUserEquipment "
    "WHEN NOT orbel_may_touch(NEW.UserName) BEGIN SELECT RAISE(ABORT, 'row of another user'); END",
    "CREATE TEMP TRIGGER orbel_re_update_owner BEFORE UPDATE ON main.RecycleUserEquipment "
    "WHEN NOT orbel_may_touch(OLD.UserName) BEGIN SELECT RAISE(IGNORE); END",
    "CREATE TEMP TRIGGER orbel_re_delete_owner BEFORE DELETE ON main.RecycleUserEquipment "
    "WHEN NOT orbel_may_touch(OLD.UserName) BEGIN SELECT RAISE(IGNORE); END",
    "CREATE TEMP TRIGGER orbel_ur_delete_owner BEFORE DELETE ON main.UserRegister "
    "WHEN NOT orbel_may_touch(OLD.UserName) BEGIN SELECT RAISE(IGNORE); END",
};

// Must name every trigger created above, since the destructor drops them by this list. One left
// behind would call a function that is no longer registered, and writes to its table would fail.
const char* const TriggerNames[] = {
    "orbel_ue_insert_owner", "orbel_ue_insert_unit",  "orbel_ue_update_owner", "orbel_ue_delete_owner",
    "orbel_re_insert_owner", "orbel_re_update_owner", "orbel_re_delete_owner", "orbel_ur_delete_owner",
};

// Decides whether anything but semicolons and blanks follows the first statement: for "SELECT 1;
// SELECT 2" the tail is " SELECT 2", which is not blank.
bool isBlankTail(const char* tail)
{
    for (; tail && *tail; ++tail)
        if (*tail != ';' && !IsBlankChar(QChar(uchar(*tail)))) return false;
    return true;
}

QString shortText(const QString& s)
{
    QString t = s.simplified();
    // A text of 121 characters becomes 117 plus three dots, so the result is at most 120 long.
    // Simplifying first puts a statement of several lines on one.
    return t.size() > 120 ? t.left(117) + QStringLiteral("...") : t;
}

}  // namespace

// The functions SQLite calls back. Each gets the guard as its context pointer and leaves its
// findings in the guard's fields, where Prepare and RunStatements pick them up.
struct TGuardCallbacks {
    static int Authorize(void* ctx, int action, const char* a3, const char* a4, const char* db, const char*)
    {
        auto* g = static_cast<TStatementGuard*>(ctx);
        auto deny = [&](const QString& why) {
            // The first reason is kept and later ones are ignored. SQLite's own error for a denied
            // statement does not say which rule was broken, so Prepare reports this text instead.
            if (g->m_refusal.isEmpty()) g->m_refusal = why;
            return SQLITE_DENY;
        };
        switch (action) {
            case SQLITE_SELECT:
                return SQLITE_OK;
            // For a read, a3 is the table and a4 the column.
            case SQLITE_READ:
                if (!isClientTable(a3) || !isMainDatabase(db)) return deny(tableText(a3));
                if (isSecretColumn(a3, a4)) return deny(QStringLiteral("column %1").arg(QString::fromUtf8(a4)));
                return SQLITE_OK;
            // Only the table is checked here; whose row it is becomes known when the statement
            // runs, and the insert triggers check that.
            case SQLITE_INSERT:
                if ((is(a3, UserEquipment) || is(a3, RecycleUserEquipment)) && isMainDatabase(db)) return SQLITE_OK;
                return deny(QStringLiteral("insert into ") + tableText(a3));
            // Asked once for each column set, so one forbidden column refuses the whole statement:
            // SET EquipmentName = 'a', UserName = 'b' ends as "update of UserEquipment.UserName".
            case SQLITE_UPDATE:
                if (isEditableColumn(a3, a4) && isMainDatabase(db)) return SQLITE_OK;
                return deny(QStringLiteral("update of %1.%2").arg(QString::fromUtf8(a3), QString::fromUtf8(a4)));
            case SQLITE_DELETE:
                if (isClientTable(a3) && isMainDatabase(db)) return SQLITE_OK;
                return deny(QStringLiteral("delete from ") + tableText(a3));
            case SQLITE_FUNCTION:
                if (isAllowedFunction(a4)) return SQLITE_OK;
                return deny(QStringLiteral("function %1").arg(QString::fromUtf8(a4)));
            default:
                return deny(actionName(action));
        }
    }

    static int Progress(void* ctx)
    {
        auto* g = static_cast<TStatementGuard*>(ctx);
        // Call 20001 returns 1, which makes SQLite interrupt the statement; RunStatements then
        // reports it as failed.
        return ++g->m_progressTicks > ProgressTicksLimit ? 1 : 0;
    }

    static void MayTouch(sqlite3_context* c, int argc, sqlite3_value** argv)
    {
        auto* g = static_cast<TStatementGuard*>(sqlite3_user_data(c));
        // Outside Enter and Leave the caller is the server itself, which may touch any row, as may
        // a super user.
        if (!g->m_active || g->m_actor.SuperUser) {
            sqlite3_result_int(c, 1);
            return;
        }
        const auto* text = argc == 1 ? sqlite3_value_text(argv[0]) : nullptr;
        const QString owner = text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
        // An exact comparison, case included. An actor without a name owns nothing, not even rows
        // whose owner is empty.
        const bool mine = !g->m_actor.UserName.isEmpty() && owner == g->m_actor.UserName;
        // The update and delete triggers skip a foreign row silently, so this count is the only
        // trace that rows were left out.
        if (!mine) ++g->m_foreignRows;
        sqlite3_result_int(c, mine ? 1 : 0);
    }
};

// Sets up the handle, which it borrows from the database. m_ready turns true only at the very end;
// after any earlier return RunStatements and SelectRows refuse to work and give m_error as the
// reason.
TStatementGuard::TStatementGuard(TServerDatabase& db) : m_db(db.Handle())
{
    if (!m_db) {
        m_error = QStringLiteral("the database is not open");
        return;
    }
    // Defensive mode keeps even a statement that slipped through from
    // corrupting the file (writable_schema and the like).
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, 0);
    // Registers this object's address with SQLite, so the guard must stay where it is until the
    // destructor takes the function away.
    if (sqlite3_create_function_v2(m_db, "orbel_may_touch", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, this,
                                   &TGuardCallbacks::MayTouch, nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return;
    }
    // Stops at the first failure. Triggers made before it stay until the destructor, whose IF
    // EXISTS copes with those that were not made.
    for (const char* sql : Triggers)
        if (!Exec(sql)) return;
    m_ready = true;
}

TStatementGuard::~TStatementGuard()
{
    if (!m_db) return;
    // The triggers go before the function they call; passing null callbacks below removes the
    // function.
    for (const char* name : TriggerNames) Exec(QByteArray("DROP TRIGGER IF EXISTS temp.").append(name).constData());
    sqlite3_create_function_v2(m_db, "orbel_may_touch", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool TStatementGuard::Exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // SQLite allocates the message, so it is copied before it is freed. Freeing null does nothing.
    m_error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
    sqlite3_free(message);
    return false;
}

// Needs a Leave before the next Enter: there is one saved limit, and a nested call would save the
// lowered one over it.
void TStatementGuard::Enter(const TStatementActor& actor)
{
    m_actor = actor;
    m_active = true;
    // Each statement gets a step budget of its own.
    m_progressTicks = 0;
    // sqlite3_limit returns the value it replaces, which Leave puts back.
    m_savedLengthLimit = sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, LengthLimit);
    sqlite3_set_authorizer(m_db, &TGuardCallbacks::Authorize, this);
    sqlite3_progress_handler(m_db, ProgressStep, &TGuardCallbacks::Progress, this);
}

void TStatementGuard::Leave()
{
    // Must run before the server uses the handle again, or its own statements would meet the
    // authorizer and the step budget.
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, m_savedLengthLimit);
    m_active = false;
    m_actor = {};
}

// Compiles exactly one statement. On true the caller owns it and must finalize it; on false it is
// null and why tells the reason. Call it between Enter and Leave, or the authorizer has no say.
bool TStatementGuard::Prepare(const QString& sql, sqlite3_stmt** stmt, QString& why)
{
    *stmt = nullptr;
    m_refusal.clear();
    // Held in a variable because tail points into these bytes and is read further down.
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), stmt, &tail);
    if (rc != SQLITE_OK) {
        // A recorded refusal means a rule stopped the statement; without one it is SQLite's own
        // error, such as bad syntax.
        why = m_refusal.isEmpty() ? QStringLiteral("failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db)))
                                  : QStringLiteral("refused: %1").arg(m_refusal);
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        return false;
    }
    // Text with nothing but a comment compiles without error but yields no statement.
    if (!*stmt) {
        why = QStringLiteral("failed: no statement");
        return false;
    }
    if (!isBlankTail(tail)) {
        why = QStringLiteral("refused: more than one statement");
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        return false;
    }
    return true;
}

// Done stays true only if every statement ran to its end. Rows of other users that were skipped
// add a problem but do not clear it, so a caller has to look at Problems too.
TStatementGuard::TOutcome TStatementGuard::RunStatements(const QString& payload, const TStatementActor& actor)
{
    TOutcome out;
    if (!m_ready) {
        out.Problems << QStringLiteral("statements refused: %1").arg(m_error);
        return out;
    }
    const QStringList statements = SplitStatements(payload);
    out.Statements = int(statements.size());
    if (statements.isEmpty()) {
        out.Problems << QStringLiteral("no statement in the message");
        return out;
    }
    // One by one, each on its own: a statement that is refused or fails
    // changes nothing itself and stops none of the others.
    out.Done = true;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        Enter(actor);
        m_foreignRows = 0;
        sqlite3_stmt* stmt = nullptr;
        QString why;
        if (Prepare(statements[i], &stmt, why)) {
            int rc = SQLITE_ROW;
            // Rows a SELECT yields are stepped over and dropped; the outcome carries no data.
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            // Copied at once, since finalizing and later calls on the handle can replace it.
            const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
            // Foreign rows are tested first, because an insert for another user also ends as a
            // trigger error. With none counted, a trigger error is still a refusal, such as a unit
            // that already has a booster; any other error is a failure.
            if (rc != SQLITE_DONE && m_foreignRows > 0)
                why = QStringLiteral("refused: a row of another user is in the way (%1)").arg(error);
            else if (rc != SQLITE_DONE)
                why = QString::fromLatin1(sqlite3_extended_errcode(m_db) == SQLITE_CONSTRAINT_TRIGGER ? "refused: %1"
                                                                                                      : "failed: %1")
                          .arg(error);
            else if (m_foreignRows > 0)
                out.Problems << QStringLiteral("statement %1 of %2 refused for %3 row(s) of other users, left as "
                                               "they were: %4")
                                    .arg(i + 1)
                                    .arg(statements.size())
                                    .arg(m_foreignRows)
                                    .arg(shortText(statements[i]));
            sqlite3_finalize(stmt);
        }
        Leave();
        if (!why.isEmpty()) {
            out.Done = false;
            out.Problems << QStringLiteral("statement %1 of %2 %3: %4")
                                .arg(i + 1)
                                .arg(statements.size())
                                .arg(why, shortText(statements[i]));
        }
    }
    return out;
}

// Gives the ids of at most limit rows that match a condition written by the client. When a step
// fails, ids keeps what was found so far, so look at the return value first.
bool TStatementGuard::SelectRows(const QString& condition, const TStatementActor& actor, int limit, QList<qint64>& ids,
                                 QString& why)
{
    ids.clear();
    if (!m_ready) {
        why = m_error;
        return false;
    }
    Enter(actor);
    sqlite3_stmt* stmt = nullptr;
    bool ok = Prepare(QStringLiteral("SELECT Id FROM UserEquipment WHERE ") + condition, &stmt, why);
    // The condition is pasted in as text, so the compiled statement itself is asked whether it
    // only reads.
    if (ok && !sqlite3_stmt_readonly(stmt)) {
        why = QStringLiteral("refused: the condition writes");
        ok = false;
    }
    if (ok) {
        int rc = SQLITE_ROW;
        while (ids.size() < limit && (rc = sqlite3_step(stmt)) == SQLITE_ROW) ids.append(sqlite3_column_int64(stmt, 0));
        // Stopping at the limit leaves rc at SQLITE_ROW, which counts as success: 5 matches with a
        // limit of 2 give two ids and true.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            why = QStringLiteral("failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
            ok = false;
        }
    }
    // Also reached when Prepare failed; the statement is null then and finalizing it does nothing.
    sqlite3_finalize(stmt);
    Leave();
    return ok;
}

QStringList TStatementGuard::SplitStatements(const QString& payload)
{
    // The split comes before any parsing, so a ";@" inside quoted text
    // splits too.
    QStringList statements;
    // The separator is removed and empty pieces are skipped: "a;@ b ;@;@" gives "a" and "b". A
    // payload without the separator is one statement.
    for (const QString& s : payload.split(QStringLiteral(";@"))) {
        const QString t = TrimBlanks(s);
        if (!t.isEmpty()) statements << t;
    }
    return statements;
}
