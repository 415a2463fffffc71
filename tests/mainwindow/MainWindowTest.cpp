/*
 * Drives the main window through menu actions, mouse clicks and direct calls, then checks what the
 * user would see: texts, visibility, colours and enabled buttons. The window under test is frm,
 * and Public() holds settings shared with it that tests both read and change. A dialog has to be
 * announced to a TDialogRecorder before the action that raises it, and an empty Verify()
 * afterwards means the announced dialogs and the raised ones agree. Timer handlers are called by
 * hand where a test needs exact steps. The last test talks to a socket peer instead, so it waits
 * for each message or change before going on.
 */
#include "tests/mainwindow/MainWindowFixture.h"

namespace {

TEST_F(MainWindowTest, CreationSetsTheStartState)
{
    EXPECT_EQ(Public().Counters.MaxPackageLen, 500);
    EXPECT_EQ(Public().Booster.OperateEquipmentType, "00");
    EXPECT_FALSE(Public().Settings.DictateTest);
    EXPECT_EQ(Public().Settings.ServerPort, 5212);
    frm->show();
    // Has to come before the first lstTypeForm() call, which builds the pages; after it the list
    // would no longer be empty.
    EXPECT_TRUE(frm->TypeForms().BuiltPages().isEmpty()) << "pages come when a type first asks";
    // Built later, every page is mounted hidden in the page area all the same.
    EXPECT_EQ(frm->TypeForms().lstTypeForm().size(), TTypeForms::EntryCount);
    for (TDevicePage* page : frm->TypeForms().lstTypeForm()) {
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(pageArea()->isAncestorOf(page->pnParam1()));
        // isHidden() tells the page's own state. A false isVisible() would prove less, as it also
        // holds for a page whose parents are not shown.
        EXPECT_TRUE(page->pnParam1()->isHidden());
    }
    EXPECT_TRUE(child("pnSite")->isHidden());
    EXPECT_TRUE(child("Panel4")->isHidden());
    EXPECT_TRUE(action("miChangeUser")->isVisible());
    EXPECT_FALSE(action("miRestartComputer")->isVisible());
    EXPECT_FALSE(action("miTestParameter2")->isVisible());
    // Never shown; the router window opens with FM_Client --routers.
    EXPECT_EQ(action("miRouter")->text(), "Router Operate");
    EXPECT_FALSE(action("miRouter")->isVisible());
    // The spy must exist before the trigger to catch the signal. Being invisible does not stop an
    // action from being triggered by code.
    QSignalSpy routerWindows(frm.get(), &TfrmMain::routerOperateRequested);
    action("miRouter")->trigger();
    EXPECT_EQ(routerWindows.count(), 1);
    EXPECT_TRUE(frm->windowTitle().startsWith("Orbel Remote Monitoring and Control System("));
    // Message boxes without a caption carry the application's title, not the program file's name.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), frm->windowTitle());
}

TEST_F(MainWindowTest, CommunicationLog)
{
    frm->CommInfoHint("while off", LogDefaultColor);
    EXPECT_EQ(commLog()->LineCount(), 0) << "nothing is written while the log is off";

    // A double click on this panel flips DictateTest, and with it both the visibility of Panel4
    // and whether CommInfoHint writes.
    QTest::mouseDClick(child("Panel3"), Qt::LeftButton);
    ASSERT_TRUE(Public().Settings.DictateTest);
    EXPECT_FALSE(child("Panel4")->isHidden());

    frm->CommInfoHint("first", LogDefaultColor);
    frm->CommInfoHint("second", LogDefaultColor);
    frm->CommInfoHint("error", LogRedColor);
    QTextDocument* doc = child<QTextEdit>("mmoCommInfo")->document();
    // Stops the test on a wrong count, since the checks below read blocks 0 to 2.
    ASSERT_EQ(commLog()->LineCount(), 3);
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d->first$").match(doc->findBlockByNumber(0).text()).hasMatch())
        << doc->findBlockByNumber(0).text().toStdString();
    // Takes the colour of the first piece of text in a line, so the line must not be empty: an
    // empty block has no fragment to read.
    auto colorOf = [&](int block) {
        return doc->findBlockByNumber(block).begin().fragment().charFormat().foreground().color();
    };
    EXPECT_EQ(colorOf(0), QColor(Qt::blue)) << "an even count of lines before it: blue";
    // One line stood before this one, an odd count, so the default colour turns out black.
    EXPECT_EQ(colorOf(1), QColor(Qt::black));
    EXPECT_EQ(colorOf(2), QColor(Qt::red)) << "other colours as given";

    // Up to 1001 lines are kept; the line after that empties the log first.
    for (int i = 3; i < 1001; ++i) frm->CommInfoHint(QString::number(i), LogDefaultColor);
    EXPECT_EQ(commLog()->LineCount(), 1001);
    frm->CommInfoHint("after", LogDefaultColor);
    EXPECT_EQ(commLog()->LineCount(), 1);
    EXPECT_TRUE(doc->findBlockByNumber(0).text().endsWith("->after"));
    // Blue shows that the colour is chosen after the emptying, with 0 lines before it. Counted
    // earlier, the 1001 old lines would be odd and give black.
    EXPECT_EQ(colorOf(0), QColor(Qt::blue));

    QTest::mouseDClick(child("Panel3"), Qt::LeftButton);
    EXPECT_FALSE(Public().Settings.DictateTest);
    EXPECT_TRUE(child("Panel4")->isHidden());
    frm->CommInfoHint("off again", LogDefaultColor);
    // Switching the log off keeps what it holds: the one line is still there and the new one was
    // not added.
    EXPECT_EQ(commLog()->LineCount(), 1);
}

TEST_F(MainWindowTest, LogMenuClearsAndStyleIsKept)
{
    frm->show();
    // The log must be on, or the line written below would be dropped and the menu would stay
    // without its clear item.
    frm->SwitchCommLog();
    // The item's visibility is worked out when the menu pops up, so the handler is called again
    // after the log has changed.
    commLog()->PopupMenu2Popup();
    EXPECT_FALSE(action("miCommClearInfo")->isVisible()) << "an empty log has nothing to clear";
    frm->CommInfoHint("line", LogDefaultColor);
    commLog()->PopupMenu2Popup();
    ASSERT_TRUE(action("miCommClearInfo")->isVisible());
    action("miCommClearInfo")->trigger();
    EXPECT_EQ(commLog()->LineCount(), 0);

    EXPECT_FALSE(child<QMenu>("miInterfaceStyle")->menuAction()->isVisible());
    // Style 2 goes first, so that style 1 is then a real change back, whichever style was set at
    // the start.
    for (QAction* item : {action("miStyle2"), action("miStyle1")}) {
        item->trigger();
        const int flag = item == action("miStyle1") ? 1 : 2;
        EXPECT_EQ(Public().Settings.StyleFlag, flag);
        // A second TClientConfig over the same settings object reads the flag back, which shows
        // that it was stored there and not just in Public().
        EXPECT_EQ(TClientConfig(*frm->Config().FParamIni).StyleFlag(), flag);
        EXPECT_EQ(action("miStyle1")->isChecked(), flag == 1);
        EXPECT_EQ(action("miStyle2")->isChecked(), flag == 2);
    }
}

TEST_F(MainWindowTest, ExitAsksFirst)
{
    frm->show();
    TDialogRecorder dialogs;
    // The right end of the header line tells where the program lives.
    dialogs.Expect(TDialogKind::Information, QCoreApplication::applicationFilePath());
    QTest::mouseDClick(child("Panel5"), Qt::LeftButton);
    // The index below needs one recorded dialog, so a missing one ends the test here.
    ASSERT_EQ(dialogs.Shown().size(), 1);
    EXPECT_EQ(dialogs.Shown()[0].Caption, "File Path");

    dialogs.ExpectConfirm(TDialogAnswer::No, "Exit Software?");
    EXPECT_FALSE(frm->close());
    EXPECT_TRUE(frm->isVisible());
    // After a No the window goes on working, so its configuration must still be there.
    EXPECT_NE(frm->Config().FParamIni, nullptr);
    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Exit Software?");
    // The menu item asks the same question as close(), and a Yes lets the window go.
    action("miExit")->trigger();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(frm->Config().FParamIni, nullptr) << "the configuration file object is released";
    EXPECT_EQ(dialogs.Verify(), "");
}

TEST_F(MainWindowTest, RefreshIntervalTakesWholeSecondsAboveTwo)
{
    EXPECT_FALSE(action("miIntervalTime")->isVisible());
    action("miOpenQuery")->trigger();
    EXPECT_TRUE(action("miOpenQuery")->isChecked());
    EXPECT_TRUE(action("miIntervalTime")->isVisible());
    EXPECT_TRUE(frm->AutoRefreshOn());

    TDialogRecorder dialogs;
    const struct {
        const char* Answer;
        bool Ok;
        int IntervalMs;
        const char* Caption;
    } cases[] = {
        {"3", true, 3000, "3 seconds"}, {"2", true, 3000, "3 seconds"},   {"0", true, 3000, "3 seconds"},
        {"ten", true, 3000, "3 seconds"}, {"90", false, 3000, "3 seconds"}, {"90", true, 90000, "90 seconds"},
    };
    // The rows build on each other, so their order matters. "3" gives 3 * 1000 = 3000 ms; then 2
    // and 0 are too small, "ten" is no number and the first 90 is cancelled, so 3000 ms stays. The
    // last row confirms 90 and gives 90000.
    for (const auto& c : cases) {
        dialogs.ExpectInput(c.Answer, c.Ok, "Please input interval time(seconds):");
        action("miIntervalTime")->trigger();
        EXPECT_EQ(frm->Engine().timRepeatQuery().interval(), c.IntervalMs) << c.Answer << " ok=" << c.Ok;
        EXPECT_EQ(action("miIntervalTime")->text(), c.Caption) << c.Answer;
    }
    EXPECT_EQ(dialogs.Verify(), "");
    // The action is a switch: the second trigger turns the refresh off and takes the interval item
    // away again.
    action("miOpenQuery")->trigger();
    EXPECT_FALSE(action("miIntervalTime")->isVisible());
}

// What a screen reader hears: the tree by a name of its own (Qt names its
// nodes by their text), the header and status lines by what they show.
TEST_F(MainWindowTest, TreeHeaderAndStatusLineHaveAccessibleNames)
{
    frm->show();
    // Qt keeps ownership of the interface it returns, so nothing is deleted here.
    auto name = [](QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); };
    EXPECT_EQ(name(view()), "Boosters");

