// The SDK object's homing-mode change and output-bit read on the motion controller's emulator:
// the homing set-up takes effect in the search that follows it (its jogs, trigger and last
// move), and an output bit reads what the SDK wrote.

#include "../markctl/support/markctl_fixture.h"

#include <cstring>

#include "app/shell/sdk/dw_vxcadsdk.h"
#include "marking/control/ydkzapi.h"
#include "motion/core/mstparampr.h"

namespace {

using mctltest::ControllerRunTest;

float scFloat(uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

using SdkOnController = ControllerRunTest;

TEST_F(SdkOnController, TheHomingSetUpDrivesTheSearchAndOnlyLimitMethodsKeepTheOffset) {
    axtest::AxisWorld world;
    world.negativeLimit = -1500;
    world.indexPeriod = 400;
    ctl->setAxisWorld(0, 1, world);
    MSTParamPr& pr = MSTParamPr::instance();
    pr.setCurrentAxis(1);
    MSTAxisParam r = pr.axisParam(1);
    r.station = 0;
    r.axiss = 1;
    r.unitType = 1;
    r.pulseUnit = 10.0;
    r.zeroHard = true;
    r.zeroHigh = 20000.0;
    r.zeroLow = 2000.0;
    r.homeStopTime = 50;
    r.homeHighAccTime = 200;
    r.homeLowAccTime = 40;
    r.homeOffset = 300.0;

    const struct {
        const char* name;
        int mode;
        int32_t lastMove; // the relative move that ends the search
    } cases[] = {
        {"negative limit: +|offset|", 17, 300},
        {"index only: the offset was dropped", 34, 0},
    };
    for (const auto& c : cases) {
        pr.setAxisParam(1, r);
        ASSERT_EQ(DW_VXCadSDK::instance()->setHomeMode(c.mode), 0) << c.name;
        ctl->clearLogs();
        ASSERT_EQ(YdkzApi(1).sportsStartZero(), 0) << c.name;
        int state = 32;
        ASSERT_TRUE(waitFor([&] { return YdkzApi(1).sportsZeroState(state) == 0 && state != 32; }, 10000))
            << c.name;
        EXPECT_EQ(state, 0) << c.name;
        ASSERT_TRUE(waitFor([&] { return !ctl->messagesWithCode(0, 0x30).empty(); }, 2000)) << c.name;
        const std::vector<axtest::Message> jogs = ctl->messagesWithCode(0, 0x10);
        ASSERT_FALSE(jogs.empty()) << c.name;
        const std::vector<axtest::Message> moves = ctl->messagesWithCode(0, 0x14);
        ASSERT_FALSE(moves.empty()) << c.name;
        EXPECT_EQ(int32_t(moves.back().words[1]), c.lastMove) << c.name;
        if (c.mode == 17) {
            // Out at the search speed with a 200 ms ramp, back at the creep speed; the limit
            // trigger decelerates (a stop time is set).
            ASSERT_GE(jogs.size(), 2u);
            EXPECT_FLOAT_EQ(scFloat(jogs[0].words[1]), -20000.0f);
            EXPECT_FLOAT_EQ(scFloat(jogs[0].words[2]), 100000.0f);
            EXPECT_FLOAT_EQ(scFloat(jogs[1].words[1]), 2000.0f);
            bool decelerating = false;
            for (const axtest::Message& m : ctl->messagesWithCode(0, 0x0e))
                decelerating = decelerating || m.words == axtest::Words{0x0e0001, 4};
            EXPECT_TRUE(decelerating);
        } else {
            // The index search creeps positive with a 40 ms ramp.
            EXPECT_FLOAT_EQ(scFloat(jogs[0].words[1]), 2000.0f);
            EXPECT_FLOAT_EQ(scFloat(jogs[0].words[2]), 50000.0f);
        }
    }
}

TEST_F(SdkOnController, AnOutputBitReadsWhatTheSdkWrote) {
    DW_VXCadSDK* sdk = DW_VXCadSDK::instance();
    ASSERT_EQ(sdk->writeOutputBit(2, 1, -1), 0);
    EXPECT_TRUE(waitFor([&] { return (ctl->requestWord(0, 3) & 4u) != 0; }, 2000)) << "on the wire";
    unsigned short two = 0, one = 7;
    EXPECT_TRUE(waitFor([&] { return sdk->readOutputBit(2, &two) == 0 && two == 1; }, 2000));
    EXPECT_EQ(sdk->readOutputBit(1, &one), 0);
    EXPECT_EQ(one, 0);
    ASSERT_EQ(sdk->writeOutputBit(2, 0, -1), 0);
    EXPECT_TRUE(waitFor([&] { return sdk->readOutputBit(2, &two) == 0 && two == 0; }, 2000));
}

} // namespace
