#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/common/KnownTextTranslator.h"
#include <QPushButton>

namespace {

// The unit on the serial port picks the page; "00" (unplugged) clears it.
TEST_F(MainWindowTest, LocalUnitShowsItsPage)
{
    frm->show();
    frm->LocalLoginSucceeded("/dev/pts/7");
    EXPECT_FALSE(Public().Login.RemoteMode);
    EXPECT_TRUE(frm->StatusText().startsWith(" Local:/dev/pts/7   LoginTime:")) << frm->StatusText().toStdString();
    EXPECT_FALSE(child("pnSite")->isHidden());
    EXPECT_TRUE(view()->isHidden());
    EXPECT_TRUE(child("dkTree")->isHidden()) << "the tree's dock gives its room to the page";
    EXPECT_EQ(frm->Engine().timIntervalClick().interval(), TPageEngine::IntervalClickLocalMs);

    frm->OnShowEquipmentWin("02", "OBL000042");
    TDevicePage* page = frm->PageOf("02");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->pnParam1()->isHidden());
    EXPECT_TRUE(page->Find("btnQuery2")->isEnabled());
    EXPECT_TRUE(frm->HeaderText().startsWith("   Type: " + Public().Dict.EquipmentTypeToName(2)));
    EXPECT_TRUE(frm->HeaderText().endsWith("   Orbel ID Code: OBL000042")) << frm->HeaderText().toStdString();
    EXPECT_TRUE(frm->Engine().timRepeatQuery().isActive());

    frm->OnShowEquipmentWin("00", "");
    for (TDevicePage* p : frm->TypeForms().lstTypeForm()) EXPECT_TRUE(p->pnParam1()->isHidden());
    EXPECT_FALSE(frm->Engine().timRepeatQuery().isActive());
}

// The status line, the header and the page's buttons show their texts
// through the translator, each built around its values as one text.
TEST_F(MainWindowTest, WindowTextsGoThroughTheTranslator)
{
    TKnownTextTranslator translator({{"TfrmMain", {" Local:%1   LoginTime:%2", "   Type: %1", "   Orbel ID Code: %1"}},
                                     {"TSettingsTransfer", {"Save Settings\u2026"}},
                                     {"Page", {"Refresh"}}});
    frm->show();
    frm->LocalLoginSucceeded("/dev/pts/7");
    EXPECT_TRUE(frm->StatusText().startsWith("[ Local:/dev/pts/7   LoginTime:")) << frm->StatusText().toStdString();
    frm->OnShowEquipmentWin("02", "OBL000042");
    TDevicePage* page = frm->PageOf("02");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(frm->HeaderText().startsWith("[   Type: ")) << frm->HeaderText().toStdString();
    EXPECT_TRUE(frm->HeaderText().endsWith("][   Orbel ID Code: OBL000042]")) << frm->HeaderText().toStdString();
    auto* save = page->pnParam1()->findChild<QPushButton*>("btnSaveSettings");
    ASSERT_TRUE(save);
    // The Alt letters are the window's own, put in after translation.
    EXPECT_EQ(save->text().remove('&'), "[Save Settings\u2026]");
    EXPECT_EQ(page->Find<QPushButton>("btnQuery2")->text().remove('&'), "[Refresh]");
}

// A unit on the serial line that the test answers by hand: it numbers its
// frames as the real channel does and hands what it receives to the main
// window, as the login wires it.
class TAnsweredUnit : public TLocalBase {
public:
    explicit TAnsweredUnit(TfrmMain& main) { connect(this, &TLocalBase::replyResolved, &main, &TfrmMain::OnRecQueryPack); }
    void SendToEquipment(const QString& flag, const QString& body) override
    {
        LastSent = {CombinationDataPackage(flag, body), Public().Counters.HandPackFlagNumber, true};
        Sent << flag;
    }
    QStringList Sent;  // the flag of each frame sent
    // The unit's reply (escaped, as it arrives) carrying the frame serial number `serial`.
    void Answer(int serial, const QString& dataUnit)
    {
        const QString body = QStringLiteral("010100000000") + QStringLiteral("01") +
                             HexText::Byte(quint8(serial & 0xFF)) + HexText::Byte(quint8(serial >> 8)) +
                             QStringLiteral("0001") + QStringLiteral("02") + QStringLiteral("00") + dataUnit;
        const QString crc = GetCRC16(body);
        QByteArray bytes;
        ComPackageShow(SendTransFormatBuf(QStringLiteral("7E") + body + crc.mid(2, 2) + crc.left(2) + QStringLiteral("7E"),
                                          bytes));
    }
};

