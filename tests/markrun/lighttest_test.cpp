// The shared executor's short jobs on the board emulator: red-light framing traces its outline
// without the beam until stopped and refuses a second framing meanwhile; the light test marks the
// small spiral at the origin with the "LightTest" pen.

#include "support/markrun_fixture.h"

#include <cmath>

#include "engine/base/dv_system.h"
#include "marking/control/baseexcuter.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_laserconfig.h"

namespace {

using mrtest::MarkRunTest;
using mrtest::Op;

// Turns a board coordinate word into millimetres: a word of 32767 gives 0, and each 512 steps is
// one millimetre, so 32767 + 20 × 512 = 43007 gives the 20 mm of the framing test's far corner.
double ltMm(long long word) {
    return (double(word) - 32767.0) / 512.0;
}

class LightRun : public MarkRunTest {
protected:
    // Sets the field settings to no reversal, no swap, a scale of 100 and a scope of 100, and the
    // red light to scale 1 and offset 0, so a framing point at (20, 0) mm is read back by ltMm as
    // (20, 0).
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
        for (const char* key : {"scalex", "scaley"})
            ini("redlight", key, "1");
        for (const char* key : {"offsetx", "offsety"})
            ini("redlight", key, "0");
        // A linear calibration table of eleven points (i to 10 × i), from which calibratePower in
        // the light test derives the power the board must receive.
        for (int i = 0; i <= 10; ++i)
            DV_System::instance()->setPowerCalibration(i, 10.0 * i);
    }
    void TearDown() override {
        // The light executor is a single shared instance, so a framing or light test still running
        // is stopped here before the base fixture tears the board down; otherwise it would carry
        // on into the next test.
        stopExcuterAndLaser(LightExcuter::instance());
        MarkRunTest::TearDown();
    }
};

TEST(LightFraming, OutlinesFollowTheRequestedShape) {
    using P = std::vector<DV_Vector>;
    auto xy = [](const std::vector<PointPath>& paths) {
        std::vector<std::pair<double, double>> out;
        for (const PointPath& p : paths)
            for (const DV_Vector& v : p)
                out.emplace_back(v.x, v.y);
        return out;
    };
    using V = std::vector<std::pair<double, double>>;
    // Rectangle centred at (10, 5), 20 wide and 10 high: corners (0, 0) to (20, 10), starting at
    // the top left, going clockwise and closed by repeating the first point.
    EXPECT_EQ(xy(BaseExcuter::framingPaths(false, DV_Vector(10, 5), 20, 10)),
              (V{{0, 10}, {20, 10}, {20, 0}, {0, 0}, {0, 10}}));
    // A zero or negative size gives only the top-left point, e.g. width 20 and height -1 give x =
    // 10 - 20/2 = 0 and y = 5 + (-1)/2 = 4.5.
    EXPECT_EQ(xy(BaseExcuter::framingPaths(false, DV_Vector(10, 5), 0, 10)), (V{{10, 10}}));
    EXPECT_EQ(xy(BaseExcuter::framingPaths(false, DV_Vector(10, 5), 20, -1)), (V{{0, 4.5}}));
    // A circle: every point at the radius, the outline closed, the whole turn covered.
    const std::vector<PointPath> circle = BaseExcuter::framingPaths(true, DV_Vector(3, -2), 8, 8);
    ASSERT_EQ(circle.size(), 1u);
    const P& c = circle[0];
    ASSERT_GE(c.size(), 16u);
    double minX = 1e9, maxX = -1e9;
    for (const DV_Vector& v : c) {
        EXPECT_NEAR(std::hypot(v.x - 3, v.y + 2), 4.0, 1e-6);
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(c.front().x, c.back().x, 1e-6);
    EXPECT_NEAR(c.front().y, c.back().y, 1e-6);
    EXPECT_NEAR(maxX - minX, 8.0, 0.05);
}

TEST_F(LightRun, FramingTracesWithThePointerUntilStopped) {
    LightExcuter* ex = LightExcuter::instance();
    DV_LaserParams pen = LightExcuter::loadLightTestParams();
    board->clearLogs();
    BaseExcuter::runSinglePointBatch(ex, pen, false, DV_Vector(10, 5), 20, 10);
    ASSERT_TRUE(ex->isMonitorRunning());
    // A second request while the first frames changes nothing.
    BaseExcuter::runSinglePointBatch(ex, pen, false, DV_Vector(-30, -30), 4, 4);
    EXPECT_TRUE(ex->isMonitorRunning());
    bool farCorner = false;
    // Waits for the rectangle's bottom-right corner (20, 0) mm to appear among the moves the board
    // ran.
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Op& op : mrtest::decode(board->executed()))
                if (op.name == "markXY2" && std::fabs(ltMm(op.args[1]) - 20) < 0.01 &&
                    std::fabs(ltMm(op.args[2])) < 0.01)
                    farCorner = true;
            return farCorner;
        },
        20000));
    stopExcuterAndLaser(ex);
    EXPECT_FALSE(ex->isMonitorRunning());
    for (const Op& op : mrtest::decode(board->executed())) {
        EXPECT_NE(op.name, "paHigh") << "framing never opens the beam";
        if (op.name == "markXY2") {
            EXPECT_GT(ltMm(op.args[1]), -0.01) << "nothing of the refused second framing";
            EXPECT_GT(ltMm(op.args[2]), -0.01);
        }
    }
    // A circle this time, to show that the stop has released the executor for a new framing.
    BaseExcuter::runSinglePointBatch(ex, pen, true, DV_Vector(0, 0), 5, 5);
    EXPECT_TRUE(ex->isMonitorRunning()) << "a new framing starts after the stop";
}

