/*
 * Tests PW_ActionHandler's user-level gate and its command entry points. These include the static
 * userLevelAllows table and how setCurrentAction, undo, the lock-relative-zero button, layer
 * toggles, snap slots, typed words and key codes behave at levels 0 and 1. HandlerFixture provides
 * the handler, a view, a graphic, a log of built tools and a recording factory. Each test drives
 * the handler and then checks the log, the view's current action, the refusals recorded as (id,
 * reason) pairs and the FakeSnapBar state.
 */
#include "handler_testutil.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/handler/nq_snaptoolbarinterface.h"

namespace {

// One row of the gate table: user level, action id and the expected answer.
struct GateCase {
    int level;
    int id;
    bool allowed;
};

TEST(HandlerGate, LevelByIdTable) {
    // In this table, level 0 admits only kill-all and library insert, and refuses the rest,
    // including the unmatched id 9999. Level -1 answers like level 0. Levels 1 to 3 admit the ids
    // tried.
    const GateCase cases[] = {
        {0, DV2::ActionEditKillAllActions, true},  {0, DV2::ActionLibraryInsert, true},
        {0, DV2::ActionDrawLine, false},           {0, DV2::ActionEditUndo, false},
        {0, DV2::ActionSnapGrid, false},           {0, DV2::ActionLayersToggleLock, false},
        {0, DV2::ActionModifyDelete, false},       {0, 9999, false},
        {-1, DV2::ActionEditKillAllActions, true}, {-1, DV2::ActionDrawLine, false},
        {1, DV2::ActionDrawLine, true},            {1, DV2::ActionSnapGrid, true},
        {2, DV2::ActionModifyDelete, true},        {3, DV2::ActionLibraryInsert, true},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " id " << c.id);
        EXPECT_EQ(PW_ActionHandler::userLevelAllows(c.level, c.id), c.allowed);
    }
}

using HandlerGateFixture = HandlerFixture;

TEST_F(HandlerGateFixture, RefusedBelowLevelOneWithoutAnySideEffect) {
    Refusals refusals(&handler);
    // A selected line is added, so that a selection step, if it ran, would show up as a changed
    // selection count.
    addLine(true);
    DV_System::instance()->userLevel = 0;
    // Tools, selection steps, hints, snaps and order types alike.
    const int ids[] = {DV2::ActionDrawLine,      DV2::ActionEditCopy,  DV2::ActionDrawHatch,
                       DV2::ActionOrderLower,    DV2::ActionSnapGrid,  DV2::ActionEditUndo,
                       DV2::ActionSelectSamePennum};
    for (int id : ids) {
        SCOPED_TRACE(id);
        // Each id covers a different kind of request, and each must return null at level 0.
        EXPECT_EQ(handler.setCurrentAction(id), nullptr);
    }
    // No tool was built, no current action was set, no message was shown, and the selection stayed
    // as it was.
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(view->getCurrentAction(), nullptr);
    EXPECT_TRUE(factory.silent());  // no message below level 1
    EXPECT_EQ(handler.getOrderType(), 27);
    EXPECT_EQ(graphic.countSelected(), 1u);
    // One refusal per id, which is seven here, and each with the user-level reason.
    ASSERT_EQ(refusals.list.size(), std::size(ids));
    for (const auto& r : refusals.list) EXPECT_EQ(r.second, PW_ActionHandler::RefusedUserLevel);
}

TEST_F(HandlerGateFixture, KillAllAndLibraryInsertRunAtLevelZero) {
    DV_System::instance()->userLevel = 0;
    addLine(true);
    DV_Line* hidden = addLine(true);
    hidden->setVisible(false);
    // Kill-all runs at once and builds no tool, so null is the expected result even though the
    // request was accepted.
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionEditKillAllActions), nullptr);
    EXPECT_EQ(graphic.countSelected(), 0u);
    // The selection count of 0 already covers all entities. The line is shown again so its own
    // selection flag can be checked.
    hidden->setVisible(true);
    EXPECT_FALSE(hidden->isSelected());  // the hidden one too
    // The selection change is reported once, with the new count 0.
    EXPECT_EQ(factory.selectionUpdates, 1);
    EXPECT_EQ(factory.lastSelectionCount, 0);

    // Library insert is the one tool that is built at level 0, and it becomes the view's current
    // action.
    DV_ActionInterface* insert = handler.setCurrentAction(DV2::ActionLibraryInsert);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->rtti(), DV2::ActionLibraryInsert);
    EXPECT_EQ(view->getCurrentAction(), insert);
}

TEST_F(HandlerGateFixture, RefusedUndoLeavesTheRunningToolAlone) {
    // The line tool is started before the level drops, so it is the only entry in the log.
    DV_ActionInterface* line = handler.setCurrentAction(DV2::ActionDrawLine);
    ASSERT_NE(line, nullptr);
    DV_System::instance()->userLevel = 0;
    // A refused undo must not end the running tool, which it would otherwise do first.
    handler.slotEditUndo();
    EXPECT_EQ(view->getCurrentAction(), line);
    EXPECT_EQ(log.calls.size(), 1u);
}

