/*
 * Implements the selection tools. DV_ActionSelect sits in front of a follow-up tool: its init
 * pushes a DV_ActionSelectSingle that points back to it, the single pick toggles entities until
 * Enter, Escape or the right button, and then hands the event to its parent, which starts the
 * follow-up through the handler on Enter. The window and line tools keep their two points in a
 * heap struct that init resets, draw a preview in status 1, select in trigger and go back to
 * status 0. Select-all and invert run once from init and finish, and each tool reports the result
 * through reportSelection.
 */
#include "interaction/edit/dv_actionselect.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_atomicentity.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_overlay.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace ss = DV_ToolSupport;

// Windows and lines shorter than this (pixels) select nothing.
constexpr double kMinimumDrag = 10.0;

// Maps the follow-up action to the left-button prompt; any follow-up not listed gives an empty
// string, and updateMouseButtonHints then drops the right-button prompt as well.
QString selectHint(int followUp) {
    switch (followUp) {
    case DV2::ActionEditCutDirect: return DV_ActionSelect::tr("Select to cut");
    case DV2::ActionEditCopyDirect: return DV_ActionSelect::tr("Select to copy");
    case DV2::ActionOrderDirect: return DV_ActionSelect::tr("Select entities to order");
    case DV2::ActionModifyAttributesDirect: return DV_ActionSelect::tr("Select to modify attributes");
    case DV2::ActionModifyDeleteQuick: return DV_ActionSelect::tr("Select to delete");
    case 135: return DV_ActionSelect::tr("Select to delete immediately");
    case DV2::ActionModifyMoveDirect: return DV_ActionSelect::tr("Select to move");
    case DV2::ActionModifyRotateDirect: return DV_ActionSelect::tr("Select to rotate");
    case DV2::ActionModifyScaleDirect: return DV_ActionSelect::tr("Select to scale");
    case DV2::ActionModifyMirrorDirect: return DV_ActionSelect::tr("Select to mirror");
    case DV2::ActionModifyMoveRotateDirect: return DV_ActionSelect::tr("Select to move and rotate");
    case DV2::ActionModifyRevertDirectionDirect: return DV_ActionSelect::tr("Select to revert direction");
    case DV2::ActionModifyRotate2Direct: return DV_ActionSelect::tr("Select for two axis rotation");
    case DV2::ActionModifyOffsetDirect: return DV_ActionSelect::tr("Select to create offset");
    case 204: return DV_ActionSelect::tr("Select to create block");
    case DV2::ActionBlocksExplodeDirect: return DV_ActionSelect::tr("Select to explode block");
    case DV2::ActionModifyExplodeTextDirect: return DV_ActionSelect::tr("Select to explode text");
    case DV2::ActionRemoveDupDirect: return DV_ActionSelect::tr("Select to remove duplicate point");
    case DV2::ActionScrewAlienDirect: return DV_ActionSelect::tr("Select to screw alien");
    case DV2::ActionAutoConnDirect: return DV_ActionSelect::tr("Select to connect");
    default: return QString();
    }
}

// The text is passed as the argument of a "%s" format, so a percent sign inside it is printed as
// it stands rather than read as a directive.
void selectLog(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

} // namespace

// ---- select-then-run ----

DV_ActionSelect::DV_ActionSelect(PW_ActionHandler* handler, DV_EntityContainer& container,
                                 DV_GraphicView& graphicView, int followUp,
                                 const QList<DV2::EntityType>& types)
    : DV_ActionInterface("Select Entities", container, graphicView), handler(handler), followUp(followUp),
      types(types) {
    // DV_ActionSelectSingle checks for this type through rtti() to tell a select-then-run parent
    // from any other parent.
    setActionType(DV2::ActionSelect);
}

