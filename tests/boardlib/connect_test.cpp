// Finding the board: adapter choice, the device probe, connecting and disconnecting, heartbeats and the link
// test, against the board emulator on a veth pair.
#include "support/board_fixture.h"

#include "vx_log.h"

#include <chrono>

using namespace vxtest;

namespace {

// Fixture that leaves the connection to each test: with connectInSetUp false, the tests call
// connectCard or connect() themselves and can set board fields such as deviceType or silent first.
class VxlibConnectTest : public BoardTest {
protected:
    VxlibConnectTest() { connectInSetUp = false; }
};

} // namespace

// connectCard returns the type the board reports and keeps it in m_deviceType. The two uint16_t
// arguments start at 0x1111 and 0x2222 and must still hold those values afterwards.
TEST_F(VxlibConnectTest, ConnectReturnsTheDeviceTypeAndLeavesTheArgumentsAlone) {
    board->deviceType = 884;
    uint16_t p = 0x1111, q = 0x2222;
    EXPECT_EQ(sdk.connectCard(7, &p, &q), 884);
    EXPECT_EQ(p, 0x1111);
    EXPECT_EQ(q, 0x2222);
    EXPECT_EQ(engine().m_deviceType, 884);
    EXPECT_EQ(LogCapture::instance().count("connect success, target Net Device:: "), 1);

    // The probe: header, then 1496 zero bytes.
    const auto frames = board->frames();
    ASSERT_FALSE(frames.empty());
    const Bytes& probe = frames.front();
    ASSERT_EQ(probe.size(), 1510u);
    // slice bounds are inclusive: 0..23 covers 24 bytes, the same count as the hex string. The
    // loop below overlaps bytes 14-23 and also covers the rest of the 1510 bytes.
    EXPECT_EQ(slice(probe, 0, 23),
              hex("08 02 06 03 13 16 FF FF FF FF FF FF 88 A4 00 00 00 00 00 00 00 00 00 00"));
    for (size_t i = 14; i < probe.size(); ++i)
        ASSERT_EQ(probe[i], 0) << i;
}

TEST_F(VxlibConnectTest, HeartbeatsFlowWhileIdleAndKeepTheCacheFresh) {
    connect();
    // About 20 heartbeats within 2000 ms shows that the sender keeps sending them on its own while
    // idle.
    ASSERT_TRUE(BoardEmulator::waitUntil([&] { return board->heartbeats() >= 20; }, 2000));
    const Bytes hb = board->lastHeartbeat();
    ASSERT_EQ(hb.size(), 1510u);
    EXPECT_EQ(slice(hb, 0, 23),
              hex("08 02 06 03 13 16 FF FF FF FF FF FF 88 A4 00 00 11 11 00 00 00 03 00 00"));
    for (size_t i = 24; i < hb.size(); ++i)
        ASSERT_EQ(hb[i], 0) << i;
    // Fresh status replies: the port read costs no traffic.
    board->inputByte = 0x0C;
    // The emulator's input byte reaches m_inputIOValue only through heartbeat replies, so this
    // wait shows the cache being refreshed.
    ASSERT_TRUE(BoardEmulator::waitUntil([&] { return engine().m_inputIOValue == 0x0C; }, 1000));
    uint16_t v = 0;
    EXPECT_EQ(sdk.readInputIOPort(&v), 0);
    EXPECT_EQ(v, 0x0C);
    // With the cache fresh, readInputIOPort sends no 0x0A command, and getLinkState sends no link
    // probe.
    EXPECT_TRUE(board->commands(0x0A).empty());
    EXPECT_TRUE(sdk.getLinkState());
    EXPECT_TRUE(board->linkProbes().empty());
}

TEST_F(VxlibConnectTest, NoBoardTypeAndSilentAdapterCountAsNoBoard) {
    // A reported type of 0x8000 is treated as no board, so connect fails and the engine stays
    // unconnected.
    board->deviceType = 0x8000;
    EXPECT_EQ(sdk.connectCard(0, nullptr, nullptr), -1);
    EXPECT_FALSE(engine().isConnected());

    board->deviceType = 440;
    board->silent = true;
    const auto t0 = std::chrono::steady_clock::now();
    board->clearLogs();
    EXPECT_EQ(sdk.connectCard(0, nullptr, nullptr), -1);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    // Even with 22 unanswered probes, a silent adapter must make connect give up in under a
    // second.
    EXPECT_LT(ms, 1000);
    BoardEmulator::waitUntil([&] { return board->frames().size() >= 22u; },
                             500);          // frames still on their way in
    EXPECT_EQ(board->frames().size(), 22u); // the probe is sent 22 times, then given up
    EXPECT_FALSE(engine().isConnected());
    EXPECT_NE(sdk.lastError(), std::string());
}

