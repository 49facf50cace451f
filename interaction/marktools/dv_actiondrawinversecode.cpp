/*
 * Collects the visible, selected, unlocked MText entities whose font is a barcode font and
 * replaces each one with a clone whose inverse setting is changed, all inside one undo cycle. init
 * runs trigger once and then ends the tool, so the tool never waits for input. If there is no
 * container, nothing happens; if no barcode text is selected, only a command message is shown.
 * switched counts the texts handled by the last run and is reset at the start of every trigger.
 */
#include "interaction/marktools/dv_actiondrawinversecode.h"

#include <QCoreApplication>
#include <QList>

#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/text/dv_mtext.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"

DV_ActionDrawInversecode::DV_ActionDrawInversecode(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("DrawInversecode", container, graphicView) {
    setActionType(DV2::ActionDrawInversecode);
}

DV_ActionDrawInversecode::~DV_ActionDrawInversecode() = default;

// A negative status is the cancel path, and a finished tool must not run again, so both return
// before trigger.
void DV_ActionDrawInversecode::init(int status) {
    DV_ActionInterface::init(status);
    if (status < 0 || isFinished())
        return;
    trigger();
    finish(false);
}

void DV_ActionDrawInversecode::trigger() {
    // Reset first, so switchedCount reads 0 after an early return for a missing container or no
    // barcode text.
    switched = 0;
    if (!container)
        return;
    QList<DV_MText*> codes;
    for (DV_Entity* e : container->getEntityList()) {
        if (!e || !e->isVisible() || !e->isSelected() || e->isLocked() || e->entityType() != DV2::EntityMText)
            continue;
        auto* text = static_cast<DV_MText*>(e);
        if (text->isBarcodeFont())
            codes << text;
    }
    if (codes.isEmpty()) {
        DV_DialogFactory::instance()->getFactoryObject()->commandMessage(
            QCoreApplication::translate("DV_ActionDrawInversecode", "No barcode text selected"));
        return;
    }
    // Each text is replaced by a switched copy so that one undo brings every original back.
    DV_UndoScope scope(document, document != nullptr);
    for (DV_MText* original : codes) {
        auto* copy = static_cast<DV_MText*>(original->clone());
        // The copy's inverse flag is the negation of the original's barcode border flag, and
        // update is called after it is set.
        copy->setInverse(!original->barcodeParams().style.drawBorder);
        copy->update();
        container->addEntity(copy);
        copy->setSelected(true);
        original->setSelected(false);
        // The original stays in the list but is marked undone; registering both it and the copy
        // lets one undo swap them back.
        original->setUndoState(true);
        scope.addUndoable(original);
        scope.addUndoable(copy);
        ++switched;
    }
    if (graphicView) {
        graphicView->notifyEntityListChanged(true);
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
    }
}
