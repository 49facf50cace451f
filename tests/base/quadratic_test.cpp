/*
 * Tests NQ_Quadratic, which holds either a conic a*x^2+b*xy+c*y^2+d*x+e*y+f = 0 as six
 * coefficients or a line a*x+b*y+c = 0 as three. Any other count makes the form invalid, with no
 * coefficients. The tests cover construction, moving, rotating, flipping, text output, pairwise
 * intersection, and factory functions for lines, circles, ellipses and the loci of centres of
 * circles tangent to given figures. Most checks go through residual, which evaluates a form at a
 * point and scales the result by the coefficient and point sizes, so one 1e-9 tolerance works at
 * any scale. A file environment lowers debug output to errors; the trace test raises it briefly
 * and then restores it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_vector.h"
#include "engine/base/nq_quadratic.h"

namespace {

const double kPi = DV_Math::Pi;
// kR2 is sqrt(2)/2, about 0.7071, the coordinate of a unit-circle point at 45 degrees; kR3 is
// sqrt(3)/2, the y of the unit-circle point at 60 degrees.
const double kR2 = std::sqrt(2.0) / 2;
const double kR3 = std::sqrt(3.0) / 2;

class Quiet : public ::testing::Environment {
public:
    // Errors-only logging keeps intersection traces out of the test output.
    void SetUp() override { DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR); }
};
const auto* const g_quiet = vx_test::AddFileEnvironment(__FILE__, new Quiet);

// Builds a valid planar point with z = 0.
DV_Vector pt(double x, double y) {
    return DV_Vector(x, y, 0.0, true);
}

// Value of the form at (x, y), relative to the size of its coefficients and of the point.
double residual(const NQ_Quadratic& q, double x, double y) {
    const std::vector<double> c = q.getCoefficients();
    // The tiny starting value keeps an all-zero form from dividing by zero.
    double norm = 1e-300;
    for (double v : c)
        norm += std::fabs(v);
    // Reach is at least 1, so points near the origin are not magnified. Quadratic terms are
    // divided by reach squared. Example: the unit circle {1,0,1,0,0,-1} at (2,0) has value 3, norm
    // 3 and reach 2, giving 3/(3*4) = 0.25.
    const double reach = std::max({1.0, std::fabs(x), std::fabs(y)});
    // Three coefficients mean a line form.
    if (c.size() == 3)
        return (c[0] * x + c[1] * y + c[2]) / (norm * reach);
    const double value = c[0] * x * x + c[1] * x * y + c[2] * y * y + c[3] * x + c[4] * y + c[5];
    return value / (norm * reach * reach);
}

bool onCurve(const NQ_Quadratic& q, double x, double y) {
    return std::fabs(residual(q, x, y)) < 1e-9;
}

void expectAllFinite(const NQ_Quadratic& q) {
    for (double c : q.getCoefficients())
        EXPECT_TRUE(std::isfinite(c)) << q;
}

// ------------------------------------------------------------------ construction and access

TEST(QuadraticForm, CoefficientCounts) {
    // A default form and a four-coefficient form are both invalid and report no coefficients.
    // Intersecting with an invalid form gives no points.
    const NQ_Quadratic none;
    EXPECT_FALSE(none.isValid());
    EXPECT_TRUE(none.getCoefficients().empty());

    const NQ_Quadratic four({1, 2, 3, 4});
    EXPECT_FALSE(four.isValid());
    EXPECT_TRUE(four.getCoefficients().empty());
    EXPECT_TRUE(NQ_Quadratic::getIntersection(four, NQ_Quadratic({1, 0, 1, 0, 0, -1})).empty());

    // The xy coefficient 3 is split equally between the two off-diagonal entries of the symmetric
    // matrix, so each is 1.5.
    const NQ_Quadratic conic({1, 3, 2, 4, 5, 6});
    EXPECT_TRUE(conic.isValid());
    EXPECT_TRUE(conic.isQuadratic());
    EXPECT_EQ(conic.getCoefficients(), (std::vector<double>{1, 3, 2, 4, 5, 6}));
    EXPECT_EQ(conic.coefficientList(), conic.getCoefficients());
    EXPECT_DOUBLE_EQ(conic.quadraticMatrix()(0, 1), 1.5);
    EXPECT_DOUBLE_EQ(conic.quadraticMatrix()(1, 0), 1.5);

    const NQ_Quadratic line({1, -1, 2});
    EXPECT_TRUE(line.isValid());
    EXPECT_FALSE(line.isQuadratic());
    EXPECT_EQ(line.getCoefficients(), (std::vector<double>{1, -1, 2}));
}

// The copy keeps the coefficients, and assigning a line form clears the quadratic flag. setValid
// turns an empty form valid without giving it coefficients.
TEST(QuadraticForm, CopyKeepsFlagsAndParts) {
    NQ_Quadratic a({1, 0, 2, 3, 4, 5});
    NQ_Quadratic b(a);
    EXPECT_EQ(b.getCoefficients(), a.getCoefficients());
    NQ_Quadratic c;
    c = NQ_Quadratic({7, 8, 9});
    EXPECT_FALSE(c.isQuadratic());
    EXPECT_EQ(c.getCoefficients(), (std::vector<double>{7, 8, 9}));
    c = NQ_Quadratic();
    EXPECT_FALSE(c.isValid());
    c.setValid(true);
    EXPECT_TRUE(c.isValid());
}

// Moving by (2,3) substitutes x-2 and y-3 into x^2+y^2-1, which gives x^2-4x+y^2-6y+12. move
// changes q itself and also returns a form equal to it.
TEST(QuadraticForm, MoveUnitCircle) {
    NQ_Quadratic q({1, 0, 1, 0, 0, -1});
    const NQ_Quadratic copy = q.move(pt(2, 3));
    EXPECT_EQ(q.getCoefficients(), (std::vector<double>{1, 0, 1, -4, -6, 12}));
    EXPECT_EQ(copy.getCoefficients(), q.getCoefficients());
    // An invalid offset leaves the form alone.
    q.move(DV_Vector(false));
    EXPECT_EQ(q.getCoefficients(), (std::vector<double>{1, 0, 1, -4, -6, 12}));
}

TEST(QuadraticForm, MoveLine) {
    // Moving x = 1 by (2,5) gives x = 3, whatever y is.
    NQ_Quadratic line({1, 0, -1}); // x = 1
    line.move(pt(2, 5));
    EXPECT_TRUE(onCurve(line, 3, 100));
    EXPECT_FALSE(onCurve(line, 1, 0));
}

TEST(QuadraticForm, RotateCounterClockwise) {
    // x^2/4 + y^2 = 1 turned by 90 degrees puts its long axis on y.
    NQ_Quadratic q({0.25, 0, 1, 0, 0, -1});
    // A quarter turn counterclockwise sends (2,0) to (0,2), so the long axis ends up on y.
    q.rotate(kPi / 2);
    EXPECT_TRUE(onCurve(q, 0, 2));
    EXPECT_TRUE(onCurve(q, 1, 0));
    EXPECT_FALSE(onCurve(q, 2, 0));

    NQ_Quadratic line({0, 1, -1}); // y = 1
    line.rotate(kPi / 2);          // becomes x = -1
    EXPECT_TRUE(onCurve(line, -1, 7));

    NQ_Quadratic c({1, 0, 1, 0, 0, -1});
    c.rotate(pt(1, 0), kPi); // unit circle about (1, 0) by half a turn: centred at (2, 0)
    EXPECT_TRUE(onCurve(c, 3, 0));
    EXPECT_TRUE(onCurve(c, 2, 1));
}

TEST(QuadraticForm, RotationMatrixAndFlip) {
    // The layout is [[cos, sin], [-sin, cos]].
    const NQ_Quadratic::Matrix r = NQ_Quadratic::rotationMatrix(0.3);
    EXPECT_DOUBLE_EQ(r(0, 0), std::cos(0.3));
    EXPECT_DOUBLE_EQ(r(0, 1), std::sin(0.3));
    EXPECT_DOUBLE_EQ(r(1, 0), -std::sin(0.3));
    EXPECT_DOUBLE_EQ(r(1, 1), std::cos(0.3));

    // flipXY swaps the roles of x and y: the x^2 and y^2 coefficients swap, and so do the linear x
    // and y coefficients, while the xy and constant terms stay. For a line form the first two
    // coefficients swap.
    const NQ_Quadratic f = NQ_Quadratic({1, 2, 3, 4, 5, 6}).flipXY();
    EXPECT_EQ(f.getCoefficients(), (std::vector<double>{3, 2, 1, 5, 4, 6}));
    EXPECT_EQ(NQ_Quadratic({4, 5, 6}).flipXY().getCoefficients(), (std::vector<double>{5, 4, 6}));
}

// The text must match exactly, spacing included. An invalid form prints a fixed message instead of
// coefficients.
TEST(QuadraticForm, TextForm) {
    std::ostringstream circle;
    circle << NQ_Quadratic({1, 0, 1, 0, 0, -1});
    EXPECT_EQ(circle.str(), " quadratic form: \n1*x^2 +0*x*y  +1*y^2 +0*x +0*y  -1 == 0\n");
    std::ostringstream line;
    line << NQ_Quadratic({1, -1, 0});
    EXPECT_EQ(line.str(), " quadratic form: \n1*x  -1*y +0 == 0\n");
    std::ostringstream invalid;
    invalid << NQ_Quadratic();
    EXPECT_EQ(invalid.str(), " quadratic form:  invalid quadratic form\n");
}

// ------------------------------------------------------------------ intersection

struct IntersectionCase {
    const char* name;
    std::vector<double> q1;
    std::vector<double> q2;
    std::vector<DV_Vector> expected; // the distinct common points, in any order
    int count;                       // the exact number of points returned, or -1
};

// Compares x and y only, within 1e-9; z and the valid flag are ignored.
bool near(const DV_Vector& a, const DV_Vector& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
}

class Intersection : public ::testing::TestWithParam<IntersectionCase> {};

// Every candidate is refined onto a common point, so one point may come more than once.
TEST_P(Intersection, FindsCommonPoints) {
    // Each case runs in both argument orders, but the exact count is checked only for the first
    // order. Every returned point must match an expected one and every expected point must be
    // returned, so repeated points pass while extra or missing points fail. None of these cases
    // may report a tangent result.
    const IntersectionCase& c = GetParam();
    const NQ_Quadratic a(c.q1);
    const NQ_Quadratic b(c.q2);
    for (int order = 0; order < 2; ++order) {
        const DV_VectorSolutions s =
            order == 0 ? NQ_Quadratic::getIntersection(a, b) : NQ_Quadratic::getIntersection(b, a);
        if (order == 0 && c.count >= 0) {
            EXPECT_EQ(static_cast<int>(s.size()), c.count) << s;
        }
        EXPECT_FALSE(s.isTangent());
        for (size_t i = 0; i < s.size(); ++i) {
            const DV_Vector v = s.get(i);
            EXPECT_TRUE(v.valid);
            EXPECT_TRUE(std::any_of(c.expected.begin(), c.expected.end(),
                                    [&](const DV_Vector& e) { return near(v, e); }))
                << "unexpected point " << v << " order " << order;
        }
        for (const DV_Vector& e : c.expected) {
            bool found = false;
            for (size_t i = 0; i < s.size(); ++i)
                found = found || near(s.get(i), e);
            EXPECT_TRUE(found) << "missing " << e << " order " << order << "\n" << s;
        }
    }
}

// CirclesMeetTwiceEach expects 4 entries for 2 distinct points. For EllipseAndCircle, subtracting
// x^2/4+y^2 = 1 from x^2+y^2 = 2.25 leaves 3x^2/4 = 1.25, so x^2 = 5/3 and y^2 = 7/12. A count of
// -1 skips the size check. The line x+y = 5 lies 5/sqrt(2) from the origin, so it misses the unit
// circle.
INSTANTIATE_TEST_SUITE_P(
    Conics, Intersection,
    ::testing::Values(
        IntersectionCase{
            "CircleAndDiagonal", {1, 0, 1, 0, 0, -1}, {1, -1, 0}, {pt(kR2, kR2), pt(-kR2, -kR2)}, 2},
        IntersectionCase{
            "CircleAndVerticalLine", {1, 0, 1, 0, 0, -1}, {1, 0, -0.5}, {pt(0.5, kR3), pt(0.5, -kR3)}, 2},
        IntersectionCase{
            "CircleAndHorizontalLine", {1, 0, 1, 0, 0, -1}, {0, 1, -0.5}, {pt(kR3, 0.5), pt(-kR3, 0.5)}, 2},
        IntersectionCase{"CircleAndMissingLine", {1, 0, 1, 0, 0, -1}, {1, 1, -5}, {}, 0},
        IntersectionCase{"ConcentricCircles", {1, 0, 1, 0, 0, -1}, {1, 0, 1, 0, 0, -4}, {}, 0},
        IntersectionCase{"CirclesMeetTwiceEach",
                         {1, 0, 1, 0, 0, -1},
                         {1, 0, 1, -2, 0, 0},
                         {pt(0.5, kR3), pt(0.5, -kR3)},
                         4},
        IntersectionCase{
            "EllipseAndCircle",
            {0.25, 0, 1, 0, 0, -1},
            {1, 0, 1, 0, 0, -2.25},
            {pt(std::sqrt(5.0 / 3), std::sqrt(7.0 / 12)), pt(-std::sqrt(5.0 / 3), std::sqrt(7.0 / 12)),
             pt(std::sqrt(5.0 / 3), -std::sqrt(7.0 / 12)), pt(-std::sqrt(5.0 / 3), -std::sqrt(7.0 / 12))},
            -1},
        IntersectionCase{"TwoParabolas", {0, 0, 1, -1, 0, 0}, {1, 0, 0, 0, -1, 0}, {pt(0, 0), pt(1, 1)}, -1},
        IntersectionCase{"ParabolaAndLine", {1, 0, 0, 0, -1, 0}, {0, 1, -1}, {pt(1, 1), pt(-1, 1)}, 2},
        IntersectionCase{"CrossingLines", {1, 1, -2}, {1, -1, 0}, {pt(1, 1)}, 1},
        IntersectionCase{"ParallelLines", {1, 1, -2}, {2, 2, 3}, {}, 0},
        IntersectionCase{"ZeroLineMeetsNothing", {1, 0, 1, 0, 0, -1}, {0, 0, 0}, {}, 0},
        IntersectionCase{"InvalidForm", {1, 0, 1, 0, 0, -1}, {1, 2, 3, 4}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// y = 1 touches the unit circle at (0,1). The test only requires at least one point; x is checked
// to 1e-7 and y to 1e-9.
TEST(Intersection, TangentLineTouchesOnce) {
    const DV_VectorSolutions s =
        NQ_Quadratic::getIntersection(NQ_Quadratic({1, 0, 1, 0, 0, -1}), NQ_Quadratic({0, 1, -1}));
    ASSERT_FALSE(s.empty());
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NEAR(s.get(i).x, 0.0, 1e-7);
        EXPECT_NEAR(s.get(i).y, 1.0, 1e-9);
    }
}

TEST(Intersection, RotatedEllipsesPointsLieOnBoth) {
    // General position: both forms carry xy terms, so the quartic path does the work.
    const NQ_Quadratic e1 = NQ_Quadratic::fromEllipse(pt(0.3, -0.2), pt(3, 1), 0.4);
    const NQ_Quadratic e2 = NQ_Quadratic::fromEllipse(pt(-0.5, 0.4), pt(-1, 2.5), 0.5);
    const DV_VectorSolutions s = NQ_Quadratic::getIntersection(e1, e2);
    // Duplicates are removed with near before counting four distinct points. Every returned point,
    // duplicates included, must lie on both ellipses.
    std::vector<DV_Vector> distinct;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const DV_Vector& d) { return near(d, s.get(i)); }))
            distinct.push_back(s.get(i));
    }
    EXPECT_EQ(distinct.size(), 4u) << s;
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_TRUE(onCurve(e1, s.get(i).x, s.get(i).y)) << s.get(i);
        EXPECT_TRUE(onCurve(e2, s.get(i).x, s.get(i).y)) << s.get(i);
    }
}

TEST(Intersection, TracesOnlyAtDebuggingLevel) {
    const NQ_Quadratic a({1, 0, 1, 0, 0, -1});
    const NQ_Quadratic b({1, 0, 1, -2, 0, 0});
    // At D_DEBUGGING the intersection prints a trace with its own name and the forms. The level
    // goes back to D_ERROR before the checks, so a failed check does not leave tracing on for
    // later tests.
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_DEBUGGING);
    testing::internal::CaptureStdout();
    NQ_Quadratic::getIntersection(a, b);
    const std::string out = testing::internal::GetCapturedStdout();
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR);
    EXPECT_NE(out.find("lib\\math\\nq_quadratic : getIntersection"), std::string::npos) << out;
    EXPECT_NE(out.find(" quadratic form: "), std::string::npos);

    // At errors-only level the same call must print nothing.
    testing::internal::CaptureStdout();
    NQ_Quadratic::getIntersection(a, b);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// ------------------------------------------------------------------ entity forms and loci

TEST(EntityForms, LineCircleEllipse) {
    // The line through (1,1) and (3,2) has direction (2,1), so its coefficients are (-1, 2,
    // -(-1*3+2*2)) = (-1, 2, -1). Check at (5,3): -5+6-1 = 0.
    const NQ_Quadratic line = NQ_Quadratic::fromLine(pt(1, 1), pt(3, 2));
    EXPECT_FALSE(line.isQuadratic());
    EXPECT_EQ(line.getCoefficients(), (std::vector<double>{-1, 2, -(-1 * 3 + 2 * 2)}));
    EXPECT_TRUE(onCurve(line, 5, 3));

    // Centre (2,-1), radius 3: (5,-1) and (2,2) lie on the circle, the centre does not.
    const NQ_Quadratic circle = NQ_Quadratic::fromCircle(pt(2, -1), 3);
    EXPECT_TRUE(onCurve(circle, 5, -1));
    EXPECT_TRUE(onCurve(circle, 2, 2));
    EXPECT_FALSE(onCurve(circle, 2, -1));

    // Major axis of length 2 along 45 degrees, minor of length 1.
    const NQ_Quadratic ellipse = NQ_Quadratic::fromEllipse(pt(1, 1), pt(kR2 * 2, kR2 * 2), 0.5);
    // The second argument is the major semi-axis as an offset from the centre, and the third is
    // the minor-to-major ratio. A ratio or axis length of 1e-11 gives an invalid form.
    EXPECT_TRUE(onCurve(ellipse, 1 + kR2 * 2, 1 + kR2 * 2));
    EXPECT_TRUE(onCurve(ellipse, 1 - kR2, 1 + kR2));
    EXPECT_FALSE(NQ_Quadratic::fromEllipse(pt(0, 0), pt(1, 0), 1e-11).isValid());
    EXPECT_FALSE(NQ_Quadratic::fromEllipse(pt(0, 0), pt(1e-11, 0), 1).isValid());
}

TEST(EntityForms, PerpendicularBisector) {
    // The two-point constructor gives the perpendicular bisector, here x = 1.
    const NQ_Quadratic b(pt(0, 0), pt(2, 0));
    EXPECT_TRUE(b.isValid());
    EXPECT_FALSE(b.isQuadratic());
    EXPECT_TRUE(onCurve(b, 1, 5));
    EXPECT_TRUE(onCurve(b, 1, -3));
    EXPECT_FALSE(onCurve(b, 0, 0));
}

// A test point and whether it must lie on the locus.
struct LocusPoint {
    double x, y;
    bool on;
};

void expectLocus(const NQ_Quadratic& q, const std::vector<LocusPoint>& points) {
    // This ASSERT leaves only this helper on failure; the calling test carries on.
    ASSERT_TRUE(q.isValid());
    expectAllFinite(q);
    for (const LocusPoint& p : points)
        EXPECT_EQ(onCurve(q, p.x, p.y), p.on) << "(" << p.x << ", " << p.y << ")\n" << q;
}

TEST(Loci, CirclesThroughPointTouchingLine) {
    // Focus (0, 2), directrix y = 0: vertex (0, 1), and (2, 2) is 2 from both.
    const NQ_Quadratic q = NQ_Quadratic::centresTouchingLineThrough(pt(0, 0), pt(1, 0), pt(0, 2));
    EXPECT_TRUE(q.isQuadratic());
    expectLocus(q, {{0, 1, true}, {2, 2, true}, {-4, 5, true}, {0, 0, false}, {1, 1, false}});
}

TEST(Loci, PointOnLineGivesThePerpendicular) {
    // Circles through a point of the line that touch the line there are centred on the normal.
    const NQ_Quadratic q = NQ_Quadratic::centresTouchingLineThrough(pt(0, 0), pt(1, 0), pt(3, 0));
    EXPECT_FALSE(q.isQuadratic());
    expectLocus(q, {{3, 0, true}, {3, 7, true}, {3, -2, true}, {4, 0, false}});
    // Two equal points define no line, so the result is invalid.
    EXPECT_FALSE(NQ_Quadratic::centresTouchingLineThrough(pt(1, 1), pt(1, 1), pt(0, 2)).isValid());
}

TEST(Loci, CirclesThroughPointTouchingCircle) {
    // p inside: ellipse with foci c and p, distance sum r.
    expectLocus(NQ_Quadratic::centresTouchingCircleThrough(pt(0, 0), 4, pt(2, 0)),
                {{3, 0, true}, {-1, 0, true}, {1, std::sqrt(3.0), true}, {0, 0, false}});
    // p outside: hyperbola, distance difference r.
    expectLocus(NQ_Quadratic::centresTouchingCircleThrough(pt(0, 0), 2, pt(6, 0)),
                {{4, 0, true}, {2, 0, true}, {3, 0, false}});
    // The result is invalid when p is at the centre, when the radius is zero, when p is on the
    // circle (distance 2 equals r) and when the centre is invalid.
    EXPECT_FALSE(NQ_Quadratic::centresTouchingCircleThrough(pt(1, 1), 2, pt(1, 1)).isValid());
    EXPECT_FALSE(NQ_Quadratic::centresTouchingCircleThrough(pt(0, 0), 0, pt(1, 1)).isValid());
    EXPECT_FALSE(NQ_Quadratic::centresTouchingCircleThrough(pt(0, 0), 2, pt(2, 0)).isValid());
    EXPECT_FALSE(NQ_Quadratic::centresTouchingCircleThrough(DV_Vector(false), 2, pt(2, 0)).isValid());
}

TEST(Loci, CirclesTouchingTwoLines) {
    // The x and y axes give the bisectors y = x and y = -x. Lines crossing at (1,2) give y-2 =
    // ±(x-1), which passes through (2,3) and (0,3).
    expectLocus(NQ_Quadratic::centresTouchingTwoLines(pt(0, 0), pt(1, 0), pt(0, 0), pt(0, 1)),
                {{1, 1, true}, {2, -2, true}, {-3, 3, true}, {1, 0, false}});
    // Lines crossing at (1, 2).
    expectLocus(NQ_Quadratic::centresTouchingTwoLines(pt(-1, 2), pt(5, 2), pt(1, 0), pt(1, 9)),
                {{2, 3, true}, {0, 3, true}, {1, 3, false}});
    // Parallel lines give an invalid locus.
    EXPECT_FALSE(NQ_Quadratic::centresTouchingTwoLines(pt(0, 0), pt(1, 0), pt(0, 1), pt(1, 1)).isValid());
}

TEST(Loci, CirclesTouchingCircleAndLine) {
    // Circle (0, 3) radius 1 over the x axis.
    expectLocus(NQ_Quadratic::centresTouchingCircleAndLine(pt(0, 3), 1, pt(-10, 0), pt(10, 0), false),
                {{0, 2, true}, {0, 1, false}});
    // The other family: externally touching circles resting on the axis.
    expectLocus(NQ_Quadratic::centresTouchingCircleAndLine(pt(0, 3), 1, pt(10, 0), pt(-10, 0), true),
                {{0, 1, true}, {4, 3, true}, {0, 2, false}});
}

TEST(Loci, CirclesTouchingTwoCircles) {
    // Equal radii: the centre line and the perpendicular bisector.
    const NQ_Quadratic pair = NQ_Quadratic::centresTouchingTwoCircles(pt(-2, 0), 1, pt(2, 0), 1);
    expectLocus(pair, {{0, 5, true}, {7, 0, true}, {1, 1, false}});
    // Overlapping circles: an ellipse with the centres as foci, distance sum r1 + r2.
    expectLocus(NQ_Quadratic::centresTouchingTwoCircles(pt(-1, 0), 3, pt(1, 0), 1),
                {{2, 0, true}, {-2, 0, true}, {0, std::sqrt(3.0), true}, {0, 0, false}});
    // Apart: a hyperbola with distance difference r1 - r2.
    expectLocus(NQ_Quadratic::centresTouchingTwoCircles(pt(-5, 0), 2, pt(5, 0), 1),
                {{0.5, 0, true}, {0, 0, false}});
    // Two zero radii give an invalid locus.
    EXPECT_FALSE(NQ_Quadratic::centresTouchingTwoCircles(pt(0, 0), 0, pt(3, 0), 0).isValid());
    // A point on the circle: no finite hyperbola.
    const NQ_Quadratic touching = NQ_Quadratic::centresTouchingTwoCircles(pt(0, 0), 2, pt(2, 0), 0);
    if (touching.isValid())
        expectAllFinite(touching);
}

TEST(Loci, TangentCircleFromTwoLoci) {
    // Circle through (0, 2) touching the x axis, centred on the line x = 2: centre (2, 2).
    const NQ_Quadratic parabola = NQ_Quadratic::centresTouchingLineThrough(pt(0, 0), pt(1, 0), pt(0, 2));
    // The locus meets x = 2 in exactly one point, the centre (2,2).
    const DV_VectorSolutions s = NQ_Quadratic::getIntersection(parabola, NQ_Quadratic({1, 0, -2}));
    ASSERT_EQ(s.size(), 1u) << s;
    EXPECT_NEAR(s.get(0).x, 2.0, 1e-9);
    EXPECT_NEAR(s.get(0).y, 2.0, 1e-9);
}

} // namespace
