// The field correction runs once per marked point on the marking thread: a million points
// through the full pipeline (five grid tables, red-light alignment, reversal and swap), and
// through the parametric model, each point then made the board's word as the mark thread makes
// it. Every allocation of the program is counted: the loop over the points makes none.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {
// Counts every call of the replacement operator new below.
std::atomic<long long> g_allocations{0};
} // namespace

void* operator new(std::size_t n) {
    ++g_allocations;
    // A zero-byte request is made one byte, since malloc(0) may return null and would then be
    // reported as a failed allocation.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

#include "marking/lasercore/dw_fieldcorrection.h"

namespace {

constexpr int pointCount = 1000000;

std::vector<DV_Vector> fieldPoints(double S) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> d(-S / 2, S / 2);
    // One million points, uniform over a square of side S centred on the origin; with S = 110,
    // each coordinate lies between -55 and 55.
    std::vector<DV_Vector> pts(pointCount);
    for (DV_Vector& p : pts)
        p = DV_Vector(d(gen), d(gen));
    return pts;
}

DW_OffsetMap benchTable(int n, double scale) {
    DW_OffsetMap m;
    // Keys run from 1 to n * n, and entry k is (scale·(k % 7), -scale·(k % 5)), so k = 12 at scale
    // 0.01 gives (0.05, -0.02).
    for (int k = 1; k <= n * n; ++k)
        m.insert(k, DV_Vector(scale * (k % 7), -scale * (k % 5)));
    return m;
}

void correctAll(benchmark::State& state, const CorrectionParams& p, bool red) {
    auto maps = std::make_shared<CorrectionMaps>();
    maps->offset9pointmap = benchTable(3, 0.01);
    maps->offset25pointmap = benchTable(5, 0.02);
    maps->offsetpointsmap = benchTable(7, 0.01);
    maps->offsetpoints2map = benchTable(9, 0.005);
    maps->offsetpoints3map = benchTable(33, 0.002);
    // All five tables are filled before compile, and compile runs before setup hands the maps to
    // the corrector.
    maps->compile();
    DW_FieldCorrection fc;
    fc.setup(p, maps);
    const std::vector<DV_Vector> pts = fieldPoints(p.markScope);
    long long allocations = 0;
    for (auto _ : state) {
        double sum = 0;
        // Only allocations made during the point loop are counted; building the tables, setup and
        // the point list fall outside it.
        const long long before = g_allocations.load();
        for (const DV_Vector& in : pts) {
            DV_Vector v = in;
            fc.correctPoint(v, red);
            sum += CorrectionParams::toBoardWord(v.x) + CorrectionParams::toBoardWord(v.y);
        }
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
    state.counters["allocs_per_point"] = double(allocations) / (double(state.iterations()) * pointCount);
    // kIsRate divides by the elapsed time and kInvert flips the result, giving seconds per point.
    state.counters["ns_per_point"] = benchmark::Counter(
        double(state.iterations()) * pointCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CorrectMillionPointsFiveTables(benchmark::State& state) {
    CorrectionParams p;
    p.markScope = 110;
    // Every table is enabled, together with red scaling and offset, X reversal and the X/Y swap.
    p.gridEnable = p.point9Enable = p.point25Enable = p.pointsEnable = p.points2Enable = p.points3Enable = 1;
    p.redScaleX = 1.01;
    p.redOffsetY = 0.3;
    p.reverseX = p.swapXY = true;
    correctAll(state, p, true);
}
BENCHMARK(BM_CorrectMillionPointsFiveTables)->Unit(benchmark::kMillisecond);

void BM_CorrectMillionPointsModel(benchmark::State& state) {
    // No table enable is set here; the fields set are scale, barrel, tilt, trapezoid and Y
    // reversal.
    CorrectionParams p;
    p.markScope = 110;
    p.scaleX = 1.02;
    p.barrelX = 0.97;
    p.barrelY = 1.02;
    p.tiltX = 1.001;
    p.trapezoidY = 0.99;
    p.reverseY = true;
    correctAll(state, p, false);
}
BENCHMARK(BM_CorrectMillionPointsModel)->Unit(benchmark::kMillisecond);

} // namespace
