// Whole-container searches (nearest entity, points, handles, intersections) and selection.

#include <QSet>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_constructionline.h"
#include "engine/entities/dv_solid.h"
#include "engine/geometry/dv_information.h"

namespace {

// Widens the multi-selection box by one unit on each side before its handles are placed.
constexpr double kSearchSelectionMargin = 1.0;
// Used both as the distance within which an end counts as at coord, and as the angle tolerance for
// the turn test.
constexpr double kTurnTol = DV_Tolerance::Coarse;

// Children of text-like parents are left out of endpoint snapping. A parentless entity is never
// excluded.
bool parentTextLike(const DV_Entity* e) {
    const DV_EntityContainer* p = e->getParent();
    return p && p->isTextLike();
}

// The broader filter is used for centre, middle, nearest-point and intersection snapping.
bool parentTextLikeOrInHatch(const DV_Entity* e) {
    const DV_EntityContainer* p = e->getParent();
    return p && p->isTextLikeOrInHatch();
}

// Keeps the strictly nearest valid candidate.
struct Best {
    // With no accepted offer, result() reports NoDistance together with an invalid point.
    DV_Vector point{false};
    double dist = DV_Tolerance::NoDistance;
    // Invalid points never win, and on a tie the earlier offer is kept.
    void offer(const DV_Vector& p, double d) {
        if (p.valid && d < dist) {
            dist = d;
            point = p;
        }
    }
    DV_Vector result(double* out) const {
        if (out)
            *out = dist;
        return point;
    }
};

} // namespace

// ---- nearest entity and distance ----

double DV_EntityContainer::getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity,
                                              DV2::ResolveLevel level, double solidDist) const {
    // Returns NoDistance and a null entity when no visible child qualifies. At the two deepest
    // levels, the entity reported is the sub-entity the child found; at other levels it is the
    // child itself.
    double minDist = DV_Tolerance::NoDistance;
    DV_Entity* found = nullptr;
    for (DV_Entity* e : m_entities) {
        if (!e->isVisible())
            continue;
        if (level == DV2::ResolveAllButTextImage && e->entityType() == DV2::EntityImage)
            continue;
        DV_Entity* sub = nullptr;
        const double d = e->getDistanceToPoint(coord, &sub, level, solidDist);
        // Later children win ties: they are drawn on top.
        if (minDist >= d) {
            minDist = d;
            found = (level == DV2::ResolveAllButTextImage || level == DV2::ResolveAll) ? sub : e;
        }
    }
    if (entity)
        *entity = found;
    return minDist;
}

// dist works as input as well as output. Its value on entry is passed on as solidDist and is then
// overwritten with the distance found. An invisible hit is reported as null.
DV_Entity* DV_EntityContainer::nearestEntity(const DV_Vector& coord, double* dist,
                                             DV2::ResolveLevel level) const {
    DV_Entity* e = nullptr;
    const double d = getDistanceToPoint(coord, &e, level, dist ? *dist : DV_Tolerance::NoDistance);
    if (dist)
        *dist = d;
    return (e && e->isVisible()) ? e : nullptr;
}

// ---- nearest points ----

DV_Vector DV_EntityContainer::closestEndpoint(const DV_Vector& coord, double* dist) const {
    Best best;
    for (const DV_Entity* e : m_entities) {
        if (!e->isVisible() || parentTextLike(e))
            continue;
        double d = DV_Tolerance::NoDistance;
        const DV_Vector p = e->closestEndpoint(coord, &d);
        best.offer(p, d);
    }
    return best.result(dist);
}

// Unlike closestEndpoint, this does not skip invisible children. found is updated before offer,
// under the same strict test, so it always matches the kept point.
DV_Vector DV_EntityContainer::closestEndpointEntity(const DV_Vector& coord, double* dist,
                                                    DV_Entity** entity) const {
    Best best;
    DV_Entity* found = nullptr;
    for (DV_Entity* e : m_entities) {
        if (parentTextLike(e))
            continue;
        double d = DV_Tolerance::NoDistance;
        const DV_Vector p = e->closestEndpoint(coord, &d);
        if (p.valid && d < best.dist)
            found = e;
        best.offer(p, d);
    }
    if (entity)
        *entity = found;
    return best.result(dist);
}

