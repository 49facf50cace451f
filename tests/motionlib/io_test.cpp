// Digital inputs and outputs against the emulator: what the output requests put into the segment and
// when, the extension words of the hardware families, inputs by station type, filters, latches and the
// records of input-lock stations.
#include "support/motion_fixture.h"

#include <chrono>
#include <thread>

using namespace axtest;

namespace {

using MotionIoTest = MotionTest;

// Output word +3 of station 3 in every logged request, in order.
std::vector<uint32_t> outputWords(ControllerEmulator* ctl, int word = 3) {
    std::vector<uint32_t> out;
    for (const Words& p : ctl->payloads())
        out.push_back(p[2 + size_t(word)]);
    return out;
}

} // namespace

TEST_F(MotionIoTest, ALevelGoesOutWithTheNextReplyAndASecondLevelWaitsForTheFirst) {
    ctl->setRegister(3, 63, 0);
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Set_Output_Bit_Net(3, 1, 3), 0);
    ASSERT_EQ(AXF_Set_Output_Bit_Net(3, 1, 3), 0); // the same level again: nothing to wait for
    ASSERT_EQ(AXF_Set_Output_Bit_Net(3, 0, 3), 0);
    sleepMs(20);
    // The controller saw the output go on and then off again; the toggle word flipped twice.
    const std::vector<uint32_t> levels = outputWords(ctl);
    const auto on = std::find_if(levels.begin(), levels.end(), [](uint32_t w) { return (w & 8) != 0; });
    ASSERT_NE(on, levels.end());
    EXPECT_NE(std::find_if(on, levels.end(), [](uint32_t w) { return (w & 8) == 0; }), levels.end());
    EXPECT_EQ(ctl->requestWord(3, 4) & 8, 0xffffffffu & 8); // flipped twice from all ones
    uint16_t level = 9;
    ASSERT_EQ(AXF_Get_Output_Bit_Net(3, &level, 3), 0);
    EXPECT_EQ(level, 0);
    ASSERT_EQ(AXF_Set_Output_Net(0x8001, 3), 0);
    ASSERT_TRUE(eventually([&] { return (ctl->requestWord(3, 3) & 0xffff) == 0x8001; }));
    uint32_t levels16 = 0;
    ASSERT_TRUE(eventually([&] {
        AXF_Get_Output_Net(&levels16, 3);
        return levels16 == 0x8001;
    }));
}

TEST_F(MotionIoTest, ATimedLevelLastsItsTimeAndTheSteadyLevelComesBack) {
    ctl->setRegister(3, 63, 0);
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Set_Output_Time_Bit_Net(2, 1, 0, 3), 0); // no time: nothing happens
    sleepMs(10);
    EXPECT_EQ(ctl->requestWord(3, 3) & 4, 0u);
    ASSERT_EQ(AXF_Set_Output_Time_Bit_Net(2, 1, 50, 3), 0);
    // Watch the output word the controller receives: on, then off again after the time.
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::seconds(2);
    Clock::time_point on{}, off{};
    while (Clock::now() < until && off == Clock::time_point{}) {
        const bool level = (ctl->requestWord(3, 3) & 4) != 0;
        if (level && on == Clock::time_point{})
            on = Clock::now();
        if (!level && on != Clock::time_point{})
            off = Clock::now();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_NE(on, Clock::time_point{});
    ASSERT_NE(off, Clock::time_point{});
    EXPECT_GE(off - on, std::chrono::milliseconds(45));
    EXPECT_LT(off - on, std::chrono::milliseconds(1000));
}

