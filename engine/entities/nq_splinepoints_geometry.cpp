// Spline through points against other geometry: intersections, tangents from a point and
// parallel offsets, all worked out segment by segment in closed form.

#include "engine/entities/nq_splinepoints.h"

#include <algorithm>
#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/nq_splinepoints_detail.h"

using namespace nq_splinepoints_detail;

namespace {

// This band is slightly wider than [0, 1], so roots that rounding pushes just past a segment end
// still count. clampUnit then brings them back onto the segment.
bool inPieceRange(double r) { return r > RangeLow && r < RangeHigh; }
double clampUnit(double r) { return std::clamp(r, 0.0, 1.0); }

// Real roots of c[0] + c[1] t + ... + c[deg] t^deg, by the highest degree whose coefficient
// counts (absolute value above 1e-10).
std::vector<double> leadingDegreeRoots(const std::vector<double>& c) {
    // Trailing coefficients that are near zero are dropped, and the rest is made monic before
    // calling the solver. For example, {2, -4, 0} reduces to degree 1 with root 0.5. A polynomial
    // that is constant (degree 0) yields no roots.
    int deg = int(c.size()) - 1;
    while (deg >= 1 && std::fabs(c[std::size_t(deg)]) <= DV_Tolerance::Length)
        --deg;
    if (deg < 1)
        return {};
    const double lead = c[std::size_t(deg)];
    switch (deg) {
    case 4:
        return DV_Math::quarticSolver({c[3] / lead, c[2] / lead, c[1] / lead, c[0] / lead});
    case 3:
        return DV_Math::cubicSolver({c[2] / lead, c[1] / lead, c[0] / lead});
    case 2:
        return DV_Math::quadraticSolver({c[1] / lead, c[0] / lead});
    default:
        return {-c[0] / lead};
    }
}

// The curve point at t moved by d along the left normal; invalid where the tangent is.
DV_Vector normalOffsetAt(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E, double t, double d) {
    // The offset uses the left normal (-T.y, T.x), so a positive d moves the point to the left of
    // the direction of travel.
    const DV_Vector T = NQ_SplinePoints::quadTangentAt(S, C, E, t);
    if (!T.valid)
        return DV_Vector(false);
    return NQ_SplinePoints::quadPointAt(S, C, E, t) + DV_Vector(-T.y, T.x, 0.0) * d;
}

bool triangleBoxesOverlap(const DV_Vector& S1, const DV_Vector& C1, const DV_Vector& E1,
                  const DV_Vector& S2, const DV_Vector& C2, const DV_Vector& E2) {
    const double tol = DV_Tolerance::Length;
    // These are the axis-aligned boxes around each triangle S-C-E, widened by the tolerance on
    // each side.
    const double lx1 = std::min({S1.x, C1.x, E1.x}), hx1 = std::max({S1.x, C1.x, E1.x});
    const double ly1 = std::min({S1.y, C1.y, E1.y}), hy1 = std::max({S1.y, C1.y, E1.y});
    const double lx2 = std::min({S2.x, C2.x, E2.x}), hx2 = std::max({S2.x, C2.x, E2.x});
    const double ly2 = std::min({S2.y, C2.y, E2.y}), hy2 = std::max({S2.y, C2.y, E2.y});
    return lx1 <= hx2 + tol && lx2 <= hx1 + tol && ly1 <= hy2 + tol && ly2 <= hy1 + tol;
}

bool isEvenlySpaced(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E) {
    // E - 2C + S is zero only when C is the midpoint of S and E: the segment is then its chord,
    // run at constant speed.
    return (E - C * 2.0 + S).squared() <= DV_Tolerance::Squared;
}

} // namespace

// ---- intersections ----

