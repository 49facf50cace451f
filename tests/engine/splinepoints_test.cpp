/*
 * Unit tests for NQ_SplinePoints, a curve made of quadratic pieces, built either from fit points
 * it must pass through or from control points whose midpoints join the pieces. Each test builds a
 * curve with fromFit or fromControl, which call update() so that control points, bounds and length
 * exist before any check. Parameterized suites run case tables for solving, segment lookup,
 * single-quadratic math, bounds, sampling, nearest points and intersections. Plain tests cover
 * editing, cloning, transforms, cutting, offsets and drawing. The drawing tests route a painter
 * and a view into one shared DrawState that records every path and every pen line type.
 */
#include "engine/entities/nq_splinepoints.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_linetypepattern.h"
#include "tests/engine/draw_fakes.h"

namespace {

using Pts = std::vector<DV_Vector>;
using SP = NQ_SplinePoints;

// Builds a curve in fit-point mode (second flag false) and runs update(); without update() the
// control points stay empty, as AddPointRules shows.
std::unique_ptr<SP> fromFit(const Pts& fit, bool closed = false) {
    NQ_SplinePointsData d(closed, false);
    d.fitPoints = fit;
    auto s = std::make_unique<SP>(nullptr, d);
    s->update();
    return s;
}

// The same in control-point mode, where the given points are the control points themselves.
std::unique_ptr<SP> fromControl(const Pts& cps, bool closed = false) {
    NQ_SplinePointsData d(closed, true);
    d.controlPoints = cps;
    auto s = std::make_unique<SP>(nullptr, d);
    s->update();
    return s;
}

// Also requires the valid flag, so an invalid result never passes on its coordinates alone.
void expectNear(const DV_Vector& a, const DV_Vector& b, double tol = 1e-9) {
    EXPECT_TRUE(a.valid) << "invalid vector";
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// Reference arc length by Simpson's rule on the speed.
double numericLength(const DV_Vector& S, const DV_Vector& C, const DV_Vector& E, double t0, double t1) {
    // Composite Simpson's rule over 4000 intervals on the speed |2(1−t)(C−S) + 2t(E−C)|. It does
    // not use SP::quadLength, so it can check it.
    auto speed = [&](double t) {
        const DV_Vector d = (C - S) * (2 * (1 - t)) + (E - C) * (2 * t);
        return std::hypot(d.x, d.y);
    };
    const int n = 4000;
    const double h = (t1 - t0) / n;
    double sum = speed(t0) + speed(t1);
    for (int i = 1; i < n; ++i)
        sum += speed(t0 + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

// ---- control points from fit points ----

struct SolveCase {
    std::string name;
    Pts fit;
    bool closed;
    // Expected number of control points after solving; expectedControl, when given, is compared
    // from its first entry.
    int controlCount;
    Pts expectedControl;  // checked when not empty
};

// In open_three_symmetric the middle fit point is hit at t = 0.5: 0.25(0,0) + 0.5(10,20) +
// 0.25(20,0) = (10,10). A repeated fit point is dropped, so open_three_middle_on_start falls to
// two control points and open_with_repeated_point to four. A closing point equal to the first is
// dropped as well.
std::vector<SolveCase> solveCases() {
    return {
        {"open_none", {}, false, 0, {}},
        {"open_one", {{1, 2}}, false, 1, {{1, 2}}},
        {"open_two", {{0, 0}, {3, 4}}, false, 2, {{0, 0}, {3, 4}}},
        {"open_three_symmetric", {{0, 0}, {10, 10}, {20, 0}}, false, 3, {{0, 0}, {10, 20}, {20, 0}}},
        {"open_three_middle_on_start", {{0, 0}, {0, 0}, {20, 0}}, false, 2, {{0, 0}, {20, 0}}},
        {"open_four", {{0, 0}, {10, 10}, {20, 0}, {30, 10}}, false, 4, {}},
        {"open_many", {{0, 0}, {5, 8}, {12, 9}, {20, 3}, {26, -4}, {35, 0}, {41, 7}}, false, 7, {}},
        {"open_with_repeated_point", {{0, 0}, {5, 8}, {5, 8}, {12, 9}, {20, 3}}, false, 4, {}},
        {"closed_one", {{1, 1}}, true, 1, {{1, 1}}},
        {"closed_two", {{1, 1}, {4, 5}}, true, 2, {{1, 1}, {4, 5}}},
        {"closed_three", {{0, 0}, {10, 0}, {5, 8}}, true, 3, {}},
        {"closed_square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 4, {}},
        {"closed_last_equals_first", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true, 4, {}},
    };
}

class SplinePointsSolve : public ::testing::TestWithParam<SolveCase> {};

TEST_P(SplinePointsSolve, CurvePassesThroughFitPoints) {
    const SolveCase& c = GetParam();
    auto s = fromFit(c.fit, c.closed);
    const Pts& cp = s->getControlPoints();
    ASSERT_EQ(int(cp.size()), c.controlCount);
    for (std::size_t i = 0; i < c.expectedControl.size(); ++i)
        expectNear(cp[i], c.expectedControl[i]);
    for (const DV_Vector& v : cp) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_TRUE(v.valid);
    }
    // The check that the curve passes within 1e-8 of each fit point runs only when there is a
    // piece: two control points for an open curve, three for a closed one.
    const bool hasCurve = c.closed ? cp.size() >= 3 : cp.size() >= 2;
    if (hasCurve) {
        for (const DV_Vector& f : c.fit)
            EXPECT_NEAR(s->getDistanceToPoint(f), 0.0, 1e-8) << f;
    }
    if (c.closed && cp.size() >= 3) {
        // the solved control points are not the fit points themselves
        EXPECT_GT(cp[0].distanceTo(c.fit[0]), 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SplinePointsSolve, ::testing::ValuesIn(solveCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SplinePoints, FitPointOfThreePassesAtItsParameter) {
    auto s = fromFit({{0, 0}, {10, 10}, {20, 0}});
    // The solved control point (10,20) puts the middle fit point at t = 0.5, and the whole length
    // is that one quadratic's length.
    expectNear(SP::quadPointAt({0, 0}, {10, 20}, {20, 0}, 0.5), {10, 10});
    EXPECT_NEAR(s->length(), SP::quadLength({0, 0}, {10, 20}, {20, 0}, 0, 1), 1e-12);
}

TEST(SplinePoints, FourFitPointsUseWeightedEndParameters) {
    // with the end weights, P1 lies on segment 1 at t0 = d01 / (d01 + 0.5 d12)
    const Pts fit = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    auto s = fromFit(fit);
    DV_Vector S, C, E;
    // segmentAt returns 3 when it fills the start, control and end of a quadratic piece; piece
    // indices start at 1.
    ASSERT_EQ(s->segmentAt(1, S, C, E), 3);
    const double d01 = fit[0].distanceTo(fit[1]), d12 = fit[1].distanceTo(fit[2]);
    // Here d01 = d12 = d23 = √200, so fit[1] sits at t = 1/1.5 ≈ 0.667 on segment 1.
    expectNear(SP::quadPointAt(S, C, E, d01 / (d01 + 0.5 * d12)), fit[1], 1e-9);
    ASSERT_EQ(s->segmentAt(2, S, C, E), 3);
    const double d23 = fit[2].distanceTo(fit[3]);
    // The weighting is mirrored at the other end: fit[2] sits at t = 1/(1 + 2) ≈ 0.333 on segment
    // 2.
    expectNear(SP::quadPointAt(S, C, E, d12 / (d12 + 2 * d23)), fit[2], 1e-9);
}

// ---- editing ----

TEST(SplinePoints, AddPointRules) {
    SP s(nullptr, NQ_SplinePointsData(false, false));
    s.removeLastPoint();  // nothing there: no effect
    // A point equal to the last one, or only 1e-11 away from it, is refused; a point 1 away is
    // taken.
    EXPECT_TRUE(s.addPoint({0, 0}));
    EXPECT_FALSE(s.addPoint({0, 0}));
    EXPECT_FALSE(s.addPoint({1e-11, 0}));
    EXPECT_TRUE(s.addPoint({1, 0}));
    EXPECT_EQ(s.getData().fitPoints.size(), 2u);
    EXPECT_TRUE(s.getControlPoints().empty());  // no update yet
    // Bounds also wait for update(): before it, getMin() is invalid.
    EXPECT_FALSE(s.getMin().valid);
    s.update();
    EXPECT_EQ(s.controlPointCount(), 2u);
    s.removeLastPoint();
    EXPECT_EQ(s.getData().fitPoints.size(), 1u);

    auto c = fromControl({{0, 0}, {5, 5}, {10, 0}});
    // In control mode addPoint refuses and the curve keeps its three control points;
    // appendControlPoint below extends it instead.
    EXPECT_FALSE(c->addPoint({20, 20}));
    c->update();
    EXPECT_EQ(c->controlPointCount(), 3u);
    EXPECT_EQ(c->referencePoints().size(), 3u);
    // In control mode the editable points are the control-point vector itself: both calls return
    // the same address.
    EXPECT_EQ(&c->editablePoints(), &c->getControlPoints());
    EXPECT_EQ(c->startPoint(), DV_Vector(0, 0));
    c->appendControlPoint({20, 0});
    EXPECT_EQ(c->endPoint(), DV_Vector(20, 0));
}

TEST(SplinePoints, CloneCopiesWithNewId) {
    auto s = fromFit({{0, 0}, {10, 10}, {20, 0}, {30, 5}});
    s->getData().useControlPoints = false;
    // The clone gets a fresh id but the same type, control points and bounds.
    std::unique_ptr<DV_Entity> c(s->clone());
    EXPECT_NE(c->getId(), s->getId());
    EXPECT_EQ(c->entityType(), DV2::EntitySplinePoints);
    EXPECT_TRUE(c->isCurve());
    EXPECT_EQ(static_cast<SP*>(c.get())->getControlPoints().size(), s->getControlPoints().size());
    EXPECT_DOUBLE_EQ(c->getMax().x, s->getMax().x);
    std::ostringstream os;
    os << *s;
    // The stream form carries only the closed flag, printed as 0 for this open curve.
    EXPECT_EQ(os.str(), " SplinePoints: ( closed: 0)\n");
}

// ---- curve model ----

struct SegCase {
    std::string name;
    Pts cps;
    bool closed;
    // Piece index, starting at 1.
    int k;
    // Expected return of segmentAt: 0 for no piece, 1 when only S is filled, 2 for a straight
    // piece from S to E, 3 for a quadratic S, C, E.
    int kind;
    DV_Vector S, C, E;
};

std::vector<SegCase> segCases() {
    // Five open control points give three pieces joined at the midpoints of the interior control
    // points: (15,5) between pieces 1 and 2, and (25,5) between pieces 2 and 3. The first and last
    // control points stay the ends.
    const Pts five = {{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 0}};
    // A closed curve of three control points has three pieces, each running from one midpoint
    // around a control point to the next; piece 1 goes from mid(C2,C0) = (5,5) around C0 to
    // mid(C0,C1) = (5,0). Index 0, an index past the last piece, and a closed pair all give 0.
    // Three open points still give their single quadratic for k = 4, and two give a line for k =
    // 7.
    return {
        {"open_empty", {}, false, 1, 0, {}, {}, {}},
        {"open_k0", five, false, 0, 0, {}, {}, {}},
        {"open_one", {{1, 1}}, false, 1, 1, {1, 1}, {}, {}},
        {"open_two", {{0, 0}, {5, 0}}, false, 7, 2, {0, 0}, {}, {5, 0}},
        {"open_three_any_k", {{0, 0}, {5, 5}, {10, 0}}, false, 4, 3, {0, 0}, {5, 5}, {10, 0}},
        {"open_first", five, false, 1, 3, {0, 0}, {10, 0}, {15, 5}},
        {"open_middle", five, false, 2, 3, {15, 5}, {20, 10}, {25, 5}},
        {"open_last", five, false, 3, 3, {25, 5}, {30, 0}, {40, 0}},
        {"open_beyond_last", five, false, 5, 0, {}, {}, {}},
        {"closed_two", {{0, 0}, {5, 0}}, true, 1, 0, {}, {}, {}},
        {"closed_first", {{0, 0}, {10, 0}, {10, 10}}, true, 1, 3, {5, 5}, {0, 0}, {5, 0}},
        {"closed_last", {{0, 0}, {10, 0}, {10, 10}}, true, 3, 3, {10, 5}, {10, 10}, {5, 5}},
        {"closed_out_of_range", {{0, 0}, {10, 0}, {10, 10}}, true, 4, 0, {}, {}, {}},
    };
}

class SplinePointsSegments : public ::testing::TestWithParam<SegCase> {};

TEST_P(SplinePointsSegments, SegmentAt) {
    const SegCase& c = GetParam();
    auto s = fromControl(c.cps, c.closed);
    DV_Vector S, C, E;
    // Only the outputs that the returned kind marks as filled are compared.
    ASSERT_EQ(s->segmentAt(c.k, S, C, E), c.kind);
    if (c.kind >= 1)
        expectNear(S, c.S);
    if (c.kind == 3)
        expectNear(C, c.C);
    if (c.kind >= 2)
        expectNear(E, c.E);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplinePointsSegments, ::testing::ValuesIn(segCases()),
                         [](const auto& info) { return info.param.name; });

// ---- one quadratic segment ----

struct QuadCase {
    std::string name;
    DV_Vector S, C, E;
};

// evenly_spaced_line has constant speed, and collinear_uneven slows down along a straight line.
// collinear_doubling_back stops at t = 2/3, where 2(1−t)(10,0) + 2t(−5,0) is zero, and then turns
// back, which stresses the length inverse.
std::vector<QuadCase> quadCases() {
    return {
        {"arch", {0, 0}, {10, 20}, {20, 0}},
        {"skewed", {0, 0}, {30, 2}, {5, 10}},
        {"tiny", {0, 0}, {1e-3, 2e-3}, {2e-3, 0}},
        {"evenly_spaced_line", {0, 0}, {5, 5}, {10, 10}},
        {"collinear_uneven", {0, 0}, {8, 0}, {10, 0}},
        {"collinear_doubling_back", {0, 0}, {10, 0}, {5, 0}},
    };
}

class SplinePointsQuad : public ::testing::TestWithParam<QuadCase> {};

TEST_P(SplinePointsQuad, LengthAndItsInverse) {
    const QuadCase& c = GetParam();
    const double total = SP::quadLength(c.S, c.C, c.E, 0, 1);
    // The tolerance scales with the length (1e-7 relative plus 1e-7 absolute), so the tiny case is
    // held to nearly absolute accuracy.
    EXPECT_NEAR(total, numericLength(c.S, c.C, c.E, 0, 1), 1e-7 * (1 + total));
    EXPECT_NEAR(SP::quadLength(c.S, c.C, c.E, 0.25, 0.8), numericLength(c.S, c.C, c.E, 0.25, 0.8),
                1e-7 * (1 + total));
    // quadParamAtLength must return a parameter in [t0, 1] whose length from t0 is the asked
    // fraction of what remains. On the symmetric arch, f = 0.5 from t0 = 0 gives t = 0.5.
    for (double f : {0.1, 0.37, 0.5, 0.93}) {
        for (double t0 : {0.0, 0.2}) {
            const double want = f * SP::quadLength(c.S, c.C, c.E, t0, 1);
            const double t = SP::quadParamAtLength(c.S, c.C, c.E, t0, want);
            EXPECT_GE(t, t0 - 1e-9);
            EXPECT_LE(t, 1 + 1e-9);
            EXPECT_NEAR(SP::quadLength(c.S, c.C, c.E, t0, t), want, 1e-7 * (1 + total))
                << "f=" << f << " t0=" << t0;
        }
    }
}

TEST_P(SplinePointsQuad, SubControlReproducesThePiece) {
    const QuadCase& c = GetParam();
    const double a = 0.2, b = 0.7;
    // Control point of the piece between parameters a and b. Together with the points at a and b,
    // it must redraw that piece, matching the original at a + (b − a)u.
    const DV_Vector sc = SP::quadSubControl(c.S, c.C, c.E, a, b);
    const DV_Vector s0 = SP::quadPointAt(c.S, c.C, c.E, a), s1 = SP::quadPointAt(c.S, c.C, c.E, b);
    for (double u : {0.0, 0.3, 0.5, 1.0})
        expectNear(SP::quadPointAt(s0, sc, s1, u), SP::quadPointAt(c.S, c.C, c.E, a + (b - a) * u), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Segments, SplinePointsQuad, ::testing::ValuesIn(quadCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SplinePoints, TangentOfASegment) {
    // At t = 0.5 the derivative 2(0.5)(10,20) + 2(0.5)(10,−20) = (20,0) normalizes to (1,0). At t
    // = 0 it is 2(10,20), giving (1,2)/√5.
    expectNear(SP::quadTangentAt({0, 0}, {10, 20}, {20, 0}, 0.5), {1, 0});
    expectNear(SP::quadTangentAt({0, 0}, {10, 20}, {20, 0}, 0.0), DV_Vector(1, 2) / std::sqrt(5.0));
    expectNear(SP::quadTangentAt({0, 0}, {5, 0}, {10, 0}, 0.3), {1, 0});
    // Three equal points have zero derivative everywhere, so there is no direction.
    EXPECT_FALSE(SP::quadTangentAt({1, 1}, {1, 1}, {1, 1}, 0.3).valid);
    // a cusp: the derivative vanishes at the turn
    EXPECT_FALSE(SP::quadTangentAt({0, 0}, {10, 0}, {0, 0}, 0.5).valid);
}

// ---- bounds and length ----

struct BoundsCase {
    std::string name;
    Pts cps;
    bool closed;
    // Whether getMin() should be valid; lo and hi are checked only when it is.
    bool valid;
    DV_Vector lo, hi;
    double length;
};

// The arch's box tops out at its apex y = 10, not at the control point's 20, so the bounds follow
// the curve rather than the control hull. The closed square is four congruent corner pieces like
// (0,5), (0,0), (5,0), each touching the box at an edge midpoint. A closed curve of one point has
// no box, while a closed pair has a box but no length.
std::vector<BoundsCase> boundsCases() {
    return {
        {"empty", {}, false, false, {}, {}, 0},
        {"open_one", {{3, 4}}, false, true, {3, 4}, {3, 4}, 0},
        {"closed_one", {{3, 4}}, true, false, {}, {}, 0},
        {"open_two", {{5, 0}, {0, 4}}, false, true, {0, 0}, {5, 4}, std::sqrt(41.0)},
        {"closed_two", {{5, 0}, {0, 4}}, true, true, {0, 0}, {5, 4}, 0},
        {"arch_interior_extreme", {{0, 0}, {10, 20}, {20, 0}}, false, true, {0, 0}, {20, 10},
         SP::quadLength({0, 0}, {10, 20}, {20, 0}, 0, 1)},
        {"closed_square_controls", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, true, {0, 0},
         {10, 10}, 4 * SP::quadLength({0, 5}, {0, 0}, {5, 0}, 0, 1)},
    };
}

class SplinePointsBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(SplinePointsBounds, ExactBoxAndLength) {
    const BoundsCase& c = GetParam();
    auto s = fromControl(c.cps, c.closed);
    EXPECT_EQ(s->getMin().valid, c.valid);
    if (c.valid) {
        expectNear(s->getMin(), c.lo);
        expectNear(s->getMax(), c.hi);
    }
    // The length is checked within 1e-9, including 0 for the cases without a piece.
    EXPECT_NEAR(s->length(), c.length, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplinePointsBounds, ::testing::ValuesIn(boundsCases()),
                         [](const auto& info) { return info.param.name; });

// ---- sampling ----

struct SampleCase {
    std::string name;
    double step;
    bool limit;
    // Inclusive bounds on the number of samples.
    std::size_t minCount, maxCount;
};

class SplinePointsSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SplinePointsSampling, CountsStayBounded) {
    const SampleCase& c = GetParam();
    // Five fit points from (0,0) to (40,0). Whatever its step, every case must start and end there
    // and put each sample within 1e-3 of the curve.
    auto s = fromFit({{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}});
    const DV_VectorSolutions pts = s->samplePoints(c.step, c.limit);
    EXPECT_GE(pts.size(), c.minCount);
    EXPECT_LE(pts.size(), c.maxCount);
    expectNear(pts[0], {0, 0}, 1e-6);
    expectNear(pts[pts.size() - 1], {40, 0}, 1e-6);
    for (const DV_Vector& p : pts)
        EXPECT_NEAR(s->getDistanceToPoint(p), 0.0, 1e-3);
}

// A huge limited step is clamped to 3 pieces, giving 4 samples, and a tiny one to 5000 pieces,
// giving 5001. Zero, negative and NaN steps only need a count from 2 to 5001.
INSTANTIATE_TEST_SUITE_P(
    Steps, SplinePointsSampling,
    ::testing::Values(SampleCase{"limited_long_step_gives_thirds", 1e6, true, 4, 4},
                      SampleCase{"limited_tiny_step_capped", 1e-9, true, 5001, 5001},
                      SampleCase{"free_step", 1.0, false, 45, 80},
                      SampleCase{"zero_step", 0.0, false, 2, 5001},
                      SampleCase{"negative_step", -3.0, false, 2, 5001},
                      SampleCase{"nan_step", std::nan(""), true, 2, 5001},
                      SampleCase{"nan_step_free", std::nan(""), false, 2, 5001}),
    [](const auto& info) { return info.param.name; });

TEST(SplinePoints, SamplingSpecialCurves) {
    auto two = fromControl({{0, 0}, {10, 0}});
    // A straight curve gives just its two ends, even though step 0.1 would fit a hundred pieces
    // into its length of 10.
    const DV_VectorSolutions t = two->samplePoints(0.1, true);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1], DV_Vector(10, 0));
    // One control point has no piece, so there are no samples at all.
    EXPECT_TRUE(fromControl({{1, 1}})->samplePoints(1, true).empty());
    // thirds of the arc: equal spacing along the curve
    auto arch = fromControl({{0, 0}, {10, 20}, {20, 0}});
    const DV_VectorSolutions a = arch->samplePoints(1e6, true);
    ASSERT_EQ(a.size(), 4u);
    expectNear(a[3], {20, 0}, 1e-6);
    // By the arch's symmetry, the two inner samples mirror each other about x = 10.
    EXPECT_NEAR(a[1].x, 20 - a[2].x, 1e-2);
    // closed curve ends where it starts
    auto ring = fromFit({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const DV_VectorSolutions r = ring->samplePoints(0.5, false);
    // A closed curve's last sample comes back to its first.
    EXPECT_NEAR(r[0].distanceTo(r[r.size() - 1]), 0.0, 1e-6);
    // all control points at one place: no length, no hang
    auto dot = fromControl({{2, 2}, {2, 2}, {2, 2}, {2, 2}});
    EXPECT_LE(dot->samplePoints(0.0, false).size(), 2u);
}

TEST(SplinePoints, PolylinePoints) {
    auto ring = fromFit({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // Eight intervals per piece: the single arch below gives 9 points with the apex at index 4,
    // and this ring of four pieces gives 32 without repeating its start at the end.
    const Pts p = ring->polylinePoints();
    ASSERT_EQ(p.size(), 32u);
    EXPECT_GT(p.front().distanceTo(p.back()), 0.5);
    auto arch = fromControl({{0, 0}, {10, 20}, {20, 0}});
    const Pts q = arch->polylinePoints();
    ASSERT_EQ(q.size(), 9u);
    expectNear(q[4], {10, 10});
    expectNear(q[8], {20, 0});
}

TEST(SplinePoints, Directions) {
    auto open = fromControl({{0, 0}, {0, 10}, {10, 10}});
    // startDirection is the angle from the start toward the first control point, (0,0) to (0,10).
    // endDirection is the angle from the end back toward the last control point, (10,10) to
    // (0,10), hence π rather than 0.
    EXPECT_NEAR(open->startDirection(), M_PI / 2, 1e-12);
    EXPECT_NEAR(open->endDirection(), M_PI, 1e-12);
    auto ring = fromControl({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    EXPECT_NEAR(ring->startDirection(), 3 * M_PI / 2, 1e-12);  // from (0,5) to (0,0)
    // A closed curve has no start or end point; the curves below without a piece report direction
    // 0.
    EXPECT_FALSE(ring->startPoint().valid);
    EXPECT_FALSE(ring->endPoint().valid);
    EXPECT_DOUBLE_EQ(fromControl({{1, 1}})->startDirection(), 0.0);
    EXPECT_DOUBLE_EQ(fromControl({{1, 1}, {2, 2}}, true)->endDirection(), 0.0);
}

// ---- transformations ----

TEST(SplinePoints, TransformsKeepModes) {
    // control-point mode maps the curve exactly
    auto c = fromControl({{0, 0}, {10, 20}, {20, 0}});
    // Scaling x by 2 gives controls (0,0), (20,20), (40,0); the box top is still the apex at y =
    // 10.
    c->scale({0, 0}, {2, 1});
    expectNear(c->getMax(), {40, 10});
    // A rotation of 1e-11 rad moves (20,20) by about 3e-10, which is under the 1e-9 tolerance.
    c->rotate({0, 0}, 1e-11);
    expectNear(c->getControlPoints()[1], {20, 20});
    c->move({1, 1});
    expectNear(c->getMin(), {1, 1});
    // Mirroring in the x axis sends the apex (21,11) to (21,−11), so the new minimum is (1,−11).
    c->mirror({0, 0}, {1, 0});
    expectNear(c->getMin(), {1, -11});

    // fit-point mode re-interpolates the mapped fit points
    auto f = fromFit({{0, 0}, {10, 10}, {20, 0}});
    // Rotation by π/2 maps fit point (10,10) to (−10,10), and the curve is solved again through
    // it.
    f->rotate({0, 0}, M_PI / 2);
    expectNear(f->getData().fitPoints[1], {-10, 10});
    EXPECT_NEAR(f->getDistanceToPoint({-10, 10}), 0.0, 1e-9);
    f->reverseDirection();
    // After reversal the start is the old end (20,0) rotated, that is (0,20).
    EXPECT_EQ(f->startPoint(), DV_Vector(0, 20));
}

TEST(SplinePoints, MoveReferencePointGrip) {
    auto f = fromFit({{0, 0}, {10, 10}, {20, 0}});
    // A grip 5e-5 from fit point (10,10) picks that point and moves it by (0,5).
    f->moveReferencePoint({10.00005, 10}, {0, 5});
    expectNear(f->getData().fitPoints[1], {10, 15});
    // A grip 2e-4 from (10,15) picks nothing and the point stays, so the pick distance lies
    // between these two values.
    f->moveReferencePoint({10.0002, 15}, {0, 5});
    expectNear(f->getData().fitPoints[1], {10, 15});
    EXPECT_NEAR(f->getDistanceToPoint({10, 15}), 0.0, 1e-9);
}

// ---- nearest points ----

struct NearCase {
    std::string name;
    Pts cps;
    bool closed;
    DV_Vector P;
    // Expected return of nearestSegment, or −1 when there is no piece.
    int segment;
    double t;      // < 0: not checked
    // Expected distance; it stays at the 1e10 starting value when there is no piece.
    double dist;
    bool pointValid;
    DV_Vector point;
};

// For closed_square_corner, the corner piece (0,5), (0,0), (5,0) at t = 0.5 gives 0.25(0,5) +
// 0.25(5,0) = (1.25,1.25), which is 1.25√2 from the corner. above_apex finds (10,10) at t = 0.5,
// 20 below the query, and closed_square_edge_middle finds the end of piece 1, mid(C0,C1) = (5,0).
// A single point reports segment 0 and distance 5 but no nearest point.
std::vector<NearCase> nearCases() {
    const Pts arch = {{0, 0}, {10, 20}, {20, 0}};
    return {
        {"empty", {}, false, {1, 1}, -1, -1, 1e10, false, {}},
        {"one_point", {{3, 4}}, false, {0, 0}, 0, -1, 5, false, {}},
        {"two_points", {{0, 0}, {10, 0}}, false, {5, 3}, 1, 0.5, 3, true, {5, 0}},
        {"two_points_past_end", {{0, 0}, {10, 0}}, false, {14, 3}, 1, 1.0, 5, true, {10, 0}},
        {"above_apex", arch, false, {10, 30}, 1, 0.5, 20, true, {10, 10}},
        {"before_start", arch, false, {-5, -5}, 1, 0.0, std::sqrt(50.0), true, {0, 0}},
        {"coincident_segment", {{2, 2}, {2, 2}, {2, 2}}, false, {5, 6}, 1, 0.0, 5, true, {2, 2}},
        {"closed_two", {{0, 0}, {10, 0}}, true, {5, 5}, -1, -1, 1e10, false, {}},
        {"closed_square_corner", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {0, 0}, 1, 0.5,
         1.25 * std::sqrt(2.0), true, {1.25, 1.25}},
        {"closed_square_edge_middle", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {5, -3}, 1, 1.0, 3,
         true, {5, 0}},
    };
}

class SplinePointsNearest : public ::testing::TestWithParam<NearCase> {};

TEST_P(SplinePointsNearest, SegmentPointAndDistance) {
    const NearCase& c = GetParam();
    auto s = fromControl(c.cps, c.closed);
    // d starts at the 1e10 that cases without a piece expect back, and t starts at a value no
    // piece could return.
    double d = 1e10, t = -7;
    EXPECT_EQ(s->nearestSegment(c.P, &d, t), c.segment);
    if (c.t >= 0) {
        EXPECT_NEAR(t, c.t, 1e-9);
    }
    EXPECT_NEAR(d, c.dist, 1e-9);
    double d2 = -1;
    DV_Entity* e = nullptr;
    const DV_Vector p = s->getNearestPointOnEntity(c.P, true, &d2, &e);
    // The entity pointer is set to this curve even when no point is found.
    EXPECT_EQ(e, s.get());
    EXPECT_EQ(p.valid, c.pointValid);
    if (c.pointValid)
        expectNear(p, c.point);
    // getDistanceToPoint agrees with nearestSegment, including 1e10 when there is no piece.
    EXPECT_NEAR(s->getDistanceToPoint(c.P), c.dist, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplinePointsNearest, ::testing::ValuesIn(nearCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SplinePoints, NearestPolygonSegment) {
    auto open = fromControl({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    double d = 0, t = 0;
    // Polygon edges join consecutive control points and are numbered from 0; (11,5) is 1 from edge
    // 1, which runs from (10,0) to (10,10).
    EXPECT_EQ(open->nearestPolygonSegment({11, 5}, &d, t), 1);
    EXPECT_NEAR(d, 1, 1e-9);
    EXPECT_EQ(open->nearestPolygonSegment({-1, 5}, &d, t), 0);  // no closing edge
    auto ring = fromControl({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // The closed polygon adds edge 3, from (0,10) back to (0,0), which is 1 from (−1,5).
    EXPECT_EQ(ring->nearestPolygonSegment({-1, 5}, &d, t), 3);
    EXPECT_NEAR(d, 1, 1e-9);
    // Two control points form edge 0, and no control points give −1.
    EXPECT_EQ(fromControl({{0, 0}, {4, 0}})->nearestPolygonSegment({2, 1}, &d, t), 0);
    EXPECT_EQ(fromControl({})->nearestPolygonSegment({2, 1}, &d, t), -1);
}

TEST(SplinePoints, ClosestEndpointAndTangent) {
    auto s = fromControl({{0, 0}, {10, 20}, {20, 0}});
    double d = 0;
    EXPECT_EQ(s->closestEndpoint({10, 0}, &d), DV_Vector(20, 0));  // a tie gives the end
    EXPECT_DOUBLE_EQ(d, 10);
    EXPECT_EQ(s->closestEndpoint({1, 0}, &d), DV_Vector(0, 0));
    auto ring = fromControl({{0, 0}, {10, 0}, {10, 10}}, true);
    // A closed curve has no endpoints: the result is invalid and the distance is 1e10.
    EXPECT_FALSE(ring->closestEndpoint({0, 0}, &d).valid);
    EXPECT_DOUBLE_EQ(d, 1e10);
    // The returned tangent is not unit length: it is (10,0) at the apex nearest (10,12), and the
    // chord (4,3) on a straight curve.
    expectNear(s->tangentDirectionAt({10, 12}), {10, 0});
    expectNear(fromControl({{0, 0}, {4, 3}})->tangentDirectionAt({1, 1}), {4, 3});
    EXPECT_FALSE(fromControl({{0, 0}})->tangentDirectionAt({1, 1}).valid);
    // getNearestDist gives an invalid point and distance 1e10 on this curve.
    EXPECT_FALSE(s->getNearestDist(1, {0, 0}, &d).valid);
    EXPECT_DOUBLE_EQ(d, 1e10);
}

TEST(SplinePoints, MiddlesAtEqualArcLengths) {
    auto s = fromControl({{0, 0}, {10, 20}, {20, 0}, {30, 10}});
    const double L = s->length();
    for (int m : {1, 3}) {
        double d = 0;
        // ask near each expected middle: the answer must lie on the curve at length j g
        const double g = L / (m + 1);
        for (int j = 1; j <= m; ++j) {
            int seg = 0;
            double t = 0;
            // pointAtDistance finds the point at arc length j·g from the start; m = 1 asks for the
            // half and m = 3 for the quarters.
            const DV_Vector want = s->pointAtDistance(j * g, 1, 0.0, &seg, &t);
            ASSERT_TRUE(want.valid);
            // A query 0.01 to the side of each expected middle must return that exact middle, 0.01
            // away.
            const DV_Vector got = s->getNearestMiddle(want + DV_Vector(0.01, 0), &d, m);
            expectNear(got, want, 1e-7);
            EXPECT_NEAR(d, 0.01, 1e-7);
        }
    }
    // the arc length to the middle of one segment: symmetric arch
    auto arch = fromControl({{0, 0}, {10, 20}, {20, 0}});
    expectNear(arch->getNearestMiddle({0, 0}), {10, 10}, 1e-9);
    // Past the total length there is no point.
    EXPECT_FALSE(s->pointAtDistance(L + 1, 1, 0.0, nullptr, nullptr).valid);
    double d = 0;
    // Zero middles give an invalid point and distance 1e10.
    EXPECT_FALSE(s->getNearestMiddle({0, 0}, &d, 0).valid);
    EXPECT_DOUBLE_EQ(d, 1e10);
    // m = 2 splits the 9-long line at 3 and 6; (4,1) is √2 from (3,0) and √5 from (6,0).
    expectNear(fromControl({{0, 0}, {9, 0}})->getNearestMiddle({4, 1}, &d, 2), {3, 0});
    // A single point is its own middle, here 1 from the query.
    expectNear(fromControl({{5, 5}})->getNearestMiddle({5, 6}, &d), {5, 5});
    EXPECT_DOUBLE_EQ(d, 1);
}

// ---- cutting ----

TEST(SplinePoints, CutOpenCurveInItsSecondSegment) {
    // The two pieces are (0,0), (10,20), (15,10) and (15,10), (20,0), (30,20); the cut point lies
    // on the second at t = 0.4.
    const Pts cps = {{0, 0}, {10, 20}, {20, 0}, {30, 20}};
    auto s = fromControl(cps);
    DV_Vector S, C, E;
    ASSERT_EQ(s->segmentAt(2, S, C, E), 3);
    const DV_Vector onCurve = SP::quadPointAt(S, C, E, 0.4);
    std::unique_ptr<SP> rest(s->cut(onCurve));
    ASSERT_TRUE(rest);
    double t = 0;
    // t is read from a fresh copy because cut has already changed s.
    ASSERT_EQ(fromControl(cps)->nearestSegment(onCurve, nullptr, t), 2);
    const DV_Vector X = SP::quadPointAt(S, C, E, t);
    const Pts& kept = s->getControlPoints();
    ASSERT_EQ(kept.size(), 4u);
    // The kept curve ends with the left half of the de Casteljau split at t: control S(1−t) + Ct,
    // end X.
    expectNear(kept[2], S * (1 - t) + C * t);
    expectNear(kept[3], X);
    const Pts& second = rest->getControlPoints();
    ASSERT_EQ(second.size(), 3u);
    expectNear(second[0], X);
    // The rest is the right half: X, control C(1−t) + Et, and the old last control point.
    expectNear(second[1], C * (1 - t) + E * t);
    expectNear(second[2], cps[3]);
    EXPECT_TRUE(s->getData().useControlPoints);
    EXPECT_TRUE(rest->getData().useControlPoints);
    // the new piece follows the old curve exactly
    for (double u : {0.0, 0.5, 1.0})
        expectNear(SP::quadPointAt(second[0], second[1], second[2], u),
                   SP::quadPointAt(S, C, E, t + (1 - t) * u), 1e-9);
}

TEST(SplinePoints, CutStraightAndClosedCurves) {
    auto line = fromControl({{0, 0}, {10, 0}});
    std::unique_ptr<SP> rest(line->cut({4, 0}));
    ASSERT_TRUE(rest);
    expectNear(line->getControlPoints()[1], {4, 0});
    expectNear(rest->getControlPoints()[0], {4, 0});
    expectNear(rest->getControlPoints()[1], {10, 0});
    // The bounds are recomputed after the cut.
    EXPECT_NEAR(line->getMax().x, 4, 1e-12);

    auto ring = fromFit({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // Cutting a closed curve returns no second piece. It opens the ring in place and switches it
    // to control mode, leaving seven control points whose first and last coincide at the cut.
    EXPECT_EQ(ring->cut({5, -1}), nullptr);
    EXPECT_FALSE(ring->isClosed());
    EXPECT_TRUE(ring->getData().useControlPoints);
    const Pts& cp = ring->getControlPoints();
    ASSERT_EQ(cp.size(), 7u);
    expectNear(cp.front(), cp.back());
    // away from the cut the curve is the old one
    EXPECT_NEAR(ring->getDistanceToPoint({10, 10}), 0.0, 1e-9);
    EXPECT_NEAR(ring->getDistanceToPoint({0, 10}), 0.0, 1e-9);

    auto single = fromControl({{1, 1}});
    // Nothing is cut on a single point or an empty curve.
    EXPECT_EQ(single->cut({1, 1}), nullptr);
    EXPECT_EQ(fromControl({})->cut({1, 1}), nullptr);
}

// ---- intersections ----

struct CrossCase {
    std::string name;
    // Builds its own entities and returns their intersections, so every temporary lives through
    // the call.
    std::function<DV_VectorSolutions()> run;
    Pts expected;  // in any order
};

bool containsPoint(const DV_VectorSolutions& s, const DV_Vector& p, double tol) {
    for (const DV_Vector& v : s)
        if (v.distanceTo(p) < tol)
            return true;
    return false;
}

// On the arch x = 20t and y = 40t(1−t); y = 5 gives t² − t + 1/8 = 0, so t = (1 ± √0.5)/2 and x =
// 10 ± √50, hence r. The line from x = 5 to x = 25 is bounded, so it meets only x = 10 + r. The
// circle of radius 10 about (10,0) passes both ends and touches the apex (10,10). The second curve
// has y = 10 − 40t + 40t², equal to the arch's where 80t² − 80t + 10 = 0, the same t.
std::vector<CrossCase> crossCases() {
    static const Pts arch = {{0, 0}, {10, 20}, {20, 0}};
    const double r = std::sqrt(50.0);
    return {
        {"arch_line_two_points", [] { return fromControl(arch)->intersectLine({0, 5}, {20, 5}); },
         {{10 - r, 5}, {10 + r, 5}}},
        {"arch_line_above", [] { return fromControl(arch)->intersectLine({0, 20}, {20, 20}); }, {}},
        {"line_ending_short", [] { return fromControl(arch)->intersectLine({5, 5}, {25, 5}); },
         {{10 + r, 5}}},
        {"straight_curve_and_line", [] { return fromControl({{0, 0}, {10, 10}})->intersectLine({0, 10}, {10, 0}); },
         {{5, 5}}},
        {"parallel_lines", [] { return SP::lineIntersectLine({0, 0}, {1, 0}, {0, 1}, {1, 1}); }, {}},
        {"circle_touching_apex", [] {
             DV_Circle c(nullptr, DV_CircleData({10, 0}, 10));
             return fromControl(arch)->intersectConic(c);
         }, {{0, 0}, {20, 0}, {10, 10}}},
        {"dispatch_line", [] {
             DV_Line l({0, 5}, {20, 5});
             auto s = fromControl(arch);
             return SP::getIntersection(&l, s.get());
         }, {{10 - r, 5}, {10 + r, 5}}},
        {"dispatch_neither", [] {
             DV_Line a({0, 0}, {1, 1}), b({0, 1}, {1, 0});
             return SP::getIntersection(&a, &b);
         }, {}},
        {"two_curves_crossing", [] {
             auto a = fromControl(arch);
             auto b = fromControl({{0, 10}, {10, -10}, {20, 10}});
             return a->intersectSplinePoints(*b);
         }, {{10 - r, 5}, {10 + r, 5}}},
        {"small_curve_inside_the_others_triangle", [] {
             auto a = fromControl(arch);
             // This curve lies wholly inside the arch's control triangle yet crosses the arch
             // twice. With y = 2x − x²/10 on the arch, x = 10 ± √(5/14) gives y = 10 − 1/28.
             auto b = fromControl({{9, 9}, {10, 12}, {11, 9}});
             return a->intersectSplinePoints(*b);
         }, {{10 - std::sqrt(5.0 / 14), 10 - 1.0 / 28}, {10 + std::sqrt(5.0 / 14), 10 - 1.0 / 28}}},
        {"curve_against_straight_curve", [] {
             auto a = fromControl(arch);
             auto b = fromControl({{0, 5}, {20, 5}});
             return a->intersectSplinePoints(*b);
         }, {{10 - r, 5}, {10 + r, 5}}},
    };
}

class SplinePointsIntersect : public ::testing::TestWithParam<CrossCase> {};

TEST_P(SplinePointsIntersect, Points) {
    const CrossCase& c = GetParam();
    // Matching runs both ways within 1e-6, so a missing point and an extra point both fail, and
    // order does not matter.
    const DV_VectorSolutions got = c.run();
    for (const DV_Vector& p : c.expected)
        EXPECT_TRUE(containsPoint(got, p, 1e-6)) << p << " missing in " << got;
    for (const DV_Vector& p : got)
        EXPECT_TRUE(containsPoint(DV_VectorSolutions(c.expected), p, 1e-6)) << p << " unexpected";
}

INSTANTIATE_TEST_SUITE_P(Cases, SplinePointsIntersect, ::testing::ValuesIn(crossCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SplinePoints, TangentPointsFrom) {
    auto arch = fromControl({{0, 0}, {10, 20}, {20, 0}});
    const DV_VectorSolutions two = arch->tangentPointsFrom({10, 11});
    ASSERT_EQ(two.size(), 2u);
    // With u = t − 0.5, the arch point is (10 + 20u, 10 − 40u²) and the derivative is (20, −80u).
    // Their cross product with the offset from (10,11) is 20 − 800u², which is zero at u² = 0.025.
    const double dt = std::sqrt(0.025);
    EXPECT_TRUE(containsPoint(two, SP::quadPointAt({0, 0}, {10, 20}, {20, 0}, 0.5 - dt), 1e-9));
    EXPECT_TRUE(containsPoint(two, SP::quadPointAt({0, 0}, {10, 20}, {20, 0}, 0.5 + dt), 1e-9));
    EXPECT_NEAR(two[0].x + two[1].x, 20, 1e-9);
    // From (10,30) the same condition gives u² = 0.5, outside the piece, and from (10,−10) it has
    // no root.
    EXPECT_TRUE(arch->tangentPointsFrom({10, 30}).empty());
    EXPECT_TRUE(arch->tangentPointsFrom({10, -10}).empty());
    // A straight curve has no tangent point from a point off its line.
    EXPECT_TRUE(fromControl({{0, 0}, {1, 1}})->tangentPointsFrom({0, 1}).empty());
}

// ---- offsets ----

TEST(SplinePoints, OffsetTowardThePoint) {
    NQ_SplinePointsData d(false, false);
    d.fitPoints = {{0, 0}, {10, 10}, {20, 0}};
    SP s(nullptr, d);
    s.update();
    // Offsetting toward (10,5) by 1 moves every fit point along its normal and keeps fit mode. At
    // the start the tangent is (1,2)/√5 and (10,5) lies on its right, so the point moves by
    // −(−2,1)/√5; the apex moves straight down to (10,9).
    ASSERT_TRUE(s.offset({10, 5}, 1.0));
    const Pts& f = s.getData().fitPoints;
    ASSERT_EQ(f.size(), 3u);
    expectNear(f[0], DV_Vector(0, 0) - DV_Vector(-2, 1) / std::sqrt(5.0));
    expectNear(f[1], {10, 9});
    expectNear(f[2], DV_Vector(20, 0) - DV_Vector(2, 1) / std::sqrt(5.0));
    EXPECT_FALSE(s.getData().useControlPoints);

    auto c = fromControl({{0, 0}, {10, 20}, {20, 0}});
    ASSERT_TRUE(c->offset({10, 5}, 1.0));
    EXPECT_TRUE(c->getData().useControlPoints);
    // Control mode stays control mode, and the offset curve passes 1 below the apex.
    EXPECT_NEAR(c->getDistanceToPoint({10, 9}), 0.0, 1e-9);

    // a point on the curve keeps the sign: the curve moves to its left
    auto line = fromControl({{0, 0}, {10, 0}});
    ASSERT_TRUE(line->offset({5, 0}, 2.0));
    expectNear(line->getControlPoints()[0], {0, 2});
    EXPECT_TRUE(line->getData().useControlPoints);
}

TEST(SplinePoints, OffsetRefusals) {
    // No offset is made for a single point, a zero-length pair, a closed pair, or a fit curve of
    // one point.
    EXPECT_FALSE(fromControl({{0, 0}})->offset({1, 1}, 1));
    EXPECT_FALSE(fromControl({{0, 0}, {0, 0}})->offset({1, 1}, 1));
    EXPECT_FALSE(fromControl({{0, 0}, {1, 0}}, true)->offset({1, 1}, 1));
    auto fit = fromFit({{0, 0}});
    EXPECT_FALSE(fit->offset({1, 1}, 1));
}

TEST(SplinePoints, ClosedControlModeOffsetHasOnePointPerSegment) {
    auto ring = fromControl({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // The offset goes toward (5,5), inside the ring, giving one new fit point per piece and still
    // four control points.
    ASSERT_TRUE(ring->offset({5, 5}, 1.0));
    EXPECT_EQ(ring->getData().fitPoints.size(), 4u);
    EXPECT_EQ(ring->controlPointCount(), 4u);
    EXPECT_TRUE(ring->getData().useControlPoints);
    // moved inward
    EXPECT_GT(ring->getMin().x, 0.5);
    EXPECT_LT(ring->getMax().x, 9.5);
}

TEST(SplinePoints, OffsetBothSides) {
    // offsetBothSides returns raw pointers that the caller owns, so each result is deleted here.
    auto eraser = [](std::vector<DV_Entity*>& v) {
        for (DV_Entity* e : v)
            delete e;
    };
    // A point offsets to a circle whose radius is the offset distance.
    std::vector<DV_Entity*> one = fromControl({{3, 4}})->offsetBothSides(2.0);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(one[0]->entityType(), DV2::EntityCircle);
    EXPECT_DOUBLE_EQ(static_cast<DV_Circle*>(one[0])->getRadius(), 2.0);
    eraser(one);

    // Two coincident control points are treated as a single point.
    std::vector<DV_Entity*> same = fromControl({{3, 4}, {3, 4}})->offsetBothSides(2.0);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0]->entityType(), DV2::EntityCircle);
    eraser(same);

    // A straight curve gives two curves, the left side (+y) first, both in control mode.
    std::vector<DV_Entity*> lines = fromControl({{0, 0}, {10, 0}})->offsetBothSides(1.0);
    ASSERT_EQ(lines.size(), 2u);
    auto* left = static_cast<SP*>(lines[0]);
    expectNear(left->getControlPoints()[0], {0, 1});
    EXPECT_TRUE(left->getData().useControlPoints);
    expectNear(static_cast<SP*>(lines[1])->getControlPoints()[1], {10, -1});
    eraser(lines);

    // A fit curve gives two fit curves of four fit points each, every fit point 0.5 from the
    // original.
    auto arch = fromFit({{0, 0}, {10, 10}, {20, 0}, {30, 10}});
    std::vector<DV_Entity*> both = arch->offsetBothSides(0.5);
    ASSERT_EQ(both.size(), 2u);
    for (DV_Entity* e : both) {
        auto* s = static_cast<SP*>(e);
        EXPECT_FALSE(s->getData().useControlPoints);
        EXPECT_EQ(s->getData().fitPoints.size(), 4u);
        for (const DV_Vector& p : s->getData().fitPoints)
            EXPECT_NEAR(arch->getDistanceToPoint(p), 0.5, 1e-6);
    }
    eraser(both);
    // A closed curve of two points gives nothing.
    EXPECT_TRUE(fromControl({{0, 0}, {1, 0}}, true)->offsetBothSides(1).empty());
}

// ---- drawing ----

struct DrawState {
    // The paths passed to drawPath and the line type of each setPen call, in order.
    std::vector<QPainterPath> paths;
    std::vector<int> penLineTypes;
    // Read by the view: whether it reports printing and whether it withholds line patterns.
    bool printing = false;
    bool noPatterns = false;
};

// A painter at 2 pixels per mm with a dashed pen, and a view that prints on demand and may
// know no line patterns; both write into the state.
struct DrawHooksScope {
    DrawState state;
    struct Painter : NullPainter {
        explicit Painter(DrawState& s) : state(s) { dpmm = 2.0; }
        void drawPath(const QPainterPath& p) override { state.paths.push_back(p); }
        // The painter's current pen is dashed, so restoring it shows up as DashLine in
        // penLineTypes.
        DV_Pen getPen() const override { return DV_Pen(DV_Color(0, 0, 0), DV2::Width000, DV2::DashLine); }
        void setPen(const DV_Pen& p) override { state.penLineTypes.push_back(int(p.getLineType())); }
        using NullPainter::setPen;
        DrawState& state;
    } painter{state};
    struct View : FakeView {
        explicit View(DrawState& s) : state(s) {}
        bool isPrinting() const override { return state.printing; }
        const DV_LineTypePattern* getPattern(int lineType) override {
            return state.noPatterns ? nullptr : FakeView::getPattern(lineType);
        }
        DrawState& state;
    } view{state};
};

// Counts moveTo elements: one for the start plus one for each dash begun after a gap.
int countMoves(const QPainterPath& p) {
    int n = 0;
    for (int i = 0; i < p.elementCount(); ++i)
        n += p.elementAt(i).isMoveTo() ? 1 : 0;
    return n;
}

TEST(SplinePointsDraw, SolidPathShapes) {
    auto open = fromControl({{0, 0}, {10, 20}, {20, 0}, {30, 20}});
    const QPainterPath p = open->solidPath(nullptr);
    // An open curve is one continuous subpath from (0,0) to (30,20).
    EXPECT_EQ(countMoves(p), 1);
    EXPECT_EQ(p.elementAt(0).x, 0.0);
    EXPECT_NEAR(p.currentPosition().x(), 30, 1e-12);
    auto ring = fromControl({{0, 0}, {10, 0}, {10, 10}}, true);
    const QPainterPath r = ring->solidPath(nullptr);
    EXPECT_NEAR(r.currentPosition().x(), 5, 1e-12);  // back at mid(C2, C0)
    EXPECT_NEAR(r.currentPosition().y(), 5, 1e-12);
    const QPainterPath two = fromControl({{0, 0}, {4, 3}}, true)->solidPath(nullptr);
    // A closed pair is drawn as the straight chord, 5 long from (0,0) to (4,3).
    EXPECT_NEAR(two.length(), 5, 1e-9);
    EXPECT_TRUE(fromControl({{0, 0}})->solidPath(nullptr).isEmpty());
}

TEST(SplinePointsDraw, DashesRunOnAcrossShortSegments) {
    // ten straight pieces of 3 px under a pattern of 10 px dash, 5 px gap
    const double e[] = {10, -5};
    QPainterPath path(QPointF(0, 0));
    double offset = 0;
    for (int i = 0; i < 10; ++i)
        offset = SP::dashLine(e, 2, offset, path, {3.0 * i, 0}, {3.0 * (i + 1), 0});
    EXPECT_NEAR(offset, 15.0, 1e-9);  // 30 px: the second period just ended
    // dashes end at 10 and 25, gaps end at 15 and 30: four moves after the start
    EXPECT_EQ(countMoves(path), 1 + 2);
    double dashLen = 0;
    QPointF last(0, 0);
    for (int i = 1; i < path.elementCount(); ++i) {
        const auto el = path.elementAt(i);
        if (el.isLineTo())
            dashLen += std::hypot(el.x - last.x(), el.y - last.y());
        last = QPointF(el.x, el.y);
    }
    // Only dashes add length: two of 10 px.
    EXPECT_NEAR(dashLen, 20.0, 1e-9);
}

TEST(SplinePointsDraw, DashQuadOffsetsAndDegeneratePieces) {
    const double e[] = {10, -5};
    QPainterPath path(QPointF(0, 0));
    const double L = SP::quadLength({0, 0}, {10, 20}, {20, 0}, 0, 1);
    const double off = SP::dashQuad(e, 2, 3.0, path, {0, 0}, {10, 20}, {20, 0});
    // The offset advances by the arc length modulo the 15 px period.
    EXPECT_NEAR(off, std::fmod(3.0 + L, 15.0), 1e-6);
    QPainterPath untouched(QPointF(1, 1));
    // A piece of zero length leaves both the offset and the path untouched.
    EXPECT_DOUBLE_EQ(SP::dashQuad(e, 2, 7.0, untouched, {1, 1}, {1, 1}, {1, 1}), 7.0);
    EXPECT_EQ(untouched.elementCount(), 1);
    EXPECT_DOUBLE_EQ(SP::dashLine(e, 2, 4.0, untouched, {1, 1}, {1, 1}), 4.0);
}

TEST(SplinePointsDraw, TinyPatternEntriesBecomeOnePixel) {
    auto line = fromControl({{0, 0}, {10, 0}});
    const DV_LineTypePattern tiny{0.2, -0.2};
    // 2 px per mm: 0.4 px entries are drawn as 1 px, so the 10 px line holds 5 dashes and
    // 5 gaps (unscaled they would be 25 of each)
    const QPainterPath p = line->dashedPath(nullptr, 2.0, 0.0, tiny);
    EXPECT_EQ(countMoves(p), 1 + 5);
    const DV_LineTypePattern dot{0.0, -1.0};
    EXPECT_EQ(countMoves(line->dashedPath(nullptr, 2.0, 0.0, dot)), 1 + 3);  // 1 px dot, 2 px gap
}

TEST(SplinePointsDraw, PatternChoice) {
    DrawHooksScope scope;
    DV_Painter* painter = &scope.painter;
    DV_ViewPort* view = &scope.view;
    auto s = fromControl({{0, 0}, {20, 0}});
    double po = 0;

    // Without a view nothing is drawn.
    s->draw(painter, nullptr, po);
    EXPECT_TRUE(scope.state.paths.empty());

    // not selected: its own (resolved, solid) line type, laid as 10 mm dashes
    s->draw(painter, view, po);
    ASSERT_EQ(scope.state.paths.size(), 1u);
    EXPECT_EQ(countMoves(scope.state.paths[0]), 1);
    // the painter draws solid while the dashes are laid, then gets its pen back
    ASSERT_EQ(scope.state.penLineTypes.size(), 2u);
    EXPECT_EQ(scope.state.penLineTypes[0], int(DV2::SolidLine));
    EXPECT_EQ(scope.state.penLineTypes[1], int(DV2::DashLine));

    // selected on screen: the selection pattern (1 px dashes and gaps at 2 px per mm)
    s->setSelected(true);
    ASSERT_TRUE(s->isSelected());
    s->draw(painter, view, po);
    EXPECT_EQ(countMoves(scope.state.paths.back()), 1 + 10);

    // printing: the own line type again
    scope.state.printing = true;
    s->draw(painter, view, po);
    EXPECT_EQ(countMoves(scope.state.paths.back()), 1);

    // a view without a pattern for the line type: solid
    scope.state.noPatterns = true;
    s->draw(painter, view, po);
    ASSERT_EQ(scope.state.paths.size(), 4u);
    // A solid straight path is a moveTo and one lineTo.
    EXPECT_EQ(scope.state.paths.back().elementCount(), 2);
}

} // namespace
