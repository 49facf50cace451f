// Scan-line fill of a 50 000-edge polygon at 0.01 mm spacing: the time of one fill and the
// scan lines and segments it handled (counters "scan_lines", "segments").
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_hatchfill.h"

namespace {


// A closed polygon around the origin, radius 20 mm, its rim waving by `wave` mm `lobes`
// times: with waves every scan line crosses many edges.
std::unique_ptr<DV_EntityContainer> wavyPolygon(int edges, int lobes, double wave) {
    auto c = std::make_unique<DV_EntityContainer>(nullptr, true);
    c->reserve(std::size_t(edges));
    auto at = [&](int i) {
        const double t = DV_Math::TwoPi * i / edges;
        const double r = 20.0 + wave * std::sin(lobes * t);
        return DV_Vector(r * std::cos(t), r * std::sin(t));
    };
    for (int i = 0; i < edges; ++i)
        c->addEntity(new DV_Line(c.get(), at(i), at((i + 1) % edges)));
    c->computeBoundsDeep();
    return c;
}

void fill(benchmark::State& state, int lobes, double wave) {
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING); // keep step timings out of the timing
    auto contour = wavyPolygon(int(state.range(0)), lobes, wave);
    DV_HatchData set;
    set.enable = true;
    set.spacing = 0.01;
    set.angle = 0.3;
    DV_HatchFillStats st;
    for (auto _ : state) {
        set.result.clearParts();
        if (!set.generateFill(contour.get(), 0, &st))
            state.SkipWithError("fill refused");
        benchmark::DoNotOptimize(set.result.parts().data());
    }
    state.counters["scan_lines"] = st.scanLines;
    state.counters["segments"] = st.segments;
}

void BM_FillRoundPolygon(benchmark::State& state) { fill(state, 0, 0.0); }
void BM_FillWavyPolygon(benchmark::State& state) { fill(state, 200, 1.0); }

BENCHMARK(BM_FillRoundPolygon)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillWavyPolygon)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
