// Multi-line text: lines and columns, alignment, size modes, text on an arc, missing
// letters and the fallback font, barcodes and their caption, transformations, copies and
// references between texts by name.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_mtext.h"

namespace {

// A is 6 wide, B 4 wide, "-" 4 wide and flat; all letters sit on y = 0.
const char kMainFont[] = "# Name: MBlocks\n"
                         "[0041] A\nL 0,0,6,9\n\n"
                         "[0042] B\nL 0,0,4,9\n\n"
                         "[002D] -\nL 0,4,4,4\n";
// Only Z: stands in for the fallback face.
const char kFallbackFont[] = "# Name: MFallback\n"
                             "[005A] Z\nL 0,0,5,9\n";

// Name under which the barcode font is registered in SetUpTestSuite and the style given to barcode
// records, so a text with this style finds that font; the companion test also expects it copied as
// a style.
const QString kBarcodeFont = QStringLiteral("ITF-14");

// Compares x and y separately against an absolute tolerance; both must be within it.
bool nearVec(const DV_Vector& a, const DV_Vector& b, double tol = 1e-6) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}

// Start and end of every leaf, in tree order.
void collectLeaves(const DV_Entity* e, std::vector<DV_Vector>& out) {
    // A container adds no points of its own, only those of its children, depth first, so two trees
    // of the same shape give lists of equal length that match index by index.
    if (e->isContainer()) {
        for (const DV_Entity* c : *static_cast<const DV_EntityContainer*>(e))
            collectLeaves(c, out);
        return;
    }
    // Start before end, so each leaf adds exactly two points.
    out.push_back(e->startPoint());
    out.push_back(e->endPoint());
}

std::vector<DV_Vector> leaves(const DV_Entity* e) {
    std::vector<DV_Vector> out;
    collectLeaves(e, out);
    return out;
}

// Walks two levels: each direct child of the text is treated as a line container, and only its
// Insert children count as letters; other entity types and deeper nesting are skipped.
std::vector<const DV_Insert*> letters(const DV_MText& t) {
    std::vector<const DV_Insert*> out;
    for (const DV_Entity* line : t)
        for (const DV_Entity* e : *static_cast<const DV_EntityContainer*>(line))
            if (e->entityType() == DV2::EntityInsert)
                out.push_back(static_cast<const DV_Insert*>(e));
    return out;
}

// Writes both keys inside the /Appearance group; beginGroup and endGroup must pair so the keys
// land under that group and later writes are not prefixed by it.
void setFallbackSetting(int enabled, const QString& face) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/Appearance"));
    s->setCache(QStringLiteral("/useDefaultFontEnable"), enabled);
    s->setCache(QStringLiteral("/defaultLocalFont"), face);
    s->endGroup();
}

// Fonts are built once and kept in statics shared by every suite derived from this fixture; SetUp
// turns the fallback off before each test so a Missing case cannot carry its setting into later
// tests.
class MTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Runs before the guard, so every suite sets the debug level even when the fonts already
        // exist.
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR);
        // gtest calls SetUpTestSuite once per test suite, and each parameterised suite below is
        // its own suite with these same statics; without this guard the fonts would be created and
        // added to the font list again.
        if (mainFont)
            return;
        // Static so the directory, and the font files in it, outlive this function; a local
        // QTemporaryDir removes its contents when destroyed.
        static QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        mainPath = writeFont(dir, "MBlocks.cxf", kMainFont);
        fallbackPath = writeFont(dir, "MFallback.cxf", kFallbackFont);
        mainFont = new DV_Font(mainPath, true);
        DV_FontList::instance()->addFont(mainFont);
        fallbackFont = new DV_Font(fallbackPath, true);
        DV_FontList::instance()->addFont(fallbackFont);
        // The barcode font is built from its name rather than from a file path.
        barcodeFont = new DV_Font(kBarcodeFont, true);
        DV_FontList::instance()->addFont(barcodeFont);
        // One bar per character, 1 wide and 10 high, 2 apart; "!" cannot be encoded.
        DV_Font::sources().barcodeLetters = [](DV_Font& font, const QString& content) {
            if (content.contains(QLatin1Char('!')))
                return;
            QStringList lines;
            for (int i = 0; i < content.size(); ++i)
                lines << QStringLiteral("%1,0;%2,10").arg(2 * i).arg(2 * i + 1);
            font.setLetterText(content, lines);
            // With a scale of 1 the barcode tests can expect the raw bar coordinates as the text's
            // extent.
            font.setBarcodeScale(DV_Vector(1.0, 1.0));
        };
    }
    void SetUp() override { setFallbackSetting(0, QString()); }

    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
    // returning void; the file is closed and flushed when f leaves scope, before any font reads
    // it.
    static QString writeFont(QTemporaryDir& dir, const char* name, const char* text) {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    // Defaults give a top-left, horizontal, single-spaced line at height 9 in the main font; at
    // that height the 9-high letters of kMainFont keep their own units, so A spans x 0..6.
    static DV_MTextData record(const QString& text, double height = 9.0, double width = 1.0, int valign = 0,
                               int halign = 0, int direction = 0, double lineSpacing = 1.0) {
        DV_MTextData d(height, width, valign, halign, direction, 1, lineSpacing, text, mainPath);
        return d;
    }
    // update() must run before any geometry query: a newly constructed text holds no letters until
    // its first update.
    static std::unique_ptr<DV_MText> make(const DV_MTextData& d, DV_EntityContainer* parent = nullptr) {
        auto t = std::make_unique<DV_MText>(parent, d);
        t->update();
        return t;
    }

    static QString mainPath;
    static QString fallbackPath;
    static DV_Font* mainFont;
    static DV_Font* fallbackFont;
    static DV_Font* barcodeFont;
};

