/*
 * Tests of DV_Modification's polyline node edits: adding a node, deleting one node, deleting the
 * nodes between two points, trimming a loop at a crossing, and splitting a polyline in two. Each
 * edit is given the polyline and segments taken from it with entityAt. It returns a new polyline,
 * or nullptr when refused, and retires the source. The tests compare the new polyline's vertex
 * chain against an expected list and check that layer and pen index carry over. Drawing extends
 * EditDrawing with poly, which builds open or closed polylines from point and bulge pairs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_polyline.h"
#include "modification_drawing.h"

namespace {

// Tolerance for the chain coordinates compared in expectChain.
constexpr double kTol = 1e-6;

struct Drawing : EditDrawing {
    // Vertices with the bulge of the segment that starts at each.
    DV_Polyline* poly(const std::vector<DV_PolylineVertex>& v, bool closed) {
        // Segments are built from consecutive vertices, each taking the bulge of the vertex it
        // starts at.
        auto* p = new DV_Polyline(&g);
        for (const auto& x : v)
            p->addVertex(x.point, x.bulge);
        if (closed) {
            // setNextBulge runs before setClosed so the closing segment, from the last vertex back
            // to the first, gets the last vertex's bulge.
            p->setNextBulge(v.back().bulge);
            p->setClosed(true);
        }
        // Layer other and pen index 8 differ from the drawing's active layer marks and default
        // index, so expectKeepsAttributes can tell whether a result copied them.
        p->setLayer(other);
        p->setPenIndex(8);
        g.addEntity(p);
        return p;
    }
};

// The vertex chain of a polyline: every segment's start, then the last segment's end.
std::vector<DV_Vector> vertices(const DV_Polyline* p) {
    // For a closed polyline the last segment ends on the first vertex, so the chain repeats the
    // start. A closed square gives 5 points, and an empty polyline gives none.
    std::vector<DV_Vector> out;
    for (DV_Entity* e : *p)
        out.push_back(e->startPoint());
    if (p->count())
        out.push_back(p->lastEntity()->endPoint());
    return out;
}

void expectChain(const DV_Polyline* p, const std::vector<DV_Vector>& want) {
    const auto got = vertices(p);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, kTol) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, kTol) << "vertex " << i;
    }
}

// Checks the two values poly sets that a freshly made polyline would not have.
void expectKeepsAttributes(const DV_Polyline* np, const Drawing& d) {
    EXPECT_EQ(np->getLayer(), d.other);
    EXPECT_EQ(np->penIndex(), 8);
}

// Four corners of a 10 by 10 square with no arcs; poly with closed = true adds the fourth side
// back to (0,0).
const std::vector<DV_PolylineVertex> kOpenSquare = {{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{0, 10}, 0}};

TEST(PolylineNodes, AddNodeToAnArcSegmentMakesTwoStraightSegments) {
    Drawing d;
    // The middle segment is a half circle bulging downwards; the last keeps its arc.
    DV_Polyline* p = d.poly({{{0, 0}, 0}, {{10, 0}, 1}, {{20, 0}, 0.5}, {{30, 0}, 0}}, false);
    DV_Modification m(&d.g, nullptr);
    auto* seg = static_cast<DV_AtomicEntity*>(p->entityAt(1));
    // The new node (15,-5) is the arc's lowest point. The arc segment is replaced by two straight
    // lines through it, while the next segment keeps its bulge of 0.5.
    DV_Polyline* np = m.addPolylineNode(*p, *seg, {15, -5});
    ASSERT_NE(np, nullptr);
    EXPECT_TRUE(p->isUndone());
    expectChain(np, {{0, 0}, {10, 0}, {15, -5}, {20, 0}, {30, 0}});
    EXPECT_EQ(np->entityAt(1)->entityType(), DV2::EntityLine);
    EXPECT_EQ(np->entityAt(2)->entityType(), DV2::EntityLine);
    ASSERT_EQ(np->entityAt(3)->entityType(), DV2::EntityArc);
    EXPECT_NEAR(static_cast<DV_Arc*>(np->entityAt(3))->bulge(), 0.5, 1e-9);
    expectKeepsAttributes(np, d);
    // Undo restores the source as the only live entity, so the whole edit is a single undo step.
    ASSERT_TRUE(d.g.undo());
    EXPECT_FALSE(p->isUndone());
    EXPECT_EQ(d.live().size(), 1u);
}

TEST(PolylineNodes, AddNodeToTheClosingSegment) {
    Drawing d;
    DV_Polyline* p = d.poly(kOpenSquare, true);
    ASSERT_EQ(p->count(), 4u);
    DV_Modification m(&d.g, nullptr);
    // In the closed square, segment 3 is the closing side from (0,10) back to (0,0).
    auto* closing = static_cast<DV_AtomicEntity*>(p->entityAt(3));
    DV_Polyline* np = m.addPolylineNode(*p, *closing, {0, 5});
    ASSERT_NE(np, nullptr);
    EXPECT_TRUE(np->isClosed());
    // The node is inserted before the closing return. Four vertices become five, the chain shows
    // six points with the start repeated, and the result stays closed.
    expectChain(np, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {0, 0}});
}

TEST(PolylineNodes, AddNodeRefusesAForeignSegment) {
    Drawing d;
    DV_Polyline* p = d.poly(kOpenSquare, false);
    DV_Polyline* q = d.poly(kOpenSquare, false);
    DV_Modification m(&d.g, nullptr);
    // A segment taken from another polyline q gives nullptr, and p is neither retired nor
    // replaced.
    EXPECT_EQ(m.addPolylineNode(*p, *static_cast<DV_AtomicEntity*>(q->entityAt(0)), {5, 0}), nullptr);
    EXPECT_FALSE(p->isUndone());
}

struct DeleteCase {
    const char* name;
    bool closed;
    DV_Vector node;
    std::vector<DV_Vector> chain;
};

// Lets gtest print each parameter by its name in failure messages.
void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

class DeleteNode : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteNode, RebuildsWithoutTheNode) {
    const DeleteCase& c = GetParam();
    Drawing d;
    DV_Polyline* p = d.poly(kOpenSquare, c.closed);
    DV_Modification m(&d.g, nullptr);
    // The node is looked up by its position; the result must keep the source's closed state and
    // attributes.
    DV_Polyline* np = m.deletePolylineNode(*p, c.node);
    ASSERT_NE(np, nullptr);
    EXPECT_TRUE(p->isUndone());
    EXPECT_EQ(np->isClosed(), c.closed);
    expectChain(np, c.chain);
    expectKeepsAttributes(np, d);
}

// For a closed polyline, deleting the start makes the next vertex (10,0) the new start, and the
// chain returns to it. Deleting (10,10) joins (10,0) straight to (0,10).
const DeleteCase kDeleteCases[] = {
    {"OpenStart", false, {0, 0}, {{10, 0}, {10, 10}, {0, 10}}},
    {"OpenMiddle", false, {10, 0}, {{0, 0}, {10, 10}, {0, 10}}},
    {"OpenEnd", false, {0, 10}, {{0, 0}, {10, 0}, {10, 10}}},
    {"ClosedStart", true, {0, 0}, {{10, 0}, {10, 10}, {0, 10}, {10, 0}}},
    {"ClosedMiddle", true, {10, 10}, {{0, 0}, {10, 0}, {0, 10}, {0, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Modification, DeleteNode, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolylineNodes, DeletingAnEndOfAOneSegmentPolylineDeletesIt) {
    Drawing d;
    DV_Polyline* p = d.poly({{{0, 0}, 0}, {{10, 0}, 0}}, false);
    DV_Modification m(&d.g, nullptr);
    // (3,3) is not a vertex, so the call is refused and the polyline stays live.
    EXPECT_EQ(m.deletePolylineNode(*p, {3, 3}), nullptr);
    EXPECT_FALSE(p->isUndone());
    // Deleting an end of a one-segment polyline leaves no segment. The source is retired and
    // nullptr returned, leaving the drawing empty.
    EXPECT_EQ(m.deletePolylineNode(*p, {10, 0}), nullptr);
    EXPECT_TRUE(p->isUndone());
    EXPECT_TRUE(d.live().empty());
}

TEST(PolylineNodes, WithoutHistoryTheSourceIsStillRetired) {
    Drawing d;
    DV_Polyline* p = d.poly(kOpenSquare, false);
    // With the third argument false, the source is still retired and the result still added, but
    // no undo cycle is recorded.
    DV_Modification m(&d.g, nullptr, false);
    ASSERT_NE(m.deletePolylineNode(*p, {10, 0}), nullptr);
    EXPECT_TRUE(p->isUndone());
    EXPECT_EQ(d.live().size(), 1u);
    EXPECT_EQ(d.g.countUndoCycles(), 0);
}

TEST(PolylineNodes, DeleteBetweenRefusals) {
    Drawing d;
    DV_Polyline* p = d.poly(kOpenSquare, false);
    DV_Modification m(&d.g, nullptr);
    auto* seg = static_cast<DV_AtomicEntity*>(p->entityAt(0));
    // Each refusal returns nullptr and leaves p live. The cases are both points bounding the same
    // single segment, two equal points, and an invalid point built with DV_Vector(false).
    EXPECT_EQ(m.deletePolylineNodesBetween(*p, *seg, {0, 0}, {10, 0}), nullptr); // one segment
    EXPECT_EQ(m.deletePolylineNodesBetween(*p, *seg, {0, 0}, {0, 0}), nullptr);
    EXPECT_EQ(m.deletePolylineNodesBetween(*p, *seg, DV_Vector(false), {0, 0}), nullptr);
    EXPECT_FALSE(p->isUndone());
}

// Deleting the nodes between two points of the first segment: the chain left, closed or open as before.
struct DeleteBetweenCase {
    const char* name;
    std::vector<DV_PolylineVertex> vertices;
    bool closed;
    std::vector<DV_Vector> chain;
};

class PolylineDeleteBetween : public ::testing::TestWithParam<DeleteBetweenCase> {};

TEST_P(PolylineDeleteBetween, LeavesTheChain) {
    const DeleteBetweenCase& c = GetParam();
    Drawing d;
    DV_Polyline* p = d.poly(c.vertices, c.closed);
    DV_Modification m(&d.g, nullptr);
    auto* seg = static_cast<DV_AtomicEntity*>(p->entityAt(0));
    // (10,0) and (0,10) lie on the chain. In the open case the vertex (10,10) between them goes,
    // joining them straight. In the closed square each way round holds one vertex, (10,10) or
    // (0,0), and (0,0) as the start is the one kept.
    DV_Polyline* np = m.deletePolylineNodesBetween(*p, *seg, {10, 0}, {0, 10});
    ASSERT_NE(np, nullptr);
    EXPECT_EQ(np->isClosed(), c.closed);
    expectChain(np, c.chain);
}

INSTANTIATE_TEST_SUITE_P(
    PolylineNodes, PolylineDeleteBetween,
    ::testing::Values(
        DeleteBetweenCase{"OpenPolylineJoinsStraight",
                          {{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{0, 10}, 0}, {{0, 20}, 0}},
                          false,
                          {{0, 0}, {10, 0}, {0, 10}, {0, 20}}},
        DeleteBetweenCase{"ClosedSquareWithEqualWaysKeepsTheStart", kOpenSquare, true,
                          {{0, 0}, {10, 0}, {0, 10}, {0, 0}}}),
    [](const ::testing::TestParamInfo<DeleteBetweenCase>& i) { return std::string(i.param.name); });

// Trimming the loop between segment 0 and segment 3 where they cross.
struct TrimCase {
    const char* name;
    std::vector<DV_PolylineVertex> vertices;
    std::vector<DV_Vector> chain;
};

class PolylineTrimLoop : public ::testing::TestWithParam<TrimCase> {};

TEST_P(PolylineTrimLoop, LeavesTheChain) {
    const TrimCase& c = GetParam();
    Drawing d;
    DV_Polyline* p = d.poly(c.vertices, false);
    DV_Modification m(&d.g, nullptr);
    auto* s0 = static_cast<DV_AtomicEntity*>(p->entityAt(0));
    auto* s3 = static_cast<DV_AtomicEntity*>(p->entityAt(3));
    // Trims the loop between segments 0 and 3 at their crossing; the result is a new polyline.
    DV_Polyline* np = m.polylineTrim(*p, *s0, *s3);
    ASSERT_NE(np, nullptr);
    expectChain(np, c.chain);
}

// First case: segment 0 (0,0)-(10,0) and segment 3 (5,5)-(5,-5) cross at (5,0), so the loop
// through (10,0), (10,5), (5,5) is cut out. Second case: the crossing (5,0) lies on segment 0's
// extension before (10,0). The result is the closed loop from (5,0) through (20,0), (20,5), (5,5)
// back to (5,0).
INSTANTIATE_TEST_SUITE_P(
    PolylineNodes, PolylineTrimLoop,
    ::testing::Values(
        // Segment 0 runs right along y = 0; segment 3 comes down across it at x = 5.
        TrimCase{"RemovesTheLoopBetweenCrossingSegments",
                 {{{0, 0}, 0}, {{10, 0}, 0}, {{10, 5}, 0}, {{5, 5}, 0}, {{5, -5}, 0}},
                 {{0, 0}, {5, 0}, {5, -5}}},
        // Segment 0 runs left from (10,0); the crossing with segment 3 lies behind its start.
        TrimCase{"KeepsTheLoopWhenTheFirstSegmentPointsAway",
                 {{{10, 0}, 0}, {{20, 0}, 0}, {{20, 5}, 0}, {{5, 5}, 0}, {{5, -5}, 0}},
                 {{5, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 0}}}),
    [](const ::testing::TestParamInfo<TrimCase>& i) { return std::string(i.param.name); });

TEST(PolylineNodes, TrimRefusals) {
    Drawing d;
    DV_Polyline* p = d.poly(kOpenSquare, false);
    DV_Modification m(&d.g, nullptr);
    auto* s0 = static_cast<DV_AtomicEntity*>(p->entityAt(0));
    auto* s2 = static_cast<DV_AtomicEntity*>(p->entityAt(2));
    // A segment cannot be trimmed against itself, and the square's bottom and top sides never
    // meet; both give nullptr with the source kept.
    EXPECT_EQ(m.polylineTrim(*p, *s0, *s0), nullptr);
    EXPECT_EQ(m.polylineTrim(*p, *s0, *s2), nullptr); // parallel
    EXPECT_FALSE(p->isUndone());
}

TEST(PolylineNodes, SplitOnOneSegment) {
    Drawing d;
    DV_Polyline* p = d.poly(kOpenSquare, false);
    DV_Modification m(&d.g, nullptr);
    DV_Entity* s1 = p->entityAt(1);
    DV_Polyline* a = nullptr;
    DV_Polyline* b = nullptr;
    // Both cuts lie on segment 1, from (10,0) to (10,10). Although (10,7) is passed first, a runs
    // from the start to (10,3) and b from (10,7) to the end, so the stretch between them is
    // dropped.
    ASSERT_TRUE(m.splitPolyline(*p, *s1, {10, 7}, *s1, {10, 3}, &a, &b));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(p->isUndone());
    expectChain(a, {{0, 0}, {10, 0}, {10, 3}});
    expectChain(b, {{10, 7}, {10, 10}, {0, 10}});
    expectKeepsAttributes(a, d);
}

TEST(PolylineNodes, SplitOnTwoSegmentsDropsTheStretchAndKeepsArcs) {
    Drawing d;
    DV_Polyline* p = d.poly({{{0, 0}, 0}, {{10, 0}, 1}, {{20, 0}, 0}, {{30, 0}, 1}, {{40, 0}, 0}}, false);
    DV_Modification m(&d.g, nullptr);
    DV_Polyline* a = nullptr;
    DV_Polyline* b = nullptr;
    // Cut the first half circle at its lowest point and the second one at its lowest point.
    ASSERT_TRUE(m.splitPolyline(*p, *p->entityAt(1), {15, -5}, *p->entityAt(3), {35, -5}, &a, &b));
    expectChain(a, {{0, 0}, {10, 0}, {15, -5}});
    expectChain(b, {{35, -5}, {40, 0}});
    // Each bulge-1 half circle spans 180 degrees. Cutting at its lowest point leaves quarter arcs,
    // with bulge tan(90°/4) = tan(π/8) ≈ 0.414. The straight segment from (20,0) to (30,0) falls
    // inside the dropped stretch.
    ASSERT_EQ(a->entityAt(1)->entityType(), DV2::EntityArc);
    EXPECT_NEAR(static_cast<DV_Arc*>(a->entityAt(1))->bulge(), std::tan(M_PI / 8), 1e-9);
    ASSERT_EQ(b->entityAt(0)->entityType(), DV2::EntityArc);
    EXPECT_NEAR(static_cast<DV_Arc*>(b->entityAt(0))->bulge(), std::tan(M_PI / 8), 1e-9);
}

} // namespace
