// The trend of one code of one site: the rows of each span, gaps where the
// value did not come back, state names as step levels, the statistics, and
// the reduction of a long span to each bucket's lowest and highest value.
#include "tests/common/BundledDictionary.h"
#include "history/HistorySchema.h"
#include "history/TrendQuery.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace History;

namespace {

// Points carry the stored wall clock in UTC form.
const QDateTime Now(QDate(2026, 3, 10), QTime(12, 0, 0), Qt::UTC);

class TrendQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBundledDictionary(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(Open(dir.filePath(QStringLiteral("History.db")), QStringLiteral("trend")), QString());
        db = QSqlDatabase::database(QStringLiteral("trend"));
        db.transaction();
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("trend"));
    }
    // One row, as the recorder writes it; `secondsAgo` before Now.
    void add(const QString& site, const QString& code, qint64 secondsAgo, const QString& value, int result = 0)
    {
        const TTrendParam p = TrendParam(code);
        ASSERT_GE(p.Group, 0) << code.toStdString();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime, QueryValue,"
                                 " QueryMode, QueryResult) VALUES (?,?,?,?,?,?,'Poll',?)")
                      .arg(GroupTable(p.Group)));
        const QString t = Now.addSecs(-secondsAgo).toString(QString::fromLatin1(TimeFormat));
        q.addBindValue(site);
        q.addBindValue(code);
        q.addBindValue(p.Name);
        q.addBindValue(t);
        q.addBindValue(result == 0 ? t : QStringLiteral(""));  // the columns are NOT NULL
        q.addBindValue(value.isNull() ? QStringLiteral("") : value);
        q.addBindValue(result);
        ASSERT_TRUE(q.exec());
    }
    TTrendSeries query(const QString& code, qint64 spanSeconds, int maxPoints = 4000, const QString& site = "Site A")
    {
        db.commit();
        TTrendRequest r;
        r.Site = site;
        r.Code = code;
        if (spanSeconds > 0) r.Since = Now.addSecs(-spanSeconds);
        r.Until = Now;
        r.MaxPoints = maxPoints;
        TTrendSeries s = QueryTrend(db, r);
        EXPECT_EQ(s.Error, QString());
        return s;
    }
    QTemporaryDir dir;
    QSqlDatabase db;
};

TEST_F(TrendQueryTest, EachSpanHoldsItsRowsOfThisSiteAndCodeOnly)
{
    // 0541 LTE-A Uplink Output Power, in dBm.
    const qint64 ago[] = {60, 2 * 3600, 3 * 86400, 10 * 86400, 40 * 86400};
    for (qint64 a : ago) add("Site A", "0541", a, "20.5");
    add("Site B", "0541", 60, "99.0");            // another booster
    add("Site A", "0551", 60, "99.0");            // another code of the same group
    add("Site A'@#", "0541", 60, "99.0");         // a name that must be bound, not spliced
    struct { const char* span; int rows; } cases[] = {
        {"1 hour", 1}, {"24 hours", 2}, {"7 days", 3}, {"30 days", 4}, {"All", 5}};
    ASSERT_EQ(std::size(cases), std::size(TrendSpans));
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_STREQ(TrendSpans[i].Text, cases[i].span);
        const TTrendSeries s = query("0541", TrendSpans[i].Seconds);
        EXPECT_EQ(s.Points.size(), cases[i].rows) << cases[i].span;
        for (const TTrendPoint& p : s.Points) EXPECT_DOUBLE_EQ(p.Value, 20.5) << cases[i].span;
        EXPECT_FALSE(s.Reduced);
    }
    const TTrendSeries s = query("0541", 0);
    EXPECT_EQ(s.Param.Unit, "dBm");
    EXPECT_EQ(s.Param.Kind, TTrendKind::Number);
    EXPECT_EQ(s.Points.first().Time, Now.addSecs(-40 * 86400));
    EXPECT_EQ(query("0541", 0, 4000, "Site A'@#").Points.size(), 1);
}

