// The marking list against the emulated marking station: the words each call appends, the blocks close
// hands over, the start and stop registers, the pacing of the stream and its end, also through dropped,
// late and missing replies.
#include "support/motion_fixture.h"

#include <chrono>
#include <thread>

using namespace axtest;

namespace {

using MotionListTest = MotionTest;

// The word that pads a block after its last command, and that takes the place of a move that would
// start at the last word of a block.
constexpr uint32_t kEnd = 0xff000000;
// Built like the delay call's word (top byte 0x10, count in the low 24 bits, as 10 gives
// 0x1000000a), so this is a delay of 3000; it is word 0 of every fresh list here.
constexpr uint32_t kOpeningDelay = 0x10000000 | 3000;

// A fresh list: stop first, as the marking thread does before a new job.
void freshList() {
    // The stop writes 0 to register 80; the open then writes its own 0 and puts the opening delay
    // at word 0, which every test here expects at the head of the list.
    ASSERT_EQ(AXF_Marking_Buffer_Stop_Net(0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_Open_Net(0), 0);
}

// Values written to register 80 of station 0, in order: 0 for each stop, 1 for each start, so a
// test can check the whole sequence.
std::vector<uint32_t> register80(ControllerEmulator* ctl) {
    std::vector<uint32_t> values;
    for (const RegisterAccess& r : ctl->registerWrites(0))
        if (r.reg == 80)
            values.push_back(r.value);
    return values;
}

// The list state of station 0: 1 while a list is closed or running, 0 once its last block has run;
// the -1 start marks a read that wrote nothing.
int16_t busy() {
    int16_t b = -1;
    AXF_Marking_Buffer_Get_State_Net(&b, 0);
    return b;
}

} // namespace

TEST_F(MotionListTest, AFreshListIsOneBlockOfTheOpeningDelayBetweenTheStopAndStartRegisters) {
    // Station 0 as type 5; the last test shows a type-2 station refuses start, stop, close and the
    // state reads.
    openReady({{0, 5}});
    freshList();
    ASSERT_EQ(AXF_Marking_Buffer_Close_Net(0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_Start_Net(0), 0);
    // A block is 256 words: the opening delay, then the end word in the 255 left.
    Words block(256, kEnd);
    block[0] = kOpeningDelay;
    // Close and start alone send the block; waiting on the executed words shows the stream reached
    // the controller.
    ASSERT_TRUE(eventually([&] { return ctl->executedListWords().size() >= 256; }));
    EXPECT_EQ(ctl->executedListWords(), block);
    // The stop, the open's own stop (no list was busy), the start.
    EXPECT_EQ(register80(ctl), (std::vector<uint32_t>{0, 0, 1}));
    // The block went out in words +42 on, counted in word +41.
    EXPECT_EQ(ctl->requestWord(0, 41), 1u);
    // The request carries the block from word 42, so its last word sits at 42 + 255 = 297.
    EXPECT_EQ(ctl->requestWord(0, 42), kOpeningDelay);
    EXPECT_EQ(ctl->requestWord(0, 297), kEnd);
    // Busy drops to 0 only once the emulator has run the block.
    EXPECT_TRUE(eventually([] { return busy() == 0; }));
    uint32_t free = 0;
    ASSERT_EQ(AXF_Marking_Buffer_Get_Remained_Net(&free, 0), 0);
    // The whole list is free again: 25,600,000 words, that is 100,000 blocks of 256.
    EXPECT_EQ(free, 25600000u);
}

// Each call adds one or two words: the top byte picks the command, the rest holds the arguments,
// clamped to their fields (delay and pwm cycle to 24 bits, step counts and the first dac value to
// 255).
TEST_F(MotionListTest, EveryCallAppendsItsWord) {
    // One call under test, with the exact words it must append.
    struct WordCase {
        const char* name;
        std::function<int16_t()> call;
        Words words;
    };
    const std::vector<WordCase> cases = {
        {"delay", [] { return AXF_Marking_Buffer_1DW_Delay_Net(10, 0); }, {0x1000000a}},
        {"delay at the 24-bit top",
         [] { return AXF_Marking_Buffer_1DW_Delay_Net(0xffffff, 0); },
         {0x10ffffff}},
        {"delay beyond 24 bits", [] { return AXF_Marking_Buffer_1DW_Delay_Net(0x1000000, 0); }, {0x10ffffff}},
        {"delay of all ones", [] { return AXF_Marking_Buffer_1DW_Delay_Net(0xffffffff, 0); }, {0x10ffffff}},
        {"outputs", [] { return AXF_Marking_Buffer_1DW_Set_Output_Net(0xa5a5, 0); }, {0x2000a5a5}},
        {"output bit", [] { return AXF_Marking_Buffer_1DW_Set_Output_Bit_Net(3, 1, 0); }, {0x21030001}},
        {"red light on", [] { return AXF_Marking_Buffer_1DW_Light_High_Net(0); }, {0x22000000}},
        {"red light off", [] { return AXF_Marking_Buffer_1DW_Light_Low_Net(0); }, {0x23000000}},
        {"laser enable", [] { return AXF_Marking_Buffer_1DW_Laser_Enable_Net(0); }, {0x24000000}},
        {"laser disable", [] { return AXF_Marking_Buffer_1DW_Laser_Disable_Net(0); }, {0x25000000}},
        {"master oscillator on", [] { return AXF_Marking_Buffer_1DW_Laser_MO_High_Net(0); }, {0x30000000}},
        {"master oscillator off", [] { return AXF_Marking_Buffer_1DW_Laser_MO_Low_Net(0); }, {0x31000000}},
        {"first pulse high",
         [] { return AXF_Marking_Buffer_1DW_Laser_FPK_High_Pluse_Net(5, 0); },
         {0x32000005}},
        {"first pulse low",
         [] { return AXF_Marking_Buffer_1DW_Laser_FPK_Low_Pluse_Net(6, 0); },
         {0x33000006}},
        {"power bus", [] { return AXF_Marking_Buffer_1DW_Laser_Power_Bus_Net(0x1234, 0); }, {0x34001234}},
        {"amplifier on", [] { return AXF_Marking_Buffer_1DW_Laser_PA_High_Net(7, 0); }, {0x35000007}},
        {"amplifier off", [] { return AXF_Marking_Buffer_1DW_Laser_PA_Low_Net(8, 0); }, {0x36000008}},
        {"serial power", [] { return AXF_Marking_Buffer_1DW_Laser_Power_SPI_Net(0xbeef, 0); }, {0x3700beef}},
        {"power lock on", [] { return AXF_Marking_Buffer_1DW_Laser_Lock_High_Net(0); }, {0x38000001}},
        {"power lock off", [] { return AXF_Marking_Buffer_1DW_Laser_Lock_Low_Net(0); }, {0x38000000}},
        {"pwm start", [] { return AXF_Marking_Buffer_1DW_Laser_PWM_Strart_Time_Net(11, 0); }, {0x4000000b}},
        {"pwm adder time",
         [] { return AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Time_Net(12, 0); },
         {0x4100000c}},
        {"pwm adder count",
         [] { return AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Number_Net(13, 0); },
         {0x4200000d}},
        {"pwm cycle", [] { return AXF_Marking_Buffer_1DW_Laser_PWM_Cycle_Net(0x2000000, 0); }, {0x43ffffff}},
        {"pwm open", [] { return AXF_Marking_Buffer_1DW_Laser_PWM_Open_Net(14, 0); }, {0x4400000e}},
        {"pwm close", [] { return AXF_Marking_Buffer_1DW_Laser_PWM_Close_Net(15, 0); }, {0x4500000f}},
        {"dac 0 saturates its first value",
         [] { return AXF_Marking_Buffer_1DW_Laser_DAC0_Net(300, 0x1234, 0); },
         {0x50ff1234}},
        {"dac 1", [] { return AXF_Marking_Buffer_1DW_Laser_DAC1_Net(7, 9, 0); }, {0x51070009}},
        {"second amplifier on",
         [] { return AXF_Marking_Buffer_1DW_Laser_PA_High_Net_2(0x123456, 0); },
         {0x65123456}},
        {"second amplifier off",
         [] { return AXF_Marking_Buffer_1DW_Laser_PA_Low_Net_2(1, 0); },
         {0x66000001}},
        {"move",
         [] { return AXF_Marking_Buffer_2DW_XYZ_Net(12, 0x1234, 0xfedc, 1000, 0); },
         {0x110c03e8, 0x1234fedc}},
        {"move of 300 steps",
         [] { return AXF_Marking_Buffer_2DW_XYZ_Net(300, 1, 2, 3, 0); },
         {0x11ff0003, 0x00010002}},
        {"move of no steps",
         [] { return AXF_Marking_Buffer_2DW_XYZ_Net(0, 1, 2, 3, 0); },
         {0x11000003, 0x00010002}},
        {"second move",
         [] { return AXF_Marking_Buffer_2DW_XYZ_Net_2(255, 4, 5, 6, 0); },
         {0x13ff0006, 0x00040005}},
    };
    // All calls go into one list so their words lie back to back; 39 words with the opening delay,
    // one block.
    openReady({{0, 5}});
    freshList();
    Words expected = {kOpeningDelay};
    for (const WordCase& c : cases) {
        // A failing call names its case, since they all share one loop.
        ASSERT_EQ(c.call(), 0) << c.name;
        expected.insert(expected.end(), c.words.begin(), c.words.end());
    }
    ASSERT_EQ(AXF_Marking_Buffer_Close_Net(0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_Start_Net(0), 0);
    ASSERT_TRUE(eventually([&] { return ctl->executedListWords().size() >= 256; }));
    const Words executed = ctl->executedListWords();
    // Exactly one block: none of the calls made the list start a second.
    ASSERT_EQ(executed.size(), 256u);
    // Word 0 is the opening delay; the calls' words start at 1.
    size_t at = 1;
    for (const WordCase& c : cases) {
        // Each case's slice, taken in table order at the running offset.
        EXPECT_EQ(Words(executed.begin() + long(at), executed.begin() + long(at + c.words.size())), c.words)
            << c.name;
        at += c.words.size();
    }
    // Past the last call, the block is padding only.
    for (; at < 256; ++at)
        EXPECT_EQ(executed[at], kEnd);
}

// Word 0 is the delay and k = 1..254 fill words 1..254; a move there would take 255 and 256, so
// 255 gets the end word and the move opens the second block. Words 258..511 then fill that block
// to its last word, so the next move opens the third block at 512 with no padding.
TEST_F(MotionListTest, AMoveNeverSpansTwoBlocksWhileSingleWordsFillThemToTheEnd) {
    openReady({{0, 5}});
    freshList();
    for (int k = 1; k < 255; ++k)
        ASSERT_EQ(AXF_Marking_Buffer_1DW_Light_High_Net(0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_2DW_XYZ_Net(1, 0x10, 0x20, 1000, 0), 0); // would start at word 255
    for (int k = 258; k < 511; ++k)
        ASSERT_EQ(AXF_Marking_Buffer_1DW_Light_Low_Net(0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_1DW_Laser_Enable_Net(0), 0); // word 511, the last of its block
    ASSERT_EQ(AXF_Marking_Buffer_2DW_XYZ_Net(2, 0x30, 0x40, 1000, 0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_Close_Net(0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_Start_Net(0), 0);
    ASSERT_TRUE(eventually([&] { return ctl->executedListWords().size() >= 768; }));
    const Words w = ctl->executedListWords();
    ASSERT_EQ(w.size(), 768u);
    EXPECT_EQ(w[254], 0x22000000u);
    EXPECT_EQ(w[255], kEnd);
    // First move word: 0x11, 1 step in bits 16..23, 1000 (0x3e8) in the low 16 bits.
    EXPECT_EQ(w[256], 0x110103e8u);
    EXPECT_EQ(w[257], 0x00100020u);
    EXPECT_EQ(w[510], 0x23000000u);
    EXPECT_EQ(w[511], 0x24000000u);
    EXPECT_EQ(w[512], 0x110203e8u);
    EXPECT_EQ(w[513], 0x00300040u);
    EXPECT_EQ(w[514], kEnd);
}

TEST_F(MotionListTest, WordsForAListThatIsNotOpenAreRefusedAndLeaveNoTrace) {
    openReady({{0, 5}});
    // With no list open, both single words and moves are refused.
    ASSERT_EQ(AXF_Marking_Buffer_Stop_Net(0), 0);
    EXPECT_EQ(AXF_Marking_Buffer_1DW_Laser_Enable_Net(0), ERR_Buffer_NO_Start);
    EXPECT_EQ(AXF_Marking_Buffer_2DW_XYZ_Net(1, 2, 3, 4, 0), ERR_Buffer_NO_Start);
    ASSERT_EQ(AXF_Marking_Buffer_Open_Net(0), 0);
    // A second open on an open list is refused rather than restarting it.
    EXPECT_EQ(AXF_Marking_Buffer_Open_Net(0), ERR_Buffer_NO_Start); // already open
    ASSERT_EQ(AXF_Marking_Buffer_Close_Net(0), 0);
    // Closing with no list open returns 0 and sends nothing: only one block runs below.
    EXPECT_EQ(AXF_Marking_Buffer_Close_Net(0), 0); // nothing open: nothing done
    ASSERT_EQ(AXF_Marking_Buffer_Start_Net(0), 0);
    ASSERT_TRUE(eventually([&] { return ctl->executedListWords().size() >= 256; }));
    // Time for any second block to show up before the count is taken.
    sleepMs(20);
    const Words w = ctl->executedListWords();
    ASSERT_EQ(w.size(), 256u);
    // The refused words did not reach the list: the delay is followed straight by padding.
    EXPECT_EQ(w[1], kEnd);
}

TEST_F(MotionListTest, InsertOnlyFollowsAListThatIsStillRunning) {
    openReady({{0, 5}});
    // No list is running, so insert has nothing to follow.
    ASSERT_EQ(AXF_Marking_Buffer_Stop_Net(0), 0);
    ASSERT_TRUE(eventually([] { return busy() == 0; }));
    EXPECT_EQ(AXF_Marking_Buffer_Insert_Net(0), ERR_Buffer_NO_Start);
    // A list the controller runs slowly: the insert opens the next segment without the stop and delay.
    ctl->listWordsPerMs = 20;
    // The opening delay and 600 words fill words 0..600; the end word pads 601..767, three blocks.
    ASSERT_EQ(AXF_Marking_Buffer_Open_Net(0), 0);
    for (int k = 0; k < 600; ++k)
        ASSERT_EQ(AXF_Marking_Buffer_1DW_Light_High_Net(0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_Close_Net(0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_Start_Net(0), 0);
    // The list counts as running right after start, which insert requires.
    ASSERT_EQ(busy(), 1);
    ASSERT_EQ(AXF_Marking_Buffer_Insert_Net(0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_1DW_Light_Low_Net(0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_Close_Net(0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_Start_Net(0), 0);
    // Lets the rest of both segments run at once.
    ctl->listWordsPerMs = 100000;
    ASSERT_TRUE(eventually([&] { return ctl->executedListWords().size() >= 1024; }));
    const Words w = ctl->executedListWords();
    // Four blocks: three from the first segment, one from the insert.
    ASSERT_EQ(w.size(), 1024u);
    EXPECT_EQ(w[0], kOpeningDelay);
    EXPECT_EQ(w[600], 0x22000000u);
    EXPECT_EQ(w[601], kEnd);
    EXPECT_EQ(w[768], 0x23000000u); // the inserted segment starts a block, without a delay word
    // Stop, open, start, start: the insert writes no stop to register 80.
    EXPECT_EQ(register80(ctl), (std::vector<uint32_t>{0, 0, 1, 1}));
}

TEST_F(MotionListTest, TheListStaysBusyUntilItsLastBlockIsExecuted) {
    openReady({{0, 5}});
    ctl->listWordsPerMs = 100000; // every block is run as soon as it arrives
    freshList();
    // 2559 moves: 127 fill the first block after the delay (with the end word at 255), then 19
    // blocks of 128 moves, 20 blocks of 256 words in all.
    for (int k = 0; k < 20 * 128 - 1; ++k)
        ASSERT_EQ(AXF_Marking_Buffer_2DW_XYZ_Net(1, uint16_t(k), uint16_t(k), 1000, 0), 0);
    ASSERT_EQ(AXF_Marking_Buffer_Close_Net(0), 0);
    sleepMs(10);
    EXPECT_EQ(busy(), 1); // closed, not started: the blocks wait
    ASSERT_EQ(AXF_Marking_Buffer_Start_Net(0), 0);
    // Polls every 200 µs for up to 3 s; seeing 1 after start shows the list was reported busy
    // while its blocks ran.
    bool sawBusy = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        if (busy() == 0)
            break;
        sawBusy = true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(sawBusy);
    // The end of the mark is reported only once every block has run.
    EXPECT_EQ(ctl->executedListWords().size(), 20u * 256);
}

TEST_F(MotionListTest, AStreamedListArrivesWholeThroughDroppedLateAndMissingReplies) {
    openReady({{0, 5}});
    // Fast enough that the run is paced by the stream, not by the controller.
    ctl->listWordsPerMs = 5000;
    freshList();
    Words expected = {kOpeningDelay};
    // 25,599 moves fill 200 blocks, as in the busy test: 127 in the first, 128 in each other.
    for (int k = 0; k < 200 * 128 - 1; ++k) {
        // Steps k % 200 stay under the 255 clamp, so the expected words below need no clamping.
        ASSERT_EQ(AXF_Marking_Buffer_2DW_XYZ_Net(uint16_t(k % 200), uint16_t(k), uint16_t(~k), 1000, 0), 0);
        // As with k = 5: 0x11 in the top byte, 5 at bits 16..23, 1000 (0x3e8) low, giving
        // 0x110503e8.
        expected.push_back(0x11000000u | uint32_t(k % 200) << 16 | 1000u);
        // Second word x << 16 | y, both 16 bits: k = 5 gives 0x0005fffa.
        expected.push_back(uint32_t(uint16_t(k)) << 16 | uint16_t(~k));
        if (k == 126)
            expected.push_back(kEnd); // the 128th move would start at word 255
    }
    ASSERT_EQ(AXF_Marking_Buffer_Close_Net(0), 0);
    // Set after close, so only the stream that start drives meets dropped and delayed replies.
    ctl->dropEvery = 5;
    ctl->replyDelayUs = 1500;
    ASSERT_EQ(AXF_Marking_Buffer_Start_Net(0), 0);
    // More than 60 blocks run before the controller goes silent, so the silence falls in the
    // middle of the stream.
    ASSERT_TRUE(eventually([&] { return ctl->executedListWords().size() > 60 * 256; }, 5000));
    // 120 ms without any reply; the stream must pick up again afterwards.
    ctl->silent = true;
    sleepMs(120);
    ctl->silent = false;
    ASSERT_TRUE(eventually([&] { return busy() == 0; }, 10000));
    // The exact word sequence: no block lost, repeated or out of order.
    EXPECT_EQ(ctl->executedListWords(), expected);
    uint32_t free = 0;
    ASSERT_EQ(AXF_Marking_Buffer_Get_Remained_Net(&free, 0), 0);
    EXPECT_EQ(free, 25600000u);
}

TEST_F(MotionListTest, AFullListClosesWithoutWaitingWhenTheRingTakesEveryBlockAndAStopEmptiesIt) {
    openReady({{0, 5}});
    freshList();
    // The opening delay and 25,599,998 more words: one word is left.
    for (uint32_t k = 1; k < 25599999; ++k)
        ASSERT_EQ(AXF_Marking_Buffer_1DW_Light_High_Net(0), 0);
    // A move needs two words, so it is refused on one free word and adds nothing.
    EXPECT_EQ(AXF_Marking_Buffer_2DW_XYZ_Net(1, 2, 3, 4, 0), ERR_Buffer_Space_Enough);
    EXPECT_EQ(AXF_Marking_Buffer_1DW_Light_Low_Net(0), 0);
    // The list is now full, so even one word is refused.
    EXPECT_EQ(AXF_Marking_Buffer_1DW_Light_Low_Net(0), ERR_Buffer_Space_Enough);
    // 100,000 blocks: the ring has room for every one of them, so close does not wait for a start.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(AXF_Marking_Buffer_Close_Net(0), 0);
    // Closing all 100,000 blocks must come back without the list being started.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    uint32_t free = 1;
    ASSERT_EQ(AXF_Marking_Buffer_Get_Remained_Net(&free, 0), 0);
    EXPECT_EQ(free, 0u);
    EXPECT_EQ(busy(), 1);
    // The stop empties the closed list without running any of it.
    ASSERT_EQ(AXF_Marking_Buffer_Stop_Net(0), 0);
    ASSERT_TRUE(eventually([&] {
        AXF_Marking_Buffer_Get_Remained_Net(&free, 0);
        return free == 25600000u;
    }));
    EXPECT_TRUE(eventually([] { return busy() == 0; }));
    // Nothing was started, so nothing ran.
    EXPECT_TRUE(ctl->executedListWords().empty());
}

TEST_F(MotionListTest, OnlyAMarkingStationRunsTheListThoughAnyStationTakesWords) {
    // Station 0 as type 2, not a marking station.
    openReady({{0, 2}});
    int16_t b = 0;
    uint32_t free = 0;
    EXPECT_EQ(AXF_Marking_Buffer_Start_Net(0), ERR_Beyond_Station_Type);
    EXPECT_EQ(AXF_Marking_Buffer_Stop_Net(0), ERR_Beyond_Station_Type);
    EXPECT_EQ(AXF_Marking_Buffer_Get_Remained_Net(&free, 0), ERR_Beyond_Station_Type);
    EXPECT_EQ(AXF_Marking_Buffer_Get_State_Net(&b, 0), ERR_Beyond_Station_Type);
    // A type-2 station still opens a list and takes words.
    EXPECT_EQ(AXF_Marking_Buffer_Open_Net(0), 0);
    EXPECT_EQ(AXF_Marking_Buffer_1DW_Laser_Enable_Net(0), 0);
    // Close is refused on this station type and leaves the list open, as the next open shows.
    EXPECT_EQ(AXF_Marking_Buffer_Close_Net(0), ERR_Beyond_Station_Type);
    EXPECT_EQ(AXF_Marking_Buffer_Open_Net(0), ERR_Buffer_NO_Start); // close left it open
    // Station 5 was never opened.
    EXPECT_EQ(AXF_Marking_Buffer_Open_Net(5), ERR_Beyond_Station_Number);
}
