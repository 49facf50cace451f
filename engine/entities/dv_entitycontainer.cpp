/*
 * Implements the container entity: an ordered vector of child pointers, which it deletes itself
 * only when it was created as owner (m_autoDelete). Adding, removing and most transforms keep the
 * container's box current while a process-wide flag is on; with the flag off the box stays as it
 * was until computeBounds runs. iterateFirst and iterateNext walk the children depth-first,
 * keeping a cursor (m_entIdx) and the sub-container being walked (m_subContainer) in the container
 * itself. Because of that, one walk per container can run at a time, and findEntity and the list
 * edits move or reset that same cursor. Transformations go to each child and are also folded into
 * the container's stored matrix and offset.
 */
#include "engine/entities/dv_entitycontainer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>
#include <utility>
#include <vector>

#include <QSet>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_dimension.h"
#include "engine/text/dv_hatch.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// Process-wide switch read by all containers. While false, addEntity, insertEntity, the removals
// and most transformations leave the box untouched.
bool g_autoUpdateBorders = true;
// Nesting depth of operator<<, giving two spaces of indent per level.
int g_dumpDepth = 0;

constexpr double kTol = DV_Tolerance::Length;
// A box edge that would move by less than this is not moved, in visibleBox and in the selection
// frame.
constexpr double kBoxSlack = 1e-8;
// Drawing units added on each side of the selection frame around the selected children.
constexpr double kSelectionMargin = 1.0;

// Relies on the dimension types being consecutive in the entity type numbering, from aligned to
// angular.
bool isDimension(int t) { return t >= DV2::EntityDimAligned && t <= DV2::EntityDimAngular; }

} // namespace

void DV_EntityContainer::setAutoUpdateBorders(bool enable) { g_autoUpdateBorders = enable; }
bool DV_EntityContainer::autoUpdateBorders() { return g_autoUpdateBorders; }

DV_EntityContainer::DV_EntityContainer(DV_EntityContainer* parent, bool owner)
    : DV_Entity(parent), m_autoDelete(owner), m_transformOffset(0.0, 0.0, 0.0) {}

// Copies the child pointers, not the children. Both containers then point at the same entities
// until replaceChildrenWithCopies runs, as clone does, and m_subContainer still points into the
// source's children.
DV_EntityContainer::DV_EntityContainer(const DV_EntityContainer& other)
    : DV_Entity(other),
      m_entities(other.m_entities),
      m_subContainer(other.m_subContainer),
      m_entIdx(other.m_entIdx),
      m_autoDelete(other.m_autoDelete),
      m_transformOffset(other.m_transformOffset),
      m_markRecord(other.m_markRecord) {
    std::copy(other.m_transformMatrix, other.m_transformMatrix + 4, m_transformMatrix);
}

DV_EntityContainer& DV_EntityContainer::operator=(const DV_EntityContainer& other) {
    if (this == &other)
        return *this;
    DV_Entity::operator=(other);
    m_entities = other.m_entities;
    m_subContainer = other.m_subContainer;
    m_entIdx = other.m_entIdx;
    m_autoDelete = other.m_autoDelete;
    m_transformOffset = other.m_transformOffset;
    std::copy(other.m_transformMatrix, other.m_transformMatrix + 4, m_transformMatrix);
    m_markRecord = other.m_markRecord;
    return *this;
}

// Children are deleted only by an owning container; a non-owner leaves them untouched.
DV_EntityContainer::~DV_EntityContainer() {
    if (m_autoDelete) {
        for (DV_Entity* e : m_entities)
            delete e;
    }
    m_entities.clear();
}

// ---- clone and family ----

DV_Entity* DV_EntityContainer::clone() const {
    auto* c = new DV_EntityContainer(*this);
    // Swaps in deep copies before initId, so the clone shares none of the source's children.
    c->replaceChildrenWithCopies();
    c->initId();
    return c;
}

void DV_EntityContainer::replaceChildrenWithCopies() {
    EntityList copies;
    copies.reserve(m_entities.size());
    for (DV_Entity* e : m_entities) {
        // Null children and those carrying Flag1024 are left out of the copy.
        if (!e || e->getFlag(Flag1024))
            continue;
        DV_Entity* c = e->clone();
        c->setParent(this);
        copies.push_back(c);
    }
    // The old pointers are the source's children, so they are dropped here, not deleted.
    m_entities.swap(copies);
    // The walk state copied from the source refers to its children, so it is reset.
    m_subContainer = nullptr;
    m_entIdx = -1;
}

void DV_EntityContainer::setParent(DV_EntityContainer* parent) {
    DV_Entity::setParent(parent);
    // A child that already has this container as parent keeps it; only a child pointing elsewhere
    // is given the new parent.
    for (DV_Entity* e : m_entities)
        if (e->getParent() != this)
            e->setParent(parent);
}

// ---- counting and measuring ----

unsigned DV_EntityContainer::countDeep() const {
    unsigned n = 0;
    for (const DV_Entity* e : m_entities)
        n += e->countDeep();
    return n;
}

