#pragma once
// A chain of straight (DV_Line) and circular (DV_Arc) segments generated from vertices and
// bulges. The polyline owns its segments; the marking engine marks it as one vector through
// its sample points. Offsetting and the contour tests live in dv_polylineoffset.cpp.

#include <QMap>

#include <iosfwd>
#include <vector>

#include "engine/base/dv_flags.h"
#include "engine/entities/dv_entitycontainer.h"

class DV_Arc;
namespace DV_PolylineOffset {
struct Piece;
}

class DV_PolylineData : public DV_Flags {
public:
    DV_PolylineData();
    DV_PolylineData(const DV_Vector& start, const DV_Vector& end, bool closed);
    ~DV_PolylineData() override = default;
    DV_PolylineData(const DV_PolylineData&) = default;
    DV_PolylineData& operator=(const DV_PolylineData&) = default;

    DV_Vector startpoint;
    DV_Vector endpoint;
};

std::ostream& operator<<(std::ostream& os, const DV_PolylineData& d);

// One vertex for bulk appending: the bulge belongs to the segment from this vertex to the next.
struct DV_PolylineVertex {
    DV_Vector point;
    double bulge = 0.0;
};

class DV_Polyline : public DV_EntityContainer {
public:
    explicit DV_Polyline(DV_EntityContainer* parent = nullptr);
    DV_Polyline(DV_EntityContainer* parent, const DV_PolylineData& d);
    // Shares the segments like a container copy; clone() gives the copy its own.
    DV_Polyline(const DV_Polyline& other) = default;
    DV_Polyline& operator=(const DV_Polyline& other) = default;
    ~DV_Polyline() override;

    const DV_PolylineData& getData() const { return data; }

    // ---- building the chain ----
    // The new segment, or null when the point only started the polyline.
    DV_Entity* addVertex(const DV_Vector& point, double bulge = 0.0, bool prepend = false);
    void appendVertexList(const std::vector<DV_PolylineVertex>& vertices);
    void appendPoints(const DV_VectorSolutions& points);
    // Makes (does not add) the segment from the end to the point, or from the point to the
    // start with prepend.
    DV_Entity* createVertex(const DV_Vector& point, double bulge = 0.0, bool prepend = false);
    void setNextBulge(double bulge) { nextBulge = bulge; }
    double getNextBulge() const { return nextBulge; }
    void setStartpoint(const DV_Vector& point);
    void setEndpointField(const DV_Vector& point) { data.endpoint = point; }

    // ---- closing ----
    bool isClosed() const { return data.getFlag(DV2::FlagClosed); }
    void setClosed(bool closed);
    // Remakes the closing segment of a closed polyline and re-measures the bounds.
    void updateClosingSegment();
    // checkClosed, except that fewer than two segments answer true and change nothing.
    bool updateClosedFlag();
    // Sets the closed flag from whether the chain's ends meet; empty: false.
    bool checkClosed();
    double getClosingBulge() const;
    // The closing segment when it is one of the children, else null.
    DV_Entity* closingSegment() const;

    // ---- editing ----
    void removeLastVertex();
    void updateEndpoints();
    // Deletes every segment; start and end stay.
    void clear();
    void setLayer(DV_Layer* layer);
    void setLayerByName(const QString& name);

    // ---- rectangle bookkeeping (written by the rectangle tools, read by rounding) ----
    DV_Vector rectCorner1() const { return m_rectCorner1; }
    DV_Vector rectCorner2() const { return m_rectCorner2; }
    void setRectCorners(const DV_Vector& c1, const DV_Vector& c2) {
        m_rectCorner1 = c1;
        m_rectCorner2 = c2;
    }
    // Two names, one flag: isRectangle is the query, rectangleFlag reads the same field.
    bool isRectangle() const { return m_isRectangle; }
    bool rectangleFlag() const { return isRectangle(); }
    void setRectangleFlag(bool on) { m_isRectangle = on; }
    const QMap<int, int>& cornerRounding() const { return m_cornerRounding; }
    // Inserts or replaces the rounding of a corner; setCornerRounding is the same call.
    void setCornerRound(int corner, int value) { m_cornerRounding.insert(corner, value); }
    void setCornerRounding(int corner, int value) { setCornerRound(corner, value); }
    // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; 0 when none is stored.
    int cornerValue(int corner) const { return m_cornerRounding.value(corner, 0); }

