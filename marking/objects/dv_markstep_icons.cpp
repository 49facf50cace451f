// The clock and IO-control steps: construction, clones and their process-wide icons.

#include <QImage>

#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"
#include "marking/objects/dv_markobjects.h"

namespace {

// Loads an icon once; a later call retries only while the image is still empty.
const QImage& iconFrom(QImage& slot, const char* resource) {
    // install() runs first so that the resource is registered before the image is read from it; a
    // failed load leaves the slot null, and the next call tries again.
    if (slot.isNull()) {
        DV_MarkObjects::install();
        slot = QImage(QString::fromLatin1(resource));
    }
    return slot;
}

// Process-wide image shared by every clock step.
QImage& clockSlot() {
    static QImage img;
    return img;
}

// Process-wide images shared by all IO-control steps: slot 0 holds the input icon, 1 the output
// icon, 2 the axis icon.
QImage& ioSlot(int i) {
    static QImage imgs[3];
    return imgs[i];
}

} // namespace

// ---- clock ----

const char* const DV_Clock::iconResource = ":/res/vxqico/timedelayer.svg";

DV_Clock::DV_Clock(DV_EntityContainer* parent, const DV_ClockData& d) : DV_MarkStep(parent), data(d) {
    // Loading here makes the icon ready before the first draw.
    clockIcon();
    computeBounds();
}

DV_Clock::~DV_Clock() = default;

DV_Entity* DV_Clock::clone() const {
    auto* c = new DV_Clock(*this);
    c->initId();
    return c;
}

const QImage& DV_Clock::clockIcon() { return iconFrom(clockSlot(), iconResource); }

// The slot is returned even when loading failed; drawIcon draws nothing for a null image.
const QImage* DV_Clock::icon() const { return &clockSlot(); }

// ---- IO control ----

const char* const DV_IOControl::inputIconResource = ":/res/vxqico/inputpoint.svg";
const char* const DV_IOControl::outputIconResource = ":/res/vxqico/outputpoint.svg";
const char* const DV_IOControl::axisIconResource = ":/res/vxqico/motionaxis.svg";

DV_IOControl::DV_IOControl(DV_EntityContainer* parent, const DV_IOControlData& d)
    : DV_MarkStep(parent), data(d) {
    // All three icons are loaded up front, whatever kind this step is.
    iconFrom(ioSlot(0), inputIconResource);
    iconFrom(ioSlot(1), outputIconResource);
    iconFrom(ioSlot(2), axisIconResource);
    computeBounds();
}

DV_IOControl::~DV_IOControl() = default;

DV_Entity* DV_IOControl::clone() const {
    auto* c = new DV_IOControl(*this);
    c->initId();
    return c;
}

// Any control type other than Input or Output gets the axis icon.
const QImage& DV_IOControl::iconForKind(int controlType) {
    switch (controlType) {
    case Input: return ioSlot(0);
    case Output: return ioSlot(1);
    default: return ioSlot(2);
    }
}
