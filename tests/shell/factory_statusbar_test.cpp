// The dialog factory in the shell: the status bar of the main window carries the mouse,
// coordinate, selection and grid widgets the factory updates, the coordinates follow the
// active drawing, the shear bar sits in the tool-option bar, and a .vxq keeps the view.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <memory>

#include "support/shell_canvasenv.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_dialogfactory.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/canvas/pw_graphicview.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "fileio/filter/dv_filtervxq.h"
#include "interaction/modify/dv_actionmodifyshear.h"
#include "interaction/modify/pw_shearangleoptions.h"
#include "interaction/view/dv_dialogfactory.h"
#include "ui/widgets/pw_coordinatewidget.h"
#include "ui/widgets/pw_mousewidget.h"
#include "ui/widgets/pw_selectionwidget.h"
#include "ui/widgets/twostackedlabels.h"

namespace {

// The static pointer makes the setup run once per process: the remote data folder setting and the
// status bar widgets. Later calls return the same environment.
ShellCanvasEnv& shellEnv() {
    static ShellCanvasEnv* e = nullptr;
    if (e)
        return *e;
    e = &shellCanvasEnv("factory_statusbar_test");
    DV_System::instance()->setLaserParam("remote", "datafolder", e->data.path());
    // Puts the manager's mouse, coordinate, selection and grid widgets into the main window's
    // status bar.
    DW_CanvasManager::instance()->addStatusBarWidgets(e->window->statusBar());
    return *e;
}

DW_CanvasManager* manager() {
    shellEnv();
    return DW_CanvasManager::instance();
}

DW_MDIWindow* openDrawing() {
    DW_MDIWindow* w = manager()->fileNew(nullptr);
    manager()->showDocumentWindow(w);
    return w;
}

// Closed windows go with deleteLater; running the deferred deletions makes sure they are really
// gone before the next step.
void closeDrawings() {
    manager()->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(FactoryShell, InstalledFactoryIsTheWidgetLayersFactory) {
    DW_CanvasManager* cm = manager();
    // The installed factory is the widget layer's, the same object the canvas manager holds, with
    // the main window as parent.
    auto* f = dynamic_cast<PW_DialogFactory*>(DV_DialogFactory::instance()->getFactoryObject());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f, cm->getDialogFactory());
    EXPECT_EQ(f->getParentWidget(), shellEnv().window);
    ASSERT_NE(f->getOptionWidget(), nullptr);
    EXPECT_EQ(f->getMouseWidget(), cm->getMouseWidget());
    EXPECT_EQ(f->getCoordinateWidget(), cm->getCoordinateWidget());
    EXPECT_EQ(f->getSelectionWidget(), cm->getSelectionWidget());
    // The VXQ filter's view hooks are set; the save-and-load tests below rely on them to store and
    // restore a view.
    const DV_FilterVXQViewHooks& hooks = DV_FilterVXQ::viewHooks();
    EXPECT_TRUE(bool(hooks.viewState));
    EXPECT_TRUE(bool(hooks.setView));
}

TEST(FactoryShell, StatusBarHoldsTheWidgetsInOrder) {
    DW_CanvasManager* cm = manager();
    QStatusBar* bar = shellEnv().window->statusBar();
    PW_MouseWidget* mouse = cm->getMouseWidget();
    PW_CoordinateWidget* coords = cm->getCoordinateWidget();
    PW_SelectionWidget* selection = cm->getSelectionWidget();
    TwoStackedLabels* grid = cm->getGridStatusWidget();
    ASSERT_TRUE(mouse && coords && selection && grid);
    // Each widget's top-level window is the main window, so it sits in that window's status bar.
    for (QWidget* w : {static_cast<QWidget*>(mouse), static_cast<QWidget*>(coords),
                       static_cast<QWidget*>(selection), static_cast<QWidget*>(grid)})
        EXPECT_EQ(w->parentWidget() ? w->parentWidget()->window() : nullptr, shellEnv().window);
    // The object names are what the ribbon test finds the widgets by.
    EXPECT_EQ(mouse->objectName(), "mouse info");
    EXPECT_EQ(coords->objectName(), "coordinates");
    EXPECT_EQ(selection->objectName(), "selections");
    EXPECT_EQ(grid->firstText(), "Grid Status");
    // The mouse hint is an ordinary widget left of the permanent ones, which keep their order.
    EXPECT_LT(mouse->mapTo(bar, QPoint(0, 0)).x(), coords->mapTo(bar, QPoint(0, 0)).x());
    EXPECT_LT(coords->mapTo(bar, QPoint(0, 0)).x(), selection->mapTo(bar, QPoint(0, 0)).x());
    EXPECT_LT(selection->mapTo(bar, QPoint(0, 0)).x(), grid->mapTo(bar, QPoint(0, 0)).x());

    DV_DialogFactoryInterface* f = DV_DialogFactory::instance()->getFactoryObject();
    // Four entities of total length 31.4159265; the length is shown rounded to 31.4159.
    f->updateSelectionWidget(4, 31.4159265);
    EXPECT_EQ(selection->lEntities->text(), "4");
    EXPECT_EQ(selection->lTotalLength->text(), "31.4159");
    f->updateMouseWidget("Select entities", "Cancel");
    EXPECT_EQ(mouse->lLeftButton->text(), "Select entities");
    cm->updateGridStatus("10 / 100");
    EXPECT_EQ(grid->secondText(), "10 / 100");
}

TEST(FactoryShell, RibbonWindowFillsItsOwnStatusBar) {
    DW_CanvasManager* cm = manager();
    PW_MouseWidget* before = cm->getMouseWidget();
    {
        DW_ApplicationWindow app;
        // createRibbon gives the ribbon window its own status bar widgets, and the manager returns
        // these new ones from then on.
        app.createRibbon();
        QStatusBar* bar = app.statusBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_NE(cm->getMouseWidget(), before);
        EXPECT_EQ(bar->findChild<PW_MouseWidget*>("mouse info"), cm->getMouseWidget());
        EXPECT_EQ(bar->findChild<PW_CoordinateWidget*>("coordinates"), cm->getCoordinateWidget());
        EXPECT_EQ(bar->findChild<PW_SelectionWidget*>("selections"), cm->getSelectionWidget());
        ASSERT_NE(bar->findChild<TwoStackedLabels*>(), nullptr);
        EXPECT_EQ(bar->findChild<TwoStackedLabels*>()->firstText(), "Grid Status");
    }
    // The ribbon window and its status bar are gone: updates must not reach freed widgets.
    DV_DialogFactory::instance()->getFactoryObject()->updateSelectionWidget(1, 1.0);
    DV_DialogFactory::instance()->getFactoryObject()->updateMouseWidget("a", "b");
    // Give the main window its own widgets back for the tests that follow.
    cm->addStatusBarWidgets(shellEnv().window->statusBar());
}

TEST(FactoryShell, CoordinatesFollowTheActiveDrawing) {
    closeDrawings();
    PW_CoordinateWidget* coords = manager()->getCoordinateWidget();
    ASSERT_NE(coords, nullptr);
    DW_MDIWindow* a = openDrawing();
    // The coordinate widget is tied to the graphic of the drawing shown last.
    EXPECT_EQ(coords->getGraphic(), a->getGraphic());
    EXPECT_TRUE(coords->lCoord1->text().startsWith("coordinate: "));
    DW_MDIWindow* b = openDrawing();
    EXPECT_EQ(coords->getGraphic(), b->getGraphic());
    // Coordinates reported through the factory reach the widget of the active drawing.
    DV_DialogFactory::instance()->getFactoryObject()->updateCoordinateWidget(DV_Vector(12.5, 3), DV_Vector(0, 0),
                                                                            true);
    EXPECT_TRUE(coords->lCoord1->text().contains("12.5"));
    closeDrawings();
    // No drawing left: the widget holds none, and updates leave the last text.
    EXPECT_EQ(coords->getGraphic(), nullptr);
    const QString last = coords->lCoord1->text();
    DV_DialogFactory::instance()->getFactoryObject()->updateCoordinateWidget(DV_Vector(1, 1), DV_Vector(0, 0),
                                                                            true);
    EXPECT_EQ(coords->lCoord1->text(), last);
}

TEST(FactoryShell, ShearOptionsGoIntoTheToolOptionBar) {
    closeDrawings();
    DW_MDIWindow* w = openDrawing();
    auto* f = dynamic_cast<PW_DialogFactory*>(DV_DialogFactory::instance()->getFactoryObject());
    ASSERT_NE(f, nullptr);
    QToolBar* options = f->getOptionWidget();
    // The tool lives on the stack and is only passed to the factory; requestOptions with true
    // shows its shear bar inside the tool-option bar.
    DV_ActionModifyShear tool(*w->getDocument(), *w->getView());
    f->requestOptions(&tool, true, false);
    PW_ShearAngleOptions* bar = f->getShearAngleOptions();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), options);
    EXPECT_EQ(bar->getAction(), &tool);
    EXPECT_FALSE(options->isHidden());
    // Asking again with false removes the bar, clears the factory's pointer and hides the
    // tool-option bar.
    f->requestOptions(&tool, false);
    EXPECT_EQ(f->getShearAngleOptions(), nullptr);
    EXPECT_TRUE(options->isHidden());
    closeDrawings();
}