TEST_F(LightRun, TheLightTestMarksTheSpiralWithItsOwnPen) {
    ini("LightTest", "laser_power", "33");
    // Long steps keep the emulated run short.
    ini("LightTest", "mark_speed", "5000");
    ini("LightTest", "mark_step", "0.5");
    LightExcuter* ex = LightExcuter::instance();
    // Two pens at power 90 are given to the executor, so that a power other than the LightTest
    // pen's would show up in the log.
    DV_PenParamsList other;
    DV_LaserParams p = DV_System::instance()->loadLaserParams("default");
    p.laser_power = "90";
    other << p << p;
    ex->setPens(other);
    board->clearLogs();
    ex->markLightTest();
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    EXPECT_TRUE(mgr->isBigEntityMarkRunning()) << "the pattern goes to the big-entity mark thread";
    // The LightTest pen's power of 33, passed through the calibration table from SetUp, is what
    // every lit move must carry.
    const long long want = (long long)calibratePower(33, false);
    int lit = 0;
    // Walks the whole log, tracking the last power sent and whether paHigh or paLow came last;
    // each move made while the beam is on counts as lit and is checked for power and for staying
    // within 2.1 mm of the origin.
    auto scan = [&] {
        lit = 0;
        bool beamOn = false;
        long long power = -1;
        for (const Op& op : mrtest::decode(board->executed())) {
            if (op.name == "setLaserPower")
                power = op.args[0];
            if (op.name == "paHigh")
                beamOn = true;
            if (op.name == "paLow")
                beamOn = false;
            if (op.name == "markXY2" && beamOn) {
                ++lit;
                EXPECT_EQ(power, want);
                EXPECT_LE(std::hypot(ltMm(op.args[1]), ltMm(op.args[2])), 2.1) << "the spiral stays near the origin";
            }
        }
        return lit > 50;
    };
    // The panel's continuous mode repeats the pattern until the stop button.
    ASSERT_TRUE(waitFor([&] { return mrtest::decode(board->executed()).size() > 400; }, 60000));
    stopExcuterAndLaser(ex);
    EXPECT_FALSE(mgr->isBigEntityMarkRunning());
    EXPECT_TRUE(scan());
}

} // namespace
