// The motion library's tests: the library on one end of the test wire, the controller emulator on the
// other, and a shared station area of the test process's own.
#pragma once

#include "controller_emulator.h"

#include "axctl_net.h"

#include <gtest/gtest.h>

#include <vector>

namespace axtest {

struct StationSetup {
    uint16_t number;
    int16_t type;
    uint32_t version = 0; // 0: a version of the type's first family
};

// The firmware version word a station of the type reports unless a test says otherwise.
uint32_t defaultVersion(int16_t type);

// Little-endian words of a byte range of a frame.
Words payloadOf(const Bytes& frame, size_t header);

class MotionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Gives the emulator the stations and opens them in this order; AXF_Open_Net's result.
    int16_t openStations(const std::vector<StationSetup>& stations);
    // Opens and waits until the first replies have settled, then clears the emulator's logs.
    void openReady(const std::vector<StationSetup>& stations);
    static ControllerEmulator* emulator();

    ControllerEmulator* ctl = nullptr;
};

// Polls until pred holds or timeoutMs passes.
bool eventually(const std::function<bool()>& pred, int timeoutMs = 2000);

void sleepMs(int ms);
// The bits of a float as a message word carries them.
uint32_t f32(float v);
// The (register, value) pairs the station's register writes carried, in order.
std::vector<std::pair<uint32_t, uint32_t>> writesOf(ControllerEmulator* ctl, uint16_t station);

} // namespace axtest
