/*
 * Converts each list of parsed SVG shapes into new drawing entities, negating y. Rectangles,
 * lines, polylines, polygons and flattened paths become polylines, while circles, ellipses and
 * texts become their own entity types. Each converter returns what it allocated, with the
 * container as parent, and svgShapesToEntities concatenates the lists in a fixed order. Paths are
 * first split at MoveTo and End segments by svgPathToPointPaths, which flattens curves through
 * pathToPolygons.
 */
#include "fileio/svg/dv_svgtoentities.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/geometry/dv_information.h"
#include "engine/text/dv_mtext.h"

namespace DV_SvgToEntities {

namespace {

// Centre of the entity's bounding box, so the bounds must be current; rectangles call
// computeBounds and texts call update before using it.
DV_Vector svgBoxMiddle(const DV_Entity* e) {
    return (e->getMin() + e->getMax()) * 0.5;
}

// Axis-aligned closed rectangle from two opposite corners; the other two vertices pair one
// corner's x with the other's y. A null parent makes a throwaway used only for measuring.
DV_Polyline* svgPlainRect(DV_EntityContainer* parent, const DV_Vector& p1, const DV_Vector& p3) {
    auto* pl = new DV_Polyline(parent);
    pl->setRectCorners(p1, p3);
    pl->addVertex(p1);
    pl->addVertex(DV_Vector(p3.x, p1.y));
    pl->addVertex(p3);
    pl->addVertex(DV_Vector(p1.x, p3.y));
    pl->setClosed(true);
    pl->updateClosingSegment();
    return pl;
}

} // namespace

// A null container yields an empty list. If rx or ry is at or below zero, the corners stay sharp.
// Otherwise the smaller radius becomes a percentage g of half the shorter side. For example, 100
// by 40 with rx = ry = 10 gives half = 20, g = 50 and an arc radius of 20 × 50 / 100 = 10.
QList<DV_Entity*> svgRectsToEntities(const QVector<DV_SvgRectShape>& rects, DV_EntityContainer* container) {
    QList<DV_Entity*> out;
    if (!container)
        return out;
    for (const DV_SvgRectShape& r : rects) {
        const DV_Vector p1(r.x, -r.y);
        const DV_Vector p3(r.x + r.width, -(r.y + r.height));
        DV_Polyline* pl = nullptr;
        if (r.rx <= 0 || r.ry <= 0) {
            pl = svgPlainRect(container, p1, p3);
            pl->setLayerToActive();
            pl->setPenToActive();
        } else {
            // Owned by unique_ptr so it is deleted once its bounds are read.
            std::unique_ptr<DV_Polyline> measure(svgPlainRect(nullptr, p1, p3));
            const DV_Vector lo = measure->getMin(), hi = measure->getMax();
            const double half = std::min(hi.x - lo.x, hi.y - lo.y) / 2;
            const DV_Vector centre = (lo + hi) * 0.5;
            // The int cast truncates, so a radius under 1 % of half the shorter side gives g = 0,
            // and the loop below keeps plain corners.
            const int g = half > 0 ? int(std::min(r.rx, r.ry) / half * 100) : 0;
            pl = new DV_Polyline(container);
            pl->setRectCorners(p1, p3);
            for (int c = 0; c < 4; ++c)
                pl->setCornerRound(c, g);
            pl->setLayerToActive();
            pl->setPenToActive();
            const double radius = half * g / 100.0;
            // Clockwise from p1, whatever corner p1 is.
            DV_Vector corners[4];
            corners[0] = p1;
            corners[2] = p3;
            // Example: with y negated, a rectangle of positive size has p1 top-left and p3
            // bottom-right, so both flags are true and the order is top-left, top-right,
            // bottom-right, bottom-left.
            const bool above = p1.y > p3.y, left = p1.x < p3.x;
            if (above == left) {
                corners[1] = DV_Vector(p3.x, p1.y);
                corners[3] = DV_Vector(p1.x, p3.y);
            } else {
                corners[1] = DV_Vector(p1.x, p3.y);
                corners[3] = DV_Vector(p3.x, p1.y);
            }
            for (int c = 0; c < 4; ++c) {
                if (g < 1) {
                    pl->addVertex(corners[c]);
                    continue;
                }
                // Each corner is rounded against the edge from its predecessor and the edge to its
                // successor. roundCorner replaces the corner with tangent points t1 and t2 and
                // returns the bulge, which is set between adding them.
                const DV_Vector& prev = corners[(c + 3) % 4];
                const DV_Vector& at = corners[c];
                const DV_Vector& next = corners[(c + 1) % 4];
                DV_Line in(nullptr, prev, at), outLine(nullptr, at, next);
                DV_Vector t1 = at, t2 = at;
                const double bulge = DV_Information::roundCorner(centre, radius, &in, &outLine, t1, t2);
                pl->addVertex(t1);
                pl->setNextBulge(bulge);
                pl->addVertex(t2);
            }
            // The last corner's bulge is cleared before the polyline is closed.
            pl->setNextBulge(0.0);
            pl->setClosed(true);
            pl->updateClosingSegment();
        }
        // SVG angles turn clockwise on screen, so the angle is negated and converted to radians.
        // Bounds are recomputed first because svgBoxMiddle reads them for the pivot.
        if (r.angle != 0.0) {
            pl->computeBounds();
            pl->rotate(svgBoxMiddle(pl), -r.angle * DV_Math::Pi / 180.0);
        }
        out.append(pl);
    }
    return out;
}

// There is no null-container check, so a null container still yields parentless circles, each
// running from 0 to 360.
QList<DV_Entity*> svgCirclesToEntities(const QVector<DV_SvgCircleShape>& circles,
                                       DV_EntityContainer* container) {
    QList<DV_Entity*> out;
    for (const DV_SvgCircleShape& c : circles)
        out.append(new DV_Circle(container, DV_CircleData(DV_Vector(c.cx, -c.cy), c.r, 0.0, 360.0, 0)));
    return out;
}

QList<DV_Entity*> svgEllipsesToEntities(const QVector<DV_SvgEllipseShape>& ellipses,
                                        DV_EntityContainer* container) {
    QList<DV_Entity*> out;
    if (!container)
        return out;
    for (const DV_SvgEllipseShape& e : ellipses) {
        // The record's angle turns clockwise on screen, which is negative with y up.
        const double a = -e.angle * DV_Math::Pi / 180.0;
        // The axis follows the larger radius: the rotated x direction when rx ≥ ry, else the
        // rotated y direction. For example, rx = 2, ry = 5 and angle 0 give axis (0, 5) and ratio
        // 0.4.
        const double major = std::max(e.rx, e.ry), minor = std::min(e.rx, e.ry);
        const DV_Vector axis = e.rx >= e.ry ? DV_Vector(std::cos(a), std::sin(a)) * major
                                            : DV_Vector(-std::sin(a), std::cos(a)) * major;
        // A major radius near zero would divide by zero, so the ratio falls back to 1.
        const double ratio = major > 1e-9 ? minor / major : 1.0;
        out.append(new DV_Ellipse(
            container, DV_EllipseData(DV_Vector(e.cx, -e.cy), axis, ratio, 0.0, 6.283185307179586, false)));
    }
    return out;
}

QList<DV_Entity*> svgLinesToEntities(const QVector<DV_SvgLineShape>& lines, DV_EntityContainer* container) {
    QList<DV_Entity*> out;
    for (const DV_SvgLineShape& l : lines) {
        auto* pl = new DV_Polyline(container);
        pl->addVertex(DV_Vector(l.x1, -l.y1));
        pl->addVertex(DV_Vector(l.x2, -l.y2));
        out.append(pl);
    }
    return out;
}

QList<DV_Entity*> svgPolylinesToEntities(const QVector<DV_SvgPolylineShape>& polylines,
                                         DV_EntityContainer* container) {
    QList<DV_Entity*> out;
    for (const DV_SvgPolylineShape& s : polylines) {
        if (s.points.size() < 2)
            continue;
        auto* pl = new DV_Polyline(container);
        for (const QPointF& p : s.points)
            pl->addVertex(DV_Vector(p.x(), -p.y()));
        out.append(pl);
    }
    return out;
}

QList<DV_Entity*> svgPolygonsToEntities(const QVector<DV_SvgPolygonShape>& polygons,
                                        DV_EntityContainer* container) {
    QList<DV_Entity*> out;
    for (const DV_SvgPolygonShape& s : polygons) {
        // Polygons need three points; the closing edge comes from closing the polyline, not from
        // repeating the first point.
        if (s.points.size() < 3)
            continue;
        auto* pl = new DV_Polyline(container);
        for (const QPointF& p : s.points)
            pl->addVertex(DV_Vector(p.x(), -p.y()));
        pl->setClosed(true);
        pl->updateClosingSegment();
        out.append(pl);
    }
    return out;
}

// The path is magnified, flattened and mapped back. At scale 60 the curve tolerance in the path's
// own units is 60 times finer.
QList<QPolygonF> pathToPolygons(const QPainterPath& path, double scale) {
    const QTransform t = QTransform::fromScale(scale, scale);
    const QTransform back = t.inverted();
    QList<QPolygonF> out;
    for (const QPolygonF& poly : path.toSubpathPolygons(t))
        out.append(back.map(poly));
    return out;
}

// MoveTo stores the previous sub-path, if one was started, and begins a new one; End stores the
// current one and resets. A sub-path still open when the segments run out is not stored. All
// polygons of a sub-path are concatenated into one PointPath with z = 0, and closed is left false.
std::vector<PointPath> svgPathToPointPaths(const DV_SvgPathShape& path) {
    std::vector<QPainterPath> subpaths;
    QPainterPath current;
    bool started = false;
    for (const DV_SvgPathSegment& s : path.segments) {
        switch (s.kind) {
        case DV_SvgPathSegment::MoveTo:
            if (started)
                subpaths.push_back(current);
            current = QPainterPath(QPointF(s.x, s.y));
            started = true;
            break;
        case DV_SvgPathSegment::LineTo:
            current.lineTo(s.x, s.y);
            break;
        case DV_SvgPathSegment::CubicTo:
            current.cubicTo(s.ctrl1X, s.ctrl1Y, s.ctrl2X, s.ctrl2Y, s.endX, s.endY);
            break;
        case DV_SvgPathSegment::End:
            subpaths.push_back(current);
            started = false;
            current = QPainterPath();
            break;
        }
    }
    std::vector<PointPath> out;
    for (const QPainterPath& sp : subpaths) {
        PointPath pp;
        for (const QPolygonF& poly : pathToPolygons(sp, 60.0))
            for (const QPointF& p : poly)
                pp.points.emplace_back(p.x(), p.y(), 0.0);
        out.push_back(std::move(pp));
    }
    return out;
}

// Sub-paths under two points are skipped. A sub-path is closed when its first and last points
// agree within 0.001 in x and y.
QList<DV_Entity*> svgPathsToEntities(const QVector<DV_SvgPathShape>& paths, DV_EntityContainer* container) {
    QList<DV_Entity*> out;
    for (const DV_SvgPathShape& path : paths) {
        for (const PointPath& pp : svgPathToPointPaths(path)) {
            if (pp.points.size() < 2)
                continue;
            auto* pl = new DV_Polyline(container);
            for (const DV_Vector& v : pp.points)
                pl->addVertex(v);
            if (pp.points.front().equals2D(pp.points.back(), 0.001)) {
                pl->setClosed(true);
                pl->updateClosingSegment();
            }
            out.append(pl);
        }
    }
    return out;
}

// A null container yields an empty list. Each text is placed via its transform offset at (x, -y)
// and updated before the rotation, which uses the angle without negation.
QList<DV_Entity*> svgTextsToEntities(const QVector<DV_SvgTextShape>& texts, DV_EntityContainer* container) {
    QList<DV_Entity*> out;
    if (!container)
        return out;
    for (const DV_SvgTextShape& t : texts) {
        const DV_MTextData data(t.size * 0.125 * 9, 0.125 * t.size, 1, 1, 0, 1, 1.3, t.text, t.fontFamily);
        auto* m = new DV_MText(container, data);
        m->setTransformOffset(DV_Vector(t.x, -t.y));
        m->update();
        if (t.angle != 0.0)
            m->rotate(svgBoxMiddle(m), t.angle * DV_Math::Pi / 180.0);
        out.append(m);
    }
    return out;
}

// Only the rectangle, ellipse and text converters return nothing for a null container; the others
// still allocate parentless entities.
QList<DV_Entity*> svgShapesToEntities(const DV_SvgShapeLists& s, DV_EntityContainer* container) {
    QList<DV_Entity*> all;
    all += svgRectsToEntities(s.rects, container);
    all += svgLinesToEntities(s.lines, container);
    all += svgEllipsesToEntities(s.ellipses, container);
    all += svgPathsToEntities(s.paths, container);
    all += svgCirclesToEntities(s.circles, container);
    all += svgPolygonsToEntities(s.polygons, container);
    all += svgPolylinesToEntities(s.polylines, container);
    all += svgTextsToEntities(s.texts, container);
    return all;
}

} // namespace DV_SvgToEntities
