/*
 * Implements the tools that place points, splines, single-line and multi-line texts and images,
 * plus the direct hatch and the boolean operations. The point, spline, text and image tools supply
 * build, which returns new parentless entities made from the first collected point or, for a
 * preview, from the mouse position. The text and image tools ask for their content through the
 * dialog factory when they start, and end themselves with init(-1) if nothing is given. The hatch
 * and boolean tools write into the container themselves inside one DV_UndoScope, adding new
 * entities and flipping the undo state of the ones they consume.
 */
#include "interaction/actions/dv_actiondrawother.h"

#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

#include "engine/base/dv_math.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/dv_text.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_booleanops.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_hatchfill.h"
#include "engine/text/dv_mtext.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"

namespace {
// Looked up on each call, so the tools use whatever factory object is current at that moment.
DV_DialogFactoryInterface* drawUi() { return DV_DialogFactory::instance()->getFactoryObject(); }
}  // namespace

// ---- point ----

DV_ActionDrawPoint::DV_ActionDrawPoint(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw Points", container, graphicView) {
    setActionType(DV2::ActionDrawPoint);
}

QList<DV_Entity*> DV_ActionDrawPoint::build(const DV_Vector& mouse, bool forPreview) {
    // A preview follows the mouse; the final entity uses the first collected point, and with no
    // points the invalid vector makes build return nothing.
    const DV_Vector p = forPreview ? mouse : (points.isEmpty() ? DV_Vector(false) : points.first());
    if (!p.valid) return {};
    return {new DV_Point(nullptr, DV_PointData(p))};
}

// ---- splines ----

DV_ActionDrawSpline::DV_ActionDrawSpline(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw splines", container, graphicView) {
    setActionType(DV2::ActionDrawSpline);
}

// Every collected point becomes a control point at the current degree; update computes the curve
// before it is returned.
DV_Entity* DV_ActionDrawSpline::makeCurve(const QVector<DV_Vector>& pts, bool closedCurve) const {
    DV_SplineData d(degree, closedCurve);
    for (const DV_Vector& p : pts) d.controlPoints.push_back(p);
    auto* s = new DV_Spline(nullptr, d);
    s->update();
    return s;
}

QList<DV_Entity*> DV_ActionDrawSpline::build(const DV_Vector& mouse, bool forPreview) {
    // Works on a copy, so the preview's extra mouse point never enters the collected points.
    QVector<DV_Vector> pts = points;
    if (forPreview && mouse.valid) pts.append(mouse);
    if (pts.size() < 2) return {};
    // Below the curve's minimum, the preview joins the points with straight, zero-bulge polyline
    // legs, while a final build still returns nothing.
    if (pts.size() < minimumPoints()) {
        if (!forPreview) return {};
        QList<DV_Entity*> legs;
        auto* p = new DV_Polyline(nullptr);
        for (const DV_Vector& v : pts) p->addVertex(v, 0.0, false);
        legs << p;
        return legs;
    }
    // Only the final curve can be closed, and only when finishing with close or with the closed
    // option on; previews stay open.
    return {makeCurve(pts, !forPreview && (closed || closedOption))};
}

void DV_ActionDrawSpline::setDegree(int d) {
    // Clamped to 1..3, so 0 becomes 1 and 5 becomes 3.
    degree = std::max(1, std::min(3, d));
    if (lastMouse.valid) refreshPreview(lastMouse);
}

void DV_ActionDrawSpline::setClosed(bool on) {
    closedOption = on;
    if (lastMouse.valid) refreshPreview(lastMouse);
}

// Moves the last point onto redoPoints; with none left the tool returns to status 0, otherwise the
// relative zero follows the new last point.
void DV_ActionDrawSpline::undo() {
    if (points.isEmpty()) {
        message(tr("Cannot undo: Not enough entities defined yet."));
    } else {
        redoPoints.append(points.takeLast());
        if (points.isEmpty()) setStatus(0);
        else moveRelativeZero(points.last());
    }
    if (lastMouse.valid) refreshPreview(lastMouse);
}

void DV_ActionDrawSpline::stepDone() {
    // A newly added point makes the undone points meaningless, so the redo history is dropped.
    redoPoints.clear();
    if (status == 0) setStatus(1);
    if (lastMouse.valid) refreshPreview(lastMouse);
}

// closed is set first so build, reached through trigger, sees it; it is cleared again on every way
// out.
void DV_ActionDrawSpline::finishCurve(bool close) {
    closed = close;
    if (points.size() >= minimumPoints()) {
        trigger();
    } else if (!points.isEmpty()) {
        // With too few points, a close request only reports and keeps the points so drawing can go
        // on, while an open finish discards them.
        message(tr("Not enough points for a curve."));
        if (close) {
            closed = false;
            return;
        }
    }
    closed = false;
    deletePreview();
    points.clear();
    redoPoints.clear();
    setStatus(0);
}

