#include "engine/entities/dv_multiarc.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// Straight sampling: points closer than this coincide.
constexpr double kSampleEps = DV_Tolerance::Fine;
constexpr double kDefaultStraightStep = 0.1;

// Does the segment a-b cross or touch the circle?
bool segmentMeetsCircle(const DV_Vector& c, double r, const DV_Vector& a, const DV_Vector& b)
{
    const DV_Vector d = b - a;
    const DV_Vector f = a - c;
    const double A = d.x * d.x + d.y * d.y;
    if (A < DV_Tolerance::Squared)
        return std::fabs(std::hypot(f.x, f.y) - r) < DV_Tolerance::Length;
    const double B = 2.0 * (d.x * f.x + d.y * f.y);
    const double C = f.x * f.x + f.y * f.y - r * r;
    const double disc = B * B - 4.0 * A * C;
    if (disc < 0.0)
        return false;
    const double sq = std::sqrt(disc);
    const double t1 = (-B - sq) / (2.0 * A);
    const double t2 = (-B + sq) / (2.0 * A);
    return (t1 >= 0.0 && t1 <= 1.0) || (t2 >= 0.0 && t2 <= 1.0);
}

} // namespace

// ---- data ----

DV_MultiArcData::DV_MultiArcData(const DV_Vector& c, double r, double start, double end, int rev,
                                 bool seg, bool radial, int count, double segAngle)
    : center(c), radius(r), startAngle(start), endAngle(end), reversed(rev), segmented(seg),
      radialLines(radial), segmentCount(count), segmentAngle(segAngle)
{
}

DV_MultiArcData DV_MultiArcData::constructionDefaults(const DV_Vector& c, double r)
{
    return DV_MultiArcData(c, r, 0.0, 360.0, 0, false, false, 1, 25.0);
}

DV_MultiArcData DV_MultiArcData::toolDefaults(const DV_Vector& c, double r)
{
    return DV_MultiArcData(c, r, 0.0, 360.0, 0, true, false, 4, 60.0);
}

bool DV_MultiArcData::operator==(const DV_MultiArcData& o) const
{
    if (!center.valid || !o.center.valid)
        return false;
    return center.squaredTo(o.center) <= DV_Tolerance::Squared
        && std::fabs(radius - o.radius) <= DV_Tolerance::Length;
}

std::ostream& operator<<(std::ostream& os, const DV_MultiArcData& d)
{
    os << "(" << d.center << "/" << d.radius << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_MultiArc& m)
{
    os << " Circle: " << m.getData() << "\n";
    return os;
}

// ---- entity ----

DV_MultiArc::DV_MultiArc(DV_EntityContainer* parent, const DV_MultiArcData& d)
    : DV_AtomicEntity(parent), data(d)
{
    buildSegments(data);
    computeBounds();
}

DV_Entity* DV_MultiArc::clone() const
{
    auto* m = new DV_MultiArc(*this);
    m->initId();
    return m;
}

double DV_MultiArc::totalSegmentAngle() const
{
    return data.segmentCount > 0 ? data.segmentCount * std::fabs(data.segmentAngle) : 0.0;
}

bool DV_MultiArc::isValid() const
{
    return data.center.valid && data.radius > DV_Tolerance::Length;
}

void DV_MultiArc::buildSegments(DV_MultiArcData& d)
{
    d.segments.clear();
    int n = d.segmentCount;
    if (n <= 0)
        return;
    // Equal gaps between equal segments; the gap comes from the requested count even when
    // a corrupt count is cut down below.
    const double s = d.segmentAngle;
    const double g = (d.endAngle - d.startAngle - double(n) * s) / double(n);
    if (n > DV_MultiArc::maxSegments) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_MultiArc::update: %d segments cut to %d", n,
                                    DV_MultiArc::maxSegments);
        n = DV_MultiArc::maxSegments;
    }
    double b = d.startAngle;
    for (int i = 0; i < n; ++i) {
        if (d.reversed == 0) {
            d.segments[i] = std::make_pair(b, b + s);
            b = b + s + g;
        } else {
            d.segments[i] = std::make_pair(b - s, b);
            b = b - (s + g);
        }
    }
}

