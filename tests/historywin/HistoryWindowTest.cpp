// The history window against a seeded History.db: every filter of both tabs
// as one table each, the groups and row details, and the export read back.
#include "tests/common/BundledDictionary.h"
#include "historywin/CheckStringGridU.h"
#include "tests/common/Controls.h"
#include "widgets/DialogService.h"
#include "protocol/FrameCodec.h"
#include "historywin/HistoryF.h"
#include "history/HistorySchema.h"
#include "tests/common/QtGTest.h"
#include "tests/historywin/XlsxSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// A control of query group `g`: `prefix`, the group's stem, `suffix`.
template <class T, class Window> T* GroupCtl(const Window& w, int g, const char* prefix, const char* suffix = "")
{
    return Ctl<T>(w, prefix + TfrmHistory::GroupStem(g) + suffix);
}

// The apostrophe would end an SQL text literal early if a filter pasted the name into its
// statement instead of binding it.
const QString Quoted = QStringLiteral("O'Brien @#1");
// 60 characters long; the first 50, which the searches are expected to keep, run up to the space
// after "fifty".
const QString LongName = QStringLiteral("A parameter name that runs on for more than fifty characters");
const QString Day1 = QStringLiteral("2026-03-01");

// Runs one statement on a named connection, binding the values to its question marks in order. A
// failed assertion leaves only this function: the test is marked as failed, but its caller goes
// on.
void Exec(const QString& connection, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values.at(i));
    ASSERT_TRUE(q.exec()) << sql.toStdString();
}

// Gives each test a temporary folder with a seeded History.db and a window reading it, with the
// site tree and the dates already set. The folder is declared before the window, so it outlives
// it.
struct THistoryWindow : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<TfrmHistory> w;
    QString file;

    void SetUp() override
    {
        // The name of a waiting request comes from this dictionary, so it is loaded before any
        // search can ask for it.
        LoadBundledDictionary();
        file = dir.filePath(QStringLiteral("History.db"));
        const QString c = QStringLiteral("seed");
        {
            // Open answers with an error text, so an empty string means the file is ready.
            ASSERT_EQ(History::Open(file, c), QString());
            const QString alarm = QStringLiteral("INSERT INTO AlarmReport (SiteName, AlarmType, AlarmValue, AlarmTime) VALUES (?,?,?,?)");
            // The first four alarms lie within the dates set below. Each serves a filter: two
            // states at one site, a name with an apostrophe, and a site outside any folder.
            Exec(c, alarm, {"Site A", "Power Alarm", History::AlarmAlert, "2026-03-01 10:00:00"});
            Exec(c, alarm, {"Site A", "Power Alarm", History::AlarmNormal, "2026-03-01 11:00:00"});
            Exec(c, alarm, {Quoted, "Temp Alarm", History::AlarmAlert, "2026-03-02 09:00:00"});
            Exec(c, alarm, {"Site B", "Door Alarm", History::AlarmAlert, "2026-03-03 00:00:00"});
            Exec(c, alarm, {"Site A", "Power Alarm", History::AlarmAlert, "2026-03-09 00:00:00"});  // outside
            // Writes one answered, failed or waiting request into the table of its group. Only
            // result 0 gets a return time, made from the first 17 characters of the query time:
            // "2026-03-01 08:00:00" gives "2026-03-01 08:00:05".
            auto row = [&](int group, const QString& site, const QString& code, const QString& name, const QString& time,
                           const QString& mode, int result, const QString& value) {
                Exec(c, QStringLiteral("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime, QueryValue,"
                                       " QueryMode, QueryResult) VALUES (?,?,?,?,?,?,?,?)").arg(History::GroupTable(group)),
                     {site, code, name, time, result == 0 ? time.left(17) + "05" : QStringLiteral(""), value, mode, result});
            };
            // Four requests for one parameter with results 0 to 3. The searches show the first
            // three as Success, Send Fail and Not Return; result 3 is listed by none, so its value
            // "7" must never appear.
            row(0, "Site A", "0101", "Gain", "2026-03-01 08:00:00", "General", 0, "12");
            row(0, "Site A", "0101", "Gain", "2026-03-01 09:00:00", "Poll", 1, "");
            row(0, "Site A", "0101", "Gain", "2026-03-01 10:00:00", "General", 2, "");
            row(0, "Site A", "0101", "Gain", "2026-03-01 11:00:00", "General", 3, "7");
            row(0, Quoted, "0202", LongName, "2026-03-02 08:00:00", "Poll", 0, "3.5");
            // Groups 5 and 6 have tables of their own, so a search has to read several tables to
            // find everything.
            row(5, "Site A", "0301", "Temperature", "2026-03-02 12:00:00", "General", 0, "40");
            row(6, "Site A", "0401", "MF gain", "2026-03-02 13:00:00", "General", 0, "-3");
            row(0, "Site A", "0101", "Gain", "2026-03-10 08:00:00", "General", 0, "1");  // outside
            // A request still waiting is stored as its whole frame, not as a parameter code, so
            // the seed has to build a real one.
            TFrameAddress address;
            address.OperateSiteNumber = QStringLiteral("1");
            address.OperateEquipmentNumber = QStringLiteral("00");
            const QString frame = BuildFrame(address, QStringLiteral("02"), QStringLiteral("04030000"), 7);
            // Checks the seed itself: if the frame did not resolve back to its object, a search
            // that misses it would point at the wrong place.
            ASSERT_EQ(ResolveOnePackRecord(frame).ObjStr, QStringLiteral("04030000"));
            Exec(c, QStringLiteral("INSERT INTO TempHistory (SiteName, SerialNum, ParamCode, QueryTime, QueryMode) VALUES (?,?,?,?,?)"),
                 {"Site A", "7", frame, "2026-03-03 08:00:00", "General"});
        }
        // Qt wants no query or database object left on a connection when it is removed, hence the
        // inner block above. The window then reads the file through its own connection.
        QSqlDatabase::removeDatabase(c);
        w = std::make_unique<TfrmHistory>();
        w->SetHistoryFile(file);
        // The equipment type decides which of a parameter's names is shown; the expected name of
        // the waiting request is looked up with the same "01".
        w->EquipmentType = [] { return QStringLiteral("01"); };
        // City, area and site of each booster. Two share an area, one is in no folder and one is
        // in another city, so each list has something to leave out.
        w->FormShow({{"demo", "North", "Site A"}, {"demo", "North", Quoted}, {"demo", NoFolderArea, "Site B"},
                     {"field", NoFolderArea, "Site C"}});
        // With the end dates below this gives 1 to 4 March, which leaves out the alarm of 9 March
        // and the request of 10 March.
        for (const char* start : {"dtpAlertStartDate", "dtpQueryStartDate"})
            Ctl<QDateEdit>(w, start)->setDate(QDate(2026, 3, 1));
        for (const char* end : {"dtpAlertEndDate", "dtpQueryEndDate"})
            Ctl<QDateEdit>(w, end)->setDate(QDate(2026, 3, 4));
    }
    // The window goes first, so it has let go of the database by the time the temporary folder is
    // deleted.
    void TearDown() override { w.reset(); }

    // Clicks `button`; a query search it starts is waited for.
    void Click(QPushButton* button)
    {
        // Set up before the click, so a search that ends early is not missed.
        QSignalSpy done(w.get(), &TfrmHistory::QuerySearchDone);
        QTest::mouseClick(button, Qt::LeftButton);
        // A refused search starts nothing and raises no signal, so waiting for it would only run
        // into the 10 second limit.
        if (w->QuerySearching()) ASSERT_TRUE(done.wait(10000));
    }

    static void Pick(QComboBox* combo, const QString& text)
    {
        // An unknown text gives index -1 and an empty selection, which the next line reports
        // instead of letting the test go on with no filter.
        combo->setCurrentIndex(combo->findText(text));
        ASSERT_EQ(combo->currentText(), text);
    }

    // Each object of the search: group|site|code|name|count|states.
    QStringList Found() const
    {
        QStringList out;
        for (const auto& info : w->lstHistory()) {
            const TParamRecord& b = info->Body;
            // Times, values and states are parallel lists: entry i of each belongs to the same
            // request, so all must be as long as the count.
            EXPECT_EQ(b.QueryTime.size(), b.Count);
            EXPECT_EQ(b.ReturnTime.size(), b.Count);
            EXPECT_EQ(b.Value.size(), b.Count);
            EXPECT_EQ(b.State.size(), b.Count);
            // For example "0|Site A|0101|Gain|3|General Success,Poll Send Fail,General Not
            // Return": one line per parameter of a site, its states in the order of its requests.
            out << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(b.Flag).arg(b.SiteName, b.ParamCode, b.Name).arg(b.Count)
                       .arg(b.State.join(','));
        }
        return out;
    }
};

