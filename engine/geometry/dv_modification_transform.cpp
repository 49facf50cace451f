// The transforming operations of the editing engine: clone, transform, add, retire.

#include <QSet>

#include <algorithm>
#include <functional>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_modification.h"
#include "engine/text/dv_hatch.h"

namespace dv_modification_transform {

// One pass of a copying operation: transforms the clone for copy i and says whether the
// clone is kept.
using Step = std::function<bool(DV_Entity* clone, int i)>;

// Options shared by every copying pass. number 0 gives one pass over the selection, and a negative
// number gives none. useCurrentLayer and useCurrentAttributes are handed to applyCurrent for each
// kept clone. selectResults becomes each clone's selection state, and only moveRotate passes
// false.
struct PassOptions {
    int number = 0;
    bool useCurrentLayer = false;
    bool useCurrentAttributes = false;
    bool selectResults = true;
};

// True only for a hatch that has at least one enabled set whose spacing is below fineHatchSpacing.
// A null entity or any other type gives false.
bool isDenseHatch(const DV_Entity* e) {
    if (!e || e->entityType() != DV2::EntityHatch)
        return false;
    for (const DV_HatchData& set : static_cast<const DV_Hatch*>(e)->hatchSets())
        if (set.enable && set.spacing < DV_Modification::fineHatchSpacing)
            return true;
    return false;
}

} // namespace dv_modification_transform

namespace {
namespace mt = dv_modification_transform;

// Returns true and logs a warning naming op when the container is missing. Each caller then
// returns false without touching the selection.
bool noContainer(const DV_EntityContainer* c, const char* op) {
    if (c)
        return false;
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Modification::%s: no valid container", op);
    return true;
}

// Clones every source for each copy (once when number is 0) and transforms the clones.
QList<DV_Entity*> makeCopies(const QList<DV_Entity*>& sources, const mt::PassOptions& opt,
                             const mt::Step& step,
                             const std::function<void(DV_Entity*, bool, bool)>& applyCurrent) {
    // Clones are appended copy by copy: all sources for copy 1, then all for copy 2, and so on.
    // Each clone is made from its source, never from an earlier copy.
    QList<DV_Entity*> out;
    // number 0 is the selection itself; a negative count makes nothing.
    const int passes = opt.number == 0 ? 1 : std::max(opt.number, 0);
    // i starts at 1, so each step scales its transform by i. For example, number 3 with a move
    // offset of (10,0) moves the clones by 10, 20 and 30.
    for (int i = 1; i <= passes; ++i) {
        for (DV_Entity* src : sources) {
            DV_Entity* c = src->clone();
            if (!c)
                continue;
            // A step that returns false discards its clone. offset relies on this when an entity
            // cannot be offset.
            if (!step(c, i)) {
                delete c;
                continue;
            }
            // Current layer and attributes are applied after the transform, so they override
            // whatever the clone carried from its source.
            applyCurrent(c, opt.useCurrentLayer, opt.useCurrentAttributes);
            c->setSelected(opt.selectResults);
            out.append(c);
        }
    }
    return out;
}

} // namespace

// Lets go of the fill lines of retired versions of any dense hatch just created. Matching goes by
// entity id, so an undone hatch is reached only when it shares its id with one of the created
// hatches.
void DV_Modification::purgeFineHatches(const QList<DV_Entity*>& created,
                                       const QList<DV_Entity*>& /*sources*/, const char* op) {
    QSet<DV_EntityId> ids;
    for (const DV_Entity* e : created)
        if (mt::isDenseHatch(e))
            ids.insert(e->getEntityId());
    // Nothing to do when no created entity is a dense hatch, or when there is no container to
    // search.
    if (ids.isEmpty() || !container)
        return;
    // Every undone version of these hatches (the sources just retired and the versions
    // earlier steps retired) gives up its fill lines; the history keeps every step, and
    // an undo that brings a version back fills it again (its update runs then).
    int freed = 0;
    // The whole container is walked, not only the selection, because the earlier versions are no
    // longer selected.
    for (DV_Entity* e : *container)
        if (e && e->isUndone() && e->entityType() == DV2::EntityHatch &&
            ids.contains(e->getEntityId()))
            freed += static_cast<DV_Hatch*>(e)->releaseFill();
    // The log line appears only when at least one fill line was actually released.
    if (freed > 0)
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL,
                                    "DV_Modification::%s: %d fill lines of earlier versions of a "
                                    "dense hatch freed",
                                    op, freed);
}