void DV_MultiArc::update() { buildSegments(data); }

DV_Arc DV_MultiArc::segmentArc(double from, double to) const
{
    if (data.reversed == 0)
        return DV_Arc(nullptr, DV_ArcData(data.center, data.radius, DV_Math::deg2rad(from),
                                          DV_Math::deg2rad(to), false));
    return DV_Arc(nullptr, DV_ArcData(data.center, data.radius, DV_Math::deg2rad(to),
                                      DV_Math::deg2rad(from), true));
}

double DV_MultiArc::length() const
{
    if (data.segments.empty() || !(data.radius > 0.0))
        return 0.0;
    double sum = 0.0;
    for (const auto& s : data.segments)
        sum += std::fabs(DV_Math::deg2rad(s.second.second - s.second.first)) * data.radius;
    return sum;
}

// ---- sampling ----

DV_VectorSolutions DV_MultiArc::sampleSegment(const DV_Vector& from, const DV_Vector& to, double step)
{
    DV_VectorSolutions out;
    if (!from.valid || !to.valid)
        return out;
    // A zero, negative or non-number step would never advance.
    if (!(step > kSampleEps) || !std::isfinite(step))
        step = kDefaultStraightStep;
    std::vector<DV_Vector>& pts = out.getVector();
    const double len = from.distanceTo(to);
    if (len < kSampleEps) {
        pts.push_back(from);
        return out;
    }
    const DV_Vector u = (to - from) / len;
    DV_Vector p = from;
    pts.push_back(p);
    // Positions are taken from the start each time so that long runs do not drift.
    for (std::size_t i = 1; p.distanceTo(to) > step + kSampleEps; ++i) {
        if (pts.size() >= DV_Entity::maxSamplePoints - 1)
            break;
        p = from + u * (double(i) * step);
        pts.push_back(p);
    }
    if (p.distanceTo(to) > kSampleEps)
        pts.push_back(to);
    return out;
}

std::vector<DV_VectorSolutions> DV_MultiArc::toPolylines(double step, bool limitStep) const
{
    std::vector<DV_VectorSolutions> out;
    std::size_t total = 0;
    for (const auto& s : data.segments) {
        if (total >= DV_Entity::maxSamplePoints)
            break;
        const DV_Arc arc = segmentArc(s.second.first, s.second.second);
        DV_VectorSolutions list;
        if (data.radialLines)
            list.push_back(sampleSegment(data.center, arc.startPoint(), step));
        list.push_back(arc.samplePoints(step, limitStep));
        if (data.radialLines)
            list.push_back(sampleSegment(arc.endPoint(), data.center, step));
        total += list.size();
        out.push_back(std::move(list));
    }
    return out;
}

DV_VectorSolutions DV_MultiArc::samplePoints(double step, bool limitStep) const
{
    DV_VectorSolutions out;
    for (const DV_VectorSolutions& list : toPolylines(step, limitStep))
        out.push_back(list);
    if (out.size() > DV_Entity::maxSamplePoints)
        out.resize(DV_Entity::maxSamplePoints);
    return out;
}

// ---- directions and tangents ----

double DV_MultiArc::startDirection() const
{
    if (data.segments.empty())
        return 0.0;
    return DV_Math::correctAngle(DV_Math::deg2rad(data.segments.begin()->second.first) + DV_Math::HalfPi);
}

double DV_MultiArc::endDirection() const
{
    if (data.segments.empty())
        return 0.0;
    return DV_Math::correctAngle(DV_Math::deg2rad(data.segments.rbegin()->second.second) - DV_Math::HalfPi);
}

DV_VectorSolutions DV_MultiArc::tangentPointsFrom(const DV_Vector& point) const
{
    DV_VectorSolutions out;
    const double r = data.radius;
    const double r2 = r * r;
    if (r2 < DV_Tolerance::Squared)
        return out;
    const DV_Vector d = point - data.center;
    const double c = d.x * d.x + d.y * d.y;
    if (c < r2 - 2e-10 * r)
        return out;
    if (c > r2 + 2e-10 * r) {
        const DV_Vector v = DV_Vector(-d.y, d.x, 0.0) * (r * std::sqrt(c - r2) / c);
        const DV_Vector base = data.center + d * (r2 / c);
        if (v.x * v.x + v.y * v.y > DV_Tolerance::Squared) {
            out.push_back(base + v);
            out.push_back(base - v);
            return out;
        }
    }
    out.push_back(point);
    return out;
}

