// Scan-line hatch fill: line counts, lengths and containment on named contours, the vertex
// and edge-on-line rules, marking orders, refusals and the contour staying untouched.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QEvent>
#include <QObject>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatchfill.h"
#include "engine/text/dv_hatchfill_cut.h"
#include "modules/raster/pararesult.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using Ring = std::vector<DV_Vector>;

// A contour container of straight edges, one closed ring after the other.
std::unique_ptr<DV_EntityContainer> makeContour(const std::vector<Ring>& rings, int pen = 0) {
    auto c = std::make_unique<DV_EntityContainer>(nullptr, true);
    for (const Ring& r : rings)
        for (std::size_t i = 0; i < r.size(); ++i) {
            // Each edge runs from a point to the next and the last wraps to the first, so a
            // two-point ring gives a zero-area slit out and back.
            auto* l = new DV_Line(c.get(), r[i], r[(i + 1) % r.size()]);
            l->setPenIndex(pen);
            c->addEntity(l);
        }
    // Bounds are computed here so that getMin and getMax, which the scan-line tests read, are set.
    c->computeBoundsDeep();
    return c;
}

// Corners are listed counter-clockwise with y up; reversed gives the clockwise outline.
Ring rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
Ring reversed(Ring r) {
    std::reverse(r.begin(), r.end());
    return r;
}

// Crossing-number test; points on an edge (1e-6) count as inside.
bool insideRings(const std::vector<Ring>& rings, const DV_Vector& p) {
    // Parity runs over all rings together, so a reversed inner ring toggles back to outside and
    // acts as a hole; e.g. (5,5) in rect(0,0,10,10) crosses only the edge at x = 10 and is inside.
    bool in = false;
    for (const Ring& r : rings)
        for (std::size_t i = 0; i < r.size(); ++i) {
            const DV_Vector& a = r[i];
            const DV_Vector& b = r[(i + 1) % r.size()];
            const DV_Vector ab = b - a;
            const double l2 = ab.dotP(ab);
            // p is projected onto the edge and clamped to [0,1]; a zero-length edge falls back to
            // its start point.
            const double t = l2 > 0 ? std::max(0.0, std::min(1.0, (p - a).dotP(ab) / l2)) : 0.0;
            if ((a + ab * t).distanceTo(p) < 1e-6)
                return true;
            // The half-open straddle test counts a vertex on the ray once; ab.y cannot be zero
            // here because the ends lie on opposite sides of p.y.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ab.x / ab.y)
                in = !in;
        }
    return in;
}

struct Totals {
    int parts = 0;
    double length = 0.0;
};

Totals totals(const DV_Combine& c) {
    // Counts the parts and sums every leg of each part, so a zigzag part adds all of its legs.
    Totals t;
    for (const cb_part& p : c.parts()) {
        ++t.parts;
        const auto& v = p.points.getVector();
        for (std::size_t i = 1; i < v.size(); ++i)
            t.length += v[i - 1].distanceTo(v[i]);
    }
    return t;
}

// Every part is a segment whose ends and sample points lie inside.
void expectInside(const DV_Combine& c, const std::function<bool(const DV_Vector&)>& inside) {
    // Two points per part is asserted, so this suits only results with one segment per part; nine
    // sample points, k = 0..8, are checked.
    for (const cb_part& p : c.parts()) {
        const auto& v = p.points.getVector();
        ASSERT_EQ(v.size(), 2u);
        for (int k = 0; k <= 8; ++k) {
            const DV_Vector q = v[0] + (v[1] - v[0]) * (k / 8.0);
            EXPECT_TRUE(inside(q)) << "(" << q.x << ", " << q.y << ")";
        }
    }
}

// averageFill is off so the spacing is used as given; angles are in radians.
DV_HatchData plainSet(double spacing, double angle) {
    DV_HatchData d;
    d.enable = true;
    d.spacing = spacing;
    d.angle = angle;
    d.averageFill = false;
    return d;
}

// ---- named contours ----

struct FillCase {
    const char* name;
    std::vector<Ring> rings;
    double spacing;
    double angleDeg;
    int segments;       // expected parts (one per segment, fill mode 0); -1: not checked
    double length;      // expected total length
    // An absolute tolerance on the total length.
    double lengthTol;
};

class FillCases : public ::testing::TestWithParam<FillCase> {};

// Worked example: the counter-clockwise 10 x 10 square at spacing 1 has lines y = 0..10, eleven of
// length 10, 110 in all; the clockwise one drops y = 0 and y = 10, leaving 9 and 90; with the 3 x
// 3 hole, lines y = 4, 5 and 6 split in two, giving 14 parts and 110 - 9 = 101.
TEST_P(FillCases, CountLengthAndContainment) {
    const FillCase& c = GetParam();
    auto contour = makeContour(c.rings);
    DV_HatchData set = plainSet(c.spacing, c.angleDeg * kPi / 180.0);
    // The second argument is the pass index; the cross-fill test passes 1 for its second pass.
    ASSERT_TRUE(set.generateFill(contour.get(), 0));
    const Totals t = totals(set.result);
    // -1 means the count is not checked.
    if (c.segments >= 0) {
        EXPECT_EQ(t.parts, c.segments);
    }
    EXPECT_NEAR(t.length, c.length, c.lengthTol);
    expectInside(set.result, [&](const DV_Vector& p) { return insideRings(c.rings, p); });
}

