// An axis-entities run end to end on the motion controller's emulator: a template with two rows
// is run as the exported interface runs it; the axis stands at each row's position when that
// row's entity is marked, each entity is marked through the controller's list, the run ends
// once (one workpiece, one after-run move) and the dispatcher's second end call changes nothing.

#include "../../markctl/support/markctl_fixture.h"

#include <QThread>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/ydkzapi.h"
#include "motion/core/mstparampr.h"
#include "production/axisui/axisentitysmarkconfig.h"
#include "production/core/modetemplates.h"
#include "support/axisui_fixture.h"

#include <QLineEdit>

namespace {

using mctltest::ControllerRunTest;

// The shell's part: the dialog's rows and flag, its end of run, and where the axis stood when
// each row's title was set (just before that row's mark).
class AxisRunHost : public mctest::FakeHost {
public:
    QList<AxisEntityRow> axisEntitysRows(int index) override { return dlg->markRows(index); }
    int axisEntitysAxis() override { return dlg->markAxisIndex(); }
    void setAxisEntitysRunning(bool on) override { dlg->setRunning(on); }
    void endProductionRun() override {
        ++ends;
        dlg->slotStopMarkProcess();
    }
    void setWorkingDlgTitle(const QString& title) override {
        FakeHost::setWorkingDlgTitle(title);
        stoodAt.push_back(where());
    }
    AxisEntitysMarkConfig* dlg = nullptr;
    std::function<double()> where;
    std::vector<double> stoodAt;
    int ends = 0;
};

double axisRunMm(uint16_t word) {
    return (double(word) - 32767.0) / 512.0;
}

class AxisEntitysRun : public ControllerRunTest {
protected:
    void SetUp() override {
        ControllerRunTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        plainField();
        // The current axis counts a thousand pulses a unit and homes by a move.
        MSTParamPr& pr = MSTParamPr::instance();
        axis = pr.axisParam(0);
        axis.unitType = 0;
        axis.zeroHard = false;
        pr.setAxisParam(0, axis);
        pr.setCurrentAxis(0);
    }
    double axisMm() const { return ctl->axisPosition(uint16_t(axis.station), axis.axiss) / 1000.0; }
    bool axisAt(double mm) {
        return waitFor([&] { return std::fabs(axisMm() - mm) < 1e-3 && !YdkzApi(0).isAxisRunning(); }, 10000);
    }
    MSTAxisParam axis;
};

TEST_F(AxisEntitysRun, RowsAreMarkedAtTheirPositionsAndTheRunEndsOnce) {
    const QString drawingFile = dir.path() + "/rows.vxq";
    ASSERT_TRUE(axuitest::saveDrawing(drawingFile, {{"left", DV_Vector(-30, -20), DV_Vector(-10, -20)},
                                                    {"right", DV_Vector(10, 20), DV_Vector(30, 20)}}));
    DV_Graphic g;
    ASSERT_TRUE(g.open(drawingFile, DV2::FormatUnknown));
    DV_PenParamsList pens = g.getLaserParams();
    pens[0] = axuitest::runPen();
    g.setLaserParams(pens);

    AxisEntityTemplate t;
    t.drawing = g.getFilename();
    t.absolute = true;
    t.positionMode = 2; // fixed positions, as typed
    t.afterMark = true;
    t.zeroType = 1; // after the run the axis goes to 7
    t.zeroPosition = 7;
    t.rows = {{{{"left", true}, {"right", false}}, "2"}, {{{"left", false}, {"right", true}}, "5"}};
    const QString file = dir.path() + "/run.vxae";
    ASSERT_TRUE(t.write(file, false));

    AxisEntitysMarkConfig dlg;
    dlg.show();
    AxisRunHost runHost;
    runHost.dlg = &dlg;
    runHost.document = &g;
    runHost.where = [this] { return axisMm(); };
    QObject::connect(&dlg, &AxisEntitysMarkConfig::axisEntitysMark, [](const QString& path, int mode, int index) {
        DW_ControlcardManager::Instance()->entitysMark(path, mode, index);
    });
    YdkzApi(0).axisSetCurrentPos(0);
    ctl->clearLogs();

    ASSERT_TRUE(dlg.runTemplate(file, 0)) << "returns once the run has ended";
    dlg.slotStopMarkProcess(); // as the template dispatcher does after the run
    EXPECT_EQ(runHost.ends, 1);
    EXPECT_FALSE(dlg.isRunning());
    EXPECT_EQ(runHost.stoodAt.size(), 2u);
    for (std::size_t i = 0; i < runHost.stoodAt.size(); ++i)
        EXPECT_NEAR(runHost.stoodAt[i], i == 0 ? 2.0 : 5.0, 1e-3) << "row " << i;
    EXPECT_EQ(dlg.findChild<QLineEdit*>("le_markcurrent")->text(), "1");
    EXPECT_TRUE(axisAt(7.0)) << "after-run move; at " << axisMm();

    // Each line lit on its own row: the list holds beam-on moves on both, none elsewhere.
    waitFor([] { return DW_LaserManager::Instance().isDeviceFree(); }, 5000);
    int left = 0, right = 0;
    bool beamOn = false;
    for (const mctltest::ListOp& op : mctltest::decodeList(ctl->executedListWords())) {
        if (op.code == 0x35)
            beamOn = true;
        if (op.code == 0x36)
            beamOn = false;
        if (!op.isMove() || !beamOn)
            continue;
        const double x = axisRunMm(op.x), y = axisRunMm(op.y);
        if (std::fabs(y + 20) < 0.01 && x > -30.01 && x < -9.99)
            ++left;
        else if (std::fabs(y - 20) < 0.01 && x > 9.99 && x < 30.01)
            ++right;
        else
            ADD_FAILURE() << "lit away from both lines at " << x << "," << y;
    }
    EXPECT_GE(left, 390) << "20 mm at 0.05 mm a step";
    EXPECT_GE(right, 390);

    // A later end, of whatever kind, neither counts nor moves the axis again.
    YdkzApi(0).sportsPointStart(9, true);
    ASSERT_TRUE(axisAt(9.0));
    dlg.slotStopMarkProcess();
    waitFor([] { return false; }, 500); // the 100 ms delayed move would have started
    EXPECT_NEAR(axisMm(), 9.0, 1e-3);
    EXPECT_EQ(dlg.findChild<QLineEdit*>("le_markcurrent")->text(), "1");
    DW_MarkingHost::install(&host);
}

} // namespace
