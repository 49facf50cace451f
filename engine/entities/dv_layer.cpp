/*
 * Implements layers and the layer list. A layer holds a name, a pen taken field by field, and
 * on/off switches; copySwitches moves pen and switches without the name and is shared by clone,
 * editLayer and the duplicate merge in addLayer. The list owns its layers, re-sorts them by name
 * after each add, tracks an active layer and a modified flag, and reports changes through notify,
 * which walks a copy of the listener list and skips null entries. Removal runs the removal hook
 * and tells the listeners before the layer is deleted.
 */
#include "engine/entities/dv_layer.h"

#include <algorithm>
#include <ostream>

#include "engine/base/dv_debug.h"

// ---- DV_Layer ----

DV_Layer::DV_Layer(const QString& name) : m_name(name) {}

DV_Layer::DV_Layer(const QString& name, const DV_Pen& pen, bool frozen, bool locked)
    : m_name(name), m_frozen(frozen), m_locked(locked) {
    // Goes through setPen so that a constructed layer takes the same five pen fields as every
    // other path.
    setPen(pen);
}

DV_Layer* DV_Layer::clone() const {
    // Only the name goes through the constructor; pen and every switch, the mark included, come
    // from copySwitches.
    auto* l = new DV_Layer(m_name);
    l->setPen(m_pen);
    l->copySwitches(*this, true);
    return l;
}

void DV_Layer::setPen(const DV_Pen& pen) {
    // Only flags, line type, width, screen width and colour are taken from the argument.
    m_pen.setFlags(pen.getFlags());
    m_pen.setLineType(pen.getLineType());
    m_pen.setWidth(pen.getWidth());
    m_pen.setScreenWidth(pen.getScreenWidth());
    m_pen.setColor(pen.getColor());
}

void DV_Layer::copySwitches(const DV_Layer& from, bool withMarked) {
    setPen(from.m_pen);
    m_frozen = from.m_frozen;
    m_locked = from.m_locked;
    m_print = from.m_print;
    m_reserved = from.m_reserved;
    m_construction = from.m_construction;
    m_bulkEditable = from.m_bulkEditable;
    // addLayer passes false so that a merged duplicate leaves the existing layer's mark as it was.
    if (withMarked)
        m_marked = from.m_marked;
}

std::ostream& operator<<(std::ostream& os, const DV_Layer& l) {
    // toLatin1 turns characters outside Latin-1 into '?', so non-Latin names print altered.
    os << " name: " << l.getName().toLatin1().constData() << " pen: " << l.getPen()
       << " frozen: " << (l.isFrozen() ? 1 : 0) << " address: " << static_cast<const void*>(&l)
       << std::endl;
    return os;
}

// ---- DV_LayerList ----

DV_LayerList::DV_LayerList() { setModified(false); }

DV_LayerList::DV_LayerList(const DV_LayerList& other) : m_modified(other.m_modified) {
    m_layers.reserve(other.m_layers.count());
    for (const DV_Layer* l : other.m_layers) {
        DV_Layer* copy = l->clone();
        m_layers.append(copy);
        // The active layer is matched by pointer; if the source's active layer is not in its list,
        // the copy's active layer stays null.
        if (l == other.m_active)
            m_active = copy;
    }
}

DV_LayerList::~DV_LayerList() {
    // The list is emptied and the active pointer cleared before anything is deleted.
    const QList<DV_Layer*> layers = takeAll();
    qDeleteAll(layers);
}

void DV_LayerList::addLayer(DV_Layer* layer) {
    DV_DEBUG::instance()->printDebug("DV_LayerList::addLayer()");
    if (!layer)
        return;

    // A duplicate name adds nothing: no listener is told and the modified flag keeps its value.
    if (DV_Layer* existing = find(layer->getName())) {
        if (existing == layer)
            return; // adding a listed layer again must not delete it
        if (!m_active)
            m_active = existing;
        existing->copySwitches(*layer, false);
        delete layer;
        return;
    }

    m_layers.append(layer);
    // Stable sort: a new layer lands at its place by name, and equal names keep their insertion
    // order.
    sort();
    notify([layer](DV_LayerListListener* l) { l->onLayerAdded(layer); });
    setModified(true);
    if (!m_active)
        m_active = layer;
}

void DV_LayerList::removeLayer(DV_Layer* layer) {
    DV_DEBUG::instance()->printDebug("DV_LayerList::removeLayer()");
    if (!layer)
        return;
    // Checked before removeOne, which would otherwise make every layer look foreign.
    const bool listed = m_layers.contains(layer);
    // Entities still on the layer move away while it is alive: no pointer to it survives.
    if (listed && m_removalHook)
        m_removalHook(layer);
    m_layers.removeOne(layer);
    notify([layer](DV_LayerListListener* l) { l->onLayerRemoved(layer); });
    setModified(true);
    if (m_active == layer)
        m_active = m_layers.isEmpty() ? nullptr : m_layers.first();
    // A layer of another list (or already deleted) is not ours to delete.
    if (listed)
        delete layer;
}

