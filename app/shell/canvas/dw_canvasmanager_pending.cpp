// Interim bodies; each moves to its topic file as it is built.
#include "app/shell/canvas/dw_canvasmanager.h"
#include <QSettings>

// Every body here is empty: it returns at once and ignores its arguments, so a signal, slot
// connection or menu action that reaches one changes neither the view, the settings nor the window
// layout.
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
// The checked states of the dock-area toggles are still restored by initSettings and written by
// storeSettings in the set-up code, whatever these four toggles and the floating toggle do here.
void DW_CanvasManager::toggleRightDockArea(bool state) {}
void DW_CanvasManager::toggleLeftDockArea(bool state) {}
void DW_CanvasManager::toggleTopDockArea(bool state) {}
void DW_CanvasManager::toggleBottomDockArea(bool state) {}
void DW_CanvasManager::toggleFloatingDockwidgets(bool state) {}
void DW_CanvasManager::adjustDockwidgets() {}
void DW_CanvasManager::addStatusBarWidgets() {}