// Snap bar fake that keeps a snap mode and a lock state. setLockRelativeZeroChecked calls back
// into the handler only when the state changes. That early return ends the round trip in which the
// handler sets the button and the button calls the handler again.
struct FakeSnapBar : NQ_SnapToolBarInterface {
    DV_SnapMode mode;
    bool lockChecked = false;
    int lockCalls = 0;
    PW_ActionHandler* handler = nullptr;
    DV_SnapMode getSnaps() const override { return mode; }
    void setSnaps(const DV_SnapMode& m) override { mode = m; }
    // Like the real button: a change of state emits toggled, which reaches the handler.
    void setLockRelativeZeroChecked(bool on) override {
        ++lockCalls;
        if (lockChecked == on) return;
        lockChecked = on;
        if (handler) handler->slotLockRelativeZero(on);
    }
};

TEST_F(HandlerGateFixture, LockButtonRefusedAtLevelZeroIsPutBack) {
    FakeSnapBar bar;
    bar.handler = &handler;
    handler.setSnapToolBar(&bar);
    DV_System::instance()->userLevel = 0;
    // This mimics a click that has already flipped the button before the slot runs.
    bar.lockChecked = true;  // the user's click toggled the button first
    handler.slotLockRelativeZero(true);
    // The refused slot puts the button back, and the call back into the handler with false builds
    // nothing.
    EXPECT_FALSE(bar.lockChecked);
    EXPECT_TRUE(log.calls.empty());

    DV_System::instance()->userLevel = 1;
    bar.lockChecked = true;
    handler.slotLockRelativeZero(true);
    EXPECT_TRUE(bar.lockChecked);
    EXPECT_EQ(log.lastId(), DV2::ActionLockRelativeZero);
    // Called with false while the bar still shows true. The bar ends unchecked, so the accepted
    // state is written back to the button.
    handler.slotLockRelativeZero(false);
    EXPECT_EQ(log.lastId(), DV2::ActionUnlockRelativeZero);
    EXPECT_FALSE(bar.lockChecked);
}

TEST_F(HandlerGateFixture, LayerTogglesAreGatedToo) {
    DV_Layer* layer = graphic.getLayerList()->getActive();
    DV_System::instance()->userLevel = 0;
    // At level 0, both toggles are refused before any tool is built.
    handler.toggleLock(layer);
    handler.toggleVisibility(layer);
    EXPECT_TRUE(log.calls.empty());
    DV_System::instance()->userLevel = 1;
    handler.toggleConstruction(layer);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].id, DV2::ActionLayersToggleConstruction);
    // The construction toggle is built against the layer that was passed in, here the active
    // layer.
    EXPECT_EQ(log.calls[0].activeLayer, layer);
}

TEST_F(HandlerGateFixture, MissingToolIsRefusedVisiblyAndNamed) {
    Refusals refusals(&handler);
    // With the builder removed, the id is still a known tool but nothing can make it.
    NQ_ToolRegistry::unregisterTool(DV2::ActionDrawSpline);
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionDrawSpline), nullptr);
    ASSERT_EQ(factory.messages.size(), 1);
    // In words, never the class name.
    EXPECT_EQ(factory.messages[0], "Tool not available: Draw spline");
    ASSERT_EQ(refusals.list.size(), 1u);
    EXPECT_EQ(refusals.list[0], std::make_pair(int(DV2::ActionDrawSpline),
                                               int(PW_ActionHandler::RefusedToolMissing)));
    // The missing id is also kept in the registry's missing list.
    EXPECT_TRUE(NQ_ToolRegistry::missingTools().contains(DV2::ActionDrawSpline));

    // A builder that cannot make its tool is refused the same way.
    NQ_ToolRegistry::registerTool(DV2::ActionDrawScrew,
                                  [](const NQ_ToolContext&) -> DV_ActionInterface* { return nullptr; });
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionDrawScrew), nullptr);
    ASSERT_EQ(factory.messages.size(), 2);
    EXPECT_EQ(factory.messages[1], "Tool not available: Draw screw");
}

TEST_F(HandlerGateFixture, NoViewOrUnknownIdBuildsNothing) {
    Refusals refusals(&handler);
    // Neither 5 nor 253 leads to a tool. Only the first refusal's reason is checked here.
    EXPECT_EQ(handler.setCurrentAction(5), nullptr);
    EXPECT_EQ(handler.setCurrentAction(253), nullptr);
    // Without a view, even an allowed tool is refused, with the no-document reason.
    handler.setView(nullptr);
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionDrawLine), nullptr);
    EXPECT_TRUE(log.calls.empty());
    ASSERT_EQ(refusals.list.size(), 3u);
    EXPECT_EQ(refusals.list[0].second, PW_ActionHandler::RefusedUnknownId);
    EXPECT_EQ(refusals.list[2].second, PW_ActionHandler::RefusedNoDocument);
}

