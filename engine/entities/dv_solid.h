#pragma once
// A filled triangle or quadrilateral: arrow heads of dimensions and leaders, and the solid
// and trace records of the exchange formats. It has no sample points: never marked.

#include <iosfwd>

#include "engine/entities/dv_atomicentity.h"

class DV_SolidData {
public:
    // Four invalid corners: the starting record of an arrow head.
    DV_SolidData();
    // A triangle: the fourth corner is invalid.
    DV_SolidData(const DV_Vector& c0, const DV_Vector& c1, const DV_Vector& c2);
    DV_SolidData(const DV_Vector& c0, const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& c3);

    DV_Vector corner[4];
};

std::ostream& operator<<(std::ostream& os, const DV_SolidData& d);

class DV_Solid : public DV_AtomicEntity {
public:
    // Half opening angle of an arrow head, radians.
    static constexpr double arrowHalfAngle = 0.165;

    DV_Solid(DV_EntityContainer* parent, const DV_SolidData& d);
    DV_Solid(const DV_Solid& other) = default;
    ~DV_Solid() override = default;

    const DV_SolidData& getData() const { return data; }
    // Corners 0..3; any other index warns and answers an invalid vector.
    DV_Vector getCorner(int index) const;
    bool isTriangle() const { return !data.corner[3].valid; }

    // Turns the solid into an arrow head pointing in direction angle with its tip at tip.
    void shapeArrow(const DV_Vector& tip, double angle, double arrowSize);
    // Whether the outline crosses a side of the window spanned by the corners.
    bool isInCrossWindow(const DV_Vector& c1, const DV_Vector& c2) const;
    bool crossesWindow(const DV_Vector& c1, const DV_Vector& c2) const { return isInCrossWindow(c1, c2); }

    // ---- entity interface ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntitySolid; }
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                      double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
    double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                              DV2::ResolveLevel level = DV2::ResolveNone,
                              double solidDist = DV_Tolerance::NoDistance) const override;
    // A general matrix leaves the solid as it is; every other edit moves its corners.
    void transform(const double* matrix, const double* offset) override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    void computeBounds() override;

protected:
    DV_SolidData data;
};

std::ostream& operator<<(std::ostream& os, const DV_Solid& s);
