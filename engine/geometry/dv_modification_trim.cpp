// Trim, lengthen, cut, bevel and round: the operations that change the ends of one or two
// picked atomic entities. Outside a polyline they add trimmed clones and retire the picked
// entities; inside one they edit a clone of the whole polyline.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_atomicentity.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_information.h"

namespace dv_modification_trim {

// Both helpers pass text as an argument to a "%s" format, so a percent sign in it is printed as
// is.
void logDebug(const char* text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s", text);
}
void logWarning(const char* text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s", text);
}

// Lines, arcs, circles, ellipses and point splines go through prepareTrim in trim. Any other type
// takes the closest-intersection fallback.
bool isTrimmableType(const DV_Entity* e) {
    switch (e->entityType()) {
    case DV2::EntityLine:
    case DV2::EntityArc:
    case DV2::EntityCircle:
    case DV2::EntityEllipse:
    case DV2::EntitySplinePoints:
        return true;
    default:
        return false;
    }
}

// A replacement keeps the layer, the CAD pen and the laser pen of what it replaces: the
// laser parameters a stroke is marked with never change through an edit.
void takeAttributes(DV_Entity* to, const DV_Entity* from) {
    to->setLayer(from->getLayer());
    to->setPen(from->getPen(false));
    to->setPenIndex(from->penIndex());
}

// Trims the entity at the end the pick decides; returns 0 (start), 1 (end) or another
// value when neither end was touched.
int trimAtEnd(DV_AtomicEntity* e, const DV_Vector& pick, const DV_Vector& point) {
    // Only results 0 and 1 change the entity. Bevel uses the returned value to know which end now
    // lies at the corner.
    const int end = e->whichEndToTrim(pick, point);
    if (end == 0)
        e->trimStartTo(point);
    else if (end == 1)
        e->trimEndTo(point);
    return end;
}

// The intersection in sol closest to coord, used as the limit entity's trim point when its type is
// not trimmable.
DV_Vector closestOf(const DV_VectorSolutions& sol, const DV_Vector& coord) {
    return sol.getClosest(coord);
}

} // namespace dv_modification_trim

namespace dmtrim = dv_modification_trim;

