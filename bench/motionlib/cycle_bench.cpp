// The motion library's 1 ms cycle and its marking list against the controller emulator, which runs in a
// child process on the far end of a veth pair (needs root; skipped otherwise): the period of the cycle
// (median, 99th percentile and worst, idle and with every core of the process busy), and how fast a
// marking list streams to the marking station.
#include "axctl_net.h"
#include "link/ax_steps.h"

// The emulator and the wire are the tests' own; compiled in here so the benchmark needs no test library.
#include "../../tests/motionlib/support/controller_emulator.cpp"
#include "../../tests/support/netns_rig.cpp"
#include "../../tests/support/rig_socket.cpp"
#include "../support/device_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Wire {
    bool ok = false;
    std::string why;
    pid_t child = -1;
    std::string shm;
};

void stopChild();

Wire& wire() {
    static Wire w;
    static std::once_flag once;
    std::call_once(once, [] {
        vxtest::NetnsRigOptions options;
        options.prefix = "axnet";
        options.deviceMac = "00:0a:35:01:fe:c0";
        vxtest::NetnsRig::configure(options);
        vxtest::NetnsRig* rig = vxtest::NetnsRig::get();
        if (!rig) {
            w.why = vxtest::NetnsRig::skipReason();
            return;
        }
        w.shm = "/axnet_bench_" + std::to_string(getpid());
        setenv("AXCTL_NET_SHM", w.shm.c_str(), 1);
        setenv("AXCTL_NET_ADAPTER", rig->hostIf.c_str(), 1);
        w.child = vxbench::forkEmulator([rig] {
            axtest::ControllerEmulator controller(*rig);
            controller.setStation(0, 5, 0x05003000);
            controller.listWordsPerMs = 1000000; // the controller never holds the stream back
            controller.logList = false;
            for (;;)
                pause();
        });
        std::atexit(stopChild);
        AXF_Set_Card_Number_Net(1);
        const uint16_t numbers[1] = {0};
        const int16_t types[1] = {5};
        w.ok = vxbench::connectWithRetries([&] { return AXF_Open_Net(1, numbers, types) == 0; });
        if (!w.ok)
            w.why = "the controller emulator did not answer the open";
    });
    return w;
}

void stopChild() {
    Wire& w = wire();
    AXF_Close_Net();
    vxbench::killEmulator(w.child);
    shm_unlink(w.shm.c_str());
}

bool ready(benchmark::State& state) {
    return vxbench::emulatorReady(state, wire().ok, "controller emulator", wire().why);
}

// Periods between the cycle thread's wake-ups over the last second, in microseconds.
void measurePeriods(benchmark::State& state) {
    std::vector<double> periods;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        std::vector<int64_t> t(1000);
        const int n = axnet::recentTickTimes(t.data(), int(t.size()));
        for (int k = 1; k < n; ++k)
            periods.push_back(double(t[size_t(k)] - t[size_t(k) - 1]) / 1000.0);
    }
    std::sort(periods.begin(), periods.end());
    if (periods.empty())
        return;
    state.counters["p50_us"] = vxbench::percentile(periods, 50);
    state.counters["p99_us"] = vxbench::percentile(periods, 99);
    state.counters["max_us"] = periods.back();
    state.counters["min_us"] = periods.front();
    int16_t link = AXF_Get_Link_State_Net(0);
    state.counters["link_ok"] = link == 0 ? 1 : 0;
}

void BM_CyclePeriodIdle(benchmark::State& state) {
    if (!ready(state))
        return;
    measurePeriods(state);
}
BENCHMARK(BM_CyclePeriodIdle)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every core the process may run on kept busy by threads of normal priority.
void BM_CyclePeriodUnderLoad(benchmark::State& state) {
    if (!ready(state))
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    const int cores = CPU_COUNT(&set);
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    for (int k = 0; k < cores; ++k)
        load.emplace_back([&stop] {
            std::vector<uint32_t> memory(1 << 20);
            uint32_t x = 1;
            while (!stop) {
                for (uint32_t& m : memory)
                    m = x = x * 1664525u + 1013904223u;
                benchmark::DoNotOptimize(memory.data());
            }
        });
    measurePeriods(state);
    stop = true;
    for (std::thread& t : load)
        t.join();
    state.counters["load_threads"] = cores;
}
BENCHMARK(BM_CyclePeriodUnderLoad)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A list of moves from open to the end of its execution on the controller.
void BM_ListThroughput(benchmark::State& state) {
    if (!ready(state))
        return;
    const int moves = int(state.range(0));
    int64_t words = 0;
    for (auto _ : state) {
        AXF_Marking_Buffer_Stop_Net(0);
        AXF_Marking_Buffer_Open_Net(0);
        for (int k = 0; k < moves; ++k)
            AXF_Marking_Buffer_2DW_XYZ_Net(1, uint16_t(k), uint16_t(-k), 1000, 0);
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Start_Net(0);
        int16_t busy = 1;
        while (AXF_Marking_Buffer_Get_State_Net(&busy, 0) == 0 && busy)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        words += (int64_t(moves) * 2 + 255) / 256 * 256;
    }
    state.counters["words_per_s"] = benchmark::Counter(double(words), benchmark::Counter::kIsRate);
    state.counters["blocks_per_s"] = benchmark::Counter(double(words) / 256, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListThroughput)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
