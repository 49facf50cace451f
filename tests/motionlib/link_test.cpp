// Opening, the frames on the wire, the register mailbox, the command ring and the link state, against
// the controller emulator: exact words and bytes of the station set-up, and the exchange through dropped,
// late, duplicated and missing replies.
#include "support/motion_fixture.h"
#include "../support/netns_rig.h"

#include "link/ax_core.h"

#include <chrono>
#include <thread>

#include <dirent.h>

using namespace axtest;

namespace {

const Bytes kRawHeader = {0x00, 0x0a, 0x35, 0x01, 0xfe, 0xc0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x88, 0xa4};

using MotionLinkTest = MotionTest;

int threadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

std::vector<uint32_t> registersOf(const std::vector<RegisterAccess>& accesses) {
    std::vector<uint32_t> out;
    for (const RegisterAccess& r : accesses)
        out.push_back(r.reg);
    return out;
}

// The first request frame whose payload has n words.
Words firstPayloadOfLength(const std::vector<Bytes>& frames, size_t header, size_t n) {
    for (const Bytes& f : frames)
        if (f.size() == header + 4 * n)
            return payloadOf(f, header);
    return {};
}

} // namespace

TEST_F(MotionLinkTest, OneShortStationIsOpenedWithAPaddedSegmentAndItsRegistersSetUp) {
    ASSERT_EQ(openStations({{3, 0}}), 0);
    const std::vector<Bytes> frames = ctl->firstFrames();
    ASSERT_FALSE(frames.empty());
    const Bytes& first = frames.front();
    ASSERT_EQ(first.size(), 14u + 4 * 18);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 14), kRawHeader);
    const Words expected = {0, 135, 14, 3u << 16, 0, 0xffffffff, 0xffffffff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(payloadOf(first, 14), expected);

    // The handshake: reply enable on the last station, its place in the line, its address; then the
    // address is read back. After the build the output word and the version are read.
    const std::vector<RegisterAccess> writes = ctl->registerWrites(3);
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[0].reg, 7u);
    EXPECT_EQ(writes[0].value, 1u);
    EXPECT_EQ(writes[1].reg, 9u);
    EXPECT_EQ(writes[1].value, 1u);
    EXPECT_EQ(writes[2].reg, 1u);
    EXPECT_EQ(writes[2].value, 3u);
    EXPECT_EQ(registersOf(ctl->registerReads(3)), (std::vector<uint32_t>{1, 63, 2}));
    // The segment says that the outputs now hold the controller's own state.
    EXPECT_TRUE(eventually([&] { return ctl->requestWord(3, 0) == (14u | 0x10000u); }));
    EXPECT_EQ(AXF_Get_Link_State_Net(3), 0);
}

TEST_F(MotionLinkTest, TwoAxisStationsShareOneFrameInTheirPlainForm) {
    ctl->setRegister(3, 63, 0x0000a5a5);
    ASSERT_EQ(openStations({{3, 2}, {7, 2}}), 0);
    const Words build = firstPayloadOfLength(ctl->firstFrames(), 14, 87);
    ASSERT_EQ(build.size(), 87u);
    EXPECT_EQ(build[1], 687u);
    Words segment = {41, 3u << 16, 0, 0xffffffff, 0xffffffff, 0xffff0000};
    segment.resize(42, 0);
    segment[41] = 0xffffffff;
    // Word +1 may already carry the read of the output word that follows the build.
    Words first(build.begin() + 2, build.begin() + 44), second(build.begin() + 44, build.begin() + 86);
    first[1] &= 0xffff0000;
    second[1] &= 0xffff0000;
    EXPECT_EQ(first, segment);
    segment[1] = 7u << 16;
    EXPECT_EQ(second, segment);
    EXPECT_EQ(build[86], 0u);
    // The output word read back at open goes out in the station's segment.
    EXPECT_TRUE(eventually([&] { return ctl->requestWord(3, 3) == 0x0000a5a5u; }));
}

