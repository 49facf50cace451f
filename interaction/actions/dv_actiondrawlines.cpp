/*
 * Implements the line-type drawing tools on DV_ActionDrawBase: segments and chains, polylines with
 * arc segments, rectangles, axis-aligned lines, lines at a fixed or relative angle, parallels,
 * bisectors, tangents, regular polygons and freehand strokes. Each tool overrides build(), which
 * returns new, unparented entities made from the clicked points, the picked entities and their
 * pick positions. With forPreview true it uses the mouse in place of the step not yet taken;
 * otherwise it uses only completed input. Tools whose geometry comes from DV_Creation run it
 * through dv_createDetached. The chain, polyline and freehand tools keep extra per-step state,
 * which they reset together with setStatus(0).
 */
#include "interaction/actions/dv_actiondrawlines.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_creation.h"
#include "interaction/input/dv_preview.h"
#include "interaction/view/dv_graphicview.h"

// Runs a DV_Creation call against a throwaway container and hands back what it made as loose
// entities, so tools can preview or commit the result without it landing in the drawing.
QList<DV_Entity*> dv_createDetached(const std::function<void(DV_Creation&)>& make) {
    DV_EntityContainer scratch(nullptr, true);
    DV_Creation creation(&scratch, nullptr, false);
    make(creation);
    QList<DV_Entity*> out;
    for (DV_Entity* e : scratch) out << e;
    // Ownership is switched off before clear() so that clearing only empties the list and leaves
    // the entities alive for the caller.
    scratch.setOwner(false);
    scratch.clear();
    // The parent pointer would otherwise still name the scratch container, which is destroyed when
    // this function returns.
    for (DV_Entity* e : out) e->setParentPointer(nullptr);
    return out;
}

namespace {

// bulges[i] belongs to the segment from pts[i] to pts[i + 1]; missing ones are straight.
DV_Polyline* polylineThrough(const QVector<DV_Vector>& pts, bool closed,
                             const QVector<double>& bulges = {}) {
    // The polyline is created without a parent; each vertex takes the bulge of the segment it
    // starts, and every segment beyond the bulge list is straight.
    auto* p = new DV_Polyline(nullptr);
    for (int i = 0; i < pts.size(); ++i) p->addVertex(pts.at(i), i < bulges.size() ? bulges.at(i) : 0.0, false);
    if (closed) {
        p->setClosed(true);
        // Setting the closed flag alone does not add the segment from the last vertex back to the
        // first, so it is built explicitly here.
        p->updateClosingSegment();
    }
    return p;
}

// The curve kinds that tangent tools search for, in this order, when catching an entity under the
// mouse.
const QList<DV2::EntityType> curveTypes = {DV2::EntityArc, DV2::EntityCircle, DV2::EntityEllipse};

}  // namespace

// ---- line and chains ----

DV_ActionDrawLine::DV_ActionDrawLine(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw lines", container, graphicView) {
    setActionType(DV2::ActionDrawLine);
}

// The preview is the rubber band from the last point to the mouse. A commit makes only the newest
// segment, because each earlier segment was already committed when its end point was taken.
// Example: with points A, B, C the commit yields the line B to C.
QList<DV_Entity*> DV_ActionDrawLine::build(const DV_Vector& mouse, bool forPreview) {
    if (forPreview) {
        if (points.isEmpty() || !mouse.valid) return {};
        return {new DV_Line(nullptr, points.last(), mouse)};
    }
    if (points.size() < 2) return {};
    return {new DV_Line(nullptr, points.at(points.size() - 2), points.last())};
}

void DV_ActionDrawLine::stepDone() {
    // Any new point makes the stored redo points meaningless, so they are dropped.
    redoPoints.clear();
    if (status == 0) {
        setStatus(1);
        return;
    }
    // Every segment is its own undo step so that "undo" takes back exactly one.
    trigger();
    // Redraws the rubber band from the point just added, without waiting for the next mouse move.
    if (lastMouse.valid) refreshPreview(lastMouse);
}

void DV_ActionDrawLine::stepBack() {
    deletePreview();
    if (status <= 0) {
        // With no chain started, a step back goes to init(-1) and does not just reset the chain.
        init(-1);
        return;
    }
    // A right click ends the chain; the next click starts a new one.
    points.clear();
    redoPoints.clear();
    setStatus(0);
}

QStringList DV_ActionDrawLine::optionWords() const {
    return {QStringLiteral("close"), QStringLiteral("undo"), QStringLiteral("redo")};
}