void DV_ActionSelect::init(int s) {
    DV_ActionInterface::init(s);
    // A negative status, as from a right-click at status 0 (init(-1)), pushes no pick tool.
    // Otherwise the single pick runs on top of this tool with this as its parent and the same type
    // filter.
    if (s >= 0 && graphicView && container)
        graphicView->setCurrentAction(new DV_ActionSelectSingle(*container, *graphicView, this, types));
    // Clears any snap marker left over from the tool that was running before.
    clearSnapIndicator();
}

void DV_ActionSelect::keyPressEvent(QKeyEvent* e) {
    // Only Qt::Key_Enter starts the follow-up; the main-keyboard Return key is Qt::Key_Return and
    // falls through here unhandled.
    if (!e || e->key() != Qt::Key_Enter) return;
    // countSelected(true) must find at least one entity; with none, the user gets a message and
    // this tool stays active, so the pick can go on.
    if (!container || container->countSelected(true) == 0) {
        ss::message(tr("No entity selected!"));
        e->accept();
        return;
    }
    // Starting the follow-up deletes this finished tool: nothing of it is touched afterwards.
    PW_ActionHandler* h = handler;
    const int next = followUp;
    // The tool is finished before the follow-up starts, so the handler switches from a tool that
    // is already done.
    finish(false);
    e->accept();
    if (h) h->setCurrentAction(next);
}

void DV_ActionSelect::mouseReleaseEvent(QMouseEvent* e) {
    // Steps back one status; from status 0 this is init(-1), which pushes no new single pick.
    if (e && e->button() == Qt::RightButton) init(status - 1);
}

void DV_ActionSelect::resume() {
    // Called when the single pick on top of this tool has finished and this tool is current again.
    DV_ActionInterface::resume();
    clearSnapIndicator();
}

void DV_ActionSelect::updateMouseButtonHints() {
    const QString left = selectHint(followUp);
    // A follow-up with no prompt of its own shows no Cancel prompt either.
    ss::hints(left, left.isEmpty() ? QString() : tr("Cancel"));
}

void DV_ActionSelect::updateMouseCursor() {
    // Shows the arrow once finished, so it does not keep the select cursor while the follow-up
    // tool takes over.
    ss::setCursor(graphicView, isFinished() ? DV2::ArrowCursor : DV2::SelectCursor);
}

// ---- single pick ----

DV_ActionSelectSingle::DV_ActionSelectSingle(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                             DV_ActionInterface* parentTool, const QList<DV2::EntityType>& types)
    : DV_ActionInterface("Select Entities", container, graphicView), parentTool(parentTool), types(types) {
    // Its own type, which differs from ActionSelect, so a single pick that is itself a parent is
    // not taken for a select-then-run step.
    setActionType(DV2::ActionSelectSingle);
}

void DV_ActionSelectSingle::trigger() {
    // An empty type list accepts any entity; a non-empty one rejects an entity whose type is not
    // in it. The same message is logged whether the entity is null or only of the wrong type.
    if (!entity || (!types.isEmpty() && !types.contains(entity->entityType()))) {
        selectLog("DV_ActionSelectSingle::trigger: Entity is NULL\n");
        return;
    }
    DV_SelectionOps ops(container, graphicView);
    // Toggles the picked entity, so picking the same entity twice leaves it as it was.
    ops.selectSingle(entity);
    ss::reportSelection(container);
}

void DV_ActionSelectSingle::mouseReleaseEvent(QMouseEvent* e) {
    if (!e) return;
    if (e->button() == Qt::RightButton) {
        // The parent pointer is copied first, because the parent is used after this tool has been
        // finished.
        DV_ActionInterface* parent = parentTool;
        finish(false);
        if (parent) {
            // Under a select-then-run parent, the right button ends both tools and no follow-up
            // starts; any other parent gets the same release event to handle itself.
            if (parent->rtti() == DV2::ActionSelect)
                parent->finish(false);
            else
                parent->mouseReleaseEvent(e);
        }
        return;
    }
    // With a type list, only entities of those types can be caught, so the pick skips other
    // entities under the cursor.
    entity = types.isEmpty() ? catchEntity(e, DV2::ResolveNone) : catchEntity(e, types, DV2::ResolveNone);
    trigger();
}

