/*
 * Tests the planning arithmetic of the two-axis stitch. It covers the order in which grid segments
 * are visited, how a picture's pixels are cut into tiles or one-axis strips, how letter widths
 * share the gaps, and the steps between letter parts. Helper functions build a plain row-major
 * grid of StitchCell and turn a visit order back into (column, row) pairs, so expected paths read
 * as coordinates. Most parameterised cases check coverage rules, such as each pixel column counted
 * once or no strip gap, as well as fixed counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/entities/dv_line.h"
#include "production/core/stitchsplitter.h"
#include "production/core/twoaxisstitch.h"

namespace {

// The cells are built row by row, so the index of a cell is r * columns + c.
std::vector<StitchCell> gridCells(int columns, int rows) {
    std::vector<StitchCell> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            StitchCell cell;
            cell.column = c;
            cell.row = r;
            cells.push_back(cell);
        }
    return cells;
}

// cells.at throws on an index outside the list, so a bad order fails the test instead of reading
// garbage.
std::vector<std::pair<int, int>> visited(const std::vector<StitchCell>& cells, const std::vector<int>& order) {
    std::vector<std::pair<int, int>> out;
    for (int i : order)
        out.emplace_back(cells.at(std::size_t(i)).column, cells.at(std::size_t(i)).row);
    return out;
}

// With stitch type 0 and direction 0, the visit runs along X and reverses on every second row.
// Direction 1 does the same down the columns. Stitch type 2 keeps the list order.
TEST(TwoAxisVisit, SerpentineAlongThePrincipalDirection) {
    const auto cells = gridCells(3, 2);
    const auto x = TwoAxisStitch::visitOrder(cells, 0, 0);
    EXPECT_EQ(visited(cells, x.indices),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}));
    const auto y = TwoAxisStitch::visitOrder(cells, 0, 1);
    EXPECT_EQ(visited(cells, y.indices),
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}, {2, 1}}));
    // Entity and text stitches keep the list order.
    EXPECT_EQ(TwoAxisStitch::visitOrder(cells, 2, 0).indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Grids wider than the 50 columns a fixed table held: every segment once, no index outside.
TEST(TwoAxisVisit, WideGridVisitsEverySegmentOnce) {
    // These grids have 120, 130 and 4200 cells. Sorting the order and comparing it with 0..n-1
    // proves that each segment appears exactly once.
    for (const auto& dims : {std::pair<int, int>{120, 1}, {1, 130}, {70, 60}}) {
        const auto cells = gridCells(dims.first, dims.second);
        for (int dir : {0, 1}) {
            auto order = TwoAxisStitch::visitOrder(cells, 0, dir).indices;
            ASSERT_EQ(order.size(), cells.size());
            std::sort(order.begin(), order.end());
            std::vector<int> all(cells.size());
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(order, all) << dims.first << "x" << dims.second;
        }
    }
}

TEST(TwoAxisVisit, TooManySegmentsAreRefused) {
    // 101 × 100 gives 10100 segments, which is refused with an error and no indices. The 4200
    // cells of 70 × 60 above are accepted.
    const auto cells = gridCells(101, 100);
    const auto order = TwoAxisStitch::visitOrder(cells, 0, 0);
    EXPECT_TRUE(order.indices.empty());
    EXPECT_FALSE(order.error.isEmpty());
}

struct TileCase {
    // a and b are the pixel sizes in mm along X and Y, and size is the tile edge in mm.
    std::string name;
    int width, height;
    double a, b, size;
    int columns, rows;
};

class TwoAxisTiles : public ::testing::TestWithParam<TileCase> {};

// Each band of tiles covers every pixel column exactly once, and every tile lies in the picture.
TEST_P(TwoAxisTiles, CoverEveryColumnOnce) {
    const TileCase& c = GetParam();
    const auto t = TwoAxisStitch::imageTiles(c.width, c.height, c.a, c.b, c.size);
    ASSERT_TRUE(t.error.isEmpty());
    EXPECT_EQ(t.columns, c.columns);
    EXPECT_EQ(t.rows, c.rows);
    EXPECT_EQ(int(t.tiles.size()), c.columns * c.rows);
    for (int r = 0; r < t.rows; ++r) {
        // For each band, the count of columns hit exactly once must equal the width, which rules
        // out both missed and doubled columns.
        std::vector<int> hits(std::size_t(c.width), 0);
        for (const auto& tile : t.tiles) {
            EXPECT_TRUE(QRect(0, 0, c.width, c.height).contains(tile.pixels));
            if (tile.row == r)
                for (int x = tile.pixels.left(); x <= tile.pixels.right(); ++x)
                    ++hits[std::size_t(x)];
        }
        EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), c.width) << "row " << r;
    }
    // The top band reaches the top edge, the bottom band the bottom edge.
    int top = c.height, bottom = 0;
    for (const auto& tile : t.tiles) {
        top = std::min(top, tile.pixels.top());
        bottom = std::max(bottom, tile.pixels.bottom() + 1);
    }
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TwoAxisTiles,
    ::testing::Values(TileCase{"ThreeByTwo", 300, 200, 0.1, 0.1, 10, 3, 2},
                      TileCase{"OneBandAlongY", 500, 40, 0.1, 0.1, 10, 5, 1},
                      TileCase{"UnevenLastColumn", 333, 100, 0.1, 0.1, 10, 3, 1},
                      TileCase{"NonSquarePixels", 200, 100, 0.05, 0.2, 5, 2, 4}),
    [](const auto& info) { return info.param.name; });

// bandCount rounds at the half: 2.49 gives 2 and 2.51 gives 3. 2.49995 already gives 3, so a value
// a hair below the half also rounds up.
TEST(TwoAxisTileCount, HalfRoundsUp) {
    EXPECT_EQ(TwoAxisStitch::bandCount(2.49), 2);
    EXPECT_EQ(TwoAxisStitch::bandCount(2.49995), 3);
    EXPECT_EQ(TwoAxisStitch::bandCount(2.51), 3);
    EXPECT_EQ(TwoAxisStitch::bandCount(3.0), 3);
}

TEST(TwoAxisTileCount, TooManyTilesRefused) {
    // 100000 pixels at 0.1 mm is 10000 mm, so tiles of 0.05 mm would need 200000 bands each way.
    // The result must carry an error and no tiles.
    const auto t = TwoAxisStitch::imageTiles(100000, 100000, 0.1, 0.1, 0.05);
    EXPECT_FALSE(t.error.isEmpty());
    EXPECT_TRUE(t.tiles.empty());
}

TEST(TwoAxisLetters, WidthsTakeShareOfTheGaps) {
    // The total of 11 is kept while the widths shift: 4 becomes 4.2, 2 becomes 1.62 and 5 becomes
    // 5.18.
    std::vector<double> w{4, 2, 5};
    TwoAxisStitch::spreadLetterWidths(w);
    EXPECT_NEAR(w[0], 4.2, 1e-12);
    EXPECT_NEAR(w[1], 1.62, 1e-12);
    EXPECT_NEAR(w[2], 5.18, 1e-12);
    EXPECT_NEAR(w[0] + w[1] + w[2], 11, 1e-12);
}

// Strips of a one-axis stitch, described from the picture's left edge (X) or bottom edge (Y).
struct StripCase {
    // starts and lengths are in pixels, counted from the left edge for axisType 0 and from the
    // bottom edge for axisType 1.
    std::string name;
    int width, height;
    double pixel, size;
    int axisType;
    std::vector<int> starts;
    std::vector<int> lengths;
};

class AxisStrips : public ::testing::TestWithParam<StripCase> {};

TEST_P(AxisStrips, CutAlongTheAxisAndHoldEveryPixel) {
    const StripCase& c = GetParam();
    const auto t = TwoAxisStitch::imageStrips(c.width, c.height, c.pixel, c.pixel, c.size, c.axisType);
    ASSERT_TRUE(t.error.isEmpty());
    ASSERT_EQ(t.tiles.size(), c.starts.size());
    const bool alongY = c.axisType == 1;
    const int length = alongY ? c.height : c.width;
    std::vector<int> hits(std::size_t(length), 0);
    for (std::size_t k = 0; k < t.tiles.size(); ++k) {
        const auto& tile = t.tiles[k];
        EXPECT_EQ(alongY ? tile.row : tile.column, int(k)) << "strip numbers follow the axis";
        EXPECT_EQ(alongY ? tile.column : tile.row, 0);
        const QRect& r = tile.pixels;
        // The whole picture across the axis.
        EXPECT_EQ(alongY ? r.width() : r.height(), alongY ? c.width : c.height) << k;
        // QRect rows count down from the top, so along Y a strip's start from the bottom is height
        // - 1 - bottom.
        const int start = alongY ? c.height - 1 - r.bottom() : r.left();
        const int len = alongY ? r.height() : r.width();
        EXPECT_EQ(start, c.starts[k]) << k;
        EXPECT_EQ(len, c.lengths[k]) << k;
        // The p < length bound keeps an overlapping strip from counting past the picture.
        for (int p = start; p < start + len && p < length; ++p)
            ++hits[std::size_t(p)];
    }
    EXPECT_EQ(std::count(hits.begin(), hits.end(), 0), 0) << "no pixel left out";
}

// AlongYFromTheBottom has 250 rows at 0.1 mm, which is 25 mm, and gives 3 strips. The last one
// starts at 198 with 52 rows. LastTakesTheRest gives 33.3 mm as 3 strips, the last holding 133
// columns. ShorterThanHalfAStrip still gives one strip of all 30 columns.
INSTANTIATE_TEST_SUITE_P(
    Pictures, AxisStrips,
    ::testing::Values(
        // 40 mm of 0.1 mm pixels at 10: four strips of 100 columns, none dropped between them.
        StripCase{"FortyMmAlongX", 400, 30, 0.1, 10, 0, {0, 100, 200, 300}, {100, 100, 100, 100}},
        StripCase{"LastTakesTheRest", 333, 30, 0.1, 10, 0, {0, 100, 200}, {100, 100, 133}},
        // From the bottom; the top strip reaches 2 rows down into the one below it.
        StripCase{"AlongYFromTheBottom", 30, 250, 0.1, 10, 1, {0, 100, 198}, {100, 100, 52}},
        StripCase{"OneStripAlongY", 400, 50, 0.1, 10, 1, {0}, {50}},
        StripCase{"ShorterThanHalfAStrip", 30, 20, 0.1, 10, 0, {0}, {30}}),
    [](const auto& info) { return info.param.name; });

struct LetterCase {
    // Each part is a line whose two ends are opposite corners of the part's box. steps is the
    // expected result of letterSteps.
    std::string name;
    int direction;
    std::vector<std::pair<DV_Vector, DV_Vector>> parts; // each a line from one corner to the other
    std::vector<double> steps;
};

class LetterSteps : public ::testing::TestWithParam<LetterCase> {};

TEST_P(LetterSteps, PartsAlternateWithGaps) {
    const LetterCase& c = GetParam();
    // The lines are owned by the unique_ptrs, and letterSteps only receives raw pointers to them.
    std::vector<std::unique_ptr<DV_Line>> lines;
    std::vector<DV_Entity*> parts;
    for (const auto& p : c.parts) {
        lines.push_back(std::make_unique<DV_Line>(nullptr, DV_LineData(p.first, p.second)));
        parts.push_back(lines.back().get());
    }
    const std::vector<double> got = TwoAxisStitch::letterSteps(parts, c.direction);
    ASSERT_EQ(got.size(), c.steps.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], c.steps[i], 1e-9) << i;
}

// In Rightward the X spans 0–4, 6–8 and 11–16 give widths 4, 2 and 5 and gaps 2 and 3, so the
// steps are 4, 2, 2, 3, 5. In Downward the Y spans 6–10 and 3–4 give 4, a gap of 2, then 1.
// Direction 2 gives no steps.
INSTANTIATE_TEST_SUITE_P(
    Lines, LetterSteps,
    ::testing::Values(
        LetterCase{"Rightward", 0, {{{0, 0}, {4, 9}}, {{6, 0}, {8, 9}}, {{11, 0}, {16, 9}}}, {4, 2, 2, 3, 5}},
        LetterCase{"Downward", 1, {{{0, 10}, {5, 6}}, {{0, 4}, {5, 3}}}, {4, 2, 1}},
        LetterCase{"OtherDirection", 2, {{{0, 0}, {4, 9}}}, {}}),
    [](const auto& info) { return info.param.name; });

} // namespace
