// The main window on a laptop screen: every page fits or scrolls inside the
// page area, the window keeps its size, and the tree's width is the user's.
#include "widgets/DialogService.h"
#include "mainwindow/MainF.h"
#include "mainwindow/TestParamPanel.h"
#include "store/NetD.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "mainwindow/TypeForms.h"
#include "pages/ControlName.h"
#include "protocol/DataType.h"
#include "fleet/FleetDock.h"
#include "fleet/FleetWiring.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace {

const QSize kLaptop(1366, 768);

// One online booster of every equipment type (01 to 13), in a folder.
QString everyTypeLoad()
{
    QStringList rows{QStringLiteral("demo;@Site folder with a long name;@;@;@;@;@")};
    for (int type = 1; type <= TTypeForms::EntryCount; ++type) {
        const QString tt = QStringLiteral("%1").arg(type, 2, 16, QLatin1Char('0')).toUpper();
        rows << QStringLiteral("demo;@Site folder with a long name;@B%1;@Booster %1;@Street %1;@t;@%1").arg(tt);
    }
    return rows.join(QStringLiteral("##@@"));
}

QString everyTypeOnline()
{
    QStringList states;
    for (int type = 1; type <= TTypeForms::EntryCount; ++type)
        states << QStringLiteral("B%1@%1&01").arg(type, 2, 16, QLatin1Char('0')).toUpper();
    return states.join(QLatin1Char(',')) + QStringLiteral(",#500");
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

class MainLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPublicState();
        ASSERT_TRUE(dir.isValid());
        TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH));
        Public().Dict.Load(db.qryLocal());
    }
    void TearDown() override
    {
        frm.reset();
        ResetPublicState();
    }
    // A window on the laptop's screen, logged in remotely as "demo"; with
    // the fleet dock as the application has it.
    void open(const QSize& screen = kLaptop, bool withFleet = false)
    {
        frm = std::make_unique<TfrmMain>(dir.path());
        if (withFleet) fleet = &AttachFleetDock(*frm);
        frm->move(0, 0);
        frm->resize(screen);
        frm->show();
        Public().Login.OperateUserName = "demo";
        frm->RemoteLoginSucceeded("127.0.0.1");
        settle();
    }
    template <class T = QWidget>
    T* child(const char* name) const
    {
        T* found = frm->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString ini() const
    {
        QFile f(dir.filePath("ClientConfig.ini"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
    void writeIni(const QByteArray& text)
    {
        QFile f(dir.filePath("ClientConfig.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // "Exit", answered Yes.
    void exitWindow()
    {
        TDialogRecorder dialogs;
        dialogs.ExpectConfirm(TDialogAnswer::Yes, "Exit Software?");
        frm->close();
        EXPECT_EQ(dialogs.Verify(), "");
        fleet = nullptr;
        frm.reset();
    }
    QDockWidget* treeDock() const { return child<QDockWidget>("dkTree"); }

    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> frm;
    TFleetDock* fleet = nullptr;
};

// Whether w can be seen in the window: inside the page area's visible part
// and inside the window.
::testing::AssertionResult reachable(TfrmMain& frm, QScrollArea* area, QWidget* w)
{
    if (!w) return ::testing::AssertionFailure() << "no such control";
    if (!w->isVisibleTo(&frm)) return ::testing::AssertionFailure() << "hidden";
    area->ensureWidgetVisible(w, 0, 0);
    settle();
    const QRect inView(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    const QRect inWindow(w->mapTo(&frm, QPoint(0, 0)), w->size());
    if (!area->viewport()->rect().contains(inView))
        return ::testing::AssertionFailure() << "outside the page area's view at " << inView.x() << "," << inView.y()
                                             << " of " << area->viewport()->width() << "x"
                                             << area->viewport()->height();
    if (!frm.rect().contains(inWindow))
        return ::testing::AssertionFailure() << "outside the window at " << inWindow.x() << "," << inWindow.y();
    return ::testing::AssertionSuccess();
}

// Every page, shown as a user selects its booster, leaves the window as it
// was on a small screen (1024 x 600) and its buttons in reach by scrolling.
TEST_F(MainLayoutTest, EveryPageScrollsOnASmallScreenAndItsButtonsCanBeReached)
{
    for (const QSize screen : {QSize(1024, 600)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        open(screen);
        frm->Tree().ServerCdsLoadUserEquipment(everyTypeLoad());
        frm->Tree().SiteLineState(everyTypeOnline());
        auto* area = child<QScrollArea>("sbPages");
        ASSERT_NE(area, nullptr);
        QTreeWidget* view = frm->Tree().TreeView();
        ASSERT_EQ(view->topLevelItemCount(), 1);
        QTreeWidgetItem* folder = view->topLevelItem(0);
        ASSERT_EQ(folder->childCount(), TTypeForms::EntryCount);
        for (int i = 0; i < folder->childCount(); ++i) {
            QTreeWidgetItem* node = folder->child(i);
            const QString type = TEquipmentTree::NodeData(node).section('@', 1).left(2);
            SCOPED_TRACE("type " + type.toStdString());
            view->setCurrentItem(node);
            settle();
            TDevicePage* page = frm->PageOf(type);
            ASSERT_NE(page, nullptr);
            ASSERT_FALSE(page->pnParam1()->isHidden());
            EXPECT_EQ(frm->size(), screen) << "the page changed the window's size";
            EXPECT_LE(frm->minimumSizeHint().width(), 1024);
            EXPECT_LE(frm->minimumSizeHint().height(), 600);
            EXPECT_TRUE(reachable(*frm, area, page->Find("btnQuery2"))) << "Query";
            EXPECT_TRUE(reachable(*frm, area, page->Find("btnSet2"))) << "Set";
        }
        // The test panel's close control is a button in the window too.
        frm->miTestParameterClick();
        settle();
        auto* close = child<QToolButton>("SpeedButton1");
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(frm->rect().contains(QRect(close->mapTo(frm.get(), QPoint(0, 0)), close->size())));
        EXPECT_EQ(frm->size(), screen);
        frm.reset();
    }
}

// How far a control can be seen: its rectangle in the window, cut by every
// widget it lies in (a scroll area's viewport among them).
QRect seenPart(QWidget* w, QWidget* window)
{
    QRect seen(w->mapTo(window, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        seen &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return seen & window->rect();
}

// What a user reads, sets or presses on a page as it shows now: its
// parameter controls (edits, combos, value labels, check boxes, lamps) and
// its buttons.
QList<QWidget*> pageControls(QWidget* page, QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0) continue;
        const TControlName name = ParseControlName(w->objectName());
        if ((name.Prefix != TNamePrefix::Other && name.Code.size() == 4) || qobject_cast<QPushButton*>(w)) out << w;
    }
    return out;
}

// The right end of the page's content: the furthest control, as laid out.
int contentWidth(QWidget* page, const QList<QWidget*>& controls)
{
    int right = 0;
    for (QWidget* w : controls) right = qMax(right, w->mapTo(page, QPoint(w->width(), 0)).x());
    return right + 4;  // the page's margin
}

// On the laptop with the fleet dock open, as a user selects each of the 19
// types: the room beside the left column holds a page 1126 pixels wide (the
// screen less a 200-pixel column and margins); a page that fits the room
// shows every control and button without scrolling, one wider scrolls, and
// the pages wider than 1126 pixels are listed.
TEST_F(MainLayoutTest, EveryPageThatFitsTheLaptopShowsAllItsControlsWithTheDockOpen)
{
    constexpr int roomForPage = 1366 - 200 - 40;  // the column, frames and a scroll bar
    open(kLaptop, true);
    frm->Tree().ServerCdsLoadUserEquipment(everyTypeLoad());
    frm->Tree().SiteLineState(everyTypeOnline());
    settle();
    auto* dock = child<QDockWidget>("dkFleet");
    ASSERT_TRUE(dock && dock->isVisible());
    EXPECT_FALSE(dock->isFloating());
    EXPECT_LE(frm->TreeWidth(), 200);
    EXPECT_LE(dock->width(), 200) << "the dock shares the tree's column";
    auto* area = child<QScrollArea>("sbPages");
    QTreeWidgetItem* folder = frm->Tree().TreeView()->topLevelItem(0);
    ASSERT_EQ(folder->childCount(), TTypeForms::EntryCount);
    QStringList wider;
    int fitting = 0;
    for (int i = 0; i < folder->childCount(); ++i) {
        QTreeWidgetItem* node = folder->child(i);
        const QString type = TEquipmentTree::NodeData(node).section('@', 1).left(2);
        SCOPED_TRACE("type " + type.toStdString());
        frm->Tree().TreeView()->setCurrentItem(node);
        settle();
        TDevicePage* page = frm->PageOf(type);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(frm->size(), kLaptop) << "the page changed the window's size";
        const int room = area->viewport()->width();
        EXPECT_GE(room, roomForPage);
        const QList<QWidget*> controls = pageControls(page->pnParam1(), frm.get());
        ASSERT_GT(controls.size(), 3);
        const int width = contentWidth(page->pnParam1(), controls);
        // One scroll bar per direction: the page area's.
        for (QScrollArea* inner : page->pnParam1()->findChildren<QScrollArea*>()) {
            EXPECT_FALSE(inner->horizontalScrollBar()->isVisible()) << inner->objectName().toStdString();
            EXPECT_FALSE(inner->verticalScrollBar()->isVisible()) << inner->objectName().toStdString();
        }
        if (width > roomForPage) wider << QStringLiteral("%1 (%2 px)").arg(type).arg(width);
        if (width > room) {
            EXPECT_TRUE(area->horizontalScrollBar()->isVisible()) << "a page wider than the room scrolls";
            continue;
        }
        ++fitting;
        EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
        for (QWidget* w : controls) {
            const QRect whole(w->mapTo(frm.get(), QPoint(0, 0)), w->size());
            EXPECT_EQ(seenPart(w, frm.get()), whole)
                << w->objectName().toStdString() << " at " << whole.x() << "," << whole.y() << " " << whole.width()
                << "x" << whole.height() << " (content " << width << " px wide)";
        }
    }
    EXPECT_GT(fitting, 0);
    std::cout << "Pages wider than " << roomForPage << " px: "
              << (wider.isEmpty() ? QStringLiteral("none") : wider.join(QStringLiteral(", "))).toStdString() << "\n";
}

// A band grid that grows (values coming in) widens the page, scrolled by
// the page area: the grid's scroll box gets no bar of its own.
TEST_F(MainLayoutTest, APageWidenedByItsValuesKeepsOneScrollBar)
{
    open(kLaptop, true);
    frm->Tree().ServerCdsLoadUserEquipment(everyTypeLoad());
    frm->Tree().SiteLineState(everyTypeOnline());
    frm->Tree().TreeView()->setCurrentItem(frm->Tree().TreeView()->topLevelItem(0)->child(0));
    settle();
    TDevicePage* page = frm->PageOf("01");
    ASSERT_NE(page, nullptr);
    auto* grid = page->Find<QScrollArea>("sbGrid");
    ASSERT_NE(grid, nullptr);
    auto* area = child<QScrollArea>("sbPages");
    const int before = area->widget()->width();
    // A band's row grows, as it does when its values come in.
    QWidget* band = grid->widget()->findChild<QWidget*>("pn1");
    ASSERT_NE(band, nullptr);
    band->setMinimumWidth(band->width() + 150);
    settle();
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    EXPECT_GT(area->widget()->width(), before);
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
}

// A status label has room for each state its parameter can show, and for
// no more: an alarm lamp's "Normal" does not take the room of "Losinglock".
TEST_F(MainLayoutTest, StatusLabelsHaveRoomForTheirOwnStates)
{
    open();
    frm->TypeForms().lstTypeForm();  // every page built
    int narrower = 0, checked = 0;
    for (TDevicePage* page : frm->TypeForms().BuiltPages())
        for (QLabel* l : page->pnParam1()->findChildren<QLabel*>()) {
            const TControlName name = ParseControlName(l->objectName());
            const TParameterRecord* record = Public().Dict.Record(name.Code);
            const TDataTypeRow* row = record ? FindDataType(record->DataType) : nullptr;
            if (name.Prefix != TNamePrefix::Label || !row || row->States.empty()) continue;
            ++checked;
            for (const TStateText& state : row->States)
                EXPECT_GE(l->minimumWidth(), l->fontMetrics().horizontalAdvance(state.Shown.toString()))
                    << l->objectName().toStdString();
            narrower += l->minimumWidth() < l->fontMetrics().horizontalAdvance("  Losinglock");
        }
    EXPECT_GT(checked, 19);
    EXPECT_GT(narrower, 0);
}

// The tree's buttons are icons named by their tooltips: the narrowest
// column does not cut them.
TEST_F(MainLayoutTest, TreeButtonsAreIconsNamedByTheirTooltips)
{
    open();
    frm->resizeDocks({treeDock()}, {TfrmMain::TreeMinWidth}, Qt::Horizontal);
    settle();
    for (const char* name : {"btnAddBooster", "btnCreateFolder"}) {
        SCOPED_TRACE(name);
        auto* b = child<QPushButton>(name);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_EQ(b->accessibleName(), b->toolTip());
        EXPECT_EQ(seenPart(b, frm.get()), QRect(b->mapTo(frm.get(), QPoint(0, 0)), b->size()));
    }
    EXPECT_EQ(child<QPushButton>("btnAddBooster")->toolTip(), "Add Booster");
    EXPECT_EQ(child<QPushButton>("btnCreateFolder")->toolTip(), "Create Folder");
}

// The column starts at the width the old setting kept (167 without it),
// once: from then on the window's layout as the user left it is kept,
// whatever the old setting says and whichever mode was last.
TEST_F(MainLayoutTest, LayoutStartsFromTheOldTreeWidthOnceThenKeepsTheUsersOwn)
{
    open();
    EXPECT_EQ(frm->TreeWidth(), 167);
    frm.reset();

    writeIni("[Set]\r\nTreeWidth=240\r\n");
    open(kLaptop, true);
    EXPECT_EQ(frm->TreeWidth(), 240);
    EXPECT_EQ(fleet->width(), 240) << "the dock is in the tree's column";
    frm->resizeDocks({treeDock()}, {190}, Qt::Horizontal);  // the user drags the column's edge
    settle();
    EXPECT_EQ(frm->TreeWidth(), 190);
    frm->SaveLayout();  // what the rest timer runs
    EXPECT_TRUE(ini().contains("WindowLayout=")) << ini().toStdString();
    EXPECT_TRUE(ini().contains("TreeWidth=240")) << "the old setting is left for older versions";
    frm->resizeDocks({treeDock()}, {210}, Qt::Horizontal);
    settle();
    exitWindow();  // written at close too

    open(kLaptop, true);
    EXPECT_EQ(frm->TreeWidth(), 210);
    // Local mode hides the tree; its layout is not the remote one's loss.
    frm->LocalLoginSucceeded("/dev/pts/7");
    settle();
    EXPECT_TRUE(treeDock()->isHidden());
    exitWindow();
    open(kLaptop, true);
    EXPECT_TRUE(treeDock()->isVisible());
    EXPECT_EQ(frm->TreeWidth(), 210);

    // A layout that does not restore gives the default one, not a broken window.
    frm.reset();
    writeIni("[Set]\r\nWindowLayout=bm90IGEgbGF5b3V0\r\n");
    open();
    EXPECT_TRUE(treeDock()->isVisible());
    EXPECT_EQ(frm->TreeWidth(), 167);
}

// "View > Reset Layout" brings a dock that was floated and closed back
// below the tree, shown, and the column to its default width.
TEST_F(MainLayoutTest, ResetLayoutPutsEveryDockBackInTheLeftColumn)
{
    open(kLaptop, true);
    auto* dock = child<QDockWidget>("dkFleet");
    ASSERT_TRUE(dock->isVisible());
    frm->resizeDocks({treeDock()}, {320}, Qt::Horizontal);
    dock->setFloating(true);
    fleet->miFleet()->trigger();  // closed from the Tools menu: kept as closed
    settle();
    ASSERT_TRUE(dock->isHidden());
    ASSERT_TRUE(ini().contains("FleetDock=0"));

    QAction* reset = frm->menuBar()->findChild<QMenu*>("miView")->findChild<QAction*>("miResetLayout");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->text(), "Reset Layout");
    reset->trigger();
    settle();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(dock->isFloating());
    EXPECT_EQ(frm->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frm->dockWidgetArea(treeDock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(dock->x(), treeDock()->x());
    EXPECT_GT(dock->y(), treeDock()->y() + treeDock()->height() / 2) << "below the tree";
    EXPECT_EQ(frm->TreeWidth(), 167);
    EXPECT_TRUE(ini().contains("FleetDock=1")) << "shown again, and kept so";
    // The reset layout is the one kept.
    exitWindow();
    open(kLaptop, true);
    EXPECT_EQ(frm->TreeWidth(), 167);
    EXPECT_FALSE(child<QDockWidget>("dkFleet")->isFloating());
}

// A page scrolled to its far corner does not hand that position to the
// next booster's page: it opens at its left and top.
TEST_F(MainLayoutTest, AnotherBoosterPageOpensScrolledToItsStart)
{
    open(QSize(1024, 600), true);
    frm->Tree().ServerCdsLoadUserEquipment(everyTypeLoad());
    frm->Tree().SiteLineState(everyTypeOnline());
    auto* area = child<QScrollArea>("sbPages");
    QTreeWidgetItem* folder = frm->Tree().TreeView()->topLevelItem(0);
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    frm->Tree().TreeView()->setCurrentItem(folder->child(0x0A - 1));
    settle();
    ASSERT_GT(across->maximum(), 0) << "a page wider than the room";
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    for (int type : {0x0C, 0x08}) {
        SCOPED_TRACE(type);
        frm->Tree().TreeView()->setCurrentItem(folder->child(type - 1));
        settle();
        ASSERT_GT(across->maximum(), 0);
        EXPECT_EQ(across->value(), 0);
        EXPECT_EQ(down->value(), 0);
        across->setValue(across->maximum());
        down->setValue(down->maximum());
    }
}

// A name cut by a narrow tree can be read in full on hover.
TEST_F(MainLayoutTest, NodesShowTheirFullNameAsTooltip)
{
    open();
    frm->Tree().ServerCdsLoadUserEquipment(everyTypeLoad());
    QTreeWidgetItem* folder = frm->Tree().TreeView()->topLevelItem(0);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->toolTip(0), "Site folder with a long name");
    QTreeWidgetItem* booster = folder->child(1);
    EXPECT_EQ(booster->toolTip(0), "Booster 02\n" + Public().Dict.EquipmentTypeToName(2) + "\nStreet 02");
    ASSERT_FALSE(Public().Dict.EquipmentTypeToName(2).isEmpty());
    // A renamed node's tooltip follows its name.
    booster->setText(0, "Pump house");
    EXPECT_TRUE(booster->toolTip(0).startsWith("Pump house\n"));
}

// A test value is read with its unit, from the code's dictionary record.
TEST_F(MainLayoutTest, TestPanelShowsTheUnitOfItsValue)
{
    auto& dict = Public().Dict;
    TParameterRecord power;
    power.DataType = TDataType(0x12);
    power.Len = 4;
    power.UnitCode = "02";
    dict.lstParamProperty.insert("0A12", power);
    TParameterRecord plain = power;
    plain.UnitCode = "00";
    dict.lstParamProperty.insert("0A13", plain);
    ASSERT_EQ(dict.GetUnit("02"), "dBm");
    open();
    frm->miTestParameterClick();
    auto* code = child<QLineEdit>("edtParameterCode");
    auto* unit = child<QLabel>("lblQueryUnit");
    code->setText("0A12");
    frm->findChild<TTestParamPanel*>()->SetValue("-41  ");
    EXPECT_EQ(child<QLabel>("lblQueryValue")->text(), "-41  ");
    EXPECT_EQ(unit->text(), "dBm");
    // A new code clears the old value and its unit.
    code->setText("0A13");
    EXPECT_EQ(unit->text(), "");
    frm->findChild<TTestParamPanel*>()->SetValue("7  ");
    EXPECT_EQ(unit->text(), "") << "a code without a unit";
}

}  // namespace
