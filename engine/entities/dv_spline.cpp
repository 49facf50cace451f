/*
 * Builds a NURBS curve from the stored control points and knots, then samples it into a polyline
 * (m_points) that bounds, length, picking and drawing all use. update() picks a build: stored
 * knots, or a periodic curve for closed splines. It records in m_cvSource which control point each
 * curve vertex came from. Geometric edits change the control points and the samples in place, then
 * syncCurveVertices copies the control points back onto the curve without rebuilding it. A
 * process-wide atomic counter tallies splines constructed while counting is on, and static helpers
 * evaluate rational B-splines on generated knots independently of any curve object.
 */
#include "engine/entities/dv_spline.h"

#include <QDebug>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// Spline load counter: while a drawing file is read, every spline built adds one.
std::atomic<int> g_loadCount{0};
// The counter only advances while this flag is set; startCounting zeroes the count before raising
// it, and stopCounting lowers it and zeroes the count again.
std::atomic<bool> g_counting{false};

// Two samples closer than this are one point.
constexpr double kSampleDuplicate = DV_Tolerance::Coarse;
// Directions that differ by less than this (radians) continue a straight run.
constexpr double kSampleCollinear = DV_Tolerance::Fine;
// A parameter this close to the last knot is the last knot.
constexpr double kKnotSnap = 5e-6;
// Unit tangents closer than this run on smoothly across a closed spline's seam.
constexpr double kSeamDirection = DV_Tolerance::Coarse;

// Every coordinate, z included, must lie under the length tolerance for an offset to count as no
// move; move and moveReferencePoint then skip the edit.
bool isZeroSplineOffset(const DV_Vector& v) {
    return std::fabs(v.x) < DV_Tolerance::Length && std::fabs(v.y) < DV_Tolerance::Length &&
           std::fabs(v.z) < DV_Tolerance::Length;
}

// Keeps min <= max after a mirroring scale (negative factor).
void orderSplineCorners(DV_Vector& lo, DV_Vector& hi) {
    // An invalid corner means there is no box yet, so neither corner is touched.
    if (!lo.valid || !hi.valid)
        return;
    // Example: scaling the x range 1..3 by -1 about the origin leaves lo.x = -1 and hi.x = -3; the
    // swap restores -3..-1.
    if (lo.x > hi.x)
        std::swap(lo.x, hi.x);
    if (lo.y > hi.y)
        std::swap(lo.y, hi.y);
    if (lo.z > hi.z)
        std::swap(lo.z, hi.z);
}

// Shared by both stream operators; the control point and knot sections are left out when their
// lists are empty.
void writeSplineData(std::ostream& os, const DV_SplineData& d) {
    os << "( degree: " << d.degree << " closed: " << (d.closed ? 1 : 0);
    if (!d.controlPoints.empty()) {
        os << "\n(control points:\n";
        for (const DV_Vector& p : d.controlPoints)
            os << p;
        os << ")\n";
    }
    if (!d.knotslist.empty()) {
        os << "\n(knot vector:\n";
        for (double k : d.knotslist)
            os << k;
        os << ")\n";
    }
    os << ")";
}

} // namespace

std::ostream& operator<<(std::ostream& os, const DV_SplineData& d) {
    writeSplineData(os, d);
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_Spline& s) {
    os << " Spline: ";
    writeSplineData(os, s.getData());
    os << "\n";
    return os;
}

// ---- construction ----

DV_Spline::DV_Spline(DV_EntityContainer* parent, const DV_SplineData& d)
    : DV_AtomicEntity(parent), data(d) {
    // Only splines built between startCounting and stopCounting are tallied.
    if (g_counting.load())
        ++g_loadCount;
    // The curve is not built here, so the length takes the 0.05 floor over whatever samples exist
    // until update() runs.
    resetBounds();
    m_length = std::max(0.05, pointsPathLength(m_points.getVector(), 0.05));
}

// A degree outside 1..3 is ignored by setDegree, so the spline keeps degree 3; the curve stays
// unbuilt and the length is a placeholder until update().
DV_Spline::DV_Spline(const std::vector<DV_Vector>& points, int degree)
    : DV_AtomicEntity(nullptr), data(3, false) {
    data.controlPoints = points;
    setDegree(degree);
    resetBounds();
    m_length = 1.0;
}

