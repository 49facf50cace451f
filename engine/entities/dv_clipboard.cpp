#include "engine/entities/dv_clipboard.h"

#include <QList>
#include <QPair>

#include <ostream>
#include <vector>

#include "engine/entities/dv_block.h"
#include "engine/entities/dv_entitywalk.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"

namespace {

// Puts e and everything below it on target's layers of the same names; a layer the target
// lacks is copied into it.
void adoptLayersInto(DV_Graphic* target, DV_Entity* root) {
    forEachBelow(root, [target](DV_Entity* e) {
        DV_Layer* layer = e->getLayer();
        if (!layer)
            return;
        DV_Layer* own = target->findLayer(layer->getName());
        if (!own) {
            own = layer->clone();
            target->addLayer(own);
        }
        e->setLayer(own);
    });
}

using PendingInsert = QPair<DV_Insert*, DV_Block*>;

// Inserts at or below root that look their block up in the drawing they are in, each with
// the block it finds there now.
QList<PendingInsert> drawingBlockInserts(DV_Entity* root) {
    QList<PendingInsert> found;
    forEachBelow(root, [&found](DV_Entity* e) {
        if (e->entityType() != DV2::EntityInsert)
            return;
        auto* insert = static_cast<DV_Insert*>(e);
        DV_InsertData& d = insert->getData();
        DV_Graphic* g = insert->getGraphic();
        if (d.blockSource && !(g && d.blockSource == g->getBlockList()))
            return; // a font's letters and the like: not the drawing's blocks
        if (DV_Block* b = insert->getBlockForInsert())
            found.append({insert, b});
    });
    return found;
}

} // namespace

DV_Clipboard* DV_Clipboard::instance() {
    static DV_Clipboard* clipboard = new DV_Clipboard();
    return clipboard;
}

DV_Clipboard::DV_Clipboard() {
    // It owns the copies it holds.
    m_graphic.setOwner(true);
}

void DV_Clipboard::addEntity(const DV_Entity* entity) {
    if (!entity)
        return;
    DV_Entity* copy = entity->clone();
    if (!copy)
        return;
    // The copy still names the source's parent, so its inserts find the source's blocks.
    bringBlocksAlong(copy);
    copy->setParent(&m_graphic);
    adoptLayers(copy);
    // The plain container add: a copied group stays one entity here.
    m_graphic.DV_EntityContainer::addEntity(copy);
}

void DV_Clipboard::bringBlocksAlong(DV_Entity* copy) {
    for (const PendingInsert& p : drawingBlockInserts(copy)) {
        if (p.second->getGraphic() == &m_graphic)
            continue; // copied from the clipboard itself
        const QString name = copyBlock(p.second);
        DV_InsertData& d = p.first->getData();
        d.name = name;
        d.blockSource = nullptr;
        p.first->forgetBlock();
    }
}

QString DV_Clipboard::copyBlock(DV_Block* source) {
    if (DV_Block* done = m_copiedBlocks.value(source, nullptr))
        return done->getName();

    // Blocks inserting blocks are followed with a work list, not recursion: a long chain
    // read from a file must not exhaust the stack. A block met again (also one that
    // inserts itself) is the copy already made.
    QList<PendingInsert> pending;
    const auto ensure = [this, &pending](DV_Block* src) -> DV_Block* {
        if (DV_Block* done = m_copiedBlocks.value(src, nullptr))
            return done;
        auto* copy = static_cast<DV_Block*>(src->clone());
        // Still under the source drawing: its inserts find the source's blocks.
        pending += drawingBlockInserts(copy);
        DV_BlockList* list = m_graphic.getBlockList();
        const QString name = list->find(src->getName()) ? list->newName(src->getName()) : src->getName();
        if (name != copy->getName())
            list->rename(copy, name);
        copy->setParent(&m_graphic);
        if (!m_graphic.addBlock(copy, false))
            return nullptr; // cannot happen with a free name; the owning list deleted it
        m_copiedBlocks.insert(src, copy);
        adoptLayers(copy);
        return copy;
    };

    DV_Block* top = ensure(source);
    while (!pending.isEmpty()) {
        const PendingInsert p = pending.takeFirst();
        DV_Block* copy = p.second->getGraphic() == &m_graphic ? p.second : ensure(p.second);
        if (!copy)
            continue;
        DV_InsertData& d = p.first->getData();
        d.name = copy->getName();
        d.blockSource = nullptr;
        p.first->forgetBlock();
    }
    return top ? top->getName() : source->getName();
}

void DV_Clipboard::adoptLayers(DV_Entity* e) {
    if (DV_Layer* layer = e->getLayer()) {
        // The source layer may be removed before the paste; keep a copy under the same name.
        DV_Layer* own = m_graphic.findLayer(layer->getName());
        if (!own) {
            own = layer->clone();
            m_graphic.getLayerList()->addLayer(own);
        }
        e->setLayer(own);
    }
    if (e->isContainer())
        for (DV_Entity* child : *static_cast<DV_EntityContainer*>(e))
            if (child)
                adoptLayers(child);
}

void DV_Clipboard::clear() {
    // Entities first: they point at the layers and blocks deleted next.
    m_graphic.DV_EntityContainer::clear();
    m_graphic.discardLayersAndBlocks();
    m_graphic.variableDict()->clear();
    m_copiedBlocks.clear();
}

DV_Clipboard::BlockNames DV_Clipboard::importBlocks(DV_Graphic* target) {
    BlockNames names;
    if (!target || target == &m_graphic || !target->getBlockList())
        return names;
    DV_BlockList* list = target->getBlockList();
    QList<DV_Block*> made;
    for (const DV_Block* b : *m_graphic.getBlockList()) {
        auto* copy = static_cast<DV_Block*>(b->clone());
        // Never merged with the target's block of that name: that may show anything.
        const QString name = list->find(b->getName()) ? list->newName(b->getName()) : b->getName();
        if (name != copy->getName())
            list->rename(copy, name);
        copy->setParent(target);
        adoptLayersInto(target, copy);
        if (!target->addBlock(copy, true)) {
            if (!list->isOwner())
                delete copy;
            continue;
        }
        names.insert(b->getName(), name);
        made.append(copy);
    }
    for (DV_Block* copy : made)
        renameBlockReferences(copy, names);
    return names;
}

DV_Entity* DV_Clipboard::copyForPaste(const DV_Entity* entity, DV_EntityContainer* target,
                                      const BlockNames& names) {
    if (!entity || !target)
        return nullptr;
    DV_Entity* copy = entity->clone();
    if (!copy)
        return nullptr;
    renameBlockReferences(copy, names);
    if (DV_Graphic* g = target->getGraphic())
        adoptLayersInto(g, copy);
    copy->setParent(target);
    return copy;
}

void DV_Clipboard::renameBlockReferences(DV_Entity* root, const BlockNames& names) {
    forEachBelow(root, [&names](DV_Entity* e) {
        if (e->entityType() != DV2::EntityInsert)
            return;
        auto* insert = static_cast<DV_Insert*>(e);
        DV_InsertData& d = insert->getData();
        if (d.blockSource)
            return;
        const auto it = names.constFind(d.name);
        if (it != names.constEnd())
            d.name = it.value();
        insert->forgetBlock();
    });
}

std::ostream& operator<<(std::ostream& os, DV_Clipboard& c) {
    os << "Clipboard: " << *c.getGraphic() << "\n";
    return os;
}
