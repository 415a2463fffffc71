// The history the client writes while it is used against the simulated
// peers: queries and the automatic refresh of a unit on the serial port, its
// alarm reports, a unit that stops answering, a History.db held by another
// process, and queries through the demo server, answered, held back, and
// lost with a dropped link.
#include "tests/common/Controls.h"
#include "tests/app/ClientAppFixture.h"
#include "mainwindow/EquipmentTree.h"
#include "history/HistoryRecorder.h"
#include "history/HistorySchema.h"
#include "historywin/TrendF.h"
#include "historywin/TrendMenu.h"

#include <QAction>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QFileInfo>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// A loopback relay between the client and the server that can hold the
// server's messages back (a stalled server) and cut every connection.
class THoldProxy : public QObject {
public:
    bool Listen(quint16 upstream)
    {
        m_upstream = upstream;
        connect(&m_server, &QTcpServer::newConnection, this, &THoldProxy::accept);
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 Port() const { return m_server.serverPort(); }
    int Accepted() const { return m_accepted; }
    void Hold(bool on)
    {
        m_hold = on;
        if (on) return;
        for (TPair* p : std::as_const(m_pairs)) {
            p->Client->write(p->Held);
            p->Held.clear();
        }
    }
    // Both ends of every connection close; what was held is lost.
    void Cut()
    {
        const QList<TPair*> pairs = m_pairs;
        m_pairs.clear();
        for (TPair* p : pairs) {
            p->Client->abort();
            p->Up->abort();
            p->Client->deleteLater();
            p->Up->deleteLater();
            delete p;
        }
    }
    ~THoldProxy() override { Cut(); }

private:
    struct TPair {
        QTcpSocket* Client = nullptr;
        QTcpSocket* Up = nullptr;
        QByteArray ToUp;  // before the server's end is connected
        QByteArray Held;
    };
    void accept()
    {
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            ++m_accepted;
            auto* p = new TPair{client, new QTcpSocket(this), {}, {}};
            m_pairs << p;
            connect(client, &QTcpSocket::readyRead, this, [p] {
                if (p->Up->state() == QAbstractSocket::ConnectedState)
                    p->Up->write(p->Client->readAll());
                else
                    p->ToUp += p->Client->readAll();
            });
            connect(p->Up, &QTcpSocket::connected, this, [p] { p->Up->write(std::exchange(p->ToUp, {})); });
            connect(p->Up, &QTcpSocket::readyRead, this, [this, p] {
                if (m_hold)
                    p->Held += p->Up->readAll();
                else
                    p->Client->write(p->Up->readAll());
            });
            p->Up->connectToHost(QHostAddress::LocalHost, m_upstream);
        }
    }
    QTcpServer m_server;
    quint16 m_upstream = 0;
    QList<TPair*> m_pairs;
    bool m_hold = false;
    int m_accepted = 0;
};