double DV_EntityContainer::length() const {
    double sum = 0.0;
    for (const DV_Entity* e : m_entities) {
        // Hidden children add nothing, and a negative length is skipped rather than subtracted.
        if (!e->isVisible())
            continue;
        const double l = e->length();
        if (l >= 0.0)
            sum += l;
    }
    return sum;
}

double DV_EntityContainer::selectedLength() const {
    double sum = 0.0;
    for (const DV_Entity* e : m_entities) {
        if (!e->isVisible() || !e->isSelected())
            continue;
        const double l = e->length();
        if (l >= 0.0)
            sum += l;
    }
    return sum;
}

double DV_EntityContainer::editableLength() const {
    double sum = 0.0;
    // Unlike length, this also leaves out undone and locked children and adds a negative length as
    // it comes.
    for (const DV_Entity* e : m_entities)
        if (e->isVisible() && !e->isUndone() && !e->isLocked())
            sum += e->length();
    return sum;
}

unsigned DV_EntityContainer::countSelectedChildren() const {
    unsigned n = 0;
    for (const DV_Entity* e : m_entities)
        if (e->isVisible() && e->isSelected())
            ++n;
    return n;
}

unsigned DV_EntityContainer::countSelectedEditable() const {
    unsigned n = 0;
    for (const DV_Entity* e : m_entities)
        if (e->isVisible() && e->isSelected() && !e->isUndone() && !e->isLocked())
            ++n;
    return n;
}

void DV_EntityContainer::setPenIndex(int index) {
    // A negative index is stored on the container but not pushed down, so the children keep their
    // own pens.
    if (index >= 0)
        for (DV_Entity* e : m_entities)
            e->setPenIndex(index);
    DV_Entity::setPenIndex(index);
}

int DV_EntityContainer::penIndex() const {
    // An insert reports the pen of its first child rather than its own stored index.
    if (entityType() == DV2::EntityInsert && !m_entities.empty())
        return m_entities.front()->penIndex();
    return DV_Entity::penIndex();
}

DV_VectorSolutions DV_EntityContainer::samplePoints(double step, bool limitStep) const {
    // A group marks as its visible children, in list order.
    DV_VectorSolutions out;
    for (const DV_Entity* e : m_entities) {
        if (!e->isVisible())
            continue;
        out.push_back(e->samplePoints(step, limitStep));
    }
    return out;
}

// ---- flags handed down ----

bool DV_EntityContainer::setSelected(bool select) {
    // If the base call refuses the change, the children are left untouched and false comes back.
    // Hidden children keep their selection either way.
    if (!DV_Entity::setSelected(select))
        return false;
    for (DV_Entity* e : m_entities)
        if (e->isVisible())
            e->setSelected(select);
    return true;
}

bool DV_EntityContainer::toggleSelected() { return DV_Entity::toggleSelected(); }

bool DV_EntityContainer::hasEndpointInWindow(const DV_Vector& c1, const DV_Vector& c2) const {
    // True as soon as any child has an endpoint in the window; nested containers answer through
    // this same override.
    for (const DV_Entity* e : m_entities)
        if (e->hasEndpointInWindow(c1, c2))
            return true;
    return false;
}

void DV_EntityContainer::setVisible(bool visible) {
    DV_Entity::setVisible(visible);
    // Visibility goes to every child, unlike selection, which skips hidden ones.
    for (DV_Entity* e : m_entities)
        e->setVisible(visible);
}

// ---- children ----

void DV_EntityContainer::addEntity(DV_Entity* entity) {
    // Null is ignored. The new child only widens the box, and only while automatic border updates
    // are on.
    if (!entity)
        return;
    m_entities.push_back(entity);
    if (g_autoUpdateBorders)
        growBounds(entity);
}

void DV_EntityContainer::addEntityInPlace(DV_Entity* entity) {
    if (!entity)
        return;
    addEntity(entity);
    // A subclass may not append (a document keeping replacement order places the entity behind
    // the one it replaces), so find where it went instead of assuming the end.
    const auto found = std::find(m_entities.rbegin(), m_entities.rend(), entity);
    if (found == m_entities.rend())
        return;
    // Turns the reverse iterator into a forward index.
    const std::size_t pos = std::size_t(m_entities.rend() - found) - 1;
    for (std::size_t i = 0; i < m_entities.size(); ++i) {
        DV_Entity* e = m_entities[i];
        // The first undone entity elsewhere with the same entityId trades places with the new one,
        // so the new entity takes the old slot and the undone one moves to where the new one was
        // put. Example: [A, B undone with id 7, C] plus B2 with id 7 becomes [A, B, C, B2], then
        // [A, B2, C, B].
        if (i != pos && e->isUndone() && e->getEntityId() == entity->getEntityId()) {
            std::swap(m_entities[i], m_entities[pos]);
            break;
        }
    }
}

void DV_EntityContainer::insertEntity(int index, DV_Entity* entity) {
    if (!entity)
        return;
    // Out-of-range indexes are clamped rather than corrupting the list.
    const int n = int(m_entities.size());
    // Example: with three children, index 10 becomes 3, an append, and index -2 becomes 0.
    index = std::max(0, std::min(index, n));
    m_entities.insert(m_entities.begin() + index, entity);
    if (g_autoUpdateBorders)
        growBounds(entity);
}

