/*
 * A Qt widget for the drawing view. It paints into three cached pixmap layers (grid, drawing,
 * overlay), rebuilds only the layers flagged through redraw, and composes them in paintEvent.
 * Optional scroll bars and rulers follow the view offsets through adjustOffsetControls, and a
 * guard shared by every view keeps the bars' slots from feeding back into it. Mouse, key, wheel,
 * gesture and tablet input either becomes a zoom, pan or erase tool or goes to the event handler;
 * right clicks and double clicks open menus looked up by trigger name. A flag keeps the view
 * fitted to the marking field across resizes until the user zooms, pans or scrolls.
 */
#include "app/shell/canvas/pw_graphicview.h"

#include <QAction>
#include <algorithm>
#include <QCursor>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QMenu>
#include <QPalette>
#include <QPainter>
#include <QScrollBar>
#include <QNativeGestureEvent>
#include <QTabletEvent>
#include <QWheelEvent>

#include <cmath>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "interaction/edit/dv_actiondefault.h"
#include "interaction/edit/dv_actionselect.h"
#include "interaction/edit/dv_actionzoom.h"
#include "interaction/handler/nq_shellhooks.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/modify/dv_actionmodifyedit.h"
#include "motion/ydkz_test.h"
#include "interaction/view/dv_painterqt.h"
#include "ui/widgets/pw_viewruler.h"

namespace {
// The hot spot is pixel 16,16 of the image.
QCursor viewCursor(const char* image) { return QCursor(QPixmap(QString::fromLatin1(image)), 16, 16); }

// One buffer for every view: the sequence may be typed across drawing windows.
QString& sequenceBuffer() {
    static QString buffer;
    return buffer;
}
} // namespace

// Returns a copy of what has been typed so far toward the motion-test sequence.
QString PW_GraphicView::typedSequence() { return sequenceBuffer(); }

PW_GraphicView::PW_GraphicView(QWidget* parent, Qt::WindowFlags flags, DV_Document* doc)
    : DV_GraphicView(parent, flags), document(doc),
      cadCursor(viewCursor(":ui/cur_cad_bmp.png")), deleteCursor(viewCursor(":ui/cur_del_bmp.png")),
      selectCursor(viewCursor(":ui/cur_select_bmp.png")),
      magnifierCursor(viewCursor(":ui/cur_glass_bmp.png")), handCursor(viewCursor(":ui/cur_hand_bmp.png")),
      verticalRuler(std::make_unique<PW_ViewRuler>(this, PW_ViewRuler::Vertical)),
      horizontalRuler(std::make_unique<PW_ViewRuler>(this, PW_ViewRuler::Horizontal)) {
    setContainer(doc);
    setBackground(DV_Color(255, 255, 255));
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
    // Menus are the view's own business (right-button release), never the parent's.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBorders(10, 10, 10, 10);
    if (doc) {
        // The document points back at this view; the destructor removes that link only if it still
        // points here.
        doc->setGraphicView(this);
        // The idle tool takes every event while no other tool runs.
        setDefaultAction(new DV_ActionDefault(*doc, *this));
    }
}

PW_GraphicView::~PW_GraphicView() {
    // The rulers are released before the view is marked as cleaning up and unlinked from its
    // document.
    verticalRuler.reset();
    horizontalRuler.reset();
    setCleaningUp(true);
    // Another view may have taken over the document since; in that case its link is left alone.
    if (document && document->getGraphicView() == this) document->setGraphicView(nullptr);
}

void PW_GraphicView::setBackground(const DV_Color& c) {
    DV_GraphicView::setBackground(c);
    QPalette p = palette();
    // All three colour groups get the brush, so the background stays the same when the window is
    // inactive or disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setBrush(g, backgroundRole(), QBrush(QColor(c), Qt::SolidPattern));
    setPalette(p);
}

void PW_GraphicView::redraw(int flags) {
    // Flags build up until the next paint. For example, redraw(RedrawGrid) followed by
    // redraw(RedrawOverlay) rebuilds both layers in a single paintEvent.
    pendingRedraw |= flags;
    update();
}

