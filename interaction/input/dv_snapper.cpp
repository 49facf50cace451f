/*
 * Turns a mouse position into a snapped drawing coordinate and draws the snap indicator in the
 * view's snapper overlay. snapPoint asks every enabled snap kind for a candidate and keeps the one
 * nearest the mouse. It then applies the free-snap rule and the horizontal, vertical or orthogonal
 * restriction about the view's relative zero; pImpl keeps both the chosen spot and the restricted
 * coordinate. On containers of 512 or more entities, point queries run on a non-owning scratch
 * container holding only the entities whose lower distance bound can still reach the answer. The
 * bounds are cached for one snapPoint call. catchEntity returns the nearest entity within snap
 * range.
 */
#include "interaction/input/dv_snapper.h"

#include <QColor>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_overlay.h"
#include "engine/entities/dv_point.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"
#include "interaction/view/dv_viewgrid.h"

// ---- DV_SnapMode ----

int DV_SnapMode::toInt() const {
    // Each flag sets its own bit. The restriction adds one of three bit patterns, and
    // RestrictNothing adds none. onEntityThreshold is not stored.
    int v = 0;
    if (snapIntersection) v |= DV2::SnapBitIntersection;
    if (snapOnEntity) v |= DV2::SnapBitOnEntity;
    if (snapCenter) v |= DV2::SnapBitCenter;
    if (snapDistance) v |= DV2::SnapBitDistance;
    if (snapMiddle) v |= DV2::SnapBitMiddle;
    if (snapEndpoint) v |= DV2::SnapBitEndpoint;
    if (snapGrid) v |= DV2::SnapBitGrid;
    if (snapFree) v |= DV2::SnapBitFree;
    if (reservedFlag) v |= DV2::SnapBitReserved;
    switch (restriction) {
    case DV2::RestrictHorizontal: v |= DV2::SnapBitsHorizontal; break;
    case DV2::RestrictVertical: v |= DV2::SnapBitsVertical; break;
    case DV2::RestrictOrthogonal: v |= DV2::SnapBitsOrthogonal; break;
    default: break;
    }
    return v;
}

DV_SnapMode DV_SnapMode::fromInt(int v) {
    DV_SnapMode m;
    m.snapIntersection = v & DV2::SnapBitIntersection;
    m.snapOnEntity = v & DV2::SnapBitOnEntity;
    m.snapCenter = v & DV2::SnapBitCenter;
    m.snapDistance = v & DV2::SnapBitDistance;
    m.snapMiddle = v & DV2::SnapBitMiddle;
    m.snapEndpoint = v & DV2::SnapBitEndpoint;
    m.snapGrid = v & DV2::SnapBitGrid;
    m.snapFree = v & DV2::SnapBitFree;
    m.reservedFlag = v & DV2::SnapBitReserved;
    // Only the bits under SnapBitsOrthogonal decide the restriction; any pattern other than the
    // three listed reads as RestrictNothing. onEntityThreshold keeps its default.
    switch (v & DV2::SnapBitsOrthogonal) {
    case DV2::SnapBitsHorizontal: m.restriction = DV2::RestrictHorizontal; break;
    case DV2::SnapBitsVertical: m.restriction = DV2::RestrictVertical; break;
    case DV2::SnapBitsOrthogonal: m.restriction = DV2::RestrictOrthogonal; break;
    default: m.restriction = DV2::RestrictNothing; break;
    }
    return m;
}

DV_SnapMode& DV_SnapMode::clear() {
    // The threshold survives a clear; every flag and the restriction go back to their defaults.
    const double threshold = onEntityThreshold;
    *this = DV_SnapMode();
    onEntityThreshold = threshold;
    return *this;
}

bool DV_SnapMode::operator==(const DV_SnapMode& o) const {
    // onEntityThreshold is left out, so modes that differ only in it compare equal.
    return snapIntersection == o.snapIntersection && snapOnEntity == o.snapOnEntity
           && snapCenter == o.snapCenter && snapDistance == o.snapDistance
           && snapMiddle == o.snapMiddle && snapEndpoint == o.snapEndpoint
           && snapGrid == o.snapGrid && snapFree == o.snapFree
           && reservedFlag == o.reservedFlag && restriction == o.restriction;
}

// ---- DV_Snapper ----