// Counter-clockwise outlines mark the edges lying on the first and last scan line (their
// detour point falls outside); clockwise ones leave them out.
INSTANTIATE_TEST_SUITE_P(
    Contours, FillCases,
    ::testing::Values(
        FillCase{"SquareCounterClockwise", {rect(0, 0, 10, 10)}, 1.0, 0, 11, 110.0, 1e-9},
        FillCase{"SquareClockwise", {reversed(rect(0, 0, 10, 10))}, 1.0, 0, 9, 90.0, 1e-9},
        FillCase{"SquareWithHole",
                 {rect(0, 0, 10, 10), reversed(rect(3.5, 3.5, 6.5, 6.5))}, 1.0, 0, 14, 101.0, 1e-9},
        FillCase{"ConcaveU",
                 {{{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}}},
                 1.0, 0, 16, 72.0, 1e-9},
        FillCase{"DiamondTouchingVertices", {{{5, 0}, {10, 5}, {5, 10}, {0, 5}}}, 1.0, 0, 9,
                 50.0, 1e-9},
        FillCase{"NotchApexTouchesLine", {{{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}}, 1.0, 0,
                 14, 80.0, 1e-9},
        // A slit out and back: crossed at an angle it has no inside; lying on the scan line
        // its two edges are judged by their detour points, which fall on both sides.
        FillCase{"ZeroAreaSlitCrossed", {{{0, 0}, {10, 0}}}, 1.0, 45, 0, 0.0, 1e-9},
        FillCase{"ZeroAreaSlitAlongTheLine", {{{0, 0}, {10, 0}}}, 1.0, 0, 1, 10.0, 1e-9},
        FillCase{"Angle90", {rect(0, 0, 10, 10)}, 0.5, 90, 21, 210.0, 1e-6},
        FillCase{"Angle45", {rect(0, 0, 10, 10)}, 0.5, 45, 28, 200.0, 3.0},
        FillCase{"Angle30Triangle", {{{0, 0}, {20, 0}, {10, 15}}}, 0.25, 30, -1, 600.0, 5.0}),
    [](const ::testing::TestParamInfo<FillCase>& i) { return std::string(i.param.name); });

// A scan line along an edge: which way the neighbouring edges continue decides.
TEST(HatchFillRules, EdgeOnScanLineFollowsNeighbours) {
    // Step shape: the edge (6,3)-(3,3) lies on the line y = 3 with both neighbours going up;
    // the line is cut only at the outer edges.
    auto contour = makeContour({{{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}}});
    // The edges are built by hand from the contour's lines so that cutScanLine can be called
    // directly.
    std::vector<DV_HatchFill::Edge> edges;
    for (DV_Entity* e : contour->getEntityList()) {
        DV_HatchFill::Edge ed;
        ed.entity = e;
        ed.line = true;
        ed.seg = {e->startPoint(), e->endPoint()};
        edges.push_back(ed);
    }
    std::vector<const DV_HatchFill::Edge*> list;
    for (const auto& e : edges)
        list.push_back(&e);
    std::vector<DV_Vector> out;
    // Cut points are appended in pairs, the start and end of each inside stretch, from left to
    // right along the line.
    DV_HatchFill::cutScanLine({-20, 3}, {20, 3}, list, out);
    // At y = 3 the edge (6,3)-(3,3) lies on the line and both of its neighbours go up, so only x =
    // 0 and x = 9 remain.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0].x, 0.0, 1e-12);
    EXPECT_NEAR(out[1].x, 9.0, 1e-12);
    out.clear();
    // At y = 9 the arm tops lie on the line, giving the stretches 0..3 and 6..9.
    DV_HatchFill::cutScanLine({-20, 9}, {20, 9}, list, out);
    ASSERT_EQ(out.size(), 4u) << "the arm tops lie on the line and count as inside";
    EXPECT_NEAR(out[1].x, 3.0, 1e-12);
    EXPECT_NEAR(out[2].x, 6.0, 1e-12);
}

// Four edges meet at one point of the scan line (a slit cut in from the left edge along
// the line): the slit's start is counted twice and pairs with itself, so the line is
// marked only from the slit's end to the right edge.
TEST(HatchFillRules, SlitAlongTheLineIsLeftOut) {
    // A slit is cut in along y = 5, from (0,5) to (4,5) and back.
    Ring r = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {4, 5}, {0, 5}};
    auto contour = makeContour({r});
    DV_HatchData set = plainSet(1.0, 0.0);
    ASSERT_TRUE(set.generateFill(contour.get(), 0));
    std::vector<const cb_part*> onFive;
    for (const cb_part& p : set.result.parts())
        if (std::fabs(p.points[0].y - 5.0) < 1e-9)
            onFive.push_back(&p);
    ASSERT_EQ(onFive.size(), 1u);
    EXPECT_NEAR(onFive[0]->points[0].x, 4.0, 1e-12);
    EXPECT_NEAR(onFive[0]->points[1].x, 10.0, 1e-12);
    // Lines y = 0..10 give 11 parts, and the slit's line gives only one of them.
    EXPECT_EQ(set.result.parts().size(), 11u);
}

// ---- curves ----

