/*
 * Rounds a drawing point to the whole screen pixel it falls on, adding the painter's offset when a
 * painter is given.
 */
#include "engine/entities/dv_viewport.h"

#include <cmath>

#include "engine/entities/dv_painter.h"

DV_ViewPort::~DV_ViewPort() = default;

DV_Vector DV_ViewPort::pixelOf(const DV_Vector& p, const DV_Painter* painter) const {
    DV_Vector s = graphToScreen(p);
    if (painter)
        s += painter->getOffset();
    return DV_Vector(std::rint(s.x), std::rint(s.y));
}