void DV_LayerList::editLayer(DV_Layer* layer, const DV_Layer& source) {
    if (!layer)
        return;
    // The list is not re-sorted, so a renamed layer keeps its place until the next sort() or
    // addLayer.
    layer->setName(source.getName());
    layer->copySwitches(source, true);
    notify([layer](DV_LayerListListener* l) { l->onLayerEdited(layer); });
    setModified(true);
}

void DV_LayerList::setModified(bool m) {
    m_modified = m;
    notify([m](DV_LayerListListener* l) { l->onLayerListModified(m); });
}

void DV_LayerList::clear() {
    // The layers are not deleted here; whoever holds them must delete them.
    m_layers.clear();
    m_active = nullptr;
    setModified(true);
}

QList<DV_Layer*> DV_LayerList::takeAll() {
    QList<DV_Layer*> out;
    // After the swap m_layers is empty; the modified flag stays and no listener is told.
    out.swap(m_layers);
    m_active = nullptr;
    return out;
}

void DV_LayerList::activate(DV_Layer* layer, bool notifyListeners) {
    // Not checked against the list; activate(name) with an unknown name makes the active layer
    // null.
    m_active = layer;
    if (notifyListeners)
        notify([layer](DV_LayerListListener* l) { l->onLayerActivated(layer); });
}

void DV_LayerList::activate(const QString& name, bool notifyListeners) {
    activate(find(name), notifyListeners);
}

DV_Layer* DV_LayerList::find(const QString& name) const {
    for (DV_Layer* l : m_layers)
        if (l->getName() == name)
            return l;
    return nullptr;
}

int DV_LayerList::indexOf(const QString& name) const {
    for (int i = 0; i < m_layers.count(); ++i)
        if (m_layers.at(i)->getName() == name)
            return i;
    return -1;
}

int DV_LayerList::indexOf(const DV_Layer* layer) const {
    return m_layers.indexOf(const_cast<DV_Layer*>(layer));
}

void DV_LayerList::freezeAll(bool freeze) {
    for (DV_Layer* l : m_layers)
        if (l->isBulkEditable())
            l->freeze(freeze);
    // The flag is set and listeners told even when no layer is bulk editable.
    setModified(true);
    notify([](DV_LayerListListener* l) { l->onLayerToggled(nullptr); });
}

void DV_LayerList::lockAll(bool lock) {
    for (DV_Layer* l : m_layers)
        if (l->isBulkEditable())
            l->lock(lock);
    setModified(true);
    notify([](DV_LayerListListener* l) { l->onLayerToggled(nullptr); });
}

void DV_LayerList::toggle(const QString& name) { toggle(find(name)); }

void DV_LayerList::toggle(DV_Layer* layer) {
    if (!layer) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_LayerList::toggle: nullptr layer");
        return;
    }
    layer->toggle();
    setModified(true);
    // Walks its own copy and warns on a null listener, where notify skips one silently.
    const QList<DV_LayerListListener*> copy = m_listeners;
    for (DV_LayerListListener* l : copy) {
        if (!l) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "DV_LayerList::toggle: nullptr layer listener");
            continue;
        }
        l->onLayerToggled(layer);
    }
}

void DV_LayerList::toggleLock(DV_Layer* layer) {
    if (!layer)
        return;
    layer->toggleLock();
    setModified(true);
    notify([layer](DV_LayerListListener* l) { l->onLayerLockToggled(layer); });
}

void DV_LayerList::togglePrint(DV_Layer* layer) {
    if (!layer)
        return;
    layer->togglePrint();
    setModified(true);
    notify([layer](DV_LayerListListener* l) { l->onLayerPrintToggled(layer); });
}

void DV_LayerList::toggleConstruction(DV_Layer* layer) {
    if (!layer)
        return;
    layer->toggleConstruction();
    setModified(true);
    notify([layer](DV_LayerListListener* l) { l->onLayerConstructionToggled(layer); });
}

void DV_LayerList::addListener(DV_LayerListListener* listener) { m_listeners.append(listener); }

void DV_LayerList::removeListener(DV_LayerListListener* listener) { m_listeners.removeOne(listener); }

void DV_LayerList::sort() {
    std::stable_sort(m_layers.begin(), m_layers.end(), [](const DV_Layer* a, const DV_Layer* b) {
        // QString's < compares UTF-16 code units, so case counts: "B" sorts before "a".
        return a->getName() < b->getName();
    });
}

std::ostream& operator<<(std::ostream& os, const DV_LayerList& l) {
    os << "Layerlist: \n";
    for (const DV_Layer* layer : l)
        os << *layer << "\n";
    return os;
}
