#pragma once
// The laser array: annular or rectangular copies of the selection, all set in the array
// dialog. Every Apply of the dialog shows the array as a preview; the confirmed array is
// built in one undo step, optionally continuing serial numbers and grouping the copies.

#include "engine/entities/dv_modification.h"
#include "interaction/input/dv_previewactioninterface.h"

class DV_ActionModifyRotate2 : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyRotate2(DV_EntityContainer& container, DV_GraphicView& graphicView);

    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    DV_RotateArrayData& getData() { return data; }
    // Turns the dialog's values into the array laid out on the selection: the centres, the
    // copy count and the effective steps. False when the array has nothing to build.
    static bool layOut(DV_RotateArrayData& d, const DV_EntityContainer& container);

public slots:
    void slotUpdatePreview();

private:
    DV_RotateArrayData data;
};
