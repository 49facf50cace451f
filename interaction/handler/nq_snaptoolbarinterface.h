#pragma once
// What the action handler uses of the snap tool bar of the main window.

#include "interaction/input/dv_snapper.h"

class NQ_SnapToolBarInterface {
public:
    virtual ~NQ_SnapToolBarInterface() = default;
    // The mode its buttons show.
    virtual DV_SnapMode getSnaps() const = 0;
    // Sets the buttons to show the mode; nothing when they show it already.
    virtual void setSnaps(const DV_SnapMode& mode) = 0;
    // Checks or unchecks the "LockRelativeZero" button.
    virtual void setLockRelativeZeroChecked(bool on) = 0;
};
