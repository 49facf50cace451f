/*
 * Tests NurbsCurve by building curves through makeCurve and comparing evaluated points,
 * derivatives and per-span second-derivative bounds against closed forms computed here: cubic
 * Bernstein sums, polylines and a rational quadratic arc. Parameterized suites pair a curve
 * factory with a reference, so every case runs through the same sampling loop. makeCurve calls
 * create before any setCV or setKnot. It then either sets each given knot or falls back to
 * setClampedUniformKnots. Other tests cover knot-vector construction, periodic curves, refusal of
 * bad input, and the UnsetValue outputs that invalid curves write.
 */
#include "platform/nurbs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

struct P3 {
    double x, y, z;
};

// Passing weights makes the curve rational, and weights[i] is read for every vertex, so a
// non-empty list must match cvs in length. Knot lists here hold order + cvCount - 2 values, e.g.
// six for a cubic with four vertices, the count knotCount is checked to return in ClampedKnots.
NurbsCurve makeCurve(int order, const std::vector<P3>& cvs, const std::vector<double>& knots,
                     const std::vector<double>& weights = {}) {
    NurbsCurve c;
    // Failures are reported with EXPECT rather than ASSERT, because a googletest fatal assertion
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(c.create(3, !weights.empty(), order, int(cvs.size())));
    for (std::size_t i = 0; i < cvs.size(); ++i) {
        const double p[3] = {cvs[i].x, cvs[i].y, cvs[i].z};
        EXPECT_TRUE(c.setCV(int(i), p, weights.empty() ? 1.0 : weights[i]));
    }
    if (knots.empty()) {
        // With no knots given, the spacing is 1.0, so the domain runs from 0 to cvCount - order +
        // 1. For example, four points at order 2 give the domain 0..3.
        EXPECT_TRUE(c.setClampedUniformKnots(1.0));
    } else {
        for (std::size_t i = 0; i < knots.size(); ++i)
            EXPECT_TRUE(c.setKnot(int(i), knots[i]));
    }
    return c;
}

// The success flag of pointAt is dropped, so use this only where the curve is expected to be
// valid.
P3 eval(const NurbsCurve& c, double t) {
    double p[3];
    c.pointAt(t, p);
    return {p[0], p[1], p[2]};
}

// Sums the four cubic Bernstein weights times the control points. At t = 0.5 the weights are 1/8,
// 3/8, 3/8 and 1/8.
P3 bezier3(const std::vector<P3>& b, double t) {
    const double u = 1 - t;
    const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    P3 r{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        r.x += w[i] * b[i].x;
        r.y += w[i] * b[i].y;
        r.z += w[i] * b[i].z;
    }
    return r;
}

// Each case: a curve and a reference for the point at t.
struct EvalCase {
    std::string name;
    std::function<NurbsCurve()> make;
    // Maps a parameter in [t0, t1] to the expected point. t0 and t1 are the domain the curve
    // itself must report.
    std::function<P3(double)> expected;
    double t0, t1;
};

// kBez leaves the plane so the z coordinate is exercised too, and kPoly is the four corners of a
// 10 by 5 rectangle, in order.
const std::vector<P3> kBez = {{0, 0, 0}, {1, 3, 1}, {4, 3, -1}, {6, 0, 2}};
const std::vector<P3> kPoly = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}};

