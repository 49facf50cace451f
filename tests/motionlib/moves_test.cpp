// Jogs, point moves, their changes on the fly and the interpolated paths against the emulated axes: the
// message words, the axis states the controller reports back, and the move admission check that refuses a
// move into an emergency, an alarm, a limit switch or a soft limit.
#include "support/motion_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

using namespace axtest;

namespace {

using MotionMoveTest = MotionTest;

// 0 is idle, ERR_Axis_Busy is moving, and a stop code stays after a stop; 0xffff marks a read that
// wrote nothing.
uint16_t stateOf(uint16_t axis, uint16_t station) {
    uint16_t s = 0xffff;
    AXF_Get_Axis_State_Net(axis, &s, station);
    return s;
}

} // namespace

TEST_F(MotionMoveTest, AJogRunsUntilTheArmedLimitSwitchStopsIt) {
    AxisWorld world;
    world.positiveLimit = 500;
    // Station 3, axis 1: the positive limit switch sits at position 500.
    ctl->setAxisWorld(3, 1, world);
    openReady({{3, 2}});
    // Trigger mode 3 arms the positive limit as an immediate stop; the admission table shows mode
    // 4 gives the decelerating code instead.
    ASSERT_EQ(AXF_Set_ELP_Trigger_Net(1, 3, 3), 0);
    ASSERT_EQ(AXF_JOG_Net(1, 20000, 100000, 3), 0);
    // The axis is busy from the call on, before any reply.
    EXPECT_EQ(stateOf(1, 3), ERR_Axis_Busy);
    ASSERT_TRUE(eventually([] { return stateOf(1, 3) == IMD_STOP_AT_ELP; }));
    // An immediate stop at speed 20000 may still overrun the switch a little.
    EXPECT_NEAR(ctl->axisPosition(3, 1), 500, 25);
    const std::vector<Message> jogs = ctl->messagesWithCode(3, 0x10);
    ASSERT_EQ(jogs.size(), 1u);
    // One jog message: 0x10 << 16 | axis, then speed and acceleration as float words.
    EXPECT_EQ(jogs[0].words, (Words{0x100001, f32(20000), f32(100000)}));
    // Now on the limit: a jog further in is refused by the host, one back out is not.
    EXPECT_EQ(AXF_JOG_Net(1, 1000, 1000, 3), IMD_STOP_AT_ELP);
    EXPECT_EQ(AXF_JOG_Net(1, -1000, 1000, 3), 0);
}

TEST_F(MotionMoveTest, VelocitiesFollowTheCountersOfAJoggingAxis) {
    openReady({{3, 2}, {4, 4}});
    ASSERT_EQ(AXF_JOG_Net(3, 5000, 100000, 3), 0);
    ASSERT_EQ(AXF_JOG_Net(5, -8000, 100000, 4), 0);
    // Time for the jogs to be under way before the readings.
    sleepMs(50);
    // The median of a few readings: one velocity window may catch a late reply.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> command3, encoder3, command5;
    // Nine readings 12 ms apart; the median holds while up to four are off.
    for (int k = 0; k < 9; ++k) {
        double command = 0, encoder = 0;
        EXPECT_EQ(AXF_Get_Vel_Net(3, &command, &encoder, 3), 0);
        command3.push_back(command);
        encoder3.push_back(encoder);
        EXPECT_EQ(AXF_Get_Vel_Net(5, &command, &encoder, 4), 0);
        command5.push_back(command);
        EXPECT_EQ(encoder, 0); // a type-4 station has no encoder words
        sleepMs(12);
    }
    EXPECT_NEAR(median(command3), 5000, 750);
    EXPECT_NEAR(median(encoder3), 5000, 750);
    EXPECT_NEAR(median(command5), -8000, 1200);
    AXF_Axis_Stop_Net(3, 0, 3);
    AXF_Axis_Stop_Net(5, 0, 4);
}

