// The add-booster window in both uses, against `orbelsim unit` on a
// pseudo-terminal and, for adding, `orbelsim server --seed demo`.
#include "tests/app/ClientAppFixture.h"
#include "tests/common/Controls.h"
#include "widgets/DialogService.h"
#include "protocol/FrameCodec.h"
#include "channels/LocalCom.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "tests/common/QueuedProbe.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A reply frame of a unit at site EFCDAB00 (wire order) to a query.
QString replyFrame(const QString& dataUnit, const QString& npFlag = "00", const QString& command = "02")
{
    // The site is fixed in the body; flag, command and data are what the tests vary. The checksum
    // is taken afterwards, so a frame with an unusual flag still has a correct one and is judged
    // by its flag.
    const QString body = "0101EFCDAB00010100" + npFlag + "01" + command + "00" + dataUnit;
    const QString crc = GetCRC16(body);
    // The checksum covers the body without the 7E at either end, and its two bytes are sent low
    // byte first: "7DB2" goes out as "B27D".
    return "7E" + body + crc.mid(2, 2) + crc.left(2) + "7E";
}

QByteArray bytes(const QString& hex) { return QByteArray::fromHex(hex.toLatin1()); }

class AddEquipment : public ClientAppFixture {
protected:
    void SetUp() override
    {
        ClientAppFixture::SetUp();
        // Just a name at this point. The simulator creates the terminal under it when startUnit()
        // runs.
        pty = dir.filePath("ttyOrbel");
    }
    void TearDown() override
    {
        // The client is taken down while both peers still run, so it does not meet a lost port or
        // connection while closing.
        ClientAppFixture::TearDown();
        unit.Stop();
        server.Stop();
    }
    void startUnit(const QString& code, const QStringList& faults = {})
    {
        // "--site ABCDEF" comes back from the unit as "EFCDAB00": the byte pairs in reverse order,
        // followed by 00. Extra switches such as "--split" are put at the end.
        const QStringList args = QStringList{"unit", "--pty", pty, "--type", "05", "--code", code, "--site",
                                             "ABCDEF", "--equip", "1", "--db", ORBEL_LOCALDATA_PATH} + faults;
        ASSERT_TRUE(unit.Start(args));
        // The terminal appears some time after the process has started. Opening the port before
        // that would fail, so its presence is the sign that the unit is ready.
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(pty); })) << unit.Stderr().toStdString();
    }
    // Logs in as demo on the demo server; the tree is loaded.
    void loginRemote()
    {
        quint16 port = 0;
        serverDb = dir.filePath("server.db");
        // Has to come before start(), because it fills in the port that the settings text below is
        // built from.
        ASSERT_TRUE(StartDemoServer(server, port, serverDb)) << server.Stderr().toStdString();
        // ExtraComPorts adds the pseudo-terminal to the COM box; without it pick() would not find
        // the entry.
        start("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\nServerPort=" + QString::number(port) +
              "\nUserName=demo\nExtraComPorts=" + pty + "\n");
        Ctl<QLineEdit>(app->Login(), "edtPassword")->setText("demo1234");
        Ctl<QPushButton>(app->Login(), "btnLogin")->click();
        ASSERT_TRUE(WaitFor([&] { return app->Login().isHidden(); }, 8000)) << dialogs.Verify().toStdString();
        // The login window hiding shows that the login was accepted, but the tree is filled
        // separately. Tests look up nodes right after this helper, so it waits for both.
        ASSERT_TRUE(WaitFor([&] { return app->Main().Tree().TreeView()->topLevelItemCount() > 0; }, 8000));
    }
    // Picks the port in the COM box as a user does; the window queries the unit.
    void pick(const QString& text)
    {
        TfrmAddEquipment& w = app->AddEquipment();
        const int i = Ctl<QComboBox>(w, "cboCom")->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        // Setting the index in code does not raise activated(), which Qt keeps for a choice made
        // by the user. The signal is therefore sent by hand, and it is what makes the window open
        // the port and query.
        Ctl<QComboBox>(w, "cboCom")->setCurrentIndex(i);
        emit Ctl<QComboBox>(w, "cboCom")->activated(i);
    }
    // The MAC address serves as the sign that a reply has arrived. It says something about a new
    // reply just when the field was empty as the query went out.
    bool filled() { return !Ctl<QLineEdit>(app->AddEquipment(), "edtMacAddress")->text().isEmpty(); }
    // Refresh and wait until the unit's reply has filled the fields.
    void refresh()
    {
        Ctl<QPushButton>(app->AddEquipment(), "btnQuery")->click();
        ASSERT_TRUE(WaitFor([&] { return filled(); }, 5000)) << unit.Stderr().toStdString();
    }
    void applyAndWait()
    {
        dialogs.Expect(TDialogKind::Information, "Settings Applied.");
        Ctl<QPushButton>(app->AddEquipment(), "btnSet")->click();
        // The box is raised by the unit's answer and not by the click, so the helper waits until
        // the expected box has been used up.
        ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; }, 5000)) << unit.Stderr().toStdString();
    }
    QTreeWidgetItem* node(const QString& text)
    {
        // Goes through the tree from the top and takes the first node with this text, so names
        // must be unique for the lookup to be exact. The result is null when there is none, which
        // the waiting loops rely on.
        for (QTreeWidgetItemIterator it(app->Main().Tree().TreeView()); *it; ++it)
            if ((*it)->text(0) == text) return *it;
        return nullptr;
    }

    QString pty;
    QString serverDb;
    TPeerProcess unit;
    TPeerProcess server;
};

