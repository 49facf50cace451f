/*
 * Implements the intersection queries of DV_Information. getIntersection and
 * getIntersectionLimited first screen the pair: null or same entity, texts, box overlap and
 * neighbouring spline segments. rawSolutions then picks a solver by entity type, and
 * filterSolutions drops non-finite points, optionally drops points off either entity, and sets the
 * tangent flag. The ellipse helpers move both curves into a frame where the first ellipse is
 * centred at the origin with its major axis along x. They solve there, then rotate and move the
 * points back.
 */
#include "engine/geometry/dv_information.h"

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/nq_quadratic.h"
#include "engine/base/nq_rectarea.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/nq_splinepoints.h"

namespace {
namespace info_isect {

bool isArcOrCircle(int t) {
    return t == DV2::EntityArc || t == DV2::EntityCircle;
}

bool isTextType(int t) {
    return t == DV2::EntityMText || t == DV2::EntityText;
}

bool finitePoint(const DV_Vector& p) {
    return p.valid && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

NQ_RectArea boxOf(const DV_Entity* e) {
    return NQ_RectArea(e->getMin(), e->getMax());
}

bool boxesMeet(const DV_Entity* e1, const DV_Entity* e2) {
    return boxOf(e1).intersects(boxOf(e2), DV_Information::BoxTolerance);
}

// Neighbouring segments of one spline share an end: never intersect them.
bool neighbourSplineSegments(const DV_Entity* e1, const DV_Entity* e2) {
    // Only entities with the same spline parent count. For segments with indices 3 and 4 the pair
    // is skipped; 3 and 5 are still intersected. Equal indices also count.
    const DV_EntityContainer* p = e1->getParent();
    if (!p || p != e2->getParent() || p->entityType() != DV2::EntitySpline)
        return false;
    const int i1 = p->findEntity(e1), i2 = p->findEntity(e2);
    return std::abs(i1 - i2) <= 1;
}

bool tangentAt(const DV_Entity* e1, const DV_Entity* e2, const DV_Vector& p) {
    const DV_Vector d1 = e1->tangentDirectionAt(p);
    const DV_Vector d2 = e2->tangentDirectionAt(p);
    if (!d1.valid || !d2.valid)
        return false;
    // The directions are parallel when |d1·d2| equals |d1||d2|. For d1=(1,0) and d2=(-2,0) both
    // sides are 2, so the point is tangent. An invalid direction never counts as tangent.
    return std::fabs(std::fabs(d1.dotP(d2)) - std::sqrt(d1.squared() * d2.squared())) <
           DV_Information::TangentTolerance;
}

// Raw candidates of two entities, not yet limited to them.
DV_VectorSolutions rawSolutions(const DV_Entity* e1, const DV_Entity* e2, bool splinePoints) {
    // The solvers are tried in order: spline points (only when splinePoints is set), circle pairs,
    // line pairs, and otherwise the general conic of both entities. A line with a circle therefore
    // goes through NQ_Quadratic.
    const int t1 = e1->entityType(), t2 = e2->entityType();
    if (splinePoints && (t1 == DV2::EntitySplinePoints || t2 == DV2::EntitySplinePoints))
        return NQ_SplinePoints::getIntersection(e1, e2);
    if (isArcOrCircle(t1) && isArcOrCircle(t2))
        return DV_Information::getIntersectionCircles(e1, e2);
    // Two lines: parallel ones must give nothing, however small the determinant.
    if (t1 == DV2::EntityLine && t2 == DV2::EntityLine)
        return DV_Information::getIntersectionLineLin(e1, e2);
    return NQ_Quadratic::getIntersection(e1->toQuadratic(), e2->toQuadratic());
}

bool keepOn(const DV_Entity* e, const DV_Vector& p) {
    // A construction entity accepts any point, which makes it act as unbounded.
    return e->isConstruction(true) || e->liesOnEntity(p, DV_Information::OnEntityTolerance);
}

DV_VectorSolutions filterSolutions(const DV_VectorSolutions& raw, const DV_Entity* e1, const DV_Entity* e2,
                                   bool onEntities) {
    DV_VectorSolutions out;
    for (const DV_Vector& p : raw) {
        if (!finitePoint(p))
            continue;
        if (onEntities && !(keepOn(e1, p) && keepOn(e2, p)))
            continue;
        // Once a tangent point has been found, later points are no longer tested; the flag is
        // never cleared.
        if (!out.isTangent() && tangentAt(e1, e2, p))
            out.setTangent(true);
        out.push_back(p);
    }
    return out;
}

// The common guards of getIntersection and getIntersectionLimited; true to go on.
bool boundsAllowed(const DV_Entity* e1, const DV_Entity* e2, bool onEntities) {
    // The box test applies only with onEntities and when neither entity is construction, because
    // an unbounded entity is not limited by its box. The spline-neighbour test applies in every
    // case.
    if (onEntities && !e1->isConstruction(false) && !e2->isConstruction(false) && !boxesMeet(e1, e2))
        return false;
    return !neighbourSplineSegments(e1, e2);
}

// Line s-e against the ellipse at the origin with half axes a (x) and b (y).
DV_VectorSolutions lineEllipseLocal(const DV_Vector& s, const DV_Vector& e, double a, double b) {
    // Putting s + d·t into x²/a² + y²/b² = 1 gives qa·t² + 2qb·t + qc = 0, and disc is a quarter
    // of its discriminant. For a=b=1, s=(-2,0) and e=(2,0): qa=16, qb=-8, qc=3 and disc=16. That
    // gives t = 0.5 ± 0.25, so the points are (1,0) and (-1,0).
    DV_VectorSolutions out;
    const DV_Vector d = e - s;
    const double a2 = a * a, b2 = b * b;
    const double qa = d.x * d.x / a2 + d.y * d.y / b2;
    if (qa < DV_Tolerance::Squared)
        return out; // a point, not a line
    const double qb = s.x * d.x / a2 + s.y * d.y / b2;
    const double qc = s.x * s.x / a2 + s.y * s.y / b2 - 1.0;
    const double disc = qb * qb - qa * qc;
    // A slightly negative disc down to -1e-12 is clamped to 0 below, which gives one touching
    // point.
    if (disc < -1e-12) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "DV_Information::getIntersectionLineEllipse: outside 0");
        return out;
    }
    const double l = -qb / qa;
    const double root = std::sqrt(std::max(disc, 0.0)) / qa;
    const DV_Vector p1 = s + d * (l + root);
    const DV_Vector p2 = s + d * (l - root);
    out.push_back(p1);
    // The second root is added only when it is distinct. A tangent line yields a single point, but
    // the tangent flag is not set here.
    if (p1.squaredTo(p2) > DV_Tolerance::Squared)
        out.push_back(p2);
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Information::getIntersectionEllipseLine(): done");
    return out;
}

// majorP runs from the centre to the end of the major half axis, and ratio is minor over major. A
// circle of radius r is majorP=(r,0) with ratio 1.
struct EllipseGeom {
    DV_Vector center;
    DV_Vector majorP;
    double ratio = 1.0;
    double major() const { return majorP.magnitude(); }
    double minor() const { return major() * ratio; }
};

// The parameters are taken by value because they are normalised in place below.
DV_VectorSolutions ellipsesGeom(EllipseGeom g1, EllipseGeom g2) {
    DV_VectorSolutions out;
    // Two identical curves share every point, so no isolated intersections are reported.
    if (g1.center.squaredTo(g2.center) < DV_Tolerance::Squared &&
        g1.majorP.squaredTo(g2.majorP) < DV_Tolerance::Squared &&
        std::fabs(g1.ratio - g2.ratio) < DV_Tolerance::Length)
        return out; // the same curve: no isolated points
    for (EllipseGeom* g : {&g1, &g2}) {
        // A ratio above 1 means majorP is really the minor axis. It is turned 90° and scaled so it
        // points along the longer axis, and the ratio is inverted. For example (2,0) with ratio
        // 1.5 becomes (0,3) with ratio 0.667, and the minor half axis stays 2.
        if (g->ratio > 1.0) {
            g->majorP = DV_Vector(-g->majorP.y, g->majorP.x) * g->ratio;
            g->ratio = 1.0 / g->ratio;
        }
    }
    // Frame of the first ellipse: its centre at the origin, its major axis along x.
    const double angle = g1.majorP.angle();
    const DV_Vector c1 = g1.center;
    DV_Vector c2 = g2.center - c1;
    c2.rotate(-angle);
    DV_Vector m2 = g2.majorP;
    m2.rotate(-angle);
    const double a1 = g1.major(), b1 = g1.minor();
    const double a2 = g2.major(), b2 = g2.minor();
    // An ellipse with an almost zero minor axis is handled as the segment along its major axis.
    const bool flat1 = b1 < DV_Tolerance::Length || g1.ratio < DV_Tolerance::Length;
    const bool flat2 = b2 < DV_Tolerance::Length || g2.ratio < DV_Tolerance::Length;
    if (a1 < DV_Tolerance::Length || a2 < DV_Tolerance::Length)
        return out;
    if (flat1 && flat2) {
        // Both are flat: the first becomes the x segment from -a1 to a1, and the second becomes
        // c2±m2 in the same frame.
        out.addSegmentIntersection(DV_Vector(-a1, 0.0), DV_Vector(a1, 0.0), c2 - m2, c2 + m2);
    } else if (flat1) {
        // The first is a segment along x: bring it into the second's frame.
        const double ang2 = m2.angle();
        // The first is flat, so its segment is moved and rotated into the second's frame, solved
        // there, and brought back in the reverse order: rotate, then move.
        DV_Vector s(-a1, 0.0), e(a1, 0.0);
        s -= c2;
        e -= c2;
        s.rotate(-ang2);
        e.rotate(-ang2);
        out = lineEllipseLocal(s, e, a2, b2);
        out.rotate(ang2);
        out.move(c2);
    } else if (flat2) {
        out = lineEllipseLocal(c2 - m2, c2 + m2, a1, b1);
    } else {
        const NQ_Quadratic q = NQ_Quadratic::fromEllipse(c2, m2, g2.ratio);
        // The second ellipse becomes general conic coefficients, and the first is x²/a1² + y²/b1²
        // = 1, passed as its two coefficients.
        out = DV_Math::solveConicPair(q.getCoefficients(), 1.0 / (a1 * a1), 1.0 / (b1 * b1));
    }
    // Undoing "move by -c1, then rotate by -angle" needs the reverse order.
    out.rotate(angle);
    out.move(c1);
    return out;
}

} // namespace info_isect
} // namespace

