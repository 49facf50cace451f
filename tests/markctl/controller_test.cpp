// Marking on the motion controller's emulator: a mark of the drawing through the marking-control
// manager, the mark-process road (the line with the beam on at the pen's power, a red-light pass
// with the pointer and the beam shut, a stop that ends the run and the list, the intermittent
// mode's repetition) and a step executor's batch, all read from the controller's executed marking
// list; and an axis moved through the buffer executor's axis buffer. Expected positions come from the drawing's geometry.

#include "support/markctl_fixture.h"

#include <QThread>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "marking/control/baseexcuter.h"
#include "marking/control/bufferexcuter.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_laserconfig.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/markingbuffer.h"
#include "motion/core/mstparampr.h"

namespace {

using mctltest::ControllerRunTest;
using mctltest::ListOp;

// A pen with every field from 1 up at its default, then the power, frequency, speed, step, delays,
// jump limits and mark count the tests rely on; values are strings.
DV_LaserParams ctPen() {
    DV_LaserParams p;
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, DV_LaserParams::defaultValue(i));
    p.laser_power = "50";
    p.laser_frequency = "30";
    p.mark_speed = "1000";
    p.mark_step = "0.05";
    p.openlight_delay = "-100";
    p.closelight_delay = "150";
    p.finish_delay = "100";
    p.minskip_delay = "200";
    p.maxskip_delay = "500";
    p.maxskip_distance = "10";
    p.mark_times = "1";
    return p;
}

double ctMm(uint16_t word) {
    // Converts a list coordinate word to millimetres: 32767 is 0 and 512 words make a millimetre,
    // so -30 mm is word 17407.
    return (double(word) - 32767.0) / 512.0;
}

// Distance to the line (-30,-20)-(-10,-20).
double ctLineDistance(double x, double y) {
    // Clamping x to the segment's span gives its nearest point; for example (-35, -20) is 5 away
    // and (-20, -19) is 1.
    return std::hypot(x - std::clamp(x, -30.0, -10.0), y + 20.0);
}

class ControllerMarkProcess : public ControllerRunTest {
protected:
    void SetUp() override {
        ControllerRunTest::SetUp();
        // Stops here when the base fixture skipped or failed the test.
        if (IsSkipped() || HasFatalFailure())
            return;
        plainField();
        // Red-light speed 2000, scale 1 and offset 0, so a preview traces the drawing at its own
        // coordinates.
        ini("redlight", "speed", "2000");
        for (const char* key : {"scalex", "scaley"})
            ini("redlight", key, "1");
        for (const char* key : {"offsetx", "offsety"})
            ini("redlight", key, "0");
        g.newDocument();
        DV_PenParamsList pens = g.getLaserParams();
        pens[0] = ctPen();
        g.setLaserParams(pens);
        // A 20 mm line at y = -20 drawn with pen 0; the same pens go to the laser manager.
        g.addEntity(new DV_Line(&g, DV_Vector(-30, -20), DV_Vector(-10, -20)));
        // The host hands this drawing out as the current document.
        host.document = &g;
        DW_LaserManager::Instance().setPens(pens);
    }

    // Runs the thread in a mode to its end; the executed list.
    std::vector<ListOp> run(int mode, int kind) {
        DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
        // The points are prepared from the drawing and the options from the panel before the
        // thread starts; the log is cleared just before so the list holds only this run.
        EXPECT_TRUE(mgr->prepareMarkPoints(&g));
        mgr->prepareMarkOptions(nullptr, kind, host.panel, false);
        ctl->clearLogs();
        EXPECT_TRUE(mgr->startMarkProcessMode(mode));
        // Up to 20 s for the thread; then the device-free wait, whose result is not checked,
        // before the list is read.
        EXPECT_TRUE(waitFor([&] { return !mgr->isMarkProcessRunning(); }, 20000)) << "the thread never ended";
        waitFor([&] { return DW_LaserManager::Instance().isDeviceFree(); }, 5000);
        return mctltest::decodeList(ctl->executedListWords());
    }

    DV_Graphic g;
};

