// Axis settings, stops, gear and compare, trigger outputs, PWM and force control against the emulator:
// the exact words of every message as the controller reads them, the clamps of the profiles, the values
// the get functions give back, and the registers the register settings write.
#include "support/motion_fixture.h"

#include <chrono>
#include <cstring>
#include <thread>

using namespace axtest;

namespace {

using MotionAxisTest = MotionTest;

// One row per library call: a name for failure messages, the call that returns the library status,
// and the words the emulated controller must receive.
struct MessageCase {
    const char* name;
    std::function<int16_t()> call;
    Words words;
};

} // namespace

// Each call only queues its message and returns 0; the controller receives the messages later, in
// call order.
TEST_F(MotionAxisTest, EverySettingQueuesItsMessage) {
    // Negative arguments travel as 32-bit two's complement, so -1000 becomes 0xfffffc18 and -5
    // becomes 0xfffffffb. A jerk above its limit is replaced by 1000 times the acceleration: 1e9
    // against 1e5 is sent as 1e8, and 1e12 against 1e6 as 1e9. A kind-1 stop profile with zero
    // jerk is sent like kind 0, with 0 in the top nibble of the first word.
    const std::vector<MessageCase> cases = {
        {"pulse mode", [] { return AXF_Set_Pulse_Mode_Net(1, 7, 3); }, {0x020001, 7}},
        {"soft limits",
         [] { return AXF_Set_Soft_Limit_Net(2, 1000, -1000, 3); },
         {0x070002, 1000, 0xfffffc18}},
        {"soft limit mode", [] { return AXF_Set_Soft_Limit_Enable_Net(0, 3, 3); }, {0x090000, 3}},
        {"alarm trigger", [] { return AXF_Set_Alarm_Trigger_Net(1, 2, 3); }, {0x0a0001, 2}},
        {"index trigger", [] { return AXF_Set_Index_Trigger_Net(1, 1, 3); }, {0x0b0001, 1}},
        {"home trigger", [] { return AXF_Set_Home_Trigger_Net(2, 3, 3); }, {0x0c0002, 3}},
        {"positive limit trigger", [] { return AXF_Set_ELP_Trigger_Net(3, 4, 3); }, {0x0d0003, 4}},
        {"negative limit trigger", [] { return AXF_Set_ELN_Trigger_Net(0, 1, 3); }, {0x0e0000, 1}},
        // jerk 1 per cycle cubed is cut to the acceleration, 0.1
        {"s-curve profile",
         [] { return AXF_Set_Axis_Profile_Net(0, 0, 1000, 100000, 1e9, 0, 1, 3); },
         {0x10130000, 0, f32(1000), f32(100000), f32(1e8f), 0}},
        {"coordinate profile",
         [] { return AXF_Set_Coordinate_Profile_Net(1, 100, 2000, 50000, 0, 100, 0, 3); },
         {0x01200000, f32(100), f32(2000), f32(50000), 0, f32(100)}},
        // kind 5 is kind 0; 3e10 is cut to 20,000,000 / r per cycle squared
        {"stop profile capped",
         [] { return AXF_Set_Axis_Stop_Profile_Net(1, 3e10, 0, 5, 3); },
         {0x00150001, f32(2e10f), 0}},
        {"stop profile with its jerk cut",
         [] { return AXF_Set_Axis_Stop_Profile_Net(2, 1e6, 1e12, 1, 3); },
         {0x10150002, f32(1e6f), f32(1e9f)}},
        {"stop profile kind 1 without jerk",
         [] { return AXF_Set_Axis_Stop_Profile_Net(2, 1e6, 0, 1, 3); },
         {0x00150002, f32(1e6f), 0}},
        {"coordinate stop profile",
         [] { return AXF_Set_Coordinate_Stop_Profile_Net(0, 1e6, 0, 0, 3); },
         {0x00260000, f32(1e6f), 0}},
        {"axis stop", [] { return AXF_Axis_Stop_Net(2, 1, 3); }, {0x10160002}},
        {"stop after pulses", [] { return AXF_Axis_Stop_Pluse_Net(3, 500, 3); }, {0x170003, 500}},
        {"coordinate stop", [] { return AXF_Coordinate_Stop_Net(1, 1, 3); }, {0x11270000}},
        {"gear", [] { return AXF_Set_Gear_Net(1, 2, 3, 4, 5, 6, 3); }, {0x400001, 2, 3, 4, 5, 6}},
        {"gear enable", [] { return AXF_Set_Gear_Enable_Net(1, 1, 3); }, {0x10410001}},
        {"gear auto disable", [] { return AXF_Set_Gear_Auto_Disable_Net(1, 5, 3); }, {0x420001, 5}},
        {"compare configuration", [] { return AXF_Set_Compare_Config_Net(3, 7, 8, 3); }, {0x430003, 7, 8}},
        {"clear compare points", [] { return AXF_Clear_Compare_Points_Net(2, 3); }, {0x440002}},
        {"clear current compare points",
         [] { return AXF_Clear_Compare_Current_Points_Net(2, 3); },
         {0x490002}},
        {"disable a compare point",
         [] { return AXF_Disable_Compare_Any_Points_Net(2, 300, 3); },
         {0x4a0002, 300}},
        {"compare point",
         [] { return AXF_Add_Compare_Point_Net(0, -5, 1, 2, 3, 3); },
         {0x450000, 0xfffffffb, 1, 2, 3}},
        {"input trigger", [] { return AXF_Set_Input_Trigger_Net(5, 2, 1, 0, 3); }, {0x05910002, 1, 0}},
        {"compare output", [] { return AXF_Set_Compare_Output_Bit_Net(4, 1, 99, 3); }, {0x900000, 4, 1, 99}},
        {"pwm configuration",
         [] { return AXF_Set_Pwm_Config_Net(1, 10, 20, 30, 3); },
         {0x460001, 10, 20, 30}},
        {"pwm output", [] { return AXF_Set_Pwm_Output_Net(0, -1, 2, 3, 3); }, {0x470000, 0xffffffff, 2, 3}},
        {"force search profile",
         [] { return AXF_Set_Stress_Search_Profile_Net(1, 1.5, 2.5, 3); },
         {0x920001, 0x3fc00000, 0x40200000}},
        {"force target", [] { return AXF_Set_Stress_AD_Net(1, -100, 3); }, {0x930001, 0xffffff9c}},
        {"force adjusting speed",
         [] { return AXF_Set_Stress_Ajust_Vel_Net(1, 3.0, 3); },
         {0x940001, 0x40400000}},
        {"force parameters", [] { return AXF_Set_Stress_Parameter_Net(1, 4, 5, 6, 3); }, {0x950001, 4, 5, 6}},
        {"force on", [] { return AXF_Set_Stress_Enable_Net(1, 3); }, {0x960001}},
        {"force off", [] { return AXF_Set_Stress_Disable_Net(1, 3); }, {0x970001}},
        {"encoder filter time",
         [] { return AXF_Hand_Wheel_Config_Filter_Time_Net(2, 77, 3); },
         {0x380002, 77}},
        {"analogue compare", [] { return AXF_Set_AD_Compare_Net(3, -2, 9, 3); }, {0x480003, 0xfffffffe, 9}},
    };
    // A single type-2 station, number 3, receives every message.
    openReady({{3, 2}});
    size_t total = 0;
    for (const MessageCase& c : cases) {
        // Every call must be accepted; total counts the messages expected.
        ASSERT_EQ(c.call(), 0) << c.name;
        total += 1;
    }
    // Messages arrive asynchronously, so the test waits until at least total have come and then
    // requires exactly total, so that no call queued extra words.
    ASSERT_TRUE(eventually([&] { return ctl->messages(3).size() >= total; }));
    const std::vector<Message> m = ctl->messages(3);
    ASSERT_EQ(m.size(), total);
    for (size_t k = 0; k < total; ++k)
        EXPECT_EQ(m[k].words, cases[k].words) << cases[k].name;
}