TEST_F(MotionMoveTest, ASecondJogBeforeTheFirstLeftTheRingIsRefused) {
    openReady({{3, 2}});
    ctl->silent = true; // no replies: the ring is not emptied
    sleepMs(5);
    // The jog goes into the ring and stays there, since nothing is acknowledged.
    EXPECT_EQ(AXF_JOG_Net(0, 100, 1000, 3), 0);
    // A jog for the axis while the first is still in the ring returns 1.
    EXPECT_EQ(AXF_JOG_Net(0, 200, 1000, 3), 1);
    ctl->silent = false;
    // Only the first jog reached the controller; the refused one sent nothing.
    ASSERT_TRUE(eventually([&] { return ctl->messagesWithCode(3, 0x10).size() == 1; }));
    sleepMs(5);
    EXPECT_EQ(AXF_JOG_Net(0, 0, 1000, 3), 0); // a zero speed tests neither limit
    EXPECT_EQ(AXF_Axis_Stop_Net(0, 0, 3), 0);
}

TEST_F(MotionMoveTest, APointMoveRunsToItsTargetAndRefusesASecondWhileBusy) {
    openReady({{3, 2}});
    // A profile for axis 2 on station 3, used by both point moves.
    ASSERT_EQ(AXF_Set_Axis_Profile_Net(2, 0, 10000, 1e6, 0, 0, 0, 3), 0);
    ASSERT_EQ(AXF_Uniaxial_Net(2, 300, 0, 3), 0);
    // The axis is still busy with the first move; the 600 is never sent.
    EXPECT_EQ(AXF_Uniaxial_Net(2, 600, 0, 3), ERR_Axis_Busy);
    ASSERT_TRUE(eventually([] { return stateOf(2, 3) == 0; }));
    int32_t position = 0;
    ASSERT_TRUE(eventually([&] {
        AXF_Get_Position_Net(2, &position, 3);
        return position == 300;
    }));
    // Relative: 50 more.
    ASSERT_EQ(AXF_Uniaxial_Net(2, 50, 1, 3), 0);
    ASSERT_TRUE(eventually([&] {
        AXF_Get_Position_Net(2, &position, 3);
        return position == 350 && stateOf(2, 3) == 0;
    }));
    const std::vector<Message> moves = ctl->messagesWithCode(3, 0x14);
    ASSERT_EQ(moves.size(), 2u);
    // Absolute mode sends 0x14 << 16 | axis and the target; relative sets bit 28 (0x10140002) and
    // sends the distance.
    EXPECT_EQ(moves[0].words, (Words{0x140002, 300}));
    EXPECT_EQ(moves[1].words, (Words{0x10140002, 50}));
    // Started at 1 so the later wait shows the command velocity was set to 0.
    double commandVelocity = 1, encoderVelocity = 1;
    ASSERT_EQ(AXF_Get_Vel_Net(2, &commandVelocity, &encoderVelocity, 3), 0);
    EXPECT_TRUE(eventually([&] {
        AXF_Get_Vel_Net(2, &commandVelocity, &encoderVelocity, 3);
        return commandVelocity == 0;
    }));
}

