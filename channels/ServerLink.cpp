#include "channels/ServerLink.h"
#include "channels/MessageFraming.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "channels/ServerMessages.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <utility>
#include <exception>

TServerLink::TServerLink(QObject* parent) : QObject(parent)
{
    timRecPackage.setInterval(300);
    timKeepConnect.setInterval(100000);
    timTryConnect.setInterval(8000);
    connect(&timRecPackage, &QTimer::timeout, this, &TServerLink::timRecPackageTimer);
    connect(&timKeepConnect, &QTimer::timeout, this, &TServerLink::timKeepConnectTimer);
    connect(&timTryConnect, &QTimer::timeout, this, &TServerLink::timTryConnectTimer);
    // 21 polls of 100 ms once: the time a fresh connection has to come up.
    m_connectWait.setSingleShot(true);
    m_connectWait.setInterval(2100);
    connect(&m_connectWait, &QTimer::timeout, this, &TServerLink::ConnectWaitEnded);

    connect(&ClientSocket, &QTcpSocket::connected, this, &TServerLink::ClientSocketConnect);
    connect(&ClientSocket, &QTcpSocket::readyRead, this, &TServerLink::ClientSocketRead);
    connect(&ClientSocket, &QTcpSocket::disconnected, this, &TServerLink::ClientSocketDisconnect);
    connect(&ClientSocket, &QTcpSocket::errorOccurred, this, &TServerLink::ClientSocketError);

    SetReplyHandler(0x16, [this](const QString& p, const TRequestRecord& r) { ServerCdsAgainConnectServer(p, r); });
    SetReplyHandler(0x50, [this](const QString& p, const TRequestRecord&) { OperateServerComputer(p); });
    const THandler toLog = [this](const QString& p) { emit CommInfoHint(p, 0xFFFFFF); };
    SetHandler(0x21, toLog);
    SetHandler(0x41, toLog);
}

// The socket outlives the timers among the members: its closing must not
// call back into a half-destroyed link.
TServerLink::~TServerLink()
{
    ClientSocket.disconnect(this);
    ClientSocket.abort();
}

void TServerLink::SetHandler(int code, THandler handler)
{
    m_replyHandlers.remove(code);
    m_handlers.insert(code, std::move(handler));
}

void TServerLink::SetReplyHandler(int code, TReplyHandler handler, TIdentifies identifies)
{
    m_handlers.remove(code);
    m_replyHandlers.insert(code, {std::move(handler), std::move(identifies)});
}

void TServerLink::RemoveHandler(int code)
{
    m_handlers.remove(code);
    m_replyHandlers.remove(code);
}

quint64 TServerLink::SendRequest(const QString& message, TRequestRecord record)
{
    if (!Send(message)) return 0;
    record.Id = ++m_nextRequestId;
    record.LinkGeneration = m_linkGeneration;
    m_unaskedLogged.remove(record.ReplyCode);
    m_pending.Add(record);
    return record.Id;
}

bool TServerLink::Forget(quint64 id) { return m_pending.Take(id).has_value(); }

void TServerLink::EndRequests()
{
    for (const TRequestRecord& r : m_pending.EndAll()) emit RequestEnded(r);
}

void TServerLink::endLink()
{
    if (!m_linkUp) return;
    m_linkUp = false;
    // The replies that arrived before the end answer this connection's
    // requests: they are handed out now, before those requests end.
    for (;;) {
        int code = 0;
        QString payload;
        const TTakeResult r = RecServerPackStr.Take(code, payload);
        if (r == TTakeResult::Incomplete || r == TTakeResult::Overlong) break;
        if (r == TTakeResult::Message) dispatch(code, payload);
    }
    RecServerPackStr.Compact();
    EndRequests();
    emit LinkEnded();
}

void TServerLink::SetCodePage(const TCodePage& codePage)
{
    m_codePage = codePage;
    m_decoder = TStreamDecoder(codePage);
}

void TServerLink::SetIntervals(int dispatchMs, int keepAliveMs, int reconnectMs)
{
    timRecPackage.setInterval(dispatchMs);
    timKeepConnect.setInterval(keepAliveMs);
    timTryConnect.setInterval(reconnectMs);
}

void TServerLink::Close()
{
    ClientSocket.abort();
}

