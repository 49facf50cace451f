/*
 * Models ellipses and elliptic arcs by a center, a vector from the center to one end of the major
 * axis, the ratio of the other semi-axis to that vector's length, two parameter angles, and a
 * reversed flag for walking the arc with decreasing parameter. Parameter angles are eccentric, not
 * polar: getPointAt maps t to a point and getParamAngle maps a point back, and most queries, trims
 * and transforms pass through this pair. Lengths use elliptic integrals, nearest points a quartic,
 * and tangents a circle obtained by rescaling. Transforms rebuild the axes from the images of two
 * conjugate semi-diameters, and drawing clips the arc against the view window and walks dashes
 * along the parameter.
 */
#include "engine/entities/dv_ellipse.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <tuple>

#include <boost/math/special_functions/ellint_2.hpp>
#include <boost/math/tools/roots.hpp>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_linetypepattern.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// The root search along the perimeter converges in a handful of steps; a cap keeps a
// pathological input from spinning the GUI thread.
constexpr std::uintmax_t kMaxRootIterations = 100;

// Signed remainder of a turn in [−π, π], the shortest angular offset; for example, 3π/2 gives
// −π/2.
double ellipseRemTurn(double a) { return std::remainder(a, DV_Math::TwoPi); }

// Applies a row-major 2×2 matrix to a vector without any offset, so it suits axis vectors, not
// positions.
DV_Vector linearMap(const double* m, const DV_Vector& v)
{
    return DV_Vector(m[0] * v.x + m[1] * v.y, m[2] * v.x + m[3] * v.y, 0.0);
}

} // namespace

// ---- data ----

DV_EllipseData::DV_EllipseData(const DV_Vector& c, const DV_Vector& m, double r, double a1, double a2,
                               bool rev)
    : center(c), majorP(m), ratio(r), startAngle(a1), endAngle(a2), reversed(rev)
{
}

DV_EllipseData DV_EllipseData::fromArc(const DV_ArcData& arc)
{
    // A circular arc is an ellipse of ratio 1 with its major axis along x, so its parameter angles
    // equal the arc's polar angles and copy over unchanged.
    return DV_EllipseData(arc.center, DV_Vector(arc.radius, 0.0, 0.0), 1.0, arc.startAngle, arc.endAngle,
                          arc.reversed);
}

DV_EllipseData DV_EllipseData::fromCircle(const DV_CircleData& c)
{
    const DV_Vector majorP(c.radius, 0.0, 0.0);
    // A sweep of at least a full turn, or one too small to measure, becomes a full ellipse with
    // both angles 0, which isEllipticArc reads as no arc.
    if (std::fabs(c.sweepAngle) >= 360.0 || std::fabs(c.sweepAngle) < DV_Tolerance::Length)
        return DV_EllipseData(c.center, majorP, 1.0, 0.0, 0.0, false);
    const double a = DV_Math::deg2rad(c.startAngle);
    const double b = DV_Math::deg2rad(c.startAngle + c.sweepAngle);
    const bool ccw = c.sweepAngle > 0.0;
    // The shown part, walked in the circle's direction.
    const double lo = ccw ? a : b, hi = ccw ? b : a;
    // Direction 1 keeps the same piece but walks it from hi down to lo. Example: startAngle 30,
    // sweepAngle −60 gives lo = −30° and hi = 30° (in radians). Direction 1 then yields start 30°,
    // end −30°, reversed; any other direction yields start −30°, end 30°.
    if (c.direction == 1)
        return DV_EllipseData(c.center, majorP, 1.0, hi, lo, true);
    return DV_EllipseData(c.center, majorP, 1.0, lo, hi, false);
}

std::ostream& operator<<(std::ostream& os, const DV_EllipseData& d)
{
    // The reversed flag is not printed.
    os << "(" << d.center << " " << d.majorP << " " << d.ratio << " " << d.startAngle << "," << d.endAngle << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_Ellipse& e)
{
    os << " Ellipse: " << e.getData() << "\n";
    return os;
}

// ---- entity ----

DV_Ellipse::DV_Ellipse(DV_EntityContainer* parent, const DV_EllipseData& d) : DV_AtomicEntity(parent), data(d)
{
    // The box is filled at once; move later shifts it through moveBorders without recomputing it.
    computeBounds();
}

DV_Entity* DV_Ellipse::clone() const
{
    auto* e = new DV_Ellipse(*this);
    // The copy gets its own id through initId.
    e->initId();
    return e;
}

double DV_Ellipse::getMajorRadius() const { return data.majorP.magnitude(); }
// Equals |majorP|·ratio, so it exceeds the major radius when ratio > 1; getFoci, length and
// getNearestDist therefore swap the axes of a copy first.
double DV_Ellipse::getMinorRadius() const { return data.majorP.magnitude() * data.ratio; }
double DV_Ellipse::getMajorAxisAngle() const { return data.majorP.angle(); }
DV_Vector DV_Ellipse::getMajorPoint() const { return data.center + data.majorP; }

DV_Vector DV_Ellipse::getMinorPoint() const
{
    // majorP turned a quarter turn counter-clockwise and scaled by ratio, which is the point at
    // parameter π/2.
    return data.center + DV_Vector(-data.majorP.y, data.majorP.x, 0.0) * data.ratio;
}

// Evaluates center + majorP·cos t + perp(majorP)·ratio·sin t. Example: center (0,0), majorP (2,0),
// ratio 0.5: t = 0 gives (2,0), and t = π/2 gives (0,1).
DV_Vector DV_Ellipse::getPointAt(double t) const
{
    const DV_Vector& m = data.majorP;
    const double c = std::cos(t), s = std::sin(t) * data.ratio;
    return DV_Vector(data.center.x + m.x * c - m.y * s, data.center.y + m.y * c + m.x * s, 0.0);
}

// Inverse of getPointAt: the point is brought into the axis frame and x is multiplied by ratio,
// which makes both coordinates proportional to cos t and sin t. Example with majorP (2,0), ratio
// 0.5: (0,1) stays (0,1), angle π/2; (2,0) becomes (1,0), angle 0.
double DV_Ellipse::getParamAngle(const DV_Vector& point) const
{
    DV_Vector v = point - data.center;
    v.rotate(-getMajorAxisAngle());
    v.x *= data.ratio;
    return v.angle();
}

bool DV_Ellipse::isEllipticArc() const
{
    // Reduction through correctAngle applies only beyond DV_Tolerance::Turn, and the result counts
    // as a limit when std::isnormal holds, so exactly zero, NaN or infinity count as none. When
    // neither angle counts, the entity is a full ellipse and has no end points.
    auto reduce = [](double a) { return std::fabs(a) > DV_Tolerance::Turn ? DV_Math::correctAngle(a) : a; };
    return std::isnormal(reduce(data.startAngle)) || std::isnormal(reduce(data.endAngle));
}

void DV_Ellipse::correctAngles()
{
    // p is the angle the walk leaves from and q the one it reaches; q is brought within one turn
    // of p, keeping the sign of q − p. Example, not reversed: start 0.5, end 7.0 gives end 0.5 +
    // fmod(6.5, 2π) ≈ 0.717.
    double& p = data.reversed ? data.endAngle : data.startAngle;
    double& q = data.reversed ? data.startAngle : data.endAngle;
    q = p + std::fmod(q - p, DV_Math::TwoPi);
    // Ends that meet mean a closed loop, so the far end is pushed a full turn on instead of
    // leaving an empty span.
    if (std::fabs(data.startAngle - data.endAngle) < DV_Tolerance::Turn)
        q += DV_Math::TwoPi;
}

double DV_Ellipse::getAngleLength() const
{
    // The span walked from start to end, counted in the walk's direction; a span below
    // DV_Tolerance::Turn reads as a whole turn. Example: start 0.5, end 2.0, not reversed, gives
    // 1.5.
    const double l = data.reversed ? DV_Math::correctAngle(data.startAngle - data.endAngle)
                                   : DV_Math::correctAngle(data.endAngle - data.startAngle);
    return l < DV_Tolerance::Turn ? DV_Math::TwoPi : l;
}

