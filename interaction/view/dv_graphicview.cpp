/*
 * Implements a drawing view widget that maps drawing coordinates to screen pixels and keeps a
 * history of zoom states. The mapping lives in factor (pixels per drawing unit, per axis, kept
 * non-negative) and in offsetX and offsetY, with y flipped so that drawing y grows upward. Every
 * zoom, fit, pan and centring routine only rewrites these values and then asks the controls or a
 * redraw to follow. Tool handling goes to an event handler the view owns, snap settings are
 * mirrored locally and colours come from the settings store. Zooms that pass through saveView fill
 * a fixed ring of earlier views that zoomPrevious walks back.
 */
#include "interaction/view/dv_graphicview.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/input/dv_snapper.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_viewgrid.h"

namespace {
// Conversion toward zero that reports a value outside the int range (or not a number) as
// INT_MIN instead of running into undefined behaviour.
int truncChecked(double v) {
    // The bounds sit one beyond the int limits and are exclusive, so every value whose truncation
    // fits is accepted, for example 2147483647.9. NaN fails both comparisons and lands on INT_MIN.
    if (!(v > double(INT_MIN) - 1.0 && v < double(INT_MAX) + 1.0))
        return INT_MIN;
    return int(v);
}

// A stored name that QColor cannot parse falls back to the default name, so a bad settings entry
// gives the default colour.
DV_Color colourSetting(const QString& key, const QString& def) {
    const QString name = DV_SettingsStore::instance()->readEntry(key, def);
    const QColor c(name);
    return c.isValid() ? DV_Color(c) : DV_Color(QColor(def));
}
} // namespace

