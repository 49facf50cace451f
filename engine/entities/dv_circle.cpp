/*
 * Implements the circle entity. Its data also carries a shown part: a start angle and a sweep in
 * degrees, plus a direction flag. Constructions fill the centre and radius. They work from two or
 * three points, from three lines for an inscribed circle, or from entities for tangent circles,
 * using offset intersections, quadratic loci and Apollonius solutions. Transforms move the centre,
 * rescale the radius by the square root of the map's determinant, and keep the shown part and its
 * direction in step through mapShownPart. Sampling and drawing honour the shown part; a partial
 * sweep is drawn through a temporary DV_Arc.
 */
#include "engine/entities/dv_circle.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_line.h"
#include "engine/geometry/dv_information.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// Where the shown part [start, start + sweep] (counter-clockwise) goes under the linear
// part m of a map: a reflection walks it the other way, so the new counter-clockwise
// start is the image of the old end and the direction flips.
void mapShownPart(DV_CircleData& d, const double* m)
{
    // A negative determinant means the map reflects. Example: mirroring across the x axis (1, 0,
    // 0, -1) with start 30 and sweep 90 maps the old end at 120 degrees to 240, which becomes the
    // new start, and the direction flips.
    const double det = m[0] * m[3] - m[1] * m[2];
    const double a = DV_Math::deg2rad(det < 0.0 ? d.startAngle + d.sweepAngle : d.startAngle);
    const double c = std::cos(a), s = std::sin(a);
    const double x = m[0] * c + m[1] * s;
    const double y = m[2] * c + m[3] * s;
    // If the map collapses that direction, the start angle is left unchanged rather than taken
    // from atan2 of near-zero values.
    if (x * x + y * y >= DV_Tolerance::Squared)
        d.startAngle = DV_Math::rad2deg(DV_Math::correctAngle(std::atan2(y, x)));
    if (det < 0.0)
        d.direction = d.direction == 0 ? 1 : 0;
}

// Intersection of a circle with the segment a-b: does it cross or touch it?
bool circleMeetsSegment(const DV_Vector& c, double r, const DV_Vector& a, const DV_Vector& b)
{
    // Solves |a + u(b - a) - c| = r for u; a root in [0, 1] lies on the segment. Example: c at the
    // origin, r 1, a (-2, 0), b (2, 0) give A 16, B -16 and C 3, with roots 0.25 and 0.75, so the
    // result is true.
    const DV_Vector d = b - a;
    const DV_Vector f = a - c;
    const double A = d.x * d.x + d.y * d.y;
    // A degenerate segment is a point, and it counts only when it lies on the circle within the
    // length tolerance.
    if (A < DV_Tolerance::Squared)
        return std::fabs(f.magnitude() - r) < DV_Tolerance::Length;
    const double B = 2.0 * (d.x * f.x + d.y * f.y);
    const double C = f.x * f.x + f.y * f.y - r * r;
    const double disc = B * B - 4.0 * A * C;
    if (disc < 0.0)
        return false;
    const double sq = std::sqrt(disc);
    const double u1 = (-B - sq) / (2.0 * A);
    const double u2 = (-B + sq) / (2.0 * A);
    // A segment wholly inside the circle has roots on both sides of [0, 1], so it gives false.
    return (u1 >= 0.0 && u1 <= 1.0) || (u2 >= 0.0 && u2 <= 1.0);
}

// Uses only centres and radii, so an arc counts as tangent wherever its full circle is. Contact is
// internal when the centre distance is below the larger radius and external otherwise, with a
// tolerance proportional to the larger radius.
bool tangentToEntity(const DV_CircleData& cand, const DV_Entity* e)
{
    const double r0 = std::fabs(cand.radius);
    const double r1 = std::fabs(e->radius());
    const double d = cand.center.distanceTo(e->centerPoint());
    const double m = std::max(r0, r1);
    const double tol = std::sqrt(DV_Math::MachineEpsilon) * m;
    if (d < m)
        return std::fabs(d - std::fabs(r0 - r1)) <= tol;
    return std::fabs(d - (r0 + r1)) <= tol;
}

} // namespace

