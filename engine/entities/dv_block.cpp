/*
 * Implements blocks, which hand layers, nested blocks, saving and the modified state to the
 * drawing that holds them. It also implements the named block list, whose owner flag decides
 * deletion: the copy constructor, add, remove, keepOnly and the destructor delete blocks only when
 * it is set. Changes reach listeners through notify. findNestedInsert walks insert entities
 * depth-first through the drawing's block list to find a chain of blocks reaching a given name.
 */
#include "engine/entities/dv_block.h"

#include <QRegularExpression>

#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"

// ---- DV_Block ----

DV_Block::DV_Block(DV_EntityContainer* parent, const DV_BlockData& data)
    : DV_Document(parent), m_data(data) {
    // Blocks shown on their own draw in a neutral grey.
    m_pen = DV_Pen(DV_Color(128, 128, 128), DV2::Width005, DV2::SolidLine);
    m_pen.setScreenWidth(0.0);
}

DV_Block::~DV_Block() = default;

DV_Entity* DV_Block::clone() const {
    auto* b = new DV_Block(*this);
    // The copied history names this block's entities, not the copies: undoing or trimming
    // it in the clone would touch (or delete) entities it does not own.
    b->forgetHistory();
    // History is dropped before the children are replaced, so nothing left in the clone still
    // names the source's entities.
    b->replaceChildrenWithCopies();
    b->initId();
    return b;
}

DV_LayerList* DV_Block::getLayerList() {
    DV_Graphic* g = getGraphic();
    return g ? g->getLayerList() : nullptr;
}

DV_BlockList* DV_Block::getBlockList() {
    DV_Graphic* g = getGraphic();
    return g ? g->getBlockList() : nullptr;
}

bool DV_Block::save(bool autoSave) {
    DV_Graphic* g = getGraphic();
    return g ? g->save(autoSave) : false;
}

bool DV_Block::saveAs(const QString& filename, DV2::FormatType formatType, bool force) {
    DV_Graphic* g = getGraphic();
    return g ? g->saveAs(filename, formatType, force) : false;
}

// Marks the owning drawing as well as this block; without a drawing only the block's own flag
// changes.
void DV_Block::setModified(bool modified) {
    if (DV_Graphic* g = getGraphic())
        g->setModified(modified);
    m_modified = modified;
}

QStringList DV_Block::findNestedInsert(const QString& name) {
    QSet<const DV_Block*> visited;
    return findNestedInsert(name, visited);
}

QStringList DV_Block::findNestedInsert(const QString& name, QSet<const DV_Block*>& visited) {
    // A block that inserts itself through others would otherwise recurse without end.
    visited.insert(this);
    DV_BlockList* list = getBlockList();
    // Depth-first over this block's entities, returning the first chain found, so with several
    // routes the result follows entity order. Example: A inserts B and B inserts C;
    // A.findNestedInsert("C") gives [A, B].
    for (const DV_Entity* e : m_entities) {
        const auto* insert = e && e->entityType() == DV2::EntityInsert ? dynamic_cast<const DV_Insert*>(e)
                                                                         : nullptr;
        if (!insert)
            continue;
        const QString inserted = insert->getBlockName();
        if (inserted == name)
            return QStringList{m_data.name};
        DV_Block* sub = list ? list->find(inserted) : nullptr;
        // Inserts of blocks not in the list, and of blocks already entered in this search, are
        // skipped; this also ends cycles.
        if (!sub || visited.contains(sub))
            continue;
        const QStringList chain = sub->findNestedInsert(name, visited);
        if (!chain.isEmpty())
            return QStringList{m_data.name} + chain;
    }
    return {};
}

std::ostream& operator<<(std::ostream& os, const DV_Block& b) {
    os << " name: " << b.getName().toLatin1().constData() << "\n";
    os << " entities: " << static_cast<const DV_EntityContainer&>(b) << "\n";
    return os;
}

// ---- DV_BlockList ----

DV_BlockList::DV_BlockList(bool owner) : m_owner(owner) { setModified(false); }

DV_BlockList::DV_BlockList(const DV_BlockList& other)
    : m_owner(other.m_owner), m_modified(other.m_modified) {
    if (!m_owner) {
        m_blocks = other.m_blocks;
        m_active = other.m_active;
        return;
    }
    m_blocks.reserve(other.m_blocks.count());
    for (DV_Block* b : other.m_blocks) {
        auto* copy = static_cast<DV_Block*>(b->clone());
        m_blocks.append(copy);
        if (b == other.m_active)
            m_active = copy;
    }
}

DV_BlockList::~DV_BlockList() {
    const QList<DV_Block*> blocks = takeAll();
    if (m_owner)
        qDeleteAll(blocks);
}

QList<DV_Block*> DV_BlockList::takeAll() {
    QList<DV_Block*> out;
    out.swap(m_blocks);
    m_active = nullptr;
    return out;
}

bool DV_BlockList::add(DV_Block* block, bool notifyAdded) {
    DV_DEBUG::instance()->printDebug("DV_BlockList::add()");
    if (!block)
        return false;
    if (DV_Block* existing = find(block->getName())) {
        // The very block being listed again must survive the refusal.
        if (m_owner && existing != block)
            delete block;
        return false;
    }
    m_blocks.append(block);
    // Listeners get a null block, not the one added. The modified notice is sent whether or not
    // notifyAdded is set.
    if (notifyAdded)
        notify([](DV_BlockListListener* l) { l->onBlockAdded(nullptr); });
    m_modified = true;
    notify([](DV_BlockListListener* l) { l->onBlockListModified(true); });
    return true;
}

