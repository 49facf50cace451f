#pragma once
// Ellipse and elliptic arc. Angles are parameter angles t of
// center + R(phi) (a cos t, b sin t), not polar angles seen from the centre.

#include <iosfwd>
#include <vector>

#include "engine/entities/dv_atomicentity.h"

class DV_ArcData;
class DV_CircleData;

class DV_EllipseData {
public:
    DV_EllipseData() = default;
    DV_EllipseData(const DV_Vector& center, const DV_Vector& majorP, double ratio,
                   double startAngle, double endAngle, bool reversed);

    // The same curve as an ellipse record, for callers that must replace an arc or a
    // circle by an ellipse (a non-uniform scale, a shear or a general affine map).
    static DV_EllipseData fromArc(const DV_ArcData& arc);
    // The shown part of the circle (full when the sweep covers a whole turn).
    static DV_EllipseData fromCircle(const DV_CircleData& circle);

    DV_Vector center;
    DV_Vector majorP;     // end of the major axis, relative to the centre
    double ratio = 0.0;   // minor / major radius
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool reversed = false;
};

std::ostream& operator<<(std::ostream& os, const DV_EllipseData& d);

class DV_Ellipse : public DV_AtomicEntity {
public:
    DV_Ellipse(DV_EntityContainer* parent, const DV_EllipseData& d);
    DV_Ellipse(const DV_Ellipse& other) = default;
    ~DV_Ellipse() override = default;

    // ---- data ----
    const DV_EllipseData& getData() const { return data; }
    DV_Vector getCenter() const { return data.center; }
    double getStartAngle() const { return data.startAngle; }
    double getEndAngle() const { return data.endAngle; }
    DV_Vector getMajorP() const { return data.majorP; }
    double getMajorRadius() const;
    double getMinorRadius() const;
    double getMajorAxisAngle() const;
    double getRatio() const { return data.ratio; }
    bool isReversed() const { return data.reversed; }
    DV_Vector getMajorPoint() const;
    DV_Vector getMinorPoint() const;
    void setCenter(const DV_Vector& c) { data.center = c; }
    void setMajorP(const DV_Vector& p) { data.majorP = p; }
    void setRatio(double r) { data.ratio = r; }
    void setStartAngle(double a) { data.startAngle = a; }
    void setEndAngle(double a) { data.endAngle = a; }
    void setReversed(bool r) { data.reversed = r; }

    // ---- helpers ----
    DV_Vector getPointAt(double t) const;
    double getParamAngle(const DV_Vector& point) const;
    bool isEllipticArc() const;
    void correctAngles();
    double getAngleLength() const;
    DV_VectorSolutions getFoci() const;
    // Length along the ellipse from parameter t1 to t2 (counter-clockwise); needs ratio <= 1.
    double arcLength(double t1, double t2) const;
    double arcLengthFromStart(double t) const;

    // ---- factories ----
    bool createFrom4Points(const DV_VectorSolutions& points);
    bool createFromCenter3Points(const DV_VectorSolutions& points);
    // Centred ellipse A x^2 + B xy + C y^2 = 1; the centre is not touched.
    bool createFromQuadratic(const std::vector<double>& coefficients);
    bool createFromQuadratic(const NQ_Quadratic& q);
    // The ellipse touching the four sides of the quadrilateral the four lines make (the
    // image of a square's inscribed circle); false for other shapes, for a trapezoid that
    // is not isosceles and when the lines make no quadrilateral.
    bool createInscribeQuadrilateral(const std::vector<DV_Line*>& lines);
    bool swapAxes();

    // ---- entity interface ----
    DV_Entity* clone() const override;
    DV_VectorSolutions samplePoints(double step, bool limitAngle) const override;
    DV2::EntityType entityType() const override { return DV2::EntityEllipse; }
    double length() const override;
    DV_Vector centerPoint() const override { return data.center; }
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
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
    DV_Vector closestOrthogonalTangent(const DV_Vector& coord, const DV_Line& normal,
                                       bool onEntity = false) const override;
    bool liesOnEntity(const DV_Vector& coord, double tolerance) const override;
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

    void setStartPoint(const DV_Vector& point) override;
    void setEndPoint(const DV_Vector& point) override;
    int whichEndToTrim(const DV_Vector& trimCoord, const DV_Vector& trimPoint) const override;
    DV_Vector prepareTrim(const DV_Vector& trimCoord, const DV_VectorSolutions& trimSol) override;

    // Points where the curve (arc limits included) meets the segment a-b.
    DV_VectorSolutions segmentIntersections(const DV_Vector& a, const DV_Vector& b) const;
    bool isVisibleInWindow(const DV_Vector& lo, const DV_Vector& hi) const;

protected:
    // Maps the curve by x' = M x + offset given the already mapped centre and end points.
    void applyLinear(const double* m, const DV_Vector& newCenter, const DV_Vector& newStart,
                     const DV_Vector& newEnd);
    void drawDashed(DV_Painter* painter, DV_ViewPort* view);

    DV_EllipseData data;
};

std::ostream& operator<<(std::ostream& os, const DV_Ellipse& e);
