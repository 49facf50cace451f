// Dimensions: label texts and zero suppression, drawing variables, the generated lines,
// arrows, ticks and labels of every kind, degenerate input, grips, transformations.

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_solid.h"
#include "engine/text/dv_dimaligned.h"
#include "engine/text/dv_dimangular.h"
#include "engine/text/dv_dimdiametric.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_dimradial.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_mtext.h"

namespace {

constexpr double kPi = DV_Math::Pi;
constexpr double kHalfPi = DV_Math::HalfPi;
// Default sizes of a millimetre drawing.
constexpr double kA = 2.5;   // arrow
constexpr double kG = 0.625; // text gap
constexpr double kO = 0.625; // extension-line offset
constexpr double kX = 1.25;  // extension-line overshoot
constexpr double kH = 2.5;   // text height

// Gives every test a private settings folder: QSettings of native format and user scope point into
// a temporary directory, and QStandardPaths runs in test mode.
class IsolatedUserFolders : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        // The store is initialised only after the redirect, so any native user-scope QSettings it
        // opens afterwards land in the temporary folder.
        DV_SettingsStore::instance()->init("VX-CAD-test", "dimension");
    }
    // The folder lives as long as the environment and is removed with it.
    QTemporaryDir dir;
};
::testing::Environment* const g_env = vx_test::AddFileEnvironment(__FILE__, new IsolatedUserFolders);

// Every digit is a 6 x 9 box; "." and "," are narrow.
QByteArray digitFont() {
    QByteArray f = "# Name: Digits\n";
    for (int d = 0; d <= 9; ++d)
        f += QString("[%1] %2\nL 0,0,6,9\n\n").arg(0x30 + d, 4, 16, QChar('0')).arg(d).toLatin1();
    f += "[002e] .\nL 0,0,1,1\n\n[002c] ,\nL 0,0,1,1\n\n";
    return f;
}

// Also fails when the tested point is invalid, so an invalid result does not pass by carrying
// matching coordinates.
void expectNear(const DV_Vector& a, const DV_Vector& b, const char* what, double tol = 1e-6) {
    EXPECT_TRUE(a.valid) << what;
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

// Distance between two angles modulo a full turn; for a = 2π - 0.1 and b = 0 it gives 0.1.
double angleDiff(double a, double b) {
    return std::fabs(std::remainder(a - b, 2.0 * kPi));
}

struct Seg {
    DV_Vector a, b;
};

// Start and end of a child; for a line they are its two ends.
Seg segOf(const DV_Entity* e) {
    return {e->startPoint(), e->endPoint()};
}

// Tip and pointing direction of an arrow head.
struct Arrow {
    DV_Vector tip;
    double dir;
};

// The tip is corner 0 and the base is the midpoint of corners 1 and 2, so dir is the angle from
// base to tip. A child that is not a DV_Solid gives an invalid tip.
Arrow arrowOf(const DV_Entity* e) {
    const auto* s = dynamic_cast<const DV_Solid*>(e);
    if (!s)
        return {DV_Vector(false), 0.0};
    const DV_Vector base = (s->getCorner(1) + s->getCorner(2)) * 0.5;
    return {s->getCorner(0), base.angleTo(s->getCorner(0))};
}

// Entity types of the children in container order; the ordered type lists in the tests rely on
// this.
std::vector<int> typesOf(const DV_EntityContainer& c) {
    std::vector<int> t;
    for (const DV_Entity* e : c)
        t.push_back(e->entityType());
    return t;
}

// The first MText child, or null when the dimension has no label.
const DV_MText* labelOf(const DV_EntityContainer& c) {
    for (const DV_Entity* e : c)
        if (e->entityType() == DV2::EntityMText)
            return static_cast<const DV_MText*>(e);
    return nullptr;
}

bool finiteBox(const DV_Entity& e) {
    return std::isfinite(e.getMin().x) && std::isfinite(e.getMin().y) && std::isfinite(e.getMax().x) &&
           std::isfinite(e.getMax().y);
}

// Bounding boxes must be finite. For atomic children, end points are checked too, but only when
// they are valid.
bool allChildrenFinite(const DV_EntityContainer& c) {
    for (const DV_Entity* e : c) {
        if (!finiteBox(*e))
            return false;
        if (e->isAtomic()) {
            const DV_Vector s = e->startPoint(), t = e->endPoint();
            if ((s.valid && !(std::isfinite(s.x) && std::isfinite(s.y))) ||
                (t.valid && !(std::isfinite(t.x) && std::isfinite(t.y))))
                return false;
        }
    }
    return true;
}

// Short names so the expected child orders below fit on one line.
constexpr int L = DV2::EntityLine;
constexpr int S = DV2::EntitySolid;
constexpr int T = DV2::EntityMText;
constexpr int A = DV2::EntityArc;

class DimensionTest : public ::testing::Test {
public:
    // Runs once for every parameterised suite deriving from this fixture. The empty-path guard
    // makes only the first run write the font file and register it.
    static void SetUpTestSuite() {
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
        if (!fontPath.isEmpty())
            return;
        // Static, so the folder and the font file in it outlive every suite that reads the font.
        static QTemporaryDir fontDir;
        ASSERT_TRUE(fontDir.isValid());
        fontPath = fontDir.path() + QStringLiteral("/Digits.cxf");
        QFile f(fontPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(digitFont());
        f.close();
        // Registers the digit font under fontPath, the path $DIMTXSTY refers to in SetUp.
        DV_FontList::instance()->addFont(new DV_Font(fontPath, true));
    }

    void SetUp() override {
        // A new graphic for every test, so variables written by one test cannot reach the next.
        g = std::make_unique<DV_Graphic>();
        // Clears all variables, so every test sees the defaults the dimensions write on their
        // first update unless it adds a value itself.
        g->clearVariables();
        // Unit 4 is the one whose defaults MissingSizeTest expects to be the millimetre sizes 2.5
        // and 0.625.
        g->setUnit(4);
        g->addVariable("$DIMTXSTY", fontPath, 7);
        // Per the strip cases, bit 8 removes trailing zeros, so 10 is shown as "10" and not
        // "10.0000". Integer variables use code 70 and doubles code 40 throughout this file.
        g->addVariable("$DIMZIN", 8, 70);
        g->addVariable("$DIMTIH", 0, 70); // labels along the line unless a test says otherwise
    }

    // The dimension is added to the graphic and the raw pointer is returned; the tests never
    // delete it. With update false, no children are built and middleOfText stays as given.
    template <class D, class E> D* make(const DV_DimensionData& d, const E& e, bool update = true) {
        auto* dim = new D(g.get(), d, e);
        g->addEntity(dim);
        if (update)
            dim->update();
        return dim;
    }

    DV_DimAligned* aligned(DV_Vector e1, DV_Vector e2, DV_Vector def, const QString& text = QString()) {
        // The middle of text is invalid, so the label position is chosen by the first update.
        DV_DimensionData d(def, DV_Vector(false), 1, 1, 1, 1.0, text, "standard", 0.0);
        return make<DV_DimAligned>(d, DV_DimAlignedData(e1, e2));
    }

    // angle is the direction along which the two points are measured; oblique is passed through
    // and read back by getOblique.
    DV_DimLinear* linear(DV_Vector e1, DV_Vector e2, DV_Vector def, double angle, double oblique = 0.0) {
        DV_DimensionData d(def, DV_Vector(false), 1, 1, 1, 1.0, "", "standard", 0.0);
        return make<DV_DimLinear>(d, DV_DimLinearData(e1, e2, angle, oblique));
    }

    // p0 is the definition point; p1 to p4 are the angular data. In the tests, p1-p2 and p0-p3 lie
    // on the two measured lines and p4 is the arc point, whose distance from the crossing becomes
    // the radius.
    DV_DimAngular* angular(DV_Vector p0, DV_Vector p1, DV_Vector p2, DV_Vector p3, DV_Vector p4) {
        DV_DimensionData d(p0, DV_Vector(false), 1, 1, 1, 1.0, "", "standard", 0.0);
        return make<DV_DimAngular>(d, DV_DimAngularData(p1, p2, p3, p4));
    }

    template <class D, class E> D* circular(DV_Vector common, DV_Vector point) {
        DV_DimensionData d(common, DV_Vector(false), 1, 1, 1, 1.0, "", "standard", 0.0);
        // The shared point becomes the definition point and point becomes definition point 2. The
        // leader starts at 3.0, which ScaleScalesTheLeader expects to double.
        return make<D>(d, E(point, 3.0));
    }

    // Shared by all suites, so the font is written and registered once per test program.
    static QString fontPath;
    std::unique_ptr<DV_Graphic> g;
};

QString DimensionTest::fontPath;

// ---- zero suppression ----

struct StripCase {
    const char* name;
    const char* in;
    // Suppression bits as read by the strip functions; the cases pin down what each combination
    // does.
    int bits;
    const char* out;
};

class StripLengthTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripLengthTest, Strips) {
    const StripCase& c = GetParam();
    EXPECT_EQ(DV_Dimension::stripLengthZeros(QString::fromUtf8(c.in), c.bits), QString::fromUtf8(c.out));
}

// For lengths, 8 removes trailing zeros, 4 removes the leading zero, 12 does both and 1 removes
// nothing. The zero value keeps one digit, and "1200" keeps its zeros because they are not after a
// separator.
INSTANTIATE_TEST_SUITE_P(Cases, StripLengthTest,
                         ::testing::Values(StripCase{"trailing", "12.5000", 8, "12.5"},
                                           StripCase{"trailingToWhole", "12.000", 8, "12"},
                                           StripCase{"leadingOnly", "0.500", 4, ".500"},
                                           StripCase{"both", "0.500", 12, ".5"},
                                           StripCase{"zeroKeepsOneDigit", "0.000", 12, "0"},
                                           StripCase{"oneMeansNone", "12.500", 1, "12.500"},
                                           StripCase{"singleCharacter", "0", 12, "0"},
                                           StripCase{"commaSeparator", "1,500", 8, "1,5"},
                                           StripCase{"noSeparatorKeepsTrailing", "1200", 8, "1200"}),
                         [](const auto& info) { return std::string(info.param.name); });

class StripAngleTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripAngleTest, Strips) {
    const StripCase& c = GetParam();
    EXPECT_EQ(DV_Dimension::stripAngleZeros(QString::fromUtf8(c.in), c.bits), QString::fromUtf8(c.out));
}

