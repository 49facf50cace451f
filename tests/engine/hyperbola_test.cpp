/*
 * Checks the hyperbola entity, built from a centre, a major-axis vector and a ratio: its reference
 * points and foci, whether points lie on it within a tolerance, the implicit quadratic it yields,
 * the invalid cases, construction from two foci and a point, cloning and text output. Most tests
 * start from basic(), and the on-curve checks are backed by the residual of the conic's
 * polynomial. Editing, drawing and picking calls are expected to change nothing and to return
 * invalid or sentinel results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/base/nq_quadratic.h"
#include "engine/entities/nq_hyperbola.h"

namespace {

// Value of the conic's polynomial at p.
double residual(const NQ_Quadratic& q, const DV_Vector& p)
{
    // Coefficients are taken in the order x², xy, y², x, y, constant, so a point on the conic
    // gives 0.
    const std::vector<double> c = q.getCoefficients();
    return c[0] * p.x * p.x + c[1] * p.x * p.y + c[2] * p.y * p.y + c[3] * p.x + c[4] * p.y + c[5];
}

// a = 3, b = 4, c = 5 around the origin.
NQ_Hyperbola basic() { return NQ_Hyperbola(nullptr, NQ_HyperbolaData(DV_Vector(0, 0), DV_Vector(3, 0), 4.0 / 3.0, 0, 0, false)); }

// The foci lie at the centre plus and minus c along majorP, (5,0) and then (-5,0). referencePoints
// lists the centre first, then the foci in getFoci's order.
TEST(Hyperbola, ReferencePointsAreCentreAndFoci)
{
    const NQ_Hyperbola h = basic();
    const DV_VectorSolutions r = h.referencePoints();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], DV_Vector(0, 0));
    EXPECT_EQ(r[1], DV_Vector(5, 0));
    EXPECT_EQ(r[2], DV_Vector(-5, 0));
    const DV_VectorSolutions f = h.getFoci();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0], r[1]);
    EXPECT_EQ(f[1], r[2]);
    EXPECT_EQ(h.entityType(), DV2::EntityHyperbola);
    // Pins the enum's integer value, so renumbering EntityHyperbola fails here.
    EXPECT_EQ(int(h.entityType()), 16);
    EXPECT_TRUE(h.isValid());
}

struct OnCurveCase {
    const char* name;
    DV_Vector point;
    double tolerance;
    bool expected;
};

class HyperbolaOnCurve : public ::testing::TestWithParam<OnCurveCase> {};

TEST_P(HyperbolaOnCurve, ResidualAgainstTolerance)
{
    const OnCurveCase& c = GetParam();
    EXPECT_EQ(basic().liesOnEntity(c.point, c.tolerance), c.expected);
}

// Worked case: at (5, 16/3), x²/9 − y²/16 = 25/9 − 16/9 = 1, so the point is on the curve, and the
// mirrored point gives the same. Tolerances up to 3 pass at the vertex, while 3.5 and 4.5 make
// even the vertex fail, so a tolerance above a is refused. (3.01, 0) is 0.01 from the vertex, ten
// times the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Hyperbola, HyperbolaOnCurve,
    ::testing::Values(OnCurveCase{"vertex", DV_Vector(3, 0), 1e-9, true},
                      OnCurveCase{"vertexLargestTolerance", DV_Vector(3, 0), 3.0, true},
                      OnCurveCase{"otherBranchVertex", DV_Vector(-3, 0), 1e-9, true},
                      OnCurveCase{"pointAboveFocus", DV_Vector(5, 16.0 / 3.0), 1e-9, true},
                      OnCurveCase{"mirroredPoint", DV_Vector(-5, -16.0 / 3.0), 1e-9, true},
                      OnCurveCase{"centre", DV_Vector(0, 0), 0.5, false},
                      OnCurveCase{"focus", DV_Vector(5, 0), 0.5, false},
                      OnCurveCase{"toleranceAboveA", DV_Vector(3, 0), 3.5, false},
                      OnCurveCase{"toleranceAboveB", DV_Vector(3, 0), 4.5, false},
                      OnCurveCase{"nearButOutsideTolerance", DV_Vector(3.01, 0), 1e-3, false}),
    [](const auto& i) { return std::string(i.param.name); });

// A zero residual would also hold for a polynomial that is zero everywhere, so the last check asks
// for a clearly non-zero value at the centre.
TEST(Hyperbola, TurnedAndMovedCurveKeepsItsPoints)
{
    // Major axis along 45 degrees, centre (2, -1): points come from the parametric form.
    const double a = 2.0, b = 1.0, ang = M_PI / 4;
    const DV_Vector c(2, -1);
    const NQ_Hyperbola h(nullptr, NQ_HyperbolaData(c, DV_Vector(a * std::cos(ang), a * std::sin(ang)), b / a, 0, 0, false));
    const NQ_Quadratic q = h.toQuadratic();
    ASSERT_TRUE(q.isValid());
    for (double t : {-1.5, -0.3, 0.0, 0.7, 2.0}) {
        for (double branch : {1.0, -1.0}) {
            // A branch value of −1 gives the other branch, and t = 0 gives the vertices at ±a
            // along the axis.
            DV_Vector p(branch * a * std::cosh(t), b * std::sinh(t));
            p.rotate(ang);
            p = p + c;
            EXPECT_TRUE(h.liesOnEntity(p, 1e-9)) << t;
            EXPECT_NEAR(residual(q, p), 0.0, 1e-9) << t;
        }
    }
    EXPECT_GT(std::fabs(residual(q, c)), 0.5);
}

// With a majorP of zero length there is no axis, so the entity, its equation and every on-curve
// test fail, even at the centre with zero tolerance.
TEST(Hyperbola, ZeroMajorAxisIsInvalidWithInvalidEquation)
{
    const NQ_Hyperbola h(nullptr, NQ_HyperbolaData(DV_Vector(1, 1), DV_Vector(0, 0), 2.0, 0, 0, false));
    EXPECT_FALSE(h.isValid());
    EXPECT_FALSE(h.toQuadratic().isValid());
    EXPECT_FALSE(h.liesOnEntity(DV_Vector(1, 1), 0.0));
}

// Ratio 0 gives b = 0: the entity still counts as valid, but no equation can be built and not even
// the vertex (2,0) is accepted.
TEST(Hyperbola, ZeroRatioGivesInvalidEquation)
{
    const NQ_Hyperbola h(nullptr, NQ_HyperbolaData(DV_Vector(0, 0), DV_Vector(2, 0), 0.0, 0, 0, false));
    EXPECT_TRUE(h.isValid());
    EXPECT_FALSE(h.toQuadratic().isValid());
    EXPECT_FALSE(h.liesOnEntity(DV_Vector(2, 0), 0.0));
}

// Every move, rotate, scale, mirror, shear, transform and reference-point move leaves the data
// exactly as built; the checks below compare it with basic().
TEST(Hyperbola, EditingDrawingAndPickingLeaveItAlone)
{
    NQ_Hyperbola h = basic();
    const double m[4] = {2, 0, 0, 2};
    const double o[2] = {5, 5};
    h.move(DV_Vector(10, 10));
    h.rotate(DV_Vector(0, 0), 1.0);
    h.scale(DV_Vector(0, 0), DV_Vector(3, 3));
    h.mirror(DV_Vector(0, 0), DV_Vector(0, 1));
    h.shear(DV_Vector(0, 0), 0.3, 0.2);
    h.transform(m, o);
    h.moveReferencePoint(DV_Vector(5, 0), DV_Vector(1, 1));
    // draw gets no painter and no view; the test only requires the call to return.
    double offset = 0;
    h.draw(nullptr, nullptr, offset);
    EXPECT_EQ(h.getData().center, DV_Vector(0, 0));
    EXPECT_EQ(h.getData().majorP, DV_Vector(3, 0));
    EXPECT_DOUBLE_EQ(h.getData().ratio, 4.0 / 3.0);
    // Distance 1e10 comes back even for a point on the curve, so picking does not select it.
    EXPECT_DOUBLE_EQ(h.getDistanceToPoint(DV_Vector(3, 0)), 1e10);
    EXPECT_TRUE(h.samplePoints(0.1, false).empty());
    // No box: the entity base's reset values stay.
    EXPECT_FALSE(h.hasValidBounds());

    // dist starts at a sentinel, so the final check shows that the snap queries leave the
    // out-parameters untouched.
    double dist = 42.0;
    DV_Entity* hit = nullptr;
    EXPECT_FALSE(h.closestEndpoint(DV_Vector(3, 0), &dist).valid);
    EXPECT_FALSE(h.getNearestPointOnEntity(DV_Vector(3, 0), true, &dist, &hit).valid);
    EXPECT_FALSE(h.getNearestMiddle(DV_Vector(3, 0), &dist).valid);
    EXPECT_FALSE(h.closestCenter(DV_Vector(3, 0), &dist).valid);
    EXPECT_FALSE(h.getNearestDist(1.0, DV_Vector(3, 0), &dist).valid);
    EXPECT_EQ(dist, 42.0);
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(h.startDirection(), 0.0);
    EXPECT_EQ(h.endDirection(), 0.0);
    EXPECT_EQ(h.centerPoint(), DV_Vector(0, 0));
}

// The clone is checked through dynamic_cast, so a wrong concrete type fails; the name and data
// carry over and only the id differs.
TEST(Hyperbola, CloneCopiesDataWithNewId)
{
    NQ_Hyperbola h = basic();
    h.setName("aid");
    std::unique_ptr<DV_Entity> c(h.clone());
    auto* hc = dynamic_cast<NQ_Hyperbola*>(c.get());
    ASSERT_NE(hc, nullptr);
    EXPECT_NE(hc->getId(), h.getId());
    EXPECT_EQ(hc->getName(), "aid");
    EXPECT_EQ(hc->getData().majorP, h.getData().majorP);
    EXPECT_TRUE(hc->isValid());
}

struct FociCase {
    const char* name;
    DV_Vector f1, f2, p;
    bool valid;
};

class HyperbolaFromFoci : public ::testing::TestWithParam<FociCase> {};

// The centre is compared before the early return, so even invalid results put it at the midpoint
// of the foci.
TEST_P(HyperbolaFromFoci, PointLiesOnResultOrResultIsInvalid)
{
    const FociCase& c = GetParam();
    const NQ_HyperbolaData d = NQ_HyperbolaData::fromFoci(c.f1, c.f2, c.p);
    const NQ_Hyperbola h(nullptr, d);
    EXPECT_EQ(h.isValid(), c.valid);
    EXPECT_EQ(d.center, (c.f1 + c.f2) * 0.5);
    if (!c.valid)
        return;
    EXPECT_TRUE(h.liesOnEntity(c.p, 1e-9));
    const DV_VectorSolutions f = h.getFoci();
    // The major axis points at the focus farther from the point (either branch serves).
    const bool firstFarther = c.p.distanceTo(c.f1) > c.p.distanceTo(c.f2);
    EXPECT_EQ(f[0], firstFarther ? c.f1 : c.f2);
    EXPECT_EQ(f[1], firstFarther ? c.f2 : c.f1);
}

// Worked case: for (5, 16/3) the distances to the foci are 34/3 and 16/3, differing by 6 = 2a, so
// a = 3 as in basic(). A point on the bisector is equally far from both foci, a difference of 0,
// and coinciding foci give no axis; both cases give an invalid hyperbola.
INSTANTIATE_TEST_SUITE_P(
    Hyperbola, HyperbolaFromFoci,
    ::testing::Values(FociCase{"nearerSecondFocus", DV_Vector(-5, 0), DV_Vector(5, 0), DV_Vector(5, 16.0 / 3.0), true},
                      FociCase{"nearerFirstFocus", DV_Vector(-5, 0), DV_Vector(5, 0), DV_Vector(-4, 1), true},
                      FociCase{"slanted", DV_Vector(1, 1), DV_Vector(4, 5), DV_Vector(4, 1), true},
                      FociCase{"coincidingFoci", DV_Vector(2, 2), DV_Vector(2, 2), DV_Vector(5, 5), false},
                      FociCase{"pointOnBisector", DV_Vector(-5, 0), DV_Vector(5, 0), DV_Vector(0, 3), false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Hyperbola, TextForm)
{
    std::ostringstream os;
    os << basic();
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(os.str().rfind(" Hyperbola: (", 0), 0u) << os.str();
    EXPECT_EQ(os.str().back(), '\n');
}

} // namespace
