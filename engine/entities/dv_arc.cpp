/*
 * Models a circular arc as a centre, a radius, a start angle, an end angle and a reversed flag,
 * where the flag makes the arc walk clockwise from start to end. Sweep, bulge, end points and
 * directions are all computed from those fields. Every mutator that moves the ends or the centre
 * is expected to finish with computeBounds, so the cached box stays in step with the data. The
 * factories, trimming helpers and affine maps rewrite the same data, and mapArcAngles is shared by
 * transform, shear and scale. draw clips the arc against the view window through windowParameters
 * and paints each visible piece with drawVisible, which splits dashed line types into sub-arcs
 * through dashAngles.
 */
#include "engine/entities/dv_arc.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_linetypepattern.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// Gives the signed difference within half a turn; for example, remTurn(3π/2) is −π/2.
double remTurn(double a) { return std::remainder(a, DV_Math::TwoPi); }

// Crossing of the infinite lines p + t*d and q + s*e, judged as the geometry operations
// judge two lines: none when the cross product or the angle between them vanishes.
bool crossInfiniteLines(const DV_Vector& p, const DV_Vector& d, const DV_Vector& q,
                        const DV_Vector& e, DV_Vector& out)
{
    // This is the cross product of the two directions; a near-zero value means the lines are
    // parallel, so there is no single crossing.
    const double cr = d.x * e.y - d.y * e.x;
    if (std::fabs(cr) <= DV_Tolerance::Length)
        return false;
    if (std::fabs(std::remainder(d.angle() - e.angle(), DV_Math::Pi)) < DV_Tolerance::Fine)
        return false;
    // Solves p + t·d = q + s·e for t by Cramer's rule, reusing the cross product as the
    // denominator.
    const double t = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / cr;
    out = DV_Vector(p.x + t * d.x, p.y + t * d.y, 0.0);
    return true;
}

// Foot of the perpendicular from p on the infinite line through a with direction d.
DV_Vector projectOnLine(const DV_Vector& a, const DV_Vector& d, const DV_Vector& p)
{
    const double dd = d.x * d.x + d.y * d.y;
    // A direction of almost zero length defines no line, so the base point is returned as the
    // foot.
    if (dd < DV_Tolerance::Squared)
        return a;
    const double t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / dd;
    return DV_Vector(a.x + t * d.x, a.y + t * d.y, 0.0);
}

// Direction angle of M * (cos a, sin a): where a radial direction goes under the linear
// part of a map. Keeps a when the image vanishes.
double mappedAngle(const double* m, double a)
{
    // m is read row by row as [[m0, m1], [m2, m3]]. For example, with m = {1, 1, 0, 1} the
    // direction at 90° maps to (1, 1), which is 45°.
    const double c = std::cos(a), s = std::sin(a);
    const double x = m[0] * c + m[1] * s;
    const double y = m[2] * c + m[3] * s;
    if (x * x + y * y < DV_Tolerance::Squared)
        return a;
    return DV_Math::correctAngle(std::atan2(y, x));
}

} // namespace

// ---- sampling guards ----

bool DV_CurveSampling::usableStep(double step)
{
    // Infinite steps pass this test; only NaN and near-zero steps are refused.
    return !std::isnan(step) && std::fabs(step) > DV_Tolerance::Length;
}

double DV_CurveSampling::cappedStep(double angularStep, double span)
{
    // The step is widened so that the span never needs more than maxPoints steps; smaller steps
    // are raised to span/maxPoints.
    const double least = std::fabs(span) / double(maxPoints);
    return angularStep < least ? least : angularStep;
}

// ---- data ----

DV_ArcData::DV_ArcData(const DV_Vector& c, double r, double a1, double a2, bool rev)
    : center(c), radius(r), startAngle(a1), endAngle(a2), reversed(rev)
{
}

bool DV_ArcData::isValid() const
{
    // Start and end angles that coincide modulo a full turn fail this test, even though
    // angleLength treats that case as a full circle.
    return center.valid && radius > DV_Tolerance::Length
        && std::fabs(remTurn(startAngle - endAngle)) > DV_Tolerance::Turn;
}

std::ostream& operator<<(std::ostream& os, const DV_ArcData& d)
{
    os << "(" << d.center << "/" << d.radius << " " << d.startAngle << "," << d.endAngle << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_Arc& a)
{
    os << " Arc: " << a.getData() << "\n";
    return os;
}

// ---- entity ----

DV_Arc::DV_Arc(DV_EntityContainer* parent, const DV_ArcData& d) : DV_AtomicEntity(parent), data(d)
{
    computeBounds();
}

DV_Entity* DV_Arc::clone() const
{
    auto* a = new DV_Arc(*this);
    a->initId();
    return a;
}

// The sweep is measured in the walking direction. For start 350° and end 10°, it is 20° when not
// reversed and 340° when reversed.
double DV_Arc::angleLength() const
{
    const double l = data.reversed ? DV_Math::correctAngle(data.startAngle - data.endAngle)
                                   : DV_Math::correctAngle(data.endAngle - data.startAngle);
    // Equal ends mean a full turn rather than an empty arc.
    if (std::fabs(remTurn(l)) < DV_Tolerance::Turn)
        return DV_Math::TwoPi;
    return l;
}

double DV_Arc::length() const { return angleLength() * data.radius; }

double DV_Arc::bulge() const
{
    // The bulge is the tangent of a quarter of the sweep, so a half circle has a bulge of 1, and
    // the sign carries the direction.
    const double b = std::tan(angleLength() / 4.0);
    return data.reversed ? -b : b;
}

