// Outputs, input roles and axis moves on the board emulator: the commands the board receives
// for each output mode, the start input's edge and level modes, and an axis move in pulses.

#include "support/markrun_fixture.h"

#include <QThread>

#include "engine/base/dv_system.h"
#include "marking/control/dw_iostatthread.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/ydkzapi.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/mstparampr.h"

namespace {

using mrtest::MarkRunTest;

// The parameter words of a command frame (big-endian 16-bit words from byte 24).
std::vector<int> ioWords(const vxtest::Bytes& f, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(int(f[24 + 2 * i]) << 8 | f[25 + 2 * i]);
    return out;
}

class BoardOutputs : public MarkRunTest {
protected:
    void output(const char* name, const char* port, const char* mode, const char* hold) {
        ini("portSetting", (std::string(name) + "_portnum").c_str(), port);
        ini("portSetting", (std::string(name) + "_modeindex").c_str(), mode);
        ini("portSetting", (std::string(name) + "_delay").c_str(), hold);
        board->clearLogs();
    }
    // "port(mask,level)" or "time(mask,level,ms)" for every output command the board took.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const vxtest::Bytes& f : board->commands(0x12)) {
            const std::vector<int> w = ioWords(f, 2);
            out.push_back("port(" + std::to_string(w[0]) + "," + std::to_string(w[1]) + ")");
        }
        for (const vxtest::Bytes& f : board->commands(0x11)) {
            const std::vector<int> w = ioWords(f, 3);
            out.push_back("time(" + std::to_string(w[0]) + "," + std::to_string(w[1]) + "," + std::to_string(w[2]) +
                          ")");
        }
        return out;
    }
};

TEST_F(BoardOutputs, EachModeSendsItsCommand) {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    output("outputcounter", "3", "2", "200");
    lm.outputCounterSignal(1);
    EXPECT_EQ(sent(), std::vector<std::string>{"time(4,1,200)"}) << "a 200 ms pulse on bit 2";
    output("markstat", "1", "0", "0");
    lm.outputIO_markstat(1);
    EXPECT_EQ(sent(), std::vector<std::string>{"port(1,1)"});
    output("markfinish", "2", "3", "300");
    lm.outputIO_markfinish(1);
    EXPECT_EQ(sent(), std::vector<std::string>{"time(2,0,300)"}) << "an inverted pulse for level 1";
    board->clearLogs();
    lm.outputIO_markfinish(0);
    EXPECT_EQ(sent(), std::vector<std::string>{"port(2,1)"}) << "level 0 returns the output to its idle value";
    output("outputredlight", "0", "0", "0");
    lm.outputRedlightSignal(1);
    EXPECT_TRUE(sent().empty()) << "port 0: no output";
    output("outputcounter", "3", "4", "200");
    lm.outputCounterSignal(1);
    EXPECT_TRUE(sent().empty()) << "mode 4: nothing";
}

class BoardInputs : public MarkRunTest {
protected:
    // Sets the board's inputs and waits until the program's status cache has them.
    void setInputs(uint8_t byte) {
        board->inputByte = byte;
        ASSERT_TRUE(waitFor(
            [&] {
                uint16_t v = 0;
                VXCoreLib::instance().readInputIOPort(&v);
                return (v & 0xFF) == byte;
            },
            3000));
    }
};

TEST_F(BoardInputs, AnEdgeRoleFiresOncePerEdgeAndALevelRoleWhileItHolds) {
    DV_System::addIoRole("markstart", 2, 2); // rising edge of input 2
    DV_System::addIoRole("markstop", 4, 0);  // input 4 held high
    DW_IOStatThread poller;
    int starts = 0, stops = 0;
    QObject::connect(&poller, &DW_IOStatThread::messStartMark, [&] { ++starts; });
    QObject::connect(&poller, &DW_IOStatThread::messStopMark, [&] { ++stops; });
    setInputs(0x07); // input 2 already high at the start
    qint16 tick = 100;
    poller.tick(tick);
    auto sample = [&] {
        tick = qint16(tick + 5);
        poller.tick(tick);
    };
    sample();
    sample();
    EXPECT_EQ(starts, 0) << "an input high from the start is no edge";
    setInputs(0x05);
    sample();
    setInputs(0x07);
    sample();
    sample();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 0);
    setInputs(0x0F);
    sample();
    sample();
    sample();
    EXPECT_EQ(stops, 3) << "a level role fires at every sample while it holds";
    setInputs(0x05);
}