DV_VectorSolutions NQ_SplinePoints::getIntersection(const DV_Entity* a, const DV_Entity* b) {
    // Whichever argument is a spline through points is used as the curve; if both are, a is used.
    // Lines and other splines have their own paths, and every other entity goes through its conic
    // form.
    const NQ_SplinePoints* curve = nullptr;
    const DV_Entity* other = nullptr;
    if (a && a->entityType() == DV2::EntitySplinePoints) {
        curve = static_cast<const NQ_SplinePoints*>(a);
        other = b;
    } else if (b && b->entityType() == DV2::EntitySplinePoints) {
        curve = static_cast<const NQ_SplinePoints*>(b);
        other = a;
    }
    if (!curve || !other)
        return {};
    switch (other->entityType()) {
    case DV2::EntityLine:
        return curve->intersectLine(other->startPoint(), other->endPoint());
    case DV2::EntitySplinePoints:
        return curve->intersectSplinePoints(*static_cast<const NQ_SplinePoints*>(other));
    default:
        return curve->intersectConic(*other);
    }
}

void NQ_SplinePoints::quadIntersectLine(DV_VectorSolutions& result, const DV_Vector& L0,
                                        const DV_Vector& L1, const DV_Vector& S, const DV_Vector& C,
                                        const DV_Vector& E) {
    // With A and B defined here, the segment is Q(t) = S + 2tB + t²A. Requiring crossZ(Q - L0, D)
    // = 0 gives ad·t² + 2bd·t + wd = 0. If that is linear it is solved directly; if both leading
    // terms vanish there are no roots, so a parallel or collinear piece gives nothing.
    const DV_Vector D = L1 - L0;
    const DV_Vector A = E - C * 2.0 + S;
    const DV_Vector B = C - S;
    const DV_Vector W = S - L0;
    const double ad = crossZ(A, D), bd = crossZ(B, D), wd = crossZ(W, D);
    std::vector<double> roots;
    if (std::fabs(ad) > DV_Tolerance::Length)
        roots = DV_Math::quadraticSolver({2.0 * bd / ad, wd / ad});
    else if (std::fabs(2.0 * bd) > DV_Tolerance::Length)
        roots.push_back(-wd / (2.0 * bd));
    for (double r : roots) {
        if (!inPieceRange(r))
            continue;
        // s is the position along L0-L1, taken from the first coordinate of D that is not tiny.
        // Only points within the segment L0-L1 are kept, so the line acts as a bounded segment.
        const DV_Vector X = quadPointAt(S, C, E, clampUnit(r));
        double s;
        if (std::fabs(D.x) > DV_Tolerance::Length)
            s = (X.x - L0.x) / D.x;
        else if (std::fabs(D.y) > DV_Tolerance::Length)
            s = (X.y - L0.y) / D.y;
        else
            continue;
        if (inPieceRange(s))
            result.push_back(X);
    }
}

// This solves A0 + u·a = L0 + v·l using cross products. Example: A0 (0,0), A1 (2,0), L0 (1,-1), L1
// (1,1) gives det 4, u = 0.5 and v = 0.5, so the point is (1,0). Parallel or collinear pieces give
// nothing.
DV_VectorSolutions NQ_SplinePoints::lineIntersectLine(const DV_Vector& L0, const DV_Vector& L1,
                                                      const DV_Vector& A0, const DV_Vector& A1) {
    const DV_Vector a = A1 - A0;
    const DV_Vector l = L1 - L0;
    const DV_Vector w = L0 - A0;
    const double det = crossZ(a, l);
    if (std::fabs(det) < DV_Tolerance::Length)
        return {};
    const double u = crossZ(w, l) / det;
    const double v = crossZ(w, a) / det;
    if (u < RangeLow || u > RangeHigh || v < RangeLow || v > RangeHigh)
        return {};
    const double uc = clampUnit(u);
    return DV_VectorSolutions({A0 * (1.0 - uc) + A1 * uc});
}

// An open two-point curve is its straight line. Otherwise only quadratic segments are tested.
DV_VectorSolutions NQ_SplinePoints::intersectLine(const DV_Vector& L0, const DV_Vector& L1) const {
    DV_VectorSolutions result;
    const std::vector<DV_Vector>& cp = data.controlPoints;
    if (!data.closed && cp.size() == 2)
        return lineIntersectLine(L0, L1, cp[0], cp[1]);
    DV_Vector S, C, E;
    for (int k = 1; k <= quadSegmentCount(); ++k)
        if (segmentAt(k, S, C, E) == 3)
            quadIntersectLine(result, L0, L1, S, C, E);
    return result;
}