class HistoryRecordAppTest : public ClientAppFixture {
protected:
    void TearDown() override
    {
        QSqlDatabase::removeDatabase("historyreader");
        ClientAppFixture::TearDown();
    }
    void startUnit(const QStringList& faults = {})
    {
        pty = dir.filePath("ttyOrbel");
        unit = std::make_unique<TPeerProcess>();
        ASSERT_TRUE(unit->Start(QStringList{"unit", "--pty", pty, "--type", "01", "--code", "DEMO0001", "--site",
                                            "ABCDEF", "--equip", "1", "--db", ORBEL_LOCALDATA_PATH} + faults));
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(pty); })) << unit->Stderr().toStdString();
    }
    // Logged in locally with the unit's page shown.
    void loginLocal(const QStringList& faults = {})
    {
        startUnit(faults);
        start("[Set]\nRemoteMode=0\nExtraComPorts=" + pty + "\nComName=" + pty + "\n");
        if (noReplyMs > 0) app->HistoryRecorder().SetNoReplyMs(noReplyMs);  // before the discovery's query
        Ctl<QPushButton>(app->Login(), "btnLogin")->click();
        ASSERT_TRUE(app->Login().isHidden()) << dialogs.Verify().toStdString();
        page = app->Main().PageOf("01");
        ASSERT_TRUE(WaitFor([&] { return !page->pnParam1()->isHidden(); }, 10000)) << unit->Stderr().toStdString();
    }
    void pressQuery()
    {
        app->Main().Engine().timIntervalClick().stop();
        static_cast<QPushButton*>(page->Find("btnQuery2"))->click();
    }
    // One text per row of the statement (its first column), what is queued written first.
    QStringList rows(const QString& sql)
    {
        app->HistoryRecorder().Flush();
        if (!QSqlDatabase::contains("historyreader")) {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "historyreader");
            db.setDatabaseName(dir.filePath("History.db"));
            EXPECT_TRUE(db.open());
        }
        QSqlQuery q(QSqlDatabase::database("historyreader"));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    // Group-table rows as "site|mode|result|returned", any table.
    QStringList outcomes(const QString& where = "1")
    {
        QStringList all;
        for (const QString& t : History::GroupTables())
            all << rows("SELECT SiteName || '|' || QueryMode || '|' || QueryResult || '|' || (ReturnTime <> '')"
                        " || '|' || (QueryValue <> '') FROM " + t + " WHERE " + where);
        all.removeDuplicates();
        all.sort();
        return all;
    }

    QString pty;
    std::unique_ptr<TPeerProcess> unit;
    TDevicePage* page = nullptr;
    int noReplyMs = 0;  // the recorder's wait for a reply, when set
};

TEST_F(HistoryRecordAppTest, QueriesAndReportsOfTheUnitOnTheSerialPort)
{
    loginLocal({"--alarm-rate", "300", "--tick-ms", "200"});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("History.db"))) << "beside LocalData.mdb";
    History::THistoryRecorder& rec = app->HistoryRecorder();
    // The unit found is queried at once. Every chunk answered: the relay sends a query's chunks one gap apart.
    ASSERT_TRUE(WaitFor([&] {
        return rec.Waiting() == 0 && app->Main().Relay().LocalChunksWaiting() == 0 && !outcomes().isEmpty();
    }, 15000)) << unit->Stderr().toStdString();
    EXPECT_EQ(outcomes(), QStringList{"DEMO0001|General|0|1|1"});
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
    // A parameter of the page, in its group's table, with the value the page shows.
    const QStringList sample = rows("SELECT ParamFlag || '=' || QueryValue FROM SampleDataQueryHistory LIMIT 1");
    ASSERT_EQ(sample.size(), 1);
    auto* edit = page->pnParam1()->findChild<QLineEdit*>("edt" + sample[0].section('=', 0, 0));
    ASSERT_NE(edit, nullptr) << sample[0].toStdString();
    EXPECT_EQ(sample[0].section('=', 1), edit->text().trimmed());

    // The automatic refresh queries as "Poll".
    app->Main().findChild<QAction*>("miOpenQuery")->setChecked(true);
    app->Main().Engine().timIntervalClick().stop();
    app->Main().Engine().timRepeatQuery().start(10);
    ASSERT_TRUE(WaitFor([&] { return outcomes("QueryMode = 'Poll'").size() == 1; }, 15000));
    app->Main().Engine().timRepeatQuery().stop();
    EXPECT_EQ(outcomes("QueryMode = 'Poll'"), QStringList{"DEMO0001|Poll|0|1|1"});

    // The unit's alarm changes arrive as reports: one row per parameter they carry.
    ASSERT_TRUE(WaitFor([&] { return !rows("SELECT 1 FROM AlarmReport").isEmpty(); }, 15000))
        << unit->Stderr().toStdString();
    const QStringList states = rows("SELECT DISTINCT SiteName || '|' || AlarmValue FROM AlarmReport");
    for (const QString& s : states)
        EXPECT_TRUE(s == "DEMO0001|      Alert" || s == "DEMO0001|      Normal") << s.toStdString();
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(HistoryRecordAppTest, AUnitThatStopsAnsweringLeavesRequestsWithoutReturn)
{
    noReplyMs = 4000;  // past the local send's waits of 1.1 s per chunk
    loginLocal({"--silent-after", "1"});  // the discovery is answered, nothing after it
    History::THistoryRecorder& rec = app->HistoryRecorder();
    // The query sent when the unit was found goes unanswered.
    // Waiting first, in TempHistory with the frame that went out.
    ASSERT_TRUE(WaitFor([&] { return !rows("SELECT 1 FROM TempHistory").isEmpty(); }, 5000));
    const QStringList frame = rows("SELECT ParamCode FROM TempHistory ORDER BY Id LIMIT 1");
    ASSERT_EQ(frame.size(), 1);
    EXPECT_EQ(ResolveOnePackRecord(frame[0]).OperateFlag, "02");
    EXPECT_EQ(rows("SELECT SiteName || '|' || QueryMode || '|' || (SerialNum <> '') FROM TempHistory LIMIT 1"),
              QStringList{"DEMO0001|General|1"});
    ASSERT_TRUE(WaitFor([&] { return rec.Waiting() == 0 && rows("SELECT 1 FROM TempHistory").isEmpty(); }, 15000));
    EXPECT_EQ(outcomes(), QStringList{"DEMO0001|General|2|0|0"});
    EXPECT_EQ(dialogs.Verify(), "");
}

