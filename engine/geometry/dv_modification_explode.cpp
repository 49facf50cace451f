// Explode: selected containers become loose copies of their parts, and texts one entity per
// letter.

#include "engine/base/dv_debug.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_text.h"
#include "engine/text/dv_mtext.h"

namespace dv_modification_explode {

// How deep a container is walked and whether its pieces take its pen.
void explodeRule(DV2::EntityType type, DV2::ResolveLevel& level, bool& containerPen) {
    // Inserts, dimensions and leaders get ResolveNone and their parts keep their own pens.
    // Polylines, MText, Text and hatches get ResolveAll and their parts take the container's pen.
    // Any other container type gets ResolveAll, with parts keeping their own pens. For example,
    // exploding a hatch gives every piece the hatch's pen.
    switch (type) {
    case DV2::EntityInsert:
        level = DV2::ResolveNone;
        containerPen = false;
        break;
    case DV2::EntityPolyline:
    case DV2::EntityMText:
    case DV2::EntityText:
    case DV2::EntityHatch:
        level = DV2::ResolveAll;
        containerPen = true;
        break;
    case DV2::EntityDimAligned:
    case DV2::EntityDimLinear:
    case DV2::EntityDimRadial:
    case DV2::EntityDimDiametric:
    case DV2::EntityDimAngular:
    case DV2::EntityLeader:
        level = DV2::ResolveNone;
        containerPen = false;
        break;
    default:
        level = DV2::ResolveAll;
        containerPen = false;
        break;
    }
}

} // namespace dv_modification_explode

// Only MText and Text in the selection are turned into letters; every other selected entity is
// just deselected. Letters are gathered in addList and added only after the loop, so sources and
// results change in one step.
bool DV_Modification::explodeTextIntoLetters() {
    // Without a target container there is nowhere to put the letters, so nothing is changed and
    // false is returned.
    if (!container) {
        DV_DEBUG::instance()->print(
            DV_DEBUG::D_WARNING,
            "DV_Modification::explodeTextIntoLetters: no valid container for addinge entities");
        return false;
    }
    // If the container is hidden, false is returned before any entity is deselected or created.
    if (!container->isVisible())
        return false;
    QList<DV_Entity*> addList;
    for (DV_Entity* e : selectedUnlocked()) {
        if (e->entityType() == DV2::EntityMText)
            explodeMTextLetters(static_cast<DV_MText*>(e), addList);
        else if (e->entityType() == DV2::EntityText)
            explodeTextLetters(static_cast<DV_Text*>(e), addList);
        else
            e->setSelected(false);
    }
    // The undo scope opens only after all letters exist. unselectSources gets true, the same flag
    // explode takes as remove, before addCreated inserts the letters in that scope.
    DV_UndoScope scope(document, handleUndo);
    unselectSources(true);
    addCreated(addList);
    return true;
}

// MText is walked as a list of line containers whose insert children are the letters. Each insert
// is cloned into the target container, unselected, with the MText's pen and pen index.
bool DV_Modification::explodeMTextLetters(DV_MText* text, QList<DV_Entity*>& addList) {
    // Locked or hidden text adds nothing and returns false; neither caller looks at the result.
    if (!text || text->isLocked() || !text->isVisible())
        return false;
    for (DV_Entity* line : *text) {
        // A null child ends this walk instead of being skipped; the same holds for letters below.
        if (!line)
            break;
        // Children that are not containers are not treated as lines and are skipped.
        if (line->entityType() != DV2::EntityContainer)
            continue;
        for (DV_Entity* letter : *static_cast<DV_EntityContainer*>(line)) {
            if (!letter)
                break;
            if (letter->entityType() == DV2::EntityMText) {
                // Letters of a nested MText take that nested text's pen, not the outer one's,
                // because the recursion passes the nested text as the pen source.
                explodeMTextLetters(static_cast<DV_MText*>(letter), addList);
            } else if (letter->entityType() == DV2::EntityInsert) {
                DV_Entity* c = letter->clone();
                // A child whose clone fails is skipped; the other letters are still added.
                if (!c)
                    continue;
                c->setParent(container);
                // The letter takes the text's pen from getPen(true) and the text's pen index, so
                // it is marked with the same parameters as the text it came from.
                c->setPen(text->getPen(true));
                c->setPenIndex(text->penIndex());
                c->setSelected(false);
                addList.append(c);
                c->update();
            }
        }
    }
    return true;
}

