// Frame layout, number packing, list entries and the receive path, without a wire: frames are built and
// fed to the engine directly.
#include "support/board_fixture.h"

#include "board_frame.h"
#include "vx_log.h"

#include <pcap.h>

#include <chrono>
#include <functional>
#include <sstream>

using namespace vxlib;
using vxtest::engine;
using vxtest::hex;
using vxtest::LogCapture;

namespace {

// Copies n raw bytes into a vector so they can be compared with hex().
std::vector<uint8_t> bytes(const uint8_t* p, size_t n) {
    return std::vector<uint8_t>(p, p + n);
}

// A frame from the board, as the capture loop would hand it over.
void feed(const std::vector<uint8_t>& frame) {
    // Gives the frame to packet_handler on this thread, with caplen and len set to its size, as
    // the capture loop would.
    pcap_pkthdr h{};
    h.caplen = h.len = bpf_u_int32(frame.size());
    engine().packet_handler(&h, frame.data());
}

// Builds a zeroed kFrameSize frame with fields written high byte first: index at bytes 14-15,
// optional 0x11 mark at 16-17, kind at 20-21, and command at 22-23.
std::vector<uint8_t> boardFrame(uint16_t kind, uint16_t index, uint16_t command, bool heartbeatMark = false) {
    std::vector<uint8_t> f(kFrameSize, 0);
    putU16(&f[14], index);
    if (heartbeatMark)
        f[16] = f[17] = 0x11;
    putU16(&f[20], kind);
    putU16(&f[22], command);
    return f;
}

class VxlibOfflineTest : public ::testing::Test {
protected:
    // Each test starts unconnected. With no adapter, stopBuffer only empties the host list, so
    // queue counts start from zero.
    void SetUp() override {
        LogCapture::instance();
        ASSERT_FALSE(engine().isConnected());
        engine().stopBuffer(); // no adapter: clears the host list at once
        LogCapture::instance().clear();
    }
    VX_SDK sdk;
};

} // namespace

TEST(VxlibPacking, NumbersTravelHighByteFirstAndFloatsLowHalfFirst) {
    uint8_t b[4];
    putFloat(b, 1.0f);
    // 1.0f is 0x3F800000 and is stored as 00 00 3F 80: the low 16-bit half comes first, and each
    // half is high byte first.
    EXPECT_EQ(bytes(b, 4), hex("00 00 3F 80"));
    EXPECT_FLOAT_EQ(getFloat(b), 1.0f);
    putI32(b, -1);
    EXPECT_EQ(bytes(b, 4), hex("FF FF FF FF"));
    putU32(b, 0x3F800000u);
    EXPECT_EQ(bytes(b, 4), hex("3F 80 00 00"));
    putU16(b, 0x1234);
    EXPECT_EQ(bytes(b, 2), hex("12 34"));
    putFloat(b, 2.5f);
    EXPECT_EQ(bytes(b, 4), hex("00 00 40 20"));
    // 100.0f is 0x42C80000. Written in plain big-endian order, it must not read back as 100.
    const uint8_t swapped[4] = {0x42, 0xC8, 0x00, 0x00};
    EXPECT_NE(getFloat(swapped), 100.0f);
    const uint8_t right[4] = {0x00, 0x00, 0x42, 0xC8};
    EXPECT_FLOAT_EQ(getFloat(right), 100.0f);
}

TEST(VxlibPacking, PackerStopsAtTheAreaEnd) {
    uint8_t area[12] = {};
    // The Packer gets 10 bytes starting at area+2. u16 + i32 + i32 fills exactly 10, so the
    // trailing u16 is skipped and byte 0 is untouched. The second i32 lands at 2+2+4 = 8, which
    // holds 3.
    Packer p(area + 2, 10);
    p.u16(1).i32(2).i32(3).u16(4); // the last value does not fit
    EXPECT_EQ(p.size(), 10u);
    EXPECT_EQ(area[0], 0);
    EXPECT_EQ(getI32(area + 8), 3);
}

