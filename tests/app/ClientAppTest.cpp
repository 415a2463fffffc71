// The whole client as FM_Client starts it, driven through its windows
// against the simulated peers: local mode on a pseudo-terminal, remote mode
// on the demo server.
#include "ChannelTestSupport.h"
#include "ClientApp.h"
#include "DialogService.h"
#include "LocalCom.h"
#include "PublicU.h"
#include "Widgets.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Values in the controls a user sees that a clearing empties (tabs not shown
// keep theirs until queried; tag 11 is never cleared).
bool pageShowsValues(TDevicePage* page)
{
    if (!page || page->pnParam1()->isHidden()) return false;
    for (QLineEdit* e : page->pnParam1()->findChildren<QLineEdit*>())
        if (e->objectName().startsWith("edt") && e->isVisibleTo(page->pnParam1()) && Tag(e) != 11 &&
            !e->text().isEmpty())
            return true;
    return false;
}

bool noPageShown(TfrmMain& main)
{
    for (TDevicePage* p : main.TypeForms().lstTypeForm())
        if (!p->pnParam1()->isHidden()) return false;
    return true;
}

class ClientAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPublicState();
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath("LocalData.mdb");
        ASSERT_TRUE(QFile::copy(ORBEL_LOCALDATA_PATH, db));
    }
    void TearDown() override
    {
        app.reset();
        ResetPublicState();
    }
    void start(const QString& ini)
    {
        QFile f(dir.filePath("ClientConfig.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini.toUtf8());
        f.close();
        app = std::make_unique<TClientApp>(db, dir.path());
        app->Main().Link().SetIntervals(5, 100000, 200);
        app->Login().SetLocalComSetup([](TLocalCom& com) {
            com.SetOpenSettleMs(0);
            com.timGetProperty.setInterval(150);
        });
        app->Start(false);
        ASSERT_TRUE(WaitFor([&] { return app->Login().isVisible(); }));
        EXPECT_TRUE(app->Main().isVisible()) << "the login comes over the main window";
    }
    void startUnit()
    {
        const QStringList args{"unit", "--pty", pty, "--type", "01", "--code", "DEMO0001", "--site", "ABCDEF",
                               "--equip", "1", "--db", ORBEL_LOCALDATA_PATH};
        unit = std::make_unique<TPeerProcess>();
        ASSERT_TRUE(unit->Start(args));
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(pty); })) << unit->Stderr().toStdString();
    }

    QTemporaryDir dir;
    QString db;
    QString pty;
    std::unique_ptr<TPeerProcess> unit;
    std::unique_ptr<TClientApp> app;
    TDialogRecorder dialogs;
};

// Plugged in, the unit is discovered and its page shows; unplugged, the page
// goes; plugged back, it comes again.
TEST_F(ClientAppTest, LocalModeFollowsTheUnitOnTheSerialPort)
{
    pty = dir.filePath("ttyOrbel");
    startUnit();
    start("[Set]\nRemoteMode=0\nExtraComPorts=" + pty + "\nComName=" + pty + "\n");
    TfrmMain& main = app->Main();
    app->Login().btnLogin->click();
    ASSERT_TRUE(app->Login().isHidden()) << dialogs.Verify().toStdString();
    EXPECT_TRUE(main.StatusText().startsWith(" Local:" + pty)) << main.StatusText().toStdString();
    EXPECT_TRUE(main.Tree().TreeView()->isHidden());

    TDevicePage* page = main.PageOf("01");
    ASSERT_NE(page, nullptr);
    // Discovered, the page shows empty; its Query button fills it.
    auto queryFills = [&] {
        if (!WaitFor([&] { return !page->pnParam1()->isHidden(); }, 10000)) return false;
        EXPECT_FALSE(pageShowsValues(page)) << "cleared when shown";
        main.Engine().timIntervalClick().stop();
        static_cast<QPushButton*>(page->Find("btnQuery2"))->click();
        return WaitFor([&] { return pageShowsValues(page); }, 8000);
    };
    ASSERT_TRUE(queryFills()) << unit->Stderr().toStdString();
    EXPECT_TRUE(main.HeaderText().endsWith("   Orbel ID Code: DEMO0001")) << main.HeaderText().toStdString();

    unit->Stop();
    ASSERT_TRUE(WaitFor([&] { return noPageShown(main); }, 10000));
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, "");

    startUnit();
    ASSERT_TRUE(queryFills()) << unit->Stderr().toStdString();
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, "DEMO0001");
    EXPECT_EQ(dialogs.Verify(), "");
}

// The demo account logs in through the login window; the tree shows online
// boosters; a server that goes away and comes back gets the same tree again.
TEST_F(ClientAppTest, RemoteModeLogsInAndSurvivesAServerRestart)
{
    auto server = std::make_unique<TPeerProcess>();
    quint16 port = 0;
    const QString serverDb = dir.filePath("server.db");
    ASSERT_TRUE(StartDemoServer(*server, port, serverDb)) << server->Stderr().toStdString();
    start("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nServerPort=" + QString::number(port) + "\nUserName=demo\n");
    TfrmMain& main = app->Main();
    app->Login().edtPassword->setText("demo1234");
    app->Login().btnLogin->click();
    ASSERT_TRUE(WaitFor([&] { return app->Login().isHidden(); }, 8000)) << dialogs.Verify().toStdString();
    EXPECT_TRUE(main.StatusText().startsWith(" Server Address:127.0.0.1   UserName:demo   LoginTime:"))
        << main.StatusText().toStdString();

    auto onlineNames = [&] {
        QStringList out;
        for (QTreeWidgetItemIterator it(main.Tree().TreeView()); *it; ++it) {
            const int icon = TEquipmentTree::NodeIcon(*it);
            if (TEquipmentTree::IsBooster(*it) &&
                (icon == TEquipmentTree::IconOnline || icon == TEquipmentTree::IconAlarm))
                out << (*it)->text(0);
        }
        out.sort();
        return out;
    };
    ASSERT_TRUE(WaitFor([&] { return !onlineNames().isEmpty(); }, 8000)) << server->Stderr().toStdString();
    const QStringList before = onlineNames();

    server->Stop();
    ASSERT_TRUE(WaitFor([&] { return onlineNames().isEmpty(); }, 8000)) << "the outage shows every booster offline";
    server = std::make_unique<TPeerProcess>();
    ASSERT_TRUE(StartDemoServer(*server, port, serverDb)) << server->Stderr().toStdString();
    ASSERT_TRUE(WaitFor([&] { return onlineNames() == before; }, 15000))
        << onlineNames().join(',').toStdString() << " / " << before.join(',').toStdString() << "\n"
        << server->Stderr().toStdString();
    EXPECT_EQ(dialogs.Verify(), "");
}

}  // namespace
