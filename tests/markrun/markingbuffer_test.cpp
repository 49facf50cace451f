// The executors' marking-list operations on the board emulator: timed points in chunks of 100
// ticks, the list handed to the board while it is written, and a MOPA pulse width sent once.

#include "support/markrun_fixture.h"

#include <QThread>

#include "marking/control/markingbuffer.h"
#include "marking/control/statemonitor.h"
#include "marking/corelib/vxcorelib.h"
#include "marking/lasercore/dw_fieldcorrection.h"

namespace {

using mrtest::MarkRunTest;

class ExecutorList : public MarkRunTest {};

TEST_F(ExecutorList, ADwellGoesOutInChunksAtTheCorrectedPoint) {
    CorrectionParams p;
    // A mark scope of 100 with an empty correction map gives the scale of 512 words a millimetre
    // that the expected words below assume.
    p.markScope = 100;
    DW_FieldCorrection correction;
    correction.setup(p, std::make_shared<CorrectionMaps>());
    StateMonitor monitor;
    MarkingBuffer::bufferOpen();
    // The point (10, 0) mm lands on word 32767 + 512 × 10 = 37887 in x and 32767 in y, and its 250
    // ticks go out as chunks of 100, 100 and 50.
    MarkingBuffer::markPointRepeat(false, correction, 10, 0, 250, &monitor);
    MarkingBuffer::writePoints(0, &monitor); // nothing
    EXPECT_EQ(MarkingBuffer::bufferWait(nullptr), -1);
    MarkingBuffer::bufferStart();
    QThread::msleep(30);
    EXPECT_EQ(mrtest::texts(executedWhenIdle()),
              (std::vector<std::string>{"markXY2(100,37887,32767)", "markXY2(100,37887,32767)",
                                        "markXY2(50,37887,32767)"}));
}

// 100 × 25000 ticks make 25000 chunks of 100, so the handover after 20000 chunks happens inside
// writePoints, before bufferStart is called.
TEST_F(ExecutorList, ALongDwellStartsTheBoardWhileItIsWritten) {
    StateMonitor monitor;
    MarkingBuffer::bufferOpen();
    MarkingBuffer::writePoints(100 * 25000, &monitor);
    EXPECT_TRUE(MarkingBuffer::listSent()) << "the board list goes out after 20000 chunks";
    MarkingBuffer::bufferStart(); // nothing more to send
    QThread::msleep(30);
    EXPECT_EQ(executedWhenIdle(30000).size(), 25000u);
}

// Two power changes with the same pen record: the power word goes out each time, for 100 and for
// 120, while the pulse width of 37 goes out only with the first.
TEST_F(ExecutorList, AnUnchangedMopaPulseWidthIsNotSentAgain) {
    LaserConfig config;
    config.activelasertype = 0;
    config.enablemopa = 1;
    DV_LaserParams p;
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, DV_LaserParams::defaultValue(i));
    p.pulse_width = "37";
    PenBoardRecord pen;
    // penToBoardTimings fills the board record from the pen values, pulse width included, before
    // modifyPower reads it.
    penToBoardTimings(pen, p);
    MarkingBuffer::bufferOpen();
    MarkingBuffer::modifyPower(pen, config, 100);
    MarkingBuffer::modifyPower(pen, config, 120);
    MarkingBuffer::bufferStart();
    QThread::msleep(30);
    int widths = 0, powers = 0;
    for (const std::string& t : mrtest::texts(executedWhenIdle())) {
        widths += t == "setPulsewidth(37)";
        powers += t.rfind("setLaserPower(", 0) == 0;
    }
    EXPECT_EQ(widths, 1);
    EXPECT_EQ(powers, 2);
}

} // namespace
