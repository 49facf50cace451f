/*
 * Implements the circle, arc and ellipse tools on top of the shared step machinery: each class
 * sets its action type and supplies build, which turns the given points and picked entities into
 * new entities. For the preview build also uses the mouse position, through withMouse, as the step
 * still open; for the final call it uses only what was given, and a shape whose construction fails
 * is deleted and yields an empty list. Where the geometry has several answers, a chooser point (a
 * later step, the mouse or a pick position) picks the candidate through nearestIndex. Some tools
 * also hold a radius, angle or direction that option words and setters change between steps.
 */
#include "interaction/actions/dv_actiondrawcircles.h"

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_circleconstructions.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"

namespace {

// The steps given so far, plus the mouse for the preview of the step still open.
QVector<DV_Vector> withMouse(const QVector<DV_Vector>& points, const DV_Vector& mouse, bool forPreview,
                             int needed) {
    // The mouse fills at most the first missing step: with needed 2 and one point given the
    // preview gets two points, with two given it gets none added.
    QVector<DV_Vector> pts = points;
    if (forPreview && mouse.valid && pts.size() < needed) pts.append(mouse);
    return pts;
}

// Takes ownership of the circle: when its construction failed it is deleted and null returned,
// which listOf turns into an empty list.
DV_Entity* circleOrNull(DV_Circle* c, bool ok) {
    if (ok) return c;
    delete c;
    return nullptr;
}

QList<DV_Entity*> listOf(DV_Entity* e) {
    if (!e) return {};
    return {e};
}

const QList<DV2::EntityType> tangentTargets = {DV2::EntityLine, DV2::EntityArc, DV2::EntityCircle};

// The candidate centre nearest the chooser point.
int nearestIndex(const std::vector<DV_Vector>& centres, const DV_Vector& chooser) {
    // Returns -1 when no candidate is valid, which every caller treats as no result.
    int best = -1;
    double d = 1e300;
    for (int i = 0; i < int(centres.size()); ++i) {
        if (!centres[i].valid) continue;
        // Without a valid chooser the index itself is the distance, so the first valid candidate
        // wins.
        const double di = chooser.valid ? centres[i].squaredTo(chooser) : double(i);
        if (di < d) {
            d = di;
            best = i;
        }
    }
    return best;
}

}  // namespace

// ---- circles ----

DV_ActionDrawCircle::DV_ActionDrawCircle(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw circles", container, graphicView) {
    setActionType(DV2::ActionDrawCircle);
}

QList<DV_Entity*> DV_ActionDrawCircle::build(const DV_Vector& mouse, bool forPreview) {
    const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, 2);
    // First point is the centre, second sets the radius through its distance.
    if (p.size() < 2) return {};
    auto* c = new DV_Circle(nullptr, DV_CircleData());
    return listOf(circleOrNull(c, c->createFromCR(p[0], p[0].distanceTo(p[1]))));
}

DV_ActionDrawCircle2P::DV_ActionDrawCircle2P(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw circles", container, graphicView) {
    setActionType(DV2::ActionDrawCircle2P);
}

QList<DV_Entity*> DV_ActionDrawCircle2P::build(const DV_Vector& mouse, bool forPreview) {
    const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, 2);
    if (p.size() < 2) return {};
    auto* c = new DV_Circle(nullptr, DV_CircleData());
    return listOf(circleOrNull(c, c->createFrom2P(p[0], p[1])));
}

NQ_ActionDrawCircle2PR::NQ_ActionDrawCircle2PR(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw circles", container, graphicView) {
    setActionType(DV2::ActionDrawCircle2PR);
}

