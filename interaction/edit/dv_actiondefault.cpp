/*
 * Drives the idle pointer tool. It shows cursors over selection handles, picks single entities or
 * a window of them, drags the selection or one reference point, pans with Meta held, scales
 * through the handles, and nudges or turns the selection with the arrow keys. The mouse handlers
 * form a state machine on status: 0 idle, 1 pressed but not yet dragged, 2 window selection, 3
 * moving the selection, 4 moving a reference point, 5 panning, and 6 scaling by a handle. The
 * press and current points live in Points; hoverHandle is chosen while idle and read on the next
 * press; scaleFactor carries the last valid scale from the preview to the release. Each change to
 * the geometry goes through DV_Modification, and the preview only shows the result until that
 * commit.
 */
#include "interaction/edit/dv_actiondefault.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_overlay.h"
#include "engine/geometry/dv_selectionops.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace ts = DV_ToolSupport;

// A press and release closer than this (pixels) is a click; the same distance starts a drag.
constexpr double kDragStart = 10.0;
// How near (pixels) a handle or a reference point must be to be taken.
constexpr double kGripRange = 8.0;
// Meta-drag pans only after this many pixels, so small jitters do not move the view.
constexpr double kPanStepSquared = 64.0;
// The angle steps of a move with Shift held, degrees.
constexpr double kAngleStep = 15.0;

// The text goes through a %s format, so any percent sign in it is printed rather than read as a
// format directive.
void defaultLog(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

// Maps a handle index to a resize cursor. Opposite corners 0/2 and 1/3 share a diagonal cursor,
// 4/5 get the vertical cursor, 6/7 the horizontal one, and 8 the cross. Any other index gives -1,
// and the caller then leaves the cursor unchanged.
int handleCursor(int index) {
    switch (index) {
    case 0:
    case 2: return DV2::SizeBDiagCursor;
    case 1:
    case 3: return DV2::SizeFDiagCursor;
    case 4:
    case 5: return DV2::SizeVerCursor;
    case 6:
    case 7: return DV2::SizeHorCursor;
    case 8: return DV2::CrossCursor;
    default: return -1;
    }
}

// A usable factor is finite and above the length tolerance. Zero, negative factors from a drag
// past the fixed point, and infinities from dividing by a zero extent are refused.
bool usableFactor(double f) { return std::isfinite(f) && f > DV_Tolerance::Length; }

// The fixed point and factors of a handle drag to c over the box lo..hi; invalid factors
// when the drag would flatten or flip the selection, or an axis without extent is asked to
// scale.
bool handleScale(int handle, const DV_Vector& lo, const DV_Vector& hi, const DV_Vector& c,
                 DV_Vector& fixed, DV_Vector& factor) {
    // Example with lo (0,0) and hi (10,5). Handle 2 keeps lo fixed, and a drag to (20,8) gives
    // ratios 2 and 1.6, so both factors become 1.6. Handle 4 dragged to y 10 gives fy 2, and fx
    // stays 1. If hi.y equals lo.y, the same drag gives fy 0 and is refused.
    const double w = hi.x - lo.x;
    const double h = hi.y - lo.y;
    const bool hasW = w > DV_Tolerance::Length;
    const bool hasH = h > DV_Tolerance::Length;
    // Corner handles keep the aspect ratio: the axis moved less decides.
    auto corner = [&](double rx, double ry) {
        // When an axis has no extent, its ratio may be infinite or undefined from the division, so
        // only the ratio of an axis with extent is used. With neither axis having extent, 0 marks
        // the result invalid.
        if (hasW && hasH) return std::min(rx, ry);
        if (hasW) return rx;
        if (hasH) return ry;
        return 0.0;
    };
    double fx = 1.0;
    double fy = 1.0;
    // Each corner handle fixes the opposite corner, and each edge handle fixes a corner on the
    // opposite edge. Edge handles scale one axis only, and the other factor stays 1.
    switch (handle) {
    case 0:
        fixed = DV_Vector(hi.x, hi.y);
        fx = fy = corner((hi.x - c.x) / w, (hi.y - c.y) / h);
        break;
    case 1:
        fixed = DV_Vector(hi.x, lo.y);
        fx = fy = corner((hi.x - c.x) / w, (c.y - lo.y) / h);
        break;
    case 2:
        fixed = DV_Vector(lo.x, lo.y);
        fx = fy = corner((c.x - lo.x) / w, (c.y - lo.y) / h);
        break;
    case 3:
        fixed = DV_Vector(lo.x, hi.y);
        fx = fy = corner((c.x - lo.x) / w, (hi.y - c.y) / h);
        break;
    case 4:
        fixed = DV_Vector(lo.x, lo.y);
        fy = hasH ? (c.y - lo.y) / h : 0.0;
        break;
    case 5:
        fixed = DV_Vector(lo.x, hi.y);
        fy = hasH ? (hi.y - c.y) / h : 0.0;
        break;
    case 6:
        fixed = DV_Vector(hi.x, hi.y);
        fx = hasW ? (hi.x - c.x) / w : 0.0;
        break;
    case 7:
        fixed = DV_Vector(lo.x, hi.y);
        fx = hasW ? (c.x - lo.x) / w : 0.0;
        break;
    // Index 8, which starts a move on press, and any other index give no scale.
    default: return false;
    }
    factor = DV_Vector(fx, fy);
    return usableFactor(fx) && usableFactor(fy);
}

} // namespace

