// Entities to polygons: the sampling of arcs, circles, ellipses, splines, multi-arcs, texts
// and polylines that the boolean operations work on.

#include "engine/geometry/dv_booleanops.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/distance.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>

#include <QTransform>

#include <clipper.hpp>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_booleanops_detail.h"

namespace bg = boost::geometry;

namespace DV_BooleanOps {

namespace {


// Converts a DV_Vector to a Boost point.
DV_BooleanPoint pt(const DV_Vector& v) {
    return DV_BooleanPoint(v.x, v.y);
}

// bg::correct appends the first point when the ring is open and reverses a clockwise ring, so
// callers may pass rings in either direction, closed or not.
DV_BooleanPolygon correctedPolygon(const std::vector<DV_BooleanPoint>& ring) {
    DV_BooleanPolygon p;
    p.outer().assign(ring.begin(), ring.end());
    bg::correct(p);
    return p;
}

// Self-intersecting rings are replaced by what the repair union makes of them.
DV_BooleanPolygonList checkedRing(const std::vector<DV_BooleanPoint>& ring) {
    // Corrected first, so the validity check below sees a closed ring in the expected orientation.
    DV_BooleanPolygon p = correctedPolygon(ring);
    // A ring whose loops cancel out (a balanced figure eight) has no orientation to
    // correct, and the validity check stops at that before it looks for crossings.
    const bool balanced = p.outer().size() >= 4 && std::fabs(bg::area(p)) <= DV_Tolerance::Squared;
    // A simple ring stays one polygon. A crossing ring is split by the repair union into pieces,
    // and each piece is corrected again because Clipper's output orientation need not match the
    // polygon type.
    if (!balanced && !hasSelfIntersection(p))
        return {p};
    DV_BooleanPolygonList repaired = repairSelfIntersection(p.outer());
    for (DV_BooleanPolygon& q : repaired)
        bg::correct(q);
    return repaired;
}

// Signed counter-clockwise sweep from a1 to a2 (clockwise and negative when reversed);
// equal angles give 0, angles a whole number of turns apart a full turn.
double arcSweep(double a1, double a2, bool reversed) {
    // Example: a1 = 350°, a2 = 10°, not reversed, gives raw −340°. fmod keeps −340°, and adding a
    // turn gives 20°. With reversed, a1 = 10° and a2 = 350° give raw −340°, so 20° and then −20°.
    // Raw exactly 2π gives fmod 0, which becomes a full turn.
    const double raw = reversed ? a1 - a2 : a2 - a1;
    if (std::fabs(raw) < emptySweep)
        return 0.0;
    double s = std::fmod(raw, DV_Math::TwoPi);
    if (s < 0.0)
        s += DV_Math::TwoPi;
    // A remainder within emptySweep of zero or of a full turn becomes a full turn. This only
    // happens when raw itself was not near zero.
    if (s < emptySweep || DV_Math::TwoPi - s < emptySweep)
        s = DV_Math::TwoPi;
    return reversed ? -s : s;
}

// The points of one arc segment of a polyline, its end left to the next segment.
void addArcSegment(std::vector<DV_BooleanPoint>& out, const DV_Arc* arc, int steps) {
    // The sample includes both ends of the arc. The end is dropped because the next child's start
    // point, or the ring's closing point, supplies it. An empty sample (radius ≤ 0 or no sweep)
    // still keeps the start point as a vertex.
    const DV_ArcData& d = arc->getData();
    std::vector<DV_BooleanPoint> s =
        sampleArc(d.center, d.radius, d.startAngle, d.endAngle, steps, d.reversed);
    if (s.empty()) {
        out.push_back(pt(arc->startPoint()));
        return;
    }
    out.insert(out.end(), s.begin(), s.end() - 1);
}

// One degree per step for bulges, at least four steps.
int bulgeSteps(const DV_Arc* arc) {
    const DV_ArcData& d = arc->getData();
    const double sweep = std::fabs(arcSweep(d.startAngle, d.endAngle, d.reversed));
    // Rounds up to whole degrees. A quarter turn gives 90 steps, 90.2° gives 91, and a 2° bulge is
    // raised to the minimum of 4.
    return std::max(4, int(std::ceil(sweep * 180.0 / DV_Math::Pi)));
}

void collectLeaves(const DV_Entity* e, std::vector<const DV_Entity*>& out) {
    // The static cast assumes the caller has checked isContainer. Null and undone children are
    // skipped. Nested containers are walked depth-first, so leaves keep drawing order.
    for (const DV_Entity* child : *static_cast<const DV_EntityContainer*>(e)) {
        if (!child || child->isUndone())
            continue;
        if (child->isContainer())
            collectLeaves(child, out);
        else
            out.push_back(child);
    }
}

// Rings of a text: consecutive strokes until one ends where the ring began.
DV_BooleanPolygonList textRings(const DV_Entity* text) {
    // Only the start and end points of each stroke are used, so curved strokes become chords. For
    // a square of four lines starting at p0…p3, the fourth end equals p0 and yields the ring p0,
    // p1, p2, p3, p0. Strokes at the end that never return to their start are discarded.
    DV_BooleanPolygonList out;
    if (!text->isContainer())
        return out;
    std::vector<const DV_Entity*> leaves;
    collectLeaves(text, leaves);
    std::vector<DV_BooleanPoint> ring;
    DV_Vector ringStart(false);
    for (const DV_Entity* leaf : leaves) {
        const DV_Vector s = leaf->startPoint();
        const DV_Vector e = leaf->endPoint();
        if (!s.valid || !e.valid)
            continue;
        if (ring.empty())
            ringStart = s;
        ring.push_back(pt(s));
        if (e == ringStart) {
            ring.push_back(pt(e));
            out.push_back(correctedPolygon(ring));
            ring.clear();
        }
    }
    return out;
}

DV_BooleanPolygon arcPolygon(const DV_Vector& c, double r, double a1, double a2, bool reversed,
                             const DV_Vector& end) {
    // The arc's end point is appended, and correction then closes the ring from there back to the
    // start. The region is the arc and its chord.
    std::vector<DV_BooleanPoint> ring = sampleArc(c, r, a1, a2, arcSteps, reversed);
    ring.push_back(pt(end));
    return correctedPolygon(ring);
}

DV_BooleanPolygonList combineToPolygons(const DV_Combine* combine) {
    QList<DV_Entity*> parts;
    // Exploding yields separate part entities. They are kept in unique_ptrs and deleted on return,
    // including when a conversion throws. Rings of all parts are concatenated without merging;
    // merging is left to entityRegion.
    combine->explode(parts);
    std::vector<std::unique_ptr<DV_Entity>> scratch;
    for (DV_Entity* p : parts)
        scratch.emplace_back(p);
    DV_BooleanPolygonList out;
    for (const auto& p : scratch) {
        if (!p)
            continue;
        DV_BooleanPolygonList sub = entityToPolygons(p.get());
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

DV_BooleanPolygon ellipsePolygon(const DV_Ellipse* ellipse) {
    // The slot reserved beyond the sample count is for the closing point that correction appends.
    const DV_VectorSolutions s = ellipse->samplePoints(ellipseStep, false);
    std::vector<DV_BooleanPoint> ring;
    ring.reserve(s.size() + 1);
    for (const DV_Vector& v : s)
        ring.push_back(pt(v));
    // Closed and counter-clockwise like every other ring, whichever way the ellipse runs.
    return correctedPolygon(ring);
}

} // namespace

std::vector<DV_BooleanPoint> sampleArc(const DV_Vector& centre, double radius, double a1, double a2,
                                       int steps, bool reversed) {
    std::vector<DV_BooleanPoint> out;
    // The negated test also rejects a NaN radius.
    if (!(radius > 0.0) || steps < 1)
        return out;
    const double sweep = arcSweep(a1, a2, reversed);
    if (std::fabs(sweep) < emptySweep)
        return out;
    out.reserve(std::size_t(steps) + 1);
    // steps + 1 points spaced by sweep/steps from a1, clockwise when the sweep is negative. For
    // example a1 = 0, a2 = π/2, steps = 2 gives angles 0, π/4 and π/2.
    for (int i = 0; i <= steps; ++i) {
        const double t = a1 + double(i) * sweep / double(steps);
        out.emplace_back(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t));
    }
    return out;
}

DV_BooleanPolygonList entityToPolygons(const DV_Entity* entity) {
    if (!entity)
        return {};
    // Each case checks the type tag and then casts. A failed cast falls through to the empty
    // result, as do types not listed here, such as lines, which the callers report as having no
    // closed shape.
    switch (entity->entityType()) {
    case DV2::EntityCombine:
        if (auto* c = dynamic_cast<const DV_Combine*>(entity))
            return combineToPolygons(c);
        break;
    case DV2::EntityPolyline:
        if (auto* p = dynamic_cast<const DV_Polyline*>(entity))
            return polylineToPolygons(p);
        break;
    case DV2::EntityArc:
        if (auto* a = dynamic_cast<const DV_Arc*>(entity)) {
            const DV_ArcData& d = a->getData();
            return {arcPolygon(d.center, d.radius, d.startAngle, d.endAngle, d.reversed, a->endPoint())};
        }
        break;
    case DV2::EntityCircle:
        if (auto* c = dynamic_cast<const DV_Circle*>(entity)) {
            std::vector<DV_BooleanPoint> ring;
            ring.reserve(circlePoints + 1);
            const DV_Vector centre = c->getCenter();
            const double r = c->getRadius();
            // Angle i is i degrees from the positive x axis. The first point is repeated to close
            // the ring.
            for (int i = 0; i < circlePoints; ++i) {
                const double a = double(i) * DV_Math::Pi / 180.0;
                ring.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
            }
            ring.push_back(ring.front());
            return {correctedPolygon(ring)};
        }
        break;
    case DV2::EntityEllipse:
        if (auto* e = dynamic_cast<const DV_Ellipse*>(entity))
            return {ellipsePolygon(e)};
        break;
    case DV2::EntityMText:
        return textRings(entity);
    case DV2::EntitySpline:
        return splineToPolygons(entity);
    case DV2::EntitySplinePoints:
        return splinePointsToPolygons(entity);
    case DV2::EntityMultiArc:
        if (auto* m = dynamic_cast<const DV_MultiArc*>(entity))
            return multiArcToPolygons(m);
        break;
    default:
        break;
    }
    return {};
}

DV_BooleanPolygonList polylineToPolygons(const DV_Polyline* polyline) {
    if (!polyline)
        return {};
    std::vector<DV_BooleanPoint> ring;
    // Rounded rectangles keep their 360-step corners; any other bulge is sampled by degree,
    // so a polyline made of arcs keeps its area instead of collapsing to its chords.
    const bool rounded = polyline->isRectangle() && polyline->count() > 4;
    for (const DV_Entity* child : *polyline) {
        if (!child)
            continue;
        if (child->entityType() == DV2::EntityArc) {
            if (auto* arc = dynamic_cast<const DV_Arc*>(child)) {
                addArcSegment(ring, arc, rounded ? arcSteps : bulgeSteps(arc));
                continue;
            }
        }
        if (child->entityType() == DV2::EntityLine || !rounded) {
            const DV_Vector s = child->startPoint();
            if (s.valid)
                ring.push_back(pt(s));
        }
    }
    if (ring.empty())
        return {};
    // An open polyline gets its final end point, and then the first point closes it with a
    // straight edge.
    if (!polyline->isClosed() && polyline->endPoint().valid)
        ring.push_back(pt(polyline->endPoint()));
    ring.push_back(ring.front());
    return checkedRing(ring);
}

bool hasSelfIntersection(const DV_BooleanPolygon& polygon) {
    std::string message;
    try {
        // bg::is_valid writes its reason into message when it fails. Only a reason containing
        // "self-intersection" counts, so other invalid rings, such as too few points, return false
        // here.
        if (bg::is_valid(polygon, message))
            return false;
    } catch (const std::exception&) {
        // judged by what the check wrote before it gave up
    }
    return message.find("self-intersection") != std::string::npos;
}

DV_BooleanPolygonList repairSelfIntersection(const DV_BooleanRing& ring) {
    // A non-zero union of the single ring splits it at its crossings into simple pieces; a figure
    // eight becomes two polygons. A coordinate outside the integer range makes toPath throw out of
    // this function.
    ClipperLib::Clipper clipper;
    clipper.PreserveCollinear(true);
    clipper.AddPath(detail::toPath(ring), ClipperLib::ptSubject, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    DV_BooleanPolygonList out;
    for (const ClipperLib::Path& path : solution)
        out.push_back(detail::pathToPolygon(path));
    return out;
}

// Builds a quadratic B-spline: each piece runs between midpoints of neighbouring control points,
// with the shared point as its control. Each piece gives splinePieceSamples + 1 points, so the
// point where two pieces meet appears twice.
std::vector<DV_BooleanPoint> sampleSplinePoints(const NQ_SplinePoints* spline) {
    std::vector<DV_BooleanPoint> out;
    if (!spline)
        return out;
    const std::vector<DV_Vector>& cp = spline->getControlPoints();
    const std::size_t n = cp.size();
    if (n < 3)
        return out;
    auto mid = [](const DV_Vector& a, const DV_Vector& b) {
        return DV_Vector((a.x + b.x) / 2, (a.y + b.y) / 2);
    };
    auto piece = [&](const DV_Vector& p0, const DV_Vector& p1, const DV_Vector& p2) {
        for (int j = 0; j <= splinePieceSamples; ++j) {
            const double t = double(j) / splinePieceSamples;
            const double u = 1.0 - t;
            out.emplace_back(u * u * p0.x + 2 * t * u * p1.x + t * t * p2.x,
                             u * u * p0.y + 2 * t * u * p1.y + t * t * p2.y);
        }
    };
    if (spline->isClosed()) {
        for (std::size_t k = 0; k < n; ++k)
            piece(mid(cp[(k + n - 1) % n], cp[k]), cp[k], mid(cp[k], cp[(k + 1) % n]));
    } else if (n == 3) {
        piece(cp[0], cp[1], cp[2]);
    } else {
        // Open, n > 3: n − 2 pieces. For n = 4 the loop does not run, and the pieces are cp0, cp1,
        // mid(cp1, cp2) and then mid(cp1, cp2), cp2, cp3. The open ends sit on the first and last
        // control points.
        DV_Vector p0 = cp[0];
        DV_Vector p2 = mid(cp[1], cp[2]);
        piece(p0, cp[1], p2);
        for (std::size_t j = 2; j + 3 <= n; ++j) {
            p0 = p2;
            p2 = mid(cp[j], cp[j + 1]);
            piece(p0, cp[j], p2);
        }
        piece(p2, cp[n - 2], cp[n - 1]);
    }
    return out;
}

DV_BooleanPolygonList splinePointsToPolygons(const DV_Entity* entity) {
    auto* spline = entity && entity->entityType() == DV2::EntitySplinePoints
                       ? dynamic_cast<const NQ_SplinePoints*>(entity)
                       : nullptr;
    if (!spline)
        return {};
    std::vector<DV_BooleanPoint> ring = sampleSplinePoints(spline);
    if (ring.size() < 3)
        return {};
    // An open spline whose ends lie farther apart than splineEndTolerance gets a straight closing
    // edge back to its first sample.
    if (!spline->isClosed() && bg::distance(ring.front(), ring.back()) > splineEndTolerance)
        ring.push_back(ring.front());
    return checkedRing(ring);
}

DV_BooleanPolygonList splineToPolygons(const DV_Entity* entity) {
    auto* spline = entity && entity->entityType() == DV2::EntitySpline
                       ? dynamic_cast<const DV_Spline*>(entity)
                       : nullptr;
    if (!spline || !spline->hasValidCurve())
        return {};
    // The point list is a cache the spline fills on demand: work on a copy so that the
    // input stays untouched.
    std::unique_ptr<DV_Spline> copy(static_cast<DV_Spline*>(spline->clone()));
    copy->update();
    std::vector<DV_Vector> pts = copy->getPoints().getVector();
    if (pts.size() <= 1)
        return {};
    // A closed spline's last point is snapped to its first when they drift apart. For an open
    // spline the entity's end point is appended when the last sample stops short of it.
    if (spline->isClosed()) {
        if (pts.front().distanceTo(pts.back()) > splineEndTolerance)
            pts.back() = pts.front();
    } else {
        const DV_Vector end = spline->endPoint();
        if (end.valid && pts.back().distanceTo(end) > splineEndTolerance)
            pts.push_back(end);
    }
    if (pts.size() < 3)
        return {};
    std::vector<DV_BooleanPoint> ring;
    ring.reserve(pts.size() + 1);
    for (const DV_Vector& v : pts)
        ring.push_back(pt(v));
    // For an open spline, the ring then runs on to the first control point before correction
    // closes it back to the first sample.
    if (!spline->isClosed() && !spline->getControlPoints().empty())
        ring.push_back(pt(spline->getControlPoints().front()));
    return checkedRing(ring);
}

DV_BooleanPolygonList multiArcToPolygons(const DV_MultiArc* multiArc) {
    DV_BooleanPolygonList out;
    if (!multiArc)
        return out;
    const DV_MultiArcData& d = multiArc->getData();
    const bool reversed = d.reversed != 0;
    for (const auto& part : d.segments) {
        // Segment bounds are stored in degrees. When the multi-arc is reversed, start and end are
        // swapped and the arc is sampled clockwise.
        const double a1 = (reversed ? part.second.second : part.second.first) * DV_Math::Pi / 180.0;
        const double a2 = (reversed ? part.second.first : part.second.second) * DV_Math::Pi / 180.0;
        std::vector<DV_BooleanPoint> ring = sampleArc(d.center, d.radius, a1, a2, arcSteps, reversed);
        ring.emplace_back(d.center.x + d.radius * std::cos(a2), d.center.y + d.radius * std::sin(a2));
        // With radial lines the centre opens and closes the ring, giving a sector. Otherwise
        // correction closes it with the chord. Each segment becomes a separate polygon, and
        // overlaps are not merged.
        if (d.radialLines) {
            ring.insert(ring.begin(), pt(d.center));
            ring.push_back(pt(d.center));
        }
        out.push_back(correctedPolygon(ring));
    }
    return out;
}

// The pairs are Clipper coordinates in 0.01 units and are divided back by clipperScale.
DV_BooleanPolygon pathToPolygon(const std::vector<std::pair<long long, long long>>& path) {
    ClipperLib::Path p;
    p.reserve(path.size());
    for (const auto& xy : path)
        p.emplace_back(ClipperLib::cInt(xy.first), ClipperLib::cInt(xy.second));
    return detail::pathToPolygon(p);
}

// count points evenly spaced from angle 0; count 4 gives 0°, 90°, 180° and 270°. A count below 1
// gives an empty polygon. The radius is not checked.
DV_BooleanPolygon sampleCircle(const DV_Vector& centre, double radius, int count) {
    std::vector<DV_BooleanPoint> ring;
    if (count < 1)
        return DV_BooleanPolygon();
    for (int i = 0; i < count; ++i) {
        const double a = DV_Math::TwoPi * double(i) / double(count);
        ring.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    ring.push_back(ring.front());
    return correctedPolygon(ring);
}

QPolygonF closeRing(const QPolygonF& polygon) {
    QPolygonF out = polygon;
    if (out.isEmpty())
        return out;
    auto same = [](double a, double b) {
        // Relative comparison: the difference times 10¹² must not exceed the smaller magnitude.
        // When either value is 0 the other must be exactly 0 for the two to count as the same.
        return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
    };
    const QPointF f = out.first(), l = out.last();
    if (!same(f.x(), l.x()) || !same(f.y(), l.y()))
        out.append(f);
    return out;
}

QList<QPolygonF> pathToPolygonsF(const QPainterPath& path, double factor) {
    QList<QPolygonF> out;
    // A non-finite factor or one too close to zero gives no polygons, since the scale could not be
    // inverted. A negative factor passes this check.
    if (!std::isfinite(factor) || std::fabs(factor) < DV_Tolerance::Length)
        return out;
    const QTransform t = QTransform::fromScale(factor, factor);
    const QTransform back = t.inverted();
    // Subpaths are flattened at the scaled size, and the points are then mapped back by the
    // inverse scale, so the result is in the path's own units.
    for (const QPolygonF& poly : path.toSubpathPolygons(t))
        out.append(back.map(poly));
    return out;
}

double area(const DV_BooleanPolygonList& polygons) {
    double sum = 0.0;
    for (const DV_BooleanPolygon& p : polygons)
        sum += bg::area(p);
    return sum;
}

} // namespace DV_BooleanOps
