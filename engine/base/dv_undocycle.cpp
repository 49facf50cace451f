/*
 * Records the entities of one edit in a set ordered by pointer and toggles each one's undone flag
 * when the step is undone or redone. operator<< prints each id, marked with "*" while it is
 * undone.
 */
#include "engine/base/dv_undocycle.h"

#include <ostream>
#include <vector>

#include "engine/base/dv_undoable.h"

std::shared_ptr<DV_UndoCycle> DV_UndoCycle::create() {
    return std::shared_ptr<DV_UndoCycle>(new DV_UndoCycle());
}

void DV_UndoCycle::addUndoable(DV_Undoable* u) {
    // Inserting into the set ignores a second add of the same object.
    if (!u || u->undoableKind() != 1) return;
    m_undoables.insert(u);
}

void DV_UndoCycle::removeUndoable(DV_Undoable* u) { m_undoables.erase(u); }

void DV_UndoCycle::changeUndoState() {
    // Walk a copy: a member's reaction may change this cycle.
    const std::vector<DV_Undoable*> members(m_undoables.begin(), m_undoables.end());
    for (DV_Undoable* u : members) {
        if (u->undoableKind() == 1) u->changeUndoState();
    }
}

std::ostream& operator<<(std::ostream& os, const DV_UndoCycle& cycle) {
    os << " Undo item: " << "\n";
    os << "   Undoable ids: ";
    for (const DV_Undoable* u : cycle.m_undoables) {
        if (u->undoableKind() == 1)
            os << u->undoableId() << (u->isUndone() ? "*" : "") << " ";
        else
            os << "|";
    }
    return os;
}
