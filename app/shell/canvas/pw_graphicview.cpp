#include "app/shell/canvas/pw_graphicview.h"

#include <QAction>
#include <algorithm>
#include <QContextMenuEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QPalette>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_document.h"
#include "interaction/edit/dv_actiondefault.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/view/dv_painterqt.h"
#include "ui/widgets/pw_viewruler.h"

PW_GraphicView::PW_GraphicView(QWidget* parent, Qt::WindowFlags flags, DV_Document* doc)
    : DV_GraphicView(parent, flags), document(doc),
      verticalRuler(std::make_unique<PW_ViewRuler>(this, PW_ViewRuler::Vertical)),
      horizontalRuler(std::make_unique<PW_ViewRuler>(this, PW_ViewRuler::Horizontal)) {
    setContainer(doc);
    setBackground(DV_Color(255, 255, 255));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBorders(10, 10, 10, 10);
    if (doc) {
        doc->setGraphicView(this);
        // The idle tool takes every event while no other tool runs.
        setDefaultAction(new DV_ActionDefault(*doc, *this));
    }
}

PW_GraphicView::~PW_GraphicView() {
    verticalRuler.reset();
    horizontalRuler.reset();
    setCleaningUp(true);
    if (document && document->getGraphicView() == this) document->setGraphicView(nullptr);
}

void PW_GraphicView::setBackground(const DV_Color& c) {
    DV_GraphicView::setBackground(c);
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setBrush(g, backgroundRole(), QBrush(QColor(c), Qt::SolidPattern));
    setPalette(p);
}

void PW_GraphicView::redraw(int flags) {
    pendingRedraw |= flags;
    update();
}

namespace {
constexpr int scrollBarThickness = 14;
} // namespace

int PW_GraphicView::getWidth() const { return hScroll ? width() - scrollBarThickness : width(); }
int PW_GraphicView::getHeight() const { return hScroll ? height() - scrollBarThickness : height(); }

void PW_GraphicView::fitLayerPixmap(QPixmap& pixmap) const {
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
        setViewRect(NQ_RectArea(screenToGraph(0, 0), screenToGraph(getWidth(), getHeight())));
        drawingLayer.fill(Qt::transparent);
        DV_PainterQt painter(&drawingLayer);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setDrawingMode(getDrawingMode());
        painter.setDrawSelectedOnly(false);
        drawLayer2(&painter);
        if (timer.elapsed() > 100)
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "paint entities cost: %lld ms",
                                        static_cast<long long>(timer.elapsed()));
    }
    if (pendingRedraw & RedrawOverlay) {
        overlayLayer.fill(Qt::transparent);
        DV_PainterQt painter(&overlayLayer);
        painter.setRenderHint(QPainter::Antialiasing, antialiasing);
        // The rulers take their thickness from the scroll bar: a view without one has none.
        if (hScroll && isRulersShown()) {
            for (PW_ViewRuler* r : {verticalRuler.get(), horizontalRuler.get()}) {
                r->fitToView(getWidth(), getHeight(), hScroll->height());
                r->update(1.0);
                if (r->pixmap())
                    painter.drawPixmap(r->rect(), *r->pixmap());
            }
        }
        drawLayer3(&painter);
    }
    pendingRedraw = 0;
    QPainter out(this);
    // The corner between the scroll bars belongs to no layer.
    if (hScroll)
        out.fillRect(QRect(getWidth(), getHeight(), width() - getWidth(), height() - getHeight()),
                     background);
    out.drawPixmap(0, 0, backgroundLayer);
    out.drawPixmap(0, 0, drawingLayer);
    out.drawPixmap(0, 0, overlayLayer);
}

void PW_GraphicView::resizeEvent(QResizeEvent*) {
    adjustOffsetControls();
    adjustZoomControls();
    if (followMarkingField && getWidth() > 0 && getHeight() > 0) {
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
    followMarkingField = false;
    DV_GraphicView::zoomPan(dx, dy);
}

void PW_GraphicView::zoomScroll(int direction) {
    followMarkingField = false;
    DV_GraphicView::zoomScroll(direction);
}

void PW_GraphicView::addScrollbars() {
    if (hScroll) return;
    hScroll = new QScrollBar(Qt::Horizontal, this);
    vScroll = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* s : {hScroll, vScroll}) {
        s->setRange(-2000, 2000);
        s->setSingleStep(20);
        connect(s, &QScrollBar::valueChanged, this, [this] { scrolled(); });
    }
    adjustOffsetControls();
}

