/*
 * Tests DV_Arc, a circular arc given by centre, radius, start and end angles and a reversed flag
 * that means clockwise. Covered are derived measures, sampling into points, construction from
 * points, bulge or tangents, nearest-point and tangent queries, the area share, offsets and
 * trimming, transforms and the helpers for drawing pieces. Every transform is checked by mapping
 * the arc's ends, middle and samples through the same map applied to plain points. The helper near
 * fails on any invalid vector and compares each coordinate separately within the tolerance.
 * makeArc builds a parentless arc from raw numbers, angles in radians.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_ellipse.h"

namespace {

constexpr double kPi = DV_Math::Pi;
constexpr double kTwoPi = DV_Math::TwoPi;

::testing::AssertionResult near(const DV_Vector& a, const DV_Vector& b, double tol = 1e-9)
{
    if (!a.valid || !b.valid)
        return ::testing::AssertionFailure() << "invalid vector";
    if (std::fabs(a.x - b.x) > tol || std::fabs(a.y - b.y) > tol)
        return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
    return ::testing::AssertionSuccess();
}

DV_Arc makeArc(double cx, double cy, double r, double a1, double a2, bool rev)
{
    return DV_Arc(nullptr, DV_ArcData(DV_Vector(cx, cy), r, a1, a2, rev));
}

// ---- derived values ----

struct MeasureCase {
    const char* name;
    // Expected sweep in radians. The test also expects the length to be sweep times radius.
    DV_ArcData data;
    double angleLength;
    // The value DV_ArcData::isValid should return.
    bool valid;
};

class ArcMeasure : public ::testing::TestWithParam<MeasureCase> {};

// The sweep always lies in (0, 2π]. Example: the quarter case with radius 2 sweeps π/2, so its
// length is π.
TEST_P(ArcMeasure, AngleLengthLengthAndValidity)
{
    const MeasureCase& c = GetParam();
    DV_Arc arc(nullptr, c.data);
    EXPECT_NEAR(arc.angleLength(), c.angleLength, 1e-12);
    EXPECT_NEAR(arc.length(), c.angleLength * c.data.radius, 1e-12);
    EXPECT_EQ(c.data.isValid(), c.valid);
    EXPECT_GT(arc.angleLength(), 0.0);
    EXPECT_LE(arc.angleLength(), kTwoPi);
}

// reversedQuarter runs clockwise from 0 to π/2, so it sweeps 2π − π/2 = 1.5π. Equal angles count
// as a full 2π turn but are not valid. crossesZero runs counterclockwise from 1.5π through 0 to
// 0.5π, a sweep of π. A zero radius or an invalid centre keeps its sweep but is not valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArcMeasure,
    ::testing::Values(MeasureCase{"quarter", DV_ArcData(DV_Vector(0, 0), 2, 0, kPi / 2, false), kPi / 2, true},
                      MeasureCase{"reversedQuarter", DV_ArcData(DV_Vector(0, 0), 2, 0, kPi / 2, true), 1.5 * kPi, true},
                      MeasureCase{"fullTurnEqualAngles", DV_ArcData(DV_Vector(0, 0), 1, 1, 1, false), kTwoPi, false},
                      MeasureCase{"crossesZero", DV_ArcData(DV_Vector(0, 0), 1, 1.5 * kPi, 0.5 * kPi, false), kPi, true},
                      MeasureCase{"zeroRadius", DV_ArcData(DV_Vector(0, 0), 0, 0, 1, false), 1, false},
                      MeasureCase{"invalidCentre", DV_ArcData(DV_Vector(false), 1, 0, 1, false), 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The bulge is tan(sweep/4), and a full turn makes that tan(π/2), which has no bound.
TEST(Arc, FullTurnBulgeIsHugeAndMiddleIsStart)
{
    DV_Arc arc = makeArc(0, 0, 1, 0.3, 0.3, false);
    EXPECT_GT(std::fabs(arc.bulge()), 1e10);
    EXPECT_TRUE(near(arc.middlePoint(), arc.startPoint()));
}

// The quarter about (3,4) with radius 2 touches (5,4) and (3,6). The reversed three quarters also
// passes (1,4) at π and (3,2) at 3π/2, which widens the minimum to (1,2).
TEST(Arc, BoundingBoxQuarterAndReversedQuarter)
{
    DV_Arc a = makeArc(3, 4, 2, 0, kPi / 2, false);
    EXPECT_TRUE(near(a.getMin(), DV_Vector(3, 4)));
    EXPECT_TRUE(near(a.getMax(), DV_Vector(5, 6)));
    DV_Arc b = makeArc(3, 4, 2, 0, kPi / 2, true);
    EXPECT_TRUE(near(b.getMin(), DV_Vector(1, 2)));
    EXPECT_TRUE(near(b.getMax(), DV_Vector(5, 6)));
}

// ---- sampling ----

struct SampleCase {
    const char* name;
    DV_ArcData data;
    // Spacing along the arc, so the count scales with length. A negative step counts by its size.
    double step;
    // As the cases show, with the limit a zero step still gives points. Without it, a zero or NaN
    // step gives none.
    bool limit;
    std::size_t count; // 0: no points
};

class ArcSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ArcSampling, CountAndEnds)
{
    const SampleCase& c = GetParam();
    DV_Arc arc(nullptr, c.data);
    const DV_VectorSolutions pts = arc.samplePoints(c.step, c.limit);
    // Every nonempty result starts and ends exactly at the arc's ends and lies on the circle.
    ASSERT_EQ(pts.size(), c.count);
    if (c.count == 0)
        return;
    EXPECT_TRUE(near(pts[0], arc.startPoint(), 1e-9));
    EXPECT_TRUE(near(pts[pts.size() - 1], arc.endPoint(), 1e-9));
    for (const DV_Vector& p : pts)
        EXPECT_NEAR(p.distanceTo(c.data.center), c.data.radius, 1e-9);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// fullCircleLimited is 4π ≈ 12.57 long; with step 1 that is 13 pieces and 14 points.
// reversedQuarter runs clockwise from π/2 to 0, a quarter of length π/2 ≈ 1.571; step 0.1 gives 16
// pieces and 17 points. The quarterFineStep step is nudged above π/8 so (π/2)/step falls just
// under 4 and can't round up to 5 pieces. An infinite step gives only the two ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArcSampling,
    ::testing::Values(
        SampleCase{"stepLongerThanArc", DV_ArcData(DV_Vector(0, 0), 1, 0, 1, false), 5, false, 2},
        SampleCase{"fullCircleLimited", DV_ArcData(DV_Vector(0, 0), 2, 0, 0, false), 1, true, 14},
        SampleCase{"quarterFineStep", DV_ArcData(DV_Vector(1, 1), 1, 0, kPi / 2, false), kPi / 8 + 1e-12, false, 5},
        SampleCase{"reversedQuarter", DV_ArcData(DV_Vector(0, 0), 1, kPi / 2, 0, true), 0.1, false, 17},
        SampleCase{"negativeStepCountsByMagnitude", DV_ArcData(DV_Vector(0, 0), 1, 0, 1, false), -5, false, 2},
        SampleCase{"zeroRadius", DV_ArcData(DV_Vector(0, 0), 0, 0, 1, false), 0.1, false, 0},
        SampleCase{"zeroStepNoLimit", DV_ArcData(DV_Vector(0, 0), 1, 0, 1, false), 0, false, 0},
        SampleCase{"nanStepNoLimit", DV_ArcData(DV_Vector(0, 0), 1, 0, 1, false), kNaN, false, 0},
        SampleCase{"zeroStepLimitedUsesLimit", DV_ArcData(DV_Vector(0, 0), 1, 0, 1, false), 0, true, 3},
        SampleCase{"infiniteStep", DV_ArcData(DV_Vector(0, 0), 1, 0, 1, false),
                   std::numeric_limits<double>::infinity(), false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The arc is 100π ≈ 314 long, so step 1e-9 would ask for about 3e11 points. The count is capped at
// DV_CurveSampling::maxPoints plus the end, and the end is still kept.
TEST(ArcSamplingGuards, TinyStepIsCappedNotHung)
{
    DV_Arc arc = makeArc(0, 0, 100, 0, kPi, false);
    const DV_VectorSolutions pts = arc.samplePoints(1e-9, false);
    EXPECT_LE(pts.size(), DV_CurveSampling::maxPoints + 1);
    EXPECT_GT(pts.size(), 1000u);
    EXPECT_TRUE(near(pts[pts.size() - 1], arc.endPoint(), 1e-9));
}

TEST(ArcSamplingGuards, ReversedArcRunsClockwiseFromStart)
{
    DV_Arc arc = makeArc(0, 0, 1, 0, kPi / 2, true); // three quarters clockwise
    const DV_VectorSolutions pts = arc.samplePoints(0.1, false);
    ASSERT_GT(pts.size(), 3u);
    EXPECT_TRUE(near(pts[0], DV_Vector(1, 0)));
    // Clockwise from (1,0), the first sample moves below the x axis.
    EXPECT_LT(pts[1].y, 0.0); // first step goes clockwise, below the x axis
}

TEST(ArcSamplingGuards, NearEndSampleReplacedByEnd)
{
    // The last regular sample lands 5e-5 before the end: replaced, not kept beside it.
    const double r = 1.0;
    // Step 0.5 gives samples at angles 0, 0.5 and 1.0. The sample at 1.0 lies 5e-5 short of the
    // end at 1.00005, so the end takes its place.
    DV_Arc arc = makeArc(0, 0, r, 0, 1.0 + 5e-5, false);
    const DV_VectorSolutions pts = arc.samplePoints(0.5, false);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_TRUE(near(pts[2], arc.endPoint()));
}

// ---- factories ----

TEST(ArcFactories, From3PDirectionAndCollinear)
{
    DV_Arc arc = makeArc(0, 0, 1, 0, 1, false);
    // (1,0) to (-1,0) through (0,-1) passes under the centre, so the arc is clockwise. The same
    // ends through (0,1) are counterclockwise.
    ASSERT_TRUE(arc.createFrom3P(DV_Vector(1, 0), DV_Vector(0, -1), DV_Vector(-1, 0)));
    EXPECT_TRUE(near(arc.getCenter(), DV_Vector(0, 0)));
    EXPECT_NEAR(arc.getRadius(), 1.0, 1e-12);
    EXPECT_TRUE(arc.isReversed());
    ASSERT_TRUE(arc.createFrom3P(DV_Vector(1, 0), DV_Vector(0, 1), DV_Vector(-1, 0)));
    EXPECT_FALSE(arc.isReversed());

    // Collinear points fail and leave the previous arc data unchanged.
    const DV_ArcData before = arc.getData();
    EXPECT_FALSE(arc.createFrom3P(DV_Vector(0, 0), DV_Vector(1, 1), DV_Vector(2, 2)));
    EXPECT_EQ(arc.getRadius(), before.radius);
    EXPECT_EQ(arc.getStartAngle(), before.startAngle);
}

// Each bulge must rebuild an arc from (1,2) to (4,-1) that reports the same bulge back. The sign
// gives the direction, and a size above 1 means more than half a circle.
TEST(ArcFactories, BulgeRoundTrip)
{
    struct Case {
        const char* name;
        double bulge;
    } cases[] = {{"halfCcw", 1.0}, {"halfCw", -1.0}, {"small", 0.2}, {"large", 3.0}, {"negLarge", -2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DV_Arc arc = makeArc(0, 0, 1, 0, 1, false);
        ASSERT_TRUE(arc.createFromBulge(DV_Vector(1, 2), DV_Vector(4, -1), c.bulge));
        EXPECT_TRUE(near(arc.startPoint(), DV_Vector(1, 2), 1e-9));
        EXPECT_TRUE(near(arc.endPoint(), DV_Vector(4, -1), 1e-9));
        EXPECT_NEAR(arc.bulge(), c.bulge, 1e-9);
    }
}

// Starting at (0,0) heading along +x, a sweep of 0 or a full 2π turn is refused. A sweep of π/2
// bends left around (0,1) with radius 1 and ends at (1,1).
TEST(ArcFactories, TangentialByAngle)
{
    DV_Arc arc = makeArc(0, 0, 1, 0, 1, false);
    EXPECT_FALSE(arc.createTangentialByAngle(DV_Vector(0, 0), DV_Vector(1, 1), 0.0, 0.0));
    EXPECT_FALSE(arc.createTangentialByAngle(DV_Vector(0, 0), DV_Vector(1, 1), 0.0, kTwoPi));
    ASSERT_TRUE(arc.createTangentialByAngle(DV_Vector(0, 0), DV_Vector(1, 1), 0.0, kPi / 2));
    EXPECT_TRUE(near(arc.getCenter(), DV_Vector(0, 1)));
    EXPECT_NEAR(arc.getRadius(), 1.0, 1e-12);
    EXPECT_TRUE(near(arc.endPoint(), DV_Vector(1, 1)));
    EXPECT_NEAR(DV_Math::correctAngle(arc.startDirection()), 0.0, 1e-9);
}

TEST(ArcFactories, TangentialByRadiusNeverFailsAndFollowsDirection)
{
    DV_Arc arc = makeArc(0, 0, 1, 0, 1, false);
    // With the centre at (0,1), heading along +x (angle 0) gives a counterclockwise arc.
    ASSERT_TRUE(arc.createTangentialByRadius(DV_Vector(0, 0), DV_Vector(1, 1), 0.0, 1.0));
    EXPECT_TRUE(near(arc.getCenter(), DV_Vector(0, 1)));
    EXPECT_FALSE(arc.isReversed());
    // Heading left with the centre above: only a clockwise arc starts that way.
    ASSERT_TRUE(arc.createTangentialByRadius(DV_Vector(0, 0), DV_Vector(1, 1), kPi, 1.0));
    EXPECT_TRUE(near(arc.getCenter(), DV_Vector(0, 1)));
    EXPECT_TRUE(arc.isReversed());
    EXPECT_NEAR(std::fabs(std::remainder(arc.startDirection() - kPi, kTwoPi)), 0.0, 1e-9);
}

// ---- queries ----

TEST(ArcQueries, NearestPointOnAndOffArc)
{
    // (3,3) lies at 45°, so the nearest point is (√2,√2), and its distance is |(3,3)| − 2 = 3√2 −
    // 2.
    DV_Arc arc = makeArc(0, 0, 2, 0, kPi / 2, false);
    double d = 0;
    EXPECT_TRUE(near(arc.getNearestPointOnEntity(DV_Vector(3, 3), true, &d), DV_Vector(std::sqrt(2), std::sqrt(2))));
    EXPECT_NEAR(d, 3 * std::sqrt(2) - 2, 1e-12);
    // Off the arc: the nearer end point, unless the whole circle is asked for.
    EXPECT_TRUE(near(arc.getNearestPointOnEntity(DV_Vector(-3, -0.1), true, &d), DV_Vector(0, 2)));
    EXPECT_TRUE(near(arc.getNearestPointOnEntity(DV_Vector(-3, 0), false, &d), DV_Vector(-2, 0)));
}

TEST(ArcQueries, NearestDistAndPointAtDistance)
{
    DV_Arc arc = makeArc(0, 0, 1, 0, kPi, false);
    // On the half circle from 0 to π, the distance π/2 from either end lands at (0,1). The
    // reversed arc runs clockwise through the bottom, so it lands at (0,-1).
    EXPECT_TRUE(near(arc.getNearestDist(kPi / 2, DV_Vector(1.1, 0)), DV_Vector(0, 1)));
    EXPECT_TRUE(near(arc.pointAtDistanceFromEnd(kPi / 2, false), DV_Vector(0, 1)));
    DV_Arc rev = makeArc(0, 0, 1, 0, kPi, true);
    EXPECT_TRUE(near(rev.pointAtDistanceFromEnd(kPi / 2, true), DV_Vector(0, -1)));
    DV_Arc zero = makeArc(0, 0, 0, 0, kPi, false);
    double d = 0;
    // With a zero radius both calls return an invalid vector, and the distance is set to 1e10.
    EXPECT_FALSE(zero.getNearestDist(1, DV_Vector(1, 0), &d).valid);
    EXPECT_EQ(d, 1e10);
    EXPECT_FALSE(zero.pointAtDistanceFromEnd(1, true).valid);
}

TEST(ArcQueries, NearestMiddleSplitsTheSweep)
{
    DV_Arc arc = makeArc(0, 0, 1, 0, kPi, false);
    // With 1 the sweep is split at its midpoint (0,1). (2,0.5) is nearer the 60° third point than
    // the 120° one.
    EXPECT_TRUE(near(arc.getNearestMiddle(DV_Vector(0.1, 2), nullptr, 1), DV_Vector(0, 1)));
    const DV_Vector m = arc.getNearestMiddle(DV_Vector(2, 0.5), nullptr, 2); // thirds: 60 degrees
    EXPECT_TRUE(near(m, DV_Vector(0.5, std::sqrt(3) / 2)));
}

TEST(ArcQueries, TangentPointsFromOutsideOnAndInside)
{
    // From (2,0) to the unit circle, cos θ = r/d = 1/2, so the tangent points lie at ±60°. The
    // point at -60° is outside this 0 to 1 sweep and is still returned. A point on the circle
    // gives one tangent point, and a point inside gives none.
    DV_Arc arc = makeArc(0, 0, 1, 0, 1, false);
    const DV_VectorSolutions two = arc.tangentPointsFrom(DV_Vector(2, 0));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(near(two[0], DV_Vector(0.5, std::sqrt(3) / 2)));
    EXPECT_TRUE(near(two[1], DV_Vector(0.5, -std::sqrt(3) / 2)));
    EXPECT_EQ(arc.tangentPointsFrom(DV_Vector(1, 0)).size(), 1u);
    EXPECT_TRUE(arc.tangentPointsFrom(DV_Vector(0.5, 0)).empty());
}

TEST(ArcQueries, AreaContributionByGreensTheorem)
{
    // Half disc: x = cos t and dy = cos t dt, so ∫₀^π cos² t dt = π/2. Centre (2,0): ∫₀^{π/2} (2 +
    // cos t) cos t dt = 2 + π/4.
    EXPECT_NEAR(makeArc(0, 0, 1, 0, 0, false).areaContribution(), kPi, 1e-12);
    EXPECT_NEAR(makeArc(0, 0, 1, 0, kPi, false).areaContribution(), kPi / 2, 1e-12);
    EXPECT_NEAR(makeArc(2, 0, 1, 0, kPi / 2, false).areaContribution(), kPi / 4 + 2, 1e-12);
    // The same figure walked back gives the opposite share.
    EXPECT_NEAR(makeArc(2, 0, 1, kPi / 2, 0, true).areaContribution(), -(kPi / 4 + 2), 1e-12);
    // A clockwise half disc: reversed arc over the top plus the closing diameter (x dy = 0
    // along y = 0) encloses -pi/2.
    EXPECT_NEAR(makeArc(0, 0, 1, kPi, 0, true).areaContribution(), -kPi / 2, 1e-12);
}

TEST(ArcEditing, OffsetAndOffsetBothSides)
{
    // Offsetting by 1 toward the outside point (5,0) takes radius 2 to 3. Offsetting by 3 toward
    // the centre would leave no radius, so it fails and keeps 3. Both sides of radius 3 at
    // distance 1 give radii 2 and 4. At distance 5 only the outer arc remains. The caller owns and
    // deletes the returned entities.
    DV_Arc arc = makeArc(0, 0, 2, 0, 1, false);
    EXPECT_TRUE(arc.offset(DV_Vector(5, 0), 1));
    EXPECT_DOUBLE_EQ(arc.getRadius(), 3);
    EXPECT_FALSE(arc.offset(DV_Vector(0, 0), 3));
    EXPECT_DOUBLE_EQ(arc.getRadius(), 3);
    auto both = arc.offsetBothSides(1);
    ASSERT_EQ(both.size(), 2u);
    for (DV_Entity* e : both)
        delete e;
    auto one = arc.offsetBothSides(5);
    EXPECT_EQ(one.size(), 1u);
    for (DV_Entity* e : one)
        delete e;
}

TEST(ArcEditing, SetStartPointKeepsEndAndSweepSide)
{
    // Moving the end from (0,1) to (-1,0) keeps the start at (1,0) and the counterclockwise sense,
    // so the sweep becomes a half turn.
    DV_Arc arc = makeArc(0, 0, 1, 0, kPi / 2, false);
    arc.setEndPoint(DV_Vector(-1, 0));
    EXPECT_TRUE(near(arc.startPoint(), DV_Vector(1, 0), 1e-9));
    EXPECT_TRUE(near(arc.endPoint(), DV_Vector(-1, 0), 1e-9));
    EXPECT_FALSE(arc.isReversed());
}

TEST(ArcEditing, PrepareTrimPicksNearestIntersection)
{
    DV_Arc arc = makeArc(0, 0, 1, 0, kPi, false);
    DV_VectorSolutions sol({DV_Vector::polar(1, 1.0), DV_Vector::polar(1, 2.0)});
    // Of the two candidates, the one at angle 1.0 is nearer the pick at angle 0.9 and is chosen. A
    // list holding only invalid vectors gives an invalid result.
    const DV_Vector p = arc.prepareTrim(DV_Vector::polar(1.2, 0.9), sol);
    EXPECT_TRUE(near(p, DV_Vector::polar(1, 1.0)));
    EXPECT_FALSE(arc.prepareTrim(DV_Vector(0, 1), DV_VectorSolutions({DV_Vector(false)})).valid);
    // A pick near the start at (1,0) gives 0, and a pick near the end at (-1,0) gives 1.
    EXPECT_EQ(arc.whichEndToTrim(DV_Vector(1, 0.1), DV_Vector()), 0);
    EXPECT_EQ(arc.whichEndToTrim(DV_Vector(-1, 0.1), DV_Vector()), 1);
}

// ---- transforms: the figure, its angles and its direction move together ----

struct TransformCase {
    const char* name;
    // Applies the transform through the DV_Entity interface.
    std::function<void(DV_Entity&)> apply;
    // The same transform applied to a plain point, which gives the expected positions.
    std::function<DV_Vector(DV_Vector)> map;
};

class ArcTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(ArcTransform, EndsAndSamplesFollowTheMap)
{
    const TransformCase& c = GetParam();
    const DV_Arc before = makeArc(1, 2, 1.5, 0.3, 2.0, false);
    DV_Arc after(before);
    c.apply(after);
    EXPECT_TRUE(near(after.startPoint(), c.map(before.startPoint()), 1e-9));
    EXPECT_TRUE(near(after.endPoint(), c.map(before.endPoint()), 1e-9));
    EXPECT_TRUE(near(after.middlePoint(), c.map(before.middlePoint()), 1e-9));
    const DV_VectorSolutions s0 = before.samplePoints(0.05, false);
    // The step is an arc length, so it is scaled by the radius ratio to give the same count as
    // before. For example, a scale of -2 doubles the radius, and step 0.1 gives the samples the
    // 0.05 step gave before.
    const DV_VectorSolutions s1 = after.samplePoints(0.05 * after.getRadius() / before.getRadius(), false);
    ASSERT_GE(s1.size(), 2u);
    EXPECT_TRUE(near(s1[0], c.map(s0[0]), 1e-9));
    EXPECT_TRUE(near(s1[s1.size() - 1], c.map(s0[s0.size() - 1]), 1e-9));
}

// The point is taken by value, so the caller's vector is not changed.
DV_Vector rot(DV_Vector p, const DV_Vector& c, double a)
{
    p.rotate(c, a);
    return p;
}
DV_Vector mir(DV_Vector p, const DV_Vector& a, const DV_Vector& b)
{
    p.mirror(a, b);
    return p;
}
DV_Vector scl(DV_Vector p, const DV_Vector& c, const DV_Vector& f)
{
    p.scale(c, f);
    return p;
}

// The four values are row-major {a, b, c, d}, with x' = a·x + b·y + ox and y' = c·x + d·y + oy.
// Here that gives (-2y + 3, 2x - 1).
const double kRotScale[4] = {0, -2, 2, 0};   // rotate 90 degrees, scale 2
const double kReflect[4] = {-1, 0, 0, 1};    // mirror in the y axis
const double kOffset[2] = {3, -1};

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcTransform,
    ::testing::Values(
        TransformCase{"rotate", [](DV_Entity& e) { e.rotate(DV_Vector(-1, 0), 1.1); },
                      [](DV_Vector p) { return rot(p, DV_Vector(-1, 0), 1.1); }},
        TransformCase{"mirrorDiagonal", [](DV_Entity& e) { e.mirror(DV_Vector(0, 0), DV_Vector(1, 1)); },
                      [](DV_Vector p) { return mir(p, DV_Vector(0, 0), DV_Vector(1, 1)); }},
        TransformCase{"scaleUniformNegative", [](DV_Entity& e) { e.scale(DV_Vector(1, 1), DV_Vector(-2, -2)); },
                      [](DV_Vector p) { return scl(p, DV_Vector(1, 1), DV_Vector(-2, -2)); }},
        TransformCase{"scaleMirrorX", [](DV_Entity& e) { e.scale(DV_Vector(0, 0), DV_Vector(-1, 1)); },
                      [](DV_Vector p) { return scl(p, DV_Vector(0, 0), DV_Vector(-1, 1)); }},
        TransformCase{"transformRotateScale", [](DV_Entity& e) { e.transform(kRotScale, kOffset); },
                      [](DV_Vector p) { return DV_Vector(-2 * p.y + 3, 2 * p.x - 1); }},
        TransformCase{"transformReflect", [](DV_Entity& e) { e.transform(kReflect, kOffset); },
                      [](DV_Vector p) { return DV_Vector(-p.x + 3, p.y - 1); }},
        TransformCase{"move", [](DV_Entity& e) { e.move(DV_Vector(2, 5)); },
                      [](DV_Vector p) { return p + DV_Vector(2, 5); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A matrix that doesn't keep circles cannot map the arc exactly. Instead the start and end angles
// are set to the directions of the mapped end points. fromArc builds the ellipse image, which
// passes through those same mapped points. The 0.6/0.8 matrix is a pure rotation, so it keeps
// circles.
TEST(ArcTransformNonUniform, AnglesFollowTheEllipseImage)
{
    struct Case {
        const char* name;
        double m[4];
    } cases[] = {{"scaleX2", {2, 0, 0, 1}}, {"mirrorStretch", {-2, 0, 0, 1}}, {"shearLike", {1, 0.5, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DV_Arc::keepsCircles(c.m));
        DV_Arc arc = makeArc(0, 0, 1, 0.2, 1.4, false);
        const DV_Vector s = arc.startPoint(), e = arc.endPoint();
        const double off[2] = {0, 0};
        arc.transform(c.m, off);
        const DV_Vector ms(c.m[0] * s.x + c.m[1] * s.y, c.m[2] * s.x + c.m[3] * s.y);
        const DV_Vector me(c.m[0] * e.x + c.m[1] * e.y, c.m[2] * e.x + c.m[3] * e.y);
        EXPECT_NEAR(DV_Math::correctAngle(arc.getStartAngle()), ms.angle(), 1e-9);
        EXPECT_NEAR(DV_Math::correctAngle(arc.getEndAngle()), me.angle(), 1e-9);
        // The exact image, as the caller builds it, passes through the mapped ends.
        DV_Ellipse exact(nullptr, DV_EllipseData::fromArc(DV_ArcData(DV_Vector(0, 0), 1, 0.2, 1.4, false)));
        exact.transform(c.m, off);
        EXPECT_TRUE(near(exact.startPoint(), ms, 1e-9));
        EXPECT_TRUE(near(exact.endPoint(), me, 1e-9));
    }
    const double similar[4] = {0.6, -0.8, 0.8, 0.6};
    EXPECT_TRUE(DV_Arc::keepsCircles(similar));
}

TEST(ArcTransformSpecial, ScaleMinusTwoOneMirrorsAndDoublesRadius)
{
    // The scale of -2 in x and 1 in y keeps a circle of radius 2, mirrored in x. The centre (1,0)
    // goes to (-2,0) and the start (2,0) to (-4,0). The end lands at (-2,2), not at the
    // point-mapped (-2,1).
    DV_Arc arc = makeArc(1, 0, 1, 0, kPi / 2, false);
    arc.scale(DV_Vector(0, 0), DV_Vector(-2, 1));
    EXPECT_TRUE(near(arc.getCenter(), DV_Vector(-2, 0)));
    EXPECT_DOUBLE_EQ(arc.getRadius(), 2.0);
    EXPECT_TRUE(near(arc.startPoint(), DV_Vector(-4, 0)));
    EXPECT_TRUE(near(arc.endPoint(), DV_Vector(-2, 2)));
}

TEST(ArcTransformSpecial, RotateByZeroChangesNothing)
{
    DV_Arc arc = makeArc(1, 0, 1, 7.0, 8.0, false); // angles outside [0, 2pi) stay as stored
    // A turn of 1e-12 changes nothing, not even the stored angle.
    arc.rotate(DV_Vector(0, 0), 1e-12);
    EXPECT_EQ(arc.getStartAngle(), 7.0);
}

// ---- drawing pieces ----

TEST(ArcDrawing, WindowParametersClipToTheWindow)
{
    // The result is the visible angle range inside the window. A window that covers the whole half
    // circle gives [0, π].
    DV_Arc arc = makeArc(0, 0, 1, 0, kPi, false);
    std::vector<double> t = arc.windowParameters(DV_Vector(-10, -10), DV_Vector(10, 10));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0], 0.0, 1e-12);
    EXPECT_NEAR(t[1], kPi, 1e-12);
    // Window x >= 0: the arc leaves at the top point.
    t = arc.windowParameters(DV_Vector(0, -10), DV_Vector(10, 10));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[1], kPi / 2, 1e-12);
    // Entirely outside.
    EXPECT_TRUE(arc.windowParameters(DV_Vector(5, 5), DV_Vector(6, 6)).empty());
}

TEST(ArcDrawing, DashesStayOnTheArcAndShortArcsStillShow)
{
    // The pattern is a dash of 10 and a gap of -5 along an arc with the value 100. Each forward
    // piece lies inside the sweep with its start angle below its end angle.
    const std::vector<double> dashes{10, -5};
    auto pieces = DV_Arc::dashAngles(0, kPi, false, 100, dashes, 0);
    ASSERT_FALSE(pieces.empty());
    for (const auto& p : pieces) {
        EXPECT_GE(p.first, -1e-12);
        EXPECT_LE(p.second, kPi + 1e-12);
        EXPECT_LT(p.first, p.second);
    }
    // An arc much shorter than the running pattern offset.
    pieces = DV_Arc::dashAngles(0, 0.01, false, 100, dashes, 7.0);
    EXPECT_FALSE(pieces.empty());
    // Reversed arcs dash clockwise.
    pieces = DV_Arc::dashAngles(kPi, 0, true, 100, dashes, 0);
    ASSERT_FALSE(pieces.empty());
    EXPECT_GT(pieces[0].first, pieces[0].second);
    // With 0 in place of 100, no pieces come back.
    EXPECT_TRUE(DV_Arc::dashAngles(0, 1, false, 0, dashes, 0).empty());
}

} // namespace
