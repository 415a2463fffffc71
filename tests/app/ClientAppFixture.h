#pragma once
// The whole client as FM_Client starts it, on a copy of the bundled data
// file and a ClientConfig.ini the test writes, with the login window shown
// (not modal, so the test drives it) and every box declared by the test.
#include "ChannelTestSupport.h"
#include "ClientApp.h"
#include "DialogService.h"
#include "LocalCom.h"
#include "PublicU.h"

#include <QFile>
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

    QTemporaryDir dir;
    QString db;
    std::unique_ptr<TClientApp> app;
    TDialogRecorder dialogs;
};
