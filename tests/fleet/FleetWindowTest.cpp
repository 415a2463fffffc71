// The fleet dock beside the main window, wired as the application wires it:
// the Tools items and what ClientConfig.ini keeps of them, the sessions and
// the local unit the window tells it of, and the since-time of an offline
// booster in the window's header.
#include "tests/mainwindow/MainWindowFixture.h"

#include "fleet/FleetDock.h"
#include "fleet/FleetWiring.h"

#include <QPointer>
#include <QTableView>

namespace {

class FleetWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        fleet = &AttachFleetDock(*frm);
    }
    // The window made again on the same ClientConfig.ini.
    void reopen()
    {
        frm = std::make_unique<TfrmMain>(dir.path());
        fleet = &AttachFleetDock(*frm);
    }
    QString ini() const
    {
        QFile f(dir.filePath("ClientConfig.ini"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
    TFleetDock* fleet = nullptr;
};

}  // namespace

TEST_F(FleetWindowTest, DockAndNoticesAreToolsItemsRememberedInClientConfig)
{
    EXPECT_EQ(fleet->miFleet()->text(), "Fleet");
    EXPECT_TRUE(fleet->miDesktopNotices()->isChecked()) << "notices are on by default";
    EXPECT_FALSE(fleet->isVisible()) << "hidden until a login";
    frm->show();
    Public().Login.OperateUserName = "demo";
    frm->RemoteLoginSucceeded("127.0.0.1");
    EXPECT_TRUE(fleet->isVisible());
    EXPECT_TRUE(fleet->Table()->isVisible());
    const QList<QAction*> tools = child<QMenu>("miTool")->actions();
    const qsizetype at = tools.indexOf(fleet->miFleet());
    ASSERT_GE(at, 0);
    EXPECT_EQ(tools.value(at + 1), fleet->miDesktopNotices());
    EXPECT_EQ(tools.value(at + 2), action("miRestartComputer")) << "the items come before it";
    fleet->close();  // its own close button
    fleet->miDesktopNotices()->trigger();
    EXPECT_TRUE(ini().contains("FleetDock=0"));
    EXPECT_TRUE(ini().contains("DesktopNotices=0"));
    {
        TDialogRecorder dialogs;
        dialogs.ExpectConfirm(TDialogAnswer::Yes, "Exit Software?");
        frm->close();
    }
    // The window owns the dock and takes it with it.
    const QPointer<TFleetDock> old = fleet;
    frm.reset();
    EXPECT_TRUE(old.isNull());
    reopen();
    frm->show();
    frm->LocalLoginSucceeded("/dev/pts/7");
    EXPECT_FALSE(fleet->isVisible()) << "closed by the user, it stays closed";
    EXPECT_FALSE(fleet->miDesktopNotices()->isChecked());
    fleet->miFleet()->trigger();
    EXPECT_TRUE(fleet->isVisible());
    EXPECT_TRUE(ini().contains("FleetDock=1"));
    // Local mode: the unit's line only, from the unit the window was told of
    // and its replies.
    EXPECT_FALSE(fleet->Table()->isVisible());
    EXPECT_EQ(fleet->SummaryText(), "No unit attached");
    frm->OnShowEquipmentWin("01", "DEMO0001");
    EXPECT_EQ(fleet->SummaryText(), "Unit DEMO0001: online");
    Public().Dict.lstTypeParameterString.insert("01", "0354:0358:;00");
    TCommPackInfo alarm;
    alarm.ParamCode = "0358";
    alarm.AlertLevel = 1;
    TCommPackInfo other = alarm;
    other.ParamCode = "0470";  // not an alarm code of the type
    frm->OnRecQueryPack("DEMO0001", {other}, 1);
    EXPECT_EQ(fleet->SummaryText(), "Unit DEMO0001: online");
    frm->OnRecQueryPack("DEMO0001", {alarm}, 2);
    EXPECT_EQ(fleet->SummaryText(), "Unit DEMO0001: online \u00B7 in alarm");
    alarm.AlertLevel = 0;
    frm->OnRecQueryPack("DEMO0001", {alarm}, 3);
    EXPECT_EQ(fleet->SummaryText(), "Unit DEMO0001: online");
    frm->OnShowEquipmentWin("00", "");
    EXPECT_EQ(fleet->SummaryText(), "No unit attached");
}

// A booster selected while it is offline: its page shows none of the values
// it sent before it went (its cached reply included, and what every refresh
// keeps), and the header says since when the online states have it
// offline, or "Offline" alone when it was offline before the login.
TEST_F(FleetWindowTest, SelectingAnOfflineBoosterSaysSinceAndShowsNoValues)
{
    TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH));
    Public().Dict.Load(db.qryLocal());  // the cached reply resolves to values
    frm->show();
    Public().Login.RemoteMode = true;
    Public().Login.OperateUserName = "demo";
    fleet->State().Clock = [] { return QDateTime(QDate(2026, 12, 21), QTime(10, 11, 12)).toMSecsSinceEpoch(); };
    frm->Tree().ServerCdsLoadUserEquipment(
        "demo;@;@A1;@One;@a;@t;@01##@@demo;@;@A2;@Two;@b;@t;@01##@@demo;@;@A3;@Three;@c;@t;@01");
    frm->Tree().SiteLineState("A1@01&01,A2@01&01,A3@01&00,#500");
    TDevicePage* page = frm->PageOf("01");
    ASSERT_NE(page, nullptr);
    QWidget* root = page->pnParam1();
    auto* agc = root->findChild<QLineEdit*>("edt058D");
    ASSERT_TRUE(agc && Tag(agc) == 11);
    auto select = [&](int i) {
        frm->Engine().timIntervalClick().stop();
        view()->setCurrentItem(view()->topLevelItem(i));
        ASSERT_EQ(Public().Booster.OperateEquipmentCode, "A" + QString::number(i + 1));
    };
    // A2 answered while it was online, then went.
    frm->Relay().AddToRecQueryPack("02^A2#0470040A" "058D0412");
    frm->Tree().SiteLineState("A1@01&01,A2@01&00,A3@01&00,#500");

    select(1);
    EXPECT_FALSE(root->isHidden());
    EXPECT_EQ(frm->HeaderState(), "Offline since 10:11:12");
    EXPECT_EQ(filledEdits(root), QStringList{});
    EXPECT_FALSE(page->Find("btnQuery2")->isEnabled());
    EXPECT_FALSE(frm->Engine().timIntervalClick().isActive()) << "no query went out";
    EXPECT_FALSE(frm->Engine().timRepeatQuery().isActive());
    // Selected again, after a value the refresh keeps was put there.
    frm->Engine().WindowValueShow(root, 1, "058D", "12", "", 0);
    view()->setCurrentItem(nullptr);
    select(1);
    EXPECT_EQ(agc->text(), "");
    EXPECT_EQ(frm->HeaderState(), "Offline since 10:11:12");

    select(2);
    EXPECT_EQ(frm->HeaderState(), "Offline");
    EXPECT_EQ(filledEdits(root), QStringList{});

    select(0);
    EXPECT_EQ(frm->HeaderState(), "Querying\u2026");
    EXPECT_TRUE(page->Find("btnQuery2")->isEnabled());
}
