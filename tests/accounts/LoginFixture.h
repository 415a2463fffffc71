#pragma once
// The login window's test fixture: a window on a real ClientConfig.ini, a
// copy of the bundled dictionary and a server link, in a temporary folder
// that is also the program's folder.
#include "tests/common/Controls.h"
#include "store/ClientConfig.h"
#include "widgets/DialogService.h"
#include "store/IniFile.h"
#include "channels/LocalCom.h"
#include "accounts/LoginF.h"
#include "store/NetD.h"
#include "protocol/PublicU.h"
#include "channels/ServerLink.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What the window and its serial channel told, recorded.
struct THost {
    struct TShown {
        QString type;
        QString code;
    };
    QList<TShown> shown;
    QList<bool> logins;
    int exits = 0;
    void Listen(TfrmLogin& frm)
    {
        QObject::connect(&frm, &TfrmLogin::loginSucceeded, [this](bool remote) { logins.append(remote); });
        QObject::connect(&frm, &TfrmLogin::exitRequested, [this] { ++exits; });
        QObject::connect(&frm, &TfrmLogin::localChannelMade, [this](TLocalCom* com) {
            QObject::connect(com, &TLocalBase::unitFound,
                             [this](const QString& type, const QString& code) { shown.append({type, code}); });
        });
    }
};

// A login window on a real ClientConfig.ini, the bundled dictionary and a
// server link; the test decides the file's content before the window is made.
class LoginBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPublicState();
        ASSERT_TRUE(dir.isValid());
        iniPath = dir.filePath("ClientConfig.ini");
        // A copy: the window writes the logo position into it.
        dbPath = dir.filePath("LocalData.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORBEL_LOCALDATA_PATH), dbPath));
        QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
        db = std::make_unique<TdmNet>(dbPath);
        link = std::make_unique<TServerLink>();
        link->SetIntervals(10, 60000, 60000);
    }
    void TearDown() override
    {
        frm.reset();
        link.reset();
    }
    void writeIni(const QString& text)
    {
        QFile f(iniPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    void create()
    {
        config.FParamIni = std::make_unique<TIniFile>(iniPath);
        frm = std::make_unique<TfrmLogin>(*link, *db, config, dir.path());
        host.Listen(*frm);
        frm->SetLocalComSetup([](TLocalCom& com) {
            com.SetOpenSettleMs(0);
            com.timGetProperty.setInterval(150);
        });
    }
    QString setting(const char* key) const
    {
        TIniFile fresh(iniPath);
        return fresh.ReadString("Set", key, "<none>");
    }
    QString fileText() const
    {
        QFile f(iniPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    bool shown(QWidget* w) const { return w->isVisibleTo(frm.get()); }
    bool idle() const { return Ctl<QPushButton>(frm, "btnLogin")->isEnabled() && Ctl<QPushButton>(frm, "btnExit")->isEnabled() && Ctl<QLabel>(frm, "lblLoadHint")->text().isEmpty(); }

    TDialogRecorder dialogs;
    THost host;
    QTemporaryDir dir;
    QString iniPath;
    QString dbPath;
    std::unique_ptr<TdmNet> db;
    TClientConfigState config;
    std::unique_ptr<TServerLink> link;
    std::unique_ptr<TfrmLogin> frm;
};

}  // namespace
