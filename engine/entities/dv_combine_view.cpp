// Combined entity: drawing per laser pen, distance and snap queries, transformations.

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// Whole screen pixel of a drawing point: the view's mapping plus the painter's offset.
// Without painter or view the drawing coordinates are rounded as they are.
DV_Vector pixelOf(const DV_Vector& p, DV_Painter* painter, DV_ViewPort* view) {
    // The view maps the point and applies the painter's offset.
    if (painter && view)
        return view->pixelOf(p, painter);
    // std::nearbyint follows the current rounding mode; under the default mode 2.5 becomes 2.
    return DV_Vector(std::nearbyint(p.x), std::nearbyint(p.y));
}

// The two strokes are 0.2 pixel long, crossing at the pixel, so a lone point still shows as a
// small plus.
void addCross(std::vector<std::vector<DV_Vector>>& out, const DV_Vector& px) {
    out.push_back({DV_Vector(px.x, px.y - 0.1), DV_Vector(px.x, px.y + 0.1)});
    out.push_back({DV_Vector(px.x - 0.1, px.y), DV_Vector(px.x + 0.1, px.y)});
}

// The point maps below touch x and y only: the z of image dots carries their marking
// value and must survive every transformation.
template <class F>
void forEachValidPoint(DV_Combine::PartList& parts, F f) {
    for (cb_part& part : parts)
        for (DV_Vector& p : part.points)
            if (p.valid)
                f(p);
}

// The caller passes the cosine and sine so they are computed once per rotation; z is not touched.
void rotateXY(DV_Vector& p, const DV_Vector& c, double cs, double sn) {
    const double dx = p.x - c.x, dy = p.y - c.y;
    p.x = c.x + dx * cs - dy * sn;
    p.y = c.y + dx * sn + dy * cs;
}

// p is projected onto the axis through a with direction (dx, dy) to the foot f, and then reflected
// as 2f − p. Example: a = (0,0), direction (1,0), len2 = 1, p = (3,2) gives t = 3, f = (3,0), so p
// becomes (3,−2).
void mirrorXY(DV_Vector& p, const DV_Vector& a, double dx, double dy, double len2) {
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    const double fx = a.x + dx * t, fy = a.y + dy * t;
    p.x = 2.0 * fx - p.x;
    p.y = 2.0 * fy - p.y;
}

DV_CircleData circleData(const cb_cir& r) {
    return DV_CircleData(r.center, r.radius, r.angle1, r.angle2, r.direction);
}

void setCircleRecord(cb_cir& r, const DV_CircleData& d) {
    r.center = d.center;
    r.radius = d.radius;
    r.angle1 = d.startAngle;
    // The circle record keeps the sweep, not an end angle, in angle2.
    r.angle2 = d.sweepAngle;
    r.direction = d.direction;
}

DV_EllipseData ellipseData(const cb_ell& r) {
    return DV_EllipseData(r.center, r.majorP, r.radius, r.startAngle, r.endAngle, r.reversed);
}

void setEllipseRecord(cb_ell& r, const DV_EllipseData& d) {
    r.center = d.center;
    r.majorP = d.majorP;
    // The ellipse's axis ratio lives in the radius field.
    r.radius = d.ratio;
    r.startAngle = d.startAngle;
    r.endAngle = d.endAngle;
    r.reversed = d.reversed;
}

DV_MultiArcData multiArcData(const cb_multiArc& r) {
    return DV_MultiArcData(r.center, r.radius, r.angle1, r.angle2, r.direction, r.segmented,
                           r.radialLines, r.segmentCount, r.segmentAngle);
}

// Only the centre, radius, angles and direction are written back; the segmentation fields keep
// their record values.
void setMultiArcRecord(cb_multiArc& r, const DV_MultiArcData& d) {
    r.center = d.center;
    r.radius = d.radius;
    r.angle1 = d.startAngle;
    r.angle2 = d.endAngle;
    r.direction = d.reversed;
}

// Circles, ellipses and multi-arcs keep their records exactly as the entities themselves would
// change, so that exploding after a transformation gives the transformed entity.
template <class Entity, class Record, class ToData, class FromData, class Op>
void followEntity(Record& r, ToData toData, FromData fromData, Op op) {
    // A parentless temporary entity is built from the record, transformed and read back. The
    // part's points are transformed separately by the caller.
    Entity tmp(nullptr, toData(r));
    op(tmp);
    fromData(r, tmp.getData());
}

}  // namespace