TEST_F(MotionIoTest, ExtensionWordsFollowTheHardwareFamily) {
    // Family 0x32 below firmware 0x3034: outputs 16 to 31 are bits of a word written directly.
    openReady({{3, 2, 0x32003000}, {4, 2, 0x02003000}, {5, 2, 0x42003000}});
    ASSERT_EQ(AXF_Set_Output_Bit_Net(20, 1, 3), 0);
    EXPECT_TRUE(eventually([&] { return ctl->requestWord(3, 41) == 0x10u; }));
    EXPECT_EQ(AXF_Set_Output_Bit_Net(32, 1, 3), ERR_Output_Number);
    uint16_t level = 0;
    EXPECT_EQ(AXF_Get_Output_Bit_Net(20, &level, 3), 0);
    EXPECT_EQ(level, 1);
    // A plain family has no outputs from 16 on.
    EXPECT_EQ(AXF_Set_Output_Bit_Net(16, 1, 4), ERR_Not_Possible);
    EXPECT_EQ(AXF_Get_Output_Bit_Net(16, &level, 4), ERR_Output_Number);
    // Family 0x42: 32 outputs of a second word, as per-bit requests.
    ASSERT_EQ(AXF_Set_Output_Net(0x00050003, 5), 0);
    EXPECT_TRUE(eventually([&] {
        return (ctl->requestWord(5, 3) & 0xffff) == 0x0003 && (ctl->requestWord(5, 41) & 0xffff) == 0x0005;
    }));
}

TEST_F(MotionIoTest, InputsAreReadByTypeAndKeptWithTheLinkDown) {
    ctl->setInputs(3, 0xfffffff5);
    ctl->setInputs(4, 0x00abcdef, 0x00000002);
    openReady({{3, 3}, {4, 1}, {6, 8}});
    uint32_t a = 0, b = 0;
    ASSERT_TRUE(eventually([&] {
        AXF_Get_Input_Net(&a, &b, 3);
        return a != 0;
    }));
    EXPECT_EQ(a, 0xffff5u); // type 3 without an input extension: 20 bits
    EXPECT_EQ(b, 0u);
    uint16_t level = 9;
    EXPECT_EQ(AXF_Get_Input_Bit_Net(17, &level, 3), 0);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(AXF_Get_Input_Bit_Net(18, &level, 3), ERR_Input_Number);
    ASSERT_EQ(AXF_Get_Input_Net(&a, &b, 4), 0);
    EXPECT_EQ(a, 0x00abcdefu);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(AXF_Get_Input_Bit_Net(33, &level, 4), 0); // inputs 32 to 47 in the second word
    EXPECT_EQ(level, 1);
    EXPECT_EQ(AXF_Get_Input_Bit_Net(48, &level, 4), ERR_Input_Number);
    level = 9;
    EXPECT_EQ(AXF_Get_Input_Bit_Net(5, &level, 6), 0); // a type-8 station has no inputs
    EXPECT_EQ(level, 0);
    ctl->silent = true;
    ASSERT_TRUE(eventually([] { return AXF_Get_Link_State_Net(4) == ERR_Link_Break; }, 2000));
    a = b = 0;
    EXPECT_EQ(AXF_Get_Input_Net(&a, &b, 4), ERR_Link_Break);
    EXPECT_EQ(a, 0x00abcdefu);
    EXPECT_EQ(AXF_Set_Output_Bit_Net(1, 1, 4), ERR_Link_Break);
}