QString MTextTest::mainPath;
QString MTextTest::fallbackPath;
DV_Font* MTextTest::mainFont = nullptr;
DV_Font* MTextTest::fallbackFont = nullptr;
DV_Font* MTextTest::barcodeFont = nullptr;

// ---- lines, alignment and size modes ----

struct LayoutCase {
    const char* label;
    const char* text;
    double height, width;
    int valign, halign, direction;
    double lineSpacing;
    // Not a parameter of record(), so the test writes it into the record afterwards.
    int sizemode;
    // Expected corners of the whole text's bounding box.
    DV_Vector min, max;
    int lines;
    // Expected values of getTextWidth and getTextHeight, which need not equal the box size: the
    // vertical cases report the width of one column.
    double textWidth, textHeight;
};

class MTextLayout : public MTextTest, public ::testing::WithParamInterface<LayoutCase> {};

// Lays out one case and checks box, line count and measures; every letter must also have no valid
// pen of its own and no layer.
TEST_P(MTextLayout, BoxAndMeasures) {
    const LayoutCase& c = GetParam();
    DV_MTextData d = record(QString::fromUtf8(c.text), c.height, c.width, c.valign, c.halign, c.direction,
                            c.lineSpacing);
    d.sizemode = c.sizemode;
    auto t = make(d);
    EXPECT_TRUE(nearVec(t->getMin(), c.min)) << t->getMin().x << "," << t->getMin().y;
    EXPECT_TRUE(nearVec(t->getMax(), c.max)) << t->getMax().x << "," << t->getMax().y;
    EXPECT_EQ(t->getLineCount(), c.lines);
    EXPECT_NEAR(t->getTextWidth(), c.textWidth, 1e-6);
    EXPECT_NEAR(t->getTextHeight(), c.textHeight, 1e-6);
    for (const DV_Insert* l : letters(*t)) {
        EXPECT_FALSE(l->getPen().isValid()) << "letters take the text's pen";
        EXPECT_EQ(l->getLayer(), nullptr);
    }
}

// Fields are label, text, height, width, valign, halign, direction, line spacing, size mode, min,
// max, lines, text width and height. Worked numbers: TopLeft is 6 + 1 + 4 = 11; SizeMode4 is 3 + 1
// + 4 = 8; Space is 6 + 1 + 2.25 + 4 = 13.25; LineSpacing2 reaches y −27 = −(9 + 2 × 9); Vertical
// runs down 9 + 1 + 9 = 19; VerticalSpaceRunsDown 9 + 1 + 2.25 + 9 = 21.25; VerticalTwoColumns
// ends at 9 + 4 = 13.
INSTANTIATE_TEST_SUITE_P(
    MText, MTextLayout,
    ::testing::Values(
        // Size mode 3: B starts one letter spacing right of A's box (6 + 1).
        LayoutCase{"TopLeft", "AB", 9, 1, 0, 0, 0, 1, 3, {0, -9}, {11, 0}, 1, 11, 9},
        // Size mode 2 with a stroke font lays out like 3.
        LayoutCase{"SizeMode2Stroke", "AB", 9, 1, 0, 0, 0, 1, 2, {0, -9}, {11, 0}, 1, 11, 9},
        // Size mode 4: half the letter's advance, then the spacing before the next letter.
        LayoutCase{"SizeMode4", "AB", 9, 1, 0, 0, 0, 1, 4, {0, -9}, {8, 0}, 1, 8, 9},
        // Space: 2.25 x letter spacing.
        LayoutCase{"Space", "A B", 9, 1, 0, 0, 0, 1, 3, {0, -9}, {13.25, 0}, 1, 13.25, 9},
        // Spacing is divided by the width factor, then everything scaled by it.
        LayoutCase{"HalfHeightDoubleWidth", "AB", 4.5, 2, 0, 0, 0, 1, 3, {0, -4.5}, {21, 0}, 1, 21, 4.5},
        LayoutCase{"TwoLines", "AB\nA", 9, 1, 0, 0, 0, 1, 3, {0, -18}, {11, 0}, 2, 11, 18},
        LayoutCase{"LineSpacing2", "A\nB", 9, 1, 0, 0, 0, 2, 3, {0, -27}, {6, 0}, 2, 6, 27},
        LayoutCase{"Right", "AB", 9, 1, 0, 2, 0, 1, 3, {-11, -9}, {0, 0}, 1, 11, 9},
        LayoutCase{"Centre", "AB", 9, 1, 0, 1, 0, 1, 3, {-5.5, -9}, {5.5, 0}, 1, 11, 9},
        LayoutCase{"Middle", "AB", 9, 1, 1, 0, 0, 1, 3, {0, -4.5}, {11, 4.5}, 1, 11, 9},
        LayoutCase{"Bottom", "AB", 9, 1, 2, 0, 0, 1, 3, {0, 0}, {11, 9}, 1, 11, 9},
        LayoutCase{"BottomTwoLines", "A\nB", 9, 1, 2, 0, 0, 1, 3, {0, 0}, {6, 18}, 2, 6, 18},
        // The empty last line counts: the block is centred on two lines.
        LayoutCase{"TrailingBreakMiddle", "AB\n", 9, 1, 1, 0, 0, 1, 3, {0, 0}, {11, 9}, 2, 11, 18},
        // Columns: letters run down, centred on the first letter; the next column is 9 right.
        LayoutCase{"Vertical", "AB", 9, 1, 0, 0, 1, 1, 3, {0, -19}, {6, 0}, 1, 6, 9},
        LayoutCase{"VerticalTwoColumns", "A\nB", 9, 1, 0, 0, 1, 1, 3, {0, -9}, {13, 0}, 2, 6, 18},
        LayoutCase{"VerticalSpaceRunsDown", "A B", 9, 1, 0, 0, 1, 1, 3, {0, -21.25}, {6, 0}, 1, 6, 9}),
    [](const auto& info) { return std::string(info.param.label); });

