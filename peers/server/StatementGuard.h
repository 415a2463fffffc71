#pragma once
// Runs the database statements a client sends ("05") and evaluates the
// conditions of its sibling swaps ("06") under an SQLite authorizer: a
// statement may read and change rows of UserEquipment, RecycleUserEquipment
// and UserRegister and nothing else (no schema change, no ATTACH, no PRAGMA,
// no transaction control, no other table, no password column). Checks that
// the authorizer cannot make on rows (a row belongs to the acting user, one
// booster per unit) are temporary triggers of the connection: an update or
// delete passes over other users' rows, an insert of one is refused.
#include <QList>
#include <QString>
#include <QStringList>

class TServerDatabase;
struct sqlite3;

struct TStatementActor {
    QString UserName;
    bool SuperUser = false;  // may touch every user's rows
};

class TStatementGuard {
public:
    explicit TStatementGuard(TServerDatabase& db);
    ~TStatementGuard();
    TStatementGuard(const TStatementGuard&) = delete;
    TStatementGuard& operator=(const TStatementGuard&) = delete;

    bool IsReady() const { return m_ready; }
    QString Error() const { return m_error; }

    struct TOutcome {
        bool Done = false;     // every statement ran without refusal or error
        QStringList Problems;  // one line per statement refused or failed
        int Statements = 0;
    };
    // The statements of one message, one after the other, each on its own
    // as the monitoring server runs them: one that is refused or fails
    // changes nothing and the next one still runs.
    TOutcome RunStatements(const QString& payload, const TStatementActor& actor);

    // Ids of the UserEquipment rows the condition selects (at most `limit`).
    bool SelectRows(const QString& condition, const TStatementActor& actor, int limit, QList<qint64>& ids,
                    QString& why);

    // The statements of a payload: split at every ";@", quoted text or not,
    // trimmed, empty ones left out.
    static QStringList SplitStatements(const QString& payload);

private:
    friend struct TGuardCallbacks;
    bool Prepare(const QString& sql, struct sqlite3_stmt** stmt, QString& why);
    void Enter(const TStatementActor& actor);
    void Leave();
    bool Exec(const char* sql);

    sqlite3* m_db = nullptr;
    bool m_ready = false;
    QString m_error;
    // While a client's statement is prepared or runs.
    bool m_active = false;
    TStatementActor m_actor;
    QString m_refusal;  // why the authorizer said no
    int m_progressTicks = 0;
    int m_foreignRows = 0;  // rows of other users the statement passed over
    int m_savedLengthLimit = 0;
};
