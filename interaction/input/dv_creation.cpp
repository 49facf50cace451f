/*
 * Builds new geometry from existing entities and user clicks: offset copies of lines, arcs,
 * circles and point splines, bisectors between two lines, tangents from a point, between two
 * curves or orthogonal to a line, lines at an angle to a curve, regular polygons, a block with an
 * insert made from the selection, and the loci of centres of circles tangent to two curves. Most
 * creators parent new entities to the container given at construction and pass them through
 * addToContainer, which applies the active layer and pen, adds them, records them for undo and
 * draws them. The graphic and document reached through that container serve block lookup and undo.
 * Where several copies are made, the first one created is returned, or null when none was.
 */
#include "interaction/input/dv_creation.h"

#include <QFileInfo>

#include <cmath>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_constructionline.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/nq_hyperbola.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_information.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"

DV_Creation::DV_Creation(DV_EntityContainer* container, DV_GraphicView* graphicView, bool handleUndo)
    : container(container), graphicView(graphicView), handleUndo(handleUndo) {
    // Without a container, graphic and document stay null, so undo recording is off and
    // createInsert cannot look up or store blocks.
    if (container) {
        graphic = container->getGraphic();
        document = container->getDocument();
    }
}

// Null is ignored. The undo scope is opened only when handleUndo is set and a document exists.
// Drawing happens only when a view was given.
void DV_Creation::addToContainer(DV_Entity* e) {
    if (!e) return;
    e->setLayerToActive();
    e->setPenToActive();
    if (container) container->addEntity(e);
    DV_UndoScope scope(document, handleUndo && document);
    scope.addUndoable(e);
    if (graphicView) graphicView->drawEntity(e);
}

// Dispatches on the entity's type. Only lines, arcs, circles and point splines get parallels; any
// other type, or null, gives null.
DV_Entity* DV_Creation::createParallels(const DV_Vector& coord, double distance, int number,
                                        DV_Entity* e) {
    if (!e) return nullptr;
    switch (e->entityType()) {
    case DV2::EntityLine:
        return createLineParallels(coord, distance, number, static_cast<DV_Line*>(e));
    case DV2::EntityArc:
        return createArcParallels(coord, distance, number, static_cast<DV_Arc*>(e));
    case DV2::EntityCircle:
        return createCircleParallels(coord, distance, number, static_cast<DV_Circle*>(e));
    case DV2::EntitySplinePoints:
        return createSplinePointsParallels(coord, distance, number, static_cast<NQ_SplinePoints*>(e));
    default:
        return nullptr;
    }
}

// n is the line's direction turned by 90°. For each copy i, candidate lines are built at
// i·distance on both sides, and the one nearer coord is kept. For example, with line (0,0)-(10,0),
// distance 2 and coord (5,3), i=1 gives y=2 (1 away) and y=-2 (5 away), so y=2 is created.
DV_Line* DV_Creation::createLineParallels(const DV_Vector& coord, double distance, int number,
                                          DV_Line* e) {
    if (!e) return nullptr;
    const DV_Vector s = e->startPoint();
    const DV_Vector en = e->endPoint();
    const double n = s.angleTo(en) + DV_Math::HalfPi;
    DV_Line* first = nullptr;
    DV_UndoScope scope(document, handleUndo && document);
    for (int i = 1; i <= number; ++i) {
        const double d = i * distance;
        const DV_Line a(nullptr, s + DV_Vector::polar(d, n), en + DV_Vector::polar(d, n));
        const DV_Line b(nullptr, s + DV_Vector::polar(d, n + DV_Math::Pi),
                        en + DV_Vector::polar(d, n + DV_Math::Pi));
        const double da = a.getDistanceToPoint(coord);
        const double db = b.getDistanceToPoint(coord);
        // The copy is skipped when neither candidate yields a distance below NoDistance.
        if (std::min(da, db) >= DV_Tolerance::NoDistance) continue;
        const DV_Line& pick = da < db ? a : b;
        auto* line = new DV_Line(container, pick.startPoint(), pick.endPoint());
        addToContainer(line);
        if (!first) first = line;
    }
    return first;
}

