// Marking and production commands of the canvas manager: each finds the active drawing and
// hands it to the control-card manager or the UI manager, keeping the running dialog, the
// counters and the text input waits in step.

#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "comm/ui/pw_netportsettings.h"
#include "comm/ui/pw_serialportsettings.h"
#include "engine/base/dv_debug.h"
#include "engine/entities/dv_document.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_textsources.h"
#include "interaction/handler/nq_shellhooks.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/view/dv_graphicview.h"
#include "marking/control/dw_controlcardmanager.h"
#include "ui/dialogs/pw_dlgworking.h"
#include "ui/widgets/pw_objectproperty.h"

// The control-card manager is asked to mark without a drawing being passed, so nothing here checks
// that a drawing is open. slotDazivEzurTest also arrives here, so a change to this path changes
// both.
void DW_CanvasManager::slotDazivEzur() {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotDazivEzur");
    DW_ControlcardManager::Instance()->markCurrentDocument();
}

void DW_CanvasManager::slotDazivEzurTest() {
    // Only the log level and text differ from slotDazivEzur; the marking itself goes through the
    // same call.
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "slotDazivEzurTest");
    slotDazivEzur();
}

void DW_CanvasManager::slotRedLightPreview() {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotRedLightPreview ");
    DW_ControlcardManager::Instance()->startRedLightPreview();
}

void DW_CanvasManager::slotStopMark() {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotStopMark");
    // Stop always stops, also while the IO port dialog is open: an input test must never
    // keep the laser running.
    const bool shown = DW_UIManager::instance()->isWorkingDlgVisible();
    DW_ControlcardManager::Instance()->slotStopMark();
    if (shown)
        emit windowsChanged(true);
}

void DW_CanvasManager::slotDlgWorkingClose() {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_CanvasManager::slotDlgWorkingClose");
    // The main card's dialog is closed first and the big-area sub cards are stopped after it.
    // windowsChanged is emitted on every close, unlike in slotStopMark, where it is emitted only
    // if the dialog was showing.
    DW_ControlcardManager::Instance()->closeWorkingDlg();
    // The sub cards stop with the main card's run.
    if (DW_UIManager::instance()->isBigareaEnabled())
        DW_UIManager::instance()->stopBigareaSubcardMark();
    emit windowsChanged(true);
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_CanvasManager::slotDlgWorkingClose end");
}

void DW_CanvasManager::slotHideWorkDlg() {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_CanvasManager::slotHideWorkDlg");
    // This only hides the dialog: it does not stop the sub cards or emit windowsChanged, so the
    // run's state stays as it was.
    DW_ControlcardManager::Instance()->hideWorkingDlg();
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_CanvasManager::slotHideWorkDlg end");
}

void DW_CanvasManager::slotWorkingDlgShowContent(int mode, QString tips) {
    DW_UIManager::instance()->updateWorkingDlgContent(mode, tips);
}

void DW_CanvasManager::slotUpdateRedlightDlg(int type, double value) {
    DW_UIManager::instance()->updateRedlightDlg(type, value);
}

void DW_CanvasManager::slotMoveEntitysPosition(double dx, double dy) {
    // dx and dy are added to the preview offset the control-card manager already holds, so
    // repeated moves add up. For example, (1, 0) and then (2, 0) give an offset of (3, 0).
    DW_ControlcardManager::Instance()->addPreviewOffset(dx, dy);
}

void DW_CanvasManager::slotResetCounter() {
    DW_UIManager* ui = DW_UIManager::instance();
    // The counter is left alone while the port configuration dialog is open, and the drawing is
    // then not marked modified either.
    if (ui->isPortConfigVisible())
        return;
    ui->resetCurrentCount();
    // The drawing is marked modified whether or not it has a file name.
    if (DV_Document* doc = getDocument())
        doc->setModified(true);
}

