/*
 * Interactive drawing tools that place dimension entities and leaders. Mouse clicks, typed
 * coordinates and typed commands move each tool through numbered status steps, and the preview is
 * redrawn on every mouse move. DV_ActionDimension holds the shared DV_DimensionData, composes the
 * label, and runs the three-step origin, origin, location sequence that the aligned and linear
 * tools reuse, while the radial, diametric and angular tools pick existing entities first. Each
 * dimension tool has a status, reached by typing text, in which the next command becomes the
 * dimension text, and lastStatus records where to return. Finished dimensions go through
 * addDimension, and reset() then renews the per-dimension data.
 */
#include "interaction/info/dv_actiondimension.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_constructionline.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/geometry/dv_information.h"
#include "engine/text/dv_leader.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace ds = DV_ToolSupport;

// Writes class::what to the debug output; the mouse-move handlers bracket their work with it.
void dimLog(const char* cls, const char* what) { DV_DEBUG::instance()->printDebug("%s::%s", cls, what); }

// Both points start invalid and the text is empty, so getText composes the label; the remaining
// arguments are passed as they stand.
DV_DimensionData freshDimensionData() {
    return DV_DimensionData(DV_Vector(false), DV_Vector(false), 1, 1, 1, 1.0, QString(),
                            QStringLiteral("Standard"), 0.0);
}

// The IEEE remainder by a full turn: -pi to pi.
double turnRemainder(double x) { return std::remainder(x, DV_Math::TwoPi); }

// Clears the old preview first, then updates the new entity so its geometry is built before the
// preview draws it; every dimension preview in this file goes through here, while the leader draws
// its own segments.
void dimPreview(DV_PreviewActionInterface* tool, DV_Preview* preview, DV_Entity* e) {
    tool->deletePreview();
    e->update();
    preview->addEntity(e);
    tool->drawPreview();
}

} // namespace

// ---- shared dimension steps ----

DV_ActionDimension::DV_ActionDimension(const char* name, DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface(name, container, graphicView), data(new DV_DimensionData(freshDimensionData())) {}

DV_ActionDimension::~DV_ActionDimension() = default;

void DV_ActionDimension::init(int s) { DV_PreviewActionInterface::init(s); }

// Subclasses call this first and then renew their own entity data; the diameter flag is cleared so
// the next dimension starts without the diameter sign.
void DV_ActionDimension::reset() {
    data.reset(new DV_DimensionData(freshDimensionData()));
    diameter = false;
}

void DV_ActionDimension::updateMouseCursor() { ds::setCursor(graphicView, DV2::SelectCursor); }

void DV_ActionDimension::showOptions() {
    DV_PreviewActionInterface::showOptions();
    ds::ui()->requestOptions(this, true, true);
}

void DV_ActionDimension::hideOptions() {
    DV_PreviewActionInterface::hideOptions();
    ds::ui()->requestOptions(this, false, false);
}

void DV_ActionDimension::setText(const QString& t) { data->text = t; }

// Text set through setText wins outright. Otherwise the label is used, with the placeholder <>
// when the label is empty but a diameter sign or tolerance must be attached. Example: an empty
// label, diameter set, tol1 0.1 and tol2 -0.1 give the U+2205 sign, then <>, then \S0.1^ -0.1;.
QString DV_ActionDimension::getText() const {
    if (!data->text.isEmpty()) return data->text;
    QString l = label;
    const bool tolerances = !tol1.isEmpty() || !tol2.isEmpty();
    if (l.isEmpty() && (diameter || tolerances)) l = QStringLiteral("<>");
    if (diameter) l.prepend(QChar(0x2205));
    // The caret form stacks the upper over the lower tolerance; the label editor reads it.
    if (tolerances) l += QStringLiteral("\\S%1^ %2;").arg(tol1, tol2);
    return l;
}

// Relies on the dimension action types from ActionDimAligned to ActionDimAngular being numbered
// contiguously.
bool DV_ActionDimension::isDimensionAction(int type) {
    return type >= DV2::ActionDimAligned && type <= DV2::ActionDimAngular;
}

// Layer and pen are taken from the active ones before the entity joins the container, and the undo
// cycle holds just this entity. The relative zero is read before the redraw and set back after it,
// so the redraw leaves it where the tool put it.
void DV_ActionDimension::addDimension(DV_Entity* dimension) {
    dimension->setLayerToActive();
    dimension->setPenToActive();
    dimension->update();
    container->addEntity(dimension);
    if (document) {
        document->startUndoCycle();
        document->addUndoable(dimension);
        document->endUndoCycle();
    }
    if (graphicView) {
        const DV_Vector rz = graphicView->getRelativeZero();
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->moveRelativeZero(rz);
    }
}

// Returns false for anything but help, so callers go on to their own commands; help prints the
// prefix message followed by the tool's available commands.
bool DV_ActionDimension::helpCommand(DV_CommandEvent* e, const QString& c) {
    if (!checkCommand(QStringLiteral("help"), c)) return false;
    ds::message(availableCommandsMessage() + getAvailableCommands().join(QStringLiteral(", ")));
    e->accept();
    return true;
}

// Used on the text status: the command is stored as the dimension text, coordinate input (disabled
// when that status was entered) is enabled again, and the tool returns to the status given by the
// caller.
void DV_ActionDimension::takeText(const QString& c, int returnStatus) {
    setText(c);
    ds::ui()->requestOptions(this, true, true);
    if (graphicView) graphicView->enableCoordinateInput();
    setStatus(returnStatus);
}

// Left clicks become snapped coordinate events, so a click and a typed point take the same path; a
// right click steps back one status, and from status 0 that passes -1 to init.
void DV_ActionDimension::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        deletePreview();
        init(status - 1);
    }
}