// ---- data ----

DV_CircleData::DV_CircleData(const DV_Vector& c, double r, double start, double sweep, int dir)
    : center(c), radius(r), startAngle(start), sweepAngle(sweep), direction(dir)
{
}

bool DV_CircleData::isValid() const
{
    // Only the centre and radius are checked, not the shown-part angles.
    return center.valid && radius > DV_Tolerance::Length;
}

bool DV_CircleData::operator==(const DV_CircleData& o) const
{
    // An invalid centre never compares equal, not even to itself. Angles and direction are
    // ignored.
    if (!center.valid || !o.center.valid)
        return false;
    return center.squaredTo(o.center) <= DV_Tolerance::Squared
        && std::fabs(radius - o.radius) < DV_Tolerance::Length;
}

std::ostream& operator<<(std::ostream& os, const DV_CircleData& d)
{
    os << "(" << d.center << "/" << d.radius << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_Circle& c)
{
    os << " Circle: " << c.getData() << "\n";
    return os;
}

// ---- entity ----

DV_Circle::DV_Circle(DV_EntityContainer* parent, const DV_CircleData& d) : DV_AtomicEntity(parent), data(d)
{
    computeBounds();
}

DV_Entity* DV_Circle::clone() const
{
    auto* c = new DV_Circle(*this);
    c->initId();
    return c;
}

double DV_Circle::angleLength() const { return DV_Math::TwoPi; }
double DV_Circle::length() const { return DV_Math::TwoPi * data.radius; }
double DV_Circle::areaContribution() const { return DV_Math::Pi * data.radius * data.radius; }
double DV_Circle::startDirection() const { return DV_Math::HalfPi; }
double DV_Circle::endDirection() const { return 4.71238898038469; }

DV_VectorSolutions DV_Circle::referencePoints() const
{
    const DV_Vector& c = data.center;
    const double r = data.radius;
    return DV_VectorSolutions({c, c + DV_Vector(r, 0.0, 0.0), c + DV_Vector(0.0, r, 0.0),
                               c - DV_Vector(r, 0.0, 0.0), c - DV_Vector(0.0, r, 0.0)});
}

void DV_Circle::computeBounds()
{
    const DV_Vector r(data.radius, data.radius, 0.0);
    m_minV = DV_Vector(data.center.x - r.x, data.center.y - r.y, 0.0);
    m_maxV = DV_Vector(data.center.x + r.x, data.center.y + r.y, 0.0);
}

NQ_Quadratic DV_Circle::toQuadratic() const
{
    NQ_Quadratic q(std::vector<double>{1.0, 0.0, 1.0, 0.0, 0.0, -data.radius * data.radius});
    q.move(data.center);
    return q;
}

// ---- constructions ----

bool DV_Circle::createFrom2P(const DV_Vector& p1, const DV_Vector& p2)
{
    const double r = p1.distanceTo(p2) / 2.0;
    // Written as !(r > tol), so a NaN distance is refused too.
    if (!(r > DV_Tolerance::Length))
        return false;
    data.radius = r;
    data.center = (p1 + p2) / 2.0;
    return true;
}

bool DV_Circle::centreThrough3P(const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3, DV_Vector& centre)
{
    const DV_Vector u = p2 - p1;
    const DV_Vector w = p3 - p1;
    const double a = u.x * u.x + u.y * u.y;
    const double b = w.x * w.x + w.y * w.y;
    // det is zero for collinear or coincident points, and then there is no centre. Example: p1
    // (0,0), p2 (2,0), p3 (0,2) give a 4, b 4 and det 4, so the centre is (1, 1).
    const double det = w.y * u.x - w.x * u.y;
    if (std::fabs(det) < DV_Tolerance::Squared)
        return false;
    centre = p1 + DV_Vector((w.y * a / 2.0 - u.y * b / 2.0) / det, (u.x * b / 2.0 - w.x * a / 2.0) / det, 0.0);
    return true;
}

