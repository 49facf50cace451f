/*
 * Builds time stamps and hex dumps for log text and delivers debug lines: each finished DebugLine
 * is sent whole, under one mutex, to the function set by setDebugSink or, when none is set, to
 * standard error.
 */
#include "vx_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace vxlib {

namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
} // namespace

std::string timeOfDay() {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Whole seconds feed localtime_r and the remainder becomes the .zzz field, so 12345 ms gives
    // second 12 and 345.
    const std::time_t t = std::time_t(ms / 1000);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d.%03d", tmv.tm_min, tmv.tm_sec, int(ms % 1000));
    return buf;
}

int64_t monoMs() {
    using namespace std::chrono;
    // Offset by one so that a real reading is never the "never" value 0.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}

DebugLine::~DebugLine() {
    const std::string line = m_s.str();
    // One lock covers both the sink swap and the call, so lines never interleave; a sink that logs
    // through DebugLine would take this lock again.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sink())
        sink()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void setDebugSink(std::function<void(const std::string&)> s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink() = std::move(s);
}

std::string hexBytes(const uint8_t* p, size_t n) {
    std::string out;
    out.reserve(n * 3);
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%.2x ", p[i]);
        out += b;
    }
    return out;
}

} // namespace vxlib
