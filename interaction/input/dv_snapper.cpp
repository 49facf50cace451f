#include "interaction/input/dv_snapper.h"

#include <QColor>
#include <QMouseEvent>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_overlay.h"
#include "engine/entities/dv_point.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"
#include "interaction/view/dv_viewgrid.h"

// ---- DV_SnapMode ----

int DV_SnapMode::toInt() const {
    int v = 0;
    if (snapIntersection) v |= 1;
    if (snapOnEntity) v |= 2;
    if (snapCenter) v |= 4;
    if (snapDistance) v |= 8;
    if (snapMiddle) v |= 16;
    if (snapEndpoint) v |= 32;
    if (snapGrid) v |= 64;
    if (snapFree) v |= 128;
    if (reservedFlag) v |= 0x400;
    switch (restriction) {
    case DV2::RestrictHorizontal: v |= 0x100; break;
    case DV2::RestrictVertical: v |= 0x200; break;
    case DV2::RestrictOrthogonal: v |= 0x300; break;
    default: break;
    }
    return v;
}

DV_SnapMode DV_SnapMode::fromInt(int v) {
    DV_SnapMode m;
    m.snapIntersection = v & 1;
    m.snapOnEntity = v & 2;
    m.snapCenter = v & 4;
    m.snapDistance = v & 8;
    m.snapMiddle = v & 16;
    m.snapEndpoint = v & 32;
    m.snapGrid = v & 64;
    m.snapFree = v & 128;
    m.reservedFlag = v & 0x400;
    switch (v & 0x300) {
    case 0x100: m.restriction = DV2::RestrictHorizontal; break;
    case 0x200: m.restriction = DV2::RestrictVertical; break;
    case 0x300: m.restriction = DV2::RestrictOrthogonal; break;
    default: m.restriction = DV2::RestrictNothing; break;
    }
    return m;
}

DV_SnapMode& DV_SnapMode::clear() {
    const double threshold = onEntityThreshold;
    *this = DV_SnapMode();
    onEntityThreshold = threshold;
    return *this;
}

bool DV_SnapMode::operator==(const DV_SnapMode& o) const {
    return snapIntersection == o.snapIntersection && snapOnEntity == o.snapOnEntity
           && snapCenter == o.snapCenter && snapDistance == o.snapDistance
           && snapMiddle == o.snapMiddle && snapEndpoint == o.snapEndpoint
           && snapGrid == o.snapGrid && snapFree == o.snapFree
           && reservedFlag == o.reservedFlag && restriction == o.restriction;
}

// ---- DV_Snapper ----

namespace {

constexpr double snapNoDistance = 1e10;

DV_DialogFactoryInterface* snapperUi() {
    return DV_DialogFactory::instance()->getFactoryObject();
}

}  // namespace

DV_Snapper::DV_Snapper(DV_EntityContainer* container, DV_GraphicView* graphicView)
    : container(container),
      graphicView(graphicView),
      pImpl(new SnapPoints),
      indicator(new DV_SnapIndicator) {}

DV_Snapper::~DV_Snapper() = default;

void DV_Snapper::init() {
    if (graphicView) snapMode = graphicView->getDefaultSnapMode();
    caughtEntity = nullptr;
    pImpl->snapSpot = DV_Vector(false);
    pImpl->snapCoord = DV_Vector(false);
    distance = 1.0;

    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/Appearance"));
    indicator->linesShown = s->readNumEntry(QStringLiteral("/indicator_lines_state"), 1) != 0;
    indicator->linesType = s->readEntry(QStringLiteral("/indicator_lines_type"), QStringLiteral("Crosshair"));
    indicator->shapeShown = s->readNumEntry(QStringLiteral("/indicator_shape_state"), 1) != 0;
    indicator->shapeType = s->readEntry(QStringLiteral("/indicator_shape_type"), QStringLiteral("Circle"));
    s->endGroup();
    s->beginGroup(QStringLiteral("Colors"));
    const QColor c(s->readEntry(QStringLiteral("/snap_indicator"), QStringLiteral("#FFC200")));
    s->endGroup();

    const DV_Color colour(c.red(), c.green(), c.blue());
    indicator->linesPen = DV_Pen(colour, DV2::Width000, DV2::DashLine2);
    indicator->linesPen.setScreenWidth(0.0);
    indicator->shapePen = DV_Pen(colour, DV2::Width000, DV2::SolidLine);
    indicator->shapePen.setScreenWidth(1.0);

    catchRange = int(getSnapRange());
}

void DV_Snapper::finish() {
    finished = true;
    if (!graphicView) return;
    if (DV_EntityContainer* overlay = graphicView->getOverlayContainer(DV_GraphicView::OverlaySnapper))
        overlay->clear();
    graphicView->redraw(DV_GraphicView::RedrawOverlay);
}