// A unit found on the port is read at once: one query, said in the header,
// held to the end of the request spacing when found within it; a hang-up
// sends nothing. The log of the session before goes at the local login.
TEST_F(MainWindowTest, FoundUnitIsQueriedOnce)
{
    TAnsweredUnit unit(*frm);
    frm->LocalChannelSource = [&unit]() -> TLocalBase* { return &unit; };
    frm->show();
    frm->SwitchCommLog();
    ASSERT_TRUE(commLog()->IsOn());
    frm->CommInfoHint("Server->Client *earlier session*", LogDefaultColor);
    ASSERT_GT(commLog()->LineCount(), 0);
    frm->LocalLoginSucceeded("/dev/pts/7");
    EXPECT_EQ(commLog()->Text(), "");
    EXPECT_TRUE(unit.Sent.isEmpty());

    auto found = [&](const QString& code) {
        Public().Booster.OperateEquipmentCode = code;  // as the discovery sets them
        Public().Booster.OperateEquipmentType = "01";
        frm->OnShowEquipmentWin("01", code);
    };
    auto drain = [&] {
        while (frm->Relay().LocalChunksWaiting() > 0) frm->Relay().LocalGapEnded();
        frm->Relay().LocalGapEnded();
    };
    found("U1");
    ASSERT_EQ(unit.Sent, QStringList{"02"}) << "the first chunk goes at once";
    EXPECT_EQ(frm->HeaderState(), "Querying\u2026");
    EXPECT_TRUE(frm->HeaderText().endsWith("   Orbel ID Code: U1"));
    drain();
    const qsizetype oneQuery = unit.Sent.size();
    EXPECT_EQ(unit.Sent, QStringList(oneQuery, "02"));

    // Unplugged: nothing goes out, the header searches again.
    frm->OnShowEquipmentWin("00", "");
    drain();
    EXPECT_EQ(unit.Sent.size(), oneQuery);
    EXPECT_EQ(frm->HeaderState(), "");

    // Found again within the request spacing: the query waits for its end.
    ASSERT_TRUE(frm->Engine().timIntervalClick().isActive());
    found("U2");
    drain();
    EXPECT_EQ(unit.Sent.size(), oneQuery);
    EXPECT_EQ(frm->HeaderState(), "Querying\u2026");
    frm->StopIntervalClick();
    drain();
    EXPECT_EQ(unit.Sent.size(), 2 * oneQuery);
}

// Local mode: the reply closes the request whose serial number its frame
// carries, not the oldest one that asked for its codes; a reply with a
// number nobody waits for closes none.
TEST_F(MainWindowTest, LocalRepliesCloseTheRequestOfTheirSerialNumber)
{
    TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH));
    Public().Dict.Load(db.qryLocal());  // the history files values by their parameter's group
    TAnsweredUnit unit(*frm);
    frm->LocalChannelSource = [&unit]() -> TLocalBase* { return &unit; };
    frm->show();
    frm->LocalLoginSucceeded("/dev/pts/7");
    Public().Booster.OperateEquipmentCode = "U1";  // as the discovery sets them
    Public().Booster.OperateEquipmentType = "01";
    frm->OnShowEquipmentWin("01", "U1");
    frm->Engine().timRepeatQuery().stop();
    // The query the discovery sent goes out whole before the recorder listens.
    while (frm->Relay().LocalChunksWaiting() > 0) frm->Relay().LocalGapEnded();
    frm->Relay().LocalGapEnded();
    History::THistoryRecorder rec;
    QTime at(10, 0, 0);
    rec.Clock = [&at] { return QDateTime(QDate(2026, 12, 21), at); };
    ASSERT_EQ(rec.Open(dir.filePath("History.db")), QString());
    ConnectRelayHistory(frm->Relay(), rec);
    auto rows = [&](const QString& sql) {
        rec.Flush();
        QSqlQuery q(QSqlDatabase::database("serialreplies"));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out;
    };
    auto answered = [&] {
        QStringList all;
        for (const QString& t : History::GroupTables())
            all << rows("SELECT ParamFlag || '|' || QueryTime || '|' || QueryValue FROM " + t);
        all.sort();
        return all;
    };
    ASSERT_EQ(History::Open(dir.filePath("History.db"), "serialreplies"), QString());

    frm->Relay().SendDataToAdd("02", "04700400" "04710400");  // 0470 and 0471
    const int first = unit.LastSent.Serial;
    at = QTime(10, 0, 1);
    frm->Relay().SendDataToAdd("02", "04700400");  // 0470 again
    frm->Relay().LocalGapEnded();  // it goes after the unit's gap
    const int second = unit.LastSent.Serial;
    at = QTime(10, 0, 5);
    ASSERT_NE(first, second);
    ASSERT_EQ(rows("SELECT SerialNum FROM TempHistory ORDER BY Id"),
              (QStringList{QString::number(first), QString::number(second)}));

    unit.Answer(second, "0470040A");
    EXPECT_EQ(rows("SELECT SerialNum FROM TempHistory"), QStringList{QString::number(first)});
    const QStringList afterSecond = answered();
    ASSERT_EQ(afterSecond.size(), 1);
    EXPECT_TRUE(afterSecond[0].startsWith("0470|2026-12-21 10:00:01")) << afterSecond[0].toStdString();

    // A late reply to a request that is no longer waiting.
    unit.Answer(0x1234, "04700405");
    EXPECT_EQ(rec.Waiting(), 1);
    EXPECT_EQ(answered(), afterSecond);

    unit.Answer(first, "04700405" "04710401");
    EXPECT_EQ(rec.Waiting(), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM TempHistory"), QStringList{"0"});
    EXPECT_EQ(answered().size(), 3);
    QSqlDatabase::removeDatabase("serialreplies");
}

