// Single-line text: layout of letter references in the 9-unit cell, alignment, height and
// width, the prefix and dialog-number rules, transformations, drawing and letter lifetime.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <sstream>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_text.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "tests/engine/draw_fakes.h"

namespace {

// A is 6 wide, B 4 wide, both 9 high; default spacings (letter 3, word 6.75).
const char kFont[] = "# Name: Blocks\n"
                     "[0041] A\n"
                     "L 0,0,6,9\n"
                     "\n"
                     "[0042] B\n"
                     "L 0,0,4,9\n";

// Fixture shared by every suite here: it writes kFont to a temporary file once, registers it as a
// font, and builds texts that are laid out as soon as they are constructed.
class TextTest : public ::testing::Test {
protected:
    // Every suite of this file shares one font, registered once in the process-wide list.
    static void SetUpTestSuite() {
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
        // font and fontPath are static, so suites after the first skip the file write and
        // registration. The debug level above is still set each time.
        if (font)
            return;
        // Static so the directory, and the .cxf file in it, lasts for the whole process. A local
        // would remove the file on return while fontPath still names it.
        static QTemporaryDir fontDir;
        ASSERT_TRUE(fontDir.isValid());
        fontPath = fontDir.path() + QStringLiteral("/Blocks.cxf");
        QFile f(fontPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFont);
        f.close();
        font = new DV_Font(fontPath, true);
        // The raw pointer stays in the fixture so the lifetime test can reload this same font and
        // compare its letter blocks.
        DV_FontList::instance()->addFont(font); // the list owns it from here
    }

    // Defaults give a left, baseline text of height 9 at the origin with angle 0 and width factor
    // 1. The second point matters only for aligned (halign 3) and fit (halign 5) in the cases
    // below. The text has no parent and the caller owns it.
    static std::unique_ptr<DV_Text> makeText(const QString& text, double height = 9.0, int valign = 0,
                                             int halign = 0, DV_Vector ins = DV_Vector(0, 0),
                                             DV_Vector second = DV_Vector(0, 0), double angle = 0.0,
                                             double widthFactor = 1.0) {
        // The style argument is the font file path itself. The last argument 1 makes the
        // constructor lay out the letters at once; UpdateModeZeroLeavesTheLayoutToTheCaller shows
        // that 0 defers this.
        DV_TextData d(ins, second, height, widthFactor, valign, halign, 0, text, fontPath, angle, 1);
        return std::make_unique<DV_Text>(nullptr, d);
    }

    static QString fontPath;
    static DV_Font* font;
};

QString TextTest::fontPath;
DV_Font* TextTest::font = nullptr;

// Compares both coordinates to 1e-6; the label tells which point failed.
void expectNear(const DV_Vector& a, const DV_Vector& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-6) << what;
    EXPECT_NEAR(a.y, b.y, 1e-6) << what;
}

// ---- layout ----

struct LayoutCase {
    const char* label;
    const char* text;
    double height;
    double widthFactor;
    int valign;
    int halign;
    double angle;
    DV_Vector ins;
    DV_Vector second; // given for aligned and fit
    // Expected corners of the bounding box after layout.
    DV_Vector min, max;
    // The second point the text reports after layout. For left baseline text it equals the
    // insertion point; for centred or right text it is the computed start of the line.
    DV_Vector expectedSecond;
    // The measured width and height of the laid-out letters, not the requested height.
    double usedWidth, usedHeight;
};

class Layout : public TextTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, BoxSecondPointAndUsedSize) {
    const LayoutCase& c = GetParam();
    auto t = makeText(QString::fromUtf8(c.text), c.height, c.valign, c.halign, c.ins, c.second, c.angle,
                      c.widthFactor);
    expectNear(t->getMin(), c.min, "minimum");
    expectNear(t->getMax(), c.max, "maximum");
    expectNear(t->getSecondPoint(), c.expectedSecond, "second point");
    EXPECT_NEAR(t->getUsedTextWidth(), c.usedWidth, 1e-6);
    EXPECT_NEAR(t->getUsedTextHeight(), c.usedHeight, 1e-6);
    // Each child must be a block reference with no pen of its own.
    for (const DV_Entity* e : *t) {
        EXPECT_EQ(e->entityType(), DV2::EntityInsert);
        EXPECT_FALSE(e->getPen().isValid()) << "letters take the text's pen";
    }
}