// The serial line hangs up while the unit owes its reply: the channel looks
// for a unit again, and what was sent before is not returned, long before
// the reply's deadline.
TEST_F(HistoryRecordAppTest, AHangUpEndsTheRequestsSentToTheUnit)
{
    loginLocal({"--silent-after", "1"});
    History::THistoryRecorder& rec = app->HistoryRecorder();
    rec.SetNoReplyMs(600000);
    pressQuery();
    ASSERT_GT(rec.Waiting(), 0);
    emit app->Login().LocalChannel()->Comm().RequestHangup();
    EXPECT_EQ(rec.Waiting(), 0);
    EXPECT_EQ(outcomes(), QStringList{"DEMO0001|General|2|0|0"});
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
    EXPECT_EQ(dialogs.Verify(), "");
}

class HistoryRecordRemoteTest : public HistoryRecordAppTest {
protected:
    // Selects the first online booster; its selection queries it.
    QString selectOnlineBooster()
    {
        QTreeWidget* tree = app->Main().Tree().TreeView();
        QTreeWidgetItem* found = nullptr;
        WaitFor([&] {
            for (QTreeWidgetItemIterator it(tree); *it && !found; ++it)
                if (TEquipmentTree::IsBooster(*it) && TEquipmentTree::NodeIcon(*it) != TEquipmentTree::IconOffline)
                    found = *it;
            return found != nullptr;
        }, 8000);
        if (!found) return {};
        app->Main().Engine().timIntervalClick().stop();
        tree->setCurrentItem(found);
        return found->text(0);
    }
    // The query button of the current booster's page.
    void queryCurrent()
    {
        TDevicePage* p = app->Main().PageOf(Public().Booster.OperateEquipmentType);
        ASSERT_NE(p, nullptr);
        app->Main().Engine().timIntervalClick().stop();
        static_cast<QPushButton*>(p->Find("btnQuery2"))->click();
    }
    TPeerProcess server;
};