// The test panel takes the place of the page; its small label hides the
// server-restart command.
TEST_F(MainWindowTest, TestPanelAndItsHiddenSwitch)
{
    frm->show();
    frm->LocalLoginSucceeded("/dev/pts/7");
    EXPECT_FALSE(action("miTestParameter2")->isVisible());
    frm->SwitchCommLog();
    EXPECT_TRUE(action("miTestParameter2")->isVisible()) << "local mode with the log on";
    action("miTestParameter2")->trigger();
    EXPECT_TRUE(pageArea()->isHidden());
    EXPECT_FALSE(child("pnParam2")->isHidden());
    EXPECT_TRUE(frm->TestPanelVisible());
    for (auto [field, name] : {std::pair{"edtParameterCode", "Parameter Code"}, {"cboSetValue", "Set Value"},
                               {"lblQueryValue", "Value"}}) {
        EXPECT_EQ(child(field)->accessibleName(), name);
    }

    for (int i = 1; i <= 5; ++i) {
        QTest::mouseDClick(child("lblShowRestart"), Qt::LeftButton);
        EXPECT_FALSE(action("miRestartComputer")->isVisible()) << i;
    }
    QTest::mouseDClick(child("lblShowRestart"), Qt::LeftButton);
    EXPECT_TRUE(action("miRestartComputer")->isVisible());
    EXPECT_EQ(frm->ShowRestartCount(), 0) << "the count starts again";
    QTest::mouseDClick(child("lblShowRestart"), Qt::LeftButton);
    action("miRestartComputer")->trigger();
    EXPECT_FALSE(action("miRestartComputer")->isVisible());
    EXPECT_EQ(frm->ShowRestartCount(), 0);

    child<QToolButton>("SpeedButton1")->click();
    EXPECT_FALSE(pageArea()->isHidden());
    EXPECT_TRUE(child("pnParam2")->isHidden());
    frm->SwitchCommLog();
    EXPECT_FALSE(action("miTestParameter2")->isVisible());
}

// A code of four characters loads the value box by its dictionary type.
TEST_F(MainWindowTest, TestPanelValueBoxFollowsTheCode)
{
    auto& dict = Public().Dict;
    auto add = [&](const char* code, int type, bool canSet) {
        TParameterRecord r;
        r.DataType = TDataType(type);
        r.CanSet = canSet;
        r.Len = 4;
        r.UnitCode = "00";
        dict.lstParamProperty.insert(code, r);
    };
    add("0A01", 0x01, true);
    add("0A07", 0x07, true);
    add("0A09", 0x09, true);
    add("0A31", 0x31, true);
    add("0A12", 0x12, true);
    add("0A03", 0x03, false);
    dict.lstCodeNameParam.insert("0A31", {{0, " Auto IP "}, {1, "Fixed IP"}});
    const struct {
        const char* Code;
        bool Enabled;
        bool Editable;
        QStringList Items;
    } cases[] = {
        {"0A01", true, false, {"OFF", "ON"}},
        {"0A07", true, false, {"Locking", "Losinglock"}},
        {"0A09", true, false, {"Active", "Sleep", "OFF"}},
        {"0A31", true, false, {"Auto IP", "Fixed IP"}},
        {"0A12", true, true, {}},
        {"0A03", false, true, {}},
        {"0B00", false, true, {}},
    };
    frm->show();
    frm->miTestParameterClick();
    for (const auto& c : cases) {
        child<QLabel>("lblQueryValue")->setText("stale");
        child<QLineEdit>("edtParameterCode")->setText(c.Code);
        EXPECT_EQ(child<QLabel>("lblQueryValue")->text(), "") << c.Code;
        EXPECT_EQ(child<QComboBox>("cboSetValue")->isEnabled(), c.Enabled) << c.Code;
        EXPECT_EQ(child<QPushButton>("btnSetParam")->isEnabled(), c.Enabled) << c.Code;
        EXPECT_EQ(child<QComboBox>("cboSetValue")->isEditable(), c.Editable) << c.Code;
        QStringList items;
        for (int i = 0; i < child<QComboBox>("cboSetValue")->count(); ++i) items << child<QComboBox>("cboSetValue")->itemText(i);
        EXPECT_EQ(items, c.Items) << c.Code;
        EXPECT_EQ(child<QComboBox>("cboSetValue")->currentText(), "") << "nothing is picked for the user";
    }
    // Only a whole code reloads the box.
    child<QLabel>("lblQueryValue")->setText("kept");
    child<QLineEdit>("edtParameterCode")->setText("0A0");
    EXPECT_EQ(child<QLabel>("lblQueryValue")->text(), "kept");
}

// Two boosters of one model (type 01) in an ordinary user's tree, both
// online; the first is current.
void loadTwoBoosters(TfrmMain& frm)
{
    frm.show();
    Public().Login.RemoteMode = true;
    Public().Login.OperateUserName = "demo";
    frm.Tree().ServerCdsLoadUserEquipment("demo;@;@A1;@One;@a;@t;@01##@@demo;@;@A2;@Two;@b;@t;@01");
    frm.Tree().SiteLineState("A1@01&01,A2@01&01,#500");
}

