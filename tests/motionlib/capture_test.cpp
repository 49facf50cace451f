// The capture recorder against the emulator's sample stream (sample p of the ring carries 10p + axis as
// command position), the recording time and rate, triggered recording, resampled reads, the analogue
// filter, and the direct and register-based analogue functions.
#include "support/motion_fixture.h"

#include <chrono>
#include <thread>

using namespace axtest;

namespace {

using MotionCaptureTest = MotionTest;

bool bankDone() {
    int16_t done = 0;
    return AXF_Capture_State_Net(&done) == 0 && done == 1;
}

} // namespace

TEST_F(MotionCaptureTest, ABankHoldsItsTimeOfContiguousSamplesOfTheFirstStation) {
    ASSERT_EQ(AXF_Capture_Open_Net(0), 0); // before the open: the first station gets capture space
    openReady({{3, 2}, {4, 0}});
    EXPECT_EQ(ctl->requestWord(3, 0) & 0xffff, 241u);
    ASSERT_EQ(AXF_Capture_Time_Net(101, 3), 0);    // rounded down to 100
    ASSERT_EQ(AXF_Capture_Frequency_Net(3, 3), 0); // an unknown rate is 1
    EXPECT_EQ(writesOf(ctl, 3), (std::vector<std::pair<uint32_t, uint32_t>>{{8, 1}}));
    ASSERT_TRUE(eventually(bankDone, 3000));
    int16_t done = 1;
    ASSERT_EQ(AXF_Capture_State_Net(&done), 0);
    EXPECT_EQ(done, 0); // reported once per bank
    std::vector<int32_t> command(200, 12345), encoder(200, 0), analog(200, 0);
    ASSERT_EQ(AXF_Capture_Read_Command_Net(1, command.data()), 0);
    ASSERT_EQ(AXF_Capture_Read_Encoder_Net(1, encoder.data()), 0);
    ASSERT_EQ(AXF_Capture_Read_AD_Net(1, analog.data()), 0);
    EXPECT_EQ(command[100], 12345); // exactly 100 values
    for (int k = 0; k < 100; ++k) {
        const int32_t p = (command[size_t(k)] - 1) / 10;
        EXPECT_EQ(command[size_t(k)] % 10, 1) << k;
        if (k > 0) {
            EXPECT_EQ(p, ((command[size_t(k) - 1] - 1) / 10 + 1) % 1000) << k; // no gap, no repeat
        }
        EXPECT_EQ(encoder[size_t(k)], -command[size_t(k)]) << k;
        EXPECT_EQ(analog[size_t(k)], p + 1000) << k; // input 1: the high half of the first analogue word
    }
    EXPECT_EQ(AXF_Capture_Read_Command_Net(8, command.data()), ERR_Axis_Number);
    EXPECT_EQ(AXF_Capture_Filter_AD_Net(1024, 0.5), ERR_Input_Number);
    AXF_Capture_Close_Net();
}

TEST_F(MotionCaptureTest, ATriggeredRecordingStartsAtTheRisingEdge) {
    ctl->captureTriggerFrom = 600;
    ASSERT_EQ(AXF_Capture_Open_Net(1), 0);
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Capture_Time_Net(100, 3), 0);
    ASSERT_TRUE(eventually(bankDone, 3000));
    std::vector<int32_t> command(100);
    ASSERT_EQ(AXF_Capture_Read_Command_Net(0, command.data()), 0);
    EXPECT_EQ(command[0], 6000); // the sample with the rising bit
    EXPECT_EQ(command[99], 6990);
    AXF_Capture_Close_Net();
}

TEST_F(MotionCaptureTest, CustomReadsSpreadTheirValuesOverTheFirstThousandSamples) {
    ASSERT_EQ(AXF_Capture_Open_Net(0), 0);
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Capture_Time_Net(1000, 3), 0);
    ASSERT_TRUE(eventually(bankDone, 5000));
    std::vector<int32_t> four(4), three(3), full(1000);
    ASSERT_EQ(AXF_Capture_Read_Command_Custom_Net(0, 4, four.data()), 0);
    ASSERT_EQ(AXF_Capture_Read_Command_Custom_Net(0, 3, three.data()), 0);
    ASSERT_EQ(AXF_Capture_Read_Command_Net(0, full.data()), 0);
    EXPECT_EQ(four, (std::vector<int32_t>{full[0], full[250], full[500], full[750]}));
    EXPECT_EQ(three, (std::vector<int32_t>{full[0], full[333], full[666]}));
    AXF_Capture_Close_Net();
}

