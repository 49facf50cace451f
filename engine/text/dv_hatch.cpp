/*
 * Implements the fill entity: initContour turns the still-living boundary entities into contour
 * children, and update turns those contours into the marking lines of each enabled hatch set;
 * rebuild runs the two in that order. m_rebuilding and m_updating are raised for the length of
 * those two calls, so that a boundary text whose update reaches the hatch again is skipped instead
 * of recursing. m_filled records whether bounds follow the set results (after update) or only the
 * contours (after initContour), and the transforms use it to recompute the right ones. The
 * filled-text methods forward to the boundary texts, and those that change the text end with
 * rebuild(0).
 */
#include "engine/text/dv_hatch.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <unordered_set>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_polylineoffset.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_variabletextitem.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"
#include "engine/entities/dv_markobjecthooks.h"

namespace {

// Copies the direct children into a new list, so the loop that resolves them does not walk the
// container's own list; null and non-container entities give an empty list.
QList<DV_Entity*> hatchChildList(const DV_Entity* e) {
    QList<DV_Entity*> out;
    if (e && e->isContainer())
        for (DV_Entity* c : static_cast<const DV_EntityContainer*>(e)->getEntityList())
            out.append(c);
    return out;
}

// Converts to long long so the value always matches the %lld in the log formats.
long long hatchElapsedMs(const QElapsedTimer& t) { return static_cast<long long>(t.elapsed()); }

// Points the hook items of a text that name `from` at `to`; true when it held any.
bool renameHatchHookItems(DV_MText* text, const QString& from, const QString& to) {
    // Edits a copy of the item list and writes it back only when an item matched, so a text that
    // does not refer to `from` is left untouched.
    DV_VariableTextItemList items = text->variableTextItems();
    bool held = false;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).sourceType == DV_VariableTextItem::KindHook && items.at(i).hookName == from) {
            items.item(i).hookName = to;
            held = true;
        }
    }
    if (held)
        text->setVariableTextItems(items);
    return held;
}

// The wait cursor of a long refill, only where there is a GUI application to show it.
class HatchWaitCursor {
public:
    // m_on is true only when the application is a QGuiApplication; under a plain QCoreApplication,
    // or with no application at all, no cursor is set, and the destructor then restores nothing,
    // which keeps the override-cursor stack balanced.
    HatchWaitCursor() : m_on(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_on)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~HatchWaitCursor() {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }
    HatchWaitCursor(const HatchWaitCursor&) = delete;
    HatchWaitCursor& operator=(const HatchWaitCursor&) = delete;

private:
    bool m_on;
};

