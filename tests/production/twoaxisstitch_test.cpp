#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "production/core/stitchsplitter.h"
#include "production/core/twoaxisstitch.h"

namespace {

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

std::vector<std::pair<int, int>> visited(const std::vector<StitchCell>& cells, const std::vector<int>& order) {
    std::vector<std::pair<int, int>> out;
    for (int i : order)
        out.emplace_back(cells.at(std::size_t(i)).column, cells.at(std::size_t(i)).row);
    return out;
}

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
    const auto cells = gridCells(101, 100);
    const auto order = TwoAxisStitch::visitOrder(cells, 0, 0);
    EXPECT_TRUE(order.indices.empty());
    EXPECT_FALSE(order.error.isEmpty());
}

struct TileCase {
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

TEST(TwoAxisTileCount, HalfRoundsUp) {
    EXPECT_EQ(TwoAxisStitch::bandCount(2.49), 2);
    EXPECT_EQ(TwoAxisStitch::bandCount(2.49995), 3);
    EXPECT_EQ(TwoAxisStitch::bandCount(2.51), 3);
    EXPECT_EQ(TwoAxisStitch::bandCount(3.0), 3);
}

TEST(TwoAxisTileCount, TooManyTilesRefused) {
    const auto t = TwoAxisStitch::imageTiles(100000, 100000, 0.1, 0.1, 0.05);
    EXPECT_FALSE(t.error.isEmpty());
    EXPECT_TRUE(t.tiles.empty());
}

TEST(TwoAxisLetters, WidthsTakeShareOfTheGaps) {
    std::vector<double> w{4, 2, 5};
    TwoAxisStitch::spreadLetterWidths(w);
    EXPECT_NEAR(w[0], 4.2, 1e-12);
    EXPECT_NEAR(w[1], 1.62, 1e-12);
    EXPECT_NEAR(w[2], 5.18, 1e-12);
    EXPECT_NEAR(w[0] + w[1] + w[2], 11, 1e-12);
}

} // namespace
