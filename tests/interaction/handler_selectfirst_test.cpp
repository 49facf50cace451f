/*
 * Checks how the action handler turns an action id into a tool. The fixture registers counting
 * tools, so each build request lands in the log. The tests then read whether a selection step was
 * started with a follow-up id, whether the tool was built at once, or whether the request was
 * refused, silently or with a hint. Selections are lines added through addLine, and loops kill all
 * view actions between ids so one run's tool never reaches the next. The last three suites check
 * the action table itself and the registry when the handler's own builders are used instead of
 * counting ones.
 */
#include "handler_testutil.h"
#include "interaction/input/dv_actiontypes.h"
#include "tests/engine/entity_fixture.h"

namespace {

using HandlerSelect = HandlerFixture;

// Pairs whose first id starts the selection step when nothing is selected.
TEST_F(HandlerSelect, PairsStartSelectionStepThenTheirFollowUp) {
    // Each entry is {id asked for, follow-up expected}. The drawing is empty here, so every first
    // id meets an empty selection.
    const std::pair<int, int> pairs[] = {
        {20, 21},   {131, 132}, {137, 138}, {139, 140}, {141, 142}, {143, 144}, {145, 146},
        {147, 148}, {159, 160}, {181, 182}, {205, 206}, {236, 237}, {238, 239}, {240, 241},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.first);
        // Clearing per pair makes index 0 the call made for this pair alone.
        log.clear();
        ASSERT_NE(handler.setCurrentAction(p.first), nullptr);
        // Exactly one build means only the selection tool was requested, not also the tool of
        // p.first.
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_EQ(log.calls[0].id, DV2::ActionSelect);
        // The selection request must name the follow-up id and point back to this handler.
        EXPECT_EQ(log.calls[0].followUp, p.second);
        EXPECT_EQ(log.calls[0].handler, &handler);
        // What the selection step does once the user confirms.
        ASSERT_NE(handler.setCurrentAction(p.second), nullptr);
        // Asked for directly, the follow-up builds its own tool, so the last logged id is the
        // follow-up and not ActionSelect.
        EXPECT_EQ(log.lastId(), p.second);
        // Without this, a still-running selection step would be the current action when the next
        // pair starts.
        view->killAllActions();
    }
}

// With one line selected, these first ids skip the selection step, and the logged request carries
// the asked id itself.
TEST_F(HandlerSelect, WithASelectionThePairBuildsItsToolAtOnce) {
    addLine(true);
    for (int id : {20, 137, 143, 240}) {
        SCOPED_TRACE(id);
        log.clear();
        ASSERT_NE(handler.setCurrentAction(id), nullptr);
        EXPECT_EQ(log.lastId(), id);
        view->killAllActions();
    }
}

TEST_F(HandlerSelect, AlwaysSelectFirstAndOrderTypeIsKept) {
    addLine(true);
    addLine(true);
    // Order raise goes through selection even with two lines selected. The follow-up is
    // ActionOrderDirect, and the handler keeps ActionOrderRaise as the order type.
    ASSERT_NE(handler.setCurrentAction(DV2::ActionOrderRaise), nullptr);
    EXPECT_EQ(log.calls.back().id, DV2::ActionSelect);
    EXPECT_EQ(log.calls.back().followUp, DV2::ActionOrderDirect);
    EXPECT_EQ(handler.getOrderType(), DV2::ActionOrderRaise);
    // The direct step's context must carry the stored order type, or the raise would be lost
    // across the selection step.
    ASSERT_NE(handler.setCurrentAction(DV2::ActionOrderDirect), nullptr);
    EXPECT_EQ(log.calls.back().orderType, DV2::ActionOrderRaise);

    // Delete also selects first despite the selection, with ActionModifyDeleteQuick as follow-up.
    ASSERT_NE(handler.setCurrentAction(DV2::ActionModifyDelete), nullptr);
    EXPECT_EQ(log.calls.back().followUp, DV2::ActionModifyDeleteQuick);
}

// One row of the count table: the id, how many selected lines exist before asking, and whether a
// tool must be built.
struct CountCase {
    int id;
    int selected;
    bool builds;
};