DV_Entity* DV_Spline::clone() const {
    auto* s = new DV_Spline(*this);
    s->initId();
    return s;
}

// ---- load counter ----

void DV_Spline::startCounting() {
    // The count is zeroed before the flag is raised, so a new file starts from zero.
    g_loadCount = 0;
    g_counting = true;
}

void DV_Spline::stopCounting() {
    g_counting = false;
    g_loadCount = 0;
}

bool DV_Spline::isCounting() { return g_counting.load(); }

int DV_Spline::loadCount() { return g_loadCount.load(); }

// ---- data ----

void DV_Spline::removeLastControlPoint() {
    // An empty list is left alone; the curve is not rebuilt, so the caller must call update()
    // afterwards.
    if (!data.controlPoints.empty())
        data.controlPoints.pop_back();
}

// Out-of-range degrees are dropped silently and nothing is rebuilt.
void DV_Spline::setDegree(int degree) {
    if (degree >= 1 && degree <= 3)
        data.degree = degree;
}

// Unlike setDegree, this rebuilds the curve and samples at once.
void DV_Spline::setClosed(bool closed) {
    data.closed = closed;
    update();
}

// Samples are built lazily; while a build keeps failing and leaves them empty, every call runs
// update() again.
const DV_VectorSolutions& DV_Spline::getPoints() {
    if (m_points.empty())
        update();
    return m_points;
}

// Without a domain (for example after the curve was cleared), both domain ends answer 0.
double DV_Spline::domainStart() const {
    double t0 = 0.0, t1 = 0.0;
    return m_curve.domain(t0, t1) ? t0 : 0.0;
}

double DV_Spline::domainEnd() const {
    double t0 = 0.0, t1 = 0.0;
    return m_curve.domain(t0, t1) ? t1 : 0.0;
}

// Answers an invalid vector when the curve is not three-dimensional, when evaluation fails, or
// when all three outputs still hold the unset marker.
DV_Vector DV_Spline::pointAt(double t) const {
    double p[3] = {NurbsCurve::UnsetValue, NurbsCurve::UnsetValue, NurbsCurve::UnsetValue};
    if (m_curve.dimension() != 3 || !m_curve.pointAt(t, p))
        return DV_Vector(false);
    if (p[0] == NurbsCurve::UnsetValue && p[1] == NurbsCurve::UnsetValue &&
        p[2] == NurbsCurve::UnsetValue)
        return DV_Vector(false);
    // z is dropped: every evaluated point lies in the z = 0 plane.
    return DV_Vector(p[0], p[1], 0.0);
}

// ---- building the curve and the samples ----

void DV_Spline::update() {
    // Example: degree 3 needs at least four control points; with only three, the curve and samples
    // are cleared and the length falls back to 1.0.
    const int k = getOrder();
    const int n = countControlPoints();
    m_cvSource.clear();
    if (n < k || k < 2) {
        m_curve.clear();
        m_points.clear();
        m_length = 1.0;
        return;
    }

    bool built = true;
    // A closed spline without stored knots is built periodic from its control points as given,
    // with no stripping of repeated end points.
    if (data.closed && data.knotslist.empty()) {
        qDebug() << "data.knotslist.empty()";
        built = buildPeriodic(false);
    } else {
        // This path also serves closed splines that carry stored knots; the seam test below
        // decides whether they are rebuilt periodic.
        built = buildFromStoredKnots();
        // A closed spline whose stored knots describe an open curve would show a gap or a
        // kink where it should close: it is built periodic instead.
        if (built && data.closed && m_curve.isValid() && !seamIsSmooth())
            built = buildPeriodic(true);
    }
    if (!built) {
        // A control point that is not a number would silently become the origin.
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Spline::update2: control points are not finite");
        m_curve.clear();
        m_cvSource.clear();
    }

    // Sampling runs even after a failed build; the cleared curve yields the samples that
    // sampleCurve answers without a domain.
    m_points = sampleCurve();
    computeBounds();
}

