/*
 * Builds an aligned dimension. update stands the two extension lines on the measured edge's end
 * points in direction theta, reaching distance e, and joins their far ends with the dimension
 * line; theta and e both come from extension point 2 to the definition point. The transformations
 * change the base data, then the extension points, then rebuild. stretch and the definition-point
 * grip keep that point at its distance from the edge and on its side, and an extension-point grip
 * turns and scales the whole dimension about the other point.
 */
#include "engine/text/dv_dimaligned.h"

#include <cmath>
#include <ostream>

#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/text/dv_dimension_util.h"

std::ostream& operator<<(std::ostream& os, const DV_DimAlignedData& d) {
    os << "(" << d.extensionPoint1 << "," << d.extensionPoint2 << ")";
    return os;
}

DV_DimAligned::DV_DimAligned(DV_EntityContainer* parent, const DV_DimensionData& d,
                             const DV_DimAlignedData& ed)
    : DV_DimExtensions(parent, d, ed) {
    computeBounds();
}

QString DV_DimAligned::getMeasuredLabel() const {
    // The label is the straight distance between the two extension points, whatever the dimension
    // line's offset.
    return formatLength(edata.extensionPoint1.distanceTo(edata.extensionPoint2));
}

void DV_DimAligned::update(bool autoText) {
    if (!beginUpdate("DV_DimAligned::update"))
        return;
    const DV_Vector& e1 = edata.extensionPoint1;
    const DV_Vector& e2 = edata.extensionPoint2;
    // Any invalid point leaves only the bounds recomputed, and no line is added.
    if (!e1.valid || !e2.valid || !data.definitionPoint.valid) {
        computeBounds();
        return;
    }
    const double s = dimScale();
    const double o = extLineOffset() * s;
    const double x = extLineExtension() * s;
    const double fx = fixedExtLength() * s;

    const double e = e2.distanceTo(data.definitionPoint);
    // A definition point on extension point 2 gives no direction: stand the extension
    // lines perpendicular to the measured edge.
    const double theta = e < DV_Tolerance::Length ? DV_Math::correctAngle(e1.angleTo(e2) + DV_Math::HalfPi)
                                                  : e2.angleTo(data.definitionPoint);
    double off = o;
    // With a fixed extension length the lines start at e - fx instead of the offset: e = 10, o =
    // 0.5, fx = 3 gives off = 7, so 3 units show before the extension x.
    if (fixedExtLengthOn() && e - o > fx)
        off = e - fx;
    const DV_Vector u = DV_Vector::polar(1.0, theta);
    const DV_Pen pen = extLinePen();
    addLine(e1 + DV_Vector::polar(off, theta), e1 + u * e + DV_Vector::polar(x, theta), pen);
    addLine(e2 + DV_Vector::polar(off, theta), e2 + u * e + DV_Vector::polar(x, theta), pen);
    addDimensionLine(e1 + u * e, e2 + u * e, true, true, autoText);
    computeBounds();
}

void DV_DimAligned::alignDefinitionPoint() {
    const DV_Vector foot =
        dimutil::projectOnLine(edata.extensionPoint1, edata.extensionPoint2, data.definitionPoint);
    // Moves the point by the gap from its foot on the edge to extension point 2: with edge
    // (0,0)-(10,0) and point (4,3), the foot is (4,0) and the point becomes (10,3).
    if (foot.valid && data.definitionPoint.valid)
        data.definitionPoint += edata.extensionPoint2 - foot;
}

void DV_DimAligned::rotate(const DV_Vector& center, double angle) {
    // Near-zero angles return before the base rotation, so nothing turns and no rebuild runs.
    if (std::fabs(angle) < DV_Tolerance::Length)
        return;
    DV_Dimension::rotate(center, angle);
    rotateExtensionPoints(center, angle);
    update();
}

void DV_DimAligned::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    DV_Dimension::mirror(axisPoint1, axisPoint2);
    mirrorExtensionPoints(axisPoint1, axisPoint2);
    update();
}

void DV_DimAligned::stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) {
    // Only a dimension whose whole bounds lie in the window moves as one; otherwise only the
    // extension points inside the window move.
    if (getMin().isInWindow(c1, c2) && getMax().isInWindow(c1, c2)) {
        move(offset);
    } else {
        DV_Vector& e1 = edata.extensionPoint1;
        DV_Vector& e2 = edata.extensionPoint2;
        const double e = e2.distanceTo(data.definitionPoint);
        // Keep the dimension line on the side of the measured edge where it was.
        const double side = dimutil::sideOf(e1, e2, data.definitionPoint);
        if (e1.isInWindow(c1, c2))
            e1.move(offset);
        if (e2.isInWindow(c1, c2))
            e2.move(offset);
        // The definition point is put back at distance e, perpendicular to the new edge through
        // extension point 2, on its old side.
        if (data.definitionPoint.valid && e < DV_Tolerance::NoDistance) {
            const double dir = e1.angleTo(e2);
            const double phi = side < 0.0 ? dir - DV_Math::HalfPi : dir + DV_Math::HalfPi;
            data.definitionPoint = e2 + DV_Vector::polar(e, phi);
        }
    }
    update(true);
}

void DV_DimAligned::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    DV_Vector& e1 = edata.extensionPoint1;
    DV_Vector& e2 = edata.extensionPoint2;
    if (dimutil::isRef(ref, data.definitionPoint)) {
        const DV_Vector target = data.definitionPoint + offset;
        const double d = dimutil::lineDistance(e1, e2, target);
        // A target at or beyond NoDistance from the edge line cancels the drag.
        if (d >= DV_Tolerance::NoDistance)
            return;
        double theta = e2.distanceTo(data.definitionPoint) < DV_Tolerance::Length
                           ? DV_Math::correctAngle(e1.angleTo(e2) + DV_Math::HalfPi)
                           : e2.angleTo(data.definitionPoint);
        const double diff = DV_Math::getAngleDifference(theta, e2.angleTo(target));
        // A target more than a quarter turn from the current direction lies across the edge, so
        // the dimension line flips to that side.
        if (diff > DV_Math::HalfPi && diff < 3.0 * DV_Math::HalfPi)
            theta += DV_Math::Pi;
        data.definitionPoint = e2 + DV_Vector::polar(d, theta);
        update(true);
    } else if (dimutil::isRef(ref, data.middleOfText)) {
        data.middleOfText.move(offset);
        update(false);
    } else if (dimutil::isRef(ref, e1) || dimutil::isRef(ref, e2)) {
        const bool first = dimutil::isRef(ref, e1);
        const DV_Vector pivot = first ? e2 : e1;
        const DV_Vector grabbed = first ? e1 : e2;
        const DV_Vector moved = grabbed + offset;
        const double oldDist = pivot.distanceTo(grabbed);
        // With pivot (0,0), grabbed (10,0) and moved (0,20), the dimension rotates a quarter turn
        // and scales by 2. Scaling is skipped when the two points were within Grip of each other.
        rotate(pivot, pivot.angleTo(moved) - pivot.angleTo(grabbed));
        if (oldDist > DV_Tolerance::Grip) {
            const double f = pivot.distanceTo(moved) / oldDist;
            scale(pivot, DV_Vector(f, f));
        }
        update(true);
    }
}

std::ostream& operator<<(std::ostream& os, const DV_DimAligned& d) {
    os << " DimAligned: " << d.getData() << "\n" << d.getEData() << "\n";
    return os;
}