DV_VectorSolutions DV_Ellipse::getFoci() const
{
    // Works on a copy whose ratio is at most 1, so majorP is the longer semi-axis; the foci sit at
    // ±majorP·√(1 − ratio²) from the center. Example: |majorP| 5, ratio 0.6: k = 0.8, foci 4 units
    // either side along the major axis.
    DV_Ellipse w(nullptr, data);
    if (w.data.ratio > 1.0)
        w.swapAxes();
    const double k = std::sqrt(std::max(0.0, 1.0 - w.data.ratio * w.data.ratio));
    const DV_Vector v = w.data.majorP * k;
    return DV_VectorSolutions({data.center + v, data.center - v});
}

DV_Vector DV_Ellipse::startPoint() const
{
    // A full ellipse has no ends, so an invalid vector is returned here and in endPoint.
    return isEllipticArc() ? getPointAt(data.startAngle) : DV_Vector(false);
}

DV_Vector DV_Ellipse::endPoint() const
{
    return isEllipticArc() ? getPointAt(data.endAngle) : DV_Vector(false);
}

double DV_Ellipse::startDirection() const
{
    // The tangent in the axis frame is the derivative (−sin t, ratio·cos t), negated for a
    // reversed walk and then turned by the major-axis angle, so it heads into the arc from the
    // start. endDirection negates the forward tangent at the end, so it heads back into the arc.
    // Neither sum is reduced to one turn.
    const double t = data.startAngle;
    const DV_Vector v = data.reversed ? DV_Vector(std::sin(t), -data.ratio * std::cos(t), 0.0)
                                      : DV_Vector(-std::sin(t), data.ratio * std::cos(t), 0.0);
    return v.angle() + getMajorAxisAngle();
}

double DV_Ellipse::endDirection() const
{
    const double t = data.endAngle;
    const DV_Vector v = data.reversed ? DV_Vector(-std::sin(t), data.ratio * std::cos(t), 0.0)
                                      : DV_Vector(std::sin(t), -data.ratio * std::cos(t), 0.0);
    return v.angle() + getMajorAxisAngle();
}

DV_VectorSolutions DV_Ellipse::referencePoints() const
{
    // Start and end come first, and only for arcs; then follow the center, the foci, the major
    // point and the minor point, which are the handles moveReferencePoint recognises.
    DV_VectorSolutions out;
    if (isEllipticArc()) {
        out.push_back(startPoint());
        out.push_back(endPoint());
    }
    out.push_back(data.center);
    out.push_back(getFoci());
    out.push_back(getMajorPoint());
    out.push_back(getMinorPoint());
    return out;
}

void DV_Ellipse::computeBounds()
{
    const DV_Vector s = startPoint();
    const DV_Vector e = endPoint();
    // x(t) = cx + |u|·cos(t + α) with u = (m.x, ratio·m.y), so x peaks at t + α = 0 and bottoms at
    // t + α = π. When that parameter lies on the arc the extreme is center ± |u|; otherwise the
    // bound comes from the end points. y uses w = (m.y, −ratio·m.x) the same way. Example: majorP
    // (2,0), ratio 0.5: α = 0 gives x extremes ±2; β = −π/2 gives y extremes ±1 at t = ±π/2.
    const DV_Vector& m = data.majorP;
    const DV_Vector u(m.x, data.ratio * m.y, 0.0);
    const double alpha = u.angle();
    double lo = DV_Math::correctAngle(data.startAngle + alpha);
    double hi = DV_Math::correctAngle(data.endAngle + alpha);
    const double minX = DV_Math::isAngleBetween(DV_Math::Pi, lo, hi, data.reversed) ? data.center.x - u.magnitude()
                                                                             : std::min(s.x, e.x);
    const double maxX = DV_Math::isAngleBetween(DV_Math::TwoPi, lo, hi, data.reversed) ? data.center.x + u.magnitude()
                                                                                : std::max(s.x, e.x);
    const DV_Vector w(m.y, -data.ratio * m.x, 0.0);
    const double beta = w.angle();
    lo = DV_Math::correctAngle(data.startAngle + beta);
    hi = DV_Math::correctAngle(data.endAngle + beta);
    const double minY = DV_Math::isAngleBetween(DV_Math::Pi, lo, hi, data.reversed) ? data.center.y - w.magnitude()
                                                                             : std::min(s.y, e.y);
    const double maxY = DV_Math::isAngleBetween(DV_Math::TwoPi, lo, hi, data.reversed) ? data.center.y + w.magnitude()
                                                                                : std::max(s.y, e.y);
    m_minV = DV_Vector(minX, minY, 0.0);
    m_maxV = DV_Vector(maxX, maxY, 0.0);
}

// ---- lengths ----

double DV_Ellipse::arcLength(double t1, double t2) const
{
    // Arc length upward from t1 to t2, with eccentricity e = √(1 − ratio²), so ratio must be at
    // most 1. Each whole half-turn adds 2·a·E(e) through the complete integral ellint_2, and the
    // rest inside the last half-turn comes from DV_Math::ellipticE differences. Example: t1 = t2 =
    // 0 becomes 0 to 2π, n = 2, the remainders vanish, and the result is the perimeter 4·a·E(e);
    // for a circle E(0) = π/2 gives 2πa.
    const double a = getMajorRadius();
    const double e = std::sqrt(std::max(0.0, 1.0 - data.ratio * data.ratio));
    t1 = DV_Math::correctAngle(t1);
    t2 = DV_Math::correctAngle(t2);
    // Equal or inverted ends are measured the way round from t1, which is a full turn when they
    // coincide.
    if (t2 < t1 + DV_Tolerance::Turn)
        t2 += DV_Math::TwoPi;
    double L = 0.0;
    if (t2 >= DV_Math::Pi) {
        const double n = std::trunc((t2 + DV_Tolerance::Turn) / DV_Math::Pi) - std::trunc((t1 + DV_Tolerance::Turn) / DV_Math::Pi);
        L = 2.0 * n * boost::math::ellint_2(e);
    }
    t1 = std::fmod(t1, DV_Math::Pi);
    t2 = std::fmod(t2, DV_Math::Pi);
    if (std::fabs(t2 - t1) > DV_Tolerance::Turn)
        L += DV_Math::ellipticE(e, t2) - DV_Math::ellipticE(e, t1);
    return a * L;
}

double DV_Ellipse::arcLengthFromStart(double t) const { return arcLength(data.startAngle, t); }

double DV_Ellipse::length() const
{
    // Measured on a copy normalised to ratio ≤ 1 and an unreversed walk, with start and end
    // swapped, as arcLength requires; a full ellipse with both angles 0 yields the perimeter.
    DV_Ellipse w(nullptr, data);
    if (w.data.ratio > 1.0)
        w.swapAxes();
    if (w.data.reversed) {
        w.data.reversed = false;
        std::swap(w.data.startAngle, w.data.endAngle);
    }
    return w.arcLength(w.data.startAngle, w.data.endAngle);
}

double DV_Ellipse::areaContribution() const
{
    // A full ellipse gives πab whatever its direction. For an arc, the result is a·b/2 times the
    // walked span, negated when reversed, plus the difference of F between end and start. Example:
    // unit circle at the origin, arc 0 to π/2: K = S = 0, Q = 1/4, and F(t) = sin 2t / 4 vanishes
    // at both ends, leaving π/4, the quarter disc.
    const double a = getMajorRadius();
    const double b = getMinorRadius();
    if (!isEllipticArc())
        return DV_Math::Pi * a * b;
    const double phi = getMajorAxisAngle();
    const double K = (a * a + b * b) / 4.0 * std::sin(2.0 * phi);
    const double Q = a * b / 4.0;
    const double S = 2.0 * std::sin(phi) * std::sin(phi);
    auto F = [&](double t, const DV_Vector& p) {
        return data.center.x * p.y + K * std::cos(t) * std::cos(t) - Q * (S * std::sin(2.0 * t) - std::sin(2.0 * t));
    };
    const double t1 = data.startAngle, t2 = data.endAngle;
    const DV_Vector s = startPoint(), e = endPoint();
    // Signed along the walked direction, as for the arc.
    const double base = a * b / 2.0 * getAngleLength();
    return data.reversed ? -base + (F(t2, e) - F(t1, s)) : base + (F(t2, e) - F(t1, s));
}

