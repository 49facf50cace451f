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

// A zigzag of 2000 segments stored in scrambled order, some drawn backwards: the whole
// chain is taken from a pick in its middle, and the line touching no end stays out.
TEST(SelectionOps, ConnectedFollowsALongChainStoredInAnyOrder) {
    EditDrawing d;
    const int n = 2000;
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = (i * 7919) % n; // 7919 is prime to 2000: a permutation
    std::vector<DV_Line*> lines(n);
    for (int k : order) {
        const DV_Vector p(k, (k % 2) * 3.0), q(k + 1, ((k + 1) % 2) * 3.0);
        lines[k] = k % 3 == 0 ? d.line(q, p, false) : d.line(p, q, false);
    }
    DV_Line* apart = d.line({0.5, 10}, {5, 10}, false);
    DV_SelectionOps ops(&d.g, nullptr);
    ops.selectConnected(lines[n / 2]);
    int selected = 0;
    for (DV_Line* l : lines)
        selected += l->isSelected() ? 1 : 0;
    EXPECT_EQ(selected, n);
    EXPECT_FALSE(apart->isSelected());
    ops.selectConnected(lines[0]);
    for (DV_Line* l : lines)
        EXPECT_FALSE(l->isSelected());
}

// A branch at a chain end is taken in pass order: a child later in the drawing that
// touches the moved end joins in the same pass, one earlier only in the next pass, when
// the end has moved on.
TEST(SelectionOps, ConnectedTakesBranchesInPassOrder) {
    EditDrawing d;
    DV_Line* early = d.line({10, 0}, {10, 10}, false); // branch at (10, 0), before the path
    DV_Line* path = d.line({0, 0}, {10, 0}, false);
    DV_Line* late = d.line({10, 0}, {20, 0}, false); // branch at (10, 0), after the path
    DV_Line* picked = d.line({-10, 0}, {0, 0}, false);
    DV_SelectionOps ops(&d.g, nullptr);
    ops.selectConnected(picked);
    EXPECT_TRUE(picked->isSelected());
    EXPECT_TRUE(path->isSelected());
    EXPECT_TRUE(late->isSelected());
    EXPECT_FALSE(early->isSelected());
}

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