QList<DV_Entity*> NQ_ActionDrawCircle2PR::build(const DV_Vector& mouse, bool forPreview) {
    // Before both chord ends are given the preview is just the chord from the first point to the
    // mouse.
    if (points.size() < 2) {
        const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, 2);
        if (p.size() < 2) return {};
        return {new DV_Line(nullptr, p[0], p[1])};
    }
    // Before the third point is given the mouse chooses between the two possible centres.
    const DV_Vector chooser = points.size() >= 3 ? points[2] : mouse;
    const DV_Vector a = points[0], b = points[1];
    const double half = a.distanceTo(b) / 2.0;
    // The radius must reach at least half the chord; for example points 6 apart need a radius of 3
    // or more.
    if (half < DV_Tolerance::Length || radius < half - DV_Tolerance::Length) {
        if (!forPreview) message(tr("Radius too small for these two points."));
        return {};
    }
    // Centres lie on the perpendicular bisector, h from the midpoint; with points 6 apart and
    // radius 5, half is 3 and h is 4. The max keeps rounding within tolerance from giving a
    // negative square root.
    const double h = std::sqrt(std::max(0.0, radius * radius - half * half));
    const DV_Vector m = (a + b) / 2.0;
    const DV_Vector n = DV_Vector::polar(1.0, a.angleTo(b) + DV_Math::HalfPi);
    const std::vector<DV_Vector> centres = {m + n * h, m - n * h};
    const int i = nearestIndex(centres, chooser);
    if (i < 0) return {};
    auto* c = new DV_Circle(nullptr, DV_CircleData());
    return listOf(circleOrNull(c, c->createFromCR(centres[i], radius)));
}

void NQ_ActionDrawCircle2PR::setRadius(double r) {
    // Values at or below the length tolerance are refused and the old radius is kept.
    if (r > DV_Tolerance::Length) radius = r;
    else message(tr("radius=%1 is invalid").arg(r, 0, 'g'));
}

void NQ_ActionDrawCircle2PR::setOption(const QString& word, double value) {
    // Non-positive values and words other than radius leave the radius as it was.
    if (word == QLatin1String("radius") && value > 0.0) radius = value;
    else message(tr("Not a valid expression"));
}

DV_ActionDrawCircle3P::DV_ActionDrawCircle3P(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw circles", container, graphicView) {
    setActionType(DV2::ActionDrawCircle3P);
}

QList<DV_Entity*> DV_ActionDrawCircle3P::build(const DV_Vector& mouse, bool forPreview) {
    const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, 3);
    // With two points the preview is the line between them, showing the chord so far.
    if (p.size() < 3) {
        if (p.size() == 2) return {new DV_Line(nullptr, p[0], p[1])};
        return {};
    }
    auto* c = new DV_Circle(nullptr, DV_CircleData());
    return listOf(circleOrNull(c, c->createFrom3P(p[0], p[1], p[2])));
}

DV_ActionDrawCircleCR::DV_ActionDrawCircleCR(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw circles", container, graphicView) {
    setActionType(DV2::ActionDrawCircleCR);
}

QList<DV_Entity*> DV_ActionDrawCircleCR::build(const DV_Vector& mouse, bool forPreview) {
    // The preview centre follows the mouse, while the final circle uses the first given point;
    // with none given nothing is built.
    const DV_Vector c0 = forPreview ? mouse : (points.isEmpty() ? DV_Vector(false) : points.first());
    if (!c0.valid) return {};
    auto* c = new DV_Circle(nullptr, DV_CircleData());
    return listOf(circleOrNull(c, c->createFromCR(c0, radius)));
}

void DV_ActionDrawCircleCR::setRadius(double r) {
    if (r > DV_Tolerance::Length) radius = r;
    else message(tr("radius=%1 is invalid").arg(r, 0, 'g'));
}

void DV_ActionDrawCircleCR::setOption(const QString& word, double value) {
    if (word == QLatin1String("radius") && value > 0.0) radius = value;
    else message(tr("Not a valid expression"));
}

DV_ActionDrawCircleInscribe::DV_ActionDrawCircleInscribe(DV_EntityContainer& container,
                                                         DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw circle inscribed", container, graphicView) {
    setActionType(DV2::ActionDrawCircleInscribe);
}

