#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/dv_selectionops.h"
#include "modification_drawing.h"

namespace {

TEST(SelectionOps, SelectAllReachesLockedEntitiesAndSingleSkipsThem) {
    EditDrawing d;
    DV_Line* a = d.line({0, 0}, {1, 0});
    DV_Line* b = d.line({0, 1}, {1, 1});
    b->setLocked(true);
    DV_SelectionOps ops(&d.g, nullptr);
    ops.selectAll(false);
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    ops.selectSingle(b);
    EXPECT_FALSE(b->isSelected());
    ops.selectSingle(a);
    EXPECT_TRUE(a->isSelected());
    ops.invertSelection();
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected()); // a locked entity never takes a selection
}

struct ChainCase {
    const char* name;
    std::vector<int> preselected; // indexes of the square's sides already selected
    int picked;
    std::vector<bool> want; // the four sides and the lone line
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

class Connected : public ::testing::TestWithParam<ChainCase> {};

TEST_P(Connected, FollowsTheChain) {
    const ChainCase& c = GetParam();
    EditDrawing d;
    std::vector<DV_Line*> lines = {d.line({0, 0}, {10, 0}, false), d.line({10, 0}, {10, 10}, false),
                                   d.line({0, 10}, {10, 10}, false), // drawn against the chain direction
                                   d.line({0, 10}, {0, 0}, false), d.line({20, 0}, {30, 0}, false)};
    for (int i : c.preselected)
        lines[i]->setSelected(true);
    DV_SelectionOps ops(&d.g, nullptr);
    ops.selectConnected(lines[c.picked]);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]->isSelected(), c.want[i]) << "line " << i;
}

const ChainCase kChainCases[] = {
    {"ClosedSquare", {}, 0, {true, true, true, true, false}},
    {"LoneLine", {}, 4, {false, false, false, false, true}},
    {"DeselectTheChain", {0, 1, 2, 3}, 1, {false, false, false, false, false}},
    {"StopsAtADeselectedMember", {0, 1, 3}, 0, {false, false, false, false, false}},
};

INSTANTIATE_TEST_SUITE_P(Selection, Connected, ::testing::ValuesIn(kChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SelectionOps, CrossedByLineSelectsAtomicAndContainerChildren) {
    EditDrawing d;
    DV_Line* crossed = d.line({0, -5}, {0, 5}, false);
    DV_Line* missed = d.line({10, -5}, {10, 5}, false);
    DV_Polyline* r = d.rect({3, -1}, {4, 1}, false);
    DV_SelectionOps ops(&d.g, nullptr);
    ops.selectCrossedByLine({-1, 0}, {5, 0}, true);
    EXPECT_TRUE(crossed->isSelected());
    EXPECT_FALSE(missed->isSelected());
    EXPECT_TRUE(r->isSelected());
    ops.selectCrossedByLine({-1, 0}, {5, 0}, false);
    EXPECT_FALSE(crossed->isSelected());
}

TEST(SelectionOps, WindowSelectsWhatLiesInside) {
    EditDrawing d;
    DV_Line* in = d.line({1, 1}, {2, 2}, false);
    DV_Line* across = d.line({1, 1}, {20, 2}, false);
    DV_SelectionOps ops(&d.g, nullptr);
    ops.selectInWindow({0, 0}, {5, 5}, true, false);
    EXPECT_TRUE(in->isSelected());
    EXPECT_FALSE(across->isSelected());
    ops.selectInWindow({0, 0}, {5, 5}, true, true);
    EXPECT_TRUE(across->isSelected());
}

} // namespace
