/*
 * Extends the selection by pen. trigger takes the first visible, selected direct child of the
 * container, reads its pen index and selects every other visible, unselected child with the same
 * index, then refreshes the view. init runs trigger and ends the tool at once.
 */
#include "interaction/marktools/dv_actionselectsamepennum.h"

#include "engine/entities/dv_entitycontainer.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/view/dv_graphicview.h"

DV_ActionSelectSamePennum::DV_ActionSelectSamePennum(DV_EntityContainer& container,
                                                     DV_GraphicView& graphicView)
    : DV_ActionInterface("Select Entities", container, graphicView) {
    setActionType(DV2::ActionSelectSamePennum);
}

DV_ActionSelectSamePennum::~DV_ActionSelectSamePennum() = default;

void DV_ActionSelectSamePennum::init(int s) {
    DV_ActionInterface::init(s);
    trigger();
    finish();
}

void DV_ActionSelectSamePennum::trigger() {
    if (!container)
        return;
    const QList<DV_Entity*> children = container->childrenAsList();
    const DV_Entity* first = nullptr;
    for (const DV_Entity* e : children) {
        if (e->isVisible() && e->isSelected()) {
            first = e;
            break;
        }
    }
    // With no visible selected child, nothing is selected and no redraw happens.
    if (!first)
        return;
    const int pen = first->penIndex();
    // Only direct children are compared: an insert or a combined entity counts as one.
    DV_SelectionOps ops(container, graphicView);
    // Children that are already selected are skipped, so nothing is deselected.
    for (DV_Entity* e : container->childrenAsList())
        if (e->isVisible() && !e->isSelected() && e->penIndex() == pen)
            ops.selectSingle(e);
    if (graphicView) {
        graphicView->notifyEntityListChanged(false);
        graphicView->redraw(DV_GraphicView::RedrawAll);
    }
}