TEST_F(MotionAxisTest, ProfilesAreClampedAndReadBackInPulsesPerSecond) {
    // Station 6 has the same type plus a third value; the end of the test shows that it takes no
    // profile.
    openReady({{3, 2}, {6, 2, 0x01003000}});
    struct ProfileCase {
        const char* name;
        double maximum, acceleration, jerk;
        int16_t kind;
        double sentMaximum, sentAcceleration, sentJerk;
        int16_t sentKind;
    };
    // The limit factor in these rows is 1000: an acceleration of 1e7 against a maximum of 1000 is
    // cut to 1000 × 1000 = 1e6, and a jerk of 1e9 against an acceleration of 1e5 is cut to 1e8.
    // Speed is capped at 1e7 outright, and kind 1 with zero jerk falls back to kind 0.
    const ProfileCase cases[] = {
        {"acceleration at most one maximum speed per cycle", 1000, 1e7, 0, 0, 1000, 1e6, 0, 0},
        {"speed at most 10,000,000 per second", 2e7, 1e5, 0, 0, 1e7, 1e5, 0, 0},
        {"s-curve without jerk is a trapezoid", 1000, 1e5, 0, 1, 1000, 1e5, 0, 0},
        {"jerk at most one acceleration per cycle", 1000, 1e5, 1e9, 1, 1000, 1e5, 1e8, 1},
    };
    for (const ProfileCase& c : cases) {
        // Cleared so that front() below is the message from this row's call.
        ctl->clearLogs();
        ASSERT_EQ(AXF_Set_Axis_Profile_Net(1, 0, c.maximum, c.acceleration, c.jerk, 0, c.kind, 3), 0)
            << c.name;
        ASSERT_TRUE(eventually([&] { return !ctl->messages(3).empty(); })) << c.name;
        const Words w = ctl->messages(3).front().words;
        // The kind sits from bit 28 upward in the first word, with axis 1 in the low bits; the
        // maximum, acceleration and jerk follow in words 2 to 4, each as f32 of its float value.
        EXPECT_EQ(w[0], (uint32_t(c.sentKind) << 28) | 0x130001u) << c.name;
        EXPECT_EQ(w[2], f32(float(c.sentMaximum))) << c.name;
        EXPECT_EQ(w[3], f32(float(c.sentAcceleration))) << c.name;
        EXPECT_EQ(w[4], f32(float(c.sentJerk))) << c.name;
        double s, m, a, j, e;
        int16_t k;
        // The get function returns the clamped values that were sent, not the requested ones.
        ASSERT_EQ(AXF_Get_Axis_Profile_Net(1, &s, &m, &a, &j, &e, &k, 3), 0);
        EXPECT_DOUBLE_EQ(m, c.sentMaximum) << c.name;
        // Acceleration and jerk come back through a unit conversion, so they are compared with a
        // relative tolerance of 1e-9; the jerk adds 1e-9 absolute so that a zero jerk still
        // compares.
        EXPECT_NEAR(a, c.sentAcceleration, c.sentAcceleration * 1e-9) << c.name;
        EXPECT_NEAR(j, c.sentJerk, c.sentJerk * 1e-9 + 1e-9) << c.name;
        EXPECT_EQ(k, c.sentKind) << c.name;
    }
    ctl->clearLogs();
    // A zero maximum speed, or a zero stop acceleration, is refused before anything is queued.
    EXPECT_EQ(AXF_Set_Axis_Profile_Net(1, 0, 0, 1e5, 0, 0, 0, 3), ERR_Set_Profile_ERR);
    EXPECT_EQ(AXF_Set_Axis_Stop_Profile_Net(1, 0, 0, 0, 3), ERR_Set_Profile_ERR);
    // A station whose family gives no cycle rate takes no profile at all.
    EXPECT_EQ(AXF_Set_Axis_Profile_Net(1, 0, 1000, 1e5, 0, 0, 0, 6), ERR_Set_Profile_ERR);
    EXPECT_EQ(AXF_Set_Axis_Stop_Profile_Net(1, 1e5, 0, 0, 6), ERR_Set_Profile_ERR);
    // A type-2 station accepts coordinates 0 and 1, and 2 is out of range.
    EXPECT_EQ(AXF_Set_Coordinate_Profile_Net(2, 0, 1000, 1e5, 0, 0, 0, 3), ERR_Coordinate_Number);
    // The refused calls must queue nothing, and 10 ms gives any stray message time to arrive.
    sleepMs(10);
    EXPECT_TRUE(ctl->messages(3).empty());
    EXPECT_TRUE(ctl->messages(6).empty());
}

