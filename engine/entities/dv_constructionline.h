/*
 * Declares the two-point record and the entity built on it. The entity keeps one copy of the
 * record, which the transforms edit in place and the accessors hand out. As a result,
 * getPoint1/getPoint2 and startPoint/endPoint return the same two points.
 */
#pragma once
// Infinite straight line through two points, a construction aid: it answers distances
// and nearest points for the whole line, follows the transforms, and is neither drawn
// nor marked.

#include <iosfwd>

#include "engine/entities/dv_atomicentity.h"

// Value type copied into each entity; toQuadratic builds its normal from the difference point2 −
// point1.
class DV_ConstructionLineData {
public:
    DV_ConstructionLineData() = default;
    DV_ConstructionLineData(const DV_Vector& point1, const DV_Vector& point2);

    DV_Vector point1;
    DV_Vector point2; // the direction runs from point1 to point2
};

std::ostream& operator<<(std::ostream& os, const DV_ConstructionLineData& d);

class DV_ConstructionLine : public DV_AtomicEntity {
public:
    DV_ConstructionLine(DV_EntityContainer* parent, const DV_ConstructionLineData& d);
    // Copies the data member by member; clone builds on this copy and then gives it a new id.
    DV_ConstructionLine(const DV_ConstructionLine& other) = default;
    ~DV_ConstructionLine() override = default;

    const DV_ConstructionLineData& getData() const { return data; }
    DV_Vector getPoint1() const { return data.point1; }
    DV_Vector getPoint2() const { return data.point2; }

    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityConstructionLine; }
    // The defining points are reported as end points although the line runs past both.
    DV_Vector startPoint() const override { return data.point1; }
    DV_Vector endPoint() const override { return data.point2; }
    double startDirection() const override;
    double endDirection() const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                      double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector middlePoint() const override;
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
    // The trailing parameters belong to the shared entity interface; the line ignores level and
    // solidDist.
    double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                              DV2::ResolveLevel level = DV2::ResolveNone,
                              double solidDist = DV_Tolerance::NoDistance) const override;
    void transform(const double* matrix, const double* offset) override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    void computeBounds() override;
    NQ_Quadratic toQuadratic() const override;

protected:
    // The entity's only state beyond what it inherits; every transform edits it in place.
    DV_ConstructionLineData data;
};

std::ostream& operator<<(std::ostream& os, const DV_ConstructionLine& l);
