// Marking through the exported interface against the board emulator: the booted application
// finds the emulated laser board on a veth pair of the test's own, a mark started by an export
// runs on the board, and vxlm_ismarking reports 0 once it has ended.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../boardlib/support/board_emulator.h"
#include "../support/netns_rig.h"
#include "support/api_loader.h"

namespace {

class ApiMarking : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        board = vxtest::rigEmulator<vxtest::BoardEmulator>();
        if (!board || !board->ok())
            GTEST_SKIP() << "board emulator unavailable: " << vxtest::NetnsRig::skipReason();
        board->reset();
        vxapi::isolateDevices(vxtest::NetnsRig::get()->hostIf.c_str());
        QString why;
        const vxapi::Api* loaded = vxapi::api(&why);
        ASSERT_NE(loaded, nullptr) << why.toStdString();
        a = *loaded;
        // allowNoCard off: 0 only when the board answered.
        ASSERT_EQ(a.vxlm_initial(vxapi::makeAppDir(dir.path()).toUtf8().constData(), false, 0), 0);
        ASSERT_TRUE(vxtest::BoardEmulator::waitUntil([&] { return board->heartbeats() > 2; }, 5000));
        // The start-up lists (laser at rest, pointer) run before the test's own.
        vxapi::waitFor([] { return false; }, 300);
        board->clearLogs();
    }

    void TearDown() override {
        if (board && a.vxlm_close)
            EXPECT_EQ(a.vxlm_close(), 0);
    }

    // Waits for the run to end with the event loop going, as a host must.
    bool markEnds(int timeoutMs) {
        return vxapi::waitFor([&] { return a.vxlm_ismarking() == 0; }, timeoutMs);
    }

    QTemporaryDir dir;
    vxtest::BoardEmulator* board = nullptr;
    vxapi::Api a;
};

TEST_F(ApiMarking, MarkLineRunsOnTheBoardUntilIsMarkingIsZero) {
    ASSERT_EQ(a.vxlm_markline(-10, 0, 10, 0, 0), 0);
    ASSERT_TRUE(markEnds(20000));
    EXPECT_TRUE(vxtest::BoardEmulator::waitUntil([&] { return !board->executed().empty(); }, 5000))
        << "the line reached the board's list";
    // A second line replaces the first one's drawing only after the first run was stopped.
    ASSERT_EQ(a.vxlm_markline(0, -5, 0, 5, 0), 0);
    EXPECT_EQ(a.vxlm_stopmark(), 0);
    EXPECT_EQ(a.vxlm_ismarking(), 0);
}

TEST_F(ApiMarking, MarkOfTheDocumentAndOfOneEntity) {
    const double square[] = {-5, -5, 5, -5, 5, 5, -5, 5};
    ASSERT_EQ(a.vxlm_addcurvetolib(square, 4, "S1", 0, 0), 0);
    ASSERT_EQ(a.vxlm_mark(), 0);
    ASSERT_TRUE(markEnds(20000));
    const size_t first = board->executed().size();
    EXPECT_GT(first, 0u);
    EXPECT_EQ(a.vxlm_markentity("nobody"), 2);
    // The end of the run reaches the GUI thread through queued signals: the host's loop runs on.
    vxapi::waitFor([] { return false; }, 500);
    ASSERT_EQ(a.vxlm_markentity("S1"), 0);
    ASSERT_TRUE(markEnds(20000));
}

TEST_F(ApiMarking, PortsPassTheBoardThrough) {
    board->inputByte = 0x05;
    unsigned short inputs = 0;
    ASSERT_EQ(a.vxlm_readport(&inputs), 0);
    EXPECT_EQ(inputs & 0xff, 0x05);
    // The board answers 1 for a write it took.
    EXPECT_EQ(a.vxlm_writeport(0x0003), 1);
    unsigned short outputs = 0;
    EXPECT_TRUE(
        vxapi::waitFor([&] { return a.vxlm_getoutport(&outputs) == 0 && (outputs & 0xff) == 0x03; }, 3000))
        << outputs;
    // A board that stops answering: once its status is stale the failure reaches the host and
    // the caller's value stays.
    board->silent = true;
    vxapi::waitFor([] { return false; }, 300);
    unsigned short kept = 0x7777;
    EXPECT_NE(a.vxlm_readport(&kept), 0);
    EXPECT_EQ(kept, 0x7777);
    board->silent = false;
}

} // namespace