TEST(VxlibFrames, FixedFramesStartWithThePinnedBytes) {
    uint8_t f[kFrameSize];
    buildHeartbeatFrame(f);
    // All three fixed frames share bytes 0-13. Heartbeat adds 11 11 and kind 03, link probe adds
    // kind 02 with AB CD, and device probe leaves the rest zero.
    EXPECT_EQ(bytes(f, 24), hex("08 02 06 03 13 16 FF FF FF FF FF FF 88 A4 00 00 11 11 00 00 00 03 00 00"));
    buildLinkProbeFrame(f);
    EXPECT_EQ(bytes(f, 24), hex("08 02 06 03 13 16 FF FF FF FF FF FF 88 A4 00 00 00 00 00 00 00 02 AB CD"));
    buildDeviceProbeFrame(f);
    EXPECT_EQ(bytes(f, 24), hex("08 02 06 03 13 16 FF FF FF FF FF FF 88 A4 00 00 00 00 00 00 00 00 00 00"));
    // Only the last frame built, the device probe, is checked for zeros from byte 14.
    for (int i = 14; i < kFrameSize; ++i)
        ASSERT_EQ(f[i], 0) << i;
}

TEST(VxlibFrames, CommandFrameCarriesCodeAndParameters) {
    uint8_t params[10] = {};
    // Parameters for the command frame: u16 3, then -20000, which is 0xFFFFB1E0, giving 00 03 FF
    // FF B1 E0.
    Packer(params, 10).u16(3).i32(-20000);
    uint8_t f[kFrameSize];
    buildCommandFrame(f, commandField(0x17), params, 10);
    // Bytes 20-21 hold kind 2. commandField puts 0x17 in the high byte of 22-23. The 10 parameter
    // bytes follow at 24-33, and the unused last four stay zero.
    EXPECT_EQ(bytes(f + 20, 10), hex("00 02 17 00 00 03 FF FF B1 E0"));
    for (int i = 34; i < kFrameSize; ++i)
        ASSERT_EQ(f[i], 0) << i;
}

// One list-entry shape: the appending call and the 12 bytes it must produce.
struct EntryCase {
    const char* name;
    std::function<void(VX_SDK&)> append;
    const char* bytes;
};

