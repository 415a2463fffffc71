/*
 * Drives the login window through its own widgets and checks what a user would see, what reaches
 * the settings file, which bytes go over the link and which signals come out. A test writes the
 * ini file first and then calls create(), because the configuration and the window are built
 * there. Expected dialogs are queued before the click that raises them, and Verify() is compared
 * with an empty string afterwards. Remote logins run against a port with no listener, a scripted
 * socket or a simulated server process, and local logins against a simulated unit on a
 * pseudo-terminal.
 */
#include "tests/channels/ChannelTestSupport.h"
#include "store/ClientConfig.h"
#include "tests/common/Controls.h"
#include "widgets/DialogService.h"
#include "accounts/FindPasswordF.h"
#include "store/IniFile.h"
#include "channels/LocalCom.h"
#include "tests/accounts/LoginFixture.h"
#include "accounts/LoginF.h"
#include "store/NetD.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "tests/common/QueuedProbe.h"
#include "accounts/RegistF.h"
#include "store/SettingsRow.h"
#include "channels/ServerLink.h"
#include "widgets/Widgets.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Expected both when nobody listens on the port and when a connected server never answers, so the
// text alone does not tell a test which of the two happened.
const QString ConnectFailed =
        QStringLiteral("Connection to server failed, Please verify the Server Address is correct.");

using LoginWindow = LoginBase;

TEST_F(LoginWindow, TextsShowPasswordAndExit)
{
    writeIni("[Set]\nServerIp=127.0.0.1\nUserName=demo\n");
    create();
    frm->show();
    EXPECT_EQ(frm->windowTitle(), "Login");
    EXPECT_EQ(Public().Login.SoftWareNameEnglish, "Orbel Remote Monitoring and Control System");
    EXPECT_EQ(Ctl<QLabel>(frm, "lblSoftWareName1")->text(), "Orbel Remote Monitoring and Control System");
    // Checked before the label, since an empty version would let the next comparison pass with
    // "(Version:)".
    EXPECT_FALSE(Public().Settings.SoftWareVerNumber.isEmpty());
    EXPECT_EQ(Ctl<QLabel>(frm, "lblVersion")->text(), "(Version:" + Public().Settings.SoftWareVerNumber + ")");
    const QStringList texts{Ctl<QLabel>(frm, "lblUserName")->text(), Ctl<QLabel>(frm, "lblPassword")->text(), Ctl<QLabel>(frm, "lblCom")->text(),
                            Ctl<QPushButton>(frm, "btnLogin")->text(),    Ctl<QPushButton>(frm, "btnExit")->text(),     Ctl<QPushButton>(frm, "btnConfig")->text(),
                            Ctl<QRadioButton>(frm, "rdoRemote")->text(),   Ctl<QRadioButton>(frm, "rdoLocal")->text(),    Ctl<QLabel>(frm, "lblServerIp")->text()};
    EXPECT_EQ(texts, (QStringList{"Username", "Password", "Serial Port", "Login", "Exit", "Config", "Remote", "Local",
                                  "Server Address"}));
    EXPECT_EQ(frm->size(), QSize(688, 389));
    EXPECT_FALSE(frm->windowFlags() & Qt::WindowCloseButtonHint);

    // The show-password button lives only while there is a password.
    EXPECT_FALSE(shown(Ctl<QFrame>(frm, "Panel2")));
    Ctl<QLineEdit>(frm, "edtPassword")->setText("secret");
    EXPECT_TRUE(shown(Ctl<QFrame>(frm, "Panel2")));
    // The signals are emitted directly, which runs the handlers without mouse events. The password
    // is readable between pressed and released and masked again afterwards.
    emit Ctl<QToolButton>(frm, "sbShowPassword")->pressed();
    EXPECT_EQ(Ctl<QLineEdit>(frm, "edtPassword")->echoMode(), QLineEdit::Normal);
    // Six is the length of "secret": the cursor stands behind the last character, so typing goes
    // on at the end.
    EXPECT_EQ(Ctl<QLineEdit>(frm, "edtPassword")->cursorPosition(), 6);
    emit Ctl<QToolButton>(frm, "sbShowPassword")->released();
    EXPECT_EQ(Ctl<QLineEdit>(frm, "edtPassword")->echoMode(), QLineEdit::Password);
    Ctl<QLineEdit>(frm, "edtPassword")->clear();
    EXPECT_FALSE(shown(Ctl<QFrame>(frm, "Panel2")));

    // Escape and the title bar are no way out; Exit asks first.
    QTest::keyClick(Ctl<QLineEdit>(frm, "edtUserName"), Qt::Key_Escape);
    // close() is refused, so the window must still be visible. Leaving goes through the Exit
    // button and its question, and the signal is counted after a Yes and not after a No.
    frm->close();
    EXPECT_TRUE(frm->isVisible());
    dialogs.ExpectConfirm(TDialogAnswer::No, "Exit Software?");
    Ctl<QPushButton>(frm, "btnExit")->click();
    EXPECT_EQ(host.exits, 0);
    EXPECT_TRUE(frm->isVisible());
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Exit Software?");
    Ctl<QPushButton>(frm, "btnExit")->click();
    EXPECT_EQ(host.exits, 1);
    EXPECT_EQ(dialogs.Verify(), "");
}

