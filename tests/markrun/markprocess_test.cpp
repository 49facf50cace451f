// The mark-process road on the board emulator: a drawing expanded into the laser manager's point
// list and run by the mark-process thread, marked (beam on the drawing, each pen's power word),
// traced by the red pointer (beam shut, points shifted by the red-light offset), held at an input
// wait until its edge with an output set after it, and stopped mid-run or mid-wait; a continuous
// red light that follows the nudges; and the red-light preview of one named entity. Expected
// positions come from the drawing's geometry, not from the marking code.

#include "support/markrun_fixture.h"

#include <QElapsedTimer>
#include <QThread>

#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_laserconfig.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/markprocessthread.h"
#include "marking/objects/dv_iocontrol.h"
#include "marking/corelib/vxcorelib.h"

namespace {

using mrtest::MarkRunTest;
using mrtest::Op;

// Starts every field from its default, then sets the power, frequency and speed given and fixed
// timings, with a 0.05 mm mark step that the tests' point counts rest on.
DV_LaserParams mpPen(const char* power, const char* frequency, const char* speed) {
    DV_LaserParams p;
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, DV_LaserParams::defaultValue(i));
    p.laser_power = power;
    p.laser_frequency = frequency;
    p.mark_speed = speed;
    p.mark_step = "0.05";
    p.openlight_delay = "-100";
    p.closelight_delay = "150";
    p.finish_delay = "100";
    p.corner_delay = "50";
    p.minskip_delay = "200";
    p.maxskip_delay = "500";
    p.maxskip_distance = "10";
    p.mark_times = "1";
    return p;
}

// mm of a board word (field of 100 mm, neutral model).
double mpMm(long long word) {
    // Word 32767 is 0 mm and 512 words make 1 mm, so word 37887 reads as 10 mm and word 22527 as
    // -20 mm.
    return (double(word) - 32767.0) / 512.0;
}

// Distance of p to the outline of the square [0,10]x[0,10].
double mpSquareDistance(const DV_Vector& p) {
    // dx and dy are how far p lies beyond the square on each axis, 0 where it is within that
    // axis's range.
    const double dx = std::max({-p.x, 0.0, p.x - 10.0});
    const double dy = std::max({-p.y, 0.0, p.y - 10.0});
    // Outside the square the nearest outline point is the box's nearest point: p = (13, 14) gives
    // dx 3, dy 4 and a distance of 5.
    if (dx > 0 || dy > 0)
        return std::hypot(dx, dy);
    // Inside, the nearest side wins: p = (2, 5) gives min(2, 8, 5, 5) = 2.
    return std::min({p.x, 10.0 - p.x, p.y, 10.0 - p.y});
}

// Distance of p to the line (-30,-20)-(-10,-20).
double mpLineDistance(const DV_Vector& p) {
    // The line lies at y = -20, so clamping x onto its span gives its nearest point: p = (-5, -17)
    // is nearest (-10, -20), about 5.83 mm away.
    const double x = std::clamp(p.x, -30.0, -10.0);
    return std::hypot(p.x - x, p.y + 20.0);
}

// A 10 mm square outline on pen 0 and a 20 mm line on pen 1, mapped onto the field without
// reversal or swap and with no red-light offset unless a test sets one.
class MarkProcess : public MarkRunTest {
protected:
    void SetUp() override {
        MarkRunTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* key : {"x_reverse", "y_reverse", "xy_swap", "zazuziviz_enable"})
            ini("zazuziviz", key, "0");
        for (const char* key : {"xaxis_scale", "yaxis_scale"})
            ini("zazuziviz", key, "100");
        for (const char* key : {"xaxis_tong", "yaxis_tong", "xaxis_qingxie", "yaxis_qingxie", "xaxis_ti", "yaxis_ti"})
            ini("zazuziviz", key, "1");
        ini("zazuziviz", "mark_scope", "100");
        ini("laserconfig", "activelasertype", "0");
        ini("redlight", "enableposition", "0");
        ini("redlight", "speed", "2000");
        ini("redlight", "scalex", "1");
        ini("redlight", "scaley", "1");
        ini("redlight", "offsetx", "0");
        ini("redlight", "offsety", "0");
        // Calibration entry i is set to 10 × i, so all 11 entries lie on one straight line.
        for (int i = 0; i <= 10; ++i)
            DV_System::instance()->setPowerCalibration(i, 10.0 * i);