// The three steps of an aligned or linear dimension: first origin, second origin, then the
// dimension line location, after which the dimension is built and the tool starts over at status
// 0. Each origin also becomes the relative zero, so typed relative coordinates start there.
void DV_ActionDimension::extensionStep(const DV_Vector& p, DV_Vector* origin1, DV_Vector* origin2) {
    switch (status) {
    case 0:
        *origin1 = p;
        if (graphicView) graphicView->moveRelativeZero(p);
        setStatus(1);
        break;
    case 1:
        *origin2 = p;
        if (graphicView) graphicView->moveRelativeZero(p);
        setStatus(2);
        break;
    case 2:
        // reset() renews the origins' record: they are not touched after it.
        data->definitionPoint = p;
        // trigger runs before reset so it still sees the origins and definition point of this
        // dimension.
        trigger();
        reset();
        setStatus(0);
        break;
    default: break;
    }
}

// At status 1 the preview is a line from the first origin to the mouse; at status 2 the mouse
// becomes the definition point, and build, which may move it, supplies the dimension to preview.
void DV_ActionDimension::previewExtensionStep(const DV_Vector& mouse, const DV_Vector& origin1,
                                              const DV_Vector& origin2, const std::function<DV_Entity*()>& build) {
    if (status == 1 && origin1.valid) {
        dimPreview(this, preview, new DV_Line(preview, origin1, mouse));
    } else if (status == 2 && origin1.valid && origin2.valid) {
        data->definitionPoint = mouse;
        dimPreview(this, preview, build());
    }
}

// ---- aligned ----

