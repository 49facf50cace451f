/*
 * Checks DV_PaperLayout, which reads and writes paper size, format, scale and insertion base in a
 * drawing's variable dictionary. The drawing unit comes from $INSUNITS, and sizes are converted
 * from millimetres for inch drawings. When a drawing has no paper limits, the size falls back to a
 * size remembered in the settings store under /Print, and then to A4 portrait. The layout object
 * itself holds margins in millimetres, page counts and the fixed-scale flag. A global environment
 * points QSettings at a temporary directory, and each fixture clears the store, so no remembered
 * size leaks between tests or into the user's configuration.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_variabledict.h"
#include "engine/entities/dv_paperlayout.h"

namespace {

// Keeps every test away from the real user configuration.
class PaperSettingsEnv : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Both native and INI user-scope paths are redirected, so whichever format the settings
        // store uses ends up inside the temporary directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};
::testing::Environment* const g_env = vx_test::AddFileEnvironment(__FILE__, new PaperSettingsEnv);

// These are $INSUNITS values as these tests use them. Sizes in a kInch drawing are the millimetre
// sizes divided by 25.4, and a kNone drawing gets the same sizes as kMm.
constexpr int kNone = 0;
constexpr int kInch = 1;
constexpr int kMm = 4;

class PaperLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is a shared instance. clearAll() removes values written by earlier tests, and
        // saveAllowed is set so that the layout's writes are kept.
        store = DV_SettingsStore::instance();
        store->init("VX-CAD-test", "paperlayout");
        store->clearAll();
        DV_SettingsStore::saveAllowed = true;
    }
    // Values are written as text under /Print/PaperSizeX and /Print/PaperSizeY, the keys that
    // remembered() reads back.
    void setRemembered(const QString& x, const QString& y)
    {
        store->beginGroup("/Print");
        store->writeEntry("/PaperSizeX", x);
        store->writeEntry("/PaperSizeY", y);
        store->endGroup();
    }
    DV_Vector remembered()
    {
        store->beginGroup("/Print");
        // A missing key reads as "0.0", so remembered() returns (0, 0) when nothing is stored.
        const DV_Vector v(store->readEntry("/PaperSizeX", "0.0").toDouble(),
                          store->readEntry("/PaperSizeY", "0.0").toDouble());
        store->endGroup();
        return v;
    }
    static DV_VariableDict drawing(int unit)
    {
        DV_VariableDict v;
        // $INSUNITS is stored with group code 70, the code the changeUnit test expects to keep.
        v.addVariable("$INSUNITS", unit, 70);
        return v;
    }

    DV_SettingsStore* store = nullptr;
    // gtest builds a new fixture for every test, so each test starts with default margins, 1 x 1
    // pages and an unfixed scale.
    DV_PaperLayout layout;
};

// ---- paper size and format ----

struct NewPaperCase {
    const char* name;
    const char* x;
    const char* y;
    int unit;
    DV_Vector size;
    int format;
    bool landscape;
};

class PaperOfNewDrawing : public PaperLayoutTest, public ::testing::WithParamInterface<NewPaperCase> {};

TEST_P(PaperOfNewDrawing, RememberedPaperElseA4Portrait)
{
    const NewPaperCase& c = GetParam();
    // A null x means nothing is remembered for this case.
    if (c.x)
        setRemembered(c.x, c.y);
    const DV_VariableDict vars = drawing(c.unit);
    EXPECT_TRUE(layout.getPaperSize(vars).equals2D(c.size, 1e-9)) << layout.getPaperSize(vars);
    // The flag starts opposite to the expected result, which proves that getPaperFormat writes it.
    bool landscape = !c.landscape;
    EXPECT_EQ(layout.getPaperFormat(vars, &landscape), c.format);
    EXPECT_EQ(landscape, c.landscape);
    // A null orientation pointer is accepted and does not change the returned format.
    EXPECT_EQ(layout.getPaperFormat(vars, nullptr), c.format);
}

// Remembered sizes are in millimetres. Zero, non-numeric or one-sided values fall back to 210 x
// 297, and an inch drawing gets 297 / 25.4 = 11.69 by 210 / 25.4 = 8.27. Format 5 matches the A4
// sizes and format 4 matches A3, while 100 x 150 gives format 0.
INSTANTIATE_TEST_SUITE_P(
    PaperLayout, PaperOfNewDrawing,
    ::testing::Values(NewPaperCase{"rememberedLandscapeA4", "297", "210", kMm, DV_Vector(297, 210), 5, true},
                      NewPaperCase{"nothingRemembered", nullptr, nullptr, kMm, DV_Vector(210, 297), 5, false},
                      NewPaperCase{"rememberedZero", "0.0", "0.0", kMm, DV_Vector(210, 297), 5, false},
                      NewPaperCase{"rememberedText", "wide", "297", kMm, DV_Vector(210, 297), 5, false},
                      NewPaperCase{"oneSideZero", "420", "0", kMm, DV_Vector(210, 297), 5, false},
                      NewPaperCase{"rememberedA3", "297", "420", kMm, DV_Vector(297, 420), 4, false},
                      NewPaperCase{"customSize", "100", "150", kMm, DV_Vector(100, 150), 0, false},
                      NewPaperCase{"inchDrawing", "297", "210", kInch, DV_Vector(297 / 25.4, 210 / 25.4), 5, true},
                      NewPaperCase{"unitlessDrawing", nullptr, nullptr, kNone, DV_Vector(210, 297), 5, false}),
    [](const auto& i) { return std::string(i.param.name); });

// Limits give 430 - 10 = 420 by 307 - 10 = 297, which matches format 4 and is wider than tall, so
// landscape is reported. These limits win over the remembered 297 x 210.
TEST_F(PaperLayoutTest, StoredLimitsWinOverTheRememberedPaper)
{
    setRemembered("297", "210");
    DV_VariableDict vars = drawing(kMm);
    vars.addVariable("$PLIMMIN", DV_Vector(10, 10), 10);
    vars.addVariable("$PLIMMAX", DV_Vector(430, 307), 10);
    EXPECT_EQ(layout.getPaperSize(vars), DV_Vector(420, 297));
    bool landscape = false;
    EXPECT_EQ(layout.getPaperFormat(vars, &landscape), 4);
    EXPECT_TRUE(landscape);
}

// A 10 x 5 inch paper is stored as limits from (0, 0) with code 10 and remembered as 254 x 127
// millimetres.
TEST_F(PaperLayoutTest, SetPaperSizeStoresLimitsAndRemembersMillimetres)
{
    DV_VariableDict vars = drawing(kInch);
    layout.setPaperSize(vars, DV_Vector(10, 5));
    EXPECT_EQ(vars.getVector("$PLIMMIN", DV_Vector(false)), DV_Vector(0, 0));
    EXPECT_EQ(vars.getVector("$PLIMMAX", DV_Vector(false)), DV_Vector(10, 5));
    EXPECT_EQ(vars.getVariableDict().value("$PLIMMAX").code, 10);
    EXPECT_TRUE(remembered().equals2D(DV_Vector(254, 127), 1e-9));
    // The next new drawing starts with that paper.
    EXPECT_TRUE(layout.getPaperSize(drawing(kMm)).equals2D(DV_Vector(254, 127), 1e-9));
}

// Switching a default A4 drawing from mm to inch rescales the paper to 210 / 25.4 by 297 / 25.4.
// The remembered size stays in millimetres, and the format stays 5.
TEST_F(PaperLayoutTest, ChangingTheUnitKeepsTheRealPaper)
{
    DV_VariableDict vars = drawing(kMm);
    layout.changeUnit(vars, kInch);
    EXPECT_EQ(vars.getInt("$INSUNITS", -1), kInch);
    EXPECT_EQ(vars.getVariableDict().value("$INSUNITS").code, 70);
    const DV_Vector p = layout.getPaperSize(vars);
    EXPECT_NEAR(p.x, 8.268, 1e-3);
    EXPECT_NEAR(p.y, 11.693, 1e-3);
    EXPECT_TRUE(remembered().equals2D(DV_Vector(210, 297), 1e-9)) << remembered();
    EXPECT_EQ(layout.getPaperFormat(vars), 5);
    layout.changeUnit(vars, kMm);
    EXPECT_TRUE(layout.getPaperSize(vars).equals2D(DV_Vector(210, 297), 1e-9));
}

struct FormatCase {
    const char* name;
    int format;
    bool landscape;
    int unit;
    DV_Vector size; // drawing unit
};

class PaperFormatSet : public PaperLayoutTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PaperFormatSet, SizeInTheAskedOrientation)
{
    const FormatCase& c = GetParam();
    DV_VariableDict vars = drawing(c.unit);
    // The format is set without limits or a remembered size present, so the fallback is A4
    // portrait.
    layout.setPaperFormat(vars, c.format, c.landscape);
    EXPECT_TRUE(layout.getPaperSize(vars).equals2D(c.size, 1e-9)) << layout.getPaperSize(vars);
}

// Format 6 gives 8.5 x 11 in an inch drawing, and landscape swaps width and height. Format 0, an
// unknown number and a negative number each leave the 210 x 297 fallback.
INSTANTIATE_TEST_SUITE_P(
    PaperLayout, PaperFormatSet,
    ::testing::Values(FormatCase{"a3Portrait", 4, false, kMm, DV_Vector(297, 420)},
                      FormatCase{"a3Landscape", 4, true, kMm, DV_Vector(420, 297)},
                      FormatCase{"a0Landscape", 1, true, kMm, DV_Vector(1189, 841)},
                      FormatCase{"letterInches", 6, false, kInch, DV_Vector(8.5, 11)},
                      // Custom and unknown formats have no size: the A4 default stays.
                      FormatCase{"custom", 0, true, kMm, DV_Vector(210, 297)},
                      FormatCase{"unknown", 99, false, kMm, DV_Vector(210, 297)},
                      FormatCase{"negative", -1, false, kMm, DV_Vector(210, 297)}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- margins and pages ----

TEST_F(PaperLayoutTest, NegativeMarginLeavesThatMargin)
{
    layout.setMargins(1, 2, 3, 4);
    // A negative value leaves that margin unchanged, and this holds for -0.5 below as well. Zero
    // is accepted and replaces the old value.
    layout.setMargins(-1, 5, -1, -1);
    EXPECT_EQ(layout.getMarginLeft(), 1);
    EXPECT_EQ(layout.getMarginTop(), 5);
    EXPECT_EQ(layout.getMarginRight(), 3);
    EXPECT_EQ(layout.getMarginBottom(), 4);
    layout.setMargins(0, -0.5, 0, 0);
    EXPECT_EQ(layout.getMarginLeft(), 0);
    EXPECT_EQ(layout.getMarginTop(), 5);
}

TEST_F(PaperLayoutTest, MarginsInDrawingUnits)
{
    const DV_VariableDict inch = drawing(kInch);
    // Values in inches are stored in millimetres: 1 becomes 25.4, 0.5 becomes 12.7 and 2 becomes
    // 50.8. The -1 keeps the right margin at 0. The InUnits getters convert back, so a mm drawing
    // reads the top margin as 12.7.
    layout.setMarginsInUnits(inch, 1, 0.5, -1, 2);
    EXPECT_DOUBLE_EQ(layout.getMarginLeft(), 25.4);
    EXPECT_DOUBLE_EQ(layout.getMarginTop(), 12.7);
    EXPECT_DOUBLE_EQ(layout.getMarginRight(), 0);
    EXPECT_DOUBLE_EQ(layout.getMarginBottom(), 50.8);
    EXPECT_DOUBLE_EQ(layout.getMarginLeftInUnits(inch), 1);
    EXPECT_DOUBLE_EQ(layout.getMarginBottomInUnits(inch), 2);
    EXPECT_DOUBLE_EQ(layout.getMarginTopInUnits(drawing(kMm)), 12.7);
    EXPECT_DOUBLE_EQ(layout.getMarginRightInUnits(inch), 0);
}

TEST_F(PaperLayoutTest, PageCountsBelowOneAreIgnored)
{
    // Both counts start at 1. A 0 or -4 leaves that direction unchanged while the other count is
    // still applied.
    EXPECT_EQ(layout.getPagesNumH(), 1);
    EXPECT_EQ(layout.getPagesNumV(), 1);
    layout.setPagesNum(0, 3);
    EXPECT_EQ(layout.getPagesNumH(), 1);
    EXPECT_EQ(layout.getPagesNumV(), 3);
    layout.setPagesNum(2, -4);
    EXPECT_EQ(layout.getPagesNumH(), 2);
    EXPECT_EQ(layout.getPagesNumV(), 3);
}

struct PagesTextCase {
    const char* name;
    const char* text;
    int h, v;
};

class PagesFromText : public PaperLayoutTest, public ::testing::WithParamInterface<PagesTextCase> {};

TEST_P(PagesFromText, EvaluatedSidesOfX)
{
    // Starting at 5 x 6 makes each side that the text leaves unchanged visible.
    layout.setPagesNum(5, 6);
    layout.setPagesNumFromText(GetParam().text);
    EXPECT_EQ(layout.getPagesNumH(), GetParam().h);
    EXPECT_EQ(layout.getPagesNumV(), GetParam().v);
}

// Each side is evaluated as an expression and truncated to an integer, and a result below 1 leaves
// that side unchanged; "1e300" leaves horizontal unchanged as well. An uppercase X, an empty left
// side, an empty text or a second x leaves both counts at 5 x 6.
INSTANTIATE_TEST_SUITE_P(PaperLayout, PagesFromText,
                         ::testing::Values(PagesTextCase{"plain", "2x3", 2, 3},
                                           PagesTextCase{"expression", "2*2x3", 4, 3},
                                           PagesTextCase{"upperCaseX", "2X3", 5, 6},
                                           PagesTextCase{"emptyLeft", "x3", 5, 6},
                                           PagesTextCase{"zeros", "0x0", 5, 6},
                                           PagesTextCase{"fractionTruncated", "2.7x0.5", 2, 6},
                                           PagesTextCase{"hugeIgnored", "1e300x2", 5, 2},
                                           PagesTextCase{"secondXBreaksRight", "2x3x4", 5, 6},
                                           PagesTextCase{"empty", "", 5, 6}),
                         [](const auto& i) { return std::string(i.param.name); });

// Worked example: A4 210 x 297 less 10 + 5 on the sides and 20 + 7 top and bottom gives 195 x 270.
// With pages counted, 2 x 3 pages give 390 x 810, and an inch drawing divides the area by 25.4.
TEST_F(PaperLayoutTest, PrintAreaIsPaperLessMarginsTimesPages)
{
    DV_VariableDict vars = drawing(kMm);
    layout.setMargins(10, 20, 5, 7);
    layout.setPagesNum(2, 3);
    EXPECT_EQ(layout.getPrintAreaSize(vars, false), DV_Vector(195, 270));
    EXPECT_EQ(layout.getPrintAreaSize(vars, true), DV_Vector(390, 810));
    const DV_VariableDict inch = drawing(kInch);
    const DV_Vector a = layout.getPrintAreaSize(inch, false);
    EXPECT_NEAR(a.x, 195 / 25.4, 1e-9);
    EXPECT_NEAR(a.y, 270 / 25.4, 1e-9);
}

// ---- scale and placement ----

TEST_F(PaperLayoutTest, ScaleDefaultsToOneAndFixedScaleIsKept)
{
    // The scale defaults to 1 and is stored in $PSVPSCALE with code 40. Once the scale is fixed,
    // setPaperScale(7) is ignored, while the insertion base, which defaults to (0, 0), can still
    // be set.
    DV_VariableDict vars = drawing(kMm);
    EXPECT_EQ(layout.getPaperScale(vars), 1.0);
    layout.setPaperScale(vars, 2.5);
    EXPECT_EQ(layout.getPaperScale(vars), 2.5);
    EXPECT_EQ(vars.getVariableDict().value("$PSVPSCALE").code, 40);
    layout.setPaperScaleFixed(true);
    EXPECT_TRUE(layout.isPaperScaleFixed());
    layout.setPaperScale(vars, 7);
    EXPECT_EQ(layout.getPaperScale(vars), 2.5);
    EXPECT_EQ(layout.getPaperInsertionBase(vars), DV_Vector(0, 0));
    layout.setPaperInsertionBase(vars, DV_Vector(3, 4));
    EXPECT_EQ(layout.getPaperInsertionBase(vars), DV_Vector(3, 4));
}

struct FitCase {
    const char* name;
    DV_Vector min, max;
    double scale;
    DV_Vector base;
};

class FitToPage : public PaperLayoutTest, public ::testing::WithParamInterface<FitCase> {};

// The scale is the smaller of paper / drawing per side, and the base puts the drawing's middle on
// (105, 148.5). Worked example for "wide": min(210 / 100, 297 / 50) = 2.1, and base = (105 - 50 *
// 2.1, 148.5 - 25 * 2.1) = (0, 96).
TEST_P(FitToPage, ScalesAndCentresOnA4)
{
    const FitCase& c = GetParam();
    DV_VariableDict vars = drawing(kMm);
    EXPECT_TRUE(layout.fitToPage(vars, c.min, c.max));
    EXPECT_NEAR(layout.getPaperScale(vars), c.scale, 1e-12);
    EXPECT_TRUE(layout.getPaperInsertionBase(vars).equals2D(c.base, 1e-9)) << layout.getPaperInsertionBase(vars);
    // The drawing's middle lands on the paper's middle.
    const DV_Vector mid = layout.getPaperInsertionBase(vars) + (c.min + c.max) / 2.0 * c.scale;
    // The middle check is skipped when either extent is near zero, because the flat case is
    // centred on its widened box rather than on min and max.
    if ((c.max - c.min).x > 1e-10 && (c.max - c.min).y > 1e-10)
        EXPECT_TRUE(mid.equals2D(DV_Vector(105, 148.5), 1e-9)) << mid;
    // After a successful fit, the drawing's extent at the new scale is not reported as bigger than
    // the paper.
    EXPECT_FALSE(layout.isBiggerThanPaper(vars, c.max - c.min));
}

INSTANTIATE_TEST_SUITE_P(PaperLayout, FitToPage,
                         ::testing::Values(FitCase{"wide", DV_Vector(0, 0), DV_Vector(100, 50), 2.1, DV_Vector(0, 96)},
                                           FitCase{"offset", DV_Vector(10, 20), DV_Vector(110, 70), 2.1, DV_Vector(-21, 54)},
                                           FitCase{"tall", DV_Vector(0, 0), DV_Vector(10, 297), 1.0, DV_Vector(100, 0)},
                                           // A flat drawing counts as 10 high, from -5 to 5.
                                           FitCase{"flat", DV_Vector(0, 5), DV_Vector(420, 5), 0.5, DV_Vector(0, 148.5)}),
                         [](const auto& i) { return std::string(i.param.name); });

// With min above max, fitToPage returns false and resets the A3 landscape paper to A4 portrait,
// both in the drawing and in the remembered size. It leaves the scale of 3 untouched.
TEST_F(PaperLayoutTest, FitToPageOfEmptyDrawingResetsToA4AndKeepsScale)
{
    DV_VariableDict vars = drawing(kMm);
    layout.setPaperFormat(vars, 4, true);
    layout.setPaperScale(vars, 3);
    // A drawing without entities keeps the reset box: min above max.
    EXPECT_FALSE(layout.fitToPage(vars, DV_Vector(1e10, 1e10), DV_Vector(-1e10, -1e10)));
    EXPECT_EQ(layout.getPaperSize(vars), DV_Vector(210, 297));
    EXPECT_EQ(layout.getPaperScale(vars), 3.0);
    EXPECT_TRUE(remembered().equals2D(DV_Vector(210, 297), 1e-9));
}

TEST_F(PaperLayoutTest, FitToPageFailsWhenMarginsEatThePaper)
{
    DV_VariableDict vars = drawing(kMm);
    layout.setPaperFormat(vars, 4, false);
    // Left plus right margins of 400 exceed the 297 width of A3 portrait, so the fit fails. The
    // paper is then set to A4 and the scale stays at 1.
    layout.setMargins(200, 0, 200, 0);
    EXPECT_FALSE(layout.fitToPage(vars, DV_Vector(0, 0), DV_Vector(10, 10)));
    EXPECT_EQ(layout.getPaperSize(vars), DV_Vector(210, 297));
    EXPECT_EQ(layout.getPaperScale(vars), 1.0);
}

// With the scale fixed at 0.5, the fit only centres: base = (105 - 50 * 0.5, 148.5 - 25 * 0.5) =
// (80, 136).
TEST_F(PaperLayoutTest, FixedScaleStillCentres)
{
    DV_VariableDict vars = drawing(kMm);
    layout.setPaperScale(vars, 0.5);
    layout.setPaperScaleFixed(true);
    EXPECT_TRUE(layout.fitToPage(vars, DV_Vector(0, 0), DV_Vector(100, 50)));
    EXPECT_EQ(layout.getPaperScale(vars), 0.5);
    EXPECT_TRUE(layout.getPaperInsertionBase(vars).equals2D(DV_Vector(80, 136), 1e-9));
}

TEST_F(PaperLayoutTest, CentreCountsMarginsAndPages)
{
    DV_VariableDict vars = drawing(kMm);
    layout.setMargins(10, 0, 0, 20);
    // Two pages across double only the width, to 2 * 210 - 10 = 400, while the height is 297 - 20
    // = 277. The left and bottom margins are added to the centred offsets.
    layout.setPagesNum(2, 1);
    // Printable area of both pages: 400 x 277; the drawing is 100 x 50 at scale 1.
    layout.centerToPage(vars, DV_Vector(0, 0), DV_Vector(100, 50));
    EXPECT_TRUE(layout.getPaperInsertionBase(vars).equals2D(DV_Vector(150 + 10, 113.5 + 20), 1e-9));
    // A single point is centred as a 10 x 10 square around the origin.
    layout.centerToPage(vars, DV_Vector(3, 3), DV_Vector(3, 3));
    EXPECT_TRUE(layout.getPaperInsertionBase(vars).equals2D(DV_Vector(200 + 10, 138.5 + 20), 1e-9));
}

struct BiggerCase {
    const char* name;
    DV_Vector size;
    double scale;
    bool bigger;
};

class BiggerThanPaper : public PaperLayoutTest, public ::testing::WithParamInterface<BiggerCase> {};

// A4 less 5 on each side leaves 200 x 287, and each side of size * scale is compared with it. A
// size equal to the area is not bigger: 150 * 2 = 300 exceeds 200, while 400 * 0.5 = 200 still
// fits.
TEST_P(BiggerThanPaper, ScaledSizeAgainstPrintableArea)
{
    DV_VariableDict vars = drawing(kMm);
    layout.setMargins(5, 5, 5, 5);
    layout.setPaperScale(vars, GetParam().scale);
    EXPECT_EQ(layout.isBiggerThanPaper(vars, GetParam().size), GetParam().bigger);
}

INSTANTIATE_TEST_SUITE_P(PaperLayout, BiggerThanPaper,
                         ::testing::Values(BiggerCase{"fits", DV_Vector(100, 100), 1, false},
                                           BiggerCase{"exactlyFits", DV_Vector(200, 287), 1, false},
                                           BiggerCase{"tooWide", DV_Vector(201, 100), 1, true},
                                           BiggerCase{"scaledUp", DV_Vector(150, 100), 2, true},
                                           BiggerCase{"scaledDown", DV_Vector(300, 400), 0.5, false}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