        g.newDocument();
        DV_PenParamsList pens = g.getLaserParams();
        pens[0] = mpPen("50", "30", "1000");
        pens[1] = mpPen("80", "20", "500");
        g.setLaserParams(pens);
        auto* square = new DV_Polyline(&g);
        for (const DV_Vector& v : {DV_Vector(0, 0), DV_Vector(10, 0), DV_Vector(10, 10), DV_Vector(0, 10)})
            square->addVertex(v);
        square->setClosed(true);
        square->setPenIndex(0);
        g.addEntity(square);
        auto* line = new DV_Line(&g, DV_Vector(-30, -20), DV_Vector(-10, -20));
        line->setPenIndex(1);
        g.addEntity(line);
        host.document = &g;
        host.panel.markMode = 0;
        // The pens go to the laser manager as well as to the drawing; the stop test changes both
        // in the same way.
        DW_LaserManager::Instance().setPens(pens);
    }

    // Expands the drawing, stores the run options and runs the thread in a mode to its end.
    void runMode(int mode, int kind) {
        DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
        // Points are expanded, then the run options stored, then the logs cleared so only the
        // thread's own board operations are read, then the thread started.
        ASSERT_TRUE(mgr->prepareMarkPoints(&g));
        mgr->prepareMarkOptions(nullptr, kind, host.panel, false);
        board->clearLogs();
        ASSERT_TRUE(mgr->startMarkProcessMode(mode));
        ASSERT_TRUE(waitFor([&] { return !mgr->isMarkProcessRunning(); }, 30000)) << "the thread never ended";
    }

    DV_Graphic g;
};

TEST_F(MarkProcess, MarkedPointsLieOnTheDrawingWithTheirPensPower) {
    runMode(0, DW_RunKind::Mark);
    const std::vector<Op> ops = executedWhenIdle();
    // The loop keeps the last power word sent and the beam state, and checks only moves made with
    // the beam open against the words for 50 and 80 percent.
    const long long power0 = calibratePower(50.0, false), power1 = calibratePower(80.0, false);
    bool beamOn = false;
    long long power = -1;
    int onSquare = 0, onLine = 0;
    for (const Op& op : ops) {
        if (op.name == "setLaserPower")
            power = op.args[0];
        else if (op.name == "paHigh")
            beamOn = true;
        else if (op.name == "paLow")
            beamOn = false;
        if (op.name != "markXY2" || !beamOn)
            continue;
        const DV_Vector p(mpMm(op.args[1]), mpMm(op.args[2]));
        const double ds = mpSquareDistance(p), dl = mpLineDistance(p);
        ASSERT_LT(std::min(ds, dl), 0.01) << "marked off the drawing at " << p.x << "," << p.y;
        // A point counts for whichever shape is nearer; the square and the line are more than 20
        // mm apart, so no point lies near both.
        if (ds < dl) {
            ++onSquare;
            EXPECT_EQ(power, power0) << p.x << "," << p.y;
        } else {
            ++onLine;
            EXPECT_EQ(power, power1) << p.x << "," << p.y;
        }
    }
    // 40 mm of outline and 20 mm of line at 0.05 mm a step.
    EXPECT_GE(onSquare, 790);
    // 40 mm and 20 mm at 0.05 mm a step are 800 and 400 steps; each bound leaves 10 steps of
    // slack.
    EXPECT_GE(onLine, 390);
    EXPECT_FALSE(beamOn) << "the run ends with the beam closed";
}

// Each point is shifted back by the offset (5, -2) before it is measured, so a point of the
// shifted trace lands back on the square or the line; no paHigh may appear at all.
TEST_F(MarkProcess, ARedLightPassTracesTheJobShiftedWithTheBeamShut) {
    ini("redlight", "offsetx", "5");
    ini("redlight", "offsety", "-2");
    runMode(1, DW_RunKind::RedlightOnce);
    const std::vector<Op> ops = executedWhenIdle();
    int traced = 0;
    for (const Op& op : ops) {
        EXPECT_NE(op.name, "paHigh") << "the beam never opens in a preview";
        if (op.name != "markXY2")
            continue;
        const DV_Vector p(mpMm(op.args[1]) - 5.0, mpMm(op.args[2]) + 2.0);
        if (std::min(mpSquareDistance(p), mpLineDistance(p)) < 0.01)
            ++traced;
    }
    EXPECT_GE(traced, 1100) << "the pointer traces the outline and the line at the red-light offset";
}

TEST_F(MarkProcess, AStopMidRunEndsTheThreadAndTheBoardsList) {
    // A long outline (many passes) keeps the run going until the stop.
    DV_PenParamsList pens = g.getLaserParams();
    pens[0].mark_times = "200";
    pens[0].mark_speed = "100";
    g.setLaserParams(pens);
    DW_LaserManager::Instance().setPens(pens);
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    ASSERT_TRUE(mgr->prepareMarkPoints(&g));
    mgr->prepareMarkOptions(nullptr, DW_RunKind::Mark, host.panel, false);
    ASSERT_TRUE(mgr->startMarkProcessMode(0));
    // More than 100 executed operations show the board is running before the stop is sent.
    ASSERT_TRUE(waitFor([&] { return board->executed().size() > 100; }, 10000)) << "the board never started";
    EXPECT_TRUE(mgr->cancelMarkThread());
    EXPECT_FALSE(mgr->isMarkProcessRunning());
    // getBufferListStat turning true is taken as the board's list having ended; the count read
    // then must not grow over the next 100 ms.
    ASSERT_TRUE(waitFor([] { return VXCoreLib::instance().getBufferListStat(); }, 5000))
        << "the board's list still runs after the stop";
    const size_t after = board->executed().size();
    QThread::msleep(100);
    EXPECT_EQ(board->executed().size(), after) << "nothing runs after the stop";
}