bool DV_Circle::createFrom3P(const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3)
{
    DV_Vector centre;
    if (!centreThrough3P(p1, p2, p3, centre)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Circle::createFrom3P(): Cannot create a circle with radius 0.0.");
        return false;
    }
    data.radius = std::hypot(centre.x - p1.x, centre.y - p1.y);
    data.center = centre;
    return true;
}

bool DV_Circle::createFrom3P(const DV_VectorSolutions& points)
{
    if (points.size() < 2)
        return false;
    // Two points are taken as the ends of a diameter.
    if (points.size() == 2)
        return createFrom2P(points[0], points[1]);
    // Coincident second and third points fall back to a diameter through the first two.
    if (points[1].squaredTo(points[2]) < DV_Tolerance::Squared)
        return createFrom2P(points[0], points[1]);
    return createFrom3P(points[0], points[1], points[2]);
}

bool DV_Circle::createFromCR(const DV_Vector& center, double radius)
{
    // A negative radius is accepted by its magnitude.
    const double r = std::fabs(radius);
    if (!(r > DV_Tolerance::Length) || !center.valid) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Circle::createFromCR(): Cannot create a circle with radius 0.0.");
        return false;
    }
    data.radius = r;
    data.center = center;
    return true;
}

bool DV_Circle::createInscribe(const DV_Vector& coord, const std::vector<DV_AtomicEntity*>& lines)
{
    if (lines.size() < 3 || !lines[0] || !lines[1] || !lines[2])
        return false;
    std::vector<const DV_Entity*> l(lines.begin(), lines.begin() + 3);
    // Corners of the infinite lines; when lines 0 and 1 are parallel, line 2 takes the
    // place of line 1.
    DV_VectorSolutions sa = DV_Information::getIntersectionLineLin(l[0], l[1]);
    if (sa.empty()) {
        std::swap(l[1], l[2]);
        sa = DV_Information::getIntersectionLineLin(l[0], l[1]);
        if (sa.empty())
            return false;
    }
    const DV_VectorSolutions sb = DV_Information::getIntersectionLineLin(l[2], l[1]);
    if (sb.empty())
        return false;
    const DV_Vector A = sa.get(0), B = sb.get(0);
    const DV_Vector d = B - A;
    const double dd = d.x * d.x + d.y * d.y;
    if (dd < DV_Tolerance::Squared)
        return false;
    // coord's offset from line 1, which decides the side of each bisector.
    DV_Vector v = coord - A;
    v = v - d * (d.dotP(v) / dd);
    const double theta = d.angle();
    const DV_Vector dir0 = l[0]->endPoint() - l[0]->startPoint();
    const DV_Vector dir2 = l[2]->endPoint() - l[2]->startPoint();
    double phi = (dir0.angle() + theta) / 2.0;
    if (v.dotP(dir0) < 0.0)
        phi += DV_Math::HalfPi;
    double psi = (dir2.angle() + theta + DV_Math::Pi) / 2.0;
    if (v.dotP(dir2) < 0.0)
        psi += DV_Math::HalfPi;
    const DV_Line bisector1(A, A + DV_Vector::polar(1.0, phi));
    const DV_Line bisector2(B, B + DV_Vector::polar(1.0, psi));
    const DV_VectorSolutions sc = DV_Information::getIntersectionLineLin(&bisector1, &bisector2);
    if (sc.empty())
        return false;
    const DV_Vector cand = sc.get(0);
    const double r = std::fabs(l[1]->getDistanceToPoint(cand));
    if (r > DV_Tolerance::Length && cand.valid) {
        data.radius = r;
        data.center = cand;
        // Every line must confirm tangency through touchesCircle. data is already set when this
        // check runs.
        for (DV_AtomicEntity* e : lines)
            if (!e || !e->touchesCircle(data))
                return false;
        return true;
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                "DV_Circle::createFromCR(): Cannot create a circle with radius 0.0.");
    return false;
}