void DV_ActionDrawSpline::mouseReleaseEvent(QMouseEvent* e) {
    // A right click finishes an open curve once a point exists; otherwise the base handles it.
    if (e->button() == Qt::RightButton && status > 0) {
        finishCurve(false);
        return;
    }
    DV_ActionDrawBase::mouseReleaseEvent(e);
}

void DV_ActionDrawSpline::keyPressEvent(QKeyEvent* e) {
    // Enter or Return finish an open curve in the same way once a point exists.
    if (e && (e->key() == Qt::Key_Enter || e->key() == Qt::Key_Return) && status > 0) {
        finishCurve(false);
        e->accept();
        return;
    }
    DV_ActionDrawBase::keyPressEvent(e);
}

QStringList DV_ActionDrawSpline::optionWords() const {
    return {QStringLiteral("close"), QStringLiteral("undo")};
}

// Also accepts redo, which the subclass lists among its option words.
bool DV_ActionDrawSpline::applyOption(const QString& word) {
    if (word == QLatin1String("close")) {
        finishCurve(true);
    } else if (word == QLatin1String("undo")) {
        undo();
        return true;
    } else if (word == QLatin1String("redo")) {
        // Redo puts back the most recently undone point and sets status 1, since at least one
        // point now exists.
        if (redoPoints.isEmpty()) {
            message(tr("Cannot redo: Not enough entities defined yet."));
        } else {
            points.append(redoPoints.takeLast());
            moveRelativeZero(points.last());
            setStatus(1);
        }
    } else {
        return false;
    }
    // Every handled word except undo refreshes here; undo refreshes inside itself.
    if (lastMouse.valid) refreshPreview(lastMouse);
    return true;
}

