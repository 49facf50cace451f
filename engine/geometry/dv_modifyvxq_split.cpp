// Duplicate removal: cut the selected entities where they cross one another.
#include "engine/geometry/dv_modifyvxq.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_information.h"
#include "engine/entities/dv_viewport.h"

namespace {


} // namespace

// ---- collecting ----

void DV_ModifyVXQ::appendWork(DV_Entity* e, DV_Entity* source) {
    // Null is skipped. Each entity is recorded with the selected top-level entity it came from,
    // which sourceOf looks up later.
    if (!e)
        return;
    workList.push_back(e);
    m_workSource[e] = source;
}

const DV_Entity* DV_ModifyVXQ::sourceOf(const DV_Entity* leaf) const {
    auto it = m_workSource.find(leaf);
    // Falls back to the entity itself when it was never recorded, or was recorded with a null
    // source.
    return it != m_workSource.end() && it->second ? it->second : leaf;
}

void DV_ModifyVXQ::collectSelection() {
    // Deletes the exploded parts of a previous run and empties workList and m_workSource, so each
    // call rebuilds the work list from scratch.
    deleteTemporaries();
    sources.clear();
    m_workSource.clear();
    if (!container)
        return;
    int exploded = 0;

    // Parts of a combine lose their parent, their container gets setOwner(false), and they are
    // kept in m_temporaries for deleteTemporaries to delete. The counter only feeds the debug
    // line.
    auto explode = [&](const DV_Entity* combine, DV_Entity* source) {
        std::shared_ptr<DV_EntityContainer> parts =
            static_cast<const DV_Combine*>(combine)->toContainer(true);
        if (!parts)
            return;
        parts->setOwner(false);
        for (DV_Entity* part : parts->getEntityList()) {
            if (!part)
                continue;
            part->setParent(nullptr);
            m_temporaries.push_back(part);
            appendWork(part, source);
            ++exploded;
        }
    };
    // Depth-first over what a walk at "all but texts and images" meets.
    std::function<void(DV_EntityContainer*, DV_Entity*)> walk = [&](DV_EntityContainer* c,
                                                                    DV_Entity* source) {
        // Undone children are skipped at every depth. Nested containers are entered with the same
        // top-level source, so their pieces take that source's layer and pen index.
        for (DV_Entity* e : c->getEntityList()) {
            if (!e || e->isUndone())
                continue;
            if (dvDescendsLevel3(e))
                walk(static_cast<DV_EntityContainer*>(e), source);
            else if (e->entityType() == DV2::EntityCombine)
                explode(e, source);
            else
                appendWork(e, source);
        }
    };

    const DV_EntityContainer::EntityList children = container->getEntityList();
    for (DV_Entity* e : children) {
        // Only selected, unlocked top-level children are taken; the entities inside them are not
        // checked for selection or locking.
        if (!e || !e->isSelected() || e->isLocked())
            continue;
        if (e->entityType() == DV2::EntityCombine)
            explode(e, e);
        else if (e->isContainer())
            walk(static_cast<DV_EntityContainer*>(e), e);
        else
            appendWork(e, e);
        // Each taken top-level entity is recorded once in sources, which the operation later
        // switches by changeUndoState and puts in the undo scope.
        sources.push_back(e);
    }
    if (exploded > 0)
        DV_DEBUG::instance()->printDebug("create %d entity", exploded);
}

