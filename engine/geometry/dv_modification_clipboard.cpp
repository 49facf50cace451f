// Copy, cut and paste through the process-wide clipboard. The clipboard holds deep copies
// (with the blocks their inserts use), so a paste never reads an entity that the drawing
// or its history has since deleted.

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_undo.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_clipboard.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_modification.h"

namespace {

// The target drawing's layer of the entity's layer name, copied into it when missing: a
// pasted entity must never point at a clipboard layer, which the next copy deletes.
void adoptLayer(DV_Entity* e, DV_Graphic* target) {
    // Looks the layer up by name in the target drawing. A missing layer is cloned and added there.
    // An entity without a layer, or a null target, is left alone.
    DV_Layer* layer = e->getLayer();
    if (!layer || !target)
        return;
    DV_Layer* own = target->findLayer(layer->getName());
    if (!own) {
        own = layer->clone();
        target->addLayer(own);
    }
    e->setLayer(own);
}

} // namespace

// The clipboard is emptied first and takes the drawing's unit, or 0 without a drawing. Every
// selected child is then handed to copyEntity.
void DV_Modification::copy(const DV_Vector& ref, bool cut) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::copy");
    if (!container) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_Modification::copy: no valid container");
        return;
    }
    DV_Clipboard* clip = DV_Clipboard::instance();
    clip->clear();
    clip->getGraphic()->setUnit(graphic ? graphic->getUnit() : 0);

    // A cut of many entities is one undo step: the per-entity scopes join this one.
    DV_UndoScope scope(document, cut);
    for (DV_Entity* e : container->childrenAsList()) {
        if (!e || !e->isSelected())
            continue;
        // A locked entity is never retired, so it is not cut either.
        if (cut && e->isLocked())
            continue;
        copyEntity(e, ref, cut);
    }
}

// Adds one selected entity to the clipboard. A cut marks it undone, records it in an undo scope
// and erases it from the view. A plain copy redraws it selected. An entity that is null or not
// selected is refused.
void DV_Modification::copyEntity(DV_Entity* e, const DV_Vector& ref, bool cut) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::copyEntity");
    if (!e || !e->isSelected()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Modification::copyEntity: no entity is selected");
        return;
    }
    DV_Clipboard* clip = DV_Clipboard::instance();
    // Each call overwrites the base point with −ref. paste adds it to the insertion point, so
    // whatever lay at ref lands on that point. Example: ref (10,5), a point at (12,5) and
    // insertion (100,0) give the offset (90,−5), and the point arrives at (102,0).
    clip->basePoint() = -ref;
    clip->addEntity(e);

    if (cut) {
        DV_UndoScope scope(document, true);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "DV_Modification::copyEntity: cut ID/flag: %d/%d", int(e->getId()),
                                    int(e->entityType()));
        e->changeUndoState();
        scope.addUndoable(e);
        viewErase(e);
        e->setSelected(false);
    } else {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "DV_Modification::copyEntity: delete in view ID/flag: %d/%d",
                                    int(e->getId()), int(e->entityType()));
        viewErase(e);
        e->setSelected(true);
        viewDraw(e);
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::copyEntity: OK");
}