void NQ_SplinePoints::quadIntersectQuad(DV_VectorSolutions& result, const DV_Vector& S1,
                                        const DV_Vector& C1, const DV_Vector& E1,
                                        const DV_Vector& S2, const DV_Vector& C2,
                                        const DV_Vector& E2) {
    // Each segment lies inside the triangle of its three points: triangles whose boxes are
    // apart cannot meet. (Testing only whether the control chains cross would miss a small
    // segment lying wholly inside the other's triangle.)
    if (!triangleBoxesOverlap(S1, C1, E1, S2, C2, E2))
        return;
    // A straight, evenly spaced segment is its chord; the simultaneous solver needs a
    // quadratic term to work with.
    if (isEvenlySpaced(S1, C1, E1)) {
        if (isEvenlySpaced(S2, C2, E2))
            result.push_back(lineIntersectLine(S1, E1, S2, E2));
        else
            quadIntersectLine(result, S1, E1, S2, C2, E2);
        return;
    }
    if (isEvenlySpaced(S2, C2, E2)) {
        quadIntersectLine(result, S2, E2, S1, C1, E1);
        return;
    }
    // Setting Q1(s) = Q2(t) gives one equation for x and one for y. Each row holds the
    // coefficients of s², s·t, t², s, t and the constant term. ts.x is then s on the first segment
    // and ts.y is t on the second.
    const DV_Vector A1 = E1 - C1 * 2.0 + S1, B1 = C1 - S1;
    const DV_Vector A2 = E2 - C2 * 2.0 + S2, B2 = C2 - S2;
    const std::vector<std::vector<double>> m = {
        {A1.x, 0.0, -A2.x, 2.0 * B1.x, -2.0 * B2.x, S1.x - S2.x},
        {A1.y, 0.0, -A2.y, 2.0 * B1.y, -2.0 * B2.y, S1.y - S2.y}};
    for (const DV_Vector& ts : DV_Math::simultaneousQuadraticSolverFull(m)) {
        if (inPieceRange(ts.x) && inPieceRange(ts.y))
            result.push_back(quadPointAt(S1, C1, E1, clampUnit(ts.x)));
    }
}

// Each segment of this curve is tested against the given segment (S, C, E). A two-point open curve
// is treated as a line.
void NQ_SplinePoints::intersectQuad(DV_VectorSolutions& result, const DV_Vector& S,
                                    const DV_Vector& C, const DV_Vector& E) const {
    const std::vector<DV_Vector>& cp = data.controlPoints;
    if (!data.closed && cp.size() == 2) {
        quadIntersectLine(result, cp[0], cp[1], S, C, E);
        return;
    }
    DV_Vector s, c, e;
    for (int k = 1; k <= quadSegmentCount(); ++k)
        if (segmentAt(k, s, c, e) == 3)
            quadIntersectQuad(result, s, c, e, S, C, E);
}

// This curve's pieces are handed to the other curve, which tests its own segments against each of
// them.
DV_VectorSolutions NQ_SplinePoints::intersectSplinePoints(const NQ_SplinePoints& other) const {
    DV_VectorSolutions result;
    const std::vector<DV_Vector>& cp = data.controlPoints;
    if (!data.closed && cp.size() == 2) {
        result.push_back(other.intersectLine(cp[0], cp[1]));
        return result;
    }
    DV_Vector S, C, E;
    for (int k = 1; k <= quadSegmentCount(); ++k)
        if (segmentAt(k, S, C, E) == 3)
            other.intersectQuad(result, S, C, E);
    return result;
}

