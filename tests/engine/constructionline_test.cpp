/*
 * Tests DV_ConstructionLine as a line through two points that does not stop at those points. A
 * table-driven test checks distance and nearest point, including the case where both points
 * coincide. Further tests cover the queries that an endless line answers with nothing, a bounding
 * box that only follows a move once recomputed, four transforms applied to both defining points,
 * and the conversion to a linear equation. Every test builds a fresh parentless line through
 * makeLine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/dv_math.h"
#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_constructionline.h"

namespace {

// Builds a line with a null parent from its two defining points, so no container is involved in
// any test here.
DV_ConstructionLine makeLine(DV_Vector a, DV_Vector b)
{
    return DV_ConstructionLine(nullptr, DV_ConstructionLineData(a, b));
}

// One row of the parameterised distance test; name also becomes the generated test's suffix
// through the lambda passed at instantiation.
struct DistanceCase {
    const char* name;
    DV_Vector p1, p2, coord;
    double distance;
    DV_Vector nearest; // invalid: no nearest point
};

class ConstructionLineDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(ConstructionLineDistance, DistanceAndNearestPoint)
{
    const DistanceCase& c = GetParam();
    DV_ConstructionLine l = makeLine(c.p1, c.p2);
    DV_Entity* hit = nullptr;
    // The out-parameter must come back pointing at the line itself, not stay null.
    EXPECT_NEAR(l.getDistanceToPoint(c.coord, &hit), c.distance, 1e-9);
    EXPECT_EQ(hit, &l);
    const DV_Vector n = l.getNearestPointOnEntity(c.coord, true);
    // Validity is asserted first and coordinates are compared only when valid, because the
    // degenerate row expects an invalid nearest point.
    ASSERT_EQ(n.valid, c.nearest.valid);
    if (n.valid) {
        EXPECT_NEAR(n.x, c.nearest.x, 1e-9);
        EXPECT_NEAR(n.y, c.nearest.y, 1e-9);
    }
}

// beyondBothPoints: the line y = x, with (-4,-2) projecting to (-3,-3), which lies outside the two
// points at distance sqrt(1+1), so the line is treated as endless. onTheLine: slope 2 from (1,1)
// gives 1 + 2*2 = 5 at x = 3. degenerate: equal points give distance 1e10 and no nearest point.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstructionLineDistance,
    ::testing::Values(
        DistanceCase{"horizontal", {0, 0}, {1, 0}, {5, -3}, 3, {5, 0}},
        DistanceCase{"beyondBothPoints", {0, 0}, {1, 1}, {-4, -2}, std::sqrt(2.0), {-3, -3}},
        DistanceCase{"onTheLine", {1, 1}, {2, 3}, {3, 5}, 0, {3, 5}},
        DistanceCase{"degenerate", {2, 2}, {2, 2}, {5, 5}, 1e10, DV_Vector(false)}),
    [](const auto& info) { return std::string(info.param.name); });

// An endless line has no middle, centre or length: length is expected as -1 and getNearestMiddle
// writes 1e10 into d. Only endpoints answer: from (3,1), (4,0) is nearest at sqrt(2). The start
// direction points from p1 towards p2 (angle 0), and the end direction points back (Pi).
TEST(ConstructionLine, NoMiddlesNoCentreNoMarking)
{
    DV_ConstructionLine l = makeLine(DV_Vector(0, 0), DV_Vector(4, 0));
    double d = 0;
    EXPECT_FALSE(l.middlePoint().valid);
    EXPECT_FALSE(l.getNearestMiddle(DV_Vector(1, 1), &d).valid);
    EXPECT_EQ(d, 1e10);
    EXPECT_FALSE(l.closestCenter(DV_Vector(1, 1), &d).valid);
    EXPECT_FALSE(l.getNearestDist(1, DV_Vector(1, 1), &d).valid);
    EXPECT_TRUE(l.samplePoints(0.1, false).empty());
    EXPECT_EQ(l.length(), -1);
    EXPECT_EQ(l.areaContribution(), 0);
    EXPECT_TRUE(l.closestEndpoint(DV_Vector(3, 1), &d) == DV_Vector(4, 0));
    EXPECT_NEAR(d, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(l.startDirection(), 0, 1e-12);
    EXPECT_NEAR(l.endDirection(), DV_Math::Pi, 1e-12);
}

TEST(ConstructionLine, BoxFollowsOnlyOnRecompute)
{
    DV_ConstructionLine l = makeLine(DV_Vector(0, 0), DV_Vector(2, 1));
    l.move(DV_Vector(10, 0));
    // The box is still the one computed at construction, so min x stays 0 after the move.
    EXPECT_NEAR(l.getMin().x, 0, 1e-12);
    l.computeBounds();
    EXPECT_NEAR(l.getMin().x, 10, 1e-12);
    EXPECT_NEAR(l.getMax().x, 12, 1e-12);
}

// rotate by HalfPi about the origin: (1,0) becomes (0,1) and (2,1) becomes (-1,2). transform
// applies x' = m0*x + m1*y + o0 and y' = m2*x + m3*y + o1: (2,1) becomes (-1+1, 2+1) = (0,3).
TEST(ConstructionLine, TransformsMoveBothPoints)
{
    struct Case {
        const char* name;
        void (*apply)(DV_ConstructionLine&);
        DV_Vector p1, p2;
    } cases[] = {
        {"rotate", [](DV_ConstructionLine& l) { l.rotate(DV_Vector(0, 0), DV_Math::HalfPi); }, {0, 1}, {-1, 2}},
        {"mirror", [](DV_ConstructionLine& l) { l.mirror(DV_Vector(0, 0), DV_Vector(0, 1)); }, {-1, 0}, {-2, 1}},
        {"scale", [](DV_ConstructionLine& l) { l.scale(DV_Vector(0, 0), DV_Vector(2, 3)); }, {2, 0}, {4, 3}},
        {"transform",
         [](DV_ConstructionLine& l) {
             const double m[4] = {0, -1, 1, 0};
             const double o[2] = {1, 1};
             l.transform(m, o);
         },
         {1, 2}, {0, 3}},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the case's name.
        SCOPED_TRACE(c.name);
        DV_ConstructionLine l = makeLine(DV_Vector(1, 0), DV_Vector(2, 1));
        c.apply(l);
        EXPECT_TRUE(l.getPoint1().equals2D(c.p1, 1e-9));
        EXPECT_TRUE(l.getPoint2().equals2D(c.p2, 1e-9));
    }
}

// The coefficients are not normalised: the line y = 1 through (0,1) and (2,1) is expected as 2y -
// 2, not y - 1, and isQuadratic must be false.
TEST(ConstructionLine, LinearForm)
{
    DV_ConstructionLine l = makeLine(DV_Vector(0, 1), DV_Vector(2, 1));
    const NQ_Quadratic q = l.toQuadratic();
    ASSERT_TRUE(q.isValid());
    EXPECT_FALSE(q.isQuadratic());
    const std::vector<double> ce = q.getCoefficients();
    ASSERT_EQ(ce.size(), 3u);
    // 0 x + 2 y - 2 = 0
    EXPECT_NEAR(ce[0], 0, 1e-12);
    EXPECT_NEAR(ce[1], 2, 1e-12);
    EXPECT_NEAR(ce[2], -2, 1e-12);
}

} // namespace
