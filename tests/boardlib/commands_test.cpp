// Immediate commands against the board emulator: the exact request bytes of every setting, the values
// read back by the queries, and the retries, time-outs and stray replies of the exchange.
#include "support/board_fixture.h"

#include "vx_log.h"

#include <chrono>
#include <functional>
#include <sstream>

using namespace vxtest;

namespace {

// One row of the setter table: the call to make, the command code its request must carry, the
// value it returns when answered, and the ten parameter bytes expected at offsets 24 to 33.
struct SetterCase {
    const char* name;
    uint8_t code;
    int16_t answered; // the result when the board answers; the failure value is one less
    std::function<int16_t(VX_SDK&)> call;
    const char* params; // bytes 24 to 33
};

using VxlibCommandTest = BoardTest;

// Waits until the last status reply is more than 50 ms old, so that status reads go to the board.
void waitCacheStale() {
    // Sleeping 60 ms first lets any status reply already in flight land; the wait then requires
    // the last status time to be more than 55 ms old, 5 ms past the 50 ms limit, so the next
    // status read cannot be served from the cache.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ASSERT_TRUE(
        BoardEmulator::waitUntil([] { return vxlib::monoMs() - engine().m_statusTime.load() > 55; }, 2000));
}

} // namespace

// Each case runs once against an answering board and its first logged request is checked byte by
// byte; afterwards two cases are run again against a silent board to count the tries.
TEST_F(VxlibCommandTest, EverySettingSendsItsArgumentsPackedInOrder) {
    // Argument values differ per case and per position, so a swapped or misplaced argument changes
    // the bytes. The table shows the packing: 16-bit values go high byte first (272 is 0x0110,
    // sent "01 10"); 32-bit integers go whole, high byte first (-21001 is 0xFFFFADF7, sent "FF FF
    // AD F7"); floats put their low 16-bit word first (11.75f is 0x413C0000, sent "00 00 41 3C").
    // Unused trailing parameter bytes stay zero.
    const std::vector<SetterCase> cases = {
        {"writeOutputIOPort", 0x09, 1, [](VX_SDK& s) { return s.writeOutputIOPort(256); },
         "01 00 00 00 00 00 00 00 00 00"},
        {"setAxisPosition", 0x17, 0, [](VX_SDK& s) { return s.setAxisPosition(272, -21001); },
         "01 10 FF FF AD F7 00 00 00 00"},
        {"setInputTriggleAxisStop", 0x1A, 0,
         [](VX_SDK& s) { return s.setInputTriggleAxisStop(288, 289, 290, 291); },
         "01 20 01 21 01 22 01 23 00 00"},
        {"setAxisSoftlimit", 0x1C, 0, [](VX_SDK& s) { return s.setAxisSoftlimit(304, -23001, -23002); },
         "01 30 FF FF A6 27 FF FF A6 26"},
        {"setAxisSoftlimitEnable", 0x1E, 0, [](VX_SDK& s) { return s.setAxisSoftlimitEnable(320, 321); },
         "01 40 01 41 00 00 00 00 00 00"},
        {"setAxisHometriggleStop", 0x20, 0, [](VX_SDK& s) { return s.setAxisHometriggleStop(336, 337); },
         "01 50 01 51 00 00 00 00 00 00"},
        {"setAxisElptriggleStop", 0x22, 0, [](VX_SDK& s) { return s.setAxisElptriggleStop(352, 353); },
         "01 60 01 61 00 00 00 00 00 00"},
        {"setAxisElntriggleStop", 0x24, 0, [](VX_SDK& s) { return s.setAxisElntriggleStop(368, 369); },
         "01 70 01 71 00 00 00 00 00 00"},
        {"clearAxisStopState", 0x26, 0, [](VX_SDK& s) { return s.clearAxisStopState(384); },
         "01 80 00 00 00 00 00 00 00 00"},
        {"setSearchAxisHome1", 0x28, 0,
         [](VX_SDK& s) { return s.setSearchAxisHome1(400, 401, 402, 403, 404); },
         "01 90 01 91 01 92 01 93 01 94"},
        {"setSearchAxisHome2", 0x29, 0, [](VX_SDK& s) { return s.setSearchAxisHome2(416, 11.75f, 12.0f); },
         "01 A0 00 00 41 3C 00 00 41 40"},
        {"setSearchAxisHome3", 0x2A, 0, [](VX_SDK& s) { return s.setSearchAxisHome3(432, -31001); },
         "01 B0 FF FF 86 E7 00 00 00 00"},
        {"setSearchAxisHomeDmaxATime", 0x2B, 0,
         [](VX_SDK& s) { return s.setSearchAxisHomeDmaxATime(448, 449, 450); },
         "01 C0 01 C1 01 C2 00 00 00 00"},
        {"searchAxisHomeStart", 0x2C, 0, [](VX_SDK& s) { return s.searchAxisHomeStart(464); },
         "01 D0 00 00 00 00 00 00 00 00"},
        {"searchAxisHomeStop", 0x2D, 0, [](VX_SDK& s) { return s.searchAxisHomeStop(480); },
         "01 E0 00 00 00 00 00 00 00 00"},
        {"setSearchAxisHomeStopTime", 0x2E, 0,
         [](VX_SDK& s) { return s.setSearchAxisHomeStopTime(496, 497); }, "01 F0 01 F1 00 00 00 00 00 00"},
        {"setSearchAxisHomeKeepPositon", 0x2F, 0,
         [](VX_SDK& s) { return s.setSearchAxisHomeKeepPositon(512); }, "02 00 00 00 00 00 00 00 00 00"},
        {"axisJog", 0x31, 0, [](VX_SDK& s) { return s.axisJog(528, 18.75f, 19.0f); },
         "02 10 00 00 41 96 00 00 41 98"},
        {"setAxisProfile1", 0x32, 0, [](VX_SDK& s) { return s.setAxisProfile1(544, 19.75f, 20.0f); },
         "02 20 00 00 41 9E 00 00 41 A0"},
        {"setAxisProfile2", 0x33, 0, [](VX_SDK& s) { return s.setAxisProfile2(560, 20.75f, 21.0f); },
         "02 30 00 00 41 A6 00 00 41 A8"},
        {"setAxisProfile3", 0x34, 0, [](VX_SDK& s) { return s.setAxisProfile3(576, 21.75f, 578); },
         "02 40 00 00 41 AE 02 42 00 00"},
        {"axisUniaxialMove", 0x38, 0, [](VX_SDK& s) { return s.axisUniaxialMove(592, -41001, 594); },
         "02 50 FF FF 5F D7 02 52 00 00"},
        {"setAxisStopProfile1", 0x39, 0, [](VX_SDK& s) { return s.setAxisStopProfile1(608, 23.75f, 24.0f); },
         "02 60 00 00 41 BE 00 00 41 C0"},
        {"setAxisStopProfile2", 0x3A, 0, [](VX_SDK& s) { return s.setAxisStopProfile2(624, 625); },
         "02 70 02 71 00 00 00 00 00 00"},
        {"axisStop", 0x3D, 0, [](VX_SDK& s) { return s.axisStop(640, 641); },
         "02 80 02 81 00 00 00 00 00 00"},
        {"setAxisPulseMode", 0x3E, 0, [](VX_SDK& s) { return s.setAxisPulseMode(656, 657); },
         "02 90 02 91 00 00 00 00 00 00"},
        {"setInterpolationProfile1", 0x40, 0,
         [](VX_SDK& s) { return s.setInterpolationProfile1(27.5f, 27.75f); },
         "00 00 41 DC 00 00 41 DE 00 00"},
        {"setInterpolationProfile2", 0x41, 0,
         [](VX_SDK& s) { return s.setInterpolationProfile2(28.5f, 28.75f); },
         "00 00 41 E4 00 00 41 E6 00 00"},
        {"setInterpolationProfile3", 0x42, 0,
         [](VX_SDK& s) { return s.setInterpolationProfile3(29.5f, 705); }, "00 00 41 EC 02 C1 00 00 00 00"},
        {"setInterpolationAxisNum", 0x46, 0, [](VX_SDK& s) { return s.setInterpolationAxisNum(720, 721); },
         "02 D0 02 D1 00 00 00 00 00 00"},
        {"startInterpolationLine2", 0x47, 0,
         [](VX_SDK& s) { return s.startInterpolationLine2(-50000, -50001, 738); },
         "FF FF 3C B0 FF FF 3C AF 02 E2"},
        {"startInterpolationArc2Radius1", 0x48, 0,
         [](VX_SDK& s) { return s.startInterpolationArc2Radius1(-51000, -51001, 754); },
         "FF FF 38 C8 FF FF 38 C7 02 F2"},
        {"startInterpolationArc2Radius2", 0x49, 0,
         [](VX_SDK& s) { return s.startInterpolationArc2Radius2(-52000, 769); },
         "FF FF 34 E0 03 01 00 00 00 00"},
        {"setInterpolationStopProfile", 0x4A, 0,
         [](VX_SDK& s) { return s.setInterpolationStopProfile(34.5f, 34.75f, 786); },
         "00 00 42 0A 00 00 42 0B 03 12"},
        {"interpolationStopEnable", 0x4C, 0, [](VX_SDK& s) { return s.interpolationStopEnable(800); },
         "03 20 00 00 00 00 00 00 00 00"},
        {"startInterpolationArc2Center1", 0x4D, 0,
         [](VX_SDK& s) { return s.startInterpolationArc2Center1(-55000, -55001, 818); },
         "FF FF 29 28 FF FF 29 27 03 32"},
        {"startInterpolationArc2Center2", 0x4E, 0,
         [](VX_SDK& s) { return s.startInterpolationArc2Center2(-56000, -56001, 834); },
         "FF FF 25 40 FF FF 25 3F 03 42"},
        {"startInterpolationArc2Center3", 0x4F, 0,
         [](VX_SDK& s) { return s.startInterpolationArc2Center3(848); }, "03 50 00 00 00 00 00 00 00 00"},
        {"writeOutputIOBitPort", 0x12, 1, [](VX_SDK& s) { return s.writeOutputIOBitPort(3, 1); },
         "00 08 00 01 00 00 00 00 00 00"},
        {"writeOutputIOBitPort", 0x12, 1, [](VX_SDK& s) { return s.writeOutputIOBitPort(9, 1); },
         "00 09 00 01 00 00 00 00 00 00"},
        {"writeOutputIOBitTime", 0x11, 1, [](VX_SDK& s) { return s.writeOutputIOBitTime(0, 0, 500); },
         "00 01 00 00 01 F4 00 00 00 00"},
        {"writeOutputIOBitTime", 0x11, 1, [](VX_SDK& s) { return s.writeOutputIOBitTime(7, 1, 2); },
         "00 80 00 01 00 02 00 00 00 00"},
    };
    for (const SetterCase& c : cases) {
        // Clearing the emulator's request log keeps an earlier case's requests, or their late
        // resends, out of this case's count.
        board->clearLogs();
        EXPECT_EQ(c.call(sdk), c.answered) << c.name;
        // Only requests carrying this case's command code are returned, so other traffic logged
        // meanwhile is left out of the checks.
        const auto sent = board->commands(c.code);
        ASSERT_GE(sent.size(), 1u) << c.name; // more only when a reply came late
        std::ostringstream head;
        // The expected header for bytes 14 to 23 is eight fixed bytes, the command code at byte 22
        // and a zero at byte 23; the code is written in hex so that hex() reads it back as that
        // byte.
        head << "00 00 00 00 00 00 00 02 " << std::hex << int(c.code) << " 00";
        EXPECT_EQ(slice(sent[0], 14, 23), hex(head.str())) << c.name;
        EXPECT_EQ(slice(sent[0], 24, 33), hex(c.params)) << c.name;
        // Every byte after the parameter block, up to the end of the frame, must be zero.
        for (size_t i = 34; i < sent[0].size(); ++i)
            ASSERT_EQ(sent[0][i], 0) << c.name << " byte " << i;
    }
    // Without an answer: the failure value after 11 tries.
    for (const SetterCase& c : {cases[0], cases[3]}) {
        // With its code silenced the emulator still logs each request but never replies, so every
        // try times out.
        board->setSilentCode(c.code, true);
        board->clearLogs();
        // An unanswered call returns one less than the answered value: 0 for writeOutputIOPort,
        // which answers 1, and -1 for setAxisSoftlimit.
        EXPECT_EQ(c.call(sdk), c.answered - 1) << c.name;
        // Some frames may not yet have been read when the call returns, so the count is polled for
        // up to 500 ms before it is required to be exactly 11.
        BoardEmulator::waitUntil([&] { return board->commands(c.code).size() >= 11u; }, 500);
        EXPECT_EQ(board->commands(c.code).size(), 11u) << c.name;
        // Silencing is undone so that the next case gets replies again.
        board->setSilentCode(c.code, false);
    }
}