DV_GraphicView::DV_GraphicView(QWidget* parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      background(255, 255, 255),
      foreground(0, 0, 0),
      highlightedColor(QColor("#FFC200")),
      defaultSnapMode(std::make_unique<DV_SnapMode>()),
      previousViewTime(QDateTime::currentDateTime()) {
    // The view creates the event handler and deletes it itself in the destructor, before anything
    // else is torn down.
    eventHandler = new DV_EventHandler(this);
    DV_SettingsStore* s = DV_SettingsStore::instance();
    // The keys below are read relative to the Colors group; endGroup must follow before any other
    // settings read.
    s->beginGroup("Colors");
    gridColor = colourSetting("/grid", "Gray");
    metaGridColor = colourSetting("/meta_grid", "#404040");
    selectedColor = colourSetting("/select", "#A54747");
    startHandleColor = colourSetting("/start_handle", "Cyan");
    handleColor = colourSetting("/handle", "Blue");
    endHandleColor = colourSetting("/end_handle", "Blue");
    s->endGroup();
    grid = new DV_ViewGrid(this);
}

DV_GraphicView::~DV_GraphicView() {
    // Tools go first, while the view they point at is still whole; once the QWidget base
    // deleted them as children, their clean-up would call into a half-destroyed view.
    cleaningUp = true;
    delete eventHandler;
    eventHandler = nullptr;
    // Overlay entities belong to the view and are freed here.
    for (auto& kv : overlayEntities)
        delete kv.second;
    overlayEntities.clear();
    delete grid;
    grid = nullptr;
}

// ---- container and tools ----

void DV_GraphicView::setContainer(DV_EntityContainer* c) { container = c; }

DV_Graphic* DV_GraphicView::getGraphic() const {
    if (container && container->entityType() == DV2::EntityGraphic)
        return container->asGraphic();
    return nullptr;
}

// Every forwarder checks eventHandler because the destructor nulls it early; a call that arrives
// during teardown is dropped.
void DV_GraphicView::setCurrentAction(DV_ActionInterface* action) {
    if (eventHandler)
        eventHandler->setCurrentAction(action);
}

void DV_GraphicView::setDefaultAction(DV_ActionInterface* action) {
    if (eventHandler)
        eventHandler->setDefaultAction(action);
}

DV_ActionInterface* DV_GraphicView::getCurrentAction() const {
    return eventHandler ? eventHandler->getCurrentAction() : nullptr;
}

DV_ActionInterface* DV_GraphicView::getDefaultAction() const {
    return eventHandler ? eventHandler->getDefaultAction() : nullptr;
}

void DV_GraphicView::killAllActions() {
    if (eventHandler)
        eventHandler->killAllActions();
}

void DV_GraphicView::killSelectActions() {
    if (eventHandler)
        eventHandler->killSelectActions();
}

void DV_GraphicView::back() {
    if (eventHandler && eventHandler->hasAction())
        eventHandler->back();
}

void DV_GraphicView::enter() {
    if (eventHandler && eventHandler->hasAction())
        eventHandler->enter();
}

void DV_GraphicView::commandEvent(DV_CommandEvent* e) {
    if (eventHandler)
        eventHandler->commandEvent(e);
}

void DV_GraphicView::enableCoordinateInput() {
    if (eventHandler)
        eventHandler->enableCoordinateInput();
}

void DV_GraphicView::disableCoordinateInput() {
    if (eventHandler)
        eventHandler->disableCoordinateInput();
}

void DV_GraphicView::setSnapMode(const DV_SnapMode& mode) {
    *defaultSnapMode = mode;
    if (eventHandler)
        eventHandler->setSnapMode(mode);
}

DV_SnapMode DV_GraphicView::getDefaultSnapMode() const { return *defaultSnapMode; }

void DV_GraphicView::setSnapRestriction(int restriction) {
    defaultSnapRestriction = restriction;
    if (eventHandler)
        eventHandler->setSnapRestriction(restriction);
}

// ---- factor, offset, borders ----

void DV_GraphicView::setFactor(double f) {
    if (zoomFrozen)
        return;
    // fabs keeps the factors non-negative, so no setter can mirror the view. A frozen zoom ignores
    // all three setters.
    factor.x = std::fabs(f);
    factor.y = std::fabs(f);
}

void DV_GraphicView::setFactorX(double f) {
    if (!zoomFrozen)
        factor.x = std::fabs(f);
}

void DV_GraphicView::setFactorY(double f) {
    if (!zoomFrozen)
        factor.y = std::fabs(f);
}

void DV_GraphicView::setOffset(int ox, int oy) {
    offsetX = ox;
    offsetY = oy;
}

void DV_GraphicView::setBorders(int left, int top, int right, int bottom) {
    borderLeft = left;
    borderTop = top;
    borderRight = right;
    borderBottom = bottom;
}

// 17 pixels are reserved for rulers when they are shown; the centring and fit routines subtract
// this pad.
int DV_GraphicView::rulerPad() const { return isRulersShown() ? 17 : 0; }

// Centres the box from min to min plus size in the usable area. Example, no pad or borders, width
// 800, factor.x 8, min.x 10, size.x 100: the box fills all 800 pixels, the spare room is 0, so
// offsetX is -80 and drawing x 10 lands on screen x 0.
void DV_GraphicView::centerOn(const DV_Vector& min, const DV_Vector& size) {
    const int pad = rulerPad();
    const int w = getWidth();
    const int h = getHeight();
    offsetX = borderLeft + pad -
              int(min.x * factor.x - ((w - borderRight - borderLeft - pad) - size.x * factor.x) * 0.5);
    offsetY = borderBottom + pad -
              int(min.y * factor.y - ((h - borderBottom - borderTop - pad) - size.y * factor.y) * 0.5);
}

// This is the centerOn formula for one axis, using the container's current bounds. Nothing happens
// without a container or while zoom is frozen.
void DV_GraphicView::centerOffsetX() {
    if (!container || zoomFrozen)
        return;
    const int pad = rulerPad();
    const DV_Vector min = container->getMin();
    const DV_Vector size = container->getSize();
    offsetX = borderLeft + pad -
              int(min.x * factor.x -
                  ((getWidth() - borderRight - borderLeft - pad) - size.x * factor.x) * 0.5);
}

void DV_GraphicView::centerOffsetY() {
    if (!container || zoomFrozen)
        return;
    const int pad = rulerPad();
    const DV_Vector min = container->getMin();
    const DV_Vector size = container->getSize();
    offsetY = borderBottom + pad -
              int(min.y * factor.y -
                  ((getHeight() - borderBottom - borderTop - pad) - size.y * factor.y) * 0.5);
}

void DV_GraphicView::centerX(double x) {
    // Puts drawing x at the middle of the width minus both borders. Example, width 800, no
    // borders, factor 2, x 50: offsetX = 400 - 100 = 300.
    if (!zoomFrozen)
        offsetX = int((getWidth() - borderRight - borderLeft) * 0.5 - x * factor.x);
}

void DV_GraphicView::centerY(double y) {
    if (!zoomFrozen)
        offsetY = int((getHeight() - borderBottom - borderTop) * 0.5 - y * factor.y);
}

// ---- coordinates ----

DV_Vector DV_GraphicView::screenToGraph(int x, int y) const {
    return DV_Vector(screenToGraphX(x), screenToGraphY(y), 0.0, true);
}

DV_Vector DV_GraphicView::screenToGraph(const DV_Vector& p) const {
    // lrint rounds to the nearest pixel under the current rounding mode before converting.
    return screenToGraph(int(std::lrint(p.x)), int(std::lrint(p.y)));
}

double DV_GraphicView::screenToGraphX(int x) const { return (x - offsetX) / factor.x; }

// This is the inverse of graphToScreen. Example, height 600, offsetY 0, factor.y 2: drawing y 10
// maps to screen y 580, and screen y 580 maps back to (600 - 0 - 580) / 2 = 10.
double DV_GraphicView::screenToGraphY(int y) const {
    return (getHeight() - offsetY - y) / factor.y;
}

DV_Vector DV_GraphicView::graphToScreen(const DV_Vector& v) const {
    return DV_Vector(v.x * factor.x + offsetX, getHeight() - v.y * factor.y - offsetY, 0.0, true);
}

// ---- relative zero ----

void DV_GraphicView::setRelativeZero(const DV_Vector& pos) {
    // While the relative zero is locked it neither moves nor emits a change signal.
    if (relativeZeroLocked)
        return;
    relativeZero = pos;
    emit relative_zero_changed(pos);
}

void DV_GraphicView::moveRelativeZero(const DV_Vector& pos) {
    setRelativeZero(pos);
    redraw(RedrawGrid);
}

// ---- modes ----

bool DV_GraphicView::getViewWindow(DV_Vector& lo, DV_Vector& hi) const {
    // Screen (0, height) is the bottom-left corner and (width, 0) the top-right; taking min and
    // max orders the result either way. The method always returns true.
    const DV_Vector a = screenToGraph(0, getHeight());
    const DV_Vector b = screenToGraph(getWidth(), 0);
    lo = DV_Vector(std::min(a.x, b.x), std::min(a.y, b.y));
    hi = DV_Vector(std::max(a.x, b.x), std::max(a.y, b.y));
    return true;
}

bool DV_GraphicView::isNodeEditMode() const {
    const DV_Graphic* g = getGraphic();
    return g && g->isNodeEditMode();
}

bool DV_GraphicView::isGridOn() const {
    const DV_Graphic* g = getGraphic();
    // Without a graphic the grid counts as on.
    return !g || g->isGridOn();
}

bool DV_GraphicView::isRulersShown() const {
    if (const DV_Graphic* g = getGraphic())
        return g->isRulersOn();
    // Without a graphic, the Appearance/ShowRulers setting decides: rulers show only when it reads
    // 1, which is also its default.
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("Appearance");
    const int v = s->readNumEntry("ShowRulers", 1);
    s->endGroup();
    return v == 1;
}

int DV_GraphicView::getCrosshairType() const { return grid ? grid->getCrosshairType() : 0; }

void DV_GraphicView::setCrosshairType(int type) {
    if (grid)
        grid->setCrosshairType(type);
}

bool DV_GraphicView::isGridIsometric() const { return grid && grid->isIsometric(); }

void DV_GraphicView::setBackground(const DV_Color& c) {
    background = c;
    const DV_Color black(0, 0, 0);
    // A background close to black, with a colour distance under 20, gets a white foreground; any
    // other background gets black.
    foreground = black.colorDistance(c) < 20 ? DV_Color(255, 255, 255) : black;
}

// ---- zoom ----

double DV_GraphicView::markingFieldSize() {
    bool ok = false;
    const double s = DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble(&ok);
    // A field of 0, a negative side or a broken entry would divide by zero or invert the view.
    if (!ok || !std::isfinite(s) || s <= 0.0)
        return 100.0;
    return s;
}

void DV_GraphicView::fitTo(const char* name, bool selection, bool axis, bool keepAspectRatio) {
    DV_DEBUG::instance()->printDebug("%s", name);
    if (!container) {
        DV_DEBUG::instance()->printDebug("DV_GraphicView::zoomAuto OK");
        return;
    }
    // Bounds are recomputed first, so the fit never works from stale extents.
    container->computeBounds();
    DV_Vector min = container->getMin();
    DV_Vector s = container->getMax() - container->getMin();
    // With axis set, an inverted (negative) extent is clamped to 0, so it counts as no extent.
    if (axis) {
        s.x = std::max(s.x, 0.0);
        s.y = std::max(s.y, 0.0);
    }
    DV_Vector centreSize = s;
    // Centring then follows the selection box. With axis set, the factors still come from the
    // whole drawing's size, so only the position follows the selection.
    if (selection) {
        // With nothing selected the box is inverted: no extent, no change.
        const std::vector<DV_Vector> box = container->selectionBox();
        min = box[0];
        centreSize = box[1] - box[0];
        if (!axis)
            s = centreSize;
    }
    const int w = getWidth();
    const int h = getHeight();
    const int pad = rulerPad();
    double fx = 1.0;
    double fy = 1.0;
    // An axis without extent cannot set a factor, so it borrows the other axis's factor, and with
    // neither axis there is nothing to fit. Example, 800 by 600 view, no borders, pad 17, size 100
    // by 50: fx = 8, fy = 583 / 50 = 11.66, and keepAspectRatio makes both 8.
    const bool hasX = s.x > DV_Tolerance::Length;
    const bool hasY = s.y > DV_Tolerance::Length;
    if (hasX)
        fx = (w - borderRight - borderLeft) / s.x;
    if (hasY)
        fy = (h - borderBottom - borderTop - pad) / s.y;
    DV_DEBUG::instance()->printDebug("f: %f/%f", fx, fy);
    if (!hasX && !hasY)
        return;
    if (!hasX)
        fx = fy;
    else if (!hasY)
        fy = fx;
    else if (keepAspectRatio)
        fx = fy = std::min(fx, fy);
    DV_DEBUG::instance()->printDebug("f: %f/%f", fx, fy);
    // A factor outside Length..NoDistance, or NaN, is reset to 1. Only when both are bad does the
    // fit give up, and then it does so before touching the history.
    const bool badX = !(fx >= DV_Tolerance::Length && fx <= DV_Tolerance::NoDistance);
    const bool badY = !(fy >= DV_Tolerance::Length && fy <= DV_Tolerance::NoDistance);
    if (badX)
        fx = 1.0;
    if (badY)
        fy = 1.0;
    if (badX && badY)
        return;
    // The old view is saved before the factor changes, so zoomPrevious can return to it.
    saveView();
    if (!zoomFrozen)
        factor = DV_Vector(std::fabs(fx), std::fabs(fy), 0.0, true);
    DV_DEBUG::instance()->printDebug("f: %f/%f", fx, fy);
    adjustZoomControls();
    if (!zoomFrozen)
        centerOn(min, centreSize);
    // A selection fit redraws everything; a full fit only updates the offset controls.
    if (selection)
        redraw(RedrawAll);
    else
        adjustOffsetControls();
    DV_DEBUG::instance()->printDebug("DV_GraphicView::zoomAuto OK");
}

void DV_GraphicView::zoomAuto(bool axis, bool keepAspectRatio) {
    fitTo("DV_GraphicView::zoomAuto", false, axis, keepAspectRatio);
}

void DV_GraphicView::zoomSelectedEntities(bool axis, bool keepAspectRatio) {
    fitTo("DV_GraphicView::zoomSelectedEntities", true, axis, keepAspectRatio);
}

void DV_GraphicView::zoomAutoY(bool axis) {
    if (!container)
        return;
    // The range starts inverted so the first qualifying line sets both ends. With no such line it
    // stays negative and the method returns at the range test below.
    double minY = DV_Tolerance::NoDistance;
    double maxY = -DV_Tolerance::NoDistance;
    const int w = getWidth();
    for (DV_Entity* e : container->getEntityList()) {
        if (!e || e->entityType() != DV2::EntityLine)
            continue;
        const DV_Vector a = e->startPoint();
        const DV_Vector b = e->endPoint();
        const double ax = a.x * factor.x + offsetX;
        const double bx = b.x * factor.x + offsetX;
        // A line counts only when one of its ends projects strictly inside the view's width under
        // the current factor and offset.
        if ((ax > 0 && ax < w) || (bx > 0 && bx < w)) {
            minY = std::min({minY, a.y, b.y});
            maxY = std::max({maxY, a.y, b.y});
        }
    }
    // With axis set, the range is widened to include y = 0.
    const double range = axis ? std::max(maxY, 0.0) - std::min(minY, 0.0) : maxY - minY;
    const int h = getHeight();
    double fy = 1.0;
    if (range > DV_Tolerance::Coarse) {
        if (factor.y < DV_Tolerance::Coarse) {
            DV_DEBUG::instance()->printDebug("Auto zoom y ok");
            return;
        }
        fy = (h - borderBottom - borderTop) / range;
    }
    // A range under one drawing unit leaves the view unchanged.
    if (range < 1.0) {
        DV_DEBUG::instance()->printDebug("Auto zoom y ok");
        return;
    }
    if (!zoomFrozen)
        factor.y = std::fabs(fy);
    // Centres the range vertically between the borders. Unlike the fits, this reserves no ruler
    // pad and saves no history entry.
    offsetY = borderBottom -
              int(factor.y * minY - ((h - borderBottom - borderTop) - range * factor.y) * 0.5);
    adjustOffsetControls();
    adjustZoomControls();
    DV_DEBUG::instance()->printDebug("Auto zoom y ok");
}

void DV_GraphicView::zoomWindow(DV_Vector& v1, DV_Vector& v2, bool keepAspectRatio) {
    // The corners are sorted in place, so the caller's vectors come back ordered.
    if (v1.x > v2.x)
        std::swap(v1.x, v2.x);
    if (v1.y > v2.y)
        std::swap(v1.y, v2.y);
    const int w = getWidth();
    const int h = getHeight();
    double zx = 480.0;
    double zy = 640.0;
    // An extent of Coarse or less keeps that axis's fixed fallback factor.
    if (v2.x - v1.x > DV_Tolerance::Coarse)
        zx = w / (v2.x - v1.x);
    if (v2.y - v1.y > DV_Tolerance::Coarse)
        zy = h / (v2.y - v1.y);
    // Together the two tests leave both factors at the smaller one, provided width and height are
    // non-zero. Example, 800 by 600 view, 100 by 100 window: zx 8, zy 6, both become 6.
    if (keepAspectRatio) {
        if (zy > zx && w != 0)
            zy = zx;
        if (zy <= zx && h != 0)
            zx = zy;
    }
    zx = std::fabs(zx);
    zy = std::fabs(zy);
    const int left = truncChecked(v1.x * zx);
    const int right = truncChecked(v2.x * zx);
    const int top = truncChecked(v2.y * zy);
    const int bottom = truncChecked(v1.y * zy);
    // Any corner whose pixel position does not fit in an int is refused with a message, before the
    // history or the view changes.
    for (int c : {left, right, top, bottom}) {
        if (c == INT_MIN || c == INT_MAX) {
            DV_DialogFactory::instance()->commandMessage(
                QStringLiteral("Requested zooming factor out of range. Zooming not changed"));
            return;
        }
    }
    // The history is saved only once all checks pass. The offsets then centre the scaled window:
    // continuing the example, left 0 and right 600 give offsetX = (800 - 600) / 2 = 100, and top
    // 600 and bottom 0 give offsetY = 0, so the window spans the full height.
    saveView();
    // 64-bit sums: corners near the int limits must not overflow on the way.
    offsetX = int((static_cast<long long>(w) + left - right) / 2 - left);
    offsetY = int((static_cast<long long>(h) + top - bottom) / 2 - top);
    factor.x = zx;
    factor.y = zy;
    adjustOffsetControls();
    adjustZoomControls();
}

void DV_GraphicView::zoomIn(double f, const DV_Vector& center) {
    // The test is written negated so that NaN is refused too.
    if (!(f >= DV_Tolerance::Coarse)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_GraphicView::zoomIn: invalid factor");
        return;
    }
    DV_Vector c = center;
    if (!c.valid)
        c = getMousePosition();
    // Takes the current screen corners in drawing coordinates and scales them about c by 1/f; f =
    // 2 halves the visible window around c before zoomWindow fits it.
    DV_Vector c1 = screenToGraph(0, 0);
    DV_Vector c2 = screenToGraph(getWidth(), getHeight());
    const DV_Vector s(1.0 / f, 1.0 / f);
    c1.scale(c, s);
    c2.scale(c, s);
    zoomWindow(c1, c2, true);
}

void DV_GraphicView::zoomOut(double f, const DV_Vector& center) {
    if (!(f >= DV_Tolerance::Coarse)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_GraphicView::zoomOut: invalid factor");
        return;
    }
    // Delegates with the reciprocal; a factor so large that 1/f falls below Coarse is then refused
    // by zoomIn.
    zoomIn(1.0 / f, center);
}

void DV_GraphicView::zoomInX(double f) {
    // A zero, negative or endless factor would leave a view that maps nothing anywhere.
    if (!(f >= DV_Tolerance::Coarse) || !std::isfinite(f)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_GraphicView::zoomInX: invalid factor");
        return;
    }
    // Keeps the screen's horizontal centre fixed. Example, width 800, offsetX 100, f 2: offsetX
    // becomes (100 - 400) * 2 + 400 = -200, and the drawing point that was at screen x 400 stays
    // there.
    const int half = getWidth() / 2;
    factor.x *= f;
    offsetX = int((offsetX - half) * f) + half;
    adjustOffsetControls();
    adjustZoomControls();
}

void DV_GraphicView::zoomInY(double f) {
    if (!(f >= DV_Tolerance::Coarse) || !std::isfinite(f)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_GraphicView::zoomInY: invalid factor");
        return;
    }
    const int half = getHeight() / 2;
    factor.y *= f;
    offsetY = int((offsetY - half) * f) + half;
    adjustOffsetControls();
    adjustZoomControls();
}

void DV_GraphicView::zoomOutX(double f) {
    if (!(f >= DV_Tolerance::Coarse) || !std::isfinite(f)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_GraphicView::zoomOutX: invalid factor");
        return;
    }
    // Dividing the offset keeps the point at screen x 0 in place while the rest moves toward it.
    factor.x /= f;
    offsetX = int(offsetX / f);
    adjustOffsetControls();
    adjustZoomControls();
}

void DV_GraphicView::zoomOutY(double f) {
    if (!(f >= DV_Tolerance::Coarse) || !std::isfinite(f)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_GraphicView::zoomOutY: invalid factor");
        return;
    }
    // Dividing the offset keeps the point at the bottom screen edge in place, since screen y =
    // height - y * factor - offset.
    factor.y /= f;
    offsetY = int(offsetY / f);
    adjustOffsetControls();
    adjustZoomControls();
}

void DV_GraphicView::zoomPage() {
    DV_DEBUG::instance()->printDebug("DV_GraphicView::zoomPage");
    if (!container || !getGraphic())
        return;
    const double s = markingFieldSize();
    const int h = getHeight();
    // Pixels per unit come from the view height and the marking field size. Example: height 600
    // and field 100 give 600 * 100 / 100 / 108, about 5.56; a result below Turn falls back to 4.
    double f = double(h * 100) / s / 108.0;
    if (f < DV_Tolerance::Turn)
        f = 4.0;
    if (!zoomFrozen) {
        factor = DV_Vector(std::fabs(f), std::fabs(f), 0.0, true);
        const int pad = rulerPad();
        // Puts drawing (0, 0) at the centre of the usable area.
        offsetX = borderLeft + int((getWidth() - borderRight - borderLeft - pad) * 0.5);
        offsetY = borderBottom + int((h - borderBottom - borderTop - pad) * 0.5);
    }
    adjustOffsetControls();
    adjustZoomControls();
}

void DV_GraphicView::zoomPan(int dx, int dy) {
    // Screen y grows downward while offsetY works upward, so subtracting dy moves the content dy
    // pixels down.
    offsetX += dx;
    offsetY -= dy;
    adjustOffsetControls();
    redraw(RedrawAll);
}

void DV_GraphicView::zoomScroll(int direction) {
    // Each known direction moves the content 50 pixels: 0 down, 1 left, 2 right, 3 up. Any other
    // value changes nothing but still refreshes the controls.
    switch (direction) {
    case 0: offsetY -= 50; break;
    case 1: offsetX -= 50; break;
    case 2: offsetX += 50; break;
    case 3: offsetY += 50; break;
    default: break;
    }
    adjustOffsetControls();
    adjustZoomControls();
}

void DV_GraphicView::zoomPrevious() {
    DV_DEBUG::instance()->printDebug("DV_GraphicView::zoomPrevious");
    if (container)
        restoreView();
}

QDateTime DV_GraphicView::viewClock() const { return QDateTime::currentDateTime(); }

void DV_GraphicView::saveView() {
    const QDateTime now = viewClock();
    // Zoom steps less than half a second apart (wheel turns) make one history entry.
    if (now.addMSecs(-500) < previousViewTime)
        return;
    // previousViewTime starts at construction, so a zoom within half a second of the view's
    // creation records nothing.
    previousViewTime = now;
    // The slots form a ring and savedViewIndex is the next slot to write. Once all savedViewSlots
    // are full, the oldest view is overwritten while the count stays at the maximum.
    DV_SavedView& v = savedViews[savedViewIndex];
    v.factor = factor;
    v.offsetX = offsetX;
    v.offsetY = offsetY;
    savedViewIndex = (savedViewIndex + 1) % savedViewSlots;
    if (savedViewCount < savedViewSlots) {
        ++savedViewCount;
        // The signal fires only on the step from no history to some.
        if (savedViewCount == 1)
            emit previous_zoom_state(true);
    }
}

void DV_GraphicView::restoreView() {
    if (savedViewCount == 0)
        return;
    --savedViewCount;
    if (savedViewCount == 0)
        emit previous_zoom_state(false);
    // Steps back to the newest saved slot; adding savedViewSlots before the modulo keeps the index
    // non-negative. Example: after two saves the index is 2, so restore reads slot 1 and leaves
    // the index there, ready to be overwritten by the next save.
    savedViewIndex = (savedViewIndex + savedViewSlots - 1) % savedViewSlots;
    const DV_SavedView& v = savedViews[savedViewIndex];
    offsetX = v.offsetX;
    offsetY = v.offsetY;
    factor = v.factor;
    adjustOffsetControls();
    adjustZoomControls();
}
