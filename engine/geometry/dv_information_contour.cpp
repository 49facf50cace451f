// Contour, trim, quadrilateral and corner-rounding queries of DV_Information.

#include "engine/geometry/dv_information.h"

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"

namespace {
namespace info_contour {

// Leaves of a container at the deepest walk level, in walk order. A walk of our own: the
// container's cursor walk is not reentrant and the test may run on several threads.
void collectLeaves(const DV_EntityContainer* c, std::vector<const DV_Entity*>& out) {
    // Depth-first: a nested container is walked in place before the next sibling, so a leaf keeps
    // its position in the overall walk order. Null children are skipped.
    for (const DV_Entity* e : *c) {
        if (!e)
            continue;
        if (e->isContainer())
            collectLeaves(static_cast<const DV_EntityContainer*>(e), out);
        else
            out.push_back(e);
    }
}

// Tally for one ray. crossings counts the hits away from the tested point. sure turns false when a
// hit falls on an entity end or touches a circle, where the parity may be off; rayTest then tries
// the next angle.
struct RayCount {
    int crossings = 0;
    bool sure = true;
};

// Counts crossing p of the ray with one leaf; index is p's place in the leaf's solutions.
void countCrossing(const DV_Entity* e, const DV_VectorSolutions& sol, std::size_t index, const DV_Vector& p,
                   RayCount& ray) {
    // A hit closer than endTol to an entity's start or end counts as an end hit. Directions within
    // 1e-5 of 0 or of 2π are treated as horizontal.
    constexpr double endTol = DV_Information::RayEndTolerance;
    constexpr double lowMargin = 1e-5;
    constexpr double highMargin = DV_Math::TwoPi - 1e-5;
    // Only lines, arcs, ellipses and circles add crossings. Every other entity type is ignored.
    switch (e->entityType()) {
    case DV2::EntityLine: {
        ++ray.crossings;
        const DV_Vector s = e->startPoint(), t = e->endPoint();
        // Through a vertex: the neighbour is hit too, so only a later ray can tell.
        if (p.distanceTo(s) < endTol) {
            // The line is always counted here. When this end is the hit, the ray is unsure if the
            // angle from this end to the other end is below Pi.
            if (s.angleTo(t) < DV_Math::Pi)
                ray.sure = false;
        } else if (p.distanceTo(t) < endTol) {
            if (t.angleTo(s) < DV_Math::Pi)
                ray.sure = false;
        }
        break;
    }
    case DV2::EntityArc:
    case DV2::EntityEllipse: {
        double dir = 0.0;
        bool atEnd = true;
        // For an arc or ellipse, only a hit at its start or end needs the curve's direction at
        // that point. Any other hit is a plain crossing.
        if (p.distanceTo(e->startPoint()) < endTol)
            dir = e->startDirection();
        else if (p.distanceTo(e->endPoint()) < endTol)
            dir = e->endDirection();
        else
            atEnd = false;
        if (!atEnd) {
            ++ray.crossings;
            break;
        }
        // After correctAngle, a direction in [1e-5, π) counts and makes the ray unsure. A
        // near-horizontal direction counts (also unsure) only when the curve's centre lies above
        // the hit. Any other end direction adds nothing.
        dir = DV_Math::correctAngle(dir);
        if (dir < DV_Math::Pi && dir >= lowMargin) {
            ++ray.crossings;
            ray.sure = false;
        } else if ((dir > highMargin || dir < lowMargin) && e->centerPoint().y > p.y) {
            ++ray.crossings;
            ray.sure = false;
        }
        break;
    }
    case DV2::EntityCircle:
        // A circle hit that is the only solution is either a tangent touch, which adds no crossing
        // and makes the ray unsure, or a single crossing. Two valid solutions are each counted
        // once.
        if (index == 0 && !sol.get(1).valid) {
            if (sol.isTangent())
                ray.sure = false;
            else
                ++ray.crossings;
        } else {
            ++ray.crossings;
        }
        break;
    default:
        break;
    }
}

// Returns false for an invalid point or bounds, and for a point outside the box [lo, hi].
// Otherwise rays are cast from point at angles 0, RayAngleStep, 2·RayAngleStep and so on, up to
// MaxRays of them. The first ray with no doubtful hit decides.
bool rayTest(const DV_Vector& point, const DV_Vector& lo, const DV_Vector& hi,
             const std::vector<const DV_Entity*>& leaves, bool* onContour) {
    if (onContour)
        *onContour = false;
    if (!point.valid || !lo.valid || !hi.valid)
        return false;
    if (lo.x > point.x || point.x > hi.x || lo.y > point.y || point.y > hi.y)
        return false;
    // The ray length is ten times (box width + 1). For a width of 20 that is 210.
    const double length = ((hi.x - lo.x) + 1.0) * 10.0;
    RayCount ray;
    int rays = 0;
    for (double angle = 0.0; angle < DV_Math::TwoPi && rays < DV_Information::MaxRays;
         angle += DV_Information::RayAngleStep) {
        ++rays;
        // Each ray starts a fresh tally and resets onContour, so both describe only the last ray
        // tried.
        ray = RayCount();
        if (onContour)
            *onContour = false;
        const DV_Line probe(point, point + DV_Vector::polar(length, angle));
        for (const DV_Entity* e : leaves) {
            const DV_VectorSolutions sol = DV_Information::getIntersection(&probe, e, true);
            for (std::size_t i = 0; i < 2; ++i) {
                const DV_Vector p = sol.get(i);
                if (!p.valid)
                    continue;
                // A hit within OnContourTolerance of the point itself is not a crossing. It only
                // reports that the point lies on the contour.
                if (p.distanceTo(point) < DV_Information::OnContourTolerance) {
                    if (onContour)
                        *onContour = true;
                    continue;
                }
                countCrossing(e, sol, i, p, ray);
            }
        }
        if (ray.sure)
            break;
    }
    // An odd count means inside. If every ray stayed unsure, the last ray's count is used.
    return ray.crossings % 2 == 1;
}

// Parents whose children isTrimmable accepts without an index check.
bool isPlainParent(int t) {
    return t == DV2::EntityContainer || t == DV2::EntityGraphic || t == DV2::EntityBlock;
}

// The line parallel to s-e at distance r on the side of point.
DV_Line parallelOnSide(const DV_Vector& s, const DV_Vector& e, const DV_Vector& point, double r) {
    // n is the s→e direction turned a quarter turn counter-clockwise, made unit length, and
    // flipped when point lies on the other side. Example: s (0,0), e (10,0), point (5,3), r 2
    // gives n (0,1) and the line (0,2)-(10,2). A point on the line keeps the counter-clockwise
    // side.
    DV_Vector n(-(e.y - s.y), e.x - s.x);
    n = n.unitVector();
    if ((point - s).dotP(n) < 0.0)
        n = -n;
    return DV_Line(s + n * r, e + n * r);
}

} // namespace info_contour
} // namespace

