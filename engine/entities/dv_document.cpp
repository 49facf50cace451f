#include "engine/entities/dv_document.h"

#include <QSettings>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_insert.h"
#include "engine/text/dv_hatch.h"
#include "engine/entities/dv_markobjecthooks.h"

bool MarkPanelState::operator==(const MarkPanelState& o) const {
    return syncRowPointer == o.syncRowPointer && productionTarget == o.productionTarget &&
           completedTotal == o.completedTotal && achievedCount == o.achievedCount &&
           markMode == o.markMode && redLightContinuous == o.redLightContinuous &&
           redLightContour == o.redLightContour && selectedMarkOnly == o.selectedMarkOnly &&
           reserved == o.reserved;
}

namespace {

// New entities follow the layer's pen until the user picks one.
DV_Pen byLayerPen() {
    DV_Color colour(0, 0, 0);
    colour.setFlags(DV2::FlagByLayer);
    DV_Pen pen;
    pen.setColor(colour);
    pen.setLineType(DV2::LineByLayer);
    pen.setWidth(DV2::WidthByLayer);
    pen.setScreenWidth(0.0);
    return pen;
}

bool isText(const DV_Entity* e) {
    const int t = e->entityType();
    return t == DV2::EntityText || t == DV2::EntityMText;
}

} // namespace

