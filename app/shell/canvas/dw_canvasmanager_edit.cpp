// Edits the canvas manager carries out for the panels and the view's context menu.

#include <QAction>
#include <QIcon>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_image.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/view/dv_graphicview.h"
#include "marking/objects/dv_screw.h"

namespace {

// The one selected, unlocked direct child when it is a masked image.
DV_Image* selectedMaskedImage(DV_EntityContainer* c) {
    // The result is null when no unlocked child is selected or when two are: the second match
    // returns at once. Selected locked children are not counted at all.
    if (!c) return nullptr;
    DV_Entity* only = nullptr;
    for (DV_Entity* e : *c) {
        if (!e || !e->isSelected() || e->isLocked()) continue;
        if (only) return nullptr;
        only = e;
    }
    if (!only || only->entityType() != DV2::EntityImage) return nullptr;
    auto* image = static_cast<DV_Image*>(only);
    // Only an image whose data has the masked flag set counts; any other single selection gives
    // null.
    return image->getData().masked ? image : nullptr;
}

} // namespace

void DW_CanvasManager::replaceEntity(DV_Entity* oldEntity, DV_Entity* newEntity) {
    DV_Document* doc = getDocument();
    if (!doc || !oldEntity || !newEntity) return;
    DV_GraphicView* view = doc->getGraphicView();
    DV_SelectionOps ops(doc, view);
    // The selection is cleared and reduced to oldEntity, so the removal loop below picks up only
    // that entity.
    ops.selectAll(false);
    ops.selectSingle(oldEntity);
    {
        // The outer scope groups the removal and the addition, so one undo step takes back the
        // whole replacement.
        DV_UndoScope outer(doc, true);
        {
            DV_UndoScope removal(doc, true);
            for (DV_Entity* e : doc->childrenAsList()) {
                if (!e || !e->isSelected() || e->isLocked()) continue;
                e->setSelected(false);
                // The entity is not deleted: its undo state changes and the removal scope records
                // it, which lets undo restore it.
                e->changeUndoState();
                removal.addUndoable(e);
            }
        }
        DV_UndoScope addition(doc, true);
        // The new entity is parented to the document and left selected, so it becomes the current
        // selection in place of the old one.
        newEntity->setParent(doc);
        newEntity->setSelected(true);
        // The replacement keeps the old entity's place in the marking order.
        doc->addEntityInPlace(newEntity);
        addition.addUndoable(newEntity);
    }
    if (view) view->redraw(DV_GraphicView::RedrawDrawing);
}

void DW_CanvasManager::onObjectScrewValueChanged(int entityid, DV_ScrewData data) {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::onObjectScrewValueChanged entityid:%d", entityid);
    DV_Document* doc = getDocument();
    if (!doc) return;
    // Only the first live screw with that entity id is changed; undone entities and other types
    // with the same id are skipped.
    for (DV_Entity* e : *doc) {
        if (!e || e->isUndone() || e->getEntityId() != entityid || e->entityType() != DV2::EntityScrew) continue;
        static_cast<DV_Screw*>(e)->setData(data);
        break;
    }
    // The redraw and the object-list update run even when no screw matched.
    if (DV_GraphicView* view = doc->getGraphicView()) view->redraw(DV_GraphicView::RedrawDrawing);
    // Only a document that has a filename and is not yet modified is flagged here; an unnamed
    // document keeps its state.
    if (!doc->getFilename().isEmpty() && !doc->isModified()) doc->setModified(true);
    onObjectListUpdate(false);
}

QAction* DW_CanvasManager::unmaskImageAction() {
    // A null action tells the caller there is no menu item to add: the selection is not a single
    // masked image.
    if (!selectedMaskedImage(getDocument())) return nullptr;
    // The action has no parent, so whoever receives it has to own and delete it.
    auto* action = new QAction(QIcon(QStringLiteral(":/res/vxqico/mask.svg")), tr("Cancel mask"), nullptr);
    connect(action, &QAction::triggered, this, &DW_CanvasManager::slotUnmaskImage);
    return action;
}

void DW_CanvasManager::slotUnmaskImage() {
    DV_Document* doc = getDocument();
    // The selection is checked again when the action fires, so a selection that changed since the
    // menu was built makes this do nothing.
    DV_Image* image = selectedMaskedImage(doc);
    if (!image) return;
    // A copy without the mask replaces the image, so undo brings the mask back.
    auto* plain = static_cast<DV_Image*>(image->clone());
    plain->getData().masked = false;
    plain->getData().maskNames.clear();
    plain->update();
    replaceEntity(image, plain);
    onObjectListUpdate(false);
}