void DW_CanvasManager::slotShowMarkTargetWarning() {
    QMessageBox box(QMessageBox::Question, tr("Notice"),
                    tr("The production has completed,reset actual achievements?"),
                    QMessageBox::Ok | QMessageBox::Cancel, getMainWindow());
    box.button(QMessageBox::Ok)->setText(tr("Confirm"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    // Only Ok resets the achieved count. Cancel or closing the box leaves it as it is.
    if (NQ_DialogRunner::run(&box) == QMessageBox::Ok)
        DW_UIManager::instance()->onCurrentReset();
}

void DW_CanvasManager::handleOutputText() {
    // getDocument may be null here; the UI manager receives it unchecked.
    DW_UIManager::instance()->sendOutputText(getDocument());
}

namespace {
// The multi-line texts among a hatch's boundary entities (inside its loops).
void releaseHatchTexts(DV_EntityContainer* c) {
    // The search goes depth first through nested containers, so a text at any depth inside a
    // hatch's loops has its wait cleared.
    for (DV_Entity* e : *c) {
        if (!e)
            continue;
        if (e->entityType() == DV2::EntityMText)
            static_cast<DV_MText*>(e)->setInputWaiting(false);
        else if (e->isContainer())
            releaseHatchTexts(static_cast<DV_EntityContainer*>(e));
    }
}
} // namespace

void DW_CanvasManager::releaseTextWaits(bool clearKeyboard) {
    // Close passes true and drops the typed text; confirm and the serial/net dialog close pass
    // false and keep it.
    if (clearKeyboard)
        DW_UIManager::instance()->setKeyboardText(QString());
    // The wait may belong to a drawing that is not the active one any more.
    DV_TextSources::endAllInputWaits();
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_EntityContainer* c = view ? view->getContainer() : nullptr;
    // An empty or missing view returns only after the global waits have already ended, so those
    // are released even with no drawing open.
    if (!c || c->count() == 0)
        return;
    // A copy: the evaluation the wait releases may change the drawing.
    const QList<DV_Entity*> children = c->childrenAsList();
    for (DV_Entity* e : children) {
        // Only top-level, visible, not-undone children are visited; texts nested in other
        // containers are reached only through hatches.
        if (!e || !e->isVisible() || e->isUndone())
            continue;
        if (e->entityType() == DV2::EntityMText) {
            static_cast<DV_MText*>(e)->setInputWaiting(false);
        } else if (e->entityType() == DV2::EntityHatch) {
            releaseHatchTexts(static_cast<DV_EntityContainer*>(e));
        }
    }
}

void DW_CanvasManager::slotDlgKeyboardTextConfirm() {
    // Confirm keeps the keyboard text, so the evaluation the released wait triggers can still read
    // it.
    releaseTextWaits(false);
}
void DW_CanvasManager::slotDlgKeyboardTextClose() {
    // Close clears the keyboard text before the waits end, so nothing typed is used.
    releaseTextWaits(true);
}
void DW_CanvasManager::slotDlgSerialnetClose() {
    releaseTextWaits(false);
}

void DW_CanvasManager::slotLinkErrorDlg() {
    DW_ControlcardManager::Instance()->slotLinkErrorDlg();
}

void DW_CanvasManager::slotJiguangqiAlert(int alertId) {
    DW_ControlcardManager::Instance()->showLaserAlert(alertId);
}

void DW_CanvasManager::slotInputDebug(bool on) {
    DW_ControlcardManager::Instance()->setInputDebug(on);
}
void DW_CanvasManager::slotOutputDebug(bool on) {
    DW_ControlcardManager::Instance()->setOutputDebug(on);
}

void DW_CanvasManager::slotCloseIODebug() {
    DW_UIManager::instance()->reloadPortConfig();
    // The port configuration is reloaded before input debugging is switched off. Output debugging
    // keeps its current state.
    slotInputDebug(false);
}

void DW_CanvasManager::slotShowJiaozhengCanshu() {
    DW_UIManager::instance()->showJiagongCanshuDlg();
}
void DW_CanvasManager::slotJiagongShortcutChanged() {
    DW_UIManager::instance()->applyJiagongShortcuts();
}

void DW_CanvasManager::slotBack() {
    DW_MDIWindow* w = getMDIWindow();
    DV_EventHandler* h = w ? w->getEventHandler() : nullptr;
    // back() is called only while the event handler has an action running; otherwise the command
    // does nothing.
    if (h && h->hasAction())
        h->back();
}

QString DW_CanvasManager::showKeyboardTextDlg(bool show, int length) {
    // The text the UI manager's dialog returns is passed through unchanged; length and show are
    // forwarded as given.
    return DW_UIManager::instance()->showKeyboardTextDlg(getMainWindow(), show, length);
}

void DW_CanvasManager::showSerialNetWaitDlg(bool show, int type) {
    DW_UIManager::instance()->showSerialNetWaitDlg(getMainWindow(), show, type);
}

bool DW_CanvasManager::processPPRVCommand(const DV_Vector& point) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::processPPRVCommand ");
    DV_Document* doc = getDocument();
    // Without an active drawing the command fails without reaching the control card.
    if (!doc)
        return false;
    return DW_ControlcardManager::Instance()->handlePPRVCommand(doc, point);
}

int DW_CanvasManager::processRPRVCommand(const DV_Vector& size, const DV_Vector& centre) {
    DV_Document* doc = getDocument();
    // Without a drawing it returns 8 instead of calling the control card. Otherwise size gives the
    // width and height and centre the middle of the rectangle, and the card manager's result is
    // returned as it is.
    if (!doc)
        return 8;
    return DW_ControlcardManager::Instance()->previewRectangle(doc, size.x, size.y, centre.x, centre.y);
}

bool DW_CanvasManager::processSMARCommand(const DV_Vector& offset, double angle) {
    // The offset and angle are only stored, so the command always reports success.
    DW_UIManager::instance()->setMarkOffset(offset.x, offset.y, angle);
    return true;
}

void DW_CanvasManager::slotNetPortConfig() {
    DW_UIManager* ui = DW_UIManager::instance();
    // Checked before the dialog is built: building it loads and creates channels.
    if (!ui->allowDialog(nullptr, DW_UIManager::LevelEngineer, "DW_CanvasManager::slotNetPortConfig"))
        return;
    {
        // The dialog lives in its own block so that it is destroyed before the panel refresh and
        // the signal, which then see the settings as the dialog left them.
        PW_NetPortSettings dlg(mainWindow, true);
        NQ_DialogRunner::run(&dlg);
    }
    if (PW_ObjectProperty* panel = ui->objectProperty())
        panel->onSerialNetInfoRefresh();
    emit refreshOutputTextDlgSignal();
}

void DW_CanvasManager::slotSerialPortConfig() {
    DW_UIManager* ui = DW_UIManager::instance();
    if (!ui->allowDialog(nullptr, DW_UIManager::LevelEngineer, "DW_CanvasManager::slotSerialPortConfig"))
        return;
    {
        // As in the network case, the dialog is destroyed before the panel and the output text
        // dialog are refreshed.
        PW_SerialPortSettings dlg(mainWindow, true);
        NQ_DialogRunner::run(&dlg);
    }
    if (PW_ObjectProperty* panel = ui->objectProperty())
        panel->onSerialNetInfoRefresh();
    emit refreshOutputTextDlgSignal();
}

void DW_CanvasManager::slotResetSnnumber() {
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_EntityContainer* c = view ? view->getContainer() : nullptr;
    // Nothing is redrawn or marked modified unless the card manager reports that it reset a serial
    // number. A non-null container also means w is not null below.
    if (!c || !DW_ControlcardManager::Instance()->resetSerialNumbersByInput(c))
        return;
    view->redraw(DV_GraphicView::RedrawDrawing);
    if (DV_Document* doc = w->getDocument())
        doc->setModified(true);
}

void DW_CanvasManager::resetSNByTimer() {
    // A reset in the middle of a run would change the number between two pieces of it; the
    // texts remember their last check, so a time passed meanwhile still fires afterwards.
    if (NQ_MarkingControlInterface* control = NQ_ShellHooks::markingControl())
        if (control->isMarking())
            return;
    DW_MDIWindow* w = getMDIWindow();
    DV_GraphicView* view = w ? w->getView() : nullptr;
    DV_EntityContainer* c = view ? view->getContainer() : nullptr;
    if (!c || c->count() == 0)
        return;
    bool changed = false;
    // A copy: a text update may let events run; each entry is checked against the live
    // children before it is touched again.
    const QList<DV_Entity*> children = c->childrenAsList();
    for (DV_Entity* e : children) {
        // Entries removed from the drawing while an earlier text was updated are skipped, so no
        // stale pointer is dereferenced.
        if (std::find(c->begin(), c->end(), e) == c->end())
            continue;
        // Locked entities keep their numbers, as do hidden and undone ones.
        if (!e->isVisible() || e->isUndone() || e->isLocked())
            continue;
        if (e->entityType() == DV2::EntityMText) {
            changed |= static_cast<DV_MText*>(e)->resetBySchedule();
        } else if (e->entityType() == DV2::EntityHatch) {
            auto* h = static_cast<DV_Hatch*>(e);
            DV_MText* t = h->boundaryMText();
            if (t && t->resetBySchedule()) {
                // The hatch is rebuilt only if it is still a child after its text's reset, but the
                // change still counts either way.
                if (std::find(c->begin(), c->end(), e) != c->end())
                    h->update();
                changed = true;
            }
        }
    }
    if (!changed)
        return;
    view->redraw(DV_GraphicView::RedrawDrawing);
    // Only a drawing with a file name is marked modified; an untitled drawing stays unmodified
    // after a scheduled reset.
    if (DV_Document* doc = w->getDocument())
        if (!doc->getFilename().isEmpty())
            doc->setModified(true);
}
