// The fleet dock on a tree fed by hand: counts, rows and since-times, the
// notices and their grouping, the filter, and the way to a booster in a
// closed folder.
#include "mainwindow/EquipmentTree.h"
#include "fleet/FleetDock.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class THost : public TEquipmentTreeHost {
public:
    void SendMessage(const QString&) override {}
    void BoosterSelected(const TBoosterSelection& b) override { Selected << b.Code; }
    QStringList Selected;
};

QString rowA(const QString& folder, const QString& code, const QString& name, const QString& type)
{
    return QStringList{"demo", folder, code, name, "Street", "2024-01-01 10:00:00", type}.join(";@");
}

class FleetDockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPublicState();
        Public().Login.RemoteMode = true;
        Public().Login.OperateUserName = "demo";
        for (const char* type : {"01", "03", "04", "05"})
            Public().Dict.lstTypeParameterString.insert(type, "0354:0358:;00");
        tree = std::make_unique<TEquipmentTree>(&view, host);
        dock = std::make_unique<TFleetDock>(*tree, nullptr);
        dock->State().Clock = [this] { return now; };
        auto rec = std::make_unique<TNoticeRecorder>();
        notices = rec.get();
        dock->Notices().SetNotifier(std::move(rec));
        dock->StartSession(true);
        tree->ServerCdsLoadUserEquipment(QStringList{
            rowA("", "C1", "Lobby", "01"),
            rowA("Hall", "", "", ""),
            rowA("Hall", "C2", "Dock A", "04"),
            rowA("", "C3", "Roof", "03"),
            rowA("Hall", "C4", "Dock B", "05"),
        }.join("##@@"));
    }
    void TearDown() override
    {
        dock.reset();
        tree.reset();
        ResetPublicState();
    }
    // The dock's counts and rows against the tree's own icons, which follow
    // its alarm states.
    void expectMatchesTree()
    {
        int online = 0, offline = 0, alarm = 0;
        const QStringList images = tree->AlertImages();
        for (QTreeWidgetItemIterator it(&view); *it; ++it) {
            if (!TEquipmentTree::IsBooster(*it)) continue;
            const int icon = TEquipmentTree::NodeIcon(*it);
            const bool on = icon != TEquipmentTree::IconOffline;
            on ? ++online : ++offline;
            if (icon == TEquipmentTree::IconAlarm) ++alarm;
            const QString code = TEquipmentTree::NodeCode(*it);
            bool stands = false;
            for (const QString& image : images)
                if (on && image.startsWith(code + "#") && image.section(';', 1).contains('1')) stands = true;
            EXPECT_EQ(icon == TEquipmentTree::IconAlarm, stands) << (*it)->text(0).toStdString();
        }
        EXPECT_EQ(dock->SummaryText(),
                  QString("%1 online \u00B7 %2 offline \u00B7 %3 in alarm").arg(online).arg(offline).arg(alarm));
    }

    QTreeWidget view;
    THost host;
    std::unique_ptr<TEquipmentTree> tree;
    std::unique_ptr<TFleetDock> dock;
    TNoticeRecorder* notices = nullptr;
    qint64 now = QDateTime(QDate(2026, 3, 1), QTime(9, 0)).toMSecsSinceEpoch();
};

// Today (the test clock is 2026-03-01 09:00), so the column shows the time alone.
QString at(int hour, int minute) { return QString("%1:%2:00").arg(hour, 2, 10, QChar('0')).arg(minute, 2, 10, QChar('0')); }

}  // namespace

