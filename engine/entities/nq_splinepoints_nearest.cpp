// Spline through points: nearest points, equal divisions, tangent at a pick, cutting.

#include "engine/entities/nq_splinepoints.h"

#include <cmath>
#include <iostream>

#include "engine/base/dv_math.h"
#include "engine/entities/nq_splinepoints_detail.h"

using namespace nq_splinepoints_detail;

namespace {

// The evenly spaced quadratic of a straight edge: its nearest point is the edge's.
double edgeNearest(const DV_Vector& P, const DV_Vector& A, const DV_Vector& B, double* dist2) {
    // A middle control point at the edge's midpoint makes the quadratic's t² term vanish, so
    // quadNearest falls through to its linear root; dist2 receives a squared distance.
    return NQ_SplinePoints::quadNearest(P, A, midOf(A, B), B, dist2);
}

} // namespace

// Projects P onto S–E and returns the clamped parameter; *dist gets the true, not squared,
// distance. Example: S (0,0), E (10,0), P (4,3) gives t 0.4, foot (4,0) and distance 3.
double NQ_SplinePoints::lineNearest(const DV_Vector& P, const DV_Vector& S, const DV_Vector& E,
                                    double* dist) {
    const DV_Vector d = E - S;
    const double L2 = d.dotP3(d);
    // A degenerate segment is treated as the single point S, at parameter 0.
    if (L2 < DV_Tolerance::Length) {
        if (dist)
            *dist = (P - S).magnitude();
        return 0.0;
    }
    double t = (P - S).dotP(d) / L2;
    DV_Vector q;
    // Parameters past ParamLow or ParamHigh snap to exactly 0 or 1, so a foot just beyond an end
    // reports that endpoint.
    if (t < ParamLow) {
        t = 0.0;
        q = S;
    } else if (t > ParamHigh) {
        t = 1.0;
        q = E;
    } else {
        q = S * (1.0 - t) + E * t;
    }
    if (dist)
        *dist = (P - q).magnitude();
    return t;
}

// Finds the nearest parameter on the quadratic Bezier S, C, E and reports the squared distance.
// With Q(t)=S+2Bt+At² and W=S−P, the condition (Q−P)·Q′=0 expands to a2·t³ + 3ab·t² + k1·t + k0 =
// 0.
double NQ_SplinePoints::quadNearest(const DV_Vector& P, const DV_Vector& S, const DV_Vector& C,
                                    const DV_Vector& E, double* dist2) {
    const DV_Vector A = E - C * 2.0 + S;
    const DV_Vector B = C - S;
    const DV_Vector W = S - P;
    const double a2 = A.dotP(A);
    const double ab = A.dotP(B);
    const double k1 = 2.0 * B.dotP(B) + W.dotP(A);
    const double k0 = W.dotP(B);
    std::vector<double> roots;
    // The cubic is divided by its leading coefficient. If A is nearly zero (the curve is straight
    // and evenly spaced), the equation drops to a quadratic, then to a linear one. If every
    // coefficient vanishes, only the endpoints decide.
    if (a2 > DV_Tolerance::Length)
        roots = DV_Math::cubicSolver({3.0 * ab / a2, k1 / a2, k0 / a2});
    else if (std::fabs(3.0 * ab) > DV_Tolerance::Length)
        roots = DV_Math::quadraticSolver({k1 / (3.0 * ab), k0 / (3.0 * ab)});
    else if (std::fabs(k1) > DV_Tolerance::Length)
        roots.push_back(-k0 / k1);

    bool held = false;
    double bestT = 0.0, best2 = 0.0;
    for (double r : roots) {
        if (!std::isfinite(r))
            continue;
        double t;
        DV_Vector q;
        if (r < ParamLow) {
            t = 0.0;
            q = S;
        } else if (r > ParamHigh) {
            t = 1.0;
            q = E;
        } else {
            t = r;
            q = quadPointAt(S, C, E, r);
        }
        const double d2 = (q - P).dotP3(q - P);
        if (!held || d2 < best2) {
            held = true;
            bestT = t;
            best2 = d2;
        }
    }
    // Both endpoints are compared every time, because the stationary points may be maxima or may
    // lie outside [0,1].
    const double dS = (S - P).dotP3(S - P);
    if (!held || dS < best2) {
        held = true;
        bestT = 0.0;
        best2 = dS;
    }
    const double dE = (E - P).dotP3(E - P);
    // On a tie, the earlier candidate is kept.
    if (dE < best2) {
        bestT = 1.0;
        best2 = dE;
    }
    if (dist2)
        *dist2 = best2;
    return bestT;
}

