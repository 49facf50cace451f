/*
 * Runs the one-shot edit, file, option and relative-zero commands. Most of these tools call
 * trigger() straight from init() and finish at once, while paste and set-relative-zero wait for a
 * point from the mouse or a coordinate event before triggering. Changes to the drawing go through
 * a DV_Modification built on the container and view. Each tool then redraws, tells the view where
 * the entity list changed, and reports the selection. Copy and paste meet through the clipboard:
 * copy stores entities about the selection's centre, and paste centres the clipboard's bounding
 * box on the picked point.
 */
#include "interaction/edit/dv_actionedit.h"

#include <QMouseEvent>
#include <QtGlobal>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_clipboard.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_modification.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace ed = DV_ToolSupport;

} // namespace

// ---- copy and cut ----

DV_ActionEditCopy::DV_ActionEditCopy(bool copy, DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Edit Copy", container, graphicView), cut(!copy), referencePoint(new DV_Vector(false)) {
    setActionType(copy ? DV2::ActionEditCopy : DV2::ActionEditCut);
}

DV_ActionEditCopy::~DV_ActionEditCopy() = default;

void DV_ActionEditCopy::init(int) {
    // Copies are always taken about the centre of the selection: no point is asked for.
    DV_ActionInterface::init(1);
    // The box holds two opposite corners and their midpoint becomes the reference point, so
    // corners (0,0) and (10,4) give (5,2). Status 1, set just above, makes the move handler clear
    // the snap indicator and leaves the hints blank.
    const std::vector<DV_Vector> box = container->selectionBox();
    *referencePoint = (box[0] + box[1]) * 0.5;
    trigger();
}

void DV_ActionEditCopy::trigger() {
    // copy() is told whether to cut, so this one path serves both commands.
    DV_Modification m(container, graphicView, true);
    m.copy(*referencePoint, cut);
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawAll);
        // The entity list is told of a change only for a cut.
        if (cut) graphicView->notifyEntityListChanged(false);
    }
    // The tool finishes before the view's selection tools are ended and the selection is reported.
    finish(false);
    if (graphicView) graphicView->killSelectActions();
    ed::reportSelection(container);
}

void DV_ActionEditCopy::mouseMoveEvent(QMouseEvent* e) {
    // While no reference point is taken the cursor snaps; after that the snap indicator is
    // cleared.
    if (status == 0)
        snapPoint(e);
    else
        clearSnapIndicator();
}

void DV_ActionEditCopy::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // A left click snaps and hands the point on as a coordinate event, so clicked and typed
        // points take the same path. A right click steps the status back through init().
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        init(status - 1);
    }
}

void DV_ActionEditCopy::coordinateEvent(DV_CoordinateEvent* e) {
    // Only stores the point. A null event keeps the previous one.
    if (e) *referencePoint = e->getCoordinate();
}

void DV_ActionEditCopy::updateMouseButtonHints() {
    if (status == 0)
        ed::hints(tr("Specify reference point"), tr("Cancel"));
    else
        ed::hints(QString(), QString());
}

void DV_ActionEditCopy::updateMouseCursor() { ed::setCursor(graphicView, DV2::CadCursor); }

// ---- paste ----

DV_ActionEditPaste::DV_ActionEditPaste(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Edit Paste", container, graphicView), targetPoint(new DV_Vector(false)) {
    setActionType(DV2::ActionEditPaste);
}

DV_ActionEditPaste::~DV_ActionEditPaste() = default;

void DV_ActionEditPaste::init(int s) { DV_PreviewActionInterface::init(s); }

void DV_ActionEditPaste::trigger() {
    // The preview that follows the cursor is removed first, so it does not stay on screen after
    // the paste.
    deletePreview();
    DV_Modification m(container, graphicView, true);
    // Pastes at the stored target point. selectAll(false) then runs over the container, and the
    // list is notified with true, unlike copy's false.
    m.paste(DV_PasteData(*targetPoint, 1.0, 0.0, false, QString()));
    DV_SelectionOps ops(container, graphicView);
    ops.selectAll(false);
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(true);
    }
    finish(false);
}

