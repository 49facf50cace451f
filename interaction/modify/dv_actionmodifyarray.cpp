/*
 * Runs the array tool. Init opens the array dialog with slotUpdatePreview as its preview callback.
 * When the dialog is accepted and layOut turns its data into at least one copy, trigger has the
 * modification engine build the array in the drawing. layOut changes a DV_RotateArrayData in
 * place, so the preview always works on a copy of the member data, while init and trigger use the
 * member itself.
 */
#include "interaction/modify/dv_actionmodifyarray.h"

#include <QMouseEvent>

#include <algorithm>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_entitycontainer.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace as = DV_ToolSupport;

} // namespace

DV_ActionModifyRotate2::DV_ActionModifyRotate2(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Rotate Entities around two centers", container, graphicView) {
    data.center1 = DV_Vector(false);
    data.center2 = DV_Vector(false);
    data.xCount = 0;
    data.yCount = 0;
    setActionType(DV2::ActionModifyRotate2);
}

// Works from the centre of the selection box. For type 1, the first centre lies radius away,
// opposite angle1, and the count drops the selection's own position, so 6 gives 5 copies and 1
// gives false. For type 0, both counts are raised to at least 1, and true needs more than one
// position. Other types give false.
bool DV_ActionModifyRotate2::layOut(DV_RotateArrayData& d, const DV_EntityContainer& container) {
    const std::vector<DV_Vector> box = container.selectionBox();
    const DV_Vector centre = (box[0] + box[1]) * 0.5;
    if (d.arrayType == 1) {
        d.center1 = centre - DV_Vector::polar(d.radius, DV_Math::correctAngle(d.angle1));
        d.center2 = centre;
        d.number -= 1; // the selection itself is one of the positions
        d.angle1 = d.stepAngle;
        return d.number > 0;
    }
    if (d.arrayType == 0) {
        d.xCount = std::max(1, d.xCount);
        d.yCount = std::max(1, d.yCount);
        if (d.spacingBetweenGraphics) {
            // Gaps between the boxes become distances between the positions.
            const double w = box[1].x - box[0].x;
            const double h = box[1].y - box[0].y;
            d.xSpacing += d.xSpacing > 0.0 ? w : -w;
            d.ySpacing += d.ySpacing > 0.0 ? h : -h;
        }
        return d.xCount > 1 || d.yCount > 1;
    }
    return false;
}

void DV_ActionModifyRotate2::init(int s) {
    DV_PreviewActionInterface::init(s);
    if (s < 0) return;
    setStatus(0);
    const bool accepted = as::ui()->requestLaserArrayDialog(data, [this] { slotUpdatePreview(); });
    if (accepted && layOut(data, *container)) {
        trigger();
        return;
    }
    // A cancelled dialog or a grid with a single position moves the status on and ends the select
    // actions. Grid, circular and cancelled all finish, while an accepted dialog of another type
    // leaves the tool running.
    if (!accepted || data.arrayType == 0) {
        setStatus(status + 1);
        if (graphicView) graphicView->killSelectActions();
    }
    if (data.arrayType == 0 || data.arrayType == 1 || !accepted) finish(false);
}

void DV_ActionModifyRotate2::slotUpdatePreview() {
    DV_RotateArrayData d = data;
    // Works on a copy because layOut changes the data; nothing is shown when the copy gives no
    // array.
    if (!container || !layOut(d, *container)) return;
    // The engine lays the array out on copies of the selection, exactly as it will in the
    // drawing; the copies it makes are what the preview shows. No groups: they are blocks.
    d.isGroupEntities = false;
    DV_EntityContainer scratch(nullptr, true);
    for (DV_Entity* e : *container) {
        if (!e || !e->isVisible() || !e->isSelected() || e->isLocked()) continue;
        DV_Entity* c = e->clone();
        c->setParentPointer(&scratch);
        scratch.DV_EntityContainer::addEntity(c);
    }
    // The first sources entries are taken as the clones and deleted, and every later entry goes to
    // the preview as an array copy.
    const unsigned sources = scratch.count();
    DV_Modification m(&scratch, nullptr, false);
    m.rotateArray(d);
    deletePreview();
    // The copies are taken over all at once: removing them one by one would recompute the
    // scratch bounds after each.
    const std::vector<DV_Entity*> all(scratch.getEntityList().begin(), scratch.getEntityList().end());
    scratch.setOwner(false);
    scratch.clear();
    scratch.setOwner(true);
    for (unsigned i = 0; i < sources && i < all.size(); ++i) delete all[i];
    for (std::size_t i = sources; i < all.size(); ++i) preview->addEntity(all[i]);
    drawPreview();
}

void DV_ActionModifyRotate2::trigger() {
    DV_DEBUG::instance()->printDebug("DV_ActionModifyRotate2::trigger()");
    deletePreview();
    // Unlike the preview, this engine works on the drawing itself, with the view.
    DV_Modification m(container, graphicView, true);
    m.rotateArray(data);
    setStatus(status + 1);
    if (graphicView) {
        graphicView->killSelectActions();
        graphicView->notifyEntityListChanged(true);
    }
    finish(false);
    as::reportSelection(container);
}

// Mouse movement does nothing, because the preview follows the dialog and not the cursor.
void DV_ActionModifyRotate2::mouseMoveEvent(QMouseEvent*) {}

void DV_ActionModifyRotate2::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        deletePreview();
        init(status - 1);
    }
}

// Coordinates and commands are ignored, since the dialog is the only input.
void DV_ActionModifyRotate2::coordinateEvent(DV_CoordinateEvent*) {}
void DV_ActionModifyRotate2::commandEvent(DV_CommandEvent*) {}
QStringList DV_ActionModifyRotate2::getAvailableCommands() { return {}; }
void DV_ActionModifyRotate2::updateMouseButtonHints() {}
void DV_ActionModifyRotate2::updateMouseCursor() { as::setCursor(graphicView, DV2::CadCursor); }
