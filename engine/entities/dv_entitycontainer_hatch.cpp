// Resolution of the entities a hatch was picked from into its boundary container: closed
// shapes are copied in, open pieces go to a loose list that the hatch joins into contours.

#include <memory>

#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"

namespace {

// Shared by the end-to-end test and the point-on-entity test below, so two leaves count as linked
// under the same distance either way.
constexpr double kTouch = DV_Tolerance::Point;  // ends and touch points meet within 1e-5

// Clocks, I/O controls and images never contribute edges here: both resolvers below drop them
// before any copying is done.
bool isSkippedType(DV2::EntityType t) {
    return t == DV2::EntityClock || t == DV2::EntityIOControl || t == DV2::EntityImage;
}

// Whether the chain's ends meet, without storing the answer in the picked polyline.
bool chainIsClosed(const DV_EntityContainer* pl) {
    // An empty chain counts as open, which also keeps front() and back() from being called on an
    // empty list.
    const auto& list = pl->getEntityList();
    return !list.empty() && list.front()->startPoint() == list.back()->endPoint();
}

// Every piece handed on is a clone reparented to the receiving container. The caller then chooses
// whether it goes in through addEntity or stays in the loose list.
DV_Entity* copyInto(const DV_Entity* e, DV_EntityContainer* parent) {
    DV_Entity* c = e->clone();
    c->setParent(parent);
    return c;
}

// The polyline is asked first and the flag is set only when it reports itself open.
void closeIfOpen(DV_Polyline* pl) {
    if (!pl->checkClosed())
        pl->setClosed(true);
}

}  // namespace

// Recursively sorts e into this container or looseList, and e itself is never stored, only clones
// or newly built polylines. Lines and degenerate two-count polylines go loose to be joined later.
// Other leaves, texts and sampled splines become finished pieces. Combines and containers are
// walked with closePolylines forced true for every child.
void DV_EntityContainer::addEntityResolveHatch(DV_Entity* e, QList<DV_Entity*>& looseList,
                                               bool closePolylines) {
    if (!e)
        return;
    const DV2::EntityType type = e->entityType();
    if (isSkippedType(type))
        return;

    switch (type) {
    case DV2::EntityPolyline:
        if (dynamic_cast<DV_Polyline*>(e)) {
            // A polyline with a count of two whose start equals its end is not treated as a closed
            // shape; it goes loose like a line.
            if (e->count() == 2 && e->startPoint() == e->endPoint()) {
                looseList.append(copyInto(e, this));
                return;
            }
            auto* copy = static_cast<DV_Polyline*>(copyInto(e, this));
            if (closePolylines)
                closeIfOpen(copy);
            addEntity(copy);
            return;
        }
        break;
    case DV2::EntityCombine:
        if (const auto* cb = dynamic_cast<const DV_Combine*>(e)) {
            // The combine's parts are held by the shared pointer until the loop ends, and each
            // part is resolved as if it had been picked directly.
            const std::shared_ptr<DV_EntityContainer> parts = cb->toContainer(false);
            for (DV_Entity* child : parts->getEntityList())
                addEntityResolveHatch(child, looseList, true);
            return;
        }
        break;
    // A multi-line text is kept as one piece and is not descended into.
    case DV2::EntityMText:
        addEntity(copyInto(e, this));
        return;
    case DV2::EntitySpline:
    case DV2::EntitySplinePoints: {
        // Both spline kinds answer their evaluated curve here; asking a copy-safe sampler
        // keeps the picked spline untouched.
        const DV_VectorSolutions points = e->samplePoints(0.05, true);
        // An empty sample adds nothing, so no empty polyline reaches the container.
        if (points.empty())
            return;
        // The samples become one polyline owned by this container. Like a picked polyline, it is
        // closed only when closePolylines is set.
        auto* pl = new DV_Polyline(this);
        pl->appendPoints(points);
        if (closePolylines)
            closeIfOpen(pl);
        addEntity(pl);
        return;
    }
    default:
        break;
    }

    if (e->isContainer()) {
        auto* c = static_cast<DV_EntityContainer*>(e);
        // An insert with no generated content is updated first, so that it has children to walk.
        if (type == DV2::EntityInsert && c->count() == 0)
            c->update();
        // A copy of the child list: resolving never changes it, but stay safe if an
        // update above or a child's clone touches the container.
        const EntityList children = c->getEntityList();
        for (DV_Entity* child : children)
            addEntityResolveHatch(child, looseList, true);
        return;
    }
    // This is reached by any atomic entity not handled above. Lines go loose to be joined, and
    // arcs, circles and other leaves are added as finished pieces.
    if (type == DV2::EntityLine)
        looseList.append(copyInto(e, this));
    else
        addEntity(copyInto(e, this));
}

// Fills list with the original pointers, not copies, of the visible and unlocked atomic entities
// under entity. A null or non-container entity leaves list unchanged.
void DV_EntityContainer::collectVisibleLeaves(QList<DV_Entity*>& list, DV_Entity* entity) {
    if (!entity || !entity->isContainer())
        return;
    auto* c = static_cast<DV_EntityContainer*>(entity);
    for (DV_Entity* x = c->iterateFirst(DV2::ResolveAllButTextImage); x;
         x = c->iterateNext(DV2::ResolveAllButTextImage)) {
        if (!x->isVisible() || x->isLocked())
            continue;
        if (x->isAtomic())
            list.append(x);
        else if (x->isContainer())
            collectVisibleLeaves(list, x);  // texts: the walk above does not enter them
    }
}