// ---- nearest points ----

DV_Vector DV_Ellipse::getNearestPointOnEntity(const DV_Vector& coord, bool onEntity, double* dist,
                                              DV_Entity** entity) const
{
    DV_DEBUG::instance()->printDebug("DV_Ellipse::getNearestPointOnEntity");
    // An invalid coord gives an invalid result and NoDistance.
    if (!coord.valid) {
        if (dist)
            *dist = DV_Tolerance::NoDistance;
        return DV_Vector(false);
    }
    if (entity)
        *entity = const_cast<DV_Ellipse*>(this);
    const double a = getMajorRadius();
    const double b = a * data.ratio;
    const double phi = getMajorAxisAngle();
    // In the axis frame the curve is (a cos t, b sin t); making the squared distance to (x, y)
    // stationary and writing c = cos t gives the quartic c⁴ + k0·c³ + k1·c² + k2·c + k3 = 0
    // spelled out in the message below.
    DV_Vector local = coord - data.center;
    local.rotate(-phi);
    const double x = local.x, y = local.y;
    const double A = 2.0 * (a * a - b * b);
    const double X = 2.0 * a * x;
    const double Y = 2.0 * b * y;
    std::vector<double> roots;
    double k0 = 0.0, k1 = 0.0, k2 = 0.0, k3 = 0.0;
    if (A * A > DV_Tolerance::Squared) {
        k0 = -2.0 * X / A;
        k1 = (Y * Y + X * X) / (A * A) - 1.0;
        k2 = -k0;
        k3 = -X * X / (A * A);
        roots = DV_Math::quarticSolver({k0, k1, k2, k3});
    } else {
        const double c = std::sqrt(1.0 / ((Y / X) * (Y / X) + 1.0));
        if (std::isfinite(c))
            roots = {c, -c};
    }
    // Without roots, coord comes back unchanged and dist is left as it was.
    if (roots.empty()) {
        std::cout << "(a= " << a << " b= " << b << " x= " << x << " y= " << y << " )\n"
                  << "finding minimum for (" << x << "-" << a << "*cos(t))^2+(" << y << "-" << b << "*sin(t))^2\n"
                  << "2::find cosine, variable c, solve(c^4 +(" << k0 << ")*c^3+(" << k1 << ")*c^2+(" << k2
                  << ")*c+(" << k3 << ")=0,c)\n"
                  << k0 << " " << k1 << " " << k2 << " " << k3 << "\n";
        std::cerr << "DV_Math::DV_Ellipse::getNearestPointOnEntity() finds no root from quartic, this should not happen\n";
        return coord;
    }
    DV_Vector best = local;
    double d2 = 1e20;
    bool found = false;
    for (double c : roots) {
        // s, the matching sine, follows from the stationarity equation. Roots where the expression
        // on the next line is negative are skipped; among the rest, the candidate (a·c, b·s)
        // nearest the point wins, with a later one winning ties.
        const double s = c * Y / (X - c * A);
        if ((X - 2.0 * c * A) * c + A + s * Y < 0.0)
            continue;
        const DV_Vector cand(a * c, b * s, 0.0);
        const double dd = cand.squaredTo(local);
        if (dd <= d2) {
            d2 = dd;
            best = cand;
            found = true;
        }
    }
    // When no root passes the test, coord is returned with NoDistance.
    if (!found) {
        if (dist)
            *dist = DV_Tolerance::NoDistance;
        return coord;
    }
    if (dist)
        *dist = std::sqrt(d2);
    best.rotate(phi);
    DV_Vector result = best + data.center;
    // dist already holds the distance to the foot on the whole ellipse; when onEntity is set and
    // the foot lies off the arc, closestEndpoint answers instead.
    if (onEntity && !DV_Math::isAngleBetween(getParamAngle(result), data.startAngle, data.endAngle, data.reversed))
        return closestEndpoint(coord, dist);
    return result;
}

DV_Vector DV_Ellipse::closestCenter(const DV_Vector& coord, double* dist) const
{
    // Candidates are the center and both foci: foci[0] replaces the center as soon as it is
    // nearer, and foci[1] is tried only when foci[0] is not. Example: center (0,0), foci (4,0) and
    // (−4,0): coord (5,0) gives (4,0), and coord (−5,0) gives (−4,0).
    const DV_VectorSolutions foci = getFoci();
    const double d0 = coord.distanceTo(data.center);
    const double d1 = coord.distanceTo(foci[0]);
    const double d2 = coord.distanceTo(foci[1]);
    DV_Vector p = data.center;
    double d = d0;
    if (d0 > d1) {
        p = foci[0];
        d = d1;
    } else if (d0 > d2) {
        p = foci[1];
        d = d2;
    }
    if (dist)
        *dist = d;
    return p;
}

// The middle of the arc as seen from the center; a full ellipse gives an invalid vector.
DV_Vector DV_Ellipse::middlePoint() const { return getNearestMiddle(data.center, nullptr, 1); }

DV_Vector DV_Ellipse::getNearestMiddle(const DV_Vector& coord, double* dist, int middlePoints) const
{
    DV_DEBUG::instance()->printDebug("DV_Ellpse::getNearestMiddle(): begin\n");
    if (!isEllipticArc()) {
        if (dist)
            *dist = DV_Tolerance::NoDistance;
        return DV_Vector(false);
    }
    const double a = getMajorRadius();
    const double b = getMinorRadius();
    // A collapsed axis leaves the center as the only middle.
    if (a < DV_Tolerance::Length || b < DV_Tolerance::Length) {
        if (dist)
            *dist = data.center.distanceTo(coord);
        return data.center;
    }
    if (middlePoints < 0)
        middlePoints = 0;
    // Divisions are equal in polar angle seen from the center, not in parameter or length: amin
    // and amax are the directions to the ends in walk order, and da is the span between them, a
    // whole turn when they coincide.
    double amin = data.center.angleTo(startPoint());
    double amax = data.center.angleTo(endPoint());
    if (data.reversed)
        std::swap(amin, amax);
    double da = std::fmod(amax - amin + DV_Math::TwoPi, DV_Math::TwoPi);
    if (da < DV_Tolerance::Length)
        da = DV_Math::TwoPi;
    // The snap follows where coord's nearest point on the arc lies: r is that point's polar offset
    // from amin, rounded to the nearest of n divisions and kept off both ends. Example:
    // middlePoints 1 gives n = 2 and always i = 1, the polar midpoint; middlePoints 0 gives n = 1
    // and i ends at 0, the point towards amin.
    const DV_Vector p = getNearestPointOnEntity(coord, true, dist);
    const double r = std::fmod(data.center.angleTo(p) - amin + DV_Math::TwoPi, DV_Math::TwoPi);
    const int n = middlePoints + 1;
    int i = int(std::trunc(r / da * n + 0.5));
    if (i == 0)
        i = 1;
    if (i == n)
        i = n - 1;
    const double phi = getMajorAxisAngle();
    const double theta = amin + da * i / n - phi;
    const DV_Vector u(std::cos(theta), std::sin(theta), 0.0);
    // q is where the ray at angle theta in the axis frame meets the ellipse, since this scaling
    // makes (q.x/a)² + (q.y/b)² = 1.
    DV_Vector q = u / std::hypot(u.x / a, u.y / b);
    q.rotate(phi);
    q = q + data.center;
    if (dist)
        *dist = q.distanceTo(coord);
    DV_DEBUG::instance()->printDebug("DV_Ellpse::getNearestMiddle(): end\n");
    return q;
}