TEST_F(FleetDockTest, CountsRowsAndSinceFollowTheTreeAndOnlyNewChangesAreTold)
{
    EXPECT_EQ(dock->SummaryText(), "0 online \u00B7 4 offline \u00B7 0 in alarm");
    // At login: what stands is from before it and is not told.
    tree->SiteLineState("C1@01&01,C2@04&00,C3@03&01,C4@05&01,#500");
    expectMatchesTree();
    EXPECT_EQ(dock->TableText(), QStringList{"Dock A|Hall|04|Offline|before login"});
    // The first query of a booster online at login finds an alarm that stood then.
    tree->TreeIconCheckShow("C3", "0354:1;", false);
    expectMatchesTree();
    EXPECT_EQ(dock->TableText(),
              (QStringList{"Roof||03|In alarm|before login", "Dock A|Hall|04|Offline|before login"}));
    EXPECT_TRUE(notices->Notices.isEmpty());

    // A report of a new alarm, then a booster going offline.
    now += 3600 * 1000;
    tree->TreeIconCheckShow("C1", "0358:1;", true);
    expectMatchesTree();
    EXPECT_EQ(notices->Notices, QStringList{"Orbel Fleet|Lobby went into alarm"});
    now += 60 * 1000;
    tree->SiteLineState("C1@01&01,C2@04&00,C3@03&01,C4@05&00,#500");
    expectMatchesTree();
    EXPECT_EQ(dock->TableText(), (QStringList{"Roof||03|In alarm|before login", "Lobby||01|In alarm|" + at(10, 0),
                                              "Dock A|Hall|04|Offline|before login",
                                              "Dock B|Hall|05|Offline|" + at(10, 1)}));
    // Within the window the second change waits; it is told when the window ends.
    EXPECT_EQ(notices->Notices.size(), 1);
    dock->Notices().timWindowTimer();
    EXPECT_EQ(notices->Notices.last(), "Orbel Fleet|Dock B went offline");
    dock->Notices().timWindowTimer();
    EXPECT_EQ(notices->Notices.size(), 2) << "an empty window tells nothing";

    // An alarming booster going offline was not normal: no notice; its row
    // moves to the offline ones with the new time.
    now += 60 * 1000;
    tree->SiteLineState("C1@01&00,C2@04&00,C3@03&01,C4@05&00,#500");
    expectMatchesTree();
    dock->Notices().timWindowTimer();
    EXPECT_EQ(notices->Notices.size(), 2);
    EXPECT_EQ(dock->TableText().last(), "Lobby||01|Offline|" + at(10, 2));
    // The next day the date shows, without the seconds; the tooltip has it all.
    now += 24 * 3600 * 1000;
    const QAbstractItemModel* model = dock->Table()->model();
    const QModelIndex since = model->index(model->rowCount() - 1, model->columnCount() - 1);
    EXPECT_EQ(since.data().toString(), "03-01 10:02");
    EXPECT_EQ(since.data(Qt::ToolTipRole).toString(), "2026-03-01 10:02:00");
    // The alarm state gone, the booster's row goes.
    tree->TreeIconCheckShow("C3", "0354:0;", true);
    expectMatchesTree();
    EXPECT_EQ(dock->TableText().first(), "Dock A|Hall|04|Offline|before login");
}

TEST_F(FleetDockTest, ChangesWithinTheWindowAreToldTogether)
{
    tree->SiteLineState("C1@01&01,C2@04&01,C3@03&01,C4@05&01,#500");
    tree->TreeIconCheckShow("C1", "0354:1;", true);
    for (const char* code : {"C2", "C3", "C4"}) tree->TreeIconCheckShow(code, "0354:1;", true);
    EXPECT_EQ(notices->Notices, QStringList{"Orbel Fleet|Lobby went into alarm"});
    dock->Notices().timWindowTimer();
    EXPECT_EQ(notices->Notices.last(), "Orbel Fleet|3 boosters went into alarm");
    // The next window: a mix, and a booster twice (offline, back, offline) is two changes.
    tree->TreeIconCheckShow("C2", "0354:0;", true);
    tree->SiteLineState("C1@01&01,C2@04&00,C3@03&01,C4@05&01,#500");
    tree->SiteLineState("C1@01&01,C2@04&01,C3@03&01,C4@05&01,#500");
    tree->SiteLineState("C1@01&01,C2@04&00,C3@03&01,C4@05&01,#500");
    dock->Notices().timWindowTimer();
    EXPECT_EQ(notices->Notices.last(), "Orbel Fleet|2 boosters went offline");
    EXPECT_EQ(notices->Notices.size(), 3);
    // Switched off: nothing is told, nothing waits.
    dock->miDesktopNotices()->trigger();
    EXPECT_FALSE(dock->Notices().Enabled());
    tree->SiteLineState("C1@01&01,C2@04&01,C3@03&01,C4@05&01,#500");
    tree->TreeIconCheckShow("C2", "0358:1;", true);
    dock->Notices().timWindowTimer();
    EXPECT_EQ(notices->Notices.size(), 3);
    EXPECT_EQ(TNoticeGrouper::Text(1, 1, "B"), "1 booster went into alarm, 1 booster went offline");
}

TEST_F(FleetDockTest, FirstItemOfACodeHoldsAndAReloadKeepsTheTimes)
{
    tree->SiteLineState("C1@01&01,C2@04&00,C3@03&01,C4@05&01,#500");
    now += 60 * 1000;
    // Two items of one code: the first holds, as for the tree's icon.
    tree->SiteLineState("C1@01&00,C1@01&01,C2@04&00,C3@03&01,C4@05&01,#500");
    expectMatchesTree();
    EXPECT_EQ(dock->TableText().last(), "Lobby||01|Offline|" + at(9, 1));
    // The refresh rebuilds the tree; a state that did not change keeps its time.
    tree->miRefreshLoadClick();
    tree->ServerCdsLoadUserEquipment(QStringList{rowA("", "C1", "Lobby", "01"), rowA("", "C2", "Dock A", "04")}.join("##@@"));
    tree->SiteLineState("C1@01&00,C2@04&00,#500");
    expectMatchesTree();
    EXPECT_EQ(dock->TableText(),
              (QStringList{"Dock A||04|Offline|before login", "Lobby||01|Offline|" + at(9, 1)}));
    // The link goes down: every booster offline, quietly.
    tree->SiteLineState("C1@01&01,C2@04&01,#500");
    dock->Notices().timWindowTimer();
    const int told = int(notices->Notices.size());
    tree->MarkAllOffline();
    expectMatchesTree();
    dock->Notices().timWindowTimer();
    EXPECT_EQ(notices->Notices.size(), told);
}