TEST_F(VxlibCommandTest, PinnedRequestsOfTheDocumentedExamples) {
    EXPECT_EQ(sdk.setAxisProfile1(1, 0.0f, 2.5f), 0);
    // Bytes 20 and 21 read 00 02 and byte 22 holds code 0x32; then come axis 1 as 00 01, 0.0f as
    // four zero bytes, and 2.5f, which is 0x40200000, low word first as 00 00 40 20.
    EXPECT_EQ(slice(board->commands(0x32).at(0), 20, 33), hex("00 02 32 00 00 01 00 00 00 00 00 00 40 20"));
    EXPECT_EQ(sdk.setAxisPosition(3, -20000), 0);
    // After axis 3, -20000 (0xFFFFB1E0) goes out high byte first.
    EXPECT_EQ(slice(board->commands(0x17).at(0), 20, 29), hex("00 02 17 00 00 03 FF FF B1 E0"));
    int32_t a = 0, b = 0;
    sdk.getAxisSoftlimit(2, &a, &b);
    // A query request carries only its axis after the header; the values it returns are not
    // checked here.
    EXPECT_EQ(slice(board->commands(0x1D).at(0), 20, 25), hex("00 02 1D 00 00 02"));
}

TEST_F(VxlibCommandTest, QueriesReadBackWhatTheSettingsSet) {
    int32_t i1 = 0, i2 = 0;
    float f1 = 0, f2 = 0;
    uint16_t u1 = 0, u2 = 0, u3 = 0;

    // Each pair below sets values and reads them back through the matching query, so each query's
    // reply layout must mirror its setter's request layout.
    ASSERT_EQ(sdk.setAxisSoftlimit(2, -1000, 100000), 0);
    ASSERT_EQ(sdk.getAxisSoftlimit(2, &i1, &i2), 0);
    EXPECT_EQ(i1, -1000);
    EXPECT_EQ(i2, 100000);

    ASSERT_EQ(sdk.setAxisProfile1(1, 100.0f, -2.5f), 0);
    ASSERT_EQ(sdk.getAxisProfile1(1, &f1, &f2), 0);
    EXPECT_FLOAT_EQ(f1, 100.0f);
    EXPECT_FLOAT_EQ(f2, -2.5f);

    ASSERT_EQ(sdk.setAxisProfile3(1, 0.5f, 7), 0);
    ASSERT_EQ(sdk.getAxisProfile3(1, &f1, &u1), 0);
    EXPECT_FLOAT_EQ(f1, 0.5f);
    EXPECT_EQ(u1, 7);

    ASSERT_EQ(sdk.setAxisStopProfile1(3, 3.0f, 30.0f), 0);
    ASSERT_EQ(sdk.getAxisStopProfile1(3, &f1, &f2), 0);
    EXPECT_FLOAT_EQ(f1, 3.0f);
    EXPECT_FLOAT_EQ(f2, 30.0f);

    ASSERT_EQ(sdk.setAxisElntriggleStop(1, 5), 0);
    ASSERT_EQ(sdk.getAxisElntriggleStop(1, &u1), 0);
    EXPECT_EQ(u1, 5);

    ASSERT_EQ(sdk.setAxisPulseMode(4, 2), 0);
    ASSERT_EQ(sdk.getAxisPulseMode(4, &u1), 0);
    EXPECT_EQ(u1, 2);

    ASSERT_EQ(sdk.setInputTriggleAxisStop(1, 1, 6, 9), 0);
    ASSERT_EQ(sdk.getInputTriggleAxisStop(1, &u1, &u2, &u3), 0);
    EXPECT_EQ(u1, 1);
    EXPECT_EQ(u2, 6);
    EXPECT_EQ(u3, 9);

    // Interpolation values sit from byte 24, not 26.
    ASSERT_EQ(sdk.setInterpolationProfile1(0.0f, 250.0f), 0);
    ASSERT_EQ(sdk.getInterpolationProfile1(&f1, &f2), 0);
    EXPECT_FLOAT_EQ(f1, 0.0f);
    EXPECT_FLOAT_EQ(f2, 250.0f);
    ASSERT_EQ(sdk.setInterpolationStopProfile(1.0f, 10.0f, 3), 0);
    ASSERT_EQ(sdk.getInterpolationStopProfile(&f1, &f2, &u1), 0);
    EXPECT_FLOAT_EQ(f1, 1.0f);
    EXPECT_FLOAT_EQ(f2, 10.0f);
    EXPECT_EQ(u1, 3);

    ASSERT_EQ(sdk.setAxisPosition(1, -5000), 0);
    ASSERT_EQ(sdk.axisUniaxialMove(1, 200, 0), 0);
    ASSERT_EQ(sdk.getAxisPosition(1, &i1), 0);
    // The relative move adds its distance to the set position: -5000 + 200 gives -4800.
    EXPECT_EQ(i1, -4800);
    ASSERT_EQ(sdk.axisJog(1, -12.5f, 125.0f), 0);
    ASSERT_EQ(sdk.getAxisVelocity(1, &f1), 0);
    // The velocity read back is the jog's first argument, -12.5.
    EXPECT_FLOAT_EQ(f1, -12.5f);
    ASSERT_EQ(sdk.axisStop(1, 0), 0);
    ASSERT_EQ(sdk.getAxisStopState(1, &u1), 0);
    // axisStop leaves the stop state at 1, and clearAxisStopState brings it back to 0 below.
    EXPECT_EQ(u1, 1);
    ASSERT_EQ(sdk.clearAxisStopState(1), 0);
    ASSERT_EQ(sdk.getAxisStopState(1, &u1), 0);
    EXPECT_EQ(u1, 0);
}