bool DV_ActionDrawLine::applyOption(const QString& word) {
    if (word == QLatin1String("close")) close();
    else if (word == QLatin1String("undo")) undo();
    else if (word == QLatin1String("redo")) redo();
    else return false;
    return true;
}

QString DV_ActionDrawLine::stepHint(int s) const {
    return s == 0 ? tr("Specify first point") : tr("Specify next point");
}

void DV_ActionDrawLine::close() {
    // Three points give two segments, and only from there does a closing segment make a closed
    // figure.
    if (points.size() < 3) {
        message(tr("Cannot close sequence of lines: Not enough entities defined yet."));
        return;
    }
    // The closing segment goes through commit() and not trigger(), because it joins the last point
    // to the first instead of the last two points.
    commit({new DV_Line(nullptr, points.last(), points.first())});
    moveRelativeZero(points.first());
    deletePreview();
    points.clear();
    redoPoints.clear();
    setStatus(0);
}

void DV_ActionDrawLine::undo() {
    // Two points are needed because each segment is its own document undo step; with one point
    // nothing has been committed yet.
    if (points.size() < 2 || !document) {
        message(tr("Cannot undo: Not enough entities defined yet."));
        return;
    }
    document->undo();
    // The removed point is kept on the redo stack, so a redo can put it and its segment back in
    // the same order.
    redoPoints.push(points.takeLast());
    moveRelativeZero(points.last());
    if (graphicView) graphicView->redraw(DV_GraphicView::RedrawDrawing);
    if (lastMouse.valid) refreshPreview(lastMouse);
}

void DV_ActionDrawLine::redo() {
    if (redoPoints.isEmpty() || !document) {
        message(tr("Cannot redo: Not enough entities defined yet."));
        return;
    }
    // The document redo restores the segment, and the point popped here becomes the chain end
    // again so that the next click continues from it.
    document->redo();
    points.append(redoPoints.pop());
    moveRelativeZero(points.last());
    // After undoing down to one point the status is still 1, but a redo must make sure the tool
    // expects a next point.
    setStatus(1);
    if (graphicView) graphicView->redraw(DV_GraphicView::RedrawDrawing);
    if (lastMouse.valid) refreshPreview(lastMouse);
}

// ---- polyline ----

DV_ActionDrawPolyline::DV_ActionDrawPolyline(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw polylines", container, graphicView) {
    setActionType(DV2::ActionDrawPolyline);
}

// Works on copies, so a preview never changes the stored points or bulges. For a preview the mouse
// is appended as a provisional last vertex. The bulge list is cut to one entry per segment among
// the stored points, and the bulge for the segment to the mouse is added. Example: points A, B
// with bulges [0] become A, B, M with bulges [0, bulge of B to M].
QList<DV_Entity*> DV_ActionDrawPolyline::build(const DV_Vector& mouse, bool forPreview) {
    QVector<DV_Vector> pts = points;
    QVector<double> b = bulges;
    if (forPreview && mouse.valid) {
        pts.append(mouse);
        b.resize(pts.size() - 2);
        b.append(segmentBulge(pts, b, pts.size() - 1));
    }
    if (pts.size() < 2) return {};
    // Only a committed polyline is closed; the preview stays open while the user is still adding
    // points.
    return {polylineThrough(pts, !forPreview && closed, b)};
}

// Returns the bulge of the segment from pts[end-1] to pts[end], where a bulge is the tangent of a
// quarter of the arc's sweep. Ang mode uses the typed sweep in degrees: 180 gives tan(45°) = 1, a
// half circle, and reversed flips the turning side.
double DV_ActionDrawPolyline::segmentBulge(const QVector<DV_Vector>& pts, const QVector<double>& b,
                                           int end) const {
    if (end < 1 || end >= pts.size()) return 0.0;
    const double sign = reversed ? -1.0 : 1.0;
    switch (mode) {
    case Ang:
        return sign * std::tan(DV_Math::deg2rad(angle) / 4.0);
    case Tangential:
    case TanRadius: {
        // Tangent to the end of the previous segment; the first segment has none to follow.
        if (end < 2) return 0.0;
        const DV_Vector& a = pts.at(end - 2);
        const DV_Vector& m = pts.at(end - 1);
        const double prevBulge = end - 2 < b.size() ? b.at(end - 2) : 0.0;
        // The direction at the end of the previous segment is its chord direction turned by half
        // its sweep, and 2·atan(bulge) is that half sweep.
        const double tangent = a.angleTo(m) + 2.0 * std::atan(prevBulge);
        // half is the angle between the incoming tangent and the new chord, brought into (-π, π].
        // For a tangent arc the sweep is twice that angle, so the bulge is tan(half/2). Example:
        // incoming along +x and chord at 90° give half = π/2 and a bulge of 1, a half circle
        // turning left.
        double half = m.angleTo(pts.at(end)) - tangent;
        while (half > DV_Math::Pi) half -= DV_Math::TwoPi;
        while (half <= -DV_Math::Pi) half += DV_Math::TwoPi;
        return std::tan(half / 2.0);
    }
    default:
        return 0.0;
    }
}

