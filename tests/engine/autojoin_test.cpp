/*
 * Exercises DV_ModifyVXQ::autoConnection, which extends free ends of selected lines, polylines and
 * splines by at most a set length until they meet a neighbouring entity. Each test fills a
 * DV_Graphic with selected entities, calls setLength and then autoConnection, and reads back the
 * entities that are not undone, in list order. The tests expect every selected source to be
 * retired and replaced by a copy within one undo cycle. Arcs serve only as targets, and layer and
 * pen carry over to the copies. A view is told to redraw only when one is passed in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"
#include "engine/geometry/dv_modifyvxq.h"
#include "tests/engine/draw_fakes.h"

namespace {

// A straight segment from (x1, y1) to (x2, y2); the order of the ends matters because
// expectSegment checks start and end separately, which the ReversedSegments case relies on.
struct Seg {
    double x1, y1, x2, y2;
};

// The entities of the drawing that are part of it (not retired), in order.
std::vector<DV_Entity*> live(const DV_EntityContainer& c) {
    // Retired sources stay in the entity list after the join, so only this filter lines the result
    // up, index by index, with the expected segments.
    std::vector<DV_Entity*> out;
    for (DV_Entity* e : c.getEntityList())
        if (!e->isUndone())
            out.push_back(e);
    return out;
}

// Lines are selected by default because autoConnection only works on selected entities; pass false
// to build one it must leave alone.
DV_Line* addLine(DV_Graphic& g, const Seg& s, bool selected = true) {
    auto* l = new DV_Line(&g, DV_Vector(s.x1, s.y1), DV_Vector(s.x2, s.y2));
    g.addEntity(l);
    l->setSelected(selected);
    return l;
}

void expectSegment(const DV_Entity* e, const Seg& s, const std::string& what) {
    // ASSERT_EQ inside a void helper returns only from the helper, so a non-line entity skips the
    // coordinate checks below while the calling test goes on.
    ASSERT_EQ(e->entityType(), DV2::EntityLine) << what;
    EXPECT_NEAR(e->startPoint().x, s.x1, 1e-9) << what;
    EXPECT_NEAR(e->startPoint().y, s.y1, 1e-9) << what;
    EXPECT_NEAR(e->endPoint().x, s.x2, 1e-9) << what;
    EXPECT_NEAR(e->endPoint().y, s.y2, 1e-9) << what;
}

// One parameterised case: the input segments in drawing order, the extension length handed to
// setLength, and the expected live segments in the same order.
struct JoinCase {
    const char* name;
    std::vector<Seg> in;
    double length;
    std::vector<Seg> out;
};

// Lets gtest print a failing parameter by its name instead of as a raw byte dump.
void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

// Gap used by most cases, half of the usual length 0.01. In TwoLinesShortOfOneCorner the first
// line ends at (9.995, 0) and the second starts at (10, 0.005). Each free end lies 0.005 from the
// other line's extension, which is below 0.01, so both are pulled to the corner (10, 0).
const double s = 0.005;

const JoinCase kJoinCases[] = {
    {"TwoLinesShortOfOneCorner",
     {{0, 0, 10 - s, 0}, {10, s, 10, 10}},
     0.01,
     {{0, 0, 10, 0}, {10, 0, 10, 10}}},
    {"ReversedSegments", {{10 - s, 0, 0, 0}, {10, 10, 10, s}}, 0.01, {{10, 0, 0, 0}, {10, 10, 10, 0}}},
    {"LineShortOfAnotherLinesMiddle", {{0, 0, 10, 0}, {5, 0.004, 5, 5}}, 0.01, {{0, 0, 10, 0}, {5, 0, 5, 5}}},
    {"GapLargerThanLengthStaysOpen",
     {{0, 0, 9.98, 0}, {10, 0.02, 10, 10}},
     0.01,
     {{0, 0, 9.98, 0}, {10, 0.02, 10, 10}}},
    {"GapOfExactlyTheLengthStaysOpen",
     {{0, 0, 9.5, 0}, {10, 0, 10, 10}},
     0.5,
     {{0, 0, 9.5, 0}, {10, 0, 10, 10}}},
    {"ParallelLinesNeverJoin",
     {{0, 0, 10, 0}, {10.005, 0, 20, 0}},
     0.01,
     {{0, 0, 10, 0}, {10.005, 0, 20, 0}}},
    {"LengthZeroExtendsNothing",
     {{0, 0, 10 - s, 0}, {10, s, 10, 10}},
     0.0,
     {{0, 0, 10 - s, 0}, {10, s, 10, 10}}},
    {"NegativeLengthIsZero",
     {{0, 0, 10 - s, 0}, {10, s, 10, 10}},
     -3.0,
     {{0, 0, 10 - s, 0}, {10, s, 10, 10}}},
    {"ShortGapOnLongLineIsNoGap",
     {{0, 0, 1000 - s, 0}, {1000, -5, 1000, 5}},
     0.01,
     {{0, 0, 1000 - s, 0}, {1000, -5, 1000, 5}}},
    // A far-away line whose extension passes the gap is no neighbour.
    {"FarLineExtensionIgnored",
     {{0, 0, 10, 0}, {10.004, 1000, 10.004, 2000}},
     0.01,
     {{0, 0, 10, 0}, {10.004, 1000, 10.004, 2000}}},
    // L1 touches at both ends: L4's line passes near its end, yet it keeps its length.
    {"BothEndsTouchingKeepsLength",
     {{0, 0, 10, 0}, {10, 0, 10, 10}, {0, 0, 0, 10}, {10.005, -10, 10.005, -s}},
     0.01,
     {{0, 0, 10, 0}, {10, 0, 10, 10}, {0, 0, 0, 10}, {10.005, -10, 10.005, 0}}},
    {"ClosedSquare",
     {{s, 0, 10 - s, 0}, {10, s, 10, 10 - s}, {10 - s, 10, s, 10}, {0, 10 - s, 0, s}},
     0.01,
     {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}},
};

class AutoJoin : public ::testing::TestWithParam<JoinCase> {};

TEST_P(AutoJoin, ExtendsFreeEnds) {
    const JoinCase& c = GetParam();
    DV_Graphic g;
    std::vector<DV_Entity*> sources;
    for (const Seg& sg : c.in)
        sources.push_back(addLine(g, sg));
    // Baseline, so that the check after the join counts only the cycles autoConnection itself
    // opens.
    const int cycles = g.countUndoCycles();

    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(c.length);
    // Expected to return true for every case, including those that leave all segments unchanged,
    // so the result says there was input to work on, not that a gap was closed.
    EXPECT_TRUE(m.autoConnection());

    // Every source is replaced by its copy, changed or not, in one undo step.
    for (DV_Entity* e : sources)
        EXPECT_TRUE(e->isUndone());
    // Exactly one more cycle: replacing all the sources is a single undo step, which the undo test
    // below relies on.
    EXPECT_EQ(g.countUndoCycles(), cycles + 1);
    const auto result = live(g);
    ASSERT_EQ(result.size(), c.out.size());
    for (std::size_t i = 0; i < result.size(); ++i) {
        expectSegment(result[i], c.out[i], std::string(c.name) + " #" + std::to_string(i));
        // The copies are expected to keep the selection of their sources.
        EXPECT_TRUE(result[i]->isSelected()) << "the result stays selected";
    }
}

// Case names become test names, so each must be unique and a valid gtest name.
INSTANTIATE_TEST_SUITE_P(Cases, AutoJoin, ::testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A finite non-negative input is kept with cross mode on. Any negative input, including -infinity,
// becomes 0 with cross mode off. NaN and +infinity become 0 but leave cross mode on.
TEST(AutoJoinRecord, SetLengthCarriesModeAndLength) {
    struct Case {
        double in;
        bool cross;
        double length;
    } cases[] = {{0.5, true, 0.5}, {0.0, true, 0.0},      {-1.0, false, 0.0},     {-3.0, false, 0.0},
                 {NAN, true, 0.0}, {INFINITY, true, 0.0}, {-INFINITY, false, 0.0}};
    // A null container is enough here because only setLength and the getters are called.
    DV_ModifyVXQ m(nullptr, nullptr, true);
    for (const Case& c : cases) {
        m.setLength(c.in);
        EXPECT_EQ(m.isCrossMode(), c.cross) << c.in;
        EXPECT_DOUBLE_EQ(m.getLength(), c.length) << c.in;
    }
}

TEST(AutoJoinRecord, NoContainerOrNothingSelectedChangesNothing) {
    DV_ModifyVXQ none(nullptr, nullptr, true);
    none.setLength(0.01);
    // Without a container autoConnection reports false.
    EXPECT_FALSE(none.autoConnection());

    DV_Graphic g;
    // Neither entity qualifies: this one is unselected and the next is selected but locked, so
    // locked entities are skipped just like unselected ones.
    DV_Line* l = addLine(g, {0, 0, 1, 0}, false);
    DV_Line* locked = addLine(g, {0, 1, 1, 1}, true);
    locked->setLocked(true);
    const int cycles = g.countUndoCycles();
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.01);
    EXPECT_FALSE(m.autoConnection());
    EXPECT_FALSE(l->isUndone());
    EXPECT_FALSE(locked->isUndone());
    // Nothing is added, retired or recorded: the count stays 2 and no undo cycle opens.
    EXPECT_EQ(g.count(), 2u);
    EXPECT_EQ(g.countUndoCycles(), cycles);
}

TEST(AutoJoinRecord, UndoBringsTheSourcesBack) {
    DV_Graphic g;
    DV_Line* a = addLine(g, {0, 0, 10 - s, 0});
    DV_Line* b = addLine(g, {10, s, 10, 10});
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.01);
    ASSERT_TRUE(m.autoConnection());
    // Undoing the single cycle brings back the very same source objects, compared by pointer, in
    // their original order and drops the copies. The source coordinates show that only the copies
    // were changed.
    ASSERT_TRUE(g.undo());
    const auto result = live(g);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], a);
    EXPECT_EQ(result[1], b);
    expectSegment(a, {0, 0, 10 - s, 0}, "source untouched");
}

TEST(AutoJoinRecord, ArcsServeAsLinesToExtendToButStay) {
    DV_Graphic g;
    // Quarter arc from (10,0) to (0,10); a line stops short of its start, another arc
    // stops short of its end.
    auto* arc = new DV_Arc(&g, DV_ArcData(DV_Vector(0, 0), 10, 0, M_PI / 2, false));
    g.addEntity(arc);
    arc->setSelected(true);
    // This line ends 0.004 short of the arc's start (10, 0) and is expected to reach it exactly.
    addLine(g, {20, 0, 10.004, 0});
    auto* arc2 = new DV_Arc(&g, DV_ArcData(DV_Vector(-10, 10.003), 10, 0, M_PI / 2, false));
    g.addEntity(arc2);
    arc2->setSelected(true);
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.01);
    ASSERT_TRUE(m.autoConnection());
    const auto result = live(g);
    ASSERT_EQ(result.size(), 3u);
    // The first arc's copy keeps its start at x 10.
    ASSERT_EQ(result[0]->entityType(), DV2::EntityArc);
    EXPECT_NEAR(result[0]->startPoint().x, 10, 1e-12);
    expectSegment(result[1], {20, 0, 10, 0}, "line meets the arc's end");
    ASSERT_EQ(result[2]->entityType(), DV2::EntityArc);
    EXPECT_NEAR(result[2]->startPoint().y, 10.003, 1e-12) << "arcs are never extended";
}

// The polyline's last segment ends at (0.005, 10), short of the line x = 0, and the line starts at
// (0, 9.995), short of that segment; both are extended to meet at (0, 10). The line's other end at
// (0, 0.2) is 0.2 from the first segment, above 0.01, so it stays.
TEST(AutoJoinRecord, OpenPolylineEndsFollow) {
    DV_Graphic g;
    auto* p = new DV_Polyline(&g);
    p->addVertex(DV_Vector(0, 0));
    p->addVertex(DV_Vector(10, 0));
    p->addVertex(DV_Vector(10, 10));
    p->addVertex(DV_Vector(s, 10));
    g.addEntity(p);
    p->setSelected(true);
    addLine(g, {0, 10 - s, 0, 0.2});
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.01);
    ASSERT_TRUE(m.autoConnection());
    const auto result = live(g);
    ASSERT_EQ(result.size(), 2u);
    ASSERT_EQ(result[0]->entityType(), DV2::EntityPolyline);
    auto* q = static_cast<DV_Polyline*>(result[0]);
    EXPECT_NEAR(q->endPoint().x, 0, 1e-9);
    EXPECT_NEAR(q->endPoint().y, 10, 1e-9);
    EXPECT_NEAR(q->startPoint().x, 0, 1e-12) << "the touching start stays";
    expectSegment(result[1], {0, 10, 0, 0.2}, "the line meets the polyline's last segment");
}

TEST(AutoJoinRecord, KeepsLayerAndPens) {
    DV_Graphic g;
    auto* layer = new DV_Layer("cut");
    g.addLayer(layer);
    DV_Line* a = addLine(g, {0, 0, 10 - s, 0});
    a->setLayer(layer);
    a->setPenIndex(7);
    DV_Pen pen(DV_Color(255, 0, 0), DV2::Width000, DV2::SolidLine);
    a->setPen(pen);
    addLine(g, {10, s, 10, 10});
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.01);
    ASSERT_TRUE(m.autoConnection());
    const auto result = live(g);
    ASSERT_EQ(result.size(), 2u);
    // The copy must carry the layer, pen index and pen of its source.
    EXPECT_EQ(result[0]->getLayer(), layer);
    EXPECT_EQ(result[0]->penIndex(), 7);
    EXPECT_TRUE(result[0]->getPen() == pen);
}

TEST(AutoJoinRecord, SplineGetsOneMoreControlPoint) {
    // Control points (0, 5), (5, 8) and (9.995, 5) end 0.005 short of the line x = 10. The join
    // appends one control point at (10, 5) instead of moving the last one, so the count goes from
    // 3 to 4 while the first point stays at x 0.
    DV_Graphic g;
    auto* sp = new DV_Spline(&g, DV_SplineData(2, false));
    for (const DV_Vector& p : {DV_Vector(0, 5), DV_Vector(5, 8), DV_Vector(10 - s, 5)})
        sp->addControlPoint(p);
    sp->update();
    g.addEntity(sp);
    sp->setSelected(true);
    addLine(g, {10, 0, 10, 10});
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.01);
    ASSERT_TRUE(m.autoConnection());
    const auto result = live(g);
    ASSERT_EQ(result.size(), 2u);
    ASSERT_EQ(result[0]->entityType(), DV2::EntitySpline);
    auto* q = static_cast<DV_Spline*>(result[0]);
    ASSERT_EQ(q->countControlPoints(), 4);
    EXPECT_NEAR(q->getControlPoints().back().x, 10, 1e-9);
    EXPECT_NEAR(q->getControlPoints().back().y, 5, 1e-9);
    EXPECT_NEAR(q->endPoint().x, 10, 1e-9);
    EXPECT_NEAR(q->getControlPoints().front().x, 0, 1e-12) << "the far end is not touched";
}

namespace view {
// Counters live at namespace scope so the Counting view can bump them and the test can read them
// after the view is gone; they are never reset, so the checks count every use of this view in the
// process.
int redraws = 0;
int lastFlags = 0;
int listChanges = 0;

// Overrides only the two callbacks the join is expected to make; the rest comes from FakeView.
struct Counting : FakeView {
    void redraw(int flags) override {
        ++redraws;
        lastFlags = flags;
    }
    void notifyEntityListChanged(bool) override { ++listChanges; }
};
} // namespace view

TEST(AutoJoinRecord, ViewIsAskedToRedrawOnlyWhenThereIsOne) {
    DV_Graphic g;
    // A lone line has no gap to close, yet autoConnection still succeeds and replaces it.
    addLine(g, {0, 0, 10 - s, 0});
    {
        DV_ModifyVXQ m(&g, nullptr, true);
        m.setLength(0.01);
        ASSERT_TRUE(m.autoConnection());
    }
    EXPECT_EQ(view::redraws, 0);
    // Selects every live entity before the second run, so that run has selected input whatever the
    // first one left.
    for (DV_Entity* e : live(g))
        e->setSelected(true);
    view::Counting fakeView;
    {
        DV_ModifyVXQ m(&g, &fakeView, true);
        m.setLength(0.01);
        ASSERT_TRUE(m.autoConnection());
    }
    // Exactly one redraw with flags 4 and one list-change notice for a join with a view; the
    // counts are read after the modifier's scope has ended.
    EXPECT_EQ(view::redraws, 1);
    EXPECT_EQ(view::lastFlags, 4);
    EXPECT_EQ(view::listChanges, 1);
}

} // namespace