bool DV_EntityContainer::removeEntity(DV_Entity* entity) {
    bool removed = false;
    if (entity) {
        // A child appears once; searching from the end makes removing recent additions
        // (previews, undo purges, bulk edits) constant time instead of quadratic overall.
        auto rit = std::find(m_entities.rbegin(), m_entities.rend(), entity);
        if (rit != m_entities.rend()) {
            // The walk must not go on into a container that has left the list.
            if (m_subContainer == entity)
                m_subContainer = nullptr;
            m_entities.erase(std::next(rit).base());
            // Deleted only by an owning container; otherwise the caller still holds the entity.
            if (m_autoDelete)
                delete entity;
            removed = true;
        }
    }
    // The box is recomputed even when nothing was removed.
    if (g_autoUpdateBorders)
        computeBounds();
    return removed;
}

int DV_EntityContainer::removeEntities(const QList<DV_Entity*>& list) {
    // The set drops nulls and duplicates, so each pointer is removed, and deleted, at most once.
    // Listed pointers that are not children are ignored.
    QSet<DV_Entity*> doomed;
    for (DV_Entity* e : list)
        if (e)
            doomed.insert(e);
    int removed = 0;
    EntityList kept;
    kept.reserve(m_entities.size());
    for (DV_Entity* e : m_entities) {
        // Keeps the survivors in their order while rebuilding, instead of erasing one at a time.
        if (doomed.remove(e)) { // each pointer goes once
            ++removed;
            if (m_subContainer == e)
                m_subContainer = nullptr;
            if (m_autoDelete)
                delete e;
        } else {
            kept.push_back(e);
        }
    }
    m_entities.swap(kept);
    if (g_autoUpdateBorders)
        computeBounds();
    return removed;
}

void DV_EntityContainer::clear() {
    if (m_autoDelete)
        for (DV_Entity* e : m_entities)
            delete e;
    m_entities.clear();
    // The walk is reset as well, since the cursor would refer to the emptied list.
    m_subContainer = nullptr;
    m_entIdx = -1;
    resetBounds();
}

bool DV_EntityContainer::moveEntity(DV_Entity* entity, DV_Entity* before) {
    if (!entity)
        return false;
    auto it = std::find(m_entities.begin(), m_entities.end(), entity);
    if (it == m_entities.end())
        return false;
    // A non-null before that is not a child fails with no change. A null before means move to the
    // end, and entity equal to before is a success with no change.
    if (before && std::find(m_entities.begin(), m_entities.end(), before) == m_entities.end())
        return false;
    if (entity == before)
        return true;
    m_entities.erase(it);
    if (!before) {
        m_entities.push_back(entity);
    } else {
        // Looked up again, because erasing entity shifted the positions after it.
        auto pos = std::find(m_entities.begin(), m_entities.end(), before);
        m_entities.insert(pos, entity);
    }
    return true;
}

void DV_EntityContainer::moveEntities(int index, const QList<DV_Entity*>& list) {
    if (list.isEmpty())
        return;
    const int n = int(m_entities.size());
    DV_Entity* anchor = nullptr;
    int pos = 0;
    // An index from 1 to n-1 anchors the block in front of the entity now at that index. n or more
    // puts the block at the back, and 0 or below puts it first. Example: with five children, index
    // 7 and two listed children, pos is 3; after both are taken out three remain, so they land at
    // the end.
    if (index >= 1 && index < n)
        anchor = m_entities[std::size_t(index)];
    else if (index >= n)
        pos = n - list.size();
    else
        pos = 0;

    bool anchorMoved = false;
    for (DV_Entity* e : list) {
        auto it = std::find(m_entities.begin(), m_entities.end(), e);
        if (it != m_entities.end())
            m_entities.erase(it);
        if (e == anchor)
            anchorMoved = true;
    }
    if (anchor) {
        // When the anchor is itself among the moved entities there is nothing to go in front of,
        // so the block goes first.
        if (anchorMoved) {
            pos = 0;
        } else {
            // Searched after the removals, so the position is in the shortened list.
            pos = int(std::find(m_entities.begin(), m_entities.end(), anchor) - m_entities.begin());
        }
    }
    // Entities of the list that were not children still land somewhere sane.
    pos = std::max(0, std::min(pos, int(m_entities.size())));
    m_entities.insert(m_entities.begin() + pos, list.begin(), list.end());
}

bool DV_EntityContainer::moveEntityByIndex(int from, int to) {
    // Equal indexes succeed without a range check; otherwise both must be valid. to counts after
    // from has been taken out: moving 0 to 2 in [A, B, C] gives [B, C, A].
    if (from == to)
        return true;
    const int n = int(m_entities.size());
    if (n == 0 || from < 0 || from >= n || to < 0 || to >= n)
        return false;
    DV_Entity* e = m_entities[std::size_t(from)];
    m_entities.erase(m_entities.begin() + from);
    m_entities.insert(m_entities.begin() + to, e);
    return true;
}

