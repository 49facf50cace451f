// The queued motion buffer: the order in which staging, ending, executing and inserting are allowed, the
// words of every segment as the controller receives them (streamed whole, ahead of the ring messages), the
// room of the staging list, and a run of the emulated controller from execute to its end.
#include "support/motion_fixture.h"

#include <chrono>
#include <cstring>
#include <thread>

using namespace axtest;

namespace {

using MotionBufferTest = MotionTest;

int16_t bufferStatus(uint16_t station) {
    int16_t status = -1, segment = -1;
    AXF_Buffer_Get_State_Net(0, &status, &segment, station);
    return status;
}

// Segments the controller received, by their codes 0x52 to 0x6a, in order.
std::vector<Words> bufferSegments(ControllerEmulator* ctl, uint16_t station) {
    std::vector<Words> out;
    for (const Message& m : ctl->messages(station)) {
        const uint32_t code = (m.words[0] >> 16) & 0xff;
        if (code >= 0x52 && code <= 0x6a && code != 0x64 && code != 0x65 && code != 0x67)
            out.push_back(m.words);
    }
    return out;
}

} // namespace

// Each step's expected code depends on the state left by the steps before it, so the list is one
// sequence: moving a step changes what the steps after it must return.
TEST_F(MotionBufferTest, EachStateAllowsOnlyItsCalls) {
    // All calls below go to buffer 0 of station 3; the buffer number passed is not checked once
    // the buffer is executing, as the last step shows.
    openReady({{3, 2}});
    struct StepCase {
        const char* name;
        std::function<int16_t()> call;
        int16_t code;
    };
    // Only the line step's lambda captures by reference, so axes2 and targets must stay alive
    // while steps is used; both are locals of this test.
    const uint16_t axes2[2] = {1, 2};
    const int32_t targets[2] = {100, 200};
    // The refusals change with the state. Before a start, every call is refused with NO_Start,
    // except insert, which returns NO_End_Buffer. An open buffer refuses motion until a profile is
    // set, but takes a delay at once. After the end, segments see NO_Start again. While executing,
    // every call returns ERR_Buffer_Excute.
    const std::vector<StepCase> steps = {
        {"segment before a start", [] { return AXF_Buffer_Delay_Net(0, 5, 3); }, ERR_Buffer_NO_Start},
        {"end before a start", [] { return AXF_Buffer_End_Net(0, 3); }, ERR_Buffer_NO_Start},
        {"execute before a start", [] { return AXF_Buffer_Execute_Net(0, 0, 3); }, ERR_Buffer_NO_Start},
        {"insert before a start", [] { return AXF_Buffer_Insert_Start_Net(0, 3); }, ERR_Buffer_NO_End_Buffer},
        {"start", [] { return AXF_Buffer_Start_Net(0, 3); }, 0},
        {"motion before a profile", [] { return AXF_Buffer_Uniaxial_Net(0, 1, 100, 0, 3); },
         ERR_Buffer_NO_Profile},
        {"an event is allowed", [] { return AXF_Buffer_Delay_Net(0, 5, 3); }, 0},
        {"execute before the end", [] { return AXF_Buffer_Execute_Net(0, 0, 3); }, ERR_Buffer_NO_End_Buffer},
        {"profile", [] { return AXF_Buffer_Set_Profile_Net(0, 0, 10000, 1e6, 0, 0, 0, 3); }, 0},
        {"line", [&] { return AXF_Buffer_Line2_Net(0, axes2, targets, 0, 3); }, 0},
        {"end", [] { return AXF_Buffer_End_Net(0, 3); }, 0},
        {"segment after the end", [] { return AXF_Buffer_Delay_Net(0, 5, 3); }, ERR_Buffer_NO_Start},
        {"insert on an ended buffer", [] { return AXF_Buffer_Insert_Start_Net(0, 3); },
         ERR_Buffer_NO_End_Buffer},
        {"execute", [] { return AXF_Buffer_Execute_Net(0, 0, 3); }, 0},
        {"start while executing", [] { return AXF_Buffer_Start_Net(0, 3); }, ERR_Buffer_Excute},
        {"segment while executing", [] { return AXF_Buffer_Delay_Net(0, 5, 3); }, ERR_Buffer_Excute},
        {"insert end without insert start", [] { return AXF_Buffer_Insert_End_Net(0, 3); },
         ERR_Buffer_Excute},
        {"the buffer number does not matter", [] { return AXF_Buffer_Execute_Net(5, 0, 3); },
         ERR_Buffer_Excute},
    };
    // EXPECT rather than ASSERT lets every step run after a wrong code, and the step's name labels
    // the failure.
    for (const StepCase& s : steps)
        EXPECT_EQ(s.call(), s.code) << s.name;
    EXPECT_EQ(bufferStatus(3), ERR_Buffer_Excute);
    // The controller runs the line and reports the end.
    ASSERT_TRUE(eventually([] { return bufferStatus(3) != ERR_Buffer_Excute; }, 3000));
    // A finished run reads status 0, and axes 1 and 2 stand at the line's targets 100 and 200,
    // each to within 0.5.
    EXPECT_EQ(bufferStatus(3), 0);
    EXPECT_NEAR(ctl->axisPosition(3, 1), 100, 0.5);
    EXPECT_NEAR(ctl->axisPosition(3, 2), 200, 0.5);
}