DV_Vector DV_MultiArc::tangentDirectionAt(const DV_Vector& point) const
{
    const DV_Vector d = point - data.center;
    return DV_Vector(-d.y, d.x, 0.0);
}

// ---- reference and nearest points ----

DV_VectorSolutions DV_MultiArc::referencePoints() const
{
    const DV_Vector& c = data.center;
    const double r = data.radius;
    return DV_VectorSolutions({c, c + DV_Vector(r, 0.0), c + DV_Vector(0.0, r), c - DV_Vector(r, 0.0),
                               c - DV_Vector(0.0, r)});
}

DV_Vector DV_MultiArc::closestEndpoint(const DV_Vector& coord, double* dist) const
{
    return getNearestMiddle(coord, dist, 0);
}

DV_Vector DV_MultiArc::getNearestPointOnEntity(const DV_Vector& coord, bool, double* dist,
                                               DV_Entity** entity) const
{
    if (entity)
        *entity = const_cast<DV_MultiArc*>(this);
    const DV_Vector d = coord - data.center;
    const double len = d.magnitude();
    if (len < DV_Tolerance::Length)
        return DV_Vector(false);
    const DV_Vector p = data.center + d * (data.radius / len);
    if (dist)
        *dist = p.distanceTo(coord);
    return p;
}

DV_Vector DV_MultiArc::closestCenter(const DV_Vector& coord, double* dist) const
{
    if (dist)
        *dist = data.center.distanceTo(coord);
    return data.center;
}

DV_Vector DV_MultiArc::middlePoint() const { return DV_Vector(false); }

DV_Vector DV_MultiArc::getNearestMiddle(const DV_Vector& coord, double* dist, int middlePoints) const
{
    if (data.radius <= DV_Tolerance::Length) {
        if (dist)
            *dist = DV_Tolerance::NoDistance;
        return DV_Vector(false);
    }
    const int m = std::max(0, middlePoints);
    const DV_Vector p = getNearestPointOnEntity(coord, true, nullptr, nullptr);
    const double b = data.center.angleTo(p);
    const double c = DV_Math::HalfPi / double(m + 1);
    int k = int((c / 2.0 + b) / c);
    if (m >= 1) {
        // Quadrant points are end points, not middles.
        const int q = (m + 1) * int(2.0 * b / DV_Math::Pi);
        if (k == q)
            ++k;
        else if (k - q == m + 1)
            --k;
    }
    const DV_Vector r = data.center + DV_Vector(data.radius * std::cos(k * c), data.radius * std::sin(k * c), 0.0);
    if (dist)
        *dist = r.distanceTo(coord);
    return r;
}

DV_Vector DV_MultiArc::pointAtDistanceFromEnd(double, bool) const { return DV_Vector(false); }

DV_Vector DV_MultiArc::getNearestDist(double, const DV_Vector&, double* dist) const
{
    if (dist)
        *dist = DV_Tolerance::NoDistance;
    return DV_Vector(false);
}

DV_Vector DV_MultiArc::closestOrthogonalTangent(const DV_Vector& coord, const DV_Line& normal, bool) const
{
    if (!coord.valid)
        return DV_Vector(false);
    const DV_Vector n(normal.startPoint().angleTo(normal.endPoint()));
    if ((coord - data.center).dotP(n) >= 0.0)
        return data.center + n * data.radius;
    return data.center - n * data.radius;
}

// ---- offsets ----

bool DV_MultiArc::offset(const DV_Vector& coord, double distance)
{
    const double d = std::fabs(distance);
    const double r = coord.distanceTo(data.center) > data.radius ? data.radius + d : data.radius - d;
    if (!(r >= DV_Tolerance::Length))
        return false;
    data.radius = r;
    computeBounds();
    return true;
}

