// Marking runs on the motion controller: the program's marking control on one end of a veth pair
// in a network namespace of the test's own, the controller emulator on the other (no laser board
// answers there, so the program falls back to the controller as it does at start-up). The
// emulator logs every marking-list word it executes; the helpers turn them into moves and laser
// commands.
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "../../markcontrol/support/fake_host.h"
#include "../../motionlib/support/controller_emulator.h"

namespace mctltest {

// One executed marking-list command: its opcode, and for a move its ticks and position.
struct ListOp {
    uint8_t code = 0;
    uint32_t value = 0; // the low 24 bits of a one-word command
    int ticks = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    bool isMove() const { return code == 0x11 || code == 0x13; }
};

std::vector<ListOp> decodeList(const axtest::Words& words);

class ControllerRunTest : public ::testing::Test {
public:
    static bool waitFor(const std::function<bool()>& pred, int timeoutMs);

protected:
    void SetUp() override;
    void TearDown() override;
    static void ini(const char* group, const char* key, const QString& value);
    // A field without correction, swaps or reversal, 100 mm wide, on a fibre laser whose power
    // calibration is linear (10 % a step).
    static void plainField();
    static axtest::ControllerEmulator* emulator();

    QTemporaryDir dir;
    axtest::ControllerEmulator* ctl = nullptr;
    mctest::FakeHost host;
};

} // namespace mctltest
