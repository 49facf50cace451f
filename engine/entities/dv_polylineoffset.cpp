#include "engine/entities/dv_polylineoffset.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_polyline.h"
#include "engine/geometry/dv_information.h"

namespace DV_PolylineOffset {

namespace {

using Ring = std::vector<DV_Vector>;

// Far below Clipper's own limit, so that grown coordinates never leave its range.
constexpr double kMaxGridCoordinate = 1e15;
// A huge radius at a fine tolerance must not turn one arc into millions of chords.
constexpr int kMaxArcChords = 100000;
// Consecutive chain points closer than this are one point.
constexpr double kSamePoint = DV_Tolerance::Fine;
// Loose segments of a contour whose ends are this close continue one ring.
constexpr double kRingJoin = DV_Tolerance::Grip;
// Sampling step for segments other than lines and arcs.
constexpr double kOtherSegmentStep = 0.05;

double dist2d(const DV_Vector& a, const DV_Vector& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool toGrid(double v, ClipperLib::cInt& out) {
    if (std::fabs(v) < zeroSnap)
        v = 0.0;
    const double s = std::round(v * gridScale);
    if (!std::isfinite(s) || std::fabs(s) > kMaxGridCoordinate)
        return false;
    out = ClipperLib::cInt(s);
    return true;
}

DV_Vector fromGrid(const ClipperLib::IntPoint& q) {
    return DV_Vector(double(q.X) / gridScale, double(q.Y) / gridScale, 0.0, true);
}

bool toGridPath(const std::vector<DV_Vector>& points, ClipperLib::Path& path, const char* who) {
    path.clear();
    path.reserve(points.size());
    for (const DV_Vector& p : points) {
        ClipperLib::cInt x = 0, y = 0;
        if (!toGrid(p.x, x) || !toGrid(p.y, y)) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s: coordinate out of range", who);
            return false;
        }
        path.emplace_back(x, y);
    }
    return true;
}

double perpendicularDistance(const DV_Vector& p, const DV_Vector& a, const DV_Vector& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 < DV_Tolerance::Squared)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / std::sqrt(len2);
}

// Distance from p to the segment a-b; t receives the parameter (0..1) of the nearest point.
double segmentDistance(const DV_Vector& p, const DV_Vector& a, const DV_Vector& b, double* t = nullptr) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double u = 0.0;
    if (len2 >= DV_Tolerance::Squared)
        u = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    if (t)
        *t = u;
    return std::hypot(p.x - (a.x + dx * u), p.y - (a.y + dy * u));
}

// Clipper sweeps along y: a long, low strip keeps every edge active in every beam and costs
// quadratic time. Such input is offset mirrored across the diagonal, tall instead of wide.
bool wantsSwap(const std::vector<DV_Vector>& points) {
    if (points.empty())
        return false;
    double loX = points[0].x, hiX = loX, loY = points[0].y, hiY = loY;
    for (const DV_Vector& p : points) {
        loX = std::min(loX, p.x);
        hiX = std::max(hiX, p.x);
        loY = std::min(loY, p.y);
        hiY = std::max(hiY, p.y);
    }
    return hiX - loX > hiY - loY;
}

void swapAxes(std::vector<DV_Vector>& points) {
    for (DV_Vector& p : points)
        std::swap(p.x, p.y);
}

void pushDistinct(std::vector<DV_Vector>& out, const DV_Vector& p) {
    if (out.empty() || dist2d(out.back(), p) > kSamePoint)
        out.push_back(p);
}

// Nearest points of a chain, found through a grid of its segments: the classification of
// an offset outline asks once per outline edge, and a scan of every segment would make
// offsetting a long chain quadratic.
class SegmentIndex {
public:
    struct Near {
        bool found = false;
        double dist = 0.0;
        double param = 0.0; // length along the chain
        int side = 0;       // +1 left of the chain, -1 right, 0 on it
    };