// Each curve vertex gets weight 1.0 and maps to the control point with the same index, so
// m_cvSource is the identity map here.
bool DV_Spline::buildFromStoredKnots() {
    const int k = getOrder();
    const int n = countControlPoints();
    m_cvSource.clear();
    bool built = m_curve.create(3, true, k, n);
    for (int i = 0; built && i < n; ++i) {
        const DV_Vector& c = data.controlPoints[std::size_t(i)];
        const double p[3] = {c.x, c.y, c.z};
        built = m_curve.setCV(i, p, 1.0);
        m_cvSource.push_back(i);
    }
    if (!built)
        return false;
    // Example: with n = 4 and k = 4, eight knots are stored and stored knots 1..6 become curve
    // knots 0..5. Any other knot count gets clamped uniform knots instead.
    if (int(data.knotslist.size()) == n + k) {
        // The outermost stored knots never shape the curve: the curve keeps the rest.
        for (int i = 1; i <= n + k - 2; ++i) {
            // A knot the curve refuses is only logged; the build still counts as successful.
            if (!m_curve.setKnot(i - 1, data.knotslist[std::size_t(i)]))
                qDebug() << "DV_Spline::update2: knot[" << i - 1 << "]: NOT set";
        }
    } else {
        m_curve.setClampedUniformKnots(1.0);
    }
    return true;
}

// The periodic curve repeats vertices itself, and m_cvSource maps each repeated vertex back to its
// control point.
bool DV_Spline::buildPeriodic(bool fromStoredData) {
    const int k = getOrder();
    const int d = k - 1;
    const std::vector<DV_Vector>& cps = data.controlPoints;
    int count = int(cps.size());
    if (fromStoredData) {
        // Files often repeat the first control points at the end to close the curve;
        // the periodic curve repeats them itself.
        for (int j = std::min(d, count - 2); j >= 1; --j) {
            bool wrapped = true;
            for (int i = 0; i < j && wrapped; ++i)
                wrapped = cps[std::size_t(count - j + i)].equals3D(cps[std::size_t(i)]);
            if (wrapped) {
                count -= j;
                break;
            }
        }
    }
    std::vector<double> xyz;
    xyz.reserve(std::size_t(count) * 3);
    for (int i = 0; i < count; ++i) {
        xyz.push_back(cps[std::size_t(i)].x);
        xyz.push_back(cps[std::size_t(i)].y);
        xyz.push_back(cps[std::size_t(i)].z);
    }

    // The stored knots keep their span lengths when their domain has one span per
    // distinct control point (the wrapped form); otherwise the spans are uniform.
    std::vector<double> lengths;
    const std::vector<double>& kn = data.knotslist;
    const int stored = int(cps.size());
    // Example: 7 stored points with k = 4 need 11 knots. The spans from knot 3 to knot 7 give up
    // to four positive lengths, which are used only if they match a count of 4 after the wrap was
    // stripped.
    if (fromStoredData && int(kn.size()) == stored + k) {
        bool usable = true;
        for (std::size_t i = 0; i < kn.size() && usable; ++i)
            usable = std::isfinite(kn[i]) && (i == 0 || kn[i] >= kn[i - 1]);
        // Zero-length spans are skipped, so repeated knots do not add a span.
        for (int i = d; usable && i < stored; ++i) {
            const double len = kn[std::size_t(i + 1)] - kn[std::size_t(i)];
            if (len > 0.0)
                lengths.push_back(len);
        }
        if (!usable || int(lengths.size()) != count)
            lengths.clear();
    }

    // With no usable lengths, the spans are uniform with width 1.0.
    bool built = lengths.empty()
                     ? m_curve.createPeriodicUniform(3, k, count, xyz.data(), 1.0)
                     : m_curve.createPeriodic(3, k, count, xyz.data(), lengths.data());
    m_cvSource.clear();
    // Example: with count 4 and a curve of 7 vertices, the map is 0,1,2,3,0,1,2, so an edit to
    // point 0 reaches both copies.
    if (built) {
        for (int i = 0; i < m_curve.cvCount(); ++i)
            m_cvSource.push_back(i % count);
    }
    return built;
}

