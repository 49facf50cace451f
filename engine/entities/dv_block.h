#pragma once
// Named, reusable groups of entities with a base point (inserts place them; fonts keep one
// per glyph), and the named block list of a drawing or a font.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <iosfwd>

#include "engine/base/dv_vector.h"
#include "engine/entities/dv_document.h"

class DV_BlockList;

struct DV_BlockData {
    DV_BlockData() = default;
    DV_BlockData(const QString& name, const DV_Vector& basePoint, bool frozen)
        : name(name), basePoint(basePoint), frozen(frozen) {}

    // The add-block and block-attributes tools refuse anything else.
    bool isValid() const { return !name.isEmpty() && basePoint.valid; }

    QString name;        // unique in its list, compared exactly
    DV_Vector basePoint;
    bool frozen = false;
    bool listed = true;  // shown in the block list panel
    bool selectedInList = false;
};

class DV_Block : public DV_Document {
public:
    DV_Block(DV_EntityContainer* parent, const DV_BlockData& data);
    DV_Block(const DV_Block& other) = default;
    ~DV_Block() override;

    // ---- entity and document slots ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityBlock; }
    // Layers, blocks, saving and the modified state are those of the owning drawing.
    DV_LayerList* getLayerList() override;
    DV_BlockList* getBlockList() override;
    void newDocument() override {}
    bool save(bool autoSave = false) override;
    bool saveAs(const QString& filename, DV2::FormatType formatType, bool force = false) override;
    bool open(const QString&, DV2::FormatType) override { return false; }
    void setModified(bool modified) override;
    // Sets this block's own flag only (the block list clears its blocks this way).
    void setModifiedFlag(bool modified) { m_modified = modified; }

    // ---- block data ----
    // The block name (not the entity name). Changed through DV_BlockList::rename.
    QString getName() const { return m_data.name; }
    DV_BlockData getData() const { return m_data; }
    DV_Vector getBasePoint() const { return m_data.basePoint; }
    void setBasePoint(const DV_Vector& p) { m_data.basePoint = p; }
    bool isFrozen() const { return m_data.frozen; }
    void freeze(bool on) { m_data.frozen = on; }
    void toggle() { m_data.frozen = !m_data.frozen; }
    bool isListed() const { return m_data.listed; }
    void setListed(bool on) { m_data.listed = on; }
    bool isSelectedInList() const { return m_data.selectedInList; }
    void setSelectedInList(bool on) { m_data.selectedInList = on; }
    bool isBold() const { return m_bold; }
    void setBold(bool on) { m_bold = on; }
    bool isItalic() const { return m_italic; }
    void setItalic(bool on) { m_italic = on; }

    // Chain of block names through which this block inserts the block `name`: this block's
    // name first, `name`'s direct inserter last; empty when it does not.
    QStringList findNestedInsert(const QString& name);

private:
    friend class DV_BlockList;
    QStringList findNestedInsert(const QString& name, QSet<const DV_Block*>& visited);

    DV_BlockData m_data;
    bool m_bold = false;
    bool m_italic = false;
};

std::ostream& operator<<(std::ostream& os, const DV_Block& b);

class DV_BlockListListener {
public:
    virtual ~DV_BlockListListener() = default;
    virtual void onBlockActivated(DV_Block*) {}
    // Sent with a null block.
    virtual void onBlockAdded(DV_Block*) {}
    virtual void onBlockRemoved(DV_Block*) {}
    virtual void onBlockEdited(DV_Block*) {}
    virtual void onBlockToggled(DV_Block*) {}
    virtual void onBlockListModified(bool) {}
};

class DV_BlockList {
public:
    using iterator = QList<DV_Block*>::iterator;
    using const_iterator = QList<DV_Block*>::const_iterator;

    explicit DV_BlockList(bool owner = false);
    // An owning list copies deeply: the copy owns clones of the blocks (same order, the
    // clone of the active block active). A list that does not own shares the pointers.
    // Listeners are not copied. Whoever copies sets the clones' parent.
    DV_BlockList(const DV_BlockList& other);
    DV_BlockList& operator=(const DV_BlockList&) = delete;
    // An owning list deletes the blocks still listed.
    virtual ~DV_BlockList();

    // False for null or a taken name; an owning list then deletes the rejected block.
    bool add(DV_Block* block, bool notify = true);
    void remove(DV_Block* block);
    void removeBlock(DV_Block* block) { remove(block); }
    // Drops every pointer without deleting any block.
    void clear();
    // Empties the list without telling anyone and hands the blocks to the caller.
    QList<DV_Block*> takeAll();
    // Keeps the given blocks (moved to the front) and removes the others.
    void keepOnly(const QSet<DV_Block*>& blocks);

    DV_Block* find(const QString& name) const;
    bool contains(const DV_Block* block) const { return m_blocks.contains(const_cast<DV_Block*>(block)); }
    int count() const { return m_blocks.count(); }
    DV_Block* blockAt(int index) const { return m_blocks.at(index); }
    iterator begin() { return m_blocks.begin(); }
    iterator end() { return m_blocks.end(); }
    const_iterator begin() const { return m_blocks.begin(); }
    const_iterator end() const { return m_blocks.end(); }

    void activate(const QString& name);
    void activate(DV_Block* block);
    DV_Block* getActive() const { return m_active; }

    QString newName(const QString& suggestion = QString()) const;
    bool rename(DV_Block* block, const QString& name);

    void toggle(const QString& name);
    void toggle(DV_Block* block);
    void freezeAll(bool freeze);

    void addListener(DV_BlockListListener* listener);
    void removeListener(DV_BlockListListener* listener);
    void notifyListeners();

    void setModified(bool m);
    bool isModified() const { return m_modified; }
    bool isOwner() const { return m_owner; }
    void setOwner(bool owner) { m_owner = owner; }

private:
    template <typename F>
    void notify(F f) const {
        // A listener may unregister itself while being told: walk a copy.
        const QList<DV_BlockListListener*> copy = m_listeners;
        for (DV_BlockListListener* l : copy)
            if (l)
                f(l);
    }

    bool m_owner = false;
    QList<DV_Block*> m_blocks;
    QList<DV_BlockListListener*> m_listeners;
    DV_Block* m_active = nullptr;
    bool m_modified = false;
};

std::ostream& operator<<(std::ostream& os, const DV_BlockList& l);
