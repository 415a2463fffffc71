// The registration and account windows: their checks in order, the
// purchased-extension box, and their requests answered by `orbelsim server`.
#include "tests/channels/ChannelTestSupport.h"
#include "tests/common/Controls.h"
#include "widgets/DialogService.h"
#include "accounts/FindPasswordF.h"
#include "accounts/ModifyPasswordF.h"
#include "channels/PendingRequests.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "accounts/RegistF.h"
#include "channels/ServerLink.h"
#include "channels/ServerMessages.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One way to spoil otherwise valid input and the single box that must follow. Focus points at an
// edit of the window under test, so a table of cases must not outlive that window.
struct TCheckCase {
    const char* Name;
    std::function<void()> Change;  // spoils the valid input
    TDialogKind Kind;
    QString Text;
    QLineEdit* Focus;
};

// Runs each case on freshly valid input: the one box it expects, the focus
// in its field, nothing else.
void RunChecks(QWidget* window, const std::function<void()>& valid, QPushButton* button,
               const QList<TCheckCase>& cases)
{
    for (const TCheckCase& c : cases) {
        // A recorder of its own for each case keeps a missing or surplus box from being charged to
        // the next one; the case name labels both failures.
        TDialogRecorder dialogs;
        // Valid input has to be restored before the change, because the previous case left its own
        // fault in the edits. With two faults present, the box would depend on which check comes
        // first.
        valid();
        c.Change();
        // The expectation must stand before the click, since click() runs the handler and its box
        // before it returns. For the same reason Verify can follow without any wait.
        dialogs.Expect(c.Kind, c.Text);
        button->click();
        EXPECT_EQ(dialogs.Verify(), "") << c.Name;
        // QWidget::focusWidget() gives the child that last took focus inside this window, so the
        // check does not need the window to be the active one on the desktop.
        EXPECT_EQ(window->focusWidget(), c.Focus) << c.Name;
    }
}

// The box as a user leaves it: unticked with its edit empty, or ticked with
// `from` typed in.
void SetPurchased(QCheckBox* box, QLineEdit* edit, bool ticked, const char* from = "")
{
    // Goes through click() because setChecked() would not emit clicked(), and the window's
    // reaction to a user's click is part of what is tested. A click toggles, so it is sent only
    // when the state differs; otherwise a box that is already right would be flipped.
    if (box->isChecked() != ticked) box->click();
    edit->setText(from);
}

// Base for the account tests: it gives each test a link of its own and global state that starts
// and ends in its reset form. No connection is made here, so tests that use this fixture directly
// can only exercise what the windows do by themselves.
class AccountsBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPublicState();
        link = std::make_unique<TServerLink>();
        link->SetIntervals(5, 100000, 200);
    }
    void TearDown() override
    {
        // The windows built on this link are locals of the test body and are already destroyed
        // here, so no window is left referring to it. The globals are reset after the link is
        // gone, and the next test finds nothing of this one.
        link.reset();
        ResetPublicState();
    }
    std::unique_ptr<TServerLink> link;
};

using AccountWindows = AccountsBase;

// The Tab key walks each window's fields top to bottom, the shared contact
// rows included, and stops at the window's button.
TEST_F(AccountWindows, TabWalksTheFieldsInTheirRows)
{
    const auto chain = [](QWidget* from, int steps) {
        QStringList names;
        QWidget* at = from;
        for (int i = 0; i < steps; ++i, at = at->nextInFocusChain()) {
            while (at->focusPolicy() == Qt::NoFocus || !at->isEnabled()) at = at->nextInFocusChain();
            names << at->objectName();
        }
        return names;
    };
    TfrmRegist regist(*link);
    regist.show();
    SetPurchased(Ctl<QCheckBox>(regist, "chkPurchased"), Ctl<QLineEdit>(regist, "edtPurchased"), true);
    EXPECT_EQ(chain(Ctl<QLineEdit>(regist, "edtUserName"), 8),
              (QStringList{"edtUserName", "edtPassword", "edtConfirmPassword", "edtEmail", "edtUserPhone",
                           "chkPurchased", "edtPurchased", "btnRegister"}));
    TfrmModifyPassword account(*link);
    account.show();
    SetPurchased(Ctl<QCheckBox>(account, "chkPurchased"), Ctl<QLineEdit>(account, "edtPurchased"), true);
    EXPECT_EQ(chain(Ctl<QLineEdit>(account, "edtEmail"), 5),
              (QStringList{"edtEmail", "edtUserPhone", "chkPurchased", "edtPurchased", "btnModify2"}));
}

