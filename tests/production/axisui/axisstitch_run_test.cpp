// An axis-stitch run end to end on the motion controller's emulator: the current axis stands at
// each batch's position when that batch is marked, each batch is highlighted, the beam marks the
// drawing's length, and the run ends once (one workpiece counted, the axis homed afterwards); a
// picture cut into strips marks each strip at its own batch.

#include "../../markctl/support/markctl_fixture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_lasermanager.h"
#include "motion/core/mstparampr.h"
#include "production/axisui/axisstitchmarkconfig.h"
#include "support/axisui_fixture.h"

namespace {

using mctltest::ControllerRunTest;

class AxisStitchRunHost : public mctest::FakeHost {
public:
    AxisStitchRun axisStitchRun() override {
        AxisStitchRun run;
        run.axis = dlg->axisIndex();
        run.axisType = dlg->axisType();
        run.markType = dlg->markType();
        run.markTimes = dlg->markTimes();
        for (const StitchCell& c : dlg->stitchCells()) {
            AxisStitchBatch b;
            b.position = c.position;
            for (const auto& pen : c.pens)
                b.empty = b.empty && pen.empty();
            run.batches.push_back(b);
        }
        return run;
    }
    DV_Entity* axisStitchBatchEntity(int batch, bool image) override {
        DV_Entity* e = image ? static_cast<DV_Entity*>(dlg->batchImage(batch)) : dlg->batchEntity(batch);
        if (image && e)
            handedPictures.push_back(static_cast<DV_Image*>(e)->sourceImage());
        return e ? e->clone() : nullptr;
    }
    void setAxisStitchRunning(bool on) override { dlg->setRunning(on); }
    void highlightBatch(int index) override { highlighted.push_back(index); }
    void endProductionRun() override {
        ++ends;
        dlg->slotStopMarkProcess();
    }
    void setWorkingDlgTitle(const QString& title) override {
        FakeHost::setWorkingDlgTitle(title);
        stoodAt.push_back(where());
    }
    AxisStitchMarkConfig* dlg = nullptr;
    std::function<double()> where;
    std::vector<double> stoodAt;
    std::vector<int> highlighted;
    std::vector<QImage> handedPictures;
    int ends = 0;
};

class AxisStitchRun : public ControllerRunTest {
protected:
    void SetUp() override {
        ControllerRunTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        plainField();
        MSTParamPr& pr = MSTParamPr::instance();
        axis = pr.axisParam(0);
        axis.unitType = 0; // a thousand pulses a unit
        axis.zeroHard = false;
        pr.setAxisParam(0, axis);
        pr.setCurrentAxis(0);
    }
    double axisMm() const { return ctl->axisPosition(uint16_t(axis.station), axis.axiss) / 1000.0; }
    // The run host reads the dialog; the dialog's requests reach the control-card manager.
    void attach(DV_Graphic& g, AxisStitchMarkConfig& dlg, AxisStitchRunHost& runHost) {
        runHost.dlg = &dlg;
        runHost.document = &g;
        runHost.where = [this] { return axisMm(); };
        QObject::connect(&dlg, &AxisStitchMarkConfig::axisStitchMark,
                         [&g](const QString& path, int type, bool changed, bool image) {
                             DW_ControlcardManager::Instance()->slotStitchMark(&g, path, type, changed, image);
                         });
    }
    // Two 60 mm lines cut along X at 20 mm: -0.1, 19.9 and 39.9; the last 0.2 mm joins the third.
    void openBar(DV_Graphic& g, AxisStitchMarkConfig& dlg, AxisStitchRunHost& runHost) {
        const QString file = dir.path() + "/bar.vxq";
        ASSERT_TRUE(axuitest::saveDrawing(file, {{"a", DV_Vector(0, 0), DV_Vector(60, 0)},
                                                 {"b", DV_Vector(0, 4), DV_Vector(60, 4)}}));
        ASSERT_TRUE(g.open(file, DV2::FormatUnknown));
        DV_PenParamsList pens = g.getLaserParams();
        pens[0] = axuitest::runPen();
        g.setLaserParams(pens);
        attach(g, dlg, runHost);
        dlg.widgets().dsb_stitchvalue->setValue(20);
        axuitest::BoxCloser closer;
        ASSERT_TRUE(dlg.openDrawing(g.getFilename()));
    }
    MSTAxisParam axis;
};

TEST_F(AxisStitchRun, BatchesAreMarkedWhereTheAxisBringsThem) {
    DV_Graphic g;
    AxisStitchMarkConfig dlg;
    AxisStitchRunHost runHost;
    ASSERT_NO_FATAL_FAILURE(openBar(g, dlg, runHost));
    const std::vector<StitchCell> cells = dlg.stitchCells();
    ASSERT_EQ(cells.size(), 3u);
    const double expected[3] = {9.9, 29.9, 50.0}; // cell centres from the drawing's left edge
    dlg.show();
    ctl->clearLogs();
    dlg.widgets().pb_mark->click(); // returns once the run has ended

    ASSERT_EQ(runHost.stoodAt.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cells[std::size_t(i)].position.x, expected[i], 1e-6) << i;
        EXPECT_NEAR(runHost.stoodAt[std::size_t(i)], expected[i], 1.5e-3) << i; // within a pulse
    }
    ControllerRunTest::waitFor([&] { return runHost.highlighted.size() >= 3; }, 2000);
    EXPECT_EQ(runHost.highlighted, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(runHost.ends, 1);
    EXPECT_EQ(dlg.widgets().le_markcurrent->text(), "1");
    EXPECT_FALSE(dlg.isRunning());
    EXPECT_FALSE(dlg.isChanged());
    EXPECT_TRUE(waitFor([&] { return std::fabs(axisMm()) < 1e-3; }, 10000)) << "homed after the mark";

    waitFor([] { return DW_LaserManager::Instance().isDeviceFree(); }, 5000);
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
    EXPECT_GE(lit, 2100) << "120 mm of lines at 0.05 mm a step";
    DW_MarkingHost::install(&host);
}

// With the return action before the run, the axis goes to its position first; the run waits for
// it and then brings every batch to its place (the axis ends at the last batch, not at 80).
TEST_F(AxisStitchRun, TheReturnActionBeforeTheRunMovesFirst) {
    DV_Graphic g;
    AxisStitchMarkConfig dlg;
    AxisStitchRunHost runHost;
    ASSERT_NO_FATAL_FAILURE(openBar(g, dlg, runHost));
    ASSERT_EQ(dlg.stitchCells().size(), 3u);
    dlg.widgets().cb_beforemark->setChecked(true);
    dlg.widgets().cb_goposition->setChecked(true);
    dlg.widgets().dsb_position->setValue(80);
    dlg.show();
    dlg.widgets().pb_mark->click();

    ASSERT_EQ(runHost.stoodAt.size(), 3u);
    const double expected[3] = {9.9, 29.9, 50.0};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(runHost.stoodAt[std::size_t(i)], expected[i], 1.5e-3) << i;
    waitFor([] { return false; }, 500); // a late move would start 100 ms after the request
    EXPECT_NEAR(axisMm(), 50.0, 1.5e-3);
    EXPECT_EQ(runHost.ends, 1);
    waitFor([] { return DW_LaserManager::Instance().isDeviceFree(); }, 5000);
    DW_MarkingHost::install(&host);
}

TEST_F(AxisStitchRun, EachBatchMarksItsPictureStrip) {
    // 40 x 2 mm of 0.5 mm pixels cut along X at 10: four strips of 20 columns, each with as many
    // black columns as its number plus one, the rest white.
    QImage picture(80, 4, QImage::Format_Grayscale8);
    picture.fill(255);
    for (int k = 0; k < 4; ++k)
        for (int x = 0; x <= k; ++x)
            for (int y = 0; y < 4; ++y)
                picture.setPixel(20 * k + x, y, qRgb(0, 0, 0));
    const QString pictureFile = dir.path() + "/strips.png";
    ASSERT_TRUE(picture.save(pictureFile));
    DV_Graphic g;
    g.setFilename(dir.path() + "/picture.vxq");
    {
        QFile placeholder(g.getFilename()); // the canvas already shows the drawing
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    }
    DV_PenParamsList pens = g.getLaserParams();
    pens[0] = axuitest::runPen();
    g.setLaserParams(pens);
    DV_ImageData d;
    d.file = pictureFile;
    d.uVector = DV_Vector(0.5, 0);
    d.vVector = DV_Vector(0, 0.5);
    d.size = DV_Vector(80, 4);
    auto* image = new DV_Image(&g, d);
    image->setSourceImage(new QImage(picture));
    g.addEntity(image);

    AxisStitchMarkConfig dlg;
    AxisStitchRunHost runHost;
    attach(g, dlg, runHost);
    dlg.widgets().dsb_stitchvalue->setValue(10);
    {
        axuitest::BoxCloser closer;
        ASSERT_TRUE(dlg.openDrawing(g.getFilename()));
        EXPECT_TRUE(closer.texts.isEmpty()) << closer.texts.join(";").toStdString();
    }
    ASSERT_EQ(dlg.stitchCells().size(), 4u);
    dlg.show();
    ctl->clearLogs();
    dlg.widgets().pb_mark->click();

    ASSERT_EQ(runHost.stoodAt.size(), 4u);
    ASSERT_EQ(runHost.handedPictures.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(runHost.stoodAt[std::size_t(k)], dlg.stitchCells()[std::size_t(k)].position.x, 1.5e-3);
        const QImage& strip = runHost.handedPictures[std::size_t(k)];
        ASSERT_EQ(strip.width(), 20);
        int black = 0;
        for (int x = 0; x < strip.width(); ++x)
            black += qGray(strip.pixel(x, 1)) < 128 ? 1 : 0;
        EXPECT_EQ(black, k + 1) << "the strip of this batch's column";
    }
    EXPECT_EQ(runHost.ends, 1);
    waitFor([] { return DW_LaserManager::Instance().isDeviceFree(); }, 5000);
    int lit = 0;
    bool beamOn = false;
    for (const mctltest::ListOp& op : mctltest::decodeList(ctl->executedListWords())) {
        if (op.code == 0x35)
            beamOn = true;
        if (op.code == 0x36)
            beamOn = false;
        if (beamOn && (op.isMove() || op.code == 0x35))
            ++lit;
    }
    EXPECT_GT(lit, 0) << "the strips were marked";
    DW_MarkingHost::install(&host);
}

} // namespace

