/*
 * Trims, trims by an amount, cuts, stretches, offsets, bevels and rounds drawing entities, each
 * tool as a small status machine driven by clicks, mouse moves and typed commands. Each tool
 * collects entities and points across its statuses, and a right-click steps back through
 * init(status - 1). trigger then runs one DV_Modification operation on the container, tells the
 * view that the entity list changed and reports the selection. Trim and cut highlight the picked
 * entity through a shared helper and clear it when they step back or finish. Stretch, offset and
 * round draw the outcome on copies during mouse moves, and bevel and round park the pick status
 * while a typed value is entered.
 */
#include "interaction/modify/dv_actionmodifytrim.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_atomicentity.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_polyline.h"
#include "engine/geometry/dv_information.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace ts = DV_ToolSupport;

// A cutting point must lie this close to the entity.
constexpr double kCutTolerance = 0.1;

// Prints "Class::what" through the debug singleton; the tools bracket trigger and their mouse
// moves with it.
void trimLog(const char* cls, const char* what) { DV_DEBUG::instance()->printDebug("%s::%s", cls, what); }

// Returns the entity as an atomic entity, or null when it is null or not atomic, so callers test a
// single pointer before handing it to DV_Modification.
DV_AtomicEntity* atomic(DV_Entity* e) { return e && e->isAtomic() ? static_cast<DV_AtomicEntity*>(e) : nullptr; }

// Sets or clears the highlight flag and redraws only that entity, so the change shows at once
// without a full redraw; a null entity is ignored and a null view only skips the redraw.
void setHighlight(DV_GraphicView* view, DV_Entity* e, bool on) {
    if (!e) return;
    e->setHighlighted(on);
    if (view) view->drawEntity(e);
}

// The help line: "Available commands:" and the words, without accepting the command.
void helpLine(const QStringList& words) {
    ts::message(DV_ActionInterface::availableCommandsMessage() + words.join(QStringLiteral(", ")));
}

// A typed value; "Not a valid expression" and false when it does not evaluate.
bool typedValue(const QString& text, double& value) {
    // On a failed evaluation the output value is left untouched, so the caller's previous setting
    // survives a typo.
    bool ok = false;
    const double v = DV_Math::eval(text, &ok);
    if (!ok) {
        ts::message(QCoreApplication::translate("DV_ActionModifyTrim", "Not a valid expression"));
        return false;
    }
    value = v;
    return true;
}

// The side the fillet lies on. A pick lies on its own entity, so it cannot tell that entity's
// side; the point between the two picks lies inside the corner for both.
DV_Vector roundSide(const DV_Vector& c1, const DV_Vector& c2) { return (c1 + c2) * 0.5; }

// Only these types can be caught for rounding, on hover and on click alike; anything else under
// the cursor yields no entity.
const QList<DV2::EntityType> kRoundTypes = {DV2::EntityLine,    DV2::EntityPolyline, DV2::EntityArc,
                                           DV2::EntityCircle,  DV2::EntityEllipse,  DV2::EntitySpline};

} // namespace

// ---- trim ----

DV_ActionModifyTrim::DV_ActionModifyTrim(DV_EntityContainer& container, DV_GraphicView& graphicView, bool both)
    : DV_PreviewActionInterface("Trim Entity", container, graphicView), both(both) {
    // The both flag selects ActionModifyTrim2, changes the prompts from limit-then-trimmed to
    // first and second trim entity, and is passed through to DV_Modification::trim.
    setActionType(both ? DV2::ActionModifyTrim2 : DV2::ActionModifyTrim);
}

DV_ActionModifyTrim::~DV_ActionModifyTrim() {
    // Skips unhighlighting while the view is cleaning up, so no entity is redrawn during teardown.
    if (graphicView && !graphicView->isCleaningUp()) unhighlightLimit();
}

void DV_ActionModifyTrim::unhighlightLimit() {
    // Clears only a highlight that is actually set, so the repeated calls from init, finish and
    // trigger redraw nothing extra.
    if (limitEntity && limitEntity->isHighlighted()) setHighlight(graphicView, limitEntity, false);
}

void DV_ActionModifyTrim::init(int s) {
    DV_PreviewActionInterface::init(s);
    // At or below 0 the limit highlight goes; only at exactly 0 is the limit itself forgotten. The
    // trim entity is cleared at every status.
    if (s <= 0) {
        unhighlightLimit();
        if (s == 0) limitEntity = nullptr;
    }
    trimEntity = nullptr;
}

void DV_ActionModifyTrim::finish(bool updateToolBar) {
    // Same teardown guard as the destructor; the highlight is cleared before the base class
    // finishes the action.
    if (graphicView && !graphicView->isCleaningUp()) unhighlightLimit();
    DV_PreviewActionInterface::finish(updateToolBar);
}