std::vector<DV_Vector> DV_Circle::tangentCentersForRadius(const std::vector<DV_Entity*>& entities,
                                                          double radius)
{
    std::vector<DV_Vector> out;
    if (entities.size() < 2 || !entities[0] || !entities[1])
        return out;
    // A centre at distance radius from both entities lies on an offset of each, so every pair of
    // offset curves is intersected. The offsets are created here and deleted below.
    std::vector<DV_Entity*> o1 = entities[0]->offsetBothSides(radius);
    std::vector<DV_Entity*> o2 = entities[1]->offsetBothSides(radius);
    for (DV_Entity* a : o1)
        for (DV_Entity* b : o2)
            for (const DV_Vector& v : DV_Information::getIntersection(a, b, false))
                out.push_back(v);
    for (DV_Entity* e : o1)
        delete e;
    for (DV_Entity* e : o2)
        delete e;
    return out;
}

DV_VectorSolutions DV_Circle::tangentCentersThrough2P(const DV_Entity* entity,
                                                      const DV_VectorSolutions& points)
{
    if (!entity || points.size() < 2)
        return DV_VectorSolutions();
    // For each point, builds the quadratic locus of centres of circles that pass through it and
    // touch the entity. Other entity types give a default-constructed quadratic.
    auto locus = [&](const DV_Vector& p) {
        switch (entity->entityType()) {
        case DV2::EntityLine:
            return NQ_Quadratic::centresTouchingLineThrough(entity->startPoint(), entity->endPoint(), p);
        case DV2::EntityArc:
        case DV2::EntityCircle:
            return NQ_Quadratic::centresTouchingCircleThrough(entity->centerPoint(), entity->radius(), p);
        default:
            return NQ_Quadratic();
        }
    };
    // Centres on both loci give circles through both points that touch the entity.
    return NQ_Quadratic::getIntersection(locus(points[1]), locus(points[0]));
}

std::vector<DV_CircleData> DV_Circle::apolloniusSolutions(const std::vector<DV_CircleData>& circles)
{
    std::vector<DV_CircleData> out;
    if (circles.size() != 3)
        return out;
    const DV_Vector& s0 = circles[0].center;
    const DV_Vector& s1 = circles[1].center;
    const DV_Vector& s2 = circles[2].center;
    const double r0 = circles[0].radius, r1 = circles[1].radius, r2 = circles[2].radius;
    const double ax = s2.x - s0.x, ay = s2.y - s0.y;
    const double bx = s2.x - s1.x, by = s2.y - s1.y;
    // Non-collinear centres. Taking |P - si| = t + ri and subtracting the squared equations
    // pairwise gives a linear system, solved as P = P0 + J t. Putting P into the first equation
    // gives t² + L t + N = 0.
    if (std::fabs(by * ax - bx * ay) >= DV_Tolerance::Squared) {
        const double q0 = s0.x * s0.x + s0.y * s0.y;
        const double q1 = s1.x * s1.x + s1.y * s1.y;
        const double q2 = s2.x * s2.x + s2.y * s2.y;
        std::vector<double> sol;
        if (!DV_Math::solveLinearSystem({{ax, ay, (r0 * r0 - r2 * r2 + q2 - q0) / 2.0},
                                         {bx, by, (r1 * r1 - r2 * r2 + q2 - q1) / 2.0}},
                                        sol))
            return out;
        const DV_Vector P0(sol[0], sol[1], 0.0);
        if (!DV_Math::solveLinearSystem({{ax, ay, r0 - r2}, {bx, by, r1 - r2}}, sol))
            return out;
        const DV_Vector J(sol[0], sol[1], 0.0);
        const double K = J.x * J.x + J.y * J.y;
        // When K is near 1, the quadratic term vanishes and this case returns no solutions.
        if (std::fabs(K - 1.0) < 1.0000000000000002e-14)
            return out;
        const DV_Vector dp = P0 - s0;
        const double L = 2.0 * (dp.dotP(J) - r0) / (K - 1.0);
        const double N = (dp.x * dp.x + dp.y * dp.y - r0 * r0) / (K - 1.0);
        for (double t : DV_Math::quadraticSolver({L, N})) {
            // Only roots at or above the length tolerance are kept as radii.
            if (t >= DV_Tolerance::Length)
                out.emplace_back(P0 + J * t, std::fabs(t));
        }
        return out;
    }
    // Collinear centres: intersect the loci of centres touching two pairs.
    const int k = (s0.distanceTo(s1) < DV_Tolerance::Length || s0.distanceTo(s2) < DV_Tolerance::Length) ? 1 : 0;
    const DV_CircleData& ck = circles[k];
    const DV_CircleData& c1 = circles[(k + 1) % 3];
    const DV_CircleData& c2 = circles[(k + 2) % 3];
    const NQ_Quadratic q1 = NQ_Quadratic::centresTouchingTwoCircles(ck.center, ck.radius, c1.center, c1.radius);
    const NQ_Quadratic q2 = NQ_Quadratic::centresTouchingTwoCircles(ck.center, ck.radius, c2.center, c2.radius);
    for (const DV_Vector& p : NQ_Quadratic::getIntersection(q1, q2)) {
        // Each meeting point p, at distance g from the reference centre, gives a circle of radius
        // |g - R| touching the reference circle. When p lies outside it, p also gives the
        // enclosing circle of radius R + g.
        const double g = p.distanceTo(ck.center);
        const double R = ck.radius;
        out.emplace_back(p, std::fabs(g - R));
        if (g > R)
            out.emplace_back(p, R + g);
    }
    return out;
}

