// The trend of one code over 30 days from a year of a 50-booster fleet
// (1,000,000 group-table rows): the query alone and the query drawn in the
// trend window (the chart rendered), against the bare SELECT of those rows,
// each row stepped and its columns read. Then a day, a month and a year of
// one value polled every minute, against the bare read of the same rows.
#include "history/HistorySchema.h"
#include "history/HistorySeed.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"
#include "historywin/TrendF.h"
#include "history/TrendQuery.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// Exit status 2 marks a set-up or query failure, apart from the 1 that main returns for
// unrecognized arguments.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "bench_trend: %s\n", what);
    std::exit(2);
}

// Invalid until main assigns the "bench" connection, so the benchmarks may run only after that.
QSqlDatabase g_db;
QString g_file;
const QString Site = QStringLiteral("Booster 001");
const QString Code = QStringLiteral("0541");  // an output power, group 5
// Fixed once at start-up, so the seeded data, the query, the window and the floor share one span
// even when a run passes midnight.
const QDateTime End(QDate::currentDate(), QTime(23, 59, 59));
const QDateTime Since = End.addDays(-30);

void BM_TrendQuery(benchmark::State& state)
{
    History::TTrendRequest r;
    r.Site = Site;
    r.Code = Code;
    r.Since = Since;
    r.Until = End;
    // Kept outside the loop so that the counter can report the last iteration's series.
    qsizetype points = 0;
    for (auto _ : state) {
        const History::TTrendSeries s = History::QueryTrend(g_db, r);
        points = s.Points.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
}

// What a user waits for: the window reads the span, builds the chart and
// paints it.
void BM_TrendDraw(benchmark::State& state)
{
    TfrmTrend w;
    // Pins the window to the moment at which the seeded history ends, in place of the real time.
    w.Clock = [] { return End; };
    w.SetHistoryFile(g_file);
    w.SpanBox()->setCurrentText(QStringLiteral("30 days"));
    w.resize(1000, 640);
    w.show();
    // The first display happens before the loop, so the timed part is only a reload and a paint of
    // a window already showing.
    w.ShowTrend(Site, QStringLiteral("01"), Code);
    for (auto _ : state) {
        w.Reload();
        // grab() renders the view into a pixmap at once. The paint is thus part of the iteration;
        // main never enters the event loop that would otherwise deliver it.
        benchmark::DoNotOptimize(w.ChartView()->grab());
    }
    state.counters["points"] = double(w.Lines().value(0).Points.size());
}

// The bare SELECT of one site's rows of the code in a span, each row
// stepped and its columns read.
qint64 BareRead(QSqlDatabase& db, const QDateTime& since)
{
    const QString fmt = QString::fromLatin1(History::TimeFormat);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT QueryTime, QueryValue, QueryResult FROM SampleDataQueryHistory"
                             " WHERE SiteName = ? AND ParamFlag = ? AND QueryTime BETWEEN ? AND ?"));
    q.addBindValue(Site);
    q.addBindValue(Code);
    q.addBindValue(since.toString(fmt));
    q.addBindValue(End.toString(fmt));
    if (!q.exec()) Fail("the floor statement failed");
    qint64 rows = 0;
    while (q.next()) {
        for (int c = 0; c < 3; ++c) benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}

void BM_TrendFloor(benchmark::State& state)
{
    qint64 rows = 0;
    for (auto _ : state) rows = BareRead(g_db, Since);
    state.counters["rows"] = double(rows);
}

// A year of the one code of one booster polled every minute.
QSqlDatabase g_minutes;

void BM_TrendMinutes(benchmark::State& state)
{
    History::TTrendRequest r;
    r.Site = Site;
    r.Code = Code;
    r.Since = End.addDays(-state.range(0));
    r.Until = End;
    History::TTrendSeries s;
    for (auto _ : state) {
        s = History::QueryTrend(g_minutes, r);
        benchmark::DoNotOptimize(s.Points.size());
    }
    if (!s.Error.isEmpty()) Fail(qPrintable(s.Error));
    state.counters["rows"] = double(s.Rows);
    state.counters["points"] = double(s.Points.size());
}

void BM_TrendMinutesFloor(benchmark::State& state)
{
    qint64 rows = 0;
    for (auto _ : state) rows = BareRead(g_minutes, End.addDays(-state.range(0)));
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_TrendQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrendDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrendFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrendMinutes)->Arg(1)->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrendMinutesFloor)->Arg(1)->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList errors;
    TdmNet local(QStringLiteral(ORBEL_LOCALDATA_PATH), [&](const QString& e) { errors << e; });
    if (!errors.isEmpty()) Fail(qPrintable(errors.join(QLatin1Char('\n'))));
    try {
        Public().Dict.Load(local.qryLocal());
    } catch (const TAppError& e) {
        Fail(qPrintable(e.Message()));
    }
    QTemporaryDir dir;
    g_file = dir.filePath(QStringLiteral("History.db"));
    History::TSeedOptions seed;
    seed.End = End;
    const History::TSeedResult seeded = History::SeedFile(g_file, seed);
    if (!seeded.Error.isEmpty()) Fail(qPrintable(seeded.Error));
    if (!History::Open(g_file, QStringLiteral("bench")).isEmpty()) Fail("History.db does not open");
    g_db = QSqlDatabase::database(QStringLiteral("bench"));
    // 1,439 polls a day are a minute apart.
    History::TSeedOptions minutes;
    minutes.End = End;
    minutes.Boosters = 1;
    minutes.Rows = 1439 * 365;
    minutes.AlarmsPerBoosterDay = 0;
    minutes.PendingPerBooster = 0;
    for (const History::TSeedParam& p : History::DefaultSeedParams())
        if (p.Code == Code) minutes.Params = {p};
    if (minutes.Params.isEmpty()) Fail("the code is not among the seeded ones");
    const QString minutesFile = dir.filePath(QStringLiteral("Minutes.db"));
    const History::TSeedResult polled = History::SeedFile(minutesFile, minutes);
    if (!polled.Error.isEmpty()) Fail(qPrintable(polled.Error));
    if (!History::Open(minutesFile, QStringLiteral("minutes")).isEmpty()) Fail("Minutes.db does not open");
    g_minutes = QSqlDatabase::database(QStringLiteral("minutes"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = QSqlDatabase();
    g_minutes = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    QSqlDatabase::removeDatabase(QStringLiteral("minutes"));
    return 0;
}
