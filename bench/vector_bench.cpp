/*
 * Google Benchmark cases for the 2D vector type. They time element-wise arithmetic and distance
 * over 1024 points, in-place rotation and matrix transforms of 1024 or 65536 points, and the
 * closest-point search of a solution set of 8 or 4096 points. Each case reports items processed,
 * so results for different sizes can be compared per point.
 */
#include <cmath>
#include <cstddef>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/base/dv_vector.h"

namespace {

// Deterministic spread of points without pulling in a random engine.
std::vector<DV_Vector> makePoints(std::size_t n) {
    std::vector<DV_Vector> pts;
    pts.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        // Multiplying the index by 37.1 and 91.7 and taking the remainder spreads the points over
        // x in [-250, 250) and y in [-150, 150). For i = 1, x = 37.1 - 250 = -212.9 and y = 91.7 -
        // 150 = -58.3.
        pts.emplace_back(std::fmod(t * 37.1, 500.0) - 250.0, std::fmod(t * 91.7, 300.0) - 150.0);
    }
    return pts;
}

void BM_VectorArithmetic(benchmark::State& state) {
    const auto pts = makePoints(1024);
    for (auto _ : state) {
        DV_Vector acc(0.0, 0.0);
        for (const DV_Vector& p : pts) acc = acc + p * 0.5 - DV_Vector(1.0, 1.0);
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_VectorArithmetic);

void BM_VectorDistance(benchmark::State& state) {
    const auto pts = makePoints(1024);
    const DV_Vector origin(3.0, 4.0);
    for (auto _ : state) {
        double sum = 0.0;
        for (const DV_Vector& p : pts) sum += origin.distanceTo(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_VectorDistance);

void BM_RotatePoints(benchmark::State& state) {
    auto pts = makePoints(static_cast<std::size_t>(state.range(0)));
    const DV_Vector center(10.0, -5.0);
    const DV_Vector angle(0.01);
    for (auto _ : state) {
        // The points are rotated in place and never reset, so each iteration starts from the
        // previous result. ClobberMemory keeps those writes from being optimised away.
        rotatePoints(pts, center, angle);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RotatePoints)->Arg(1 << 10)->Arg(1 << 16);

void BM_TransformPoints(benchmark::State& state) {
    auto pts = makePoints(static_cast<std::size_t>(state.range(0)));
    const double c = std::cos(0.01), s = std::sin(0.01);
    // {c, -s, s, c} is a rotation by 0.01 radians written as four numbers. Together with the small
    // offset, the points move only a little on each pass.
    const double matrix[4] = {c, -s, s, c};
    const double offset[2] = {0.001, -0.001};
    for (auto _ : state) {
        transformPoints(pts, matrix, offset);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TransformPoints)->Arg(1 << 10)->Arg(1 << 16);

void BM_SolutionsGetClosest(benchmark::State& state) {
    const DV_VectorSolutions sol(makePoints(static_cast<std::size_t>(state.range(0))));
    const DV_Vector probe(12.5, -7.25);
    for (auto _ : state) {
        double dist = 0.0;
        std::size_t index = 0;
        benchmark::DoNotOptimize(sol.getClosest(probe, &dist, &index));
        benchmark::DoNotOptimize(dist);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SolutionsGetClosest)->Arg(8)->Arg(1 << 12);

}  // namespace