    // ---- offset and contour tests (dv_polylineoffset.cpp) ----
    // The closed offset polygon of the points (first point repeated last); empty when the
    // offset leaves nothing, and also when it splits the polygon: offsetPolygons gives all.
    static std::vector<DV_Vector> offsetPoints(const std::vector<DV_Vector>& points, double delta);
    // Every closed polygon the offset leaves (outlines and holes), each with its first point
    // repeated last.
    static std::vector<std::vector<DV_Vector>> offsetPolygons(const std::vector<DV_Vector>& points,
                                                              double delta);
    // Every contour the offset of this polyline gives, as new polylines (copies of this one
    // with the offset geometry; the caller owns them, none is added anywhere). A closed
    // polyline gives closed contours, an open one open pieces. Empty when refused.
    std::vector<DV_Polyline*> offsetContours(const DV_Vector& coord, double distance) const;
    // Which of its offsets a coordinate picks; equal answers give equal offsets. Closed: 1
    // outside, -1 inside. Open: the side of the chain, 0 on it or without a coordinate.
    int offsetSide(const DV_Vector& coord) const;
    // Inside an odd number of the container's other child containers.
    // isHole and innerPoint are other names of isHoleIn and getInsidePoint.
    bool isHoleIn(const DV_EntityContainer* container) const;
    bool isHole(const DV_EntityContainer* container) const { return isHoleIn(container); }
    DV_Vector getInsidePoint() const;
    DV_Vector innerPoint() const { return getInsidePoint(); }
    // What the offset works on, arcs flattened: the ring of a closed polyline (first point
    // not repeated), the whole chain of an open one, end included.
    std::vector<DV_Vector> offsetVertices() const;

    // ---- entity interface ----
    DV_Entity* clone() const override;
    DV_VectorSolutions samplePoints(double step, bool limitStep) const override;
    DV2::EntityType entityType() const override { return DV2::EntityPolyline; }
    DV_Vector startPoint() const override { return data.startpoint; }
    DV_Vector endPoint() const override { return data.endpoint; }
    DV_VectorSolutions referencePoints() const override;
    DV_Vector middlePoint() const override { return DV_Vector(false); }
    DV_Vector closestReferencePoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector closestSelectedReferencePoint(const DV_Vector& coord,
                                            double* dist = nullptr) const override;
    bool offset(const DV_Vector& coord, double distance) override;
    void reverseDirection() override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) override;
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;
    // A chain has end points and a path to cross the view's edges with: the entity's own test,
    // not the group's box test.
    bool isVisibleInView(DV_ViewPort* view) const override { return DV_Entity::isVisibleInView(view); }
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    void replaceChildrenWithCopies() override;
    // Refused: segments come from addVertex and its relatives.
    void addEntity(DV_Entity* entity) override;

protected:
    // Removes and deletes one child without re-measuring the whole chain.
    void dropChild(DV_Entity* child);
    void appendSegment(DV_Entity* segment);
    // updateClosingSegment for the building paths: the box is grown, not re-measured, so
    // that a long chain is built in linear time.
    void refreshClosingSegment();
    // After the last segment went: the end point follows the new last segment.
    void endAtLastSegment();
    // The offset's pieces (dv_polylineoffset.cpp); false when the offset is refused.
    bool offsetPieces(const DV_Vector& coord, double distance,
                      std::vector<DV_PolylineOffset::Piece>& pieces) const;
    // Replaces every segment by straight segments through the points.
    void rebuildStraight(const std::vector<DV_Vector>& points, bool closed);

    DV_PolylineData data;
    DV_Entity* m_closing = nullptr;
    double nextBulge = 0.0;
    DV_Vector m_rectCorner1{false};
    DV_Vector m_rectCorner2{false};
    bool m_isRectangle = false;
    QMap<int, int> m_cornerRounding;
};

std::ostream& operator<<(std::ostream& os, const DV_Polyline& p);
