/*
 * Accepts clients on the loopback address and ties each socket to its own parser, session and
 * writer: bytes read are decoded and cut into messages, the session answers each one, and the
 * writer hands the answers back as bytes for the socket. Optional timers push what no client has
 * just asked for, and the sessions decide who gets it. A connection that ends does not delete
 * itself; it queues a call to the server, which erases it from the list of connections. The shared
 * context is held by reference and must outlive the server.
 */
#include "peers/server/SimServer.h"
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTime>
#include "protocol/FrameCodec.h"
#include "peers/server/MessageWriter.h"
#include "peers/server/ServerDatabase.h"
#include "peers/server/ServerForms.h"
#include "peers/server/UnitHost.h"
#include "peers/server/WireText.h"

// One client connection: bytes in through the framing to the session,
// answers out through the writer.
class TServerConnection : public QObject {
public:
    TServerConnection(TServerContext& ctx, QTcpSocket* socket, int id, std::function<void(TServerConnection*)> gone)
        : m_ctx(ctx),
          m_socket(socket),
          m_session(ctx, QStringLiteral("connection %1").arg(id)),
          m_writer(
              ctx.Faults, [this](const QByteArray& b) { Write(b); }, [this] { Close(); }, quint32(id)),
          m_gone(std::move(gone))
    {
        // A pending socket starts as a child of the listener; taken over here, it lives as long as
        // its connection.
        m_socket->setParent(this);
        connect(m_socket, &QTcpSocket::readyRead, this, &TServerConnection::Read);
        connect(m_socket, &QTcpSocket::disconnected, this, [this] { Finish(); });
    }

    ~TServerConnection() override
    {
        // The signals are cut off first: deleting a socket that is still connected emits
        // disconnected, and Finish would then run on an object half gone.
        m_socket->disconnect(this);
        delete m_socket;
    }

    TServerSession& Session() { return m_session; }
    void Send(const QString& message)
    {
        if (!m_closing) m_writer.Send(message);
    }

private:
    void Log(const QString& line) const
    {
        if (m_ctx.Log) m_ctx.Log(m_session.Label() + QStringLiteral(": ") + line);
    }

    void Read()
    {
        // Read even while closing, so that late bytes are taken from the socket and dropped
        // instead of handled.
        const QByteArray bytes = m_socket->readAll();
        if (m_closing) return;
        QStringList rejected;
        const QList<TServerMessage> messages = m_parser.Feed(WireDecode(bytes), &rejected);
        for (const QString& r : rejected) Log(r);
        for (const TServerMessage& m : messages) {
            for (const QString& answer : m_session.Handle(m)) m_writer.Send(answer);
            ++m_received;
            // With a DropAfter of 3 the third message is still answered, then the rest of the
            // batch is dropped unhandled; 0 turns this off. The writer holds the answers, so the
            // close is left to it.
            if (m_ctx.Faults.DropAfter > 0 && m_received >= m_ctx.Faults.DropAfter) {
                Log(QStringLiteral("closing the connection after %1 messages (--drop-after)").arg(m_received));
                m_closing = true;
                m_writer.CloseWhenDrained();
                return;
            }
        }
    }

    void Write(const QByteArray& bytes)
    {
        // The writer may deliver after the client has gone; those bytes are dropped.
        if (m_socket->state() == QAbstractSocket::ConnectedState) m_socket->write(bytes);
    }

    void Close()
    {
        m_closing = true;
        m_socket->flush();
        // Lets bytes still waiting go out first; the disconnected signal then leads to Finish.
        m_socket->disconnectFromHost();
    }

    void Finish()
    {
        if (m_finished) return;
        m_finished = true;
        // Leave the socket's own signal before going away.
        QMetaObject::invokeMethod(
            this, [this] { m_gone(this); }, Qt::QueuedConnection);
    }

    TServerContext& m_ctx;
    QTcpSocket* m_socket;
    TServerMessageParser m_parser;
    TServerSession m_session;
    TMessageWriter m_writer;
    std::function<void(TServerConnection*)> m_gone;
    int m_received = 0;
    bool m_closing = false;
    bool m_finished = false;
};

TSimServer::TSimServer(TServerContext& context, const TServerOptions& options, QObject* parent)
    : QObject(parent), m_ctx(context), m_options(options), m_random(QRandomGenerator::securelySeeded())
{
    // An interval of 0 or less leaves its timer stopped, which turns that push off.
    auto every = [this](QTimer& t, int ms, void (TSimServer::*slot)()) {
        if (ms <= 0) return;
        t.setInterval(ms);
        connect(&t, &QTimer::timeout, this, slot);
        t.start();
    };
    every(m_onlineTimer, m_options.OnlineMs, &TSimServer::SendOnlineStates);
    every(m_tickTimer, m_options.TickMs, &TSimServer::TickUnits);
    every(m_toggleTimer, m_options.ToggleMs, &TSimServer::ToggleSomeUnit);
    if (m_options.NoticeMs > 0) {
        m_noticeTimer.setInterval(m_options.NoticeMs);
        connect(&m_noticeTimer, &QTimer::timeout, this, [this] {
            SendNotice(QStringLiteral("Server notice %1: %2 boosters online")
                           .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")))
                           .arg(BoosterCodes(true).size()));
        });
        m_noticeTimer.start();
    }
}

