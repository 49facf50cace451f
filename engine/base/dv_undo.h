#pragma once
// The undo history of a document: a list of cycles and a position in it. Cycles are
// opened and closed in nested pairs so that a compound edit records a single step.

#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "engine/base/dv_undocycle.h"
#include "engine/base/dv_undoable.h"

// Receives whether undo and redo are possible after every change of any history.
// The application shell installs one that sets "EditRedo" and then "EditUndo".
using DV_UndoStateHook = std::function<void(bool undoEnabled, bool redoEnabled)>;

class DV_Undo {
public:
    DV_Undo() = default;
    // A copied document shares the cycles of its original.
    DV_Undo(const DV_Undo&) = default;
    DV_Undo& operator=(const DV_Undo&) = default;
    virtual ~DV_Undo();

    virtual int countUndoCycles() const;
    virtual int countRedoCycles() const;
    // An open cycle exists and holds at least one undoable.
    virtual bool hasUndoable() const;
    virtual void startUndoCycle();
    virtual void addUndoable(DV_Undoable* u);
    virtual void endUndoCycle();
    // The owner's hook for an undoable the history gives up for good; a document deletes it
    // when it is undone.
    virtual void removeUndoable(DV_Undoable* u) = 0;
    // Set while an undo scope is open; a document then inserts new children next to the
    // entities they replace.
    virtual void setKeepIdOrder(bool keep) {}

    bool undo();
    bool redo();
    void updateUndoState();
    // Forgets every cycle; no undoable is handed to removeUndoable.
    void clearHistory();
    void dropOldestCycles(int n);

    static void setUndoStateHook(DV_UndoStateHook hook);

    friend std::ostream& operator<<(std::ostream& os, const DV_Undo& undo);

private:
    void trimRedoCycles();

    std::vector<std::shared_ptr<DV_UndoCycle>> m_cycles;
    int m_position = -1;  // last cycle in effect
    std::shared_ptr<DV_UndoCycle> m_openCycle;
    int m_depth = 0;
};

// Opens an undo cycle on a document for the lifetime of the scope. With active false or
// no document it does nothing at all.
class DV_UndoScope {
public:
    DV_UndoScope(DV_Undo* document, bool active = true);
    ~DV_UndoScope();
    DV_UndoScope(const DV_UndoScope&) = delete;
    DV_UndoScope& operator=(const DV_UndoScope&) = delete;

    void addUndoable(DV_Undoable* u);
    bool isActive() const { return m_active; }

private:
    DV_Undo* m_document;
    bool m_active;
};