// Each entry starts with a 16-bit code, followed by the arguments in order.
// markXY2(5,-100,200,1000) gives 00 02, 00 05, FF 9C, 00 C8, 03 E8, then zero padding.
TEST_F(VxlibOfflineTest, EveryEntryShapeIsPackedInArgumentOrder) {
    const std::vector<EntryCase> cases = {
        {"markXY2", [](VX_SDK& s) { s.markXY2(5, -100, 200, 1000); }, "00 02 00 05 FF 9C 00 C8 03 E8 00 00"},
        {"blockDelay", [](VX_SDK& s) { s.blockDelay(500); }, "00 01 00 00 01 F4 00 00 00 00 00 00"},
        {"redlightHigh", [](VX_SDK& s) { s.redlightHigh(); }, "00 03 00 00 00 00 00 00 00 00 00 00"},
        {"laserDisenable", [](VX_SDK& s) { s.laserDisenable(); }, "00 06 00 00 00 00 00 00 00 00 00 00"},
        {"setFPKLow", [](VX_SDK& s) { s.setFPKLow(0x01020304); }, "00 0A 01 02 03 04 00 00 00 00 00 00"},
        {"setLaserPower", [](VX_SDK& s) { s.setLaserPower(0x1234); }, "00 0B 12 34 00 00 00 00 00 00 00 00"},
        {"setPulsewidth", [](VX_SDK& s) { s.setPulsewidth(7); }, "00 10 00 07 00 00 00 00 00 00 00 00"},
        {"pwmClose", [](VX_SDK& s) { s.pwmClose(0xFFFFFFFF); }, "00 16 FF FF FF FF 00 00 00 00 00 00"},
        {"setAxisPosition4Buffer", [](VX_SDK& s) { s.setAxisPosition4Buffer(3, -20000); },
         "00 18 00 03 FF FF B1 E0 00 00 00 00"},
        {"setAxisSoftlimit4Buffer", [](VX_SDK& s) { s.setAxisSoftlimit4Buffer(1, -1000, 100000); },
         "00 1A 00 01 FF FF FC 18 00 01 86 A0"},
        {"setSearchAxisHome14Buffer", [](VX_SDK& s) { s.setSearchAxisHome14Buffer(1, 2, 3, 4, 5); },
         "00 20 00 01 00 02 00 03 00 04 00 05"},
        {"setAxisProfile14Buffer", [](VX_SDK& s) { s.setAxisProfile14Buffer(1, 0.0f, 2.5f); },
         "00 28 00 01 00 00 00 00 00 00 40 20"},
        {"setAxisProfile34Buffer", [](VX_SDK& s) { s.setAxisProfile34Buffer(2, 1.0f, 9); },
         "00 2A 00 02 00 00 3F 80 00 09 00 00"},
        {"axisUniaxialMove4Buffer", [](VX_SDK& s) { s.axisUniaxialMove4Buffer(1, -2, 1, 8); },
         "00 2B 00 01 FF FF FF FE 00 01 00 08"},
        {"axisStop4Buffer", [](VX_SDK& s) { s.axisStop4Buffer(2, 1, 7); },
         "00 2E 00 02 00 01 00 07 00 00 00 00"},
        {"setInterpolationProfile34Buffer", [](VX_SDK& s) { s.setInterpolationProfile34Buffer(1.0f, 9); },
         "00 31 00 00 3F 80 00 09 00 00 00 00"},
        {"startInterpolationLine24Buffer", [](VX_SDK& s) { s.startInterpolationLine24Buffer(-1, 65536, 1); },
         "00 33 FF FF FF FF 00 01 00 00 00 01"},
        {"startInterpolationArc2Radius24Buffer",
         [](VX_SDK& s) { s.startInterpolationArc2Radius24Buffer(256, 2, 3); },
         "00 35 00 00 01 00 00 02 00 03 00 00"},
        {"setInterpolationStopProfile4Buffer",
         [](VX_SDK& s) { s.setInterpolationStopProfile4Buffer(1.0f, 2.5f, 4); },
         "00 36 00 00 3F 80 00 00 40 20 00 04"},
        {"startInterpolationArc2Center34Buffer",
         [](VX_SDK& s) { s.startInterpolationArc2Center34Buffer(1, 2); },
         "00 3A 00 01 00 02 00 00 00 00 00 00"},
        {"aloneDACOutputEnable4Buffer", [](VX_SDK& s) { s.aloneDACOutputEnable4Buffer(1, 4095); },
         "00 50 00 01 0F FF 00 00 00 00 00 00"},
        {"alonePWMClose4Buffer", [](VX_SDK& s) { s.alonePWMClose4Buffer(10); },
         "00 56 00 00 00 0A 00 00 00 00 00 00"},
        {"aloneENHigh4Buffer", [](VX_SDK& s) { s.aloneENHigh4Buffer(); },
         "00 57 00 00 00 00 00 00 00 00 00 00"},
        {"aloneREDLow4Buffer", [](VX_SDK& s) { s.aloneREDLow4Buffer(); },
         "00 5A 00 00 00 00 00 00 00 00 00 00"},
    };
    for (const EntryCase& c : cases) {
        c.append(sdk);
        ASSERT_EQ(sdk.getBufferListSize(), 1) << c.name;
        eth_pkgmsg* e = engine().takeEntry();
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(bytes(e->data, 12), hex(c.bytes)) << c.name;
        // The taken record goes back to the pool, so the next case again finds exactly one queued
        // entry.
        engine().entryPool().give(e);
    }
}

TEST_F(VxlibOfflineTest, BufferedMembersReturnZeroAndMarkXY2CountsTheQueue) {
    // markXY2 returns the queue length after appending, while the other buffered calls return 0.
    EXPECT_EQ(sdk.markXY2(1, 2, 3, 4), 1);
    EXPECT_EQ(sdk.markXY2(1, 2, 3, 4), 2);
    EXPECT_EQ(sdk.markXY2(1, 2, 3, 4), 3);
    EXPECT_EQ(sdk.axisJog4Buffer(1, 1.0f, 10.0f), 0);
    EXPECT_EQ(sdk.interpolationStopEnable4Buffer(1), 0);
    VX_SDK other;
    other = sdk;
    other = VX_SDK();
    // After copying and reassigning handles, the five appended entries are still visible, so each
    // handle reads the same queue.
    EXPECT_EQ(other.getBufferListSize(), 5); // every handle drives the same engine
}

TEST_F(VxlibOfflineTest, StopGivesEveryQueuedRecordBackToThePool) {
    const size_t before = engine().entryPool().inUse();
    for (int i = 0; i < 500; ++i)
        sdk.markXY2(1, int16_t(i), 0, 0);
    EXPECT_EQ(engine().entryPool().inUse(), before + 500);
    // With no adapter, the stop answers 0 but still empties the host queue and frees all 500
    // records.
    EXPECT_EQ(sdk.stopBuffer(), 0); // nobody answers without an adapter
    EXPECT_EQ(sdk.getBufferListSize(), 0);
    EXPECT_EQ(engine().entryPool().inUse(), before);
    // Records are reused before new ones are carved.
    const size_t freeBefore = engine().entryPool().freeCount();
    sdk.laserEnable();
    // freeCount drops by one, showing the new entry took a freed record instead of new storage.
    EXPECT_EQ(engine().entryPool().freeCount(), freeBefore - 1);
}

