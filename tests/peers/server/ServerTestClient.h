/*
 * Provides the fixture, the socket client and the frame parser that the server tests share.
 * SetUp() only fills the database; Start() then builds guard, units, outbox, context and server
 * from it, so whatever these must see at start has to be added in between. A TTestClient sends
 * text through WireEncode, and what comes back runs through WireDecode and a parser into a queue
 * that Next() empties one message at a time. All waiting goes through WaitUntil, which keeps the
 * Qt event loop turning.
 */
#pragma once
// A server of its own for each test (a real SQLite file in a temporary
// folder, the units of a small fixture, every timer off) and clients that
// talk to it over real loopback sockets, as the Orbel client does.
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <memory>
#include <optional>
#include "protocol/FrameCodec.h"
#include "peers/server/MailOutbox.h"
#include "store/NetD.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "peers/server/ServerDatabase.h"
#include "peers/server/ServerMessage.h"
#include "peers/server/SimServer.h"
#include "peers/server/StatementGuard.h"
#include "peers/server/UnitHost.h"
#include "peers/server/WireText.h"

namespace servertest {

// Lets the event loop run until the condition holds or the time is up.
template <class Pred>
bool WaitUntil(Pred pred, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it is checked at least once even with a
    // timeout of 0.
    while (!pred()) {
        if (deadline.hasExpired()) return false;
        // Sockets make progress only while events are processed; a plain sleep would stall them.
        // The timer ends each round after 2 ms so that the condition is looked at again.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Puts back the stars that the parser took off, so tests can compare with the complete message as
// written on the wire.
inline QString Text(const TServerMessage& m) { return QLatin1Char('*') + m.CodeText + m.Payload + QLatin1Char('*'); }

// Keeps unread messages in arrival order, whether they answer a request or were sent unasked. A
// test has to read pushed messages before it asks again, or it will take them for the reply.
class TTestClient {
public:
    bool Connect(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        return WaitUntil([&] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }
    void Send(const QString& message)
    {
        m_socket.write(WireEncode(message));
        // Hands the bytes to the system at once instead of leaving them until the event loop runs.
        m_socket.flush();
    }
    // The next message from the server, or "<none>" when none came in time.
    QString Next(int timeoutMs = 5000)
    {
        WaitUntil(
            [&] {
                Pump();
                // A lost connection ends the wait as well, so a server that hangs up does not cost
                // the full timeout.
                return !m_messages.isEmpty() || m_socket.state() != QAbstractSocket::ConnectedState;
            },
            timeoutMs);
        Pump();
        // Takes one message and leaves the rest queued for later calls.
        return m_messages.isEmpty() ? QStringLiteral("<none>") : Text(m_messages.takeFirst());
    }
    QString Ask(const QString& message)
    {
        Send(message);
        // Returns the oldest unread message, which is the reply only if the queue was empty
        // before.
        return Next();
    }
    // The server answers nothing to `message`: the keep-alive sent after it
    // is answered first.
    bool Unanswered(const QString& message, QString* got = nullptr)
    {
        Send(message);
        Send(QStringLiteral("*41ping*"));
        // Relies on the server handling one connection's messages in order. When something else
        // arrives first, the result is false and the ping's own reply is still to come, so it
        // would be read by the next call.
        const QString n = Next();
        if (got) *got = n;
        return n == QLatin1String("*41ping*");
    }
    bool WaitClosed(int timeoutMs = 5000)
    {
        return WaitUntil(
            [&] {
                // Reading goes on during the wait, so the last bytes sent before the close still
                // reach Raw() and the queue.
                Pump();
                return m_socket.state() == QAbstractSocket::UnconnectedState;
            },
            timeoutMs);
    }
    // Drops the connection at once, without waiting for unsent data.
    void Close() { m_socket.abort(); }
    const QByteArray& Raw() const { return m_raw; }
    bool Connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    void Pump()
    {
        const QByteArray bytes = m_socket.readAll();
        if (bytes.isEmpty()) return;
        m_raw += bytes;
        // TCP may cut a message anywhere, so one parser lives as long as the client and is fed
        // each piece as it comes.
        m_messages += m_parser.Feed(WireDecode(bytes));
    }
    QTcpSocket m_socket;
    TServerMessageParser m_parser;
    QList<TServerMessage> m_messages;
    QByteArray m_raw;
};

// The fixture data, in tree order:
//   ann:  Alpha (ANN001, type 01, top), folder Shed, Beta (ANN002, 05, in Shed), Gamma (ANN003, 13, top, offline)
//   bob:  folder Yard, Delta (BOB001, 0A, in Yard)
//   root: the super user, no equipment; sus: a suspended user
inline const QString T0 = QStringLiteral("2024-01-02 03:04:05");

// Gives each test its own folder, database and server, while the parameter dictionary is loaded
// once for the suite. A test may add users, boosters or an outbox path first, then calls Start(),
// and only then may use Client() or LoggedIn(), which need the server's port.
class ServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dict = std::make_unique<TdmNet>(QStringLiteral(ORBEL_LOCALDATA_PATH));
        ASSERT_TRUE(s_dict->IsOpen());
        Public().Dict.Load(s_dict->qryLocal());
    }
    // The dictionary's database connection must close while Qt is still up.
    static void TearDownTestSuite() { s_dict.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = std::make_unique<TServerDatabase>(m_dir.filePath(QStringLiteral("server.db")), 1);
        ASSERT_TRUE(m_db->IsOpen()) << m_db->OpenError().toStdString();
        AddUser(QStringLiteral("ann"), QStringLiteral("pw-ann"));
        AddUser(QStringLiteral("bob"), QStringLiteral("pw-bob"));
        AddUser(QStringLiteral("root"), QStringLiteral("pw-root"), true);
        AddUser(QStringLiteral("sus"), QStringLiteral("pw-sus"), false, 1);
        AddBooster(QStringLiteral("ann"), QString(), QStringLiteral("ANN001"), QStringLiteral("Alpha"),
                   QStringLiteral("Addr 1"), QStringLiteral("01"), true, QStringLiteral("11227E33"));
        AddFolder(QStringLiteral("ann"), QStringLiteral("Shed"));
        AddBooster(QStringLiteral("ann"), QStringLiteral("Shed"), QStringLiteral("ANN002"), QStringLiteral("Beta"),
                   QStringLiteral("Addr 2"), QStringLiteral("05"), true);
        AddBooster(QStringLiteral("ann"), QString(), QStringLiteral("ANN003"), QStringLiteral("Gamma"),
                   QStringLiteral("Addr 3"), QStringLiteral("13"), false);
        AddFolder(QStringLiteral("bob"), QStringLiteral("Yard"));
        AddBooster(QStringLiteral("bob"), QStringLiteral("Yard"), QStringLiteral("BOB001"), QStringLiteral("Delta"),
                   QStringLiteral("Addr 4"), QStringLiteral("0A"), true);
    }

    void TearDown() override
    {
        // Each object goes before the ones it was built from: the server before its context, the
        // context before guard, units and outbox, the database last. Resetting is harmless for a
        // test that did not call Start().
        m_server.reset();
        m_ctx.reset();
        m_units.reset();
        m_guard.reset();
        m_outbox.reset();
        m_db.reset();
    }

    void AddUser(const QString& name, const QString& password, bool super = false, int useState = 0)
    {
        TServerUser u;
        u.UserName = name;
        u.Email = name + QStringLiteral("@example.com");
        u.SuperUser = super;
        u.UseState = useState;
        // A fatal assertion leaves only the function it stands in, so the calling test runs on
        // after a failure here.
        ASSERT_TRUE(m_db->AddUser(u, password));
    }
    void AddFolder(const QString& user, const QString& folder)
    {
        // A folder is an equipment row whose code, name and type stay empty.
        TEquipmentRow r;
        r.UserName = user;
        r.FolderClassify = folder;
        r.AddTime = T0;
        ASSERT_TRUE(m_db->AddRow(r));
    }
    // Writes two records with the same code and type: the equipment row that puts the booster in
    // the user's tree, and the unit record from which Start() creates the simulated unit.
    void AddBooster(const QString& user, const QString& folder, const QString& code, const QString& name,
                    const QString& address, const QString& type, bool online, const QString& site = QString(),
                    const QString& alarms = QString())
    {
        TEquipmentRow r;
        r.UserName = user;
        r.FolderClassify = folder;
        r.EquipmentCode = code;
        r.EquipmentName = name;
        r.InstallAddress = address;
        r.AddTime = T0;
        r.EquipmentType = type;
        ASSERT_TRUE(m_db->AddRow(r));
        TUnitRecord u;
        u.EquipmentCode = code;
        u.EquipmentType = type;
        u.SiteHex = site.isEmpty()
                        ? QStringLiteral("%1").arg(0x31000000 + ++m_unitsAdded, 8, 16, QLatin1Char('0')).toUpper()
                        : site;
        u.UnitIp = QStringLiteral("10.1.2.%1").arg(m_unitsAdded + 1);
        u.UnitPort = 7000 + m_unitsAdded;
        u.Online = online;
        u.AlarmCodes = alarms;
        ASSERT_TRUE(m_db->AddUnit(u));
    }

    // Starts the server on a free port with the given faults.
    void Start(TServerFaults faults = {})
    {
        m_guard = std::make_unique<TStatementGuard>(*m_db);
        ASSERT_TRUE(m_guard->IsReady()) << m_guard->Error().toStdString();
        m_units = std::make_unique<TUnitHost>();
        quint32 seed = 7;
        // Units are read from the database once, here, so a later AddBooster() does not reach the
        // host through this loop. Seeds count up from 7 in the order of the records, which gives a
        // unit the same seed in each run.
        for (const TUnitRecord& u : m_db->Units()) m_units->Add(u, seed++);
        m_outbox = std::make_unique<TMailOutbox>(m_outboxPath.isEmpty() ? m_dir.filePath(QStringLiteral("outbox.txt"))
                                                                        : m_outboxPath);
        // The log callback writes into this fixture's m_log. That member is destroyed before
        // m_server would be, which is one more reason why TearDown() drops the server explicitly.
        m_ctx = std::make_unique<TServerContext>(TServerContext{*m_db, *m_guard, *m_units, *m_outbox, faults, 500,
                                                                [this](const QString& l) { m_log << l; }});
        TServerOptions o;
        // With all intervals at 0 nothing happens by itself; tests call SendOnlineStates(),
        // SendNotice() or TickUnits() at the moment they need it.
        o.OnlineMs = o.NoticeMs = o.TickMs = o.ToggleMs = 0;
        o.Faults = faults;
        m_server = std::make_unique<TSimServer>(*m_ctx, o);
        QString error;
        ASSERT_TRUE(m_server->Listen(0, &error)) << error.toStdString();
    }

    std::unique_ptr<TTestClient> Client()
    {
        auto c = std::make_unique<TTestClient>();
        // An ASSERT needs a function returning void, so this one reports the failure and still
        // hands out the client.
        EXPECT_TRUE(c->Connect(m_server->Port()));
        return c;
    }
    std::unique_ptr<TTestClient> LoggedIn(const QString& user, const QString& password, const char* status = "00")
    {
        auto c = Client();
        // The super user is greeted with 10 and not 00, so callers must pass that status for root.
        EXPECT_EQ(c->Ask(QStringLiteral("*09%1;@%2*").arg(user, password)),
                  QStringLiteral("*09%1*").arg(QLatin1String(status)));
        return c;
    }

    bool Logged(const QString& part) const
    {
        // Searches all lines since the start of the test, so an earlier match counts too.
        for (const QString& l : m_log)
            if (l.contains(part)) return true;
        return false;
    }

    // Every row of the tables a statement could reach, as text.
    QStringList Snapshot() const
    {
        QStringList rows;
        // The fixture's address makes the connection name its own, so it does not replace another
        // connection in Qt's global list.
        const QString name = QStringLiteral("snapshot-%1").arg(quintptr(this));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_dir.filePath(QStringLiteral("server.db")));
            if (db.open()) {
                // sqlite_master is included so that a dropped or altered table shows up, not just
                // changed rows.
                const QStringList tables = {QStringLiteral("UserRegister"), QStringLiteral("UserEquipment"),
                                            QStringLiteral("RecycleUserEquipment"), QStringLiteral("OrbelUnit"),
                                            QStringLiteral("sqlite_master")};
                for (const QString& t : tables) {
                    QSqlQuery q(db);
                    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t))) {
                        // A table that cannot be read leaves a line of its own, so its loss is
                        // visible when snapshots are compared.
                        rows << t + QStringLiteral(": unreadable");
                        continue;
                    }
                    while (q.next()) {
                        QStringList f;
                        for (int i = 0; i < q.record().count(); ++i) f << q.value(i).toString();
                        rows << t + QLatin1Char('|') + f.join(QLatin1Char('|'));
                    }
                }
            }
            db.close();
        }
        // Qt wants no database or query object alive when a connection is removed, hence the inner
        // block that ends just above.
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    qint64 RowId(const QString& user, const QString& code) const
    {
        // Returns the first match, or -1 if the user has no such row. Folder rows have an empty
        // code, so an empty code finds the first of them.
        for (const TEquipmentRow& r : m_db->EquipmentOf(user))
            if (r.EquipmentCode == code) return r.Id;
        return -1;
    }

    static inline std::unique_ptr<TdmNet> s_dict;
    // Declared before the database and so destroyed after it: the folder is removed only when the
    // file in it is closed.
    QTemporaryDir m_dir;
    QString m_outboxPath;
    std::unique_ptr<TServerDatabase> m_db;
    std::unique_ptr<TStatementGuard> m_guard;
    std::unique_ptr<TUnitHost> m_units;
    std::unique_ptr<TMailOutbox> m_outbox;
    std::unique_ptr<TServerContext> m_ctx;
    std::unique_ptr<TSimServer> m_server;
    QStringList m_log;
    int m_unitsAdded = 0;
};