void DV_ActionDrawPolyline::stepDone() {
    if (status == 0) setStatus(1);
    // Keeps exactly one bulge per segment: the list is cut to the segments that existed before
    // this point, then the newest segment's bulge is added. Example: 3 points give a resize to 1
    // and then 2 bulges.
    bulges.resize(std::max(0, int(points.size()) - 2));
    if (points.size() >= 2) bulges.append(segmentBulge(points, bulges, points.size() - 1));
    if (lastMouse.valid) refreshPreview(lastMouse);
}

void DV_ActionDrawPolyline::undo() {
    if (points.isEmpty()) {
        message(tr("Cannot undo: Not enough entities defined yet."));
        return;
    }
    // Nothing of the polyline is in the document before it is finished, so undo only drops the
    // last point and the bulge of the segment that ended there.
    points.removeLast();
    bulges.resize(std::max(0, int(points.size()) - 1));
    if (points.isEmpty()) setStatus(0);
    else moveRelativeZero(points.last());
    if (lastMouse.valid) refreshPreview(lastMouse);
}

// The closed flag is set first because trigger() builds through build(), which reads it. An open
// polyline needs 2 points and a closed one 3. Too few points for an open finish discards the input
// quietly. Too few for a close reports a message and keeps the points so that drawing can go on.
void DV_ActionDrawPolyline::finishPolyline(bool close) {
    closed = close;
    if (points.size() >= (close ? 3 : 2)) {
        trigger();
        if (close) moveRelativeZero(points.first());
    } else if (close) {
        message(tr("Cannot close sequence of lines: Not enough entities defined yet."));
        return;
    }
    // Reset so that the previews of the next polyline are open again.
    closed = false;
    deletePreview();
    points.clear();
    bulges.clear();
    setStatus(0);
}

void DV_ActionDrawPolyline::mouseReleaseEvent(QMouseEvent* e) {
    // While a polyline is in progress, a right click finishes it open instead of doing the base's
    // step back; with no points it falls through to the base.
    if (e->button() == Qt::RightButton && status > 0) {
        finishPolyline(false);
        return;
    }
    DV_ActionDrawBase::mouseReleaseEvent(e);
}

void DV_ActionDrawPolyline::keyPressEvent(QKeyEvent* e) {
    // Enter or Return finishes the polyline open in the same way, and only while points are being
    // taken.
    if (e && (e->key() == Qt::Key_Enter || e->key() == Qt::Key_Return) && status > 0) {
        finishPolyline(false);
        e->accept();
        return;
    }
    DV_ActionDrawBase::keyPressEvent(e);
}

QStringList DV_ActionDrawPolyline::optionWords() const {
    return {QStringLiteral("close"), QStringLiteral("undo")};
}

bool DV_ActionDrawPolyline::applyOption(const QString& word) {
    if (word == QLatin1String("close")) {
        finishPolyline(true);
        return true;
    }
    if (word == QLatin1String("undo")) {
        undo();
        return true;
    }
    return false;
}

// ---- rectangle, horizontal/vertical ----

DV_ActionDrawLineRectangle::DV_ActionDrawLineRectangle(DV_EntityContainer& container,
                                                       DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw rectangles", container, graphicView) {
    setActionType(DV2::ActionDrawLineRectangle);
}