QList<DV_Entity*> DV_ActionDrawCircleInscribe::build(const DV_Vector& mouse, bool forPreview) {
    std::vector<DV_AtomicEntity*> lines;
    // Picked entities go to createInscribe as atomic entities in pick order.
    for (DV_Entity* e : picked) lines.push_back(static_cast<DV_AtomicEntity*>(e));
    // The last pick position, or the mouse while the preview has none, is passed along to choose
    // among the possible circles.
    DV_Vector at = pickedAt.isEmpty() ? mouse : pickedAt.last();
    // After two picks the preview tries the line under the mouse as the third; a line already
    // picked gives no preview.
    if (lines.size() < 3 && forPreview) {
        if (lines.size() != 2) return {};
        DV_Entity* third = catchEntity(mouse, DV2::EntityLine);
        if (!third || picked.contains(third)) return {};
        lines.push_back(static_cast<DV_AtomicEntity*>(third));
        at = mouse;
    }
    if (lines.size() < 3) return {};
    auto* c = new DV_Circle(nullptr, DV_CircleData());
    return listOf(circleOrNull(c, c->createInscribe(at, lines)));
}

// ---- tangent circles ----

DV_ActionDrawCircleTan2_1P::DV_ActionDrawCircleTan2_1P(DV_EntityContainer& container,
                                                       DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw tangent circle 2P", container, graphicView) {
    setActionType(DV2::ActionDrawCircleTan2_1P);
}

// Each pick may be a line, an arc or a circle.
QList<DV2::EntityType> DV_ActionDrawCircleTan2_1P::acceptedTypes(int) const { return tangentTargets; }

QList<DV_Entity*> DV_ActionDrawCircleTan2_1P::build(const DV_Vector& mouse, bool forPreview) {
    // Both entities are picked first; the point through which the circle passes comes after,
    // previewed at the mouse.
    if (picked.size() < 2) return {};
    const DV_Vector p = points.isEmpty() ? (forPreview ? mouse : DV_Vector(false)) : points.first();
    if (!p.valid) return {};
    // Centres of circles through p touching each entity lie on one conic per entity.
    const NQ_Quadratic q1 = NQ_CircleConstructions::centresTouchingThrough(picked[0], p);
    const NQ_Quadratic q2 = NQ_CircleConstructions::centresTouchingThrough(picked[1], p);
    const DV_VectorSolutions sol = NQ_Quadratic::getIntersection(q1, q2);
    const std::vector<DV_Vector> centres(sol.begin(), sol.end());
    // p is also the chooser, and each radius is the centre's distance to p, so the smallest of the
    // candidate circles wins.
    const int i = nearestIndex(centres, p);
    if (i < 0) return {};
    auto* c = new DV_Circle(nullptr, DV_CircleData());
    return listOf(circleOrNull(c, c->createFromCR(centres[i], centres[i].distanceTo(p))));
}

DV_ActionDrawCircleTan1_2P::DV_ActionDrawCircleTan1_2P(DV_EntityContainer& container,
                                                       DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw tangent circle 1 2P", container, graphicView) {
    setActionType(DV2::ActionDrawCircleTan1_2P);
}

QList<DV2::EntityType> DV_ActionDrawCircleTan1_2P::acceptedTypes(int) const { return tangentTargets; }

void DV_ActionDrawCircleTan1_2P::stepDone() {
    // The first pick position is kept as the chooser before each step advances, so later previews
    // compare against where the entity was clicked.
    chooser = pickedAt.isEmpty() ? DV_Vector(false) : pickedAt.first();
    DV_ActionDrawBase::stepDone();
}

QList<DV_Entity*> DV_ActionDrawCircleTan1_2P::build(const DV_Vector& mouse, bool forPreview) {
    if (picked.isEmpty()) return {};
    // After the entity come the two points the circle passes through, the second previewed at the
    // mouse.
    const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, 2);
    if (p.size() < 2) return {};
    const DV_VectorSolutions sol =
        DV_Circle::tangentCentersThrough2P(picked.first(), DV_VectorSolutions({p[0], p[1]}));
    const std::vector<DV_Vector> centres(sol.begin(), sol.end());
    // The circle touching the entity nearest where it was picked.
    int best = -1;
    double bestD = 1e300;
    for (int i = 0; i < int(centres.size()); ++i) {
        if (!centres[i].valid) continue;
        const double r = centres[i].distanceTo(p[0]);
        // The touching point is taken as the point on the candidate circle toward the chooser, so
        // the candidate whose rim comes closest to the pick position wins.
        const DV_Vector touch = centres[i] + DV_Vector::polar(r, centres[i].angleTo(chooser));
        const double d = chooser.valid ? touch.distanceTo(chooser) : double(i);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    if (best < 0) return {};
    auto* c = new DV_Circle(nullptr, DV_CircleData());
    return listOf(circleOrNull(c, c->createFromCR(centres[best], centres[best].distanceTo(p[0]))));
}

