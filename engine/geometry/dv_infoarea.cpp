/*
 * Keeps the ordered vertices of the area tool and caches their closed-polygon area and
 * circumference. addPoint and removeLastPoint mark the cache stale; size and getCircumference
 * recompute only when it is stale. getArea reads the cache as it stands, so call calculate, size
 * or getCircumference first.
 */
#include "engine/geometry/dv_infoarea.h"

#include <cmath>
#include <stdexcept>

void DV_InfoArea::addPoint(const DV_Vector& p) {
    // The first point's y becomes the base line of the trapezoid sum. Shifting every y by the same
    // amount leaves the area of a closed polygon unchanged.
    if (points.isEmpty()) base = p.y;
    points.append(p);
    calculationNeeded = true;
}

void DV_InfoArea::removeLastPoint() {
    if (!points.isEmpty()) points.removeLast();
    calculationNeeded = true;
}

void DV_InfoArea::clear() {
    points.clear();
    area = 0.0;
    circumference = 0.0;
}

bool DV_InfoArea::hasPoint(const DV_Vector& p) const {
    for (const DV_Vector& q : points)
        if (q.squaredTo(p) < DV_Tolerance::Squared) return true;
    return false;
}

const DV_Vector& DV_InfoArea::at(int i) const {
    if (i < 0 || i >= points.size()) throw std::out_of_range("DV_InfoArea::at");
    return points.at(i);
}

int DV_InfoArea::size() {
    if (calculationNeeded) calculate();
    return points.size();
}

void DV_InfoArea::calculate() {
    area = 0.0;
    circumference = 0.0;
    const int n = points.size();
    // Below three points the stale flag stays set, so every later query tries again.
    if (n < 3) return;
    // Trapezoids down to the base line; the closing side runs back to the first point.
    double sum = 0.0;
    // i runs up to n, and i % n wraps to 0, which adds the closing side.
    for (int i = 1; i <= n; ++i) {
        const DV_Vector& a = points.at(i - 1);
        const DV_Vector& b = points.at(i % n);
        // For the square (0,0),(1,0),(1,1),(0,1) with base 0 the terms are 0, 0, -2 and 0. The sum
        // is -2, giving an area of 1 and a circumference of 4.
        sum += ((b.y - base) + (a.y - base)) * (b.x - a.x);
        circumference += a.distanceTo(b);
    }
    calculationNeeded = false;
    // fabs makes the result independent of whether the points run clockwise or counter-clockwise.
    area = std::fabs(sum) / 2.0;
}

double DV_InfoArea::getCircumference() {
    if (calculationNeeded) calculate();
    return circumference;
}
