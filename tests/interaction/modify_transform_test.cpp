// Move, rotate, scale, mirror and move-and-rotate driven by clicks, typed points and a
// scripted dialog; each checked on the resulting geometry and the undo history.

#include <cmath>

#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_preview.h"
#include "interaction/modify/dv_actionmodifytransform.h"
#include "interaction/modify/dv_modifytools.h"
#include "support/tool_testkit.h"

namespace {

// Adds one helper to the shared tool fixture. Move results are checked by index into the live
// children, which stay in child order, so index 0 is the original and later indices are the
// copies.
class ModifyTransform : public ToolFixture {
protected:
    // The lines that are not undone, by their start point.
    std::vector<DV_Vector> liveStarts() const {
        std::vector<DV_Vector> out;
        for (DV_Entity* e : live()) out.push_back(e->startPoint());
        return out;
    }
};

// Reference (100, 100) and target (110, 100) give an offset of (10, 0). With three copies from the
// dialog, copy i should start at (100 + 10i, 100), so the third lands at (130, 100).
TEST_F(ModifyTransform, MoveMakesNumberedCopiesInOneUndoStep) {
    DV_Line* a = addLine(100, 100, 150, 100, true);
    // Returning true accepts the scripted dialog. With no callback set, the factory answers false,
    // and the cancel test relies on that.
    factory.onMove = [](DV_MoveData& d) {
        d.number = 3;
        return true;
    };
    auto* tool = start(new DV_ActionModifyMove(graphic, *view));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Specify reference point"));
    input->click(100, 100);
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Specify target point"));
    input->move(110, 100);
    // After the reference point, moving the mouse must already draw something in the preview
    // before the target is fixed.
    EXPECT_GT(tool->getPreview()->count(), 0u);
    input->click(110, 100);
    // An accepted dialog ends the tool, so the event handler no longer knows it.
    EXPECT_FALSE(view->getEventHandler()->isValid(tool));

    const std::vector<DV_Vector> starts = liveStarts();
    ASSERT_EQ(starts.size(), 4u);
    // The original stays live and unselected while the three copies become the selection;
    // lastCount is that count as sent to the selection widget.
    EXPECT_FALSE(a->isUndone());
    EXPECT_FALSE(a->isSelected());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(starts[i].equals2D(DV_Vector(100 + 10 * i, 100)));
    EXPECT_EQ(liveSelected().size(), 3u);
    // All copies share one undo cycle, so the single undo below removes every copy and leaves only
    // the original line.
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    EXPECT_EQ(factory.lastCount, 3);
    ASSERT_TRUE(graphic.undo());
    EXPECT_EQ(live().size(), 1u);
}

// fromDialog is the count the scripted dialog writes back, and copies is the count the tool should
// actually make. message is the one command message expected, or null when none should appear.
struct CopiesCase {
    const char* name;
    int fromDialog;
    int copies;
    const char* message;
};

class ModifyTransformCopies : public ModifyTransform, public ::testing::WithParamInterface<CopiesCase> {};

// Typed points replace the clicks: "0,0" is the reference and "@5,0" is relative to it, giving an
// offset of (5, 0).
TEST_P(ModifyTransformCopies, RefusedCountsAreCorrectedAndReported) {
    const CopiesCase& c = GetParam();
    addLine(100, 100, 150, 100, true);
    factory.onMove = [&c](DV_MoveData& d) {
        d.number = c.fromDialog;
        return true;
    };
    start(new DV_ActionModifyMove(graphic, *view));
    input->type(QStringLiteral("0,0"));
    input->type(QStringLiteral("@5,0"));
    EXPECT_EQ(int(live().size()), 1 + c.copies);
    if (c.message)
        EXPECT_EQ(factory.messages, QStringList{QString::fromUtf8(c.message)});
    else
        EXPECT_TRUE(factory.messages.isEmpty());
    // The last live child is the last copy, shifted copies times by 5. With 100 copies it starts
    // at (600, 100).
    EXPECT_TRUE(live().back()->startPoint().equals2D(DV_Vector(100 + 5 * c.copies, 100)));
}

// A dialog count of -1 is replaced by one copy and -100 by a hundred, each with a message naming
// the count used. A count of 2 is kept without any message.
INSTANTIATE_TEST_SUITE_P(Counts, ModifyTransformCopies,
                         ::testing::Values(CopiesCase{"Zero", -1, 1, "Invalid number of copies, use 1 "},
                                           CopiesCase{"TooMany", -100, 100, "Invalid number of copies, use 100 "},
                                           CopiesCase{"Two", 2, 2, nullptr}),
                         [](const ::testing::TestParamInfo<CopiesCase>& i) { return std::string(i.param.name); });

// No onMove callback is set, so the dialog reports a cancel and the tool waits in status 2 with an
// empty mouse prompt. Each right click then steps back one status, from 2 to 1 to 0, and the last
// one ends the tool without any undo cycle.
TEST_F(ModifyTransform, CancelledDialogWaitsAndRightClicksStepBack) {
    addLine(100, 100, 150, 100, true);
    auto* tool = start(new DV_ActionModifyMove(graphic, *view));
    input->click(100, 100);
    input->click(120, 100);
    EXPECT_EQ(tool->getStatus(), 2);
    EXPECT_TRUE(factory.lastLeft().isEmpty());
    input->click(0, 0, Qt::RightButton);
    EXPECT_EQ(tool->getStatus(), 1);
    input->click(0, 0, Qt::RightButton);
    EXPECT_EQ(tool->getStatus(), 0);
    input->click(0, 0, Qt::RightButton);
    EXPECT_FALSE(view->getEventHandler()->isValid(tool));
    EXPECT_EQ(graphic.countUndoCycles(), 0);
}

// Centre (0, 0), reference (100, 0) and target (0, 100) make a quarter turn. The dialog is
// therefore offered pi/2, and the line from (100, 0) to (150, 0) ends up from (0, 100) to (0,
// 150).
TEST_F(ModifyTransform, RotateTakesTheAngleFromReferenceToTarget) {
    addLine(100, 0, 150, 0, true);
    double offered = -1;
    factory.onRotate = [&offered](DV_RotateData& d) {
        offered = d.angle;
        return true;
    };
    start(new DV_ActionModifyRotate(graphic, *view));
    input->click(0, 0);    // centre
    input->click(100, 0);  // reference
    input->click(0, 100);  // target: a quarter turn
    EXPECT_NEAR(offered, M_PI / 2, 1e-12);
    // Only one line is live, so the rotated line takes the place of the original rather than
    // adding to it.
    ASSERT_EQ(live().size(), 1u);
    EXPECT_TRUE(live()[0]->startPoint().equals2D(DV_Vector(0, 100)));
    EXPECT_TRUE(live()[0]->endPoint().equals2D(DV_Vector(0, 150)));
}

// With the reference on the centre no direction can be measured, so the dialog is offered an angle
// of 0. Returning false leaves the tool waiting in status 3.
TEST_F(ModifyTransform, ReferenceOnTheCentreOpensTheDialogWithAngleZero) {
    addLine(100, 0, 150, 0, true);
    int asked = 0;
    factory.onRotate = [&asked](DV_RotateData& d) {
        ++asked;
        EXPECT_EQ(d.angle, 0.0);
        return false;
    };
    auto* tool = start(new DV_ActionModifyRotate(graphic, *view));
    input->click(10, 10);
    input->click(10, 10);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(tool->getStatus(), 3);
}

// Each case adds a line from (0, 0) to (20, 0) and a zero-length line at (0, 10), so the selection
// box has centre (10, 5). A left quarter turn about it sends (0, 0) to (15, -5) and (20, 0) to
// (15, 15). The two mirrors flip across y = 5 and x = 10.
TEST_F(ModifyTransform, QuarterTurnsAndFlipsWorkAtOnceAboutTheSelectionCentre) {
    struct Case {
        int id;
        DV_Vector start, end;
    };
    // The selection box is (0, 0) to (20, 10): the line along its bottom edge.
    const Case cases[] = {{DV2::ActionModifyRotateLeft90, {15, -5}, {15, 15}},
                          {DV2::ActionModifyRotateRight90, {5, 15}, {5, -5}},
                          {DV2::ActionModifyMirrorHorizontal, {0, 10}, {20, 10}},
                          {DV2::ActionModifyMirrorVertical, {20, 0}, {0, 0}}};
    PW_ActionHandler handler;
    handler.setView(view.get());
    handler.setDocument(&graphic);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Earlier results are marked undone, so each case starts with just its two new, selected
        // lines.
        for (DV_Entity* e : live()) e->setUndoState(true);
        addLine(0, 0, 20, 0, true);
        addLine(0, 10, 0, 10, true); // a point-like line that stretches the box upwards
        const int cycles = graphic.countUndoCycles();
        EXPECT_EQ(handler.setCurrentAction(c.id), nullptr); // ended inside init
        // Each immediate form adds exactly one undo cycle.
        EXPECT_EQ(graphic.countUndoCycles(), cycles + 1);
        ASSERT_EQ(live().size(), 2u);
        EXPECT_TRUE(live()[0]->startPoint().equals2D(c.start));
        EXPECT_TRUE(live()[0]->endPoint().equals2D(c.end));
    }
}

