// A two-axis stitch run end to end on the motion controller's emulator: axes 0 and 1 stand at
// each segment's position when it is marked, in the serpentine order of the principal direction,
// each segment is highlighted, the beam marks the frame's length, and the end of the run counts
// one workpiece and homes both axes.

#include "../../markctl/support/markctl_fixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/ydkzapi.h"
#include "motion/core/mstparampr.h"
#include "production/axisui/axistwostitchmarkconfig.h"
#include "support/axisui_fixture.h"

namespace {

using mctltest::ControllerRunTest;

// Forwards the run's host calls to the dialog under test and records what the run does: where the
// axes stood at each title change, which segments were highlighted, and how many runs ended.
class TwoAxisRunHost : public mctest::FakeHost {
public:
    // The run gets its segment order from the dialog here, so the test can ask the dialog again
    // after the run and get the same list to compare against.
    std::vector<TwoAxisRunSegment> axisTwoStitchOrder(int type, QString* refusal) override {
        return dlg->runOrder(type, refusal);
    }
    DV_Entity* axisTwoStitchSegmentEntity(int index, bool image) override {
        return dlg->segmentEntityCopy(index, image);
    }
    void setAxisTwoStitchRunning(bool on) override { dlg->setRunning(on); }
    void highlightBatch(int index) override { highlighted.push_back(index); }
    // Counts the end and lets the dialog finish its run; the test later sees this as the count
    // field reading "1" and isRunning false.
    void endProductionRun() override {
        ++ends;
        dlg->finishRun();
    }
    // The test expects one title change per segment, so each call samples the axis position
    // through where and stoodAt[k] pairs with the k-th segment of the order.
    void setWorkingDlgTitle(const QString& title) override {
        FakeHost::setWorkingDlgTitle(title);
        stoodAt.push_back(where());
    }
    AxisTwoStitchMarkConfig* dlg = nullptr;
    std::function<DV_Vector()> where;
    std::vector<DV_Vector> stoodAt;
    std::vector<int> highlighted;
    int ends = 0;
};

class AxisTwoStitchRun : public ControllerRunTest {
protected:
    // Once the controller fixture is up, both axes get unit type 0 and no hard zero, so at() can
    // read positions as pulses / 1000; returns early when the base fixture was skipped or failed.
    void SetUp() override {
        ControllerRunTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        plainField();
        MSTParamPr& pr = MSTParamPr::instance();
        for (int i = 0; i < 2; ++i) {
            axes[i] = pr.axisParam(i);
            axes[i].unitType = 0; // a thousand pulses a unit
            axes[i].zeroHard = false;
            pr.setAxisParam(i, axes[i]);
        }
    }
    // Position in drawing units from the raw pulse counts of axes 0 and 1, e.g. 5000 pulses read
    // as 5.0.
    DV_Vector at() const {
        return DV_Vector(ctl->axisPosition(uint16_t(axes[0].station), axes[0].axiss) / 1000.0,
                         ctl->axisPosition(uint16_t(axes[1].station), axes[1].axiss) / 1000.0);
    }
    MSTAxisParam axes[2];
};

TEST_F(AxisTwoStitchRun, SegmentsAreMarkedWhereTheAxesBringThem) {
    // A 12 x 8 mm frame cut at 5 mm: three columns and two rows.
    const QString file = dir.path() + "/frame.vxq";
    ASSERT_TRUE(axuitest::saveDrawing(file, {{"a", DV_Vector(0, 0), DV_Vector(12, 0)},
                                             {"b", DV_Vector(12, 0), DV_Vector(12, 8)},
                                             {"c", DV_Vector(12, 8), DV_Vector(0, 8)},
                                             {"d", DV_Vector(0, 8), DV_Vector(0, 0)}}));
    DV_Graphic g;
    ASSERT_TRUE(g.open(file, DV2::FormatUnknown));
    // Only pen 0 is replaced; runPen's 0.05 mm step sets the lit-move count expected at the end.
    DV_PenParamsList pens = g.getLaserParams();
    pens[0] = axuitest::runPen();
    g.setLaserParams(pens);

    AxisTwoStitchMarkConfig dlg;
    TwoAxisRunHost runHost;
    runHost.dlg = &dlg;
    runHost.document = &g;
    runHost.where = [this] { return at(); };
    // Routes the dialog's mark request to the control-card manager, so clicking marking runs the
    // real stitch path against the emulated controller.
    QObject::connect(&dlg, &AxisTwoStitchMarkConfig::axisTwoStitchMark,
                     [&g](const QString& path, int mode, int type, bool image) {
                         DW_ControlcardManager::Instance()->slotStitchMarkXY(&g, path, mode, type, image);
                     });
    {
        // Answers any message box that setDrawingFile raises; the closer's scope ends its polling
        // before the run starts.
        axuitest::BoxCloser closer;
        ASSERT_TRUE(dlg.setDrawingFile(g.getFilename()));
    }
    const std::size_t n = dlg.segments().size();
    ASSERT_GE(n, 4u) << "at least two columns and two rows";
    dlg.show();
    // Clears the controller logs so executedListWords later holds only this run's list.
    ctl->clearLogs();
    dlg.widgets().marking->click(); // returns once the run has ended

    QString refusal;
    // Asks for order type 0 again after the run; the host answered the run with the same call, so
    // both lists hold the same segments in the same order.
    const auto order = dlg.runOrder(0, &refusal);
    ASSERT_EQ(order.size(), n);
    ASSERT_EQ(runHost.stoodAt.size(), n);
    std::vector<int> expected;
    for (std::size_t k = 0; k < order.size(); ++k) {
        expected.push_back(order[k].index);
        EXPECT_NEAR(runHost.stoodAt[k].x, order[k].position.x, 1e-3) << k;
        EXPECT_NEAR(runHost.stoodAt[k].y, order[k].position.y, 1e-3) << k;
    }
    // Principal direction X: rows upward, the first left to right, the next back, and so on.
    const auto& cells = dlg.segments();
    // row starts far below any real row, so the first segment always opens a row; upward flips at
    // each new row, so the first row must step columns by +1, the next by -1, and rows may only
    // rise.
    int row = -1000000, column = 0, rows = 0;
    bool upward = false;
    for (std::size_t k = 0; k < n; ++k) {
        const StitchCell& c = cells[std::size_t(order[k].index)];
        if (c.row != row) {
            EXPECT_GT(c.row, row) << k;
            row = c.row;
            upward = !upward;
            ++rows;
        } else {
            EXPECT_EQ(c.column - column, upward ? 1 : -1) << k;
        }
        column = c.column;
    }
    EXPECT_GE(rows, 2);
    // Highlights may still be arriving after click returns, so this waits up to 2000 ms before
    // comparing them with the order.
    ControllerRunTest::waitFor([&] { return runHost.highlighted.size() >= n; }, 2000);
    EXPECT_EQ(runHost.highlighted, expected);
    EXPECT_EQ(runHost.ends, 1);
    EXPECT_EQ(dlg.widgets().count->text(), "1");
    EXPECT_FALSE(dlg.isRunning());
    // Homing is checked as both axes within 1e-3 of zero, waiting up to 10 s.
    EXPECT_TRUE(waitFor([&] { return at().magnitude() < 1e-3; }, 10000)) << "both axes homed after the run";

    // Waits for the laser device to be free so the executed list is complete before it is decoded.
    waitFor([] { return DW_LaserManager::Instance().isDeviceFree(); }, 5000);
    // Counts moves that come after a 0x35 op and before the next 0x36 op. The frame is 2 × (12 +
    // 8) = 40 mm, 800 steps at 0.05 mm, and 700 leaves some room below that.
    int lit = 0;
    bool beamOn = false;
    for (const mctltest::ListOp& op : mctltest::decodeList(ctl->executedListWords())) {
        if (op.code == 0x35)
            beamOn = true;
        if (op.code == 0x36)
            beamOn = false;
        if (op.isMove() && beamOn)
            ++lit;
    }
    EXPECT_GE(lit, 700) << "40 mm of frame at 0.05 mm a step";
    // Hands the marking host back to the fixture's host at the end of the test.
    DW_MarkingHost::install(&host);
}

// Too many segments: the run says so, closes its running dialog and moves nothing.
class RefusingTwoAxisHost : public mctest::FakeHost {
public:
    // Refuses every order with a reason and no segments; entities counts any segment request, and
    // the test expects none.
    std::vector<TwoAxisRunSegment> axisTwoStitchOrder(int, QString* refusal) override {
        *refusal = "Too many segments";
        return {};
    }
    DV_Entity* axisTwoStitchSegmentEntity(int, bool) override {
        ++entities;
        return nullptr;
    }
    int entities = 0;
};

TEST_F(AxisTwoStitchRun, TooManySegmentsAreRefusedWithAMessage) {
    DV_Graphic g;
    RefusingTwoAxisHost refusing;
    refusing.document = &g;
    // Axis position before the call; the refusal must leave it unchanged to 1e-9.
    const DV_Vector before = at();
    DW_ControlcardManager::Instance()->slotStitchMarkXY(&g, g.getFilename(), 2, 0, false);
    EXPECT_EQ(refusing.notices, QStringList{"Notice|Too many segments"});
    EXPECT_FALSE(refusing.dialogVisible);
    EXPECT_EQ(refusing.entities, 0);
    EXPECT_NEAR((at() - before).magnitude(), 0.0, 1e-9);
    DW_MarkingHost::install(&host);
}

} // namespace
