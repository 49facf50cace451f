/*
 * Base for tools that place a single generator object. On each mouse move, the old preview is
 * dropped and makeObject builds a default object at the snapped point into the preview. A left
 * click calls the subclass's trigger, which builds a real object at the last snapped point, adds
 * it to the container inside one undo cycle and ends the tool. The scale-plate tool also opens the
 * settings dialog on the placed plate and keeps an edited clone if the dialog is confirmed. The
 * screw tool keeps the default object as it was placed.
 */
#include "interaction/marktools/dv_actionplacegenerator.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include "engine/entities/dv_document.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/input/dv_preview.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"
#include "marking/objects/dv_scaleplate.h"
#include "marking/objects/dv_screw.h"

namespace {

constexpr int kCrossCursor = 2;

DV_DialogFactoryInterface* placeFactory() {
    return DV_DialogFactory::instance()->getFactoryObject();
}

} // namespace

// ---- shared placing ----

DV_ActionPlaceGenerator::DV_ActionPlaceGenerator(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                                 int type)
    : DV_PreviewActionInterface("Add node", container, graphicView) {
    setActionType(type);
}

DV_ActionPlaceGenerator::~DV_ActionPlaceGenerator() = default;

void DV_ActionPlaceGenerator::init(int s) {
    DV_ActionInterface::init(s);
}

void DV_ActionPlaceGenerator::mouseMoveEvent(QMouseEvent* e) {
    if (!e)
        return;
    // The old preview is removed first so that only one object follows the cursor.
    deletePreview();
    // The insertion point is stored even when there is no preview, so a later click still places
    // the object at the last snapped position.
    m_insert = snapPoint(e);
    if (!container || !preview)
        return;
    preview->addEntity(makeObject());
    drawPreview();
}

void DV_ActionPlaceGenerator::mouseReleaseEvent(QMouseEvent* e) {
    if (!e)
        return;
    // The left button places at the point stored by the last move, not at the release position.
    if (e->button() == Qt::LeftButton)
        trigger();
    else if (e->button() == Qt::RightButton)
        init(getStatus() - 1);
}

void DV_ActionPlaceGenerator::updateMouseCursor() {
    if (graphicView)
        graphicView->setMouseCursor(kCrossCursor);
}

// ---- scale plate ----

DV_ActionScalePlateAdd::DV_ActionScalePlateAdd(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionPlaceGenerator(container, graphicView, DV2::ActionDrawScalePlate) {}

DV_EntityContainer* DV_ActionScalePlateAdd::makeObject() const {
    auto* plate = new DV_ScalePlate(container);
    plate->setTransformOffset(m_insert);
    plate->update();
    return plate;
}

void DV_ActionScalePlateAdd::trigger() {
    if (!container)
        return;
    {
        // The undo scope sits in its own block so the cycle is closed before finish ends the tool.
        DV_UndoScope scope(document);
        DV_PreviewActionInterface::trigger();
        auto* plate = static_cast<DV_ScalePlate*>(makeObject());
        container->addEntity(plate);
        // Bounds are recomputed after the add so that the container's extent includes the new
        // plate before the redraw.
        container->computeBounds();
        if (graphicView)
            graphicView->redraw(DV_GraphicView::RedrawDrawing);
        if (placeFactory()->requestModifyEntityDialog(plate)) {
            // The placed plate only stood in for the dialog: the edited copy takes its place
            // and alone goes to the undo cycle, so one undo removes the plate, not just the edit.
            DV_Entity* edited = plate->clone();
            // The clone becomes the only selected entity, the placed plate leaves the container,
            // and the clone takes its place, so exactly one plate remains.
            DV_SelectionOps(container, graphicView).selectAll(false);
            edited->setSelected(true);
            container->removeEntity(plate);
            container->addEntity(edited);
            scope.addUndoable(edited);
            container->computeBounds();
            if (graphicView) {
                graphicView->redraw(DV_GraphicView::RedrawDrawing);
                graphicView->notifyEntityListChanged(true);
            }
        } else {
            // A cancelled dialog keeps the default plate as placed; unlike the edited path, this
            // plate is not made the selection.
            scope.addUndoable(plate);
        }
    }
    finish(false);
}

void DV_ActionScalePlateAdd::updateMouseButtonHints() {
    placeFactory()->updateMouseWidget(
        QCoreApplication::translate("DV_ActionScalePlateAdd", "confirm insert point"),
        QCoreApplication::translate("DV_ActionScalePlateAdd", "Cancel"));
}

// ---- screw ----

DV_ActionScrewAdd::DV_ActionScrewAdd(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionPlaceGenerator(container, graphicView, DV2::ActionDrawScrew) {}

DV_EntityContainer* DV_ActionScrewAdd::makeObject() const {
    auto* screw = new DV_Screw(container);
    screw->setTransformOffset(m_insert);
    screw->update();
    return screw;
}

void DV_ActionScrewAdd::trigger() {
    if (!container)
        return;
    {
        // As with the scale plate, the block closes the undo cycle before finish runs.
        DV_UndoScope scope(document);
        DV_PreviewActionInterface::trigger();
        DV_EntityContainer* screw = makeObject();
        // The screw is registered with the undo cycle before it is selected and added to the
        // container.
        scope.addUndoable(screw);
        // Clearing the selection first leaves the new screw as the only selected entity.
        DV_SelectionOps(container, graphicView).selectAll(false);
        screw->setSelected(true);
        container->addEntity(screw);
        if (graphicView) {
            graphicView->notifyEntityListChanged(true);
            graphicView->redraw(DV_GraphicView::RedrawDrawing);
        }
    }
    finish(false);
}

void DV_ActionScrewAdd::updateMouseButtonHints() {
    placeFactory()->updateMouseWidget(QString::fromUtf8("指定插入点"),
                                      QCoreApplication::translate("DV_ActionScrewAdd", "Cancel"));
}
