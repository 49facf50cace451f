// Polylines as the marking threads and the offset tools meet them: sampling a long chain
// with bulges, and offsetting a long closed (and open) chain.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_polyline.h"

namespace {

// A wavy ring (or nine tenths of one, left open): concave and convex stretches, so the
// offset has real joins to make.
std::vector<DV_PolylineVertex> wavyRing(int n, double bulge, double turn = 1.0) {
    std::vector<DV_PolylineVertex> v;
    v.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        // Vertex i sits at angle 2π·turn·i/n. With turn 1 the last vertex stops one step short of
        // the first. With turn 0.9 and n 10000 it sits near 324 degrees, which leaves a gap.
        const double a = 2.0 * DV_Math::Pi * turn * i / n;
        // Per full turn the radius swings 40 times between 97 and 103 around its base of 100.
        const double r = 100.0 + 3.0 * std::sin(40.0 * a);
        // Only odd vertices carry the bulge, so a bulge of 0.0 gives a ring of straight segments.
        v.push_back({DV_Vector(r * std::cos(a), r * std::sin(a)), (i % 2) ? bulge : 0.0});
    }
    return v;
}

// A long zig-zag with every other segment an arc.
std::unique_ptr<DV_Polyline> bulgedChain(int n) {
    std::vector<DV_PolylineVertex> v;
    v.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        v.push_back({DV_Vector(i * 1.0, (i % 2) * 0.5), (i % 2) ? 0.4 : 0.0});
    auto p = std::make_unique<DV_Polyline>(nullptr);
    p->appendVertexList(v);
    return p;
}

void BM_SampleBulgedPolyline(benchmark::State& state) {
    const std::unique_ptr<DV_Polyline> p = bulgedChain(int(state.range(0)));
    std::size_t points = 0;
    for (auto _ : state) {
        const DV_VectorSolutions s = p->samplePoints(0.05, true);
        // Holds only the last iteration's count, which the counter below reports.
        points = s.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
    // Items are counted as vertices, not as sampled points.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SampleBulgedPolyline)->Arg(100000)->Unit(benchmark::kMillisecond);

void offsetClosed(benchmark::State& state, const DV_Vector& toward, double bulge) {
    DV_Polyline ring(nullptr);
    ring.appendVertexList(wavyRing(int(state.range(0)), bulge));
    ring.setClosed(true);
    for (auto _ : state) {
        state.PauseTiming();
        // The clone is made with the clock paused, so every timed offset starts from the same ring
        // and the copy is not measured.
        std::unique_ptr<DV_Polyline> p(static_cast<DV_Polyline*>(ring.clone()));
        state.ResumeTiming();
        const bool done = p->offset(toward, 1.0);
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// (1000, 1000) lies far outside a ring of radius about 100, while (0, 0) below is its centre.
void BM_OffsetClosedPolylineGrow(benchmark::State& state) { offsetClosed(state, DV_Vector(1000, 1000), 0.0); }
BENCHMARK(BM_OffsetClosedPolylineGrow)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_OffsetClosedPolylineShrink(benchmark::State& state) { offsetClosed(state, DV_Vector(0, 0), 0.0); }
BENCHMARK(BM_OffsetClosedPolylineShrink)->Arg(10000)->Unit(benchmark::kMillisecond);

// Same target as the grow case, with bulge 0.05 on the odd vertices.
void BM_OffsetClosedBulgedPolyline(benchmark::State& state) { offsetClosed(state, DV_Vector(1000, 1000), 0.05); }
BENCHMARK(BM_OffsetClosedBulgedPolyline)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_OffsetOpenPolyline(benchmark::State& state) {
    DV_Polyline chain(nullptr);
    // Nine tenths of a turn and no setClosed, so the chain stays open.
    chain.appendVertexList(wavyRing(int(state.range(0)), 0.05, 0.9));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DV_Polyline> p(static_cast<DV_Polyline*>(chain.clone()));
        state.ResumeTiming();
        const bool done = p->offset(DV_Vector(0, 0), 1.0);
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OffsetOpenPolyline)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
