/*
 * Implements the polyline editing tools on a shared base: adding and deleting nodes, deleting
 * between two nodes, trimming two segments, making offset copies, joining loose pieces into one
 * polyline, and appending points. Each tool is a status machine. The base sends a left release to
 * the tool's leftRelease and a right release to init(status - 1), and each tool's init decides
 * what state survives that step back. Picks go through pickPolyline, which highlights the hit and
 * expects letGo to be called before the change. Each trigger re-checks its inputs, makes the
 * change through DV_Modification or an undo scope, and then keeps or replaces the polyline held
 * for the next pick.
 */
#include "interaction/modify/dv_actionpolyline.h"

#include <QHash>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_polyline.h"
#include "engine/geometry/dv_information.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace pl = DV_ToolSupport;

// A node must lie this close to the polyline.
constexpr double kNodeTolerance = 0.1;
// Ends closer than this are joined.
constexpr double kJoinTolerance = 1e-4;
// Segments shorter than this carry no direction.
constexpr double kShortSegment = 1e-12;

// text is passed as the argument to a "%s" format, so any percent signs in it are printed as they
// are and never read as conversions.
void polyLog(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

// Returns null both for a null entity and for a non-atomic one, so callers test a single pointer
// before treating a segment as atomic.
DV_AtomicEntity* asAtomic(DV_Entity* e) {
    return e && e->isAtomic() ? static_cast<DV_AtomicEntity*>(e) : nullptr;
}

// Only arcs carry a bulge; lines, null and every other type count as straight, with bulge 0.
double bulgeOf(const DV_Entity* e) {
    return e && e->entityType() == DV2::EntityArc ? static_cast<const DV_Arc*>(e)->bulge() : 0.0;
}

// End points of the join candidates, in cells of the join tolerance, so a chain of thousands
// of segments is found in one walk instead of one pass per segment.
class EndIndex {
public:
    // Each candidate is added once per end, so its id can sit in up to two cells, or twice in one
    // cell.
    void add(int id, const DV_Vector& p) { cells[key(p)].append(id); }
    // Every id with an end in the cells round p.
    QList<int> near(const DV_Vector& p) const {
        // Searches the 3x3 block of cells around p. A point closer than kJoinTolerance differs by
        // at most one cell on each axis, so it is never missed. Example with the tolerance of
        // 1e-4: p.x = 0.00025 falls in cell 2 and an end at 0.00034 falls in cell 3, which is a
        // neighbour. The same id can come back more than once, and so can ids whose ends lie
        // farther away, so callers measure the distance themselves.
        QList<int> out;
        const qint64 cx = cell(p.x), cy = cell(p.y);
        for (qint64 dx = -1; dx <= 1; ++dx)
            for (qint64 dy = -1; dy <= 1; ++dy) out += cells.value(qMakePair(cx + dx, cy + dy));
        return out;
    }

private:
    // Uses floor rather than truncation, so negative coordinates step down to the lower cell:
    // -0.00005 gives cell -1, not 0, which keeps every cell the same width on both sides of zero.
    static qint64 cell(double v) { return qint64(std::floor(v / kJoinTolerance)); }
    static QPair<qint64, qint64> key(const DV_Vector& p) { return qMakePair(cell(p.x), cell(p.y)); }
    QHash<QPair<qint64, qint64>, QList<int>> cells;
};

} // namespace

// ---- shared steps ----

DV_ActionPolylineBase::DV_ActionPolylineBase(const char* name, DV_EntityContainer& container,
                                             DV_GraphicView& graphicView)
    : DV_PreviewActionInterface(name, container, graphicView) {}

// A right release removes the highlight left by pickPolyline and steps back one status through
// init; from status 0 it passes -1. A left release goes to the tool's leftRelease, and other
// buttons do nothing.
void DV_ActionPolylineBase::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        clearSnapIndicator();
        if (polyline && polyline->isHighlighted()) {
            polyline->setHighlighted(false);
            if (graphicView) {
                graphicView->drawEntity(polyline);
                graphicView->redraw(DV_GraphicView::RedrawAll);
            }
        }
        init(status - 1);
        return;
    }
    if (e->button() == Qt::LeftButton) leftRelease(e);
}

// This is the default cursor for the polyline tools; the append tool overrides it with the CAD
// cursor.
void DV_ActionPolylineBase::updateMouseCursor() { pl::setCursor(graphicView, DV2::SelectCursor); }

// On success the hit stays highlighted, and the caller must call letGo, or go through the
// right-click path, before changing or dropping the polyline. Each refusal leaves a message and
// returns null.
DV_Polyline* DV_ActionPolylineBase::pickPolyline(QMouseEvent* e) {
    DV_Entity* hit = catchEntity(e, DV2::ResolveNone);
    if (!hit) {
        pl::message(tr("No Entity found."));
        return nullptr;
    }
    if (hit->entityType() != DV2::EntityPolyline) {
        pl::message(tr("Entity must be a polyline."));
        return nullptr;
    }
    hit->setHighlighted(true);
    if (graphicView) graphicView->drawEntity(hit);
    return static_cast<DV_Polyline*>(hit);
}

DV_Entity* DV_ActionPolylineBase::segmentNear(const DV_Vector& point) const {
    if (!polyline) return nullptr;
    // The search radius is 90% of the snap range converted from screen pixels to drawing units;
    // with no view, the range is used directly as drawing units. The radius is passed by pointer
    // as the limit for nearestEntity.
    double dist = 0.9 * (graphicView ? graphicView->screenToGraphDX(int(getSnapRange())) : getSnapRange());
    return polyline->nearestEntity(point, &dist, DV2::ResolveNone);
}

// Does nothing when no polyline is held or when it is already unhighlighted, so calling it twice
// is harmless.
void DV_ActionPolylineBase::letGo() {
    if (polyline && polyline->isHighlighted()) {
        polyline->setHighlighted(false);
        if (graphicView) graphicView->drawEntity(polyline);
    }
}