// Reuses every step of the control point tool and changes only the name, the action type and the
// curve that is made.
NQ_ActionDrawSplinePoints::NQ_ActionDrawSplinePoints(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawSpline(container, graphicView) {
    setName("Draw spline through points");
    setActionType(DV2::ActionDrawSplinePoints);
}

QStringList NQ_ActionDrawSplinePoints::optionWords() const {
    return {QStringLiteral("close"), QStringLiteral("undo"), QStringLiteral("redo")};
}

// Each collected point becomes a point the curve passes through; the first constructor argument
// carries the closed flag.
DV_Entity* NQ_ActionDrawSplinePoints::makeCurve(const QVector<DV_Vector>& pts, bool closedCurve) const {
    auto* s = new NQ_SplinePoints(nullptr, NQ_SplinePointsData(closedCurve, false));
    for (const DV_Vector& p : pts) s->addPoint(p);
    s->update();
    return s;
}

// ---- texts ----

DV_ActionDrawText::DV_ActionDrawText(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw Text", container, graphicView) {
    setActionType(DV2::ActionDrawText);
}

DV_ActionDrawText::~DV_ActionDrawText() = default;

// The template is made once, with height 5, width factor 1 and placeholder content, then reused,
// so dialog settings carry over to later placements; returns whether the dialog was accepted.
bool DV_ActionDrawText::askText() {
    if (!text) {
        DV_TextData d;
        d.height = 5.0;
        d.widthFactor = 1.0;
        d.text = QStringLiteral("TEXT");
        text.reset(new DV_Text(nullptr, d));
    }
    return drawUi()->requestTextDialog(text.get());
}

void DV_ActionDrawText::init(int s) {
    DV_ActionDrawBase::init(s);
    // Without a text there is nothing to place: a declined dialog ends the tool.
    if (s == 0 && !text && !askText()) {
        text.reset();
        init(-1);
    }
}

QString DV_ActionDrawText::getText() const { return text ? text->getText() : QString(); }

void DV_ActionDrawText::setText(const QString& t) {
    // Before the dialog has made a template there is nothing to change.
    if (!text) return;
    text->setText(t);
    if (lastMouse.valid) refreshPreview(lastMouse);
}

double DV_ActionDrawText::getAngle() const { return text ? text->getAngle() : 0.0; }

void DV_ActionDrawText::setAngle(double a) {
    if (!text) return;
    text->setAngle(a);
    if (lastMouse.valid) refreshPreview(lastMouse);
}

bool DV_ActionDrawText::applyOption(const QString& word) {
    // Reopens the dialog; its answer is ignored, so the template stays whether it is accepted or
    // declined.
    if (word != QLatin1String("text")) return false;
    askText();
    return true;
}

QList<DV_Entity*> DV_ActionDrawText::build(const DV_Vector& mouse, bool forPreview) {
    const DV_Vector p = forPreview ? mouse : (points.isEmpty() ? DV_Vector(false) : points.first());
    if (!p.valid || !text) return {};
    // Each placement copies the template's data and replaces only the insertion point, so the
    // template itself never moves.
    DV_TextData d = text->getData();
    d.insertionPoint = p;
    auto* t = new DV_Text(nullptr, d);
    t->update();
    return {t};
}

DV_ActionDrawMText::DV_ActionDrawMText(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                       bool lineCode, bool udi)
    : DV_ActionDrawBase("Draw MText", container, graphicView), lineCode(lineCode), udi(udi) {
    // udi takes precedence over lineCode when both are set.
    setActionType(udi ? DV2::ActionDrawUDIMText
                      : (lineCode ? DV2::ActionDrawLineCodeMText : DV2::ActionDrawMText));
}

DV_ActionDrawMText::~DV_ActionDrawMText() = default;

bool DV_ActionDrawMText::askText() {
    if (!text) {
        DV_MTextData d;
        d.text = QStringLiteral("TEXT");
        text.reset(new DV_MText(nullptr, d));
        // Code texts print their content as a bar code; the dialog fills in the kind.
        if (lineCode) text->setInverse(false);
        if (udi) text->setName(QStringLiteral("UDI"));
    }
    return drawUi()->requestMTextDialog(text.get());
}

void DV_ActionDrawMText::init(int s) {
    DV_ActionDrawBase::init(s);
    if (s == 0 && !text && !askText()) {
        text.reset();
        init(-1);
    }
}

QString DV_ActionDrawMText::getText() const { return text ? text->getText() : QString(); }

void DV_ActionDrawMText::setText(const QString& t) {
    if (!text) return;
    text->setText(t);
    if (lastMouse.valid) refreshPreview(lastMouse);
}

bool DV_ActionDrawMText::applyOption(const QString& word) {
    if (word != QLatin1String("text")) return false;
    askText();
    return true;
}

QList<DV_Entity*> DV_ActionDrawMText::build(const DV_Vector& mouse, bool forPreview) {
    const DV_Vector p = forPreview ? mouse : (points.isEmpty() ? DV_Vector(false) : points.first());
    if (!p.valid || !text) return {};
    // The template is cloned and the clone detached, so the template keeps its own parent and
    // position.
    auto* t = static_cast<DV_MText*>(text->clone());
    t->setParentPointer(nullptr);
    t->update();
    // The text is laid out from its own origin; move that origin to the point.
    t->move(p);
    return {t};
}

// ---- image ----

DV_ActionDrawImage::DV_ActionDrawImage(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Image", container, graphicView) {
    setActionType(DV2::ActionDrawImage);
}

// Only the image header is read through QImageReader, to learn the pixel size.
void DV_ActionDrawImage::setFile(const QString& path) {
    QImageReader reader(path);
    const QSize s = reader.size();
    // An unreadable or zero-sized image clears both the file and the size, which makes build
    // return nothing.
    if (!s.isValid() || s.isEmpty()) {
        message(tr("Cannot read image: %1").arg(QFileInfo(path).fileName()));
        file.clear();
        pixels = DV_Vector(false);
        return;
    }
    file = path;
    pixels = DV_Vector(s.width(), s.height());
}

void DV_ActionDrawImage::init(int s) {
    DV_ActionDrawBase::init(s);
    // Without a file the open dialog is shown; a cancelled or unreadable choice leaves file empty
    // and ends the tool.
    if (s == 0 && file.isEmpty()) {
        const QString chosen = drawUi()->requestImageOpenDialog();
        if (!chosen.isEmpty()) setFile(chosen);
        if (file.isEmpty()) init(-1);
    }
}

QStringList DV_ActionDrawImage::optionWords() const {
    return {QStringLiteral("angle"), QStringLiteral("factor")};
}

void DV_ActionDrawImage::setOption(const QString& word, double value) {
    // Angles arrive in degrees and are kept in radians, so 90 becomes HalfPi; a factor of zero or
    // below, like any unknown word, only reports and keeps the old value.
    if (word == QLatin1String("angle")) angle = value * DV_Math::Pi / 180.0;
    else if (word == QLatin1String("factor") && value > 0.0) factor = value;
    else message(tr("Not a valid expression"));
}

QList<DV_Entity*> DV_ActionDrawImage::build(const DV_Vector& mouse, bool forPreview) {
    const DV_Vector p = forPreview ? mouse : (points.isEmpty() ? DV_Vector(false) : points.first());
    if (!p.valid || file.isEmpty()) return {};
    // One pixel is one drawing unit times the factor.
    const DV_Vector u = DV_Vector::polar(factor, angle);
    const DV_Vector v = DV_Vector::polar(factor, angle + DV_Math::HalfPi);
    // u points along the angle and v a quarter turn from it, both of length factor: factor 2 and
    // angle 0 give u (2, 0) and v (0, 2).
    auto* img = new DV_Image(nullptr, DV_ImageData(0, p, u, v, pixels, file, 50, 50, 0));
    img->update();
    return {img};
}

// ---- hatch ----

DV_ActionDrawHatch::DV_ActionDrawHatch(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw Hatch", container, graphicView) {
    setActionType(DV2::ActionDrawHatchDirect);
}

void DV_ActionDrawHatch::init(int s) {
    // The hatch takes no clicks: starting the tool runs it once and then ends it.
    DV_ActionDrawBase::init(s);
    if (s == 0) {
        trigger();
        init(-1);
    }
}

void DV_ActionDrawHatch::trigger() {
    if (!container) return;
    QList<DV_Entity*> boundary;
    // Boundaries are the visible, selected, unlocked, not undone entities, with hatches left out.
    for (DV_Entity* e : *container)
        if (e->isVisible() && e->isSelected() && !e->isLocked() && !e->isUndone()
            && e->entityType() != DV2::EntityHatch)
            boundary << e;
    if (boundary.isEmpty()) {
        message(tr("No entity selected!"));
        return;
    }
    // One parameter set per hatch set, read under the keys hatch1, hatch2 and upward.
    std::vector<DV_HatchData> sets(DV_Hatch::setCount);
    for (int i = 0; i < DV_Hatch::setCount; ++i)
        sets[i].readLaserParams(QStringLiteral("hatch%1").arg(i + 1));
    // The new hatch and the boundaries are registered with this scope, which is created active
    // only when a document exists.
    DV_UndoScope scope(document, document != nullptr);
    auto* h = new DV_Hatch(container, sets);
    h->setOriginalEntities(boundary);
    h->initContour(0);
    h->setLayerToActive();
    h->setPenToActive();
    h->setPenIndex(container->penIndex());
    container->addEntity(h);
    scope.addUndoable(h);
    // Boundaries were taken only while not undone, so changeUndoState turns each one undone after
    // it has been registered with the scope.
    for (DV_Entity* b : boundary) {
        b->setSelected(false);
        scope.addUndoable(b);
        b->changeUndoState();
    }
    h->update();
    // The redraw and the entity list notification happen only when a view is attached.
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(false);
    }
}

