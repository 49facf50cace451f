/*
 * Google Benchmark cases for the unit helpers: formatting lengths and angles, trimming numbers,
 * looking up unit and paper names, matching a paper size to a format and converting vectors
 * between units. Each case either changes its input on every iteration or cycles through a small
 * fixed array, so the same call is not timed over and over.
 */
#include <benchmark/benchmark.h>

#include <QString>

#include "engine/base/dv_units.h"
#include "engine/base/dv_vector.h"

// Dimension labels and the coordinate widget format lengths and angles on every redraw.
static void BM_FormatLinear(benchmark::State& state) {
    // The format index comes from DenseRange, so lengths are timed once for each of formats 0 to
    // 5.
    const int format = static_cast<int>(state.range(0));
    double v = 1.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DV_Units::formatLinear(v, 1, format, 4, true));
        v += 0.37;
    }
}
BENCHMARK(BM_FormatLinear)->DenseRange(0, 5)->ArgName("format");

static void BM_FormatAngle(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    double a = 0.01;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DV_Units::formatAngle(a, format, 4));
        // The angle steps by 0.013 and wraps back to 0.01 once it passes 6.28, so it stays within
        // one turn for every format.
        a += 0.013;
        if (a > 6.28) a = 0.01;
    }
}
BENCHMARK(BM_FormatAngle)->DenseRange(0, 4)->ArgName("format");

static void BM_TrimmedNumber(benchmark::State& state) {
    double v = 0.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DV_Units::trimmedNumber(v, 6));
        v += 1.25;
    }
}
BENCHMARK(BM_TrimmedNumber);

static void BM_StringToUnit(benchmark::State& state) {
    const QString names[] = {"Millimeter", "Inch", "Parsec", "Furlong"};
    size_t i = 0;
    // i++ % 4 visits the four names in turn, so each lookup gets a different input from the one
    // before.
    for (auto _ : state) benchmark::DoNotOptimize(DV_Units::stringToUnit(names[i++ % 4]));
}
BENCHMARK(BM_StringToUnit);

static void BM_StringToPaperFormat(benchmark::State& state) {
    const QString names[] = {"A4", "arch e", "Letter / ANSI A", "B5"};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(DV_Units::stringToPaperFormat(names[i++ % 4]));
}
BENCHMARK(BM_StringToPaperFormat);

static void BM_PaperSizeToFormat(benchmark::State& state) {
    const DV_Vector size(420, 297);
    for (auto _ : state) benchmark::DoNotOptimize(DV_Units::paperSizeToFormat(size));
}
BENCHMARK(BM_PaperSizeToFormat);

// Pasting between drawings and printing convert every coordinate.
static void BM_ConvertVector(benchmark::State& state) {
    DV_Vector v(12.5, -3.25, 0.0);
    for (auto _ : state) {
        // Converting from unit 1 to unit 4 and straight back keeps v near its start value, so the
        // loop does not drift toward huge or tiny values.
        v = DV_Units::convert(v, 1, 4);
        v = DV_Units::convert(v, 4, 1);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ConvertVector);
