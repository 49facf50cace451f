// The core-library wrapper against the board emulator: the board-model flags each card type
// sets, a reconnect that finds another model, a lost board, and a disconnect.

#include "support/markrun_fixture.h"

#include "marking/corelib/vxcorelib.h"

namespace {

using mrtest::MarkRunTest;

// The fixture starts with no card opened, so each test connects through connectAs using an
// emulator device type of its choice.
class CoreLibFlags : public MarkRunTest {
protected:
    void SetUp() override {
        openInSetUp = false;
        MarkRunTest::SetUp();
    }
    struct Flags {
        bool c440, c441, c884, c2692;
    };
    // Reads the four model flags from the VXCoreLib singleton, which keeps them between
    // connections.
    static Flags flags() {
        const VXCoreLib& w = VXCoreLib::instance();
        return {w.card440, w.card441, w.card884, w.card2692};
    }
    // Disconnects right after connecting; the flags read afterwards survive the disconnect, as
    // DisconnectLeavesTheFlags checks.
    int16_t connectAs(uint16_t type) {
        board->deviceType = type;
        const int16_t rc = VXCoreLib::instance().connectCard(0, nullptr, nullptr);
        VXCoreLib::instance().disconnectCard();
        return rc;
    }
};

TEST_F(CoreLibFlags, EachCardTypeSetsItsModelFlags) {
    struct Case {
        const char* name;
        uint16_t type;
        int16_t result;
        Flags expected;
    } cases[] = {{"440", 440, 0, {true, false, false, false}},
                 {"441 moves axes", 441, 0, {false, true, false, false}},
                 {"884 adds interpolation", 884, 0, {false, true, true, false}},
                 {"2692 sets three", 2692, 0, {false, true, true, true}},
                 {"an unknown model is no board", 500, -1, {false, false, false, false}}};
    for (const Case& c : cases) {
        // The flags are cleared before each case, so the expected set is exactly what that one
        // connection adds.
        VXCoreLib::instance().clearBoardFlags();
        EXPECT_EQ(connectAs(c.type), c.result) << c.name;
        const Flags f = flags();
        EXPECT_EQ(f.c440, c.expected.c440) << c.name;
        EXPECT_EQ(f.c441, c.expected.c441) << c.name;
        EXPECT_EQ(f.c884, c.expected.c884) << c.name;
        EXPECT_EQ(f.c2692, c.expected.c2692) << c.name;
        EXPECT_EQ(VXCoreLib::instance().anyBoard(), c.result == 0) << c.name;
    }
}

TEST_F(CoreLibFlags, AReconnectKeepsOnlyTheModelThatAnswered) {
    ASSERT_EQ(connectAs(440), 0);
    // The second connection must replace the first one's flags, not add to them.
    ASSERT_EQ(connectAs(884), 0);
    const Flags f = flags();
    EXPECT_FALSE(f.c440) << "a 440 flag left from the first connection would send 884 jobs the 440 way";
    EXPECT_TRUE(f.c441 && f.c884);
}

TEST_F(CoreLibFlags, NoBoardAfterASuccessFallsBackToTheController) {
    ASSERT_EQ(connectAs(2692), 0);
    // A silent emulator makes the reconnect return -1 and clears anyBoard, even after a successful
    // 2692 connection. silent is then reset so the board answers again.
    board->silent = true;
    EXPECT_EQ(VXCoreLib::instance().connectCard(0, nullptr, nullptr), -1);
    EXPECT_FALSE(VXCoreLib::instance().anyBoard());
    board->silent = false;
}

TEST_F(CoreLibFlags, DisconnectLeavesTheFlags) {
    board->deviceType = 441;
    ASSERT_EQ(VXCoreLib::instance().connectCard(0, nullptr, nullptr), 0);
    VXCoreLib::instance().disconnectCard();
    EXPECT_TRUE(VXCoreLib::instance().card441);
}

} // namespace
