// The edit-booster and recycle-bin windows against `orbelsim server --seed
// demo`: rename, delete from the tree, restore into the folder it had, purge.
#include "tests/channels/ChannelTestSupport.h"
#include "accounts/AccountInput.h"
#include "tests/common/Controls.h"
#include "widgets/DialogService.h"
#include "mainwindow/EquipmentTree.h"
#include "channels/ServerLink.h"
#include "mainwindow/MainF.h"
#include "accounts/AddEquipmentF.h"
#include "accounts/ModifyEquipmentF.h"
#include "store/NetD.h"
#include "protocol/PublicU.h"
#include "tests/common/QueuedProbe.h"
#include "accounts/RecycleEquipmentF.h"
#include "mainwindow/BoosterEdits.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Drives the edit and recycle-bin windows the way a user would and checks the result on the
// widgets, in Public() and in the server's own database file. EquipmentWindowsTest starts a demo
// server process, logs the main window in and waits for its tree, so test bodies begin with
// boosters to select. BoosterEditsTest uses no server: its link hands outgoing messages to a list,
// replies are fed in by hand, and TEditsProbe takes the place of the main window. Long waits are
// set to ten minutes and ended by direct calls, which keeps the order of events in the test's
// hands.
QTreeWidgetItem* findNode(QTreeWidget* view, const QString& text)
{
    // The whole text must match, at any depth, and the first hit wins. A search for "Floor 1"
    // therefore does not find "Floor 1 again", but two nodes with the same text could not be told
    // apart.
    const auto found = view->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Fixture with a real server process, main window and both dialogs, built afresh for each test.
// Changes made to the boosters by one test do not reach the next, because the server's database
// lies in the fixture's temporary directory.
class EquipmentWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Public() is shared by the whole process, so it is reset before the test and again after
        // it. Otherwise the login, settings or current booster of one test would carry into the
        // next.
        ResetPublicState();
        ASSERT_TRUE(dir.isValid());
        {
            // The local database object lives only in this block. The dictionary loaded from it
            // stays in Public() and later turns type codes into names.
            TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH));
            Public().Dict.Load(db.qryLocal());
        }
        frm = std::make_unique<TfrmMain>(dir.path());
        server = std::make_unique<TPeerProcess>();
        // port is still 0 before this call, so the setting below can take it only afterwards. The
        // database path is the same one that serverColumn opens. A fatal failure here ends SetUp
        // and gtest skips the test body.
        ASSERT_TRUE(StartDemoServer(*server, port, dir.filePath("server.db"))) << server->Stderr().toStdString();
        Public().Settings.ServerPort = port;
        frm->Link().SetIntervals(5, 100000, 8000);
        frm->show();
        // As the application connects them, without waiting in modal loops.
        edit = std::make_unique<TfrmModifyEquipment>(frm->Link(), *frm, frm.get());
        bin = std::make_unique<TfrmRecycleEquipment>(frm->Link(), *frm, frm.get());
        // Passing edit as the context object ties the connection to its lifetime: once edit is
        // destroyed Qt drops the connection, and the lambda can no longer reach an empty pointer.
        QObject::connect(frm.get(), &TfrmMain::editBoosterRequested, edit.get(),
                         [this] { edit->ShowForCurrentBooster(false); });
        QObject::connect(frm.get(), &TfrmMain::editBoosterValue, edit.get(), &TfrmModifyEquipment::ResolveParameter);
        QObject::connect(frm.get(), &TfrmMain::recycleBinRequested, bin.get(), [this] { bin->open(); });
        // Short enough for tests that let the timer run out on its own. A test that has to look at
        // the state during the wait sets a much longer one.
        bin->SetRestoreWaitMs(300);
        login();
    }
    void TearDown() override
    {
        // Both dialogs have frm as their parent, and a Qt parent deletes its children. They must
        // go first, or frm would delete them and the unique_ptrs would do so again. The server
        // goes after frm, whose link talks to it. After a SetUp that stopped early, resetting an
        // empty pointer does nothing.
        edit.reset();
        bin.reset();
        frm.reset();
        server.reset();
        ResetPublicState();
    }
    void login()
    {
        QString reply;
        frm->Link().SetHandler(0x09, [&](const QString& s) { reply = s; });
        ASSERT_TRUE(ConnectAndWait(frm->Link(), "127.0.0.1"));
        // Received text is worked through when this timer fires, so the login reply below can only
        // reach its handler while it runs.
        frm->Link().timRecPackage.start();
        Public().Login.OperateUserName = "demo";
        Public().Login.OperatePassword = "demo1234";
        // A message is framed by '*', starts with a two-digit hex command and separates its fields
        // with ";@". Here the command is 09, the same number the handler above was set for.
        frm->Link().Send("*09demo;@demo1234*");
        ASSERT_TRUE(WaitFor([&] { return !reply.isEmpty(); })) << server->Stderr().toStdString();
        // The handler refers to the local variable reply, so it has to be gone before login()
        // returns.
        frm->Link().RemoveHandler(0x09);
        frm->RemoteLoginSucceeded("127.0.0.1");
        // The tree fills from a later server reply. Waiting for a known booster lets the tests
        // select nodes straight away.
        ASSERT_TRUE(WaitFor([&] { return findNode(view(), "Dock A") != nullptr; })) << server->Stderr().toStdString();
    }
    QTreeWidget* view() const { return frm->Tree().TreeView(); }
    QAction* action(const char* name) const { return frm->findChild<QAction*>(QString::fromLatin1(name)); }
    // Selects a booster and opens its edit window; false when the window did not show.
    bool openEdit(const QString& name)
    {
        QTreeWidgetItem* node = findNode(view(), name);
        if (!node) return false;
        view()->setCurrentItem(node);
        // Called directly because no menu is opened here: it brings the visibility of the menu's
        // actions up to date with the new selection, which the next line then checks.
        frm->PopupMenu1Popup();
        if (!action("miModifyEquipment")->isVisible()) return false;
        // The wait ends once the unit's identity is in (or at a deadline).
        frm->SetPropertyWaitMs(600000);
        action("miModifyEquipment")->trigger();
        // The result is ignored on purpose. If the unit has not answered within 8 seconds the wait
        // is ended all the same, and the window may still show with empty identity fields.
        WaitFor([this] { return !Ctl<QLineEdit>(edit, "edt0137")->text().isEmpty(); }, 8000);
        // Ends the ten-minute wait by hand. The window shows inside this call, so its visibility
        // can be returned at once.
        frm->PropertyWaitEnded();
        return edit->isVisible();
    }
    // One column of the server's table for a booster; empty when it has no row.
    QString serverColumn(const char* table, const char* column, const QString& code)
    {
        QString value;
        {
            // The inner block destroys the query and the connection object before removeDatabase,
            // which Qt requires: removing a connection still in use leaves its queries invalid and
            // prints a warning. It also frees the name "peek" for the next call.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
            db.setDatabaseName(dir.filePath("server.db"));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            // Table and column names cannot be bound as SQL parameters, so they are put into the
            // text, and the callers pass them as literals. The code is a value and is bound. A
            // failed query, an absent row and an empty column all come back as an empty string.
            q.prepare(QStringLiteral("select %1 from %2 where EquipmentCode = ?").arg(column, table));
            q.addBindValue(code);
            if (q.exec() && q.next()) value = q.value(0).toString();
        }
        QSqlDatabase::removeDatabase("peek");
        return value;
    }
    // Gives each row as its six cells joined by '|', in column order: name, code, folder, address,
    // time, type. A booster with no folder and no address reads like "B|C2|||t|Coriol5".
    QStringList binRows() const
    {
        QStringList rows;
        for (int i = 0; i < Ctl<QTreeWidget>(bin, "ListView1")->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << Ctl<QTreeWidget>(bin, "ListView1")->topLevelItem(i)->text(c);
            rows << cells.join('|');
        }
        return rows;
    }
    // Opens the bin and waits for its list.
    bool openBin(int rows)
    {
        // Hidden first, so that a visible window at the end was opened by this trigger and not
        // left over from an earlier call.
        bin->hide();
        action("miEquipmentRecycle")->trigger();
        return WaitFor([&] { return Ctl<QTreeWidget>(bin, "ListView1")->topLevelItemCount() == rows; }) && bin->isVisible();
    }

    QTemporaryDir dir;
    quint16 port = 0;
    // Members are destroyed in reverse order of declaration, which gives the same sequence as
    // TearDown: dialogs, then main window, then server. Keep that order when adding members.
    std::unique_ptr<TPeerProcess> server;
    std::unique_ptr<TfrmMain> frm;
    std::unique_ptr<TfrmModifyEquipment> edit;
    std::unique_ptr<TfrmRecycleEquipment> bin;
};