// The dock says "In alarm" exactly while the tree shows the alarm icon: a
// standing alarm outlives the online states, and what the tree forgets (an
// added booster empties its alarm entries, the link drops) the dock forgets.
TEST_F(FleetDockTest, TreeAndDockAgreeOnAStandingAlarm)
{
    tree->SiteLineState("C1@01&01,C2@04&01,C3@03&01,C4@05&01,#500");
    tree->TreeIconCheckShow("C1", "0354:1;", true);
    for (int i = 0; i < 2; ++i) {
        tree->SiteLineState("C1@01&01,C2@04&01,C3@03&01,C4@05&01,#500");
        expectMatchesTree();
    }
    EXPECT_EQ(TEquipmentTree::NodeIcon(view.topLevelItem(0)), TEquipmentTree::IconAlarm);
    EXPECT_EQ(dock->SummaryText(), "4 online \u00B7 0 offline \u00B7 1 in alarm");
    // A screen reader hears the summary as it stands, its caption beside it.
    QAccessibleInterface* summary = QAccessible::queryAccessibleInterface(dock->findChild<QLabel*>("lblFleetSummary"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text(QAccessible::Name), dock->SummaryText());
    EXPECT_EQ(summary->text(QAccessible::Description), "Fleet summary");
    tree->ClearAlerts();
    expectMatchesTree();
    EXPECT_EQ(dock->SummaryText(), "4 online \u00B7 0 offline \u00B7 0 in alarm");
    EXPECT_EQ(summary->text(QAccessible::Name), dock->SummaryText());
    tree->SiteLineState("C1@01&01,C2@04&01,C3@03&01,C4@05&01,#500");
    tree->TreeIconCheckShow("C3", "0358:1;", false);
    expectMatchesTree();
    tree->MarkAllOffline();
    tree->SiteLineState("C1@01&01,C2@04&01,C3@03&01,C4@05&01,#500");
    expectMatchesTree();
    EXPECT_EQ(dock->SummaryText(), "4 online \u00B7 0 offline \u00B7 0 in alarm");
}

TEST_F(FleetDockTest, FilterAndDoubleClickOrEnterSelectTheBoosterInAClosedFolder)
{
    tree->SiteLineState("C1@01&00,C2@04&00,C3@03&01,C4@05&00,#500");
    ASSERT_EQ(dock->TableText().size(), 3);
    dock->Filter()->setText("DOCK");
    EXPECT_EQ(dock->TableText(),
              (QStringList{"Dock A|Hall|04|Offline|before login", "Dock B|Hall|05|Offline|before login"}));
    dock->Filter()->setText("hall");  // the folder's name matches too
    EXPECT_EQ(dock->TableText().size(), 2);

    QTreeWidgetItem* hall = view.topLevelItem(1);
    ASSERT_EQ(hall->text(0), "Hall");
    ASSERT_FALSE(hall->isExpanded());
    dock->resize(600, 300);
    dock->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dock.get()));
    QTableView* table = dock->Table();
    const QRect second = table->visualRect(table->model()->index(1, 0));
    ASSERT_TRUE(table->viewport()->rect().contains(second.center()));
    // As a real double click comes: a click, then the double click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_NE(view.currentItem(), nullptr);
    EXPECT_EQ(view.currentItem()->text(0), "Dock B");
    EXPECT_TRUE(hall->isExpanded());
    EXPECT_EQ(host.Selected.last(), "C4");

    hall->setExpanded(false);
    dock->Filter()->clear();
    table->setCurrentIndex(table->model()->index(0, 0));  // Lobby
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(view.currentItem()->text(0), "Lobby");
    table->setCurrentIndex(table->model()->index(1, 0));
    QTest::keyClick(table, Qt::Key_Enter);
    EXPECT_EQ(view.currentItem()->text(0), "Dock A");
    EXPECT_TRUE(hall->isExpanded());
    // The row the user stands on follows its booster when rows above it go.
    table->setCurrentIndex(table->model()->index(2, 0));
    tree->SiteLineState("C1@01&01,C2@04&00,C3@03&01,C4@05&00,#500");
    EXPECT_EQ(table->currentIndex().row(), 1);
    EXPECT_EQ(table->currentIndex().data().toString(), "Dock B");
}
