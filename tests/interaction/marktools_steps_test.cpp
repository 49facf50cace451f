// Clock and IO-control step tools: one step per click or typed point, each in its own undo
// step, only the newest selected; the right button ends the tool. Also the registry entries.

#include <gtest/gtest.h>

#include <QPointer>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_line.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/marktools/dv_actiondrawmarkstep.h"
#include "interaction/marktools/dv_marktools.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"
#include "support/input_recordingfactory.h"
#include "support/input_testview.h"

namespace {

// Fixture for the clock and IO steps. The selected line sits at index 0 of g, so steps placed by a
// test land at indices 1 and 2.
class MarkSteps : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<InputTestView>(&g);
        // Something selected beforehand: a new step must end up selected alone.
        auto* l = new DV_Line(&g, DV_Vector(0, 0), DV_Vector(100, 0));
        g.addEntity(l);
        l->setSelected(true);
    }
    // Ends any tool still running while both the view and g still exist.
    void TearDown() override { view->killAllActions(); }

    // Sends the text through the view's command path, the same way a typed entry arrives, so "5,5"
    // reaches the tool as a coordinate.
    void type(const char* text) {
        DV_CommandEvent e(QString::fromLatin1(text));
        view->commandEvent(&e);
    }
    // Returns the selected entities in container order. Comparing the result with a one-element
    // vector checks two things at once: which step is selected, and that the preselected line and
    // the older steps are not.
    std::vector<DV_Entity*> selected() const {
        std::vector<DV_Entity*> out;
        for (DV_Entity* e : g)
            if (e->isSelected())
                out.push_back(e);
        return out;
    }

    // Collects the messages the tools show. The help test reads them back.
    InputRecordingFactory ui;
    DV_Graphic g;
    std::unique_ptr<InputTestView> view;
};

// Two typed points give two clocks, each in its own undo cycle. The status is back at 0 after
// each, so the tool waits for the next point.
TEST_F(MarkSteps, ClockStepsPerPointEachInItsOwnUndoStep) {
    QPointer<DV_ActionDrawClock> tool = new DV_ActionDrawClock(g, *view);
    EXPECT_EQ(tool->rtti(), DV2::ActionDrawClock);
    view->setCurrentAction(tool);
    // Cycles are counted from this baseline, so whatever setup recorded does not matter.
    const int cycles = g.countUndoCycles();

    type("5,5");
    type("20,10");
    ASSERT_FALSE(tool.isNull()) << "stays active";
    EXPECT_EQ(tool->getStatus(), 0);
    // Three entities: the preselected line plus one clock per point.
    ASSERT_EQ(g.count(), 3u);
    auto* a = dynamic_cast<DV_Clock*>(g.entityAt(1));
    auto* b = dynamic_cast<DV_Clock*>(g.entityAt(2));
    ASSERT_TRUE(a && b);
    // A new clock gets a delay of 10.
    EXPECT_EQ(a->delay(), 10);
    EXPECT_EQ(a->position(), DV_Vector(5, 5));
    EXPECT_EQ(b->position(), DV_Vector(20, 10));
    EXPECT_EQ(selected(), std::vector<DV_Entity*>{b});
    EXPECT_EQ(g.countUndoCycles(), cycles + 2);

    // One undo takes back only the newest step, b, and leaves a in place.
    ASSERT_TRUE(g.undo());
    EXPECT_TRUE(b->isUndone());
    EXPECT_FALSE(a->isUndone());

    // A click places one more; the right button then ends the tool without placing anything.
    QMouseEvent left = inputMouse(QEvent::MouseButtonRelease, 200, 300, Qt::LeftButton);
    view->getEventHandler()->mouseReleaseEvent(&left);
    // The new cycle drops the undone step for good.
    ASSERT_EQ(g.count(), 3u);
    // Index 2 now holds the clicked clock, not b. The count stays at 3 and the cycles stay at the
    // baseline plus 2, because one undone cycle is dropped and one new cycle is added.
    EXPECT_EQ(g.entityAt(2)->entityType(), DV2::EntityClock);
    EXPECT_EQ(selected(), std::vector<DV_Entity*>{g.entityAt(2)});
    EXPECT_EQ(g.countUndoCycles(), cycles + 2);
    QMouseEvent right = inputMouse(QEvent::MouseButtonRelease, 200, 300, Qt::RightButton);
    // The right button ends the tool. The QPointer may have become null if the tool was deleted.
    view->getEventHandler()->mouseReleaseEvent(&right);
    EXPECT_TRUE(tool.isNull() || tool->isFinished());
    // Ending the tool places nothing more.
    EXPECT_EQ(g.count(), 3u);
}

// "help" is accepted and shows the shared command list. Other text is left unaccepted, and nothing
// is placed: the count stays at 1, the preselected line alone.
TEST_F(MarkSteps, HelpListsNoCommandsAndOtherTextIsLeft) {
    QPointer<DV_ActionDrawClock> tool = new DV_ActionDrawClock(g, *view);
    view->setCurrentAction(tool);
    DV_CommandEvent help("help");
    tool->commandEvent(&help);
    EXPECT_TRUE(help.isAccepted());
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last(), DV_ActionInterface::availableCommandsMessage());
    DV_CommandEvent other("whatever");
    tool->commandEvent(&other);
    EXPECT_FALSE(other.isAccepted());
    EXPECT_EQ(g.count(), 1u);
}

// One IO case: the kind passed to the tool, the rtti it must report and the mode index its step
// must get.
struct IOCase {
    int kind;
    int actionType;
    int mode;
};