// A 3-term list is a line, k0·x + k1·y + k2 = 0; a 6-term list is a conic, c0·x² + c1·xy + c2·y² +
// c3·x + c4·y + c5 = 0. Substituting Q(t) = S + 2tD + t²A gives a polynomial in t of degree 2 or
// 4.
void NQ_SplinePoints::quadIntersectConic(DV_VectorSolutions& result, const std::vector<double>& k,
                                         const DV_Vector& S, const DV_Vector& C, const DV_Vector& E) {
    const DV_Vector A = E - C * 2.0 + S;
    const DV_Vector D = C - S;
    std::vector<double> poly;  // constant term first
    if (k.size() == 3) {
        poly = {k[0] * S.x + k[1] * S.y + k[2], 2.0 * (k[0] * D.x + k[1] * D.y),
                k[0] * A.x + k[1] * A.y};
    } else if (k.size() == 6) {
        const double c0 = k[0], c1 = k[1], c2 = k[2], c3 = k[3], c4 = k[4], c5 = k[5];
        poly = {
            c0 * S.x * S.x + c1 * S.x * S.y + c2 * S.y * S.y + c3 * S.x + c4 * S.y + c5,
            4.0 * (c2 * D.y * S.y + c0 * D.x * S.x) +
                2.0 * (c1 * (S.x * D.y + S.y * D.x) + c3 * D.x + c4 * D.y),
            c1 * (S.x * A.y + S.y * A.x + 4.0 * D.x * D.y) + c0 * (2.0 * A.x * S.x + 4.0 * D.x * D.x) +
                c2 * (2.0 * A.y * S.y + 4.0 * D.y * D.y) + c3 * A.x + c4 * A.y,
            2.0 * c1 * (D.x * A.y + D.y * A.x) + 4.0 * c0 * A.x * D.x + 4.0 * c2 * A.y * D.y,
            c0 * A.x * A.x + c1 * A.x * A.y + c2 * A.y * A.y};
    } else {
        return;
    }
    for (double r : leadingDegreeRoots(poly))
        if (inPieceRange(r))
            result.push_back(quadPointAt(S, C, E, clampUnit(r)));
}

// Substituting P(t) = A0 + t(A1 - A0) gives a polynomial of degree at most 2. Only roots that fall
// on the piece are kept.
DV_VectorSolutions NQ_SplinePoints::lineIntersectConic(const std::vector<double>& k,
                                                       const DV_Vector& A0, const DV_Vector& A1) {
    const double x0 = A0.x, y0 = A0.y;
    const double dx = A1.x - A0.x, dy = A1.y - A0.y;
    std::vector<double> poly;
    if (k.size() == 3) {
        poly = {k[0] * x0 + k[1] * y0 + k[2], k[0] * dx + k[1] * dy};
    } else if (k.size() == 6) {
        const double c0 = k[0], c1 = k[1], c2 = k[2], c3 = k[3], c4 = k[4], c5 = k[5];
        poly = {c0 * x0 * x0 + c1 * x0 * y0 + c2 * y0 * y0 + c3 * x0 + c4 * y0 + c5,
                (x0 * dy + y0 * dx) * c1 + 2.0 * (c2 * dy * y0 + c0 * dx * x0) + c3 * dx + c4 * dy,
                c1 * dx * dy + c0 * dx * dx + c2 * dy * dy};
    } else {
        return {};
    }
    DV_VectorSolutions result;
    for (double r : leadingDegreeRoots(poly)) {
        if (!inPieceRange(r))
            continue;
        const double t = clampUnit(r);
        result.push_back(A0 * (1.0 - t) + A1 * t);
    }
    return result;
}

// Entities whose coefficient list is neither a line (3 terms) nor a conic (6 terms) give no
// intersections.
DV_VectorSolutions NQ_SplinePoints::intersectConic(const DV_Entity& entity) const {
    DV_VectorSolutions result;
    const std::vector<double> k = entity.toQuadratic().coefficientList();
    if (k.size() != 3 && k.size() != 6)
        return result;
    const std::vector<DV_Vector>& cp = data.controlPoints;
    if (!data.closed && cp.size() == 2)
        return lineIntersectConic(k, cp[0], cp[1]);
    DV_Vector S, C, E;
    for (int i = 1; i <= quadSegmentCount(); ++i)
        if (segmentAt(i, S, C, E) == 3)
            quadIntersectConic(result, k, S, C, E);
    return result;
}

// ---- tangents from a point ----