DV_VectorSolutions DV_Information::getIntersection(const DV_Entity* e1, const DV_Entity* e2,
                                                   bool onEntities) {
    if (!e1 || !e2) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "DV_Information::getIntersection() for nullptr entities");
        return {};
    }
    // Ids are compared here, while getIntersectionLimited compares pointers.
    if (e1->getId() == e2->getId()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "DV_Information::getIntersection() of the same entity");
        return {};
    }
    const int t1 = e1->entityType(), t2 = e2->entityType();
    if (info_isect::isTextType(t1) || info_isect::isTextType(t2) || isDimension(t1) || isDimension(t2))
        return {};
    if (!info_isect::boundsAllowed(e1, e2, onEntities))
        return {};
    return info_isect::filterSolutions(info_isect::rawSolutions(e1, e2, true), e1, e2, onEntities);
}

DV_VectorSolutions DV_Information::getIntersectionLineLin(const DV_Entity* l1, const DV_Entity* l2) {
    if (!l1 || !l2) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "DV_Information::getIntersectionLineLin() for nullptr entities");
        return {};
    }
    const DV_Vector p1 = l1->startPoint(), p2 = l1->endPoint();
    const DV_Vector p3 = l2->startPoint(), p4 = l2->endPoint();
    if (!p1.valid || !p2.valid || !p3.valid || !p4.valid)
        return {};
    // This is the cross product of the two directions, which is zero for parallel lines.
    const double det = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
    if (std::fabs(det) <= DeterminantTolerance)
        return {};
    const double a1 = p1.angleTo(p2), a2 = p3.angleTo(p4);
    // The angle test also rejects nearly parallel lines whose long segments lift the determinant
    // above its tolerance. Opposite directions, for example 0 and π, leave a remainder of 0.
    if (std::fabs(std::remainder(a1 - a2, DV_Math::Pi)) < ParallelTolerance)
        return {};
    // For p1=(0,0), p2=(2,0), p3=(1,-1) and p4=(1,1): det=4 and t=0.5, which gives (1,0).
    const double t = ((p1.y - p3.y) * (p4.x - p3.x) - (p1.x - p3.x) * (p4.y - p3.y)) / det;
    return DV_VectorSolutions({p1 + (p2 - p1) * t});
}