// The seam is smooth when the two domain ends meet and, for degree 2 or more, their unit tangents
// nearly agree. A failed evaluation or a near-zero derivative counts as not smooth, which triggers
// the periodic rebuild.
bool DV_Spline::seamIsSmooth() const {
    double t0 = 0.0, t1 = 0.0;
    if (!m_curve.domain(t0, t1))
        return false;
    double a[3], b[3];
    if (!m_curve.pointAt(t0, a) || !m_curve.pointAt(t1, b))
        return false;
    if (!DV_Vector(a[0], a[1], a[2]).equals3D(DV_Vector(b[0], b[1], b[2])))
        return false;
    // A degree-1 curve only needs its ends to meet.
    if (getDegree() < 2)
        return true;  // a closed polygon turns at its first vertex like at any other
    double da[3], db[3];
    if (!m_curve.derivativeAt(t0, da) || !m_curve.derivativeAt(t1, db))
        return false;
    const DV_Vector ua(da[0], da[1], da[2]);
    const DV_Vector ub(db[0], db[1], db[2]);
    const double la = ua.magnitude(), lb = ub.magnitude();
    // A vanishing tangent cannot be normalized, so the seam is treated as a kink.
    if (la < DV_Tolerance::Length || lb < DV_Tolerance::Length)
        return false;
    return (ua / la - ub / lb).magnitude() < kSeamDirection;
}

std::vector<int> DV_Spline::segmentsPerSpan() const { return planSegments(m_curve.spans()); }

// Plans a segment count per span. An empty plan (no spans, or more spans than the cap) tells
// sampleCurve to fall back to equal steps.
std::vector<int> DV_Spline::planSegments(const std::vector<NurbsCurve::SpanInfo>& spans) {
    std::vector<int> out;
    if (spans.empty() || int(spans.size()) > maxSegments)
        return out;
    // Over a parameter step h a chord strays at most h^2 / 8 * max|C''| from the curve.
    long long total = 0;
    out.reserve(spans.size());
    for (const NurbsCurve::SpanInfo& sp : spans) {
        // Keeping h^2/8*M within chordTolerance gives h <= sqrt(8*tol/M), so width/h segments are
        // needed. Example: a span of width 1 with M = 800 times chordTolerance gives m = 10.
        const double m = (sp.t1 - sp.t0) *
                         std::sqrt(std::max(0.0, sp.maxSecondDerivative) / (8.0 * chordTolerance));
        int segs = maxSegments;
        // Subtracting Fine keeps a value like 10.0000000001 at 10 instead of 11; a non-finite or
        // oversized m takes the cap.
        if (std::isfinite(m) && m < double(maxSegments))
            segs = std::max(1, int(std::ceil(m - DV_Tolerance::Fine)));
        out.push_back(segs);
        total += segs;
    }
    const long long spanCount = (long long)out.size();
    // Example with a cap of 100: plans of 150 and 51 total 201, f = 98/199, and they shrink to
    // 1+73 and 1+24, a total of 99.
    if (total > maxSegments) {
        // Every span keeps one segment; the rest of the budget is shared in proportion.
        const double f = double(maxSegments - spanCount) / double(total - spanCount);
        for (int& segs : out)
            segs = 1 + int(std::floor(double(segs - 1) * f));
    }
    return out;
}

// Each span is cut into its planned number of equal parameter steps, with each step's start point
// sampled; the domain end is then added once.
DV_VectorSolutions DV_Spline::sampleCurve() const {
    double t0 = 0.0, t1 = 0.0;
    if (!m_curve.domain(t0, t1))
        return DV_VectorSolutions();
    const std::vector<NurbsCurve::SpanInfo> spans = m_curve.spans();
    const std::vector<int> plan = planSegments(spans);
    // Falls back to equal steps over the whole domain.
    if (plan.empty())
        return sampleCurve(maxSegments);  // more spans than the cap: equal steps
    DV_VectorSolutions result;
    std::vector<DV_Vector>& list = result.getVector();
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const double a = spans[i].t0, h = (spans[i].t1 - spans[i].t0) / plan[i];
        for (int j = 0; j < plan[i]; ++j)
            appendSample(list, pointAt(a + h * j));
    }
    // The end parameter is evaluated separately, so the last point is exact and not an accumulated
    // step.
    appendSample(list, pointAt(t1));
    return result;
}

