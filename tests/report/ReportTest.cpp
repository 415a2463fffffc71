// The monthly report: the month data lines built from a seeded History.db,
// and the window that parses and charts them.
#include "tests/common/Controls.h"
#include "widgets/DialogService.h"
#include "tests/report/ReportSeed.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "historywin/ReportF.h"
#include "history/ReportMonth.h"
#include "widgets/Widgets.h"

#include <QAccessible>
#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>

namespace {

// The quote would end a string literal in SQL built by joining text, so the seeded reads also
// check that the site name reaches the database intact.
const QString Site = QStringLiteral("O'Brien #1@");

// The pairs of the half-days before a code's first value.
QString Gap(int halfDays) { return QString::fromLatin1(ReportMonth::NoSample).repeated(halfDays); }

// A History.db with a month (March 2026) of readings of one booster, and the
// rows around it that must not count.
class SeededHistory : public ::testing::Test {
protected:
    // Half-days are numbered from 0 at the 1st of the month: 2 March 08:00 is half-day 2, 12:00
    // the same day half-day 3, 3 March 13:00 half-day 5.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("History.db"));
        ASSERT_EQ(History::Open(path, QStringLiteral("seed")), "");
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("seed"));
        auto in = [&](const char* code, const char* at, const char* value, int result = History::ReturnSuccess,
                      const QString& site = Site, const char* table = "SampleDataQueryHistory") {
            InsertReading(db, site, QString::fromLatin1(code), QString::fromLatin1(at), QString::fromLatin1(value),
                          result, QString::fromLatin1(table));
        };
        // 0542: half-day 2 is the mean of two (-65.5 rounds to -66), half-day 3
        // one value, half-day 4 none (repeats), half-day 5 one value.
        in("0542", "2026-03-02 08:00:00", "-65dBm");
        in("0542", "2026-03-02 11:59:59", " -66 dBm");
        in("0542", "2026-03-02 12:00:00", "-70");
        in("0542", "2026-03-03 13:00:00", "-80.4dBm");
        // Not counted: outside the month, not answered, not a number, another site.
        in("0542", "2026-02-28 23:59:59", "-10");
        // InsertReading sets QueryTime a second earlier, to 2026-03-31 23:59:59, so this row stays
        // out of March only if months are cut by ReturnTime.
        in("0542", "2026-04-01 00:00:00", "-10");
        in("0542", "2026-03-02 09:00:00", "-10", History::NoReturn);
        in("0542", "2026-03-02 09:00:00", "-10", History::SendFail);
        // Read as 0, this row and the next would pull the mean of half-day 3 from -70 to about
        // -23.
        in("0542", "2026-03-02 12:30:00", "Error");
        in("0542", "2026-03-02 12:30:00", "");
        in("0542", "2026-03-02 10:00:00", "-10", History::ReturnSuccess, QStringLiteral("O'Brien #2"));
        // Clamped to the signed byte, in another group table too.
        in("0541", "2026-03-31 23:00:00", "300", History::ReturnSuccess, Site, "NetQueryHistory");
        // The first instant of the month counts. -200 stops at -128, written 80, as 300 above
        // stops at 127, written 7F.
        in("0544", "2026-03-01 00:00:00", "-200dB");
        // Halves round away from zero.
        in("0545", "2026-03-10 06:00:00", "2.5");
        // Rounding halves upwards would give -2, written FE, in place of -3, written FD.
        in("0545", "2026-03-10 18:00:00", "-2.5");
        // Not a charted code.
        in("0543", "2026-03-10 06:00:00", "5");
        // The last band.
        in("0585", "2026-03-15 06:00:00", "+7dB");
    }
    // Qt wants a connection removed only when no QSqlDatabase copy is left; the copies in SetUp
    // and in the tests are locals, gone by now. The temporary folder goes later, with the
    // fixture's members.
    void TearDown() override { QSqlDatabase::removeDatabase(QStringLiteral("seed")); }

    // The lines with samples, in the order given.
    static QStringList withSamples(const QStringList& lines)
    {
        // A line is the code, a colon and two hex digits a sample, so one ending in the colon has
        // none.
        QStringList out;
        for (const QString& l : lines)
            if (!l.endsWith(QLatin1Char(':'))) out << l;
        return out;
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(SeededHistory, MonthLinesHoldOneSamplePerHalfDay)
{
    const ReportMonth::TMonthLines month = ReportMonth::MonthDataLines(path, Site, 2026, 3);
    ASSERT_EQ(month.Error, "");
    ASSERT_EQ(month.Lines.size(), 20) << "one line per charted code";
    // Sample 0 is the 1st, 00:00 to 12:00, whatever half-day the values start in.
    EXPECT_EQ(month.Lines.first(), "0542:" + Gap(2) + "BEBABAB0");
    EXPECT_EQ(withSamples(month.Lines), (QStringList{"0542:" + Gap(2) + "BEBABAB0", "0541:" + Gap(61) + "7F", "0544:80",
                                                     "0545:" + Gap(18) + "03FD", "0585:" + Gap(28) + "07"}));
    EXPECT_TRUE(month.Lines.contains("0552:")) << "a code without values has an empty line";

    // The rows just outside are the neighbour months' own; another site or a
    // file not there yet gives no samples at all.
    EXPECT_EQ(withSamples(ReportMonth::MonthDataLines(path, Site, 2026, 2).Lines), QStringList{"0542:" + Gap(55) + "F6"});
    EXPECT_EQ(withSamples(ReportMonth::MonthDataLines(path, Site, 2026, 4).Lines), QStringList{"0542:F6"});
    EXPECT_EQ(withSamples(ReportMonth::MonthDataLines(path, Site, 2025, 3).Lines), QStringList{});
    EXPECT_EQ(withSamples(ReportMonth::MonthDataLines(path, "O'Brien", 2026, 3).Lines), QStringList{});
    const ReportMonth::TMonthLines none = ReportMonth::MonthDataLines(dir.filePath("Missing.db"), Site, 2026, 3);
    EXPECT_EQ(none.Error, "");
    EXPECT_EQ(none.Lines.size(), 20);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Missing.db"))) << "the report only reads";
}

TEST_F(SeededHistory, DecemberEndsAtTheNewYear)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("seed"));
    InsertReading(db, Site, "0562", "2026-12-31 23:59:59", "-50");
    InsertReading(db, Site, "0562", "2027-01-01 00:00:00", "-10");
    InsertReading(db, Site, "0562", "2026-12-31 00:00:00", "-60");
    EXPECT_EQ(withSamples(ReportMonth::MonthDataLines(db, Site, 2026, 12).Lines), QStringList{"0562:" + Gap(60) + "C4CE"});
    EXPECT_NE(ReportMonth::MonthDataLines(db, Site, 2026, 13).Error, "");
}