// A null contour gives false with onContour cleared. Otherwise every leaf of the contour, at any
// depth, is tested against the contour's own bounds.
bool DV_Information::isPointInsideContour(const DV_Vector& point, const DV_EntityContainer* contour,
                                          bool* onContour) {
    if (!contour) {
        if (onContour)
            *onContour = false;
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Information::isPointInsideContour: contour is nullptr");
        return false;
    }
    std::vector<const DV_Entity*> leaves;
    info_contour::collectLeaves(contour, leaves);
    return info_contour::rayTest(point, contour->getMin(), contour->getMax(), leaves, onContour);
}

// Like isPointInsideContour, but a non-container entity is itself the only leaf.
bool DV_Information::isPointInsideAtomicContour(const DV_Vector& point, const DV_Entity* entity,
                                                bool* onContour) {
    if (!entity) {
        if (onContour)
            *onContour = false;
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Information::isPointInsideAtomicContour: entity is nullptr");
        return false;
    }
    std::vector<const DV_Entity*> leaves;
    if (entity->isContainer())
        info_contour::collectLeaves(static_cast<const DV_EntityContainer*>(entity), leaves);
    else
        leaves.push_back(entity);
    return info_contour::rayTest(point, entity->getMin(), entity->getMax(), leaves, onContour);
}

// If either entity is null, the pair is not trimmable. Two parentless entities pass (p1 == p2,
// both null), while one parentless entity fails. Children of one polyline must be neighbours in
// index order, or the first and last of a closed polyline. Example: in a closed polyline of 5
// segments, indices 0 and 4 give a gap of 4 = 5 − 1, which passes. Any other pair needs two plain
// parents.
bool DV_Information::isTrimmable(const DV_Entity* e1, const DV_Entity* e2) {
    if (!e1 || !e2)
        return false;
    const DV_EntityContainer* p1 = e1->getParent();
    const DV_EntityContainer* p2 = e2->getParent();
    if (!p1 || !p2)
        return p1 == p2;
    if (p1 == p2 && p1->entityType() == DV2::EntityPolyline) {
        // The segments' positions in the polyline decide whether they meet.
        const int idx1 = p1->findEntity(e1), idx2 = p1->findEntity(e2);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Information::isTrimmable: idx1: %d, idx2: %d",
                                    idx1, idx2);
        const int gap = std::abs(idx1 - idx2);
        if (gap == 1)
            return true;
        const auto* pl = static_cast<const DV_Polyline*>(p1);
        // gap > 0 keeps an entity from pairing with itself.
        return pl->isClosed() && gap == int(p1->count()) - 1 && gap > 0;
    }
    return info_contour::isPlainParent(p1->entityType()) && info_contour::isPlainParent(p2->entityType());
}

// A single entity is trimmable only under a plain parent or a polyline. A null or parentless
// entity is not.
bool DV_Information::isTrimmable(const DV_Entity* e) {
    if (!e || !e->getParent())
        return false;
    const int t = e->getParent()->entityType();
    return info_contour::isPlainParent(t) || t == DV2::EntityPolyline;
}