DV_ActionDrawCircleTan2::DV_ActionDrawCircleTan2(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw circle tangent to two", container, graphicView) {
    setActionType(DV2::ActionDrawCircleTan2);
}

QList<DV2::EntityType> DV_ActionDrawCircleTan2::acceptedTypes(int) const { return tangentTargets; }

QList<DV_Entity*> DV_ActionDrawCircleTan2::build(const DV_Vector& mouse, bool forPreview) {
    if (picked.size() < 2) return {};
    // After the two picks a point chooses among the centres found for the current radius,
    // previewed at the mouse.
    const DV_Vector chooser = points.isEmpty() ? (forPreview ? mouse : DV_Vector(false)) : points.first();
    const std::vector<DV_Vector> centres =
        DV_Circle::tangentCentersForRadius({picked[0], picked[1]}, radius);
    const int i = nearestIndex(centres, chooser);
    if (i < 0) return {};
    auto* c = new DV_Circle(nullptr, DV_CircleData());
    return listOf(circleOrNull(c, c->createFromCR(centres[i], radius)));
}

void DV_ActionDrawCircleTan2::setRadius(double r) {
    // Unlike the other radius setters, no range check happens here; the preview is redrawn only
    // while the choosing step (status 2) is open.
    radius = r;
    if (status == 2 && lastMouse.valid) refreshPreview(lastMouse);
}

void DV_ActionDrawCircleTan2::setOption(const QString& word, double value) {
    if (word == QLatin1String("radius") && value > 0.0) radius = value;
    else message(tr("Not a valid expression"));
}

DV_ActionDrawCircleTan3::DV_ActionDrawCircleTan3(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw circle tangent to three", container, graphicView) {
    setActionType(DV2::ActionDrawCircleTan3);
}

QList<DV2::EntityType> DV_ActionDrawCircleTan3::acceptedTypes(int) const { return tangentTargets; }

QList<DV_Entity*> DV_ActionDrawCircleTan3::build(const DV_Vector& mouse, bool forPreview) {
    if (picked.size() < 3) return {};
    const DV_Vector chooser = points.isEmpty() ? (forPreview ? mouse : DV_Vector(false)) : points.first();
    // All circles touching the three entities are computed; the chooser point then picks the one
    // whose centre is nearest.
    const std::vector<DV_CircleData> found =
        DV_Circle::tangentCirclesTo3({picked[0], picked[1], picked[2]});
    std::vector<DV_Vector> centres;
    for (const DV_CircleData& d : found) centres.push_back(d.center);
    const int i = nearestIndex(centres, chooser);
    if (i < 0) {
        // Only the final build reports failure, so a preview without a fitting circle stays
        // silent.
        if (!forPreview) message(tr("No circle touches these three entities."));
        return {};
    }
    return {new DV_Circle(nullptr, found[i])};
}

// ---- arcs ----

DV_ActionDrawArc::DV_ActionDrawArc(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw arcs", container, graphicView) {
    setActionType(DV2::ActionDrawArc);
}

QList<DV_Entity*> DV_ActionDrawArc::build(const DV_Vector& mouse, bool forPreview) {
    const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, 3);
    // Steps are centre, start point and end point, and the distance from centre to start sets the
    // radius.
    if (p.size() < 2) return {};
    const DV_Vector c = p[0];
    const double r = c.distanceTo(p[1]);
    if (r < DV_Tolerance::Length) return {};
    // With centre and start given but no end yet, the preview is the full circle.
    if (p.size() == 2 && !useFixedEnd) {
        auto* circle = new DV_Circle(nullptr, DV_CircleData());
        return listOf(circleOrNull(circle, circle->createFromCR(c, r)));
    }
    const double a1 = c.angleTo(p[1]);
    // After an angle or chord length was typed the end angle comes from fixedEndAngle instead of a
    // third point.
    const double a2 = useFixedEnd ? fixedEndAngle : c.angleTo(p[2]);
    return {new DV_Arc(nullptr, DV_ArcData(c, r, a1, a2, reversed))};
}