// Trims trimEntity at an intersection with limitEntity, and with both also trims limitEntity.
// Trimmed clones are added to the container and the picked entities are retired in one undo step.
// Returns false when nothing intersects.
bool DV_Modification::trim(const DV_Vector& trimCoord, DV_AtomicEntity* trimEntity,
                           const DV_Vector& limitCoord, DV_Entity* limitEntity, bool both) {
    if (!trimEntity || !limitEntity) {
        dmtrim::logWarning("DV_Modification::trim: At least one entity is nullptr");
        return false;
    }
    // A non-atomic limit turns both off, and the trim goes on for the trim entity alone.
    if (both && !limitEntity->isAtomic()) {
        dmtrim::logWarning("DV_Modification::trim: limitEntity is not atomic");
        // A container cannot be trimmed itself: only the trim entity changes.
        both = false;
    }
    if (trimEntity->isLocked() || !trimEntity->isVisible() || !container)
        return false;

    // An atomic limit is intersected directly. A container limit is resolved down to its atomic
    // entities, and a point is kept only if it lies on that entity within the grip tolerance.
    DV_VectorSolutions sol;
    if (limitEntity->isAtomic()) {
        sol = DV_Information::getIntersection(trimEntity, limitEntity, false);
    } else {
        auto* limitContainer = static_cast<DV_EntityContainer*>(limitEntity);
        for (DV_Entity* e = limitContainer->iterateFirst(DV2::ResolveAll); e;
             e = limitContainer->iterateNext(DV2::ResolveAll)) {
            const DV_VectorSolutions s2 = DV_Information::getIntersection(trimEntity, e, false);
            for (const DV_Vector& v : s2)
                if (v.valid && e->liesOnEntity(v, DV_Tolerance::Grip))
                    sol.push_back(v);
        }
    }
    // For a line, intersections at its own endpoints are dropped, so a point where the line
    // already ends is never a trim point. The tangent flag of the original set is kept.
    if (trimEntity->entityType() == DV2::EntityLine) {
        DV_VectorSolutions kept;
        for (const DV_Vector& v : sol)
            if (!(v == trimEntity->startPoint()) && !(v == trimEntity->endPoint()))
                kept.push_back(v);
        kept.setTangent(sol.isTangent());
        sol = kept;
    }
    // With no valid intersection and both set, the roles are swapped once with both cleared, so
    // the limit entity is trimmed against the trim entity instead.
    if (!sol.hasValid()) {
        if (both)
            return trim(limitCoord, static_cast<DV_AtomicEntity*>(limitEntity), trimCoord, trimEntity, false);
        return false;
    }

    DV_AtomicEntity* trimmed1 = nullptr;
    // A circle becomes an arc between intersections. With one intersection, the arc starts there
    // and runs a full turn. With more, the sorted angles are paired cyclically and the pair whose
    // span holds the pick is used. For example, angles 0.5, 2.0 and 4.0 with the pick at 3.0 give
    // an arc from 2.0 to 4.0.
    if (trimEntity->entityType() == DV2::EntityCircle) {
        auto* c = static_cast<DV_Circle*>(trimEntity);
        double a1 = 0.0;
        double a2 = 0.0;
        std::vector<double> angles;
        for (const DV_Vector& v : sol)
            if (v.valid)
                angles.push_back(c->getCenter().angleTo(v));
        if (angles.size() == 1) {
            a1 = angles[0];
            a2 = a1 + DV_Math::TwoPi;
        } else {
            std::sort(angles.begin(), angles.end());
            const double ac = c->getCenter().angleTo(trimCoord);
            const std::size_t n = angles.size();
            bool found = false;
            for (std::size_t i = 0; i < n && !found; ++i) {
                const double s = angles[i];
                const double e = angles[(i + 1) % n];
                if (DV_Math::isAngleBetween(ac, s, e, false)) {
                    a1 = s;
                    a2 = e;
                    found = true;
                }
            }
            // When no pair holds the pick angle, the wrapping span from the last angle to the
            // first is used.
            if (!found) {
                a1 = angles[n - 1];
                a2 = angles[0];
            }
        }
        // The arc keeps the circle's centre, radius and parent, and takes its attributes.
        trimmed1 =
            new DV_Arc(trimEntity->getParent(), DV_ArcData(c->getCenter(), c->getRadius(), a1, a2, false));
        dmtrim::takeAttributes(trimmed1, trimEntity);
    } else {
        // Every other type is trimmed through an unhighlighted clone.
        trimmed1 = static_cast<DV_AtomicEntity*>(trimEntity->clone());
        trimmed1->setHighlighted(false);
    }

    const bool fromCircle = trimEntity->entityType() == DV2::EntityCircle;
    DV_Vector is;
    if (fromCircle) {
        // The arc made from a circle already runs between the intersections around the
        // pick; preparing or trimming it again could only collapse it.
        is = sol.getClosest(trimCoord);
    } else if (dmtrim::isTrimmableType(trimEntity)) {
        is = trimmed1->prepareTrim(trimCoord, sol);
    } else {
        // For untrimmable types, the trim point is the intersection closest to limitCoord. The
        // rest of this block only logs, and is2 is not used afterwards.
        std::size_t ind = 0;
        is = sol.getClosest(limitCoord, nullptr, &ind);
        auto* dbg = DV_DEBUG::instance();
        dbg->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::trim: limitCoord: %f/%f", limitCoord.x,
                   limitCoord.y);
        dbg->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::trim: sol.get(0): %f/%f", sol.get(0).x,
                   sol.get(0).y);
        dbg->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::trim: sol.get(1): %f/%f", sol.get(1).x,
                   sol.get(1).y);
        dbg->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::trim: ind: %d", int(ind));
        const DV_Vector is2 = sol.get(ind == 0 ? 1 : 0);
        dbg->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::trim: is2: %f/%f", is2.x, is2.y);
    }

    // The original disappears from the view before any replacement is drawn.
    viewErase(trimEntity);

    DV_AtomicEntity* trimmed2 = nullptr;
    // A locked or invisible limit entity is simply left as it is. The trim of the first entity
    // still goes ahead.
    auto* limitAtomic = both ? static_cast<DV_AtomicEntity*>(limitEntity) : nullptr;
    if (limitAtomic && !limitAtomic->isLocked() && limitAtomic->isVisible()) {
        trimmed2 = static_cast<DV_AtomicEntity*>(limitAtomic->clone());
        trimmed2->setHighlighted(false);
        viewErase(limitAtomic);
    }

    // Arcs made from a circle skip the end trim, since is already lies at one of their ends.
    if (!fromCircle)
        dmtrim::trimAtEnd(trimmed1, trimCoord, is);

    if (trimmed2) {
        // The limit's trim point comes from prepareTrim at limitCoord when its type is trimmable.
        // Otherwise it is the intersection closest to trimCoord.
        const DV_Vector is2 = dmtrim::isTrimmableType(limitAtomic) ? trimmed2->prepareTrim(limitCoord, sol)
                                                                   : dmtrim::closestOf(sol, trimCoord);
        dmtrim::trimAtEnd(trimmed2, limitCoord, is2);
    }

    // Replacements are added to the container and drawn before the undo scope opens.
    container->addEntity(trimmed1);
    viewDraw(trimmed1);
    if (trimmed2) {
        container->addEntity(trimmed2);
        viewDraw(trimmed2);
    }

    // The picked entity is retired whether or not history is kept: it must never stay
    // beside its trimmed copy.
    DV_UndoScope scope(document, handleUndo);
    scope.addUndoable(trimmed1);
    trimEntity->setSelected(false);
    trimEntity->setUndoState(true);
    scope.addUndoable(trimEntity);
    if (trimmed2) {
        scope.addUndoable(trimmed2);
        limitAtomic->setSelected(false);
        limitAtomic->setUndoState(true);
        scope.addUndoable(limitAtomic);
    }
    return true;
}

