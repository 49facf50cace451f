/*
 * Implements the move, rotate, scale, mirror and move-and-rotate tools. Left clicks are wrapped in
 * a DV_CoordinateEvent and fed to coordinateEvent, which stores the point for the current status
 * and advances. Mouse moves rebuild a preview of the selection transformed by the points given so
 * far. Once the points are in, a DV_ToolSupport dialog fills the rest of the data record and
 * trigger applies it through DV_Modification. Rotate and mirror also have immediate modes, chosen
 * by the action type given to the constructor, which work about the selection box and run from
 * init without input. Each tool keeps its record behind a unique_ptr.
 */
#include "interaction/modify/dv_actionmodifytransform.h"

#include <QMouseEvent>

#include <cmath>
#include <cstdlib>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace xs = DV_ToolSupport;

// The angle step handed to snapToAngle when Shift is held during move and mirror.
constexpr double kShiftStep = 15.0;

void transformLog(const QString& cls, const char* what) {
    // The class name goes through qPrintable into "%s", so the debug line reads "Class::what".
    DV_DEBUG::instance()->printDebug("%s::%s", qPrintable(cls), what);
}

// The record's points start as invalid zero vectors, as a fresh tool has given none.
template <class T>
void clearPoints(T& data) {
    // Works for any record with these three members; each caller then sets its own point fields to
    // invalid vectors.
    data.number = 0;
    data.useCurrentAttributes = false;
    data.useCurrentLayer = false;
}

// A right click steps back one status; from status 0 it ends the tool.
void stepBack(DV_PreviewActionInterface* tool) {
    tool->deletePreview();
    // The preview is removed first, so the ghost from the current status does not stay drawn after
    // stepping back.
    tool->init(tool->getStatus() - 1);
}

// The selection's box centre: the immediate rotations and flips work about it.
DV_Vector selectionCentre(const DV_EntityContainer* c, DV_Vector* lo = nullptr, DV_Vector* hi = nullptr) {
    // Relies on selectionBox returning at least two corners, low first and high second; a box from
    // (0,0) to (10,4) gives the centre (5,2).
    const std::vector<DV_Vector> box = c->selectionBox();
    if (lo) *lo = box[0];
    if (hi) *hi = box[1];
    return (box[0] + box[1]) * 0.5;
}

// A guide line, drawn highlighted.
void addGuide(DV_Preview* preview, const DV_Vector& a, const DV_Vector& b) {
    auto* line = new DV_Line(preview, a, b);
    preview->addEntityAsIs(line);
    line->setSelected(true);
}

} // namespace

// ---- move ----

struct DV_ActionModifyMove::Record {
    DV_MoveData data;
    DV_Vector referencePoint{false};
    DV_Vector targetPoint{false};
};

DV_ActionModifyMove::DV_ActionModifyMove(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Move Entities", container, graphicView), rec(new Record) {
    // The offset stays invalid until the target point is known.
    clearPoints(rec->data);
    rec->data.offset = DV_Vector(false);
    setActionType(DV2::ActionModifyMove);
}

DV_ActionModifyMove::~DV_ActionModifyMove() = default;

const DV_MoveData& DV_ActionModifyMove::getData() const { return rec->data; }

void DV_ActionModifyMove::trigger() {
    transformLog("DV_ActionModifyMove", "trigger()");
    DV_Modification m(container, graphicView, true);
    m.move(rec->data);
    xs::reportSelection(container);
    finish(false);
}

void DV_ActionModifyMove::mouseMoveEvent(QMouseEvent* e) {
    transformLog("DV_ActionModifyMove", "mouseMoveEvent begin");
    // At status 0 the cursor is tracked as the reference point; at status 1 the preview follows
    // the cursor. With Shift held, the target is snapped so its direction from the reference is a
    // multiple of the step, and a guide line shows that direction.
    if (status == 0 || status == 1) {
        DV_Vector p = snapPoint(e);
        if (status == 0) {
            rec->referencePoint = p;
        } else if (rec->referencePoint.valid) {
            const bool shift = e->modifiers() & Qt::ShiftModifier;
            if (shift) p = snapToAngle(p, rec->referencePoint, kShiftStep);
            rec->targetPoint = p;
            deletePreview();
            // The preview is rebuilt from the selection on every move, so the offset applies to
            // fresh copies and is not added up; reference (0,0) and cursor (10,0) shift it by
            // (10,0).
            preview->addSelectedEntitiesFrom(*container);
            preview->move(rec->targetPoint - rec->referencePoint);
            if (shift) addGuide(preview, rec->referencePoint, rec->targetPoint);
            drawPreview();
        }
    }
    transformLog("DV_ActionModifyMove", "mouseMoveEvent end");
}

