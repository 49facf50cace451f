// The everyday editing loop in the real program offscreen: clicks in a drawing window select,
// the ribbon's editing commands run their tools through the canvas manager's handler, and the
// result survives save and reopen. Only the modal answers a user would type are scripted.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "support/shell_canvasenv.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_dialogfactory.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/canvas/pw_graphicview.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/view/dv_dialogfactory.h"

namespace {

ShellCanvasEnv& loopEnv() {
    return shellCanvasEnv("edit_loop_shell_test");
}

DW_CanvasManager* loopCm() {
    loopEnv();
    return DW_CanvasManager::instance();
}

// The application's factory with the answers a user types into the transform dialogs and the
// offset bar; everything else is the real window layer.
class LoopAnswers : public DW_DialogFactory {
public:
    LoopAnswers(QWidget* parent, QToolBar* bar) : DW_DialogFactory(parent, bar) {}
    int moveCopies = 0;
    double scale = 1.0;
    bool mirrorKeeps = false;
    double offset = 0.0;
    QStringList asked;
    bool requestMoveDialog(DV_MoveData& d) override {
        asked << "move";
        d.number = moveCopies;
        return true;
    }
    bool requestRotateDialog(DV_RotateData&) override {
        asked << "rotate";
        return true; // the angle the clicks gave
    }
    bool requestScaleDialog(DV_ScaleData& d) override {
        asked << "scale";
        d.factor = DV_Vector(scale, scale);
        return true;
    }
    bool requestMirrorDialog(DV_MirrorData& d) override {
        asked << "mirror";
        d.copy = mirrorKeeps;
        return true;
    }
    void requestModifyOffsetOptions(double& d, bool on) override {
        if (on)
            d = offset;
    }
};

struct LoopAnswersScope {
    DV_DialogFactoryInterface* previous;
    LoopAnswers answers;
    LoopAnswersScope()
        : previous(DV_DialogFactory::instance()->getFactoryObject()),
          answers(loopEnv().window, nullptr) {
        DV_DialogFactory::instance()->setFactoryObject(&answers);
    }
    ~LoopAnswersScope() { DV_DialogFactory::instance()->setFactoryObject(previous); }
};

// Mouse input sent to the drawing window itself, in drawing coordinates.
class LoopMouse {
public:
    explicit LoopMouse(PW_GraphicView* v) : view(v) {}
    QPointF px(const DV_Vector& p) const {
        const DV_Vector s = view->graphToScreen(p);
        return QPointF(s.x, s.y);
    }
    void send(QEvent::Type t, const DV_Vector& p, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(t, px(p), view->mapToGlobal(px(p).toPoint()), b, held, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
    void move(const DV_Vector& p) { send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void click(const DV_Vector& p, Qt::MouseButton b = Qt::LeftButton) {
        move(p);
        send(QEvent::MouseButtonPress, p, b, b);
        send(QEvent::MouseButtonRelease, p, b, Qt::NoButton);
    }

private:
    PW_GraphicView* view;
};

std::vector<DV_Entity*> loopLive(DV_Graphic* g) {
    std::vector<DV_Entity*> out;
    for (DV_Entity* e : *g)
        if (!e->isUndone())
            out.push_back(e);
    return out;
}

// The live lines as end-point pairs, either direction.
bool loopHasLine(DV_Graphic* g, const DV_Vector& a, const DV_Vector& b) {
    for (DV_Entity* e : loopLive(g))
        if (e->entityType() == DV2::EntityLine &&
            ((e->startPoint().distanceTo(a) < 1e-6 && e->endPoint().distanceTo(b) < 1e-6) ||
             (e->startPoint().distanceTo(b) < 1e-6 && e->endPoint().distanceTo(a) < 1e-6)))
            return true;
    return false;
}

// The live lines, for failure messages.
std::string loopDescribe(DV_Graphic* g) {
    QString out;
    for (DV_Entity* e : loopLive(g))
        out += QString(" [%1,%2 - %3,%4]")
                   .arg(e->startPoint().x)
                   .arg(e->startPoint().y)
                   .arg(e->endPoint().x)
                   .arg(e->endPoint().y);
    return out.toStdString();
}

int loopSelected(DV_Graphic* g) {
    int n = 0;
    for (DV_Entity* e : loopLive(g))
        n += e->isSelected() ? 1 : 0;
    return n;
}

TEST(EditLoopShell, SelectEditUndoSaveAndReopen) {
    loopCm()->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LoopAnswersScope scope;
    LoopAnswers& answers = scope.answers;

    DW_MDIWindow* w = loopCm()->fileNew(nullptr);
    loopCm()->showDocumentWindow(w);
    auto* g = static_cast<DV_Graphic*>(w->getDocument());
    auto* view = static_cast<PW_GraphicView*>(w->getView());
    ASSERT_NE(view, nullptr);
    PW_ActionHandler* handler = loopCm()->getActionHandler();
    ASSERT_NE(handler, nullptr);

    auto* a = new DV_Line(g, DV_Vector(0, 0), DV_Vector(200, 0));
    auto* limit = new DV_Line(g, DV_Vector(150, -100), DV_Vector(150, 100));
    g->addEntity(a);
    g->addEntity(limit);
    // One pixel per unit on whole pixels: the window hands tools whole-pixel positions.
    loopEnv().window->resize(1200, 900);
    QCoreApplication::processEvents();
    ASSERT_GT(view->height(), 320);
    view->setFactor(1.0);
    view->setOffset(100, 150);
    LoopMouse mouse(view);
    QStringList refusals;
    QObject::connect(handler, &PW_ActionHandler::actionRefused, handler,
                     [&refusals](int id, int why) { refusals << QString("%1:%2").arg(id).arg(why); });

    // A click on a line selects it and nothing else.
    ASSERT_NE(view->getDefaultAction(), nullptr);
    mouse.click(DV_Vector(50, 0));
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(limit->isSelected());

    // Move by (0, 20): the reference and the target are clicked, the dialog confirms.
    ASSERT_NE(handler->setCurrentAction(DV2::ActionModifyMove), nullptr);
    mouse.click(DV_Vector(0, 0));
    mouse.click(DV_Vector(0, 20));
    EXPECT_TRUE(loopHasLine(g, {0, 20}, {200, 20})) << loopDescribe(g);
    EXPECT_FALSE(loopHasLine(g, {0, 0}, {200, 0}));

    // Copy and paste: a second line whose centre lands on the picked point.
    mouse.click(DV_Vector(50, 20));
    ASSERT_EQ(loopSelected(g), 1);
    handler->setCurrentAction(DV2::ActionEditCopy);
    ASSERT_NE(handler->setCurrentAction(DV2::ActionEditPaste), nullptr);
    mouse.click(DV_Vector(100, -60));
    EXPECT_TRUE(loopHasLine(g, {0, -60}, {200, -60}));
    EXPECT_TRUE(loopHasLine(g, {0, 20}, {200, 20}));

    // A click on empty space clears the selection; the pasted line is then picked alone and
    // turned a quarter turn about its left end.
    mouse.click(DV_Vector(60, 70));
    EXPECT_EQ(loopSelected(g), 0);
    mouse.click(DV_Vector(50, -60));
    ASSERT_EQ(loopSelected(g), 1);
    ASSERT_NE(handler->setCurrentAction(DV2::ActionModifyRotate), nullptr);
    mouse.click(DV_Vector(0, -60));   // centre
    mouse.click(DV_Vector(200, -60)); // reference
    mouse.click(DV_Vector(0, 140));   // target
    EXPECT_TRUE(loopHasLine(g, {0, -60}, {0, 140}));

    // Scale it by one half about its lower end.
    mouse.click(DV_Vector(0, -30));
    ASSERT_EQ(loopSelected(g), 1);
    answers.scale = 0.5;
    ASSERT_NE(handler->setCurrentAction(DV2::ActionModifyScale), nullptr);
    mouse.click(DV_Vector(0, -60));
    EXPECT_TRUE(loopHasLine(g, {0, -60}, {0, 40}));

    // Mirror it about the vertical line x = 100, keeping the original.
    mouse.click(DV_Vector(0, -30));
    ASSERT_EQ(loopSelected(g), 1);
    answers.mirrorKeeps = true;
    ASSERT_NE(handler->setCurrentAction(DV2::ActionModifyMirror), nullptr);
    mouse.click(DV_Vector(100, -100));
    mouse.click(DV_Vector(100, 100));
    EXPECT_TRUE(loopHasLine(g, {0, -60}, {0, 40}));
    EXPECT_TRUE(loopHasLine(g, {200, -60}, {200, 40}));

    // Trim the moved line at the vertical limit; the clicked side stays.
    mouse.click(DV_Vector(60, 70));
    EXPECT_EQ(loopSelected(g), 0);
    ASSERT_NE(handler->setCurrentAction(DV2::ActionModifyTrim), nullptr);
    mouse.click(DV_Vector(150, 60));  // limiting entity
    mouse.click(DV_Vector(100, 20));  // the part to keep
    mouse.click(DV_Vector(60, 70), Qt::RightButton);
    mouse.click(DV_Vector(60, 70), Qt::RightButton);
    EXPECT_TRUE(loopHasLine(g, {0, 20}, {150, 20}));

    // Offset the trimmed line by 5 towards the top; the copy is left selected.
    mouse.click(DV_Vector(50, 20));
    ASSERT_EQ(loopSelected(g), 1);
    answers.offset = 5;
    ASSERT_NE(handler->setCurrentAction(DV2::ActionModifyOffset), nullptr);
    mouse.move(DV_Vector(50, 35));
    mouse.click(DV_Vector(50, 35));
    EXPECT_TRUE(loopHasLine(g, {0, 25}, {150, 25}));

    // Delete the copy, picked by a click.
    const size_t before = loopLive(g).size();
    mouse.click(DV_Vector(60, 70));
    mouse.click(DV_Vector(50, 26));
    ASSERT_EQ(loopSelected(g), 1);
    handler->setCurrentAction(DV2::ActionModifyDeleteQuick);
    EXPECT_EQ(loopLive(g).size(), before - 1);
    EXPECT_FALSE(loopHasLine(g, {0, 25}, {150, 25}));

    // Undo brings it back, redo takes it away again.
    handler->setCurrentAction(DV2::ActionEditUndo);
    EXPECT_TRUE(loopHasLine(g, {0, 25}, {150, 25}));
    handler->setCurrentAction(DV2::ActionEditRedo);
    EXPECT_FALSE(loopHasLine(g, {0, 25}, {150, 25}));
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(", ").toStdString();
    EXPECT_EQ(answers.asked, (QStringList{"move", "rotate", "scale", "mirror"}));

    // Save, close and reopen: the same four lines come back.
    const QString path = loopEnv().data.path() + "/loop.vxq";
    bool cancelled = true;
    ASSERT_TRUE(w->slotFileSaveAsWithPath(cancelled, path));
    EXPECT_FALSE(cancelled);
    ASSERT_TRUE(QFile::exists(path));
    loopCm()->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    loopCm()->fileOpenSync(path);
    ASSERT_EQ(loopCm()->drawingWindows().size(), 1);
    auto* reopened = static_cast<DV_Graphic*>(loopCm()->getDocument());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(loopLive(reopened).size(), 4u);
    for (const auto& line : std::vector<std::pair<DV_Vector, DV_Vector>>{{{0, 20}, {150, 20}},
                                                                      {{0, -60}, {0, 40}},
                                                                      {{200, -60}, {200, 40}},
                                                                      {{150, -100}, {150, 100}}})
        EXPECT_TRUE(loopHasLine(reopened, line.first, line.second))
            << line.first.x << "," << line.first.y << " - " << line.second.x << "," << line.second.y;
    loopCm()->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