void DV_EntityContainer::swapEntities(DV_Entity* a, DV_Entity* b) {
    if (!a || !b || a == b)
        return;
    auto ia = std::find(m_entities.begin(), m_entities.end(), a);
    auto ib = std::find(m_entities.begin(), m_entities.end(), b);
    // Both must be children, otherwise nothing changes.
    if (ia == m_entities.end() || ib == m_entities.end())
        return;
    std::iter_swap(ia, ib);
}

DV_Entity* DV_EntityContainer::entityAt(int index) const {
    if (index < 0 || index >= int(m_entities.size()))
        return nullptr;
    return m_entities[std::size_t(index)];
}

int DV_EntityContainer::findEntity(const DV_Entity* entity) const {
    auto it = std::find(m_entities.begin(), m_entities.end(), entity);
    const int idx = it == m_entities.end() ? -1 : int(it - m_entities.begin());
    // The walk cursor follows the lookup; callers continue a walk from here.
    const_cast<DV_EntityContainer*>(this)->m_entIdx = idx;
    return idx;
}

QList<DV_Entity*> DV_EntityContainer::childrenAsList() const {
    QList<DV_Entity*> l;
    l.reserve(int(m_entities.size()));
    for (DV_Entity* e : m_entities)
        l.append(e);
    return l;
}

DV_Entity* DV_EntityContainer::findByName(const QString& name, bool includeUndone) const {
    for (DV_Entity* e : m_entities) {
        if (!includeUndone && e->isUndone())
            continue;
        if (e->getName() == name)
            return e;
    }
    return nullptr;
}

DV_Entity* DV_EntityContainer::findByEntityId(DV_EntityId entityId, bool includeUndone,
                                              int* index) const {
    // Searched from the back, so the most recently added match is returned. index, when given,
    // receives its position.
    for (int i = int(m_entities.size()) - 1; i >= 0; --i) {
        DV_Entity* e = m_entities[std::size_t(i)];
        if (e->getEntityId() != entityId)
            continue;
        if (!includeUndone && e->isUndone())
            continue;
        if (index)
            *index = i;
        return e;
    }
    return nullptr;
}

DV_Entity* DV_EntityContainer::findEditableByEntityId(DV_EntityId entityId) const {
    // Searched from the front; the match must also be visible, not undone and not locked.
    for (DV_Entity* e : m_entities)
        if (e->getEntityId() == entityId && e->isVisible() && !e->isUndone() && !e->isLocked())
            return e;
    return nullptr;
}

DV_Entity* DV_EntityContainer::findUndoneByEntityId(DV_EntityId entityId) const {
    for (DV_Entity* e : m_entities)
        if (e->isUndone() && e->getEntityId() == entityId)
            return e;
    return nullptr;
}

QList<DV_Entity*> DV_EntityContainer::editableEntities() const {
    QList<DV_Entity*> l;
    for (DV_Entity* e : m_entities)
        if (e->isVisible() && !e->isUndone() && !e->isLocked())
            l.append(e);
    return l;
}

void DV_EntityContainer::addRectangle(const DV_Vector& c1, const DV_Vector& c2) {
    // Corners in the order c1, (c2.x, c1.y), c2, (c1.x, c2.y). The modulo closes the fourth side
    // back to c1, and each line has this container as its parent.
    const DV_Vector p[4] = {c1, DV_Vector(c2.x, c1.y), c2, DV_Vector(c1.x, c2.y)};
    for (int i = 0; i < 4; ++i)
        addEntity(new DV_Line(this, p[i], p[(i + 1) % 4]));
}

// ---- walking ----

bool DV_EntityContainer::descends(const DV_Entity* child, DV2::ResolveLevel level) {
    // Only containers are entered. ResolveNone enters nothing, ResolveAllButInserts skips inserts,
    // both text levels skip Text and MText, and ResolveAll enters every container.
    if (!child || !child->isContainer())
        return false;
    const auto t = child->entityType();
    switch (level) {
    case DV2::ResolveNone:
        return false;
    case DV2::ResolveAllButInserts:
        return t != DV2::EntityInsert;
    case DV2::ResolveAllButTexts:
    case DV2::ResolveAllButTextImage:
        return t != DV2::EntityText && t != DV2::EntityMText;
    case DV2::ResolveAll:
        return true;
    }
    return false;
}

DV_Entity* DV_EntityContainer::iterateFirst(DV2::ResolveLevel level) {
    m_entIdx = -1;
    m_subContainer = nullptr;
    if (m_entities.empty())
        return nullptr;
    m_entIdx = 0;
    DV_Entity* c = m_entities.front();
    // A leaf, or a container this level does not enter, is returned as it is.
    if (!descends(c, level))
        return c;
    m_subContainer = static_cast<DV_EntityContainer*>(c);
    DV_Entity* r = m_subContainer->iterateFirst(level);
    // An empty sub-container yields nothing, so the walk goes on with its next sibling.
    if (!r) {
        m_subContainer = nullptr;
        return iterateNext(level);
    }
    return r;
}

