#pragma once
// Folder channels/: the serial channel of local mode and the server link of
// remote mode, with the server messages' framing, composer and tree records.
// It uses protocol/ and Qt Core, Network and SerialPort; no widgets.
//
// The link to the monitoring server: one TCP connection, messages framed by
// "*", a receive buffer emptied by a dispatcher that hands out every
// complete message on each tick (within a time budget), keep-alive, and
// reconnect with automatic re-login. Windows register a handler per message
// code; a code without a handler is dropped.
//
// A message that expects an answer goes out as a request (SendRequest) with
// the record of what it was about; its reply handler (SetReplyHandler) gets
// the payload together with that record. A reply with no pending request
// of its code is logged and dropped; the handler never sees it. When the
// connection ends, every request pending on it ends unanswered
// (RequestEnded, once per request) and nothing sent before is answered.
#include "channels/CodePage.h"
#include "channels/MessageFraming.h"
#include "channels/PendingRequests.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

// The text that a login refused with this status ("01" to "04") reports;
// empty for every other status, which is a success.
QString LoginFailureText(const QString& status);

namespace ServerMessage {
struct TMessage;
}

class TServerLink : public QObject {
    Q_OBJECT
public:
    using THandler = std::function<void(const QString& payload)>;
    using TReplyHandler = std::function<void(const QString& payload, const TRequestRecord& request)>;
    // Whether a reply names this pending request as the one it answers.
    using TIdentifies = std::function<bool(const QString& payload, const TRequestRecord& request)>;

    explicit TServerLink(QObject* parent = nullptr);
    ~TServerLink() override;

    // A handler of messages the server sends of itself (every one of the code).
    void SetHandler(int code, THandler handler);
    // A handler of the answers to requests: it runs only with the request a
    // reply answers, the oldest pending of the code that `identifies` accepts
    // (the oldest of the code without it).
    void SetReplyHandler(int code, TReplyHandler handler, TIdentifies identifies = {});
    void RemoveHandler(int code);

    // Sends `message` as a request recorded by `record`, which is kept only
    // when the message went out. Its id (never 0), or 0 when nothing was sent.
    quint64 SendRequest(const QString& message, TRequestRecord record);
    // The request no longer waits (its window gave up on it): a late reply
    // to it is one that nobody asked for. False when it was not pending.
    bool Forget(quint64 id);
    // Every pending request ends unanswered (a new session starts; the
    // answers to the last one's requests are not its own). Each is told.
    void EndRequests();
    const TPendingRequests& Pending() const { return m_pending; }
    // Counts the connections made; a request carries the one it went out on.
    quint64 LinkGeneration() const { return m_linkGeneration; }

    // The answer to a connect: true once the connection is up.
    using TConnected = std::function<void(bool connected)>;
    // Opens a fresh connection to the server field's address (an IP address
    // or a host name) and ServerPort, and returns at once. `done` runs once,
    // with true when the connection is up (after `connected`), false when it
    // failed or did not come up within the connect wait (2100 ms; after
    // `connectFailed`); not at all once `context` is gone. A call while an
    // attempt to the same address is under way joins it; one to another
    // address ends it, unconnected.
    void ConnectToSocketServer(const QString& server, QObject* context = nullptr, TConnected done = {});
    bool Connecting() const { return m_connectWait.isActive(); }
    // The server the link connects or connected to, as it was asked for.
    const QString& Host() const { return m_host; }
    // The connect wait ran out: the attempt ends unconnected.
    void ConnectWaitEnded();
    // Sends one complete message at once. False when the link is not
    // connected (the message is dropped) or the text has a character the
    // code page cannot carry (nothing is sent).
    bool Send(const QString& message);
    bool CanSend(const QString& text) const { return m_codePage.Encode(text).has_value(); }
    bool IsConnected() const { return ClientSocket.state() == QAbstractSocket::ConnectedState; }
    void Close();

