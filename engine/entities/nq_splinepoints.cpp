// Spline through points: data, curve model, control points from fit points, the helpers
// of one quadratic segment, bounds, length, sampling and transformations.

#include "engine/entities/nq_splinepoints.h"

#include <QPainterPath>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/base/dv_math.h"
#include "engine/entities/nq_splinepoints_detail.h"

using namespace nq_splinepoints_detail;

namespace {

// Limited sampling never makes fewer or more steps than these.
constexpr int kMinLimitedSteps = 3;
constexpr int kMaxLimitedSteps = 5000;
// $SPLINESEGS comes from drawing files: a wild value must not exhaust memory.
constexpr int kMaxPolylineSegs = 10000;
// Bisection steps when the closed-form arc-length inversion misses.
constexpr int kMaxBisection = 200;

// Equals asinh(u) + u sqrt(u^2 + 1), twice an antiderivative of sqrt(u^2 + 1); quadLength and
// quadParamAtLength express arc length as a difference of two of its values.
double arcPrimitive(double u) { return std::log(std::sqrt(u * u + 1.0) + u) + u * std::sqrt(u * u + 1.0); }

// One quadratic piece of the marking chain. Marking spacing follows the painter path's own
// length measure; asking it of each piece alone keeps every lookup local to that piece
// (a lookup on the whole path walks all pieces before it).
class SamplePiece {
public:
    // The path starts at s and bends through c to e; its length is measured once and cached, while
    // S and E serve the zero-length fallbacks.
    SamplePiece(const DV_Vector& s, const DV_Vector& c, const DV_Vector& e)
        : S(s.x, s.y, 0.0), E(e.x, e.y, 0.0), path(QPointF(s.x, s.y)) {
        path.quadTo(QPointF(c.x, c.y), QPointF(e.x, e.y));
        len = path.length();
    }
    double length() const { return len; }
    // The point `l` along the piece from its start.
    DV_Vector pointAtLength(double l) const {
        // a piece without length is a bare move in the path: nothing to measure along
        if (!(len > 0.0))
            return S;
        const QPointF q = path.pointAtPercent(path.percentAtLength(l));
        return DV_Vector(q.x(), q.y(), 0.0);
    }
    // A piece with length reads its end back from the path, so it comes from the same evaluation
    // as the samples; otherwise the stored E is used.
    DV_Vector end() const {
        if (!(len > 0.0))
            return E;
        const QPointF q = path.pointAtPercent(1.0);
        return DV_Vector(q.x(), q.y(), 0.0);
    }

private:
    DV_Vector S, E;
    QPainterPath path;
    double len = 0.0;
};

} // namespace

std::ostream& operator<<(std::ostream& os, const NQ_SplinePointsData& d) {
    os << "( closed: " << (d.closed ? 1 : 0) << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const NQ_SplinePoints& s) {
    os << " SplinePoints: " << s.getData() << "\n";
    return os;
}

// ---- construction and data ----

NQ_SplinePoints::NQ_SplinePoints(DV_EntityContainer* parent, const NQ_SplinePointsData& d)
    : DV_AtomicEntity(parent), data(d) {
    computeBounds();
}

DV_Entity* NQ_SplinePoints::clone() const {
    auto* c = new NQ_SplinePoints(*this);
    c->initId();
    return c;
}

// In control-point mode the user edits control points, otherwise fit points; startPoint, endPoint
// and referencePoints all read through this choice.
std::vector<DV_Vector>& NQ_SplinePoints::editablePoints() {
    return data.useControlPoints ? data.controlPoints : data.fitPoints;
}

const std::vector<DV_Vector>& NQ_SplinePoints::editablePoints() const {
    return data.useControlPoints ? data.controlPoints : data.fitPoints;
}

void NQ_SplinePoints::setClosed(bool closed) {
    data.closed = closed;
    update();
}

// Refused in control-point mode, and when the point lies within tolerance of the last fit point.
// Neither this nor removeLastPoint rebuilds control points or bounds, so update() must follow
// before the curve is read.
bool NQ_SplinePoints::addPoint(const DV_Vector& point) {
    if (data.useControlPoints)
        return false;
    if (!data.fitPoints.empty() && data.fitPoints.back().squaredTo(point) <= DV_Tolerance::Squared)
        return false;
    data.fitPoints.push_back(point);
    return true;
}

void NQ_SplinePoints::removeLastPoint() {
    if (!data.fitPoints.empty())
        data.fitPoints.pop_back();
}

void NQ_SplinePoints::appendControlPoint(const DV_Vector& point) { data.controlPoints.push_back(point); }

