#include "engine/text/dv_dimdiametric.h"

#include <cmath>
#include <ostream>

#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/text/dv_dimension_util.h"
#include "engine/text/dv_mtext.h"

std::ostream& operator<<(std::ostream& os, const DV_DimDiametricData& d) {
    os << "(" << d.definitionPoint << "," << d.leader << ")";
    return os;
}

DV_Entity* DV_DimDiametric::clone() const {
    auto* c = new DV_DimDiametric(*this);
    c->initId();
    c->replaceChildrenWithCopies();
    return c;
}

DV_VectorSolutions DV_DimDiametric::referencePoints() const {
    return {edata.definitionPoint, data.definitionPoint, data.middleOfText};
}

QString DV_DimDiametric::getMeasuredLabel() const {
    return formatLength(data.definitionPoint.valid && edata.definitionPoint.valid
                            ? data.definitionPoint.distanceTo(edata.definitionPoint)
                            : 0.0);
}

void DV_DimDiametric::move(const DV_Vector& offset) {
    DV_Dimension::move(offset);
    dimutil::moveValid(edata.definitionPoint, offset);
    update();
}

void DV_DimDiametric::shear(const DV_Vector& base, double angleX, double angleY) {
    DV_Dimension::shear(base, angleX, angleY);
    dimutil::shearValid(edata.definitionPoint, base, angleX, angleY);
    update();
}

void DV_DimDiametric::rotate(const DV_Vector& center, double angle) {
    DV_Dimension::rotate(center, angle);
    dimutil::rotateValid(edata.definitionPoint, center, angle);
    update();
}

void DV_DimDiametric::scale(const DV_Vector& center, const DV_Vector& factor) {
    DV_Dimension::scale(center, factor);
    dimutil::scaleValid(edata.definitionPoint, center, factor);
    edata.leader *= factor.x;
    update();
}

void DV_DimDiametric::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    DV_Dimension::mirror(axisPoint1, axisPoint2);
    dimutil::mirrorValid(edata.definitionPoint, axisPoint1, axisPoint2);
    update();
}

std::ostream& operator<<(std::ostream& os, const DV_DimDiametric& d) {
    os << " DimDiametric: " << d.getData() << "\n" << d.getEData() << "\n";
    return os;
}

DV_DimDiametric::DV_DimDiametric(DV_EntityContainer* parent, const DV_DimensionData& d,
                                 const DV_DimDiametricData& ed)
    : DV_Dimension(parent, d), edata(ed) {
    computeBounds();
}

void DV_DimDiametric::update(bool autoText) {
    if (!beginUpdate("DV_DimDiametric::update"))
        return;
    if (data.definitionPoint.valid && edata.definitionPoint.valid)
        addDimensionLine(data.definitionPoint, edata.definitionPoint, true, true, autoText);
    computeBounds();
}

void DV_DimDiametric::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    const bool far = dimutil::isRef(ref, edata.definitionPoint);
    if (far || dimutil::isRef(ref, data.definitionPoint)) {
        DV_Vector& grabbed = far ? edata.definitionPoint : data.definitionPoint;
        DV_Vector& other = far ? data.definitionPoint : edata.definitionPoint;
        // The diameter turns about its middle; its length stays.
        const DV_Vector c = (grabbed + other) * 0.5;
        const double r = c.distanceTo(grabbed);
        const double theta = c.angleTo(grabbed + offset);
        grabbed = c + DV_Vector::polar(r, theta);
        other = c - DV_Vector::polar(r, theta);
        update(true);
    } else if (dimutil::isRef(ref, data.middleOfText)) {
        data.middleOfText.move(offset);
        update(false);
    }
}