DV_Vector DV_Ellipse::getNearestDist(double distance, const DV_Vector& coord, double* dist) const
{
    // Only arcs have a distance along them; a full ellipse gives an invalid vector.
    if (!isEllipticArc())
        return DV_Vector(false);
    // The work copy has ratio ≤ 1 and an unreversed walk, as arcLength needs.
    DV_Ellipse w(nullptr, data);
    if (w.data.ratio > 1.0)
        w.swapAxes();
    if (w.data.reversed) {
        std::swap(w.data.startAngle, w.data.endAngle);
        w.data.reversed = false;
    }
    const double a = w.getMajorRadius();
    if (a < DV_Tolerance::Length)
        return DV_Vector(false);
    if (data.ratio < DV_Tolerance::Length) {
        // A flat ellipse measures as the segment across its box.
        const DV_Vector s = w.getMin(), e = w.getMax();
        const DV_Vector d = DV_Vector::polar(distance, s.angleTo(e));
        const DV_Vector r = coord.squaredTo(s) < coord.squaredTo(e) ? s + d : e - d;
        if (dist)
            *dist = r.distanceTo(coord);
        return r;
    }
    double endT = w.data.endAngle;
    if (endT < w.data.startAngle + DV_Tolerance::Turn)
        endT += DV_Math::TwoPi;
    const double L = w.arcLength(w.data.startAngle, endT);
    // A distance beyond the arc's length gives an invalid vector; one within Length of it snaps to
    // the nearer end point.
    if (distance > L + DV_Tolerance::Length)
        return DV_Vector(false);
    if (distance > L - DV_Tolerance::Length)
        return closestEndpoint(coord, dist);
    // Two equal arguments make arcLength return the whole perimeter, as traced there.
    const double P = w.arcLength(0.0, 0.0);
    double T;
    if (coord.distanceTo(w.getPointAt(w.data.startAngle)) <= coord.distanceTo(w.getPointAt(w.data.endAngle)))
        T = distance > 0.0 ? P - distance : -distance;
    else
        T = w.length() + distance;
    // Beyond the perimeter the equation has no root.
    if (!(T >= 0.0 && T <= P))
        return DV_Vector(false);
    const double b = a * w.data.ratio;
    const double t0 = w.data.startAngle;
    // f returns the residual arcLength(t0, t) − T with its first and second derivatives, as
    // Halley's method needs: the speed √(a² sin² t + b² cos² t), and (a² − b²)·sin t·cos t divided
    // by that speed.
    auto f = [&](double t) {
        const double s = std::sin(t), c = std::cos(t);
        const double d1 = std::sqrt(a * a * s * s + b * b * c * c);
        const double d2 = d1 > 0.0 ? (a * a - b * b) * s * c / d1 : 0.0;
        return std::make_tuple(w.arcLength(t0, t) - T, d1, d2);
    };
    std::uintmax_t iterations = kMaxRootIterations;
    double t;
    try {
        // Halley iteration starts half a turn past t0, stays within one turn of t0, and stops
        // after kMaxRootIterations; a boost exception means there is no point.
        t = boost::math::tools::halley_iterate(f, t0 + DV_Math::Pi, t0, t0 + DV_Math::TwoPi - DV_Tolerance::Turn,
                                               std::numeric_limits<double>::digits, iterations);
    } catch (const std::exception&) {
        return DV_Vector(false);
    }
    if (!std::isfinite(t))
        return DV_Vector(false);
    const DV_Vector r = w.getPointAt(t);
    if (dist)
        *dist = r.distanceTo(coord);
    return r;
}

DV_Vector DV_Ellipse::closestOrthogonalTangent(const DV_Vector& coord, const DV_Line& normal,
                                               bool onEntity) const
{
    if (!coord.valid)
        return DV_Vector(false);
    // A degenerate normal line has no direction and gives an invalid vector.
    DV_Vector d = normal.endPoint() - normal.startPoint();
    if (d.x * d.x + d.y * d.y < 1.5e-15)
        return DV_Vector(false);
    const double phi = getMajorAxisAngle();
    const double a = getMajorRadius();
    d.rotate(-phi);
    // In the axis frame, the parameter whose tangent is perpendicular to d is the angle of (d.x,
    // ratio·d.y): the tangent (−a sin t, b cos t) then has zero dot product with d. The opposite
    // point, at t + π, qualifies too.
    const double t = DV_Vector(d.x, data.ratio * d.y, 0.0).angle();
    const DV_Vector c(a * std::cos(t), a * data.ratio * std::sin(t), 0.0);
    const bool ok1 = !onEntity || DV_Math::isAngleBetween(t, data.startAngle, data.endAngle, data.reversed);
    const bool ok2 = !onEntity
        || DV_Math::isAngleBetween(DV_Math::correctAngle(t + DV_Math::Pi), data.startAngle, data.endAngle, data.reversed);
    if (!ok1 && !ok2)
        return DV_Vector(false);
    DV_Vector c1 = c, c2 = -c;
    c1.rotate(phi);
    c2.rotate(phi);
    DV_Vector chosen;
    // When both points are allowed, the one facing coord from the center is chosen; c1 wins a tie.
    if (ok1 && ok2)
        chosen = c2.dotP(coord - data.center) > 0.0 ? c2 : c1;
    else
        chosen = ok1 ? c1 : c2;
    return data.center + chosen;
}

bool DV_Ellipse::liesOnEntity(const DV_Vector& coord, double tolerance) const
{
    const double a = getMajorRadius();
    const double b = getMinorRadius();
    DV_Vector v = coord - data.center;
    v.rotate(-getMajorAxisAngle());
    // A collapsed axis makes the ellipse a segment along the other axis, tested against Length
    // instead of tolerance.
    if (a < DV_Tolerance::Length)
        return std::fabs(v.x) < DV_Tolerance::Length && std::fabs(v.y) < b;
    if (b < DV_Tolerance::Length)
        return std::fabs(v.y) < DV_Tolerance::Length && std::fabs(v.x) < a;
    const DV_Vector w(v.x / a, v.y / b, 0.0);
    // The tolerance bounds the squared normalised radius, so it is relative: with a = b = 10 and
    // tolerance 0.01, the point may lie about 0.05 units off the curve.
    if (std::fabs((w.x * w.x + w.y * w.y) - 1.0) > std::fabs(tolerance))
        return false;
    // The angle of the normalised vector is the parameter angle, which is then checked against the
    // arc.
    return DV_Math::isAngleBetween(w.angle(), data.startAngle, data.endAngle, data.reversed);
}

// ---- tangents, through the unit-circle frame ----

DV_VectorSolutions DV_Ellipse::tangentPointsFrom(const DV_Vector& point) const
{
    DV_VectorSolutions out;
    // Dividing y by ratio in the axis frame maps the ellipse onto the circle of radius a at the
    // origin. Tangency survives this affine map, so the circle's tangent points are mapped back.
    // Degenerate axes give no points.
    const double a = getMajorRadius();
    if (a < DV_Tolerance::Length || data.ratio < DV_Tolerance::Length)
        return out;
    const double phi = getMajorAxisAngle();
    DV_Vector q = point - data.center;
    q.rotate(-phi);
    q.y /= data.ratio;
    const DV_Circle c(nullptr, DV_CircleData(DV_Vector(0.0, 0.0, 0.0), a));
    for (DV_Vector p : c.tangentPointsFrom(q)) {
        p.y *= data.ratio;
        p.rotate(phi);
        out.push_back(p + data.center);
    }
    return out;
}

DV_Vector DV_Ellipse::tangentDirectionAt(const DV_Vector& point) const
{
    const double a = getMajorRadius();
    if (a < DV_Tolerance::Length || data.ratio < DV_Tolerance::Length)
        return DV_Vector(false);
    const double phi = getMajorAxisAngle();
    DV_Vector q = point - data.center;
    q.rotate(-phi);
    q.y /= data.ratio;
    const DV_Circle c(nullptr, DV_CircleData(DV_Vector(0.0, 0.0, 0.0), a));
    // The circle's tangent is stretched back the same way; the result is a direction vector and is
    // not normalised.
    DV_Vector d = c.tangentDirectionAt(q);
    d.y *= data.ratio;
    d.rotate(phi);
    return d;
}

// ---- end points and trimming ----

void DV_Ellipse::setStartPoint(const DV_Vector& point)
{
    // A point off the curve still sets the parameter of its direction after the axis scaling;
    // correctAngles then keeps the span from collapsing, and the box is rebuilt.
    data.startAngle = getParamAngle(point);
    correctAngles();
    computeBounds();
}

void DV_Ellipse::setEndPoint(const DV_Vector& point)
{
    data.endAngle = getParamAngle(point);
    correctAngles();
    computeBounds();
}