void DV_ActionPolylineBase::redrawAll() {
    if (graphicView) graphicView->redraw(DV_GraphicView::RedrawAll);
}

// Reports the selection before redrawing, and passes flags to redraw unchanged.
void DV_ActionPolylineBase::reportAndRedraw(int flags) {
    pl::reportSelection(container);
    if (graphicView) graphicView->redraw(flags);
}

// ---- add node ----

DV_ActionPolylineAdd::DV_ActionPolylineAdd(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionPolylineBase("Add node", container, graphicView) {
    setActionType(DV2::ActionPolylineAdd);
}

// Only a return to status 0 forgets the polyline; re-entering status 1 keeps it, so several nodes
// can be added to the same polyline.
void DV_ActionPolylineAdd::init(int s) {
    DV_PreviewActionInterface::init(s);
    if (s == 0) polyline = nullptr;
    segment = nullptr;
    point = DV_Vector(false);
}

void DV_ActionPolylineAdd::mouseMoveEvent(QMouseEvent* e) {
    polyLog("DV_ActionPolylineAdd::mouseMoveEvent begin");
    // Only status 1 snaps, and the snapped result is dropped.
    if (status == 1) snapPoint(e);
    polyLog("DV_ActionPolylineAdd::mouseMoveEvent end");
}

void DV_ActionPolylineAdd::leftRelease(QMouseEvent* e) {
    if (status == 0) {
        if ((polyline = pickPolyline(e))) {
            setStatus(1);
            if (graphicView) graphicView->redraw(DV_GraphicView::RedrawDrawing);
        }
        return;
    }
    if (status != 1) return;
    point = snapPoint(e);
    if (!polyline) {
        pl::message(tr("No Entity found."));
    } else if (!point.valid) {
        pl::message(tr("Adding point is invalid."));
    } else {
        // The segment is looked up near a second snap of the same event. If no segment is in
        // reach, the point is refused and trigger does not run.
        segment = segmentNear(snapPoint(e));
        if (!segment) {
            pl::message(tr("Adding point is not on entity."));
            return;
        }
        clearSnapIndicator();
        trigger();
    }
}

void DV_ActionPolylineAdd::trigger() {
    DV_PreviewActionInterface::trigger();
    polyLog("DV_ActionPolylineAdd::trigger()");
    DV_AtomicEntity* seg = asAtomic(segment);
    // trigger re-checks every input because it can run without leftRelease. The point must lie
    // within kNodeTolerance of the chosen segment itself, not just somewhere on the polyline.
    if (polyline && seg && point.valid && seg->liesOnEntity(point, kNodeTolerance)) {
        letGo();
        DV_Modification m(container, graphicView, true);
        // The modification hands back the polyline that now holds the node; that polyline is kept
        // for the next node while the status stays 1.
        polyline = m.addPolylineNode(*polyline, *seg, point);
        // Clearing the point means a second trigger without a new pick changes nothing.
        point = DV_Vector(false);
        pl::reportSelection(container);
    }
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(true);
    }
}

void DV_ActionPolylineAdd::updateMouseButtonHints() {
    switch (status) {
    case 0: pl::hints(tr("Specify polyline to add nodes"), tr("Cancel")); break;
    case 1: pl::hints(tr("Specify adding node's point"), tr("Back")); break;
    default: pl::hints(QString(), QString()); break;
    }
}

// ---- delete node ----

