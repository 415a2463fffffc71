// The trend of one code over 30 days from a year of a 50-booster fleet
// (1,000,000 group-table rows): the query alone and the query drawn in the
// trend window (the chart rendered), against the bare SELECT of those rows,
// each row stepped and its columns read.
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

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "bench_trend: %s\n", what);
    std::exit(2);
}

QSqlDatabase g_db;
QString g_file;
const QString Site = QStringLiteral("Booster 001");
const QString Code = QStringLiteral("0541");  // an output power, group 5
const QDateTime End(QDate::currentDate(), QTime(23, 59, 59));
const QDateTime Since = End.addDays(-30);

void BM_TrendQuery(benchmark::State& state)
{
    History::TTrendRequest r;
    r.Site = Site;
    r.Code = Code;
    r.Since = Since;
    r.Until = End;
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
    w.Clock = [] { return End; };
    w.SetHistoryFile(g_file);
    w.SpanBox()->setCurrentText(QStringLiteral("30 days"));
    w.resize(1000, 640);
    w.show();
    w.ShowTrend(Site, QStringLiteral("01"), Code);
    for (auto _ : state) {
        w.Reload();
        benchmark::DoNotOptimize(w.ChartView()->grab());
    }
    state.counters["points"] = double(w.Lines().value(0).Points.size());
}

void BM_TrendFloor(benchmark::State& state)
{
    const QString fmt = QString::fromLatin1(History::TimeFormat);
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(g_db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT QueryTime, QueryValue, QueryResult FROM SampleDataQueryHistory"
                                 " WHERE SiteName = ? AND ParamFlag = ? AND QueryTime BETWEEN ? AND ?"));
        q.addBindValue(Site);
        q.addBindValue(Code);
        q.addBindValue(Since.toString(fmt));
        q.addBindValue(End.toString(fmt));
        if (!q.exec()) Fail("the floor statement failed");
        rows = 0;
        while (q.next()) {
            for (int c = 0; c < 3; ++c) benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_TrendQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrendDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrendFloor)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}
