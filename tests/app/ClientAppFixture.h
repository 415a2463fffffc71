#pragma once
// The whole client as FM_Client starts it, on a copy of the bundled data
// file and a ClientConfig.ini the test writes, with the login window shown
// (not modal, so the test drives it) and every box declared by the test.
#include "tests/common/Controls.h"
#include "tests/channels/ChannelTestSupport.h"
#include "app/ClientApp.h"
#include "widgets/DialogService.h"
#include "channels/LocalCom.h"
#include "mainwindow/MainF.h"
#include "protocol/PublicU.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class ClientAppFixture : public ::testing::Test {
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
    // The client logged in as demo on `orbelsim server --seed demo`.
    // `serverArgs`: more of the server's options (its timers, its faults).
    void loginDemo(TPeerProcess& server, const QStringList& serverArgs = {})
    {
        quint16 port = 0;
        ASSERT_TRUE(StartDemoServer(server, port, dir.filePath("server.db"), serverArgs))
            << server.Stderr().toStdString();
        start("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nServerPort=" + QString::number(port) + "\nUserName=demo\n");
        if (beforeLogin) beforeLogin();
        Ctl<QLineEdit>(app->Login(), "edtPassword")->setText("demo1234");
        Ctl<QPushButton>(app->Login(), "btnLogin")->click();
        ASSERT_TRUE(WaitFor([&] { return app->Login().isHidden(); }, 8000)) << dialogs.Verify().toStdString();
    }
    // The client logged in locally to a Brava5 `orbelsim unit` with ID code
    // DEMO0001 on a pseudo-terminal, discovered, its first query stopped.
    void loginLocal(TPeerProcess& unit)
    {
        const QString pty = dir.filePath("ttyOrbel");
        ASSERT_TRUE(unit.Start({"unit", "--pty", pty, "--type", "01", "--code", "DEMO0001", "--site", "ABCDEF",
                                "--equip", "1", "--db", ORBEL_LOCALDATA_PATH}));
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(pty); })) << unit.Stderr().toStdString();
        start("[Set]\nRemoteMode=0\nExtraComPorts=" + pty + "\nComName=" + pty + "\n");
        Ctl<QPushButton>(app->Login(), "btnLogin")->click();
        ASSERT_TRUE(app->Login().isHidden()) << dialogs.Verify().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Public().Booster.OperateEquipmentCode == "DEMO0001"; }, 10000))
            << unit.Stderr().toStdString();
        app->Main().Engine().timIntervalClick().stop();
    }

    // Selects the first online booster of an equipment type in the tree.
    QTreeWidgetItem* selectOnlineBooster(const QString& type)
    {
        QTreeWidget* tree = app->Main().Tree().TreeView();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const int icon = TEquipmentTree::NodeIcon(*it);
            if (!TEquipmentTree::IsBooster(*it) ||
                (icon != TEquipmentTree::IconOnline && icon != TEquipmentTree::IconAlarm))
                continue;
            tree->setCurrentItem(*it);
            if (Public().Booster.OperateEquipmentType == type) return *it;
        }
        return nullptr;
    }

    QTemporaryDir dir;
    std::function<void()> beforeLogin;  // the client made, its login not yet clicked
    QString db;
    std::unique_ptr<TClientApp> app;
    TDialogRecorder dialogs;
};