void DV_ActionSelectSingle::keyPressEvent(QKeyEvent* e) {
    if (!e) return;
    // Escape always ends the pick, and Enter ends it only while something is selected.
    const bool escape = e->key() == Qt::Key_Escape;
    const bool enter = e->key() == Qt::Key_Enter && container && container->countSelected(true) > 0;
    if (!escape && !enter) {
        // Ignored keys are passed on to the widget instead of being swallowed here.
        e->ignore();
        return;
    }
    DV_ActionInterface* parent = parentTool;
    // When this pick ends, a DV_ActionSelect parent that receives Escape treats it as a key other
    // than Enter, so it returns at once and remains active.
    finish(false);
    e->accept();
    // The parent may start the follow-up tool, which deletes this one.
    if (parent) parent->keyPressEvent(e);
}

// The prompts are those of the tool it picks for.
void DV_ActionSelectSingle::updateMouseButtonHints() {}

void DV_ActionSelectSingle::updateMouseCursor() { ss::setCursor(graphicView, DV2::SelectCursor); }

// ---- contour ----

DV_ActionSelectContour::DV_ActionSelectContour(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Select Contours", container, graphicView) {
    // Unlike the single pick, this tool stays running and selects one contour per click until the
    // user backs out with the right button.
    setActionType(DV2::ActionSelectContour);
}

void DV_ActionSelectContour::mouseReleaseEvent(QMouseEvent* e) {
    if (!e) return;
    if (e->button() == Qt::RightButton) {
        // From status 0 this goes to init(-1).
        init(status - 1);
        return;
    }
    entity = catchEntity(e, DV2::ResolveNone);
    trigger();
}

void DV_ActionSelectContour::trigger() {
    if (!entity) {
        selectLog("DV_ActionSelectContour::trigger: Entity is NULL\n");
        return;
    }
    // Only atomic entities can seed a contour, and the static_cast below relies on this check.
    if (!entity->isAtomic()) {
        ss::message(tr("Entity must be an Atomic Entity."));
        return;
    }
    DV_SelectionOps ops(container, graphicView);
    // Hands the clicked entity to selectConnected, which extends the selection from it to entities
    // joined to it.
    ops.selectConnected(static_cast<DV_AtomicEntity*>(entity));
    ss::reportSelection(container);
}

void DV_ActionSelectContour::updateMouseCursor() { ss::setCursor(graphicView, DV2::SelectCursor); }

// ---- window ----

struct DV_ActionSelectWindow::Corners {
    // Built with false, so both corners start out not valid; trigger and mouseMoveEvent check this
    // flag before using them.
    DV_Vector first{false};
    DV_Vector second{false};
};

DV_ActionSelectWindow::DV_ActionSelectWindow(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                             bool select)
    : DV_PreviewActionInterface("Select Window", container, graphicView), corners(new Corners),
      select(select) {
    setActionType(DV2::ActionSelectWindow);
}

DV_ActionSelectWindow::~DV_ActionSelectWindow() = default;

void DV_ActionSelectWindow::init(int s) {
    DV_PreviewActionInterface::init(s);
    // A fresh struct on every init clears both corners, so backing out or starting a new window
    // never reuses an old point.
    corners.reset(new Corners);
}

void DV_ActionSelectWindow::mouseMoveEvent(QMouseEvent* e) {
    // Snaps to nothing and updates the snap marker on every move, even before the first corner is
    // set.
    const DV_Vector at = snapFree(e);
    drawSnapIndicator();
    if (status != 1 || !corners->first.valid) return;
    corners->second = at;
    // The old box is removed before the new one is added, so the preview holds only one box at a
    // time.
    deletePreview();
    preview->addEntity(new DV_OverlayBox(preview, DV_OverlayBoxData(corners->first, corners->second)));
    drawPreview();
}

