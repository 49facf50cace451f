/*
 * Gives the database-link window access to the program through one static host. Drawings and
 * redraws come from the canvas manager, and marking comes from the control card manager. showBusy
 * and hideBusy share one hourglass dialog held in a guarded pointer.
 */
#include "app/shell/uimanager/dw_shelldblinkhost.h"

#include <QPointer>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "engine/entities/dv_document.h"
#include "marking/control/dw_controlcardmanager.h"
#include "ui/dialogs/dlghourglass.h"

namespace {

// The guarded pointer turns null if the dialog is deleted, so showBusy then builds a new one
// parented to the main window.
QPointer<DlgHourglass>& dbLinkBusy() {
    static QPointer<DlgHourglass> dlg;
    return dlg;
}

} // namespace

void DW_ShellDbLinkHost::install() {
    static DW_ShellDbLinkHost host;
    DL_DbLinkHost::install(&host);
}

DV_EntityContainer* DW_ShellDbLinkHost::currentDocument() {
    return DW_CanvasManager::instance()->getDocument();
}

bool DW_ShellDbLinkHost::openDrawing(const QString& path) {
    return DW_CanvasManager::instance()->openFile(path, DV2::FormatUnknown, true);
}

bool DW_ShellDbLinkHost::startMark(DV_EntityContainer* document) {
    // Only a mark that really started may later stamp the time object.
    return document && DW_ControlcardManager::Instance()->containerMark(document) == DW_ControlcardManager::Started;
}

bool DW_ShellDbLinkHost::isMarkRunning() {
    return DW_ControlcardManager::Instance()->isMarkRunning();
}

// The mark thread is cancelled first, then the working dialog is closed.
void DW_ShellDbLinkHost::stopMark() {
    DW_ControlcardManager::Instance()->cancelMarkThread();
    DW_ControlcardManager::Instance()->closeWorkingDlg();
}

void DW_ShellDbLinkHost::redraw() {
    DW_CanvasManager::instance()->redrawAll();
}

void DW_ShellDbLinkHost::showBusy(const QString& text) {
    QPointer<DlgHourglass>& dlg = dbLinkBusy();
    if (!dlg)
        dlg = new DlgHourglass(DW_CanvasManager::instance()->getMainWindow());
    dlg->setText(text);
    dlg->show();
}

void DW_ShellDbLinkHost::hideBusy() {
    // Does nothing when no busy dialog was ever shown.
    if (dbLinkBusy())
        dbLinkBusy()->hide();
}