TEST_F(MotionIoTest, FilterEmergencyAndLatchSettings) {
    openReady({{3, 2}, {4, 0}, {5, 5}});
    EXPECT_EQ(AXF_Set_Input_Filter_Time_Bit_Net(1, 500, 3), 0);
    EXPECT_EQ(AXF_Set_Input_Filter_Time_Bit_Net(0, 0, 3), 0);
    EXPECT_EQ(AXF_Set_Input_Filter_Time_Bit_Net(4, 1, 3), ERR_Input_Number);
    EXPECT_EQ(AXF_Set_Input_Filter_Time_Bit_Net(1, 1, 4), 0);
    EXPECT_EQ(AXF_Set_Input_Filter_Time_Bit_Net(1, 1, 5), ERR_Beyond_Station_Type);
    const std::vector<RegisterAccess> w = ctl->registerWrites(3);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].reg, 73u);
    EXPECT_EQ(w[0].value, 2499u); // at most 100, times 25, less one
    EXPECT_EQ(w[1].reg, 72u);
    EXPECT_EQ(w[1].value, 0xffffffffu);
    EXPECT_TRUE(ctl->registerWrites(4).empty());

    EXPECT_EQ(AXF_Set_EMG_Bit_Net(7, 3, 3), 0);
    EXPECT_EQ(AXF_Set_EMG_Bit_Net(16, 3, 3), ERR_Input_Number);
    EXPECT_EQ(AXF_Set_EMG_Bit_Net(1, 3, 4), ERR_Beyond_Station_Type);
    ASSERT_TRUE(eventually([&] { return !ctl->messages(3).empty(); }));
    EXPECT_EQ(ctl->messages(3).front().words, (Words{0x000f0000, 7, 3}));

    // A latch counter byte that changes raises its channel's flag; clearing writes the latch register.
    ctl->forceReplyWord(3, 34, 0x00000100);
    uint16_t flag = 0;
    ASSERT_TRUE(eventually([&] {
        AXF_Get_Input_Fall_Bit_Net(1, &flag, 3);
        return flag == 1;
    }));
    uint16_t other = 9;
    EXPECT_EQ(AXF_Get_Input_Fall_Bit_Net(0, &other, 3), 0);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(AXF_Clear_Input_Fall_Bit_Net(1, 3), 0);
    EXPECT_EQ(AXF_Get_Input_Fall_Bit_Net(1, &flag, 3), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(ctl->registerWrites(3).back().reg, 49u);
    EXPECT_EQ(AXF_Get_Input_Fall_Bit_Net(4, &flag, 3), ERR_Input_Number);
    EXPECT_EQ(AXF_Get_Input_Fall_Bit_Net(0, &flag, 4), ERR_Beyond_Station_Type);
}

TEST_F(MotionIoTest, AnInputLockStationKeepsTheRecordOfEachLockIndex) {
    EXPECT_EQ(AXF_Open_Input_Lock_Bit_Net(0, 3), 0); // any mode but 12 is mode 2
    EXPECT_EQ(AXF_Open_Input_Lock_Bit_Net(2, 64), ERR_Beyond_Station_Number);
    openReady({{3, 2}});
    // The lock form of the segment: 171 words.
    ASSERT_TRUE(eventually([&] { return !ctl->payloads().empty(); }));
    EXPECT_EQ(ctl->payloads().back()[2], 170u | 0x10000u);
    for (int k = 0; k < 10; ++k)
        ctl->forceReplyWord(3, 41 + k, 100 + uint32_t(k));
    ctl->forceReplyWord(3, 16, 0x205); // lock channel 0, index 0x205: slot 5 of its table
    int32_t count = 0;
    int32_t record[10] = {};
    ASSERT_TRUE(eventually([&] {
        AXF_Get_Input_Fall_Count_Bit_Net(0, &count, record, 3);
        return count == 0x205;
    }));
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(record[k], 100 + k);
    // The record stays with its index when the words change but the index does not.
    ctl->forceReplyWord(3, 41, 999);
    sleepMs(10);
    ASSERT_EQ(AXF_Get_Input_Fall_Count_Bit_Net(0, &count, record, 3), 0);
    EXPECT_EQ(record[0], 100);
    EXPECT_EQ(AXF_Get_Input_Fall_Count_Bit_Net(12, &count, record, 3), ERR_Input_Number);
    AXF_Open_Input_Lock_Bit_Net(12, 3); // kept for the next open; this test's process ends with it
}

TEST_F(MotionIoTest, TheSecondOutputWordOfATypeEightStation) {
    ctl->setRegister(3, 63, 0xffffffff);
    ctl->setRegister(3, 62, 0xff);
    openReady({{3, 8}});
    // Both words were read back at open.
    ASSERT_EQ(ctl->requestWord(3, 3), 0xffffffffu);
    ASSERT_EQ(ctl->requestWord(3, 5), 0xffu);
    ASSERT_EQ(AXF_Set_Output_Bit_Net(33, 0, 3), 0);
    EXPECT_TRUE(eventually([&] { return (ctl->requestWord(3, 5) & 2) == 0; }));
    EXPECT_EQ(AXF_Set_Output_Bit_Net(40, 1, 3), ERR_Output_Number);
    ASSERT_EQ(AXF_Set_Output_Bit_Net(31, 0, 3), 0);
    EXPECT_TRUE(eventually([&] { return (ctl->requestWord(3, 3) >> 31) == 0; }));
}
