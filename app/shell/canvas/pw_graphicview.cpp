#include "app/shell/canvas/pw_graphicview.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "engine/entities/dv_document.h"
#include "interaction/edit/dv_actiondefault.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/view/dv_painterqt.h"

PW_GraphicView::PW_GraphicView(QWidget* parent, Qt::WindowFlags flags, DV_Document* doc)
    : DV_GraphicView(parent, flags), document(doc) {
    setContainer(doc);
    setBackground(DV_Color(0, 0, 0));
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
    setCleaningUp(true);
    if (document && document->getGraphicView() == this) document->setGraphicView(nullptr);
}

void PW_GraphicView::redraw(int flags) {
    pendingRedraw |= flags;
    update();
}

void PW_GraphicView::paintEvent(QPaintEvent*) {
    if (drawingCache.size() != size() || (pendingRedraw & (RedrawGrid | RedrawDrawing))) {
        drawingCache = QPixmap(size().expandedTo(QSize(1, 1)));
        DV_PainterQt painter(&drawingCache);
        painter.setRenderHint(QPainter::Antialiasing, antialiasing);
        drawLayer1(&painter);
        drawLayer2(&painter);
    }
    pendingRedraw = 0;
    QPainter out(this);
    out.drawPixmap(0, 0, drawingCache);
    out.end();
    DV_PainterQt overlay(this);
    drawLayer3(&overlay);
}

void PW_GraphicView::resizeEvent(QResizeEvent*) {
    adjustOffsetControls();
    redraw(RedrawAll);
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
    if (!hScroll) return;
    adjusting = true;
    const int sb = 14;
    hScroll->setGeometry(0, height() - sb, width() - sb, sb);
    vScroll->setGeometry(width() - sb, 0, sb, height() - sb);
    hScroll->setValue(-getOffsetX());
    vScroll->setValue(getOffsetY());
    adjusting = false;
}

void PW_GraphicView::scrolled() {
    if (adjusting) return;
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