namespace {

DV_DialogFactoryInterface* snapperUi() {
    return DV_DialogFactory::instance()->getFactoryObject();
}

// Large drawings: a query only looks at the entities that can still hold the answer. Every
// candidate point of an entity lies in its bounding box (for centres: in a box that also
// takes in the centre), so the box distance is a lower bound. A few nearest boxes give an
// upper bound; the query then runs on every entity whose bound does not exceed it, in
// drawing order, which gives the very answer (and tie) of the whole scan.
constexpr unsigned snapPruneMinimum = 512;
// How many of the nearest boxes are probed to get the upper bound.
constexpr std::size_t snapProbeCount = 16;
constexpr double snapUnbounded = -1.0;  // no bound known: always asked

double snapBoxDistance(const DV_Vector& p, const DV_Vector& lo, const DV_Vector& hi) {
    // Distance from p to the nearest point of the box, zero inside it; e.g. p (5, 4) and box (0,
    // 0)-(3, 2) give dx 2, dy 2 and a distance of about 2.83.
    const double dx = p.x < lo.x ? lo.x - p.x : (p.x > hi.x ? p.x - hi.x : 0.0);
    const double dy = p.y < lo.y ? lo.y - p.y : (p.y > hi.y ? p.y - hi.y : 0.0);
    return std::sqrt(dx * dx + dy * dy);
}

// Bound of an entity's own points (ends, middles, nearest points, intersections).
double snapEllipseBound(const DV_Entity* e, const DV_Vector& p) {
    // Callers check the ellipse type first; the cast relies on it.
    const auto* el = static_cast<const DV_Ellipse*>(e);
    const DV_Vector c = el->getCenter();
    // A square whose half-width is the larger radius holds the whole ellipse at any rotation.
    const double r = std::max(std::fabs(el->getMajorRadius()), std::fabs(el->getMinorRadius()));
    if (!c.valid || !std::isfinite(r)) return snapUnbounded;
    return snapBoxDistance(p, c - DV_Vector(r, r), c + DV_Vector(r, r));
}

double snapShapeBound(const DV_Entity* e, const DV_Vector& p) {
    const DV2::EntityType t = e->entityType();
    // Construction lines and entities without valid bounds are always asked.
    if (t == DV2::EntityConstructionLine || !e->hasValidBounds()) return snapUnbounded;
    // An elliptic arc's distance queries may reach past its box: bound by the whole ellipse.
    if (t == DV2::EntityEllipse) return snapEllipseBound(e, p);
    const DV_Vector lo = e->getMin(), hi = e->getMax();
    if (!lo.valid || !hi.valid) return snapUnbounded;
    return snapBoxDistance(p, lo, hi);
}

// Bound of an entity's centre points, for the types whose centres are known.
double snapCentreBound(const DV_Entity* e, const DV_Vector& p) {
    const double shape = snapShapeBound(e, p);
    if (shape == snapUnbounded) return snapUnbounded;
    switch (e->entityType()) {
    case DV2::EntityPoint:
    case DV2::EntityLine:
    case DV2::EntitySolid:
    case DV2::EntityImage:
    case DV2::EntityCombine:
        return shape;
    case DV2::EntityArc:
    case DV2::EntityCircle:
    // An arc's centre can lie outside its box, so the smaller of the box distance and the distance
    // to the centre is used.
    case DV2::EntityMultiArc: {
        const DV_Vector c = e->centerPoint();
        if (!c.valid) return snapUnbounded;
        return std::min(shape, p.distanceTo(c));
    }
    case DV2::EntityEllipse:
        // Centre and foci lie within the major radius of the centre.
        return snapEllipseBound(e, p);
    // Types not listed have no known centre bound and are always asked.
    default:
        return snapUnbounded;
    }
}

struct SnapAnswer {
    DV_Vector point{false};
    double dist = DV_Tolerance::NoDistance;
};

using SnapQuery = std::function<SnapAnswer(DV_EntityContainer&)>;

// Indices of the few entities with the smallest bounds, in drawing order.
std::vector<std::size_t> snapProbe(const std::vector<double>& bound) {
    // A max-heap on the bound keeps the 16 smallest: a new index enters only when its bound is
    // below the largest one kept. Unbounded entries count as 0, so they take places ahead of every
    // box farther than zero.
    std::vector<std::pair<double, std::size_t>> heap;
    heap.reserve(snapProbeCount + 1);
    for (std::size_t i = 0; i < bound.size(); ++i) {
        const double k = bound[i] == snapUnbounded ? 0.0 : bound[i];
        if (heap.size() < snapProbeCount) {
            heap.emplace_back(k, i);
            std::push_heap(heap.begin(), heap.end());
        } else if (k < heap.front().first) {
            std::pop_heap(heap.begin(), heap.end());
            heap.back() = {k, i};
            std::push_heap(heap.begin(), heap.end());
        }
    }
    std::vector<std::size_t> out;
    for (const auto& h : heap) out.push_back(h.second);
    // Drawing order lets the query break ties as the full scan would.
    std::sort(out.begin(), out.end());
    return out;
}

void snapFill(DV_EntityContainer& scratch, const DV_EntityContainer& all,
              const std::vector<std::size_t>& picks) {
    // Set to non-owning before clearing, so clear and the later additions never delete the
    // borrowed entities.
    scratch.setOwner(false);
    scratch.clear();
    const auto& list = all.getEntityList();
    // Indices match bound because both follow the container's order; the container must not change
    // between building the bounds and filling.
    for (std::size_t i : picks) scratch.addEntity(list[i]);
}

// Runs the query on the entities whose bound may reach the answer.
SnapAnswer snapPruned(DV_EntityContainer& all, DV_EntityContainer& scratch,
                      const std::vector<double>& bound, const SnapQuery& query) {
    snapFill(scratch, all, snapProbe(bound));
    const SnapAnswer first = query(scratch);
    scratch.clear();
    // With no answer among the probed entities, the whole container is queried.
    if (!first.point.valid || first.dist >= DV_Tolerance::NoDistance) return query(all);
    // A hair of slack for rounding in the bounds.
    const double limit = first.dist * (1.0 + DV_Tolerance::Fine) + DV_Tolerance::Fine;
    std::vector<std::size_t> picks;
    // Every unbounded entity and every one whose bound lies within the limit is asked; e.g. a
    // probe distance of 10 gives a limit of 10 + 11 Fine.
    for (std::size_t i = 0; i < bound.size(); ++i)
        if (bound[i] == snapUnbounded || bound[i] <= limit) picks.push_back(i);
    // When nothing was pruned, the container itself is queried rather than a full copy.
    if (picks.size() == bound.size()) return query(all);
    snapFill(scratch, all, picks);
    const SnapAnswer a = query(scratch);
    scratch.clear();
    return a;
}

}  // namespace