int DV_Ellipse::whichEndToTrim(const DV_Vector& trimCoord, const DV_Vector&) const
{
    // Compares the parameter distance from the start to the trim point with the distance from the
    // trim point to the end along the walk: 0 when the first is larger, that is when the trim
    // point is nearer the end, and 1 otherwise.
    const double m = getParamAngle(trimCoord);
    const double d1 = DV_Math::getAngleDifference(m, data.startAngle, data.reversed);
    const double d2 = DV_Math::getAngleDifference(data.endAngle, m, data.reversed);
    return d1 > d2 ? 0 : 1;
}

DV_Vector DV_Ellipse::prepareTrim(const DV_Vector& trimCoord, const DV_VectorSolutions& trimSol)
{
    DV_DEBUG::instance()->printDebug("DV_Ellipse::prepareTrim()");
    std::vector<DV_Vector> sol;
    for (const DV_Vector& v : trimSol)
        if (v.valid)
            sol.push_back(v);
    // Invalid solutions are dropped. None left gives an invalid vector; a single one is returned
    // with the angles untouched.
    if (sol.empty())
        return DV_Vector(false);
    if (sol.size() == 1)
        return sol.front();
    const double m = getParamAngle(trimCoord);
    std::vector<double> angles;
    double ia = 0.0, best = 1e300;
    DV_Vector P;
    // P is the intersection whose parameter is nearest the trim point's parameter m by the
    // shortest turn, and ia is its parameter.
    for (const DV_Vector& v : sol) {
        const double a = getParamAngle(v);
        angles.push_back(a);
        const double d = std::fabs(ellipseRemTurn(a - m));
        if (d < best) {
            best = d;
            ia = a;
            P = v;
        }
    }
    // After sorting, ia2 is ia's neighbour on m's side: the predecessor when m lies between them,
    // otherwise the successor. ia and ia2 bound the stretch of the ellipse that holds m, and P2 is
    // the point at ia2.
    std::sort(angles.begin(), angles.end());
    const std::size_t n = angles.size();
    double ia2 = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        if (DV_Math::anglesEqual(angles[j], ia, DV_Tolerance::Length)) {
            const double pred = angles[(j + n - 1) % n];
            ia2 = DV_Math::isAngleBetween(m, pred, ia, false) ? pred : angles[(j + 1) % n];
            break;
        }
    }
    DV_Vector P2(false);
    for (const DV_Vector& v : sol) {
        if (DV_Math::anglesEqual(getParamAngle(v), ia2, DV_Tolerance::Length)) {
            P2 = v;
            break;
        }
    }
    DV_Vector R = P;
    const bool rev = data.reversed;
    auto onArc = [&](double a) { return DV_Math::isAngleBetween(a, data.startAngle, data.endAngle, rev); };
    // A full ellipse, or a single distinct intersection, becomes the arc between ia and ia2 that
    // contains m; of the two new ends, the one nearer m decides whether P or P2 is returned.
    if (std::fabs(data.startAngle - data.endAngle) < DV_Tolerance::Turn
        || DV_Math::anglesEqual(ia, ia2, DV_Tolerance::Length)) {
        if (DV_Math::isAngleBetween(m, ia, ia2, rev)) {
            data.startAngle = ia;
            data.endAngle = ia2;
        } else {
            data.startAngle = ia2;
            data.endAngle = ia;
        }
        const bool startNearer = std::fabs(ellipseRemTurn(data.startAngle - m)) <= std::fabs(ellipseRemTurn(data.endAngle - m));
        const double nearAngle = startNearer ? data.startAngle : data.endAngle;
        R = DV_Math::anglesEqual(nearAngle, ia, DV_Tolerance::Length) ? P : P2;
        return R;
    }
    const double dia = std::fabs(ellipseRemTurn(ia - m));
    const double dia2 = std::fabs(ellipseRemTurn(ia2 - m));
    double d1 = std::fabs(ellipseRemTurn(data.startAngle - m));
    double d2 = std::fabs(ellipseRemTurn(data.endAngle - m));
    // When both intersections are farther from m than the nearer current end and both lie on the
    // arc, the arc shrinks to their span around m, and the two placement tests below may return P2
    // instead of P.
    if (std::min(dia, dia2) > std::min(d1, d2)) {
        const bool v = DV_Math::isAngleBetween(m, ia2, ia, rev);
        if (onArc(ia) && onArc(ia2)) {
            if (v) {
                data.startAngle = ia2;
                data.endAngle = ia;
            } else {
                data.startAngle = ia;
                data.endAngle = ia2;
            }
            d1 = std::fabs(ellipseRemTurn(data.startAngle - m));
            d2 = std::fabs(ellipseRemTurn(data.endAngle - m));
        }
        if ((d1 < d2 && DV_Math::isAngleBetween(ia2, ia, data.startAngle, rev))
            || (d1 > d2 && DV_Math::isAngleBetween(ia2, data.endAngle, ia, rev)))
            R = P2;
        return R;
    }
    // Otherwise the intersection nearer m becomes ia. If it lies on the arc, it replaces the end
    // on the far side of m, so the part holding m, between the remaining end and ia, stays.
    if (dia > dia2) {
        ia = ia2;
        R = P2;
    }
    if (onArc(ia)) {
        if (DV_Math::isAngleBetween(m, data.startAngle, ia, rev))
            data.endAngle = ia;
        else
            data.startAngle = ia;
    }
    return R;
}

// ---- transforms ----

// An affine image of an ellipse is an ellipse: the images of two conjugate
// semi-diameters give the new axes, and the end points keep their place on the curve.
void DV_Ellipse::applyLinear(const double* m, const DV_Vector& newCenter, const DV_Vector& newStart,
                             const DV_Vector& newEnd)
{
    // Whether there were ends is decided before the axes change.
    const bool arc = isEllipticArc();
    const DV_Vector p = linearMap(m, data.majorP);
    const DV_Vector q = linearMap(m, DV_Vector(-data.majorP.y, data.majorP.x, 0.0) * data.ratio);
    // t0 = ½·atan2(2p·q, |p|² − |q|²) maximises |p cos t + q sin t|, so major and minor are the
    // principal semi-axes of the image and ratio comes out at most 1.
    const double t0 = 0.5 * std::atan2(2.0 * p.dotP(q), p.dotP(p) - q.dotP(q));
    const DV_Vector major = p * std::cos(t0) + q * std::sin(t0);
    const DV_Vector minor = q * std::cos(t0) - p * std::sin(t0);
    const double a = major.magnitude();
    data.center = newCenter;
    // A collapsed image keeps the old axes; only the center moves.
    if (a >= DV_Tolerance::Length) {
        data.majorP = major;
        data.ratio = minor.magnitude() / a;
    }
    // A negative determinant mirrors, which turns the walk the other way.
    const double det = m[0] * m[3] - m[1] * m[2];
    if (det < 0.0)
        data.reversed = !data.reversed;
    // The ends are read back from their transformed points rather than mapped as angles.
    if (arc && a >= DV_Tolerance::Length) {
        data.startAngle = getParamAngle(newStart);
        data.endAngle = getParamAngle(newEnd);
        correctAngles();
    }
    computeBounds();
}

void DV_Ellipse::transform(const double* matrix, const double* offset)
{
    // The center and end points take the offset; the axes take the matrix alone through
    // applyLinear.
    DV_Vector c = data.center, s = startPoint(), e = endPoint();
    c.transform(matrix, offset);
    s.transform(matrix, offset);
    e.transform(matrix, offset);
    applyLinear(matrix, c, s, e);
}

void DV_Ellipse::move(const DV_Vector& offset)
{
    data.center.move(offset);
    // A shift changes neither angles nor axes, so moving the box is enough.
    moveBorders(offset);
}

void DV_Ellipse::shear(const DV_Vector& base, double angleX, double angleY)
{
    DV_Vector c = data.center, s = startPoint(), e = endPoint();
    c.shear(base, angleX, angleY);
    s.shear(base, angleX, angleY);
    e.shear(base, angleX, angleY);
    // The linear part of the shear, in the row-major order linearMap reads.
    const double m[4] = {1.0, std::tan(angleX), std::tan(angleY), 1.0};
    applyLinear(m, c, s, e);
}

