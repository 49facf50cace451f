// The two-axis stitch dialog offscreen: the ".vxas2" template read back by python's configparser
// and loaded again (counters stay), the size message of a drawing smaller than the stitch size,
// and the run requests.

#include "support/axisui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>

#include "engine/base/dv_system.h"
#include "production/axisui/axistwostitchmarkconfig.h"

namespace {

// Each test gets a temporary directory, an initialized system, a saved 10 mm square of four lines
// and a fresh two-axis dialog.
class AxisTwoStitchDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(axuitest::initSystem(dir));
        drawing = dir.path() + "/square.vxq";
        ASSERT_TRUE(axuitest::saveDrawing(drawing, {{"a", DV_Vector(0, 0), DV_Vector(10, 0)},
                                                    {"b", DV_Vector(10, 0), DV_Vector(10, 10)},
                                                    {"c", DV_Vector(10, 10), DV_Vector(0, 10)},
                                                    {"d", DV_Vector(0, 10), DV_Vector(0, 0)}}));
    }
    QTemporaryDir dir;
    QString drawing;
    AxisTwoStitchMarkConfig dlg;
};

// Text stitch is saved as stitchtype 1 and direction index 1 as 1; the special position becomes
// zerotype 1 with its X and Y, and the counter text becomes finishCounts.
TEST_F(AxisTwoStitchDialog, TemplateRoundTripKeepsTheCounters) {
    const auto& w = dlg.widgets();
    {
        axuitest::BoxCloser closer;
        ASSERT_TRUE(dlg.setDrawingFile(drawing));
        EXPECT_TRUE(closer.texts.isEmpty());
    }
    EXPECT_EQ(dlg.segments().size(), 4u) << "10 mm at 5 mm a cell, both ways";
    w.textStitch->click();
    w.axisOffset->setValue(1.5);
    w.direction->setCurrentIndex(1);
    w.specialPos->setChecked(true);
    w.x->setValue(-3);
    w.y->setValue(4.25);
    w.targetCheck->setChecked(true);
    w.count->setText("7");
    const QString file = dir.path() + "/two.vxas2";
    w.templatePath->setText(file);
    {
        axuitest::BoxCloser closer;
        dlg._onSaveTemplateFile();
        EXPECT_EQ(closer.texts, QStringList{"Notice|Successfully saved the template file"});
    }
    EXPECT_EQ(DV_System::instance()->getLaserParam("axistwostitchmark", "path", ""), file);
    const QStringList values = axuitest::pythonIniValues(
        file, "utf-8",
        {"path/vxq", "General/axisoffset", "General/stitchtype", "General/direction", "General/aftermark",
         "General/zerotype", "General/zeropositionx", "General/zeropositiony", "General/finishCounts",
         "General/targetChecked"});
    // aftermark comes out as 1 although no before/after choice was touched in this test.
    EXPECT_EQ(values, (QStringList{drawing, "1.5", "1", "1", "1", "1", "-3", "4.25", "7", "true"}));

    // The second dialog has "before marking" and a count of 2 set first: the load switches on
    // "after marking" from the file yet leaves the count at 2.
    AxisTwoStitchMarkConfig again;
    again.widgets().preMarking->setChecked(true);
    again.widgets().count->setText("2");
    axuitest::BoxCloser closer;
    EXPECT_TRUE(again.readTemplateFile(file));
    EXPECT_TRUE(again.widgets().textStitch->isChecked()) << "the file's 1 is the text stitch";
    EXPECT_TRUE(again.widgets().afterMarking->isChecked());
    EXPECT_TRUE(again.widgets().specialPos->isChecked());
    EXPECT_DOUBLE_EQ(again.widgets().y->value(), 4.25);
    EXPECT_EQ(again.widgets().direction->currentIndex(), 1);
    EXPECT_EQ(again.widgets().count->text(), "2") << "counters belong to the running production";
    EXPECT_EQ(again.widgets().drawingPath->text(), drawing);
}

// A 12 mm size on the 10 mm square gives the size error twice and is lowered to 10 mm.
TEST_F(AxisTwoStitchDialog, ASizeAboveTheDrawingIsReportedTwiceAndTakesItsSize) {
    const auto& w = dlg.widgets();
    w.size->setValue(12);
    axuitest::BoxCloser closer;
    ASSERT_TRUE(dlg.setDrawingFile(drawing));
    EXPECT_EQ(closer.texts, (QStringList{"Error|The segmentation size cannot exceed the object size!",
                                         "Error|The segmentation size cannot exceed the object size!"}));
    EXPECT_DOUBLE_EQ(w.size->value(), 10.0);
    // Opening a missing file returns false and keeps the path of the drawing that is already open.
    EXPECT_FALSE(dlg.setDrawingFile(dir.path() + "/missing.vxq"));
    EXPECT_EQ(w.drawingPath->text(), drawing) << "a missing file changes nothing";
}

// Each button's request carries its mode (red-light position 0, preview 1, marking 2), and all of
// them carry type 1 once entity stitch is chosen.
TEST_F(AxisTwoStitchDialog, RequestsCarryTheModeAndTheStitchType) {
    const auto& w = dlg.widgets();
    struct Req {
        int mode, type;
        bool image;
    };
    std::vector<Req> seen;
    QObject::connect(&dlg, &AxisTwoStitchMarkConfig::axisTwoStitchMark,
                     [&](const QString&, int mode, int type, bool image) { seen.push_back({mode, type, image}); });
    // Before any drawing is set, marking sends nothing.
    w.marking->click();
    EXPECT_TRUE(seen.empty()) << "no drawing, no request";
    axuitest::BoxCloser closer;
    ASSERT_TRUE(dlg.setDrawingFile(drawing));
    w.entityStitch->click();
    w.redlightPosition->click();
    w.redlightPreview->click();
    // While running, the marking click is dropped; the next click, made after running is cleared,
    // becomes the third request.
    dlg.setRunning(true);
    w.marking->click();
    dlg.setRunning(false);
    w.marking->click();
    ASSERT_EQ(seen.size(), 3u) << "marking waits while a run goes on";
    EXPECT_EQ(seen[0].mode, 0);
    EXPECT_EQ(seen[1].mode, 1);
    EXPECT_EQ(seen[2].mode, 2);
    for (const Req& r : seen)
        EXPECT_EQ(r.type, 1) << "entity stitch";
    EXPECT_EQ(dlg.lastRunMode(), 2);
    // Entity stitch: one segment per line, each with a corner pair and a combine.
    EXPECT_EQ(dlg.segments().size(), 4u);
    QString refusal;
    // runOrder with 1 returns all four segments and leaves the refusal text empty.
    EXPECT_EQ(dlg.runOrder(1, &refusal).size(), 4u);
    EXPECT_TRUE(refusal.isEmpty());
    for (int i = 0; i < 4; ++i) {
        // Each copy goes into a unique_ptr, so it is deleted at the end of each loop pass.
        std::unique_ptr<DV_Entity> copy(dlg.segmentEntityCopy(i, false));
        EXPECT_NE(copy, nullptr) << i;
    }
    EXPECT_EQ(dlg.segmentEntityCopy(4, false), nullptr) << "no segment 4";
}

} // namespace
