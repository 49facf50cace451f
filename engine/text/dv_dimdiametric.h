#pragma once
// Diametric dimension: the diameter of a circle. The common definition point is the near
// end of the diameter, the record's point the far end.

#include <iosfwd>

#include "engine/text/dv_dimension.h"

class DV_DimDiametricData {
public:
    DV_DimDiametricData() : definitionPoint(false) {}
    DV_DimDiametricData(const DV_Vector& definitionPoint, double leader)
        : definitionPoint(definitionPoint), leader(leader) {}

    DV_Vector definitionPoint; // far end of the diameter
    double leader = 0.0;       // kept for the file formats; scaled with the dimension
};

std::ostream& operator<<(std::ostream& os, const DV_DimDiametricData& d);

class DV_DimDiametric : public DV_Dimension {
public:
    DV_DimDiametric(DV_EntityContainer* parent, const DV_DimensionData& d, const DV_DimDiametricData& ed);
    DV_DimDiametric(const DV_DimDiametric& other) = default;
    ~DV_DimDiametric() override = default;

    using DV_Dimension::update;

    // ---- entity slots ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityDimDiametric; }
    void update() override { update(false); }
    DV_VectorSolutions referencePoints() const override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;

    // ---- dimension slots ----
    QString getMeasuredLabel() const override;
    void update(bool autoText) override;

    const DV_DimDiametricData& getEData() const { return edata; }
    DV_Vector& getDefinitionPoint2() { return edata.definitionPoint; }
    const DV_Vector& getDefinitionPoint2() const { return edata.definitionPoint; }
    double& getLeader() { return edata.leader; }
    double getLeader() const { return edata.leader; }

private:
    DV_DimDiametricData edata;
};

std::ostream& operator<<(std::ostream& os, const DV_DimDiametric& d);