TEST_F(MarkProcess, AnInputWaitHoldsTheRunUntilItsEdgeAndAnOutputFollows) {
    // A line, then a wait for a rising edge on input 2, then output 3 set, then a second line.
    g.clear();
    auto* first = new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 0));
    g.addEntity(first);
    g.addEntity(new DV_IOControl(&g, DV_IOControlData(DV_Vector(0, 0), 2, DV_IOControl::Input, 0, -1, "press", 0, 0, 2,
                                                      1, 4)));
    g.addEntity(new DV_IOControl(&g, DV_IOControlData(DV_Vector(0, 0), 3, DV_IOControl::Output, 0, -1, "", 0, 0, 2,
                                                      1, 4)));
    auto* second = new DV_Line(&g, DV_Vector(-30, -20), DV_Vector(-10, -20));
    second->setPenIndex(1);
    g.addEntity(second);
    // Input 2 is the bit in which 0x05 and 0x07 differ: clear now, set later to give the rising
    // edge.
    board->inputByte = 0x05; // input 2 low
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    ASSERT_TRUE(mgr->prepareMarkPoints(&g));
    ASSERT_EQ(DW_LaserManager::Instance().controlPointIndexs.size(), 3);
    mgr->prepareMarkOptions(nullptr, DW_RunKind::Mark, host.panel, false);
    board->clearLogs();
    ASSERT_TRUE(mgr->startMarkProcessMode(0));

    // Counts the board's points on the second line only; the first line at y = 0 is more than 20
    // mm away from it, so points marked before the wait never count.
    auto linePoints = [&] {
        int n = 0;
        for (const Op& op : mrtest::decode(board->executed()))
            if (op.name == "markXY2" && mpLineDistance(DV_Vector(mpMm(op.args[1]), mpMm(op.args[2]))) < 0.01)
                ++n;
        return n;
    };
    ASSERT_TRUE(waitFor([&] { return host.contents.contains(QStringLiteral("3:press")); }, 10000))
        << "the wait shows its text";
    // The 150 ms hold gives a run that ignored the wait time to reach the second line or the
    // output before the checks.
    QThread::msleep(150);
    EXPECT_TRUE(mgr->isMarkProcessRunning()) << "the run waits for the edge";
    EXPECT_EQ(linePoints(), 0) << "nothing after the wait is marked before the edge";
    EXPECT_TRUE(board->commands(0x12).empty()) << "nor is the output set";

    board->inputByte = 0x07; // input 2 rises
    ASSERT_TRUE(waitFor([&] { return !mgr->isMarkProcessRunning(); }, 10000)) << "the edge never ended the wait";
    // The result is dropped: the call is made so the board is idle and the point log and output
    // commands are complete before they are read.
    executedWhenIdle();
    EXPECT_TRUE(host.contents.contains(QStringLiteral("0:"))) << "the text goes once the edge came";
    const std::vector<vxtest::Bytes> outputs = board->commands(0x12);
    ASSERT_EQ(outputs.size(), 1u);
    // Bytes 24 to 25 and 26 to 27 are read as big-endian words: 4 for output 3 and 1 for set.
    EXPECT_EQ(int(outputs[0][24]) << 8 | outputs[0][25], 4) << "output 3";
    EXPECT_EQ(int(outputs[0][26]) << 8 | outputs[0][27], 1) << "set";
    // 20 mm at 0.05 mm a step is 400 points; 390 leaves slack.
    EXPECT_GE(linePoints(), 390) << "the line after the control points is marked";
}

