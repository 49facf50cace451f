#include "engine/geometry/dv_selectionops.h"

#include "engine/entities/dv_atomicentity.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "engine/geometry/dv_information.h"
#include "engine/entities/dv_viewport.h"

namespace dv_selectionops {

constexpr double chainTolerance = 1e-4;

bool crossesAny(DV_EntityContainer* c, const DV_Line& line) {
    for (DV_Entity* e = c->iterateFirst(DV2::ResolveAll); e; e = c->iterateNext(DV2::ResolveAll))
        if (DV_Information::getIntersection(&line, e, true).hasValid())
            return true;
    return false;
}

} // namespace dv_selectionops

DV_SelectionOps::DV_SelectionOps(DV_EntityContainer* container, DV_ViewPort* graphicView)
    : container(container), graphicView(graphicView) {
    if (container)
        graphic = container->getGraphic();
}

void DV_SelectionOps::redraw() const {
    if (graphicView)
        graphicView->redraw(DV_ViewPort::RedrawAll);
}

void DV_SelectionOps::refresh(DV_Entity* e, bool select) const {
    if (graphicView)
        graphicView->deleteEntity(e);
    e->setSelected(select);
    if (graphicView)
        graphicView->drawEntity(e);
}

void DV_SelectionOps::selectAll(bool select) {
    if (!container)
        return;
    for (DV_Entity* e : *container)
        if (e && e->isVisible())
            e->setSelected(select);
    redraw();
}

void DV_SelectionOps::invertSelection() {
    if (!container)
        return;
    for (DV_Entity* e : *container)
        if (e && e->isVisible())
            e->toggleSelected();
    redraw();
}

void DV_SelectionOps::selectSingle(DV_Entity* e) {
    if (!e || e->isLocked())
        return;
    refresh(e, !e->isSelected());
}

void DV_SelectionOps::selectConnected(DV_AtomicEntity* e) {
    if (!e || !e->isAtomic() || !container)
        return;
    const bool select = !e->isSelected();
    DV_Vector a = e->startPoint();
    DV_Vector b = e->endPoint();
    refresh(e, select);
    // The chain grows from both ends until a pass finds nothing more to join.
    bool changed = true;
    while (changed) {
        changed = false;
        for (DV_Entity* q : *container) {
            if (!q || !q->isVisible() || !q->isAtomic() || q->isLocked() || q->isSelected() == select)
                continue;
            const DV_Vector s = q->startPoint();
            const DV_Vector t = q->endPoint();
            if (s.distanceTo(a) < dv_selectionops::chainTolerance)
                a = t;
            else if (t.distanceTo(a) < dv_selectionops::chainTolerance)
                a = s;
            else if (s.distanceTo(b) < dv_selectionops::chainTolerance)
                b = t;
            else if (t.distanceTo(b) < dv_selectionops::chainTolerance)
                b = s;
            else
                continue;
            refresh(q, select);
            changed = true;
        }
    }
}

void DV_SelectionOps::selectCrossedByLine(const DV_Vector& v1, const DV_Vector& v2, bool select) {
    if (!container)
        return;
    const DV_Line line(v1, v2);
    for (DV_Entity* e : *container) {
        if (!e || !e->isVisible())
            continue;
        const bool crossed = e->isContainer()
                                 ? dv_selectionops::crossesAny(static_cast<DV_EntityContainer*>(e), line)
                                 : DV_Information::getIntersection(&line, e, true).hasValid();
        if (crossed)
            refresh(e, select);
    }
}

void DV_SelectionOps::selectInWindow(const DV_Vector& v1, const DV_Vector& v2, bool select, bool cross) {
    if (!container)
        return;
    container->selectWindow(v1, v2, select, cross);
    redraw();
}