// Each field is known by its label's text, the label points at it, and the
// screen reader gets the same name.
TEST_F(LoginWindow, FieldsAreNamedByTheirLabels)
{
    writeIni("[Set]\nServerIp=127.0.0.1\nUserName=demo\n");
    create();
    frm->show();
    const std::pair<QLabel*, QWidget*> fields[] = {{Ctl<QLabel>(frm, "lblUserName"), Ctl<QLineEdit>(frm, "edtUserName")},
                                                   {Ctl<QLabel>(frm, "lblPassword"), Ctl<QLineEdit>(frm, "edtPassword")},
                                                   {Ctl<QLabel>(frm, "lblCom"), Ctl<QComboBox>(frm, "cboCom")},
                                                   {Ctl<QLabel>(frm, "lblServerIp"), Ctl<QLineEdit>(frm, "edtServerIp")}};
    // The object name is streamed into the checks because all four fields share these lines, and a
    // failure would otherwise not say which field it was.
    for (const auto& [label, field] : fields) {
        EXPECT_EQ(label->buddy(), field) << field->objectName().toStdString();
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), label->text())
                << field->objectName().toStdString();
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Ctl<QToolButton>(frm, "sbShowPassword"))->text(QAccessible::Name), "Show password");
}

// Focus goes to the first thing still missing: the server address, then the user name, and with
// both saved the password. A tag of 1 on the user name label overrides this and puts the focus on
// the user name although one is saved.
TEST_F(LoginWindow, FocusOnShow)
{
    struct TCase {
        const char* ini;
        int tag;
        const char* focus;
    };
    const TCase cases[] = {
            {"[Set]\nUserName=demo\n", 0, "edtServerIp"},
            {"[Set]\nServerIp=10.0.0.1\n", 0, "edtUserName"},
            {"[Set]\nServerIp=10.0.0.1\nUserName=demo\n", 1, "edtUserName"},  // after "Change User"
            {"[Set]\nServerIp=10.0.0.1\nUserName=demo\n", 0, "edtPassword"},
    };
    for (const TCase& c : cases) {
        // The old window has to go before create() runs. Otherwise create() would replace the ini
        // object in the shared config under a living window, and for a moment two windows would
        // use the same config and link.
        frm.reset();
        writeIni(c.ini);
        create();
        // Set between creation and show(), because the tag must be in place when the window picks
        // its focus.
        SetTag(Ctl<QLabel>(frm, "lblUserName"), c.tag);
        frm->show();
        // An assertion that ends the test, since the next line dereferences the focus widget.
        ASSERT_NE(frm->focusWidget(), nullptr) << c.ini;
        EXPECT_EQ(frm->focusWidget()->objectName(), c.focus) << c.ini;
    }
}

TEST_F(LoginWindow, ModeSwitchAndConfigControls)
{
    // A first start: no file, remote mode, no address.
    create();
    EXPECT_EQ(setting("RemoteMode"), "1") << "the creation writes the mode back";
    EXPECT_TRUE(Public().Login.RemoteMode);
    // The link's receive timer follows the mode: running in remote mode, stopped by the switch to
    // local and started again by the switch back.
    EXPECT_TRUE(link->timRecPackage.isActive());
    // The casts give the braced list one element type; without them the loop could not deduce it
    // from the different widget classes.
    for (QWidget* w : {(QWidget*)Ctl<QRadioButton>(frm, "rdoRemote"), (QWidget*)Ctl<QRadioButton>(frm, "rdoLocal"), (QWidget*)Ctl<QLabel>(frm, "lblServerIp"),
                       (QWidget*)Ctl<QLineEdit>(frm, "edtServerIp"), (QWidget*)Ctl<QPushButton>(frm, "btnUserRegist"), (QWidget*)Ctl<QPushButton>(frm, "btnForgotPassword")})
        EXPECT_TRUE(shown(w)) << w->objectName().toStdString();
    EXPECT_FALSE(shown(Ctl<QLabel>(frm, "lblCom")));

    // The click alone saves the mode and changes the shared state; no login is needed for it to
    // take effect.
    Ctl<QRadioButton>(frm, "rdoLocal")->click();
    EXPECT_EQ(setting("RemoteMode"), "0");
    EXPECT_FALSE(Public().Login.RemoteMode);
    EXPECT_FALSE(link->timRecPackage.isActive());
    EXPECT_TRUE(shown(Ctl<QComboBox>(frm, "cboCom")) && shown(Ctl<QLabel>(frm, "lblCom")));
    EXPECT_FALSE(shown(Ctl<QLineEdit>(frm, "edtUserName")) || shown(Ctl<QLineEdit>(frm, "edtPassword")) || shown(Ctl<QLineEdit>(frm, "edtServerIp")) ||
                 shown(Ctl<QPushButton>(frm, "btnUserRegist")) || shown(Ctl<QPushButton>(frm, "btnForgotPassword")));
    EXPECT_TRUE(shown(Ctl<QRadioButton>(frm, "rdoRemote"))) << "the radio buttons keep their visibility";

    Ctl<QRadioButton>(frm, "rdoRemote")->click();
    EXPECT_EQ(setting("RemoteMode"), "1");
    EXPECT_TRUE(link->timRecPackage.isActive());
    EXPECT_TRUE(shown(Ctl<QLineEdit>(frm, "edtServerIp")) && shown(Ctl<QLineEdit>(frm, "edtUserName")));
    EXPECT_FALSE(shown(Ctl<QComboBox>(frm, "cboCom")));

    // With an address saved, the configuration stays closed until Config.
    frm.reset();
    // The saved address is what keeps the configuration closed here, whereas the start without a
    // file above showed it at once. Local mode is saved as well, so Config opens the two radio
    // buttons but not the address, which appears after the switch to remote.
    writeIni("[Set]\nServerIp=10.0.0.1\nRemoteMode=0\n");
    create();
    EXPECT_FALSE(Public().Login.RemoteMode);
    EXPECT_EQ(setting("RemoteMode"), "0");
    EXPECT_FALSE(shown(Ctl<QRadioButton>(frm, "rdoRemote")) || shown(Ctl<QLineEdit>(frm, "edtServerIp")));
    Ctl<QPushButton>(frm, "btnConfig")->click();
    EXPECT_TRUE(shown(Ctl<QRadioButton>(frm, "rdoRemote")) && shown(Ctl<QRadioButton>(frm, "rdoLocal")));
    EXPECT_FALSE(shown(Ctl<QLineEdit>(frm, "edtServerIp"))) << "local mode selected";
    EXPECT_FALSE(shown(Ctl<QPushButton>(frm, "btnUserRegist")));
    Ctl<QRadioButton>(frm, "rdoRemote")->click();
    EXPECT_TRUE(shown(Ctl<QLineEdit>(frm, "edtServerIp")) && shown(Ctl<QPushButton>(frm, "btnUserRegist")) && shown(Ctl<QPushButton>(frm, "btnForgotPassword")));
}

