#pragma once
// The polygon of the area tool: points in order, and its area and circumference, worked out
// again only when a point was added or taken away since the last time.

#include <QList>

#include "engine/base/dv_vector.h"

class DV_InfoArea {
public:
    DV_InfoArea() = default;

    void addPoint(const DV_Vector& p);
    void removeLastPoint();
    void clear();
    // A stored point within 1e-10 of p.
    bool hasPoint(const DV_Vector& p) const;
    // Throws std::out_of_range past the end.
    const DV_Vector& at(int i) const;
    int size();
    // Closed polygon through the points; with fewer than three both stay 0.
    void calculate();
    double getArea() const { return area; }
    double getCircumference();

private:
    QList<DV_Vector> points;
    double base = 0.0; // y of the first point: the area sum is taken from there
    double area = 0.0;
    double circumference = 0.0;
    bool calculationNeeded = true;
};
