/*
 * Checks the engine's small value types: DV_Flags as a bit set, DV_Color as a QColor carrying such
 * flags, and DV_Pen holding a colour, width, line type and its own flags. The colour cases pin the
 * integer encoding, in which by-layer and by-block become -1 and -2 and otherwise RGB is packed.
 * They also pin that assignment drops alpha while copy construction keeps it. Table-driven suites
 * cover the symmetric perceptual colour distance and the snapping of any integer, the int limits
 * included, to a standard line width.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/dv2.h"
#include "engine/base/dv_color.h"
#include "engine/base/dv_flags.h"
#include "engine/base/dv_pen.h"

namespace {

TEST(Flags, SetDeleteToggleAndAnyBit) {
    DV_Flags f;
    EXPECT_EQ(f.getFlags(), 0);
    f.setFlag(DV2::FlagByLayer);
    // getFlag answers true when any given bit is set. toggleFlag flips each given bit, so
    // ByLayer|Selected applied to ByLayer leaves only Selected. delFlag leaves bits that were not
    // set unset.
    EXPECT_TRUE(f.getFlag(DV2::FlagByLayer | DV2::FlagByBlock));  // any bit counts
    EXPECT_FALSE(f.getFlag(DV2::FlagByBlock));
    f.toggleFlag(DV2::FlagByLayer | DV2::FlagSelected);
    EXPECT_EQ(f.getFlags(), DV2::FlagSelected);
    f.delFlag(DV2::FlagSelected | DV2::FlagLocked);
    EXPECT_EQ(f.getFlags(), 0);
    f.setFlags(DV2::FlagHighlighted | DV2::FlagLocked);
    // FlagHighlighted and FlagLocked together read back as 0xC000.
    EXPECT_EQ(f.getFlags(), 0xC000);
    f.resetFlags();
    EXPECT_EQ(DV_Flags(5).getFlags(), 5);
    EXPECT_EQ(f.getFlags(), 0);
}

TEST(Color, IntColorRoundTripAndFlags) {
    DV_Color c(0x12, 0x34, 0x56);
    // Red, green and blue are packed as 0xRRGGBB: 0x12, 0x34 and 0x56 give 0x123456.
    EXPECT_EQ(c.toIntColor(), 0x123456);

    DV_Color byBlock(0x10, 0x20, 0x30);
    byBlock.setFlag(DV2::FlagByBlock);
    EXPECT_EQ(byBlock.toIntColor(), -2);
    // fromIntColor(-1) sets the flags to exactly ByLayer and keeps the stored RGB 0x10, 0x20,
    // 0x30.
    byBlock.fromIntColor(-1);
    EXPECT_EQ(byBlock.getFlags(), DV2::FlagByLayer);  // replaces, does not add
    EXPECT_EQ(byBlock.red(), 0x10);
    EXPECT_EQ(byBlock.blue(), 0x30);
    EXPECT_EQ(byBlock.toIntColor(), -1);

    DV_Color both(DV2::FlagByLayer | DV2::FlagByBlock);
    // With both flags set the result is -1, so by-layer is tested before by-block.
    EXPECT_EQ(both.toIntColor(), -1);

    DV_Color half(QColor(1, 2, 3, 128));
    half.setFlag(DV2::FlagByBlock);
    // A non-negative value replaces only RGB: alpha 128 and the ByBlock flag stay.
    half.fromIntColor(0xAABBCC);
    EXPECT_EQ(half.red(), 0xAA);
    EXPECT_EQ(half.green(), 0xBB);
    EXPECT_EQ(half.blue(), 0xCC);
    EXPECT_EQ(half.alpha(), 128);
    EXPECT_EQ(half.getFlags(), DV2::FlagByBlock);
}

TEST(Color, AssignmentIsOpaqueCopyKeepsAlpha) {
    DV_Color src(QColor(10, 20, 30, 100));
    src.setFlag(DV2::FlagByLayer);
    DV_Color copied(src);
    EXPECT_EQ(copied.alpha(), 100);
    EXPECT_EQ(copied.getFlags(), DV2::FlagByLayer);

    DV_Color assigned;
    assigned.setFlag(DV2::FlagByBlock);
    // Assignment copies RGB and replaces the target's flags, but forces alpha to 255, while copy
    // construction above kept alpha 100.
    assigned = src;
    EXPECT_EQ(assigned.alpha(), 255);
    EXPECT_EQ(assigned.red(), 10);
    EXPECT_EQ(assigned.getFlags(), DV2::FlagByLayer);

    // A default colour, or one built from flags alone, is invalid yet still answers isByLayer.
    EXPECT_FALSE(DV_Color().isValid());
    EXPECT_FALSE(DV_Color(DV2::FlagByLayer).isValid());
    EXPECT_TRUE(DV_Color(DV2::FlagByLayer).isByLayer());
    EXPECT_EQ(DV_Color(Qt::red).toIntColor(), 0xFF0000);
}

struct DistanceCase {
    const char* name;
    QColor a, b;
    int distance;
};

class ColorDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(ColorDistance, Perceptual) {
    const auto& c = GetParam();
    // Both orders are checked, so the distance must be symmetric. Black against white gives 100,
    // and results are rounded to the nearest integer, as the 52.67 and 66.68 rows show.
    EXPECT_EQ(DV_Color(c.a).colorDistance(DV_Color(c.b)), c.distance);
    EXPECT_EQ(DV_Color(c.b).colorDistance(DV_Color(c.a)), c.distance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColorDistance,
    ::testing::Values(DistanceCase{"same", QColor(12, 200, 7), QColor(12, 200, 7), 0},
                      DistanceCase{"blackWhite", QColor(0, 0, 0), QColor(255, 255, 255), 100},
                      // sqrt(255² × 639/256 + 0 + 0) / 7.64834 = 52.67...
                      DistanceCase{"redOnly", QColor(0, 0, 0), QColor(255, 0, 0), 53},
                      // sqrt(4 × 255²) / 7.64834 = 66.68...
                      DistanceCase{"greenOnly", QColor(0, 0, 0), QColor(0, 255, 0), 67}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Color, StreamOutput) {
    DV_Color c(255, 0, 16);
    c.setFlags(DV2::FlagByLayer | DV2::FlagByBlock);
    std::ostringstream os;
    os << c;
    // Lower-case hex colour, then the name of each set flag, with a space at both ends.
    EXPECT_EQ(os.str(), " color: #ff0010 flags: DV2::FlagByLayer DV2::FlagByBlock ");
}

TEST(Pen, Defaults) {
    const DV_Pen p;
    // A default pen is solid, width 0, screen width 0, opaque black and valid. FlagInvalidPen
    // alone makes it invalid but keeps the other defaults.
    EXPECT_EQ(p.getLineType(), DV2::SolidLine);
    EXPECT_EQ(p.getWidth(), DV2::Width000);
    EXPECT_DOUBLE_EQ(p.getScreenWidth(), 0.0);
    EXPECT_EQ(p.getColor().toIntColor(), 0);
    EXPECT_EQ(p.getColor().alpha(), 255);
    EXPECT_TRUE(p.getColor().isValid());
    EXPECT_TRUE(p.isValid());
    EXPECT_FALSE(DV_Pen(DV2::FlagInvalidPen).isValid());
    EXPECT_EQ(DV_Pen(DV2::FlagInvalidPen).getLineType(), DV2::SolidLine);
}

TEST(Pen, ColourIsOpaqueOnConstructionCopyKeepsAlpha) {
    DV_Color c(QColor(1, 2, 3, 50));
    c.setFlag(DV2::FlagByBlock);
    // Building a pen makes its colour opaque (alpha 50 becomes 255) but keeps the colour's ByBlock
    // flag. The pen's own flags start at 0, and Width035 and DashLine read back as 35 and 6.
    DV_Pen p(c, DV2::Width035, DV2::DashLine);
    EXPECT_EQ(p.getWidth(), 35);
    EXPECT_EQ(p.getLineType(), 6);
    EXPECT_EQ(p.getColor().alpha(), 255);
    EXPECT_TRUE(p.getColor().isByBlock());
    EXPECT_EQ(p.getFlags(), 0);

    DV_Pen q;
    q.setScreenWidth(2.5);
    q.setFlag(DV2::FlagInvalidPen);
    const DV_Pen copyOfQ(q);
    EXPECT_EQ(copyOfQ, q);
    EXPECT_FALSE(copyOfQ.isValid());

    // setColor makes a colour opaque, so a translucent one only arrives through the base.
    DV_Pen translucent;
    // Writes through the QColor base to put alpha 40 into the pen. Both copy construction and
    // assignment of the pen then keep that alpha.
    static_cast<QColor&>(const_cast<DV_Color&>(translucent.getColor())) = QColor(9, 9, 9, 40);
    const DV_Pen copy(translucent);
    EXPECT_EQ(copy.getColor().alpha(), 40);
    DV_Pen assigned;
    assigned = translucent;
    EXPECT_EQ(assigned.getColor().alpha(), 40);

    // setColor makes the colour opaque and takes the new colour's zero flags, replacing the
    // earlier ByBlock.
    p.setColor(DV_Color(QColor(5, 6, 7, 10)));
    EXPECT_EQ(p.getColor().alpha(), 255);
    EXPECT_EQ(p.getColor().getFlags(), 0);
}

TEST(Pen, StreamOutput) {
    DV_Pen p(DV_Color(0, 0, 255), DV2::Width013, DV2::DotLine);
    p.setFlag(DV2::FlagInvalidPen);
    std::ostringstream os;
    // FlagInvalidPen prints as INVALID, while the colour's empty flags print as nothing.
    os << p;
    EXPECT_EQ(os.str(),
              " pen color:  color: #0000ff flags:  pen width: 13 pen screen width: 0"
              " pen line type: 2 flags: INVALID\n");
}

TEST(Pen, DisplayColourPalette) {
    EXPECT_EQ(DV_Pen::displayColor(0), QColor(0, 36, 65));
    EXPECT_EQ(DV_Pen::displayColor(21), QColor(0, 115, 255));
    EXPECT_EQ(DV_Pen::displayColor(19), QColor(255, 175, 211));
    // A negative index gives black.
    EXPECT_EQ(DV_Pen::displayColor(-3), QColor(0, 0, 0));
}

struct WidthCase {
    int input;
    int expected;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.input << " -> " << c.expected;
}

class LineWidthSnap : public ::testing::TestWithParam<WidthCase> {};

TEST_P(LineWidthSnap, SnapsToStandardWidth) {
    EXPECT_EQ(DV2::lineWidthFromInt(GetParam().input), GetParam().expected);
}

// Values below -3 clamp to -3, and -1 to -3 stay as they are. Others go to the nearest standard
// width: 2 to 0, 3 to 5, 51 to 50, 52 to 53, and anything from 206 up, INT_MAX included, to 211.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineWidthSnap,
    ::testing::Values(WidthCase{-7, -3}, WidthCase{-2, -2}, WidthCase{-1, -1}, WidthCase{0, 0},
                      WidthCase{2, 0}, WidthCase{3, 5}, WidthCase{12, 13}, WidthCase{13, 13},
                      WidthCase{51, 50}, WidthCase{52, 53}, WidthCase{205, 200},
                      WidthCase{206, 211}, WidthCase{2147483647, 211},
                      WidthCase{-2147483647 - 1, -3}),
    [](const auto& info) {
        const int v = info.param.input;
        // Negating through long long keeps INT_MIN from overflowing; -7 is named minus7.
        return (v < 0 ? std::string("minus") + std::to_string(-(long long)v)
                      : std::to_string(v));
    });

}  // namespace