void DV_ActionSelectWindow::mousePressEvent(QMouseEvent* e) {
    // The first corner is taken only at status 0; a second press during a drag does not move it.
    if (e && e->button() == Qt::LeftButton && status == 0) {
        corners->first = snapFree(e);
        setStatus(1);
    }
    DV_DEBUG::instance()->printDebug("DV_ActionSelectWindow::mousePressEvent(): %f %f", corners->first.x,
                                     corners->first.y);
}

void DV_ActionSelectWindow::mouseReleaseEvent(QMouseEvent* e) {
    selectLog("DV_ActionSelectWindow::mouseReleaseEvent()");
    if (!e) return;
    if (e->button() == Qt::RightButton) {
        // Backing out of status 1 removes the box first; init(0) then resets the corners. At
        // status 0 the call goes to init(-1).
        if (status == 1) deletePreview();
        init(status - 1);
        return;
    }
    if (e->button() == Qt::LeftButton && status == 1) {
        // The second corner is taken at release, not from the last move, so the window matches
        // where the button was let go.
        corners->second = snapFree(e);
        trigger();
    }
}

void DV_ActionSelectWindow::trigger() {
    DV_PreviewActionInterface::trigger();
    const DV_Vector a = corners->first;
    const DV_Vector b = corners->second;
    // A drag of up to 10 pixels (the limit itself included) returns without init(0), so the tool
    // stays in status 1 with the first corner kept and the drag continues on the next move.
    if (!a.valid || !b.valid || ss::toPixels(graphicView, a.distanceTo(b)) <= kMinimumDrag) return;
    DV_SelectionOps ops(container, graphicView);
    // The drag direction is passed as the last argument: from (50,0) to (10,20), a.x > b.x, so
    // true is passed; a drag from left to right passes false.
    ops.selectInWindow(a, b, select, a.x > b.x);
    ss::reportSelection(container);
    // Ready for the next window without leaving the tool.
    init(0);
}

void DV_ActionSelectWindow::updateMouseButtonHints() {
    switch (status) {
    case 0: ss::hints(tr("Click and drag for the selection window"), tr("Cancel")); break;
    case 1: ss::hints(tr("Choose second edge"), tr("Back")); break;
    default: ss::hints(QString(), QString()); break;
    }
}

void DV_ActionSelectWindow::updateMouseCursor() { ss::setCursor(graphicView, DV2::SelectCursor); }

// ---- crossed by a line ----

struct DV_ActionSelectIntersected::Points {
    // Both ends start out not valid; trigger refuses to select until both are set.
    DV_Vector first{false};
    DV_Vector second{false};
};

DV_ActionSelectIntersected::DV_ActionSelectIntersected(DV_EntityContainer& container,
                                                       DV_GraphicView& graphicView, bool select)
    : DV_PreviewActionInterface("Select Intersected", container, graphicView), points(new Points),
      select(select) {
    setActionType(DV2::ActionSelectIntersected);
}

DV_ActionSelectIntersected::~DV_ActionSelectIntersected() = default;

void DV_ActionSelectIntersected::init(int s) {
    DV_PreviewActionInterface::init(s);
    points.reset(new Points);
    // Free points until the user switches a snap function on while the tool runs.
    getSnapMode().clear();
}

void DV_ActionSelectIntersected::mouseMoveEvent(QMouseEvent* e) {
    if (status != 1 || !points->first.valid) return;
    // Unlike the window tool, the end follows snapPoint, so a snap mode switched on during the
    // drag takes effect, and no snap marker is drawn.
    points->second = snapPoint(e);
    deletePreview();
    // The preview is a single line between the two points, rebuilt on each move.
    preview->addEntity(new DV_Line(preview, points->first, points->second));
    drawPreview();
}

void DV_ActionSelectIntersected::mousePressEvent(QMouseEvent* e) {
    if (e && e->button() == Qt::LeftButton && status == 0) {
        // Only a left press at status 0 starts the line.
        points->first = snapPoint(e);
        setStatus(1);
    }
    DV_DEBUG::instance()->printDebug("DV_ActionSelectIntersected::mousePressEvent(): %f %f", points->first.x,
                                     points->first.y);
}