// Raises a busy flag for the lifetime of the scope.
class HatchBusyFlag {
public:
    // The destructor clears the flag on every way out of the scope, early return or exception
    // alike.
    explicit HatchBusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~HatchBusyFlag() { m_flag = false; }
    HatchBusyFlag(const HatchBusyFlag&) = delete;
    HatchBusyFlag& operator=(const HatchBusyFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

// ---- construction ----

DV_Hatch::DV_Hatch(DV_EntityContainer* parent, const std::vector<DV_HatchData>& sets)
    : DV_EntityContainer(parent, true), m_sets(sets) {
    // Pads or trims the given sets to setCount and points their results at this hatch.
    adoptSets();
}

// The base copy shares the children, as the header says; the loose lines are not children, so they
// are cloned below to give each hatch lines of its own to delete.
DV_Hatch::DV_Hatch(const DV_Hatch& other)
    : DV_EntityContainer(other),
      m_sets(other.m_sets),
      m_filled(other.m_filled),
      m_originals(other.m_originals),
      m_refused(other.m_refused) {
    for (const DV_Entity* line : other.m_looseLines) {
        DV_Entity* copy = line->clone();
        // Reparents the copy to this hatch, so it no longer refers to the source hatch.
        copy->setParent(this);
        m_looseLines.append(copy);
    }
    // Without this call the copied results would still name `other` as their parent.
    adoptSets();
}

// Loose lines are owned here and deleted; the boundary entities stay in the drawing, so
// m_originals only forgets them.
DV_Hatch::~DV_Hatch() {
    deleteLooseLines();
    m_originals.clear();
}

// Example: sets read as a vector of one become three, and the two added are default-constructed
// DV_HatchData. It runs at the start of most entry points because hatchSets() hands out a writable
// reference through which the vector can be resized or replaced.
void DV_Hatch::adoptSets() {
    if (m_sets.size() != std::size_t(setCount))
        m_sets.resize(std::size_t(setCount));
    // The results are not children, but they draw and mark as part of this hatch.
    for (DV_HatchData& s : m_sets)
        s.result.setParentPointer(this);
}

void DV_Hatch::deleteLooseLines() {
    for (DV_Entity* e : m_looseLines)
        delete e;
    m_looseLines.clear();
}

// The container is added as a child at once, so the hatch owns it and the next clear() in
// initContour deletes it.
DV_EntityContainer* DV_Hatch::newContourContainer() {
    auto* c = new DV_EntityContainer(this, true);
    c->setPen(DV_Pen(DV2::FlagInvalidPen));
    c->setPenIndex(penIndex());
    addEntity(c);
    return c;
}

// ---- sets ----

std::vector<DV_HatchData>& DV_Hatch::hatchSets() {
    // Adopts before handing out the reference, so callers always see setCount sets with results
    // parented to this hatch.
    adoptSets();
    return m_sets;
}

void DV_Hatch::setHatchSets(const std::vector<DV_HatchData>& sets) {
    // Makes setHatchSets(hatchSets()) a no-op instead of a copy onto itself.
    if (&sets == &m_sets)
        return;
    m_sets = sets;
    adoptSets();
}

// A non-solid hatch has one child that is not counted. Example: 4 children and solid false give 3
// loops.
int DV_Hatch::countLoops() const { return int(count()) - (isSolid() ? 0 : 1); }

// Out-of-range indices, and any index before the first update (m_refused still empty), report
// false.
bool DV_Hatch::fillRefused(int setIndex) const {
    return setIndex >= 0 && std::size_t(setIndex) < m_refused.size() && m_refused[std::size_t(setIndex)];
}

bool DV_Hatch::anyFillRefused() const {
    return std::find(m_refused.begin(), m_refused.end(), true) != m_refused.end();
}

// ---- boundary ----

QList<DV_Entity*> DV_Hatch::getOriginalEntities() const {
    // No boundary listed gives an empty list at once, without looking for a document.
    QList<DV_Entity*> out;
    if (m_originals.isEmpty())
        return out;
    const DV_Document* doc = getDocument();
    if (!doc) {
        // Outside a document nothing can delete the boundary behind our back.
        for (const Boundary& b : m_originals)
            out.append(b.entity);
        return out;
    }
    // The document deletes undone entities that its history gives up; a boundary counts
    // only while it is still a child beside the hatch. The address is looked up before the
    // entity is touched, and the id tells a new entity at a reused address.
    std::vector<const DV_EntityContainer*> holders;
    // Collects every ancestor from the parent up to and including the document; a boundary counts
    // as present only while it sits directly in one of these containers.
    for (const DV_EntityContainer* c = getParent(); c; c = c->getParent()) {
        holders.push_back(c);
        if (c == doc)
            break;
    }
    // Runs only after the address was found in a holder, so reading the id cannot touch freed
    // memory.
    auto keep = [&](const Boundary& b) {
        if (b.entity->getId() == b.id)
            out.append(b.entity);
    };
    // For a few boundaries the cost is boundaries × holders × list length; example: 3 boundaries
    // under 2 holders search at most 6 lists. Beyond 8, a single hash set of all holder children
    // is cheaper.
    if (m_originals.size() <= 8) {
        // The usual boundary of one or a few entities: a scan, no table to build.
        for (const Boundary& b : m_originals)
            for (const DV_EntityContainer* c : holders) {
                const EntityList& list = c->getEntityList();
                if (std::find(list.begin(), list.end(), b.entity) != list.end()) {
                    keep(b);
                    break;
                }
            }
        return out;
    }
    std::unordered_set<const DV_Entity*> present;
    for (const DV_EntityContainer* c : holders)
        present.insert(c->getEntityList().begin(), c->getEntityList().end());
    for (const Boundary& b : m_originals)
        if (present.count(b.entity))
            keep(b);
    return out;
}

// Compares the address first and reads e's id only on a match, which is why e must still be alive.
bool DV_Hatch::madeFrom(const DV_Entity* e) const {
    if (!e)
        return false;
    for (const Boundary& b : m_originals)
        if (b.entity == e && b.id == e->getId())
            return true;
    return false;
}

// Null entries and the hatch itself are skipped; each entity's id is recorded now, so a later
// entity at the same address is told apart. Duplicates are kept as given.
void DV_Hatch::setOriginalEntities(const QList<DV_Entity*>& list) {
    m_originals.clear();
    for (DV_Entity* e : list)
        if (e && e != this)
            m_originals.append({e, e->getId()});
}

// ---- regeneration ----

void DV_Hatch::initContour(int textUpdateMode) {
    DV_DEBUG* log = DV_DEBUG::instance();
    // initContour can be re-entered through a boundary text's update, since the text update may
    // run GUI events.
    if (m_rebuilding) {
        // A boundary text's update reached this hatch again through the text references.
        log->print(DV_DEBUG::D_NOTICE, "DV_Hatch::initContour: skip hatch in rebuild process");
        return;
    }
    QElapsedTimer timer;
    timer.start();
    adoptSets();

    const QList<DV_Entity*> live = getOriginalEntities();
    // Example: 5 boundaries listed and 3 still present log 2 as gone, and only the 3 are kept, so
    // the warning is not repeated on the next rebuild.
    if (live.size() != m_originals.size()) {
        log->print(DV_DEBUG::D_WARNING, "DV_Hatch::initContour: %d boundary entities no longer exist",
                   int(m_originals.size() - live.size()));
        QList<Boundary> kept;
        for (const Boundary& b : m_originals)
            if (live.contains(b.entity))
                kept.append(b);
        m_originals = kept;
    }
    // Returns before clear(), so the existing contours and loose lines survive; m_filled false
    // makes transforms compute bounds from those contours.
    if (live.isEmpty()) {
        // Rebuilding from nothing would throw the fill away: a hatch read with its loops
        // only, or one whose boundary the document gave up, keeps the contours it has.
        computeBounds();
        m_filled = false;
        return;
    }

    // Raised before the children are cleared, so an update() reached from a boundary text in the
    // middle of this rebuild also skips.
    HatchBusyFlag rebuilding(m_rebuilding);
    // Old contours and pending lines go first, otherwise every rebuild would add another copy of
    // each contour.
    clear();
    deleteLooseLines();

    DV_EntityContainer* shared = nullptr;
    for (DV_Entity* e : live) {
        // An undone (hidden) boundary is unhidden while it is resolved and hidden again
        // afterwards; a text destroyed during its update leaves through `continue` and so is
        // neither copied nor re-flagged.
        const bool hidden = e->getFlag(DV2::FlagUndone);
        if (hidden)
            e->delFlag(DV2::FlagUndone);
        switch (e->entityType()) {
        case DV2::EntityMText: {
            auto* text = dynamic_cast<DV_MText*>(e);
            if (!text)
                break;
            text->setLinkedEntityId(0);
            if (textUpdateMode >= 0) {
                // The update may wait for input and let GUI events run.
                const std::shared_ptr<const bool> alive = text->lifeWatch();
                text->updateWithMode(textUpdateMode);
                if (!*alive)
                    continue;
            }
            // A text is resolved straight into the hatch instead of into a contour container;
            // update then recognizes such children by their text type.
            addEntityResolveHatch(text, m_looseLines, true);
            break;
        }
        case DV2::EntityScalePlate: {
            // With a positive plate width every child is resolved; otherwise only the text
            // children are resolved and the other children go in through addLeafCopies.
            const bool closedTicks = DV_MarkObjectHooks::installed()->scalePlateWidth(e) > 0.0;
            for (DV_Entity* child : hatchChildList(e)) {
                if (closedTicks || child->entityType() == DV2::EntityMText)
                    addEntityResolveHatch(child, m_looseLines, true);
                else
                    addLeafCopies(child);
            }
            break;
        }
        case DV2::EntityInsert: {
            // Each insert gets a container of its own, so its parts form a contour apart from
            // other entities.
            DV_EntityContainer* c = newContourContainer();
            c->resolveInsertForHatch(e, m_looseLines);
            c->computeBounds();
            break;
        }
        case DV2::EntityCombine: {
            const auto* combine = dynamic_cast<const DV_Combine*>(e);
            DV_EntityContainer* c = newContourContainer();
            if (combine) {
                QElapsedTimer step;
                step.start();
                // When toContainer gives null, the container stays empty, and update skips empty
                // containers.
                std::shared_ptr<DV_EntityContainer> parts = combine->toContainer(false);
                log->print(DV_DEBUG::D_INFORMATIONAL, "cbgetOrignalEntityList cost: %lld ms",
                           hatchElapsedMs(step));
                step.restart();
                if (parts)
                    c->addEntityResolveHatch(parts.get(), m_looseLines, true);
                log->print(DV_DEBUG::D_INFORMATIONAL, "cbaddEntityResolveHatch cost: %lld ms",
                           hatchElapsedMs(step));
            }
            c->computeBounds();
            break;
        }
        default:
            // All other boundary entities share one lazily made container, so lines and arcs from
            // several entities end up in a single contour.
            if (!shared)
                shared = newContourContainer();
            shared->addEntityResolveHatch(e, m_looseLines, true);
            break;
        }
        if (hidden)
            e->setFlag(DV2::FlagUndone);
    }
    if (shared)
        shared->computeBounds();
    computeBounds();
    // Bounds now follow the contours only, until the next update fills the sets.
    m_filled = false;
    log->print(DV_DEBUG::D_INFORMATIONAL, "initContour cost: %lld ms", hatchElapsedMs(timer));
}

void DV_Hatch::update() {
    DV_DEBUG* log = DV_DEBUG::instance();
    // Also while the contours are rebuilt: a boundary text's update can reach this hatch.
    if (m_updating || m_rebuilding) {
        log->print(DV_DEBUG::D_NOTICE, "DV_Hatch::update: skip hatch in updating process");
        return;
    }
    if (!getUpdateEnabled()) {
        log->print(DV_DEBUG::D_NOTICE, "DV_Hatch::update: skip hatch forbidden to update");
        return;
    }
    if (isUndone()) {
        log->print(DV_DEBUG::D_NOTICE, "DV_Hatch::update: skip undone hatch");
        return;
    }
    QElapsedTimer timer;
    timer.start();
    // Holds m_updating for the rest of the call, including the loose-line step and every fill.
    HatchBusyFlag updating(m_updating);
    adoptSets();

    // Bounds are recomputed from the contours' current geometry before any fill uses them.
    for (DV_Entity* child : m_entities) {
        if (child->isContainer())
            static_cast<DV_EntityContainer*>(child)->computeBoundsDeep();
        else
            child->computeBounds();
    }

    // Lines gathered by the last rebuild become a contour before the fill, so that they
    // are cut in this very update.
    if (!m_looseLines.isEmpty()) {
        // The lines move into the new contour and the list is cleared, so the container owns them
        // and deleteLooseLines cannot delete them a second time.
        DV_EntityContainer* c = newContourContainer();
        for (DV_Entity* line : m_looseLines) {
            line->setParent(c);
            // Lines brought in from a selected entity lose the selection, so they are not shown
            // selected as part of the contour.
            line->setSelected(false);
            c->addEntity(line);
        }
        m_looseLines.clear();
        c->computeBounds();
    }

    {
        HatchWaitCursor wait;
        // Reset on every update, so fillRefused reports only the latest fill.
        m_refused.assign(std::size_t(setCount), false);
        // A snapshot of the children taken after the loose-line contour was added, so those lines
        // are filled in this same update.
        const EntityList contours = m_entities;
        for (std::size_t i = 0; i < m_sets.size(); ++i) {
            DV_HatchData& set = m_sets[i];
            // Cleared even for a disabled set, so a set switched off keeps no lines from an
            // earlier update.
            set.result.clearParts();
            if (!set.enable)
                continue;
            // Cross fill runs each contour twice, with pass 0 and pass 1.
            set.passCount = set.crossFill ? 2 : 1;
            auto fill = [&](const DV_Entity* contour, int pass) {
                // A refused contour adds nothing; the other contours still fill.
                if (!set.generateFill(contour, pass))
                    m_refused[i] = true;
            };
            for (int pass = 0; pass < set.passCount; ++pass) {
                for (DV_Entity* child : contours) {
                    // Skips leaf children and empty containers, such as the container of a combine
                    // that gave no parts.
                    if (!child->isContainer() || child->count() == 0)
                        continue;
                    // In coordinate mode 1 a text contour is filled letter by letter: the text
                    // holds lines and each line holds one insert per letter; other children of a
                    // line are not filled.
                    if (child->entityType() == DV2::EntityMText && set.coordinateMode == 1) {
                        // One fill per letter: each letter is an insert in a line of the text.
                        for (DV_Entity* line : *static_cast<DV_EntityContainer*>(child)) {
                            if (!line->isContainer())
                                continue;
                            for (DV_Entity* letter : *static_cast<DV_EntityContainer*>(line))
                                if (letter->entityType() == DV2::EntityInsert)
                                    fill(letter, pass);
                        }
                    } else {
                        fill(child, pass);
                    }
                }
            }
            // The set is logged 1-based: m_sets[0] is reported as set 1.
            if (m_refused[i])
                log->print(DV_DEBUG::D_ERROR,
                           "DV_Hatch::update: set %d: the fill of a contour was refused, its lines are missing",
                           int(i) + 1);
        }
    }

    // Bounds now follow the sets' results, and m_filled records that for later transforms.
    computeFillBounds();
    m_filled = true;
    log->print(DV_DEBUG::D_INFORMATIONAL, "Hatch::update cost: %lld ms", hatchElapsedMs(timer));
}

// Counts parts before clearing them, including those of disabled sets. Example: results with 10, 0
// and 5 parts return 15. m_filled is left as it is.
int DV_Hatch::releaseFill() {
    int freed = 0;
    for (DV_HatchData& set : m_sets) {
        freed += int(set.result.parts().size());
        set.result.clearParts();
    }
    return freed;
}

// Contours first, then the fill, because update fills whatever children initContour left.
void DV_Hatch::rebuild(int textUpdateMode) {
    initContour(textUpdateMode);
    update();
}

// The first enabled set showing contours adds every contour and ends the loop. Example: set 0
// enabled without contour and set 1 enabled with it give set 0's result plus the contours; set 2
// is not looked at.
void DV_Hatch::computeFillBounds() {
    resetBounds();
    for (const DV_HatchData& set : m_sets) {
        if (!set.enable)
            continue;
        if (set.enableContour) {
            for (const DV_Entity* child : m_entities)
                growBounds(child);
            break;
        }
        growBounds(&set.result);
    }
}

// After a transform the bounds are recomputed the same way as the last regeneration left them.
void DV_Hatch::refreshBoundsAfterTransform() {
    if (m_filled)
        computeFillBounds();
    else
        computeBounds();
}

// Each enabled set contributes its result, with the contours before or after it; contours appear
// once per set that shows them. With no set enabled, only the contours are returned.
std::vector<DV_Entity*> DV_Hatch::orderedEntities() const {
    std::vector<DV_Entity*> out;
    bool anyEnabled = false;
    for (const DV_HatchData& set : m_sets) {
        if (!set.enable)
            continue;
        anyEnabled = true;
        if (set.enableContour && set.contourFirst)
            out.insert(out.end(), m_entities.begin(), m_entities.end());
        out.push_back(const_cast<DV_Combine*>(&set.result));
        if (set.enableContour && !set.contourFirst)
            out.insert(out.end(), m_entities.begin(), m_entities.end());
    }
    if (!anyEnabled)
        out.assign(m_entities.begin(), m_entities.end());
    return out;
}

// Rotations with a magnitude of 1e-5 or less are ignored; the sum is passed through
// DV_Math::correctAngle.
bool DV_Hatch::applyAutoRotate() {
    bool changed = false;
    for (DV_HatchData& set : m_sets) {
        if (set.enable && set.rotateEnable && std::fabs(set.rotateAngle) > 1e-5) {
            set.angle = DV_Math::correctAngle(set.angle + set.rotateAngle);
            changed = true;
        }
    }
    return changed;
}

// ---- entity slots ----

DV_Entity* DV_Hatch::clone() const {
    // The copy constructor shares children with this hatch; a new id makes it a distinct entity.
    auto* h = new DV_Hatch(*this);
    h->initId();
    // In a document, each live boundary is cloned, hidden as undone and added to the document, so
    // moving or rebuilding the copy never touches this hatch's boundary. Outside a document the
    // copy keeps pointing at the same boundary entities.
    if (DV_Document* doc = getDocument()) {
        // The copy gets a boundary of its own, hidden in the document like the original's.
        QList<Boundary> own;
        for (DV_Entity* b : getOriginalEntities()) {
            DV_Entity* c = b->clone();
            c->initId();
            c->setParent(doc);
            if (!c->DV_Undoable::isUndone())
                c->setUndoState(true);
            doc->addEntity(c);
            own.append({c, c->getId()});
        }
        h->m_originals = own;
    }
    // Ends the sharing of children set up by the copy constructor.
    h->replaceChildrenWithCopies();
    h->adoptSets();
    return h;
}

void DV_Hatch::setName(const QString& name) {
    const QString old = getName();
    DV_Document* doc = getDocument();
    // Runs only for a hatch filling a text, in a document, when both names are non-empty and
    // differ; otherwise the name is simply set.
    if (doc && hasBoundaryText() && !old.isEmpty() && !name.isEmpty() && old != name) {
        // References by name to the filled text follow it to the new name.
        const EntityList list = doc->getEntityList();
        for (DV_Entity* e : list) {
            if (e == this || e->isUndone())
                continue;
            if (e->entityType() == DV2::EntityMText) {
                if (auto* t = dynamic_cast<DV_MText*>(e))
                    renameHatchHookItems(t, old, name);
            } else if (auto* h = dynamic_cast<DV_Hatch*>(e)) {
                // For another hatch, renaming stops at the first of its boundary texts that held a
                // matching item.
                for (DV_MText* t : h->boundaryTexts())
                    if (renameHatchHookItems(t, old, name))
                        break;
            }
        }
    }
    DV_Entity::setName(name);
}

// Contours plus the results of the enabled sets; a disabled set's leftover result does not count.
double DV_Hatch::length() const {
    double sum = DV_EntityContainer::length();
    for (const DV_HatchData& set : m_sets)
        if (set.enable)
            sum += set.result.length();
    return sum;
}

double DV_Hatch::getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity,
                                    DV2::ResolveLevel level, double solidDist) const {
    // A solid hatch is hit anywhere inside a contour and reports solidDist; *entity is set to the
    // hatch even when no contour contains the point.
    if (!isSolid())
        return DV_EntityContainer::getDistanceToPoint(coord, entity, level, solidDist);
    if (entity)
        *entity = const_cast<DV_Hatch*>(this);
    for (const DV_Entity* child : m_entities) {
        if (!child->isContainer() || child->count() == 0)
            continue;
        if (DV_PolylineOffset::isPointInsideContour(coord, static_cast<const DV_EntityContainer*>(child)))
            return solidDist;
    }
    return DV_Tolerance::NoDistance;
}

// ---- transformations: the boundary goes along, so that a rebuild finds it in place ----

void DV_Hatch::move(const DV_Vector& offset) {
    // Each transform applies to the boundary, the contours and the set results alike, so a later
    // rebuild finds the boundary where the contours already are.
    for (DV_Entity* b : getOriginalEntities())
        b->move(offset);
    DV_EntityContainer::move(offset);
    for (DV_HatchData& set : m_sets)
        set.result.move(offset);
    refreshBoundsAfterTransform();
}

void DV_Hatch::shear(const DV_Vector& base, double angleX, double angleY) {
    for (DV_Entity* b : getOriginalEntities())
        b->shear(base, angleX, angleY);
    DV_EntityContainer::shear(base, angleX, angleY);
    for (DV_HatchData& set : m_sets)
        set.result.shear(base, angleX, angleY);
    refreshBoundsAfterTransform();
}

void DV_Hatch::rotate(const DV_Vector& center, double angle) {
    // Angles below DV_Tolerance::Length change nothing, so the boundary, contours and set angles
    // are left as they are.
    if (std::fabs(angle) < DV_Tolerance::Length)
        return;
    for (DV_Entity* b : getOriginalEntities())
        b->rotate(center, angle);
    DV_EntityContainer::rotate(center, angle);
    for (DV_HatchData& set : m_sets) {
        // Each set's fill angle turns with the geometry, so a later refill keeps its lines'
        // direction relative to the contours.
        set.angle = DV_Math::correctAngle(angle + set.angle);
        set.result.rotate(center, angle);
    }
    refreshBoundsAfterTransform();
}

void DV_Hatch::scale(const DV_Vector& center, const DV_Vector& factor) {
    // Records whether any boundary is a text while scaling every boundary entity.
    bool text = false;
    for (DV_Entity* b : getOriginalEntities()) {
        b->scale(center, factor);
        text = text || b->entityType() == DV2::EntityMText;
    }
    if (text) {
        // Scaled letters are laid out anew; their contours come from the scaled text.
        rebuild(-1);
        return;
    }
    DV_EntityContainer::scale(center, factor);
    for (DV_HatchData& set : m_sets)
        set.result.scale(center, factor);
    refreshBoundsAfterTransform();
}

void DV_Hatch::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    for (DV_Entity* b : getOriginalEntities())
        b->mirror(axisPoint1, axisPoint2);
    DV_EntityContainer::mirror(axisPoint1, axisPoint2);
    for (DV_HatchData& set : m_sets)
        set.result.mirror(axisPoint1, axisPoint2);
    refreshBoundsAfterTransform();
}