// Even empty text keeps one line container, with no children; its height is still the text height,
// here 5.
TEST_F(MTextTest, EmptyTextHasOneEmptyLine) {
    auto t = make(record(QString(), 5.0));
    EXPECT_EQ(t->getLineCount(), 1);
    EXPECT_DOUBLE_EQ(t->getTextWidth(), 0.0);
    EXPECT_DOUBLE_EQ(t->getTextHeight(), 5.0);
    EXPECT_TRUE(letters(*t).empty());
    ASSERT_EQ(t->count(), 1u);
    EXPECT_EQ(t->entityAt(0)->count(), 0u);
}

// A style naming no registered font gives no letters at all, rather than letters from another
// face.
TEST_F(MTextTest, UnknownFontLeavesNoLetters) {
    DV_MTextData d = record(QStringLiteral("AB"));
    d.style = QStringLiteral("no such face at all");
    auto t = make(d);
    EXPECT_TRUE(letters(*t).empty());
}

// The longest line, "ABAB", holds 4 letters; the single space is in "A B".
TEST_F(MTextTest, MaxLettersPerLineIgnoresSpaces) {
    auto t = make(record(QStringLiteral("A B\nABAB")));
    EXPECT_EQ(t->getMaxLettersPerLine(), 4);
    EXPECT_EQ(t->countLines(), 2);
    EXPECT_EQ(t->countSpaces(), 1);
    EXPECT_EQ(t->countLettersMinusOne(), 5);
}

// Bottom alignment puts the box at y 0..18; after moving by (10, 20) two further updates must not
// shift it again, so the alignment offset is not added on each layout and the transform offset
// equals the move.
TEST_F(MTextTest, BottomAlignmentSurvivesRepeatedUpdatesAndPlacement) {
    auto t = make(record(QStringLiteral("A\nB"), 9, 1, 2));
    t->move(DV_Vector(10, 20));
    t->update();
    t->update();
    EXPECT_TRUE(nearVec(t->getMin(), DV_Vector(10, 20)));
    EXPECT_TRUE(nearVec(t->getTransformOffset(), DV_Vector(10, 20)));
}

// ---- text record rules ----

struct PrefixCase {
    const char* label;
    const char* text;
    // Text expected back from getText after setText.
    const char* stored;
    // Expected valign afterwards; the record starts at 0, so the kept cases show it unchanged.
    int valign;
};

class MTextPrefix : public MTextTest, public ::testing::WithParamInterface<PrefixCase> {};

// A leading "\A<n>;" is removed from the text and sets the vertical alignment; a prefix later in
// the text is kept as text.
TEST_P(MTextPrefix, SetTextStripsAlignmentPrefix) {
    const PrefixCase& c = GetParam();
    DV_MText t(nullptr, record(QStringLiteral("x"), 9, 1, 0));
    t.setText(QString::fromUtf8(c.text));
    EXPECT_EQ(t.getText(), QString::fromUtf8(c.stored));
    EXPECT_EQ(t.getVAlign(), c.valign);
}

