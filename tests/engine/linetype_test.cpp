/*
 * Checks the fixed table of line type patterns. Each listed type number maps to one shared record
 * of signed entries, positive for dashes and negative for gaps. The record's period is the sum of
 * the magnitudes, and its name converts both ways. Numbers outside the table give no pattern, and
 * device lengths scale a pattern to pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/entities/dv_linetypepattern.h"

namespace {

struct PatternCase {
    int lineType;
    const char* name;
    std::vector<double> entries;
    double period;
};

class LineTypeTable : public ::testing::TestWithParam<PatternCase> {};

TEST_P(LineTypeTable, EntriesPeriodCountAndName)
{
    const PatternCase& c = GetParam();
    const DV_LineTypePattern* p = DV_LineTypePattern::forLineType(c.lineType);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->entries, c.entries);
    EXPECT_EQ(p->count, c.entries.size());
    EXPECT_NEAR(p->period, c.period, 1e-12);
    // The period must equal the sum of the absolute entries, e.g. DASHDOT gives 12 + 5 + 0.2 +
    // 5.95 = 23.15.
    double sum = 0;
    for (double e : p->entries)
        sum += std::fabs(e);
    EXPECT_NEAR(p->period, sum, 1e-12);
    EXPECT_EQ(DV_LineTypePattern::nameOf(c.lineType), c.name);
    // Looking the name up must return the same number.
    EXPECT_EQ(DV_LineTypePattern::lineTypeOf(c.name), c.lineType);
    // The same record every time: callers keep the pointer.
    EXPECT_EQ(p, DV_LineTypePattern::forLineType(c.lineType));
}

// -1 and -2 share the same two-entry pattern in this table.
INSTANTIATE_TEST_SUITE_P(
    Table, LineTypeTable,
    ::testing::Values(PatternCase{1, "CONTINUOUS", {10}, 10}, PatternCase{2, "DOT", {0.2, -6.2}, 6.4},
                      PatternCase{3, "DOTTINY", {0.15, -1}, 1.15}, PatternCase{4, "DOT2", {0.2, -3.1}, 3.3},
                      PatternCase{5, "DOTX2", {0.2, -12.4}, 12.6}, PatternCase{6, "DASHED", {12, -6}, 18},
                      PatternCase{7, "DASHEDTINY", {2, -1}, 3}, PatternCase{8, "DASHED2", {6, -3}, 9},
                      PatternCase{9, "DASHEDX2", {24, -12}, 36},
                      PatternCase{10, "DASHDOT", {12, -5, 0.2, -5.95}, 23.15},
                      PatternCase{11, "DASHDOTTINY", {2, -0.7, 0.15, -2}, 4.85},
                      PatternCase{12, "DASHDOT2", {6, -2, 0.2, -2}, 10.2},
                      PatternCase{13, "DASHDOTX2", {24, -8, 0.2, -8}, 40.2},
                      PatternCase{14, "DIVIDE", {12, -4.9, 0.2, -4.9, 0.2, -4.9}, 27.1},
                      PatternCase{15, "DIVIDETINY", {2, -0.7, 0.15, -0.7, 0.15, -0.7}, 4.4},
                      PatternCase{16, "DIVIDE2", {6, -1.9, 0.2, -1.9, 0.2, -1.9}, 12.1},
                      PatternCase{17, "DIVIDEX2", {24, -8, 0.2, -8, 0.2, -8}, 48.4},
                      PatternCase{18, "CENTER", {32, -6, 6, -6}, 50}, PatternCase{19, "CENTERTINY", {5, -1, 1, -1}, 8},
                      PatternCase{20, "CENTER2", {16, -3, 3, -3}, 25},
                      PatternCase{21, "CENTERX2", {64, -12, 12, -12}, 100},
                      PatternCase{22, "BORDER", {12, -4, 12, -4, 0.2, -4}, 36.2},
                      PatternCase{23, "BORDERTINY", {2, -1, 2, -1, 0.15, -1}, 7.15},
                      PatternCase{24, "BORDER2", {6, -3, 6, -3, 0.2, -3}, 21.2},
                      PatternCase{25, "BORDERX2", {24, -8, 24, -8, 0.2, -8}, 72.2},
                      PatternCase{-1, "BYLAYER", {0.5, -0.5}, 1}, PatternCase{-2, "BYBLOCK", {0.5, -0.5}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineTypePattern, NoPatternOutsideTheTable)
{
    for (int t : {0, 26, -3, 1000, -1000})
        EXPECT_EQ(DV_LineTypePattern::forLineType(t), nullptr) << t;
    // Unknown numbers have an empty name and unknown names give 0; name lookup ignores case, so
    // "dashed" finds 6.
    EXPECT_EQ(DV_LineTypePattern::nameOf(0), "");
    EXPECT_EQ(DV_LineTypePattern::lineTypeOf("NOSUCH"), 0);
    EXPECT_EQ(DV_LineTypePattern::lineTypeOf("dashed"), 6);
    // -1 returns the shared selection pattern itself.
    EXPECT_EQ(DV_LineTypePattern::forLineType(-1), &DV_LineTypePattern::selection());
}

TEST(LineTypePattern, DeviceLengthsKeepDotsVisible)
{
    const DV_LineTypePattern* dotTiny = DV_LineTypePattern::forLineType(3);
    ASSERT_NE(dotTiny, nullptr);
    // Entries are multiplied by the scale: DOTTINY's 0.15 becomes 0.45 and is raised to one pixel,
    // and its gap of -1 becomes -3.
    const std::vector<double> px = dotTiny->deviceLengths(3.0);
    ASSERT_EQ(px.size(), 2u);
    EXPECT_DOUBLE_EQ(px[0], 1.0);  // 0.45 pixel drawn one pixel long
    EXPECT_DOUBLE_EQ(px[1], -3.0); // gaps keep their sign
    // Short gaps are raised the same way: at scale 1 the selection pattern's -0.5 becomes -1.
    const std::vector<double> tinyGap = DV_LineTypePattern::selection().deviceLengths(1.0);
    EXPECT_DOUBLE_EQ(tinyGap[1], -1.0);
    // A zero or NaN scale yields no lengths at all.
    EXPECT_TRUE(dotTiny->deviceLengths(0.0).empty());
    EXPECT_TRUE(dotTiny->deviceLengths(std::nan("")).empty());
}

} // namespace