void DV_Arc::normalizeEndAngle()
{
    // a is the angle the walk starts from. b is then rewritten so it lies less than one turn from
    // a; for example, a = 0.1 and b = 7.0 give b ≈ 0.717.
    double& a = data.reversed ? data.endAngle : data.startAngle;
    double& b = data.reversed ? data.startAngle : data.endAngle;
    b = a + std::fmod(b - a, DV_Math::TwoPi);
}

DV_Vector DV_Arc::startPoint() const
{
    return data.center + DV_Vector::polar(data.radius, data.startAngle);
}

DV_Vector DV_Arc::endPoint() const
{
    return data.center + DV_Vector::polar(data.radius, data.endAngle);
}

double DV_Arc::startDirection() const
{
    // The tangent at the start is the radius turned +90° for a counterclockwise walk and −90° for
    // a clockwise one.
    return DV_Math::correctAngle(data.reversed ? data.startAngle - DV_Math::HalfPi : data.startAngle + DV_Math::HalfPi);
}

double DV_Arc::endDirection() const
{
    return DV_Math::correctAngle(data.reversed ? data.endAngle + DV_Math::HalfPi : data.endAngle - DV_Math::HalfPi);
}

DV_VectorSolutions DV_Arc::referencePoints() const
{
    return DV_VectorSolutions({startPoint(), endPoint(), data.center});
}

// The box starts as the span of the two end points. An axis extreme such as the top at 90° widens
// it only when the arc's counterclockwise range S..E passes through that angle; a half circle at
// the origin from 0 to π, for example, reaches y = r.
void DV_Arc::computeBounds()
{
    const DV_Vector s = startPoint();
    const DV_Vector e = endPoint();
    DV_Vector lo(std::min(s.x, e.x), std::min(s.y, e.y), 0.0);
    DV_Vector hi(std::max(s.x, e.x), std::max(s.y, e.y), 0.0);
    const double S = data.reversed ? data.endAngle : data.startAngle;
    const double E = data.reversed ? data.startAngle : data.endAngle;
    const DV_Vector& c = data.center;
    const double r = data.radius;
    if (DV_Math::isAngleBetween(DV_Math::HalfPi, S, E, false))
        hi.y = c.y + r;
    if (DV_Math::isAngleBetween(DV_Math::Pi + DV_Math::HalfPi, S, E, false))
        lo.y = c.y - r;
    if (DV_Math::isAngleBetween(DV_Math::Pi, S, E, false))
        lo.x = c.x - r;
    if (DV_Math::isAngleBetween(0.0, S, E, false))
        hi.x = c.x + r;
    m_minV = lo;
    m_maxV = hi;
}

// ---- factories ----

bool DV_Arc::createFrom3P(const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3)
{
    DV_Vector centre;
    // centreThrough3P reports failure, for example for collinear points, and no data is changed in
    // that case.
    if (!DV_Circle::centreThrough3P(p1, p2, p3, centre)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Arc::createFrom3P(): Cannot create a arc with radius 0.0.");
        return false;
    }
    data.radius = std::hypot(centre.x - p1.x, centre.y - p1.y);
    data.center = centre;
    data.startAngle = data.center.angleTo(p1);
    data.endAngle = data.center.angleTo(p3);
    // The arc runs clockwise when p2 lies on the clockwise way from p1 to p3, so the arc always
    // passes through p2.
    data.reversed = DV_Math::isAngleBetween(data.center.angleTo(p2), data.startAngle, data.endAngle, true);
    return true;
}

bool DV_Arc::createFromBulge(const DV_Vector& p1, const DV_Vector& p2, double bulge)
{
    data.reversed = bulge < 0.0;
    // alpha is the swept angle and h is half the chord. For example, p1 = (0,0), p2 = (2,0) and
    // bulge 1 give alpha = π, r = 1, d = 0, and a centre at (1,0).
    const double alpha = 4.0 * std::atan(bulge);
    const DV_Vector m = (p1 + p2) / 2.0;
    const double h = p1.distanceTo(p2) / 2.0;
    data.radius = std::fabs(h / std::sin(alpha / 2.0));
    double d = std::sqrt(std::fabs(data.radius * data.radius - h * h));
    // A sweep larger than half a turn puts the centre on the far side of the chord.
    if (std::fabs(alpha) > DV_Math::Pi)
        d = -d;
    const double phi = p1.angleTo(p2) + (bulge > 0.0 ? DV_Math::HalfPi : -DV_Math::HalfPi);
    data.center = m + DV_Vector::polar(d, phi);
    data.startAngle = data.center.angleTo(p1);
    data.endAngle = data.center.angleTo(p2);
    computeBounds();
    return true;
}

bool DV_Arc::createTangentialByRadius(const DV_Vector& p1, const DV_Vector& p2, double direction,
                                      double r)
{
    // Both circles of radius r that touch the given direction at p1 have their centres on the
    // normal at p1; the one nearer p2 is kept.
    const DV_Vector u = DV_Vector::polar(r, direction + DV_Math::HalfPi);
    const DV_Vector c1 = p1 + u;
    const DV_Vector c2 = p1 - u;
    data.center = c1.squaredTo(p2) < c2.squaredTo(p2) ? c1 : c2;
    data.radius = r;
    data.startAngle = data.center.angleTo(p1);
    data.endAngle = data.center.angleTo(p2);
    data.reversed = false;
    // If the counterclockwise start tangent points roughly opposite the requested direction
    // (within 0.1 rad), the arc is flipped to clockwise so it leaves p1 along that direction.
    if (std::fabs(DV_Math::correctAngle(startDirection() - direction) - DV_Math::Pi) < 0.1)
        data.reversed = true;
    computeBounds();
    return true;
}