std::vector<EvalCase> evalCases() {
    return {
        {"cubic_bezier_matches_bernstein",
         [] { return makeCurve(4, kBez, {0, 0, 0, 1, 1, 1}); },
         [](double t) { return bezier3(kBez, t); }, 0.0, 1.0},
        {"cubic_bezier_scaled_domain",
         [] { return makeCurve(4, kBez, {2, 2, 2, 6, 6, 6}); },
         [](double t) { return bezier3(kBez, (t - 2) / 4); }, 2.0, 6.0},
        {"degree1_is_the_polygon",
         [] { return makeCurve(2, kPoly, {}); },
         [](double t) {
             // Clamping the segment index to 2 makes t = 3 interpolate the last segment at f = 1
             // instead of reading past kPoly. For example, t = 1.5 gives i = 1 and f = 0.5, which
             // is the point (10, 2.5).
             const int i = std::min(int(t), 2);
             const double f = t - i;
             return P3{kPoly[i].x + f * (kPoly[i + 1].x - kPoly[i].x),
                       kPoly[i].y + f * (kPoly[i + 1].y - kPoly[i].y), 0};
         },
         0.0, 3.0},
        {"rational_quarter_circle",
         [] { return makeCurve(3, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1, 1},
                               {1, std::sqrt(0.5), 1}); },
         // the rational quadratic arc: angle is not linear in t, so compare by the
         // closed form of this particular arc
         [](double t) {
             // With middle weight sqrt(0.5), at t = 0.5 this gives b0 = b2 = 0.25 and b1 ≈ 0.3536,
             // so x = y ≈ 0.7071, the point at 45 degrees.
             const double w = std::sqrt(0.5), u = 1 - t;
             const double b0 = u * u, b1 = 2 * u * t * w, b2 = t * t;
             const double s = b0 + b1 + b2;
             return P3{(b0 + b1) / s, (b1 + b2) / s, 0};
         },
         0.0, 1.0},
    };
}

class NurbsEval : public ::testing::TestWithParam<EvalCase> {};

// Samples 21 evenly spaced parameters, both domain ends included, and requires each coordinate to
// agree within 1e-12.
TEST_P(NurbsEval, PointsMatchReference) {
    const EvalCase& c = GetParam();
    const NurbsCurve curve = c.make();
    ASSERT_TRUE(curve.isValid());
    double t0 = 0, t1 = 0;
    // The domain is checked first so that the sampling below spans the curve's own range.
    ASSERT_TRUE(curve.domain(t0, t1));
    EXPECT_DOUBLE_EQ(t0, c.t0);
    EXPECT_DOUBLE_EQ(t1, c.t1);
    for (int i = 0; i <= 20; ++i) {
        const double t = t0 + (t1 - t0) * i / 20.0;
        const P3 got = eval(curve, t);
        const P3 want = c.expected(t);
        EXPECT_NEAR(got.x, want.x, 1e-12) << "t=" << t;
        EXPECT_NEAR(got.y, want.y, 1e-12) << "t=" << t;
        EXPECT_NEAR(got.z, want.z, 1e-12) << "t=" << t;
    }
}

// The case names become the test names, so they must be unique and contain only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Curves, NurbsEval, ::testing::ValuesIn(evalCases()),
                         [](const auto& info) { return info.param.name; });

TEST(NurbsCurve, RationalArcLiesOnTheCircle) {
    const NurbsCurve c =
        makeCurve(3, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1, 1}, {1, std::sqrt(0.5), 1});
    for (int i = 0; i <= 10; ++i) {
        const P3 p = eval(c, i / 10.0);
        // Every sample of the arc must lie on the unit circle.
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 1.0, 1e-12);
    }
}

struct KnotCase {
    std::string name;
    int order, cvCount;
    std::vector<double> knots;  // empty: refused
};

class ClampedKnots : public ::testing::TestWithParam<KnotCase> {};

// The extra element filled with -7 keeps data() pointing at real storage even for refused cases,
// whose expected list is empty. It is dropped before comparing.
TEST_P(ClampedKnots, Values) {
    const KnotCase& c = GetParam();
    EXPECT_EQ(NurbsCurve::knotCount(c.order, c.cvCount), int(c.knots.size()));
    std::vector<double> k(c.knots.size() + 1, -7.0);
    EXPECT_EQ(NurbsCurve::makeClampedUniformKnots(c.order, c.cvCount, k.data(), 1.0),
              !c.knots.empty());
    k.pop_back();
    if (!c.knots.empty()) {
        EXPECT_EQ(k, c.knots);
    }
}

// The expected vectors repeat the end values order - 1 times and step by 1 inside, e.g. order 3
// with five vertices gives 0, 0, 1, 2, 3, 3.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ClampedKnots,
    ::testing::Values(KnotCase{"cubic_four", 4, 4, {0, 0, 0, 1, 1, 1}},
                      KnotCase{"quadratic_five", 3, 5, {0, 0, 1, 2, 3, 3}},
                      KnotCase{"linear_three", 2, 3, {0, 1, 2}},
                      KnotCase{"too_few_vertices", 4, 3, {}},
                      KnotCase{"order_one", 1, 3, {}}),
    [](const auto& info) { return info.param.name; });