void NQ_SplinePoints::quadTangentPoints(DV_VectorSolutions& result, const DV_Vector& P,
                                        const DV_Vector& S, const DV_Vector& C, const DV_Vector& E) {
    const DV_Vector u = E - C * 2.0 + S;
    const DV_Vector v = C - S;
    const DV_Vector w = S - P;
    // The tangent at t is parallel to v + t·u, and Q(t) - P = w + 2t·v + t²·u. Their cross product
    // reduces to vu·t² + wu·t + wv = 0, which is the equation solved here.
    const double vu = crossZ(v, u), wu = crossZ(w, u), wv = crossZ(w, v);
    std::vector<double> roots;
    if (std::fabs(vu) > DV_Tolerance::Length)
        roots = DV_Math::quadraticSolver({wu / vu, wv / vu});
    else if (std::fabs(wu) > DV_Tolerance::Length)
        roots.push_back(-wv / wu);
    for (double r : roots)
        if (inPieceRange(r))
            result.push_back(quadPointAt(S, C, E, clampUnit(r)));
}

DV_VectorSolutions NQ_SplinePoints::tangentPointsFrom(const DV_Vector& point) const {
    DV_VectorSolutions result;
    // Curves with fewer than three control points are straight or degenerate, so they have no
    // tangent points.
    if (data.controlPoints.size() < 3)
        return result;
    DV_Vector S, C, E;
    for (int k = 1; k <= quadSegmentCount(); ++k)
        if (segmentAt(k, S, C, E) == 3)
            quadTangentPoints(result, point, S, C, E);
    return result;
}

// ---- offsets ----

NQ_SplinePointsData NQ_SplinePoints::offsetLineData(const DV_Vector& A0, const DV_Vector& A1, double d) {
    // N is the unit left normal. Example: A0 (0,0), A1 (4,0), d = 1 gives fit points (0,1) and
    // (4,1). A zero-length piece returns no fit points, which callers treat as a failure.
    const double L = (A1 - A0).magnitude();
    if (L < DV_Tolerance::Length)
        return NQ_SplinePointsData(false, false);
    const DV_Vector N(-(A1.y - A0.y) / L, (A1.x - A0.x) / L, 0.0);
    NQ_SplinePointsData r(false, false);
    r.fitPoints = {A0 + N * d, A1 + N * d};
    return r;
}

std::vector<DV_Entity*> NQ_SplinePoints::offsetLineBothSides(const DV_Vector& A0, const DV_Vector& A1,
                                                             double d) {
    const double L = (A1 - A0).magnitude();
    // A zero-length piece is a point, so both sides of its offset form a circle of radius d. The
    // caller owns the new entities, which have no parent.
    if (L < DV_Tolerance::Length)
        return {new DV_Circle(nullptr, DV_CircleData(A0, d))};
    const DV_Vector N(-(A1.y - A0.y) / L, (A1.x - A0.x) / L, 0.0);
    auto* left = new NQ_SplinePoints(nullptr, NQ_SplinePointsData(false, false));
    left->addPoint(A0 + N * d);
    left->addPoint(A1 + N * d);
    auto* right = new NQ_SplinePoints(nullptr, NQ_SplinePointsData(false, false));
    right->addPoint(A0 - N * d);
    right->addPoint(A1 - N * d);
    return {left, right};
}

// T is half the derivative at t, which has the same direction. A positive crossZ means coord lies
// to the right of the travel direction; the distance is then negated, so the offset moves toward
// coord. Example: T (1,0) with coord - Q = (0,-1) gives 1, so the sign is flipped.
bool NQ_SplinePoints::offsetSide(const DV_Vector& coord, double& distance) const {
    double t = 0.0;
    const int k = nearestSegment(coord, nullptr, t);
    if (k < 0)
        return false;
    DV_Vector S, C, E, Q, T;
    const int kind = segmentAt(k, S, C, E);
    if (kind == 3) {
        Q = quadPointAt(S, C, E, t);
        T = (E - C) * t + (C - S) * (1.0 - t);
    } else if (kind == 2) {
        Q = S * (1.0 - t) + E * t;
        T = E - S;
    } else {
        return false;
    }
    if (crossZ(coord - Q, T) > 0.0)
        distance = -distance;
    return true;
}