bool DV_ModifyVXQ::collectCrossings() {
    crossings.clear();
    const std::size_t n = workList.size();
    std::vector<DV_Vector> mins, maxs;
    DV_BoxGrid grid;
    // mins and maxs come back holding each work entity's box, and are reused below to size the
    // crossing grid.
    grid.build(workList, DV_Tolerance::Coarse, mins, maxs);

    // Only pairs whose boxes meet can cross; the pairs are still taken i < j in order.
    const double eps = DV_Tolerance::Coarse;
    std::vector<int> ids;
    // Boxes are widened by the coarse tolerance so that touching entities become candidates;
    // skipping j <= i tests each pair once.
    for (std::size_t i = 0; i < n; ++i) {
        const DV_Entity* a = workList[i];
        grid.query(DV_Vector(mins[i].x - eps, mins[i].y - eps), DV_Vector(maxs[i].x + eps, maxs[i].y + eps),
                   ids);
        const DV_Vector as = a->startPoint(), ae = a->endPoint();
        for (int jj : ids) {
            const std::size_t j = std::size_t(jj);
            if (j <= i)
                continue;
            const DV_Entity* b = workList[j];
            const DV_VectorSolutions sol = DV_Information::getIntersection(a, b, true);
            if (sol.size() == 0)
                continue;
            const DV_Vector bs = b->startPoint(), be = b->endPoint();
            for (std::size_t k = 0; k < sol.size(); ++k) {
                // A T, where one entity ends on the middle of the other, is also dropped by the
                // end test below, since the point lies at an end of one of them.
                const DV_Vector p = sol.get(k);
                if (!p.valid)
                    continue;
                // Entities that merely meet end to end do not cross.
                if (p.distanceTo(as) < CrossingEndTolerance || p.distanceTo(ae) < CrossingEndTolerance ||
                    p.distanceTo(bs) < CrossingEndTolerance || p.distanceTo(be) < CrossingEndTolerance)
                    continue;
                crossings.insert(p);
            }
        }
    }

    // Rebuilt on each run. The cells are sized from the entities' boxes, and each crossing goes in
    // as a zero-size box whose id is its index in crossings.points(); crossingsOn relies on that
    // to map ids back to points.
    m_crossingGrid = DV_BoxGrid();
    m_crossingGrid.reset(mins, maxs, DV_Tolerance::Coarse);
    for (std::size_t k = 0; k < crossings.size(); ++k) {
        const DV_Vector& p = crossings.points()[k];
        m_crossingGrid.insert(int(k), p, p);
    }
    // False when nothing crosses; removeDuplicatePoint then stops before creating anything.
    return !crossings.empty();
}

std::vector<DV_Vector> DV_ModifyVXQ::crossingsOn(const DV_Entity* e) {
    std::vector<DV_Vector> result;
    if (!e || crossings.empty())
        return result;
    // The box is widened by 1e-8, and the grid gives candidates by cell only; liesOnEntity then
    // keeps just the points on the entity.
    const double eps = 1e-8;
    std::vector<int> ids;
    const DV_Vector lo = e->getMin(), hi = e->getMax();
    m_crossingGrid.query(DV_Vector(lo.x - eps, lo.y - eps, 0.0, lo.valid),
                         DV_Vector(hi.x + eps, hi.y + eps, 0.0, hi.valid), ids);
    for (int id : ids) {
        if (id < 0 || std::size_t(id) >= crossings.size())
            continue;
        const DV_Vector& p = crossings.points()[std::size_t(id)];
        if (!p.valid || !e->liesOnEntity(p, OnEntityTolerance))
            continue;
        // In cross mode, the first entity in work-list order to reach a crossing stays whole there
        // and later ones get the point. Example: lines A then B cross at P; A records P in
        // usedPoints and is not cut at P, while B gets P and is cut with a gap.
        if (!crossMode) {
            result.push_back(p);
        } else if (usedPoints.contains(p)) {
            result.push_back(p);
        } else {
            // The first entity through a crossing keeps it whole.
            usedPoints.insert(p);
        }
    }
    return result;
}

// Only exploded parts are deleted; clearing workList and m_workSource afterwards leaves no
// pointers to them.
void DV_ModifyVXQ::deleteTemporaries() {
    int deleted = 0;
    for (DV_Entity* e : m_temporaries) {
        delete e;
        ++deleted;
    }
    m_temporaries.clear();
    if (deleted > 0)
        DV_DEBUG::instance()->printDebug("delte %d entity", deleted);
    workList.clear();
    m_workSource.clear();
}

// ---- pieces ----

void DV_ModifyVXQ::adoptPiece(DV_Entity* piece, const DV_Entity* leaf) {
    // Null is ignored. The pen comes from the leaf stroke itself, the layer and pen index from the
    // top-level source. Each piece is unselected and queued in created, which removeDuplicatePoint
    // adds to the container.
    if (!piece)
        return;
    const DV_Entity* source = sourceOf(leaf);
    piece->setParent(container);
    // A piece is marked as its stroke was: same CAD pen, layer and laser pen.
    piece->setPen(leaf->getPen(false));
    piece->setLayer(source->getLayer());
    piece->setPenIndex(source->penIndex());
    piece->setSelected(false);
    created.push_back(piece);
}