TEST(NurbsCurve, PeriodicUniformIsClosedAndSpansThePointCount) {
    const double pts[] = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
    NurbsCurve c;
    // Dimension 3, order 4, four points, knot spacing 1.0. The vertex count grows to 7, which is
    // the points plus order - 1 wrapped ones, and the domain length is the point count times the
    // spacing.
    ASSERT_TRUE(c.createPeriodicUniform(3, 4, 4, pts, 1.0));
    EXPECT_EQ(c.cvCount(), 7);
    double t0, t1;
    ASSERT_TRUE(c.domain(t0, t1));
    EXPECT_DOUBLE_EQ(t0, 0.0);
    EXPECT_DOUBLE_EQ(t1, 4.0);
    const P3 a = eval(c, t0), b = eval(c, t1);
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    // uniform cubic: the point at a knot is (P[i-1] + 4 P[i] + P[i+1]) / 6
    EXPECT_NEAR(a.x, (0 + 4 * 10 + 10) / 6.0, 1e-12);
    EXPECT_NEAR(a.y, (10 + 0 + 0) / 6.0, 1e-12);
    // symmetric square: centre of the points stays inside
    const P3 m = eval(c, 2.5);
    // All weights are 1, so the curve stays in the convex hull of the square's corners.
    EXPECT_GT(m.x, 0.0);
    EXPECT_LT(m.x, 10.0);
}

struct BadCase {
    std::string name;
    std::function<NurbsCurve()> make;
};

class NurbsInvalid : public ::testing::TestWithParam<BadCase> {};

