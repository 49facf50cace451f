// The view tools and the selection tools: zoom factors and pan steps, the select-then-run
// step with its follow-up, single, contour, window, line, all, invert and layer picks.

#include <algorithm>

#include "engine/entities/dv_arc.h"
#include "interaction/edit/dv_actionselect.h"
#include "interaction/edit/dv_actionzoom.h"
#include "interaction/edit/dv_edittools.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/handler/pw_actionhandler.h"
#include "support/tool_testkit.h"

namespace {

using EditZoom = ToolFixture;

// In multiplies the x factor by 1.25 and Out divides it again. The OnlyX form ignores the 3.0 it
// is given and uses 1.5 on x, leaving y at its old value.
TEST_F(EditZoom, InThenOutRestoresTheScaleAndAxisZoomUsesOnePointFive) {
    const double f = view->getFactor().x;
    EXPECT_EQ(start(new DV_ActionZoomIn(graphic, *view, DV_ActionZoomIn::In)), nullptr);
    EXPECT_NEAR(view->getFactor().x, f * 1.25, 1e-12);
    start(new DV_ActionZoomIn(graphic, *view, DV_ActionZoomIn::Out));
    EXPECT_NEAR(view->getFactor().x, f, 1e-12);

    // Built with another factor, the x-only zoom still uses 1.5 and leaves y alone.
    start(new DV_ActionZoomIn(graphic, *view, DV_ActionZoomIn::In, DV_ActionZoomIn::OnlyX, nullptr, 3.0));
    EXPECT_NEAR(view->getFactor().x, f * 1.5, 1e-12);
    EXPECT_NEAR(view->getFactor().y, f, 1e-12);
}

// Direction 2 adds 50 to the x offset and direction 0 takes 50 from the y offset. The delta form
// adds dx to x and subtracts dy from y on top of the earlier scrolls: 50 - 7 = 43 and -50 - 4 =
// -54.
TEST_F(EditZoom, ScrollMovesFiftyPixelsOrByTheDelta) {
    const int ox = view->getOffsetX(), oy = view->getOffsetY();
    start(new DV_ActionZoomScroll(2, graphic, *view));
    EXPECT_EQ(view->getOffsetX(), ox + 50);
    start(new DV_ActionZoomScroll(0, graphic, *view));
    EXPECT_EQ(view->getOffsetY(), oy - 50);
    start(new DV_ActionZoomScroll(-7, 4, graphic, *view));
    EXPECT_EQ(view->getOffsetX(), ox + 43);
    EXPECT_EQ(view->getOffsetY(), oy - 54);
}

// Moves of 6 and 5 px stay below the threshold. At 8 px the offset moves by the full 8. The
// release returns to status 0 with the prompt shown again and panning still on. Only the right
// button ends the tool and turns panning off.
TEST_F(EditZoom, PanMovesOnlyBeyondSevenPixelsAndStaysUntilRightButton) {
    auto* pan = start(new DV_ActionZoomPan(graphic, *view));
    ASSERT_NE(pan, nullptr);
    const int ox = view->getOffsetX();
    input->press(100, 100);
    EXPECT_TRUE(view->isPanning());
    input->move(106, 95, Qt::LeftButton); // 6 and 5 pixels: nothing yet
    EXPECT_EQ(view->getOffsetX(), ox);
    input->move(108, 100, Qt::LeftButton);
    EXPECT_EQ(view->getOffsetX(), ox + 8);
    input->release(108, 100);
    EXPECT_EQ(pan->getStatus(), 0);
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Click and drag to pan zoom"));
    EXPECT_TRUE(view->isPanning()); // texts stay boxes until the tool ends
    input->click(108, 100, Qt::RightButton);
    EXPECT_FALSE(view->getEventHandler()->isValid(pan));
    EXPECT_FALSE(view->isPanning());
}

// With a selection present, zoom window needs no mouse input, so start hands back no tool. The 20
// by 10 selection is fitted with equal x and y factors, taking the smaller of the width fit and
// the height fit. The height fit loses a 17 px strip when rulers are shown. The selection's lower
// left corner lands on screen.
TEST_F(EditZoom, WindowFitsTheSelectionWithoutMouseInput) {
    addLine(0, 0, 10, 10);
    addLine(100, 100, 120, 110, true);
    EXPECT_EQ(start(new DV_ActionZoomWindow(graphic, *view)), nullptr);
    // The selection (20 x 10) fills the view undistorted: the width between the borders, or
    // the height between the borders less the ruler strip when that is the smaller fit.
    const DV_Vector f = view->getFactor();
    EXPECT_NEAR(f.x, f.y, 1e-12);
    const double pad = view->isRulersShown() ? 17.0 : 0.0;
    const double byWidth = (ToolView::W - view->getBorderLeft() - view->getBorderRight()) / 20.0;
    const double byHeight = (ToolView::H - view->getBorderTop() - view->getBorderBottom() - pad) / 10.0;
    EXPECT_NEAR(f.x, std::min(byWidth, byHeight), 1e-9);
    const DV_Vector lo = view->graphToScreen(DV_Vector(100, 100));
    EXPECT_GE(lo.x, 0);
}

// ---- selection ----

class EditSelect : public ToolFixture {
protected:
    // registerTools fills the tool registry so that the handler can build tools from action types.
    void SetUp() override {
        ToolFixture::SetUp();
        handler.setView(view.get());
        handler.setDocument(&graphic);
        DV_EditTools::registerTools();
    }
    PW_ActionHandler handler;
};

// A tool that records that it was started.
struct FollowUp : DV_ActionInterface {
    // Only sets its action type, so the test can find it by rtti once the follow-up has started.
    FollowUp(DV_EntityContainer* c, DV_GraphicView* v) : DV_ActionInterface("FollowUp", c, v) {
        setActionType(DV2::ActionModifyMoveDirect);
    }
};

// The registry builder for the follow-up type is swapped for one that counts starts, and it is put
// back at the end. Move first runs a single pick on top of the select step. Enter with nothing
// selected starts nothing. After the click selects a, Enter builds the follow-up once and makes it
// current. All actions are killed before the builder is restored.
TEST_F(EditSelect, SelectThenRunStartsTheFollowUpOnEnter) {
    int started = 0;
    NQ_ToolBuilder previous = NQ_ToolRegistry::builder(DV2::ActionModifyMoveDirect);
    NQ_ToolRegistry::registerTool(DV2::ActionModifyMoveDirect, [&](const NQ_ToolContext& c) -> DV_ActionInterface* {
        ++started;
        return new FollowUp(c.document, c.view);
    });
    DV_Line* a = addLine(100, 100, 200, 100);
    auto* select = dynamic_cast<DV_ActionSelect*>(handler.setCurrentAction(DV2::ActionModifyMove));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(view->getCurrentAction()->rtti(), DV2::ActionSelectSingle);
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Select to move"));

    // Enter with nothing selected: the single pick passes nothing on.
    input->enter();
    EXPECT_EQ(started, 0);
    input->click(150, 100);
    EXPECT_TRUE(a->isSelected());
    input->enter();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(view->getCurrentAction()->rtti(), DV2::ActionModifyMoveDirect);
    view->killAllActions();
    NQ_ToolRegistry::registerTool(DV2::ActionModifyMoveDirect, previous);
}

// Escape ends the single pick and leaves the select step current. Enter there with nothing
// selected posts one message and keeps the step. The right button then returns the view to its
// default action.
TEST_F(EditSelect, EscapeLeavesTheWrapperWhichRefusesAnEmptyEnter) {
    auto* select = dynamic_cast<DV_ActionSelect*>(handler.setCurrentAction(DV2::ActionModifyMove));
    ASSERT_NE(select, nullptr);
    input->key(Qt::Key_Escape);
    EXPECT_EQ(view->getCurrentAction(), select);
    input->enter();
    ASSERT_EQ(factory.messages.size(), 1);
    EXPECT_EQ(factory.messages[0], QStringLiteral("No entity selected!"));
    EXPECT_EQ(view->getCurrentAction(), select);
    // The right button ends it.
    input->click(10, 10, Qt::RightButton);
    EXPECT_EQ(view->getCurrentAction(), view->getDefaultAction());
}

// One right click ends both the pick and the select step, leaving the handler with no action.
TEST_F(EditSelect, RightButtonEndsBothTools) {
    handler.setCurrentAction(DV2::ActionModifyMove);
    input->click(10, 10, Qt::RightButton);
    EXPECT_FALSE(view->getEventHandler()->hasAction());
}

// Offset builds a select step whose follow-up is the direct offset tool and which accepts four
// entity types. A line is one of them, so clicking it selects it.
TEST_F(EditSelect, OffsetAcceptsOnlyCurvesAsPicks) {
    DV_Line* l = addLine(100, 100, 200, 100);
    auto* a = new DV_Arc(&graphic, DV_ArcData(DV_Vector(300, 300), 20, 0, M_PI, false));
    graphic.addEntity(a);
    auto* select = dynamic_cast<DV_ActionSelect*>(handler.setCurrentAction(DV2::ActionModifyOffset));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->getFollowUp(), DV2::ActionModifyOffsetDirect);
    EXPECT_EQ(select->getTypes().size(), 4);
    input->click(150, 100);
    EXPECT_TRUE(l->isSelected());
}