void DV_ModifyVXQ::splitLine(const DV_Entity* e, const std::vector<DV_Vector>& points) {
    const DV_Vector start = e->startPoint();
    const DV_Vector end = e->endPoint();
    const double len = start.distanceTo(end);
    // A line of zero or tolerance length, or a NaN length, is copied whole.
    if (!(len > DV_Tolerance::Length)) {
        adoptPiece(e->clone(), e);
        return;
    }
    const DV_Vector u = (end - start) / len;
    // Cut positions are plain distances from start, so crossings are taken to lie on the segment;
    // 0 and len bound the first and last piece.
    std::vector<double> d{0.0, len};
    for (const DV_Vector& p : points)
        d.push_back(start.distanceTo(p));
    std::sort(d.begin(), d.end());
    // Outside cross mode there is no gap and every second piece is dropped. Example: a line of
    // length 10 cut at 4 and 7 keeps 0 to 4 and 7 to 10 and drops 4 to 7. In cross mode with
    // length 1 and one cut at 4, the pieces 0 to 3.5 and 4.5 to 10 are kept.
    const double g = crossMode ? length : 0.0;
    int piece = 0;
    for (std::size_t k = 0; k + 1 < d.size(); ++k) {
        const bool first = k == 0;
        const bool last = k + 2 == d.size();
        const double s0 = d[k] + (first ? 0.0 : g / 2.0);
        const double s1 = d[k + 1] - (last ? 0.0 : g / 2.0);
        // A piece the gap consumes is not counted, so it does not shift which later pieces are
        // dropped.
        if (s0 >= s1)
            continue;
        ++piece;
        if (piece % 2 == 0 && !crossMode)
            continue;
        // The original end points are reused rather than recomputed, so the outer pieces end
        // exactly where the line did.
        const DV_Vector a = first ? start : start + u * s0;
        const DV_Vector b = last ? end : start + u * s1;
        adoptPiece(new DV_Line(container, a, b), e);
    }
}

// Builds arcs between consecutive sorted angles, wrapping from the last to the first; halfGap is
// taken off only at cut angles, not at the entity's own start and end. Example outside cross mode:
// an arc from 0 to pi cut at pi/2 gives 0 to pi/2 (piece 1, kept) and pi/2 to pi (piece 2,
// dropped). The interval from pi back to 0 is skipped, since both its ends are end angles.
void DV_ModifyVXQ::splitAngles(const DV_Entity* e, std::vector<double> angles, double startAngle,
                               double endAngle, bool hasEnds, double halfGap, bool countEveryInterval,
                               const std::function<DV_Entity*(double, double)>& make) {
    if (hasEnds) {
        angles.push_back(startAngle);
        angles.push_back(endAngle);
    }
    std::sort(angles.begin(), angles.end());
    const std::size_t m = angles.size();
    int piece = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const double a = angles[i];
        // (i + 1) % m pairs the last angle with the first. With a single angle, as for a circle
        // cut once, b equals a and the span is taken as a full turn.
        const double b = angles[(i + 1) % m];
        const bool aEnd = hasEnds && (DV_Math::equal(a, startAngle) || DV_Math::equal(a, endAngle));
        const bool bEnd = hasEnds && (DV_Math::equal(b, startAngle) || DV_Math::equal(b, endAngle));
        if (aEnd && bEnd)
            continue; // the part the arc does not cover
        const double ha = aEnd ? 0.0 : halfGap;
        const double hb = bEnd ? 0.0 : halfGap;
        // The span is measured counter-clockwise, so a gap wider than the piece removes it
        // instead of turning it into the complementary arc.
        double span = m == 1 ? DV_Math::TwoPi : DV_Math::correctAngle(b - a);
        if (span <= 0.0 && m > 1)
            span = 0.0;
        // Pieces no longer than the length tolerance once the gaps are taken off are skipped. For
        // circles, countEveryInterval still counts them, so the kept/dropped alternation follows
        // the intervals.
        const bool valid = span - ha - hb > DV_Tolerance::Length;
        if (!valid && !countEveryInterval)
            continue;
        ++piece;
        if (!valid || (piece % 2 == 0 && !crossMode))
            continue;
        adoptPiece(make(DV_Math::correctAngle(a + ha), DV_Math::correctAngle(b - hb)), e);
    }
}

void DV_ModifyVXQ::splitArc(const DV_Entity* e, const std::vector<DV_Vector>& points) {
    const auto* arc = static_cast<const DV_Arc*>(e);
    const DV_Vector c = arc->getCenter();
    const double r = arc->getRadius();
    std::vector<double> angles;
    for (const DV_Vector& p : points)
        angles.push_back(DV_Math::correctAngle(c.angleTo(p)));
    const double g = crossMode ? length : 0.0;
    // Example: r = 10 and a gap of 2 give atan2(1, 10) / 2, about 0.0499 radians taken off each
    // side of a cut.
    const double h = g > 0.0 ? std::atan2(g / 2.0, r) / 2.0 : 0.0;
    splitAngles(e, angles, DV_Math::correctAngle(arc->getStartAngle()),
                DV_Math::correctAngle(arc->getEndAngle()), true, h, false,
                [&](double s, double t) { return new DV_Arc(container, DV_ArcData(c, r, s, t, false)); });
}

