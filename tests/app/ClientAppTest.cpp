// The whole client as FM_Client starts it, driven through its windows
// against the simulated peers: local mode on a pseudo-terminal, remote mode
// on the demo server.
#include "tests/app/ClientAppFixture.h"
#include "tests/common/Controls.h"
#include "widgets/DialogService.h"
#include "accounts/FindPasswordF.h"
#include "channels/LocalCom.h"
#include "store/LogoCode.h"
#include "accounts/LogoPicture.h"
#include "store/NetD.h"
#include "accounts/ModifyPasswordF.h"
#include "protocol/PublicU.h"
#include "accounts/RegistF.h"
#include "widgets/Widgets.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QAction>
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
    // A null page or a hidden panel counts as showing nothing, so the result of PageOf can be
    // passed in as it is. isHidden reads the panel's own flag, whatever the state of the main
    // window.
    if (!page || page->pnParam1()->isHidden()) return false;
    // isVisibleTo(panel) asks whether the edit would show if the panel did, which leaves out the
    // edits on a tab that is not selected. One edit with text is enough for true.
    for (QLineEdit* e : page->pnParam1()->findChildren<QLineEdit*>())
        if (e->objectName().startsWith("edt") && e->isVisibleTo(page->pnParam1()) && Tag(e) != 11 &&
            !e->text().isEmpty())
            return true;
    return false;
}

// Goes through the whole list of pages, not just the page of type 01, so a page of a wrong type
// left on screen is noticed too. With no pages in the list the answer is true.
bool noPageShown(TfrmMain& main)
{
    for (TDevicePage* p : main.TypeForms().lstTypeForm())
        if (!p->pnParam1()->isHidden()) return false;
    return true;
}

// Adds to the fixture a unit process that a test can stop and start again while the client runs.
// The fixture's TearDown destroys the client before the members here are destroyed, so the client
// goes first and the unit after it.
class ClientAppTest : public ClientAppFixture {
protected:
    // Returns once the pseudo-terminal's path exists, so the client can be pointed at it straight
    // away. A failed ASSERT in here leaves only this helper; the calling test goes on with its
    // next line.
    void startUnit(std::unique_ptr<TPeerProcess>& process, const QString& path, const QStringList& faults = {})
    {
        const QStringList args = QStringList{"unit", "--pty", path, "--type", "01", "--code", "DEMO0001", "--site",
                                             "ABCDEF", "--equip", "1", "--db", ORBEL_LOCALDATA_PATH} + faults;
        // Assigning the new process destroys the object held before. A test that restarts the unit
        // stops the old one first, so that the path is free for the new one.
        process = std::make_unique<TPeerProcess>();
        ASSERT_TRUE(process->Start(args));
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(path); })) << process->Stderr().toStdString();
    }
    // Needs `pty` to be set beforehand. Using the same path each time lets a restarted unit turn
    // up on the port the client is already logged in to.
    void startUnit() { startUnit(unit, pty); }

    QString pty;
    std::unique_ptr<TPeerProcess> unit;
};

// Plugged in, the unit is discovered and its page shows; unplugged, the page
// goes; plugged back, it comes again.
TEST_F(ClientAppTest, LocalModeFollowsTheUnitOnTheSerialPort)
{
    pty = dir.filePath("ttyOrbel");
    startUnit();
    start("[Set]\nRemoteMode=0\nExtraComPorts=" + pty + "\nComName=" + pty + "\n");
    TfrmMain& main = app->Main();
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
    ASSERT_TRUE(app->Login().isHidden()) << dialogs.Verify().toStdString();
    EXPECT_TRUE(main.StatusText().startsWith(" Local:" + pty)) << main.StatusText().toStdString();
    EXPECT_TRUE(main.Tree().TreeView()->isHidden());

    TDevicePage* page = main.PageOf("01");
    ASSERT_NE(page, nullptr);
    // Discovered, the page shows and the unit is read without a press.
    auto queryFills = [&] {
        if (!WaitFor([&] { return !page->pnParam1()->isHidden(); }, 10000)) return false;
        EXPECT_EQ(main.HeaderState(), "Querying\u2026");
        return WaitFor([&] { return pageShowsValues(page); }, 8000);
    };
    ASSERT_TRUE(queryFills()) << unit->Stderr().toStdString();
    EXPECT_TRUE(main.HeaderText().endsWith("   Orbel ID Code: DEMO0001")) << main.HeaderText().toStdString();
    // The query's later chunks follow after the unit's gap: the header says
    // so until the last is answered.
    EXPECT_TRUE(WaitFor(
            [&] { return QRegularExpression("^Values of \\d\\d:\\d\\d:\\d\\d$").match(main.HeaderState()).hasMatch(); },
            8000))
        << main.HeaderState().toStdString();

    unit->Stop();
    ASSERT_TRUE(WaitFor([&] { return noPageShown(main); }, 10000));
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, "");
    EXPECT_EQ(main.HeaderText(), "Searching for the Orbel unit on " + pty + "\u2026");
    EXPECT_EQ(main.HeaderState(), "");

    startUnit();
    ASSERT_TRUE(queryFills()) << unit->Stderr().toStdString();
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, "DEMO0001");
    EXPECT_EQ(dialogs.Verify(), "");
}

