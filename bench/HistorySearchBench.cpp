// The history window's query-tab search over a year of a 50-booster fleet
// (1,000,000 group-table rows) and over a day of a 2,000-booster fleet, at
// about 1,000, 10,000 and 100,000 result rows, against one bare SELECT per table of the same rows on the same
// connection, each row stepped and its columns read, nothing kept.
#include "history/HistorySchema.h"
#include "history/HistorySearch.h"
#include "history/HistorySeed.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints the reason and ends the process with code 2. As it never returns, callers need no error
// path after it.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "bench_historysearch: %s\n", what);
    std::exit(2);
}

QSqlDatabase g_db;

// The search of `sites` boosters over their last `days` days, every mode and
// result: about 54 group-table rows per booster and day.
History::TQueryFilter Filter(int sites, int days)
{
    History::TQueryFilter f;
    for (int i = 1; i <= sites; ++i) f.Site.Items << QStringLiteral("Booster %1").arg(i, 3, 10, QLatin1Char('0'));
    const QDateTime end(QDate::currentDate(), QTime(23, 59, 59));
    f.Start = end.addDays(-(days - 1)).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    f.End = end.toString(QString::fromLatin1(History::TimeFormat));
    f.General = f.Poll = true;
    f.Returned = f.NoReturn = f.NotYetReturned = f.SendFail = true;
    return f;
}

QSqlDatabase g_wide;

// About 1,000, 10,000 and 100,000 result rows: in the year of 50 boosters a
// few long records (one per booster and parameter), in the day of 2,000
// boosters many short ones (about six rows each).
History::TQueryFilter FilterFor(bool wide, int64_t rows)
{
    switch (rows) {
    case 1000: return wide ? Filter(10, 1) : Filter(1, 19);
    case 10000: return wide ? Filter(100, 1) : Filter(10, 19);
    case 100000: return wide ? Filter(1000, 1) : Filter(50, 32);
    default: Fail("no filter for that size");
    }
}

qint64 Step(QSqlQuery& q, int columns)
{
    if (!q.exec()) Fail("a floor statement failed");
    qint64 rows = 0;
    for (; q.next(); ++rows)
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
    return rows;
}

void BM_HistorySearch(benchmark::State& state, bool wide)
{
    const History::TQueryFilter filter = FilterFor(wide, state.range(0));
    THistorySearch search(wide ? g_wide : g_db);
    TParamInfoList lst;
    qint64 records = 0;
    for (auto _ : state) {
        search.QuerySearch(filter, QStringLiteral("01"), lst);
        records = 0;
        for (const auto& info : lst) records += info->Body.Count;
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(records);
}

// The least a search can do: per table one bare SELECT of its rows in result
// order, each row stepped and its columns read, nothing kept; then the
// waiting requests.
void BM_HistorySearchFloor(benchmark::State& state, bool wide)
{
    const History::TQueryFilter filter = FilterFor(wide, state.range(0));
    const QSqlDatabase& db = wide ? g_wide : g_db;
    QStringList marks;
    for (qsizetype i = 0; i < filter.Site.Items.size(); ++i) marks << QStringLiteral("?");
    const QString sites = marks.join(QStringLiteral(", "));
    auto bind = [&](QSqlQuery& q) {
        int i = 0;
        for (const QString& s : filter.Site.Items) q.bindValue(i++, s);
        q.bindValue(i++, filter.Start);
        q.bindValue(i++, filter.End);
        q.bindValue(i++, QStringLiteral("General"));
        q.bindValue(i++, QStringLiteral("Poll"));
        return i;
    };
    qint64 records = 0;
    for (auto _ : state) {
        records = 0;
        for (const QString& table : History::GroupTables()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT SiteName, ParamFlag, ParamName, QueryTime, ReturnTime, QueryValue, QueryMode,"
                                     " QueryResult FROM %1 WHERE SiteName IN (%2) AND QueryTime BETWEEN ? AND ?"
                                     " AND QueryMode IN (?, ?) AND QueryResult IN (?, ?, ?)"
                                     " ORDER BY SiteName, ParamFlag, ParamName, QueryTime, Id")
                          .arg(table, sites));
            int i = bind(q);
            for (int r = 0; r < 3; ++r) q.bindValue(i++, r);
            records += Step(q, 8);
        }
        QSqlQuery temp(db);
        temp.setForwardOnly(true);
        temp.prepare(QStringLiteral("SELECT SiteName, SerialNum, ParamCode, QueryTime, QueryMode FROM TempHistory"
                                    " WHERE SiteName IN (%1) AND QueryTime BETWEEN ? AND ? AND QueryMode IN (?, ?)"
                                    " ORDER BY QueryTime, Id").arg(sites));
        bind(temp);
        records += Step(temp, 5);
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(records);
}

long VmRssKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The whole year of the 50 boosters, once: what the records found hold in
// memory while the window shows them.
void BM_HistorySearchHeld(benchmark::State& state)
{
    THistorySearch search(g_db);
    for (auto _ : state) {
        const long before = VmRssKiB();
        TParamInfoList lst;
        search.QuerySearch(Filter(50, 366), QStringLiteral("01"), lst);
        const long after = VmRssKiB();
        qint64 records = 0;
        for (const auto& info : lst) records += info->Body.Count;
        state.counters["records"] = double(records);
        state.counters["held_kib"] = double(after - before);
    }
}

BENCHMARK(BM_HistorySearchHeld)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HistorySearch, year, false)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HistorySearchFloor, year, false)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HistorySearch, wide, true)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HistorySearchFloor, wide, true)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList errors;
    TdmNet local(QStringLiteral(ORBEL_LOCALDATA_PATH), [&](const QString& e) { errors << e; });
    if (!errors.isEmpty()) Fail(qPrintable(errors.join(QLatin1Char('\n'))));
    try {
        Public().Dict.Load(local.qryLocal());
    } catch (const TAppError& e) {
        Fail(qPrintable(e.Message()));
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("History.db"));
    const History::TSeedResult seeded = History::SeedFile(file);
    if (!seeded.Error.isEmpty()) Fail(qPrintable(seeded.Error));
    if (!History::Open(file, QStringLiteral("bench")).isEmpty()) Fail("History.db does not open");
    g_db = QSqlDatabase::database(QStringLiteral("bench"));
    History::TSeedOptions wide;
    wide.Boosters = 2000;
    wide.Days = 1;
    wide.Rows = 200000;
    const QString wideFile = dir.filePath(QStringLiteral("Wide.db"));
    const History::TSeedResult wideSeeded = History::SeedFile(wideFile, wide);
    if (!wideSeeded.Error.isEmpty()) Fail(qPrintable(wideSeeded.Error));
    if (!History::Open(wideFile, QStringLiteral("wide")).isEmpty()) Fail("Wide.db does not open");
    g_wide = QSqlDatabase::database(QStringLiteral("wide"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = QSqlDatabase();
    g_wide = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    QSqlDatabase::removeDatabase(QStringLiteral("wide"));
    return 0;
}
