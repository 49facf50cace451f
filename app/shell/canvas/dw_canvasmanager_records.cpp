// Canvas manager: the mark-record dialog of the active drawing and marking a record again.
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_debug.h"
#include "marking/control/dw_controlcardmanager.h"

void DW_CanvasManager::onMarkRecordMgr() {
    if (DV_Document* d = getDocument())
        DW_UIManager::instance()->showMarkRecordMgr(d);
}

void DW_CanvasManager::sloSingleRecordRemark(QString entityName, QString code) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::sloSingleRecordRemark");
    DW_ControlcardManager::Instance()->remarkSingleRecord(getDocument(), entityName, code);
}