// ---- boolean operations ----

DV_ActionOpionsBoolean::DV_ActionOpionsBoolean(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                               int operation)
    : DV_ActionDrawBase("Boolean", container, graphicView), operation(operation) {
    setActionType(operation);
}

// An entity already picked is refused, so the same entity cannot be picked twice.
bool DV_ActionOpionsBoolean::acceptEntity(DV_Entity* e, int) const {
    return e && !e->isLocked() && !picked.contains(e);
}

void DV_ActionOpionsBoolean::trigger() {
    // Needs two picks; only picked[0] and picked[1] serve as operands.
    if (picked.size() < 2 || !container) return;
    DV_BooleanOps::Operation op = DV_BooleanOps::Union;
    // The action type chooses the operation; any other value, including the union action, gives
    // Union.
    switch (operation) {
    case DV2::ActionIntersection: op = DV_BooleanOps::Intersection; break;
    case DV2::ActionDifference: op = DV_BooleanOps::Difference; break;
    case DV2::ActionSymmetricDifference: op = DV_BooleanOps::ExclusiveOr; break;
    default: op = DV_BooleanOps::Union; break;
    }
    DV_BooleanReport report;
    const std::vector<DV_Polyline*> result = DV_BooleanOps::apply(op, picked[0], picked[1], &report);
    // On a failed report or an empty result, any returned shapes are deleted; an empty report
    // message falls back to a generic one.
    if (!report.ok() || result.empty()) {
        // The shapes stay as they were.
        for (DV_Polyline* p : result) delete p;
        message(report.message.isEmpty() ? tr("The operation gave no shape.") : report.message);
        return;
    }
    DV_UndoScope scope(document, document != nullptr);
    // Results join the container on the active layer and pen and are registered one by one with
    // the scope.
    for (DV_Polyline* p : result) {
        p->setParentPointer(container);
        p->setLayerToActive();
        p->setPenToActive();
        container->addEntity(p);
        scope.addUndoable(p);
    }
    // Both operands are deselected and turned undone within the same scope, so the results take
    // their place.
    for (DV_Entity* e : picked) {
        e->setSelected(false);
        scope.addUndoable(e);
        e->changeUndoState();
    }
    if (graphicView) {
        graphicView->redraw(DV_GraphicView::RedrawDrawing);
        graphicView->notifyEntityListChanged(false);
    }
}
