#pragma once
// The corner points a user clicks with the area tool, and the area and circumference of
// the closed polygon through them (the last point joined back to the first).

#include <QPolygon>

#include <cstddef>
#include <vector>

#include "engine/base/dv_vector.h"

class DV_PolygonMeasure {
public:
    DV_PolygonMeasure() = default;

    // The first point of an empty list sets the base height of the trapezoids.
    void addPoint(const DV_Vector& point);
    // Drops the last point; nothing on an empty list.
    void removeLastPoint();
    // Empties the list; area and circumference become 0.
    void reset();
    // True when a stored point lies within 1e-10 of the given one.
    bool hasPoint(const DV_Vector& point) const;

    // Each recalculates first when the points changed.
    std::size_t count();
    double getCircumference();
    double getArea();

    // Point i; throws std::out_of_range past the end.
    const DV_Vector& pointAt(std::size_t i) const { return m_points.at(i); }
    const std::vector<DV_Vector>& points() const { return m_points; }
    double baseHeight() const { return m_baseHeight; }
    bool isDirty() const { return m_dirty; }

    // The doubled signed area of the trapezoid under p1-p2 down to the base height.
    double trapezoidArea(const DV_Vector& p1, const DV_Vector& p2) const;

    void calculate();

private:
    std::vector<DV_Vector> m_points;
    double m_baseHeight = 0.0;
    double m_area = 0.0;
    double m_circumference = 0.0;
    bool m_dirty = true;
};

// Area of a polygon of integer points (shoelace formula, exact for any int coordinates);
// 0 for fewer than three points.
double polygonAreaInt(const QPolygon& polygon);