// AGC values (tag 11) survive the clearing of every refresh, so they must go
// when the page is to show another booster, remote or local.
TEST_F(MainWindowTest, KeptValuesStayWithTheirBooster)
{
    loadTwoBoosters(*frm);
    TDevicePage* page = frm->PageOf("01");
    ASSERT_NE(page, nullptr);
    auto* agc = page->pnParam1()->findChild<QLineEdit*>("edt058D");
    auto* agcCopy = page->pnParam1()->findChild<QLineEdit*>("edt058Db");
    ASSERT_TRUE(agc && agcCopy);
    ASSERT_EQ(Tag(agc), 11);
    ASSERT_EQ(Public().Booster.OperateEquipmentCode, "A1");
    auto showAgc = [&] { frm->Engine().WindowValueShow(page->pnParam1(), 1, "058D", "12", "", 0); };
    showAgc();
    ASSERT_EQ(agc->text(), "12");
    // The same booster again, and its refresh: kept.
    view()->setCurrentItem(nullptr);
    view()->setCurrentItem(view()->topLevelItem(0));
    frm->Engine().UsualTextClear(page->pnParam1(), false);
    EXPECT_EQ(agc->text(), "12");
    // The other booster of the model: gone, the copy too.
    view()->setCurrentItem(view()->topLevelItem(1));
    ASSERT_EQ(Public().Booster.OperateEquipmentCode, "A2");
    EXPECT_EQ(agc->text(), "");
    EXPECT_EQ(agcCopy->text(), "");

    // Local mode: a unit of the same model on the port.
    frm->LocalLoginSucceeded("/dev/pts/7");
    frm->OnShowEquipmentWin("01", "U1");
    showAgc();
    frm->OnShowEquipmentWin("01", "U1");  // found again after a hang-up
    EXPECT_EQ(agc->text(), "12");
    frm->OnShowEquipmentWin("01", "U2");
    EXPECT_EQ(agc->text(), "");
}

// Showing a booster's page, remote or local, is one handler: nothing queued
// before it runs in its middle.
TEST_F(MainWindowTest, ShowingAPageRunsNoOtherHandlerInside)
{
    loadTwoBoosters(*frm);
    {
        TQueuedProbe probe;
        view()->setCurrentItem(view()->topLevelItem(1));
        ASSERT_EQ(Public().Booster.OperateEquipmentCode, "A2");
        EXPECT_FALSE(probe.Ran());
    }
    frm->LocalLoginSucceeded("/dev/pts/7");
    TQueuedProbe probe;
    frm->OnShowEquipmentWin("01", "U1");
    ASSERT_FALSE(frm->PageOf("01")->pnParam1()->isHidden());
    EXPECT_FALSE(probe.Ran());
}

// A booster that goes offline leaves nothing of its own on its page, not
// even the values every refresh keeps (AGC, tag 11), on any tab, and the
// header says since when; back online, its page is queried again.
TEST_F(MainWindowTest, OfflineBoosterEmptiesItsPageAndSaysSince)
{
    loadTwoBoosters(*frm);
    TDevicePage* page = frm->PageOf("01");
    ASSERT_NE(page, nullptr);
    QWidget* root = page->pnParam1();
    frm->Relay().Clock = [] { return QDateTime(QDate(2026, 12, 21), QTime(9, 8, 7)); };
    QHash<QLabel*, QString> captions;
    int values = 0;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool value = w->objectName().size() >= 7;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && w->objectName().startsWith("edt") && value) {
            e->setText("7");
            ++values;
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (w->objectName().startsWith("lbl") && value) l->setText("Alert");
            else captions.insert(l, l->text());
        }
    }
    ASSERT_GT(values, 20);
    auto* agc = root->findChild<QLineEdit*>("edt058D");
    ASSERT_TRUE(agc && Tag(agc) == 11);

    frm->Tree().SiteLineState("A1@01&00,A2@01&01,#500");
    EXPECT_EQ(filledEdits(root), QStringList{});
    for (QLabel* l : root->findChildren<QLabel*>())
        EXPECT_EQ(l->text(), captions.value(l, "")) << l->objectName().toStdString();
    EXPECT_EQ(frm->HeaderState(), "Offline since 09:08:07");
    EXPECT_TRUE(frm->HeaderText().endsWith("   Name: One   Address: a"));
    EXPECT_FALSE(page->Find("btnQuery2")->isEnabled());
    // Said again later: it went at the same time.
    frm->Relay().Clock = [] { return QDateTime(QDate(2026, 12, 21), QTime(9, 30, 0)); };
    frm->Tree().SiteLineState("A1@01&00,A2@01&01,#500");
    EXPECT_EQ(frm->HeaderState(), "Offline since 09:08:07");

    frm->Engine().timIntervalClick().stop();
    frm->Tree().SiteLineState("A1@01&01,A2@01&01,#500");
    EXPECT_EQ(frm->HeaderState(), "Querying\u2026");
    EXPECT_TRUE(page->Find("btnQuery2")->isEnabled());
    // An alarm shown in the tree is online too: the next state sends no new query.
    Public().Dict.lstTypeParameterString.insert("01", "0354:;0");
    frm->Tree().SiteLineState("A1@01&00,A2@01&01,#500");
    frm->Engine().timIntervalClick().stop();
    frm->Tree().SiteLineState("A1@01&01,A2@01&01,#500");
    frm->Tree().TreeIconCheckShow("A1", "0354:1;");
    ASSERT_EQ(TEquipmentTree::NodeIcon(view()->topLevelItem(0)), TEquipmentTree::IconAlarm);
    frm->Engine().timIntervalClick().stop();
    frm->Tree().SiteLineState("A1@01&01,A2@01&01,#500");
    EXPECT_FALSE(frm->Engine().timIntervalClick().isActive()) << "no query went out";
}