bool DV_Arc::createTangentialByAngle(const DV_Vector& p1, const DV_Vector& p2, double direction,
                                     double sweep)
{
    // The sweep must lie strictly between zero and a full turn; a NaN sweep fails the first test.
    if (!(sweep > DV_Tolerance::Turn) || sweep > DV_Math::TwoPi - DV_Tolerance::Turn)
        return false;
    // Chord candidates: the backward tangent turned by +-sweep/2 about p1.
    DV_Vector back(-std::cos(direction), -std::sin(direction), 0.0);
    DV_Vector dirA = back;
    dirA.rotate(sweep / 2.0);
    DV_Vector dirB = dirA;
    dirB.rotate(-sweep);
    // Each candidate chord leaves p1 at half the sweep from the tangent. The one whose line passes
    // nearer to p2 is chosen, which fixes the arc's end near p2.
    const DV_Vector qa = projectOnLine(p1, dirA, p2);
    const DV_Vector qb = projectOnLine(p1, dirB, p2);
    const bool useB = qb.squaredTo(p2) < qa.squaredTo(p2);
    const DV_Vector q = useB ? qb : qa;
    DV_Vector chordDir = useB ? dirB : dirA;
    // Perpendicular bisector of the chord p1-q against the normal at p1.
    const DV_Vector mid = (p1 + q) / 2.0;
    chordDir.rotate(DV_Math::HalfPi);
    const DV_Vector normal(std::cos(direction + DV_Math::HalfPi), std::sin(direction + DV_Math::HalfPi), 0.0);
    DV_Vector c;
    // The centre is where the chord's perpendicular bisector meets the normal at p1; parallel
    // lines mean no arc.
    if (!crossInfiniteLines(mid, chordDir, p1, normal, c))
        return false;
    data.center = c;
    data.radius = c.distanceTo(p1);
    data.startAngle = c.angleTo(p1);
    data.reversed = false;
    // This uses the same 0.1 rad flip test as createTangentialByRadius, and the end angle is then
    // laid off by the sweep in the chosen direction.
    if (std::fabs(DV_Math::correctAngle(startDirection() - direction) - DV_Math::Pi) < 0.1) {
        data.endAngle = DV_Math::correctAngle(data.startAngle - sweep);
        data.reversed = true;
    } else {
        data.endAngle = DV_Math::correctAngle(data.startAngle + sweep);
    }
    computeBounds();
    return true;
}

// ---- nearest points ----

DV_Vector DV_Arc::getNearestPointOnEntity(const DV_Vector& coord, bool onEntity, double* dist,
                                          DV_Entity** entity) const
{
    if (entity)
        *entity = const_cast<DV_Arc*>(this);
    const double a = data.center.angleTo(coord);
    // When the result must lie on the arc and the radial direction misses the sweep, the nearer
    // end point is returned instead of the point on the full circle.
    if (onEntity && !DV_Math::isAngleBetween(a, data.startAngle, data.endAngle, data.reversed))
        return closestEndpoint(coord, dist);
    const DV_Vector p = data.center + DV_Vector::polar(data.radius, a);
    if (dist)
        *dist = p.distanceTo(coord);
    return p;
}

DV_Vector DV_Arc::closestCenter(const DV_Vector& coord, double* dist) const
{
    if (dist)
        *dist = coord.distanceTo(data.center);
    return data.center;
}

DV_Vector DV_Arc::middlePoint() const
{
    const double S = data.reversed ? data.endAngle : data.startAngle;
    const double E = data.reversed ? data.startAngle : data.endAngle;
    return data.center + DV_Vector::polar(data.radius, S + DV_Math::correctAngle(E - S) / 2.0);
}

DV_Vector DV_Arc::getNearestMiddle(const DV_Vector& coord, double* dist, int middlePoints) const
{
    DV_DEBUG::instance()->printDebug("DV_Arc::getNearestMiddle(): begin\n");
    if (!std::isnormal(data.startAngle) && !std::isnormal(data.endAngle)) {
        if (dist)
            *dist = DV_Tolerance::NoDistance;
        return DV_Vector(false);
    }
    if (middlePoints < 0)
        middlePoints = 0;
    const double amin = data.reversed ? data.endAngle : data.startAngle;
    const double amax = data.reversed ? data.startAngle : data.endAngle;
    // da is the counterclockwise sweep from amin to amax, and a near-zero value is taken as a full
    // circle.
    double da = std::fmod(amax - amin + DV_Math::TwoPi, DV_Math::TwoPi);
    if (da < DV_Tolerance::Length)
        da = DV_Math::TwoPi;
    const DV_Vector p = getNearestPointOnEntity(coord, true, dist);
    const int n = middlePoints + 1;
    // Rounds the nearest point's position to the closest of n equal divisions, then clamps the
    // index to 1..n−1 so the ends themselves are never returned; with middlePoints = 1, the result
    // is always the midpoint.
    int i = int(std::fmod(data.center.angleTo(p) - amin + DV_Math::TwoPi, DV_Math::TwoPi) / da * n + 0.5);
    if (i == 0)
        i = 1;
    if (i == n)
        i = n - 1;
    const DV_Vector r = data.center + DV_Vector::polar(data.radius, amin + da * i / n);
    if (dist)
        *dist = r.distanceTo(coord);
    DV_DEBUG::instance()->printDebug("DV_Arc::getNearestMiddle(): end\n");
    return r;
}

