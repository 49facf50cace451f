/*
 * Declares the point entity and its data. DV_PointData carries only the position; DV_Point wraps
 * it as an atomic entity of zero radius whose start, end, centre and middle are all that position,
 * and whose bounding box is a single point kept in step by computeBounds.
 */
#pragma once
// A single point of the drawing, marked as one dot. Every query that asks for a point of
// the entity answers its position.

#include <iosfwd>

#include "engine/entities/dv_atomicentity.h"

class DV_PointData {
public:
    DV_PointData() = default;
    // Explicit, so a DV_Vector does not convert to DV_PointData implicitly.
    explicit DV_PointData(const DV_Vector& p) : pos(p) {}

    DV_Vector pos;
};

std::ostream& operator<<(std::ostream& os, const DV_PointData& d);

class DV_Point : public DV_AtomicEntity {
public:
    DV_Point(DV_EntityContainer* parent, const DV_PointData& d);
    // Delegates through DV_PointData, so the bounds are computed as by the main constructor.
    DV_Point(DV_EntityContainer* parent, const DV_Vector& pos) : DV_Point(parent, DV_PointData(pos)) {}
    // Copies the data and base state; clone uses it and then calls initId on the copy.
    DV_Point(const DV_Point& other) = default;
    ~DV_Point() override = default;

    const DV_PointData& getData() const { return data; }
    // getPos, getPosition and position all return the same position by value.
    DV_Vector getPos() const { return data.pos; }
    DV_Vector getPosition() const { return data.pos; }
    DV_Vector position() const { return data.pos; }
    // Leaves the bounding box as it was until computeBounds.
    void setPos(const DV_Vector& pos) { data.pos = pos; }

    // ---- entity interface ----
    DV_Entity* clone() const override;
    // Step and limit are ignored: the only sample is the position.
    DV_VectorSolutions samplePoints(double step, bool limitStep) const override;
    DV2::EntityType entityType() const override { return DV2::EntityPoint; }
    DV_Vector centerPoint() const override { return data.pos; }
    double radius() const override { return 0.0; }
    DV_Vector startPoint() const override { return data.pos; }
    DV_Vector endPoint() const override { return data.pos; }
    DV_VectorSolutions referencePoints() const override;
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                      double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector middlePoint() const override { return data.pos; }
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
    double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                              DV2::ResolveLevel level = DV2::ResolveNone,
                              double solidDist = DV_Tolerance::NoDistance) const override;
    void transform(const double* matrix, const double* offset) override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    // Draws a cross and ignores the dash offset passed in.
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    void computeBounds() override;

    // Uses a fixed absolute tolerance of 5e-9.
    bool touchesCircle(const DV_CircleData& circle) const override;
    // Unlike setPos, also recomputes the bounding box.
    void setStartPoint(const DV_Vector& point) override;

protected:
    // The entity's only geometry; protected so subclasses can reach it.
    DV_PointData data;
};

std::ostream& operator<<(std::ostream& os, const DV_Point& p);