void DV_ModifyVXQ::splitCircle(const DV_Entity* e, const std::vector<DV_Vector>& points) {
    const auto* circle = static_cast<const DV_Circle*>(e);
    const DV_Vector c = circle->getCenter();
    const double r = circle->getRadius();
    std::vector<double> angles;
    for (const DV_Vector& p : points)
        angles.push_back(c.angleTo(p));
    const double g = crossMode ? length : 0.0;
    const double h = g > 0.0 ? std::atan2(g / 2.0, r) / 2.0 : 0.0;
    // There are no end angles, and countEveryInterval lets even intervals too short for the gap
    // count toward the alternation.
    splitAngles(e, angles, 0.0, 0.0, false, h, true,
                [&](double s, double t) { return new DV_Arc(container, DV_ArcData(c, r, s, t, false)); });
}

void DV_ModifyVXQ::splitEllipse(const DV_Entity* e, const std::vector<DV_Vector>& points) {
    const auto* el = static_cast<const DV_Ellipse*>(e);
    std::vector<double> angles;
    for (const DV_Vector& p : points)
        angles.push_back(DV_Math::correctAngle(el->getParamAngle(p)));
    const double sa = el->getStartAngle();
    const double ea = el->getEndAngle();
    // 0 to 2 pi is a whole ellipse as much as equal angles are.
    const bool hasEnds = std::fabs(std::remainder(ea - sa, DV_Math::TwoPi)) >= DV_Tolerance::Length;
    // The gap angle uses the mean of the two radii; e.g. major radius 10 and ratio 0.5 give 7.5.
    // Angles 0 and 2 pi leave a remainder of 0, so hasEnds is false and the ellipse is cut like a
    // circle.
    const double mean = el->getMajorRadius() * (1.0 + el->getRatio()) / 2.0;
    const double g = crossMode ? length : 0.0;
    const double h = g > 0.0 ? std::atan2(g / 2.0, mean) / 2.0 : 0.0;
    const DV_Vector center = el->getCenter();
    const DV_Vector majorP = el->getMajorP();
    const double ratio = el->getRatio();
    splitAngles(e, angles, DV_Math::correctAngle(sa), DV_Math::correctAngle(ea), hasEnds, h, false,
                [&](double s, double t) {
                    return new DV_Ellipse(container, DV_EllipseData(center, majorP, ratio, s, t, false));
                });
}

