#pragma once
// Smooth curve through the points a user places (its fit points): a uniform quadratic
// B-spline whose control points are solved so that the curve passes through every fit
// point. In control-point mode the control points are used as stored (degree-2 splines
// from drawing files, results of cutting and offsetting).
//
// Curve model, n control points C[0..n-1]: open n = 2 is the line C0-C1; open n >= 3 has
// the quadratic segments k = 1 .. n-2 (a single one for n = 3) joined at the midpoints of
// neighbouring control points; closed n >= 3 has the segments k = 1 .. n, segment k
// around C[k-1].

#include <iosfwd>
#include <vector>

#include "engine/entities/dv_atomicentity.h"

class QPainterPath;
class DV_LineTypePattern;

class NQ_SplinePointsData {
public:
    NQ_SplinePointsData() = default;
    NQ_SplinePointsData(bool closed, bool useControlPoints)
        : closed(closed), useControlPoints(useControlPoints) {}

    bool closed = false;
    // The control points are used as stored; fit points are then kept but not used.
    bool useControlPoints = false;
    std::vector<DV_Vector> fitPoints;
    std::vector<DV_Vector> controlPoints;
};

std::ostream& operator<<(std::ostream& os, const NQ_SplinePointsData& d);

class NQ_SplinePoints : public DV_AtomicEntity {
public:
    NQ_SplinePoints(DV_EntityContainer* parent, const NQ_SplinePointsData& d);
    NQ_SplinePoints(const NQ_SplinePoints& other) = default;
    ~NQ_SplinePoints() override = default;

    // ---- data ----
    NQ_SplinePointsData& getData() { return data; }
    const NQ_SplinePointsData& getData() const { return data; }
    std::vector<DV_Vector>& getControlPoints() { return data.controlPoints; }
    const std::vector<DV_Vector>& getControlPoints() const { return data.controlPoints; }
    std::size_t controlPointCount() const { return data.controlPoints.size(); }
    // The list that is edited: control points in control-point mode, else fit points.
    std::vector<DV_Vector>& editablePoints();
    const std::vector<DV_Vector>& editablePoints() const;
    bool isClosed() const { return data.closed; }
    void setClosed(bool closed);

    // ---- editing ----
    // False in control-point mode or for a point equal to the last fit point.
    bool addPoint(const DV_Vector& point);
    void removeLastPoint();
    void appendControlPoint(const DV_Vector& point);
    // Rebuilds the control points from the fit points (nothing in control-point mode).
    void updateControlPoints();

    // ---- curve model ----
    // Segment k as (S, C, E); returns how many of the three are meaningful: 0 none,
    // 1 a single point (S), 2 a straight piece (S, E), 3 a quadratic segment.
    // A k outside the curve's segments gives 0.
    int segmentAt(int k, DV_Vector& S, DV_Vector& C, DV_Vector& E) const;
    // Number of quadratic segments (0 for the straight and degenerate curves).
    int quadSegmentCount() const;
    // The curve as a polyline with $SPLINESEGS points per segment (drawing-exchange R12).
    std::vector<DV_Vector> polylinePoints() const;

    // ---- one quadratic segment (S, C, E) ----
    static DV_Vector quadPointAt(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E, double t);
    static DV_Vector quadTangentAt(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E, double t);
    static double quadLength(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E, double t0,
                             double t1);
    static double quadParamAtLength(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E,
                                    double t0, double length);
    static DV_Vector quadSubControl(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E,
                                    double a, double b);
    static void quadExtendBounds(NQ_SplinePoints& entity, const DV_Vector& S, const DV_Vector& C,
                                 const DV_Vector& E);

    // ---- nearest points and cutting ----
    static double lineNearest(const DV_Vector& P, const DV_Vector& S, const DV_Vector& E,
                              double* dist);
    static double quadNearest(const DV_Vector& P, const DV_Vector& S, const DV_Vector& C,
                              const DV_Vector& E, double* dist2);
    int nearestSegment(const DV_Vector& coord, double* dist, double& t) const;
    // Index i of the control-polygon edge C[i]-C[i+1] nearest the coordinate (closed curves
    // include the closing edge C[n-1]-C[0], index n-1); -1 without control points.
    int nearestPolygonSegment(const DV_Vector& coord, double* dist, double& t) const;
    DV_Vector pointAtDistance(double distance, int k, double t, int* segmentOut,
                              double* paramOut) const;
    // Cuts at the curve point nearest the coordinate: an open curve keeps the first part and
    // returns the second (same parent, owned by the caller); a closed curve opens at the
    // cut and null is returned. Null and no change when there is no segment.
    NQ_SplinePoints* cut(const DV_Vector& coord);