void DV_ActionModifyTrim::trigger() {
    trimLog("DV_ActionModifyTrim", "trigger()");
    DV_AtomicEntity* t = atomic(trimEntity);
    // Both picks must be present and the trim entity atomic; otherwise trigger does nothing and
    // the drawing is unchanged.
    if (!t || !limitEntity) return;
    DV_Modification m(container, graphicView, true);
    m.trim(trimCoord, t, limitCoord, limitEntity, both);
    trimEntity = nullptr;
    // In both mode each trim uses up both picks, so the highlight goes and the tool returns to
    // picking a first entity.
    if (both) {
        unhighlightLimit();
        setStatus(0);
    } else {
        // The limit stays chosen: the next click trims another entity to it.
        setStatus(1);
    }
    if (graphicView) graphicView->notifyEntityListChanged(false);
    ts::reportSelection(container);
}

void DV_ActionModifyTrim::mouseMoveEvent(QMouseEvent* e) {
    trimLog("DV_ActionModifyTrim", "mouseMoveEvent begin");
    const DV_Vector mouse = ts::mouseGraph(graphicView, e);
    DV_Entity* hit = catchEntity(e, DV2::ResolveNone);
    if (status == 0) {
        limitCoord = mouse;
        // At status 0 the hovered entity is followed until a click highlights it; once it is
        // highlighted, moves no longer replace it.
        if (!limitEntity || !limitEntity->isHighlighted()) limitEntity = hit;
    } else if (status == 1) {
        trimCoord = mouse;
        // At status 1 the trim entity and point follow the cursor, so they are the ones under the
        // last move until a click catches them again.
        trimEntity = hit;
    }
    trimLog("DV_ActionModifyTrim", "mouseMoveEvent end");
}