void DV_Snapper::suspend() {
    pImpl->snapSpot = DV_Vector(false);
    pImpl->snapCoord = DV_Vector(false);
}

void DV_Snapper::resume() { drawSnapIndicator(); }

void DV_Snapper::setSnapMode(const DV_SnapMode& mode) {
    snapMode = mode;
    snapperUi()->requestSnapDistOptions(distance, snapMode.snapDistance);
    snapperUi()->requestSnapMiddleOptions(middlePoints, snapMode.snapMiddle);
}

DV_Vector DV_Snapper::getSnapCoord() const { return pImpl->snapCoord; }
DV_Vector DV_Snapper::getSnapSpot() const { return pImpl->snapSpot; }

double DV_Snapper::getSnapRange() const {
    if (graphicView && graphicView->getGrid())
        return (graphicView->getGrid()->getCellVector() * 0.5).magnitude();
    return 20.0;
}

DV_Vector DV_Snapper::relativeZero() const {
    if (graphicView) return graphicView->getRelativeZero();
    return DV_Vector(false);
}

DV_Vector DV_Snapper::snapEndpoint(const DV_Vector& coord) {
    return container ? container->closestEndpoint(coord) : DV_Vector(false);
}

DV_Vector DV_Snapper::snapCenter(const DV_Vector& coord) {
    return container ? container->closestCenter(coord) : DV_Vector(false);
}

DV_Vector DV_Snapper::snapMiddle(const DV_Vector& coord) {
    return container ? container->getNearestMiddle(coord, nullptr, middlePoints) : DV_Vector(false);
}

DV_Vector DV_Snapper::snapDist(const DV_Vector& coord) {
    return container ? container->getNearestDist(distance, coord) : DV_Vector(false);
}

DV_Vector DV_Snapper::snapIntersection(const DV_Vector& coord) {
    return container ? container->nearestIntersection(coord) : DV_Vector(false);
}

DV_Vector DV_Snapper::snapOnEntity(const DV_Vector& coord) {
    if (!container) return DV_Vector(false);
    return container->getNearestPointOnEntity(coord, true, nullptr, &caughtEntity);
}

DV_Vector DV_Snapper::snapGrid(const DV_Vector& coord) {
    if (!graphicView || !graphicView->getGrid()) return DV_Vector(false);
    return graphicView->getGrid()->snapGrid(coord);
}

DV_Vector DV_Snapper::snapFreeCoord(const DV_Vector& coord) {
    caughtEntity = nullptr;
    return coord;
}

DV_Vector DV_Snapper::restrictHorizontal(const DV_Vector& coord) {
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
    return coord.distanceTo(h) < coord.distanceTo(v) ? h : v;
}

void DV_Snapper::reportCoordinate() {
    drawSnapIndicator();
    const DV_Vector r = relativeZero();
    DV_Vector rel = pImpl->snapCoord - r;
    snapperUi()->updateCoordinateWidget(pImpl->snapCoord, rel, false);
}

DV_Vector DV_Snapper::snapToCoord(const DV_Vector& coord, bool setSpot) {
    if (coord.valid) {
        pImpl->snapSpot = coord;
        if (setSpot) pImpl->snapCoord = coord;
        reportCoordinate();
    }
    return coord;
}

DV_Vector DV_Snapper::snapPoint(QMouseEvent* e) {
    pImpl->snapSpot = DV_Vector(false);
    if (!e) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Snapper::snapPoint: event is nullptr");
        return pImpl->snapSpot;
    }
    DV_Vector m = graphicView ? graphicView->screenToGraph(DV_Vector(e->localPos().x(), e->localPos().y()))
                              : DV_Vector(e->localPos().x(), e->localPos().y());
    double best = 1e20;
    DV_Vector& spot = pImpl->snapSpot;
    auto consider = [&](const DV_Vector& c) {
        const double d = m.squaredTo(c);
        if (d < best) {
            best = d;
            spot = c;
        }
    };

    if (snapMode.snapEndpoint) consider(snapEndpoint(m));
    if (snapMode.snapCenter) consider(snapCenter(m));
    if (snapMode.snapMiddle) {
        snapperUi()->requestSnapMiddleOptions(middlePoints, true);
        consider(snapMiddle(m));
    }
    if (snapMode.snapDistance) {
        snapperUi()->requestSnapDistOptions(distance, true);
        consider(snapDist(m));
    }
    if (snapMode.snapIntersection) consider(snapIntersection(m));
    if (snapMode.snapOnEntity) {
        const double d = spot.valid ? spot.distanceTo(m) : snapNoDistance;
        if (d > snapMode.onEntityThreshold) consider(snapOnEntity(m));
    }
    if (snapMode.snapGrid) consider(snapGrid(m));

    if (!spot.valid) {
        spot = m;
    } else if (snapMode.snapFree) {
        const DV_Vector d = m - spot;
        DV_Vector h(0.0, 0.0);
        if (graphicView && graphicView->getGrid()) h = graphicView->getGrid()->getCellVector() * 0.5;
        if (std::fabs(d.x) > std::fabs(h.x) || std::fabs(d.y) > std::fabs(h.y)) spot = m;
    }

    const DV_Vector r = relativeZero();
    const DV_Vector u(r.x, spot.y);
    const DV_Vector w(spot.x, r.y);
    switch (snapMode.restriction) {
    case DV2::RestrictHorizontal: pImpl->snapCoord = w; break;
    case DV2::RestrictVertical: pImpl->snapCoord = u; break;
    case DV2::RestrictOrthogonal: pImpl->snapCoord = m.distanceTo(w) <= m.distanceTo(u) ? w : u; break;
    default: pImpl->snapCoord = spot; break;
    }

    if (spot.valid) reportCoordinate();
    return pImpl->snapCoord;
}

