// Identification, the flash user block, firmware downloads and the marking head's direct calls, against
// the emulator: the current-version table, a flash round trip, the register sequence of a logic download,
// and the head's registers and reply bits.
#include "support/motion_fixture.h"

#include <chrono>
#include <thread>

using namespace axtest;

namespace {

using MotionFirmwareTest = MotionTest;

} // namespace

TEST_F(MotionFirmwareTest, TheCurrentVersionComesFromTheTypeAndTheVersionRead) {
    openReady(
        {{0, 0, 0x00000001}, {1, 1}, {2, 2, 0x32100000}, {3, 3, 0x53000000}, {4, 4}, {5, 5, 0x15000000}});
    struct VersionCase {
        const char* name;
        uint16_t station;
        int32_t expected;
    };
    const VersionCase cases[] = {
        {"type 0 below 0x100000", 0, 0x173920}, {"type 1", 1, 0x1062220},
        {"type 2 of 0x321", 2, 0x32173945},     {"type 3 of 0x530", 3, 0x53071937},
        {"type 4: the value stays", 4, 0x55},   {"type 5 of 0x150", 5, 0},
    };
    for (const VersionCase& c : cases) {
        // Each case starts from 0x55, so a type that writes nothing, type 4, shows 0x55 unchanged,
        // while type 5 writes 0.
        int32_t v = 0x55;
        ASSERT_EQ(AXF_Get_Updata_Version_Net(&v, c.station), 0) << c.name;
        EXPECT_EQ(v, c.expected) << c.name;
    }
    int32_t library = 0;
    ASSERT_EQ(AXF_Get_DLL_Version_Net(&library, 0), 0);
    EXPECT_EQ(library, 1296);
    EXPECT_EQ(AXF_Get_REG_Net(0, 0), 0);
    // The run time is register 56 of the station, read back as it was set.
    ctl->setRegister(2, 56, 4321);
    int32_t runTime = 0;
    ASSERT_EQ(AXF_Get_Run_Time_Net(&runTime, 2), 0);
    EXPECT_EQ(runTime, 4321);
    // Once the emulator stops replying, the link state turns to ERR_Link_Break within the limit,
    // and other calls on the station report the same break.
    ctl->silent = true;
    ASSERT_TRUE(eventually([] { return AXF_Get_Link_State_Net(0) == ERR_Link_Break; }, 2000));
    EXPECT_EQ(AXF_Get_DLL_Version_Net(&library, 0), ERR_Link_Break);
}

TEST_F(MotionFirmwareTest, TheUserBlockGoesToFlashAndComesBackOnlyWithItsKey) {
    openReady({{3, 2}, {4, 4}});
    int32_t data[256];
    for (int k = 0; k < 256; ++k)
        data[k] = k * 3 - 100;
    // Type 4 is refused before anything is sent, which the empty 0x79 list for station 4 confirms
    // at the end.
    EXPECT_EQ(AXF_Flash_Write_Net(0x55aa, data, 4), ERR_Beyond_Station_Type);
    ASSERT_EQ(AXF_Flash_Write_Net(0x55aa, data, 3), 0);
    // 257 messages go out: the key, then the 256 data words. The address rises by 4 per message,
    // so it starts at 0x8040000 for the key and ends at 0x8040000 + 256 × 4 = 0x8040400 for the
    // last word, 255 × 3 - 100.
    ASSERT_TRUE(eventually([&] { return ctl->messagesWithCode(3, 0x79).size() == 257; }, 3000));
    EXPECT_EQ(ctl->messagesWithCode(3, 0x78).front().words, (Words{0x780000, 128}));
    EXPECT_EQ(ctl->messagesWithCode(3, 0x79).front().words, (Words{0x790000, 0x8040000, 0x55aa}));
    EXPECT_EQ(ctl->messagesWithCode(3, 0x79).back().words,
              (Words{0x790000, 0x8040400, uint32_t(255 * 3 - 100)}));
    int32_t back[256];
    std::fill(back, back + 256, 7);
    // A read with another key returns 0 yet leaves the caller's array as it was.
    ASSERT_EQ(AXF_Flash_Read_Net(0x1234, back, 3), 0); // another key: nothing is read
    EXPECT_EQ(back[0], 7);
    ASSERT_EQ(AXF_Flash_Read_Net(0x55aa, back, 3), 0);
    EXPECT_TRUE(std::equal(back, back + 256, data));
    EXPECT_TRUE(ctl->messagesWithCode(4, 0x79).empty());
}