void DV_ActionModifyTrim::mouseReleaseEvent(QMouseEvent* e) {
    // From status 1 this returns to 0 and forgets the limit; from status 0 init receives -1.
    if (e->button() == Qt::RightButton) {
        deletePreview();
        unhighlightLimit();
        if (graphicView) graphicView->redraw(DV_GraphicView::RedrawDrawing);
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    const DV_Vector mouse = ts::mouseGraph(graphicView, e);
    if (status == 0) {
        limitCoord = mouse;
        limitEntity = catchEntity(e, DV2::ResolveNone);
        // A click on empty space keeps status 0, so the user can simply try again.
        if (limitEntity) {
            setHighlight(graphicView, limitEntity, true);
            setStatus(1);
        }
    } else if (status == 1) {
        trimCoord = mouse;
        trimEntity = catchEntity(e, DV2::ResolveNone);
        // A non-atomic pick is refused with a hint instead of reaching trigger, and the status
        // stays at 1.
        if (trimEntity && trimEntity->isAtomic())
            trigger();
        else
            ts::hints(tr("The trimmed entity must be an atomic entity"), tr("Cancel"));
    }
}

void DV_ActionModifyTrim::updateMouseButtonHints() {
    switch (status) {
    case 0:
        if (both)
            ts::hints(tr("Select first trim entity"), tr("Cancel"));
        else
            ts::hints(tr("Select limiting entity"), tr("Back"));
        break;
    case 1:
        if (both)
            ts::hints(tr("Select second trim entity"), tr("Cancel"));
        else
            ts::hints(tr("Select entity to trim"), tr("Back"));
        break;
    default: ts::hints(QString(), QString()); break;
    }
}

void DV_ActionModifyTrim::updateMouseCursor() { ts::setCursor(graphicView, DV2::SelectCursor); }

// ---- trim by amount ----

DV_ActionModifyTrimAmount::DV_ActionModifyTrimAmount(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Trim Entity by a given amount", container, graphicView) {
    setActionType(DV2::ActionModifyTrimAmount);
}

void DV_ActionModifyTrimAmount::trigger() {
    trimLog("DV_ActionModifyTrimAmount", "trigger()");
    DV_AtomicEntity* t = atomic(trimEntity);
    if (!t) return;
    // With byTotal the distance is read as a wanted total length: distance -10 on an entity of
    // length 7 gives amount |-10| - 7 = 3. Without it the distance is passed as it stands.
    const double amount = byTotal ? std::fabs(distance) - t->length() : distance;
    DV_Modification m(container, graphicView, true);
    m.trimAmount(trimCoord, t, amount);
    trimEntity = nullptr;
    setStatus(0);
    if (graphicView) graphicView->notifyEntityListChanged(false);
    ts::reportSelection(container);
}

void DV_ActionModifyTrimAmount::mouseReleaseEvent(QMouseEvent* e) {
    // Point and entity are caught before the button is tested, so a right-click also overwrites
    // them.
    trimCoord = ts::mouseGraph(graphicView, e);
    trimEntity = catchEntity(e, DV2::ResolveNone);
    if (e->button() == Qt::RightButton) {
        init(status - 1);
        return;
    }
    // Only a left click at status 0 trims; the messages tell an empty pick, a block insert and any
    // other non-atomic entity apart.
    if (e->button() != Qt::LeftButton || status != 0) return;
    if (trimEntity && trimEntity->isAtomic())
        trigger();
    else if (!trimEntity)
        ts::message(tr("No entity found. "));
    else if (trimEntity->entityType() == DV2::EntityInsert)
        ts::message(tr("The chosen Entity is in a block. Please edit the block."));
    else
        ts::message(tr("The chosen Entity is not an atomic entity or cannot be trimmed."));
}

void DV_ActionModifyTrimAmount::commandEvent(DV_CommandEvent* e) {
    const QString c = e->getCommand().toLower();
    // The help line lists getAvailableCommands, which is empty here, so only the prefix prints.
    if (checkCommand(QStringLiteral("help"), c)) {
        helpLine(getAvailableCommands());
        return;
    }
    if (status != 0) return;
    double v = 0.0;
    // A valid value becomes the distance and the event is accepted; an invalid one leaves the
    // distance alone. Either way the options are requested again and the status is set to 0.
    if (typedValue(c, v)) {
        distance = v;
        e->accept();
    }
    ts::ui()->requestOptions(this, true, true);
    setStatus(0);
}

// No keyword commands: any typed text at status 0 is tried as a distance.
QStringList DV_ActionModifyTrimAmount::getAvailableCommands() { return {}; }

void DV_ActionModifyTrimAmount::updateMouseButtonHints() {
    if (status == 0)
        ts::hints(tr("Select entity to trim or enter distance:"), tr("Back"));
    else
        ts::hints(QString(), QString());
}

void DV_ActionModifyTrimAmount::updateMouseCursor() { ts::setCursor(graphicView, DV2::SelectCursor); }

void DV_ActionModifyTrimAmount::showOptions() {
    DV_ActionInterface::showOptions();
    ts::ui()->requestOptions(this, true, false);
}

void DV_ActionModifyTrimAmount::hideOptions() {
    DV_ActionInterface::hideOptions();
    ts::ui()->requestOptions(this, false, false);
}

// ---- cut ----

DV_ActionModifyCut::DV_ActionModifyCut(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Cut Entity", container, graphicView) {
    setActionType(DV2::ActionModifyCut);
}

DV_ActionModifyCut::~DV_ActionModifyCut() = default;

void DV_ActionModifyCut::unhighlight() {
    // Like the trim tool, clears the highlight only when it is actually set.
    if (cutEntity && cutEntity->isHighlighted()) setHighlight(graphicView, cutEntity, false);
}

void DV_ActionModifyCut::init(int s) {
    DV_ActionInterface::init(s);
    // Stepping back to 0 or below forgets the entity along with its highlight.
    if (s <= 0) {
        unhighlight();
        cutEntity = nullptr;
    }
}

void DV_ActionModifyCut::trigger() {
    trimLog("DV_ActionModifyCut", "trigger()");
    DV_AtomicEntity* c = atomic(cutEntity);
    // Repeats every check mouseReleaseEvent makes, including the kCutTolerance distance to the
    // entity, so a direct call with a stale or invalid point does nothing.
    if (!c || !cutCoord.valid || !c->liesOnEntity(cutCoord, kCutTolerance)) return;
    // The highlight is cleared first, while cutEntity still points at the picked entity.
    unhighlight();
    DV_Modification m(container, graphicView, true);
    m.cut(cutCoord, c);
    cutEntity = nullptr;
    // The point is made invalid, so the next cut needs a fresh point.
    cutCoord = DV_Vector(false);
    setStatus(0);
    if (graphicView) graphicView->notifyEntityListChanged(false);
    ts::reportSelection(container);
}

void DV_ActionModifyCut::mouseMoveEvent(QMouseEvent* e) {
    trimLog("DV_ActionModifyCut", "mouseMoveEvent begin");
    // At status 0 an entity is picked, not a point, so any leftover snap marker is cleared; at
    // status 1 snapping shows where the cut would land.
    if (status == 0)
        clearSnapIndicator();
    else if (status == 1)
        snapPoint(e);
    trimLog("DV_ActionModifyCut", "mouseMoveEvent end");
}

void DV_ActionModifyCut::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        unhighlight();
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (status == 0) {
        cutEntity = catchEntity(e, DV2::ResolveNone);
        if (!cutEntity) {
            ts::message(tr("No Entity found."));
            return;
        }
        // Only these five types go on to status 1; anything else is rejected and forgotten, so the
        // status stays at 0.
        switch (cutEntity->entityType()) {
        case DV2::EntityLine:
        case DV2::EntityArc:
        case DV2::EntityCircle:
        case DV2::EntityEllipse:
        case DV2::EntitySplinePoints:
            setHighlight(graphicView, cutEntity, true);
            setStatus(1);
            break;
        default:
            ts::message(tr("Entity must be a line, arc, circle, ellipse or interpolation spline."));
            cutEntity = nullptr;
            break;
        }
    } else if (status == 1) {
        // The snapped point, not the raw mouse position, is the cutting point; it must be valid
        // and within kCutTolerance of the entity.
        cutCoord = snapPoint(e);
        if (!cutEntity)
            ts::message(tr("No Entity found."));
        else if (!cutCoord.valid)
            ts::message(tr("Cutting point is invalid."));
        else if (!cutEntity->liesOnEntity(cutCoord, kCutTolerance))
            ts::message(tr("Cutting point is not on entity."));
        else {
            trigger();
            // The snap marker is cleared because status 0, where no point is taken, follows the
            // cut.
            clearSnapIndicator();
        }
    }
}