// When t1 <= t0, the first step already breaks, and only the end point is appended.
DV_VectorSolutions DV_Spline::sampleCurve(int segments) const {
    DV_VectorSolutions result;
    double t0 = 0.0, t1 = 0.0;
    if (segments < 1 || !m_curve.domain(t0, t1))
        return result;
    std::vector<DV_Vector>& list = result.getVector();
    const double step = (t1 - t0) / segments;
    // Counted steps: the parameter sum cannot drift into an extra point or an endless loop.
    for (int i = 0; i < segments; ++i) {
        const double t = t0 + step * i;
        if (t >= t1)
            break;
        appendSample(list, pointAt(t));
    }
    appendSample(list, pointAt(t1));
    return result;
}

// Invalid or NaN points are dropped, near-duplicates of the last sample are dropped, and a point
// that extends a straight forward run replaces the last sample.
void DV_Spline::appendSample(std::vector<DV_Vector>& list, const DV_Vector& p) {
    if (!p.valid || std::isnan(p.x) || std::isnan(p.y))
        return;
    if (!list.empty() && p.distanceTo(list.back()) < kSampleDuplicate)
        return;
    if (list.size() >= 2) {
        // Example: with samples (0,0) and (1,0), a new point (2,0) has the same direction and a
        // positive dot product, so it replaces (1,0). A new point (0.5,0) turns back, gives a
        // negative dot product, and is appended.
        const DV_Vector& before = list[list.size() - 2];
        DV_Vector& last = list.back();
        // Only a run that goes on forward merges: a curve that doubles back on its own
        // line must keep the point where it turns.
        if (std::fabs(before.angleTo(p) - before.angleTo(last)) < kSampleCollinear &&
            (last - before).dotP(p - last) > 0.0) {
            last = p;
            return;
        }
    }
    list.push_back(p);
}

// Both arguments are ignored.
DV_VectorSolutions DV_Spline::samplePoints(double, bool) const {
    if (!m_points.empty())
        return m_points;
    // Marking threads call this on a shared entity: build on a copy, never on this one.
    DV_Spline copy(*this);
    copy.update();
    return copy.m_points;
}

// The box and path length come from the samples, so a spline with no samples keeps a reset box and
// the 0.05 length floor.
void DV_Spline::computeBounds() {
    resetBounds();
    pointsBoundingBox(m_points.getVector(), m_minV, m_maxV);
    m_length = std::max(0.05, pointsPathLength(m_points.getVector(), 0.05));
}

// The knots stay as they are, so the curve follows moved control points without a rebuild. Nothing
// happens unless the map matches the curve's vertex count. An out-of-range source stops the loop
// and leaves the vertices before it updated.
void DV_Spline::syncCurveVertices() {
    const int n = countControlPoints();
    if (n == 0 || !m_curve.isValid() || int(m_cvSource.size()) != m_curve.cvCount())
        return;
    for (int i = 0; i < m_curve.cvCount(); ++i) {
        const int src = m_cvSource[std::size_t(i)];
        if (src < 0 || src >= n)
            return;
        const DV_Vector& c = data.controlPoints[std::size_t(src)];
        const double p[3] = {c.x, c.y, c.z};
        m_curve.setCV(i, p, 1.0);
    }
}

// ---- queries ----

DV_Vector DV_Spline::startPoint() const { return pointAt(domainStart()); }

DV_Vector DV_Spline::endPoint() const { return pointAt(domainEnd()); }

DV_VectorSolutions DV_Spline::referencePoints() const {
    return DV_VectorSolutions(data.controlPoints);
}

// A closed spline has no endpoints; on an equal distance, the end point wins.
DV_Vector DV_Spline::closestEndpoint(const DV_Vector& coord, double* dist) const {
    if (data.closed) {
        if (dist)
            *dist = DV_Tolerance::NoDistance;
        return DV_Vector(false);
    }
    const DV_Vector s = startPoint();
    const DV_Vector e = endPoint();
    const double ds = coord.distanceTo(s);
    const double de = coord.distanceTo(e);
    if (ds < de) {
        if (dist)
            *dist = ds;
        return s;
    }
    if (dist)
        *dist = de;
    return e;
}