// Copy i is moved by offset times i. finish gets whether number was 0. Purging runs after finish
// because it only reaches hatches that are already undone.
bool DV_Modification::move(DV_MoveData& data) {
    if (noContainer(container, "move"))
        return false;
    const QList<DV_Entity*> sources = selectedUnlocked();
    const DV_Vector offset = data.offset;
    const QList<DV_Entity*> created = makeCopies(
        sources, {data.number, data.useCurrentLayer, data.useCurrentAttributes, true},
        [offset](DV_Entity* c, int i) {
            // For example, offset (5,2) with number 2 gives clones at (5,2) and (10,4) from their
            // sources.
            c->move(offset * double(i));
            return true;
        },
        [this](DV_Entity* e, bool l, bool a) { applyCurrent(e, l, a); });
    finish(created, data.number == 0);
    purgeFineHatches(created, sources, "move");
    return true;
}

// Every copy turns about the same centre. Copy i turns by angle times i, so with 30 degrees, copy
// 3 is turned 90 degrees.
bool DV_Modification::rotate(DV_RotateData& data) {
    if (noContainer(container, "rotate"))
        return false;
    const QList<DV_Entity*> sources = selectedUnlocked();
    const DV_Vector center = data.center;
    const double angle = data.angle;
    const QList<DV_Entity*> created = makeCopies(
        sources, {data.number, data.useCurrentLayer, data.useCurrentAttributes, true},
        [center, angle](DV_Entity* c, int i) {
            c->rotate(center, angle * double(i));
            return true;
        },
        [this](DV_Entity* e, bool l, bool a) { applyCurrent(e, l, a); });
    finish(created, data.number == 0);
    purgeFineHatches(created, sources, "rotate");
    return true;
}

// Copy i is scaled from the source by the factor raised to the power i on each axis. For example,
// factor (2, 0.5) with i = 3 scales by (8, 0.125).
bool DV_Modification::scale(DV_ScaleData& data) {
    if (noContainer(container, "scale"))
        return false;
    // The set is taken once and reused for every copy.
    const QList<DV_Entity*> sources = selectedUnlocked();
    const DV_Vector ref = data.referencePoint;
    const DV_Vector factor = data.factor;
    const QList<DV_Entity*> created = makeCopies(
        sources, {data.number, data.useCurrentLayer, data.useCurrentAttributes, true},
        [ref, factor](DV_Entity* c, int i) {
            c->scale(ref, DV_Vector(DV_Math::pow(factor.x, i), DV_Math::pow(factor.y, i)));
            return true;
        },
        [this](DV_Entity* e, bool l, bool a) { applyCurrent(e, l, a); });
    finish(created, data.number == 0);
    purgeFineHatches(created, sources, "scale");
    return true;
}

// A mirror always makes exactly one pass, since number is fixed at 0. data.copy alone decides what
// finish gets. No hatch purge follows here.
bool DV_Modification::mirror(DV_MirrorData& data) {
    if (noContainer(container, "mirror"))
        return false;
    const DV_Vector p1 = data.axisPoint1;
    const DV_Vector p2 = data.axisPoint2;
    const QList<DV_Entity*> created = makeCopies(
        selectedUnlocked(), {0, data.useCurrentLayer, data.useCurrentAttributes, true},
        [p1, p2](DV_Entity* c, int) {
            c->mirror(p1, p2);
            return true;
        },
        [this](DV_Entity* e, bool l, bool a) { applyCurrent(e, l, a); });
    finish(created, !data.copy);
    return true;
}

// Copies made here are left unselected, because selectResults is false.
bool DV_Modification::moveRotate(DV_MoveRotateData& data) {
    if (noContainer(container, "moveRotate"))
        return false;
    const DV_Vector ref = data.referencePoint;
    const DV_Vector offset = data.offset;
    const double angle = data.angle;
    const QList<DV_Entity*> created = makeCopies(
        selectedUnlocked(), {data.number, data.useCurrentLayer, data.useCurrentAttributes, false},
        [ref, offset, angle](DV_Entity* c, int i) {
            // The clone is moved first. It is then turned about the reference point carried along
            // by the same offset, so each copy turns in place. For example, ref (0,0), offset
            // (10,0), 15 degrees and i = 2 move the clone by (20,0), then turn it 30 degrees about
            // (20,0).
            c->move(offset * double(i));
            c->rotate(ref + offset * double(i), angle * double(i));
            return true;
        },
        [this](DV_Entity* e, bool l, bool a) { applyCurrent(e, l, a); });
    finish(created, data.number == 0);
    return true;
}

// Each copy offsets the source by distance times i. For example, distance 2 with number 3 gives 2,
// 4 and 6. Failed offsets are dropped.
bool DV_Modification::offset(DV_OffsetData& data) {
    if (noContainer(container, "offset"))
        return false;
    const DV_Vector side = data.coord;
    const double distance = data.distance;
    const QList<DV_Entity*> created = makeCopies(
        selectedUnlocked(), {data.number, data.useCurrentLayer, data.useCurrentAttributes, true},
        [side, distance](DV_Entity* c, int i) {
            // The clone's identity and highlight are reset before it is offset.
            c->resetIdentity();
            c->setHighlighted(false);
            return c->offset(side, distance * double(i));
        },
        [this](DV_Entity* e, bool l, bool a) { applyCurrent(e, l, a); });
    finish(created, data.number == 0);
    return true;
}