    frm->LocalLoginSucceeded("/dev/pts/7");
    frm->OnShowEquipmentWin("02", "OBL000042");
    // Without this, two empty texts would be equal and the next check would pass without proving a
    // thing.
    EXPECT_FALSE(frm->StatusText().isEmpty());
    EXPECT_EQ(name(child("lblStatus")), frm->StatusText());
    EXPECT_EQ(name(child("lblEquipmenAddress")), child<QLabel>("lblEquipmenAddress")->text());
    EXPECT_TRUE(name(child("lblEquipmenAddress")).contains("Orbel ID Code: OBL000042"));
}

TEST_F(MainWindowTest, ChangeUserLogsInAgainAfterYes)
{
    frm->show();
    frm->LocalLoginSucceeded("/dev/pts/7");
    int logins = 0;
    bool visibleAtLogin = false;
    bool siteHiddenAtLogin = false;
    // The window's state is noted inside the handler, because what counts is how it looks at the
    // moment the login is asked for, not after the trigger returns.
    QObject::connect(frm.get(), &TfrmMain::changeUserRequested, frm.get(), [&] {
        ++logins;
        visibleAtLogin = frm->isVisible();
        siteHiddenAtLogin = child("pnSite")->isHidden();
    });
    TDialogRecorder dialogs;
    dialogs.ExpectConfirm(TDialogAnswer::No, "Do you want to quit of the current user and log in again?");
    action("miChangeUser")->trigger();
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(child("pnSite")->isHidden());

    dialogs.ExpectConfirm(TDialogAnswer::Yes, "Do you want to quit of the current user and log in again?");
    // Plants a wrong title, so that the check below passes only if the title is written anew.
    frm->setWindowTitle("stale");
    action("miChangeUser")->trigger();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(visibleAtLogin) << "the login comes over the shown main window";
    EXPECT_TRUE(siteHiddenAtLogin);
    EXPECT_TRUE(frm->windowTitle().startsWith("Orbel Remote Monitoring and Control System("))
        << "the show steps ran again";
    EXPECT_EQ(dialogs.Verify(), "");
}

