/*
 * Implements the zoom and pan tools on the graphic view. The zoom-in/out tool and the one-shot
 * tools call trigger from init, ask the view for one change and finish at once. The window tool
 * draws a rectangle preview between a pressed and a moving corner, zooms on left release and
 * re-inits. The pan tool works in raw widget pixels rather than drawing coordinates and pans in
 * steps once the pointer has moved past a threshold since the last step.
 */
#include "interaction/edit/dv_actionzoom.h"

#include <QMouseEvent>

#include <cstdlib>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace zs = DV_ToolSupport;

// The single-axis zooms always use this factor, whatever the tool was built with.
constexpr double kAxisZoom = 1.5;
// A pan step starts beyond this many pixels in x or in y.
constexpr int kPanThreshold = 7;
// Corners of the zoom window closer than this (pixels) make no window.
constexpr double kMinimumWindow = 5.0;

} // namespace

// ---- zoom in / out ----

DV_ActionZoomIn::DV_ActionZoomIn(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                 int direction, int axes, const DV_Vector* c, double factor)
    : DV_ActionInterface("Zoom in", container, graphicView), direction(direction), axes(axes),
      center(c ? *c : DV_Vector(false)), factor(factor) {
    // Any direction other than Out is registered as a zoom in.
    setActionType(direction == Out ? DV2::ActionZoomOut : DV2::ActionZoomIn);
}

void DV_ActionZoomIn::init(int s) {
    // One-shot: the zoom happens as soon as the tool starts.
    DV_ActionInterface::init(s);
    trigger();
}

void DV_ActionZoomIn::trigger() {
    if (graphicView) {
        switch (axes) {
        case OnlyX:
            // Single-axis zooms use the view's X or Y calls with the fixed factor; the stored
            // center is used only for zooming on both axes.
            if (direction == In) graphicView->zoomInX(kAxisZoom);
            else graphicView->zoomOutX(kAxisZoom);
            break;
        case OnlyY:
            if (direction == In) graphicView->zoomInY(kAxisZoom);
            else graphicView->zoomOutY(kAxisZoom);
            break;
        default:
            // Any axes value other than OnlyX or OnlyY zooms both axes about the center, which is
            // not valid when none was given.
            if (direction == In) graphicView->zoomIn(factor, center);
            else graphicView->zoomOut(factor, center);
            break;
        }
    }
    // Finishes even without a view, so the tool never stays active.
    finish(false);
}

// ---- one-shot tools ----

DV_ActionZoomOneShot::DV_ActionZoomOneShot(const char* name, DV_EntityContainer& container,
                                           DV_GraphicView& graphicView)
    : DV_ActionInterface(name, container, graphicView) {}

void DV_ActionZoomOneShot::init(int s) {
    // Each subclass's trigger does its work and calls finish(false), so every one-shot tool ends
    // inside init.
    DV_ActionInterface::init(s);
    trigger();
}