DV_Arc* DV_Creation::createArcParallels(const DV_Vector& coord, double distance, int number, DV_Arc* e) {
    if (!e) return nullptr;
    double k = distance;
    // When coord lies inside the full circle (its distance to the centre is below the radius), the
    // offsets shrink the radius instead. For example, with radius 5, coord 3 from the centre,
    // distance 2 and number 3, the radii are 3 and 1, and -1 is skipped.
    if (e->getRadius() > e->getCenter().distanceTo(coord)) k = -k;
    DV_Arc* first = nullptr;
    for (int i = 1; i <= number; ++i) {
        const double r = e->getRadius() + i * k;
        // A radius of exactly zero is still created; only negative ones are dropped. Each arc gets
        // its own undo scope here.
        if (r < 0.0) continue;
        DV_UndoScope scope(document, handleUndo && document);
        DV_ArcData d = e->getData();
        d.radius = r;
        auto* arc = new DV_Arc(container, d);
        addToContainer(arc);
        if (!first) first = arc;
    }
    return first;
}

DV_Circle* DV_Creation::createCircleParallels(const DV_Vector& coord, double distance, int number,
                                              DV_Circle* e) {
    if (!e) return nullptr;
    double k = distance;
    // Same rule as for arcs: coord inside the circle makes the copies concentric and smaller.
    // Negative radii are skipped below.
    if (e->getRadius() > e->getCenter().distanceTo(coord)) k = -k;
    DV_Circle* first = nullptr;
    for (int i = 1; i <= number; ++i) {
        const double r = e->getRadius() + i * k;
        if (r < 0.0) continue;
        DV_UndoScope scope(document, handleUndo && document);
        DV_CircleData d = e->getData();
        d.radius = r;
        auto* circle = new DV_Circle(container, d);
        addToContainer(circle);
        if (!first) first = circle;
    }
    return first;
}

// Each copy is a clone offset by i·distance with coord passed to offset. It is then re-parented to
// the container before being added.
NQ_SplinePoints* DV_Creation::createSplinePointsParallels(const DV_Vector& coord, double distance,
                                                          int number, NQ_SplinePoints* e) {
    if (!e) return nullptr;
    NQ_SplinePoints* first = nullptr;
    DV_UndoScope scope(document, handleUndo && document);
    for (int i = 1; i <= number; ++i) {
        auto* copy = static_cast<NQ_SplinePoints*>(e->clone());
        copy->offset(coord, i * distance);
        copy->setParentPointer(container);
        addToContainer(copy);
        if (!first) first = copy;
    }
    return first;
}

// For a line, the distance is measured to its infinite extension, so a point beyond the endpoints
// still gives the perpendicular distance. Other entities use their own distance. The first
// parallel created then passes through coord.
DV_Entity* DV_Creation::createParallelThroughPoint(const DV_Vector& coord, int number, DV_Entity* e) {
    if (!e) return nullptr;
    double dist = DV_Tolerance::NoDistance;
    if (e->entityType() == DV2::EntityLine) {
        const DV_ConstructionLine cl(nullptr, DV_ConstructionLineData(e->startPoint(), e->endPoint()));
        dist = cl.getDistanceToPoint(coord);
    } else {
        dist = e->getDistanceToPoint(coord);
    }
    // No usable distance means no parallel.
    if (dist >= DV_Tolerance::NoDistance) return nullptr;
    return createParallels(coord, dist, number, e);
}

// Both arguments must be lines. They are intersected to find the common vertex p, and the first
// solution is used.
DV_Line* DV_Creation::createBisectors(const DV_Vector& coord1, const DV_Vector& coord2, double length,
                                      int number, DV_Line* l1, DV_Line* l2) {
    if (!l1 || !l2 || l1->entityType() != DV2::EntityLine || l2->entityType() != DV2::EntityLine)
        return nullptr;
    const DV_VectorSolutions sol = DV_Information::getIntersection(l1, l2, false);
    const DV_Vector p = sol.get(0);
    if (!p.valid) return nullptr;
    // The angles from p to the points nearest each click pick which arm of each line is meant.
    const double a1 = p.angleTo(l1->getNearestPointOnEntity(coord1, true));
    const double a2 = p.angleTo(l2->getNearestPointOnEntity(coord2, true));
    double delta = DV_Math::getAngleDifference(a1, a2);
    // A difference above π is folded by subtracting 2π so the rays sweep the shorter way. A
    // difference of 3π/2 becomes -π/2. number rays split that span into number+1 equal parts: with
    // number 1 and a1 = 0, the single ray is at -π/4.
    if (delta > DV_Math::Pi) delta -= DV_Math::TwoPi;
    DV_Line* first = nullptr;
    DV_UndoScope scope(document, handleUndo && document);
    for (int n = 1; n <= number; ++n) {
        const DV_Vector end = p + DV_Vector::polar(length, a1 + n * delta / (number + 1));
        auto* line = new DV_Line(container, p, end);
        addToContainer(line);
        if (!first) first = line;
    }
    return first;
}

