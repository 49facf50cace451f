// What the device library benchmarks share: their emulator in a child process on the far end of the test
// wire, the skip when it is not there, and the figures they report.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vxbench {

// Runs serve (which never returns) in a child process that dies with this one; the child's id, -1 when
// there is none.
template <class Serve> pid_t forkEmulator(Serve serve) {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(0);
        serve();
        _exit(0);
    }
    return child;
}

inline void killEmulator(pid_t& child) {
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        child = -1;
    }
}

// The emulator's process needs a moment before it answers: up to 50 tries, 20 ms apart.
template <class Connect> bool connectWithRetries(Connect connect) {
    bool ok = false;
    for (int attempt = 0; attempt < 50 && !ok; ++attempt) {
        ok = connect();
        if (!ok)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ok;
}

// False, with the benchmark skipped and the reason given, when the emulator is not there.
inline bool emulatorReady(benchmark::State& state, bool ok, const std::string& emulator,
                          const std::string& why) {
    if (ok)
        return true;
    state.SkipWithError(("needs the " + emulator + ": " + why).c_str());
    return false;
}

// The value below which percent of the sorted values lie (at most the last one).
inline double percentile(const std::vector<double>& sorted, size_t percent) {
    return sorted[std::min(sorted.size() - 1, sorted.size() * percent / 100)];
}

} // namespace vxbench