void DV_Ellipse::rotate(const DV_Vector& center, double angle)
{
    data.center.rotate(center, angle);
    // Parameter angles are measured from the major axis, so turning majorP turns the arc with it.
    data.majorP.rotate(angle);
    computeBounds();
}

void DV_Ellipse::scale(const DV_Vector& center, const DV_Vector& factor)
{
    DV_Vector c = data.center, s = startPoint(), e = endPoint();
    c.scale(center, factor);
    s.scale(center, factor);
    e.scale(center, factor);
    // A collapsed ellipse only moves its center.
    if (getMajorRadius() < DV_Tolerance::Length) {
        data.center = c;
        return;
    }
    // Unequal factors change the shape; a negative product of the factors flips the walk inside
    // applyLinear.
    const double m[4] = {factor.x, 0.0, 0.0, factor.y};
    applyLinear(m, c, s, e);
}

void DV_Ellipse::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2)
{
    // A degenerate mirror axis leaves the ellipse unchanged.
    if (axisPoint1.squaredTo(axisPoint2) < DV_Tolerance::Squared)
        return;
    const bool arc = isEllipticArc();
    DV_Vector c = data.center, mp = data.center + data.majorP, s = startPoint(), e = endPoint();
    c.mirror(axisPoint1, axisPoint2);
    mp.mirror(axisPoint1, axisPoint2);
    // A reflection reverses orientation, so the walk direction flips and the ends are read back
    // from their mirrored points.
    data.reversed = !data.reversed;
    data.center = c;
    data.majorP = mp - c;
    if (arc) {
        s.mirror(axisPoint1, axisPoint2);
        e.mirror(axisPoint1, axisPoint2);
        data.startAngle = getParamAngle(s);
        data.endAngle = getParamAngle(e);
    }
    correctAngles();
    computeBounds();
}

void DV_Ellipse::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset)
{
    // A handle matches when its squared distance to ref is below DV_Tolerance::Turn. Ends are
    // tried first (arcs only), then the center, foci, major point and minor point, and only the
    // first match acts.
    auto at = [&](const DV_Vector& p) { return p.valid && ref.squaredTo(p) < DV_Tolerance::Turn; };
    if (isEllipticArc()) {
        const DV_Vector s = startPoint(), e = endPoint();
        if (at(s)) {
            setStartPoint(s + offset);
            correctAngles();
            return;
        }
        if (at(e)) {
            setEndPoint(e + offset);
            correctAngles();
            return;
        }
    }
    if (at(data.center)) {
        data.center += offset;
        return;
    }
    // From here on ratio is at most 1, even when no handle matches.
    if (data.ratio > 1.0)
        swapAxes();
    const double a = getMajorRadius();
    const DV_VectorSolutions foci = getFoci();
    // Dragging a focus keeps the other focus and the major radius a: the center moves half the
    // offset, the major axis turns along the new focal line, and b = √(a² − (m/2)²) with m the
    // focal distance. Example: a = 5, m = 8 gives b = 3, ratio 0.6. Foci reaching a are refused.
    for (std::size_t i = 0; i < 2; ++i) {
        if (!at(foci[i]))
            continue;
        const DV_Vector f = foci[i] + offset;
        const DV_Vector other = foci[1 - i];
        const DV_Vector c = data.center + offset / 2.0;
        const DV_Vector d = data.majorP.dotP(foci[i] - data.center) >= 0.0 ? f - c : c - f;
        const double m = f.distanceTo(other);
        if (d.squared() < DV_Tolerance::Squared || a < DV_Tolerance::Length || m / 2.0 >= a - DV_Tolerance::Length)
            return;
        data.majorP = d * (a / d.magnitude());
        data.center = c;
        data.ratio = std::sqrt(a * a - (m / 2.0) * (m / 2.0)) / a;
        correctAngles();
        if (data.ratio > 1.0)
            swapAxes();
        return;
    }
    // Dragging the major point keeps the minor radius: with a = 4, ratio 0.5 (b = 2) and a new
    // length of 5, ratio becomes 0.4.
    if (at(getMajorPoint())) {
        const DV_Vector p = data.majorP + offset;
        const double len = p.magnitude();
        if (len < DV_Tolerance::Length)
            return;
        data.ratio = a * data.ratio / len;
        data.majorP = p;
        if (data.ratio > 1.0)
            swapAxes();
        return;
    }
    // Dragging the minor point sets the minor radius to the dragged point's distance from the
    // major axis, taken as the cross product with the unit major vector.
    if (at(getMinorPoint())) {
        const DV_Vector p = getMinorPoint() + offset;
        if (a * a < DV_Tolerance::Squared)
            return;
        const DV_Vector u = data.majorP / a;
        const DV_Vector v = p - data.center;
        const double m = std::fabs(u.x * v.y - u.y * v.x);
        if (m < DV_Tolerance::Length)
            return;
        data.ratio = m / a;
        if (data.ratio > 1.0)
            swapAxes();
    }
}

// ---- factories ----

bool DV_Ellipse::swapAxes()
{
    // The minor semi-axis becomes majorP and ratio inverts, describing the same curve. Example:
    // majorP (2,0), ratio 3 gives majorP (0,6), ratio 1/3. Arc ends are read back from the points
    // saved before, and the box is not recomputed. A zero ratio returns false.
    if (std::fabs(data.ratio) < DV_Tolerance::Length)
        return false;
    const bool arc = isEllipticArc();
    const DV_Vector s = startPoint(), e = endPoint();
    data.majorP = DV_Vector(-data.ratio * data.majorP.y, data.ratio * data.majorP.x, 0.0);
    data.ratio = 1.0 / data.ratio;
    if (arc) {
        data.startAngle = getParamAngle(s);
        data.endAngle = getParamAngle(e);
    }
    return true;
}

bool DV_Ellipse::createFrom4Points(const DV_VectorSolutions& points)
{
    if (points.size() != 4)
        return false;
    // Each row is [x², x, y², y | 1] for the axis-aligned conic c0·x² + c1·x + c2·y² + c3·y = 1.
    std::vector<std::vector<double>> rows;
    for (const DV_Vector& p : points)
        rows.push_back({p.x * p.x, p.x, p.y * p.y, p.y, 1.0});
    std::vector<double> c;
    if (!DV_Math::solveLinearSystem(rows, c))
        return false;
    if (std::fabs(c[0]) < 1.5e-15 || std::fabs(c[2]) < 1.5e-15)
        return false;
    // Completing the squares gives c0(x − x0)² + c2(y − y0)² = d, so the semi-axes are √(d/c0)
    // along x and √(d/c2) along y, and ratio is √(c0/c2), which may exceed 1. The result is a
    // full, axis-aligned ellipse.
    const double d = 1.0 + (c[1] * c[1] / c[0] + c[3] * c[3] / c[2]) / 4.0;
    if (d / c[0] < 1.5e-15 || d / c[2] < 1.5e-15)
        return false;
    data.center = DV_Vector(-c[1] / (2.0 * c[0]), -c[3] / (2.0 * c[2]), 0.0);
    data.majorP = DV_Vector(std::sqrt(d / c[0]), 0.0, 0.0);
    data.ratio = std::sqrt(c[0] / c[2]);
    data.startAngle = 0.0;
    data.endAngle = 0.0;
    return true;
}

