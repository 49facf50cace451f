// Spline building and sampling at the sizes a big imported drawing brings.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/entities/dv_spline.h"
#include "engine/entities/nq_splinepoints.h"

namespace {

constexpr int kSplines = 10000;
constexpr int kControlPoints = 20;
constexpr int kFitPoints = 1000;

// Deterministic wavy control polygons spread over a 100 x 100 mm field.
std::vector<std::unique_ptr<DV_Spline>> makeCubicSplines()
{
    std::vector<std::unique_ptr<DV_Spline>> v;
    v.reserve(kSplines);
    for (int s = 0; s < kSplines; ++s) {
        // Every tenth spline (s % 10 == 0) gets true for the second argument.
        DV_SplineData d(3, s % 10 == 0);
        // Start points lie 1 mm apart on a 100 × 100 grid, and each polygon spans 0.8 × 19 = 15.2
        // mm in x.
        const double x0 = (s % 100) * 1.0, y0 = (s / 100) * 1.0;
        // The amplitude ranges from 0.5 to 2.1 over the 17 values of s % 17.
        const double amp = 0.5 + 0.1 * (s % 17);
        for (int i = 0; i < kControlPoints; ++i)
            d.controlPoints.emplace_back(x0 + 0.8 * i, y0 + amp * std::sin(0.9 * i + 0.1 * s));
        v.push_back(std::make_unique<DV_Spline>(nullptr, d));
    }
    return v;
}

void BM_SampleCubicSplines(benchmark::State& state)
{
    // Built once on the first run and kept for later runs, so building the splines is never timed.
    static const auto splines = makeCubicSplines();
    std::size_t points = 0;
    for (auto _ : state) {
        for (const auto& s : splines) {
            // Regenerated on every iteration, so each pass times a full rebuild of all 10,000
            // splines.
            s->update();
            points += s->getPoints().size();
        }
    }
    // points adds up over all iterations, so it is divided by the iteration count and by kSplines
    // to give an average per spline.
    state.counters["points/spline"] =
        benchmark::Counter(double(points) / double(state.iterations()) / kSplines);
    state.SetItemsProcessed(state.iterations() * kSplines);
}

void BM_SplineThroughFitPoints(benchmark::State& state)
{
    NQ_SplinePointsData d(false, false);
    for (int i = 0; i < kFitPoints; ++i)
        d.fitPoints.emplace_back(0.5 * i, 20.0 * std::sin(0.05 * i) + 3.0 * std::cos(0.7 * i));
    std::size_t points = 0;
    for (auto _ : state) {
        // A new spline on each iteration, so construction, update and sampling are all timed
        // together.
        NQ_SplinePoints s(nullptr, d);
        s.update();
        DV_VectorSolutions p = s.samplePoints(0.05, false);
        points += p.size();
        benchmark::DoNotOptimize(p);
    }
    state.counters["points"] = benchmark::Counter(double(points) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kFitPoints);
}

} // namespace

BENCHMARK(BM_SampleCubicSplines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplineThroughFitPoints)->Unit(benchmark::kMillisecond);
