// List streaming, immediate-command latency and idle CPU of the board library against the board emulator,
// which runs in a child process on the far end of a veth pair (needs root; skipped otherwise). CPU figures
// are this process's only: the library's threads, not the emulator's.
#include "vx_sdk.h"
#include "vxsdkhandler.h"

// The emulator and the wire are the tests' own; compiled in here so the benchmark needs no test library.
#include "../../tests/boardlib/support/board_emulator.cpp"
#include "../../tests/support/netns_rig.cpp"
#include "../../tests/support/rig_socket.cpp"
#include "../support/device_bench.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Wire {
    bool ok = false;
    std::string why;
    pid_t child = -1;
    // Shared with the emulator's process: the delay before each of its replies, in microseconds.
    std::atomic<int>* replyDelayUs = nullptr;
};

void stopChild();

Wire& wire() {
    static Wire w;
    static std::once_flag once;
    std::call_once(once, [] {
        spdlog::set_level(spdlog::level::off); // the host decides where the library's log goes: nowhere here
        vxtest::NetnsRig* rig = vxtest::NetnsRig::get();
        if (!rig) {
            w.why = vxtest::NetnsRig::skipReason();
            return;
        }
        void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) {
            w.why = "no shared memory for the emulator's settings";
            return;
        }
        w.replyDelayUs = new (shared) std::atomic<int>(0);
        w.child = vxbench::forkEmulator([rig] {
            vxtest::BoardEmulator board(*rig);
            board.entriesPerMs = 1000000; // the board never holds the stream back
            for (;;) {
                board.replyDelayUs = w.replyDelayUs->load();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        std::atexit(stopChild);
        vxlib::VXSDKHandler::instance().setAdapterName(rig->hostIf);
        VX_SDK sdk;
        w.ok = vxbench::connectWithRetries([&] { return sdk.connectCard(0, nullptr, nullptr) >= 0; });
        if (!w.ok)
            w.why = "the board emulator did not answer the device probe";
    });
    return w;
}

void stopChild() {
    Wire& w = wire();
    vxlib::VXSDKHandler::instance().disconnectCard();
    vxbench::killEmulator(w.child);
}

bool ready(benchmark::State& state) {
    return vxbench::emulatorReady(state, wire().ok, "board emulator", wire().why);
}

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Sets the emulator's reply delay and gives its process time to take it.
void setReplyDelay(int us) {
    if (wire().replyDelayUs->exchange(us) != us)
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

// Arguments: entries per list, the emulator's delay before each reply (us). Frames are counted by their
// packet index, so a resent frame counts once. The CPU figure is the library's threads' from the close to
// the end of the list: this thread's appending and polling are left out.
void BM_ListStreaming(benchmark::State& state) {
    if (!ready(state))
        return;
    VX_SDK sdk;
    vxlib::VXSDKHandler& engine = vxlib::VXSDKHandler::instance();
    const int n = int(state.range(0));
    setReplyDelay(int(state.range(1)));
    double frames = 0, cpu = 0, wall = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            sdk.markXY2(1, int16_t(i), int16_t(-i), 1000);
        const uint16_t index0 = engine.m_pkg_index;
        const double c0 = processCpuSeconds() - threadCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        sdk.closeBuffer(false);
        while (!sdk.getBufferListStat())
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += processCpuSeconds() - threadCpuSeconds() - c0;
        frames += uint16_t(engine.m_pkg_index - index0);
    }
    setReplyDelay(0);
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["entries_per_s"] =
        benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = wall > 0 ? frames / wall : 0.0;
    state.counters["cpu_cores"] = wall > 0 ? cpu / wall : 0.0;
}
BENCHMARK(BM_ListStreaming)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 80})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ImmediateCommandLatency(benchmark::State& state) {
    if (!ready(state))
        return;
    VX_SDK sdk;
    std::vector<double> us;
    us.reserve(4096);
    int32_t pos = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sdk.getAxisPosition(1, &pos));
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = vxbench::percentile(us, 50);
        state.counters["p99_us"] = vxbench::percentile(us, 99);
    }
}
BENCHMARK(BM_ImmediateCommandLatency)->Iterations(2000)->UseRealTime();

// Connected and idle: the heartbeat loop and the capture loop are all that runs in this process.
void BM_IdleCpu(benchmark::State& state) {
    if (!ready(state))
        return;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = processCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        cpu += processCpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
}
BENCHMARK(BM_IdleCpu)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
