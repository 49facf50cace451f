// Shared pieces of the board library tests: a capture of the library's log lines and a fixture that puts
// the library on one end of the test wire and the board emulator on the other.
#pragma once

#include "board_emulator.h"
#include "../../support/netns_rig.h"

#include "vx_sdk.h"
#include "vxsdkhandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace vxtest {

// Every line the library writes to spdlog's default logger while the capture is installed.
class LogCapture {
public:
    static LogCapture& instance();
    void clear();
    std::vector<std::string> lines() const;
    int count(const std::string& text) const; // lines containing text
};

inline vxlib::VXSDKHandler& engine() {
    return vxlib::VXSDKHandler::instance();
}

// Bytes [from, to] of a frame, for comparing with a pinned list.
std::vector<uint8_t> slice(const Bytes& f, size_t from, size_t to);
// Bytes written as hexadecimal pairs apart, e.g. "88 a4 00 02".
std::vector<uint8_t> hex(const std::string& text);
int64_t msSince(std::chrono::steady_clock::time_point t0);

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Connects to the emulator (device type 440 unless changed first) and clears its logs.
    void connect();
    static BoardEmulator* emulator();

    BoardEmulator* board = nullptr;
    VX_SDK sdk;
    bool connectInSetUp = true;
};

} // namespace vxtest