// A lamp that a flashing tick hid stays hidden no longer than the flashing.
TEST_F(MainWindowTest, StoppingTheFlashingShowsEveryLampAgain)
{
    frm->show();
    frm->LocalLoginSucceeded("/dev/pts/7");
    Public().Booster.OperateEquipmentType = "01";
    frm->OnShowEquipmentWin("01", "U1");
    TDevicePage* page = frm->PageOf("01");
    ASSERT_NE(page, nullptr);
    auto* red = page->pnParam1()->findChild<TShape*>("shp0354");
    auto* yellow = page->pnParam1()->findChild<TShape*>("shp0358");
    auto* green = page->pnParam1()->findChild<TShape*>("shp035C");
    ASSERT_TRUE(red && yellow && green);
    // Two lamps get an alert and one a normal value. The normal one is the control: it must stay
    // visible while the others flash.
    frm->Engine().WindowValueShow(page->pnParam1(), 1, "0354", "Alert", "", 1);
    frm->Engine().WindowValueShow(page->pnParam1(), 1, "0358", "Alert", "", 2);
    frm->Engine().WindowValueShow(page->pnParam1(), 1, "035C", "Normal", "", 0);
    // Triggering flips a checkable action, so unchecking it first makes sure that the next trigger
    // turns the flashing on, whatever the setting was.
    action("miAlarmFlash")->setChecked(false);
    action("miAlarmFlash")->trigger();
    ASSERT_TRUE(frm->Engine().timAlarmFlash().isActive());
    // Ticks by hand, at least once, until the phase comes round to 0, the one in which the alert
    // lamps are hidden.
    do frm->Engine().timAlarmFlashTimer();
    while (frm->Engine().AlarmFlashPhase() != 0);
    ASSERT_TRUE(red->isHidden() && yellow->isHidden());
    EXPECT_FALSE(green->isHidden());

    // Stops in the middle of the hidden phase. No further tick will come, so stopping must itself
    // bring the lamps back.
    action("miAlarmFlash")->trigger();
    EXPECT_FALSE(frm->Engine().timAlarmFlash().isActive());
    EXPECT_FALSE(red->isHidden());
    EXPECT_FALSE(yellow->isHidden());
    EXPECT_FALSE(green->isHidden());
    EXPECT_EQ(red->BrushColor(), TColors::clRed);
}