    SegmentIndex(const std::vector<DV_Vector>& chain, double reach) : m_reach(reach) {
        double total = 0.0;
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            const double len = dist2d(chain[i], chain[i + 1]);
            if (len <= kSamePoint)
                continue;
            m_a.push_back(chain[i]);
            m_b.push_back(chain[i + 1]);
            m_start.push_back(total);
            total += len;
        }
        if (m_a.empty())
            return;
        m_cell = std::max(reach, total / double(m_a.size()));
        m_stamp.assign(m_a.size(), 0);
        for (std::size_t s = 0; s < m_a.size(); ++s) {
            // Long segments are entered piecewise, so that each piece touches few cells.
            const double len = dist2d(m_a[s], m_b[s]);
            const int pieces = std::max(1, int(std::ceil(len / m_cell)));
            for (int j = 0; j < pieces; ++j) {
                const DV_Vector p = m_a[s] + (m_b[s] - m_a[s]) * (double(j) / pieces);
                const DV_Vector q = m_a[s] + (m_b[s] - m_a[s]) * (double(j + 1) / pieces);
                for (std::int64_t ix = cellOf(std::min(p.x, q.x)); ix <= cellOf(std::max(p.x, q.x)); ++ix)
                    for (std::int64_t iy = cellOf(std::min(p.y, q.y)); iy <= cellOf(std::max(p.y, q.y)); ++iy) {
                        std::vector<int>& bucket = m_cells[key(ix, iy)];
                        if (bucket.empty() || bucket.back() != int(s))
                            bucket.push_back(int(s));
                    }
            }
        }
    }

    // The nearest point of the chain within reach of p.
    Near nearest(const DV_Vector& p) const {
        Near best;
        if (m_a.empty())
            return best;
        ++m_tick;
        double bestDist = m_reach;
        for (std::int64_t ix = cellOf(p.x - m_reach); ix <= cellOf(p.x + m_reach); ++ix)
            for (std::int64_t iy = cellOf(p.y - m_reach); iy <= cellOf(p.y + m_reach); ++iy) {
                const auto it = m_cells.find(key(ix, iy));
                if (it == m_cells.end())
                    continue;
                for (int s : it->second) {
                    if (m_stamp[std::size_t(s)] == m_tick)
                        continue;
                    m_stamp[std::size_t(s)] = m_tick;
                    double t = 0.0;
                    const double d = segmentDistance(p, m_a[std::size_t(s)], m_b[std::size_t(s)], &t);
                    if (d > bestDist)
                        continue;
                    const DV_Vector& a = m_a[std::size_t(s)];
                    const DV_Vector& b = m_b[std::size_t(s)];
                    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                    bestDist = d;
                    best.found = true;
                    best.dist = d;
                    best.param = m_start[std::size_t(s)] + t * dist2d(a, b);
                    best.side = cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
                }
            }
        return best;
    }

private:
    std::int64_t cellOf(double v) const { return std::int64_t(std::floor(v / m_cell)); }
    // Cells that share a key only cost a few extra distance checks.
    static std::uint64_t key(std::int64_t ix, std::int64_t iy) {
        return std::uint64_t(ix) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(iy);
    }

    double m_reach;
    double m_cell = 1.0;
    std::vector<DV_Vector> m_a, m_b;
    std::vector<double> m_start;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    mutable std::vector<unsigned> m_stamp;
    mutable unsigned m_tick = 0;
};

// The points of a polyline's chain, arcs flattened, in order.
std::vector<DV_Vector> chainOf(const DV_EntityContainer& c) {
    std::vector<DV_Vector> pts;
    for (const DV_Entity* e : c) {
        if (!e || !e->isAtomic())
            continue;
        pushDistinct(pts, e->startPoint());
        std::vector<DV_Vector> tail;
        appendSegmentTail(e, tail);
        for (const DV_Vector& p : tail)
            pushDistinct(pts, p);
    }
    return pts;
}

void flushRing(Ring& ring, std::vector<Ring>& rings) {
    if (ring.size() >= 2 && dist2d(ring.front(), ring.back()) <= kRingJoin)
        ring.pop_back();
    if (ring.size() >= 2)
        rings.push_back(std::move(ring));
    ring.clear();
}

