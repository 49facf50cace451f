/*
 * Measuring tools report the angle between two lines, a polygon's circumference and area, whether
 * a point lies inside the selected contour, the distance between two points, the distance from a
 * point to an entity, and the total length of the selection. Most tools run as a status machine: a
 * left click becomes an entity pick or a coordinate event, a right click calls init(status - 1) to
 * step back, and trigger() computes the value and prints it through the tool-support message.
 * Rubber-band lines are rebuilt on each move through deletePreview, preview->addEntity and
 * drawPreview. Lengths and angles go through the helpers below, so they follow the drawing's unit,
 * format and precision.
 */
#include "interaction/info/dv_actioninfo.h"

#include <QMouseEvent>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/geometry/dv_infoarea.h"
#include "engine/geometry/dv_information.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace is = DV_ToolSupport;

// The text goes in as the argument of a "%s" format, so a percent sign in it is printed as it
// stands.
void infoLog(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

// Lengths and angles in the drawing's own unit, format and precision.
QString infoLength(const DV_Graphic* g, double v) {
    // With no drawing attached, the raw number is printed with no unit or precision applied.
    if (!g) return QString::number(v);
    return DV_Units::formatLinear(v, g->getUnit(), g->getLinearFormat(), g->getLinearPrecision(), false);
}

QString infoAngle(const DV_Graphic* g, double a) {
    // Angles arrive in radians; with no drawing they are shown as plain degrees.
    if (!g) return QString::number(DV_Math::rad2deg(a));
    return DV_Units::formatAngle(a, g->getAngleFormat(), g->getAnglePrecision());
}

} // namespace

// ---- angle between two lines ----

struct DV_ActionInfoAngle::Points {
    // The points on each line nearest the picking clicks; they stay invalid until picked, and the
    // intersection is only filled in by trigger().
    DV_Vector point1{false};
    DV_Vector point2{false};
    DV_Vector intersection{false};
};

DV_ActionInfoAngle::DV_ActionInfoAngle(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Info Angle", container, graphicView), points(new Points) {
    setActionType(DV2::ActionInfoAngle);
}

DV_ActionInfoAngle::~DV_ActionInfoAngle() = default;

void DV_ActionInfoAngle::init(int s) { DV_ActionInterface::init(s); }

void DV_ActionInfoAngle::trigger() {
    infoLog("DV_ActionInfoAngle::trigger()");
    // entity1 and entity2 come from the status 0 and status 1 clicks; if either is missing,
    // nothing is reported.
    if (!entity1 || !entity2) return;
    const DV_VectorSolutions s = DV_Information::getIntersection(entity1, entity2, false);
    if (!s.hasValid()) {
        is::message(tr("Lines are parallel"));
        return;
    }
    // Only the first intersection is used; two lines meet in at most one point.
    points->intersection = s.get(0);
    const DV_Vector& c = points->intersection;
    if (!c.valid || !points->point1.valid || !points->point2.valid) return;
    const double a1 = c.angleTo(points->point1);
    const double a2 = c.angleTo(points->point2);
    // The signed angle from the first picked arm to the second.
    const double a = std::remainder(a2 - a1, DV_Math::TwoPi);
    // Example: arm angles of 10° and 350° give a2 - a1 = 340°, which remainder maps to -20°, so
    // the text reads "-20° or 340°". For 350° and 10° it gives 20° and a single value.
    QString text = infoAngle(graphic, a);
    if (a < 0.0) text += tr(" or ") + infoAngle(graphic, a + DV_Math::TwoPi);
    is::message(tr("Angle: %1").arg(text));
}

void DV_ActionInfoAngle::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        deletePreview();
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    const DV_Vector mouse = is::mouseGraph(graphicView, e);
    DV_Entity* hit = catchEntity(e, DV2::ResolveAll);
    if (status == 0) {
        // entity1 takes whatever was hit, but the status only advances when the hit is a line. A
        // click on anything else leaves the tool waiting for a first line.
        entity1 = hit;
        if (hit && hit->entityType() == DV2::EntityLine) {
            points->point1 = hit->getNearestPointOnEntity(mouse, true);
            setStatus(1);
        }
    } else if (status == 1) {
        entity2 = hit;
        if (hit && hit->entityType() == DV2::EntityLine) {
            points->point2 = hit->getNearestPointOnEntity(mouse, true);
            // Once the result is reported, the tool returns to status 0 for a fresh pair of lines.
            trigger();
            setStatus(0);
        }
    }
}