DV_VectorSolutions DV_Information::getIntersectionCircles(const DV_Entity* e1, const DV_Entity* e2) {
    DV_VectorSolutions out;
    if (!e1 || !e2 || !info_isect::isArcOrCircle(e1->entityType()) ||
        !info_isect::isArcOrCircle(e2->entityType()))
        return out;
    const DV_Vector c1 = e1->centerPoint(), c2 = e2->centerPoint();
    const double r1 = e1->radius(), r2 = e2->radius();
    const DV_Vector u = c2 - c1;
    const double d = u.magnitude();
    // Concentric circles, identical ones included, give no points.
    if (d < ConcentricTolerance)
        return out;
    // v is perpendicular to u and has the same length d.
    const DV_Vector v(u.y, -u.x);
    const double d2 = d * d;
    // c is the fraction of d from c1 to the chord's midpoint, and b is the half chord over d. For
    // centres (0,0) and (2,0) with both radii 2: c=0.5 and b≈0.866. The points are (1,∓1.732).
    const double c = ((r1 * r1 - r2 * r2) / d2 + 1.0) * 0.5;
    double b = r1 * r1 / d2 - c * c;
    // A negative b means the circles lie apart or one lies inside the other.
    if (b < 0.0)
        return out;
    b = std::sqrt(b);
    const DV_Vector s1 = c1 + u * c + v * b;
    const DV_Vector s2 = c1 + u * c - v * b;
    if (s1.distanceTo(s2) < TouchTolerance) {
        out.push_back(s1);
        out.setTangent(true);
    } else {
        out.push_back(s1);
        out.push_back(s2);
    }
    return out;
}

