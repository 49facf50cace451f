/*
 * Lengthens free ends of selected lines and splines so that they meet a neighbouring entity,
 * working on copies of the container's selected, unlocked direct children. autoConnection clones
 * those children into a non-owning temporary container and gathers their selected, visible,
 * unlocked atomic leaves. It indexes the leaves in a DV_BoxGrid and moves a line or spline end to
 * where its own line crosses a neighbour's start–end line. It then adds all copies to the
 * container and records the sources and the copies in nested undo scopes.
 */
#include "engine/geometry/dv_modifyvxq.h"

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/dv_viewport.h"

// True for every container except texts and multi-line texts, so a walk goes into groups but
// treats text as one unit.
bool dvDescendsLevel3(const DV_Entity* e) {
    if (!e->isContainer())
        return false;
    const auto t = e->entityType();
    return t != DV2::EntityText && t != DV2::EntityMText;
}

namespace {

// Selected, unlocked, visible atomic leaves, in walk order.
void collectLeaves(const DV_EntityContainer* c, std::vector<DV_Entity*>& out) {
    for (DV_Entity* e : c->getEntityList()) {
        if (!e)
            continue;
        // Such containers are entered even when they are not selected themselves, so selection is
        // judged on their members.
        if (dvDescendsLevel3(e)) {
            collectLeaves(static_cast<const DV_EntityContainer*>(e), out);
            continue;
        }
        if (!e->isSelected() || e->isLocked() || !e->isVisible())
            continue;
        if (e->isAtomic())
            out.push_back(e);
        else if (e->isContainer())
            collectLeaves(static_cast<const DV_EntityContainer*>(e), out);
    }
}

// Distance from p to the bounding box of e (0 inside); 1e10 without a box.
double boxDistance(const DV_Vector& p, const DV_Entity* e) {
    const DV_Vector lo = e->getMin();
    const DV_Vector hi = e->getMax();
    if (!lo.valid || !hi.valid || lo.x > hi.x || lo.y > hi.y)
        return DV_Tolerance::NoDistance;
    // The largest of the three terms is the gap on that axis. For lo.x=0, hi.x=10 and p.x=13 it is
    // max(-13, 0, 3) = 3.
    const double dx = std::max({lo.x - p.x, 0.0, p.x - hi.x});
    const double dy = std::max({lo.y - p.y, 0.0, p.y - hi.y});
    return std::hypot(dx, dy);
}

// around and aroundHi are the low and high corners of a square of half-size r centred on p.
DV_Vector around(const DV_Vector& p, double r) {
    return DV_Vector(p.x - r, p.y - r);
}
DV_Vector aroundHi(const DV_Vector& p, double r) {
    return DV_Vector(p.x + r, p.y + r);
}

// Moves one end of a line or spline to p; false for other types.
bool moveEnd(DV_Entity* e, bool start, const DV_Vector& p) {
    if (e->entityType() == DV2::EntityLine) {
        auto* a = static_cast<DV_AtomicEntity*>(e);
        if (start)
            a->setStartPoint(p);
        else
            a->setEndPoint(p);
        // Bounds are recomputed before returning because the caller puts the new box back into the
        // grid.
        e->computeBounds();
        DV_EntityContainer* parent = e->getParent();
        if (parent && parent->entityType() == DV2::EntityPolyline)
            static_cast<DV_Polyline*>(parent)->updateEndpoints();
        return true;
    }
    if (e->entityType() == DV2::EntitySpline) {
        auto* s = static_cast<DV_Spline*>(e);
        if (start) {
            // The points are copied first, because the loop below empties the spline and they are
            // re-added after p, so p becomes the first control point.
            std::vector<DV_Vector> cps = s->getControlPoints();
            while (s->countControlPoints() > 0)
                s->removeLastControlPoint();
            s->addControlPoint(p);
            for (const DV_Vector& c : cps)
                s->addControlPoint(c);
        } else {
            s->addControlPoint(p);
        }
        // The curve follows its control points only once it is rebuilt.
        s->update();
        return true;
    }
    return false;
}

} // namespace