void DV_Modification::paste(const DV_PasteData& data) {
    // Without a drawing or document, nothing is pasted.
    if (!graphic || !document)
        return;
    DV_Clipboard* clip = DV_Clipboard::instance();
    DV_Graphic* source = clip->getGraphic();
    if (source == graphic)
        return; // the clipboard is never pasted into itself

    // u converts one clipboard unit into drawing units, and f is the paste factor. With f = 2 and
    // u = 0.5 the factor is 1, so nothing is scaled.
    const double f = data.effectiveFactor();
    const double u = DV_Units::convert(1.0, source->getUnit(), graphic->getUnit());
    const DV_Vector factor(u * f, u * f);
    // An invalid base point counts as the origin.
    const DV_Vector base = clip->basePoint().valid ? clip->basePoint() : DV_Vector(0.0, 0.0);
    const DV_Vector offset = base + data.insertionPoint;

    DV_UndoScope scope(document, handleUndo);

    // Without asInsert, each clipboard entity is copied straight into the document.
    if (!data.asInsert) {
        // Blocks first, so that the pasted inserts show the blocks they were copied with.
        const DV_Clipboard::BlockNames names = clip->importBlocks(graphic);
        for (DV_Entity* e : *source) {
            DV_Entity* c = DV_Clipboard::copyForPaste(e, document, names);
            if (!c)
                continue;
            c->resetIdentity();
            c->setParent(document);
            c->move(offset);
            // Entities are moved first and then scaled about the insertion point. Only the x
            // factor is checked because both components are equal.
            if (std::fabs(factor.x - 1.0) > DV_Tolerance::Length)
                c->scale(data.insertionPoint, factor);
            c->delFlag(DV2::FlagUndone);
            // Id ordering is turned off just for this add and then put back as it was.
            const bool keep = document->getKeepIdOrder();
            document->setKeepIdOrder(false);
            document->addEntity(c);
            document->setKeepIdOrder(keep);
            scope.addUndoable(c);
        }
        document->computeBounds();
        viewRedraw();
        return;
    }

    // With asInsert, the whole clipboard becomes one new block and one insert of it. dict maps the
    // requested block name to the unique name actually used.
    DV_BlockList* list = graphic->getBlockList();
    const QString nameOld = data.effectiveBlockName();
    QString nameNew = nameOld;
    if (graphic->findBlock(nameOld)) {
        nameNew = list->newName(nameOld);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::paste: paste block name: %s",
                                    qPrintable(nameNew));
    }
    QHash<QString, QString> dict;
    dict.insert(nameOld, nameNew);

    auto* block = new DV_Block(graphic, DV_BlockData(nameNew, DV_Vector(0.0, 0.0), false));
    block->setParent(graphic);
    // If the block cannot be added, the paste stops before any entity is copied.
    if (!graphic->addBlock(block, true)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_Modification::paste: cannot add block %s",
                                    qPrintable(nameNew));
        return;
    }
    for (DV_Entity* e : source->childrenAsList()) {
        if (!e) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Modification::paste: nullptr entity in source");
            continue;
        }
        if (e->entityType() == DV2::EntityInsert) {
            // Inserts are copied along with their blocks through pasteInsert. Any failure ends the
            // paste at once, and the entities copied so far stay in the block.
            if (!pasteInsert(e, block, dict, DV_Vector(0.0, 0.0))) {
                DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                            "DV_Modification::paste: unable to paste due to subcontainer paste error");
                return;
            }
        } else if (!pasteEntity(e, block)) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                        "DV_Modification::paste: unable to paste due to entity paste error");
            return;
        }
        e->setSelected(false);
    }
    // The block's content is centred on its origin, and the insert is placed at offset with the
    // clipboard factor and the paste angle.
    block->computeBounds();
    block->move(-block->centerPoint());
    block->computeBounds();
    scope.addUndoable(block);

    auto* insert = new DV_Insert(document, DV_InsertData(nameNew, offset, factor, data.angle, 1, 1,
                                                         DV_Vector(0.0, 0.0), nullptr));
    // The insert takes the current layer and attributes.
    applyCurrent(insert, true, true);
    insert->setParent(document);
    document->addEntity(insert);
    insert->update();
    document->computeBounds();
    scope.addUndoable(insert);
    viewRedraw();
}