// A later login on a port where no unit answers shows nothing of the last
// unit and sends it nothing; a unit that stops answering gets "No reply".
TEST_F(ClientAppTest, LocalLoginOnAPortWithoutAUnit)
{
    pty = dir.filePath("ttyOrbel");
    const QString empty = dir.filePath("ttyEmpty");
    std::unique_ptr<TPeerProcess> mute;
    startUnit(unit, pty, {"--silent-after", "1"});  // answers the discovery, then nothing
    startUnit(mute, empty, {"--silent-after", "0"});
    start("[Set]\nRemoteMode=0\nExtraComPorts=" + pty + ";" + empty + "\nComName=" + pty + "\n");
    TfrmMain& main = app->Main();
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
    ASSERT_TRUE(app->Login().isHidden()) << dialogs.Verify().toStdString();
    TDevicePage* page = main.PageOf("01");
    ASSERT_TRUE(WaitFor([&] { return !page->pnParam1()->isHidden(); }, 10000)) << unit->Stderr().toStdString();
    ASSERT_EQ(Public().Booster.OperateEquipmentCode, "DEMO0001");

    // The query goes out and nothing comes back.
    main.Engine().timIntervalClick().stop();
    static_cast<QPushButton*>(page->Find("btnQuery2"))->click();
    EXPECT_EQ(main.HeaderState(), "Querying\u2026");
    main.DataState().Deadline().setInterval(300);  // restarts it: the rest of the 15 s, shortened
    ASSERT_TRUE(WaitFor([&] { return main.HeaderState() == "No reply"; }, 5000)) << main.HeaderState().toStdString();
    EXPECT_TRUE(main.HeaderText().endsWith("   Orbel ID Code: DEMO0001")) << "the header itself stays";

    // Log in again, on the port without a unit.
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to quit of the current user and log in again?");
    main.findChild<QAction*>("miChangeUser")->trigger();
    ASSERT_TRUE(WaitFor([&] { return app->Login().isVisible(); }));
    const int index = Ctl<QComboBox>(app->Login(), "cboCom")->findText(empty);
    ASSERT_GE(index, 0);
    Ctl<QComboBox>(app->Login(), "cboCom")->setCurrentIndex(index);
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
    ASSERT_TRUE(app->Login().isHidden()) << dialogs.Verify().toStdString();
    EXPECT_EQ(main.HeaderText(), "Searching for the Orbel unit on " + empty + "\u2026");
    EXPECT_EQ(main.HeaderState(), "");
    EXPECT_TRUE(noPageShown(main));
    EXPECT_EQ(Public().Booster.OperateEquipmentType, "00");
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, "");
    EXPECT_EQ(app->Login().LocalChannel()->OperateSiteNumber, "00");

    // The automatic refresh has nothing to ask: no request reaches the log.
    main.findChild<QAction*>("miOpenQuery")->setChecked(true);
    main.SwitchCommLog();
    main.Engine().timRepeatQueryTimer();
    EXPECT_FALSE(main.findChild<QTextEdit*>("mmoCommInfo")->toPlainText().contains("Client->Equipment"))
        << main.findChild<QTextEdit*>("mmoCommInfo")->toPlainText().toStdString();
    EXPECT_FALSE(main.Engine().timRepeatQuery().isActive());
    EXPECT_TRUE(noPageShown(main));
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
    Ctl<QLineEdit>(app->Login(), "edtPassword")->setText("demo1234");
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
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