TEST_F(MotionAxisTest, CountersAreSetOneAtATimeAndReadOnceTheControllerHasThem) {
    // Stations 3, 4 and 5 are of types 2, 4 and 0.
    openReady({{3, 2}, {4, 4}, {5, 0}});
    // A position set is accepted only after the previous one has reached the controller, so a
    // second set right away returns 1 and the value stays 12345.
    EXPECT_EQ(AXF_Set_Position_Net(1, 12345, 3), 0);
    EXPECT_EQ(AXF_Set_Position_Net(1, 999, 3), 1); // the first has not reached the controller yet
    int32_t position = 0;
    ASSERT_EQ(AXF_Get_Position_Net(1, &position, 3), 0);
    EXPECT_EQ(position, 12345);
    EXPECT_EQ(AXF_Set_Encoder_Net(2, -77, 3), 0);
    int32_t encoder = 0;
    ASSERT_EQ(AXF_Get_Encoder_Net(2, &encoder, 3), 0);
    EXPECT_EQ(encoder, -77);
    encoder = 4242;
    EXPECT_EQ(AXF_Get_Encoder_Net(3, &encoder, 4), 0); // no encoder words on a type-4 station
    EXPECT_EQ(encoder, 4242);
    // A type-2 station takes axes 0 to 3, so 4 is refused below; 16 is beyond a type-4 station.
    EXPECT_EQ(AXF_Get_Encoder_Net(16, &encoder, 4), ERR_Axis_Number);
    EXPECT_EQ(AXF_Set_Position_Net(4, 0, 3), ERR_Axis_Number);
    // Station 5 is type 0, which these functions do not serve; that check comes before the axis
    // check, so even axis 99 gets ERR_Beyond_Station_Type.
    EXPECT_EQ(AXF_Set_Position_Net(0, 0, 5), ERR_Beyond_Station_Type);
    EXPECT_EQ(AXF_Get_Position_Net(99, &position, 5), ERR_Beyond_Station_Type); // the type first
    uint16_t state = 9;
    // An idle axis reports state 0.
    EXPECT_EQ(AXF_Get_Axis_State_Net(0, &state, 3), 0);
    EXPECT_EQ(state, 0);
}