DV_Entity* DV_EntityContainer::iterateNext(DV2::ResolveLevel level) {
    // Iterative over siblings so a long run of empty groups cannot deepen the stack.
    for (;;) {
        ++m_entIdx;
        // ResolveNone steps over the direct children only, by index.
        if (level == DV2::ResolveNone)
            return entityAt(m_entIdx);
        if (m_subContainer) {
            DV_Entity* r = m_subContainer->iterateNext(level);
            if (r) {
                // While the sub-container still yields, the index is stepped back, so it keeps
                // pointing at that sub-container for the next call.
                --m_entIdx;
                return r;
            }
            m_subContainer = nullptr;
        }
        DV_Entity* c = entityAt(m_entIdx);
        if (!c)
            return nullptr;
        if (!descends(c, level))
            return c;
        auto* sub = static_cast<DV_EntityContainer*>(c);
        // An empty sub-container makes the loop try the next sibling.
        DV_Entity* r = sub->iterateFirst(level);
        if (r) {
            m_subContainer = sub;
            return r;
        }
    }
}

// Backward walks stay on the direct children whatever the level, and drop any sub-container walk
// in progress.
DV_Entity* DV_EntityContainer::iterateLast(DV2::ResolveLevel) {
    m_subContainer = nullptr;
    m_entIdx = int(m_entities.size()) - 1;
    return entityAt(m_entIdx);
}

DV_Entity* DV_EntityContainer::iteratePrevious(DV2::ResolveLevel) {
    // From index 0 this steps to -1 and returns null; after that, each further call returns null
    // at once.
    if (m_entIdx < 0)
        return nullptr;
    --m_entIdx;
    return entityAt(m_entIdx);
}

// ---- bounds ----

void DV_EntityContainer::computeBounds() {
    resetBounds();
    for (DV_Entity* e : m_entities) {
        // Each child's box is refreshed first. Hidden children are refreshed but do not widen the
        // container, so with no visible child the box stays reset.
        e->computeBounds();
        if (e->isVisible())
            growBounds(e);
    }
}

void DV_EntityContainer::computeBoundsDeep() {
    resetBounds();
    for (DV_Entity* e : m_entities) {
        // Nested containers are recomputed through their own deep version, not their
        // computeBounds.
        if (e->isContainer())
            static_cast<DV_EntityContainer*>(e)->computeBoundsDeep();
        else
            e->computeBounds();
        if (e->isVisible())
            growBounds(e);
    }
    auto fix = [](double& lo, double& hi) {
        // An axis whose range is inverted, or reaches beyond DV_Tolerance::NoDistance, is
        // collapsed to 0..0.
        if (lo > hi || lo > DV_Tolerance::NoDistance || lo < -DV_Tolerance::NoDistance || hi > DV_Tolerance::NoDistance || hi < -DV_Tolerance::NoDistance) {
            lo = 0.0;
            hi = 0.0;
        }
    };
    fix(m_minV.x, m_maxV.x);
    fix(m_minV.y, m_maxV.y);
}

std::vector<DV_Vector> DV_EntityContainer::visibleBox() const {
    // Starts from the empty box so that drawings beyond +-10000 units are measured too.
    DV_Vector lo(DV_Tolerance::NoDistance, DV_Tolerance::NoDistance, 0.0);
    DV_Vector hi(-DV_Tolerance::NoDistance, -DV_Tolerance::NoDistance, 0.0);
    for (const DV_Entity* e : m_entities) {
        // Children without a valid box are skipped, as well as hidden ones.
        if (!e->isVisible() || !e->hasValidBounds())
            continue;
        const DV_Vector mn = e->getMin(), mx = e->getMax();
        if (mn.x < lo.x - kBoxSlack) lo.x = mn.x;
        if (mn.y < lo.y - kBoxSlack) lo.y = mn.y;
        if (mx.x > hi.x + kBoxSlack) hi.x = mx.x;
        if (mx.y > hi.y + kBoxSlack) hi.y = mx.y;
    }
    // With nothing counted, lo stays above hi on both axes.
    return {lo, hi};
}

// ---- update and maintenance ----

void DV_EntityContainer::update() {
    for (DV_Entity* e : m_entities) {
        if (e->entityType() == DV2::EntityHatch)
            if (auto* hatch = dynamic_cast<DV_Hatch*>(e))
                hatch->initContour(0);
        e->update();
    }
    computeBounds();
}

void DV_EntityContainer::updateDimensions(bool autoText) {
    DV_DEBUG::instance()->printDebug("DV_EntityContainer::updateDimensions()");
    for (DV_Entity* e : m_entities) {
        const int t = e->entityType();
        // Dimensions are recomputed with autoText and leaders only get update. Other containers
        // are searched recursively; dimensions and leaders themselves are not entered.
        if (isDimension(t)) {
            if (auto* dimension = dynamic_cast<DV_Dimension*>(e))
                dimension->updateDim(autoText);
        } else if (t == DV2::EntityLeader) {
            e->update();
        } else if (e->isContainer()) {
            static_cast<DV_EntityContainer*>(e)->updateDimensions(autoText);
        }
    }
    DV_DEBUG::instance()->printDebug("DV_EntityContainer::updateDimensions() OK");
}