// Shortens or lengthens an entity by dist at the end nearer the pick. The cut point comes from
// getNearestDist with the negated amount. An invalid point leaves everything as it was.
bool DV_Modification::trimAmount(const DV_Vector& trimCoord, DV_AtomicEntity* trimEntity, double dist) {
    if (!trimEntity) {
        dmtrim::logWarning("DV_Modification::trimAmount: Entity is nullptr");
        return false;
    }
    if (trimEntity->isLocked() || !trimEntity->isVisible())
        return false;
    if (!container)
        return false;
    auto* trimmed = static_cast<DV_AtomicEntity*>(trimEntity->clone());
    viewErase(trimEntity);

    const DV_Vector is = trimmed->getNearestDist(-dist, trimCoord);
    // The clone is deleted and the original redrawn, so a failed call changes nothing.
    if (!is.valid) {
        delete trimmed;
        viewDraw(trimEntity);
        return false;
    }
    // The end closer to the pick is moved. For example, a pick 2 from the start and 8 from the end
    // moves the start. A tie moves the end.
    if (trimCoord.distanceTo(trimmed->startPoint()) < trimCoord.distanceTo(trimmed->endPoint()))
        trimmed->trimStartTo(is);
    else
        trimmed->trimEndTo(is);

    container->addEntity(trimmed);
    viewDraw(trimmed);
    DV_UndoScope scope(document, handleUndo);
    scope.addUndoable(trimmed);
    trimEntity->setSelected(false);
    trimEntity->setUndoState(true);
    scope.addUndoable(trimEntity);
    return true;
}