void DV_ModifyVXQ::splitSplinePoints(const DV_Entity* e, const std::vector<DV_Vector>& points) {
    // Works on an unselected clone, which ends up adopted whole, split into adopted pieces, or
    // deleted; the original is never changed.
    auto* S = static_cast<NQ_SplinePoints*>(e->clone());
    S->setSelected(false);
    const double g = crossMode ? length : 0.0;

    struct Cut {
        int segment;
        double t;
        DV_Vector point;
    };
    std::vector<Cut> cuts;
    for (const DV_Vector& q : points) {
        double t = 0.0;
        // Each crossing becomes two cuts, half a gap either side of it on segment k. They are
        // placed by the segment's chord length d and projected back onto the spline. Segment
        // numbers below 1, and segments with fewer than two points, are skipped; without a gap
        // both cuts fall on the crossing itself.
        const int k = S->nearestSegment(q, nullptr, t);
        if (k < 1)
            continue;
        DV_Vector A, C, B;
        if (S->segmentAt(k, A, C, B) < 2)
            continue;
        const double d = A.distanceTo(B);
        if (!(d > DV_Tolerance::Length))
            continue;
        // half is the gap as a fraction of the chord; e.g. a gap of 1 on a chord of 4 gives 0.125,
        // so the cuts sit at t - 0.125 and t + 0.125.
        const double half = g / d / 2.0;
        if (half >= 0.5)
            continue; // the gap would not fit in the segment
        const DV_Vector u = (B - A) / d;
        cuts.push_back({k, t - half, S->getNearestPointOnEntity(q - u * (g / 2.0), true)});
        cuts.push_back({k, t + half, S->getNearestPointOnEntity(q + u * (g / 2.0), true)});
    }
    // With no usable cut, the clone is kept whole.
    if (cuts.empty()) {
        adoptPiece(S, e);
        return;
    }
    // Cuts are ordered along the spline by segment, then parameter; near-equal parameters keep
    // their pushed order.
    std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
        if (a.segment != b.segment)
            return a.segment < b.segment;
        return !DV_Math::equal(a.t, b.t) && a.t < b.t;
    });

    int piece = 0;
    // Pieces are numbered as they come; outside cross mode, even pieces are deleted instead of
    // adopted.
    auto emit = [&](NQ_SplinePoints* sp) {
        ++piece;
        if (piece % 2 == 1 || crossMode)
            adoptPiece(sp, e);
        else
            delete sp;
    };
    const bool noGap = !(g > 0.0);
    NQ_SplinePoints* cur = S;
    std::size_t first = 0;
    bool cutTail = false;
    // Opening at cuts[1] puts the end of the first gap at the start; if the ring is still closed
    // afterwards, the clone is kept whole.
    if (cur->isClosed()) {
        // Open the ring at the end of the first gap; its start is cut off the tail at the end.
        cur->cut(cuts[1].point);
        if (cur->isClosed()) {
            adoptPiece(cur, e);
            return;
        }
        first = 2;
        cutTail = !noGap;
    }
    // Each step cuts at the start of a gap and emits the part before it; with a gap, it then cuts
    // at the gap's end and deletes the part between. Without a gap both cuts of a pair are one
    // point, so stepping by two cuts once per crossing.
    for (std::size_t i = first; cur && i + 1 < cuts.size(); i += 2) {
        NQ_SplinePoints* rest = cur->cut(cuts[i].point);
        if (!rest)
            continue;
        emit(cur);
        if (noGap) {
            cur = rest;
            continue;
        }
        NQ_SplinePoints* after = rest->cut(cuts[i + 1].point);
        delete rest; // the gap
        cur = after; // null when the gap reached the end: cutting stops
    }
    // On a reopened ring the tail runs on to the start of the first gap, and the part beyond
    // cuts[0] is deleted. Without a gap, cuts[0] and cuts[1] coincide, so there is nothing to
    // trim.
    if (cur && cutTail)
        delete cur->cut(cuts[0].point);
    if (cur)
        emit(cur);
}

// ---- the operation ----

bool DV_ModifyVXQ::removeDuplicatePoint() {
    if (!container) {
        DV_DEBUG::instance()->print(
            DV_DEBUG::D_WARNING,
            "DV_ModifyVXQ::removeDuplicatePoint: no valid container for addinge entities");
        return false;
    }
    // An invisible container returns false with nothing changed.
    if (!container->isVisible())
        return false;
    collectSelection();
    // With no crossing nothing changes; the work list stays until the next collection.
    if (!collectCrossings())
        return false;

    created.clear();
    usedPoints.clear();
    // Order matters in cross mode, since usedPoints lets the first entity through each crossing
    // stay whole.
    for (DV_Entity* E : workList) {
        const std::vector<DV_Vector> pts = crossingsOn(E);
        const auto type = E->entityType();
        // Every work entity yields at least one copy. Entities without crossings, and unsupported
        // types, therefore stay as copies after the sources are hidden.
        if (pts.empty()) {
            adoptPiece(E->clone(), E);
            continue;
        }
        switch (type) {
        case DV2::EntityLine:
            splitLine(E, pts);
            break;
        case DV2::EntityArc:
            splitArc(E, pts);
            break;
        case DV2::EntityCircle:
            splitCircle(E, pts);
            break;
        case DV2::EntityEllipse:
            splitEllipse(E, pts);
            break;
        case DV2::EntitySplinePoints:
            splitSplinePoints(E, pts);
            break;
        default:
            adoptPiece(E->clone(), E);
            break;
        }
    }

    for (DV_Entity* c : created) {
        c->setSelected(false);
        container->addEntity(c);
    }
    m_committed = true;
    {
        // Each source is switched by changeUndoState and goes into one undo scope together with
        // the new pieces, so a single undo step covers the whole change.
        DV_UndoScope scope(document, handleUndo);
        for (DV_Entity* s : sources) {
            s->changeUndoState();
            scope.addUndoable(s);
        }
        for (DV_Entity* c : created)
            scope.addUndoable(c);
        container->computeBounds();
        if (graphicView)
            graphicView->notifyEntityListChanged(false);
        notifyView();
    }
    return true;
}
