#pragma once
// Layers of a drawing and the layer list: sorted by name, with an active layer, a
// modified flag and listeners (the view and the document window) told of every change.

#include <QList>
#include <QString>

#include <functional>
#include <iosfwd>

#include "engine/base/dv_pen.h"

class DV_Layer {
public:
    explicit DV_Layer(const QString& name);
    DV_Layer(const QString& name, const DV_Pen& pen, bool frozen, bool locked);

    DV_Layer* clone() const;

    QString getName() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    DV_Pen getPen() const { return m_pen; }
    void setPen(const DV_Pen& pen);

    bool isFrozen() const { return m_frozen; }
    void freeze(bool on) { m_frozen = on; }
    void toggle() { m_frozen = !m_frozen; }
    bool isLocked() const { return m_locked; }
    void lock(bool on) { m_locked = on; }
    void toggleLock() { m_locked = !m_locked; }
    bool isPrint() const { return m_print; }
    bool isPrintable() const { return m_print; }
    void setPrint(bool on) { m_print = on; }
    void togglePrint() { m_print = !m_print; }
    bool isConstruction() const { return m_construction; }
    void setConstruction(bool on) { m_construction = on; }
    void toggleConstruction() { m_construction = !m_construction; }
    bool isReserved() const { return m_reserved; }
    void setReserved(bool on) { m_reserved = on; }
    bool isBulkEditable() const { return m_bulkEditable; }
    void setBulkEditable(bool on) { m_bulkEditable = on; }
    bool isMarked() const { return m_marked; }
    void setMarked(bool on) { m_marked = on; }

    // Copies pen and every switch except the name (editing and duplicate merges).
    void copySwitches(const DV_Layer& from, bool withMarked);

private:
    QString m_name;
    DV_Pen m_pen;
    bool m_frozen = false;
    bool m_locked = false;
    bool m_print = true;
    bool m_reserved = false;
    bool m_construction = false;
    bool m_bulkEditable = true;
    bool m_marked = false;
};

std::ostream& operator<<(std::ostream& os, const DV_Layer& l);

class DV_LayerListListener {
public:
    virtual ~DV_LayerListListener() = default;
    virtual void onLayerActivated(DV_Layer*) {}
    virtual void onLayerAdded(DV_Layer*) {}
    virtual void onLayerRemoved(DV_Layer*) {}
    virtual void onLayerEdited(DV_Layer*) {}
    // null for an operation on all layers
    virtual void onLayerToggled(DV_Layer*) {}
    virtual void onLayerLockToggled(DV_Layer*) {}
    virtual void onLayerPrintToggled(DV_Layer*) {}
    virtual void onLayerConstructionToggled(DV_Layer*) {}
    virtual void onLayerListModified(bool) {}
};

class DV_LayerList {
public:
    using iterator = QList<DV_Layer*>::iterator;
    using const_iterator = QList<DV_Layer*>::const_iterator;

    // Called with a listed layer just before removeLayer deletes it, so that the owner can
    // move whatever still refers to the layer.
    using RemovalHook = std::function<void(DV_Layer* removed)>;

    DV_LayerList();
    // Deep copy: the copy owns clones of the layers (same order and names), its active layer
    // is the clone of the active one; listeners and the removal hook are not copied.
    DV_LayerList(const DV_LayerList& other);
    DV_LayerList& operator=(const DV_LayerList&) = delete;
    // Deletes the layers still listed: the list owns them.
    virtual ~DV_LayerList();

    // Takes ownership. A duplicate name merges its switches and pen into the existing
    // layer and is deleted: the caller's pointer is invalid afterwards.
    virtual void addLayer(DV_Layer* layer);
    // Deletes a listed layer after the removal hook and the listeners have seen it. A layer
    // that is not listed is not ours: listeners are told, but it is not deleted.
    virtual void removeLayer(DV_Layer* layer);
    virtual void editLayer(DV_Layer* layer, const DV_Layer& source);
    virtual bool isModified() const { return m_modified; }

    void setModified(bool m);
    // Drops every pointer without deleting the layers.
    void clear();
    // Empties the list without telling anyone and hands the layers to the caller.
    QList<DV_Layer*> takeAll();
    void setRemovalHook(RemovalHook hook) { m_removalHook = std::move(hook); }

    void activate(DV_Layer* layer, bool notify = false);
    void activate(const QString& name, bool notify = false);
    DV_Layer* getActive() const { return m_active; }

    DV_Layer* find(const QString& name) const;
    int indexOf(const QString& name) const;
    int indexOf(const DV_Layer* layer) const;
    int count() const { return m_layers.count(); }
    DV_Layer* at(int index) const { return m_layers.value(index, nullptr); }
    iterator begin() { return m_layers.begin(); }
    iterator end() { return m_layers.end(); }
    const_iterator begin() const { return m_layers.begin(); }
    const_iterator end() const { return m_layers.end(); }

    void freezeAll(bool freeze);
    void lockAll(bool lock);
    void toggle(const QString& name);
    void toggle(DV_Layer* layer);
    void toggleLock(DV_Layer* layer);
    void togglePrint(DV_Layer* layer);
    void toggleConstruction(DV_Layer* layer);

    void addListener(DV_LayerListListener* listener);
    void removeListener(DV_LayerListListener* listener);
    const QList<DV_LayerListListener*>& listeners() const { return m_listeners; }

    void sort();

private:
    template <typename F>
    void notify(F f) const {
        // A listener may unregister itself while being told: walk a copy.
        const QList<DV_LayerListListener*> copy = m_listeners;
        for (DV_LayerListListener* l : copy)
            if (l)
                f(l);
    }

    QList<DV_Layer*> m_layers;
    QList<DV_LayerListListener*> m_listeners;
    DV_Layer* m_active = nullptr;
    bool m_modified = false;
    RemovalHook m_removalHook;
};

std::ostream& operator<<(std::ostream& os, const DV_LayerList& l);