TEST_F(HistoryRecordRemoteTest, QueriesThroughTheServerAreRecordedUnderTheBoosterName)
{
    loginDemo(server);
    const QString name = selectOnlineBooster();
    ASSERT_FALSE(name.isEmpty());
    History::THistoryRecorder& rec = app->HistoryRecorder();
    ASSERT_TRUE(WaitFor([&] { return !outcomes().isEmpty() && rec.Waiting() == 0; }, 15000))
        << server.Stderr().toStdString();
    EXPECT_EQ(outcomes(), QStringList{name + "|General|0|1|1"});
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(HistoryRecordRemoteTest, AReplyTheServerHoldsTooLongIsNotReturned)
{
    quint16 port = 0;
    ASSERT_TRUE(StartDemoServer(server, port, dir.filePath("server.db"), {"--delay", "600"}))
        << server.Stderr().toStdString();
    start("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nServerPort=" + QString::number(port) + "\nUserName=demo\n");
    app->HistoryRecorder().SetNoReplyMs(150);
    Ctl<QLineEdit>(app->Login(), "edtPassword")->setText("demo1234");
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
    ASSERT_TRUE(WaitFor([&] { return app->Login().isHidden(); }, 15000)) << dialogs.Verify().toStdString();
    const QString name = selectOnlineBooster();
    ASSERT_FALSE(name.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !outcomes().isEmpty(); }, 15000)) << server.Stderr().toStdString();
    // The late reply still reaches the page, and adds nothing to the history.
    RunEventsFor(1500);
    EXPECT_EQ(outcomes(), QStringList{name + "|General|2|0|0"});
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
    EXPECT_EQ(dialogs.Verify(), "");
}

// The server stalls while a query waits, the link drops and the client logs
// in again: the lost request is stored as not returned, and the request
// after the reconnect as answered, with its own times.
TEST_F(HistoryRecordRemoteTest, ARequestLostWithTheLinkIsNotReturnedAndTheNextIsAnswered)
{
    quint16 port = 0;
    ASSERT_TRUE(StartDemoServer(server, port, dir.filePath("server.db"), {})) << server.Stderr().toStdString();
    THoldProxy proxy;
    ASSERT_TRUE(proxy.Listen(port));
    start("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nServerPort=" + QString::number(proxy.Port()) + "\nUserName=demo\n");
    History::THistoryRecorder& rec = app->HistoryRecorder();
    QDateTime now(QDate(2026, 5, 4), QTime(9, 0, 0));
    rec.Clock = [&] { return now; };
    Ctl<QLineEdit>(app->Login(), "edtPassword")->setText("demo1234");
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
    ASSERT_TRUE(WaitFor([&] { return app->Login().isHidden(); }, 15000)) << dialogs.Verify().toStdString();
    ASSERT_FALSE(selectOnlineBooster().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !outcomes().isEmpty() && rec.Waiting() == 0; }, 15000));

    now = QDateTime(QDate(2026, 5, 4), QTime(10, 0, 0));
    proxy.Hold(true);
    queryCurrent();
    ASSERT_TRUE(WaitFor([&] { return rec.Waiting() == 1; }));
    bool relogged = false;
    QObject::connect(&app->Main().Link(), &TServerLink::ReloginAnswered, [&] { relogged = true; });
    proxy.Cut();
    ASSERT_TRUE(WaitFor([&] { return rec.Waiting() == 0; })) << "the lost request ends with its link";
    now = now.addSecs(11);
    proxy.Hold(false);
    ASSERT_TRUE(WaitFor([&] { return relogged; }, 15000));
    ASSERT_EQ(proxy.Accepted(), 2);
    ASSERT_FALSE(selectOnlineBooster().isEmpty());
    if (rec.Waiting() == 0) queryCurrent();
    ASSERT_TRUE(WaitFor([&] { return rec.Waiting() == 0 && !outcomes("QueryTime = '2026-05-04 10:00:11'").isEmpty(); },
                        15000));
    // Result and return time of the rows of the requests sent at `time`.
    auto sentAt = [&](const QString& time) {
        QStringList out;
        for (const QString& t : History::GroupTables())
            out << rows("SELECT DISTINCT QueryResult || '|' || ReturnTime FROM " + t + " WHERE QueryTime = '" + time + "'");
        out.removeDuplicates();
        return out;
    };
    EXPECT_EQ(sentAt("2026-05-04 10:00:00"), QStringList{"2|"});
    const QStringList answered = sentAt("2026-05-04 10:00:11");
    EXPECT_EQ(answered, QStringList{"0|2026-05-04 10:00:11"});
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
    EXPECT_EQ(dialogs.Verify(), "");
}