// ---- drawing ----

DV_Combine::PenPaths DV_Combine::fillPenPaths(DV_Painter* painter, DV_ViewPort* view) const {
    // There is one slot per pen number. Each part lands in its pen's slot, and a pen outside 0..99
    // goes to slot 0.
    PenPaths paths(penCount);
    for (const cb_part& part : m_parts) {
        const std::vector<DV_Vector>& pts = part.points.getVector();
        const std::size_t n = pts.size();
        if (n == 0)
            continue;
        std::vector<std::vector<DV_Vector>>& out = paths[std::size_t(clampPen(part.pen))];
        // A single point cannot form a chain, so it is shown as a cross.
        if (n == 1) {
            addCross(out, pixelOf(pts.front(), painter, view));
            continue;
        }
        // Huge image parts do not appear in the returned paths; they are painted here while the
        // paths are being built. Their dots are not filtered by validity.
        if (part.kind == DV2::EntityImage && n > bigImagePoints) {
            // Millions of crosses in one path would stall the view: hand the dots to the
            // painter in batches instead.
            QElapsedTimer timer;
            timer.start();
            std::vector<DV_Vector> batch;
            batch.reserve(pointBatch);
            for (const DV_Vector& p : pts) {
                batch.push_back(pixelOf(p, painter, view));
                if (batch.size() == pointBatch) {
                    // Without a painter, the dots are converted and then dropped.
                    if (painter)
                        painter->drawPixelPoints(batch);
                    batch.clear();
                }
            }
            if (!batch.empty() && painter)
                painter->drawPixelPoints(batch);
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "drawPoints cost: %lld ms",
                                        static_cast<long long>(timer.elapsed()));
            continue;
        }
        // Smaller images put each valid dot in as a cross, which is two sub-paths per dot.
        if (part.kind == DV2::EntityImage) {
            for (const DV_Vector& p : pts)
                if (p.valid)
                    addCross(out, pixelOf(p, painter, view));
            continue;
        }
        const cb_multiArc* ma = part.multiArc();
        // Example: 4 arcs and n = 100 give group 25, so indexes 24, 49, 74 and 99 close the groups
        // and are left out. With fewer points than arcs, group is 0 and the part falls through to
        // the single-chain case, as do multi-arcs with radial lines.
        const std::size_t group =
            (ma && !ma->radialLines && ma->segmentCount > 0) ? n / std::size_t(ma->segmentCount) : 0;
        if (group > 0) {
            // One open polygon per arc; the point closing each group is the arc's last
            // and is left out, as the points of a segmented circle repeat there.
            std::vector<DV_Vector> gathered;
            for (std::size_t i = 0; i < n; ++i) {
                if ((i + 1) % group == 0) {
                    if (!gathered.empty())
                        out.push_back(std::move(gathered));
                    gathered.clear();
                } else if (pts[i].valid) {
                    gathered.push_back(pixelOf(pts[i], painter, view));
                }
            }
            continue;
        }
        // Any other part, and multi-arcs too few points for their arc count: one chain.
        std::vector<DV_Vector> chain;
        chain.reserve(n);
        for (const DV_Vector& p : pts)
            if (p.valid)
                chain.push_back(pixelOf(p, painter, view));
        // A part whose points are all invalid adds no sub-path.
        if (!chain.empty())
            out.push_back(std::move(chain));
    }
    return paths;
}

void DV_Combine::draw(DV_Painter* painter, DV_ViewPort* view, double& /*patternOffset*/) {
    // The paths are built before the painter check because huge image parts are painted while they
    // are being built.
    const PenPaths paths = fillPenPaths(painter, view);
    if (!painter)
        return;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty())
            continue;
        // Each pen's sub-paths are drawn together in that pen's colour; pens with nothing to draw
        // are skipped. patternOffset is not used.
        applyPenColor(int(i), painter);
        painter->drawSubpaths(paths[i]);
    }
}

// ---- queries ----

