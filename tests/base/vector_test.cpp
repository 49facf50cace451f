/*
 * Pins down the numeric behaviour of DV_Vector, DV_VectorSolutions, the free point-list helpers
 * and DV_Affine2D. Vectors carry x, y, z and a valid flag, and the tests show that many measures
 * and transforms treat an invalid vector specially, returning sentinels such as 1e10 or leaving it
 * as it was. Binary operators mark their result valid, while compound ones keep the left operand's
 * flag. Parameterised suites list worked cases for equality, ordering, angle, mirror, shear,
 * normalisation and segment intersection, and the affine tests check that a chained map agrees
 * with the same operations applied to a point.
 */
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/dv_vector.h"

namespace {

// Tight tolerance for the angle results, which come from exact trigonometric cases.
constexpr double kEps = 1e-12;

// Coordinates are compared within eps but the valid flag exactly, so an expected value written
// with false also asserts that the result is invalid.
void expectNear(const DV_Vector& actual, const DV_Vector& expected, double eps = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
    EXPECT_EQ(actual.valid, expected.valid);
}

// An invalid vector, used to show which functions skip invalid operands or answer them with a
// sentinel.
const DV_Vector kInvalid(false);

// ---- equality and ordering ----

struct EqualityCase {
    const char* name;
    DV_Vector a, b;
    bool equal;
};

class VectorEquality : public ::testing::TestWithParam<EqualityCase> {};

// Checks == and != in both argument orders, so the tolerance comparison must be symmetric.
TEST_P(VectorEquality, ToleranceAndValidity) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
}

