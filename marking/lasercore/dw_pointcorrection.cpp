/*
 * Turns a measured n x n correction grid into offsets. idealGrid lays out the target positions,
 * and offsetsFromMeasured subtracts the measured ones point by point. For the 3 x 3 table,
 * rescale9 then reworks the outer offsets in place against the middle row and column, whose
 * offsets offsetsFromMeasured leaves at zero on one axis.
 */
#include "marking/lasercore/dw_pointcorrection.h"

#include <cmath>

namespace DW_PointCorrection {

// The spacing is s = F/(n-1), j is the 1-based column and r is the 0-based row. With n = 3 and F =
// 100, s = 50, so k = 1 gives j = 1, r = 0 and (-50, 50), and k = 5 gives (0, 0).
DV_Vector idealPoint(int k, int n, double F) {
    const double s = F / double(n - 1);
    const int h = n / 2;
    const int j = ((k - 1) % n) + 1;
    const int r = (k - 1) / n;
    return DV_Vector(double(j - h - 1) * s, double(h - r) * s, 0.0, true);
}

DW_OffsetMap idealGrid(int n, double F) {
    DW_OffsetMap grid;
    // n = 1 would divide by n - 1 = 0 in idealPoint, so a grid with fewer than 2 points per side
    // comes back empty.
    if (n < 2)
        return grid;
    for (int k = 1; k <= n * n; ++k)
        grid.insert(k, idealPoint(k, n, F));
    return grid;
}

DW_OffsetMap offsetsFromMeasured(const DW_OffsetMap& ideal, const DW_OffsetMap& measured, int n) {
    DW_OffsetMap offsets;
    if (n < 1)
        return offsets;
    const int h = n / 2;
    // centre is the key of the grid centre, 5 for n = 3 (h = 1). Keys 4..6 lie within h of it and
    // get dy 0, and keys 2, 5 and 8 have k % n == 2 and get dx 0.
    const int centre = n * (h + 1) - h;
    for (int k = 1; k <= n * n; ++k) {
        const DV_Vector i = ideal.value(k, DV_Vector(0.0, 0.0));
        const DV_Vector m = measured.value(k, DV_Vector(0.0, 0.0));
        const double dy = std::abs(k - centre) <= h ? 0.0 : i.y - m.y;
        const double dx = k % n == h + 1 ? 0.0 : i.x - m.x;
        offsets.insert(k, DV_Vector(dx, dy, 0.0, true));
    }
    return offsets;
}

namespace {

// new = numerator / denominator, or no correction when the denominator vanishes.
double rescaled(double numerator, double denominator) {
    return std::fabs(denominator) < 1e-12 ? 0.0 : numerator / denominator;
}

} // namespace

// Example with m = 50: point 1 with dx 2 and dx(2) = 0 becomes 100 / 52 ≈ 1.923, and ideal -50
// plus that gives -48.077 = 2500 / -52.
void rescale9(DW_OffsetMap& o, double m) {
    auto dx = [&](int k) -> double& { return o[k].x; };
    auto dy = [&](int k) -> double& { return o[k].y; };
    // Left column against 2, 5, 8, then the right column, then the top and bottom rows against
    // 4, 5, 6, each with the values as they then stand.
    const int left[3][2] = {{1, 2}, {4, 5}, {7, 8}};
    const int right[3][2] = {{3, 2}, {6, 5}, {9, 8}};
    const int top[3][2] = {{1, 4}, {2, 5}, {3, 6}};
    const int bottom[3][2] = {{7, 4}, {8, 5}, {9, 6}};
    for (const auto& p : left) {
        const double d = dx(p[0]), ref = dx(p[1]);
        dx(p[0]) = rescaled(d * m, (d - ref) + m);
    }
    for (const auto& p : right) {
        const double d = dx(p[0]), ref = dx(p[1]);
        dx(p[0]) = rescaled(d * m, m - (d - ref));
    }
    for (const auto& p : top) {
        const double d = dy(p[0]), ref = dy(p[1]);
        dy(p[0]) = rescaled(m * d, m - (d - ref));
    }
    for (const auto& p : bottom) {
        const double d = dy(p[0]), ref = dy(p[1]);
        dy(p[0]) = rescaled(m * d, (d - ref) + m);
    }
}

bool isGridPointCount(int count) {
    return count == 9 || count == 25 || count == 49 || count == 81 || count == 121 || count == 1089;
}

} // namespace DW_PointCorrection
