// Array copies: an annular or rectangular array of the selection, optionally continuing the
// serial numbers of texts and gathering the copies into group blocks.

#include <QList>

#include <algorithm>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_modification.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"

namespace dv_modification_array {

// Members of one group: copies nobody owns yet, and sources that belong to the drawing.
struct Group {
    QList<DV_Entity*> copies;
    QList<DV_Entity*> sources;
    bool empty() const { return copies.isEmpty() && sources.isEmpty(); }
};

// Continues the first serial field of a text, or of the text a hatch fills, on a copy.
void offsetSerial(DV_Entity* c, int copyIndex, int count) {
    // Only an MText, or a hatch that fills with text through its boundary text, has its serial
    // field offset. The entity is updated afterwards so it shows the new number.
    if (c->entityType() == DV2::EntityMText) {
        static_cast<DV_MText*>(c)->offsetSerialNumber(copyIndex, count);
        c->update();
    } else if (c->entityType() == DV2::EntityHatch) {
        auto* h = static_cast<DV_Hatch*>(c);
        if (!h->isTextFill())
            return;
        if (DV_MText* t = h->boundaryMText())
            t->offsetSerialNumber(copyIndex, count);
        c->update();
    }
}

bool isSerialCarrier(const DV_Entity* c) {
    return c->entityType() == DV2::EntityMText ||
           (c->entityType() == DV2::EntityHatch && static_cast<const DV_Hatch*>(c)->isTextFill());
}

// Entity types that need update() after a move in the rectangular array.
bool needsUpdateAfterMove(const DV_Entity* c) {
    const DV2::EntityType t = c->entityType();
    return t == DV2::EntityInsert || t == DV2::EntityScalePlate || t == DV2::EntityScrew;
}

// Turns a group into a block named name (made unique) and an insert of it at the block's
// centre on the active layer with the active pen. The copies move into the block; the
// sources are copied into it and retired. The caller records the insert.
DV_Entity* makeGroup(DV_Graphic* graphic, DV_EntityContainer* container, Group& group, const QString& name,
                     DV_UndoScope& scope) {
    // Returns null when there is no graphic, the group is empty, or the block cannot be added; in
    // the last case the new block is deleted. Each source is cloned into the block, then
    // deselected, marked undone and recorded in scope. The copies themselves move into the block.
    if (!graphic || group.empty())
        return nullptr;
    QString blockName = name;
    if (graphic->findBlock(blockName))
        blockName = graphic->getBlockList()->newName(blockName);
    auto* block = new DV_Block(graphic, DV_BlockData(blockName, DV_Vector(0.0, 0.0), false));
    block->setParent(graphic);
    if (!graphic->addBlock(block, true)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_Modification::rotateArray: cannot add block %s",
                                    qPrintable(blockName));
        delete block;
        return nullptr;
    }
    for (DV_Entity* s : group.sources) {
        DV_Entity* c = s->clone();
        if (!c)
            continue;
        c->setSelected(false);
        c->setParent(block);
        block->addEntity(c);
        s->setSelected(false);
        s->setUndoState(true);
        scope.addUndoable(s);
    }
    for (DV_Entity* c : group.copies) {
        c->setSelected(false);
        c->setParent(block);
        block->addEntity(c);
    }
    // Emptying the group stops a later makeGroup call from moving the same entities again.
    group.copies.clear();
    group.sources.clear();
    block->computeBounds();
    // Example: a block centre of (40,10) shifts the contents by (−40,−10), and the insert is
    // placed at (40,10). The drawing looks unchanged.
    const DV_Vector centre = block->centerPoint();
    block->move(-centre);
    block->computeBounds();
    scope.addUndoable(block);

    auto* insert = new DV_Insert(container, DV_InsertData(blockName, centre, DV_Vector(1.0, 1.0), 0.0, 1, 1,
                                                          DV_Vector(0.0, 0.0), nullptr));
    insert->setLayerToActive();
    insert->setPenToActive();
    insert->setSelected(true);
    insert->update();
    return insert;
}

} // namespace dv_modification_array