// p starts as 1, 2, 3 so the test can see whether a failing pointAt overwrites it. The UnsetValue
// check runs only for curves reporting dimension 3, which matches the size of p.
TEST_P(NurbsInvalid, GivesUnsetPoints) {
    const NurbsCurve c = GetParam().make();
    EXPECT_FALSE(c.isValid());
    double t0, t1;
    EXPECT_FALSE(c.domain(t0, t1));
    double p[3] = {1, 2, 3};
    EXPECT_FALSE(c.pointAt(0.5, p));
    if (c.dimension() == 3) {
        EXPECT_EQ(p[0], NurbsCurve::UnsetValue);
        EXPECT_EQ(p[2], NurbsCurve::UnsetValue);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, NurbsInvalid,
    ::testing::Values(
        BadCase{"empty", [] { return NurbsCurve(); }},
        BadCase{"decreasing_knots", [] { return makeCurve(4, kBez, {0, 0, 0.5, 0.2, 1, 1}); }},
        BadCase{"knot_repeated_order_times",
                [] { return makeCurve(3, kPoly, {0, 0, 0, 1, 1}); }},
        BadCase{"all_knots_equal", [] { return makeCurve(4, kBez, {1, 1, 1, 1, 1, 1}); }},
        BadCase{"cleared", [] {
                    // A valid clamped curve that clear() must turn invalid again.
                    NurbsCurve c = makeCurve(4, kBez, {});
                    c.clear();
                    return c;
                }}),
    [](const auto& info) { return info.param.name; });

TEST(NurbsCurve, RefusesBadInput) {
    NurbsCurve c;
    // Order 4 with only three vertices is refused, and so is dimension 0.
    EXPECT_FALSE(c.create(3, false, 4, 3));
    EXPECT_FALSE(c.create(0, false, 2, 3));
    // A rational curve of order 2 with two vertices takes two knots, so index 2 is out of range
    // for both setCV and setKnot.
    ASSERT_TRUE(c.create(3, true, 2, 2));
    const double p[3] = {1, 2, 3};
    const double nan[3] = {std::nan(""), 0, 0};
    EXPECT_FALSE(c.setCV(2, p));
    EXPECT_FALSE(c.setCV(-1, p));
    EXPECT_FALSE(c.setCV(0, nan));
    // A weight of 0 is refused like a NaN coordinate or an infinite knot.
    EXPECT_FALSE(c.setCV(0, p, 0.0));
    EXPECT_FALSE(c.setKnot(2, 1.0));
    EXPECT_FALSE(c.setKnot(0, std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(c.setKnot(0, 0.0));
    EXPECT_TRUE(c.setKnot(1, 1.0));
    EXPECT_TRUE(c.setCV(0, p, 2.0));
    EXPECT_TRUE(c.isValid());
    double out[3];
    // A NaN parameter fails even on a valid curve and still writes UnsetValue.
    EXPECT_FALSE(c.pointAt(std::nan(""), out));
    EXPECT_EQ(out[0], NurbsCurve::UnsetValue);
    // A periodic curve is refused with a single point or with no point array.
    EXPECT_FALSE(NurbsCurve().createPeriodicUniform(3, 4, 1, p));
    EXPECT_FALSE(NurbsCurve().createPeriodicUniform(3, 4, 2, nullptr));
}

// isValid reflects the current knots, not a result cached when the curve was last checked. The
// copy owns its vertices, so moving one in the copy leaves c unchanged. At t = 1 a clamped cubic
// ends on its last vertex, whose x is 6.
TEST(NurbsCurve, ChangesAfterValidationAreSeen) {
    NurbsCurve c = makeCurve(4, kBez, {});
    ASSERT_TRUE(c.isValid());
    // The clamped uniform vector for four vertices at order 4 is 0, 0, 0, 1, 1, 1, so -1 at index
    // 3 drops below the knot before it.
    EXPECT_TRUE(c.setKnot(3, -1.0));  // now decreasing
    EXPECT_FALSE(c.isValid());
    EXPECT_TRUE(c.setKnot(3, 1.0));
    EXPECT_TRUE(c.isValid());
    NurbsCurve copy = c;
    const double moved[3] = {100, 100, 0};
    ASSERT_TRUE(copy.setCV(3, moved));
    EXPECT_NEAR(eval(c, 1.0).x, 6.0, 1e-12);
    EXPECT_NEAR(eval(copy, 1.0).x, 100.0, 1e-12);
}

// ---- derivatives ----

P3 deriv(const NurbsCurve& c, double t) {
    double d[3];
    // A failing derivativeAt is reported here, so callers need no check of their own.
    EXPECT_TRUE(c.derivativeAt(t, d));
    return {d[0], d[1], d[2]};
}

TEST(NurbsCurve, DerivativeOfBezierMatchesBernstein) {
    const NurbsCurve c = makeCurve(4, kBez, {2, 2, 2, 6, 6, 6});  // t = 2 + 4u
    for (int i = 0; i <= 10; ++i) {
        const double u = i / 10.0;
        // d/du of the cubic Bernstein form, divided by dt/du = 4
        const double a = 1 - u;
        // At u = 0 these weights are -3, 3, 0, 0. The expected derivative is then 3 (P1 - P0) / 4
        // = (0.75, 2.25, 0.75).
        const double w[4] = {-3 * a * a, 3 * a * a - 6 * a * u, 6 * a * u - 3 * u * u, 3 * u * u};
        P3 want{0, 0, 0};
        for (int j = 0; j < 4; ++j) {
            want.x += w[j] * kBez[std::size_t(j)].x / 4;
            want.y += w[j] * kBez[std::size_t(j)].y / 4;
            want.z += w[j] * kBez[std::size_t(j)].z / 4;
        }
        const P3 got = deriv(c, 2 + 4 * u);
        EXPECT_NEAR(got.x, want.x, 1e-12) << u;
        EXPECT_NEAR(got.y, want.y, 1e-12) << u;
        EXPECT_NEAR(got.z, want.z, 1e-12) << u;
    }
}

TEST(NurbsCurve, RationalArcTangentIsPerpendicularToTheRadius) {
    const NurbsCurve c =
        makeCurve(3, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1, 1}, {1, std::sqrt(0.5), 1});
    for (int i = 0; i <= 10; ++i) {
        const P3 p = eval(c, i / 10.0);
        const P3 d = deriv(c, i / 10.0);
        // On a circle centred at the origin, the tangent is perpendicular to the radius, so the
        // dot product is zero. The length check keeps a zero derivative from passing trivially.
        EXPECT_NEAR(p.x * d.x + p.y * d.y, 0.0, 1e-12);
        EXPECT_GT(std::hypot(d.x, d.y), 0.1);
    }
    // the start tangent of the arc points along +y
    const P3 d0 = deriv(c, 0.0);
    EXPECT_NEAR(d0.x, 0.0, 1e-12);
    EXPECT_GT(d0.y, 0.0);
}

TEST(NurbsCurve, DerivativeTakesTheInnerSideAtTheEnds) {
    // degree 1: a polygon; at an inner knot the right-hand segment counts
    const NurbsCurve c = makeCurve(2, kPoly, {});
    // The segments give (10, 0) on [0, 1], (0, 5) on [1, 2] and (-10, 0) on [2, 3] per unit
    // parameter. The values at 0, 1 and 3 are therefore the ones from the segment lying inside the
    // domain.
    const P3 start = deriv(c, 0.0), knot = deriv(c, 1.0), end = deriv(c, 3.0);
    EXPECT_DOUBLE_EQ(start.x, 10.0);
    EXPECT_DOUBLE_EQ(knot.y, 5.0);
    EXPECT_DOUBLE_EQ(end.x, -10.0);
    double d[3];
    const NurbsCurve bad = makeCurve(4, kBez, {0, 0, 0.5, 0.2, 1, 1});
    EXPECT_FALSE(bad.derivativeAt(0.3, d));
    EXPECT_EQ(d[0], NurbsCurve::UnsetValue);
    EXPECT_FALSE(c.derivativeAt(std::nan(""), d));
}

// ---- periodic curves with their own span lengths ----

TEST(NurbsCurve, PeriodicWithSpanLengthsIsSmoothAcrossTheSeam) {
    const double pts[] = {0, 0, 0, 10, 0, 0, 12, 8, 0, 3, 12, 0, -4, 5, 0};
    // These lengths sum to 8, which is the expected domain end.
    const double lengths[] = {1.0, 2.5, 0.5, 1.0, 3.0};
    for (int order : {2, 3, 4}) {
        NurbsCurve c;
        ASSERT_TRUE(c.createPeriodic(3, order, 5, pts, lengths)) << order;
        double t0, t1;
        ASSERT_TRUE(c.domain(t0, t1));
        EXPECT_DOUBLE_EQ(t0, 0.0);
        EXPECT_DOUBLE_EQ(t1, 8.0);
        const P3 a = eval(c, t0), b = eval(c, t1);
        EXPECT_NEAR(a.x, b.x, 1e-12) << order;
        EXPECT_NEAR(a.y, b.y, 1e-12) << order;
        // An order-2 periodic curve is a closed polygon and only continuous at the seam, so
        // matching derivatives are required only from order 3.
        if (order > 2) {
            const P3 da = deriv(c, t0), db = deriv(c, t1);
            EXPECT_NEAR(da.x, db.x, 1e-9) << order;
            EXPECT_NEAR(da.y, db.y, 1e-9) << order;
        }
        // the spans of the domain are the given lengths, in order
        const std::vector<NurbsCurve::SpanInfo> spans = c.spans();
        ASSERT_EQ(spans.size(), 5u);
        for (std::size_t j = 0; j < 5; ++j)
            EXPECT_NEAR(spans[j].t1 - spans[j].t0, lengths[j], 1e-12) << order << " " << j;
    }
    NurbsCurve c;
    // A zero span length is refused, and so is a missing length array.
    const double zero[] = {1.0, 0.0, 1.0, 1.0, 1.0};
    EXPECT_FALSE(c.createPeriodic(3, 3, 5, pts, zero));
    EXPECT_FALSE(c.createPeriodic(3, 3, 5, pts, nullptr));
}

// ---- span bounds ----

// Largest |C''| on [a, b] by second differences.
double measuredSecondDerivative(const NurbsCurve& c, double a, double b) {
    // The second differences use step h = (b - a) / 400 at the interior samples i = 1 to 399, so
    // every sample stays inside [a, b] and never straddles a span end, where C'' may jump.
    const int steps = 400;
    const double h = (b - a) / steps;
    double best = 0;
    for (int i = 1; i < steps; ++i) {
        const P3 p0 = eval(c, a + h * (i - 1)), p1 = eval(c, a + h * i), p2 = eval(c, a + h * (i + 1));
        const double x = (p0.x - 2 * p1.x + p2.x) / (h * h), y = (p0.y - 2 * p1.y + p2.y) / (h * h),
                     z = (p0.z - 2 * p1.z + p2.z) / (h * h);
        best = std::max(best, std::sqrt(x * x + y * y + z * z));
    }
    return best;
}

struct BoundCase {
    std::string name;
    std::function<NurbsCurve()> make;
    int spanCount;
};

std::vector<BoundCase> boundCases() {
    // Six vertices give 3 spans at order 4 and 4 at order 3 with clamped uniform knots. The knots
    // 0, 0, 0, 1, 1, 2, 2, 2 have distinct values only at 0, 1 and 2, so that case has 2 spans.
    const std::vector<P3> wave = {{0, 0, 0}, {10, 30, 0}, {20, -5, 3}, {30, 40, 0}, {45, 0, 0}, {50, 20, 0}};
    return {
        {"cubic_bezier", [] { return makeCurve(4, kBez, {0, 0, 0, 1, 1, 1}); }, 1},
        {"cubic_clamped_uniform", [wave] { return makeCurve(4, wave, {}); }, 3},
        {"cubic_nonuniform", [wave] { return makeCurve(4, wave, {0, 0, 0, 0.2, 2.5, 3, 3, 3}); }, 3},
        {"cubic_repeated_inner_knot", [wave] { return makeCurve(4, wave, {0, 0, 0, 1, 1, 2, 2, 2}); }, 2},
        {"quadratic", [wave] { return makeCurve(3, wave, {}); }, 4},
        {"rational_arc",
         [] { return makeCurve(3, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1, 1}, {1, std::sqrt(0.5), 1}); }, 1},
    };
}

class NurbsSpanBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(NurbsSpanBound, BoundHoldsOnEverySpan) {
    const NurbsCurve c = GetParam().make();
    const std::vector<NurbsCurve::SpanInfo> spans = c.spans();
    ASSERT_EQ(int(spans.size()), GetParam().spanCount);
    double t0, t1;
    ASSERT_TRUE(c.domain(t0, t1));
    // The spans must tile the domain: the first starts at t0, the last ends at t1, and each starts
    // where the previous one ends.
    EXPECT_DOUBLE_EQ(spans.front().t0, t0);
    EXPECT_DOUBLE_EQ(spans.back().t1, t1);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (i > 0) {
            EXPECT_DOUBLE_EQ(spans[i].t0, spans[i - 1].t1);
        }
        const double measured = measuredSecondDerivative(c, spans[i].t0, spans[i].t1);
        // The bound may fall below the finite-difference estimate only by a relative 1e-6. It may
        // exceed it at most eightfold, and the 1e-9 lets a straight span report exactly 0.
        EXPECT_GE(spans[i].maxSecondDerivative, measured * (1 - 1e-6)) << i;
        // and not wildly pessimistic
        EXPECT_LE(spans[i].maxSecondDerivative, 8 * measured + 1e-9) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, NurbsSpanBound, ::testing::ValuesIn(boundCases()),
                         [](const auto& info) { return info.param.name; });

TEST(NurbsCurve, StraightAndInvalidCurvesHaveNoCurvatureOrSpans) {
    const NurbsCurve line = makeCurve(2, kPoly, {});
    // Every span of a degree-1 curve has a zero second derivative. Its four vertices give three
    // spans, and an empty curve gives none.
    for (const NurbsCurve::SpanInfo& s : line.spans())
        EXPECT_EQ(s.maxSecondDerivative, 0.0);
    EXPECT_EQ(line.spans().size(), 3u);
    EXPECT_TRUE(NurbsCurve().spans().empty());
}

} // namespace