std::vector<DV_Vector> NQ_SplinePoints::offsetPointsControlMode(double d) const {
    std::vector<DV_Vector> out;
    const int count = quadSegmentCount();
    DV_Vector S, C, E;
    // Points whose tangent is invalid are left out, which can make the list shorter than the
    // number of segments.
    auto add = [&out](const DV_Vector& v) {
        if (v.valid)
            out.push_back(v);
    };
    // One offset point is taken at the middle of each segment, plus the start and end of an open
    // curve. These points become the fit points of the rebuilt curve.
    for (int k = 1; k <= count; ++k) {
        if (segmentAt(k, S, C, E) != 3)
            continue;
        if (!data.closed && k == 1)
            add(normalOffsetAt(S, C, E, 0.0, d));
        add(normalOffsetAt(S, C, E, 0.5, d));
        if (!data.closed && k == count)
            add(normalOffsetAt(S, C, E, 1.0, d));
    }
    return out;
}

// Each fit point is offset at the parameter where it lies on its segment. That parameter is found
// from the chord lengths to the neighbouring fit points. dist wraps indices modulo m, so a closed
// curve can look past either end.
std::vector<DV_Vector> NQ_SplinePoints::offsetPointsFitMode(double d) const {
    std::vector<DV_Vector> out;
    const std::vector<DV_Vector> P = solvingFitPoints();
    const int m = int(P.size());
    const int count = quadSegmentCount();
    auto dist = [&](int i, int j) {
        return P[std::size_t((i % m + m) % m)].distanceTo(P[std::size_t((j % m + m) % m)]);
    };
    auto add = [&](int k, double t) {
        DV_Vector S, C, E;
        if (segmentAt(k, S, C, E) != 3)
            return;
        const DV_Vector v = normalOffsetAt(S, C, E, t, d);
        if (v.valid)
            out.push_back(v);
    };
    if (data.closed) {
        // fit point i lies on the segment around control point i
        if (count != m)
            return out;
        // Example: chords of 3 and 1 on either side of fit point i give t = 0.75 on segment i + 1.
        // If the segment count differs from m, no points are produced.
        for (int i = 0; i < m; ++i)
            add(i + 1, dist(i - 1, i) / (dist(i - 1, i) + dist(i, i + 1)));
        return out;
    }
    // With three fit points and one segment, the curve's start, its end and the middle fit point
    // at its chord ratio are offset.
    if (count == 1 && m == 3) {
        add(1, 0.0);
        add(1, dist(0, 1) / (dist(0, 1) + dist(1, 2)));
        add(1, 1.0);
        return out;
    }
    // open: fit point j (1 .. m-2) lies on segment j
    if (m < 4 || count != m - 2)
        return out;
    add(1, 0.0);
    for (int j = 1; j <= m - 2; ++j) {
        // On the end segments the chord ratio uses weights of 0.5 and 2 on the outer chord; every
        // inner fit point uses the plain ratio.
        double t;
        if (j == 1)
            t = dist(0, 1) / (dist(0, 1) + 0.5 * dist(1, 2));
        else if (j == m - 2)
            t = dist(j - 1, j) / (dist(j - 1, j) + 2.0 * dist(j, j + 1));
        else
            t = dist(j - 1, j) / (dist(j - 1, j) + dist(j, j + 1));
        add(j, t);
    }
    add(count, 1.0);
    return out;
}

// In control-point mode the offset points are stored as fit points. The flag is cleared before
// update() and set again after it, so update() solves the new control points from those fit
// points.
bool NQ_SplinePoints::offsetInControlMode(const DV_Vector& coord, double distance) {
    const std::size_t n = data.controlPoints.size();
    if (n < 2)
        return false;
    if (!offsetSide(coord, distance))
        return false;
    if (n == 2) {
        // A two-point curve is replaced by the parallel line. If the line has zero length, the
        // curve is left unchanged and the call fails.
        NQ_SplinePointsData r = offsetLineData(data.controlPoints[0], data.controlPoints[1], distance);
        if (r.fitPoints.empty())
            return false;
        data = r;
        update();
        data.useControlPoints = true;
        return true;
    }
    if (data.closed && n < 3)
        return false;
    const std::vector<DV_Vector> pts = offsetPointsControlMode(distance);
    data.useControlPoints = false;
    data.fitPoints = pts;
    data.controlPoints.clear();
    update();
    data.useControlPoints = true;
    return true;
}