// arrayType 1 makes an annular array and 0 a rectangular grid. Any other value creates no copies.
bool DV_Modification::rotateArray(DV_RotateArrayData& data) {
    if (!container) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Modification::rotateArray: no valid container");
        return false;
    }
    using namespace dv_modification_array;
    DV_UndoScope scope(document, handleUndo);
    QList<DV_Entity*> created;
    // Grouping needs a drawing to hold the blocks. Without one, copies are added as loose
    // entities.
    const bool grouping = data.isGroupEntities && graphic;
    if (data.isGroupEntities && !graphic)
        DV_DEBUG::instance()->print(
            DV_DEBUG::D_WARNING,
            "DV_Modification::rotateArray: no drawing for group blocks, copies stay loose");

    if (data.arrayType == 1) {
        const QList<DV_Entity*> sources = selectedUnlocked();
        Group group;
        // A number of 0 still makes one copy of each source.
        const int passes = data.number == 0 ? 1 : data.number;
        DV_Entity* lastCopy = nullptr;
        for (int i = 1; i <= passes; ++i) {
            for (DV_Entity* e : sources) {
                DV_Entity* c = e->clone();
                if (!c)
                    continue;
                c->resetIdentity();
                // Only first-pass copies keep the source's name. Each source joins the group once,
                // on the first pass.
                if (i == 1) {
                    c->setName(e->getName());
                    if (grouping)
                        group.sources.append(e);
                }
                c->setSelected(false);
                // Copy i turns by i·angle1 about center1, then by i·angle2 about center2 carried
                // along by that first turn. Example: i = 3 and angle1 = 30° turn it 90° about
                // center1.
                c->rotate(data.center1, i * data.angle1);
                DV_Vector p = data.center2;
                p.rotate(data.center1, i * data.angle1);
                c->rotate(p, i * data.angle2);
                applyCurrent(c, data.useCurrentLayer, data.useCurrentAttributes);
                if (data.isSerialnumAdd)
                    offsetSerial(c, i, data.number);
                if (grouping) {
                    c->setSelected(true);
                    group.copies.append(c);
                    lastCopy = c;
                } else {
                    created.append(c);
                }
            }
        }
        // One group for the whole array, made once every copy is in it.
        if (grouping && lastCopy) {
            const QString name = QString("group%1").arg(lastCopy->getEntityId());
            if (DV_Entity* insert = makeGroup(graphic, container, group, name, scope))
                created.append(insert);
        }
    } else if (data.arrayType == 0) {
        // A count below 1 on one axis is a single row or column, never an empty grid.
        data.xCount = std::max(1, data.xCount);
        data.yCount = std::max(1, data.yCount);
        // total is the serial count passed to offsetSerial for every copy in the grid.
        const int total = data.xCount * data.yCount;
        QList<DV_Entity*> sources;
        for (DV_Entity* e : *container)
            if (e && e->isVisible() && e->isSelected() && !e->isLocked())
                sources.append(e);
        // alignType 0 and 1 fill row by row, 2 and 3 column by column. With 1 and 3, every odd row
        // or column runs backwards. Other values copy nothing.
        const bool horizontal = data.alignType == 0 || data.alignType == 1;
        const bool vertical = data.alignType == 2 || data.alignType == 3;
        const bool twoWay = data.alignType == 1 || data.alignType == 3;
        const int outerCount = horizontal ? data.yCount : data.xCount;
        const int innerCount = horizontal ? data.xCount : data.yCount;
        for (DV_Entity* e : sources) {
            if (!horizontal && !vertical)
                break;
            int k = 0;
            for (int outer = 0; outer < outerCount; ++outer) {
                Group group;
                // Example: innerCount 4 on an odd line visits inner 3, 2, 1, 0.
                const bool backwards = twoWay && (outer % 2 == 1);
                for (int step = 0; step < innerCount; ++step) {
                    const int inner = backwards ? innerCount - 1 - step : step;
                    const int col = horizontal ? inner : outer;
                    const int row = horizontal ? outer : inner;
                    DV_Entity* c = e->clone();
                    if (!c)
                        continue;
                    c->resetIdentity();
                    if (step == 0)
                        c->setName(e->getName());
                    c->setSelected(false);
                    // The copy at column 0 and row 0 lies exactly on its source.
                    c->move(DV_Vector(col * data.xSpacing, row * data.ySpacing));
                    applyCurrent(c, data.useCurrentLayer, data.useCurrentAttributes);
                    if (needsUpdateAfterMove(c))
                        c->update();
                    // k counts serial carriers per source across the whole grid, so numbers follow
                    // the fill order, including the backward lines.
                    if (data.isSerialnumAdd && isSerialCarrier(c)) {
                        offsetSerial(c, k, total);
                        ++k;
                    }
                    if (grouping) {
                        c->setSelected(true);
                        group.copies.append(c);
                        // One group is made per row or column, when its last step is reached. Its
                        // name comes from that last copy's id.
                        if (step == innerCount - 1) {
                            const QString name = QString("group%1").arg(c->getEntityId());
                            if (DV_Entity* insert = makeGroup(graphic, container, group, name, scope))
                                created.append(insert);
                        }
                    } else {
                        created.append(c);
                    }
                }
            }
        }
    }

    // The sources are replaced only when copies were made: a count of 0 keeps them.
    const bool removeSources = data.number == 0 && !created.isEmpty();
    unselectSources(removeSources);
    addCreated(created);
    return true;
}