TEST_F(EquipmentWindowsTest, EditShowsTheUnitsIdentityAndRenamesTheBooster)
{
    ASSERT_TRUE(openEdit("Lobby")) << server->Stderr().toStdString();
    // Code and type are copied now, because Public().Booster follows the tree's selection while
    // the checks below need this booster's values.
    const QString code = Public().Booster.OperateEquipmentCode;
    const QString type = Public().Booster.OperateEquipmentType;
    EXPECT_EQ(edit->windowTitle(), "Edit booster info");
    EXPECT_EQ(Ctl<QLineEdit>(edit, "edt0022")->text(), code);
    EXPECT_EQ(Ctl<QLineEdit>(edit, "edt000A")->text(), "ORB-3.2.7");
    EXPECT_FALSE(Ctl<QLineEdit>(edit, "edt0030")->text().isEmpty());
    EXPECT_FALSE(Ctl<QLineEdit>(edit, "edt0137")->text().isEmpty());
    EXPECT_EQ(Ctl<QLineEdit>(edit, "edtEquipmentName")->text(), "Lobby");
    EXPECT_EQ(Ctl<QPlainTextEdit>(edit, "meoInstallAddress")->toPlainText(), "1 Main Street, Springfield");
    EXPECT_EQ(Ctl<QLineEdit>(edit, "edtEquipmentName")->accessibleName(), "Booster Name");
    EXPECT_TRUE(Ctl<QLineEdit>(edit, "edt0137")->isReadOnly());
    EXPECT_LE(edit->width(), 1366);
    // The window's values went to it, not to the page.
    EXPECT_EQ(frm->Relay().SinkBooster(TSinkOrder::EditWindow), QString());

    // Refused before anything is sent, in the window's order; the name of
    // another booster is refused by the server ("01").
    const struct {
        // Several rows carry two faults to show which check comes first: "a*b" with address "x*"
        // must complain about the name, while "ab" with "x*" gets as far as the address.
        QString Name, Address, Box;
        TDialogKind Kind;
        QWidget* Focus;
    } refusals[] = {
        {"", "x", "Please input booster name.", TDialogKind::Information, Ctl<QLineEdit>(edit, "edtEquipmentName")},
        {"a*b", "x*", "Booster name cannot contain '*' char.", TDialogKind::Information,
         Ctl<QLineEdit>(edit, "edtEquipmentName")},
        {"ab", "x*", "InstallAddress cannot contain '*' char.", TDialogKind::Information,
         Ctl<QPlainTextEdit>(edit, "meoInstallAddress")},
        {"a;@b", "x", "Booster name cannot contain ';@'.", TDialogKind::Information,
         Ctl<QLineEdit>(edit, "edtEquipmentName")},
        {"ab", "x%@%y", "InstallAddress cannot contain '%@%'.", TDialogKind::Information,
         Ctl<QPlainTextEdit>(edit, "meoInstallAddress")},
        {"Parking Garage", "x", "Booster name already exist.", TDialogKind::Error,
         Ctl<QLineEdit>(edit, "edtEquipmentName")},
    };
    // Each row has its own recorder, and the expected box is registered before the click, since
    // the local refusals appear while the click is being handled. Only the duplicate name travels
    // to the server, so the loop waits for the box instead of checking at once.
    for (const auto& r : refusals) {
        TDialogRecorder dialogs;
        dialogs.Expect(r.Kind, r.Box);
        edit->activateWindow();
        Ctl<QLineEdit>(edit, "edtEquipmentName")->setText(r.Name);
        Ctl<QPlainTextEdit>(edit, "meoInstallAddress")->setPlainText(r.Address);
        Ctl<QPushButton>(edit, "btnModify")->click();
        ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; })) << r.Box.toStdString();
        EXPECT_EQ(dialogs.Verify(), "") << r.Box.toStdString();
        EXPECT_TRUE(edit->isVisible()) << r.Box.toStdString();
        // The focus is checked for the local refusals only, where the window puts the cursor in
        // the field at fault.
        if (r.Kind == TDialogKind::Information) {
            EXPECT_EQ(edit->focusWidget(), r.Focus) << r.Box.toStdString();
        }
    }
    // None of the refusals may have changed the stored name.
    EXPECT_EQ(serverColumn("UserEquipment", "EquipmentName", code), "Lobby");

    TDialogRecorder dialogs;
    dialogs.Expect(TDialogKind::Information, "Edit Complete.");
    // The apostrophe is deliberate: it would break an SQL text put together without quoting. The
    // server's column is read back below to see that the name arrives whole.
    Ctl<QLineEdit>(edit, "edtEquipmentName")->setText("Bob's Lobby");
    Ctl<QPlainTextEdit>(edit, "meoInstallAddress")->setPlainText("2 Main Street");
    Ctl<QPushButton>(edit, "btnModify")->click();
    ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; })) << server->Stderr().toStdString();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_FALSE(edit->isVisible());
    for (QLineEdit* e :
         {Ctl<QLineEdit>(edit, "edt0022"), Ctl<QLineEdit>(edit, "edt0137"), Ctl<QLineEdit>(edit, "edt000A"),
          Ctl<QLineEdit>(edit, "edt0030"), Ctl<QLineEdit>(edit, "edtEquipmentName")})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(Public().Booster.OperateEquipmentName, "Bob's Lobby");
    EXPECT_EQ(Public().Booster.OperateInstallAddress, "2 Main Street");
    QTreeWidgetItem* node = view()->currentItem();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), "Bob's Lobby");
    // Node data is the code, '@', the type and then the address with nothing between those two.
    // Code OBL1 with type 01 would give "OBL1@012 Main Street".
    EXPECT_EQ(TEquipmentTree::NodeData(node), code + "@" + type + "2 Main Street");
    // The type is held as hex text, hence base 16 before the dictionary is asked for its name.
    EXPECT_EQ(frm->HeaderText(), "   Type: " + Public().Dict.EquipmentTypeToName(type.toInt(nullptr, 16)) +
                                     "   Name: Bob's Lobby   Address: 2 Main Street");
    EXPECT_EQ(serverColumn("UserEquipment", "EquipmentName", code), "Bob's Lobby");
    EXPECT_EQ(serverColumn("UserEquipment", "InstallAddress", code), "2 Main Street");
}

