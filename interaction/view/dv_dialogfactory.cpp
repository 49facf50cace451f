/*
 * Implements the singleton that hands out the dialog factory, and the adapter's two block
 * requests. The instance is built on first use and then lives for the rest of the process.
 * getFactoryObject falls back to the built-in adapter whenever no factory is installed, while
 * commandMessage does not.
 */
#include "interaction/view/dv_dialogfactory.h"

#include "engine/base/dv_debug.h"

DV_BlockData DV_DialogFactoryAdapter::requestNewBlockDialog(DV_BlockList*) {
    // Empty name and invalid base point: callers take it as a cancelled dialog.
    return DV_BlockData(QString(), DV_Vector(false), false);
}

DV_BlockData DV_DialogFactoryAdapter::requestBlockAttributesDialog(DV_BlockList*) {
    return DV_BlockData(QString(), DV_Vector(false), false);
}

DV_DialogFactory::DV_DialogFactory() {
    DV_DEBUG::instance()->printDebug("DV_DialogFacgory::DV_DialogFactory");
    DV_DEBUG::instance()->printDebug("DV_DialogFacgory::DV_DialogFactory: OK");
}

DV_DialogFactory* DV_DialogFactory::instance() {
    // Function-local static: thread-safe first construction, never destroyed.
    static DV_DialogFactory* factory = new DV_DialogFactory();
    return factory;
}

void DV_DialogFactory::setFactoryObject(DV_DialogFactoryInterface* object) {
    DV_DEBUG::instance()->printDebug("DV_DialogFactory::setFactoryObject");
    factoryObject = object;
    DV_DEBUG::instance()->printDebug("DV_DialogFactory::setFactoryObject: OK");
}

DV_DialogFactoryInterface* DV_DialogFactory::getFactoryObject() {
    // The adapter is a member and lives as long as the singleton, so the pointer returned here is
    // never null.
    return factoryObject ? factoryObject : &adapter;
}

void DV_DialogFactory::commandMessage(const QString& text) {
    DV_DEBUG::instance()->printDebug("DV_DialogFactory::commandMessage");
    if (factoryObject)
        factoryObject->commandMessage(text);
}