TEST_F(TrendQueryTest, UnansweredRequestsAreGapsAndStayOutOfTheStatistics)
{
    add("Site A", "0541", 500, "12.0");
    add("Site A", "0541", 400, "", SendFail);
    add("Site A", "0541", 300, "27.5");
    add("Site A", "0541", 200, "", NoReturn);
    add("Site A", "0541", 150, "3");   // a later query result outside 0..2 is no value either
    add("Site A", "0541", 100, "15.5!");  // read with an error code: still its number
    db.exec(QStringLiteral("UPDATE SampleDataQueryHistory SET QueryResult = 3 WHERE QueryValue = '3'"));
    const TTrendSeries s = query("0541", 3600);
    ASSERT_EQ(s.Points.size(), 6);
    const bool gaps[] = {false, true, false, true, true, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Points[i].Gap, gaps[i]) << i;
    EXPECT_EQ(s.Stats.Count, 3);
    EXPECT_DOUBLE_EQ(s.Stats.Min, 12.0);
    EXPECT_EQ(s.Stats.MinTime, Now.addSecs(-500));
    EXPECT_DOUBLE_EQ(s.Stats.Max, 27.5);
    EXPECT_EQ(s.Stats.MaxTime, Now.addSecs(-300));
    EXPECT_DOUBLE_EQ(s.Stats.Mean, 55.0 / 3);
    EXPECT_DOUBLE_EQ(s.Stats.Last, 15.5);
    EXPECT_EQ(s.Stats.LastTime, Now.addSecs(-100));
    // A span of only unanswered requests has no statistics.
    add("Site C", "0541", 100, "", NoReturn);
    const TTrendSeries lost = query("0541", 3600, 4000, "Site C");
    EXPECT_EQ(lost.Stats.Count, 0);
    ASSERT_EQ(lost.Points.size(), 1);
    EXPECT_TRUE(lost.Points[0].Gap);
}

TEST_F(TrendQueryTest, StatesAndEnumerationsAreStepsOverTheirNumbers)
{
    // 0410 an enumeration (OFF/ON), 0350 an alarm lamp (Normal/Alert).
    add("Site A", "0410", 300, "ON");
    add("Site A", "0410", 200, "OFF");
    add("Site A", "0410", 100, "Unknown name");
    add("Site A", "0350", 300, "Normal");
    add("Site A", "0350", 200, "Alert");
    const TTrendSeries onOff = query("0410", 3600);
    ASSERT_EQ(onOff.Param.Kind, TTrendKind::Steps);
    QStringList names;
    for (const TTrendLevel& l : onOff.Param.Levels) names << QString::number(l.Key) + ":" + l.Name;
    EXPECT_EQ(names, (QStringList{"0:OFF", "1:ON"}));
    ASSERT_EQ(onOff.Points.size(), 3);
    EXPECT_DOUBLE_EQ(onOff.Points[0].Value, 1);
    EXPECT_DOUBLE_EQ(onOff.Points[1].Value, 0);
    EXPECT_TRUE(onOff.Points[2].Gap);
    EXPECT_TRUE(onOff.Param.Unit.isEmpty());

    const TTrendSeries lamp = query("0350", 3600);
    ASSERT_EQ(lamp.Param.Kind, TTrendKind::Steps);
    ASSERT_EQ(lamp.Points.size(), 2);
    EXPECT_DOUBLE_EQ(lamp.Points[0].Value, 0);
    EXPECT_DOUBLE_EQ(lamp.Points[1].Value, 1);
    EXPECT_EQ(lamp.Param.Levels.value(1).Name, "Alert");
    double v = -1;
    EXPECT_TRUE(TrendValue(lamp.Param, "  Alert", &v));
    EXPECT_DOUBLE_EQ(v, 1);
}

// A lamp is read as the share of time it was lit and how often it changed:
// each value holds until the next returned one, a lost reply holds nothing;
// the reduced span says the same as the rows one by one.
TEST_F(TrendQueryTest, ALampCountsItsTimeInAlarmAndItsChanges)
{
    add("Site A", "0350", 400, "Normal");
    add("Site A", "0350", 300, "Alert");
    add("Site A", "0350", 200, "Alert");
    add("Site A", "0350", 150, "", NoReturn);
    add("Site A", "0350", 100, "Normal");
    add("Site A", "0350", 50, "Normal");
    for (const int maxPoints : {4000, 4}) {
        const TTrendSeries s = query("0350", 3600, maxPoints);
        SCOPED_TRACE(maxPoints);
        ASSERT_EQ(s.Reduced, maxPoints == 4);
        EXPECT_TRUE(s.Param.Lamp);
        EXPECT_EQ(s.Stats.Changes, 2) << "Normal to Alert, and back across the lost reply";
        EXPECT_EQ(s.Stats.HeldSeconds, 100 + 100 + 50);
        EXPECT_EQ(s.Stats.AlarmSeconds, 100);
        EXPECT_DOUBLE_EQ(s.Stats.AlarmShare(), 0.4);
    }
    // Values alone, no time between them: the share is by values.
    add("Site B", "0350", 100, "Alert");
    EXPECT_DOUBLE_EQ(query("0350", 3600, 4000, "Site B").Stats.AlarmShare(), 1.0);
    EXPECT_FALSE(TrendParam("0410").Lamp) << "an enumeration lights nothing";
}

