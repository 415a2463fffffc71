// The history window's query-tab search over a year of a 50-booster fleet
// (1,000,000 group-table rows), against the bare SELECT statements it runs:
// the same statements on the same connection, each row stepped and its
// columns read, nothing kept.
#include "history/HistorySchema.h"
#include "history/HistorySearch.h"
#include "history/HistorySeed.h"
#include "store/NetD.h"
#include "protocol/OrbelError.h"
#include "protocol/PublicU.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "bench_historysearch: %s\n", what);
    std::exit(2);
}

QSqlDatabase g_db;
History::TQueryFilter g_filter;

// The search of one area over the last month: every mode and result.
History::TQueryFilter AreaMonth()
{
    History::TQueryFilter f;
    for (int i = 1; i <= 10; ++i) f.Site.Items << QStringLiteral("Booster %1").arg(i, 3, 10, QLatin1Char('0'));
    const QDateTime end(QDate::currentDate(), QTime(23, 59, 59));
    f.Start = end.addDays(-30).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    f.End = end.toString(QString::fromLatin1(History::TimeFormat));
    f.General = f.Poll = true;
    f.Returned = f.NoReturn = f.NotYetReturned = f.SendFail = true;
    return f;
}

void Step(QSqlQuery& q, int columns)
{
    if (!q.exec()) Fail("a floor statement failed");
    while (q.next())
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
}

void BM_HistorySearch(benchmark::State& state)
{
    THistorySearch search(g_db);
    TParamInfoList lst;
    qint64 records = 0;
    for (auto _ : state) {
        search.QuerySearch(g_filter, QStringLiteral("01"), lst);
        records = 0;
        for (const auto& info : lst) records += info->Body.Count;
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(records);
}

// The statements of the search, written out: per table the triples, then
// the records of each triple; then the waiting requests.
void BM_HistorySearchFloor(benchmark::State& state)
{
    const QString sites = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    const QString where = QStringLiteral(" WHERE SiteName IN (%1) AND QueryTime BETWEEN ? AND ?"
                                         " AND QueryMode IN (?, ?) AND QueryResult IN (?, ?, ?)").arg(sites);
    auto bind = [&](QSqlQuery& q) {
        int i = 0;
        for (const QString& s : g_filter.Site.Items) q.bindValue(i++, s);
        q.bindValue(i++, g_filter.Start);
        q.bindValue(i++, g_filter.End);
        q.bindValue(i++, QStringLiteral("General"));
        q.bindValue(i++, QStringLiteral("Poll"));
        q.bindValue(i++, 0);
        q.bindValue(i++, 1);
        q.bindValue(i++, 2);
        return i;
    };
    for (auto _ : state) {
        for (const QString& table : History::GroupTables()) {
            QSqlQuery triples(g_db);
            triples.setForwardOnly(true);
            triples.prepare(QStringLiteral("SELECT SiteName, ParamFlag, ParamName FROM ") + table + where +
                            QStringLiteral(" GROUP BY SiteName, ParamFlag, ParamName"));
            bind(triples);
            if (!triples.exec()) Fail("a floor statement failed");
            QList<QVariantList> found;
            while (triples.next()) found.append({triples.value(0), triples.value(1), triples.value(2)});
            QSqlQuery records(g_db);
            records.setForwardOnly(true);
            records.prepare(QStringLiteral("SELECT QueryTime, ReturnTime, QueryValue, QueryMode, QueryResult FROM ") +
                            table + where +
                            QStringLiteral(" AND SiteName = ? AND ParamFlag = ? AND ParamName = ? ORDER BY QueryTime, Id"));
            for (const QVariantList& t : found) {
                int i = bind(records);
                for (const QVariant& v : t) records.bindValue(i++, v);
                Step(records, 5);
            }
        }
        QSqlQuery temp(g_db);
        temp.setForwardOnly(true);
        temp.prepare(QStringLiteral("SELECT SiteName, SerialNum, ParamCode, QueryTime, QueryMode FROM TempHistory"
                                    " WHERE SiteName IN (%1) AND QueryTime BETWEEN ? AND ? AND QueryMode IN (?, ?)"
                                    " ORDER BY QueryTime, Id").arg(sites));
        int i = 0;
        for (const QString& s : g_filter.Site.Items) temp.bindValue(i++, s);
        temp.bindValue(i++, g_filter.Start);
        temp.bindValue(i++, g_filter.End);
        temp.bindValue(i++, QStringLiteral("General"));
        temp.bindValue(i++, QStringLiteral("Poll"));
        Step(temp, 5);
    }
}

BENCHMARK(BM_HistorySearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistorySearchFloor)->Unit(benchmark::kMillisecond);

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
    g_filter = AreaMonth();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}