TEST_F(LoginWindow, RefusesBeforeConnecting)
{
    writeIni("[Set]\nServerIp=127.0.0.1\n");
    create();
    frm->show();
    // Queued before the click because the dialog comes up inside it: the lines after the click
    // check the focus without waiting.
    dialogs.Expect(TDialogKind::Information, "Please enter the user name.");
    Ctl<QPushButton>(frm, "btnLogin")->click();
    EXPECT_EQ(frm->focusWidget(), Ctl<QLineEdit>(frm, "edtUserName"));
    // A "*" would end the message and start another.
    Ctl<QLineEdit>(frm, "edtUserName")->setText("demo");
    // The scripted server tests below show the login message as "*09", user, ";@", password, "*".
    // This password would make it "*09demo;@x*05DELETE FROM UserEquipment*", where the second "*"
    // already closes the login.
    Ctl<QLineEdit>(frm, "edtPassword")->setText("x*05DELETE FROM UserEquipment");
    dialogs.Expect(TDialogKind::Information, "Password cannot contain '*' char.");
    Ctl<QPushButton>(frm, "btnLogin")->click();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_FALSE(link->IsConnected());
    EXPECT_TRUE(idle());
    // ";@" would split the login's fields.
    Ctl<QLineEdit>(frm, "edtPassword")->setText("x;@y");
    dialogs.Expect(TDialogKind::Information, "Password cannot contain ';@'.");
    Ctl<QPushButton>(frm, "btnLogin")->click();
    // The password still holds ";@" at this point, so the message expected next also shows that
    // the user name is checked before the password.
    Ctl<QLineEdit>(frm, "edtUserName")->setText("de;@mo");
    dialogs.Expect(TDialogKind::Information, "User name cannot contain ';@'.");
    Ctl<QPushButton>(frm, "btnLogin")->click();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_EQ(frm->focusWidget(), Ctl<QLineEdit>(frm, "edtUserName"));
    EXPECT_FALSE(link->IsConnected());
    Ctl<QLineEdit>(frm, "edtUserName")->setText("demo");

    // Nobody listening: the connection fails at once.
    Public().Settings.ServerPort = FreePort();
    link->SetConnectWaitMs(60);
    Ctl<QLineEdit>(frm, "edtPassword")->setText("demo1234");
    dialogs.Expect(TDialogKind::Error, ConnectFailed);
    Ctl<QPushButton>(frm, "btnLogin")->click();
    // The failure arrives through the event loop, not inside the click, so the test runs events
    // until the queued dialog has been used up.
    ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; }));
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(idle());
    EXPECT_TRUE(Ctl<QLabel>(frm, "lblLoadHint")->text().isEmpty());
    EXPECT_TRUE(host.logins.isEmpty());
}