void DV_ActionModifyMove::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_Vector p = snapPoint(e);
        // The same Shift snap is applied on release, so the clicked target matches what the
        // preview showed.
        if (status == 1 && (e->modifiers() & Qt::ShiftModifier) && rec->referencePoint.valid)
            p = snapToAngle(p, rec->referencePoint, kShiftStep);
        DV_CoordinateEvent ce(p);
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        stepBack(this);
    }
}

void DV_ActionModifyMove::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e) return;
    const DV_Vector p = e->getCoordinate();
    if (!p.valid) return;
    switch (status) {
    case 0:
        rec->referencePoint = p;
        if (graphicView) graphicView->moveRelativeZero(p);
        setStatus(1);
        break;
    case 1:
        rec->targetPoint = p;
        if (graphicView) graphicView->moveRelativeZero(p);
        setStatus(2);
        // Status becomes 2 before the dialog. If the dialog is cancelled, the tool waits at status
        // 2, where clicks do nothing and a right click returns to status 1.
        if (xs::ui()->requestMoveDialog(rec->data)) {
            // The dialog marks a refused number of copies by its sign.
            if (rec->data.number < 0) {
                // For example, -3 becomes 3, and the message names 3 as the count used.
                rec->data.number = std::abs(rec->data.number);
                xs::message(tr("Invalid number of copies, use %1 ").arg(rec->data.number));
            }
            // The offset is taken from the final points: reference (2,3) and target (7,3) give
            // (5,0); trigger then ends the tool.
            rec->data.offset = rec->targetPoint - rec->referencePoint;
            trigger();
        }
        break;
    default: break;
    }
}

void DV_ActionModifyMove::updateMouseButtonHints() {
    switch (status) {
    case 0: xs::hints(tr("Specify reference point"), tr("Cancel")); break;
    case 1: xs::hints(tr("Specify target point"), tr("Back")); break;
    default: xs::hints(QString(), QString()); break;
    }
}

void DV_ActionModifyMove::updateMouseCursor() { xs::setCursor(graphicView, DV2::CadCursor); }

// ---- rotate ----

DV_ActionModifyRotate::DV_ActionModifyRotate(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                             int actionType)
    : DV_PreviewActionInterface("Rotate Entities", container, graphicView), data(new DV_RotateData),
      immediateType(actionType) {
    // The centre stays invalid until it is clicked, or until init computes it in an immediate
    // mode.
    clearPoints(*data);
    data->center = DV_Vector(false);
    data->angle = 0.0;
    setActionType(DV2::ActionModifyRotate);
}

DV_ActionModifyRotate::~DV_ActionModifyRotate() = default;

void DV_ActionModifyRotate::init(int s) {
    DV_PreviewActionInterface::init(s);
    if (s < 0) return;
    // In an immediate mode the selection is turned about its box centre by 90 degrees, or by -90
    // for the right turn, converted to radians, with no copies. trigger then lowers status from s
    // to s - 1.
    if (immediateType == DV2::ActionModifyRotateLeft90 || immediateType == DV2::ActionModifyRotateRight90) {
        data->center = selectionCentre(container);
        data->angle = DV_Math::deg2rad(
            DV_Math::eval(immediateType == DV2::ActionModifyRotateLeft90 ? QStringLiteral("90") : QStringLiteral("-90")));
        data->number = 0;
        data->useCurrentAttributes = false;
        data->useCurrentLayer = false;
        trigger();
    }
}