// Control points come first because computeBounds reads them.
void NQ_SplinePoints::update() {
    updateControlPoints();
    computeBounds();
}

// ---- control points from fit points ----

std::vector<DV_Vector> NQ_SplinePoints::solvingFitPoints() const {
    // Consecutive fit points within tolerance collapse into one, and a closed spline drops a last
    // point that repeats the first, so no chord in the system has zero length. Example: closed A,
    // A, B, C, A gives A, B, C.
    std::vector<DV_Vector> p;
    p.reserve(data.fitPoints.size());
    for (const DV_Vector& v : data.fitPoints) {
        if (p.empty() || p.back().squaredTo(v) > DV_Tolerance::Squared)
            p.push_back(v);
    }
    if (data.closed && p.size() > 1 && p.back().squaredTo(p.front()) <= DV_Tolerance::Squared)
        p.pop_back();
    return p;
}

void NQ_SplinePoints::updateControlPoints() {
    if (data.useControlPoints)
        return;
    data.controlPoints.clear();
    const std::vector<DV_Vector> P = solvingFitPoints();
    const int m = int(P.size());
    // A closed spline with fewer than three points keeps them as control points; segmentAt gives
    // no segment for them and length() returns 0.
    if (data.closed && m < 3) {
        data.controlPoints = P;
        return;
    }
    // Up to three open points need no system: the ends are control points, and three points add
    // one middle control point so that a single quadratic passes through P[1].
    if (!data.closed && m < 4) {
        if (m >= 1)
            data.controlPoints.push_back(P[0]);
        if (m == 3) {
            const double d01 = P[0].distanceTo(P[1]);
            const double d12 = P[1].distanceTo(P[2]);
            // P[1] is met at the chord-length parameter t; if t falls outside the allowed range no
            // middle point is added, leaving a straight piece from P[0] to P[2].
            const double t = d01 / (d01 + d12);
            if (t >= ParamLow && t <= ParamHigh) {
                const double u = 1.0 - t;
                // Solves u^2 P0 + 2tu c + t^2 P2 = P1 for c. Example: P0 (0,0), P1 (1,1), P2 (2,0)
                // give t = 0.5 and c = (1,2), and the curve at t = 0.5 is (1,1).
                DV_Vector c = P[1] - P[0] * (u * u) - P[2] * (t * t);
                c = c / t;
                c = c / u;
                c = c / 2.0;
                data.controlPoints.push_back(c);
            }
        }
        if (m >= 2)
            data.controlPoints.push_back(P[std::size_t(m - 1)]);
        return;
    }

    const bool closed = data.closed;
    // A closed spline has one unknown per fit point. An open one uses its end fit points directly
    // as control points, leaving m - 2 interior unknowns, so it ends with m control points and m -
    // 2 segments.
    const int N = closed ? m : m - 2;
    // Indices wrap modulo m, so the closed rows can ask for d(-1, 0) and d(m-1, m).
    auto d = [&](int i, int j) {
        return P[std::size_t((i % m + m) % m)].distanceTo(P[std::size_t((j % m + m) % m)]);
    };
    const std::size_t size = static_cast<std::size_t>(N);
    std::vector<double> t(size);
    if (closed) {
        for (int i = 0; i < N; ++i)
            t[std::size_t(i)] = d(i - 1, i) / (d(i - 1, i) + d(i, i + 1));
    } else {
        // Half and double weight at the ends: the first and last segments start or end at a
        // fit point instead of a midpoint.
        t[0] = d(0, 1) / (d(0, 1) + 0.5 * d(1, 2));
        for (int i = 1; i < N - 1; ++i)
            t[std::size_t(i)] = d(i, i + 1) / (d(i, i + 1) + d(i + 1, i + 2));
        t[std::size_t(N - 1)] = d(N - 1, N) / (d(N - 1, N) + 2.0 * d(N, N + 1));
    }
    std::vector<double> a(size), b(size), c(size);
    std::vector<DV_Vector> r(size);
    // Row i requires the piece from mid(X[i-1],X[i]) through X[i] to mid(X[i],X[i+1]) to pass
    // through its fit point at t; expanding the Bernstein form gives a X[i-1] + b X[i] + c X[i+1].
    // The right-hand sides are flattened to z = 0.
    for (int i = 0; i < N; ++i) {
        const double ti = t[std::size_t(i)];
        const double u = 1.0 - ti;
        a[std::size_t(i)] = u * u / 2.0;
        c[std::size_t(i)] = ti * ti / 2.0;
        b[std::size_t(i)] = a[std::size_t(i)] + 2.0 * ti * u + c[std::size_t(i)];
        const DV_Vector& q = closed ? P[std::size_t(i)] : P[std::size_t(i + 1)];
        r[std::size_t(i)] = DV_Vector(q.x, q.y, 0.0);
    }
    // The first open piece starts at P[0] and the last ends at P[m-1] rather than at midpoints.
    // Their known terms move to the right-hand side, b loses the half weight of the missing
    // neighbour, and a[0] and c[N-1] drop to zero.
    if (!closed) {
        const double t0 = t[0], u0 = 1.0 - t0;
        b[0] = 2.0 * t0 * u0 + t0 * t0 / 2.0;
        r[0] = r[0] - DV_Vector(P[0].x, P[0].y, 0.0) * (u0 * u0);
        a[0] = 0.0;
        const double tn = t[std::size_t(N - 1)], un = 1.0 - tn;
        b[std::size_t(N - 1)] = un * un / 2.0 + 2.0 * tn * un;
        const DV_Vector& last = P[std::size_t(m - 1)];
        r[std::size_t(N - 1)] = r[std::size_t(N - 1)] - DV_Vector(last.x, last.y, 0.0) * (tn * tn);
        c[std::size_t(N - 1)] = 0.0;
    }
    std::vector<DV_Vector> X;
    // On failure controlPoints stay cleared, leaving the spline with no segments until a later
    // update succeeds.
    if (!factorSystem(a, b, c, r, closed, X))
        return;
    if (!closed)
        data.controlPoints.push_back(P[0]);
    data.controlPoints.insert(data.controlPoints.end(), X.begin(), X.end());
    if (!closed)
        data.controlPoints.push_back(P[std::size_t(m - 1)]);
}