bool DV_Ellipse::createFromCenter3Points(const DV_VectorSolutions& points)
{
    if (points.size() < 3)
        return false;
    std::vector<DV_Vector> pts(points.begin(), points.end());
    // A repeated last point is dropped, leaving three or four points with the first as the center.
    if (pts[pts.size() - 1].squaredTo(pts[pts.size() - 2]) < 1.5e-15)
        pts.pop_back();
    const DV_Vector c = pts[0];
    std::vector<double> sol;
    // Two rim points fix the axis-aligned ellipse sol0·dx² + sol1·dy² = 1, with major radius
    // 1/√sol0 along x.
    if (pts.size() == 3) {
        std::vector<std::vector<double>> rows;
        for (std::size_t i = 1; i < 3; ++i) {
            const DV_Vector d = pts[i] - c;
            rows.push_back({d.x * d.x, d.y * d.y, 1.0});
        }
        if (!DV_Math::solveLinearSystem(rows, sol) || sol[0] < 1.5e-15 || sol[1] < 1.5e-15)
            return false;
        data.majorP = DV_Vector(1.0 / std::sqrt(sol[0]), 0.0, 0.0);
        data.ratio = std::sqrt(sol[0] / sol[1]);
        data.startAngle = 0.0;
        data.endAngle = 0.0;
        data.center = c;
        return true;
    }
    // Three rim points fix the general centred conic A·dx² + B·dx·dy + C·dy² = 1, which
    // createFromQuadratic solves.
    if (pts.size() == 4) {
        std::vector<std::vector<double>> rows;
        for (std::size_t i = 1; i < 4; ++i) {
            const DV_Vector d = pts[i] - c;
            rows.push_back({d.x * d.x, d.x * d.y, d.y * d.y, 1.0});
        }
        if (!DV_Math::solveLinearSystem(rows, sol))
            return false;
        data.center = c;
        return createFromQuadratic(sol);
    }
    return false;
}

bool DV_Ellipse::createFromQuadratic(const std::vector<double>& ce)
{
    DV_DEBUG::instance()->printDebug("DV_Ellipse::createFromQuadratic() begin\n");
    if (ce.size() != 3)
        return false;
    const double A = ce[0], B = ce[1], C = ce[2];
    // For A·x² + B·x·y + C·y² = 1, the matrix eigenvalues are ((A + C) ± d)/2 with d = hypot(A −
    // C, B); both must be positive, hence d < A + C. The smaller, lambda, gives the major radius
    // 1/√lambda, and psi gives its direction. Example: A = 1/4, B = 0, C = 1: d = 0.75, lambda =
    // 0.25, major radius 2 along x, ratio 0.5. The center is left to the caller.
    const double d = std::hypot(A - C, B);
    if (d >= A + C)
        return false;
    const double lambda = ((A + C) - d) / 2.0;
    const double psi = A >= C ? std::atan2(d + (A - C), -B) : std::atan2(-B, d - (A - C));
    data.majorP = DV_Vector(std::cos(psi), std::sin(psi), 0.0) / std::sqrt(lambda);
    data.ratio = std::sqrt(((A + C) - d) / ((A + C) + d));
    data.startAngle = 0.0;
    data.endAngle = 0.0;
    DV_DEBUG::instance()->printDebug("DV_Ellipse::createFromQuadratic(): successful\n");
    return true;
}

bool DV_Ellipse::createFromQuadratic(const NQ_Quadratic& q0)
{
    if (!q0.isValid() || !q0.isQuadratic())
        return false;
    NQ_Quadratic q(q0);
    const double A = q.quadraticMatrix()(0, 0);
    // B is the full xy coefficient, twice the symmetric matrix entry.
    const double B = 2.0 * q.quadraticMatrix()(0, 1);
    const double C = q.quadraticMatrix()(1, 1);
    const double D = q.linearPart()(0);
    const double E = q.linearPart()(1);
    const double disc = B * B - 4.0 * A * C;
    // Only a negative discriminant B² − 4AC describes an ellipse.
    if (!(disc < -DV_Math::MachineEpsilon))
        return false;
    // mc solves the zero-gradient equations and is the conic's center.
    const DV_Vector mc((2.0 * C * D - B * E) / disc, (2.0 * A * E - B * D) / disc, 0.0);
    NQ_Quadratic moved(q);
    moved.move(-mc);
    // Moved to the origin, the constant must be negative for real points; scaling by −1/constant
    // brings the form to one equal to 1.
    if (!(moved.constant() < -DV_Math::MachineEpsilon))
        return false;
    const double F = -1.0 / moved.constant();
    if (!createFromQuadratic({F * moved.quadraticMatrix()(0, 0), F * 2.0 * moved.quadraticMatrix()(0, 1),
                              F * moved.quadraticMatrix()(1, 1)}))
        return false;
    // The axes came from the centred form, so the center starts at the origin and move shifts it,
    // together with the box, to mc.
    data.center = DV_Vector(0.0, 0.0, 0.0);
    move(mc);
    computeBounds();
    return true;
}

NQ_Quadratic DV_Ellipse::toQuadratic() const
{
    return NQ_Quadratic::fromEllipse(data.center, data.majorP, data.ratio);
}

// ---- sampling ----

DV_VectorSolutions DV_Ellipse::samplePoints(double step, bool limitAngle) const
{
    DV_VectorSolutions out;
    double t1 = 0.0, t2 = DV_Math::TwoPi;
    bool rev = false;
    if (isEllipticArc()) {
        t1 = data.startAngle;
        t2 = data.endAngle;
        rev = data.reversed;
    }
    // Reversed arcs are sampled with increasing parameter from endAngle, so their points run from
    // endPoint to startPoint.
    if (rev)
        std::swap(t1, t2);
    double span = DV_Math::getAngleDifference(t1, t2, false);
    if (span <= DV_Tolerance::Turn)
        span = DV_Math::TwoPi;
    double h;
    if (DV_CurveSampling::usableStep(step)) {
        // A usable step is a length, turned into a parameter step through the mean speed
        // length()/2π.
        h = DV_Math::TwoPi * std::fabs(step) / length();
    } else if (limitAngle) {
        h = 0.0;
    } else {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Ellipse::samplePoints: unusable step %g", step);
        return out;
    }
    // limitAngle clamps the step between span/1024 and 3°; a tiny step over a full ellipse gives
    // about 1024 steps.
    if (limitAngle)
        h = std::min(DV_Math::Pi / 60.0, std::max(span / 1024.0, h));
    if (!(h > 0.0))
        h = span; // a flat or degenerate ellipse: its two ends
    h = DV_CurveSampling::cappedStep(h, span);
    const double a = getMajorRadius();
    const double b = std::fabs(getMinorRadius());
    const double phi = getMajorAxisAngle();
    const double cp = std::cos(phi), sp = std::sin(phi);
    auto at = [&](double t) {
        const double x = a * std::cos(t), y = b * std::sin(t);
        return DV_Vector(data.center.x + x * cp - y * sp, data.center.y + x * sp + y * cp, 0.0);
    };
    std::vector<DV_Vector>& pts = out.getVector();
    // Points go in at t1 + i·h while short of span, up to DV_CurveSampling::maxPoints, and the
    // exact end at t1 + span is always appended.
    for (std::size_t i = 0; i < DV_CurveSampling::maxPoints; ++i) {
        const double t = i == 0 ? t1 : t1 + double(i) * h;
        if (i > 0 && !(span > std::fabs(t - t1)))
            break;
        pts.push_back(at(t));
    }
    pts.push_back(at(t1 + span));
    return out;
}

// ---- visibility and drawing ----

DV_VectorSolutions DV_Ellipse::segmentIntersections(const DV_Vector& pa, const DV_Vector& pb) const
{
    DV_VectorSolutions out;
    const double a = getMajorRadius();
    const double b = getMinorRadius();
    if (a < DV_Tolerance::Length || b < DV_Tolerance::Length)
        return out;
    const double phi = getMajorAxisAngle();
    // In the frame where the ellipse is the unit circle.
    auto toUnit = [&](const DV_Vector& p) {
        DV_Vector v = p - data.center;
        v.rotate(-phi);
        return DV_Vector(v.x / a, v.y / b, 0.0);
    };
    // In the unit frame the segment u0 + s·d meets |u| = 1 where A·s² + B·s + C = 0. Roots with s
    // in [0, 1], allowing 1e-12 of slack, map back through the same s because affine maps keep
    // ratios along a line. A touching segment gives one point, and points off the arc are dropped.
    const DV_Vector u0 = toUnit(pa), u1 = toUnit(pb);
    const DV_Vector d = u1 - u0;
    const double A = d.x * d.x + d.y * d.y;
    // A segment too short in the unit frame yields nothing.
    if (A < DV_Tolerance::Squared)
        return out;
    const double B = 2.0 * (d.x * u0.x + d.y * u0.y);
    const double C = u0.x * u0.x + u0.y * u0.y - 1.0;
    const double disc = B * B - 4.0 * A * C;
    if (disc < 0.0)
        return out;
    const double sq = std::sqrt(disc);
    const double us[2] = {(-B - sq) / (2.0 * A), (-B + sq) / (2.0 * A)};
    for (int k = 0; k < (sq > 0.0 ? 2 : 1); ++k) {
        if (us[k] < -1e-12 || us[k] > 1.0 + 1e-12)
            continue;
        const DV_Vector p = pa + (pb - pa) * us[k];
        if (!DV_Math::isAngleBetween(getParamAngle(p), data.startAngle, data.endAngle, data.reversed))
            continue;
        out.push_back(p);
    }
    return out;
}

