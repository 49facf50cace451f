// Interim bodies; each moves to its topic file as it is built.
#include "app/shell/canvas/dw_canvasmanager.h"
#include <QSettings>

void DW_CanvasManager::relayAction(QAction* q_action) {}
void DW_CanvasManager::killAllActions() {}
void DW_CanvasManager::slotActionHandleZoomIn() {}
void DW_CanvasManager::slotActionHandleZoomOut() {}
void DW_CanvasManager::slotEnter() {}
bool DW_CanvasManager::restoreMainWindow() { return false; }
void DW_CanvasManager::zoomPage() {}
void DW_CanvasManager::slotWindowsMenuActivated(bool) {}
void DW_CanvasManager::slotWindowsMenuAboutToShow() {}
void DW_CanvasManager::updateGridStatus(QString status) {}
void DW_CanvasManager::optionsGeneral() {}
void DW_CanvasManager::viewDraft(bool toggle) {}
void DW_CanvasManager::updateGrids() {}
void DW_CanvasManager::viewGrid(bool) {}
void DW_CanvasManager::viewTool(bool) {}
void DW_CanvasManager::viewRuler(bool) {}
void DW_CanvasManager::toggleTab() {}
void DW_CanvasManager::slotViewGrid(bool toggle) {}
void DW_CanvasManager::slotViewRuler(bool toggle) {}
void DW_CanvasManager::slotViewTool(bool toggle) {}
void DW_CanvasManager::slotViewDraft(bool toggle) {}
void DW_CanvasManager::slotViewStatusBar(bool toggle) {}
void DW_CanvasManager::slotOptionsGeneral() {}
void DW_CanvasManager::slotZoomAuto() {}
void DW_CanvasManager::slotUserModeChanged(int) {}
void DW_CanvasManager::toggleRightDockArea(bool state) {}
void DW_CanvasManager::toggleLeftDockArea(bool state) {}
void DW_CanvasManager::toggleTopDockArea(bool state) {}
void DW_CanvasManager::toggleBottomDockArea(bool state) {}
void DW_CanvasManager::toggleFloatingDockwidgets(bool state) {}
void DW_CanvasManager::adjustDockwidgets() {}
bool DW_CanvasManager::fileSave() { return false; }
bool DW_CanvasManager::fileSaveAs() { return false; }
bool DW_CanvasManager::fileSaveAll() { return false; }
void DW_CanvasManager::slotFileSave() {}
void DW_CanvasManager::slotFileSaveAs() {}
bool DW_CanvasManager::slotFileSaveAll() { return false; }
void DW_CanvasManager::slotFileAutoSave() {}
void DW_CanvasManager::autoSaveTimerUpdate() {}
void DW_CanvasManager::slotAutoSaveTimerUpdate() {}
QWidget* DW_CanvasManager::getMainWindow() const { return nullptr; }
QStringList DW_CanvasManager::getRecentFiles() const { return {}; }
void DW_CanvasManager::initMainWindow(DW_ApplicationWindow*) {}
void DW_CanvasManager::initSettings() {}
void DW_CanvasManager::storeSettings() {}
void DW_CanvasManager::addStatusBarWidgets() {}
QString DW_CanvasManager::autoSaveFileName(DV_Document*) { return {}; }
QString DW_CanvasManager::remoteDataFolder() { return {}; }
bool DW_CanvasManager::isAllowedRemotePath(const QString&, QString*) { return false; }
bool DW_CanvasManager::saveActiveAs(const QString&) { return false; }
void DW_CanvasManager::createAutoSaveTimer(QSettings&) {}
void DW_CanvasManager::addRecentFile(const QString&) {}
void DW_CanvasManager::removeLastRecentFile() {}
bool DW_CanvasManager::saveWindow(DW_MDIWindow*, bool&, bool) { return false; }