DV_Vector DV_Arc::getNearestDist(double distance, const DV_Vector& coord, double* dist) const
{
    if (data.radius < DV_Tolerance::Length) {
        if (dist)
            *dist = DV_Tolerance::NoDistance;
        return DV_Vector(false);
    }
    // Turns the arc length into an angle and steps inward from whichever end lies nearer to coord.
    double delta = distance / data.radius;
    if (data.reversed)
        delta = -delta;
    const double a = coord.squaredTo(startPoint()) < coord.squaredTo(endPoint())
                         ? data.startAngle + delta
                         : data.endAngle - delta;
    return data.center + DV_Vector::polar(data.radius, a);
}

DV_Vector DV_Arc::pointAtDistanceFromEnd(double distance, bool fromStart) const
{
    if (data.radius < DV_Tolerance::Length)
        return DV_Vector(false);
    const double delta = distance / data.radius;
    double a;
    // A clockwise arc decreases in angle from its start, so the signs flip.
    if (data.reversed)
        a = fromStart ? data.startAngle - delta : data.endAngle + delta;
    else
        a = fromStart ? data.startAngle + delta : data.endAngle - delta;
    return data.center + DV_Vector::polar(data.radius, a);
}

DV_Vector DV_Arc::closestOrthogonalTangent(const DV_Vector& coord, const DV_Line& normal,
                                           bool onEntity) const
{
    if (!coord.valid)
        return DV_Vector(false);
    // The two points where the radius runs parallel to the normal line are the points where the
    // arc's tangent is perpendicular to it.
    const double a = normal.startPoint().angleTo(normal.endPoint());
    const DV_Vector c1 = DV_Vector::polar(data.radius, a);
    const DV_Vector c2 = -c1;
    const bool ok1 = !onEntity || DV_Math::isAngleBetween(a, data.startAngle, data.endAngle, data.reversed);
    const bool ok2 = !onEntity
        || DV_Math::isAngleBetween(DV_Math::correctAngle(a + DV_Math::Pi), data.startAngle, data.endAngle, data.reversed);
    if (!ok1 && !ok2)
        return DV_Vector(false);
    DV_Vector chosen;
    if (ok1 && ok2)
        chosen = c2.dotP(coord - data.center) > 0.0 ? c2 : c1;
    else
        chosen = ok1 ? c1 : c2;
    return data.center + chosen;
}

// ---- tangents ----

DV_Vector DV_Arc::tangentDirectionAt(const DV_Vector& point) const
{
    const DV_Vector v = point - data.center;
    // The radius is turned +90°, so the length equals the radius and the vector points
    // counterclockwise whatever the reversed flag says.
    return DV_Vector(-v.y, v.x, 0.0);
}

DV_VectorSolutions DV_Arc::tangentPointsFrom(const DV_Vector& point) const
{
    DV_VectorSolutions out;
    const double r2 = data.radius * data.radius;
    if (r2 < DV_Tolerance::Squared)
        return out;
    const DV_Vector v = point - data.center;
    const double c = v.x * v.x + v.y * v.y;
    const double band = 2e-10 * data.radius;
    // A point strictly inside the circle has no tangents and yields an empty result.
    if (c < r2 - band)
        return out;
    if (c > r2 + band) {
        // b is the midpoint of the chord of contact and w is half of that chord. For a unit circle
        // at the origin and the point (2,0), this gives tangent points (0.5, ±0.866).
        const DV_Vector w = DV_Vector(-v.y, v.x, 0.0) * (data.radius * std::sqrt(c - r2) / c);
        const DV_Vector b = data.center + v * (r2 / c);
        if (w.x * w.x + w.y * w.y > DV_Tolerance::Squared) {
            out.push_back(b + w);
            out.push_back(b - w);
            return out;
        }
    }
    // A point within the small band around the circle is its own single tangent point.
    out.push_back(point);
    return out;
}

// ---- trimming and end points ----

