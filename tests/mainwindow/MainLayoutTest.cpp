// The main window on a laptop screen: every page fits or scrolls inside the
// page area, the window keeps its size, and the tree's width is the user's.
#include "widgets/DialogService.h"
#include "mainwindow/MainF.h"
#include "mainwindow/TestParamPanel.h"
#include "store/NetD.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "mainwindow/TypeForms.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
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
    // A window on the laptop's screen, logged in remotely as "demo".
    void open(const QSize& screen = kLaptop)
    {
        frm = std::make_unique<TfrmMain>(dir.path());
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
    QSplitter* splitter() const { return child<QSplitter>("Splitter1"); }
    // Drags the tree's splitter handle by dx pixels, as a user does.
    void dragSplitter(int dx)
    {
        QWidget* handle = splitter()->handle(1);
        const QPoint from = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(dx, 0)),
                         QPointF(handle->mapToGlobal(from + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(dx, 0));
        settle();
    }

    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> frm;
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
// was (on the laptop and on a 1024 x 600 screen) and its buttons in reach.
TEST_F(MainLayoutTest, EveryPageFitsOrScrollsAndItsButtonsCanBeReached)
{
    for (const QSize screen : {kLaptop, QSize(1024, 600)}) {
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

TEST_F(MainLayoutTest, TreeStartsAt167AndKeepsTheWidthTheUserDragsTo)
{
    open();
    EXPECT_EQ(frm->TreeWidth(), 167);
    dragSplitter(80);
    EXPECT_EQ(frm->TreeWidth(), 247);
    frm->SaveTreeWidth();  // what the splitter's rest timer runs
    QFile ini(dir.filePath("ClientConfig.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("TreeWidth=247"));
    ini.close();

    // A new window starts at the width the last one was left at, written at close.
    dragSplitter(-40);
    {
        TDialogRecorder dialogs;
        dialogs.ExpectConfirm(TDialogAnswer::Yes, "Exit Software?");
        frm->close();
        EXPECT_EQ(dialogs.Verify(), "");
    }
    frm.reset();
    open();
    EXPECT_EQ(frm->TreeWidth(), 207);

    // Local mode's strip is not the tree's width.
    frm->LocalLoginSucceeded("/dev/pts/7");
    settle();
    EXPECT_EQ(frm->TreeWidth(), 5);
    frm->SaveTreeWidth();
    frm.reset();
    open();
    EXPECT_EQ(frm->TreeWidth(), 207);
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