// An online state whose type selects no page hides the page and stops its
// refresh; the old type neither refreshes nor receives values.
TEST_F(MainWindowTest, OnlineStateWithATypeWithoutAPageHidesEveryPage)
{
    loadTwoBoosters(*frm);
    TDevicePage* page = frm->PageOf("01");
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->pnParam1()->isHidden());
    ASSERT_TRUE(frm->Engine().timRepeatQuery().isActive());
    frm->Tree().SiteLineState("A1@14&01,A2@01&01,#500");
    for (TDevicePage* p : frm->TypeForms().BuiltPages())
        EXPECT_TRUE(p->pnParam1()->isHidden()) << p->Model().toStdString();
    EXPECT_FALSE(frm->Engine().timRepeatQuery().isActive());
    EXPECT_EQ(frm->CurrentPage(), nullptr) << "a refresh tick finds no page to query";
    EXPECT_EQ(frm->PageOfCurrentType(), nullptr) << "replies find no page to fill";
    // Back to a type with a page.
    frm->Tree().SiteLineState("A1@01&01,A2@01&01,#500");
    EXPECT_FALSE(page->pnParam1()->isHidden());
    EXPECT_TRUE(frm->Engine().timRepeatQuery().isActive());
}

// A booster whose cache holds an alarm report only is queried on selection;
// the header says the query is out, that none came back, that a press within
// the request spacing was refused, and how old replayed values are.
TEST_F(MainWindowWithPeer, HeaderSaysWhatThePageShows)
{
    frm->show();
    auto& booster = Public().Booster;
    booster.OperateEquipmentCode = "OBL000042";
    booster.OperateEquipmentType = "01";
    booster.OperateEquipmentName = "Shed";
    booster.OperateInstallAddress = "Yard";
    const TBoosterSelection shed{"OBL000042", "01", "Shed", "Yard", true};
    frm->Relay().Clock = [] { return QDateTime(QDate(2026, 12, 21), QTime(9, 8, 7)); };
    frm->Relay().AddToRecQueryPack("01^OBL000042#04540301");  // an alarm report, nothing else

    frm->Engine().timIntervalClick().stop();
    frm->BoosterSelected(shed);
    EXPECT_TRUE(nextMessage().startsWith("*01OBL000042@02")) << "a report alone does not spare the query";
    EXPECT_TRUE(frm->HeaderText().endsWith("   Name: Shed   Address: Yard")) << "the header itself stays";
    EXPECT_EQ(frm->HeaderState(), "Querying\u2026");
    EXPECT_EQ(child<QLabel>("lblDataState")->text(), frm->HeaderState());
    ASSERT_TRUE(frm->DataState().Deadline().isActive());
    EXPECT_EQ(frm->DataState().Deadline().interval(), 15000);
    frm->DataState().DeadlinePassed();  // the peer never answers
    EXPECT_EQ(frm->HeaderState(), "No reply");

    // Refresh within the request spacing sends nothing and says so, until the spacing ends.
    TDevicePage* page = frm->PageOf("01");
    ASSERT_TRUE(frm->Engine().timIntervalClick().isActive());
    static_cast<QPushButton*>(page->Find("btnQuery2"))->click();
    EXPECT_EQ(frm->HeaderState(), "Busy, try again in a moment");
    frm->StopIntervalClick();
    EXPECT_EQ(frm->HeaderState(), "No reply");

    // A query reply in the cache fills the page: selected again, no query,
    // and the header gives the reply's own time.
    frm->Relay().AddToRecQueryPack("02^OBL000042#0470040A");
    frm->HideSite();
    EXPECT_EQ(frm->HeaderState(), "");
    frm->Engine().timIntervalClick().stop();
    frm->BoosterSelected(shed);
    EXPECT_EQ(frm->HeaderState(), "Values of 09:08:07");
    EXPECT_FALSE(frm->Engine().timIntervalClick().isActive()) << "no query went out";
}

