// The object list and property panel on a real drawing window: default names, selection from
// the list, visibility and position edits, and the list emptied when the drawing closes.

#include <gtest/gtest.h>

#include <QTableWidget>
#include <QImage>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QThread>

#include "support/shell_canvasenv.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "interaction/view/dv_graphicview.h"
#include "ui/widgets/pw_objectlist.h"
#include "ui/widgets/pw_objectproperty.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_line.h"

namespace {

// Builds the shared environment under this program's name and adds the manager's dialogs to its
// window once; later calls return the cached pointer.
ShellCanvasEnv& env() {
    static ShellCanvasEnv* e = nullptr;
    if (e)
        return *e;
    e = &shellCanvasEnv("ui_canvaslink_test");
    DW_UIManager::instance()->initDialogs(e->window);
    return *e;
}

// Calls env() first so the canvas manager is never used before its main window exists.
DW_CanvasManager* cm() {
    env();
    return DW_CanvasManager::instance();
}

// Lets a deferred list refresh run.
void settle() {
    // Polls at most 30 times, each pass handling events for up to 10 ms and then sleeping 10 ms,
    // so a pending refresh gets roughly 600 ms to run; the closing call handles whatever that
    // refresh posted.
    for (int i = 0; i < 30 && cm()->isObjectListUpdatePending(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
}

TEST(UiCanvasLink, ListFollowsTheActiveDrawing) {
    DW_MDIWindow* w = cm()->fileNew(nullptr);
    cm()->showDocumentWindow(w);
    ASSERT_EQ(cm()->getDocument(), w->getDocument());
    DW_UIManager* ui = DW_UIManager::instance();
    ASSERT_NE(ui->objectList(), nullptr) << "the widget factory registers the object list";
    DV_Document* doc = w->getDocument();
    auto* a = new DV_Line(doc, DV_Vector(0, 0), DV_Vector(10, 0));
    auto* b = new DV_Line(doc, DV_Vector(0, 5), DV_Vector(10, 5));
    doc->addEntity(a);
    doc->addEntity(b);
    // Refreshes asked for too close together are deferred, as the object-list tests check; the
    // pause spaces this one from earlier activity, and settle() still waits if it is deferred.
    QThread::msleep(120);
    cm()->onObjectListUpdate(false);
    settle();
    ASSERT_EQ(ui->objectListCount(), 2);
    // No name was set, so the list shows the default: the kind followed by the entity id.
    EXPECT_EQ(a->getName(), QString("Line%1").arg(a->getEntityId()));
    // Rows follow the order the entities were added, so b is row 1.
    EXPECT_EQ(ui->objectListEntity(1), b);

    // Selecting in the list selects in the drawing and fills the property panel.
    cm()->onSelectedObjectUpdate({b});
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(ui->propertyEntity(), b);

    // Moving from the panel is an undoable modification of that entity only.
    cm()->onObjectPositionChanged(int(b->getEntityId()), 50, 50);
    settle();
    // An edit can leave a new entity in the row, as the hide below shows, so the moved line is
    // read back from the list rather than through b.
    DV_Entity* moved = ui->objectListEntity(1);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->centerPoint().x, 50, 1e-6);
    EXPECT_NEAR(moved->centerPoint().y, 50, 1e-6);
    EXPECT_NEAR(a->centerPoint().x, 5, 1e-6);

    // Hiding and locking from the list are undoable and mark the drawing modified.
    doc->setModified(false);
    cm()->onObjectVisibleChanged(int(a->getEntityId()), false);
    settle();
    DV_Entity* hidden = ui->objectListEntity(0);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(hidden->isSelected());
    EXPECT_TRUE(doc->isModified());
    // Undo brings a back and marks the replacement in row 0 as undone.
    ASSERT_TRUE(doc->undo());
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(a->isUndone());
    EXPECT_TRUE(hidden->isUndone());
    cm()->onObjectLockChanged(int(a->getEntityId()), true);
    settle();
    ASSERT_NE(ui->objectListEntity(0), nullptr);
    EXPECT_TRUE(ui->objectListEntity(0)->isLocked());
    ASSERT_TRUE(doc->undo());
    EXPECT_FALSE(a->isLocked());
    EXPECT_FALSE(a->isUndone());

    // A closed drawing leaves no pointers behind in the list.
    cm()->closeAllWithoutQuestion();
    // processEvents outside an event loop does not run deleteLater deletions, so they are sent
    // here to free the closed drawing before the list is refreshed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(120);
    cm()->onObjectListUpdate(false);
    settle();
    EXPECT_EQ(ui->objectListCount(), 0);
    // A row past the end gives null, not a stale pointer.
    EXPECT_EQ(ui->objectListEntity(0), nullptr);
}

TEST(UiCanvasLink, ScreenshotShowsRulersPanelAndListWithADrawing) {
    DW_MDIWindow* w = cm()->fileNew(nullptr);
    cm()->showDocumentWindow(w);
    DV_Document* doc = w->getDocument();
    // Three horizontal lines, 40 units long, at heights 0, 10 and 20.
    for (int i = 0; i < 3; ++i)
        doc->addEntity(new DV_Line(doc, DV_Vector(-20, i * 10), DV_Vector(20, i * 10)));
    QThread::msleep(120);
    cm()->onObjectListUpdate(false);
    settle();
    env().window->resize(1280, 800);
    w->showMaximized();
    DV_GraphicView* view = w->getView();
    ASSERT_NE(view, nullptr);
    view->redraw(DV_GraphicView::RedrawAll);
    // Several passes so the layout from maximising and the redraw both reach the screen before the
    // grab.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QImage shot = env().window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(view->isRulersShown()) << "rulers are on by default";

    // The top ruler: a strip in its own colour across the view, ticks in the ink colour.
    const QImage viewShot = view->grab().toImage();
    const QColor strip(216, 231, 252), ink(21, 66, 139);
    int stripPixels = 0, inkPixels = 0;
    // Row 3 is sampled for the strip colour across the whole width, and rows 10 to 16 for any tick
    // pixel.
    for (int x = 0; x < view->getWidth(); ++x) {
        stripPixels += viewShot.pixelColor(x, 3) == strip;
        for (int y = 10; y < 17; ++y)
            inkPixels += viewShot.pixelColor(x, y) == ink;
    }
    EXPECT_GT(stripPixels, view->getWidth() / 2);
    EXPECT_GT(inkPixels, 0);
    // The left ruler likewise.
    int leftStrip = 0;
    // Starts at 20 so the corner shared with the top ruler is not counted.
    for (int y = 20; y < view->getHeight(); ++y)
        leftStrip += viewShot.pixelColor(3, y) == strip;
    EXPECT_GT(leftStrip, (view->getHeight() - 20) / 2);
    // The drawing's lines are drawn somewhere right of and below the rulers.
    int drawn = 0;
    // Any opaque pixel past 20 px on both axes that is neither white nor the strip colour counts
    // as drawn content.
    for (int y = 20; y < viewShot.height(); ++y)
        for (int x = 20; x < view->getWidth(); ++x) {
            const QColor c = viewShot.pixelColor(x, y);
            drawn += c != strip && c != QColor(Qt::white) && c.alpha() == 255 ? 1 : 0;
        }
    EXPECT_GT(drawn, 0);

    // The panels beside it show the drawing.
    DW_UIManager* ui = DW_UIManager::instance();
    ASSERT_NE(ui->objectList(), nullptr);
    ASSERT_NE(ui->objectProperty(), nullptr);
    // One row for each of the three lines.
    EXPECT_EQ(ui->objectList()->table()->model()->rowCount(), 3);
    EXPECT_TRUE(ui->objectList()->isVisibleTo(env().window));
    EXPECT_TRUE(ui->objectProperty()->isVisibleTo(env().window));
    cm()->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The names of the listed entities, top to bottom.
QStringList listedNames() {
    QStringList names;
    DW_UIManager* ui = DW_UIManager::instance();
    for (int i = 0; i < ui->objectListCount(); ++i)
        names << ui->objectListEntity(i)->getName();
    return names;
}

TEST(UiCanvasLink, DroppedRowMovesInEveryCaseAndCanBeUndone) {
    // Each case gives the dragged row, the row it is dropped on and the names expected afterwards;
    // the dragged row ends at index dest. For example, dropping row 1 onto row 3 takes e1 out of
    // e0 e1 e2 e3 e4 and puts it at index 3, giving e0 e2 e3 e1 e4.
    const struct {
        const char* name;
        int src, dest;
        QStringList order;
    } cases[] = {
        {"down onto a middle row", 1, 3, {"e0", "e2", "e3", "e1", "e4"}},
        {"up onto the first row", 3, 0, {"e3", "e0", "e1", "e2", "e4"}},
        {"down onto the last row", 0, 4, {"e1", "e2", "e3", "e4", "e0"}},
        {"up onto a middle row", 4, 2, {"e0", "e1", "e4", "e2", "e3"}},
        {"onto itself", 2, 2, {"e0", "e1", "e2", "e3", "e4"}},
    };
    DW_UIManager* ui = DW_UIManager::instance();
    for (const auto& c : cases) {
        // A fresh drawing for each case, so earlier moves and undos never carry over.
        DW_MDIWindow* w = cm()->fileNew(nullptr);
        cm()->showDocumentWindow(w);
        DV_Document* doc = w->getDocument();
        for (int i = 0; i < 5; ++i) {
            auto* e = new DV_Line(doc, DV_Vector(0, i), DV_Vector(10, i));
            e->setName(QString("e%1").arg(i));
            doc->addEntity(e);
        }
        QThread::msleep(120);
        cm()->onObjectListUpdate(false);
        settle();
        const QStringList start = listedNames();
        ASSERT_EQ(start, QStringList({"e0", "e1", "e2", "e3", "e4"})) << c.name;
        doc->setModified(false);
        ui->objectList()->onRowDropped(c.src, c.dest);
        settle();
        EXPECT_EQ(listedNames(), c.order) << c.name;
        // Dropping a row on itself changes nothing and must not mark the drawing modified.
        EXPECT_EQ(doc->isModified(), c.src != c.dest) << c.name;
        if (c.src != c.dest) {
            ASSERT_TRUE(doc->undo()) << c.name;
            // Undo is followed by an explicit refresh, with the same spacing as the first one,
            // before the order is compared.
            QThread::msleep(120);
            cm()->onObjectListUpdate(false);
            settle();
            EXPECT_EQ(listedNames(), start) << c.name;
        }
        cm()->closeAllWithoutQuestion();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
