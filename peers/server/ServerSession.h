#pragma once
// One client's conversation with the server: its login and what it asked to
// be told, and the answer to each message it sends. Pure logic on messages:
// the connection carries the bytes, the server pushes what arrives on its
// own (online states, unit reports, notices).
#include <QString>
#include <QStringList>
#include <functional>
#include "peers/server/ServerMessage.h"
#include "peers/server/ServerOptions.h"

class TServerDatabase;
class TStatementGuard;
class TUnitHost;
class TMailOutbox;
struct TOnlineItem;

using TServerLog = std::function<void(const QString&)>;

// What every session shares.
struct TServerContext {
    TServerDatabase& Db;
    TStatementGuard& Guard;
    TUnitHost& Units;
    const TMailOutbox& Outbox;
    TServerFaults Faults;
    int PackageSize = 500;
    TServerLog Log;
};

class TServerSession {
public:
    TServerSession(TServerContext& context, QString peer);

    // The complete messages to send in answer, in order.
    QStringList Handle(const TServerMessage& message);

    // "connection N", with the user once logged in: the start of its log lines.
    QString Label() const;
    bool LoggedIn() const { return m_loggedIn; }
    const QString& UserName() const { return m_user; }
    bool SuperUser() const { return m_super; }

    // After an "00": the online states of the boosters it asked for.
    bool WantsOnlineStates() const { return m_watching; }
    QString OnlineStatesMessage() const;
    // The booster is one this client sees (reports go to it).
    bool Sees(const QString& equipmentCode) const;

private:
    void Log(const QString& line) const;
    bool NeedLogin(const TServerMessage& m) const;
    bool MayActFor(const QString& userName) const;
    QList<TOnlineItem> OnlineItems() const;
    // The rows of the super user's second tree load.
    QList<struct TEquipmentRow> TopLevelRows() const;

    QStringList Login(const TServerMessage& m, const QString& replyCode);
    QStringList FirstLogin(const TServerMessage& m);
    QStringList ReLogin(const TServerMessage& m);
    QStringList KeepAlive(const TServerMessage& m);
    QStringList RestartComputer(const TServerMessage& m);
    QStringList OnlineStatesRequest(const TServerMessage& m);
    QStringList RelayRequest(const TServerMessage& m);
    QStringList SuspendUser(const TServerMessage& m);
    QStringList RecoverPassword(const TServerMessage& m);
    QStringList RunStatements(const TServerMessage& m);
    QStringList SwapSiblings(const TServerMessage& m);
    QStringList CreateFolder(const TServerMessage& m);
    QStringList AddBooster(const TServerMessage& m);
    QStringList EditBooster(const TServerMessage& m);
    QStringList ChangePassword(const TServerMessage& m);
    QStringList ChangeContact(const TServerMessage& m);
    QStringList RecycleBin(const TServerMessage& m);
    QStringList Register(const TServerMessage& m);
    QStringList UserTree(const TServerMessage& m);
    QStringList AllUsersTree(const TServerMessage& m);

    TServerContext& m_ctx;
    QString m_peer;
    bool m_loggedIn = false;
    bool m_super = false;
    QString m_user;
    bool m_watching = false;
    bool m_watchAll = false;
    QString m_watchUser;
};