TEST_F(MotionBufferTest, EverySegmentReachesTheControllerWithItsWords) {
    openReady({{3, 2}});
    // Each axis list is packed one nibble per axis, from the low nibble up. So {1, 2} becomes
    // 0x21, {0, 1, 2} becomes 0x210 and {3, 2, 1, 0} becomes 0x0123, as the first words of the
    // expected list show.
    const uint16_t axes2[2] = {1, 2}, axes3[3] = {0, 1, 2}, axes4[4] = {3, 2, 1, 0};
    // Each line sends only as many targets as it has axes. Negative targets go as two's
    // complement, so -20 becomes 0xffffffec.
    const int32_t t[4] = {10, -20, 30, -40};
    const int32_t centre[2] = {5, 6};
    ASSERT_EQ(AXF_Buffer_Start_Net(0, 3), 0);
    ASSERT_EQ(AXF_Buffer_Set_Profile_Net(0, 50, 10000, 1e6, 1e9, 60, 1, 3), 0);
    ASSERT_EQ(AXF_Buffer_Set_Reduce_Ratio_Net(0, 0.5, 3), 0);
    ASSERT_EQ(AXF_Buffer_Set_Velocity_Ratio_Enable_Net(0, 1, 3), 0);
    ASSERT_EQ(AXF_Buffer_Uniaxial_Net(0, 2, 1000, 1, 3), 0);
    ASSERT_EQ(AXF_Buffer_Sync_Follow_Net(0, 17, 77, 3), 0); // the axis keeps its low four bits
    ASSERT_EQ(AXF_Buffer_Line2_Net(0, axes2, t, 0, 3), 0);
    ASSERT_EQ(AXF_Buffer_Line3_Net(0, axes3, t, 1, 3), 0);
    ASSERT_EQ(AXF_Buffer_Line4_Net(0, axes4, t, 0, 3), 0);
    ASSERT_EQ(AXF_Buffer_Arc_Radius_Net(0, axes2, t, 25, 1, 0, 3), 0);
    ASSERT_EQ(AXF_Buffer_Arc_Centre_Net(0, axes2, t, centre, 0, 1, 3), 0);
    ASSERT_EQ(AXF_Buffer_Delay_Net(0, 50, 3), 0);
    ASSERT_EQ(AXF_Buffer_Set_Output_Bit_Net(0, 3, 1, 3), 0);
    ASSERT_EQ(AXF_Buffer_Wait_Input_Bit_Net(0, 4, 1, 5, 3), 0);
    // A refused segment stages nothing. The expected list below has nothing between the input wait
    // and the end, so equality would fail if this line left words behind.
    const uint16_t tooHigh[2] = {1024, 0};
    EXPECT_EQ(AXF_Buffer_Line2_Net(0, tooHigh, t, 0, 3), ERR_Axis_Number);
    ASSERT_EQ(AXF_Buffer_End_Net(0, 3), 0);
    const std::vector<Words> expected = {
        {0x520000},
        {0x10530000, f32(50), f32(10000), f32(1e6f), f32(1e9f), f32(60)},
        {0x680000, f32(0.5f)},
        {0x690000, 1},
        {0x10540002, 1000},
        {0x6a0001, 77},
        {0x550021, 10, 0xffffffec},
        {0x10560210, 10, 0xffffffec, 30},
        {0x570123, 10, 0xffffffec, 30, 0xffffffd8},
        {0x20580021, 10, 0xffffffec, 25},
        {0x10590021, 10, 0xffffffec, 5, 6},
        {0x600000, 50},
        {0x10610000, 3},
        {0x10620000, 4, 5},
    };
    // The test waits until at least as many segments have arrived, then compares the whole list,
    // so an extra segment fails it just as a missing one does.
    ASSERT_TRUE(eventually([&] { return bufferSegments(ctl, 3).size() >= expected.size(); }));
    EXPECT_EQ(bufferSegments(ctl, 3), expected);
    // The requested 3e10 is expected to reach the controller as 1e10 in the 0x50 message checked
    // below.
    EXPECT_EQ(AXF_Buffer_Set_Stop_Profile_Net(0, 3e10, 0, 0, 3), 0);
    EXPECT_EQ(AXF_Buffer_Stop_Net(0, 1, 3), 0);
    // Only the stop's 0x67 message is awaited. The test relies on the stop profile's 0x50 message,
    // sent by the earlier call, being there by then.
    ASSERT_TRUE(eventually([&] { return !ctl->messagesWithCode(3, 0x67).empty(); }));
    EXPECT_EQ(ctl->messagesWithCode(3, 0x50).front().words, (Words{0x500000, f32(1e10f), 0}));
    EXPECT_EQ(ctl->messagesWithCode(3, 0x67).front().words, (Words{0x10670000}));
}