// pImpl and the indicator are allocated here; the scratch container is made on first use.
DV_Snapper::DV_Snapper(DV_EntityContainer* container, DV_GraphicView* graphicView)
    : container(container),
      graphicView(graphicView),
      pImpl(new SnapPoints),
      indicator(new DV_SnapIndicator) {}

DV_Snapper::~DV_Snapper() {
    snapperUi()->releaseSnapOptions(&distance, &middlePoints);
    delete pImpl->scratch;
}

void DV_Snapper::init() {
    // Without a view, the current snap mode is kept.
    if (graphicView) snapMode = graphicView->getDefaultSnapMode();
    caughtEntity = nullptr;
    pImpl->snapSpot = DV_Vector(false);
    pImpl->snapCoord = DV_Vector(false);
    distance = 1.0;

    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/Appearance"));
    // The indicator switches are stored as numbers; any non-zero value shows them.
    indicator->linesShown = s->readNumEntry(QStringLiteral("/indicator_lines_state"), 1) != 0;
    indicator->linesType = s->readEntry(QStringLiteral("/indicator_lines_type"), QStringLiteral("Crosshair"));
    indicator->shapeShown = s->readNumEntry(QStringLiteral("/indicator_shape_state"), 1) != 0;
    indicator->shapeType = s->readEntry(QStringLiteral("/indicator_shape_type"), QStringLiteral("Circle"));
    s->endGroup();
    s->beginGroup(QStringLiteral("Colors"));
    // QColor parses the stored colour string, and that one colour serves both the lines and the
    // shape.
    const QColor c(s->readEntry(QStringLiteral("/snap_indicator"), QStringLiteral("#FFC200")));
    s->endGroup();

    const DV_Color colour(c.red(), c.green(), c.blue());
    // Lines are dashed with a screen width of zero, and the shape is solid with a width of one.
    indicator->linesPen = DV_Pen(colour, DV2::Width000, DV2::DashLine2);
    indicator->linesPen.setScreenWidth(0.0);
    indicator->shapePen = DV_Pen(colour, DV2::Width000, DV2::SolidLine);
    indicator->shapePen.setScreenWidth(1.0);

    // The range, in the units getSnapRange returns, is truncated to int.
    catchRange = int(getSnapRange());
}

void DV_Snapper::finish() {
    // Once this is set, drawSnapIndicator only clears the overlay.
    finished = true;
    snapperUi()->releaseSnapOptions(&distance, &middlePoints);
    if (!graphicView) return;
    if (DV_EntityContainer* overlay = graphicView->getOverlayContainer(DV_GraphicView::OverlaySnapper))
        overlay->clear();
    graphicView->redraw(DV_GraphicView::RedrawOverlay);
}

void DV_Snapper::suspend() {
    // With the spot invalid, the next drawSnapIndicator, such as the one resume calls, clears the
    // overlay and draws nothing.
    pImpl->snapSpot = DV_Vector(false);
    pImpl->snapCoord = DV_Vector(false);
}

void DV_Snapper::resume() { drawSnapIndicator(); }

void DV_Snapper::setSnapMode(const DV_SnapMode& mode) {
    snapMode = mode;
    // The UI is asked for the distance and middle options, each with the matching flag of the new
    // mode.
    snapperUi()->requestSnapDistOptions(distance, snapMode.snapDistance);
    snapperUi()->requestSnapMiddleOptions(middlePoints, snapMode.snapMiddle);
}

DV_Vector DV_Snapper::getSnapCoord() const { return pImpl->snapCoord; }
DV_Vector DV_Snapper::getSnapSpot() const { return pImpl->snapSpot; }

