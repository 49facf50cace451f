#include "engine/entities/dv_modification.h"

#include <cmath>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_viewport.h"

DV_PasteData::DV_PasteData(const DV_Vector& insertionPoint, double factor, double angle,
                           bool asInsert, const QString& blockName)
    : insertionPoint(insertionPoint), factor(factor), angle(angle), asInsert(asInsert),
      blockName(blockName) {}

double DV_PasteData::effectiveFactor() const {
    // A non-number scale would place an unusable insert; it counts as 1 like zero does.
    if (!std::isfinite(factor) || std::fabs(factor) <= DV_Tolerance::Length)
        return 1.0;
    return factor;
}

QString DV_PasteData::effectiveBlockName() const {
    return blockName.isEmpty() ? QStringLiteral("paste-block") : blockName;
}

DV_Modification::DV_Modification(DV_EntityContainer* container, DV_ViewPort* graphicView,
                                 bool handleUndo)
    : container(container), graphicView(graphicView), handleUndo(handleUndo) {
    if (container) {
        graphic = container->getGraphic();
        document = container->getDocument();
    }
}

void DV_Modification::viewErase(DV_Entity* e) const {
    if (graphicView && e)
        graphicView->deleteEntity(e);
}

void DV_Modification::viewDraw(DV_Entity* e) const {
    if (graphicView && e)
        graphicView->drawEntity(e);
}

void DV_Modification::viewRedraw() const {
    if (!graphicView)
        return;
    graphicView->redraw(DV_ViewPort::RedrawDrawing);
    graphicView->notifyEntityListChanged(true);
}

QList<DV_Entity*> DV_Modification::selectedUnlocked() const {
    QList<DV_Entity*> out;
    if (!container)
        return out;
    for (DV_Entity* e : *container)
        if (e && e->isSelected() && !e->isLocked())
            out.append(e);
    return out;
}

void DV_Modification::applyCurrent(DV_Entity* e, bool useCurrentLayer,
                                   bool useCurrentAttributes) const {
    if (!e)
        return;
    // Layer first, then the pen. Without an active layer the result keeps its own: a
    // stroke must never lose the layer it is marked by.
    if (useCurrentLayer && graphic && graphic->getActiveLayer())
        e->setLayerToActive();
    if (useCurrentAttributes)
        e->setPenToActive();
}

void DV_Modification::unselectSources(bool remove) {
    if (!container)
        return;
    DV_UndoScope scope(document, handleUndo);
    for (DV_Entity* e : *container) {
        if (!e || !e->isSelected() || e->isLocked())
            continue;
        e->setSelected(false);
        if (remove) {
            e->changeUndoState();
            scope.addUndoable(e);
        }
    }
}

namespace {

// The order addEntityInPlace gives when each entity of added is appended in turn: an added
// entity takes the place of the first undone child with its entity id, which moves to the
// end. Done with a queue per entity id instead of a scan per entity, so that replacing
// thousands of entities stays linear.
std::vector<DV_Entity*> orderInPlace(const QList<DV_Entity*>& children, const QList<DV_Entity*>& added) {
    std::vector<DV_Entity*> order(children.begin(), children.end());
    order.reserve(order.size() + std::size_t(added.size()));
    std::unordered_map<DV_EntityId, std::deque<std::size_t>> undone;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] && order[i]->isUndone())
            undone[order[i]->getEntityId()].push_back(i);
    for (DV_Entity* e : added) {
        if (!e)
            continue;
        order.push_back(e);
        const std::size_t last = order.size() - 1;
        auto it = undone.find(e->getEntityId());
        if (it == undone.end() || it->second.empty())
            continue;
        const std::size_t i = it->second.front();
        it->second.pop_front();
        std::swap(order[i], order[last]);
        it->second.push_back(last); // still undone, now the last of its id
    }
    return order;
}

} // namespace

void DV_Modification::addCreated(const QList<DV_Entity*>& created) {
    if (!container)
        return;
    for (DV_Entity* e : created)
        if (e)
            e->setParent(container);
    // addEntityInPlace expects the plain append; a document inside an open undo scope
    // would insert next to the replaced entity instead, and the swap would then move the
    // wrong child. The replacement is placed here, so the document's own ordering is off.
    DV_Document* doc = container->asDocument();
    const bool keepIdOrder = doc && doc->getKeepIdOrder();
    if (doc)
        doc->setKeepIdOrder(false);
    // A document's plain add only appends, and so does a bare container's (a tool's scratch
    // copy), so the final order can be worked out at once and the list rebuilt, without
    // giving up any child.
    const bool appends = doc || container->entityType() == DV2::EntityContainer;
    if (created.size() > 100 && appends) {
        const std::vector<DV_Entity*> order = orderInPlace(container->childrenAsList(), created);
        const bool owner = container->isOwner();
        container->setOwner(false);
        container->clear();
        container->setOwner(owner);
        container->DV_EntityContainer::reserve(order.size() + std::size_t(created.size()));
        for (DV_Entity* e : order)
            container->DV_EntityContainer::addEntity(e);
    } else {
        if (created.size() > 100)
            container->DV_EntityContainer::reserve(container->count() + 2 * std::size_t(created.size()));
        for (DV_Entity* e : created)
            if (e)
                container->addEntityInPlace(e);
    }
    if (doc)
        doc->setKeepIdOrder(keepIdOrder);
    viewRedraw();
    container->computeBounds();
    DV_UndoScope scope(document, handleUndo);
    for (DV_Entity* e : created)
        if (e)
            scope.addUndoable(e);
}

void DV_Modification::finish(const QList<DV_Entity*>& created, bool removeSources) {
    DV_UndoScope scope(document, handleUndo);
    unselectSources(removeSources);
    addCreated(created);
}
