// The fleet dock of the whole client on `orbelsim server --seed demo`, whose
// units raise alarms and go off and on line by themselves: the dock agrees
// with the tree after the login and after each change, a change is told once,
// and a double click goes to the booster in its closed folder.
#include "tests/app/ClientAppFixture.h"
#include "fleet/FleetDock.h"
#include "mainwindow/MainF.h"

#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <set>

namespace {

class FleetAppTest : public ClientAppFixture {
protected:
    // The tree's view of the fleet: "N online · M offline · K in alarm" and
    // the boosters offline or in alarm.
    QString treeSummary(std::set<QString>* troubled = nullptr)
    {
        TEquipmentTree& tree = app->Main().Tree();
        const QStringList images = tree.AlertImages();
        int online = 0, offline = 0, alarm = 0;
        for (QTreeWidgetItemIterator it(tree.TreeView()); *it; ++it) {
            if (!TEquipmentTree::IsBooster(*it)) continue;
            const bool on = TEquipmentTree::NodeIcon(*it) != TEquipmentTree::IconOffline;
            on ? ++online : ++offline;
            bool alarming = false;
            for (const QString& image : images)
                if (image.startsWith(TEquipmentTree::NodeCode(*it) + "#") && image.section(';', 1).contains('1'))
                    alarming = on;
            if (alarming) ++alarm;
            if ((!on || alarming) && troubled) troubled->insert((*it)->text(0));
        }
        return QString("%1 online \u00B7 %2 offline \u00B7 %3 in alarm").arg(online).arg(offline).arg(alarm);
    }
    std::set<QString> tableNames(TFleetDock& fleet)
    {
        std::set<QString> out;
        for (const QString& row : fleet.TableText()) out.insert(row.section('|', 0, 0));
        return out;
    }
    // Logged in as demo, the dock's notices going to `notices` from the start.
    void login(const QStringList& serverArgs)
    {
        beforeLogin = [this] {
            auto rec = std::make_unique<TNoticeRecorder>();
            notices = rec.get();
            app->Fleet().Notices().SetNotifier(std::move(rec));
            app->Fleet().Notices().timWindow().setInterval(50);
        };
        ASSERT_NO_FATAL_FAILURE(loginDemo(server, serverArgs));
    }
    TPeerProcess server;
    TNoticeRecorder* notices = nullptr;

    void expectDockMatchesTree(TFleetDock& fleet)
    {
        std::set<QString> troubled;
        EXPECT_EQ(fleet.SummaryText(), treeSummary(&troubled));
        EXPECT_EQ(tableNames(fleet), troubled);
    }
};

}  // namespace

TEST_F(FleetAppTest, DockAgreesWithTheTreeAndTellsEachChangeOnce)
{
    // Quiet: the login's states only.
    ASSERT_NO_FATAL_FAILURE(login({"--online-ms", "300", "--tick-ms", "0", "--toggle-ms", "0"}));
    TFleetDock& fleet = app->Fleet();
    ASSERT_TRUE(fleet.isVisible());
    // The first booster (Lobby) is queried on selection and has an alarm standing.
    ASSERT_TRUE(WaitFor([&] { return fleet.State().AlarmCount() == 1; }, 8000)) << fleet.SummaryText().toStdString();
    expectDockMatchesTree(fleet);
    EXPECT_EQ(fleet.SummaryText(), "10 online \u00B7 2 offline \u00B7 1 in alarm");
    QStringList rows;  // without the type's name
    for (const QString& row : fleet.TableText()) rows << QStringList{row.section('|', 0, 1), row.section('|', 3)}.join('|');
    EXPECT_EQ(rows, (QStringList{"Lobby||In alarm|before login", "Rooftop||Offline|before login",
                                 "Cold Store|Warehouse|Offline|before login"}))
        << fleet.TableText().join('\n').toStdString();
    EXPECT_TRUE(notices->Notices.isEmpty()) << "states present at login are not told";

    // Double click on Cold Store: its folder opens and its page shows.
    QTreeWidgetItem* warehouse = app->Main().Tree().TreeView()->findItems("Warehouse", Qt::MatchExactly).value(0);
    ASSERT_NE(warehouse, nullptr);
    ASSERT_FALSE(warehouse->isExpanded());
    QTableView* table = fleet.Table();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->Main()));
    const QPoint at = table->visualRect(table->model()->index(2, 0)).center();
    ASSERT_TRUE(table->viewport()->rect().contains(at));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);  // as a real double click comes
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    ASSERT_NE(app->Main().Tree().TreeView()->currentItem(), nullptr);
    EXPECT_EQ(app->Main().Tree().TreeView()->currentItem()->text(0), "Cold Store");
    EXPECT_TRUE(warehouse->isExpanded());
    EXPECT_TRUE(app->Main().HeaderText().contains("Name: Cold Store")) << app->Main().HeaderText().toStdString();
    server.Stop();
}

TEST_F(FleetAppTest, AlarmsAndOfflineBoostersOfARunningFleet)
{
    // The units raise alarms and go off and on line by themselves.
    ASSERT_NO_FATAL_FAILURE(login({"--online-ms", "300", "--tick-ms", "100", "--toggle-ms", "400"}));
    TFleetDock& fleet = app->Fleet();
    ASSERT_TRUE(WaitFor([&] { return fleet.State().OnlineCount() > 0; }, 8000));
    expectDockMatchesTree(fleet);

    // Every change of the tree shows in the dock at once; wait for both kinds.
    bool alarm = false, offline = false;
    const quint64 start = fleet.State().Version();
    quint64 seen = start;
    WaitFor([&] {
        if (fleet.State().Version() != seen) {
            seen = fleet.State().Version();
            expectDockMatchesTree(fleet);
        }
        for (const QString& n : notices->Notices) {
            alarm = alarm || n.contains("alarm");
            offline = offline || n.contains("offline");
        }
        return alarm && offline;
    }, 30000);
    EXPECT_TRUE(alarm) << notices->Notices.join('\n').toStdString();
    EXPECT_TRUE(offline) << notices->Notices.join('\n').toStdString();
    EXPECT_NE(seen, start);
    expectDockMatchesTree(fleet);
    // A booster told of has its row with a time of this session.
    for (const QString& row : fleet.TableText())
        if (notices->Notices.join('\n').contains(row.section('|', 0, 0) + " went")) {
            EXPECT_NE(row.section('|', -1), "before login") << row.toStdString();
        }
    server.Stop();
}