// Mapping shown by the cases: \A0 gives valign 2, \A1 gives 1, \A2 gives 0; \A3 is not recognised
// and stays in the text.
INSTANTIATE_TEST_SUITE_P(MText, MTextPrefix,
                         ::testing::Values(PrefixCase{"A0", "\\A0;AB", "AB", 2},
                                           PrefixCase{"A1", "\\A1;AB", "AB", 1},
                                           PrefixCase{"A2", "\\A2;AB", "AB", 0},
                                           PrefixCase{"A3Kept", "\\A3;AB", "\\A3;AB", 0},
                                           PrefixCase{"NotAtStart", "X\\A1;", "X\\A1;", 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// Each case fits valign = (alignment − 1) / 3 and halign = (alignment − 1) % 3; alignment 5 gives
// 1 and 1, alignment 7 gives 2 and 0.
struct AlignCase {
    int alignment, valign, halign;
};

// gtest prints a parameter through a PrintTo found beside its type, so a failing case shows its
// three numbers instead of raw bytes.
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << "alignment " << c.alignment << " (valign " << c.valign << ", halign " << c.halign << ")";
}

class MTextAlignment : public MTextTest, public ::testing::WithParamInterface<AlignCase> {};

// Setting the combined alignment must split it into both parts and read back unchanged.
TEST_P(MTextAlignment, SetAndGetAgree) {
    const AlignCase& c = GetParam();
    DV_MText t(nullptr, record(QStringLiteral("A")));
    t.setAlignment(c.alignment);
    EXPECT_EQ(t.getVAlign(), c.valign);
    EXPECT_EQ(t.getHAlign(), c.halign);
    EXPECT_EQ(t.getAlignment(), c.alignment);
}

INSTANTIATE_TEST_SUITE_P(MText, MTextAlignment,
                         ::testing::Values(AlignCase{1, 0, 0}, AlignCase{2, 0, 1}, AlignCase{3, 0, 2},
                                           AlignCase{5, 1, 1}, AlignCase{7, 2, 0}, AlignCase{9, 2, 2}));

// A vertical alignment outside 0..2 makes getAlignment answer 1, the top-left value.
TEST_F(MTextTest, AlignmentOutOfRangeReadsTopLeft) {
    DV_MText t(nullptr, record(QStringLiteral("A")));
    t.setVAlign(3);
    EXPECT_EQ(t.getAlignment(), 1);
}

// The constructor overwrites the record's word spacing with 2.25 whatever was given, raises size
// mode 0 to 3, and starts with the barcode defaults checked below; none of these need an update.
TEST_F(MTextTest, ConstructorForcesWordSpacingAndRaisesLowSizeMode) {
    DV_MTextData d = record(QStringLiteral("A"));
    d.wordSpacing = 7.0;
    d.sizemode = 0;
    DV_MText t(nullptr, d);
    EXPECT_DOUBLE_EQ(t.getWordSpacing(), 2.25);
    EXPECT_EQ(t.getSizeMode(), 3);
    EXPECT_EQ(t.getEvaluationMode(), 0);
    EXPECT_TRUE(t.isWaitingForInput());
    EXPECT_DOUBLE_EQ(t.getBarcodeExtent(), 24.5);
    EXPECT_EQ(t.barcodeParams().style.sizeOption, 7);
    EXPECT_EQ(t.barcodeParams().style.pdfValueB, 3);
    EXPECT_TRUE(t.isEmpty()) << "no letters before the first update";
}

// ---- missing letters ----

struct MissingCase {
    const char* label;
    // Written as the useDefaultFontEnable setting together with the fallback font path.
    int fallbackSetting;
    // Whether Z should come from the fallback face rather than be replaced.
    bool fromFallback;
};

class Missing : public MTextTest, public ::testing::WithParamInterface<MissingCase> {};

// Z exists only in the fallback font. With the fallback on, the letter is Z taken from the
// fallback's letter list; with it off, it is U+FFFD taken from the main font's list. Either way
// the letter must have geometry and A still comes first.
TEST_P(Missing, LetterFromFallbackOrReplacement) {
    const MissingCase& c = GetParam();
    setFallbackSetting(c.fallbackSetting, fallbackPath);
    auto t = make(record(QStringLiteral("AZ")));
    const auto ls = letters(*t);
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[0]->getBlockName(), QStringLiteral("A"));
    if (c.fromFallback) {
        EXPECT_EQ(ls[1]->getBlockName(), QStringLiteral("Z"));
        EXPECT_EQ(ls[1]->getData().blockSource, fallbackFont->getLetterList());
    } else {
        EXPECT_EQ(ls[1]->getBlockName(), QString(QChar(0xFFFD)));
        EXPECT_EQ(ls[1]->getData().blockSource, mainFont->getLetterList());
    }
    EXPECT_GT(ls[1]->count(), 0u) << "the letter has geometry";
}

INSTANTIATE_TEST_SUITE_P(MText, Missing,
                         ::testing::Values(MissingCase{"FallbackOn", 1, true}, MissingCase{"FallbackOff", 0, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- text on an arc ----

struct ArcCase {
    const char* label;
    double diameter;
    bool reverse;
    int arcmode;
    // Fields are the circle's diameter, the direction, the arc mode, this radius and the expected
    // angle span.
    double centreRadius; // where the letters' box centres lie
    // Expected span in radians: the 11-unit line length over the radius used, 20 for diameter 40
    // in modes 0 and 1, 15.5 in mode 2, and 0.01 when the diameter is zero.
    double angleRange;
};

class Arc : public MTextTest, public ::testing::WithParamInterface<ArcCase> {};

// Lays "AB" on a circle and checks each letter's box centre for its distance from the origin and
// its angle.
TEST_P(Arc, LettersOnCircle) {
    const ArcCase& c = GetParam();
    DV_MText t(nullptr, record(QStringLiteral("AB")));
    DV_ArcLayout a;
    a.enable = true;
    a.diameter = c.diameter;
    a.isreverse = c.reverse;
    a.arcmode = c.arcmode;
    t.setLayoutBlock(a);
    t.update();

    const auto ls = letters(t);
    ASSERT_EQ(ls.size(), 2u);
    // The span is computed during update and written back into the layout block.
    EXPECT_NEAR(t.layoutBlock().angleRange, c.angleRange, 1e-9) << "recomputed and stored";
    // Line centre at x 5.5: A's centre is 2.5 before it, B's 3.5 after.
    const double k = c.angleRange / 11.0 * (c.reverse ? 1.0 : -1.0);
    // With the line centre at π/2, A lands at π/2 + 0.125 and B at π/2 − 0.175 in the
    // OuterClockwise case.
    const double expected[2] = {M_PI / 2 - 2.5 * k, M_PI / 2 + 3.5 * k};
    double angles[2];
    for (int i = 0; i < 2; ++i) {
        const DV_Vector centre = (ls[i]->getMin() + ls[i]->getMax()) * 0.5;
        EXPECT_NEAR(centre.magnitude(), c.centreRadius, 1e-6) << i;
        angles[i] = centre.angle();
        // remainder wraps the difference into −π..π, so equal directions match however many turns
        // apart; the zero-diameter span is 1100 radians.
        EXPECT_NEAR(std::remainder(angles[i] - expected[i], 2 * M_PI), 0.0, 1e-9) << i;
    }
    // Order is only checked below a half turn, since a wider span can wrap the angle and reverse
    // the plain comparison.
    if (c.angleRange < M_PI) {
        if (c.reverse)
            EXPECT_LT(angles[0], angles[1]) << "counter-clockwise";
        else
            EXPECT_GT(angles[0], angles[1]) << "clockwise";
    }
}

INSTANTIATE_TEST_SUITE_P(
    MText, Arc,
    ::testing::Values(
        // Letters turned outwards: 9 deep radially from r, so centres at r + 4.5.
        ArcCase{"OuterClockwise", 40, false, 0, 24.5, 11.0 / 20},
        ArcCase{"OuterCounterClockwise", 40, true, 0, 24.5, 11.0 / 20},
        ArcCase{"InnerMirrored", 40, false, 1, 15.5, 11.0 / 20},
        ArcCase{"OuterLessHalfThickness", 40, false, 2, 20.0, 11.0 / 15.5},
        ArcCase{"ZeroDiameter", 0, false, 0, 4.51, 11.0 / 0.01}),
    [](const auto& info) { return std::string(info.param.label); });

// A flat glyph still occupies the full 9-deep band: the dash's centre lies at 20 + 4.5 = 24.5,
// like a full-height letter's, with the reference angle set to 0.
TEST_F(MTextTest, ArcFlatGlyphCentredAcrossTheLine) {
    DV_MText t(nullptr, record(QStringLiteral("A-")));
    DV_ArcLayout a;
    a.enable = true;
    a.referenceAngle = 0.0;
    a.diameter = 40;
    t.setLayoutBlock(a);
    t.update();
    const auto ls = letters(t);
    ASSERT_EQ(ls.size(), 2u);
    // The dash stands at the middle of the 9-deep band, not at its inner edge.
    const DV_Vector centre = (ls[1]->getMin() + ls[1]->getMax()) * 0.5;
    EXPECT_NEAR(centre.magnitude(), 24.5, 1e-6);
}

// ---- transformations ----

struct TransformCase {
    const char* label;
    // Parameter a is the centre or offset, b the scale factors or the second mirror point, angle
    // the rotation or shear angle.
    int op; // 0 move, 1 rotate, 2 scale, 3 mirror, 4 shear
    DV_Vector a, b;
    double angle;
};

class MTextTransform : public MTextTest, public ::testing::WithParamInterface<TransformCase> {};

// Transforming a laid-out text moves its letters; laying it out again from its record and
// accumulated transform must give the same geometry.
TEST_P(MTextTransform, RelayoutEqualsTransformedLetters) {
    const TransformCase& c = GetParam();
    for (int valign = 0; valign < 3; ++valign) {
        auto t = make(record(QStringLiteral("AB\nBA-Z"), 5, 1.5, valign, 1));
        const std::vector<DV_Vector> before = leaves(t.get());
        switch (c.op) {
        case 0: t->move(c.a); break;
        case 1: t->rotate(c.a, c.angle); break;
        case 2: t->scale(c.a, c.b); break;
        case 3: t->mirror(c.a, c.b); break;
        case 4: t->shear(c.a, c.angle, 0.0); break;
        }
        const std::vector<DV_Vector> moved = leaves(t.get());
        // Rebuilds the letters from the record and the accumulated transform.
        t->update();
        const std::vector<DV_Vector> again = leaves(t.get());
        // Same number of points means relayout produced a tree of the same shape, so points
        // compare index by index.
        ASSERT_EQ(moved.size(), again.size());
        ASSERT_EQ(moved.size(), before.size());
        bool changed = false;
        for (std::size_t i = 0; i < moved.size(); ++i) {
            EXPECT_TRUE(nearVec(moved[i], again[i], 1e-6)) << "leaf point " << i << " valign " << valign;
            changed = changed || !nearVec(before[i], moved[i]);
        }
        // Guards against an operation that left every point in place, which would make the
        // comparison above pass trivially.
        EXPECT_TRUE(changed) << "the operation did something";
    }
}

INSTANTIATE_TEST_SUITE_P(
    MText, MTextTransform,
    ::testing::Values(TransformCase{"Move", 0, {7, -3}, {}, 0},
                      TransformCase{"Rotate", 1, {2, 1}, {}, 0.7},
                      TransformCase{"Scale", 2, {1, 1}, {2, 0.5}, 0},
                      // Length 1 but not the identity: it is a real scale.
                      TransformCase{"ScaleUnitLengthVector", 2, {0, 0}, {0.6, 0.8}, 0},
                      TransformCase{"Mirror", 3, {0, 0}, {1, 2}, 0},
                      TransformCase{"Shear", 4, {0, 0}, {}, 0.3}),
    [](const auto& info) { return std::string(info.param.label); });

// Factors of 1 and 1 must leave every point as it was, whatever the centre.
TEST_F(MTextTest, IdentityScaleChangesNothing) {
    auto t = make(record(QStringLiteral("AB")));
    const auto before = leaves(t.get());
    t->scale(DV_Vector(3, 4), DV_Vector(1, 1));
    const auto after = leaves(t.get());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(nearVec(before[i], after[i]));
}

// The only reference point is the placement: after moving by (3, 4) it is (3, 4), and from (6, 8)
// it is 5 away (a 3-4-5 triangle). The text offers no endpoints, even to a window covering
// everything.
TEST_F(MTextTest, ReferencePointIsPlacement) {
    auto t = make(record(QStringLiteral("AB"), 9, 1, 1, 1));
    t->move(DV_Vector(3, 4));
    ASSERT_EQ(t->referencePoints().size(), 1u);
    EXPECT_TRUE(nearVec(t->referencePoints().get(0), DV_Vector(3, 4)));
    double d = 0;
    EXPECT_TRUE(nearVec(t->closestEndpoint(DV_Vector(6, 8), &d), DV_Vector(3, 4)));
    EXPECT_NEAR(d, 5.0, 1e-9);
    EXPECT_FALSE(t->hasEndpointInWindow(DV_Vector(-100, -100), DV_Vector(100, 100)));
}

// The first window reaches x 5 and cuts the 0..11 box, so nothing moves; the second reaches 12 and
// holds the whole 0..11 by −9..0 box, so the text moves by (10, 0).
TEST_F(MTextTest, StretchMovesOnlyWhenWhollyInside) {
    auto t = make(record(QStringLiteral("AB")));
    t->stretch(DV_Vector(-1, -10), DV_Vector(5, 1), DV_Vector(10, 0)); // cuts the text
    EXPECT_TRUE(nearVec(t->getMin(), DV_Vector(0, -9)));
    t->stretch(DV_Vector(-1, -10), DV_Vector(12, 1), DV_Vector(10, 0));
    EXPECT_TRUE(nearVec(t->getMin(), DV_Vector(10, -9)));
}

// ---- copies ----

TEST_F(MTextTest, CloneHasOwnLettersAndSharesItemsUntilWritten) {
    // The clone gets its own id and line containers but shares the item list until one side
    // writes; writing the copy's item leaves the original's "x", and the copy keeps its geometry
    // after the original is destroyed.
    auto t = make(record(QStringLiteral("AB")));
    DV_VariableTextItemList list;
    DV_VariableTextItem item;
    item.text = QStringLiteral("x");
    list.append(item);
    t->setVariableTextItems(list);
    std::unique_ptr<DV_MText> c(static_cast<DV_MText*>(t->clone()));
    EXPECT_NE(c->getId(), t->getId());
    ASSERT_EQ(c->count(), t->count());
    EXPECT_NE(c->entityAt(0), t->entityAt(0));
    EXPECT_TRUE(c->variableTextItems().sharesItemsWith(t->variableTextItems()));
    c->variableTextItems().item(0).text = QStringLiteral("y");
    EXPECT_EQ(t->variableTextItems().at(0).text, QStringLiteral("x"));
    const auto copyLeaves = leaves(c.get());
    t.reset();
    EXPECT_EQ(leaves(c.get()).size(), copyLeaves.size());
}

// ---- barcodes ----

DV_MTextData barcodeRecord(const QString& content) {
    // Same record shape as record(), but with the barcode font name as style.
    DV_MTextData d(9, 1, 0, 0, 0, 1, 1, content, kBarcodeFont);
    return d;
}

// The whole content becomes one letter named after it, built from the hook's three bars, and it
// sits at the origin rather than on the first letter line.
TEST_F(MTextTest, BarcodeIsOneLetterFromTheSymbol) {
    auto t = make(barcodeRecord(QStringLiteral("123")));
    EXPECT_TRUE(t->isBarcodeFont());
    const auto ls = letters(*t);
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(ls[0]->getBlockName(), QStringLiteral("123"));
    EXPECT_EQ(ls[0]->count(), 3u) << "three bars";
    // Bars span x 0..5, y 0..10 at the origin (the symbol is not set on a letter line).
    EXPECT_TRUE(nearVec(t->getMin(), DV_Vector(0, 0)));
    EXPECT_TRUE(nearVec(t->getMax(), DV_Vector(5, 10)));
    EXPECT_EQ(t->getLineCount(), 1);
}

// '!' makes the hook produce nothing, so a single U+FFFD letter stands on the first letter line:
// its insertion point is (0, −9) for height 9.
TEST_F(MTextTest, BarcodeThatCannotBeEncodedShowsReplacement) {
    auto t = make(barcodeRecord(QStringLiteral("12!")));
    const auto ls = letters(*t);
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(ls[0]->getBlockName(), QString(QChar(0xFFFD)));
    EXPECT_TRUE(nearVec(ls[0]->getInsertionPoint(), DV_Vector(0, -9)));
}

// Every new serial number makes a new symbol; none may stay behind in the font.
TEST_F(MTextTest, BarcodeBlocksDoNotPileUpInTheFont) {
    auto t = make(barcodeRecord(QStringLiteral("0")));
    const int fontLetters = barcodeFont->countLetters();
    for (int i = 1; i <= 200; ++i) {
        t->setText(QString::number(i));
        t->update();
        ASSERT_EQ(letters(*t).size(), 1u);
        EXPECT_EQ(letters(*t)[0]->getBlockName(), QString::number(i));
    }
    EXPECT_EQ(barcodeFont->countLetters(), fontLetters);
}

// The clone's letter must still resolve its block after the source is gone, and the clone must
// still move and lay out again.
TEST_F(MTextTest, BarcodeCloneOutlivesItsSource) {
    auto t = make(barcodeRecord(QStringLiteral("42")));
    std::unique_ptr<DV_MText> c(static_cast<DV_MText*>(t->clone()));
    t.reset();
    const auto ls = letters(*c);
    ASSERT_EQ(ls.size(), 1u);
    ASSERT_NE(ls[0]->getBlockForInsert(), nullptr);
    EXPECT_EQ(ls[0]->getBlockForInsert()->getName(), QStringLiteral("42"));
    c->move(DV_Vector(1, 1));
    c->update();
    EXPECT_TRUE(nearVec(c->getMin(), DV_Vector(1, 1)));
}

// With a caption the text has two children, code first; the caption's top touches the code's
// bottom and both share one horizontal centre.
TEST_F(MTextTest, BarcodeCaptionCentredUnderTheCode) {
    DV_MText t(nullptr, barcodeRecord(QStringLiteral("AB")));
    DV_BarcodeParams p;
    p.showText = 1;
    p.textFont = mainPath;
    t.setBarcodeParams(p);
    t.update();
    ASSERT_EQ(t.count(), 2u) << "code line and caption line";
    const DV_Entity* code = t.entityAt(0);
    const DV_Entity* caption = t.entityAt(1);
    EXPECT_NEAR(t.getBarcodeExtent(), -10.0, 1e-9);
    EXPECT_NEAR(caption->getMax().y, code->getMin().y, 1e-6) << "directly under the code";
    EXPECT_NEAR((caption->getMin().x + caption->getMax().x) / 2, (code->getMin().x + code->getMax().x) / 2, 1e-6);
}

// Natural caption "AB" is 11 by 9; fitting a 22 by 4.5 box gives width factor 22 / 11 = 2 and
// height 4.5, both stored back into the parameters.
TEST_F(MTextTest, BarcodeCaptionFittedToBox) {
    DV_MText t(nullptr, barcodeRecord(QStringLiteral("AB")));
    DV_BarcodeParams p;
    p.showText = 1;
    p.textFont = mainPath;
    p.boxWidth = 22;
    p.boxHeight = 4.5;
    t.setBarcodeParams(p);
    t.update();
    ASSERT_EQ(t.count(), 2u);
    // Natural caption: 11 x 9; the fitted line is twice as wide and half as high.
    EXPECT_NEAR(t.barcodeParams().textWidthFactor, 2.0, 1e-9);
    EXPECT_NEAR(t.barcodeParams().textHeight, 4.5, 1e-9);
    EXPECT_NEAR(t.entityAt(1)->getSize().y, 4.5, 1e-6);
}

// ---- references by name ----

TEST_F(MTextTest, RenameUpdatesHookItemsOfOtherTexts) {
    DV_Graphic g;
    auto* source = new DV_MText(&g, record(QStringLiteral("AB")));
    auto* hooked = new DV_MText(&g, record(QStringLiteral("")));
    auto* other = new DV_MText(&g, record(QStringLiteral("")));
    g.addEntity(source);
    g.addEntity(hooked);
    g.addEntity(other);
    source->setName(QStringLiteral("src"));

    DV_VariableTextItem hook;
    hook.sourceType = DV_VariableTextItem::KindHook;
    hook.hookName = QStringLiteral("src");
    DV_VariableTextItem elsewhere = hook;
    elsewhere.hookName = QStringLiteral("another");
    DV_VariableTextItemList list;
    list.append(hook);
    list.append(elsewhere);
    hooked->setVariableTextItems(list);
    DV_VariableTextItemList otherList;
    otherList.append(elsewhere);
    other->setVariableTextItems(otherList);
    // A copy sharing the items; renaming must copy before writing, so this copy keeps "src".
    const DV_VariableTextItemList keptByCaller = hooked->variableTextItems();

    // Only items whose hook name equals the old name change, in every text of the graphic;
    // "another" stays in both texts.
    source->setName(QStringLiteral("renamed"));
    EXPECT_EQ(source->getName(), QStringLiteral("renamed"));
    EXPECT_EQ(hooked->variableTextItems().at(0).hookName, QStringLiteral("renamed"));
    EXPECT_EQ(hooked->variableTextItems().at(1).hookName, QStringLiteral("another"));
    EXPECT_EQ(other->variableTextItems().at(0).hookName, QStringLiteral("another"));
    EXPECT_EQ(keptByCaller.at(0).hookName, QStringLiteral("src")) << "a shared copy is not written";

    // To or from an empty name nothing is renamed.
    source->setName(QString());
    EXPECT_EQ(hooked->variableTextItems().at(0).hookName, QStringLiteral("renamed"));
    source->setName(QStringLiteral("again"));
    EXPECT_EQ(hooked->variableTextItems().at(0).hookName, QStringLiteral("renamed"));
}

// Passing the text its own list must leave it intact, with its one item.
TEST_F(MTextTest, SetVariableTextItemsWithOwnListIsNoOp) {
    DV_MText t(nullptr, record(QStringLiteral("A")));
    DV_VariableTextItemList list;
    list.append(DV_VariableTextItem());
    t.setVariableTextItems(list);
    EXPECT_TRUE(t.variableTextItems().sharesItemsWith(list));
    t.setVariableTextItems(t.variableTextItems());
    EXPECT_EQ(t.variableTextItems().size(), 1);
}

// Whatever mode is passed, the evaluation mode reads 1 afterwards and the letters are laid out.
TEST_F(MTextTest, UpdateWithModeLeavesModeOne) {
    auto t = make(record(QStringLiteral("AB")));
    t->updateWithMode(2);
    EXPECT_EQ(t->getEvaluationMode(), 1);
    EXPECT_EQ(letters(*t).size(), 2u);
}

// Prints the record's values in constructor order, comma separated in parentheses.
TEST_F(MTextTest, DataRecordPrints) {
    std::ostringstream os;
    os << DV_MTextData(2, 1, 0, 1, 0, 1, 1.5, QStringLiteral("Hi"), QStringLiteral("f"));
    EXPECT_EQ(os.str(), "(2,1,0,1,0,1,1.5,Hi,f)");
}

} // namespace

namespace {

// The barcode text pushes its content and style to the linked text on a move and on setText; the
// companion's drawBorder is the opposite of the source's inverse flag, it keeps its own pen index
// and is laid out again.
TEST_F(MTextTest, CompanionFollowsBarcodeTextWithOppositeInverse) {
    DV_Graphic g;
    auto* code = new DV_MText(&g, barcodeRecord(QStringLiteral("77")));
    auto* companion = new DV_MText(&g, record(QStringLiteral("A")));
    g.addEntity(code);
    g.addEntity(companion);
    // The link is made from this id, so the test requires addEntity to have assigned one.
    ASSERT_NE(companion->getEntityId(), 0);
    companion->setPenIndex(5);
    code->setInverse(true);
    code->setLinkedEntityId(int(companion->getEntityId()));

    code->move(DV_Vector(1, 0));
    EXPECT_EQ(companion->getText(), QStringLiteral("77"));
    EXPECT_EQ(companion->getStyle(), kBarcodeFont);
    EXPECT_FALSE(companion->barcodeParams().style.drawBorder) << "the opposite of the source";
    EXPECT_EQ(companion->penIndex(), 5) << "keeps its own pen";
    ASSERT_EQ(letters(*companion).size(), 1u) << "laid out again";
    EXPECT_EQ(letters(*companion)[0]->getBlockName(), QStringLiteral("77"));

    code->setInverse(false);
    code->setText(QStringLiteral("78"));
    EXPECT_EQ(companion->getText(), QStringLiteral("78"));
    EXPECT_TRUE(companion->barcodeParams().style.drawBorder);
}

// A text not using a barcode font never writes to its linked text.
TEST_F(MTextTest, CompanionIgnoredForPlainTexts) {
    DV_Graphic g;
    auto* plain = new DV_MText(&g, record(QStringLiteral("AB")));
    auto* other = new DV_MText(&g, record(QStringLiteral("A")));
    g.addEntity(plain);
    g.addEntity(other);
    plain->setLinkedEntityId(int(other->getEntityId()));
    plain->setText(QStringLiteral("BA"));
    EXPECT_EQ(other->getText(), QStringLiteral("A"));
}

// The flag reads the owning graphic's syncRowPointer setting; a text with no parent answers false.
TEST_F(MTextTest, DocumentMarkFlagFollowsSharedRowSetting) {
    DV_Graphic g;
    auto* t = new DV_MText(&g, record(QStringLiteral("A")));
    g.addEntity(t);
    EXPECT_FALSE(t->hasDocumentMarkFlag());
    g.getMarkSettings().syncRowPointer = 1;
    EXPECT_TRUE(t->hasDocumentMarkFlag());
    DV_MText loose(nullptr, record(QStringLiteral("A")));
    EXPECT_FALSE(loose.hasDocumentMarkFlag());
}

// With variable text enabled, a hook item takes the named source's text, and changing the source
// lays out the hooked text again; setting the same text a second time leaves it as it is.
TEST_F(MTextTest, ChangedTextRefreshesTextsThatHookIt) {
    DV_Graphic g;
    auto* source = new DV_MText(&g, record(QStringLiteral("A")));
    auto* hooked = new DV_MText(&g, record(QString()));
    g.addEntity(source);
    g.addEntity(hooked);
    source->setName(QStringLiteral("src"));
    DV_VariableTextItem hook;
    hook.sourceType = DV_VariableTextItem::KindHook;
    hook.hookName = QStringLiteral("src");
    DV_VariableTextItemList list;
    list.append(hook);
    hooked->setVariableTextItems(list);
    hooked->setVariableTextEnabled(true);

    source->setText(QStringLiteral("AB"));
    EXPECT_EQ(hooked->getText(), QStringLiteral("AB"));
    EXPECT_EQ(letters(*hooked).size(), 2u);
    source->setText(QStringLiteral("AB")); // unchanged: nothing to refresh
    EXPECT_EQ(letters(*hooked).size(), 2u);
}

} // namespace

namespace {

// A dimension tolerance "\S upper ^ lower ;": two half-size rows after the label, the upper
// one above the lower one, starting at the same place.
TEST_F(MTextTest, StackedRowsFollowTheLabelAtHalfSize) {
    auto t = make(record(QStringLiteral("A\\SA^ B;")));
    const std::vector<const DV_Insert*> l = letters(*t);
    ASSERT_EQ(l.size(), 3u);
    const double full = l[0]->getSize().y;
    EXPECT_NEAR(l[1]->getSize().y, full / 2.0, 1e-6);
    EXPECT_NEAR(l[2]->getSize().y, full / 2.0, 1e-6);
    EXPECT_GE(l[1]->getMin().y, l[2]->getMax().y - 1e-6);
    EXPECT_GT(l[1]->getMin().x, l[0]->getMax().x);
    // The lower row starts where the upper one does; its leading space moves it on.
    EXPECT_GT(l[2]->getMin().x, l[1]->getMin().x);
    // Without its closing semicolon the text is written as it stands.
    auto plain = make(record(QStringLiteral("A\\SA^B")));
    // Without the closing semicolon each of the six characters becomes a letter, the ones the main
    // font lacks as replacements, since SetUp has the fallback off.
    EXPECT_EQ(letters(*plain).size(), 6u);
}

} // namespace