void DV_BlockList::remove(DV_Block* block) {
    DV_DEBUG::instance()->printDebug("DV_BlockList::removeBlock()");
    // Listeners hear onBlockRemoved and the modified notice even when block was not listed or is
    // null.
    const bool listed = m_blocks.removeOne(block);
    notify([block](DV_BlockListListener* l) { l->onBlockRemoved(block); });
    m_modified = true;
    notify([](DV_BlockListListener* l) { l->onBlockListModified(true); });
    if (m_active == block)
        m_active = nullptr;
    // A block of another list (or already deleted) is not ours to delete.
    if (m_owner && block && listed)
        delete block;
}

void DV_BlockList::clear() {
    // Unlike remove, this deletes no block, even in an owning list. setModified(true) still
    // notifies listeners.
    m_blocks.clear();
    m_active = nullptr;
    setModified(true);
}

void DV_BlockList::keepOnly(const QSet<DV_Block*>& blocks) {
    // Each kept block is moved to the front as it is met. After removeAt plus prepend, index i
    // holds an already examined element, so ++i reaches the next unexamined one. Example: [A, B,
    // C] keeping {A, C} becomes [C, A, B] with kept 2; B is then removed, giving [C, A].
    int kept = 0;
    for (int i = 0; i < m_blocks.count(); ++i) {
        DV_Block* b = m_blocks.at(i);
        if (!blocks.contains(b))
            continue;
        m_blocks.removeAt(i);
        m_blocks.prepend(b);
        ++kept;
    }
    // The tail holds every block not kept. It is deleted only by an owning list, and the active
    // pointer is cleared if it goes.
    while (m_blocks.count() > kept) {
        DV_Block* b = m_blocks.takeLast();
        if (m_active == b)
            m_active = nullptr;
        if (m_owner)
            delete b;
    }
}

DV_Block* DV_BlockList::find(const QString& name) const {
    for (DV_Block* b : m_blocks)
        if (b->getName() == name)
            return b;
    return nullptr;
}

void DV_BlockList::activate(const QString& name) {
    DV_DEBUG::instance()->printDebug("DV_BlockList::activateBlock");
    activate(find(name));
}

void DV_BlockList::activate(DV_Block* block) {
    DV_DEBUG::instance()->printDebug("DV_BlockList::activateBlock");
    m_active = block;
}

QString DV_BlockList::newName(const QString& suggestion) const {
    if (!find(suggestion))
        return suggestion;

    // Strips a trailing -number from the suggestion, then uses the largest counter among listed
    // names with the same base, plus one. Example: with "Door" and "Door-3" listed,
    // newName("Door") gives "Door-4". With only "Door" listed, n stays -1 and the result is
    // "Door-0".
    static const QRegularExpression suffix("-\\d+$");
    QString base = suggestion;
    long long n = -1;
    const QRegularExpressionMatch m = suffix.match(base);
    // A dash at the very start is part of the name, not a counter.
    if (m.hasMatch() && m.capturedStart() > 0) {
        n = m.captured().mid(1).toLongLong();
        base = base.left(m.capturedStart());
    }
    for (const DV_Block* b : m_blocks) {
        const QString name = b->getName();
        const QRegularExpressionMatch bm = suffix.match(name);
        if (!bm.hasMatch() || name.left(bm.capturedStart()) != base)
            continue;
        n = std::max(n, bm.captured().mid(1).toLongLong());
    }
    return QString("%1-%2").arg(base).arg(n + 1);
}

bool DV_BlockList::rename(DV_Block* block, const QString& name) {
    if (!block || find(name))
        return false;
    block->m_data.name = name;
    setModified(true);
    return true;
}

void DV_BlockList::toggle(const QString& name) { toggle(find(name)); }

void DV_BlockList::toggle(DV_Block* block) {
    if (!block)
        return;
    block->toggle();
    notify([block](DV_BlockListListener* l) { l->onBlockToggled(block); });
}

void DV_BlockList::freezeAll(bool freeze) {
    for (DV_Block* b : m_blocks)
        if (b->isListed())
            b->freeze(freeze);
    notify([](DV_BlockListListener* l) { l->onBlockToggled(nullptr); });
}

void DV_BlockList::addListener(DV_BlockListListener* listener) { m_listeners.append(listener); }

void DV_BlockList::removeListener(DV_BlockListListener* listener) { m_listeners.removeOne(listener); }

void DV_BlockList::notifyListeners() {
    notify([](DV_BlockListListener* l) { l->onBlockAdded(nullptr); });
}

void DV_BlockList::setModified(bool m) {
    m_modified = m;
    // Clearing the list's flag also clears each block's own flag through setModifiedFlag, leaving
    // the drawing untouched.
    if (!m)
        for (DV_Block* b : m_blocks)
            b->setModifiedFlag(false);
    notify([m](DV_BlockListListener* l) { l->onBlockListModified(m); });
}

std::ostream& operator<<(std::ostream& os, const DV_BlockList& l) {
    os << "Blocklist: \n";
    for (const DV_Block* b : l)
        os << *b << "\n";
    return os;
}