TEST_F(MotionMoveTest, TheAdmissionCheckRefusesMovesWithTheStopReasonAndKeepsItAsTheAxisState) {
    // One admission case: emulator inputs, host settings, the move, and the code the move returns,
    // which is also the axis state after it; 0 means admitted, and the state is then busy.
    struct AdmissionCase {
        const char* name;
        std::function<void(ControllerEmulator*)> world;
        std::function<void()> settings;
        std::function<int16_t()> move;
        int16_t code;
    };
    const std::vector<AdmissionCase> cases = {
        {"positive limit, immediate",
         [](ControllerEmulator* c) {
             AxisWorld w;
             // At -10 the axis, at position 0, already stands beyond the switch.
             w.positiveLimit = -10;
             c->setAxisWorld(3, 0, w);
         },
         [] { AXF_Set_ELP_Trigger_Net(0, 3, 3); }, [] { return AXF_Uniaxial_Net(0, 0, 0, 3); },
         IMD_STOP_AT_ELP},
        {"positive limit, decelerating",
         [](ControllerEmulator* c) {
             AxisWorld w;
             w.positiveLimit = -10;
             c->setAxisWorld(3, 0, w);
         },
         [] { AXF_Set_ELP_Trigger_Net(0, 4, 3); }, [] { return AXF_Uniaxial_Net(0, 0, 0, 3); },
         DEC_STOP_AT_ELP},
        {"negative limit active low",
         [](ControllerEmulator* c) {
             AxisWorld w;
             // A negative switch at 10 with inverted level: at 0 the axis is on it.
             w.negativeLimit = 10;
             w.limitActiveHigh = false;
             c->setAxisWorld(3, 0, w);
         },
         [] { AXF_Set_ELN_Trigger_Net(0, 1, 3); }, [] { return AXF_Uniaxial_Net(0, 0, 0, 3); },
         IMD_STOP_AT_ELN},
        {"negative limit not in the way of a positive move",
         [](ControllerEmulator* c) {
             AxisWorld w;
             w.negativeLimit = 10;
             c->setAxisWorld(3, 0, w);
         },
         [] { AXF_Set_ELN_Trigger_Net(0, 3, 3); }, [] { return AXF_JOG_Net(0, 10, 100, 3); }, 0},
        {"emergency input at 0", [](ControllerEmulator* c) { c->setInputs(3, 0xffffffdf); },
         [] { AXF_Set_EMG_Bit_Net(5, 1, 3); }, [] { return AXF_JOG_Net(0, -10, 100, 3); }, IMD_STOP_AT_EMG},
        {"servo alarm", [](ControllerEmulator* c) { c->setAlarm(3, 0, true); },
         [] { AXF_Set_Alarm_Trigger_Net(0, 4, 3); }, [] { return AXF_JOG_Net(0, -10, 100, 3); },
         DEC_STOP_AT_ALM},
        {"at the positive soft limit", [](ControllerEmulator*) {},
         [] {
             // Positive soft limit 0: at position 0 a relative step of +10 is refused.
             AXF_Set_Soft_Limit_Net(0, 0, -100, 3);
             AXF_Set_Soft_Limit_Enable_Net(0, 1, 3);
         },
         [] { return AXF_Uniaxial_Net(0, 10, 1, 3); }, IMD_STOP_AT_SOFT_ELP},
        {"at the negative soft limit, decelerating", [](ControllerEmulator*) {},
         [] {
             // Negative soft limit 0: a step of -10 from 0 is refused, with the decelerating code
             // for enable mode 2.
             AXF_Set_Soft_Limit_Net(0, 100, 0, 3);
             AXF_Set_Soft_Limit_Enable_Net(0, 2, 3);
         },
         [] { return AXF_Uniaxial_Net(0, -10, 1, 3); }, DEC_STOP_AT_SOFT_ELN},
        // Inside the limits now, beyond them at the target: the position is tested, not the target.
        {"a target beyond the soft limit", [](ControllerEmulator*) {},
         [] {
             AXF_Set_Soft_Limit_Net(0, 100, -100, 3);
             AXF_Set_Soft_Limit_Enable_Net(0, 1, 3);
         },
         [] { return AXF_Uniaxial_Net(0, 1000, 0, 3); }, 0},
    };
    for (const AdmissionCase& c : cases) {
        // A fresh emulator per case, so no case's switch, alarm or input stays behind.
        ctl->reset();
        // The world goes in before the open, so the station starts out with these inputs.
        c.world(ctl);
        openReady({{3, 2}});
        // The kept settings outlive a close: start every case from none.
        AXF_Set_ELP_Trigger_Net(0, 0, 3);
        AXF_Set_ELN_Trigger_Net(0, 0, 3);
        AXF_Set_Alarm_Trigger_Net(0, 0, 3);
        AXF_Set_Soft_Limit_Enable_Net(0, 0, 3);
        AXF_Set_EMG_Bit_Net(0, 0, 3);
        c.settings();
        // Time for the settings and inputs to reach the host before the move is checked.
        sleepMs(20);
        EXPECT_EQ(c.move(), c.code) << c.name;
        EXPECT_EQ(stateOf(0, 3), c.code == 0 ? uint16_t(ERR_Axis_Busy) : uint16_t(c.code)) << c.name;
        // Stop and close so the next case opens a clean station.
        AXF_Axis_Stop_Net(0, 0, 3);
        AXF_Close_Net();
    }
}