void collectRings(const DV_Entity* e, std::vector<Ring>& rings) {
    if (!e)
        return;
    if (e->entityType() == DV2::EntityCircle) {
        const auto* c = static_cast<const DV_Circle*>(e);
        Ring r = flattenArc(c->getCenter(), c->getRadius(), 0.0, 2.0 * DV_Math::Pi);
        flushRing(r, rings);
        return;
    }
    if (e->entityType() == DV2::EntityPolyline) {
        Ring r = chainOf(*static_cast<const DV_EntityContainer*>(e));
        flushRing(r, rings);
        return;
    }
    if (!e->isContainer()) {
        Ring r{e->startPoint()};
        appendSegmentTail(e, r);
        flushRing(r, rings);
        return;
    }
    Ring loose;
    for (const DV_Entity* child : *static_cast<const DV_EntityContainer*>(e)) {
        if (!child)
            continue;
        if (child->isContainer() || child->entityType() == DV2::EntityCircle) {
            collectRings(child, rings);
            continue;
        }
        if (!child->isAtomic())
            continue;
        const DV_Vector s = child->startPoint();
        if (!loose.empty() && dist2d(loose.back(), s) > kRingJoin)
            flushRing(loose, rings);
        pushDistinct(loose, s);
        std::vector<DV_Vector> tail;
        appendSegmentTail(child, tail);
        for (const DV_Vector& p : tail)
            pushDistinct(loose, p);
    }
    flushRing(loose, rings);
}

// A point inside the rings found along horizontal scan lines: the middle of the widest
// inside stretch. For contours whose corner chords all miss the inside.
DV_Vector scanInsidePoint(const std::vector<Ring>& rings, const std::function<bool(const DV_Vector&)>& inside);

} // namespace

std::vector<DV_Vector> flattenArc(const DV_Vector& center, double radius, double startAngle, double sweep,
                                  double tolerance) {
    std::vector<DV_Vector> out;
    if (!(radius > DV_Tolerance::Length) || !std::isfinite(radius) || !std::isfinite(sweep) ||
        !std::isfinite(startAngle))
        return out;
    // At least one chord per quarter turn, so that a small circle still encloses its centre.
    double n = std::ceil(std::fabs(sweep) / DV_Math::HalfPi);
    if (tolerance > 0.0 && tolerance < radius)
        n = std::max(n, std::ceil(std::fabs(sweep) / (2.0 * std::acos(1.0 - tolerance / radius))));
    const int count = int(std::clamp(n, 1.0, double(kMaxArcChords)));
    out.reserve(std::size_t(count) + 1);
    for (int i = 0; i <= count; ++i)
        out.push_back(center + DV_Vector::polar(radius, startAngle + sweep * double(i) / count));
    return out;
}

void appendSegmentTail(const DV_Entity* e, std::vector<DV_Vector>& out) {
    if (!e)
        return;
    switch (e->entityType()) {
    case DV2::EntityLine:
        out.push_back(e->endPoint());
        return;
    case DV2::EntityArc: {
        const auto* a = static_cast<const DV_Arc*>(e);
        const double sweep = a->isReversed() ? -a->angleLength() : a->angleLength();
        const std::vector<DV_Vector> pts = flattenArc(a->getCenter(), a->getRadius(), a->getStartAngle(), sweep);
        for (std::size_t i = 1; i + 1 < pts.size(); ++i)
            out.push_back(pts[i]);
        // The exact end, so that the next segment joins without a gap.
        out.push_back(e->endPoint());
        return;
    }
    default: {
        const DV_VectorSolutions pts = e->samplePoints(kOtherSegmentStep, true);
        for (std::size_t i = 1; i < pts.size(); ++i)
            out.push_back(pts[i]);
        out.push_back(e->endPoint());
        return;
    }
    }
}