TEST(FactoryShell, ViewGoesThroughSaveAndLoadOfAVxq) {
    closeDrawings();
    DW_MDIWindow* w = openDrawing();
    w->getDocument()->addEntity(new DV_Line(w->getDocument(), DV_Vector(0, 0), DV_Vector(10, 5)));
    DV_GraphicView* view = w->getView();
    ASSERT_NE(view, nullptr);
    // Let the new window take its final size first: the stored view is relative to it.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QSize size(view->getWidth(), view->getHeight());
    ASSERT_GT(size.width(), 0);
    ASSERT_GT(size.height(), 0);
    // The first save of an unnamed drawing fits its view to the field; the second keeps it.
    const QString path = shellEnv().data.path() + "/view.vxq";
    ASSERT_TRUE(manager()->saveActiveAs(path));
    view->setFactor(2.0);
    view->setOffset(40, -12);
    ASSERT_TRUE(manager()->saveActiveAs(path));
    // The second save of the now-named drawing left the view as set: factor 2.
    EXPECT_DOUBLE_EQ(view->getFactor().x, 2.0);

    // Elsewhere now; loading the file into the shown drawing brings the saved view back.
    view->setFactor(0.5);
    view->setOffset(300, 200);
    auto* graphic = dynamic_cast<DV_Graphic*>(w->getDocument());
    ASSERT_NE(graphic, nullptr);
    // Opening into the graphic shown in the window restores the saved factor and offset through
    // the view hooks, while the window size stays as it was.
    ASSERT_TRUE(graphic->open(path, DV2::FormatUnknown));
    ASSERT_EQ(QSize(view->getWidth(), view->getHeight()), size);
    EXPECT_NEAR(view->getFactor().x, 2.0, 1e-6);
    EXPECT_NEAR(view->getFactor().y, 2.0, 1e-6);
    // Offsets are allowed one unit of difference.
    EXPECT_NEAR(view->getOffsetX(), 40, 1);
    EXPECT_NEAR(view->getOffsetY(), -12, 1);
    // The load replaced the drawing's contents rather than adding to them: one line, not two.
    EXPECT_EQ(graphic->count(), 1u);
    closeDrawings();
}

TEST(FactoryShell, DrawingWithoutViewLoadsWithoutTouchingAnyView) {
    closeDrawings();
    DW_MDIWindow* w = openDrawing();
    const QString path = shellEnv().data.path() + "/plain.vxq";
    ASSERT_TRUE(manager()->saveActiveAs(path));
    DV_GraphicView* view = w->getView();
    view->setFactor(3.0);
    view->setOffset(7, 9);
    // A graphic with no view: opening the file through it must leave the window's view as set
    // above.
    DV_Graphic loose(nullptr);
    ASSERT_TRUE(loose.open(path, DV2::FormatUnknown));
    EXPECT_NEAR(view->getFactor().x, 3.0, 1e-9);
    EXPECT_EQ(view->getOffsetX(), 7);
    closeDrawings();
}

} // namespace