// Only blanks may stand before the number, and what follows it is ignored; text without a number
// there gives nullopt, not 0. Means end at the limits of a signed byte: 127.5 would round to 128
// and gives 7F, -128.5 to -129 and gives 80.
TEST(ReportMonthValues, LeadingNumberAndSample)
{
    const struct {
        const char* Text;
        std::optional<double> Number;
    } numbers[] = {{"-65dBm", -65}, {"  12.5 dB", 12.5}, {"+7", 7}, {"-.5", -0.5}, {"5.", 5}, {"0", 0},
                   {"", std::nullopt}, {"dBm -65", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}};
    for (const auto& c : numbers) EXPECT_EQ(ReportMonth::LeadingNumber(QString::fromLatin1(c.Text)), c.Number) << c.Text;
    const struct {
        double Mean;
        const char* Hex;
    } samples[] = {{0, "00"}, {-1, "FF"}, {-100, "9C"}, {127.4, "7F"}, {127.5, "7F"}, {1000, "7F"},
                   {-128.5, "80"}, {-1e9, "80"}, {0.5, "01"}, {-0.5, "FF"}, {-0.49, "00"}};
    for (const auto& c : samples) EXPECT_EQ(ReportMonth::SampleHex(c.Mean), c.Hex) << c.Mean;
}

class ReportWindow : public SeededHistory {
protected:
    void SetUp() override
    {
        SeededHistory::SetUp();
        ResetPublicState();
        QLocale::setDefault(QLocale::c());
        frm = std::make_unique<TfrmReport>(path);
        frm->Today = [] { return QDate(2026, 5, 10); };
    }
    void TearDown() override
    {
        frm.reset();
        QLocale::setDefault(QLocale::system());
        ResetPublicState();
        SeededHistory::TearDown();
    }
    // The rows of tab t's table as "row|name|time|value".
    QStringList rows(int t) const
    {
        QStringList out;
        QTableWidget* g = Ctl<QTableWidget>(frm, QStringLiteral("StringGrid%1").arg(t));
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c) cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
            out << cells.join('|');
        }
        return out;
    }
    QList<QPointF> points(int t, int k) const { return frm->LineSeries(t, k)->points(); }
    std::unique_ptr<TfrmReport> frm;
};