std::vector<std::vector<DV_Vector>> inflateClosed(const std::vector<DV_Vector>& input, double delta) {
    std::vector<std::vector<DV_Vector>> out;
    const double gridDelta = delta * gridScale;
    if (input.empty() || !std::isfinite(gridDelta) || std::fabs(gridDelta) > kMaxGridCoordinate)
        return out;
    const bool swapped = wantsSwap(input);
    std::vector<DV_Vector> points = input;
    if (swapped)
        swapAxes(points);
    ClipperLib::Path path;
    if (!toGridPath(points, path, "DV_PolylineOffset::inflateClosed"))
        return out;
    ClipperLib::Paths solution;
    try {
        ClipperLib::ClipperOffset offsetter(miterLimit);
        offsetter.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        offsetter.Execute(solution, gridDelta);
    } catch (const std::exception& e) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_PolylineOffset::inflateClosed: %s", e.what());
        return out;
    }
    for (const ClipperLib::Path& p : solution) {
        if (p.size() < 3)
            continue;
        std::vector<DV_Vector> poly;
        poly.reserve(p.size());
        for (const ClipperLib::IntPoint& q : p)
            poly.push_back(fromGrid(q));
        if (swapped) {
            // Back, turning the same way as an unmirrored result.
            swapAxes(poly);
            std::reverse(poly.begin(), poly.end());
        }
        out.push_back(std::move(poly));
    }
    return out;
}

namespace {
std::vector<Piece> offsetOpenSideAsGiven(const std::vector<DV_Vector>& chain, double distance);
}

std::vector<Piece> offsetOpenSide(const std::vector<DV_Vector>& chain, double distance) {
    if (!wantsSwap(chain))
        return offsetOpenSideAsGiven(chain, distance);
    // Mirrored, left and right change places.
    std::vector<DV_Vector> mirrored = chain;
    swapAxes(mirrored);
    std::vector<Piece> pieces = offsetOpenSideAsGiven(mirrored, -distance);
    for (Piece& p : pieces)
        swapAxes(p.points);
    return pieces;
}

namespace {

std::vector<Piece> offsetOpenSideAsGiven(const std::vector<DV_Vector>& chain, double distance) {
    std::vector<Piece> out;
    const double d = std::fabs(distance);
    const double gridDelta = d * gridScale;
    // Below one grid step the parallel cannot be told from the chain.
    if (chain.size() < 2 || !std::isfinite(gridDelta) || gridDelta > kMaxGridCoordinate || gridDelta < 1.0)
        return out;
    ClipperLib::Path path;
    if (!toGridPath(chain, path, "DV_PolylineOffset::offsetOpenSide"))
        return out;
    // The outline of the chain drawn |d| wide on both sides with butt ends; its edges that
    // keep the distance on the wanted side are the parallel, already freed of the loops a
    // tight concave bend makes.
    ClipperLib::Paths solution;
    try {
        ClipperLib::ClipperOffset offsetter(miterLimit);
        offsetter.AddPath(path, ClipperLib::jtMiter, ClipperLib::etOpenButt);
        offsetter.Execute(solution, gridDelta);
    } catch (const std::exception& e) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_PolylineOffset::offsetOpenSide: %s", e.what());
        return out;
    }
    const int side = distance > 0.0 ? 1 : -1;
    // Outline points lie at most a miter from the chain, plus the grid's rounding.
    const SegmentIndex index(chain, miterLimit * d + 2.0 / gridScale);
    // Parallel edges keep the distance up to the grid's rounding; the butt ends (also where
    // two of them merge) come closer to the chain.
    const double keepDistance = std::max(d - 2.0 / gridScale, 0.5 * d);
    std::vector<double> keys;
    for (const ClipperLib::Path& poly : solution) {
        const std::size_t n = poly.size();
        if (n < 2)
            continue;
        std::vector<DV_Vector> pts;
        pts.reserve(n);
        for (const ClipperLib::IntPoint& q : poly)
            pts.push_back(fromGrid(q));
        std::vector<char> keep(n, 0);
        std::size_t firstDropped = n;
        for (std::size_t i = 0; i < n; ++i) {
            const DV_Vector m = (pts[i] + pts[(i + 1) % n]) * 0.5;
            const SegmentIndex::Near near = index.nearest(m);
            keep[i] = near.found && near.dist >= keepDistance && near.side == side;
            if (!keep[i] && firstDropped == n)
                firstDropped = i;
        }
        if (firstDropped == n) {
            out.push_back(Piece{pts, true});
            keys.push_back(index.nearest(pts.front()).param);
            continue;
        }
        std::vector<DV_Vector> run;
        auto flush = [&]() {
            if (run.size() >= 2) {
                const double p0 = index.nearest(run.front()).param;
                const double p1 = index.nearest(run.back()).param;
                // Runs follow the chain's direction.
                if (p1 < p0)
                    std::reverse(run.begin(), run.end());
                keys.push_back(std::min(p0, p1));
                out.push_back(Piece{std::move(run), false});
            }
            run.clear();
        };
        for (std::size_t s = 1; s <= n; ++s) {
            const std::size_t i = (firstDropped + s) % n;
            if (keep[i]) {
                if (run.empty())
                    run.push_back(pts[i]);
                run.push_back(pts[(i + 1) % n]);
            } else {
                flush();
            }
        }
        flush();
    }
    // In the chain's order.
    std::vector<std::size_t> order(out.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<Piece> sorted;
    sorted.reserve(out.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(out[i]));
    return sorted;
}

} // namespace

