// Marking lists streamed to the board emulator: the exact list frames for lists that end inside a frame,
// on a frame border and over several rounds, the start commands of each round, and that the board runs
// every entry once and in order, also when acknowledgements get lost.
#include "support/board_fixture.h"

#include "vx_log.h"

#include <chrono>
#include <set>
#include <sstream>

using namespace vxtest;

namespace {

class VxlibListTest : public BoardTest {
protected:
    // Appends n distinct entries, mostly points, and returns them as the board should run them; numbering
    // from first lets later appends to the same list stay distinct.
    std::vector<Entry> appendList(int n, int first = 0) {
        std::vector<Entry> out;
        for (int i = first; i < first + n; ++i) {
            Entry e{};
            if (i % 50 == 7) {
                sdk.blockDelay(uint32_t(i));
                e[1] = 0x01;
                e[2] = uint8_t(i >> 24);
                e[3] = uint8_t(i >> 16);
                e[4] = uint8_t(i >> 8);
                e[5] = uint8_t(i);
            } else {
                const int16_t x = int16_t(i % 30000), y = int16_t(-(i / 7));
                sdk.markXY2(1, x, y, 1000);
                e = {0x00,
                     0x02,
                     0x00,
                     0x01,
                     uint8_t(uint16_t(x) >> 8),
                     uint8_t(x),
                     uint8_t(uint16_t(y) >> 8),
                     uint8_t(y),
                     0x03,
                     0xE8,
                     0,
                     0};
            }
            out.push_back(e);
        }
        return out;
    }