bool NQ_SplinePoints::factorSystem(const std::vector<double>& a, const std::vector<double>& b,
                                   const std::vector<double>& c, const std::vector<DV_Vector>& r,
                                   bool closed, std::vector<DV_Vector>& x) {
    // Every failure leaves x empty; a closed system needs three rows, an open one two, and all
    // four vectors must have the same size.
    const int n = int(b.size());
    x.clear();
    if (n < (closed ? 3 : 2) || int(a.size()) != n || int(c.size()) != n || int(r.size()) != n)
        return false;

    // Thomas elimination; the matrix is diagonally dominant (b - a - c = 2t(1-t) > 0), so no
    // pivoting is needed.
    auto thomas = [n](const std::vector<double>& sub, const std::vector<double>& diag,
                      const std::vector<double>& sup, const std::vector<DV_Vector>& rhs,
                      std::vector<DV_Vector>& out) {
        const std::size_t size = static_cast<std::size_t>(n);
        std::vector<double> cp(size);
        std::vector<DV_Vector> dp(size);
        // A pivot no larger than DV_Tolerance::Squared stops the elimination with false rather
        // than dividing by it.
        double m = diag[0];
        if (!(std::fabs(m) > DV_Tolerance::Squared))
            return false;
        cp[0] = sup[0] / m;
        dp[0] = rhs[0] / m;
        for (int i = 1; i < n; ++i) {
            m = diag[std::size_t(i)] - sub[std::size_t(i)] * cp[std::size_t(i - 1)];
            if (!(std::fabs(m) > DV_Tolerance::Squared))
                return false;
            cp[std::size_t(i)] = sup[std::size_t(i)] / m;
            dp[std::size_t(i)] = (rhs[std::size_t(i)] - dp[std::size_t(i - 1)] * sub[std::size_t(i)]) * (1.0 / m);
        }
        out.assign(size, DV_Vector(0.0, 0.0, 0.0));
        out[std::size_t(n - 1)] = dp[std::size_t(n - 1)];
        for (int i = n - 2; i >= 0; --i)
            out[std::size_t(i)] = dp[std::size_t(i)] - out[std::size_t(i + 1)] * cp[std::size_t(i)];
        return true;
    };

    bool ok = false;
    if (!closed) {
        ok = thomas(a, b, c, r, x);
    } else {
        // Cyclic system: the corners a[0] (row 0, column n-1) and c[n-1] (row n-1, column 0)
        // are taken out by a rank-one correction (Sherman-Morrison).
        const double beta = a[0];
        // gamma = -b[0] doubles the first diagonal entry instead of cancelling it. With u =
        // (gamma, 0, ..., alpha) and v = (1, 0, ..., beta/gamma), bb + u v^T rebuilds the cyclic
        // matrix, so x = y - z (v.y) / (1 + v.z), where bb y = r and bb z = u.
        const double alpha = c[std::size_t(n - 1)];
        const double gamma = -b[0];
        std::vector<double> bb = b;
        bb[0] = b[0] - gamma;
        bb[std::size_t(n - 1)] = b[std::size_t(n - 1)] - alpha * beta / gamma;
        std::vector<DV_Vector> u(std::size_t(n), DV_Vector(0.0, 0.0, 0.0));
        // u fills both coordinates only because thomas works on vectors; afterwards only the x
        // components of z are read.
        u[0] = DV_Vector(gamma, gamma, 0.0);
        u[std::size_t(n - 1)] = DV_Vector(alpha, alpha, 0.0);
        std::vector<DV_Vector> z;
        ok = thomas(a, bb, c, r, x) && thomas(a, bb, c, u, z);
        if (ok) {
            // x and y share the matrix; the correction is the same number for both.
            const double denom = 1.0 + z[0].x + beta * z[std::size_t(n - 1)].x / gamma;
            if (!(std::fabs(denom) > DV_Tolerance::Squared))
                return false;
            const double fx = (x[0].x + beta * x[std::size_t(n - 1)].x / gamma) / denom;
            const double fy = (x[0].y + beta * x[std::size_t(n - 1)].y / gamma) / denom;
            for (int i = 0; i < n; ++i) {
                x[std::size_t(i)].x -= fx * z[std::size_t(i)].x;
                x[std::size_t(i)].y -= fy * z[std::size_t(i)].x;
            }
        }
    }
    if (!ok) {
        x.clear();
        return false;
    }
    // A single non-finite coordinate rejects the whole solution; accepted points get z = 0.
    for (DV_Vector& v : x) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            x.clear();
            return false;
        }
        v = DV_Vector(v.x, v.y, 0.0);
    }
    return true;
}