// Each sample is projected onto the segment to the next sample, and the last sample is tested as a
// bare point. The projection is 3D and onEntity is ignored. With no samples, the result is invalid
// with NoDistance.
DV_Vector DV_Spline::getNearestPointOnEntity(const DV_Vector& coord, bool, double* dist,
                                             DV_Entity** entity) const {
    if (entity)
        *entity = const_cast<DV_Spline*>(this);
    // Straight runs are merged into single segments, so the nearest point lies on the
    // polygon of the samples, not only at its corners.
    const std::vector<DV_Vector>& pts = m_points.getVector();
    DV_Vector best(false);
    double best2 = DV_Tolerance::NoDistance;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        DV_Vector q = pts[i];
        if (i + 1 < pts.size()) {
            const DV_Vector& a = pts[i];
            const DV_Vector& b = pts[i + 1];
            const double l2 = (b - a).squared();
            // A degenerate segment falls back to its first sample.
            if (l2 > DV_Tolerance::Squared) {
                const double t = std::clamp((coord - a).dotP3(b - a) / l2, 0.0, 1.0);
                q = a + (b - a) * t;
            }
        }
        const double d2 = coord.squaredTo(q);
        if (d2 < best2) {
            best2 = d2;
            best = q;
        }
    }
    if (dist)
        *dist = best.valid ? std::sqrt(best2) : DV_Tolerance::NoDistance;
    return best;
}

// The resolve level and solid distance are ignored; the result is the polyline distance.
double DV_Spline::getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity,
                                     DV2::ResolveLevel, double) const {
    double d = DV_Tolerance::NoDistance;
    getNearestPointOnEntity(coord, true, &d, entity);
    return d;
}