int PW_GraphicView::getWidth() const {
    // The drawing area excludes the vertical bar, using its cached hint. An 800-pixel-wide view
    // with a 17-pixel bar gives 783.
    return scrollBarsPresent ? width() - vScroll->sizeHint().width() : width();
}
int PW_GraphicView::getHeight() const {
    return scrollBarsPresent ? height() - hScroll->sizeHint().height() : height();
}

void PW_GraphicView::fitLayerPixmap(QPixmap& pixmap) const {
    // Never below 1x1, so the layers can still be painted while the widget has no size. Any size
    // change replaces the pixmap and discards what it held.
    const QSize wanted(std::max(1, getWidth()), std::max(1, getHeight()));
    if (pixmap.size() != wanted)
        pixmap = QPixmap(wanted);
}

void PW_GraphicView::paintEvent(QPaintEvent*) {
    fitLayerPixmap(backgroundLayer);
    fitLayerPixmap(drawingLayer);
    fitLayerPixmap(overlayLayer);
    // A new pixmap holds garbage: every layer is filled before it is painted, so nothing of an
    // earlier frame (or of other memory) shows through.
    if (pendingRedraw & RedrawGrid) {
        backgroundLayer.fill(background);
        DV_PainterQt painter(&backgroundLayer);
        drawLayer1(&painter);
    }
    if (pendingRedraw & RedrawDrawing) {
        QElapsedTimer timer;
        timer.start();
        // The visible rectangle in drawing units is refreshed from the drawing area's corners
        // before entities are drawn.
        setViewRect(NQ_RectArea(screenToGraph(0, 0), screenToGraph(getWidth(), getHeight())));
        // The drawing layer is cleared to transparent so the grid underneath shows through.
        drawingLayer.fill(Qt::transparent);
        DV_PainterQt painter(&drawingLayer);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setDrawingMode(getDrawingMode());
        painter.setDrawSelectedOnly(false);
        drawLayer2(&painter);
        // Only a paint that takes more than 100 ms is logged.
        if (timer.elapsed() > 100)
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "paint entities cost: %lld ms",
                                        static_cast<long long>(timer.elapsed()));
    }
    if (pendingRedraw & RedrawOverlay) {
        overlayLayer.fill(Qt::transparent);
        DV_PainterQt painter(&overlayLayer);
        // The overlay follows the view's antialiasing setting, while the drawing layer is always
        // antialiased.
        painter.setRenderHint(QPainter::Antialiasing, antialiasing);
        // The rulers take their thickness from the scroll bar: a view without one has none.
        if (scrollBarsPresent && isRulersShown()) {
            for (PW_ViewRuler* r : {verticalRuler.get(), horizontalRuler.get()}) {
                // Each ruler is fitted to the drawing area, with the horizontal bar's height as
                // its thickness.
                r->fitToView(getWidth(), getHeight(), hScroll->sizeHint().height());
                r->update(1.0);
                if (r->pixmap())
                    painter.drawPixmap(r->rect(), *r->pixmap());
            }
        }
        drawLayer3(&painter);
    }
    // The flags are cleared only after all three layers are handled; layers that were not flagged
    // are reused as they are.
    pendingRedraw = 0;
    QPainter out(this);
    // The corner between the scroll bars belongs to no layer.
    if (scrollBarsPresent)
        out.fillRect(QRect(getWidth(), getHeight(), width() - getWidth(), height() - getHeight()),
                     background);
    // The layers are stacked with the background first and the overlay on top.
    out.drawPixmap(0, 0, backgroundLayer);
    out.drawPixmap(0, 0, drawingLayer);
    out.drawPixmap(0, 0, overlayLayer);
}

void PW_GraphicView::resizeEvent(QResizeEvent*) {
    adjustOffsetControls();
    adjustZoomControls();
    // While the view follows the field, a resize refits it. The half-width is 0.55 times the field
    // size, so a field of 100 shows from -55 to 55, with a 5-unit margin on each side.
    if (followMarkingField && getWidth() > 0 && getHeight() > 0) {
        // With refitting set, saveView returns early, so this zoom neither adds history nor ends
        // the following.
        refitting = true;
        const double h = 0.55 * markingFieldSize();
        DV_Vector a(-h, -h), b(h, h);
        zoomWindow(a, b, true);
        refitting = false;
    }
    getOverlayContainer(OverlaySnapper)->clear();
    redraw(RedrawAll);
}