TEST_F(ReportWindow, LayoutOfTheFiveBands)
{
    EXPECT_EQ(frm->windowTitle(), "Report");
    QStringList months;
    for (int i = 0; i < Ctl<QComboBox>(frm, "cboMonth")->count(); ++i)
        months << Ctl<QComboBox>(frm, "cboMonth")->itemText(i);
    EXPECT_EQ(months, (QStringList{"January", "February", "march", "April", "may", "June", "July", "August",
                                   "September", "October", "November", "December"}));
    EXPECT_EQ(Ctl<QComboBox>(frm, "cboMonth")->currentIndex(), -1);
    ASSERT_EQ(Ctl<QTabWidget>(frm, "PageControl1")->count(), 5);
    const QStringList tabs = {"LTE-A", "LTE-V", "Cellular", "PCS", "AWS"};
    const QStringList captions = {"Signal Strength (dBm)", "Output Power (dBm)", "Uplink Gain (dB)",
                                  "Downlink Gain (dB)", "State"};
    const double maxima[] = {-10, 30, 80, 80};
    for (int t = 1; t <= 5; ++t) {
        EXPECT_EQ(Ctl<QTabWidget>(frm, "PageControl1")->tabText(t - 1), tabs[t - 1]);
        QTableWidget* g = Ctl<QTableWidget>(frm, QStringLiteral("StringGrid%1").arg(t));
        EXPECT_EQ(g->objectName(), QStringLiteral("StringGrid%1").arg(t));
        ASSERT_EQ(g->columnCount(), 4);
        EXPECT_EQ(g->rowCount(), 1) << "the header and one empty row";
        QStringList headers;
        for (int c = 0; c < 4; ++c) headers << g->horizontalHeaderItem(c)->text();
        EXPECT_EQ(headers, (QStringList{"", "Name", "Time", "Value"}));
        EXPECT_EQ(g->columnWidth(1), 350);
        for (int k = 1; k <= 5; ++k) {
            QChart* chart = frm->Chart(t, k);
            EXPECT_EQ(chart->title(), captions[k - 1]);
            EXPECT_FALSE(chart->legend()->isVisible());
            if (k == 5) {
                EXPECT_EQ(frm->Pie(t)->objectName(), QStringLiteral("Pie%1").arg(t * 10 + 1));
                continue;
            }
            EXPECT_EQ(frm->LineSeries(t, k)->objectName(), QStringLiteral("LineSeries%1%2").arg(t).arg(k));
            auto* left = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->max(), maxima[k - 1]);
            if (k == 1) {
                EXPECT_EQ(left->min(), -100);
            }
            if (k == 2) {
                EXPECT_EQ(left->min(), -30);
            }
        }
    }
    // The lamp key beside each pie.
    QStringList key;
    for (TShape* lamp : Ctl<QTableWidget>(frm, "StringGrid1")->parentWidget()->findChildren<TShape*>())
        key << lamp->accessibleName() + QStringLiteral("=%1").arg(lamp->BrushColor(), 6, 16, QLatin1Char('0'));
    EXPECT_EQ(key, (QStringList{"Normal=008000", "Alert=0000ff", "Oscillation=800080"}));
}

