/*
 * Implements every pure request of the factory interface as a refusal. Pointer answers are null,
 * lists and strings are empty and yes/no answers are false. Notifications and widget hand-overs
 * are ignored. The two block requests are defined out of line and return a record with an empty
 * name and an invalid base point. The two interface members that already have default bodies are
 * not overridden here, so they keep those defaults.
 */
#pragma once
// The answer of a program without a window layer: every request is declined, every
// message dropped.

#include "interaction/view/dv_dialogfactoryinterface.h"

class DV_DialogFactoryAdapter : public DV_DialogFactoryInterface {
public:
    DV_DialogFactoryAdapter() = default;
    ~DV_DialogFactoryAdapter() override = default;

    void requestWarningDialog(const QString&) override {}
    DV_Layer* requestNewLayerDialog(DV_LayerList*) override { return nullptr; }
    DV_Layer* requestLayerRemovalDialog(DV_LayerList*) override { return nullptr; }
    QList<DV_Layer*> requestSelectedLayersRemovalDialog(DV_LayerList*) override { return {}; }
    DV_Layer* requestEditLayerDialog(DV_LayerList*) override { return nullptr; }
    DV_BlockData requestNewBlockDialog(DV_BlockList*) override;
    DV_Block* requestBlockRemovalDialog(DV_BlockList*) override { return nullptr; }
    QList<DV_Block*> requestSelectedBlocksRemovalDialog(DV_BlockList*) override { return {}; }
    DV_BlockData requestBlockAttributesDialog(DV_BlockList*) override;
    void closeEditBlockWindow(DV_Block*) override {}
    QString requestImageOpenDialog() override { return QString(); }
    void requestOptions(DV_ActionInterface*, bool, bool) override {}
    // Reference parameters such as the snap distance are left as they came in, so the caller's
    // current value stays in force.
    void requestSnapDistOptions(double&, bool) override {}
    void requestSnapMiddleOptions(int&, bool) override {}
    void requestModifyOffsetOptions(double&, bool) override {}
    // On the false answer the referenced data record is left untouched, just as after a cancelled
    // dialog.
    bool requestAttributesDialog(DV_AttributesData&, DV_LayerList&) override { return false; }
    bool requestMoveDialog(DV_MoveData&) override { return false; }
    bool requestRotateDialog(DV_RotateData&) override { return false; }
    bool requestScaleDialog(DV_ScaleData&) override { return false; }
    bool requestMirrorDialog(DV_MirrorData&) override { return false; }
    bool requestMoveRotateDialog(DV_MoveRotateData&) override { return false; }
    bool requestShearDialog(DV_ShearData&) override { return false; }
    bool requestLaserArrayDialog(DV_RotateArrayData&) override { return false; }
    bool requestModifyEntityDialog(DV_Entity*) override { return false; }
    bool requestMTextDialog(DV_MText*) override { return false; }
    bool requestTextDialog(DV_Text*) override { return false; }
    void requestOptionsGeneralDialog() override {}
    void requestOptionsDrawingDialog(DV_Graphic&) override {}
    bool requestOptionsMakerCamDialog() override { return false; }
    // An empty path is the same answer as a cancelled save, and the selected-filter pointer is not
    // written.
    QString requestFileSaveAsDialog(const QString&, const QString&, const QString&,
                                    QString*) override {
        return QString();
    }
    void updateCoordinateWidget(const DV_Vector&, const DV_Vector&, bool) override {}
    void updateMouseWidget(const QString&, const QString&) override {}
    void updateArcTangentialOptions(double&, bool) override {}
    void updateSelectionWidget(int, double) override {}
    void commandMessage(const QString&) override {}
    void setMouseWidget(PW_MouseWidget*) override {}
    void setCoordinateWidget(PW_CoordinateWidget*) override {}
    void setSelectionWidget(PW_SelectionWidget*) override {}
    void setCommandWidget(PW_CommandWidget*) override {}
};