void DV_EntityContainer::renameInserts(const QString& oldName, const QString& newName) {
    for (DV_Entity* e : m_entities) {
        // An insert is renamed but not searched inside; other containers are searched recursively.
        if (e->entityType() == DV2::EntityInsert) {
            auto* insert = dynamic_cast<DV_Insert*>(e);
            if (insert && insert->getBlockName() == oldName)
                insert->setBlockName(newName);
        } else if (e->isContainer()) {
            static_cast<DV_EntityContainer*>(e)->renameInserts(oldName, newName);
        }
    }
    DV_DEBUG::instance()->printDebug("DV_EntityContainer::renameInserts() OK");
}

// ---- offset, direction, area ----

bool DV_EntityContainer::offset(const DV_Vector& coord, double distance) {
    // A polyline whose offset falls apart into several contours is replaced by all of them.
    // The replacements wait until every child is offset, so that the hole tests of the
    // later polylines see the same siblings as they would without a split.
    std::vector<std::pair<DV_Entity*, std::vector<DV_Polyline*>>> splits;
    const EntityList children = m_entities; // a child's offset may touch its parent
    for (DV_Entity* e : children) {
        if (e->entityType() != DV2::EntityPolyline) {
            e->offset(coord, distance);
            continue;
        }
        auto* polyline = dynamic_cast<DV_Polyline*>(e);
        // A child that reports the polyline type but is not a DV_Polyline gets the plain offset,
        // with DV_Vector(false) as its point.
        if (!polyline) {
            e->offset(DV_Vector(false), distance);
            continue;
        }
        // A hole is offset toward a point far to the lower left, and any other polyline toward its
        // own inside point.
        const DV_Vector toward = polyline->isHoleIn(this) ? DV_Vector(-999999.0, -999999.0)
                                                          : polyline->getInsidePoint();
        if (polyline->offset(toward, distance))
            continue; // one contour: the polyline itself now follows it
        // Otherwise the contours are computed. One piece or none means no split, and those pieces
        // are freed.
        std::vector<DV_Polyline*> pieces = polyline->offsetContours(toward, distance);
        if (pieces.size() > 1) {
            splits.emplace_back(polyline, std::move(pieces));
        } else {
            for (DV_Polyline* p : pieces)
                delete p;
        }
    }
    for (auto& split : splits) {
        const auto at = std::find(m_entities.begin(), m_entities.end(), split.first);
        // The polyline may have left the list during the other offsets; its pieces are then freed.
        if (at == m_entities.end()) {
            for (DV_Polyline* p : split.second)
                delete p;
            continue;
        }
        const auto index = at - m_entities.begin();
        m_entities.erase(at);
        // The pieces take the polyline's place, in their own order.
        m_entities.insert(m_entities.begin() + index, split.second.begin(), split.second.end());
        // The replaced polyline is freed only by an owning container.
        if (m_autoDelete)
            delete split.first;
    }
    if (!splits.empty() && g_autoUpdateBorders)
        computeBounds();
    return true;
}

void DV_EntityContainer::reverseDirection() {
    std::reverse(m_entities.begin(), m_entities.end());
    for (DV_Entity* e : m_entities)
        e->reverseDirection();
}

double DV_EntityContainer::areaContribution() const {
    // Loops: the lines, arcs and ellipses together form one (their signed contributions
    // add up), each circle is one. A loop whose box lies inside the box of an odd number
    // of other loops is a hole and is subtracted instead of added.
    struct Loop {
        double area;
        DV_Vector lo, hi;
    };
    std::vector<Loop> loops;
    double signedSum = 0.0;
    bool haveSegments = false;
    DV_Vector segLo(DV_Tolerance::NoDistance, DV_Tolerance::NoDistance), segHi(-DV_Tolerance::NoDistance, -DV_Tolerance::NoDistance);
    for (const DV_Entity* e : m_entities) {
        const auto t = e->entityType();
        // Types other than line, arc, ellipse and circle add nothing. Example: four lines around a
        // 10 by 10 square make one segment loop of area 100. A circle of area 10 inside it has
        // depth 1 and is subtracted, giving 90; a circle inside that circle has depth 2 and is
        // added again.
        if (t == DV2::EntityLine || t == DV2::EntityArc || t == DV2::EntityEllipse) {
            signedSum += e->areaContribution();
            segLo = DV_Vector::minimum(segLo, e->getMin());
            segHi = DV_Vector::maximum(segHi, e->getMax());
            haveSegments = true;
        } else if (t == DV2::EntityCircle) {
            // A circle's contribution is taken as a positive area whatever sign it reports.
            loops.push_back({std::fabs(e->areaContribution()), e->getMin(), e->getMax()});
        }
    }
    if (haveSegments)
        loops.push_back({std::fabs(signedSum), segLo, segHi});

    // Box a must lie within box b, with DV_Tolerance::Fine slack, and b's box must be larger, so
    // two loops with the same box never count as nested.
    auto inside = [](const Loop& a, const Loop& b) {
        const double eps = DV_Tolerance::Fine;
        const bool within = a.lo.x >= b.lo.x - eps && a.lo.y >= b.lo.y - eps &&
                            a.hi.x <= b.hi.x + eps && a.hi.y <= b.hi.y + eps;
        const double areaA = (a.hi.x - a.lo.x) * (a.hi.y - a.lo.y);
        const double areaB = (b.hi.x - b.lo.x) * (b.hi.y - b.lo.y);
        return within && areaB > areaA + eps;
    };
    double area = 0.0;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        int depth = 0;
        for (std::size_t j = 0; j < loops.size(); ++j)
            if (i != j && inside(loops[i], loops[j]))
                ++depth;
        area += (depth % 2) ? -loops[i].area : loops[i].area;
    }
    // A negative total is reported as zero.
    return area < 0.0 ? 0.0 : area;
}