// The first point and the second (or the mouse, in preview) are opposite corners of an
// axis-aligned rectangle. Vertices run a, (b.x, a.y), b, (a.x, b.y): a = (0,0) and b = (4,2) give
// (0,0), (4,0), (4,2), (0,2).
QList<DV_Entity*> DV_ActionDrawLineRectangle::build(const DV_Vector& mouse, bool forPreview) {
    if (points.isEmpty()) return {};
    const DV_Vector a = points.first();
    const DV_Vector b = points.size() >= 2 ? points.at(1) : mouse;
    if (!b.valid || (!forPreview && points.size() < 2)) return {};
    // A zero width or height would collapse the rectangle to a line or a point, so nothing is
    // built.
    if (std::fabs(a.x - b.x) < DV_Tolerance::Length || std::fabs(a.y - b.y) < DV_Tolerance::Length) return {};
    return {polylineThrough({a, DV_Vector(b.x, a.y), b, DV_Vector(a.x, b.y)}, true)};
}

DV_ActionDrawLineHorVert::DV_ActionDrawLineHorVert(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw horizontal/vertical lines", container, graphicView) {
    setActionType(DV2::ActionDrawLineHorVert);
}

QList<DV_Entity*> DV_ActionDrawLineHorVert::build(const DV_Vector& mouse, bool forPreview) {
    if (points.isEmpty()) return {};
    const DV_Vector a = points.first();
    DV_Vector b = points.size() >= 2 ? points.at(1) : mouse;
    if (!b.valid || (!forPreview && points.size() < 2)) return {};
    // The longer side of the move decides the direction.
    if (std::fabs(b.x - a.x) >= std::fabs(b.y - a.y)) b.y = a.y;
    else b.x = a.x;
    // A second point straight onto the first, or onto the first's axis, yields no line.
    if (a.distanceTo(b) < DV_Tolerance::Length) return {};
    return {new DV_Line(nullptr, a, b)};
}

// ---- angle ----

DV_ActionDrawLineAngle::DV_ActionDrawLineAngle(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                               double angle, bool fixedAngle, int actionType)
    : DV_ActionDrawBase("Draw lines with given angle", container, graphicView),
      angle(angle),
      fixedAngle(fixedAngle) {
    setActionType(actionType);
}

DV_ActionDrawLineAngle::~DV_ActionDrawLineAngle() {
    // The next line-angle tool starts from what this one was left with.
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/Draw"));
    // The angle is kept in radians and stored in degrees. A fixed angle came from the caller and
    // is not saved over the user's last value.
    if (!fixedAngle) s->writeEntry(QStringLiteral("/LineAngleAngle"), DV_Math::rad2deg(angle));
    s->writeEntry(QStringLiteral("/LineAngleLength"), length);
    s->writeEntry(QStringLiteral("/LineAngleSnapPoint"), snapPoint);
    s->endGroup();
}

QList<DV_Entity*> DV_ActionDrawLineAngle::build(const DV_Vector& mouse, bool forPreview) {
    // The reference point follows the mouse in preview and is the clicked point on commit.
    const DV_Vector p = forPreview ? mouse : (points.isEmpty() ? DV_Vector(false) : points.first());
    if (!p.valid) return {};
    const DV_Vector d = DV_Vector::polar(length, angle);
    // snapPoint places the reference point along the line: 0 at the start, 1 at the middle, 2 at
    // the end. Example: length 10, angle 0, snapPoint 1 and p = (0,0) give d = (10,0), start
    // (-5,0) and end (5,0).
    const DV_Vector start = p - d * (snapPoint * 0.5);
    return {new DV_Line(nullptr, start, start + d)};
}

QStringList DV_ActionDrawLineAngle::optionWords() const {
    // With a fixed angle only the length may be typed.
    if (fixedAngle) return {QStringLiteral("length")};
    return {QStringLiteral("angle"), QStringLiteral("length")};
}

void DV_ActionDrawLineAngle::setOption(const QString& word, double value) {
    // Typed angles are in degrees; build() uses radians.
    if (word == QLatin1String("angle")) angle = DV_Math::deg2rad(value);
    else if (word == QLatin1String("length")) length = value;
}

// ---- relative angle ----

DV_ActionDrawLineRelAngle::DV_ActionDrawLineRelAngle(DV_EntityContainer& container,
                                                     DV_GraphicView& graphicView, double angle,
                                                     bool fixedAngle)
    : DV_ActionDrawBase("Draw lines with relative angles", container, graphicView),
      angle(angle),
      fixedAngle(fixedAngle) {
    setActionType(fixedAngle ? DV2::ActionDrawLineOrthogonal : DV2::ActionDrawLineRelAngle);
}

QList<DV2::EntityType> DV_ActionDrawLineRelAngle::acceptedTypes(int) const {
    return {DV2::EntityLine, DV2::EntityArc, DV2::EntityCircle, DV2::EntityEllipse};
}