TEST_F(HandlerGateFixture, SnapSlotsInvertOneFlagAndRestrictionsKeepFlags) {
    FakeSnapBar bar;
    handler.setSnapToolBar(&bar);
    // Each snap slot inverts its own flag and leaves the others as they are, while a restriction
    // changes only the restriction field.
    handler.slotSnapGrid();
    EXPECT_TRUE(bar.mode.snapGrid);
    handler.slotSnapEndpoint();
    handler.slotRestrictHorizontal();
    EXPECT_TRUE(bar.mode.snapGrid);
    EXPECT_TRUE(bar.mode.snapEndpoint);
    EXPECT_EQ(bar.mode.restriction, DV2::RestrictHorizontal);
    handler.slotSnapGrid();
    EXPECT_FALSE(bar.mode.snapGrid);
    // A restriction typed on the command line returns true, while SnapFree returns false and
    // leaves snapFree unset.
    EXPECT_TRUE(handler.commandLineSnap(DV2::ActionRestrictOrthogonal));
    EXPECT_EQ(bar.mode.restriction, DV2::RestrictOrthogonal);
    EXPECT_FALSE(handler.commandLineSnap(DV2::ActionSnapFree));
    EXPECT_FALSE(bar.mode.snapFree);
    // disableSnaps resets both the bar and the view's default snap mode to a default-built
    // DV_SnapMode.
    handler.disableSnaps();
    EXPECT_EQ(bar.mode, DV_SnapMode());
    EXPECT_EQ(view->getDefaultSnapMode(), DV_SnapMode());
}

TEST_F(HandlerGateFixture, EmptyCommandTogglesFreeSnapUnlessSwitchedOff) {
    FakeSnapBar bar;
    handler.setSnapToolBar(&bar);
    DV_SettingsStore* store = DV_SettingsStore::instance();
    // The setting lives under the "/Keyboard" group, with a leading slash on both the group and
    // the key, and is cached before each empty command.
    store->beginGroup("/Keyboard");
    store->setCache("/ToggleFreeSnapOnSpace", 0);
    store->endGroup();
    // The empty command counts as handled even when the setting is 0 and nothing changes.
    EXPECT_TRUE(handler.command(QString()));
    EXPECT_FALSE(bar.mode.snapFree);
    store->beginGroup("/Keyboard");
    store->setCache("/ToggleFreeSnapOnSpace", 1);
    store->endGroup();
    EXPECT_TRUE(handler.command(QString()));
    EXPECT_TRUE(bar.mode.snapFree);
    DV_System::instance()->userLevel = 0;
    // At level 0 it is still handled, but the toggle is refused.
    EXPECT_TRUE(handler.command(QString()));
    EXPECT_TRUE(bar.mode.snapFree);  // refused below level 1
}

}  // namespace

namespace {

using HandlerCommand = HandlerFixture;

TEST_F(HandlerCommand, TypedWordsStartToolsAndSnapsBehindTheGate) {
    FakeSnapBar bar;
    handler.setSnapToolBar(&bar);
    // "line" builds the line tool, "snapgrid" toggles the grid snap on each call, and an unknown
    // word is not handled.
    EXPECT_TRUE(handler.command("line"));
    EXPECT_EQ(log.lastId(), DV2::ActionDrawLine);
    EXPECT_TRUE(handler.command("snapgrid"));
    EXPECT_TRUE(bar.mode.snapGrid);
    EXPECT_TRUE(handler.command("snapgrid"));
    EXPECT_FALSE(bar.mode.snapGrid);
    EXPECT_FALSE(handler.command("nosuchword"));

    log.clear();
    DV_System::instance()->userLevel = 0;
    // Handled but refused: the words are recognised at level 0, yet nothing is built or toggled.
    EXPECT_TRUE(handler.command("line"));  // handled, but refused
    EXPECT_TRUE(handler.command("snapgrid"));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(bar.mode.snapGrid);
}

TEST_F(HandlerCommand, KeyCodesAndEscape) {
    FakeSnapBar bar;
    handler.setSnapToolBar(&bar);
    // An empty key code is not handled. "sg" and "li" reach the grid snap and the line tool.
    EXPECT_FALSE(handler.keycode(QString()));
    EXPECT_TRUE(handler.keycode("sg"));
    EXPECT_TRUE(bar.mode.snapGrid);
    EXPECT_TRUE(handler.keycode("li"));
    EXPECT_EQ(log.lastId(), DV2::ActionDrawLine);
    const size_t built = log.calls.size();
    // ESCAPE is handled without building a tool.
    EXPECT_TRUE(handler.command("ESCAPE"));
    EXPECT_EQ(log.calls.size(), built);
    // The expectation is computed from the same view, so it holds whether or not a tool is still
    // current after ESCAPE. Without a current tool, the fallback list is "line" and "rectangle".
    EXPECT_EQ(handler.getAvailableCommands(), view->getCurrentAction()
                                                  ? view->getCurrentAction()->getAvailableCommands()
                                                  : (QStringList{"line", "rectangle"}));
    handler.setView(nullptr);
    // Without a view, typed words are no longer handled, and the fallback list is returned.
    EXPECT_FALSE(handler.command("line"));
    EXPECT_EQ(handler.getAvailableCommands(), (QStringList{"line", "rectangle"}));
}

}  // namespace
