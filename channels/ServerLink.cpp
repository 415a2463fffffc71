#include "ServerLink.h"
#include "MessageFraming.h"
#include "MessageWait.h"
#include "ParamDictionary.h"
#include "PublicU.h"
#include "ServerMessages.h"
#include <QElapsedTimer>
#include <exception>

TServerLink::TServerLink(QObject* parent) : QObject(parent)
{
    timRecPackage.setInterval(300);
    timKeepConnect.setInterval(100000);
    timTryConnect.setInterval(8000);
    connect(&timRecPackage, &QTimer::timeout, this, &TServerLink::timRecPackageTimer);
    connect(&timKeepConnect, &QTimer::timeout, this, &TServerLink::timKeepConnectTimer);
    connect(&timTryConnect, &QTimer::timeout, this, &TServerLink::timTryConnectTimer);

    connect(&ClientSocket, &QTcpSocket::connected, this, &TServerLink::ClientSocketConnect);
    connect(&ClientSocket, &QTcpSocket::readyRead, this, &TServerLink::ClientSocketRead);
    connect(&ClientSocket, &QTcpSocket::disconnected, this, &TServerLink::ClientSocketDisconnect);
    connect(&ClientSocket, &QTcpSocket::errorOccurred, this, &TServerLink::ClientSocketError);

    SetHandler(0x16, [this](const QString& p) { ServerCdsAgainConnectServer(p); });
    SetHandler(0x50, [this](const QString& p) { OperateServerComputer(p); });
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

void TServerLink::SetHandler(int code, THandler handler) { m_handlers.insert(code, std::move(handler)); }

void TServerLink::RemoveHandler(int code) { m_handlers.remove(code); }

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

void TServerLink::SetConnectPolls(int polls, int pollMs)
{
    m_connectPolls = polls;
    m_connectPollMs = pollMs;
}

void TServerLink::Close()
{
    ClientSocket.abort();
}

bool TServerLink::ConnectToSocketServer(const QString& server)
{
    // The tag first: closing a link that is up must not start the
    // reconnect cycle, whose next tick would abort this connection.
    const bool wasUp = ClientSocket.state() != QAbstractSocket::UnconnectedState;
    ClientSocketTag = 0;
    StopReconnect();
    Close();
    if (wasUp) emit LinkEnded();
    // An address is used as it is; anything else is resolved as a host name.
    m_host = server.trimmed();
    m_port = quint16(Public().Settings.ServerPort);
    ClientSocket.connectToHost(m_host, m_port);
    for (int i = 0; i < m_connectPolls && ClientSocketTag != 1; ++i) WaitWithEvents(m_connectPollMs);
    if (ClientSocketTag == 1) return true;
    Close();
    return false;
}

bool TServerLink::Send(const QString& message)
{
    const std::optional<QByteArray> bytes = m_codePage.Encode(message);
    if (!bytes) {
        emit CommInfoHint(QStringLiteral("Not sent: the text has characters the code page %1 cannot carry")
                              .arg(m_codePage.Name()),
                          0x0000FF);
        return false;
    }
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
    if (ClientSocketTag == 0) {
        ClientSocketTag = 1;  // the caller logs in itself
    } else {
        const TLoginState& login = Public().Login;
        const QString user = login.SuperUser ? login.SuperOperateUserName : login.OperateUserName;
        sendOrLog(ServerMessage::Relogin(user, login.OperatePassword));
    }
    m_reconnecting = false;
    emit CommInfoHint(QStringLiteral("Server Connected"), 0xFFFFFF);
}

void TServerLink::ClientSocketRead()
{
    RecServerPackStr.Append(m_decoder.Decode(ClientSocket.readAll()));
}

void TServerLink::lostLink()
{
    emit LinkEnded();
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

void TServerLink::sendOrLog(const ServerMessage::TMessage& message)
{
    if (message.Refused()) emit CommInfoHint(message.Refusal, 0x0000FF);
    else Send(message.Text);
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
                emit CommInfoHint(QStringLiteral("Dropped a server message that did not end within %1 characters")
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
    if (status == QLatin1String("01")) return QStringLiteral("The user name you entered is incorrect.");
    if (status == QLatin1String("02")) return QStringLiteral("The username does not exist, please try again or Registration.");
    if (status == QLatin1String("03")) return QStringLiteral("Account has been suspended.");
    if (status == QLatin1String("04")) return QStringLiteral("The password you entered is incorrect.");
    return QString();
}

void TServerLink::ServerCdsAgainConnectServer(const QString& payload)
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
    TLoginState& login = Public().Login;
    login.SuperUser = payload == QLatin1String("10");
    if (login.SuperUser) Send(ServerMessage::AllUserEquipment());
    else sendOrLog(ServerMessage::UserEquipment(login.OperateUserName));
    TryConnectTag = 0;
    if (m_outage) {
        m_outage = false;
        emit Restored();
    }
}

void TServerLink::OperateServerComputer(const QString& payload)
{
    if (payload == QLatin1String("01"))
        emit Information(QStringLiteral("hint"), QStringLiteral("Restart the computer successed"));
}
