// The drawing view's own input: its cursor table, the right-click and double-click menus, the
// tool memory of its context menu, the hidden motion-test keys, wheel zoom, the tablet pen
// and eraser, and moving the selection to an activated layer.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTabletEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/shell/canvas/pw_graphicview.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "interaction/actions/dv_actiondrawlines.h"
#include "interaction/handler/nq_shellhooks.h"
#include "interaction/input/dv_eventhandler.h"

namespace {

// A drawing of three short horizontal lines at y = 0, 20 and 40 in a view of one pixel per
// unit with the origin at (100, 300).
struct ViewInputFixture {
    // The view is built on this drawing, and the lines below are added to it before the view
    // exists, so its bounds are already computed when the view is constructed.
    DV_Graphic graphic;
    std::unique_ptr<PW_GraphicView> view;
    // Points into `graphic`, in insertion order: `lines[i]` lies at y = 20·i, so `lines[1]` is the
    // middle line at y = 20.
    std::vector<DV_Line*> lines;

    ViewInputFixture() {
        for (int i = 0; i < 3; ++i) {
            // Each line runs from x = 0 to 50, so the tests aim at x = 25, the midpoint, to hit a
            // line; for i = 2 that is (25, 40).
            auto* l = new DV_Line(&graphic, DV_Vector(0, 20 * i), DV_Vector(50, 20 * i));
            graphic.addEntity(l);
            lines.push_back(l);
        }
        // Bounds are computed after all three lines are in, before the view is created on the
        // drawing.
        graphic.computeBounds();
        view = std::make_unique<PW_GraphicView>(nullptr, Qt::WindowFlags(), &graphic);
        view->resize(800, 600);
        view->show();
        // Tests locate points only through `at()`, never with fixed pixels, so they hold whatever
        // direction the view's y axis runs.
        view->setFactor(1.0);
        view->setOffset(100, 300);
    }
    ~ViewInputFixture() {
        // The view goes first and the drawing's view pointer is cleared after it, so `graphic`,
        // whose destructor runs after this body, keeps no pointer to the deleted widget.
        view.reset();
        graphic.setGraphicView(nullptr);
    }
    // Maps drawing units to widget pixels through the view's own transform, e.g. `at(25, 20)`
    // gives the pixel over the middle line's midpoint.
    QPointF at(double x, double y) const {
        const DV_Vector s = view->graphToScreen(DV_Vector(x, y));
        return QPointF(s.x, s.y);
    }
    void mouse(QEvent::Type t, const QPointF& p, Qt::MouseButton b, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // A release reports no buttons held, matching a real release; press and move report `b` as
        // both the acting button and the held state.
        QMouseEvent e(t, p, view->mapToGlobal(p.toPoint()), b, t == QEvent::MouseButtonRelease ? Qt::NoButton : b, m);
        QApplication::sendEvent(view.get(), &e);
    }
    void key(int k) {
        // Qt letter key codes are the uppercase characters, so the event text is the lowercase
        // letter, e.g. "k" for `Qt::Key_K`.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, QString(QChar(k)).toLower());
        QApplication::sendEvent(view.get(), &e);
    }
    void tablet(QEvent::Type t, QTabletEvent::TabletDevice device, const QPointF& p) {
        // Pressure is 0.5 and all tilt and rotation values are zero; the acting button is left
        // except on a move, and left is held only during a press.
        QTabletEvent e(t, p, view->mapToGlobal(p.toPoint()), device, QTabletEvent::Pen, 0.5, 0, 0, 0, 0, 0,
                       Qt::NoModifier, 1, t == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                       t == QEvent::TabletPress ? Qt::LeftButton : Qt::NoButton);
        QApplication::sendEvent(view.get(), &e);
    }
    // Deleting here marks entities undone rather than removing them, so this count falls by one
    // per deletion while iteration still sees every entity.
    int live() const {
        int n = 0;
        for (DV_Entity* e : graphic)
            if (!e->isUndone()) ++n;
        return n;
    }
};

// Counts the dialogs that would have been run, without running them.
struct ViewDialogProbe {
    QStringList names;
    ViewDialogProbe() {
        // Every dialog run through the runner hook lands here: its object name is recorded and
        // Rejected is returned, so no dialog blocks the test and the caller sees a cancel.
        NQ_DialogRunner::setRunner([this](QDialog* d) {
            names << d->objectName();
            return int(QDialog::Rejected);
        });
    }
    // Clears the hook so it cannot outlive the `this` its lambda captured.
    ~ViewDialogProbe() { NQ_DialogRunner::setRunner(nullptr); }
};

} // namespace