// Shared points: O is the origin, P the usual insertion point (10, 20).
const DV_Vector O(0, 0);
const DV_Vector P(10, 20);
// Traces at height 9 from P. Centre puts P at the middle, so min x = 10 - 13/2 = 3.5; right gives
// 10 - 13 = -3. Top puts the cell top at y 20, giving 11..20. Middle gives 20 - 4.5 = 15.5. Bottom
// lifts the baseline 3 above P, giving 23..32. Aligned keeps the ratio: 13 units at height 9
// become 100, so height = 9·100/13 = 900/13. Fit keeps 2.5 and stretches to 100. A vertical second
// point turns the text 90°, so the box lies at x -2.5..0.
INSTANTIATE_TEST_SUITE_P(
    Text, Layout,
    ::testing::Values(
        // B starts at A's width plus the letter spacing: 6 + 3.
        LayoutCase{"LeftBaseline", "AB", 9, 1, 0, 0, 0, P, O, {10, 20}, {23, 29}, P, 13, 9},
        LayoutCase{"HalfHeight", "AB", 4.5, 1, 0, 0, 0, P, O, {10, 20}, {16.5, 24.5}, P, 6.5, 4.5},
        LayoutCase{"WidthFactor", "AB", 9, 2, 0, 0, 0, P, O, {10, 20}, {36, 29}, P, 26, 9},
        LayoutCase{"Centre", "AB", 9, 1, 0, 1, 0, P, O, {3.5, 20}, {16.5, 29}, {3.5, 20}, 13, 9},
        LayoutCase{"Right", "AB", 9, 1, 0, 2, 0, P, O, {-3, 20}, {10, 29}, {-3, 20}, 13, 9},
        LayoutCase{"Top", "AB", 9, 1, 3, 0, 0, P, O, {10, 11}, {23, 20}, {10, 11}, 13, 9},
        LayoutCase{"Middle", "AB", 9, 1, 2, 0, 0, P, O, {10, 15.5}, {23, 24.5}, {10, 15.5}, 13, 9},
        LayoutCase{
            "BottomLeavesRoomForDescenders", "AB", 9, 1, 1, 0, 0, P, O, {10, 23}, {23, 32}, {10, 23}, 13, 9},
        LayoutCase{
            "MiddleBothWays", "AB", 9, 1, 3, 4, 0, P, O, {3.5, 15.5}, {16.5, 24.5}, {3.5, 15.5}, 13, 9},
        LayoutCase{"Rotated", "AB", 9, 1, 0, 0, M_PI / 2, O, O, {-9, 0}, {0, 13}, O, 13, 9},
        LayoutCase{"Fit", "AB", 2.5, 1, 0, 5, 0, O, {100, 0}, {0, 0}, {100, 2.5}, {100, 0}, 100, 2.5},
        LayoutCase{"Aligned",
                   "AB",
                   2.5,
                   1,
                   0,
                   3,
                   0,
                   O,
                   {100, 0},
                   {0, 0},
                   {100, 900.0 / 13},
                   {100, 0},
                   100,
                   900.0 / 13},
        LayoutCase{
            "FitVertical", "AB", 2.5, 1, 0, 5, 0, O, {0, 100}, {-2.5, 0}, {0, 100}, {0, 100}, 100, 2.5},
        // Leading spaces move the first letter but are not measured.
        LayoutCase{"LeadingSpaces", "  A", 9, 1, 0, 0, 0, O, O, {13.5, 0}, {19.5, 9}, O, 6, 9},
        LayoutCase{"WordSpacing", "A B", 9, 1, 0, 0, 0, O, O, {0, 0}, {19.75, 9}, O, 19.75, 9},
        // Z is not in the font: the 2-unit replacement diamond stands in for it.
        LayoutCase{"MissingLetter", "AZ", 9, 1, 0, 0, 0, O, O, {0, 0}, {11, 9}, O, 11, 9}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.label); });

