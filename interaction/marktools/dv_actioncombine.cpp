/*
 * Two one-shot tools that do all their work from init and then finish. One groups the selected
 * top-level entities of the container into a new combine entity. The other replaces each selected
 * combine with the entities it explodes into. Both record their changes in one undo scope on the
 * document, recompute the container's bounds and ask the view to redraw.
 */
#include "interaction/marktools/dv_actioncombine.h"

#include <QCoreApplication>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_document.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"

// ---- combine ----

DV_ActionCombineAdd::DV_ActionCombineAdd(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Add Combine", container, graphicView) {
    setActionType(ownActionType);
}

DV_ActionCombineAdd::~DV_ActionCombineAdd() = default;

void DV_ActionCombineAdd::init(int s) {
    DV_ActionInterface::init(s);
    trigger();
}

void DV_ActionCombineAdd::trigger() {
    DV_DEBUG::instance()->printDebug("adding combine");
    if (container && container->getGraphic()) {
        // With nothing selected the tool only shows a hint, and it still finishes.
        if (container->selectedIds().isEmpty()) {
            DV_DialogFactory::instance()->getFactoryObject()->updateMouseWidget(
                QCoreApplication::translate("DV_ActionCombineAdd", "At least 1 entities need to be selected"),
                QString());
        } else {
            auto* combine = new DV_Combine(container);
            const QList<DV_Entity*> children = container->childrenAsList();
            for (DV_Entity* e : children)
                if (e->isSelected())
                    combine->addEntity(e, false);
            DV_UndoScope scope(document);
            // The originals are not removed from the container here. Each one has its undo state
            // changed and joins the same undo scope as the new combine.
            for (DV_Entity* e : children) {
                if (!e->isSelected())
                    continue;
                e->changeUndoState();
                scope.addUndoable(e);
            }
            combine->setSelected(true);
            container->addEntity(combine);
            scope.addUndoable(combine);
            // Bounds are recomputed after the combine is added, so they include it.
            container->computeBounds();
            if (graphicView) {
                graphicView->redraw(DV_GraphicView::RedrawDrawing);
                graphicView->notifyEntityListChanged(true);
            }
        }
    }
    finish(false);
}

// ---- explode ----

DV_ActionCombineExplode::DV_ActionCombineExplode(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Combine explode", container, graphicView) {
    setActionType(ownActionType);
}

DV_ActionCombineExplode::~DV_ActionCombineExplode() = default;

void DV_ActionCombineExplode::init(int s) {
    DV_ActionInterface::init(s);
    trigger();
}

void DV_ActionCombineExplode::trigger() {
    DV_DEBUG::instance()->printDebug("explode combine");
    // Without a graphic the tool finishes and changes nothing.
    if (!container || !container->getGraphic()) {
        finish(false);
        return;
    }
    const QList<DV_Entity*> children = container->childrenAsList();
    // The whole selection is checked before any change, so nothing is exploded unless every
    // selected entity is a combine.
    for (DV_Entity* e : children) {
        // Anything but combined entities in the selection: the tool leaves silently.
        if (e->isSelected() && e->entityType() != DV2::EntityCombine) {
            finish(false);
            return;
        }
    }
    {
        DV_UndoScope scope(document);
        QList<DV_Entity*> made;
        for (DV_Entity* e : children) {
            if (!e->isSelected() || e->entityType() != DV2::EntityCombine)
                continue;
            // A temporary combine on the stack wraps each selected combine so that explode appends
            // its results to made. Results from all combines are gathered before any of them is
            // added.
            DV_Combine copy;
            copy.addEntity(e, false);
            e->changeUndoState();
            scope.addUndoable(e);
            copy.explode(made);
        }
        for (DV_Entity* n : made) {
            // Null results are skipped. Each new entity is reparented to this container before it
            // is added and recorded in the undo scope.
            if (!n)
                continue;
            n->setParent(container);
            container->addEntity(n);
            scope.addUndoable(n);
        }
        container->computeBounds();
        if (graphicView) {
            graphicView->redraw(DV_GraphicView::RedrawDrawing);
            graphicView->notifyEntityListChanged(false);
        }
    }
    finish(false);
}
