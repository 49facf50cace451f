/*
 * Times one call to the DV_System singleton accessor per iteration.
 */
#include <benchmark/benchmark.h>
#include "engine/base/dv_system.h"

static void BM_SystemInstance(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DV_System::instance());
}
BENCHMARK(BM_SystemInstance);