QStringList DV_ActionDrawArc::optionWords() const {
    return {QStringLiteral("angle"), QStringLiteral("chord length"), QStringLiteral("reversed")};
}

// Every option word except reversed waits for a typed number.
bool DV_ActionDrawArc::optionNeedsValue(const QString& word) const { return word != QLatin1String("reversed"); }

void DV_ActionDrawArc::setOption(const QString& word, double value) {
    // A typed sweep needs centre and start, so it is accepted only while the tool waits for the
    // end point.
    if (status != 2 || points.size() < 2) {
        message(tr("Specify the centre and the start point first."));
        return;
    }
    const DV_Vector c = points[0];
    const double r = c.distanceTo(points[1]);
    const double a1 = c.angleTo(points[1]);
    double sweep = 0.0;
    if (word == QLatin1String("angle")) {
        sweep = DV_Math::deg2rad(value);
    } else if (word == QLatin1String("chord length")) {
        if (value <= 0.0 || value > 2.0 * r) {
            message(tr("Not a valid chord length"));
            return;
        }
        // The chord-to-sweep relation: with radius 10 and chord 10, the sweep is 2 asin(0.5) = 60
        // degrees; a chord above the diameter has no arc and is refused.
        sweep = 2.0 * std::asin(value / (2.0 * r));
    }
    if (std::fabs(sweep) < DV_Tolerance::Length) {
        message(tr("Not a valid expression"));
        return;
    }
    // The point is placed at the end angle so that the final build finds three points; useFixedEnd
    // is cleared again after the trigger so later previews follow the mouse, and init(0) starts
    // the next arc.
    fixedEndAngle = reversed ? a1 - sweep : a1 + sweep;
    useFixedEnd = true;
    points.append(c + DV_Vector::polar(r, fixedEndAngle));
    trigger();
    useFixedEnd = false;
    init(0);
}

void DV_ActionDrawArc::setReversed(bool on) {
    reversed = on;
    if (lastMouse.valid) refreshPreview(lastMouse);
}

bool DV_ActionDrawArc::applyOption(const QString& word) {
    if (word != QLatin1String("reversed")) return false;
    reversed = !reversed;
    if (lastMouse.valid) refreshPreview(lastMouse);
    return true;
}

DV_ActionDrawArc3P::DV_ActionDrawArc3P(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw arcs 3P", container, graphicView) {
    setActionType(DV2::ActionDrawArc3P);
}

QList<DV_Entity*> DV_ActionDrawArc3P::build(const DV_Vector& mouse, bool forPreview) {
    const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, 3);
    // With two points the preview is the line between them.
    if (p.size() == 2) return {new DV_Line(nullptr, p[0], p[1])};
    if (p.size() < 3) return {};
    auto* arc = new DV_Arc(nullptr, DV_ArcData());
    if (!arc->createFrom3P(p[0], p[1], p[2])) {
        delete arc;
        return {};
    }
    return {arc};
}

bool DV_ActionDrawArc3P::applyOption(const QString& word) {
    if (word != QLatin1String("center") || !graphicView || !container) return false;
    // Start the replacement first so that this tool is not deleted inside its own command.
    graphicView->setCurrentAction(new DV_ActionDrawArc(*container, *graphicView));
    finish(false);
    return true;
}

DV_ActionDrawArcTangential::DV_ActionDrawArcTangential(DV_EntityContainer& container,
                                                       DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw arcs tangential", container, graphicView) {
    setActionType(DV2::ActionDrawArcTangential);
}

// The arc can continue from lines and arcs only.
QList<DV2::EntityType> DV_ActionDrawArcTangential::acceptedTypes(int) const {
    return {DV2::EntityLine, DV2::EntityArc};
}