// In the codes used here the third digit picks the tab, 4 to 8 for tabs 1 to 5, and the last digit
// the quantity: 2 signal strength, 1 output power, 4 uplink gain, 5 downlink gain. Sample n lies
// at n * 0.5: in 9C00FF, 9C is 156 - 256 = -100 at 0.5, 00 is 0 at 1 and FF is -1 at 1.5.
TEST_F(ReportWindow, ParseDataEdgeCases)
{
    const struct {
        const char* Code;
        const char* Samples;
        int Tab;
        QStringList Rows;
    } cases[] = {
        {"0542", "9C00FF", 1, {"1|Signal Strength|0.5|-100dBm", "2|Signal Strength|1|0dBm", "3|Signal Strength|1.5|-1dBm"}},
        {"0541", "1E", 1, {"1|Output Power|0.5|30dBm"}},
        {"0555", "7F80", 2, {"1|Gain Downlink|0.5|127dB", "2|Gain Downlink|1|-128dB"}},
        {"0564", "50", 3, {"1|Gain Uplink|0.5|80dB"}},
        {"0572", "9c0", 4, {"1|Signal Strength|0.5|-100dBm"}},  // the odd digit dropped
        {"0582", "", 5, {"|||"}},                              // nothing added
        {"0543", "9C", 1, {"|||"}},                            // no tab
    };
    for (const auto& c : cases) {
        // ParseData appends, so the rows of the case before have to go first.
        frm->cboMonthChange();  // no month chosen: only cleared
        frm->ParseData(QString::fromLatin1(c.Code), QString::fromLatin1(c.Samples));
        EXPECT_EQ(rows(c.Tab), c.Rows) << c.Code << " " << c.Samples;
        for (int t = 1; t <= 5; ++t)
            if (t != c.Tab) {
                EXPECT_EQ(rows(t), QStringList{"|||"}) << c.Code << " tab " << t;
            }
    }

    // The three points of 0542, only the one at t = 1 labelled.
    frm->cboMonthChange();
    frm->ParseData("0542", "9C00FF");
    EXPECT_EQ(points(1, 1), (QList<QPointF>{{0.5, -100}, {1, 0}, {1.5, -1}}));
    EXPECT_EQ(frm->PointLabels(1, 1), (QList<QPair<double, QString>>{{1.0, "1"}}));
    EXPECT_TRUE(points(1, 2).isEmpty());
    // The same code again appends its samples again; no second label.
    frm->ParseData("0542", "0A0B");
    // The rows are numbered on, 4 and 5, while the time starts at 0.5 again: 0B is 11 at time 1.
    EXPECT_EQ(rows(1).size(), 5);
    EXPECT_EQ(rows(1).last(), "5|Signal Strength|1|11dBm");
    EXPECT_EQ(points(1, 1).size(), 5);
    EXPECT_EQ(frm->PointLabels(1, 1), (QList<QPair<double, QString>>{{1.0, "1"}}));

    // The time takes the locale's decimal separator.
    QLocale::setDefault(QLocale(QLocale::German));
    // The window was built under the C locale, so the comma shows that the default locale is read
    // when the row is made.
    frm->ParseData("0552", "01");
    EXPECT_EQ(rows(2), QStringList{"1|Signal Strength|0,5|1dBm"});
}

TEST_F(ReportWindow, MonthChangeDrawsTheBoosterMonth)
{
    // The history is recorded under the booster name in remote mode and the
    // unit's ID code in local mode.
    for (const bool remote : {true, false}) {
        ResetPublicState();
        Public().Login.RemoteMode = remote;
        Public().Login.OperateUserName = "demo";
        Public().Booster.OperateEquipmentName = remote ? Site : QStringLiteral("Shed");
        Public().Booster.OperateEquipmentCode = remote ? QStringLiteral("OBL1") : Site;
        frm->FormShow();
        EXPECT_EQ(Ctl<QLabel>(frm, "lblName")->text(),
                  "User Name:demo    Booster:" + Public().Booster.OperateEquipmentName);
        // A screen reader hears the user and booster shown, not a fixed caption.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Ctl<QLabel>(frm, "lblName"))->text(QAccessible::Name),
                  Ctl<QLabel>(frm, "lblName")->text());
        Ctl<QComboBox>(frm, "cboMonth")->setCurrentIndex(2);  // "march" of this year
        EXPECT_EQ(points(1, 1), (QList<QPointF>{{1.5, -66}, {2, -70}, {2.5, -70}, {3, -80}})) << remote;
        EXPECT_EQ(rows(1).size(), 4 + 1 + 1 + 2);
        EXPECT_EQ(rows(1).at(4), "5|Output Power|31|127dBm");
        EXPECT_EQ(points(5, 4), (QList<QPointF>{{14.5, 7}}));
        EXPECT_EQ(frm->PointLabels(1, 1), (QList<QPair<double, QString>>{{2.0, "2"}, {3.0, "3"}}));
        // The first tab's pie: exactly the two fixed slices; the others stay empty.
        QPieSeries* pie = frm->Pie(1);
        ASSERT_EQ(pie->count(), 2);
        EXPECT_EQ(pie->slices()[0]->label(), "9/10");
        EXPECT_EQ(pie->slices()[0]->value(), 9);
        EXPECT_EQ(pie->slices()[0]->color(), QColor(0, 0x80, 0));
        EXPECT_EQ(pie->slices()[1]->label(), "1/10");
        EXPECT_EQ(pie->slices()[1]->value(), 1);
        EXPECT_EQ(pie->slices()[1]->color(), QColor(Qt::red));
        for (int t = 2; t <= 5; ++t) EXPECT_EQ(frm->Pie(t)->count(), 0);

        // A month without data clears everything but draws the two slices again.
        Ctl<QComboBox>(frm, "cboMonth")->setCurrentIndex(4);
        for (int t = 1; t <= 5; ++t) {
            EXPECT_EQ(rows(t), QStringList{"|||"});
            for (int k = 1; k <= 4; ++k) EXPECT_TRUE(points(t, k).isEmpty());
        }
        EXPECT_TRUE(frm->PointLabels(1, 1).isEmpty());
        EXPECT_EQ(pie->count(), 2);
        Ctl<QComboBox>(frm, "cboMonth")->setCurrentIndex(-1);
    }
}