void DV_Information::getIntersectionOnSecond(const DV_Entity* e1, const DV_Entity* e2,
                                             DV_VectorSolutions& list) {
    if (!e1 || !e2 || !info_isect::boxesMeet(e1, e2))
        return;
    // The spline-points solver is not used here, and only membership of e2 is checked. Points are
    // appended without clearing the list or setting the tangent flag.
    for (const DV_Vector& p : info_isect::rawSolutions(e1, e2, false)) {
        if (info_isect::finitePoint(p) && info_isect::keepOn(e2, p))
            list.push_back(p);
    }
}

DV_VectorSolutions DV_Information::intersectCurves(const DV_Entity* e1, const DV_Entity* e2) {
    DV_VectorSolutions out;
    getIntersectionOnSecond(e1, e2, out);
    return out;
}

DV_VectorSolutions DV_Information::getIntersectionLimited(const DV_Entity* e1, const DV_Entity* e2,
                                                          bool onEntities) {
    if (!e1 || !e2) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "DV_Information::getIntersection() for nullptr entities");
        return {};
    }
    if (e1 == e2) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "DV_Information::getIntersection() of the same entity");
        return {};
    }
    const int t1 = e1->entityType(), t2 = e2->entityType();
    // Unlike getIntersection, dimensions are not excluded here.
    if (info_isect::isTextType(t1) || info_isect::isTextType(t2))
        return {};
    if (!info_isect::boundsAllowed(e1, e2, onEntities))
        return {};
    // The box corners are returned unfiltered, ordered top-left, top-right, bottom-left,
    // bottom-right. For boxes (0,0)-(2,2) and (1,1)-(3,3) the corners are (1,2), (2,2), (1,1) and
    // (2,1).
    if (t1 == DV2::EntityCombine || t1 == DV2::EntitySpline) {
        // The overlap of the boxes stands for the curve; no overlap, no corners.
        const NQ_RectArea b1 = info_isect::boxOf(e1), b2 = info_isect::boxOf(e2);
        const DV_Vector& lo1 = b1.getMinimum();
        const DV_Vector& hi1 = b1.getMaximum();
        const DV_Vector& lo2 = b2.getMinimum();
        const DV_Vector& hi2 = b2.getMaximum();
        const double x0 = std::max(lo1.x, lo2.x), y0 = std::max(lo1.y, lo2.y);
        const double x1 = std::min(hi1.x, hi2.x), y1 = std::min(hi1.y, hi2.y);
        // An overlap thinner than BoxTolerance in either direction gives nothing.
        if (x1 - x0 < BoxTolerance || y1 - y0 < BoxTolerance)
            return {};
        return DV_VectorSolutions(
            {DV_Vector(x0, y1), DV_Vector(x1, y1), DV_Vector(x0, y0), DV_Vector(x1, y0)});
    }
    DV_VectorSolutions raw;
    if (t1 == DV2::EntityLine && t2 == DV2::EntityLine)
        intersectLineSegments(e1->startPoint(), e1->endPoint(), e2->startPoint(), e2->endPoint(), raw);
    else
        raw = info_isect::rawSolutions(e1, e2, true);
    return info_isect::filterSolutions(raw, e1, e2, onEntities);
}

bool DV_Information::isDimension(int type) {
    // This relies on the dimension types lying contiguously from EntityDimAligned to
    // EntityDimAngular.
    return type >= DV2::EntityDimAligned && type <= DV2::EntityDimAngular;
}