DV_ActionDimAligned::DV_ActionDimAligned(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDimension("Draw aligned dimensions", container, graphicView), edata(new DV_DimAlignedData) {
    setActionType(DV2::ActionDimAligned);
    reset();
    ds::ui()->requestOptions(this, true, true);
}

DV_ActionDimAligned::~DV_ActionDimAligned() = default;

// Both extension points start invalid, which keeps previewExtensionStep from drawing until they
// have been clicked.
void DV_ActionDimAligned::reset() {
    DV_ActionDimension::reset();
    edata.reset(new DV_DimAlignedData(DV_Vector(false), DV_Vector(false)));
    lastStatus = 0;
    ds::ui()->requestOptions(this, true, true);
}

// Projects the definition point onto a line through the second origin at right angles to the two
// origins. Example: origins (0,0) and (10,0) give a direction of pi/2 and a guide through (10,0)
// and (10,100), so a location at (4,7) becomes (10,7).
void DV_ActionDimAligned::placeDimensionLine() {
    const double d = edata->extensionPoint1.angleTo(edata->extensionPoint2) + DV_Math::HalfPi;
    const DV_Vector p2 = edata->extensionPoint2;
    DV_ConstructionLine guide(nullptr, DV_ConstructionLineData(p2, p2 + DV_Vector::polar(100.0, d)));
    data->definitionPoint = guide.getNearestPointOnEntity(data->definitionPoint);
}

// placeDimensionLine runs here as well as in the preview, so the stored point lies on the guide
// even when the location was typed.
void DV_ActionDimAligned::trigger() {
    DV_PreviewActionInterface::trigger();
    placeDimensionLine();
    if (graphicView) graphicView->moveRelativeZero(data->definitionPoint);
    auto* dim = new DV_DimAligned(container, *data, *edata);
    addDimension(dim);
    if (graphicView) graphicView->notifyEntityListChanged(true);
    DV_DEBUG::instance()->printDebug("DV_ActionDimAligned::trigger(): dim added: %d", int(dim->getId()));
}

void DV_ActionDimAligned::mouseMoveEvent(QMouseEvent* e) {
    dimLog("DV_ActionDimAligned", "mouseMoveEvent begin");
    previewExtensionStep(snapPoint(e), edata->extensionPoint1, edata->extensionPoint2, [this] {
        placeDimensionLine();
        return new DV_DimAligned(preview, *data, *edata);
    });
    dimLog("DV_ActionDimAligned", "mouseMoveEvent end");
}

void DV_ActionDimAligned::coordinateEvent(DV_CoordinateEvent* e) {
    if (e) extensionStep(e->getCoordinate(), &edata->extensionPoint1, &edata->extensionPoint2);
}

// At status 3 any command other than help is taken as the text; before that only text is
// recognised, and it saves the current status to return to.
void DV_ActionDimAligned::commandEvent(DV_CommandEvent* e) {
    const QString c = e->getCommand().toLower();
    if (helpCommand(e, c)) return;
    if (status == 3) {
        takeText(c, lastStatus);
        e->accept();
    } else if (status <= 2 && checkCommand(QStringLiteral("text"), c)) {
        lastStatus = status;
        if (graphicView) graphicView->disableCoordinateInput();
        setStatus(3);
        e->accept();
    }
}

QStringList DV_ActionDimAligned::getAvailableCommands() {
    if (status >= 0 && status <= 2) return {command(QStringLiteral("text"))};
    return {};
}

void DV_ActionDimAligned::updateMouseButtonHints() {
    switch (status) {
    case 0: ds::hints(tr("Specify first extension line origin"), tr("Cancel")); break;
    case 1: ds::hints(tr("Specify second extension line origin"), tr("Back")); break;
    case 2: ds::hints(tr("Specify dimension line location"), tr("Back")); break;
    case 3: ds::hints(tr("Enter dimension text:"), QString()); break;
    default: ds::hints(QString(), QString()); break;
    }
}

void DV_ActionDimAligned::showOptions() {
    DV_ActionDimension::showOptions();
    ds::ui()->requestOptions(this, true, false);
}

void DV_ActionDimAligned::hideOptions() {
    ds::ui()->requestOptions(this, false, false);
    DV_ActionDimension::hideOptions();
}

// ---- linear ----

DV_ActionDimLinear::DV_ActionDimLinear(DV_EntityContainer& container, DV_GraphicView& graphicView, double angle,
                                       bool fixedAngle)
    : DV_ActionDimension("Draw linear dimensions", container, graphicView),
      edata(new DV_DimLinearData(DV_Vector(false), DV_Vector(false), angle, 0.0)), fixedAngle(fixedAngle) {
    // With fixedAngle set the caller chose the direction, so the angle command is not offered and
    // reset keeps the angle.
    setActionType(DV2::ActionDimLinear);
    reset();
    ds::ui()->requestOptions(this, true, true);
}

DV_ActionDimLinear::~DV_ActionDimLinear() = default;

double DV_ActionDimLinear::getAngle() const { return edata->angle; }
void DV_ActionDimLinear::setAngle(double a) { edata->angle = a; }

void DV_ActionDimLinear::reset() {
    DV_ActionDimension::reset();
    // Only a fixed direction carries over to the next dimension.
    const double angle = fixedAngle && edata ? edata->angle : 0.0;
    edata.reset(new DV_DimLinearData(DV_Vector(false), DV_Vector(false), angle, 0.0));
    ds::ui()->requestOptions(this, true, true);
}

// The same projection as the aligned tool, but the guide is perpendicular to edata->angle instead
// of to the origins. Example: angle 0 gives a guide through the second origin in the pi/2
// direction.
void DV_ActionDimLinear::placeDimensionLine() {
    const double d = edata->angle + DV_Math::HalfPi;
    const DV_Vector p2 = edata->extensionPoint2;
    DV_ConstructionLine guide(nullptr, DV_ConstructionLineData(p2, p2 + DV_Vector::polar(100.0, d)));
    data->definitionPoint = guide.getNearestPointOnEntity(data->definitionPoint);
}

// Unlike the aligned tool, this leaves the relative zero where the second origin put it.
void DV_ActionDimLinear::trigger() {
    DV_PreviewActionInterface::trigger();
    placeDimensionLine();
    auto* dim = new DV_DimLinear(container, *data, *edata);
    addDimension(dim);
    if (graphicView) graphicView->notifyEntityListChanged(true);
    DV_DEBUG::instance()->printDebug("DV_ActionDimLinear::trigger(): dim added: %d", int(dim->getId()));
}

void DV_ActionDimLinear::mouseMoveEvent(QMouseEvent* e) {
    dimLog("DV_ActionDimLinear", "mouseMoveEvent begin");
    previewExtensionStep(snapPoint(e), edata->extensionPoint1, edata->extensionPoint2, [this] {
        placeDimensionLine();
        return new DV_DimLinear(preview, *data, *edata);
    });
    dimLog("DV_ActionDimLinear", "mouseMoveEvent end");
}

void DV_ActionDimLinear::coordinateEvent(DV_CoordinateEvent* e) {
    if (e) extensionStep(e->getCoordinate(), &edata->extensionPoint1, &edata->extensionPoint2);
}

void DV_ActionDimLinear::commandEvent(DV_CommandEvent* e) {
    const QString c = e->getCommand().toLower();
    if (helpCommand(e, c)) return;
    switch (status) {
    case 3:
        takeText(c, lastStatus);
        e->accept();
        break;
    // The angle is typed in degrees and stored in radians, so 90 becomes pi/2; an invalid
    // expression leaves the angle unchanged, and in either case the tool goes back to the saved
    // status.
    case 4: {
        bool ok = false;
        const double a = DV_Math::eval(c, &ok);
        if (ok)
            edata->angle = DV_Math::deg2rad(a);
        else
            ds::message(tr("Not a valid expression"));
        ds::ui()->requestOptions(this, true, true);
        setStatus(lastStatus);
        e->accept();
        break;
    }
    // Only statuses 0 to 2 accept commands here; the status is saved and the preview removed
    // before the command is checked, so an unrecognised command also clears the preview.
    default:
        if (status < 0 || status > 2) break;
        lastStatus = status;
        deletePreview();
        if (checkCommand(QStringLiteral("text"), c)) {
            if (graphicView) graphicView->disableCoordinateInput();
            setStatus(3);
            e->accept();
        } else if (!fixedAngle && checkCommand(QStringLiteral("angle"), c)) {
            setStatus(4);
            e->accept();
        }
        break;
    }
}

// angle is listed only when the direction is not fixed, matching commandEvent.
QStringList DV_ActionDimLinear::getAvailableCommands() {
    if (status < 0 || status > 2) return {};
    QStringList words{command(QStringLiteral("text"))};
    if (!fixedAngle) words << command(QStringLiteral("angle"));
    return words;
}

void DV_ActionDimLinear::updateMouseButtonHints() {
    switch (status) {
    case 0: ds::hints(tr("Specify first extension line origin"), tr("Cancel")); break;
    case 1: ds::hints(tr("Specify second extension line origin"), tr("Back")); break;
    case 2: ds::hints(tr("Specify dimension line location"), tr("Back")); break;
    case 3: ds::hints(tr("Enter dimension text:"), QString()); break;
    case 4: ds::hints(tr("Enter dimension line angle:"), QString()); break;
    default: ds::hints(QString(), QString()); break;
    }
}

// Calls DV_ActionInterface::showOptions directly rather than the DV_ActionDimension chain, then
// makes a single options request.
void DV_ActionDimLinear::showOptions() {
    DV_ActionInterface::showOptions();
    ds::ui()->requestOptions(this, true, true);
}

void DV_ActionDimLinear::hideOptions() { DV_ActionDimension::hideOptions(); }

// ---- radial and diametric ----

DV_ActionDimRadial::DV_ActionDimRadial(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDimRadial("Draw Radial Dimensions", container, graphicView, false) {}

// One class serves both tools: diametric selects the action type and which record
// placeDefinitionPoints fills, and DV_ActionDimDiametric passes true and overrides build.
DV_ActionDimRadial::DV_ActionDimRadial(const char* name, DV_EntityContainer& container, DV_GraphicView& graphicView,
                                       bool diametric)
    : DV_ActionDimension(name, container, graphicView), pos(new DV_Vector(false)),
      radialData(new DV_DimRadialData), diametricData(new DV_DimDiametricData), diametric(diametric) {
    setActionType(diametric ? DV2::ActionDimDiametric : DV2::ActionDimRadial);
    reset();
    ds::ui()->requestOptions(this, true, true);
}

DV_ActionDimRadial::~DV_ActionDimRadial() = default;

// Forgets the picked entity and the position, so mouse moves stop previewing until a new circle or
// arc is picked; lastStatus is cleared only for the radial tool.
void DV_ActionDimRadial::reset() {
    DV_ActionDimension::reset();
    radialData.reset(new DV_DimRadialData(DV_Vector(false), 0.0));
    diametricData.reset(new DV_DimDiametricData(DV_Vector(false), 0.0));
    entity = nullptr;
    *pos = DV_Vector(false);
    if (!diametric) lastStatus = 0;
    ds::ui()->requestOptions(this, true, true);
}

// Only the direction from the centre to pos matters. Example: centre (0,0), radius 5 and pos
// (3,4): radial puts its point at (3,4) and keeps the centre as the main definition point;
// diametric puts (3,4) in its own record and the opposite point (-3,-4) in the main one.
void DV_ActionDimRadial::placeDefinitionPoints() {
    if (!entity) return;
    const double r = entity->radius();
    const DV_Vector c = entity->centerPoint();
    const double a = c.angleTo(*pos);
    if (diametric) {
        data->definitionPoint = c + DV_Vector::polar(r, a + DV_Math::Pi);
        diametricData->definitionPoint = c + DV_Vector::polar(r, a);
    } else {
        radialData->definitionPoint = c + DV_Vector::polar(r, a);
    }
}

DV_Entity* DV_ActionDimRadial::build(DV_EntityContainer* parent) const {
    return new DV_DimRadial(parent, *data, *radialData);
}

// With no picked entity nothing is added; placeDefinitionPoints also returns early in that case.
void DV_ActionDimRadial::trigger() {
    DV_PreviewActionInterface::trigger();
    placeDefinitionPoints();
    if (!entity) {
        DV_DEBUG::instance()->printDebug(diametric ? "DV_ActionDimDiametric::trigger: Entity is nullptr\n"
                                                   : "DV_ActionDimRadial::trigger: Entity is nullptr\n");
        return;
    }
    addDimension(build(container));
    if (graphicView) graphicView->notifyEntityListChanged(true);
    DV_Snapper::finish();
}

// Shared by a clicked or typed position and by a typed angle: builds the dimension, then clears
// the pick and returns to status 0.
void DV_ActionDimRadial::finishOne() {
    trigger();
    reset();
    setStatus(0);
}

void DV_ActionDimRadial::mouseMoveEvent(QMouseEvent* e) {
    const char* cls = diametric ? "DV_ActionDimDiametric" : "DV_ActionDimRadial";
    dimLog(cls, "mouseMoveEvent begin");
    if (status == 1 && entity) {
        *pos = snapPoint(e);
        placeDefinitionPoints();
        dimPreview(this, preview, build(preview));
    }
    dimLog(cls, "mouseMoveEvent end");
}

// Status 0 picks the circle or arc, and any other entity is refused with a message while the
// status stays. The centre becomes the relative zero and, for the radial tool, the main definition
// point.
void DV_ActionDimRadial::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        deletePreview();
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (status == 0) {
        DV_Entity* hit = catchEntity(e, DV2::ResolveAll);
        if (!hit) return;
        if (hit->entityType() != DV2::EntityArc && hit->entityType() != DV2::EntityCircle) {
            ds::message(tr("Not a circle or arc entity"));
            return;
        }
        entity = hit;
        const DV_Vector c = entity->centerPoint();
        if (graphicView) graphicView->moveRelativeZero(c);
        if (!diametric) data->definitionPoint = c;
        setStatus(1);
    } else if (status == 1) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    }
}