// Splits an entity at cutCoord. The cut is refused for an invalid point or one within the length
// tolerance of either endpoint, where one piece would have no length.
bool DV_Modification::cut(const DV_Vector& cutCoord, DV_AtomicEntity* cutEntity) {
    if (!cutEntity) {
        dmtrim::logWarning("DV_Modification::cut: Entity is nullptr");
        return false;
    }
    if (cutEntity->isLocked() || !cutEntity->isVisible() || !container)
        return false;
    if (!cutCoord.valid) {
        dmtrim::logWarning("DV_Modification::cut: Point invalid.");
        return false;
    }
    if (cutCoord.distanceTo(cutEntity->startPoint()) < DV_Tolerance::Length ||
        cutCoord.distanceTo(cutEntity->endPoint()) < DV_Tolerance::Length) {
        dmtrim::logWarning("DV_Modification::cut: Cutting point on endpoint");
        return false;
    }

    viewErase(cutEntity);

    DV_AtomicEntity* cut1 = nullptr;
    DV_AtomicEntity* cut2 = nullptr;
    const DV2::EntityType type = cutEntity->entityType();
    auto* ellipse = type == DV2::EntityEllipse ? static_cast<DV_Ellipse*>(cutEntity) : nullptr;
    // A circle cut at one point becomes a single arc starting and ending there, a full turn long.
    // No second piece is made.
    if (type == DV2::EntityCircle) {
        auto* c = static_cast<DV_Circle*>(cutEntity);
        const double a = c->getCenter().angleTo(cutCoord);
        cut1 = new DV_Arc(cutEntity->getParent(),
                          DV_ArcData(c->getCenter(), c->getRadius(), a, a + DV_Math::TwoPi, false));
        dmtrim::takeAttributes(cut1, cutEntity);
    } else if (ellipse &&
               DV_Math::anglesEqual(ellipse->getStartAngle(), ellipse->getEndAngle(), DV_Tolerance::Turn) &&
               std::fabs(ellipse->getStartAngle()) < DV_Tolerance::Turn &&
               std::fabs(ellipse->getEndAngle()) < DV_Tolerance::Turn) {
        const double a = ellipse->getParamAngle(cutCoord);
        cut1 = new DV_Ellipse(cutEntity->getParent(),
                              DV_EllipseData(ellipse->getCenter(), ellipse->getMajorP(), ellipse->getRatio(),
                                             a, a + DV_Math::TwoPi, ellipse->isReversed()));
        dmtrim::takeAttributes(cut1, cutEntity);
    } else if (type == DV2::EntitySplinePoints) {
        // The spline's own cut returns the second piece. That piece may be null, in which case
        // only the first is added.
        auto* first = static_cast<NQ_SplinePoints*>(cutEntity->clone());
        NQ_SplinePoints* second = first->cut(cutCoord);
        cut1 = first;
        cut2 = second;
        dmtrim::takeAttributes(cut1, cutEntity);
        if (cut2)
            dmtrim::takeAttributes(cut2, cutEntity);
    } else {
        // Two clones are made. The first keeps everything up to the cut and the second everything
        // after it. Only the second has its identity reset.
        cut1 = static_cast<DV_AtomicEntity*>(cutEntity->clone());
        cut2 = static_cast<DV_AtomicEntity*>(cutEntity->clone());
        cut2->resetIdentity();
        cut1->trimEndTo(cutCoord);
        cut2->trimStartTo(cutCoord);
    }

    {
        // Both pieces are added and recorded, and the source is retired, all in one undo step.
        DV_UndoScope scope(document, handleUndo);
        container->addEntity(cut1);
        scope.addUndoable(cut1);
        if (cut2) {
            container->addEntity(cut2);
            scope.addUndoable(cut2);
        }
        cutEntity->setSelected(false);
        cutEntity->setUndoState(true);
        scope.addUndoable(cutEntity);
    }
    viewDraw(cut1);
    viewDraw(cut2);
    return true;
}