void DV_ActionModifyRotate::trigger() {
    transformLog("DV_ActionModifyRotate", "trigger()");
    DV_Modification m(container, graphicView, true);
    m.rotate(*data);
    // On the interactive path this steps from askDialog's status 3 back to 2 before askDialog
    // finishes the tool.
    setStatus(status - 1);
    xs::reportSelection(container);
}

void DV_ActionModifyRotate::askDialog() {
    // At status 3 mouse moves draw no preview, because the preview needs status 2. On cancel the
    // tool waits here with clicks ignored, and a right click returns it to status 2.
    setStatus(3);
    if (xs::ui()->requestRotateDialog(*data)) {
        trigger();
        finish(false);
    }
}

void DV_ActionModifyRotate::mouseMoveEvent(QMouseEvent* e) {
    transformLog("DV_ActionModifyRotate", "mouseMoveEvent begin");
    const DV_Vector p = snapPoint(e);
    // The preview angle is the cursor's direction from the centre minus the reference direction,
    // normalised by correctAngle. With centre (0,0), reference (5,0) and cursor (0,5), the preview
    // turns by π/2.
    if (status == 2 && p.valid && data->center.valid) {
        deletePreview();
        preview->addSelectedEntitiesFrom(*container);
        preview->rotate(data->center, DV_Math::correctAngle((p - data->center).angle() - data->angle));
        drawPreview();
    }
    transformLog("DV_ActionModifyRotate", "mouseMoveEvent end");
}

void DV_ActionModifyRotate::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        stepBack(this);
    }
}

void DV_ActionModifyRotate::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e) return;
    const DV_Vector p = e->getCoordinate();
    if (!p.valid) return;
    switch (status) {
    case 0:
        data->center = p;
        if (graphicView) graphicView->moveRelativeZero(p);
        setStatus(1);
        break;
    case 1: {
        const DV_Vector v = p - data->center;
        // A reference point within tolerance of the centre skips status 2 and goes straight to the
        // dialog with angle 0.
        if (v.squared() < DV_Tolerance::Squared) {
            // A reference on the centre gives no direction: the dialog offers its own angle.
            data->angle = 0.0;
            askDialog();
        } else {
            data->angle = v.angle();
            setStatus(2);
        }
        break;
    }
    case 2: {
        const DV_Vector v = p - data->center;
        // At status 2 the angle still holds the reference direction and is replaced by the
        // difference: reference at π/4 and target at 3π/4 give π/2. A target on the centre gives
        // 0.
        data->angle = v.squared() < DV_Tolerance::Squared ? 0.0 : DV_Math::correctAngle(v.angle() - data->angle);
        askDialog();
        break;
    }
    default: break;
    }
}

void DV_ActionModifyRotate::updateMouseButtonHints() {
    switch (status) {
    case 0: xs::hints(tr("Specify rotation center"), tr("Back")); break;
    case 1: xs::hints(tr("Specify reference point"), tr("Back")); break;
    case 2: xs::hints(tr("Specify target point to rotate to"), tr("Back")); break;
    default: xs::hints(QString(), QString()); break;
    }
}

void DV_ActionModifyRotate::updateMouseCursor() { xs::setCursor(graphicView, DV2::CadCursor); }

// ---- scale ----

DV_ActionModifyScale::DV_ActionModifyScale(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Scale Entities", container, graphicView), data(new DV_ScaleData) {
    // The factor stays invalid until the dialog fills it; trigger refuses an invalid factor.
    clearPoints(*data);
    data->referencePoint = DV_Vector(false);
    data->factor = DV_Vector(false);
    setActionType(DV2::ActionModifyScale);
}

DV_ActionModifyScale::~DV_ActionModifyScale() = default;

void DV_ActionModifyScale::trigger() {
    transformLog("DV_ActionModifyScale", "trigger()");
    const DV_Vector f = data->factor;
    // An invalid or non-finite factor is dropped without a message; coordinateEvent still ends the
    // tool.
    if (!f.valid || !std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) return;
    // A factor of 0 would collapse the selection into a line or a point.
    if (std::fabs(f.x) < DV_Tolerance::Length || std::fabs(f.y) < DV_Tolerance::Length) {
        xs::message(tr("A scale factor of 0 is not allowed"));
        return;
    }
    DV_Modification m(container, graphicView, true);
    m.scale(*data);
    xs::reportSelection(container);
}