// Only status 1 takes a position, because the entity is picked at status 0.
void DV_ActionDimRadial::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e || status != 1) return;
    *pos = e->getCoordinate();
    finishOne();
}

// text is checked before the expression, so typing text at status 1 enters text entry instead of
// being evaluated as an angle.
void DV_ActionDimRadial::commandEvent(DV_CommandEvent* e) {
    const QString c = e->getCommand().toLower();
    if (helpCommand(e, c)) return;
    if (status == 2) {
        takeText(c, lastStatus);
        e->accept();
        return;
    }
    if ((status == 0 || status == 1) && checkCommand(QStringLiteral("text"), c)) {
        lastStatus = status;
        if (graphicView) graphicView->disableCoordinateInput();
        setStatus(2);
        e->accept();
        return;
    }
    if (status == 1 && entity) {
        bool ok = false;
        const double a = DV_Math::eval(c, &ok);
        if (!ok) {
            ds::message(tr("Not a valid expression"));
            return;
        }
        // A typed angle places the dimension line in that direction from the centre.
        *pos = entity->centerPoint() + DV_Vector(DV_Math::deg2rad(a));
        e->accept();
        finishOne();
    }
}

QStringList DV_ActionDimRadial::getAvailableCommands() {
    if (status == 0 || status == 1) return {command(QStringLiteral("text"))};
    return {};
}

