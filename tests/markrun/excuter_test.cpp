// The step executor on the board emulator: a recipe of one point batch marks the line with the
// beam opened by the pen's delay and the pen's power word, a red-light recipe traces it without
// the beam or a power word, a power scale multiplies the power words, and long dwells go out in
// chunks of the batch ticks along the executor's motion.

#include "support/markrun_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/base/dv_system.h"
#include "marking/control/baseexcuter.h"
#include "marking/control/bufferexcuter.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/mstparampr.h"
#include "marking/control/dw_laserconfig.h"
#include "marking/control/markingbuffer.h"

namespace {

using mrtest::MarkRunTest;
using mrtest::Op;

// Every field from index 1 is set to its default, then overridden with a power of 50, a 0.1 mm
// step, and the delays the tests rely on, including a negative open delay.
DV_LaserParams exrPen() {
    DV_LaserParams p;
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, DV_LaserParams::defaultValue(i));
    p.laser_power = "50";
    p.mark_step = "0.1";
    p.mark_speed = "1000";
    p.skip_speed = "4000";
    p.minskip_delay = "200";
    p.finish_delay = "100";
    p.closelight_delay = "150";
    p.openlight_delay = "-100";
    return p;
}

class ExcuterRun : public MarkRunTest {
protected:
    void SetUp() override {
        MarkRunTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* key : {"x_reverse", "y_reverse", "xy_swap", "zazuziviz_enable"})
            ini("zazuziviz", key, "0");
        for (const char* key : {"xaxis_scale", "yaxis_scale"})
            ini("zazuziviz", key, "100");
        for (const char* key : {"xaxis_tong", "yaxis_tong", "xaxis_qingxie", "yaxis_qingxie", "xaxis_ti", "yaxis_ti"})
            ini("zazuziviz", key, "1");
        ini("zazuziviz", "mark_scope", "100");
        ini("laserconfig", "activelasertype", "0");
        ini("redlight", "scalex", "1");
        ini("redlight", "scaley", "1");
        ini("redlight", "offsetx", "0");
        ini("redlight", "offsety", "0");
        // Power calibration entry i is set to 10*i for i from 0 to 10.
        for (int i = 0; i <= 10; ++i)
            DV_System::instance()->setPowerCalibration(i, 10.0 * i);
    }

    // One batch of the line (0,0)-(1,0) at the power of the points' z, run to its end.
    std::vector<Op> runLine(bool redLight, double z, double powerScale) {
        // The steps are added in order: buffer open, the point batch, the laser close, then
        // bufferCombieOp with the monitor. execSteps runs them once with the caller's red-light
        // flag.
        BaseExcuter ex;
        EXPECT_TRUE(ex.reset());
        DV_PenParamsList pens;
        pens << exrPen();
        ex.setPens(pens);
        StateMonitor* m = ex.monitor();
        m->addStep([] {
            MarkingBuffer::bufferOpen();
            return true;
        });
        // The points' z carries a power and powerScale is passed through; a scale of 0 leaves the
        // pen's power word unchanged.
        EXPECT_TRUE(ex.addPointBatchNoJump(0, {{DV_Vector(0, 0, z), DV_Vector(1, 0, z)}}, 1, powerScale));
        ex.addLaserCloseStep(false);
        m->addStep([m] {
            MarkingBuffer::bufferCombieOp(true, m);
            return true;
        });
        // The logs are cleared just before execution, so executedWhenIdle returns only this run's
        // operations.
        board->clearLogs();
        EXPECT_TRUE(ex.execSteps(1, redLight, true));
        return executedWhenIdle();
    }
};

// A word of 32767 is 0 mm and 512 counts make 1 mm, so 32767 + 256 is 0.5 mm.
double exrMm(long long word) {
    return (double(word) - 32767.0) / 512.0;
}