// Stretched contours cannot be derived from the old ones, so the hatch always rebuilds from the
// stretched boundary.
void DV_Hatch::stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) {
    for (DV_Entity* b : getOriginalEntities())
        b->stretch(c1, c2, offset);
    rebuild(-1);
}

// Draws in orderedEntities order, the same order used for marking, so the screen shows contours
// and fills layered as they are marked.
void DV_Hatch::draw(DV_Painter* painter, DV_ViewPort* view, double&) {
    if (!painter || !view)
        return;
    QElapsedTimer timer;
    timer.start();
    for (DV_Entity* e : orderedEntities())
        view->drawEntity(painter, e);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "drawHatch cost: %lld ms", hatchElapsedMs(timer));
}

// ---- filled text ----

QList<DV_MText*> DV_Hatch::boundaryTexts() const {
    // Only boundary entities still present are considered, in the order getOriginalEntities gives
    // them.
    QList<DV_MText*> out;
    for (DV_Entity* e : getOriginalEntities())
        if (e->entityType() == DV2::EntityMText)
            if (auto* t = dynamic_cast<DV_MText*>(e))
                out.append(t);
    return out;
}

// Stops at the first text for which fn returns true; with no boundary text the result is false.
template <typename Fn>
bool DV_Hatch::anyText(Fn fn) const {
    for (const DV_MText* t : boundaryTexts())
        if (fn(t))
            return true;
    return false;
}