void TServerLink::ConnectToSocketServer(const QString& server, QObject* context, TConnected done)
{
    const QString host = server.trimmed();
    const quint16 port = quint16(Public().Settings.ServerPort);
    TConnectWaiter mine{context, context != nullptr, std::move(done)};
    if (Connecting()) {
        // The attempt under way already goes there: this caller waits with it.
        if (host == m_host && port == m_port) {
            if (mine.Done) m_connectWaiters.append(std::move(mine));
            return;
        }
        connectEnded(false);  // those who waited for the other address
    }
    if (mine.Done) m_connectWaiters.append(std::move(mine));
    // The tag first: closing a link that is up must not start the
    // reconnect cycle, whose next tick would abort this connection.
    const bool wasUp = ClientSocket.state() != QAbstractSocket::UnconnectedState;
    ClientSocketTag = 0;
    StopReconnect();
    if (wasUp) ClientSocketRead();  // what came on the old connection is its own
    Close();
    if (wasUp) endLink();
    // An address is used as it is; anything else is resolved as a host name.
    m_host = host;
    m_port = port;
    m_connectWait.start();
    ClientSocket.connectToHost(m_host, m_port);
}

void TServerLink::ConnectWaitEnded()
{
    if (!Connecting()) return;
    m_connectWait.stop();
    Close();
    connectEnded(false);
}

void TServerLink::connectEnded(bool up)
{
    m_connectWait.stop();
    if (up) emit connected();
    else emit connectFailed();
    // Each caller once; one that starts another attempt keeps its own.
    const QList<TConnectWaiter> waiters = std::exchange(m_connectWaiters, {});
    for (const TConnectWaiter& w : waiters)
        if (!w.HasContext || w.Context) w.Done(up);
}

bool TServerLink::Send(const QString& message)
{
    const std::optional<QByteArray> bytes = m_codePage.Encode(message);
    if (!bytes) {
        emit CommInfoHint(QCoreApplication::translate("TServerLink", "Not sent: the text has characters the code page %1 cannot carry")
                              .arg(m_codePage.Name()),
                          0x0000FF);
        return false;
    }
    if (m_sendHook) return m_sendHook(message);
    if (!IsConnected()) return false;
    return ClientSocket.write(*bytes) == bytes->size();
}

void TServerLink::ClientSocketConnect()
{
    // Half a character or half a message left over from the last connection
    // is no part of this one: the first message here would swallow it.
    m_decoder.Reset();
    RecServerPackStr.DropUnended();
    m_failedAttempts = 0;
    ++m_linkGeneration;
    m_linkUp = true;
    if (ClientSocketTag == 0) {
        ClientSocketTag = 1;  // the caller logs in itself
    } else {
        const TLoginState& login = Public().Login;
        const QString user = login.SuperUser ? login.SuperOperateUserName : login.OperateUserName;
        requestOrLog(ServerMessage::Relogin(user, login.OperatePassword),
                     TRequestRecord::For(0x16, 0x16).With(ServerMessage::UserName, user));
    }
    m_reconnecting = false;
    emit CommInfoHint(QStringLiteral("Server Connected"), 0xFFFFFF);
    if (Connecting() && ClientSocketTag == 1) connectEnded(true);
}

void TServerLink::ClientSocketRead()
{
    RecServerPackStr.Append(m_decoder.Decode(ClientSocket.readAll()));
}

void TServerLink::lostLink()
{
    endLink();
    if (m_reconnecting) {
        m_reconnecting = false;
        if (++m_failedAttempts == 2 && !m_outage) {
            m_outage = true;
            emit Outage();
        }
    }
    if (Public().Login.RemoteMode && ClientSocketTag == 1) ServerDisconnect();
}

void TServerLink::ClientSocketDisconnect()
{
    ClientSocketRead();
    Close();
    lostLink();
}

void TServerLink::ClientSocketError(QAbstractSocket::SocketError)
{
    // Socket errors are never shown; with the link up they start the
    // reconnect cycle. A disconnect that follows the error finds the
    // socket closed and the timer already running.
    if (ClientSocket.state() == QAbstractSocket::ConnectedState) return;  // the disconnect event follows
    Close();
    lostLink();
    // A fresh connection that cannot come up fails at once.
    if (Connecting() && ClientSocketTag != 1) connectEnded(false);
}

void TServerLink::ServerDisconnect()
{
    timTryConnect.stop();
    TryConnectTag = 0;
    timTryConnect.start();
}

void TServerLink::StopReconnect()
{
    timTryConnect.stop();
    TryConnectTag = 0;
    m_reconnecting = false;
    m_failedAttempts = 0;
    m_outage = false;
}

void TServerLink::timTryConnectTimer()
{
    timTryConnect.stop();
    if (TryConnectTag < 3) ++TryConnectTag;
    Close();
    m_reconnecting = true;
    ClientSocket.connectToHost(m_host, m_port);
}

void TServerLink::requestOrLog(const ServerMessage::TMessage& message, TRequestRecord record)
{
    if (message.Refused()) emit CommInfoHint(message.Refusal, 0x0000FF);
    else SendRequest(message.Text, std::move(record));
}

void TServerLink::timKeepConnectTimer() { Send(ServerMessage::KeepAlive()); }

void TServerLink::RestartKeepAlive()
{
    if (!timKeepConnect.isActive()) return;
    timKeepConnect.stop();
    timKeepConnect.start();
}