// The line runs at the stored angle relative to the first picked entity, at the mouse in preview
// or at the clicked point on commit. The members are copied into locals so that the lambda reads
// plain values.
QList<DV_Entity*> DV_ActionDrawLineRelAngle::build(const DV_Vector& mouse, bool forPreview) {
    if (picked.isEmpty()) return {};
    const DV_Vector p = forPreview ? mouse : (points.isEmpty() ? DV_Vector(false) : points.first());
    DV_Entity* e = picked.first();
    const double a = angle, l = length;
    return dv_createDetached([&](DV_Creation& c) { c.createRelativeAngleLine(p, e, a, l); });
}

QStringList DV_ActionDrawLineRelAngle::optionWords() const {
    if (fixedAngle) return {QStringLiteral("length")};
    return {QStringLiteral("angle"), QStringLiteral("length")};
}

void DV_ActionDrawLineRelAngle::setOption(const QString& word, double value) {
    if (word == QLatin1String("angle")) angle = DV_Math::deg2rad(value);
    else if (word == QLatin1String("length")) length = value;
}

// ---- parallels ----

DV_ActionDrawLineParallel::DV_ActionDrawLineParallel(DV_EntityContainer& container,
                                                     DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw Parallels", container, graphicView) {
    setActionType(DV2::ActionDrawLineParallel);
}

QList<DV2::EntityType> DV_ActionDrawLineParallel::acceptedTypes(int) const {
    return {DV2::EntityLine, DV2::EntityArc, DV2::EntityCircle, DV2::EntitySplinePoints};
}

// In preview no entity is picked yet, so the first accepted type found under the mouse is used,
// and the mouse gives the side. On commit the first picked entity and its pick position are used.
QList<DV_Entity*> DV_ActionDrawLineParallel::build(const DV_Vector& mouse, bool forPreview) {
    DV_Entity* e = nullptr;
    DV_Vector at = mouse;
    if (forPreview) {
        for (DV2::EntityType t : acceptedTypes(0))
            if ((e = catchEntity(mouse, t))) break;
    } else if (!picked.isEmpty()) {
        e = picked.first();
        at = pickedAt.first();
    }
    if (!e || !at.valid) return {};
    const double d = distance;
    const int n = number;
    return dv_createDetached([&](DV_Creation& c) { c.createParallels(at, d, n, e); });
}

QStringList DV_ActionDrawLineParallel::optionWords() const {
    return {QStringLiteral("through"), QStringLiteral("number")};
}

bool DV_ActionDrawLineParallel::optionNeedsValue(const QString& word) const {
    return word == QLatin1String("number");
}

void DV_ActionDrawLineParallel::setOption(const QString& word, double value) {
    // Counts outside 1 to 100, and any other option word, leave the count unchanged and show a
    // message.
    if (word == QLatin1String("number") && value >= 1 && value <= 100) number = int(value);
    else message(tr("Not a valid expression"));
}

bool DV_ActionDrawLineParallel::applyOption(const QString& word) {
    if (word != QLatin1String("through") || !graphicView || !container) return false;
    // Hand over to the tool that takes the distance from a point.
    // The new tool starts first; this one is only marked finished, so it is deleted at a
    // later clean-up and not while its own command is still being handled.
    graphicView->setCurrentAction(new DV_ActionDrawLineParallelThrough(*container, *graphicView));
    finish(false);
    return true;
}

void DV_ActionDrawLineParallel::commandEvent(DV_CommandEvent* e) {
    if (!e) return;
    // A plain number is the distance.
    if (pendingOption.isEmpty()) {
        bool ok = false;
        const double v = DV_Math::eval(e->getCommand().trimmed(), &ok);
        if (ok) {
            distance = v;
            e->accept();
            if (lastMouse.valid) refreshPreview(lastMouse);
            return;
        }
    }
    DV_ActionDrawBase::commandEvent(e);
}

DV_ActionDrawLineParallelThrough::DV_ActionDrawLineParallelThrough(DV_EntityContainer& container,
                                                                   DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw Parallels", container, graphicView) {
    setActionType(DV2::ActionDrawLineParallelThrough);
}

QList<DV2::EntityType> DV_ActionDrawLineParallelThrough::acceptedTypes(int) const {
    return {DV2::EntityLine, DV2::EntityArc, DV2::EntityCircle, DV2::EntitySplinePoints};
}