double DV_Snapper::getSnapRange() const {
    if (graphicView && graphicView->getGrid()) {
        // Half the grid cell's diagonal; e.g. a 10 by 10 cell gives about 7.07.
        const double half = (graphicView->getGrid()->getCellVector() * 0.5).magnitude();
        if (half > 0.0) return half;
        // No grid worked out yet for this zoom: 20 pixels, as without a view.
        return graphicView->screenToGraphDX(20);
    }
    // Without a view the range is a flat 20.
    return 20.0;
}

DV_Vector DV_Snapper::relativeZero() const {
    if (graphicView) return graphicView->getRelativeZero();
    return DV_Vector(false);
}

DV_EntityContainer* DV_Snapper::pruneScratch() {
    // Made on first use and non-owning, so the entities lent to it stay with the main container.
    if (!pImpl->scratch) pImpl->scratch = new DV_EntityContainer(nullptr, false);
    return pImpl->scratch;
}

DV_Vector DV_Snapper::snapPointQuery(const DV_Vector& coord, PointKind kind) {
    if (!container) return DV_Vector(false);
    DV_EntityContainer& all = *container;
    // Each query captures coord and this by reference and is used only within this call.
    SnapQuery query;
    switch (kind) {
    case PointKind::Endpoint:
        query = [&](DV_EntityContainer& c) {
            SnapAnswer a;
            a.point = c.closestEndpoint(coord, &a.dist);
            return a;
        };
        break;
    case PointKind::Center:
        query = [&](DV_EntityContainer& c) {
            SnapAnswer a;
            a.point = c.closestCenter(coord, &a.dist);
            return a;
        };
        break;
    case PointKind::Middle:
        query = [&](DV_EntityContainer& c) {
            SnapAnswer a;
            a.point = c.getNearestMiddle(coord, &a.dist, middlePoints);
            return a;
        };
        break;
    default:
        return DV_Vector(false);
    }
    // Below 512 entities the whole container is scanned directly.
    if (all.count() < snapPruneMinimum) return query(all).point;
    // Centre queries use the centre bounds, which for arcs, circles and multi-arcs may be smaller
    // than the shape bounds.
    const std::vector<double>& bound = pruneBounds(coord, kind == PointKind::Center);
    return snapPruned(all, *pruneScratch(), bound, query).point;
}

// The entity nearest the coordinate at the level, as the container's own search finds it.
const std::vector<double>& DV_Snapper::pruneBounds(const DV_Vector& coord, bool centres) {
    PruneCache& c = pImpl->prune;
    const std::size_t n = container->count();
    // The cache is reused only for the same coordinate and entity count, and only if holdBounds
    // was set when it was filled, which is within one snapPoint call.
    const bool fresh = c.valid && c.at == coord && c.shape.size() == n;
    if (!fresh) {
        c.shape.clear();
        c.shape.reserve(n);
        for (const DV_Entity* e : *container) c.shape.push_back(snapShapeBound(e, coord));
        c.centre.clear();
        c.at = coord;
        c.valid = pImpl->holdBounds;
    }
    if (!centres) return c.shape;
    // Centre bounds are filled on first request for this coordinate and dropped whenever the shape
    // bounds are rebuilt.
    if (c.centre.size() != n) {
        c.centre.clear();
        c.centre.reserve(n);
        for (const DV_Entity* e : *container) c.centre.push_back(snapCentreBound(e, coord));
    }
    // The returned reference points into the cache and holds until the next rebuild.
    return c.centre;
}

// Fills the shared scratch container with candidates and returns it, or nullptr when the probe
// finds nothing. The caller must clear it after use.
DV_EntityContainer* DV_Snapper::nearEntities(const DV_Vector& coord, DV2::ResolveLevel level,
                                             DV_Entity* alsoTouching) {
    DV_EntityContainer& all = *container;
    const std::vector<double>& bound = pruneBounds(coord, false);
    DV_EntityContainer* scratch = pruneScratch();
    // Upper bound from a probe, then every entity that may be as near.
    snapFill(*scratch, all, snapProbe(bound));
    DV_Entity* found = nullptr;
    // The nearest distance among the probed entities, at the given resolve level, is the upper
    // bound.
    const double d = scratch->getDistanceToPoint(coord, &found, level, DV_Tolerance::NoDistance);
    scratch->clear();
    if (!found || d >= DV_Tolerance::NoDistance) return nullptr;
    const double limit = d * (1.0 + DV_Tolerance::Fine) + DV_Tolerance::Fine;
    DV_Vector lo(false), hi(false);
    if (alsoTouching && alsoTouching->hasValidBounds()) {
        // alsoTouching's box is padded by Coarse plus Fine times its diagonal. Every entity whose
        // box overlaps the padded box is then added too.
        const double pad = DV_Tolerance::Coarse +
                           DV_Tolerance::Fine * (alsoTouching->getMax() - alsoTouching->getMin()).magnitude();
        lo = alsoTouching->getMin() - DV_Vector(pad, pad);
        hi = alsoTouching->getMax() + DV_Vector(pad, pad);
    }
    const auto& list = all.getEntityList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        bool take = bound[i] == snapUnbounded || bound[i] <= limit;
        if (!take && lo.valid) {
            const DV_Entity* e = list[i];
            take = !(e->getMax().x < lo.x || e->getMin().x > hi.x || e->getMax().y < lo.y
                     || e->getMin().y > hi.y);
        }
        if (take) scratch->addEntity(list[i]);
    }
    return scratch;
}