TEST_F(ExcuterRun, ABatchMarksTheLineWithThePensPowerAndOpenDelay) {
    const std::vector<Op> ops = runLine(false, 0.0, 0.0);
    const long long pensWord = (long long)calibratePower(50, false);
    bool beamOn = false;
    long long power = -1;
    int lit = 0;
    std::vector<std::string> laser;
    // Beam state follows paHigh and paLow in log order, and power follows the last setLaserPower.
    // Each lit markXY2 is therefore checked against the power in force when it ran.
    for (const Op& op : ops) {
        if (op.name == "setLaserPower")
            power = op.args[0];
        if (op.name == "paHigh") {
            beamOn = true;
            EXPECT_EQ(op.args[0], 10) << "the negative open delay leads the path";
        }
        if (op.name == "paLow")
            beamOn = false;
        if (op.name == "markXY2" && beamOn) {
            ++lit;
            EXPECT_EQ(power, pensWord);
            EXPECT_NEAR(exrMm(op.args[2]), 0.0, 0.01);
            EXPECT_GE(exrMm(op.args[1]), -0.01);
            EXPECT_LE(exrMm(op.args[1]), 1.01);
        }
        if (op.name != "markXY2")
            laser.push_back(op.name);
    }
    // The start's dwell, the vertex and ten steps of 0.1 mm.
    EXPECT_GE(lit, 11);
    EXPECT_FALSE(beamOn) << "the close step shuts the beam";
    // A single opening shows the batch is marked as one lit path.
    EXPECT_EQ(std::count(laser.begin(), laser.end(), "paHigh"), 1);
}

TEST_F(ExcuterRun, ARedLightRecipeTracesWithoutBeamOrPower) {
    const std::vector<Op> ops = runLine(true, 0.0, 0.0);
    int traced = 0;
    bool pointer = false;
    // No operation may open the beam or set a power; the red light turns on through redlightHigh
    // instead, and the moves still run along y=0.
    for (const Op& op : ops) {
        EXPECT_NE(op.name, "paHigh");
        EXPECT_NE(op.name, "setLaserPower");
        if (op.name == "redlightHigh")
            pointer = true;
        if (op.name == "markXY2" && std::fabs(exrMm(op.args[2])) < 0.01)
            ++traced;
    }
    EXPECT_TRUE(pointer);
    EXPECT_GE(traced, 11);
}

TEST_F(ExcuterRun, APowerScaleMultipliesThePowerWords) {
    const std::vector<Op> ops = runLine(false, 40.0, 0.5);
    std::set<long long> words;
    for (const Op& op : ops)
        if (op.name == "setLaserPower")
            words.insert(op.args[0]);
    // A power scale of 0.5 multiplies each truncated power word by 1.5. The pen's 50 and the
    // points' z of 40 each give one word, and no unscaled word may appear.
    const long long pens = (long long)std::trunc(1.5 * std::trunc(calibratePower(50, false)));
    const long long points = (long long)std::trunc(1.5 * std::trunc(calibratePower(40, false)));
    EXPECT_EQ(words, (std::set<long long>{pens, points}));
}