// Reduced or not, a span says the same: every statistic counted alike,
// extremes at the first time they were reached; each bucket gives its
// lowest and highest value in time order, or one gap when nothing came back.
TEST_F(TrendQueryTest, AReducedSpanKeepsTheStatisticsOfItsRows)
{
    // Seven polls over 300 s; six points at most make three buckets of 101 s.
    const struct {
        qint64 Offset;
        const char* Value;  // nullptr: the reply was lost
    } rows[] = {{0, "1"}, {60, "9"}, {120, "7"}, {180, "1"}, {240, nullptr}, {270, nullptr}, {300, nullptr}};
    for (const auto& r : rows) add("Site A", "0541", 360 - r.Offset, r.Value, r.Value ? 0 : NoReturn);
    const TTrendSeries all = query("0541", 3600, 4000), reduced = query("0541", 3600, 6);
    ASSERT_FALSE(all.Reduced);
    ASSERT_TRUE(reduced.Reduced);
    EXPECT_EQ(reduced.Rows, 7);
    const QDateTime first = Now.addSecs(-360);
    for (const TTrendSeries* s : {&all, &reduced}) {
        SCOPED_TRACE(s->Reduced ? "reduced" : "as it is");
        const TTrendStats& st = s->Stats;
        EXPECT_EQ(st.Count, 4);
        EXPECT_DOUBLE_EQ(st.Sum, 18);
        EXPECT_DOUBLE_EQ(st.Mean, 4.5);
        EXPECT_DOUBLE_EQ(st.Min, 1);
        EXPECT_EQ(st.MinTime, first) << "the first time the lowest value came";
        EXPECT_DOUBLE_EQ(st.Max, 9);
        EXPECT_EQ(st.MaxTime, first.addSecs(60));
        EXPECT_DOUBLE_EQ(st.Last, 1);
        EXPECT_EQ(st.LastTime, first.addSecs(180));
        EXPECT_EQ(st.Changes, 3);
        EXPECT_EQ(st.HeldSeconds, 180);
        EXPECT_EQ(st.AlarmSeconds, 0);
    }
    const struct {
        qint64 Offset;
        double Value;
        bool Gap;
    } points[] = {{0, 1, false}, {60, 9, false}, {120, 7, false}, {180, 1, false}, {240, 0, true}};
    ASSERT_EQ(reduced.Points.size(), std::size(points));
    for (size_t i = 0; i < std::size(points); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reduced.Points[i].Time, first.addSecs(points[i].Offset));
        EXPECT_EQ(reduced.Points[i].Gap, points[i].Gap);
        if (!points[i].Gap) {
            EXPECT_DOUBLE_EQ(reduced.Points[i].Value, points[i].Value);
        }
    }
}

// Value axes tick at round numbers that hold the values, within the tick limit.
TEST(TrendAxis, TicksAreRoundNumbersAroundTheValues)
{
    struct {
        double Lo, Hi;
        int MaxTicks;
        double Min, Max, Step;
        int Ticks, Decimals;
    } cases[] = {
        {0, 10, 8, 0, 10, 2, 6, 0},
        {-37.3, 12.6, 8, -40, 20, 10, 7, 0},
        {0.12, 0.47, 8, 0.1, 0.5, 0.1, 5, 1},
        {12, 25.5, 8, 12, 26, 2, 8, 0},
        {1e6, 3e6, 8, 1e6, 3e6, 5e5, 5, 0},
        {5, 5, 8, 4, 6, 0.5, 5, 1},   // one value: a round stretch around it
        {0, 0, 8, -1, 1, 0.5, 5, 1},
        {25.5, 12, 8, 12, 26, 2, 8, 0},  // given the wrong way round
        {-0.003, 0.004, 4, -0.005, 0.005, 0.005, 3, 3},
    };
    for (const auto& c : cases) {
        const TTrendAxis a = NiceTrendAxis(c.Lo, c.Hi, c.MaxTicks);
        SCOPED_TRACE(testing::Message() << c.Lo << ".." << c.Hi);
        EXPECT_NEAR(a.Min, c.Min, 1e-9 * std::max(1.0, std::fabs(c.Min)));
        EXPECT_NEAR(a.Max, c.Max, 1e-9 * std::max(1.0, std::fabs(c.Max)));
        EXPECT_NEAR(a.Step, c.Step, 1e-12 * std::max(1.0, c.Step));
        EXPECT_EQ(a.Ticks, c.Ticks);
        EXPECT_EQ(a.Decimals, c.Decimals);
    }
    // Wider than a double holds: the ends as they are, two ticks.
    const TTrendAxis wide = NiceTrendAxis(-1e308, 1e308);
    EXPECT_EQ(wide.Min, -1e308);
    EXPECT_EQ(wide.Max, 1e308);
    EXPECT_EQ(wide.Ticks, 2);
}

