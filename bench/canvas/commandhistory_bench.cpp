// The command history filled to 100,000 lines: the cost of one more line stays small however
// long the history already is.

#include "../support/gui_bench.h"
#include <benchmark/benchmark.h>

#include <QApplication>

#include "ui/widgets/pw_commandhistory.h"

namespace {

void historyApp() {
    vxbench::ensureGuiApp("canvas_bench");
}

// range(0) lines are appended before timing starts; each timed iteration appends one more.
void BM_CommandHistoryAppend(benchmark::State& state) {
    historyApp();
    PW_CommandHistory history;
    history.resize(600, 200);
    history.show();
    const int before = int(state.range(0));
    for (int i = 0; i < before; ++i)
        history.append(QStringLiteral("Command: line %1 from 0,0 to 10,%1").arg(i));
    QCoreApplication::processEvents();
    int i = before;
    for (auto _ : state) {
        history.append(QStringLiteral("Command: line %1 from 0,0 to 10,%1").arg(i++));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CommandHistoryAppend)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// All 100,000 lines in one go, per line.
void BM_CommandHistoryFill(benchmark::State& state) {
    historyApp();
    const int n = int(state.range(0));
    for (auto _ : state) {
        PW_CommandHistory history;
        history.resize(600, 200);
        history.show();
        for (int i = 0; i < n; ++i)
            history.append(QStringLiteral("Command: line %1 from 0,0 to 10,%1").arg(i));
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CommandHistoryFill)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