// Cuts the corner between two entities with a straight line placed length1 and length2 back from
// their intersection. With data.trim, trimmed clones replace the originals. Segments of one
// polyline are edited inside that polyline, or inside a clone of it when undo is handled.
bool DV_Modification::bevel(const DV_Vector& coord1, DV_AtomicEntity* entity1, const DV_Vector& coord2,
                            DV_AtomicEntity* entity2, DV_BevelData& data) {
    dmtrim::logDebug("DV_Modification::bevel");
    if (!entity1 || !entity2) {
        dmtrim::logWarning("DV_Modification::bevel: At least one entity is nullptr");
        return false;
    }
    if (!entity1->isVisible() || !entity2->isVisible())
        return false;
    // A locked entity is never edited, not even through its copy.
    if (entity1->isLocked() || entity2->isLocked()) {
        dmtrim::logWarning("DV_Modification::bevel: entity is locked");
        return false;
    }
    if (!container)
        return false;

    // Entities without a corner are refused before anything is replaced: a polyline is
    // never swapped for an unchanged copy.
    if (!DV_Information::getIntersection(entity1, entity2, false).hasValid()) {
        dmtrim::logDebug("DV_Modification::bevel: no intersection");
        return false;
    }

    // The scope opens before any polyline is swapped, so the clone and the retired original land
    // in the same undo step as the bevel.
    DV_UndoScope scope(document, handleUndo);
    DV_EntityContainer* baseContainer = container;
    bool isPolyline = false;
    DV_Entity* parent1 = entity1->getParent();
    // Both segments must belong to the same polyline. With undo, the whole polyline is cloned and
    // added, and the original is retired. The segments are then looked up again in the clone by
    // their indices. Without undo, the polyline is edited in place.
    if (parent1 && parent1->entityType() == DV2::EntityPolyline) {
        dmtrim::logDebug("DV_Modification::bevel: trimming polyline segments");
        if (entity2->getParent() != parent1) {
            dmtrim::logWarning("DV_Modification::bevel: entities not in the same polyline");
            return false;
        }
        auto* polyline = static_cast<DV_Polyline*>(parent1);
        if (polyline->isLocked())
            return false;
        const int i1 = polyline->findEntity(entity1);
        const int i2 = polyline->findEntity(entity2);
        if (handleUndo) {
            auto* cl = static_cast<DV_EntityContainer*>(polyline->clone());
            container->addEntity(cl);
            scope.addUndoable(cl);
            scope.addUndoable(polyline);
            polyline->setUndoState(true);
            baseContainer = cl;
        } else {
            baseContainer = polyline;
        }
        isPolyline = true;
        entity1 = static_cast<DV_AtomicEntity*>(baseContainer->entityAt(i1));
        entity2 = static_cast<DV_AtomicEntity*>(baseContainer->entityAt(i2));
        // Polyline segments are always trimmed, and the caller's data records this because it is
        // passed by reference.
        data.trim = true;
    }

    dmtrim::logDebug("DV_Modification::bevel: getting intersection");
    // The intersection is computed again because entity1 and entity2 may now be the clone's
    // segments.
    const DV_VectorSolutions sol = DV_Information::getIntersection(entity1, entity2, false);
    if (!sol.hasValid())
        return false;

    // Polyline segments are changed in place. Loose entities are changed through clones.
    DV_AtomicEntity* trimmed1 = isPolyline ? entity1 : static_cast<DV_AtomicEntity*>(entity1->clone());
    DV_AtomicEntity* trimmed2 = isPolyline ? entity2 : static_cast<DV_AtomicEntity*>(entity2->clone());

    if (data.trim || isPolyline) {
        if (isPolyline) {
            viewErase(baseContainer);
        } else {
            viewErase(entity1);
            viewErase(entity2);
        }
    }

    dmtrim::logDebug("DV_Modification::bevel: trim entities to intersection 01");
    // Each entity is cut to the intersection nearest the other pick, and the returned value tells
    // which of its ends now sits at the corner.
    const int end1 = dmtrim::trimAtEnd(trimmed1, coord1, sol.getClosest(coord2));
    const bool start1 = end1 == 0;
    dmtrim::logDebug("DV_Modification::bevel: trim entities to intersection 02");
    const int end2 = dmtrim::trimAtEnd(trimmed2, coord2, sol.getClosest(coord1));
    const bool start2 = end2 == 0;

    dmtrim::logDebug("DV_Modification::bevel: find definitive bevel points");
    // The bevel points lie at the given lengths back from the corner end. For example, with
    // length1 2, bp1 is 2 units along entity1 from the corner.
    const DV_Vector bp1 = trimmed1->pointAtDistanceFromEnd(data.length1, start1);
    const DV_Vector bp2 = trimmed2->pointAtDistanceFromEnd(data.length2, start2);

    dmtrim::logDebug("DV_Modification::bevel: final trim");
    // Only with trim are the entities shortened back to the bevel points. An entity whose end
    // could not be chosen keeps its length.
    if (data.trim) {
        if (start1)
            trimmed1->trimStartTo(bp1);
        else if (end1 == 1)
            trimmed1->trimEndTo(bp1);
        if (start2)
            trimmed2->trimStartTo(bp2);
        else if (end2 == 1)
            trimmed2->trimEndTo(bp2);
        if (!isPolyline) {
            container->addEntity(trimmed1);
            container->addEntity(trimmed2);
            viewDraw(trimmed1);
            viewDraw(trimmed2);
        }
    }

    dmtrim::logDebug("DV_Modification::bevel: add bevel line");
    // The bevel line runs from bp1 to bp2, and its parent is the container it will join.
    auto* bevelLine = new DV_Line(baseContainer, bp1, bp2);
    // Inside a polyline, the line takes the polyline's selection, layer and pens. It is inserted
    // after the lower segment and turned to start at that segment's end. When the two segments are
    // the first and the last, it goes after the last instead. For example, with 4 segments,
    // segments 1 and 2 place it at 2, while 0 and 3 place it at 4.
    if (isPolyline) {
        auto* poly = static_cast<DV_Polyline*>(baseContainer);
        int idx1 = poly->findEntity(trimmed1);
        int idx2 = poly->findEntity(trimmed2);
        DV_AtomicEntity* low = trimmed1;
        DV_AtomicEntity* high = trimmed2;
        if (idx1 > idx2) {
            std::swap(idx1, idx2);
            std::swap(low, high);
        }
        bevelLine->setSelected(poly->isSelected());
        bevelLine->setLayer(poly->getLayer());
        bevelLine->setPen(poly->getPen(true));
        bevelLine->setPenIndex(poly->penIndex());
        if (idx1 == 0 && idx2 == int(poly->count()) - 1) {
            if (bevelLine->startPoint().distanceTo(high->endPoint()) > DV_Tolerance::Grip)
                bevelLine->reverse();
            poly->insertEntity(idx2 + 1, bevelLine);
        } else {
            if (bevelLine->startPoint().distanceTo(low->endPoint()) > DV_Tolerance::Grip)
                bevelLine->reverse();
            poly->insertEntity(idx1 + 1, bevelLine);
        }
        // The polyline's endpoints are refreshed after the insert, and the polyline is redrawn.
        poly->updateEndpoints();
        viewDraw(poly);
    } else {
        // Outside a polyline, the bevel line takes its attributes from the first entity.
        dmtrim::takeAttributes(bevelLine, entity1);
        baseContainer->addEntity(bevelLine);
        viewDraw(bevelLine);
    }

    dmtrim::logDebug("DV_Modification::bevel: handling undo");
    // Outside a polyline, trimming retires both originals behind their clones. The bevel line is
    // recorded either way.
    if (!isPolyline) {
        if (data.trim) {
            scope.addUndoable(trimmed1);
            entity1->setSelected(false);
            entity1->setUndoState(true);
            scope.addUndoable(entity1);
            scope.addUndoable(trimmed2);
            entity2->setSelected(false);
            entity2->setUndoState(true);
            scope.addUndoable(entity2);
        }
        scope.addUndoable(bevelLine);
    }

    // Without trim, the clones were never added to the container and are deleted here. The
    // originals stay and only the bevel line is new.
    if (!data.trim) {
        dmtrim::logDebug("DV_Modification::bevel: delete trimmed elements");
        delete trimmed1;
        delete trimmed2;
        dmtrim::logDebug("DV_Modification::bevel: delete trimmed elements: ok");
    }
    return true;
}

