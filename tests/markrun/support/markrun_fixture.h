// Marking runs against the board emulator: the program's marking control on one end of a veth
// pair in a network namespace of the test's own, the emulated laser board on the other. The
// emulator logs every list entry it executes; the helpers turn them into readable calls.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../boardlib/support/board_emulator.h"
#include "../../markcontrol/support/fake_host.h"

namespace mrtest {

// One executed list entry.
struct Op {
    uint8_t code = 0;
    std::string name;
    std::vector<long long> args;
    std::string text() const; // "name(a,b)"
};

std::vector<Op> decode(const std::vector<vxtest::Entry>& entries);
std::vector<std::string> texts(const std::vector<Op>& ops);
// The laser and delay entries only (moves left out).
std::vector<std::string> laserTexts(const std::vector<Op>& ops);

// The board emulator on the test wire, and the program's stations opened on it.
class BoardWire {
public:
    // The process's emulator; null with the reason when no wire can be made here.
    static vxtest::BoardEmulator* emulator(std::string* why);
    // Points the board library at the wire and opens the stations as the program starts
    // them; returns once the start-up lists have run. False with the messages otherwise.
    static bool open(vxtest::BoardEmulator* board, uint16_t deviceType, QString* failure);
    static void close(vxtest::BoardEmulator* board);
};

class MarkRunTest : public ::testing::Test {
public:
    // Processes events until pred holds or timeoutMs passes.
    static bool waitFor(const std::function<bool()>& pred, int timeoutMs);

protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the stations through the marking-control manager; the emulator answers as a
    // board of deviceType.
    void openCard();
    // Sets keys of the machine ini.
    static void ini(const char* group, const char* key, const QString& value);
    // The executed entries once the board has run everything sent so far.
    std::vector<Op> executedWhenIdle(int timeoutMs = 10000);
    static vxtest::BoardEmulator* emulator();

    QTemporaryDir dir;
    vxtest::BoardEmulator* board = nullptr;
    mctest::FakeHost host;
    uint16_t deviceType = 440;
    bool openInSetUp = true;
};

} // namespace mrtest