DV_Vector DV_Arc::prepareTrim(const DV_Vector& trimCoord, const DV_VectorSolutions& trimSol)
{
    std::vector<DV_Vector> sol;
    for (const DV_Vector& v : trimSol)
        if (v.valid)
            sol.push_back(v);
    if (sol.empty())
        return DV_Vector(false);
    // A single valid intersection is returned unchanged and leaves the arc as it is.
    if (sol.size() == 1)
        return sol.front();

    const DV_Vector& c = data.center;
    const double am = c.angleTo(trimCoord);
    std::vector<double> angles;
    double ia = 0.0, best = 1e300;
    DV_Vector P;
    // ia is the intersection angle nearest to the clicked angle am, and P is the matching point.
    for (const DV_Vector& v : sol) {
        const double a = c.angleTo(v);
        angles.push_back(a);
        const double d = std::fabs(remTurn(a - am));
        if (d < best) {
            best = d;
            ia = a;
            P = v;
        }
    }
    std::sort(angles.begin(), angles.end());
    const std::size_t n = angles.size();
    std::size_t j = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (DV_Math::anglesEqual(angles[k], ia, DV_Tolerance::Length)) {
            j = k;
            break;
        }
    }
    // Neighbours wrap around the sorted list. ia2 is the neighbour on am's side of ia: for angles
    // {0.5, 2, 4} with ia = 2 and am = 1, ia2 is 0.5.
    const double pred = angles[(j + n - 1) % n];
    const double ia2 = DV_Math::isAngleBetween(am, pred, ia, false) ? pred : angles[(j + 1) % n];
    DV_Vector P2(false);
    for (const DV_Vector& v : sol) {
        if (DV_Math::anglesEqual(c.angleTo(v), ia2, DV_Tolerance::Length)) {
            P2 = v;
            break;
        }
    }

    const double d1 = std::fabs(remTurn(ia - am));
    const double d2 = std::fabs(remTurn(ia2 - am));
    double e1 = std::fabs(remTurn(data.startAngle - am));
    double e2 = std::fabs(remTurn(data.endAngle - am));
    const bool rev = data.reversed;
    auto onArc = [&](double a) { return DV_Math::isAngleBetween(a, data.startAngle, data.endAngle, rev); };

    // When an arc end lies nearer the click than either intersection, and both intersections lie
    // on the arc, the arc is cut to the span between them that contains am.
    if (std::min(d1, d2) > std::min(e1, e2)) {
        const bool t = DV_Math::isAngleBetween(am, ia2, ia, rev);
        if (onArc(ia) && onArc(ia2)) {
            if (t) {
                data.startAngle = ia2;
                data.endAngle = ia;
            } else {
                data.startAngle = ia;
                data.endAngle = ia2;
            }
            e1 = std::fabs(remTurn(data.startAngle - am));
            e2 = std::fabs(remTurn(data.endAngle - am));
        }
        if ((e2 > e1 && DV_Math::isAngleBetween(ia2, ia, data.startAngle, rev))
            || (e1 > e2 && DV_Math::isAngleBetween(ia2, data.endAngle, ia, rev)))
            return P2;
        return P;
    }
    // Otherwise the nearer intersection is used, and whichever end lies beyond it from the clicked
    // side is moved onto it.
    double iaUse = ia;
    DV_Vector result = P;
    if (d1 > d2) {
        iaUse = ia2;
        result = P2;
    }
    if (onArc(iaUse)) {
        if (DV_Math::isAngleBetween(am, data.startAngle, iaUse, rev))
            data.endAngle = iaUse;
        else
            data.startAngle = iaUse;
    }
    return result;
}

int DV_Arc::whichEndToTrim(const DV_Vector& trimCoord, const DV_Vector&) const
{
    const double a = data.center.angleTo(trimCoord);
    // Returns 1 to trim the end and 0 to trim the start; a tie favours the end.
    return std::fabs(remTurn(a - data.endAngle)) <= std::fabs(remTurn(a - data.startAngle)) ? 1 : 0;
}

void DV_Arc::trimStartTo(const DV_Vector& point)
{
    data.startAngle = data.center.angleTo(point);
    normalizeEndAngle();
    computeBounds();
}

void DV_Arc::trimEndTo(const DV_Vector& point)
{
    data.endAngle = data.center.angleTo(point);
    normalizeEndAngle();
    computeBounds();
}

void DV_Arc::setStartPoint(const DV_Vector& point)
{
    // The arc is rebuilt through the new chord with the same bulge, so its swept angle stays the
    // same.
    const double b = bulge();
    if (std::fabs(b - DV_Math::HalfPi) < DV_Tolerance::Turn)
        return;
    createFromBulge(point, endPoint(), b);
    normalizeEndAngle();
}

void DV_Arc::setEndPoint(const DV_Vector& point)
{
    createFromBulge(startPoint(), point, bulge());
    normalizeEndAngle();
}

void DV_Arc::reverse()
{
    // Swapping the angles and flipping the flag keeps the same set of points while walking it the
    // other way.
    std::swap(data.startAngle, data.endAngle);
    data.reversed = !data.reversed;
}

void DV_Arc::reverseDirection() { reverse(); }

void DV_Arc::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset)
{
    // This test holds only when the sweep is close to zero or close to a full turn; a whole circle
    // has no free ends, so it is only moved.
    if (std::fabs(std::fabs(angleLength() - DV_Math::Pi) - DV_Math::Pi) < DV_Tolerance::Turn) {
        move(offset);
        return;
    }
    double d = DV_Tolerance::NoDistance;
    std::size_t index = 0;
    const DV_Vector s = startPoint();
    const DV_Vector e = endPoint();
    const DV_VectorSolutions refs({s, e, data.center});
    // The reference points are checked in order start, end, centre; index 0 moves the start, 1 the
    // end, and 2 moves the whole arc.
    refs.getClosest(ref, &d, &index);
    if (!(d < DV_Tolerance::Grip))
        return;
    if (index == 0) {
        setStartPoint(s + offset);
    } else if (index == 1) {
        setEndPoint(e + offset);
    } else {
        move(offset);
        normalizeEndAngle();
    }
}

void DV_Arc::stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset)
{
    // If the whole bounding box lies inside the window, the arc is moved as a unit; otherwise only
    // the ends inside the window are dragged.
    if (getMin().isInWindow(c1, c2) && getMax().isInWindow(c1, c2)) {
        move(offset);
    } else {
        if (startPoint().isInWindow(c1, c2))
            setStartPoint(startPoint() + offset);
        if (endPoint().isInWindow(c1, c2))
            setEndPoint(endPoint() + offset);
    }
    normalizeEndAngle();
}

// ---- offsets ----

bool DV_Arc::offset(const DV_Vector& coord, double distance)
{
    const double d = std::fabs(distance);
    double r;
    // The sign of distance is ignored: a point outside the circle grows the radius and a point
    // inside shrinks it, and the call fails if the result would fall below Length.
    if (coord.distanceTo(data.center) > data.radius)
        r = data.radius + d;
    else
        r = data.radius - d;
    if (r < DV_Tolerance::Length)
        return false;
    data.radius = r;
    computeBounds();
    return true;
}