void DV_ActionSelectIntersected::mouseReleaseEvent(QMouseEvent* e) {
    selectLog("DV_ActionSelectIntersected::mouseReleaseEvent()");
    if (!e) return;
    if (e->button() == Qt::RightButton) {
        // Right-click at status 1 removes the preview line and starts over; at status 0 it goes to
        // init(-1).
        if (status == 1) deletePreview();
        init(status - 1);
        return;
    }
    if (e->button() == Qt::LeftButton && status == 1) {
        points->second = snapPoint(e);
        trigger();
    }
}

void DV_ActionSelectIntersected::trigger() {
    DV_PreviewActionInterface::trigger();
    const DV_Vector a = points->first;
    const DV_Vector b = points->second;
    // Lines of up to 10 pixels select nothing and leave the tool in status 1.
    if (!a.valid || !b.valid || ss::toPixels(graphicView, a.distanceTo(b)) <= kMinimumDrag) return;
    DV_SelectionOps ops(container, graphicView);
    ops.selectCrossedByLine(a, b, select);
    // After the selection changes, the view is told that the entity list has changed.
    if (graphicView) graphicView->notifyEntityListChanged(false);
    ss::reportSelection(container);
    // Resets both points and returns to status 0 for the next line.
    init(0);
}

void DV_ActionSelectIntersected::updateMouseButtonHints() {
    switch (status) {
    case 0: ss::hints(tr("Choose first point of intersection line"), tr("Cancel")); break;
    case 1: ss::hints(tr("Choose second point of intersection line"), tr("Back")); break;
    default: ss::hints(QString(), QString()); break;
    }
}

void DV_ActionSelectIntersected::updateMouseCursor() { ss::setCursor(graphicView, DV2::SelectCursor); }

// ---- all, invert ----

DV_ActionSelectAll::DV_ActionSelectAll(DV_EntityContainer& container, DV_GraphicView& graphicView, bool select)
    : DV_ActionInterface("Select All Entities", container, graphicView), select(select) {
    setActionType(DV2::ActionSelectAll);
}

void DV_ActionSelectAll::init(int s) {
    // One-shot: the whole selection change happens during init, and the tool finishes before the
    // user can interact with it.
    DV_ActionInterface::init(s);
    trigger();
    finish(false);
}

void DV_ActionSelectAll::trigger() {
    DV_SelectionOps ops(container, graphicView);
    // The select flag chosen at construction goes straight to selectAll.
    ops.selectAll(select);
    if (graphicView) graphicView->notifyEntityListChanged(false);
    ss::reportSelection(container);
}

DV_ActionSelectInvert::DV_ActionSelectInvert(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Invert Selection", container, graphicView) {
    setActionType(DV2::ActionSelectInvert);
}

void DV_ActionSelectInvert::init(int s) {
    DV_ActionInterface::init(s);
    // One-shot like select-all: it inverts once and finishes.
    trigger();
    finish(false);
}

void DV_ActionSelectInvert::trigger() {
    DV_SelectionOps ops(container, graphicView);
    ops.invertSelection();
    if (graphicView) graphicView->notifyEntityListChanged(false);
    ss::reportSelection(container);
}

// ---- layer ----

DV_ActionSelectLayer::DV_ActionSelectLayer(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Select Layers", container, graphicView) {
    setActionType(DV2::ActionSelectLayer);
}

void DV_ActionSelectLayer::mouseReleaseEvent(QMouseEvent* e) {
    if (!e) return;
    if (e->button() == Qt::RightButton) {
        // From status 0 this goes to init(-1).
        init(status - 1);
        return;
    }
    // The caught entity is stored, but trigger does nothing with it.
    entity = catchEntity(e, DV2::ResolveNone);
    trigger();
}

void DV_ActionSelectLayer::trigger() {}

void DV_ActionSelectLayer::updateMouseCursor() { ss::setCursor(graphicView, DV2::SelectCursor); }

