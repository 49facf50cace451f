/*
 * Builds the windowless fixed-size view with a white background and equal left/right and
 * top/bottom borders, and paints it by requesting a full redraw between two debug messages.
 */
#include "interaction/view/dv_staticgraphicview.h"

#include "engine/base/dv_debug.h"

DV_StaticGraphicView::DV_StaticGraphicView(int w, int h, DV_Painter*, const DV_Vector& border)
    : DV_GraphicView(nullptr, Qt::WindowFlags()), width(w), height(h) {
    setBackground(DV_Color(255, 255, 255));
    const int bx = border.valid ? int(border.x) : 5;
    const int by = border.valid ? int(border.y) : 5;
    setBorders(bx, by, bx, by);
}

// Flags cleanup in the body, which runs before the base destructor.
DV_StaticGraphicView::~DV_StaticGraphicView() { setCleaningUp(true); }

void DV_StaticGraphicView::paint() {
    DV_DEBUG::instance()->printDebug("DV_StaticGraphicView::paint begin");
    redraw(RedrawAll);
    DV_DEBUG::instance()->printDebug("DV_StaticGraphicView::paint end");
}
