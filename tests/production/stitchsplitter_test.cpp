/*
 * Tests StitchSplitter, which divides a marking field into a grid of cells, either along x and y
 * or by angle and radius around a centre, and cuts pen paths at the cell borders. The field is
 * widened by 0.1 on each side to give the breakpoints, and unusable spacings or types leave no
 * grid and an error. splitPaths and split return cells that each carry a position and their pieces
 * in the cell's own frame; stitchBack inverts that frame so pieces can be checked in drawing
 * coordinates. Kept length and cell bounds are checked on fixed cases and on seeded random walks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "production/core/stitchsplitter.h"

namespace {

// A field from (-50, -50) to (50, 50), with the spacing for the first and second axis.
StitchSettings fieldSettings(int type, double spacing1, double spacing2) {
    StitchSettings s;
    s.type = type;
    s.corner1 = DV_Vector(-50, -50);
    s.corner2 = DV_Vector(50, 50);
    s.spacing = DV_Vector(spacing1, spacing2);
    return s;
}

StitchPenPaths onePath(std::vector<DV_Vector> pts, int pen = 0) {
    // 100 pen lists; only the given pen gets the path, with its flag false.
    StitchPenPaths src(100);
    src[pen].push_back({std::move(pts), false});
    return src;
}

double pathLength(const StitchPointPath& p) {
    double l = 0;
    for (std::size_t i = 1; i < p.points.size(); ++i)
        l += p.points[i - 1].distanceTo(p.points[i]);
    return l;
}

double totalLength(const std::vector<StitchCell>& cells) {
    double l = 0;
    for (const StitchCell& c : cells)
        for (const auto& list : c.pens)
            for (const StitchPointPath& p : list)
                l += pathLength(p);
    return l;
}

struct BreakpointCase {
    std::string name;
    double spacing;
    std::vector<double> expected;
};

class StitchBreakpoints : public ::testing::TestWithParam<BreakpointCase> {};

TEST_P(StitchBreakpoints, RemainderJoinsOrAppends) {
    const BreakpointCase& c = GetParam();
    StitchSplitter sp(fieldSettings(SplitX, c.spacing, 3));
    ASSERT_TRUE(sp.error().isEmpty());
    ASSERT_EQ(sp.breakpoints1().size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_NEAR(sp.breakpoints1()[i], c.expected[i], 1e-9) << i;
    EXPECT_EQ(sp.breakpoints2(), (std::vector<double>{-50.1, 50.1}));
}

// Traced on the widened field -50.1..50.1: spacing 30 reaches 39.9 and leaves 10.2, which joins
// the last interval, 9.9..50.1; at 25 the 0.2 left joins too; at 40 the steps end at 29.9 and the
// 20.2 left stays its own interval. The second axis keeps the single interval -50.1..50.1 under
// SplitX.
INSTANTIATE_TEST_SUITE_P(
    Field100, StitchBreakpoints,
    ::testing::Values(BreakpointCase{"Spacing30", 30, {-50.1, -20.1, 9.9, 50.1}},
                      BreakpointCase{"Spacing25", 25, {-50.1, -25.1, -0.1, 24.9, 50.1}},
                      BreakpointCase{"Spacing40", 40, {-50.1, -10.1, 29.9, 50.1}}),
    [](const auto& info) { return info.param.name; });

// Steps 10, 20, 30 are laid from -50.1 in order, and only the outer two gain the 0.1 widening:
// 10.1, 20, 30.1, 60.2 in all, less than the field's 100.2.
TEST(StitchBreakpointSteps, CustomStepsWidenFirstAndLast) {
    StitchSettings s = fieldSettings(SplitX, 3, 3);
    s.steps1 = {10, 20, 30};
    StitchSplitter sp(s);
    const std::vector<double>& b = sp.breakpoints1();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_NEAR(b[1] - b[0], 10.1, 1e-9);
    EXPECT_NEAR(b[2] - b[1], 20, 1e-9);
    EXPECT_NEAR(b[3] - b[2], 30.1, 1e-9);
}

struct RefusedCase {
    std::string name;
    StitchSettings settings;
};

StitchSettings withSteps(StitchSettings s, std::vector<double> steps) {
    s.steps1 = std::move(steps);
    return s;
}

class StitchRefusal : public ::testing::TestWithParam<RefusedCase> {};

// A spacing of 0 used to loop for ever; such settings now give no grid and a reason.
TEST_P(StitchRefusal, NoGridAndAReason) {
    StitchSplitter sp(GetParam().settings);
    EXPECT_FALSE(sp.hasGrid());
    EXPECT_FALSE(sp.error().isEmpty());
    EXPECT_TRUE(sp.splitPaths(onePath({DV_Vector(0, 0), DV_Vector(10, 10)}), true, false).empty());
    EXPECT_TRUE(sp.cellOutline(0).empty());
}

// 0.001 is below minLinearStep; 0.01 by 0.01 would give about 10020 × 10020 cells; 0.05° is below
// a tenth of a degree; type 7 is not a split type.
INSTANTIATE_TEST_SUITE_P(
    Settings, StitchRefusal,
    ::testing::Values(RefusedCase{"ZeroSpacing", fieldSettings(SplitX, 0, 3)},
                      RefusedCase{"NegativeSpacing", fieldSettings(SplitY, 3, -2)},
                      RefusedCase{"BelowMinimum", fieldSettings(SplitXY, 0.001, 3)},
                      RefusedCase{"NanSpacing", fieldSettings(SplitX, std::nan(""), 3)},
                      RefusedCase{"ZeroStep", withSteps(fieldSettings(SplitX, 3, 3), {10, 0, 10})},
                      RefusedCase{"ZeroAngle", fieldSettings(SplitZR, 0, 3)},
                      RefusedCase{"AngleBelowTenthDegree", fieldSettings(SplitZ, 0.05 * M_PI / 180, 3)},
                      RefusedCase{"TooManyCells", fieldSettings(SplitXY, 0.01, 0.01)},
                      RefusedCase{"UnknownType", fieldSettings(7, 3, 3)}),
    [](const auto& info) { return info.param.name; });

TEST(StitchSmallestSpacing, BuildsAFineGrid) {
    StitchSplitter sp(fieldSettings(SplitX, StitchSplitter::minLinearStep, 3));
    EXPECT_TRUE(sp.hasGrid());
    // 100.2 divided by minLinearStep gives 10020 columns, so the smallest step is accepted along
    // one axis.
    EXPECT_EQ(sp.columnCount(), 10020);
}

TEST(StitchLocate, BreakpointsBelongToTheLowerInterval) {
    StitchSplitter sp(fieldSettings(SplitX, 30, 3));
    DV_Vector onInner(-20.1, 0);
    // cellIndexOf takes the point by reference and clears valid when it lies outside. -20.1 is the
    // border of columns 0 and 1 and goes to 0, while x = 60 is clamped to the last column, 2.
    EXPECT_EQ(sp.cellIndexOf(onInner), 0);
    EXPECT_TRUE(onInner.valid);
    DV_Vector onFirst(-50.1, 0);
    EXPECT_EQ(sp.cellIndexOf(onFirst), 0);
    EXPECT_TRUE(onFirst.valid);
    DV_Vector beyond(60, 0);
    EXPECT_EQ(sp.cellIndexOf(beyond), 2);
    EXPECT_FALSE(beyond.valid);
}

TEST(StitchLine, CutAtEveryColumnBorder) {
    StitchSplitter sp(fieldSettings(SplitX, 30, 3));
    const auto cells = sp.splitPaths(onePath({DV_Vector(-40, 1), DV_Vector(40, 1)}), false, false);
    ASSERT_EQ(cells.size(), 3u);
    // The crossings at breakpoints -20.1 and 9.9 split -40..40 into three pieces.
    const double xs[4] = {-40, -20.1, 9.9, 40};
    for (int i = 0; i < 3; ++i) {
        const auto& paths = cells[i].pens[0];
        ASSERT_EQ(paths.size(), 1u) << i;
        ASSERT_EQ(paths[0].points.size(), 2u) << i;
        // Back in drawing coordinates through the cell's position (zero is the origin).
        double lo = 1e9, hi = -1e9;
        for (const DV_Vector& v : paths[0].points) {
            lo = std::min(lo, v.x + cells[i].position.x);
            hi = std::max(hi, v.x + cells[i].position.x);
            EXPECT_NEAR(v.y + cells[i].position.y, 1, 1e-9);
        }
        EXPECT_NEAR(lo, xs[i], 1e-9);
        EXPECT_NEAR(hi, xs[i + 1], 1e-9);
    }
    // The last piece is stored from the inner point to the crossing.
    EXPECT_NEAR(cells[2].pens[0][0].points[0].x + cells[2].position.x, 40, 1e-9);
}

TEST(StitchOutput, EmptyCellsAndReversedRows) {
    // Spacing 50 on 100.2 gives 2 × 2 cells, and (10, 10) lands in column 1, row 1. With both
    // flags false only non-empty cells come back, and cellOutline follows that list: index 0 has a
    // 4-point outline, index 1 none.
    StitchSplitter sparse(fieldSettings(SplitXY, 50, 50));
    ASSERT_EQ(sparse.columnCount(), 2);
    ASSERT_EQ(sparse.rowCount(), 2);
    auto cells = sparse.splitPaths(onePath({DV_Vector(10, 10)}), false, false);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].column, 1);
    EXPECT_EQ(cells[0].row, 1);
    EXPECT_EQ(sparse.cellOutline(0).size(), 4u);
    EXPECT_TRUE(sparse.cellOutline(1).empty());

    StitchSplitter full(fieldSettings(SplitXY, 50, 50));
    // With both flags true all four cells come back, and rows run from the top: row 1 first, row 0
    // last.
    cells = full.splitPaths(onePath({DV_Vector(10, 10)}), true, true);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].column, 0);
    EXPECT_EQ(cells[0].row, 1);
    EXPECT_EQ(cells[3].row, 0);
    EXPECT_EQ(full.cellOutline(3).size(), 4u);
}

TEST(StitchOutput, OutsidePointIsDropped) {
    StitchSplitter sp(fieldSettings(SplitXY, 50, 50));
    EXPECT_TRUE(sp.splitPaths(onePath({DV_Vector(80, 10)}), false, false).empty());
}

TEST(StitchOutput, OneRingPositionHoldsTheMidRadius) {
    // Quarter-turn columns, radius 20, zero offset (0.1, 7). The point at radius 18 and angle 2.0
    // rad falls in the second quarter, column 1, whose middle is 3π/4; position.x is that less
    // zero.x.
    StitchSettings s = fieldSettings(SplitZ, M_PI / 2, 4);
    s.radius = 20;
    s.zero = DV_Vector(0.1, 7);
    StitchSplitter sp(s);
    const auto cells = sp.splitPaths(onePath({DV_Vector(18 * std::cos(2.0), 18 * std::sin(2.0))}), false, false);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].column, 1);
    EXPECT_NEAR(cells[0].position.y, 18, 1e-9);
    EXPECT_NEAR(cells[0].position.x, 0.75 * M_PI - 0.1, 1e-9);
    // In the cell frame the middle direction lies along +x.
    ASSERT_EQ(cells[0].pens[0].size(), 1u);
    const DV_Vector v = cells[0].pens[0][0].points[0];
    // A distance of 18 from (-18, 0) means the cell frame puts the centre 18 behind its origin
    // along -x.
    EXPECT_NEAR(std::hypot(v.x + 18, v.y), 18, 1e-9);
}

// Drawing coordinates of a cell point, by the inverse of the cell frame.
DV_Vector stitchBack(const StitchSettings& s, const StitchCell& c, const DV_Vector& v) {
    // For XY this undoes the shift by position and zero. For rings, position plus zero give the
    // angle a and radius r of the cell's middle; the piece is rotated by a and moved to the point
    // at r along a from the centre.
    if (s.type == SplitXY)
        return DV_Vector(v.x + c.position.x + s.zero.x, v.y + c.position.y + s.zero.y);
    const double a = c.position.x + s.zero.x, r = c.position.y + s.zero.y;
    const double x = v.x * std::cos(a) - v.y * std::sin(a), y = v.x * std::sin(a) + v.y * std::cos(a);
    return DV_Vector(s.centre.x + r * std::cos(a) + x, s.centre.y + r * std::sin(a) + y);
}

struct RandomGridCase {
    std::string name;
    StitchSettings settings;
};

StitchSettings ringSettings() {
    // 5° columns, 72 around the circle, and 7 mm rings, with radius 45 and centre (3, -2).
    StitchSettings s = fieldSettings(SplitZR, 5 * M_PI / 180, 7);
    s.radius = 45;
    s.centre = DV_Vector(3, -2);
    return s;
}

class StitchRandomPaths : public ::testing::TestWithParam<RandomGridCase> {};

// Random walks inside the grid: the pieces keep the whole length, and every piece lies in the
// bounds of its own cell, checked from the breakpoints rather than from the borders.
TEST_P(StitchRandomPaths, PiecesKeepLengthAndStayInTheirCell) {
    const StitchSettings& s = GetParam().settings;
    const bool polar = s.type == SplitZR;
    // The fixed seed 7 gives the same walks on every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    StitchPenPaths src(100);
    double length = 0;
    for (int n = 0; n < 40; ++n) {
        std::vector<DV_Vector> pts;
        double a = u(rng) * 2 * M_PI, r = 20 + 20 * u(rng);
        double x = -40 + 80 * u(rng), y = -40 + 80 * u(rng);
        for (int i = 0; i < 30; ++i) {
            if (polar) {
                a += (u(rng) - 0.5) * 0.2;
                // Polar walks stay at radius 20..40 around the centre and rectangular ones within
                // ±45, so both stay inside the grid.
                r = std::min(40.0, std::max(20.0, r + (u(rng) - 0.5) * 4));
                pts.emplace_back(s.centre.x + r * std::cos(a), s.centre.y + r * std::sin(a));
            } else {
                x = std::min(45.0, std::max(-45.0, x + (u(rng) - 0.5) * 30));
                y = std::min(45.0, std::max(-45.0, y + (u(rng) - 0.5) * 30));
                pts.emplace_back(x, y);
            }
            if (i > 0)
                length += pts[i - 1].distanceTo(pts[i]);
        }
        // Walks are spread over pens 0 to 2 so that several pen lists are cut.
        src[n % 3].push_back({pts, false});
    }
    StitchSplitter sp(s);
    const auto cells = sp.splitPaths(src, false, false);
    // Ring borders are chords while points are located by their true radius, so a point in
    // the sliver between chord and arc can lose a short piece: rings keep nearly all length.
    EXPECT_NEAR(totalLength(cells), length, (polar ? 1e-2 : 1e-6) * length);
    const auto& b1 = sp.breakpoints1();
    const auto& b2 = sp.breakpoints2();
    for (const StitchCell& c : cells) {
        for (const auto& list : c.pens) {
            for (const StitchPointPath& p : list) {
                for (const DV_Vector& v : p.points) {
                    const DV_Vector d = stitchBack(s, c, v);
                    double q1 = d.x, q2 = d.y;
                    if (polar) {
                        q1 = std::atan2(d.y - s.centre.y, d.x - s.centre.x);
                        // Angles are brought into [0, 2π) to match the breakpoints.
                        if (q1 < 0)
                            q1 += 2 * M_PI;
                        // A point on the 0 ray may read as 2 pi.
                        if (c.column == 0 && q1 > M_PI)
                            q1 -= 2 * M_PI;
                        if (c.column == sp.columnCount() - 1 && q1 < M_PI)
                            q1 += 2 * M_PI;
                        q2 = std::hypot(d.x - s.centre.x, d.y - s.centre.y);
                    }
                    EXPECT_GE(q1, b1[c.column] - 1e-7);
                    EXPECT_LE(q1, b1[c.column + 1] + 1e-7);
                    // Inner borders are chords, which lie inside their arc.
                    const double sag = polar ? std::cos((b1[c.column + 1] - b1[c.column]) / 2) : 1.0;
                    EXPECT_GE(q2, b2[c.row] * sag - 1e-7);
                    EXPECT_LE(q2, b2[c.row + 1] + 1e-7);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, StitchRandomPaths,
                         ::testing::Values(RandomGridCase{"Rectangular", fieldSettings(SplitXY, 7, 11)},
                                           RandomGridCase{"Rings", ringSettings()}),
                         [](const auto& info) { return info.param.name; });

TEST(StitchDocument, LineOfADrawingIsSampledAndCut) {
    DV_Graphic g;
    g.addEntity(new DV_Line(&g, DV_Vector(-40, 5), DV_Vector(40, 5)));
    StitchSplitter sp(fieldSettings(SplitX, 30, 3));
    // split samples the document's line and cuts it into the same three columns, keeping its 80
    // mm.
    const auto cells = sp.split(&g, false, false);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_NEAR(totalLength(cells), 80, 1e-6);
}

} // namespace