// Each letter is a block reference named after the character, pointing at the font's own block and
// carrying no layer. An unknown character refers to the U+FFFD block.
TEST_F(TextTest, LettersAreReferencesToTheFontLetters) {
    auto t = makeText("ABZ");
    ASSERT_EQ(t->count(), 3u);
    const QString names[] = {"A", "B", QString(QChar(0xFFFD))};
    for (int i = 0; i < 3; ++i) {
        auto* ins = dynamic_cast<DV_Insert*>(t->entityAt(i));
        ASSERT_NE(ins, nullptr);
        EXPECT_EQ(ins->getBlockName(), names[i]);
        EXPECT_EQ(ins->getBlockForInsert(), font->getLetterList()->find(names[i]));
        EXPECT_EQ(ins->getLayer(), nullptr);
    }
    // A sits at the insertion point, B one advance further.
    expectNear(static_cast<DV_Insert*>(t->entityAt(0))->getInsertionPoint(), DV_Vector(0, 0), "A");
    // B starts at A's width 6 plus letter spacing 3.
    expectNear(static_cast<DV_Insert*>(t->entityAt(1))->getInsertionPoint(), DV_Vector(9, 0), "B");
}

// Horizontal middle (4) and fit (5) both reset the vertical alignment to baseline. This holds even
// when top or middle was requested.
TEST_F(TextTest, HorizontalMiddleForcesBaseline) {
    auto t = makeText("AB", 9, 3, 4);
    EXPECT_EQ(t->getVAlign(), 0);
    auto fit = makeText("AB", 9, 2, 5, O, {50, 0});
    EXPECT_EQ(fit->getVAlign(), 0);
}

// Aligned text writes the computed height back into the entity. The angle follows the second
// point, here along +x.
TEST_F(TextTest, AlignedStoresTheNewHeight) {
    auto t = makeText("AB", 2.5, 0, 3, O, {100, 0});
    EXPECT_NEAR(t->getHeight(), 900.0 / 13, 1e-9);
    EXPECT_NEAR(t->getAngle(), 0.0, 1e-12);
}

// ---- degenerate input ----

struct DegenerateCase {
    const char* label;
    const char* text;
    double height;
    int halign;
    // A non-null style is passed as given instead of the test font path.
    const char* style; // null: the test font
    unsigned letters;
};