TEST_F(MainWindowAgainstServer, SelectingABoosterShowsItsValues)
{
    login("demo", "demo1234");
    ASSERT_TRUE(WaitFor([&] {
        const auto nodes = boosters(view());
        return !nodes.isEmpty() && std::any_of(nodes.begin(), nodes.end(), online);
    })) << server->Stderr().toStdString();
    EXPECT_TRUE(frm->StatusText().startsWith(" Server Address:127.0.0.1   UserName:demo   LoginTime:"))
        << frm->StatusText().toStdString();
    EXPECT_FALSE(child("pnAddBooster")->isHidden());
    EXPECT_TRUE(frm->findChild<QMenu*>("miRegisterOperate")->menuAction()->isVisible());
    EXPECT_TRUE(frm->Link().timKeepConnect.isActive());

    // An online booster that is not the one the load made current, so the
    // selection itself has to query its page.
    QTreeWidgetItem* first = nullptr;
    for (QTreeWidgetItem* node : boosters(view()))
        if (online(node) && node != view()->currentItem()) {
            first = node;
            break;
        }
    ASSERT_NE(first, nullptr);
    const QString code = TEquipmentTree::NodeCode(first);
    for (const QString& entry : frm->Relay().lstRecQueryPack) ASSERT_FALSE(entry.startsWith(code + "#"));
    view()->setCurrentItem(nullptr);
    // The load's own query of the first booster holds the request spacing; a
    // user clicks later than that.
    frm->Engine().timIntervalClick().stop();
    EXPECT_TRUE(child("pnSite")->isHidden());
    frm->SwitchCommLog();  // the log shows what went over the link when this fails
    view()->setCurrentItem(first);
    const QString type = TEquipmentTree::NodeData(first).mid(TEquipmentTree::NodeData(first).indexOf('@') + 1, 2);
    TDevicePage* page = frm->PageOf(type);
    ASSERT_NE(page, nullptr) << type.toStdString();
    EXPECT_FALSE(child("pnSite")->isHidden());
    EXPECT_FALSE(page->pnParam1()->isHidden());
    for (TDevicePage* other : frm->TypeForms().lstTypeForm())
        if (other != page) {
            EXPECT_TRUE(other->pnParam1()->isHidden()) << other->Model().toStdString();
        }
    EXPECT_TRUE(frm->HeaderText().startsWith("   Type: " + Public().Dict.EquipmentTypeToName(type.toInt(nullptr, 16)) + "   Name: "))
        << frm->HeaderText().toStdString();
    EXPECT_TRUE(frm->HeaderText().endsWith("   Name: " + first->text(0) + "   Address: " +
                                           Public().Booster.OperateInstallAddress))
        << frm->HeaderText().toStdString();
    QWidget* query = page->Find("btnQuery2");
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(query->isEnabled());

    // The query reply fills the page.
    ASSERT_TRUE(WaitFor([&] { return !filledEdits(page->pnParam1()).isEmpty(); }, 8000))
        << server->Stderr().toStdString() << commLog()->Text().toStdString();
    EXPECT_TRUE(std::any_of(frm->Relay().lstRecQueryPack.begin(), frm->Relay().lstRecQueryPack.end(),
                            [&](const QString& e) { return e.startsWith(code + "#"); }));
    EXPECT_EQ(Public().Booster.OperateEquipmentCode, code);

    // The context menu follows the selected node: a booster here.
    frm->PopupMenu1Popup();
    EXPECT_TRUE(action("miDelEquipment")->isVisible());
    EXPECT_FALSE(action("miDelFolder")->isVisible());
    EXPECT_TRUE(action("miSearchSite")->isVisible());
    // The monthly report of this booster is a click away.
    QSignalSpy reports(frm.get(), &TfrmMain::reportRequested);
    ASSERT_TRUE(action("miReport")->isVisible());
    action("miReport")->trigger();
    EXPECT_EQ(reports.count(), 1);

    // Selected again, the booster shows its cached reply at once, without waiting for a query.
    view()->setCurrentItem(nullptr);
    view()->setCurrentItem(first);
    EXPECT_FALSE(filledEdits(page->pnParam1()).isEmpty());

    // The link's outage shows every booster offline and locks the page.
    emit frm->Link().Outage();
    for (QTreeWidgetItem* node : boosters(view())) EXPECT_FALSE(online(node)) << node->text(0).toStdString();
    EXPECT_FALSE(query->isEnabled());
    EXPECT_FALSE(page->Find("btnSet2")->isEnabled());
    emit frm->Link().Restored();
    EXPECT_TRUE(query->isEnabled());
}

// A changed value set on the page reaches the unit; the answer of the set
// re-queries the page, which then shows what the unit keeps.
TEST_F(MainWindowAgainstServer, SetTakesEffectAndThePageIsQueriedAgain)
{
    login("demo", "demo1234");
    QTreeWidgetItem* node = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (QTreeWidgetItem* n : boosters(view()))
            if (online(n) && TEquipmentTree::NodeData(n).contains("@01")) node = n;
        return node != nullptr;
    })) << server->Stderr().toStdString();
    view()->setCurrentItem(nullptr);
    frm->Engine().timIntervalClick().stop();
    view()->setCurrentItem(node);
    TDevicePage* page = frm->PageOf("01");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frm->HeaderState().startsWith("Values of "); }, 8000))
        << frm->HeaderState().toStdString();
    QLineEdit* att = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (QLineEdit* e : page->pnParam1()->findChildren<QLineEdit*>())
            if (!e->isReadOnly() && e->objectName().size() == 7 && !e->text().isEmpty() &&
                e->isVisibleTo(page->pnParam1()))
                return (att = e) != nullptr;
        return false;
    }, 8000)) << server->Stderr().toStdString();
    const QString wanted = QString::number((att->text().toInt() + 1) % 20);

    frm->Engine().timIntervalClick().stop();
    att->selectAll();
    QTest::keyClicks(att, wanted);
    ASSERT_EQ(FontColor(att), TColors::clBlue) << "typing marks the value as changed";
    TDialogRecorder dialogs;
    static_cast<QPushButton*>(page->Find("btnSet2"))->click();
    EXPECT_EQ(frm->HeaderState(), "Settings sent, reading back\u2026");
    ASSERT_TRUE(WaitFor([&] { return FontColor(att) != TColors::clBlue && att->text() == wanted; }, 8000))
        << att->objectName().toStdString() << "=" << att->text().toStdString() << " "
        << server->Stderr().toStdString();
    // The read-back query's reply ends it.
    ASSERT_TRUE(WaitFor([&] { return frm->HeaderState().startsWith("Values of "); }, 8000))
        << frm->HeaderState().toStdString();
    EXPECT_TRUE(QRegularExpression("^Values of \\d\\d:\\d\\d:\\d\\d$").match(frm->HeaderState()).hasMatch());
    EXPECT_EQ(dialogs.Verify(), "");
}