TEST_F(HandlerSelect, MinimumSelectionCounts) {
    // Paired rows bracket a minimum. For example, {24, 1, false} and {24, 2, true} show that id 24
    // is refused with one selected line and built with two. Rows of 0 and true need no selection.
    const CountCase cases[] = {
        {18, 0, false},  {18, 1, true},   {44, 0, false},  {44, 1, true},  {24, 1, false},
        {24, 2, true},   {27, 1, false},  {220, 1, true},  {220, 0, false}, {224, 2, false},
        {224, 3, true},  {225, 2, false}, {226, 2, true},  {228, 0, false}, {231, 1, true},
        {247, 0, false}, {247, 1, true},  {19, 0, true},   {85, 0, true},  {150, 0, true},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " with " << c.selected);
        // Emptying the drawing per row keeps counts from adding up across rows.
        graphic.clear();
        for (int i = 0; i < c.selected; ++i) addLine(true);
        log.clear();
        DV_ActionInterface* tool = handler.setCurrentAction(c.id);
        EXPECT_EQ(tool != nullptr, c.builds);
        // A refused id must never reach the registry, and a built one makes exactly one request.
        EXPECT_EQ(log.calls.size(), c.builds ? 1u : 0u);
        view->killAllActions();
    }
    // These refusals show no warning, hint or message, unlike the ids in the next test.
    EXPECT_TRUE(factory.silent());
}

// These ids are refused too, but each leaves exactly one left-button hint through
// updateMouseWidget.
TEST_F(HandlerSelect, HintsShownWhenTheSelectionIsShort) {
    struct HintCase {
        int id;
        int selected;
        const char* hint;
    } cases[] = {
        {84, 0, "no entity selected,cancel hatch"},
        {149, 0, "no entity selected,cancel array"},
        {235, 0, "no entity selected,cancel shear"},
        {203, 1, "at least 2 entities need to be selected"},
        {233, 0, "at least 1 entities need to be selected"},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.id);
        graphic.clear();
        for (int i = 0; i < c.selected; ++i) addLine(true);
        // Cleared per row, so the comparison sees only this id's hint.
        factory.hints.clear();
        log.clear();
        EXPECT_EQ(handler.setCurrentAction(c.id), nullptr);
        EXPECT_EQ(factory.hints, QStringList{c.hint});
        EXPECT_TRUE(log.calls.empty());
    }
}

TEST_F(HandlerSelect, TypeFiltersOfOffsetAndTextExplode) {
    // The only entity is a selected segment that reports EntityText.
    graphic.addEntity(new TestSeg(&graphic, DV_Vector(0, 0), DV_Vector(1, 0), DV2::EntityText));
    graphic.entityAt(0)->setSelected(true);
    ASSERT_NE(handler.setCurrentAction(DV2::ActionModifyOffset), nullptr);
    EXPECT_EQ(log.calls.back().id, DV2::ActionSelect);
    const QList<DV2::EntityType> curves{DV2::EntityArc, DV2::EntityCircle, DV2::EntityLine,
                                        DV2::EntityPolyline};
    // Offset selects first despite the text and limits picking to these four curve types.
    EXPECT_EQ(log.calls.back().typeFilter, curves);
    // The selected text suits the explode tool.
    ASSERT_NE(handler.setCurrentAction(DV2::ActionModifyExplodeText), nullptr);
    // With a text selected, explode builds its tool directly.
    EXPECT_EQ(log.lastId(), DV2::ActionModifyExplodeText);

    graphic.clear();
    addLine(true);
    // With only a line selected, explode goes through selection toward its Direct follow-up, with
    // no type filter.
    ASSERT_NE(handler.setCurrentAction(DV2::ActionModifyExplodeText), nullptr);
    EXPECT_EQ(log.calls.back().id, DV2::ActionSelect);
    EXPECT_EQ(log.calls.back().followUp, DV2::ActionModifyExplodeTextDirect);
    EXPECT_TRUE(log.calls.back().typeFilter.isEmpty());
}

TEST_F(HandlerSelect, SamePenNeedsExactlyOneEditable) {
    DV_Line* a = addLine(true);
    DV_Line* b = addLine(true);
    // Two selected entities are refused. With one left but locked, the request is still refused;
    // unlocked, it builds.
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionSelectSamePennum), nullptr);
    b->setSelected(false);
    a->setLocked(true);
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionSelectSamePennum), nullptr);
    a->setLocked(false);
    ASSERT_NE(handler.setCurrentAction(DV2::ActionSelectSamePennum), nullptr);
    EXPECT_EQ(log.lastId(), DV2::ActionSelectSamePennum);
}