// The parallels go through the mouse in preview and through the clicked point on commit; n is how
// many are made.
QList<DV_Entity*> DV_ActionDrawLineParallelThrough::build(const DV_Vector& mouse, bool forPreview) {
    if (picked.isEmpty()) return {};
    const DV_Vector p = forPreview ? mouse : (points.isEmpty() ? DV_Vector(false) : points.first());
    if (!p.valid) return {};
    DV_Entity* e = picked.first();
    const int n = number;
    return dv_createDetached([&](DV_Creation& c) { c.createParallelThroughPoint(p, n, e); });
}

QStringList DV_ActionDrawLineParallelThrough::optionWords() const { return {QStringLiteral("number")}; }

void DV_ActionDrawLineParallelThrough::setOption(const QString& word, double value) {
    if (word == QLatin1String("number") && value >= 1 && value <= 100) number = int(value);
    else message(tr("Not a valid expression"));
}

// ---- bisector ----

DV_ActionDrawLineBisector::DV_ActionDrawLineBisector(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw Bisectors", container, graphicView) {
    setActionType(DV2::ActionDrawLineBisector);
}

// Both picked entities are used as lines. Before the second pick the line under the mouse stands
// in for it in preview. The same line twice yields nothing. The two pick positions are passed on
// together with the length and count.
QList<DV_Entity*> DV_ActionDrawLineBisector::build(const DV_Vector& mouse, bool forPreview) {
    if (picked.isEmpty()) return {};
    auto* l1 = static_cast<DV_Line*>(picked.at(0));
    DV_Line* l2 = nullptr;
    DV_Vector at2 = mouse;
    if (picked.size() >= 2) {
        l2 = static_cast<DV_Line*>(picked.at(1));
        at2 = pickedAt.at(1);
    } else if (forPreview) {
        l2 = static_cast<DV_Line*>(catchEntity(mouse, DV2::EntityLine));
    }
    if (!l2 || l2 == l1) return {};
    const DV_Vector at1 = pickedAt.at(0);
    const double len = length;
    const int n = number;
    return dv_createDetached([&](DV_Creation& c) { c.createBisectors(at1, at2, len, n, l1, l2); });
}

QStringList DV_ActionDrawLineBisector::optionWords() const {
    return {QStringLiteral("length"), QStringLiteral("number")};
}

void DV_ActionDrawLineBisector::setOption(const QString& word, double value) {
    // Any length is taken; counts are accepted from 1 to 200 inclusive.
    if (word == QLatin1String("length")) length = value;
    else if (word == QLatin1String("number") && value >= 1 && value <= 200) number = int(value);
    else message(tr("Not a valid expression"));
}

// ---- tangents ----

DV_ActionDrawLineTangent1::DV_ActionDrawLineTangent1(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw Tangents 1", container, graphicView) {
    setActionType(DV2::ActionDrawLineTangent1);
}

QList<DV2::EntityType> DV_ActionDrawLineTangent1::acceptedTypes(int) const {
    return curveTypes + QList<DV2::EntityType>{DV2::EntitySplinePoints};
}

// The point comes first; the curve is then the one picked, or in preview the first accepted type
// caught under the mouse. The pick position or the mouse goes to createTangentFromPoint together
// with the point.
QList<DV_Entity*> DV_ActionDrawLineTangent1::build(const DV_Vector& mouse, bool forPreview) {
    if (points.isEmpty()) return {};
    DV_Entity* curve = nullptr;
    DV_Vector at = mouse;
    if (!picked.isEmpty()) {
        curve = picked.first();
        at = pickedAt.first();
    } else if (forPreview) {
        for (DV2::EntityType t : acceptedTypes(1))
            if ((curve = catchEntity(mouse, t))) break;
    }
    if (!curve) return {};
    const DV_Vector p = points.first();
    return dv_createDetached([&](DV_Creation& c) { c.createTangentFromPoint(at, p, curve); });
}

DV_ActionDrawLineTangent2::DV_ActionDrawLineTangent2(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw Tangents 2", container, graphicView) {
    setActionType(DV2::ActionDrawLineTangent2);
}

QList<DV2::EntityType> DV_ActionDrawLineTangent2::acceptedTypes(int) const { return curveTypes; }