std::vector<DV_CircleData> DV_Circle::tangentCirclesTo3(const std::vector<DV_Entity*>& entities)
{
    std::vector<DV_CircleData> out;
    if (entities.size() != 3)
        return out;
    std::vector<DV_CircleData> base;
    for (DV_Entity* e : entities) {
        if (!e)
            return out;
        base.emplace_back(e->centerPoint(), e->radius());
    }
    // Each bit of m negates one input radius, so the eight runs cover every mix of inner and outer
    // contact. Candidates repeated across runs are merged by centre and radius.
    for (int m = 0; m < 8; ++m) {
        std::vector<DV_CircleData> signedCircles = base;
        for (int j = 0; j < 3; ++j)
            signedCircles[j].radius = (m & (1 << j)) ? -std::fabs(base[j].radius) : std::fabs(base[j].radius);
        for (const DV_CircleData& cand : apolloniusSolutions(signedCircles)) {
            const bool known = std::any_of(out.begin(), out.end(), [&](const DV_CircleData& c) {
                return c.center.squaredTo(cand.center) < 1.5e-15 && std::fabs(c.radius - cand.radius) < DV_Tolerance::Length;
            });
            if (!known)
                out.push_back(cand);
        }
    }
    // Drops any candidate not tangent to all three entities, whichever branch produced it.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const DV_CircleData& c) {
                                 for (DV_Entity* e : entities)
                                     if (!tangentToEntity(c, e))
                                         return true;
                                 return false;
                             }),
              out.end());
    return out;
}

bool DV_Circle::testTangentTo3(const std::vector<DV_Entity*>& entities) const
{
    if (entities.size() != 3)
        return false;
    for (DV_Entity* e : entities)
        if (!e || !tangentToEntity(data, e))
            return false;
    return true;
}

// ---- nearest points ----

DV_Vector DV_Circle::getNearestPointOnEntity(const DV_Vector& coord, bool, double* dist,
                                             DV_Entity** entity) const
{
    if (entity)
        *entity = const_cast<DV_Circle*>(this);
    const DV_Vector v = coord - data.center;
    const double len = std::hypot(v.x, v.y);
    // At the centre no single point is nearest, so an invalid vector is returned and *dist is left
    // as it was.
    if (len < DV_Tolerance::Length)
        return DV_Vector(false);
    const DV_Vector p = data.center + v * (data.radius / len);
    if (dist)
        *dist = p.distanceTo(coord);
    return p;
}