DV_ActionPolylineDel::DV_ActionPolylineDel(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionPolylineBase("Delete node", container, graphicView) {
    setActionType(DV2::ActionPolylineDel);
}

// As with adding nodes, only status 0 forgets the polyline.
void DV_ActionPolylineDel::init(int s) {
    DV_PreviewActionInterface::init(s);
    if (s == 0) polyline = nullptr;
    point = DV_Vector(false);
}

void DV_ActionPolylineDel::mouseMoveEvent(QMouseEvent* e) {
    polyLog("DV_ActionPolylineDel::mouseMoveEvent begin");
    if (status == 1) snapPoint(e);
    polyLog("DV_ActionPolylineDel::mouseMoveEvent end");
}

void DV_ActionPolylineDel::leftRelease(QMouseEvent* e) {
    if (status == 0) {
        if ((polyline = pickPolyline(e))) {
            snapPoint(e);
            setStatus(1);
            redrawAll();
        }
        return;
    }
    if (status != 1) return;
    // Unlike adding, the point is checked against the whole polyline rather than one segment.
    point = snapPoint(e);
    if (!polyline)
        pl::message(tr("No Entity found."));
    else if (!point.valid)
        pl::message(tr("Deleting point is invalid."));
    else if (!polyline->liesOnEntity(point, kNodeTolerance))
        pl::message(tr("Deleting point is not on entity."));
    else {
        clearSnapIndicator();
        trigger();
    }
}

void DV_ActionPolylineDel::trigger() {
    DV_PreviewActionInterface::trigger();
    polyLog("DV_ActionPolylineDel::trigger()");
    if (polyline && point.valid && polyline->liesOnEntity(point, kNodeTolerance)) {
        letGo();
        DV_Modification m(container, graphicView, true);
        // The returned polyline replaces the held one, so more nodes can be deleted from it at
        // status 1.
        polyline = m.deletePolylineNode(*polyline, point);
        point = DV_Vector(false);
        pl::reportSelection(container);
    }
    redrawAll();
}

void DV_ActionPolylineDel::updateMouseButtonHints() {
    switch (status) {
    case 0: pl::hints(tr("Specify polyline to delete node"), tr("Cancel")); break;
    case 1: pl::hints(tr("Specify deleting node's point"), tr("Back")); break;
    default: pl::hints(QString(), QString()); break;
    }
}

// ---- delete between two nodes ----

DV_ActionPolylineDelBetween::DV_ActionPolylineDelBetween(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionPolylineBase("Delete between two nodes", container, graphicView) {
    setActionType(DV2::ActionPolylineDelBetween);
}

// The node pair is cleared on every init, so stepping back from status 2 to status 1 asks for the
// first node again.
void DV_ActionPolylineDelBetween::init(int s) {
    DV_PreviewActionInterface::init(s);
    if (s == 0) {
        polyline = nullptr;
        segment = nullptr;
    }
    node1 = node2 = DV_Vector(false);
}

void DV_ActionPolylineDelBetween::mouseMoveEvent(QMouseEvent* e) {
    if (status == 1 || status == 2) snapPoint(e);
}

// Writes the snapped point into node even when it is refused. Returns true only when the point is
// valid and within kNodeTolerance of the polyline; each refusal shows its own message.
bool DV_ActionPolylineDelBetween::takeNode(QMouseEvent* e, DV_Vector& node) {
    node = snapPoint(e);
    if (!polyline)
        pl::message(tr("No Entity found."));
    else if (!node.valid)
        pl::message(tr("Deleting point is invalid."));
    else if (!polyline->liesOnEntity(node, kNodeTolerance))
        pl::message(tr("Deleting point is not on entity."));
    else
        return true;
    return false;
}

void DV_ActionPolylineDelBetween::leftRelease(QMouseEvent* e) {
    if (status == 0) {
        DV_Polyline* p = pickPolyline(e);
        if (!p) return;
        polyline = p;
        // The segment comes from the raw mouse position, not a snapped one. A polyline picked with
        // no segment in reach is released at once, and the status stays 0.
        segment = segmentNear(pl::mouseGraph(graphicView, e));
        if (!segment) {
            letGo();
            polyline = nullptr;
            return;
        }
        setStatus(1);
        redrawAll();
    } else if (status == 1) {
        // A refused node leaves the status unchanged, so the user simply picks again.
        if (takeNode(e, node1)) setStatus(2);
    } else if (status == 2) {
        if (takeNode(e, node2)) {
            clearSnapIndicator();
            trigger();
        }
    }
}

void DV_ActionPolylineDelBetween::trigger() {
    DV_PreviewActionInterface::trigger();
    polyLog("DV_ActionPolylineDelBetween::trigger()");
    DV_AtomicEntity* seg = asAtomic(segment);
    if (polyline && seg && node1.valid && node2.valid) {
        letGo();
        DV_Modification m(container, graphicView, true);
        m.deletePolylineNodesBetween(*polyline, *seg, node1, node2);
        // The polyline held is gone; the next one is picked anew.
        polyline = nullptr;
        segment = nullptr;
        node1 = node2 = DV_Vector(false);
        pl::reportSelection(container);
        setStatus(0);
    }
    redrawAll();
}

void DV_ActionPolylineDelBetween::updateMouseButtonHints() {
    switch (status) {
    case 0: pl::hints(tr("Specify polyline to delete between two nodes"), tr("Cancel")); break;
    case 1: pl::hints(tr("Specify first node"), tr("Back")); break;
    case 2: pl::hints(tr("Specify second node"), tr("Back")); break;
    default: pl::hints(QString(), QString()); break;
    }
}

// ---- trim two segments ----

DV_ActionPolylineTrim::DV_ActionPolylineTrim(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionPolylineBase("Trim segments", container, graphicView) {
    setActionType(DV2::ActionPolylineTrim);
}

// Both segments are forgotten on every init, so stepping back from status 2 asks for the first
// segment again.
void DV_ActionPolylineTrim::init(int s) {
    DV_PreviewActionInterface::init(s);
    if (s == 0) polyline = nullptr;
    segment1 = segment2 = nullptr;
}

void DV_ActionPolylineTrim::mouseMoveEvent(QMouseEvent* e) {
    if (status == 1 || status == 2) snapPoint(e);
}

void DV_ActionPolylineTrim::leftRelease(QMouseEvent* e) {
    if (status == 0) {
        if ((polyline = pickPolyline(e))) {
            setStatus(1);
            redrawAll();
        }
        return;
    }
    if (status != 1 && status != 2) return;
    const DV_Vector p = snapPoint(e);
    QString refusal;
    if (!polyline)
        refusal = tr("No Entity found.");
    else if (!p.valid)
        refusal = tr("Specifying point is invalid.");
    else if (!polyline->liesOnEntity(p, kNodeTolerance))
        refusal = tr("No Segment found on entity.");
    if (!refusal.isEmpty()) {
        // The second pick's refusals replace the prompt.
        if (status == 1)
            pl::message(refusal);
        else
            pl::hints(refusal, QString());
        return;
    }
    // The segment is found from the raw mouse position. At status 1 a miss keeps the status and
    // shows no message. At status 2, trigger runs even when no segment was found; it then changes
    // nothing and leaves the tool at status 2 for another pick.
    DV_Entity* seg = segmentNear(pl::mouseGraph(graphicView, e));
    if (status == 1) {
        segment1 = seg;
        if (segment1) setStatus(2);
    } else {
        segment2 = seg;
        clearSnapIndicator();
        trigger();
    }
}

void DV_ActionPolylineTrim::trigger() {
    DV_PreviewActionInterface::trigger();
    polyLog("DV_ActionPolylineTrim::trigger()");
    DV_AtomicEntity* a = asAtomic(segment1);
    DV_AtomicEntity* b = asAtomic(segment2);
    if (polyline && a && b) {
        letGo();
        DV_Modification m(container, graphicView, true);
        // The trimmed polyline replaces the held one, and the tool returns to status 1, ready for
        // another pair of segments on it.
        polyline = m.polylineTrim(*polyline, *a, *b);
        segment1 = segment2 = nullptr;
        setStatus(1);
        pl::reportSelection(container);
    }
    redrawAll();
}

void DV_ActionPolylineTrim::updateMouseButtonHints() {
    switch (status) {
    case 0: pl::hints(tr("Specify polyline to trim"), tr("Cancel")); break;
    case 1: pl::hints(tr("Specify first segment"), tr("Back")); break;
    case 2: pl::hints(tr("Specify second segment"), tr("Back")); break;
    default: pl::hints(QString(), QString()); break;
    }
}

// ---- equidistant copies ----

DV_ActionPolylineEquidistant::DV_ActionPolylineEquidistant(DV_EntityContainer& container,
                                                           DV_GraphicView& graphicView)
    : DV_ActionPolylineBase("Create Equidistant Polylines", container, graphicView) {
    setActionType(DV2::ActionPolylineEquidistant);
}

// Unlike the node tools, every init forgets the polyline, so this tool never carries a pick from
// one status to another.
void DV_ActionPolylineEquidistant::init(int s) {
    DV_PreviewActionInterface::init(s);
    polyline = nullptr;
    sidePoint = DV_Vector(false);
    rightSide = false;
}

// Returns a new entity with no parent, which the caller owns. Returns null for types other than
// arc and line, and for an arc that would shrink below radius 0. Example with radius 5 and m = 2:
// an arc that is not reversed gets radius 3, and for m = 6 it gets null; a reversed arc gets 7 and
// 11.
DV_Entity* DV_ActionPolylineEquidistant::offsetSegment(const DV_Entity* source, double m) {
    if (!source) return nullptr;
    if (source->entityType() == DV2::EntityArc) {
        const auto* a = static_cast<const DV_Arc*>(source);
        const double r = a->isReversed() ? a->getRadius() + m : a->getRadius() - m;
        if (r < 0.0) return nullptr;
        auto* out = new DV_Arc(nullptr, a->getData());
        out->setRadius(r);
        out->computeBounds();
        return out;
    }
    if (source->entityType() == DV2::EntityLine) {
        const DV_Vector s = source->startPoint();
        const DV_Vector e = source->endPoint();
        const double len = s.distanceTo(e);
        // The line is first built from its own start along the x axis, m above it, and then turned
        // about the start by the direction angle. Example: from (0,0) to (0,4) with m = 2, it is
        // built as (0,2)-(4,2), and a quarter turn takes it to (-2,0)-(-2,4).
        auto* out = new DV_Line(nullptr, DV_Vector(s.x, s.y + m), DV_Vector(s.x + len, s.y + m));
        // Positive m lies to the left of the direction of travel.
        out->rotate(s, s.angleTo(e));
        return out;
    }
    return nullptr;
}

// Of up to two solutions, takes the one nearer to the start point of second. Returns an invalid
// vector when the two entities do not meet.
DV_Vector DV_ActionPolylineEquidistant::nearIntersection(const DV_Entity* first, const DV_Entity* second) {
    const DV_VectorSolutions s = DV_Information::getIntersection(first, second, false);
    if (!s.hasValid()) return DV_Vector(false);
    const DV_Vector a = s.get(0);
    const DV_Vector b = s.get(1);
    if (!b.valid) return a;
    const DV_Vector ref = second->startPoint();
    return b.distanceTo(ref) < a.distanceTo(ref) ? b : a;
}

void DV_ActionPolylineEquidistant::makeContour() {
    if (!container) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_ActionPolylineEquidistant::makeContour: no valid container");
        return;
    }
    if (!polyline) return;
    // Parts no longer than kShortSegment are left out; if none remain, no copy is made.
    QList<DV_Entity*> parts;
    for (DV_Entity* e : *polyline)
        if (e && e->length() > kShortSegment) parts.append(e);
    if (parts.isEmpty()) return;

    // All copies share one undo step; when there is no document, none is recorded.
    DV_UndoScope scope(document, document != nullptr);
    const double side = rightSide ? -1.0 : 1.0;
    // number 0 still gives one copy, and a negative number gives none. Example: number 3, distance
    // 2 and the right side give copies at m = -2, -4 and -6.
    const int copies = number == 0 ? 1 : std::max(number, 0);
    for (int i = 1; i <= copies; ++i) {
        auto* out = new DV_Polyline(container, DV_PolylineData(DV_Vector(false), DV_Vector(false), false));
        out->setLayerToActive();
        // Each copy starts with the source's closed flag, and drops it if its first corner cannot
        // be found.
        bool closed = polyline->isClosed();
        const double m = i * distance * side;
        std::unique_ptr<DV_Entity> previous;
        std::unique_ptr<DV_Entity> current;
        double b = 0.0;
        bool ended = false;
        for (int k = 0; k < parts.size() && !ended; ++k) {
            current.reset(offsetSegment(parts[k], m));
            if (!current) continue; // an arc that would turn inside out has no place here
            b = bulgeOf(current.get());
            DV_Vector q(false);
            // For a closed source, the first vertex is where the offsets of the last and first
            // parts meet, and a first arc is cut to start there. Otherwise the copy starts at the
            // first offset's own start.
            if (k == 0) {
                if (closed) {
                    previous.reset(offsetSegment(parts.last(), m));
                    if (!previous) break;
                    q = nearIntersection(previous.get(), current.get());
                }
                if (!q.valid) {
                    q = current->startPoint();
                    closed = false;
                } else if (current->entityType() == DV2::EntityArc) {
                    auto* arc = static_cast<DV_Arc*>(current.get());
                    arc->setStartAngle(arc->getCenter().angleTo(q));
                    arc->computeBounds();
                    b = arc->bulge();
                }
            } else if (previous) {
                q = nearIntersection(previous.get(), current.get());
                if (!q.valid) {
                    // The two offsets do not meet: the copy ends at the previous segment.
                    q = previous->endPoint();
                    // If the previous offset ends within kShortSegment of where the current one
                    // starts, that end is used as the corner and the walk goes on; only a real gap
                    // ends the copy early.
                    if (current->startPoint().distanceTo(q) > kShortSegment) {
                        out->addVertex(q, b);
                        ended = true;
                        break;
                    }
                }
                const double u = previous->startPoint().angleTo(previous->endPoint());
                DV_Vector trimmedEnd = q;
                if (previous->entityType() == DV2::EntityArc) {
                    auto* arc = static_cast<DV_Arc*>(previous.get());
                    arc->setEndAngle(arc->getCenter().angleTo(q));
                    arc->computeBounds();
                    out->setNextBulge(arc->bulge());
                    trimmedEnd = arc->endPoint();
                }
                const double now = previous->startPoint().angleTo(trimmedEnd);
                // u is the previous offset's direction before its arc end moves to the corner. The
                // threshold 0.785 rad is close to a quarter of pi. std::remainder folds the change
                // into the range -pi..pi, so a wrap past 0 is not read as a large swing.
                if (std::fabs(std::remainder(now - u, DV_Math::TwoPi)) > 0.785 && out->count() > 0) {
                    // The trimmed previous segment turned round: cut the last one back.
                    DV_Entity* last = out->lastEntity();
                    const DV_Vector p = nearIntersection(last, current.get());
                    if (p.valid) {
                        if (last->entityType() == DV2::EntityArc) {
                            auto* arc = static_cast<DV_Arc*>(last);
                            arc->setEndAngle(arc->getCenter().angleTo(p));
                            arc->computeBounds();
                            out->setNextBulge(arc->bulge());
                        } else {
                            static_cast<DV_Line*>(last)->setEndPoint(p);
                            last->computeBounds();
                            out->setNextBulge(0.0);
                        }
                        out->setEndpointField(p);
                    }
                }
                // The current offset is cut to start at the corner, and its bulge is recomputed
                // for the vertex added below; a line's bulge is 0.
                if (current->entityType() == DV2::EntityArc) {
                    auto* arc = static_cast<DV_Arc*>(current.get());
                    arc->setStartAngle(arc->getCenter().angleTo(q));
                    arc->computeBounds();
                    b = arc->bulge();
                } else {
                    b = 0.0;
                }
            }
            out->addVertex(q, b);
            // A trimmed clone is kept so the next part can be intersected and trimmed against it;
            // current is replaced on the next pass.
            previous.reset(current->clone());
            previous->computeBounds();
        }
        // Runs only when no gap ended the copy and the last part's offset exists. A closed copy
        // bends its last arc to end at the copy's start; an open copy adds the last offset's end
        // point as its final vertex.
        if (!ended && previous && current) {
            if (closed) {
                if (current->entityType() == DV2::EntityArc) {
                    auto* arc = static_cast<DV_Arc*>(current.get());
                    arc->setEndAngle(arc->getCenter().angleTo(out->startPoint()));
                    arc->computeBounds();
                    out->setNextBulge(arc->bulge());
                }
                out->setClosed(true);
            } else {
                out->addVertex(current->endPoint(), b);
            }
        }
        // A copy with no segments is deleted instead of added, and nothing is recorded for it.
        if (out->count() == 0) {
            delete out;
            continue;
        }
        container->addEntity(out);
        scope.addUndoable(out);
    }
    redrawAll();
}

void DV_ActionPolylineEquidistant::leftRelease(QMouseEvent* e) {
    DV_Polyline* p = pickPolyline(e);
    if (!p) return;
    polyline = p;
    sidePoint = snapFree(e);
    DV_Entity* seg = segmentNear(sidePoint);
    // For an arc: with a positive bulge, a click outside the radius counts as the right side; with
    // a negative bulge, a click inside it does.
    if (seg && seg->entityType() == DV2::EntityArc) {
        const auto* arc = static_cast<const DV_Arc*>(seg);
        const double d = arc->getCenter().distanceTo(sidePoint);
        const double bulge = arc->bulge();
        rightSide = (d > arc->getRadius() && bulge > 0.0) || (d < arc->getRadius() && bulge < 0.0);
    } else if (seg) {
        // For a line: the right side is a click whose angle lies in the half turn just before the
        // direction, allowing for the wrap at 2π. Example: direction 0 (east) and a click below at
        // 3π/2 is not in (-π, 0), but it is above π, so it is right. With no segment in reach, the
        // side stays as init or the last trigger left it, which is the left side.
        const double d = seg->startPoint().angleTo(seg->endPoint());
        const double a = seg->startPoint().angleTo(sidePoint);
        rightSide = (d - DV_Math::Pi < a && a < d) || a > d + DV_Math::Pi;
    }
    redrawAll();
    // One click both picks the polyline and runs the tool; trigger then returns to status 0.
    trigger();
}

void DV_ActionPolylineEquidistant::trigger() {
    DV_PreviewActionInterface::trigger();
    polyLog("DV_ActionPolylineEquidistant::trigger()");
    if (polyline && sidePoint.valid) {
        letGo();
        makeContour();
        polyline = nullptr;
        sidePoint = DV_Vector(false);
        rightSide = false;
        setStatus(0);
        if (graphicView) graphicView->notifyEntityListChanged(false);
        pl::reportSelection(container);
    }
    redrawAll();
}

void DV_ActionPolylineEquidistant::updateMouseButtonHints() {
    if (status == 0)
        pl::hints(tr("Choose the original polyline"), tr("Cancel"));
    else
        pl::hints(QString(), QString());
}

void DV_ActionPolylineEquidistant::showOptions() {
    DV_PreviewActionInterface::showOptions();
    pl::ui()->requestOptions(this, true, false);
}

void DV_ActionPolylineEquidistant::hideOptions() {
    DV_PreviewActionInterface::hideOptions();
    pl::ui()->requestOptions(this, false, false);
}

// ---- join segments ----

DV_ActionPolylineSegment::DV_ActionPolylineSegment(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionPolylineBase("Create Polyline Existing from Segments", container, graphicView) {
    setActionType(DV2::ActionPolylineSegment);
}

void DV_ActionPolylineSegment::init(int s) {
    DV_PreviewActionInterface::init(s);
    picked = nullptr;
    // Every init forgets the pick. If a selection is present, init joins at once, starting from
    // the first selected line, arc or polyline and using only selected entities, then ends the
    // tool with finish(false). With no selection, the tool waits for a click.
    if (s < 0 || !container) return;
    const QList<DV2::EntityType> types{DV2::EntityLine, DV2::EntityPolyline, DV2::EntityArc};
    if (container->countSelected(true, types) == 0) return;
    for (DV_Entity* e : *container)
        if (e && e->isSelected() && types.contains(e->entityType())) {
            picked = e;
            break;
        }
    if (!picked) return;
    convertPolyline(picked, true);
    pl::message(tr("Polyline created"));
    redrawAll();
    pl::reportSelection(container);
    finish(false);
}

// Builds one polyline from first and the entities that touch it end to end. Returns the new
// polyline, or null when there is no container, no document or no chain.
DV_Polyline* DV_ActionPolylineSegment::convertPolyline(DV_Entity* first, bool useSelection) {
    polyLog("DV_ActionPolylineSegment::convertPolyline");
    if (!first || !container) return nullptr;
    DV_Vector start = first->startPoint();
    DV_Vector end = first->endPoint();
    QList<DV_Entity*> chain;
    // Under useSelection, an unselected first is left out of the chain, but its end points still
    // seed the search.
    if (!useSelection || first->isSelected()) chain.append(first);

    QList<DV_Entity*> candidates;
    for (DV_Entity* e : *container) {
        // Candidates are visible, unlocked lines, arcs and open polylines; under useSelection they
        // must also be selected.
        if (!e || e == first || !e->isVisible() || e->isLocked()) continue;
        const DV2::EntityType t = e->entityType();
        if (t != DV2::EntityLine && t != DV2::EntityArc && t != DV2::EntityPolyline) continue;
        if (t == DV2::EntityPolyline && static_cast<DV_Polyline*>(e)->isClosed()) continue;
        if (useSelection && !e->isSelected()) continue;
        candidates.append(e);
    }
    EndIndex ends;
    for (int i = 0; i < candidates.size(); ++i) {
        ends.add(i, candidates[i]->startPoint());
        ends.add(i, candidates[i]->endPoint());
    }
    std::vector<bool> joined(std::size_t(candidates.size()), false);
    // The chain grows at both ends; a later candidate is preferred, as a scan from the last
    // to the first would take it first.
    for (;;) {
        // Each round attaches one unjoined candidate with an end within kJoinTolerance of either
        // chain end. Since each candidate joins at most once, the loop runs at most one more time
        // than there are candidates.
        int best = -1;
        for (const DV_Vector& at : {start, end})
            for (int i : ends.near(at))
                if (!joined[std::size_t(i)] && i > best) {
                    const DV_Entity* c = candidates[i];
                    if (c->startPoint().distanceTo(at) < kJoinTolerance || c->endPoint().distanceTo(at) < kJoinTolerance)
                        best = i;
                }
        if (best < 0) break;
        DV_Entity* c = candidates[best];
        joined[std::size_t(best)] = true;
        // The start side is tried before the end side, and the far point of the added piece
        // becomes the new chain end. Example: with a chain from (0,0) to (5,0) and a line from
        // (5,3) to (5,0), only the line's end point meets the chain end, so the line is appended
        // and the chain end becomes (5,3).
        if (c->endPoint().distanceTo(start) < kJoinTolerance) {
            chain.prepend(c);
            start = c->startPoint();
        } else if (c->startPoint().distanceTo(start) < kJoinTolerance) {
            chain.prepend(c);
            start = c->endPoint();
        } else if (c->endPoint().distanceTo(end) < kJoinTolerance) {
            chain.append(c);
            end = c->startPoint();
        } else {
            chain.append(c);
            end = c->endPoint();
        }
    }
    if (!document || chain.isEmpty()) return nullptr;

    DV_UndoScope scope(document, true);
    const bool closed = end.distanceTo(start) < kJoinTolerance;
    auto* out = new DV_Polyline(container, DV_PolylineData(DV_Vector(false), DV_Vector(false), closed));
    out->setLayerToActive();
    out->setPenToActive();
    DV_Vector p = start;
    double lastBulge = 0.0;
    for (DV_Entity* e : chain) {
        // Each source piece is deselected, marked with setUndoState(true) and recorded in the same
        // undo step as the new polyline.
        e->setSelected(false);
        e->setUndoState(true);
        scope.addUndoable(e);
        // A piece runs forwards when its start meets the point reached so far. Otherwise it is
        // walked from its end, and its bulges change sign, because an arc walked backwards turns
        // the other way.
        const bool forwards = e->startPoint().distanceTo(p) < kJoinTolerance;
        const DV_Vector nearEnd = forwards ? e->startPoint() : e->endPoint();
        const DV_Vector farEnd = forwards ? e->endPoint() : e->startPoint();
        if (e->entityType() == DV2::EntityPolyline) {
            // Unrolled segment by segment, backwards in reverse order with the bulges turned.
            QList<DV_Entity*> segs;
            for (DV_Entity* s : *static_cast<DV_Polyline*>(e)) segs.append(s);
            if (!forwards) std::reverse(segs.begin(), segs.end());
            // The near end first gets bulge 0, and the first sub-segment's bulge is set right
            // after it. Later vertices are the sub-segments' start points when going forwards, or
            // their end points when going backwards.
            out->addVertex(nearEnd, 0.0);
            for (int k = 0; k < segs.size(); ++k) {
                const double bl = forwards ? bulgeOf(segs[k]) : -bulgeOf(segs[k]);
                if (k == 0) {
                    out->setNextBulge(bl);
                } else {
                    out->addVertex(forwards ? segs[k]->startPoint() : segs[k]->endPoint(), bl);
                }
                lastBulge = bl;
            }
        } else {
            const double bl = forwards ? bulgeOf(e) : -bulgeOf(e);
            out->addVertex(nearEnd, bl);
            lastBulge = bl;
        }
        p = farEnd;
    }
    // An open result needs a final vertex at the last far end; a closed one gets its closing
    // segment from setClosed.
    if (closed)
        out->setClosed(true);
    else
        out->addVertex(p, lastBulge);
    out->updateClosingSegment();
    container->addEntity(out);
    if (graphicView) graphicView->drawEntity(out);
    scope.addUndoable(out);
    polyLog("DV_ActionPolylineSegment::convertPolyline: OK");
    return out;
}

void DV_ActionPolylineSegment::leftRelease(QMouseEvent* e) {
    if (status != 0) return;
    // Only lines, polylines and arcs can be hit. The join then uses every visible, unlocked
    // candidate, not just the selection.
    DV_Entity* hit = catchEntity(e, {DV2::EntityLine, DV2::EntityPolyline, DV2::EntityArc}, DV2::ResolveNone);
    if (!hit) {
        pl::message(tr("No Entity found."));
        return;
    }
    if (hit->entityType() == DV2::EntityPolyline && static_cast<DV_Polyline*>(hit)->isClosed()) {
        pl::message(tr("Entity can not be a closed polyline."));
        return;
    }
    picked = hit;
    picked->setHighlighted(true);
    if (graphicView) graphicView->drawEntity(picked);
    redrawAll();
    trigger();
}

void DV_ActionPolylineSegment::trigger() {
    DV_PreviewActionInterface::trigger();
    polyLog("DV_ActionPolylineSegment::trigger()");
    if (picked) {
        picked->setHighlighted(false);
        if (graphicView) graphicView->drawEntity(picked);
        convertPolyline(picked, false);
        picked = nullptr;
        setStatus(0);
        if (graphicView) graphicView->notifyEntityListChanged(false);
        pl::reportSelection(container);
    }
    redrawAll();
}

void DV_ActionPolylineSegment::updateMouseButtonHints() {
    if (status == 0)
        pl::hints(tr("Choose one of the segments on the original polyline"), tr("Cancel"));
    else
        pl::hints(QString(), QString());
}

// ---- append segments ----

DV_ActionPolylineAppend::DV_ActionPolylineAppend(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionPolylineBase("Draw polylines", container, graphicView) {
    setActionType(DV2::ActionPolylineAppend);
}

void DV_ActionPolylineAppend::init(int s) {
    DV_PreviewActionInterface::init(s);
    // Only init at status 0 or below clears the chain, the copy and the history; re-entering
    // status 1 keeps them.
    if (s <= 0) {
        polyline = nullptr;
        copy = nullptr;
        history.clear();
        current = startPoint = DV_Vector(false);
        prepend = false;
    }
}

void DV_ActionPolylineAppend::finish(bool updateToolBar) {
    // A copy under way is committed: it is already in the drawing.
    if (copy) trigger();
    DV_PreviewActionInterface::finish(updateToolBar);
}

void DV_ActionPolylineAppend::mouseMoveEvent(QMouseEvent* e) {
    // Snaps on every move. At status 1, the preview is a single rubber-band line from the last
    // point to the cursor.
    const DV_Vector p = snapPoint(e);
    if (status != 1 || !current.valid) return;
    deletePreview();
    preview->addEntity(new DV_Line(preview, current, p));
    drawPreview();
}

void DV_ActionPolylineAppend::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        // At status 1, a right click first commits the copy and then steps back to status 0, so
        // the points already given are kept.
        if (status == 1) trigger();
        clearSnapIndicator();
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (status == 0) {
        leftRelease(e);
    } else {
        // Later left clicks pass the snapped point through coordinateEvent, so clicks and
        // coordinate events share one path.
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    }
}

void DV_ActionPolylineAppend::leftRelease(QMouseEvent* e) {
    DV_Entity* hit = catchEntity(e, DV2::ResolveNone);
    if (!hit) {
        pl::message(tr("No Entity found."));
        return;
    }
    if (hit->entityType() != DV2::EntityPolyline) {
        pl::message(tr("Entity must be a polyline."));
        return;
    }
    auto* p = static_cast<DV_Polyline*>(hit);
    if (p->isClosed()) {
        pl::message(tr("Can not append nodes in a closed polyline."));
        return;
    }
    DV_Entity* first = p->iterateFirst(DV2::ResolveNone);
    DV_Entity* last = p->iterateLast(DV2::ResolveNone);
    polyline = p;
    DV_Entity* nearest = segmentNear(pl::mouseGraph(graphicView, e));
    // The click must be near the first or last segment. The first side is checked first, so on a
    // one-segment polyline the chain always grows from the start.
    if (nearest && nearest == first) {
        prepend = true;
        current = p->startPoint();
    } else if (nearest && nearest == last) {
        prepend = false;
        current = p->endPoint();
    } else {
        polyline = nullptr;
        pl::message(tr("Click somewhere near the beginning or end of existing polyline."));
        return;
    }
    // Points go into a clone that is added to the container next to the original; the original
    // stays until trigger removes it from the view.
    copy = static_cast<DV_Polyline*>(p->clone());
    copy->setParent(container);
    container->addEntity(copy);
    DV_CoordinateEvent ce(snapPoint(e));
    coordinateEvent(&ce);
}

void DV_ActionPolylineAppend::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e) return;
    const DV_Vector p = e->getCoordinate();
    if (status == 0) {
        // The clicked point only picked the polyline; the chain continues from its end.
        history.clear();
        history.append(current);
        startPoint = current;
        setStatus(1);
        if (graphicView) graphicView->moveRelativeZero(current);
        return;
    }
    // At status 1, invalid points are ignored, and so is every point when there is no copy. Each
    // point moves the relative zero and is recorded in history for undo. It goes at the copy's
    // start when prepending, and at its end otherwise.
    if (status != 1 || !copy || !p.valid) return;
    if (graphicView) graphicView->moveRelativeZero(p);
    current = p;
    history.append(p);
    copy->addVertex(p, 0.0, prepend);
    if (copy->count() == 1) {
        copy->setLayerToActive();
        copy->setPenToActive();
    }
    clearSnapIndicator();
    if (graphicView) graphicView->drawEntity(copy);
    drawSnapIndicator();
    updateMouseButtonHints();
}

void DV_ActionPolylineAppend::commandEvent(DV_CommandEvent* e) {
    const QString c = e->getCommand().toLower();
    // help is answered only at status 0. At status 1, close and undo are the only words handled,
    // and other commands are left unaccepted.
    if (status == 0 && checkCommand(QStringLiteral("help"), c)) {
        pl::message(availableCommandsMessage() + getAvailableCommands().join(QStringLiteral(", ")));
        e->accept();
        return;
    }
    if (status != 1) return;
    if (checkCommand(QStringLiteral("close"), c)) {
        e->accept();
        // history holds the start point plus each added point, so a size above 2 means at least
        // two new points. Closing first adds the untouched far end of the copy as the last point,
        // then closes and commits in the same step.
        if (history.size() <= 2 || !startPoint.valid || !copy) {
            pl::message(tr("Cannot close sequence of lines: Not enough entities defined yet."));
            return;
        }
        DV_CoordinateEvent ce(prepend ? copy->endPoint() : copy->startPoint());
        coordinateEvent(&ce);
        copy->setClosed(true);
        trigger();
        setStatus(0);
        if (graphicView) graphicView->moveRelativeZero(startPoint);
    } else if (checkCommand(QStringLiteral("undo"), c)) {
        e->accept();
        if (history.size() <= 1 || !copy) {
            pl::message(tr("Cannot undo: Not enough entities defined yet."));
            return;
        }
        history.removeLast();
        current = history.last();
        // Example: history [s, p1, p2] shrinks to [s, p1]. Reversed, that gives p1, s, followed by
        // the start points of the original's second and later segments, and then its end point.
        // Every rebuilt vertex gets bulge 0.
        if (prepend) {
            // The added points are at the start: rebuild from the points in order.
            auto* rebuilt = new DV_Polyline(container, DV_PolylineData(DV_Vector(false), DV_Vector(false), false));
            QList<DV_Vector> pts;
            for (auto it = history.rbegin(); it != history.rend(); ++it) pts.append(*it);
            bool skipFirst = true;
            for (DV_Entity* s : *polyline) {
                if (skipFirst) {
                    skipFirst = false;
                    continue;
                }
                pts.append(s->startPoint());
            }
            pts.append(polyline->endPoint());
            for (const DV_Vector& v : pts) rebuilt->addVertex(v, 0.0);
            rebuilt->setLayer(copy->getLayer());
            rebuilt->setPen(copy->getPen(false));
            container->removeEntity(copy);
            copy = rebuilt;
            container->addEntity(copy);
        } else {
            // When appending, vertices were only added at the end, so dropping the last one is
            // enough.
            copy->removeLastVertex();
        }
        if (graphicView) graphicView->moveRelativeZero(current);
        redrawAll();
    }
}

// Offers the same words at the same history sizes that commandEvent accepts.
QStringList DV_ActionPolylineAppend::getAvailableCommands() {
    QStringList words;
    if (status == 1) {
        if (history.size() > 2) words << command(QStringLiteral("close"));
        if (history.size() > 1) words << command(QStringLiteral("undo"));
    }
    return words;
}

void DV_ActionPolylineAppend::trigger() {
    polyLog("DV_ActionPolylineAppend::trigger()");
    DV_PreviewActionInterface::trigger();
    if (!copy) return;
    copy->setLayerToActive();
    copy->setPenToActive();
    // The original, marked with setUndoState(true), and the copy are recorded in one undo step.
    // copy is set to null at the end, so a later finish or right click does not commit it a second
    // time.
    if (document && polyline) {
        DV_UndoScope scope(document, true);
        polyline->setUndoState(true);
        scope.addUndoable(polyline);
        scope.addUndoable(copy);
    }
    clearSnapIndicator();
    if (graphicView) {
        graphicView->moveRelativeZero(DV_Vector(0.0, 0.0));
        if (polyline) graphicView->deleteEntity(polyline);
        graphicView->drawEntity(copy);
        graphicView->moveRelativeZero(copy->endPoint());
        graphicView->notifyEntityListChanged(false);
    }
    drawSnapIndicator();
    DV_DEBUG::instance()->printDebug("DV_ActionDrawPolyline::trigger(): polyline added: %d", int(copy->getId()));
    copy = nullptr;
}

void DV_ActionPolylineAppend::updateMouseButtonHints() {
    if (status == 0) {
        pl::hints(tr("Specify the polyline somewhere near the beginning or end point"), tr("Cancel"));
    } else if (status == 1) {
        if (history.size() < 2) {
            pl::hints(tr("Specify next point"), tr("Back"));
        } else {
            QString words = command(QStringLiteral("undo"));
            // Example: with three or more points in history, the prompt shows close/undo; with
            // exactly two, it shows just undo.
            if (history.size() > 2) words = command(QStringLiteral("close")) + QLatin1Char('/') + words;
            pl::hints(tr("Specify next point or [%1]").arg(words), tr("Back"));
        }
    } else {
        pl::hints(QString(), QString());
    }
}

// Replaces the base class's select cursor with the CAD cursor for every status of this tool.
void DV_ActionPolylineAppend::updateMouseCursor() { pl::setCursor(graphicView, DV2::CadCursor); }
