#include "engine/entities/dv_polylineoffset.h"

#include <clipper.hpp>

#include <cmath>
#include <utility>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_polyline.h"

namespace DV_PolylineOffset {

namespace {

// Far below Clipper's own limit, so that grown coordinates never leave its range.
constexpr double kMaxGridCoordinate = 1e15;
// Sampling density of the fallback inside test: parts of the contour's box diagonal.
constexpr double kInsideSampleParts = 2000.0;

bool toGrid(double v, ClipperLib::cInt& out) {
    if (std::fabs(v) < zeroSnap)
        v = 0.0;
    const double s = std::round(v * gridScale);
    if (!std::isfinite(s) || std::fabs(s) > kMaxGridCoordinate)
        return false;
    out = ClipperLib::cInt(s);
    return true;
}

double perpendicularDistance(const DV_Vector& p, const DV_Vector& a, const DV_Vector& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 < DV_Tolerance::Squared)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / std::sqrt(len2);
}

} // namespace

std::vector<std::vector<DV_Vector>> inflateClosed(const std::vector<DV_Vector>& points, double delta) {
    std::vector<std::vector<DV_Vector>> out;
    const double gridDelta = delta * gridScale;
    if (points.empty() || !std::isfinite(gridDelta) || std::fabs(gridDelta) > kMaxGridCoordinate)
        return out;
    ClipperLib::Path path;
    path.reserve(points.size());
    for (const DV_Vector& p : points) {
        ClipperLib::cInt x = 0, y = 0;
        if (!toGrid(p.x, x) || !toGrid(p.y, y)) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "DV_PolylineOffset::inflateClosed: coordinate out of range");
            return out;
        }
        path.emplace_back(x, y);
    }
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
        std::vector<DV_Vector> poly;
        poly.reserve(p.size());
        for (const ClipperLib::IntPoint& q : p)
            poly.emplace_back(double(q.X) / gridScale, double(q.Y) / gridScale, 0.0, true);
        out.push_back(std::move(poly));
    }
    return out;
}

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

InsideTest& insideContourTest() {
    static InsideTest test = nullptr;
    return test;
}

namespace {

// The contour's outline for the even-odd rule, fine enough for its bulging arcs.
std::vector<DV_Vector> outlineOf(const DV_EntityContainer* contour) {
    const double step = std::max(contour->getMin().distanceTo(contour->getMax()) / kInsideSampleParts,
                                 DV_Tolerance::Grip);
    return contour->samplePoints(step, true).getVector();
}

bool insideOutline(const DV_Vector& point, const DV_EntityContainer* contour,
                   const std::vector<DV_Vector>& outline) {
    const DV_Vector lo = contour->getMin(), hi = contour->getMax();
    if (point.x < lo.x || point.x > hi.x || point.y < lo.y || point.y > hi.y)
        return false;
    return evenOddInside(point, outline);
}

} // namespace

bool isPointInsideContour(const DV_Vector& point, const DV_EntityContainer* contour) {
    if (!contour || !point.valid)
        return false;
    if (InsideTest t = insideContourTest())
        return t(point, contour);
    return insideOutline(point, contour, outlineOf(contour));
}

} // namespace DV_PolylineOffset

// ---- the polyline's side ----

std::vector<DV_Vector> DV_Polyline::offsetVertices() const {
    std::vector<DV_Vector> v;
    v.reserve(m_entities.size());
    for (const DV_Entity* e : m_entities)
        if (e->isAtomic())
            v.push_back(e->startPoint());
    return v;
}

std::vector<DV_Vector> DV_Polyline::offsetPoints(const std::vector<DV_Vector>& points, double delta) {
    const auto paths = DV_PolylineOffset::inflateClosed(points, delta);
    if (paths.empty() || paths.front().empty())
        return {};
    // A split result keeps its first piece only.
    std::vector<DV_Vector> out = DV_PolylineOffset::simplify(paths.front(), DV_PolylineOffset::simplifyTolerance);
    out.push_back(out.front());
    return out;
}

bool DV_Polyline::offset(const DV_Vector& coord, double distance) {
    if (!std::isfinite(distance))
        return false;
    const DV_Vector lo = getMin(), hi = getMax();
    const bool outside = coord.x > hi.x || coord.x < lo.x || coord.y > hi.y || coord.y < lo.y;
    double delta = distance;
    if (!outside) {
        // Shrinking by more than the shape is wide would turn it inside out.
        if (std::fabs(distance) > hi.x - lo.x || std::fabs(distance) > hi.y - lo.y)
            return false;
        delta = -distance;
    }
    const std::vector<DV_Vector> polygon = offsetPoints(offsetVertices(), delta);
    if (polygon.empty())
        return false;

    clear();
    data.startpoint = DV_Vector(false);
    data.endpoint = DV_Vector(false);
    nextBulge = 0.0;
    appendPoints(DV_VectorSolutions(polygon));
    data.setFlag(DV2::FlagClosed);
    updateClosingSegment();
    computeBounds();
    return true;
}

bool DV_Polyline::isHoleIn(const DV_EntityContainer* container) const {
    if (!container)
        return false;
    std::vector<DV_Vector> mine;
    for (const DV_Entity* e : m_entities)
        if (e->isAtomic())
            mine.push_back(e->endPoint());
    int n = 0;
    std::vector<DV_Vector> polygon;
    for (const DV_Entity* other : *container) {
        if (other == this || !other->isContainer())
            continue;
        const auto* c = static_cast<const DV_EntityContainer*>(other);
        polygon.clear();
        for (const DV_Entity* e : *c)
            polygon.push_back(e->endPoint());
        bool all = true;
        for (const DV_Vector& v : mine) {
            if (!DV_PolylineOffset::evenOddInside(v, polygon)) {
                all = false;
                break;
            }
        }
        if (all)
            ++n;
    }
    return n % 2 == 1;
}

DV_Vector DV_Polyline::getInsidePoint() const {
    DV_Vector candidate(false);
    const DV_PolylineOffset::InsideTest installed = DV_PolylineOffset::insideContourTest();
    // Sampled once for all candidates: a long contour is not walked once per corner.
    std::vector<DV_Vector> outline;
    bool haveOutline = false;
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
        bool inside;
        if (installed) {
            inside = installed(candidate, this);
        } else {
            if (!haveOutline) {
                outline = DV_PolylineOffset::outlineOf(this);
                haveOutline = true;
            }
            inside = DV_PolylineOffset::insideOutline(candidate, this, outline);
        }
        if (inside)
            return candidate;
    }
    return candidate;
}
