// Trim, trim by amount, cut, stretch, offset, bevel and round, driven by clicks and typed
// words, on the drawing and its undo history.

#include <cmath>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_mtext.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_preview.h"
#include "interaction/modify/dv_actionmodifytrim.h"
#include "support/tool_testkit.h"

namespace {

// Adds two lookups over the live children, so results can be found by type or by end point
// wherever they sit in child order.
class ModifyTrim : public ToolFixture {
protected:
    // Counts live children of one entity type, for example the two pieces of a cut line.
    int countType(DV2::EntityType t) const {
        int n = 0;
        for (DV_Entity* e : live())
            if (e->entityType() == t) ++n;
        return n;
    }
    // The live line that starts at p (either end).
    DV_Entity* lineAt(const DV_Vector& p) const {
        // Returns the first live line with either end on p, or nullptr. Callers use it to find a
        // trimmed line by the end that did not move.
        for (DV_Entity* e : live())
            if (e->entityType() == DV2::EntityLine && (e->startPoint().equals2D(p) || e->endPoint().equals2D(p)))
                return e;
        return nullptr;
    }
};

// The vertical limit at x = 100 crosses both horizontal lines. Clicking at x = 60 keeps the left
// part, so each line now ends at x = 100, and each trim is its own undo cycle.
TEST_F(ModifyTrim, OneLimitTrimsOneEntityAfterAnother) {
    DV_Line* limit = addLine(100, 0, 100, 200);
    addLine(50, 50, 150, 50);
    addLine(50, 150, 150, 150);
    // false picks the single-limit form; true, in the next test, trims both picked entities.
    auto* tool = start(new DV_ActionModifyTrim(graphic, *view, false));
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Select limiting entity"));
    input->click(100, 100);
    // The limit stays highlighted across trims, and the tool stays in status 1 for the next
    // entity.
    EXPECT_TRUE(limit->isHighlighted());
    // The clicked side stays.
    input->click(60, 50);
    input->click(60, 150);
    EXPECT_EQ(tool->getStatus(), 1);
    EXPECT_TRUE(limit->isHighlighted());
    ASSERT_NE(lineAt(DV_Vector(50, 50)), nullptr);
    EXPECT_TRUE(lineAt(DV_Vector(50, 50))->endPoint().equals2D(DV_Vector(100, 50)));
    EXPECT_TRUE(lineAt(DV_Vector(50, 150))->endPoint().equals2D(DV_Vector(100, 150)));
    EXPECT_EQ(graphic.countUndoCycles(), 2);
    // The first right click drops the limit and its highlight, and the second ends the tool.
    input->click(0, 0, Qt::RightButton);
    EXPECT_FALSE(limit->isHighlighted());
    input->click(0, 0, Qt::RightButton);
    EXPECT_FALSE(view->getEventHandler()->isValid(tool));
}

// The clicks at (20, 50) and (100, 20) pick which part of each line stays. Both lines are cut back
// to their crossing at (100, 50) in one undo cycle. The tool then returns to status 0 with its
// first prompt.
TEST_F(ModifyTrim, BothTrimsThePairAndStartsOver) {
    DV_Line* first = addLine(0, 50, 150, 50);
    addLine(100, 0, 100, 200);
    auto* tool = start(new DV_ActionModifyTrim(graphic, *view, true));
    input->click(20, 50);
    input->click(100, 20);
    EXPECT_EQ(tool->getStatus(), 0);
    EXPECT_FALSE(first->isHighlighted());
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Select first trim entity"));
    EXPECT_TRUE(lineAt(DV_Vector(0, 50))->endPoint().equals2D(DV_Vector(100, 50)));
    EXPECT_TRUE(lineAt(DV_Vector(100, 0))->endPoint().equals2D(DV_Vector(100, 50)));
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

TEST_F(ModifyTrim, TrimByTotalLengthAndByATypedAmount) {
    addLine(0, 0, 50, 0);
    auto* tool = start(new DV_ActionModifyTrimAmount(graphic, *view));
    tool->setByTotal(true);
    tool->setDistance(-30);
    input->click(45, 0);
    ASSERT_EQ(live().size(), 1u);
    EXPECT_NEAR(live()[0]->length(), 30, 1e-9);
    EXPECT_TRUE(live()[0]->startPoint().equals2D(DV_Vector(0, 0)));

    tool->setByTotal(false);
    input->type(QStringLiteral("2*5"));
    EXPECT_NEAR(tool->getDistance(), 10, 1e-12);
    input->click(2, 0);
    EXPECT_NEAR(live()[0]->length(), 40, 1e-9);
    EXPECT_TRUE(live()[0]->startPoint().equals2D(DV_Vector(-10, 0)));
    // A click where no entity lies reports that nothing was found.
    input->click(300, 300);
    EXPECT_EQ(factory.messages.last(), QStringLiteral("No entity found. "));
}

TEST_F(ModifyTrim, CutOnlyOnTheEntityAndOnlyWhatCanBeCut) {
    // The point (40, 0.2) lies off the line and is refused with a message and no undo cycle. After
    // zooming to factor 100, the point (40, 0.05) is accepted, the original is undone and two line
    // pieces replace it.
    view->setFactor(10.0); // tenths of a unit are whole pixels
    DV_Line* l = addLine(0, 0, 50, 0);
    auto* tool = start(new DV_ActionModifyCut(graphic, *view));
    input->click(25, 0);
    EXPECT_TRUE(l->isHighlighted());
    EXPECT_EQ(tool->getStatus(), 1);
    input->click(40, 0.2);
    ASSERT_EQ(factory.messages.size(), 1);
    EXPECT_EQ(factory.messages.last(), QStringLiteral("Cutting point is not on entity."));
    EXPECT_EQ(graphic.countUndoCycles(), 0);
    view->setFactor(100.0);
    input->click(40, 0.05);
    EXPECT_TRUE(l->isUndone());
    EXPECT_EQ(countType(DV2::EntityLine), 2);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    EXPECT_EQ(tool->getStatus(), 0);

    // A polyline is not among the cuttable types. A click on it at (1, 2) reports the allowed
    // types and leaves the tool in status 0.
    auto* p = new DV_Polyline(&graphic, DV_PolylineData(DV_Vector(false), DV_Vector(false), false));
    p->addVertex(DV_Vector(0, 2));
    p->addVertex(DV_Vector(3, 2));
    graphic.addEntity(p);
    input->click(1, 2);
    EXPECT_EQ(factory.messages.last(),
              QStringLiteral("Entity must be a line, arc, circle, ellipse or interpolation spline."));
    EXPECT_EQ(tool->getStatus(), 0);
}

// The window from (90, -10) to (110, 10) holds only the end (100, 0). Reference (100, 0) and
// target (100, 30) move that end by (0, 30) while the start stays at (0, 0), in one undo cycle.
TEST_F(ModifyTrim, StretchMovesOnlyTheEndsInTheWindow) {
    addLine(0, 0, 100, 0);
    auto* tool = start(new DV_ActionModifyStretch(graphic, *view));
    input->click(90, -10);
    input->move(110, 10);
    EXPECT_GT(tool->getPreview()->count(), 0u);
    input->click(110, 10);
    input->click(100, 0);
    input->move(100, 30);
    input->click(100, 30);
    ASSERT_EQ(live().size(), 1u);
    EXPECT_TRUE(live()[0]->startPoint().equals2D(DV_Vector(0, 0)));
    EXPECT_TRUE(live()[0]->endPoint().equals2D(DV_Vector(100, 30)));
    EXPECT_EQ(tool->getStatus(), 0);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

// The offset tool binds its distance to the options bar, so writing 5 through the pointer sets it.
// The mouse below the line at y = -20 puts the copy at y = -5. The original stays but is
// deselected, and the copy becomes the selection.
TEST_F(ModifyTrim, OffsetCopiesToTheSideOfTheMouse) {
    DV_Line* l = addLine(0, 0, 100, 0, true);
    auto* tool = start(new DV_ActionModifyOffset(graphic, *view));
    ASSERT_NE(factory.offsetDistance, nullptr); // the bar is bound to the distance
    *factory.offsetDistance = 5;
    input->move(50, -20);
    EXPECT_EQ(tool->getPreview()->count(), 1u);
    input->click(50, -20);
    EXPECT_FALSE(view->getEventHandler()->isValid(tool));
    ASSERT_EQ(live().size(), 2u);
    EXPECT_FALSE(l->isUndone());
    EXPECT_FALSE(l->isSelected());
    EXPECT_TRUE(live()[1]->startPoint().equals2D(DV_Vector(0, -5)));
    EXPECT_TRUE(live()[1]->isSelected());
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

// Moves that pick the same sides keep the preview; a move to another side remakes it, and
// every preview is the offset the click then adds.
TEST_F(ModifyTrim, OffsetPreviewFollowsTheSideOfEachPolyline) {
    auto* square = new DV_Polyline(&graphic);
    square->appendPoints(DV_VectorSolutions({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    square->setClosed(true);
    graphic.addEntity(square);
    square->setSelected(true);
    auto* tool = start(new DV_ActionModifyOffset(graphic, *view));
    ASSERT_NE(factory.offsetDistance, nullptr);
    *factory.offsetDistance = 5;
    // Recomputes the preview's bounds before reading them, because the preview can change from one
    // move to the next.
    auto previewBox = [&] {
        DV_Preview* p = tool->getPreview();
        p->computeBounds();
        return std::make_pair(p->getMin(), p->getMax());
    };
    input->move(50, 50); // inside: shrinks
    // The entity pointer is kept to show that a move on the same side reuses the preview instead
    // of rebuilding it.
    const DV_Entity* shown = tool->getPreview()->firstEntity();
    EXPECT_TRUE(previewBox().first.equals2D(DV_Vector(5, 5)));
    input->move(60, 40); // still inside: the same preview
    EXPECT_EQ(tool->getPreview()->firstEntity(), shown);
    input->move(150, 50); // outside: grows
    // Outside the square the offset grows it by 5 on every side, giving a box from (-5, -5) to
    // (105, 105).
    EXPECT_TRUE(previewBox().first.equals2D(DV_Vector(-5, -5)));
    EXPECT_TRUE(previewBox().second.equals2D(DV_Vector(105, 105)));
    *factory.offsetDistance = 10; // a new distance is seen at the next move
    input->move(160, 50);
    // The next move picks up the distance 10, and the click adds exactly that preview, whose box
    // starts at (-10, -10).
    EXPECT_TRUE(previewBox().first.equals2D(DV_Vector(-10, -10)));
    input->click(160, 50);
    ASSERT_EQ(live().size(), 2u);
    live()[1]->computeBounds();
    EXPECT_TRUE(live()[1]->getMin().equals2D(DV_Vector(-10, -10)));
}

// The distance is never written through the bar here. The click adds nothing, records no undo
// cycle, reports one message and leaves the tool running.
TEST_F(ModifyTrim, OffsetByZeroIsRefused) {
    addLine(0, 0, 100, 0, true);
    auto* tool = start(new DV_ActionModifyOffset(graphic, *view));
    input->move(50, -20);
    input->click(50, -20);
    EXPECT_EQ(live().size(), 1u);
    EXPECT_EQ(graphic.countUndoCycles(), 0);
    EXPECT_EQ(factory.messages.size(), 1);
    EXPECT_TRUE(view->getEventHandler()->isValid(tool));
}

// A selected text is not a curve, so the interactive offset starts the selection step instead.
// With nothing selected, the direct form ends at once and the handler returns nullptr.
TEST_F(ModifyTrim, OffsetStartsBySelectingCurvesOrEndsWithoutASelection) {
    auto* text = new DV_MText(&graphic, DV_MTextData());
    graphic.addEntity(text);
    text->setSelected(true);
    PW_ActionHandler handler;
    handler.setView(view.get());
    handler.setDocument(&graphic);
    DV_ActionInterface* t = handler.setCurrentAction(DV2::ActionModifyOffset);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rtti(), DV2::ActionSelect);
    view->killAllActions();
    text->setSelected(false);
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionModifyOffsetDirect), nullptr);
}

TEST_F(ModifyTrim, BevelTakesTypedLengthsAndChamfersTheCorner) {
    addLine(0, 0, 100, 0);
    addLine(0, 0, 0, 100);
    auto* tool = start(new DV_ActionModifyBevel(graphic, *view));
    // Typing length1 enters status 2 with its prompt, and the number returns the tool to status 0.
    // length2 works the same way, and trim toggles the flag without changing the status.
    input->type(QStringLiteral("length1"));
    EXPECT_EQ(tool->getStatus(), 2);
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Enter length 1:"));
    input->type(QStringLiteral("20"));
    EXPECT_EQ(tool->getStatus(), 0);
    input->type(QStringLiteral("length2"));
    input->type(QStringLiteral("10"));
    EXPECT_NEAR(tool->getLength1(), 20, 1e-12);
    EXPECT_NEAR(tool->getLength2(), 10, 1e-12);
    const bool trim = tool->isTrimOn();
    input->type(QStringLiteral("trim"));
    EXPECT_NE(tool->isTrimOn(), trim);
    EXPECT_EQ(tool->getStatus(), 0);
    // With trim off, both lines stay whole. The chamfer is a third line joining points 20 and 10
    // from the corner, one on each line, so it is hypot(20, 10), about 22.36, long.
    tool->setTrim(false);

    input->move(60, 0);
    input->click(60, 0);
    // The tool is in status 1 after the first entity and back in status 0 once the second entity
    // gets its chamfer.
    EXPECT_EQ(tool->getStatus(), 1);
    input->move(0, 60);
    input->click(0, 60);
    EXPECT_EQ(tool->getStatus(), 0);
    ASSERT_EQ(countType(DV2::EntityLine), 3);
    DV_Entity* chamfer = live().back();
    EXPECT_NEAR(chamfer->length(), std::hypot(20.0, 10.0), 1e-9);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

TEST_F(ModifyTrim, RoundShowsTheArcAndFilletsWithTheTypedRadius) {
    addLine(0, 0, 100, 0);
    addLine(0, 0, 0, 100);
    auto* tool = start(new DV_ActionModifyRound(graphic, *view));
    input->move(60, 0);
    // Typing radius enters status 2, and the number returns the tool to status 0.
    input->type(QStringLiteral("radius"));
    EXPECT_EQ(tool->getStatus(), 2);
    input->type(QStringLiteral("10"));
    EXPECT_EQ(tool->getStatus(), 0);
    const bool trim = tool->isTrimOn();
    input->type(QStringLiteral("trim"));
    EXPECT_NE(tool->isTrimOn(), trim);
    tool->setTrim(true);

    input->move(60, 0);
    input->click(60, 0);
    input->move(0, 60);
    // While the second line is under the mouse, the arc exists only in the preview; the drawing
    // gets it on the click.
    ASSERT_EQ(tool->getPreview()->count(), 1u);
    EXPECT_EQ(tool->getPreview()->firstEntity()->entityType(), DV2::EntityArc);
    EXPECT_EQ(countType(DV2::EntityArc), 0);
    input->click(0, 60);
    ASSERT_EQ(countType(DV2::EntityArc), 1);
    for (DV_Entity* e : live())
        if (e->entityType() == DV2::EntityArc) EXPECT_NEAR(e->radius(), 10, 1e-9);
    // Trimmed: the lines now end where the arc touches them.
    EXPECT_NE(lineAt(DV_Vector(10, 0)), nullptr);
    EXPECT_NE(lineAt(DV_Vector(0, 10)), nullptr);
    // The fillet and both trims together make a single undo cycle.
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

} // namespace