TEST_F(MotionAxisTest, ServoAndAlarmResetBitsGoIntoTheOutputWord) {
    ctl->setRegister(3, 63, 0);
    openReady({{3, 3}});
    ASSERT_EQ(AXF_Set_Servo_Enable_Net(2, 1, 3), 0);
    // Enabling axis 2 sets bit 18 of request word 3; the test waits because the word is sent in a
    // later cycle.
    EXPECT_TRUE(eventually([&] { return ctl->requestWord(3, 3) == (1u << 18); }));
    uint16_t level = 0;
    ASSERT_EQ(AXF_Get_Servo_Enable_Net(2, &level, 3), 0);
    EXPECT_EQ(level, 1);
    ASSERT_EQ(AXF_Set_Servo_Alarm_Reset_Net(1, 1, 3), 0);
    // Resetting the alarm of axis 1 adds bit 25 while bit 18 stays set, so both settings share one
    // word without clearing each other.
    EXPECT_TRUE(eventually([&] { return ctl->requestWord(3, 3) == (1u << 18 | 1u << 25); }));
    int16_t reset = 0;
    ASSERT_EQ(AXF_Get_Servo_Alarm_Reset_Net(1, &reset, 3), 0);
    EXPECT_EQ(reset, 1);
    // Axis 8 is beyond a type-3 station.
    EXPECT_EQ(AXF_Set_Servo_Enable_Net(8, 1, 3), ERR_Axis_Number);
}

