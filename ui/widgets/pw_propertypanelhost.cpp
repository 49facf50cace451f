/*
 * Holds the default answers of the panel host. instance() returns them until the shell installs
 * its own host through install(). The default replaceEntity swaps entities inside the old entity's
 * document under one undo scope.
 */
#include "ui/widgets/pw_propertypanelhost.h"

#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entity.h"
#include "marking/corelib/vxcorelib.h"
#include "marking/dialogs/pw_markdialogservices.h"

namespace {
PW_PropertyPanelHost* installedPanelHost = nullptr;
} // namespace

PW_PropertyPanelHost::~PW_PropertyPanelHost() = default;

QWidget* PW_PropertyPanelHost::mainWindow() {
    return PW_MarkDialogServices::instance()->mainWindow();
}

void PW_PropertyPanelHost::redrawAll(const DV_Entity* edited) {
    PW_MarkDialogServices::redrawActiveView(edited);
}

void PW_PropertyPanelHost::refreshObjectList() {}

void PW_PropertyPanelHost::notifyDocUpdate() {}

// Does nothing without a document or a new entity. The old entity is deselected and flagged with
// setUndoState(true). The new one is parented to the document, selected and inserted in place.
// Both go into the same undo scope, so one undo step reverses the swap.
void PW_PropertyPanelHost::replaceEntity(DV_Entity* oldEntity, DV_Entity* newEntity) {
    DV_Document* doc = oldEntity ? oldEntity->getDocument() : nullptr;
    if (!doc || !newEntity)
        return;
    DV_UndoScope scope(doc, true);
    oldEntity->setSelected(false);
    oldEntity->setUndoState(true);
    scope.addUndoable(oldEntity);
    newEntity->setParent(doc);
    newEntity->setSelected(true);
    doc->addEntityInPlace(newEntity);
    scope.addUndoable(newEntity);
}

int PW_PropertyPanelHost::axisUnitType() {
    return 0;
}

bool PW_PropertyPanelHost::widenedPorts() {
    // Reads the card884 flag of VXCoreLib.
    return VXCoreLib::instance().card884;
}

PW_PropertyPanelHost* PW_PropertyPanelHost::instance() {
    // The function-local default is created on the first call. install() never replaces it, so
    // passing null falls back to it.
    static PW_PropertyPanelHost defaults;
    return installedPanelHost ? installedPanelHost : &defaults;
}

void PW_PropertyPanelHost::install(PW_PropertyPanelHost* host) {
    installedPanelHost = host;
}