// Each month item means its latest occurrence up to today, its year shown
// beside the combo; the samples keep their half-days, and a lone sample is
// drawn as its point.
TEST_F(ReportWindow, AMonthIsItsLatestOccurrenceAndKeepsItsDays)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("seed"));
    InsertReading(db, Site, "0562", "2026-12-03 08:00:00", "-50");
    InsertReading(db, Site, "0562", "2026-12-04 13:00:00", "-52");
    InsertReading(db, Site, "0561", "2026-12-05 01:00:00", "12");
    InsertReading(db, Site, "0562", "2027-01-02 08:00:00", "-40");
    Public().Login.RemoteMode = true;
    Public().Booster.OperateEquipmentName = Site;
    frm->Today = [] { return QDate(2027, 1, 10); };
    frm->FormShow();
    EXPECT_EQ(Ctl<QLabel>(frm, "lblYear")->text(), QString());
    const struct {
        int Month;  // index of the item
        const char* Year;
        int Tab;
        QList<QPointF> Signal;  // the tab's signal strength
        QList<QPointF> Output;  // Cellular output power
    } cases[] = {
        // The 3rd's samples stay on the 3rd.
        {11, "2026", 3, {{2.5, -50}, {3, -50}, {3.5, -50}, {4, -52}}, {{4.5, 12}}},
        {0, "2027", 3, {{1.5, -40}}, {}},
        {2, "2026", 1, {{1.5, -66}, {2, -70}, {2.5, -70}, {3, -80}}, {}},  // last March
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Year);
        Ctl<QComboBox>(frm, "cboMonth")->setCurrentIndex(c.Month);
        EXPECT_EQ(Ctl<QLabel>(frm, "lblYear")->text(), c.Year);
        EXPECT_EQ(Ctl<QLabel>(frm, "lblYear")->accessibleName(), QStringLiteral("Year: ") + c.Year);
        EXPECT_EQ(frm->ChosenYear(), QString::fromLatin1(c.Year).toInt());
        EXPECT_EQ(points(c.Tab, 1), c.Signal);
        EXPECT_EQ(points(3, 2), c.Output);
        // A lone sample shows as its point; a line shows no points.
        EXPECT_EQ(frm->LineSeries(c.Tab, 1)->pointsVisible(), c.Signal.size() == 1);
        EXPECT_EQ(frm->LineSeries(3, 2)->pointsVisible(), c.Output.size() == 1);
    }
    Ctl<QComboBox>(frm, "cboMonth")->setCurrentIndex(-1);
    EXPECT_EQ(Ctl<QLabel>(frm, "lblYear")->text(), QString());
}

TEST_F(ReportWindow, ShowingAgainReadsTheNewBooster)
{
    Public().Login.RemoteMode = true;
    Public().Booster.OperateEquipmentName = Site;
    frm->FormShow();
    Ctl<QComboBox>(frm, "cboMonth")->setCurrentIndex(2);
    ASSERT_EQ(points(1, 1).size(), 4);
    // Another booster selected, the window opened again: not the last one's month.
    Public().Booster.OperateEquipmentName = "O'Brien #2";
    frm->FormShow();
    EXPECT_EQ(points(1, 1), (QList<QPointF>{{1.5, -10}}));
    EXPECT_EQ(frm->Pie(1)->count(), 2);
}

TEST_F(ReportWindow, AnUnreadableHistoryIsShown)
{
    QSqlDatabase::database(QStringLiteral("seed")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));
    for (const char* suffix : {"-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'x'));  // not a database
    f.close();
    TDialogRecorder dialogs;
    dialogs.Expect(TDialogKind::Error);
    Ctl<QComboBox>(frm, "cboMonth")->setCurrentIndex(0);
    EXPECT_EQ(dialogs.Verify(), "");
    EXPECT_EQ(frm->Pie(1)->count(), 2);
}

}  // namespace
