// The marking order: the child order of a drawing is the order the laser marks in.

#include <QSet>

#include <vector>

#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_modification.h"

// Moves the listed entities that are children of the container, with duplicates dropped, in front
// of the child at anchorIndex. They go to the front when anchorIndex < 1 or the anchor is itself
// listed, and to the end when anchorIndex >= count. Returns false when nothing valid is listed or
// the live order would not change.
bool DV_Modification::reorder(const QList<DV_Entity*>& entities, int anchorIndex) {
    if (!container)
        return false;
    const QSet<DV_Entity*> listed(entities.begin(), entities.end());
    QList<DV_Entity*> moving;
    for (DV_Entity* e : entities)
        if (e && container->findEntity(e) >= 0 && !moving.contains(e))
            moving.append(e);
    if (moving.isEmpty())
        return false;

    const int n = int(container->count());
    DV_Entity* anchor = anchorIndex >= 1 && anchorIndex < n ? container->entityAt(anchorIndex) : nullptr;
    // For example, anchorIndex 0 moves to the front, and so does anchorIndex 3 when child 3 is in
    // the list.
    const bool toFront = anchorIndex < 1 || (anchor && listed.contains(anchor));
    if (toFront)
        anchor = nullptr;

    // The live order after the move; an unchanged order records nothing.
    std::vector<DV_Entity*> before, after;
    for (DV_Entity* e : *container)
        if (e && !e->isUndone())
            before.push_back(e);
    if (toFront)
        for (DV_Entity* e : moving)
            if (!e->isUndone())
                after.push_back(e);
    for (DV_Entity* e : *container) {
        if (!e || e->isUndone())
            continue;
        if (e == anchor)
            for (DV_Entity* m : moving)
                if (!m->isUndone())
                    after.push_back(m);
        if (!listed.contains(e))
            after.push_back(e);
    }
    // An anchorIndex at or past n leaves anchor null and toFront false, so the moved entities go
    // last.
    if (!toFront && !anchor)
        for (DV_Entity* e : moving)
            if (!e->isUndone())
                after.push_back(e);
    if (before == after)
        return false;

    // Without undo or a document, the children themselves are moved in place.
    if (!handleUndo || !document) {
        container->moveEntities(toFront ? 0 : anchor ? container->findEntity(anchor) : n, moving);
        viewRedraw();
        return true;
    }

    // Flags record undo, positions do not: copies take the new places, the children retire.
    DV_UndoScope scope(document, true);
    // Each copy is inserted at at++, so the copies keep the order of moving in front of the
    // anchor.
    int at = toFront ? 0 : anchor ? container->findEntity(anchor) : n;
    for (DV_Entity* e : moving) {
        DV_Entity* c = e->clone();
        if (!c)
            continue;
        c->setParent(container);
        // Selection passes from the retired original to its copy.
        const bool selected = e->isSelected();
        e->setSelected(false);
        e->changeUndoState();
        scope.addUndoable(e);
        container->insertEntity(at++, c);
        c->setSelected(selected);
        scope.addUndoable(c);
    }
    container->computeBounds();
    viewRedraw();
    return true;
}
