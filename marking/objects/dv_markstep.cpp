// Position, box, icon and queries shared by the clock and IO-control steps.

#include "marking/objects/dv_markstep.h"

#include <QImage>
#include <QPointF>
#include <QTransform>

#include <cmath>

#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

// Every snap and query here answers the single position, except the distance-along query, which
// finds nothing.
DV_VectorSolutions DV_MarkStep::referencePoints() const { return DV_VectorSolutions({pos()}); }

DV_Vector DV_MarkStep::closestEndpoint(const DV_Vector& coord, double* dist) const {
    if (dist)
        *dist = pos().distanceTo(coord);
    return pos();
}

// onEntity is ignored, and the step itself is reported as the entity found.
DV_Vector DV_MarkStep::getNearestPointOnEntity(const DV_Vector& coord, bool, double* dist,
                                               DV_Entity** entity) const {
    if (dist)
        *dist = pos().distanceTo(coord);
    if (entity)
        *entity = const_cast<DV_MarkStep*>(this);
    return pos();
}

DV_Vector DV_MarkStep::closestCenter(const DV_Vector& coord, double* dist) const {
    return closestEndpoint(coord, dist);
}

DV_Vector DV_MarkStep::getNearestMiddle(const DV_Vector& coord, double* dist, int) const {
    return closestEndpoint(coord, dist);
}

// No point lies a given distance along a single position, so an invalid vector and NoDistance are
// returned.
DV_Vector DV_MarkStep::getNearestDist(double, const DV_Vector&, double* dist) const {
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

// The entity is reported even when the result is NoDistance; the distance is the full 3D one, z
// included.
double DV_MarkStep::getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity, DV2::ResolveLevel,
                                       double) const {
    if (entity)
        *entity = const_cast<DV_MarkStep*>(this);
    const DV_Vector& p = pos();
    if (!p.valid || !coord.valid)
        return DV_Tolerance::NoDistance;
    return std::sqrt((p.x - coord.x) * (p.x - coord.x) + (p.y - coord.y) * (p.y - coord.y) +
                     (p.z - coord.z) * (p.z - coord.z));
}

// matrix is a row-major 2 by 2 and z is untouched: with {0, -1, 1, 0} and zero offset, (1, 0) maps
// to (0, 1).
void DV_MarkStep::transform(const double* matrix, const double* offset) {
    DV_Vector& p = pos();
    const double nx = matrix[0] * p.x + matrix[1] * p.y + offset[0];
    const double ny = matrix[2] * p.x + matrix[3] * p.y + offset[1];
    p.x = nx;
    p.y = ny;
    // Every change of position rebuilds the box, so the bounds never lag behind the point.
    computeBounds();
}

void DV_MarkStep::move(const DV_Vector& offset) {
    pos().move(offset);
    computeBounds();
}

void DV_MarkStep::shear(const DV_Vector& base, double angleX, double angleY) {
    pos().shear(base, angleX, angleY);
    computeBounds();
}

void DV_MarkStep::rotate(const DV_Vector& center, double angle) {
    pos().rotate(center, angle);
    computeBounds();
}

void DV_MarkStep::scale(const DV_Vector& center, const DV_Vector& factor) {
    pos().scale(center, factor);
    computeBounds();
}

void DV_MarkStep::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    pos().mirror(axisPoint1, axisPoint2);
    computeBounds();
}

// The box lies flat at z 0: a step at (10, 3) gets (8, 1) to (12, 5).
void DV_MarkStep::computeBounds() {
    const DV_Vector& p = pos();
    m_minV = DV_Vector(p.x - boxHalf, p.y - boxHalf, 0.0);
    m_maxV = DV_Vector(p.x + boxHalf, p.y + boxHalf, 0.0);
}

bool DV_MarkStep::touchesCircle(const DV_CircleData& circle) const {
    // True when the position lies on the circle within 5e-9; a negative radius counts by its
    // absolute value.
    return std::fabs(circle.center.distanceTo(pos()) - std::fabs(circle.radius)) < 5e-9;
}

void DV_MarkStep::setStartPoint(const DV_Vector& point) {
    pos() = point;
    computeBounds();
}

void DV_MarkStep::draw(DV_Painter* painter, DV_ViewPort* view, double&) {
    drawIcon(icon(), pos(), painter, view);
}

void DV_MarkStep::drawIcon(const QImage* icon, const DV_Vector& position, DV_Painter* painter,
                           DV_ViewPort* view) {
    if (!painter || !view || !icon || icon->isNull())
        return;
    // A 100-pixel-wide icon gives 0.05 drawing units per pixel, which graphToScreenDX turns into
    // the screen scale.
    const double w = icon->width(), hgt = icon->height();
    // One icon pixel covers iconSize / w drawing units, so the icon grows with the zoom.
    const double fx = view->graphToScreenDX(iconSize / w);
    const double fy = view->graphToScreenDY(iconSize / hgt);
    const double half = iconSize / 2.0;
    QTransform t;
    // The translation puts the icon's lower left corner, the position minus half the side in x and
    // y, at its screen place.
    t.translate(view->graphToScreenX(position.x - half), view->graphToScreenY(position.y - half));
    t.scale(fx, fy);
    // The anchor is the lower left corner; image row 0 is at the top.
    painter->drawImageMapped(*icon, t, QPointF(0.0, -hgt), true);
}