QList<DV_Entity*> DV_ActionDrawArcTangential::build(const DV_Vector& mouse, bool forPreview) {
    if (picked.isEmpty()) return {};
    const DV_Vector end = points.isEmpty() ? (forPreview ? mouse : DV_Vector(false)) : points.first();
    if (!end.valid) return {};
    DV_Entity* base = picked.first();
    const DV_Vector at = pickedAt.first();
    // The arc leaves from whichever end of the picked entity lies nearer the pick position.
    const bool fromStart = base->startPoint().distanceTo(at) < base->endPoint().distanceTo(at);
    const DV_Vector start = fromStart ? base->startPoint() : base->endPoint();
    // Leaving the entity: against its direction at the start, along it at the end.
    const double dir = fromStart ? base->startDirection() + DV_Math::Pi : base->endDirection();
    if (!free) {
        // The centre lies on the mouse's side of the leaving direction.
        const DV_Vector d = DV_Vector::polar(1.0, dir);
        const DV_Vector m = end - start;
        // The sign of the 2D cross product of the leaving direction and the vector to the mouse
        // puts the centre on the mouse's side.
        const double side = (d.x * m.y - d.y * m.x) >= 0.0 ? 1.0 : -1.0;
        double r = radius;
        double sweep = angle;
        if (!byRadius) {
            const double s = std::sin(angle / 2.0);
            // In angle mode the radius comes from the chord: a chord of 10 with a 60 degree angle
            // gives sin 30° = 0.5 and r = 10. A near-zero sine falls back to the stored radius.
            r = std::fabs(s) > DV_Tolerance::Turn ? start.distanceTo(end) / (2.0 * std::fabs(s)) : radius;
        }
        if (r <= DV_Tolerance::Length) return {};
        // The centre lies one radius from the start, square to the leaving direction, so the arc
        // starts tangent to the entity.
        const DV_Vector centre = start + DV_Vector::polar(r, dir + side * DV_Math::HalfPi);
        const double a0 = centre.angleTo(start);
        // In radius mode the sweep is the angle from start to end around the centre, taken in the
        // arc's turning direction.
        if (byRadius) sweep = DV_Math::correctAngle(side * (centre.angleTo(end) - a0));
        if (sweep < DV_Tolerance::Turn) return {};
        // The arc is reversed when the centre lies on the right of the leaving direction.
        auto* arc = new DV_Arc(nullptr, DV_ArcData(centre, r, a0, a0 + side * sweep, side < 0.0));
        if (!forPreview) {
            // The bar shows what the other mode's value came out as.
            double other = byRadius ? DV_Math::rad2deg(sweep) : r;
            DV_DialogFactory::instance()->getFactoryObject()->updateArcTangentialOptions(other, byRadius);
        }
        return {arc};
    }
    const double chord = start.angleTo(end);
    // In free mode the tangent-chord angle doubled gives the included angle; a doubled difference
    // above 2π, for example 3.5π, becomes -0.5π so the arc turns the other way.
    double included = 2.0 * DV_Math::getAngleDifference(dir, chord);
    if (included > DV_Math::TwoPi) included -= 4.0 * DV_Math::Pi;
    // A near-straight continuation or a zero-length chord gives a line instead of an arc.
    if (std::fabs(included) < DV_Tolerance::Fine || start.distanceTo(end) < DV_Tolerance::Length)
        return {new DV_Line(nullptr, start, end)};
    auto* arc = new DV_Arc(nullptr, DV_ArcData());
    // The bulge is tan of a quarter of the included angle; for 90 degrees that is tan 22.5°, about
    // 0.414.
    if (!arc->createFromBulge(start, end, std::tan(included / 4.0))) {
        delete arc;
        return {};
    }
    return {arc};
}

QStringList DV_ActionDrawArcTangential::optionWords() const {
    return {QStringLiteral("radius"), QStringLiteral("angle")};
}

