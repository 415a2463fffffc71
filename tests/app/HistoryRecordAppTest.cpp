// The history the client writes while it is used against the simulated
// peers: queries and the automatic refresh of a unit on the serial port, its
// alarm reports, a unit that stops answering, and queries through the demo
// server, answered and held back.
#include "ClientAppFixture.h"
#include "EquipmentTree.h"
#include "HistoryRecorder.h"
#include "HistorySchema.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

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
        app->Login().btnLogin->click();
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
};

TEST_F(HistoryRecordAppTest, QueriesAndReportsOfTheUnitOnTheSerialPort)
{
    loginLocal({"--alarm-rate", "300", "--tick-ms", "200"});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("History.db"))) << "beside LocalData.mdb";
    History::THistoryRecorder& rec = app->HistoryRecorder();
    pressQuery();
    ASSERT_TRUE(WaitFor([&] { return rec.Waiting() == 0 && !outcomes().isEmpty(); }, 15000))
        << unit->Stderr().toStdString();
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
    loginLocal({"--silent-after", "1"});  // the discovery is answered, nothing after it
    History::THistoryRecorder& rec = app->HistoryRecorder();
    rec.SetNoReplyMs(4000);  // past the local send's waits of 1.1 s per chunk
    pressQuery();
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
    app->Login().edtPassword->setText("demo1234");
    app->Login().btnLogin->click();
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

} // namespace
