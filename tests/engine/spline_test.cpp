/*
 * Tests DV_Spline, which builds a curve from DV_SplineData (degree, closed flag, control points
 * and optional knots) when update() is called. The curve is then sampled into a polygon that
 * drives length, distance, box and drawing. The tables cover how stored, missing or wrong knot
 * vectors become open, clamped or periodic curves, and check that closed curves meet smoothly at
 * the seam. Other tests check that sampling stays within DV_Spline::chordTolerance under the
 * DV_Spline::maxSegments cap and does not depend on the per-file load counter. Queries, data
 * edits, transformations, drawing and the static knot, basis and evaluation helpers are tested
 * against independent calculations. Most tests must call update() (through makeSpline) before any
 * curve exists.
 */
#include "engine/entities/dv_spline.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/entities/dv_line.h"
#include "tests/engine/draw_fakes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// An empty `knots` leaves knotslist empty, which asks update() to choose the knots itself.
DV_SplineData makeData(int degree, bool closed, const std::vector<DV_Vector>& cps,
                       const std::vector<double>& knots = {}) {
    DV_SplineData d(degree, closed);
    d.controlPoints = cps;
    d.knotslist = knots;
    return d;
}

// update() is what builds the curve; a freshly constructed spline has none, as
// FreshSplineHasMinimumLengthAndNoBox shows.
std::unique_ptr<DV_Spline> makeSpline(const DV_SplineData& d) {
    auto s = std::make_unique<DV_Spline>(nullptr, d);
    s->update();
    return s;
}

// n points evenly spaced on a circle of radius r, starting at (r, 0) and going counter-clockwise.
std::vector<DV_Vector> circlePoints(int n, double r) {
    std::vector<DV_Vector> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(r * std::cos(2 * kPi * i / n), r * std::sin(2 * kPi * i / n));
    return v;
}

// Zig-zag control points (the curve has inflections, where samples can be collinear).
std::vector<DV_Vector> wave(int n) {
    std::vector<DV_Vector> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(10.0 * i, (i % 2) ? 10.0 : 0.0);
    return v;
}

// Qt message handlers are plain function pointers with no user data, so the capture list is
// reached through this global.
QStringList* g_messages = nullptr;
void captureMessages(QtMsgType, const QMessageLogContext&, const QString& msg) {
    if (g_messages)
        g_messages->append(msg);
}

// While alive, it collects every Qt debug or warning message text; the destructor puts back the
// handler that was active before.
struct MessageCapture {
    QStringList messages;
    QtMessageHandler old;
    MessageCapture() {
        g_messages = &messages;
        // The list is set before the handler is installed, so the first message already has
        // somewhere to go.
        old = qInstallMessageHandler(captureMessages);
    }
    ~MessageCapture() {
        // The old handler is restored before the list is dropped, so captureMessages never runs
        // against a dangling pointer.
        qInstallMessageHandler(old);
        g_messages = nullptr;
    }
    bool contains(const QString& s) const {
        for (const QString& m : messages)
            if (m.contains(s))
                return true;
        return false;
    }
};

// ---- building the curve ----

struct UpdateCase {
    std::string name;
    DV_SplineData data;
    bool validCurve;
    std::vector<double> curveKnots;   // checked when not empty
    std::vector<DV_Vector> samples;   // checked when not empty
    int sampleCount;                  // -1: not checked
    double length;                    // < 0: not checked
};

// Expected counts follow n control points of degree p: a valid open build has n + p + 1 knots, and
// the curve keeps all but the first and last.
std::vector<UpdateCase> updateCases() {
    const std::vector<DV_Vector> four = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const std::vector<DV_Vector> five = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {20, 0}};
    // Worked rows: 4 points of degree 3 with 8 knots keep 6; 5 points with 8 knots instead of 9
    // fall back to clamped uniform 0,0,0,1,2,2,2; degree 1 through (0,0),(10,0),(5,0) keeps the
    // turn and is 10 + 5 = 15 long; three equal points sample to a single point with the minimum
    // length 0.05.
    return {
        {"degree_above_point_count", makeData(3, false, {{0, 0}, {1, 1}, {2, 0}}), false, {}, {}, 0, 1.0},
        {"no_control_points", makeData(2, false, {}), false, {}, {}, 0, 1.0},
        {"full_knot_vector_drops_outer_knots",
         makeData(3, false, four, {0, 0, 0, 0, 1, 1, 1, 1}), true, {0, 0, 0, 1, 1, 1}, {}, -1, -1},
        {"stored_knots_kept",
         makeData(3, false, five, {0, 0, 0, 0, 0.25, 1, 1, 1, 1}), true,
         {0, 0, 0, 0.25, 1, 1, 1}, {}, -1, -1},
        {"wrong_knot_count_uses_clamped_uniform",
         makeData(3, false, five, {0, 0, 0, 0, 0.25, 1, 1, 1}), true, {0, 0, 0, 1, 2, 2, 2}, {}, -1, -1},
        {"decreasing_knots_give_no_curve",
         makeData(3, false, four, {0, 0, 0, 1, 0.5, 1, 1, 1}), false, {}, {}, 0, 0.05},
        {"collinear_degree1_keeps_ends",
         makeData(1, false, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}), true, {},
         {{0, 0}, {3, 0}}, 2, 3.0},
        {"degree1_doubling_back_keeps_turn",
         makeData(1, false, {{0, 0}, {10, 0}, {5, 0}}), true, {},
         {{0, 0}, {10, 0}, {5, 0}}, 3, 15.0},
        {"two_points_degree1", makeData(1, false, {{0, 0}, {0, 7}}), true, {}, {{0, 0}, {0, 7}}, 2, 7.0},
        {"coincident_points_collapse",
         makeData(2, false, {{5, 5}, {5, 5}, {5, 5}}), true, {}, {{5, 5}}, 1, 0.05},
        {"non_finite_control_point",
         makeData(1, false, {{0, 0}, {std::nan(""), 1}}), false, {}, {}, 0, 0.05},
    };
}

class SplineUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(SplineUpdate, CurveSamplesAndLength) {
    const UpdateCase& c = GetParam();
    auto s = makeSpline(c.data);
    // Rows without a valid curve still give a length: 1.0 for too few points and 0.05 for
    // decreasing knots or a non-finite point.
    EXPECT_EQ(s->hasValidCurve(), c.validCurve);
    if (!c.curveKnots.empty()) {
        ASSERT_EQ(s->curve().knotCount(), int(c.curveKnots.size()));
        for (int i = 0; i < s->curve().knotCount(); ++i)
            EXPECT_DOUBLE_EQ(s->curve().knot(i), c.curveKnots[std::size_t(i)]) << i;
    }
    // Tolerance 0 and false ask for the curve's own sample polygon; only the counts and leading
    // points listed in the row are compared.
    const DV_VectorSolutions pts = s->samplePoints(0.0, false);
    if (c.sampleCount >= 0) {
        EXPECT_EQ(int(pts.size()), c.sampleCount);
    }
    for (std::size_t i = 0; i < c.samples.size() && i < pts.size(); ++i) {
        EXPECT_NEAR(pts[i].x, c.samples[i].x, 1e-9) << i;
        EXPECT_NEAR(pts[i].y, c.samples[i].y, 1e-9) << i;
    }
    if (c.length >= 0) {
        EXPECT_NEAR(s->length(), c.length, 1e-9);
    }
    // An open valid curve is clamped, so it must start and end exactly on its first and last
    // control points.
    if (c.validCurve && !c.data.closed) {
        EXPECT_EQ(s->startPoint(), c.data.controlPoints.front());
        EXPECT_EQ(s->endPoint(), c.data.controlPoints.back());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SplineUpdate, ::testing::ValuesIn(updateCases()),
                         [](const auto& info) { return info.param.name; });

// Before update(), the length is the minimum 0.05 and the box is inverted (min 1e10, max -1e10),
// so it contains no point.
TEST(Spline, FreshSplineHasMinimumLengthAndNoBox) {
    DV_Spline s(nullptr, makeData(3, false, wave(5)));
    EXPECT_DOUBLE_EQ(s.length(), 0.05);
    EXPECT_FALSE(s.hasValidCurve());
    EXPECT_DOUBLE_EQ(s.getMin().x, 1e10);
    EXPECT_DOUBLE_EQ(s.getMax().x, -1e10);
    EXPECT_EQ(s.entityType(), DV2::EntitySpline);
    EXPECT_FALSE(s.isCurve());
}

// With no stored knots a closed spline is built periodic and a message naming the empty knot list
// is logged.
TEST(Spline, ClosedWithoutKnotsIsPeriodicAndLogged) {
    MessageCapture cap;
    auto s = makeSpline(makeData(3, true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_TRUE(cap.contains("data.knotslist.empty()"));
    ASSERT_TRUE(s->hasValidCurve());
    // 4 control points of degree 3 give 7 curve vertices: the first 3 are repeated at the end to
    // close the curve.
    EXPECT_EQ(s->curve().cvCount(), 7);
    EXPECT_EQ(s->startPoint(), s->endPoint());
    const DV_VectorSolutions pts = s->samplePoints(1.0, true);
    ASSERT_GE(pts.size(), 3u);
    EXPECT_NEAR(pts[0].distanceTo(pts[pts.size() - 1]), 0.0, 1e-9);
    // the periodic cubic stays inside the square of its control points
    EXPECT_GT(s->getMin().x, 0.0);
    EXPECT_LT(s->getMax().x, 10.0);
}

// ---- closed splines with stored knots ----

// Unit tangent from one side by a small finite step (independent of the curve's own
// derivative code).
DV_Vector sideTangent(const DV_Spline& s, double t, double h) {
    // Forward difference for h > 0, backward for h < 0, so both one-sided tangents point in the
    // direction of travel before they are made unit length.
    const DV_Vector d = h > 0 ? s.pointAt(t + h) - s.pointAt(t) : s.pointAt(t) - s.pointAt(t + h);
    return d / d.magnitude();
}

// A closed build with given knots, checked for its number of curve vertices and the length of its
// parameter domain.
struct ClosedCase {
    std::string name;
    DV_SplineData data;
    int cvCount;          // expected curve vertices; -1: not checked
    double domainLength;  // < 0: not checked
};

std::vector<ClosedCase> closedCases() {
    const std::vector<DV_Vector> hex = circlePoints(6, 20.0);
    std::vector<DV_Vector> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    std::vector<DV_Vector> squareShut = square;
    squareShut.push_back(square[0]);
    // Five points on a circle followed by the first three again, which is how a periodic cubic is
    // stored with its vertices already wrapped.
    std::vector<DV_Vector> pentWrapped = circlePoints(5, 10.0);
    for (int i = 0; i < 3; ++i)
        pentWrapped.push_back(pentWrapped[std::size_t(i)]);
    // Wrapped or not, each row must come out closed: 6 unwrapped hexagon points of degree 3 give 6
    // + 3 = 9 vertices, and a closed degree 1 triangle gets 3 + 1 = 4.
    return {
        // n + k uniform knots for unwrapped points: the open build misses the seam
        {"unwrapped_points_uniform_knots", makeData(3, true, hex, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 9, 6.0},
        // clamped, last point repeats the first: closes, but with a corner
        {"clamped_with_first_point_repeated",
         makeData(3, true, squareShut, {0, 0, 0, 0, 1, 2, 2, 2, 2}), 7, 4.0},
        // already periodic in the file: kept exactly as stored
        {"wrapped_periodic_kept", makeData(3, true, pentWrapped, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), 8, 5.0},
        // wrapped points, clamped outer knots: the stored span lengths 1, 2, 1, 1, 1 survive
        {"wrapped_clamped_keeps_spans",
         makeData(3, true, pentWrapped, {0, 0, 0, 0, 1, 3, 4, 5, 6, 8, 8, 8}), 8, 6.0},
        {"quadratic_unwrapped", makeData(2, true, hex, {0, 0, 0, 1, 2, 3, 4, 4, 4}), 8, 6.0},
        // wrong knot count: clamped uniform would be open, so periodic uniform
        {"wrong_knot_count", makeData(3, true, hex, {0, 1, 2}), 9, 6.0},
        // a closed polygon goes back to its first vertex
        {"degree1_triangle", makeData(1, true, {{0, 0}, {10, 0}, {5, 8}}, {0, 0, 1, 2, 2}), 4, 3.0},
    };
}

class SplineClosedWithKnots : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(SplineClosedWithKnots, SeamIsClosedAndSmooth) {
    const ClosedCase& c = GetParam();
    auto s = makeSpline(c.data);
    ASSERT_TRUE(s->hasValidCurve());
    if (c.cvCount >= 0) {
        EXPECT_EQ(s->curve().cvCount(), c.cvCount);
    }
    if (c.domainLength >= 0) {
        EXPECT_NEAR(s->domainLength(), c.domainLength, 1e-12);
    }
    // The seam must close both at the curve's ends and in the sampled polygon.
    EXPECT_NEAR(s->startPoint().distanceTo(s->endPoint()), 0.0, 1e-9);
    const DV_VectorSolutions pts = s->samplePoints(0, false);
    ASSERT_GE(pts.size(), 3u);
    EXPECT_NEAR(pts[0].distanceTo(pts[pts.size() - 1]), 0.0, 1e-9);
    // Degree 1 may turn at the seam, so only curves of degree 2 or more are required to have
    // matching tangents there.
    if (c.data.degree >= 2) {
        // The step scales with the domain, so the finite differences stay comparable between
        // curves whose domains differ in length.
        const double h = 1e-7 * s->domainLength();
        const DV_Vector out = sideTangent(*s, s->domainStart(), h);
        const DV_Vector in = sideTangent(*s, s->domainEnd(), -h);
        EXPECT_LT((out - in).magnitude(), 1e-5) << "kink at the seam";
    }
    // Moving the spline moves the curve with it (the repeated vertices follow too).
    const DV_Vector before = s->startPoint();
    s->move({5, -3});
    EXPECT_NEAR(s->startPoint().distanceTo(before + DV_Vector(5, -3)), 0.0, 1e-9);
    EXPECT_NEAR(s->endPoint().distanceTo(before + DV_Vector(5, -3)), 0.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplineClosedWithKnots, ::testing::ValuesIn(closedCases()),
                         [](const auto& info) { return info.param.name; });

// When the points are already wrapped and the knots are uniform, the closed build must equal the
// open build knot for knot and point for point.
TEST(Spline, StoredPeriodicCurveIsUsedAsStored) {
    std::vector<DV_Vector> cps = circlePoints(5, 10.0);
    for (int i = 0; i < 3; ++i)
        cps.push_back(cps[std::size_t(i)]);
    const std::vector<double> knots = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    auto closed = makeSpline(makeData(3, true, cps, knots));
    auto open = makeSpline(makeData(3, false, cps, knots));
    ASSERT_EQ(closed->curve().knotCount(), open->curve().knotCount());
    for (int i = 0; i < open->curve().knotCount(); ++i)
        EXPECT_DOUBLE_EQ(closed->curve().knot(i), open->curve().knot(i));
    // The 0.37 step lands at parameters that are not knots, so points inside the spans are
    // compared too.
    for (double t = open->domainStart(); t <= open->domainEnd(); t += 0.37)
        EXPECT_EQ(closed->pointAt(t), open->pointAt(t));
}

// Knots given for an open spline are used as an open curve: no vertices are added and the ends
// stay apart.
TEST(Spline, OpenSplineWithKnotsStaysOpen) {
    auto s = makeSpline(makeData(3, false, circlePoints(6, 20.0), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(s->curve().cvCount(), 6);
    EXPECT_GT(s->startPoint().distanceTo(s->endPoint()), 1.0);
}

// ---- sampling ----

// Largest distance from the curve (densely evaluated) to the sampled polygon.
double chordError(const DV_Spline& s, int perSample = 16) {
    // The curve is evaluated at perSample times as many evenly spaced parameters as there are
    // samples (plus the end), and each point is measured against the sampled polygon.
    const std::size_t samples = s.samplePoints(0, false).size();
    const int dense = int(samples) * perSample;
    double worst = 0.0;
    for (int i = 0; i <= dense; ++i) {
        // Parameters run from domainStart to domainStart + domainLength, so the end of the domain
        // is included when i == dense.
        const double t = s.domainStart() + s.domainLength() * i / dense;
        worst = std::max(worst, s.getDistanceToPoint(s.pointAt(t)));
    }
    return worst;
}

struct ChordCase {
    std::string name;
    DV_SplineData data;
};

// Large radii, tight waves, very uneven knots and a tiny curve each test the segment plan
// differently against the same tolerance.
std::vector<ChordCase> chordCases() {
    std::vector<DV_Vector> bigWave;
    for (int i = 0; i < 12; ++i)
        bigWave.emplace_back(40.0 * i, (i % 2) ? 60.0 : -60.0);
    return {
        {"cubic_circle_r100", makeData(3, false, circlePoints(12, 100.0))},
        {"cubic_circle_r100_closed", makeData(3, true, circlePoints(12, 100.0))},
        {"quadratic_big_wave", makeData(2, false, bigWave)},
        {"cubic_nonuniform_knots",
         makeData(3, false, {{0, 0}, {50, 80}, {100, -40}, {150, 90}, {200, 0}},
                  {0, 0, 0, 0, 0.1, 3, 3, 3, 3})},
        {"tiny_cubic", makeData(3, false, circlePoints(5, 0.2))},
    };
}

class SplineChord : public ::testing::TestWithParam<ChordCase> {};

TEST_P(SplineChord, PolygonStaysWithinTolerance) {
    auto s = makeSpline(GetParam().data);
    ASSERT_TRUE(s->hasValidCurve());
    // The 0.1% slack absorbs the error of the dense check itself.
    EXPECT_LE(chordError(*s), DV_Spline::chordTolerance * 1.001);
}

// Samples of a spline loaded after 3500 others must match those of the same spline built with
// counting off.
TEST_P(SplineChord, SameSamplesWhereverTheSplineStandsInAFile) {
    auto alone = makeSpline(GetParam().data);
    const DV_VectorSolutions ref = alone->samplePoints(0, false);
    DV_Spline::startCounting();
    std::vector<std::unique_ptr<DV_Spline>> before;
    // Each construction while counting is on counts as a load, even for an empty spline that
    // update() is never called on.
    for (int i = 0; i < 3500; ++i)
        before.push_back(std::make_unique<DV_Spline>(nullptr, makeData(1, false, {})));
    auto late = makeSpline(GetParam().data);
    // 3500 fillers plus the late spline.
    EXPECT_EQ(DV_Spline::loadCount(), 3501);
    const DV_VectorSolutions got = late->samplePoints(0, false);
    // Counting is switched off before the asserts, so a failure does not leave it on for later
    // tests.
    DV_Spline::stopCounting();
    ASSERT_EQ(got.size(), ref.size());
    for (std::size_t i = 0; i < ref.size(); ++i)
        EXPECT_EQ(got[i], ref[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, SplineChord, ::testing::ValuesIn(chordCases()),
                         [](const auto& info) { return info.param.name; });

// Constructions count only between startCounting and stopCounting, and copies do not count.
TEST(Spline, LoadCounterCountsOnlyWhileSwitchedOn) {
    DV_Spline outside(nullptr, makeData(2, false, wave(3)));
    EXPECT_EQ(DV_Spline::loadCount(), 0);
    EXPECT_FALSE(DV_Spline::isCounting());
    DV_Spline::startCounting();
    EXPECT_TRUE(DV_Spline::isCounting());
    DV_Spline a(nullptr, makeData(2, false, wave(3)));
    DV_Spline b(nullptr, makeData(2, false, wave(3)));
    DV_Spline copy(a);  // copies are not loaded splines
    EXPECT_EQ(DV_Spline::loadCount(), 2);
    DV_Spline::startCounting();  // a new file starts from zero
    EXPECT_EQ(DV_Spline::loadCount(), 0);
    DV_Spline::stopCounting();
    EXPECT_EQ(DV_Spline::loadCount(), 0);
    EXPECT_FALSE(DV_Spline::isCounting());
}

// Degree 1 spans are straight, so each needs one segment and the samples are exactly the control
// points.
TEST(Spline, StraightSpansTakeOneSegment) {
    auto s = makeSpline(makeData(1, false, {{0, 0}, {10, 0}, {10, 10}, {30, 5}}));
    EXPECT_EQ(s->segmentsPerSpan(), (std::vector<int>{1, 1, 1}));
    const DV_VectorSolutions pts = s->samplePoints(0, false);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts[2], DV_Vector(10, 10));
}

TEST(Spline, FlatterSpansTakeFewerSegments) {
    // Gentle waves with one tight bend in the middle: the bend gets the segments.
    std::vector<DV_Vector> cps;
    for (int i = 0; i < 6; ++i)
        cps.emplace_back(100.0 * i, i % 2);
    cps.emplace_back(505, 20);
    for (int i = 0; i < 6; ++i)
        cps.emplace_back(510 + 100.0 * i, i % 2);
    // 13 control points: P0..P5 and P7..P12 are gentle waves of height 1, and P6 = (505, 20) is
    // the bend.
    auto s = makeSpline(makeData(3, false, cps));
    const std::vector<int> plan = s->segmentsPerSpan();
    // 13 points of degree 3 give 13 - 3 = 10 spans.
    ASSERT_EQ(plan.size(), 10u);
    // span i runs over P[i] .. P[i+3]; spans 2 and 7 are gentle and clear of the clamped ends
    EXPECT_GT(plan[4], 4 * plan[2]);
    EXPECT_GT(plan[4], 4 * plan[7]);
}

// A radius of 1e6 would need far more segments than the cap allows, so the plan is scaled down to
// it.
TEST(Spline, SegmentsAreCappedPerSpline) {
    auto s = makeSpline(makeData(3, false, circlePoints(300, 1e6)));
    const std::vector<int> plan = s->segmentsPerSpan();
    // 300 points of degree 3 give 297 spans.
    ASSERT_EQ(plan.size(), 297u);
    int total = 0;
    for (int segs : plan) {
        EXPECT_GE(segs, 1);
        total += segs;
    }
    EXPECT_LE(total, DV_Spline::maxSegments);
    // Each span keeps at least one segment and the total is cut to the cap, which loses at most
    // one segment per span to rounding.
    EXPECT_GE(total, DV_Spline::maxSegments - int(plan.size()));
    EXPECT_LE(s->samplePoints(0, false).size(), std::size_t(DV_Spline::maxSegments) + 1);
}

// With more spans than the cap, no per-span plan is made and the domain is sampled in equal
// parameter steps, still starting at the first point.
TEST(Spline, MoreSpansThanTheCapSampleInEqualSteps) {
    std::vector<DV_Vector> cps;
    for (int i = 0; i < DV_Spline::maxSegments + 10; ++i)
        cps.emplace_back(i, (i % 2) ? 1.0 : 0.0);
    auto s = makeSpline(makeData(1, false, cps));
    EXPECT_TRUE(s->segmentsPerSpan().empty());
    EXPECT_LE(s->samplePoints(0, false).size(), std::size_t(DV_Spline::maxSegments) + 1);
    EXPECT_EQ(s->samplePoints(0, false)[0], DV_Vector(0, 0));
}

// samplePoints on a spline without a curve works on a copy and leaves the spline unchanged,
// whereas getPoints builds the curve on the spline itself.
TEST(Spline, SamplePointsOnSharedSplineDoNotChangeIt) {
    DV_Spline s(nullptr, makeData(2, false, circlePoints(4, 10.0)));
    const DV_VectorSolutions pts = s.samplePoints(0.1, true);
    EXPECT_GT(pts.size(), 3u);
    EXPECT_FALSE(s.hasValidCurve());  // built on a copy
    EXPECT_EQ(s.getPoints().size(), pts.size());
    EXPECT_TRUE(s.hasValidCurve());
}

// ---- queries ----

TEST(Spline, ClosestEndpoint) {
    // A two-point degree 1 spline whose ends are (0,0) and (10,0).
    auto open = makeSpline(makeData(1, false, {{0, 0}, {10, 0}}));
    double d = 0;
    EXPECT_EQ(open->closestEndpoint({5, 0}, &d), DV_Vector(10, 0));  // a tie gives the end
    EXPECT_DOUBLE_EQ(d, 5.0);
    EXPECT_EQ(open->closestEndpoint({1, 1}, &d), DV_Vector(0, 0));
    auto closed = makeSpline(makeData(3, true, circlePoints(6, 5.0)));
    // A closed spline has no endpoints, so the answer is invalid and the distance is 1e10.
    EXPECT_FALSE(closed->closestEndpoint({1, 1}, &d).valid);
    EXPECT_DOUBLE_EQ(d, 1e10);
}

// A degree 1 line along the x axis makes the polygon and the curve the same, so the distance to
// (50, 2) is exactly 2.
TEST(Spline, DistanceIsMeasuredToTheSampledPolygon) {
    auto s = makeSpline(makeData(1, false, {{0, 0}, {100, 0}}));
    DV_Entity* hit = nullptr;
    EXPECT_NEAR(s->getDistanceToPoint({50, 2}, &hit), 2.0, 1e-12);
    EXPECT_EQ(hit, s.get());
    double d = 0;
    EXPECT_EQ(s->getNearestPointOnEntity({50, 2}, true, &d), DV_Vector(50, 0));
    // A single point of degree 3 gives no curve, so the distance stays at 1e10 and there is no
    // nearest point.
    auto empty = makeSpline(makeData(3, false, {{0, 0}}));
    EXPECT_DOUBLE_EQ(empty->getDistanceToPoint({0, 0}), 1e10);
    EXPECT_FALSE(empty->getNearestPointOnEntity({0, 0}, true, &d).valid);
    EXPECT_DOUBLE_EQ(d, 1e10);
    // A spline has no middle point, so getNearestMiddle is invalid and reports 1e10.
    EXPECT_FALSE(s->getNearestMiddle({0, 0}, &d).valid);
    EXPECT_DOUBLE_EQ(d, 1e10);
}

// Edits to the control data; setClosed ends up rebuilding the curve, so the length becomes the
// 3-4-5 distance.
TEST(Spline, DataEditing) {
    DV_Spline s(nullptr, makeData(2, false, {}));
    // Degrees 4 and 0 are refused and the degree stays 2; degree 1 is accepted, and the order is
    // then degree + 1 = 2.
    s.setDegree(4);
    EXPECT_EQ(s.getDegree(), 2);
    s.setDegree(0);
    EXPECT_EQ(s.getDegree(), 2);
    s.setDegree(1);
    EXPECT_EQ(s.getOrder(), 2);
    s.removeLastControlPoint();  // nothing to remove
    s.addControlPoint({0, 0});
    s.addControlPoint({3, 4});
    EXPECT_EQ(s.countControlPoints(), 2);
    EXPECT_EQ(s.referencePoints().size(), 2u);
    EXPECT_FALSE(s.hasFitPoints());
    s.addFitPoint({1, 1});
    EXPECT_TRUE(s.hasFitPoints());
    s.setClosed(false);  // updates
    EXPECT_NEAR(s.length(), 5.0, 1e-12);
    // Reversing swaps the ends, so (3,4) becomes the start.
    s.reverseDirection();
    EXPECT_EQ(s.startPoint(), DV_Vector(3, 4));
}

// ---- transformations ----

struct TransformCase {
    std::string name;
    std::function<void(DV_Spline&)> apply;
    DV_Vector start;  // expected start point (the curve follows at once)
    DV_Vector lo, hi; // expected box
    double length;
};

// Worked values for the segment (0,0)-(10,0): mirroring about x = 20 sends it to (40,0)-(30,0);
// the shear sends (10,0) to (10,10), length sqrt(200); moveReferencePoint grabs the end (10,0)
// when it is 0.00005 away but not when it is 0.0002 away, and then moves it by (0,10).
std::vector<TransformCase> transformCases() {
    // the spline is (0,0) - (10,0), degree 1
    return {
        {"move", [](DV_Spline& s) { s.move({5, 5}); }, {5, 5}, {5, 5}, {15, 5}, 10},
        {"scale_by_two", [](DV_Spline& s) { s.scale({0, 0}, {2, 2}); }, {0, 0}, {0, 0}, {20, 0}, 20},
        {"scale_negative_keeps_box_ordered", [](DV_Spline& s) { s.scale({0, 0}, {-1, 1}); },
         {0, 0}, {-10, 0}, {0, 0}, 10},
        {"mirror_moves_box", [](DV_Spline& s) { s.mirror({20, 0}, {20, 1}); }, {40, 0}, {30, 0}, {40, 0}, 10},
        {"rotate_quarter", [](DV_Spline& s) { s.rotate({0, 0}, kPi / 2); }, {0, 0}, {0, 0}, {0, 10}, 10},
        {"rotate_tiny_is_nothing", [](DV_Spline& s) { s.rotate({0, 0}, 1e-11); }, {0, 0}, {0, 0}, {10, 0}, 10},
        {"transform_matrix", [](DV_Spline& s) {
             // The expected box implies x' = m[0]·x + m[1]·y + o[0] and y' = m[2]·x + m[3]·y +
             // o[1], so (10,0) goes to (1,12).
             const double m[4] = {0, -1, 1, 0};
             const double o[2] = {1, 2};
             s.transform(m, o);
         }, {1, 2}, {1, 2}, {1, 12}, 10},
        {"shear_x", [](DV_Spline& s) { s.shear({0, 0}, 0.0, kPi / 4); }, {0, 0}, {0, 0}, {10, 10}, std::sqrt(200.0)},
        {"move_reference_point", [](DV_Spline& s) { s.moveReferencePoint({10.00005, 0}, {0, 10}); },
         {0, 0}, {0, 0}, {10, 10}, std::sqrt(200.0)},
        {"move_reference_point_too_far", [](DV_Spline& s) { s.moveReferencePoint({10.0002, 0}, {0, 10}); },
         {0, 0}, {0, 0}, {10, 0}, 10},
    };
}

class SplineTransform : public ::testing::TestWithParam<TransformCase> {};

// Each edit must also update the box and length right away, without another update() call.
TEST_P(SplineTransform, PointsBoxAndLength) {
    const TransformCase& c = GetParam();
    auto s = makeSpline(makeData(1, false, {{0, 0}, {10, 0}}));
    c.apply(*s);
    EXPECT_NEAR(s->startPoint().x, c.start.x, 1e-9);
    EXPECT_NEAR(s->startPoint().y, c.start.y, 1e-9);
    EXPECT_NEAR(s->getMin().x, c.lo.x, 1e-9);
    EXPECT_NEAR(s->getMin().y, c.lo.y, 1e-9);
    EXPECT_NEAR(s->getMax().x, c.hi.x, 1e-9);
    EXPECT_NEAR(s->getMax().y, c.hi.y, 1e-9);
    EXPECT_NEAR(s->length(), c.length, 1e-9);
    // the curve and the samples agree after the change
    const DV_VectorSolutions pts = s->samplePoints(0, false);
    ASSERT_FALSE(pts.empty());
    // The last sample must still match the transformed curve's end.
    EXPECT_NEAR(pts[pts.size() - 1].distanceTo(s->endPoint()), 0.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplineTransform, ::testing::ValuesIn(transformCases()),
                         [](const auto& info) { return info.param.name; });

// The clone has its own geometry, so moving it leaves the original's start at (0,0).
TEST(Spline, CloneCopiesGeometryWithNewId) {
    auto s = makeSpline(makeData(2, false, wave(5)));
    std::unique_ptr<DV_Entity> c(s->clone());
    EXPECT_NE(c->getId(), s->getId());
    EXPECT_EQ(c->samplePoints(0, false).size(), s->samplePoints(0, false).size());
    EXPECT_DOUBLE_EQ(c->length(), s->length());
    c->move({1, 0});
    EXPECT_EQ(s->startPoint(), DV_Vector(0, 0));
}

// ---- text form ----

TEST(Spline, StreamOutput) {
    // Spline data alone prints degree and closed flag; a spline also prints its control points and
    // its stored knots, even before update().
    std::ostringstream a;
    a << makeData(1, true, {});
    EXPECT_EQ(a.str(), "( degree: 1 closed: 1)");
    DV_Spline s(nullptr, makeData(2, false, {{1, 2}}, {0, 1}));
    std::ostringstream b, p;
    b << s;
    p << DV_Vector(1, 2);
    // The control point is printed through DV_Vector's own stream form, so the test builds that
    // text instead of writing it out.
    EXPECT_EQ(b.str(), " Spline: ( degree: 2 closed: 0\n(control points:\n" + p.str() +
                           ")\n\n(knot vector:\n01)\n)\n");
}

// ---- drawing ----

std::vector<std::vector<DV_Vector>> g_drawn;
// Records the points of every subpath handed to drawPath.
struct PathRecorder : NullPainter {
    void drawPath(const QPainterPath& path) override {
        const auto paths = subpathsOf(path);
        g_drawn.insert(g_drawn.end(), paths.begin(), paths.end());
    }
};

// Drawing builds the curve if needed and passes the polygon with its points rounded to whole
// numbers: (0.4,0.6) becomes (0,1), (10.2,0) becomes (10,0) and (10.2,9.7) becomes (10,10).
TEST(Spline, DrawHandsTheRoundedPolygonToThePainter) {
    g_drawn.clear();
    PathRecorder recorder;
    FakeView fake;
    DV_Painter* painter = &recorder;
    DV_ViewPort* view = &fake;
    DV_Spline s(nullptr, makeData(1, false, {{0.4, 0.6}, {10.2, 0}, {10.2, 9.7}}));
    double offset = 0;
    // A null painter draws nothing.
    s.draw(nullptr, view, offset);
    EXPECT_TRUE(g_drawn.empty());
    s.draw(painter, view, offset);  // builds the curve first
    ASSERT_EQ(g_drawn.size(), 1u);
    ASSERT_EQ(g_drawn[0].size(), 3u);
    EXPECT_EQ(g_drawn[0][0], DV_Vector(0, 1));
    EXPECT_EQ(g_drawn[0][1], DV_Vector(10, 0));
    EXPECT_EQ(g_drawn[0][2], DV_Vector(10, 10));
    g_drawn.clear();
    // Two points cannot carry a cubic, so there is no curve and nothing is drawn.
    DV_Spline tooShort(nullptr, makeData(3, false, {{0, 0}, {1, 1}}));
    tooShort.draw(painter, view, offset);
    EXPECT_TRUE(g_drawn.empty());
}

// ---- rational helpers ----

TEST(Spline, KnotHelpers) {
    // openUniformKnots(n, k) gives n + k knots, each end repeated k times; with fewer points than
    // k it gives nothing, and uniformKnots(n, k) gives n + k plain integers.
    EXPECT_EQ(DV_Spline::openUniformKnots(4, 3), (std::vector<double>{0, 0, 0, 1, 2, 2, 2}));
    EXPECT_EQ(DV_Spline::openUniformKnots(3, 3), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_TRUE(DV_Spline::openUniformKnots(2, 3).empty());
    EXPECT_EQ(DV_Spline::uniformKnots(3, 2), (std::vector<double>{0, 1, 2, 3, 4}));
}

TEST(Spline, RationalBasisIsAPartitionOfUnity) {
    // 5 points of order 3: knots 0,0,0,1,2,3,3,3, domain [0, 3].
    const std::vector<double> x = DV_Spline::openUniformKnots(5, 3);
    const std::vector<double> h = {1, 2, 0.5, 1, 3};
    for (double t : {0.0, 0.3, 1.0, 1.7, 2.999, 3.0}) {
        // The weights are unequal, so the sum of 1 tests the rational division and not only the
        // B-spline basis.
        const std::vector<double> b = DV_Spline::rationalBasis(3, t, 5, x, h);
        ASSERT_EQ(b.size(), 5u);
        double sum = 0;
        for (double v : b)
            sum += v;
        EXPECT_NEAR(sum, 1.0, 1e-12) << t;
    }
    // At the clamped end of the domain only the last basis function is non-zero.
    EXPECT_DOUBLE_EQ(DV_Spline::rationalBasis(3, 3.0, 5, x, h)[4], 1.0);
    // A knot vector that is too short for 5 points of order 3 gives an empty result.
    EXPECT_TRUE(DV_Spline::rationalBasis(3, 1.0, 5, {0, 1}, h).empty());
}

// evaluateOpen with no weights and order 3 must give 7 points evenly spaced over the clamped
// uniform domain [0, 3], in steps of 0.5.
TEST(Spline, OpenEvaluationMatchesTheCurve) {
    const std::vector<DV_Vector> cps = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {20, 5}};
    auto s = makeSpline(makeData(2, false, cps));  // clamped uniform, domain [0, 3]
    const std::vector<DV_Vector> pts = DV_Spline::evaluateOpen(cps, {}, 3, 7);
    ASSERT_EQ(pts.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const DV_Vector q = s->pointAt(0.5 * i);
        EXPECT_NEAR(pts[std::size_t(i)].x, q.x, 1e-12) << i;
        EXPECT_NEAR(pts[std::size_t(i)].y, q.y, 1e-12) << i;
    }
}

TEST(Spline, PeriodicEvaluationMatchesUniformCurve) {
    const std::vector<DV_Vector> cps = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {20, 5}};
    NurbsCurve c;
    // A 3-dimensional non-rational curve of order 3 with 5 vertices, used as an independent
    // reference.
    ASSERT_TRUE(c.create(3, false, 3, 5));
    for (int i = 0; i < 5; ++i) {
        const double p[3] = {cps[std::size_t(i)].x, cps[std::size_t(i)].y, 0};
        c.setCV(i, p);
        }
    for (int i = 0; i < c.knotCount(); ++i)
        c.setKnot(i, i + 1.0);
    // evaluatePeriodic must give 5 points evenly spread over that domain, in steps of 0.75 from 2
    // to 5.
    const std::vector<DV_Vector> pts = DV_Spline::evaluatePeriodic(cps, {}, 3, 5);
    ASSERT_EQ(pts.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        double q[3];
        ASSERT_TRUE(c.pointAt(2.0 + 0.75 * i, q));
        EXPECT_NEAR(pts[std::size_t(i)].x, q[0], 1e-12) << i;
        EXPECT_NEAR(pts[std::size_t(i)].y, q[1], 1e-12) << i;
    }
}

} // namespace