// Only a container of exactly four children, all lines, is accepted; anything else gives an empty
// list. Each of the 6 pairs of lines adds its first intersection if it has one, so parallel sides
// add nothing.
std::vector<DV_Vector> DV_Information::quadrilateralCorners(const DV_EntityContainer* container) {
    std::vector<DV_Vector> pts;
    if (!container || container->count() != 4)
        return pts;
    std::vector<const DV_Entity*> lines;
    for (const DV_Entity* e : *container) {
        if (!e || e->entityType() != DV2::EntityLine)
            return pts;
        lines.push_back(e);
    }
    for (int i = 1; i < 4; ++i) {
        for (int j = 0; j < i; ++j) {
            const DV_VectorSolutions s = getIntersectionLineLin(lines[i], lines[j]);
            if (!s.empty())
                pts.push_back(s.get(0));
        }
    }
    // Fewer than four intersections cannot outline four corners.
    if (pts.size() < 4 || pts.size() > 6)
        return {};
    // Surplus points are where opposite sides meet outside: a line with two points on one
    // side and one on the other has the lone one to spare.
    for (const DV_Entity* l : lines) {
        if (pts.size() == 4)
            break;
        // For each point, the offset from its nearest point on this line decides its side. A point
        // closer than QuadVertexTolerance (compared with the squared offset) lies on the line and
        // is ignored. The sign of the angle difference, wrapped to (−π, π], puts it left or right.
        const double dirLine = l->startPoint().angleTo(l->endPoint());
        std::vector<std::size_t> left, right;
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const DV_Vector dir = pts[k] - l->getNearestPointOnEntity(pts[k], false);
            if (dir.squared() < QuadVertexTolerance)
                continue;
            if (std::remainder(dir.angle() - dirLine, DV_Math::TwoPi) > 0.0)
                left.push_back(k);
            else
                right.push_back(k);
            // Each line removes at most one point, so at most four surplus points can go.
            if (left.size() == 2 && right.size() == 1) {
                pts.erase(pts.begin() + std::ptrdiff_t(right[0]));
                break;
            }
            if (left.size() == 1 && right.size() == 2) {
                pts.erase(pts.begin() + std::ptrdiff_t(left[0]));
                break;
            }
        }
    }
    // Four lines that leave more than four corners make no quadrilateral.
    if (pts.size() != 4)
        return {};
    // The corners are ordered by their angle seen from their average point, which walks them
    // around the shape. Equal angles keep their earlier order.
    DV_Vector centre(0.0, 0.0);
    for (const DV_Vector& p : pts)
        centre += p;
    centre = centre * 0.25;
    std::stable_sort(pts.begin(), pts.end(), [&](const DV_Vector& a, const DV_Vector& b) {
        return centre.angleTo(a) < centre.angleTo(b);
    });
    return pts;
}

// Returns 0 for null lines, invalid points, no centre, or tangent points that coincide. Otherwise
// the arc centre is where the two lines, each shifted by radius toward sidePoint, cross nearest
// sidePoint. The tangent points are the feet of that centre on the two lines. The result is tan of
// half the angle from line1's reversed end direction to the chord from tangentPoint1 to
// tangentPoint2; an angle of π/2 gives tan(π/4) = 1.
double DV_Information::roundCorner(const DV_Vector& sidePoint, double radius, const DV_Entity* line1,
                                   const DV_Entity* line2, DV_Vector& tangentPoint1,
                                   DV_Vector& tangentPoint2) {
    if (!line1 || !line2 || !sidePoint.valid)
        return 0.0;
    const DV_Vector s1 = line1->startPoint(), e1 = line1->endPoint();
    const DV_Vector s2 = line2->startPoint(), e2 = line2->endPoint();
    if (!s1.valid || !e1.valid || !s2.valid || !e2.valid)
        return 0.0;
    // Scratch parallels: segments of the same extent, so they must really cross.
    const DV_Line par1 = info_contour::parallelOnSide(s1, e1, sidePoint, radius);
    const DV_Line par2 = info_contour::parallelOnSide(s2, e2, sidePoint, radius);
    const DV_VectorSolutions sol = getIntersectionLimited(&par1, &par2, false);
    const DV_Vector centre = sol.getClosest(sidePoint);
    if (!centre.valid)
        return 0.0;
    // Both tangent points are written before the checks below, so the callers' outputs change even
    // when 0 is returned.
    tangentPoint1 = line1->getNearestPointOnEntity(centre, false);
    tangentPoint2 = line2->getNearestPointOnEntity(centre, false);
    // A corner rounded to nothing has no arc to bend.
    if (tangentPoint1.distanceTo(tangentPoint2) < DV_Tolerance::Length)
        return 0.0;
    const double b = DV_Math::correctAngle(line1->endDirection() + DV_Math::Pi);
    const double d = DV_Math::correctAngle(tangentPoint1.angleTo(tangentPoint2));
    // A chord parallel to line1, within RoundParallelTolerance modulo π, has no bend and returns
    // 0.
    if (std::fabs(std::remainder(d - b, DV_Math::Pi)) > RoundParallelTolerance)
        return std::tan((d - b) / 2.0);
    return 0.0;
}
