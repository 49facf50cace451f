#pragma once
// The drawing's circle: centre and radius, with its circumference divided for marking into
// equal arc segments spread between a start and an end angle, optionally closed into
// sectors by radial lines. Every geometric query treats it as the full circle; drawing and
// marking follow the segments. Also the circle constructions (three points, centre and
// radius, tangent circles).

#include <iosfwd>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/entities/dv_arc.h"

class DV_MultiArcData {
public:
    DV_MultiArcData() = default;
    DV_MultiArcData(const DV_Vector& center, double radius, double startAngle, double endAngle,
                    int reversed, bool segmented, bool radialLines, int segmentCount,
                    double segmentAngle);

    // A whole circle as the constructions and offsets make it: 0 to 360, one 25-degree
    // segment, not segmented.
    static DV_MultiArcData constructionDefaults(const DV_Vector& center, double radius);
    // A circle as the drawing tool makes it: 0 to 360, four 60-degree segments, segmented.
    static DV_MultiArcData toolDefaults(const DV_Vector& center, double radius);

    // Both centres valid and within a squared distance of 1e-20, radii within 1e-10.
    bool operator==(const DV_MultiArcData& other) const;

    DV_Vector center;
    double radius = 0.0;
    double startAngle = 0.0;   // degrees
    double endAngle = 360.0;   // degrees
    int reversed = 0;          // non-zero: the segments run clockwise
    bool segmented = false;    // false: drawn as one arc from the start to the end angle
    bool radialLines = false;  // each segment closed by lines to the centre
    int segmentCount = 1;
    double segmentAngle = 25.0; // degrees
    // Derived by DV_MultiArc::update: index -> (segment start, segment end), degrees.
    std::map<int, std::pair<double, double>> segments;
};

std::ostream& operator<<(std::ostream& os, const DV_MultiArcData& d);

class DV_MultiArc : public DV_AtomicEntity {
public:
    // No more segments than the marking code could take points for (two each at least).
    static constexpr int maxSegments = int(DV_Entity::maxSamplePoints / 2);

    DV_MultiArc(DV_EntityContainer* parent, const DV_MultiArcData& d);
    DV_MultiArc(const DV_MultiArc& other) = default;
    ~DV_MultiArc() override = default;

    // ---- data ----
    const DV_MultiArcData& getData() const { return data; }
    DV_Vector getCenter() const { return data.center; }
    double getRadius() const { return data.radius; }
    double getStartAngle() const { return data.startAngle; }
    double getEndAngle() const { return data.endAngle; }
    bool isReversed() const { return data.reversed != 0; }
    bool isSegmented() const { return data.segmented; }
    bool hasRadialLines() const { return data.radialLines; }
    int getSegmentCount() const { return data.segmentCount; }
    double getSegmentAngle() const { return data.segmentAngle; }
    const std::map<int, std::pair<double, double>>& getSegments() const { return data.segments; }

    // Each stores the value only: the segments follow at the next update or draw.
    void setCenter(const DV_Vector& c) { data.center = c; }
    void setRadius(double r) { data.radius = r; }
    void setStartAngle(double degrees) { data.startAngle = degrees; }
    void setEndAngle(double degrees) { data.endAngle = degrees; }
    void setReversed(int reversed) { data.reversed = reversed; }
    void setSegmented(bool on) { data.segmented = on; }
    void setRadialLines(bool on) { data.radialLines = on; }
    void setSegmentCount(int n) { data.segmentCount = n; }
    void setSegmentAngle(double degrees) { data.segmentAngle = degrees; }

    // Count times the magnitude of the segment angle (0 for no segments), degrees.
    double totalSegmentAngle() const;
    // A valid centre and a radius above 1e-10.
    bool isValid() const;

    // The arc of one segment (start, end in degrees), in the circle's direction.
    DV_Arc segmentArc(double from, double to) const;
    // One point list per segment: [centre towards the arc start,] the arc, [back to the
    // centre] - the radial parts only with radial lines.
    std::vector<DV_VectorSolutions> toPolylines(double step, bool limitStep) const;
    // Points from `from` to `to` at `step` apart, both ends included.
    static DV_VectorSolutions sampleSegment(const DV_Vector& from, const DV_Vector& to, double step);

    // ---- constructions: each sets centre and radius and answers success, or leaves the
    // circle unchanged ----
    bool createFromDiameter(const DV_Vector& p1, const DV_Vector& p2);
    bool createFrom3P(const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3);
    // Two points: the diameter; three: the circle through them.
    bool createFrom3P(const DV_VectorSolutions& points);
    bool createFromCR(const DV_Vector& center, double radius);
    // The circle touching three lines, the one on coord's side of the second line.
    bool createTangentTo3Lines(const DV_Vector& coord, const std::vector<DV_Entity*>& lines);

    // ---- tangent constructions: candidate centres or new circles (construction defaults,
    // no parent) ----
    // Centres of the circles touching the entity (line, arc or circle) through the first two points.
    static DV_VectorSolutions centresTangentThrough2Points(const DV_Entity* entity,
                                                           const DV_VectorSolutions& points);
    // Centres of the circles of the radius touching the first two entities.
    static DV_VectorSolutions centresOfRadiusTangentTo2(const std::vector<DV_Entity*>& entities,
                                                        double radius);
    // The circles touching three circles or arcs, each once.
    static std::vector<std::unique_ptr<DV_MultiArc>>
    createTangentTo3Circles(const std::vector<DV_Entity*>& entities);
    // The circles touching three circles whose signs of radius choose the kind of contact.
    static std::vector<std::unique_ptr<DV_MultiArc>>
    solveTangentCircles(const std::vector<DV_MultiArcData>& circles);
    // Whether this circle touches the first of three circles.
    bool touchesFirstCircle(const std::vector<DV_Entity*>& entities) const;

    // ---- entity interface ----
    DV_Entity* clone() const override;
    // Every segment's points in turn (toPolylines).
    DV_VectorSolutions samplePoints(double step, bool limitStep) const override;
    DV2::EntityType entityType() const override { return DV2::EntityMultiArc; }
    // Along the segments only.
    double length() const override;
    DV_Vector centerPoint() const override { return data.center; }
    double radius() const override { return data.radius; }
    bool isCurve() const override { return true; }
    // Rebuilds the segment list.
    void update() override;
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

    // Visibility against a window [lo, hi] in drawing coordinates.
    bool isVisibleInWindow(const DV_Vector& lo, const DV_Vector& hi) const;

protected:
    // The segment list of the data, rebuilt from count, angles and direction.
    static void buildSegments(DV_MultiArcData& d);

    DV_MultiArcData data;
};

std::ostream& operator<<(std::ostream& os, const DV_MultiArc& m);
