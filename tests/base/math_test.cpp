/*
 * Exercises DV_Math's angle normalisation, tolerant number helpers, formatting, expression
 * evaluation, calendar helpers, polynomial and linear solvers, and conic-pair intersection. Most
 * groups are TestWithParam suites, and each case struct's name becomes the test suffix. A file
 * environment sets the DV_DEBUG singleton to error level so solver traces stay silent. LevelGuard
 * temporarily changes that process-wide level in tests that capture stdout or stderr to check what
 * a call prints, then restores it.
 */
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_vector.h"

namespace {

const double kPi = DV_Math::Pi;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Keeps the solvers' traces out of the test output unless a test asks for them.
class Quiet : public ::testing::Environment {
public:
    // Runs before any test in this file, so by default only errors reach the console.
    void SetUp() override { DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR); }
};
// The variable exists only so this call runs during static initialisation.
const auto* const g_quiet = vx_test::AddFileEnvironment(__FILE__, new Quiet);

// Saves the current debug level and sets a new one. The destructor puts the saved level back when
// the block ends, even when an ASSERT returns early, so later tests keep the quiet level.
class LevelGuard {
public:
    explicit LevelGuard(int level) : m_old(DV_DEBUG::instance()->getLevel()) {
        DV_DEBUG::instance()->setLevel(level);
    }
    ~LevelGuard() { DV_DEBUG::instance()->setLevel(m_old); }

private:
    int m_old;
};

// Takes the vector by value and sorts the copy, so root sets can be compared when the solver does
// not fix their order.
std::vector<double> sorted(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v;
}

void expectRootsNear(const std::vector<double>& actual, const std::vector<double>& expected, double tol) {
    // ASSERT stops before indexing when the counts differ; each value mismatch reports its index.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tol) << i;
}

// ------------------------------------------------------------------ angles

struct AngleCase {
    const char* name;
    // Any DV_Math function from double to double, so one suite covers all four normalisers.
    double (*fn)(double);
    double in;
    double out;
};

class AngleNormalisation : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleNormalisation, MapsIntoRange) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(c.fn(c.in), c.out, 1e-12);
}