// ---- curve model ----

int NQ_SplinePoints::segmentAt(int k, DV_Vector& S, DV_Vector& C, DV_Vector& E) const {
    // Returns how many of S, C, E are set: 0 none, 1 a lone point, 2 a straight piece, 3 a
    // quadratic. Segments count from 1. In a closed spline, segment k bends at control point k-1
    // between the midpoints to its neighbours, wrapping around. With four or more open points,
    // inner joints are midpoints. Example n = 4: k = 1 is cp0, cp1, mid(cp1,cp2); k = 2 is
    // mid(cp1,cp2), cp2, cp3.
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const int n = int(cp.size());
    if (data.closed) {
        if (n < 3 || k < 1 || k > n)
            return 0;
        C = cp[std::size_t(k - 1)];
        S = midOf(cp[std::size_t((k - 2 + n) % n)], C);
        E = midOf(C, cp[std::size_t(k % n)]);
        return 3;
    }
    if (k <= 0 || n == 0)
        return 0;
    if (n == 1) {
        S = cp[0];
        return 1;
    }
    if (n == 2) {
        S = cp[0];
        E = cp[1];
        return 2;
    }
    if (n == 3) {
        S = cp[0];
        C = cp[1];
        E = cp[2];
        return 3;
    }
    if (k > n - 1)
        return 0;
    S = (k == 1) ? cp[0] : midOf(cp[std::size_t(k - 1)], cp[std::size_t(k)]);
    C = cp[std::size_t(k)];
    E = (k >= n - 2) ? cp[std::size_t(n - 1)] : midOf(cp[std::size_t(k)], cp[std::size_t(k + 1)]);
    return 3;
}

// One segment per control point when closed, n - 2 when open, none below three.
int NQ_SplinePoints::quadSegmentCount() const {
    const int n = int(data.controlPoints.size());
    if (n < 3)
        return 0;
    return data.closed ? n : n - 2;
}

std::vector<DV_Vector> NQ_SplinePoints::polylinePoints() const {
    std::vector<DV_Vector> out;
    // Each quadratic gives segs points at t = 0, 1/segs, ... without t = 1, where the next one
    // starts. An open curve then appends its last end. Example: the default of 8 with two open
    // segments gives 17 points. A value below 1 leaves only each start.
    int segs = getGraphicVariableInt("$SPLINESEGS", 8);
    segs = std::min(segs, kMaxPolylineSegs);
    const int n = int(data.controlPoints.size());
    int count = quadSegmentCount();
    if (count == 0 && n == 2)
        count = 1;  // the straight piece
    DV_Vector S, C, E, lastEnd(false);
    for (int k = 1; k <= count; ++k) {
        const int kind = segmentAt(k, S, C, E);
        if (kind == 3 && segs >= 1) {
            for (int j = 0; j < segs; ++j)
                out.push_back(quadPointAt(S, C, E, double(j) / segs));
        } else if (kind >= 2) {
            out.push_back(S);
        }
        if (kind >= 2)
            lastEnd = E;
    }
    if (!data.closed && lastEnd.valid)
        out.push_back(lastEnd);
    return out;
}