bool DV_Ellipse::isVisibleInWindow(const DV_Vector& lo, const DV_Vector& hi) const
{
    // True when the curve crosses a window edge; failing that, true when the bounding box overlaps
    // the window, which covers an arc lying wholly inside.
    const DV_Vector corners[4] = {lo, DV_Vector(hi.x, lo.y, 0.0), hi, DV_Vector(lo.x, hi.y, 0.0)};
    for (int k = 0; k < 4; ++k)
        if (!segmentIntersections(corners[k], corners[(k + 1) % 4]).empty())
            return true;
    const DV_Vector mn = getMin(), mx = getMax();
    return mn.x <= hi.x && mx.x >= lo.x && mn.y <= hi.y && mx.y >= lo.y;
}

bool DV_Ellipse::isVisibleInView(DV_ViewPort* view) const
{
    DV_Vector lo, hi;
    // Without a view or a window, nothing counts as visible.
    if (!view || !view->getViewWindow(lo, hi))
        return false;
    return isVisibleInWindow(lo, hi);
}

void DV_Ellipse::draw(DV_Painter* painter, DV_ViewPort* view, double&)
{
    if (!painter || !view)
        return;
    DV_Vector lo, hi;
    if (!view->getViewWindow(lo, hi))
        return;
    // Drawing works on a parentless copy carrying the resolved pen and the selection state, so its
    // angles can be cut without touching the entity.
    DV_Ellipse piece(*this);
    piece.setParentPointer(nullptr);
    piece.setPen(getPen(true));
    piece.setSelected(isSelected());
    // A full ellipse is drawn in one piece from 0 to 2π.
    if (!isEllipticArc()) {
        piece.data.endAngle = DV_Math::TwoPi;
        piece.data.reversed = false;
        piece.drawDashed(painter, view);
        return;
    }
    // t collects window crossings as parameter offsets from t0, the parameter the walk leaves
    // from, so a reversed arc is drawn forwards from its endAngle.
    const DV_Vector first = data.reversed ? endPoint() : startPoint();
    const DV_Vector last = data.reversed ? startPoint() : endPoint();
    const double t0 = data.reversed ? data.endAngle : data.startAngle;
    const double other = data.reversed ? data.startAngle : data.endAngle;
    std::vector<double> t;
    const DV_Vector corners[4] = {lo, DV_Vector(hi.x, lo.y, 0.0), hi, DV_Vector(lo.x, hi.y, 0.0)};
    for (int k = 0; k < 4; ++k) {
        const DV_Vector& a = corners[k];
        const DV_Vector& b = corners[(k + 1) % 4];
        const double edgeAngle = a.angleTo(b);
        for (const DV_Vector& g : segmentIntersections(a, b)) {
            const DV_Vector tan = tangentDirectionAt(g);
            // Where the tangent runs along the edge the curve only grazes it, and that crossing is
            // not counted.
            if (std::fabs(std::remainder(edgeAngle - tan.angle(), DV_Math::Pi)) < DV_Tolerance::Turn)
                continue;
            t.push_back(DV_Math::getAngleDifference(t0, getParamAngle(g), false));
        }
    }
    // Ends inside the window open or close a visible piece: offset 0 for the first end, the full
    // span for the last.
    if (first.isInWindow(lo, hi))
        t.push_back(0.0);
    if (last.isInWindow(lo, hi))
        t.push_back(DV_Math::getAngleDifference(t0, other, false));
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end(),
                        [](double x, double y) { return std::fabs(x - y) < DV_Tolerance::Length; }),
            t.end());
    piece.data.reversed = false;
    // With fewer than two offsets the arc is all in or all out, and it is drawn whole if visible.
    if (t.size() < 2) {
        piece.data.startAngle = t0;
        piece.data.endAngle = other;
        piece.computeBounds();
        if (piece.isVisibleInView(view))
            piece.drawDashed(painter, view);
        return;
    }
    // Sorted, merged offsets are drawn in pairs. Example: offsets {0, 0.8, 2.0, π} give pieces
    // 0–0.8 and 2.0–π after t0.
    for (std::size_t k = 0; k + 1 < t.size(); k += 2) {
        piece.data.startAngle = t0 + t[k];
        piece.data.endAngle = t0 + t[k + 1];
        piece.computeBounds();
        piece.drawDashed(painter, view);
    }
}

void DV_Ellipse::drawDashed(DV_Painter* painter, DV_ViewPort* view)
{
    if (!painter || !view || !isVisibleInView(view))
        return;
    const DV_Vector factor = view->getFactor();
    const double ra = getMajorRadius() * factor.x;
    const double rb = ra * data.ratio;
    // Below screen tolerance the ellipse is drawn as the diagonal of its bounding box.
    if (std::min(ra, rb) < DV_Tolerance::Length) {
        painter->drawLine(view->graphToScreen(getMin()), view->graphToScreen(getMax()));
        return;
    }
    const DV_Vector cp = view->graphToScreen(data.center);
    const double phi = getMajorAxisAngle();
    const bool printing = view->isPrinting() || view->isPrintPreview();
    const DV_LineTypePattern* pattern = nullptr;
    // Selection is shown with its own pattern except when printing; solid lines and coarse-arc
    // mode go straight to the painter.
    if (isSelected() && !printing) {
        pattern = &DV_LineTypePattern::selection();
    } else {
        const int lineType = int(getPen(true).getLineType());
        if (lineType == DV2::SolidLine || view->getDrawingMode() == DV_Painter::ModeCoarseArcs) {
            painter->drawEllipse(cp, ra, rb, phi, data.startAngle, data.endAngle, data.reversed);
            return;
        }
        pattern = view->getPattern(lineType);
        if (!pattern) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "Invalid pattern for Ellipse");
            return;
        }
    }
    // The pattern is drawn as solid pieces, so the painter's pen is switched to solid first.
    DV_Pen pen = painter->getPen();
    pen.setLineType(DV2::SolidLine);
    painter->setPen(pen);
    // The walk is normalised to increasing t from t1 to t2, at most a turn apart.
    double t1 = DV_Math::correctAngle(data.startAngle);
    double t2 = DV_Math::correctAngle(data.endAngle);
    if (data.reversed)
        std::swap(t1, t2);
    if (t2 < t1 + DV_Tolerance::Turn)
        t2 += DV_Math::TwoPi;
    if (pattern->count == 0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "Invalid pattern when drawing ellipse");
        painter->drawEllipse(cp, ra, rb, phi, t1, t2, false);
        return;
    }
    const std::vector<double> ds = pattern->deviceLengths(painter->getDpmm());
    if (ds.empty())
        return;
    double t = t1;
    std::size_t i = 0;
    // Each dash advances t by its screen length divided by the screen speed hypot(ra·sin t, rb·cos
    // t); positive lengths are drawn and the others are gaps. Example: ra = 100, rb = 50 at t = 0
    // gives speed 50, so a 5-unit dash spans 0.1. The last dash is cut at t2, and the loop stops
    // after maxPoints steps.
    for (std::size_t guard = 0; guard < DV_CurveSampling::maxPoints; ++guard) {
        const double speed = std::hypot(ra * std::sin(t), rb * std::cos(t));
        const double tn = t + std::fabs(ds[i]) / std::max(speed, DV_Tolerance::Length);
        if (ds[i] > 0.0)
            painter->drawEllipse(cp, ra, rb, phi, t, std::min(tn, t2), false);
        if (tn > t2)
            break;
        i = (i + 1) % ds.size();
        t = std::min(tn, t2);
    }
}
