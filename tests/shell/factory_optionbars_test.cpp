// A drawing tool started in a drawing window puts its option bar into the main window's
// tool-option bar, and takes it away when it ends.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QToolBar>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"
#include "support/shell_canvasenv.h"
#include "ui/dialogs/pw_dialogfactory.h"
#include "ui/optionbars/pw_lineoptions.h"

namespace {

// Makes sure the shell environment named for this file exists before the canvas manager is used.
DW_CanvasManager* optionBarsManager() {
    shellCanvasEnv("factory_optionbars_test");
    return DW_CanvasManager::instance();
}

} // namespace

TEST(FactoryOptionBars, ARunningToolShowsItsBarInTheToolOptionBar) {
    DW_CanvasManager* cm = optionBarsManager();
    DW_MDIWindow* w = cm->fileNew(nullptr);
    cm->showDocumentWindow(w);
    auto* f = dynamic_cast<PW_DialogFactory*>(DV_DialogFactory::instance()->getFactoryObject());
    ASSERT_NE(f, nullptr);
    QToolBar* options = f->getOptionWidget();
    ASSERT_NE(options, nullptr);

    // Starting the parallel-line tool through the handler puts its option bar into the factory's
    // tool-option bar, bound to that same tool.
    DV_ActionInterface* tool = cm->getActionHandler()->setCurrentAction(DV2::ActionDrawLineParallel);
    ASSERT_NE(tool, nullptr);
    auto* bar = options->findChild<PW_LineParallelOptions*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getAction(), tool);
    EXPECT_FALSE(options->isHidden());

    // Ending the tools removes the bar with deleteLater, so deferred deletions are run before the
    // bar's absence is checked.
    w->getView()->killAllActions();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(options->findChild<PW_LineParallelOptions*>(), nullptr);
    EXPECT_TRUE(options->isHidden());
    cm->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