// Registration connects before its window opens; recovery connects only
// when its request goes.
TEST_F(LoginWindow, RegistrationAndRecoveryNeedAnAddress)
{
    // With no ini file the address field starts empty, which is the condition both buttons are
    // tested on first.
    create();
    frm->show();
    const QString enterServer = "Please enter the server IP or Domain name.";
    for (QPushButton* b : {Ctl<QPushButton>(frm, "btnUserRegist"), Ctl<QPushButton>(frm, "btnForgotPassword")}) {
        dialogs.Expect(TDialogKind::Information, enterServer);
        b->click();
        EXPECT_EQ(dialogs.Verify(), "") << b->objectName().toStdString();
        EXPECT_EQ(frm->focusWidget(), Ctl<QLineEdit>(frm, "edtServerIp"));
    }
    EXPECT_FALSE(frm->RegistWindow().isVisible() || frm->FindPasswordWindow().isVisible());

    Ctl<QLineEdit>(frm, "edtServerIp")->setText("127.0.0.1");
    Public().Settings.ServerPort = FreePort();
    link->SetConnectWaitMs(60);
    dialogs.Expect(TDialogKind::Error, ConnectFailed);
    // A failed connection leaves the registration window closed, because it opens after the
    // connection and not before it.
    Ctl<QPushButton>(frm, "btnUserRegist")->click();
    ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; }));
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_FALSE(frm->RegistWindow().isVisible());

    Ctl<QLineEdit>(frm, "edtUserName")->setText("demo");
    Ctl<QPushButton>(frm, "btnForgotPassword")->click();
    ASSERT_TRUE(frm->FindPasswordWindow().isVisible()) << "no connection is made to open it";
    EXPECT_EQ(Ctl<QLineEdit>(frm->FindPasswordWindow(), "edtUserName")->text(), "demo");
    EXPECT_FALSE(link->IsConnected());
    // The recovery window opened without a connection, so the request is what makes the first
    // attempt. The error appears while that window stays open, and its button is enabled again for
    // another try.
    Ctl<QLineEdit>(frm->FindPasswordWindow(), "edtEmail")->setText("demo@example.com");
    dialogs.Expect(TDialogKind::Error, ConnectFailed);
    Ctl<QPushButton>(frm->FindPasswordWindow(), "btnFind")->click();
    ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; }));
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(Ctl<QPushButton>(frm->FindPasswordWindow(), "btnFind")->isEnabled()) << "Find again after the answer";
    EXPECT_TRUE(frm->FindPasswordWindow().isVisible());
}

// A loopback peer that answers only what the test tells it to.
class ScriptedServer : public LoginBase {
protected:
    // The base set-up comes first because it resets the shared state; a port stored earlier could
    // be lost. The server must be listening and its port stored before a test presses Login.
    void SetUp() override
    {
        LoginBase::SetUp();
        // Port 0 lets the system choose a free port, which is read back on the next line, so
        // parallel runs do not collide on a fixed number.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        Public().Settings.ServerPort = server.serverPort();
        // A new connection replaces peer, so replies go to the latest one, while the count keeps
        // growing. Received bytes are appended, because TCP may deliver one message in several
        // pieces.
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            ++connections;
            QObject::connect(peer, &QTcpSocket::readyRead, [this] { got += peer->readAll(); });
        });
        writeIni("[Set]\nServerIp=127.0.0.1\nUserName=demo\n");
        create();
        frm->show();
    }
    // Presses Login and returns once the server has received exactly the expected bytes, leaving
    // the window waiting for its reply. The caller then sends one with reply() or lets the timeout
    // run out. A failed assertion in here leaves this helper but does not stop the calling test.
    void login(const QString& password, const QByteArray& expected)
    {
        got.clear();
        Ctl<QLineEdit>(frm, "edtPassword")->setText(password);
        // Read before the click, because the click itself starts the connection. Over an open link
        // the login is sent straight away and there is no connecting phase to check.
        const bool wasUp = link->IsConnected();
        Ctl<QPushButton>(frm, "btnLogin")->click();
        EXPECT_FALSE(Ctl<QPushButton>(frm, "btnLogin")->isEnabled() || Ctl<QPushButton>(frm, "btnExit")->isEnabled());
        if (!wasUp) {
            // The window says what it waits for, and a second press (Enter,
            // Register) meanwhile starts nothing: one connection, one login.
            EXPECT_TRUE(frm->Connecting());
            EXPECT_EQ(Ctl<QLabel>(frm, "lblLoadHint")->text(), "Connecting to 127.0.0.1\u2026");
            const int before = connections;
            // The handlers are called directly since click() does nothing on a disabled button. If
            // either call started a second login or a registration, the received bytes, the hint
            // or the hidden registration window checked below would give it away.
            frm->btnLoginClick();
            frm->btnUserRegistClick();
            ASSERT_TRUE(WaitFor([&] { return connections > before; }));
        }
        ASSERT_TRUE(WaitFor([&] { return got == expected; })) << got.toStdString();
        EXPECT_EQ(Ctl<QLabel>(frm, "lblLoadHint")->text(), "Please wait,login...");
        EXPECT_FALSE(frm->RegistWindow().isVisible());
    }
    // Usable once a client has connected, as peer is null until then. The flush hands the bytes to
    // the system without waiting for the event loop.
    void reply(const QByteArray& bytes)
    {
        peer->write(bytes);
        peer->flush();
    }
    QTcpServer server;
    // Owned by the server, which is the Qt parent of the sockets it hands out, so nothing here
    // deletes it.
    QTcpSocket* peer = nullptr;
    QByteArray got;
    int connections = 0;
};