// Stricter than hasBoundaryText: the boundary must be exactly one live entity, and that entity a
// text.
bool DV_Hatch::isTextFill() const {
    const QList<DV_Entity*> live = getOriginalEntities();
    return live.size() == 1 && live.first()->entityType() == DV2::EntityMText &&
           dynamic_cast<DV_MText*>(live.first()) != nullptr;
}

// The first text among the boundaries, or null when none is present.
DV_MText* DV_Hatch::boundaryMText() const {
    const QList<DV_MText*> texts = boundaryTexts();
    return texts.isEmpty() ? nullptr : texts.first();
}

// An empty, non-null string when there is no text; boundaryTextOrNull returns a null QString in
// that case.
QString DV_Hatch::boundaryTextString() const {
    const DV_MText* t = boundaryMText();
    return t ? t->getText() : QString(QLatin1String(""));
}

QString DV_Hatch::boundaryTextOrNull() const {
    const DV_MText* t = boundaryMText();
    return t ? t->getText() : QString();
}

// Returns false only without a boundary text; otherwise it rebuilds and returns true, even when a
// single item of another kind, or several items, leave the text unchanged.
bool DV_Hatch::setBoundaryText(const QString& text) {
    DV_MText* t = boundaryMText();
    if (!t)
        return false;
    DV_VariableTextItemList items = t->variableTextItems();
    // A single text item gets the new text; a single serial item gets it as its current value.
    if (items.size() == 1) {
        const int kind = items.at(0).sourceType;
        if (kind == DV_VariableTextItem::KindText) {
            items.item(0).text = text;
            t->setVariableTextItems(items);
        } else if (kind == DV_VariableTextItem::KindSerial) {
            items.item(0).currentValue = text;
            t->setVariableTextItems(items);
        }
    } else if (items.isEmpty()) {
        t->setText(text);
    }
    rebuild(0);
    return true;
}