// A booster picked while the request spacing runs gets its query when the
// spacing ends, not an empty page until the next refresh.
TEST_F(MainWindowAgainstServer, SelectionWithinTheSpacingQueriesWhenItEnds)
{
    login("demo", "demo1234");
    QList<QTreeWidgetItem*> nodes;
    ASSERT_TRUE(WaitFor([&] {
        nodes.clear();
        for (QTreeWidgetItem* node : boosters(view()))
            if (online(node)) nodes << node;
        return nodes.size() >= 2;
    })) << server->Stderr().toStdString();
    const QString data = TEquipmentTree::NodeData(nodes[1]);
    TDevicePage* page = frm->PageOf(data.mid(data.indexOf('@') + 1, 2));
    ASSERT_NE(page, nullptr);
    // No cached replies: each selection has to query.
    ASSERT_TRUE(WaitFor([&] { return !frm->Relay().lstRecQueryPack.isEmpty(); }, 8000));
    frm->Relay().lstRecQueryPack.clear();
    frm->Engine().SetIntervalClick(300);
    view()->setCurrentItem(nullptr);
    frm->Engine().timIntervalClick().stop();
    view()->setCurrentItem(nodes[0]);  // queries, and the spacing starts
    ASSERT_TRUE(frm->Engine().timIntervalClick().isActive());
    view()->setCurrentItem(nodes[1]);
    EXPECT_EQ(frm->HeldSelectionQuery(), TEquipmentTree::NodeCode(nodes[1]));
    const QString key = TEquipmentTree::NodeCode(nodes[1]) + "#";
    auto answered = [&] {
        return std::any_of(frm->Relay().lstRecQueryPack.begin(), frm->Relay().lstRecQueryPack.end(),
                           [&](const QString& e) { return e.startsWith(key); });
    };
    ASSERT_TRUE(WaitFor([&] { return answered() && !filledEdits(page->pnParam1()).isEmpty(); }, 8000))
        << server->Stderr().toStdString();
    EXPECT_EQ(frm->HeldSelectionQuery(), "");

    // Moving on to a folder before the spacing ends drops the held query.
    view()->setCurrentItem(nullptr);
    frm->Engine().timIntervalClick().stop();
    frm->Relay().lstRecQueryPack.clear();
    view()->setCurrentItem(nodes[0]);
    view()->setCurrentItem(nodes[1]);
    view()->setCurrentItem(nodes[1]->parent() ? nodes[1]->parent() : view()->topLevelItem(0));
    RunEventsFor(600);
    for (const QString& e : frm->Relay().lstRecQueryPack) EXPECT_FALSE(e.startsWith(key)) << e.toStdString();
}