// Only arcs, circles, ellipses and point splines are accepted. Of the tangent points the curve
// reports from point, the valid one nearest coord is used.
DV_Line* DV_Creation::createTangentFromPoint(const DV_Vector& coord, const DV_Vector& point,
                                             DV_Entity* curve) {
    if (!curve || !point.valid) return nullptr;
    if (!curve->isArcCircleOrEllipse() && curve->entityType() != DV2::EntitySplinePoints)
        return nullptr;
    const DV_VectorSolutions s = curve->tangentPointsFrom(point);
    if (s.empty()) return nullptr;
    DV_Vector t(false);
    double best = DV_Tolerance::NoDistance;
    for (const DV_Vector& v : s) {
        if (!v.valid) continue;
        const double d = v.distanceTo(coord);
        // The first valid point is taken whatever its distance; later ones replace it only when
        // strictly nearer coord.
        if (!t.valid || d < best) {
            best = d;
            t = v;
        }
    }
    if (!t.valid) return nullptr;
    DV_Vector a = t, b = point;
    // When point itself lies on the curve, the tangent point coincides with it. The line then runs
    // from point along the tangent direction reported there, instead of having zero length.
    if ((t - point).squared() <= DV_Tolerance::Squared) a = point + curve->tangentDirectionAt(point);
    DV_UndoScope scope(document, handleUndo && document);
    auto* line = new DV_Line(container, a, b);
    addToContainer(line);
    return line;
}