TEST_F(MotionBufferTest, TheStagingListAndTheControllersRoomBoundTheSegments) {
    openReady({{3, 2}, {4, 4}, {5, 2, 0x12003000}});
    // Capacity 4086: a segment that starts one word below it is taken and runs past it, the next is not.
    ASSERT_EQ(AXF_Buffer_Start_Net(0, 3), 0);
    // Station 3 holds 4086 words. Each delay stages two words, its code word and its time, as in
    // the segment test.
    int16_t percent = -1;
    ASSERT_EQ(AXF_Buffer_Get_Remainder_Space_Net(0, &percent, 3), 0);
    EXPECT_EQ(percent, 100);
    ASSERT_EQ(AXF_Buffer_Set_Profile_Net(0, 0, 1000, 1e5, 0, 0, 0, 3), 0); // 7 words staged
    for (int k = 0; k < 2039; ++k)
        ASSERT_EQ(AXF_Buffer_Delay_Net(0, 1, 3), 0) << k;
    ASSERT_EQ(AXF_Buffer_Count_Occupy_Space_Net(0, &percent, 3), 0);
    // The profile leaves 7 words staged, and 7 + 2039 × 2 = 4085. Integer division gives 4085 ×
    // 100 / 4086 = 99.
    EXPECT_EQ(percent, 4085 * 100 / 4086);
    // This delay starts at word 4085, one below capacity, so it is taken and ends at 4087. Once
    // full, even the end and a ratio change are refused.
    EXPECT_EQ(AXF_Buffer_Delay_Net(0, 1, 3), 0);
    EXPECT_EQ(AXF_Buffer_Delay_Net(0, 1, 3), ERR_Buffer_Space_Enough);
    EXPECT_EQ(AXF_Buffer_End_Net(0, 3), ERR_Buffer_Space_Enough);
    EXPECT_EQ(AXF_Buffer_Change_Velocity_Ratio_Net(0, 50, 3), ERR_Buffer_Space_Enough);

    // Capacity 10230, but the staging list holds 8192 words: a segment that would not fit is refused.
    ASSERT_EQ(AXF_Buffer_Start_Net(0, 4), 0);
    ASSERT_EQ(AXF_Buffer_Count_Occupy_Space_Net(0, &percent, 4), 0);
    // 1 × 100 / 10230 is 0 in integer division.
    EXPECT_EQ(percent, 0); // one word of 10230
    for (int k = 0; k < 4095; ++k)
        ASSERT_EQ(AXF_Buffer_Delay_Net(0, 1, 4), 0) << k;
    // 1 + 4095 × 2 = 8191 words are staged. Another delay would reach 8193, past the 8192-word
    // list, although the controller's 10230 still has room. The end is still taken after that.
    EXPECT_EQ(AXF_Buffer_Delay_Net(0, 1, 4), ERR_Buffer_Space_Enough);
    EXPECT_EQ(AXF_Buffer_End_Net(0, 4), 0);

    // A family without a buffer takes the start and refuses every segment.
    ASSERT_EQ(AXF_Buffer_Start_Net(0, 5), 0);
    EXPECT_EQ(AXF_Buffer_Delay_Net(0, 1, 5), ERR_Buffer_Space_Enough);
}

TEST_F(MotionBufferTest, SegmentsInsertedWhileTheBufferRunsFollowTheRunningOnes) {
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Buffer_Start_Net(0, 3), 0);
    ASSERT_EQ(AXF_Buffer_Delay_Net(0, 200, 3), 0);
    ASSERT_EQ(AXF_Buffer_End_Net(0, 3), 0);
    // The execute's 0x64 message carries the second argument, 1, as checked at the end of this
    // test.
    ASSERT_EQ(AXF_Buffer_Execute_Net(0, 1, 3), 0);
    ASSERT_EQ(AXF_Buffer_Insert_Start_Net(0, 3), 0);
    ASSERT_EQ(AXF_Buffer_Set_Output_Bit_Net(0, 9, 1, 3), 0);
    ASSERT_EQ(AXF_Buffer_Insert_End_Net(0, 3), 0);
    ASSERT_TRUE(eventually([] { return bufferStatus(3) == 0; }, 3000));
    const std::vector<Words> segments = bufferSegments(ctl, 3);
    // The start and the 200 delay are the first two segments. The output inserted during the run
    // comes third, as 0x10610000 with bit 9.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[2], (Words{0x10610000, 9}));
    EXPECT_EQ(ctl->messagesWithCode(3, 0x64).front().words, (Words{0x640000, 1}));
    // The inserted output was set by the controller when it got there.
    EXPECT_TRUE(eventually([&] { return ctl->payloads().size() > 0; }));
}