void DV_ActionInfoAngle::updateMouseButtonHints() {
    switch (status) {
    case 0: is::hints(tr("Specify first line"), tr("Cancel")); break;
    case 1: is::hints(tr("Specify second line"), tr("Back")); break;
    default: is::hints(QString(), QString()); break;
    }
}

void DV_ActionInfoAngle::updateMouseCursor() { is::setCursor(graphicView, DV2::SelectCursor); }

// ---- area ----

DV_ActionInfoArea::DV_ActionInfoArea(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Info Area", container, graphicView), area(new DV_InfoArea) {
    setActionType(DV2::ActionInfoArea);
}

DV_ActionInfoArea::~DV_ActionInfoArea() = default;

void DV_ActionInfoArea::init(int s) {
    DV_ActionInterface::init(s);
    // A return to status 0 empties the polygon and its preview. This happens after a right click
    // at status 1 and after trigger(), so each measurement starts empty.
    if (s == 0) {
        deletePreview();
        area->clear();
    }
}

void DV_ActionInfoArea::trigger() {
    infoLog("DV_ActionInfoArea::trigger()");
    showPolygon();
    init(0);
}

void DV_ActionInfoArea::showPolygon() {
    deletePreview();
    // With no points nothing is drawn. With two points only the segment is drawn and no figures
    // are printed. With one point the loop draws a zero-length line from the point to itself.
    const int n = area->size();
    if (n == 0) return;
    if (n == 2) {
        preview->addEntity(new DV_Line(preview, area->at(0), area->at(1)));
        drawPreview();
        return;
    }
    // The modulo closes the ring: for n = 3 the edges are 0-1, 1-2 and 2-0.
    for (int i = 0; i < n; ++i) preview->addEntity(new DV_Line(preview, area->at(i), area->at((i + 1) % n)));
    is::message(tr("Circumference: %1").arg(infoLength(graphic, area->getCircumference())));
    // Only the area is printed as a raw number, followed by the unit name; unit 0 is used when no
    // drawing is attached.
    is::message(tr("Area: %1 %2^2")
                    .arg(area->getArea())
                    .arg(DV_Units::unitName(graphic ? graphic->getUnit() : 0, true)));
    drawPreview();
}

void DV_ActionInfoArea::mouseMoveEvent(QMouseEvent* e) {
    const DV_Vector p = snapPoint(e);
    if (status != 1 || !p.valid) return;
    // The polygon closes through the mouse for the time of one redisplay.
    area->addPoint(p);
    showPolygon();
    area->removeLastPoint();
}

void DV_ActionInfoArea::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        init(status - 1);
    }
}

void DV_ActionInfoArea::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e) return;
    const DV_Vector p = e->getCoordinate();
    if (!p.valid) return;
    // A point the polygon already holds closes it: the point is added again, the figures are
    // reported and the tool resets through trigger().
    if (area->hasPoint(p)) {
        area->addPoint(p);
        is::message(tr("Closing Point: %1/%2").arg(p.x).arg(p.y));
        trigger();
        return;
    }
    // Moving the relative zero here makes the next typed relative coordinate count from this
    // point.
    if (graphicView) graphicView->moveRelativeZero(p);
    area->addPoint(p);
    is::message(tr("Point: %1/%2").arg(p.x).arg(p.y));
    // The first point only switches the status; the outline appears as the mouse moves.
    if (status == 0)
        setStatus(1);
    else
        showPolygon();
}

void DV_ActionInfoArea::updateMouseButtonHints() {
    switch (status) {
    case 0: is::hints(tr("Specify first point of polygon"), tr("Cancel")); break;
    case 1: is::hints(tr("Specify next point of polygon"), tr("Cancel")); break;
    default: is::hints(QString(), QString()); break;
    }
}