QList<DV_Entity*> DV_ActionDrawLineTangent2::build(const DV_Vector& mouse, bool forPreview) {
    if (picked.isEmpty()) return {};
    DV_Entity* c2 = nullptr;
    DV_Vector at = mouse;
    if (picked.size() >= 2) {
        c2 = picked.at(1);
        at = pickedAt.at(1);
    } else if (forPreview) {
        for (DV2::EntityType t : curveTypes)
            if ((c2 = catchEntity(mouse, t))) break;
    }
    DV_Entity* c1 = picked.first();
    // The second curve is the one picked, or the one under the mouse in preview; the same curve
    // twice yields no tangent.
    if (!c2 || c2 == c1) return {};
    return dv_createDetached([&](DV_Creation& c) { c.createCommonTangent(at, c1, c2); });
}

DV_ActionDrawLineOrthTan::DV_ActionDrawLineOrthTan(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw Tangent Orthogonal", container, graphicView) {
    setActionType(DV2::ActionDrawLineOrthTan);
}

QList<DV2::EntityType> DV_ActionDrawLineOrthTan::acceptedTypes(int status) const {
    // The first pick is the line the tangent is made orthogonal to; every later pick is a curve.
    if (status == 0) return {DV2::EntityLine};
    return curveTypes;
}

QList<DV_Entity*> DV_ActionDrawLineOrthTan::build(const DV_Vector& mouse, bool forPreview) {
    if (picked.isEmpty()) return {};
    auto* normal = static_cast<DV_Line*>(picked.first());
    DV_Entity* curve = nullptr;
    DV_Vector at = mouse;
    if (picked.size() >= 2) {
        curve = picked.at(1);
        at = pickedAt.at(1);
    } else if (forPreview) {
        for (DV2::EntityType t : curveTypes)
            if ((curve = catchEntity(mouse, t))) break;
    }
    if (!curve) return {};
    // DV_Creation is given no container here, unlike the dv_createDetached path; the line it
    // returns is unparented before it is handed on.
    DV_Creation creation(nullptr, nullptr, false);
    DV_Line* l = creation.createOrthogonalTangent(at, normal, curve);
    if (!l) return {};
    l->setParentPointer(nullptr);
    return {l};
}

// ---- polygons ----

DV_ActionDrawLinePolygonBase::DV_ActionDrawLinePolygonBase(const char* name, DV_EntityContainer& container,
                                                           DV_GraphicView& graphicView)
    : DV_ActionDrawBase(name, container, graphicView) {}

QStringList DV_ActionDrawLinePolygonBase::optionWords() const { return {QStringLiteral("number")}; }

void DV_ActionDrawLinePolygonBase::setOption(const QString& word, double value) {
    // Side counts are accepted only from 3 to 10000 inclusive; anything else keeps the current
    // count and shows the message.
    if (word == QLatin1String("number") && value >= 3 && value <= 10000) number = int(value);
    else message(tr("Not a valid number. Try 1..9999"));
}

namespace {
// Shared by the polygon tools: the first point and the second (or the mouse, in preview) go to
// make(). Coinciding points give nothing. The result is deselected before it is returned.
template <class F>
QList<DV_Entity*> polygonFromSteps(const QVector<DV_Vector>& points, const DV_Vector& mouse,
                                   bool forPreview, F make) {
    if (points.isEmpty()) return {};
    const DV_Vector a = points.first();
    const DV_Vector b = points.size() >= 2 ? points.at(1) : mouse;
    if (!b.valid || (!forPreview && points.size() < 2) || a.distanceTo(b) < DV_Tolerance::Length) return {};
    QList<DV_Entity*> out = dv_createDetached([&](DV_Creation& c) { make(c, a, b); });
    for (DV_Entity* e : out) e->setSelected(false);
    return out;
}
}  // namespace

DV_ActionDrawLinePolygonCenCor::DV_ActionDrawLinePolygonCenCor(DV_EntityContainer& container,
                                                               DV_GraphicView& graphicView)
    : DV_ActionDrawLinePolygonBase("Draw Polygons (Center,Corner)", container, graphicView) {
    setActionType(DV2::ActionDrawLinePolygon);
}

QList<DV_Entity*> DV_ActionDrawLinePolygonCenCor::build(const DV_Vector& mouse, bool forPreview) {
    const int n = number;
    return polygonFromSteps(points, mouse, forPreview, [n](DV_Creation& c, const DV_Vector& a, const DV_Vector& b) {
        c.createPolygonFromCenterCorner(a, b, n);
    });
}