TEST_F(MotionAxisTest, StatusInputsAreBitsOfTheReplyByStationType) {
    // AxisWorld sets what the emulator reports for one axis: a positive limit at -1 puts the
    // resting axis, at 0, past it, and a home range from -10 to 10 covers it.
    AxisWorld onPositive;
    onPositive.positiveLimit = -1; // the axis at 0 is beyond it
    AxisWorld onHome;
    onHome.homeFrom = -10;
    onHome.homeTo = 10;
    ctl->setAxisWorld(3, 3, onPositive);
    ctl->setAxisWorld(3, 1, onHome);
    // Axis 2 of station 3 is in alarm, and axis 3 of station 4 is also past its positive limit.
    ctl->setAlarm(3, 2, true);
    ctl->setAxisWorld(4, 3, onPositive);
    openReady({{3, 2}, {4, 4}});
    struct InputCase {
        const char* name;
        int16_t (*read)(uint16_t, int16_t*, uint16_t);
        uint16_t axis, station;
        int16_t level;
    };
    const InputCase cases[] = {
        {"positive limit of a type-2 axis (word 5, bit 11)", AXF_Get_Positive_Limit_Net, 3, 3, 1},
        {"its negative limit", AXF_Get_Negative_Limit_Net, 3, 3, 0},
        {"home", AXF_Get_Home_Net, 1, 3, 1},
        {"no home elsewhere", AXF_Get_Home_Net, 0, 3, 0},
        {"servo alarm", AXF_Get_Servo_Alarm_Net, 2, 3, 1},
        {"in position while idle", AXF_Get_Servo_INP_Net, 0, 3, 1},
        {"positive limit of a type-4 axis (word 4, bit 19)", AXF_Get_Positive_Limit_Net, 3, 4, 1},
        {"no index pulse", AXF_Get_Z_Net, 0, 3, 0},
    };
    for (const InputCase& c : cases) {
        int16_t level = -1;
        // Inputs come from replies that arrive in cycles, so each read is retried until it
        // succeeds with the expected level; level starts at -1 so a failure message shows whether
        // it ever changed.
        ASSERT_TRUE(eventually([&] { return c.read(c.axis, &level, c.station) == 0 && level == c.level; }))
            << c.name << ": " << level;
    }
    int16_t level = 7;
    EXPECT_EQ(AXF_Get_Servo_INP_Net(0, &level, 4), 0); // no such input on a type-4 station
    EXPECT_EQ(level, 7);
    // Coordinate 2 is out of range for a type-2 station.
    EXPECT_EQ(AXF_Coordinate_Stop_Net(2, 0, 3), ERR_Coordinate_Number);
}

TEST_F(MotionAxisTest, KeptSettingsComeBackWithoutAskingTheController) {
    // Register 129 holds the value that the home latch of channel 9 must return.
    ctl->setRegister(3, 129, 777);
    openReady({{3, 2}, {7, 2}});
    ASSERT_EQ(AXF_Set_Soft_Limit_Net(1, 500, -500, 3), 0);
    int32_t l1 = 0, l2 = 0;
    // The soft limits come back from what the library kept when they were set.
    ASSERT_EQ(AXF_Get_Soft_Limit_Net(1, &l1, &l2, 3), 0);
    EXPECT_EQ(l1, 500);
    EXPECT_EQ(l2, -500);
    ASSERT_EQ(AXF_Set_Gear_Net(0, 2, 3, 4, 5, 6, 3), 0);
    uint16_t master = 0, fourth = 0, fifth = 0;
    int32_t numerator = 0, denominator = 0;
    // The gear settings come back as given: master 2, a ratio of 3 to 4, and a fifth value of 6.
    ASSERT_EQ(AXF_Get_Gear_Net(0, &master, &numerator, &denominator, &fourth, &fifth, 3), 0);
    EXPECT_EQ(master, 2);
    EXPECT_EQ(numerator, 3);
    EXPECT_EQ(denominator, 4);
    EXPECT_EQ(fifth, 6);
    // Gear enable off makes the axis idle; an automatic disable makes it busy.
    ASSERT_EQ(AXF_Set_Gear_Auto_Disable_Net(1, 5, 3), 0);
    uint16_t state = 0;
    // The return value is ignored here; only the state matters.
    AXF_Get_Axis_State_Net(1, &state, 3);
    EXPECT_EQ(state, 1);
    ASSERT_EQ(AXF_Set_Gear_Enable_Net(1, 0, 3), 0);
    AXF_Get_Axis_State_Net(1, &state, 3);
    EXPECT_EQ(state, 0);
    // Channel 9 of the home latch reads register 129.
    int32_t latched = 0;
    ASSERT_EQ(AXF_Get_Home_Rise_Position_Net(9, &latched, 3), 0);
    EXPECT_EQ(latched, 777);
    // The latch read is a register read, and the last one recorded is register 129.
    EXPECT_EQ(ctl->registerReads(3).back().reg, 129u);
    // The input trigger keeps the library-wide axis: axis 2 of the second station is axis 6.
    ASSERT_EQ(AXF_Set_Input_Trigger_Net(5, 2, 1, 0, 7), 0);
    uint16_t axis = 0, mode = 0;
    int32_t value = 1;
    // This call takes no station argument, so the trigger of input 5 is kept once for the whole
    // library.
    ASSERT_EQ(AXF_Get_Input_Trigger_Net(5, &axis, &mode, &value), 0);
    EXPECT_EQ(axis, 6);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(value, 0);
    // The PWM configuration is kept per station number and channel.
    int16_t c1 = 9, c2 = 9, c3 = 9;
    // Before any set, all three values are 0 for this station and channel.
    ASSERT_EQ(AXF_Get_Pwm_Config_Net(0, &c1, &c2, &c3, 7), 0);
    EXPECT_EQ(c1 + c2 + c3, 0);
    ASSERT_EQ(AXF_Set_Pwm_Config_Net(0, 4, 5, 6, 7), 0);
    ASSERT_EQ(AXF_Get_Pwm_Config_Net(0, &c1, &c2, &c3, 7), 0);
    EXPECT_EQ(c3, 6);
    EXPECT_EQ(AXF_Get_Pwm_State_Net(0, 0, 7), ERR_Beyond_Station_Number);
}

