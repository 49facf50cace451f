#pragma once
// Base of everything an undo cycle can record. Undo works by flagging: an undone object
// stays alive and only carries DV2::FlagUndone until its owner deletes it.

#include "engine/base/dv_flags.h"

class DV_Undoable : public DV_Flags {
public:
    DV_Undoable() = default;
    ~DV_Undoable() override = default;

    // 0 for a plain undoable, 1 for an entity; only kind 1 is recorded and toggled.
    virtual int undoableKind() const { return 0; }
    // Called after the undone flag changed, with its new value.
    virtual void onUndoStateChanged(bool undone) = 0;
    // Shown in the history's diagnostic dump; entities answer their id.
    virtual int undoableId() const { return 0; }

    // This object's own flag; entities also look at their parents.
    bool isUndone() const;
    void setUndoState(bool undone);
    void changeUndoState();
};
