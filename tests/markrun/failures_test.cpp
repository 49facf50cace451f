// A run that does not end by itself: a stop input pressed while the board marks, the safety
// door opening, and the board that stops answering. Each ends the run cleanly: the marking
// thread is gone, the board's list stopped before its end, the laser put to rest, the running
// dialog closed, and the operator told what the part of the program that ended it says.

#include "support/markrun_fixture.h"

#include <QThread>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_lasermanager.h"

namespace {

using mrtest::MarkRunTest;

class StoppedRun : public MarkRunTest {
protected:
    void SetUp() override {
        MarkRunTest::SetUp();
        if (IsSkipped())
            return;
        ini("laserconfig", "activelasertype", "0");
        ini("redlight", "enableposition", "0");
        drawing.newDocument();
        // Forty lines of 40 mm: 32000 steps, seconds of work for a slow board.
        for (int i = 0; i < 40; ++i)
            drawing.addEntity(new DV_Line(&drawing, DV_Vector(-20, -20 + i), DV_Vector(20, -20 + i)));
        host.document = &drawing;
    }
    void TearDown() override {
        if (board)
            board->silent = false;
        MarkRunTest::TearDown();
    }
    // Starts the job on a board that runs entriesPerMs entries a millisecond and waits until
    // it is marking.
    void startSlowJob(int entriesPerMs) {
        board->entriesPerMs = entriesPerMs;
        ASSERT_EQ(DW_ControlcardManager::Instance()->slotDazivEzur(&drawing), 0);
        ASSERT_TRUE(host.dialogVisible);
        ASSERT_TRUE(waitFor([&] { return board->executed().size() > 200; }, 10000)) << "the board never started";
        ASSERT_TRUE(DW_ControlcardManager::Instance()->isMarkRunning());
    }
    void expectEndedBeforeTheJob() {
        EXPECT_FALSE(DW_ControlcardManager::Instance()->isMarkRunning());
        EXPECT_FALSE(host.dialogVisible);
        const std::vector<mrtest::Op> ops = executedWhenIdle(5000);
        size_t moves = 0;
        for (const mrtest::Op& op : ops)
            moves += op.name == "markXY2";
        EXPECT_LT(moves, 30000u) << "the list ran to its end";
    }
    // The laser at rest: the last laser entries the board ran.
    void expectLaserAtRest() {
        const std::vector<std::string> laser = mrtest::laserTexts(executedWhenIdle(5000));
        ASSERT_GE(laser.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(laser.end() - 4, laser.end()),
                  (std::vector<std::string>{"paLow(1)", "moLow()", "pwmClose(1)", "redlightLow()"}));
    }
    DV_Graphic drawing;
};

TEST_F(StoppedRun, AStopInputEndsTheRunAsTheOperatorsStop) {
    // Input 2 (bit 1, low on the emulated board) stops while it is high.
    DV_System::addIoRole("markstop", 2, 0);
    startSlowJob(5);
    board->inputByte = uint8_t(board->inputByte.load() | 0x02);
    ASSERT_TRUE(waitFor([&] { return host.accepted > 0; }, 5000)) << "the stop input was not seen";
    board->inputByte = uint8_t(board->inputByte.load() & ~0x02);
    expectEndedBeforeTheJob();
    // An interrupted run keeps its run flag (nothing advances) and shows its time.
    EXPECT_TRUE(DW_LaserManager::Instance().runActive);
    EXPECT_FALSE(host.timeCost.isEmpty());
    EXPECT_EQ(host.marked, 0) << "a stopped run counts nothing";
    expectLaserAtRest();
}

TEST_F(StoppedRun, ADoorThatOpensStopsTheLaser) {
    ini("portSetting", "safedoor_portnum", "4");
    ini("portSetting", "safedoor_modeindex", "0");
    startSlowJob(5);
    board->inputByte = uint8_t(board->inputByte.load() | 0x08);
    ASSERT_TRUE(waitFor([&] { return host.accepted > 0; }, 5000)) << "the open door was not seen";
    expectEndedBeforeTheJob();
    EXPECT_TRUE(host.notices.contains("Notice|The safety door is open: marking stopped.")) << host.notices.join('\n').toStdString();
    expectLaserAtRest();
    // While it stays open no mark starts.
    EXPECT_EQ(DW_ControlcardManager::Instance()->slotDazivEzur(&drawing), int(DW_ControlcardManager::DoorOpen));
    board->inputByte = uint8_t(board->inputByte.load() & ~0x08);
}

TEST_F(StoppedRun, ABoardThatStopsAnsweringEndsTheRunWithTheLinkMessage) {
    startSlowJob(2);
    board->silent = true;
    ASSERT_TRUE(waitFor([&] { return host.accepted > 0; }, 20000)) << "the lost link was never reported";
    EXPECT_FALSE(DW_ControlcardManager::Instance()->isMarkRunning());
    EXPECT_FALSE(host.dialogVisible);
    EXPECT_TRUE(host.notices.contains(
        "|Card disconnected, please check the connection status of the control card!!"))
        << host.notices.join('\n').toStdString();
    // The lost board is no longer taken for the marking device.
    EXPECT_EQ(DW_ControlcardManager::Instance()->slotDazivEzur(&drawing), int(DW_ControlcardManager::NoStation));
}

} // namespace