TEST_F(MotionAxisTest, CompareChannelsMirrorTheControllersQueue) {
    // Station 5, of type 5, is used only for the axis check at the end.
    openReady({{3, 2}, {5, 5}});
    ASSERT_EQ(AXF_Clear_Compare_Points_Net(0, 3), 0);
    // Fills all 256 slots with 10 × k, so slot k holds 10k.
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(AXF_Add_Compare_Point_Net(0, 10 * k, 0, 0, 0, 3), 0) << k;
    // The 257th point overwrites slot 0.
    ASSERT_EQ(AXF_Add_Compare_Point_Net(0, -1, 0, 0, 0, 3), 0);
    struct StatusCase {
        const char* name;
        uint32_t received, executed;
        uint16_t remained;
        int32_t current;
    };
    // Pending points are received minus executed, modulo 65536, and remained is 256 minus that:
    // 300 − 44 = 256 leaves 0, and 5 − 65534 wraps to 7, leaving 249. With points pending, current
    // is the slot at executed mod 256 (44 gives 440, and 65534 gives slot 254, so 2540); with none
    // pending it is the slot before that (10 gives 90, and 0 gives slot 255, so 2550).
    const StatusCase cases[] = {
        {"full queue", 300, 44, 0, 440},
        {"counters wrapped", 5, 65534, 249, 2540},
        {"nothing pending after point 10", 10, 10, 256, 90},
        {"nothing run yet", 0, 0, 256, 2550},
    };
    for (const StatusCase& c : cases) {
        // Reply word 28 holds the received count in its upper 16 bits and the executed count in
        // its lower 16.
        ctl->forceReplyWord(3, 28, c.received << 16 | c.executed);
        // The library learns the counts from a later reply, so the test waits until the executed
        // count shows.
        ASSERT_TRUE(eventually([&] {
            uint16_t run = 0;
            AXF_Get_Compare_Points_Runned_Net(0, &run, 3);
            return run == c.executed;
        })) << c.name;
        uint16_t remained = 0;
        ASSERT_EQ(AXF_Get_Compare_Points_Remained_Net(0, &remained, 3), 0);
        EXPECT_EQ(remained, c.remained) << c.name;
        int32_t current = 0;
        ASSERT_EQ(AXF_Get_Compare_Current_Point_Net(0, &current, 3), 0);
        EXPECT_EQ(current, c.current) << c.name;
    }
    ctl->forceReplyWord(3, 28, 300u << 16 | 44);
    // With 256 points pending the queue is full, and adding a point is refused.
    ASSERT_TRUE(eventually([&] { return AXF_Add_Compare_Point_Net(0, 1, 0, 0, 0, 3) == ERR_Compare_Full; }));
    // Three pending after point 254: slots 254, 255 and 0, then zeros.
    ctl->forceReplyWord(3, 28, 1u << 16 | 65534);
    uint16_t pending = 0;
    int32_t positions[256];
    ASSERT_TRUE(eventually([&] {
        // positions receives the pending points in order, starting at slot executed mod 256, with
        // zeros after them.
        AXF_Get_Compare_Points_Incomplete_Net(0, &pending, positions, 3);
        return pending == 3;
    }));
    EXPECT_EQ(positions[0], 2540);
    EXPECT_EQ(positions[1], 2550);
    EXPECT_EQ(positions[2], -1);
    EXPECT_EQ(positions[3], 0);
    // Axis 4 is beyond a type-5 station.
    EXPECT_EQ(AXF_Add_Compare_Point_Net(4, 0, 0, 0, 0, 5), ERR_Axis_Number);
}

