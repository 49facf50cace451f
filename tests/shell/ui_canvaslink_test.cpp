// The object list and property panel on a real drawing window: default names, selection from
// the list, visibility and position edits, and the list emptied when the drawing closes.

#include <gtest/gtest.h>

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
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_line.h"

namespace {

ShellCanvasEnv& env() {
    static ShellCanvasEnv* e = nullptr;
    if (e)
        return *e;
    e = &shellCanvasEnv("ui_canvaslink_test");
    DW_UIManager::instance()->initDialogs(e->window);
    return *e;
}

DW_CanvasManager* cm() {
    env();
    return DW_CanvasManager::instance();
}

// Lets a deferred list refresh run.
void settle() {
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
    QThread::msleep(120);
    cm()->onObjectListUpdate(false);
    settle();
    ASSERT_EQ(ui->objectListCount(), 2);
    EXPECT_EQ(a->getName(), QString("Line%1").arg(a->getEntityId()));
    EXPECT_EQ(ui->objectListEntity(1), b);

    // Selecting in the list selects in the drawing and fills the property panel.
    cm()->onSelectedObjectUpdate({b});
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(ui->propertyEntity(), b);

    // Moving from the panel is an undoable modification of that entity only.
    cm()->onObjectPositionChanged(int(b->getEntityId()), 50, 50);
    settle();
    DV_Entity* moved = ui->objectListEntity(1);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->centerPoint().x, 50, 1e-6);
    EXPECT_NEAR(moved->centerPoint().y, 50, 1e-6);
    EXPECT_NEAR(a->centerPoint().x, 5, 1e-6);

    // Hiding from the list deselects and never marks the drawing modified.
    doc->setModified(false);
    cm()->onObjectVisibleChanged(int(a->getEntityId()), false);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(doc->isModified());

    // A closed drawing leaves no pointers behind in the list.
    cm()->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(120);
    cm()->onObjectListUpdate(false);
    settle();
    EXPECT_EQ(ui->objectListCount(), 0);
    EXPECT_EQ(ui->objectListEntity(0), nullptr);
}

} // namespace
