/*
 * Holds a filled solid of three or four corners, where an invalid fourth corner marks a triangle,
 * and answers the drawing, selection and snapping queries for it. Every change to the corners goes
 * through the valid ones only and then computeBounds, because the window test and the onEntity
 * fallback of the nearest-point search read the cached m_minV/m_maxV. Points inside the solid are
 * found with two corner triangles; points outside snap to the nearest edge line. Centre, middle
 * and distance snaps give no point.
 */
#include "engine/entities/dv_solid.h"

#include <cmath>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_line.h"
#include "engine/geometry/dv_information.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// z component of the 2D cross product: positive when v turns counter-clockwise from u.
double solidCross(const DV_Vector& u, const DV_Vector& v) { return u.x * v.y - u.y * v.x; }

// Same sign for all three, a zero counting as positive.
bool sameSign(double a, double b, double c) {
    const bool pa = a >= 0.0, pb = b >= 0.0, pc = c >= 0.0;
    return pa == pb && pb == pc;
}

// The three cross products share a sign exactly when p is on the same side of all three edges, so
// either winding of a, b, c works.
bool inTriangle(const DV_Vector& p, const DV_Vector& a, const DV_Vector& b, const DV_Vector& c) {
    return sameSign(solidCross(b - p, c - p), solidCross(a - p, b - p), solidCross(c - p, a - p));
}

} // namespace

// All four corners start invalid, so a default solid has no valid corner.
DV_SolidData::DV_SolidData() {
    for (DV_Vector& c : corner)
        c = DV_Vector(false);
}

// The fourth corner is left invalid, which makes this a triangle.
DV_SolidData::DV_SolidData(const DV_Vector& c0, const DV_Vector& c1, const DV_Vector& c2)
    : corner{c0, c1, c2, DV_Vector(false)} {}

DV_SolidData::DV_SolidData(const DV_Vector& c0, const DV_Vector& c1, const DV_Vector& c2,
                           const DV_Vector& c3)
    : corner{c0, c1, c2, c3} {}

std::ostream& operator<<(std::ostream& os, const DV_SolidData& d) {
    os << "(" << d.corner[0] << d.corner[1] << d.corner[2] << d.corner[3] << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_Solid& s) {
    os << " Solid: " << s.getData() << "\n";
    return os;
}

DV_Solid::DV_Solid(DV_EntityContainer* parent, const DV_SolidData& d) : DV_AtomicEntity(parent), data(d) {
    computeBounds();
}

DV_Entity* DV_Solid::clone() const {
    auto* s = new DV_Solid(*this);
    s->initId();
    return s;
}

DV_Vector DV_Solid::getCorner(int index) const {
    if (index < 0 || index > 3) {
        // Out-of-range indexes give an invalid vector rather than reading past the array.
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "Illegal corner requested from Solid");
        return DV_Vector(false);
    }
    return data.corner[index];
}

void DV_Solid::shapeArrow(const DV_Vector& tip, double angle, double arrowSize) {
    // The side corners lie k from the tip, so their projection onto the arrow axis is
    // k·cos(arrowHalfAngle) = arrowSize.
    const double k = arrowSize / std::cos(arrowHalfAngle);
    data.corner[0] = tip;
    // Subtracting puts the back corners behind the tip, so the arrow points along angle.
    data.corner[1] = tip - DV_Vector(std::cos(angle + arrowHalfAngle), std::sin(angle + arrowHalfAngle)) * k;
    data.corner[2] = tip - DV_Vector(std::cos(angle - arrowHalfAngle), std::sin(angle - arrowHalfAngle)) * k;
    // An arrowhead is always a triangle, whatever the solid held before.
    data.corner[3] = DV_Vector(false);
    computeBounds();
}

bool DV_Solid::isInCrossWindow(const DV_Vector& c1, const DV_Vector& c2) const {
    const DV_Vector lo = DV_Vector::minimum(c1, c2);
    const DV_Vector hi = DV_Vector::maximum(c1, c2);
    // Bounding-box rejection before any edge intersection is computed.
    if (m_minV.x > hi.x || m_maxV.x < lo.x || m_minV.y > hi.y || m_maxV.y < lo.y)
        return false;

    std::vector<DV_Line> edges;
    edges.emplace_back(data.corner[0], data.corner[1]);
    edges.emplace_back(data.corner[1], data.corner[2]);
    if (isTriangle()) {
        edges.emplace_back(data.corner[2], data.corner[0]);
    } else {
        edges.emplace_back(data.corner[2], data.corner[3]);
        edges.emplace_back(data.corner[3], data.corner[0]);
    }
    // Left, right, bottom, top; a side is tested only when the solid straddles it.
    const struct {
        // Strict comparisons: a bounding box that only touches a side does not count as spanning
        // it.
        bool straddles;
        DV_Vector a, b;
    } sides[4] = {
        {m_minV.x < lo.x && m_maxV.x > lo.x, DV_Vector(lo.x, lo.y), DV_Vector(lo.x, hi.y)},
        {m_minV.x < hi.x && m_maxV.x > hi.x, DV_Vector(hi.x, lo.y), DV_Vector(hi.x, hi.y)},
        {m_minV.y < lo.y && m_maxV.y > lo.y, DV_Vector(lo.x, lo.y), DV_Vector(hi.x, lo.y)},
        {m_minV.y < hi.y && m_maxV.y > hi.y, DV_Vector(lo.x, hi.y), DV_Vector(hi.x, hi.y)},
    };
    for (const auto& side : sides) {
        if (!side.straddles)
            continue;
        const DV_Line border(side.a, side.b);
        for (const DV_Line& edge : edges) {
            if (DV_Information::getIntersection(&edge, &border, true).hasValid())
                return true;
        }
    }
    return false;
}