void DV_ActionModifyCut::updateMouseButtonHints() {
    switch (status) {
    case 0: ts::hints(tr("Specify entity to cut"), tr("Cancel")); break;
    case 1: ts::hints(tr("Specify cutting point"), tr("Back")); break;
    default: ts::hints(QString(), QString()); break;
    }
}

void DV_ActionModifyCut::updateMouseCursor() {
    // The cross-hair cursor appears only while a cutting point is being placed.
    ts::setCursor(graphicView, status == 1 ? DV2::CadCursor : DV2::SelectCursor);
}

// ---- stretch ----

struct DV_ActionModifyStretch::Points {
    // All four points start invalid; mouseMoveEvent tests validity before drawing a preview.
    DV_Vector firstCorner{false};
    DV_Vector secondCorner{false};
    DV_Vector referencePoint{false};
    DV_Vector targetPoint{false};
};

DV_ActionModifyStretch::DV_ActionModifyStretch(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Stretch Entities", container, graphicView), points(new Points) {
    setActionType(DV2::ActionModifyStretch);
}

DV_ActionModifyStretch::~DV_ActionModifyStretch() = default;

void DV_ActionModifyStretch::trigger() {
    trimLog("DV_ActionModifyStretch", "trigger()");
    // The preview goes before the real stretch, so its copies are not left over the result.
    deletePreview();
    DV_Modification m(container, graphicView, true);
    // The offset is target minus reference: reference (10,0) and target (15,5) stretch the
    // rectangle's contents by (5,5).
    m.stretch(points->firstCorner, points->secondCorner, points->targetPoint - points->referencePoint);
    // Back to status 0; the corners stay in points until the next picks overwrite them.
    setStatus(0);
    if (graphicView) graphicView->notifyEntityListChanged(false);
    ts::reportSelection(container);
}

void DV_ActionModifyStretch::mouseMoveEvent(QMouseEvent* e) {
    trimLog("DV_ActionModifyStretch", "mouseMoveEvent begin");
    // Status 1 draws a rubber-band rectangle from the first corner to the snapped cursor.
    if (status == 1 && points->firstCorner.valid) {
        points->secondCorner = snapPoint(e);
        deletePreview();
        preview->addRectangle(points->firstCorner, points->secondCorner);
        drawPreview();
    } else if (status == 3 && points->referencePoint.valid) {
        points->targetPoint = snapPoint(e);
        deletePreview();
        // Status 3 copies the stretchable entities of the rectangle into the preview and stretches
        // them by the current offset, so the result shows before the target click.
        preview->addStretchablesFrom(*container, points->firstCorner, points->secondCorner);
        preview->stretch(points->firstCorner, points->secondCorner, points->targetPoint - points->referencePoint);
        drawPreview();
    } else {
        // Other statuses only snap, which shows the snap marker.
        snapPoint(e);
    }
    trimLog("DV_ActionModifyStretch", "mouseMoveEvent end");
}

void DV_ActionModifyStretch::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Clicks go through coordinateEvent as a snapped coordinate, so clicked and typed points
        // take the same path.
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        deletePreview();
        init(status - 1);
    }
}