// Moves one reference point of each selected, unlocked entity by way of a clone. The copies are
// selected and finish gets true. An invisible container makes this return false without a warning.
bool DV_Modification::moveRef(DV_MoveRefData& data) {
    if (!container) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Modification::moveRef: no valid container");
        return false;
    }
    if (!container->isVisible())
        return false;
    QList<DV_Entity*> created;
    for (DV_Entity* src : selectedUnlocked()) {
        DV_Entity* c = src->clone();
        if (!c)
            continue;
        c->moveReferencePoint(data.ref, data.offset);
        c->setSelected(true);
        created.append(c);
    }
    finish(created, true);
    return true;
}

// Both slant angles are checked before any clone is made, so a rejected shear leaves the drawing
// untouched.
bool DV_Modification::shear(DV_ShearData& data) {
    if (noContainer(container, "shear"))
        return false;
    if (!shearAngleUsable(data.angleX) || !shearAngleUsable(data.angleY)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Modification::shear: angle too close to 90 degrees");
        return false;
    }
    // The whole selection slants about one point, the centre of its box, so that entities
    // drawn as one figure stay joined.
    const QList<DV_Entity*> sources = selectedUnlocked();
    // Invalid vectors mark "no box yet". The first entity with valid bounds seeds lo and hi, and
    // later ones widen them.
    DV_Vector lo(false);
    DV_Vector hi(false);
    for (DV_Entity* src : sources) {
        if (!src->hasValidBounds())
            continue;
        lo = lo.valid ? DV_Vector(std::min(lo.x, src->getMin().x), std::min(lo.y, src->getMin().y))
                      : src->getMin();
        hi = hi.valid ? DV_Vector(std::max(hi.x, src->getMax().x), std::max(hi.y, src->getMax().y))
                      : src->getMax();
    }
    // For example, boxes (0,0)-(2,2) and (4,1)-(6,3) give lo (0,0) and hi (6,3), so the base is
    // (3,1.5). When no entity has valid bounds, the base falls back to the origin.
    const DV_Vector base = lo.valid ? DV_Vector((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0) : DV_Vector(0.0, 0.0);
    QList<DV_Entity*> created;
    for (DV_Entity* src : sources) {
        DV_Entity* c = src->clone();
        if (!c)
            continue;
        // Clones are selected, sheared about the shared base, and only then given the current
        // layer and attributes.
        c->setSelected(true);
        c->shear(base, data.angleX, data.angleY);
        applyCurrent(c, data.useCurrentLayer, data.useCurrentAttributes);
        created.append(c);
    }
    finish(created, true);
    return true;
}

// Works on the whole container rather than the selection. Any visible, unlocked entity that lies
// inside the window, or has an endpoint in it, is cloned and stretched by offset. An invalid
// offset fails before anything is read.
bool DV_Modification::stretch(const DV_Vector& firstCorner, const DV_Vector& secondCorner,
                              const DV_Vector& offset) {
    if (!offset.valid) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Modification::stretch: Offset invalid");
        return false;
    }
    if (!container)
        return false;
    QList<DV_Entity*> sources;
    QList<DV_Entity*> created;
    for (DV_Entity* e : *container) {
        if (!e || !e->isVisible() || e->isLocked())
            continue;
        if (!e->isInWindow(firstCorner, secondCorner) &&
            !e->hasEndpointInWindow(firstCorner, secondCorner))
            continue;
        DV_Entity* c = e->clone();
        if (!c)
            continue;
        c->stretch(firstCorner, secondCorner, offset);
        created.append(c);
        sources.append(e);
    }
    // The undo scope opens only after the walk, so the container is never changed while it is
    // being iterated.
    DV_UndoScope scope(document, handleUndo);
    for (DV_Entity* e : sources) {
        e->setSelected(false);
        // changeUndoState flips the source's undo state, retiring it beside its stretched clone.
        e->changeUndoState();
        scope.addUndoable(e);
    }
    addCreated(created);
    return true;
}

// Clones each selected, unlocked entity, reverses the clone and hands all clones to finish with
// true.
void DV_Modification::revertDirection() {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::revertDirection");
    if (!container) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_Modification::revertDirection: no valid container");
        return;
    }
    QList<DV_Entity*> created;
    for (DV_Entity* e : *container) {
        if (e && e->isSelected() && !e->isLocked()) {
            DV_Entity* c = e->clone();
            if (!c)
                continue;
            c->reverseDirection();
            created.append(c);
        } else {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "DV_Modification::revertDirection: no valid container is selected");
        }
    }
    finish(created, true);
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::revertDirection: OK");
}

