/*
 * Checks the text and table functions of DV_Units through table-driven cases: lengths in each
 * linear format, angles in each angle format, numbers with trailing zeros trimmed, conversion
 * through millimetre factors, unit and paper lookups in both directions, and a diagnostic sweep.
 * Each parameterised suite pairs a case struct with a PrintTo and caseName, so failures and
 * generated test names show the label. Expected texts are UTF-8 literals, compared after str
 * converts the QString result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/base/dv_math.h"
#include "engine/base/dv_units.h"
#include "engine/base/dv_vector.h"

namespace {

// Converts to std::string so EXPECT_EQ can compare against UTF-8 literals and print both sides on
// failure.
std::string str(const QString& s) { return s.toStdString(); }
// formatAngle takes radians, so the angle cases are written in degrees and converted here;
// deg(180) is π.
double deg(double d) { return d * M_PI / 180.0; }

template <class T>
std::string caseName(const ::testing::TestParamInfo<T>& i) {
    // The label becomes the generated test name, so labels must be unique and valid identifiers.
    return i.param.label;
}

// ---- linear formats ----

struct LinearCase {
    const char* label;
    double length;
    int unit;
    int format;
    int precision;
    bool showUnit;
    const char* expected;  // UTF-8
};

void PrintTo(const LinearCase& c, std::ostream* os) { *os << c.label; }

// Format numbers as the labels use them: 0 scientific, 1 decimal, 2 engineering, 3 architectural,
// 4 fractional, 5 metric architectural; other numbers give empty text. Engineering: 30 inches is 2
// feet and 6 inches, giving "2'-6.00\"", and 23.9999 rounds to 24 and carries to 2'-0". Across the
// fractional cases the denominator is 2^(precision+1): 0.1875 at precision 2 is 1.5 eighths, a tie
// that rounds to even, giving 2/8 = 1/4.
const LinearCase kLinear[] = {
    {"Scientific", 12.5, 4, 0, 2, false, "1.25E+01"},
    {"ScientificWithSign", 12.5, 4, 0, 2, true, "1.25E+01mm"},
    {"DecimalWithSign", 12.5, 4, 1, 2, true, "12.50mm"},
    {"DecimalMicroinchSign", 3, 8, 1, 0, true, "3\xC2\xB5\""},
    {"DecimalNegative", -0.125, 6, 1, 3, false, "-0.125"},
    {"EngineeringFeet", 30, 1, 2, 2, false, "2'-6.00\""},
    {"EngineeringNegativeInches", -5.5, 1, 2, 1, false, "-5.5\""},
    {"EngineeringCarryWhole", 23.9999, 1, 2, 0, false, "2'-0\""},
    {"EngineeringCarryKeepsDecimals", 11.9999, 1, 2, 2, false, "1'-0.00\""},
    {"EngineeringNoSignEvenWhenAsked", 6, 1, 2, 0, true, "6\""},
    {"Architectural", 30, 1, 3, 2, false, "2'-6\""},
    {"ArchitecturalCarry", 11.9999, 1, 3, 3, false, "1'-0\""},
    {"ArchitecturalNegative", -14.5, 1, 3, 1, false, "-1'-2 1/2\""},
    {"ArchitecturalZeroFeet", 5, 1, 3, 0, false, "0'-5\""},
    {"ArchitecturalZero", 0, 1, 3, 2, false, "0'-0\""},
    {"FractionalMixed", 1.25, 1, 4, 3, false, "1 1/4"},
    {"FractionalNegative", -0.75, 1, 4, 2, false, "-3/4"},
    {"FractionalTinyNegativeIsZero", -0.001, 1, 4, 2, false, "0"},
    {"FractionalWholeOnly", 3, 1, 4, 4, false, "3"},
    {"FractionalRoundsUpToWhole", 2.999, 1, 4, 2, false, "3"},
    {"FractionalHalvesAtPrecisionZero", 0.4, 1, 4, 0, false, "1/2"},
    {"Fractional128ths", 0.0078125, 1, 4, 6, false, "1/128"},
    {"FractionalTieToEven", 0.1875, 1, 4, 2, false, "1/4"},
    {"MetricArchUnsure", 1.234, 6, 5, 2, true, "1.23? m"},
    {"MetricArchBelowOne", 0.25, 6, 5, 2, true, "25 m"},
    {"MetricArchLeadingZero", 0.05, 6, 5, 2, true, "5 m"},
    {"MetricArchNegative", -0.75, 6, 5, 1, true, "-7? m"},
    {"MetricArchNoUnit", 2.5, 6, 5, 0, false, "2.?"},
    {"MetricArchRoundedDown", 2.0, 6, 5, 1, false, "2.0"},
    {"MetricArchZeroWithoutPoint", 0.1, 6, 5, 0, false, "0"},
    {"UnknownFormat", 1, 4, 6, 2, true, ""},
    {"NegativeFormat", 1, 4, -1, 2, true, ""},
};

class FormatLinearTest : public ::testing::TestWithParam<LinearCase> {};

TEST_P(FormatLinearTest, GivesExpectedText) {
    const LinearCase& c = GetParam();
    EXPECT_EQ(str(DV_Units::formatLinear(c.length, c.unit, c.format, c.precision, c.showUnit)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatLinearTest, ::testing::ValuesIn(kLinear), caseName<LinearCase>);

TEST(UnitsFormatTest, NamedFormatsMatchTheDispatcher) {
    // Each named formatter must give the same text as formatLinear with format 0, 1 and 2
    // respectively.
    EXPECT_EQ(DV_Units::formatScientific(0.000123, 4, 3, true), DV_Units::formatLinear(0.000123, 4, 0, 3, true));
    EXPECT_EQ(DV_Units::formatDecimal(-7.25, 5, 1, true), DV_Units::formatLinear(-7.25, 5, 1, 1, true));
    EXPECT_EQ(DV_Units::formatEngineering(100, 1), DV_Units::formatLinear(100, 1, 2, 1, false));
}

TEST(UnitsFormatTest, FractionalSurvivesOutOfRangePrecision) {
    // The denominator is a shift by the precision: negative or huge values must not break it.
    EXPECT_EQ(str(DV_Units::formatFractional(1.5, 1, -3)), "1 1/2");
    EXPECT_EQ(str(DV_Units::formatFractional(0.5, 1, 200)), "1/2");
}

TEST(UnitsFormatTest, NonFiniteLengthsGiveReadableTexts) {
    // A NaN length prints as "nan", while the angle formatter only has to return some non-empty
    // text.
    EXPECT_EQ(str(DV_Units::formatFractional(std::nan(""), 1, 2)), "nan");
    EXPECT_FALSE(DV_Units::formatAngle(std::nan(""), 4, 2).isEmpty());
}

TEST(UnitsFormatTest, HugeLengthsKeepTheirWholeFeet) {
    // No int overflow in the feet or whole parts.
    EXPECT_EQ(str(DV_Units::formatFractional(1e12, 1, 2)), "1000000000000");
    EXPECT_EQ(str(DV_Units::formatEngineering(12e12, 0)), "1000000000000'-0\"");
}

// ---- angles ----

struct AngleCase {
    const char* label;
    double angle;
    int format;
    int precision;
    const char* expected;  // UTF-8
};

void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.label; }

// Angle formats as labelled: 0 degrees, 1 degrees-minutes-seconds, 2 gradians, 3 radians, 4
// bearing. DMS: 12.3456° leaves 0.3456·60 = 20.736', so 20', and 0.736·60 = 44.16", which shows
// whole at precision 2 and with two decimals at precision 4. Bearings read the angle clockwise
// from north: 100.25° gives S(180−100.25) = 79.75, that is 79d45', toward E.
const AngleCase kAngles[] = {
    {"Degrees", M_PI / 4, 0, 2, "45.00\xC2\xB0"},
    {"Gradians", M_PI / 2, 2, 1, "100.0g"},
    {"Radians", 1.5, 3, 3, "1.500r"},
    {"DmsRoundsToDegree", deg(45.5), 1, 0, "46\xC2\xB0"},
    {"DmsMinutes", deg(45.5), 1, 1, "45\xC2\xB0 30'"},
    {"DmsSeconds", deg(12.3456), 1, 2, "12\xC2\xB0 20' 44\""},
    {"DmsSecondDecimals", deg(12.3456), 1, 4, "12\xC2\xB0 20' 44.16\""},
    {"DmsSecondsCarryToMinute", deg(10 + 59.9999 / 3600), 1, 2, "10\xC2\xB0 1' 0\""},
    {"DmsSecondsCarryToDegree", deg(10 + 59.0 / 60 + 59.9999 / 3600), 1, 2, "11\xC2\xB0 0' 0\""},
    {"DmsMinuteRoundingCarriesToDegree", deg(45.995), 1, 1, "46\xC2\xB0 0'"},
    {"DmsCarryWithDecimals", deg(10 + 59.99999 / 3600), 1, 3, "10\xC2\xB0 1' 0.0\""},
    {"BearingNorthEast", deg(45.5), 4, 1, "N45d30'E"},
    {"BearingSouthEast", deg(100.25), 4, 2, "S79d45'0\"E"},
    {"BearingSouthWest", deg(200), 4, 1, "S20d0'W"},
    {"BearingNorthWest", deg(300.5), 4, 1, "N59d30'W"},
    {"BearingOutsideTurnHasNoLetters", deg(400), 4, 0, "400d"},
    {"UnknownFormat", 1.0, 5, 2, ""},
    {"NegativeFormat", 1.0, -1, 2, ""},
};

class FormatAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(FormatAngleTest, GivesExpectedText) {
    const AngleCase& c = GetParam();
    // Unlike the linear cases, there is no unit here: formatAngle takes only angle, format and
    // precision.
    EXPECT_EQ(str(DV_Units::formatAngle(c.angle, c.format, c.precision)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatAngleTest, ::testing::ValuesIn(kAngles), caseName<AngleCase>);

// ---- trimmed numbers ----

struct TrimCase {
    const char* label;
    double value;
    int precision;
    const char* expected;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.label; }

// Trailing zeros after the point are dropped, then a bare point is dropped; zeros before the point
// stay.
const TrimCase kTrim[] = {
    {"DropsTrailingZeros", 2.5, 3, "2.5"},
    {"DropsPoint", 3.0, 3, "3"},
    {"KeepsZerosBeforePoint", 100.0, 2, "100"},
    {"IntegerPrecision", 120.0, 0, "120"},
    {"Rounds", 1.23456, 3, "1.235"},
    {"Negative", -0.5, 4, "-0.5"},
};

class TrimmedNumberTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimmedNumberTest, GivesExpectedText) {
    const TrimCase& c = GetParam();
    EXPECT_EQ(str(DV_Units::trimmedNumber(c.value, c.precision)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimmedNumberTest, ::testing::ValuesIn(kTrim), caseName<TrimCase>);

// ---- units ----

TEST(UnitsTest, ConvertUsesMillimetreFactors) {
    // The factors are millimetres per unit, so 1 inch gives 25.4 mm and 2500 mm gives 2.5 in unit
    // 6. Unit 0 and unknown units both use factor 1.
    EXPECT_DOUBLE_EQ(DV_Units::convert(1, 1, 4), 25.4);
    EXPECT_DOUBLE_EQ(DV_Units::convert(1, 0, 4), 1.0);   // no unit counts as millimetres
    EXPECT_DOUBLE_EQ(DV_Units::convert(1, 99, 4), 1.0);  // unknown unit too
    EXPECT_DOUBLE_EQ(DV_Units::convert(1, 2, 1), 12.0);
    EXPECT_DOUBLE_EQ(DV_Units::convert(1, 10, 2), 3.0);
    EXPECT_DOUBLE_EQ(DV_Units::convert(2500, 4, 6), 2.5);
    EXPECT_NEAR(DV_Units::convert(1, 20, 19), 3.26156, 1e-5);  // parsec in light years
}

TEST(UnitsTest, ConvertVectorConvertsEachCoordinateAndIsValid) {
    // The input is built invalid, yet the converted vector is valid, with each coordinate scaled
    // by 25.4.
    const DV_Vector v = DV_Units::convert(DV_Vector(1, 2, 3, false), 1, 4);
    EXPECT_TRUE(v.valid);
    EXPECT_DOUBLE_EQ(v.x, 25.4);
    EXPECT_DOUBLE_EQ(v.y, 50.8);
    EXPECT_DOUBLE_EQ(v.z, 76.2);
}

TEST(UnitsTest, TableRowsAreConsistent) {
    struct Row {
        int unit;
        const char* name;
        const char* sign;
        double factor;
        bool metric;
    };
    // Units 21 and -1 are outside the table: empty name and sign, factor 1, not metric.
    const Row rows[] = {
        {0, "None", "", 1, false},          {1, "Inch", "\"", 25.4, false},
        {3, "Mile", "mi", 1609344, false},  {8, "Microinch", "\xC2\xB5\"", 2.54e-5, false},
        {11, "Angstrom", "A", 1e-7, true},  {13, "Micron", "\xC2\xB5m", 0.001, true},
        {18, "Astro", "astro", 1.495978707e14, true}, {19, "Lightyear", "ly", 9.4607304725808e18, true},
        {20, "Parsec", "pc", 3.0856776e19, true},     {21, "", "", 1, false},
        {-1, "", "", 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.unit);
        EXPECT_EQ(str(DV_Units::unitName(r.unit, false)), r.name);
        EXPECT_EQ(str(DV_Units::unitSign(r.unit)), r.sign);
        EXPECT_DOUBLE_EQ(DV_Units::factorToMm(r.unit), r.factor);
        EXPECT_EQ(DV_Units::isMetric(r.unit), r.metric);
    }
}

TEST(UnitsTest, StringToUnitInvertsUnitName) {
    // unitName(u, true) must round-trip for every unit 0 to 20. Lookup is case sensitive, and
    // empty or unknown names give 0.
    for (int u = 0; u <= 20; ++u) EXPECT_EQ(DV_Units::stringToUnit(DV_Units::unitName(u, true)), u) << u;
    EXPECT_EQ(DV_Units::stringToUnit("Millimeter"), 4);
    EXPECT_EQ(DV_Units::stringToUnit("millimeter"), 0);  // case matters
    EXPECT_EQ(DV_Units::stringToUnit(""), 0);
    EXPECT_EQ(DV_Units::stringToUnit("Furlong"), 0);
}

TEST(UnitsTest, AngleFormatNumbers) {
    // Numbers 1 to 4 map to themselves; -1, 5 and 100 fall back to 0 in both functions.
    const int in[] = {-1, 0, 1, 2, 3, 4, 5, 100};
    const int out[] = {0, 0, 1, 2, 3, 4, 0, 0};
    for (size_t i = 0; i < sizeof(in) / sizeof(in[0]); ++i) {
        EXPECT_EQ(DV_Units::numberToAngleFormat(in[i]), out[i]) << in[i];
        EXPECT_EQ(DV_Units::angleFormatFromDxf(in[i]), out[i]) << in[i];
    }
    EXPECT_EQ(DV_Units::numberToUnit(17), 17);
}

TEST(UnitsTest, ImageScaleAndDpiAreInverse) {
    // 25.4 mm per inch divided by 254 dots per inch gives 0.1 mm per pixel; in inches, 100 dpi
    // gives 0.01.
    EXPECT_DOUBLE_EQ(DV_Units::imageScaleFromDpi(254, 4), 0.1);  // 0.1 mm per pixel
    EXPECT_DOUBLE_EQ(DV_Units::imageScaleFromDpi(100, 1), 0.01);
    EXPECT_DOUBLE_EQ(DV_Units::imageDpiFromScale(0.1, 4), 254);
    const double s = DV_Units::imageScaleFromDpi(300, 6);
    EXPECT_NEAR(DV_Units::imageDpiFromScale(s, 6), 300, 1e-9);
}

// ---- paper ----

TEST(PaperTest, SizesAndNames) {
    // Format 5 is A4, 210 by 297 mm; format 0 also gives a valid size.
    const DV_Vector a4 = DV_Units::paperFormatToSize(5);
    EXPECT_TRUE(a4.valid);
    EXPECT_DOUBLE_EQ(a4.x, 210);
    EXPECT_DOUBLE_EQ(a4.y, 297);
    EXPECT_EQ(str(DV_Units::paperFormatToString(5)), "A4");
    EXPECT_EQ(str(DV_Units::paperFormatToString(6)), "Letter / ANSI A");
    EXPECT_EQ(str(DV_Units::paperFormatName(16)), "Arch E");
    EXPECT_TRUE(DV_Units::paperFormatToSize(0).valid);

    // 17 and -1 lie outside the formats and give an invalid zero vector and an empty name.
    for (int bad : {17, -1}) {
        const DV_Vector v = DV_Units::paperFormatToSize(bad);
        EXPECT_FALSE(v.valid);
        EXPECT_EQ(v.x, 0.0);
        EXPECT_EQ(v.y, 0.0);
        EXPECT_TRUE(DV_Units::paperFormatToString(bad).isEmpty());
    }
}

TEST(PaperTest, SizeToFormatFindsEitherOrientation) {
    EXPECT_EQ(DV_Units::paperSizeToFormat(DV_Vector(297, 210)), 5);
    EXPECT_EQ(DV_Units::paperSizeToFormat(DV_Vector(210, 297)), 5);
    EXPECT_EQ(DV_Units::paperSizeToFormat(DV_Vector(300, 200)), 0);
    // A size 5e-5 off in one side still matches, so comparison allows a small tolerance. A size
    // that fits no format, or an invalid vector, gives 0.
    EXPECT_EQ(DV_Units::paperSizeToFormat(DV_Vector(215.9, 355.6 + 5e-5)), 7);
    EXPECT_EQ(DV_Units::paperSizeToFormat(DV_Vector(false)), 0);
    // Each format's size must map back to the same format, 0 included.
    for (int f = 0; f <= 16; ++f) EXPECT_EQ(DV_Units::paperSizeToFormat(DV_Units::paperFormatToSize(f)), f);
}

TEST(PaperTest, StringToPaperFormat) {
    EXPECT_EQ(DV_Units::stringToPaperFormat("A4"), 5);
    // Name lookup ignores case and accepts both the short and the full name; unknown names give 0.
    EXPECT_EQ(DV_Units::stringToPaperFormat("letter"), 6);
    EXPECT_EQ(DV_Units::stringToPaperFormat("Letter / ANSI A"), 6);
    EXPECT_EQ(DV_Units::stringToPaperFormat("ARCH C"), 14);
    EXPECT_EQ(DV_Units::stringToPaperFormat("B5"), 0);
}

// ---- diagnostic sweep ----

TEST(UnitsDiagnosticTest, WritesOneLinePerValueAndPrecision) {
    std::ostringstream out;
    DV_Units::test(out, 11.9999, 12.0001, 1e-4);
    const std::string s = out.str();
    // 14 newlines are expected: two values, each written at seven precisions.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 2 * 7);
    EXPECT_NE(s.find("prec: 3 v: 11.9999 s: 1'-0\""), std::string::npos);
}

TEST(UnitsDiagnosticTest, StepThatCannotAdvanceWritesNothing) {
    // Zero and negative steps never move forward, NaN and infinity give no usable next value, and
    // 11.9999 + 1e-300 rounds back to 11.9999. Each of these must write nothing.
    for (double step : {0.0, -1e-7, std::nan(""), double(INFINITY), 1e-300}) {
        std::ostringstream out;
        DV_Units::test(out, 11.9999, 12.0001, step);
        EXPECT_TRUE(out.str().empty()) << step;
    }
}

}  // namespace