void PW_GraphicView::zoomToMarkingField() {
    const double h = 0.55 * markingFieldSize();
    DV_Vector a(-h, -h), b(h, h);
    zoomWindow(a, b, true);
    // The flag is set after the zoom, because the zoom passes through saveView, which clears it.
    followMarkingField = true;
}

void PW_GraphicView::saveView() {
    // Any zoom of the user's (they all pass through here) ends the following of the field; the
    // refit after a size change adds no history entry of its own.
    if (refitting)
        return;
    followMarkingField = false;
    DV_GraphicView::saveView();
}

void PW_GraphicView::zoomPan(int dx, int dy) {
    // Pans and wheel scrolls also end the following of the field, just as zooms do.
    followMarkingField = false;
    DV_GraphicView::zoomPan(dx, dy);
}

void PW_GraphicView::zoomScroll(int direction) {
    followMarkingField = false;
    DV_GraphicView::zoomScroll(direction);
}

PW_ScrollBar::PW_ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), hint(QScrollBar::sizeHint()) {}

bool PW_ScrollBar::event(QEvent* e) {
    // The base class handles the event first. After a resize or a style change the hint is taken
    // again, since a new style sheet can change the bar's thickness.
    const bool done = QScrollBar::event(e);
    if (e->type() == QEvent::Resize || e->type() == QEvent::StyleChange)
        hint = QScrollBar::sizeHint();
    return done;
}

namespace {
// Light blue bars 17 pixels thick, with room for the arrow buttons at both ends.
const char* const scrollBarStyle =
    "QScrollBar:horizontal { height: 17px; background: #d7e7fc; margin: 0px 17px 0px 17px; }"
    "QScrollBar:vertical { width: 17px; background: #d7e7fc; margin: 17px 0px 17px 0px; }"
    "QScrollBar::handle { background: #bfdbff; border: 1px solid rgb(82,130,164); }"
    "QScrollBar::handle:horizontal { min-width: 20px; }"
    "QScrollBar::handle:vertical { min-height: 20px; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: #d7e7fc; }"
    "QScrollBar::add-line:horizontal { width: 17px; subcontrol-position: right; subcontrol-origin: margin; }"
    "QScrollBar::sub-line:horizontal { width: 17px; subcontrol-position: left; subcontrol-origin: margin; }"
    "QScrollBar::add-line:vertical { height: 17px; subcontrol-position: bottom; subcontrol-origin: margin; }"
    "QScrollBar::sub-line:vertical { height: 17px; subcontrol-position: top; subcontrol-origin: margin; }";

// One guard for every view: the value changes made while bringing the bars in step run the
// scroll slots, which must not start another round.
bool adjustingOffsetControls = false;

// Drawing bounds that give no sensible range (empty, flat or absurd) scroll over a small square.
constexpr double flatBoundsTolerance = 1e-6;
constexpr double hugeCoordinate = 1e10;
} // namespace

void PW_GraphicView::addScrollbars() {
    // A second call keeps the bars that already exist.
    if (scrollBarsPresent) return;
    scrollBarsPresent = true;
    hScroll = new PW_ScrollBar(Qt::Horizontal, this);
    hScroll->setObjectName("hScrollBar");
    vScroll = new PW_ScrollBar(Qt::Vertical, this);
    vScroll->setObjectName("vScrollBar");
    for (PW_ScrollBar* bar : {hScroll, vScroll})
        bar->setStyleSheet(QString::fromLatin1(scrollBarStyle));
    // The grid sits on the view itself. Cell (0,0), the drawing, takes all the stretch; the
    // horizontal bar goes below it in row 1 and the vertical bar to its right in column 1.
    scrollLayout = new QGridLayout(this);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    scrollLayout->setSpacing(0);
    scrollLayout->setColumnStretch(0, 1);
    scrollLayout->setColumnStretch(1, 0);
    scrollLayout->setColumnStretch(2, 0);
    scrollLayout->setRowStretch(0, 1);
    scrollLayout->setRowStretch(1, 0);
    // The starting offset is 50,50 pixels. It runs adjustOffsetControls now that both bars exist.
    setOffset(50, 50);
    for (PW_ScrollBar* bar : {hScroll, vScroll}) {
        // One arrow click moves the view by 50 pixels.
        bar->setSingleStep(50);
        bar->setCursor(Qt::ArrowCursor);
    }
    scrollLayout->addWidget(hScroll, 1, 0);
    scrollLayout->addWidget(vScroll, 0, 1);
    // The slots are connected only after setOffset, so the bars' first values are set without
    // running them.
    connect(hScroll, &QScrollBar::valueChanged, this, &PW_GraphicView::slotHScrolled);
    connect(vScroll, &QScrollBar::valueChanged, this, &PW_GraphicView::slotVScrolled);
}

