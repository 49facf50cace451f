#pragma once
// Straight segment between two points: the most used entity. The marking engine marks it
// as one vector from the start to the end. Also the segment helpers other code leans on
// (unit normal, projection along the line, segment crossing).

#include <iosfwd>
#include <vector>

#include "engine/entities/dv_atomicentity.h"

class DV_LineData {
public:
    DV_LineData() = default;
    DV_LineData(const DV_Vector& start, const DV_Vector& end) : startpoint(start), endpoint(end) {}

    DV_Vector startpoint;
    DV_Vector endpoint;
};

std::ostream& operator<<(std::ostream& os, const DV_LineData& d);

class DV_Line : public DV_AtomicEntity {
public:
    // A line without parent: offset results, intersection probes, previews, conic forms.
    DV_Line(const DV_Vector& start, const DV_Vector& end);
    DV_Line(DV_EntityContainer* parent, const DV_LineData& d);
    DV_Line(DV_EntityContainer* parent, const DV_Vector& start, const DV_Vector& end);
    DV_Line(const DV_Line& other) = default;
    ~DV_Line() override = default;


    const DV_LineData& getData() const { return data; }

    // ---- entity interface ----
    DV_Entity* clone() const override;
    DV_VectorSolutions samplePoints(double step, bool limitStep) const override;
    DV2::EntityType entityType() const override { return DV2::EntityLine; }
    double length() const override;
    bool isCurve() const override { return true; }
    bool hasEndpointInWindow(const DV_Vector& c1, const DV_Vector& c2) const override;
    DV_Vector startPoint() const override { return data.startpoint; }
    DV_Vector endPoint() const override { return data.endpoint; }
    double startDirection() const override;
    double endDirection() const override;
    DV_Vector tangentDirectionAt(const DV_Vector& point) const override;
    DV_VectorSolutions referencePoints() const override;
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                      double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector middlePoint() const override;
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector pointAtDistanceFromEnd(double distance, bool fromStart) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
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

    bool touchesCircle(const DV_CircleData& circle) const override;
    void setStartPoint(const DV_Vector& point) override;
    void setEndPoint(const DV_Vector& point) override;
    int whichEndToTrim(const DV_Vector& trimCoord, const DV_Vector& trimPoint) const override;
    DV_Vector prepareTrim(const DV_Vector& trimCoord, const DV_VectorSolutions& trimSol) override;
    void reverse() override;

    // ---- helpers ----
    // Unit normal (-dy, dx)/|d|; the invalid zero vector for a line shorter than 1e-10.
    DV_Vector getNormalVector() const;
    DV_Vector unitNormal() const { return getNormalVector(); }
    // Signed length of (point - start) projected on the direction start -> end; 0 for a
    // degenerate line.
    double projectionLength(const DV_Vector& point) const;

protected:
    DV_LineData data;
};

std::ostream& operator<<(std::ostream& os, const DV_Line& l);

// The crossing of segments AB and CD (touching ends count) appended to out; nothing for
// parallel or apart segments.
void intersectLineSegments(const DV_Vector& a, const DV_Vector& b, const DV_Vector& c,
                           const DV_Vector& d, DV_VectorSolutions& out);