TEST_F(AccountWindows, RegistrationChecksInTheirOrder)
{
    TfrmRegist w(*link);
    QLineEdit* const edtPassword = Ctl<QLineEdit>(w, "edtPassword");
    QLineEdit* const edtConfirmPassword = Ctl<QLineEdit>(w, "edtConfirmPassword");
    QLineEdit* const edtUserName = Ctl<QLineEdit>(w, "edtUserName");
    QLineEdit* const edtPurchased = Ctl<QLineEdit>(w, "edtPurchased");
    QLineEdit* const edtEmail = Ctl<QLineEdit>(w, "edtEmail");
    QLineEdit* const edtUserPhone = Ctl<QLineEdit>(w, "edtUserPhone");
    QCheckBox* const chkPurchased = Ctl<QCheckBox>(w, "chkPurchased");
    w.show();
    EXPECT_EQ(w.windowTitle(), "User Registration");
    EXPECT_EQ(edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edtConfirmPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edtUserName->maxLength(), 50);
    EXPECT_EQ(edtPurchased->accessibleName(), "Purchased from");
    EXPECT_EQ(edtConfirmPassword->accessibleName(), "Confirm Password");
    auto valid = [&] {
        edtUserName->setText("newbie");
        edtPassword->setText("pw1");
        edtConfirmPassword->setText("pw1");
        edtEmail->setText("n@x.org");
        edtUserPhone->setText("555");
        SetPurchased(chkPurchased, edtPurchased, false);
    };
    auto tick = [&](const char* from) { SetPurchased(chkPurchased, edtPurchased, true, from); };
    const auto I = TDialogKind::Information;
    const auto E = TDialogKind::Error;
    RunChecks(&w, valid, Ctl<QPushButton>(w, "btnRegister"),
              {
                  {"user empty", [&] { edtUserName->clear(); }, I, "Please enter username.", edtUserName},
                  {"user *", [&] { edtUserName->setText("a*b"); }, I, "UserName cannot contain '*' char.",
                   edtUserName},
                  {"user * before password empty", [&] { edtUserName->setText("a*"), edtPassword->clear(); },
                   I, "UserName cannot contain '*' char.", edtUserName},
                  {"user ;@", [&] { edtUserName->setText("a;@b"); }, I, "UserName cannot contain ';@'.",
                   edtUserName},
                  {"password empty", [&] { edtPassword->clear(); }, I, "Please enter password.", edtPassword},
                  {"password *", [&] { edtPassword->setText("p*"), edtConfirmPassword->setText("p*"); }, I,
                   "Password cannot contain '*' char.", edtPassword},
                  {"password %@%", [&] { edtPassword->setText("p%@%"), edtConfirmPassword->setText("p%@%"); },
                   I, "Password cannot contain '%@%'.", edtPassword},
                  {"e-mail empty", [&] { edtEmail->clear(); }, E, "Enter a valid email address.", edtEmail},
                  {"e-mail without @", [&] { edtEmail->setText("nx.org"); }, E, "Enter a valid email address.",
                   edtEmail},
                  {"e-mail *", [&] { edtEmail->setText("n*@x"); }, I, "Email cannot contain '*' char.", edtEmail},
                  {"e-mail ;@", [&] { edtEmail->setText("n@x;@y"); }, I, "Email cannot contain ';@'.", edtEmail},
                  {"phone empty", [&] { edtUserPhone->clear(); }, I, "Enter User Phone Number", edtUserPhone},
                  {"phone *", [&] { edtUserPhone->setText("5*5"); }, I, "Phone cannot contain '*' char.",
                   edtUserPhone},
                  {"phone ##@@", [&] { edtUserPhone->setText("5##@@5"); }, I, "Phone cannot contain '##@@'.",
                   edtUserPhone},
                  {"ticked, from empty", [&] { tick(""); }, I, "Enter Purchased from", edtPurchased},
                  {"ticked, from *", [&] { tick("Shop*"); }, I, "Purchased cannot contain '*' char.", edtPurchased},
                  {"ticked, from %@%", [&] { tick("a%@%b"); }, I, "Purchased cannot contain '%@%'.", edtPurchased},
                  // Unticked, the text still goes: the refusal ticks the box so
                  // that its edit can take the focus.
                  {"unticked, from ;@", [&] { tick("a;@b"), chkPurchased->click(); }, I,
                   "Purchased cannot contain ';@'.", edtPurchased},
                  {"confirmation differs", [&] { edtConfirmPassword->setText("pw2"); }, E,
                   "Password and confirm password is not the same.", edtConfirmPassword},
                  {"phone before confirmation", [&] { edtConfirmPassword->setText("pw2"), edtUserPhone->clear(); },
                   I, "Enter User Phone Number", edtUserPhone},
              });
}

