// The label print dialog's mark on the board emulator: the current drawing is marked, and at
// the end of the run the label is printed once with the serial number as it was marked, before
// the number advances; a mark refused for the production target prints nothing.

#include "support/markrun_fixture.h"

#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_mtext.h"
#include "marking/control/dw_controlcardmanager.h"

namespace {

using mrtest::MarkRunTest;
using mrtest::Op;

class LabelPrintRun : public MarkRunTest {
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
        drawing.setLaserParams(DV_System::instance()->defaultPenParams());
        auto* line = new DV_Line(&drawing, DV_LineData(DV_Vector(0, 7), DV_Vector(10, 7)));
        line->setSelected(true);
        drawing.addEntity(line);
        auto* t = new DV_MText(&drawing, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "41", ""));
        DV_VariableTextItem serial;
        serial.sourceType = DV_VariableTextItem::KindSerial;
        serial.currentValue = serial.startValue = "41";
        serial.endValue = "999";
        serial.stepValue = "1";
        DV_VariableTextItemList items;
        items.append(serial);
        t->setVariableTextItems(items);
        t->setVariableTextEnabled(true);
        drawing.addEntity(t);
        host.document = &drawing;
        host.labelDlgVisible = true;
        // Only the line is marked; the label's text still advances after the run, since with the
        // label dialog shown every text is walked.
        host.panel.selectedMarkOnly = 1;
    }
    int markedOnLine() {
        int n = 0;
        for (const Op& op : executedWhenIdle())
            if (op.name == "markXY2" && std::fabs((double(op.args[2]) - 32767.0) / 512.0 - 7.0) < 0.01)
                ++n;
        return n;
    }
    DV_Graphic drawing;
};

TEST_F(LabelPrintRun, AFinishedRunPrintsTheMarkedValuesOnce) {
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    board->clearLogs();
    mgr->slotBartenderMark(dir.path() + "/ignored.vxq");
    EXPECT_EQ(host.dialogTitle, "Running");
    ASSERT_TRUE(waitFor([&] { return host.labelSteps.size() >= 2 && !mgr->isMarkRunning(); }, 30000))
        << "the run never ended";
    EXPECT_EQ(host.labelSteps, QStringList({"1|41", "0|42"})) << "printed as marked, then refreshed for the next part";
    EXPECT_FALSE(host.dialogVisible);
    EXPECT_GT(markedOnLine(), 10) << "the drawing was marked";
    waitFor([] { return false; }, 200);
    EXPECT_EQ(host.labelSteps.size(), 2) << "one print per run";
}

TEST_F(LabelPrintRun, AMarkRefusedForTheTargetPrintsNothing) {
    host.targetReached = true;
    board->clearLogs();
    DW_ControlcardManager::Instance()->slotBartenderMark(dir.path() + "/ignored.vxq");
    EXPECT_FALSE(host.dialogVisible);
    EXPECT_EQ(host.questions.size(), 1) << "the reset of the production is asked";
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(host.labelSteps.isEmpty());
    EXPECT_EQ(markedOnLine(), 0);
}

} // namespace
