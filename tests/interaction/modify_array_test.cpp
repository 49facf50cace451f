// The laser array tool with a scripted array dialog: annular and rectangular layouts, the
// preview of each Apply, the gap mode and the refusals.

#include <cmath>

#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_preview.h"
#include "interaction/modify/dv_actionmodifyarray.h"
#include "support/tool_testkit.h"

namespace {

// Midpoint of each live entity's bounding box, in live() order. The tests use it to find where
// each copy landed.
class ModifyArray : public ToolFixture {
protected:
    std::vector<DV_Vector> centres() const {
        std::vector<DV_Vector> out;
        for (DV_Entity* e : live()) out.push_back((e->getMin() + e->getMax()) * 0.5);
        return out;
    }
};

// Six items on a circle of radius 20 with a start angle of 0. The selected line's centre at (0,0)
// sits at angle 0, so the circle's centre is (-20,0). Item i sits at angle i·60°; for example, i =
// 3 gives (-40,0).
TEST_F(ModifyArray, AnnularCopiesTurnAboutTheCircleCentre) {
    addLine(-1, 0, 1, 0, true);
    factory.onArray = [](DV_RotateArrayData& d, const std::function<void()>&) {
        d.arrayType = 1;
        d.number = 6;
        d.radius = 20;
        d.angle1 = 0;
        d.stepAngle = M_PI / 3;
        d.angle2 = 0;
        return true;
    };
    auto* tool = start(new DV_ActionModifyRotate2(graphic, *view));
    // The dialog accepts, so the tool does its work during start and does not stay current.
    EXPECT_EQ(tool, nullptr);
    const std::vector<DV_Vector> c = centres();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_TRUE(c[0].equals2D(DV_Vector(0, 0))); // the selection stays
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const double a = i * M_PI / 3;
        EXPECT_TRUE(c[i].equals2D(DV_Vector(-20 + 20 * std::cos(a), 20 * std::sin(a)), 1e-9));
    }
    // The whole array is one undo cycle.
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

// A 3 by 2 grid with spacing 10 and 5 around the centre (1,0). Row 0 runs left to right: 1, 11,
// 21. Row 1 runs back right to left at y = 5. One undo leaves only the original line.
TEST_F(ModifyArray, RectangularReplacesTheSelectionByTheGridInFillOrder) {
    addLine(0, 0, 2, 0, true);
    factory.onArray = [](DV_RotateArrayData& d, const std::function<void()>&) {
        d.arrayType = 0;
        d.number = 0;
        d.xCount = 3;
        d.yCount = 2;
        d.xSpacing = 10;
        d.ySpacing = 5;
        d.alignType = 1;
        return true;
    };
    start(new DV_ActionModifyRotate2(graphic, *view));
    const std::vector<DV_Vector> c = centres();
    const std::vector<DV_Vector> expected = {{1, 0}, {11, 0}, {21, 0}, {21, 5}, {11, 5}, {1, 5}};
    ASSERT_EQ(c.size(), expected.size());
    for (size_t i = 0; i < c.size(); ++i) EXPECT_TRUE(c[i].equals2D(expected[i])) << i;
    ASSERT_TRUE(graphic.undo());
    EXPECT_EQ(live().size(), 1u);
}

// In gap mode the selection's size is added to each spacing. The line's box is 10 wide and 4 high,
// so x becomes 2 + 10 = 12 and y becomes 0 - 4 = -4.
TEST_F(ModifyArray, GapModeAddsTheSelectionSize) {
    addLine(0, 0, 10, 4, true);
    DV_RotateArrayData d;
    d.arrayType = 0;
    d.xCount = 2;
    d.yCount = 2;
    d.xSpacing = 2;
    d.ySpacing = 0;
    d.spacingBetweenGraphics = true;
    ASSERT_TRUE(DV_ActionModifyRotate2::layOut(d, graphic));
    EXPECT_DOUBLE_EQ(d.xSpacing, 12);
    EXPECT_DOUBLE_EQ(d.ySpacing, -4);
    // A grid of 1 by 0 cells is refused.
    DV_RotateArrayData one;
    one.arrayType = 0;
    one.xCount = 1;
    one.yCount = 0;
    EXPECT_FALSE(DV_ActionModifyRotate2::layOut(one, graphic));
}

// Each Apply replaces the preview with the current layout: 4 cells, then 2. A single cell leaves
// the 2-cell preview in place. The dialog then returns false, so the drawing and the undo history
// stay untouched.
TEST_F(ModifyArray, EachApplyShowsOnlyTheLatestPreviewAndCancelChangesNothing) {
    addLine(0, 0, 2, 0, true);
    DV_ActionModifyRotate2* running = nullptr;
    std::vector<unsigned> shown;
    factory.onArray = [&](DV_RotateArrayData& d, const std::function<void()>& applied) {
        // The tool is taken from the view here, because start has not returned while the dialog
        // runs.
        running = dynamic_cast<DV_ActionModifyRotate2*>(view->getCurrentAction());
        d.arrayType = 0;
        d.xCount = 4;
        d.yCount = 1;
        d.xSpacing = 10;
        applied();
        shown.push_back(running->getPreview()->count());
        d.xCount = 2;
        applied();
        shown.push_back(running->getPreview()->count());
        d.xCount = 1; // one cell: the earlier preview stays
        applied();
        shown.push_back(running->getPreview()->count());
        return false;
    };
    start(new DV_ActionModifyRotate2(graphic, *view));
    EXPECT_EQ(shown, (std::vector<unsigned>{4, 2, 2}));
    EXPECT_EQ(live().size(), 1u);
    EXPECT_EQ(graphic.countUndoCycles(), 0);
}

// With nothing selected, the handler starts no tool and shows only the hint.
TEST_F(ModifyArray, WithoutASelectionOnlyAHint) {
    addLine(0, 0, 2, 0);
    PW_ActionHandler handler;
    handler.setView(view.get());
    handler.setDocument(&graphic);
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionModifyRotate2), nullptr);
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("no entity selected,cancel array"));
}

} // namespace