// ---- transformations ----

void DV_EntityContainer::setTransformMatrix(const double* matrix) {
    // Takes four values in the row order m00, m01, m10, m11 that transform uses.
    std::copy(matrix, matrix + 4, m_transformMatrix);
}

void DV_EntityContainer::setTransformAngle(double angle) {
    // Builds a pure rotation [c -s; s c], replacing any scale or shear held before.
    const double c = std::cos(angle), s = std::sin(angle);
    m_transformMatrix[0] = c;
    m_transformMatrix[1] = -s;
    m_transformMatrix[2] = s;
    m_transformMatrix[3] = c;
}

double DV_EntityContainer::getTransformAngle() const {
    // Reads the angle back from (m00, -m01), which is (cos, sin) for a pure rotation; for a
    // quarter turn m00 is 0 and m01 is -1, so the vector is (0, 1).
    return DV_Vector(m_transformMatrix[0], -m_transformMatrix[1]).angle();
}

namespace {
// Runs fn on an affine view over the container's matrix and offset; the offset lives in a
// DV_Vector, so it is copied out and back.
template <typename Fn>
void withAffine(double* matrix, DV_Vector& offset, Fn fn) {
    double off[2] = {offset.x, offset.y};
    DV_Affine2D map(matrix, off);
    fn(map);
    offset.x = off[0];
    offset.y = off[1];
}
} // namespace

void DV_EntityContainer::transform(const double* matrix, const double* offset) {
    // The children are transformed, but the container's stored matrix and offset stay as they are,
    // unlike in move, rotate and the others.
    for (DV_Entity* e : m_entities)
        e->transform(matrix, offset);
    if (g_autoUpdateBorders)
        computeBounds();
}

void DV_EntityContainer::move(const DV_Vector& offset) {
    // Offsets below kTol on both axes count as no move, so neither the children nor the stored
    // transform change.
    if (std::fabs(offset.x) < kTol && std::fabs(offset.y) < kTol)
        return;
    withAffine(m_transformMatrix, m_transformOffset, [&](DV_Affine2D& m) { m.move(offset); });
    const EntityList children = m_entities; // a child may reorder its parent while moving
    for (DV_Entity* e : children)
        e->move(offset);
    // The stored box is shifted rather than recomputed from the children.
    if (g_autoUpdateBorders)
        moveBorders(offset);
}

void DV_EntityContainer::shear(const DV_Vector& base, double angleX, double angleY) {
    if (std::fabs(angleX) < kTol && std::fabs(angleY) < kTol)
        return;
    // The children shear by the tangents of the angles (DV_Vector::shear); the kept
    // transform must do the same, or content regenerated from it lands elsewhere.
    withAffine(m_transformMatrix, m_transformOffset,
               [&](DV_Affine2D& m) { m.shear(base, std::tan(angleX), std::tan(angleY)); });
    for (DV_Entity* e : m_entities)
        e->shear(base, angleX, angleY);
    if (g_autoUpdateBorders)
        computeBounds();
}

void DV_EntityContainer::rotate(const DV_Vector& center, double angle) {
    if (std::fabs(angle) < kTol)
        return;
    // The angle in the vector form that DV_Affine2D::rotate and rotateBorders take.
    const DV_Vector u(angle);
    withAffine(m_transformMatrix, m_transformOffset, [&](DV_Affine2D& m) { m.rotate(center, u); });
    for (DV_Entity* e : m_entities)
        e->rotate(center, angle);
    if (g_autoUpdateBorders)
        rotateBorders(center, u);
}

void DV_EntityContainer::scale(const DV_Vector& center, const DV_Vector& factor) {
    if (std::fabs(factor.x - 1.0) < kTol && std::fabs(factor.y - 1.0) < kTol)
        return;
    withAffine(m_transformMatrix, m_transformOffset,
               [&](DV_Affine2D& m) { m.scale(center, factor); });
    for (DV_Entity* e : m_entities)
        e->scale(center, factor);
    if (g_autoUpdateBorders) {
        scaleBorders(center, factor);
        // A negative factor swaps the corners; keep min below max.
        const DV_Vector a = m_minV, b = m_maxV;
        m_minV = DV_Vector::minimum(a, b);
        m_maxV = DV_Vector::maximum(a, b);
    }
}

