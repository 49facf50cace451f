/*
 * Adapts the canvas manager singleton to the interface the interaction core calls. Some commands
 * call the manager directly; the rest go by slot name through forward, which first checks the
 * manager's meta-object for a slot with that name and argument list, and shows a refusal instead
 * when there is none. The constructor relays the grid, ruler and draft signals, so the core sees
 * the manager's check-mark changes. install builds the adapter once and registers it with the
 * core.
 */
#include "app/shell/canvas/dw_canvashooks.h"

#include <QAction>
#include <QMetaObject>

#include "app/shell/canvas/dw_canvasmanager.h"

DW_CanvasHooks::DW_CanvasHooks(DW_CanvasManager* m) : NQ_CanvasManagerInterface(m), manager(m) {
    connect(manager, &DW_CanvasManager::gridChanged, this, &NQ_CanvasManagerInterface::gridChanged);
    connect(manager, &DW_CanvasManager::rulerChanged, this, &NQ_CanvasManagerInterface::rulerChanged);
    connect(manager, &DW_CanvasManager::draftChanged, this, &NQ_CanvasManagerInterface::draftChanged);
}

DW_CanvasHooks* DW_CanvasHooks::install() {
    // Child of the manager: lives as long as it does.
    static DW_CanvasHooks* hooks = new DW_CanvasHooks(DW_CanvasManager::instance());
    // Registration runs on each call, while the adapter is built only on the first.
    NQ_ShellHooks::setCanvasManager(hooks);
    return hooks;
}

QWidget* DW_CanvasHooks::getMainWindow() { return manager->getMainWindow(); }

namespace {
bool hasSlot(QObject* o, const char* signature) {
    // Normalizing lets a signature written as "f(QAction *)" match the stored "f(QAction*)".
    return o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}
}  // namespace

bool DW_CanvasHooks::forward(const char* slot) {
    // forward("slotFilePrint") looks up "slotFilePrint()"; without it the command is refused by
    // name and nothing is invoked.
    if (!hasSlot(manager, (QByteArray(slot) + "()").constData())) {
        NQ_ShellHooks::refuse(slot, tr("This command is not available in this build."));
        return false;
    }
    // A direct connection runs the slot now, on this thread, so the result tells whether the call
    // was made.
    return QMetaObject::invokeMethod(manager, slot, Qt::DirectConnection);
}

bool DW_CanvasHooks::forward(const char* slot, bool on) {
    // The signature carries the argument type, so a slot of the same name with other arguments
    // does not match.
    if (!hasSlot(manager, (QByteArray(slot) + "(bool)").constData())) {
        NQ_ShellHooks::refuse(slot, tr("This command is not available in this build."));
        return false;
    }
    return QMetaObject::invokeMethod(manager, slot, Qt::DirectConnection, Q_ARG(bool, on));
}

bool DW_CanvasHooks::forwardAction(const char* slot, QAction* action) {
    if (!hasSlot(manager, (QByteArray(slot) + "(QAction*)").constData())) {
        NQ_ShellHooks::refuse(slot, tr("This command is not available in this build."));
        return false;
    }
    return QMetaObject::invokeMethod(manager, slot, Qt::DirectConnection, Q_ARG(QAction*, action));
}

void DW_CanvasHooks::slotFileExport() { forward("slotFileExport"); }
// Called directly, so the manager's own result reaches the caller.
bool DW_CanvasHooks::slotFileCloseAll() { return manager->slotFileCloseAll(); }
void DW_CanvasHooks::slotFilePrintPDF() { forward("slotFilePrintPDF"); }
void DW_CanvasHooks::slotImportBlock() { forward("slotImportBlock"); }
void DW_CanvasHooks::slotFileNewNew() { manager->slotFileNewNew(); }
void DW_CanvasHooks::fileOpenByDlg() { manager->fileOpenByDlg(); }
void DW_CanvasHooks::slotFileSave() { manager->slotFileSave(); }
void DW_CanvasHooks::slotFileSaveAs() { manager->slotFileSaveAs(); }
void DW_CanvasHooks::slotFilePrint() { forward("slotFilePrint"); }
void DW_CanvasHooks::slotViewGrid(bool on) { manager->slotViewGrid(on); }
void DW_CanvasHooks::slotViewRuler(bool on) { manager->slotViewRuler(on); }
void DW_CanvasHooks::slotViewTool(bool on) { manager->slotViewTool(on); }
void DW_CanvasHooks::slotViewDraft(bool on) { manager->slotViewDraft(on); }
void DW_CanvasHooks::slotViewStatusBar(bool on) { manager->slotViewStatusBar(on); }
void DW_CanvasHooks::toggleLeftDockArea(bool on) { manager->toggleLeftDockArea(on); }
void DW_CanvasHooks::toggleRightDockArea(bool on) { manager->toggleRightDockArea(on); }
void DW_CanvasHooks::toggleTopDockArea(bool on) { manager->toggleTopDockArea(on); }
void DW_CanvasHooks::toggleBottomDockArea(bool on) { manager->toggleBottomDockArea(on); }
void DW_CanvasHooks::toggleFloatingDockwidgets(bool on) { manager->toggleFloatingDockwidgets(on); }
void DW_CanvasHooks::slotMaskImage() { forward("slotMaskImage"); }
void DW_CanvasHooks::slotShowJiaozhengCanshu() { forward("slotShowJiaozhengCanshu"); }
void DW_CanvasHooks::onMarkRecordMgr() { forward("onMarkRecordMgr"); }
void DW_CanvasHooks::slotSerialPortConfig() { forward("slotSerialPortConfig"); }
void DW_CanvasHooks::slotNetPortConfig() { forward("slotNetPortConfig"); }
void DW_CanvasHooks::slotFileManagerConfig() { forward("slotFileManagerConfig"); }
void DW_CanvasHooks::slotManufacturerConfig() { forward("slotManufacturerConfig"); }
void DW_CanvasHooks::onSoftwareupgrade() { forward("onSoftwareupgrade"); }
bool DW_CanvasHooks::onResourceMgr() { return forward("onResourceMgr"); }
void DW_CanvasHooks::slotChangeNodeEditMode(QAction* action) { forwardAction("slotChangeNodeEditMode", action); }
