// Axis steps written into the board's own list, control points carried out by their type, the
// laser reset entries of a new frequency and power, the restart requests of a long stream and
// the threads that hand a list over, all read from what the board emulator runs.

#include "support/markrun_fixture.h"

#include <QThread>

#include "marking/control/bigentitymarkthread.h"
#include "marking/control/bufferexcuter.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/markingbuffer.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/mstparampr.h"

namespace {

using mrtest::MarkRunTest;

class AxisListSteps : public MarkRunTest {
protected:
    void SetUp() override {
        // The device type must be set before the base SetUp, which sets up the emulated board from
        // it.
        deviceType = 441;
        MarkRunTest::SetUp();
    }
    // Axis record i in units of tenths, homed by a hardware search or not; its number on the board.
    static int axisInTenths(int i, bool zeroHard) {
        // With unitType 1 and pulseUnit 10, 1.25 units give 12.5 pulses, which the list carries as
        // 12.
        MSTAxisParam r = MSTParamPr::instance().axisParam(i);
        r.unitType = 1;
        r.pulseUnit = 10.0;
        r.zeroHard = zeroHard;
        MSTParamPr::instance().setAxisParam(i, r);
        return r.axiss;
    }
    // Sends the open list through the axis list thread and returns what the board ran.
    std::vector<std::string> sendAndRun() {
        // flag is set to false before start; the test then waits up to 10 s for the thread to end,
        // and reads back the entries only once the board is idle.
        AxisVX44XRunThread sender;
        sender.flag = false;
        sender.start();
        EXPECT_TRUE(sender.wait(10000));
        return mrtest::texts(executedWhenIdle());
    }
    static std::string move(int axis, int pulses, int mode) {
        // The entry text the emulator logs for a one-axis move; the last field is 1 in every
        // expected entry.
        return "axisUniaxialMove4Buffer(" + std::to_string(axis) + "," + std::to_string(pulses) + "," +
               std::to_string(mode) + ",1)";
    }
};

TEST_F(AxisListSteps, OneAxisStepsAreListEntriesInWholePulses) {
    ASSERT_TRUE(VXCoreLib::instance().card441);
    const int a = axisInTenths(2, true);
    BigEntityMarkThread thread;
    std::vector<int> highlighted;
    // messHighlightBatch reports the last argument of a step; of the six steps, only the one given
    // 3 is expected to report it, while -1 and the unknown motion's 4 report nothing.
    QObject::connect(&thread, &BigEntityMarkThread::messHighlightBatch, [&](int i) { highlighted.push_back(i); });
    board->clearLogs();
    MarkingBuffer::bufferOpen();
    EXPECT_TRUE(thread.handleAxisYDKZ4Buffer(2, 1.25, 2, 0, 3)); // 12.5 pulses, move mode 0
    EXPECT_TRUE(thread.handleAxisYDKZ4Buffer(2, 7.0, 2, 1, -1)); // 70 pulses, move mode 1
    EXPECT_TRUE(thread.handleAxisYDKZ4Buffer(2, 5.0, 0, 0, -1)); // declare 0
    EXPECT_TRUE(thread.handleAxisYDKZ4Buffer(2, 5.0, 1, 0, -1)); // hardware home
    // The same home motion on an axis that is not homed by a hardware search becomes a move to 0
    // in move mode 1.
    axisInTenths(2, false);
    EXPECT_TRUE(thread.handleAxisYDKZ4Buffer(2, 5.0, 1, 0, -1)); // home by a move to 0
    // An unknown motion still returns true but writes no entry, which is why the expected list has
    // five entries for six calls.
    EXPECT_TRUE(thread.handleAxisYDKZ4Buffer(2, 5.0, 9, 0, 4));  // no such motion
    EXPECT_TRUE(board->commands(0x38).empty()) << "nothing moves before the list runs";
    EXPECT_EQ(sendAndRun(), (std::vector<std::string>{move(a, 12, 0), move(a, 70, 1),
                                                      "setAxisPosition4Buffer(" + std::to_string(a) + ",0)",
                                                      "searchAxisHomeStart4Buffer(" + std::to_string(a) + ")",
                                                      move(a, 0, 1)}));
    EXPECT_EQ(highlighted, std::vector<int>{3});
}

TEST_F(AxisListSteps, XAndYStepsWriteBothAxesWithTheirOwnFactors) {
    ASSERT_FALSE(VXCoreLib::instance().card884) << "X and Y move as two axes";
    const int x = axisInTenths(0, false);
    // X keeps the tenths setting (3.0 gives 30 pulses), while Y uses a thousand pulses a unit
    // (-0.5 gives -500), showing that each axis is converted with its own factor.
    MSTAxisParam ry = MSTParamPr::instance().axisParam(1);
    ry.unitType = 0; // a thousand pulses a unit
    MSTParamPr::instance().setAxisParam(1, ry);
    const int y = ry.axiss;
    BigEntityMarkThread thread;
    board->clearLogs();
    MarkingBuffer::bufferOpen();
    thread.handleAxisXYYDKZ4Buffer(3.0, -0.5, 2, 1, -1);
    // Motion 0 writes a position of 0 for X and then for Y.
    thread.handleAxisXYYDKZ4Buffer(3.0, -0.5, 0, 1, -1);
    EXPECT_EQ(sendAndRun(), (std::vector<std::string>{move(x, 30, 1), move(y, -500, 1),
                                                      "setAxisPosition4Buffer(" + std::to_string(x) + ",0)",
                                                      "setAxisPosition4Buffer(" + std::to_string(y) + ",0)"}));
}

class ControlSteps : public MarkRunTest {
protected:
    // The masks and levels of the output commands the board took.
    std::vector<std::string> outputs() {
        std::vector<std::string> out;
        // Each output command's first parameter word is the mask and its second the level, read
        // big-endian from bytes 24 to 27.
        for (const vxtest::Bytes& f : board->commands(0x12))
            out.push_back(std::to_string(int(f[24]) << 8 | f[25]) + "," + std::to_string(int(f[26]) << 8 | f[27]));
        return out;
    }
};

TEST_F(ControlSteps, EachTypeRunsItsStep) {
    BigEntityMarkThread thread;
    std::vector<std::pair<int, QString>> shown;
    QObject::connect(&thread, &BigEntityMarkThread::messWorkingDlgShowContent,
                     [&](int kind, const QString& text) { shown.emplace_back(kind, text); });
    board->clearLogs();
    ControlPoint output;
    output.port = 3;
    output.modeIndex = 0;
    // Type 8 with port 3 and mode 0 sets bit 2, so the mask is 4 and the level 1.
    EXPECT_TRUE(thread.handleControlStep(8, output));
    EXPECT_EQ(outputs(), std::vector<std::string>{"4,1"}) << "output 3 set";
    ControlPoint input;
    input.port = 5; // the highest input: shown, and no wait
    input.text = "waiting for the fixture";
    EXPECT_TRUE(thread.handleControlStep(7, input));
    // The input step first shows its text with kind 3, then clears the dialog with kind 0 and an
    // empty text.
    EXPECT_EQ(shown, (std::vector<std::pair<int, QString>>{{3, "waiting for the fixture"}, {0, QString()}}));
    board->clearLogs();
    EXPECT_TRUE(thread.handleControlStep(11, output));
    EXPECT_TRUE(outputs().empty()) << "an unknown type does nothing";
}

TEST_F(ControlSteps, AStepWaitsForTheListSentBeforeIt) {
    BigEntityMarkThread thread;
    board->clearLogs();
    // 5000 chunks at 20 entries a millisecond take about 250 ms on the emulator.
    board->entriesPerMs = 20; // a quarter of a second of list
    MarkingBuffer::bufferOpen();
    MarkingBuffer::writePoints(100 * 5000, nullptr);
    MarkingBuffer::bufferStart();
    // The list status reads false once the board is running the list, so the output step below is
    // issued while the list is still in progress.
    ASSERT_TRUE(waitFor([] { return !VXCoreLib::instance().getBufferListStat(); }, 3000)) << "the list runs";
    ControlPoint output;
    output.port = 1;
    output.modeIndex = 0;
    EXPECT_TRUE(thread.handleControlStep(8, output));
    // handleControlStep blocks until all 5000 list entries have run, and only then sends its
    // output.
    EXPECT_EQ(board->executed().size(), 5000u) << "the output comes after the whole list";
    EXPECT_EQ(outputs(), std::vector<std::string>{"1,1"});
    // Restores the fast rate so later tests on the shared board are not slowed.
    board->entriesPerMs = 5000;
}

TEST_F(ControlSteps, AStoppedRunCarriesNoStepOut) {
    BigEntityMarkThread thread;
    // Once cancelled, the thread still reports success for a step but sends nothing to the board.
    thread.cancel();
    board->clearLogs();
    ControlPoint output;
    output.port = 2;
    output.modeIndex = 0;
    EXPECT_TRUE(thread.handleControlStep(8, output));
    EXPECT_TRUE(outputs().empty());
}

// One call to resetLaserPowerFreq and the exact entries the board must run for it, in order; an
// empty list means nothing is written.
struct LaserResetCase {
    const char* name;
    LaserConfig config;
    double frequency;
    int cycle, pulseWidth, power, openDelay;
    std::vector<std::string> entries;
};

// Fills the LaserConfig fields in the order of the parameters; the other fields keep their
// defaults.
LaserConfig lsConfig(int type, int mopa, int wide, int modelay, int controlMode, int reverse, int paHigh) {
    LaserConfig c;
    c.activelasertype = type;
    c.enablemopa = mopa;
    c.enable16bitpower = wide;
    c.modelay = modelay;
    c.powercontrolmode = controlMode;
    c.yagplusereverse = reverse;
    c.openpahigh = paHigh;
    return c;
}

class LaserReset : public MarkRunTest {};

TEST_F(LaserReset, EachSourceGetsItsEntries) {
    // Worked cases: a power of 300 with 8-bit power gives setLaserPower(255); 16-bit 0x1234 gives
    // 18 (0x12) latched, then 52 (0x34); the closing delay after moHigh is 200 for modelay 2 and
    // 100 for modelay 1.
    const LaserResetCase cases[] = {
        {"fiber with MOPA, power held to 8 bits", lsConfig(0, 1, 0, 2, 0, 0, 1), 20, 1250, 37, 300, 0,
         {"setPulsewidth(37)", "blockDelay(5000)", "setPWMCycleTime(1250)", "setPWMStartTime(312)",
          "setPWMAddTime(312)", "setPWMAddNumber(1)", "pwmOpen(1)", "setLaserPower(255)", "powerLockHigh()",
          "blockDelay(1)", "powerLockLow()", "moHigh()", "blockDelay(200)"}},
        {"fiber with 16-bit power: high byte latched, then the low byte", lsConfig(0, 0, 1, 1, 0, 0, 1), 20, 1250,
         37, 0x1234, 0,
         {"setPWMCycleTime(1250)", "setPWMStartTime(1)", "setPWMAddTime(1)", "setPWMAddNumber(1)", "pwmOpen(1)",
          "setLaserPower(18)", "powerLockHigh()", "blockDelay(1)", "powerLockLow()", "laserDisenable()",
          "setLaserPower(52)", "blockDelay(1)", "laserEnable()", "blockDelay(1)", "moHigh()", "blockDelay(100)"}},
        {"YAG by pulse width, reversed", lsConfig(2, 0, 0, 0, 1, 1, 1), 20, 1250, 10, 100, 50,
         {"paLow(1)", "setPWMCycleTime(1250)", "setPWMStartTime(40)", "setPWMAddTime(960)", "setPWMAddNumber(1)",
          "pwmOpen(5)"}},
        {"YAG by duty, no frequency needed", lsConfig(2, 0, 0, 0, 0, 0, 0), 0, 1000, 10, 51, 0,
         {"paHigh(1)", "setPWMCycleTime(1000)", "setPWMStartTime(100)", "setPWMAddTime(100)", "setPWMAddNumber(1)",
          "pwmOpen(1)"}},
        {"YAG reversed by pulse width without a frequency", lsConfig(2, 0, 0, 0, 1, 1, 1), 0, 1000, 10, 51, 0,
         {"paLow(1)", "setPWMCycleTime(1000)", "setPWMStartTime(0)", "setPWMAddTime(0)", "setPWMAddNumber(1)",
          "pwmOpen(1)"}},
        {"CO2 sends nothing", lsConfig(1, 0, 0, 0, 0, 0, 1), 20, 1250, 10, 100, 0, {}},
    };
    // Each case opens a fresh list holding only the reset entries, so the whole run equals what
    // the reset wrote.
    for (const LaserResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        board->clearLogs();
        MarkingBuffer::bufferOpen();
        MarkingBuffer::resetLaserPowerFreq(c.config, c.frequency, c.cycle, c.pulseWidth, c.power, c.openDelay);
        MarkingBuffer::bufferStart();
        EXPECT_EQ(mrtest::texts(executedWhenIdle()), c.entries);
    }
}

class LongStream : public MarkRunTest {};

TEST_F(LongStream, RestartRequestsComeAtNinetyThousandChunksAndEveryTenThousandAfter) {
    // The clock is made invalid first, so that markTimerValid later shows it was started by the
    // restart.
    DW_LaserManager::Instance().invalidateMarkTimer();
    board->clearLogs();
    MarkingBuffer::bufferOpen();
    EXPECT_FALSE(MarkingBuffer::restartStream()) << "nothing requested";
    // 100 points make one chunk, so this fills 89999 chunks, one short of the first request.
    MarkingBuffer::writePoints(100 * 89999, nullptr);
    ASSERT_EQ(MarkingBuffer::pointChunks(), 89999);
    MarkingBuffer::moveToLast();
    EXPECT_FALSE(MarkingBuffer::restartRequested());
    MarkingBuffer::writePoints(100, nullptr);
    MarkingBuffer::moveToLast();
    EXPECT_TRUE(MarkingBuffer::restartRequested());
    EXPECT_TRUE(MarkingBuffer::restartStream());
    EXPECT_TRUE(DW_LaserManager::Instance().markTimerValid()) << "the run's clock starts with the restart";
    EXPECT_FALSE(MarkingBuffer::restartStream()) << "a request is carried out once";
    MarkingBuffer::writePoints(100 * 9999, nullptr);
    MarkingBuffer::moveToLast();
    // The next request is due at 100000 chunks: ninety thousand plus ten thousand.
    EXPECT_FALSE(MarkingBuffer::restartRequested()) << "99999 chunks";
    MarkingBuffer::writePoints(100, nullptr);
    MarkingBuffer::moveToLast();
    EXPECT_TRUE(MarkingBuffer::restartStream());
    MarkingBuffer::bufferStart(); // already on its way
    // 100000 chunks each appear once among the entries the board ran, with no chunk lost or
    // repeated by the two restarts.
    EXPECT_EQ(executedWhenIdle(30000).size(), 100000u) << "every chunk ran once";
}

TEST_F(LongStream, TheLaserListThreadHandsTheListOver) {
    board->clearLogs();
    MarkingBuffer::bufferOpen();
    MarkingBuffer::writePoints(250, nullptr);
    LaserVX44XRunThread sender;
    sender.flag = false;
    sender.start();
    ASSERT_TRUE(sender.wait(10000));
    // 250 points make three chunks (100, 100 and 50), so three entries run.
    EXPECT_EQ(executedWhenIdle().size(), 3u);
}

} // namespace
