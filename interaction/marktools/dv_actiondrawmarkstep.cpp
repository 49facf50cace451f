/*
 * Shared base for tools that drop one marking step per point. The mouse only moves the snap
 * indicator. A left click is turned into a coordinate event, so clicks and typed points take the
 * same path: the point is stored and trigger runs. trigger asks the subclass's createStep for the
 * entity, adds it on the active layer, makes it the only selection and records it in its own undo
 * cycle. Subclasses supply createStep and a translation context: the clock tool uses a fixed
 * delay, and the IO-control tool uses a kind that its constructor checks.
 */
#include "interaction/marktools/dv_actiondrawmarkstep.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_document.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"

namespace {

constexpr int kCadCursor = 18;

DV_DialogFactoryInterface* factory() {
    return DV_DialogFactory::instance()->getFactoryObject();
}

} // namespace

// ---- shared placing ----

DV_ActionDrawMarkStep::DV_ActionDrawMarkStep(const char* name, DV_EntityContainer& container,
                                             DV_GraphicView& graphicView)
    : DV_PreviewActionInterface(name, container, graphicView) {}

DV_ActionDrawMarkStep::~DV_ActionDrawMarkStep() = default;

void DV_ActionDrawMarkStep::mouseMoveEvent(QMouseEvent* e) {
    // Only the snap indicator follows the mouse; a step has no preview.
    if (e)
        snapPoint(e);
}

// The right button calls init with the status reduced by one, so from status 0 init receives -1.
void DV_ActionDrawMarkStep::mouseReleaseEvent(QMouseEvent* e) {
    if (!e)
        return;
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        init(getStatus() - 1);
    }
}

void DV_ActionDrawMarkStep::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e)
        return;
    point = e->getCoordinate();
    trigger();
}

void DV_ActionDrawMarkStep::commandEvent(DV_CommandEvent* e) {
    if (!e)
        return;
    // Lower-cased so that "HELP" and "help" both match; only help is accepted, and any other
    // command is left unaccepted for the caller.
    const QString c = e->getCommand().toLower();
    if (checkCommand("help", c)) {
        factory()->commandMessage(availableCommandsMessage() + getAvailableCommands().join(", "));
        e->accept();
    }
}

// Empty, so help prints availableCommandsMessage() with no command names after it.
QStringList DV_ActionDrawMarkStep::getAvailableCommands() {
    return {};
}

void DV_ActionDrawMarkStep::trigger() {
    // An invalid point means no click or typed coordinate has arrived yet, so nothing is placed.
    if (!point.valid || !container)
        return;
    // The result is dereferenced without a check, so createStep must return a non-null entity.
    DV_Entity* step = createStep(point);
    step->setLayerToActive();
    container->addEntity(step);
    // All earlier selection is cleared so that the new step is the only selected entity.
    DV_SelectionOps(container, graphicView).selectAll(false);
    step->setSelected(true);
    // With no document, no undo cycle is opened and the step is added with no undo record.
    if (document) {
        DV_UndoScope scope(document);
        scope.addUndoable(step);
    }
    if (graphicView) {
        graphicView->notifyEntityListChanged(true);
        graphicView->redraw(DV_GraphicView::RedrawOverlay | DV_GraphicView::RedrawDrawing);
    }
    // Ready for the next location; the relative zero stays where it was.
}

void DV_ActionDrawMarkStep::updateMouseButtonHints() {
    // Status 0 is the only state that shows hints; every other status clears the mouse widget.
    if (getStatus() == 0)
        factory()->updateMouseWidget(QCoreApplication::translate(trContext(), "Specify location"),
                                     QCoreApplication::translate(trContext(), "Cancel"));
    else
        factory()->updateMouseWidget(QString(), QString());
}

void DV_ActionDrawMarkStep::updateMouseCursor() {
    if (graphicView)
        graphicView->setMouseCursor(kCadCursor);
}

// ---- clock ----

DV_ActionDrawClock::DV_ActionDrawClock(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawMarkStep("Draw Clock", container, graphicView) {
    setActionType(DV2::ActionDrawClock);
}

DV_Entity* DV_ActionDrawClock::createStep(const DV_Vector& p) {
    return new DV_Clock(container, DV_ClockData(p, newDelay));
}

// ---- IO control ----

DV_ActionDrawIOControl::DV_ActionDrawIOControl(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                               int kind)
    : DV_ActionDrawMarkStep("Draw IOControl", container, graphicView),
      m_kind(kind >= DV_IOControl::Input && kind <= DV_IOControl::AxisXY ? kind : DV_IOControl::Input) {
    // m_kind is already clamped at this point, so a kind of 7 or -1 arrives here as Input and
    // reports the input action type.
    setActionType(actionTypeOfKind(m_kind));
}

// Input, and any value outside the three named cases, maps to the input action type.
int DV_ActionDrawIOControl::actionTypeOfKind(int kind) {
    switch (kind) {
    case DV_IOControl::Output:
        return DV2::ActionDrawIOControlOutput;
    case DV_IOControl::Axis:
        return DV2::ActionDrawIOControlAxis;
    case DV_IOControl::AxisXY:
        return DV2::ActionDrawIOControlAxisXY;
    default:
        return DV2::ActionDrawIOControlInput;
    }
}

DV_Entity* DV_ActionDrawIOControl::createStep(const DV_Vector& p) {
    const QString text = QCoreApplication::translate(trContext(), "Waiting input port...");
    // Mode 3 is a low output pulse; an input step gets the high pulse instead, one of the two
    // modes an input can actually wait for.
    const int mode = m_kind == DV_IOControl::Input ? 0 : 3;
    // The step takes the localized waiting text and the mode chosen above; the remaining arguments
    // are the same for every new IO step.
    return new DV_IOControl(container, DV_IOControlData(p, 1, m_kind, mode, 1000, text, 10.0, 10.0, 2, 1, 4));
}