bool DV_Hatch::textEvaluationFailed() const {
    return anyText([](const DV_MText* t) { return t->evaluationFailed(); });
}

// -1 stands for "no boundary text" here, while the other progress getters fall back to 0 or an
// empty string.
int DV_Hatch::textProgressFileRow() const {
    const DV_MText* t = boundaryMText();
    return t ? t->progressFileRow() : -1;
}

int DV_Hatch::textProgressFileDelay() const {
    const DV_MText* t = boundaryMText();
    return t ? t->progressFileDelay() : 0;
}

QString DV_Hatch::textProgressFilePath() const {
    const DV_MText* t = boundaryMText();
    return t ? t->progressFilePath() : QString(QLatin1String(""));
}

int DV_Hatch::textProgressFileFinished() const {
    const DV_MText* t = boundaryMText();
    return t ? t->progressFileFinished() : 0;
}

int DV_Hatch::textProgressFileTarget() const {
    const DV_MText* t = boundaryMText();
    return t ? t->progressFileTarget() : 0;
}

bool DV_Hatch::isTextProgressFileFinished() const {
    const DV_MText* t = boundaryMText();
    return t && t->isProgressFileFinished();
}

bool DV_Hatch::textHasKeyboardItem() const {
    return anyText([](const DV_MText* t) { return t->hasKeyboardItem(); });
}

