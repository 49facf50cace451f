// The canvas manager's commands of settings, users and branding.
#include "app/shell/canvas/dw_canvasmanager.h"

#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/canvas/pw_graphicview.h"
#include "app/shell/uimanager/dw_uimanager.h"

// Opens the manufacturer configuration dialog parented to the main window.
void DW_CanvasManager::slotManufacturerConfig() {
    DW_UIManager::instance()->showManufacturerDlg(getMainWindow());
}

// Returns false, with no redraw, when the resource dialog reports false; otherwise the active
// graphic view is redrawn so changed resources show.
bool DW_CanvasManager::onResourceMgr() {
    if (!DW_UIManager::instance()->showResourceMgrDlg())
        return false;
    if (DW_MDIWindow* w = getMDIWindow())
        if (PW_GraphicView* view = w->getGraphicView())
            view->redraw();
    return true;
}