    // Polls like the main program until the board has run the list.
    bool waitListDone(int timeoutMs) {
        const auto t0 = std::chrono::steady_clock::now();
        while (msSince(t0) < timeoutMs) {
            if (sdk.getBufferListStat())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The list frames as the board took them: each index once, in order.
    std::vector<Bytes> distinctListFrames() const {
        std::vector<Bytes> out;
        std::set<uint16_t> seen;
        for (const Bytes& f : board->listFrames()) {
            const uint16_t index = uint16_t((f[14] << 8) | f[15]);
            if (seen.insert(index).second)
                out.push_back(f);
        }
        return out;
    }

    static Entry entryAt(const Bytes& f, int k) {
        Entry e;
        std::copy(f.begin() + 22 + 12 * k, f.begin() + 34 + 12 * k, e.begin());
        return e;
    }

    static bool isEnd(const Entry& e) {
        static const Entry end = {0x00, 0x17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        return e == end;
    }

    // Entries of all frames in order, end entries kept as they stand; checks the framing on the way.
    std::vector<Entry> streamedEntries(const std::vector<Bytes>& frames, int* ends) const {
        std::vector<Entry> out;
        *ends = 0;
        uint16_t expectIndex = 0;
        bool first = true;
        for (const Bytes& f : frames) {
            EXPECT_EQ(f.size(), 1510u);
            const uint16_t index = uint16_t((f[14] << 8) | f[15]);
            if (!first) {
                EXPECT_EQ(index, uint16_t(expectIndex + 1));
            }
            first = false;
            expectIndex = index;
            EXPECT_EQ(slice(f, 0, 13), hex("08 02 06 03 13 16 FF FF FF FF FF FF 88 A4"));
            EXPECT_EQ(slice(f, 16, 21), hex("00 00 00 00 00 03"));
            bool afterEnd = false;
            for (int k = 0; k < 124; ++k) {
                const Entry e = entryAt(f, k);
                if (afterEnd) {
                    EXPECT_EQ(e, Entry{}) << "slot " << k << " after the end entry";
                    continue;
                }
                out.push_back(e);
                if (isEnd(e)) {
                    ++*ends;
                    afterEnd = true;
                }
            }
        }
        return out;
    }

    void expectRunInOrder(const std::vector<Entry>& expected) {
        ASSERT_TRUE(
            BoardEmulator::waitUntil([&] { return board->executed().size() >= expected.size(); }, 5000));
        const auto ran = board->executed();
        ASSERT_EQ(ran.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(ran[i], expected[i]) << "entry " << i;
    }

    // Done is reported only once the board has run the last entry: nothing may be left to run then.
    void expectDoneAfterAllRan(const std::vector<Entry>& expected, int timeoutMs) {
        ASSERT_TRUE(waitListDone(timeoutMs))
            << "host queue " << sdk.getBufferListSize() << ", ran " << board->executed().size() << " of "
            << expected.size() << ", slots: " << board->slotLoadLog() << ", error: " << sdk.lastError();
        const auto ran = board->executed();
        ASSERT_EQ(ran.size(), expected.size()) << "slots: " << board->slotLoadLog();
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(ran[i], expected[i]) << "entry " << i << ", slots: " << board->slotLoadLog();
    }

    std::string codes(bool withListState = false) const {
        // A resend of the same command (its reply came late) counts once.
        std::string s;
        int last = -1;
        for (uint8_t c : board->commandCodes(withListState)) {
            if (c == last)
                continue;
            last = c;
            char b[4];
            std::snprintf(b, sizeof b, "%02X ", c);
            s += b;
        }
        return s;
    }
};

} // namespace

TEST_F(VxlibListTest, OneFrameHolds123EntriesAndTheEndEntry) {
    const auto expected = appendList(123);
    sdk.closeBuffer(false);
    ASSERT_TRUE(waitListDone(3000));
    const auto frames = distinctListFrames();
    ASSERT_EQ(frames.size(), 1u);
    char index[8];
    std::snprintf(index, sizeof index, "%02X %02X", frames[0][14], frames[0][15]);
    EXPECT_EQ(slice(frames[0], 0, 21),
              hex("08 02 06 03 13 16 FF FF FF FF FF FF 88 A4 " + std::string(index) + " 00 00 00 00 00 03"));
    EXPECT_EQ(uint16_t((frames[0][14] << 8) | frames[0][15]), engine().m_pkg_index.load());
    for (int k = 0; k < 123; ++k)
        ASSERT_EQ(entryAt(frames[0], k), expected[size_t(k)]) << k;
    EXPECT_TRUE(isEnd(entryAt(frames[0], 123)));
    // The sender found slot 1 free, opened it, streamed and ran it.
    EXPECT_EQ(codes(), "05 07 ");
    EXPECT_EQ(slice(board->commands(0x05).at(0), 24, 25), hex("00 01"));
    EXPECT_EQ(slice(board->commands(0x07).at(0), 24, 25), hex("00 01"));
    expectRunInOrder(expected);
    EXPECT_EQ(LogCapture::instance().count("slotHandleMsg getListSize() == 0 exit!"), 1);
}

TEST_F(VxlibListTest, A124EntryListEndsInAFrameOfItsOwn) {
    // As the main program does it: stop, open a slot, append, close.
    EXPECT_EQ(sdk.stopBuffer(), 1);
    EXPECT_EQ(sdk.startBuffer(false), 1);
    const auto expected = appendList(124);
    sdk.closeBuffer(false);
    ASSERT_TRUE(waitListDone(3000));
    const auto frames = distinctListFrames();
    ASSERT_EQ(frames.size(), 2u);
    for (int k = 0; k < 124; ++k)
        ASSERT_EQ(entryAt(frames[0], k), expected[size_t(k)]) << k;
    EXPECT_TRUE(isEnd(entryAt(frames[1], 0)));
    int ends = 0;
    streamedEntries(frames, &ends);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(codes(), "08 05 07 ");
    expectRunInOrder(expected);
}

TEST_F(VxlibListTest, TenThousandEntriesMakeTwoRounds) {
    const auto expected = appendList(10000);
    sdk.closeBuffer(false);
    ASSERT_TRUE(waitListDone(5000));
    const auto frames = distinctListFrames();
    ASSERT_EQ(frames.size(), 82u);
    int ends = 0;
    const auto streamed = streamedEntries(frames, &ends);
    EXPECT_EQ(ends, 2);
    ASSERT_EQ(streamed.size(), 10002u);
    EXPECT_TRUE(isEnd(streamed[9999]));
    EXPECT_TRUE(isEnd(entryAt(frames[80], 79))); // the round's 10000th slot
    EXPECT_EQ(entryAt(frames[81], 0), expected[9999]);
    EXPECT_TRUE(isEnd(entryAt(frames[81], 1)));
    // First round run with 0x07, the last one chained with 0x06 into the slot found free.
    EXPECT_EQ(codes(), "05 07 05 06 ");
    expectRunInOrder(expected);
    EXPECT_EQ(board->roundsRun(), 2);
}

TEST_F(VxlibListTest, TwentyFiveThousandEntriesRunOnceInOrderDespiteLostAcknowledgements) {
    board->entriesPerMs = 1000; // the board is still running a round while the next one streams
    board->dropAcks = 2;        // the first frame goes out three times
    board->dropAckEvery = 17;   // and every 17th frame arrival is not acknowledged
    const auto expected = appendList(25000);
    sdk.closeBuffer(false);
    ASSERT_TRUE(waitListDone(15000));
    const auto frames = distinctListFrames();
    int ends = 0;
    const auto streamed = streamedEntries(frames, &ends);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(streamed.size(), 25003u);
    EXPECT_GT(board->listFrames().size(), frames.size()); // resends arrived
    EXPECT_GE(LogCapture::instance().count("send bufflistmsg 3 times fail!"), 1);
    EXPECT_GE(LogCapture::instance().count("send bufflistmsg 2 times fail!"), 5);
    // Rounds of 9999, 9999 and 5002 entries; the middle one chained or run depending on the slot flags.
    const std::string c = codes();
    EXPECT_TRUE(c == "05 07 05 06 05 06 " || c == "05 07 05 07 05 06 ") << c;
    expectRunInOrder(expected);
    EXPECT_EQ(board->roundsRun(), 3);
}

TEST_F(VxlibListTest, RepeatModeRunsTheLastRoundInALoop) {
    appendList(15000);
    sdk.closeBuffer(true);
    ASSERT_TRUE(BoardEmulator::waitUntil([&] { return !board->commands(0x0F).empty(); }, 5000));
    EXPECT_EQ(codes(), "05 07 05 0F ");
    EXPECT_FALSE(sdk.getBufferListStat()); // the board keeps looping
    EXPECT_EQ(sdk.stopBuffer(), 1);
    EXPECT_TRUE(BoardEmulator::waitUntil([&] { return sdk.getBufferListStat(); }, 1000));
}

TEST_F(VxlibListTest, ClosingAnEmptyListSendsNothing) {
    sdk.closeBuffer(false);
    ASSERT_TRUE(waitListDone(1000));
    EXPECT_TRUE(board->listFrames().empty());
    EXPECT_EQ(LogCapture::instance().count("slotHandleMsg getListSize() == 0 exit!"), 1);
}

TEST_F(VxlibListTest, ListStateAnswersFromTheHostFirstAndAsksTheBoardAtMostEvery10Ms) {
    // Entries queued and not yet closed are still the host's.
    sdk.markXY2(1, 1, 1, 1);
    EXPECT_FALSE(sdk.getBufferListStat());
    EXPECT_TRUE(board->commands(0x04).empty());
    // Closed but not yet streamed (the board keeps both slots busy a while): still the host's.
    board->slotsBusy = true;
    sdk.closeBuffer(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(sdk.getBufferListStat());
    board->slotsBusy = false;
    ASSERT_TRUE(waitListDone(3000));
    board->clearLogs();
    const int64_t asked = vxlib::monoMs();
    engine().m_listStateTime = asked; // just asked
    EXPECT_TRUE(sdk.getBufferListStat());
    EXPECT_TRUE(sdk.getBufferListStat());
    if (vxlib::monoMs() - asked < 10) {
        EXPECT_TRUE(board->commands(0x04).empty());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    EXPECT_TRUE(sdk.getBufferListStat());
    BoardEmulator::waitUntil([&] { return board->commands(0x04).size() >= 1u; },
                             500); // frames still on their way in
    EXPECT_GE(board->commands(0x04).size(), 1u);
}

TEST_F(VxlibListTest, StopDiscardsTheListAndNoStartCommandFollowsIt) {
    // The board never answers the run command, so the sender keeps resending it while the stop comes.
    board->setSilentCode(0x07, true);
    appendList(300);
    sdk.closeBuffer(false);
    ASSERT_TRUE(BoardEmulator::waitUntil([&] { return board->commands(0x07).size() >= 2; }, 3000));
    for (int i = 0; i < 500; ++i)
        sdk.markXY2(1, 2, 3, 4);
    EXPECT_EQ(sdk.stopBuffer(), 1);
    EXPECT_EQ(sdk.getBufferListSize(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    const auto all = board->commandCodes();
    const auto stopAt = std::find(all.begin(), all.end(), uint8_t(0x08));
    ASSERT_NE(stopAt, all.end());
    EXPECT_EQ(std::count(stopAt, all.end(), uint8_t(0x07)), 0)
        << "a start command reached the board after the stop";
    // Heartbeats resume and a new list streams only its own entries.
    EXPECT_TRUE(BoardEmulator::waitUntil([&] { return board->heartbeats() > 3; }, 1000));
    board->setSilentCode(0x07, false);
    board->clearLogs();
    const auto expected = appendList(10);
    sdk.closeBuffer(false);
    ASSERT_TRUE(waitListDone(3000));
    expectRunInOrder(expected);
}

TEST_F(VxlibListTest, TheWaitForAFreeSlotIsBoundedAndPaced) {
    board->slotsBusy = true;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(sdk.startBuffer(false), 0);
    const auto ms = msSince(t0);
    EXPECT_GE(ms, 1900);
    EXPECT_LT(ms, 3500);
    const size_t queries = board->commands(0x04).size();
    EXPECT_GT(queries, 10u);
    EXPECT_LT(queries, 1100u); // a pause between queries, not a flood
    EXPECT_EQ(LogCapture::instance().count("startBuffer::no free list slot within 2000 ms"), 1);
}

TEST_F(VxlibListTest, AHeartbeatFlagSetByAnotherThreadDoesNotHoldTheListBack) {
    const auto expected = appendList(200);
    sdk.closeBuffer(false);
    // Commands ending on another thread right after the close turn heartbeats back on.
    const auto t0 = std::chrono::steady_clock::now();
    while (msSince(t0) < 20) {
        engine().m_heartbeatEnable = true;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_TRUE(waitListDone(3000));
    expectRunInOrder(expected);
}

TEST_F(VxlibListTest, ASenderThatGivesUpLeavesAnErrorAndTheListStateFalse) {
    board->dropAcks = 1000000;
    appendList(10);
    sdk.closeBuffer(false);
    ASSERT_TRUE(BoardEmulator::waitUntil([&] { return engine().m_senderFailed.load(); }, 3000));
    BoardEmulator::waitUntil([&] { return board->listFrames().size() >= 100u; },
                             500); // frames still on their way in
    EXPECT_EQ(board->listFrames().size(), 100u);
    EXPECT_EQ(LogCapture::instance().count("handleMsgs::send bufflistmsg over:100"), 1);
    EXPECT_NE(std::string(sdk.lastError()).find("slotHandleMsg"), std::string::npos);
    EXPECT_FALSE(sdk.getBufferListStat());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(sdk.getBufferListStat());
    // The stop still clears the board and the host; a new connection brings the sender back.
    board->dropAcks = 0;
    EXPECT_EQ(sdk.stopBuffer(), 1);
    EXPECT_TRUE(BoardEmulator::waitUntil([&] { return sdk.getBufferListStat(); }, 1000));
    connect();
    const auto expected = appendList(5);
    sdk.closeBuffer(false);
    ASSERT_TRUE(waitListDone(3000));
    expectRunInOrder(expected);
}

TEST_F(VxlibListTest, StatusTimesComeFromTheMonotonicClock) {
    ASSERT_TRUE(BoardEmulator::waitUntil([&] { return engine().m_statusTime.load() != 0; }, 1000));
    const int64_t wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    EXPECT_LE(std::llabs(vxlib::monoMs() - engine().m_statusTime.load()), 1000);
    EXPECT_GT(std::llabs(wall - engine().m_statusTime.load()), 1000000);
}

TEST_F(VxlibListTest, PacketIndexWrapsFrom65535To0) {
    engine().m_pkg_index = 65534;
    const auto expected = appendList(300);
    sdk.closeBuffer(false);
    ASSERT_TRUE(waitListDone(3000));
    const auto frames = distinctListFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(slice(frames[0], 14, 15), hex("FF FF"));
    EXPECT_EQ(slice(frames[1], 14, 15), hex("00 00"));
    EXPECT_EQ(slice(frames[2], 14, 15), hex("00 01"));
    expectRunInOrder(expected);
}

TEST_F(VxlibListTest, ListLengthsAroundFrameAndRoundBordersFrameAsExpected) {
    struct Case {
        int entries;
        size_t frames;
        int endFrame, endSlot; // where the (last) end-of-list entry stands
    };
    for (const Case& c : {Case{1, 1, 0, 1}, Case{123, 1, 0, 123}, Case{124, 2, 1, 0}, Case{248, 3, 2, 0},
                          Case{249, 3, 2, 1}, Case{9999, 81, 80, 79}}) {
        // As the main program starts every list: the last round of the previous list still holds its slot.
        ASSERT_EQ(sdk.stopBuffer(), 1);
        ASSERT_EQ(sdk.startBuffer(false), 1);
        board->clearLogs();
        const auto expected = appendList(c.entries);
        sdk.closeBuffer(false);
        ASSERT_TRUE(waitListDone(5000)) << c.entries;
        const auto frames = distinctListFrames();
        ASSERT_EQ(frames.size(), c.frames) << c.entries;
        int ends = 0;
        streamedEntries(frames, &ends);
        EXPECT_EQ(ends, 1) << c.entries;
        EXPECT_TRUE(isEnd(entryAt(frames[size_t(c.endFrame)], c.endSlot))) << c.entries;
        EXPECT_EQ(codes(), "07 ") << c.entries;
        expectRunInOrder(expected);
    }
}

TEST_F(VxlibListTest, WithoutAnAnsweringBoardAClosedListWaitsUntilStopped) {
    board->silent = true;
    appendList(50);
    sdk.closeBuffer(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(board->listFrames().empty());
    EXPECT_GE(board->commands(0x04).size(), 6u); // the sender keeps asking for a free slot
    EXPECT_FALSE(sdk.getBufferListStat());
    EXPECT_EQ(sdk.stopBuffer(), 0); // nobody answers the stop either
    EXPECT_EQ(sdk.getBufferListSize(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    EXPECT_FALSE(sdk.getBufferListStat()); // an unanswered list-state query is not a free board
    board->silent = false;
    const auto expected = appendList(20);
    sdk.closeBuffer(false);
    ASSERT_TRUE(waitListDone(3000));
    expectRunInOrder(expected);
}

// The big-entity pattern: the list is closed once it is long and appending goes on. Whenever the host
// queue runs dry the sender ends a round; what is appended afterwards must go into a newly opened slot
// and run once, after everything before it.
TEST_F(VxlibListTest, EntriesAppendedAfterAnEarlyCloseRunOnceInOrder) {
    enum class Moment {
        StartInFlight, // the round's start command has reached the board and is not yet answered
        SenderIdle,    // the sender has ended the list and gone back to heartbeats
        QueueDrained,  // the sender has taken every queued entry
    };
    struct Case {
        const char* name;
        int firstPart; // appended before the close
        int bursts;    // appended afterwards, each at the moment below
        int burst;
        Moment moment;
        int entriesPerMs;
        bool closeAgain; // a second close after the last entry
    };
    const Case cases[] = {
        {"while the start command is in flight", 3000, 2, 1500, Moment::StartInFlight, 5000, false},
        {"after the sender went idle", 3000, 2, 1500, Moment::SenderIdle, 5000, false},
        {"in bursts while both slots are busy", 12000, 4, 3000, Moment::QueueDrained, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(sdk.stopBuffer(), 1);
        board->reset();
        board->entriesPerMs = c.entriesPerMs;
        // Late enough to append while the start command waits, early enough to need no resend.
        board->lateReplyUs = c.moment == Moment::StartInFlight ? 3000 : 0;
        ASSERT_EQ(sdk.startBuffer(false), 1);
        board->clearLogs();
        LogCapture::instance().clear();
        // The marks are taken before the step that leads to the awaited moment: on a busy machine the
        // sender can get there before this thread looks again.
        size_t starts = 0;
        int idles = 0;
        const auto mark = [&] {
            starts = board->commands(0x06).size() + board->commands(0x07).size();
            idles = LogCapture::instance().count("slotHandleMsg getListSize() == 0 exit!");
        };
        mark();
        auto expected = appendList(c.firstPart);
        sdk.closeBuffer(false);
        int next = c.firstPart;
        for (int b = 0; b < c.bursts; ++b) {
            bool reached = false;
            switch (c.moment) {
            case Moment::StartInFlight:
                reached = BoardEmulator::waitUntil(
                    [&] { return board->commands(0x06).size() + board->commands(0x07).size() > starts; },
                    5000);
                break;
            case Moment::SenderIdle:
                reached = BoardEmulator::waitUntil(
                    [&] {
                        return LogCapture::instance().count("slotHandleMsg getListSize() == 0 exit!") > idles;
                    },
                    5000);
                break;
            case Moment::QueueDrained:
                reached = BoardEmulator::waitUntil([&] { return sdk.getBufferListSize() == 0; }, 5000);
                break;
            }
            ASSERT_TRUE(reached) << "burst " << b;
            mark();
            const auto more = appendList(c.burst, next);
            next += c.burst;
            expected.insert(expected.end(), more.begin(), more.end());
        }
        if (c.closeAgain)
            sdk.closeBuffer(false);
        expectDoneAfterAllRan(expected, 20000);
        EXPECT_TRUE(std::string(sdk.lastError()).empty()) << sdk.lastError();
    }
}

TEST_F(VxlibListTest, ASecondCloseDoesNotStartTheNextRoundEarly) {
    board->entriesPerMs = 200; // a round runs for about 50 ms: the next one is chained behind it
    const auto expected = appendList(25000);
    sdk.closeBuffer(false);
    ASSERT_TRUE(BoardEmulator::waitUntil([&] { return !board->commands(0x07).empty(); }, 5000));
    sdk.closeBuffer(false); // as after the last entry of a list closed early
    expectDoneAfterAllRan(expected, 20000);
    EXPECT_EQ(board->commands(0x07).size(), 1u) << board->slotLoadLog();
    EXPECT_EQ(board->slotLoadLog().find("drop"), std::string::npos) << board->slotLoadLog();
}

// The board acts on a start command at once but answers after the 5 ms wait: a resend would run the
// round a second time, so the library asks for the list state instead.
TEST_F(VxlibListTest, AStartCommandAnsweredLateRunsItsRoundOnce) {
    for (int lateUs : {7000, 12000}) {
        SCOPED_TRACE(lateUs);
        ASSERT_EQ(sdk.stopBuffer(), 1);
        board->reset();
        board->entriesPerMs = 1000;
        board->lateReplyUs = lateUs;
        board->clearLogs();
        const auto expected = appendList(25000);
        sdk.closeBuffer(false);
        expectDoneAfterAllRan(expected, 20000);
        EXPECT_EQ(board->commands(0x07).size() + board->commands(0x06).size(), 3u) << board->slotLoadLog();
        EXPECT_EQ(board->roundsRun(), 3);
    }
}

// The board goes quiet while the sender waits on it: the failure is reported within the link-loss time
// (3 s), as for a list frame that is never acknowledged.
TEST_F(VxlibListTest, ABoardLostWhileTheSenderWaitsIsReported) {
    struct Case {
        const char* name;
        bool slotsBusy;      // the sender waits for a free slot
        bool silentStart;    // the sender waits for the answer to its start command
        uint8_t waitingCode; // what the board has seen when it goes quiet
        size_t seen;
    };
    const Case cases[] = {
        {"waiting for a free slot", true, false, 0x04, 2},
        {"waiting for the start command's answer", false, true, 0x07, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->reset();
        connect();
        board->slotsBusy = c.slotsBusy;
        board->setSilentCode(0x07, c.silentStart);
        appendList(50);
        sdk.closeBuffer(false);
        ASSERT_TRUE(
            BoardEmulator::waitUntil([&] { return board->commands(c.waitingCode).size() >= c.seen; }, 3000));
        board->silent = true;
        // Polled as the main program does.
        EXPECT_TRUE(BoardEmulator::waitUntil(
            [&] {
                sdk.getBufferListStat();
                return std::string(sdk.lastError()) != "";
            },
            10000));
        EXPECT_FALSE(sdk.getBufferListStat());
        // Back on the wire: the stop clears host and board, and a new connection sends lists again.
        board->silent = false;
        board->slotsBusy = false;
        board->setSilentCode(0x07, false);
        EXPECT_EQ(sdk.stopBuffer(), 1);
        connect();
        const auto expected = appendList(20);
        sdk.closeBuffer(false);
        expectDoneAfterAllRan(expected, 5000);
    }
}

// Replies carry no request number: the late reply to an earlier list-state query must not pass for the
// answer to the next one, or a slot would be opened (and a running list dropped) on the board's old state.
TEST_F(VxlibListTest, ALateListStateReplyIsNotTakenForTheNextQuery) {
    board->lateReplyUs = 15000; // answered after the first 10 ms wait: the second try's reply comes late
    board->slotsBusy = true;
    ASSERT_TRUE(engine().getBufferListStat());
    EXPECT_EQ(engine().m_slotFlags.load(), 3);
    board->slotsBusy = false;
    ASSERT_TRUE(engine().getBufferListStat());
    EXPECT_EQ(engine().m_slotFlags.load(), 0);
    EXPECT_EQ(engine().m_boardListState.load(), 0);
}

// The other side of the resend rule: a start command the board shows it has not taken is resent, and a
// round that never starts is reported rather than waited for in silence.
TEST_F(VxlibListTest, AStartCommandTheBoardNeverTakesIsResentThenReported) {
    board->setSilentCode(0x07, true);
    appendList(50);
    sdk.closeBuffer(false);
    ASSERT_TRUE(BoardEmulator::waitUntil(
        [&] { return std::string(sdk.lastError()).find("did not start list slot 1") != std::string::npos; },
        5000));
    EXPECT_EQ(board->commands(0x07).size(), 11u);
    EXPECT_FALSE(sdk.getBufferListStat());
    EXPECT_TRUE(board->executed().empty());
}