// Takes its point from closestEndpointEntity and never changes it; only the reported entity may
// change. When more than one child has an end within kTurnTol of coord, a child whose other end
// lies at a quarter turn from reference is preferred: 3π/2 when right, π/2 otherwise.
DV_Vector DV_EntityContainer::closestEndpointTurning(const DV_Vector& coord,
                                                     const DV_Vector& reference, double* dist,
                                                     DV_Entity** entity, bool right) const {
    DV_Entity* found = nullptr;
    const DV_Vector p = closestEndpointEntity(coord, dist, &found);
    const double wanted = right ? 3.0 * DV_Math::HalfPi : DV_Math::HalfPi;
    int near = 0;
    DV_Entity* turning = nullptr;
    for (DV_Entity* e : m_entities) {
        if (parentTextLike(e))
            continue;
        DV_Vector other(false);
        if (e->startPoint().distanceTo(coord) < kTurnTol)
            other = e->endPoint();
        else if (e->endPoint().distanceTo(coord) < kTurnTol)
            other = e->startPoint();
        else
            continue;
        ++near;
        if (std::fabs(coord.angleBetween(reference, other) - wanted) < kTurnTol)
            turning = e;
    }
    // With only one end at coord the nearest-endpoint entity stands. Among several turning
    // children, the last one checked wins.
    if (near > 1 && turning)
        found = turning;
    if (entity)
        *entity = found;
    return p;
}

DV_Vector DV_EntityContainer::closestCenter(const DV_Vector& coord, double* dist) const {
    Best best;
    for (const DV_Entity* e : m_entities) {
        if (!e->isVisible() || parentTextLikeOrInHatch(e))
            continue;
        double d = DV_Tolerance::NoDistance;
        const DV_Vector p = e->closestCenter(coord, &d);
        best.offer(p, d);
    }
    return best.result(dist);
}

DV_Vector DV_EntityContainer::getNearestMiddle(const DV_Vector& coord, double* dist,
                                               int middlePoints) const {
    Best best;
    for (const DV_Entity* e : m_entities) {
        if (!e->isVisible() || parentTextLikeOrInHatch(e))
            continue;
        double d = DV_Tolerance::NoDistance;
        const DV_Vector p = e->getNearestMiddle(coord, &d, middlePoints);
        best.offer(p, d);
    }
    return best.result(dist);
}

DV_Vector DV_EntityContainer::closestReferencePoint(const DV_Vector& coord, double* dist) const {
    Best best;
    for (const DV_Entity* e : m_entities) {
        if (!e->isVisible())
            continue;
        double d = DV_Tolerance::NoDistance;
        const DV_Vector p = e->closestReferencePoint(coord, &d);
        best.offer(p, d);
    }
    return best.result(dist);
}

// A child selected through a selected parent is skipped, unless that parent is a combine.
DV_Vector DV_EntityContainer::closestSelectedReferencePoint(const DV_Vector& coord,
                                                            double* dist) const {
    Best best;
    for (const DV_Entity* e : m_entities) {
        if (!e->isVisible() || !e->isSelected())
            continue;
        const DV_EntityContainer* p = e->getParent();
        if (e->isParentSelected() && !(p && p->entityType() == DV2::EntityCombine))
            continue;
        double d = DV_Tolerance::NoDistance;
        const DV_Vector r = e->closestSelectedReferencePoint(coord, &d);
        best.offer(r, d);
    }
    return best.result(dist);
}

DV_Vector DV_EntityContainer::getNearestPointOnEntity(const DV_Vector& coord, bool onEntity,
                                                      double* dist, DV_Entity** entity) const {
    // Only the nearest direct child (ResolveNone) is asked, and dist's value on entry is passed on
    // as its solidDist.
    DV_Entity* e = nearestEntity(coord, dist, DV2::ResolveNone);
    if (e && e->isVisible() && !parentTextLikeOrInHatch(e))
        return e->getNearestPointOnEntity(coord, onEntity, dist, entity);
    return DV_Vector(false);
}

DV_Vector DV_EntityContainer::getNearestDist(double distance, const DV_Vector& coord,
                                             double* dist) const {
    DV_Entity* e = nullptr;
    getDistanceToPoint(coord, &e, DV2::ResolveNone, DV_Tolerance::NoDistance);
    if (e && e->isVisible())
        return e->getNearestDist(distance, coord, dist);
    return DV_Vector(false);
}

// Intersects the leaf nearest to coord with every other visible leaf and returns the crossing
// closest to coord. dist is written only when such a crossing is found.
DV_Vector DV_EntityContainer::nearestIntersection(const DV_Vector& coord, double* dist) {
    DV_Entity* e = nullptr;
    getDistanceToPoint(coord, &e, DV2::ResolveAllButTextImage, DV_Tolerance::NoDistance);
    if (!e || !e->isVisible())
        return DV_Vector(false);
    Best best;
    for (DV_Entity* leaf = iterateFirst(DV2::ResolveAllButTextImage); leaf;
         leaf = iterateNext(DV2::ResolveAllButTextImage)) {
        if (leaf == e || !leaf->isVisible() || parentTextLikeOrInHatch(leaf))
            continue;
        const DV_VectorSolutions s = DV_Information::getIntersection(e, leaf, true);
        double d = DV_Tolerance::NoDistance;
        const DV_Vector p = s.getClosest(coord, &d);
        best.offer(p, d);
    }
    if (best.point.valid && dist)
        *dist = best.dist;
    return best.point;
}