TEST_F(VxlibCommandTest, FixedReplyLayouts) {
    // The emulator answers these queries with fixed values; matching them checks where each field
    // sits in the reply and how wide it is.
    uint64_t ms = 0;
    ASSERT_EQ(sdk.getMarkCostTime(&ms), 0);
    EXPECT_EQ(ms, 12500u);
    uint32_t v1 = 0, v2 = 0;
    ASSERT_EQ(sdk.getfwversion(&v1, &v2), 0);
    EXPECT_EQ(v1, 66051u);
    EXPECT_EQ(v2, 7u);
    uint16_t state = 0;
    ASSERT_EQ(sdk.getXY2State(&state), 0);
    EXPECT_EQ(state, 1);
    // x, y and z start at 1, so reading x as 0 shows that the call wrote it.
    int16_t x = 1, y = 1, z = 1;
    ASSERT_EQ(sdk.getXY2Position(&x, &y, &z), 0);
    EXPECT_EQ(x, 0);
}

TEST_F(VxlibCommandTest, LostRepliesAreResentAndSilenceEndsAfterElevenTries) {
    // The first three replies are dropped, so the call can only succeed on the fourth try or
    // later, after at least three logged timeouts.
    board->dropReplies = 3;
    EXPECT_EQ(sdk.setAxisSoftlimitEnable(1, 1), 0);
    EXPECT_GE(board->commands(0x1E).size(), 4u);
    EXPECT_GE(LogCapture::instance().count(
                  "setAxisSoftlimitEnable::Timeout while waiting for respond resendTimes:"),
              3);

    board->setSilentCode(0x1D, true);
    int32_t a = 5, b = 6;
    LogCapture::instance().clear();
    const auto t0 = std::chrono::steady_clock::now();
    // With 0x1D silenced the query gives up with -1 after at least 50 ms and leaves both outputs
    // at their initial 5 and 6.
    EXPECT_EQ(sdk.getAxisSoftlimit(1, &a, &b), -1);
    EXPECT_GE(msSince(t0), 50);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    BoardEmulator::waitUntil([&] { return board->commands(0x1D).size() >= 11u; },
                             500); // frames still on their way in
    // Eleven requests and eleven timeout lines: one of each per try.
    EXPECT_EQ(board->commands(0x1D).size(), 11u);
    EXPECT_EQ(
        LogCapture::instance().count("getAxisSoftlimit::Timeout while waiting for respond resendTimes:"), 11);

    board->setSilentCode(0x17, true);
    LogCapture::instance().clear();
    // The setter gives up the same way with -1; its last timeout line is matched exactly as it
    // stands, double space and count of 11 included, and must appear once.
    EXPECT_EQ(sdk.setAxisPosition(1, 1), -1);
    EXPECT_EQ(
        LogCapture::instance().count("setAxisPosition::Timeout while waiting for respond  resendTimes:11"),
        1);
}