// History.db held by another process while the user queries: the page shows
// the reply at once, the status line says why nothing is recorded, and the
// rows come once the file is free.
TEST_F(HistoryRecordAppTest, ALockedHistoryFileIsShownAndWrittenOnceFree)
{
    loginLocal();
    History::THistoryRecorder& rec = app->HistoryRecorder();
    ASSERT_EQ(app->Main().HistoryStateText(), "");
    auto* label = app->Main().findChild<QLabel*>("lblHistoryState");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isHidden());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "blocker");
        db.setDatabaseName(dir.filePath("History.db"));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec("BEGIN IMMEDIATE"));
    }
    pressQuery();
    const QString locked = "History is not being recorded: History.db: database is locked";
    ASSERT_TRUE(WaitFor([&] {
        return rec.Waiting() == 0 && app->Main().Relay().LocalChunksWaiting() == 0 && rec.Queued() > 0;
    }, 15000)) << unit->Stderr().toStdString();
    EXPECT_EQ(app->Main().HistoryStateText(), locked);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->accessibleName(), locked);
    EXPECT_TRUE(rec.RetryPending());

    {
        QSqlDatabase db = QSqlDatabase::database("blocker");
        QSqlQuery(db).exec("ROLLBACK");
        db.close();
    }
    QSqlDatabase::removeDatabase("blocker");
    rec.RetryWrite();
    EXPECT_EQ(app->Main().HistoryStateText(), "");
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(outcomes(), QStringList{"DEMO0001|General|0|1|1"});
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
    EXPECT_EQ(dialogs.Verify(), "");
}

// "Trend…" on a value of the unit's page, with "Live" ticked, gains a point
// when the unit answers the next query.
TEST_F(HistoryRecordAppTest, TrendLiveAddsThePointOfEachReply)
{
    loginLocal();
    TTrendMenu& menu = app->TrendMenu();
    QLineEdit* edit = nullptr;
    for (QLineEdit* e : page->pnParam1()->findChildren<QLineEdit*>()) {
        const QString code = menu.CodeOf(e);
        if (!code.isEmpty() && History::TrendParam(code).Kind == History::TTrendKind::Number && !e->isHidden()) {
            edit = e;
            break;
        }
    }
    ASSERT_NE(edit, nullptr);
    menu.ShowWindow = [](TfrmTrend* w) { w->show(); };
    std::unique_ptr<QMenu> m(menu.MenuFor(edit));
    ASSERT_TRUE(m);
    m->actions().value(0)->trigger();
    TfrmTrend& trend = app->Trend();
    ASSERT_TRUE(trend.isVisible());
    ASSERT_EQ(trend.Lines().size(), 1);
    EXPECT_EQ(trend.Site(), "DEMO0001");
    const qsizetype before = trend.Lines()[0].Points.size();
    trend.LiveBox()->setChecked(true);
    pressQuery();
    ASSERT_TRUE(WaitFor([&] { return trend.Lines()[0].Points.size() > before; }, 15000)) << unit->Stderr().toStdString();
    const History::TTrendPoint p = trend.Lines()[0].Points.last();
    EXPECT_FALSE(p.Gap);
    EXPECT_DOUBLE_EQ(p.Value, edit->text().trimmed().toDouble()) << edit->text().toStdString();
    // The same point, read back from the file.
    app->HistoryRecorder().Flush();
    trend.Reload();
    EXPECT_EQ(trend.Lines()[0].Points.size(), before + 1);
    trend.close();
    EXPECT_EQ(dialogs.Verify(), "");
}

} // namespace