// The test panel queries and sets one code of the selected booster; the
// unit keeps what was set.
TEST_F(MainWindowAgainstServer, TestPanelQueriesAndSetsOneCode)
{
    login("demo", "demo1234");
    ASSERT_TRUE(WaitFor([&] {
        const auto nodes = boosters(view());
        return std::any_of(nodes.begin(), nodes.end(), online);
    })) << server->Stderr().toStdString();
    QTreeWidgetItem* booster = nullptr;
    for (QTreeWidgetItem* node : boosters(view()))
        if (online(node)) {
            booster = node;
            break;
        }
    view()->setCurrentItem(booster);
    frm->SwitchCommLog();  // the log shows what went over the link when this fails
    frm->miTestParameterClick();
    EXPECT_TRUE(child<QPushButton>("btnQueryParam")->isEnabled());

    TDialogRecorder dialogs;
    dialogs.Expect(TDialogKind::Information, "Please input parameter code.");
    child<QPushButton>("btnQueryParam")->click();
    dialogs.Expect(TDialogKind::Information, "Please input parameter code.");
    child<QPushButton>("btnSetParam")->setEnabled(true);
    child<QPushButton>("btnSetParam")->click();
    dialogs.Expect(TDialogKind::Information, "Invalid parameter code.");
    child<QLineEdit>("edtParameterCode")->setText("ZZZZ");
    QTest::keyClick(child<QLineEdit>("edtParameterCode"), Qt::Key_Return);
    EXPECT_EQ(dialogs.Verify(), "");

    // A value the code's type cannot carry is refused before anything is sent.
    child<QLineEdit>("edtParameterCode")->setText("0170");
    ASSERT_TRUE(child<QComboBox>("cboSetValue")->isEditable());
    child<QComboBox>("cboSetValue")->setEditText("abc");
    dialogs.Expect(TDialogKind::Error);
    child<QPushButton>("btnSetParam")->click();
    EXPECT_EQ(dialogs.Verify(), "");

    // 0139 is a two-name list every model has; the request spacing does not hold the panel.
    child<QLineEdit>("edtParameterCode")->setText("0139");
    ASSERT_FALSE(child<QComboBox>("cboSetValue")->isEditable());
    dialogs.Expect(TDialogKind::Information, "Please input set parameter.");
    child<QPushButton>("btnSetParam")->click();
    EXPECT_EQ(dialogs.Verify(), "");
    frm->Engine().timIntervalClick().start();
    child<QPushButton>("btnQueryParam")->click();
    ASSERT_TRUE(WaitFor([&] { return !child<QLabel>("lblQueryValue")->text().isEmpty(); }, 8000))
        << commLog()->Text().toStdString();
    const QString first = child<QLabel>("lblQueryValue")->text().trimmed();
    const QString other = first == "IP Mode" ? "Domain Name Mode" : "IP Mode";
    ASSERT_TRUE(first == "IP Mode" || first == "Domain Name Mode") << first.toStdString();

    // A set's reply is not shown; the next query shows what the unit keeps.
    child<QComboBox>("cboSetValue")->setCurrentText(other);
    auto replies = [&] { return commLog()->Text().count("Receive ("); };
    const qsizetype before = replies();
    child<QPushButton>("btnSetParam")->click();
    EXPECT_EQ(child<QLabel>("lblQueryValue")->text(), "") << "cleared by the set";
    ASSERT_TRUE(WaitFor([&] { return replies() > before; }, 8000)) << commLog()->Text().toStdString();
    EXPECT_EQ(child<QLabel>("lblQueryValue")->text(), "");
    child<QPushButton>("btnQueryParam")->click();
    ASSERT_TRUE(WaitFor([&] { return !child<QLabel>("lblQueryValue")->text().isEmpty(); }, 8000));
    EXPECT_EQ(child<QLabel>("lblQueryValue")->text().trimmed(), other);
    EXPECT_EQ(dialogs.Verify(), "");
}


// The test panel and the edit window take their booster's values from the
// relay while they are open, before the page; closed, they have left.
TEST_F(MainWindowTest, BoundWindowsTakeTheirValuesOnlyWhileOpen)
{
    TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH));
    Public().Dict.Load(db.qryLocal());
    frm->show();
    frm->LocalLoginSucceeded("/dev/pts/7");
    frm->OnShowEquipmentWin("01", "U1");
    Public().Booster.OperateEquipmentCode = "U1";
    Public().Booster.OperateEquipmentType = "01";
    frm->Engine().timRepeatQuery().stop();
    const TCommPackList lst = ResolveCommPack(Public().Dict, "0470040A", "01");
    ASSERT_EQ(lst.size(), 1);

    frm->miTestParameterClick();
    child<QLineEdit>("edtParameterCode")->setText("0470");
    EXPECT_EQ(frm->Relay().SinkBooster(TSinkOrder::TestPanel), "U1");
    frm->Relay().OnRecQueryPack("U1", lst);
    EXPECT_EQ(child<QLabel>("lblQueryValue")->text(), lst[0].DestContent + "  ");

    // The edit window's identity query: its values go to it, not to the panel.
    QSignalSpy editValues(frm.get(), &TfrmMain::editBoosterValue);
    QSignalSpy editShown(frm.get(), &TfrmMain::editBoosterRequested);
    frm->SetPropertyWaitMs(60000);
    frm->miModifyEquipmentClick();
    EXPECT_EQ(frm->Relay().SinkBooster(TSinkOrder::EditWindow), "U1");
    child<QLabel>("lblQueryValue")->clear();
    frm->Relay().OnRecQueryPack("U1", lst);
    ASSERT_EQ(editValues.count(), 1);
    EXPECT_EQ(editValues.at(0).at(0).toString(), "0470");
    EXPECT_EQ(child<QLabel>("lblQueryValue")->text(), "");
    frm->PropertyWaitEnded();
    EXPECT_EQ(editShown.count(), 1);
    EXPECT_EQ(frm->Relay().SinkBooster(TSinkOrder::EditWindow), QString());
    frm->Relay().OnRecQueryPack("U1", lst);
    EXPECT_EQ(editValues.count(), 1);
    EXPECT_EQ(child<QLabel>("lblQueryValue")->text(), lst[0].DestContent + "  ");

    child<QToolButton>("SpeedButton1")->click();
    EXPECT_EQ(frm->Relay().SinkBooster(TSinkOrder::TestPanel), QString());
    child<QLabel>("lblQueryValue")->clear();
    frm->Relay().OnRecQueryPack("U1", lst);
    EXPECT_EQ(child<QLabel>("lblQueryValue")->text(), "") << "a closed panel took a value";
}

}  // namespace
