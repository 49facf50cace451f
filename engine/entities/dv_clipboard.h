#pragma once
// The process-wide clipboard of the CAD core: a drawing holding copies of the entities of
// the last copy, and the negated reference point of that copy.
//
// Blocks travel with the inserts that use them. A copied insert brings a copy of its block
// (and of every block that block inserts, at any depth), so the clipboard never depends on
// the drawing it was filled from. A paste first imports those blocks into the target
// (importBlocks) and then copies each entity with the returned names (copyForPaste): a
// pasted insert always shows the block it was copied with, never a different block that
// the target happens to list under the same name.

#include <QHash>
#include <QString>

#include <iosfwd>

#include "engine/base/dv_vector.h"
#include "engine/entities/dv_graphic.h"

class DV_Clipboard {
public:
    // Clipboard block name -> name of its copy in the target drawing.
    using BlockNames = QHash<QString, QString>;

    // Made on the first call and kept until the process ends.
    static DV_Clipboard* instance();

    DV_Graphic* getGraphic() { return &m_graphic; }
    DV_Vector& basePoint() { return m_basePoint; }

    // Stores a copy: a paste must never read an entity that was deleted after the copy
    // (its drawing closed, its edit undone and purged). Null is ignored. The blocks its
    // inserts use come along; a different block already held under the same name (copied
    // from another drawing) makes the new one take the list's next free name.
    void addEntity(const DV_Entity* entity);
    // Deletes the copies and the clipboard's layer and block copies, and empties the
    // variables.
    void clear();

    // Adds a copy of every clipboard block to the target drawing. A copy keeps its name
    // when the target has no block of that name, else it takes the target list's next
    // free name; it is never merged with a block the target already has. Inserts inside
    // the copies follow the new names, and the copies' entities are put on the target's
    // layers of the same names (a missing layer is copied into the target). Returns the
    // names used, for copyForPaste.
    BlockNames importBlocks(DV_Graphic* target);
    // A copy of a clipboard entity for the target container: inserts at or below it refer
    // to the blocks that importBlocks made (by names), its layers are the target drawing's,
    // and its parent is the target. The caller adds it to the target.
    static DV_Entity* copyForPaste(const DV_Entity* entity, DV_EntityContainer* target,
                                   const BlockNames& names);

    // Points every insert at or below root (that looks its block up in its drawing) at the
    // renamed block, and lets it look the block up again.
    static void renameBlockReferences(DV_Entity* root, const BlockNames& names);

    friend std::ostream& operator<<(std::ostream& os, DV_Clipboard& c);

private:
    DV_Clipboard();
    // Points the copy (and its children) at clipboard-owned copies of their layers.
    void adoptLayers(DV_Entity* e);
    // Inserts at or below the copy that name a block of the source drawing: each is given
    // the clipboard's copy of that block.
    void bringBlocksAlong(DV_Entity* copy);
    // The clipboard's copy of a source block (made on first need); returns its name.
    QString copyBlock(DV_Block* source);

    DV_Vector m_basePoint{false};
    DV_Graphic m_graphic;
    // Source block -> its clipboard copy, so that two inserts of one block share one copy.
    // Meant for the entities of one copy operation, which always starts with clear().
    QHash<const DV_Block*, DV_Block*> m_copiedBlocks;
};
