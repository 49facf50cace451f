#pragma once
// The stitch preview tool: shows in green how the stitch split cuts the drawing into field
// cells while the user picks the split type, the spacings and the zero. It changes nothing.

#include "interaction/input/dv_previewactioninterface.h"
#include "production/core/stitchsplitter.h"

class DV_ActionStitch : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    // The type its option bar asks for.
    static constexpr int stitchRtti = 115;

    DV_ActionStitch(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionStitch() override;

    int rtti() const override { return stitchRtti; }
    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void trigger() override;
    void updateMouseCursor() override {}
    void hideOptions() override;
    void showOptions() override;

    const StitchSettings& settings() const { return m_settings; }
    // First spacing in mm, or in degrees for the angular types; second in mm.
    void setSpacing(double first, double second);
    void setSplitType(int type);
    void setZero(double first, double second);
    void updatePreview();
    // Why the last preview showed no cells (a refused spacing); empty otherwise.
    const QString& lastError() const { return m_error; }

private:
    StitchSettings m_settings;
    QString m_error;
};