// This path needs at least two fit points as well as two control points.
bool NQ_SplinePoints::offsetInFitMode(const DV_Vector& coord, double distance) {
    const std::size_t n = data.controlPoints.size();
    if (data.fitPoints.size() < 2 || n < 2)
        return false;
    if (!offsetSide(coord, distance))
        return false;
    if (n == 2) {
        NQ_SplinePointsData r = offsetLineData(data.controlPoints[0], data.controlPoints[1], distance);
        if (r.fitPoints.empty())
            return false;
        data = r;
        update();
        return true;
    }
    if (data.closed && n < 3)
        return false;
    // The offset curve is re-interpolated through the shifted fit points, and its control points
    // are rebuilt by update().
    const std::vector<DV_Vector> pts = offsetPointsFitMode(distance);
    data.fitPoints = pts;
    data.controlPoints.clear();
    update();
    return true;
}

bool NQ_SplinePoints::offset(const DV_Vector& coord, double distance) {
    return data.useControlPoints ? offsetInControlMode(coord, distance)
                                 : offsetInFitMode(coord, distance);
}

std::vector<DV_Entity*> NQ_SplinePoints::offsetBothSidesFrom(const std::vector<DV_Vector>& left,
                                                             const std::vector<DV_Vector>& right,
                                                             bool controlMode) const {
    // Both new curves start in fit mode with the same closedness. addPoint drops a point equal to
    // the previous one, and update() solves the control points. A curve that came from
    // control-point mode is then switched back to that mode. The caller owns both curves, which
    // have no parent.
    auto* l = new NQ_SplinePoints(nullptr, NQ_SplinePointsData(data.closed, false));
    auto* r = new NQ_SplinePoints(nullptr, NQ_SplinePointsData(data.closed, false));
    for (const DV_Vector& p : left)
        l->addPoint(p);
    for (const DV_Vector& p : right)
        r->addPoint(p);
    for (NQ_SplinePoints* s : {l, r}) {
        s->update();
        if (controlMode)
            s->data.useControlPoints = true;
    }
    return {l, r};
}

std::vector<DV_Entity*> NQ_SplinePoints::offsetBothSidesInControlMode(double distance) const {
    return offsetBothSidesFrom(offsetPointsControlMode(distance), offsetPointsControlMode(-distance),
                               true);
}

std::vector<DV_Entity*> NQ_SplinePoints::offsetBothSidesInFitMode(double distance) const {
    return offsetBothSidesFrom(offsetPointsFitMode(distance), offsetPointsFitMode(-distance), false);
}

// An empty curve gives nothing, and a single point gives a circle. A two-point open line gives two
// parallel lines, which follow the source's mode after update(). A closed curve with fewer than
// three points gives nothing.
std::vector<DV_Entity*> NQ_SplinePoints::offsetBothSides(double distance) const {
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const std::size_t n = cp.size();
    if (n == 0)
        return {};
    if (!data.closed && n == 1)
        return {new DV_Circle(nullptr, DV_CircleData(cp[0], distance))};
    if (!data.closed && n == 2) {
        std::vector<DV_Entity*> out = offsetLineBothSides(cp[0], cp[1], distance);
        for (DV_Entity* e : out) {
            if (e->entityType() != DV2::EntitySplinePoints)
                continue;
            auto* s = static_cast<NQ_SplinePoints*>(e);
            s->update();
            if (data.useControlPoints)
                s->data.useControlPoints = true;
        }
        return out;
    }
    if (n < 3)
        return {};
    return data.useControlPoints ? offsetBothSidesInControlMode(distance)
                                 : offsetBothSidesInFitMode(distance);
}
