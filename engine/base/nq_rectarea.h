#pragma once
// Axis-aligned rectangle (a box where z matters) of two corners: window tests, bounding boxes,
// quick rejection and overlap of the intersection code, the view's visible area.
// The paper-format mapping that goes with it is in dv_pagesize.h.

#include <array>
#include <cstddef>
#include <iosfwd>
#include <vector>

#include "engine/base/dv_vector.h"

class QRectF;
class QTransform;

class NQ_RectArea {
public:
    // Both corners (0, 0, 0), valid.
    NQ_RectArea();
    // Ordered from the two points in x and y; z 0.
    NQ_RectArea(const DV_Vector& a, const DV_Vector& b);
    // As (corner, corner + (width, height)).
    NQ_RectArea(const DV_Vector& corner, double width, double height);
    explicit NQ_RectArea(const QRectF& rect);
    // Square of half-size `half` around centre; not reordered.
    NQ_RectArea(const DV_Vector& centre, double half);
    // Not reordered.
    NQ_RectArea(double x1, double y1, double x2, double y2);
    static NQ_RectArea fromCenter(const DV_Vector& centre, double width, double height);
    // Both corners invalid: no area yet, for merging into.
    static NQ_RectArea emptyArea();

    const DV_Vector& getMinimum() const { return m_min; }
    const DV_Vector& getMaximum() const { return m_max; }
    void setMinimum(const DV_Vector& v) { m_min = v; }
    void setMaximum(const DV_Vector& v) { m_max = v; }
    DV_Vector lowerLeft() const;
    DV_Vector upperRight() const;
    DV_Vector upperLeft() const;
    DV_Vector lowerRight() const;
    // (minX, minY), (maxX, minY), (maxX, maxY), (minX, maxY), z 0.
    std::vector<DV_Vector> vertices() const;
    // The four vertices at minCorner.z, then at maxCorner.z.
    std::vector<DV_Vector> boxVertices() const;
    // minCorner, (maxX, minY), maxCorner, (minX, maxY).
    std::array<DV_Vector, 4> cornerSet() const;

    double width() const;
    double height() const;
    double signedWidth() const;
    double signedHeight() const;
    DV_Vector dimensions() const;
    DV_Vector widthVector() const;
    DV_Vector heightVector() const;
    double area() const;
    DV_Vector center() const;
    QRectF toQRectF() const;

    bool operator==(const NQ_RectArea& other) const;
    bool operator!=(const NQ_RectArea& other) const { return !(*this == other); }
    bool equals2D(const NQ_RectArea& other) const;
    bool equals3D(const NQ_RectArea& other) const;
    bool isValid() const;
    bool isFiniteValid() const;
    bool contains(const DV_Vector& point) const;
    bool contains(const NQ_RectArea& other) const;
    bool inArea(const DV_Vector& point, double tolerance = 0.0) const;
    bool isInside(const NQ_RectArea& other) const;
    bool intersects(const NQ_RectArea& other, double tolerance = 0.0) const;
    bool overlaps3D(const NQ_RectArea& other) const;
    bool separated3D(const NQ_RectArea& other) const { return !overlaps3D(other); }
    bool separated2D(const NQ_RectArea& other) const;
    int countCornersInside(const NQ_RectArea& other) const;

    NQ_RectArea& merge(const NQ_RectArea& other);
    NQ_RectArea& merge(const DV_Vector& point);
    std::size_t merge(const std::vector<NQ_RectArea>& areas);
    NQ_RectArea merged(const NQ_RectArea& other) const;
    NQ_RectArea merged(const DV_Vector& point) const;
    NQ_RectArea& grow(double d);
    NQ_RectArea& grow2D(double d);
    NQ_RectArea& grow2D(double dx, double dy);
    NQ_RectArea grown(double d) const;
    NQ_RectArea& move(const DV_Vector& offset);
    NQ_RectArea& transform(const QTransform& t);
    // The overlap; both corners (0, 0, 0) when it is thinner than tolerance.
    NQ_RectArea intersection(const NQ_RectArea& other, double tolerance = 0.0) const;
    // Moves one corner to target, the opposite one fixed; false when corner is none of the four.
    bool dragCorner(const DV_Vector& corner, const DV_Vector& target, bool keepRatio);

private:
    DV_Vector m_min;
    DV_Vector m_max;
};

std::ostream& operator<<(std::ostream& os, const NQ_RectArea& area);
