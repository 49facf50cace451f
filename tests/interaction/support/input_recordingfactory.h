/*
 * Installs itself as the dialog factory for its lifetime and uninstalls itself on destruction.
 * While installed, it collects each command message, the last absolute and relative coordinates
 * with a count of updates, and counts of option panels shown and hidden.
 */
#pragma once
// A dialog factory for the input tests that records what core code sends to the user.

#include <QStringList>

#include "interaction/view/dv_dialogfactory.h"

class InputRecordingFactory : public DV_DialogFactoryAdapter {
public:
    InputRecordingFactory() { DV_DialogFactory::instance()->setFactoryObject(this); }
    ~InputRecordingFactory() override { DV_DialogFactory::instance()->setFactoryObject(nullptr); }

    void commandMessage(const QString& message) override { messages << message; }
    void updateCoordinateWidget(const DV_Vector& abs, const DV_Vector& rel, bool) override {
        lastAbs = abs;
        lastRel = rel;
        ++coordinateUpdates;
    }
    void requestOptions(DV_ActionInterface*, bool on, bool) override {
        if (on) ++optionsShown;
        else ++optionsHidden;
    }

    QStringList messages;
    // Both coordinates start as DV_Vector(false), so a test can tell whether any coordinate update
    // has arrived.
    DV_Vector lastAbs{false};
    DV_Vector lastRel{false};
    int coordinateUpdates = 0;
    int optionsShown = 0;
    int optionsHidden = 0;
};