    // ---- intersections and offsets ----
    static DV_VectorSolutions getIntersection(const DV_Entity* a, const DV_Entity* b);
    DV_VectorSolutions intersectLine(const DV_Vector& L0, const DV_Vector& L1) const;
    DV_VectorSolutions intersectSplinePoints(const NQ_SplinePoints& other) const;
    void intersectQuad(DV_VectorSolutions& result, const DV_Vector& S, const DV_Vector& C,
                       const DV_Vector& E) const;
    DV_VectorSolutions intersectConic(const DV_Entity& entity) const;
    static void quadIntersectLine(DV_VectorSolutions& result, const DV_Vector& L0,
                                  const DV_Vector& L1, const DV_Vector& S, const DV_Vector& C,
                                  const DV_Vector& E);
    static DV_VectorSolutions lineIntersectLine(const DV_Vector& L0, const DV_Vector& L1,
                                                const DV_Vector& A0, const DV_Vector& A1);
    static void quadIntersectQuad(DV_VectorSolutions& result, const DV_Vector& S1,
                                  const DV_Vector& C1, const DV_Vector& E1, const DV_Vector& S2,
                                  const DV_Vector& C2, const DV_Vector& E2);
    static void quadIntersectConic(DV_VectorSolutions& result, const std::vector<double>& k,
                                   const DV_Vector& S, const DV_Vector& C, const DV_Vector& E);
    static DV_VectorSolutions lineIntersectConic(const std::vector<double>& k, const DV_Vector& A0,
                                                 const DV_Vector& A1);
    static void quadTangentPoints(DV_VectorSolutions& result, const DV_Vector& P, const DV_Vector& S,
                                  const DV_Vector& C, const DV_Vector& E);
    static NQ_SplinePointsData offsetLineData(const DV_Vector& A0, const DV_Vector& A1, double d);
    static std::vector<DV_Entity*> offsetLineBothSides(const DV_Vector& A0, const DV_Vector& A1,
                                                       double d);

    // ---- drawing ----
    void drawSolid(DV_Painter* painter, DV_ViewPort* view);
    void drawDashed(DV_Painter* painter, DV_ViewPort* view, double patternOffset,
                    const DV_LineTypePattern& pattern);
    // The screen paths that drawSolid / drawDashed hand to the painter.
    QPainterPath solidPath(const DV_ViewPort* view) const;
    QPainterPath dashedPath(const DV_ViewPort* view, double pixelsPerMm, double patternOffset,
                            const DV_LineTypePattern& pattern) const;
    // Lay the pattern (lengths in pixels, > 0 dash, < 0 gap) along one piece in screen
    // coordinates starting `offset` into the pattern; return the offset for the next piece.
    static double dashLine(const double* entries, int count, double offset, QPainterPath& path,
                           const DV_Vector& S, const DV_Vector& E);
    static double dashQuad(const double* entries, int count, double offset, QPainterPath& path,
                           const DV_Vector& S, const DV_Vector& C, const DV_Vector& E);

    // ---- entity interface ----
    DV_Entity* clone() const override;
    DV_VectorSolutions samplePoints(double step, bool limitStep) const override;
    DV2::EntityType entityType() const override { return DV2::EntitySplinePoints; }
    double length() const override;
    bool isCurve() const override { return true; }
    void update() override;
    DV_Vector startPoint() const override;
    DV_Vector endPoint() const override;
    double startDirection() const override;
    double endDirection() const override;
    DV_VectorSolutions tangentPointsFrom(const DV_Vector& point) const override;
    DV_Vector tangentDirectionAt(const DV_Vector& point) const override;
    DV_VectorSolutions referencePoints() const override;
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                      double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
    double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                              DV2::ResolveLevel level = DV2::ResolveNone,
                              double solidDist = DV_Tolerance::NoDistance) const override;
    bool offset(const DV_Vector& coord, double distance) override;
    std::vector<DV_Entity*> offsetBothSides(double distance) const override;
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

private:
    // The fit points the control points are solved from: consecutive repeats (and, closed,
    // a last point equal to the first) are left out, since a zero chord has no parameter.
    std::vector<DV_Vector> solvingFitPoints() const;
    // Tridiagonal (closed: cyclic) solve of a[i] X[i-1] + b[i] X[i] + c[i] X[i+1] = r[i]
    // for x and y at once; false when the system cannot be solved.
    static bool factorSystem(const std::vector<double>& a, const std::vector<double>& b,
                             const std::vector<double>& c, const std::vector<DV_Vector>& r,
                             bool closed, std::vector<DV_Vector>& x);
    // The points through which the offset curve is rebuilt, moved by d along the normal.
    std::vector<DV_Vector> offsetPointsControlMode(double d) const;
    std::vector<DV_Vector> offsetPointsFitMode(double d) const;
    // Signed distance toward the side of coord; false when there is no segment.
    bool offsetSide(const DV_Vector& coord, double& distance) const;
    bool offsetInControlMode(const DV_Vector& coord, double distance);
    bool offsetInFitMode(const DV_Vector& coord, double distance);
    std::vector<DV_Entity*> offsetBothSidesInControlMode(double distance) const;
    std::vector<DV_Entity*> offsetBothSidesInFitMode(double distance) const;
    std::vector<DV_Entity*> offsetBothSidesFrom(const std::vector<DV_Vector>& left,
                                                const std::vector<DV_Vector>& right,
                                                bool controlMode) const;
    void dashedPiece(QPainterPath& path, const double* entries, int count, double& offset,
                     const DV_ViewPort* view, int k) const;

    NQ_SplinePointsData data;
};

std::ostream& operator<<(std::ostream& os, const NQ_SplinePoints& s);