void DV_ActionModifyScale::mouseMoveEvent(QMouseEvent* e) {
    transformLog("DV_ActionModifyScale", "mouseMoveEvent begin");
    if (status == 0) lastPoint = snapPoint(e);
    transformLog("DV_ActionModifyScale", "mouseMoveEvent end");
}

void DV_ActionModifyScale::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Only the first left click counts; once status is 1, clicks are ignored.
        if (status != 0) return;
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        stepBack(this);
    }
}

void DV_ActionModifyScale::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e || status != 0) return;
    const DV_Vector p = e->getCoordinate();
    if (!p.valid) return;
    // Status becomes 1 before the dialog, and the reference point is stored only on accept. After
    // a cancel the tool waits at status 1, and a right click returns it to 0.
    setStatus(1);
    if (xs::ui()->requestScaleDialog(*data)) {
        data->referencePoint = p;
        trigger();
        // The tool ends after one attempt, even when trigger refused the factor.
        finish(false);
    }
}

void DV_ActionModifyScale::updateMouseButtonHints() {
    if (status == 0)
        xs::hints(tr("Specify reference point"), tr("Cancel"));
    else
        xs::hints(QString(), QString());
}

void DV_ActionModifyScale::updateMouseCursor() { xs::setCursor(graphicView, DV2::CadCursor); }

// ---- mirror ----

struct DV_ActionModifyMirror::Record {
    DV_MirrorData data;
    DV_Vector firstPoint{false};
    DV_Vector secondPoint{false};
};

DV_ActionModifyMirror::DV_ActionModifyMirror(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                             int actionType)
    : DV_PreviewActionInterface("Mirror Entities", container, graphicView), rec(new Record),
      immediateType(actionType) {
    // The axis points stay invalid until both clicks, or until an immediate mode computes them.
    rec->data.copy = false;
    rec->data.axisPoint1 = DV_Vector(false);
    rec->data.axisPoint2 = DV_Vector(false);
    setActionType(DV2::ActionModifyMirror);
}

DV_ActionModifyMirror::~DV_ActionModifyMirror() = default;

const DV_MirrorData& DV_ActionModifyMirror::getData() const { return rec->data; }

void DV_ActionModifyMirror::init(int s) {
    DV_PreviewActionInterface::init(s);
    if (s < 0) return;
    // Only the horizontal and vertical types act here; any other type waits for two clicks.
    if (immediateType != DV2::ActionModifyMirrorHorizontal && immediateType != DV2::ActionModifyMirrorVertical)
        return;
    DV_Vector lo, hi;
    selectionCentre(container, &lo, &hi);
    // Only the box corners are used, and the returned centre is discarded. For a box from (0,0) to
    // (10,4), a horizontal flip uses the axis (0,2)–(10,2) and a vertical flip uses (5,0)–(5,4).
    if (immediateType == DV2::ActionModifyMirrorHorizontal) {
        const double y = (lo.y + hi.y) / 2.0;
        rec->data.axisPoint1 = DV_Vector(lo.x, y);
        rec->data.axisPoint2 = DV_Vector(hi.x, y);
    } else {
        const double x = (lo.x + hi.x) / 2.0;
        rec->data.axisPoint1 = DV_Vector(x, lo.y);
        rec->data.axisPoint2 = DV_Vector(x, hi.y);
    }
    rec->data.copy = false;
    rec->data.useCurrentAttributes = false;
    rec->data.useCurrentLayer = false;
    trigger();
}

void DV_ActionModifyMirror::trigger() {
    transformLog("DV_ActionModifyMirror", "trigger()");
    DV_Modification m(container, graphicView, true);
    m.mirror(rec->data);
    // On the interactive path this lowers status from 2 to 1 before coordinateEvent finishes the
    // tool.
    setStatus(status - 1);
    xs::reportSelection(container);
}