DV_Vector DV_Circle::getNearestMiddle(const DV_Vector& coord, double* dist, int middlePoints) const
{
    if (!(data.radius > DV_Tolerance::Length)) {
        if (dist)
            *dist = DV_Tolerance::NoDistance;
        return DV_Vector(false);
    }
    if (middlePoints < 0)
        middlePoints = 0;
    const DV_Vector p = getNearestPointOnEntity(coord, true, dist);
    if (!p.valid) {
        if (dist)
            *dist = DV_Tolerance::NoDistance;
        return p;
    }
    const double b = data.center.angleTo(p);
    // s splits each quarter turn into middlePoints + 1 steps, and i is the step nearest p's angle.
    // With middle points, a quarter boundary moves to the adjacent step. Example: middlePoints 1
    // gives s 45 degrees; a point at 10 degrees gives i 0, equal to q 0, so the result is at 45
    // degrees.
    const double s = DV_Math::HalfPi / (middlePoints + 1);
    int i = int((s / 2.0 + b) / s);
    if (middlePoints > 0) {
        const int q = int(2.0 * b / DV_Math::Pi) * (middlePoints + 1);
        if (i == q)
            ++i;
        if (i - q == middlePoints + 1)
            --i;
    }
    const DV_Vector r = data.center + DV_Vector::polar(data.radius, i * s);
    if (dist)
        *dist = r.distanceTo(coord);
    return r;
}

DV_Vector DV_Circle::closestEndpoint(const DV_Vector& coord, double* dist) const
{
    // With no middle points, the step is a quarter turn, so the result is the nearest point at a
    // multiple of 90 degrees.
    return getNearestMiddle(coord, dist, 0);
}

DV_Vector DV_Circle::closestCenter(const DV_Vector& coord, double* dist) const
{
    if (dist)
        *dist = coord.distanceTo(data.center);
    return data.center;
}

DV_Vector DV_Circle::middlePoint() const { return DV_Vector(false); }

DV_Vector DV_Circle::pointAtDistanceFromEnd(double, bool) const { return DV_Vector(false); }