std::vector<DV_Entity*> DV_Arc::offsetBothSides(double distance) const
{
    std::vector<DV_Entity*> out;
    DV_ArcData d = data;
    d.radius = data.radius + distance;
    out.push_back(new DV_Arc(nullptr, d));
    // The inner copy is made only when the radius exceeds the distance. The new arcs have no
    // parent, and the caller owns them.
    if (data.radius > distance) {
        d.radius = data.radius - distance;
        out.push_back(new DV_Arc(nullptr, d));
    }
    return out;
}

// ---- transforms ----

bool DV_Arc::keepsCircles(const double* m)
{
    // Columns of equal length and perpendicular: a similarity.
    const double c0 = m[0] * m[0] + m[2] * m[2];
    // The tolerances are relative to the larger column length, so the test does not depend on
    // scale; a rotation combined with a uniform scale of 2 gives c0 = c1 = 4 and a dot product of
    // 0.
    const double c1 = m[1] * m[1] + m[3] * m[3];
    const double dot = m[0] * m[1] + m[2] * m[3];
    const double scale = std::max(c0, c1);
    if (scale < DV_Tolerance::Squared)
        return false;
    return std::fabs(c0 - c1) <= DV_Tolerance::Fine * scale && std::fabs(dot) <= DV_Tolerance::Fine * scale;
}

// The angles follow the map exactly (each end point keeps its direction from the centre);
// the radius takes the map's area scale, which is exact for similarities. A map that
// does not keep circles yields an elliptic arc, which only the caller can substitute.
static void mapArcAngles(DV_ArcData& d, const double* m)
{
    const double det = m[0] * m[3] - m[1] * m[2];
    const bool full = std::fabs(remTurn(d.startAngle - d.endAngle)) < DV_Tolerance::Turn;
    d.startAngle = mappedAngle(m, d.startAngle);
    d.endAngle = full ? d.startAngle : mappedAngle(m, d.endAngle);
    // A negative determinant mirrors the plane, which turns counterclockwise walks into clockwise
    // ones.
    if (det < 0.0)
        d.reversed = !d.reversed;
    // A uniform scale of 2 gives a determinant of 4, so the radius doubles.
    d.radius *= std::sqrt(std::fabs(det));
}

void DV_Arc::transform(const double* matrix, const double* offset)
{
    data.center.transform(matrix, offset);
    mapArcAngles(data, matrix);
    computeBounds();
}

void DV_Arc::move(const DV_Vector& offset)
{
    data.center.move(offset);
    moveBorders(offset);
}

void DV_Arc::shear(const DV_Vector& base, double angleX, double angleY)
{
    data.center.shear(base, angleX, angleY);
    // The linear part is x' = x + tan(angleX)·y and y' = tan(angleY)·x + y. With angleY = 0 the
    // determinant is 1, so the radius is unchanged.
    const double m[4] = {1.0, std::tan(angleX), std::tan(angleY), 1.0};
    mapArcAngles(data, m);
    computeBounds();
}

void DV_Arc::rotate(const DV_Vector& center, double angle)
{
    if (DV_Math::equal(angle, 0.0, DV_Tolerance::Length))
        return;
    data.center.rotate(center, angle);
    data.startAngle = DV_Math::correctAngle(angle + data.startAngle);
    data.endAngle = DV_Math::correctAngle(angle + data.endAngle);
    computeBounds();
}

void DV_Arc::scale(const DV_Vector& center, const DV_Vector& factor)
{
    // Directions follow the scaled geometry (a mirror for a negative factor); the radius
    // follows the x factor as it always has.
    const double m[4] = {factor.x, 0.0, 0.0, factor.y};
    // The radius is taken before mapArcAngles, because that call rescales it by the area factor;
    // factor (2,3) therefore gives 2r, not √6·r.
    const double r = std::fabs(data.radius * factor.x);
    mapArcAngles(data, m);
    data.radius = r;
    data.center.scale(center, factor);
    computeBounds();
}

void DV_Arc::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2)
{
    if (axisPoint1.squaredTo(axisPoint2) < DV_Tolerance::Squared)
        return;
    data.center.mirror(axisPoint1, axisPoint2);
    data.reversed = !data.reversed;
    const double theta = axisPoint1.angleTo(axisPoint2);
    // Reflecting across an axis at angle θ sends angle a to 2θ − a; for an axis along x, 30°
    // becomes 330°.
    data.startAngle = DV_Math::correctAngle(2.0 * theta - data.startAngle);
    data.endAngle = DV_Math::correctAngle(2.0 * theta - data.endAngle);
    normalizeEndAngle();
    computeBounds();
}

// ---- conic, area ----

NQ_Quadratic DV_Arc::toQuadratic() const
{
    // This is the circle x² + y² = r² about the origin, which is then shifted to the centre.
    std::vector<double> ce{1.0, 0.0, 1.0, 0.0, 0.0, -data.radius * data.radius};
    NQ_Quadratic q(ce);
    q.move(data.center);
    return q;
}

double DV_Arc::areaContribution() const
{
    const double r = data.radius;
    const double cx = data.center.x;
    // f together with base integrates x·dy along the arc (Green's theorem). A counterclockwise
    // unit circle at the origin gives π.
    auto f = [&](double a) { return std::sin(2.0 * a) * r * r / 4.0 + std::sin(a) * r * cx; };
    // Signed along the walked direction, so that clockwise pieces of a contour subtract
    // like its clockwise lines do.
    const double base = r * r / 2.0 * angleLength();
    return data.reversed ? -base + (f(data.endAngle) - f(data.startAngle))
                         : base + (f(data.endAngle) - f(data.startAngle));
}