TEST_F(ControllerMarkProcess, TheLineIsMarkedWithTheBeamOnAtThePensPower) {
    const std::vector<ListOp> ops = run(0, DW_RunKind::Mark);
    ASSERT_FALSE(ops.empty());
    // The power word expected for the pen's power of 50.
    const uint32_t word = uint32_t(calibratePower(50, false));
    bool beamOn = false;
    uint32_t power = 0;
    int lit = 0;
    // Tracks the list as the test reads it: 0x34 sets the power, 0x35 turns the beam on, 0x36 off;
    // only moves with the beam on count as lit.
    for (const ListOp& op : ops) {
        if (op.code == 0x34)
            power = op.value;
        if (op.code == 0x35)
            beamOn = true;
        if (op.code == 0x36)
            beamOn = false;
        if (!op.isMove() || !beamOn)
            continue;
        ++lit;
        ASSERT_LT(ctLineDistance(ctMm(op.x), ctMm(op.y)), 0.01) << ctMm(op.x) << "," << ctMm(op.y);
        EXPECT_EQ(power, word);
    }
    // 400 steps in all; 390 leaves room at the ends.
    EXPECT_GE(lit, 390) << "20 mm at 0.05 mm a step";
    EXPECT_FALSE(beamOn) << "the run ends with the beam closed";
}

TEST_F(ControllerMarkProcess, AMarkOfTheDrawingGoesThroughTheControllersList) {
    host.panel.markMode = 0;
    ctl->clearLogs();
    ASSERT_EQ(DW_ControlcardManager::Instance()->slotDazivEzur(&g), 0);
    // An accepted working dialog marks the end of the run here.
    ASSERT_TRUE(waitFor([&] { return host.accepted > 0; }, 20000)) << "the run never ended";
    waitFor([&] { return DW_LaserManager::Instance().isDeviceFree(); }, 5000);
    const uint32_t word = uint32_t(calibratePower(50, false));
    bool beamOn = false;
    uint32_t power = 0;
    int lit = 0;
    for (const ListOp& op : mctltest::decodeList(ctl->executedListWords())) {
        if (op.code == 0x34)
            power = op.value;
        if (op.code == 0x35)
            beamOn = true;
        if (op.code == 0x36)
            beamOn = false;
        if (!op.isMove() || !beamOn)
            continue;
        ++lit;
        ASSERT_LT(ctLineDistance(ctMm(op.x), ctMm(op.y)), 0.01) << ctMm(op.x) << "," << ctMm(op.y);
        EXPECT_EQ(power, word);
    }
    EXPECT_GE(lit, 390);
    EXPECT_FALSE(beamOn);
    // One mark counted through the host's addMarkCount.
    EXPECT_EQ(host.marked, 1);
}

TEST_F(ControllerMarkProcess, ARedLightPassTracesWithThePointerAndTheBeamShut) {
    const std::vector<ListOp> ops = run(1, DW_RunKind::RedlightOnce);
    int traced = 0;
    bool pointer = false;
    for (const ListOp& op : ops) {
        EXPECT_NE(op.code, 0x35) << "no beam in a preview";
        // 0x22 is taken as the pointer switching on; the trace must follow the line without any
        // beam-on.
        if (op.code == 0x22)
            pointer = true;
        if (op.isMove() && ctLineDistance(ctMm(op.x), ctMm(op.y)) < 0.01)
            ++traced;
    }
    EXPECT_TRUE(pointer);
    EXPECT_GE(traced, 390);
}

TEST_F(ControllerMarkProcess, AStopMidRunEndsTheThreadAndTheList) {
    DV_PenParamsList pens = g.getLaserParams();
    // 100 passes at speed 100 make a long job, so the stop lands in the middle.
    pens[0].mark_times = "100";
    pens[0].mark_speed = "100";
    g.setLaserParams(pens);
    DW_LaserManager::Instance().setPens(pens);
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    ASSERT_TRUE(mgr->prepareMarkPoints(&g));
    mgr->prepareMarkOptions(nullptr, DW_RunKind::Mark, host.panel, false);
    ctl->clearLogs();
    ctl->listWordsPerMs = 20; // some 4 s for the 80000 words of the job
    ASSERT_TRUE(mgr->startMarkProcessMode(0));
    // Waits until more than 1000 words have run, so the stop hits a list in progress.
    ASSERT_TRUE(waitFor([&] { return ctl->executedListWords().size() > 1000; }, 10000)) << "the list never ran";
    EXPECT_TRUE(mgr->cancelMarkThread());
    EXPECT_FALSE(mgr->isMarkProcessRunning());
    // After 100 ms to settle, the executed count must hold still for another 200 ms.
    QThread::msleep(100);
    const size_t after = ctl->executedListWords().size();
    QThread::msleep(200);
    EXPECT_EQ(ctl->executedListWords().size(), after) << "the stopped list runs no further";
    // 40000 is half of the 80000 words of the job.
    EXPECT_LT(after, 40000u) << "stopped well before the end of the job";
    ctl->listWordsPerMs = 1000;
}