TEST_F(VxlibConnectTest, TheFirstAdapterWithoutABoardIsClosedAndTheNextOneTried) {
    // The adapter list is comma separated. lo is tried first and has no board, so two tries are
    // logged and the host interface answers with 440.
    engine().setAdapterName("lo," + NetnsRig::get()->hostIf);
    EXPECT_EQ(sdk.connectCard(0, nullptr, nullptr), 440);
    EXPECT_EQ(LogCapture::instance().count("try connect Network Device:: "), 2);
    EXPECT_EQ(LogCapture::instance().count("try connect Network Device:: lo"), 1);
}

TEST_F(VxlibConnectTest, DisconnectDiscardsTheListAndTwiceDoesNothing) {
    connect();
    // Pool usage is recorded before the 500 appends. Disconnect must return every one of those
    // records.
    const size_t before = engine().entryPool().inUse();
    for (int i = 0; i < 500; ++i)
        sdk.markXY2(1, 1, 1, 1);
    sdk.disconnectCard();
    EXPECT_EQ(sdk.getBufferListSize(), 0);
    EXPECT_EQ(engine().entryPool().inUse(), before);
    EXPECT_EQ(LogCapture::instance().count("disconnectCard msgList_1 clear"), 1);
    LogCapture::instance().clear();
    // A second disconnect must write no log line at all.
    sdk.disconnectCard();
    EXPECT_TRUE(LogCapture::instance().lines().empty());
    // Heartbeats stop with the sender.
    const int hb = board->heartbeats();
    // An unchanged heartbeat count after 20 ms shows the sender thread has stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(board->heartbeats(), hb);
    // And a new connect starts both threads again.
    connect();
    EXPECT_TRUE(BoardEmulator::waitUntil([&] { return board->heartbeats() > 3; }, 1000));
}

TEST_F(VxlibConnectTest, LinkStateProbesOnlyWhenNothingArrivedFor3000Ms) {
    connect();
    board->silent = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // replies already on the wire arrive first
    // Silence for 2990 ms still counts as link up and sends no probe. Silence for 3000 ms triggers
    // up to 11 probes, then the link is reported down.
    engine().m_lastRecvTime = vxlib::monoMs() - 2990;
    EXPECT_TRUE(sdk.getLinkState());
    EXPECT_TRUE(board->linkProbes().empty());
    engine().m_lastRecvTime = vxlib::monoMs() - 3000;
    EXPECT_FALSE(sdk.getLinkState());
    BoardEmulator::waitUntil([&] { return board->linkProbes().size() >= 11u; },
                             500); // frames still on their way in
    EXPECT_EQ(board->linkProbes().size(), 11u);
    EXPECT_EQ(LogCapture::instance().count("checkLinkStat::Timeout while waiting for respond resendTimes:"),
              11);
    board->silent = false;
    // The board answers again while the last receive time is 5000 ms old, so a probe is sent and
    // its reply restores the link.
    engine().m_lastRecvTime = vxlib::monoMs() - 5000;
    // The board answers again: the link probe (or a heartbeat reply arriving meanwhile) shows the link up.
    EXPECT_TRUE(sdk.getLinkState());
    const Bytes probe = board->linkProbes().back();
    EXPECT_EQ(slice(probe, 0, 23),
              hex("08 02 06 03 13 16 FF FF FF FF FF FF 88 A4 00 00 00 00 00 00 00 02 AB CD"));
}

TEST_F(VxlibConnectTest, ConnectingTwiceLeavesOneWorkingConnection) {
    connect();
    // A second connect on a live connection returns the type again, and the set/get round trip
    // shows the link still works.
    EXPECT_EQ(sdk.connectCard(0, nullptr, nullptr), 440);
    int32_t pos = 0;
    EXPECT_EQ(sdk.setAxisPosition(1, 42), 0);
    EXPECT_EQ(sdk.getAxisPosition(1, &pos), 0);
    EXPECT_EQ(pos, 42);
}