TEST_F(MotionFirmwareTest, ALogicDownloadWritesItsPagesBetweenTheFlashCommands) {
    openReady({{3, 2}});
    std::vector<uint8_t> image(300);
    for (size_t k = 0; k < image.size(); ++k)
        image[k] = uint8_t(k);
    ASSERT_EQ(AXF_Download_Fpga_Net(image.data(), uint32_t(image.size()), 3), 0);
    // Register 0 has no place on the wire (0 means no access): its writes are not seen.
    std::vector<std::pair<uint32_t, uint32_t>> expected = {{3, 6}, {3, 199}, {3, 5}, {3, 6}};
    for (int page = 0; page < 2; ++page) {
        for (uint32_t g = 0; g < 32; ++g) {
            uint8_t b[4];
            for (int k = 0; k < 4; ++k) {
                // Within each page of 256 bytes, group g takes the bytes 8g to 8g+3, so half of
                // each 8 bytes is not written. Past the 300-byte image, bytes read 0xff: on page
                // 1, group 5 covers bytes 296 to 299, while group 6 starts at 304. Page 0, group 1
                // gives 0x0b0a0908 at register 193.
                const size_t at = size_t(page) * 256 + 8 * g + size_t(k);
                b[k] = at < image.size() ? image[at] : 0xff;
            }
            expected.emplace_back(192 + g, uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                               uint32_t(b[3]) << 24);
        }
        expected.emplace_back(3, 6);
        // After page 0's data, 0 is written to register 5 and then to register 4. The last page
        // writes 1 to register 4 instead. Both pages then end with registers 3 = 5 and 3 = 6.
        if (page == 0) {
            expected.emplace_back(5, 0);
            expected.emplace_back(4, 0);
        } else {
            expected.emplace_back(4, 1);
        }
        expected.emplace_back(3, 5);
        expected.emplace_back(3, 6);
    }
    EXPECT_EQ(writesOf(ctl, 3), expected);
    // The flash's busy register was read after the erase and after each page.
    int busyReads = 0;
    for (const RegisterAccess& r : ctl->registerReads(3))
        busyReads += r.reg == 6;
    EXPECT_EQ(busyReads, 3);
}

TEST_F(MotionFirmwareTest, AProcessorDownloadThatCannotPostReportsIt) {
    openReady({{5, 5}});
    const uint8_t image[4] = {1, 2, 3, 4};
    // The time bound separates an immediate refusal from one reached only after waiting.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(AXF_Download_Arm_Net(image, 4, 5), ERR_Beyond_Station_Type);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_TRUE(ctl->messages(5).empty());
}

TEST_F(MotionFirmwareTest, TheMarkingHeadsRegistersAndReplyBits) {
    openReady({{0, 5}, {1, 2}});
    ASSERT_EQ(AXF_Marking_PWM_Stop_Net(0), 0);
    ASSERT_EQ(AXF_Marking_PA_Stop_Net(0), 0);
    ASSERT_EQ(AXF_Marking_PA_Stop_Net_2(0), 0);
    ASSERT_EQ(AXF_Marking_Set_DAC_Net(0, 100, 0), 0);
    // DAC channel 7 lands on register 85, and -1 is sent as 0xffffffff.
    ASSERT_EQ(AXF_Marking_Set_DAC_Net(7, -1, 0), 0);
    ASSERT_EQ(AXF_Marking_Test_XY2_Laser_Net(5, 0), 0);
    // The value 5 and the value 0x80000005 both write 0x80000005, so bit 31 is set either way.
    ASSERT_EQ(AXF_Marking_Test_XY2_Laser_Net(0x80000005, 0), 0);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {81, 0}, {82, 0}, {87, 0}, {84, 100}, {85, 0xffffffff}, {83, 0x80000005}, {83, 0x80000005}};
    EXPECT_EQ(writesOf(ctl, 0), expected);

    // The two alarm calls and the XY2 state call each read their own bits of reply word 4: the
    // same word gives a 0, b 1 to the first and a 1, b 0 to the second.
    ctl->forceReplyWord(0, 4, 1u << 17 | 1u << 18 | 1u << 20);
    ctl->forceReplyWord(0, 36, 0x7fff1234);
    ctl->forceReplyWord(0, 39, 0x00050006);
    ctl->forceReplyWord(0, 40, 1000);
    ctl->forceReplyWord(0, 25, 0xbeef0001);
    int16_t a = -1, b = -1;
    // The test retries until the forced reply word has reached the library.
    ASSERT_TRUE(eventually([&] { return AXF_Marking_Get_Alarm_Net(&a, &b, 0) == 0 && b == 1; }));
    EXPECT_EQ(a, 0);
    ASSERT_EQ(AXF_Marking_Get_Alarm_Net_2(&a, &b, 0), 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    int16_t state = 0;
    ASSERT_EQ(AXF_Marking_Get_XY2_State_Net(&state, 0), 0);
    EXPECT_EQ(state, 1);
    int16_t x = 0, y = 0, z = -1;
    // Word 36 is split into halves, x = 0x7fff and y = 0x1234, while z comes from word 40. The
    // second form reads word 39 the same way, 0x00050006 giving 5 and 6, and leaves z at 0.
    ASSERT_EQ(AXF_Marking_Get_Position_Net(&x, &y, &z, 0), 0);
    EXPECT_EQ(uint16_t(x), 0x7fff);
    EXPECT_EQ(y, 0x1234);
    EXPECT_EQ(z, 1000);
    ASSERT_EQ(AXF_Marking_Get_Position_Net_2(&x, &y, &z, 0), 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(z, 0);
    int16_t adc = 0;
    ASSERT_EQ(AXF_Marking_Get_ADC_Net(3, &adc, 0), 0); // input 3: the high half of word 25
    EXPECT_EQ(uint16_t(adc), 0xbeef);
    // Input 8 returns 0 and sets the value to 0 rather than refusing.
    ASSERT_EQ(AXF_Marking_Get_ADC_Net(8, &adc, 0), 0);
    EXPECT_EQ(adc, 0);
    adc = 9;
    ASSERT_EQ(AXF_Marking_Get_ADC_Net(3, &adc, 1), 0); // another type reads 0
    EXPECT_EQ(adc, 0);
    // Every other call on another type is refused and writes nothing.
    a = b = 7;
    EXPECT_EQ(AXF_Marking_Get_Alarm_Net(&a, &b, 1), ERR_Beyond_Station_Type);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(AXF_Marking_PWM_Stop_Net(1), ERR_Beyond_Station_Type);
}