// Intersects the nearest leaf with a construction line through coord at angle, and returns the
// crossing closest to coord. When nothing is near or crossed, it returns coord itself and leaves
// dist untouched.
DV_Vector DV_EntityContainer::nearestIntersectionAlong(const DV_Vector& coord, double angle,
                                                       double* dist) {
    DV_Entity* e = nullptr;
    getDistanceToPoint(coord, &e, DV2::ResolveAllButTextImage, DV_Tolerance::NoDistance);
    if (!e || !e->isVisible())
        return coord;
    const DV_ConstructionLine ray(nullptr, DV_ConstructionLineData(coord, coord + DV_Vector(angle)));
    const DV_VectorSolutions s = DV_Information::getIntersection(e, &ray, true);
    double d = DV_Tolerance::NoDistance;
    const DV_Vector p = s.getClosest(coord, &d);
    if (!p.valid)
        return coord;
    if (dist)
        *dist = d;
    return p;
}

// The count is deep, so selected children inside groups are included. With exactly one selected,
// the handles are that entity's own box handles. With more, they are the handles of the shared
// selection box widened by the margin, and index is a position in that list.
DV_Vector DV_EntityContainer::closestSelectionHandle(const DV_Vector& coord, double* dist,
                                                     int* index) const {
    const unsigned n = countSelected(true, {});
    if (n == 0)
        return DV_Vector(false);
    if (n == 1) {
        Best best;
        int bestIndex = 0;
        for (const DV_Entity* e : m_entities) {
            if (!e->isVisible() || !e->isSelected() || e->isLocked() || e->isParentSelected())
                continue;
            double d = DV_Tolerance::NoDistance;
            int i = 0;
            const DV_Vector p = e->closestBoxHandle(coord, &d, &i);
            if (p.valid && d < best.dist)
                bestIndex = i;
            best.offer(p, d);
        }
        if (best.point.valid) {
            if (dist)
                *dist = best.dist;
            if (index)
                *index = bestIndex;
        }
        return best.point;
    }
    const std::vector<DV_Vector> box = selectionBox();
    const DV_Vector m(kSearchSelectionMargin, kSearchSelectionMargin);
    DV_VectorSolutions handles;
    boxHandles(box[0] - m, box[1] + m, handles);
    double d = DV_Tolerance::NoDistance;
    std::size_t i = 0;
    const DV_Vector p = handles.getClosest(coord, &d, &i);
    // No handle found returns an invalid point, leaving dist and index untouched.
    if (!p.valid || d >= DV_Tolerance::NoDistance)
        return DV_Vector(false);
    if (dist)
        *dist = d;
    if (index)
        *index = int(i);
    return p;
}

// ---- selection ----

unsigned DV_EntityContainer::countSelected(bool deep, const QList<DV2::EntityType>& types) const {
    // An empty types list counts every selected child. Containers other than polylines add all of
    // their selected descendants whatever their type, whether or not the container itself is
    // selected.
    const QSet<int> typeSet = [&] {
        QSet<int> s;
        for (auto t : types)
            s.insert(int(t));
        return s;
    }();
    unsigned n = 0;
    for (const DV_Entity* e : m_entities) {
        if (e->isSelected() && (typeSet.isEmpty() || typeSet.contains(int(e->entityType()))))
            ++n;
        // Inside groups every selected entity counts, whatever its type.
        if (e->isContainer() && e->entityType() != DV2::EntityPolyline)
            n += static_cast<const DV_EntityContainer*>(e)->countSelected(deep, {});
    }
    return n;
}

