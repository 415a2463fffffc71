// Filling the history window's query grid with a search's result of 1,000,
// 10,000 and 100,000 rows, against a bare QTableWidget of the same columns
// filled with the same texts and its columns fitted to them, as the window
// fits its own.
#include "historywin/CheckStringGridU.h"
#include "historywin/HistoryF.h"

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>
#include <benchmark/benchmark.h>

namespace {

// One searched parameter a row, all in the first group.
TParamInfoList Rows(int count)
{
    TParamInfoList rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto info = std::make_unique<TParamInfo>();
        TParamRecord& b = info->Body;
        // Fifty rows share a booster: rows 0 to 49 are Booster 001, row 50 starts Booster 002.
        // Three digits are a minimum width, so 100,000 rows end at Booster 2000.
        b.SiteName = QStringLiteral("Booster %1").arg(i / 50 + 1, 3, 10, QLatin1Char('0'));
        // Codes run from 0100 to 0131 within a booster and then start over; row 10 gives 010A.
        b.ParamCode = QStringLiteral("%1").arg(0x0100 + i % 50, 4, 16, QLatin1Char('0')).toUpper();
        b.Name = QStringLiteral("LTE-A Uplink Output Power");
        b.Flag = 0;
        b.Count = 1;
        b.AddRecord(QStringLiteral("2026-03-01 08:00:00"), QStringLiteral("2026-03-01 08:00:02"), QStringLiteral("21.5"),
                    QStringLiteral("General Success"));
        rows.push_back(std::move(info));
    }
    return rows;
}

// The texts of a row as the window shows them.
QStringList Texts(const TParamRecord& b)
{
    return {b.SiteName,          QStringLiteral("0x") + b.ParamCode, b.Name,           QString::number(b.Count),
            b.QueryTime.value(0), b.ReturnTime.value(0),             b.Value.value(0), b.State.value(0)};
}

void BM_HistoryGridFill(benchmark::State& state)
{
    TfrmHistory w;
    w.findChild<QTabWidget*>(QStringLiteral("pcHistory"))->setCurrentIndex(1);
    w.resize(1000, 700);
    w.show();
    const int count = int(state.range(0));
    for (auto _ : state) {
        // ShowQueryRows is handed the rows by move, so a pass needs a new list, built with the
        // clock stopped.
        state.PauseTiming();
        TParamInfoList rows = Rows(count);
        state.ResumeTiming();
        w.ShowQueryRows(std::move(rows));
    }
    // Group 0 is the one Rows puts its parameters in through Flag. If no grid has this name the
    // counter shows 0.
    const auto* grid = w.findChild<TCheckStringGrid*>(QStringLiteral("pn") + TfrmHistory::GroupStem(0) +
                                                      QStringLiteral("Grid"));
    state.counters["rows"] = grid ? grid->rowCount() : 0;
}

void BM_HistoryGridFloor(benchmark::State& state)
{
    QTableWidget t(1, 9);
    t.resize(1000, 600);
    t.show();
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const TParamInfoList rows = Rows(count);
        state.ResumeTiming();
        // Emptying the table is inside the timed part, so from the second pass on the floor also
        // pays for deleting the previous pass's items.
        t.clearContents();
        t.setRowCount(1);
        t.setRowCount(count);
        for (int r = 0; r < count; ++r) {
            const QStringList texts = Texts(rows[size_t(r)]->Body);
            // The eight texts go to columns 1 to 8 and column 0 stays empty. The table owns the
            // items and frees them when it is cleared.
            for (int c = 0; c < texts.size(); ++c) t.setItem(r, c + 1, new QTableWidgetItem(texts.at(c)));
        }
        t.setCurrentCell(count - 1, 1);
        t.resizeColumnsToContents();
    }
    state.counters["rows"] = t.rowCount();
}

BENCHMARK(BM_HistoryGridFill)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryGridFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin as it is built. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows, so whatever is left is a mistyped one and ends
    // the run before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
