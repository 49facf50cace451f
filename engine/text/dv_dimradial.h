#pragma once
// Radial dimension: the radius of a circle or arc. The common definition point is the
// centre, the record's point lies on the circle.

#include <iosfwd>

#include "engine/text/dv_dimension.h"

class DV_DimRadialData {
public:
    DV_DimRadialData() : definitionPoint(false) {}
    DV_DimRadialData(const DV_Vector& definitionPoint, double leader)
        : definitionPoint(definitionPoint), leader(leader) {}

    DV_Vector definitionPoint; // point on the circle
    double leader = 0.0;       // kept for the file formats; scaled with the dimension
};

std::ostream& operator<<(std::ostream& os, const DV_DimRadialData& d);

class DV_DimRadial : public DV_Dimension {
public:
    DV_DimRadial(DV_EntityContainer* parent, const DV_DimensionData& d, const DV_DimRadialData& ed);
    DV_DimRadial(const DV_DimRadial& other) = default;
    ~DV_DimRadial() override = default;

    using DV_Dimension::update;

    // ---- entity slots ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityDimRadial; }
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

    const DV_DimRadialData& getEData() const { return edata; }
    DV_Vector& getDefinitionPoint2() { return edata.definitionPoint; }
    const DV_Vector& getDefinitionPoint2() const { return edata.definitionPoint; }
    double& getLeader() { return edata.leader; }
    double getLeader() const { return edata.leader; }

private:
    DV_DimRadialData edata;
};

std::ostream& operator<<(std::ostream& os, const DV_DimRadial& d);
