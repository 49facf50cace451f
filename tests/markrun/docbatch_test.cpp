// A document of the batch on the board emulator: marked from its file on disk while the batch
// runs (whether or not the running dialog shows), nothing otherwise, and the batch dialog hears
// the document's index at the end.

#include "support/markrun_fixture.h"

#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "fileio/filter/dv_filtervxq.h"
#include "marking/control/dw_controlcardmanager.h"

namespace {

using mrtest::MarkRunTest;
using mrtest::Op;

// batchVisible and batchRunning are the answers this host gives to the manager's batch queries.
// finished collects every index passed to docmentMarkFinished.
class DocBatchHost : public mctest::FakeHost {
public:
    bool isDocmentsMarkDlgVisible() const override { return batchVisible; }
    void docmentMarkFinished(int index) override { finished << index; }
    bool isDocmentsBatchRunning() const override { return batchRunning; }
    void stopDocmentsBatch() override { ++stops; }
    bool batchVisible = true;
    bool batchRunning = false;
    int stops = 0;
    QList<int> finished;
};

class DocBatchRun : public MarkRunTest {
protected:
    // Writes the axis settings, then exports a document holding one line from (0,7) to (10,7) with
    // the default pen as doc.vxq in the test directory.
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
        DV_FilterVXQ::registerWithFileIO();
        DV_Graphic g;
        g.setLaserParams(DV_System::instance()->defaultPenParams());
        g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(0, 7), DV_Vector(10, 7))));
        file = dir.path() + "/doc.vxq";
        ASSERT_TRUE(DV_FilterVXQ().fileExport(g, file, DV2::FormatVXQ));
    }
    QString file;
};

TEST_F(DocBatchRun, ADocumentIsMarkedFromItsFileAndReported) {
    DocBatchHost dh;
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    dh.dialogVisible = true;
    // batchRunning is still false here, so the call must start nothing and leave docmentIndex at
    // 0.
    mgr->docmentsMark(file, 3);
    EXPECT_FALSE(mgr->isBigEntityMarkRunning()) << "no batch running, no run, running dialog or not";
    EXPECT_EQ(mgr->docmentIndex, 0);

    // Background-run mode: the running dialog never shows, the batch runs all the same.
    dh.dialogVisible = false;
    dh.batchRunning = true;
    board->clearLogs();
    mgr->docmentsMark(file, 3);
    EXPECT_EQ(dh.dialogTitle, "document3");
    EXPECT_EQ(mgr->docmentIndex, 3);
    // The report comes asynchronously, so the test polls for up to 30 seconds before reading
    // finished.
    ASSERT_TRUE(waitFor([&] { return !dh.finished.isEmpty(); }, 30000)) << "the batch dialog never heard";
    EXPECT_EQ(dh.finished, QList<int>{3});
    int onLine = 0;
    // A markXY2 word maps to millimetres as (word - 32767) / 512. More than ten moves at y=7 mm
    // show that the file's line was marked.
    for (const Op& op : executedWhenIdle())
        if (op.name == "markXY2" && std::fabs((double(op.args[2]) - 32767.0) / 512.0 - 7.0) < 0.01)
            ++onLine;
    EXPECT_GT(onLine, 10) << "the line of the file was marked";

    dh.batchVisible = false;
    // Calling the finish slot directly while the batch dialog is hidden must not add a second
    // report.
    mgr->slotDocmentsMarkFinish();
    EXPECT_EQ(dh.finished.size(), 1) << "a hidden batch dialog hears nothing";
    // The fixture's host is installed again before dh goes out of scope.
    DW_MarkingHost::install(&host);
}

} // namespace
