/*
 * Implements the tools declared in the matching header, which fall into two kinds. The delete,
 * attributes, revert-direction and explode-text tools act on the current selection as soon as init
 * runs with a non-negative status. The free delete, quick delete and entity editor wait for clicks
 * that pick entities and then call trigger. Edits go through DV_Modification, or through an
 * explicit DV_UndoScope when entities are swapped by hand. Afterwards the view is told that the
 * entity list changed and the selection summary is refreshed through DV_ToolSupport. Across the
 * picking tools, a right click calls init(status - 1) to step back one status.
 */
#include "interaction/modify/dv_actionmodifyedit.h"

#include <QMouseEvent>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_polyline.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace es = DV_ToolSupport;

// The text is passed as the argument of a "%s" format, so a percent sign inside it is printed as
// it stands rather than read as a directive.
void editLog(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

} // namespace

// ---- delete the selection ----

DV_ActionModifyDelete::DV_ActionModifyDelete(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Delete Entities", container, graphicView) {
    setActionType(DV2::ActionModifyDelete);
}

void DV_ActionModifyDelete::init(int s) {
    DV_ActionInterface::init(s);
    // A negative status is the path that ends the tool, so only a start or restart runs the
    // deletion, once, with no input awaited.
    if (s >= 0) trigger();
}

void DV_ActionModifyDelete::trigger() {
    editLog("DV_ActionModifyDelete::trigger()");
    DV_Modification m(container, graphicView, true);
    m.remove();
    // The tool ends right after the single deletion; the view notification and selection report
    // below still run.
    finish(false);
    if (graphicView) graphicView->notifyEntityListChanged(false);
    es::reportSelection(container);
}

void DV_ActionModifyDelete::updateMouseButtonHints() { es::hints(QString(), QString()); }

void DV_ActionModifyDelete::updateMouseCursor() { es::setCursor(graphicView, DV2::DelCursor); }

// ---- delete the part of a polyline between two points ----

struct DV_ActionModifyDeleteFree::Points {
    DV_Vector point1{false};
    DV_Vector point2{false};
};