// The main window's menus reach the application's edit-booster and
// recycle-bin windows.
TEST_F(ClientAppTest, MenusReachTheEquipmentWindows)
{
    TPeerProcess server;
    ASSERT_NO_FATAL_FAILURE(loginDemo(server));
    TfrmMain& main = app->Main();
    QTreeWidget* tree = main.Tree().TreeView();
    ASSERT_TRUE(WaitFor([&] { return !tree->findItems("Lobby", Qt::MatchExactly | Qt::MatchRecursive).isEmpty(); }));
    tree->setCurrentItem(tree->findItems("Lobby", Qt::MatchExactly | Qt::MatchRecursive).first());
    main.findChild<QAction*>("miModifyEquipment")->trigger();
    main.PropertyWaitEnded();
    EXPECT_TRUE(app->ModifyEquipment().isVisible());
    EXPECT_EQ(Ctl<QLineEdit>(app->ModifyEquipment(), "edtEquipmentName")->text(), "Lobby");
    app->ModifyEquipment().reject();
    QAction* recycle = main.findChild<QAction*>("miEquipmentRecycle");
    ASSERT_TRUE(recycle->isVisible());
    recycle->trigger();
    EXPECT_TRUE(app->RecycleEquipment().isVisible());
    app->RecycleEquipment().reject();
}

// The status line's tooltip names the files this run uses.
TEST_F(ClientAppTest, TheStatusLineTellsWhichFilesAreUsed)
{
    // No login is made: the three paths must be known as soon as the client has started.
    ASSERT_NO_FATAL_FAILURE(start("[Set]\nRemoteMode=1\n"));
    const QStringList hint = app->Main().FilesHint().split('\n');
    EXPECT_EQ(hint, (QStringList{"Settings: " + dir.filePath("ClientConfig.ini"), "Dictionary: " + db,
                                 "History: " + dir.filePath("History.db")}));
}

