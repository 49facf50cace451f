/*
 * Builds an angular dimension. computeGeometry derives the lines' crossing as centre and the
 * radius to definitionPoint4. It orients and, if needed, exchanges the two lines so the arc from
 * angle1 to angle2 holds that point, then stores the measured angle. update(bool) only draws from
 * this stored geometry: extension lines, the arc, two arrows and the turned label. update() and
 * every transformation recompute the geometry first, so update(bool) must not be called after
 * changing points without computeGeometry.
 */
#include "engine/text/dv_dimangular.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_arc.h"
#include "engine/text/dv_dimension_util.h"
#include "engine/text/dv_mtext.h"

namespace {
// Arrow sizes up to this draw no arrow; radii up to this take no arrow offset along the arc.
constexpr double kDimTinyArrow = 1e-8;
} // namespace

std::ostream& operator<<(std::ostream& os, const DV_DimAngularData& d) {
    os << "(" << d.definitionPoint1 << "," << d.definitionPoint2 << "," << d.definitionPoint3 << ","
       << d.definitionPoint4 << ")";
    return os;
}

DV_DimAngular::DV_DimAngular(DV_EntityContainer* parent, const DV_DimensionData& d,
                             const DV_DimAngularData& ed)
    : DV_Dimension(parent, d), edata(ed), line1(nullptr, DV_ConstructionLineData()),
      line2(nullptr, DV_ConstructionLineData()), centre(false) {
    computeGeometry();
    computeBounds();
}

DV_Entity* DV_DimAngular::clone() const {
    auto* c = new DV_DimAngular(*this);
    // The copy gets a new id and its own copies of the child entities.
    c->initId();
    c->replaceChildrenWithCopies();
    return c;
}

void DV_DimAngular::computeGeometry() {
    const DV_Vector& p1 = edata.definitionPoint1;
    const DV_Vector& p2 = edata.definitionPoint2;
    const DV_Vector& p3 = edata.definitionPoint3;
    const DV_Vector& p4 = edata.definitionPoint4;
    const DV_Vector& p0 = data.definitionPoint;

    line1 = DV_ConstructionLine(nullptr, DV_ConstructionLineData(p2, p1));
    line2 = DV_ConstructionLine(nullptr, DV_ConstructionLineData(p0, p3));
    // Each start direction points along its line from the first to the second point, e.g. from
    // definitionPoint2 to definitionPoint1; the end directions are their opposites.
    dir1Start = (p1 - p2).unitVector();
    dir2Start = (p3 - p0).unitVector();
    centre = dimutil::crossUnbounded(p2, p1, p0, p3);
    if (!centre.valid || !p4.valid || !dir1Start.valid || !dir2Start.valid) {
        // Parallel or degenerate lines: there is no angle to show.
        centre = DV_Vector(false);
        dir1Start = dir1End = dir2Start = dir2End = dirRadius = DV_Vector(0.0, 0.0);
        radius = angle1 = angle2 = measuredAngle = 0.0;
        return;
    }
    dir1End = -dir1Start;
    dir2End = -dir2Start;
    radius = centre.distanceTo(p4);
    dirRadius = (p4 - centre).unitVector();
    // A definitionPoint4 on the centre gives no arc direction, so dirRadius becomes zero.
    if (!dirRadius.valid)
        dirRadius = DV_Vector(0.0, 0.0);
    orientLines();
    angle1 = line1.endDirection();
    angle2 = line2.endDirection();
    // The search over all orientations runs only when orientLines still leaves definitionPoint4
    // outside angle1..angle2.
    if (!DV_Math::isAngleBetween(dirRadius.angle(), angle1, angle2, false))
        placeArcThroughPoint4();
    measuredAngle = DV_Math::correctAngle(line2.startDirection() - line1.startDirection());
}

void DV_DimAngular::placeArcThroughPoint4() {
    // The orientation rules leave the arc in a side sector when definitionPoint4 lies
    // beside the lines' start directions; the arc must run through that point. Of the
    // orientations whose arc holds it, take the narrowest.
    const DV_ConstructionLine base1(nullptr,
                                    DV_ConstructionLineData(edata.definitionPoint2, edata.definitionPoint1));
    const DV_ConstructionLine base2(nullptr,
                                    DV_ConstructionLineData(data.definitionPoint, edata.definitionPoint3));
    const double r = dirRadius.angle();
    double best = 10.0;
    for (int k = 0; k < 8; ++k) {
        DV_ConstructionLineData d1 = base1.getData(), d2 = base2.getData();
        if (k & 1)
            std::swap(d1.point1, d1.point2);
        if (k & 2)
            std::swap(d2.point1, d2.point2);
        if (k & 4)
            std::swap(d1, d2);
        const double a1 = d1.point2.angleTo(d1.point1);
        const double a2 = d2.point2.angleTo(d2.point1);
        const double sweep = DV_Math::getAngleDifference(a1, a2, false);
        if (sweep < best && DV_Math::isAngleBetween(r, a1, a2, false)) {
            best = sweep;
            line1 = DV_ConstructionLine(nullptr, d1);
            line2 = DV_ConstructionLine(nullptr, d2);
        }
    }
    // The directions are rebuilt from the lines' own points so they match whichever orientation
    // the loop left, including the unchanged one when no candidate held the point.
    dir1Start = (line1.getData().point2 - line1.getData().point1).unitVector();
    dir2Start = (line2.getData().point2 - line2.getData().point1).unitVector();
    dir1End = -dir1Start;
    dir2End = -dir2Start;
    angle1 = line1.endDirection();
    angle2 = line2.endDirection();
}

