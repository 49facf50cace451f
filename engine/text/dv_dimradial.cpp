/*
 * Draws a radial dimension: a line from the centre toward the point on the circle, at most one
 * arrowhead, and a label beside the line, turned to read along it. update builds all of it from
 * the centre in the common data and the circle point in the record. moveReferencePoint keeps the
 * circle point on its circle and lets the text be dragged freely.
 */
#include "engine/text/dv_dimradial.h"

#include <cmath>
#include <ostream>

#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/text/dv_dimension_util.h"
#include "engine/text/dv_mtext.h"

std::ostream& operator<<(std::ostream& os, const DV_DimRadialData& d) {
    os << "(" << d.definitionPoint << "," << d.leader << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_DimRadial& d) {
    os << " DimRadial: " << d.getData() << "\n" << d.getEData() << "\n";
    return os;
}

DV_DimRadial::DV_DimRadial(DV_EntityContainer* parent, const DV_DimensionData& d, const DV_DimRadialData& ed)
    : DV_DimCentred(parent, d, ed) {}

void DV_DimRadial::update(bool autoText) {
    if (!beginUpdate("DV_DimRadial::update"))
        return;
    const DV_Vector c = data.definitionPoint;
    const DV_Vector p = edata.definitionPoint;
    if (!c.valid || !p.valid) {
        computeBounds();
        return;
    }
    const double theta = c.angleTo(p);
    const double r = c.distanceTo(p);
    const double s = dimScale();
    const double a = arrowSize() * s;
    const double g = textGap() * s;
    const double h = textHeight() * s;

    DV_MText* label = createLabel(1);
    label->update();
    // The width counts only for a label with content and a positive size; otherwise it is 0.
    const double w = label->count() && label->getSize().x > 0.0 ? label->getSize().x : 0.0;

    double length = r;
    bool outsideArrow = false;
    // Arrows are drawn only with no tick size and a nonzero arrow size. With a = 1 and w = 4, m is
    // 6. A radius of 5 is under that, so the arrow points inward at p and the line grows to 11,
    // leaving room beyond the circle.
    if (tickSize() * s == 0.0 && a != 0.0) {
        const double m = 2.0 * a + w;
        if (r < m) {
            // Too small a circle for arrow and label: the arrow comes in from outside.
            outsideArrow = true;
            addArrowHead(p, theta + DV_Math::Pi, a);
            length = r + m;
        } else {
            addArrowHead(p, theta, a);
        }
    }
    addLine(c, c + DV_Vector::polar(length, theta), dimLinePen());

    DV_Vector q;
    double textAngle;
    // Directions from just past pi/2 to just past 3pi/2 turn the text by pi so it does not read
    // upside down. The offset switches side as well, so the text still sits on the upper side as
    // read.
    if (theta > 3.0 * DV_Math::HalfPi + 0.001 || theta < DV_Math::HalfPi + 0.001) {
        q = DV_Vector::polar(h / 2.0 + g, theta + DV_Math::HalfPi);
        textAngle = theta;
    } else {
        q = DV_Vector::polar(h / 2.0 + g, theta - DV_Math::HalfPi);
        textAngle = theta + DV_Math::Pi;
    }
    DV_Vector pos;
    if (!data.middleOfText.valid || autoText) {
        // The text centre lies halfway along the radius or, with an outside arrow, half a label
        // width plus one arrow back from the line's end. q then lifts it h/2 + g off the line. The
        // position is stored so updates without autoText keep it.
        const double d = outsideArrow ? length - w / 2.0 - a : r / 2.0;
        pos = c + DV_Vector::polar(d, theta) + q;
        data.middleOfText = pos;
    } else {
        pos = data.middleOfText;
    }
    label->setTransformAngle(textAngle);
    label->setTransformOffset(pos);
    label->update();
    addEntity(label);
    computeBounds();
}

void DV_DimRadial::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    if (dimutil::isRef(ref, edata.definitionPoint)) {
        const DV_Vector c = data.definitionPoint;
        const double r = c.distanceTo(edata.definitionPoint);
        // The circle point keeps its distance from the centre and takes only the direction of the
        // dragged position, so dragging cannot change the radius.
        edata.definitionPoint = c + DV_Vector::polar(r, c.angleTo(edata.definitionPoint + offset));
        update(true);
    } else if (dimutil::isRef(ref, data.middleOfText)) {
        data.middleOfText.move(offset);
        update(false);
    }
}