void DV_ActionDrawArcTangential::setOption(const QString& word, double value) {
    // Each valid value also switches the mode, so the last word typed decides whether the arc is
    // built by radius or by angle.
    if (word == QLatin1String("radius") && value > DV_Tolerance::Length) {
        radius = value;
        setByRadius(true);
    } else if (word == QLatin1String("angle") && value > 0.0) {
        angle = DV_Math::deg2rad(value);
        setByRadius(false);
    } else {
        message(tr("Not a valid expression"));
    }
}

DV_ActionDrawMultiArc::DV_ActionDrawMultiArc(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw multi-arcs", container, graphicView) {
    setActionType(DV2::ActionDrawMultiArc);
}

QList<DV_Entity*> DV_ActionDrawMultiArc::build(const DV_Vector& mouse, bool forPreview) {
    const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, 2);
    if (p.size() < 2) return {};
    // The distance between the two points sets the radius; the other settings come from the
    // multi-arc tool defaults.
    const double r = p[0].distanceTo(p[1]);
    if (r < DV_Tolerance::Length) return {};
    auto* m = new DV_MultiArc(nullptr, DV_MultiArcData::toolDefaults(p[0], r));
    // update() runs before the entity is returned, once the data is set.
    m->update();
    return {m};
}

// ---- ellipses ----

DV_ActionDrawEllipseAxis::DV_ActionDrawEllipseAxis(DV_EntityContainer& container, DV_GraphicView& graphicView,
                                                   bool isArc)
    : DV_ActionDrawBase(isArc ? "Draw ellipse arcs" : "Draw ellipses", container, graphicView), isArc(isArc) {
    setActionType(isArc ? DV2::ActionDrawEllipseArcAxis : DV2::ActionDrawEllipseAxis);
}

QList<DV_Entity*> DV_ActionDrawEllipseAxis::build(const DV_Vector& mouse, bool forPreview) {
    // The number of steps depends on whether this tool draws a full ellipse or an arc.
    const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, stepCount());
    if (p.size() < 2) return {};
    const DV_Vector c = p[0];
    const DV_Vector major = p[1] - c;
    const double a = major.magnitude();
    if (a < DV_Tolerance::Length) return {};
    // With centre and one axis end the preview is the whole major axis, from the mirrored end to
    // the given one.
    if (p.size() == 2) return {new DV_Line(nullptr, c - major, p[1])};
    // Distance of the third point from the major axis gives the minor radius.
    const DV_Line axis(nullptr, c - major, c + major);
    const DV_Vector foot = axis.getNearestPointOnEntity(p[2], false);
    const double b = foot.distanceTo(p[2]);
    if (b < DV_Tolerance::Length) return {};
    double a1 = 0.0, a2 = 0.0;
    if (isArc && p.size() >= 4) {
        // Angles in the ellipse's own parameter, measured in its unrotated frame.
        auto param = [&](const DV_Vector& q) {
            DV_Vector v = q - c;
            v.rotate(-major.angle());
            // Rotating back removes the axis angle and dividing y by the ratio b/a maps the
            // ellipse onto a circle, so atan2 gives the ellipse's own parameter rather than the
            // plain polar angle.
            return std::atan2(v.y / (b / a), v.x);
        };
        a1 = param(p[3]);
        // While the end angle is still missing the preview spans half the ellipse from the start.
        a2 = p.size() >= 5 ? param(p[4]) : a1 + DV_Math::Pi;
    }
    return {new DV_Ellipse(nullptr, DV_EllipseData(c, major, b / a, a1, a2, false))};
}

DV_ActionDrawEllipseFociPoint::DV_ActionDrawEllipseFociPoint(DV_EntityContainer& container,
                                                             DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw ellipse by foci and a point", container, graphicView) {
    setActionType(DV2::ActionDrawEllipseFociPoint);
}