DV_Vector DV_Solid::closestEndpoint(const DV_Vector& coord, double* dist) const {
    // With no valid corner the result stays invalid and the distance stays NoDistance.
    double best = DV_Tolerance::NoDistance;
    DV_Vector out(false);
    for (const DV_Vector& c : data.corner) {
        if (!c.valid)
            continue;
        const double d = c.distanceTo(coord);
        if (d < best) {
            best = d;
            out = c;
        }
    }
    if (dist)
        *dist = best;
    return out;
}

DV_Vector DV_Solid::getNearestPointOnEntity(const DV_Vector& coord, bool onEntity, double* dist,
                                            DV_Entity** entity) const {
    const DV_Vector* c = data.corner;
    // A quad is split along its 0–2 diagonal into triangles (0,1,2) and (0,2,3).
    const bool inside = inTriangle(coord, c[0], c[1], c[2]) ||
                        (c[3].valid && inTriangle(coord, c[0], c[2], c[3]));
    if (inside) {
        // An inside point is its own nearest point; entity is not set in this case.
        if (dist)
            *dist = 0.0;
        return coord;
    }
    if (entity)
        *entity = const_cast<DV_Solid*>(this);

    std::vector<std::pair<DV_Vector, DV_Vector>> edges{{c[0], c[1]}, {c[1], c[2]}};
    if (c[3].valid) {
        edges.emplace_back(c[2], c[3]);
        edges.emplace_back(c[3], c[0]);
    } else {
        edges.emplace_back(c[2], c[0]);
    }
    double best = DV_Tolerance::NoDistance;
    DV_Vector result(false);
    for (const auto& e : edges) {
        // Each edge is projected onto its carrier line: edge (0,0)–(10,0) and coord (3,4) give t =
        // 30/100 = 0.3, foot (3,0), distance 4.
        const DV_Vector d = e.second - e.first;
        const double l2 = d.dotP(d);
        // The foot on the carrier line: the box check below pulls far feet back.
        const DV_Vector foot = l2 < DV_Tolerance::Squared ? e.first
                                                          : e.first + d * ((coord - e.first).dotP(d) / l2);
        const double fd = foot.distanceTo(coord);
        if (fd < best) {
            best = fd;
            result = foot;
        }
    }
    // A foot outside the bounding box, such as (15,0) for a solid ending at x = 10, is replaced by
    // the nearest corner when the point must lie on the entity.
    if (onEntity && !result.isInWindowOrdered(m_minV, m_maxV))
        result = closestEndpoint(coord);
    // The distance is recomputed from the final result, since the corner fallback may have changed
    // it.
    if (dist)
        *dist = result.distanceTo(coord);
    return result;
}

// A solid offers no centre snap point.
DV_Vector DV_Solid::closestCenter(const DV_Vector&, double* dist) const {
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

DV_Vector DV_Solid::getNearestMiddle(const DV_Vector&, double* dist, int) const {
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

DV_Vector DV_Solid::getNearestDist(double, const DV_Vector&, double* dist) const {
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

double DV_Solid::getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity, DV2::ResolveLevel,
                                    double) const {
    if (entity)
        *entity = const_cast<DV_Solid*>(this);
    double d = DV_Tolerance::NoDistance;
    // onEntity is true, so the distance is measured to a point on the solid, and an inside point
    // gives 0.
    getNearestPointOnEntity(coord, true, &d);
    return d;
}

void DV_Solid::transform(const double*, const double*) {}

void DV_Solid::move(const DV_Vector& offset) {
    // Invalid corners are skipped so a triangle keeps its invalid fourth corner.
    for (DV_Vector& c : data.corner)
        if (c.valid)
            c.move(offset);
    computeBounds();
}

void DV_Solid::shear(const DV_Vector& base, double angleX, double angleY) {
    for (DV_Vector& c : data.corner)
        if (c.valid)
            c.shear(base, angleX, angleY);
    computeBounds();
}

void DV_Solid::rotate(const DV_Vector& center, double angle) {
    for (DV_Vector& c : data.corner)
        if (c.valid)
            c.rotate(center, angle);
    computeBounds();
}

void DV_Solid::scale(const DV_Vector& center, const DV_Vector& factor) {
    for (DV_Vector& c : data.corner)
        if (c.valid)
            c.scale(center, factor);
    computeBounds();
}

void DV_Solid::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    for (DV_Vector& c : data.corner)
        if (c.valid)
            c.mirror(axisPoint1, axisPoint2);
    computeBounds();
}

void DV_Solid::draw(DV_Painter* painter, DV_ViewPort* view, double&) {
    if (!painter || !view)
        return;
    const DV_Vector* c = data.corner;
    auto screen = [view](const DV_Vector& p) { return view->graphToScreen(p); };
    // A quad is filled as triangles (0,1,2) and (1,2,3), which share edge 1–2.
    painter->fillTriangle(screen(c[0]), screen(c[1]), screen(c[2]));
    if (c[3].valid)
        painter->fillTriangle(screen(c[1]), screen(c[2]), screen(c[3]));
}

void DV_Solid::computeBounds() {
    // Only valid corners widen the box, so an invalid fourth corner never enters the bounds.
    resetBounds();
    for (const DV_Vector& c : data.corner) {
        if (!c.valid)
            continue;
        m_minV = DV_Vector::minimum(m_minV, c);
        m_maxV = DV_Vector::maximum(m_maxV, c);
    }
}
