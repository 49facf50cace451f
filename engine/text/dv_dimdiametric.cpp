/*
 * Builds and edits a diameter dimension whose two ends are the common definition point and the
 * record's far point. Rebuilding draws one dimension line between the ends, with arrows or ticks
 * at both, through the base class builder. Grip edits change only the stored points and then
 * rebuild the children from them.
 */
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

std::ostream& operator<<(std::ostream& os, const DV_DimDiametric& d) {
    os << " DimDiametric: " << d.getData() << "\n" << d.getEData() << "\n";
    return os;
}

DV_DimDiametric::DV_DimDiametric(DV_EntityContainer* parent, const DV_DimensionData& d,
                                 const DV_DimDiametricData& ed)
    : DV_DimCentred(parent, d, ed) {
    computeBounds();
}

void DV_DimDiametric::update(bool autoText) {
    if (!beginUpdate("DV_DimDiametric::update"))
        return;
    // Unless both ends are set, only the cleared children remain, and the bounds are computed from
    // them.
    if (data.definitionPoint.valid && edata.definitionPoint.valid)
        addDimensionLine(data.definitionPoint, edata.definitionPoint, true, true, autoText);
    computeBounds();
}

void DV_DimDiametric::moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    // Grabbing either end turns the diameter about its centre toward the dragged position and
    // keeps its length. Example: ends (0,0) and (10,0), with (10,0) grabbed and offset (0,5), give
    // c (5,0), r 5 and theta 45 degrees, so the ends become about (8.54,3.54) and (1.46,-3.54).
    // The label is then re-placed automatically.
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