std::vector<DV_Entity*> DV_MultiArc::offsetBothSides(double distance) const
{
    std::vector<DV_Entity*> out;
    out.push_back(new DV_MultiArc(nullptr, DV_MultiArcData::constructionDefaults(data.center, data.radius + distance)));
    const double inner = std::fabs(data.radius - distance);
    if (inner > DV_Tolerance::Length)
        out.push_back(new DV_MultiArc(nullptr, DV_MultiArcData::constructionDefaults(data.center, inner)));
    return out;
}

// ---- transforms ----
//
// The segment angles are absolute directions from the centre, so whatever turns or
// reflects the circle must turn or reflect them too, or the segments would be marked where
// the original ones were. The span (end - start) is kept exactly: the gaps derive from it.
// The segment list is mapped in place, so that it stays exactly what update would build.

namespace {

double normalizedDegrees(double a)
{
    double r = std::fmod(a, 360.0);
    if (r < 0.0)
        r += 360.0;
    if (r >= 360.0)
        r -= 360.0;
    return r;
}

// Every direction theta becomes theta + degrees.
void turnAngles(DV_MultiArcData& d, double degrees)
{
    const double start = normalizedDegrees(d.startAngle + degrees);
    const double shift = start - d.startAngle;
    d.endAngle += shift;
    d.startAngle = start;
    for (auto& s : d.segments) {
        s.second.first += shift;
        s.second.second += shift;
    }
}

// Every direction theta becomes sum - theta (a reflection about an axis through the centre
// at sum / 2). The mirror of a counter-clockwise run is clockwise, so the direction flips;
// each segment keeps its index and is now travelled from its mirrored start.
void reflectAngles(DV_MultiArcData& d, double sum)
{
    const double start = normalizedDegrees(sum - d.startAngle);
    const double total = start + d.startAngle; // sum, up to whole turns
    d.endAngle = start + (d.endAngle - d.startAngle);
    d.startAngle = start;
    d.reversed = d.reversed == 0 ? 1 : 0;
    for (auto& s : d.segments)
        s.second = std::make_pair(total - s.second.second, total - s.second.first);
}

// For a linear map that keeps circles (DV_Arc::keepsCircles): directions and radius follow.
void mapSimilarity(DV_MultiArcData& d, const double* m)
{
    const double det = m[0] * m[3] - m[1] * m[2];
    // Direction of the image of the x axis.
    const double psi = DV_Math::rad2deg(std::atan2(m[2], m[0]));
    if (det < 0.0)
        reflectAngles(d, psi);
    else
        turnAngles(d, psi);
    d.radius *= std::sqrt(std::fabs(det));
}

} // namespace

void DV_MultiArc::transform(const double* matrix, const double* offset)
{
    data.center.transform(matrix, offset);
    // A map that does not keep circles has no multi-arc image; only the centre follows.
    if (DV_Arc::keepsCircles(matrix))
        mapSimilarity(data, matrix);
    computeBounds();
}

void DV_MultiArc::move(const DV_Vector& offset)
{
    data.center.move(offset);
    moveBorders(offset);
}

void DV_MultiArc::shear(const DV_Vector& base, double angleX, double angleY)
{
    data.center.shear(base, angleX, angleY);
    // Only a shear with opposite angles keeps circles (a turn with scaling); any other has no
    // multi-arc image and only the centre follows.
    const double m[4] = {1.0, std::tan(angleX), std::tan(angleY), 1.0};
    if (DV_Arc::keepsCircles(m))
        mapSimilarity(data, m);
    // The box must follow the centre, or window selection and picking miss the circle.
    computeBounds();
}

void DV_MultiArc::rotate(const DV_Vector& center, double angle)
{
    if (std::fabs(angle) < DV_Tolerance::Length)
        return;
    data.center.rotate(center, angle);
    turnAngles(data, DV_Math::rad2deg(angle));
    computeBounds();
}