TEST_F(MotionLinkTest, WithoutRawAnswersTheStationsAreOpenedOverUdpWithValidChecksums) {
    ctl->answerRaw = false;
    ASSERT_EQ(openStations({{3, 0}}), 0);
    EXPECT_GT(ctl->udpFramesSeen(), 0u);
    EXPECT_EQ(ctl->badChecksums(), 0u);
    Bytes udp;
    for (const Bytes& f : ctl->firstFrames())
        if (f.size() > 13 && f[12] == 0x08 && f[13] == 0x00) {
            udp = f;
            break;
        }
    ASSERT_EQ(udp.size(), 42u + 4 * 18);
    EXPECT_EQ(Bytes(udp.begin(), udp.begin() + 12), Bytes(kRawHeader.begin(), kRawHeader.begin() + 12));
    // IPv4 of 100 bytes, UDP of 80, 192.168.0.200:8080 to 192.168.0.201:8080.
    const Bytes ipHead = {0x08, 0x00, 0x45, 0x00, 0x00, 0x64, 0x3a, 0x18, 0x00, 0x00, 0x80, 0x11};
    EXPECT_EQ(Bytes(udp.begin() + 12, udp.begin() + 24), ipHead);
    const Bytes addresses = {0xc0, 0xa8, 0x00, 0xc8, 0xc0, 0xa8, 0x00,
                             0xc9, 0x1f, 0x90, 0x1f, 0x90, 0x00, 0x50};
    EXPECT_EQ(Bytes(udp.begin() + 26, udp.begin() + 40), addresses);
    EXPECT_EQ(AXF_Get_Link_State_Net(3), 0);
    uint32_t version = 0;
    EXPECT_EQ(AXF_Get_Version_Net(&version, 3), 0);
    EXPECT_NE(version, 0u);
}

TEST_F(MotionLinkTest, RefusedOpensSendNothingOrFailCleanly) {
    const std::vector<uint16_t> numbers = {3, 64};
    const std::vector<int16_t> types = {0, 0};
    EXPECT_EQ(AXF_Open_Net(2, numbers.data(), types.data()), ERR_Beyond_Station_Number);
    sleepMs(20);
    EXPECT_EQ(ctl->framesSeen(), 0u);
    EXPECT_EQ(AXF_Get_Link_State_Net(3), ERR_Open_Station_Fail);

    // Only one adapter is listed: the second one cannot be opened.
    AXF_Set_Card_Number_Net(2);
    EXPECT_EQ(openStations({{3, 0}}), ERR_Open_Station_Fail);
    AXF_Set_Card_Number_Net(1);
    // No controller answers: every adapter fails the handshake.
    ctl->silent = true;
    EXPECT_EQ(openStations({{3, 0}}), ERR_Open_Station_Fail);
    EXPECT_EQ(AXF_Get_Link_State_Net(3), ERR_Open_Station_Fail);
}

// The adapter list keeps its order: a name no adapter carries keeps its place (and fails to open), blanks
// around names and empty names are dropped.
TEST_F(MotionLinkTest, TheAdapterListKeepsItsOrderWithNamesNoAdapterCarries) {
    const std::string wire = vxtest::NetnsRig::get()->hostIf;
    setenv("AXCTL_NET_ADAPTER", (" axnoif0 , ," + wire + " ").c_str(), 1);
    AXF_Set_Card_Number_Net(1);
    EXPECT_EQ(openStations({{3, 0}}), ERR_Open_Station_Fail);
    AXF_Set_Card_Number_Net(3);
    EXPECT_EQ(openStations({{3, 0}}), ERR_Open_Station_Fail);
    AXF_Set_Card_Number_Net(2);
    EXPECT_EQ(openStations({{3, 0}}), 0);
    uint16_t card = 0;
    AXF_Get_Card_Number_Net(&card);
    EXPECT_EQ(card, 2);
    EXPECT_EQ(AXF_Close_Net(), 0);
    // Every listed adapter in turn: the second one answers.
    AXF_Set_Card_Number_Net(0);
    EXPECT_EQ(openStations({{3, 0}}), 0);
    AXF_Get_Card_Number_Net(&card);
    EXPECT_EQ(card, 2);
}

