#include "engine/entities/dv_clipboard.h"

#include <ostream>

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
    const int blocksBefore = m_graphic.countBlocks();
    copy->setParent(&m_graphic);
    adoptLayers(copy);
    // An insert brings a copy of its block along; that block's entities are still on the
    // source's layers.
    for (int i = blocksBefore; i < m_graphic.countBlocks(); ++i)
        adoptLayers(m_graphic.blockAt(i));
    // The plain container add: a copied group stays one entity here.
    m_graphic.DV_EntityContainer::addEntity(copy);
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
}

std::ostream& operator<<(std::ostream& os, DV_Clipboard& c) {
    os << "Clipboard: " << *c.getGraphic() << "\n";
    return os;
}
