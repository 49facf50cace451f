// Typed coordinates, routing to the running and idle tools, the tool stack and resume.

#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>

#include <cmath>

#include "interaction/input/dv_actioninterface.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_eventhandler.h"
#include "support/input_recordingfactory.h"
#include "support/input_testview.h"

namespace {

// Records what reaches it; finishes on a right click, or in init when asked to.
class RecordingTool : public DV_ActionInterface {
public:
    // The log pointer is shared with the fixture, so suspend, resume, show, hide and deletion from
    // all tools land in one ordered list.
    RecordingTool(DV_EntityContainer& c, DV_GraphicView& v, QStringList* log, const char* name,
                  bool finishInInit = false)
        : DV_ActionInterface(name, c, v), log(log), finishInInit(finishInInit) {}
    // Logging in the destructor shows exactly when the handler deletes a tool.
    ~RecordingTool() override { *log << getName() + " deleted"; }
    // Passing -1 to the base init finishes the tool during its own start-up, which is what
    // finishInInit simulates.
    void init(int s) override {
        DV_ActionInterface::init(finishInInit ? -1 : s);
    }
    void coordinateEvent(DV_CoordinateEvent* e) override { points << e->getCoordinate(); }
    void commandEvent(DV_CommandEvent* e) override { commands << e->getCommand(); }
    // A right release steps the status back by one. From status 0 that is -1, which finishes the
    // tool.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton) init(getStatus() - 1);
    }
    void suspend() override {
        *log << getName() + " suspend";
        DV_ActionInterface::suspend();
    }
    void resume() override {
        *log << getName() + " resume";
        DV_ActionInterface::resume();
    }
    void showOptions() override { *log << getName() + " show"; }
    void hideOptions() override { *log << getName() + " hide"; }

    QStringList* log;
    bool finishInInit;
    QList<DV_Vector> points;
    QStringList commands;
};

class EventHandlerTest : public ::testing::Test {
protected:
    // Each test gets a view over its own graphic and uses the event handler that view provides.
    void SetUp() override {
        view = std::make_unique<InputTestView>(&g);
        handler = view->getEventHandler();
    }
    // setCurrentAction puts the tool on top of the handler's stack, so a second start() suspends
    // the first tool.
    RecordingTool* start(const char* name, bool finishInInit = false) {
        auto* t = new RecordingTool(g, *view, &log, name, finishInInit);
        handler->setCurrentAction(t);
        return t;
    }
    // The handler sees the event on the stack, and the tool receives it through the handler.
    void type(const QString& text) {
        DV_CommandEvent e(text);
        handler->commandEvent(&e);
    }

    // Declared first: tools still running log into it while the view deletes them.
    QStringList log;
    InputRecordingFactory ui;
    DV_Graphic g;
    std::unique_ptr<InputTestView> view;
    DV_EventHandler* handler = nullptr;
};

}  // namespace