// The Qt dialogs in place of the test's service, to see whether a box
// waits; the boxes left open are closed at the end.
class TQtDialogsInUse {
public:
    // The current service is remembered before it is replaced, as the member is initialised ahead
    // of the constructor's body.
    TQtDialogsInUse() : m_previous(&Dialogs()) { SetDialogService(nullptr); }
    ~TQtDialogsInUse()
    {
        for (QMessageBox* box : Boxes()) box->close();
        // A box that deletes itself on closing does so by a posted event. It is delivered here, so
        // that the box is gone before the former service returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDialogService(m_previous);
    }
    static QList<QMessageBox*> Boxes()
    {
        QList<QMessageBox*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) out << box;
        return out;
    }

private:
    // Not owned: the former service has to outlive this object, which hands it back at the end.
    TDialogService* m_previous;
};

// A box raised by a server message ("50", a "07" refusal) left the
// dispatcher waiting for OK; now the next message is handled at once.
TEST_F(MainWindowTest, BoxesFromServerMessagesDoNotHoldTheDispatcher)
{
    frm->show();
    frm->SwitchCommLog();
    Public().Login.RemoteMode = true;
    // Reports every message as sent, so that requests become pending without a server.
    frm->Link().SetSendHook([](const QString&) { return true; });
    {
        // The recorder answers the folder name and leaves request 07 waiting for its reply. The
        // block ends its life before the Qt dialogs are put in place.
        TDialogRecorder dialogs;
        dialogs.ExpectInput("Hall");
        frm->Tree().miCreateFolderClick(true);
        ASSERT_TRUE(frm->Link().Pending().HasPending(0x07));
    }
    ASSERT_NE(frm->Link().SendRequest(ServerMessage::RestartServerComputer(), TRequestRecord::For(0x50, 0x50)), 0u);
    TQtDialogsInUse qt;
    // A box that waits runs its own event loop: this notes it and closes it.
    bool waited = false;
    QTimer guard;
    // An interval of 0 fires on each pass of an event loop. The test runs no loop of its own here,
    // so a tick that finds a modal dialog comes from the loop of a waiting box.
    guard.setInterval(0);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            waited = true;
            box->done(0);
        }
    });
    guard.start();
    // Three messages in one piece, each between asterisks: 50 with 01, 07 with 01, and 21 with a
    // text that shows up in the log once its turn has come.
    frm->Link().RecServerPackStr.Append("*5001**0701**21after both boxes*");
    // Three ticks are enough even if each handles a single message.
    for (int i = 0; i < 3; ++i) frm->Link().timRecPackageTimer();
    EXPECT_FALSE(waited);
    EXPECT_TRUE(commLog()->Text().contains("after both boxes"));
    QStringList texts;
    for (QMessageBox* box : TQtDialogsInUse::Boxes()) texts << box->text();
    // Qt promises no order for top-level widgets, so the texts are sorted before they are
    // compared.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Folder name already used.", "Restart the computer successed"}));
}

