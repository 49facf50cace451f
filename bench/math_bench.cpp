/*
 * Times the angle helpers, the polynomial root solvers of degree two to four, and intersections of
 * NQ_Quadratic curves. Each loop body makes one call and passes its result to
 * benchmark::DoNotOptimize, so the call cannot be dropped as unused. The two angle benchmarks walk
 * their input through a range and wrap, so the function does not see the same argument on every
 * call. The quartic and ellipse benchmarks call quiet() first, so their timings do not include
 * console output.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_vector.h"
#include "engine/base/nq_quadratic.h"

namespace {

// The solvers trace at the informational level; measure them without the console.
void quiet() {
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR);
}

void BM_CorrectAngle(benchmark::State& state) {
    // The input climbs from -50 in steps of 0.731 and wraps once it passes 50, so the call cycles
    // through about 137 different values instead of timing one constant.
    double a = -50.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DV_Math::correctAngle(a));
        a += 0.731;
        if (a > 50.0)
            a = -50.0;
    }
}
BENCHMARK(BM_CorrectAngle);

void BM_IsAngleBetween(benchmark::State& state) {
    // a runs over 0, 0.37, …, 6.66 (19 values) and then restarts, crossing the fixed bounds 5.5
    // and 1.0 on each pass.
    double a = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DV_Math::isAngleBetween(a, 5.5, 1.0, false));
        a += 0.37;
        if (a > 7.0)
            a = 0.0;
    }
}
BENCHMARK(BM_IsAngleBetween);

void BM_QuadraticSolver(benchmark::State& state) {
    // The same coefficients on every call, so each iteration solves the same equation.
    const std::vector<double> ce = {-3.0, 2.0};
    for (auto _ : state)
        benchmark::DoNotOptimize(DV_Math::quadraticSolver(ce));
}
BENCHMARK(BM_QuadraticSolver);

void BM_CubicSolver(benchmark::State& state) {
    // Three real roots take the complex branch and polish all three.
    const std::vector<double> ce = {-6.0, 11.0, -6.0};
    for (auto _ : state)
        benchmark::DoNotOptimize(DV_Math::cubicSolver(ce));
}
BENCHMARK(BM_CubicSolver);

void BM_QuarticSolver(benchmark::State& state) {
    quiet();
    // Not biquadratic: goes through the resolvent cubic and the polishing.
    const std::vector<double> ce = {1.5, -3.0, -2.0, 0.7};
    for (auto _ : state)
        benchmark::DoNotOptimize(DV_Math::quarticSolver(ce));
}
BENCHMARK(BM_QuarticSolver);

void BM_IntersectEllipses(benchmark::State& state) {
    quiet();
    // Both conics are built once, outside the loop, so only getIntersection is timed.
    const NQ_Quadratic e1 =
        NQ_Quadratic::fromEllipse(DV_Vector(0.3, -0.2, 0.0, true), DV_Vector(3, 1, 0, true), 0.4);
    const NQ_Quadratic e2 =
        NQ_Quadratic::fromEllipse(DV_Vector(-0.5, 0.4, 0.0, true), DV_Vector(-1, 2.5, 0, true), 0.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(NQ_Quadratic::getIntersection(e1, e2));
}
BENCHMARK(BM_IntersectEllipses);

void BM_IntersectCircleAndLine(benchmark::State& state) {
    // Built before the loop; each iteration times only the intersection.
    const NQ_Quadratic circle = NQ_Quadratic::fromCircle(DV_Vector(1, 2, 0, true), 3.0);
    const NQ_Quadratic line = NQ_Quadratic::fromLine(DV_Vector(-5, 0, 0, true), DV_Vector(5, 4, 0, true));
    for (auto _ : state)
        benchmark::DoNotOptimize(NQ_Quadratic::getIntersection(circle, line));
}
BENCHMARK(BM_IntersectCircleAndLine);

} // namespace