// A refused allocation never leaves the library as an exception: the call answers its failure status,
// lastError names the member, the log has one line for it, and the list stays as it was.
TEST_F(VxlibOfflineTest, RefusedAllocationBecomesTheFailureStatus) {
    // One entry is queued first, so each failed call can be shown to leave the list at length 1.
    ASSERT_EQ(sdk.markXY2(1, 2, 3, 4), 1);
    // Allocation failure is switched on only for the scope of one call, so a failing expectation
    // cannot leave the pool refusing.
    struct Refuse {
        Refuse() { engine().entryPool().setFailAllocations(true); }
        ~Refuse() { engine().entryPool().setFailAllocations(false); }
    };
    struct Case {
        const char* name;
        std::function<int32_t()> call;
    };
    const Case cases[] = {
        {"markXY2", [&] { return sdk.markXY2(1, 2, 3, 4); }},
        {"axisJog4Buffer", [&] { return int32_t(sdk.axisJog4Buffer(1, 1.0f, 10.0f)); }},
        {"aloneENHigh4Buffer", [&] { return int32_t(sdk.aloneENHigh4Buffer()); }},
        {"laserEnable", [&] {
             // The lambda ignores laserEnable's result and returns -1, so for this member only
             // lastError, the log line and the list size are checked.
             sdk.laserEnable();
             return int32_t(-1);
         }},
    };
    for (const Case& c : cases) {
        const std::string expected = std::string(c.name) + ": out of memory";
        LogCapture::instance().clear();
        int32_t got = 0;
        {
            Refuse refuse;
            EXPECT_NO_THROW(got = c.call()) << c.name;
        }
        EXPECT_EQ(got, -1) << c.name;
        EXPECT_EQ(std::string(sdk.lastError()), expected) << c.name;
        EXPECT_EQ(LogCapture::instance().count(expected), 1) << c.name;
        EXPECT_EQ(sdk.getBufferListSize(), 1) << c.name;
    }
    // Once allocation works again, appending continues at length 2.
    EXPECT_EQ(sdk.markXY2(1, 2, 3, 4), 2);
}

TEST_F(VxlibOfflineTest, MembersBeforeConnectFailWithoutWaiting) {
    const auto t0 = std::chrono::steady_clock::now();
    int32_t first = 11, second = 22;
    // Before connect, the getter fails and leaves both output arguments untouched.
    EXPECT_EQ(sdk.getAxisSoftlimit(1, &first, &second), -1);
    EXPECT_EQ(first, 11);
    EXPECT_EQ(second, 22);
    EXPECT_EQ(sdk.setAxisSoftlimit(1, 2, 3), -1);
    EXPECT_EQ(sdk.writeOutputIOPort(1), 0);
    EXPECT_EQ(sdk.writeOutputIOBitPort(1, 1), 0);
    EXPECT_FALSE(sdk.getLinkState());
    EXPECT_EQ(sdk.startBuffer(false), 0);
    sdk.markXY2(1, 1, 1, 1);
    EXPECT_FALSE(sdk.getBufferListStat());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    // All these calls together must finish within 200 ms.
    EXPECT_LT(ms, 200);
    // No adapter: the sends fail, so no try waits and no per-try line is written.
    EXPECT_EQ(LogCapture::instance().count("Timeout while waiting for respond resendTimes"), 0);
}