void PW_GraphicView::setOffset(int ox, int oy) {
    DV_GraphicView::setOffset(ox, oy);
    adjustOffsetControls();
}

void PW_GraphicView::setScrollRanges() {
    // For example, with x bounds 0..200, a factor of 2 and a width of 800: left = 0 - 600 = -600
    // and right = 400 - 200 = 200. With bar value = -offsetX, the offset runs from 600 (drawing x
    // 0 at three quarters of the width) to -200 (the right edge at one quarter).
    const double fx = getFactor().x;
    const double fy = getFactor().y;
    const double w = getWidth();
    const double h = getHeight();
    DV_Vector lo = getContainer()->getMin();
    DV_Vector hi = getContainer()->getMax();
    const bool huge = std::fabs(lo.x) > hugeCoordinate || std::fabs(lo.y) > hugeCoordinate ||
                      std::fabs(hi.x) > hugeCoordinate || std::fabs(hi.y) > hugeCoordinate;
    // A drawing that is empty, flat within 1e-6, or beyond 1e10 in any coordinate scrolls as if it
    // spanned -100..100.
    if (hi.x < lo.x + flatBoundsTolerance || hi.y < lo.y + flatBoundsTolerance || huge) {
        lo = DV_Vector(-100, -100);
        hi = DV_Vector(100, 100);
    }
    // The origin stays reachable, and the drawing may be pushed to a quarter of the area
    // from either edge.
    const int left = int(std::min(lo.x, 0.0) * fx - 0.75 * w);
    const int right = int(std::max(hi.x, 0.0) * fx - 0.25 * w);
    // A range whose left end would pass its right end leaves the bar's earlier range in place.
    if (left <= right) hScroll->setRange(left, right);
    // Screen y grows downward, so the top limit comes from the highest drawing y. For y 0..100, a
    // factor of 2 and a height of 600: top = 150 - 200 = -50 and bottom = 450.
    const int top = int(0.25 * h - fy * std::max(hi.y, 0.0));
    const int bottom = int(0.75 * h - fy * std::min(lo.y, 0.0));
    if (top <= bottom) vScroll->setRange(top, bottom);
    // One page step is one drawing area's width or height in pixels.
    hScroll->setPageStep(getWidth());
    vScroll->setPageStep(getHeight());
}

void PW_GraphicView::adjustOffsetControls() {
    // Every zoom and pan ends here: the layers were painted for the old offsets and factor.
    redraw(RedrawAll);
    // A call made while the bars are being adjusted, here or in another view, only schedules the
    // redraw above.
    if (!scrollBarsPresent || adjustingOffsetControls || !getContainer()) return;
    adjustingOffsetControls = true;
    // The offsets are read before the bars move, because setValue runs the slots that change them.
    const int ox = getOffsetX();
    const int oy = getOffsetY();
    setScrollRanges();
    // The horizontal bar runs against the offset (value = -offsetX); the vertical bar runs with
    // it.
    hScroll->setValue(-ox);
    vScroll->setValue(oy);
    // The bars' slots moved the view to the (possibly clamped) values: the offsets asked for win.
    if (hScroll->minimum() == hScroll->maximum())
        centerOffsetX();
    else
        setOffsetX(ox);
    updateRulers();
    redraw(RedrawAll);
    if (vScroll->minimum() == vScroll->maximum())
        centerOffsetY();
    else
        setOffsetY(oy);
    updateRulers();
    redraw(RedrawAll);
    adjustingOffsetControls = false;
}

void PW_GraphicView::notifyEntityListChanged(bool added) {
    // Only the ranges: the view stays where it is, so no bar may move it.
    if (scrollBarsPresent && getContainer() && !adjustingOffsetControls) {
        const QSignalBlocker h(hScroll);
        const QSignalBlocker v(vScroll);
        setScrollRanges();
    }
    // The signal is sent whether or not the ranges were updated.
    emit entityListChanged(added);
}

