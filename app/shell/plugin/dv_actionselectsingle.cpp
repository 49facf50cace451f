/*
 * Implements a tool that selects the entity under each click through
 * DV_SelectionOps::selectSingle, optionally restricted to entity types given at construction. It
 * runs on top of a follow-up tool. A right click, or an accepted key, ends this tool and is then
 * passed on, so the follow-up learns that the selection step is over.
 */
#include "app/shell/plugin/dv_actionselectsingle.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "engine/entities/dv_entitycontainer.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_dialogfactoryinterface.h"
#include "interaction/view/dv_graphicview.h"

DV_ActionSelectSingle::DV_ActionSelectSingle(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                             DV_ActionInterface* followUp,
                                             const QList<DV2::EntityType>& types)
    : DV_ActionInterface("Select Entities", container, graphicView), followUp(followUp), types(types) {
    setActionType(DV2::ActionSelectSingle);
}

// Scans only the container's top-level children; without a container the answer is false.
bool DV_ActionSelectSingle::anySelected() const {
    if (!container)
        return false;
    for (DV_Entity* e : container->childrenAsList())
        if (e->isSelected())
            return true;
    return false;
}

void DV_ActionSelectSingle::trigger() {
    // A click that caught nothing leaves the selection unchanged.
    if (!entity)
        return;
    DV_SelectionOps ops(container, graphicView);
    ops.selectSingle(entity);
}

void DV_ActionSelectSingle::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        finish();
        // This tool is finished first. A follow-up of the plain select type is then finished too;
        // any other follow-up receives the same release event and handles it as its own.
        if (followUp) {
            if (followUp->rtti() == DV2::ActionSelect)
                followUp->finish();
            else
                followUp->mouseReleaseEvent(e);
        }
        return;
    }
    // An empty type list lets any entity be caught; otherwise only the listed types are.
    entity = types.isEmpty() ? catchEntity(e, DV2::ResolveNone) : catchEntity(e, types);
    trigger();
}

void DV_ActionSelectSingle::keyPressEvent(QKeyEvent* e) {
    const bool escape = e->key() == Qt::Key_Escape;
    // Escape always ends the tool; Enter ends it only once something is selected. Other keys are
    // ignored so they propagate.
    if (escape || (e->key() == Qt::Key_Enter && anySelected())) {
        finish();
        if (followUp)
            followUp->keyPressEvent(e);
        e->accept();
        return;
    }
    e->ignore();
}

void DV_ActionSelectSingle::updateMouseButtonHints() {
    if (status == 0)
        DV_DialogFactory::instance()->getFactoryObject()->updateMouseWidget(tr("Select Entity"),
                                                                            tr("Continue"));
    else
        DV_DialogFactory::instance()->getFactoryObject()->updateMouseWidget(QString(), QString());
}

void DV_ActionSelectSingle::updateMouseCursor() {
    if (graphicView)
        graphicView->setMouseCursor(20);
}
