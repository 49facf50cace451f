/*
 * Keeps the undone state in the DV2::FlagUndone bit of the inherited flags and reports every set
 * or toggle to onUndoStateChanged with the resulting value.
 */
#include "engine/base/dv_undoable.h"

#include "engine/base/dv2.h"

bool DV_Undoable::isUndone() const { return getFlag(DV2::FlagUndone); }

void DV_Undoable::setUndoState(bool undone) {
    if (undone)
        setFlag(DV2::FlagUndone);
    else
        delFlag(DV2::FlagUndone);
    onUndoStateChanged(isUndone());
}

void DV_Undoable::changeUndoState() {
    toggleFlag(DV2::FlagUndone);
    onUndoStateChanged(isUndone());
}