void PW_GraphicView::slotHScrolled(int value) {
    // A move made by the user ends the following of the field; a move made by adjustOffsetControls
    // does not.
    if (!adjustingOffsetControls) followMarkingField = false;
    if (hScroll->minimum() == hScroll->maximum())
        centerOffsetX();
    else
        setOffsetX(-value);
    updateRulers();
    redraw(RedrawAll);
}

void PW_GraphicView::slotVScrolled(int value) {
    if (!adjustingOffsetControls) followMarkingField = false;
    if (vScroll->minimum() == vScroll->maximum())
        centerOffsetY();
    else
        setOffsetY(value);
    updateRulers();
    redraw(RedrawAll);
}

void PW_GraphicView::updateRulers() {
    // Nothing happens while the rulers are hidden or after the destructor has released them.
    if (!isRulersShown() || !verticalRuler || !horizontalRuler) return;
    verticalRuler->update(1.0);
    horizontalRuler->update(1.0);
}

void PW_GraphicView::setMouseCursor(int type) {
    cursorType = type;
    // Numbers 1 to 15 are used directly as Qt shapes; for example, type 3 gives Qt's shape 3.
    if (type >= 1 && type <= 15) {
        // Qt's own shapes share the numbers up to "what's this"; Qt's 16 is the busy cursor.
        setCursor(static_cast<Qt::CursorShape>(type));
        return;
    }
    switch (type) {
    case 16: setCursor(Qt::OpenHandCursor); break;
    case 17: setCursor(Qt::ClosedHandCursor); break;
    case 18: setCursor(cadCursor); break;
    case 19: setCursor(deleteCursor); break;
    case 20: setCursor(selectCursor); break;
    case 21: setCursor(magnifierCursor); break;
    case 22: setCursor(handCursor); break;
    // Unknown numbers, including 0 and negative ones, show the arrow and store 0, so cursorType
    // never keeps an unknown value.
    default: cursorType = 0; setCursor(Qt::ArrowCursor); break;
    }
}

DV_Vector PW_GraphicView::getMousePosition() const {
    const QPoint p = mapFromGlobal(QCursor::pos());
    // A zoom from a button or key while the pointer is elsewhere goes about the middle.
    if (!rect().contains(p)) return screenToGraph(width() / 2, height() / 2);
    return screenToGraph(p.x(), p.y());
}

void PW_GraphicView::setContextActions(const QList<QAction*>& actions) { contextActionList = actions; }

void PW_GraphicView::setTriggerMenu(const QString& trigger, QMenu* menu) {
    // A menu replaced under the same trigger is deleted. Setting the same menu again keeps it, and
    // passing null deletes the old one and stores null.
    if (QMenu* old = triggerMenus.value(trigger)) {
        if (old != menu) delete old;
    }
    triggerMenus[trigger] = menu;
}

void PW_GraphicView::noteToolAction(QAction* action) {
    if (!action) return;
    // These actions never become the current tool and are never added to the context list.
    static const QStringList passive = {"cancelSelected", "ExclusiveSnapMode", "EditPaste",
                                        "EditCopy",       "DrawHatch",         "DrawInversecode"};
    if (passive.contains(action->objectName())) return;
    // Only one tool button stays pressed.
    if (currentAction && currentAction != action && currentAction->isCheckable())
        currentAction->setChecked(false);
    currentAction = action;
    // The action is removed first so it appears only once: it moves up instead of being
    // duplicated.
    contextActionList.removeAll(action);
    // When the list starts with "cancelSelected" and holds at least six entries, those first six
    // stay fixed and the new action goes at index 6; otherwise it goes first. The list is then cut
    // to eight, so with eight entries an insertion pushes the last one out.
    if (contextActionList.size() >= 6 && contextActionList.first() &&
        contextActionList.first()->objectName() == "cancelSelected")
        contextActionList.insert(6, action);
    else
        contextActionList.prepend(action);
    while (contextActionList.size() > 8) contextActionList.removeLast();
}

