#include "app/shell/canvas/dw_dialogfactory.h"

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/canvas/pw_graphicview.h"
#include "engine/base/dv_debug.h"
#include "engine/entities/dv_block.h"

// Drawing views exist only with the main window, which builds this factory before any drawing
// is opened: from here on the native filter may read and write the views.
DW_DialogFactory::DW_DialogFactory(QWidget* p, QToolBar* options) : PW_DialogFactory(p, options) {
    DW_CanvasManager::installFileViewHooks();
}

QWidget* DW_DialogFactory::currentViewWidget() const { return DW_CanvasManager::instance()->getGraphicView(); }

void DW_DialogFactory::closeEditBlockWindow(DV_Block* block) {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("DW_DialogFactory::closeEditBlockWindow");
    DW_CanvasManager* manager = DW_CanvasManager::instance();
    DW_MDIWindow* w = manager->findWindowByDocument(block);
    if (!w) {
        log->printDebug("DW_DialogFactory::closeEditBlockWindow: block has no opened window");
        return;
    }
    log->printDebug("DW_DialogFactory::closeEditBlockWindow: closing mdi");
    manager->fileClosing(w);
    log->printDebug("DW_DialogFactory::closeEditBlockWindow: OK");
}