void DV_ActionEditPaste::mouseMoveEvent(QMouseEvent* e) {
    // Only the first step follows the mouse, and the preview is rebuilt from the clipboard on
    // every move.
    if (status != 0) return;
    *targetPoint = snapPoint(e);
    deletePreview();
    DV_Graphic* clip = DV_Clipboard::instance()->getGraphic();
    preview->addAllFrom(*clip);
    preview->computeBounds();
    // The copy was taken about the centre of the selection: it lands with that centre here.
    const DV_Vector centre = (preview->getMin() + preview->getMax()) * 0.5;
    // Shifting by target minus centre puts the box centre on the cursor: a box from (0,0) to
    // (20,10) with the target at (50,50) moves by (40,45).
    preview->move(*targetPoint - centre);
    if (graphic) {
        // The factor converts one clipboard unit into the drawing's unit; a clipboard in inches
        // shown in a millimetre drawing gets 25.4. Scaling about the target keeps the centre where
        // the move put it.
        const double f = DV_Units::convert(1.0, clip->getUnit(), graphic->getUnit());
        preview->scale(*targetPoint, DV_Vector(f, f));
    }
    drawPreview();
}

void DV_ActionEditPaste::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        init(status - 1);
    }
}

void DV_ActionEditPaste::coordinateEvent(DV_CoordinateEvent* e) {
    // A null event is ignored. Any other event sets the target and pastes at once, whether it came
    // from a click or was typed.
    if (!e) return;
    *targetPoint = e->getCoordinate();
    trigger();
}

void DV_ActionEditPaste::updateMouseButtonHints() {
    if (status == 0)
        ed::hints(tr("Set reference point"), tr("Cancel"));
    else
        ed::hints(QString(), QString());
}

void DV_ActionEditPaste::updateMouseCursor() { ed::setCursor(graphicView, DV2::CadCursor); }

// ---- undo and redo ----

DV_ActionEditUndo::DV_ActionEditUndo(bool undo, DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Edit Undo", container, graphicView), undo(undo) {
    setActionType(undo ? DV2::ActionEditUndo : DV2::ActionEditRedo);
}

void DV_ActionEditUndo::init(int s) {
    DV_ActionInterface::init(s);
    trigger();
}

void DV_ActionEditUndo::trigger() {
    // Without a drawing the tool only warns and returns, before finishing.
    if (!graphic) {
        qWarning("undo: graphic is null");
        return;
    }
    // undo() and redo() report whether a step was taken; false means the history was empty in that
    // direction.
    const bool stepped = undo ? graphic->undo() : graphic->redo();
    if (!stepped) ed::message(undo ? tr("Nothing to undo!") : tr("Nothing to redo!"));
    // Block listeners are told in both cases, even when nothing was stepped.
    graphic->notifyBlockListeners();
    // An empty history changed nothing, so the drawing is not marked modified for it.
    if (stepped) graphic->setModified(true);
    // Finishing comes before the list notification, the selection report and the redraw.
    finish(false);
    if (graphicView) graphicView->notifyEntityListChanged(false);
    ed::reportSelection(container);
    if (graphicView) graphicView->redraw(DV_GraphicView::RedrawDrawing);
}

// ---- file tools ----

DV_ActionFileNew::DV_ActionFileNew(DV_EntityContainer& container, DV_GraphicView& graphicView, int actionType)
    : DV_ActionInterface("File New", container, graphicView) {
    setActionType(actionType);
}

void DV_ActionFileNew::init(int s) {
    DV_ActionInterface::init(s);
    trigger();
}

// Finishes at once and leaves the drawing untouched.
void DV_ActionFileNew::trigger() { finish(false); }

