// Auto-connection and duplicate removal on 20,000 strokes: a field of small open squares
// whose sides stop short of their corners, and a hatch-like grid of crossing strokes.
// Both search neighbours through a grid, so the time grows about linearly with the count.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/geometry/dv_modifyvxq.h"

namespace {

// n strokes as open squares of side 1 on a 2-unit pitch, each side 0.004 short of its corners.
void openSquares(DV_Graphic& g, int strokes) {
    const double s = 0.004;
    const int squares = strokes / 4;
    const int perRow = int(std::ceil(std::sqrt(double(squares))));
    for (int i = 0; i < squares; ++i) {
        const double x = 2.0 * (i % perRow), y = 2.0 * (i / perRow);
        const DV_Vector p[4] = {DV_Vector(x, y), DV_Vector(x + 1, y), DV_Vector(x + 1, y + 1),
                                DV_Vector(x, y + 1)};
        for (int k = 0; k < 4; ++k) {
            const DV_Vector a = p[k], b = p[(k + 1) % 4];
            const DV_Vector d = (b - a);
            auto* l = new DV_Line(&g, a + d * s, b - d * s);
            g.addEntity(l);
            l->setSelected(true);
        }
    }
}

// n strokes as short segments crossing their neighbours: rows of horizontal and vertical
// dashes on a unit pitch, each 1.5 long, so every dash crosses a few others.
void crossingDashes(DV_Graphic& g, int strokes) {
    const int half = strokes / 2;
    const int perRow = int(std::ceil(std::sqrt(double(half))));
    for (int i = 0; i < half; ++i) {
        const double x = i % perRow, y = i / perRow;
        auto* h = new DV_Line(&g, DV_Vector(x - 0.25, y + 0.5), DV_Vector(x + 1.25, y + 0.5));
        auto* v = new DV_Line(&g, DV_Vector(x + 0.5, y - 0.25), DV_Vector(x + 0.5, y + 1.25));
        g.addEntity(h);
        g.addEntity(v);
        h->setSelected(true);
        v->setSelected(true);
    }
}

void BM_AutoConnection(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto* g = new DV_Graphic();
        openSquares(*g, n);
        state.ResumeTiming();
        DV_ModifyVXQ m(g, nullptr, true);
        m.setLength(0.01);
        if (!m.autoConnection())
            state.SkipWithError("nothing connected");
        state.PauseTiming();
        delete g;
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_AutoConnection)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RemoveDuplicates(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto* g = new DV_Graphic();
        crossingDashes(*g, n);
        state.ResumeTiming();
        DV_ModifyVXQ m(g, nullptr, true);
        m.setLength(0.1);
        if (!m.removeDuplicatePoint())
            state.SkipWithError("no crossing found");
        state.PauseTiming();
        delete g;
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RemoveDuplicates)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