bool DV_Hatch::textHasFileItem() const {
    return anyText([](const DV_MText* t) { return t->hasFileItem(); });
}

bool DV_Hatch::textHasLoopingFileItem() const {
    return anyText([](const DV_MText* t) { return t->hasLoopingFileItem(); });
}

bool DV_Hatch::textHasSerialItemWithoutLoop() const {
    return anyText([](const DV_MText* t) { return t->hasSerialItemWithoutLoop(); });
}

bool DV_Hatch::textHasLoopingSerialItem() const {
    return anyText([](const DV_MText* t) { return t->hasLoopingSerialItem(); });
}

bool DV_Hatch::textHasInputItem() const {
    return anyText([](const DV_MText* t) { return t->hasInputItem(); });
}

bool DV_Hatch::textHasProgressFileItem() const {
    return anyText([](const DV_MText* t) { return t->hasProgressFileItem(); });
}

bool DV_Hatch::isTextFileFinished() const {
    return anyText([](const DV_MText* t) { return t->isFileFinished(); });
}

bool DV_Hatch::isTextSerialFinished() const {
    return anyText([](const DV_MText* t) { return t->isSerialFinished(); });
}

// Stops at the first text that reports a reset, so later texts are not reset.
bool DV_Hatch::textResetSerialNumbers(bool force) {
    for (DV_MText* t : boundaryTexts())
        if (t->resetSerialNumbers(force))
            return true;
    return false;
}