TEST_F(ScriptedServer, NoReplyTimesOutAndALateReplyChangesNothing)
{
    // Short enough that the silent server costs the test about 50 ms. The message wait is what
    // runs out, since the connection itself succeeds and stays open afterwards.
    frm->SetReplyTimeoutMs(50);
    dialogs.Expect(TDialogKind::Error, ConnectFailed);
    login("", "*09demo;@*");  // an empty password is sent as it is
    ASSERT_TRUE(WaitFor([&] { return !dialogs.Shown().isEmpty(); }));
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(idle());
    EXPECT_TRUE(link->IsConnected());
    // The same bytes count as a successful login when they come in time, as the change-user test
    // shows. After the timeout they must neither log in nor open another dialog.
    reply("*0900*");
    // Nothing is expected to happen, so there is no condition to wait for; the fixed time gives
    // the late bytes a chance to arrive and be handled.
    RunEventsFor(200);
    EXPECT_TRUE(host.logins.isEmpty());
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(dialogs.Shown().size(), 1);
}

TEST_F(ScriptedServer, EveryStatusAndItsMessage)
{
    struct TCase {
        const char* status;
        TDialogKind kind;
        const char* text;
    };
    // Status 02 stands last on purpose of the checks after the loop: it opens the configuration,
    // which the saved address had kept closed, and they look at that final state.
    const TCase failures[] = {
            {"01", TDialogKind::Information, "The user name you entered is incorrect."},
            {"03", TDialogKind::Error, "Account has been suspended."},
            {"04", TDialogKind::Error, "The password you entered is incorrect."},
            {"02", TDialogKind::Error, "The username does not exist, please try again or Registration."},
    };
    for (const TCase& c : failures) {
        // Clearing the record makes the wait below end on this round's dialog and not on the one
        // before.
        dialogs.Clear();
        dialogs.Expect(c.kind, c.text);
        login("pw", "*09demo;@pw*");
        reply(QByteArray("*09") + c.status + "*");
        ASSERT_TRUE(WaitFor([&] { return !dialogs.Shown().isEmpty(); })) << c.status;
        EXPECT_EQ(dialogs.Verify(), "") << c.status;
        EXPECT_TRUE(idle()) << c.status;
        EXPECT_EQ(Ctl<QLineEdit>(frm, "edtPassword")->text(), "pw") << "fields keep their text";
        EXPECT_TRUE(frm->isVisible());
    }
    EXPECT_EQ(frm->focusWidget(), Ctl<QLineEdit>(frm, "edtUserName")) << "after 01";
    EXPECT_TRUE(shown(Ctl<QRadioButton>(frm, "rdoRemote")) && shown(Ctl<QLineEdit>(frm, "edtServerIp"))) << "after 02";
    EXPECT_TRUE(shown(Ctl<QPushButton>(frm, "btnUserRegist"))) << "after 02";
    EXPECT_TRUE(host.logins.isEmpty());
    EXPECT_EQ(setting("UserName"), "demo");

    // Any other status is an ordinary user's success.
    login("pw", "*09demo;@pw*");
    reply("*09 7Z *");
    ASSERT_TRUE(WaitFor([&] { return !host.logins.isEmpty(); }));
    EXPECT_FALSE(Public().Login.SuperUser);
    // The one dialog is left from the last failure, as the record was not cleared again; the
    // success added none.
    EXPECT_EQ(dialogs.Shown().size(), 1);
}

TEST_F(ScriptedServer, ChangeUserWhileTheLinkIsDownKeepsOneConnection)
{
    Public().Login.RemoteMode = true;
    // Shortened so that the 600 ms waited at the end would cover four reconnect attempts if the
    // cycle were still running.
    link->timTryConnect.setInterval(150);
    login("pw", "*09demo;@pw*");
    reply("*0900*");
    ASSERT_TRUE(WaitFor([&] { return host.logins.size() == 1; }));

    // The server drops the link: the reconnect cycle starts.
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return link->timTryConnect.isActive(); }));

    // "Change User" before the reconnect timer fires: the new login's
    // connection is the only one, and nobody logs in again behind it.
    SetTag(Ctl<QLabel>(frm, "lblUserName"), 1);
    frm->show();
    Ctl<QLineEdit>(frm, "edtUserName")->setText("field");
    // The link is down, so the helper takes its connecting branch and the accepted socket becomes
    // the new peer. The next reply therefore goes to the second connection.
    login("pw2", "*09field;@pw2*");
    EXPECT_FALSE(link->timTryConnect.isActive());
    reply("*0900*");
    ASSERT_TRUE(WaitFor([&] { return host.logins.size() == 2; }));
    RunEventsFor(600);  // four reconnect intervals
    // One connection for each of the two logins; a reconnect running on behind the second login
    // would have made a third.
    EXPECT_EQ(connections, 2);
    EXPECT_TRUE(link->IsConnected());
    // login() emptied the buffer when it started, so this covers what was received since the
    // second login began.
    EXPECT_FALSE(got.contains("*16")) << got.toStdString();
    EXPECT_EQ(dialogs.Verify(), "");
}

// Against `orbelsim server --seed demo`.
class LoginToServer : public LoginBase {
protected:
    // Called from the test body, after the set-up has reset the shared state. The port goes in as
    // 0 and is read back after the start, and the database lies in the test's temporary folder, so
    // no test sees another's data.
    void startServer()
    {
        port = 0;
        ASSERT_TRUE(StartDemoServer(server, port, dir.filePath("server.db"))) << server.Stderr().toStdString();
        Public().Settings.ServerPort = port;
    }
    quint16 port = 0;
    // As a member of the derived class it is destroyed before the base's temporary folder, which
    // holds the server's database.
    TPeerProcess server;
};