TEST_F(VxlibOfflineTest, StatusRepliesFillTheCacheAndAcknowledgeListFrames) {
    auto& e = engine();
    // m_pkg_index 7 is the index that a status reply must carry, unless its command is zero, to
    // move m_ackIndex.
    e.m_pkg_index = 7;
    e.m_ackIndex = 0;

    auto heartbeatReply = boardFrame(3, 5, 0, true);
    // Status replies carry input, output and alarm bytes at offsets 25, 37 and 49.
    heartbeatReply[25] = 0x21;
    heartbeatReply[37] = 0x42;
    heartbeatReply[49] = 0x03;
    feed(heartbeatReply);
    EXPECT_EQ(e.m_inputIOValue, 0x21);
    EXPECT_EQ(e.m_outputIOValue, 0x42);
    EXPECT_EQ(e.m_alarmValue, 0x03);
    EXPECT_NE(e.m_statusTime, 0);
    EXPECT_EQ(e.m_ackIndex, 0); // a heartbeat answer never acknowledges a list frame

    // Frames with a zero command are taken as acknowledgements whatever their index, so index 9 is
    // stored.
    feed(boardFrame(3, 9, 0)); // foreign index, zero command: still taken
    EXPECT_EQ(e.m_ackIndex, 9);

    auto foreign = boardFrame(3, 4, 0x0002);
    foreign[25] = 0x77;
    feed(foreign); // foreign index, non-zero command: dropped after refreshing the cache
    EXPECT_EQ(e.m_ackIndex, 9);
    EXPECT_EQ(e.m_inputIOValue, 0x77);
    EXPECT_EQ(LogCapture::instance().count("packet_handler:index!=m_pkg_index: index:4 command:2"), 1);

    // A matching index with a non-zero command acknowledges.
    feed(boardFrame(3, 7, 0x0002));
    EXPECT_EQ(e.m_ackIndex, 7);

    // A command reply with the same bytes 22-23 is told apart by its kind and changes nothing here.
    feed(boardFrame(2, 3, 0x0002));
    EXPECT_EQ(e.m_ackIndex, 7);
}

TEST_F(VxlibOfflineTest, FramesOfAnotherLengthAreLoggedAndDropped) {
    auto& e = engine();
    e.m_lastRecvTime = 0;
    auto f = boardFrame(3, 0, 0x1700, true);
    f.resize(1000);
    feed(f);
    EXPECT_EQ(e.m_lastRecvTime, 0);
    // 5888 is 0x1700, bytes 22-23 read as one big-endian number. The wrong length also keeps the
    // frame from updating m_lastRecvTime.
    EXPECT_EQ(LogCapture::instance().count("packet_handler error command: 5888"), 1);
    // A reply nobody waits for is dropped without a line.
    LogCapture::instance().clear();
    feed(boardFrame(2, 0, 0x1700));
    EXPECT_EQ(LogCapture::instance().lines().size(), 0u);
}

TEST_F(VxlibOfflineTest, StatusReadersUseAFreshCacheAndReportAStaleOne) {
    auto& e = engine();
    auto status = boardFrame(3, 0, 0, true);
    status[49] = 0x05;
    // 0x1A is binary 11010, so input bits 1, 3 and 4 are high.
    status[25] = 0x1A; // bits 1, 3, 4
    feed(status);
    uint16_t alarm = 0, level = 9;
    EXPECT_EQ(sdk.getAlarm(&alarm), 0);
    EXPECT_EQ(alarm, 0x05);

    e.m_deviceType = 441;
    // On type 441, bit 4 is refused and level keeps 9, while bit 3 reads 1. Type 884 accepts bit 4
    // and refuses bit 8.
    EXPECT_EQ(sdk.readInputIOBitPort(4, &level), -1);
    EXPECT_EQ(level, 9);
    EXPECT_EQ(sdk.readInputIOBitPort(3, &level), 0);
    EXPECT_EQ(level, 1);
    e.m_deviceType = 884;
    EXPECT_EQ(sdk.readInputIOBitPort(4, &level), 0);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(sdk.readInputIOBitPort(8, &level), -1);

    // Stale cache and nobody answers: the cached value is still written, but the result is a failure.
    e.m_statusTime = vxlib::monoMs() - 51;
    alarm = 0;
    EXPECT_EQ(sdk.getAlarm(&alarm), -1);
    EXPECT_EQ(alarm, 0x05);
    EXPECT_EQ(LogCapture::instance().count("getAlarm::Timeout while waiting for respond use m_alarmValue"),
              1);
    level = 9;
    EXPECT_EQ(sdk.readInputIOBitPort(1, &level), -1);
    EXPECT_EQ(level, 1);
}

TEST(VxlibDelay, PreciseDelayWaitsAtLeastTheTime) {
    for (int us : {100, 500, 2500}) {
        const auto t0 = std::chrono::steady_clock::now();
        // Each requested delay of 100, 500 and 2500 µs must take at least that long on the steady
        // clock.
        VXSDKHandler::preciseDelayUs(us);
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
                .count();
        EXPECT_GE(took, us);
    }
}