// Returns the 1-based number of the nearest quadratic segment, with its parameter in t and the
// true distance in dist. An open spline returns 0 for one point (t untouched), 1 for two points (t
// from lineNearest) and -1 when empty. A closed spline with fewer than three points also returns
// -1.
int NQ_SplinePoints::nearestSegment(const DV_Vector& P, double* dist, double& t) const {
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const int n = int(cp.size());
    if (!data.closed) {
        if (n == 0)
            return -1;
        if (n == 1) {
            if (dist)
                *dist = (P - cp[0]).magnitude();
            return 0;
        }
        if (n == 2) {
            t = lineNearest(P, cp[0], cp[1], dist);
            return 1;
        }
    } else if (n < 3) {
        return -1;
    }
    int bestK = -1;
    double best2 = 0.0, bestT = 0.0;
    DV_Vector S, C, E;
    // Only segments that segmentAt reports as kind 3 compete; on equal distances the
    // lower-numbered segment wins.
    for (int k = 1; k <= quadSegmentCount(); ++k) {
        if (segmentAt(k, S, C, E) != 3)
            continue;
        double d2 = 0.0;
        const double tk = quadNearest(P, S, C, E, &d2);
        if (bestK < 0 || d2 < best2) {
            bestK = k;
            best2 = d2;
            bestT = tk;
        }
    }
    if (bestK < 0)
        return -1;
    t = bestT;
    if (dist)
        *dist = std::sqrt(best2);
    return bestK;
}

// Finds the nearest straight edge between consecutive control points. Edges are numbered from 0 by
// their first point, unlike nearestSegment's 1-based segments, so two points give edge 0.
int NQ_SplinePoints::nearestPolygonSegment(const DV_Vector& P, double* dist, double& t) const {
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const int n = int(cp.size());
    if (n == 0)
        return -1;
    if (n == 1) {
        if (dist)
            *dist = (P - cp[0]).magnitude();
        return 0;
    }
    if (n == 2) {
        t = lineNearest(P, cp[0], cp[1], dist);
        return 0;
    }
    // The caller removes one of the two consecutive points of the edge it gets: a closed
    // polygon offers its closing edge too, numbered like the others.
    const int edges = data.closed ? n : n - 1;
    int bestI = -1;
    double best2 = 0.0, bestT = 0.0;
    for (int i = 0; i < edges; ++i) {
        double d2 = 0.0;
        const double ti = edgeNearest(P, cp[std::size_t(i)], cp[std::size_t((i + 1) % n)], &d2);
        if (bestI < 0 || d2 < best2) {
            bestI = i;
            best2 = d2;
            bestT = ti;
        }
    }
    t = bestT;
    if (dist)
        *dist = std::sqrt(best2);
    return bestI;
}

// The entity out-parameter is set to this spline even when no point is found; the unnamed flag is
// ignored.
DV_Vector NQ_SplinePoints::getNearestPointOnEntity(const DV_Vector& coord, bool, double* dist,
                                                   DV_Entity** entity) const {
    if (entity)
        *entity = const_cast<NQ_SplinePoints*>(this);
    double t = 0.0;
    const int k = nearestSegment(coord, dist, t);
    if (k < 0)
        return DV_Vector(false);
    DV_Vector S, C, E;
    // Kind 1 is a lone control point, kind 2 a straight line with t from lineNearest, and kind 3 a
    // quadratic segment.
    switch (segmentAt(k, S, C, E)) {
    case 1:
        return S;
    case 2:
        return S * (1.0 - t) + E * t;
    case 3:
        return quadPointAt(S, C, E, t);
    default:
        return DV_Vector(false);
    }
}

