/*
 * Implements the three pick tools behind plug-in requests for a point, one entity or a selection.
 * While waiting, each tool shows its prompt and Cancel in the mouse-hint widget. It sets a
 * completed flag when the user picks, confirms or cancels, and keeps the result for the caller to
 * read afterwards through pickedPoint, selectedRecords or pickedRecord. The point tool records
 * snapped positions and draws a dotted rubber line from an optional base point. The entity tool
 * selects the entity it catches. The selection tool stacks a single-select tool on itself and
 * completes when that tool forwards the ending key or right click.
 */
#include "app/shell/plugin/dw_actionget.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "interaction/edit/dv_actionselect.h"
#include "app/shell/plugin/plugin_entity.h"
#include "engine/base/dv_color.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_pen.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_dialogfactoryinterface.h"
#include "interaction/view/dv_graphicview.h"

namespace {

void showHints(const QString& left, const QString& right) {
    DV_DialogFactory::instance()->getFactoryObject()->updateMouseWidget(left, right);
}

void clearHints() {
    showHints(QString(), QString());
}

} // namespace

// ---- point ----

DW_ActionGetPoint::DW_ActionGetPoint(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Get Point", container, graphicView), points(new Points) {
    setActionType(DV2::ActionNone);
}

// points is allocated in the constructor and owned by the tool.
DW_ActionGetPoint::~DW_ActionGetPoint() {
    delete points;
}

void DW_ActionGetPoint::setMessage(const QString& msg) {
    points->message = msg;
}

void DW_ActionGetPoint::setBasePoint(const QPointF& base) {
    points->base = DV_Vector(base.x(), base.y());
    // The rubber line needs both this flag and a valid base vector.
    hasBase = true;
}

void DW_ActionGetPoint::pickedPoint(QPointF& point) const {
    point.setX(points->picked.x);
    point.setY(points->picked.y);
}

void DW_ActionGetPoint::mouseMoveEvent(QMouseEvent* e) {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("DW_ActionGetPoint::mouseMoveEvent begin");
    const DV_Vector snapped = snapPoint(e);
    // Hovering updates the picked point too, so pickedPoint returns the last snapped position even
    // before any click.
    points->picked = snapped;
    if (hasBase && points->base.valid) {
        // The previous rubber line is cleared before the new one from base to the snapped point is
        // added and drawn.
        deletePreview();
        auto* line = new DV_Line(preview, DV_LineData(points->base, snapped));
        line->setPen(DV_Pen(DV_Color(0, 0, 0), DV2::Width000, DV2::DotLine));
        preview->addEntity(line);
        log->printDebug("DW_ActionGetPoint::mouseMoveEvent: draw preview");
        drawPreview();
        if (container)
            preview->addSelectedEntitiesFrom(*container);
    }
    log->printDebug("DW_ActionGetPoint::mouseMoveEvent end");
}

void DW_ActionGetPoint::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Clicks go through coordinateEvent, so a clicked point and a point entered as a
        // coordinate take the same path.
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        // cancelled is set together with completed, so a caller can tell a right-click cancel from
        // a pick.
        cancelled = true;
        completed = true;
        finish();
    }
}

void DW_ActionGetPoint::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e)
        return;
    points->picked = e->getCoordinate();
    // The picked point becomes the view's relative zero for later relative input.
    graphicView->moveRelativeZero(points->picked);
    trigger();
}

// Only marks completion and clears the hints; it does not call finish.
void DW_ActionGetPoint::trigger() {
    DV_DEBUG::instance()->printDebug("DW_ActionGetPoint::trigger()");
    completed = true;
    updateMouseButtonHints();
}

void DW_ActionGetPoint::updateMouseButtonHints() {
    if (!completed)
        showHints(points ? points->message : QString(), tr("Cancel"));
    else
        clearHints();
}

void DW_ActionGetPoint::updateMouseCursor() {
    if (graphicView)
        graphicView->setMouseCursor(18);
}

// ---- selection ----

DW_ActionGetSelect::DW_ActionGetSelect(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Get Select", container, graphicView), message(tr("Select objects:")) {
    setActionType(DV2::ActionGetSelect);
}