bool PW_GraphicView::event(QEvent* e) {
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        // A positive value zooms in about the point under the fingers by 1 + v, and a negative one
        // zooms out by 1 - v. For example, v = 0.1 gives In with 1.1, and v = -0.1 gives Out with
        // 1.1.
        if (g->gestureType() == Qt::ZoomNativeGesture && getContainer()) {
            const double v = g->value();
            const QPoint p = mapFromGlobal(g->globalPos());
            const DV_Vector centre = screenToGraph(p.x(), p.y());
            setCurrentAction(new DV_ActionZoomIn(*getContainer(), *this,
                                                 v < 0 ? DV_ActionZoomIn::Out : DV_ActionZoomIn::In,
                                                 DV_ActionZoomIn::Both, &centre, v < 0 ? 1 - v : 1 + v));
        }
        // Every native gesture is consumed here, including those that are not zooms, so none
        // reaches the base class.
        return true;
    }
    return DV_GraphicView::event(e);
}

void PW_GraphicView::mousePressEvent(QMouseEvent* e) {
    // A middle press starts the pan tool, and the same press still goes to the event handler
    // afterwards.
    if (e->button() == Qt::MiddleButton && getContainer())
        setCurrentAction(new DV_ActionZoomPan(*getContainer(), *this));
    if (DV_EventHandler* h = getEventHandler()) h->mousePressEvent(e);
}

void PW_GraphicView::popupRightClickMenu(QMouseEvent* e) {
    // A menu registered for "Right-Click" takes precedence over the recent-action list.
    if (QMenu* m = triggerMenu("Right-Click")) {
        m->popup(e->globalPos());
        return;
    }
    if (contextActionList.isEmpty()) return;
    auto* menu = new QMenu(this);
    // exec blocks until the menu closes; WA_DeleteOnClose then frees it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* a : contextActionList)
        if (a) menu->addAction(a);
    menu->exec(e->globalPos());
}

void PW_GraphicView::mouseReleaseEvent(QMouseEvent* e) {
    DV_DEBUG::instance()->printDebug("PW_GraphicView::mouseReleaseEvent");
    e->accept();
    DV_EventHandler* h = getEventHandler();
    switch (e->button()) {
    case Qt::RightButton: {
        const Qt::KeyboardModifiers mods = e->modifiers();
        // Only exactly Ctrl or exactly Shift looks up a special menu; Ctrl+Shift and other
        // combinations go the plain way.
        QMenu* exact = mods == Qt::ControlModifier ? triggerMenu("Ctrl+Right-Click")
                       : mods == Qt::ShiftModifier ? triggerMenu("Shift+Right-Click")
                                                   : nullptr;
        if (exact)
            exact->popup(e->globalPos());
        else if (h && h->hasAction())
            back();
        else
            popupRightClickMenu(e);
        break;
    }
    case Qt::XButton1:
        // The first extra mouse button confirms a running tool, and its signal is sent in every
        // case.
        if (h && h->hasAction()) enter();
        emit xbutton1_released();
        break;
    default:
        if (h) h->mouseReleaseEvent(e);
        break;
    }
    DV_DEBUG::instance()->printDebug("PW_GraphicView::mouseReleaseEvent: OK");
}

void PW_GraphicView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        if (QMenu* m = triggerMenu("Double-Click")) {
            // The double-click menu first ends all tools, and the handler still receives the
            // double click afterwards.
            killAllActions();
            m->popup(e->globalPos());
        }
        if (DV_EventHandler* h = getEventHandler()) h->mouseDoubleClickEvent(e);
    } else if (e->button() == Qt::MiddleButton && getContainer()) {
        // A middle double click starts the tool that fits the whole drawing.
        setCurrentAction(new DV_ActionZoomAuto(*getContainer(), *this));
    }
    e->accept();
}

void PW_GraphicView::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (DV_EventHandler* h = getEventHandler()) h->mouseMoveEvent(e);
}