void DV_ActionModifyStretch::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e) return;
    const DV_Vector p = e->getCoordinate();
    // Invalid coordinates are ignored and the status does not change.
    if (!p.valid) return;
    switch (status) {
    case 0:
        points->firstCorner = p;
        setStatus(1);
        break;
    case 1:
        points->secondCorner = p;
        // The rectangle preview ends once the second corner is fixed.
        deletePreview();
        setStatus(2);
        break;
    case 2:
        points->referencePoint = p;
        // The relative zero follows the reference point, so a typed relative target is measured
        // from it.
        if (graphicView) graphicView->moveRelativeZero(p);
        setStatus(3);
        break;
    case 3:
        points->targetPoint = p;
        if (graphicView) graphicView->moveRelativeZero(p);
        trigger();
        break;
    default: break;
    }
}

void DV_ActionModifyStretch::updateMouseButtonHints() {
    switch (status) {
    case 0: ts::hints(tr("Specify first corner"), tr("Cancel")); break;
    case 1: ts::hints(tr("Specify second corner"), tr("Back")); break;
    case 2: ts::hints(tr("Specify reference point"), tr("Back")); break;
    case 3: ts::hints(tr("Specify target point"), tr("Back")); break;
    default: ts::hints(QString(), QString()); break;
    }
}

void DV_ActionModifyStretch::updateMouseCursor() { ts::setCursor(graphicView, DV2::CadCursor); }

// ---- offset ----

DV_ActionModifyOffset::DV_ActionModifyOffset(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Modify Offset", container, graphicView), data(new DV_OffsetData) {
    // One copy with the current attributes and layer; distance 0 means nothing can be offset until
    // a distance arrives through the options.
    data->number = 1;
    data->useCurrentAttributes = true;
    data->useCurrentLayer = true;
    data->coord = DV_Vector(false);
    data->distance = 0.0;
    setActionType(DV2::ActionModifyOffset);
}

DV_ActionModifyOffset::~DV_ActionModifyOffset() = default;

// An offset of 0 would lay an exact copy on the entity, which the laser marks twice.
bool DV_ActionModifyOffset::usableDistance() const {
    // NaN and infinity fail isfinite, and anything within DV_Tolerance::Length of zero is refused
    // too.
    return std::isfinite(data->distance) && std::fabs(data->distance) > DV_Tolerance::Length;
}

void DV_ActionModifyOffset::init(int s) {
    DV_PreviewActionInterface::init(s);
    // The action ends at once when nothing is selected, because it works only on the selection.
    if (s >= 0 && (!container || container->countSelected(true) == 0)) finish(false);
}

void DV_ActionModifyOffset::trigger() {
    trimLog("DV_ActionModifyOffset", "trigger()");
    deletePreview();
    // A refused distance leaves the action running with its preview removed.
    if (!usableDistance()) {
        ts::message(tr("An offset distance of 0 makes no offset"));
        return;
    }
    DV_Modification m(container, graphicView, true);
    m.offset(*data);
    if (graphicView) graphicView->notifyEntityListChanged(false);
    ts::reportSelection(container);
    // One offset per run: the action finishes after the change.
    finish(false);
}

// The offset of a polyline depends on the coordinate only through the side it picks, so
// a preview made for the same sides, distance and count is still exact. Other entities are
// not keyed: any of them in the selection makes every move recompute.
bool DV_ActionModifyOffset::previewStillShows(std::vector<int>& key) const {
    key.clear();
    key.push_back(data->number);
    // Key layout: copy count, entity count, then one offset side per selected polyline; the count
    // makes any added or removed entity force a recompute.
    key.push_back(int(container->count()));
    for (DV_Entity* c : *container) {
        if (!c || !c->isSelected()) continue;
        // A selected non-polyline clears the key and returns false, so every move recomputes.
        if (c->entityType() != DV2::EntityPolyline) {
            key.clear();
            return false;
        }
        key.push_back(static_cast<DV_Polyline*>(c)->offsetSide(data->coord));
    }
    // Example: count 2 in a container of 5 with two selected polylines whose sides are s1 and s2
    // gives {2, 5, s1, s2}; while the cursor keeps both sides and the distance is unchanged, the
    // existing preview is kept.
    return preview && preview->count() > 0 && key == previewKey && data->distance == previewDistance;
}

