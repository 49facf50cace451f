// Home searches and the hand wheel against emulated axes with home and limit switches and index pulses: a
// switch method, a limit method with the index, the trivial methods, and the searches that must fail: an
// unknown method, one that runs too long, one that misses its switch and meets a limit.
#include "support/motion_fixture.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

using namespace axtest;

namespace {

using MotionHomeTest = MotionTest;

int16_t homeState(uint16_t axis, uint16_t station) {
    int16_t s = -1;
    AXF_Search_Home_Get_State_Net(axis, &s, station);
    return s;
}

float asFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace

TEST_F(MotionHomeTest, ASwitchMethodLatchesTheEdgeMovesByTheOffsetAndZeroesThePosition) {
    AxisWorld world;
    world.homeFrom = -3000;
    world.homeTo = -2000;
    ctl->setAxisWorld(3, 1, world);
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Set_ELP_Trigger_Net(1, 2, 3), 0); // restored when the search ends
    ASSERT_EQ(AXF_Search_Home_Stop_Time_Net(1, 0, 3), 0);
    ASSERT_EQ(AXF_Search_Home_dMaxA_Time_Net(1, 200, 0, 3), 0);
    // Method 21: search the home switch going negative, latch the edge where it becomes active, then
    // move by +|offset| from it.
    ASSERT_EQ(AXF_Search_Home_Set_Net(1, 21, 1, 1, 0, 20000, 2000, -500, 0, 3), 0);
    ASSERT_EQ(AXF_Search_Home_Start_Net(1, 3), 0);
    EXPECT_EQ(AXF_Search_Home_Start_Net(1, 3), ERR_Home_Excute);
    EXPECT_EQ(AXF_Search_Home_Set_Net(1, 21, 1, 1, 0, 20000, 2000, -500, 0, 3), ERR_Home_Excute);
    ASSERT_TRUE(eventually([] { return homeState(1, 3) != ERR_Home_Excute; }, 10000));
    EXPECT_EQ(homeState(1, 3), 0);

    // The fast search jog went negative with the acceleration of a 200 ms ramp (5 x its speed).
    const std::vector<Message> jogs = ctl->messagesWithCode(3, 0x10);
    ASSERT_GE(jogs.size(), 3u);
    EXPECT_FLOAT_EQ(asFloat(jogs[0].words[1]), -20000.0f);
    EXPECT_FLOAT_EQ(asFloat(jogs[0].words[2]), 100000.0f);
    // Leaving the switch, positive, and coming back, negative, at the creep speed.
    EXPECT_FLOAT_EQ(asFloat(jogs[1].words[1]), 2000.0f);
    EXPECT_FLOAT_EQ(asFloat(jogs[2].words[1]), -2000.0f);
    // The last move: relative, by the offset plus the latched edge less where the axis stood.
    // The finish's messages follow the state by a frame or two.
    ASSERT_TRUE(eventually([&] { return !ctl->messagesWithCode(3, 0x30).empty(); }));
    const std::vector<Message> moves = ctl->messagesWithCode(3, 0x14);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().words[0], 0x10140001u);
    const int32_t distance = int32_t(moves.back().words[1]);
    EXPECT_NEAR(distance, 500, 10);
    // The latched edge is the switch's upper end: the axis ends 500 above it, where position 0 is set.
    const std::vector<Message> sets = ctl->messagesWithCode(3, 0x30);
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.back().words, (Words{0x300001, 0}));
    EXPECT_TRUE(eventually([&] { return ctl->axisPosition(3, 1) == 0; }));
    // The positive limit trigger it had before the search is set again.
    EXPECT_EQ(ctl->messagesWithCode(3, 0x0d).back().words, (Words{0x0d0001, 2}));
    int32_t mode = 0;
    ASSERT_EQ(AXF_Get_ELP_Trigger_Net(1, &mode, 3), 0);
    EXPECT_EQ(mode, 2);
}