// Rename, delete from the tree, restore into the folder it had, purge.
TEST_F(EquipmentWindowsTest, RecycleBinRoundTrip)
{
    ASSERT_TRUE(openEdit("Dock A"));
    const QString code = Public().Booster.OperateEquipmentCode;
    const QString type = Public().Booster.OperateEquipmentType;
    {
        TDialogRecorder dialogs;
        dialogs.Expect(TDialogKind::Information, "Edit Complete.");
        Ctl<QLineEdit>(edit, "edtEquipmentName")->setText("Bob's Dock");
        // Only the name is changed. The address goes out as the window loaded it, and the bin's
        // row must show it unaltered further down.
        Ctl<QPushButton>(edit, "btnModify")->click();
        ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; })) << server->Stderr().toStdString();
    }
    {
        TDialogRecorder dialogs;
        dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to delete Bob's Dock?");
        // The click handler acts on the current node. The recorder answers the question within the
        // call, so Verify can follow without a wait.
        frm->Tree().miDelEquipmentClick();
        EXPECT_EQ(dialogs.Verify(), "");
    }
    EXPECT_EQ(findNode(view(), "Bob's Dock"), nullptr);
    // The node leaves the tree at once, but the server moves its row in its own time. Opening the
    // bin before that could list nothing.
    ASSERT_TRUE(WaitFor([&] { return !serverColumn("RecycleUserEquipment", "EquipmentCode", code).isEmpty(); }));

    EXPECT_TRUE(action("miEquipmentRecycle")->isVisible());  // Tools, for an ordinary user
    ASSERT_TRUE(openBin(1)) << server->Stderr().toStdString();
    EXPECT_EQ(bin->windowTitle(), "Booster Recycle Bin");
    const QString row = binRows().value(0);
    // Only the beginning and the end of the row are compared, because the deletion time between
    // them differs from run to run.
    EXPECT_TRUE(row.startsWith("Bob's Dock|" + code + "|Warehouse|12 Harbour Road, Dock A|")) << row.toStdString();
    // The type by its name, as the tree gives it.
    const QString typeName = Public().Dict.EquipmentTypeToName(type.toInt(nullptr, 16));
    ASSERT_FALSE(typeName.isEmpty());
    EXPECT_TRUE(row.endsWith("|" + typeName)) << row.toStdString();
    const int widths[] = {135, 185, 90, 200, 140, 95};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Ctl<QTreeWidget>(bin, "ListView1")->columnWidth(c), widths[c]);

    // Restore and Delete show in the menu, and as buttons beside it, only with a row selected.
    auto* btnRestore = Ctl<QPushButton>(bin, "btnRestore");
    auto* btnDelete = Ctl<QPushButton>(bin, "btnDelete");
    EXPECT_TRUE(btnRestore->isVisible() && btnDelete->isVisible());
    // Qt keeps the selection and the current item apart, so both are cleared to get a list with
    // nothing chosen.
    Ctl<QTreeWidget>(bin, "ListView1")->clearSelection();
    Ctl<QTreeWidget>(bin, "ListView1")->setCurrentItem(nullptr);
    bin->PopupMenu1Popup();
    EXPECT_FALSE(Ctl<QAction>(bin, "miRestore")->isVisible());
    EXPECT_FALSE(btnRestore->isEnabled());
    EXPECT_FALSE(btnDelete->isEnabled());
    Ctl<QTreeWidget>(bin, "ListView1")->setCurrentItem(Ctl<QTreeWidget>(bin, "ListView1")->topLevelItem(0));
    bin->PopupMenu1Popup();
    ASSERT_TRUE(Ctl<QAction>(bin, "miRestore")->isVisible());
    EXPECT_TRUE(Ctl<QAction>(bin, "miDel")->isVisible());
    EXPECT_TRUE(btnRestore->isEnabled());
    EXPECT_TRUE(btnDelete->isEnabled());
    // Makes sure that deleting moved the current booster elsewhere. Without this the later check
    // for the same code would pass even if the restore selected nothing.
    ASSERT_NE(Public().Booster.OperateEquipmentCode, code);
    btnRestore->click();
    // Back in its folder and selected, the bin empty.
    ASSERT_TRUE(WaitFor([&] { return findNode(view(), "Bob's Dock") != nullptr; })) << server->Stderr().toStdString();
    QTreeWidgetItem* back = findNode(view(), "Bob's Dock");
    ASSERT_NE(back->parent(), nullptr);
    EXPECT_EQ(back->parent()->text(0), "Warehouse");
    EXPECT_EQ(view()->currentItem(), back);
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, code);
    EXPECT_EQ(serverColumn("UserEquipment", "FolderClassify", code), "Warehouse");
    EXPECT_TRUE(serverColumn("RecycleUserEquipment", "EquipmentCode", code).isEmpty());
    EXPECT_TRUE(WaitFor([&] { return Ctl<QTreeWidget>(bin, "ListView1")->topLevelItemCount() == 0; }));

    // Deleted again and purged from the bin: gone for good.
    view()->setCurrentItem(back);
    {
        TDialogRecorder dialogs;
        dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to delete Bob's Dock?");
        frm->Tree().miDelEquipmentClick();
    }
    ASSERT_TRUE(openBin(1));
    Ctl<QTreeWidget>(bin, "ListView1")->setCurrentItem(Ctl<QTreeWidget>(bin, "ListView1")->topLevelItem(0));
    {
        TDialogRecorder dialogs;
        // The answer No must leave the row alone. The same recorder then expects the question a
        // second time, now from the button instead of the menu.
        dialogs.ExpectConfirm(TDialogAnswer::No, "Do you want to delete Bob's Dock?");
        Ctl<QAction>(bin, "miDel")->trigger();
        EXPECT_EQ(Ctl<QTreeWidget>(bin, "ListView1")->topLevelItemCount(), 1);
        dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to delete Bob's Dock?");
        Ctl<QPushButton>(bin, "btnDelete")->click();
        EXPECT_EQ(dialogs.Verify(), "");
        EXPECT_FALSE(Ctl<QPushButton>(bin, "btnDelete")->isEnabled()) << "its row went";
    }
    // The window drops the row by itself; the server's table is waited for separately, and
    // reopening the bin then shows the server's own list to be empty.
    EXPECT_EQ(Ctl<QTreeWidget>(bin, "ListView1")->topLevelItemCount(), 0);
    ASSERT_TRUE(WaitFor([&] { return serverColumn("RecycleUserEquipment", "EquipmentCode", code).isEmpty(); }));
    ASSERT_TRUE(openBin(0));
    EXPECT_TRUE(serverColumn("UserEquipment", "EquipmentCode", code).isEmpty());
}