DV_ActionFileOpen::DV_ActionFileOpen(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("File Open", container, graphicView) {
    setActionType(DV2::ActionFileOpen);
}

void DV_ActionFileOpen::init(int s) {
    DV_ActionInterface::init(s);
    trigger();
}

void DV_ActionFileOpen::trigger() { finish(false); }

DV_ActionFileSave::DV_ActionFileSave(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("File Save", container, graphicView) {}

void DV_ActionFileSave::init(int s) {
    DV_ActionInterface::init(s);
    trigger();
}

void DV_ActionFileSave::trigger() {
    DV_DEBUG::instance()->printDebug("DV_ActionFileSave::trigger");
    // Saves only when a drawing exists; the tool finishes either way.
    if (graphic) graphic->save(false);
    finish(false);
}

DV_ActionFileSaveAs::DV_ActionFileSaveAs(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Save as", container, graphicView) {
    setActionType(DV2::ActionFileSaveAs);
}

void DV_ActionFileSaveAs::init(int s) {
    DV_ActionInterface::init(s);
    trigger();
}

// The shell's save-as command asks for the name; the tool has none to save under.
void DV_ActionFileSaveAs::trigger() {
    DV_DEBUG::instance()->printDebug("DV_ActionFileSaveAs::trigger");
    finish(false);
}

// ---- drawing options ----

DV_ActionOptionsDrawing::DV_ActionOptionsDrawing(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Drawing Options", container, graphicView) {
    setActionType(DV2::ActionOptionsDrawing);
}

void DV_ActionOptionsDrawing::init(int s) {
    DV_ActionInterface::init(s);
    trigger();
}

void DV_ActionOptionsDrawing::trigger() {
    if (graphic) {
        // The dialog is asked for with the drawing; the refreshes below follow whatever it
        // changed. With no drawing the tool just finishes.
        ed::ui()->requestOptionsDrawingDialog(*graphic);
        // A changed unit or precision shows at once.
        ed::ui()->updateCoordinateWidget(DV_Vector(0.0, 0.0), DV_Vector(0.0, 0.0), true);
        if (graphicView) {
            // The grid and the drawing are redrawn separately, and the list is notified with true.
            graphicView->redraw(DV_GraphicView::RedrawGrid);
            graphicView->redraw(DV_GraphicView::RedrawDrawing);
            graphicView->notifyEntityListChanged(true);
        }
    }
    finish(false);
}

// ---- relative zero ----

DV_ActionSetRelativeZero::DV_ActionSetRelativeZero(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Set the relative Zero", container, graphicView), point(new DV_Vector(false)) {
    setActionType(DV2::ActionSetRelativeZero);
}

DV_ActionSetRelativeZero::~DV_ActionSetRelativeZero() = default;

void DV_ActionSetRelativeZero::trigger() {
    // The point starts invalid, so without a given point nothing moves, but the tool still
    // finishes.
    if (graphicView && point->valid) {
        // Setting it here works even while it is locked, and leaves the lock as it was.
        const bool locked = graphicView->isRelativeZeroLocked();
        graphicView->lockRelativeZero(false);
        graphicView->moveRelativeZero(*point);
        graphicView->lockRelativeZero(locked);
    }
    finish(false);
}

// Moving only snaps; the point is taken on release.
void DV_ActionSetRelativeZero::mouseMoveEvent(QMouseEvent* e) { snapPoint(e); }

void DV_ActionSetRelativeZero::mouseReleaseEvent(QMouseEvent* e) {
    // A right click steps back; any other button takes the snapped point.
    if (e->button() == Qt::RightButton) {
        init(status - 1);
        return;
    }
    DV_CoordinateEvent ce(snapPoint(e));
    coordinateEvent(&ce);
}

void DV_ActionSetRelativeZero::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e) return;
    *point = e->getCoordinate();
    trigger();
    // Hints are refreshed after trigger() has run.
    updateMouseButtonHints();
}

void DV_ActionSetRelativeZero::updateMouseButtonHints() {
    if (status == 0)
        ed::hints(tr("Set relative Zero"), tr("Cancel"));
    else
        ed::hints(QString(), QString());
}

void DV_ActionSetRelativeZero::updateMouseCursor() { ed::setCursor(graphicView, DV2::CadCursor); }

DV_ActionLockRelativeZero::DV_ActionLockRelativeZero(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                                     bool on)
    : DV_ActionInterface("(Un-)lock the relative Zero", container, graphicView), on(on) {}

void DV_ActionLockRelativeZero::init(int s) {
    DV_ActionInterface::init(s);
    // The lock changes once, from init(). trigger() alone does not finish, so the finish here ends
    // the tool.
    trigger();
    finish(false);
}

void DV_ActionLockRelativeZero::trigger() {
    if (graphicView) graphicView->lockRelativeZero(on);
}