TEST_F(MotionCaptureTest, TheFilterFollowsHalfWayToEachNewSample) {
    ASSERT_EQ(AXF_Capture_Open_Net(0), 0);
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Capture_Filter_AD_Net(0, 0.5), 0);
    ASSERT_EQ(AXF_Capture_Time_Net(100, 3), 0);
    ASSERT_TRUE(eventually(bankDone, 3000));
    ASSERT_TRUE(eventually(bankDone, 3000)); // a bank recorded wholly with the factor
    std::vector<int32_t> command(100), analog(100);
    ASSERT_EQ(AXF_Capture_Read_Command_Net(0, command.data()), 0);
    ASSERT_EQ(AXF_Capture_Read_AD_Net(0, analog.data()), 0);
    for (int k = 1; k < 100; ++k) {
        const int32_t p = command[size_t(k)] / 10;
        EXPECT_EQ(analog[size_t(k)],
                  int32_t(int16_t(analog[size_t(k) - 1] + (p - analog[size_t(k) - 1]) * 0.5)))
            << k;
    }
    AXF_Capture_Close_Net();
}

TEST_F(MotionCaptureTest, DirectAnalogueInputsAndOutputs) {
    ctl->forceReplyWord(3, 40, 0x4321abcd);
    openReady({{3, 3}, {4, 7}, {5, 2}, {6, 0}});
    int16_t value = 0;
    ASSERT_TRUE(eventually([&] { return AXF_Single_Read_AD_Net(5, &value, 3) == 0 && value == 0x4321; }));
    value = 9;
    ASSERT_EQ(AXF_Single_Read_AD_Net(5, &value, 6), 0); // no analogue inputs: 0
    EXPECT_EQ(value, 0);
    ASSERT_EQ(AXF_Single_Write_DA_Net(2, 0x5678, 4), 0);
    ASSERT_EQ(AXF_Single_Write_DA_Net(3, 0x1234, 4), 0);
    EXPECT_TRUE(eventually([&] { return ctl->requestWord(4, 6) == 0x12345678u; }));
    EXPECT_EQ(AXF_Single_Write_DA_Net(0, 1, 9), ERR_Beyond_Station_Number);

    // The registers read and those written are separate on the controller: the reads come first here.
    ctl->setRegister(5, 162, 0xffff8001);
    ctl->setRegister(5, 170, 777);
    ctl->setRegister(5, 186, 0x00640032);
    int32_t position = 0;
    ASSERT_EQ(AXF_Get_Capture_AD_3_Net(&value, &position, 5), 0);
    EXPECT_EQ(value, int16_t(0x8001));
    EXPECT_EQ(position, 777);
    int16_t high = 0, low = 0;
    ASSERT_EQ(AXF_Get_Limit_AD_Net(2, &high, &low, 5), 0);
    EXPECT_EQ(high, 100);
    EXPECT_EQ(low, 50);
    ASSERT_EQ(AXF_Set_AD_Capture_Net(1, -2, 5), 0);
    ASSERT_EQ(AXF_Set_Position_Capture_AD_Net(2, 5000, 5), 0);
    ASSERT_EQ(AXF_Clear_AD_Capture_Net(1, 0, 1, 0, 0, 0, 0, 1, 5), 0);
    ASSERT_EQ(AXF_Clear_Limit_AD_Net(2, 1, 0, 0, 0, 0, 0, 0, 5), 0); // a flag of 2 counts as 0
    EXPECT_EQ(writesOf(ctl, 5), (std::vector<std::pair<uint32_t, uint32_t>>{
                                    {161, 0xfffffffe}, {178, 5000}, {168, 0x85}, {170, 0x02}}));
    EXPECT_EQ(AXF_Set_AD_Capture_Net(8, 0, 5), ERR_Input_Number);
    EXPECT_EQ(AXF_Set_AD_Capture_Net(1, 0, 6), 0); // type 0: nothing done
    EXPECT_EQ(AXF_Set_AD_Capture_Net(1, 0, 3), ERR_Beyond_Station_Type);
}
