/*
 * Checks the circle constructions offered by the multi-arc entity, and the free helper that
 * decides whether two circles touch. Every construction starts from a sentinel circle at (7, 7)
 * with radius 1, so a refused call shows up as that circle left unchanged. Several refusals are
 * also expected to write a warning to stderr, which logOf captures. Cases cover circles through
 * points, from centre and radius, from a diameter, and inside three lines. They also cover centre
 * lists for tangent circles through two points or of a given radius, and circles touching three
 * given circles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/entities/dv_circleconstructions.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"

namespace {

// The sentinel circle: centre (7, 7), radius 1, no parent. A failed construction must leave
// exactly this circle.
DV_MultiArc unitCircle() { return DV_MultiArc(nullptr, DV_MultiArcData::constructionDefaults(DV_Vector(7, 7), 1)); }

// What the log says while f runs.
template <typename F>
std::string logOf(F f)
{
    // Everything f writes to stderr between capture and retrieval comes back as one string, which
    // the tests search for the expected warning.
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

// ---- three points, diameter, centre and radius ----

struct ThreePointCase {
    const char* name;
    std::vector<DV_Vector> points;
    // Expected return value. Failing rows expect the sentinel centre and radius back.
    bool ok;
    DV_Vector center;
    double radius;
};

class CircleFrom3P : public ::testing::TestWithParam<ThreePointCase> {};

// Centre, radius and box corner (centre minus (r, r)) are checked even when the call fails, which
// confirms the unchanged state. On success, each of the first three given points must also lie on
// the circle.
TEST_P(CircleFrom3P, ListForm)
{
    const ThreePointCase& c = GetParam();
    DV_MultiArc m = unitCircle();
    EXPECT_EQ(m.createFrom3P(DV_VectorSolutions(c.points)), c.ok);
    EXPECT_TRUE(m.getCenter().equals2D(c.center, 1e-9)) << m.getCenter();
    EXPECT_NEAR(m.getRadius(), c.radius, 1e-9);
    EXPECT_TRUE(m.getMin().equals2D(c.center - DV_Vector(c.radius, c.radius), 1e-9));
    for (std::size_t i = 0; c.ok && i < std::min<std::size_t>(3, c.points.size()); ++i)
        EXPECT_NEAR(c.points[i].distanceTo(m.getCenter()), c.radius, 1e-9);
}

// With the right angle at the origin, (2, 0)-(0, 2) is a diameter: centre (1, 1), radius sqrt 2.
// Two points, or a third point repeating the second, fall back to a diameter, so (0, 0)-(0, 6)
// gives centre (0, 3) and radius 3. Collinear, coincident, single and empty lists are refused.
INSTANTIATE_TEST_SUITE_P(
    CircleConstructions, CircleFrom3P,
    ::testing::Values(
        ThreePointCase{"rightAngle", {DV_Vector(0, 0), DV_Vector(2, 0), DV_Vector(0, 2)}, true, DV_Vector(1, 1), std::sqrt(2.0)},
        ThreePointCase{"anyTriangle", {DV_Vector(1, 1), DV_Vector(5, 2), DV_Vector(-2, 6)}, true,
                       DV_Vector(97.0 / 46, 233.0 / 46), 4.213691788409858},
        ThreePointCase{"twoPointsDiameter", {DV_Vector(0, 0), DV_Vector(4, 0)}, true, DV_Vector(2, 0), 2},
        ThreePointCase{"thirdRepeatsSecond", {DV_Vector(0, 0), DV_Vector(0, 6), DV_Vector(0, 6)}, true, DV_Vector(0, 3), 3},
        ThreePointCase{"onlyFirstThreeCount", {DV_Vector(0, 0), DV_Vector(2, 0), DV_Vector(0, 2), DV_Vector(50, 50)}, true,
                       DV_Vector(1, 1), std::sqrt(2.0)},
        ThreePointCase{"collinear", {DV_Vector(0, 0), DV_Vector(1, 1), DV_Vector(3, 3)}, false, DV_Vector(7, 7), 1},
        ThreePointCase{"samePointTwice", {DV_Vector(2, 2), DV_Vector(2, 2)}, false, DV_Vector(7, 7), 1},
        ThreePointCase{"onePoint", {DV_Vector(2, 2)}, false, DV_Vector(7, 7), 1},
        ThreePointCase{"none", {}, false, DV_Vector(7, 7), 1}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(CircleConstructions, CollinearPointsAreLoggedAsWarning)
{
    DV_MultiArc m = unitCircle();
    // Three points on the x axis have no circle through them. The expected warning names the
    // method.
    const std::string log = logOf([&] { EXPECT_FALSE(m.createFrom3P(DV_Vector(0, 0), DV_Vector(1, 0), DV_Vector(2, 0))); });
    EXPECT_NE(log.find("DV_MultiArc::createFrom3P(): Cannot create a circle with radius 0.0."), std::string::npos) << log;
}

struct CRCase {
    const char* name;
    DV_Vector center;
    double radius;
    bool ok;
    // Radius expected afterwards; 1 where the sentinel must survive.
    double stored;
};

class CircleFromCR : public ::testing::TestWithParam<CRCase> {};

// A successful call stores the given centre and the radius's magnitude. A refused one keeps the
// sentinel centre and must log the warning.
TEST_P(CircleFromCR, MagnitudeOfRadiusOrRefusal)
{
    const CRCase& c = GetParam();
    DV_MultiArc m = unitCircle();
    std::string log = logOf([&] { EXPECT_EQ(m.createFromCR(c.center, c.radius), c.ok); });
    EXPECT_DOUBLE_EQ(m.getRadius(), c.stored);
    if (c.ok) {
        EXPECT_EQ(m.getCenter(), c.center);
    } else {
        EXPECT_EQ(m.getCenter(), DV_Vector(7, 7));
        EXPECT_NE(log.find("DV_MultiArc::createFromCR(): Cannot create a circle with radius 0.0."), std::string::npos);
    }
}

// -3 is stored as 3. A radius of 1e-11 is refused like 0, and so are NaN and an invalid centre;
// all refusals are expected to log the same text.
INSTANTIATE_TEST_SUITE_P(CircleConstructions, CircleFromCR,
                         ::testing::Values(CRCase{"positive", DV_Vector(1, 2), 4, true, 4},
                                           CRCase{"negative", DV_Vector(1, 2), -3, true, 3},
                                           CRCase{"zero", DV_Vector(1, 2), 0, false, 1},
                                           CRCase{"belowTolerance", DV_Vector(1, 2), 1e-11, false, 1},
                                           CRCase{"notANumber", DV_Vector(1, 2), std::nan(""), false, 1},
                                           CRCase{"invalidCentre", DV_Vector(false), 2, false, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CircleConstructions, DiameterOfCoincidingPointsIsRefused)
{
    DV_MultiArc m = unitCircle();
    // Two equal points span no diameter, so the call fails and the sentinel centre survives. (-1,
    // 0) and (1, 0) give the unit circle at the origin.
    EXPECT_FALSE(m.createFromDiameter(DV_Vector(3, 3), DV_Vector(3, 3)));
    EXPECT_EQ(m.getCenter(), DV_Vector(7, 7));
    EXPECT_TRUE(m.createFromDiameter(DV_Vector(-1, 0), DV_Vector(1, 0)));
    EXPECT_EQ(m.getCenter(), DV_Vector(0, 0));
    EXPECT_DOUBLE_EQ(m.getRadius(), 1);
}

// ---- circle in three lines ----

struct Triangle {
    // The test builds M along A-B, L along A-C and N along B-C.
    DV_Vector A, B, C; // M runs A-B
};

// The circle touching the three sides, on C's side of AB (inscribed) or beyond AB.
void expectedCircle(const Triangle& t, bool inscribed, DV_Vector& centre, double& r)
{
    // a, b and c are the sides opposite A, B and C. The incentre is the vertex average weighted by
    // the opposite sides, with radius area / s. The excircle beyond AB gives C a negative weight
    // and has radius area / (s - c). For (0, 0), (4, 0), (0, 3): a = 5, b = 3, c = 4, s = 6 and
    // area 6. That gives an incircle of centre (1, 1) and radius 1, and an excircle of centre (12,
    // -12) / 4 = (3, -3) and radius 6 / 2 = 3.
    const double a = t.B.distanceTo(t.C), b = t.C.distanceTo(t.A), c = t.A.distanceTo(t.B);
    // Half the absolute cross product of AB and AC, so the vertex order does not matter.
    const double area = std::fabs((t.B - t.A).x * (t.C - t.A).y - (t.B - t.A).y * (t.C - t.A).x) / 2;
    const double s = (a + b + c) / 2;
    if (inscribed) {
        centre = (t.A * a + t.B * b + t.C * c) / (a + b + c);
        r = area / s;
    } else {
        centre = (t.A * a + t.B * b - t.C * c) / (a + b - c);
        r = area / (s - c);
    }
}

struct LinesCase {
    const char* name;
    Triangle t;
    bool inside;        // coordinate inside the triangle, else beyond AB
    bool flipL, flipN;  // lines given end to start
};

class CircleIn3Lines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(CircleIn3Lines, TouchesAllThreeOnTheCoordinatesSide)
{
    const LinesCase& c = GetParam();
    const Triangle& t = c.t;
    // flipL and flipN give these lines end to start, showing that line direction does not change
    // the result.
    DV_Line L(c.flipL ? t.C : t.A, c.flipL ? t.A : t.C);
    DV_Line M(t.A, t.B);
    DV_Line N(c.flipN ? t.C : t.B, c.flipN ? t.B : t.C);
    const DV_Vector centroid = (t.A + t.B + t.C) / 3.0;
    // The centroid lies inside the triangle. Reflecting it through the midpoint of AB, as (A + B)
    // - centroid, puts the coordinate beyond AB, which selects the excircle there. For the right
    // triangle the coordinate is (8/3, -1).
    const DV_Vector coord = c.inside ? centroid : (t.A + t.B) - centroid;
    DV_Vector want;
    double r = 0;
    expectedCircle(t, c.inside, want, r);
    DV_MultiArc m = unitCircle();
    ASSERT_TRUE(m.createTangentTo3Lines(coord, {&L, &M, &N}));
    EXPECT_TRUE(m.getCenter().equals2D(want, 1e-9)) << m.getCenter() << " want " << want;
    EXPECT_NEAR(m.getRadius(), r, 1e-9);
}

const Triangle kRight{DV_Vector(0, 0), DV_Vector(4, 0), DV_Vector(0, 3)};
const Triangle kEquilateral{DV_Vector(0, 0), DV_Vector(4, 0), DV_Vector(2, 2 * std::sqrt(3.0))};
const Triangle kObtuse{DV_Vector(0, 0), DV_Vector(10, 0), DV_Vector(-3, 2)};
const Triangle kSlanted{DV_Vector(1, 1), DV_Vector(6, 4), DV_Vector(0, 7)};

INSTANTIATE_TEST_SUITE_P(CircleConstructions, CircleIn3Lines,
                         ::testing::Values(LinesCase{"rightInscribed", kRight, true, false, false},
                                           LinesCase{"equilateralInscribed", kEquilateral, true, false, false},
                                           LinesCase{"obtuseInscribed", kObtuse, true, false, false},
                                           LinesCase{"slantedInscribed", kSlanted, true, false, false},
                                           LinesCase{"linesGivenBackwards", kSlanted, true, true, true},
                                           LinesCase{"onlyLBackwards", kObtuse, true, true, false},
                                           LinesCase{"rightBeyondM", kRight, false, false, false},
                                           LinesCase{"obtuseBeyondM", kObtuse, false, false, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// L and M are parallel, at y = 0 and y = 2, so a touching circle has radius 1 and its centre on y
// = 1, one unit from x = 0. The coordinate (0.5, 1) picks (1, 1) over (-1, 1).
TEST(CircleConstructions, ParallelFirstPairUsesTheThirdLine)
{
    DV_Line L(DV_Vector(-5, 0), DV_Vector(5, 0));
    DV_Line M(DV_Vector(-5, 2), DV_Vector(5, 2));
    DV_Line N(DV_Vector(0, -5), DV_Vector(0, 5));
    DV_MultiArc m = unitCircle();
    ASSERT_TRUE(m.createTangentTo3Lines(DV_Vector(0.5, 1), {&L, &M, &N}));
    EXPECT_TRUE(m.getCenter().equals2D(DV_Vector(1, 1), 1e-9)) << m.getCenter();
    EXPECT_NEAR(m.getRadius(), 1, 1e-9);
}

TEST(CircleConstructions, DegenerateLinesAreRefused)
{
    DV_Line a(DV_Vector(0, 0), DV_Vector(5, 0));
    DV_Line b(DV_Vector(0, 1), DV_Vector(5, 1));
    DV_Line c(DV_Vector(0, 2), DV_Vector(5, 2));
    DV_Line point(DV_Vector(1, 1), DV_Vector(1, 1));
    DV_Line d(DV_Vector(0, 0), DV_Vector(0, 5));
    DV_Line e(DV_Vector(0, 0), DV_Vector(-3, 5));
    DV_MultiArc m = unitCircle();
    // Three parallel lines have no circle touching all of them.
    EXPECT_FALSE(m.createTangentTo3Lines(DV_Vector(1, 1), {&a, &b, &c}));
    // Only two lines are given.
    EXPECT_FALSE(m.createTangentTo3Lines(DV_Vector(1, 1), {&a, &b}));
    // A zero-length line has no direction.
    EXPECT_FALSE(m.createTangentTo3Lines(DV_Vector(1, 1), {&a, &point, &d}));
    // Three lines through one point: no circle touches them all.
    EXPECT_FALSE(m.createTangentTo3Lines(DV_Vector(1, 1), {&a, &d, &e}));
    // A null entry is refused.
    EXPECT_FALSE(m.createTangentTo3Lines(DV_Vector(1, 1), {&a, nullptr, &d}));
    // After every refusal the sentinel is untouched.
    EXPECT_EQ(m.getCenter(), DV_Vector(7, 7));
    EXPECT_DOUBLE_EQ(m.getRadius(), 1);
}

// ---- centres of tangent circles ----

// Different points of the list (the conic solver may repeat one).
std::size_t distinct(const DV_VectorSolutions& s)
{
    // Keeps the first of any points within 1e-6 of each other. The scan is quadratic, which suits
    // the few solutions here.
    std::vector<DV_Vector> seen;
    for (const DV_Vector& v : s)
        if (std::none_of(seen.begin(), seen.end(), [&](const DV_Vector& w) { return w.equals2D(v, 1e-6); }))
            seen.push_back(v);
    return seen.size();
}

TEST(CircleConstructions, CentresTouchingLineThroughTwoPoints)
{
    DV_Line ground(DV_Vector(-10, 0), DV_Vector(10, 0));
    // Centres must be equally far from (0, 2) and (3, 4). Since the circle touches y = 0, that
    // distance is the centre's |y|.
    const DV_VectorSolutions s =
        DV_MultiArc::centresTangentThrough2Points(&ground, DV_VectorSolutions({DV_Vector(0, 2), DV_Vector(3, 4)}));
    EXPECT_EQ(distinct(s), 2u) << s;
    for (const DV_Vector& c : s) {
        const double r = std::fabs(c.y);
        EXPECT_NEAR(c.distanceTo(DV_Vector(0, 2)), r, 1e-7) << c;
        EXPECT_NEAR(c.distanceTo(DV_Vector(3, 4)), r, 1e-7) << c;
    }
}

TEST(CircleConstructions, CentresTouchingCircleThroughTwoPoints)
{
    const DV_MultiArc ring(nullptr, DV_MultiArcData::constructionDefaults(DV_Vector(0, 0), 2));
    const DV_Vector p1(4, 1), p2(3, -3);
    const DV_VectorSolutions s = DV_MultiArc::centresTangentThrough2Points(&ring, DV_VectorSolutions({p1, p2}));
    // Two circles pass through two outside points and touch the ring; the conics also cross
    // where the contact kind differs between the points, which is no answer.
    EXPECT_EQ(distinct(s), 2u) << s;
    for (const DV_Vector& c : s) {
        // The radius is the distance to either point; the expectations then test contact with the
        // radius-2 ring at the origin.
        const double r = c.distanceTo(p1);
        EXPECT_NEAR(c.distanceTo(p2), r, 1e-7);
        // Touching from outside or around the ring.
        const double d = c.magnitude();
        EXPECT_NEAR(std::min(std::fabs(d - (r + 2)), std::fabs(d - std::fabs(r - 2))), 0.0, 1e-6) << c;
    }
}

TEST(CircleConstructions, CentresNeedAnEntityAndTwoPoints)
{
    DV_Line ground(DV_Vector(-10, 0), DV_Vector(10, 0));
    // A null entity, or fewer than two points, yields no centres.
    EXPECT_TRUE(DV_MultiArc::centresTangentThrough2Points(nullptr, DV_VectorSolutions({DV_Vector(0, 2), DV_Vector(3, 4)})).empty());
    EXPECT_TRUE(DV_MultiArc::centresTangentThrough2Points(&ground, DV_VectorSolutions({DV_Vector(0, 2)})).empty());
}

TEST(CircleConstructions, CentresOfRadiusTouchingTwoLines)
{
    DV_Line x(DV_Vector(-10, 0), DV_Vector(10, 0));
    DV_Line y(DV_Vector(0, -10), DV_Vector(0, 10));
    // Centres 1.5 from both axes: the four points (plus or minus 1.5, plus or minus 1.5).
    const DV_VectorSolutions s = DV_MultiArc::centresOfRadiusTangentTo2({&x, &y}, 1.5);
    ASSERT_EQ(s.size(), 4u);
    for (const DV_Vector& c : s) {
        EXPECT_NEAR(std::fabs(c.x), 1.5, 1e-9);
        EXPECT_NEAR(std::fabs(c.y), 1.5, 1e-9);
    }
    // One entity, or a null second entity, gives nothing.
    EXPECT_TRUE(DV_MultiArc::centresOfRadiusTangentTo2({&x}, 1.5).empty());
    EXPECT_TRUE(DV_MultiArc::centresOfRadiusTangentTo2({&x, nullptr}, 1.5).empty());
}

TEST(CircleConstructions, CentresOfRadiusTouchingCircleAndLine)
{
    const DV_MultiArc ring(nullptr, DV_MultiArcData::constructionDefaults(DV_Vector(0, 0), 2));
    DV_Line line(DV_Vector(-10, 2), DV_Vector(10, 2));
    // The ring is const, so it is cast to fit the entity pointer list.
    const DV_VectorSolutions s = DV_MultiArc::centresOfRadiusTangentTo2({const_cast<DV_MultiArc*>(&ring), &line}, 1);
    // y = 1 meets the radius 3 twice, y = 3 touches it once (the touch of y = 1 and the
    // radius 1 is left to the solver's precision).
    EXPECT_GE(distinct(s), 3u) << s;
    for (const DV_Vector& c : s) {
        EXPECT_NEAR(std::fabs(c.y - 2), 1, 1e-6) << c;
        EXPECT_TRUE(std::fabs(c.magnitude() - 3) < 1e-6 || std::fabs(c.magnitude() - 1) < 1e-6) << c;
    }
}

// ---- circles touching three circles ----

std::vector<DV_Entity*> raw(std::vector<std::unique_ptr<DV_MultiArc>>& v)
{
    // The pointers are borrowed and stay valid only while the owning vector lives.
    std::vector<DV_Entity*> out;
    for (auto& p : v)
        out.push_back(p.get());
    return out;
}

std::vector<std::unique_ptr<DV_MultiArc>> circles(const std::vector<std::pair<DV_Vector, double>>& cs)
{
    // Each circle is owned by a unique_ptr and has no parent.
    std::vector<std::unique_ptr<DV_MultiArc>> out;
    for (const auto& c : cs)
        out.emplace_back(new DV_MultiArc(nullptr, DV_MultiArcData::constructionDefaults(c.first, c.second)));
    return out;
}

bool touchesAll(const DV_MultiArc& c, const std::vector<DV_Entity*>& given)
{
    // Checks each result against every given entity's centerPoint and radius.
    for (const DV_Entity* g : given)
        if (!NQ_CircleConstructions::circlesTouch(c.getCenter(), c.getRadius(), g->centerPoint(), g->radius()))
            return false;
    return true;
}

TEST(CircleConstructions, ThreeTouchingUnitCirclesGiveInnerAndOuterOnce)
{
    // Three unit circles on a triangle of side 2 touch pairwise. Their circumradius is 2 / sqrt 3,
    // about 1.155, so at the centroid (1, sqrt 3 / 3) the inner answer has radius about 0.155 and
    // the outer about 2.155. Each must appear exactly once, so a repeated solution would fail.
    auto given = circles({{DV_Vector(0, 0), 1}, {DV_Vector(2, 0), 1}, {DV_Vector(1, std::sqrt(3.0)), 1}});
    const std::vector<DV_Entity*> g = raw(given);
    const auto result = DV_MultiArc::createTangentTo3Circles(g);
    const DV_Vector centroid(1, std::sqrt(3.0) / 3);
    int inner = 0, outer = 0;
    for (const auto& c : result) {
        // Every result must touch all three, have no parent and not be segmented.
        EXPECT_TRUE(touchesAll(*c, g)) << c->getCenter() << " r " << c->getRadius();
        EXPECT_EQ(c->getParent(), nullptr);
        EXPECT_FALSE(c->isSegmented());
        if (c->getCenter().equals2D(centroid, 1e-7)) {
            if (std::fabs(c->getRadius() - (2 / std::sqrt(3.0) - 1)) < 1e-7)
                ++inner;
            if (std::fabs(c->getRadius() - (2 / std::sqrt(3.0) + 1)) < 1e-7)
                ++outer;
        }
    }
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
}

TEST(CircleConstructions, ApartCirclesGiveEightContacts)
{
    // Well separated circles have eight tangent circles, one for each choice of touching each
    // given circle from inside or outside.
    auto given = circles({{DV_Vector(0, 0), 1}, {DV_Vector(10, 1), 2}, {DV_Vector(3, 9), 1.5}});
    const std::vector<DV_Entity*> g = raw(given);
    const auto result = DV_MultiArc::createTangentTo3Circles(g);
    EXPECT_EQ(result.size(), 8u);
    for (const auto& c : result)
        EXPECT_TRUE(touchesAll(*c, g)) << c->getCenter() << " r " << c->getRadius();
}

TEST(CircleConstructions, CollinearCentresStillGiveTouchingCircles)
{
    auto given = circles({{DV_Vector(0, 0), 1}, {DV_Vector(5, 0), 2}, {DV_Vector(12, 0), 1}});
    const std::vector<DV_Entity*> g = raw(given);
    const auto result = DV_MultiArc::createTangentTo3Circles(g);
    // Collinear centres are not refused, and each answer must still touch the first circle.
    EXPECT_FALSE(result.empty());
    for (const auto& c : result)
        EXPECT_TRUE(NQ_CircleConstructions::circlesTouch(c->getCenter(), c->getRadius(), DV_Vector(0, 0), 1));
}

TEST(CircleConstructions, ThreeCirclesNeedExactlyThree)
{
    // Four circles, then two, then two plus a null, are all refused. solveTangentCircles refuses
    // data with an invalid centre.
    auto given = circles({{DV_Vector(0, 0), 1}, {DV_Vector(2, 0), 1}, {DV_Vector(1, 2), 1}, {DV_Vector(9, 9), 1}});
    std::vector<DV_Entity*> g = raw(given);
    EXPECT_TRUE(DV_MultiArc::createTangentTo3Circles(g).empty());
    g.resize(2);
    EXPECT_TRUE(DV_MultiArc::createTangentTo3Circles(g).empty());
    g.push_back(nullptr);
    EXPECT_TRUE(DV_MultiArc::createTangentTo3Circles(g).empty());
    std::vector<DV_MultiArcData> bad(3, DV_MultiArcData::constructionDefaults(DV_Vector(0, 0), 1));
    bad[1].center = DV_Vector(false);
    EXPECT_TRUE(DV_MultiArc::solveTangentCircles(bad).empty());
}

TEST(CircleConstructions, TouchesFirstCircle)
{
    auto given = circles({{DV_Vector(0, 0), 1}, {DV_Vector(2, 0), 1}, {DV_Vector(1, std::sqrt(3.0)), 1}});
    const std::vector<DV_Entity*> g = raw(given);
    DV_MultiArc outside(nullptr, DV_MultiArcData::constructionDefaults(DV_Vector(-3, 0), 2));
    DV_MultiArc inside(nullptr, DV_MultiArcData::constructionDefaults(DV_Vector(0.5, 0), 0.5));
    DV_MultiArc apart(nullptr, DV_MultiArcData::constructionDefaults(DV_Vector(-5, 0), 2));
    // The first given circle is the unit circle at the origin. (-3, 0) at radius 2 is 3 = 1 + 2
    // away, and (0.5, 0) at radius 0.5 is 0.5 = 1 - 0.5 away. (-5, 0) is 5 away and fits neither.
    // With only two given circles the answer is false.
    EXPECT_TRUE(outside.touchesFirstCircle(g));
    EXPECT_TRUE(inside.touchesFirstCircle(g));
    EXPECT_FALSE(apart.touchesFirstCircle(g));
    EXPECT_FALSE(outside.touchesFirstCircle({g[0], g[1]}));
}

struct TouchCase {
    const char* name;
    DV_Vector c1;
    double r1;
    DV_Vector c2;
    double r2;
    bool touch;
};

class CirclesTouch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(CirclesTouch, InsideOrOutsideContact)
{
    const TouchCase& c = GetParam();
    // Checked in both argument orders, so the helper must give the same answer either way.
    EXPECT_EQ(NQ_CircleConstructions::circlesTouch(c.c1, c.r1, c.c2, c.r2), c.touch);
    EXPECT_EQ(NQ_CircleConstructions::circlesTouch(c.c2, c.r2, c.c1, c.r1), c.touch);
}

// signedRadius treats -1 like 1, and 1 + 2 = 3 is the centre distance. crossing has distance 3,
// between 2 + 2 and 0. nested has distance 1 while the radii differ by 4.
INSTANTIATE_TEST_SUITE_P(CircleConstructions, CirclesTouch,
                         ::testing::Values(TouchCase{"outside", DV_Vector(0, 0), 1, DV_Vector(3, 0), 2, true},
                                           TouchCase{"inside", DV_Vector(0, 0), 3, DV_Vector(1, 0), 2, true},
                                           TouchCase{"signedRadius", DV_Vector(0, 0), -1, DV_Vector(0, 3), 2, true},
                                           TouchCase{"crossing", DV_Vector(0, 0), 2, DV_Vector(3, 0), 2, false},
                                           TouchCase{"apart", DV_Vector(0, 0), 1, DV_Vector(5, 0), 1, false},
                                           TouchCase{"nested", DV_Vector(0, 0), 5, DV_Vector(1, 0), 1, false}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