void DV_ActionDimRadial::updateMouseButtonHints() {
    switch (status) {
    case 0: ds::hints(tr("Select arc or circle entity"), tr("Cancel")); break;
    case 1: ds::hints(tr("Specify dimension line position or enter angle:"), tr("Cancel")); break;
    case 2: ds::hints(tr("Enter dimension text:"), QString()); break;
    default: ds::hints(QString(), QString()); break;
    }
}

void DV_ActionDimRadial::showOptions() {
    DV_ActionInterface::showOptions();
    ds::ui()->requestOptions(this, true, false);
}

void DV_ActionDimRadial::hideOptions() { DV_ActionDimension::hideOptions(); }

DV_ActionDimDiametric::DV_ActionDimDiametric(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDimRadial("Draw Diametric Dimensions", container, graphicView, true) {}

// Differs from the radial build only in the entity type and the diametric data record it uses.
DV_Entity* DV_ActionDimDiametric::build(DV_EntityContainer* parent) const {
    return new DV_DimDiametric(parent, *data, *diametricData);
}

void DV_ActionDimDiametric::updateMouseButtonHints() {
    switch (status) {
    case 0: ds::hints(tr("Select arc or circle entity"), tr("Cancel")); break;
    case 1: ds::hints(tr("Specify dimension line location"), tr("Cancel")); break;
    case 2: ds::hints(tr("Enter dimension text:"), QString()); break;
    default: ds::hints(QString(), QString()); break;
    }
}

// ---- angular ----

DV_ActionDimAngular::DV_ActionDimAngular(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDimension("Draw Angular Dimensions", container, graphicView), edata(new DV_DimAngularData) {
    setActionType(DV2::ActionDimAngular);
    reset();
    ds::ui()->requestOptions(this, true, true);
}

DV_ActionDimAngular::~DV_ActionDimAngular() = default;

// Only the angular data is renewed; line1, line2 and center are overwritten by the next picks, and
// center is recomputed when the second line is picked.
void DV_ActionDimAngular::reset() {
    DV_ActionDimension::reset();
    edata.reset(new DV_DimAngularData);
    ds::ui()->requestOptions(this, true, true);
}

// Reverses the copied line unless its start lies in the click's direction from the centre and at
// least as far away as the click. Example: line (1,0)-(10,0), centre (0,0), click (5,0): the
// direction matches but the start is nearer, so the line is reversed and (10,0) becomes the start.
void DV_ActionDimAngular::orientLine(DV_Line& line, const DV_Vector& click) const {
    const bool sameDirection = DV_Math::equal(line.startPoint().angleTo(center), click.angleTo(center), 1e-10);
    const bool outside = line.startPoint().distanceTo(center) >= click.distanceTo(center);
    if (!(sameDirection && outside)) line.reverse();
}

// Orders the lines by signed turn from the direction to p, the smaller turn becoming line1. It
// then sorts the four ray directions of both lines and records the rotation that makes line1's
// start direction quadrant 0. Example: line1 at 0 and line2 at pi/2 give 0, pi/2, pi, 3pi/2 and
// offset 0; with line1 at pi/2 instead, k is 1 and the offset is 3.
void DV_ActionDimAngular::orderLines(const DV_Vector& p) {
    if (!center.valid) return;
    const double a0 = center.angleTo(p);
    double a1 = center.angleTo(line1.startPoint());
    double a2 = center.angleTo(line2.startPoint());
    if (turnRemainder(a1 - a0) > turnRemainder(a2 - a0)) {
        std::swap(line1, line2);
        std::swap(a1, a2);
    }
    angles = {DV_Math::correctAngle(a1), DV_Math::correctAngle(a1 + DV_Math::Pi), DV_Math::correctAngle(a2),
              DV_Math::correctAngle(a2 + DV_Math::Pi)};
    std::sort(angles.begin(), angles.end());
    // k stays 4 when no direction matches, which gives offset 0.
    int k = 4;
    for (int i = 0; i < angles.size(); ++i)
        if (DV_Math::equal(angles[i], DV_Math::correctAngle(a1), 1e-10)) {
            k = i;
            break;
        }
    quadrantOffset = (4 - k) % 4;
}

// Places a against the first two sorted directions, then rotates by quadrantOffset. Example:
// directions 0, pi/2, pi, 3pi/2 with offset 0 give quadrant 0 for pi/4, 1 for 3pi/4, 2 for 5pi/4
// and 3 for 7pi/4.
int DV_ActionDimAngular::quadrantOf(double a) const {
    if (angles.isEmpty()) return 0;
    const double d0 = turnRemainder(angles[0] - a);
    const double d1 = turnRemainder(angles[1] - a);
    int k;
    if (d0 > 0.0 && d1 > 0.0)
        k = 3;
    else if (d0 <= 0.0 && d1 <= 0.0)
        k = 1;
    else if (d0 > 0.0)
        k = 2;
    else
        k = 0;
    return (quadrantOffset + k) % 4;
}

// Returns false until both lines are picked and whenever they do not intersect. recompute is set
// only when the second line is picked, so mouse moves and typed points reuse the orientation and
// order found then. p becomes the arc location, and its quadrant chooses which line ends feed the
// definition points.
bool DV_ActionDimAngular::updateAngularData(const DV_Vector& p, bool recompute) {
    if (!line1.startPoint().valid || !line2.startPoint().valid) return false;
    if (!center.valid || recompute) {
        center = DV_Information::getIntersectionLineLin(&line1, &line2).get(0);
        if (!center.valid) return false;
    }
    if (recompute) {
        orientLine(line1, click1);
        orientLine(line2, click2);
        orderLines(p);
    }
    edata->definitionPoint4 = p;
    switch (quadrantOf(center.angleTo(p))) {
    case 0:
        edata->definitionPoint1 = line1.endPoint();
        edata->definitionPoint2 = line1.startPoint();
        edata->definitionPoint3 = line2.endPoint();
        data->definitionPoint = line2.startPoint();
        break;
    case 1:
        edata->definitionPoint1 = line2.endPoint();
        edata->definitionPoint2 = line2.startPoint();
        edata->definitionPoint3 = line1.startPoint();
        data->definitionPoint = line1.endPoint();
        break;
    case 2:
        edata->definitionPoint1 = line2.endPoint();
        edata->definitionPoint2 = line2.startPoint();
        edata->definitionPoint3 = line1.endPoint();
        data->definitionPoint = line1.startPoint();
        break;
    default:
        edata->definitionPoint1 = line2.startPoint();
        edata->definitionPoint2 = line2.endPoint();
        edata->definitionPoint3 = line1.endPoint();
        data->definitionPoint = line1.startPoint();
        break;
    }
    return true;
}

void DV_ActionDimAngular::trigger() {
    DV_PreviewActionInterface::trigger();
    if (!line1.startPoint().valid || !line2.startPoint().valid) {
        DV_DEBUG::instance()->printDebug("DV_ActionDimAngular::trigger: Entity is nullptr\n");
        return;
    }
    addDimension(new DV_DimAngular(container, *data, *edata));
    DV_Snapper::finish();
}

void DV_ActionDimAngular::mouseMoveEvent(QMouseEvent* e) {
    dimLog("DV_ActionDimAngular", "mouseMoveEvent begin");
    if (status == 2) {
        const DV_Vector p = snapPoint(e);
        if (updateAngularData(p, false)) dimPreview(this, preview, new DV_DimAngular(preview, *data, *edata));
    }
    dimLog("DV_ActionDimAngular", "mouseMoveEvent end");
}

// Lines are copied by value and detached from their parent, so the picks do not change the
// drawing; the click is the point on the line nearest the mouse and later orients that copy.
void DV_ActionDimAngular::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        deletePreview();
        init(status - 1);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (status == 0 || status == 1) {
        DV_Entity* hit = catchEntity(e, DV2::ResolveAll);
        if (!hit || hit->entityType() != DV2::EntityLine) return;
        const DV_Vector mouse = ds::mouseGraph(graphicView, e);
        DV_Line& line = status == 0 ? line1 : line2;
        line = *static_cast<DV_Line*>(hit);
        line.setParentPointer(nullptr);
        (status == 0 ? click1 : click2) = line.getNearestPointOnEntity(mouse, true);
        if (status == 0) {
            setStatus(1);
        } else if (updateAngularData(click2, true)) {
            if (graphicView) graphicView->moveRelativeZero(center);
            setStatus(2);
        }
    } else if (status == 2) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    }
}