// ---- one quadratic segment ----

DV_Vector NQ_SplinePoints::quadPointAt(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E,
                                       double t) {
    const double u = 1.0 - t;
    return DV_Vector(u * u * S.x + 2.0 * t * u * C.x + t * t * E.x,
                     u * u * S.y + 2.0 * t * u * C.y + t * t * E.y,
                     u * u * S.z + 2.0 * t * u * C.z + t * t * E.z);
}

DV_Vector NQ_SplinePoints::quadTangentAt(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E,
                                         double t) {
    // The derivative is 2(D0 (1-t) + D1 t), and normalising drops the 2. When D0 equals D1 the
    // speed is constant and the chord S to E gives the direction; a near-zero length yields an
    // invalid vector.
    const DV_Vector D0 = C - S;
    const DV_Vector D1 = E - C;
    if ((D1 - D0).squared() > DV_Tolerance::Squared) {
        const DV_Vector v = D0 * (1.0 - t) + D1 * t;
        const double l = v.magnitude();
        if (l < DV_Tolerance::Length)
            return DV_Vector(false);
        return v * (1.0 / l);
    }
    const DV_Vector d = E - S;
    const double l = d.magnitude();
    if (l <= DV_Tolerance::Length)
        return DV_Vector(false);
    return d * (1.0 / l);
}

namespace {

// With V0 = 2(C - S) and A = 2(E - 2C + S), the derivative is V0 + A t and its squared length is b
// t^2 + 2 d t + c; e = bc - d^2 is zero when V0 and A are parallel, meaning a straight segment.
struct QuadSpeedForm {
    double b, c, d, e;
};

QuadSpeedForm quadSpeedForm(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E) {
    const DV_Vector V0 = (C - S) * 2.0;
    const DV_Vector A = (E - C) * 2.0 - V0;
    QuadSpeedForm f;
    f.b = A.x * A.x + A.y * A.y;
    f.c = V0.x * V0.x + V0.y * V0.y;
    f.d = V0.x * A.x + V0.y * A.y;
    f.e = f.b * f.c - f.d * f.d;
    return f;
}

// Length along a straight (collinear) segment with speed |sqrt(b) t + d / sqrt(b)|: a
// control point beyond the ends makes the segment run back over itself, which still
// counts as length.
double straightLength(const QuadSpeedForm& f, double t0, double t1) {
    // G integrates the signed speed; its sign flips at turn, so the interval is split there.
    // Example: S (0,0), C (2,0), E (1,0) give b = 36, d = -24, turn = 2/3, G = 3t^2 - 4t and
    // length 4/3 + 1/3 = 5/3.
    const double sb = std::sqrt(f.b);
    auto G = [&](double t) { return sb * t * t / 2.0 + f.d / sb * t; };
    const double turn = -f.d / f.b;  // where the speed is zero
    const double lo = std::min(t0, t1), hi = std::max(t0, t1);
    double len;
    if (turn > lo && turn < hi)
        len = std::fabs(G(turn) - G(lo)) + std::fabs(G(hi) - G(turn));
    else
        len = std::fabs(G(hi) - G(lo));
    return t1 >= t0 ? len : -len;
}

} // namespace

double NQ_SplinePoints::quadLength(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E,
                                   double t0, double t1) {
    // In the curved case u = (b t + d) / sqrt(e) turns the speed into sqrt(e / b) sqrt(u^2 + 1),
    // which yields the factor e / (2 b sqrt b). A tiny b means constant speed sqrt(c); the
    // remaining segments are straight but may turn back. The result is negative when t1 < t0.
    const QuadSpeedForm f = quadSpeedForm(S, C, E);
    if (f.e > DV_Tolerance::Length) {
        const double s = std::sqrt(f.e);
        const double u0 = (f.b * t0 + f.d) / s;
        const double u1 = (f.b * t1 + f.d) / s;
        return (arcPrimitive(u1) - arcPrimitive(u0)) * f.e / (2.0 * f.b * std::sqrt(f.b));
    }
    if (f.b < DV_Tolerance::Length)
        return std::sqrt(f.c) * (t1 - t0);
    return straightLength(f, t0, t1);
}