void DV_ActionModifyOffset::mouseMoveEvent(QMouseEvent* e) {
    trimLog("DV_ActionModifyOffset", "mouseMoveEvent begin");
    // The coordinate is stored before any check, so a click uses the last cursor position even
    // when no preview is drawn.
    data->coord = snapPoint(e);
    if (!usableDistance() || !container) return;
    std::vector<int> key;
    if (previewStillShows(key)) return;
    // Key and distance are recorded before the preview is built, for the next call's comparison.
    previewKey = key;
    previewDistance = data->distance;
    // The offset runs on copies, so the preview shows exactly what the click will add.
    DV_EntityContainer scratch(nullptr, true);
    for (DV_Entity* c : *container) {
        if (!c || !c->isSelected()) continue;
        // Each selected entity is cloned and parented to the scratch container before it is added.
        DV_Entity* copy = c->clone();
        copy->setParentPointer(&scratch);
        scratch.DV_EntityContainer::addEntity(copy);
    }
    // With nothing selected there is nothing to preview, and the old preview stays.
    if (scratch.count() == 0) return;
    // Runs against the scratch container with no view, leaving the real container untouched.
    DV_Modification m(&scratch, nullptr, false);
    m.offset(*data);
    deletePreview();
    preview->addSelectedEntitiesFrom(scratch);
    drawPreview();
    trimLog("DV_ActionModifyOffset", "mouseMoveEvent end");
}

void DV_ActionModifyOffset::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // The click adds the offset at data->coord as the last mouse move set it.
        trigger();
    } else if (e->button() == Qt::RightButton) {
        deletePreview();
        init(status - 1);
    }
}

void DV_ActionModifyOffset::updateMouseButtonHints() {
    if (status == 0)
        ts::hints(tr("Specify direction of offset"), tr("Back"));
    else
        ts::hints(QString(), QString());
}

void DV_ActionModifyOffset::updateMouseCursor() { ts::setCursor(graphicView, DV2::CadCursor); }

void DV_ActionModifyOffset::showOptions() {
    DV_PreviewActionInterface::showOptions();
    // Hands the current distance to the offset options.
    ts::ui()->requestModifyOffsetOptions(data->distance, true);
}

void DV_ActionModifyOffset::hideOptions() {
    DV_PreviewActionInterface::hideOptions();
    ts::ui()->requestModifyOffsetOptions(data->distance, false);
}

// ---- bevel ----

struct DV_ActionModifyBevel::Record {
    // The picked points and bevel data live in Record; the entity pointers are separate members.
    DV_Vector coord1{false};
    DV_Vector coord2{false};
    DV_BevelData data;
};

DV_ActionModifyBevel::DV_ActionModifyBevel(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Bevel Entities", container, graphicView), rec(new Record) {
    // Both lengths start at 0 with trim off, until commands or options set them.
    rec->data.length1 = 0.0;
    rec->data.length2 = 0.0;
    rec->data.trim = false;
    setActionType(DV2::ActionModifyBevel);
}

DV_ActionModifyBevel::~DV_ActionModifyBevel() = default;

double DV_ActionModifyBevel::getLength1() const { return rec->data.length1; }
void DV_ActionModifyBevel::setLength1(double l) { rec->data.length1 = l; }
double DV_ActionModifyBevel::getLength2() const { return rec->data.length2; }
void DV_ActionModifyBevel::setLength2(double l) { rec->data.length2 = l; }
bool DV_ActionModifyBevel::isTrimOn() const { return rec->data.trim; }
void DV_ActionModifyBevel::setTrim(bool on) { rec->data.trim = on; }

void DV_ActionModifyBevel::init(int s) {
    DV_PreviewActionInterface::init(s);
    // Only a restart at 0 forgets both entities; init(1), from a right-click during value entry at
    // status 2, keeps them.
    if (s == 0) entity1 = entity2 = nullptr;
}

void DV_ActionModifyBevel::trigger() {
    trimLog("DV_ActionModifyBevel", "trigger()");
    DV_AtomicEntity* a = atomic(entity1);
    DV_AtomicEntity* b = atomic(entity2);
    if (!a || !b) return;
    deletePreview();
    DV_Modification m(container, graphicView, true);
    m.bevel(rec->coord1, a, rec->coord2, b, rec->data);
    // Points and entities are reset, so the next pair starts from nothing.
    rec->coord1 = rec->coord2 = DV_Vector(false);
    entity1 = entity2 = nullptr;
    setStatus(0);
    if (graphicView) graphicView->notifyEntityListChanged(false);
    ts::reportSelection(container);
}

void DV_ActionModifyBevel::mouseMoveEvent(QMouseEvent* e) {
    trimLog("DV_ActionModifyBevel", "mouseMoveEvent begin");
    const DV_Vector mouse = ts::mouseGraph(graphicView, e);
    DV_Entity* hit = catchEntity(e, DV2::ResolveAllButTextImage);
    if (status == 0) {
        rec->coord1 = mouse;
        entity1 = hit;
    } else if (status == 1 && DV_Information::isTrimmable(entity1)) {
        rec->coord2 = mouse;
        entity2 = hit;
    }
    trimLog("DV_ActionModifyBevel", "mouseMoveEvent end");
}

