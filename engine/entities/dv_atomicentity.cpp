/*
 * Supplies the single-object defaults of DV_AtomicEntity. Endpoints and centres come back as
 * invalid vectors, and offset reports failure. The trim hooks either do nothing or forward to
 * setStartPoint/setEndPoint. whichEndToTrim answers 2, which the header defines as leaving the
 * entity alone. Subclasses override only what they support.
 */
#include "engine/entities/dv_atomicentity.h"

#include <cmath>

DV_AtomicEntity::DV_AtomicEntity(DV_EntityContainer* parent) : DV_Entity(parent) {}

DV_Vector DV_AtomicEntity::startPoint() const { return DV_Vector(false); }
DV_Vector DV_AtomicEntity::endPoint() const { return DV_Vector(false); }

DV_Vector DV_AtomicEntity::closestEndpoint(const DV_Vector& coord, double* dist) const {
    const DV_Vector s = startPoint();
    const DV_Vector e = endPoint();
    const double ds = coord.squaredTo(s);
    const double de = coord.squaredTo(e);
    // Strict less-than, so on equal distances the start is returned. Squared distances are
    // compared, and only the returned distance pays for a sqrt.
    if (de < ds) {
        if (dist)
            *dist = std::sqrt(de);
        return e;
    }
    if (dist)
        *dist = std::sqrt(ds);
    return s;
}

DV_Vector DV_AtomicEntity::closestCenter(const DV_Vector&, double*) const { return DV_Vector(false); }

bool DV_AtomicEntity::offset(const DV_Vector&, double) { return false; }

void DV_AtomicEntity::moveSelectedReferencePoint(const DV_Vector& ref, const DV_Vector& offset) {
    if (isSelected())
        moveReferencePoint(ref, offset);
}

void DV_AtomicEntity::setFlag4096(bool on) {
    if (on)
        setFlag(Flag4096);
    else
        delFlag(Flag4096);
}

void DV_AtomicEntity::setFlag8192(bool on) {
    if (on)
        setFlag(Flag8192);
    else
        delFlag(Flag8192);
}

bool DV_AtomicEntity::touchesCircle(const DV_CircleData&) const { return false; }
void DV_AtomicEntity::setStartPoint(const DV_Vector&) {}
void DV_AtomicEntity::setEndPoint(const DV_Vector&) {}
// Trimming defaults to moving the endpoint, so a subclass that overrides only
// setStartPoint/setEndPoint also trims through these hooks.
void DV_AtomicEntity::trimStartTo(const DV_Vector& point) { setStartPoint(point); }
void DV_AtomicEntity::trimEndTo(const DV_Vector& point) { setEndPoint(point); }
int DV_AtomicEntity::whichEndToTrim(const DV_Vector&, const DV_Vector&) const { return 2; }
DV_Vector DV_AtomicEntity::prepareTrim(const DV_Vector&, const DV_VectorSolutions&) {
    return DV_Vector(false);
}
void DV_AtomicEntity::reverse() {}