DV_ActionModifyDeleteFree::DV_ActionModifyDeleteFree(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Delete Entities Freehand", container, graphicView), points(new Points) {}

DV_ActionModifyDeleteFree::~DV_ActionModifyDeleteFree() = default;

void DV_ActionModifyDeleteFree::init(int s) {
    DV_ActionInterface::init(s);
    // Resetting the polyline, both picked segments and both break points means a step back to
    // status 0, or the restart after trigger, begins with nothing held; the fresh points are
    // invalid vectors.
    polyline = entity1 = entity2 = nullptr;
    points.reset(new Points);
    // Clicks land on the polyline and name the segment they hit.
    getSnapMode().snapOnEntity = true;
}

void DV_ActionModifyDeleteFree::mouseReleaseEvent(QMouseEvent* e) {
    if (!e) return;
    if (e->button() == Qt::RightButton) {
        // From status 1 this returns to status 0 and forgets the first pick; from status 0 it
        // passes -1, which ends the tool.
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (status == 0) {
        points->point1 = snapPoint(e);
        // The first click is rejected with a message when it catches nothing, catches an entity
        // without a parent, or catches one whose parent is not a polyline; status stays 0, so the
        // user can simply click again.
        entity1 = getCaughtEntity();
        if (!entity1) {
            es::message(tr("First entity is nullptr"));
        } else if (!entity1->getParent()) {
            es::message(tr("Parent of first entity is nullptr"));
        } else if (entity1->getParent()->entityType() != DV2::EntityPolyline) {
            es::message(tr("Parent of first entity is not a polyline"));
        } else {
            polyline = entity1->getParent();
            setStatus(1);
        }
    } else if (status == 1) {
        points->point2 = snapPoint(e);
        // Only a null catch is refused here; the parent checks for the second segment happen in
        // trigger.
        entity2 = getCaughtEntity();
        if (entity2)
            trigger();
        else
            es::message(tr("Second entity is nullptr"));
    }
}

void DV_ActionModifyDeleteFree::trigger() {
    if (!entity1 || !entity2) {
        es::message(tr("One of the chosen entities is nullptr"));
        return;
    }
    DV_EntityContainer* parent2 = entity2->getParent();
    if (!parent2) {
        es::message(tr("Parent of second entity is nullptr"));
        return;
    }
    if (parent2->entityType() != DV2::EntityPolyline) {
        es::message(tr("Parent of second entity is not a polyline"));
        return;
    }
    // Both segments must sit in the same polyline, compared by entity id; the null check covers a
    // trigger reached without a successful first click.
    if (!polyline || parent2->getEntityId() != polyline->getEntityId()) {
        es::message(tr("Entities not in the same polyline."));
        return;
    }
    auto* pl = static_cast<DV_Polyline*>(polyline);
    // The whole polyline is erased from the view before it is split; the full redraw further down
    // paints the result.
    if (graphicView) graphicView->deleteEntity(pl);
    DV_Polyline* first = nullptr;
    DV_Polyline* second = nullptr;
    // No view is handed to this DV_Modification; the view is repainted once by the redraw below
    // instead.
    DV_Modification m(container, nullptr, true);
    // The scope is active only when a document exists. splitPolyline reports the pieces through
    // first and second, and either may stay null, so only the pieces that exist are recorded. If
    // the split fails, nothing is recorded at all.
    DV_UndoScope scope(document, document != nullptr);
    if (m.splitPolyline(*pl, *entity1, points->point1, *entity2, points->point2, &first, &second)) {
        scope.addUndoable(pl);
        if (first) scope.addUndoable(first);
        if (second) scope.addUndoable(second);
    }
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(true);
    }
    // Going back to status 0 with cleared state lets the user break another polyline without
    // restarting the tool.
    init(0);
    es::reportSelection(container);
}

void DV_ActionModifyDeleteFree::updateMouseButtonHints() {
    switch (status) {
    case 0: es::hints(tr("Specify first break point on a polyline"), tr("Cancel")); break;
    case 1: es::hints(tr("Specify second break point on the same polyline"), tr("Back")); break;
    default: es::hints(QString(), QString()); break;
    }
}

// ---- quick delete ----

DV_ActionModifyDeleteQuick::DV_ActionModifyDeleteQuick(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Quick Delete Entities", container, graphicView) {
    setActionType(135);
}

void DV_ActionModifyDeleteQuick::mouseReleaseEvent(QMouseEvent* e) {
    if (!e) return;
    if (e->button() == Qt::RightButton) {
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    // Every left click picks and deletes at once, and status never advances, so the tool stays
    // ready for the next pick.
    pickedEntity = catchEntity(e, DV2::ResolveNone);
    trigger();
}

void DV_ActionModifyDeleteQuick::trigger() {
    editLog("DV_ActionModifyDeleteQuick::trigger()");
    // A click on empty space leaves pickedEntity null, and nothing changes.
    if (!pickedEntity) {
        editLog("DV_ActionModifyDeleteQuick::mousePressEvent: Entity is NULL\n");
        return;
    }
    editLog("Entity found");
    // An entity without a parent is skipped; it is only released below.
    if (pickedEntity->getParent()) {
        pickedEntity->setSelected(false);
        if (graphicView) graphicView->deleteEntity(pickedEntity);
        // The entity is not freed here: its undo state is changed and, when there is a document,
        // it is recorded in an undo scope. Without a document, no undo record is made.
        pickedEntity->changeUndoState();
        if (document) {
            DV_UndoScope scope(document, true);
            scope.addUndoable(pickedEntity);
        }
        if (graphicView) graphicView->notifyEntityListChanged(false);
    }
    // Clearing the pick means a later trigger without a new click does nothing.
    pickedEntity = nullptr;
    es::reportSelection(container);
}

void DV_ActionModifyDeleteQuick::updateMouseButtonHints() {
    if (status == 0)
        es::hints(tr("Pick entity to delete"), tr("Cancel"));
    else
        es::hints(QString(), QString());
}

void DV_ActionModifyDeleteQuick::updateMouseCursor() { es::setCursor(graphicView, DV2::DelCursor); }

// ---- attributes ----

DV_ActionModifyAttributes::DV_ActionModifyAttributes(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Change Attributes", container, graphicView) {
    setActionType(DV2::ActionModifyAttributes);
}

void DV_ActionModifyAttributes::init(int s) {
    DV_ActionInterface::init(s);
    if (s >= 0) trigger();
}

void DV_ActionModifyAttributes::trigger() {
    editLog("DV_ActionModifyAttributes::trigger()");
    // The record starts on layer "0" before the dialog sees it; the dialog gets the record and the
    // layer list and returns true on accept.
    DV_AttributesData data;
    data.layer = QStringLiteral("0");
    DV_Graphic* g = container ? container->getGraphic() : nullptr;
    // Nothing changes when the container has no graphic, the graphic has no layer list, or the
    // user cancels; the cleanup and finish below run in every case.
    if (g && g->getLayerList() && es::ui()->requestAttributesDialog(data, *g->getLayerList())) {
        DV_Modification m(container, graphicView, true);
        m.changeAttributes(data);
        if (graphicView) {
            graphicView->redraw(DV_GraphicView::RedrawDrawing);
            graphicView->notifyEntityListChanged(false);
        }
    }
    if (graphicView) graphicView->killSelectActions();
    es::reportSelection(container);
    finish(false);
}

void DV_ActionModifyAttributes::updateMouseButtonHints() { es::hints(QString(), QString()); }

void DV_ActionModifyAttributes::updateMouseCursor() { es::setCursor(graphicView, DV2::DelCursor); }

// ---- edit one entity ----

DV_ActionModifyEntity::DV_ActionModifyEntity(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Modify Entity", container, graphicView) {
    setActionType(DV2::ActionModifyEntity);
}

void DV_ActionModifyEntity::mouseReleaseEvent(QMouseEvent* e) {
    if (!e) return;
    if (e->button() == Qt::RightButton) {
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    pickedEntity = catchEntity(e, DV2::ResolveNone);
    trigger();
}

void DV_ActionModifyEntity::trigger() {
    if (!pickedEntity) {
        editLog("DV_ActionModifyEntity::trigger: Entity is NULL\n");
        return;
    }
    DV_Entity* old = pickedEntity;
    // The dialog edits a clone, so a cancel leaves the original untouched and only the clone is
    // deleted.
    DV_Entity* edited = old->clone();
    if (!es::ui()->requestModifyEntityDialog(edited)) {
        delete edited;
        return;
    }
    // The original is erased from the view before the swap, and the edited copy is drawn after it.
    if (graphicView) graphicView->deleteEntity(old);
    old->setSelected(false);
    edited->setSelected(false);
    {
        // The scope closes at the brace, so the original, now in its undo state, and the inserted
        // copy are recorded in one undo step before anything is redrawn.
        DV_UndoScope scope(document, document != nullptr);
        old->setUndoState(true);
        edited->setParent(container);
        // The edited copy takes the old entity's place in the marking order.
        container->addEntityInPlace(edited);
        scope.addUndoable(edited);
        scope.addUndoable(old);
    }
    if (graphicView) {
        graphicView->drawEntity(edited);
        graphicView->notifyEntityListChanged(false);
    }
    // Status is unchanged, so the tool stays ready for the next entity.
    pickedEntity = nullptr;
    es::reportSelection(container);
}

void DV_ActionModifyEntity::updateMouseButtonHints() {
    es::hints(tr("Click on entity to modify"), tr("Cancel"));
}

void DV_ActionModifyEntity::updateMouseCursor() { es::setCursor(graphicView, DV2::SelectCursor); }

// ---- reverse direction ----

DV_ActionModifyRevertDirection::DV_ActionModifyRevertDirection(DV_EntityContainer& container,
                                                               DV_GraphicView& graphicView)
    : DV_ActionInterface("Revert direction", container, graphicView) {}

void DV_ActionModifyRevertDirection::init(int s) {
    DV_ActionInterface::init(s);
    if (s >= 0) trigger();
}

void DV_ActionModifyRevertDirection::trigger() {
    editLog("DV_ActionModifyRevertDirection::trigger");
    DV_Modification m(container, graphicView, true);
    m.revertDirection();
    if (graphicView) graphicView->notifyEntityListChanged(false);
    finish(false);
}

// ---- explode texts ----

DV_ActionModifyExplodeText::DV_ActionModifyExplodeText(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Blocks Explode", container, graphicView) {
    setActionType(DV2::ActionModifyExplodeText);
}

void DV_ActionModifyExplodeText::init(int s) {
    DV_PreviewActionInterface::init(s);
    // A negative status means the tool is being ended, so the split neither runs nor finishes a
    // second time; otherwise it runs once and ends at once, without input.
    if (s < 0) return;
    trigger();
    finish(false);
}

void DV_ActionModifyExplodeText::trigger() {
    DV_Modification m(container, graphicView, true);
    m.explodeTextIntoLetters();
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(true);
    }
}