// For angles, 2 removes trailing zeros, 1 removes leading zeros, 3 does both and 0 nothing. "05°"
// stays as it is because a leading zero is only removed before a separator. The degree sign is
// kept.
INSTANTIATE_TEST_SUITE_P(Cases, StripAngleTest,
                         ::testing::Values(StripCase{"trailing", "45.500°", 2, "45.5°"},
                                           StripCase{"trailingToWhole", "45.000°", 2, "45°"},
                                           StripCase{"both", "0.50°", 3, ".5°"},
                                           StripCase{"none", "0.50°", 0, "0.50°"},
                                           StripCase{"leadingNeedsPoint", "05°", 1, "05°"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- labels ----

struct LabelCase {
    const char* name;
    const char* text;
    const char* shown;
};

class DimensionLabelTest : public DimensionTest, public ::testing::WithParamInterface<LabelCase> {};

// getLabel(true) gives the resolved text and getLabel(false) the stored template, and the MText
// child shows the resolved one.
TEST_P(DimensionLabelTest, TemplateResolves) {
    const LabelCase& c = GetParam();
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5}, QString::fromUtf8(c.text));
    EXPECT_EQ(d->getLabel(true), QString::fromUtf8(c.shown));
    EXPECT_EQ(d->getLabel(false), QString::fromUtf8(c.text));
    ASSERT_NE(labelOf(*d), nullptr);
    EXPECT_EQ(labelOf(*d)->getText(), QString::fromUtf8(c.shown));
}

// A single blank hides the number, an empty text shows the measure, and every "<>" is replaced:
// "R<> x <>" becomes "R10 x 10".
INSTANTIATE_TEST_SUITE_P(Cases, DimensionLabelTest,
                         ::testing::Values(LabelCase{"blankShowsNothing", " ", ""},
                                           LabelCase{"emptyShowsMeasure", "", "10"},
                                           LabelCase{"twice", "R<> x <>", "R10 x 10"},
                                           LabelCase{"noPlaceholder", "ABC", "ABC"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
    const char* name;
    // dsep holds a character code; 44 gives the comma in "12,5".
    int lunit, dec, zin, dsep;
    double lfac;
    double distance;
    const char* shown;
};

class LengthFormatTest : public DimensionTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(LengthFormatTest, Formats) {
    const FormatCase& c = GetParam();
    g->addVariable("$DIMLUNIT", c.lunit, 70);
    g->addVariable("$DIMDEC", c.dec, 70);
    g->addVariable("$DIMZIN", c.zin, 70);
    g->addVariable("$DIMDSEP", c.dsep, 70);
    g->addVariable("$DIMLFAC", c.lfac, 40);
    // The definition point stands straight above the second point, so the measured distance is
    // exactly c.distance.
    DV_DimAligned* d = aligned({0, 0}, {c.distance, 0}, {c.distance, 5});
    EXPECT_EQ(d->getMeasuredLabel(), QString::fromUtf8(c.shown));
}

// Worked: lengthFactor gives 12.5 × 2 = 25 at two decimals, "25.00", and trailing suppression
// makes "25". leadingAndTrailing turns 0.5 at three decimals, "0.500", into ".5".
// unknownUnitIsDecimal rounds 3.24 to "3.2".
INSTANTIATE_TEST_SUITE_P(Cases, LengthFormatTest,
                         ::testing::Values(FormatCase{"commaSeparator", 2, 4, 8, 44, 1.0, 12.5, "12,5"},
                                           FormatCase{"noSuppression", 2, 4, 1, 0, 1.0, 12.5, "12.5000"},
                                           FormatCase{"leadingAndTrailing", 2, 3, 12, 0, 1.0, 0.5, ".5"},
                                           FormatCase{"lengthFactor", 2, 2, 8, 0, 2.0, 12.5, "25"},
                                           FormatCase{"unknownUnitIsDecimal", 9, 1, 1, 0, 1.0, 3.24, "3.2"},
                                           FormatCase{"precisionZero", 2, 0, 1, 0, 1.0, 7.4, "7"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a parent there are no drawing variables, so the label falls back to the plain number
// "12.5".
TEST_F(DimensionTest, LabelWithoutDrawingUsesPlainNumber) {
    DV_DimensionData d(DV_Vector(10, 5), DV_Vector(false), 1, 1, 1, 1.0, "", "", 0.0);
    DV_DimAligned dim(nullptr, d, DV_DimAlignedData(DV_Vector(0, 0), DV_Vector(12.5, 0)));
    EXPECT_EQ(dim.getMeasuredLabel(), QString("12.5"));
    // Every size reads 1 without a drawing: the tick size wins over arrow heads.
    dim.update();
    // No solids means ticks were drawn instead of arrows, yet the dimension still has children.
    const auto types = typesOf(dim);
    EXPECT_EQ(std::count(types.begin(), types.end(), S), 0);
    EXPECT_GT(types.size(), 0u);
}

// The measure is the distance between the two points, 20. "D<>" resolves to "D20" with nothing put
// before the number.
TEST_F(DimensionTest, DiametricLabelHasNoSign) {
    auto* d = circular<DV_DimDiametric, DV_DimDiametricData>({0, 0}, {20, 0});
    EXPECT_EQ(d->getLabel(true), QString("20"));
    d->setLabel("D<>");
    // setLabel changes only the record; update rebuilds the label child from it.
    d->update();
    EXPECT_EQ(labelOf(*d)->getText(), QString("D20"));
}

// ---- drawing variables ----

struct SizeCase {
    const char* name;
    int unit;
    const char* key;
    // The value expected in the graphic after the first update, with the unit in place.
    double stored;
};

class MissingSizeTest : public DimensionTest, public ::testing::WithParamInterface<SizeCase> {};

// With the variable removed, building one dimension must write the unit's default back into the
// graphic.
TEST_P(MissingSizeTest, FirstUpdateAddsTheDefault) {
    const SizeCase& c = GetParam();
    g->setUnit(c.unit);
    g->removeVariable(c.key);
    aligned({0, 0}, {10, 0}, {10, 5});
    EXPECT_NEAR(g->getVariableDouble(c.key, -1.0), c.stored, 1e-12);
}

// The inch arrow is the millimetre size converted, 2.5 / 25.4 ≈ 0.0984. The scale is 1 in both
// units.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingSizeTest,
    ::testing::Values(SizeCase{"arrowMm", 4, "$DIMASZ", 2.5}, SizeCase{"arrowInch", 1, "$DIMASZ", 2.5 / 25.4},
                      SizeCase{"scaleMm", 4, "$DIMSCALE", 1.0}, SizeCase{"scaleInch", 1, "$DIMSCALE", 1.0},
                      SizeCase{"gapMm", 4, "$DIMGAP", 0.625}, SizeCase{"tickMm", 4, "$DIMTSZ", 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored $DIMASZ is used by the dimension and is not overwritten by a default.
TEST_F(DimensionTest, StoredSizeIsKept) {
    g->addVariable("$DIMASZ", 4.0, 40);
    DV_DimAligned* d = aligned({0, 0}, {20, 0}, {20, 5});
    EXPECT_DOUBLE_EQ(d->arrowSize(), 4.0);
    EXPECT_DOUBLE_EQ(g->getVariableDouble("$DIMASZ", 0.0), 4.0);
}

struct FlagCase {
    const char* name;
    const char* key;
    int stored;
    bool on;
    // The integer expected in the graphic after the dimension has read the flag.
    int after;
};

class FlagVariableTest : public DimensionTest, public ::testing::WithParamInterface<FlagCase> {};

// The key decides which accessor is read: $DIMTIH goes through textInsideHorizontal and any other
// key through fixedExtLengthOn.
TEST_P(FlagVariableTest, ReadsAndNormalises) {
    const FlagCase& c = GetParam();
    g->addVariable(c.key, c.stored, 70);
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    const bool on = QString(c.key) == "$DIMTIH" ? d->textInsideHorizontal() : d->fixedExtLengthOn();
    EXPECT_EQ(on, c.on);
    EXPECT_EQ(g->getVariableInt(c.key, -99), c.after);
}

// A nonzero $DIMTIH reads as on and is stored back as 1. $DIMFXLON is on only for 1, and 2 is left
// stored as it was.
INSTANTIATE_TEST_SUITE_P(Cases, FlagVariableTest,
                         ::testing::Values(FlagCase{"tihThreeIsOn", "$DIMTIH", 3, true, 1},
                                           FlagCase{"tihZeroStaysOff", "$DIMTIH", 0, false, 0},
                                           FlagCase{"fxlonTwoIsOff", "$DIMFXLON", 2, false, 2},
                                           FlagCase{"fxlonOne", "$DIMFXLON", 1, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Children 0 and 2 are the first extension line and the dimension line, as the child order of
// AlignedBuildsExtensionLinesLineLabelAndArrows shows.
TEST_F(DimensionTest, ColourAndWidthVariablesMakeThePens) {
    // $DIMCLRD 1 gives the dimension line red 255 and green 0, $DIMCLRE 256 gives extension lines
    // a by-layer colour, and $DIMLWD 50 gives Width050.
    g->addVariable("$DIMCLRD", 1, 70);
    g->addVariable("$DIMCLRE", 256, 70);
    g->addVariable("$DIMLWD", 50, 70);
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    const DV_Pen ext = d->entityAt(0)->getPen();
    EXPECT_TRUE(ext.getColor().isByLayer());
    EXPECT_EQ(ext.getLineType(), DV2::LineByBlock);
    const DV_Pen dim = d->entityAt(2)->getPen();
    EXPECT_EQ(dim.getColor().red(), 255);
    EXPECT_EQ(dim.getColor().green(), 0);
    EXPECT_EQ(dim.getWidth(), DV2::Width050);
    const DV_Pen text = labelOf(*d)->getPen();
    EXPECT_TRUE(text.getColor().isByBlock());
    EXPECT_EQ(text.getLineType(), DV2::SolidLine);
    EXPECT_EQ(text.getWidth(), DV2::WidthByBlock);
    // No child carries a layer of its own.
    for (const DV_Entity* e : *d)
        EXPECT_EQ(e->getLayer(), nullptr);
}

// ---- aligned ----

TEST_F(DimensionTest, AlignedBuildsExtensionLinesLineLabelAndArrows) {
    // Extension lines go from the points plus the offset, y = 0.625, up to the line plus the
    // overshoot, 5 + 1.25 = 6.25. The label centre sits at x = 5 and y = 5 + 1.25 + 0.625 = 6.875.
    // The arrows point outward, angle π at the left end and 0 at the right.
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    ASSERT_EQ(typesOf(*d), (std::vector<int>{L, L, L, T, S, S}));
    expectNear(segOf(d->entityAt(0)).a, {0, kO}, "ext1 start");
    expectNear(segOf(d->entityAt(0)).b, {0, 5 + kX}, "ext1 end");
    expectNear(segOf(d->entityAt(1)).a, {10, kO}, "ext2 start");
    expectNear(segOf(d->entityAt(1)).b, {10, 5 + kX}, "ext2 end");
    expectNear(segOf(d->entityAt(2)).a, {0, 5}, "line start");
    expectNear(segOf(d->entityAt(2)).b, {10, 5}, "line end");
    EXPECT_EQ(labelOf(*d)->getText(), QString("10"));
    expectNear(d->getMiddleOfText(), {5, 5 + kH / 2 + kG}, "label position");
    expectNear(labelOf(*d)->getTransformOffset(), {5, 5 + kH / 2 + kG}, "label offset");
    const Arrow a1 = arrowOf(d->entityAt(4)), a2 = arrowOf(d->entityAt(5));
    expectNear(a1.tip, {0, 5}, "arrow 1 tip");
    EXPECT_NEAR(angleDiff(a1.dir, kPi), 0.0, 1e-9);
    expectNear(a2.tip, {10, 5}, "arrow 2 tip");
    EXPECT_NEAR(angleDiff(a2.dir, 0.0), 0.0, 1e-9);
}

struct ArrowSideCase {
    const char* name;
    double length;
    bool outside;
};

class ArrowSideTest : public DimensionTest, public ::testing::WithParamInterface<ArrowSideCase> {};

TEST_P(ArrowSideTest, ShortDimensionsPutArrowsOutside) {
    const ArrowSideCase& c = GetParam();
    // A blank label takes the text out of the choice, so only the length decides the arrow side.
    DV_DimAligned* d = aligned({0, 0}, {c.length, 0}, {c.length, 5}, " ");
    const Seg line = segOf(d->entityAt(2));
    // Outside arrows extend the line by 2 × kA = 5 at each end and flip both arrows to point
    // inward. A length of 6 gets this, while 7 keeps the arrows inside.
    const double grow = c.outside ? 2 * kA : 0.0;
    expectNear(line.a, {-grow, 5}, "line start");
    expectNear(line.b, {c.length + grow, 5}, "line end");
    const Arrow a1 = arrowOf(d->entityAt(4));
    EXPECT_NEAR(angleDiff(a1.dir, c.outside ? 0.0 : kPi), 0.0, 1e-9);
    const Arrow a2 = arrowOf(d->entityAt(5));
    EXPECT_NEAR(angleDiff(a2.dir, c.outside ? kPi : 0.0), 0.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrowSideTest,
                         ::testing::Values(ArrowSideCase{"sixIsOutside", 6.0, true},
                                           ArrowSideCase{"sevenIsInside", 7.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A length of 1 with the label "1", whose digit box is wider than the line.
TEST_F(DimensionTest, WideLabelStandsPastTheEnd) {
    DV_DimAligned* d = aligned({0, 0}, {1, 0}, {1, 5});
    const DV_MText* label = labelOf(*d);
    ASSERT_NE(label, nullptr);
    const double w = label->getTextWidth();
    ASSERT_GT(w, 1.0);
    const DV_Vector centre(0.5, 5 + kH / 2 + kG);
    expectNear(d->getMiddleOfText(), centre, "kept centre");
    // The record keeps the centre (0.5, 6.875), but the drawn label shifts right so its left edge
    // lands kG past the far end. Its centre x is 0.5 + w/2 + 0.5 + kG = 1 + kG + w/2.
    expectNear(label->getTransformOffset(), centre + DV_Vector(w / 2 + 0.5 + kG, 0), "moved label");
}

TEST_F(DimensionTest, ValidLabelPositionIsKeptUnlessAutoText) {
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    // A valid middle of text is used as given on a plain update.
    d->setMiddleOfText(DV_Vector(3, 20));
    d->update();
    expectNear(labelOf(*d)->getTransformOffset(), {3, 20}, "kept");
    // update(true) discards the stored position and places the label again automatically.
    d->update(true);
    expectNear(d->getMiddleOfText(), {5, 5 + kH / 2 + kG}, "re-placed");
}

TEST_F(DimensionTest, ReadableLabelOnALeftwardLine) {
    // Measured right to left: the label turns upright and goes to the other side.
    DV_DimAligned* d = aligned({10, 0}, {0, 0}, {0, -5});
    const DV_MText* label = labelOf(*d);
    EXPECT_NEAR(angleDiff(label->getTransformAngle(), 0.0), 0.0, 1e-9);
    expectNear(d->getMiddleOfText(), {5, -5 + kH / 2 + kG}, "label above the line");
}

struct TickCase {
    const char* name;
    double tsz;
    int solids;
};

class TickTest : public DimensionTest, public ::testing::WithParamInterface<TickCase> {};

// A $DIMTSZ of 0.01 or more draws tick lines instead of the two arrow solids, and the child count
// stays at six.
TEST_P(TickTest, TickSizeChoosesTicksOrArrows) {
    const TickCase& c = GetParam();
    g->addVariable("$DIMTSZ", c.tsz, 40);
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    const auto t = typesOf(*d);
    EXPECT_EQ(std::count(t.begin(), t.end(), S), c.solids);
    if (c.solids == 0) {
        ASSERT_EQ(t.size(), 6u);
        // Both ticks parallel, through the ends of the dimension line.
        for (int i : {4, 5}) {
            const Seg s = segOf(d->entityAt(i));
            const DV_Vector mid = (s.a + s.b) * 0.5;
            // Each tick is centred on one end of the dimension line and is 2 × tsz long.
            expectNear(mid, i == 4 ? DV_Vector(0, 5) : DV_Vector(10, 5), "tick centre");
            EXPECT_NEAR(s.a.distanceTo(s.b), 2 * c.tsz, 1e-9);
            // The angle 5π/4 from a to b is the usual 45-degree slash, drawn the same way at both
            // ends.
            EXPECT_NEAR(angleDiff(s.a.angleTo(s.b), kPi + kPi / 4), 0.0, 1e-9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TickTest,
                         ::testing::Values(TickCase{"belowLimitArrows", 0.009, 2},
                                           TickCase{"atLimitTicks", 0.01, 0}, TickCase{"bigTicks", 1.0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- horizontal label ----

TEST_F(DimensionTest, HorizontalLabelCutsTheLine) {
    // Turns on horizontal labels, which move the label onto the dimension line. The children
    // become extension lines, arrows, two line pieces and then the text.
    g->addVariable("$DIMTIH", 1, 70);
    DV_DimAligned* d = aligned({0, 0}, {40, 0}, {40, 5});
    ASSERT_EQ(typesOf(*d), (std::vector<int>{L, L, S, S, L, L, T}));
    const DV_MText* label = labelOf(*d);
    const double w = label->getSize().x;
    ASSERT_GT(w, 0.0);
    // The label centre sits on the line at the midpoint (20, 5).
    expectNear(label->getTransformOffset(), {20, 5}, "label on the line");
    EXPECT_NEAR(angleDiff(arrowOf(d->entityAt(2)).dir, kPi), 0.0, 1e-9);
    EXPECT_NEAR(angleDiff(arrowOf(d->entityAt(3)).dir, 0.0), 0.0, 1e-9);
    expectNear(segOf(d->entityAt(4)).a, {0, 5}, "piece 1 start");
    // The line is cut around the label with a gap kG on each side: the first piece ends at 20 -
    // w/2 - 0.625.
    expectNear(segOf(d->entityAt(4)).b, {20 - w / 2 - kG, 5}, "piece 1 end");
    expectNear(segOf(d->entityAt(5)).a, {20 + w / 2 + kG, 5}, "piece 2 start");
    expectNear(segOf(d->entityAt(5)).b, {40, 5}, "piece 2 end");
}

TEST_F(DimensionTest, HorizontalLabelAwayFromLineKeepsItWhole) {
    g->addVariable("$DIMTIH", 1, 70);
    DV_DimAligned* d = aligned({0, 0}, {40, 0}, {40, 5});
    // Moving the label off the line leaves one whole dimension line, so there is one line child
    // fewer.
    d->setMiddleOfText(DV_Vector(20, 30));
    d->update();
    ASSERT_EQ(typesOf(*d), (std::vector<int>{L, L, S, S, L, T}));
    expectNear(segOf(d->entityAt(4)).a, {0, 5}, "whole line start");
    expectNear(segOf(d->entityAt(4)).b, {40, 5}, "whole line end");
}

TEST_F(DimensionTest, HorizontalLabelOnShortLineGoesOutside) {
    g->addVariable("$DIMTIH", 1, 70);
    DV_DimAligned* d = aligned({0, 0}, {2, 0}, {2, 5});
    ASSERT_EQ(typesOf(*d), (std::vector<int>{L, L, S, S, L, L, T}));
    // Arrows point inward from outside; stubs instead of the line.
    EXPECT_NEAR(angleDiff(arrowOf(d->entityAt(2)).dir, 0.0), 0.0, 1e-9);
    expectNear(segOf(d->entityAt(4)).a, {-2 * kA, 5}, "stub 1");
    expectNear(segOf(d->entityAt(5)).a, {2 + 2 * kA, 5}, "stub 2");
    const DV_MText* label = labelOf(*d);
    const double w = label->getSize().x;
    // f is the label width with its gaps. The label centre is f/2 beyond x = 1 + 2kA + 1 = 7, the
    // end of stub 2, so its gap starts where the stub ends.
    const double f = w + 2 * kG;
    EXPECT_GT(f, 2.0);
    expectNear(label->getTransformOffset(), {1 + f / 2 + 2 * kA + 1, 5}, "label past the end");
    // The automatic position is written back to the record.
    expectNear(d->getMiddleOfText(), label->getTransformOffset(), "position written back");
}

// ---- fixed extension length ----

struct FixedCase {
    const char* name;
    bool linearKind;
    double e;
    // Expected start y of both extension lines; the end is always e + kX.
    double startY;
};

class FixedExtensionTest : public DimensionTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedExtensionTest, ExtensionLineStart) {
    const FixedCase& c = GetParam();
    // Turns on fixed extension lines of length 1.
    g->addVariable("$DIMFXLON", 1, 70);
    g->addVariable("$DIMFXL", 1.0, 40);
    DV_Dimension* d = c.linearKind ? static_cast<DV_Dimension*>(linear({0, 0}, {10, 0}, {0, c.e}, 0.0))
                                   : aligned({0, 0}, {10, 0}, {10, c.e});
    // Finds the vertical line child whose two ends both lie at x = 10k. If none is found it
    // returns invalid points, which expectNear then reports.
    const auto ext = [&](int k) {
        for (const DV_Entity* e : *d) {
            const Seg s = segOf(e);
            if (e->entityType() == L && std::fabs(s.a.x - 10.0 * k) < 1e-9 &&
                std::fabs(s.b.x - 10.0 * k) < 1e-9)
                return s;
        }
        return Seg{DV_Vector(false), DV_Vector(false)};
    };
    for (int k : {0, 1}) {
        const Seg s = ext(k);
        expectNear(s.a, {10.0 * k, c.startY}, "start");
        expectNear(s.b, {10.0 * k, c.e + kX}, "end");
    }
}

// With e = 5 the lines start 1 below the dimension line, at 4. With e = 1.2 the start 0.2 would
// come before the offset, so aligned starts at kO and linear at the point itself, 0.
INSTANTIATE_TEST_SUITE_P(Cases, FixedExtensionTest,
                         ::testing::Values(FixedCase{"alignedLong", false, 5.0, 4.0},
                                           FixedCase{"alignedShort", false, 1.2, kO},
                                           FixedCase{"linearLong", true, 5.0, 4.0},
                                           FixedCase{"linearShort", true, 1.2, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- linear ----

TEST_F(DimensionTest, LinearProjectsOnItsDirection) {
    // At angle 0 only the x difference is measured, 10. The line runs at y = 10 from x = 0 to 10,
    // and the second extension line rises from 3 + kO. The child order starts with the line and
    // ends with the extension lines.
    DV_DimLinear* d = linear({0, 0}, {10, 3}, {0, 10}, 0.0);
    ASSERT_EQ(typesOf(*d), (std::vector<int>{L, T, S, S, L, L}));
    expectNear(segOf(d->entityAt(0)).a, {0, 10}, "line start");
    expectNear(segOf(d->entityAt(0)).b, {10, 10}, "line end");
    EXPECT_EQ(labelOf(*d)->getText(), QString("10"));
    expectNear(segOf(d->entityAt(5)).a, {10, 3 + kO}, "ext2 start");
    expectNear(segOf(d->entityAt(5)).b, {10, 10 + kX}, "ext2 end");
    expectNear(segOf(d->entityAt(4)).a, {0, kO}, "ext1 start");
}

TEST_F(DimensionTest, LinearVerticalDirection) {
    // At π/2 only the y difference counts, 8. The line is drawn at x = -5 from y = 0 to 8.
    DV_DimLinear* d = linear({0, 0}, {10, 8}, {-5, 0}, kHalfPi);
    EXPECT_EQ(d->getMeasuredLabel(), QString("8"));
    expectNear(segOf(d->entityAt(0)).a, {-5, 0}, "line start");
    expectNear(segOf(d->entityAt(0)).b, {-5, 8}, "line end");
    // Readable: the label of an upward line reads from the right.
    EXPECT_NEAR(angleDiff(labelOf(*d)->getTransformAngle(), kHalfPi), 0.0, 1e-9);
}

TEST_F(DimensionTest, LinearWithPointsOnTheLineStandsExtensionsPerpendicular) {
    // Both points lie on the dimension line itself, so there is no direction from point to line.
    // The extension lines still stand perpendicular, from 10.625 up to 11.25.
    DV_DimLinear* d = linear({0, 10}, {10, 10}, {5, 10}, 0.0);
    const Seg e1 = segOf(d->entityAt(4)), e2 = segOf(d->entityAt(5));
    expectNear(e1.a, {0, 10 + kO}, "ext1 start");
    expectNear(e1.b, {0, 10 + kX}, "ext1 end");
    expectNear(e2.a, {10, 10 + kO}, "ext2 start");
    EXPECT_TRUE(allChildrenFinite(*d));
}

// A negative angle is stored turned into [0, 2π): -π/2 becomes 3π/2.
TEST_F(DimensionTest, LinearSetAngleNormalises) {
    DV_DimLinear* d = linear({0, 0}, {10, 3}, {0, 10}, 0.0);
    d->setAngle(-kHalfPi);
    EXPECT_NEAR(d->getAngle(), 3 * kHalfPi, 1e-12);
}

// ---- radial and diametric ----

TEST_F(DimensionTest, RadialInsideArrow) {
    // For a radius of 10 the arrow sits on the circle pointing outward. The line ends at the
    // circle, and the label is centred over its middle at (5, 1.875).
    auto* d = circular<DV_DimRadial, DV_DimRadialData>({0, 0}, {10, 0});
    ASSERT_EQ(typesOf(*d), (std::vector<int>{S, L, T}));
    const Arrow a = arrowOf(d->entityAt(0));
    expectNear(a.tip, {10, 0}, "tip on the circle");
    EXPECT_NEAR(angleDiff(a.dir, 0.0), 0.0, 1e-9);
    expectNear(segOf(d->entityAt(1)).b, {10, 0}, "line to the circle");
    expectNear(d->getMiddleOfText(), {5, kH / 2 + kG}, "label over the middle");
    EXPECT_EQ(labelOf(*d)->getText(), QString("10"));
}

// A circle of radius 2 is too small inside. The arrow points back at the circle from outside, and
// the line runs to 2 + 2kA + w = 7 + w so the label fits near its outer end.
TEST_F(DimensionTest, RadialSmallCircleArrowFromOutside) {
    auto* d = circular<DV_DimRadial, DV_DimRadialData>({0, 0}, {2, 0});
    ASSERT_EQ(typesOf(*d), (std::vector<int>{S, L, T}));
    const double w = labelOf(*d)->getSize().x;
    ASSERT_GT(w, 0.0);
    const double len = 2 + 2 * kA + w;
    const Arrow a = arrowOf(d->entityAt(0));
    expectNear(a.tip, {2, 0}, "tip");
    EXPECT_NEAR(angleDiff(a.dir, kPi), 0.0, 1e-9);
    expectNear(segOf(d->entityAt(1)).b, {len, 0}, "long line");
    expectNear(d->getMiddleOfText(), {len - w / 2 - kA, kH / 2 + kG}, "label near the outer end");
}

TEST_F(DimensionTest, RadialLabelOnTheLeftIsTurnedUpright) {
    // A point to the left of the centre would give an upside-down label, so its angle is 0 and it
    // sits above the line at (-5, 1.875).
    auto* d = circular<DV_DimRadial, DV_DimRadialData>({0, 0}, {-10, 0});
    EXPECT_NEAR(angleDiff(labelOf(*d)->getTransformAngle(), 0.0), 0.0, 1e-9);
    expectNear(d->getMiddleOfText(), {-5, kH / 2 + kG}, "label above");
}

TEST_F(DimensionTest, RadialWithTicksHasNoArrow) {
    // With ticks on, a radial dimension draws no arrow and has only its line and label.
    g->addVariable("$DIMTSZ", 1.0, 40);
    auto* d = circular<DV_DimRadial, DV_DimRadialData>({0, 0}, {10, 0});
    EXPECT_EQ(typesOf(*d), (std::vector<int>{L, T}));
}

// The line spans from one defining point to the other, and the label is the full distance, 20.
TEST_F(DimensionTest, DiametricSpansTheDiameter) {
    auto* d = circular<DV_DimDiametric, DV_DimDiametricData>({-10, 0}, {10, 0});
    ASSERT_EQ(typesOf(*d), (std::vector<int>{L, T, S, S}));
    expectNear(segOf(d->entityAt(0)).a, {-10, 0}, "near end");
    expectNear(segOf(d->entityAt(0)).b, {10, 0}, "far end");
    EXPECT_EQ(d->getMeasuredLabel(), QString("20"));
}

// ---- angular ----

TEST_F(DimensionTest, AngularRightAngle) {
    // The lines y = 0 and x = 0 cross at the origin. The radius is |p4| = √50 ≈ 7.071, sweeping
    // from angle 0 to π/2.
    DV_DimAngular* d = angular({0, 20}, {10, 0}, {20, 0}, {0, 10}, {5, 5});
    expectNear(d->getCentre(), {0, 0}, "centre");
    expectNear(d->centerPoint(), {0, 0}, "centre point");
    EXPECT_NEAR(d->getRadius(), std::sqrt(50.0), 1e-9);
    EXPECT_NEAR(d->getAngle1(), 0.0, 1e-9);
    EXPECT_NEAR(d->getAngle2(), kHalfPi, 1e-9);
    EXPECT_NEAR(d->getMeasuredAngle(), kHalfPi, 1e-9);
    ASSERT_EQ(typesOf(*d), (std::vector<int>{L, L, A, S, S, T}));
    const double r = std::sqrt(50.0);
    // The extension lines run from the points toward the centre, from 10 - kO = 9.375 down to r -
    // kX ≈ 5.821, because the arc lies inside the defining points.
    expectNear(segOf(d->entityAt(0)).a, {10 - kO, 0}, "ext1 start");
    expectNear(segOf(d->entityAt(0)).b, {r - kX, 0}, "ext1 end");
    expectNear(segOf(d->entityAt(1)).a, {0, 10 - kO}, "ext2 start");
    expectNear(segOf(d->entityAt(1)).b, {0, r - kX}, "ext2 end");
    expectNear(arrowOf(d->entityAt(3)).tip, {r, 0}, "arrow 1 tip");
    expectNear(arrowOf(d->entityAt(4)).tip, {0, r}, "arrow 2 tip");
    // Inside: each arrow comes along the arc from one arrow length inside it.
    const DV_Vector q1 = DV_Vector::polar(r, kA / r);
    EXPECT_NEAR(angleDiff(arrowOf(d->entityAt(3)).dir, q1.angleTo(DV_Vector(r, 0))), 0.0, 1e-9);
    EXPECT_EQ(labelOf(*d)->getText(), QString::fromUtf8("90°"));
    // The label has vertical alignment 2, and its offset is the arc midpoint at 45 degrees pushed
    // out by kG.
    EXPECT_EQ(labelOf(*d)->getVAlign(), 2);
    const DV_Vector m = DV_Vector::polar(r, kPi / 4);
    expectNear(labelOf(*d)->getTransformOffset(), m + DV_Vector::polar(kG, kPi / 4), "label outside the arc");
}

TEST_F(DimensionTest, AngularSmallArcArrowsAreTangent) {
    // An arc of radius √2 is short. The arrow at (√2, 0) points along π/2 and the one at (0, √2)
    // along 0, both tangent to the arc.
    DV_DimAngular* d = angular({0, 20}, {10, 0}, {20, 0}, {0, 10}, {1, 1});
    const double r = std::sqrt(2.0);
    const Arrow a1 = arrowOf(d->entityAt(3)), a2 = arrowOf(d->entityAt(4));
    expectNear(a1.tip, {r, 0}, "tip 1");
    EXPECT_NEAR(angleDiff(a1.dir, kHalfPi), 0.0, 1e-9);
    expectNear(a2.tip, {0, r}, "tip 2");
    EXPECT_NEAR(angleDiff(a2.dir, 0.0), 0.0, 1e-9);
}

struct AngleUnitCase {
    const char* name;
    int aunit, adec, azin, dsep;
    const char* shown;
};

class AngleLabelTest : public DimensionTest, public ::testing::WithParamInterface<AngleUnitCase> {};

TEST_P(AngleLabelTest, Formats) {
    const AngleUnitCase& c = GetParam();
    g->addVariable("$DIMAUNIT", c.aunit, 70);
    g->addVariable("$DIMADEC", c.adec, 70);
    g->addVariable("$DIMAZIN", c.azin, 70);
    g->addVariable("$DIMDSEP", c.dsep, 70);
    // 45 degrees.
    DV_DimAngular* d = angular({0, 0}, {10, 0}, {0, 0}, {10, 10}, {8, 3});
    EXPECT_NEAR(d->getMeasuredAngle(), kPi / 4, 1e-12);
    EXPECT_EQ(d->getMeasuredLabel(), QString::fromUtf8(c.shown));
}

// π/4 is 50 gradians, shown with one decimal and a comma as "50,0g", and 0.785 radians at three
// decimals. $DIMAZIN 2 strips "45.000°" to "45°", and the unknown unit 7 falls back to degrees.
INSTANTIATE_TEST_SUITE_P(Cases, AngleLabelTest,
                         ::testing::Values(AngleUnitCase{"degrees", 0, 0, 0, 0, "45°"},
                                           AngleUnitCase{"degreesTrailingStripped", 0, 3, 2, 0, "45°"},
                                           AngleUnitCase{"degreesKeepZeros", 0, 2, 0, 0, "45.00°"},
                                           AngleUnitCase{"gradiansComma", 2, 1, 0, 44, "50,0g"},
                                           AngleUnitCase{"radians", 3, 3, 0, 0, "0.785r"},
                                           AngleUnitCase{"unknownIsDegrees", 7, 0, 0, 0, "45°"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SectorCase {
    const char* name;
    DV_Vector p0, p1, p2, p3, p4;
    double measured; // negative: not checked
};

class AngularSectorTest : public DimensionTest, public ::testing::WithParamInterface<SectorCase> {};

// Whatever sector p4 picks, the arc from angle1 to angle2 must contain p4, its sweep must equal
// the measured angle, and its radius must be p4's distance from the centre.
TEST_P(AngularSectorTest, ArcRunsThroughTheArcPointAndKeepsTheRecord) {
    const SectorCase& c = GetParam();
    DV_DimAngular* d = angular(c.p0, c.p1, c.p2, c.p3, c.p4);
    ASSERT_TRUE(d->getCentre().valid);
    const double sweep = DV_Math::getAngleDifference(d->getAngle1(), d->getAngle2());
    EXPECT_NEAR(angleDiff(sweep, d->getMeasuredAngle()), 0.0, 1e-9);
    if (c.measured >= 0.0) {
        EXPECT_NEAR(d->getMeasuredAngle(), c.measured, 1e-9);
    }
    EXPECT_TRUE(DV_Math::isAngleBetween(d->getCentre().angleTo(c.p4), d->getAngle1(), d->getAngle2(), false));
    EXPECT_NEAR(d->getRadius(), d->getCentre().distanceTo(c.p4), 1e-12);
    // Every defining point stays exactly as given, whatever the orientation did.
    EXPECT_EQ(d->getDefinitionPoint(), c.p0);
    EXPECT_EQ(d->getDefinitionPoint1(), c.p1);
    EXPECT_EQ(d->getDefinitionPoint2(), c.p2);
    EXPECT_EQ(d->getDefinitionPoint3(), c.p3);
    EXPECT_EQ(d->getDefinitionPoint4(), c.p4);
    EXPECT_TRUE(allChildrenFinite(*d));
    // The arc is the fourth child from the end, as in the order L, L, A, S, S, T.
    const auto* arc = dynamic_cast<const DV_Arc*>(d->entityAt(int(d->count()) - 4));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->getData().radius, d->getRadius(), 1e-12);
}

// p4 in each quadrant around the crossing picks the sector. (5, 5), (-5, 5) and (5, -5) give 90
// degrees, while (-5, -5) gives 270. The oblique case is not measured.
INSTANTIATE_TEST_SUITE_P(
    Cases, AngularSectorTest,
    ::testing::Values(SectorCase{"firstSector", {0, 20}, {10, 0}, {20, 0}, {0, 10}, {5, 5}, kHalfPi},
                      // Lines drawn toward the crossing: the far side reads the reflex angle.
                      SectorCase{"oppositeSector", {0, 20}, {10, 0}, {20, 0}, {0, 10}, {-5, -5}, 3 * kHalfPi},
                      SectorCase{"sideSector", {0, 20}, {10, 0}, {20, 0}, {0, 10}, {-5, 5}, kHalfPi},
                      SectorCase{"otherSideSector", {0, 20}, {10, 0}, {20, 0}, {0, 10}, {5, -5}, kHalfPi},
                      SectorCase{"linesPointingAway", {0, 10}, {20, 0}, {10, 0}, {0, 20}, {-5, -5}, kHalfPi},
                      SectorCase{"obliqueLines", {1, 1}, {5, 0}, {0, 0}, {4, 3}, {6, 2}, -1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- degenerate input ----

struct DegenerateCase {
    const char* name;
    std::function<DV_Dimension*(DimensionTest&)> make;
    // Expected child count after update(true), or -1 when only finiteness is checked.
    int children; // -1: any number
};

class DegenerateTest : public DimensionTest, public ::testing::WithParamInterface<DegenerateCase> {};

// The dimension is rebuilt and transformed, and no child may gain a non-finite box or end point,
// nor the label a "nan".
TEST_P(DegenerateTest, NoCrashNoNaN) {
    const DegenerateCase& c = GetParam();
    DV_Dimension* d = c.make(*this);
    ASSERT_NE(d, nullptr);
    d->update(true);
    if (c.children >= 0) {
        EXPECT_EQ(int(d->count()), c.children);
    }
    EXPECT_TRUE(allChildrenFinite(*d));
    EXPECT_FALSE(d->getLabel(true).contains("nan", Qt::CaseInsensitive));
    d->rotate(DV_Vector(1, 1), 0.5);
    d->scale(DV_Vector(0, 0), DV_Vector(2, 2));
    d->mirror(DV_Vector(0, 0), DV_Vector(0, 1));
    EXPECT_TRUE(allChildrenFinite(*d));
}

// An invalid extension point and the three angular cases with no usable crossing must build no
// children at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, DegenerateTest,
    ::testing::Values(DegenerateCase{"alignedZeroLength",
                                     [](DimensionTest& t) -> DV_Dimension* {
                                         return t.aligned({5, 5}, {5, 5}, {5, 10});
                                     },
                                     -1},
                      DegenerateCase{"alignedDefinitionOnPoint",
                                     [](DimensionTest& t) -> DV_Dimension* {
                                         return t.aligned({0, 0}, {10, 0}, {10, 0});
                                     },
                                     -1},
                      DegenerateCase{"alignedAllCoincident",
                                     [](DimensionTest& t) -> DV_Dimension* {
                                         return t.aligned({1, 1}, {1, 1}, {1, 1});
                                     },
                                     -1},
                      DegenerateCase{"alignedInvalidPoint",
                                     [](DimensionTest& t) -> DV_Dimension* {
                                         return t.aligned(DV_Vector(false), {1, 1}, {1, 5});
                                     },
                                     0},
                      DegenerateCase{"linearZeroLength",
                                     [](DimensionTest& t) -> DV_Dimension* {
                                         return t.linear({3, 3}, {3, 3}, {3, 3}, 0.0);
                                     },
                                     -1},
                      DegenerateCase{"angularParallel",
                                     [](DimensionTest& t) -> DV_Dimension* {
                                         return t.angular({0, 5}, {10, 0}, {0, 0}, {10, 5}, {3, 3});
                                     },
                                     0},
                      DegenerateCase{"angularSameLine",
                                     [](DimensionTest& t) -> DV_Dimension* {
                                         return t.angular({20, 0}, {10, 0}, {0, 0}, {30, 0}, {3, 3});
                                     },
                                     0},
                      DegenerateCase{"angularCoincidentPoints",
                                     [](DimensionTest& t) -> DV_Dimension* {
                                         return t.angular({0, 20}, {10, 0}, {10, 0}, {0, 10}, {5, 5});
                                     },
                                     0},
                      DegenerateCase{"angularArcPointOnCentre",
                                     [](DimensionTest& t) -> DV_Dimension* {
                                         return t.angular({0, 20}, {10, 0}, {20, 0}, {0, 10}, {0, 0});
                                     },
                                     -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DimensionTest, AngularParallelHasNoCentre) {
    // p1-p2 lies on y = 0 and p3-p0 on y = 5, which are parallel, so there is no centre and
    // nothing is drawn.
    DV_DimAngular* d = angular({0, 5}, {10, 0}, {0, 0}, {10, 5}, {3, 3});
    EXPECT_FALSE(d->getCentre().valid);
    EXPECT_EQ(d->count(), 0u);
}

TEST_F(DimensionTest, RadialCoincidentPoints) {
    // Centre and point coincide: the radius is 0 and the label reads "0".
    auto* d = circular<DV_DimRadial, DV_DimRadialData>({4, 4}, {4, 4});
    EXPECT_TRUE(allChildrenFinite(*d));
    EXPECT_EQ(d->getMeasuredLabel(), QString("0"));
}

TEST_F(DimensionTest, UndoneDimensionHasNoChildren) {
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    ASSERT_GT(d->count(), 0u);
    // An undone dimension drops all its children on the next update.
    d->setFlag(DV2::FlagUndone);
    d->update();
    EXPECT_EQ(d->count(), 0u);
}

// ---- grips ----

TEST_F(DimensionTest, AlignedDefinitionGripKeepsItPerpendicular) {
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    // Only the move across the measured edge is kept: the -4 along it is dropped, so (10, 5) goes
    // to (10, 8).
    d->moveReferencePoint(DV_Vector(10, 5), DV_Vector(-4, 3));
    expectNear(d->getDefinitionPoint(), {10, 8}, "moved along the perpendicular");
    // Dragged across the edge: the line goes to the other side.
    d->moveReferencePoint(DV_Vector(10, 8), DV_Vector(0, -10));
    expectNear(d->getDefinitionPoint(), {10, -2}, "other side");
}

TEST_F(DimensionTest, AlignedExtensionGripTurnsAndScales) {
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    // Grabbing point 1 moves it while point 2 stays as the pivot. The length goes from 10 to 20,
    // so the definition's offset of 5 from the pivot doubles to 10.
    d->moveReferencePoint(DV_Vector(0, 0), DV_Vector(-10, 0));
    expectNear(d->getExtensionPoint1(), {-10, 0}, "grabbed point");
    expectNear(d->getExtensionPoint2(), {10, 0}, "pivot");
    // The whole dimension scales about the pivot: the line's distance doubles too.
    expectNear(d->getDefinitionPoint(), {10, 10}, "definition follows");
    EXPECT_EQ(d->getMeasuredLabel(), QString("20"));
    // Turning the grabbed point about the pivot turns the dimension.
    d->moveReferencePoint(DV_Vector(-10, 0), DV_Vector(20, 20));
    expectNear(d->getExtensionPoint1(), {10, 20}, "turned");
    expectNear(d->getDefinitionPoint(), {20, 0}, "definition turned with it");
}

TEST_F(DimensionTest, UnmatchedGripChangesNothing) {
    DV_DimLinear* d = linear({0, 0}, {10, 3}, {0, 10}, 0.0);
    const DV_Entity* first = d->entityAt(0);
    // The point (50, 50) is no grip, so the first child is still the same object: the dimension
    // was not rebuilt.
    d->moveReferencePoint(DV_Vector(50, 50), DV_Vector(1, 1));
    EXPECT_EQ(d->entityAt(0), first) << "no update";
    expectNear(d->getExtensionPoint1(), {0, 0}, "unchanged");
}

TEST_F(DimensionTest, LinearLabelGripKeepsPosition) {
    DV_DimLinear* d = linear({0, 0}, {10, 3}, {0, 10}, 0.0);
    const DV_Vector m = d->getMiddleOfText();
    // The label grip moves the middle of text by the offset, and the update that follows keeps the
    // new place.
    d->moveReferencePoint(m, DV_Vector(2, 7));
    expectNear(d->getMiddleOfText(), m + DV_Vector(2, 7), "label moved");
    expectNear(labelOf(*d)->getTransformOffset(), m + DV_Vector(2, 7), "and stays");
}

TEST_F(DimensionTest, RadialGripKeepsTheRadius) {
    auto* d = circular<DV_DimRadial, DV_DimRadialData>({0, 0}, {10, 0});
    // The target (0, 20) only gives a direction; the point stays at radius 10, at (0, 10).
    d->moveReferencePoint(DV_Vector(10, 0), DV_Vector(-10, 20));
    expectNear(d->getDefinitionPoint2(), {0, 10}, "on the circle");
}

TEST_F(DimensionTest, DiametricGripTurnsAboutTheMiddle) {
    auto* d = circular<DV_DimDiametric, DV_DimDiametricData>({-10, 0}, {10, 0});
    // The target (0, 5) sets the direction from the middle (0, 0). The grabbed end goes to radius
    // 10 there, and the other end goes to the opposite side.
    d->moveReferencePoint(DV_Vector(10, 0), DV_Vector(-10, 5));
    expectNear(d->getDefinitionPoint2(), {0, 10}, "grabbed end");
    expectNear(d->getDefinitionPoint(), {0, -10}, "other end");
}

TEST_F(DimensionTest, LinearStretchMovesOnlyPointsInTheWindow) {
    DV_DimLinear* d = linear({0, 0}, {10, 3}, {0, 10}, 0.0);
    d->setMiddleOfText(DV_Vector(2, 30));
    // Only the second extension point (10, 3) lies in the window, so only it moves by (5, 0). The
    // measure becomes 15, and the moved-off label goes back to the midpoint (7.5, 11.875).
    d->stretch(DV_Vector(8, -1), DV_Vector(12, 4), DV_Vector(5, 0));
    expectNear(d->getExtensionPoint2(), {15, 3}, "moved");
    expectNear(d->getExtensionPoint1(), {0, 0}, "kept");
    expectNear(d->getDefinitionPoint(), {0, 10}, "definition kept");
    EXPECT_EQ(d->getMeasuredLabel(), QString("15"));
    expectNear(d->getMiddleOfText(), {7.5, 10 + kH / 2 + kG}, "label placed afresh");
}

TEST_F(DimensionTest, AlignedStretchKeepsSideAndDistance) {
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, -5});
    // Point 2 goes to the left of point 1: the edge turns round, the line stays 5 away on
    // the side where it was.
    d->stretch(DV_Vector(9, -1), DV_Vector(11, 1), DV_Vector(-20, 0));
    expectNear(d->getExtensionPoint2(), {-10, 0}, "moved");
    expectNear(d->getDefinitionPoint(), {-10, 5}, "same side of the edge");
    EXPECT_EQ(d->getMeasuredLabel(), QString("10"));
}

TEST_F(DimensionTest, StretchOverTheWholeDimensionMovesIt) {
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    // A window around the whole dimension moves every point, like move.
    d->stretch(DV_Vector(-50, -50), DV_Vector(50, 50), DV_Vector(1, 2));
    expectNear(d->getExtensionPoint1(), {1, 2}, "moved");
    expectNear(d->getDefinitionPoint(), {11, 7}, "moved");
}

TEST_F(DimensionTest, ReferencePointsPerKind) {
    DV_DimAligned* a = aligned({0, 0}, {10, 0}, {10, 5});
    // The aligned dimension has four grips; the nearest to (9, 1) is point 2 at distance √2.
    EXPECT_EQ(a->referencePoints().size(), 4u);
    double dist = 0.0;
    expectNear(a->closestReferencePoint(DV_Vector(9, 1), &dist), {10, 0}, "nearest grip");
    EXPECT_NEAR(dist, std::sqrt(2.0), 1e-12);
    EXPECT_TRUE(a->hasEndpointInWindow(DV_Vector(-1, -1), DV_Vector(1, 1)));
    EXPECT_FALSE(a->hasEndpointInWindow(DV_Vector(4, 4), DV_Vector(6, 6)));
    // Nothing is selected, so no selected grip can be found.
    EXPECT_FALSE(a->closestSelectedReferencePoint(DV_Vector(9, 1)).valid) << "not selected";

    auto* r = circular<DV_DimRadial, DV_DimRadialData>({0, 0}, {10, 0});
    const DV_VectorSolutions rp = r->referencePoints();
    // A radial dimension has three grips, the point on the circle first and the centre second.
    ASSERT_EQ(rp.size(), 3u);
    expectNear(rp.get(0), {10, 0}, "point on the circle first");
    expectNear(rp.get(1), {0, 0}, "centre");

    DV_DimAngular* g2 = angular({0, 20}, {10, 0}, {20, 0}, {0, 10}, {5, 5});
    // An angular dimension offers no grip to catch.
    EXPECT_FALSE(g2->closestReferencePoint(DV_Vector(0, 0)).valid) << "no grips";
}

// ---- transformations ----

TEST_F(DimensionTest, TinyRotationAlignedIgnoredLinearApplied) {
    DV_DimAligned* a = aligned({0, 0}, {10, 0}, {10, 5});
    const DV_Entity* firstA = a->entityAt(0);
    // A rotation of 1e-11 leaves the aligned dimension untouched: same first child and stored
    // angle still 0.
    a->rotate(DV_Vector(0, 0), 1e-11);
    EXPECT_EQ(a->entityAt(0), firstA) << "aligned: no update";
    EXPECT_EQ(a->getData().angle, 0.0);

    DV_DimLinear* l = linear({0, 0}, {10, 3}, {0, 10}, 0.0);
    const DV_Entity* firstL = l->entityAt(0);
    // The linear dimension applies the same tiny turn. Its angle becomes 1e-11 and (10, 3) rises
    // by about 10 × 1e-11.
    l->rotate(DV_Vector(0, 0), 1e-11);
    EXPECT_NE(l->entityAt(0), firstL) << "linear: updated";
    EXPECT_NEAR(l->getAngle(), 1e-11, 1e-15);
    EXPECT_NEAR(l->getExtensionPoint2().y, 3.0 + 10.0 * 1e-11, 1e-13);
}

TEST_F(DimensionTest, LinearMirrorTurnsTheDirection) {
    DV_DimLinear* d = linear({0, 0}, {10, 3}, {0, 10}, kPi / 6, 0.25);
    // Mirroring in the y axis turns the direction π/6 into π - π/6, and the oblique value stays
    // 0.25.
    d->mirror(DV_Vector(0, 0), DV_Vector(0, 1));
    EXPECT_NEAR(angleDiff(d->getAngle(), kPi - kPi / 6), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(d->getOblique(), 0.25);
}

TEST_F(DimensionTest, InvalidLabelPositionStaysAutomaticThroughTransforms) {
    DV_DimensionData data(DV_Vector(10, 5), DV_Vector(false), 1, 1, 1, 1.0, "", "", 0.0);
    auto* d = make<DV_DimAligned>(data, DV_DimAlignedData(DV_Vector(0, 0), DV_Vector(10, 0)), false);
    // The transforms update, which places the label: check the record before that.
    d->DV_Dimension::rotate(DV_Vector(3, 3), 1.0);
    d->DV_Dimension::mirror(DV_Vector(0, 0), DV_Vector(1, 1));
    d->DV_Dimension::scale(DV_Vector(0, 0), DV_Vector(2, 2));
    d->DV_Dimension::move(DV_Vector(1, 1));
    EXPECT_FALSE(d->getMiddleOfText().valid);
}

// Applies a transformation and its inverse; the definition records must come back.
struct RoundTrip {
    const char* name;
    std::function<void(DV_Entity&)> forth;
    std::function<void(DV_Entity&)> back;
};

// Each backward step undoes its forward step: move by the negated vector, rotate by the negated
// angle, scale by the reciprocal factors, and mirror in the same axis again.
const RoundTrip kTrips[] = {
    {"move", [](DV_Entity& e) { e.move(DV_Vector(3, -4)); }, [](DV_Entity& e) { e.move(DV_Vector(-3, 4)); }},
    {"rotate", [](DV_Entity& e) { e.rotate(DV_Vector(2, 1), 0.7); },
     [](DV_Entity& e) { e.rotate(DV_Vector(2, 1), -0.7); }},
    {"scale", [](DV_Entity& e) { e.scale(DV_Vector(1, 1), DV_Vector(2, 3)); },
     [](DV_Entity& e) { e.scale(DV_Vector(1, 1), DV_Vector(0.5, 1.0 / 3.0)); }},
    {"mirror", [](DV_Entity& e) { e.mirror(DV_Vector(0, 0), DV_Vector(1, 2)); },
     [](DV_Entity& e) { e.mirror(DV_Vector(0, 0), DV_Vector(1, 2)); }},
};

struct Snapshot {
    std::vector<DV_Vector> points;
    // Compared with angleDiff, so 0 and 2π count as equal.
    std::vector<double> numbers; // angles, compared modulo a turn
    int children = 0;
};

// Collects the common record, then the points and numbers of the concrete kind, found by
// dynamic_cast.
Snapshot snap(const DV_Dimension& d) {
    Snapshot s;
    s.points = {d.getData().definitionPoint, d.getData().middleOfText};
    s.numbers = {d.getData().angle};
    s.children = int(d.count());
    if (auto* a = dynamic_cast<const DV_DimAligned*>(&d)) {
        s.points.push_back(a->getExtensionPoint1());
        s.points.push_back(a->getExtensionPoint2());
    } else if (auto* l = dynamic_cast<const DV_DimLinear*>(&d)) {
        s.points.push_back(l->getExtensionPoint1());
        s.points.push_back(l->getExtensionPoint2());
        s.numbers.push_back(l->getAngle());
        s.numbers.push_back(l->getOblique());
    } else if (auto* r = dynamic_cast<const DV_DimRadial*>(&d)) {
        s.points.push_back(r->getDefinitionPoint2());
    } else if (auto* m = dynamic_cast<const DV_DimDiametric*>(&d)) {
        s.points.push_back(m->getDefinitionPoint2());
    } else if (auto* g = dynamic_cast<const DV_DimAngular*>(&d)) {
        s.points.insert(s.points.end(), {g->getDefinitionPoint1(), g->getDefinitionPoint2(),
                                         g->getDefinitionPoint3(), g->getDefinitionPoint4()});
        s.numbers.push_back(g->getMeasuredAngle());
    }
    return s;
}

void expectSame(const Snapshot& a, const Snapshot& b, const std::string& what) {
    // ASSERT so the index loops below never run past the shorter list.
    ASSERT_EQ(a.points.size(), b.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_EQ(a.points[i].valid, b.points[i].valid) << what << " point " << i;
        EXPECT_NEAR(a.points[i].x, b.points[i].x, 1e-9) << what << " point " << i;
        EXPECT_NEAR(a.points[i].y, b.points[i].y, 1e-9) << what << " point " << i;
    }
    for (std::size_t i = 0; i < a.numbers.size(); ++i)
        EXPECT_NEAR(angleDiff(a.numbers[i], b.numbers[i]), 0.0, 1e-9) << what << " number " << i;
    EXPECT_EQ(a.children, b.children) << what;
}

TEST_F(DimensionTest, TransformRoundTripsKeepEveryKind) {
    std::vector<DV_Dimension*> dims = {
        aligned({0, 0}, {10, 0}, {10, 5}),
        linear({0, 0}, {10, 3}, {0, 10}, 0.3, 0.2),
        circular<DV_DimRadial, DV_DimRadialData>({1, 1}, {11, 1}),
        circular<DV_DimDiametric, DV_DimDiametricData>({-10, 0}, {10, 0}),
        angular({0, 20}, {10, 0}, {20, 0}, {0, 10}, {5, 5}),
    };
    // Each dimension goes through all four round trips one after another, so each trip starts from
    // the state the last one left.
    for (DV_Dimension* d : dims) {
        for (const RoundTrip& t : kTrips) {
            const Snapshot before = snap(*d);
            t.forth(*d);
            t.back(*d);
            expectSame(before, snap(*d), std::string(t.name) + " of type " + std::to_string(d->entityType()));
            EXPECT_TRUE(allChildrenFinite(*d));
        }
    }
}

TEST_F(DimensionTest, MoveCarriesTheChildren) {
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    // Every child and the label move by (100, 50); the dimension line now starts at (100, 55).
    d->move(DV_Vector(100, 50));
    expectNear(segOf(d->entityAt(2)).a, {100, 55}, "line start");
    expectNear(d->getMiddleOfText(), {105, 55 + kH / 2 + kG}, "label");
    EXPECT_NEAR(d->getMin().x, 100 - 0.0, 1.0);
}

TEST_F(DimensionTest, RotateAddsToTheStoredAngle) {
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    // The turn is added to the stored angle 0 and kept in [0, 2π) as 3π/2. Point 2 (10, 0) turns
    // to (0, -10).
    d->rotate(DV_Vector(0, 0), -kHalfPi);
    EXPECT_NEAR(d->getData().angle, 3 * kHalfPi, 1e-12);
    expectNear(d->getExtensionPoint2(), {0, -10}, "turned");
}

TEST_F(DimensionTest, ScaleScalesTheLeader) {
    auto* d = circular<DV_DimRadial, DV_DimRadialData>({0, 0}, {10, 0});
    // The leader 3 doubles to 6 under the factors (2, 5), and the point (10, 0) becomes (20, 0).
    d->scale(DV_Vector(0, 0), DV_Vector(2, 5));
    EXPECT_DOUBLE_EQ(d->getLeader(), 6.0);
    expectNear(d->getDefinitionPoint2(), {20, 0}, "scaled point");
}

TEST_F(DimensionTest, AlignDefinitionPoint) {
    DV_DimensionData data(DV_Vector(3, 5), DV_Vector(false), 1, 1, 1, 1.0, "", "", 0.0);
    auto* d = make<DV_DimAligned>(data, DV_DimAlignedData(DV_Vector(0, 0), DV_Vector(10, 0)), false);
    // The definition point moves onto the perpendicular through point 2, keeping its distance of
    // 5: (3, 5) becomes (10, 5).
    d->alignDefinitionPoint();
    expectNear(d->getDefinitionPoint(), {10, 5}, "on the perpendicular through point 2");
}

// ---- copies, refresh, dump ----

TEST_F(DimensionTest, CloneCopiesRecordAndChildren) {
    DV_DimLinear* d = linear({0, 0}, {10, 3}, {0, 10}, 0.0, 0.4);
    // The clone is owned by the unique_ptr.
    std::unique_ptr<DV_DimLinear> c(static_cast<DV_DimLinear*>(d->clone()));
    // The clone gets a new id but keeps the entity id and the record, including the oblique value.
    EXPECT_NE(c->getId(), d->getId());
    EXPECT_EQ(c->getEntityId(), d->getEntityId());
    EXPECT_DOUBLE_EQ(c->getOblique(), 0.4);
    ASSERT_EQ(c->count(), d->count());
    for (unsigned i = 0; i < c->count(); ++i) {
        // The children are new objects, each with the clone as its parent.
        EXPECT_NE(c->entityAt(int(i)), d->entityAt(int(i)));
        EXPECT_EQ(c->entityAt(int(i))->getParent(), c.get());
    }
}

TEST_F(DimensionTest, ContainerRefreshUpdatesDimensions) {
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    d->setMiddleOfText(DV_Vector(50, 50));
    // Refreshing the graphic with true places the label again, as update(true) does.
    g->updateDimensions(true);
    expectNear(d->getMiddleOfText(), {5, 5 + kH / 2 + kG}, "re-placed by the refresh");
}

TEST_F(DimensionTest, DiagnosticDump) {
    DV_DimAligned* d = aligned({0, 0}, {10, 0}, {10, 5});
    std::ostringstream os;
    os << *d;
    // The dump of an aligned dimension starts with " DimAligned: (".
    EXPECT_EQ(os.str().rfind(" DimAligned: (", 0), 0u) << os.str();
    std::ostringstream any;
    // Printed through a DV_Entity reference, the output still names the aligned kind.
    any << static_cast<const DV_Entity&>(*d);
    EXPECT_NE(any.str().find("DimAligned"), std::string::npos);
}

} // namespace
