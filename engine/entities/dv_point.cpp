/*
 * Implements the point entity: each geometric query answers the one stored position, each
 * transform moves that position and then resets the bounding box to it, and drawing shows a cross
 * at its screen coordinates.
 */
#include "engine/entities/dv_point.h"

#include <cmath>
#include <ostream>

#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// Absolute gap allowed between the point's distance from a circle's centre and that circle's
// radius.
constexpr double kPointTouchTolerance = 5e-9;

} // namespace

std::ostream& operator<<(std::ostream& os, const DV_PointData& d) {
    os << "(" << d.pos << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_Point& p) {
    os << " Point: " << p.getData() << "\n";
    return os;
}

DV_Point::DV_Point(DV_EntityContainer* parent, const DV_PointData& d)
    : DV_AtomicEntity(parent), data(d) {
    computeBounds();
}

DV_Entity* DV_Point::clone() const {
    auto* p = new DV_Point(*this);
    p->initId();
    return p;
}

DV_VectorSolutions DV_Point::samplePoints(double, bool) const { return {data.pos}; }

DV_VectorSolutions DV_Point::referencePoints() const { return {data.pos}; }

DV_Vector DV_Point::closestEndpoint(const DV_Vector& coord, double* dist) const {
    // dist is optional; the position is returned either way.
    if (dist)
        *dist = data.pos.distanceTo(coord);
    return data.pos;
}

DV_Vector DV_Point::getNearestPointOnEntity(const DV_Vector& coord, bool, double* dist,
                                            DV_Entity** entity) const {
    if (entity)
        *entity = const_cast<DV_Point*>(this);
    return closestEndpoint(coord, dist);
}

DV_Vector DV_Point::closestCenter(const DV_Vector& coord, double* dist) const {
    return closestEndpoint(coord, dist);
}

DV_Vector DV_Point::getNearestMiddle(const DV_Vector& coord, double* dist, int) const {
    return closestEndpoint(coord, dist);
}

// No point lies a given distance along a single point: the answer is an invalid vector with dist
// set to NoDistance.
DV_Vector DV_Point::getNearestDist(double, const DV_Vector&, double* dist) const {
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

double DV_Point::getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity, DV2::ResolveLevel,
                                    double) const {
    // The entity reported is this point at every resolve level.
    if (entity)
        *entity = const_cast<DV_Point*>(this);
    return data.pos.distanceTo(coord);
}

void DV_Point::transform(const double* matrix, const double* offset) {
    data.pos.transform(matrix, offset);
    // Each transform recomputes the bounds so min and max stay equal to the position.
    computeBounds();
}

void DV_Point::move(const DV_Vector& offset) {
    data.pos.move(offset);
    computeBounds();
}

void DV_Point::shear(const DV_Vector& base, double angleX, double angleY) {
    data.pos.shear(base, angleX, angleY);
    computeBounds();
}

void DV_Point::rotate(const DV_Vector& center, double angle) {
    data.pos.rotate(center, angle);
    computeBounds();
}

void DV_Point::scale(const DV_Vector& center, const DV_Vector& factor) {
    data.pos.scale(center, factor);
    computeBounds();
}

void DV_Point::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    data.pos.mirror(axisPoint1, axisPoint2);
    computeBounds();
}

void DV_Point::draw(DV_Painter* painter, DV_ViewPort* view, double&) {
    if (!painter || !view)
        return;
    // A point is never drawn dashed.
    m_pen.setLineType(DV2::SolidLine);
    // The solid line type is written into the entity's own pen, so it stays after drawing;
    // patternOffset is left untouched.
    painter->drawCross(view->graphToScreen(data.pos));
}

void DV_Point::computeBounds() {
    m_minV = data.pos;
    m_maxV = data.pos;
}

bool DV_Point::touchesCircle(const DV_CircleData& circle) const {
    // The radius is taken as absolute, e.g. a point 5 from the centre touches a circle of radius 5
    // or -5.
    return std::fabs(data.pos.distanceTo(circle.center) - std::fabs(circle.radius)) < kPointTouchTolerance;
}

void DV_Point::setStartPoint(const DV_Vector& point) {
    data.pos = point;
    computeBounds();
}