DV_Vector DV_Snapper::snapEndpoint(const DV_Vector& coord) { return snapPointQuery(coord, PointKind::Endpoint); }

DV_Vector DV_Snapper::snapCenter(const DV_Vector& coord) { return snapPointQuery(coord, PointKind::Center); }

DV_Vector DV_Snapper::snapMiddle(const DV_Vector& coord) { return snapPointQuery(coord, PointKind::Middle); }

DV_Vector DV_Snapper::snapDist(const DV_Vector& coord) {
    if (!container) return DV_Vector(false);
    // Small containers, and cases with no candidate set, fall back to the whole container.
    if (container->count() < snapPruneMinimum) return container->getNearestDist(distance, coord);
    DV_EntityContainer* near = nearEntities(coord, DV2::ResolveNone, nullptr);
    if (!near) return container->getNearestDist(distance, coord);
    const DV_Vector p = near->getNearestDist(distance, coord);
    near->clear();
    return p;
}

DV_Vector DV_Snapper::snapIntersection(const DV_Vector& coord) {
    if (!container) return DV_Vector(false);
    if (container->count() < snapPruneMinimum) return container->nearestIntersection(coord);
    // Intersections with the nearest entity lie inside its box: only entities whose box
    // touches it can take part.
    DV_Entity* nearest = nullptr;
    {
        // The first pass finds the nearest entity among the candidates. The second pass rebuilds
        // the candidates with every entity whose box touches that entity's box.
        DV_EntityContainer* near = nearEntities(coord, DV2::ResolveAllButTextImage, nullptr);
        if (!near) return container->nearestIntersection(coord);
        near->getDistanceToPoint(coord, &nearest, DV2::ResolveAllButTextImage, DV_Tolerance::NoDistance);
        near->clear();
    }
    // With no nearest entity found, the whole container answers.
    if (!nearest) return container->nearestIntersection(coord);
    DV_EntityContainer* near = nearEntities(coord, DV2::ResolveAllButTextImage, nearest);
    const DV_Vector p = near->nearestIntersection(coord);
    near->clear();
    return p;
}

DV_Vector DV_Snapper::snapOnEntity(const DV_Vector& coord) {
    if (!container) return DV_Vector(false);
    // Each path hands caughtEntity to the query to receive the entity found.
    if (container->count() < snapPruneMinimum)
        return container->getNearestPointOnEntity(coord, true, nullptr, &caughtEntity);
    DV_EntityContainer* near = nearEntities(coord, DV2::ResolveNone, nullptr);
    if (!near) return container->getNearestPointOnEntity(coord, true, nullptr, &caughtEntity);
    const DV_Vector p = near->getNearestPointOnEntity(coord, true, nullptr, &caughtEntity);
    near->clear();
    return p;
}

DV_Vector DV_Snapper::snapGrid(const DV_Vector& coord) {
    if (!graphicView || !graphicView->getGrid()) return DV_Vector(false);
    return graphicView->getGrid()->snapGrid(coord);
}

DV_Vector DV_Snapper::snapFreeCoord(const DV_Vector& coord) {
    // A free coordinate catches no entity.
    caughtEntity = nullptr;
    return coord;
}

DV_Vector DV_Snapper::restrictHorizontal(const DV_Vector& coord) {
    // Keeps x and takes y from the relative zero; e.g. a zero of (2, 3) and a coord of (7, 9) give
    // (7, 3).
    const DV_Vector r = relativeZero();
    return DV_Vector(coord.x, r.y);
}

DV_Vector DV_Snapper::restrictVertical(const DV_Vector& coord) {
    const DV_Vector r = relativeZero();
    return DV_Vector(r.x, coord.y);
}

DV_Vector DV_Snapper::restrictOrthogonal(const DV_Vector& coord) {
    const DV_Vector h = restrictHorizontal(coord);
    const DV_Vector v = restrictVertical(coord);
    // Picks the nearer of the two; on a tie the vertical one wins.
    return coord.distanceTo(h) < coord.distanceTo(v) ? h : v;
}

void DV_Snapper::reportCoordinate() {
    // Draws the indicator first, then sends the UI the absolute coordinate and its offset from the
    // relative zero.
    drawSnapIndicator();
    const DV_Vector r = relativeZero();
    DV_Vector rel = pImpl->snapCoord - r;
    snapperUi()->updateCoordinateWidget(pImpl->snapCoord, rel, false);
}