void DV_ActionModifyMirror::mouseMoveEvent(QMouseEvent* e) {
    transformLog("DV_ActionModifyMirror", "mouseMoveEvent begin");
    if (status == 0 || status == 1) {
        DV_Vector p = snapPoint(e);
        if (status == 0) {
            rec->firstPoint = p;
        } else if (rec->firstPoint.valid) {
            if (e->modifiers() & Qt::ShiftModifier) p = snapToAngle(p, rec->firstPoint, kShiftStep);
            rec->secondPoint = p;
            deletePreview();
            preview->addSelectedEntitiesFrom(*container);
            // Two points that coincide in 2D give no axis direction, so the preview is left
            // unmirrored; the guide line is still drawn.
            if (!rec->firstPoint.equals2D(rec->secondPoint)) preview->mirror(rec->firstPoint, rec->secondPoint);
            addGuide(preview, rec->firstPoint, rec->secondPoint);
            drawPreview();
        }
    }
    transformLog("DV_ActionModifyMirror", "mouseMoveEvent end");
}

void DV_ActionModifyMirror::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_Vector p = snapPoint(e);
        if (status == 1 && (e->modifiers() & Qt::ShiftModifier) && rec->firstPoint.valid)
            p = snapToAngle(p, rec->firstPoint, kShiftStep);
        DV_CoordinateEvent ce(p);
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        stepBack(this);
    }
}

void DV_ActionModifyMirror::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e) return;
    const DV_Vector p = e->getCoordinate();
    if (!p.valid) return;
    switch (status) {
    case 0:
        rec->firstPoint = p;
        setStatus(1);
        if (graphicView) graphicView->moveRelativeZero(p);
        break;
    case 1:
        rec->secondPoint = p;
        setStatus(2);
        if (graphicView) graphicView->moveRelativeZero(p);
        // The axis is written after the dialog returns, so trigger uses the clicked points; the
        // preview is removed before the change is applied. A cancel leaves the tool at status 2,
        // from which a right click returns to status 1.
        if (xs::ui()->requestMirrorDialog(rec->data)) {
            rec->data.axisPoint1 = rec->firstPoint;
            rec->data.axisPoint2 = rec->secondPoint;
            deletePreview();
            trigger();
            finish(false);
        }
        break;
    default: break;
    }
}

void DV_ActionModifyMirror::updateMouseButtonHints() {
    switch (status) {
    case 0: xs::hints(tr("Specify first point of mirror line"), tr("Cancel")); break;
    case 1: xs::hints(tr("Specify second point of mirror line"), tr("Back")); break;
    default: xs::hints(QString(), QString()); break;
    }
}

void DV_ActionModifyMirror::updateMouseCursor() { xs::setCursor(graphicView, DV2::CadCursor); }

// ---- move and rotate ----

struct DV_ActionModifyMoveRotate::Record {
    DV_MoveRotateData data;
    DV_Vector targetPoint{false};
};

DV_ActionModifyMoveRotate::DV_ActionModifyMoveRotate(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Move and Rotate Entities", container, graphicView), rec(new Record) {
    // The angle starts at 0 and changes only through the angle command or the options.
    clearPoints(rec->data);
    rec->data.referencePoint = DV_Vector(false);
    rec->data.offset = DV_Vector(false);
    rec->data.angle = 0.0;
    setActionType(DV2::ActionModifyMoveRotate);
}

DV_ActionModifyMoveRotate::~DV_ActionModifyMoveRotate() = default;

double DV_ActionModifyMoveRotate::getAngle() const { return rec->data.angle; }
void DV_ActionModifyMoveRotate::setAngle(double angle) { rec->data.angle = angle; }
const DV_MoveRotateData& DV_ActionModifyMoveRotate::getData() const { return rec->data; }

void DV_ActionModifyMoveRotate::trigger() {
    transformLog("DV_ActionModifyMoveRotate", "trigger()");
    DV_Modification m(container, graphicView, true);
    m.moveRotate(rec->data);
    finish(false);
    xs::reportSelection(container);
}