double DV_Combine::getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity,
                                      DV2::ResolveLevel, double) const {
    // The entity reported is always the combined entity itself, never a single part.
    if (entity)
        *entity = const_cast<DV_Combine*>(this);
    double best = DV_Tolerance::NoDistance;
    for (const cb_part& part : m_parts) {
        double d = DV_Tolerance::NoDistance;
        part.points.getClosest(coord, &d);
        if (!(d > best))
            best = d;
        // The search stops at the first part within grip distance. The value returned is then near
        // enough for picking but need not be the smallest.
        if (best < DV_Tolerance::Grip)
            break;
    }
    return best;
}

DV_Vector DV_Combine::closestEndpoint(const DV_Vector& coord, double* dist) const {
    // Because the parts share no end points, the box corners serve as the snap endpoints.
    return DV_VectorSolutions(boxCorners()).getClosest(coord, dist);
}

DV_Vector DV_Combine::closestCenter(const DV_Vector& coord, double* dist) const {
    const DV_Vector lo = m_minV, hi = m_maxV;
    // The candidates are the midpoints of the four box sides and the box centre. The strict
    // comparison keeps the earlier candidate on a tie.
    const DV_Vector candidates[5] = {
        DV_Vector((lo.x + hi.x) / 2.0, lo.y), DV_Vector(hi.x, (lo.y + hi.y) / 2.0),
        DV_Vector((lo.x + hi.x) / 2.0, hi.y), DV_Vector(lo.x, (lo.y + hi.y) / 2.0),
        DV_Vector((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0)};
    DV_Vector best = candidates[0];
    double bestD = coord.distanceTo(best);
    for (int i = 1; i < 5; ++i) {
        const double d = coord.distanceTo(candidates[i]);
        if (d < bestD) {
            bestD = d;
            best = candidates[i];
        }
    }
    if (dist)
        *dist = bestD;
    return best;
}

DV_Vector DV_Combine::getNearestMiddle(const DV_Vector& coord, double* dist, int) const {
    // Middle snaps use the same five box points; the middlePoints count is ignored.
    return closestCenter(coord, dist);
}

namespace {

// The sides of the box, corner to corner around the rectangle.
std::vector<DV_Line> boxSides(const DV_Vector& lo, const DV_Vector& hi) {
    // The corners run around the rectangle, and the modulo joins the last corner back to the
    // first, giving four sides.
    const DV_Vector c[4] = {DV_Vector(lo.x, lo.y), DV_Vector(hi.x, lo.y), DV_Vector(hi.x, hi.y),
                            DV_Vector(lo.x, hi.y)};
    std::vector<DV_Line> sides;
    sides.reserve(4);
    for (int i = 0; i < 4; ++i)
        sides.emplace_back(c[i], c[(i + 1) % 4]);
    return sides;
}

// The point nearest to coord among those that onSide finds on each side of the box.
template <class F>
DV_Vector nearestOnBoxSides(const DV_Vector& lo, const DV_Vector& hi, const DV_Vector& coord, double* dist,
                            F onSide) {
    // If no side yields a point nearer than NoDistance, the invalid starting vector is returned.
    DV_Vector best(false);
    double bestD = DV_Tolerance::NoDistance;
    for (const DV_Line& side : boxSides(lo, hi)) {
        const DV_Vector p = onSide(side);
        const double d = coord.distanceTo(p);
        if (d < bestD) {
            bestD = d;
            best = p;
        }
    }
    if (dist)
        *dist = bestD;
    return best;
}

}  // namespace

DV_Vector DV_Combine::getNearestDist(double distance, const DV_Vector& coord, double* dist) const {
    // Distance-along snaps are measured on the sides of the box, not on the parts.
    return nearestOnBoxSides(m_minV, m_maxV, coord, dist,
                             [&](const DV_Line& side) { return side.getNearestDist(distance, coord); });
}

DV_Vector DV_Combine::getNearestPointOnEntity(const DV_Vector& coord, bool onEntity, double* dist,
                                              DV_Entity** entity) const {
    if (entity)
        *entity = const_cast<DV_Combine*>(this);
    // The nearest point lies on the box outline, not on the parts' points.
    return nearestOnBoxSides(m_minV, m_maxV, coord, dist,
                             [&](const DV_Line& side) { return side.getNearestPointOnEntity(coord, onEntity); });
}

// ---- transformations ----

void DV_Combine::transform(const double* matrix, const double* offset) {
    // The 2×2 matrix and offset act on x and y only. Only the points change here, and the box is
    // rebuilt from them afterwards.
    forEachValidPoint(m_parts, [&](DV_Vector& p) {
        const double nx = matrix[0] * p.x + matrix[1] * p.y + offset[0];
        const double ny = matrix[2] * p.x + matrix[3] * p.y + offset[1];
        p.x = nx;
        p.y = ny;
    });
    boxFromPoints();
}

void DV_Combine::move(const DV_Vector& offset) {
    // A zero offset returns at once, so neither points nor box are touched.
    if (offset == DV_Vector(0.0, 0.0, 0.0))
        return;
    for (cb_part& part : m_parts) {
        part.points.move(offset);
        // Translation changes only the centre of a geometry record; angles and radii stay as they
        // are.
        if (part.geometry && (part.kind == DV2::EntityArc || part.kind == DV2::EntityCircle ||
                              part.kind == DV2::EntityEllipse || part.kind == DV2::EntityMultiArc))
            part.geometry->center.move(offset);
    }
    // The box is shifted by the offset rather than rebuilt from the points.
    moveBorders(offset);
}

void DV_Combine::shear(const DV_Vector& base, double angleX, double angleY) {
    // oldX keeps the pre-shear x, so y shears by the original position. Example: angleX = π/4
    // gives kx = 1, so with base at the origin the point (0,2) moves to x = 2.
    const double kx = std::tan(angleX), ky = std::tan(angleY);
    forEachValidPoint(m_parts, [&](DV_Vector& p) {
        const double oldX = p.x;
        p.x += kx * (p.y - base.y);
        p.y += ky * (oldX - base.x);
    });
    boxFromPoints();
}

void DV_Combine::rotate(const DV_Vector& center, double angle) {
    // Angles within length tolerance of zero return at once.
    if (DV_Math::equal(angle, 0.0, DV_Tolerance::Length))
        return;
    // av supplies the cosine in x and the sine in y, as rotateXY uses them; A is the angle av
    // gives back.
    const DV_Vector av(angle);
    const double A = av.angle();
    // The box is rebuilt part by part with growBox as the points turn.
    resetBounds();
    for (cb_part& part : m_parts) {
        for (DV_Vector& p : part.points)
            if (p.valid)
                rotateXY(p, center, av.x, av.y);
        growBox(part.points.getVector());
        // An arc's centre turns about the rotation centre, and both radian angles shift by A,
        // normalised by correctAngle.
        if (cb_arc* a = part.arc()) {
            a->center.rotate(center, av);
            a->startAngle = DV_Math::correctAngle(A + a->startAngle);
            a->endAngle = DV_Math::correctAngle(A + a->endAngle);
        } else if (cb_cir* c = part.circle()) {
            // As the circle itself turns: its shown part turns with the points.
            followEntity<DV_Circle>(*c, circleData, setCircleRecord,
                                    [&](DV_Circle& e) { e.rotate(center, angle); });
        } else if (cb_ell* e = part.ellipse()) {
            // The centre turns about the rotation centre, but majorP turns about the origin
            // because it is relative to the centre. Ratio and angles stay the same.
            e->center.rotate(center, av);
            e->majorP.rotate(av);
        } else if (cb_multiArc* m = part.multiArc()) {
            followEntity<DV_MultiArc>(*m, multiArcData, setMultiArcRecord,
                                      [&](DV_MultiArc& e) { e.rotate(center, angle); });
        }
    }
}

void DV_Combine::scale(const DV_Vector& center, const DV_Vector& factor) {
    if (DV_Math::equal(factor.x, 1.0, DV_Tolerance::Length) &&
        DV_Math::equal(factor.y, 1.0, DV_Tolerance::Length))
        return;
    // The length is rebuilt as the parts are scaled, each part counting at least pointListStep.
    m_length = 0.0;
    for (cb_part& part : m_parts) {
        for (DV_Vector& p : part.points)
            if (p.valid) {
                p.x = (p.x - center.x) * factor.x + center.x;
                p.y = (p.y - center.y) * factor.y + center.y;
            }
        m_length += std::max(pointListStep, pointsPathLength(part.points.getVector(), pointListStep));
        if (cb_arc* a = part.arc()) {
            a->center.scale(center, factor);
            // The arc radius follows factor.x alone, kept positive by fabs.
            a->radius = std::fabs(a->radius * factor.x);
        } else if (cb_cir* c = part.circle()) {
            followEntity<DV_Circle>(*c, circleData, setCircleRecord,
                                    [&](DV_Circle& e) { e.scale(center, factor); });
        } else if (cb_ell* e = part.ellipse()) {
            followEntity<DV_Ellipse>(*e, ellipseData, setEllipseRecord,
                                     [&](DV_Ellipse& el) { el.scale(center, factor); });
        } else if (cb_multiArc* m = part.multiArc()) {
            followEntity<DV_MultiArc>(*m, multiArcData, setMultiArcRecord,
                                      [&](DV_MultiArc& e) { e.scale(center, factor); });
        }
    }
    // A negative factor swaps the corners on that axis; keep minimum below maximum.
    DV_Vector a = m_minV, b = m_maxV;
    // Example: factor (−1,1) about the origin maps min (1,0) and max (3,2) to (−1,0) and (−3,2).
    // The box then becomes min (−3,0) and max (−1,2).
    a.scale(center, factor);
    b.scale(center, factor);
    m_minV = DV_Vector(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    m_maxV = DV_Vector(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

void DV_Combine::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    const double dx = axisPoint2.x - axisPoint1.x, dy = axisPoint2.y - axisPoint1.y;
    // len2 is the squared axis length; mirrorXY divides by it.
    const double len2 = dx * dx + dy * dy;
    // A degenerate axis mirrors nothing, so no record may flip either.
    if (len2 < DV_Tolerance::Squared)
        return;
    // Reflecting across an axis at angle A maps an angle θ to 2A − θ, as the arc angles below use.
    const double A = (axisPoint2 - axisPoint1).angle();
    for (cb_part& part : m_parts) {
        for (DV_Vector& p : part.points)
            if (p.valid)
                mirrorXY(p, axisPoint1, dx, dy, len2);
        if (cb_arc* a = part.arc()) {
            mirrorXY(a->center, axisPoint1, dx, dy, len2);
            // A reflection reverses the arc's direction, so reversed flips.
            a->reversed = !a->reversed;
            a->startAngle = DV_Math::correctAngle(2.0 * A - a->startAngle);
            a->endAngle = DV_Math::correctAngle(2.0 * A - a->endAngle);
            // After the swap, the second angle is kept within one turn of the first; fmod keeps
            // the sign of the difference. Example: first 0.5 and second 7.0 give a difference of
            // 6.5, fmod 2π ≈ 0.217, so second becomes ≈ 0.717.
            double& first = a->reversed ? a->endAngle : a->startAngle;
            double& second = a->reversed ? a->startAngle : a->endAngle;
            second = first + std::fmod(second - first, DV_Math::TwoPi);
        } else if (cb_cir* c = part.circle()) {
            followEntity<DV_Circle>(*c, circleData, setCircleRecord,
                                    [&](DV_Circle& e) { e.mirror(axisPoint1, axisPoint2); });
        } else if (cb_ell* e = part.ellipse()) {
            // The tip of the major axis is mirrored together with the centre, and majorP is
            // rebuilt from the two. majorP keeps its z, and the ratio and angles are left
            // unchanged.
            DV_Vector tip = e->center + e->majorP;
            mirrorXY(e->center, axisPoint1, dx, dy, len2);
            mirrorXY(tip, axisPoint1, dx, dy, len2);
            e->majorP = DV_Vector(tip.x - e->center.x, tip.y - e->center.y, e->majorP.z);
        } else if (cb_multiArc* m = part.multiArc()) {
            followEntity<DV_MultiArc>(*m, multiArcData, setMultiArcRecord,
                                      [&](DV_MultiArc& e) { e.mirror(axisPoint1, axisPoint2); });
        }
    }
    // The box is rebuilt from the mirrored points.
    boxFromPoints();
}