void PW_GraphicView::adjustOffsetControls() {
    // Every zoom and pan ends here: the layers were painted for the old offsets and factor.
    redraw(RedrawAll);
    if (!hScroll) return;
    adjusting = true;
    const int sb = scrollBarThickness;
    hScroll->setGeometry(0, height() - sb, width() - sb, sb);
    vScroll->setGeometry(width() - sb, 0, sb, height() - sb);
    hScroll->setValue(-getOffsetX());
    vScroll->setValue(getOffsetY());
    adjusting = false;
}

void PW_GraphicView::scrolled() {
    if (adjusting) return;
    followMarkingField = false;
    setOffset(-hScroll->value(), vScroll->value());
    redraw(RedrawAll);
}

void PW_GraphicView::setMouseCursor(int cursorType) {
    // 18: drawing cross-hair, 20: selection; the rest map to the nearest Qt shape.
    switch (cursorType) {
    case 18: setCursor(Qt::CrossCursor); break;
    case 20: setCursor(Qt::PointingHandCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

DV_Vector PW_GraphicView::getMousePosition() const {
    const QPoint p = mapFromGlobal(QCursor::pos());
    if (!rect().contains(p)) return DV_Vector(false);
    return screenToGraph(p.x(), p.y());
}

void PW_GraphicView::setContextMenuActions(const QList<QAction*>& actions) { contextActions = actions; }

void PW_GraphicView::setActivatorMenu(const QString& activator, QMenu* menu) {
    if (QMenu* old = activatorMenus.value(activator)) {
        if (old != menu) delete old;
    }
    activatorMenus[activator] = menu;
}

void PW_GraphicView::setCurrentQAction(QAction* action) {
    if (!action) return;
    static const QStringList passive = {"cancelSelected", "ExclusiveSnapMode", "EditPaste",
                                        "EditCopy",       "DrawHatch",         "DrawInversecode"};
    if (passive.contains(action->objectName())) return;
    if (currentAction && currentAction != action && currentAction->isCheckable())
        currentAction->setChecked(false);
    currentAction = action;
    recent.removeAll(action);
    recent.prepend(action);
    while (recent.size() > 8) recent.removeLast();
}

void PW_GraphicView::contextMenuEvent(QContextMenuEvent* e) {
    QList<QAction*> actions;
    for (QAction* a : contextActions)
        if (a) actions << a;
    if (actions.isEmpty() || (getEventHandler() && getEventHandler()->hasAction())) return;
    QMenu::exec(actions, e->globalPos(), nullptr, this);
}

void PW_GraphicView::mousePressEvent(QMouseEvent* e) {
    if (DV_EventHandler* h = getEventHandler()) h->mousePressEvent(e);
}
void PW_GraphicView::mouseReleaseEvent(QMouseEvent* e) {
    if (DV_EventHandler* h = getEventHandler()) h->mouseReleaseEvent(e);
}
void PW_GraphicView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (DV_EventHandler* h = getEventHandler()) h->mouseDoubleClickEvent(e);
}
void PW_GraphicView::mouseMoveEvent(QMouseEvent* e) {
    if (DV_EventHandler* h = getEventHandler()) h->mouseMoveEvent(e);
}
void PW_GraphicView::keyPressEvent(QKeyEvent* e) {
    if (DV_EventHandler* h = getEventHandler()) h->keyPressEvent(e);
}
void PW_GraphicView::keyReleaseEvent(QKeyEvent* e) {
    if (DV_EventHandler* h = getEventHandler()) h->keyReleaseEvent(e);
}

void PW_GraphicView::wheelEvent(QWheelEvent* e) {
    const QPoint p = e->position().toPoint();
    const DV_Vector centre = screenToGraph(p.x(), p.y());
    if (e->angleDelta().y() > 0) zoomIn(1.25, centre);
    else if (e->angleDelta().y() < 0) zoomOut(1.25, centre);
    e->accept();
}