void DV_ActionModifyBevel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        deletePreview();
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    // The entities are the ones the last mouse move caught.
    if (status == 0 && atomic(entity1)) {
        setStatus(1);
    } else if (status == 1 && atomic(entity2) && DV_Information::isTrimmable(entity1, entity2)) {
        trigger();
    }
}

void DV_ActionModifyBevel::commandEvent(DV_CommandEvent* e) {
    const QString c = e->getCommand().toLower();
    if (checkCommand(QStringLiteral("help"), c)) {
        helpLine(getAvailableCommands());
        return;
    }
    // Keywords work only while picking; the value statuses are handled below.
    if (status == 0 || status == 1) {
        if (checkCommand(QStringLiteral("length1"), c)) {
            e->accept();
            deletePreview();
            // savedStatus remembers whether the first or the second entity was being picked, so
            // that pick resumes after the value.
            savedStatus = status;
            setStatus(2);
        } else if (checkCommand(QStringLiteral("length2"), c)) {
            e->accept();
            deletePreview();
            savedStatus = status;
            setStatus(3);
        } else if (checkCommand(QStringLiteral("trim"), c)) {
            e->accept();
            rec->data.trim = !rec->data.trim;
            ts::ui()->requestOptions(this, true, true);
        }
        return;
    }
    // Example: at status 1, typing length1 goes to status 2; typing 5 then sets length1 to 5 and
    // returns to status 1 with entity1 still chosen. A bad expression prints the message and also
    // returns.
    if (status == 2 || status == 3) {
        double v = 0.0;
        if (typedValue(c, v)) {
            (status == 2 ? rec->data.length1 : rec->data.length2) = v;
            e->accept();
        }
        ts::ui()->requestOptions(this, true, true);
        setStatus(savedStatus);
    }
}

QStringList DV_ActionModifyBevel::getAvailableCommands() {
    // Commands are offered only while picking, so help at a value prompt lists none.
    if (status == 0 || status == 1)
        return {command(QStringLiteral("length1")), command(QStringLiteral("length2")), command(QStringLiteral("trim"))};
    return {};
}

void DV_ActionModifyBevel::updateMouseButtonHints() {
    switch (status) {
    case 0: ts::hints(tr("Select first entity"), tr("Cancel")); break;
    case 1: ts::hints(tr("Select second entity"), tr("Back")); break;
    case 2: ts::hints(tr("Enter length 1:"), tr("Back")); break;
    case 3: ts::hints(tr("Enter length 2:"), tr("Back")); break;
    default: ts::hints(QString(), QString()); break;
    }
}

void DV_ActionModifyBevel::updateMouseCursor() { ts::setCursor(graphicView, DV2::SelectCursor); }

void DV_ActionModifyBevel::showOptions() {
    DV_PreviewActionInterface::showOptions();
    ts::ui()->requestOptions(this, true, false);
}

void DV_ActionModifyBevel::hideOptions() {
    DV_PreviewActionInterface::hideOptions();
    ts::ui()->requestOptions(this, false, false);
}

// ---- round ----

struct DV_ActionModifyRound::Record {
    DV_Vector coord1{false};
    DV_Vector coord2{false};
    DV_RoundData data;
};

DV_ActionModifyRound::DV_ActionModifyRound(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Round Entities", container, graphicView), rec(new Record) {
    // The radius starts at 0 with trim off.
    rec->data.radius = 0.0;
    rec->data.trim = false;
    setActionType(DV2::ActionModifyRound);
}

DV_ActionModifyRound::~DV_ActionModifyRound() = default;

double DV_ActionModifyRound::getRadius() const { return rec->data.radius; }
void DV_ActionModifyRound::setRadius(double r) { rec->data.radius = r; }
bool DV_ActionModifyRound::isTrimOn() const { return rec->data.trim; }
void DV_ActionModifyRound::setTrim(bool on) { rec->data.trim = on; }

void DV_ActionModifyRound::init(int s) {
    DV_PreviewActionInterface::init(s);
    if (s == 0) entity1 = entity2 = nullptr;
}

void DV_ActionModifyRound::trigger() {
    trimLog("DV_ActionModifyRound", "trigger()");
    DV_AtomicEntity* a = atomic(entity1);
    DV_AtomicEntity* b = atomic(entity2);
    if (!a || !b) return;
    deletePreview();
    DV_Modification m(container, graphicView, true);
    // The side point is the midpoint of the picks: picks (0,10) and (10,0) give (5,5).
    m.round(roundSide(rec->coord1, rec->coord2), rec->coord1, a, rec->coord2, b, rec->data);
    rec->coord1 = rec->coord2 = DV_Vector(false);
    entity1 = entity2 = nullptr;
    setStatus(0);
    if (graphicView) graphicView->notifyEntityListChanged(false);
    ts::reportSelection(container);
}