DV_ModifyVXQ::DV_ModifyVXQ(DV_EntityContainer* container, DV_ViewPort* graphicView, bool handleUndo)
    : container(container), graphicView(graphicView), handleUndo(handleUndo) {
    if (container) {
        graphic = container->getGraphic();
        document = container->getDocument();
    }
}

// Pieces in created are deleted only if no commit has handed them to the container.
DV_ModifyVXQ::~DV_ModifyVXQ() {
    deleteTemporaries();
    if (!m_committed)
        for (DV_Entity* e : created)
            delete e;
}

void DV_ModifyVXQ::setLength(double value) {
    // NaN compares false both ways: !(NaN < 0) gives cross mode, and NaN >= 0 is false, so length
    // is 0. A value of -3 gives welding mode with length 0.
    crossMode = !(value < 0.0);
    length = value >= 0.0 ? value : 0.0;
    // An endless length would join everything to everything or cut every crossed piece away.
    if (std::isinf(length)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_ModifyVXQ::setLength: length is not finite, 0 used");
        length = 0.0;
    }
}

void DV_ModifyVXQ::notifyView() {
    if (!graphicView)
        return;
    graphicView->redraw(RedrawDrawing);
}

bool DV_ModifyVXQ::autoConnection() {
    if (!container) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_ModifyVXQ::autoConnection: no valid container for addinge entities");
        return false;
    }
    if (!container->isVisible())
        return false;

    // Working copies: a temporary container that owns nothing, so that handing its children
    // to the drawing later needs no detaching.
    DV_EntityContainer temp(nullptr, false);
    std::vector<DV_Entity*> sourceList;
    const DV_EntityContainer::EntityList children = container->getEntityList();
    // children is a copy of the list, so the entities added at commit do not enter this loop.
    for (DV_Entity* child : children) {
        if (!child || !child->isSelected() || child->isLocked())
            continue;
        // The copy is taken before the source is deselected, since collectLeaves only takes
        // selected leaves.
        temp.addEntity(child->clone());
        child->setSelected(false);
        sourceList.push_back(child);
    }

    std::vector<DV_Entity*> cand;
    collectLeaves(&temp, cand);
    if (cand.empty()) {
        // temp owns nothing, so its clones must be deleted by hand.
        for (DV_Entity* e : temp.getEntityList())
            delete e;
        return false;
    }

    const std::size_t n = cand.size();
    std::vector<DV_Vector> mins, maxs;
    DV_BoxGrid grid;
    // Cells are at least 4 × length wide, so a neighbour search of radius about 2 × length covers
    // only a few cells.
    grid.build(cand, std::max(4.0 * length, DV_Tolerance::Coarse), mins, maxs);

    std::vector<int> ids, ids2;
    const double touchBox = 2.0 * EndTolerance;
    // touches is true when p lies within EndTolerance of another leaf's start or end, or on that
    // leaf. The grid narrows the leaves to those whose cells meet a box of 2 × EndTolerance around
    // p.
    auto touches = [&](std::size_t self, const DV_Vector& p) {
        if (!p.valid)
            return false;
        grid.query(around(p, touchBox), aroundHi(p, touchBox), ids);
        for (int f : ids) {
            if (std::size_t(f) == self)
                continue;
            const DV_Entity* F = cand[std::size_t(f)];
            if (p.distanceTo(F->startPoint()) < EndTolerance || p.distanceTo(F->endPoint()) < EndTolerance ||
                F->liesOnEntity(p, EndTolerance))
                return true;
        }
        return false;
    };

    for (std::size_t i = 0; i < n; ++i) {
        DV_Entity* e = cand[i];
        const auto type = e->entityType();
        // Closed shapes and non-geometric entities have no free ends.
        if (type == DV2::EntityClock || type == DV2::EntityIOControl || type == DV2::EntityImage ||
            type == DV2::EntityEllipse || type == DV2::EntityCircle)
            continue;
        if (type == DV2::EntityArc && e->startPoint().distanceTo(e->endPoint()) < EndTolerance)
            continue;
        // Both ends already meet something, so there is no gap to close.
        if (touches(i, e->startPoint()) && touches(i, e->endPoint()))
            continue;
        // Only lines and splines are ever lengthened; a gap of length 0 closes nothing.
        if ((type != DV2::EntityLine && type != DV2::EntitySpline) || !(length > 0.0))
            continue;

        // The meeting point lies within the length of an end of e, and the entity met must
        // lie within the length of that point: a line far away whose extension happens to
        // pass near the gap is no neighbour to connect to.
        std::size_t nextF = 0;
        // The loop repeats as long as an end was moved. nextF only grows, so each neighbour is
        // tried at most once per entity and the loop ends.
        for (;;) {
            const DV_Vector s0 = e->startPoint();
            const DV_Vector e0 = e->endPoint();
            if (!s0.valid || !e0.valid)
                break;
            const double r = 2.0 * length + DV_Tolerance::Fine;
            grid.query(around(s0, r), aroundHi(s0, r), ids);
            grid.query(around(e0, r), aroundHi(e0, r), ids2);
            ids.insert(ids.end(), ids2.begin(), ids2.end());
            std::sort(ids.begin(), ids.end());
            // The ids from both end queries are merged and duplicates removed, so each neighbour
            // is tested once.
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

            bool moved = false;
            for (int fi : ids) {
                const std::size_t f = std::size_t(fi);
                if (f < nextF || f == i)
                    continue;
                nextF = f + 1;
                const DV_Entity* F = cand[f];
                const DV_Vector fs = F->startPoint();
                const DV_Vector fe = F->endPoint();
                if (!fs.valid || !fe.valid)
                    continue;
                const DV_Vector d1 = e0 - s0;
                const DV_Vector d2 = fe - fs;
                const double cross = d1.x * d2.y - d1.y * d2.x;
                if (std::fabs(cross) < EndTolerance)
                    continue;
                const DV_Vector w = fs - s0;
                // P = s0 + t·d1 is where the line through e crosses the line through F. For
                // s0=(0,0), e0=(10,0), fs=(12,-1), fe=(12,1): cross=20 and t=24/20=1.2, so
                // P=(12,0).
                const double t = (w.x * d2.y - w.y * d2.x) / cross;
                // A t within [0, 1] puts the crossing on e itself rather than beyond one of its
                // ends, so lengthening would not reach it.
                if (t > -EndTolerance && t < 1.0 + EndTolerance)
                    continue;
                const DV_Vector P(s0.x + t * d1.x, s0.y + t * d1.y, 0.0, true);
                const double dS = s0.distanceTo(P);
                const double dE = e0.distanceTo(P);
                // In the example, dS=12 and dE=2, so a length of 3 lets the end at e0 move to P.
                if (!(length > std::min(dS, dE)))
                    continue;
                if (!(boxDistance(P, F) < length))
                    continue;
                // dE > dS means P lies nearer the start, so the start is the end that moves.
                if (!moveEnd(e, dE > dS, P))
                    continue;
                // The lengthened box and P are inserted under i, so later queries around the moved
                // end still find e.
                grid.insert(int(i), e->getMin(), e->getMax());
                grid.insert(int(i), P, P);
                moved = true;
                break;
            }
            if (!moved)
                break;
        }
    }

    // Commit: every selected source is replaced by its copy, changed or not.
    std::vector<DV_Entity*> added;
    // Each copy is handed to the container, whether it was changed or not.
    for (DV_Entity* c : temp.getEntityList()) {
        c->setParent(container);
        container->addEntity(c);
        added.push_back(c);
    }
    DV_Undo* history = document;
    {
        // Sources go into the outer scope after changeUndoState; the copies follow in an inner
        // scope. The inner scope closes first at the block's end, so both form one undo step.
        DV_UndoScope outer(history, true);
        for (DV_Entity* src : sourceList) {
            src->setSelected(false);
            src->changeUndoState();
            outer.addUndoable(src);
        }
        container->computeBounds();
        if (graphicView) {
            notifyView();
            graphicView->notifyEntityListChanged(false);
        }
        DV_UndoScope inner(history, true);
        for (DV_Entity* a : added)
            inner.addUndoable(a);
    }
    return true;
}
