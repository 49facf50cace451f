// From measured grids to offset maps: ideal grid positions, the zeroed middle row and column,
// the 3 x 3 rescale, checked against the ratios they are meant to produce.

#include <gtest/gtest.h>

#include "marking/lasercore/dw_pointcorrection.h"

namespace {

using namespace DW_PointCorrection;

// Points are numbered from 1, row by row from the top left, with y positive upward. The grid spans
// ±size/2. For n = 5 and size 100 the spacing is 25, so k = 7 (row 1, column 1) sits at (-25, 25).
TEST(PointCorrection, IdealGridCorners) {
    struct Case {
        int n, k;
        double x, y;
    } cases[] = {{3, 1, -50, 50}, {3, 3, 50, 50}, {3, 5, 0, 0},  {3, 9, 50, -50},  {5, 7, -25, 25},
                 {9, 1, -50, 50}, {9, 9, 50, 50}, {9, 41, 0, 0}, {9, 81, 50, -50}, {33, 1089, 50, -50}};
    for (const Case& c : cases) {
        const DV_Vector p = idealPoint(c.k, c.n, 100);
        EXPECT_NEAR(p.x, c.x, 1e-12) << c.n << " " << c.k;
        EXPECT_NEAR(p.y, c.y, 1e-12) << c.n << " " << c.k;
    }
    EXPECT_EQ(idealGrid(7, 100).size(), 49);
}

// Each measured point is the ideal point scaled by 1.01 and shifted. The expected offset is ideal
// minus measured, except that x is zero on the middle column and y is zero on the middle row. For
// odd n that line has index n / 2.
TEST(PointCorrection, OffsetsAreIdealMinusMeasuredOutsideTheMiddleLines) {
    for (int n : {3, 5, 7}) {
        const DW_OffsetMap ideal = idealGrid(n, 80);
        DW_OffsetMap measured;
        for (int k = 1; k <= n * n; ++k)
            measured.insert(k, ideal[k] * 1.01 + DV_Vector(0.1, -0.2));
        const DW_OffsetMap off = offsetsFromMeasured(ideal, measured, n);
        ASSERT_EQ(off.size(), n * n);
        for (int k = 1; k <= n * n; ++k) {
            const int row = (k - 1) / n, col = (k - 1) % n;
            const double wantX = col == n / 2 ? 0 : ideal[k].x - measured[k].x;
            const double wantY = row == n / 2 ? 0 : ideal[k].y - measured[k].y;
            EXPECT_NEAR(off[k].x, wantX, 1e-12) << n << " " << k;
            EXPECT_NEAR(off[k].y, wantY, 1e-12) << n << " " << k;
            EXPECT_TRUE(off[k].valid);
        }
    }
}

TEST(PointCorrection, ExactMeasurementsGiveZeroAfterTheRescale) {
    const DW_OffsetMap ideal = idealGrid(3, 100);
    DW_OffsetMap off = offsetsFromMeasured(ideal, ideal, 3);
    rescale9(off, 50);
    for (const DV_Vector& v : off) {
        EXPECT_DOUBLE_EQ(v.x, 0);
        EXPECT_DOUBLE_EQ(v.y, 0);
    }
}

// Before the rescale, point 1 has x offset -50 - (-50.5) = 0.5. rescale9 with 50 turns this into
// 0.5 * 50 / 50.5, and the mirror point 3 gets the negative of that value.
TEST(PointCorrection, RescaleDividesByTheMeasuredRatio) {
    const DW_OffsetMap ideal = idealGrid(3, 100);
    DW_OffsetMap measured;
    // X measured 1 % too far out, Y 2 % too short.
    for (int k = 1; k <= 9; ++k)
        measured.insert(k, DV_Vector(ideal[k].x * 1.01, ideal[k].y * 0.98));
    DW_OffsetMap off = offsetsFromMeasured(ideal, measured, 3);
    rescale9(off, 50);
    EXPECT_NEAR(off[1].x, 0.5 * 50 / 50.5, 1e-12);
    EXPECT_NEAR(off[3].x, -0.5 * 50 / 50.5, 1e-12);
    for (int k = 1; k <= 9; ++k) {
        // ideal + offset = ideal / (measured / ideal) on each axis.
        EXPECT_NEAR(ideal[k].x + off[k].x, ideal[k].x / 1.01, 1e-9) << k;
        EXPECT_NEAR(ideal[k].y + off[k].y, ideal[k].y / 0.98, 1e-9) << k;
    }
    for (int k : {2, 5, 8})
        EXPECT_EQ(off[k].x, 0);
    for (int k : {4, 5, 6})
        EXPECT_EQ(off[k].y, 0);
}

// A measured point of (0, 0) gives that corner a zero ratio. The expected result is a zero
// correction there and finite values everywhere else.
TEST(PointCorrection, EmptyCellGivesNoCorrectionInsteadOfInfinity) {
    const DW_OffsetMap ideal = idealGrid(3, 100);
    DW_OffsetMap measured = ideal;
    measured[1] = DV_Vector(0, 0); // an empty cell reads as 0
    DW_OffsetMap off = offsetsFromMeasured(ideal, measured, 3);
    rescale9(off, 50);
    EXPECT_DOUBLE_EQ(off[1].x, 0);
    EXPECT_DOUBLE_EQ(off[1].y, 0);
    for (const DV_Vector& v : off) {
        EXPECT_TRUE(std::isfinite(v.x));
        EXPECT_TRUE(std::isfinite(v.y));
    }
}

// Every accepted count in these cases is the square of an odd side of 3 or more, up to 33 * 33 =
// 1089. Squares of 1 and of even sides are refused, as are non-squares and values of zero or
// below.
TEST(PointCorrection, VisionPointCounts) {
    for (int n : {9, 25, 49, 81, 121, 1089})
        EXPECT_TRUE(isGridPointCount(n)) << n;
    for (int n : {-9, 0, 1, 4, 16, 36, 50, 100, 1090})
        EXPECT_FALSE(isGridPointCount(n)) << n;
}

} // namespace