// A restore whose insert fails (the unit was added again meanwhile) leaves
// the booster in the bin instead of losing it.
TEST_F(EquipmentWindowsTest, AFailedRestoreKeepsTheBoosterInTheBin)
{
    QTreeWidgetItem* node = findNode(view(), "Floor 1");
    ASSERT_NE(node, nullptr);
    // Selecting the node makes its booster the current one, so the code has to be read before the
    // delete moves the selection on.
    view()->setCurrentItem(node);
    const QString code = Public().Booster.OperateEquipmentCode;
    {
        TDialogRecorder dialogs;
        dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to delete Floor 1?");
        frm->Tree().miDelEquipmentClick();
    }
    QString added;
    frm->Link().SetHandler(0x08, [&](const QString& s) { added = s; });
    // Adds the same code again while its old record lies in the bin, so the restore's insert
    // collides with it. The different name tells the two records apart in the final checks.
    frm->Link().Send("*08demo;@;@" + code + ";@Floor 1 again;@Annex*");
    ASSERT_TRUE(WaitFor([&] { return !added.isEmpty(); }));
    frm->Link().RemoveHandler(0x08);
    // The collision exists only if this add succeeded, which "00" reports.
    ASSERT_EQ(added, "00");

    ASSERT_TRUE(openBin(1));
    Ctl<QTreeWidget>(bin, "ListView1")->setCurrentItem(Ctl<QTreeWidget>(bin, "ListView1")->topLevelItem(0));
    Ctl<QAction>(bin, "miRestore")->trigger();
    // The bin asks the server again and still lists it.
    ASSERT_TRUE(WaitFor([&] { return !bin->RestorePending(); }));
    ASSERT_TRUE(WaitFor([&] { return Ctl<QTreeWidget>(bin, "ListView1")->topLevelItemCount() == 1; })) << server->Stderr().toStdString();
    EXPECT_TRUE(binRows().value(0).startsWith("Floor 1|" + code + "|Office|")) << binRows().value(0).toStdString();
    EXPECT_EQ(serverColumn("RecycleUserEquipment", "EquipmentName", code), "Floor 1");
    EXPECT_EQ(serverColumn("UserEquipment", "EquipmentName", code), "Floor 1 again");
}