    void SetCodePage(const TCodePage& codePage);
    // Test hook: messages go to `hook` instead of the socket (sent when it
    // returns true), so a request is recorded without a server.
    void SetSendHook(std::function<bool(const QString& message)> hook) { m_sendHook = std::move(hook); }
    // Test hooks: the timers' intervals and the connect wait.
    void SetIntervals(int dispatchMs, int keepAliveMs, int reconnectMs);
    void SetConnectWaitMs(int ms) { m_connectWait.setInterval(ms); }
    // How long one dispatcher tick may hand messages out (50 ms); 0 hands
    // out one message per tick.
    void SetDispatchBudgetMs(int ms) { m_dispatchBudgetMs = ms; }

    // Restarts the keep-alive when a request goes out, so it is sent only
    // after a quiet spell.
    void RestartKeepAlive();

    void timRecPackageTimer();
    void timKeepConnectTimer();
    void timTryConnectTimer();
    void ServerDisconnect();
    // A fresh login takes over from the reconnect cycle: the timer stops,
    // with its counter and the outage it may have declared.
    void StopReconnect();

    QTcpSocket ClientSocket;
    int ClientSocketTag = 0;   // 1 once ConnectToSocketServer's connection is up
    TServerBuffer RecServerPackStr;  // receive buffer
    QTimer timRecPackage;      // dispatcher
    QTimer timKeepConnect;     // keep-alive
    QTimer timTryConnect;      // reconnect
    int TryConnectTag = 0;     // reconnect attempt counter (0 to 3)

signals:
    // The connection a ConnectToSocketServer opened is up, or it failed.
    void connected();
    void connectFailed();
    // One communication log line; white = the log's default colours.
    void CommInfoHint(const QString& s, quint32 color);
    // A message box the window shows: caption, text.
    void Information(const QString& caption, const QString& text);
    // The server stayed unreachable for two reconnect attempts in a row.
    void Outage();
    // The first successful re-login after an outage.
    void Restored();
    // The server's answer to the automatic re-login.
    void ReloginAnswered(const QString& status);
    // The server refused the automatic re-login: the session is dead until
    // the user logs in again. reason: the login failure text of the status.
    void ReloginRefused(const QString& status, const QString& reason);
    // The connection that requests were pending on has ended: it dropped, or
    // a fresh connection replaces it. Nothing sent before this is answered.
    // Once per connection, after RequestEnded for each of its requests.
    void LinkEnded();
    // A request ended without its answer (the link ended); its window, the
    // record's owner, is told.
    void RequestEnded(const TRequestRecord& request);

private:
    void ClientSocketConnect();
    void ClientSocketRead();
    void ClientSocketDisconnect();
    void ClientSocketError(QAbstractSocket::SocketError error);
    void lostLink();
    void dispatch(int code, const QString& payload);
    // Ends the connection's requests and says so, once per connection.
    void endLink();
    // Sends a request the link makes of itself; a refused one goes to the log.
    void requestOrLog(const ServerMessage::TMessage& message, TRequestRecord record);
    void ServerCdsAgainConnectServer(const QString& payload, const TRequestRecord& request);
    void OperateServerComputer(const QString& payload);
    // The connect attempt ends: its callers hear how.
    void connectEnded(bool up);

    struct TConnectWaiter {
        QPointer<QObject> Context;
        bool HasContext = false;
        TConnected Done;
    };
    QList<TConnectWaiter> m_connectWaiters;
    QTimer m_connectWait;  // the time a fresh connection has to come up

    struct TReplyRoute {
        TReplyHandler Handler;
        TIdentifies Identifies;
    };
    std::function<bool(const QString&)> m_sendHook;
    QHash<int, THandler> m_handlers;
    QHash<int, TReplyRoute> m_replyHandlers;
    TPendingRequests m_pending;
    quint64 m_nextRequestId = 0;
    quint64 m_linkGeneration = 0;
    bool m_linkUp = false;          // a connection is up whose end is not yet told
    QSet<int> m_unaskedLogged;      // codes whose unasked replies were logged since their last request
    TCodePage m_codePage;
    TStreamDecoder m_decoder;  // of the current connection
    QString m_host;
    quint16 m_port = 0;
    bool m_reconnecting = false;   // an attempt of the reconnect timer is under way
    int m_failedAttempts = 0;      // reconnect attempts in a row that failed
    bool m_outage = false;
    int m_dispatchBudgetMs = 50;
    bool m_overlongShown = false;  // one log line for a run of overlong drops
};