// The serial-number reset input in its four trigger modes: a level mode fires at every sample
// (every 50 ms) while the level holds, an edge mode once per change; the first sample is never
// an edge.
TEST_F(BoardInputs, SerialNumberResetInputInEachTriggerMode) {
    struct Case {
        const char* name;
        int mode;
        std::vector<int> levels; // input 3 at successive samples
        int resets;
    } cases[] = {
        {"high level", 0, {1, 1, 0, 1}, 3},
        {"low level", 1, {0, 0, 1, 0}, 3},
        // One more change of the other direction, and a first sample at the firing level.
        {"rising edge", 2, {1, 0, 1, 0, 1, 0}, 2},
        {"falling edge", 3, {0, 1, 0, 1, 0, 1}, 2},
        {"no such mode", 4, {1, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DV_System::addIoRole("snnumber", 3, c.mode);
        DW_IOStatThread poller;
        int resets = 0;
        QObject::connect(&poller, &DW_IOStatThread::messResetSnnumber, [&] { ++resets; });
        qint16 tick = 100; // the first sample also loads the roles
        for (int level : c.levels) {
            setInputs(level ? 0x04 : 0x00);
            poller.tick(tick);
            tick = qint16(tick + 5);
        }
        EXPECT_EQ(resets, c.resets);
        EXPECT_EQ(poller.role(DW_IOStatThread::SnNumber).mode, c.mode);
    }
    setInputs(0x00);
}

class BoardAxis : public MarkRunTest {
protected:
    void SetUp() override {
        deviceType = 441;
        MarkRunTest::SetUp();
    }
};

TEST_F(BoardAxis, AJogHeldByAnInputStopsWhenTheInputsCannotBeRead) {
    DV_System::addIoRole("axisup", 3, 0); // jog up while input 3 is high
    DW_IOStatThread poller;
    board->inputByte = 0x07;
    ASSERT_TRUE(waitFor(
        [&] {
            uint16_t v = 0;
            VXCoreLib::instance().readInputIOPort(&v);
            return (v & 0xFF) == 0x07;
        },
        3000));
    board->clearLogs();
    poller.tick(100);
    ASSERT_EQ(board->commands(0x31).size(), 1u) << "the held input starts a jog";
    EXPECT_TRUE(board->commands(0x3D).empty());
    // No status from the board and no answer to the input read.
    board->answerHeartbeats = false;
    board->setSilentCode(0x0A, true);
    QThread::msleep(200);
    poller.tick(105);
    EXPECT_EQ(board->commands(0x3D).size(), 1u) << "a failed read stops the jog";
    poller.tick(110);
    EXPECT_EQ(board->commands(0x3D).size(), 1u) << "once";
    board->setSilentCode(0x0A, false);
    board->answerHeartbeats = true;
}

TEST_F(BoardAxis, APointMoveGoesToTheBoardInWholePulses) {
    ASSERT_TRUE(VXCoreLib::instance().card441);
    MSTAxisParam r = MSTParamPr::instance().axisParam(1);
    r.unitType = 1;
    r.pulseUnit = 1.0;
    MSTParamPr::instance().setAxisParam(1, r);
    board->clearLogs();
    YdkzApi(1).sportsPointStart(1.9999, false);
    MSTAxisParam s = r;
    s.unitType = 0; // a thousand pulses a unit
    MSTParamPr::instance().setAxisParam(1, s);
    YdkzApi(1).sportsPointStart(2.5, true);
    const std::vector<vxtest::Bytes> moves = board->commands(0x38);
    ASSERT_EQ(moves.size(), 2u);
    const std::vector<int> first = ioWords(moves[0], 4);
    EXPECT_EQ(first[0], r.axiss);
    EXPECT_EQ(first[1] << 16 | first[2], 1) << "truncated, not rounded";
    EXPECT_EQ(first[3], 1) << "an absolute move";
    const std::vector<int> second = ioWords(moves[1], 4);
    EXPECT_EQ(second[1] << 16 | second[2], 2500);
    EXPECT_EQ(second[3], 0) << "a relative move";
}

} // namespace