TEST_F(ControllerMarkProcess, TheIntermittentModeRepeatsTheJobUntilStopped) {
    // Panel mode 2 is the intermittent mode under test.
    host.panel.markMode = 2;
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    ASSERT_TRUE(mgr->prepareMarkPoints(&g));
    mgr->prepareMarkOptions(nullptr, DW_RunKind::Mark, host.panel, false);
    ctl->clearLogs();
    ASSERT_TRUE(mgr->startMarkProcessMode(0));
    // Counts the beam-on words; five of them show the line has started again and again.
    auto starts = [&] {
        int n = 0;
        for (const ListOp& op : mctltest::decodeList(ctl->executedListWords()))
            n += op.code == 0x35;
        return n;
    };
    ASSERT_TRUE(waitFor([&] { return starts() >= 5; }, 20000)) << "the line is marked again and again";
    EXPECT_TRUE(mgr->isMarkProcessRunning());
    // The thread is still running after five beam-ons and ends on cancel.
    EXPECT_TRUE(mgr->cancelMarkThread());
    EXPECT_FALSE(mgr->isMarkProcessRunning());
    // Every lit move of every pass lies on the line.
    bool beamOn = false;
    for (const ListOp& op : mctltest::decodeList(ctl->executedListWords())) {
        if (op.code == 0x35)
            beamOn = true;
        if (op.code == 0x36)
            beamOn = false;
        if (op.isMove() && beamOn)
            ASSERT_LT(ctLineDistance(ctMm(op.x), ctMm(op.y)), 0.01) << ctMm(op.x) << "," << ctMm(op.y);
    }
}

TEST_F(ControllerMarkProcess, AnExecutorsBatchGoesIntoTheControllersList) {
    // The batch is wrapped in steps: one calls bufferOpen before the line's points, and after the
    // close step another calls bufferCombieOp with the monitor.
    BaseExcuter ex;
    ASSERT_TRUE(ex.reset());
    DV_PenParamsList pens;
    pens << ctPen();
    ex.setPens(pens);
    StateMonitor* m = ex.monitor();
    m->addStep([] {
        MarkingBuffer::bufferOpen();
        return true;
    });
    // The line is one path from (-30, -20) to (-10, -20), the same as the drawing's.
    ASSERT_TRUE(ex.addPointBatchNoJump(0, {{DV_Vector(-30, -20), DV_Vector(-10, -20)}}, 1, 0.0));
    ex.addLaserCloseStep(false);
    m->addStep([m] {
        MarkingBuffer::bufferCombieOp(true, m);
        return true;
    });
    ctl->clearLogs();
    ASSERT_TRUE(ex.execSteps(1, false, true));
    waitFor([&] { return DW_LaserManager::Instance().isDeviceFree(); }, 5000);
    bool beamOn = false;
    int lit = 0;
    for (const ListOp& op : mctltest::decodeList(ctl->executedListWords())) {
        if (op.code == 0x35)
            beamOn = true;
        if (op.code == 0x36)
            beamOn = false;
        if (!op.isMove() || !beamOn)
            continue;
        ++lit;
        ASSERT_LT(ctLineDistance(ctMm(op.x), ctMm(op.y)), 0.01) << ctMm(op.x) << "," << ctMm(op.y);
    }
    EXPECT_GE(lit, 390) << "20 mm at 0.05 mm a step";
    EXPECT_FALSE(beamOn) << "the close step shuts the beam";
}

TEST_F(ControllerMarkProcess, TheBufferExecutorMovesAnAxisThroughItsBuffer) {
    MSTAxisParam r = MSTParamPr::instance().axisParam(1);
    // Unit type 0 means 1000 pulses a unit, so the 5 units below are 5000 pulses.
    r.unitType = 0; // a thousand pulses a unit
    r.zeroHard = false;
    MSTParamPr::instance().setAxisParam(1, r);
    BufferExcuter ex;
    ASSERT_TRUE(ex.reset());
    ASSERT_TRUE(ex.addAxisSingle(10.0, 1, {5.0}, false, false));
    ASSERT_TRUE(ex.exec(false, true, false));
    // exec has returned with its monitor stopped; the axis position is then polled for up to 10 s,
    // to within half a pulse.
    EXPECT_FALSE(ex.isMonitorRunning());
    EXPECT_TRUE(waitFor([&] { return std::fabs(ctl->axisPosition(uint16_t(r.station), r.axiss) - 5000.0) < 0.5; },
                        10000))
        << "the axis stands at 5 units: " << ctl->axisPosition(uint16_t(r.station), r.axiss);
}

} // namespace