// A restore returns at once; the wait is a timer, and only its end reloads
// the tree and the bin. Restores made meanwhile follow in their order.
TEST_F(EquipmentWindowsTest, RestoreReloadsWhenItsWaitEnds)
{
    // Filled in order of deletion: codes[0] is Floor 1 and codes[1] is Rooftop. The restores below
    // go by row number, so row i is taken to be codes[i].
    QStringList codes;
    for (const char* name : {"Floor 1", "Rooftop"}) {
        QTreeWidgetItem* node = findNode(view(), name);
        ASSERT_NE(node, nullptr) << name;
        view()->setCurrentItem(node);
        codes << Public().Booster.OperateEquipmentCode;
        TDialogRecorder dialogs;
        dialogs.ExpectConfirm(TDialogAnswer::Yes, QString("Do you want to delete ") + name + "?");
        frm->Tree().miDelEquipmentClick();
    }
    ASSERT_TRUE(openBin(2));
    bin->SetRestoreWaitMs(600000);
    for (int i = 0; i < 2; ++i) {
        // Rows stay listed until a wait ends, so index 1 is still valid after the first restore.
        Ctl<QTreeWidget>(bin, "ListView1")->setCurrentItem(Ctl<QTreeWidget>(bin, "ListView1")->topLevelItem(i));
        // The probe would run if the trigger waited in an event loop of its own. Ran() staying
        // false shows that it returned at once.
        TQueuedProbe probe;
        Ctl<QAction>(bin, "miRestore")->trigger();
        EXPECT_FALSE(probe.Ran()) << i;
    }
    EXPECT_TRUE(bin->RestorePending());
    EXPECT_FALSE(frm->Link().Pending().HasPending(0x10)) << "the tree waits for the server";
    // Both restores have gone to the server although no wait has ended: only the reloading is held
    // back, not the sending. Tree and bin must therefore still show the old state.
    ASSERT_TRUE(WaitFor([&] { return !serverColumn("UserEquipment", "EquipmentCode", codes[1]).isEmpty(); }));
    EXPECT_EQ(Ctl<QTreeWidget>(bin, "ListView1")->topLevelItemCount(), 2);
    EXPECT_EQ(findNode(view(), "Floor 1"), nullptr);

    // Ends the wait of the first restore. The second then begins its own, so RestorePending()
    // stays true, yet this one load already brings back both boosters because the server has
    // restored both.
    bin->RestoreWaitEnded();
    EXPECT_TRUE(frm->Link().Pending().HasPending(0x10));
    EXPECT_TRUE(bin->RestorePending());
    ASSERT_TRUE(WaitFor([&] { return findNode(view(), "Floor 1") && findNode(view(), "Rooftop"); }));
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, codes[0]) << "each load selects its own restore";
    ASSERT_TRUE(WaitFor([&] { return Ctl<QTreeWidget>(bin, "ListView1")->topLevelItemCount() == 0; }));
    // The second end loads the tree again, this time to select Rooftop.
    bin->RestoreWaitEnded();
    EXPECT_FALSE(bin->RestorePending());
    ASSERT_TRUE(WaitFor([&] { return Public().Booster.OperateEquipmentCode == codes[1]; }));
}

