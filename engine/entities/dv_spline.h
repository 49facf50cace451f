#pragma once
// B-spline entity of degree 1 to 3 as the drawing files deliver it: control points, an
// optional knot vector and a closed flag. It keeps a NURBS curve built from that data and
// the points sampled from it; drawing, picking, bounds, length and marking all use the
// sampled points.

#include <iosfwd>
#include <vector>

#include "engine/entities/dv_atomicentity.h"
#include "platform/nurbs.h"

class DV_SplineData {
public:
    DV_SplineData() = default;
    DV_SplineData(int degree, bool closed) : degree(degree), closed(closed) {}

    int degree = 3;
    bool closed = false;
    std::vector<DV_Vector> controlPoints;
    // As stored in the drawing files: n + degree + 1 values for n control points when complete.
    std::vector<double> knotslist;
    // Kept for the file formats; the curve does not use them.
    std::vector<DV_Vector> fitPoints;
};

std::ostream& operator<<(std::ostream& os, const DV_SplineData& d);

class DV_Spline : public DV_AtomicEntity {
public:
    // Segments never exceed this per spline, however many control points it has.
    static constexpr int maxSegments = 5000;
    // Largest distance (mm) between the curve and its sampled polygon, below the cap.
    static constexpr double chordTolerance = 0.001;

    DV_Spline(DV_EntityContainer* parent, const DV_SplineData& d);
    // An open spline without parent from control points alone (no knots).
    DV_Spline(const std::vector<DV_Vector>& points, int degree);
    DV_Spline(const DV_Spline& other) = default;
    ~DV_Spline() override = default;

    // ---- the load counter: how many splines the drawing being read has built so far ----
    // Sampling does not depend on it: a spline is sampled the same wherever it stands in
    // a file.
    static void startCounting();
    static void stopCounting();
    static bool isCounting();
    static int loadCount();

    // ---- data ----
    const DV_SplineData& getData() const { return data; }
    void addControlPoint(const DV_Vector& p) { data.controlPoints.push_back(p); }
    void removeLastControlPoint();
    void addFitPoint(const DV_Vector& p) { data.fitPoints.push_back(p); }
    const std::vector<DV_Vector>& getControlPoints() const { return data.controlPoints; }
    int countControlPoints() const { return int(data.controlPoints.size()); }
    int getDegree() const { return data.degree; }
    void setDegree(int degree);
    int getOrder() const { return data.degree + 1; }
    bool isClosed() const { return data.closed; }
    void setClosed(bool closed);
    bool hasFitPoints() const { return !data.fitPoints.empty(); }

    // ---- curve ----
    const NurbsCurve& curve() const { return m_curve; }
    bool hasValidCurve() const { return m_curve.isValid(); }
    const DV_VectorSolutions& getPoints();
    double domainStart() const;
    double domainEnd() const;
    double domainLength() const { return domainEnd() - domainStart(); }
    // (x, y, 0) of the curve at t; the invalid zero vector when the curve cannot answer.
    DV_Vector pointAt(double t) const;

    // ---- rational B-spline helpers (uniform parameters) ----
    static std::vector<double> openUniformKnots(int n, int k);
    static std::vector<double> uniformKnots(int n, int k);
    // n basis values of order k at t over the knots, weighted and normalised.
    static std::vector<double> rationalBasis(int k, double t, int n, const std::vector<double>& knots,
                                             const std::vector<double>& weights);
    // `count` points at equal parameter steps over an open (clamped) / periodic knot vector.
    static std::vector<DV_Vector> evaluateOpen(const std::vector<DV_Vector>& control,
                                               const std::vector<double>& weights, int k, int count);
    static std::vector<DV_Vector> evaluatePeriodic(const std::vector<DV_Vector>& control,
                                                   const std::vector<double>& weights, int k,
                                                   int count);

    // ---- entity interface ----
    DV_Entity* clone() const override;
    DV_VectorSolutions samplePoints(double step, bool limitStep) const override;
    DV2::EntityType entityType() const override { return DV2::EntitySpline; }
    double length() const override { return m_length; }
    bool isCurve() const override { return false; }
    void update() override;
    DV_Vector startPoint() const override;
    DV_Vector endPoint() const override;
    DV_VectorSolutions referencePoints() const override;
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
    void reverseDirection() override;
    void transform(const double* matrix, const double* offset) override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    void computeBounds() override;

    // The sampled points as whole screen pixels (with the painter's offset): the open
    // polygon that draw hands to the painter.
    std::vector<DV_Vector> screenPolygon(const DV_Painter* painter, const DV_ViewPort* view) const;

    // Segments for each knot span of the curve so that no chord strays more than
    // chordTolerance from the curve, scaled down together to at most maxSegments (empty
    // when the curve is not valid or has more spans than the cap).
    std::vector<int> segmentsPerSpan() const;

private:
    static std::vector<int> planSegments(const std::vector<NurbsCurve::SpanInfo>& spans);
    // Samples the curve span by span (segmentsPerSpan) plus its end point.
    DV_VectorSolutions sampleCurve() const;
    // Samples the curve with `segments` equal parameter steps plus its end point.
    DV_VectorSolutions sampleCurve(int segments) const;
    // The curve from the control points one to one, with the stored or clamped knots.
    bool buildFromStoredKnots();
    // A closed periodic curve from the distinct control points (a wrapped tail dropped),
    // keeping the stored span lengths where they fit.
    bool buildPeriodic(bool useStoredSpans);
    // Start and end meet, and for degree 2 and up the direction runs on across the seam.
    bool seamIsSmooth() const;
    // Appends p, dropping near duplicates and merging straight runs.
    static void appendSample(std::vector<DV_Vector>& list, const DV_Vector& p);
    // Keeps the curve's vertices equal to the control points after a rigid transformation.
    void syncCurveVertices();

    DV_SplineData data;
    NurbsCurve m_curve;
    // Control point behind each curve vertex (a periodic curve repeats some).
    std::vector<int> m_cvSource;
    double m_length = 0.05;
    DV_VectorSolutions m_points;
};

std::ostream& operator<<(std::ostream& os, const DV_Spline& s);