// The cases bracket the tolerance between 9e-6 and 1e-5: a difference of 0.000009 is equal and one
// of 0.00001 is not. z takes part in the comparison, and any invalid operand makes the pair
// unequal, even against an identical invalid vector.
INSTANTIATE_TEST_SUITE_P(
    Cases, VectorEquality,
    ::testing::Values(
        EqualityCase{"withinTolerance", {1, 2, 3}, {1.000009, 2, 3}, true},
        EqualityCase{"atTolerance", {1, 2, 3}, {1.00001, 2, 3}, false},
        EqualityCase{"zCounts", {1, 2, 3}, {1, 2, 3.0001}, false},
        EqualityCase{"bothInvalid", {1, 2, 3, false}, {1, 2, 3, false}, false},
        EqualityCase{"oneInvalid", {1, 2, 3, true}, {1, 2, 3, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// a and b differ only in z and are both invalid, so equals2D matches and equals3D does not;
// against a valid twin of a, equals2D fails because the flags differ.
TEST(VectorEquals2D, ComparesFlagsNotValidity) {
    const DV_Vector a(1, 2, 3, false), b(1, 2, 7, false);
    EXPECT_TRUE(a.equals2D(b, 1e-5));
    EXPECT_FALSE(a.equals3D(b, 1e-5));
    EXPECT_FALSE(a.equals2D(DV_Vector(1, 2, 3, true), 1e-5));
}

struct LessCase {
    const char* name;
    DV_Vector a, b;
    bool aLess, bLess;
};

class VectorLessThan : public ::testing::TestWithParam<LessCase> {};

// Each case states the result in both directions and also checks the static form against the
// member form.
TEST_P(VectorLessThan, LexicographicWithTolerance) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a.lessThan(c.b), c.aLess);
    EXPECT_EQ(c.b.lessThan(c.a), c.bLess);
    EXPECT_EQ(DV_Vector::lessThan(c.a, c.b), c.aLess);
}

// An x difference under the tolerance falls through to y: in xWithinTolOrdersByY the 1e-11 in x is
// ignored and y 3 < 5 decides. When every coordinate is within tolerance, neither vector is less.
INSTANTIATE_TEST_SUITE_P(
    Cases, VectorLessThan,
    ::testing::Values(LessCase{"byX", {0, 9}, {1, 0}, true, false},
                      LessCase{"xWithinTolOrdersByY", {1, 5}, {1 + 1e-11, 3}, false, true},
                      LessCase{"byZ", {1, 1, 0}, {1, 1, 2}, true, false},
                      LessCase{"equalNotLess", {1, 1, 1}, {1 + 1e-11, 1 - 1e-11, 1}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- arithmetic and flags ----

TEST(VectorArithmetic, BinaryResultsAreValidCompoundKeepFlag) {
    // Binary +, -, unary minus and scalar * or + give valid results from invalid inputs, while
    // negated() and the compound operators keep the false flag; a + 1.0 adds the scalar to every
    // coordinate.
    const DV_Vector a(1, 2, 3, false), b(4, 5, 6, false);
    expectNear(a + b, {5, 7, 9, true});
    expectNear(a - b, {-3, -3, -3, true});
    expectNear(-a, {-1, -2, -3, true});
    expectNear(a * 2.0, {2, 4, 6, true});
    expectNear(a + 1.0, {2, 3, 4, true});
    expectNear(a.negated(), {-1, -2, -3, false});

    DV_Vector c = a;
    c += b;
    expectNear(c, {5, 7, 9, false});
    c *= 2.0;
    expectNear(c, {10, 14, 18, false});
    c /= 2.0;
    expectNear(c, {5, 7, 9, false});
}

// A divisor as small as 1e-11 returns the vector unchanged, flag included, instead of producing
// huge values; a normal divisor yields a valid result.
TEST(VectorArithmetic, DivisionByTinyLeavesVectorUnchanged) {
    const DV_Vector a(1, 2, 3, false);
    expectNear(a / 1e-11, a);
    expectNear(a / 2.0, {0.5, 1, 1.5, true});
    DV_Vector b(4, 4, 4);
    b /= 1e-11;
    expectNear(b, {4, 4, 4, true});
    // Component-wise guarded division keeps z when d.z is zero.
    expectNear(DV_Vector(4, 6, 8) / DV_Vector(2, 3, 0), {2, 2, 8, true});
    // With zero in the divisor's y, even x and z stay undivided and the invalid flag survives, so
    // the left operand comes back as it was.
    expectNear(DV_Vector(4, 6, 8, false) / DV_Vector(2, 0, 1), {4, 6, 8, false});
}

// minimum and maximum work coordinate by coordinate, and when one argument is invalid they return
// the other one whole.
TEST(VectorArithmetic, MinimumMaximumSkipInvalid) {
    const DV_Vector a(1, 5, -1), b(3, 2, 0);
    expectNear(DV_Vector::minimum(a, b), {1, 2, -1});
    expectNear(DV_Vector::maximum(a, b), {3, 5, 0});
    expectNear(DV_Vector::minimum(a, kInvalid), a);
    expectNear(DV_Vector::maximum(kInvalid, b), b);
}

// dotP uses x and y only (1*4 + 2*5 = 14), while dotP3 adds z (14 + 18 = 32); lerp and multiply2D
// give z 0 although both inputs have z set, e.g. lerp at 0.5 gives (2.5, 3.5, 0).
TEST(VectorArithmetic, Products) {
    const DV_Vector a(1, 2, 3), b(4, 5, 6);
    EXPECT_DOUBLE_EQ(a.dotP(b), 14);
    EXPECT_DOUBLE_EQ(a.dotP3(b), 32);
    expectNear(DV_Vector::crossP(a, b), {-3, 6, -3});
    expectNear(a.lerp(b, 0.5), {2.5, 3.5, 0});
    expectNear(a.multiply2D(b), {4, 10, 0});
}

// ---- measures ----

TEST(VectorMeasures, InvalidOperands) {
    // For an invalid vector, magnitude gives 0, lengthOrNaN gives NaN, the squared and distance
    // measures return the sentinel 1e10 in either operand position, and angleTo gives 0.
    const DV_Vector a(3, 4, 0);
    EXPECT_DOUBLE_EQ(a.magnitude(), 5);
    EXPECT_DOUBLE_EQ(a.squared(), 25);
    EXPECT_DOUBLE_EQ(kInvalid.magnitude(), 0);
    EXPECT_TRUE(std::isnan(kInvalid.lengthOrNaN()));
    EXPECT_DOUBLE_EQ(kInvalid.squared(), 1e10);
    EXPECT_DOUBLE_EQ(a.distanceTo(kInvalid), 1e10);
    EXPECT_DOUBLE_EQ(kInvalid.squaredTo(a), 1e10);
    EXPECT_DOUBLE_EQ(a.distanceTo(DV_Vector(0, 0, 0)), 5);
    EXPECT_DOUBLE_EQ(a.angleTo(kInvalid), 0);
}

struct AngleCase {
    const char* name;
    DV_Vector v;
    double angle;
};

class VectorAngle : public ::testing::TestWithParam<AngleCase> {};

// angle() returns the direction in [0, 2π), so south-east (1,-1) gives 7π/4 rather than -π/4; the
// length, 2 in the north case, does not matter.
TEST_P(VectorAngle, NormalisedToFullTurn) {
    EXPECT_NEAR(GetParam().v.angle(), GetParam().angle, kEps);
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorAngle,
                         ::testing::Values(AngleCase{"east", {1, 0}, 0},
                                           AngleCase{"north", {0, 2}, M_PI / 2},
                                           AngleCase{"west", {-1, 0}, M_PI},
                                           AngleCase{"south", {0, -1}, 3 * M_PI / 2},
                                           AngleCase{"southEast", {1, -1}, 7 * M_PI / 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// angleBetween measures counter-clockwise from the first point to the second as seen from o, in
// [0, 2π): east then north gives π/2, the reverse 3π/2, and any invalid point gives 0.
// signedAngleBetween uses the opposite sign, so north then east gives +π/2 and a small
// counter-clockwise step from y 0.9 to 1.1 gives -2·atan(0.1).
TEST(VectorMeasures, AngleBetweenIsCounterClockwise) {
    const DV_Vector o(1, 1);
    EXPECT_NEAR(o.angleBetween({2, 1}, {1, 2}), M_PI / 2, kEps);
    EXPECT_NEAR(o.angleBetween({1, 2}, {2, 1}), 3 * M_PI / 2, kEps);
    EXPECT_DOUBLE_EQ(o.angleBetween(kInvalid, {1, 2}), 0);
    EXPECT_NEAR(o.signedAngleBetween({1, 2}, {2, 1}), M_PI / 2, kEps);
    EXPECT_NEAR(o.signedAngleBetween({2, 0.9}, {2, 1.1}), -2 * std::atan(0.1), kEps);
}

// The result is the unclamped parameter t along a→b of the foot of the perpendicular: (5,7)
// projects to x 5 of 10, giving 0.5, and (-10,1) gives -1.
TEST(VectorMeasures, ProjectionParameter) {
    const DV_Vector a(0, 0), b(10, 0);
    EXPECT_DOUBLE_EQ(a.projectionParameter(b, {5, 7}), 0.5);
    EXPECT_DOUBLE_EQ(a.projectionParameter(b, {-10, 1}), -1);
    // A degenerate segment answers the distance instead.
    EXPECT_DOUBLE_EQ(a.projectionParameter(a, {3, 4}), 5);
    // With a degenerate segment and an invalid point, the distance answer is the invalid sentinel
    // 1e10.
    EXPECT_DOUBLE_EQ(a.projectionParameter(a, kInvalid), 1e10);
    // The static form takes the segment ends explicitly: (2.5,-3) on (0,0)→(10,0) gives 0.25.
    EXPECT_DOUBLE_EQ(DV_Vector::segmentParameter(a, b, {2.5, -3}), 0.25);
}

// isFiniteValid rejects invalid vectors, NaN, and coordinates whose magnitude reaches 1e12, in
// either sign.
TEST(VectorMeasures, FiniteValid) {
    EXPECT_TRUE(DV_Vector(1, 2, 3).isFiniteValid());
    EXPECT_FALSE(DV_Vector(2e12, 0, 0).isFiniteValid());
    EXPECT_FALSE(DV_Vector(0, -1e12, 0).isFiniteValid());
    EXPECT_FALSE(DV_Vector(0, 0, std::numeric_limits<double>::quiet_NaN()).isFiniteValid());
    EXPECT_FALSE(DV_Vector(0, 0, 0, false).isFiniteValid());
}

// ---- containment ----

TEST(VectorContainment, WindowAndBox) {
    // isInWindow accepts the corners in any order and includes the border; isInWindowOrdered needs
    // the lower-left corner first, so the same point fails with (2,0),(0,2). isInBox also checks z
    // against the same unordered corners.
    const DV_Vector c1(2, 0), c2(0, 2);
    EXPECT_TRUE(DV_Vector(1, 1).isInWindow(c1, c2));
    EXPECT_TRUE(DV_Vector(2, 2).isInWindow(c1, c2));  // border
    EXPECT_FALSE(DV_Vector(2.1, 1).isInWindow(c1, c2));
    EXPECT_FALSE(DV_Vector(1, 1, 0, false).isInWindow(c1, c2));
    EXPECT_FALSE(DV_Vector(1, 1).isInWindowOrdered(c1, c2));  // not ordered
    EXPECT_TRUE(DV_Vector(1, 1).isInWindowOrdered({0, 0}, {2, 2}));
    EXPECT_TRUE(DV_Vector(1, 1, 0).isInBox({2, 0, -1}, {0, 2, 1}));
    EXPECT_FALSE(DV_Vector(1, 1, 2).isInBox({2, 0, -1}, {0, 2, 1}));
}

// Quadrants around b are numbered clockwise from the upper left: 0 for left-above, 1 right-above,
// 2 right-below, 3 left-below; a point on either axis through b gives -1.
TEST(VectorContainment, CornerCode) {
    const DV_Vector b(0, 0);
    EXPECT_EQ(DV_Vector(-1, 1).cornerCode(b), 0);
    EXPECT_EQ(DV_Vector(1, 1).cornerCode(b), 1);
    EXPECT_EQ(DV_Vector(1, -1).cornerCode(b), 2);
    EXPECT_EQ(DV_Vector(-1, -1).cornerCode(b), 3);
    EXPECT_EQ(DV_Vector(0, 1).cornerCode(b), -1);
}

// ---- transforms ----

TEST(VectorTransform, RotateAboutCentreKeepsZAndSetsValid) {
    // (2,1) rotated about (1,1) by π/2 goes to (1,2), keeping z 5 and becoming valid, while
    // rotation about the origin keeps the false flag. Rotating by a DV_Vector uses it as the unit
    // direction; DV_Vector(π/2) is (0,1).
    DV_Vector p(2, 1, 5, false);
    p.rotate(DV_Vector(1, 1), M_PI / 2);
    expectNear(p, {1, 2, 5, true});
    DV_Vector q(1, 0, 3, false);
    q.rotate(M_PI);  // about the origin: flag kept
    expectNear(q, {-1, 0, 3, false});
    DV_Vector r(1, 0);
    r.rotate(DV_Vector(M_PI / 2));
    expectNear(r, {0, 1, 0});
}

// Scaling (3,3) about (1,1) by (2,-1) gives x 1+2*2 = 5 and y 1-1*2 = -1, keeps z and sets valid;
// a scalar factor scales only x and y, leaving z 3.
TEST(VectorTransform, ScaleAboutCentre) {
    DV_Vector p(3, 3, 1, false);
    p.scale(DV_Vector(1, 1), DV_Vector(2, -1));
    expectNear(p, {5, -1, 1, true});
    DV_Vector q(1, 2, 3);
    q.scale(2.0);
    expectNear(q, {2, 4, 3});
}

struct MirrorCase {
    const char* name;
    DV_Vector p, a, b, expected;
};

class VectorMirror : public ::testing::TestWithParam<MirrorCase> {};

// mirror changes the point in place and also returns the new value, so both are compared with the
// expected reflection.
TEST_P(VectorMirror, ReflectsAboutAxis) {
    const auto& c = GetParam();
    DV_Vector p = c.p;
    const DV_Vector ret = p.mirror(c.a, c.b);
    expectNear(p, c.expected, 1e-9);
    expectNear(ret, c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VectorMirror,
    ::testing::Values(MirrorCase{"xAxis", {1, 2}, {0, 0}, {5, 0}, {1, -2}},
                      MirrorCase{"diagonal", {1, 0}, {0, 0}, {1, 1}, {0, 1}},
                      MirrorCase{"offsetVertical", {0, 3}, {2, -1}, {2, 4}, {4, 3}},
                      // An axis only 1e-6 long still reflects properly.
                      MirrorCase{"shortAxis", {1, 2}, {0, 0}, {1e-6, 0}, {1, -2}}),
    [](const auto& info) { return std::string(info.param.name); });

// An axis shorter than the tolerance, 1e-11 here, is degenerate: the point stays as it was and the
// returned vector is invalid.
TEST(VectorMirror, DegenerateAxisLeavesPointAndReturnsInvalid) {
    DV_Vector p(1, 2, 3);
    const DV_Vector ret = p.mirror({5, 5}, {5 + 1e-11, 5});
    expectNear(p, {1, 2, 3});
    EXPECT_FALSE(ret.valid);
}

struct ShearCase {
    const char* name;
    DV_Vector p, base;
    double ax, ay;
    DV_Vector expected;
};

class VectorShear : public ::testing::TestWithParam<ShearCase> {};

// Shear adds tan(ax) times the old offset in y to x, and tan(ay) times the old offset in x to y.
// For (2,1) with both angles π/4 this gives x 2+1 = 3 and y 1+2 = 3; using the new x would have
// given 4. aboutBase shows that an offset of zero leaves x alone and keeps the flag.
TEST_P(VectorShear, UsesOldXAndDoesNotClamp) {
    const auto& c = GetParam();
    DV_Vector p = c.p;
    p.shear(c.base, c.ax, c.ay);
    expectNear(p, c.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VectorShear,
    ::testing::Values(ShearCase{"bothAxesUseOldX", {2, 1}, {0, 0}, M_PI / 4, M_PI / 4, {3, 3}},
                      ShearCase{"aboutBase", {2, 1, 7, false}, {1, 1}, M_PI / 4, 0, {2, 1, 7, false}},
                      ShearCase{"largeY", {7000, 0}, {0, 0}, 0, M_PI / 4, {7000, 7000}},
                      ShearCase{"largeX", {0, 8000}, {0, 0}, M_PI / 4, 0, {8000, 8000}},
                      ShearCase{"negative", {0, -9000}, {0, 0}, M_PI / 4, 0, {-9000, -9000}}),
    [](const auto& info) { return std::string(info.param.name); });

// m is applied row-major, then o is added; z is dropped and valid is set. The quarter turn sends
// (1,2) to (0*1-1*2, 1*1+0*2) = (-2,1), and adding (10,20) gives (8,21); transformLinear skips the
// offset.
TEST(VectorTransform, AffineMatrixAndLinear) {
    const double m[4] = {0, -1, 1, 0};  // quarter turn
    const double o[2] = {10, 20};
    DV_Vector p(1, 2, 5, false);
    p.transform(m, o);
    expectNear(p, {8, 21, 0, true});
    DV_Vector d(1, 2, 5, false);
    d.transformLinear(m);
    expectNear(d, {-2, 1, 0, true});
}

struct UnitCase {
    const char* name;
    DV_Vector v, expected;
};

class VectorUnit : public ::testing::TestWithParam<UnitCase> {};

// unitVector leaves the original alone, while normalize stores the result and also returns it, so
// all three values must match.
TEST_P(VectorUnit, NormalizeStoresResult) {
    const auto& c = GetParam();
    expectNear(c.v.unitVector(), c.expected);
    DV_Vector v = c.v;
    expectNear(v.normalize(), c.expected);
    expectNear(v, c.expected);
}

// A vector of length 1e-10 normalises to an invalid zero vector, and an invalid input comes back
// unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, VectorUnit,
                         ::testing::Values(UnitCase{"regular", {3, 0, 4}, {0.6, 0, 0.8}},
                                           UnitCase{"tiny", {1e-10, 0, 0}, {0, 0, 0, false}},
                                           UnitCase{"invalid", {2, 3, 4, false}, {2, 3, 4, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A vector prints as x/y/z in shortest number form and an invalid one as a fixed phrase; a
// solution set prints each point in parentheses on its own line, followed by the tangent flag.
TEST(VectorText, StreamForms) {
    std::ostringstream os;
    os << DV_Vector(1, 2.5, 0) << "|" << kInvalid;
    EXPECT_EQ(os.str(), "1/2.5/0|invalid vector");
    DV_VectorSolutions s{{1, 2}};
    s.setTangent(true);
    std::ostringstream os2;
    os2 << s;
    EXPECT_EQ(os2.str(), "(1/2/0)\n tangent: 1\n");
}

// ---- solutions ----

TEST(VectorSolutions, ClosestPrefersFirstOfEqualAndIgnoresFar) {
    // getClosest keeps the earliest of equally near entries, so (1,0) at index 1 wins over (-1,0)
    // at the same distance 1. A point 2e5 away is not returned: the result is invalid with
    // distance 1e5 and index 0. Invalid entries are skipped, and a null distance pointer is
    // accepted.
    DV_VectorSolutions s{{3, 0}, {1, 0}, {-1, 0}};
    double dist = -1;
    std::size_t index = 99;
    expectNear(s.getClosest({0, 0}, &dist, &index), {1, 0});
    EXPECT_DOUBLE_EQ(dist, 1);
    EXPECT_EQ(index, 1u);

    DV_VectorSolutions far{{2e5, 0}};
    const DV_Vector none = far.getClosest({0, 0}, &dist, &index);
    EXPECT_FALSE(none.valid);
    EXPECT_DOUBLE_EQ(dist, 1e5);
    EXPECT_EQ(index, 0u);

    DV_VectorSolutions skip{{0.5, 0, 0, false}, {2, 0}};
    expectNear(skip.getClosest({0, 0}, nullptr, &index), {2, 0});
    EXPECT_EQ(index, 1u);
}

// The count limits how many entries are examined from the front: 1 sees only (5,0), giving 5,
// while -1 or a count past the size gives 1 because the invalid 0.5 entry is skipped. An empty set
// gives 1e10.
TEST(VectorSolutions, ClosestDistanceCounts) {
    DV_VectorSolutions s{{5, 0}, {1, 0}, {0.5, 0, 0, false}};
    EXPECT_DOUBLE_EQ(s.getClosestDistance({0, 0}, 1), 5);
    EXPECT_DOUBLE_EQ(s.getClosestDistance({0, 0}, -1), 1);
    EXPECT_DOUBLE_EQ(s.getClosestDistance({0, 0}, 10), 1);
    EXPECT_DOUBLE_EQ(DV_VectorSolutions().getClosestDistance({0, 0}), 1e10);
}

// set past the end grows the set and fills every new slot with the given vector: set(5) on two
// entries gives six, with indices 2 to 5 all (9,9). Out of range, get returns an invalid vector
// while at throws; removeAt ignores a bad index, resize pads with invalid vectors, and clear also
// resets the tangent flag.
TEST(VectorSolutions, SetGetAtAndRemove) {
    DV_VectorSolutions s{{1, 1}, {2, 2}};
    const DV_Vector v(9, 9);
    s.set(5, v);
    ASSERT_EQ(s.size(), 6u);
    for (std::size_t i = 2; i < 6; ++i) expectNear(s[i], v);
    s.set(0, {0, 0});
    expectNear(s[0], {0, 0});

    expectNear(s.get(7), kInvalid);
    EXPECT_THROW(s.at(7), std::out_of_range);

    s.removeAt(1);
    EXPECT_EQ(s.size(), 5u);
    s.removeAt(50);
    EXPECT_EQ(s.size(), 5u);

    s.resize(7);
    expectNear(s[6], kInvalid);

    s.setTangent(true);
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.isTangent());
    expectNear(DV_VectorSolutions(3).get(2), kInvalid);
}

// move, rotate and scale change only the valid entries, and the invalid (2,2,0) survives each
// step. A quarter turn about the origin keeps z, so (2,1,2) becomes (-1,2,2), then a half turn
// about (0,2) gives (1,2,2).
TEST(VectorSolutions, BulkTransformsSkipInvalid) {
    DV_VectorSolutions s{{1, 0, 1}, {2, 2, 0, false}};
    s.move({1, 1, 1});
    expectNear(s[0], {2, 1, 2});
    expectNear(s[1], {2, 2, 0, false});
    s.rotate(M_PI / 2);
    expectNear(s[0], {-1, 2, 2});
    expectNear(s[1], {2, 2, 0, false});
    s.rotate(DV_Vector(0, 2), M_PI);
    expectNear(s[0], {1, 2, 2});
    s.scale({2, 3});
    expectNear(s[0], {2, 6, 2});
    expectNear(s[1], {2, 2, 0, false});
    EXPECT_TRUE(s.hasValid());

    // flipXY returns a new set in which every entry, invalid ones too, has x and y swapped, z 0
    // and valid set. swapXY works in place and keeps z and each entry's flag, so (2,6,2) becomes
    // (6,2,2).
    const DV_VectorSolutions f = s.flipXY();
    expectNear(f[1], {2, 2, 0, true});
    expectNear(f[0], {6, 2, 0});
    s.swapXY();
    expectNear(s[0], {6, 2, 2});
    expectNear(s[1], {2, 2, 0, false});

    // reverse moves the former last entry, the invalid one, to the front.
    s.reverse();
    EXPECT_FALSE(s[0].valid);
    const DV_VectorSolutions onlyInvalid{{1, 1, 0, false}};
    EXPECT_FALSE(onlyInvalid.hasValid());
}

// Valid points end up in ascending distance and the invalid one moves to the end, although it
// started first.
TEST(VectorSolutions, SortByDistancePutsInvalidLast) {
    DV_VectorSolutions s{{0, 0, 0, false}, {5, 0}, {1, 0}, {3, 0}};
    s.sortByDistance({0, 0});
    EXPECT_DOUBLE_EQ(s[0].x, 1);
    EXPECT_DOUBLE_EQ(s[1].x, 3);
    EXPECT_DOUBLE_EQ(s[2].x, 5);
    EXPECT_FALSE(s[3].valid);
}

struct SegmentCase {
    const char* name;
    DV_Vector a, b, c, d;
    bool hit;
    DV_Vector point;
};

class SegmentIntersection : public ::testing::TestWithParam<SegmentCase> {};

// At most one point is appended, and only when the segments meet within both their extents, end
// points included; parallel segments add nothing.
TEST_P(SegmentIntersection, AppendsCrossing) {
    const auto& c = GetParam();
    DV_VectorSolutions s;
    s.addSegmentIntersection(c.a, c.b, c.c, c.d);
    ASSERT_EQ(s.size(), c.hit ? 1u : 0u);
    if (c.hit) expectNear(s[0], c.point);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentIntersection,
    ::testing::Values(SegmentCase{"cross", {0, 0}, {2, 0}, {1, -1}, {1, 1}, true, {1, 0}},
                      SegmentCase{"touchEnd", {0, 0}, {2, 0}, {2, 0}, {3, 5}, true, {2, 0}},
                      SegmentCase{"apartAlongCD", {0, 0}, {2, 0}, {3, -1}, {3, 1}, false, {}},
                      SegmentCase{"apartAlongAB", {0, 0}, {2, 0}, {1, 1}, {1, 3}, false, {}},
                      SegmentCase{"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},
                      SegmentCase{"oblique", {0, 0}, {4, 4}, {0, 4}, {4, 0}, true, {2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- point lists ----

TEST(PointLists, PathLength) {
    // The length sums the distances between consecutive points. An empty list gives 0 and a single
    // point gives the second argument, 0.05. An invalid point makes each of its two legs count the
    // sentinel 1e10, 2e10 in all.
    EXPECT_DOUBLE_EQ(pointsPathLength({}, 0.05), 0);
    EXPECT_DOUBLE_EQ(pointsPathLength({{1, 1}}, 0.05), 0.05);
    EXPECT_DOUBLE_EQ(pointsPathLength({{0, 0}, {3, 4}, {3, 0}}, 0.05), 9);
    EXPECT_DOUBLE_EQ(pointsPathLength({{0, 0}, kInvalid, {1, 0}}, 0.05), 2e10);
}

// Starting from invalid corners, the box takes the first valid point, skips the invalid one and
// ends with z 0. The max-first variant only widens the caller's existing valid box: (-1,2) lowers
// lo2.x to -1 and leaves hi2 as it was.
TEST(PointLists, BoundingBoxStartsFromInvalidCorners) {
    DV_Vector lo(false), hi(false);
    pointsBoundingBox({{1, 5}, kInvalid, {-2, 3}, {4, -1}}, lo, hi);
    expectNear(lo, {-2, -1, 0});
    expectNear(hi, {4, 5, 0});
    DV_Vector hi2(10, 10), lo2(0, 0);
    pointsBoundingBoxMaxFirst({{-1, 2}}, hi2, lo2);
    expectNear(lo2, {-1, 0});
    expectNear(hi2, {10, 10});
}

// The average includes z and invalid points, so (0,0,0) and (2,4,6) give (1,2,3); an empty list
// gives a valid origin.
TEST(PointLists, Centroid) {
    expectNear(pointsCentroid({}), {0, 0, 0, true});
    expectNear(pointsCentroid({{0, 0}, {2, 4, 6, false}}), {1, 2, 3, true});
}

// The invalid point is untouched by every helper. Trace of pts[0]: scaling by 2 plus (1,1) gives
// (3,1), a quarter turn gives (-1,3), scale (2,1) gives (-2,3), mirroring in the x axis gives
// (-2,-3), and a shear of π/4 in x adds tan·y = -3, giving (-5,-3).
TEST(PointLists, TransformsLeaveInvalidPoints) {
    std::vector<DV_Vector> pts{{1, 0}, {7, 7, 0, false}};
    const double m[4] = {2, 0, 0, 2}, o[2] = {1, 1};
    transformPoints(pts, m, o);
    expectNear(pts[0], {3, 1});
    expectNear(pts[1], {7, 7, 0, false});
    rotatePoints(pts, {0, 0}, DV_Vector(M_PI / 2));
    expectNear(pts[0], {-1, 3});
    scalePoints(pts, {0, 0}, {2, 1});
    expectNear(pts[0], {-2, 3});
    mirrorPoints(pts, {0, 0}, {1, 0});
    expectNear(pts[0], {-2, -3});
    mirrorPoints(pts, {1, 1}, {1, 1});  // degenerate axis: nothing
    expectNear(pts[0], {-2, -3});
    shearPoints(pts, {0, 0}, M_PI / 4, 0);
    expectNear(pts[0], {-5, -3});
    expectNear(pts[1], {7, 7, 0, false});
}

// The list form also shears from the old coordinates and keeps large results, e.g. (0,10000)
// becomes (10000,10000).
TEST(PointLists, ShearOfManyPointsIsNotClamped) {
    std::vector<DV_Vector> pts{{0, 10000}, {20000, 0}};
    shearPoints(pts, {0, 0}, M_PI / 4, M_PI / 4);
    expectNear(pts[0], {10000, 10000}, 1e-6);
    expectNear(pts[1], {20000, 20000}, 1e-6);
}

// Corners 1 and 3 return b and a themselves, z included, while 0 is (a.x, b.y) and 2 is (b.x, a.y)
// with z 0. Index 4, or a rectangle of zero width, gives a valid origin.
TEST(PointLists, RectangleCorner) {
    const DV_Vector a(0, 0, 3), b(2, 1, 4);
    expectNear(rectangleCorner(a, b, 0), {0, 1, 0});
    expectNear(rectangleCorner(a, b, 1), b);
    expectNear(rectangleCorner(a, b, 2), {2, 0, 0});
    expectNear(rectangleCorner(a, b, 3), a);
    expectNear(rectangleCorner(a, b, 4), {0, 0, 0});
    expectNear(rectangleCorner(a, {0, 5}, 1), {0, 0, 0});
}

// ---- affine maps ----

DV_Vector mapped(const double* m, const double* o, DV_Vector p) {
    // Applies the raw matrix and offset arrays to a copy of p, used to show that a view map wrote
    // its changes into those arrays.
    return p.transform(m, o);
}

// A map built on caller arrays is a view: move writes the offset into o, and a copy of the view
// shares the same arrays, so the copy's move raises o[0] to 4.
TEST(Affine2D, ViewChangesCallerStorage) {
    double m[4] = {1, 0, 0, 1};
    double o[2] = {0, 0};
    DV_Affine2D t(m, o);
    EXPECT_TRUE(t.isView());
    t.move({3, 4});
    EXPECT_DOUBLE_EQ(o[0], 3);
    EXPECT_DOUBLE_EQ(o[1], 4);
    DV_Affine2D copy(t);
    copy.move({1, 1});
    EXPECT_DOUBLE_EQ(o[0], 4);
}

// A default map owns an identity; apply drops z and sets valid. Copy construction and assignment
// duplicate the owned values, so later moves on one map do not reach the other.
TEST(Affine2D, OwnedIdentityCopiesAreIndependent) {
    DV_Affine2D a;
    EXPECT_FALSE(a.isView());
    expectNear(a.apply({2, 3, 9, false}), {2, 3, 0, true});
    a.move({1, 0});
    DV_Affine2D b(a);
    b.move({1, 0});
    EXPECT_FALSE(b.isView());
    EXPECT_DOUBLE_EQ(a.dx(), 1);
    EXPECT_DOUBLE_EQ(b.dx(), 2);
    a = b;
    EXPECT_DOUBLE_EQ(a.dx(), 2);
    b.move({1, 0});
    EXPECT_DOUBLE_EQ(a.dx(), 2);
}

// Each map operation must agree with the same operation applied to the point afterwards.
TEST(Affine2D, ComposesLikePointOperations) {
    const DV_Vector points[] = {{0, 0}, {1, 2}, {-3, 5}, {4, -1}};
    const DV_Vector c(1, -2);
    const DV_Vector u(0.3);
    for (const DV_Vector& p0 : points) {
        DV_Affine2D t;
        t.move({2, 3});
        t.rotate(c, u);
        t.scale(c, {2, -0.5});
        t.mirror({0, 1}, {3, 2});

        DV_Vector q = p0;
        q.move({2, 3});
        q.rotate(c, u);
        q.scale(c, {2, -0.5});
        q.mirror({0, 1}, {3, 2});
        // Only x and y are compared, since apply always gives z 0 here.
        expectNear(t.apply(p0), {q.x, q.y, 0}, 1e-9);
    }
}

// The shear arguments are used as factors, not angles; the two-argument form shears about the
// origin, so (1,2) with factor 1 in x gives 1+1*2 = 3.
TEST(Affine2D, ShearUsesFactorsAndOldValues) {
    DV_Affine2D t;
    t.shear({1, 1}, 2, 0.5);
    // x' = x + 2(y - 1), y' = y + 0.5(x - 1) from the same original point.
    expectNear(t.apply({3, 4}), {9, 5, 0});
    DV_Affine2D s;
    s.shear(1, 0);
    expectNear(s.apply({1, 2}), {3, 2, 0});
}

TEST(Affine2D, FlipYAndDegenerateMirror) {
    DV_Affine2D t;
    // flipY(2) reflects about the line y = 2, so (1,3) goes to (1,1).
    t.flipY(2);
    expectNear(t.apply({1, 3}), {1, 1, 0});
    DV_Affine2D m;
    m.move({1, 1});
    m.mirror({5, 5}, {5, 5});  // no axis: the map stays as it was
    expectNear(m.apply({0, 0}), {1, 1, 0});
}

// The quarter turn and then the move send (1,0) to (0,1) and then to (1,1); the view's arrays hold
// the same composite map, as the mapped call shows.
TEST(Affine2D, VectorTransformTakesMap) {
    double mat[4] = {1, 0, 0, 1}, off[2] = {0, 0};
    DV_Affine2D t(mat, off);
    t.rotate(DV_Vector(M_PI / 2));
    t.move({1, 0});
    DV_Vector p(1, 0);
    p.transform(t);
    expectNear(p, {1, 1, 0});
    expectNear(mapped(mat, off, {1, 0}), {1, 1, 0});
}

// The default vector is an invalid origin and DV_Vector(true) a valid one. DV_Vector(angle) is the
// unit vector for that angle, and polar and setPolar scale it by a radius. flipXY swaps x and y,
// zeroes z and sets valid. component indexes x, y, z by 0 to 2 and gives 0 beyond. roundXY turns
// (2.5,-1.5) into (2,-2), keeping z and the flag.
TEST(VectorConstruction, Forms) {
    expectNear(DV_Vector(), {0, 0, 0, false});
    expectNear(DV_Vector(true), {0, 0, 0, true});
    expectNear(DV_Vector(M_PI / 2), {0, 1, 0});
    expectNear(DV_Vector::polar(2, M_PI), {-2, 0, 0});
    DV_Vector v;
    v.setPolar(2, M_PI / 2);
    expectNear(v, {0, 2, 0});
    v.setUnitFromAngle(0);
    expectNear(v, {1, 0, 0});
    expectNear(DV_Vector(1, 2, 3, false).flipXY(), {2, 1, 0, true});
    EXPECT_DOUBLE_EQ(DV_Vector(1, 2, 3).component(2), 3);
    EXPECT_DOUBLE_EQ(DV_Vector(1, 2, 3).component(3), 0);
    EXPECT_TRUE(DV_Vector(false) != true);
    DV_Vector r(2.5, -1.5, 0.4, false);
    expectNear(r.roundXY(), {2, -2, 0.4, false});
}

}  // namespace