TEST_F(AccountWindows, ModifyChecksInTheirOrder)
{
    Public().Login.OperateUserName = "demo";
    TfrmModifyPassword w(*link);
    QLineEdit* const edtOldPassword = Ctl<QLineEdit>(w, "edtOldPassword");
    QLineEdit* const edtNewPassword = Ctl<QLineEdit>(w, "edtNewPassword");
    QLineEdit* const edtConfirmPassword = Ctl<QLineEdit>(w, "edtConfirmPassword");
    QLineEdit* const edtEmail = Ctl<QLineEdit>(w, "edtEmail");
    QLineEdit* const edtUserPhone = Ctl<QLineEdit>(w, "edtUserPhone");
    QLineEdit* const edtPurchased = Ctl<QLineEdit>(w, "edtPurchased");
    w.show();
    EXPECT_EQ(w.windowTitle(), "Modify User Information");
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtUserName")->text(), "demo");
    EXPECT_TRUE(Ctl<QLineEdit>(w, "edtUserName")->isReadOnly());
    EXPECT_EQ(w.focusWidget(), edtOldPassword);
    EXPECT_EQ(Ctl<QPushButton>(w, "btnModify1")->text(), "Modify");
    EXPECT_EQ(Ctl<QPushButton>(w, "btnModify2")->text(), "Modify");
    auto validPassword = [&] {
        edtOldPassword->setText("old");
        edtNewPassword->setText("new");
        edtConfirmPassword->setText("new");
    };
    const auto I = TDialogKind::Information;
    const auto E = TDialogKind::Error;
    RunChecks(&w, validPassword, Ctl<QPushButton>(w, "btnModify1"),
              {
                  {"old empty", [&] { edtOldPassword->clear(); }, I, "Please enter old password.", edtOldPassword},
                  {"old *", [&] { edtOldPassword->setText("o*"); }, I, "Old Password cannot contain '*' char.",
                   edtOldPassword},
                  {"old ;@", [&] { edtOldPassword->setText("o;@"); }, I, "Old Password cannot contain ';@'.",
                   edtOldPassword},
                  {"new empty", [&] { edtNewPassword->clear(); }, I, "Please enter new password.", edtNewPassword},
                  {"new *", [&] { edtNewPassword->setText("n*"), edtConfirmPassword->setText("n*"); }, I,
                   "New Password cannot contain '*' char.", edtNewPassword},
                  {"new ##@@", [&] { edtNewPassword->setText("##@@"), edtConfirmPassword->setText("##@@"); }, I,
                   "New Password cannot contain '##@@'.", edtNewPassword},
                  {"confirmation differs", [&] { edtConfirmPassword->setText("nex"); }, E,
                   "New password and confirm password is not the same.", edtConfirmPassword},
              });

    auto validDetails = [&] {
        edtEmail->setText("d@x.org");
        edtUserPhone->setText("555");
        SetPurchased(Ctl<QCheckBox>(w, "chkPurchased"), edtPurchased, false);
    };
    auto tick = [&](const char* from) { SetPurchased(Ctl<QCheckBox>(w, "chkPurchased"), edtPurchased, true, from); };
    RunChecks(&w, validDetails, Ctl<QPushButton>(w, "btnModify2"),
              {
                  {"e-mail empty", [&] { edtEmail->clear(); }, E, "Enter a valid email address.", edtEmail},
                  {"e-mail without @", [&] { edtEmail->setText("dx"); }, E, "Enter a valid email address.",
                   edtEmail},
                  {"e-mail *", [&] { edtEmail->setText("d*@x"); }, I, "Email cannot contain '*' char.", edtEmail},
                  {"phone empty", [&] { edtUserPhone->clear(); }, I, "Enter User Phone Number", edtUserPhone},
                  {"phone *", [&] { edtUserPhone->setText("5*"); }, I, "UserPhone cannot contain '*' char.",
                   edtUserPhone},
                  {"phone ;@", [&] { edtUserPhone->setText("5;@6"); }, I, "UserPhone cannot contain ';@'.",
                   edtUserPhone},
                  {"ticked, from empty", [&] { tick(""); }, I, "Enter Purchased from", edtPurchased},
                  {"ticked, from *", [&] { tick("S*"); }, I, "Purchased cannot contain '*' char.", edtPurchased},
              });
}

