/*
 * Builds the drawing of a linear dimension. Each extension point is projected onto a line through
 * the definition point at edata.angle, the dimension line joins the two feet, and each extension
 * line runs from its point to just past its foot. The measured value is the distance between the
 * feet. Every transformation changes points or the angle and then calls update, which rebuilds the
 * drawing and the bounds. Stretching and handle drags pass true to update, so the text is placed
 * again, except when the text itself is dragged.
 */
#include "engine/text/dv_dimlinear.h"

#include <ostream>

#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/text/dv_dimension_util.h"

namespace {
// Extension lines shorter than this take their direction from the other one.
constexpr double kDimShortExtension = DV_Tolerance::Coarse;
// Length of the helper segment that carries the direction of the dimension line.
constexpr double kDimDirectionLength = 100.0;
} // namespace

std::ostream& operator<<(std::ostream& os, const DV_DimLinearData& d) {
    os << "(" << d.extensionPoint1 << "," << d.extensionPoint2 << "," << d.angle << "," << d.oblique << ")";
    return os;
}

DV_DimLinear::DV_DimLinear(DV_EntityContainer* parent, const DV_DimensionData& d, const DV_DimLinearData& ed)
    : DV_DimExtensions(parent, d, ed) {
    computeBounds();
}

void DV_DimLinear::setAngle(double angle) {
    edata.angle = DV_Math::correctAngle(angle);
}

DV_Vector DV_DimLinear::foot(const DV_Vector& p) const {
    // The second point lies 100 units along edata.angle, so the projection follows that direction.
    // For example, angle 0 and definition point (0,5) put the foot of (3,1) at (3,5).
    return dimutil::projectOnLine(
        data.definitionPoint, data.definitionPoint + DV_Vector::polar(kDimDirectionLength, edata.angle), p);
}

QString DV_DimLinear::getMeasuredLabel() const {
    const DV_Vector p1 = foot(edata.extensionPoint1);
    const DV_Vector p2 = foot(edata.extensionPoint2);
    // An invalid foot gives a measured length of 0 rather than no label.
    return formatLength(p1.valid && p2.valid ? p1.distanceTo(p2) : 0.0);
}

void DV_DimLinear::update(bool autoText) {
    if (!beginUpdate("DV_DimLinear::update"))
        return;
    const DV_Vector& e1 = edata.extensionPoint1;
    const DV_Vector& e2 = edata.extensionPoint2;
    const DV_Vector p1 = foot(e1);
    const DV_Vector p2 = foot(e2);
    // Without both feet nothing is drawn, but the bounds are still recomputed.
    if (!p1.valid || !p2.valid) {
        computeBounds();
        return;
    }
    const double s = dimScale();
    const double o = extLineOffset() * s;
    const double x = extLineExtension() * s;
    const double fx = fixedExtLength() * s;

    addDimensionLine(p1, p2, true, true, autoText);

    const double l1 = e1.distanceTo(p1);
    const double l2 = e2.distanceTo(p2);
    double t1 = e1.angleTo(p1);
    double t2 = e2.angleTo(p2);
    // A point lying on the dimension line gives no direction to follow, so it borrows the other
    // line's direction. When both are that short, both lines stand square to the dimension line:
    // angle 0 gives pi/2.
    if (l1 < kDimShortExtension && l2 < kDimShortExtension) {
        t1 = t2 = DV_Math::correctAngle(edata.angle + DV_Math::HalfPi);
    } else if (l1 < kDimShortExtension) {
        t1 = t2;
    } else if (l2 < kDimShortExtension) {
        t2 = t1;
    }
    DV_Vector off1 = DV_Vector::polar(o, t1);
    DV_Vector off2 = DV_Vector::polar(o, t2);
    // With a fixed length, each line starts fx before its foot: l1 = 10 and fx = 3 start it 7 from
    // e1. When l1 is not above o plus fx, it starts at the point itself.
    if (fixedExtLengthOn()) {
        off1 = l1 - o > fx ? DV_Vector::polar(l1 - fx, t1) : DV_Vector(0.0, 0.0);
        off2 = l2 - o > fx ? DV_Vector::polar(l2 - fx, t2) : DV_Vector(0.0, 0.0);
    }
    const DV_Pen pen = extLinePen();
    // Each extension line runs from its start to x beyond the foot, continuing in the same
    // direction.
    addLine(e1 + off1, p1 + DV_Vector::polar(x, t1), pen);
    addLine(e2 + off2, p2 + DV_Vector::polar(x, t2), pen);
    computeBounds();
}

void DV_DimLinear::rotate(const DV_Vector& center, double angle) {
    DV_Dimension::rotate(center, angle);
    rotateExtensionPoints(center, angle);
    // The measuring direction turns with the points, so the rotated dimension still measures along
    // the rotated axis.
    edata.angle = DV_Math::correctAngle(edata.angle + angle);
    update();
}

void DV_DimLinear::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    DV_Dimension::mirror(axisPoint1, axisPoint2);
    mirrorExtensionPoints(axisPoint1, axisPoint2);
    // An angle has no position, so only a unit direction is mirrored, about an axis through the
    // origin parallel to the mirror axis. Its angle then replaces the stored one.
    DV_Vector dir(edata.angle);
    dir.mirror(DV_Vector(0.0, 0.0), axisPoint2 - axisPoint1);
    edata.angle = dir.angle();
    update();
}

void DV_DimLinear::stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) {
    // When the whole bounding box is inside the window, the dimension moves as one. Otherwise only
    // the extension points inside move, and the definition point stays put.
    if (getMin().isInWindow(c1, c2) && getMax().isInWindow(c1, c2)) {
        move(offset);
    } else {
        if (edata.extensionPoint1.isInWindow(c1, c2))
            edata.extensionPoint1.move(offset);
        if (edata.extensionPoint2.isInWindow(c1, c2))
            edata.extensionPoint2.move(offset);
    }
    update(true);
}

void DV_DimLinear::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    // Only the first matching handle moves. Dragging the text passes false so it stays where
    // dropped; every other handle lets update place the text again.
    if (dimutil::isRef(ref, data.definitionPoint)) {
        data.definitionPoint.move(offset);
        update(true);
    } else if (dimutil::isRef(ref, data.middleOfText)) {
        data.middleOfText.move(offset);
        update(false);
    } else if (dimutil::isRef(ref, edata.extensionPoint1)) {
        edata.extensionPoint1.move(offset);
        update(true);
    } else if (dimutil::isRef(ref, edata.extensionPoint2)) {
        edata.extensionPoint2.move(offset);
        update(true);
    }
}

std::ostream& operator<<(std::ostream& os, const DV_DimLinear& d) {
    os << " DimLinear: " << d.getData() << "\n" << d.getEData() << "\n";
    return os;
}