TEST_F(MotionLinkTest, CloseKeepsTheOpenListAndASecondCloseDoesNothing) {
    EXPECT_EQ(AXF_Close_Net(), 0);
    openReady({{3, 2}, {5, 0}});
    uint16_t count = 0, numbers[64] = {}, types[64] = {};
    ASSERT_EQ(AXF_Get_Open_Net(&count, numbers, types), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(AXF_Close_Net(), 0);
    // Closing stopped every axis (once itself, once through its home search) and both coordinate systems.
    std::vector<uint32_t> stops;
    for (const Message& m : ctl->messages(3))
        stops.push_back(m.words[0]);
    EXPECT_EQ(stops, (std::vector<uint32_t>{0x160000, 0x160000, 0x160001, 0x160001, 0x160002, 0x160002,
                                            0x160003, 0x160003, 0x00270000, 0x01270000}));
    EXPECT_EQ(AXF_Get_Link_State_Net(3), ERR_Open_Station_Fail);
    count = 0;
    ASSERT_EQ(AXF_Get_Open_Net(&count, numbers, types), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(numbers[0], 3);
    EXPECT_EQ(types[0], 2);
    EXPECT_EQ(numbers[1], 5);
    const uint64_t seen = ctl->framesSeen();
    EXPECT_EQ(AXF_Close_Net(), 0);
    sleepMs(10);
    EXPECT_EQ(ctl->framesSeen(), seen);
}

TEST_F(MotionLinkTest, CloseEndsEveryThreadTheOpenStarted) {
    const int before = threadCount();
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Hand_Wheel_Open_Net(0, 3), 0);
    EXPECT_GE(threadCount(), before + 7); // cycle, watchdog, four serving loops, home poller, hand wheel
    EXPECT_EQ(AXF_Close_Net(), 0);
    EXPECT_EQ(threadCount(), before);
    // A new open starts them again and a second close ends them again.
    openReady({{3, 2}});
    EXPECT_EQ(AXF_Close_Net(), 0);
    EXPECT_EQ(threadCount(), before);
}

TEST_F(MotionLinkTest, RegisterSettingsAndReadsGoThroughTheMailbox) {
    ctl->setRegister(3, 2, 0x3034);
    ctl->setRegister(3, 55, 0x12);
    ctl->setRegister(3, 54, 0x345);
    openReady({{3, 2, 0x3034}});
    EXPECT_EQ(AXF_Set_Link_TimeOut_Net(4, 3, 3), 0);
    const std::vector<RegisterAccess> writes = ctl->registerWrites(3);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].reg, 10u);
    EXPECT_EQ(writes[0].value, 100000u);
    EXPECT_EQ(writes[1].reg, 11u);
    EXPECT_EQ(writes[1].value, 3u);
    uint32_t version = 0;
    ASSERT_EQ(AXF_Get_Version_Net(&version, 3), 0);
    EXPECT_EQ(version, 0x3034u + 0x70900u);
    uint64_t serial = 0;
    ASSERT_EQ(AXF_Get_Serial_Number_Net(&serial, 3), 0);
    EXPECT_EQ(serial, (uint64_t(0x12) << 32) + 0x345);
    EXPECT_EQ(AXF_Set_Link_TimeOut_Net(4, 3, 9), ERR_Beyond_Station_Number);
    EXPECT_EQ(AXF_Get_Link_State_Net(9), 0); // the number is not looked up
}

TEST_F(MotionLinkTest, AnAccessTheControllerNeverAcknowledgesEndsWithATimeOutAndFreesTheMailbox) {
    openReady({{0, 5}});
    ctl->ignoredRegister = 80;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(AXF_Marking_Buffer_Start_Net(0), ERR_Command_Time_Out);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
    ctl->ignoredRegister = 0;
    // The mailbox works again: the next write is acknowledged.
    EXPECT_EQ(AXF_Marking_Buffer_Stop_Net(0), 0);
}

TEST_F(MotionLinkTest, ALostReplyIsMadeGoodBySendingTheSameFrameAgain) {
    openReady({{3, 2}});
    ctl->dropReplies = 1;
    sleepMs(30);
    const std::vector<Words> p = ctl->payloads();
    int repeats = 0;
    for (size_t k = 1; k < p.size(); ++k)
        if (p[k][0] == p[k - 1][0])
            ++repeats;
    EXPECT_EQ(repeats, 1);
    // Sequence numbers otherwise count up one by one.
    for (size_t k = 1; k < p.size(); ++k)
        EXPECT_TRUE(p[k][0] == p[k - 1][0] || p[k][0] == ((p[k - 1][0] + 1) & 1023));
    EXPECT_EQ(AXF_Get_Link_State_Net(3), 0);
}