// The entity must be an insert whose block name matches the name the insert stores; otherwise
// false is returned. blockDict is taken by value, so names added here reach only nested calls made
// from this one.
bool DV_Modification::pasteInsert(DV_Entity* entity, DV_EntityContainer* target,
                                  QHash<QString, QString> blockDict, const DV_Vector& insertionPoint) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::pasteInsert");
    if (!entity || entity->entityType() != DV2::EntityInsert || !target || !graphic) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_Modification::pasteInsert: no container to process");
        return false;
    }
    auto* src = static_cast<DV_Insert*>(entity);
    DV_Block* srcBlock = src->getBlockForInsert();
    if (!srcBlock) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_Modification::pasteInsert: no block to process");
        return false;
    }
    const QString name = srcBlock->getName();
    if (name != src->getBlockName()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Modification::pasteInsert: block and insert names don't coincide");
        return false;
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::pasteInsert: processing container: %s",
                                qPrintable(name));

    // A block met again in this paste (also one that inserts itself) is the copy already
    // made: the new insert refers to it and nothing is copied twice.
    QString nameNew = blockDict.value(name);
    // A name already mapped to an existing block reuses that block. Otherwise a new block is made
    // under the old name, or a unique one if that name is taken, with the source block's base
    // point.
    DV_Block* newBlock = nameNew.isEmpty() ? nullptr : graphic->findBlock(nameNew);
    const bool fresh = !newBlock;
    if (fresh) {
        nameNew = name;
        if (graphic->findBlock(name)) {
            nameNew = graphic->getBlockList()->newName(name);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::pasteInsert: new block name: %s",
                                        qPrintable(nameNew));
        }
        blockDict.insert(name, nameNew);
        newBlock = new DV_Block(graphic, DV_BlockData(nameNew, srcBlock->getBasePoint(), false));
        newBlock->setParent(graphic);
        // A block that cannot be added fails before any insert is made.
        if (!graphic->addBlock(newBlock, true))
            return false;
    }

    // The copy keeps the source insert's placement; the given point shifts it.
    DV_InsertData d = src->getData();
    d.name = nameNew;
    d.blockSource = nullptr;
    d.insertionPoint = d.insertionPoint + insertionPoint;
    auto* insert = new DV_Insert(target, d);
    insert->setParent(target);
    insert->setPen(src->getPen(false));
    insert->setLayer(src->getLayer());
    adoptLayer(insert, graphic);
    // The qualified call uses DV_Entity's own penIndex, not any override in DV_Insert.
    insert->setPenIndex(src->DV_Entity::penIndex());
    target->addEntity(insert);

    // Content is copied only into a block made in this call. Undone children are skipped, and
    // nested inserts recurse into the new block at zero offset. The first failure returns false.
    if (fresh) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "DV_Modification::pasteInsert: copy content to the subcontainer");
        for (DV_Entity* child : srcBlock->childrenAsList()) {
            if (!child) {
                DV_DEBUG::instance()->print(DV_DEBUG::D_NOTICE, "DV_Modification::pasteInsert: nullptr entity in block");
                continue;
            }
            if (child->isUndone())
                continue;
            if (child->entityType() == DV2::EntityInsert) {
                DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                            "DV_Modification::pasteInsert: process sub-insert for %s",
                                            qPrintable(static_cast<DV_Insert*>(child)->getBlockName()));
                if (!pasteInsert(child, newBlock, blockDict, DV_Vector(0.0, 0.0))) {
                    DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                                "DV_Modification::pasteInsert: unable to paste entity to sub-insert");
                    return false;
                }
            } else if (!pasteEntity(child, newBlock)) {
                DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_Modification::pasteInsert: unable to paste entity");
                return false;
            }
        }
        newBlock->computeBounds();
    }
    insert->update();
    insert->setSelected(false);
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::pasteInsert: OK");
    return true;
}

// Makes one copy of the entity in target through the clipboard's paste copy, with no block
// renaming. The copy gets a fresh identity and the source's own pen.
bool DV_Modification::pasteEntity(DV_Entity* entity, DV_EntityContainer* target) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DV_Modification::pasteEntity");
    if (!entity || !target) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_Modification::pasteEntity: no entity to process");
        return false;
    }
    // Layers (at any depth) become the target drawing's of the same names.
    DV_Entity* c = DV_Clipboard::copyForPaste(entity, target, {});
    if (!c)
        return false;
    c->resetIdentity();
    c->setPen(entity->getPen(false));
    target->addEntity(c);
    c->setSelected(false);
    return true;
}