void DV_ActionInfoArea::updateMouseCursor() { is::setCursor(graphicView, DV2::CadCursor); }

// ---- point inside the selected contour ----

DV_ActionInfoInside::DV_ActionInfoInside(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Info Inside", container, graphicView), pt(new DV_Vector(false)),
      contour(new DV_EntityContainer(nullptr, false)) {
    setActionType(DV2::ActionInfoInside);
    // The contour is taken once, from the top-level children that are selected when the tool is
    // created.
    for (DV_Entity* e : container.childrenAsList())
        if (e->isSelected()) contour->addEntity(e);
}

DV_ActionInfoInside::~DV_ActionInfoInside() = default;

void DV_ActionInfoInside::trigger() {
    bool onContour = false;
    if (DV_Information::isPointInsideContour(*pt, contour.get(), &onContour))
        is::message(tr("Point is inside selected contour."));
    else
        is::message(tr("Point is outside selected contour."));
    // One answer ends the tool.
    finish(false);
}

// Moves are only accepted; there is no snapping or preview before the click.
void DV_ActionInfoInside::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

// Only the right button steps back; any other button, including the middle one, takes the snapped
// point and answers at once.
void DV_ActionInfoInside::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        init(status - 1);
        return;
    }
    *pt = snapPoint(e);
    trigger();
}

void DV_ActionInfoInside::updateMouseButtonHints() {
    if (status == 0)
        is::hints(tr("Specify point"), tr("Cancel"));
    else
        is::hints(QString(), QString());
}

void DV_ActionInfoInside::updateMouseCursor() { is::setCursor(graphicView, DV2::CadCursor); }

// ---- distance of two points ----

struct DV_ActionInfoDist::Points {
    DV_Vector point1{false};
    DV_Vector point2{false};
};

DV_ActionInfoDist::DV_ActionInfoDist(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Info Dist", container, graphicView), points(new Points) {
    setActionType(DV2::ActionInfoDist);
}

DV_ActionInfoDist::~DV_ActionInfoDist() = default;

void DV_ActionInfoDist::init(int s) { DV_ActionInterface::init(s); }

void DV_ActionInfoDist::trigger() {
    infoLog("DV_ActionInfoDist::trigger()");
    if (!points->point1.valid || !points->point2.valid) return;
    // The offset runs from the first point to the second. Example: (0,0) to (3,4) gives a distance
    // of 5, Cartesian (3, 4) and polar 5<53.13°.
    const DV_Vector d = points->point2 - points->point1;
    const QString length = infoLength(graphic, d.magnitude());
    is::message(tr("Distance: %1 Cartesian: (%2 , %3), Polar: (%4<%5)")
                    .arg(length, infoLength(graphic, d.x), infoLength(graphic, d.y), length,
                         infoAngle(graphic, d.angle())));
}

void DV_ActionInfoDist::mouseMoveEvent(QMouseEvent* e) {
    infoLog("DV_ActionInfoDist::mouseMoveEvent begin");
    if (status == 0 || status == 1) {
        const DV_Vector p = snapPoint(e);
        // The rubber band is drawn only after the first point is valid; the point2 set here is
        // overwritten by the clicked coordinate.
        if (status == 1 && points->point1.valid) {
            points->point2 = p;
            deletePreview();
            preview->addEntity(new DV_Line(preview, points->point1, points->point2));
            drawPreview();
        }
    }
    infoLog("DV_ActionInfoDist::mouseMoveEvent end");
}

void DV_ActionInfoDist::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        deletePreview();
        init(status - 1);
    }
}

void DV_ActionInfoDist::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e) return;
    const DV_Vector p = e->getCoordinate();
    // Status 0 stores the point even when it is invalid. The point1.valid test in status 1 then
    // keeps a second click from measuring against it.
    if (status == 0) {
        points->point1 = p;
        if (graphicView) graphicView->moveRelativeZero(p);
        setStatus(1);
    } else if (status == 1 && points->point1.valid) {
        points->point2 = p;
        deletePreview();
        if (graphicView) graphicView->moveRelativeZero(p);
        trigger();
        setStatus(0);
    }
}