// A spline offers no centers, middles or distance points; each of these queries answers invalid
// with NoDistance.
DV_Vector DV_Spline::closestCenter(const DV_Vector&, double* dist) const {
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

DV_Vector DV_Spline::getNearestMiddle(const DV_Vector&, double* dist, int) const {
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

DV_Vector DV_Spline::getNearestDist(double, const DV_Vector&, double* dist) const {
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

// ---- changes ----

void DV_Spline::reverseDirection() {
    // Only the control point order is reversed before the full rebuild.
    std::reverse(data.controlPoints.begin(), data.controlPoints.end());
    update();
}

// Control points and samples receive the same edit and the curve vertices are re-synced, so no
// re-sampling is needed; the box is then recomputed from the edited samples.
void DV_Spline::transform(const double* matrix, const double* offset) {
    transformPoints(data.controlPoints, matrix, offset);
    transformPoints(m_points.getVector(), matrix, offset);
    syncCurveVertices();
    computeBounds();
}

void DV_Spline::move(const DV_Vector& offset) {
    if (isZeroSplineOffset(offset))
        return;
    for (DV_Vector& p : data.controlPoints)
        p.move(offset);
    m_points.move(offset);
    syncCurveVertices();
    // The box is shifted rather than recomputed, which is enough for a pure translation.
    moveBorders(offset);
}

void DV_Spline::shear(const DV_Vector& base, double angleX, double angleY) {
    shearPoints(data.controlPoints, base, angleX, angleY);
    shearPoints(m_points.getVector(), base, angleX, angleY);
    syncCurveVertices();
    computeBounds();
}

void DV_Spline::rotate(const DV_Vector& center, double angle) {
    // Angles within the length tolerance are treated as no rotation.
    if (std::fabs(angle) < DV_Tolerance::Length)
        return;
    const DV_Vector av(angle);
    rotatePoints(data.controlPoints, center, av);
    rotatePoints(m_points.getVector(), center, av);
    syncCurveVertices();
    rotateBorders(center, av);
}

// Only the x and y factors decide whether the scale is a no-op; z is not checked.
void DV_Spline::scale(const DV_Vector& center, const DV_Vector& factor) {
    if (std::fabs(factor.x - 1.0) < DV_Tolerance::Length &&
        std::fabs(factor.y - 1.0) < DV_Tolerance::Length)
        return;
    scalePoints(data.controlPoints, center, factor);
    scalePoints(m_points.getVector(), center, factor);
    syncCurveVertices();
    // The length is recomputed only when samples exist; otherwise the old value stays.
    if (!m_points.empty())
        m_length = std::max(0.05, pointsPathLength(m_points.getVector(), 0.05));
    scaleBorders(center, factor);
    // The scaled box is reordered because a negative factor swaps its corners.
    orderSplineCorners(m_minV, m_maxV);
}

void DV_Spline::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    mirrorPoints(data.controlPoints, axisPoint1, axisPoint2);
    mirrorPoints(m_points.getVector(), axisPoint1, axisPoint2);
    syncCurveVertices();
    // The box follows the mirrored points (a stale box would hide the spline from
    // window selection and redraw).
    computeBounds();
}

// Every control point within grip distance of ref moves, so coincident points move together;
// unlike the other edits, this one rebuilds the whole curve.
void DV_Spline::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    if (isZeroSplineOffset(offset))
        return;
    for (DV_Vector& p : data.controlPoints) {
        if (ref.distanceTo(p) < DV_Tolerance::Grip)
            p.move(offset);
    }
    update();
}

// ---- drawing ----

std::vector<DV_Vector> DV_Spline::screenPolygon(const DV_Painter* painter,
                                                const DV_ViewPort* view) const {
    // Invalid samples are skipped before conversion to pixels.
    std::vector<DV_Vector> poly;
    poly.reserve(m_points.size());
    for (const DV_Vector& p : m_points)
        if (p.valid)
            poly.push_back(view->pixelOf(p, painter));
    return poly;
}

// The pattern offset is ignored. An invalid curve is rebuilt first, and fewer than two pixels draw
// nothing.
void DV_Spline::draw(DV_Painter* painter, DV_ViewPort* view, double&) {
    if (!painter || !view)
        return;
    if (!hasValidCurve())
        update();
    std::vector<DV_Vector> poly = screenPolygon(painter, view);
    if (poly.size() < 2)
        return;
    painter->drawSubpaths({poly});
}

// ---- rational B-spline helpers ----

std::vector<double> DV_Spline::openUniformKnots(int n, int k) {
    // The first k knots are 0, the interior knots count up from 1, and the last k knots equal
    // n-k+1. Example: n = 5, k = 3 gives 0,0,0,1,2,3,3,3.
    std::vector<double> x;
    if (k < 1 || n < k)
        return x;
    x.resize(std::size_t(n + k), 0.0);
    for (int i = k; i < n + k; ++i)
        x[std::size_t(i)] = (i < n + 1) ? double(i - k + 1) : double(n - k + 1);
    return x;
}

std::vector<double> DV_Spline::uniformKnots(int n, int k) {
    // The knots are 0, 1, ..., n+k-1 with no clamping.
    std::vector<double> x;
    if (k < 1 || n < 1)
        return x;
    for (int i = 0; i < n + k; ++i)
        x.push_back(double(i));
    return x;
}

std::vector<double> DV_Spline::rationalBasis(int k, double t, int n, const std::vector<double>& x,
                                             const std::vector<double>& h) {
    // Builds the order-1 indicators, raises them to order k with the Cox-de Boor recursion, then
    // weights them by h and normalizes. Bad input gives an empty vector; a zero weighted sum gives
    // all zeros.
    if (k < 1 || n < 1 || x.size() < std::size_t(n + k) || h.size() < std::size_t(n) ||
        !std::isfinite(t))
        return {};
    const int m = n + k;  // knots used
    std::vector<double> temp(std::size_t(m - 1), 0.0);
    // The intervals are half-open, so t equal to the last knot lies in none of them.
    for (int i = 0; i < m - 1; ++i)
        temp[std::size_t(i)] = (t >= x[std::size_t(i)] && t < x[std::size_t(i + 1)]) ? 1.0 : 0.0;
    // For open uniform knots, index n-1 is the last non-empty interval, for example [2,3) for
    // 0,0,0,1,2,3,3,3; marking it keeps the end parameter from getting an all-zero basis.
    if (t >= x[std::size_t(m - 1)])
        temp[std::size_t(n - 1)] = 1.0;
    for (int kk = 2; kk <= k; ++kk) {
        for (int i = 0; i < m - kk; ++i) {
            const double xi = x[std::size_t(i)];
            double d = 0.0, e = 0.0;
            const double den1 = x[std::size_t(i + kk - 1)] - xi;
            // Repeated knots give zero denominators, and those terms count as zero.
            if (temp[std::size_t(i)] != 0.0 && den1 != 0.0)
                d = (t - xi) * temp[std::size_t(i)] / den1;
            const double den2 = x[std::size_t(i + kk)] - x[std::size_t(i + 1)];
            if (temp[std::size_t(i + 1)] != 0.0 && den2 != 0.0)
                e = (x[std::size_t(i + kk)] - t) * temp[std::size_t(i + 1)] / den2;
            temp[std::size_t(i)] = d + e;
        }
    }
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += temp[std::size_t(i)] * h[std::size_t(i)];
    std::vector<double> r(std::size_t(n), 0.0);
    if (sum != 0.0)
        for (int i = 0; i < n; ++i)
            r[std::size_t(i)] = temp[std::size_t(i)] * h[std::size_t(i)] / sum;
    return r;
}

namespace {

// Evaluates count points evenly from tStart to tEnd, both included; a count of 1 gives the single
// point at tStart. Counts above ten times the segment cap are refused.
std::vector<DV_Vector> evaluateRationalOver(const std::vector<DV_Vector>& control,
                                    const std::vector<double>& weights, int k, int count,
                                    const std::vector<double>& knots, double tStart, double tEnd) {
    std::vector<DV_Vector> out;
    const int n = int(control.size());
    if (knots.empty() || count < 1 || count > DV_Spline::maxSegments * 10)
        return out;
    std::vector<double> h = weights;
    // A weight list shorter than the control list is replaced with all ones.
    if (h.size() < control.size())
        h.assign(control.size(), 1.0);
    const double step = count > 1 ? (tEnd - tStart) / (count - 1) : 0.0;
    for (int i = 0; i < count; ++i) {
        double t = tStart + step * i;
        // Rounding can leave t just below the last knot; snapping it lands the final point exactly
        // at tEnd.
        if (tEnd - t < kKnotSnap)
            t = tEnd;
        const std::vector<double> b = DV_Spline::rationalBasis(k, t, n, knots, h);
        DV_Vector p(0.0, 0.0, 0.0);
        for (int j = 0; j < n && j < int(b.size()); ++j) {
            p.x += b[std::size_t(j)] * control[std::size_t(j)].x;
            p.y += b[std::size_t(j)] * control[std::size_t(j)].y;
            p.z += b[std::size_t(j)] * control[std::size_t(j)].z;
        }
        out.push_back(p);
    }
    return out;
}

} // namespace

// The domain runs from 0 to the last knot, n-k+1; for 5 points of order 3 that is 0..3.
std::vector<DV_Vector> DV_Spline::evaluateOpen(const std::vector<DV_Vector>& control,
                                               const std::vector<double>& weights, int k, int count) {
    const std::vector<double> x = openUniformKnots(int(control.size()), k);
    if (x.empty())
        return {};
    return evaluateRationalOver(control, weights, k, count, x, 0.0, x.back());
}

std::vector<DV_Vector> DV_Spline::evaluatePeriodic(const std::vector<DV_Vector>& control,
                                                   const std::vector<double>& weights, int k,
                                                   int count) {
    // Example: n = 5, k = 3 gives knots 0..7, and the points are taken between x[2] = 2 and x[5] =
    // 5.
    const int n = int(control.size());
    if (n < k)
        return {};
    const std::vector<double> x = uniformKnots(n, k);
    // The uniform basis is complete between knots k - 1 and n.
    return evaluateRationalOver(control, weights, k, count, x, x[std::size_t(k - 1)], x[std::size_t(n)]);
}
