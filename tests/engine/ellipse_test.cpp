/*
 * Checks the ellipse entity against independent references: Boost's complete elliptic integral for
 * the perimeter, a trapezoid sum of x dy for signed area, dense parameter sweeps for nearest
 * points, and hand-derived conics for the factory methods. Every test builds its own ellipse with
 * a null parent, so no state is shared between tests and their order does not matter. Two
 * parameterized suites cover sampling and affine maps, each taking its case names from the case's
 * name field.
 */
#include <gtest/gtest.h>

#include <boost/math/special_functions/ellint_2.hpp>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/base/dv_math.h"
#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"

namespace {

constexpr double kPi = DV_Math::Pi;
constexpr double kTwoPi = DV_Math::TwoPi;

::testing::AssertionResult near(const DV_Vector& a, const DV_Vector& b, double tol = 1e-9)
{
    // An invalid vector on either side always fails, so two invalid vectors never compare equal;
    // tests expecting "no point" check the valid flag directly instead.
    if (!a.valid || !b.valid)
        return ::testing::AssertionFailure() << "invalid vector";
    if (std::fabs(a.x - b.x) > tol || std::fabs(a.y - b.y) > tol)
        return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
    return ::testing::AssertionSuccess();
}

// With both angles left at zero the tests treat the result as a full ellipse rather than an empty
// arc (FullEllipseMeasures expects isEllipticArc false).
DV_Ellipse makeEllipse(DV_Vector c, DV_Vector majorP, double ratio, double a1 = 0, double a2 = 0, bool rev = false)
{
    return DV_Ellipse(nullptr, DV_EllipseData(c, majorP, ratio, a1, a2, rev));
}

// Numerical integral of x dy along the walked arc.
double greenIntegral(const DV_Ellipse& e)
{
    // Trapezoid rule for the integral of x dy; 20000 steps is fine enough to match
    // areaContribution within 1e-6 for the arcs used here.
    const int n = 20000;
    double t1 = e.getStartAngle();
    double sweep = e.getAngleLength();
    // A reversed arc is walked with decreasing parameter from its start angle, so the sum's sign
    // follows the direction the arc runs.
    const double dir = e.isReversed() ? -1.0 : 1.0;
    double sum = 0;
    DV_Vector prev = e.getPointAt(t1);
    for (int i = 1; i <= n; ++i) {
        const DV_Vector p = e.getPointAt(t1 + dir * sweep * i / n);
        sum += (p.x + prev.x) / 2 * (p.y - prev.y);
        prev = p;
    }
    return sum;
}

TEST(Ellipse, FullEllipseMeasures)
{
    // Semi-axes are 2 and 1 (ratio 0.5), giving bounds (-1,0) to (3,2), area pi*2*1 and perimeter
    // 4*a*E(k) with k = sqrt(1 - 0.5^2) = sqrt(0.75).
    DV_Ellipse e = makeEllipse(DV_Vector(1, 1), DV_Vector(2, 0), 0.5);
    EXPECT_FALSE(e.isEllipticArc());
    EXPECT_FALSE(e.startPoint().valid);
    EXPECT_FALSE(e.endPoint().valid);
    double d = 0;
    // A full ellipse has no ends, so the distance-along and middle queries return an invalid
    // vector and leave d at 1e10.
    EXPECT_FALSE(e.getNearestDist(1, DV_Vector(3, 1), &d).valid);
    EXPECT_FALSE(e.getNearestMiddle(DV_Vector(3, 1), &d).valid);
    EXPECT_EQ(d, 1e10);
    EXPECT_TRUE(near(e.getMin(), DV_Vector(-1, 0)));
    EXPECT_TRUE(near(e.getMax(), DV_Vector(3, 2)));
    EXPECT_NEAR(e.length(), 4 * 2 * boost::math::ellint_2(std::sqrt(0.75)), 1e-9);
    EXPECT_NEAR(e.areaContribution(), kPi * 2 * 1, 1e-12);
}

TEST(Ellipse, CircleShapedAndSwappedAxesMeasureTheSame)
{
    DV_Ellipse c = makeEllipse(DV_Vector(0, 0), DV_Vector(3, 0), 1.0);
    EXPECT_NEAR(c.length(), kTwoPi * 3, 1e-9);
    for (const DV_Vector& f : c.getFoci())
        EXPECT_TRUE(near(f, DV_Vector(0, 0)));
    // A ratio above 1 is accepted: major (1,0) with ratio 2 is the same curve as major (0,2) with
    // ratio 0.5, so the lengths must agree.
    DV_Ellipse tall = makeEllipse(DV_Vector(0, 0), DV_Vector(1, 0), 2.0);
    DV_Ellipse same = makeEllipse(DV_Vector(0, 0), DV_Vector(0, 2), 0.5);
    EXPECT_NEAR(tall.length(), same.length(), 1e-9);
    // With ratio 0 the minor axis is zero; swapAxes reports failure and the major vector stays as
    // it was.
    DV_Ellipse flat = makeEllipse(DV_Vector(0, 0), DV_Vector(1, 0), 0.0);
    EXPECT_FALSE(flat.swapAxes());
    EXPECT_TRUE(near(flat.getMajorP(), DV_Vector(1, 0)));
}

TEST(Ellipse, ArcLengthOfQuarterAndHalf)
{
    // By symmetry the quarter 0..pi/2 is a quarter of the perimeter and the half 0..pi is half of
    // it.
    DV_Ellipse q = makeEllipse(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0, kPi / 2);
    DV_Ellipse h = makeEllipse(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0, kPi);
    DV_Ellipse full = makeEllipse(DV_Vector(0, 0), DV_Vector(2, 0), 0.5);
    EXPECT_NEAR(q.length() * 4, full.length(), 1e-9);
    EXPECT_NEAR(h.length() * 2, full.length(), 1e-9);
    // Running from pi/2 down to 0 clockwise covers the same quarter as q, only in the other
    // direction.
    DV_Ellipse rev = makeEllipse(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, kPi / 2, 0, true);
    EXPECT_NEAR(rev.length(), q.length(), 1e-9);
}

// ---- nearest points ----

TEST(EllipseQueries, NearestPointMatchesBruteForce)
{
    struct Case {
        const char* name;
        DV_Vector coord;
    } cases[] = {{"aboveMinor", {0, 3}}, {"beyondMajor", {5, 0}}, {"inside", {0.5, 0.2}}, {"diagonal", {3, -2}}};
    // The ellipse is rotated by 0.4 rad and centred at (1,-1); each case coordinate is shifted by
    // that centre at the next use.
    DV_Ellipse e = makeEllipse(DV_Vector(1, -1), DV_Vector::polar(2, 0.4), 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double d = -1;
        const DV_Vector coord = c.coord + DV_Vector(1, -1);
        const DV_Vector p = e.getNearestPointOnEntity(coord, false, &d);
        ASSERT_TRUE(p.valid);
        double best = 1e30;
        // A sweep of 200000 parameter values gives the reference distance, which the closed-form
        // nearest point must match within 1e-6.
        for (int i = 0; i < 200000; ++i)
            best = std::min(best, coord.distanceTo(e.getPointAt(kTwoPi * i / 200000)));
        EXPECT_NEAR(d, best, 1e-6);
        // The reported distance must be the distance to the returned point, not just a close
        // value.
        EXPECT_NEAR(p.distanceTo(coord), d, 1e-9);
    }
    EXPECT_FALSE(e.getNearestPointOnEntity(DV_Vector(false)).valid);
}

TEST(EllipseQueries, NearestDistAlongArc)
{
    // Quarter arc from (2,0) to (0,1); L is its arc length.
    DV_Ellipse arc = makeEllipse(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0, kPi / 2);
    const double L = arc.length();
    double d = 0;
    // Asking for the full length L from the end near (0,1) yields that end itself; anything longer
    // than the arc gives no point.
    EXPECT_TRUE(near(arc.getNearestDist(L, DV_Vector(0.1, 1.2), &d), DV_Vector(0, 1)));
    EXPECT_FALSE(arc.getNearestDist(L + 0.01, DV_Vector(0.1, 1.2), &d).valid);
    // Measured inward from the start: the point at that length lies on the ellipse.
    const DV_Vector p = arc.getNearestDist(-L / 2, DV_Vector(2.1, 0), &d);
    ASSERT_TRUE(p.valid);
    EXPECT_TRUE(arc.liesOnEntity(p, 1e-9));
    // The point found must sit halfway along the arc as measured from the start.
    EXPECT_NEAR(arc.arcLengthFromStart(arc.getParamAngle(p)), L / 2, 1e-6);
    // Targets off the perimeter have no root: no point, and no endless search.
    EXPECT_FALSE(arc.getNearestDist(-100, DV_Vector(2.1, 0), &d).valid);
}

TEST(EllipseQueries, TangentsThroughUnitCircleFrame)
{
    DV_Ellipse e = makeEllipse(DV_Vector(0, 0), DV_Vector(2, 0), 0.5);
    // From (4,0), with semi-axes 2 and 1, the tangent points are x = a^2/4 = 1, y = +/- sqrt(1 -
    // 1/4) = +/-0.866.
    const DV_VectorSolutions t = e.tangentPointsFrom(DV_Vector(4, 0));
    ASSERT_EQ(t.size(), 2u);
    for (const DV_Vector& p : t) {
        EXPECT_TRUE(e.liesOnEntity(p, 1e-9));
        const DV_Vector dir = e.tangentDirectionAt(p);
        const DV_Vector toP = p - DV_Vector(4, 0);
        // A zero cross product of the tangent direction and the vector from (4,0) to p means the
        // line through (4,0) touches the ellipse there.
        EXPECT_NEAR(dir.x * toP.y - dir.y * toP.x, 0.0, 1e-9);
    }
}

TEST(EllipseQueries, AreaContributionMatchesGreensIntegral)
{
    struct Case {
        const char* name;
        double a1, a2;
        bool rev;
    } cases[] = {{"ccwArc", 0.3, 2.5, false}, {"cwArc", 2.5, 0.3, true}, {"wrapArc", 5.0, 1.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DV_Ellipse e = makeEllipse(DV_Vector(2, -1), DV_Vector::polar(3, 0.7), 0.4, c.a1, c.a2, c.rev);
        EXPECT_NEAR(e.areaContribution(), greenIntegral(e), 1e-6);
    }
}

// ---- sampling ----

struct SampleCase {
    const char* name;
    DV_EllipseData data;
    double step;
    bool limit;
    bool expectPoints;
};

class EllipseSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(EllipseSampling, EndsAndSpacing)
{
    const SampleCase& c = GetParam();
    DV_Ellipse e(nullptr, c.data);
    const DV_VectorSolutions pts = e.samplePoints(c.step, c.limit);
    if (!c.expectPoints) {
        EXPECT_TRUE(pts.empty());
        return;
    }
    ASSERT_GE(pts.size(), 2u);
    // The point count is bounded by DV_CurveSampling::maxPoints plus the closing point.
    EXPECT_LE(pts.size(), DV_CurveSampling::maxPoints + 1);
    // A full ellipse is sampled from parameter 0 round to parameter 0 again; a reversed arc's
    // samples begin at its end point and finish at its start point.
    const DV_Vector first = e.isEllipticArc() ? (c.data.reversed ? e.endPoint() : e.startPoint()) : e.getPointAt(0);
    const DV_Vector last = e.isEllipticArc() ? (c.data.reversed ? e.startPoint() : e.endPoint()) : e.getPointAt(0);
    EXPECT_TRUE(near(pts[0], first, 1e-9));
    EXPECT_TRUE(near(pts[pts.size() - 1], last, 1e-9));
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EXPECT_TRUE(e.liesOnEntity(pts[i], 1e-9)) << i;
        if (c.limit && i > 0) {
            // std::remainder folds a difference that crosses 2pi back into (-pi, pi], so with
            // limit set adjacent samples stay within pi/60 (3 degrees).
            const double dt = std::fabs(std::remainder(e.getParamAngle(pts[i]) - e.getParamAngle(pts[i - 1]), kTwoPi));
            EXPECT_LE(dt, kPi / 60 + 1e-9) << i;
        }
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// With limit set a zero step still gives points, while a zero or NaN step without it gives none.
// In tinyStepCapped the perimeter is about 969 for semi-axes 200 and 100, so a step of 1e-9 would
// ask for about 1e12 points and must hit the cap.
INSTANTIATE_TEST_SUITE_P(
    Cases, EllipseSampling,
    ::testing::Values(
        SampleCase{"fullLimited", DV_EllipseData(DV_Vector(0, 0), DV_Vector(2, 1), 0.5, 0, 0, false), 1.0, true, true},
        SampleCase{"fullFine", DV_EllipseData(DV_Vector(0, 0), DV_Vector(2, 1), 0.5, 0, 0, false), 0.01, false, true},
        SampleCase{"arc", DV_EllipseData(DV_Vector(1, 1), DV_Vector(0, 3), 0.3, 0.5, 2.0, false), 0.05, false, true},
        SampleCase{"reversedArc", DV_EllipseData(DV_Vector(1, 1), DV_Vector(0, 3), 0.3, 2.0, 0.5, true), 0.05, true, true},
        SampleCase{"tinyRatio", DV_EllipseData(DV_Vector(0, 0), DV_Vector(5, 0), 1e-9, 0, 0, false), 0.1, true, true},
        SampleCase{"zeroStepLimited", DV_EllipseData(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0, 0, false), 0, true, true},
        SampleCase{"zeroStepNoLimit", DV_EllipseData(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0, 0, false), 0, false, false},
        SampleCase{"nanStepNoLimit", DV_EllipseData(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0, 0, false), kNaN, false, false},
        SampleCase{"tinyStepCapped", DV_EllipseData(DV_Vector(0, 0), DV_Vector(200, 0), 0.5, 0, 0, false), 1e-9, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- factories ----

TEST(EllipseFactories, FourPoints)
{
    // The unit circle is only a starting value; each factory call replaces its geometry.
    DV_Ellipse e = makeEllipse(DV_Vector(0, 0), DV_Vector(1, 0), 1);
    ASSERT_TRUE(e.createFrom4Points(DV_VectorSolutions({DV_Vector(2, 0), DV_Vector(-2, 0), DV_Vector(0, 1), DV_Vector(0, -1)})));
    EXPECT_TRUE(near(e.getCenter(), DV_Vector(0, 0)));
    EXPECT_TRUE(near(e.getMajorP(), DV_Vector(2, 0)));
    EXPECT_NEAR(e.getRatio(), 0.5, 1e-12);
    // Three of these four points are collinear, so no ellipse passes through them; a list of only
    // three points must fail as well.
    EXPECT_FALSE(e.createFrom4Points(DV_VectorSolutions({DV_Vector(0, 0), DV_Vector(1, 1), DV_Vector(2, 2), DV_Vector(0, 3)})));
    EXPECT_FALSE(e.createFrom4Points(DV_VectorSolutions({DV_Vector(0, 0), DV_Vector(1, 1), DV_Vector(2, 2)})));
}

// The expected radii match Ax^2 + Bxy + Cy^2 = 1: {1,0,4} gives semi-axes 1 and 0.5, and
// {0.25,0,0.25} a circle of radius 2.
TEST(EllipseFactories, Quadratic)
{
    struct Case {
        const char* name;
        std::vector<double> ce;
        bool ok;
        double major;
        double ratio;
    } cases[] = {{"axisParallel", {1, 0, 4}, true, 1, 0.5},
                 {"circle", {0.25, 0, 0.25}, true, 2, 1},
                 {"hyperbola", {1, 0, -1}, false, 0, 0},
                 {"wrongCount", {1, 0}, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DV_Ellipse e = makeEllipse(DV_Vector(0, 0), DV_Vector(1, 0), 1);
        ASSERT_EQ(e.createFromQuadratic(c.ce), c.ok);
        if (!c.ok)
            continue;
        EXPECT_NEAR(e.getMajorRadius(), c.major, 1e-12);
        EXPECT_NEAR(e.getRatio(), c.ratio, 1e-12);
        // For axis-parallel input the major vector must lie on the x axis.
        EXPECT_NEAR(std::fabs(e.getMajorP().y), 0.0, 1e-12);
    }
}

TEST(EllipseFactories, CentreAndPointsAndGeneralConic)
{
    DV_Ellipse e = makeEllipse(DV_Vector(0, 0), DV_Vector(1, 0), 1);
    // The first point is the centre: (4,1) is 3 away along x and (1,2) is 1 away along y.
    ASSERT_TRUE(e.createFromCenter3Points(DV_VectorSolutions({DV_Vector(1, 1), DV_Vector(4, 1), DV_Vector(1, 2)})));
    EXPECT_NEAR(e.getMajorRadius(), 3, 1e-12);
    EXPECT_NEAR(e.getMinorRadius(), 1, 1e-12);
    // (x-1)^2/4 + (y+2)^2 = 1  ->  x^2 + 4y^2 - 2x + 16y + 13 = 0
    const NQ_Quadratic q(std::vector<double>{1, 0, 4, -2, 16, 13});
    ASSERT_TRUE(e.createFromQuadratic(q));
    EXPECT_TRUE(near(e.getCenter(), DV_Vector(1, -2)));
    EXPECT_NEAR(e.getMajorRadius(), 2, 1e-9);
    EXPECT_NEAR(e.getRatio(), 0.5, 1e-9);
    // x^2 - y^2 = 1 is a hyperbola, so the conversion must fail.
    EXPECT_FALSE(e.createFromQuadratic(NQ_Quadratic(std::vector<double>{1, 0, -1, 0, 0, -1})));
}

// ---- transforms ----

TEST(EllipseTransform, ScaleOfAUnitCircle)
{
    // A single negative factor flips orientation and so reverses the curve; negating both axes is
    // a half-turn and keeps the direction.
    struct Case {
        const char* name;
        DV_Vector factor;
        double major, ratio;
        bool axisAlongY;
        bool reversed;
    } cases[] = {{"stretchX", {2, 1}, 2, 0.5, false, false},
                 {"stretchY", {1, 2}, 2, 0.5, true, false},
                 {"mirrorX", {-1, 1}, 1, 1, false, true},
                 {"mirrorBoth", {-1, -1}, 1, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DV_Ellipse e = makeEllipse(DV_Vector(0, 0), DV_Vector(1, 0), 1.0);
        e.scale(DV_Vector(0, 0), c.factor);
        EXPECT_NEAR(e.getMajorRadius(), c.major, 1e-12);
        EXPECT_NEAR(e.getRatio(), c.ratio, 1e-12);
        if (c.axisAlongY)
            EXPECT_NEAR(std::fabs(e.getMajorP().x), 0.0, 1e-12);
        EXPECT_EQ(e.isReversed(), c.reversed);
    }
}

// m is a row-major 2x2 matrix and off a translation, applied as in the map lambda below.
struct AffineCase {
    const char* name;
    double m[4];
    double off[2];
};

class EllipseAffine : public ::testing::TestWithParam<AffineCase> {};

TEST_P(EllipseAffine, ImageIsTheMappedCurve)
{
    const AffineCase& c = GetParam();
    const DV_Ellipse before = makeEllipse(DV_Vector(1, 2), DV_Vector::polar(2, 0.3), 0.6, 0.4, 2.2, false);
    DV_Ellipse after(before);
    after.transform(c.m, c.off);
    auto map = [&](const DV_Vector& p) {
        return DV_Vector(c.m[0] * p.x + c.m[1] * p.y + c.off[0], c.m[2] * p.x + c.m[3] * p.y + c.off[1]);
    };
    EXPECT_TRUE(near(after.startPoint(), map(before.startPoint()), 1e-9));
    EXPECT_TRUE(near(after.endPoint(), map(before.endPoint()), 1e-9));
    for (double t : {0.5, 1.0, 1.7, 2.1})
        EXPECT_TRUE(after.liesOnEntity(map(before.getPointAt(t)), 1e-9)) << t;
    // A point outside the original arc stays outside the image arc.
    EXPECT_FALSE(after.liesOnEntity(map(before.getPointAt(4.0)), 1e-9));
    // The ratio stays at most 1 after any map, so the major vector remains the longer axis.
    EXPECT_LE(after.getRatio(), 1.0 + 1e-12);
}

// Both the reflection and shearReflect (determinant 0.5*(-1) - 2*1 = -2.5) have negative
// determinant and flip orientation.
INSTANTIATE_TEST_SUITE_P(Cases, EllipseAffine,
                         ::testing::Values(AffineCase{"rotation", {0.6, -0.8, 0.8, 0.6}, {1, 1}},
                                           AffineCase{"general", {1, 0.5, 0.2, 1.5}, {-3, 2}},
                                           AffineCase{"reflection", {-1, 0, 0, 1}, {0, 0}},
                                           AffineCase{"shearReflect", {0.5, 2, 1, -1}, {4, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EllipseTransform, ShearMapsEnds)
{
    DV_Ellipse e = makeEllipse(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0.2, 1.9);
    DV_Vector s = e.startPoint(), t = e.endPoint();
    // Shearing the ellipse must carry its ends to the same places as shearing the end points
    // themselves.
    e.shear(DV_Vector(0, 0), 0.4, 0.0);
    s.shear(DV_Vector(0, 0), 0.4, 0.0);
    t.shear(DV_Vector(0, 0), 0.4, 0.0);
    EXPECT_TRUE(near(e.startPoint(), s, 1e-9));
    EXPECT_TRUE(near(e.endPoint(), t, 1e-9));
}

TEST(EllipseTransform, MirrorTwiceRestores)
{
    const DV_Ellipse orig = makeEllipse(DV_Vector(1, 2), DV_Vector(2, 1), 0.5, 0.5, 2.0);
    DV_Ellipse e(orig);
    // Mirroring across the line through (0,0) and (1,3) flips direction; a second mirror restores
    // direction, ends and centre.
    e.mirror(DV_Vector(0, 0), DV_Vector(1, 3));
    EXPECT_TRUE(e.isReversed());
    DV_Vector s = orig.startPoint();
    s.mirror(DV_Vector(0, 0), DV_Vector(1, 3));
    EXPECT_TRUE(near(e.startPoint(), s));
    e.mirror(DV_Vector(0, 0), DV_Vector(1, 3));
    EXPECT_FALSE(e.isReversed());
    EXPECT_TRUE(near(e.startPoint(), orig.startPoint()));
    EXPECT_TRUE(near(e.endPoint(), orig.endPoint()));
    EXPECT_TRUE(near(e.getCenter(), orig.getCenter()));
}

TEST(EllipseTransform, FromCircleKeepsTheShownPartAndDirection)
{
    for (int dir : {0, 1}) {
        SCOPED_TRACE(dir);
        const DV_Circle c(nullptr, DV_CircleData(DV_Vector(1, 1), 2, 30, 100, dir));
        const DV_Ellipse e(nullptr, DV_EllipseData::fromCircle(c.getData()));
        const DV_VectorSolutions cs = c.samplePoints(0.1, false);
        EXPECT_TRUE(near(e.startPoint(), cs[0], 1e-9));
        EXPECT_TRUE(near(e.endPoint(), cs[cs.size() - 1], 1e-9));
        // The expected length is radius 2 times 100 degrees in radians, for both circle
        // directions, and the ends must match the circle's first and last samples.
        EXPECT_NEAR(e.length(), 2 * DV_Math::deg2rad(100), 1e-9);
    }
}

TEST(EllipseEditing, TrimAndEndPoints)
{
    DV_Ellipse e = makeEllipse(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0, kPi);
    // Moving the end onto the point at parameter pi/2 sets the end angle to exactly that
    // parameter.
    e.setEndPoint(e.getPointAt(kPi / 2));
    EXPECT_NEAR(e.getEndAngle(), kPi / 2, 1e-12);
    // A point near parameter 0.1 lies by the start (0); one near 1.4 lies by the end (1).
    EXPECT_EQ(e.whichEndToTrim(e.getPointAt(0.1), DV_Vector()), 0);
    EXPECT_EQ(e.whichEndToTrim(e.getPointAt(1.4), DV_Vector()), 1);
    DV_Ellipse full = makeEllipse(DV_Vector(0, 0), DV_Vector(2, 0), 0.5);
    const DV_VectorSolutions sol({full.getPointAt(1.0), full.getPointAt(2.0)});
    // The click at parameter 1.2 lies between the solutions at 1.0 and 2.0; the point at 1.0 comes
    // back, and the full ellipse becomes an arc.
    const DV_Vector r = full.prepareTrim(full.getPointAt(1.2), sol);
    EXPECT_TRUE(near(r, full.getPointAt(1.0)));
    EXPECT_TRUE(full.isEllipticArc());
}

} // namespace