DV_VectorSolutions DV_Information::getIntersectionLineCircle(const DV_Entity* line, const DV_Entity* circle) {
    DV_VectorSolutions out;
    if (!line || !circle || !info_isect::isArcOrCircle(circle->entityType()))
        return out;
    const DV_Vector c = circle->centerPoint();
    const double r = circle->radius();
    double dist = DV_Tolerance::NoDistance;
    const DV_Vector nearest = line->getNearestPointOnEntity(c, false, &dist);
    // When the centre's distance to the line equals r within TouchTolerance, the line touches the
    // circle at the nearest point.
    if (nearest.valid && std::fabs(dist - r) < TouchTolerance) {
        out.push_back(nearest);
        out.setTangent(true);
        return out;
    }
    const DV_Vector s = line->startPoint();
    const DV_Vector d = line->endPoint() - s;
    const double f = d.squared();
    // A zero-length line is kept as its middle point when it lies on the circle within 2e-10·r.
    if (f < DV_Tolerance::Squared) {
        if (std::fabs(s.squaredTo(c) - r * r) < 2e-10 * r)
            out.push_back(line->middlePoint());
        return out;
    }
    const DV_Vector p = s - c;
    const double pd = p.dotP(d);
    // Solving |p + d·t|² = r² gives f·t² + 2pd·t + |p|² - r² = 0, and m is a quarter of its
    // discriminant. For s=(-2,0), e=(2,0) and r=1: f=16, pd=-8 and m=16. So t is 0.75 or 0.25,
    // which gives (1,0) and (-1,0).
    const double m = pd * pd - (p.squared() - r * r) * f;
    if (m < -DV_Tolerance::Length)
        return out;
    // A near-zero m relative to f counts as one touching point.
    if (std::fabs(m) < f * DV_Tolerance::Length) {
        out.push_back(nearest);
        out.setTangent(true);
        return out;
    }
    const double t = std::sqrt(std::fabs(m));
    out.push_back(s + d * ((t - pd) / f));
    out.push_back(s - d * ((t + pd) / f));
    return out;
}

DV_VectorSolutions DV_Information::getIntersectionLineEllipse(const DV_Entity* line,
                                                              const DV_Ellipse* ellipse) {
    DV_VectorSolutions out;
    if (!line || !ellipse)
        return out;
    const DV_Vector c = ellipse->getCenter();
    const double a = ellipse->getMajorRadius();
    if (a < DV_Tolerance::Length) {
        // With no major radius the ellipse is just its centre, kept only when the line passes
        // through it.
        const DV_Vector p = line->getNearestPointOnEntity(c, true);
        if (p.valid && p.squaredTo(c) < DV_Tolerance::Squared)
            out.push_back(p);
        return out;
    }
    const double angle = ellipse->getMajorAxisAngle();
    DV_Vector s = line->startPoint() - c;
    DV_Vector e = line->endPoint() - c;
    s.rotate(-angle);
    e.rotate(-angle);
    // The minor half axis is the major half axis times the ratio.
    out = info_isect::lineEllipseLocal(s, e, a, a * ellipse->getRatio());
    out.rotate(angle);
    out.move(c);
    return out;
}

DV_VectorSolutions DV_Information::getIntersectionEllipses(const DV_Ellipse* e1, const DV_Ellipse* e2) {
    if (!e1 || !e2)
        return {};
    return info_isect::ellipsesGeom({e1->getCenter(), e1->getMajorP(), e1->getRatio()},
                                    {e2->getCenter(), e2->getMajorP(), e2->getRatio()});
}

DV_VectorSolutions DV_Information::getIntersectionArcWithEllipse(const DV_Arc* arc,
                                                                 const DV_Ellipse* ellipse) {
    if (!arc || !ellipse)
        return {};
    // The arc is handled as its full circle: majorP=(r,0) with ratio 1, and its angular limits are
    // not applied here.
    return info_isect::ellipsesGeom({arc->getCenter(), DV_Vector(arc->getRadius(), 0.0), 1.0},
                                    {ellipse->getCenter(), ellipse->getMajorP(), ellipse->getRatio()});
}

DV_VectorSolutions DV_Information::getIntersectionCircleWithEllipse(const DV_Circle* circle,
                                                                    const DV_Ellipse* ellipse) {
    if (!circle || !ellipse)
        return {};
    return info_isect::ellipsesGeom({circle->getCenter(), DV_Vector(circle->getRadius(), 0.0), 1.0},
                                    {ellipse->getCenter(), ellipse->getMajorP(), ellipse->getRatio()});
}