// Lets gtest print a case by its fields in failure output.
void PrintTo(const IOCase& c, std::ostream* os) {
    *os << "kind " << c.kind << ", action " << c.actionType << ", mode " << c.mode;
}

// Reuses the MarkSteps fixture, so every kind starts with the selected line at index 0.
class IOSteps : public MarkSteps, public ::testing::WithParamInterface<IOCase> {};

// All four kinds share the same defaults apart from the mode index and the type. Two points give
// two steps, and only the newer one is selected.
TEST_P(IOSteps, EachKindPlacesItsStepWithDefaults) {
    const IOCase& c = GetParam();
    QPointer<DV_ActionDrawIOControl> tool = new DV_ActionDrawIOControl(g, *view, c.kind);
    EXPECT_EQ(tool->rtti(), c.actionType);
    view->setCurrentAction(tool);
    type("5,5");
    type("7,7");
    ASSERT_EQ(g.count(), 3u);
    auto* s = dynamic_cast<DV_IOControl*>(g.entityAt(1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->position(), DV_Vector(5, 5));
    EXPECT_EQ(s->controlType(), c.kind);
    EXPECT_EQ(s->portNum(), 1);
    EXPECT_EQ(s->modeIndex(), c.mode);
    EXPECT_EQ(s->duration(), 1000);
    EXPECT_EQ(s->text(), QStringLiteral("Waiting input port..."));
    EXPECT_DOUBLE_EQ(s->axisPos(), 10.0);
    EXPECT_DOUBLE_EQ(s->axisPosY(), 10.0);
    EXPECT_EQ(s->motionType(), 2);
    EXPECT_EQ(s->moveMode(), 1);
    EXPECT_EQ(s->axisNum(), 4);
    EXPECT_EQ(selected(), std::vector<DV_Entity*>{g.entityAt(2)});
    // Exactly 2 cycles, with no baseline here: the setup line adds no undo cycle.
    EXPECT_EQ(g.countUndoCycles(), 2);
}

// Kinds 0 to 3. Kind 0 expects mode 0 and the other three expect mode 3.
INSTANTIATE_TEST_SUITE_P(Kinds, IOSteps,
                         ::testing::Values(IOCase{0, DV2::ActionDrawIOControlInput, 0},
                                           IOCase{1, DV2::ActionDrawIOControlOutput, 3},
                                           IOCase{2, DV2::ActionDrawIOControlAxis, 3},
                                           IOCase{3, DV2::ActionDrawIOControlAxisXY, 3}));

TEST_F(MarkSteps, RegistryBuildsEveryMarkingTool) {
    // The handler registers the drawing family first; the marking tools must win over its
    // empty stand-ins.
    NQ_ToolRegistry::registerDrawingTools();
    // Registered after the drawing family, so these builders replace its entries for the same ids.
    DV_MarkTools::registerTools();
    // Each pair is an id and the rtti the built tool must report. ScrewAlienDirect builds a tool
    // that reports ScrewAlien.
    const std::vector<std::pair<int, int>> cases = {
        {DV2::ActionScrewAlien, DV2::ActionScrewAlien},
        {DV2::ActionScrewAlienDirect, DV2::ActionScrewAlien},
        {DV2::ActionDrawInversecode, DV2::ActionDrawInversecode},
        {DV2::ActionDrawClock, DV2::ActionDrawClock},
        {DV2::ActionDrawIOControlInput, DV2::ActionDrawIOControlInput},
        {DV2::ActionDrawIOControlOutput, DV2::ActionDrawIOControlOutput},
        {DV2::ActionDrawIOControlAxis, DV2::ActionDrawIOControlAxis},
        {DV2::ActionDrawIOControlAxisXY, DV2::ActionDrawIOControlAxisXY},
    };
    for (const auto& [id, type] : cases) {
        NQ_ToolContext ctx;
        ctx.id = id;
        ctx.document = &g;
        ctx.view = view.get();
        // An empty builder means the id is not registered.
        const NQ_ToolBuilder build = NQ_ToolRegistry::builder(id);
        ASSERT_TRUE(bool(build)) << id;
        // The test owns the built tool and deletes it at the end of the iteration.
        std::unique_ptr<DV_ActionInterface> tool(build(ctx));
        ASSERT_NE(tool, nullptr) << id;
        EXPECT_EQ(tool->rtti(), type) << id;
        // Without a view, every builder refuses and returns nullptr.
        ctx.view = nullptr;
        EXPECT_EQ(build(ctx), nullptr) << id;
    }
}

TEST_F(MarkSteps, HandlerStartsTheMarkingToolsById) {
    DV_System::instance()->userLevel = 1; // tools are refused below the first level
    PW_ActionHandler handler;
    handler.setView(view.get());
    handler.setDocument(&g);
    // The line is selected, so the screw-alien tool starts at once.
    for (int id :
         {int(DV2::ActionScrewAlien), int(DV2::ActionDrawClock), int(DV2::ActionDrawIOControlAxisXY)}) {
        // Returns the tool the handler started. Its rtti must match the requested id.
        DV_ActionInterface* tool = handler.setCurrentAction(id);
        ASSERT_NE(tool, nullptr) << id;
        EXPECT_EQ(tool->rtti(), id);
        // Ends each tool before the next id, so every start happens from an empty stack.
        view->killAllActions();
    }
    // DV_System is a shared instance, so the user level is put back for the other tests.
    DV_System::instance()->userLevel = 0;
}

} // namespace