// Copies an atomic entity directly, or else every atomic leaf of a container at full depth.
// Passing this container is refused, so it never copies into itself while iterating.
void DV_EntityContainer::addLeafCopies(DV_Entity* entity) {
    if (!entity)
        return;
    if (entity->isAtomic()) {
        addEntity(copyInto(entity, this));
        return;
    }
    if (!entity->isContainer() || entity == this)
        return;
    auto* c = static_cast<DV_EntityContainer*>(entity);
    for (DV_Entity* x = c->iterateFirst(DV2::ResolveAll); x; x = c->iterateNext(DV2::ResolveAll))
        if (x->isAtomic())
            addEntity(copyInto(x, this));
}

// Sorts each leaf of insert. Closed polylines, circles, ellipses and arcs whose ends meet become
// finished pieces. Pieces linked at both ends, and non-line pieces with a free end, go loose.
// Lines with a free end are cut at touch points: the inner part becomes a piece and the dangling
// parts go loose.
void DV_EntityContainer::resolveInsertForHatch(DV_Entity* insert, QList<DV_Entity*>& looseList) {
    QList<DV_Entity*> leaves;
    collectVisibleLeaves(leaves, insert);

    // Points where a leaf's end lies on another leaf, gathered over the whole insert.
    DV_VectorSolutions touchPoints;
    auto near = [](const DV_Vector& a, const DV_Vector& b) { return a.distanceTo(b) <= kTouch; };
    // Returns an invalid vector when pts is empty or every candidate is at least 9999999 away.
    auto nearest = [](const DV_VectorSolutions& pts, const DV_Vector& to) {
        DV_Vector best(false);
        double bestD = 9999999.0;
        for (const DV_Vector& p : pts) {
            const double d = to.distanceTo(p);
            if (d < bestD) {
                bestD = d;
                best = p;
            }
        }
        return best;
    };

    for (DV_Entity* e : leaves) {
        const DV2::EntityType type = e->entityType();
        if (isSkippedType(type))
            continue;
        if ((type == DV2::EntityPolyline && e->isContainer() &&
             chainIsClosed(static_cast<DV_EntityContainer*>(e))) ||
            type == DV2::EntityCircle || type == DV2::EntityEllipse) {
            addEntity(copyInto(e, this));
            continue;
        }
        const DV_Vector S = e->startPoint(), E = e->endPoint();
        if (type == DV2::EntityArc && near(S, E)) {
            addEntity(copyInto(e, this));
            continue;
        }

        // An end counts as linked when it meets another leaf's end, or when it lies on another
        // leaf. Only the second case records a touch point, because that is where a line may need
        // cutting.
        bool startLinked = false, endLinked = false;
        for (DV_Entity* o : leaves) {
            if (o == e)
                continue;
            const DV_Vector oS = o->startPoint(), oE = o->endPoint();
            if (!startLinked) {
                if (near(oS, S) || near(oE, S)) {
                    startLinked = true;
                } else if (o->liesOnEntity(S, kTouch)) {
                    startLinked = true;
                    touchPoints.push_back(S);
                }
            }
            if (!endLinked) {
                if (near(oS, E) || near(oE, E)) {
                    endLinked = true;
                } else if (o->liesOnEntity(E, kTouch)) {
                    endLinked = true;
                    touchPoints.push_back(E);
                }
            }
            if (startLinked && endLinked)
                break;
        }

        if ((startLinked && endLinked) || type != DV2::EntityLine) {
            looseList.append(copyInto(e, this));
            continue;
        }

        // A dangling line: split it where other leaves touch it, so that the part between
        // the touches can close a contour and the dangling ends stay loose.
        DV_VectorSolutions points;
        // touchPoints grows over the whole walk, so points recorded while earlier leaves were
        // checked are reused here when they lie on this line.
        for (const DV_Vector& p : touchPoints)
            if (e->liesOnEntity(p, kTouch))
                points.push_back(p);
        // A line free at both ends needs two cut points; a line with one free end needs one.
        const std::size_t needed = (!startLinked && !endLinked) ? 2 : 1;
        for (DV_Entity* o : leaves) {
            if (points.size() >= needed)
                break;
            if (o == e)
                continue;
            // Other leaves' ends that lie on this line, away from its own ends, also serve as cut
            // points.
            for (const DV_Vector& q : {o->startPoint(), o->endPoint()}) {
                if (q.valid && e->liesOnEntity(q, kTouch) && !near(q, S) && !near(q, E))
                    points.push_back(q);
                if (points.size() >= needed)
                    break;
            }
        }
        // Without enough cut points the line stays whole and loose.
        if (points.size() < needed) {
            looseList.append(copyInto(e, this));
            continue;
        }

        // Example: S=(0,0), E=(10,0), cuts at (2,0) and (7,0) give r=(2,0) and s=(7,0). The line
        // splits into a loose (0,0)-(2,0), a piece (2,0)-(7,0) and a loose (7,0)-(10,0).
        if (!startLinked && !endLinked) {
            const DV_Vector r = nearest(points, S), s = nearest(points, E);
            if (r.valid && s.valid) {
                looseList.append(new DV_Line(this, S, r));
                addEntity(new DV_Line(this, r, s));
                looseList.append(new DV_Line(this, s, E));
            } else {
                looseList.append(copyInto(e, this));
            }
        } else if (!endLinked) {
            // Only the start is linked, so the part from S to the cut nearest E becomes the piece
            // and the rest dangles loose.
            const DV_Vector r = nearest(points, E);
            if (!r.valid) {
                looseList.append(copyInto(e, this));
                continue;
            }
            addEntity(new DV_Line(this, S, r));
            looseList.append(new DV_Line(this, r, E));
        } else {
            const DV_Vector r = nearest(points, S);
            if (!r.valid) {
                looseList.append(copyInto(e, this));
                continue;
            }
            looseList.append(new DV_Line(this, S, r));
            addEntity(new DV_Line(this, r, E));
        }
    }
}