void PW_GraphicView::keyPressEvent(QKeyEvent* e) {
    // Without a drawing, every key is ignored, including by the event handler.
    if (!getContainer()) return;
    QString& typed = sequenceBuffer();
    const QString sequence = motionTestSequence();
    const int next = typed.size();
    // Keys are compared by their Qt key code against the next character's code point. A matching
    // key extends the buffer; any other key empties it, so the whole sequence has to be typed with
    // no wrong key in between.
    if (next < sequence.size() && e->key() == sequence.at(next).unicode())
        typed.append(sequence.at(next));
    else
        typed.clear();
    // The key reaches the event handler before the check, so the last key of the sequence also
    // goes to the running tool.
    if (DV_EventHandler* h = getEventHandler()) h->keyPressEvent(e);
    if (typed == sequence) {
        // The buffer is cleared on a full match whether or not the dialog opens.
        typed.clear();
        // The test dialog drives the machine's axes: the motion settings' level is needed.
        if (DV_System::instance()->userLevel >= motionTestLevel) {
            ydkz_test dlg(nullptr);
            NQ_DialogRunner::run(&dlg);
        } else {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "PW_GraphicView::keyPressEvent: the motion test needs user level %d",
                                        motionTestLevel);
        }
    }
}

void PW_GraphicView::keyReleaseEvent(QKeyEvent* e) {
    if (DV_EventHandler* h = getEventHandler()) h->keyReleaseEvent(e);
}

void PW_GraphicView::focusInEvent(QFocusEvent* e) {
    // Gaining focus is passed to the handler the same way as the pointer entering.
    if (DV_EventHandler* h = getEventHandler()) h->enterEvent();
    DV_GraphicView::focusInEvent(e);
}

void PW_GraphicView::enterEvent(QEvent* e) {
    if (DV_EventHandler* h = getEventHandler()) h->enterEvent();
    DV_GraphicView::enterEvent(e);
}

void PW_GraphicView::leaveEvent(QEvent* e) {
    if (DV_EventHandler* h = getEventHandler()) h->leaveEvent();
    DV_GraphicView::leaveEvent(e);
}