void TServerLink::timRecPackageTimer()
{
    // Every complete message waiting, in order, as long as the tick's budget
    // lasts; the rest waits for the next tick, so a busy server neither
    // builds a backlog nor freezes the window.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        int code = 0;
        QString payload;
        const TTakeResult r = RecServerPackStr.Take(code, payload);
        if (r == TTakeResult::Incomplete) break;
        if (r == TTakeResult::Overlong) {
            if (!m_overlongShown)
                emit CommInfoHint(QCoreApplication::translate("TServerLink", "Dropped a server message that did not end within %1 characters")
                                      .arg(TServerBuffer::MaxPendingChars),
                                  0x0000FF);
            m_overlongShown = true;
            break;
        }
        if (r == TTakeResult::Message) {
            m_overlongShown = false;
            dispatch(code, payload);
        }
        if (clock.elapsed() >= m_dispatchBudgetMs) break;
    }
    RecServerPackStr.Compact();
}

void TServerLink::dispatch(int code, const QString& payload)
{
    if (const auto route = m_replyHandlers.constFind(code); route != m_replyHandlers.cend()) {
        // Copies: a handler may replace the handlers, its own among them.
        const TReplyRoute r = *route;
        TPendingRequests::TMatch match;
        if (r.Identifies) match = [&](const TRequestRecord& request) { return r.Identifies(payload, request); };
        const std::optional<TRequestRecord> request = m_pending.TakeOldest(code, match);
        if (!request) {
            // One line per code until it is asked for again: a server that
            // repeats such a reply does not flood the log.
            if (!m_unaskedLogged.contains(code))
                emit CommInfoHint(QCoreApplication::translate("TServerLink", "Dropped a reply nobody asked for: *") +
                                      QString::asprintf("%02X", code) + payload.left(40) + QLatin1Char('*'),
                                  0x0000FF);
            m_unaskedLogged.insert(code);
            return;
        }
        try {
            r.Handler(payload, *request);
        } catch (const std::exception&) {
        }
        return;
    }
    const auto it = m_handlers.constFind(code);
    if (it == m_handlers.cend()) return;
    // A copy: a handler may replace the handlers, its own among them.
    const THandler handler = *it;
    try {
        handler(payload);
    } catch (const std::exception&) {
        // A handler that fails on a malformed payload loses only that message.
    }
}

QString LoginFailureText(const QString& status)
{
    const char* text = status == QLatin1String("01")   ? QT_TRANSLATE_NOOP("TServerLink", "The user name you entered is incorrect.")
                       : status == QLatin1String("02") ? QT_TRANSLATE_NOOP("TServerLink", "The username does not exist, please try again or Registration.")
                       : status == QLatin1String("03") ? QT_TRANSLATE_NOOP("TServerLink", "Account has been suspended.")
                       : status == QLatin1String("04") ? QT_TRANSLATE_NOOP("TServerLink", "The password you entered is incorrect.")
                                                       : nullptr;
    if (text) return QCoreApplication::translate("TServerLink", text);
    return QString();
}

void TServerLink::ServerCdsAgainConnectServer(const QString& payload, const TRequestRecord& request)
{
    emit ReloginAnswered(payload);
    if (const QString reason = LoginFailureText(payload); !reason.isEmpty()) {
        // Not logged in again and nothing retried: the window shows the
        // session as lost until the user logs in anew. A later re-login
        // that succeeds (after another drop) ends it as an outage would.
        m_outage = true;
        emit ReloginRefused(payload, reason);
        return;
    }
    // The role is the login's: a re-login that answers with the other one
    // does not change it (a super user's tree for an ordinary user would be
    // queried without a super user's name).
    const TLoginState& login = Public().Login;
    if ((payload == QLatin1String("10")) != login.SuperUser)
        emit CommInfoHint(QCoreApplication::translate("TServerLink",
                                                     "The re-login of %1 answered with another role; the role of the login is kept")
                              .arg(request.Field(ServerMessage::UserName)),
                          0x0000FF);
    if (login.SuperUser)
        SendRequest(ServerMessage::AllUserEquipment(),
                    TRequestRecord::For(0x15, 0x15).With(ServerMessage::SubCode, QStringLiteral("01")));
    else
        requestOrLog(ServerMessage::UserEquipment(login.OperateUserName),
                     TRequestRecord::For(0x10, 0x10).With(ServerMessage::UserName, login.OperateUserName));
    TryConnectTag = 0;
    if (m_outage) {
        m_outage = false;
        emit Restored();
    }
}

void TServerLink::OperateServerComputer(const QString& payload)
{
    if (payload == QLatin1String("01"))
        emit Information(QStringLiteral("hint"), QCoreApplication::translate("TServerLink", "Restart the computer successed"));
}