// "Edit Booster Info" returns at once; the window shows when the wait ends,
// for the booster it was asked for, and a press meanwhile asks nothing more.
TEST_F(EquipmentWindowsTest, TheEditWindowShowsWhenTheIdentityWaitEnds)
{
    view()->setCurrentItem(findNode(view(), "Dock A"));
    frm->SetPropertyWaitMs(600000);
    {
        TQueuedProbe probe;
        action("miModifyEquipment")->trigger();
        EXPECT_FALSE(probe.Ran());
    }
    EXPECT_FALSE(edit->isVisible());
    int sent = 0;
    // A hook that returns true takes the message, so nothing reaches the server while the presses
    // are counted. Setting an empty hook lets messages through again.
    frm->Link().SetSendHook([&](const QString&) {
        ++sent;
        return true;
    });
    action("miModifyEquipment")->trigger();
    frm->Link().SetSendHook({});
    EXPECT_EQ(sent, 0);
    // The replies fill the fields while the window is still hidden. Arriving data alone must not
    // show it; the end of the wait does.
    ASSERT_TRUE(WaitFor([this] { return !Ctl<QLineEdit>(edit, "edt0137")->text().isEmpty(); }, 8000)) << "replies reach the window";
    EXPECT_FALSE(edit->isVisible());
    frm->PropertyWaitEnded();
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(Ctl<QLineEdit>(edit, "edtEquipmentName")->text(), "Dock A");
    edit->reject();

    // The selection moved during the wait: no window.
    action("miModifyEquipment")->trigger();
    view()->setCurrentItem(findNode(view(), "Lobby"));
    frm->PropertyWaitEnded();
    EXPECT_FALSE(edit->isVisible());
    // Going back to Dock A must not revive the request: the earlier end of the wait, with Lobby
    // selected, already used it up.
    view()->setCurrentItem(findNode(view(), "Dock A"));
    frm->PropertyWaitEnded();
    EXPECT_FALSE(edit->isVisible()) << "that wait is over";
}

// A unit that does not answer leaves the identity empty; the rest comes from the tree.
TEST_F(EquipmentWindowsTest, EditWithoutAnAnswerFromTheUnit)
{
    QTreeWidgetItem* node = findNode(view(), "Rooftop");
    ASSERT_NE(node, nullptr);
    view()->setCurrentItem(node);
    // The window's own timer shows it.
    action("miModifyEquipment")->trigger();
    // The wait keeps its normal length in this test, so after 500 of the 1200 ms the window must
    // still be hidden.
    RunEventsFor(500);
    EXPECT_FALSE(edit->isVisible()) << "the wait is 1200 ms";
    ASSERT_TRUE(WaitFor([&] { return edit->isVisible(); }));
    EXPECT_EQ(Ctl<QLineEdit>(edit, "edt0022")->text(), Public().Booster.OperateEquipmentCode);
    EXPECT_TRUE(Ctl<QLineEdit>(edit, "edt000A")->text().isEmpty());
    EXPECT_TRUE(Ctl<QLineEdit>(edit, "edt0137")->text().isEmpty());
    EXPECT_EQ(Ctl<QLineEdit>(edit, "edtEquipmentName")->text(), "Rooftop");
    EXPECT_EQ(Ctl<QPlainTextEdit>(edit, "meoInstallAddress")->toPlainText(), "1 Main Street, Roof");
    // The address is one line: Enter is discarded.
    Ctl<QPlainTextEdit>(edit, "meoInstallAddress")->moveCursor(QTextCursor::End);
    QTest::keyClick(Ctl<QPlainTextEdit>(edit, "meoInstallAddress"), Qt::Key_Return);
    // The letter shows that the field still takes typing after Return: "Roof" becomes "Roofa" on
    // the same line.
    QTest::keyClick(Ctl<QPlainTextEdit>(edit, "meoInstallAddress"), Qt::Key_A);
    EXPECT_EQ(Ctl<QPlainTextEdit>(edit, "meoInstallAddress")->toPlainText(), "1 Main Street, Roofa");
    // Closing empties every field.
    edit->reject();
    EXPECT_TRUE(Ctl<QLineEdit>(edit, "edt0022")->text().isEmpty());
    EXPECT_TRUE(Ctl<QLineEdit>(edit, "edtEquipmentName")->text().isEmpty());
    EXPECT_TRUE(Ctl<QPlainTextEdit>(edit, "meoInstallAddress")->toPlainText().isEmpty());
}

// The bin's list as the server sends it: records by "##@@", fields by ";@",
// a trailing separator giving no empty row; a type by its dictionary name,
// one the dictionary does not name as it came.
TEST_F(EquipmentWindowsTest, RecycleListTakesEveryRecordAndSkipsEmptyOnes)
{
    // Empty fields keep their place: in the second record folder and address are empty, which
    // leaves "|||" between C2 and t. Type 7F has no name in the dictionary and is shown as it
    // came.
    bin->ServerCdsEquipmentRecycleBin("A;@C1;@F;@Addr;@2026-01-01 10:00:00;@01##@@B;@C2;@;@;@t;@02##@@C;@C3;@;@;@t;@7F");
    EXPECT_EQ(binRows(), QStringList({"A|C1|F|Addr|2026-01-01 10:00:00|Brava5", "B|C2|||t|Coriol5", "C|C3|||t|7F"}));
    // An empty list must also clear the rows of the previous one.
    bin->ServerCdsEquipmentRecycleBin("");
    EXPECT_TRUE(binRows().isEmpty());
}