DV_Line* DV_Creation::createCommonTangent(const DV_Vector& coord, DV_Entity* curve1, DV_Entity* curve2) {
    if (!curve1 || !curve2 || !curve1->isArcCircleOrEllipse() || !curve2->isArcCircleOrEllipse())
        return nullptr;
    // Any ellipse among the two ends up as curve2, so curve1 is a circle or arc unless both are
    // ellipses.
    if (curve1->entityType() == DV2::EntityEllipse) std::swap(curve1, curve2);
    const DV_Vector c1 = curve1->centerPoint();
    const double r1 = curve1->radius();
    std::vector<DV_LineData> candidates;

    // Circle-to-circle case. Outer tangents exist when |r2-r1|/d < 1; their touch points lie in
    // the same direction g on both circles. For c1=(0,0), c2=(4,0) and both radii 1, g = ±π/2,
    // which gives y=1 and y=-1.
    if (curve2->entityType() != DV2::EntityEllipse) {
        const DV_Vector c2 = curve2->centerPoint();
        const double r2 = curve2->radius();
        const double alpha = c1.angleTo(c2);
        const double d = (c2 - c1).magnitude();
        // Concentric or nearly concentric circles produce no candidates, so the method returns
        // null.
        if (d > DV_Tolerance::Coarse) {
            const double q = (r2 - r1) / d;
            if (q >= -1.0 && q < 1.0) {
                const double b = std::asin(q);
                for (double g : {b + alpha + DV_Math::HalfPi, alpha - b - DV_Math::HalfPi})
                    candidates.emplace_back(c1 + DV_Vector::polar(r1, g), c2 + DV_Vector::polar(r2, g));
            }
            // Crossing tangents exist only for separated circles; their touch points lie on
            // opposite sides. In the example above, b = asin(0.5) = π/6 gives the line
            // (0.5,-0.866)-(3.5,0.866).
            if (d > r1 + r2) {
                const double b = std::asin((r1 + r2) / d);
                for (double g : {b + alpha + DV_Math::HalfPi, alpha - b - DV_Math::HalfPi})
                    candidates.emplace_back(c1 - DV_Vector::polar(r1, g), c2 + DV_Vector::polar(r2, g));
            }
        }
    } else {
        // Map the first curve onto the unit circle, solve there, map back.
        std::unique_ptr<DV_Ellipse> E(static_cast<DV_Ellipse*>(curve2->clone()));
        // The clone is moved, rotated and scaled so that curve1 becomes the unit circle at the
        // origin. E is then turned so its own major axis lies on x.
        E->setParentPointer(nullptr);
        E->move(-c1);
        double u = 0.0, sx = std::fabs(r1), sy = std::fabs(r1);
        if (curve1->entityType() == DV2::EntityEllipse) {
            auto* e1 = static_cast<DV_Ellipse*>(curve1);
            u = e1->getMajorAxisAngle();
            sx = e1->getMajorRadius();
            sy = e1->getRatio() * e1->getMajorRadius();
            E->rotate(DV_Vector(0.0, 0.0), -u);
        }
        // A degenerate curve1 would make the scale divide by zero, so the method returns null.
        if (std::fabs(sx) < DV_Tolerance::Length || std::fabs(sy) < DV_Tolerance::Length) return nullptr;
        E->scale(DV_Vector(0.0, 0.0), DV_Vector(1.0 / sx, 1.0 / sy));
        const double w = E->getMajorAxisAngle();
        E->rotate(DV_Vector(0.0, 0.0), -w);
        const double a = E->getMajorP().x;
        const double b = E->getRatio() * a;
        const double cx = E->getCenter().x, cy = E->getCenter().y;
        const std::vector<double> m = {1.0 / (a * a), 1.0 / (b * b), cy * cy - 1.0, cx * cy,
                                       cx * cx - 1.0, 2.0 * a * b * cy, 2.0 * a * b * cx,
                                       a * a * b * b};
        const DV_VectorSolutions sol = DV_Math::solveEllipseAndConic(m);
        if (sol.empty()) return nullptr;
        const double k = b / a;
        // Each solution gives a point pe on the transformed ellipse and a direction v. pc is the
        // foot of the perpendicular from the origin (the unit circle's centre) onto the line
        // through pe along v. Both points are then mapped back by undoing the transforms in
        // reverse order.
        for (const DV_Vector& s : sol) {
            if (!s.valid) continue;
            const double x = s.x, y = s.y;
            DV_Vector pe(cx + y / k, cy + k * x);
            const DV_Vector v(-x, y);
            const double vv = v.squared();
            // A zero direction cannot define a line, so that solution is skipped.
            if (vv < DV_Tolerance::Squared) continue;
            DV_Vector pc = pe - v * (v.dotP(pe) / vv);
            for (DV_Vector* p : {&pc, &pe}) {
                p->rotate(w);
                p->scale(DV_Vector(sx, sy));
                p->rotate(u);
                p->move(c1);
            }
            candidates.emplace_back(pc, pe);
        }
    }

    // The candidate line nearest coord wins. A candidate whose nearest point is invalid counts as
    // NoDistance and can never win, so no usable candidate gives null.
    int bestIndex = -1;
    double best = DV_Tolerance::NoDistance;
    for (int i = 0; i < int(candidates.size()); ++i) {
        const DV_Line l(nullptr, candidates[i]);
        const DV_Vector p = l.getNearestPointOnEntity(coord, false);
        const double d = p.valid ? p.distanceTo(coord) : DV_Tolerance::NoDistance;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    if (bestIndex < 0) return nullptr;
    DV_UndoScope scope(document, handleUndo && document);
    auto* line = new DV_Line(container, candidates[bestIndex]);
    addToContainer(line);
    return line;
}

// The result is only given the active layer and pen. It is not added to the container, recorded
// for undo or drawn here. Its endpoints are the tangent point t and the foot of t on normal.
DV_Line* DV_Creation::createOrthogonalTangent(const DV_Vector& coord, DV_Line* normal, DV_Entity* curve) {
    if (!normal || !curve || !curve->isArcCircleOrEllipse()) return nullptr;
    const DV_Vector t = curve->closestOrthogonalTangent(coord, *normal, false);
    if (!t.valid) return nullptr;
    const DV_Vector p = normal->getNearestPointOnEntity(t, false);
    auto* line = new DV_Line(container, p, t);
    line->setLayerToActive();
    line->setPenToActive();
    return line;
}

// The line is centred on coord and extends length on each side, at angle to the entity's tangent
// at the point nearest coord. For a horizontal line, angle π/2, length 5 and coord (3,4), it runs
// from (3,-1) to (3,9).
DV_Line* DV_Creation::createRelativeAngleLine(const DV_Vector& coord, DV_Entity* entity, double angle,
                                              double length) {
    if (!entity || !coord.valid) return nullptr;
    const DV2::EntityType t = entity->entityType();
    if (t != DV2::EntityLine && t != DV2::EntityArc && t != DV2::EntityCircle && t != DV2::EntityEllipse)
        return nullptr;
    const DV_Vector p = entity->getNearestPointOnEntity(coord, false);
    const double g = entity->tangentDirectionAt(p).angle() + angle;
    const DV_Vector v = DV_Vector::polar(length, g);
    DV_UndoScope scope(document, handleUndo && document);
    auto* line = new DV_Line(container, coord - v, coord + v);
    addToContainer(line);
    return line;
}

// Vertices are spaced evenly by 2π/number starting at angle a0, so the first vertex sits at angle
// a0 from c. The public callers guarantee number ≥ 3 and a valid container. The result is added
// and recorded for undo but not drawn.
DV_Polyline* DV_Creation::createRegularPolygon(const DV_Vector& c, double r, double a0, int number) {
    if (!container) return nullptr;
    DV_UndoScope scope(document, handleUndo && document);
    auto* poly = new DV_Polyline(container);
    for (int i = 0; i < number; ++i)
        poly->addVertex(c + DV_Vector::polar(r, a0 + i * 2.0 * DV_Math::Pi / number), 0.0, false);
    poly->setClosed(true);
    poly->updateClosingSegment();
    poly->setSelected(true);
    poly->setLayerToActive();
    poly->setPenToActive();
    container->addEntity(poly);
    scope.addUndoable(poly);
    return poly;
}

DV_Polyline* DV_Creation::createPolygonFromCenterCorner(const DV_Vector& center, const DV_Vector& corner,
                                                        int number) {
    if (!center.valid || !corner.valid || number < 3) return nullptr;
    // The distance to corner is the circumradius and the angle to corner is the start, so corner
    // becomes the first vertex.
    return createRegularPolygon(center, (corner - center).magnitude(), center.angleTo(corner), number);
}

DV_Polyline* DV_Creation::createPolygonFromCorners(const DV_Vector& corner1, const DV_Vector& corner2,
                                                   int number) {
    if (!corner1.valid || !corner2.valid || number < 3) return nullptr;
    // R is the circumradius and h the apothem for side L. The centre lies h to the left of the
    // direction from corner1 to corner2. For a square with corners (0,0) and (2,0), R=√2, h=1 and
    // C=(1,1); the vertices then run (0,0), (2,0), (2,2), (0,2).
    const double L = (corner2 - corner1).magnitude();
    const double R = (L / 2.0) / std::sin(DV_Math::Pi / number);
    const double h = (L / 2.0) / std::tan(DV_Math::Pi / number);
    const DV_Vector C = (corner1 + corner2) / 2.0
                        + DV_Vector::polar(h, corner1.angleTo(corner2) + DV_Math::HalfPi);
    return createRegularPolygon(C, R, C.angleTo(corner1), number);
}

DV_Polyline* DV_Creation::createPolygonFromCenterTangent(const DV_Vector& center, const DV_Vector& tangent,
                                                         int number) {
    if (!center.valid || !tangent.valid || number < 3) return nullptr;
    // tangent is taken as the midpoint of a side. The centre-to-tangent vector turned 90° and
    // scaled by tan(π/n) is half a side. For a square with centre (0,0) and tangent (1,0), the
    // corner is (1,1).
    const DV_Vector corner =
        tangent + DV_Vector(center.y - tangent.y, tangent.x - center.x) * std::tan(DV_Math::Pi / number);
    return createPolygonFromCenterCorner(center, corner, number);
}

DV_Insert* DV_Creation::createInsert(const QString& name) {
    DV_DEBUG::instance()->printDebug("DV_Creation::createInsert");
    if (!container) return nullptr;
    // A second block of the same name would be refused by the drawing while the selection
    // is already gone into it: check first, so nothing changes on a clash.
    if (graphic && graphic->findBlock(name)) {
        DV_DialogFactory::instance()->getFactoryObject()->commandMessage(
            QObject::tr("Block '%1' already exists.").arg(name));
        return nullptr;
    }
    DV_UndoScope scope(document, handleUndo && document);
    DV_BlockData data(name, DV_Vector(0.0, 0.0, 0.0), false);
    // When the container is itself a block, the new block is created under that block's parent.
    DV_EntityContainer* blockParent =
        container->entityType() == DV2::EntityBlock ? container->getParent() : container;
    auto* block = new DV_Block(blockParent, data);
    // Each selected child is erased from the view, and a clone of it goes into the block. The
    // original is deselected, has its undo state changed and is recorded in the scope.
    for (DV_Entity* e : container->childrenAsList()) {
        if (!e || !e->isSelected()) continue;
        if (graphicView) graphicView->deleteEntity(e);
        DV_Entity* c = e->clone();
        if (c->entityType() == DV2::EntityInsert) c->update();
        c->setParent(block);
        block->addEntity(c);
        e->setSelected(false);
        e->changeUndoState();
        scope.addUndoable(e);
    }
    // The block's contents are shifted so their centre sits at the origin. The insert is placed at
    // that centre c, so the result appears where the selection was.
    block->computeBounds();
    const DV_Vector c = block->centerPoint();
    block->move(-c);
    if (graphic)
        graphic->addBlock(block, true);
    else
        delete block;  // without a drawing nobody would own it

    // Scale 1, angle 0, a single 1×1 copy with no spacing.
    DV_InsertData d(name, c, DV_Vector(1.0, 1.0), 0.0, 1, 1, DV_Vector(0.0, 0.0), nullptr);
    auto* insert = new DV_Insert(container, d);
    const QFileInfo fi(name);
    // When name is a path to an existing file, the insert is named with just its file name.
    if (!name.isEmpty() && fi.exists() && fi.isFile() && !fi.fileName().isEmpty())
        insert->setName(fi.fileName());
    insert->setLayerToActive();
    insert->setPenToActive();
    insert->update();
    container->addEntity(insert);
    scope.addUndoable(insert);
    insert->setSelected(true);
    if (graphicView) graphicView->drawEntity(insert);
    return insert;
}

// A is the curve with the larger radius, and M is the midpoint of the centres. Coincident centres
// give an empty list.
QList<DV_Entity*> DV_Creation::createTangentCircleLoci(DV_Entity* curve1, DV_Entity* curve2) {
    QList<DV_Entity*> out;
    if (!curve1 || !curve2) return out;
    DV_Entity* A = curve1;
    DV_Entity* B = curve2;
    if (curve2->radius() > curve1->radius()) std::swap(A, B);
    const DV_Vector cA = A->centerPoint(), cB = B->centerPoint();
    const double rA = A->radius(), rB = B->radius();
    const DV_Vector M = (cA + cB) / 2.0;
    const double d = (cA - cB).magnitude();
    if (d < DV_Tolerance::Length) return out;
    const double e = d / (rA + rB);
    // An ellipse is added only when d is below rA+rB by a small margin. Its axis points from M
    // toward cA, with ratio √(1−e²). For rA=3, rB=1 and d=2, e=0.5 and the ratio is about 0.866.
    if (e < 0.9999999999)
        out << new DV_Ellipse(nullptr, DV_EllipseData(M, cA - M, std::sqrt(1.0 - e * e), 0.0, 0.0, false));
    // When the smaller circle lies inside the larger one, only the ellipse is returned. For rA=3,
    // rB=1 and d=1.5, 2.5 < 3.
    if (rB + d < rA + DV_Tolerance::Length) return out;
    // Reaching here means d ≥ rA−rB−Length, so k stays at or below about 1. The hyperbola's axis
    // is cA−M scaled by k.
    if (e > 1.0000000001) {
        const double k = (rA - rB) / d;
        out << new NQ_Hyperbola(nullptr, NQ_HyperbolaData(M, (cA - M) * k, std::sqrt(1.0 - k * k), 0.0,
                                                          0.0, false));
    } else {
        // This branch runs for every e up to just above 1, including e < 1 cases that passed the
        // containment test. It adds a line from M perpendicular to the centre line, as long as
        // half the centre distance.
        const DV_Vector v = cA - M;
        out << new DV_Line(nullptr, M, M + DV_Vector(-v.y, v.x));
    }
    return out;
}