TEST_F(LoginToServer, SuperUserThenOrdinaryUser)
{
    startServer();
    // The file names port 5212, while the server listens on the port in the shared settings. The
    // login uses the latter, and the check further down finds it written over the 5212.
    writeIni("[Set]\nServerIp=127.0.0.1\nUserName=super\nServerPort=5212\n");
    create();
    frm->show();
    ASSERT_EQ(frm->focusWidget(), Ctl<QLineEdit>(frm, "edtPassword"));
    Ctl<QLineEdit>(frm, "edtPassword")->setText("super1234");
    QTest::keyClick(Ctl<QLineEdit>(frm, "edtPassword"), Qt::Key_Return);
    EXPECT_FALSE(Ctl<QPushButton>(frm, "btnLogin")->isEnabled());
    EXPECT_EQ(Ctl<QLabel>(frm, "lblLoadHint")->text(), "Connecting to 127.0.0.1\u2026");
    ASSERT_TRUE(WaitFor([&] { return !host.logins.isEmpty(); })) << server.Stderr().toStdString();

    // Comparing the whole list also proves that there was exactly one login, with true for remote.
    EXPECT_EQ(host.logins, QList<bool>{true});
    EXPECT_TRUE(frm->isHidden());
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_TRUE(idle());
    EXPECT_TRUE(Ctl<QLineEdit>(frm, "edtPassword")->text().isEmpty());
    // A reference, not a copy, so the checks after the second login see the new values through it.
    const TLoginState& login = Public().Login;
    EXPECT_TRUE(login.SuperUser);
    EXPECT_EQ(login.OperateUserName, "super");
    EXPECT_EQ(login.OperatePassword, "super1234");
    EXPECT_EQ(login.SuperOperateUserName, "super");
    EXPECT_FALSE(Public().Dict.lstParamProperty.isEmpty());
    EXPECT_EQ(setting("UserName"), "super");
    EXPECT_EQ(setting("ServerIp"), "127.0.0.1");
    EXPECT_EQ(setting("ServerPort"), QString::number(port));
    EXPECT_FALSE(fileText().contains("super1234"));
    EXPECT_EQ(dialogs.Verify(), "");

    // "Change User": the same window again, over the link that is still open.
    Public().Dict.Clear();
    SetTag(Ctl<QLabel>(frm, "lblUserName"), 1);
    frm->show();
    EXPECT_EQ(frm->focusWidget(), Ctl<QLineEdit>(frm, "edtUserName"));
    Ctl<QLineEdit>(frm, "edtUserName")->setText("demo");
    Ctl<QLineEdit>(frm, "edtServerIp")->setText("192.0.2.1");  // not used: the link is open
    Ctl<QLineEdit>(frm, "edtPassword")->setText("demo1234");
    Ctl<QPushButton>(frm, "btnLogin")->click();
    ASSERT_TRUE(WaitFor([&] { return host.logins.size() == 2; })) << server.Stderr().toStdString();
    EXPECT_FALSE(login.SuperUser);
    EXPECT_EQ(login.OperateUserName, "demo");
    EXPECT_EQ(login.SuperOperateUserName, "super") << "left as it was";
    EXPECT_FALSE(Public().Dict.lstParamProperty.isEmpty()) << "loaded at every login";
    EXPECT_EQ(setting("UserName"), "demo");
    EXPECT_EQ(setting("ServerIp"), "127.0.0.1") << "the server logged in to, not the field";
    EXPECT_FALSE(fileText().contains("demo1234"));
}

TEST_F(LoginToServer, WrongPasswordAndUnknownUser)
{
    startServer();
    writeIni("[Set]\nServerIp=127.0.0.1\n");
    create();
    frm->show();
    struct TCase {
        const char* user;
        const char* password;
        const char* text;
    };
    const TCase cases[] = {
            {"demo", "wrong", "The password you entered is incorrect."},
            {"nobody", "x", "The username does not exist, please try again or Registration."},
    };
    for (const TCase& c : cases) {
        dialogs.Clear();
        dialogs.Expect(TDialogKind::Error, c.text);
        Ctl<QLineEdit>(frm, "edtUserName")->setText(c.user);
        Ctl<QLineEdit>(frm, "edtPassword")->setText(c.password);
        Ctl<QPushButton>(frm, "btnLogin")->click();
        ASSERT_TRUE(WaitFor([&] { return !dialogs.Shown().isEmpty(); })) << server.Stderr().toStdString();
        EXPECT_EQ(dialogs.Verify(), "") << c.user;
        EXPECT_TRUE(idle());
        EXPECT_TRUE(frm->isVisible());
    }
    EXPECT_TRUE(host.logins.isEmpty());
    EXPECT_EQ(setting("UserName"), "<none>");
    EXPECT_FALSE(Public().Login.SuperUser);
    EXPECT_TRUE(Public().Login.OperateUserName.isEmpty());
}

