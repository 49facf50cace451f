#pragma once
// Aligned dimension: the distance between two points, measured along their connection.
// The dimension line runs parallel to the measured edge through the common definition
// point, which marks its end on the side of extension point 2.

#include <iosfwd>

#include "engine/text/dv_dimextensions.h"

class DV_DimAlignedData {
public:
    DV_DimAlignedData() : extensionPoint1(false), extensionPoint2(false) {}
    DV_DimAlignedData(const DV_Vector& extensionPoint1, const DV_Vector& extensionPoint2)
        : extensionPoint1(extensionPoint1), extensionPoint2(extensionPoint2) {}

    DV_Vector extensionPoint1;
    DV_Vector extensionPoint2;
};

std::ostream& operator<<(std::ostream& os, const DV_DimAlignedData& d);

class DV_DimAligned : public DV_DimExtensions<DV_DimAligned, DV_DimAlignedData> {
public:
    DV_DimAligned(DV_EntityContainer* parent, const DV_DimensionData& d, const DV_DimAlignedData& ed);
    DV_DimAligned(const DV_DimAligned& other) = default;
    ~DV_DimAligned() override = default;

    using DV_Dimension::update;

    // ---- entity slots ----
    DV2::EntityType entityType() const override { return DV2::EntityDimAligned; }
    void update() override { update(false); }
    void rotate(const DV_Vector& center, double angle) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) override;
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;

    // ---- dimension slots ----
    QString getMeasuredLabel() const override;
    void update(bool autoText) override;

    // Puts the definition point on the perpendicular through extension point 2, at its
    // old distance from the measured edge (native files store it elsewhere on the line).
    void alignDefinitionPoint();
};

std::ostream& operator<<(std::ostream& os, const DV_DimAligned& d);