// The boxes of the start-up come before any window: each carries the
// product's name, and a settings file that does not read is named, used as
// the defaults and never written to, also when a setting changes later
// (the login window writes its mode back as it is made).
TEST_F(ClientAppTest, StartUpErrorsNameTheirFileUnderTheProductsName)
{
    const QString ini = dir.filePath("ClientConfig.ini");
    const QByteArray junk("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(junk);
    f.close();
    dialogs.Expect(TDialogKind::Error, ini + " cannot be read: it is not a text file (control character 0x00 in line "
                                             "3). The settings are the defaults for this run, and the file is left "
                                             "as it is.");
    app = std::make_unique<TClientApp>(db, dir.path());
    EXPECT_EQ(dialogs.Verify(), "");
    ASSERT_EQ(dialogs.Shown().size(), 1);
    EXPECT_EQ(dialogs.Shown()[0].Caption, "Orbel Remote Monitoring and Control System");
    EXPECT_EQ(Public().Settings.ServerPort, 5212);
    // A setting changed in the run holds for the run and is not written.
    dialogs.Clear();
    QAction* flashing = nullptr;
    for (QAction* a : app->Main().findChildren<QAction*>())
        if (a->text() == "Alarm Status Flashing") flashing = a;
    ASSERT_TRUE(flashing);
    flashing->trigger();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(TClientConfig(*app->Main().Config().FParamIni).AlarmFlash());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
    f.close();

    // The dictionary that does not open is told under the same caption.
    app.reset();
    dialogs.Clear();
    ResetPublicState();
    QFile::remove(ini);
    dialogs.Expect(TDialogKind::Error);
    app = std::make_unique<TClientApp>(dir.filePath("none.mdb"), dir.path());
    EXPECT_EQ(dialogs.Verify(), "");
    ASSERT_EQ(dialogs.Shown().size(), 1);
    EXPECT_EQ(dialogs.Shown()[0].Caption, "Orbel Remote Monitoring and Control System");
    EXPECT_TRUE(dialogs.Shown()[0].Text.contains("none.mdb")) << dialogs.Shown()[0].Text.toStdString();
}

// A new user's account from the client: register from the login window,
// recover the password by mail, log in with it and change it.
TEST_F(ClientAppTest, ANewAccountFromRegistrationToPasswordChange)
{
    TPeerProcess server;
    quint16 port = 0;
    const QString outbox = dir.filePath("outbox.txt");
    ASSERT_TRUE(StartDemoServer(server, port, dir.filePath("server.db"), {"--outbox", outbox}))
        << server.Stderr().toStdString();
    start("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nServerPort=" + QString::number(port) + "\n");
    TfrmLogin& login = app->Login();
    TfrmMain& main = app->Main();
    QAction* accounts = main.findChild<QMenu*>("miRegisterOperate")->menuAction();
    EXPECT_FALSE(accounts->isVisible()) << "before a login";

    Ctl<QPushButton>(login, "btnConfig")->click();
    Ctl<QPushButton>(login, "btnUserRegist")->click();
    TfrmRegist& regist = login.RegistWindow();
    // It opens once the connection is up.
    ASSERT_TRUE(WaitFor([&] { return regist.isVisible(); })) << dialogs.Verify().toStdString();
    Ctl<QLineEdit>(regist, "edtUserName")->setText("installer");
    Ctl<QLineEdit>(regist, "edtPassword")->setText("first1");
    Ctl<QLineEdit>(regist, "edtConfirmPassword")->setText("first1");
    Ctl<QLineEdit>(regist, "edtEmail")->setText("installer@example.com");
    Ctl<QLineEdit>(regist, "edtUserPhone")->setText("555-0199");
    dialogs.Expect(TDialogKind::Information, "Registered successfully.");
    Ctl<QPushButton>(regist, "btnRegister")->click();
    ASSERT_TRUE(WaitFor([&] { return regist.isHidden(); })) << server.Stderr().toStdString();
    EXPECT_EQ(Ctl<QLineEdit>(login, "edtUserName")->text(), "installer");
    EXPECT_EQ(login.focusWidget(), Ctl<QLineEdit>(login, "edtPassword"));

    // The password is lost: the recovery mails a new one.
    Ctl<QPushButton>(login, "btnForgotPassword")->click();
    TfrmFindPassword& find = login.FindPasswordWindow();
    ASSERT_TRUE(find.isVisible());
    EXPECT_EQ(Ctl<QLineEdit>(find, "edtUserName")->text(), "installer");
    Ctl<QLineEdit>(find, "edtEmail")->setText("wrong@example.com");
    dialogs.Expect(TDialogKind::Error, "Incorrect user name or E-mail.");
    Ctl<QPushButton>(find, "btnFind")->click();
    ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; })) << server.Stderr().toStdString();
    // Another user's answer is not this window's: no box, still open.
    main.Link().RecServerPackStr.Append("*14demo%@%0*");
    main.Link().timRecPackageTimer();
    EXPECT_TRUE(find.isVisible());
    Ctl<QLineEdit>(find, "edtEmail")->setText("installer@example.com");
    dialogs.Expect(TDialogKind::Information, "Your user name and password will be emailed to you.");
    Ctl<QPushButton>(find, "btnFind")->click();
    ASSERT_TRUE(WaitFor([&] { return find.isHidden(); })) << server.Stderr().toStdString();
    QFile mail(outbox);
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch sent =
        QRegularExpression("Password: (\\S+)").match(QString::fromUtf8(mail.readAll()));
    ASSERT_TRUE(sent.hasMatch());

    Ctl<QLineEdit>(login, "edtPassword")->setText(sent.captured(1));
    Ctl<QPushButton>(login, "btnLogin")->click();
    ASSERT_TRUE(WaitFor([&] { return login.isHidden(); })) << dialogs.Verify().toStdString();
    EXPECT_TRUE(accounts->isVisible()) << "an ordinary user";

    main.findChild<QAction*>("miModifyPassword")->trigger();
    TfrmModifyPassword& modify = app->ModifyPasswordWindow();
    ASSERT_TRUE(modify.isVisible());
    EXPECT_EQ(Ctl<QLineEdit>(modify, "edtUserName")->text(), "installer");
    Ctl<QLineEdit>(modify, "edtOldPassword")->setText(sent.captured(1));
    Ctl<QLineEdit>(modify, "edtNewPassword")->setText("second2");
    Ctl<QLineEdit>(modify, "edtConfirmPassword")->setText("second2");
    dialogs.Expect(TDialogKind::Information, "Password modified successfully.");
    Ctl<QPushButton>(modify, "btnModify1")->click();
    ASSERT_TRUE(WaitFor([&] { return modify.isHidden(); })) << server.Stderr().toStdString();
    EXPECT_EQ(Public().Login.OperatePassword, "second2");
    EXPECT_EQ(dialogs.Verify(), "");
}

}  // namespace