double NQ_SplinePoints::getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity,
                                           DV2::ResolveLevel, double) const {
    // Stays NoDistance when nearestSegment finds nothing, since dist is then never written.
    double d = DV_Tolerance::NoDistance;
    getNearestPointOnEntity(coord, true, &d, entity);
    return d;
}

// A closed spline has no endpoints. On equal distances, the end point is returned.
DV_Vector NQ_SplinePoints::closestEndpoint(const DV_Vector& coord, double* dist) const {
    if (data.closed) {
        if (dist)
            *dist = DV_Tolerance::NoDistance;
        return DV_Vector(false);
    }
    const DV_Vector s = startPoint();
    const DV_Vector e = endPoint();
    const double ds = coord.squaredTo(s);
    const double de = coord.squaredTo(e);
    if (ds < de) {
        if (dist)
            *dist = std::sqrt(ds);
        return s;
    }
    if (dist)
        *dist = std::sqrt(de);
    return e;
}

// Splits the open spline into middlePoints + 1 parts of equal arc length and returns the division
// point nearest coord. Example: two points with middlePoints 2 give candidates at 1/3 and 2/3 of
// the line.
DV_Vector NQ_SplinePoints::getNearestMiddle(const DV_Vector& coord, double* dist,
                                            int middlePoints) const {
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    DV_Vector result(false);
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const std::size_t n = cp.size();
    if (middlePoints <= 0 || data.closed || n == 0)
        return result;
    if (n == 1) {
        if (dist)
            *dist = (cp[0] - coord).magnitude();
        return cp[0];
    }
    double best = DV_Tolerance::NoDistance;
    auto consider = [&](const DV_Vector& v) {
        if (!v.valid)
            return;
        const double d = v.distanceTo(coord);
        if (!result.valid || d < best) {
            result = v;
            best = d;
        }
    };
    if (n == 2) {
        for (int j = 1; j <= middlePoints; ++j)
            consider(cp[0] + (cp[1] - cp[0]) * (double(j) / (middlePoints + 1)));
    } else {
        // Each step below advances g along the curve from the previous division point, not from
        // the start.
        const double g = length() / (middlePoints + 1);
        if (n == 3) {
            double t = 0.0;
            for (int j = 0; j < middlePoints; ++j) {
                t = quadParamAtLength(cp[0], cp[1], cp[2], t, g);
                consider(quadPointAt(cp[0], cp[1], cp[2], t));
            }
        } else {
            int seg = 1;
            double t = 0.0;
            for (int j = 0; j < middlePoints; ++j) {
                int nextSeg = seg;
                double nextT = t;
                const DV_Vector v = pointAtDistance(g, seg, t, &nextSeg, &nextT);
                // If even the first division can't be placed, no point is returned. A later
                // failure only stops the walk and keeps the best point so far.
                if (j == 0 && !v.valid)
                    return result;
                consider(v);
                if (!v.valid)
                    break;
                seg = nextSeg;
                t = nextT;
            }
        }
    }
    if (dist && result.valid)
        *dist = best;
    return result;
}

// Walks x along the arc of an open spline, starting at parameter a of quadratic segment k and
// carrying over into later segments. segmentOut and paramOut let the next call resume from the
// point reached.
DV_Vector NQ_SplinePoints::pointAtDistance(double x, int k, double a, int* segmentOut,
                                           double* paramOut) const {
    const std::vector<DV_Vector>& cp = data.controlPoints;
    const int n = int(cp.size());
    DV_Vector S, C, E;
    if (data.closed || !std::isfinite(x) || segmentAt(k, S, C, E) != 3)
        return DV_Vector(false);
    // d is the length left in the current segment; an x equal to d stays in this segment, at its
    // end.
    double d = quadLength(S, C, E, a, 1.0);
    double start = a;
    int seg = k;
    while (x > d) {
        x -= d;
        ++seg;
        // An open spline of n points has n − 2 quadratic segments. Walking past the last one
        // returns an invalid vector and leaves the outputs unset.
        if (seg > n - 2)
            return DV_Vector(false);
        const DV_Vector prevE = E;
        // Segment seg starts where the previous one ended and uses cp[seg] as its control point.
        // Inner segments end at the midpoint of cp[seg] and cp[seg+1]; the last ends at the final
        // point. Example: five points give segments 1–3, and segment 3 ends at cp[4].
        if (seg < n - 2) {
            S = prevE;
            C = cp[std::size_t(seg)];
            E = midOf(cp[std::size_t(seg)], cp[std::size_t(seg + 1)]);
        } else {
            S = prevE;
            C = cp[std::size_t(n - 2)];
            E = cp[std::size_t(n - 1)];
        }
        d = quadLength(S, C, E, 0.0, 1.0);
        start = 0.0;
    }
    const double t = quadParamAtLength(S, C, E, start, x);
    if (segmentOut)
        *segmentOut = seg;
    if (paramOut)
        *paramOut = t;
    return quadPointAt(S, C, E, t);
}

