#pragma once
// Inverse barcode switch: turns the white-on-dark drawing of every selected barcode text on or
// off, each text to the opposite of what it had, in one undo cycle, and ends at once. Texts that
// are not barcodes are left alone; with no barcode text selected nothing changes.

#include "interaction/input/dv_actioninterface.h"

class DV_ActionDrawInversecode : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionDrawInversecode(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionDrawInversecode() override;

    void init(int status = 0) override;
    void trigger() override;

    // How many texts the last run switched.
    int switchedCount() const { return switched; }

private:
    int switched = 0;
};
