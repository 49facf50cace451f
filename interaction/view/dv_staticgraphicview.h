#pragma once
// A graphic view without a window: fixed pixel size, for printing, image export,
// thumbnails and previews. The caller draws through its own painter.

#include "interaction/view/dv_graphicview.h"

class DV_StaticGraphicView : public DV_GraphicView {
    Q_OBJECT
public:
    // Border: left/right take its x, top/bottom its y; invalid means 5 x 5 pixels. The
    // painter is not used here; it names the device the caller will draw on.
    DV_StaticGraphicView(int w, int h, DV_Painter* painter = nullptr,
                         const DV_Vector& border = DV_Vector(false));
    ~DV_StaticGraphicView() override;

    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    void redraw(int) override {}
    void adjustOffsetControls() override {}
    void adjustZoomControls() override {}
    void notifyEntityListChanged(bool) override {}
    void setMouseCursor(int) override {}
    // No cursor: an invalid zero vector, so zooms without a centre keep the origin.
    DV_Vector getMousePosition() const override { return DV_Vector(false); }
    void showGridStatus(const QString&) override {}

    void paint();

private:
    int width;
    int height;
};