// A load between the click and the reply selects the first booster: the
// reply renames the booster the window opened for. Once the tree was loaded
// again the window refuses to act. A dropped link tells it the edit went
// unanswered.
TEST_F(EquipmentWindowsTest, TheEditActsOnTheBoosterTheWindowOpenedFor)
{
    ASSERT_TRUE(openEdit("Dock A")) << server->Stderr().toStdString();
    const QString code = edit->BoosterCode();
    EXPECT_EQ(code, Public().Booster.OperateEquipmentCode);
    // Lobby is the booster a load selects, so its code serves below to recognise a finished load
    // and to check that the edit did not land on it.
    const QString lobbyCode = TEquipmentTree::NodeCode(findNode(view(), "Lobby"));
    TDialogRecorder dialogs;
    frm->Tree().miRefreshLoadClick();  // its reply comes before the edit's
    Ctl<QLineEdit>(edit, "edtEquipmentName")->setText("Dock A2");
    Ctl<QPlainTextEdit>(edit, "meoInstallAddress")->setPlainText("Quay 2");
    dialogs.Expect(TDialogKind::Information, "Edit Complete.");
    Ctl<QPushButton>(edit, "btnModify")->click();
    ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; })) << server->Stderr().toStdString();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_NE(Public().Booster.OperateEquipmentCode, code) << "the load selected another booster";
    ASSERT_NE(findNode(view(), "Lobby"), nullptr) << "the booster selected at the reply keeps its name";
    QTreeWidgetItem* renamed = findNode(view(), "Dock A2");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(TEquipmentTree::NodeCode(renamed), code);
    EXPECT_TRUE(TEquipmentTree::NodeData(renamed).endsWith("Quay 2"));
    EXPECT_EQ(serverColumn("UserEquipment", "EquipmentName", code), "Dock A2");
    EXPECT_EQ(serverColumn("UserEquipment", "EquipmentName", lobbyCode), "Lobby");

    // Opened on Dock A2; then the tree is loaded again: no edit goes out.
    ASSERT_TRUE(openEdit("Dock A2"));
    frm->Tree().miRefreshLoadClick();
    ASSERT_TRUE(WaitFor([&] { return Public().Booster.OperateEquipmentCode == lobbyCode; }));
    view()->setCurrentItem(findNode(view(), "Dock A2"));  // even back on it: the window is stale
    Ctl<QLineEdit>(edit, "edtEquipmentName")->setText("Dock A3");
    // The box names the booster the window was opened for, not the text just typed into the name
    // field.
    dialogs.Expect(TDialogKind::Information, "The selected booster changed; this window is for Dock A2.");
    Ctl<QPushButton>(edit, "btnModify")->click();
    EXPECT_EQ(dialogs.Verify(), "");
    // 0x0A is the edit's command. With nothing pending under it, the refusal happened before
    // anything was sent.
    EXPECT_FALSE(frm->Link().Pending().HasPending(0x0A));
    edit->reject();

    // The link drops with an edit pending: the window is told.
    ASSERT_TRUE(openEdit("Dock A2"));
    // The edit is sent into a link that loses it: no answer can come.
    frm->Link().SetSendHook([](const QString&) { return true; });
    Ctl<QLineEdit>(edit, "edtEquipmentName")->setText("Dock A4");
    Ctl<QPushButton>(edit, "btnModify")->click();
    // Removing the hook does not settle the request: it was recorded as pending when sent and
    // stays so until an answer or the closing of the link.
    frm->Link().SetSendHook({});
    ASSERT_TRUE(frm->Link().Pending().HasPending(0x0A));
    dialogs.Expect(TDialogKind::Error, NotAnsweredText());
    // Close() reports the loss to the waiting window within the call, so the box and the cleared
    // request can be checked right after it.
    frm->Link().Close();
    EXPECT_FALSE(frm->Link().Pending().HasPending(0x0A));
    EXPECT_EQ(dialogs.Verify(), "");
    edit->reject();
}

// The add, edit and recycle-bin windows close on Esc, pressed in a field,
// and by their Close button. The add window's ID code, read from the unit,
// does not look like the fields a user types in.
TEST_F(EquipmentWindowsTest, TheWindowsCloseOnEscAndByTheirCloseButton)
{
    // A local window with frm as its parent: it is destroyed at the end of the test body, before
    // TearDown deletes frm, so it is not deleted twice.
    TfrmAddEquipment add(frm->Link(), &frm->Tree(), frm->Config(), frm.get());
    ASSERT_TRUE(openEdit("Dock A"));
    edit->reject();
    struct {
        QDialog* Window;
        QWidget* Field;  // where the key is pressed
        // An ASSERT inside such a function leaves only that function, not the test. The loop
        // therefore checks visibility again after each opening.
        std::function<void()> Open;
    } windows[] = {
        {&add, Ctl<QLineEdit>(add, "edtEquipmentName"), [&] { add.open(); }},
        {edit.get(), Ctl<QPlainTextEdit>(edit, "meoInstallAddress"), [&] { ASSERT_TRUE(openEdit("Dock A")); }},
        {bin.get(), Ctl<QTreeWidget>(bin, "ListView1"), [&] { ASSERT_TRUE(openBin(0)); }},
    };
    for (auto& w : windows) {
        SCOPED_TRACE(w.Window->objectName().toStdString());
        w.Open();
        ASSERT_TRUE(w.Window->isVisible());
        // The key goes to the field, not to the window, so a field that swallowed Esc would be
        // noticed.
        QTest::keyClick(w.Field, Qt::Key_Escape);
        EXPECT_FALSE(w.Window->isVisible()) << "Esc";
        w.Open();
        auto* close = Ctl<QPushButton>(w.Window, "btnClose");
        ASSERT_TRUE(close->isVisible());
        // geometry() is relative to the button's parent, so the parent's offset in the window is
        // added. A button at (10,5) in a panel at (200,300) lies at (210,305).
        EXPECT_TRUE(w.Window->rect().contains(close->geometry().translated(close->parentWidget()->mapTo(w.Window, QPoint()))))
            << "inside the window";
        EXPECT_EQ(close->text(), "Close");
        close->click();
        EXPECT_FALSE(w.Window->isVisible()) << "Close";
    }

    add.open();
    auto* code = Ctl<QLineEdit>(add, "edtEquipmentCode");
    EXPECT_TRUE(code->isReadOnly());
    // Samples one pixel 6 from the right edge at half height, away from short text that starts at
    // the left. A picture of 200 by 24 is read at (194,12).
    auto background = [](QWidget* field) {
        const QImage image = field->grab().toImage();
        return image.pixelColor(image.width() - 6, image.height() / 2);
    };
    EXPECT_EQ(background(code), add.palette().color(QPalette::Window));
    EXPECT_NE(background(code), background(Ctl<QLineEdit>(add, "edtEquipmentName")));
    add.reject();
}