DV_Vector DV_Circle::getNearestDist(double, const DV_Vector&, double* dist) const
{
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

DV_Vector DV_Circle::closestOrthogonalTangent(const DV_Vector& coord, const DV_Line& normal, bool) const
{
    if (!coord.valid)
        return DV_Vector(false);
    // Of the two circle points along the normal's direction, takes the one on coord's side of the
    // centre.
    const DV_Vector u = DV_Vector::polar(1.0, normal.startPoint().angleTo(normal.endPoint()));
    if ((coord - data.center).dotP(u) >= 0.0)
        return data.center + u * data.radius;
    return data.center - u * data.radius;
}

// ---- tangents ----

DV_Vector DV_Circle::tangentDirectionAt(const DV_Vector& point) const
{
    const DV_Vector v = point - data.center;
    // Not normalised: its length equals the point's distance from the centre, and it points
    // counter-clockwise.
    return DV_Vector(-v.y, v.x, 0.0);
}

DV_VectorSolutions DV_Circle::tangentPointsFrom(const DV_Vector& point) const
{
    // Delegates to an arc with the same centre and radius running from 0 to 2pi.
    return DV_Arc(nullptr, DV_ArcData(data.center, data.radius, 0.0, DV_Math::TwoPi, false)).tangentPointsFrom(point);
}

bool DV_Circle::touchesCircle(const DV_CircleData& other) const
{
    const double d = data.center.distanceTo(other.center);
    const double r1 = std::fabs(other.radius);
    const double r2 = std::fabs(data.radius);
    // Uses an absolute tolerance, unlike tangentToEntity's relative one. Radii are compared by
    // magnitude.
    return std::fabs(d - std::fabs(r1 - r2)) < 2e-9 || std::fabs(d - (r2 + r1)) < 2e-9;
}

// ---- offsets ----

bool DV_Circle::offset(const DV_Vector& coord, double distance)
{
    const double d = std::fabs(distance);
    // The circle grows when coord is outside it and shrinks when coord is inside or on it; the
    // sign of distance is ignored. A radius below the tolerance is refused, and the circle is left
    // unchanged.
    const double r = coord.distanceTo(data.center) > data.radius ? data.radius + d : data.radius - d;
    if (r < DV_Tolerance::Length)
        return false;
    data.radius = r;
    computeBounds();
    return true;
}

std::vector<DV_Entity*> DV_Circle::offsetBothSides(double distance) const
{
    std::vector<DV_Entity*> out;
    // The outer circle uses radius + distance as given. The inner one uses |radius - distance| and
    // is omitted when near zero. The caller owns both.
    out.push_back(new DV_Circle(nullptr, DV_CircleData(data.center, data.radius + distance)));
    const double inner = std::fabs(data.radius - distance);
    if (inner > DV_Tolerance::Length)
        out.push_back(new DV_Circle(nullptr, DV_CircleData(data.center, inner)));
    return out;
}

// ---- transforms: the shown part and its direction follow the geometry ----

void DV_Circle::transform(const double* matrix, const double* offset)
{
    data.center.transform(matrix, offset);
    mapShownPart(data, matrix);
    // The radius scales by sqrt(|det|), which matches the image radius for rotations, uniform
    // scales and reflections.
    data.radius *= std::sqrt(std::fabs(matrix[0] * matrix[3] - matrix[1] * matrix[2]));
    computeBounds();
}

void DV_Circle::move(const DV_Vector& offset)
{
    data.center.move(offset);
    moveBorders(offset);
}

void DV_Circle::shear(const DV_Vector& base, double angleX, double angleY)
{
    data.center.shear(base, angleX, angleY);
    const double m[4] = {1.0, std::tan(angleX), std::tan(angleY), 1.0};
    mapShownPart(data, m);
    // The shear matrix has determinant 1 - tan(angleX)·tan(angleY).
    data.radius *= std::sqrt(std::fabs(1.0 - m[1] * m[2]));
    computeBounds();
}

void DV_Circle::rotate(const DV_Vector& center, double angle)
{
    // angle is in radians while the stored start angle is in degrees. Rotation keeps the
    // direction.
    if (std::fabs(angle) < DV_Tolerance::Length)
        return;
    data.center.rotate(center, angle);
    data.startAngle = DV_Math::rad2deg(DV_Math::correctAngle(DV_Math::deg2rad(data.startAngle) + angle));
    computeBounds();
}

void DV_Circle::scale(const DV_Vector& center, const DV_Vector& factor)
{
    data.center.scale(center, factor);
    const double m[4] = {factor.x, 0.0, 0.0, factor.y};
    mapShownPart(data, m);
    // Only factor.x scales the radius. Factors of opposite sign give a negative determinant, so
    // mapShownPart flips the direction.
    data.radius = std::fabs(factor.x) * data.radius;
    computeBounds();
}

void DV_Circle::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2)
{
    if (axisPoint1.squaredTo(axisPoint2) < DV_Tolerance::Squared)
        return;
    data.center.mirror(axisPoint1, axisPoint2);
    const double t2 = 2.0 * axisPoint1.angleTo(axisPoint2);
    // A reflection across a line at angle t, with determinant -1: the direction always flips and
    // the radius is kept.
    const double m[4] = {std::cos(t2), std::sin(t2), std::sin(t2), -std::cos(t2)};
    mapShownPart(data, m);
    computeBounds();
}

void DV_Circle::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset)
{
    // The centre grip moves the circle. A quadrant grip within the grip tolerance sets the radius
    // to the distance from the centre to the dragged point; other references change nothing.
    if (ref.distanceTo(data.center) < DV_Tolerance::Grip) {
        data.center += offset;
        return;
    }
    const DV_Vector& c = data.center;
    const double r = data.radius;
    const DV_VectorSolutions quads({c + DV_Vector(r, 0.0, 0.0), c - DV_Vector(r, 0.0, 0.0),
                                    c + DV_Vector(0.0, r, 0.0), c - DV_Vector(0.0, r, 0.0)});
    double d = DV_Tolerance::NoDistance;
    const DV_Vector q = quads.getClosest(ref, &d);
    if (q.valid && d <= DV_Tolerance::Grip)
        data.radius = c.distanceTo(q + offset);
}