TEST(HatchFillCurves, RingOfTwoCirclesGivesTwoSegmentsThroughTheHole) {
    auto contour = std::make_unique<DV_EntityContainer>(nullptr, true);
    // The centre sits at y = 0.5, so the bounding box starts at y = -4.5 and the first scan line
    // runs there.
    const DV_Vector c(0, 0.5);
    contour->addEntity(new DV_Circle(contour.get(), DV_CircleData(c, 5.0)));
    contour->addEntity(new DV_Circle(contour.get(), DV_CircleData(c, 2.2)));
    contour->computeBoundsDeep();
    DV_HatchData set = plainSet(1.0, 0.0);
    DV_HatchFillStats st;
    ASSERT_TRUE(set.generateFill(contour.get(), 0, &st));
    double expected = 0.0;
    int twoSegmentLines = 0;
    // Lines fall at dy = -5..5 from the centre; dy = ±5 only touch the outer circle, which leaves
    // 9 lines, and |dy| < 2.2 holds for dy = -2..2, the 5 lines split by the hole, so 9 + 5 = 14
    // segments.
    for (int k = 0; k <= 10; ++k) {
        const double dy = -5.0 + k; // scan lines from the box bottom, relative to the centre
        if (std::fabs(dy) < 5.0)
            expected += 2 * std::sqrt(25.0 - dy * dy);
        if (std::fabs(dy) < 2.2) {
            expected -= 2 * std::sqrt(2.2 * 2.2 - dy * dy);
            ++twoSegmentLines;
        }
    }
    EXPECT_EQ(twoSegmentLines, 5);
    EXPECT_EQ(st.segments, 9 + twoSegmentLines);
    EXPECT_NEAR(totals(set.result).length, expected, 1e-6);
    // Samples must lie in the annulus, with 1e-6 slack at both circles.
    expectInside(set.result, [&](const DV_Vector& p) {
        const double r = p.distanceTo(c);
        return r <= 5.0 + 1e-6 && r >= 2.2 - 1e-6;
    });
}

// The per-chunk narrowing of the edge list (band boxes, reach across the lines) must give
// exactly what cutting every line against every edge gives.
TEST(HatchFillRules, NarrowedEdgeListsCutLikeTheFullList) {
    // 720 vertices on a radius of 8 ± 1.5 with nine lobes give many edges in every band.
    Ring wavy;
    for (int i = 0; i < 720; ++i) {
        const double t = 2 * kPi * i / 720;
        const double r = 8 + 1.5 * std::sin(9 * t);
        wavy.push_back({r * std::cos(t), r * std::sin(t)});
    }
    // The clockwise rectangle inside acts as a hole.
    const std::vector<Ring> rings = {wavy, reversed(rect(-2, -1, 3, 2))};
    auto contour = makeContour(rings);
    // Angles are in radians, including a negative one and ones beyond a quarter turn.
    for (double angle : {0.0, 0.3, 0.9, 2.0, -1.2}) {
        DV_HatchData set = plainSet(0.07, angle);
        ASSERT_TRUE(set.generateFill(contour.get(), 0));

        // The reference cuts the same scan lines against every edge, without any narrowing.
        DV_HatchFill::ScanLines lines;
        ASSERT_TRUE(DV_HatchFill::makeScanLines(contour->getMin(), contour->getMax(), angle, 0.07,
                                                false, lines));
        std::vector<DV_HatchFill::Edge> edges;
        for (DV_Entity* e : *contour) {
            DV_HatchFill::Edge ed;
            ed.entity = e;
            ed.line = true;
            ed.seg = {e->startPoint(), e->endPoint()};
            edges.push_back(ed);
        }
        std::vector<const DV_HatchFill::Edge*> all;
        for (const auto& e : edges)
            all.push_back(&e);
        std::vector<DV_Vector> expected;
        for (std::size_t i = 0; i < lines.size(); ++i)
            DV_HatchFill::cutScanLine(lines.start(i), lines.end(i), all, expected);

        const auto& parts = set.result.parts();
        // Each part holds one pair of cut points, and the parts must equal the reference exactly,
        // not only within a tolerance.
        ASSERT_EQ(parts.size() * 2, expected.size()) << "angle " << angle;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].points[0], expected[2 * i]);
            EXPECT_EQ(parts[i].points[1], expected[2 * i + 1]);
        }
        expectInside(set.result, [&](const DV_Vector& p) { return insideRings(rings, p); });
    }
}

// ---- scan-line layout ----

struct LayoutCase {
    const char* name;
    double angleDeg;
    double spacing;
    bool average;
    std::size_t lines;
    double step; // distance between neighbouring offsets
};

class FillLayout : public ::testing::TestWithParam<LayoutCase> {};

// offsets hold each line's position across the fill direction, and the step between neighbours is
// checked.
TEST_P(FillLayout, OffsetsSpanTheBox) {
    const LayoutCase& c = GetParam();
    DV_HatchFill::ScanLines s;
    ASSERT_TRUE(DV_HatchFill::makeScanLines({0, 0}, {10, 10}, c.angleDeg * kPi / 180.0, c.spacing,
                                            c.average, s));
    ASSERT_EQ(s.size(), c.lines);
    for (std::size_t i = 1; i < s.size(); ++i)
        EXPECT_NEAR(s.offsets[i] - s.offsets[i - 1], c.step, 1e-9);
}