// pressPoint is in graph coordinates, except in status 5, where it holds widget pixels, and in
// status 6 after a preview, where it holds the fixed point of the scale. Both points start
// invalid.
struct DV_ActionDefault::Points {
    DV_Vector pressPoint{false};
    DV_Vector currentPoint{false};
};

DV_ActionDefault::DV_ActionDefault(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Default", container, graphicView), points(new Points) {
    defaultLog("DV_ActionDefault::DV_ActionDefault");
    setActionType(DV2::ActionDefault);
    defaultLog("DV_ActionDefault::DV_ActionDefault: OK");
}

DV_ActionDefault::~DV_ActionDefault() = default;

DV_Vector DV_ActionDefault::getPressPoint() const { return points->pressPoint; }

// Only a reset to status 0 drops the preview and the snap marker. Both points are cleared for any
// status, so a later state never reuses an old press.
void DV_ActionDefault::init(int s) {
    defaultLog("DV_ActionDefault::init");
    if (s == 0) {
        deletePreview();
        clearSnapIndicator();
    }
    DV_PreviewActionInterface::init(s);
    points->pressPoint = DV_Vector(false);
    points->currentPoint = DV_Vector(false);
    defaultLog("DV_ActionDefault::init: OK");
}

void DV_ActionDefault::finish(bool) {}

void DV_ActionDefault::notifyList() {
    if (graphicView) graphicView->notifyEntityListChanged(false);
}

void DV_ActionDefault::moveSelection(const DV_Vector& offset) {
    DV_MoveData data;
    data.number = 0;
    data.offset = offset;
    DV_Modification m(container, graphicView, true);
    m.move(data);
}

// After snapping, Shift limits the drag to 15-degree steps around the press point.
DV_Vector DV_ActionDefault::dragPoint(QMouseEvent* e) {
    DV_Vector p = snapPoint(e);
    if (e->modifiers() & Qt::ShiftModifier) p = snapToAngle(p, points->pressPoint, kAngleStep);
    return p;
}