double NQ_SplinePoints::quadParamAtLength(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E,
                                          double t0, double L) {
    const QuadSpeedForm f = quadSpeedForm(S, C, E);
    double t = 1e10;
    if (f.e > DV_Tolerance::Length) {
        const double se = std::sqrt(f.e);
        const double sb = std::sqrt(f.b);
        auto u = [&](double tt) { return (f.b * tt + f.d) / se; };
        // The target is arcPrimitive(u(t)) = K. Roots from DV_Math::quarticSolver map back to
        // parameters and are kept only if they beat the start, whose error is |L|; three Newton
        // steps with the true speed then refine the result.
        const double K = arcPrimitive(u(t0)) + 2.0 * f.b * sb * L / f.e;
        t = t0;
        double best = std::fabs(L);
        for (double x : DV_Math::quarticSolver({0.0, 0.0, 2.0 * K, -K * K})) {
            const double cand = (se * x - f.d) / f.b;
            const double diff = std::fabs(L - quadLength(S, C, E, t0, cand));
            if (std::isfinite(cand) && diff < best) {
                best = diff;
                t = cand;
            }
        }
        for (int i = 0; i < 3; ++i) {
            const double speed = se * std::sqrt(u(t) * u(t) + 1.0) / sb;
            if (std::fabs(speed) <= DV_Tolerance::Length)
                continue;
            t -= (quadLength(S, C, E, t0, t) - L) / speed;
        }
    } else if (f.b < DV_Tolerance::Length) {
        // If c is tiny as well, all three points coincide and there is no answer.
        t = f.c > DV_Tolerance::Length ? t0 + L / std::sqrt(f.c) : 1e10;
    } else {
        // The coefficients are those of G(t) - G(t0) - L divided by h. This ignores a turn back,
        // so of two roots, the one whose real quadLength lies closer to L wins.
        const double sb = std::sqrt(f.b);
        const double h = sb / 2.0;
        const std::vector<double> roots =
            DV_Math::quadraticSolver({2.0 * f.d / f.b, (-L - h * t0 * t0 - (f.d / sb) * t0) / h});
        if (!roots.empty()) {
            t = roots[0];
            if (roots.size() > 1 &&
                std::fabs(quadLength(S, C, E, t0, roots[1]) - L) <
                    std::fabs(quadLength(S, C, E, t0, t) - L))
                t = roots[1];
        }
    }

    // Within the segment the answer must lie in [t0, 1]: where the closed form misses
    // (near-straight segments, rounding) the length is inverted by bisection.
    const double total = quadLength(S, C, E, t0, 1.0);
    // Bisection runs only when L lies within the remaining length and t0 lies in [0, 1]. There the
    // length from t0 grows with t, so halving converges. Any other request returns the closed-form
    // t, and that may be 1e10.
    if (L >= 0.0 && L <= total + DV_Tolerance::Fine && t0 >= 0.0 && t0 <= 1.0) {
        const double tol = DV_Tolerance::Fine * (1.0 + L);
        const bool good = std::isfinite(t) && t >= t0 - DV_Tolerance::Fine && t <= 1.0 + DV_Tolerance::Fine &&
                          std::fabs(quadLength(S, C, E, t0, t) - L) <= tol;
        if (!good) {
            double lo = t0, hi = 1.0;
            for (int i = 0; i < kMaxBisection && hi - lo > 1e-15; ++i) {
                const double m = 0.5 * (lo + hi);
                if (quadLength(S, C, E, t0, m) < L)
                    lo = m;
                else
                    hi = m;
            }
            t = 0.5 * (lo + hi);
        }
    }
    return t;
}

DV_Vector NQ_SplinePoints::quadSubControl(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E,
                                          double a, double b) {
    // The blossom of the segment: the control point of its sub-curve from a to b. The pair 0, 1
    // gives C back, and a = b gives the curve point.
    return S * ((1.0 - a) * (1.0 - b)) + C * (a * (1.0 - b) + b * (1.0 - a)) + E * (a * b);
}

void NQ_SplinePoints::quadExtendBounds(NQ_SplinePoints& entity, const DV_Vector& S,
                                       const DV_Vector& C, const DV_Vector& E) {
    // Each of x and y may add one interior extremum at t = (s - c)/(s - 2c + e), where its
    // derivative vanishes; a near-zero denominator means a linear coordinate. Example: s = 0, c =
    // 2, e = 0 gives t = 0.5 and 1. z uses only the end values.
    DV_Vector lo = DV_Vector::minimum(S, E);
    DV_Vector hi = DV_Vector::maximum(S, E);
    auto extreme = [](double s, double c, double e, double& l, double& h) {
        const double den = s - 2.0 * c + e;
        if (std::fabs(den) <= DV_Tolerance::Length)
            return;
        const double t = (s - c) / den;
        if (t > ParamLow && t < ParamHigh) {
            const double v = 2.0 * c * t * (1.0 - t) + (1.0 - t) * (1.0 - t) * s + t * t * e;
            l = std::min(l, v);
            h = std::max(h, v);
        }
    };
    extreme(S.x, C.x, E.x, lo.x, hi.x);
    extreme(S.y, C.y, E.y, lo.y, hi.y);
    entity.m_minV = DV_Vector::minimum(entity.m_minV, lo);
    entity.m_maxV = DV_Vector::maximum(entity.m_maxV, hi);
}