TEST_F(MotionMoveTest, InterpolatedPathsPackTheirAxesAndRunTheAdmissionCheckAxisByAxis) {
    AxisWorld onPositive;
    onPositive.positiveLimit = -10;
    ctl->setAxisWorld(4, 0, onPositive);
    // Station 3 of type 3 runs the three-axis line, station 4 of type 2 the limit case.
    openReady({{3, 3}, {4, 2}});
    const uint16_t axes3[3] = {7, 0, 3};
    const int32_t targets[3] = {100, 200, 300};
    // Only coordinates 0 and 1 are used here; 2 is refused by number.
    EXPECT_EQ(AXF_Line3_Net(2, axes3, targets, 0, 3), ERR_Coordinate_Number);
    // A coordinate needs its own profile before a line is admitted.
    EXPECT_EQ(AXF_Line3_Net(1, axes3, targets, 0, 3), ERR_NOT_Set_Profile);
    ASSERT_EQ(AXF_Set_Coordinate_Profile_Net(1, 0, 50000, 1e6, 0, 0, 0, 3), 0);
    ASSERT_EQ(AXF_Line3_Net(1, axes3, targets, 0, 3), 0);
    EXPECT_EQ(stateOf(7, 3), ERR_Axis_Busy);
    EXPECT_EQ(stateOf(3, 3), ERR_Axis_Busy);
    // The axes of the running line are busy, so a second line is refused.
    EXPECT_EQ(AXF_Line3_Net(1, axes3, targets, 0, 3), ERR_Axis_Busy);
    ASSERT_TRUE(eventually([&] { return !ctl->messagesWithCode(3, 0x24).empty(); }));
    // Coordinate 1 in bits 24..31, 0x24 at 16..23, the axes packed four bits each from bit 0: 7,
    // 0, 3 give 0x307.
    EXPECT_EQ(ctl->messagesWithCode(3, 0x24).front().words, (Words{0x01240307, 100, 200, 300}));
    ASSERT_TRUE(eventually([] { return stateOf(7, 3) == 0 && stateOf(0, 3) == 0 && stateOf(3, 3) == 0; }));
    EXPECT_NEAR(ctl->axisPosition(3, 7), 100, 0.5);
    EXPECT_NEAR(ctl->axisPosition(3, 3), 300, 0.5);

    // An arc turning the other way, relative: mode and direction in bits 28 and 29.
    ASSERT_EQ(AXF_Set_Coordinate_Profile_Net(0, 0, 50000, 1e6, 0, 0, 0, 3), 0);
    const uint16_t axes2[2] = {1, 2};
    const int32_t end[2] = {10, 20};
    // Radius 15, relative and the other direction, on axes 1 and 2 of coordinate 0.
    ASSERT_EQ(AXF_Arc2_Radius_Net(0, axes2, end, 15, 1, 1, 3), 0);
    ASSERT_TRUE(eventually([&] { return !ctl->messagesWithCode(3, 0x21).empty(); }));
    // Bits 28 and 29 hold the mode and the direction, 0x21 the code, axes 1 and 2 pack to 0x21;
    // then end point and radius.
    EXPECT_EQ(ctl->messagesWithCode(3, 0x21).front().words, (Words{0x30210021, 10, 20, 15}));

    // The second axis of the line is at its positive limit: its state takes the code, the first stays.
    ASSERT_EQ(AXF_Set_Coordinate_Profile_Net(0, 0, 1000, 1e5, 0, 0, 0, 4), 0);
    ASSERT_EQ(AXF_Set_ELP_Trigger_Net(0, 3, 4), 0);
    sleepMs(10);
    // Axis 1 first, then axis 0, the one on the limit.
    const uint16_t line[2] = {1, 0};
    const int32_t up[2] = {50, 50};
    EXPECT_EQ(AXF_Line2_Net(0, line, up, 1, 4), IMD_STOP_AT_ELP);
    EXPECT_EQ(stateOf(0, 4), IMD_STOP_AT_ELP);
    // The check stops at the refused axis: axis 1 keeps its idle state.
    EXPECT_EQ(stateOf(1, 4), 0);
    const uint16_t tooHigh[2] = {4, 0};
    // Axis 4 is refused on this type-2 station before any limit test.
    EXPECT_EQ(AXF_Line2_Net(0, tooHigh, up, 1, 4), ERR_Axis_Number);
}