// A location finishes the dimension and restarts at status 0 only when updateAngularData succeeds.
void DV_ActionDimAngular::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e || status != 2) return;
    if (!updateAngularData(e->getCoordinate(), false)) return;
    trigger();
    reset();
    setStatus(0);
}

void DV_ActionDimAngular::commandEvent(DV_CommandEvent* e) {
    const QString c = e->getCommand().toLower();
    if (helpCommand(e, c)) return;
    if (status == 3) {
        takeText(c, lastStatus);
        e->accept();
    } else if (status >= 0 && status <= 2 && checkCommand(QStringLiteral("text"), c)) {
        lastStatus = status;
        if (graphicView) graphicView->disableCoordinateInput();
        setStatus(3);
        e->accept();
    }
}

QStringList DV_ActionDimAngular::getAvailableCommands() {
    if (status >= 0 && status <= 2) return {command(QStringLiteral("text"))};
    return {};
}

void DV_ActionDimAngular::updateMouseButtonHints() {
    switch (status) {
    case 0: ds::hints(tr("Select first line"), tr("Cancel")); break;
    case 1: ds::hints(tr("Select second line"), tr("Cancel")); break;
    case 2: ds::hints(tr("Specify dimension arc line location"), tr("Cancel")); break;
    case 3: ds::hints(tr("Enter dimension text:"), QString()); break;
    default: ds::hints(QString(), QString()); break;
    }
}

