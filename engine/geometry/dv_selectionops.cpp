#include "engine/geometry/dv_selectionops.h"

#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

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
    // The view repaints the whole drawing for any one entity, so the chain is flagged first
    // and painted once at the end.
    e->setSelected(select);

    // The walk is done in passes over the children in drawing order: in a pass each child
    // that touches an end joins and moves that end, and passes repeat until one joins
    // nothing. Branches are thus taken in exactly that order. The end points sit in a grid
    // of tolerance-sized cells, so the next child of a pass that touches an end is found by
    // looking round the two ends only, not by walking the drawing.
    struct Candidate {
        DV_Entity* entity;
        DV_Vector s, t;
        bool joined = false;
    };
    std::vector<Candidate> cand;
    for (DV_Entity* q : *container) {
        if (!q || q == e || !q->isVisible() || !q->isAtomic() || q->isLocked() ||
            q->isSelected() == select)
            continue;
        cand.push_back({q, q->startPoint(), q->endPoint()});
    }
    const double tol = dv_selectionops::chainTolerance;
    using Cell = std::pair<long long, long long>;
    struct CellHash {
        std::size_t operator()(const Cell& c) const {
            return std::hash<long long>()(c.first * 1000003LL ^ c.second);
        }
    };
    auto cellOf = [tol](const DV_Vector& p) {
        return Cell((long long)std::floor(p.x / tol), (long long)std::floor(p.y / tol));
    };
    std::unordered_map<Cell, std::vector<int>, CellHash> grid;
    grid.reserve(cand.size() * 2);
    for (int i = 0; i < int(cand.size()); ++i)
        for (const DV_Vector& p : {cand[i].s, cand[i].t})
            if (p.valid && std::isfinite(p.x) && std::isfinite(p.y)) {
                std::vector<int>& bucket = grid[cellOf(p)];
                if (bucket.empty() || bucket.back() != i)
                    bucket.push_back(i);
            }

    // The first child after position pos of the pass that touches end; -1 when none.
    auto nextAt = [&](const DV_Vector& end, int pos) {
        int best = -1;
        if (!end.valid || !std::isfinite(end.x) || !std::isfinite(end.y))
            return best;
        const Cell c = cellOf(end);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto it = grid.find(Cell(c.first + dx, c.second + dy));
                if (it == grid.end())
                    continue;
                for (int i : it->second) {
                    if (i <= pos || cand[i].joined || (best >= 0 && i >= best))
                        continue;
                    if (cand[i].s.distanceTo(end) < tol || cand[i].t.distanceTo(end) < tol)
                        best = i;
                }
            }
        return best;
    };
    int pos = -1;
    bool joinedInPass = false;
    for (;;) {
        const int atA = nextAt(a, pos);
        const int atB = nextAt(b, pos);
        if (atA < 0 && atB < 0) {
            if (!joinedInPass)
                break;
            pos = -1; // another pass
            joinedInPass = false;
            continue;
        }
        // The children in between touch neither end; a child touching both joins at A.
        const bool useA = atA >= 0 && (atB < 0 || atA <= atB);
        pos = useA ? atA : atB;
        Candidate& q = cand[pos];
        DV_Vector& end = useA ? a : b;
        end = q.s.distanceTo(end) < tol ? q.t : q.s;
        q.joined = true;
        q.entity->setSelected(select);
        joinedInPass = true;
    }
    if (graphicView)
        graphicView->redraw(DV_ViewPort::RedrawDrawing);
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
