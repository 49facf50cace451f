#pragma once
// Radial dimension: the radius of a circle or arc. The common definition point is the
// centre, the record's point lies on the circle.

#include <iosfwd>

#include "engine/text/dv_dimcentred.h"

class DV_DimRadialData {
public:
    DV_DimRadialData() : definitionPoint(false) {}
    DV_DimRadialData(const DV_Vector& definitionPoint, double leader)
        : definitionPoint(definitionPoint), leader(leader) {}

    DV_Vector definitionPoint; // point on the circle
    double leader = 0.0;       // kept for the file formats; scaled with the dimension
};

std::ostream& operator<<(std::ostream& os, const DV_DimRadialData& d);

class DV_DimRadial : public DV_DimCentred<DV_DimRadial, DV_DimRadialData> {
public:
    DV_DimRadial(DV_EntityContainer* parent, const DV_DimensionData& d, const DV_DimRadialData& ed);
    DV_DimRadial(const DV_DimRadial& other) = default;
    ~DV_DimRadial() override = default;

    using DV_Dimension::update;

    // ---- entity slots ----
    DV2::EntityType entityType() const override { return DV2::EntityDimRadial; }
    void update() override { update(false); }
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;

    // ---- dimension slots ----
    void update(bool autoText) override;
};

std::ostream& operator<<(std::ostream& os, const DV_DimRadial& d);