DV_ActionDrawLinePolygonCorCor::DV_ActionDrawLinePolygonCorCor(DV_EntityContainer& container,
                                                               DV_GraphicView& graphicView)
    : DV_ActionDrawLinePolygonBase("Draw Polygons (Corner,Corner)", container, graphicView) {
    setActionType(DV2::ActionDrawLinePolygon2);
}

QList<DV_Entity*> DV_ActionDrawLinePolygonCorCor::build(const DV_Vector& mouse, bool forPreview) {
    const int n = number;
    return polygonFromSteps(points, mouse, forPreview, [n](DV_Creation& c, const DV_Vector& a, const DV_Vector& b) {
        c.createPolygonFromCorners(a, b, n);
    });
}

NQ_ActionDrawLinePolygonCenTan::NQ_ActionDrawLinePolygonCenTan(DV_EntityContainer& container,
                                                               DV_GraphicView& graphicView)
    : DV_ActionDrawLinePolygonBase("Draw Polygons (Center,Tangent)", container, graphicView) {
    setActionType(DV2::ActionDrawLinePolygon3);
}

QList<DV_Entity*> NQ_ActionDrawLinePolygonCenTan::build(const DV_Vector& mouse, bool forPreview) {
    const int n = number;
    return polygonFromSteps(points, mouse, forPreview, [n](DV_Creation& c, const DV_Vector& a, const DV_Vector& b) {
        c.createPolygonFromCenterTangent(a, b, n);
    });
}

// ---- freehand ----

DV_ActionDrawLineFree::DV_ActionDrawLineFree(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw freehand lines", container, graphicView) {
    setActionType(DV2::ActionDrawLineFree);
}

// Both preview and commit use only the collected stroke points; the mouse argument is ignored
// because each move already adds its point.
QList<DV_Entity*> DV_ActionDrawLineFree::build(const DV_Vector&, bool) {
    if (points.size() < 2) return {};
    return {polylineThrough(points, false)};
}

void DV_ActionDrawLineFree::mousePressEvent(QMouseEvent* e) {
    // A left press always starts a fresh stroke at the snapped point and drops any earlier one.
    if (e->button() != Qt::LeftButton) return;
    const DV_Vector p = snapPoint(e);
    if (!p.valid) return;
    points.clear();
    points.append(p);
    drawing = true;
    setStatus(1);
}

void DV_ActionDrawLineFree::mouseMoveEvent(QMouseEvent* e) {
    const DV_Vector p = snapFree(e);
    // Moves count only during a stroke, and a move shorter than the length tolerance from the last
    // point adds nothing. This keeps near-duplicate vertices out of the polyline.
    if (!drawing || !p.valid) return;
    if (points.last().distanceTo(p) < DV_Tolerance::Length) return;
    points.append(p);
    deletePreview();
    // The stroke so far, shown as a copy of what will be added.
    QList<DV_Entity*> shown = build(p, true);
    for (DV_Entity* s : shown) {
        // The preview gets a clone, so the temporary polyline from build() is deleted right away.
        preview->addCloneOf(s);
        delete s;
    }
    drawPreview();
}

void DV_ActionDrawLineFree::mouseReleaseEvent(QMouseEvent* e) {
    // A right click during a stroke throws it away; with no stroke in progress it goes to
    // init(-1).
    if (e->button() == Qt::RightButton) {
        if (drawing) {
            drawing = false;
            points.clear();
            deletePreview();
            setStatus(0);
        } else {
            init(-1);
        }
        return;
    }
    if (e->button() == Qt::LeftButton && drawing) finishStroke();
}

void DV_ActionDrawLineFree::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e || !e->getCoordinate().valid) return;
    // Typed coordinates extend the current stroke without clearing it, so several of them make a
    // stroke without the mouse.
    points.append(e->getCoordinate());
    moveRelativeZero(e->getCoordinate());
    drawing = true;
    setStatus(1);
}

void DV_ActionDrawLineFree::keyPressEvent(QKeyEvent* e) {
    if (e && (e->key() == Qt::Key_Enter || e->key() == Qt::Key_Return) && drawing) {
        finishStroke();
        e->accept();
        return;
    }
    DV_ActionDrawBase::keyPressEvent(e);
}

void DV_ActionDrawLineFree::finishStroke() {
    drawing = false;
    // A single point cannot make a polyline, so such a stroke only clears its preview.
    if (points.size() >= 2) trigger();
    else deletePreview();
    points.clear();
    setStatus(0);
}