// The frame inside a relayed "01" message: code@ip&port^frame#name.
struct TRelayed {
    QString Code, Ip, Port, EscapedFrame, Name;
    TOnePackRecord Record;
    // Says only that the separators were found; whether the frame itself is intact is checked
    // separately with CrcMatches().
    bool Parsed = false;
};

inline TRelayed ParseRelayed(const QString& message)
{
    TRelayed r;
    if (!message.startsWith(QLatin1String("*01")) || !message.endsWith(QLatin1Char('*'))) return r;
    // Cuts off the leading *01 and the closing star, four characters in all.
    const QString p = message.mid(3, message.size() - 4);
    const qsizetype at = p.indexOf(QLatin1Char('@'));
    const qsizetype amp = p.indexOf(QLatin1Char('&'), at + 1);
    const qsizetype caret = p.indexOf(QLatin1Char('^'), amp + 1);
    // Each search starts behind the previous separator, which enforces their order. A missing one
    // gives -1, the next search then starts at 0, and the check below refuses the message.
    const qsizetype hash = p.indexOf(QLatin1Char('#'), caret + 1);
    if (at < 0 || amp < 0 || caret < 0 || hash < 0) return r;
    r.Code = p.left(at);
    r.Ip = p.mid(at + 1, amp - at - 1);
    r.Port = p.mid(amp + 1, caret - amp - 1);
    r.EscapedFrame = p.mid(caret + 1, hash - caret - 1);
    r.Name = p.mid(hash + 1);
    // The escaping must be undone before the frame is split into fields, since an escaped byte
    // takes up more room than the original.
    r.Record = ResolveOnePackRecord(ReceiveTransFormat(r.EscapedFrame));
    r.Parsed = true;
    return r;
}

}  // namespace servertest