namespace {
namespace doc_sources {

// The boundary entities a hatch was made from; a class that only answers the hatch's
// type number has none.
QList<DV_Entity*> hatchBoundary(const DV_Entity* e) {
    const auto* h = dynamic_cast<const DV_Hatch*>(e);
    return h ? h->getOriginalEntities() : QList<DV_Entity*>();
}

// Whether a live hatch or spiral among the children was made from e. Such an entity stays
// hidden in the document: the hatch rebuilds its contours from it after an edit.
bool usedByLiveChild(const DV_EntityContainer::EntityList& children, const DV_Entity* e) {
    DV_MarkObjectHooks* marks = DV_MarkObjectHooks::installed();
    for (const DV_Entity* c : children) {
        if (c == e || c->isUndone())
            continue;
        switch (c->entityType()) {
        case DV2::EntityHatch:
            if (const auto* h = dynamic_cast<const DV_Hatch*>(c))
                if (h->madeFrom(e))
                    return true;
            break;
        case DV2::EntityLuoxuanxian:
            if (marks->spiralSourceEntities(c).contains(const_cast<DV_Entity*>(e)))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace doc_sources
} // namespace

namespace {

struct DefaultPenCache {
    std::mutex lock;
    bool loaded = false;
    const void* store = nullptr; // which machine ini the list was read from
    QString storeFile;
    DV_PenParamsList list;
};

DefaultPenCache& defaultPenCache() {
    static DefaultPenCache* cache = new DefaultPenCache; // never freed: documents outlive statics
    return *cache;
}

// A history with nothing in it, to assign over a copied one.
class EmptyHistory : public DV_Undo {
public:
    void removeUndoable(DV_Undoable*) override {}
};

} // namespace

DV_PenParamsList DV_Document::defaultPenParams() {
    DefaultPenCache& c = defaultPenCache();
    DV_System* system = DV_System::instance();
    QSettings* store = system->laserSettings();
    const QString storeFile = store ? store->fileName() : QString();
    std::lock_guard<std::mutex> guard(c.lock);
    // Documents made before the system opened its ini must not pin the built-in values.
    if (!c.loaded || c.store != store || c.storeFile != storeFile) {
        c.list = system->defaultPenParams();
        c.store = store;
        c.storeFile = storeFile;
        c.loaded = true;
    }
    return c.list;
}

void DV_Document::refreshDefaultPenParams() {
    DefaultPenCache& c = defaultPenCache();
    std::lock_guard<std::mutex> guard(c.lock);
    c.loaded = false;
    c.list.clear();
}

void DV_Document::forgetHistory() {
    static_cast<DV_Undo&>(*this) = EmptyHistory();
    m_keepIdOrder = false;
}

DV_Document::DV_Document(DV_EntityContainer* parent)
    : DV_EntityContainer(parent, true),
      m_laserParams(defaultPenParams()),
      m_activePen(byLayerPen()),
      m_autoSaveFilename("autoSave.vxq") {}

DV_Document::DV_Document(const DV_Document& other) = default;

DV_Document::~DV_Document() = default;

void DV_Document::addEntity(DV_Entity* entity) {
    if (!entity)
        return;
    if (m_keepIdOrder) {
        const bool isChild = std::find(m_entities.begin(), m_entities.end(), entity) != m_entities.end();
        if (!isChild) {
            // A replacement lands right behind the (usually undone) entity it replaces.
            int index = -1;
            if (findByEntityId(entity->getEntityId(), true, &index) && index >= 0)
                m_entities.insert(m_entities.begin() + index + 1, entity);
            else
                m_entities.push_back(entity);
        }
    } else {
        m_entities.push_back(entity);
    }
    if (autoUpdateBorders())
        growBounds(entity);
}

void DV_Document::endUndoCycle() {
    if (hasUndoable())
        setModified(true);
    DV_Undo::endUndoCycle();
}

void DV_Document::removeUndoable(DV_Undoable* undoable) {
    // Only the undoable's own flag counts: an entity whose parent is undone is not given up.
    if (!undoable || undoable->undoableKind() != 1 || !undoable->DV_Undoable::isUndone())
        return;
    auto* entity = dynamic_cast<DV_Entity*>(undoable);
    if (!entity)
        return;
    if (std::find(m_entities.begin(), m_entities.end(), entity) == m_entities.end())
        return;
    // The history may give up the cycle that hid a hatch's boundary while the hatch lives
    // on; the boundary then waits for the purge, which decides as here.
    if (doc_sources::usedByLiveChild(m_entities, entity))
        return;
    removeEntity(entity);
}

void DV_Document::setActivePen(const DV_Pen& pen) {
    m_activePen.setFlags(pen.getFlags());
    m_activePen.setLineType(pen.getLineType());
    m_activePen.setWidth(pen.getWidth());
    m_activePen.setScreenWidth(pen.getScreenWidth());
    m_activePen.setColor(pen.getColor());
}

void DV_Document::setLaserParams(const DV_PenParamsList& list) {
    if (!m_laserParams.isSharedWith(list))
        m_laserParams = list;
    setModified(true);
}

void DV_Document::setMarkSettings(const MarkPanelState& state) {
    m_markSettings = state;
    setModified(true);
}

void DV_Document::reserve(int n) {
    if (n < 0)
        throw std::length_error("DV_Document::reserve: negative size");
    if (m_entities.capacity() < std::size_t(n))
        m_entities.reserve(std::size_t(n));
}

DV_Block* DV_Document::blockOfInsert(const DV_Entity* insert) {
    const auto* i = dynamic_cast<const DV_Insert*>(insert);
    return i ? i->getBlockForInsert() : nullptr;
}

void DV_Document::collectUsedBlocks(const DV_Entity* e, QList<DV_Block*>& out) {
    if (!e)
        return;
    if (e->entityType() == DV2::EntityInsert) {
        DV_Block* block = blockOfInsert(e);
        // A block already listed has been walked: this also ends reference cycles.
        if (!block || out.contains(block))
            return;
        out.append(block);
        for (const DV_Entity* child : *block)
            collectUsedBlocks(child, out);
        return;
    }
    // Letters of texts are inserts of font blocks, never of the drawing's blocks.
    if (!e->isContainer() || isText(e))
        return;
    for (const DV_Entity* child : *static_cast<const DV_EntityContainer*>(e))
        collectUsedBlocks(child, out);
}

void DV_Document::purgeUndone() {
    DV_MarkObjectHooks* marks = DV_MarkObjectHooks::installed();
    QList<DV_Entity*> kept;
    QList<DV_Block*> used;

    for (DV_Entity* e : m_entities) {
        if (e->isUndone())
            continue;
        QList<DV_Entity*> sources;
        switch (e->entityType()) {
        case DV2::EntityHatch:
            sources = doc_sources::hatchBoundary(e);
            break;
        case DV2::EntityLuoxuanxian:
            sources = marks->spiralSourceEntities(e);
            break;
        default:
            break;
        }
        for (DV_Entity* s : sources) {
            if (!s || kept.contains(s))
                continue;
            kept.append(s);
            collectUsedBlocks(s, used);
        }
        // Inserts nested in groups and blocks keep their blocks too.
        collectUsedBlocks(e, used);
    }

    int front = 0;
    for (DV_Entity* k : kept) {
        DV_Entity* first = m_entities.empty() ? nullptr : m_entities.front();
        if (moveEntity(k, first))
            ++front;
    }
    front = std::min<int>(front, int(m_entities.size()));

    // One pass instead of removeEntity per child: a purge of a big drawing stays linear.
    // Decide first, delete after: a child's undone state may be its (deleted) parent's.
    EntityList rest;
    EntityList doomed;
    rest.reserve(m_entities.size());
    for (std::size_t i = 0; i < m_entities.size(); ++i) {
        DV_Entity* e = m_entities[i];
        if (int(i) < front || !e->isUndone())
            rest.push_back(e);
        else
            doomed.push_back(e);
    }
    m_entities.swap(rest);
    const bool removed = !doomed.empty();
    if (m_autoDelete) {
        std::unordered_set<DV_Entity*> deleted;
        for (DV_Entity* e : doomed)
            if (deleted.insert(e).second)
                delete e;
    }
    m_subContainer = nullptr;
    m_entIdx = -1;
    if (removed && autoUpdateBorders())
        computeBounds();

    // A block (edited in a window of its own) answers its drawing's list: what this block
    // uses says nothing about what the drawing uses, so only the drawing trims its list.
    DV_BlockList* list = getBlockList();
    const int type = entityType();
    if (list && type != DV2::EntityBlock && type != DV2::EntityFontChar)
        list->keepOnly(QSet<DV_Block*>(used.begin(), used.end()));

    clearHistory();
}