TEST_F(ExcuterRun, LongDwellsGoOutInChunksAlongTheMotion) {
    BaseExcuter ex;
    ASSERT_TRUE(ex.reset());
    // Batch ticks of 500 cut the 1200-tick dwell into chunks of 500, 500 and 200. Each chunk goes
    // out as 100-tick markXY2 moves: 5, 5 and 2 of them.
    ex.setBatchTicks(500);
    MarkSample s;
    s.kind = SampleKind::Time;
    s.count = 1200;
    MarkingBuffer::bufferOpen();
    board->clearLogs();
    // 0.001 mm a tick: the chunks start at 0, 0.5 and 1.0 mm.
    ASSERT_TRUE(ex.pushSample(0.0, 0, s, DV_Vector(0.001, 0), 0.0));
    s.kind = SampleKind::Jump; // never cut
    s.y = 5.0;
    ASSERT_TRUE(ex.pushSample(0.0, 0, s, DV_Vector(0.001, 0), 0.0));
    MarkingBuffer::bufferStart();
    std::vector<std::string> got;
    for (const Op& op : executedWhenIdle())
        if (op.name == "markXY2")
            got.push_back(op.text());
    std::vector<std::string> want;
    auto add = [&](int n, int ticks, int x, int y) {
        for (int i = 0; i < n; ++i)
            want.push_back("markXY2(" + std::to_string(ticks) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
    };
    // x steps by 256 counts (0.5 mm), which is 500 ticks at 0.001 mm a tick. The jump's 1200 ticks
    // all stay at its own point (0, 5 mm), 2560 counts above centre, as 12 moves of 100 ticks.
    add(5, 100, 32767, 32767);
    add(5, 100, 32767 + 256, 32767);
    add(2, 100, 32767 + 512, 32767);
    add(12, 100, 32767, 32767 + 2560);
    EXPECT_EQ(got, want);
}

TEST_F(ExcuterRun, PointListsGoToTheBigEntityThreadWithScaledPens) {
    BaseExcuter ex;
    ASSERT_TRUE(ex.reset());
    DV_PenParamsList pens;
    pens << exrPen();
    ex.setPens(pens);
    // An empty point list starts no thread and returns false.
    EXPECT_FALSE(ex.startBigentityMarkThread1(0, {}, false, 0.5));
    board->clearLogs();
    ASSERT_TRUE(ex.startBigentityMarkThread1(0, {{DV_Vector(-5, 2), DV_Vector(5, 2)}}, false, 0.5));
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    // The thread runs on its own, so the test waits up to 10 seconds for isBigEntityMarkRunning to
    // turn false before reading the logs.
    ASSERT_TRUE(waitFor([&] { return !mgr->isBigEntityMarkRunning(); }, 10000));
    const long long scaled = (long long)calibratePower(75, false); // 50 % raised by half
    bool beamOn = false;
    long long power = -1;
    int lit = 0;
    for (const Op& op : executedWhenIdle()) {
        if (op.name == "setLaserPower")
            power = op.args[0];
        if (op.name == "paHigh")
            beamOn = true;
        if (op.name == "paLow")
            beamOn = false;
        if (op.name == "markXY2" && beamOn) {
            ++lit;
            // Every lit move lies on the line's y of 2 mm.
            EXPECT_NEAR(exrMm(op.args[2]), 2.0, 0.01);
            EXPECT_EQ(power, scaled);
        }
    }
    EXPECT_GE(lit, 100) << "10 mm at 0.1 mm a step";
}

class ExcuterAxisBoard : public MarkRunTest {
protected:
    void SetUp() override {
        // deviceType is set before the base SetUp, so the emulator answers as a 441 and the
        // card441 flag is already set when the test begins.
        deviceType = 441;
        MarkRunTest::SetUp();
    }
};

// Reads bytes big-endian from entry e starting at offset at; for example, bytes 0x12 then 0x34
// give 0x1234.
uint32_t exrBig(const vxtest::Entry& e, int at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | e[size_t(at + i)];
    return v;
}

TEST_F(ExcuterAxisBoard, AHomingMoveWithoutAHomeSwitchGoesIntoTheBoardsList) {
    ASSERT_TRUE(VXCoreLib::instance().card441);
    // Axis 1 gets no hard home switch, 20000 as zeroHigh and unitType 0, values the entries read
    // back below must carry.
    MSTAxisParam r = MSTParamPr::instance().axisParam(1);
    r.zeroHard = false;
    r.zeroHigh = 20000.0;
    r.unitType = 0;
    MSTParamPr::instance().setAxisParam(1, r);
    BufferExcuter ex;
    ASSERT_TRUE(ex.reset());
    board->clearLogs();
    ex.addZero(1);
    EXPECT_TRUE(ex.axisUsed());
    MarkingBuffer::bufferStart();
    executedWhenIdle();
    std::vector<vxtest::Entry> speeds, moves;
    // The executed entries are sorted by their second byte into two lists, and the test expects
    // exactly one entry in each.
    for (const vxtest::Entry& e : board->executed()) {
        if (e[1] == 0x28)
            speeds.push_back(e);
        if (e[1] == 0x2B)
            moves.push_back(e);
    }
    ASSERT_EQ(speeds.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    // A float goes as its low word, then its high word.
    const uint32_t bits = exrBig(speeds[0], 10, 2) << 16 | exrBig(speeds[0], 8, 2);
    float speed = 0;
    std::memcpy(&speed, &bits, sizeof speed);
    // Offset 2 of both entries holds the axis number from the record. The move's 4-byte value at
    // offset 4 and its 2-byte value at offset 8 are both 0.
    EXPECT_EQ(exrBig(speeds[0], 2, 2), r.axiss);
    EXPECT_FLOAT_EQ(speed, 20000.0f) << "the homing speed, in pulses";
    EXPECT_EQ(exrBig(moves[0], 2, 2), r.axiss);
    EXPECT_EQ(int32_t(exrBig(moves[0], 4, 4)), 0) << "to 0";
    EXPECT_EQ(exrBig(moves[0], 8, 2), 0u) << "by a relative move";
}

} // namespace
