// Canvas manager: the axis-entities mode's requests and unit text.
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/entities/dv_document.h"
#include "marking/control/dw_controlcardmanager.h"

// Forwards the mark request to the control-card singleton only while a graphic view exists;
// without one the request is dropped with no message.
void DW_CanvasManager::slotEntitysMark(QString path, int mode, int index) {
    if (!getGraphicView())
        return;
    DW_ControlcardManager::Instance()->entitysMark(path, mode, index);
}

void DW_CanvasManager::slotYDKZUnitTypeChanged(int type) {
    DW_UIManager* ui = DW_UIManager::instance();
    // The unit label changes only while the axis mark dialog is visible; at other times a type
    // change is ignored.
    if (!ui->isAxisEntitysMarkDlgVisible())
        return;
    static const char* const texts[] = {"AxisEntitysMarkConfig_1", "AxisEntitysMarkConfig_2",
                                        "AxisEntitysMarkConfig_3"};
    // The type picks one of the three keys by position, so 0 gives the first and 2 the last; any
    // value outside 0 to 2 leaves the label as it was.
    if (type >= 0 && type < 3)
        ui->setAxisEntitysUnitText(QString::fromLatin1(texts[type]));
}

void DW_CanvasManager::slotAxisTwoStitchMark(QString path, int mode, int stitchType, bool hasImage) {
    if (DV_Document* doc = getDocument())
        DW_ControlcardManager::Instance()->slotStitchMarkXY(doc, path, mode, stitchType, hasImage);
}

void DW_CanvasManager::slotStitchMark(QString path, int type, bool changed, bool hasImage) {
    // Unlike the two-stitch slot above, this passes whatever getDocument() returns, null included,
    // on to the card manager.
    DW_ControlcardManager::Instance()->slotStitchMark(getDocument(), path, type, changed, hasImage);
}