// Local mode against `orbelsim unit` on a pseudo-terminal.
class LocalLogin : public LoginBase {
protected:
    // Starts the simulated unit and waits for its terminal path to appear, because the process may
    // be running before the path exists and the window's list needs it. The type and code given
    // here are the ones the discovery check expects back.
    void startUnit()
    {
        pty = dir.filePath("ttyOrbel");
        QStringList args{"unit", "--pty", pty, "--type", "01", "--code", "DEMO0001", "--site", "ABCDEF",
                         "--equip", "1", "--db", ORBEL_LOCALDATA_PATH};
        ASSERT_TRUE(unit.Start(args));
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(pty); })) << unit.Stderr().toStdString();
    }
    // The window goes first, while the unit still runs, so the port's other end does not vanish
    // under an open channel.
    void TearDown() override
    {
        LoginBase::TearDown();
        unit.Stop();
    }
    QString pty;
    TPeerProcess unit;
};

TEST_F(LocalLogin, OpensThePortAndDiscoversTheUnit)
{
    startUnit();
    // ExtraComPorts brings the path into the list and ComName selects it; both are needed for the
    // login to start with this port chosen.
    writeIni("[Set]\nRemoteMode=0\nExtraComPorts=" + pty + "\nComName=" + pty + "\n");
    create();
    frm->show();
    EXPECT_EQ(Ctl<QComboBox>(frm, "cboCom")->currentText(), pty) << "the saved port is still there";
    EXPECT_EQ(Ctl<QComboBox>(frm, "cboCom")->itemText(Ctl<QComboBox>(frm, "cboCom")->count() - 1), "Close");
    ASSERT_EQ(Public().Settings.CanvasSelect, 1);
    // Left 21, top 22, width 90, height 45. The stored row reads "90 45 22 21", that is width,
    // height, top, left; four different numbers make a swapped pair visible.
    Ctl<QLabel>(frm, "imgLogoPic1")->setGeometry(21, 22, 90, 45);
    // Made before the click so that it is already queued: had the click run the event loop to
    // paint the hint, the probe would have run too.
    TQueuedProbe probe;
    Ctl<QPushButton>(frm, "btnLogin")->click();
    EXPECT_FALSE(probe.Ran()) << "the hint paints without other handlers running first";
    // No wait is needed because the fixture sets the settling time to 0, and the whole local login
    // finishes inside the click.
    EXPECT_EQ(host.logins, QList<bool>{false});
    EXPECT_EQ(ReadSettingsRow(db->qryLocal(), "LogoPosition"), QString("90 45 22 21")) << "the logo's place is stored";
    EXPECT_TRUE(frm->isHidden());
    EXPECT_TRUE(Ctl<QLabel>(frm, "lblLoadHint")->text().isEmpty());
    EXPECT_EQ(setting("ComName"), pty);
    EXPECT_FALSE(Public().Dict.lstParamProperty.isEmpty()) << "loaded before the channel";
    ASSERT_NE(frm->LocalChannel(), nullptr);
    // Finding the unit takes an exchange over the port after the login has ended, hence a wait of
    // up to eight seconds.
    ASSERT_TRUE(WaitFor([&] { return !host.shown.isEmpty(); }, 8000)) << unit.Stderr().toStdString();
    EXPECT_EQ(host.shown[0].type, "01");
    EXPECT_EQ(host.shown[0].code, "DEMO0001");
    EXPECT_EQ(dialogs.Verify(), "");

    // A remote login attempt closes the port; the channel is kept.
    TLocalCom* com = frm->LocalChannel();
    Ctl<QRadioButton>(frm, "rdoRemote")->click();
    // With the name empty the attempt stops at the first check, which shows that the port is
    // closed even when no connection is tried.
    Ctl<QLineEdit>(frm, "edtUserName")->clear();
    dialogs.Expect(TDialogKind::Information, "Please enter the user name.");
    Ctl<QPushButton>(frm, "btnLogin")->click();
    EXPECT_FALSE(com->Comm().IsOpen());
    EXPECT_EQ(frm->LocalChannel(), com);
}

// The port opens without blocking the window: the login goes on once the
// unit has settled, and only the login's own open logs in.
TEST_F(LocalLogin, LoginGoesOnWhenTheUnitHasSettled)
{
    startUnit();
    writeIni("[Set]\nRemoteMode=0\nExtraComPorts=" + pty + "\nComName=" + pty + "\n");
    create();
    // Replaces the fixture's hook and so must come before the click that makes the channel. A
    // minute is far longer than the test runs, which leaves it to the test to end the settling by
    // calling OpenSettled().
    frm->SetLocalComSetup([](TLocalCom& com) { com.SetOpenSettleMs(60000); });
    frm->show();
    Ctl<QPushButton>(frm, "btnLogin")->click();
    TLocalCom* com = frm->LocalChannel();
    ASSERT_NE(com, nullptr);
    ASSERT_TRUE(com->Settling());
    EXPECT_TRUE(host.logins.isEmpty());
    EXPECT_FALSE(frm->isHidden());
    EXPECT_EQ(Ctl<QLabel>(frm, "lblLoadHint")->text(), "Please wait,login loading data...");
    EXPECT_FALSE(Ctl<QPushButton>(frm, "btnLogin")->isEnabled()) << "no second login while this one waits";
    EXPECT_FALSE(Ctl<QPushButton>(frm, "btnExit")->isEnabled());
    // The box moves while the unit settles: the login is still the opened port's.
    Ctl<QComboBox>(frm, "cboCom")->setCurrentIndex(-1);

    com->OpenSettled();
    EXPECT_EQ(host.logins, QList<bool>{false});
    EXPECT_TRUE(frm->isHidden());
    EXPECT_TRUE(idle());
    EXPECT_EQ(setting("ComName"), pty);
    EXPECT_EQ(frm->LocalLoginPort(), pty);

    // The main window opening the port again is no second login.
    com->OpenCom(pty);
    com->OpenSettled();
    EXPECT_EQ(host.logins, QList<bool>{false});
    EXPECT_EQ(dialogs.Verify(), "");
}