// ---- bounds, length, sampling ----

void NQ_SplinePoints::computeBounds() {
    // Bounds stay invalid with no control points, or with one point on a closed spline. One open
    // point is its own box, and two points give their box. More points give the union of all
    // segment boxes.
    m_minV = DV_Vector(false);
    m_maxV = DV_Vector(false);
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const std::size_t n = cp.size();
    if (n == 0)
        return;
    if (n == 1) {
        if (!data.closed) {
            m_minV = cp[0];
            m_maxV = cp[0];
        }
        return;
    }
    if (n == 2) {
        m_minV = DV_Vector::minimum(cp[0], cp[1]);
        m_maxV = DV_Vector::maximum(cp[0], cp[1]);
        return;
    }
    DV_Vector S, C, E;
    for (int k = 1; k <= quadSegmentCount(); ++k) {
        if (segmentAt(k, S, C, E) == 3)
            quadExtendBounds(*this, S, C, E);
    }
}

double NQ_SplinePoints::length() const {
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const std::size_t n = cp.size();
    if (n < 2 || (data.closed && n < 3))
        return 0.0;
    if (n == 2)
        return cp[0].distanceTo(cp[1]);
    double sum = 0.0;
    DV_Vector S, C, E;
    for (int k = 1; k <= quadSegmentCount(); ++k) {
        if (segmentAt(k, S, C, E) == 3)
            sum += quadLength(S, C, E, 0.0, 1.0);
    }
    return sum;
}

DV_VectorSolutions NQ_SplinePoints::samplePoints(double step, bool limitStep) const {
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const std::size_t n = cp.size();
    std::vector<DV_Vector> chain;
    // Joints sit at even and control points at odd indices, so piece j is chain[2j..2j+2],
    // matching segmentAt. Example, open n = 4: cp0, cp1, mid(cp1,cp2), cp2, cp3. A closed chain
    // starts and ends at mid(cp[n-1], cp0).
    if (n == 2) {
        chain = cp;
    } else if (n >= 3 && !data.closed) {
        chain.push_back(cp[0]);
        chain.push_back(cp[1]);
        for (std::size_t k = 1; k + 2 < n; ++k) {
            chain.push_back(midOf(cp[k], cp[k + 1]));
            chain.push_back(cp[k + 1]);
        }
        chain.push_back(cp[n - 1]);
    } else if (n >= 3 && data.closed) {
        chain.push_back(midOf(cp[n - 1], cp[0]));
        for (std::size_t k = 0; k < n; ++k) {
            chain.push_back(cp[k]);
            chain.push_back(midOf(cp[k], cp[(k + 1) % n]));
        }
    }
    if (chain.size() < 3)
        return DV_VectorSolutions(chain);

    // One walk over the pieces with a running length: each sample is placed inside its own
    // piece, so the cost grows with pieces + samples, not with their product.
    std::vector<SamplePiece> pieces;
    pieces.reserve(chain.size() / 2);
    double total = 0.0;
    for (std::size_t i = 2; i < chain.size(); i += 2) {
        pieces.emplace_back(chain[i - 2], chain[i - 1], chain[i]);
        total += pieces.back().length();
    }

    DV_VectorSolutions out;
    auto add = [&](const DV_Vector& v) { out.push_back(DV_Vector(v.x, v.y, 0.0)); };
    const DV_Vector curveEnd = pieces.back().end();
    if (!std::isfinite(total) || total <= 0.0) {
        add(chain.front());
        add(curveEnd);
        return out;
    }
    // A step that is zero, negative or not a number would never advance: such a request
    // gets the finest limited sampling instead.
    if (!std::isfinite(step) || step <= 0.0)
        step = total / kMaxLimitedSteps;
    std::size_t steps;
    if (limitStep) {
        // The step is evened out to total / k. Example: total 10 and step 3 give k = 3, samples at
        // 0, 3.33 and 6.67, then the end: four points.
        const double k = std::clamp(std::floor(total / step), double(kMinLimitedSteps),
                                    double(kMaxLimitedSteps));
        steps = std::size_t(k);
        step = total / k;
    } else {
        steps = DV_Entity::sampleSteps(total, step);
        if (steps >= DV_Entity::maxSamplePoints)
            step = total / double(DV_Entity::maxSamplePoints);
    }
    out.getVector().reserve(std::min(steps, DV_Entity::maxSamplePoints) + 1);
    std::size_t piece = 0;
    double before = 0.0;  // length of the pieces ahead of `piece`
    // piece and before only move forward because s grows; the piece index never passes the last
    // piece, so rounding near the end stays inside it.
    for (std::size_t i = 0; i < DV_Entity::maxSamplePoints; ++i) {
        const double s = step * double(i);
        if (!(s < total))
            break;
        // a sample on a joint belongs to the piece that ends there
        while (piece + 1 < pieces.size() && s > before + pieces[piece].length()) {
            before += pieces[piece].length();
            ++piece;
        }
        add(pieces[piece].pointAtLength(s - before));
    }
    add(curveEnd);
    return out;
}