void DV_ActionModifyRound::mouseMoveEvent(QMouseEvent* e) {
    trimLog("DV_ActionModifyRound", "mouseMoveEvent begin");
    const DV_Vector mouse = ts::mouseGraph(graphicView, e);
    // Hover catches only kRoundTypes.
    DV_Entity* hit = catchEntity(e, kRoundTypes, DV2::ResolveAllButTextImage);
    if (status == 0) {
        rec->coord1 = mouse;
        entity1 = hit;
    } else if (status == 1) {
        rec->coord2 = mouse;
        entity2 = hit;
        // A preview is drawn only for an atomic second entity that is trimmable with the first.
        if (entity1 && atomic(entity2) && DV_Information::isTrimmable(entity1, entity2)) {
            deletePreview();
            // The arc is found on copies; the copies are taken out again so the preview
            // shows the arc alone.
            DV_Entity* c1 = entity1->clone();
            DV_Entity* c2 = entity2->clone();
            preview->addEntityAsIs(c1);
            preview->addEntityAsIs(c2);
            c1->setParentPointer(preview);
            c2->setParentPointer(preview);
            // The preview runs on a copy of the data with trim always off, so the user's trim
            // setting is untouched.
            DV_RoundData d = rec->data;
            d.trim = false;
            DV_Modification m(preview, nullptr, false);
            m.round(roundSide(rec->coord1, rec->coord2), rec->coord1, static_cast<DV_AtomicEntity*>(c1), rec->coord2,
                    static_cast<DV_AtomicEntity*>(c2), d);
            preview->removeEntity(c1);
            preview->removeEntity(c2);
            drawPreview();
        }
    }
    trimLog("DV_ActionModifyRound", "mouseMoveEvent end");
}

void DV_ActionModifyRound::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        deletePreview();
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    const DV_Vector mouse = ts::mouseGraph(graphicView, e);
    // Release catches again, resolving all levels, instead of reusing the hovered pick.
    DV_Entity* hit = catchEntity(e, kRoundTypes, DV2::ResolveAll);
    if (status == 0) {
        rec->coord1 = mouse;
        entity1 = hit;
        // The first click moves on only for an atomic, trimmable entity.
        if (atomic(entity1) && DV_Information::isTrimmable(entity1)) setStatus(1);
    } else if (status == 1) {
        rec->coord2 = mouse;
        entity2 = hit;
        // Otherwise nothing changes and the status stays at 1.
        if (atomic(entity2) && DV_Information::isTrimmable(entity1, entity2)) trigger();
    }
}

void DV_ActionModifyRound::commandEvent(DV_CommandEvent* e) {
    const QString c = e->getCommand().toLower();
    if (checkCommand(QStringLiteral("help"), c)) {
        helpLine(getAvailableCommands());
        return;
    }
    if (status == 0 || status == 1) {
        if (checkCommand(QStringLiteral("radius"), c)) {
            e->accept();
            deletePreview();
            // savedStatus keeps the pick status to return to after the radius.
            savedStatus = status;
            setStatus(2);
        } else if (checkCommand(QStringLiteral("trim"), c)) {
            e->accept();
            // Toggling trim also drops the current preview; the next mouse move draws a new one.
            deletePreview();
            rec->data.trim = !rec->data.trim;
            ts::ui()->requestOptions(this, true, true);
        }
        return;
    }
    if (status == 2) {
        double v = 0.0;
        if (typedValue(c, v)) {
            rec->data.radius = v;
            e->accept();
        }
        ts::ui()->requestOptions(this, true, true);
        // The pick status returns even after a failed expression.
        setStatus(savedStatus);
    }
}

QStringList DV_ActionModifyRound::getAvailableCommands() {
    // Commands are offered only while picking.
    if (status == 0 || status == 1) return {command(QStringLiteral("radius")), command(QStringLiteral("trim"))};
    return {};
}

void DV_ActionModifyRound::updateMouseButtonHints() {
    switch (status) {
    case 0: ts::hints(tr("Specify first entity"), tr("Back")); break;
    case 1: ts::hints(tr("Specify second entity"), tr("Back")); break;
    case 2: ts::hints(tr("Enter radius:"), tr("Cancel")); break;
    default: ts::hints(QString(), QString()); break;
    }
}

void DV_ActionModifyRound::updateMouseCursor() { ts::setCursor(graphicView, DV2::SelectCursor); }

void DV_ActionModifyRound::showOptions() {
    DV_PreviewActionInterface::showOptions();
    ts::ui()->requestOptions(this, true, false);
}

void DV_ActionModifyRound::hideOptions() {
    DV_PreviewActionInterface::hideOptions();
    ts::ui()->requestOptions(this, false, false);
}