TEST_F(MotionLinkTest, LateDuplicatedAndStaleRepliesAreTakenOnceAndCountedByTheirRoundTrip) {
    openReady({{3, 2}});
    int32_t before[12];
    AXF_Get_Connect_Time_Count_Net(before);
    ctl->replyDelayUs = 3000;
    ctl->duplicateReplies = true;
    sleepMs(200);
    int32_t after[12];
    AXF_Get_Connect_Time_Count_Net(after);
    // Sent again after 2 ms, answered after 3: the late answer is taken and counted 2 ms or more.
    int late = 0;
    for (int b = 2; b < 12; ++b)
        late += after[b] - before[b];
    EXPECT_GT(late, 10);
    EXPECT_LE(after[0] - before[0] + after[1] - before[1], 1); // one reply may have been under way
    EXPECT_EQ(AXF_Get_Link_State_Net(3), 0);
    // Replies with another sequence number are not taken; a command still gets through exactly once.
    ctl->staleReplies = 5;
    EXPECT_EQ(AXF_Axis_Stop_Net(1, 0, 3), 0);
    ASSERT_TRUE(eventually([&] { return ctl->messages(3).size() == 1; }));
    sleepMs(30);
    EXPECT_EQ(ctl->messages(3).size(), 1u);
    EXPECT_EQ(ctl->messages(3).front().words, (Words{0x160001}));
}

TEST_F(MotionLinkTest, ASilentControllerBreaksTheLinkAndItsReturnRestoresIt) {
    openReady({{3, 2}});
    ctl->silent = true;
    sleepMs(100);
    EXPECT_EQ(AXF_Get_Link_State_Net(3), 0); // the link falls only after 250 silent ticks
    ASSERT_TRUE(eventually([] { return AXF_Get_Link_State_Net(3) == ERR_Link_Break; }, 2000));
    EXPECT_EQ(AXF_Axis_Stop_Net(0, 0, 3), ERR_Link_Break);
    int32_t position = 0;
    EXPECT_EQ(AXF_Get_Position_Net(0, &position, 3), ERR_Link_Break);
    ctl->silent = false;
    // The watchdog reopens the adapter and the cycle carries on.
    ASSERT_TRUE(eventually([] { return AXF_Get_Link_State_Net(3) == 0; }, 3000));
    EXPECT_EQ(AXF_Axis_Stop_Net(0, 0, 3), 0);
    EXPECT_TRUE(eventually([&] { return !ctl->messages(3).empty(); }));
}

TEST_F(MotionLinkTest, TheRingHoldsFortyMessagesAndLosesNoneWhileTheControllerIsSilent) {
    openReady({{3, 2}});
    ctl->silent = true;
    sleepMs(5);
    for (int k = 0; k < 40; ++k)
        ASSERT_EQ(AXF_Set_Pulse_Mode_Net(uint16_t(k % 4), k, 3), 0) << k;
    // The 41st waits for room until the link is given up.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(AXF_Set_Pulse_Mode_Net(0, 40, 3), ERR_Link_Break);
    EXPECT_GT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
    ctl->silent = false;
    ASSERT_TRUE(eventually([&] { return ctl->messages(3).size() >= 40; }, 3000));
    const std::vector<Message> m = ctl->messages(3);
    ASSERT_EQ(m.size(), 40u);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(m[size_t(k)].words, (Words{0x020000u + uint32_t(k % 4), uint32_t(k)})) << k;
}