void DV_EntityContainer::mirror(const DV_Vector& a, const DV_Vector& b) {
    // A degenerate axis, with its two points within kTol, mirrors nothing.
    if (a.distanceTo(b) <= kTol)
        return;
    withAffine(m_transformMatrix, m_transformOffset, [&](DV_Affine2D& m) { m.mirror(a, b); });
    for (DV_Entity* e : m_entities)
        e->mirror(a, b);
    if (g_autoUpdateBorders)
        mirrorBorders(a, b);
}

void DV_EntityContainer::stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& off) {
    // When the whole box lies in the window the container moves as one; otherwise each child
    // stretches its own parts. update then recomputes the box in both cases.
    if (m_minV.isInWindow(c1, c2) && m_maxV.isInWindow(c1, c2)) {
        move(off);
    } else {
        for (DV_Entity* e : m_entities)
            e->stretch(c1, c2, off);
    }
    update();
}

void DV_EntityContainer::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    if (std::fabs(offset.x) < kTol && std::fabs(offset.y) < kTol)
        return;
    // Ignores the automatic border switch in neither direction: tiny offsets return early, and the
    // box follows only while the switch is on.
    for (DV_Entity* e : m_entities)
        e->moveReferencePoint(ref, offset);
    if (g_autoUpdateBorders)
        computeBounds();
}

void DV_EntityContainer::moveSelectedReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    for (DV_Entity* e : m_entities)
        e->moveSelectedReferencePoint(ref, offset);
    if (g_autoUpdateBorders)
        computeBounds();
}

// ---- drawing ----

bool DV_EntityContainer::isVisibleInView(DV_ViewPort* view) const { return boxMeetsView(view); }

void DV_EntityContainer::draw(DV_Painter* painter, DV_ViewPort* view, double&) {
    if (!painter || !view)
        return;
    // The selection frame is drawn only when this container is the one the view shows; nested
    // containers just draw their children.
    const bool shown = view->getContainer() == this;
    DV_Vector lo(DV_Tolerance::NoDistance, DV_Tolerance::NoDistance), hi(-DV_Tolerance::NoDistance, -DV_Tolerance::NoDistance);
    for (DV_Entity* e : m_entities) {
        // Every child goes through the view, whether it is selected or not.
        view->drawEntity(painter, e);
        if (shown && e->isVisible() && e->isSelected()) {
            const DV_Vector mn = e->getMin(), mx = e->getMax();
            // Each selected child's box, widened by kSelectionMargin, extends the frame; one
            // selected child spanning 0..10 gives a frame from -1 to 11.
            if (mn.x < lo.x - kBoxSlack) lo.x = mn.x - kSelectionMargin;
            if (mn.y < lo.y - kBoxSlack) lo.y = mn.y - kSelectionMargin;
            if (mx.x > hi.x + kBoxSlack) hi.x = mx.x + kSelectionMargin;
            if (mx.y > hi.y + kBoxSlack) hi.y = mx.y + kSelectionMargin;
        }
    }
    // The frame is an editing aid of the screen: paper and PDF never show it.
    if (!shown || view->isNodeEditMode() || view->isPrinting() || view->isPrintPreview())
        return;
    // With no visible selected child the frame stays inverted, and nothing is drawn.
    if (!(lo.x <= hi.x && lo.y <= hi.y))
        return;
    DV_VectorSolutions handles;
    // The handles are computed in drawing coordinates and mapped to the screen one by one.
    boxHandles(lo, hi, handles);
    for (const DV_Vector& h : handles)
        painter->drawHandle(view->graphToScreen(h), DV_Color(QColor(0, 0, 0)), 2);
}

// ---- diagnostics ----

std::ostream& operator<<(std::ostream& os, const DV_EntityContainer& c) {
    // The depth counter is shared across calls, so nested containers print with growing indent.
    ++g_dumpDepth;
    const std::string ind(std::size_t(g_dumpDepth) * 2, ' ');
    const auto id = c.getId();
    os << ind << "EntityContainer[" << id << "]: \n";
    os << ind << "Borders[" << id << "]: " << c.getMin() << " - " << c.getMax() << "\n";
    os << ind << " Flags[" << id << "]: ";
    if (c.getFlag(DV2::FlagVisible))
        os << "DV2::FlagVisible";
    if (c.getFlag(DV2::FlagUndone))
        os << " DV2::FlagUndone";
    if (c.getFlag(DV2::FlagSelected))
        os << " DV2::FlagSelected";
    os << "\n";
    os << ind << "Entities[" << id << "]: \n";
    for (const DV_Entity* e : c) {
        os << ind;
        // An insert is printed as a container, then as an entity, then as a container again.
        if (e->entityType() == DV2::EntityInsert) {
            os << static_cast<const DV_EntityContainer&>(*e);
            os << *e;
            os << static_cast<const DV_EntityContainer&>(*e);
        } else if (e->isContainer()) {
            os << static_cast<const DV_EntityContainer&>(*e);
        } else {
            os << *e;
        }
    }
    os << ind << "\n\n";
    --g_dumpDepth;
    return os;
}