class Degenerate : public TextTest, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(Degenerate, NoCrashNoNonsense) {
    const DegenerateCase& c = GetParam();
    // P and (60, 20) are 50 apart on a horizontal line. That 50 is the width a fit text must
    // reach.
    DV_TextData d(P, DV_Vector(60, 20), c.height, 1.0, 0, c.halign, 0, QString::fromUtf8(c.text),
                  c.style ? QString::fromUtf8(c.style) : fontPath, 0.0, 1);
    DV_Text t(nullptr, d);
    EXPECT_EQ(t.count(), c.letters);
    EXPECT_TRUE(std::isfinite(t.getHeight()));
    EXPECT_TRUE(std::isfinite(t.getAngle()));
    EXPECT_TRUE(std::isfinite(t.getSecondPoint().x) && std::isfinite(t.getSecondPoint().y));
    EXPECT_TRUE(std::isfinite(t.getUsedTextWidth()));
    // With no letters or zero height nothing has size, so the used height must be exactly 0.
    if (c.letters == 0 || c.height == 0.0) {
        EXPECT_EQ(t.getUsedTextHeight(), 0.0);
    }
    // Fit stretches to the two points whatever the height.
    if (c.letters == 0 || (c.height == 0.0 && c.halign != 5)) {
        EXPECT_EQ(t.getUsedTextWidth(), 0.0);
    } else if (c.halign == 5) {
        EXPECT_NEAR(t.getUsedTextWidth(), 50.0, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Text, Degenerate,
    ::testing::Values(DegenerateCase{"Empty", "", 9, 0, nullptr, 0},
                      DegenerateCase{"EmptyCentred", "", 9, 1, nullptr, 0},
                      DegenerateCase{"EmptyAligned", "", 9, 3, nullptr, 0},
                      DegenerateCase{"EmptyFit", "", 9, 5, nullptr, 0},
                      DegenerateCase{"OnlySpacesFit", "   ", 9, 5, nullptr, 0},
                      DegenerateCase{"ZeroHeight", "AB", 0, 0, nullptr, 2},
                      DegenerateCase{"ZeroHeightFit", "AB", 0, 5, nullptr, 2},
                      DegenerateCase{"UnknownStyleNoFallbackFace", "AB", 9, 0, "No Such Face", 0}),
    [](const ::testing::TestParamInfo<DegenerateCase>& i) { return std::string(i.param.label); });

// With no letters there is no natural width to scale from, so aligned leaves the given height of
// 2.5.
TEST_F(TextTest, EmptyAlignedTextKeepsItsHeight) {
    auto t = makeText("", 2.5, 0, 3, O, {100, 0});
    EXPECT_DOUBLE_EQ(t->getHeight(), 2.5);
}

TEST_F(TextTest, UpdateModeZeroLeavesTheLayoutToTheCaller) {
    // The last argument 0 keeps both the constructor and setText from building letters. Only the
    // explicit update() lays them out.
    DV_TextData d(O, O, 9, 1, 0, 0, 0, "AB", fontPath, 0, 0);
    DV_Text t(nullptr, d);
    EXPECT_EQ(t.count(), 0u);
    t.setText("A");
    EXPECT_EQ(t.count(), 0u);
    t.update();
    EXPECT_EQ(t.count(), 1u);
}

// Once flagged undone, update() removes all letters instead of rebuilding them.
TEST_F(TextTest, UndoneTextIsEmptied) {
    auto t = makeText("AB");
    t->setFlag(DV2::FlagUndone);
    t->update();
    EXPECT_EQ(t->count(), 0u);
}

// ---- prefix, dialog numbers, lines ----

struct PrefixCase {
    const char* label;
    const char* given;
    // The text expected after the prefix is taken off.
    const char* stored;
    // \A0; \A1; \A2; map to bottom (1), middle (2) and top (3). Unknown codes, misplaced prefixes
    // or a missing semicolon leave the text as given and valign at 0.
    int valign;
};

class Prefix : public TextTest, public ::testing::WithParamInterface<PrefixCase> {};

// Checks the prefix rule through both paths that take text: the constructor and setText.
TEST_P(Prefix, AppliedOnceAtTheStart) {
    const PrefixCase& c = GetParam();
    auto t = makeText(QString::fromUtf8(c.given));
    EXPECT_EQ(t->getText(), QString::fromUtf8(c.stored));
    EXPECT_EQ(t->getVAlign(), c.valign);
    auto u = makeText("");
    u->setText(QString::fromUtf8(c.given));
    EXPECT_EQ(u->getText(), QString::fromUtf8(c.stored));
    EXPECT_EQ(u->getVAlign(), c.valign);
}

INSTANTIATE_TEST_SUITE_P(
    Text, Prefix,
    ::testing::Values(PrefixCase{"Bottom", "\\A0;AB", "AB", 1}, PrefixCase{"Middle", "\\A1;AB", "AB", 2},
                      PrefixCase{"Top", "\\A2;ABC", "ABC", 3}, PrefixCase{"OnlyPrefix", "\\A2;", "", 3},
                      PrefixCase{"UnknownCode", "\\A3;ABC", "\\A3;ABC", 0},
                      PrefixCase{"NotAtStart", "A\\A1;B", "A\\A1;B", 0},
                      PrefixCase{"Short", "\\A1", "\\A1", 0}),
    [](const ::testing::TestParamInfo<PrefixCase>& i) { return std::string(i.param.label); });

TEST_F(TextTest, SetTextRelaysOut) {
    auto t = makeText("AB");
    // The prefix is removed and the text laid out again: one letter B, 4 wide, with its 9-high
    // cell hanging below y 0.
    t->setText("\\A2;B");
    EXPECT_EQ(t->count(), 1u);
    EXPECT_EQ(t->getVAlign(), 3);
    expectNear(t->getMax(), DV_Vector(4, 0), "top alignment puts the cell top on the insertion point");
}

struct AlignmentCase {
    int number;
    int valign;
    int halign;
};

// Lets gtest print each case by number and alignments instead of raw bytes.
void PrintTo(const AlignmentCase& c, std::ostream* os) {
    *os << "alignment " << c.number << " (valign " << c.valign << ", halign " << c.halign << ")";
}

class Alignment : public TextTest, public ::testing::WithParamInterface<AlignmentCase> {};

// setAlignment splits a dialog number into the two alignments, and getAlignment rebuilds the same
// number from them.
TEST_P(Alignment, DialogNumberRoundTrip) {
    const AlignmentCase& c = GetParam();
    auto t = makeText("A");
    t->setAlignment(c.number);
    EXPECT_EQ(t->getVAlign(), c.valign);
    EXPECT_EQ(t->getHAlign(), c.halign);
    EXPECT_EQ(t->getAlignment(), c.number);
}

// Numbers 1..12 run through top, middle, baseline and bottom, each as left, centre and right. 13
// is fit, 14 aligned and 15 middle.
INSTANTIATE_TEST_SUITE_P(
    Text, Alignment,
    ::testing::Values(AlignmentCase{1, 3, 0}, AlignmentCase{2, 3, 1}, AlignmentCase{3, 3, 2},
                      AlignmentCase{4, 2, 0}, AlignmentCase{5, 2, 1}, AlignmentCase{6, 2, 2},
                      AlignmentCase{7, 0, 0}, AlignmentCase{8, 0, 1}, AlignmentCase{9, 0, 2},
                      AlignmentCase{10, 1, 0}, AlignmentCase{11, 1, 1}, AlignmentCase{12, 1, 2},
                      AlignmentCase{13, 0, 5}, AlignmentCase{14, 0, 3}, AlignmentCase{15, 0, 4}));

// getAlignment returns 14 for halign 3 whatever valign holds, and maps valign 7 with halign 0 to
// 1.
TEST_F(TextTest, AlignmentNumberOutsideTheTable) {
    auto t = makeText("A");
    t->setHAlign(3);
    t->setVAlign(2);
    EXPECT_EQ(t->getAlignment(), 14) << "aligned whatever the vertical alignment";
    t->setHAlign(0);
    t->setVAlign(7);
    EXPECT_EQ(t->getAlignment(), 1);
    t->setAlignment(8);
    t->update();
    EXPECT_EQ(t->getAlignment(), 8) << "setAlignment does not update, a later update keeps it";
}

// Three lines are counted, yet all five references (A, B, A and two replaced line feeds) sit on
// one baseline. The box therefore stays 9 high.
TEST_F(TextTest, LineFeedsCountButStayOnOneLine) {
    auto t = makeText("A\nB\nA");
    EXPECT_EQ(t->getNumberOfLines(), 3);
    EXPECT_EQ(t->count(), 5u) << "a line feed is looked up like a letter (and replaced)";
    EXPECT_NEAR(t->getMax().y, 9.0, 1e-9);
}

// ---- copies, transformations ----

TEST_F(TextTest, CloneHasItsOwnLetters) {
    auto t = makeText("AB", 9, 0, 1, P);
    std::unique_ptr<DV_Entity> c(t->clone());
    auto* copy = dynamic_cast<DV_Text*>(c.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getId(), t->getId());
    ASSERT_EQ(copy->count(), t->count());
    for (unsigned i = 0; i < t->count(); ++i) {
        EXPECT_NE(copy->entityAt(int(i)), t->entityAt(int(i)));
        EXPECT_EQ(copy->entityAt(int(i))->getParent(), copy);
    }
    EXPECT_EQ(copy->getUsedTextWidth(), t->getUsedTextWidth());
    t.reset();
    // Insertion P (10, 20) plus (1, 1).
    copy->move(DV_Vector(1, 1)); // the copy's letters outlive the original
    expectNear(copy->getInsertionPoint(), DV_Vector(11, 21), "moved copy");
}

TEST_F(TextTest, MoveAndRotateAgreeWithALayoutAfterwards) {
    auto t = makeText("AB", 9, 0, 1, P);
    t->move(DV_Vector(5, -5));
    expectNear(t->getInsertionPoint(), DV_Vector(15, 15), "insertion");
    // Centred at (15, 15), so min x = 15 - 6.5 = 8.5.
    expectNear(t->getMin(), DV_Vector(8.5, 15), "moved box");

    // The box is recorded after rotating and again after a fresh update(). Equal boxes mean the
    // rotated letters were placed as layout would place them.
    t->rotate(DV_Vector(0, 0), M_PI / 2);
    EXPECT_NEAR(t->getAngle(), M_PI / 2, 1e-12);
    const DV_Vector lo = t->getMin(), hi = t->getMax();
    t->update();
    expectNear(t->getMin(), lo, "rotated letters match a fresh layout");
    expectNear(t->getMax(), hi, "rotated letters match a fresh layout");

    const double angle = t->getAngle();
    // A turn of 1e-12 radians must leave the angle bit-for-bit unchanged, so it is compared with
    // EXPECT_EQ.
    t->rotate(DV_Vector(3, 3), 1e-12);
    EXPECT_EQ(t->getAngle(), angle) << "a zero turn does nothing";
}

// Scaling by 2 about the origin doubles height and insertion point, then rebuilds. Width 13·2 = 26
// puts max x at 20 + 26 = 46, and max y at 40 + 18 = 58.
TEST_F(TextTest, ScaleRebuildsAtTheNewHeight) {
    auto t = makeText("AB", 9, 0, 0, P);
    t->scale(DV_Vector(0, 0), DV_Vector(2, 2));
    EXPECT_DOUBLE_EQ(t->getHeight(), 18.0);
    expectNear(t->getInsertionPoint(), DV_Vector(20, 40), "insertion");
    expectNear(t->getMax(), DV_Vector(46, 58), "box");
    EXPECT_NEAR(t->getUsedTextWidth(), 26.0, 1e-9);
}

// Mirroring across the y axis keeps angle 0 so the letters still read left to right. Left
// alignment becomes right, so the text grows leftward from (-10, 20) to x -23.
TEST_F(TextTest, MirrorKeepsTheTextReadable) {
    auto t = makeText("AB", 9, 0, 0, P);
    t->mirror(DV_Vector(0, 0), DV_Vector(0, 1));
    EXPECT_NEAR(t->getAngle(), 0.0, 1e-9);
    EXPECT_EQ(t->getHAlign(), 2) << "left becomes right";
    expectNear(t->getInsertionPoint(), DV_Vector(-10, 20), "insertion");
    expectNear(t->getMin(), DV_Vector(-23, 20), "box");
    expectNear(t->getMax(), DV_Vector(-10, 29), "box");
}

// The first window ends at x 15 and covers only part of the box 10..23, so nothing moves. The
// second ends at 30, covers it all, and the text shifts by (1, 0).
TEST_F(TextTest, StretchMovesOnlyAWhollyCoveredText) {
    auto t = makeText("AB", 9, 0, 0, P);
    t->stretch(DV_Vector(0, 0), DV_Vector(15, 40), DV_Vector(1, 0));
    expectNear(t->getInsertionPoint(), P, "partly covered: unchanged");
    t->stretch(DV_Vector(0, 0), DV_Vector(30, 40), DV_Vector(1, 0));
    expectNear(t->getInsertionPoint(), DV_Vector(11, 20), "covered: moved");
    expectNear(t->getMin(), DV_Vector(11, 20), "box follows");
}

TEST_F(TextTest, ReferencePointsAndDiagnostics) {
    auto t = makeText("AB", 9, 0, 1, P);
    // Exactly two reference points: the insertion point, then the second point that centring
    // computed.
    const DV_VectorSolutions refs = t->referencePoints();
    ASSERT_EQ(refs.size(), 2u);
    expectNear(refs.get(0), P, "insertion");
    expectNear(refs.get(1), DV_Vector(3.5, 20), "second");
    double dist = 0;
    // (13, 24) is 3 and 4 away from P, so the distance is 5.
    expectNear(t->closestEndpoint(DV_Vector(13, 24), &dist), P, "closest");
    EXPECT_NEAR(dist, 5.0, 1e-12);
    // Reports false although the window holds both reference points.
    EXPECT_FALSE(t->hasEndpointInWindow(DV_Vector(-100, -100), DV_Vector(100, 100)));
    EXPECT_EQ(t->entityType(), DV2::EntityText);
    std::ostringstream os;
    os << *t;
    const std::string s = os.str();
    EXPECT_EQ(s.rfind(" Text: (", 0), 0u) << s;
    EXPECT_NE(s.find(",AB,"), std::string::npos) << s;
    EXPECT_EQ(s.back(), '\n');
}

// ---- letter lifetime ----

TEST_F(TextTest, ReloadingTheFontKeepsTheLettersTextsUse) {
    auto t = makeText("AB");
    auto* a = dynamic_cast<DV_Insert*>(t->entityAt(0));
    ASSERT_NE(a, nullptr);
    DV_Block* letterA = a->getBlockForInsert();
    ASSERT_NE(letterA, nullptr);
    const int n = font->countLetters();

    EXPECT_TRUE(font->loadFont());
    EXPECT_TRUE(font->readCxf(fontPath)); // the same glyphs again are refused, not swapped
    font->generateAllLetters();
    EXPECT_EQ(font->countLetters(), n);
    EXPECT_EQ(font->getLetterList()->find("A"), letterA);
    EXPECT_EQ(a->getBlockForInsert(), letterA);
    EXPECT_EQ(letterA->count(), 1u);

    t->update();
    EXPECT_EQ(dynamic_cast<DV_Insert*>(t->entityAt(0))->getBlockForInsert(), letterA);
}

// ---- drawing ----

struct DrawLog {
    int letters = 0;
    int lines = 0;
};
// The fake view's const overrides cannot change members, so counts and settings live in globals
// that each test resets.
DrawLog g_draw;
bool g_printing = false;
bool g_panning = false;
double g_factor = 1.0;

class TextDraw : public TextTest {
protected:
    // The globals outlive each test, so every test starts from zero counts, no printing or
    // panning, and factor 1.
    void SetUp() override {
        g_draw = DrawLog();
        g_printing = g_panning = false;
        g_factor = 1.0;
    }
    // Counts the letters handed back to the view and the lines of the box.
    struct CountingView : FakeView {
        // Counts each letter the text hands back to the view for drawing.
        void drawEntity(DV_Painter*, DV_Entity*) override { ++g_draw.letters; }
        using FakeView::drawEntity;
        bool isPrinting() const override { return g_printing; }
        bool isPanning() const override { return g_panning; }
        // The same factor on both axes, the view's scale that a case sets through g_factor.
        DV_Vector getFactor() const override { return DV_Vector(g_factor, g_factor); }
    };
    struct LinePainter : NullPainter {
        // Each box edge drawn instead of the letters counts as one line.
        void drawLine(const DV_Vector&, const DV_Vector&) override { ++g_draw.lines; }
    };
    CountingView countingView;
    LinePainter linePainter;
};

struct DrawCase {
    const char* label;
    double factor;
    bool panning;
    bool printing;
    int letters;
    int lines;
};

class TextDrawCases : public TextDraw, public ::testing::WithParamInterface<DrawCase> {};

// At factor 1 the letters are drawn; at 0.4 or while panning, the four sides of the box replace
// them. Printing draws the letters even at 0.1 while panning. A null painter or view draws
// nothing.
TEST_P(TextDrawCases, LettersOrBox) {
    const DrawCase& c = GetParam();
    g_factor = c.factor;
    g_panning = c.panning;
    g_printing = c.printing;
    auto t = makeText("AB");
    DV_Painter* painter = &linePainter;
    DV_ViewPort* view = &countingView;
    double offset = 0;
    t->draw(painter, view, offset);
    EXPECT_EQ(g_draw.letters, c.letters);
    EXPECT_EQ(g_draw.lines, c.lines);
    g_draw = DrawLog();
    t->draw(nullptr, view, offset);
    t->draw(painter, nullptr, offset);
    EXPECT_EQ(g_draw.letters + g_draw.lines, 0);
}

// Expected draws per case: two letters, or four box lines.
INSTANTIATE_TEST_SUITE_P(Text, TextDrawCases,
                         ::testing::Values(DrawCase{"Readable", 1.0, false, false, 2, 0},
                                           DrawCase{"TooSmall", 0.4, false, false, 0, 4},
                                           DrawCase{"Panning", 1.0, true, false, 0, 4},
                                           DrawCase{"PrintingSmall", 0.1, true, true, 2, 0}),
                         [](const ::testing::TestParamInfo<DrawCase>& i) {
                             return std::string(i.param.label);
                         });

} // namespace