TEST(AddEquipmentQuery, IsTheFixed159ByteFrame)
{
    const QString f = TfrmAddEquipment::QueryFrame;
    // The constant is hex text, two digits for a byte: 318 characters for 159 bytes.
    EXPECT_EQ(f.size(), 2 * 159);
    EXPECT_TRUE(f.startsWith("7E010178563412FF0100800102FF07010100000000073001000000000531010000043801"));
    // Cuts away the opening 7E, two digits, and the last six, which are the checksum and the
    // closing 7E. That leaves 310 digits, the 155 bytes the checksum covers. The end of the frame
    // below has the same value with its bytes swapped.
    EXPECT_EQ(GetCRC16(f.mid(2, f.size() - 8)), "7DB2");
    EXPECT_TRUE(f.endsWith("04390100B27D7E"));
}

// Remote use: Refresh, Apply in both modes, Get MAC, then Add into a folder.
TEST_F(AddEquipment, RemoteUseConfiguresTheUnitAndAddsTheBooster)
{
    // The unit comes first, so the terminal named in the settings already exists when the client
    // starts.
    startUnit("OBL059001");
    loginRemote();
    TfrmMain& main = app->Main();
    TfrmAddEquipment& w = app->AddEquipment();
    EXPECT_FALSE(main.findChild<QAction*>("miSetEquipmentProperty")->isVisible()) << "a local-mode command";
    // The tree menu offers "Add Booster" on a folder, not on a booster.
    QAction* miAdd = main.findChild<QAction*>("miAddEquipment");
    ASSERT_NE(miAdd, nullptr);
    main.Tree().TreeView()->setCurrentItem(node("Lobby"));
    // Called directly to bring the entries in line with the selected node, without opening a menu
    // that would wait for the user.
    main.PopupMenu1Popup();
    EXPECT_FALSE(miAdd->isVisible());
    main.Tree().TreeView()->setCurrentItem(node("Warehouse"));
    main.PopupMenu1Popup();
    EXPECT_TRUE(miAdd->isVisible());
    // The button opens the window (modal in the program); afterwards the
    // page area shows exactly when a booster is selected.
    auto* button = main.findChild<QPushButton*>("btnAddBooster");
    ASSERT_TRUE(button->isVisibleTo(&main));
    // Shown instead of the application's modal run.
    QObject::disconnect(&main, &TfrmMain::addBoosterRequested, nullptr, nullptr);
    QObject::connect(&main, &TfrmMain::addBoosterRequested, &w, [&] { w.show(); });
    QFrame* site = main.findChild<QFrame*>("pnSite");
    // Shown on purpose, so that finding it hidden after the click proves the main window updated
    // it: the selected node is a folder, not a booster.
    site->show();
    button->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(site->isHidden());
    EXPECT_EQ(w.windowTitle(), "Add Booster (one booster per Orbel)");
    EXPECT_EQ(w.height(), TfrmAddEquipment::RemoteHeight);
    EXPECT_EQ(Ctl<QComboBox>(w, "cboCom")->itemText(Ctl<QComboBox>(w, "cboCom")->count() - 1), "Close");
    EXPECT_TRUE(Ctl<QComboBox>(w, "cboCom")->currentText().isEmpty());
    EXPECT_EQ(Ctl<QComboBox>(w, "cboServerIp")->itemText(0), "127.0.0.1") << "the login window's server address";
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtEquipmentName")->accessibleName(), "Booster Name");
    for (QWidget* field : w.findChildren<QWidget*>()) {
        const bool edits = qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
                           qobject_cast<QPlainTextEdit*>(field);
        // An editable combo box has a line edit of its own inside. That one is skipped, as the
        // name a screen reader needs is checked on the combo box.
        if (edits && !qobject_cast<QComboBox*>(field->parentWidget())) {
            EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
        }
    }

    // Nothing talks to the unit before a port is picked; "Close" opens none.
    dialogs.Expect(TDialogKind::Information, "Open a Com Port.");
    Ctl<QPushButton>(w, "btnQuery")->click();
    // "Close" is an entry of the port list like the others, so choosing it runs the same path as a
    // port but must leave none open.
    pick("Close");
    EXPECT_FALSE(w.Comm().IsOpen());
    dialogs.Expect(TDialogKind::Information, "Open a Com Port.");
    Ctl<QPushButton>(w, "btnSet")->click();
    EXPECT_EQ(dialogs.Verify(), "");

    {
        TQueuedProbe probe;
        pick(pty);
        EXPECT_FALSE(probe.Ran()) << "opening the port queries without running other handlers first";
    }
    // Refresh has not been pressed: choosing the port alone sent the query that fills the window.
    ASSERT_TRUE(WaitFor([&] { return filled(); }, 5000)) << unit.Stderr().toStdString();
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtEquipmentCode")->text(), "OBL059001");
    EXPECT_EQ(Ctl<QComboBox>(w, "cboServerIp")->currentText(), "127.0.0.1");
    EXPECT_TRUE(Ctl<QRadioButton>(w, "rdoIp")->isChecked());
    EXPECT_EQ(Ctl<QComboBox>(w, "cboServerPort")->currentText(), "5212");
    EXPECT_TRUE(Ctl<QCheckBox>(w, "chkAutoIp")->isChecked()) << "the unit starts with automatic IP";
    // Panel3 follows the automatic IP box: disabled while the box is ticked, enabled when it is
    // cleared.
    EXPECT_FALSE(Ctl<QFrame>(w, "Panel3")->isEnabled());
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtEquipmentIp")->text(), "192.168.1.101");
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtSubnetMask")->text(), "255.255.255.0");
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtDefaultGateway")->text(), "192.168.1.1");
    EXPECT_TRUE(Ctl<QLineEdit>(w, "edtMacAddress")->text().startsWith("02-4F-52-")) << Ctl<QLineEdit>(w, "edtMacAddress")->text().toStdString();
    EXPECT_FALSE(w.MacMarkedForWriting());
    EXPECT_EQ(w.SiteNum(), "EFCDAB00");
    // Kept to show further down that neither Apply nor a refused Get MAC changes the address.
    const QString unitMac = Ctl<QLineEdit>(w, "edtMacAddress")->text();

    // IP mode: the unit keeps what was written, and a new site number.
    Ctl<QComboBox>(w, "cboServerIp")->setEditText("10.1.2.3");
    QTest::keyClicks(Ctl<QComboBox>(w, "cboServerPort"), "77");
    EXPECT_EQ(Ctl<QComboBox>(w, "cboServerPort")->currentText(), "5212") << "typing is discarded";
    // Typed keys are thrown away by this box, so the test sets the text in code, which does not
    // pass through the key handling.
    Ctl<QComboBox>(w, "cboServerPort")->setEditText("6000");
    Ctl<QCheckBox>(w, "chkAutoIp")->click();
    EXPECT_TRUE(Ctl<QFrame>(w, "Panel3")->isEnabled());
    Ctl<QLineEdit>(w, "edtEquipmentIp")->setText("172.16.0.20");
    Ctl<QLineEdit>(w, "edtSubnetMask")->setText("255.255.0.0");
    Ctl<QLineEdit>(w, "edtDefaultGateway")->setText("172.16.0.1");
    applyAndWait();
    // Reads the settings back from the unit. Without the new query the checks below would just see
    // what the test itself had put into the fields.
    refresh();
    EXPECT_EQ(Ctl<QComboBox>(w, "cboServerIp")->currentText(), "10.1.2.3");
    EXPECT_EQ(Ctl<QComboBox>(w, "cboServerPort")->currentText(), "6000");
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtEquipmentIp")->text(), "172.16.0.20");
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtSubnetMask")->text(), "255.255.0.0");
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtDefaultGateway")->text(), "172.16.0.1");
    EXPECT_FALSE(Ctl<QCheckBox>(w, "chkAutoIp")->isChecked());
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtMacAddress")->text(), unitMac) << "an address the unit had is not written";
    // Apply also gave the unit a new site number, in place of EFCDAB00. It is eight decimal digits
    // with limits on some of them: 31235959 matches, 31305959 does not, because the third digit
    // may not exceed 2.
    EXPECT_TRUE(QRegularExpression("^[0-3]\\d[0-2]\\d[0-5]\\d[0-5]\\d$").match(w.SiteNum()).hasMatch())
        << w.SiteNum().toStdString();

    // Domain mode with automatic IP; the hint keeps the IP the unit reports.
    Ctl<QRadioButton>(w, "rdoDomainName")->click();
    EXPECT_EQ(Ctl<QLabel>(w, "lblServerIp")->text(), "Domain Name");
    Ctl<QComboBox>(w, "cboServerIp")->setEditText("monitor.example.org");
    // The box was cleared in the part before, so this click ticks it again and the address fields
    // are locked.
    Ctl<QCheckBox>(w, "chkAutoIp")->click();
    EXPECT_FALSE(Ctl<QFrame>(w, "Panel3")->isEnabled());
    applyAndWait();
    refresh();
    EXPECT_TRUE(Ctl<QRadioButton>(w, "rdoDomainName")->isChecked());
    EXPECT_EQ(Ctl<QComboBox>(w, "cboServerIp")->currentText(), "monitor.example.org");
    // The unit still holds the address written in IP mode and reports it along with the domain
    // name.
    EXPECT_EQ(Ctl<QComboBox>(w, "cboServerIp")->toolTip(), "IP: 10.1.2.3");
    EXPECT_TRUE(Ctl<QCheckBox>(w, "chkAutoIp")->isChecked());
    EXPECT_FALSE(Ctl<QFrame>(w, "Panel3")->isEnabled());

    // Get MAC: the button shows over its panel; a "12-" address is written,
    // and made anew at each Apply.
    EXPECT_FALSE(Ctl<QToolButton>(w, "btnGetMac")->isVisible());
    QEvent enter(QEvent::Enter);
    // Without a real pointer the events are sent by hand. Entering goes to the panel, but leaving
    // goes to the button, because the button lies over the panel and has the pointer once it is
    // shown.
    QCoreApplication::sendEvent(Ctl<QFrame>(w, "Panel1"), &enter);
    EXPECT_TRUE(Ctl<QToolButton>(w, "btnGetMac")->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(Ctl<QToolButton>(w, "btnGetMac"), &leave);
    EXPECT_FALSE(Ctl<QToolButton>(w, "btnGetMac")->isVisible());
    dialogs.ExpectConfirm(TDialogAnswer::No, "Fill in new MAC address?");
    // The handler is called directly, as the button is hidden again by now. The answer No must
    // leave the field and the write mark alone.
    w.btnGetMacClick();
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtMacAddress")->text(), unitMac);
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Fill in new MAC address?");
    w.btnGetMacClick();
    EXPECT_TRUE(w.MacMarkedForWriting());
    const QString made = Ctl<QLineEdit>(w, "edtMacAddress")->text();
    // "12" and five more pairs, all in decimal digits: an address made here has no hex letters.
    EXPECT_TRUE(QRegularExpression("^12(-\\d\\d){5}$").match(made).hasMatch()) << made.toStdString();
    applyAndWait();
    refresh();
    // Not compared with the address made above: Apply replaces a "12" address by a new one, so
    // just its beginning can be known.
    EXPECT_TRUE(Ctl<QLineEdit>(w, "edtMacAddress")->text().startsWith("12-"));
    EXPECT_FALSE(w.MacMarkedForWriting());
    // Done step by step instead of with applyAndWait(), because the mark has to be looked at
    // between the click and the reply, which clears it.
    dialogs.Expect(TDialogKind::Information, "Settings Applied.");
    Ctl<QPushButton>(w, "btnSet")->click();
    EXPECT_TRUE(w.MacMarkedForWriting()) << "a \"12\" address is regenerated at each Apply";
    ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; }, 5000));
    EXPECT_FALSE(w.MacMarkedForWriting()) << "the reply carries the address back";

    // Add: the checks, in order, then the booster into the selected folder.
    struct TCase {
        QString name, address, message;
    };
    // In the first row the name is empty and the name message has to win; the other rows break one
    // rule each with the other field in order. A refusal comes straight from the click with
    // nothing sent, so the box can be checked without waiting.
    const TCase refusals[] = {
        {"", "", "Please input booster name."},
        {"a*b", "x", "Booster name cannot contain '*' char."},
        {"ok", "x*y", "InstallAddress cannot contain '*' char."},
        {"a;@b", "x", "Booster name cannot contain ';@'."},
        {"ok", "x%@%y", "InstallAddress cannot contain '%@%'."},
    };
    for (const TCase& c : refusals) {
        Ctl<QLineEdit>(w, "edtEquipmentName")->setText(c.name);
        Ctl<QPlainTextEdit>(w, "meoInstallAddress")->setPlainText(c.address);
        dialogs.Expect(TDialogKind::Information, c.message);
        Ctl<QPushButton>(w, "btnAdd")->click();
        EXPECT_EQ(dialogs.Verify(), "") << c.message.toStdString();
    }
    QTreeWidgetItem* warehouse = node("Warehouse");
    ASSERT_NE(warehouse, nullptr);
    // The folder selected when Add is pressed becomes the parent of the new node, and its name is
    // what the server stores as FolderClassify.
    main.Tree().TreeView()->setCurrentItem(warehouse);
    // The apostrophe would end a quoted text in SQL if it were pasted in as it is. The name is
    // checked in the tree, in the server's table and in the error message further down.
    Ctl<QLineEdit>(w, "edtEquipmentName")->setText("O'Hara's Dock");
    Ctl<QPlainTextEdit>(w, "meoInstallAddress")->setPlainText("Pier 4");
    dialogs.Expect(TDialogKind::Information, "Booster Added.");
    Ctl<QPushButton>(w, "btnAdd")->click();
    ASSERT_TRUE(WaitFor([&] { return node("O'Hara's Dock") != nullptr; }, 5000)) << server.Stderr().toStdString();
    QTreeWidgetItem* added = node("O'Hara's Dock");
    EXPECT_EQ(added->parent(), warehouse);
    EXPECT_EQ(main.Tree().TreeView()->currentItem(), added);
    // Type "00" until the online states asked for again bring the unit's own.
    EXPECT_TRUE(WaitFor([&] { return TEquipmentTree::NodeData(added) == "OBL059001@05Pier 4"; }, 5000))
        << TEquipmentTree::NodeData(added).toStdString();
    // A successful Add empties the fields, the ID code included. The next Add is therefore refused
    // until Refresh has fetched the code again.
    EXPECT_TRUE(Ctl<QLineEdit>(w, "edtEquipmentCode")->text().isEmpty());
    EXPECT_TRUE(Ctl<QLineEdit>(w, "edtEquipmentName")->text().isEmpty());
    EXPECT_EQ(dialogs.Verify(), "");
    {
        // A second connection to the server's file, in a block of its own: both the database
        // object and the query must be gone before removeDatabase() is called, or Qt warns that
        // the connection is still in use.
        QSqlDatabase sdb = QSqlDatabase::addDatabase("QSQLITE", "addeq-check");
        sdb.setDatabaseName(serverDb);
        ASSERT_TRUE(sdb.open());
        QSqlQuery q(sdb);
        ASSERT_TRUE(q.exec("SELECT FolderClassify, EquipmentName, InstallAddress FROM UserEquipment "
                           "WHERE UserName = 'demo' AND EquipmentCode = 'OBL059001'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "Warehouse");
        EXPECT_EQ(q.value(1).toString(), "O'Hara's Dock");
        EXPECT_EQ(q.value(2).toString(), "Pier 4");
    }
    QSqlDatabase::removeDatabase("addeq-check");

    // Added from a booster selected: at the top level; this unit is bound now.
    dialogs.Expect(TDialogKind::Information, "Please use Refresh to get Orbel ID Code.");
    Ctl<QPushButton>(w, "btnAdd")->click();
    // The refusal also moves the focus to Refresh, the button the message asks for.
    EXPECT_EQ(w.focusWidget(), Ctl<QPushButton>(w, "btnQuery"));
    refresh();
    Ctl<QLineEdit>(w, "edtEquipmentName")->setText("Second");
    // This refusal comes from the server, which names the booster the unit is already bound to.
    // The box arrives with the reply, hence the wait after the click.
    dialogs.Expect(TDialogKind::Error, "Limit one booster per Orbel(O'Hara's Dock).");
    Ctl<QPushButton>(w, "btnAdd")->click();
    ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; }, 5000));
    EXPECT_EQ(dialogs.Verify(), "");

    // Closing (Escape) empties the window and lets go of the port.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isHidden());
    EXPECT_FALSE(w.Comm().IsOpen());
    EXPECT_TRUE(Ctl<QLineEdit>(w, "edtMacAddress")->text().isEmpty());
    EXPECT_TRUE(Ctl<QLineEdit>(w, "edtEquipmentName")->text().isEmpty());
}

