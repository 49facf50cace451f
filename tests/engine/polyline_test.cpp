/*
 * Tests for DV_Polyline, an entity that owns a chain of line and arc segments built vertex by
 * vertex. Each vertex can carry a bulge that shapes the segment leaving it. The first vertex only
 * sets the start point and the pending bulge, and each later vertex adds one segment parented to
 * the polyline. A closed polyline keeps a separate closing segment back to the start, unless the
 * ends already meet. The tests cover bulge geometry, closing and reopening, deep copies, sampling
 * with odd steps, transformations and stretching, in-place edits, drawing through fake painter and
 * view objects, and bounds kept up to date while building.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "tests/engine/draw_fakes.h"

namespace {

constexpr double kEps = 1e-9;

// Tolerance 1e-6 because arc data come from trigonometry; the std::string label lets callers build
// names by concatenation.
void expectPoint(const DV_Vector& p, double x, double y, const std::string& what = "") {
    EXPECT_TRUE(p.valid) << what;
    EXPECT_NEAR(p.x, x, 1e-6) << what;
    EXPECT_NEAR(p.y, y, 1e-6) << what;
}

// Adds every point with zero bulge, so n points give n - 1 straight segments, then closes if
// asked, which may add one more.
std::unique_ptr<DV_Polyline> chain(std::initializer_list<DV_Vector> pts, bool closed = false) {
    auto p = std::make_unique<DV_Polyline>(nullptr);
    for (const DV_Vector& v : pts)
        p->addVertex(v);
    if (closed)
        p->setClosed(true);
    return p;
}

} // namespace

// ---- segments from bulges ----

struct BulgeCase {
    const char* name;
    // The bulge stored on the first vertex added.
    double bulge;
    // When set, (2,0) is added first and (0,0) is then prepended, so the chain still runs from
    // (0,0) to (2,0).
    bool prepend;
    // Whether an arc is expected; the remaining geometry fields are read only when it is.
    bool isArc;
    DV_Vector center;
    double radius, startAngle, endAngle;
    // Expected direction flag: negative bulges give reversed arcs.
    bool reversed;
    DV_Vector onArc; // a point the arc passes through
};

class PolylineBulge : public ::testing::TestWithParam<BulgeCase> {};

// Every case works on the chord from (0,0) to (2,0), whose half-length is 1.
TEST_P(PolylineBulge, MakesSegmentFromVertexAndBulge) {
    const BulgeCase& c = GetParam();
    DV_Polyline pl(nullptr);
    DV_Entity* seg = nullptr;
    if (c.prepend) {
        pl.addVertex({2, 0}, c.bulge);
        seg = pl.addVertex({0, 0}, 0.0, true);
    } else {
        pl.addVertex({0, 0}, c.bulge);
        seg = pl.addVertex({2, 0});
    }
    // The second vertex returns the one new segment, parented to the polyline.
    ASSERT_NE(seg, nullptr);
    ASSERT_EQ(pl.count(), 1u);
    EXPECT_EQ(seg->getParent(), &pl);
    expectPoint(pl.startPoint(), 0, 0, c.name);
    if (!c.isArc) {
        EXPECT_EQ(seg->entityType(), DV2::EntityLine) << c.name;
        return;
    }
    ASSERT_EQ(seg->entityType(), DV2::EntityArc) << c.name;
    const DV_ArcData& d = static_cast<DV_Arc*>(seg)->getData();
    expectPoint(d.center, c.center.x, c.center.y, c.name);
    EXPECT_NEAR(d.radius, c.radius, 1e-5) << c.name;
    EXPECT_NEAR(d.startAngle, c.startAngle, 1e-5) << c.name;
    EXPECT_NEAR(d.endAngle, c.endAngle, 1e-5) << c.name;
    EXPECT_EQ(d.reversed, c.reversed) << c.name;
    // Straight rows carry an invalid point, which skips this check.
    if (c.onArc.valid)
        EXPECT_NEAR(seg->getDistanceToPoint(c.onArc), 0.0, 1e-6) << c.name;
    // Arc data run in chain order whatever the direction.
    expectPoint(seg->startPoint(), 0, 0, c.name);
    expectPoint(seg->endPoint(), 2, 0, c.name);
}

// Worked case for bulge 0.5: sagitta 0.5 * 1 = 0.5, radius (1 + 0.25) / (2 * 0.5) = 1.25, and the
// centre lies 1.25 - 0.5 = 0.75 from the chord on the far side, at (1,0.75). Seen from there,
// (0,0) lies at pi + atan(0.75) = 3.78509 and (2,0) at 2pi - 0.6435 = 5.63968. Bulge 2 also gives
// radius (1 + 4) / 4 = 1.25, with the centre at (1,-0.75). Bulges as tiny as 5e-11, and NaN, fall
// back to a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolylineBulge,
    ::testing::Values(
        BulgeCase{"half_circle_ccw", 1.0, false, true, {1, 0}, 1, M_PI, 0, false, {1, -1}},
        BulgeCase{"half_circle_cw", -1.0, false, true, {1, 0}, 1, M_PI, 0, true, {1, 1}},
        BulgeCase{"shallow", 0.5, false, true, {1, 0.75}, 1.25, 3.78509, 5.63968, false, {1, -0.5}},
        BulgeCase{"more_than_half", 2.0, false, true, {1, -0.75}, 1.25, 2.49809, 0.64350, false, {1, -2}},
        BulgeCase{"shallow_cw", -0.5, false, true, {1, -0.75}, 1.25, 2.49809, 0.64350, true, {1, 0.5}},
        BulgeCase{"prepended_arc", 1.0, true, true, {1, 0}, 1, M_PI, 0, false, {1, -1}},
        BulgeCase{"tiny_bulge_is_straight", 5e-11, false, false, {}, 0, 0, 0, false, DV_Vector(false)},
        BulgeCase{"zero_bulge", 0.0, false, false, {}, 0, 0, 0, false, DV_Vector(false)},
        BulgeCase{"nan_bulge_is_straight", std::nan(""), false, false, {}, 0, 0, 0, false, DV_Vector(false)}),
    [](const auto& info) { return std::string(info.param.name); });

// A lone vertex makes no segment and is not counted, yet start and end are both set and its bulge
// waits for the next segment. No segment means no samples.
TEST(Polyline, FirstVertexOnlyStartsTheChain) {
    DV_Polyline pl(nullptr);
    EXPECT_FALSE(pl.startPoint().valid);
    EXPECT_EQ(pl.addVertex({1, 1}, 0.3), nullptr);
    EXPECT_EQ(pl.count(), 0u);
    expectPoint(pl.startPoint(), 1, 1);
    expectPoint(pl.endPoint(), 1, 1);
    EXPECT_DOUBLE_EQ(pl.getNextBulge(), 0.3);
    EXPECT_TRUE(pl.samplePoints(1.0, false).empty());
}

// Segments carry a pen marked invalid so that the polyline's pen applies, together with the
// parent's pen index and selection flag, but no layer of their own.
TEST(Polyline, SegmentsTakeInvalidPenParentLaserPenAndNoLayer) {
    DV_Polyline pl(nullptr);
    pl.setPenIndex(7);
    pl.setFlag(DV2::FlagSelected);
    pl.addVertex({0, 0});
    DV_Entity* seg = pl.addVertex({1, 0});
    EXPECT_TRUE(seg->getPen().getFlag(DV2::FlagInvalidPen));
    EXPECT_EQ(seg->penIndex(), 7);
    EXPECT_EQ(seg->getLayer(), nullptr);
    EXPECT_TRUE(seg->getFlag(DV2::FlagSelected));
}

// Of the six inputs, the duplicate (0,0), the point 1e-6 from (1,0) and the invalid point are
// dropped, which leaves two segments. An empty list changes nothing.
TEST(Polyline, AppendPointsSkipsRepeatsAndInvalidPoints) {
    DV_Polyline pl(nullptr);
    pl.appendPoints(DV_VectorSolutions(
        {{0, 0}, {0, 0}, {1, 0}, {1, 0.000001}, DV_Vector(false), {2, 0}}));
    ASSERT_EQ(pl.count(), 2u);
    expectPoint(pl.entityAt(0)->startPoint(), 0, 0);
    expectPoint(pl.entityAt(0)->endPoint(), 1, 0);
    expectPoint(pl.entityAt(1)->startPoint(), 1, 0);
    expectPoint(pl.entityAt(1)->endPoint(), 2, 0);
    expectPoint(pl.endPoint(), 2, 0);
    pl.appendPoints(DV_VectorSolutions());
    EXPECT_EQ(pl.count(), 2u);
}

// The bulge pending from (0,0) curves only the segment to (2,0); the next appended point gets a
// line.
TEST(Polyline, AppendPointsCurvesOnlyTheFirstNewSegment) {
    DV_Polyline pl(nullptr);
    pl.addVertex({0, 0}, 1.0);
    pl.appendPoints(DV_VectorSolutions({{2, 0}, {2, 2}}));
    ASSERT_EQ(pl.count(), 2u);
    EXPECT_EQ(pl.entityAt(0)->entityType(), DV2::EntityArc);
    EXPECT_EQ(pl.entityAt(1)->entityType(), DV2::EntityLine);
}

// A record's bulge shapes the segment leaving it: 1.0 at (0,0) gives an arc, 0 at (2,0) a line and
// -1.0 at (2,2) a reversed arc. The last record's bulge has no segment to shape.
TEST(Polyline, AppendVertexListUsesEachRecordsBulgeForTheNextSegment) {
    DV_Polyline pl(nullptr);
    pl.appendVertexList({{{0, 0}, 1.0}, {{2, 0}, 0.0}, {{2, 2}, -1.0}, {{4, 2}, 0.0}});
    ASSERT_EQ(pl.count(), 3u);
    EXPECT_EQ(pl.entityAt(0)->entityType(), DV2::EntityArc);
    EXPECT_EQ(pl.entityAt(1)->entityType(), DV2::EntityLine);
    ASSERT_EQ(pl.entityAt(2)->entityType(), DV2::EntityArc);
    EXPECT_TRUE(static_cast<DV_Arc*>(pl.entityAt(2))->isReversed());
    expectPoint(pl.endPoint(), 4, 2);
    pl.appendVertexList({});
    EXPECT_EQ(pl.count(), 3u);
}

// The refused line stays owned by the unique_ptr, which deletes it.
TEST(Polyline, AddEntityIsRefusedAndLeavesTheEntityWithTheCaller) {
    DV_Polyline pl(nullptr);
    auto line = std::make_unique<DV_Line>(DV_Vector(0, 0), DV_Vector(1, 1));
    pl.addEntity(line.get());
    EXPECT_EQ(pl.count(), 0u);
}

// ---- closing ----

TEST(Polyline, ClosingAddsAndOpeningRemovesTheClosingSegment) {
    // Closing the open triangle adds a third segment from (0,1) back to (0,0), and
    // closingSegment() points at it.
    auto pl = chain({{0, 0}, {1, 0}, {0, 1}});
    ASSERT_EQ(pl->count(), 2u);
    pl->setClosed(true);
    EXPECT_TRUE(pl->isClosed());
    ASSERT_EQ(pl->count(), 3u);
    expectPoint(pl->lastEntity()->endPoint(), 0, 0);
    EXPECT_EQ(pl->closingSegment(), pl->lastEntity());

    // The closed triangle lists five reference points, with (0,0) and (0,1) each appearing twice.
    const DV_VectorSolutions refs = pl->referencePoints();
    const DV_Vector want[] = {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {0, 1}};
    ASSERT_EQ(refs.size(), 5u);
    for (int i = 0; i < 5; ++i)
        expectPoint(refs[i], want[i].x, want[i].y, "ref " + std::to_string(i));

    // Opening deletes exactly the closing segment, so the end goes back to (0,1).
    pl->setClosed(false);
    EXPECT_FALSE(pl->isClosed());
    EXPECT_EQ(pl->count(), 2u);
    expectPoint(pl->endPoint(), 0, 1);
    EXPECT_EQ(pl->closingSegment(), nullptr);
}

// The new vertex goes in before the closing segment, which then runs from (0,10) to (0,0). The
// perimeter of the 10 by 10 square is 40.
TEST(Polyline, AddingToClosedPolylineMovesTheClosingSegmentBehind) {
    auto pl = chain({{0, 0}, {10, 0}, {10, 10}}, true);
    ASSERT_EQ(pl->count(), 3u);
    pl->addVertex({0, 10});
    ASSERT_EQ(pl->count(), 4u);
    expectPoint(pl->lastEntity()->startPoint(), 0, 10);
    expectPoint(pl->lastEntity()->endPoint(), 0, 0);
    EXPECT_NEAR(pl->length(), 40.0, kEps);
    expectPoint(pl->getMax(), 10, 10);
}

// The last vertex already equals the first, so closing adds nothing. The samples are the three
// vertices plus the repeated (0,0).
TEST(Polyline, EndsThatMeetNeedNoClosingSegmentAndOpeningKeepsTheLastSide) {
    auto pl = chain({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    ASSERT_EQ(pl->count(), 3u);
    pl->setClosed(true);
    EXPECT_EQ(pl->count(), 3u);
    const DV_VectorSolutions s = pl->samplePoints(1.0, false);
    ASSERT_EQ(s.size(), 4u);
    expectPoint(s[3], 0, 0);
    // The closing segment was never made: opening must not take the last real side.
    pl->setClosed(false);
    EXPECT_EQ(pl->count(), 3u);
    expectPoint(pl->endPoint(), 0, 0);
}

// updateClosedFlag reports true for a single segment yet leaves the flag clear. It sets the flag
// only when the ends meet, and it never adds or removes segments.
TEST(Polyline, ClosedFlagFromTheChain) {
    struct Case {
        const char* name;
        std::vector<DV_Vector> pts;
        bool update; // updateClosedFlag answer
        bool flag;   // flag afterwards
        bool check;  // checkClosed answer
    } cases[] = {
        {"one_segment_unchanged", {{0, 0}, {1, 0}}, true, false, false},
        {"ends_meet", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true, true, true},
        {"open_chain", {{0, 0}, {1, 0}, {1, 1}}, false, false, false},
    };
    for (const Case& c : cases) {
        DV_Polyline pl(nullptr);
        for (const DV_Vector& v : c.pts)
            pl.addVertex(v);
        const unsigned n = pl.count();
        EXPECT_EQ(pl.updateClosedFlag(), c.update) << c.name;
        EXPECT_EQ(pl.isClosed(), c.flag) << c.name;
        EXPECT_EQ(pl.count(), n) << c.name;
        EXPECT_EQ(pl.checkClosed(), c.check) << c.name;
    }
    DV_Polyline empty(nullptr);
    EXPECT_FALSE(empty.checkClosed());
}

// Closing the two-vertex chain makes the closing segment an arc from the pending 0.5 bulge, still
// two segments in all. getClosingBulge reads 0.5 back, and a straight closing segment gives 0.
TEST(Polyline, ClosingBulgeOfAClosingArc) {
    DV_Polyline pl(nullptr);
    pl.addVertex({0, 0});
    pl.addVertex({2, 0}, 0.5);
    pl.setClosed(true);
    ASSERT_EQ(pl.count(), 2u);
    EXPECT_NEAR(pl.getClosingBulge(), 0.5, 1e-9);
    auto straight = chain({{0, 0}, {1, 0}, {1, 1}}, true);
    EXPECT_DOUBLE_EQ(straight->getClosingBulge(), 0.0);
}

// ---- copies ----

TEST(Polyline, CloneOwnsItsSegmentsAndItsClosingSegment) {
    // The clone must copy its segments and parent them to itself, and its closing-segment pointer
    // must refer to its own last segment. Rectangle flag, corners and corner rounding are copied
    // too, and a corner never set reads 0.
    auto pl = chain({{0, 0}, {4, 0}, {4, 4}}, true);
    pl->setRectangleFlag(true);
    pl->setRectCorners({0, 0}, {4, 4});
    pl->setCornerRound(2, 30);
    std::unique_ptr<DV_Polyline> copy(static_cast<DV_Polyline*>(pl->clone()));
    ASSERT_EQ(copy->count(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_NE(copy->entityAt(int(i)), pl->entityAt(int(i)));
        EXPECT_EQ(copy->entityAt(int(i))->getParent(), copy.get());
    }
    EXPECT_EQ(copy->closingSegment(), copy->lastEntity());
    EXPECT_TRUE(copy->isRectangle());
    expectPoint(copy->rectCorner2(), 4, 4);
    EXPECT_EQ(copy->cornerValue(2), 30);
    EXPECT_EQ(copy->cornerValue(1), 0);

    // Growing the copy leaves the original's count alone. Deleting the original then shows the
    // copy shares nothing; its square has perimeter 4 * 4 = 16.
    copy->addVertex({0, 4});
    EXPECT_EQ(copy->count(), 4u);
    EXPECT_EQ(pl->count(), 3u);
    pl.reset(); // the copy must not refer to anything of the original
    EXPECT_NEAR(copy->length(), 16.0, kEps);
}

// ---- sampling ----

TEST(Polyline, SamplesJoinArcsAndLinesWithoutRepeats) {
    // A half-circle arc from (0,0) to (2,0), then a line up to (2,2). The shared vertex (2,0) must
    // appear once, as the second-to-last sample.
    DV_Polyline pl(nullptr);
    pl.addVertex({0, 0}, 1.0);
    pl.addVertex({2, 0});
    pl.addVertex({2, 2});
    const DV_VectorSolutions s = pl.samplePoints(0.1, false);
    ASSERT_GT(s.size(), 10u);
    expectPoint(s[0], 0, 0);
    expectPoint(s[s.size() - 2], 2, 0);
    expectPoint(s[s.size() - 1], 2, 2);
    for (std::size_t i = 1; i < s.size(); ++i)
        EXPECT_GT(s[i].distanceTo(s[i - 1]), 1e-6);
    // The half circle below the chord.
    double lowest = 0;
    for (const DV_Vector& p : s)
        lowest = std::min(lowest, p.y);
    EXPECT_NEAR(lowest, -1.0, 0.01);
}

// Zero, negative, NaN and infinite steps must all end, keeping the start, the vertex (2,0) and the
// end.
TEST(Polyline, SamplingNeverHangsAndKeepsVerticesOnOddSteps) {
    DV_Polyline pl(nullptr);
    pl.addVertex({0, 0}, 1.0);
    pl.addVertex({2, 0});
    pl.addVertex({2, 2});
    for (double step : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        const DV_VectorSolutions s = pl.samplePoints(step, false);
        ASSERT_GE(s.size(), 3u) << step;
        expectPoint(s[0], 0, 0);
        EXPECT_NEAR(s.getClosestDistance({2, 0}), 0.0, 1e-6) << step;
        expectPoint(s[s.size() - 1], 2, 2);
    }
}

TEST(Polyline, ClosedSamplesReturnToTheStart) {
    // Even with step 1 on sides of length 3, the three vertices and the return to (0,0) give only
    // four samples.
    auto pl = chain({{0, 0}, {3, 0}, {3, 3}}, true);
    const DV_VectorSolutions s = pl->samplePoints(1.0, true);
    ASSERT_EQ(s.size(), 4u);
    expectPoint(s[3], 0, 0);
}

// ---- transformations ----

TEST(Polyline, TransformationsCarryStoredEnds) {
    struct Case {
        const char* name;
        void (*apply)(DV_Polyline&);
        DV_Vector start, end;
    } cases[] = {
        {"move", [](DV_Polyline& p) { p.move({1, 2}); }, {1, 2}, {5, 6}},
        {"rotate", [](DV_Polyline& p) { p.rotate({0, 0}, M_PI / 2); }, {0, 0}, {-4, 4}},
        {"scale", [](DV_Polyline& p) { p.scale({0, 0}, {2, 0.5}); }, {0, 0}, {8, 2}},
        {"mirror", [](DV_Polyline& p) { p.mirror({0, 0}, {1, 0}); }, {0, 0}, {4, -4}},
        {"tiny_rotation_ignored", [](DV_Polyline& p) { p.rotate({10, 10}, 1e-11); }, {0, 0}, {4, 4}},
        {"reverse", [](DV_Polyline& p) { p.reverseDirection(); }, {4, 4}, {0, 0}},
    };
    for (const Case& c : cases) {
        auto pl = chain({{0, 0}, {4, 0}, {4, 4}});
        c.apply(*pl);
        expectPoint(pl->startPoint(), c.start.x, c.start.y, c.name);
        expectPoint(pl->endPoint(), c.end.x, c.end.y, c.name);
        expectPoint(pl->entityAt(0)->startPoint(), c.start.x, c.start.y, c.name);
        expectPoint(pl->lastEntity()->endPoint(), c.end.x, c.end.y, c.name);
        const DV_Vector lo = DV_Vector::minimum(c.start, c.end), hi = DV_Vector::maximum(c.start, c.end);
        EXPECT_LE(pl->getMin().x, lo.x + kEps) << c.name;
        EXPECT_GE(pl->getMax().y, hi.y - kEps) << c.name;
    }
}

TEST(Polyline, StretchOfAWholePolylineMovesItsEndsOnce) {
    auto pl = chain({{0, 0}, {4, 0}, {4, 4}});
    // The window (-1,-1)-(5,5) holds the whole polyline, so every vertex moves by (1,0) exactly
    // once: (4,4) becomes (5,4).
    pl->stretch({-1, -1}, {5, 5}, {1, 0});
    expectPoint(pl->startPoint(), 1, 0);
    expectPoint(pl->endPoint(), 5, 4);
    expectPoint(pl->entityAt(0)->startPoint(), 1, 0);
}

TEST(Polyline, StretchOfOneEnd) {
    auto pl = chain({{0, 0}, {4, 0}, {4, 4}});
    // Only the end (4,4) is inside the window; it moves by (0,2) to (4,6), and the box grows with
    // it.
    pl->stretch({3, 3}, {5, 5}, {0, 2});
    expectPoint(pl->startPoint(), 0, 0);
    expectPoint(pl->endPoint(), 4, 6);
    expectPoint(pl->lastEntity()->endPoint(), 4, 6);
    expectPoint(pl->getMax(), 4, 6);
}

TEST(Polyline, MoveReferencePointMovesSharedVertex) {
    auto pl = chain({{0, 0}, {4, 0}, {4, 4}});
    // The second argument is an offset: (4,0) + (1,-1) = (5,-1). Both segments meeting there must
    // move, and the box min drops to y = -1.
    pl->moveReferencePoint({4, 0}, {1, -1});
    expectPoint(pl->entityAt(0)->endPoint(), 5, -1);
    expectPoint(pl->entityAt(1)->startPoint(), 5, -1);
    expectPoint(pl->getMin(), 0, -1);
    pl->moveReferencePoint({4, 4}, {0, 1});
    expectPoint(pl->endPoint(), 4, 5);
}

// ---- editing ----

TEST(Polyline, RemoveLastVertexAndUpdateEndpoints) {
    auto pl = chain({{0, 0}, {4, 0}, {4, 4}});
    // Each call removes the last segment; the end falls back to the previous vertex and the box
    // shrinks. Removing from an empty polyline is harmless.
    pl->removeLastVertex();
    EXPECT_EQ(pl->count(), 1u);
    expectPoint(pl->endPoint(), 4, 0);
    expectPoint(pl->getMax(), 4, 0);
    pl->removeLastVertex();
    EXPECT_EQ(pl->count(), 0u);
    pl->removeLastVertex(); // nothing left: no harm
    EXPECT_EQ(pl->count(), 0u);

    auto closed = chain({{0, 0}, {4, 0}, {4, 4}}, true);
    // After editing a segment in place and clearing the stored end, updateEndpoints reads both
    // ends from the segments. The end comes from the last vertex, not from the closing segment.
    static_cast<DV_Line*>(closed->entityAt(0))->setStartPoint({-1, 0});
    closed->setEndpointField(DV_Vector(false));
    closed->updateEndpoints();
    expectPoint(closed->startPoint(), -1, 0);
    expectPoint(closed->endPoint(), 4, 4); // before the closing segment
}

TEST(Polyline, SetStartpointFillsAnInvalidEnd) {
    DV_Polyline pl(nullptr);
    // The end is filled only while it is invalid; a second call leaves (2,3).
    pl.setStartpoint({2, 3});
    expectPoint(pl.endPoint(), 2, 3);
    pl.setStartpoint({5, 5});
    expectPoint(pl.endPoint(), 2, 3);
}

TEST(Polyline, LayerGoesToEverySegment) {
    static int dummy;
    auto* layer = reinterpret_cast<DV_Layer*>(&dummy);
    auto pl = chain({{0, 0}, {4, 0}, {4, 4}});
    // setLayer hands the same layer pointer to every segment; the test only compares pointers.
    pl->setLayer(layer);
    for (DV_Entity* e : *pl)
        EXPECT_EQ(e->getLayer(), layer);
}

// ---- drawing ----

TEST(Polyline, DrawsStraightSegmentsAsOnePathAndArcsApart) {
    // Static so the local painter class, which cannot capture, can record into them.
    static std::vector<std::vector<DV_Vector>> paths;
    static int pathCalls = 0;
    paths.clear();
    pathCalls = 0;
    FakeView fake;
    // The view scales by 10 and adds 0.4 in x; the recorded path is rounded to whole pixels, so
    // the 0.4 disappears.
    fake.map = [](const DV_Vector& p) { return DV_Vector(p.x * 10 + 0.4, p.y * 10); };
    struct PathPainter : NullPainter {
        void drawPath(const QPainterPath& path) override {
            ++pathCalls;
            paths = subpathsOf(path);
        }
    } recorder;
    DV_Painter* painter = &recorder;
    DV_ViewPort* view = &fake;

    DV_Polyline pl(nullptr);
    pl.addVertex({0, 0});
    pl.addVertex({1, 0});
    pl.addVertex({1, 1}, 1.0);
    pl.addVertex({2, 1});
    pl.addVertex({3, 1});
    double off = 0;
    pl.draw(painter, view, off);
    // Straight runs share one drawPath call. The runs before and after the arc become two
    // subpaths, while the arc is drawn separately. After drawing, no segment pen is marked
    // invalid, and an empty polyline draws nothing.
    EXPECT_EQ(pathCalls, 1);
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_EQ(paths[0].size(), 3u);
    expectPoint(paths[0][0], 0, 0); // rounded to whole pixels
    expectPoint(paths[0][2], 10, 10);
    ASSERT_EQ(paths[1].size(), 2u);
    expectPoint(paths[1][0], 20, 10);
    expectPoint(paths[1][1], 30, 10);
    for (DV_Entity* e : pl)
        EXPECT_FALSE(e->getPen().getFlag(DV2::FlagInvalidPen));

    DV_Polyline empty(nullptr);
    empty.draw(painter, view, off);
    EXPECT_EQ(pathCalls, 1);
}

TEST(Polyline, TextFormAndEntityDump) {
    auto pl = chain({{0, 0}, {1, 0}});
    std::ostringstream os;
    // Streaming through a DV_Entity reference must still produce the polyline text form.
    os << static_cast<const DV_Entity&>(*pl);
    EXPECT_NE(os.str().find(" Polyline:"), std::string::npos);
    EXPECT_EQ(os.str().find("Unknown Entity"), std::string::npos);
}

TEST(Polyline, BoundsWhileBuildingMatchAFreshMeasure) {
    struct Case {
        const char* name;
        bool closed;
        std::vector<DV_PolylineVertex> vertices;
    } cases[] = {
        {"open_straight", false, {{{0, 0}, 0}, {{5, -2}, 0}, {{7, 3}, 0}}},
        {"closed_straight", true, {{{0, 0}, 0}, {{5, -2}, 0}, {{7, 3}, 0}, {{1, 4}, 0}}},
        // The closing arc bulges out and is replaced by a straight one as vertices come.
        {"closed_arc_then_straight", true, {{{0, 0}, 0}, {{4, 0}, 0}, {{4, 4}, 2.0}, {{0, 4}, 0}}},
        {"closed_with_prepend", true, {{{0, 0}, 0}, {{4, 0}, 0}, {{4, 4}, 0}}},
    };
    // After each vertex, the box kept up to date by addVertex must equal a fresh computeBounds
    // result. Rows with no segments yet are skipped.
    for (const Case& c : cases) {
        DV_Polyline pl(nullptr, DV_PolylineData(DV_Vector(false), DV_Vector(false), c.closed));
        for (const DV_PolylineVertex& v : c.vertices) {
            pl.addVertex(v.point, v.bulge);
            const DV_Vector lo = pl.getMin(), hi = pl.getMax();
            pl.computeBounds();
            if (pl.count() == 0)
                continue;
            expectPoint(lo, pl.getMin().x, pl.getMin().y, std::string(c.name) + " min");
            expectPoint(hi, pl.getMax().x, pl.getMax().y, std::string(c.name) + " max");
        }
        if (std::string(c.name) == "closed_with_prepend") {
            // Prepending (-3,-3) to the closed chain must lower the box min straight away, before
            // computeBounds runs.
            pl.addVertex({-3, -3}, 0.0, true);
            const DV_Vector lo = pl.getMin();
            pl.computeBounds();
            expectPoint(lo, -3, -3, c.name);
            expectPoint(pl.getMin(), -3, -3, c.name);
        }
    }
}

TEST(Polyline, UpdateClosingSegmentRemeasuresAfterEditsInPlace) {
    auto pl = chain({{0, 0}, {4, 0}, {4, 4}});
    // After the last segment's end is moved in place, updateEndpoints and updateClosingSegment
    // must both pick up (4,9), for the end and for the box max.
    static_cast<DV_Line*>(pl->lastEntity())->setEndPoint({4, 9});
    pl->updateEndpoints();
    pl->updateClosingSegment();
    expectPoint(pl->endPoint(), 4, 9);
    expectPoint(pl->getMax(), 4, 9);
}