void DV_ActionInfoDist::updateMouseButtonHints() {
    switch (status) {
    case 0: is::hints(tr("Specify first point of distance"), tr("Cancel")); break;
    case 1: is::hints(tr("Specify second point of distance"), tr("Back")); break;
    default: is::hints(QString(), QString()); break;
    }
}

void DV_ActionInfoDist::updateMouseCursor() { is::setCursor(graphicView, DV2::CadCursor); }

// ---- distance from a point to an entity ----

DV_ActionInfoDist2::DV_ActionInfoDist2(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Info Dist2", container, graphicView), point(new DV_Vector(false)) {
    setActionType(DV2::ActionInfoDist2);
}

DV_ActionInfoDist2::~DV_ActionInfoDist2() {
    // If the tool closes while an entity is still picked, its highlight is cleared. This is
    // skipped while the view is cleaning itself up.
    if (graphicView && !graphicView->isCleaningUp() && entity && entity->isHighlighted()) {
        entity->setHighlighted(false);
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
    }
}

void DV_ActionInfoDist2::init(int s) { DV_ActionInterface::init(s); }

void DV_ActionInfoDist2::trigger() {
    infoLog("DV_ActionInfoDist2::trigger()");
    if (!point->valid || !entity) return;
    // The distance comes from the entity's own geometry, with no sub-entity resolving.
    const double d = entity->getDistanceToPoint(*point, nullptr, DV2::ResolveNone, DV_Tolerance::NoDistance);
    is::message(tr("Distance: %1").arg(infoLength(graphic, d)));
    // The highlight set at the pick is removed after the report, and the view and entity list are
    // refreshed.
    entity->setHighlighted(false);
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(true);
    }
}

void DV_ActionInfoDist2::mouseMoveEvent(QMouseEvent* e) {
    infoLog("DV_ActionInfoDist2::mouseMoveEvent begin");
    if (status == 0) {
        // No snap marker while an entity is picked.
        suspend();
        clearSnapIndicator();
    } else if (status == 1 && entity) {
        *point = snapPoint(e);
    }
    infoLog("DV_ActionInfoDist2::mouseMoveEvent end");
}

void DV_ActionInfoDist2::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        deletePreview();
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (status == 0) {
        entity = catchEntity(e, DV2::ResolveNone);
        // A click that misses every entity keeps the tool at status 0.
        if (entity) {
            entity->setHighlighted(true);
            if (graphicView) graphicView->redraw(DV_GraphicView::RedrawDrawing);
            setStatus(1);
        }
    } else if (status == 1) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    }
}

void DV_ActionInfoDist2::coordinateEvent(DV_CoordinateEvent* e) {
    // A typed coordinate counts only after an entity is picked; otherwise it is dropped.
    if (!e || status != 1 || !entity) return;
    *point = e->getCoordinate();
    if (graphicView) graphicView->moveRelativeZero(*point);
    trigger();
    setStatus(0);
}

void DV_ActionInfoDist2::updateMouseButtonHints() {
    switch (status) {
    case 0: is::hints(tr("Specify entity"), tr("Cancel")); break;
    case 1: is::hints(tr("Specify point"), tr("Back")); break;
    default: is::hints(QString(), QString()); break;
    }
}

void DV_ActionInfoDist2::updateMouseCursor() { is::setCursor(graphicView, DV2::CadCursor); }

// ---- total length ----

DV_ActionInfoTotalLength::DV_ActionInfoTotalLength(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Info Total Length", container, graphicView) {
    setActionType(DV2::ActionInfoTotalLength);
}

void DV_ActionInfoTotalLength::init(int s) {
    DV_ActionInterface::init(s);
    // The tool measures as soon as it starts and needs no clicks.
    trigger();
}

void DV_ActionInfoTotalLength::trigger() {
    infoLog("DV_ActionInfoTotalLength::trigger()");
    const double total = container ? container->selectedLength() : 0.0;
    // Any total of zero or less gets the cannot-be-measured message rather than a length.
    if (total > 0.0)
        is::message(tr("Total Length of selected entities: %1").arg(infoLength(graphic, total)));
    else
        is::message(tr("At least one of the selected entities cannot be measured."));
    finish(false);
}