// Retires every selected, unlocked entity in one undo step. The scope is opened with true whatever
// handleUndo says.
void DV_Modification::remove() {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::remove");
    if (!container) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_Modification::remove: no valid container");
        return;
    }
    {
        // The inner block ends the scope before the view is redrawn.
        DV_UndoScope scope(document, true);
        for (DV_Entity* e : *container) {
            if (!e || !e->isSelected() || e->isLocked())
                continue;
            e->setSelected(false);
            e->changeUndoState();
            scope.addUndoable(e);
        }
    }
    viewRedraw();
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::remove: OK");
}

bool DV_Modification::changeAttributes(DV_AttributesData& data) {
    return changeAttributes(data, container);
}

// A fresh visited set starts each call, so every block is processed at most once per change.
bool DV_Modification::changeAttributes(DV_AttributesData& data, DV_EntityContainer* cont) {
    if (!cont)
        return false;
    QSet<DV_Block*> visited;
    return changeAttributesIn(data, cont, visited);
}

// Replaces each selected, unlocked child of cont with a clone that carries the requested layer,
// colour, line type and width. With applyToBlocks, the blocks of selected inserts are then handled
// recursively.
bool DV_Modification::changeAttributesIn(DV_AttributesData& data, DV_EntityContainer* cont,
                                         QSet<DV_Block*>& visited) {
    DV_UndoScope scope(document, true);
    QList<DV_Block*> blocks;
    QList<DV_Entity*> kept;
    // A snapshot: the clones are added only after the walk.
    const QList<DV_Entity*> children = cont->childrenAsList();
    for (DV_Entity* src : children) {
        // Locked entities are left as they are, like in every other edit.
        if (!src || !src->isSelected() || src->isLocked())
            continue;
        // The blocks of selected inserts are gathered once each. Blocks already visited are
        // skipped, which stops blocks that insert each other from recursing forever.
        if (data.applyToBlocks && src->entityType() == DV2::EntityInsert) {
            DV_Block* b = static_cast<DV_Insert*>(src)->getBlockForInsert();
            if (b && !visited.contains(b) && !blocks.contains(b))
                blocks.append(b);
        }
        DV_Entity* c = src->clone();
        if (!c)
            continue;
        DV_Pen pen = c->getPen(false);
        if (data.changeLayer) {
            DV_Layer* before = c->getLayer();
            c->setLayerByName(data.layer);
            // An unknown name must not strip the stroke of its layer.
            if (!c->getLayer()) {
                DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                            "DV_Modification::changeAttributes: no layer \"%s\"",
                                            qPrintable(data.layer));
                c->setLayer(before);
            }
        }
        // Only red, green and blue are taken from the requested colour. Alpha is forced to 255,
        // and the by-layer and by-block flags are carried across.
        if (data.changeColor) {
            const DV_Color& from = data.pen.getColor();
            DV_Color col(from.red(), from.green(), from.blue());
            col.setAlpha(255);
            if (from.isByLayer())
                col.setFlag(DV2::FlagByLayer);
            if (from.isByBlock())
                col.setFlag(DV2::FlagByBlock);
            pen.setColor(col);
        }
        if (data.changeLineType)
            pen.setLineType(data.pen.getLineType());
        if (data.changeWidth)
            pen.setWidth(data.pen.getWidth());
        c->setPen(pen);
        // The source is erased from the view and both source and clone end up deselected.
        viewErase(src);
        src->setSelected(false);
        c->setSelected(false);
        kept.append(c);
        // Retired even outside a drawing: the clone replaces it either way.
        if (!src->DV_Undoable::isUndone())
            src->changeUndoState();
        // Sources are recorded for undo only when a graphic exists.
        if (graphic)
            scope.addUndoable(src);
    }
    // Each block is marked visited before recursing. All of its entities are selected first, so
    // the recursive pass changes the whole block.
    for (DV_Block* b : blocks) {
        visited.insert(b);
        for (DV_Entity* e : *b)
            if (e)
                e->setSelected(true);
        changeAttributesIn(data, b, visited);
    }
    // Clones join cont only after the walk and the block recursion. They get cont as parent, are
    // drawn, and are recorded when a graphic exists.
    for (DV_Entity* c : kept) {
        c->setParent(cont);
        cont->addEntity(c);
        viewDraw(c);
        if (graphic)
            scope.addUndoable(c);
    }
    // Once every clone is in place, the graphic is updated and cont's bounds are recomputed.
    if (graphic)
        graphic->update();
    cont->computeBounds();
    return true;
}