// Entity 1 is the line, named "bar"; an unknown name is refused with the working dialog left up,
// which the test accepts before the real preview.
TEST_F(MarkProcess, ANamedPreviewTracesThatEntityOnly) {
    ini("redlight", "enablekeepshow", "0");
    g.getEntityList()[1]->setName("bar");
    host.panel.redLightContinuous = 0;
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    EXPECT_EQ(mgr->redLightPreviewEntity("nothing", false), DW_ControlcardManager::PreviewRefused);
    EXPECT_TRUE(host.dialogVisible) << "the dialog stays up when no entity has the name";
    host.acceptWorkingDlg();
    board->clearLogs();
    ASSERT_EQ(mgr->redLightPreviewEntity("bar", false), DW_ControlcardManager::Started);
    EXPECT_EQ(host.dialogMode, 1);
    // The end of the preview is awaited on isBigEntityMarkRunning, not on the mark-process thread.
    ASSERT_TRUE(waitFor([&] { return !mgr->isBigEntityMarkRunning(); }, 10000));
    int onLine = 0, onSquare = 0;
    for (const Op& op : executedWhenIdle()) {
        EXPECT_NE(op.name, "paHigh");
        if (op.name != "markXY2")
            continue;
        const DV_Vector p(mpMm(op.args[1]), mpMm(op.args[2]));
        onLine += mpLineDistance(p) < 0.01;
        // The field centre, where the pointer rests, is a corner of the square.
        onSquare += mpSquareDistance(p) < 0.01 && std::hypot(p.x, p.y) > 0.05;
    }
    EXPECT_GT(onLine, 0) << "the named line is traced";
    EXPECT_EQ(onSquare, 0) << "the other entity is not";
    EXPECT_TRUE(g.getEntityList()[1]->isSelected());
    // The preview is stopped and its dialog accepted before the test ends.
    mgr->cancelMarkThread();
    host.acceptWorkingDlg();
}

// The run keeps tracing with the beam shut until it is cancelled; a nudge of 3 mm to the right
// moves the traced line from x -30..-10 to -27..-7.
TEST_F(MarkProcess, AContinuousRedLightFollowsTheNudges) {
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    DW_LaserManager& lm = DW_LaserManager::Instance();
    ASSERT_TRUE(mgr->prepareMarkPoints(&g));
    // RedlightKeep with the last flag true, then initRedlightParam, must leave a non-empty kept
    // point list before mode 2 starts.
    mgr->prepareMarkOptions(nullptr, DW_RunKind::RedlightKeep, host.panel, true);
    lm.initRedlightParam();
    ASSERT_FALSE(lm.keepredlightpoints().empty());
    // The host is set to an open dialog in mode 1 before the run starts.
    host.dialogVisible = true;
    host.dialogMode = 1;
    board->clearLogs();
    ASSERT_TRUE(mgr->startMarkProcessMode(2));
    // Traced points of the line, and those only a line moved 3 mm to the right has.
    auto traced = [&](bool beyondTheLine) {
        int n = 0;
        for (const Op& op : mrtest::decode(board->executed())) {
            if (op.name != "markXY2")
                continue;
            const DV_Vector p(mpMm(op.args[1]), mpMm(op.args[2]));
            if (std::fabs(p.y + 20.0) > 0.01)
                continue;
            // Both counts take only points at y = -20; x between -9.9 and -6.99 lies past the
            // unshifted line's end at -10, clear of the 0.01 tolerance, yet on the line shifted to
            // -27..-7.
            if (beyondTheLine ? (p.x > -9.9 && p.x < -6.99) : mpLineDistance(p) < 0.01)
                ++n;
        }
        return n;
    };
    ASSERT_TRUE(waitFor([&] { return traced(false) >= 800; }, 10000)) << "the job is traced again and again";
    // Before any nudge no point may lie past the line's end.
    EXPECT_EQ(traced(true), 0);
    mgr->addPreviewOffset(3.0, 0.0);
    ASSERT_TRUE(waitFor([&] { return traced(true) >= 40; }, 10000)) << "the nudge moves the traced job";
    EXPECT_TRUE(mgr->isMarkProcessRunning()) << "until it is stopped";
    EXPECT_TRUE(mgr->cancelMarkThread());
    EXPECT_FALSE(mgr->isMarkProcessRunning());
    for (const Op& op : mrtest::decode(board->executed()))
        EXPECT_NE(op.name, "paHigh");
    host.acceptWorkingDlg();
}

// With no edge given on input 2 the run stays at the wait; the cancel must end the thread and
// return within 2 s.
TEST_F(MarkProcess, AStopEndsAnInputWait) {
    g.clear();
    g.addEntity(new DV_IOControl(&g, DV_IOControlData(DV_Vector(0, 0), 2, DV_IOControl::Input, 0, -1, "press", 0, 0, 2,
                                                      1, 4)));
    g.addEntity(new DV_Line(&g, DV_Vector(-30, -20), DV_Vector(-10, -20)));
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    ASSERT_TRUE(mgr->prepareMarkPoints(&g));
    mgr->prepareMarkOptions(nullptr, DW_RunKind::Mark, host.panel, false);
    ASSERT_TRUE(mgr->startMarkProcessMode(0));
    ASSERT_TRUE(waitFor([&] { return host.contents.contains(QStringLiteral("3:press")); }, 10000));
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(mgr->cancelMarkThread());
    EXPECT_FALSE(mgr->isMarkProcessRunning());
    EXPECT_LT(t.elapsed(), 2000) << "the stop ends the wait at once";
}

} // namespace