// A pseudo-terminal's path is long: the list shows it whole, and its
// tooltip too, where the closed box cuts it.
TEST_F(LocalLogin, ComListIsAsWideAsItsLongestPath)
{
    const QString port = dir.filePath("a-pseudo-terminal-with-a-rather-long-device-name-ttyOrbel");
    // A plain file is enough, since the path needs to exist to be listed and this test never opens
    // it as a port.
    QFile file(port);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    writeIni("[Set]\nRemoteMode=0\nExtraComPorts=" + port + "\n");
    create();
    frm->show();
    const int item = Ctl<QComboBox>(frm, "cboCom")->findText(port);
    ASSERT_GE(item, 0);
    // Measured with the list's own font, which may differ from the box's.
    const int textWidth = QFontMetrics(Ctl<QComboBox>(frm, "cboCom")->view()->font()).horizontalAdvance(port);
    ASSERT_GT(textWidth, Ctl<QComboBox>(frm, "cboCom")->width()) << "the case needs a path wider than the box";
    // The first round checks the list as built for show(), and its drop-down rebuilds the list for
    // the second. The entry is looked up again each time because a rebuild may move it.
    for (int round = 0; round < 2; ++round) {  // as shown, and rebuilt by a drop-down
        EXPECT_GT(Ctl<QComboBox>(frm, "cboCom")->view()->minimumWidth(), textWidth) << round;
        EXPECT_EQ(Ctl<QComboBox>(frm, "cboCom")->itemData(Ctl<QComboBox>(frm, "cboCom")->findText(port), Qt::ToolTipRole).toString(), port) << round;
        Ctl<QComboBox>(frm, "cboCom")->showPopup();
        EXPECT_GT(Ctl<QComboBox>(frm, "cboCom")->view()->window()->width(), textWidth) << "the open list, " << round;
        Ctl<QComboBox>(frm, "cboCom")->hidePopup();
    }
    Ctl<QComboBox>(frm, "cboCom")->setCurrentIndex(Ctl<QComboBox>(frm, "cboCom")->findText(port));
    EXPECT_EQ(Ctl<QComboBox>(frm, "cboCom")->toolTip(), port);
}

TEST_F(LocalLogin, MissingPortAndClose)
{
    writeIni("[Set]\nRemoteMode=0\nComName=/dev/no-such-port\n");
    create();
    frm->show();
    EXPECT_TRUE(Ctl<QComboBox>(frm, "cboCom")->currentText().isEmpty());
    EXPECT_EQ(frm->focusWidget(), Ctl<QComboBox>(frm, "cboCom"));
    dialogs.Expect(TDialogKind::Information, "Please select a serial port.");
    // Enter in the box acts like the Login button. With nothing selected the login stops before a
    // channel is made, so the pointer stays null.
    QTest::keyClick(Ctl<QComboBox>(frm, "cboCom"), Qt::Key_Return);
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_EQ(frm->LocalChannel(), nullptr);

    // Typed characters are discarded; each drop-down rebuilds the list.
    QTest::keyClicks(Ctl<QComboBox>(frm, "cboCom"), "Cl");
    EXPECT_TRUE(Ctl<QComboBox>(frm, "cboCom")->currentText().isEmpty());
    // Emptied by hand, so that the entries found after the drop-down can come from the rebuild
    // alone.
    Ctl<QComboBox>(frm, "cboCom")->clear();
    Ctl<QComboBox>(frm, "cboCom")->showPopup();
    Ctl<QComboBox>(frm, "cboCom")->hidePopup();
    ASSERT_GE(Ctl<QComboBox>(frm, "cboCom")->count(), 1);
    EXPECT_EQ(Ctl<QComboBox>(frm, "cboCom")->itemText(Ctl<QComboBox>(frm, "cboCom")->count() - 1), "Close");

    // "Close" is tried as a port name, and fails.
    Ctl<QComboBox>(frm, "cboCom")->setCurrentIndex(Ctl<QComboBox>(frm, "cboCom")->count() - 1);
    dialogs.Expect(TDialogKind::Error, "Open Com Fail");
    Ctl<QPushButton>(frm, "btnLogin")->click();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(frm->isVisible());
    EXPECT_TRUE(host.logins.isEmpty());
    // The failed open leaves the saved port as it was; "Close" is not written in its place.
    EXPECT_EQ(setting("ComName"), "/dev/no-such-port");
}

}  // namespace
