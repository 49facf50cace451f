/*
 * Exercises DV_Modification's trim, trimAmount, cut, bevel and round operations on small drawings
 * built from the EditDrawing helper. Each test fills a fresh Drawing, binds a DV_Modification to
 * its graphic `g`, runs one operation and then checks three things: the return value, which
 * originals are marked undone, and what the helper's live() list holds. For the new entities it
 * also checks geometry and carried-over attributes such as pen index and layer. Several tests call
 * `g.undo()` afterwards to confirm the change can be reverted in one step. Circle trims and
 * trimAmount cases are table-driven through parameterized suites.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_polyline.h"
#include "modification_drawing.h"

namespace {

// Absolute tolerance for coordinate checks; wide enough to absorb rounding from the trig used for
// arc endpoints.
constexpr double kTol = 1e-6;

// Adds factories that build an entity with the graphic `g` as parent and add it to `g`, so it
// shows up in live() straight away.
struct Drawing : EditDrawing {
    // Unselected, unlike the shared helper's default.
    DV_Line* line(const DV_Vector& a, const DV_Vector& b) {
        auto* l = new DV_Line(&g, a, b);
        g.addEntity(l);
        return l;
    }
    // Same pattern as line(), for a circle given its center and radius.
    DV_Circle* circle(const DV_Vector& c, double r) {
        auto* e = new DV_Circle(&g, DV_CircleData(c, r));
        g.addEntity(e);
        return e;
    }
};

// Compares both coordinates within kTol; the x check also prints both y values, so a failure
// message shows the whole point.
void expectNear(const DV_Vector& a, const DV_Vector& b) {
    EXPECT_NEAR(a.x, b.x, kTol) << "y " << a.y << " vs " << b.y;
    EXPECT_NEAR(a.y, b.y, kTol);
}

// ---- trim ----

TEST(Trim, LineIsCutBackToTheLimitAtThePickedSide) {
    // The limit crosses the line at x = 6, and the pick (2,0) lies left of it, so the kept part
    // runs from (0,0) to (6,0). Pen and layer must carry over to the new line.
    Drawing d;
    DV_Line* l = d.line({0, 0}, {10, 0});
    DV_Line* limit = d.line({6, -5}, {6, 5});
    l->setPenIndex(7);
    l->setLayer(d.other);
    DV_Modification m(&d.g, nullptr);
    ASSERT_TRUE(m.trim({2, 0}, l, {6, 1}, limit, false));
    EXPECT_TRUE(l->isUndone());
    EXPECT_FALSE(limit->isUndone());
    auto live = d.live();
    ASSERT_EQ(live.size(), 2u);
    // The order of the live list is not pinned down, so take whichever entity is not the limit.
    auto* res = dynamic_cast<DV_Line*>(live[1] == limit ? live[0] : live[1]);
    ASSERT_NE(res, nullptr);
    expectNear(res->startPoint(), {0, 0});
    expectNear(res->endPoint(), {6, 0});
    EXPECT_EQ(res->penIndex(), 7);
    EXPECT_EQ(res->getLayer(), d.other);
    // After undo the original line is live again, and the count stays 2 because the trimmed copy
    // goes away.
    ASSERT_TRUE(d.g.undo());
    EXPECT_FALSE(l->isUndone());
    EXPECT_EQ(d.live().size(), 2u);
}

// The limit at x = 10 meets the line only at its own end point, so there is nothing to cut off;
// trim returns false and changes nothing.
TEST(Trim, IntersectionOnTheLinesEndPointIsDroppedAndRefused) {
    Drawing d;
    DV_Line* l = d.line({0, 0}, {10, 0});
    DV_Line* limit = d.line({10, -5}, {10, 5});
    DV_Modification m(&d.g, nullptr);
    EXPECT_FALSE(m.trim({2, 0}, l, {10, 1}, limit, false));
    EXPECT_FALSE(l->isUndone());
    EXPECT_EQ(d.live().size(), 2u);
}

// With both = true, trimming `l` fails as in the previous test, yet the call still succeeds:
// `limit` is replaced while `l` is left alone.
TEST(Trim, BothRetriesSwappedWhenTheTrimEntityHasNoUsableIntersection) {
    Drawing d;
    DV_Line* l = d.line({0, 0}, {10, 0});       // meets the limit only at its end
    DV_Line* limit = d.line({10, -5}, {10, 5}); // crossed by l's extension in its middle
    DV_Modification m(&d.g, nullptr);
    EXPECT_TRUE(m.trim({2, 0}, l, {10, 3}, limit, true));
    EXPECT_FALSE(l->isUndone());
    EXPECT_TRUE(limit->isUndone());
}

// A locked limit is not touched even with both = true; `l` alone is replaced, so the live count
// stays 2.
TEST(Trim, BothWithALockedLimitTrimsOnlyTheTrimEntity) {
    Drawing d;
    DV_Line* l = d.line({0, 0}, {10, 0});
    DV_Line* limit = d.line({6, -5}, {6, 5});
    limit->setLocked(true);
    DV_Modification m(&d.g, nullptr);
    ASSERT_TRUE(m.trim({2, 0}, l, {6, 3}, limit, true));
    EXPECT_TRUE(l->isUndone());
    EXPECT_FALSE(limit->isUndone());
    EXPECT_EQ(d.live().size(), 2u);
}

// A null trim entity, a null limit and a locked trim entity each make trim return false without
// adding anything.
TEST(Trim, LockedTrimEntityAndNullEntitiesAreRefused) {
    Drawing d;
    DV_Line* l = d.line({0, 0}, {10, 0});
    DV_Line* limit = d.line({6, -5}, {6, 5});
    DV_Modification m(&d.g, nullptr);
    EXPECT_FALSE(m.trim({2, 0}, nullptr, {6, 3}, limit, false));
    EXPECT_FALSE(m.trim({2, 0}, l, {6, 3}, nullptr, false));
    l->setLocked(true);
    EXPECT_FALSE(m.trim({2, 0}, l, {6, 3}, limit, false));
    EXPECT_EQ(d.live().size(), 2u);
}

// One circle-trim case: the limit line's two end points, a pick point on the radius-5 circle, and
// the expected arc.
struct CircleCase {
    const char* name;
    DV_Vector lineA, lineB, pick;
    double start, end; // degrees of the resulting arc
};

// Lets gtest print a case by its name instead of dumping raw bytes.
void PrintTo(const CircleCase& c, std::ostream* os) {
    *os << c.name;
}

class TrimCircle : public ::testing::TestWithParam<CircleCase> {};

// The circle sits at the origin with radius 5; the limit pick (0,0) is the same for every case.
// The expected end points come from the angles: start 270 gives (0,-5) and end 90 gives (0,5), and
// the arc between them passes through the pick (5,0).
TEST_P(TrimCircle, BecomesTheArcHoldingThePick) {
    const CircleCase& c = GetParam();
    Drawing d;
    DV_Circle* circle = d.circle({0, 0}, 5);
    circle->setPenIndex(3);
    DV_Line* limit = d.line(c.lineA, c.lineB);
    DV_Modification m(&d.g, nullptr);
    ASSERT_TRUE(m.trim(c.pick, circle, {0, 0}, limit, false));
    EXPECT_TRUE(circle->isUndone());
    DV_Arc* arc = nullptr;
    for (DV_Entity* e : d.live())
        if (e->entityType() == DV2::EntityArc)
            arc = static_cast<DV_Arc*>(e);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->penIndex(), 3);
    expectNear(arc->startPoint(),
               DV_Vector(5 * std::cos(c.start * M_PI / 180), 5 * std::sin(c.start * M_PI / 180)));
    expectNear(arc->endPoint(),
               DV_Vector(5 * std::cos(c.end * M_PI / 180), 5 * std::sin(c.end * M_PI / 180)));
    // The pick must lie on the resulting arc, except in the tangent case, where start and end
    // coincide and the arc is nearly a full turn.
    EXPECT_TRUE(arc->liesOnEntity(c.pick, 1e-4) || arc->angleLength() > M_PI * 1.99);
}

// A vertical line through x = 0 crosses at 90 and 270 degrees; a tangent line touches once.
const CircleCase kCircleCases[] = {
    {"PickOnTheRight", {0, -10}, {0, 10}, {5, 0}, 270, 90},
    {"PickOnTheLeft", {0, -10}, {0, 10}, {-5, 0}, 90, 270},
    {"TangentGivesAFullTurnFromTheTouch", {-10, 5}, {10, 5}, {5, 0}, 90, 90},
};

// Names each instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(Modification, TrimCircle, ::testing::ValuesIn(kCircleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- trimAmount ----

struct AmountCase {
    const char* name;
    // A positive distance lengthens the line and a negative one shortens it.
    double distance;
    // The pick chooses the end to move: the end nearer the pick.
    DV_Vector pick;
    DV_Vector start, end;
};

void PrintTo(const AmountCase& c, std::ostream* os) {
    *os << c.name;
}

class TrimAmount : public ::testing::TestWithParam<AmountCase> {};

// The line runs from (0,0) to (10,0). For example, distance -5 with the pick at (9,0) moves the
// end to (5,0) and leaves the start where it is.
TEST_P(TrimAmount, ChangesThePickedEnd) {
    const AmountCase& c = GetParam();
    Drawing d;
    DV_Line* l = d.line({0, 0}, {10, 0});
    DV_Modification m(&d.g, nullptr);
    ASSERT_TRUE(m.trimAmount(c.pick, l, c.distance));
    EXPECT_TRUE(l->isUndone());
    auto live = d.live();
    ASSERT_EQ(live.size(), 1u);
    expectNear(live[0]->startPoint(), c.start);
    expectNear(live[0]->endPoint(), c.end);
}

// Expected start and end after changing the picked end of the 0–10 line.
const AmountCase kAmountCases[] = {
    {"LengthenAtTheEnd", 5, {9, 0}, {0, 0}, {15, 0}},
    {"ShortenAtTheEnd", -5, {9, 0}, {0, 0}, {5, 0}},
    {"LengthenAtTheStart", 5, {1, 0}, {-5, 0}, {10, 0}},
};

INSTANTIATE_TEST_SUITE_P(Modification, TrimAmount, ::testing::ValuesIn(kAmountCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both the null entity and the locked line are refused, and the drawing still holds only the one
// line.
TEST(TrimAmount, NullAndLockedAreRefused) {
    Drawing d;
    DV_Line* l = d.line({0, 0}, {10, 0});
    l->setLocked(true);
    DV_Modification m(&d.g, nullptr);
    EXPECT_FALSE(m.trimAmount({9, 0}, nullptr, 5));
    EXPECT_FALSE(m.trimAmount({9, 0}, l, 5));
    EXPECT_EQ(d.live().size(), 1u);
}

// ---- cut ----

TEST(Cut, LineInTheMiddleGivesTwoPiecesWithTheirOwnIdentity) {
    // Cutting at (4,0) gives the pieces 0–4 and 4–10. They must have different entity ids, the
    // second piece keeps pen 4, and undo brings back the single line.
    Drawing d;
    DV_Line* l = d.line({0, 0}, {10, 0});
    l->setPenIndex(4);
    DV_Modification m(&d.g, nullptr);
    ASSERT_TRUE(m.cut({4, 0}, l));
    auto live = d.live();
    ASSERT_EQ(live.size(), 2u);
    expectNear(live[0]->startPoint(), {0, 0});
    expectNear(live[0]->endPoint(), {4, 0});
    expectNear(live[1]->startPoint(), {4, 0});
    expectNear(live[1]->endPoint(), {10, 0});
    EXPECT_NE(live[0]->getEntityId(), live[1]->getEntityId());
    EXPECT_EQ(live[1]->penIndex(), 4);
    ASSERT_TRUE(d.g.undo());
    EXPECT_EQ(d.live().size(), 1u);
}

// Cutting a circle at its top (0,5) gives one arc starting there whose length equals the full
// circumference, 2·π·5 ≈ 31.42.
TEST(Cut, CircleBecomesAFullTurnArcFromTheCutPoint) {
    Drawing d;
    DV_Circle* c = d.circle({0, 0}, 5);
    c->setPenIndex(9);
    DV_Modification m(&d.g, nullptr);
    ASSERT_TRUE(m.cut({0, 5}, c));
    auto live = d.live();
    ASSERT_EQ(live.size(), 1u);
    ASSERT_EQ(live[0]->entityType(), DV2::EntityArc);
    expectNear(live[0]->startPoint(), {0, 5});
    EXPECT_EQ(live[0]->penIndex(), 9);
    EXPECT_NEAR(live[0]->length(), 2 * M_PI * 5, 1e-6);
}

// The major axis is (10,0) with ratio 0.5, so the minor radius is 5 and (0,5) lies on the ellipse.
// With start and end both 0 the ellipse is whole, and cutting it gives one piece that starts and
// ends at (0,5). The second ellipse runs from parameter 0 to π, from (10,0) through (0,5) to
// (-10,0), so the same cut splits it into two pieces.
TEST(Cut, WholeEllipseGivesOneFullTurnArcAndAnEllipseArcTwoPieces) {
    Drawing d;
    auto* whole = new DV_Ellipse(&d.g, DV_EllipseData({0, 0}, {10, 0}, 0.5, 0, 0, false));
    d.g.addEntity(whole);
    whole->setPenIndex(2);
    DV_Modification m(&d.g, nullptr);
    ASSERT_TRUE(m.cut({0, 5}, whole));
    auto live = d.live();
    ASSERT_EQ(live.size(), 1u);
    expectNear(live[0]->startPoint(), {0, 5});
    expectNear(live[0]->endPoint(), {0, 5});
    EXPECT_EQ(live[0]->penIndex(), 2);

    Drawing d2;
    auto* arc = new DV_Ellipse(&d2.g, DV_EllipseData({0, 0}, {10, 0}, 0.5, 0, M_PI, false));
    d2.g.addEntity(arc);
    DV_Modification m2(&d2.g, nullptr);
    ASSERT_TRUE(m2.cut({0, 5}, arc));
    live = d2.live();
    ASSERT_EQ(live.size(), 2u);
    expectNear(live[0]->startPoint(), {10, 0});
    expectNear(live[0]->endPoint(), {0, 5});
    expectNear(live[1]->startPoint(), {0, 5});
    expectNear(live[1]->endPoint(), {-10, 0});
}

// A cut at either end point, at an invalid DV_Vector(false), on a null entity or on a locked
// entity is refused, and the line stays live.
TEST(Cut, RefusalsLeaveTheEntity) {
    Drawing d;
    DV_Line* l = d.line({0, 0}, {10, 0});
    DV_Modification m(&d.g, nullptr);
    EXPECT_FALSE(m.cut({10, 0}, l));
    EXPECT_FALSE(m.cut({0, 0}, l));
    EXPECT_FALSE(m.cut(DV_Vector(false), l));
    EXPECT_FALSE(m.cut({5, 0}, nullptr));
    l->setLocked(true);
    EXPECT_FALSE(m.cut({5, 0}, l));
    EXPECT_FALSE(l->isUndone());
    EXPECT_EQ(d.live().size(), 1u);
}

// With no container, cut, trimAmount and trim all return false and leave the line as it was.
TEST(Cut, WithoutAContainerNothingIsMade) {
    Drawing d;
    DV_Line* l = d.line({0, 0}, {10, 0});
    DV_Line* limit = d.line({6, -5}, {6, 5});
    DV_Modification m(nullptr, nullptr);
    EXPECT_FALSE(m.cut({4, 0}, l));
    EXPECT_FALSE(m.trimAmount({9, 0}, l, 2));
    EXPECT_FALSE(m.trim({2, 0}, l, {6, 1}, limit, false));
    EXPECT_FALSE(l->isUndone());
}

// ---- bevel ----

TEST(Bevel, WithoutTrimOnlyTheBevelLineIsAdded) {
    // length1 is measured along `a` and length2 along `b`, both from the shared corner (0,0), so
    // the bevel line runs from (2,0) to (0,3). Both originals stay live.
    Drawing d;
    DV_Line* a = d.line({0, 0}, {10, 0});
    DV_Line* b = d.line({0, 0}, {0, 10});
    DV_Modification m(&d.g, nullptr);
    DV_BevelData data;
    data.length1 = 2;
    data.length2 = 3;
    data.trim = false;
    ASSERT_TRUE(m.bevel({5, 0}, a, {0, 5}, b, data));
    auto live = d.live();
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(live[0], a);
    EXPECT_EQ(live[1], b);
    expectNear(live[2]->startPoint(), {2, 0});
    expectNear(live[2]->endPoint(), {0, 3});
}

// With trim on, both lines are replaced by copies that start 2 units from the corner, and the
// bevel line comes third; undo restores the two originals.
TEST(Bevel, WithTrimShortensBothLines) {
    Drawing d;
    DV_Line* a = d.line({0, 0}, {10, 0});
    DV_Line* b = d.line({0, 0}, {0, 10});
    DV_Modification m(&d.g, nullptr);
    DV_BevelData data{2, 2, true};
    ASSERT_TRUE(m.bevel({5, 0}, a, {0, 5}, b, data));
    EXPECT_TRUE(a->isUndone());
    EXPECT_TRUE(b->isUndone());
    auto live = d.live();
    ASSERT_EQ(live.size(), 3u);
    expectNear(live[0]->startPoint(), {2, 0});
    expectNear(live[1]->startPoint(), {0, 2});
    ASSERT_TRUE(d.g.undo());
    EXPECT_EQ(d.live().size(), 2u);
}

// `c` is parallel to `a` (y = 0 and y = 5), so they have no corner; that pair is refused, and so
// is the locked `b`.
TEST(Bevel, LockedOrParallelEntitiesAreRefused) {
    Drawing d;
    DV_Line* a = d.line({0, 0}, {10, 0});
    DV_Line* b = d.line({0, 0}, {0, 10});
    DV_Line* c = d.line({0, 5}, {10, 5});
    DV_Modification m(&d.g, nullptr);
    DV_BevelData data{2, 2, true};
    EXPECT_FALSE(m.bevel({5, 0}, a, {5, 5}, c, data));
    b->setLocked(true);
    EXPECT_FALSE(m.bevel({5, 0}, a, {0, 5}, b, data));
    EXPECT_EQ(d.live().size(), 3u);
}

// Four vertices give an open polyline of three segments; closing it adds a fourth segment back to
// (0,0).
DV_Polyline* square(Drawing& d, bool closed) {
    auto* p = new DV_Polyline(&d.g);
    p->addVertex({0, 0});
    p->addVertex({10, 0});
    p->addVertex({10, 10});
    p->addVertex({0, 10});
    if (closed)
        p->setClosed(true);
    d.g.addEntity(p);
    return p;
}

// Bevelling two segments of the same polyline replaces the whole polyline with a modified copy.
// The call sets data.trim to true even though it was passed false. The corner is (10,0): segment 0
// now ends at (9,0), the bevel segment (9,0)–(10,1) goes in at index 1, and the count rises from 3
// to 4.
TEST(Bevel, PolylineSegmentsAreTrimmedInAClone) {
    Drawing d;
    DV_Polyline* p = square(d, false);
    p->setPenIndex(5);
    DV_Modification m(&d.g, nullptr);
    DV_BevelData data{1, 1, false};
    auto* s1 = static_cast<DV_AtomicEntity*>(p->entityAt(0));
    auto* s2 = static_cast<DV_AtomicEntity*>(p->entityAt(1));
    ASSERT_TRUE(m.bevel({5, 0}, s1, {10, 5}, s2, data));
    EXPECT_TRUE(data.trim);
    EXPECT_TRUE(p->isUndone());
    auto live = d.live();
    ASSERT_EQ(live.size(), 1u);
    auto* np = static_cast<DV_Polyline*>(live[0]);
    ASSERT_EQ(np->count(), 4u);
    expectNear(np->entityAt(0)->endPoint(), {9, 0});
    expectNear(np->entityAt(1)->startPoint(), {9, 0});
    expectNear(np->entityAt(1)->endPoint(), {10, 1});
    expectNear(np->entityAt(2)->startPoint(), {10, 1});
    EXPECT_EQ(np->penIndex(), 5);
    ASSERT_TRUE(d.g.undo());
    EXPECT_FALSE(p->isUndone());
    EXPECT_EQ(d.live().size(), 1u);
}

// On the closed square the first segment and the last segment (0,10)–(0,0) meet at the origin. The
// bevel segment from (0,1) to (1,0) is appended at index 4, making five segments.
TEST(Bevel, LastAndFirstSegmentOfAClosedPolyline) {
    Drawing d;
    DV_Polyline* p = square(d, true);
    ASSERT_EQ(p->count(), 4u);
    DV_Modification m(&d.g, nullptr);
    DV_BevelData data{1, 1, true};
    auto* first = static_cast<DV_AtomicEntity*>(p->entityAt(0));
    auto* last = static_cast<DV_AtomicEntity*>(p->entityAt(3));
    ASSERT_TRUE(m.bevel({5, 0}, first, {0, 5}, last, data));
    auto* np = static_cast<DV_Polyline*>(d.live()[0]);
    ASSERT_EQ(np->count(), 5u);
    expectNear(np->entityAt(4)->startPoint(), {0, 1});
    expectNear(np->entityAt(4)->endPoint(), {1, 0});
}

// ---- round ----

TEST(Round, PerpendicularLinesGetATangentQuarterArc) {
    // The pick (3,3) lies inside the corner. A radius of 2 gives an arc centered at (2,2) that
    // touches the lines at (2,0) and (0,2), where the trimmed lines now start. The arc spans π/2
    // and takes its pen from `a`.
    Drawing d;
    DV_Line* a = d.line({0, 0}, {10, 0});
    DV_Line* b = d.line({0, 0}, {0, 10});
    a->setPenIndex(6);
    DV_Modification m(&d.g, nullptr);
    DV_RoundData data{2, true};
    ASSERT_TRUE(m.round({3, 3}, {5, 0}, a, {0, 5}, b, data));
    auto live = d.live();
    ASSERT_EQ(live.size(), 3u);
    expectNear(live[0]->startPoint(), {2, 0});
    expectNear(live[1]->startPoint(), {0, 2});
    ASSERT_EQ(live[2]->entityType(), DV2::EntityArc);
    auto* arc = static_cast<DV_Arc*>(live[2]);
    expectNear(arc->getCenter(), {2, 2});
    EXPECT_NEAR(arc->getRadius(), 2, kTol);
    EXPECT_NEAR(arc->angleLength(), M_PI / 2, 1e-9);
    EXPECT_EQ(arc->penIndex(), 6);
}

// Parallel lines have no corner to round, so round refuses and adds nothing.
TEST(Round, ParallelLinesAreRefused) {
    Drawing d;
    DV_Line* a = d.line({0, 0}, {10, 0});
    DV_Line* b = d.line({0, 5}, {10, 5});
    DV_Modification m(&d.g, nullptr);
    DV_RoundData data{2, true};
    EXPECT_FALSE(m.round({3, 3}, {5, 0}, a, {5, 5}, b, data));
    EXPECT_EQ(d.live().size(), 2u);
}

// Segments 0 and 2 of the open square lie on y = 0 and y = 10 and are parallel. Round and bevel
// both refuse; the polyline is not replaced and no undo cycle is recorded.
TEST(Round, ParallelPolylineSegmentsLeaveThePolylineInPlace) {
    Drawing d;
    DV_Polyline* p = square(d, false);
    DV_Modification m(&d.g, nullptr);
    DV_RoundData data{1, true};
    DV_BevelData bevelData{1, 1, true};
    auto* s0 = static_cast<DV_AtomicEntity*>(p->entityAt(0));
    auto* s2 = static_cast<DV_AtomicEntity*>(p->entityAt(2));
    EXPECT_FALSE(m.round({5, 5}, {5, 0}, s0, {5, 10}, s2, data));
    EXPECT_FALSE(m.bevel({5, 0}, s0, {5, 10}, s2, bevelData));
    EXPECT_FALSE(p->isUndone());
    EXPECT_EQ(d.live().size(), 1u);
    EXPECT_EQ(d.g.countUndoCycles(), 0);
}

// Rounding the corner at (10,0) with radius 1 inserts an arc at index 1 running from (9,0) to
// (10,1), so the copy holds four segments.
TEST(Round, PolylineCornerGetsAnArcInside) {
    Drawing d;
    DV_Polyline* p = square(d, false);
    DV_Modification m(&d.g, nullptr);
    DV_RoundData data{1, false};
    auto* s1 = static_cast<DV_AtomicEntity*>(p->entityAt(0));
    auto* s2 = static_cast<DV_AtomicEntity*>(p->entityAt(1));
    ASSERT_TRUE(m.round({9, 1}, {5, 0}, s1, {10, 5}, s2, data));
    auto* np = static_cast<DV_Polyline*>(d.live()[0]);
    ASSERT_EQ(np->count(), 4u);
    ASSERT_EQ(np->entityAt(1)->entityType(), DV2::EntityArc);
    expectNear(np->entityAt(1)->startPoint(), {9, 0});
    expectNear(np->entityAt(1)->endPoint(), {10, 1});
}

} // namespace