// The windows without a main window: what they change beyond themselves goes
// to a stand-in, for the booster and user of the press, not of the moment.
class TEditsProbe : public TBoosterEdits {
public:
    void BoosterEdited(const QString& code, const QString& name, const QString& address) override
    {
        Edited.append(code + '|' + name + '|' + address);
    }
    void BoosterRestored(const QString& userName, const QString& code) override
    {
        Reloaded.append(userName + '|' + code);
    }
    // The edit window remembers this number when it opens and compares it on a press. Raising
    // Loads in a test stands for a tree load in between.
    quint64 TreeLoads() const override { return Loads; }
    QStringList Edited;
    QStringList Reloaded;
    quint64 Loads = 0;
};

// Fixture for the dialogs alone. The tests create their windows as locals, so these are gone
// before the link and the probe they refer to.
class BoosterEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPublicState();
        Public().Login.OperateUserName = "demo";
        link.SetSendHook([this](const QString& m) {
            sent.append(m);
            return true;
        });
    }
    void TearDown() override { ResetPublicState(); }
    // Puts the text into the receive buffer and runs the timer's handler directly, so the reply
    // has been dealt with when this returns and no event loop is needed.
    void reply(const QString& message)
    {
        link.RecServerPackStr.Append(message);
        link.timRecPackageTimer();
    }
    TServerLink link;
    TEditsProbe edits;
    QStringList sent;
};

TEST_F(BoosterEditsTest, TheEditGoesToTheBoosterItWasFor)
{
    TfrmModifyEquipment edit(link, edits);
    auto& booster = Public().Booster;
    booster.OperateEquipmentCode = "OBL1";
    booster.OperateEquipmentType = "01";
    booster.OperateEquipmentName = "Dock";
    booster.OperateInstallAddress = "Quay";
    edit.ShowForCurrentBooster(false);
    Ctl<QLineEdit>(edit, "edtEquipmentName")->setText("Dock 2");
    Ctl<QPushButton>(edit, "btnModify")->click();
    // The address was not touched, so it is the one taken from Public() on opening. The code comes
    // from there too, before the name and the address.
    ASSERT_EQ(sent, QStringList{"*0Ademo;@OBL1;@Dock 2;@Quay*"});

    // Another booster is current when the answer lands.
    booster.OperateEquipmentCode = "OBL2";
    TDialogRecorder dialogs;
    dialogs.Expect(TDialogKind::Information, "Edit Complete.");
    reply("*0A00*");
    EXPECT_EQ(dialogs.Verify(), "");
    // The edit is reported for OBL1, which the window opened for, although OBL2 was current when
    // the reply came.
    EXPECT_EQ(edits.Edited, QStringList{"OBL1|Dock 2|Quay"});
    EXPECT_FALSE(edit.isVisible());

    // A load since the window opened: nothing goes out, however the
    // selection looks now.
    booster.OperateEquipmentCode = "OBL1";
    edit.ShowForCurrentBooster(false);
    ++edits.Loads;
    sent.clear();
    // The name is Dock and not Dock 2: the probe only records the edit, so Public().Booster still
    // held the old name when the window opened again.
    dialogs.Expect(TDialogKind::Information, "The selected booster changed; this window is for Dock.");
    Ctl<QPushButton>(edit, "btnModify")->click();
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_TRUE(sent.isEmpty());
    edit.reject();
}

TEST_F(BoosterEditsTest, ARestoreReloadsTheTreeOfTheUserWhoAsked)
{
    TfrmRecycleEquipment bin(link, edits);
    // The list is filled directly, as if the server had sent it, which gives the restore a row to
    // work on.
    bin.ServerCdsEquipmentRecycleBin("Dock;@OBL1;@F1;@Quay;@2026-01-02 10:00:00;@01");
    auto* list = Ctl<QTreeWidget>(bin, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    list->setCurrentItem(list->topLevelItem(0));
    bin.miRestoreClick();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains("OBL1"));
    EXPECT_TRUE(edits.Reloaded.isEmpty()) << "the server is given its wait first";

    // The user changes between the press and the end of the wait. Both the tree reload and the
    // request for the bin's list must still name demo, who pressed Restore.
    Public().Login.OperateUserName = "other";
    sent.clear();
    bin.RestoreWaitEnded();
    EXPECT_EQ(edits.Reloaded, QStringList{"demo|OBL1"});
    EXPECT_EQ(bin.DeletedBoosterCount(), 0);
    EXPECT_EQ(sent, QStringList{"*0Ddemo*"});
}

}  // namespace