void DV_MultiArc::scale(const DV_Vector& center, const DV_Vector& factor)
{
    data.center.scale(center, factor);
    // Equal magnitudes keep the circle: a negative factor turns (both) or reflects (one)
    // the segments. Unequal ones have no multi-arc image: the radius takes the x factor.
    if (std::fabs(std::fabs(factor.x) - std::fabs(factor.y)) <= DV_Tolerance::Fine * std::fabs(factor.x)
        && std::fabs(factor.x) > DV_Tolerance::Length) {
        if (factor.x < 0.0 && factor.y < 0.0)
            turnAngles(data, 180.0);
        else if (factor.x < 0.0)
            reflectAngles(data, 180.0);
        else if (factor.y < 0.0)
            reflectAngles(data, 0.0);
    }
    data.radius *= std::fabs(factor.x);
    // Rebuilt rather than scaled like points: a negative or uneven factor would leave a
    // box with min above max or not around the circle.
    computeBounds();
}

void DV_MultiArc::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2)
{
    // A degenerate axis has no direction to reflect the segments about.
    if (axisPoint1.squaredTo(axisPoint2) < DV_Tolerance::Squared)
        return;
    data.center.mirror(axisPoint1, axisPoint2);
    reflectAngles(data, 2.0 * DV_Math::rad2deg(axisPoint1.angleTo(axisPoint2)));
    computeBounds();
}

void DV_MultiArc::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset)
{
    if (ref.distanceTo(data.center) < DV_Tolerance::Grip) {
        data.center.move(offset);
        computeBounds();
        return;
    }
    const DV_VectorSolutions refs = referencePoints();
    DV_VectorSolutions quadrants;
    for (std::size_t i = 1; i < refs.size(); ++i)
        quadrants.push_back(refs[i]);
    double dist = DV_Tolerance::NoDistance;
    const DV_Vector q = quadrants.getClosest(ref, &dist);
    if (q.valid && dist < DV_Tolerance::Grip) {
        data.radius = data.center.distanceTo(q + offset);
        computeBounds();
    }
}

// ---- view ----

bool DV_MultiArc::isVisibleInWindow(const DV_Vector& lo, const DV_Vector& hi) const
{
    const DV_Vector corners[4] = {lo, DV_Vector(hi.x, lo.y, 0.0), hi, DV_Vector(lo.x, hi.y, 0.0)};
    for (int k = 0; k < 4; ++k)
        if (segmentMeetsCircle(data.center, data.radius, corners[k], corners[(k + 1) % 4]))
            return true;
    // No edge crossed: either the circle lies inside the window or the window inside it.
    if (data.center.isInWindow(lo, hi))
        return lo.distanceTo(data.center) > data.radius;
    return false;
}

bool DV_MultiArc::isVisibleInView(DV_ViewPort* view) const
{
    DV_Vector lo, hi;
    if (!view || !view->getViewWindow(lo, hi))
        return false;
    return isVisibleInWindow(DV_Vector::minimum(lo, hi), DV_Vector::maximum(lo, hi));
}

void DV_MultiArc::draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset)
{
    update();
    if (!painter || !view)
        return;
    // Temporary pieces draw with this circle's resolved pen and selection.
    auto dress = [&](DV_AtomicEntity& e) {
        e.setPen(getPen(true));
        e.setSelected(isSelected());
    };
    if (!data.segmented) {
        DV_Arc arc(nullptr, DV_ArcData(data.center, data.radius, DV_Math::deg2rad(data.startAngle),
                                       DV_Math::deg2rad(data.endAngle), data.reversed != 0));
        dress(arc);
        arc.draw(painter, view, patternOffset);
        return;
    }
    for (const auto& s : data.segments) {
        DV_Arc arc = segmentArc(s.second.first, s.second.second);
        dress(arc);
        arc.draw(painter, view, patternOffset);
        if (data.radialLines) {
            DV_Line l1(data.center, arc.startPoint());
            DV_Line l2(data.center, arc.endPoint());
            dress(l1);
            dress(l2);
            l1.draw(painter, view, patternOffset);
            l2.draw(painter, view, patternOffset);
        }
    }
}

void DV_MultiArc::computeBounds()
{
    const double r = std::fabs(data.radius);
    m_minV = data.center - DV_Vector(r, r, 0.0);
    m_maxV = data.center + DV_Vector(r, r, 0.0);
}

NQ_Quadratic DV_MultiArc::toQuadratic() const { return NQ_Quadratic::fromCircle(data.center, data.radius); }

double DV_MultiArc::areaContribution() const { return DV_Math::Pi * data.radius * data.radius; }