TEST_F(MainWindowTest, AnUnknownCodePageIsRefusedAtStart)
{
    // The fixture's window goes first, so that the file can be rewritten and the next window reads
    // the new text as it is built.
    frm.reset();
    {
        QFile f(dir.filePath("ClientConfig.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Set]\nCodePage=Klingon\n");
    }
    TDialogRecorder dialogs;
    // Announced before the window is made, because the error is raised during construction.
    dialogs.Expect(TDialogKind::Error, "The setting \"CodePage\" names the unknown code page \"Klingon\". Known code "
                                       "pages: Windows-1252, ISO-8859-1, UTF-8. Windows-1252 is used.");
    frm = std::make_unique<TfrmMain>(dir.path());
    EXPECT_EQ(dialogs.Verify(), "");
    // The euro sign exists in Windows-1252 but not in ISO-8859-1, and the Chinese character below
    // would pass under UTF-8. Together the two checks leave Windows-1252 as the page in use.
    EXPECT_TRUE(frm->Link().CanSend(QString::fromUtf8("Caf\u00e9 \u20ac")));
    EXPECT_FALSE(frm->Link().CanSend(QString::fromUtf8("\u4e2d")));
}

TEST_F(MainWindowWithPeer, RefusedReloginShowsTheSessionLost)
{
    {
        TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH));
        Public().Dict.Load(db.qryLocal());
    }
    frm->Link().SetIntervals(5, 100000, 20);
    Public().Login.OperateUserName = "demo";
    Public().Login.OperatePassword = "pw";
    frm->show();
    frm->RemoteLoginSucceeded("127.0.0.1");
    // Kept to tell later when the status line changes and whether it comes back.
    const QString loginStatus = frm->StatusText();
    ASSERT_EQ(nextMessage(), "*10demo*");
    // One write carries two replies. Message 10 lists two boosters, parted by ##@@, with their
    // fields parted by ;@. Message 12 names both again by their ID codes.
    peer->write("*10demo;@;@OBL000001;@Shed;@Main St;@2026-01-01;@01##@@"
                "demo;@;@OBL000002;@Barn;@Farm Rd;@2026-01-01;@01*"
                "*12OBL000001@01&01,OBL000002@01&01,#500*");
    ASSERT_TRUE(WaitFor([&] {
        const auto nodes = boosters(view());
        // The size is checked first, since all_of is also true for an empty list.
        return nodes.size() == 2 && std::all_of(nodes.begin(), nodes.end(), online);
    }));
    view()->setCurrentItem(boosters(view())[0]);
    TDevicePage* page = frm->PageOf("01");
    ASSERT_NE(page, nullptr);
    // The button must be enabled now, or finding it disabled after the refusal would prove
    // nothing.
    ASSERT_TRUE(page->Find("btnQuery2")->isEnabled());

    // The server drops the link and refuses the automatic re-login.
    auto reconnect = [&] {
        // The fixture's peer changes when the client connects again, so the old pointer is kept to
        // notice that.
        QTcpSocket* old = peer;
        old->disconnectFromHost();
        ASSERT_TRUE(WaitFor([&] { return peer != old; }));
        // Drops what the old connection left behind, so that the next message read is the
        // re-login: the user name and password set above, joined by ;@.
        received.clear();
        ASSERT_EQ(nextMessage(), "*16demo;@pw*");
    };
    reconnect();
    // Code 03 is a refusal, while 00 further down accepts the same request.
    peer->write("*1603*");
    ASSERT_TRUE(WaitFor([&] { return frm->StatusText() != loginStatus; }));
    EXPECT_EQ(frm->StatusText(),
              " The server refused the re-login: Account has been suspended.   Use Change User to log in again.");
    for (QTreeWidgetItem* node : boosters(view())) EXPECT_FALSE(online(node)) << node->text(0).toStdString();
    EXPECT_FALSE(page->Find("btnQuery2")->isEnabled());
    EXPECT_FALSE(page->Find("btnSet2")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnQueryParam")->isEnabled());
    EXPECT_FALSE(frm->Engine().timRepeatQuery().isActive());
    EXPECT_TRUE(frm->Link().IsConnected()) << "connected, not logged in";

    // A re-login that succeeds after a later drop ends it.
    reconnect();
    peer->write("*1600*");
    // After an accepted re-login the client asks for the booster list again, just as after the
    // first login.
    ASSERT_EQ(nextMessage(), "*10demo*");
    EXPECT_EQ(frm->StatusText(), loginStatus);
}

}  // namespace