std::vector<DV_Vector> simplify(const std::vector<DV_Vector>& path, double epsilon) {
    const std::size_t n = path.size();
    if (n < 3)
        return path;
    std::vector<bool> keep(n, false);
    keep[0] = keep[n - 1] = true;
    // Explicit stack: a long chain must not run the recursion out of stack.
    std::vector<std::pair<std::size_t, std::size_t>> todo{{0, n - 1}};
    while (!todo.empty()) {
        const auto [first, last] = todo.back();
        todo.pop_back();
        if (last <= first + 1)
            continue;
        double maxD = -1.0;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d = perpendicularDistance(path[i], path[first], path[last]);
            if (d > maxD) {
                maxD = d;
                at = i;
            }
        }
        if (maxD > epsilon) {
            keep[at] = true;
            todo.emplace_back(first, at);
            todo.emplace_back(at, last);
        }
    }
    std::vector<DV_Vector> out;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i])
            out.push_back(path[i]);
    return out;
}

bool evenOddInside(const DV_Vector& v, const std::vector<DV_Vector>& polygon) {
    const std::size_t n = polygon.size();
    if (n == 0)
        return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const DV_Vector& a = polygon[i];
        const DV_Vector& b = polygon[j];
        if ((a.y > v.y) != (b.y > v.y) && v.x < (b.x - a.x) * (v.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

std::vector<std::vector<DV_Vector>> contourRings(const DV_Entity* contour) {
    std::vector<Ring> rings;
    collectRings(contour, rings);
    return rings;
}

bool insideRings(const DV_Vector& point, const std::vector<std::vector<DV_Vector>>& rings, bool* onContour) {
    bool inside = false;
    bool on = false;
    for (const Ring& ring : rings) {
        const std::size_t n = ring.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const DV_Vector& a = ring[i];
            const DV_Vector& b = ring[j];
            if (!on && segmentDistance(point, a, b) < onContourTolerance)
                on = true;
            if ((a.y > point.y) != (b.y > point.y) &&
                point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    if (onContour)
        *onContour = on;
    return inside && !on;
}

namespace {

// Whether the point lies within onContourTolerance of a leaf of the contour. The ray test
// sees this only where a ray meets the leaf; this settles it for every leaf.
bool nearContourLeaf(const DV_Vector& point, const DV_Entity* e) {
    if (e->isContainer()) {
        for (const DV_Entity* child : *static_cast<const DV_EntityContainer*>(e))
            if (child && nearContourLeaf(point, child))
                return true;
        return false;
    }
    double d = DV_Tolerance::NoDistance;
    const DV_Vector nearest = e->getNearestPointOnEntity(point, true, &d);
    return nearest.valid && d < onContourTolerance;
}

} // namespace

bool isPointInsideContour(const DV_Vector& point, const DV_EntityContainer* contour, bool* onContour) {
    if (onContour)
        *onContour = false;
    if (!contour || !point.valid)
        return false;
    bool on = false;
    const bool inside = DV_Information::isPointInsideContour(point, contour, &on);
    // The ray test may count a point on the contour as inside; here it never is.
    if (!on && (inside || onContour))
        on = nearContourLeaf(point, contour);
    if (onContour)
        *onContour = on;
    return inside && !on;
}

namespace {

DV_Vector scanInsidePoint(const std::vector<Ring>& rings, const std::function<bool(const DV_Vector&)>& inside) {
    double loY = 1e300, hiY = -1e300;
    for (const Ring& r : rings)
        for (const DV_Vector& p : r) {
            loY = std::min(loY, p.y);
            hiY = std::max(hiY, p.y);
        }
    if (!(hiY > loY))
        return DV_Vector(false);
    static const double fractions[] = {0.5, 0.25, 0.75, 0.125, 0.375, 0.625, 0.875};
    std::vector<double> xs;
    for (double f : fractions) {
        const double y = loY + f * (hiY - loY);
        xs.clear();
        for (const Ring& ring : rings) {
            const std::size_t n = ring.size();
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const DV_Vector& a = ring[i];
                const DV_Vector& b = ring[j];
                if ((a.y > y) != (b.y > y))
                    xs.push_back((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
            }
        }
        std::sort(xs.begin(), xs.end());
        double best = 0.0;
        DV_Vector candidate(false);
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            if (xs[i + 1] - xs[i] > best) {
                best = xs[i + 1] - xs[i];
                candidate = DV_Vector((xs[i] + xs[i + 1]) * 0.5, y);
            }
        }
        if (candidate.valid && inside(candidate))
            return candidate;
    }
    return DV_Vector(false);
}

} // namespace

} // namespace DV_PolylineOffset

// ---- the polyline's side ----

namespace DV_PolylineOffset {
namespace {

// The side of the chain (+1 left, -1 right) the point lies on, seen from its nearest
// segment; 0 when the point lies on the chain.
int sideOfChain(const std::vector<DV_Vector>& chain, const DV_Vector& p) {
    double best = 1e300;
    int side = 0;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const DV_Vector& a = chain[i];
        const DV_Vector& b = chain[i + 1];
        const double d = segmentDistance(p, a, b);
        // Equal distances happen at a shared vertex; the first segment decides, and for a
        // point off the vertex both agree.
        if (d < best - 1e-12) {
            best = d;
            const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            side = cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
        }
    }
    if (best < DV_Tolerance::Length)
        return 0;
    return side;
}

template <typename It>
const DV_Entity* firstAtomic(It begin, It end) {
    for (It it = begin; it != end; ++it)
        if (*it && (*it)->isAtomic())
            return *it;
    return nullptr;
}

// The point of the parallel at the start (or end) of an arc segment: on the arc's normal
// there, signedDistance to the left of the chain's direction. Invalid for anything else.
DV_Vector arcEndParallel(const DV_Entity* e, bool atStart, double signedDistance) {
    if (!e || e->entityType() != DV2::EntityArc)
        return DV_Vector(false);
    const auto* a = static_cast<const DV_Arc*>(e);
    const DV_Vector p = atStart ? a->startPoint() : a->endPoint();
    const DV_Vector radial = p - a->getCenter();
    const double len = std::hypot(radial.x, radial.y);
    if (len < DV_Tolerance::Length)
        return DV_Vector(false);
    // Left of a counter-clockwise arc is its centre.
    const double toLeft = a->isReversed() ? 1.0 : -1.0;
    return DV_Vector(p.x + radial.x / len * toLeft * signedDistance, p.y + radial.y / len * toLeft * signedDistance);
}

} // namespace
} // namespace DV_PolylineOffset

std::vector<DV_Vector> DV_Polyline::offsetVertices() const {
    std::vector<DV_Vector> v = DV_PolylineOffset::chainOf(*this);
    // The closing segment returns to the start: the ring does not repeat it.
    if (isClosed() && v.size() >= 2 && v.back().distanceTo(v.front()) <= DV_Tolerance::Grip)
        v.pop_back();
    return v;
}

std::vector<std::vector<DV_Vector>> DV_Polyline::offsetPolygons(const std::vector<DV_Vector>& points,
                                                                double delta) {
    std::vector<std::vector<DV_Vector>> out;
    for (const std::vector<DV_Vector>& path : DV_PolylineOffset::inflateClosed(points, delta)) {
        std::vector<DV_Vector> poly = DV_PolylineOffset::simplify(path, DV_PolylineOffset::simplifyTolerance);
        if (poly.size() < 3)
            continue;
        poly.push_back(poly.front());
        out.push_back(std::move(poly));
    }
    return out;
}

std::vector<DV_Vector> DV_Polyline::offsetPoints(const std::vector<DV_Vector>& points, double delta) {
    std::vector<std::vector<DV_Vector>> polys = offsetPolygons(points, delta);
    if (polys.size() == 1)
        return std::move(polys.front());
    if (polys.size() > 1)
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Polyline::offsetPoints: the offset gives %d polygons, not one",
                                    int(polys.size()));
    return {};
}

bool DV_Polyline::offsetPieces(const DV_Vector& coord, double distance,
                               std::vector<DV_PolylineOffset::Piece>& pieces) const {
    pieces.clear();
    if (!std::isfinite(distance))
        return false;
    const std::vector<DV_Vector> chain = offsetVertices();
    if (isClosed()) {
        // The coordinate's side: inside the contour shrinks it, outside grows it.
        const bool inside = DV_PolylineOffset::isPointInsideContour(coord, this);
        double delta = distance;
        if (inside) {
            const DV_Vector lo = getMin(), hi = getMax();
            // Shrinking by more than the shape is wide would turn it inside out.
            if (std::fabs(distance) > hi.x - lo.x || std::fabs(distance) > hi.y - lo.y)
                return false;
            delta = -distance;
        }
        for (std::vector<DV_Vector>& poly : offsetPolygons(chain, delta))
            pieces.push_back(DV_PolylineOffset::Piece{std::move(poly), true});
        return !pieces.empty();
    }

    // An open chain is moved to the coordinate's side; a negative distance to the other.
    if (!coord.valid) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Polyline::offset: no side given for an open polyline");
        return false;
    }
    const int side = DV_PolylineOffset::sideOfChain(chain, coord);
    if (side == 0)
        return false;
    // A flattened arc at an end turns the butt end by half a chord angle; its parallel
    // ends on the arc's own normal.
    const DV_Vector exactStart = DV_PolylineOffset::arcEndParallel(DV_PolylineOffset::firstAtomic(m_entities.begin(), m_entities.end()), true, side * distance);
    const DV_Vector exactEnd = DV_PolylineOffset::arcEndParallel(DV_PolylineOffset::firstAtomic(m_entities.rbegin(), m_entities.rend()), false, side * distance);
    const double snap = 0.1 * std::fabs(distance) + 2.0 * DV_PolylineOffset::simplifyTolerance;
    for (DV_PolylineOffset::Piece& p : DV_PolylineOffset::offsetOpenSide(chain, side * distance)) {
        if (!p.closed && !p.points.empty()) {
            if (exactStart.valid && p.points.front().distanceTo(exactStart) < snap)
                p.points.front() = exactStart;
            if (exactEnd.valid && p.points.back().distanceTo(exactEnd) < snap)
                p.points.back() = exactEnd;
        }
        std::vector<DV_Vector> pts = DV_PolylineOffset::simplify(p.points, DV_PolylineOffset::simplifyTolerance);
        if (p.closed) {
            if (pts.size() < 3)
                continue;
            pts.push_back(pts.front());
        } else if (pts.size() < 2) {
            continue;
        }
        pieces.push_back(DV_PolylineOffset::Piece{std::move(pts), p.closed});
    }
    return !pieces.empty();
}

void DV_Polyline::rebuildStraight(const std::vector<DV_Vector>& points, bool closed) {
    clear();
    data.startpoint = DV_Vector(false);
    data.endpoint = DV_Vector(false);
    nextBulge = 0.0;
    appendPoints(DV_VectorSolutions(points));
    if (closed)
        data.setFlag(DV2::FlagClosed);
    else
        data.delFlag(DV2::FlagClosed);
    // The points of a closed piece return to the start: no closing segment is added.
    updateClosingSegment();
    computeBounds();
}

int DV_Polyline::offsetSide(const DV_Vector& coord) const {
    if (isClosed())
        return DV_PolylineOffset::isPointInsideContour(coord, this) ? -1 : 1;
    if (!coord.valid)
        return 0;
    return DV_PolylineOffset::sideOfChain(offsetVertices(), coord);
}

bool DV_Polyline::offset(const DV_Vector& coord, double distance) {
    std::vector<DV_PolylineOffset::Piece> pieces;
    if (!offsetPieces(coord, distance, pieces))
        return false;
    if (pieces.size() > 1) {
        // One polyline cannot hold several contours, and adding the others to the parent
        // here would change the list the caller may be walking.
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Polyline::offset: the offset splits the polyline into %d contours; "
                                    "left unchanged",
                                    int(pieces.size()));
        return false;
    }
    rebuildStraight(pieces.front().points, pieces.front().closed);
    return true;
}

