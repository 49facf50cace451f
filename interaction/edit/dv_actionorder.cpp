/*
 * Reorders or aligns the selection through DV_Modification. The alignment types trigger at once
 * from init(). Lower and raise wait for a left click, highlight the picked entity as the target,
 * and then trigger with it. trigger() clears the highlight, reorders or aligns, steps the status
 * back, and reports the changed list and selection.
 */
#include "interaction/edit/dv_actionorder.h"

#include <QMouseEvent>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_modification.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace os = DV_ToolSupport;

// All debug text is passed as an argument to a fixed "%s" format, so it is never read as a format
// string.
void orderLog(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

// Sets or clears the highlight and redraws the whole view; a null entity does nothing.
void orderHighlight(DV_GraphicView* view, DV_Entity* e, bool on) {
    if (!e) return;
    e->setHighlighted(on);
    if (view) {
        view->drawEntity(e);
        view->redraw(DV_GraphicView::RedrawAll);
    }
}

} // namespace

DV_ActionOrder::DV_ActionOrder(DV_EntityContainer& container, DV_GraphicView& graphicView, int orderType)
    : DV_PreviewActionInterface("Sort Entities", container, graphicView), orderType(orderType) {
    setActionType(DV2::ActionOrderBottom);
}

// Maps each alignment type to the mode number given to the modification. Any other type, lower and
// raise included, gives -1.
int DV_ActionOrder::alignMode(int type) {
    switch (type) {
    case DV2::ActionOrderBottom: return 1;
    case DV2::ActionOrderTop: return 0;
    case DV2::ActionOrderLeft: return 2;
    case DV2::ActionOrderRight: return 3;
    case DV2::ActionOrderZeroPoint: return 4;
    case DV2::ActionOrderCenter: return 5;
    case DV2::ActionOrderHorizontalCenter: return 6;
    case DV2::ActionOrderVerticalCenter: return 7;
    case DV2::ActionOrderIsometricHorizontal: return 8;
    case DV2::ActionOrderIsometricVertical: return 9;
    case DV2::ActionOrderIsometricWidth: return 10;
    case DV2::ActionOrderIsometricHeight: return 11;
    default: return -1;
    }
}

void DV_ActionOrder::init(int s) {
    DV_PreviewActionInterface::init(s);
    target = nullptr;
    // A negative status leaves the tool with no target and nothing triggered.
    if (s < 0) return;
    if (alignMode(orderType) >= 0) {
        trigger();
        return;
    }
    // Picking a target needs free snapping, so any restriction is dropped.
    getSnapMode().restriction = DV2::RestrictNothing;
}

void DV_ActionOrder::trigger() {
    orderLog("DV_ActionOrder::trigger()");
    if (target) {
        orderHighlight(graphicView, target, false);
        // A selected target would be taken out with the selection: the order stays.
        if (!target->isSelected()) {
            // Only selected, unlocked entities are moved.
            QList<DV_Entity*> moving;
            for (DV_Entity* e : *container)
                if (e && e->isSelected() && !e->isLocked()) moving.append(e);
            int index = container->findEntity(target);
            // Raise inserts after the target and lower at the target's index: a target at index 4
            // gives 5 for raise and 4 for lower.
            if (orderType == DV2::ActionOrderRaise) ++index;
            DV_Modification m(container, graphicView, true);
            m.reorder(moving, index);
        }
        target = nullptr;
    } else if (alignMode(orderType) >= 0) {
        DV_AlignData data;
        // The number and the mode are the only fields set here.
        data.number = 0;
        data.mode = alignMode(orderType);
        DV_Modification m(container, graphicView, true);
        m.align(data);
    }
    // Each trigger steps back one status, whichever path ran.
    setStatus(status - 1);
    if (graphicView) graphicView->notifyEntityListChanged(false);
    os::reportSelection(container);
}

void DV_ActionOrder::mouseMoveEvent(QMouseEvent* e) {
    orderLog("DV_ActionOrder::mouseMoveEvent begin");
    if (status == 0) {
        snapFree(e);
        drawSnapIndicator();
    }
    orderLog("DV_ActionOrder::mouseMoveEvent end");
}

void DV_ActionOrder::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && status == 0) {
        DV_Entity* hit = catchEntity(e, DV2::ResolveNone);
        if (hit) {
            target = hit;
            orderHighlight(graphicView, target, true);
            clearSnapIndicator();
            trigger();
            return;
        }
        // A click that hits no entity only shows a message and keeps waiting.
        os::message(tr("No Entity found."));
    } else if (e->button() == Qt::RightButton) {
        clearSnapIndicator();
        // A right click removes any highlight, forgets the target and steps back.
        if (target && target->isHighlighted()) orderHighlight(graphicView, target, false);
        target = nullptr;
        init(status - 1);
        return;
    }
    clearSnapIndicator();
}

void DV_ActionOrder::updateMouseButtonHints() {
    if (status == 0 && alignMode(orderType) < 0)
        os::hints(tr("Choose entity for order"), tr("Cancel"));
    else
        os::hints(QString(), QString());
}

void DV_ActionOrder::updateMouseCursor() { os::setCursor(graphicView, DV2::CadCursor); }
