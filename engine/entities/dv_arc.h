#pragma once
// Circular arc: centre, radius and two angles, counter-clockwise from the start angle to
// the end angle unless reversed. Also holds the sampling limits shared by the curves.

#include <iosfwd>
#include <utility>
#include <vector>

#include "engine/entities/dv_atomicentity.h"

class DV_LineTypePattern;

// Sampling guards shared by arc, circle and ellipse: a curve never hangs the marking
// thread on a zero or non-number step and never yields more than this many points.
namespace DV_CurveSampling {
constexpr std::size_t maxPoints = DV_Entity::maxSamplePoints;
// A step that can drive a sampling loop: a number whose magnitude is above the length
// tolerance (negative steps count by their magnitude, as they always have).
bool usableStep(double step);
// Angular step for a sweep of `span` radians: never smaller than span / maxPoints.
double cappedStep(double angularStep, double span);
} // namespace DV_CurveSampling

class DV_ArcData {
public:
    DV_ArcData() = default;
    DV_ArcData(const DV_Vector& center, double radius, double startAngle, double endAngle,
               bool reversed);

    // A centre, a radius above 1e-10 and a sweep that is neither zero nor a full turn.
    bool isValid() const;

    DV_Vector center;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool reversed = false;
};

std::ostream& operator<<(std::ostream& os, const DV_ArcData& d);

class DV_Arc : public DV_AtomicEntity {
public:
    DV_Arc(DV_EntityContainer* parent, const DV_ArcData& d);
    DV_Arc(const DV_Arc& other) = default;
    ~DV_Arc() override = default;


    // ---- data ----
    const DV_ArcData& getData() const { return data; }
    DV_Vector getCenter() const { return data.center; }
    double getRadius() const { return data.radius; }
    double getStartAngle() const { return data.startAngle; }
    double getEndAngle() const { return data.endAngle; }
    bool isReversed() const { return data.reversed; }
    void setCenter(const DV_Vector& c) { data.center = c; }
    void setRadius(double r) { data.radius = r; }
    void setStartAngle(double a) { data.startAngle = a; }
    void setEndAngle(double a) { data.endAngle = a; }
    void setReversed(bool r) { data.reversed = r; }

    // Sweep in (0, 2pi]; equal angles are a full turn.
    double angleLength() const;
    // Polyline bulge tan(sweep/4), negative for a clockwise arc.
    double bulge() const;
    // Brings the end angle within one turn of the start angle, keeping the sweep.
    void normalizeEndAngle();

    // ---- factories ----
    bool createFrom3P(const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3);
    bool createFromBulge(const DV_Vector& p1, const DV_Vector& p2, double bulge);
    bool createTangentialByRadius(const DV_Vector& p1, const DV_Vector& p2, double direction,
                                  double radius);
    bool createTangentialByAngle(const DV_Vector& p1, const DV_Vector& p2, double direction,
                                 double angleLength);

    // True when the linear part of the map keeps circles circles (rotation, uniform scale,
    // reflection). Otherwise the image of an arc is an elliptic arc and the caller must
    // replace the arc by a DV_Ellipse built from DV_EllipseData::fromArc, then transformed.
    static bool keepsCircles(const double* matrix);

    // ---- entity interface ----
    DV_Entity* clone() const override;
    DV_VectorSolutions samplePoints(double step, bool limitStep) const override;
    DV2::EntityType entityType() const override { return DV2::EntityArc; }
    double length() const override;
    DV_Vector centerPoint() const override { return data.center; }
    double radius() const override { return data.radius; }
    bool isCurve() const override { return true; }
    DV_Vector startPoint() const override;
    DV_Vector endPoint() const override;
    double startDirection() const override;
    double endDirection() const override;
    DV_VectorSolutions tangentPointsFrom(const DV_Vector& point) const override;
    DV_Vector tangentDirectionAt(const DV_Vector& point) const override;
    DV_VectorSolutions referencePoints() const override;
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
    DV_Vector closestOrthogonalTangent(const DV_Vector& coord, const DV_Line& normal,
                                       bool onEntity = false) const override;
    bool offset(const DV_Vector& coord, double distance) override;
    std::vector<DV_Entity*> offsetBothSides(double distance) const override;
    void reverseDirection() override;
    void transform(const double* matrix, const double* offset) override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) override;
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    void computeBounds() override;
    NQ_Quadratic toQuadratic() const override;
    double areaContribution() const override;

    void setStartPoint(const DV_Vector& point) override;
    void setEndPoint(const DV_Vector& point) override;
    void trimStartTo(const DV_Vector& point) override;
    void trimEndTo(const DV_Vector& point) override;
    int whichEndToTrim(const DV_Vector& trimCoord, const DV_Vector& trimPoint) const override;
    DV_Vector prepareTrim(const DV_Vector& trimCoord, const DV_VectorSolutions& trimSol) override;
    void reverse() override;

    // ---- drawing pieces (pure, for the painter-facing code and its tests) ----
    // Counter-clockwise parameters (from the counter-clockwise start) at which the arc
    // enters or leaves the window [lo, hi], paired: (in, out), (in, out), ...
    std::vector<double> windowParameters(const DV_Vector& lo, const DV_Vector& hi) const;
    // The dashes of one arc piece as (from, to) angle pairs, in the arc's own direction.
    // dashes: pattern entries already scaled to pixels; radiusPx the radius in pixels;
    // patternOffset in pixels along the curve.
    static std::vector<std::pair<double, double>> dashAngles(double startAngle, double endAngle,
                                                             bool reversed, double radiusPx,
                                                             const std::vector<double>& dashes,
                                                             double patternOffset);

protected:
    void drawVisible(DV_Painter* painter, DV_ViewPort* view, double& patternOffset);

    DV_ArcData data;
};

std::ostream& operator<<(std::ostream& os, const DV_Arc& a);