TEST_F(MotionMoveTest, ChangesOnTheFlyInstallAProfileOnceAndHoldDistanceChanges) {
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Uniaxial_Cycle_Change_Net(1, 3, 3), 0);
    // The first change of an axis without a profile installs the default profile.
    ASSERT_EQ(AXF_Uniaxial_dDist_Change_Net(1, 40, 1, 3), 0);
    // Returns 1 while the first change is held.
    EXPECT_EQ(AXF_Uniaxial_dDist_Change_Net(1, 40, 1, 3), 1); // held for the hold time
    // Past the hold, the same change is accepted.
    sleepMs(15);
    EXPECT_EQ(AXF_Uniaxial_dDist_Change_Net(1, 40, 1, 3), 0);
    ASSERT_TRUE(eventually([&] { return ctl->messagesWithCode(3, 0x11).size() == 2; }));
    const std::vector<Message> profiles = ctl->messagesWithCode(3, 0x13);
    ASSERT_EQ(profiles.size(), 1u);
    // The default profile: 1000, 100000 and 1e7 as floats, the other words 0.
    EXPECT_EQ(profiles[0].words, (Words{0x130001, 0, f32(1000), f32(100000), f32(1e7f), 0}));
    // Relative sets bit 28, as in point moves: 0x10110001 and the distance 40.
    EXPECT_EQ(ctl->messagesWithCode(3, 0x11).front().words, (Words{0x10110001, 40}));

    // A speed change on an idle axis changes the profile only.
    ASSERT_TRUE(eventually([] { return stateOf(1, 3) == 0; }));
    ASSERT_EQ(AXF_Uniaxial_dMaxV_Change_Net(1, 500, 3), 0);
    sleepMs(10);
    EXPECT_TRUE(ctl->messagesWithCode(3, 0x12).empty());
    // The new speed goes out in a second profile message only, word 2 now 500.
    ASSERT_EQ(ctl->messagesWithCode(3, 0x13).size(), 2u);
    EXPECT_EQ(ctl->messagesWithCode(3, 0x13).back().words[2], f32(500));
    // On a moving axis it also sends the new speed.
    ASSERT_EQ(AXF_JOG_Net(1, 100, 1000, 3), 0);
    ASSERT_EQ(AXF_Uniaxial_dMaxV_Change_Net(1, 700, 3), 0);
    ASSERT_TRUE(eventually([&] { return ctl->messagesWithCode(3, 0x12).size() == 1; }));
    // On a moving axis the speed also goes out as 0x12 << 16 | axis and the float.
    EXPECT_EQ(ctl->messagesWithCode(3, 0x12).front().words, (Words{0x120001, f32(700)}));
    ASSERT_EQ(AXF_Uniaxial_dMaxA_Change_Net(1, 9000, 3), 0);
    // Four profiles: the default, one per speed change, and this acceleration change with word 3
    // at 9000.
    ASSERT_TRUE(eventually([&] { return ctl->messagesWithCode(3, 0x13).size() == 4; }));
    EXPECT_EQ(ctl->messagesWithCode(3, 0x13).back().words[3], f32(9000));
    AXF_Axis_Stop_Net(1, 0, 3);
}
