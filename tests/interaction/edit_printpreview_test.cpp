// The print-preview tool: typed words and offsets, drags, the page count limit and the
// scale setter.

#include <cmath>

#include "interaction/edit/dv_actionprintpreview.h"
#include "support/tool_testkit.h"

namespace {

class EditPrintPreview : public ToolFixture {
protected:
    // The view is switched to print preview before the tool starts. The assertion ends the test
    // early if start hands back no tool.
    void SetUp() override {
        ToolFixture::SetUp();
        view->setPrintPreview(true);
        tool = start(new DV_ActionPrintPreview(graphic, *view));
        ASSERT_NE(tool, nullptr);
    }
    DV_ActionPrintPreview* tool = nullptr;
};

// The tool reports the print preview type and is the tool whose options the factory was asked to
// show.
TEST_F(EditPrintPreview, ReportsItsOwnTypeAndAsksForItsBar) {
    EXPECT_EQ(tool->rtti(), DV2::ActionFilePrintPreview);
    EXPECT_EQ(factory.optionsTool, tool);
}

// "blackwhite" sets drawing mode 3 and "Color" sets mode 0, and each posts its message in that
// order.
TEST_F(EditPrintPreview, ColourWordsSwitchTheDrawingMode) {
    input->type(QStringLiteral("blackwhite"));
    EXPECT_EQ(view->getDrawingMode(), 3);
    input->type(QStringLiteral("Color"));
    EXPECT_EQ(view->getDrawingMode(), 0);
    EXPECT_EQ(factory.messages,
              (QStringList{QStringLiteral("Printout in Black/White"), QStringLiteral("Printout in color")}));
}

// At paper scale 2, "3,4" moves the insertion base by -(3, 4) in graph units. After "paperoffset",
// the point "1,1" is read in paper units and scaled by 2, a further -(2, 2). That gives -(5, 6) in
// all.
TEST_F(EditPrintPreview, TypedOffsetsInGraphAndPaperUnits) {
    graphic.setPaperScale(2.0);
    const DV_Vector base = graphic.getPaperInsertionBase();
    // The event handler takes "3,4" as a point; the tool then offsets by it.
    input->type(QStringLiteral("3,4"));
    EXPECT_TRUE(graphic.getPaperInsertionBase().equals2D(base - DV_Vector(3, 4)));
    input->type(QStringLiteral("paperoffset"));
    input->type(QStringLiteral("1,1"));
    EXPECT_TRUE(graphic.getPaperInsertionBase().equals2D(base - DV_Vector(5, 6)));
    EXPECT_TRUE(factory.messages.last().startsWith(QStringLiteral("Printout offset in paper coordinates by (1, 1)")));
}

// Passed straight to commandEvent, "@2,1" is accepted: the '@' is dropped with a warning and the
// base moves by -(2, 1). "2,x" does not parse and is left unaccepted.
TEST_F(EditPrintPreview, AnAtSignIsDroppedWithAWarning) {
    const DV_Vector base = graphic.getPaperInsertionBase();
    DV_CommandEvent e(QStringLiteral("@2,1"));
    tool->commandEvent(&e);
    EXPECT_TRUE(e.isAccepted());
    EXPECT_EQ(factory.messages.first(), QStringLiteral("Printout offset ignores relative zero. Ignoring '@'"));
    EXPECT_TRUE(graphic.getPaperInsertionBase().equals2D(base - DV_Vector(2, 1)));
    DV_CommandEvent bad(QStringLiteral("2,x"));
    tool->commandEvent(&bad);
    EXPECT_FALSE(bad.isAccepted());
}

// The press enters status 1. The move is (30, 50) on screen, but Shift keeps only the x part, so
// the base moves by -(30, 0). The release returns to status 0.
TEST_F(EditPrintPreview, ShiftDragsOnlyHorizontally) {
    const DV_Vector base = graphic.getPaperInsertionBase();
    input->press(100, 100);
    EXPECT_EQ(tool->getStatus(), 1);
    input->move(130, 150, Qt::LeftButton, Qt::ShiftModifier);
    input->release(130, 150);
    EXPECT_EQ(tool->getStatus(), 0);
    EXPECT_TRUE(graphic.getPaperInsertionBase().equals2D(base - DV_Vector(30, 0)));
}

TEST_F(EditPrintPreview, NinetyNinePagesAcrossAreTheLimit) {
    graphic.setPaperScale(1.0);
    const DV_Vector printable = graphic.getPrintAreaSize(false);
    ASSERT_GT(printable.x, 0.0);
    addLine(0, 0, printable.x * 99 - 1e-3, printable.y * 0.5);
    tool->calcPagesNum();
    EXPECT_TRUE(factory.messages.isEmpty());
    EXPECT_NEAR(graphic.getPrintAreaSize(true).x, printable.x * 99, 1e-6);

    addLine(0, 0, printable.x * 99 + 1.0, 0);
    tool->calcPagesNum();
    EXPECT_EQ(factory.messages,
              QStringList{QStringLiteral("DV_ActionPrintPreview::calcPagesNum(): Limit of pages has been exceeded.")});
    EXPECT_NEAR(graphic.getPrintAreaSize(true).x, printable.x * 99, 1e-6);
}

// Setting 2.0 when the scale is already 2.0 returns false. A different value returns true and is
// stored.
TEST_F(EditPrintPreview, SettingThePresentScaleChangesNothing) {
    graphic.setPaperScale(2.0);
    EXPECT_FALSE(tool->setScale(2.0, false));
    EXPECT_TRUE(tool->setScale(0.5, false));
    EXPECT_DOUBLE_EQ(tool->getScale(), 0.5);
}

// While the scale is fixed, setScale returns false and the scale stays at 2.0. Once it is unfixed,
// the same call succeeds.
TEST_F(EditPrintPreview, AFixedScaleIgnoresSetScale) {
    graphic.setPaperScale(2.0);
    tool->setPaperScaleFixed(true);
    EXPECT_FALSE(tool->setScale(0.5, false));
    EXPECT_DOUBLE_EQ(tool->getScale(), 2.0);
    tool->setPaperScaleFixed(false);
    EXPECT_TRUE(tool->setScale(0.5, false));
    EXPECT_DOUBLE_EQ(tool->getScale(), 0.5);
}

} // namespace