TEST_F(MotionHomeTest, ALimitMethodFindsTheLimitThenTheIndexPulse) {
    AxisWorld world;
    world.negativeLimit = -1000;
    world.indexPeriod = 400;
    ctl->setAxisWorld(3, 2, world);
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Search_Home_Set_Net(2, 1, 1, 1, 0, 20000, 2000, 100, 0, 3), 0);
    ASSERT_EQ(AXF_Search_Home_Start_Net(2, 3), 0);
    ASSERT_TRUE(eventually([] { return homeState(2, 3) != ERR_Home_Excute; }, 10000));
    EXPECT_EQ(homeState(2, 3), 0);
    ASSERT_TRUE(eventually([&] { return !ctl->messagesWithCode(3, 0x30).empty(); }));
    // The index search: its trigger armed, a creep jog positive; then the offset, positive for method 1.
    const std::vector<Message> index = ctl->messagesWithCode(3, 0x0b);
    bool armed = false;
    for (const Message& m : index)
        armed = armed || m.words == Words{0x0b0002, 1};
    EXPECT_TRUE(armed);
    const std::vector<Message> moves = ctl->messagesWithCode(3, 0x14);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().words, (Words{0x10140002, 100}));
}

TEST_F(MotionHomeTest, TheCurrentPositionMethodFinishesAtOnceAndKeepsWhatItIsToldToKeep) {
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Search_Home_Keep_Position_Net(0, 3), 0);
    ASSERT_EQ(AXF_Search_Home_Set_Net(0, 35, 1, 1, 0, 1000, 100, 0, 0, 3), 0);
    ASSERT_EQ(AXF_Search_Home_Start_Net(0, 3), 0);
    ASSERT_TRUE(eventually([] { return homeState(0, 3) == 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(ctl->messagesWithCode(3, 0x30).empty());  // the position is kept
    EXPECT_EQ(ctl->messagesWithCode(3, 0x31).size(), 1u); // the encoder is zeroed
    EXPECT_TRUE(ctl->messagesWithCode(3, 0x10).empty());  // nothing moved
}

TEST_F(MotionHomeTest, AnUnknownMethodIsRefusedInsteadOfReportedAsFound) {
    openReady({{4, 2}}); // a station number no other search of this process used
    EXPECT_EQ(AXF_Search_Home_Start_Net(1, 4), ERR_Home_Wrong); // never set up
    EXPECT_EQ(AXF_Search_Home_Set_Net(1, 16, 1, 1, 0, 1000, 100, 0, 0, 4), ERR_Home_Wrong);
    EXPECT_EQ(AXF_Search_Home_Set_Net(1, 62, 1, 1, 0, 1000, 100, 0, 0, 4), ERR_Home_Wrong);
    EXPECT_EQ(homeState(1, 4), 0);
    EXPECT_EQ(AXF_Search_Home_Stop_Net(1, 4), 0); // a stop while idle leaves the state at 0
    EXPECT_EQ(homeState(1, 4), 0);
    EXPECT_EQ(AXF_Search_Home_Set_Net(4, 21, 1, 1, 0, 1000, 100, 0, 0, 4), ERR_Axis_Number);
    EXPECT_EQ(AXF_Search_Home_Stop_Time_Net(16, 10, 4), ERR_Axis_Number);
    EXPECT_EQ(AXF_Search_Home_Leave_Vel_Net(0, 10, 64), ERR_Beyond_Station_Number);
}

TEST_F(MotionHomeTest, ASearchThatFindsNothingEndsAtItsTimeOutWithTheAxisStopped) {
    openReady({{3, 2}}); // no switches anywhere
    ASSERT_EQ(AXF_Search_Home_TimeOut_Net(3, 300, 3), 0);
    ASSERT_EQ(AXF_Search_Home_Set_Net(3, 19, 1, 1, 0, 5000, 500, 0, 0, 3), 0);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(AXF_Search_Home_Start_Net(3, 3), 0);
    ASSERT_TRUE(eventually([] { return homeState(3, 3) != ERR_Home_Excute; }, 3000));
    EXPECT_EQ(homeState(3, 3), ERR_Home_Wrong);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(280));
    ASSERT_TRUE(eventually([&] { return ctl->axisState(3, 3) == IMD_STOP_AT_CMD; }));
    const double stoppedAt = ctl->axisPosition(3, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ctl->axisPosition(3, 3), stoppedAt);
}

TEST_F(MotionHomeTest, ASearchThatMissesItsSwitchStopsAtTheLimitAndFails) {
    // Method 3 searches positive; the home switch lies behind the axis, a limit switch ahead.
    AxisWorld world;
    world.homeFrom = -6000;
    world.homeTo = -5000;
    world.positiveLimit = 3000;
    ctl->setAxisWorld(3, 0, world);
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Search_Home_Stop_Time_Net(0, 1500, 3), 0); // more than 1000 ms: triggers stop at once
    ASSERT_EQ(AXF_Search_Home_Set_Net(0, 3, 1, 1, 0, 20000, 2000, 0, 0, 3), 0);
    ASSERT_EQ(AXF_Search_Home_Start_Net(0, 3), 0);
    ASSERT_TRUE(eventually([] { return homeState(0, 3) != ERR_Home_Excute; }, 5000));
    EXPECT_EQ(homeState(0, 3), ERR_Home_Wrong);
    EXPECT_NEAR(ctl->axisPosition(3, 0), 3000, 25);
    uint16_t state = 0;
    ASSERT_EQ(AXF_Get_Axis_State_Net(0, &state, 3), 0);
    EXPECT_EQ(state, IMD_STOP_AT_ELP);
    // The home trigger was armed with the immediate mode: the stop time was refused.
    bool immediate = false;
    for (const Message& m : ctl->messagesWithCode(3, 0x0c))
        immediate = immediate || m.words == Words{0x0c0000, 3};
    EXPECT_TRUE(immediate);
}