DV_Vector DV_Snapper::snapToCoord(const DV_Vector& coord, bool setSpot) {
    // An invalid coord changes nothing. With setSpot false only the spot moves, while the
    // indicator is drawn at the old snapCoord.
    if (coord.valid) {
        pImpl->snapSpot = coord;
        if (setSpot) pImpl->snapCoord = coord;
        reportCoordinate();
    }
    return coord;
}

DV_Vector DV_Snapper::snapPoint(QMouseEvent* e) {
    // Starts invalid, so both the early return and the candidate search begin from no spot.
    pImpl->snapSpot = DV_Vector(false);
    if (!e) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Snapper::snapPoint: event is nullptr");
        return pImpl->snapSpot;
    }
    // Without a view, the event's local position is used as it is.
    DV_Vector m = graphicView ? graphicView->screenToGraph(DV_Vector(e->localPos().x(), e->localPos().y()))
                              : DV_Vector(e->localPos().x(), e->localPos().y());
    double best = 1e20;
    DV_Vector& spot = pImpl->snapSpot;
    // One pass over the entities serves every kind of this call.
    pImpl->prune.valid = false;
    pImpl->holdBounds = true;
    auto consider = [&](const DV_Vector& c) {
        const double d = m.squaredTo(c);
        // Squared distances order the same as distances. Only a strictly smaller one replaces the
        // spot, so on a tie the kind asked earlier wins, endpoints first.
        if (d < best) {
            best = d;
            spot = c;
        }
    };

    if (snapMode.snapEndpoint) consider(snapEndpoint(m));
    if (snapMode.snapCenter) consider(snapCenter(m));
    if (snapMode.snapMiddle) {
        // The UI is asked for the middle and distance options on every call where that kind is
        // enabled.
        snapperUi()->requestSnapMiddleOptions(middlePoints, true);
        consider(snapMiddle(m));
    }
    if (snapMode.snapDistance) {
        snapperUi()->requestSnapDistOptions(distance, true);
        consider(snapDist(m));
    }
    if (snapMode.snapIntersection) consider(snapIntersection(m));
    if (snapMode.snapOnEntity) {
        // On-entity snap is asked only when the best spot so far lies farther than
        // onEntityThreshold; e.g. a threshold of 1 and an endpoint 0.5 away skip it.
        const double d = spot.valid ? spot.distanceTo(m) : DV_Tolerance::NoDistance;
        if (d > snapMode.onEntityThreshold) consider(snapOnEntity(m));
    }
    if (snapMode.snapGrid) consider(snapGrid(m));

    // Released here, so snap calls made outside snapPoint rebuild their bounds each time.
    pImpl->holdBounds = false;
    pImpl->prune.valid = false;

    // With no candidate, the mouse position itself is the spot.
    if (!spot.valid) {
        spot = m;
    } else if (snapMode.snapFree) {
        // With free snap, a spot more than half a grid cell away in x or y gives way to the mouse;
        // e.g. a 10 by 10 cell and a spot 6 units to the side. Without a grid, any offset does.
        const DV_Vector d = m - spot;
        DV_Vector h(0.0, 0.0);
        if (graphicView && graphicView->getGrid()) h = graphicView->getGrid()->getCellVector() * 0.5;
        if (std::fabs(d.x) > std::fabs(h.x) || std::fabs(d.y) > std::fabs(h.y)) spot = m;
    }

    // The restriction is applied to the spot about the relative zero: horizontal keeps the spot's
    // x, vertical keeps its y.
    const DV_Vector r = relativeZero();
    const DV_Vector u(r.x, spot.y);
    const DV_Vector w(spot.x, r.y);
    switch (snapMode.restriction) {
    case DV2::RestrictHorizontal: pImpl->snapCoord = w; break;
    case DV2::RestrictVertical: pImpl->snapCoord = u; break;
    // Orthogonal takes whichever result is nearer the mouse, and the horizontal one on a tie.
    case DV2::RestrictOrthogonal: pImpl->snapCoord = m.distanceTo(w) <= m.distanceTo(u) ? w : u; break;
    default: pImpl->snapCoord = spot; break;
    }

    // The indicator and the coordinate widget are updated only for a valid spot.
    if (spot.valid) reportCoordinate();
    return pImpl->snapCoord;
}

DV_Vector DV_Snapper::snapFree(QMouseEvent* e) {
    if (!e) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Snapper::snapFree: event is nullptr");
        return DV_Vector(false);
    }
    // No snapping here: the position is only converted, and the indicator lines are switched on.
    const DV_Vector p(e->localPos().x(), e->localPos().y());
    pImpl->snapSpot = graphicView ? graphicView->screenToGraph(p) : p;
    pImpl->snapCoord = pImpl->snapSpot;
    indicator->linesShown = true;
    return pImpl->snapCoord;
}