DV_Vector DV_Snapper::snapFree(QMouseEvent* e) {
    if (!e) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Snapper::snapFree: event is nullptr");
        return DV_Vector(false);
    }
    const DV_Vector p(e->localPos().x(), e->localPos().y());
    pImpl->snapSpot = graphicView ? graphicView->screenToGraph(p) : p;
    pImpl->snapCoord = pImpl->snapSpot;
    indicator->linesShown = true;
    return pImpl->snapCoord;
}

DV_Vector DV_Snapper::snapToAngle(const DV_Vector& c, const DV_Vector& p, double step) {
    if (snapMode.restriction != DV2::RestrictNothing || snapMode.snapGrid) return c;
    const double a = p.angleTo(c) * 180.0 / M_PI;
    const double snapped = (a - std::remainder(a, step)) * M_PI / 180.0;
    const DV_Vector q = p + DV_Vector::polar(p.distanceTo(c), snapped);
    if (snapMode.snapOnEntity) {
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
    DV_EntityContainer candidates(nullptr, false);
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
    if (types.isEmpty()) return catchEntity(pos, level);
    DV_EntityContainer found(nullptr, false);
    for (DV2::EntityType t : types)
        if (DV_Entity* hit = catchEntity(pos, t, level)) found.addEntity(hit);
    if (found.count() == 0) return nullptr;
    DV_Entity* nearest = nullptr;
    found.getDistanceToPoint(pos, &nearest, DV2::ResolveNone, snapNoDistance);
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
    overlay->clear();
    if (finished || !pImpl->snapSpot.valid) return;

    const DV_Vector& sc = pImpl->snapCoord;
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
            line(pen, 0, gy, gx - 16, gy);
            line(pen, gx + 16, gy, W, gy);
            line(pen, gx, 0, gx, gy - 16);
            line(pen, gx, gy + 16, gx, H);
        } else if (type == QLatin1String("Isometric")) {
            const DV_Vector P = graphicView->graphToScreen(sc);
            double a1 = M_PI / 6.0, a2 = 5.0 * M_PI / 6.0;
            const int ct = graphicView->getCrosshairType();
            if (ct == 0) a2 = M_PI / 2.0;
            else if (ct == 2) a1 = 5.0 * M_PI / 6.0, a2 = M_PI / 2.0;
            for (double a : {a1, a2}) {
                const DV_Vector v = DV_Vector(std::cos(a), std::sin(a)) * (W + H);
                line(pen, P.x - v.x, P.y - v.y, P.x + v.x, P.y + v.y);
            }
        } else if (type == QLatin1String("Spiderweb")) {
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
            const double r = 4.0 / graphicView->getFactor().x;
            auto* c = new DV_Circle(nullptr, DV_CircleData(sc, r, 0.0, 360.0));
            c->setPen(pen);
            overlay->addEntity(c);
        } else if (type == QLatin1String("Point")) {
            auto* p = new DV_Point(nullptr, DV_PointData(sc));
            p->setPen(pen);
            overlay->addEntity(p);
        } else if (type == QLatin1String("Square")) {
            line(pen, gx - 6, gy + 6, gx + 6, gy + 6);
            line(pen, gx + 6, gy + 6, gx + 6, gy - 6);
            line(pen, gx + 6, gy - 6, gx - 6, gy - 6);
            line(pen, gx - 6, gy - 6, gx - 6, gy + 6);
        }
    }
    graphicView->redraw(DV_GraphicView::RedrawOverlay);
}