void DV_ActionDimAngular::showOptions() {
    DV_ActionInterface::showOptions();
    ds::ui()->requestOptions(this, true, false);
}

void DV_ActionDimAngular::hideOptions() { DV_ActionDimension::hideOptions(); }

// ---- leader ----

DV_ActionDimLeader::DV_ActionDimLeader(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("Draw leaders", container, graphicView), points(new QList<DV_Vector>) {
    setActionType(DV2::ActionDimLeader);
}

DV_ActionDimLeader::~DV_ActionDimLeader() = default;

// Every status change through init empties the points, including a right-click step back.
void DV_ActionDimLeader::init(int s) {
    DV_PreviewActionInterface::init(s);
    points->clear();
}

// With no points nothing is created; otherwise the vertices go in click order, followed by the
// same layer, pen, undo and redraw steps as addDimension plus the entity list notification.
void DV_ActionDimLeader::trigger() {
    DV_PreviewActionInterface::trigger();
    if (points->isEmpty()) return;
    auto* leader = new DV_Leader(container, DV_LeaderData(true));
    for (const DV_Vector& p : *points) leader->addVertex(p);
    leader->setLayerToActive();
    leader->setPenToActive();
    container->addEntity(leader);
    if (document) {
        document->startUndoCycle();
        document->addUndoable(leader);
        document->endUndoCycle();
    }
    if (graphicView) {
        const DV_Vector rz = graphicView->getRelativeZero();
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->moveRelativeZero(rz);
        graphicView->notifyEntityListChanged(true);
    }
    DV_DEBUG::instance()->printDebug("DV_ActionDimLeader::trigger(): leader added: %d", int(leader->getId()));
}

// Redraws every placed segment plus a rubber segment from the last point to the mouse.
void DV_ActionDimLeader::mouseMoveEvent(QMouseEvent* e) {
    dimLog("DV_ActionDimLeader", "mouseMoveEvent begin");
    const DV_Vector mouse = snapPoint(e);
    if (status == 1 && !points->isEmpty()) {
        deletePreview();
        for (int i = 1; i < points->size(); ++i)
            preview->addEntity(new DV_Line(preview, points->at(i - 1), points->at(i)));
        preview->addEntity(new DV_Line(preview, points->last(), mouse));
        drawPreview();
    }
    dimLog("DV_ActionDimLeader", "mouseMoveEvent end");
}

// At status 1 a right click finishes the leader instead of stepping back, then empties the points
// for the next one.
void DV_ActionDimLeader::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        DV_CoordinateEvent ce(snapPoint(e));
        coordinateEvent(&ce);
    } else if (e->button() == Qt::RightButton) {
        if (status == 1) {
            trigger();
            points->clear();
            setStatus(0);
        } else {
            deletePreview();
            init(status - 1);
        }
    }
}