// ---- sampling ----

DV_VectorSolutions DV_Arc::samplePoints(double step, bool limitStep) const
{
    DV_VectorSolutions out;
    // Arcs with a radius below Coarse yield no points.
    if (data.radius < DV_Tolerance::Coarse)
        return out;
    double a0 = data.startAngle, a1 = data.endAngle;
    if (data.reversed)
        std::swap(a0, a1);
    double da;
    if (DV_CurveSampling::usableStep(step)) {
        // The step length becomes an angle through the radius, and limitStep caps it at 0.5 rad.
        da = std::fabs(step / data.radius);
        if (limitStep)
            da = std::min(da, 0.5);
    } else if (limitStep) {
        da = 0.5;
    } else {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Arc::samplePoints: unusable step %g", step);
        return out;
    }
    // Angles are walked upward, so an end that does not lie above the start is moved a turn on;
    // this also turns equal ends into a full circle.
    if (a1 <= a0 + DV_Tolerance::Length)
        a1 += DV_Math::TwoPi;
    const double span = std::fabs(a1 - a0);
    if (!std::isfinite(span))
        return out;
    da = DV_CurveSampling::cappedStep(da, span);
    std::vector<DV_Vector>& pts = out.getVector();
    for (std::size_t i = 0;; ++i) {
        const double a = i == 0 ? a0 : a0 + double(i) * da;
        // Sampling stops before reaching the span or after maxPoints samples; for radius 10 and
        // step 1 on a quarter arc, the samples are 0, 0.1, …, 1.5.
        if (!(span > std::fabs(a - a0)) || i >= DV_CurveSampling::maxPoints)
            break;
        pts.push_back(data.center + DV_Vector::polar(data.radius, a));
    }
    const DV_Vector e = data.center + DV_Vector::polar(data.radius, a1);
    // A last sample very close to the exact end is replaced, so the exact end point is always the
    // final point.
    if (!pts.empty() && !(pts.back() == e)) {
        if (pts.back().distanceTo(e) < DV_Tolerance::Grip)
            pts.pop_back();
        pts.push_back(e);
    }
    // Points were generated counterclockwise, so a clockwise arc gets them reversed to match its
    // walking order.
    if (data.reversed)
        out.reverse();
    return out;
}

// ---- drawing ----

std::vector<double> DV_Arc::windowParameters(const DV_Vector& lo, const DV_Vector& hi) const
{
    std::vector<double> t;
    const double S = data.reversed ? data.endAngle : data.startAngle;
    const DV_Vector corners[4] = {lo, DV_Vector(hi.x, lo.y, 0.0), hi, DV_Vector(lo.x, hi.y, 0.0)};
    const DV_Vector& c = data.center;
    const double r = data.radius;
    for (int k = 0; k < 4; ++k) {
        const DV_Vector& a = corners[k];
        const DV_Vector& b = corners[(k + 1) % 4];
        const DV_Vector d = b - a;
        const DV_Vector f = a - c;
        const double A = d.x * d.x + d.y * d.y;
        if (A < DV_Tolerance::Squared)
            continue;
        // These are the coefficients of |a + u·d − c|² = r² as a quadratic in u, where u runs from
        // 0 to 1 along the edge.
        const double B = 2.0 * (d.x * f.x + d.y * f.y);
        const double C = f.x * f.x + f.y * f.y - r * r;
        const double disc = B * B - 4.0 * A * C;
        if (disc < 0.0)
            continue;
        const double sq = std::sqrt(disc);
        const double us[2] = {(-B - sq) / (2.0 * A), (-B + sq) / (2.0 * A)};
        // A zero discriminant gives one double root, which is taken only once.
        for (int m = 0; m < (sq > 0.0 ? 2 : 1); ++m) {
            const double u = us[m];
            if (u < -1e-12 || u > 1.0 + 1e-12)
                continue;
            const DV_Vector p = a + d * u;
            const double pa = c.angleTo(p);
            if (!DV_Math::isAngleBetween(pa, data.startAngle, data.endAngle, data.reversed))
                continue;
            // A touching edge does not cut the arc.
            const DV_Vector tan = tangentDirectionAt(p);
            if (std::fabs(std::remainder(tan.angle() - d.angle(), DV_Math::Pi)) < DV_Tolerance::Turn)
                continue;
            // Each crossing is stored as its counterclockwise angle from S, the counterclockwise
            // start.
            t.push_back(DV_Math::getAngleDifference(S, pa, false));
        }
    }
    const DV_Vector first = data.reversed ? endPoint() : startPoint();
    const DV_Vector last = data.reversed ? startPoint() : endPoint();
    // An end inside the window opens or closes a visible span. An arc lying wholly inside gives
    // {0, angleLength}, which is drawn as a single piece.
    if (first.isInWindowOrdered(lo, hi))
        t.push_back(0.0);
    if (last.isInWindowOrdered(lo, hi))
        t.push_back(angleLength());
    std::sort(t.begin(), t.end());
    // A crossing at a window corner is found on both of its edges.
    t.erase(std::unique(t.begin(), t.end(),
                        [](double x, double y) { return std::fabs(x - y) < DV_Tolerance::Length; }),
            t.end());
    return t;
}

