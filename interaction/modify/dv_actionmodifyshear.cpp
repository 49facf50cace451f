/*
 * Implements the shear tool declared in its header. init asks the dialog factory for the angles
 * straight away and either triggers or ends the tool. trigger checks both angles, shears the
 * selection through DV_Modification, then ends the tool and refreshes the selection widget whether
 * or not anything changed. The factory object is fetched anew on each use through shearFactory.
 */
#include "interaction/modify/dv_actionmodifyshear.h"

#include <QCoreApplication>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_modification.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"

namespace {

// The view's cursor number for the modifying tools.
constexpr int kModifyCursor = 18;

DV_DialogFactoryInterface* shearFactory() {
    return DV_DialogFactory::instance()->getFactoryObject();
}

} // namespace

DV_ActionModifyShear::DV_ActionModifyShear(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Shear", container, graphicView), data(new DV_ShearData) {
    setActionType(DV2::ActionModifyShear);
}

DV_ActionModifyShear::~DV_ActionModifyShear() = default;

int DV_ActionModifyShear::rtti() const {
    return DV2::ActionModifyShear;
}

void DV_ActionModifyShear::init(int status) {
    // The tool draws no preview, so the preview base's step is skipped.
    DV_ActionInterface::init(status);
    // A negative status, or a tool that has already finished, opens no dialog.
    if (status < 0 || isFinished())
        return;
    // On accept, trigger ends the tool itself; on cancel, the select actions are dropped and the
    // tool ends with nothing changed.
    if (shearFactory()->requestShearDialog(*data)) {
        trigger();
        return;
    }
    if (graphicView)
        graphicView->killSelectActions();
    finish(false);
}

void DV_ActionModifyShear::trigger() {
    DV_DEBUG::instance()->printDebug("DV_ActionModifyShear::trigger()");
    if (!DV_Modification::shearAngleUsable(data->angleX) ||
        !DV_Modification::shearAngleUsable(data->angleY)) {
        // A slant of 90 degrees sends every point off to infinity: tell the user, change nothing.
        shearFactory()->commandMessage(QCoreApplication::translate(
            "DV_ActionModifyShear", "Shear angle too close to 90 degrees, nothing sheared"));
    } else if (container && container->countSelected() > 0) {
        DV_Modification m(container, graphicView, true);
        m.shear(*data);
    }
    if (graphicView)
        graphicView->killSelectActions();
    finish(false);
    if (container)
        shearFactory()->updateSelectionWidget(int(container->countSelected()), container->selectedLength());
}

void DV_ActionModifyShear::updateMouseButtonHints() {
    shearFactory()->updateMouseWidget(QString(), QString());
}

void DV_ActionModifyShear::updateMouseCursor() {
    if (graphicView)
        graphicView->setMouseCursor(kModifyCursor);
}

// Only stores the angles; nothing is sheared until trigger runs.
void DV_ActionModifyShear::setAngles(double angleX, double angleY) {
    data->angleX = angleX;
    data->angleY = angleY;
}