// Checks the captions and defaults, then the chain of lists: the city decides the areas and the
// area decides the sites.
TEST_F(THistoryWindow, TextsAndListsFromTheTree)
{
    // English like every other window; the Chinese captions are the zh_CN translation's.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("History Query"));
    EXPECT_EQ(Ctl<QTabWidget>(w, "pcHistory")->tabText(0), QStringLiteral("Alarm Records"));
    EXPECT_EQ(Ctl<QTabWidget>(w, "pcHistory")->tabText(1), QStringLiteral("Query Records"));
    const std::pair<const char*, const char*> captions[] = {
        {"btnAlertSearch", "Query"},
        {"btnQuerySearch", "Query"},
        {"btnAlertExcel", "Export to Excel"},
        {"btnHistoryOutputExcel", "Export to Excel"},
        {"chkReportAlertState", "Alarm"},
        {"chkReportNormalState", "Normal"},
        {"chkNormalQuery", "Regular"},
        {"chkCircleQuery", "Polling"},
        {"chkReturnSuccess", "Sent, returned"},
        {"chkNoReturn", "Sent, no return"},
        {"chkReturning", "Sent, not yet returned"},
        {"chkSendFail", "Send failed"},
    };
    for (const auto& [name, text] : captions)
        EXPECT_EQ(Ctl<QAbstractButton>(w, name)->text(), QString::fromLatin1(text)) << name;
    QStringList groups;
    // The loop stops before the last group, so seven groups give six names here; the name of the
    // last one is read back in the export test.
    for (int g = 0; g < TfrmHistory::GroupCount - 1; ++g)
        groups << Ctl<QPushButton>(w, "btn" + TfrmHistory::GroupStem(g))->accessibleName();
    EXPECT_EQ(groups, (QStringList{"Device Information", "Network Management Parameters", "Alarm Enable",
                                   "Alarm State", "Set Parameters", "Real-time Sample Data"}));
    // The end time starts at the last second of the day, so an end date includes that whole day.
    EXPECT_EQ(Ctl<QTimeEdit>(w, "dtpQueryEndTime")->time(), QTime(23, 59, 59));
    EXPECT_EQ(Ctl<QTimeEdit>(w, "dtpQueryStartTime")->displayFormat(), QStringLiteral("HH:mm:ss"));
    // Four boosters but two cities: repeated names are listed once.
    EXPECT_EQ(Ctl<QComboBox>(w, "cboQueryCity")->count(), 2);
    EXPECT_EQ(Ctl<QComboBox>(w, "cboQueryCity")->currentText(), QStringLiteral("demo"));
    // A city is chosen from the start but no area, which is why a search without further choice is
    // refused.
    EXPECT_EQ(Ctl<QComboBox>(w, "cboQueryArea")->currentText(), QString());
    Pick(Ctl<QComboBox>(w, "cboQueryArea"), "North");
    EXPECT_EQ(Ctl<QComboBox>(w, "cboQueryArea")->count(), 2);  // North, (no folder)
    // Site B belongs to the same city but is in no folder, so it is not offered under North.
    EXPECT_EQ(Ctl<QComboBox>(w, "cboQuerySite")->count(), 2);
    // Only the check box enables the site list; until it is ticked the search covers the whole
    // area.
    EXPECT_FALSE(Ctl<QComboBox>(w, "cboQuerySite")->isEnabled());
    Ctl<QCheckBox>(w, "chkQuerySite")->setChecked(true);
    EXPECT_TRUE(Ctl<QComboBox>(w, "cboQuerySite")->isEnabled());
    Pick(Ctl<QComboBox>(w, "cboQuerySite"), Quoted);
    // Unticking also drops the chosen site, so a hidden choice cannot narrow a later search.
    Ctl<QCheckBox>(w, "chkQuerySite")->setChecked(false);
    EXPECT_EQ(Ctl<QComboBox>(w, "cboQuerySite")->currentText(), QString());
    // Another city empties the choice of area, and with no area there are no sites to offer.
    Pick(Ctl<QComboBox>(w, "cboQueryCity"), "field");
    EXPECT_EQ(Ctl<QComboBox>(w, "cboQueryArea")->currentText(), QString());
    EXPECT_EQ(Ctl<QComboBox>(w, "cboQuerySite")->count(), 0);

    // The tree's boosters: a user's own are in no folder.
    const QList<THistorySite> sites =
        HistorySitesOf({{"demo", "North", "Site A", "A1", "01"}, {"field", "", "Site C", "C1", "03"}});
    ASSERT_EQ(sites.size(), 2);
    EXPECT_EQ(QStringList({sites[0].City, sites[0].Area, sites[0].Site}), QStringList({"demo", "North", "Site A"}));
    // The empty folder name becomes the text for no folder, so such boosters can still be picked
    // by area.
    EXPECT_EQ(QStringList({sites[1].City, sites[1].Area, sites[1].Site}), QStringList({"field", NoFolderArea, "Site C"}));
}

