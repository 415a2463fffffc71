// Recording one 60-object reply into History.db (the reply moves its waiting
// request into the group tables), against the floor: a bare prepared insert
// of the same rows in one transaction. Also the seeding of a year of a
// 50-booster fleet, timed once. run.sh prints the ratio.
#include "history/HistoryRecorder.h"
#include "history/HistorySchema.h"
#include "history/HistorySeed.h"
#include "store/NetD.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// Both reply benchmarks take their input from Reply, which fills the shared dictionary on first
// use, and write to a History.db in a temporary folder of their own. BM_RecordReply files the
// waiting request with the clock stopped and times the reply with its flush; the floor prepares
// one insert for each group table beforehand and times a transaction a pass. Their files grow from
// pass to pass. The seeding benchmark needs neither the dictionary nor the reply and makes a new
// file.
constexpr int Objects = 60;

void LoadDictionary()
{
    // The benchmark library may call a benchmark function several times while it looks for an
    // iteration count, so the flag keeps the database load out of the later calls.
    static bool loaded = false;
    if (loaded) return;
    TdmNet db(QStringLiteral(ORBEL_LOCALDATA_PATH));
    Public().Dict.Load(db.qryLocal());
    loaded = true;
}

// A reply of 60 parameters of equipment type 01 as the relay resolves it,
// spread over the groups as the dictionary has them.
TCommPackList Reply()
{
    LoadDictionary();
    QStringList codes = Public().Dict.lstParamProperty.keys();
    // Sorting makes the choice of parameters the same on each run, whatever order keys() gives.
    codes.sort();
    TCommPackList lst;
    for (const QString& code : codes) {
        const TParameterRecord* r = Public().Dict.Record(code);
        if (!r || r->NameForType(QStringLiteral("01")).isEmpty()) continue;
        TCommPackInfo item;
        item.ParamCode = code;
        item.Name = r->NameForType(QStringLiteral("01"));
        // The list's size before the append gives the value: 0, 3, 6 up to 69 for the 24th item,
        // then 72 % 70 = 2.
        item.DestContent = QString::number(lst.size() * 3 % 70);
        lst << item;
        // A dictionary with fewer named parameters gives a shorter list, and both benchmarks then
        // work on that.
        if (lst.size() == Objects) break;
    }
    return lst;
}

void BM_RecordReply(benchmark::State& state)
{
    const TCommPackList reply = Reply();
    QTemporaryDir dir;
    History::THistoryRecorder rec;
    // A day, 86,400,000 ms, which still fits an int, so that no request counts as unanswered
    // during the run.
    rec.SetNoReplyMs(24 * 3600 * 1000);
    if (!rec.Open(dir.filePath(QStringLiteral("History.db"))).isEmpty()) {
        state.SkipWithError("History.db did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        rec.RequestSent(QStringLiteral("OBL010001"), QStringLiteral("Lobby"), QStringLiteral("01"), QString(), QStringLiteral("7E"), QString(), QStringLiteral("Poll"), true);
        // Writes the request out now, so that its cost does not fall into the timed flush below.
        rec.Flush();
        // No event loop runs here, so events posted to the recorder would pile up from pass to
        // pass.
        QCoreApplication::removePostedEvents(&rec);
        state.ResumeTiming();
        rec.ReplyReceived(QStringLiteral("OBL010001"), reply);
        rec.Flush();
    }
}
BENCHMARK(BM_RecordReply);

void BM_RecordReplyFloor(benchmark::State& state)
{
    const TCommPackList reply = Reply();
    QTemporaryDir dir;
    const QString connection = QStringLiteral("floor");
    {
        if (!History::Open(dir.filePath(QStringLiteral("History.db")), connection).isEmpty()) {
            state.SkipWithError("History.db did not open");
            return;
        }
        QSqlDatabase db = QSqlDatabase::database(connection);
        std::array<std::unique_ptr<QSqlQuery>, 7> inserts;
        const QStringList tables = History::GroupTables();
        for (int g = 0; g < 7; ++g) {
            inserts[g] = std::make_unique<QSqlQuery>(db);
            inserts[g]->prepare(QStringLiteral("INSERT INTO %1 (SiteName, ParamFlag, ParamName, QueryTime, ReturnTime,"
                                               " QueryValue, QueryMode, QueryResult) VALUES (?,?,?,?,?,?,?,?)")
                                    .arg(tables.at(g)));
        }
        // What the floor is handed: the rows, their tables already known.
        std::vector<int> groups;
        // The flag read as a number is the index into inserts, so it must lie between 0 and 6: a
        // flag of 3 goes to the fourth table. Record cannot be null here, as Reply skipped codes
        // without one.
        for (const TCommPackInfo& item : reply) groups.push_back(Public().Dict.Record(item.ParamCode)->Flag.toInt());
        const QString site = QStringLiteral("Lobby"), mode = QStringLiteral("Poll");
        const QString queried = QStringLiteral("2026-05-04 10:00:00"), returned = QStringLiteral("2026-05-04 10:00:01");
        for (auto _ : state) {
            db.transaction();
            for (qsizetype i = 0; i < reply.size(); ++i) {
                QSqlQuery& q = *inserts[size_t(groups[size_t(i)])];
                q.bindValue(0, site);
                q.bindValue(1, reply[i].ParamCode);
                q.bindValue(2, reply[i].Name);
                q.bindValue(3, queried);
                q.bindValue(4, returned);
                q.bindValue(5, reply[i].DestContent);
                q.bindValue(6, mode);
                q.bindValue(7, 0);
                q.exec();
            }
            db.commit();
        }
        for (auto& q : inserts) q.reset();
    }
    // Qt wants no database handle or query left on a connection when it is removed, which is why
    // db and inserts live in the block that has just closed.
    QSqlDatabase::removeDatabase(connection);
}
BENCHMARK(BM_RecordReplyFloor);

// The seeding the other history benchmarks start from, once.
void BM_SeedFleetYear(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        QElapsedTimer t;
        t.start();
        const History::TSeedResult r = History::SeedFile(dir.filePath(QStringLiteral("History.db")));
        // Read before the folder is deleted, and started after it was made, so neither is in the
        // figure. UseManualTime makes the library take this value, in seconds.
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!r.Error.isEmpty()) state.SkipWithError(qPrintable(r.Error));
        state.counters["rows"] = double(r.GroupRows + r.AlarmRows + r.TempRows);
    }
}
BENCHMARK(BM_SeedFleetYear)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt's SQL drivers are plugins and need the application object to exist before a database is
    // opened.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
