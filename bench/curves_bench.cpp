// Point sampling of many curves, as the marking threads do it for a whole document.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"

namespace {

// Every curve is sampled with kStep as the first argument of samplePoints.
constexpr int kCurves = 100000;
constexpr double kStep = 0.05;

// make(i) is called for i from 0 to kCurves - 1, and each returned pointer passes into a
// unique_ptr that then owns it.
template <typename Make>
std::vector<std::unique_ptr<DV_Entity>> makeMany(Make make)
{
    std::vector<std::unique_ptr<DV_Entity>> v;
    v.reserve(kCurves);
    for (int i = 0; i < kCurves; ++i)
        v.emplace_back(make(i));
    return v;
}

void sampleAll(benchmark::State& state, const std::vector<std::unique_ptr<DV_Entity>>& curves)
{
    // Points add up over all iterations. The curves never change, so dividing by the iteration
    // count gives the points of one pass.
    std::size_t points = 0;
    for (auto _ : state) {
        for (const auto& c : curves) {
            DV_VectorSolutions p = c->samplePoints(kStep, false);
            points += p.size();
            benchmark::DoNotOptimize(p);
        }
    }
    state.counters["points/iter"] = benchmark::Counter(double(points) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kCurves);
}

void BM_SampleArcs(benchmark::State& state)
{
    // Static, so the 100,000 arcs are built once on the first call, outside the timed loop, and
    // reused by later runs. Centres fill rows of 100: i = 250 gives (50, 2). The radius cycles
    // from 1.0 to 1.6.
    static const auto curves = makeMany([](int i) {
        return new DV_Arc(nullptr, DV_ArcData(DV_Vector(i % 100, i / 100), 1.0 + (i % 7) * 0.1, 0.1 * (i % 13),
                                              2.0 + 0.1 * (i % 11), i % 2 == 0));
    });
    sampleAll(state, curves);
}

void BM_SampleCircles(benchmark::State& state)
{
    static const auto curves = makeMany([](int i) {
        // The centre and radius follow the same pattern as the arcs. The other values cycle with
        // i.
        return new DV_Circle(nullptr, DV_CircleData(DV_Vector(i % 100, i / 100), 1.0 + (i % 7) * 0.1, 10.0 * (i % 36),
                                                    360.0, i % 2));
    });
    sampleAll(state, curves);
}

void BM_SampleEllipses(benchmark::State& state)
{
    static const auto curves = makeMany([](int i) {
        // Every third ellipse gets 0.0 for the two later values and the others get 0.4 and 4.0.
        // The last flag alternates with i.
        return new DV_Ellipse(nullptr, DV_EllipseData(DV_Vector(i % 100, i / 100), DV_Vector::polar(1.5, 0.1 * (i % 31)),
                                                      0.3 + 0.05 * (i % 10), i % 3 == 0 ? 0.0 : 0.4,
                                                      i % 3 == 0 ? 0.0 : 4.0, i % 2 == 0));
    });
    sampleAll(state, curves);
}

} // namespace

BENCHMARK(BM_SampleArcs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleEllipses)->Unit(benchmark::kMillisecond);