// Rounds the corner between two entities with an arc of data.radius, centred where their offsets
// toward the pick meet. It follows bevel: loose entities are replaced by clones when trimming, and
// polyline segments are edited in the polyline or its clone.
bool DV_Modification::round(const DV_Vector& coord, const DV_Vector& coord1, DV_AtomicEntity* entity1,
                            const DV_Vector& coord2, DV_AtomicEntity* entity2, DV_RoundData& data) {
    if (!entity1 || !entity2) {
        dmtrim::logWarning("DV_Modification::round: At least one entity is nullptr");
        return false;
    }
    if (!entity1->isVisible() || !entity2->isVisible())
        return false;
    if (entity1->isLocked() || entity2->isLocked())
        return false;
    if (!container)
        return false;

    // The arc's centre lies on both parallels at the radius, on the side of the pick. Without
    // one the round is refused before anything is replaced.
    {
        std::unique_ptr<DV_Entity> p1(entity1->clone());
        std::unique_ptr<DV_Entity> p2(entity2->clone());
        if (!p1->offset(coord, data.radius) || !p2->offset(coord, data.radius) ||
            !DV_Information::getIntersection(p1.get(), p2.get(), false).hasValid())
            return false;
    }

    // The polyline swap works as in bevel, except that trim is not forced here.
    DV_UndoScope scope(document, handleUndo);
    DV_EntityContainer* baseContainer = container;
    bool isPolyline = false;
    DV_Entity* parent1 = entity1->getParent();
    if (parent1 && parent1->entityType() == DV2::EntityPolyline) {
        if (entity2->getParent() != parent1) {
            dmtrim::logWarning("DV_Modification::round: entities not in the same polyline");
            return false;
        }
        auto* polyline = static_cast<DV_Polyline*>(parent1);
        if (polyline->isLocked())
            return false;
        const int i1 = polyline->findEntity(entity1);
        const int i2 = polyline->findEntity(entity2);
        if (handleUndo) {
            auto* cl = static_cast<DV_EntityContainer*>(polyline->clone());
            container->addEntity(cl);
            scope.addUndoable(cl);
            scope.addUndoable(polyline);
            polyline->setUndoState(true);
            baseContainer = cl;
        } else {
            baseContainer = polyline;
        }
        isPolyline = true;
        entity1 = static_cast<DV_AtomicEntity*>(baseContainer->entityAt(i1));
        entity2 = static_cast<DV_AtomicEntity*>(baseContainer->entityAt(i2));
    }

    // The parallel copies are detached from any parent. They are deleted when the call returns, so
    // none of them joins the drawing.
    std::unique_ptr<DV_Entity> par1(entity1->clone());
    std::unique_ptr<DV_Entity> par2(entity2->clone());
    par1->setParentPointer(nullptr);
    par2->setParentPointer(nullptr);
    if (!par1->offset(coord, data.radius) || !par2->offset(coord, data.radius))
        return false;

    // sol holds the corner of the entities themselves and decides which end to trim. sol2 holds
    // the candidate arc centres.
    const DV_VectorSolutions sol = DV_Information::getIntersection(entity1, entity2, false);
    const DV_VectorSolutions sol2 = DV_Information::getIntersection(par1.get(), par2.get(), false);
    if (!sol2.hasValid())
        return false;

    // The centre is the offset intersection closest to the pick. The tangent points are the
    // nearest points on each entity to that centre.
    const DV_Vector is = sol2.getClosest(coord);
    const DV_Vector p1 = entity1->getNearestPointOnEntity(is, false);
    const DV_Vector p2 = entity2->getNearestPointOnEntity(is, false);
    const double ang1 = is.angleTo(p1);
    const double ang2 = is.angleTo(p2);
    // reversed is set when the difference from ang1 to ang2 exceeds pi. For example, ang1 0 and
    // ang2 3π/2 differ by 3π/2, which exceeds pi, so the arc is built reversed.
    const bool reversed = DV_Math::getAngleDifference(ang1, ang2, false) > DV_Math::Pi;
    auto* arc = new DV_Arc(baseContainer, DV_ArcData(is, data.radius, ang1, ang2, reversed));

    DV_AtomicEntity* trimmed1 = nullptr;
    DV_AtomicEntity* trimmed2 = nullptr;
    // Each entity is cut at the end facing the corner back to its tangent point, not to the corner
    // itself, so it meets the arc.
    if (data.trim || isPolyline) {
        if (isPolyline) {
            trimmed1 = entity1;
            trimmed2 = entity2;
            viewErase(baseContainer);
        } else {
            trimmed1 = static_cast<DV_AtomicEntity*>(entity1->clone());
            trimmed2 = static_cast<DV_AtomicEntity*>(entity2->clone());
            viewErase(entity1);
            viewErase(entity2);
        }
        const DV_Vector is1 = sol.getClosest(coord2);
        const int end1 = trimmed1->whichEndToTrim(coord1, is1);
        if (end1 == 0)
            trimmed1->trimStartTo(p1);
        else if (end1 == 1)
            trimmed1->trimEndTo(p1);
        const DV_Vector is2 = sol.getClosest(coord1);
        const int end2 = trimmed2->whichEndToTrim(coord2, is2);
        if (end2 == 0)
            trimmed2->trimStartTo(p2);
        else if (end2 == 1)
            trimmed2->trimEndTo(p2);
        if (!isPolyline) {
            container->addEntity(trimmed1);
            container->addEntity(trimmed2);
            viewDraw(trimmed1);
            viewDraw(trimmed2);
        }
    }

    // The arc takes the polyline's selection, layer and pens, and goes after one of the two
    // segments depending on their order. For example, with 5 segments, pairs (2,3) and (0,1) put
    // it after segment 2 or 0. The pair (4,0) puts it after 4, while (3,2) and (0,4) put it after
    // the second segment.
    if (isPolyline) {
        auto* poly = static_cast<DV_Polyline*>(baseContainer);
        const int idx1 = poly->findEntity(trimmed1);
        const int idx2 = poly->findEntity(trimmed2);
        arc->setSelected(poly->isSelected());
        arc->setLayer(poly->getLayer());
        arc->setPen(poly->getPen(true));
        arc->setPenIndex(poly->penIndex());
        // These lines only log the parts of the placement test below.
        auto* dbg = DV_DEBUG::instance();
        const int last = int(poly->count()) - 1;
        dbg->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::round: idx1<idx2: %d", int(idx1 < idx2));
        dbg->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::round: idx1!=0: %d", int(idx1 != 0));
        dbg->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::round: idx2==0: %d", int(idx2 == 0));
        dbg->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::round: idx1==(int)baseContainer->count()-1: %d",
                   int(idx1 == last));
        if ((idx1 < idx2 && idx1 != 0) || (idx1 == 0 && idx2 == 1) || (idx2 == 0 && idx1 == last)) {
            // The arc is reversed when its start is not within the grip tolerance of the end of
            // the segment it follows.
            if (arc->startPoint().distanceTo(trimmed1->endPoint()) > DV_Tolerance::Grip)
                arc->reverse();
            poly->insertEntity(idx1 + 1, arc);
        } else {
            if (arc->startPoint().distanceTo(trimmed2->endPoint()) > DV_Tolerance::Grip)
                arc->reverse();
            poly->insertEntity(idx2 + 1, arc);
        }
        poly->updateEndpoints();
        viewDraw(poly);
    } else {
        // Outside a polyline, the arc takes the first entity's attributes. Trimming retires both
        // originals behind their clones, and the arc is always recorded.
        dmtrim::takeAttributes(arc, entity1);
        baseContainer->addEntity(arc);
        viewDraw(arc);
        if (data.trim) {
            scope.addUndoable(trimmed1);
            entity1->setSelected(false);
            entity1->setUndoState(true);
            scope.addUndoable(entity1);
            scope.addUndoable(trimmed2);
            entity2->setSelected(false);
            entity2->setUndoState(true);
            scope.addUndoable(entity2);
        }
        scope.addUndoable(arc);
    }
    return true;
}