TEST_F(AccountWindows, FindPasswordChecksAndFocus)
{
    TfrmFindPassword w(*link, [] { return QString("127.0.0.1"); });
    QLineEdit* const edtUserName = Ctl<QLineEdit>(w, "edtUserName");
    QLineEdit* const edtEmail = Ctl<QLineEdit>(w, "edtEmail");
    w.show();
    EXPECT_EQ(w.windowTitle(), "Find Password");
    EXPECT_EQ(w.focusWidget(), edtUserName) << "no user name copied in";
    w.hide();
    edtUserName->setText("demo");
    w.show();
    EXPECT_EQ(w.focusWidget(), edtEmail) << "the login window copied its user name in";
    auto valid = [&] {
        edtUserName->setText("demo");
        edtEmail->setText("demo@example.com");
    };
    const auto I = TDialogKind::Information;
    RunChecks(&w, valid, Ctl<QPushButton>(w, "btnFind"),
              {
                  {"user empty", [&] { edtUserName->clear(); }, I, "Please enter username.", edtUserName},
                  {"user %@%", [&] { edtUserName->setText("de%@%mo"); }, I, "UserName cannot contain '%@%'.",
                   edtUserName},
                  {"e-mail empty", [&] { edtEmail->clear(); }, I, "Please enter E-mail.", edtEmail},
                  {"e-mail *", [&] { edtEmail->setText("d*@x"); }, I, "Email cannot contain '*' char.", edtEmail},
                  {"e-mail %@%", [&] { edtEmail->setText("d%@%x"); }, I, "Email cannot contain '%@%'.", edtEmail},
              });
}

// The box's Tag is what the requests send; its edit is usable only ticked.
TEST_F(AccountWindows, PurchasedExtensionBoxInBothWindows)
{
    TfrmRegist regist(*link);
    TfrmModifyPassword modify(*link);
    for (auto [window, box, edit] :
         {std::tuple<QWidget*, QCheckBox*, QLineEdit*>{&regist, Ctl<QCheckBox>(regist, "chkPurchased"),
                                                       Ctl<QLineEdit>(regist, "edtPurchased")},
          {&modify, Ctl<QCheckBox>(modify, "chkPurchased"), Ctl<QLineEdit>(modify, "edtPurchased")}}) {
        window->show();
        const QColor grey = edit->palette().color(QPalette::Base);
        EXPECT_EQ(Tag(box), 0);
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_NE(grey, QColor(Qt::white));
        box->click();
        EXPECT_EQ(Tag(box), 1);
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(window->focusWidget(), edit);
        box->click();
        EXPECT_EQ(Tag(box), 0);
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_EQ(edit->palette().color(QPalette::Base), grey);
    }
}

// The replies that the demo server cannot be brought to give.
TEST_F(AccountWindows, FailureRepliesKeepTheWindowsOpen)
{
    TDialogRecorder dialogs;
    TfrmRegist regist(*link);
    TfrmModifyPassword modify(*link);
    regist.show();
    modify.show();
    Public().Login.OperatePassword = "kept";
    dialogs.Expect(TDialogKind::Error, "Registration failed.");
    dialogs.Expect(TDialogKind::Error, "Password modified failed.");
    regist.ServerCdsUserRegister("03", {});
    modify.ServerCdsModifyPassword("02", {});
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(regist.isVisible());
    EXPECT_TRUE(modify.isVisible());
    EXPECT_EQ(Public().Login.OperatePassword, "kept");
}

