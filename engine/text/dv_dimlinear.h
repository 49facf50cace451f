#pragma once
// Linear dimension: the distance between two points measured along a given direction.
// The dimension line runs in that direction through the common definition point.

#include <iosfwd>

#include "engine/text/dv_dimextensions.h"

class DV_DimLinearData {
public:
    DV_DimLinearData() : extensionPoint1(false), extensionPoint2(false) {}
    DV_DimLinearData(const DV_Vector& extensionPoint1, const DV_Vector& extensionPoint2, double angle,
                     double oblique)
        : extensionPoint1(extensionPoint1), extensionPoint2(extensionPoint2), angle(angle), oblique(oblique) {
    }

    DV_Vector extensionPoint1;
    DV_Vector extensionPoint2;
    double angle = 0.0;   // direction of the dimension line, radians
    double oblique = 0.0; // kept for the file formats
};

std::ostream& operator<<(std::ostream& os, const DV_DimLinearData& d);

class DV_DimLinear : public DV_DimExtensions<DV_DimLinear, DV_DimLinearData> {
public:
    DV_DimLinear(DV_EntityContainer* parent, const DV_DimensionData& d, const DV_DimLinearData& ed);
    DV_DimLinear(const DV_DimLinear& other) = default;
    ~DV_DimLinear() override = default;

    using DV_Dimension::update;

    // ---- entity slots ----
    DV2::EntityType entityType() const override { return DV2::EntityDimLinear; }
    void update() override { update(false); }
    void rotate(const DV_Vector& center, double angle) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) override;
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;

    // ---- dimension slots ----
    QString getMeasuredLabel() const override;
    void update(bool autoText) override;

    double getAngle() const { return edata.angle; }
    // Stores the direction normalised to [0, 2pi).
    void setAngle(double angle);
    double getOblique() const { return edata.oblique; }
    void setOblique(double oblique) { edata.oblique = oblique; }

private:
    // Feet of the extension points on the dimension line.
    DV_Vector foot(const DV_Vector& p) const;
};

std::ostream& operator<<(std::ostream& os, const DV_DimLinear& d);