std::vector<DV_Polyline*> DV_Polyline::offsetContours(const DV_Vector& coord, double distance) const {
    std::vector<DV_Polyline*> out;
    std::vector<DV_PolylineOffset::Piece> pieces;
    if (!offsetPieces(coord, distance, pieces))
        return out;
    for (const DV_PolylineOffset::Piece& p : pieces) {
        auto* copy = static_cast<DV_Polyline*>(clone());
        copy->rebuildStraight(p.points, p.closed);
        out.push_back(copy);
    }
    return out;
}

bool DV_Polyline::isHoleIn(const DV_EntityContainer* container) const {
    if (!container)
        return false;
    const std::vector<DV_Vector> mine = DV_PolylineOffset::chainOf(*this);
    const DV_Vector myLo = getMin(), myHi = getMax();
    const double tol = DV_PolylineOffset::onContourTolerance;
    int n = 0;
    for (const DV_Entity* other : *container) {
        if (other == this || !other || !other->isContainer())
            continue;
        // A contour cannot hold what reaches out of its box.
        if (!mine.empty()) {
            const DV_Vector lo = other->getMin(), hi = other->getMax();
            if (myLo.x < lo.x - tol || myLo.y < lo.y - tol || myHi.x > hi.x + tol || myHi.y > hi.y + tol)
                continue;
        }
        const auto rings = DV_PolylineOffset::contourRings(other);
        // Every point inside or on the other contour, and not all of them on it: a copy
        // lying on top of another is not its hole.
        bool all = true;
        bool strictly = mine.empty();
        for (const DV_Vector& v : mine) {
            bool on = false;
            const bool in = DV_PolylineOffset::insideRings(v, rings, &on);
            if (!in && !on) {
                all = false;
                break;
            }
            strictly = strictly || in;
        }
        if (all && strictly)
            ++n;
    }
    return n % 2 == 1;
}

DV_Vector DV_Polyline::getInsidePoint() const {
    DV_Vector candidate(false);
    // Built only when the scan below needs them.
    std::vector<std::vector<DV_Vector>> rings;
    bool haveRings = false;
    auto inside = [this](const DV_Vector& p) { return DV_PolylineOffset::isPointInsideContour(p, this); };
    const std::size_t n = m_entities.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = i + 1;
        if (j == n) {
            if (!isClosed())
                break;
            j = 0;
        }
        const DV_Entity* a = m_entities[i];
        const DV_Entity* b = m_entities[j];
        if (!(a->endPoint() == b->startPoint()))
            continue;
        // The chord that cuts off their shared vertex.
        candidate = (a->startPoint() + b->endPoint()) * 0.5;
        if (inside(candidate))
            return candidate;
    }
    // Every corner chord missed (a thin or winding contour): look along scan lines.
    if (isClosed() && n > 0) {
        if (!haveRings) {
            rings = DV_PolylineOffset::contourRings(this);
            haveRings = true;
        }
        const DV_Vector scanned = DV_PolylineOffset::scanInsidePoint(rings, inside);
        if (scanned.valid)
            return scanned;
    }
    return candidate;
}