DV_ActionZoomAuto::DV_ActionZoomAuto(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionZoomOneShot("Auto zoom", container, graphicView) {
    setActionType(DV2::ActionZoomAuto);
}

void DV_ActionZoomAuto::trigger() {
    if (graphicView) {
        // zoomPage is followed by a full redraw.
        graphicView->zoomPage();
        graphicView->redraw(DV_GraphicView::RedrawAll);
    }
    finish(false);
}

DV_ActionZoomAutoY::DV_ActionZoomAutoY(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionZoomOneShot("Auto zoom Y", container, graphicView) {}

void DV_ActionZoomAutoY::trigger() {
    if (graphicView) graphicView->zoomAutoY();
    finish(false);
}

DV_ActionZoomPrevious::DV_ActionZoomPrevious(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionZoomOneShot("Previous zoom", container, graphicView) {
    setActionType(DV2::ActionZoomPrevious);
}

void DV_ActionZoomPrevious::trigger() {
    if (graphicView) graphicView->zoomPrevious();
    finish(false);
}

DV_ActionZoomRedraw::DV_ActionZoomRedraw(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionZoomOneShot("Redraw", container, graphicView) {
    setActionType(DV2::ActionZoomRedraw);
}

void DV_ActionZoomRedraw::trigger() {
    // Only redraws, leaving the zoom as it is.
    if (graphicView) graphicView->redraw(DV_GraphicView::RedrawAll);
    finish(false);
}

DV_ActionZoomScroll::DV_ActionZoomScroll(int dx, int dy, DV_EntityContainer& container,
                                         DV_GraphicView& graphicView)
    : DV_ActionZoomOneShot("Zoom scroll", container, graphicView), dx(dx), dy(dy), byDelta(true) {}

// This constructor keeps the default byDelta, so trigger takes the zoomScroll branch only if that
// default is false.
DV_ActionZoomScroll::DV_ActionZoomScroll(int direction, DV_EntityContainer& container,
                                         DV_GraphicView& graphicView)
    : DV_ActionZoomOneShot("Zoom scroll", container, graphicView), direction(direction) {}

void DV_ActionZoomScroll::trigger() {
    if (graphicView) {
        if (byDelta)
            graphicView->zoomPan(dx, dy);
        else
            graphicView->zoomScroll(direction);
        // Both branches are followed by a full redraw.
        graphicView->redraw(DV_GraphicView::RedrawAll);
    }
    finish(false);
}

// ---- zoom window ----

struct DV_ActionZoomWindow::Corners {
    // Both corners start out not valid; mouseMoveEvent draws nothing until the first corner is
    // set.
    DV_Vector first{false};
    DV_Vector second{false};
};

DV_ActionZoomWindow::DV_ActionZoomWindow(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                         bool keepAspectRatio)
    : DV_PreviewActionInterface("Zoom Window", container, graphicView), corners(new Corners),
      keepAspectRatio(keepAspectRatio) {
    setActionType(DV2::ActionZoomWindow);
}

DV_ActionZoomWindow::~DV_ActionZoomWindow() = default;

void DV_ActionZoomWindow::init(int s) {
    DV_DEBUG::instance()->printDebug("DV_ActionZoomWindow::init()");
    DV_PreviewActionInterface::init(s);
    // A negative status, as from a right-click at status 0, ends here without zooming.
    if (s < 0) return;
    // With a status of 0 or more, init zooms to the selected entities and finishes, and this
    // includes the init(0) called after a window release or a back-out.
    trigger();
}

void DV_ActionZoomWindow::trigger() {
    DV_DEBUG::instance()->printDebug("DV_ActionZoomWindow::trigger()");
    DV_PreviewActionInterface::trigger();
    if (graphicView) graphicView->zoomSelectedEntities(false, keepAspectRatio);
    finish(false);
}

void DV_ActionZoomWindow::mouseMoveEvent(QMouseEvent* e) {
    if (status != 1 || !corners->first.valid) return;
    corners->second = snapFree(e);
    deletePreview();
    // The rectangle is rebuilt from the fixed first corner to the current pointer on every move.
    preview->addRectangle(corners->first, corners->second);
    drawPreview();
}

void DV_ActionZoomWindow::mousePressEvent(QMouseEvent* e) {
    // The first corner is taken only from a left press at status 0; other presses are ignored.
    if (e->button() != Qt::LeftButton || status != 0) return;
    corners->first = snapFree(e);
    DV_DEBUG::instance()->printDebug("DV_ActionZoomWindow::mousePressEvent(): %f %f", corners->first.x,
                                     corners->first.y);
    setStatus(1);
}

void DV_ActionZoomWindow::mouseReleaseEvent(QMouseEvent* e) {
    DV_DEBUG::instance()->printDebug("DV_ActionZoomWindow::mouseReleaseEvent()");
    // At status 1 the preview is removed before stepping back; at status 0 the call goes to
    // init(-1).
    if (e->button() == Qt::RightButton) {
        if (status == 1) deletePreview();
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton || status != 1) return;
    corners->second = snapFree(e);
    // The preview is cleared before any zoom, so no rectangle is left on the zoomed view.
    deletePreview();
    // Corners up to 5 pixels apart do nothing: a release 3 pixels from the press makes no zoom,
    // but init(0) still runs.
    if (graphicView &&
        zs::toPixels(graphicView, corners->first.distanceTo(corners->second)) > kMinimumWindow)
        graphicView->zoomWindow(corners->first, corners->second, keepAspectRatio);
    init(0);
}

void DV_ActionZoomWindow::updateMouseButtonHints() {
    switch (status) {
    case 0: zs::hints(tr("Specify first edge"), tr("Cancel")); break;
    case 1: zs::hints(tr("Specify second edge"), tr("Back")); break;
    default: zs::hints(QString(), QString()); break;
    }
}

void DV_ActionZoomWindow::updateMouseCursor() { zs::setCursor(graphicView, DV2::MagnifierCursor); }

// ---- interactive pan ----

DV_ActionZoomPan::DV_ActionZoomPan(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Zoom Panning", container, graphicView) {
    setActionType(DV2::ActionZoomPan);
}

void DV_ActionZoomPan::init(int s) {
    DV_ActionInterface::init(s);
    getSnapMode().clear();
    // -1 marks the pixel positions as unset until a press records real ones.
    x1 = y1 = x2 = y2 = -1;
    if (s < 0) return;
    // setStatus(0) and the hint refresh are skipped on a negative status.
    setStatus(0);
    updateMouseButtonHints();
}

void DV_ActionZoomPan::trigger() {
    // Example: after a press at (100,100), a move to (105,103) is within 7 pixels on both axes and
    // does nothing; a move to (110,100) pans by (10,0) and makes (110,100) the new start, so the
    // steps add up to the full drag.
    if (status == 1 && (std::abs(x2 - x1) > kPanThreshold || std::abs(y2 - y1) > kPanThreshold)) {
        if (graphicView) graphicView->zoomPan(x2 - x1, y2 - y1);
        x1 = x2;
        y1 = y2;
    }
    // Status 2 ends the tool, switches panning mode off and redraws everything.
    if (status == 2) {
        finish(false);
        if (graphicView) {
            graphicView->setPanning(false);
            graphicView->redraw(DV_GraphicView::RedrawAll);
        }
    }
}

void DV_ActionZoomPan::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton && e->button() != Qt::MiddleButton) return;
    // Both the start and the current point are set to the press position, so the first move
    // measures from there.
    x1 = x2 = e->x();
    y1 = y2 = e->y();
    setStatus(1);
    // Texts are drawn as boxes while the view moves.
    if (graphicView) graphicView->setPanning(true);
}

void DV_ActionZoomPan::mouseMoveEvent(QMouseEvent* e) {
    x2 = e->x();
    y2 = e->y();
    // Small moves only update x2 and y2; they are caught up by the pan step that follows once the
    // threshold is passed.
    if (status == 1 && (std::abs(x2 - x1) > kPanThreshold || std::abs(y2 - y1) > kPanThreshold)) trigger();
}

void DV_ActionZoomPan::mouseReleaseEvent(QMouseEvent* e) {
    // A right or middle release ends the tool; a left release goes back to status 0 and stays in
    // the tool.
    if (e->button() == Qt::RightButton || e->button() == Qt::MiddleButton)
        setStatus(2);
    else if (e->button() == Qt::LeftButton)
        setStatus(0);
    // With status 0, trigger does nothing; with status 2, it finishes.
    trigger();
}

void DV_ActionZoomPan::updateMouseButtonHints() {
    switch (status) {
    case 0: zs::hints(tr("Click and drag to pan zoom"), tr("Cancel")); break;
    case 1: zs::hints(tr("Zoom panning"), tr("Cancel")); break;
    default: zs::hints(QString(), QString()); break;
    }
}

void DV_ActionZoomPan::updateMouseCursor() {
    // Only statuses 0 and 1 set a cursor; any other status leaves the current one.
    if (status == 0) zs::setCursor(graphicView, DV2::OpenHandCursor);
    else if (status == 1) zs::setCursor(graphicView, DV2::ClosedHandCursor);
}
