#pragma once
// The shear tool: asks the dialog factory for two slant angles as soon as it starts and
// slants the selection about one base point in one undo step; the tool has ended when the
// dialog closes. The shear option bar may trigger it again with its own angles.

#include <memory>

#include "interaction/input/dv_previewactioninterface.h"

struct DV_ShearData;

class DV_ActionModifyShear : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionModifyShear(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionModifyShear() override;

    int rtti() const override;
    void init(int status = 0) override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

    // Both angles in radians.
    void setAngles(double angleX, double angleY);
    const DV_ShearData& getData() const { return *data; }

private:
    std::unique_ptr<DV_ShearData> data;
};