void DV_DimAngular::orientLines() {
    auto inArc = [this]() {
        return DV_Math::isAngleBetween(dirRadius.angle(), dir2Start.angle(), dir1Start.angle(), false);
    };
    if (inArc())
        return;

    // Angle of p seen from the centre; a point on the centre takes its partner's.
    auto angleOf = [this](const DV_Vector& p, const DV_Vector& other) {
        return centre.distanceTo(p) < DV_Tolerance::Length ? centre.angleTo(other) : centre.angleTo(p);
    };
    const DV_Vector& p1 = edata.definitionPoint1;
    const DV_Vector& p2 = edata.definitionPoint2;
    const DV_Vector& p3 = edata.definitionPoint3;
    const DV_Vector& p0 = data.definitionPoint;
    const double m = angleOf(p1, p2);
    const double l = angleOf(p2, p1);
    const double h = angleOf(p0, p3);
    const double g = angleOf(p3, p0);
    // Both lines point away from the centre: the opposite angle is the one meant.
    if (DV_Math::equal(l, m) && centre.distanceTo(p1) > centre.distanceTo(p2) && DV_Math::equal(g, h) &&
        centre.distanceTo(p0) < centre.distanceTo(p3)) {
        // Both lines are reversed and their start and end directions exchanged, so each start
        // direction still points from the line's first point to its second.
        line1 = DV_ConstructionLine(nullptr,
                                    DV_ConstructionLineData(line1.getData().point2, line1.getData().point1));
        line2 = DV_ConstructionLine(nullptr,
                                    DV_ConstructionLineData(line2.getData().point2, line2.getData().point1));
        std::swap(dir1Start, dir1End);
        std::swap(dir2Start, dir2End);
    }
    if (inArc())
        return;
    // As a last step the lines are exchanged with no further check; computeGeometry handles a
    // point still off the arc.
    std::swap(line1, line2);
    std::swap(dir1Start, dir2Start);
    std::swap(dir1End, dir2End);
}