// Restricted to arcs, the single pick ignores the line. Without a restriction each click toggles
// it: the first click selects it and the second deselects it.
TEST_F(EditSelect, SinglePickTogglesAndIgnoresOtherTypes) {
    DV_Line* l = addLine(100, 100, 200, 100);
    auto* single = start(new DV_ActionSelectSingle(graphic, *view, nullptr, {DV2::EntityArc}));
    ASSERT_NE(single, nullptr);
    input->click(150, 100);
    EXPECT_FALSE(l->isSelected());
    view->killAllActions();
    start(new DV_ActionSelectSingle(graphic, *view, nullptr));
    input->click(150, 100);
    EXPECT_TRUE(l->isSelected());
    input->click(150, 100);
    EXPECT_FALSE(l->isSelected());
}

// The loop is l1 along y 100, l2 along x 200, l3 back along y 200, and the arc of radius 50 about
// (100, 150) from 90 to 270 degrees, which joins (100, 200) to (100, 100). Clicking l2 selects all
// four and not the stray line. Clicking l1, now selected, deselects the whole loop.
TEST_F(EditSelect, ContourSelectsTheWholeLoopAndAgainDeselectsIt) {
    // A closed loop of lines and an arc, in shuffled order, and a stray line.
    DV_Line* l1 = addLine(100, 100, 200, 100);
    DV_Line* l3 = addLine(200, 200, 100, 200);
    auto* arc = new DV_Arc(&graphic, DV_ArcData(DV_Vector(100, 150), 50, M_PI / 2, 3 * M_PI / 2, false));
    graphic.addEntity(arc);
    DV_Line* l2 = addLine(200, 100, 200, 200);
    DV_Line* stray = addLine(300, 300, 400, 300);
    start(new DV_ActionSelectContour(graphic, *view));
    input->click(200, 150);
    for (DV_Entity* e : {static_cast<DV_Entity*>(l1), static_cast<DV_Entity*>(l2), static_cast<DV_Entity*>(l3),
                         static_cast<DV_Entity*>(arc)})
        EXPECT_TRUE(e->isSelected());
    EXPECT_FALSE(stray->isSelected());
    input->click(150, 100);
    EXPECT_EQ(liveSelected().size(), 0u);
}