void PW_GraphicView::wheelEvent(QWheelEvent* e) {
    e->accept();
    if (!getContainer()) return;
    const QPoint p = e->position().toPoint();
    // Only a purely sideways wheel counts as horizontal; a diagonal delta uses its vertical part.
    const bool horizontalWheel = e->angleDelta().x() != 0 && e->angleDelta().y() == 0;
    const int d = horizontalWheel ? e->angleDelta().x() : e->angleDelta().y();
    if (d == 0) return;
    const DV_Vector m = screenToGraph(p.x(), p.y());
    const Qt::KeyboardModifiers mods = e->modifiers();
    DV_SettingsStore* s = DV_SettingsStore::instance();
    // Ctrl or Shift scrolls instead of zooming. Ctrl with a sideways wheel, or Shift with an
    // upright one, moves the horizontal bar; the other combinations move the vertical bar. Without
    // scroll bars these only redraw.
    if (mods == Qt::ControlModifier || mods == Qt::ShiftModifier) {
        const bool horizontal = (mods == Qt::ControlModifier && horizontalWheel) ||
                                (mods == Qt::ShiftModifier && !horizontalWheel);
        if (scrollBarsPresent) {
            s->beginGroup("/Defaults");
            const int invertH = s->readNumEntry("/WheelScrollInvertH", 0);
            const int invertV = s->readNumEntry("/WheelScrollInvertV", 0);
            s->endGroup();
            if (horizontal)
                hScroll->setValue(hScroll->value() + (invertH == 1 ? -d : d));
            else
                vScroll->setValue(vScroll->value() + (invertV == 1 ? -d : d));
        }
    } else if (mods == Qt::NoModifier) {
        const DV_Vector c = screenToGraph(getWidth() / 2, getHeight() / 2);
        s->beginGroup("/Defaults");
        const int invert = s->readNumEntry("/InvertZoomDirection", 0);
        s->endGroup();
        // A stored value of 1 swaps the zoom direction.
        const bool in = (d > 0 && invert != 1) || (d < 0 && invert == 1);
        const double k = in ? 1.2 : 0.3;
        // The zoom centre moves toward the pointer by k. With the view centre at (0,0) and the
        // pointer at (10,0), zooming in gives (12,0) and zooming out gives (3,0). Alt and other
        // modifier combinations neither scroll nor zoom.
        const DV_Vector centre(c.x + k * (m.x - c.x), c.y + k * (m.y - c.y));
        setCurrentAction(new DV_ActionZoomIn(*getContainer(), *this,
                                             in ? DV_ActionZoomIn::In : DV_ActionZoomIn::Out,
                                             DV_ActionZoomIn::Both, &centre, 1.2));
    }
    redraw(RedrawAll);
    // The running tool follows the drawing that moved under the cursor.
    QMouseEvent move(QEvent::MouseMove, QPointF(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    if (DV_EventHandler* h = getEventHandler()) h->mouseMoveEvent(&move);
}

void PW_GraphicView::tabletEvent(QTabletEvent* e) {
    // Only a pen over this view counts; the event is the view's either way, so Qt sends no
    // synthetic mouse event after it.
    e->accept();
    // Events with the pointer outside the view are still accepted but otherwise ignored.
    if (!testAttribute(Qt::WA_UnderMouse)) return;
    const QPointF pos = e->posF();
    switch (e->deviceType()) {
    case QTabletEvent::Puck:
    case QTabletEvent::Stylus:
        // Stylus and puck are turned into left-button events and sent through this view's own
        // mouse handlers.
        if (e->type() == QEvent::TabletPress) {
            QMouseEvent m(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            mousePressEvent(&m);
        } else if (e->type() == QEvent::TabletRelease) {
            QMouseEvent m(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            mouseReleaseEvent(&m);
        } else if (e->type() == QEvent::TabletMove) {
            QMouseEvent m(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            mouseMoveEvent(&m);
        }
        break;
    case QTabletEvent::Airbrush:
        // The airbrush device erases only when it is lifted, at the release position; other device
        // types are ignored.
        if (e->type() == QEvent::TabletRelease) eraseAt(pos);
        break;
    default:
        break;
    }
}

void PW_GraphicView::eraseAt(const QPointF& pos) {
    DV_EntityContainer* c = getContainer();
    if (!c) return;
    // The eraser deletes what is under the pen only: the selection the user had is set aside
    // and given back (less what was erased) afterwards.
    std::vector<DV_Entity*> kept;
    for (DV_Entity* e : c->getEntityList()) {
        if (e && e->isSelected()) {
            kept.push_back(e);
            e->setSelected(false);
        }
    }
    // A single-select tool picks the entity under pos from the synthetic release and is then
    // finished.
    auto* pick = new DV_ActionSelectSingle(*c, *this, nullptr);
    setCurrentAction(pick);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    mouseReleaseEvent(&release);
    pick->finish(true);
    // The delete tool runs only if the pick selected something.
    if (c->countSelected() > 0)
        setCurrentAction(new DV_ActionModifyDelete(*c, *this));
    for (DV_Entity* e : kept)
        if (!e->isUndone()) e->setSelected(true);
    redraw(RedrawDrawing);
}

void PW_GraphicView::onLayerActivated(DV_Layer* layer) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Modify");
    // Activating a layer moves the selection onto it only when this setting is 1.
    const int toActive = s->readNumEntry("/ModifyEntitiesToActiveLayer", 0);
    s->endGroup();
    DV_EntityContainer* c = getContainer();
    if (toActive != 1 || !c || !layer) return;
    // Undo is recorded only when the container is a document; other containers get the move
    // without undo.
    DV_Document* drawing = dynamic_cast<DV_Document*>(c);
    if (drawing) drawing->startUndoCycle();
    QList<DV_Entity*> clones;
    // The loop runs over a copy taken before any entity is changed.
    const DV_EntityContainer::EntityList children = c->getEntityList();
    for (DV_Entity* e : children) {
        if (!e || !e->isSelected()) continue;
        // Each selected entity is replaced by a clone on the new layer. The original is passed to
        // deleteEntity, marked undone and recorded in the undo cycle; the clone is recorded once
        // it has been added.
        DV_Entity* copy = e->clone();
        copy->setLayer(layer);
        deleteEntity(e);
        e->setSelected(false);
        copy->setSelected(false);
        clones << copy;
        if (drawing) {
            e->setUndoState(true);
            drawing->addUndoable(e);
        }
    }
    // The clones join the container only after the pass over the originals is done.
    for (DV_Entity* copy : clones) {
        c->addEntity(copy);
        drawEntity(copy);
        if (drawing) drawing->addUndoable(copy);
    }
    if (drawing) {
        drawing->endUndoCycle();
        drawing->update();
    }
    c->computeBounds();
    // At the end the whole container is deselected, clones included.
    c->setSelected(false);
    redraw(RedrawDrawing);
}