DW_ActionGetSelect::~DW_ActionGetSelect() = default;

void DW_ActionGetSelect::setMessage(const QString& msg) {
    message = msg;
}

void DW_ActionGetSelect::init(int s) {
    DV_ActionInterface::init(s);
    if (s < 0 || !container || !graphicView)
        return;
    // The single-select tool gets this tool as its follow-up: its clicks select entities. Escape,
    // Enter with something selected, or a right click then end it and are passed back here. A
    // negative status, a missing container or a missing view skip this step.
    graphicView->setCurrentAction(new DV_ActionSelectSingle(*container, *graphicView, this));
}

void DW_ActionGetSelect::keyPressEvent(QKeyEvent* e) {
    // Escape and Enter both just mark completion, so which of the two was pressed is not kept.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Enter) {
        // The request reads the selection from this tool and then ends it: a tool finished
        // by a key is gone as soon as the key has been handled.
        clearHints();
        completed = true;
        e->accept();
        return;
    }
    e->ignore();
}

void DW_ActionGetSelect::mouseReleaseEvent(QMouseEvent* e) {
    // Left clicks are handled by the single-select tool stacked above, so only the right button
    // matters here.
    if (e->button() != Qt::RightButton)
        return;
    completed = true;
    clearHints();
    finish();
}

void DW_ActionGetSelect::updateMouseButtonHints() {
    if (status == 0)
        showHints(message, tr("Cancel"));
    else
        clearHints();
}

void DW_ActionGetSelect::updateMouseCursor() {
    if (graphicView)
        graphicView->setMouseCursor(20);
}

// Appends one new wrapping record per selected top-level child without clearing the list. The
// records are the caller's to delete, while the wrapped entities are not owned by them.
void DW_ActionGetSelect::selectedRecords(QList<Plugin_Entity*>& records, Doc_plugin_interface* iface) const {
    if (!container)
        return;
    const QList<DV_Entity*> children = container->childrenAsList();
    for (DV_Entity* e : children)
        if (e->isSelected())
            records.append(new Plugin_Entity(e, iface));
}

// ---- single entity ----

DW_ActionGetEnt::DW_ActionGetEnt(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Get Entity", container, graphicView), message(tr("Select object:")) {
    setActionType(DV2::ActionNone);
}

DW_ActionGetEnt::~DW_ActionGetEnt() = default;

void DW_ActionGetEnt::setMessage(const QString& msg) {
    message = msg;
}

void DW_ActionGetEnt::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        completed = true;
        updateMouseButtonHints();
        finish();
        return;
    }
    // Each non-right click replaces picked, so clicking empty space clears an earlier pick.
    picked = catchEntity(e, DV2::ResolveNone);
    trigger();
}

void DW_ActionGetEnt::trigger() {
    // Nothing was caught: the tool stays waiting and is not completed.
    if (!picked) {
        DV_DEBUG::instance()->printDebug("DW_ActionGetEnt::trigger: Entity is NULL\n");
        return;
    }
    // The caught entity is also selected in the view before the tool completes.
    DV_SelectionOps ops(container, graphicView);
    ops.selectSingle(picked);
    completed = true;
    updateMouseButtonHints();
}

void DW_ActionGetEnt::keyPressEvent(QKeyEvent* e) {
    // Escape completes without requiring a pick; picked keeps whatever the last click caught,
    // possibly null.
    if (e->key() == Qt::Key_Escape) {
        clearHints();
        completed = true;
        e->accept();
        return;
    }
    e->ignore();
}

void DW_ActionGetEnt::updateMouseButtonHints() {
    if (!completed)
        showHints(message, tr("Cancel"));
    else
        clearHints();
}

void DW_ActionGetEnt::updateMouseCursor() {
    if (graphicView)
        graphicView->setMouseCursor(20);
}

// Null when nothing was caught; otherwise a new record wrapping picked, owned by the caller.
Plugin_Entity* DW_ActionGetEnt::pickedRecord(Doc_plugin_interface* iface) const {
    if (!picked)
        return nullptr;
    return new Plugin_Entity(picked, iface);
}
