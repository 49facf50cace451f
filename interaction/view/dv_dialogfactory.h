#pragma once
// Process-wide holder of the window layer's dialog factory. Callers always get an object:
// the installed one, or the built-in adapter that declines everything.

#include <QString>

#include "interaction/view/dv_dialogfactoryadapter.h"

class DV_DialogFactory {
public:
    static DV_DialogFactory* instance();

    // Not owned; null returns the system to the adapter.
    void setFactoryObject(DV_DialogFactoryInterface* object);
    // Never null.
    DV_DialogFactoryInterface* getFactoryObject();
    // Reaches only an installed object; without one the text is dropped.
    void commandMessage(const QString& text);

    virtual ~DV_DialogFactory() = default;

private:
    DV_DialogFactory();
    DV_DialogFactory(const DV_DialogFactory&) = delete;
    DV_DialogFactory& operator=(const DV_DialogFactory&) = delete;

    DV_DialogFactoryInterface* factoryObject = nullptr;
    DV_DialogFactoryAdapter adapter;
};