TEST_F(VxlibCommandTest, StrayRepliesAreDroppedAndLateOnesStillCount) {
    // Wrong length: logged and dropped; the resend is answered properly.
    board->wrongLengthReplies = 1;
    // The first reply has the wrong length and is discarded, so success needs the resend, which
    // gives at least two requests of code 0x20.
    EXPECT_EQ(sdk.setAxisHometriggleStop(1, 1), 0);
    EXPECT_GE(board->commands(0x20).size(), 2u);
    EXPECT_GE(LogCapture::instance().count("packet_handler error command: 8192"), 1);

    // Duplicates find the slot empty and change nothing.
    board->duplicateReplies = true;
    uint16_t v = 0;
    EXPECT_EQ(sdk.setAxisHometriggleStop(2, 4), 0);
    EXPECT_EQ(sdk.getAxisHometriggleStop(2, &v), 0);
    // The value 4 survives the doubled replies of both the setter and the query.
    EXPECT_EQ(v, 4);
    board->duplicateReplies = false;

    // A reply later than one 5 ms wait is caught by the next try.
    board->replyDelayUs = 7000;
    // At 7 ms per reply the call still returns 0, while a second request of code 0x2A must show
    // up.
    EXPECT_EQ(sdk.setSearchAxisHome3(1, 10), 0);
    BoardEmulator::waitUntil([&] { return board->commands(0x2A).size() >= 2u; },
                             500); // the board is slow to read
    EXPECT_GE(board->commands(0x2A).size(), 2u);
}