// True as soon as any boundary text needs evaluation in this mode; later texts are not asked.
bool DV_Hatch::textNeedsEvaluation(int mode) {
    for (DV_MText* t : boundaryTexts())
        if (t->needsEvaluation(mode))
            return true;
    return false;
}

void DV_Hatch::clearTextWaiting() {
    for (DV_MText* t : boundaryTexts())
        t->setWaitingForInput(false);
}

// Rebuilds with mode 0, so the contours come from the evaluated, restarted text.
void DV_Hatch::restartTextFiles() {
    for (DV_MText* t : boundaryTexts())
        t->restartFinishedFiles();
    rebuild(0);
}

void DV_Hatch::clampTextSerials() {
    for (DV_MText* t : boundaryTexts())
        t->clampFinishedSerials();
    rebuild(0);
}

// Rebuilds only when a text was actually reset, and stops after the first such text.
bool DV_Hatch::resetSerialsByTimer() {
    for (DV_MText* t : boundaryTexts()) {
        if (t->resetSerialNumbers(false)) {
            rebuild(0);
            return true;
        }
    }
    return false;
}

bool DV_Hatch::advanceTextProgressFile(bool countMark) {
    if (!textHasProgressFileItem())
        return false;
    DV_MText* first = boundaryMText();
    // Without countMark the file advances only once the finished count has reached the target.
    // Example: 3 finished of 5 returns false and changes nothing.
    if (!countMark && first->progressFileFinished() < first->progressFileTarget())
        return false;
    const bool hidden = first->getFlag(DV2::FlagUndone);
    if (hidden)
        first->delFlag(DV2::FlagUndone);
    // The text may be destroyed during the advance; it is hidden again only while the watch shows
    // it still exists.
    const std::shared_ptr<const bool> alive = first->lifeWatch();
    first->advanceProgressFile(countMark);
    if (hidden && *alive)
        first->setFlag(DV2::FlagUndone);
    rebuild(0);
    return true;
}

// ---- printing ----

std::ostream& operator<<(std::ostream& os, const DV_Hatch& h) {
    // Only the pattern of the first set is printed.
    os << " Hatch: (" << h.getPattern().toLocal8Bit().constData() << ")\n";
    return os;
}