DV_Vector DV_Snapper::snapToAngle(const DV_Vector& c, const DV_Vector& p, double step) {
    // Angle snapping is skipped under a restriction or grid snap, and c comes back unchanged.
    if (snapMode.restriction != DV2::RestrictNothing || snapMode.snapGrid) return c;
    const double a = p.angleTo(c) * 180.0 / DV_Math::Pi;
    // remainder rounds to the nearest multiple of step; e.g. a step of 15 turns 37 degrees into 30
    // and 38 into 45.
    const double snapped = (a - std::remainder(a, step)) * DV_Math::Pi / 180.0;
    // q keeps c's distance from p along the snapped angle.
    const DV_Vector q = p + DV_Vector::polar(p.distanceTo(c), snapped);
    if (snapMode.snapOnEntity) {
        // With on-entity snap, the result is the intersection along that angle from q; an invalid
        // result still replaces the spot.
        DV_Vector t = container ? container->nearestIntersectionAlong(q, snapped) : DV_Vector(false);
        pImpl->snapSpot = t;
        if (t.valid) {
            pImpl->snapCoord = t;
            reportCoordinate();
        }
        return t;
    }
    if (q.valid) {
        pImpl->snapSpot = q;
        pImpl->snapCoord = q;
        reportCoordinate();
    }
    return q;
}

DV_Entity* DV_Snapper::catchEntity(const DV_Vector& pos, DV2::ResolveLevel level) {
    DV_DEBUG::instance()->printDebug("DV_Snapper::catchEntity");
    if (!container) return nullptr;
    double dist = 0.0;
    DV_Entity* e = container->nearestEntity(pos, &dist, level);
    // Caught only within getSnapRange; the index serves only the debug message.
    if (e && getSnapRange() >= dist) {
        const int index = e->getParent() ? e->getParent()->findEntity(e) : -1;
        DV_DEBUG::instance()->printDebug("DV_Snapper::catchEntity: found: %d", index);
        return e;
    }
    DV_DEBUG::instance()->printDebug("DV_Snapper::catchEntity: not found");
    return nullptr;
}

DV_Entity* DV_Snapper::catchEntity(const DV_Vector& pos, DV2::EntityType type,
                                   DV2::ResolveLevel level) {
    DV_DEBUG::instance()->printDebug("DV_Snapper::catchEntity");
    if (!container) return nullptr;
    // A non-owning list of candidates; the entities stay with the container.
    DV_EntityContainer candidates(nullptr, false);
    // For these container-like types, an entity also counts when any ancestor has the type, so the
    // parts themselves become candidates.
    const bool containerType = type == DV2::EntityContainer || type == DV2::EntityPolyline
                               || type == DV2::EntitySpline;
    for (DV_Entity* e = container->iterateFirst(level); e; e = container->iterateNext(level)) {
        if (!e->isVisible()) continue;
        if (e->entityType() == type) {
            candidates.addEntity(e);
        } else if (containerType) {
            for (DV_Entity* p = e->getParent(); p; p = p->getParent()) {
                if (p->entityType() == type) {
                    candidates.addEntity(e);
                    break;
                }
            }
        }
    }
    if (candidates.count() == 0) return nullptr;
    double dist = 0.0;
    // The nearest candidate is then measured as it stands, without resolving further.
    DV_Entity* e = candidates.nearestEntity(pos, &dist, DV2::ResolveNone);
    if (e && getSnapRange() >= dist) {
        const int index = e->getParent() ? e->getParent()->findEntity(e) : -1;
        DV_DEBUG::instance()->printDebug("DV_Snapper::catchEntity: found: %d", index);
        return e;
    }
    DV_DEBUG::instance()->printDebug("DV_Snapper::catchEntity: not found");
    return nullptr;
}

namespace {
DV_Vector snapperEventPos(DV_GraphicView* view, QMouseEvent* e) {
    // Dereferences e; every caller checks it first.
    if (!view) return DV_Vector(e->x(), e->y());
    return DV_Vector(view->screenToGraphX(e->x()), view->screenToGraphY(e->y()));
}
}  // namespace

DV_Entity* DV_Snapper::catchEntity(QMouseEvent* e, DV2::ResolveLevel level) {
    if (!e) return nullptr;
    return catchEntity(snapperEventPos(graphicView, e), level);
}

DV_Entity* DV_Snapper::catchEntity(QMouseEvent* e, DV2::EntityType type, DV2::ResolveLevel level) {
    if (!e) return nullptr;
    return catchEntity(snapperEventPos(graphicView, e), type, level);
}