// ---- sampling ----

DV_VectorSolutions DV_Circle::samplePoints(double step, bool limitStep) const
{
    DV_VectorSolutions out;
    // Circles below the coarse tolerance yield no points.
    if (data.radius < DV_Tolerance::Coarse)
        return out;
    double da;
    if (DV_CurveSampling::usableStep(step)) {
        // step is a length along the curve, so dividing by the radius gives radians; example:
        // radius 10 and step 1 give 0.1. limitStep caps the step at 0.5 radians and also supplies
        // 0.5 when step is unusable.
        da = std::fabs(step / data.radius);
        if (limitStep)
            da = std::min(da, 0.5);
    } else if (limitStep) {
        da = 0.5;
    } else {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Circle::samplePoints: unusable step %g", step);
        return out;
    }
    const double a0 = DV_Math::deg2rad(data.startAngle);
    const double a1 = DV_Math::deg2rad(data.startAngle + data.sweepAngle);
    const double span = std::fabs(a1 - a0);
    if (!std::isfinite(span))
        return out;
    da = DV_CurveSampling::cappedStep(da, span);
    const double dir = a1 >= a0 ? 1.0 : -1.0;
    std::vector<DV_Vector>& pts = out.getVector();
    for (std::size_t i = 0; i < DV_CurveSampling::maxPoints; ++i) {
        // Samples run from a0 toward a1 and stop before reaching it. A negative sweep runs
        // clockwise. The exact end is appended unless the last sample already equals it.
        const double a = i == 0 ? a0 : a0 + dir * double(i) * da;
        if (!(span > std::fabs(a - a0)))
            break;
        pts.push_back(data.center + DV_Vector::polar(data.radius, a));
    }
    const DV_Vector e = data.center + DV_Vector::polar(data.radius, a1);
    if (!pts.empty() && !(pts.back() == e))
        pts.push_back(e);
    // For direction 1, the points come out end first.
    if (data.direction == 1)
        out.reverse();
    return out;
}

// ---- visibility and drawing ----

bool DV_Circle::isVisibleInWindow(const DV_Vector& lo, const DV_Vector& hi) const
{
    const DV_Vector corners[4] = {lo, DV_Vector(hi.x, lo.y, 0.0), hi, DV_Vector(lo.x, hi.y, 0.0)};
    for (int k = 0; k < 4; ++k)
        if (circleMeetsSegment(data.center, data.radius, corners[k], corners[(k + 1) % 4]))
            return true;
    // With no edge crossing, the circle lies wholly inside the window, wholly around it, or apart
    // from it. If the centre is inside and the lo corner is outside the circle, the circle lies
    // inside and shows. Otherwise it encloses the window and no part of it shows.
    if (data.center.isInWindowOrdered(lo, hi))
        return lo.squaredTo(data.center) > data.radius * data.radius;
    return false;
}

bool DV_Circle::isVisibleInView(DV_ViewPort* view) const
{
    DV_Vector lo, hi;
    if (!view || !view->getViewWindow(lo, hi))
        return false;
    return isVisibleInWindow(lo, hi);
}

void DV_Circle::draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset)
{
    if (!painter || !view)
        return;
    // A partial sweep is drawn as an arc. For direction 1 the angles are swapped and the arc is
    // marked reversed.
    if (data.sweepAngle < 360.0) {
        const double a = DV_Math::deg2rad(data.direction == 0 ? data.startAngle : data.startAngle + data.sweepAngle);
        const double b = DV_Math::deg2rad(data.direction == 0 ? data.startAngle + data.sweepAngle : data.startAngle);
        DV_Arc arc(nullptr, DV_ArcData(data.center, data.radius, a, b, data.direction != 0));
        arc.draw(painter, view, patternOffset);
        return;
    }
    // The pixel radius uses only the view's x factor.
    painter->drawCircle(view->graphToScreen(data.center), data.radius * view->getFactor().x);
}
