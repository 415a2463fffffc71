#pragma once
// The simulated monitoring server: listens on loopback, gives each
// connection its framing, session and writer, and pushes what the server
// says on its own: online states, the units' reports and notices. All on the
// Qt event loop of the thread it lives in.
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <memory>
#include "peers/server/ServerSession.h"

class QTcpServer;
class QTcpSocket;
class TServerConnection;

class TSimServer : public QObject {
    Q_OBJECT
public:
    TSimServer(TServerContext& context, const TServerOptions& options, QObject* parent = nullptr);
    ~TSimServer() override;

    // Listens on 127.0.0.1 (port 0: any free port).
    bool Listen(quint16 port, QString* error = nullptr);
    quint16 Port() const;
    int ConnectionCount() const { return int(m_connections.size()); }

    // The booster's unit goes on or off line; the clients that see it are
    // told at once.
    void SetUnitOnline(const QString& code, bool online);
    // One step of the units: their reports go to the clients that see them.
    void TickUnits();
    void SendOnlineStates();
    void SendNotice(const QString& text);

private:
    void Accept();
    void ToggleSomeUnit();
    // Units that belong to a booster.
    QStringList BoosterCodes(bool onlineOnly) const;
    void Drop(TServerConnection* connection);

    TServerContext& m_ctx;
    TServerOptions m_options;
    QTcpServer* m_listener = nullptr;
    std::vector<std::unique_ptr<TServerConnection>> m_connections;
    QTimer m_onlineTimer;
    QTimer m_noticeTimer;
    QTimer m_tickTimer;
    QTimer m_toggleTimer;
    QRandomGenerator m_random;
    int m_nextId = 1;
};