DV_Entity* DV_Snapper::catchEntity(QMouseEvent* e, const QList<DV2::EntityType>& types,
                                   DV2::ResolveLevel level) {
    if (!e) return nullptr;
    const DV_Vector pos = snapperEventPos(graphicView, e);
    // An empty list accepts any type.
    if (types.isEmpty()) return catchEntity(pos, level);
    DV_EntityContainer found(nullptr, false);
    // Each type runs its own scan over the container, and the nearest of the hits from all types
    // is returned.
    for (DV2::EntityType t : types)
        if (DV_Entity* hit = catchEntity(pos, t, level)) found.addEntity(hit);
    if (found.count() == 0) return nullptr;
    DV_Entity* nearest = nullptr;
    found.getDistanceToPoint(pos, &nearest, DV2::ResolveNone, DV_Tolerance::NoDistance);
    return nearest;
}

void DV_Snapper::clearSnapIndicator() {
    if (!graphicView) return;
    if (DV_EntityContainer* overlay = graphicView->getOverlayContainer(DV_GraphicView::OverlaySnapper))
        overlay->clear();
    graphicView->redraw(DV_GraphicView::RedrawOverlay);
}

void DV_Snapper::drawSnapIndicator() {
    if (!graphicView) return;
    DV_EntityContainer* overlay = graphicView->getOverlayContainer(DV_GraphicView::OverlaySnapper);
    if (!overlay) return;
    // Cleared first, so an old indicator vanishes even when nothing new is drawn.
    overlay->clear();
    if (finished || !pImpl->snapSpot.valid) return;

    const DV_Vector& sc = pImpl->snapCoord;
    // Line ends are screen values from the graphToScreen calls, while the circle and the point are
    // placed at snapCoord itself.
    const double gx = graphicView->graphToScreenX(sc.x);
    const double gy = graphicView->graphToScreenY(sc.y);
    const double W = graphicView->getWidth();
    const double H = graphicView->getHeight();
    auto line = [&](const DV_Pen& pen, double x1, double y1, double x2, double y2) {
        auto* l = new DV_OverlayLine(nullptr, DV_LineData(DV_Vector(x1, y1), DV_Vector(x2, y2)));
        l->setPen(pen);
        overlay->addEntity(l);
    };

    if (indicator->linesShown) {
        const QString& type = indicator->linesType;
        const DV_Pen& pen = indicator->linesPen;
        if (type == QLatin1String("Crosshair")) {
            line(pen, 0, gy, W, gy);
            line(pen, gx, 0, gx, H);
        } else if (type == QLatin1String("Crosshair2")) {
            // Crosshair2 leaves a 16-unit gap on each side of the point.
            line(pen, 0, gy, gx - 16, gy);
            line(pen, gx + 16, gy, W, gy);
            line(pen, gx, 0, gx, gy - 16);
            line(pen, gx, gy + 16, gx, H);
        } else if (type == QLatin1String("Isometric")) {
            const DV_Vector P = graphicView->graphToScreen(sc);
            // Isometric lines run at 30 and 150 degrees; crosshair type 0 uses 30 and 90, type 2
            // uses 150 and 90. Each line reaches W + H either way from the point, so it crosses
            // the whole view.
            double a1 = DV_Math::Pi / 6.0, a2 = 5.0 * DV_Math::Pi / 6.0;
            const int ct = graphicView->getCrosshairType();
            if (ct == 0) a2 = DV_Math::HalfPi;
            else if (ct == 2) a1 = 5.0 * DV_Math::Pi / 6.0, a2 = DV_Math::HalfPi;
            for (double a : {a1, a2}) {
                const DV_Vector v = DV_Vector(std::cos(a), std::sin(a)) * (W + H);
                line(pen, P.x - v.x, P.y - v.y, P.x + v.x, P.y + v.y);
            }
        } else if (type == QLatin1String("Spiderweb")) {
            // Spiderweb draws a line from each corner of the view to the point.
            line(pen, 0, 0, gx, gy);
            line(pen, 0, H, gx, gy);
            line(pen, W, 0, gx, gy);
            line(pen, W, H, gx, gy);
        }
    }
    if (indicator->shapeShown) {
        const QString& type = indicator->shapeType;
        const DV_Pen& pen = indicator->shapePen;
        if (type == QLatin1String("Circle")) {
            // The radius is 4 divided by the view's x factor, around snapCoord.
            const double r = 4.0 / graphicView->getFactor().x;
            auto* c = new DV_Circle(nullptr, DV_CircleData(sc, r, 0.0, 360.0));
            c->setPen(pen);
            overlay->addEntity(c);
        } else if (type == QLatin1String("Point")) {
            auto* p = new DV_Point(nullptr, DV_PointData(sc));
            p->setPen(pen);
            overlay->addEntity(p);
        } else if (type == QLatin1String("Square")) {
            // A square 12 units across, centred on the point.
            line(pen, gx - 6, gy + 6, gx + 6, gy + 6);
            line(pen, gx + 6, gy + 6, gx + 6, gy - 6);
            line(pen, gx + 6, gy - 6, gx - 6, gy - 6);
            line(pen, gx - 6, gy - 6, gx - 6, gy + 6);
        }
    }
    graphicView->redraw(DV_GraphicView::RedrawOverlay);
}
