// The idle tool: click and window selection, dragging the selection, handle scaling, the
// grip drag, Meta panning and the arrow-key nudges, each checked on the drawing and on the
// undo history.

#include <cmath>

#include "interaction/edit/dv_actiondefault.h"
#include "support/tool_testkit.h"

namespace {

class EditDefault : public ToolFixture {
protected:
    // The idle tool is made the view's default action before init(0), so every mouse and key event
    // in these tests reaches it.
    void SetUp() override {
        ToolFixture::SetUp();
        tool = new DV_ActionDefault(graphic, *view);
        view->setDefaultAction(tool);
        tool->init(0);
    }
    // The box round the live selected entities.
    std::pair<DV_Vector, DV_Vector> selectedBox() const {
        // The box starts at plus and minus 1e9, so the first selected entity sets both corners.
        // With nothing selected, lo stays above hi.
        DV_Vector lo(1e9, 1e9), hi(-1e9, -1e9);
        for (DV_Entity* e : liveSelected()) {
            lo = DV_Vector::minimum(lo, e->getMin());
            hi = DV_Vector::maximum(hi, e->getMax());
        }
        return {lo, hi};
    }
    // Kept so tests can read the idle tool's status and hover handle.
    DV_ActionDefault* tool = nullptr;
};

// a starts out selected. A plain click on b drops a, selects b alone, makes b the alignment
// reference and reports a count of 1. The view is notified with false.
TEST_F(EditDefault, PlainClickSelectsOnlyThatEntityAndMakesItTheReference) {
    DV_Line* a = addLine(100, 100, 200, 100, true);
    DV_Line* b = addLine(100, 300, 200, 300);
    input->click(150, 300);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(graphic.alignReferenceId(), b->getEntityId());
    EXPECT_EQ(factory.lastCount, 1);
    ASSERT_FALSE(view->notified.empty());
    EXPECT_FALSE(view->notified.back());

    // Ctrl adds, and a second Ctrl+click takes it away again; the reference stays.
    input->click(150, 100, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    input->click(150, 100, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(graphic.alignReferenceId(), b->getEntityId());
}

// The cursor moves sqrt(7² + 6²) ≈ 9.2 px from the press point and comes back before the release.
// That stays below the drag threshold, so the press and release act as a click: a is selected and
// the status stays 0.
TEST_F(EditDefault, ClickWithSmallMovementIsStillAClick) {
    DV_Line* a = addLine(100, 100, 200, 100);
    input->press(150, 100);
    input->move(157, 106, Qt::LeftButton); // 9.2 px: not a drag
    input->release(150, 100);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(tool->getStatus(), 0);
}

// Only the first click has a selection to clear, so only it notifies the view. The second click on
// empty space adds no notification.
TEST_F(EditDefault, ClickOnEmptySpaceClearsTheSelectionAndRefreshesOnlyWhenThereWasOne) {
    DV_Line* a = addLine(100, 100, 200, 100, true);
    input->click(400, 400);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(view->notified.size(), 1u);
    input->click(400, 400);
    EXPECT_EQ(view->notified.size(), 1u);
}

// setFlag bypasses setSelected, which gives a locked entity that is selected. With it present,
// Ctrl+click does not add to the selection: other is dropped and b ends up selected.
TEST_F(EditDefault, CtrlClickWithALockedSelectedEntityClearsTheSelectionFirst) {
    DV_Line* locked = addLine(100, 100, 200, 100, true);
    DV_Line* other = addLine(100, 200, 200, 200, true);
    locked->setLocked(true);
    // A locked entity never stays selected through setSelected; mark it directly.
    locked->setFlag(DV2::FlagSelected);
    DV_Line* b = addLine(100, 300, 200, 300);
    input->click(150, 300, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(other->isSelected());
    EXPECT_TRUE(b->isSelected());
}

// Describes one window drag. The name becomes the test suffix, the corners are the press point and
// then the release point, and the two flags give the expected selection of the inside and crossing
// lines.
struct WindowCase {
    const char* name;
    double x1, y1, x2, y2;
    Qt::KeyboardModifiers mods;
    bool insideSelected, crossingSelected;
};

class EditDefaultWindow : public EditDefault, public ::testing::WithParamInterface<WindowCase> {};

// inside lies wholly in the 100..200 square, crossing runs from that square out to x 400, and
// outside is clear of it. A window drawn left to right takes only enclosed entities, and one drawn
// right to left also takes crossed ones. With Shift the window deselects, and since nothing was
// selected both lines stay unselected. Each window notifies the view once and returns the tool to
// status 0.
TEST_P(EditDefaultWindow, SelectsByDirectionAndShiftDeselects) {
    const WindowCase& c = GetParam();
    DV_Line* inside = addLine(120, 120, 180, 120);
    DV_Line* crossing = addLine(150, 150, 400, 150);
    DV_Line* outside = addLine(400, 400, 450, 450);
    input->drag(c.x1, c.y1, c.x2, c.y2, c.mods);
    EXPECT_EQ(inside->isSelected(), c.insideSelected);
    EXPECT_EQ(crossing->isSelected(), c.crossingSelected);
    EXPECT_FALSE(outside->isSelected());
    EXPECT_EQ(tool->getStatus(), 0);
    EXPECT_EQ(view->notified.size(), 1u);
}

// The lambda names each instance after WindowCase::name, so a failing case shows up by its
// direction and modifier.
INSTANTIATE_TEST_SUITE_P(Windows, EditDefaultWindow,
                         ::testing::Values(WindowCase{"LeftToRight", 100, 100, 200, 200, Qt::NoModifier, true, false},
                                           WindowCase{"RightToLeft", 200, 200, 100, 100, Qt::NoModifier, true, true},
                                           WindowCase{"ShiftLeftToRight", 100, 100, 200, 200, Qt::ShiftModifier,
                                                      false, false},
                                           WindowCase{"ShiftRightToLeft", 200, 200, 100, 100, Qt::ShiftModifier,
                                                      false, false}),
                         [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

// The press at (120, 100) is 20 from a's start and 80 from its end, so the start grip is taken.
// Dropping it at (190, 130) is an offset of (90, 30), which also moves b's start from (100, 150)
// to (190, 180). The originals are marked undone and replaced by moved, still selected copies in
// one cycle, and undo restores a.
TEST_F(EditDefault, DraggingASelectedEntityMovesTheSelectionInOneUndoStep) {
    DV_Line* a = addLine(100, 100, 200, 100, true);
    DV_Line* b = addLine(100, 150, 200, 150, true);
    const int cycles = graphic.countUndoCycles();
    // The drag starts on a away from its grips; the grip nearest the press point (its
    // start) is taken along to the cursor.
    input->drag(120, 100, 190, 130);
    ASSERT_EQ(live().size(), 2u);
    EXPECT_EQ(graphic.countUndoCycles(), cycles + 1);
    EXPECT_TRUE(a->isUndone());
    EXPECT_TRUE(b->isUndone());
    const DV_Vector moved = live()[0]->startPoint();
    EXPECT_NEAR(moved.x, 190, 1e-9);
    EXPECT_NEAR(moved.y, 130, 1e-9);
    EXPECT_EQ(liveSelected().size(), 2u);
    // Replaced in place: the marking order is kept.
    EXPECT_NEAR(live()[1]->startPoint().x, 190, 1e-9);
    EXPECT_NEAR(live()[1]->startPoint().y, 180, 1e-9);
    ASSERT_TRUE(graphic.undo());
    EXPECT_FALSE(a->isUndone());
    EXPECT_NEAR(live()[0]->startPoint().x, 100, 1e-9);
}

// The first move of 15 px starts the drag. The Shift move puts the cursor at (88, 47) from the
// grip's old position (100, 100). That is about 28.1 degrees, which snaps to 30, while the length
// hypot(88, 47) ≈ 99.76 is kept.
TEST_F(EditDefault, ShiftMovesInFifteenDegreeSteps) {
    addLine(100, 100, 200, 100, true);
    // Taken near its start, the line's start follows the cursor; a point at about 28
    // degrees from there is constrained to 30.
    input->press(120, 100);
    input->move(135, 100, Qt::LeftButton);
    input->move(188, 147, Qt::LeftButton, Qt::ShiftModifier);
    input->release(188, 147, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(live().size(), 1u);
    const DV_Vector start = live()[0]->startPoint();
    const double angle = std::atan2(start.y - 100, start.x - 100) * 180.0 / M_PI;
    EXPECT_NEAR(angle, 30.0, 1e-6);
    EXPECT_NEAR(start.distanceTo(DV_Vector(100, 100)), std::hypot(88.0, 47.0), 1e-6);
}

// userLevel is a setting on the system instance. At 0 the same drag that moves the selection in
// the test above only draws a window, so a stays in place and no cycle is recorded.
TEST_F(EditDefault, LevelZeroDrawsAWindowInsteadOfMoving) {
    DV_System::instance()->userLevel = 0;
    DV_Line* a = addLine(100, 100, 200, 100, true);
    input->drag(120, 100, 190, 130);
    EXPECT_FALSE(a->isUndone());
    EXPECT_EQ(graphic.countUndoCycles(), 0);
}

struct HandleCase {
    const char* name;
    double px, py;   // the handle pressed (selection box 100..200 x 100..150, margin 1)
    double tx, ty;   // where it is dragged
    double w, h;     // the expected box afterwards
};

class EditDefaultHandles : public EditDefault, public ::testing::WithParamInterface<HandleCase> {};

// The hover is checked first, so a failing case shows that the point missed every handle. Each
// drag then records exactly one cycle.
TEST_P(EditDefaultHandles, ScaleAboutTheOppositeSide) {
    const HandleCase& c = GetParam();
    addLine(100, 100, 200, 150, true);
    addLine(100, 150, 200, 100, true);
    input->move(c.px, c.py);
    ASSERT_NE(tool->getHoverHandle(), DV_ActionDefault::NoHandle);
    const int cycles = graphic.countUndoCycles();
    input->drag(c.px, c.py, c.tx, c.ty);
    EXPECT_EQ(graphic.countUndoCycles(), cycles + 1);
    const auto box = selectedBox();
    EXPECT_NEAR(box.second.x - box.first.x, c.w, 1e-6);
    EXPECT_NEAR(box.second.y - box.first.y, c.h, 1e-6);
}

// In CornerShrinks the fixed corner is (200, 150). Dragging to (150, 120) gives an x ratio of
// 50/100 = 0.5 and a y ratio of 30/50 = 0.6, so 0.5 wins and the box becomes 50 by 25. TopEdge is
// dragged far to the left, yet only its height changes, to 200 - 100 = 100.
INSTANTIATE_TEST_SUITE_P(
    Handles, EditDefaultHandles,
    ::testing::Values(
        // Top right corner: the smaller ratio (x: 150/100, y: 100/50) keeps the aspect.
        HandleCase{"CornerKeepsAspect", 201, 151, 250, 200, 150, 75},
        // Bottom left corner towards the top right: shrinks by the smaller ratio.
        HandleCase{"CornerShrinks", 99, 99, 150, 120, 50, 25},
        // Right edge: only x changes.
        HandleCase{"RightEdge", 201, 125, 300, 180, 200, 50},
        // Top edge: only y changes.
        HandleCase{"TopEdge", 150, 151, 10, 200, 100, 100}),
    [](const ::testing::TestParamInfo<HandleCase>& i) { return std::string(i.param.name); });

// The handle in the middle of the right side reports 7 and scales about the left side at x 100.
// Moving to x 100 gives a factor of 0, and moving to x 50 gives (50 - 100)/100 = -0.5. Neither is
// applied: no cycle is recorded and the line keeps its width.
TEST_F(EditDefault, DraggingAHandlePastItsFixedPointIsIgnored) {
    DV_Line* a = addLine(100, 100, 200, 150, true);
    input->move(201, 125);
    ASSERT_EQ(tool->getHoverHandle(), 7);
    // Onto the fixed left side and beyond it: factor 0 and below.
    input->press(201, 125);
    input->move(100, 125, Qt::LeftButton);
    input->move(50, 125, Qt::LeftButton);
    input->release(50, 125);
    EXPECT_FALSE(a->isUndone());
    EXPECT_EQ(graphic.countUndoCycles(), 0);
    for (DV_Entity* e : live()) EXPECT_GT(e->getMax().x - e->getMin().x, 1.0);
}

// Hovering the box centre (150, 125) reports handle 8. Dragging it by (20, 10) moves the line's
// start from (100, 100) to (120, 110) instead of scaling it.
TEST_F(EditDefault, CentreHandleMovesTheSelection) {
    addLine(100, 100, 200, 150, true);
    input->move(150, 125);
    ASSERT_EQ(tool->getHoverHandle(), 8);
    input->drag(150, 125, 170, 135);
    ASSERT_EQ(live().size(), 1u);
    EXPECT_NEAR(live()[0]->startPoint().x, 120, 1e-9);
    EXPECT_NEAR(live()[0]->startPoint().y, 110, 1e-9);
}

// Pressing on the end grip and moving 15 px enters status 4, and the release leaves it there
// without editing. The next press places the end at (230, 140), keeps the start, records one cycle
// and returns to status 0.
TEST_F(EditDefault, GripDragIsPlacedByTheNextPress) {
    addLine(100, 100, 200, 100, true);
    input->press(200, 100);
    input->move(215, 100, Qt::LeftButton);
    EXPECT_EQ(tool->getStatus(), 4);
    input->release(215, 100);
    EXPECT_EQ(tool->getStatus(), 4); // the release places nothing
    EXPECT_EQ(graphic.countUndoCycles(), 0);
    input->move(230, 140);
    input->press(230, 140);
    EXPECT_EQ(tool->getStatus(), 0);
    ASSERT_EQ(live().size(), 1u);
    EXPECT_NEAR(live()[0]->startPoint().x, 100, 1e-9);
    EXPECT_NEAR(live()[0]->endPoint().x, 230, 1e-9);
    EXPECT_NEAR(live()[0]->endPoint().y, 140, 1e-9);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

// With a locked entity in the selection, the grip drag goes to status 1 instead of 4. It edits
// nothing and only moves the relative zero onto the grip at (200, 100).
TEST_F(EditDefault, GripWithALockedSelectionOnlyMovesTheRelativeZero) {
    addLine(100, 100, 200, 100, true);
    DV_Line* locked = addLine(300, 300, 350, 300);
    locked->setLocked(true);
    locked->setFlag(DV2::FlagSelected);
    input->press(200, 100);
    input->move(215, 100, Qt::LeftButton);
    EXPECT_EQ(tool->getStatus(), 1);
    EXPECT_TRUE(view->getRelativeZero().equals2D(DV_Vector(200, 100)));
}

// A Meta press enters status 5. A move of hypot(5, 4) ≈ 6.4 px stays below the threshold. A move
// of 9 px crosses it, and the whole 9 px is applied to the offset. The release returns to status 0
// without touching the drawing.
TEST_F(EditDefault, MetaDragPansInStepsOfEightPixels) {
    DV_Line* a = addLine(100, 100, 200, 100);
    const int ox = view->getOffsetX();
    input->press(300, 300, Qt::LeftButton, Qt::MetaModifier);
    EXPECT_EQ(tool->getStatus(), 5);
    input->move(305, 304, Qt::LeftButton);  // 6.4 px: nothing yet
    EXPECT_EQ(view->getOffsetX(), ox);
    input->move(309, 300, Qt::LeftButton);  // 9 px: one step
    EXPECT_EQ(view->getOffsetX(), ox + 9);
    input->release(309, 300);
    EXPECT_EQ(tool->getStatus(), 0);
    EXPECT_FALSE(a->isUndone());
    EXPECT_EQ(graphic.countUndoCycles(), 0);
}

// Each full press and release of an arrow key moves the selection one unit in its own cycle, so x
// goes to 100 - 3 = 97. Events passed with a final true argument hold the edit back. The three Up
// presses add up to 3 units, which the last plain release commits as one cycle, taking y from 100
// to 103.
TEST_F(EditDefault, EachReleasedArrowMovesOnceAutoRepeatMovesAtTheRelease) {
    addLine(100, 100, 200, 100, true);
    for (int i = 0; i < 3; ++i) input->key(Qt::Key_Left);
    EXPECT_EQ(graphic.countUndoCycles(), 3);
    EXPECT_NEAR(live()[0]->startPoint().x, 97, 1e-9);

    // Held with auto-repeat: the preview grows, the drawing changes once.
    input->keyPress(Qt::Key_Up);
    input->keyRelease(Qt::Key_Up, Qt::NoModifier, true);
    input->keyPress(Qt::Key_Up, Qt::NoModifier, true);
    input->keyRelease(Qt::Key_Up, Qt::NoModifier, true);
    input->keyPress(Qt::Key_Up, Qt::NoModifier, true);
    EXPECT_EQ(graphic.countUndoCycles(), 3);
    input->keyRelease(Qt::Key_Up);
    EXPECT_EQ(graphic.countUndoCycles(), 4);
    EXPECT_NEAR(live()[0]->startPoint().y, 103, 1e-9);

    // Shift+Right takes x from 97 to 102, a step of 5.
    input->key(Qt::Key_Right, Qt::ShiftModifier); // the huge step
    EXPECT_NEAR(live()[0]->startPoint().x, 102, 1e-9);
    // Ctrl+Up takes y from 103 to 104, a step of 1.
    input->key(Qt::Key_Up, Qt::ControlModifier); // a micro step, not a turn
    EXPECT_NEAR(live()[0]->startPoint().y, 104, 1e-9);
}

// AngleMoveDist is set to 90 for the turn and set back to 10 afterwards. The line's centre is
// (150, 100). Turning 90 degrees counter-clockwise takes the start (100, 100) to (150, 50) and the
// end to (150, 150), so the line becomes vertical at x 150.
TEST_F(EditDefault, CtrlLeftTurnsAboutTheSelectionCentre) {
    toolSetting("/Appearance", "/AngleMoveDist", "90");
    addLine(100, 100, 200, 100, true);
    input->key(Qt::Key_Left, Qt::ControlModifier);
    toolSetting("/Appearance", "/AngleMoveDist", "10");
    ASSERT_EQ(live().size(), 1u);
    const DV_Entity* l = live()[0];
    EXPECT_NEAR(l->getMin().x, 150, 1e-9);
    EXPECT_NEAR(l->getMin().y, 50, 1e-9);
    EXPECT_NEAR(l->getMax().y, 150, 1e-9);
    EXPECT_NEAR(l->startPoint().y, 50, 1e-9); // counter-clockwise
}

// With nothing selected, the arrow key adds the hint text to the left prompts once and edits
// nothing.
TEST_F(EditDefault, ArrowsWithNothingSelectedOnlyHint) {
    addLine(100, 100, 200, 100);
    input->key(Qt::Key_Left);
    EXPECT_EQ(factory.lefts.filter(QStringLiteral("无选中对象")).size(), 1);
    EXPECT_EQ(graphic.countUndoCycles(), 0);
}

// The click selects the line, and the double click on it then notifies the view with true.
TEST_F(EditDefault, DoubleClickAsksForTheSettingsOfTheEntity) {
    addLine(100, 100, 200, 100);
    input->click(150, 100);
    input->doubleClick(150, 100);
    ASSERT_FALSE(view->notified.empty());
    EXPECT_TRUE(view->notified.back());
}

// finish(true) is ignored, so the idle tool stays unfinished. It also offers no typed commands.
TEST_F(EditDefault, NeverFinishesAndIgnoresTypedWords) {
    tool->finish(true);
    EXPECT_FALSE(tool->isFinished());
    EXPECT_TRUE(tool->getAvailableCommands().isEmpty());
}

} // namespace