// As an installer would: the logo unlocked with the code, replaced, moved
// and resized, and there after a restart.
TEST_F(ClientAppTest, TheLogoIsReplacedMovedAndKeptAcrossARestart)
{
    {
        TdmNet net(db);
        LogoCode::Store(net.qryLocal(), "Orbel-Logo", 1000);
    }
    QImage picture(90, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString chosen = dir.filePath("customer.bmp");
    ASSERT_TRUE(picture.save(chosen));
    const QString ini = "[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nUserName=demo\n";
    start(ini);
    TfrmLogin& login = app->Login();
    ASSERT_TRUE(Ctl<QLabel>(login, "imgLogoPic1")->isVisible());
    dialogs.ExpectPassword("Orbel-Logo", true, "Change the Logo verification password:");
    dialogs.ExpectOpenFile(chosen);
    for (int i = 0; i < 4; ++i) QTest::mouseDClick(Ctl<QLabel>(login, "imgLogoPic1"), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("loginlogo.bmp")));

    login.activateWindow();
    QTest::mousePress(Ctl<QLabel>(login, "imgLogoPic1"), Qt::LeftButton, {}, QPoint(3, 3));
    TSizerControl* frame = login.LogoEditor().Sizer();
    ASSERT_NE(frame, nullptr);
    frame->setGeometry(QRect(300, 20, 150, 50).adjusted(-2, -2, 2, 2));
    EXPECT_EQ(Ctl<QLabel>(login, "imgLogoPic1")->geometry(), QRect(300, 20, 150, 50));
    dialogs.ExpectConfirm(TDialogAnswer::No, "Exit Software?");
    Ctl<QPushButton>(login, "btnExit")->click();
    ASSERT_EQ(dialogs.Verify(), "");

    app.reset();
    ResetPublicState();
    start(ini);
    EXPECT_EQ(Ctl<QLabel>(app->Login(), "imgLogoPic1")->geometry(), QRect(300, 20, 150, 50));
    EXPECT_EQ(Ctl<QLabel>(app->Login(), "imgLogoPic1")->pixmap().size(), QSize(90, 30));
    EXPECT_FALSE(app->Login().LogoEditor().CanModifyLogo) << "locked again at the start";
}

// A hostile server: replies nobody asked for, one at a time, then a dropped
// link. None may act: no box, the same tree, the same password and role;
// each is logged once, and the re-login after the drop still sends the
// user's password.
class UnaskedReplies : public ClientAppFixture {
protected:
    void SetUp() override
    {
        ClientAppFixture::SetUp();
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [this, p = peer] {
                const QString got = QString::fromLatin1(p->readAll());
                received += got;
                // A server that answers the login and the tree load only.
                if (got.contains("*09demo;@demo1234*")) p->write("*0900*");
                if (got.contains("*10demo*")) p->write("*10demo;@;@C1;@Lobby;@1 Main St;@t;@01*");
            });
        });
    }
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QString received;
};

TEST_F(UnaskedReplies, ChangeNothingAndTheSessionSurvivesADrop)
{
    start("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nServerPort=" + QString::number(server.serverPort()) +
          "\nUserName=demo\n");
    TfrmMain& main = app->Main();
    Ctl<QLineEdit>(app->Login(), "edtPassword")->setText("demo1234");
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
    ASSERT_TRUE(WaitFor([&] { return app->Login().isHidden(); })) << dialogs.Verify().toStdString();
    QTreeWidget* tree = main.Tree().TreeView();
    ASSERT_TRUE(WaitFor([&] { return tree->topLevelItemCount() == 1; }));
    main.SwitchCommLog();
    auto dump = [&] {
        QStringList nodes;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            nodes << (*it)->text(0) + " " + TEquipmentTree::NodeData(*it);
        return nodes.join(", ");
    };
    const QString before = dump();
    app->ModifyPasswordWindow().show();  // a window that could take a reply as its own
    const QString messages[] = {"*0B00*", "*1610*", "*0800*", "*0800*", "*0C00*", "*0E00*",
                                "*5001*", "*10demo;@;@X9;@Intruder;@;@t;@01*", "*0A00*", "*0D*",
                                "*1501demo;@;@X9;@Intruder;@;@t;@01*", "*14demo%@%0*", "*0700Stray*"};
    for (const QString& m : messages) {
        peer->write(m.toLatin1());
        ASSERT_TRUE(WaitFor([&] { return main.findChild<QTextEdit*>("mmoCommInfo")->toPlainText().contains(
                                             "Dropped a reply nobody asked for: " + m.left(3)); }))
            << m.toStdString();
        EXPECT_EQ(dialogs.Verify(), "") << m.toStdString();
        EXPECT_EQ(dump(), before) << m.toStdString();
        EXPECT_EQ(Public().Login.OperatePassword, "demo1234") << m.toStdString();
        EXPECT_FALSE(Public().Login.SuperUser) << m.toStdString();
        EXPECT_TRUE(app->ModifyPasswordWindow().isVisible()) << m.toStdString();
    }
    EXPECT_FALSE(received.contains("*15")) << received.toStdString();
    // One line per code, not one per repeat.
    EXPECT_EQ(main.findChild<QTextEdit*>("mmoCommInfo")->toPlainText().count("Dropped a reply nobody asked for: *08"),
              1);

    // The link drops: the re-login carries the user's own password.
    received.clear();
    QTcpSocket* old = peer;
    old->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return received.contains("*16"); }, 8000));
    EXPECT_TRUE(received.contains("*16demo;@demo1234*")) << received.toStdString();
    app->ModifyPasswordWindow().hide();
}