TEST_F(MotionLinkTest, MessagesThatDoNotFitTogetherGoOutInSuccessivePasses) {
    openReady({{3, 2}});
    Words big(20);
    for (size_t k = 0; k < big.size(); ++k)
        big[k] = k == 0 ? 0x07u << 16 : uint32_t(k);
    {
        axnet::Guard lock(axnet::stationLocks[0].commandLock);
        ASSERT_EQ(axnet::postCommand(0, big.data(), 20), 0);
        ASSERT_EQ(axnet::postCommand(0, big.data(), 20), 0);
    }
    ASSERT_TRUE(eventually([&] { return ctl->payloads().size() > 10; }));
    sleepMs(10);
    std::vector<uint32_t> counts;
    uint32_t lastBatch = 0xffffffff;
    for (const Words& p : ctl->payloads()) {
        const uint32_t header = p[2 + 5];
        if ((header >> 16) != 0 && (header & 0xffff) != lastBatch)
            counts.push_back(header >> 16);
        lastBatch = header & 0xffff;
    }
    // The command area of a type-2 station holds 34 words: one 20-word message a pass.
    EXPECT_EQ(counts, (std::vector<uint32_t>{20, 20}));
}

TEST_F(MotionLinkTest, WithoutReadBackTheLinkStandsWithoutAController) {
    AXF_LookBack_Disable_Net();
    ctl->silent = true;
    ASSERT_EQ(openStations({{3, 0}}), 0);
    sleepMs(400);
    EXPECT_EQ(AXF_Get_Link_State_Net(3), 0);
    EXPECT_EQ(AXF_Set_Link_TimeOut_Net(1, 1, 3), 0);
    // Register 7 told the controller not to answer; the writes went out without acknowledgements.
    const std::vector<RegisterAccess> writes = ctl->registerWrites(3);
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes.front().reg, 7u);
    EXPECT_EQ(writes.front().value, 0u);
    EXPECT_EQ(writes[writes.size() - 2].reg, 10u);
    EXPECT_EQ(writes[writes.size() - 2].value, 25000u);
    EXPECT_EQ(writes.back().reg, 11u);
}

TEST_F(MotionLinkTest, InSwitchStateModeEveryStationHasAFrameOfItsOwn) {
    EXPECT_EQ(AXF_Set_Switch_State_Net(0), 0);
    EXPECT_EQ(AXF_Set_Switch_State_Net(1), 0);
    EXPECT_EQ(AXF_Set_Switch_State_Net(0), 0); // does not leave the mode
    ASSERT_EQ(openStations({{0, 2}, {1, 0}}), 0);
    ctl->clearLogs();
    ASSERT_TRUE(eventually([&] { return ctl->payloads().size() > 10; }));
    bool sawFirst = false, sawSecond = false;
    for (const Words& p : ctl->payloads()) {
        // One segment and the terminator: the type-2 station alone, or the padded type-0 station alone.
        if (p.size() == 2 + 42 + 1)
            sawFirst = true;
        if (p.size() == 2 + 15 + 1)
            sawSecond = true;
        EXPECT_TRUE(p.size() == 45 || p.size() == 18) << p.size();
    }
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawSecond);
    EXPECT_EQ(AXF_Get_Switch_State_Net(1), 0);
    EXPECT_EQ(AXF_Close_Net(), 0);
    // Close leaves the mode: the next open puts both stations into one frame.
    ctl->clearLogs();
    ASSERT_EQ(openStations({{0, 2}, {1, 0}}), 0);
    ASSERT_TRUE(eventually([&] { return ctl->payloads().size() > 5; }));
    EXPECT_EQ(ctl->payloads().back().size(), 2u + 42 + 5 + 1); // the short station starts after word 16
}

namespace {
std::atomic<int> g_callbacks{0};
int countCallback() {
    ++g_callbacks;
    return 0;
}
int otherCallback() {
    return 0;
}
} // namespace

TEST(MotionUserTimer, TheCallbackRunsOncePerPeriodUntilStopped) {
    g_callbacks = 0;
    ASSERT_EQ(AXF_Set_CallBack_Net(countCallback, 5), 1);
    EXPECT_EQ(AXF_Set_CallBack_Net(otherCallback, 5), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int n = g_callbacks;
    EXPECT_GE(n, 15); // every 5 ms, give or take a late timer
    EXPECT_LE(n, 45);
    EXPECT_EQ(AXF_Set_CallBack_Net(nullptr, 0), 0);
    const int stopped = g_callbacks;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(g_callbacks, stopped);
    EXPECT_EQ(AXF_Set_CallBack_Net(nullptr, 5), 0);
}