// A selecting window adds to what is already selected. Drawn left to right it takes only inside,
// drawn right to left it takes crossing as well, and kept stays selected throughout. A 5 px drag
// selects nothing and leaves the tool in status 1. The deselecting window drawn left to right
// drops only inside.
TEST_F(EditSelect, WindowAddsToAndRemovesFromTheSelection) {
    DV_Line* kept = addLine(400, 400, 450, 400, true);
    DV_Line* inside = addLine(120, 120, 180, 120);
    DV_Line* crossing = addLine(150, 150, 300, 150);
    auto* tool = start(new DV_ActionSelectWindow(graphic, *view, true));
    input->drag(100, 100, 200, 200);
    EXPECT_TRUE(kept->isSelected());
    EXPECT_TRUE(inside->isSelected());
    EXPECT_FALSE(crossing->isSelected());
    EXPECT_EQ(tool->getStatus(), 0); // ready for the next window
    input->drag(200, 200, 100, 100); // right to left: crossing too
    EXPECT_TRUE(crossing->isSelected());
    // Too short: nothing, and the tool waits for the second corner.
    input->drag(10, 10, 15, 15);
    EXPECT_EQ(tool->getStatus(), 1);
    view->killAllActions();

    start(new DV_ActionSelectWindow(graphic, *view, false));
    input->drag(100, 100, 200, 200);
    EXPECT_FALSE(inside->isSelected());
    EXPECT_TRUE(crossing->isSelected());
    EXPECT_TRUE(kept->isSelected());
}

