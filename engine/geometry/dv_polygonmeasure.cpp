/*
 * Works out the area and circumference of the closed polygon through the clicked points, lazily:
 * adding or removing a point sets the dirty flag, and count, getCircumference and getArea
 * recalculate first when it is set. The area sums signed trapezoids from each edge, the closing
 * edge included, down to the first point's height, then halves the absolute sum. polygonAreaInt
 * does the same job for integer polygons with the shoelace formula in 128 bits.
 */
#include "engine/geometry/dv_polygonmeasure.h"

#include <cmath>

#include "engine/base/dv_tolerances.h"

void DV_PolygonMeasure::addPoint(const DV_Vector& point) {
    if (m_points.empty())
        m_baseHeight = point.y;
    m_points.push_back(point);
    m_dirty = true;
}

void DV_PolygonMeasure::removeLastPoint() {
    if (m_points.empty())
        return;
    m_points.pop_back();
    m_dirty = true;
}

void DV_PolygonMeasure::reset() {
    m_points.clear();
    m_area = 0.0;
    m_circumference = 0.0;
}

bool DV_PolygonMeasure::hasPoint(const DV_Vector& point) const {
    for (const DV_Vector& p : m_points) {
        if (p.squaredTo(point) < DV_Tolerance::Squared)
            return true;
    }
    return false;
}

std::size_t DV_PolygonMeasure::count() {
    if (m_dirty)
        calculate();
    return m_points.size();
}

double DV_PolygonMeasure::getCircumference() {
    if (m_dirty)
        calculate();
    return m_circumference;
}

double DV_PolygonMeasure::getArea() {
    // A stale area after new points would be reported as the new polygon's.
    if (m_dirty)
        calculate();
    return m_area;
}

double DV_PolygonMeasure::trapezoidArea(const DV_Vector& p1, const DV_Vector& p2) const {
    // Example: p1 (0,1) and p2 (2,3) with base 0 give (1 + 3) * 2 = 8, twice the trapezoid's area.
    // Edges that run back in x give negative terms, so over a closed loop the base cancels out.
    return (p1.y - m_baseHeight + p2.y - m_baseHeight) * (p2.x - p1.x);
}

void DV_PolygonMeasure::calculate() {
    m_area = 0.0;
    m_circumference = 0.0;
    const std::size_t n = m_points.size();
    // Fewer than three points give an area and circumference of 0.
    if (n < 3)
        return;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const DV_Vector& p1 = m_points[i];
        const DV_Vector& p2 = m_points[(i + 1) % n];
        sum += trapezoidArea(p1, p2);
        m_circumference += p1.distanceTo(p2);
    }
    m_dirty = false;
    m_area = std::fabs(sum) * 0.5;
}

double polygonAreaInt(const QPolygon& polygon) {
    const int n = polygon.size();
    if (n < 3)
        return 0.0;
    // Products of two ints overflow 64 bits only at the extremes; 128 bits never do here.
    __int128 sum = 0;
    for (int i = 0; i < n; ++i) {
        const QPoint& a = polygon[i];
        const QPoint& b = polygon[(i + 1) % n];
        // Each term is the cross product of consecutive corners, with the last corner paired with
        // the first.
        sum += __int128(a.x()) * b.y() - __int128(b.x()) * a.y();
    }
    if (sum < 0)
        sum = -sum;
    return double(sum) * 0.5;
}