TEST_F(MotionAxisTest, RegisterSettingsOfTheTriggerAndEmergencyOutputs) {
    // Station 3 is of type 3 and station 4 of type 2.
    openReady({{3, 3}, {4, 2}});
    ASSERT_EQ(AXF_Set_Trigger_Output_Bit_Net(3, 1, 3), 0);
    ASSERT_EQ(AXF_Set_EMG_Output_Enable_Net(1, 0, 3), 0);
    ASSERT_EQ(AXF_Set_EMG_Output_Net(1, 2, 3, 3), 0);
    ASSERT_EQ(AXF_Z_Output_Bit_Net(1, 0x12, 100, 0x34, 3), 0);
    ASSERT_EQ(AXF_Z_Output_Bit_Net(2, 0, 0, 0, 4), 0);
    EXPECT_EQ(AXF_Z_Output_Bit_Net(4, 0, 0, 0, 4), ERR_Output_Number);
    std::vector<std::pair<uint32_t, uint32_t>> written;
    for (const RegisterAccess& r : ctl->registerWrites(3))
        written.emplace_back(r.reg, r.value);
    // The trigger output (3, 1) writes 769, that is 3 × 256 + 1, and the emergency enable (1, 0)
    // writes 256. The emergency output writes registers 58, 61 and 59, in that order. The Z output
    // of channel 1 packs 0x12 and 0x34 into the upper two bytes and 100 (0x64) into the low half.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{13, 769}, {14, 256}, {58, 1},
                                                                 {61, 3},   {59, 2},   {17, 0x12340064}};
    EXPECT_EQ(written, expected);
    // Channel 2 on station 4 is written to register 18.
    EXPECT_EQ(ctl->registerWrites(4).front().reg, 18u);
    // An emergency output setting that does not reach the controller says so; the trigger output's
    // register is not reported.
    ctl->ignoredRegister = 14;
    // When register 14 goes unanswered, the emergency setting times out.
    EXPECT_EQ(AXF_Set_EMG_Output_Enable_Net(1, 1, 3), ERR_Command_Time_Out);
    ctl->ignoredRegister = 13;
    // The trigger output still returns 0 when its register goes unanswered.
    EXPECT_EQ(AXF_Set_Trigger_Output_Bit_Net(1, 1, 3), 0);
    ctl->ignoredRegister = 0;
}

TEST_F(MotionAxisTest, FunctionsOfAnotherStationTypeAreRefusedBeforeTheirArguments) {
    // Stations 3, 5 and 6 are of types 0, 5 and 3.
    openReady({{3, 0}, {5, 5}, {6, 3}});
    // The type is checked before the arguments: axis 99 would be out of range on any station, but
    // the type refusal comes first.
    EXPECT_EQ(AXF_Set_Pulse_Mode_Net(99, 0, 3), ERR_Beyond_Station_Type);
    EXPECT_EQ(AXF_Axis_Stop_Net(0, 0, 3), ERR_Beyond_Station_Type);
    EXPECT_EQ(AXF_Set_Pwm_Config_Net(2, 0, 0, 0, 5), ERR_Beyond_Station_Type);
    // A type-3 station serves PWM, so the channel is checked, and 2 is out of range.
    EXPECT_EQ(AXF_Set_Pwm_Config_Net(2, 0, 0, 0, 6), ERR_Channel_Number);
    EXPECT_EQ(AXF_Set_Stress_Enable_Net(0, 5), ERR_Beyond_Station_Type);
    // Output 16 is beyond a type-3 station and is reported as ERR_Input_Number.
    EXPECT_EQ(AXF_Set_Compare_Output_Bit_Net(16, 0, 0, 6), ERR_Input_Number);
    EXPECT_EQ(AXF_Set_AD_Compare_Net(8, 0, 0, 6), ERR_Channel_Number);
    // Station 9 was never opened, and 10009 is not a listed station either.
    EXPECT_EQ(AXF_Set_Pulse_Mode_Net(0, 0, 9), ERR_Beyond_Station_Number);
    EXPECT_EQ(AXF_Set_Pulse_Mode_Net(0, 0, 10009), ERR_Beyond_Station_Number); // not a listed station
}