// Endpoint snapping is off, so points land where they are clicked. The first click's press and
// release coincide, so the tool waits in status 1. The second click draws a line from (50, 150) to
// (200, 150), which crosses a at x 100 and b at x 150 but not c at x 300.
TEST_F(EditSelect, LineSelectsWhatItCrossesWithFreePoints) {
    DV_Line* a = addLine(100, 100, 100, 200);
    DV_Line* b = addLine(150, 100, 150, 200);
    DV_Line* c = addLine(300, 100, 300, 200);
    auto* tool = start(new DV_ActionSelectIntersected(graphic, *view, true));
    EXPECT_FALSE(tool->getSnapMode().snapEndpoint);
    input->click(50, 150);  // the release is too close to the press: still waiting
    EXPECT_EQ(tool->getStatus(), 1);
    input->click(200, 150);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(c->isSelected());
    EXPECT_FALSE(view->notified.empty());
}

// Select all and invert both finish at once, and each notifies the view once, two notifications in
// all. Select all reports a count of 2, and invert leaves nothing selected.
TEST_F(EditSelect, AllThenInvertLeavesNothingAndBothRefreshTheList) {
    addLine(100, 100, 200, 100);
    addLine(100, 200, 200, 200);
    EXPECT_EQ(start(new DV_ActionSelectAll(graphic, *view, true)), nullptr);
    EXPECT_EQ(liveSelected().size(), 2u);
    EXPECT_EQ(factory.lastCount, 2);
    EXPECT_EQ(start(new DV_ActionSelectInvert(graphic, *view)), nullptr);
    EXPECT_EQ(liveSelected().size(), 0u);
    EXPECT_EQ(view->notified.size(), 2u);
}

// A layer pick on the line leaves its selection unchanged.
TEST_F(EditSelect, LayerPickChangesNothing) {
    DV_Line* a = addLine(100, 100, 200, 100);
    start(new DV_ActionSelectLayer(graphic, *view));
    input->click(150, 100);
    EXPECT_FALSE(a->isSelected());
}

// Starting the contour pick while the window pick is running ends the window pick. Exactly one
// unfinished action remains, and the contour pick is current.
TEST_F(EditSelect, HandlerKillsRunningSelectionToolsBeforeANewOne) {
    handler.setCurrentAction(DV2::ActionSelectWindow);
    handler.setCurrentAction(DV2::ActionSelectContour);
    int selectionTools = 0;
    for (DV_ActionInterface* a : view->getEventHandler()->getCurrentActions())
        if (!a->isFinished()) ++selectionTools;
    EXPECT_EQ(selectionTools, 1);
    EXPECT_EQ(view->getCurrentAction()->rtti(), DV2::ActionSelectContour);
}

} // namespace
