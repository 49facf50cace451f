#pragma once
// One undo step: the set of undoables that one edit touched. Undoing or redoing the
// step toggles each member's undone flag. The cycle owns none of them.

#include <iosfwd>
#include <memory>
#include <set>

class DV_Undoable;

class DV_UndoCycle {
public:
    // Cycles are shared between the history, the open cycle and a running undo/redo.
    static std::shared_ptr<DV_UndoCycle> create();

    // Ignores null and anything that is not an entity (kind 1); a second add changes nothing.
    void addUndoable(DV_Undoable* u);
    void removeUndoable(DV_Undoable* u);
    size_t size() const { return m_undoables.size(); }
    // Ordered by pointer value.
    const std::set<DV_Undoable*>& getUndoables() const { return m_undoables; }
    void changeUndoState();

    friend std::ostream& operator<<(std::ostream& os, const DV_UndoCycle& cycle);

private:
    DV_UndoCycle() = default;
    std::set<DV_Undoable*> m_undoables;
};