QStringList TSimServer::BoosterCodes(bool onlineOnly) const
{
    QStringList codes;
    for (const QString& c : m_ctx.Units.Codes())
        if ((!onlineOnly || m_ctx.Units.IsOnline(c)) && m_ctx.Db.BoosterByCode(c)) codes << c;
    return codes;
}

// Has to be defined in this file: destroying the list needs the full TServerConnection, which the
// header only declares.
TSimServer::~TSimServer() { m_connections.clear(); }

bool TSimServer::Listen(quint16 port, QString* error)
{
    if (!m_listener) {
        m_listener = new QTcpServer(this);
        connect(m_listener, &QTcpServer::newConnection, this, &TSimServer::Accept);
    }
    // The listener is made once and used again, so a failed call can be repeated with another
    // port.
    if (m_listener->listen(QHostAddress::LocalHost, port)) return true;
    if (error) *error = m_listener->errorString();
    return false;
}

quint16 TSimServer::Port() const { return m_listener ? m_listener->serverPort() : 0; }

void TSimServer::Accept()
{
    // One signal can stand for several waiting clients, so take them until none is left.
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        const int id = m_nextId++;
        m_connections.push_back(
            std::make_unique<TServerConnection>(m_ctx, socket, id, [this](TServerConnection* c) { Drop(c); }));
    }
}

void TSimServer::Drop(TServerConnection* connection)
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        if (it->get() == connection) {
            // Destroys the connection and invalidates the iterator, hence the immediate return.
            m_connections.erase(it);
            return;
        }
}

void TSimServer::SendOnlineStates()
{
    // Sending cannot shrink the list under this loop, even if a socket closes on the way: Finish
    // only queues the removal.
    for (auto& c : m_connections)
        if (c->Session().WantsOnlineStates()) c->Send(c->Session().OnlineStatesMessage());
}

void TSimServer::SetUnitOnline(const QString& code, bool online)
{
    // When the host returns false nobody is told.
    if (!m_ctx.Units.SetOnline(code, online)) return;
    for (auto& c : m_connections)
        if (c->Session().WantsOnlineStates() && c->Session().Sees(code)) c->Send(c->Session().OnlineStatesMessage());
}

void TSimServer::ToggleSomeUnit()
{
    // Only units of a booster: a change nobody sees shows nothing.
    const QStringList codes = BoosterCodes(false);
    // With no code there is no valid index to draw; otherwise bounded(n) gives 0 to n - 1.
    if (codes.isEmpty()) return;
    const QString code = codes[m_random.bounded(int(codes.size()))];
    SetUnitOnline(code, !m_ctx.Units.IsOnline(code));
}

void TSimServer::TickUnits()
{
    const QList<TUnitReport> reports = m_ctx.Units.Tick();
    if (m_ctx.Log)
        for (const QString& line : m_ctx.Units.TakeLog()) m_ctx.Log(line);
    for (const TUnitReport& report : reports) {
        const auto row = m_ctx.Db.BoosterByCode(report.EquipmentCode);
        const TUnitRecord* unit = m_ctx.Units.Record(report.EquipmentCode);
        // A report needs both the booster's row, for its name, and the unit's record, for its
        // address; without either it is skipped.
        if (!row || !unit) continue;
        QString message;
        // The message is built once for all receivers. A report that cannot be built is skipped
        // and the others still go out.
        try {
            QByteArray bytes;
            message = ServerForms::Message(
                QStringLiteral("01"),
                ServerForms::RelayedFrame(report.EquipmentCode, unit->UnitIp, unit->UnitPort,
                                          SendTransFormatBuf(report.Frame, bytes), row->EquipmentName));
        } catch (const std::exception&) {
            continue;
        }
        for (auto& c : m_connections)
            if (c->Session().Sees(report.EquipmentCode)) c->Send(message);
    }
}

void TSimServer::SendNotice(const QString& text)
{
    // Asterisks are taken out of a copy of the text, so "a*b" goes out as "ab".
    const QString message = ServerForms::Message(QStringLiteral("21"), QString(text).remove(QLatin1Char('*')));
    for (auto& c : m_connections)
        if (c->Session().LoggedIn()) c->Send(message);
}