QList<DV_Entity*> DV_ActionDrawEllipseFociPoint::build(const DV_Vector& mouse, bool forPreview) {
    const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, 3);
    if (p.size() == 2) return {new DV_Line(nullptr, p[0], p[1])};
    if (p.size() < 3) return {};
    // c is half the focal distance and a half the summed distances from the point to both foci;
    // foci 8 apart and distances 6 and 4 give c = 4, a = 5, b = 3 and ratio 0.6.
    const double c = p[0].distanceTo(p[1]) / 2.0;
    const double a = (p[2].distanceTo(p[0]) + p[2].distanceTo(p[1])) / 2.0;
    // A point on the segment between the foci, where a equals c, gives no ellipse.
    if (c < DV_Tolerance::Length || a <= c + DV_Tolerance::Length) return {};
    const double b = std::sqrt(a * a - c * c);
    const DV_Vector centre = (p[0] + p[1]) / 2.0;
    const DV_Vector major = DV_Vector::polar(a, p[0].angleTo(p[1]));
    return {new DV_Ellipse(nullptr, DV_EllipseData(centre, major, b / a, 0.0, 0.0, false))};
}

DV_ActionDrawEllipse4Points::DV_ActionDrawEllipse4Points(DV_EntityContainer& container,
                                                         DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw ellipse from 4 points", container, graphicView) {
    setActionType(DV2::ActionDrawEllipse4Points);
}

QList<DV_Entity*> DV_ActionDrawEllipse4Points::build(const DV_Vector& mouse, bool forPreview) {
    const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, 4);
    // With three points the preview is the circle through them.
    if (p.size() == 3) {
        auto* c = new DV_Circle(nullptr, DV_CircleData());
        return listOf(circleOrNull(c, c->createFrom3P(p[0], p[1], p[2])));
    }
    if (p.size() < 4) return {};
    auto* e = new DV_Ellipse(nullptr, DV_EllipseData());
    if (!e->createFrom4Points(DV_VectorSolutions({p[0], p[1], p[2], p[3]}))) {
        delete e;
        return {};
    }
    return {e};
}

DV_ActionDrawEllipseCenter3Points::DV_ActionDrawEllipseCenter3Points(DV_EntityContainer& container,
                                                                     DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw ellipse by centre and 3 points", container, graphicView) {
    setActionType(DV2::ActionDrawEllipseCenter3Points);
}

QList<DV_Entity*> DV_ActionDrawEllipseCenter3Points::build(const DV_Vector& mouse, bool forPreview) {
    const QVector<DV_Vector> p = withMouse(points, mouse, forPreview, 4);
    // With centre and one point the preview is the circle through that point.
    if (p.size() == 2) {
        auto* c = new DV_Circle(nullptr, DV_CircleData());
        return listOf(circleOrNull(c, c->createFromCR(p[0], p[0].distanceTo(p[1]))));
    }
    if (p.size() < 4) return {};
    auto* e = new DV_Ellipse(nullptr, DV_EllipseData());
    if (!e->createFromCenter3Points(DV_VectorSolutions({p[0], p[1], p[2], p[3]}))) {
        delete e;
        return {};
    }
    return {e};
}

DV_ActionDrawEllipseInscribe::DV_ActionDrawEllipseInscribe(DV_EntityContainer& container,
                                                           DV_GraphicView& graphicView)
    : DV_ActionDrawBase("Draw ellipse inscribed", container, graphicView) {
    setActionType(DV2::ActionDrawEllipseInscribe);
}

QList<DV_Entity*> DV_ActionDrawEllipseInscribe::build(const DV_Vector& mouse, bool forPreview) {
    std::vector<DV_Line*> lines;
    // Picked entities are treated as lines, in pick order.
    for (DV_Entity* e : picked) lines.push_back(static_cast<DV_Line*>(e));
    // After three picks the preview tries the line under the mouse as the fourth; a line already
    // picked gives no preview.
    if (lines.size() == 3 && forPreview) {
        auto* fourth = static_cast<DV_Line*>(catchEntity(mouse, DV2::EntityLine));
        if (!fourth || picked.contains(fourth)) return {};
        lines.push_back(fourth);
    }
    if (lines.size() < 4) return {};
    auto* e = new DV_Ellipse(nullptr, DV_EllipseData());
    if (!e->createInscribeQuadrilateral(lines)) {
        if (!forPreview) message(tr("No ellipse fits into these four lines."));
        delete e;
        return {};
    }
    return {e};
}