TEST_F(HandlerSelect, SingleSelectNotStackedOnItselfAndGetsTheCurrentTool) {
    // The line tool runs first so that single selection is handed it as currentAction.
    DV_ActionInterface* line = handler.setCurrentAction(DV2::ActionDrawLine);
    ASSERT_NE(handler.setCurrentAction(DV2::ActionSelectSingle), nullptr);
    EXPECT_EQ(log.calls.back().currentAction, line);
    const size_t built = log.calls.size();
    // A second single-select while one runs is refused, and the log size shows no build was
    // requested.
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionSelectSingle), nullptr);
    EXPECT_EQ(log.calls.size(), built);
}

TEST_F(HandlerSelect, SharedClassesLearnTheirId) {
    // Each built tool must report through rtti() the id it was asked for.
    for (int id : {64, 71, 95, 78, 79, 152, 153}) {
        DV_ActionInterface* tool = handler.setCurrentAction(id);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->rtti(), id);
        view->killAllActions();
    }
}

// Checks the static table: no id appears twice, each follow-up names an existing row with no
// selection test of its own (TestNone), there are 215 rows, and the listed ids have no row.
TEST(HandlerTable, EveryRowOnceAndFollowUpsArePlainRows) {
    QSet<int> seen;
    for (const NQ_ActionRow* r : NQ_ActionRow::rows()) {
        EXPECT_FALSE(seen.contains(r->id)) << r->id;
        seen.insert(r->id);
        // A zero followUp is treated as no follow-up.
        if (r->followUp) {
            const NQ_ActionRow* f = NQ_ActionRow::find(r->followUp);
            ASSERT_NE(f, nullptr) << r->id;
            EXPECT_EQ(f->test, NQ_ActionRow::TestNone) << r->followUp;
        }
    }
    EXPECT_EQ(seen.size(), 215);
    for (int id : {5, 7, 13, 28, 48, 60, 115, 135, 169, 204, 213, 232, 2, 253})
        EXPECT_EQ(NQ_ActionRow::find(id), nullptr) << id;
}

}  // namespace

namespace {

// Uses real builders: all tools are unregistered first, so only what the handler's constructor
// registers is used.
TEST(HandlerDrawingTools, RealDrawingToolsAreBuiltByTheirIds) {
    handlerApp();
    DV_Graphic graphic;
    DV_StaticGraphicView view(400, 300);
    view.setContainer(&graphic);
    unregisterAllTools();
    PW_ActionHandler handler;  // registers the drawing tools
    handler.setView(&view);
    handler.setDocument(&graphic);
    // Raised like the fixture does, and set back to 0 before the test ends.
    DV_System::instance()->userLevel = 1;
    for (int id : {DV2::ActionDrawLine, DV2::ActionDrawArcParallel, DV2::ActionDrawLineVertical,
                   DV2::ActionDrawEllipseArcAxis, DV2::ActionDifference}) {
        SCOPED_TRACE(id);
        DV_ActionInterface* tool = handler.setCurrentAction(id);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->rtti(), id);
        // Each built tool also becomes the view's current action.
        EXPECT_EQ(view.getCurrentAction(), tool);
    }
    view.killAllActions();
    // missingTools lists ids with no builder. Select and move must be covered as well as the line
    // tool.
    const QList<int> missing = NQ_ToolRegistry::missingTools();
    EXPECT_FALSE(missing.contains(DV2::ActionDrawLine));
    EXPECT_FALSE(missing.contains(DV2::ActionSelect));
    EXPECT_FALSE(missing.contains(DV2::ActionModifyMove));
    DV_System::instance()->userLevel = 0;
    // Leaves the registry empty for the next test.
    unregisterAllTools();
}

}  // namespace

namespace {

// Every tool of the editing, selection, view and information commands has its builder once
// the handler exists, so none of them is refused as not available.
TEST(HandlerEditingTools, EveryEditingCommandBuildsATool) {
    handlerApp();
    unregisterAllTools();
    PW_ActionHandler handler;
    const QList<int> missing = NQ_ToolRegistry::missingTools();
    // Ranges are inclusive at both ends. For example, a missing id 17 lies in {16, 27} and fails
    // the check.
    const QList<QPair<int, int>> editingRanges = {{3, 6},     {16, 27},   {41, 59},   {116, 160},
                                                   {174, 215}, {218, 231}, {235, 235}};
    for (int id : missing)
        for (const auto& r : editingRanges)
            EXPECT_FALSE(id >= r.first && id <= r.second) << "no builder for action type " << id;
    unregisterAllTools();
}

} // namespace