// Each row builds its own view, so the relative zero (5,5) applies only where relZero is set. '@'
// offsets from it, or from the origin when unset. "r<a" is polar in degrees, so 10<90 gives
// (0,10). Each part is an expression, such as 2*3 or sqrt(16). A missing or bad part posts
// "Expression Syntax Error" and sends no point. Every row is accepted, and none reaches the tool
// as a command.
TEST_F(EventHandlerTest, TypedCoordinateTable) {
    struct Case {
        const char* text;
        bool relZero;
        bool sent;
        double x, y;
    } cases[] = {
        {"10,20", false, true, 10, 20},         {"@10,20", true, true, 15, 25},
        {"@10,20", false, true, 10, 20},        {"10<90", false, true, 0, 10},
        {"@10<90", true, true, 5, 15},          {"@5<45", false, true, 5 / std::sqrt(2.0), 5 / std::sqrt(2.0)},
        {"2*3,4+1", false, true, 6, 5},         {"10,", false, false, 0, 0},
        {",5", false, false, 0, 0},             {"abc,1", false, false, 0, 0},
        {"3<", false, false, 0, 0},             {"sqrt(16),-2", false, true, 4, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputTestView v(&g);
        if (c.relZero) v.setRelativeZero(DV_Vector(5, 5));
        auto* t = new RecordingTool(g, v, &log, "t");
        v.getEventHandler()->setCurrentAction(t);
        ui.messages.clear();
        DV_CommandEvent e(QString::fromLatin1(c.text));
        v.getEventHandler()->commandEvent(&e);
        EXPECT_TRUE(e.isAccepted());
        EXPECT_TRUE(t->commands.isEmpty());
        if (c.sent) {
            ASSERT_EQ(t->points.size(), 1);
            EXPECT_NEAR(t->points[0].x, c.x, 1e-9);
            EXPECT_NEAR(t->points[0].y, c.y, 1e-9);
            EXPECT_TRUE(ui.messages.isEmpty());
        } else {
            EXPECT_TRUE(t->points.isEmpty());
            EXPECT_EQ(ui.messages, QStringList({"Expression Syntax Error"}));
        }
    }
}

TEST_F(EventHandlerTest, CommaWinsOverLessThan) {
    RecordingTool* t = start("t");
    type("1<2,3");
    // "1<2" is the x part: either it evaluates or it is an error, never a polar point.
    if (t->points.isEmpty()) {
        EXPECT_EQ(ui.messages, QStringList({"Expression Syntax Error"}));
    } else {
        EXPECT_NEAR(t->points[0].y, 3, 1e-12);
    }
}

// After disableCoordinateInput, every typed text, even "1,2", arrives as a command. An event that
// is already accepted when it reaches the handler is not passed on, so "arc" never reaches the
// tool.
TEST_F(EventHandlerTest, WhileCoordinateInputIsOffEverythingTypedIsAWord) {
    RecordingTool* t = start("t");
    type("line");
    EXPECT_EQ(t->commands, QStringList({"line"}));
    handler->disableCoordinateInput();
    type("circle");
    type("1,2");
    // A tool waiting for a text (a dimension label) takes "1,2" as it was typed.
    EXPECT_EQ(t->commands, QStringList({"line", "circle", "1,2"}));
    EXPECT_TRUE(t->points.isEmpty());
    handler->enableCoordinateInput();
    DV_CommandEvent done("arc");
    done.accept();
    handler->commandEvent(&done);
    EXPECT_EQ(t->commands, QStringList({"line", "circle", "1,2"}));
}

// With action type 1 set and installed as the default action, the tool receives "10,20" as a
// command and no point.
TEST_F(EventHandlerTest, IdleToolGetsTextUnparsed) {
    auto* idle = new RecordingTool(g, *view, &log, "idle");
    idle->setActionType(1);
    handler->setDefaultAction(idle);
    type("10,20");
    EXPECT_EQ(idle->commands, QStringList({"10,20"}));
    EXPECT_TRUE(idle->points.isEmpty());
}

// The second tool finishes inside its own init, so the handler hides and deletes it right away and
// brings the first back. In order: the first is suspended and hidden, the second hidden and
// deleted, then the first resumed and shown.
TEST_F(EventHandlerTest, ToolFinishingInInitIsDeletedAndTheOneBeneathResumes) {
    RecordingTool* first = start("first");
    log.clear();
    start("second", true);
    EXPECT_EQ(log, QStringList({"first suspend", "first hide", "second hide", "second deleted",
                                "first resume", "first show"}));
    EXPECT_EQ(handler->getCurrentAction(), first);
    EXPECT_EQ(handler->getCurrentActions().size(), 1);
}

// getPredecessor links the top tool to the one it suspended. A right release finishes the second
// tool, which is hidden, deleted and replaced by the first.
TEST_F(EventHandlerTest, SecondToolEndsOnReleaseAndTheFirstComesBack) {
    RecordingTool* first = start("first");
    RecordingTool* second = start("second");
    EXPECT_EQ(second->getPredecessor(), first);
    log.clear();
    QMouseEvent right = inputMouse(QEvent::MouseButtonRelease, 10, 10, Qt::RightButton);
    handler->mouseReleaseEvent(&right);
    EXPECT_EQ(log, QStringList({"second hide", "second deleted", "first resume", "first show"}));
    EXPECT_EQ(handler->getCurrentAction(), first);
}

// killAllActions only finishes the tools, so hasAction is false while both stay in the list.
// cleanUp then empties the list and clears the current action.
TEST_F(EventHandlerTest, KillAllFinishesButKeepsTheListUntilCleanUp) {
    start("a");
    start("b");
    handler->killAllActions();
    EXPECT_FALSE(handler->hasAction());
    EXPECT_EQ(handler->getCurrentActions().size(), 2);
    handler->cleanUp();
    EXPECT_TRUE(handler->getCurrentActions().isEmpty());
    EXPECT_EQ(handler->getCurrentAction(), nullptr);
}

// The checkable button given to setQAction is checked while the tool runs. back() at status 0 ends
// the tool, empties the stack, unchecks the button and clears the stored QAction.
TEST_F(EventHandlerTest, BackRemovesAToolAtStatusZeroAndUnchecksItsButton) {
    QAction button(nullptr);
    button.setCheckable(true);
    handler->setQAction(&button);
    start("t");
    EXPECT_TRUE(button.isChecked());
    handler->back();
    EXPECT_FALSE(handler->hasAction());
    EXPECT_TRUE(handler->getCurrentActions().isEmpty());
    EXPECT_FALSE(button.isChecked());
    EXPECT_EQ(handler->getQAction(), nullptr);
}

// With no tool, a pre-accepted mouse or key event comes back ignored. enter, back and typed text
// are called only to show they run with an empty stack.
TEST_F(EventHandlerTest, EventsWithoutAnyToolAreIgnored) {
    QMouseEvent press = inputMouse(QEvent::MouseButtonPress, 1, 1, Qt::LeftButton);
    press.accept();
    handler->mousePressEvent(&press);
    EXPECT_FALSE(press.isAccepted());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    key.accept();
    handler->keyPressEvent(&key);
    EXPECT_FALSE(key.isAccepted());
    handler->enter();
    handler->back();
    type("1,1");
}

// Type 52 counts as selection mode only while its tool is on top. killSelectActions removes that
// tool from beneath and leaves only the other.
TEST_F(EventHandlerTest, SelectionModeAndKillSelectActions) {
    RecordingTool* sel = start("select");
    sel->setActionType(52);
    EXPECT_TRUE(handler->inSelectionMode());
    RecordingTool* other = start("other");
    other->setActionType(87);
    EXPECT_FALSE(handler->inSelectionMode());
    handler->killSelectActions();
    ASSERT_EQ(handler->getCurrentActions().size(), 1);
    EXPECT_EQ(handler->getCurrentActions().first(), other);
}

// setStatus(-1) finishes a running tool and its snapper. A type-1 tool ignores finish(true) and
// keeps status 3. setFinished alone sets the status to -1, yet isFinished stays false for a tool
// that was never initialised.
TEST(InputActionInterface, FinishRules) {
    QStringList log;
    InputRecordingFactory ui;
    DV_Graphic g;
    InputTestView view(&g);
    RecordingTool running(g, view, &log, "run");
    running.init(0);
    running.setStatus(-1);
    EXPECT_EQ(running.getStatus(), -1);
    EXPECT_TRUE(running.isFinished());
    EXPECT_TRUE(running.isSnapperFinished());

    RecordingTool idle(g, view, &log, "idle");
    idle.setActionType(1);
    idle.init(0);
    idle.setStatus(3);
    idle.finish(true);
    EXPECT_EQ(idle.getStatus(), 3);
    EXPECT_FALSE(idle.isFinished());

    RecordingTool flagged(g, view, &log, "flagged");
    flagged.setFinished();
    EXPECT_EQ(flagged.getStatus(), -1);
    EXPECT_FALSE(flagged.isFinished());
}