TEST(ViewInput, CursorTypesFollowTheTable) {
    ViewInputFixture f;
    struct Case { const char* name; int type; Qt::CursorShape shape; };
    const Case cases[] = {
        {"arrow", 0, Qt::ArrowCursor},          {"cross", 2, Qt::CrossCursor},
        {"what's this", 15, Qt::WhatsThisCursor}, {"open hand", 16, Qt::OpenHandCursor},
        {"closed hand", 17, Qt::ClosedHandCursor}, {"drawing", 18, Qt::BitmapCursor},
        {"deletion", 19, Qt::BitmapCursor},     {"selection", 20, Qt::BitmapCursor},
        {"magnifier", 21, Qt::BitmapCursor},    {"hand", 22, Qt::BitmapCursor},
        {"beyond the table", 23, Qt::ArrowCursor}, {"negative", -1, Qt::ArrowCursor},
    };
    QList<qint64> images;
    for (const Case& c : cases) {
        // Types 18 to 22 become bitmap cursors with a centred (16, 16) hot spot; 23 lies past the
        // table and -1 below it, and both fall back to the arrow.
        f.view->setMouseCursor(c.type);
        EXPECT_EQ(f.view->cursor().shape(), c.shape) << c.name;
        if (c.shape == Qt::BitmapCursor) {
            const QCursor cur = f.view->cursor();
            EXPECT_FALSE(cur.pixmap().isNull()) << c.name;
            EXPECT_EQ(cur.hotSpot(), QPoint(16, 16)) << c.name;
            images << cur.pixmap().cacheKey();
        }
    }
    // Five images of their own, not one stand-in.
    std::sort(images.begin(), images.end());
    // Sorting and then deduplicating the pixmap cache keys leaves five only if each bitmap type
    // has its own image.
    EXPECT_EQ(std::unique(images.begin(), images.end()) - images.begin(), 5);
}

TEST(ViewInput, ContextMenuKeepsSixFixedEntriesAndTheTwoLastTools) {
    ViewInputFixture f;
    // Owns every action made by `act`, so they are deleted when the test ends.
    QObject owner;
    auto act = [&owner](const char* name) {
        auto* a = new QAction(name, &owner);
        a->setObjectName(name);
        return a;
    };
    QList<QAction*> fixed;
    for (const char* n : {"cancelSelected", "DrawHatch", "ExclusiveSnapMode", "EditCopy", "EditPaste",
                          "DrawInversecode"})
        fixed << act(n);
    f.view->setContextActions(fixed);
    QAction* line = act("DrawLine");
    QAction* circle = act("DrawCircle");
    QAction* arc = act("DrawArc");

    // An action already among the fixed entries is ignored, so the list stays at six.
    f.view->noteToolAction(fixed.at(3)); // "EditCopy" is one of the fixed ones
    EXPECT_EQ(f.view->contextActions(), fixed);
    f.view->noteToolAction(line);
    // Noting the same tool twice adds it once.
    f.view->noteToolAction(line);
    EXPECT_EQ(f.view->contextActions(), fixed + QList<QAction*>{line});
    f.view->noteToolAction(circle);
    f.view->noteToolAction(arc);
    // Only the two most recent tools are kept, newest first: after line, circle and arc, line is
    // dropped and arc precedes circle.
    EXPECT_EQ(f.view->contextActions(), (fixed + QList<QAction*>{arc, circle}));
}