QString DV_DimAngular::getMeasuredLabel() const {
    const int aunit = getGraphicVariableInt("$DIMAUNIT", 0);
    // Only $DIMAUNIT values 1 to 4 select a format, and anything else, e.g. 7, gives 0. Formats 1
    // and 4 keep their zeros, and a $DIMDSEP of 44 swaps '.' for ',' except when the unit is 1.
    const int format = (aunit >= 1 && aunit <= 4) ? aunit : 0;
    QString text = DV_Units::formatAngle(measuredAngle, format, getGraphicVariableInt("$DIMADEC", 0));
    if (format != 1 && format != 4)
        text = stripAngleZeros(text, getGraphicVariableInt("$DIMAZIN", 0));
    if (aunit != 1 && getGraphicVariableInt("$DIMDSEP", 0) == 44)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

void DV_DimAngular::update() {
    computeGeometry();
    update(false);
}

void DV_DimAngular::addExtensionLine(const DV_ConstructionLine& line, const DV_Vector& arcPoint,
                                     const DV_Vector& dirStart, const DV_Vector& dirEnd, double o, double x) {
    // s and e are the line's two ends pushed outward by the offset o.
    const DV_Vector s = line.getData().point1 - dirStart * o;
    const DV_Vector e = line.getData().point2 - dirEnd * o;
    const double tP = DV_Vector::segmentParameter(s, e, arcPoint);
    const double tC = DV_Vector::segmentParameter(s, centre, arcPoint);
    const DV_Pen pen = extLinePen();
    if (tP >= 0.0 && tP <= 1.0)
        return; // the arc ends on the geometry
    // The piece drawn depends on where the arc point falls: before s on its side of the centre,
    // past e, or before s but beyond the centre. Each piece stops x past the arc point.
    if (tP < 0.0 && tC < 0.0)
        addLine(s, arcPoint - dirStart * x, pen);
    else if (tP > 1.0 && tC > 0.0)
        addLine(e, arcPoint - dirEnd * x, pen);
    else if (tP < 0.0 && tC > 1.0)
        addLine(centre - dirStart * o, arcPoint + dirEnd * x, pen);
}

void DV_DimAngular::addArrow(const DV_Vector& point, double angle, double sign, double a, bool outside) {
    if (a <= kDimTinyArrow)
        return;
    double direction;
    if (outside) {
        direction = angle + sign * DV_Math::HalfPi;
    } else {
        // Inside arrows aim along the chord from a point a/radius radians along the arc (a = 2.5
        // at radius 10 steps 0.25). Outside arrows lie on the tangent, turned by sign.
        const double step = radius <= kDimTinyArrow ? 0.0 : a / radius;
        const DV_Vector q = centre + DV_Vector::polar(radius, angle + sign * step);
        direction = q.angleTo(point);
    }
    addArrowHead(point, direction, a);
}

void DV_DimAngular::update(bool /*autoText*/) {
    if (!beginUpdate("DV_DimAngular::update"))
        return;
    // Without a valid centre only the bounds are recomputed.
    if (!centre.valid) {
        computeBounds();
        return;
    }
    const double s = dimScale();
    const double o = extLineOffset() * s;
    const double x = extLineExtension() * s;
    const double g = textGap() * s;
    const double a = arrowSize() * s;

    // p1 and p2 are the arc's ends, each at the radius along its line's end direction.
    const DV_Vector p1 = centre + dir1End * radius;
    const DV_Vector p2 = centre + dir2End * radius;
    addExtensionLine(line1, p1, dir1Start, dir1End, o, x);
    addExtensionLine(line2, p2, dir2Start, dir2End, o, x);

    auto* arc = new DV_Arc(this, DV_ArcData(centre, radius, angle1, angle2, false));
    arc->setPen(dimLinePen());
    arc->setLayer(nullptr);
    addEntity(arc);

    const double sweep = DV_Math::getAngleDifference(angle1, angle2, false);
    // Arrows go outside when the arc is shorter than three arrow sizes: radius 10 and sweep 0.5
    // give 5, under 7.5 for a = 2.5.
    const bool outside = radius * sweep < 3.0 * a;
    addArrow(p1, angle1, 1.0, a, outside);
    addArrow(p2, angle2, -1.0, a, outside);

    const DV_Vector middle = centre + DV_Vector::polar(radius, angle1 + sweep / 2.0);
    const double phi = middle.angleTo(centre) - DV_Math::HalfPi;
    DV_Vector offset;
    double textAngle;
    // phi is the tangent direction at the arc's middle. For tangents between about a quarter and
    // three quarters of a turn, the text turns half a turn and the gap g moves to the other side
    // of the arc.
    if (phi > 3.0 * DV_Math::HalfPi + 0.001 || phi < DV_Math::HalfPi + 0.001) {
        offset = DV_Vector::polar(g, phi + DV_Math::HalfPi);
        textAngle = phi;
    } else {
        offset = DV_Vector::polar(g, phi - DV_Math::HalfPi);
        textAngle = phi + DV_Math::Pi;
    }
    DV_MText* label = createLabel(2);
    label->setTransformOffset(middle + offset);
    label->setTransformAngle(textAngle);
    label->update();
    addEntity(label);
    computeBounds();
}

// Each transformation changes the base data and the four definition points, then update()
// recomputes the geometry before rebuilding.
void DV_DimAngular::move(const DV_Vector& offset) {
    DV_Dimension::move(offset);
    for (DV_Vector* p :
         {&edata.definitionPoint1, &edata.definitionPoint2, &edata.definitionPoint3, &edata.definitionPoint4})
        dimutil::moveValid(*p, offset);
    update();
}

void DV_DimAngular::shear(const DV_Vector& base, double angleX, double angleY) {
    DV_Dimension::shear(base, angleX, angleY);
    for (DV_Vector* p :
         {&edata.definitionPoint1, &edata.definitionPoint2, &edata.definitionPoint3, &edata.definitionPoint4})
        dimutil::shearValid(*p, base, angleX, angleY);
    update();
}

void DV_DimAngular::rotate(const DV_Vector& center, double angle) {
    DV_Dimension::rotate(center, angle);
    for (DV_Vector* p :
         {&edata.definitionPoint1, &edata.definitionPoint2, &edata.definitionPoint3, &edata.definitionPoint4})
        dimutil::rotateValid(*p, center, angle);
    update();
}

void DV_DimAngular::scale(const DV_Vector& center, const DV_Vector& factor) {
    DV_Dimension::scale(center, factor);
    for (DV_Vector* p :
         {&edata.definitionPoint1, &edata.definitionPoint2, &edata.definitionPoint3, &edata.definitionPoint4})
        dimutil::scaleValid(*p, center, factor);
    update();
}

void DV_DimAngular::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    DV_Dimension::mirror(axisPoint1, axisPoint2);
    for (DV_Vector* p :
         {&edata.definitionPoint1, &edata.definitionPoint2, &edata.definitionPoint3, &edata.definitionPoint4})
        dimutil::mirrorValid(*p, axisPoint1, axisPoint2);
    update();
}

std::ostream& operator<<(std::ostream& os, const DV_DimAngular& d) {
    os << " DimAngular: " << d.getData() << "\n" << d.getEData() << "\n";
    return os;
}