// The chart shows what was recorded: a span the points cover less of
// narrows to them; a span they fill, or none at all, stays as it is.
TEST(TrendRange, TheTimeAxisFitsTheRecordedPoints)
{
    const QDateTime now(Now.date(), Now.time());  // the local clock
    auto at = [](qint64 secondsAgo) { return Now.addSecs(-secondsAgo); };
    struct {
        const char* What;
        QDateTime First, Last;
        qint64 Span;
        QDateTime From, To;
    } cases[] = {
        {"nothing in 24 hours", {}, {}, 86400, at(86400), Now},
        {"nothing at all", {}, {}, 0, at(3600), Now},
        {"20 minutes in 24 hours", at(1800), at(600), 86400, at(1860), at(540)},
        {"one point", at(3600), at(3600), 86400, at(3660), at(3540)},
        {"the whole span", at(86400), Now, 86400, at(86400), Now},
        {"not before the span", at(3590), at(3500), 3600, at(3600), at(3440)},
        {"not past now", at(100), at(10), 3600, at(160), Now},
        {"two days of all", at(3 * 86400), at(86400), 0, at(3 * 86400 + 8640), at(86400 - 8640)},
    };
    for (const auto& c : cases) {
        const TTrendRange r = TrendTimeRange(c.First, c.Last, now, c.Span);
        EXPECT_EQ(r.From, c.From) << c.What;
        EXPECT_EQ(r.To, c.To) << c.What;
    }
}

TEST_F(TrendQueryTest, ALongSpanKeepsEachBucketsLowestAndHighestValue)
{
    // 10,000 polls a minute apart, a sawtooth with one spike and one dip, and
    // five hours without replies.
    std::map<qint64, double> values;  // seconds ago -> value
    for (int i = 0; i < 10000; ++i) {
        const qint64 ago = 60 * (10000 - i);
        const bool lost = i >= 5000 && i < 5300;
        double v = (i % 37) * 0.5;
        if (i == 1234) v = 99;
        if (i == 7777) v = -40;
        add("Site A", "0541", ago, lost ? QString() : QString::number(v, 'f', 1), lost ? NoReturn : 0);
        if (!lost) values[ago] = v;
    }
    const int maxPoints = 200;
    const TTrendSeries s = query("0541", 0, maxPoints);
    EXPECT_TRUE(s.Reduced);
    EXPECT_EQ(s.Rows, 10000);
    EXPECT_LE(s.Points.size(), maxPoints + 2);
    EXPECT_GE(s.Points.size(), maxPoints / 2);
    // Every bucket's extremes are among the points, at their own times.
    const QDateTime first = Now.addSecs(-600000);
    const qint64 width = (600000 - 60 + 1 + maxPoints / 2 - 1) / (maxPoints / 2);
    std::map<qint64, std::pair<double, double>> buckets;
    for (const auto& [ago, v] : values) {
        const qint64 k = first.secsTo(Now.addSecs(-ago)) / width;
        auto [it, fresh] = buckets.try_emplace(k, v, v);
        if (!fresh) it->second = {qMin(it->second.first, v), qMax(it->second.second, v)};
    }
    std::multimap<qint64, double> shown;
    for (const TTrendPoint& p : s.Points)
        if (!p.Gap) shown.emplace(first.secsTo(p.Time) / width, p.Value);
    for (const auto& [k, mm] : buckets) {
        std::set<double> in;
        for (auto [a, b] = shown.equal_range(k); a != b; ++a) in.insert(a->second);
        EXPECT_TRUE(in.count(mm.first) && in.count(mm.second)) << "bucket " << k;
        EXPECT_LE(in.size(), 2u);
    }
    bool spike = false, dip = false, gap = false;
    for (const TTrendPoint& p : s.Points) {
        spike |= !p.Gap && p.Value == 99 && p.Time == Now.addSecs(-60 * (10000 - 1234));
        dip |= !p.Gap && p.Value == -40;
        gap |= p.Gap;
    }
    EXPECT_TRUE(spike);
    EXPECT_TRUE(dip);
    EXPECT_TRUE(gap) << "five hours without replies span a whole bucket";
    EXPECT_DOUBLE_EQ(s.Stats.Max, 99);
    EXPECT_DOUBLE_EQ(s.Stats.Min, -40);
}

TEST_F(TrendQueryTest, ACodeOutsideTheDictionaryIsRefused)
{
    TTrendRequest r;
    r.Site = "Site A";
    r.Code = "FFFF";
    EXPECT_FALSE(QueryTrend(db, r).Error.isEmpty());
}

} // namespace
