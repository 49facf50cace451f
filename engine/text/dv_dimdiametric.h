#pragma once
// Diametric dimension: the diameter of a circle. The common definition point is the near
// end of the diameter, the record's point the far end.

#include <iosfwd>

#include "engine/text/dv_dimcentred.h"

class DV_DimDiametricData {
public:
    DV_DimDiametricData() : definitionPoint(false) {}
    DV_DimDiametricData(const DV_Vector& definitionPoint, double leader)
        : definitionPoint(definitionPoint), leader(leader) {}

    DV_Vector definitionPoint; // far end of the diameter
    double leader = 0.0;       // kept for the file formats; scaled with the dimension
};

std::ostream& operator<<(std::ostream& os, const DV_DimDiametricData& d);

class DV_DimDiametric : public DV_DimCentred<DV_DimDiametric, DV_DimDiametricData> {
public:
    DV_DimDiametric(DV_EntityContainer* parent, const DV_DimensionData& d, const DV_DimDiametricData& ed);
    DV_DimDiametric(const DV_DimDiametric& other) = default;
    ~DV_DimDiametric() override = default;

    using DV_Dimension::update;

    // ---- entity slots ----
    DV2::EntityType entityType() const override { return DV2::EntityDimDiametric; }
    void update() override { update(false); }
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;

    // ---- dimension slots ----
    void update(bool autoText) override;
};

std::ostream& operator<<(std::ostream& os, const DV_DimDiametric& d);
