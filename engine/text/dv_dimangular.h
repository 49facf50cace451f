#pragma once
// Angular dimension: the angle between two lines, shown as an arc through the fourth
// definition point about the lines' crossing. Line 1 runs from definitionPoint2 to
// definitionPoint1, line 2 from the common definition point to definitionPoint3.

#include <iosfwd>

#include "engine/entities/dv_constructionline.h"
#include "engine/text/dv_dimension.h"

class DV_DimAngularData {
public:
    DV_DimAngularData()
        : definitionPoint1(false), definitionPoint2(false), definitionPoint3(false), definitionPoint4(false) {
    }
    DV_DimAngularData(const DV_Vector& definitionPoint1, const DV_Vector& definitionPoint2,
                      const DV_Vector& definitionPoint3, const DV_Vector& definitionPoint4)
        : definitionPoint1(definitionPoint1), definitionPoint2(definitionPoint2),
          definitionPoint3(definitionPoint3), definitionPoint4(definitionPoint4) {}

    DV_Vector definitionPoint1;
    DV_Vector definitionPoint2;
    DV_Vector definitionPoint3;
    DV_Vector definitionPoint4; // a point of the dimension arc
};

std::ostream& operator<<(std::ostream& os, const DV_DimAngularData& d);

class DV_DimAngular : public DV_Dimension {
public:
    DV_DimAngular(DV_EntityContainer* parent, const DV_DimensionData& d, const DV_DimAngularData& ed);
    DV_DimAngular(const DV_DimAngular& other) = default;
    ~DV_DimAngular() override = default;

    using DV_Dimension::update;

    // ---- entity slots ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityDimAngular; }
    DV_Vector centerPoint() const override { return centre; }
    // Recomputes the derived geometry, then rebuilds.
    void update() override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;

    // ---- dimension slots ----
    QString getMeasuredLabel() const override;
    // Uses the geometry as last computed.
    void update(bool autoText) override;

    const DV_DimAngularData& getEData() const { return edata; }
    DV_Vector& getDefinitionPoint1() { return edata.definitionPoint1; }
    DV_Vector& getDefinitionPoint2() { return edata.definitionPoint2; }
    DV_Vector& getDefinitionPoint3() { return edata.definitionPoint3; }
    DV_Vector& getDefinitionPoint4() { return edata.definitionPoint4; }
    const DV_Vector& getDefinitionPoint1() const { return edata.definitionPoint1; }
    const DV_Vector& getDefinitionPoint2() const { return edata.definitionPoint2; }
    const DV_Vector& getDefinitionPoint3() const { return edata.definitionPoint3; }
    const DV_Vector& getDefinitionPoint4() const { return edata.definitionPoint4; }

    // ---- derived geometry ----
    void computeGeometry();
    DV_Vector getCentre() const { return centre; }
    double getRadius() const { return radius; }
    double getAngle1() const { return angle1; }
    double getAngle2() const { return angle2; }
    double getMeasuredAngle() const { return measuredAngle; }
    const DV_ConstructionLine& getLine1() const { return line1; }
    const DV_ConstructionLine& getLine2() const { return line2; }

private:
    // Turns and exchanges the two lines so that the arc runs counter-clockwise from line 1
    // to line 2 through definitionPoint4.
    void orientLines();
    // Fallback when the orientation leaves definitionPoint4 off the arc.
    void placeArcThroughPoint4();
    void addExtensionLine(const DV_ConstructionLine& line, const DV_Vector& arcPoint,
                          const DV_Vector& dirStart, const DV_Vector& dirEnd, double o, double x);
    void addArrow(const DV_Vector& point, double angle, double sign, double a, bool outside);

    DV_DimAngularData edata;
    DV_Vector dir1Start;
    DV_Vector dir1End;
    DV_Vector dir2Start;
    DV_Vector dir2End;
    DV_Vector dirRadius;
    DV_ConstructionLine line1;
    DV_ConstructionLine line2;
    double radius = 0.0;
    double angle1 = 0.0;
    double angle2 = 0.0;
    double measuredAngle = 0.0;
    DV_Vector centre;
};

std::ostream& operator<<(std::ostream& os, const DV_DimAngular& d);