TEST_F(VxlibCommandTest, AResentRelativeMoveRunsTwice) {
    // Replies carry no request number: the board cannot tell a resend from a new move. Kept as it is.
    ASSERT_EQ(sdk.setAxisPosition(2, 0), 0);
    // One dropped reply forces a resend of the move.
    board->dropReplies = 1;
    EXPECT_EQ(sdk.axisUniaxialMove(2, 100, 0), 0);
    const auto moves = board->commands(0x38);
    EXPECT_GE(moves.size(), 2u);
    // Every move request that reached the board moved the axis: two requests from 0 end at 200,
    // not 100.
    EXPECT_EQ(board->axisPosition(2), int32_t(100 * moves.size()));
}

TEST_F(VxlibCommandTest, StatusReadersAskTheBoardOnlyWhenTheCacheIsOld) {
    uint16_t alarm = 0;
    board->alarmByte = 0x04;
    // Heartbeat replies carry the alarm byte into m_alarmValue; waiting for it makes the cache
    // fresh.
    ASSERT_TRUE(BoardEmulator::waitUntil([&] { return engine().m_alarmValue == 0x04; }, 1000));
    EXPECT_EQ(sdk.getAlarm(&alarm), 0);
    EXPECT_EQ(alarm, 0x04);
    // While the cache is fresh, getAlarm is answered without any 0x01 request to the board.
    EXPECT_TRUE(board->commands(0x01).empty());

    // No status replies any more: after 50 ms the readers go to the board.
    board->answerHeartbeats = false;
    waitCacheStale();
    board->alarmByte = 0x06;
    board->inputByte = 0x13;
    EXPECT_EQ(sdk.getAlarm(&alarm), 0);
    EXPECT_EQ(alarm, 0x06);
    // With the cache stale, getAlarm asks the board and sees the new 0x06.
    EXPECT_GE(board->commands(0x01).size(), 1u);
    uint16_t in = 0, level = 0;
    EXPECT_EQ(sdk.readInputIOPort(&in), 0);
    EXPECT_EQ(in, 0x13);
    // The direct input read also stores its value in the engine's cache.
    EXPECT_EQ(engine().m_inputIOValue, 0x13);
    // The direct read does not renew the time stamp: the bit read asks again.
    EXPECT_EQ(sdk.readInputIOBitPort(1, &level), 0);
    EXPECT_EQ(level, 1);
    EXPECT_GE(board->commands(0x0A).size(), 2u);

    // The board goes quiet: the cached value is written and the result reports the stale cache.
    board->silent = true;
    uint16_t out = 0;
    // A silent board makes the read fail with -1, yet out still receives the cached
    // m_outputIOValue.
    EXPECT_EQ(sdk.readOutputIOPort(&out), -1);
    EXPECT_EQ(out, engine().m_outputIOValue.load());
    BoardEmulator::waitUntil([&] { return board->commands(0x10).size() >= 11u; },
                             500); // frames still on their way in
    // Eleven tries, then exactly one log line naming the fallback to the cached value.
    EXPECT_EQ(board->commands(0x10).size(), 11u);
    EXPECT_EQ(LogCapture::instance().count(
                  "readOutputIOPortValue::Timeout while waiting for respond use m_outputIOValue"),
              1);
}

