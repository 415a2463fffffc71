/*
 * Triggers actions of the main window's tree and checks the messages that go out, the node icons
 * and the menu items shown. The first two tests read messages back with nextMessage; the last two
 * log in to a server. A TDialogRecorder is told the next question and its answer before an action
 * is triggered, and Verify returns an empty string when questions and expectations agreed. A node
 * is made current before PopupMenu1Popup runs, because the item states read afterwards belong to
 * that node.
 */
#include "tests/mainwindow/MainWindowFixture.h"

namespace {

// Equipment code, unit and name go into one message: *01OBL000042@0304800101#Shed* for the reboot,
// and the same with 04810101 for the restore.
TEST_F(MainWindowWithPeer, RebootAndRestoreSendAfterYes)
{
    auto& booster = Public().Booster;
    booster.OperateEquipmentCode = "OBL000042";
    booster.OperateEquipmentName = "Shed";
    const struct {
        QAction* Item;
        const char* Question;
        const char* Unit;
    } cases[] = {
        {action("miReboot"), "Do you want to Reboot Orbel?", "04800101"},
        {action("miRestoreDefault"), "Do you want to Restore Default Settings?", "04810101"},
    };
    TDialogRecorder dialogs;
    for (const auto& c : cases) {
        EXPECT_EQ(c.Item->text(), c.Item == action("miReboot") ? "Reboot Orbel" : "Restore Default Settings");
        dialogs.ExpectConfirm(TDialogAnswer::No, c.Question);
        c.Item->trigger();
        // The request spacing holds queries, not these commands.
        frm->Engine().timIntervalClick().start();
        dialogs.ExpectConfirm(TDialogAnswer::Yes, c.Question);
        c.Item->trigger();
        // No and Yes would send the same text, so a message sent after No does not show here but
        // as a leftover read by a later nextMessage.
        EXPECT_EQ(nextMessage(), QString("*01OBL000042@03") + c.Unit + "#Shed*") << "No sends nothing";
    }
    // With no booster current the command goes nowhere.
    booster.OperateEquipmentCode.clear();
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to Reboot Orbel?");
    action("miReboot")->trigger();
    // This action's own message serves as a marker: *5001* arriving next shows that the reboot
    // without a code left nothing ahead of it.
    action("miRestartComputer")->setVisible(true);
    action("miRestartComputer")->trigger();
    EXPECT_EQ(nextMessage(), "*5001*");
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(MainWindowWithPeer, SuperUserSuspendsAndResumesAUser)
{
    Public().Login.SuperUser = true;
    auto* bob = new QTreeWidgetItem(view(), QStringList{"bob"});
    frm->Tree().SetNodeIcon(bob, TEquipmentTree::IconUser, TEquipmentTree::IconUser);
    view()->setCurrentItem(bob);
    frm->PopupMenu1Popup();
    EXPECT_TRUE(action("miSuspend")->isVisible());
    EXPECT_FALSE(action("miSuspend")->isChecked());
    EXPECT_FALSE(action("miReboot")->isVisible());
    EXPECT_FALSE(action("miReport")->isVisible()) << "a user has no month of values";

    TDialogRecorder dialogs;
    dialogs.ExpectConfirm(TDialogAnswer::No, "Do you want to suspend this user?");
    action("miSuspend")->trigger();
    EXPECT_EQ(TEquipmentTree::NodeIcon(bob), TEquipmentTree::IconUser);
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to suspend this user?");
    action("miSuspend")->trigger();
    EXPECT_EQ(nextMessage(), "*0201bob*") << "No sends nothing";
    EXPECT_EQ(TEquipmentTree::NodeIcon(bob), TEquipmentTree::IconUserSuspended);
    frm->PopupMenu1Popup();
    EXPECT_TRUE(action("miSuspend")->isChecked());

    // Resuming does not ask.
    action("miSuspend")->trigger();
    // The same command as the suspend with its last digit changed: 0201 suspends, 0200 resumes.
    EXPECT_EQ(nextMessage(), "*0200bob*");
    EXPECT_EQ(TEquipmentTree::NodeIcon(bob), TEquipmentTree::IconUser);

    // Only the super user suspends; a message that cannot go out changes nothing.
    Public().Login.SuperUser = false;
    action("miSuspend")->trigger();
    // Super user again, so the closed link is the one thing that keeps the next trigger from
    // changing the icon.
    Public().Login.SuperUser = true;
    frm->Link().Close();
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to suspend this user?");
    action("miSuspend")->trigger();
    EXPECT_EQ(TEquipmentTree::NodeIcon(bob), TEquipmentTree::IconUser);
    EXPECT_EQ(dialogs.Verify(), "");
}

// The "Create Folder" button reaches the server and its reply adds the folder.
TEST_F(MainWindowAgainstServer, CreateFolderButton)
{
    login("demo", "demo1234");
    // The tree fills after the login has been answered, so the click waits for the first booster;
    // on a timeout the server's error output is printed.
    ASSERT_TRUE(WaitFor([&] { return !boosters(view()).isEmpty(); })) << server->Stderr().toStdString();
    TDialogRecorder dialogs;
    dialogs.ExpectInput("Bob's Shed");
    child<QPushButton>("btnCreateFolder")->click();
    ASSERT_TRUE(WaitFor([&] { return !view()->findItems("Bob's Shed", Qt::MatchExactly).isEmpty(); }))
        << server->Stderr().toStdString();
    QTreeWidgetItem* folder = view()->findItems("Bob's Shed", Qt::MatchExactly).first();
    EXPECT_EQ(TEquipmentTree::NodeIcon(folder), TEquipmentTree::IconFolder);
    view()->setCurrentItem(folder);
    EXPECT_TRUE(child("pnSite")->isHidden());
    frm->PopupMenu1Popup();
    EXPECT_TRUE(action("miDelFolder")->isVisible());
    EXPECT_FALSE(action("miDelEquipment")->isVisible());
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(MainWindowAgainstServer, SuperUserSeesEveryUser)
{
    login("super", "super1234", true);
    ASSERT_TRUE(WaitFor([&] { return view()->topLevelItemCount() >= 2; })) << server->Stderr().toStdString();
    EXPECT_TRUE(child("pnAddBooster")->isHidden());
    EXPECT_TRUE(frm->StatusText().contains("   UserName:SuperUser   LoginTime:")) << frm->StatusText().toStdString();
    // The super user's account is not kept by the account window.
    EXPECT_FALSE(frm->findChild<QMenu*>("miRegisterOperate")->menuAction()->isVisible());
    EXPECT_FALSE(frm->findChild<QAction*>("miModifyPassword")->isVisible());
}

}  // namespace