TEST_F(MotionHomeTest, TheHandWheelGearsTheAxesByTheActiveSelector) {
    ctl->setInputs(3, 0xffffffff);
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Hand_Wheel_Config_Encoder_Net(2, 3), 0);
    ASSERT_EQ(AXF_Hand_Wheel_Config_X1_Net(4, 3), 0);
    ASSERT_EQ(AXF_Hand_Wheel_Config_X10_Net(5, 3), 0);
    ASSERT_EQ(AXF_Hand_Wheel_Config_X100_Net(6, 3), 0);
    ASSERT_EQ(AXF_Hand_Wheel_Config_Axis_Net(0, 8, 3), 0);
    ASSERT_EQ(AXF_Hand_Wheel_Open_Net(7, 3), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    // Every selector at 1: no gear yet.
    EXPECT_TRUE(ctl->messagesWithCode(3, 0x40).empty());
    ctl->setInputs(3, 0xffffffff & ~(1u << 5)); // X10 goes active
    ASSERT_TRUE(eventually([&] { return ctl->messagesWithCode(3, 0x40).size() >= 4; }));
    EXPECT_EQ(ctl->messagesWithCode(3, 0x40).front().words, (Words{0x400000, 2, 10, 4, 1, 7}));
    ctl->setInputs(3, 0xffffffff & ~(1u << 5) & ~(1u << 8)); // the select input of axis 0 goes to 0
    ASSERT_TRUE(eventually([&] {
        for (const Message& m : ctl->messagesWithCode(3, 0x41))
            if (m.words == Words{0x10410000})
                return true;
        return false;
    }));
    ASSERT_EQ(AXF_Hand_Wheel_Close_Net(3), 0);
    EXPECT_TRUE(eventually([&] { return ctl->messagesWithCode(3, 0x41).back().words == Words{0x410003}; }));
}