void DV_ActionModifyMoveRotate::mouseMoveEvent(QMouseEvent* e) {
    transformLog("DV_ActionModifyMoveRotate", "mouseMoveEvent begin");
    if (status == 0 || status == 1) {
        const DV_Vector p = snapPoint(e);
        if (status == 0) {
            rec->data.referencePoint = p;
        } else if (rec->data.referencePoint.valid) {
            rec->targetPoint = p;
            rec->data.offset = rec->targetPoint - rec->data.referencePoint;
            deletePreview();
            preview->addSelectedEntitiesFrom(*container);
            // Rotation is about the reference point and comes before the move. With reference
            // (0,0), angle π/2 and target (10,0), a point at (1,0) goes to (0,1) and then to
            // (10,1).
            preview->rotate(rec->data.referencePoint, rec->data.angle);
            preview->move(rec->data.offset);
            drawPreview();
        }
    }
    transformLog("DV_ActionModifyMoveRotate", "mouseMoveEvent end");
}

void DV_ActionModifyMoveRotate::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        stepBack(this);
    }
}

void DV_ActionModifyMoveRotate::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e) return;
    const DV_Vector p = e->getCoordinate();
    if (!p.valid) return;
    switch (status) {
    case 0:
        rec->data.referencePoint = p;
        setStatus(1);
        break;
    case 1:
        rec->targetPoint = p;
        setStatus(2);
        rec->data.offset = rec->targetPoint - rec->data.referencePoint;
        // trigger, which ends the tool, runs only on accept; a cancel leaves the tool at status 2.
        if (xs::ui()->requestMoveRotateDialog(rec->data)) trigger();
        break;
    default: break;
    }
}

void DV_ActionModifyMoveRotate::commandEvent(DV_CommandEvent* e) {
    if (!e) return;
    const QString c = e->getCommand().toLower();
    if (checkCommand(QStringLiteral("help"), c)) {
        xs::message(availableCommandsMessage() + getAvailableCommands().join(QStringLiteral(", ")));
        return;
    }
    // The command is taken only before the target is chosen. The current status is saved in
    // lastStatus, and status 3 makes the next command be read as an angle.
    if ((status == 0 || status == 1) && checkCommand(QStringLiteral("angle"), c)) {
        e->accept();
        deletePreview();
        lastStatus = status;
        setStatus(3);
        return;
    }
    if (status == 3) {
        bool ok = false;
        // The text is evaluated as an expression in degrees and stored in radians, so "45" gives
        // π/4. A bad expression leaves the angle as it was.
        const double a = DV_Math::eval(c, &ok);
        if (ok) {
            e->accept();
            rec->data.angle = DV_Math::deg2rad(a);
        } else {
            xs::message(tr("Not a valid expression"));
        }
        xs::ui()->requestOptions(this, true, true);
        // The saved status is restored even when the expression failed, so one entry always leaves
        // status 3.
        setStatus(lastStatus);
    }
}

QStringList DV_ActionModifyMoveRotate::getAvailableCommands() {
    // Matches commandEvent: the angle command is offered only at status 0 and 1.
    if (status == 0 || status == 1) return {command(QStringLiteral("angle"))};
    return {};
}

void DV_ActionModifyMoveRotate::updateMouseButtonHints() {
    switch (status) {
    case 0: xs::hints(tr("Specify reference point"), tr("Cancel")); break;
    case 1: xs::hints(tr("Specify target point"), tr("Back")); break;
    case 3: xs::hints(tr("Enter rotation angle:"), tr("Back")); break;
    default: xs::hints(QString(), QString()); break;
    }
}

void DV_ActionModifyMoveRotate::updateMouseCursor() { xs::setCursor(graphicView, DV2::CadCursor); }

// The base options come first, then the tool's own option widget; hideOptions mirrors this with
// false.
void DV_ActionModifyMoveRotate::showOptions() {
    DV_PreviewActionInterface::showOptions();
    xs::ui()->requestOptions(this, true, false);
}

void DV_ActionModifyMoveRotate::hideOptions() {
    DV_PreviewActionInterface::hideOptions();
    xs::ui()->requestOptions(this, false, false);
}