TEST(ViewInput, RightClickStepsBackARunningToolBeforeAnyMenu) {
    ViewInputFixture f;
    auto* plain = new QMenu(f.view.get());
    auto* ctrl = new QMenu(f.view.get());
    plain->addAction("a");
    ctrl->addAction("b");
    f.view->setTriggerMenu("Right-Click", plain);
    f.view->setTriggerMenu("Ctrl+Right-Click", ctrl);

    // The tool is handed to the view through `setCurrentAction`; the test never deletes it.
    auto* tool = new DV_ActionDrawLine(f.graphic, *f.view);
    f.view->setCurrentAction(tool);
    ASSERT_TRUE(f.view->getEventHandler()->hasAction());
    // With a tool running, a right-button release only steps the tool back, and no menu opens.
    f.mouse(QEvent::MouseButtonRelease, f.at(200, 200), Qt::RightButton);
    EXPECT_FALSE(f.view->getEventHandler()->hasAction());
    EXPECT_FALSE(plain->isVisible());

    // No tool: the menu of the trigger; Ctrl+Shift is no exact modifier and counts as plain.
    f.mouse(QEvent::MouseButtonRelease, f.at(200, 200), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(ctrl->isVisible());
    plain->hide();
    f.mouse(QEvent::MouseButtonRelease, f.at(200, 200), Qt::RightButton, Qt::ControlModifier);
    EXPECT_TRUE(ctrl->isVisible());
    EXPECT_FALSE(plain->isVisible());
    ctrl->hide();

    // A menu set again under the same trigger replaces (and deletes) the old one.
    QPointer<QMenu> old(plain);
    f.view->setTriggerMenu("Right-Click", new QMenu(f.view.get()));
    // `QPointer` becomes null once the replaced menu is deleted.
    EXPECT_TRUE(old.isNull());
}

TEST(ViewInput, HiddenKeysOpenTheMotionTestOnlyAtTheMotionSettingsLevel) {
    struct Case { const char* name; int level; std::vector<int> keys; int opened; };
    const Case cases[] = {
        {"engineer types the sequence", 2, {Qt::Key_K, Qt::Key_W, Qt::Key_U, Qt::Key_T, Qt::Key_F}, 1},
        {"operator is refused", 1, {Qt::Key_K, Qt::Key_W, Qt::Key_U, Qt::Key_T, Qt::Key_F}, 0},
        {"another key restarts it", 2, {Qt::Key_K, Qt::Key_W, Qt::Key_X, Qt::Key_U, Qt::Key_T, Qt::Key_F}, 0},
        {"restarted sequence counts", 2,
         {Qt::Key_K, Qt::Key_X, Qt::Key_K, Qt::Key_W, Qt::Key_U, Qt::Key_T, Qt::Key_F}, 1},
    };
    for (const Case& c : cases) {
        // A fresh view and probe for each case, so a dialog opened in one case is not counted in
        // the next.
        ViewInputFixture f;
        ViewDialogProbe probe;
        // The user level is process-wide, and it is reset after the loop so later tests start from
        // level 0.
        DV_System::instance()->userLevel = c.level;
        for (int k : c.keys) f.key(k);
        EXPECT_EQ(probe.names.size(), c.opened) << c.name;
        // The first `K` in the last case is broken by `X`, and the following `K W U T F` then
        // matches in full.
        if (c.opened) EXPECT_EQ(probe.names.value(0), "ydkz_test") << c.name;
        // Matched or refused, the sequence starts afresh.
        EXPECT_TRUE(PW_GraphicView::typedSequence().isEmpty() || !c.opened) << c.name;
        // The typed sequence is shared by all views, and a key outside the sequence restarts it,
        // so Escape keeps one case's partial input out of the next.
        f.key(Qt::Key_Escape);
    }
    DV_System::instance()->userLevel = 0;
}

TEST(ViewInput, HiddenKeysMayBeTypedAcrossViews) {
    ViewInputFixture one;
    ViewInputFixture two;
    ViewDialogProbe probe;
    // Level 3 opens the test too, as level 2 does above.
    DV_System::instance()->userLevel = 3;
    one.key(Qt::Key_K);
    one.key(Qt::Key_W);
    two.key(Qt::Key_U);
    two.key(Qt::Key_T);
    // Keys typed into two different views join into one sequence.
    EXPECT_EQ(PW_GraphicView::typedSequence(), "KWUT");
    two.key(Qt::Key_F);
    EXPECT_EQ(probe.names, QStringList{"ydkz_test"});
    DV_System::instance()->userLevel = 0;
}

TEST(ViewInput, WheelZoomsByTheFactorAndFollowsTheInversionSetting) {
    struct Case { const char* name; int invert; int delta; double factor; };
    const Case cases[] = {
        {"notch up zooms in", 0, 120, 1.2},
        {"notch down zooms out", 0, -120, 1 / 1.2},
        {"inverted notch up zooms out", 1, 120, 1 / 1.2},
    };
    for (const Case& c : cases) {
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup("/Defaults");
        // Written before the fixture is built, so the view created in this iteration sees the
        // value.
        s->writeEntry("/InvertZoomDirection", c.invert);
        s->endGroup();
        ViewInputFixture f;
        const double before = f.view->getFactor().x;
        const QPointF p = f.at(10, 10);
        QWheelEvent e(p, f.view->mapToGlobal(p.toPoint()), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view.get(), &e);
        // The factor is compared as a ratio on both axes: one notch of 120 multiplies it by 1.2,
        // or divides it by 1.2 when reversed or inverted.
        EXPECT_NEAR(f.view->getFactor().x / before, c.factor, 1e-9) << c.name;
        EXPECT_NEAR(f.view->getFactor().y / before, c.factor, 1e-9) << c.name;
    }
}

TEST(ViewInput, TabletPenClicksLikeTheMouse) {
    ViewInputFixture f;
    // Tablet input is acted on only while the view counts as under the pointer, as the
    // outside-the-view test below shows.
    f.view->setAttribute(Qt::WA_UnderMouse, true);
    f.tablet(QEvent::TabletPress, QTabletEvent::Stylus, f.at(25, 20));
    f.tablet(QEvent::TabletRelease, QTabletEvent::Stylus, f.at(25, 20));
    // Press and release of the pen over (25, 20) select the middle line alone, as a left click
    // there would.
    EXPECT_TRUE(f.lines[1]->isSelected());
    EXPECT_FALSE(f.lines[0]->isSelected());
}

TEST(ViewInput, TabletEraserDeletesOnlyTheEntityUnderThePen) {
    ViewInputFixture f;
    f.view->setAttribute(Qt::WA_UnderMouse, true);
    f.lines[0]->setSelected(true);
    f.lines[2]->setSelected(true);

    // Over empty space: nothing goes, the selection stays.
    f.tablet(QEvent::TabletRelease, QTabletEvent::Airbrush, f.at(300, 200));
    EXPECT_EQ(f.live(), 3);
    EXPECT_TRUE(f.lines[0]->isSelected() && f.lines[2]->isSelected());

    // Over the unselected middle line: it alone is deleted; the selection is kept.
    f.tablet(QEvent::TabletRelease, QTabletEvent::Airbrush, f.at(25, 20));
    EXPECT_EQ(f.live(), 2);
    EXPECT_TRUE(f.lines[1]->isUndone());
    EXPECT_FALSE(f.lines[0]->isUndone() || f.lines[2]->isUndone());
    EXPECT_TRUE(f.lines[0]->isSelected() && f.lines[2]->isSelected());

    // Over a selected line: that one goes, the other selected one stays.
    f.tablet(QEvent::TabletRelease, QTabletEvent::Airbrush, f.at(25, 0));
    EXPECT_EQ(f.live(), 1);
    EXPECT_TRUE(f.lines[0]->isUndone());
    EXPECT_FALSE(f.lines[2]->isUndone());
}

TEST(ViewInput, TabletEventsOutsideTheViewDoNothing) {
    ViewInputFixture f;
    f.view->setAttribute(Qt::WA_UnderMouse, false);
    f.tablet(QEvent::TabletRelease, QTabletEvent::Airbrush, f.at(25, 20));
    // Neither the eraser release nor the pen click has any effect while the view is not under the
    // pointer.
    f.tablet(QEvent::TabletPress, QTabletEvent::Stylus, f.at(25, 0));
    f.tablet(QEvent::TabletRelease, QTabletEvent::Stylus, f.at(25, 0));
    EXPECT_EQ(f.live(), 3);
    EXPECT_FALSE(f.lines[0]->isSelected());
}

TEST(ViewInput, ActivatedLayerTakesTheSelectionInOneUndoStep) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Modify");
    // Written before the view is built, enabling the move of the selection to a newly activated
    // layer.
    s->writeEntry("/ModifyEntitiesToActiveLayer", 1);
    s->endGroup();
    ViewInputFixture f;
    // The layer that was active before `target` is added; the originals must return to it after
    // undo.
    DV_Layer* base = f.graphic.getLayerList()->getActive();
    auto* target = new DV_Layer("marks");
    f.graphic.addLayer(target);
    for (DV_Line* l : f.lines) l->setSelected(true);
    f.view->onLayerActivated(target);

    std::vector<DV_Entity*> now;
    for (DV_Entity* e : f.graphic)
        if (!e->isUndone()) now.push_back(e);
    // Three live entities remain on `target`, unselected; the originals are undone, so these are
    // new entities.
    ASSERT_EQ(now.size(), 3u);
    for (DV_Entity* e : now) {
        EXPECT_EQ(e->getLayer(), target);
        EXPECT_FALSE(e->isSelected());
    }
    for (DV_Line* l : f.lines) EXPECT_TRUE(l->isUndone());

    // A single undo restores all three originals to `base`, so the move was recorded as one step.
    ASSERT_TRUE(f.graphic.undo());
    for (DV_Line* l : f.lines) {
        EXPECT_FALSE(l->isUndone());
        EXPECT_EQ(l->getLayer(), base);
    }
    EXPECT_EQ(f.live(), 3);
}