// The add reply lands after the window closed and another node was
// selected: the node is made from what was sent, in the folder selected at
// the press, and deleting it names its code in every statement.
TEST_F(AddEquipment, TheReplyAfterTheWindowClosedAddsWhatWasAsked)
{
    startUnit("OBL059001");
    loginRemote();
    TfrmMain& main = app->Main();
    TfrmAddEquipment& w = app->AddEquipment();
    w.show();
    pick(pty);
    ASSERT_TRUE(WaitFor([&] { return filled(); }, 5000)) << unit.Stderr().toStdString();
    QTreeWidgetItem* warehouse = node("Warehouse");
    ASSERT_NE(warehouse, nullptr);
    main.Tree().TreeView()->setCurrentItem(warehouse);
    Ctl<QLineEdit>(w, "edtEquipmentName")->setText("Late Dock");
    Ctl<QPlainTextEdit>(w, "meoInstallAddress")->setPlainText("Pier 9");
    // A booster in alarm before the add stays shown in alarm after it.
    QTreeWidgetItem* alarming = nullptr;
    // Looks for the first node whose icon is 2. The loop ends at the first match, and the
    // assertion after it guards against a demo tree that has none.
    for (QTreeWidgetItemIterator it(main.Tree().TreeView()); *it && !alarming; ++it)
        if (TEquipmentTree::NodeIcon(*it) == 2) alarming = *it;
    ASSERT_NE(alarming, nullptr);
    const QString alarmingCode = TEquipmentTree::NodeCode(alarming);
    // The node data is the code, an "@", two digits of type and then the address. For
    // "OBL059001@05Pier 4" the code has 9 characters, so the type starts at position 10 and is
    // "05".
    const QString alarmCodes = Public().Dict.lstTypeParameterString.value(TEquipmentTree::NodeData(alarming).mid(alarmingCode.size() + 1, 2));
    ASSERT_GE(alarmCodes.size(), 4);
    // Reports the first four characters of the type's string with the value 1, which turns the
    // icon from 2 to 4. Being asserted before the add, the 4 at the end can be read as an alarm
    // that survived.
    main.Tree().TreeIconCheckShow(alarmingCode, alarmCodes.left(4) + ":1;");
    ASSERT_EQ(TEquipmentTree::NodeIcon(alarming), 4);
    dialogs.Expect(TDialogKind::Information, "Booster Added.");
    Ctl<QPushButton>(w, "btnAdd")->click();
    // Escape follows the click without a wait, so the fields are emptied while the request is
    // under way. What the node is made from has to have been kept when Add was pressed.
    QTest::keyClick(&w, Qt::Key_Escape);  // closed before the reply: its fields are empty
    ASSERT_TRUE(w.isHidden());
    main.Tree().TreeView()->setCurrentItem(node("Lobby"));
    ASSERT_TRUE(WaitFor([&] { return dialogs.PendingCount() == 0; }, 5000)) << server.Stderr().toStdString();
    QTreeWidgetItem* added = node("Late Dock");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->parent(), node("Warehouse"));
    EXPECT_TRUE(TEquipmentTree::NodeData(added).startsWith("OBL059001@")) << TEquipmentTree::NodeData(added).toStdString();
    // Beginning and end are checked apart, as the type between them may still be "00" or already
    // the unit's own, depending on how far the online states have come.
    EXPECT_TRUE(TEquipmentTree::NodeData(added).endsWith("Pier 9"));
    EXPECT_EQ(main.Tree().TreeView()->currentItem(), added);
    // Selecting the new node must also set the code the main window works on, because the delete
    // that follows acts on it.
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, "OBL059001");
    EXPECT_EQ(TEquipmentTree::NodeIcon(alarming), 4) << "a standing alarm outlives the add";

    // Delete Booster on it: the unit's row goes to the bin; the folder's
    // other rows stay.
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to delete Late Dock?");
    main.Tree().miDelEquipmentClick();
    EXPECT_EQ(dialogs.Verify(), "");
    // Starts from -1 so that a file that does not open or a query that fails cannot pass for a
    // count, not even for the expected 0. The inner block ends the use of the connection before it
    // is removed.
    auto rows = [&](const QString& sql) {
        int n = -1;
        {
            QSqlDatabase sdb = QSqlDatabase::addDatabase("QSQLITE", "addeq-late");
            sdb.setDatabaseName(serverDb);
            if (sdb.open()) {
                QSqlQuery q(sdb);
                if (q.exec(sql) && q.next()) n = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase("addeq-late");
        return n;
    };
    // The server deals with the delete in its own time, so the bin is asked repeatedly. The two
    // counts after it are read once, when the row has already arrived there.
    ASSERT_TRUE(WaitFor([&] {
        return rows("SELECT count(*) FROM RecycleUserEquipment WHERE EquipmentCode = 'OBL059001'") == 1;
    })) << server.Stderr().toStdString();
    EXPECT_EQ(rows("SELECT count(*) FROM UserEquipment WHERE UserName = 'demo' AND FolderClassify = 'Warehouse'"), 5)
        << "the folder row and its four boosters";
    EXPECT_EQ(rows("SELECT count(*) FROM UserEquipment WHERE EquipmentCode = 'OBL059001'"), 0);
}

// A unit that sends its replies in pieces still fills every field.
TEST_F(AddEquipment, ReplySplitOverChunksFillsEveryField)
{
    startUnit("OBL059001", {"--split"});
    loginRemote();
    TfrmAddEquipment& w = app->AddEquipment();
    w.show();
    pick(pty);
    ASSERT_TRUE(WaitFor([&] { return filled(); }, 5000)) << unit.Stderr().toStdString();
    // Nothing is waited for after the address has appeared, so the other fields have to be filled
    // by then as well, although the reply came in pieces.
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtEquipmentCode")->text(), "OBL059001");
    EXPECT_EQ(Ctl<QComboBox>(w, "cboServerPort")->currentText(), "5212");
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtEquipmentIp")->text(), "192.168.1.101");
    EXPECT_EQ(w.SiteNum(), "EFCDAB00");
    EXPECT_EQ(dialogs.Verify(), "");
}

// The receive path frame by frame, without a port: pieces, several frames in
// one chunk, a bad CRC and a refused interaction flag.
TEST_F(AddEquipment, ReceivePathChecksEachFrame)
{
    // The settings name no port and nobody logs in. The tests below hand their bytes to
    // Comm1ReceiveData() directly, which makes the cut between two chunks exact.
    start("[Set]\nRemoteMode=1\nServerIp=127.0.0.1\n");
    TfrmAddEquipment& w = app->AddEquipment();
    // 41 42 43 31 32 33 is "ABC123" in ASCII. The text is filled up with zeros to 48 digits, 24
    // bytes, and the window must show it without the filling.
    const QString code = replyFrame("1B2200" + QString("4142433132330000").leftJustified(48, '0'));
    // The last two bytes are the port, low byte first: 8C 14 is 0x148C, which is 5260.
    const QString port = replyFrame("0531018C14");  // 5260
    const QByteArray a = bytes(code);
    // Ten bytes are no complete frame, so they have to be held back without touching a field.
    w.Comm1ReceiveData(a.left(10));
    EXPECT_TRUE(Ctl<QLineEdit>(w, "edtEquipmentCode")->text().isEmpty());
    // The rest of the first frame and the whole second one arrive together. Both must be taken:
    // the code from the joined frame, the port from the one behind it.
    w.Comm1ReceiveData(a.mid(10) + bytes(port));
    EXPECT_EQ(Ctl<QLineEdit>(w, "edtEquipmentCode")->text(), "ABC123");
    EXPECT_EQ(Ctl<QComboBox>(w, "cboServerPort")->currentText(), "5260");

    // The mode object with an error digit still chooses the mode.
    w.Comm1ReceiveData(bytes(replyFrame("0730017F000001" "063A01616263" "04391101")));
    EXPECT_TRUE(Ctl<QRadioButton>(w, "rdoDomainName")->isChecked());

    QString bad = replyFrame("0531018C14");
    // The frame ends with four checksum digits and "7E", so this is the third checksum digit. A 0
    // becomes 1 and anything else becomes 0, which is a change in either case, and the altered
    // byte cannot turn into the 7E that ends a frame.
    bad[bad.size() - 4] = bad[bad.size() - 4] == '0' ? '1' : '0';
    dialogs.Expect(TDialogKind::Error, "Check code error.");
    w.Comm1ReceiveData(bytes(bad));
    dialogs.Expect(TDialogKind::Error, "NP interact flag error(error code:0x01).");
    // The checksum is right here, as replyFrame() computes it over the changed flag. It is the
    // flag that has the frame refused, and its value appears in the message.
    w.Comm1ReceiveData(bytes(replyFrame("0531018C14", "01")));
    // A report of the unit (80, command 01) is taken.
    w.Comm1ReceiveData(bytes(replyFrame("053101B80B", "80", "01")));
    // B8 0B is 0x0BB8, which is 3000. The new value shows that the frames refused before did not
    // stop the receiver.
    EXPECT_EQ(Ctl<QComboBox>(w, "cboServerPort")->currentText(), "3000");
    EXPECT_EQ(dialogs.Verify(), "");
}

// Local use: the main window lets go of its port while the property window
// has it, and takes it back afterwards.
TEST_F(AddEquipment, LocalOrbelPropertyClosesAndReopensTheChannel)
{
    startUnit("OBL059001");
    // ComName is the port the local login opens, and it is the same one the property window needs.
    // Both cannot hold it at once, which is what this test is about.
    start("[Set]\nRemoteMode=0\nExtraComPorts=" + pty + "\nComName=" + pty + "\n");
    Ctl<QPushButton>(app->Login(), "btnLogin")->click();
    ASSERT_TRUE(WaitFor([&] { return app->Login().isHidden(); }, 5000)) << dialogs.Verify().toStdString();
    TfrmMain& main = app->Main();
    QAction* item = main.findChild<QAction*>("miSetEquipmentProperty");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    // The channel belongs to the login window, although it is the main window that closes and
    // reopens it around the property window.
    TLocalCom* channel = app->Login().LocalChannel();
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(channel->Comm().IsOpen());

    TfrmAddEquipment& w = app->AddEquipment();
    // Starts as false and is set inside the handler, so a signal that is never sent fails the test
    // as well.
    bool closedMeanwhile = false;
    QString code;
    QObject::disconnect(&main, &TfrmMain::addBoosterRequested, nullptr, nullptr);
    // The handler runs inside trigger(), in place of the application's modal run. When trigger()
    // returns, the window has been opened, filled and closed, and the main window has had its turn
    // to open the port again.
    QObject::connect(&main, &TfrmMain::addBoosterRequested, &w, [&] {
        closedMeanwhile = !channel->Comm().IsOpen();
        w.show();  // a modal loop in the program; the test drives it
        EXPECT_EQ(w.windowTitle(), "Orbel Property");
        EXPECT_EQ(w.height(), TfrmAddEquipment::LocalHeight);
        // Close in view at that height, beside Refresh and Apply.
        auto* close = Ctl<QPushButton>(w, "btnClose");
        EXPECT_TRUE(close->isVisible());
        // The button's corner is mapped to the window first, since its own position counts from
        // its parent. The whole button must lie inside the lower local height.
        EXPECT_TRUE(w.rect().contains(QRect(close->mapTo(&w, QPoint()), close->size())));
        EXPECT_EQ(close->y(), Ctl<QPushButton>(w, "btnSet")->y());
        EXPECT_FALSE(Ctl<QComboBox>(w, "cboCom")->isVisibleTo(&w));
        EXPECT_FALSE(Ctl<QPushButton>(w, "btnAdd")->isVisibleTo(&w));
        // The COM box is hidden in this use, so the window has to open the configured port by
        // itself when shown.
        EXPECT_TRUE(w.Comm().IsOpen());
        // A reply that does not come leaves the code empty, and that is reported after the
        // handler. The window is closed either way, so the port is let go.
        if (WaitFor([&] { return filled(); }, 5000)) code = Ctl<QLineEdit>(w, "edtEquipmentCode")->text();
        w.close();
    });
    item->trigger();
    EXPECT_TRUE(closedMeanwhile);
    EXPECT_EQ(code, "OBL059001");
    EXPECT_FALSE(w.Comm().IsOpen());
    EXPECT_TRUE(channel->Comm().IsOpen()) << "reopened on the login window's port";
    EXPECT_EQ(dialogs.Verify(), "");
}

}  // namespace