// Against `orbelsim server --seed demo`, on a link of the test's own.
class AccountsOnServer : public AccountsBase {
protected:
    void SetUp() override
    {
        AccountsBase::SetUp();
        ASSERT_TRUE(dir.isValid());
        startServer();
        Public().Login.RemoteMode = true;
        ASSERT_TRUE(ConnectAndWait(*link, "127.0.0.1"));
        link->timRecPackage.start();
    }
    void startServer()
    {
        server = std::make_unique<TPeerProcess>();
        // A restarted server keeps its port and its database.
        ASSERT_TRUE(StartDemoServer(*server, port, dir.filePath("server.db"),
                                    {"--outbox", dir.filePath("outbox.txt")}))
            << server->Stderr().toStdString();
        Public().Settings.ServerPort = port;
    }
    // "09" with the status of the reply.
    QString login(const QString& user, const QString& password)
    {
        QString status;
        link->SetHandler(0x09, [&](const QString& s) { status = s; });
        link->Send(ServerMessage::Login(user, password).Text);
        WaitFor([&] { return !status.isEmpty(); });
        link->RemoveHandler(0x09);
        if (status != "01" && status != "02" && status != "03" && status != "04") {
            Public().Login.OperateUserName = user;
            Public().Login.OperatePassword = password;
        }
        return status;
    }
    // Waits for the boxes expected so far to have been shown.
    bool replied(const TDialogRecorder& dialogs) { return WaitFor([&] { return dialogs.PendingCount() == 0; }); }

    // Declared before the server, so it is destroyed after it: members go in reverse order, and
    // the database file must not be removed while the server object still exists.
    QTemporaryDir dir;
    quint16 port = 0;
    std::unique_ptr<TPeerProcess> server;
};

TEST_F(AccountsOnServer, RegistrationRefusalsThenSuccess)
{
    TDialogRecorder dialogs;
    TfrmRegist w(*link);
    QLineEdit* const edtUserName = Ctl<QLineEdit>(w, "edtUserName");
    QLineEdit* const edtEmail = Ctl<QLineEdit>(w, "edtEmail");
    QCheckBox* const chkPurchased = Ctl<QCheckBox>(w, "chkPurchased");
    QStringList registered;
    w.OnRegistered = [&](const QString& user) { registered << user; };
    w.show();
    auto fill = [&](const char* user, const char* email) {
        edtUserName->setText(user);
        Ctl<QLineEdit>(w, "edtPassword")->setText("fresh1");
        Ctl<QLineEdit>(w, "edtConfirmPassword")->setText("fresh1");
        edtEmail->setText(email);
        Ctl<QLineEdit>(w, "edtUserPhone")->setText("555-0100");
    };
    struct TCase {
        const char* User;
        const char* Email;
        const char* Text;
        QLineEdit* Focus;
    };
    const TCase refusals[] = {
        {"demo", "other@example.com", "Exist same user name.", edtUserName},
        {"newbie", "demo@example.com", "E-mail has been used.", edtEmail},
    };
    for (const TCase& c : refusals) {
        fill(c.User, c.Email);
        dialogs.Expect(TDialogKind::Error, c.Text);
        Ctl<QPushButton>(w, "btnRegister")->click();
        ASSERT_TRUE(replied(dialogs)) << c.Text << server->Stderr().toStdString();
        EXPECT_EQ(w.focusWidget(), c.Focus) << c.Text;
        EXPECT_TRUE(w.isVisible());
    }

    fill("new'bie", "newbie@example.com");
    chkPurchased->click();
    Ctl<QLineEdit>(w, "edtPurchased")->setText("Bob's Radio; @Shop");
    dialogs.Expect(TDialogKind::Information, "Registered successfully.");
    Ctl<QPushButton>(w, "btnRegister")->click();
    ASSERT_TRUE(replied(dialogs)) << server->Stderr().toStdString();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_EQ(registered, QStringList{"new'bie"});
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    for (QLineEdit* e : {edtUserName, Ctl<QLineEdit>(w, "edtPassword"), Ctl<QLineEdit>(w, "edtConfirmPassword"),
                         edtEmail, Ctl<QLineEdit>(w, "edtUserPhone"), Ctl<QLineEdit>(w, "edtPurchased")})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_FALSE(chkPurchased->isChecked());
    EXPECT_EQ(Tag(chkPurchased), 0);
    EXPECT_EQ(login("new'bie", "fresh1"), "00") << "the server holds the new account";
}