TEST(ViewInput, ActivatedLayerLeavesTheSelectionWhileTheSettingIsOff) {
    ViewInputFixture f;
    auto* target = new DV_Layer("marks");
    f.graphic.addLayer(target);
    f.lines[0]->setSelected(true);
    f.view->onLayerActivated(target);
    EXPECT_FALSE(f.lines[0]->isUndone());
    EXPECT_NE(f.lines[0]->getLayer(), target);
}

TEST(ViewInput, ZoomWithThePointerElsewhereGoesAboutTheMiddle) {
    ViewInputFixture f;
    // The pointer is parked 500 pixels left of and above the view; if the platform ignores the
    // move, the test is skipped.
    QCursor::setPos(f.view->mapToGlobal(QPoint(-500, -500)));
    if (f.view->rect().contains(f.view->mapFromGlobal(QCursor::pos())))
        GTEST_SKIP() << "the platform keeps no pointer position";
    const QPointF middle(f.view->width() / 2, f.view->height() / 2);
    const DV_Vector before = f.view->screenToGraph(int(middle.x()), int(middle.y()));
    // With no centre given and the pointer outside, the zoom keeps the drawing point under the
    // view's middle fixed, within one unit, while the factor goes from 1 to 2.
    f.view->zoomIn(2.0);
    const DV_Vector after = f.view->screenToGraph(int(middle.x()), int(middle.y()));
    EXPECT_NEAR(after.x, before.x, 1.0);
    EXPECT_NEAR(after.y, before.y, 1.0);
    EXPECT_NEAR(f.view->getFactor().x, 2.0, 1e-9);
}