// Reports no point and NoDistance, whatever the arguments.
DV_Vector NQ_SplinePoints::getNearestDist(double, const DV_Vector&, double* dist) const {
    std::cout << "getNearestDist\n";
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

// Returns the unnormalized direction near point: E − S on a line, or half the Bezier derivative
// 2[(1−t)(C−S)+t(E−C)] on a quadratic. A lone point has no direction.
DV_Vector NQ_SplinePoints::tangentDirectionAt(const DV_Vector& point) const {
    if (data.controlPoints.size() < 2)
        return DV_Vector(false);
    double t = 0.0;
    const int k = nearestSegment(point, nullptr, t);
    if (k < 0)
        return DV_Vector(false);
    DV_Vector S, C, E;
    const int kind = segmentAt(k, S, C, E);
    if (kind < 2)
        return DV_Vector(false);
    if (kind == 2)
        return E - S;
    return (E - C) * t + (C - S) * (1.0 - t);
}

// Splits the spline at the curve point nearest coord. A closed spline is opened in place and
// nullptr is returned. An open one keeps its first half and returns a newly allocated second half
// with the same parent.
NQ_SplinePoints* NQ_SplinePoints::cut(const DV_Vector& coord) {
    double t = 0.0;
    const int k = nearestSegment(coord, nullptr, t);
    if (k <= 0)
        return nullptr;
    DV_Vector S, C, E;
    const int kind = segmentAt(k, S, C, E);
    if (kind <= 1)
        return nullptr;
    // X is the cut point. De Casteljau splits the quadratic at t into S, S(1−t)+Ct, X and X,
    // C(1−t)+Et, E; below, C is replaced by these two inner controls. At t 0.5, both inner
    // controls are midpoints.
    const DV_Vector X = kind == 3 ? quadPointAt(S, C, E, t) : S * (1.0 - t) + E * t;
    std::vector<DV_Vector>& cp = data.controlPoints;

    if (data.closed) {
        // Open the ring at the cut: start with the control point of the cut segment.
        std::rotate(cp.begin(), cp.begin() + (k - 1), cp.end());
        cp.push_back(S * (1.0 - t) + C * t);
        cp.front() = C * (1.0 - t) + E * t;
        // X is placed at both ends, so the opened spline starts and ends exactly at the cut.
        cp.push_back(X);
        cp.insert(cp.begin(), X);
        data.closed = false;
        data.useControlPoints = true;
        computeBounds();
        return nullptr;
    }

    // The second piece takes X, the right inner control and everything after cp[k]. This spline
    // keeps cp[0..k−1], then the left inner control in place of cp[k], and ends at X.
    std::vector<DV_Vector> second;
    if (kind == 3) {
        second.push_back(X);
        second.push_back(C * (1.0 - t) + E * t);
        second.insert(second.end(), cp.begin() + (k + 1), cp.end());
        cp.erase(cp.begin() + (k + 1), cp.end());
        cp[std::size_t(k)] = S * (1.0 - t) + C * t;
        cp.push_back(X);
    } else {
        // With two points, each piece is a straight line ending or starting at X.
        second = {X, cp[1]};
        cp = {cp[0], X};
    }
    NQ_SplinePointsData nd(false, true);
    nd.controlPoints = second;
    auto* piece = new NQ_SplinePoints(getParent(), nd);
    piece->computeBounds();
    data.useControlPoints = true;
    computeBounds();
    return piece;
}
