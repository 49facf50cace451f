#pragma once
// Circle: centre and radius, plus a start angle, sweep and direction (degrees) that say
// which part is shown and marked and in which order. Geometric queries treat it as the
// full circle. Also the circle constructions of the drawing tools.

#include <iosfwd>
#include <vector>

#include "engine/entities/dv_atomicentity.h"

class DV_CircleData {
public:
    DV_CircleData() = default;
    DV_CircleData(const DV_Vector& center, double radius, double startAngle = 0.0,
                  double sweepAngle = 360.0, int direction = 0);

    // A valid centre and a radius above 1e-10.
    bool isValid() const;
    // Same centre (squared distance <= 1e-20) and radius (within 1e-10); both centres valid.
    bool operator==(const DV_CircleData& other) const;

    DV_Vector center;
    double radius = 0.0;
    double startAngle = 0.0;  // degrees
    double sweepAngle = 360.0; // degrees; 360 or more is the full circle
    int direction = 0;         // 0 counter-clockwise, 1 clockwise
};

std::ostream& operator<<(std::ostream& os, const DV_CircleData& d);

class DV_Circle : public DV_AtomicEntity {
public:
    DV_Circle(DV_EntityContainer* parent, const DV_CircleData& d);
    DV_Circle(const DV_Circle& other) = default;
    ~DV_Circle() override = default;

    // ---- data ----
    const DV_CircleData& getData() const { return data; }
    DV_Vector getCenter() const { return data.center; }
    double getRadius() const { return data.radius; }
    void setCenter(const DV_Vector& c) { data.center = c; }
    void setRadius(double r) { data.radius = r; }
    void setStartAngle(double degrees) { data.startAngle = degrees; }
    void setSweepAngle(double degrees) { data.sweepAngle = degrees; }
    void setDirection(int direction) { data.direction = direction; }
    double angleLength() const;

    // ---- constructions (fill centre and radius; angles and direction stay) ----
    bool createFrom2P(const DV_Vector& p1, const DV_Vector& p2);
    bool createFrom3P(const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3);
    // Centre of the circle through three points; false when they are (nearly) collinear.
    static bool centreThrough3P(const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3, DV_Vector& centre);
    bool createFrom3P(const DV_VectorSolutions& points);
    bool createFromCR(const DV_Vector& center, double radius);
    // The circle inside three lines (given as entities with start and end points), on
    // the side of coord.
    bool createInscribe(const DV_Vector& coord, const std::vector<DV_AtomicEntity*>& lines);
    // Centres of the circles of the radius that touch the first two entities.
    static std::vector<DV_Vector> tangentCentersForRadius(const std::vector<DV_Entity*>& entities,
                                                          double radius);
    // Centres of the circles that touch the entity (line, arc or circle) and pass through
    // the first two points.
    static DV_VectorSolutions tangentCentersThrough2P(const DV_Entity* entity,
                                                      const DV_VectorSolutions& points);
    // Circles touching three circles or arcs.
    static std::vector<DV_CircleData> tangentCirclesTo3(const std::vector<DV_Entity*>& entities);
    // Circles touching three circles with signed radii.
    static std::vector<DV_CircleData> apolloniusSolutions(const std::vector<DV_CircleData>& circles);
    bool testTangentTo3(const std::vector<DV_Entity*>& entities) const;

    // ---- entity interface ----
    DV_Entity* clone() const override;
    DV_VectorSolutions samplePoints(double step, bool limitStep) const override;
    DV2::EntityType entityType() const override { return DV2::EntityCircle; }
    double length() const override;
    DV_Vector centerPoint() const override { return data.center; }
    double radius() const override { return data.radius; }
    bool isCurve() const override { return true; }
    double startDirection() const override;
    double endDirection() const override;
    DV_VectorSolutions tangentPointsFrom(const DV_Vector& point) const override;
    DV_Vector tangentDirectionAt(const DV_Vector& point) const override;
    DV_VectorSolutions referencePoints() const override;
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                      double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector middlePoint() const override;
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector pointAtDistanceFromEnd(double distance, bool fromStart) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
    // The whole circle answers: onEntity plays no part.
    DV_Vector closestOrthogonalTangent(const DV_Vector& coord, const DV_Line& normal,
                                       bool onEntity = false) const override;
    bool offset(const DV_Vector& coord, double distance) override;
    std::vector<DV_Entity*> offsetBothSides(double distance) const override;
    void transform(const double* matrix, const double* offset) override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;
    bool isVisibleInView(DV_ViewPort* view) const override;
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    void computeBounds() override;
    NQ_Quadratic toQuadratic() const override;
    double areaContribution() const override;
    bool touchesCircle(const DV_CircleData& other) const override;

    // Visibility against a window [lo, hi] in drawing coordinates.
    bool isVisibleInWindow(const DV_Vector& lo, const DV_Vector& hi) const;

protected:
    DV_CircleData data;
};

std::ostream& operator<<(std::ostream& os, const DV_Circle& c);