// Both tabs' filters: named by their labels, walked by Tab in their rows,
// then the tab's own conditions and buttons.
TEST_F(THistoryWindow, FilterBarsNamedAndWalkedInOrder)
{
    // Follows Qt's focus chain from a named control and lists the stops. The chain ignores whether
    // a widget is enabled, so the disabled site lists and the Cancel button are found in their
    // places too.
    const auto walk = [&](const char* from, int steps) {
        QStringList names;
        QWidget* at = Ctl<QWidget>(w, from);
        for (int i = 0; i < steps; ++i, at = at->nextInFocusChain()) {
            // Qt's own parts (a picker's inner edit) are not stops of their own.
            while (at->focusPolicy() == Qt::NoFocus || at->objectName().startsWith("qt_")) at = at->nextInFocusChain();
            names << at->objectName();
        }
        return names;
    };
    EXPECT_EQ(walk("cboAlertCity", 12),
              (QStringList{"cboAlertCity", "cboAlertArea", "chkAlertSite", "cboAlertSite", "dtpAlertStartDate",
                           "dtpAlertStartTime", "dtpAlertEndDate", "dtpAlertEndTime", "chkReportAlertState",
                           "chkReportNormalState", "btnAlertSearch", "btnAlertExcel"}));
    // Cancel sits between Query and the export, so stopping a search is one Tab away from starting
    // it.
    EXPECT_EQ(walk("cboQueryCity", 17),
              (QStringList{"cboQueryCity", "cboQueryArea", "chkQuerySite", "cboQuerySite", "dtpQueryStartDate",
                           "dtpQueryStartTime", "dtpQueryEndDate", "dtpQueryEndTime", "chkNormalQuery",
                           "chkCircleQuery", "chkReturnSuccess", "chkNoReturn", "chkReturning", "chkSendFail",
                           "btnQuerySearch", "btnQueryCancel", "btnHistoryOutputExcel"}));
    // Both tabs use the same accessible names; only the object names differ, by the tab's name in
    // the middle.
    for (const QString tab : {"Alert", "Query"}) {
        SCOPED_TRACE(tab.toStdString());
        const QStringList names{"City", "Area", "Site", "From", "From time", "To", "To time"};
        const QStringList controls{"cbo" + tab + "City", "cbo" + tab + "Area", "cbo" + tab + "Site",
                                   "dtp" + tab + "StartDate", "dtp" + tab + "StartTime", "dtp" + tab + "EndDate",
                                   "dtp" + tab + "EndTime"};
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(Ctl<QWidget>(w, controls[i])->accessibleName(), names[i]) << controls[i].toStdString();
        // The check box carries the visible label, while the list beside it has the same word as
        // its accessible name.
        EXPECT_EQ(Ctl<QCheckBox>(w, "chk" + tab + "Site")->text(), QStringLiteral("Site"));
    }
}