void DV_ActionDefault::mouseMoveEvent(QMouseEvent* e) {
    if (!graphicView || !container) return;
    const DV_Vector mouse = ts::mouseGraph(graphicView, e);
    ts::ui()->updateCoordinateWidget(mouse, mouse - graphicView->getRelativeZero(), false);
    Points& p = *points;

    switch (status) {
    case 0: {
        clearSnapIndicator();
        // In node edit mode no handle is offered, and the cursor and hoverHandle stay as they
        // were.
        if (graphicView->isNodeEditMode()) return;
        double dist = DV_Tolerance::NoDistance;
        int index = NoHandle;
        const DV_Vector handle = container->closestSelectionHandle(mouse, &dist, &index);
        // A handle counts only within 8 pixels and for a user level above 0. hoverHandle then
        // decides what the next left press starts.
        if (handle.valid && ts::toPixels(graphicView, dist) < kGripRange && ts::userLevel() > 0) {
            const int cursor = handleCursor(index);
            if (cursor >= 0) ts::setCursor(graphicView, cursor);
            hoverHandle = index;
        } else {
            ts::setCursor(graphicView, DV2::ArrowCursor);
            hoverHandle = NoHandle;
        }
        break;
    }
    case 1: {
        p.currentPoint = mouse;
        // Until the mouse is more than 10 pixels from the press, the gesture is still a click and
        // the status stays 1.
        if (ts::toPixels(graphicView, p.pressPoint.distanceTo(p.currentPoint)) <= kDragStart) return;
        double dist = DV_Tolerance::NoDistance;
        // A drag that starts near a selected reference point moves that point. The status becomes
        // 4 unless the selection holds a locked child, the press is moved onto the point, and the
        // relative zero follows it.
        const DV_Vector ref = container->closestSelectedReferencePoint(p.pressPoint, &dist);
        if (ref.valid && ts::toPixels(graphicView, dist) < kGripRange) {
            if (!container->hasSelectedLockedChild()) setStatus(4);
            p.pressPoint = ref;
            graphicView->moveRelativeZero(ref);
            return;
        }
        // Otherwise, a drag from a selected, unlocked entity moves the whole selection, measured
        // from that entity's nearest reference point, so the offset carries that point onto the
        // snapped target. Any other drag becomes a window selection.
        DV_Entity* hit = catchEntity(p.pressPoint, DV2::ResolveNone);
        if (hit && hit->isSelected() && !hit->isLocked() && ts::userLevel() >= 1) {
            defaultLog("DV_ActionDefault::mouseMoveEvent: moving entity");
            setStatus(3);
            const DV_Vector grip = hit->closestReferencePoint(p.pressPoint);
            if (grip.valid) p.pressPoint = grip;
            return;
        }
        setStatus(2);
        break;
    }
    case 2:
        if (!p.pressPoint.valid) return;
        p.currentPoint = mouse;
        deletePreview();
        // The box runs from the press point to the mouse and is rebuilt on every move.
        preview->addEntity(new DV_OverlayBox(preview, DV_OverlayBoxData(p.pressPoint, p.currentPoint)));
        drawPreview();
        break;
    case 3:
    case 4: {
        // The preview copies the selected entities afresh on each move and shifts them by the
        // whole offset from the press, not by the last step. Status 3 moves the entities entirely;
        // status 4 moves only the reference point at pressPoint.
        p.currentPoint = snapPoint(e);
        ts::ui()->updateCoordinateWidget(p.currentPoint, p.currentPoint - graphicView->getRelativeZero(), false);
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        if (shift) p.currentPoint = snapToAngle(mouse, p.pressPoint, kAngleStep);
        deletePreview();
        preview->addSelectedEntitiesFrom(*container);
        const DV_Vector offset = p.currentPoint - p.pressPoint;
        if (status == 3)
            preview->move(offset);
        else
            preview->moveReferencePoint(p.pressPoint, offset);
        // With Shift held, a guide line from the press to the constrained point is added and
        // marked selected.
        if (shift) {
            auto* guide = new DV_Line(preview, p.pressPoint, p.currentPoint);
            preview->addEntityAsIs(guide);
            guide->setSelected(true);
        }
        drawPreview();
        break;
    }
    case 5: {
        // Panning works in widget pixels, not drawing units. It steps once the move reaches 8
        // pixels (64 squared), then measures from the new point. From (100,100), a move to
        // (105,106) gives 61 and waits; (106,106) gives 72 and pans by 6 and 6.
        const DV_Vector at(e->localPos().x(), e->localPos().y());
        const DV_Vector d = at - p.pressPoint;
        if (d.squared() >= kPanStepSquared) {
            graphicView->zoomPan(int(d.x), int(d.y));
            p.pressPoint = at;
        }
        break;
    }
    case 6:
        p.currentPoint = mouse;
        // After the first preview, pressPoint holds the fixed point, so from then on this distance
        // is measured from it.
        if (ts::toPixels(graphicView, p.pressPoint.distanceTo(p.currentPoint)) <= kDragStart) return;
        previewHandleScale(e);
        break;
    default: break;
    }
}