TEST_F(VxlibCommandTest, OutputWritesChangeTheBoardsOutputs) {
    // Setting 0x0F and then clearing bit 1 should leave 0x0D, binary 1101; both writes return 1
    // when answered.
    EXPECT_EQ(sdk.writeOutputIOPort(0x0F), 1);
    EXPECT_EQ(sdk.writeOutputIOBitPort(1, 0), 1);
    // Heartbeat replies are stopped and the cache is left to age so that the read below reaches
    // the board and shows its real outputs.
    board->answerHeartbeats = false;
    waitCacheStale();
    uint16_t out = 0;
    EXPECT_EQ(sdk.readOutputIOPort(&out), 0);
    EXPECT_EQ(out, 0x0D);
}

// Four threads each set and read back their own axis twenty times, with a new value each time, all
// through the one sdk.
TEST_F(VxlibCommandTest, CommandsOnSeveralThreadsRunSideBySide) {
    std::vector<std::thread> threads;
    std::atomic<int> failures{0}, wrongValues{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                int32_t pos = 0;
                // A failure is any nonzero result; a wrong value is a read that differs from what
                // this thread has just set.
                if (sdk.setAxisPosition(uint16_t(t), i) != 0 || sdk.getAxisPosition(uint16_t(t), &pos) != 0)
                    ++failures;
                else if (pos != i)
                    ++wrongValues;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures, 0);
    // Replies match by code alone: only a late reply (which a resend shows) may hand one thread another's
    // value.
    if (board->commands(0x18).size() == 80u) {
        EXPECT_EQ(wrongValues, 0);
    }
    // Heartbeats resume once every command has ended.
    const int hb = board->heartbeats();
    // More than three new heartbeats must arrive within one second after the last command.
    EXPECT_TRUE(BoardEmulator::waitUntil([&] { return board->heartbeats() > hb + 3; }, 1000));
}