// ---- end points and directions ----

DV_Vector NQ_SplinePoints::startPoint() const {
    // Ends come from the editable list, not the solved curve; in fit mode that is the raw first
    // fit point. A closed spline or an empty list has no ends.
    const std::vector<DV_Vector>& p = editablePoints();
    if (data.closed || p.empty())
        return DV_Vector(false);
    return p.front();
}

DV_Vector NQ_SplinePoints::endPoint() const {
    const std::vector<DV_Vector>& p = editablePoints();
    if (data.closed || p.empty())
        return DV_Vector(false);
    return p.back();
}

// A closed spline measures from the joint mid(cp[n-1], cp0): toward cp0 for the start and toward
// cp[n-1] for the end. The open end direction points from the last control point back to the one
// before it.
double NQ_SplinePoints::startDirection() const {
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const std::size_t n = cp.size();
    if (n < 2 || (data.closed && n < 3))
        return 0.0;
    if (data.closed)
        return midOf(cp[n - 1], cp[0]).angleTo(cp[0]);
    return cp[0].angleTo(cp[1]);
}

double NQ_SplinePoints::endDirection() const {
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const std::size_t n = cp.size();
    if (n < 2 || (data.closed && n < 3))
        return 0.0;
    if (data.closed)
        return midOf(cp[n - 1], cp[0]).angleTo(cp[n - 1]);
    return cp[n - 1].angleTo(cp[n - 2]);
}

DV_VectorSolutions NQ_SplinePoints::referencePoints() const {
    return DV_VectorSolutions(editablePoints());
}

// ---- transformations ----

void NQ_SplinePoints::reverseDirection() {
    // update then derives control points again from the reversed fit points in fit mode.
    if (data.fitPoints.size() >= 2)
        std::reverse(data.fitPoints.begin(), data.fitPoints.end());
    if (data.controlPoints.size() >= 2)
        std::reverse(data.controlPoints.begin(), data.controlPoints.end());
    update();
}

void NQ_SplinePoints::transform(const double* matrix, const double* offset) {
    // Both lists are transformed, yet in fit mode update replaces the control points with ones
    // solved from the new fit points; this holds for every transformation below.
    transformPoints(data.fitPoints, matrix, offset);
    transformPoints(data.controlPoints, matrix, offset);
    update();
}

void NQ_SplinePoints::move(const DV_Vector& offset) {
    for (DV_Vector& p : data.fitPoints)
        p.move(offset);
    for (DV_Vector& p : data.controlPoints)
        p.move(offset);
    update();
}

void NQ_SplinePoints::shear(const DV_Vector& base, double angleX, double angleY) {
    shearPoints(data.fitPoints, base, angleX, angleY);
    shearPoints(data.controlPoints, base, angleX, angleY);
    update();
}

void NQ_SplinePoints::rotate(const DV_Vector& center, double angle) {
    if (std::fabs(angle) < DV_Tolerance::Length)
        return;
    const DV_Vector av(angle);
    rotatePoints(data.fitPoints, center, av);
    rotatePoints(data.controlPoints, center, av);
    update();
}

void NQ_SplinePoints::scale(const DV_Vector& center, const DV_Vector& factor) {
    scalePoints(data.fitPoints, center, factor);
    scalePoints(data.controlPoints, center, factor);
    update();
}

void NQ_SplinePoints::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    mirrorPoints(data.fitPoints, axisPoint1, axisPoint2);
    mirrorPoints(data.controlPoints, axisPoint1, axisPoint2);
    update();
}

// Every point of either list within DV_Tolerance::Grip of ref moves, so coinciding points travel
// together.
void NQ_SplinePoints::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    for (DV_Vector& p : data.fitPoints)
        if (ref.distanceTo(p) < DV_Tolerance::Grip)
            p.move(offset);
    for (DV_Vector& p : data.controlPoints)
        if (ref.distanceTo(p) < DV_Tolerance::Grip)
            p.move(offset);
    update();
}
