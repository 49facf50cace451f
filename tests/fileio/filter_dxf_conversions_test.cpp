/*
 * Checks the static conversion helpers of the two DXF filter classes against hand-worked values.
 * It covers colour numbers and table colours in both directions, line type names and width
 * numbers, text control codes to native characters and back, multi-line text code stripping, and
 * unit and angle format numbers. Round-trip loops extend the single cases to whole tables. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/base/dv_color.h"
#include "fileio/filters/dv_filterdxf.h"
#include "fileio/filters/dv_filterdxfrw.h"

// The attribute conversions between drawing-exchange records and entities, and the multi-line
// text code removal, checked against hand-worked values.

namespace {

struct DxfColorCase {
    const char* name;
    int number;
    int r, g, b;
};

TEST(DxfConversions, ColorNumbersGiveTableColoursAndFlags) {
    // Only numbers 1 to 255 are table colours; 0, 256 and out-of-range numbers are the flag cases
    // checked after the loop.
    const DxfColorCase cases[] = {
        {"red", 1, 255, 0, 0},          {"seven is black", 7, 0, 0, 0},  {"grey 8", 8, 128, 128, 128},
        {"hue 0 half", 11, 255, 127, 127}, {"hue 15 half", 21, 255, 159, 127}, {"orange", 30, 255, 127, 0},
        {"kept 160", 160, 0, 66, 255},  {"kept 182", 182, 50, 0, 204},   {"kept 227", 227, 127, 63, 11},
        {"white 255", 255, 255, 255, 255}, {"grey 250", 250, 51, 51, 51},
    };
    for (const DxfColorCase& c : cases) {
        const DV_Color col = DV_FilterDXF::numberToColor(c.number);
        EXPECT_FALSE(col.isByLayer() || col.isByBlock()) << c.name;
        EXPECT_EQ(col.red(), c.r) << c.name;
        EXPECT_EQ(col.green(), c.g) << c.name;
        EXPECT_EQ(col.blue(), c.b) << c.name;
    }
    // Zero gives by block and 256 gives by layer; numbers outside 0 to 256, such as -5 or 300,
    // also fall back to by layer.
    EXPECT_TRUE(DV_FilterDXF::numberToColor(0).isByBlock());
    EXPECT_TRUE(DV_FilterDXF::numberToColor(256).isByLayer());
    EXPECT_TRUE(DV_FilterDXF::numberToColor(-5).isByLayer());
    EXPECT_TRUE(DV_FilterDXF::numberToColor(300).isByLayer());
}

TEST(DxfConversions, ColourToNumberPrefersExactAndLowestIndex) {
    int rgb = 0;
    EXPECT_EQ(DV_FilterDXF::colorToNumber(DV_Color(255, 0, 0), &rgb), 1); // not 10
    EXPECT_EQ(rgb, -1);
    // No table entry equals (250, 5, 5), so the nearest index, 1, is returned and the exact colour
    // is packed into rgb: 16384000 + 1280 + 5 = 16385285. An exact match leaves rgb at -1.
    EXPECT_EQ(DV_FilterDXF::colorToNumber(DV_Color(250, 5, 5), &rgb), 1);
    EXPECT_EQ(rgb, (250 << 16) | (5 << 8) | 5);
    EXPECT_EQ(DV_FilterDXF::colorToNumber(DV_Color(0, 0, 0), &rgb), 7);
    EXPECT_EQ(rgb, -1);
    EXPECT_EQ(DV_FilterDXF::colorToNumber(DV_Color(127, 63, 11), &rgb), 227);
    EXPECT_EQ(DV_FilterDXF::colorToNumber(DV_Color(DV2::FlagByLayer), &rgb), 256);
    EXPECT_EQ(DV_FilterDXF::colorToNumber(DV_Color(DV2::FlagByBlock), &rgb), 0);
    // Every table colour but the duplicates of earlier entries finds its own number back.
    for (int i = 1; i <= 255; ++i) {
        // The check compares table RGB, not indices, because a repeated colour is found at its
        // earlier index; EXPECT_LE checks that the index found never lies after i.
        const int back = DV_FilterDXF::colorToNumber(DV_FilterDXF::numberToColor(i), &rgb);
        int r1, g1, b1, r2, g2, b2;
        DV_FilterDXF::tableColor(i, &r1, &g1, &b1);
        DV_FilterDXF::tableColor(back, &r2, &g2, &b2);
        EXPECT_TRUE(r1 == r2 && g1 == g2 && b1 == b2) << i;
        EXPECT_LE(back, i);
    }
}

TEST(DxfConversions, LineTypesAndWidths) {
    // Matching ignores case, the empty name counts as by layer, and an unknown name such as WAVY
    // falls back to 1.
    EXPECT_EQ(DV_FilterDXF::nameToLineType("hidden2"), 8);
    EXPECT_EQ(DV_FilterDXF::nameToLineType("HIDDEN2"), 8);
    EXPECT_EQ(DV_FilterDXF::nameToLineType("ByLayer"), -1);
    EXPECT_EQ(DV_FilterDXF::nameToLineType(""), -1);
    EXPECT_EQ(DV_FilterDXF::nameToLineType("bYbLoCk"), -2);
    EXPECT_EQ(DV_FilterDXF::nameToLineType("ACAD_ISO05W100"), 17);
    EXPECT_EQ(DV_FilterDXF::nameToLineType("WAVY"), 1);
    EXPECT_EQ(DV_FilterDXF::lineTypeToName(1), "CONTINUOUS");
    EXPECT_EQ(DV_FilterDXF::lineTypeToName(7), "DASHEDTINY");
    EXPECT_EQ(DV_FilterDXF::lineTypeToName(-1), "ByLayer");
    EXPECT_EQ(DV_FilterDXF::lineTypeToName(-2), "ByBlock");
    // Every patterned type names a line type that reads back as itself.
    for (int t = 2; t <= 25; ++t)
        EXPECT_EQ(DV_FilterDXF::nameToLineType(DV_FilterDXF::lineTypeToName(t)), t) << t;

    // Numbers 24 and 31 both give -3. widthToNumber sends -3, and any width not in the table such
    // as 7, to 31, so the round trip below covers only 0 to 23.
    EXPECT_EQ(DV_FilterDXF::numberToWidth(0), 0);
    EXPECT_EQ(DV_FilterDXF::numberToWidth(23), 211);
    EXPECT_EQ(DV_FilterDXF::numberToWidth(24), -3);
    EXPECT_EQ(DV_FilterDXF::numberToWidth(31), -3);
    EXPECT_EQ(DV_FilterDXF::numberToWidth(29), -1);
    EXPECT_EQ(DV_FilterDXF::numberToWidth(30), -2);
    EXPECT_EQ(DV_FilterDXF::widthToNumber(-3), 31);
    EXPECT_EQ(DV_FilterDXF::widthToNumber(7), 31);
    EXPECT_EQ(DV_FilterDXF::widthToNumber(-1), 29);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(DV_FilterDXF::widthToNumber(DV_FilterDXF::numberToWidth(i)), i);
}

struct DxfTextCase {
    const char* name;
    QString in;
    QString out;
};

TEST(DxfConversions, TextCodesToNative) {
    const DxfTextCase cases[] = {
        {"format group", "{\\fArial|b0;\\H2.5;AB}C", "ABC"},
        {"unclosed group", "x{\\fArial;y", "x{\\fArial;y"},
        {"diameter", "%%c10", QString(QChar(0x2300)) + "10"},
        {"paragraph", "a\\Pb", "a\nb"},
        {"degree and plus-minus", "%%D%%p", QString(QChar(0x00B0)) + QChar(0x00B1)},
        {"tab and hard space", "a^Ib\\~c", "a    b c"},
        // A code without ";" removes nothing and the scan still ends.
        {"group code without semicolon", "{\\fArial}z", "\\fArialz"},
    };
    for (const DxfTextCase& c : cases)
        EXPECT_EQ(DV_FilterDXF::toNativeString(c.in), c.out) << c.name;
}

TEST(DxfConversions, TextToDxfCodes) {
    // The codes are written in capitals, a newline becomes \P, a tab stays as it is, and CJK text
    // passes through unchanged.
    const QString text = QString(QChar(0x2300)) + "5" + QChar(0x00B1) + "0.1" + QChar(0x00B0);
    EXPECT_EQ(DV_FilterDXF::toDxfString(text), "%%C5%%P0.1%%D");
    EXPECT_EQ(DV_FilterDXF::toDxfString("a\tb\nc"), "a\tb\\Pc");
    const QString cjk = QString::fromUtf8("中文");
    EXPECT_EQ(DV_FilterDXF::toDxfString(cjk), cjk);
}

TEST(DxfConversions, MTextCodesStripped) {
    EXPECT_EQ(DV_FilterDXFRW::stripMTextCodes("{\\fArial;AB}\\Pcd"), "AB\ncd");
    EXPECT_EQ(DV_FilterDXFRW::stripMTextCodes("\\H2.5;x"), "x");
    // A code right after another code's ";" is copied as it is.
    EXPECT_EQ(DV_FilterDXFRW::stripMTextCodes("\\H2;\\Cx"), "\\Cx");
    // A code without its own ";" ends the text.
    EXPECT_EQ(DV_FilterDXFRW::stripMTextCodes("ab\\L"), "ab");
    // A closing brace with no opening one stays as ordinary text.
    EXPECT_EQ(DV_FilterDXFRW::stripMTextCodes("plain}"), "plain}");
}

TEST(DxfConversions, UnitsAndAngleFormats) {
    // Unit 4 and angle format 3 come back as they are; unit 21, unit -1 and angle format 5 all
    // become 0.
    EXPECT_EQ(DV_FilterDXF::numberToUnit(4), 4);
    EXPECT_EQ(DV_FilterDXF::numberToUnit(21), 0);
    EXPECT_EQ(DV_FilterDXF::unitToNumber(-1), 0);
    EXPECT_EQ(DV_FilterDXF::numberToAngleFormat(3), 3);
    EXPECT_EQ(DV_FilterDXF::angleFormatToNumber(5), 0);
}

} // namespace
