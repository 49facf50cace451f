/*
 * Tests of DV_Modification::rectRound, which replaces each selected rectangle polyline with one
 * whose corners are rounded by per-corner values from DV_CornerRoundData. A parameterised case
 * gives the drawn corners, the four values, the expected arc count and radius, the start vertex,
 * and the value stored for corner 0. The test checks that the replacement keeps its rectangle
 * flag, selection, layer, pen index and bounding box, and that undo restores the source. A second
 * test covers selections that are left alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_modification.h"
#include "modification_drawing.h"

namespace {

struct RoundCase {
    const char* name;
    DV_Vector c1, c2;
    int values[4];
    int arcs;
    double radius;         // of every arc
    DV_Vector firstVertex; // where the outline starts
    int stored0;           // value kept for corner 0
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.name;
}

class RectRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RectRound, RebuildsTheRectangle) {
    const RoundCase& c = GetParam();
    EditDrawing d;
    DV_Polyline* r = d.rect(c.c1, c.c2);
    r->setLayer(d.other);
    r->setPenIndex(12);
    DV_Modification m(&d.g, nullptr);
    DV_CornerRoundData data;
    for (int i = 0; i < 4; ++i)
        data.corner[i] = c.values[i];
    m.rectRound(data);
    EXPECT_TRUE(r->isUndone());
    const auto live = d.live();
    ASSERT_EQ(live.size(), 1u);
    auto* p = static_cast<DV_Polyline*>(live[0]);
    EXPECT_TRUE(p->isClosed());
    EXPECT_TRUE(p->isRectangle());
    EXPECT_TRUE(p->isSelected());
    EXPECT_EQ(p->getLayer(), d.other);
    EXPECT_EQ(p->penIndex(), 12);
    EXPECT_EQ(p->cornerValue(0), c.stored0);
    int arcs = 0;
    for (DV_Entity* e : *p)
        if (e->entityType() == DV2::EntityArc) {
            ++arcs;
            EXPECT_NEAR(static_cast<DV_Arc*>(e)->getRadius(), c.radius, 1e-9);
            EXPECT_NEAR(static_cast<DV_Arc*>(e)->angleLength(), M_PI / 2, 1e-9);
        }
    EXPECT_EQ(arcs, c.arcs);
    EXPECT_NEAR(p->startPoint().x, c.firstVertex.x, 1e-9);
    EXPECT_NEAR(p->startPoint().y, c.firstVertex.y, 1e-9);
    // Bounding box unchanged by rounding.
    EXPECT_NEAR(p->getMin().x, std::min(c.c1.x, c.c2.x), 1e-9);
    EXPECT_NEAR(p->getMax().y, std::max(c.c1.y, c.c2.y), 1e-9);
    ASSERT_TRUE(d.g.undo());
    EXPECT_FALSE(r->isUndone());
}

// For this 20 by 10 rectangle, 100 gives radius 5 (half the shorter side) and 50 gives 2.5.
// Rounding the top-left corner moves the start from (0,10) down to (0,5) or (0,7.5). A negative
// value leaves the corner sharp but is stored as given, while 250 is stored as 100.
const RoundCase kRoundCases[] = {
    {"AllSharp", {0, 10}, {20, 0}, {0, 0, 0, 0}, 0, 0, {0, 10}, 0},
    {"TopLeftFull", {0, 10}, {20, 0}, {100, 0, 0, 0}, 1, 5, {0, 5}, 100},
    {"AllHalf", {0, 10}, {20, 0}, {50, 50, 50, 50}, 4, 2.5, {0, 7.5}, 50},
    {"DrawnFromBottomRight", {20, 0}, {0, 10}, {0, 0, 0, 100}, 1, 5, {20, 5}, 0},
    {"NegativeIsSharp", {0, 10}, {20, 0}, {-30, 0, 0, 0}, 0, 0, {0, 10}, -30},
    {"AboveHundredIsClamped", {0, 10}, {20, 0}, {250, 0, 0, 0}, 1, 5, {0, 5}, 100},
};

INSTANTIATE_TEST_SUITE_P(Modification, RectRound, ::testing::ValuesIn(kRoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A selected line and a zero-width rectangle from (0,0) to (0,10) are both left in place, and the
// line stays selected.
TEST(RectRoundSkips, NonRectanglesAndFlatCornersStayAsTheyAre) {
    EditDrawing d;
    DV_Line* l = d.line({0, 0}, {5, 5});
    DV_Polyline* flat = d.rect({0, 0}, {0, 10});
    DV_Modification m(&d.g, nullptr);
    DV_CornerRoundData data;
    data.corner[0] = 50;
    m.rectRound(data);
    EXPECT_FALSE(l->isUndone());
    EXPECT_TRUE(l->isSelected());
    EXPECT_FALSE(flat->isUndone());
    EXPECT_EQ(d.live().size(), 2u);
}

} // namespace
