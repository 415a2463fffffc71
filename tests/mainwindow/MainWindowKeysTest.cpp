// The main window's keys and title: F5 presses the page's own Refresh, Ctrl+F
// searches the tree from anywhere, menus and buttons have one Alt letter each
// per group, and the title names the product once.
#include "tests/mainwindow/MainWindowFixture.h"

#include "widgets/Mnemonics.h"

#include <QMenuBar>

namespace {

// A unit on the serial line that counts what the page sends it.
class TCountingUnit : public TLocalBase {
public:
    void SendToEquipment(const QString& flag, const QString&) override
    {
        Flags << flag;
        LastSent = {QString(), Public().Counters.HandPackFlagNumber, true};
    }
    QStringList Flags;
};

// The title the desktop shows: Qt appends the application's display name to
// a window title that does not already end with it.
QString shownTitle(const QString& title)
{
    const QString name = QGuiApplication::applicationDisplayName();
    if (name.isEmpty() || title.endsWith(name)) return title;
    return title + QStringLiteral(" \u2014 ") + name;
}

class MainWindowKeys : public MainWindowTest {
protected:
    void activate()
    {
        frm->show();
        QApplication::setActiveWindow(frm.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    }
    // Local mode with a Brava5 on the port, its first query and spacing over.
    TDevicePage* localPage()
    {
        frm->LocalChannelSource = [this]() -> TLocalBase* { return &unit; };
        frm->LocalLoginSucceeded("/dev/pts/7");
        Public().Booster.OperateEquipmentCode = "U1";
        Public().Booster.OperateEquipmentType = "01";
        frm->OnShowEquipmentWin("01", "U1");
        // The unit answers the query its finding sent, and the gap after a
        // chunk is over.
        frm->OnRecQueryPack("U1", {}, -1);
        frm->Relay().LocalGapEnded();
        frm->Engine().timRepeatQuery().stop();
        frm->StopIntervalClick();
        unit.Flags.clear();
        return frm->PageOf("01");
    }
    TCountingUnit unit;
};

TEST_F(MainWindowKeys, TitleNamesTheProductOnce)
{
    Public().Settings.SoftWareVerNumber = "2.6.1";
    frm->show();
    const QString product = "Orbel Remote Monitoring and Control System";
    EXPECT_EQ(shownTitle(frm->windowTitle()), product + "(2.6.1)");
    // Another window still says whose it is, once.
    EXPECT_EQ(shownTitle("Login").count(product), 1) << shownTitle("Login").toStdString();
}

// F5 is the page's Refresh as the user presses it: one query, and nothing
// while the booster is offline (its buttons disabled) or the page hidden.
TEST_F(MainWindowKeys, F5QueriesTheShownPage)
{
    activate();
    TDevicePage* page = localPage();
    ASSERT_NE(page, nullptr);
    QTest::keyClick(frm.get(), Qt::Key_F5);
    ASSERT_EQ(unit.Flags.size(), 1);
    EXPECT_EQ(unit.Flags[0], "02") << "a query";

    frm->StopIntervalClick();
    unit.Flags.clear();
    page->Find("btnQuery2")->setEnabled(false);
    QTest::keyClick(frm.get(), Qt::Key_F5);
    EXPECT_TRUE(unit.Flags.isEmpty());

    page->Find("btnQuery2")->setEnabled(true);
    frm->OnShowEquipmentWin("00", "");  // unplugged: no page
    QTest::keyClick(frm.get(), Qt::Key_F5);
    EXPECT_TRUE(unit.Flags.isEmpty());
}

// Ctrl+F asks for a booster's name wherever the focus is, once also when
// the tree (which has its own Ctrl+F) has it; never in local mode.
TEST_F(MainWindowKeys, CtrlFSearchesTheTreeFromAnywhere)
{
    activate();
    Public().Login.RemoteMode = true;
    frm->RemoteLoginSucceeded("127.0.0.1");
    new QTreeWidgetItem(view(), QStringList{"North"});
    TDialogRecorder dialogs;
    for (QWidget* focus : {static_cast<QWidget*>(view()), child("lblDataState")}) {
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        dialogs.ExpectInput(QString(), false, "Booster Name:");
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
    }
    EXPECT_EQ(dialogs.Verify(), "");

    frm->LocalLoginSucceeded("/dev/pts/7");
    QTest::keyClick(frm.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialogs.Verify(), "") << "local mode has no tree to search";
}

// Every menu bar menu, every shown item of a menu and the buttons of the
// window and a page have an Alt letter of their own, and the texts are
// otherwise as they were.
TEST_F(MainWindowKeys, MenusAndButtonsHaveDistinctMnemonics)
{
    activate();
    TDevicePage* page = localPage();
    ASSERT_NE(page, nullptr);
    auto distinct = [](const QStringList& texts, const std::string& where) {
        QSet<QChar> seen;
        for (const QString& t : texts) {
            const QChar c = MnemonicOf(t);
            EXPECT_FALSE(c.isNull()) << where << ": " << t.toStdString();
            EXPECT_FALSE(seen.contains(c)) << where << ": " << t.toStdString();
            seen.insert(c);
        }
        return seen;
    };
    QStringList bar;
    for (QAction* a : frm->menuBar()->actions())
        if (a->isVisible()) bar << a->text();
    const QSet<QChar> barLetters = distinct(bar, "menu bar");
    QMenu* tools = frm->menuBar()->findChild<QMenu*>("miTool");
    ASSERT_NE(tools, nullptr);
    emit tools->aboutToShow();
    QStringList items;
    for (QAction* a : tools->actions())
        if (a->isVisible() && !a->isSeparator()) items << a->text();
    distinct(items, "Tools");
    EXPECT_TRUE(items.contains("&Change User") || items.contains("C&hange User")) << items.join('|').toStdString();
    EXPECT_EQ(WithoutMnemonic(action("miAlarmFlash")->text()), "Alarm Status Flashing");

    QStringList buttons;
    // The tree's buttons are icons, named by their tooltips: no letter to give.
    for (QPushButton* b : child("pnAddBooster")->findChildren<QPushButton*>())
        if (!b->text().isEmpty()) buttons << b->text();
    for (QPushButton* b : page->pnParam1()->findChildren<QPushButton*>()) buttons << b->text();
    const QSet<QChar> buttonLetters = distinct(buttons, "buttons");
    EXPECT_TRUE((barLetters & buttonLetters).isEmpty()) << "a button's letter would open a menu instead";
    EXPECT_EQ(WithoutMnemonic(page->Find<QPushButton>("btnQuery2")->text()), "Refresh");

    // The tree's menu: its letters follow what the selection lets it show.
    Public().Login.RemoteMode = true;
    frm->RemoteLoginSucceeded("127.0.0.1");
    view()->setCurrentItem(new QTreeWidgetItem(view(), QStringList{"North"}));
    QMenu* popup = child<QMenu>("PopupMenu1");
    emit popup->aboutToShow();
    QStringList shown;
    for (QAction* a : popup->actions())
        if (a->isVisible() && !a->isSeparator()) shown << a->text();
    ASSERT_FALSE(shown.isEmpty());
    distinct(shown, "tree menu");
}

}  // namespace