// The line is not selected, so neither immediate form does anything: no undo cycle is recorded and
// no entity is added.
TEST_F(ModifyTransform, ImmediateFormsNeedASelection) {
    addLine(0, 0, 20, 0);
    PW_ActionHandler handler;
    handler.setView(view.get());
    handler.setDocument(&graphic);
    for (int id : {DV2::ActionModifyRotateLeft90, DV2::ActionModifyMirrorVertical})
        EXPECT_EQ(handler.setCurrentAction(id), nullptr);
    EXPECT_EQ(graphic.countUndoCycles(), 0);
    EXPECT_EQ(live().size(), 1u);
}

// factor is what the scripted dialog returns. changes says whether the line gets scaled, and
// refused says whether one message reports a refusal.
struct ScaleCase {
    const char* name;
    DV_Vector factor;
    bool changes;
    bool refused;
};

class ModifyTransformScale : public ModifyTransform, public ::testing::WithParamInterface<ScaleCase> {};

// A single click gives the scale centre (0, 0); with factor (2, 2) the end (20, 10) goes to (40,
// 20). In every case the tool ends after the dialog.
TEST_P(ModifyTransformScale, FactorsFromTheDialog) {
    const ScaleCase& c = GetParam();
    addLine(10, 10, 20, 10, true);
    factory.onScale = [&c](DV_ScaleData& d) {
        d.factor = c.factor;
        return true;
    };
    auto* tool = start(new DV_ActionModifyScale(graphic, *view));
    input->click(0, 0);
    EXPECT_FALSE(view->getEventHandler()->isValid(tool));
    EXPECT_EQ(graphic.countUndoCycles(), c.changes ? 1 : 0);
    EXPECT_EQ(factory.messages.size(), c.refused ? 1 : 0);
    if (c.changes) EXPECT_TRUE(live()[0]->endPoint().equals2D(DV_Vector(20 * c.factor.x, 10 * c.factor.y)));
}