std::vector<std::pair<double, double>> DV_Arc::dashAngles(double startAngle, double endAngle,
                                                          bool reversed, double radiusPx,
                                                          const std::vector<double>& dashes,
                                                          double patternOffset)
{
    std::vector<std::pair<double, double>> out;
    // There is nothing to dash without dashes or a positive finite screen radius.
    if (dashes.empty() || !(radiusPx > 0.0) || !std::isfinite(radiusPx))
        return out;
    std::vector<double> ds(dashes.size());
    double total = 0.0;
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        // Each entry is at least one pixel long. Its angle is its length over the screen radius,
        // signed by the walking direction, and only positive entries are drawn.
        double len = std::max(std::fabs(dashes[i]), 1.0);
        total += len;
        ds[i] = (reversed ? -len : len) / radiusPx;
    }
    // The offset is brought into [−total, 0], so the pattern starts at or before the arc; total 10
    // and offset 3 give −7.
    double off = std::remainder(patternOffset - total / 2.0, total) - total / 2.0;
    if (!std::isfinite(off))
        off = 0.0;
    const double a1 = DV_Math::correctAngle(startAngle);
    double a2 = DV_Math::correctAngle(endAngle);
    double cur;
    if (!reversed) {
        // The end is unwrapped past the start in the walking direction, so cur moves monotonically
        // toward a2.
        if (a1 + DV_Tolerance::Turn > a2)
            a2 += DV_Math::TwoPi;
        cur = a1 + off / radiusPx;
    } else {
        if (a2 + DV_Tolerance::Turn > a1)
            a2 -= DV_Math::TwoPi;
        cur = a1 - off / radiusPx;
    }
    // The pattern may start before the arc (negative offset): walk until the end is
    // passed and clip each dash to the arc, so short arcs still show their dashes.
    const double dir = reversed ? -1.0 : 1.0;
    std::size_t i = 0;
    // The guard caps the walk at maxPoints steps even for tiny dashes.
    for (std::size_t guard = 0; guard < DV_CurveSampling::maxPoints; ++guard) {
        if (!((a2 - cur) * dir > 0.0))
            break;
        const double next = cur + ds[i];
        if (dashes[i] > 0.0) {
            // Dash ends that reach beyond the arc are clipped, so a dash that straddles the start
            // or end still draws its visible part.
            const double from = (cur - a1) * dir < 0.0 ? a1 : cur;
            const double to = (next - a2) * dir > 0.0 ? a2 : next;
            if ((to - from) * dir > 0.0)
                out.emplace_back(from, to);
        }
        cur = next;
        i = (i + 1) % ds.size();
    }
    return out;
}

void DV_Arc::draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset)
{
    if (!painter || !view)
        return;
    DV_Vector lo, hi;
    if (!view->getViewWindow(lo, hi))
        return;
    const std::vector<double> t = windowParameters(lo, hi);
    // Fewer than two window parameters means no part of the arc is visible.
    if (t.size() < 2)
        return;
    const double S = data.reversed ? data.endAngle : data.startAngle;
    // The copy carries this arc's pen and selection but has no parent, and it is made
    // counterclockwise, so every span is S + t[k] .. S + t[k+1].
    DV_Arc piece(*this);
    piece.setParentPointer(nullptr);
    piece.setPen(getPen(true));
    piece.setSelected(isSelected());
    piece.data.reversed = false;
    // Parameters are taken in pairs of entering and leaving values; an odd last value is left
    // unused.
    for (std::size_t k = 0; k + 1 < t.size(); k += 2) {
        piece.data.startAngle = S + t[k];
        piece.data.endAngle = S + t[k + 1];
        piece.computeBounds();
        piece.drawVisible(painter, view, patternOffset);
    }
}

void DV_Arc::drawVisible(DV_Painter* painter, DV_ViewPort* view, double& patternOffset)
{
    if (!painter || !view || !isVisibleInView(view))
        return;
    const DV_Vector cp = view->graphToScreen(data.center);
    const DV_Vector factor = view->getFactor();
    const double ra = data.radius * factor.x;
    // The shared offset is reduced by this arc's screen length before the dashes are placed.
    patternOffset -= length() * factor.x;

    auto solid = [&]() { painter->drawArc(cp, ra, data.startAngle, data.endAngle, data.reversed); };
    const bool printing = view->isPrinting() || view->isPrintPreview();
    const DV_LineTypePattern* pattern = nullptr;
    // Selected arcs use the selection pattern on screen, while printing keeps their own line type.
    if (isSelected() && !printing) {
        pattern = &DV_LineTypePattern::selection();
    } else {
        const int lineType = int(getPen(true).getLineType());
        if (lineType == DV2::SolidLine || view->getDrawingMode() == DV_Painter::ModeCoarseArcs) {
            solid();
            return;
        }
        pattern = view->getPattern(lineType);
    }
    // A missing pattern or a radius under half a pixel is drawn as a solid arc.
    if (!pattern || ra < 0.5) {
        DV_DEBUG::instance()->printDebug("%s: Invalid line pattern or radius too small, drawing arc using solid line",
                                         "drawVisible");
        solid();
        return;
    }
    // Every dash is drawn with a solid pen.
    DV_Pen pen = painter->getPen();
    pen.setLineType(DV2::SolidLine);
    painter->setPen(pen);
    if (pattern->count == 0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Arc::draw(): invalid line pattern\n");
        solid();
        return;
    }
    const std::vector<double> dashes = pattern->deviceLengths(painter->getDpmm());
    for (const auto& piece : dashAngles(data.startAngle, data.endAngle, data.reversed, ra, dashes, patternOffset))
        painter->drawArc(cp, ra, piece.first, piece.second, data.reversed);
}
