// Moving 10,000 selected lines of a drawing in one undo step: clone, move, add in place of
// the retired sources, record.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"

namespace {

std::unique_ptr<DV_Graphic> drawing(int n) {
    auto g = std::make_unique<DV_Graphic>();
    for (int i = 0; i < n; ++i) {
        auto* l = new DV_Line(g.get(), DV_Vector(i % 100, i / 100), DV_Vector(i % 100 + 0.5, i / 100));
        g->addEntity(l);
        l->setSelected(true);
    }
    return g;
}

void BM_MoveSelection(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DV_Graphic> g = drawing(n);
        state.ResumeTiming();
        DV_Modification m(g.get(), nullptr, true);
        DV_MoveData d;
        d.offset = DV_Vector(1, 1);
        m.move(d);
        if (g->countUndoCycles() != 1 || g->count() != unsigned(2 * n))
            state.SkipWithError("expected one undo step and every source replaced");
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MoveSelection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The second move of the same selection: every clone finds an undone version to take the
// place of.
void BM_MoveTwice(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DV_Graphic> g = drawing(n);
        DV_Modification first(g.get(), nullptr, true);
        DV_MoveData d;
        d.offset = DV_Vector(1, 1);
        first.move(d);
        state.ResumeTiming();
        DV_Modification m(g.get(), nullptr, true);
        m.move(d);
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MoveTwice)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