// correctAngle and normalizeAngle wrap into [0, 2pi), correctAngleSymmetric wraps into the range
// around zero, and angleMagnitude gives the absolute shortest turn. normalizeAngle also snaps
// values within a tiny tolerance of 2pi to 0. Example: 7pi + 0.25 minus three full turns is pi +
// 0.25.
INSTANTIATE_TEST_SUITE_P(
    Angles, AngleNormalisation,
    ::testing::Values(
        AngleCase{"CorrectNegativeQuarter", &DV_Math::correctAngle, -kPi / 2, 3 * kPi / 2},
        AngleCase{"CorrectFullTurnIsZero", &DV_Math::correctAngle, 2 * kPi, 0.0},
        AngleCase{"CorrectManyTurns", &DV_Math::correctAngle, 7 * kPi + 0.25, kPi + 0.25},
        AngleCase{"CorrectZero", &DV_Math::correctAngle, 0.0, 0.0},
        AngleCase{"SymmetricThreeQuarters", &DV_Math::correctAngleSymmetric, 3 * kPi / 2, -kPi / 2},
        AngleCase{"SymmetricSmallNegative", &DV_Math::correctAngleSymmetric, -0.5, -0.5},
        AngleCase{"MagnitudeOfNegative", &DV_Math::angleMagnitude, -kPi / 3, kPi / 3},
        AngleCase{"MagnitudeWraps", &DV_Math::angleMagnitude, 2 * kPi - 0.1, 0.1},
        AngleCase{"NormalizePositive", &DV_Math::normalizeAngle, 5 * kPi, kPi},
        AngleCase{"NormalizeNegative", &DV_Math::normalizeAngle, -1.0, 2 * kPi - 1.0},
        AngleCase{"NormalizeNearFullTurnIsZero", &DV_Math::normalizeAngle, 2 * kPi - 1e-10, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Angles, CorrectAngleStaysInHalfOpenRange) {
    // Steps from -20 to 20 by 0.37; anglesEqual at 1e-9 confirms each result differs from its
    // input only by whole turns.
    for (double a = -20.0; a <= 20.0; a += 0.37) {
        const double r = DV_Math::correctAngle(a);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 2 * kPi);
        EXPECT_TRUE(DV_Math::anglesEqual(r, a, 1e-9)) << a;
    }
}

struct BetweenCase {
    const char* name;
    double a, a1, a2;
    bool reversed;
    bool expected;
};

class AngleBetween : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(AngleBetween, FollowsArcDirection) {
    const BetweenCase& c = GetParam();
    EXPECT_EQ(DV_Math::isAngleBetween(c.a, c.a1, c.a2, c.reversed), c.expected);
}

// Equal start and end mean a full circle. Without reversal the arc runs counter-clockwise from a1
// to a2, so pi/2 lies on 0..pi; reversed, the other side holds 3pi/2. Arcs may cross zero, and
// both ends count, with a little slack at the start.
INSTANTIATE_TEST_SUITE_P(
    Angles, AngleBetween,
    ::testing::Values(BetweenCase{"FullTurn", kPi, 0.0, 0.0, false, true},
                      BetweenCase{"InsideUpperHalf", kPi / 2, 0.0, kPi, false, true},
                      BetweenCase{"ReversedUpperHalf", kPi / 2, 0.0, kPi, true, false},
                      BetweenCase{"ReversedLowerHalf", 3 * kPi / 2, 0.0, kPi, true, true},
                      BetweenCase{"AcrossZero", 0.1, 3 * kPi / 2, kPi / 4, false, true},
                      BetweenCase{"OutsideAcrossZero", kPi, 3 * kPi / 2, kPi / 4, false, false},
                      BetweenCase{"AtStartWithSlack", -4e-9, 0.0, 1.0, false, true},
                      BetweenCase{"AtEnd", 1.0, 0.0, 1.0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Angles, DifferenceAndEquality) {
    // Unreversed, the difference runs counter-clockwise from 0.5 round to 0.2, giving 2pi - 0.3;
    // reversed it is the direct 0.3.
    EXPECT_NEAR(DV_Math::getAngleDifference(0.5, 0.2, false), 2 * kPi - 0.3, 1e-12);
    EXPECT_NEAR(DV_Math::getAngleDifference(0.5, 0.2, true), 0.3, 1e-12);
    EXPECT_TRUE(DV_Math::anglesEqual(0.0, 2 * kPi, 1e-10));
    EXPECT_FALSE(DV_Math::anglesEqual(0.0, 1e-6, 1e-10));
    // angleDistance takes the shorter way round: 0.1 to 2pi - 0.1 is 0.2, not 2pi - 0.2.
    EXPECT_NEAR(DV_Math::angleDistance(0.1, 2 * kPi - 0.1), 0.2, 1e-12);
}

struct ReadableCase {
    const char* name;
    double a;
    bool readable;
    double expected;
    bool corrected;
};

class Readable : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(Readable, TurnsWhenReadabilityDiffers) {
    const ReadableCase& c = GetParam();
    // The out-flag starts as the opposite of the expected value, so the check proves
    // makeAngleReadable writes it.
    bool corrected = !c.corrected;
    EXPECT_NEAR(DV_Math::makeAngleReadable(c.a, c.readable, &corrected), c.expected, 1e-12);
    EXPECT_EQ(corrected, c.corrected);
}

// When readability differs from the wanted flag, pi is added and the result wrapped; otherwise the
// angle is only wrapped. For example, -pi/4 becomes 7pi/4 with the flag false.
INSTANTIATE_TEST_SUITE_P(
    Angles, Readable,
    ::testing::Values(ReadableCase{"UpsideDownTurned", kPi, true, 0.0, true},
                      ReadableCase{"AlreadyReadable", kPi / 4, true, kPi / 4, false},
                      ReadableCase{"NegativeReadable", -kPi / 4, true, 7 * kPi / 4, false},
                      ReadableCase{"UnreadableWanted", kPi / 4, false, 5 * kPi / 4, true},
                      ReadableCase{"JustPastVertical", kPi / 2 + 0.01, true, 3 * kPi / 2 + 0.01, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Angles, ReadabilityBandAroundVertical) {
    EXPECT_TRUE(DV_Math::isAngleReadable(kPi / 2));           // not above pi/2: wider band
    EXPECT_FALSE(DV_Math::isAngleReadable(kPi / 2 + 0.0005)); // above pi/2: narrower band
    // Angles just short of a full turn are readable.
    EXPECT_TRUE(DV_Math::isAngleReadable(2 * kPi - 0.2));
}

TEST(Angles, UnitConversions) {
    EXPECT_NEAR(DV_Math::deg2rad(180.0), kPi, 1e-15);
    EXPECT_NEAR(DV_Math::rad2deg(kPi / 2), 90.0, 1e-12);
    // Gons divide a full turn into 400, so pi is 200 gon.
    EXPECT_NEAR(DV_Math::rad2gon(kPi), 200.0, 1e-12);
    EXPECT_NEAR(DV_Math::gon2rad(100.0), kPi / 2, 1e-15);
}

// ------------------------------------------------------------------ numbers

TEST(Numbers, TolerantComparisons) {
    // equal passes when the difference is within the given tolerance, and 1e-9 exceeds 1e-10.
    // greaterThan and lessThan need a gap larger than a default tolerance lying between 1e-11 and
    // 1e-9.
    EXPECT_TRUE(DV_Math::equal(1.0, 1.0 + 1e-11, 1e-10));
    EXPECT_FALSE(DV_Math::equal(1.0, 1.0 + 1e-9, 1e-10));
    EXPECT_FALSE(DV_Math::greaterThan(1.0 + 1e-11, 1.0));
    EXPECT_TRUE(DV_Math::greaterThan(1.0 + 1e-9, 1.0));
    EXPECT_FALSE(DV_Math::lessThan(1.0, 1.0 + 1e-11));
    EXPECT_TRUE(DV_Math::lessThan(1.0, 1.0 + 1e-9));
}

TEST(Numbers, FiniteChecks) {
    // isFiniteNumber also rejects magnitudes of 1e12 or more, while isNotFinite flags infinities
    // but not a large finite value such as 1e300.
    EXPECT_TRUE(DV_Math::isFiniteNumber(-9.9e11));
    EXPECT_FALSE(DV_Math::isFiniteNumber(1e12));
    EXPECT_FALSE(DV_Math::isFiniteNumber(kNaN));
    EXPECT_FALSE(DV_Math::isFiniteNumber(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(DV_Math::isNaN(kNaN));
    EXPECT_TRUE(DV_Math::isNotFinite(-std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(DV_Math::isNotFinite(1e300));
    // 2.5 gives 2, so ties do not round away from zero.
    EXPECT_EQ(DV_Math::roundToInt(2.5), 2);
    EXPECT_EQ(DV_Math::roundToInt(-3.6), -4);
}

TEST(Numbers, Gcd) {
    // With one argument zero, gcd returns the other; results are unsigned.
    EXPECT_EQ(DV_Math::gcd(12, 18), 6u);
    EXPECT_EQ(DV_Math::gcd(5, 0), 5u);
    EXPECT_EQ(DV_Math::gcd(0, 7), 7u);
    EXPECT_EQ(DV_Math::gcd(17, 5), 1u);
}

// pow returns 0 instead of NaN or infinity and logs the errno name. A negative base with a
// fractional exponent is EDOM, and 10^400 overflows to ERANGE. Each is captured with the debug
// level high enough for its message.
TEST(Numbers, PowReportsErrorsAsZero) {
    EXPECT_DOUBLE_EQ(DV_Math::pow(2.0, 10.0), 1024.0);
    EXPECT_DOUBLE_EQ(DV_Math::pow(-2.0, 3.0), -8.0);
    {
        LevelGuard level(DV_DEBUG::D_ERROR);
        testing::internal::CaptureStderr();
        EXPECT_EQ(DV_Math::pow(-8.0, 1.0 / 3.0), 0.0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("DV_Math::pow: EDOM in pow"),
                  std::string::npos);
    }
    {
        LevelGuard level(DV_DEBUG::D_WARNING);
        testing::internal::CaptureStderr();
        EXPECT_EQ(DV_Math::pow(10.0, 400.0), 0.0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("DV_Math::pow: ERANGE in pow"),
                  std::string::npos);
    }
    // The vector overload squares x and y and gives z = 0 although 5 was passed in; the result is
    // valid.
    const DV_Vector v = DV_Math::pow(DV_Vector(2.0, 3.0, 5.0, false), 2.0);
    EXPECT_TRUE(v.valid);
    EXPECT_DOUBLE_EQ(v.x, 4.0);
    EXPECT_DOUBLE_EQ(v.y, 9.0);
    EXPECT_DOUBLE_EQ(v.z, 0.0);
}

struct TextCase {
    const char* name;
    double value;
    double step;
    const char* expected;
};

class DoubleToString : public ::testing::TestWithParam<TextCase> {};

TEST_P(DoubleToString, RoundsToStep) {
    const TextCase& c = GetParam();
    EXPECT_EQ(DV_Math::doubleToString(c.value, c.step).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, DoubleToString,
                         ::testing::Values(TextCase{"Hundredths", 3.14159, 0.01, "3.14"},
                                           TextCase{"Thousandths", 1.23456, 0.001, "1.235"},
                                           TextCase{"Tens", 17.0, 10.0, "20"},
                                           TextCase{"Halves", 7.1, 0.5, "7"},
                                           TextCase{"NegativeTenths", -2.46, 0.1, "-2.5"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Numbers, DoubleToStringRejectsUnusableStep) {
    // Zero, negative, tiny and NaN steps are not used for rounding; the text still parses back to
    // exactly 2.5.
    for (double step : {0.0, -1.0, 1e-12, kNaN}) {
        const QString s = DV_Math::doubleToString(2.5, step);
        EXPECT_EQ(s.toDouble(), 2.5) << step;
    }
}

TEST(Numbers, FormatFixed) {
    // formatFixed always prints the given number of decimals, keeping trailing zeros, and
    // precision 0 prints no point.
    EXPECT_EQ(DV_Math::formatFixed(1.23456, 2).toStdString(), "1.23");
    EXPECT_EQ(DV_Math::formatFixed(2.0, 0).toStdString(), "2");
    EXPECT_EQ(DV_Math::formatFixed(-0.5, 3).toStdString(), "-0.500");
}

struct EvalCase {
    const char* name;
    const char* text;
    bool ok;
    double value;
};

class Eval : public ::testing::TestWithParam<EvalCase> {};

TEST_P(Eval, ValueAndStatus) {
    const EvalCase& c = GetParam();
    testing::internal::CaptureStdout();
    // ok starts opposite to the expected status, so the check proves eval writes it.
    bool ok = !c.ok;
    const double v = DV_Math::eval(QString::fromUtf8(c.text), &ok);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, c.ok);
    EXPECT_DOUBLE_EQ(v, c.value);
    // Only a parser error is reported on the console.
    EXPECT_EQ(out.empty(), c.ok || QString::fromUtf8(c.text).isEmpty()) << out;
    // The overload taking a default returns that default, here -7, whenever evaluation fails.
    EXPECT_DOUBLE_EQ(DV_Math::eval(QString::fromUtf8(c.text), -7.0), c.ok ? c.value : -7.0);
}

// The parser knows pi and functions such as sqrt and follows operator precedence. Empty text, a
// dangling operator or an unknown name fail with value 0.
INSTANTIATE_TEST_SUITE_P(Numbers, Eval,
                         ::testing::Values(EvalCase{"TwoPi", "2*pi", true, 6.283185307179586},
                                           EvalCase{"Precedence", "1+2*3", true, 7.0},
                                           EvalCase{"Function", "sqrt(16)-1", true, 3.0},
                                           EvalCase{"Empty", "", false, 0.0},
                                           EvalCase{"Dangling", "2*", false, 0.0},
                                           EvalCase{"NotANumber", "abc", false, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Numbers, EvalWithoutOkPointer) {
    testing::internal::CaptureStdout();
    // A null ok pointer is accepted. The parser's message is captured only to keep it out of the
    // output.
    EXPECT_EQ(DV_Math::eval(QStringLiteral("(("), nullptr), 0.0);
    testing::internal::GetCapturedStdout();
    // ^ is exponentiation here: 3^2 is 9.
    EXPECT_EQ(DV_Math::eval(QStringLiteral("3^2")), 9.0);
}

TEST(Numbers, EllipticE) {
    // Modulus 0: the integral is the angle itself, measured from pi/2.
    EXPECT_NEAR(DV_Math::ellipticE(0.0, kPi), kPi / 2, 1e-12);
    EXPECT_NEAR(DV_Math::ellipticE(0.0, kPi / 2), 0.0, 1e-12);
    // Modulus 1: E(a, 1) = sin a, odd in a.
    EXPECT_NEAR(DV_Math::ellipticE(1.0, kPi / 2 + 0.5), std::sin(0.5), 1e-12);
    EXPECT_NEAR(DV_Math::ellipticE(1.0, kPi / 2 - 0.5), -std::sin(0.5), 1e-12);
}

struct DateCase {
    const char* name;
    int year, month, day, offset;
    int dayOfYear;
    int week;
};

class Calendar : public ::testing::TestWithParam<DateCase> {};

TEST_P(Calendar, DayAndWeek) {
    const DateCase& c = GetParam();
    // dayOfYear counts 1 January as day 1.
    EXPECT_EQ(dayOfYear(c.year, c.month, c.day), c.dayOfYear);
    EXPECT_EQ(weekOfYear(c.year, c.month, c.day, c.offset), c.week);
}

// 2024 and 2000 are leap years but 2100 is not, so 1 March is day 61 or 60. The offset moves week
// boundaries: 1 January 2023 is in week 2 with offset 0 but week 1 with offset 1.
INSTANTIATE_TEST_SUITE_P(Dates, Calendar,
                         ::testing::Values(DateCase{"LeapMarch", 2024, 3, 1, 1, 61, 10},
                                           DateCase{"CenturyNotLeap", 2100, 3, 1, 1, 60, 10},
                                           DateCase{"FourHundredLeap", 2000, 12, 31, 7, 366, 53},
                                           DateCase{"NewYearOffset0", 2023, 1, 1, 0, 1, 2},
                                           DateCase{"NewYearOffset1", 2023, 1, 1, 1, 1, 1},
                                           DateCase{"LeapYearStartingSunday", 2012, 12, 31, 1, 366, 54}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dates, MonthOutsideRangeDoesNotReadPastTheYear) {
    // Months above 12 count all twelve months before the day: 365 + 1 gives 366 for 2023. Month 0
    // counts none, so day 5 stays 5.
    EXPECT_EQ(dayOfYear(2023, 13, 1), 366);
    EXPECT_EQ(dayOfYear(2023, 40, 1), 366);
    EXPECT_EQ(dayOfYear(2023, 0, 5), 5);
    EXPECT_EQ(weekOfYear(2023, 13, 1, 1), 1); // months outside 2..12 count no days before
}

// ------------------------------------------------------------------ solvers

struct RootCase {
    const char* name;
    // Coefficients of a monic polynomial without the leading 1: {c1, c0} means x^2 + c1 x + c0,
    // and likewise for higher degrees. A vector of the wrong length gives no roots.
    std::vector<double> coefficients;
    std::vector<double> roots; // in the solver's order
};

class Quadratic : public ::testing::TestWithParam<RootCase> {};

TEST_P(Quadratic, RootsInOrder) {
    expectRootsNear(DV_Math::quadraticSolver(GetParam().coefficients), GetParam().roots, 1e-12);
}

// The root of larger magnitude comes first: 2 before 1, -2 before -1, 5 before 0. A double root
// appears once, a negative discriminant gives none, and x^2 = 0 gives the single root 0.
INSTANTIATE_TEST_SUITE_P(
    Solvers, Quadratic,
    ::testing::Values(RootCase{"TwoRootsLargerFirst", {-3, 2}, {2, 1}},
                      RootCase{"NegativeLargerFirst", {3, 2}, {-2, -1}},
                      RootCase{"DoubleRootOnce", {2, 1}, {-1}}, RootCase{"NoRealRoot", {0, 1}, {}},
                      RootCase{"ZeroEquation", {0, 0}, {0}}, RootCase{"SymmetricPair", {0, -4}, {2, -2}},
                      RootCase{"ZeroRoot", {-5, 0}, {5, 0}}, RootCase{"WrongCount", {1, 2, 3}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Solvers, QuadraticKeepsSmallRootAccurate) {
    // x^2 - (1e8 + 1e-8) x + 1 = 0: the naive formula loses the small root entirely.
    const std::vector<double> r = DV_Math::quadraticSolver({-(1e8 + 1e-8), 1.0});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r[0], 1e8, 1e-6);
    EXPECT_NEAR(r[1], 1e-8, 1e-20);
    // Huge coefficients must not overflow the discriminant.
    const std::vector<double> big = DV_Math::quadraticSolver({-3e200, 2e300});
    ASSERT_EQ(big.size(), 2u);
    EXPECT_NEAR(big[0] / 3e200, 1.0, 1e-12);
    // The second root is checked against c0 divided by the first, the product of the roots of a
    // monic quadratic.
    EXPECT_NEAR(big[1] / (2e300 / 3e200), 1.0, 1e-12);
    // quadraticRoots takes the two coefficients as separate arguments and must match the vector
    // form.
    EXPECT_EQ(DV_Math::quadraticRoots(-3, 2), DV_Math::quadraticSolver({-3, 2}));
}

class Cubic : public ::testing::TestWithParam<RootCase> {};

TEST_P(Cubic, RootsAsSet) {
    const RootCase& c = GetParam();
    // Cubic roots come in no fixed order, so both sides are sorted before comparing at 1e-7.
    expectRootsNear(sorted(DV_Math::cubicSolver(c.coefficients)), sorted(c.roots), 1e-7);
}

// A double root is listed twice, as (x-1)^2 (x+2) gives {-2, 1, 1}, but the triple root of (x-1)^3
// appears once. A pure cube gives its signed real cube root.
INSTANTIATE_TEST_SUITE_P(Solvers, Cubic,
                         ::testing::Values(RootCase{"OneRealRoot", {0, 1, 1}, {-0.6823278038280193}},
                                           RootCase{"ThreeDistinct", {-6, 11, -6}, {1, 2, 3}},
                                           RootCase{"PureCube", {0, 0, -8}, {2}},
                                           RootCase{"NegativePureCube", {0, 0, 27}, {-3}},
                                           RootCase{"DoubleRoot", {0, -3, 2}, {-2, 1, 1}},
                                           RootCase{"TripleRootShifted", {-3, 3, -1}, {1}},
                                           RootCase{"WideSpread", {-1003, 3002, -2000}, {1, 2, 1000}},
                                           RootCase{"WrongCount", {1, 2}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks residuals rather than known roots, including tiny and zero coefficients such as x^3 -
// 1e-3 x.
TEST(Solvers, CubicRootsSatisfyEquation) {
    const std::vector<std::vector<double>> cubics = {
        {1.5, -2.25, 0.125}, {-0.3, -4.0, 1.2}, {7.0, 0.0, -1e-3}, {0.0, -1e-3, 0.0}};
    for (const auto& ce : cubics) {
        for (double x : DV_Math::cubicSolver(ce)) {
            // Horner form of x^3 + ce0 x^2 + ce1 x + ce2.
            const double f = ((x + ce[0]) * x + ce[1]) * x + ce[2];
            EXPECT_NEAR(f, 0.0, 1e-9) << ce[0] << " " << ce[1] << " " << ce[2];
        }
    }
}

class Quartic : public ::testing::TestWithParam<RootCase> {};

TEST_P(Quartic, RootsAsSet) {
    const RootCase& c = GetParam();
    expectRootsNear(sorted(DV_Math::quarticSolver(c.coefficients)), sorted(c.roots), 1e-7);
}

// Complex pairs are dropped. (x^2 - 3x + 2)(x^2 + 1) yields only 1 and 2, and x^4 + 3x^2 + 6x + 10
// yields nothing.
INSTANTIATE_TEST_SUITE_P(Solvers, Quartic,
                         ::testing::Values(RootCase{"Biquadratic", {0, -5, 0, 4}, {-2, -1, 1, 2}},
                                           RootCase{"BiquadraticNoRoot", {0, 0, 0, 1}, {}},
                                           RootCase{"FourDistinct", {-10, 35, -50, 24}, {1, 2, 3, 4}},
                                           RootCase{"TwoRealTwoComplex", {-3, 3, -3, 2}, {1, 2}},
                                           RootCase{"NoRealRoot", {0, 3, 6, 10}, {}},
                                           RootCase{"WrongCount", {1, 2, 3}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Solvers, QuarticZeroRootPathGivesCubicRootsToo) {
    // x (x^3 - 7x + 6) = x (x - 1)(x - 2)(x + 3): r = 0 with a = 0.
    const std::vector<double> r = DV_Math::quarticSolver({0, -7, 6, 0});
    expectRootsNear(sorted(r), {-3, 0, 1, 2}, 1e-9);
}

TEST(Solvers, QuarticBiquadraticOrder) {
    // Roots of the biquadratic come from the quadratic in x^2, with the larger square first, each
    // as the positive root and then the negative one: 2, -2, 1, -1.
    expectRootsNear(DV_Math::quarticSolver({0, -5, 0, 4}), {2, -2, 1, -1}, 1e-12);
}

TEST(Solvers, QuarticRootsSatisfyEquation) {
    const std::vector<std::vector<double>> quartics = {
        {-10, 35, -50, 24}, {1.5, -3.0, -2.0, 0.7}, {0.0, -2.0, 0.3, 0.5}, {-4, 6, -4, 0.9}};
    for (const auto& ce : quartics) {
        const std::vector<double> roots = DV_Math::quarticSolver(ce);
        // Each of these quartics has a real root, so an empty result also fails.
        EXPECT_FALSE(roots.empty());
        for (double x : roots) {
            const double f = (((x + ce[0]) * x + ce[1]) * x + ce[2]) * x + ce[3];
            EXPECT_NEAR(f, 0.0, 1e-8) << x;
        }
    }
}

class QuarticFull : public ::testing::TestWithParam<RootCase> {};

TEST_P(QuarticFull, DropsVanishingLeadingTerms) {
    const RootCase& c = GetParam();
    expectRootsNear(sorted(DV_Math::quarticSolverFull(c.coefficients)), sorted(c.roots), 1e-7);
}

// Takes five coefficients, constant first. Leading terms that are zero or negligible are dropped,
// so 1e-15 x^4 leaves the cubic and 5 + 1e-15 x leaves nothing. A zero constant adds the root 0
// and solves the cubic that remains.
INSTANTIATE_TEST_SUITE_P(Solvers, QuarticFull,
                         ::testing::Values(RootCase{"FullQuartic", {48, -100, 70, -20, 2}, {1, 2, 3, 4}},
                                           RootCase{"TinyLeadingIsCubic", {-6, 11, -6, 1, 1e-15}, {1, 2, 3}},
                                           RootCase{"Quadratic", {2, -3, 1, 0, 0}, {1, 2}},
                                           RootCase{"Linear", {-4, 2, 0, 0, 0}, {2}},
                                           RootCase{"NothingLeft", {5, 1e-15, 0, 0, 0}, {}},
                                           RootCase{
                                               "ZeroConstantAddsZeroRoot", {0, -6, 11, -6, 1}, {0, 1, 2, 3}},
                                           RootCase{"WrongCount", {1, 2, 3, 4}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Solvers, NonNumericCoefficientsTerminate) {
    // Bounded polishing: a NaN must not keep any solver busy.
    DV_Math::cubicSolver({kNaN, 1, 1});
    DV_Math::quarticSolver({kNaN, 1, 1, 1});
    DV_Math::quarticSolverFull({kNaN, kNaN, kNaN, kNaN, kNaN});
    // Reaching this line is the whole check; the results are not inspected.
    SUCCEED();
}

// The wrong-length message appears on stdout only at debugging level. It then carries a source
// path and the expected and actual sizes.
TEST(Solvers, DiagnosticsOnlyAtDebuggingLevel) {
    {
        LevelGuard level(DV_DEBUG::D_INFORMATIONAL);
        testing::internal::CaptureStdout();
        DV_Math::quarticSolver({1, 2, 3});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    {
        LevelGuard level(DV_DEBUG::D_DEBUGGING);
        testing::internal::CaptureStdout();
        DV_Math::quarticSolver({1, 2, 3});
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("lib\\math\\dv_math"), std::string::npos) << out;
        EXPECT_NE(out.find("expected array size=4, got 3"), std::string::npos) << out;
    }
}

struct LinearCase {
    const char* name;
    std::vector<std::vector<double>> rows;
    bool ok;
    std::vector<double> solution;
};

class LinearSystem : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearSystem, Solves) {
    const LinearCase& c = GetParam();
    std::vector<double> x;
    // ASSERT stops before x is compared when the solver's status differs.
    ASSERT_EQ(DV_Math::solveLinearSystem(c.rows, x), c.ok);
    if (c.ok)
        expectRootsNear(x, c.solution, 1e-12);
}

// Each row is augmented as coefficients followed by the right-hand side. A zero first pivot forces
// a row swap. Rows equal up to a factor, a short row, a NaN pivot, or a pivot as small as 1e-21
// all make the solver return false.
INSTANTIATE_TEST_SUITE_P(
    Solvers, LinearSystem,
    ::testing::Values(
        LinearCase{"NeedsRowSwap", {{0, 1, 2}, {1, 0, 3}}, true, {3, 2}},
        LinearCase{"Singular", {{1, 2, 3}, {2, 4, 6}}, false, {}},
        LinearCase{"ThreeUnknowns", {{2, 1, -1, 8}, {-3, -1, 2, -11}, {-2, 1, 2, -3}}, true, {2, 3, -1}},
        LinearCase{"RowTooShort", {{1, 2}, {3, 4, 5}}, false, {}},
        LinearCase{"NaNPivot", {{kNaN, 1, 1}, {1, 1, 1}}, false, {}},
        LinearCase{"TinyPivotIsSingular", {{1e-21, 0, 1}, {0, 1, 1}}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Solvers, QuadraticSelfCheckPrints) {
    testing::internal::CaptureStdout();
    DV_Math::testQuadraticSolver();
    const std::string out = testing::internal::GetCapturedStdout();
    // The header must come first in the output, and each case line then shows the equation and the
    // found and expected root counts.
    EXPECT_EQ(out.rfind("testing quadratic solver", 0), 0u);
    EXPECT_NE(out.find("Test quadratic solver, test case: x^2 + (-3) x + (2) = 0"), std::string::npos);
    EXPECT_NE(out.find("found: 2\texpected: 2"), std::string::npos);
}

// ------------------------------------------------------------------ conic pairs

TEST(ConicPairs, EllipseAgainstConicByEightNumbers) {
    // x^2/4 + y^2 = 1 against the circle x^2 + y^2 = 2.25.
    const DV_VectorSolutions s =
        DV_Math::simultaneousQuadraticSolver({0.25, 1.0, 1.0, 0.0, 1.0, 0.0, 0.0, -2.25});
    // Both y values are double roots of the resultant, so every point comes twice.
    ASSERT_EQ(s.size(), 8u);
    // Subtracting the ellipse from the circle leaves 3x^2/4 = 1.25, so x^2 = 5/3 and y^2 = 2.25 -
    // 5/3 = 7/12 for every point.
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NEAR(std::fabs(s.get(i).x), std::sqrt(5.0 / 3.0), 1e-9);
        EXPECT_NEAR(std::fabs(s.get(i).y), std::sqrt(7.0 / 12.0), 1e-9);
    }
    // The repeated points are still reported as crossings, not as a tangency.
    EXPECT_FALSE(s.isTangent());
    EXPECT_EQ(DV_Math::solveEllipseAndConic({0.25, 1, 1, 0, 1, 0, 0, -2.25}).size(), 8u);
    // solveConicPair takes the general conic's six coefficients and the two ellipse values
    // separately, and finds the same eight points; a short input below gives none.
    EXPECT_EQ(DV_Math::solveConicPair({1, 0, 1, 0, 0, -2.25}, 0.25, 1.0).size(), 8u);
    EXPECT_TRUE(DV_Math::simultaneousQuadraticSolver({1, 2, 3}).empty());
}

// Rows are conics a x^2 + b xy + c y^2 + d x + e y + f. (0.5, 0.5) lies on neither circle and is
// rejected. The second pair meets where 2x = 1, and a point near it is moved onto x = 0.5, y =
// sqrt(3)/2.
TEST(ConicPairs, RefineRejectsPointOffBothCurves) {
    const std::vector<std::vector<double>> m = {{1, 0, 1, 0, 0, -1}, {1, 0, 1, 0, 0, -4}};
    DV_Vector p(0.5, 0.5, 0.0, true);
    EXPECT_FALSE(DV_Math::refineAndCheckSolution(m, p));
    const std::vector<std::vector<double>> crossing = {{1, 0, 1, 0, 0, -1}, {1, 0, 1, -2, 0, 0}};
    DV_Vector q(0.49, 0.87, 0.0, true);
    EXPECT_TRUE(DV_Math::refineAndCheckSolution(crossing, q));
    EXPECT_NEAR(q.x, 0.5, 1e-12);
    EXPECT_NEAR(q.y, std::sqrt(3.0) / 2, 1e-12);
}

TEST(ConicPairs, LinearQuadraticDegenerateLineGivesNothing) {
    // A zero line would otherwise turn into NaN "intersections".
    EXPECT_TRUE(DV_Math::simultaneousLinearQuadraticSolver({{1, 0, 1, 0, 0, -1}, {0, 0, 0}}).empty());
    // The line may be given first or second. The line x = 0 against the unit circle gives y = ±1.
    EXPECT_TRUE(DV_Math::simultaneousLinearQuadraticSolver({{0, 0, 1}, {1, 0, 1, 0, 0, -1}}).empty());
    const DV_VectorSolutions two =
        DV_Math::simultaneousLinearQuadraticSolver({{1, 0, 0}, {1, 0, 1, 0, 0, -1}});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(std::fabs(two.get(0).y), 1.0, 1e-12);
}

} // namespace