// Rebuilds the scale preview from the selection box and hoverHandle. A refused factor leaves the
// last preview and scaleFactor untouched. A good factor is kept in scaleFactor, with the fixed
// point in pressPoint, for the release to apply. A box whose minimum x exceeds its maximum is
// skipped as well.
void DV_ActionDefault::previewHandleScale(QMouseEvent* e) {
    Points& p = *points;
    p.currentPoint = snapPoint(e);
    // The box of what the preview shows: the visible, selected, unlocked entities.
    const std::vector<DV_Vector> box = container->selectionBox();
    DV_Vector fixed(false);
    DV_Vector factor(false);
    // Dragging onto or past the fixed point would flatten or flip the selection: ignored,
    // the last good preview stays.
    if (box[0].x > box[1].x || !handleScale(hoverHandle, box[0], box[1], p.currentPoint, fixed, factor))
        return;
    deletePreview();
    preview->addSelectedEntitiesFrom(*container);
    preview->scale(fixed, factor);
    p.pressPoint = fixed;
    scaleFactor = factor;
    drawPreview();
}

void DV_ActionDefault::mousePressEvent(QMouseEvent* e) {
    defaultLog("DV_ActionDefault::mousePressEvent()");
    if (!e || !graphicView) return;
    Points& p = *points;
    // A right press cancels whatever is in progress and returns to idle without committing
    // anything.
    if (e->button() == Qt::RightButton) {
        deletePreview();
        setStatus(0);
        e->accept();
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    switch (status) {
    // In statuses 3 and 4, a left press places the moved geometry at the snapped, optionally
    // angle-limited point.
    case 3:
        if (ts::userLevel() < 1) return;
        p.currentPoint = dragPoint(e);
        deletePreview();
        moveSelection(p.currentPoint - p.pressPoint);
        setStatus(0);
        ts::reportSelection(container);
        clearSnapIndicator();
        notifyList();
        break;
    // Moves only the reference point at pressPoint. This press is the commit that the release in
    // status 4 leaves pending.
    case 4: {
        if (ts::userLevel() < 1) return;
        p.currentPoint = dragPoint(e);
        deletePreview();
        DV_MoveRefData data;
        data.ref = p.pressPoint;
        data.offset = p.currentPoint - p.pressPoint;
        DV_Modification m(container, graphicView, true);
        m.moveRef(data);
        setStatus(0);
        ts::reportSelection(container);
        notifyList();
        break;
    }
    case 0:
        // Meta with a left press starts panning and records widget pixels, not graph coordinates.
        if (e->modifiers() & Qt::MetaModifier) {
            p.pressPoint = DV_Vector(e->localPos().x(), e->localPos().y());
            setStatus(5);
            break;
        }
        p.pressPoint = ts::mouseGraph(graphicView, e);
        // The handle found while hovering decides the next status: 0 to 7 scale, 8 moves the
        // selection at once, and anything else waits in status 1 for a click or a drag.
        if (hoverHandle >= 0 && hoverHandle <= 7)
            setStatus(6);
        else if (hoverHandle == 8)
            setStatus(3);
        else
            setStatus(1);
        break;
    default: break;
    }
}

void DV_ActionDefault::mouseReleaseEvent(QMouseEvent* e) {
    defaultLog("DV_ActionDefault::mouseReleaseEvent()");
    if (!e || !graphicView || !container) return;
    Points& p = *points;
    if (e->button() == Qt::RightButton) {
        deletePreview();
        setStatus(0);
        e->accept();
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    p.currentPoint = ts::mouseGraph(graphicView, e);
    DV_SelectionOps ops(container, graphicView);
    switch (status) {
    case 1: {
        DV_Entity* hit = catchEntity(e, DV2::ResolveNone);
        if (hit) {
            deletePreview();
            const bool ctrl = e->modifiers() & Qt::ControlModifier;
            // Without Ctrl, or when the hit entity or the selection is locked, the earlier
            // selection is dropped first; otherwise it is kept.
            if (!ctrl || hit->isLocked() || container->hasSelectedLockedChild()) ops.selectAll(false);
            // The first entity picked alone is what the alignment commands align to.
            if (container->selectedIds().isEmpty()) container->setAlignReferenceId(hit->getEntityId());
            ops.selectSingle(hit);
            ts::reportSelection(container);
            e->accept();
            setStatus(0);
            notifyList();
        } else {
            // A click on empty space clears the selection. The report and the list update happen
            // only when something was selected.
            const unsigned n = container->countSelectedEditable();
            if (n > 0) ops.selectAll(false);
            setStatus(0);
            if (n > 0) {
                ts::reportSelection(container);
                notifyList();
            }
        }
        break;
    }
    case 2: {
        deletePreview();
        ops.selectAll(false);
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        // The selection is cleared first. The two flags are the inverse of Shift and whether the
        // drag ran from right to left.
        ops.selectInWindow(p.pressPoint, p.currentPoint, !shift, p.pressPoint.x > p.currentPoint.x);
        ts::reportSelection(container);
        setStatus(0);
        e->accept();
        notifyList();
        break;
    }
    case 3:
        if (ts::userLevel() < 1) return;
        // Releasing after a drag from status 1 commits the move. The offset is taken from
        // pressPoint, the grip chosen when the drag started.
        p.currentPoint = dragPoint(e);
        deletePreview();
        moveSelection(p.currentPoint - p.pressPoint);
        setStatus(0);
        ts::reportSelection(container);
        clearSnapIndicator();
        notifyList();
        break;
    case 4:
        // The placing press comes next; the release of the drag places nothing.
        break;
    // Ending a pan only returns to idle, because the view has already moved.
    case 5: setStatus(0); break;
    case 6: {
        if (ts::userLevel() < 1) return;
        p.currentPoint = snapPoint(e);
        // Without a drag of more than the click distance there is no factor yet; the
        // preview keeps following the mouse and the next release applies it.
        if (!scaleFactor.valid) return;
        deletePreview();
        DV_ScaleData data;
        data.number = 0;
        data.referencePoint = p.pressPoint;
        data.factor = scaleFactor;
        DV_Modification m(container, graphicView, true);
        m.scale(data);
        // The factor is dropped after use, so the next handle drag must produce a fresh preview
        // before a release applies anything.
        scaleFactor = DV_Vector(false);
        ts::reportSelection(container);
        setStatus(0);
        hoverHandle = NoHandle;
        e->accept();
        notifyList();
        break;
    }
    default: break;
    }
}

void DV_ActionDefault::mouseDoubleClickEvent(QMouseEvent* e) {
    defaultLog("DV_ActionDefault::mouseDoubleClickEvent()");
    if (!e) return;
    if (e->button() == Qt::RightButton) {
        setStatus(0);
        e->accept();
        return;
    }
    if (e->button() != Qt::LeftButton || status != 0) return;
    if (catchEntity(e, DV2::ResolveNone)) {
        deletePreview();
        // The first click has selected the entity; the flag asks the shell for its settings.
        if (graphicView) graphicView->notifyEntityListChanged(true);
    }
}

void DV_ActionDefault::keyPressEvent(QKeyEvent* e) {
    if (!e) return;
    // A fresh press resets the accumulated nudge, while auto-repeats add to it. Holding a key
    // therefore builds one offset that the release applies as a single step.
    if (!e->isAutoRepeat()) nudgeOffset = DV_Vector(0.0, 0.0, 0.0);
    // The keypad flag is removed so keypad arrows act like the others. Shift and Ctrl count only
    // when pressed alone, so Shift+Ctrl gives the small step.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods == Qt::ShiftModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Escape:
        deletePreview();
        clearSnapIndicator();
        setStatus(0);
        e->accept();
        return;
    case Qt::Key_Left:
        nudgeStep(shift ? Nudge::Huge : ctrl ? Nudge::Turn : Nudge::Micro, -1, 0);
        break;
    case Qt::Key_Right:
        nudgeStep(shift ? Nudge::Huge : ctrl ? Nudge::Turn : Nudge::Micro, 1, 0);
        break;
    // Up and Down have no turn, so Ctrl with them gives the small step.
    case Qt::Key_Up: nudgeStep(shift ? Nudge::Huge : Nudge::Micro, 0, 1); break;
    case Qt::Key_Down: nudgeStep(shift ? Nudge::Huge : Nudge::Micro, 0, -1); break;
    // Shift alone is accepted without any nudge.
    case Qt::Key_Shift: break;
    default: e->ignore(); return;
    }
    e->accept();
}

// Rebuilds the preview from the selection on each step and applies the whole accumulated offset,
// so the preview matches what applyNudge commits.
void DV_ActionDefault::nudgeStep(Nudge kind, int dirX, int dirY) {
    if (!container) return;
    deletePreview();
    preview->addSelectedEntitiesFrom(*container);
    if (preview->count() == 0) {
        ts::hints(QStringLiteral("无选中对象"), QString());
        return;
    }
    // The distances are read on every step, with defaults of 1 and 5 units and 10 degrees. For
    // example, three Shift+Right steps give an x offset of 15, and one Ctrl+Left adds about 0.1745
    // radians.
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup(QStringLiteral("/Appearance"));
    const double micro = DV_Math::eval(store->readEntry(QStringLiteral("/MircoMoveDist"), QStringLiteral("1")), 1.0);
    const double huge = DV_Math::eval(store->readEntry(QStringLiteral("/HugeMoveDist"), QStringLiteral("5")), 5.0);
    const double turn = DV_Math::eval(store->readEntry(QStringLiteral("/AngleMoveDist"), QStringLiteral("10")), 10.0);
    store->endGroup();

    if (kind == Nudge::Turn) {
        // Ctrl+Left turns counter-clockwise, Ctrl+Right clockwise.
        nudgeOffset.z += DV_Math::deg2rad(turn) * (dirX < 0 ? 1.0 : -1.0);
    } else {
        const double d = kind == Nudge::Huge ? huge : micro;
        nudgeOffset.x += d * dirX;
        nudgeOffset.y += d * dirY;
    }
    preview->move(DV_Vector(nudgeOffset.x, nudgeOffset.y));
    // The preview is turned after the move, about the centre of its moved bounds. applyNudge also
    // moves first and then turns about the centre of the moved selection box.
    if (std::fabs(nudgeOffset.z) > DV_Tolerance::Length) {
        preview->computeBounds();
        const DV_Vector centre = (preview->getMin() + preview->getMax()) * 0.5;
        preview->rotate(centre, nudgeOffset.z);
    }
    drawPreview();
}

void DV_ActionDefault::applyNudge() {
    // Deleting and redrawing the preview clears the nudge preview from the view before the real
    // edit.
    deletePreview();
    drawPreview();
    bool changed = false;
    // The move and the rotation are separate modifications, move first, so the box centre is taken
    // from the moved selection.
    if (std::fabs(nudgeOffset.x) > DV_Tolerance::Length || std::fabs(nudgeOffset.y) > DV_Tolerance::Length) {
        moveSelection(DV_Vector(nudgeOffset.x, nudgeOffset.y));
        changed = true;
    }
    if (std::fabs(nudgeOffset.z) > DV_Tolerance::Length && container) {
        const std::vector<DV_Vector> box = container->selectionBox();
        DV_RotateData data;
        data.number = 0;
        data.center = (box[0] + box[1]) * 0.5;
        data.angle = nudgeOffset.z;
        DV_Modification m(container, graphicView, true);
        m.rotate(data);
        changed = true;
    }
    // The offset resets whether or not anything changed, and the list is notified only when
    // something did.
    nudgeOffset = DV_Vector(0.0, 0.0, 0.0);
    if (graphicView) graphicView->redraw(DV_GraphicView::RedrawAll);
    if (changed) notifyList();
}

void DV_ActionDefault::keyReleaseEvent(QKeyEvent* e) {
    if (!e) return;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Only a real release applies the nudge; auto-repeat releases are skipped, so the offset
        // is committed once.
        if (!e->isAutoRepeat()) applyNudge();
        e->accept();
        break;
    case Qt::Key_Shift: e->accept(); break;
    default: e->ignore(); break;
    }
}

void DV_ActionDefault::commandEvent(DV_CommandEvent*) {}

QStringList DV_ActionDefault::getAvailableCommands() { return {}; }

void DV_ActionDefault::updateMouseButtonHints() {
    // Only the window selection shows hints; every other status clears them.
    if (status == 2)
        ts::hints(tr("Choose second edge"), tr("Back"));
    else
        ts::hints(QString(), QString());
}

void DV_ActionDefault::updateMouseCursor() {
    // Statuses 1, 2 and 6 keep whatever cursor is already set.
    switch (status) {
    case 0: ts::setCursor(graphicView, DV2::ArrowCursor); break;
    case 3:
    case 4: ts::setCursor(graphicView, DV2::SelectCursor); break;
    case 5: ts::setCursor(graphicView, DV2::ClosedHandCursor); break;
    default: break;
    }
}