// An unreadable factor and an infinite one are dropped without a message, and a zero x factor is
// refused with one message. Only (2, 2) scales the line.
INSTANTIATE_TEST_SUITE_P(Factors, ModifyTransformScale,
                         ::testing::Values(ScaleCase{"Double", {2, 2}, true, false},
                                           ScaleCase{"Unreadable", DV_Vector(false), false, false},
                                           ScaleCase{"ZeroX", {0, 2}, false, true},
                                           ScaleCase{"NotFinite", {INFINITY, 1}, false, false}),
                         [](const ::testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });

// The axis through (0, 0) and (0, 50) is the y axis, so x changes sign: (10, 10) maps to (-10, 10)
// and (20, 30) to (-20, 30). copy keeps the original live beside the mirrored line.
TEST_F(ModifyTransform, MirrorAboutTwoPointsKeepingTheOriginal) {
    DV_Line* a = addLine(10, 10, 20, 30, true);
    factory.onMirror = [](DV_MirrorData& d) {
        d.copy = true;
        return true;
    };
    start(new DV_ActionModifyMirror(graphic, *view));
    input->click(0, 0);
    input->move(0, 50);
    input->click(0, 50);
    ASSERT_EQ(live().size(), 2u);
    EXPECT_FALSE(a->isUndone());
    EXPECT_TRUE(live()[1]->startPoint().equals2D(DV_Vector(-10, 10)));
    EXPECT_TRUE(live()[1]->endPoint().equals2D(DV_Vector(-20, 30)));
}