// Only Qt::Key_Enter, which Qt reports for the keypad key, finishes the leader; other keys are
// ignored so they pass on to the parent.
void DV_ActionDimLeader::keyPressEvent(QKeyEvent* e) {
    if (status == 1 && e->key() == Qt::Key_Enter) {
        trigger();
        points->clear();
        setStatus(0);
        e->accept();
        return;
    }
    e->ignore();
}

// Status 0 starts a new point list; each point, first or later, also becomes the relative zero.
void DV_ActionDimLeader::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e) return;
    const DV_Vector p = e->getCoordinate();
    if (status == 0) {
        points->clear();
        points->append(p);
        setStatus(1);
    } else if (status == 1) {
        points->append(p);
    }
    if (graphicView) graphicView->moveRelativeZero(p);
}

// Non-empty commands are left unaccepted; an empty one finishes the leader, and at status 0 with
// no points trigger adds nothing.
void DV_ActionDimLeader::commandEvent(DV_CommandEvent* e) {
    if (!e->getCommand().isEmpty()) return;
    trigger();
    points->clear();
    setStatus(0);
    e->accept();
}

QStringList DV_ActionDimLeader::getAvailableCommands() { return {}; }

void DV_ActionDimLeader::updateMouseButtonHints() {
    switch (status) {
    case 0: ds::hints(tr("Specify target point"), tr("Cancel")); break;
    case 1: ds::hints(tr("Specify next point"), tr("Finish")); break;
    default: ds::hints(QString(), QString()); break;
    }
}

void DV_ActionDimLeader::updateMouseCursor() { ds::setCursor(graphicView, DV2::CadCursor); }

// ---- regenerate ----

DV_ActionToolRegenerateDimensions::DV_ActionToolRegenerateDimensions(DV_EntityContainer& container,
                                                                     DV_GraphicView& graphicView)
    : DV_ActionInterface("Tool Regen Dim", container, graphicView) {
    setActionType(DV2::ActionToolRegenerateDimensions);
}

// The tool runs as soon as it is initialised and finishes itself at the end of trigger.
void DV_ActionToolRegenerateDimensions::init(int s) {
    DV_ActionInterface::init(s);
    trigger();
}

// Visits each entity the container yields, skips invisible ones, and keeps only types from
// EntityDimAligned to EntityDimAngular, which must be numbered contiguously. A label reading ;; is
// cleared before update(true) rebuilds the dimension. The count decides between a full redraw with
// its message and the not-found message.
void DV_ActionToolRegenerateDimensions::trigger() {
    DV_DEBUG::instance()->printDebug("DV_ActionToolRegenerateDimensions::trigger()");
    int n = 0;
    for (DV_Entity* e : *container) {
        if (!e || !e->isVisible()) continue;
        const int t = int(e->entityType());
        if (t < DV2::EntityDimAligned || t > DV2::EntityDimAngular) continue;
        auto* dim = static_cast<DV_Dimension*>(e);
        if (dim->getLabel(true) == QLatin1String(";;")) dim->setLabel(QString());
        dim->update(true);
        ++n;
    }
    if (n > 0) {
        if (graphicView) graphicView->redraw(DV_GraphicView::RedrawAll);
        ds::message(tr("Regenerated %1 dimension entities").arg(n));
    } else {
        ds::message(tr("No dimension entities found"));
    }
    finish(false);
}
