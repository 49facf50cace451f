#include "board_fixture.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace vxtest {

namespace {

std::mutex g_captureLock;

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard<std::mutex> lock(g_captureLock);
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

std::shared_ptr<CaptureSink>& captureSink() {
    static std::shared_ptr<CaptureSink> sink;
    return sink;
}

} // namespace

LogCapture& LogCapture::instance() {
    static LogCapture capture;
    static std::once_flag once;
    std::call_once(once, [] {
        // Installed before the library starts its threads, so the sink list is never changed under them.
        captureSink() = std::make_shared<CaptureSink>();
        spdlog::default_logger()->sinks().push_back(captureSink());
    });
    return capture;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(g_captureLock);
    captureSink()->lines.clear();
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(g_captureLock);
    return captureSink()->lines;
}

int LogCapture::count(const std::string& text) const {
    int n = 0;
    for (const std::string& l : lines())
        if (l.find(text) != std::string::npos)
            ++n;
    return n;
}

std::vector<uint8_t> slice(const Bytes& f, size_t from, size_t to) {
    if (f.size() <= to)
        return {};
    return std::vector<uint8_t>(f.begin() + long(from), f.begin() + long(to) + 1);
}

std::vector<uint8_t> hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string b;
    while (in >> b)
        out.push_back(uint8_t(std::stoul(b, nullptr, 16)));
    return out;
}

int64_t msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
        .count();
}

BoardEmulator* BoardTest::emulator() {
    return rigEmulator<BoardEmulator>();
}

void BoardTest::SetUp() {
    LogCapture::instance();
    NetnsRig* rig = NetnsRig::get();
    if (!rig)
        GTEST_SKIP() << "board emulator unavailable: " << NetnsRig::skipReason();
    board = emulator();
    if (!board || !board->ok())
        GTEST_SKIP() << "board emulator unavailable: " << (board ? board->error() : std::string("no rig"));
    board->reset();
    engine().setAdapterName(rig->hostIf);
    LogCapture::instance().clear();
    if (connectInSetUp)
        connect();
}

void BoardTest::connect() {
    ASSERT_EQ(sdk.connectCard(0, nullptr, nullptr), int16_t(board->deviceType.load()));
    // Let the first heartbeats settle, then start every test from empty logs.
    ASSERT_TRUE(BoardEmulator::waitUntil([&] { return board->heartbeats() > 2; }, 2000));
    board->clearLogs();
    LogCapture::instance().clear();
}

void BoardTest::TearDown() {
    if (!board)
        return;
    sdk.disconnectCard();
    // Without an adapter the stop only resets the host's list state.
    sdk.stopBuffer();
    board->reset();
    // Let replies still delayed inside the emulator go out now: the next device probe would take any
    // board frame with index 0 as its answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace vxtest