TEST_F(THistoryWindow, AlertFiltersAsATable)
{
    // One row per combination of filters. The first three are refused, for a missing area, site
    // and state in turn; the others search and list what must be found, in order.
    const struct {
        const char* Area;
        bool Tick;
        const char* Site;
        bool Alert, Normal;
        const char* From;  // start time of day
        const char* Status;
        QStringList Rows;  // site|value|time
    } cases[] = {
        {"", false, "", true, true, "00:00:00", "Please select query area", {}},
        {"North", true, "", true, true, "00:00:00", "Please select query site", {}},
        {"North", false, "", false, false, "00:00:00", "Please select query state", {}},
        {"North", false, "", true, true, "00:00:00", "Tatol search 3 record",
         {"Site A|      Alert|2026-03-01 10:00:00", "Site A|      Normal|2026-03-01 11:00:00",
          "O'Brien @#1|      Alert|2026-03-02 09:00:00"}},
        {"North", false, "", true, false, "00:00:00", "Tatol search 2 record",
         {"Site A|      Alert|2026-03-01 10:00:00", "O'Brien @#1|      Alert|2026-03-02 09:00:00"}},
        {"North", false, "", false, true, "00:00:00", "Tatol search 1 record", {"Site A|      Normal|2026-03-01 11:00:00"}},
        {"North", true, "O'Brien @#1", true, true, "00:00:00", "Tatol search 1 record",
         {"O'Brien @#1|      Alert|2026-03-02 09:00:00"}},
        {"(no folder)", false, "", true, true, "00:00:00", "Tatol search 1 record", {"Site B|      Alert|2026-03-03 00:00:00"}},
        // The range is inclusive at the start.
        {"North", false, "", true, true, "11:00:00", "Tatol search 2 record",
         {"Site A|      Normal|2026-03-01 11:00:00", "O'Brien @#1|      Alert|2026-03-02 09:00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Status);
        // No entry has an empty text, so "" gives index -1, no area. The area is set first because
        // it decides which sites can be picked after it.
        Ctl<QComboBox>(w, "cboAlertArea")
            ->setCurrentIndex(Ctl<QComboBox>(w, "cboAlertArea")->findText(QString::fromUtf8(c.Area)));
        Ctl<QCheckBox>(w, "chkAlertSite")->setChecked(c.Tick);
        if (c.Tick)
            Ctl<QComboBox>(w, "cboAlertSite")
                ->setCurrentIndex(Ctl<QComboBox>(w, "cboAlertSite")->findText(QString::fromUtf8(c.Site)));
        Ctl<QCheckBox>(w, "chkReportAlertState")->setChecked(c.Alert);
        Ctl<QCheckBox>(w, "chkReportNormalState")->setChecked(c.Normal);
        // Set in every case, so a later start does not leak into the next one. From 11:00:00 on,
        // the alarm of 10:00 drops out and the one at exactly 11:00:00 stays.
        Ctl<QTimeEdit>(w, "dtpAlertStartTime")->setTime(QTime::fromString(c.From, "HH:mm:ss"));
        QTest::mouseClick(Ctl<QPushButton>(w, "btnAlertSearch"), Qt::LeftButton);
        EXPECT_EQ(w->AlertStatusText(), QString::fromUtf8(c.Status));
        QStringList rows;
        // An empty result still leaves one blank row in the grid, so rows without a site name are
        // not counted.
        for (int r = 0; r < Ctl<TCheckStringGrid>(w, "AlertGrid")->rowCount(); ++r)
            if (!Ctl<TCheckStringGrid>(w, "AlertGrid")->Cell(1, r).isEmpty())
                rows << Ctl<TCheckStringGrid>(w, "AlertGrid")->Cell(1, r) + "|" +
                            Ctl<TCheckStringGrid>(w, "AlertGrid")->Cell(3, r) + "|" +
                            Ctl<TCheckStringGrid>(w, "AlertGrid")->Cell(4, r);
        EXPECT_EQ(rows, c.Rows);
        // Any filter change empties the result.
        Ctl<QCheckBox>(w, "chkReportAlertState")->toggle();
        EXPECT_EQ(w->AlertStatusText(), QString());
        EXPECT_EQ(Ctl<TCheckStringGrid>(w, "AlertGrid")->rowCount(), 1);
        EXPECT_EQ(Ctl<TCheckStringGrid>(w, "AlertGrid")->Cell(1, 0), QString());
    }
}

TEST_F(THistoryWindow, QueryFiltersAsATable)
{
    // The search cuts parameter names to 50 characters, so the expected one is cut alike.
    const QString cut = LongName.left(50);
    // The waiting request as found: group 0, code 0003, its dictionary name cut to 50 characters,
    // one occurrence and the state for "not yet returned".
    const QString temp = QStringLiteral("0|Site A|0003|") + Public().Dict.Record("0003")->NameForType("01").left(50) +
                         QStringLiteral("|1|General Yet Return");
    // The flags are two query modes, then four results in the order of the check boxes. At least
    // one of each kind must be ticked, and both lacks give the same message. The order of the
    // records counts too: group by group, with the waiting request last although it carries group
    // 0.
    const struct {
        const char* Area;
        bool Tick;
        QString Site;
        bool General, Poll, Returned, NoReturn, NotYet, SendFail;
        const char* Status;
        QStringList Found;
    } cases[] = {
        {"", false, "", true, true, true, true, true, true, "Please select query area", {}},
        {"North", true, "", true, true, true, true, true, true, "Please select query site", {}},
        {"North", false, "", false, false, true, true, true, true, "Please select the condition parameter", {}},
        {"North", false, "", true, true, false, false, false, false, "Please select the condition parameter", {}},
        // Every box: QueryResult 3 is none of the results asked for.
        {"North", false, "", true, true, true, true, true, true, "Query finish",
         {"0|O'Brien @#1|0202|" + cut + "|1|Poll Success",
          "0|Site A|0101|Gain|3|General Success,Poll Send Fail,General Not Return", "5|Site A|0301|Temperature|1|General Success",
          "6|Site A|0401|MF gain|1|General Success", temp}},
        {"North", false, "", true, false, true, false, false, false, "Query finish",
         {"0|Site A|0101|Gain|1|General Success", "5|Site A|0301|Temperature|1|General Success",
          "6|Site A|0401|MF gain|1|General Success"}},
        {"North", false, "", false, true, false, false, false, true, "Query finish", {"0|Site A|0101|Gain|1|Poll Send Fail"}},
        {"North", false, "", true, false, false, true, false, false, "Query finish", {"0|Site A|0101|Gain|1|General Not Return"}},
        // Only the waiting requests: the group tables are not read.
        {"North", false, "", true, true, false, false, true, false, "Query finish", {temp}},
        {"North", false, "", false, true, false, false, true, false, "Query finish", {}},
        {"North", true, Quoted, true, true, true, true, true, true, "Query finish",
         {"0|O'Brien @#1|0202|" + cut + "|1|Poll Success"}},
        // The waiting requests of the area's boosters only (Site A is not in it).
        {"(no folder)", false, "", true, true, true, true, true, true, "Query finish", {}},
    };
    for (const auto& c : cases) {
        // Many cases share one status, so the expected records are added to tell them apart in a
        // failure message.
        SCOPED_TRACE(std::string(c.Status) + " " + c.Found.join(";").toStdString());
        Ctl<QComboBox>(w, "cboQueryArea")
            ->setCurrentIndex(Ctl<QComboBox>(w, "cboQueryArea")->findText(QString::fromUtf8(c.Area)));
        Ctl<QCheckBox>(w, "chkQuerySite")->setChecked(c.Tick);
        if (c.Tick)
            Ctl<QComboBox>(w, "cboQuerySite")->setCurrentIndex(Ctl<QComboBox>(w, "cboQuerySite")->findText(c.Site));
        Ctl<QCheckBox>(w, "chkNormalQuery")->setChecked(c.General);
        Ctl<QCheckBox>(w, "chkCircleQuery")->setChecked(c.Poll);
        Ctl<QCheckBox>(w, "chkReturnSuccess")->setChecked(c.Returned);
        Ctl<QCheckBox>(w, "chkNoReturn")->setChecked(c.NoReturn);
        Ctl<QCheckBox>(w, "chkReturning")->setChecked(c.NotYet);
        Ctl<QCheckBox>(w, "chkSendFail")->setChecked(c.SendFail);
        Click(Ctl<QPushButton>(w, "btnQuerySearch"));
        EXPECT_EQ(w->QueryStatusText(), QString::fromUtf8(c.Status));
        // The button must be usable again whether the search was refused or ran to its end.
        EXPECT_TRUE(Ctl<QPushButton>(w, "btnQuerySearch")->isEnabled());
        // A refused search has no result of its own to compare, so its message is the whole check.
        if (QString::fromUtf8(c.Status) == "Query finish") {
            EXPECT_EQ(Found(), c.Found);
        }
    }
}

TEST_F(THistoryWindow, GroupsRowDetailsAndTheAccordion)
{
    // The grids lie on the second tab, and clicks, focus and pane heights below need it to be
    // visible.
    Ctl<QTabWidget>(w, "pcHistory")->setCurrentIndex(1);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Pick(Ctl<QComboBox>(w, "cboQueryArea"), "North");
    // chkReturning stays unticked, so the waiting request is missing and group 0 counts two
    // parameters, not three.
    for (QCheckBox* c :
         {Ctl<QCheckBox>(w, "chkNormalQuery"), Ctl<QCheckBox>(w, "chkCircleQuery"),
          Ctl<QCheckBox>(w, "chkReturnSuccess"), Ctl<QCheckBox>(w, "chkNoReturn"), Ctl<QCheckBox>(w, "chkSendFail")})
        c->setChecked(true);
    Click(Ctl<QPushButton>(w, "btnQuerySearch"));
    ASSERT_EQ(w->QueryStatusText(), QStringLiteral("Query finish"));
    // Row 0 is the quoted site and row 1 is Site A with its three requests, on which the rest of
    // the test works.
    TCheckStringGrid* device = GroupCtl<TCheckStringGrid>(w, 0, "pn", "Grid");
    EXPECT_EQ(GroupCtl<QLabel>(w, 0, "lbl", "Count")->text(), QStringLiteral("2 Parameter"));
    EXPECT_EQ(GroupCtl<QLabel>(w, 6, "lbl", "Count")->text(), QStringLiteral("1 Parameter"));
    EXPECT_EQ(GroupCtl<QLabel>(w, 1, "lbl", "Count")->text(), QStringLiteral("0 Parameter"));
    // The grid puts 0x before the code stored as 0401.
    EXPECT_EQ(GroupCtl<TCheckStringGrid>(w, 6, "pn", "Grid")->Cell(2, 0), QStringLiteral("0x0401"));
    EXPECT_EQ(device->Cell(1, 0), Quoted);
    // Column 4 is the number of requests; the columns after it show one request at a time, at
    // first the earliest.
    EXPECT_EQ(device->Cell(4, 1), QStringLiteral("3"));
    EXPECT_EQ(device->Cell(8, 1), QStringLiteral("General Success"));

    // Row details, picked as a user does: a click on the query-time cell
    // offers every time of the parameter; a click on the picker opens its
    // list without hiding it, and the keys that pick work.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const QPoint queryTime = device->visualRect(device->model()->index(1, 5)).center();
    QTest::mouseClick(device->viewport(), Qt::LeftButton, {}, queryTime);
    QComboBox* combo = device->ComboBox();
    ASSERT_TRUE(combo->isVisible());
    EXPECT_TRUE(combo->hasFocus());
    // One entry for each of the three requests, and a list just tall enough to show them without
    // scrolling.
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->maxVisibleItems(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("2026-03-01 08:00:00"));
    // Reads return time, value and status anew at each call, since they must follow the time
    // picked while the combo is still open.
    const auto details = [&] { return QStringList{device->Cell(6, 1), device->Cell(7, 1), device->Cell(8, 1)}; };
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(combo->isVisible()) << "opening its own list is not leaving the picker";
    ASSERT_TRUE(combo->view()->isVisible());
    // With the list open the keys belong to its view, not to the combo. Down goes from 08:00 to
    // 09:00.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->currentText(), QStringLiteral("2026-03-01 09:00:00"));
    // The request of 09:00 was never sent, so its return time and value are empty; details left
    // from 08:00 would show here.
    EXPECT_EQ(details(), (QStringList{"", "", "Poll Send Fail"}));
    // With the list closed, Down moves the combo itself, on to 10:00.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(details(), (QStringList{"", "", "General Not Return"}));
    QTest::keyClick(combo, Qt::Key_A);  // nothing is typed
    EXPECT_EQ(combo->currentText(), QStringLiteral("2026-03-01 10:00:00"));
    // Both ways of opening the list must leave the picker in place. Each round moves up one entry,
    // so two rounds lead from 10:00 over 09:00 back to 08:00.
    for (const QKeyCombination open : {QKeyCombination(Qt::AltModifier, Qt::Key_Down), QKeyCombination(Qt::Key_F4)}) {
        QTest::keyClick(combo, open.key(), open.keyboardModifiers());
        ASSERT_TRUE(combo->view()->isVisible());
        ASSERT_TRUE(combo->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Up);
        QTest::keyClick(combo->view(), Qt::Key_Return);
    }
    EXPECT_EQ(combo->currentText(), QStringLiteral("2026-03-01 08:00:00"));
    EXPECT_EQ(details(), (QStringList{"2026-03-01 08:00:05", "12", "General Success"}));
    // Moves to 09:00, so the cell must end up with a time other than the one it started with.
    QTest::keyClick(combo, Qt::Key_Down);
    // Leaving the picker for the grid writes the time picked into the cell.
    QTest::mouseClick(device->viewport(), Qt::LeftButton, {}, device->visualRect(device->model()->index(0, 1)).center());
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(device->Cell(5, 1), QStringLiteral("2026-03-01 09:00:00"));

    // The accordion: the groups around the chosen one keep only their bar.
    QTest::mouseClick(GroupCtl<QPushButton>(w, 5, "btn"), Qt::LeftButton);
    // Lets the layout apply the new sizes before they are measured.
    QApplication::processEvents();
    EXPECT_EQ(w->ExpandedGroup(), 5);
    EXPECT_EQ(GroupCtl<QPushButton>(w, 5, "btn")->text(), QStringLiteral("-"));
    EXPECT_EQ(GroupCtl<QPushButton>(w, 0, "btn")->text(), QStringLiteral("+"));
    for (int g = 0; g < TfrmHistory::GroupCount; ++g)
        if (g != 5) {
            // 22 pixels is the height of a closed group, just its bar.
            EXPECT_EQ(GroupCtl<QFrame>(w, g, "pn")->height(), 22) << g;
        }
    EXPECT_GT(GroupCtl<QFrame>(w, 5, "pn")->height(), 100);
    // Opening a group does not reorder them: group 4 stays above it, and group 6 starts more than
    // 100 pixels lower, below the open pane.
    EXPECT_LT(GroupCtl<QFrame>(w, 4, "pn")->y(), GroupCtl<QFrame>(w, 5, "pn")->y());
    EXPECT_GT(GroupCtl<QFrame>(w, 6, "pn")->y(), GroupCtl<QFrame>(w, 5, "pn")->y() + 100);
    // A double click on the bar opens a group just as its button does.
    QTest::mouseDClick(GroupCtl<QFrame>(w, 1, "pn", "Bar"), Qt::LeftButton);
    EXPECT_EQ(w->ExpandedGroup(), 1);

    // A query-tab filter change clears both tabs.
    Ctl<QCheckBox>(w, "chkSendFail")->setChecked(false);
    EXPECT_EQ(device->Cell(1, 0), QString());
    EXPECT_EQ(GroupCtl<QLabel>(w, 0, "lbl", "Count")->text(), QString());
    EXPECT_EQ(w->QueryStatusText(), QString());
    // Escape closes the window.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, the same as an empty file, so callers
    // check for existence separately.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Both tabs ticked for a search of the whole area.
void TickEverything(TfrmHistory& w)
{
    // Needs the area lists that FormShow fills. The site boxes stay unticked and the dates stay as
    // SetUp left them.
    Ctl<QComboBox>(w, "cboAlertArea")
        ->setCurrentIndex(Ctl<QComboBox>(w, "cboAlertArea")->findText(QStringLiteral("North")));
    Ctl<QComboBox>(w, "cboQueryArea")
        ->setCurrentIndex(Ctl<QComboBox>(w, "cboQueryArea")->findText(QStringLiteral("North")));
    for (QCheckBox* c : {Ctl<QCheckBox>(w, "chkReportAlertState"), Ctl<QCheckBox>(w, "chkReportNormalState"),
                         Ctl<QCheckBox>(w, "chkNormalQuery"), Ctl<QCheckBox>(w, "chkCircleQuery"),
                         Ctl<QCheckBox>(w, "chkReturnSuccess"), Ctl<QCheckBox>(w, "chkNoReturn"),
                         Ctl<QCheckBox>(w, "chkReturning"), Ctl<QCheckBox>(w, "chkSendFail")})
        c->setChecked(true);
}

// A file that cannot be searched fails both tabs with the reason; the window
// never makes the file nor changes one it reads.
// A search fills each grid at once: its rows added in one step and its
// current cell moved once, to the last row, whatever the number of rows.
TEST_F(THistoryWindow, AGridIsFilledInOneStep)
{
    {
        // A second connection to the seeded file, in its own block so that it can be removed below
        // once nothing uses it.
        const QString c = QStringLiteral("more");
        ASSERT_EQ(History::Open(file, c), QString());
        // Three more parameters of Site A; with the seeded 0101 they make four rows.
        for (const char* code : {"0102", "0103", "0104"})
            Exec(c, QStringLiteral("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime, QueryValue,"
                                   " QueryMode, QueryResult) VALUES (?,?,?,?,?,?,?,?)").arg(History::GroupTable(0)),
                 {"Site A", code, "Gain", "2026-03-01 08:00:00", "2026-03-01 08:00:05", "1", "General", 0});
    }
    QSqlDatabase::removeDatabase(QStringLiteral("more"));
    Ctl<QTabWidget>(w, "pcHistory")->setCurrentIndex(1);
    w->show();
    Pick(Ctl<QComboBox>(w, "cboQueryArea"), "North");
    // Only regular, answered requests: the polled one of the quoted site stays out, which leaves
    // exactly the four rows of Site A.
    for (QCheckBox* c : {Ctl<QCheckBox>(w, "chkNormalQuery"), Ctl<QCheckBox>(w, "chkReturnSuccess")})
        c->setChecked(true);
    TCheckStringGrid* device = GroupCtl<TCheckStringGrid>(w, 0, "pn", "Grid");
    // The spies are set up after the filters are chosen, so they count only what the search itself
    // does to the grid.
    QSignalSpy inserted(device->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(device, &QTableWidget::currentCellChanged);
    QSignalSpy done(w.get(), &TfrmHistory::QuerySearchDone);
    w->btnQuerySearchClick();
    if (w->QuerySearching()) ASSERT_TRUE(done.wait(10000));
    ASSERT_EQ(w->QueryStatusText(), QStringLiteral("Query finish"));
    ASSERT_EQ(device->rowCount(), 4) << "0101 to 0104 of Site A, asked by a user";
    EXPECT_EQ(device->Cell(2, 3), QStringLiteral("0x0104"));
    // The model signals once per inserted block, so filling row by row would give a higher count.
    EXPECT_EQ(inserted.count(), 1);
    QList<int> rowsMovedTo;  // clearing the grid first leaves no current cell
    // The first argument is the new current row, and -1 means there is none.
    for (const QList<QVariant>& m : moved)
        if (m.at(0).toInt() >= 0) rowsMovedTo << m.at(0).toInt();
    // Rows 0 to 3 exist, and the current cell went to the last one directly, without stopping at
    // those before it.
    EXPECT_EQ(rowsMovedTo, QList<int>{3});
    EXPECT_EQ(device->currentRow(), 3);
    EXPECT_EQ(device->currentColumn(), 1);
}

TEST_F(THistoryWindow, AFileThatCannotBeSearchedFailsWithTheReason)
{
    TickEverything(*w);
    // One file with content that is no database and one path with no file behind it; each must
    // fail with its own reason.
    const struct {
        const char* Name;
        QByteArray Content;  // empty: no file at all
        const char* Reason;
    } cases[] = {
        {"corrupt", QByteArray(8192, 'x'), "file is not a database"},
        {"missing", QByteArray(), "no history has been recorded yet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".db"));
        // For the empty content nothing is created, so the path stays missing until the search
        // meets it.
        if (!c.Content.isEmpty()) {
            // Closed at the end of this block, so the bytes are on disk before the window reads
            // them.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.Content);
        }
        // Only the file changes; the filters ticked above stay and let every search get as far as
        // opening it.
        w->SetHistoryFile(path);
        Click(Ctl<QPushButton>(w, "btnQuerySearch"));
        // The prefix and the reason are checked apart, so other text may stand between or after
        // them.
        EXPECT_TRUE(w->QueryStatusText().startsWith(QStringLiteral("Query fail: "))) << w->QueryStatusText().toStdString();
        EXPECT_TRUE(w->QueryStatusText().contains(QString::fromLatin1(c.Reason))) << w->QueryStatusText().toStdString();
        EXPECT_TRUE(w->lstHistory().empty());
        // A failed search shows no count at all, unlike a search that finds nothing, which shows
        // 0.
        EXPECT_EQ(GroupCtl<QLabel>(w, 0, "lbl", "Count")->text(), QString());
        EXPECT_TRUE(Ctl<QPushButton>(w, "btnQuerySearch")->isEnabled());
        QTest::mouseClick(Ctl<QPushButton>(w, "btnAlertSearch"), Qt::LeftButton);
        EXPECT_TRUE(w->AlertStatusText().startsWith(QStringLiteral("Query fail: ")));
        EXPECT_TRUE(w->AlertStatusText().contains(QString::fromLatin1(c.Reason))) << w->AlertStatusText().toStdString();
        // For the missing file both sides are empty, so the next check is the one that tells
        // whether a file was made.
        EXPECT_EQ(FileBytes(path), c.Content);
        // SQLite creates a missing file when it opens it for writing in its usual mode; the window
        // must not leave one behind.
        EXPECT_EQ(QFileInfo::exists(path), !c.Content.isEmpty());
        // A write-ahead log beside the file would show that it was opened for more than reading.
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    }
}

// The search runs while the window stays live: its rows are shown only
// for the search still awaited, never after a Cancel or a change of the
// conditions, even when they come later.
TEST_F(THistoryWindow, ASearchCanBeCancelledOrOvertaken)
{
    auto* search = Ctl<QPushButton>(w, "btnQuerySearch");
    auto* cancel = Ctl<QPushButton>(w, "btnQueryCancel");
    // Both steps are needed: the threads must have finished and their posted results must have
    // been delivered, or an empty list would only mean that the rows had not come yet.
    const auto ended = [&] {
        // Each search thread has ended and what it posted has been delivered.
        for (QThread* t : w->findChildren<QThread*>()) t->wait();
        QCoreApplication::sendPostedEvents();
    };
    TickEverything(*w);
    EXPECT_FALSE(cancel->isEnabled());
    Click(search);
    // The full result, four parameters from the group tables and one waiting request, is the
    // measure for the smaller search below.
    const QStringList all = Found();
    ASSERT_EQ(all.size(), 5);

    QSignalSpy done(w.get(), &TfrmHistory::QuerySearchDone);
    // Clicked directly, since Click would wait for the end and leave nothing to cancel.
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(w->QueryStatusText(), QStringLiteral("Querying..."));
    EXPECT_FALSE(search->isEnabled());
    ASSERT_TRUE(cancel->isEnabled());
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(w->QueryStatusText(), QStringLiteral("Query cancelled"));
    // Cancelling counts as an end and raises the signal, so whoever waits for the search is
    // released.
    EXPECT_EQ(done.count(), 1);
    EXPECT_TRUE(search->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    ended();
    // The late rows have arrived by now and must have been dropped, with the cancelled status
    // still in place.
    EXPECT_TRUE(w->lstHistory().empty());
    EXPECT_EQ(w->QueryStatusText(), QStringLiteral("Query cancelled"));
    EXPECT_EQ(GroupCtl<QLabel>(w, 0, "lbl", "Count")->text(), QString());

    // Conditions changed while it runs: its rows are not shown under them.
    QTest::mouseClick(search, Qt::LeftButton);
    Ctl<QCheckBox>(w, "chkReturning")->setChecked(false);
    EXPECT_EQ(w->QueryStatusText(), QString());
    EXPECT_TRUE(search->isEnabled());
    ended();
    EXPECT_TRUE(w->lstHistory().empty());
    // Dropping a search by changing a filter raises no signal: the count is still the one from the
    // cancel.
    EXPECT_EQ(done.count(), 1);

    // The next search shows its own rows, whatever the dropped one brought.
    QTest::mouseClick(search, Qt::LeftButton);
    // Drops the search just started, so two are under way once the next click comes, and only the
    // second may fill the list.
    Ctl<QCheckBox>(w, "chkSendFail")->setChecked(false);
    Click(search);
    ended();
    EXPECT_EQ(w->QueryStatusText(), QStringLiteral("Query finish"));
    const QStringList fewer = Found();
    // Without the waiting request four parameters are left of five; the failed send disappears
    // from within a parameter that stays.
    EXPECT_LT(fewer.size(), all.size());
    for (const QString& record : fewer) EXPECT_FALSE(record.contains(QStringLiteral("Send Fail"))) << record.toStdString();

    // Closed for good while a search runs: the window waits for its thread.
    QTest::mouseClick(search, Qt::LeftButton);
    // Makes sure the next line meets a running search, which is the point of this part.
    ASSERT_TRUE(w->QuerySearching());
    // Destroying a running QThread ends the whole program, so the window has to wait for it.
    // TearDown later resets an empty pointer, which does nothing.
    w.reset();
}

// A file holding only the recorded columns (no Id) is read in the order its
// rows were written, and is left as it was.
TEST_F(THistoryWindow, AFileWithOnlyTheRecordedColumnsIsRead)
{
    const QString path = dir.filePath(QStringLiteral("Plain.db"));
    {
        // The tables are made by hand through an own connection, so they hold just the columns
        // named here.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        // The connection's name, by which Exec finds the database opened above.
        const QString c = QStringLiteral("plain");
        Exec(c, "CREATE TABLE AlarmReport (SiteName TEXT, AlarmType TEXT, AlarmValue TEXT, AlarmTime TEXT)", {});
        Exec(c, "CREATE TABLE TempHistory (SiteName TEXT, SerialNum TEXT, ParamCode TEXT, QueryTime TEXT, QueryMode TEXT)", {});
        // Every group table is needed, since a search with all boxes ticked reads them all.
        for (const QString& table : History::GroupTables())
            Exec(c, QStringLiteral("CREATE TABLE %1 (SiteName TEXT, ParamFlag TEXT, ParamName TEXT, QueryTime TEXT,"
                                   " ReturnTime TEXT, QueryValue TEXT, QueryMode TEXT, QueryResult INTEGER)").arg(table), {});
        Exec(c, "INSERT INTO AlarmReport VALUES ('Site A', 'Power Alarm', ?, '2026-03-01 10:00:00')", {History::AlarmAlert});
        // Two requests of one second: the one written first comes first.
        const QString row = QStringLiteral("INSERT INTO NetQueryHistory VALUES ('Site A', '0102', 'Address', "
                                           "'2026-03-02 08:00:00', ?, ?, 'General', ?)");
        // All four rows share one query time, so sorting by time cannot order them and only the
        // order of writing is left.
        Exec(c, row, {"2026-03-02 08:00:01", "second", 0});
        Exec(c, row, {"", "", 1});
        Exec(c, row, {"2026-03-02 08:00:02", "first", 0});
        // Deletes the first row, leaving a gap. SQLite numbers a new row one above the highest, so
        // "last" still comes after "first".
        Exec(c, "DELETE FROM NetQueryHistory WHERE QueryValue = 'second'", {});
        Exec(c, row, {"2026-03-02 08:00:03", "last", 0});
        db.close();
    }
    // The database object went out of scope with the block, as Qt requires before its connection
    // is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    // Read after the connection is closed, so any later difference comes from the window.
    const QByteArray before = FileBytes(path);
    w->SetHistoryFile(path);
    TickEverything(*w);
    Click(Ctl<QPushButton>(w, "btnQuerySearch"));
    EXPECT_EQ(w->QueryStatusText(), QStringLiteral("Query finish"));
    // Three requests for one parameter at one site make a single record with three entries.
    ASSERT_EQ(w->lstHistory().size(), 1u);
    const TParamRecord& b = w->lstHistory().front()->Body;
    // NetQueryHistory is the table of group 1, so the label checked below is that group's.
    EXPECT_EQ(b.Flag, 1);
    // The failed request was written before the two answered ones and comes first, with its empty
    // value kept so that the lists stay aligned.
    EXPECT_EQ(b.Value, (QStringList{"", "first", "last"}));
    EXPECT_EQ(b.State, (QStringList{"General Send Fail", "General Success", "General Success"}));
    EXPECT_EQ(GroupCtl<QLabel>(w, 1, "lbl", "Count")->text(), QStringLiteral("1 Parameter"));
    QTest::mouseClick(Ctl<QPushButton>(w, "btnAlertSearch"), Qt::LeftButton);
    EXPECT_EQ(w->AlertStatusText(), QStringLiteral("Tatol search 1 record"));
    EXPECT_EQ(FileBytes(path), before) << "no index, table or journal mode added";
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
}

// A range that ends before it starts is said to be so, on both tabs; equal
// ends are a range of one second.
TEST_F(THistoryWindow, AReversedRangeIsSaidToBeSo)
{
    TickEverything(*w);
    // Stands in for the dialogs: the expected ones are announced beforehand, and Verify gives an
    // empty text when those shown match them.
    TDialogRecorder dialogs;
    // Both tabs go through the same steps, with the flag choosing the controls of each.
    for (QPushButton* search : {Ctl<QPushButton>(w, "btnAlertSearch"), Ctl<QPushButton>(w, "btnQuerySearch")}) {
        const bool alert = search == Ctl<QPushButton>(w, "btnAlertSearch");
        SCOPED_TRACE(alert ? "alert" : "query");
        (alert ? Ctl<QDateEdit>(w, "dtpAlertEndDate") : Ctl<QDateEdit>(w, "dtpQueryEndDate"))
            ->setDate(QDate(2026, 3, 1));
        (alert ? Ctl<QTimeEdit>(w, "dtpAlertStartTime") : Ctl<QTimeEdit>(w, "dtpQueryStartTime"))
            ->setTime(QTime(10, 0, 1));
        (alert ? Ctl<QTimeEdit>(w, "dtpAlertEndTime") : Ctl<QTimeEdit>(w, "dtpQueryEndTime"))->setTime(QTime(10, 0, 0));
        // Both ends are on 1 March and one second apart, so the times must take part in the
        // comparison; comparing dates alone would let this range pass.
        dialogs.Expect(TDialogKind::Information, QStringLiteral("The time range is reversed: it starts at 2026-03-01 "
                                                                "10:00:01, after its end at 2026-03-01 10:00:00. "
                                                                "Choose a start before the end."));
        Click(search);
        ASSERT_EQ(dialogs.Verify(), QString());
        // A refused range runs no search, so no status appears.
        EXPECT_EQ(alert ? w->AlertStatusText() : w->QueryStatusText(), QString());
        (alert ? Ctl<QTimeEdit>(w, "dtpAlertEndTime") : Ctl<QTimeEdit>(w, "dtpQueryEndTime"))->setTime(QTime(10, 0, 1));
        // Start and end are now both 10:00:01, which is accepted. The alarm of 10:00:00 lies one
        // second before it, so the alert tab finds 0 records.
        Click(search);
        // No dialog was announced for this search, so one shown now would be reported.
        EXPECT_EQ(dialogs.Verify(), QString());
        EXPECT_EQ(alert ? w->AlertStatusText() : w->QueryStatusText(),
                  alert ? QStringLiteral("Tatol search 0 record") : QStringLiteral("Query finish"));
    }
}

TEST_F(THistoryWindow, ExportsReadBackAsNumbersDatesAndTexts)
{
    Pick(Ctl<QComboBox>(w, "cboQueryArea"), "North");
    // chkReturning is left out, so the sheet holds just the four parameters from the group tables,
    // in rows 2 to 5.
    for (QCheckBox* c :
         {Ctl<QCheckBox>(w, "chkNormalQuery"), Ctl<QCheckBox>(w, "chkCircleQuery"),
          Ctl<QCheckBox>(w, "chkReturnSuccess"), Ctl<QCheckBox>(w, "chkNoReturn"), Ctl<QCheckBox>(w, "chkSendFail")})
        c->setChecked(true);
    Click(Ctl<QPushButton>(w, "btnQuerySearch"));
    TDialogRecorder dialogs;
    // A name typed without the suffix gets it.
    const QString path = dir.filePath(QStringLiteral("query.xlsx"));
    dialogs.ExpectSaveFile(dir.filePath(QStringLiteral("query")));
    QTest::mouseClick(Ctl<QPushButton>(w, "btnHistoryOutputExcel"), Qt::LeftButton);
    ASSERT_EQ(dialogs.Verify(), QString());
    // The first dialog shown is the save dialog, and its text is the file name it offers.
    EXPECT_EQ(dialogs.Shown().value(0).Text, QStringLiteral("History.xlsx"));
    // The cells are keyed by their sheet address, and a cell that was not written has no entry.
    QHash<QString, TSheetCell> cells = ReadSheet(path);
    EXPECT_EQ(cells["A1"].Value, QStringLiteral("Group"));
    EXPECT_EQ(cells["B1"].Value, QStringLiteral("Site Name"));
    EXPECT_EQ(cells["I1"].Value, QStringLiteral("Status"));
    EXPECT_FALSE(cells.contains("J1"));  // the hidden first column is not written
    EXPECT_EQ(cells["A2"].Value, QStringLiteral("Device Information"));
    EXPECT_EQ(cells["B2"].Value, Quoted);
    EXPECT_EQ(cells["H2"].Value, QStringLiteral("3.5"));
    EXPECT_EQ(cells["C3"].Value, QStringLiteral("0x0101"));
    // The count must be stored as a number, so that a spreadsheet can calculate with it.
    EXPECT_TRUE(cells["E3"].Number);
    EXPECT_EQ(cells["E3"].Value, QStringLiteral("3"));
    // 2026-03-01 08:00:00 as a spreadsheet date, with a date format.
    EXPECT_TRUE(cells["F3"].Number);
    // A spreadsheet date is the number of days since 30 December 1899: 46082 for 1 March 2026,
    // plus 8/24 for eight o'clock. The tolerance of 1e-6 days is below a tenth of a second.
    EXPECT_NEAR(cells["F3"].Value.toDouble(), 46082.0 + 8.0 / 24, 1e-6);
    // Style 0 is the default format, in which the cell would show as a bare number instead of a
    // date.
    EXPECT_GT(cells["F3"].Style, 0);
    EXPECT_TRUE(cells["H3"].Number);
    EXPECT_EQ(cells["H3"].Value, QStringLiteral("12"));
    // The sheet lists all groups one below the other; the last row is the only parameter of group
    // 6.
    EXPECT_EQ(cells["A5"].Value, QStringLiteral("Middle Frequency"));
    EXPECT_EQ(cells["H5"].Value, QStringLiteral("-3"));
    EXPECT_FALSE(cells.contains("A6"));

    Pick(Ctl<QComboBox>(w, "cboAlertArea"), "North");
    // Only the alert state is ticked, so two of North's three alarms within the dates are
    // exported.
    Ctl<QCheckBox>(w, "chkReportAlertState")->setChecked(true);
    QTest::mouseClick(Ctl<QPushButton>(w, "btnAlertSearch"), Qt::LeftButton);
    const QString alerts = dir.filePath(QStringLiteral("alerts.xlsx"));
    dialogs.ExpectSaveFile(alerts);
    QTest::mouseClick(Ctl<QPushButton>(w, "btnAlertExcel"), Qt::LeftButton);
    cells = ReadSheet(alerts);
    EXPECT_EQ(cells["A1"].Value, QStringLiteral("Site Name"));
    // The leading spaces that the grid's text has are not carried into the sheet.
    EXPECT_EQ(cells["C2"].Value, QStringLiteral("Alert"));
    EXPECT_EQ(cells["A3"].Value, Quoted);
    EXPECT_FALSE(cells.contains("A4"));

    // A file that cannot be written shows why; a cancelled dialog writes nothing.
    dialogs.ExpectSaveFile(dir.filePath(QStringLiteral("missing/folder/x.xlsx")));
    dialogs.Expect(TDialogKind::Error);
    QTest::mouseClick(Ctl<QPushButton>(w, "btnAlertExcel"), Qt::LeftButton);
    // An empty path stands for a cancelled dialog; no error is announced for it, so Verify would
    // report one.
    dialogs.ExpectSaveFile(QString());
    QTest::mouseClick(Ctl<QPushButton>(w, "btnAlertExcel"), Qt::LeftButton);
    EXPECT_EQ(dialogs.Verify(), QString());
    // Entry 3 is the error: entries 0 to 2 are the save dialogs for the query, the alerts and the
    // missing folder.
    EXPECT_TRUE(dialogs.Shown().value(3).Text.contains(QStringLiteral("missing/folder/x.xlsx")));

    // A cell the sheet cannot hold fails the export, naming the cell; the
    // file it would have replaced is kept and no part of it is left.
    const QByteArray before = FileBytes(alerts);
    // Grid column 2 becomes B because column 0 is not exported, and grid row 1 becomes 3 below the
    // heading, so the error must name B3. The 40,000 characters exceed the 32,767 that a cell can
    // hold.
    Ctl<TCheckStringGrid>(w, "AlertGrid")->SetCell(2, 1, QString(40000, QLatin1Char('x')));
    dialogs.ExpectSaveFile(alerts);
    dialogs.Expect(TDialogKind::Error);
    QTest::mouseClick(Ctl<QPushButton>(w, "btnAlertExcel"), Qt::LeftButton);
    ASSERT_EQ(dialogs.Verify(), QString());
    // The save dialog comes first and the error after it, so the last entry is the error.
    const QString shown = dialogs.Shown().constLast().Text;
    EXPECT_TRUE(shown.startsWith(alerts + QStringLiteral(": cell B3: "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("32,767"))) << shown.toStdString();
    // The earlier export at this path is still there byte for byte, so a failed export costs the
    // user nothing.
    EXPECT_EQ(FileBytes(alerts), before);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files), QStringList());
}

} // namespace