// Tests whether child crosses the window outline. Container leaves are checked one by one against
// edges, solids use their own cross-window test, and combines compare the sides of their bounding
// box with the sides of the window.
bool DV_EntityContainer::crossesWindow(DV_Entity* child, const DV_EntityContainer& edges,
                                       const DV_Vector& c1, const DV_Vector& c2) {
    auto hitsEdges = [&](const DV_Entity* e) {
        for (const DV_Entity* edge : edges.m_entities)
            if (DV_Information::getIntersection(e, edge, true).hasValid())
                return true;
        return false;
    };
    auto solidCrosses = [&](const DV_Entity* e) {
        const auto* solid = dynamic_cast<const DV_Solid*>(e);
        return solid && solid->isInCrossWindow(c1, c2);
    };
    const auto t = child->entityType();
    if (child->isContainer()) {
        auto* sub = static_cast<DV_EntityContainer*>(child);
        for (DV_Entity* leaf = sub->iterateFirst(DV2::ResolveAll); leaf;
             leaf = sub->iterateNext(DV2::ResolveAll)) {
            const bool hit = leaf->entityType() == DV2::EntitySolid ? solidCrosses(leaf) : hitsEdges(leaf);
            if (hit)
                return true;
        }
        return false;
    }
    if (t == DV2::EntitySolid)
        return solidCrosses(child);
    if (t == DV2::EntityCombine) {
        const DV_Vector lo = child->getMin(), hi = child->getMax();
        // Corners are listed in order around each rectangle, so i and (i + 1) % 4 name one side;
        // i=3 gives the side back to corner 0.
        const DV_Vector box[4] = {lo, DV_Vector(hi.x, lo.y), hi, DV_Vector(lo.x, hi.y)};
        const DV_Vector win[4] = {c1, DV_Vector(c2.x, c1.y), c2, DV_Vector(c1.x, c2.y)};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                DV_VectorSolutions s;
                s.addSegmentIntersection(box[i], box[(i + 1) % 4], win[j], win[(j + 1) % 4]);
                if (s.hasValid())
                    return true;
            }
        return false;
    }
    return hitsEdges(child);
}

// Entities wholly inside the window are set at once. In cross mode the rest are tested against the
// rectangle's edges, which are built on first need and reused for every later child.
void DV_EntityContainer::selectWindow(const DV_Vector& c1, const DV_Vector& c2, bool select,
                                      bool cross) {
    DV_EntityContainer edges(nullptr, true);
    bool edgesBuilt = false;
    for (DV_Entity* e : m_entities) {
        if (!e->isVisible() || e->isLocked())
            continue;
        if (e->isInWindow(c1, c2)) {
            e->setSelected(select);
            continue;
        }
        if (!cross)
            continue;
        if (!edgesBuilt) {
            edges.addRectangle(c1, c2);
            edgesBuilt = true;
        }
        if (crossesWindow(e, edges, c1, c2))
            e->setSelected(select);
    }
}

QList<DV_Entity*> DV_EntityContainer::selectedUnlockedEntities() const {
    QList<DV_Entity*> l;
    for (DV_Entity* e : m_entities)
        if (e->isSelected() && !e->isLocked())
            l.append(e);
    return l;
}

QList<DV_EntityId> DV_EntityContainer::selectedIds() const {
    QList<DV_EntityId> l;
    for (const DV_Entity* e : m_entities)
        if (e->isSelected())
            l.append(e->getId());
    return l;
}

QList<DV_EntityId> DV_EntityContainer::selectedUnlockedIds() const {
    QList<DV_EntityId> l;
    for (const DV_Entity* e : m_entities)
        if (e->isSelected() && !e->isLocked())
            l.append(e->getId());
    return l;
}

std::vector<DV_Vector> DV_EntityContainer::selectionBox() const {
    // Starts from the empty box so that selections beyond +-10000 units are measured too.
    DV_Vector lo(DV_Tolerance::NoDistance, DV_Tolerance::NoDistance, 0.0);
    // With nothing measurable selected, lo stays at NoDistance and hi at its negative, so
    // selectionSize comes out negative.
    DV_Vector hi(-DV_Tolerance::NoDistance, -DV_Tolerance::NoDistance, 0.0);
    for (const DV_Entity* e : m_entities) {
        if (!e->isVisible() || !e->isSelected() || e->isLocked() || !e->hasValidBounds())
            continue;
        lo = DV_Vector(std::min(lo.x, e->getMin().x), std::min(lo.y, e->getMin().y), 0.0);
        hi = DV_Vector(std::max(hi.x, e->getMax().x), std::max(hi.y, e->getMax().y), 0.0);
    }
    return {lo, hi};
}

DV_Vector DV_EntityContainer::selectionSize() const {
    const std::vector<DV_Vector> b = selectionBox();
    return b[1] - b[0];
}

DV_Vector DV_EntityContainer::selectionCenter() const {
    const std::vector<DV_Vector> b = selectionBox();
    return DV_Vector((b[0].x + b[1].x) / 2.0, (b[0].y + b[1].y) / 2.0, 0.0);
}

// Invisible children are ignored, even when selected and locked.
bool DV_EntityContainer::hasSelectedLockedChild() const {
    for (const DV_Entity* e : m_entities)
        if (e->isVisible() && e->isSelected() && e->isLocked())
            return true;
    return false;
}