// Box 10 x 10: spacing 1 gives 11 lines; spacing 3 plain gives 0, 3, 6 and 9; averaged it keeps 4
// lines but spreads them (10 - 1e-5) / 3 apart; spacing 50 is larger than the range and keeps one
// line; at 90 degrees spacing 2 gives 6 lines along x.
INSTANTIATE_TEST_SUITE_P(
    Box10, FillLayout,
    ::testing::Values(LayoutCase{"WholeMillimetres", 0, 1.0, false, 11, 1.0},
                      LayoutCase{"AverageThreeSteps", 0, 3.0, true, 4, (10 - 1e-5) / 3},
                      LayoutCase{"PlainThreeSteps", 0, 3.0, false, 4, 3.0},
                      LayoutCase{"RangeShorterThanStepKeepsOneLine", 0, 50.0, true, 1, 0.0},
                      LayoutCase{"SteepStepAlongX", 90, 2.0, false, 6, 2.0}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

// A half turn gives the same parts with the same point order, not the reverse order.
TEST(HatchFillAngles, HalfTurnFillsLikeZero) {
    auto contour = makeContour({{{0, 0}, {7, 1}, {9, 8}, {2, 6}}});
    DV_HatchData a = plainSet(0.3, 0.0);
    DV_HatchData b = plainSet(0.3, kPi);
    ASSERT_TRUE(a.generateFill(contour.get(), 0));
    ASSERT_TRUE(b.generateFill(contour.get(), 0));
    ASSERT_EQ(a.result.parts().size(), b.result.parts().size());
    for (std::size_t i = 0; i < a.result.parts().size(); ++i)
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(a.result.parts()[i].points[k], b.result.parts()[i].points[k]);
}

// 330 degrees must give lines pointing at -30 degrees, the same family of lines as 150 degrees;
// 100 square units at spacing 0.5 give about 200 of length.
TEST(HatchFillAngles, ThreeThirtyFillsAtMinusThirty) {
    auto contour = makeContour({rect(0, 0, 10, 10)});
    DV_HatchData a = plainSet(0.5, 11 * kPi / 6);
    DV_HatchData b = plainSet(0.5, 5 * kPi / 6);
    ASSERT_TRUE(a.generateFill(contour.get(), 0));
    ASSERT_TRUE(b.generateFill(contour.get(), 0));
    for (const cb_part& p : a.result.parts()) {
        const DV_Vector d = p.points[1] - p.points[0];
        EXPECT_NEAR(std::atan2(d.y, d.x), -kPi / 6, 1e-9);
    }
    // Same direction as 150 degrees; both cover the square at the same density.
    EXPECT_NEAR(totals(a.result).length, 200.0, 2.0);
    EXPECT_NEAR(totals(b.result).length, 200.0, 2.0);
}

// With crossFill, pass 1 lays its lines at 90 degrees to those of pass 0.
TEST(HatchFillAngles, CrossFillSecondPassTurnsByNinety) {
    auto contour = makeContour({rect(0, 0, 10, 4)});
    DV_HatchData set = plainSet(1.0, 0.0);
    set.crossFill = true;
    ASSERT_TRUE(set.generateFill(contour.get(), 0));
    const std::size_t first = set.result.parts().size();
    // The second pass appends to the result instead of clearing it.
    ASSERT_TRUE(set.generateFill(contour.get(), 1));
    ASSERT_GT(set.result.parts().size(), first) << "the passes accumulate";
    for (std::size_t i = first; i < set.result.parts().size(); ++i) {
        const auto& p = set.result.parts()[i].points;
        EXPECT_NEAR(p[0].x, p[1].x, 1e-9) << "second pass lines are vertical";
    }
}

// ---- edges lying on scan lines, whatever the direction ----

// A turn of the fill direction that maps the contour onto itself must give the same lines:
// an edge lying on a scan line is marked on a counter-clockwise outline and left out on a
// clockwise one, at every such angle, not only where the rounding happens to favour it.
struct SymmetryCase {
    const char* name;
    Ring ring;
    double spacing;
    std::vector<double> anglesDeg;
    int segments;     // per angle
    double length;    // per angle; < 0: not checked
};

// gtest prints the parameter by its name instead of as a byte dump.
void PrintTo(const SymmetryCase& c, std::ostream* os) { *os << c.name; }

class Symmetry : public ::testing::TestWithParam<SymmetryCase> {};

// Each angle must give the same count and length; e.g. spacing 0.1 on the 10-wide square gives 101
// lines on the counter-clockwise outline and 99 on the clockwise one.
TEST_P(Symmetry, SameLinesAtEveryAngle) {
    const SymmetryCase& c = GetParam();
    auto contour = makeContour({c.ring});
    for (double deg : c.anglesDeg) {
        DV_HatchData set = plainSet(c.spacing, deg * kPi / 180.0);
        ASSERT_TRUE(set.generateFill(contour.get(), 0)) << deg;
        const Totals t = totals(set.result);
        EXPECT_EQ(t.parts, c.segments) << "angle " << deg;
        if (c.length >= 0.0) {
            EXPECT_NEAR(t.length, c.length, 1e-6) << "angle " << deg;
        }
        expectInside(set.result, [&](const DV_Vector& p) { return insideRings({c.ring}, p); });
    }
}

// Angles outside [0, 360) check that turns are normalised.
const std::vector<double> kQuarterTurns = {0, 90, 180, 270, -90, 360, 450};
const std::vector<double> kDiagonals = {45, 135, 225, 315, -45};
// The corners of the square turned by 45 degrees, listed counter-clockwise.
const Ring kDiamond = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};

// Worked example: spacing 0.5 on a 10-wide square gives 21 lines of 10, 210 in all, and 19 on the
// clockwise outline; the offset squares must match the ones at the origin.
INSTANTIATE_TEST_SUITE_P(
    Squares, Symmetry,
    ::testing::Values(
        SymmetryCase{"CounterClockwise_1", rect(0, 0, 10, 10), 1.0, kQuarterTurns, 11, 110.0},
        SymmetryCase{"Clockwise_1", reversed(rect(0, 0, 10, 10)), 1.0, kQuarterTurns, 9, 90.0},
        SymmetryCase{"CounterClockwise_05", rect(0, 0, 10, 10), 0.5, kQuarterTurns, 21, 210.0},
        SymmetryCase{"Clockwise_05", reversed(rect(0, 0, 10, 10)), 0.5, kQuarterTurns, 19,
                     190.0},
        SymmetryCase{"OffsetCounterClockwise_1", rect(0.3, 0.7, 10.3, 10.7), 1.0, kQuarterTurns,
                     11, 110.0},
        SymmetryCase{"OffsetClockwise_1", reversed(rect(0.3, 0.7, 10.3, 10.7)), 1.0,
                     kQuarterTurns, 9, 90.0},
        SymmetryCase{"OffsetCounterClockwise_05", rect(0.3, 0.7, 10.3, 10.7), 0.5,
                     kQuarterTurns, 21, 210.0},
        SymmetryCase{"OffsetClockwise_05", reversed(rect(0.3, 0.7, 10.3, 10.7)), 0.5,
                     kQuarterTurns, 19, 190.0},
        // A hundred steps of a spacing with no exact binary form: no drift may move the
        // last line off the far edge.
        SymmetryCase{"OffsetCounterClockwise_01", rect(0.3, 0.7, 10.3, 10.7), 0.1,
                     kQuarterTurns, 101, 1010.0},
        SymmetryCase{"OffsetClockwise_01", reversed(rect(0.3, 0.7, 10.3, 10.7)), 0.1,
                     kQuarterTurns, 99, 990.0},
        // Diagonal lines: no edge lies on a line; the orientation does not matter.
        SymmetryCase{"DiagonalCounterClockwise_1", rect(0, 0, 10, 10), 1.0, kDiagonals, 14, -1},
        SymmetryCase{"DiagonalClockwise_1", reversed(rect(0, 0, 10, 10)), 1.0, kDiagonals, 14,
                     -1},
        SymmetryCase{"DiagonalOffset_05", rect(0.3, 0.7, 10.3, 10.7), 0.5, kDiagonals, 28, -1},
        // The square turned by 45 degrees under diagonal lines 1/sqrt(2) apart: its edges
        // (x + y = 5 and 15, y - x = -5 and 5) lie on scan lines only up to rounding.
        SymmetryCase{"DiamondCounterClockwise", kDiamond, std::sqrt(0.5), kDiagonals, 11,
                     11 * std::sqrt(50.0)},
        SymmetryCase{"DiamondClockwise", reversed(kDiamond), std::sqrt(0.5), kDiagonals, 9,
                     9 * std::sqrt(50.0)}),
    [](const ::testing::TestParamInfo<SymmetryCase>& i) { return std::string(i.param.name); });

// The scan lines of a quarter turn lie exactly on the box's edges and run exactly along
// the axis, so an edge of the box is on the first and last line, not 1e-16 beside it.
struct AxisLayoutCase {
    const char* name;
    double angleDeg;
    double spacing;
    std::size_t lines;
};

void PrintTo(const AxisLayoutCase& c, std::ostream* os) { *os << c.name; }

class AxisLayout : public ::testing::TestWithParam<AxisLayoutCase> {};

// Positions are compared exactly; steep lines run along y and are spaced along x, and flat ones
// the other way round.
TEST_P(AxisLayout, FirstAndLastLineOnTheBoxEdges) {
    const AxisLayoutCase& c = GetParam();
    const DV_Vector lo(0.3, 0.7), hi(10.3, 10.7);
    DV_HatchFill::ScanLines s;
    ASSERT_TRUE(DV_HatchFill::makeScanLines(lo, hi, c.angleDeg * kPi / 180.0, c.spacing, false, s));
    ASSERT_EQ(s.size(), c.lines);
    const DV_Vector first = s.start(0), last = s.start(s.size() - 1);
    if (s.steep) {
        EXPECT_EQ(s.templateStart.x, s.templateEnd.x);
        EXPECT_EQ(first.x, lo.x);
        EXPECT_EQ(last.x, hi.x);
    } else {
        EXPECT_EQ(s.templateStart.y, s.templateEnd.y);
        EXPECT_EQ(first.y, lo.y);
        EXPECT_EQ(last.y, hi.y);
    }
    for (std::size_t i = 1; i < s.size(); ++i)
        EXPECT_NEAR(s.offsets[i] - s.offsets[i - 1], c.spacing, 1e-9);
}

// A range of 10 at spacing 0.1 gives 101 lines, at 0.25 gives 41 and at 1 gives 11.
INSTANTIATE_TEST_SUITE_P(
    QuarterTurns, AxisLayout,
    ::testing::Values(AxisLayoutCase{"Zero", 0, 0.1, 101}, AxisLayoutCase{"Ninety", 90, 0.1, 101},
                      AxisLayoutCase{"HalfTurn", 180, 0.1, 101},
                      AxisLayoutCase{"TwoSeventy", 270, 0.1, 101},
                      AxisLayoutCase{"MinusNinety", -90, 0.25, 41},
                      AxisLayoutCase{"FourFifty", 450, 1.0, 11}),
    [](const ::testing::TestParamInfo<AxisLayoutCase>& i) { return std::string(i.param.name); });

// However finely the work is chunked, a scan line lying on an edge up to rounding sees the
// edge's neighbours: many threads, one line per chunk at a quarter turn.
TEST(HatchFillRules, LineBesideAnEdgeByRoundingSeesTheNeighbours) {
    // A 10 x 10 counter-clockwise square at a quarter turn with spacing 1 gives the vertical lines
    // x = 0..10.
    auto contour = makeContour({rect(0, 0, 10, 10)});
    DV_HatchFill::ScanLines lines;
    ASSERT_TRUE(DV_HatchFill::makeScanLines(contour->getMin(), contour->getMax(), kPi / 2, 1.0,
                                            false, lines));
    // Push every line a rounding-sized step off its place, to the outside at the first.
    for (double& g : lines.offsets)
        g -= 7e-16;
    std::vector<DV_HatchFill::Edge> edges;
    for (DV_Entity* e : *contour) {
        DV_HatchFill::Edge ed;
        ed.entity = e;
        ed.line = true;
        ed.seg = {e->startPoint(), e->endPoint()};
        // lo and hi are the edge's bounding box, filled here, unlike for the edges handed to
        // cutScanLine in the earlier tests.
        ed.lo = DV_Vector::minimum(ed.seg.s, ed.seg.e);
        ed.hi = DV_Vector::maximum(ed.seg.s, ed.seg.e);
        edges.push_back(ed);
    }
    DV_HatchFill::SegmentList out;
    // cutLineMulti cuts all the lines against the edges, in chunks, into a list of segments.
    ASSERT_TRUE(DV_HatchFill::cutLineMulti(lines, edges, out));
    ASSERT_EQ(out.size(), 11u) << "the edges x = 0 and x = 10 of a counter-clockwise square";
    // The first and last lines still hit the box edges x = 0 and x = 10 despite the shift.
    EXPECT_NEAR(out.front()[0].x, 0.0, 1e-12);
    EXPECT_NEAR(out.back()[0].x, 10.0, 1e-12);
}

// ---- marking orders ----

struct OrderCase {
    const char* name;
    int mode;
    int parts;
    std::vector<int> pointsPerPart; // checked when not empty
};

class Orders : public ::testing::TestWithParam<OrderCase> {};

// U shape at spacing 1: lines y = 0..3 cross the whole base (y = 3 as in the edge-on-line test)
// and y = 4..9 cross both arms, so 4 + 6 × 2 = 16 segments.
TEST_P(Orders, UShapeOpeningUpwards) {
    const OrderCase& c = GetParam();
    auto contour = makeContour({{{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}}});
    DV_HatchData set = plainSet(1.0, 0.0);
    // Modes follow the table names: 0 one-way, 1 two-way, 2 bow with joins, 3 optimised bow.
    set.fillMode = c.mode;
    ASSERT_TRUE(set.generateFill(contour.get(), 0));
    const auto& parts = set.result.parts();
    // Mode 2 adds 9 join parts; mode 3 joins each arm into one polyline: the right arm's 6 lines
    // give 12 points, and the left arm's 6 lines plus the 4 base lines give 20.
    ASSERT_EQ(int(parts.size()), c.parts);
    if (!c.pointsPerPart.empty()) {
        ASSERT_EQ(parts.size(), c.pointsPerPart.size());
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(int(parts[i].points.size()), c.pointsPerPart[i]);
    }
    // Direction rules.
    if (c.mode == 0) {
        for (const cb_part& p : parts)
            EXPECT_LT(p.points[0].x, p.points[1].x);
    }
    if (c.mode == 1) {
        EXPECT_LT(parts[0].points[0].x, parts[0].points[1].x);
        EXPECT_GT(parts[1].points[0].x, parts[1].points[1].x) << "second scan line runs back";
    }
    if (c.mode == 3) {
        // The second pass: the right arm from the top down, as one zigzag.
        const auto& v = parts[1].points.getVector();
        EXPECT_EQ(v.front(), DV_Vector(6, 9));
        EXPECT_EQ(v[1], DV_Vector(9, 9));
        EXPECT_EQ(v[2], DV_Vector(9, 8));
        EXPECT_EQ(v.back(), DV_Vector(6, 4));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Orders,
    ::testing::Values(OrderCase{"OneWay", 0, 16, {}}, OrderCase{"TwoWay", 1, 16, {}},
                      OrderCase{"BowJoinsNeighbours", 2, 16 + 9, {}},
                      OrderCase{"OptimizedBowOnePolylinePerArm", 3, 2, {20, 12}}),
    [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

TEST(HatchFillOrders, BowSkipsJoinsWiderThanTwoAndAHalfSpacings) {
    // Two lines 1 apart; the return leg is 3 long at spacing 1 -> no join, at 2 -> a join.
    DV_HatchFill::SegmentList segs = {{{0, 0}, {10, 0}}, {{0, 1}, {7, 1}}};
    DV_Combine far, near;
    // pushSegments takes the segments, the mode, the spacing, a pen and the target; the join from
    // (10,0) to (7,1) is longer than 2.5 at spacing 1 but shorter than 5 at spacing 2.
    DV_HatchFill::pushSegments(segs, DV2::FillBowShaped, 1.0, 4, far);
    DV_HatchFill::pushSegments(segs, DV2::FillBowShaped, 2.0, 4, near);
    EXPECT_EQ(far.parts().size(), 2u);
    ASSERT_EQ(near.parts().size(), 3u);
    EXPECT_EQ(near.parts()[1].points[0], DV_Vector(10, 0));
    EXPECT_EQ(near.parts()[1].points[1], DV_Vector(7, 1));
    // The pen argument is stored on every part.
    EXPECT_EQ(near.parts()[0].pen, 4);
}

// ---- refusals ----

struct RefusalCase {
    const char* name;
    Ring ring;
    double spacing;
    double angle;
    const char* message;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// The result is seeded with one part, so a refusal can be seen to leave it alone.
TEST_P(Refusals, ReturnFalseLogAndLeaveResult) {
    const RefusalCase& c = GetParam();
    auto contour = makeContour({c.ring});
    DV_HatchData set = plainSet(c.spacing, c.angle);
    set.result.addPointList(DV_VectorSolutions({{0, 0}, {1, 1}}), 2);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(set.generateFill(contour.get(), 0));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_EQ(set.result.parts().size(), 1u);
}

const char* const kSize = "DV_Hatch::update: contour size too large or pattern size too small";
const char* const kLen = "DV_Hatch::update: len too large or too small";

// At spacing 1e-6 the 10-wide box would need ten million lines, and at 1e-8 the ratio of range to
// spacing reaches 1e9; the flat and steep slits have no extent along the scan lines.
INSTANTIATE_TEST_SUITE_P(
    Bad, Refusals,
    ::testing::Values(
        RefusalCase{"ZeroSpacing", rect(0, 0, 10, 10), 0.0, 0.0, kSize},
        RefusalCase{"NegativeSpacing", rect(0, 0, 10, 10), -1.0, 0.0, kSize},
        RefusalCase{"NaNSpacing", rect(0, 0, 10, 10), std::nan(""), 0.0, kSize},
        RefusalCase{"InfiniteSpacing", rect(0, 0, 10, 10), HUGE_VAL, 0.0, kSize},
        RefusalCase{"NaNAngle", rect(0, 0, 10, 10), 1.0, std::nan(""), kLen},
        RefusalCase{"ZeroWidthFlat", {{5, 0}, {5, 10}}, 1.0, 0.0, kLen},
        RefusalCase{"ZeroHeightSteep", {{0, 5}, {10, 5}}, 1.0, kPi / 2, kLen},
        RefusalCase{"MoreThanAMillionLines", rect(0, 0, 10, 10), 1e-6, 0.0, kSize},
        RefusalCase{"AboveTheHundredMillionRatio", rect(0, 0, 10, 10), 1e-8, 0.0, kSize}),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

// An empty container and a null pointer are both refused; stderr is captured only to keep the log
// quiet.
TEST(HatchFillRefusals, EmptyContourIsRefused) {
    DV_EntityContainer empty(nullptr, true);
    DV_HatchData set = plainSet(1.0, 0.0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(set.generateFill(&empty, 0));
    EXPECT_FALSE(set.generateFill(nullptr, 0));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(set.result.parts().empty());
}

// ---- margin, contour pass and the contour itself ----

std::unique_ptr<DV_EntityContainer> squarePolyline(int pen) {
    // One closed polyline in the given pen, instead of separate lines.
    auto c = std::make_unique<DV_EntityContainer>(nullptr, true);
    auto* pl = new DV_Polyline(c.get());
    for (const DV_Vector& v : rect(0, 0, 10, 10))
        pl->addVertex(v);
    pl->setClosed(true);
    pl->setPenIndex(pen);
    c->addEntity(pl);
    c->computeBoundsDeep();
    return c;
}

TEST(HatchFillMargin, HalfMillimetreMarginFillsTheInnerSquare) {
    auto contour = squarePolyline(7);
    DV_HatchData set = plainSet(1.0, 0.0);
    // The margin shrinks the square to 0.5..9.5 before it is filled.
    set.margin = 0.5;
    set.edgeRound = true;
    set.penNumber = 3;
    DV_HatchFillStats st;
    ASSERT_TRUE(set.generateFill(contour.get(), 0, &st));
    const auto& parts = set.result.parts();
    ASSERT_EQ(st.segments, 9);
    for (int i = 0; i < st.segments; ++i) {
        const auto& p = parts[std::size_t(i)].points;
        EXPECT_NEAR(p[0].x, 0.5, 1e-6);
        EXPECT_NEAR(p[1].x, 9.5, 1e-6);
        EXPECT_EQ(parts[std::size_t(i)].pen, 3);
    }
    // Behind the lines: the 9 x 9 contour in the set's pen.
    ASSERT_GT(parts.size(), std::size_t(st.segments));
    DV_Vector lo(1e10, 1e10), hi(-1e10, -1e10);
    for (std::size_t i = std::size_t(st.segments); i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].pen, 3);
        for (const DV_Vector& v : parts[i].points) {
            lo = DV_Vector::minimum(lo, v);
            hi = DV_Vector::maximum(hi, v);
        }
    }
    EXPECT_NEAR(lo.x, 0.5, 1e-6);
    EXPECT_NEAR(hi.y, 9.5, 1e-6);
    // The contour itself is neither offset nor re-penned.
    EXPECT_NEAR(contour->getMin().x, 0.0, 1e-12);
    // firstEntity is the polyline, and it is iterated as a container of its segments.
    for (DV_Entity* e : *static_cast<DV_EntityContainer*>(contour->firstEntity()))
        EXPECT_EQ(e->penIndex(), 7);
}

// With no margin, edgeRound appends the four square edges as parts after the fill lines, in the
// set's pen.
TEST(HatchFillContour, EdgeRoundWithoutMarginKeepsTheContourPens) {
    auto contour = makeContour({rect(0, 0, 10, 10)}, 7);
    DV_HatchData set = plainSet(1.0, 0.0);
    set.edgeRound = true;
    set.penNumber = 3;
    DV_HatchFillStats st;
    ASSERT_TRUE(set.generateFill(contour.get(), 0, &st));
    const auto& parts = set.result.parts();
    ASSERT_EQ(parts.size(), std::size_t(st.segments) + 4);
    for (std::size_t i = std::size_t(st.segments); i < parts.size(); ++i)
        EXPECT_EQ(parts[i].pen, 3);
    for (DV_Entity* e : *contour)
        EXPECT_EQ(e->penIndex(), 7);
}

// A negative penNumber falls back to the result's own pen index.
TEST(HatchFillContour, NegativePenTakesTheResultsOwnPen) {
    auto contour = makeContour({rect(0, 0, 4, 4)});
    DV_HatchData set = plainSet(1.0, 0.0);
    set.penNumber = -1;
    set.result.setPenIndex(9);
    ASSERT_TRUE(set.generateFill(contour.get(), 0));
    ASSERT_FALSE(set.result.parts().empty());
    for (const cb_part& p : set.result.parts())
        EXPECT_EQ(p.pen, 9);
}

// ---- threads and events ----

class EventProbe : public QObject {
public:
    bool seen = false;
    // Marks a User event as delivered and consumes it.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            seen = true;
            return true;
        }
        return QObject::event(e);
    }
};

TEST(HatchFillThreads, NoGuiEventsAreProcessedDuringAFill) {
    // Lets waiting code process events; the fill must still not deliver the posted one.
    ParaResult::setProcessEventsWhileWaiting(true);
    EventProbe probe;
    QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
    // Enough lines that the wait loop runs many times.
    auto contour = makeContour({{{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}});
    // At spacing 0.0002 the box, at least 10 wide across the lines, needs more than 50000 of them.
    DV_HatchData set = plainSet(0.0002, 0.3);
    ASSERT_TRUE(set.generateFill(contour.get(), 0));
    EXPECT_FALSE(probe.seen) << "the event loop ran inside the fill";
    ParaResult::setProcessEventsWhileWaiting(false);
    // Delivering the event only now shows that it was pending the whole time.
    QCoreApplication::processEvents();
    EXPECT_TRUE(probe.seen);
}

TEST(HatchFillThreads, ChunkedCutKeepsScanLineOrder) {
    auto contour = makeContour({rect(0, 0, 10, 10)});
    // Spacing 0.01 over 10 gives 1001 lines; y must rise strictly from part to part, so chunks are
    // joined in scan-line order.
    DV_HatchData set = plainSet(0.01, 0.0);
    ASSERT_TRUE(set.generateFill(contour.get(), 0));
    const auto& parts = set.result.parts();
    ASSERT_EQ(parts.size(), 1001u);
    for (std::size_t i = 1; i < parts.size(); ++i)
        ASSERT_LT(parts[i - 1].points[0].y, parts[i].points[0].y);
}

// ---- the record ----

TEST(HatchData, DefaultsAndPatternConstructor) {
    DV_HatchData d;
    EXPECT_FALSE(d.enable);
    EXPECT_TRUE(d.enableContour);
    EXPECT_DOUBLE_EQ(d.spacing, 0.05);
    EXPECT_TRUE(d.averageFill);
    EXPECT_EQ(d.passCount, 1);
    // The pattern constructor takes a solid flag, scale, angle and pattern name, sets spacing to 0
    // and averageFill off, and streaming prints the name in parentheses.
    DV_HatchData p(true, 2.0, 0.5, "ANSI31");
    EXPECT_TRUE(p.solid);
    EXPECT_DOUBLE_EQ(p.scale, 2.0);
    EXPECT_DOUBLE_EQ(p.angle, 0.5);
    EXPECT_DOUBLE_EQ(p.spacing, 0.0);
    EXPECT_FALSE(p.averageFill);
    std::ostringstream os;
    os << p;
    EXPECT_EQ(os.str(), "(ANSI31)");
}

TEST(HatchData, CopyOwnsItsOwnResult) {
    auto contour = makeContour({rect(0, 0, 4, 4)});
    DV_HatchData a = plainSet(1.0, 0.0);
    ASSERT_TRUE(a.generateFill(contour.get(), 0));
    // The 4 x 4 square at spacing 1 gives 5 lines, y = 0..4, all kept on a counter-clockwise
    // outline.
    DV_HatchData b = a;
    // Clearing a afterwards must leave b's copy as it was.
    a.result.clearParts();
    EXPECT_EQ(b.result.parts().size(), 5u);
}

TEST(HatchData, LaserParamGroupsRoundTripAndKeepValuesOnBadText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // Values are written as text, including one that is not a number.
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/enable", "0"); // the log stays on standard error
        ini.setValue("hatch2/enable", "1");
        ini.setValue("hatch2/crossFill", "true");
        ini.setValue("hatch2/spacing", "0.1");
        ini.setValue("hatch2/margin", "abc");
        ini.setValue("hatch2/fillMode", "3");
        ini.setValue("hatch2/penNumber", "12");
    }
    // The system reads its settings from the temporary directory.
    DV_System* sys = DV_System::instance();
    ASSERT_TRUE(sys->init("VX-CAD", "1.5.8.9", "VX-CAD", dir.path()));
    DV_HatchData d;
    // Preset so that the unreadable margin can be seen to keep this value.
    d.margin = 0.25;
    d.readLaserParams("hatch2");
    EXPECT_TRUE(d.enable);
    EXPECT_TRUE(d.crossFill);
    EXPECT_DOUBLE_EQ(d.spacing, 0.1);
    EXPECT_DOUBLE_EQ(d.margin, 0.25) << "unreadable text keeps the value";
    EXPECT_EQ(d.fillMode, 3);
    EXPECT_EQ(d.penNumber, 12);
    EXPECT_TRUE(d.averageFill) << "absent key keeps the value";

    d.angle = 0.7;
    d.rotateAngle = -0.125;
    d.edgeRound = true;
    // The written values are read back into a fresh record.
    d.writeLaserParams("hatch3");
    DV_HatchData e;
    e.readLaserParams("hatch3");
    EXPECT_DOUBLE_EQ(e.angle, 0.7);
    EXPECT_DOUBLE_EQ(e.rotateAngle, -0.125);
    EXPECT_TRUE(e.edgeRound);
    EXPECT_DOUBLE_EQ(e.spacing, 0.1);
    EXPECT_EQ(e.penNumber, 12);
    // Flushes the settings.
    sys->sync();
}

} // namespace