// The options panel is requested for this tool at start. After the reference click, typed words
// drive the status: help gives one message ending in angle, and ANGLE in any case opens angle
// entry in status 3. An expression that fails to parse reports an error and returns to status 1.
TEST_F(ModifyTransform, MoveRotateTakesATypedAngleAndReturns) {
    addLine(10, 0, 20, 0, true);
    factory.onMoveRotate = [](DV_MoveRotateData&) { return true; };
    auto* tool = start(new DV_ActionModifyMoveRotate(graphic, *view));
    EXPECT_EQ(factory.optionsTool, tool);
    input->click(10, 0);
    EXPECT_EQ(tool->getStatus(), 1);
    input->type(QStringLiteral("help"));
    ASSERT_EQ(factory.messages.size(), 1);
    EXPECT_TRUE(factory.messages[0].endsWith(QStringLiteral("angle")));
    input->type(QStringLiteral("ANGLE"));
    EXPECT_EQ(tool->getStatus(), 3);
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Enter rotation angle:"));
    input->type(QStringLiteral("4x"));
    EXPECT_EQ(factory.messages.last(), QStringLiteral("Not a valid expression"));
    EXPECT_EQ(tool->getStatus(), 1);
    input->type(QStringLiteral("angle"));
    // Typed degrees are stored in radians: 45*2 is 90 degrees, or pi/2. The tool stays in status
    // 1, waiting for the target.
    input->type(QStringLiteral("45*2"));
    EXPECT_NEAR(tool->getAngle(), M_PI / 2, 1e-12);
    EXPECT_EQ(tool->getStatus(), 1);
    // Target (10, 10) moves the line by (0, 10), so it runs from (10, 10) to (20, 10). The quarter
    // turn about (10, 10) then sends (20, 10) to (10, 20).
    input->click(10, 10);
    ASSERT_EQ(live().size(), 1u);
    // Moved by (0, 10), then turned about the moved reference point.
    EXPECT_TRUE(live()[0]->startPoint().equals2D(DV_Vector(10, 10)));
    EXPECT_TRUE(live()[0]->endPoint().equals2D(DV_Vector(10, 20)));
    // Unlike move, this tool leaves its result unselected.
    EXPECT_FALSE(live()[0]->isSelected());
}

// With nothing selected, each of the five interactive forms starts the selection tool instead, and
// killAllActions clears it before the next id. Once the line is selected, mirror starts as itself.
TEST_F(ModifyTransform, HandlerStartsTheSelectionStepWhenNothingIsSelected) {
    addLine(0, 0, 10, 0);
    PW_ActionHandler handler;
    handler.setView(view.get());
    handler.setDocument(&graphic);
    for (int id : {DV2::ActionModifyMove, DV2::ActionModifyRotate, DV2::ActionModifyScale,
                   DV2::ActionModifyMirror, DV2::ActionModifyMoveRotate}) {
        SCOPED_TRACE(id);
        DV_ActionInterface* t = handler.setCurrentAction(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rtti(), DV2::ActionSelect);
        view->killAllActions();
    }
    graphic.firstEntity()->setSelected(true);
    DV_ActionInterface* t = handler.setCurrentAction(DV2::ActionModifyMirror);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rtti(), DV2::ActionModifyMirror);
}

} // namespace