TEST_F(AccountsOnServer, PasswordChangeIsUsedByTheReloginAfterADrop)
{
    ASSERT_EQ(login("demo", "demo1234"), "00");
    TDialogRecorder dialogs;
    TfrmModifyPassword w(*link);
    QLineEdit* const edtOldPassword = Ctl<QLineEdit>(w, "edtOldPassword");
    w.show();
    edtOldPassword->setText("wrong");
    Ctl<QLineEdit>(w, "edtNewPassword")->setText("n3w-pass");
    Ctl<QLineEdit>(w, "edtConfirmPassword")->setText("n3w-pass");
    dialogs.Expect(TDialogKind::Error, "Old Password Error.");
    Ctl<QPushButton>(w, "btnModify1")->click();
    ASSERT_TRUE(replied(dialogs)) << server->Stderr().toStdString();
    EXPECT_EQ(w.focusWidget(), edtOldPassword);
    EXPECT_EQ(Public().Login.OperatePassword, "demo1234");
    // Opened again: a success nobody asked for does not bring back the
    // password the last opening sent.
    w.hide();
    w.show();
    link->RecServerPackStr.Append("*0B00*");
    link->timRecPackageTimer();
    EXPECT_EQ(Public().Login.OperatePassword, "demo1234");
    EXPECT_TRUE(w.isVisible());
    Ctl<QLineEdit>(w, "edtNewPassword")->setText("n3w-pass");
    Ctl<QLineEdit>(w, "edtConfirmPassword")->setText("n3w-pass");

    edtOldPassword->setText("demo1234");
    dialogs.Expect(TDialogKind::Information, "Password modified successfully.");
    Ctl<QPushButton>(w, "btnModify1")->click();
    ASSERT_TRUE(replied(dialogs)) << server->Stderr().toStdString();
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(Public().Login.OperatePassword, "n3w-pass");

    // The server goes and comes back: the automatic re-login must carry the
    // new password, which the server now holds.
    QStringList relogins;
    QObject::connect(link.get(), &TServerLink::ReloginAnswered, [&](const QString& s) { relogins << s; });
    server->Stop();
    startServer();
    ASSERT_TRUE(WaitFor([&] { return !relogins.isEmpty(); }, 10000)) << server->Stderr().toStdString();
    EXPECT_EQ(relogins.first(), "00");
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(AccountsOnServer, DetailsChange)
{
    ASSERT_EQ(login("demo", "demo1234"), "00");
    TDialogRecorder dialogs;
    TfrmModifyPassword w(*link);
    QLineEdit* const edtEmail = Ctl<QLineEdit>(w, "edtEmail");
    w.show();
    edtEmail->setText("field@example.com");
    Ctl<QLineEdit>(w, "edtUserPhone")->setText("555");
    dialogs.Expect(TDialogKind::Error, "E-mail has been used.");
    Ctl<QPushButton>(w, "btnModify2")->click();
    ASSERT_TRUE(replied(dialogs)) << server->Stderr().toStdString();
    EXPECT_EQ(w.focusWidget(), edtEmail);
    EXPECT_TRUE(w.isVisible());

    edtEmail->setText("demo.new@example.com");
    Ctl<QCheckBox>(w, "chkPurchased")->click();
    Ctl<QLineEdit>(w, "edtPurchased")->setText("O'Neil Radio");
    dialogs.Expect(TDialogKind::Information, "Info has been updated.");
    Ctl<QPushButton>(w, "btnModify2")->click();
    ASSERT_TRUE(replied(dialogs)) << server->Stderr().toStdString();
    EXPECT_TRUE(w.isHidden());

    // The server holds the new address: a new account may not take it.
    TfrmRegist regist(*link);
    regist.show();
    Ctl<QLineEdit>(regist, "edtUserName")->setText("late");
    Ctl<QLineEdit>(regist, "edtPassword")->setText("p");
    Ctl<QLineEdit>(regist, "edtConfirmPassword")->setText("p");
    Ctl<QLineEdit>(regist, "edtEmail")->setText("demo.new@example.com");
    Ctl<QLineEdit>(regist, "edtUserPhone")->setText("1");
    dialogs.Expect(TDialogKind::Error, "E-mail has been used.");
    Ctl<QPushButton>(regist, "btnRegister")->click();
    ASSERT_TRUE(replied(dialogs)) << server->Stderr().toStdString();
    EXPECT_EQ(dialogs.Verify(), "");
}

}  // namespace