// Each insert child of a Text becomes a new Text in the target container. It is built from the
// insert's point (used twice), its angle and its block name, together with the parent text's
// height, width factor and style.
bool DV_Modification::explodeTextLetters(DV_Text* text, QList<DV_Entity*>& addList) {
    if (!text || text->isLocked() || !text->isVisible())
        return false;
    for (DV_Entity* letter : *text) {
        if (!letter)
            break;
        if (letter->entityType() != DV2::EntityInsert)
            continue;
        auto* ins = static_cast<DV_Insert*>(letter);
        const DV_TextData d(ins->getInsertionPoint(), ins->getInsertionPoint(), text->getHeight(),
                            text->getWidthFactor(), 0, 0, 0, ins->getBlockName(), text->getStyle(),
                            ins->getAngle(), 1);
        // The new Text gets the target container as parent right away; unlike explodeMTextLetters,
        // there is no setSelected(false) here.
        auto* t = new DV_Text(container, d);
        t->setPen(text->getPen(true));
        t->setPenIndex(text->penIndex());
        addList.append(t);
        t->update();
    }
    return true;
}

// Each selected unlocked container is exploded by cloning the parts its rule yields into the
// target container; selected non-containers are deselected and left alone. The remove flag is
// passed on to unselectSources.
bool DV_Modification::explode(bool remove) {
    if (!container) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Modification::explode: no valid container for addinge entities");
        return false;
    }
    if (!container->isVisible())
        return false;
    QList<DV_Entity*> addList;
    for (DV_Entity* e : selectedUnlocked()) {
        if (!e->isContainer()) {
            e->setSelected(false);
            continue;
        }
        auto* ec = static_cast<DV_EntityContainer*>(e);
        DV2::ResolveLevel level = DV2::ResolveNone;
        bool containerPen = false;
        // Starts from ResolveNone/false, which explodeRule overwrites for every type. An insert
        // keeps ResolveNone, so only its direct parts are cloned.
        dv_modification_explode::explodeRule(e->entityType(), level, containerPen);
        // The walk's cursor lives in the containers: collect first, then clone.
        QList<DV_Entity*> parts;
        for (DV_Entity* part = ec->iterateFirst(level); part; part = ec->iterateNext(level))
            parts.append(part);
        // Each clone is unselected, reparented to the target container and given its part's pen
        // index before applyExplodedPen sets its pen.
        for (DV_Entity* part : parts) {
            DV_Entity* c = part->clone();
            if (!c)
                continue;
            c->setSelected(false);
            c->setParent(container);
            c->setPenIndex(part->penIndex());
            addList.append(c);
            // containerPen picks the container's pen over the part's own pen. The resolveLayer
            // argument is ignored by applyExplodedPen.
            applyExplodedPen(ec, part, c, int(level), false, containerPen);
        }
    }
    DV_UndoScope scope(document, handleUndo);
    unselectSources(remove);
    addCreated(addList);
    return true;
}

// The clone gets ec's pen when resolvePen is set, otherwise e's pen. If the clone is itself a
// container, its children are handled recursively. In that recursion both ec and e are the clone,
// so nested parts take the clone's pen whichever flag is set.
void DV_Modification::applyExplodedPen(DV_Entity* ec, DV_Entity* e, DV_Entity* clone, int level,
                                       bool /*resolveLayer*/, bool resolvePen) {
    // A null in any argument leaves the clone unchanged.
    if (!ec || !e || !clone)
        return;
    clone->setPen(resolvePen ? ec->getPen(false) : e->getPen(false));
    clone->update();
    if (!clone->isContainer())
        return;
    auto* cc = static_cast<DV_EntityContainer*>(clone);
    const auto lvl = DV2::ResolveLevel(level);
    // The children are collected before recursing, because the recursion walks nested containers
    // with the same iterate calls.
    QList<DV_Entity*> parts;
    for (DV_Entity* part = cc->iterateFirst(lvl); part; part = cc->iterateNext(lvl))
        parts.append(part);
    for (DV_Entity* part : parts)
        applyExplodedPen(clone, clone, part, level, false, resolvePen);
}
