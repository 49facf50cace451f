/*
 * Exercises the circle entity, which carries a start angle, a signed sweep and a direction besides
 * its centre and radius. The tests cover sampling of the swept part into points, measures that
 * stay those of the full circle, constructions, snapping queries, offsets and scaling.
 * Table-driven suites feed SampleCase and TransformCase rows into shared test bodies. The
 * transform suite checks geometry and sampling together: after rotate, mirror, scale or transform,
 * the sampled first, middle and last points must land where the plain point map sends the old
 * ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_line.h"

namespace {

constexpr double kPi = DV_Math::Pi;

::testing::AssertionResult near(const DV_Vector& a, const DV_Vector& b, double tol = 1e-9)
{
    // Returns an AssertionResult rather than a bool, so a failure prints both points. An invalid
    // vector on either side fails before any comparison, so an invalid expected point cannot pass.
    // The tolerance applies to x and y separately, not to the distance.
    if (!a.valid || !b.valid)
        return ::testing::AssertionFailure() << "invalid vector";
    if (std::fabs(a.x - b.x) > tol || std::fabs(a.y - b.y) > tol)
        return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
    return ::testing::AssertionSuccess();
}

// Builds a parentless circle. With the default sweep of 360 and direction 0 it is a full circle,
// which the sampling cases show starting at angle 0 and running counter-clockwise.
DV_Circle makeCircle(double cx, double cy, double r, double start = 0, double sweep = 360, int dir = 0)
{
    return DV_Circle(nullptr, DV_CircleData(DV_Vector(cx, cy), r, start, sweep, dir));
}

// ---- sampling ----

struct SampleCase {
    const char* name;
    DV_CircleData data;
    double step;
    // When true the step is bounded from below: the zero-step row still yields 14 points with it,
    // and none without it.
    bool limit;
    // Expected number of samples; 0 means the ends are not compared.
    std::size_t count;
    DV_Vector first;
    DV_Vector last;
};

class CircleSampling : public ::testing::TestWithParam<SampleCase> {};

// Besides the count and both ends, every sample must lie on the circle to 1e-9, which catches
// points built from the wrong centre or radius. Empty results return early because their expected
// ends are default vectors.
TEST_P(CircleSampling, CountAndEnds)
{
    const SampleCase& c = GetParam();
    DV_Circle circle(nullptr, c.data);
    const DV_VectorSolutions pts = circle.samplePoints(c.step, c.limit);
    ASSERT_EQ(pts.size(), c.count);
    if (c.count == 0)
        return;
    EXPECT_TRUE(near(pts[0], c.first));
    EXPECT_TRUE(near(pts[pts.size() - 1], c.last));
    for (const DV_Vector& p : pts)
        EXPECT_NEAR(p.distanceTo(c.data.center), c.data.radius, 1e-9);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The counts are one more than the whole steps needed to cover the arc. A half circle of radius 1
// is pi long, and pi / 0.5 = 6.28 rounds up to 7 steps, giving 8 points. The negative quarter
// needs 4 steps and 5 points. The full circle at step 0.1 needs 63 steps and 64 points, closing
// where it started. Direction 1 walks the same arc from its end back to its start. A negative
// sweep turns clockwise even with direction 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircleSampling,
    ::testing::Values(
        SampleCase{"fullFromTopClockwise", DV_CircleData(DV_Vector(0, 0), 1, 90, 360, 1), 0.1, false, 64,
                   DV_Vector(0, 1), DV_Vector(0, 1)},
        SampleCase{"halfCounterClockwise", DV_CircleData(DV_Vector(0, 0), 1, 0, 180, 0), 0.5, false, 8,
                   DV_Vector(1, 0), DV_Vector(-1, 0)},
        SampleCase{"halfClockwiseWalksBack", DV_CircleData(DV_Vector(0, 0), 1, 0, 180, 1), 0.5, false, 8,
                   DV_Vector(-1, 0), DV_Vector(1, 0)},
        SampleCase{"negativeSweepGoesClockwise", DV_CircleData(DV_Vector(0, 0), 1, 0, -90, 0), 0.5, false, 5,
                   DV_Vector(1, 0), DV_Vector(0, -1)},
        SampleCase{"zeroSweep", DV_CircleData(DV_Vector(0, 0), 1, 0, 0, 0), 0.1, false, 0, {}, {}},
        SampleCase{"zeroRadius", DV_CircleData(DV_Vector(0, 0), 0, 0, 360, 0), 0.1, false, 0, {}, {}},
        SampleCase{"zeroStepNoLimit", DV_CircleData(DV_Vector(0, 0), 1, 0, 360, 0), 0, false, 0, {}, {}},
        SampleCase{"nanStepNoLimit", DV_CircleData(DV_Vector(0, 0), 1, 0, 360, 0), kNaN, false, 0, {}, {}},
        SampleCase{"zeroStepLimited", DV_CircleData(DV_Vector(0, 0), 1, 0, 360, 0), 0, true, 14, DV_Vector(1, 0),
                   DV_Vector(1, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// A 1e-9 step on a radius-50 circle would ask for about 3e11 points. The result must stay within
// maxPoints + 1 and still end back at (50, 0), so the cap stretches the step instead of cutting
// the circle short.
TEST(CircleSamplingGuards, TinyStepIsCapped)
{
    DV_Circle c = makeCircle(0, 0, 50);
    const DV_VectorSolutions pts = c.samplePoints(1e-9, false);
    EXPECT_LE(pts.size(), DV_CurveSampling::maxPoints + 1);
    EXPECT_TRUE(near(pts[pts.size() - 1], DV_Vector(50, 0), 1e-9));
}

// A half sweep leaves the measures unchanged. The length is 2 pi r = 4 pi, and the area term pi r
// squared is also 4 pi for r = 2. The box is the full circle's: centre (1, 1) plus or minus 2.
// Start and middle points are invalid even when only part of the circle is shown.
TEST(Circle, PartialSweepKeepsFullCircleMeasures)
{
    DV_Circle c = makeCircle(1, 1, 2, 0, 180);
    EXPECT_NEAR(c.length(), 4 * kPi, 1e-12);
    EXPECT_NEAR(c.areaContribution(), 4 * kPi, 1e-12);
    EXPECT_TRUE(near(c.getMin(), DV_Vector(-1, -1)));
    EXPECT_TRUE(near(c.getMax(), DV_Vector(3, 3)));
    EXPECT_FALSE(c.startPoint().valid);
    EXPECT_FALSE(c.middlePoint().valid);
}

// ---- constructions ----

TEST(CircleConstruction, TwoThreeAndCentreRadius)
{
    DV_Circle c = makeCircle(0, 0, 1);
    // Two points are taken as a diameter: (0, 0) and (4, 0) give centre (2, 0) and radius 2.
    ASSERT_TRUE(c.createFrom3P(DV_VectorSolutions({DV_Vector(0, 0), DV_Vector(4, 0)})));
    EXPECT_TRUE(near(c.getCenter(), DV_Vector(2, 0)));
    EXPECT_DOUBLE_EQ(c.getRadius(), 2);
    // Only the first three points count: the unit circle through (1, 0), (0, 1) and (-1, 0) is
    // found, and (50, 50) is ignored.
    ASSERT_TRUE(c.createFrom3P(
        DV_VectorSolutions({DV_Vector(1, 0), DV_Vector(0, 1), DV_Vector(-1, 0), DV_Vector(50, 50)})));
    EXPECT_TRUE(near(c.getCenter(), DV_Vector(0, 0)));
    EXPECT_NEAR(c.getRadius(), 1, 1e-12);
    // Collinear points and two equal points have no circle, so both calls report failure.
    EXPECT_FALSE(c.createFrom3P(DV_Vector(0, 0), DV_Vector(1, 1), DV_Vector(3, 3)));
    EXPECT_FALSE(c.createFrom2P(DV_Vector(1, 1), DV_Vector(1, 1)));
    // A negative radius is accepted and stored as its magnitude; a zero radius and an invalid
    // centre are refused.
    ASSERT_TRUE(c.createFromCR(DV_Vector(3, 3), -5));
    EXPECT_DOUBLE_EQ(c.getRadius(), 5);
    EXPECT_FALSE(c.createFromCR(DV_Vector(3, 3), 0));
    EXPECT_FALSE(c.createFromCR(DV_Vector(false), 2));
}

TEST(CircleConstruction, DataEqualityAndValidity)
{
    // A radius difference of 5e-11 still compares equal, while a 0.001 shift of the centre does
    // not. Two data with invalid centres never compare equal, and a radius of 1e-11 is not valid.
    EXPECT_TRUE(DV_CircleData(DV_Vector(1, 1), 2) == DV_CircleData(DV_Vector(1, 1), 2 + 5e-11));
    EXPECT_FALSE(DV_CircleData(DV_Vector(1, 1), 2) == DV_CircleData(DV_Vector(1, 1.001), 2));
    EXPECT_FALSE(DV_CircleData(DV_Vector(false), 2) == DV_CircleData(DV_Vector(false), 2));
    EXPECT_FALSE(DV_CircleData(DV_Vector(0, 0), 1e-11).isValid());
}

TEST(CircleConstruction, ApolloniusAroundThreeEqualCircles)
{
    // Three unit circles at the corners of an equilateral triangle: tangent circles
    // include the small inner one and the big outer one.
    const double s = 4.0;
    // The centres form an equilateral triangle of side 4, so their circumradius R is 4 / sqrt 3,
    // about 2.309. At the centroid, a circle of radius R - 1 (about 1.309) touches all three from
    // outside, and one of radius R + 1 (about 3.309) encloses them.
    std::vector<DV_Circle> in{makeCircle(0, 0, 1), makeCircle(s, 0, 1), makeCircle(s / 2, s * std::sqrt(3) / 2, 1)};
    // These are raw pointers into in. The vector is not resized afterwards, so they stay valid.
    std::vector<DV_Entity*> ents{&in[0], &in[1], &in[2]};
    const std::vector<DV_CircleData> res = DV_Circle::tangentCirclesTo3(ents);
    ASSERT_FALSE(res.empty());
    const double R = s / std::sqrt(3); // circumradius of the centres
    bool inner = false, outer = false;
    for (const DV_CircleData& c : res) {
        if (std::fabs(c.radius - (R - 1)) < 1e-6)
            inner = true;
        if (std::fabs(c.radius - (R + 1)) < 1e-6)
            outer = true;
        DV_Circle cand(nullptr, c);
        // Every returned circle, not only the two looked for, must pass the entity's own three-way
        // tangency check.
        EXPECT_TRUE(cand.testTangentTo3(ents));
    }
    EXPECT_TRUE(inner);
    EXPECT_TRUE(outer);
    // With only two entities no tangent circles are produced.
    EXPECT_TRUE(DV_Circle::tangentCirclesTo3({ents[0], ents[1]}).empty());
}

// ---- queries ----

TEST(CircleQueries, NearestMiddleSnaps)
{
    DV_Circle c = makeCircle(0, 0, 1);
    const double h = std::sqrt(0.5);
    // With one middle per quarter, the snap goes to the 45 degree point of the query's quarter,
    // (h, h) or (-h, h). With 0 middles, the answer from (1, 0.1) is (1, 0).
    EXPECT_TRUE(near(c.getNearestMiddle(DV_Vector(1, 0.1), nullptr, 1), DV_Vector(h, h)));
    EXPECT_TRUE(near(c.getNearestMiddle(DV_Vector(0.1, 1), nullptr, 1), DV_Vector(h, h)));
    EXPECT_TRUE(near(c.getNearestMiddle(DV_Vector(-1, 0.1), nullptr, 1), DV_Vector(-h, h)));
    EXPECT_TRUE(near(c.getNearestMiddle(DV_Vector(1, 0.1), nullptr, 0), DV_Vector(1, 0)));
    // The endpoint snap of a full circle returns (0, -1) for a query below it, not the exact
    // nearest point of the circle.
    EXPECT_TRUE(near(c.closestEndpoint(DV_Vector(0.2, -3)), DV_Vector(0, -1)));
    double d = 0;
    // The centre has no nearest point, so the result is invalid.
    EXPECT_FALSE(c.getNearestPointOnEntity(DV_Vector(0, 0), true, &d).valid);
    // A zero-radius circle gives an invalid middle and sets the distance to 1e10.
    EXPECT_FALSE(makeCircle(0, 0, 0).getNearestMiddle(DV_Vector(1, 1), &d).valid);
    EXPECT_EQ(d, 1e10);
}

TEST(CircleQueries, TouchesAndTangents)
{
    DV_Circle c = makeCircle(0, 0, 2);
    // A centre distance of 3 equals 2 + 1, an outside touch. A distance of 1 equals 2 - 1, an
    // inside touch. A distance of 2 fits neither, so those circles cross.
    EXPECT_TRUE(c.touchesCircle(DV_CircleData(DV_Vector(3, 0), 1)));
    EXPECT_TRUE(c.touchesCircle(DV_CircleData(DV_Vector(1, 0), 1)));
    EXPECT_FALSE(c.touchesCircle(DV_CircleData(DV_Vector(2, 0), 1)));
    // (4, 0) lies outside the radius-2 circle, so there are two tangent points.
    EXPECT_EQ(c.tangentPointsFrom(DV_Vector(4, 0)).size(), 2u);
    // A tangent perpendicular to the vertical line is horizontal and touches at (0, 2) or (0, -2);
    // (0, 2) is the one nearer the query (0, 5).
    EXPECT_TRUE(near(c.closestOrthogonalTangent(DV_Vector(0, 5), DV_Line(DV_Vector(0, 0), DV_Vector(0, 1))),
                     DV_Vector(0, 2)));
}

TEST(CircleEditing, OffsetBothSides)
{
    DV_Circle c = makeCircle(0, 0, 2);
    // An offset of 2 on radius 2 would leave an inner radius of 0, so only the outer circle of
    // radius 4 comes back. An offset of 0.5 gives both, the second being the inner radius 1.5. The
    // caller deletes the returned entities.
    auto one = c.offsetBothSides(2);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(one[0]->radius(), 4);
    for (DV_Entity* e : one)
        delete e;
    auto two = c.offsetBothSides(0.5);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_DOUBLE_EQ(two[1]->radius(), 1.5);
    for (DV_Entity* e : two)
        delete e;
}

TEST(CircleEditing, ScaleMinusOneTwoKeepsRadius)
{
    DV_Circle c = makeCircle(3, 4, 2);
    // Each coordinate scales about (1, 1): x goes to 1 + (-1)(3 - 1) = -1 and y to 1 + 2(4 - 1) =
    // 7. The radius stays 2 under these unequal factors.
    c.scale(DV_Vector(1, 1), DV_Vector(-1, 2));
    EXPECT_DOUBLE_EQ(c.getRadius(), 2);
    EXPECT_TRUE(near(c.getCenter(), DV_Vector(-1, 7)));
    EXPECT_LT(c.getMin().x, c.getMax().x); // a negative factor does not turn the box inside out
}

// ---- transforms move the shown part with the circle ----

struct TransformCase {
    const char* name;
    // Changes the copied circle in place.
    std::function<void(DV_Entity&)> apply;
    // The same change applied to a single point; the samples are checked against it.
    std::function<DV_Vector(DV_Vector)> map;
};

class CircleTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(CircleTransform, SampledPartFollowsTheMap)
{
    const TransformCase& c = GetParam();
    // Both directions run, so the ends of the shown part must map correctly whichever way the
    // circle runs, including under mirrors and negative scales.
    for (int dir : {0, 1}) {
        SCOPED_TRACE(dir);
        const DV_Circle before = makeCircle(1, 2, 1.5, 30, 100, dir);
        DV_Circle after(before);
        c.apply(after);
        const DV_VectorSolutions s0 = before.samplePoints(0.05, false);
        // The step is scaled by the radius ratio, so the arc is cut into about as many pieces
        // after a scale as before.
        const DV_VectorSolutions s1 = after.samplePoints(0.05 * after.getRadius() / before.getRadius(), false);
        ASSERT_GE(s1.size(), 2u);
        // The ends must match the mapped ends to 1e-9. The middle sample may sit slightly
        // elsewhere along the arc, so it is allowed 6 percent of the radius.
        EXPECT_TRUE(near(s1[0], c.map(s0[0]), 1e-9));
        EXPECT_TRUE(near(s1[s1.size() - 1], c.map(s0[s0.size() - 1]), 1e-9));
        EXPECT_TRUE(near(s1[s1.size() / 2], c.map(s0[s0.size() / 2]), 0.06 * after.getRadius()));
    }
}

// rot, mir and scl copy the point and apply the vector's own in-place transform, so the expected
// map uses the same point math as the entity.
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

// As the expected lambdas show, a matrix {a, b, c, d} with offset {e, f} maps (x, y) to (a x + b y
// + e, c x + d y + f). kRotScale turns by 90 degrees and doubles, kReflect flips y, and both then
// add (3, -1).
const double kRotScale[4] = {0, -2, 2, 0};
const double kReflect[4] = {1, 0, 0, -1};
const double kOffset[2] = {3, -1};

INSTANTIATE_TEST_SUITE_P(
    Cases, CircleTransform,
    ::testing::Values(
        TransformCase{"rotate", [](DV_Entity& e) { e.rotate(DV_Vector(-1, 0), 2.0); },
                      [](DV_Vector p) { return rot(p, DV_Vector(-1, 0), 2.0); }},
        TransformCase{"mirror", [](DV_Entity& e) { e.mirror(DV_Vector(0, 0), DV_Vector(1, 2)); },
                      [](DV_Vector p) { return mir(p, DV_Vector(0, 0), DV_Vector(1, 2)); }},
        TransformCase{"scaleNegative", [](DV_Entity& e) { e.scale(DV_Vector(2, 2), DV_Vector(-3, -3)); },
                      [](DV_Vector p) { return scl(p, DV_Vector(2, 2), DV_Vector(-3, -3)); }},
        TransformCase{"scaleMirrorY", [](DV_Entity& e) { e.scale(DV_Vector(0, 0), DV_Vector(1, -1)); },
                      [](DV_Vector p) { return scl(p, DV_Vector(0, 0), DV_Vector(1, -1)); }},
        TransformCase{"transformRotateScale", [](DV_Entity& e) { e.transform(kRotScale, kOffset); },
                      [](DV_Vector p) { return DV_Vector(-2 * p.y + 3, 2 * p.x - 1); }},
        TransformCase{"transformReflect", [](DV_Entity& e) { e.transform(kReflect, kOffset); },
                      [](DV_Vector p) { return DV_Vector(p.x + 3, -p.y - 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
