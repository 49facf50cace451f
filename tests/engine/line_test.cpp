/*
 * Exercises the line entity's geometry through its public methods: nearest-point and snap queries,
 * endpoint and trim choices, offsets, transformations, the conic and area helpers, the free
 * segment intersection function, cloning, drawing and text output. Most groups are table-driven. A
 * case struct holds the inputs and the expected point, a parameterised fixture runs one check per
 * case, and the case name becomes the test name. Expected points are compared to within kEps, and
 * each comparison also requires the point to be valid. Drawing goes through the viewport fake and
 * a local painter that records the screen points it is given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "tests/engine/draw_fakes.h"

namespace {

// Tolerance for every coordinate and distance comparison; the cases use small round numbers, so
// exact results fall well inside it.
constexpr double kEps = 1e-9;
// A NaN step, used to show that sampling ignores the step entirely.
const double kNaN = std::nan("");

// Validity is checked as well as the coordinates, so an invalid result fails even when its x and y
// match; what tags each failure with the case name.
void expectPoint(const DV_Vector& p, double x, double y, const char* what = "") {
    EXPECT_TRUE(p.valid) << what;
    EXPECT_NEAR(p.x, x, kEps) << what;
    EXPECT_NEAR(p.y, y, kEps) << what;
}

// One function-local static layer is shared by every test that asks for it, so the pointer handed
// to setLayer outlives each line; the flag is set again on every call. As the
// construction_layer_unbounded case shows, the construction flag makes the nearest-point search
// ignore the segment ends.
DV_Layer* constructionLayer() {
    static DV_Layer layer("construction");
    layer.setConstruction(true);
    return &layer;
}

} // namespace

// ---- nearest point ----

struct NearestCase {
    const char* name;
    DV_Vector start, end, coord;
    // onEntity asks for a point on the segment itself; when it is false, or the line is on a
    // construction layer, the foot on the infinite carrier is returned.
    bool onEntity;
    bool construction;
    DV_Vector expected;
};

class LineNearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(LineNearest, AnswersPointAndDistance) {
    const NearestCase& c = GetParam();
    DV_Line line(c.start, c.end);
    if (c.construction)
        line.setLayer(constructionLayer());
    // Seeded with values the call must overwrite, so a method that skipped its out parameters
    // fails the distance and entity checks.
    double dist = -1.0;
    DV_Entity* who = nullptr;
    const DV_Vector p = line.getNearestPointOnEntity(c.coord, c.onEntity, &dist, &who);
    expectPoint(p, c.expected.x, c.expected.y, c.name);
    EXPECT_NEAR(dist, c.coord.distanceTo(c.expected), kEps);
    EXPECT_EQ(who, &line);
}

// Worked cases: for (4, 3) against (0,0)-(10,0) the foot is (4, 0), at distance 3. For (10, 0)
// against the diagonal to (10, 10) the projection parameter is 100/200 = 0.5, which gives (5, 5).
// A zero-length line has no direction, so it answers its single point.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineNearest,
    ::testing::Values(
        NearestCase{"foot_inside", {0, 0}, {10, 0}, {4, 3}, true, false, {4, 0}},
        NearestCase{"beyond_end_on_entity", {0, 0}, {10, 0}, {15, 2}, true, false, {10, 0}},
        NearestCase{"before_start_on_entity", {0, 0}, {10, 0}, {-3, 1}, true, false, {0, 0}},
        NearestCase{"beyond_end_free", {0, 0}, {10, 0}, {15, 2}, false, false, {15, 0}},
        NearestCase{"construction_layer_unbounded", {0, 0}, {10, 0}, {15, 2}, true, true, {15, 0}},
        NearestCase{"zero_length_answers_middle", {3, 3}, {3, 3}, {7, 6}, true, false, {3, 3}},
        NearestCase{"diagonal", {0, 0}, {10, 10}, {10, 0}, true, false, {5, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- division points ----

struct MiddleCase {
    const char* name;
    DV_Vector coord;
    int middles;
    DV_Vector expected;
};

class LineMiddle : public ::testing::TestWithParam<MiddleCase> {};

TEST_P(LineMiddle, SnapsToInnerDivision) {
    const MiddleCase& c = GetParam();
    DV_Line line({0, 0}, {10, 0});
    double dist = -1;
    // Snaps to the division point nearest coord, never to an end, and reports the distance to it.
    const DV_Vector p = line.getNearestMiddle(c.coord, &dist, c.middles);
    expectPoint(p, c.expected.x, c.expected.y, c.name);
    EXPECT_NEAR(dist, p.distanceTo(c.coord), kEps);
}

// With 3 middles, a pick at 0.1 snaps to 2.5 and a pick at 9.9 snaps to 7.5. Zero or negative
// counts fall back to the single middle at (5, 0) instead of dividing by zero or yielding NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineMiddle,
    ::testing::Values(MiddleCase{"one_middle_from_side", {1, 5}, 1, {5, 0}},
                      MiddleCase{"one_middle_near_end_never_end", {9.9, 0}, 1, {5, 0}},
                      MiddleCase{"three_middles_near_start", {0.1, 0}, 3, {2.5, 0}},
                      MiddleCase{"three_middles_near_end", {9.9, 0}, 3, {7.5, 0}},
                      MiddleCase{"three_middles_centre", {4.9, 1}, 3, {5, 0}},
                      MiddleCase{"zero_middles_no_division_by_zero", {9, 0}, 0, {5, 0}},
                      MiddleCase{"negative_middles_no_nan", {9, 0}, -4, {5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Line, ZeroLengthLineHasNoMiddleDivision) {
    DV_Line line({2, 2}, {2, 2});
    // A zero-length line has no division point, so the result is invalid; nullptr is accepted for
    // the distance.
    EXPECT_FALSE(line.getNearestMiddle({5, 5}, nullptr, 1).valid);
    EXPECT_DOUBLE_EQ(line.length(), 0.0);
}

// ---- samples and simple queries ----

TEST(Line, SamplesAreTheTwoEndsWhateverTheStep) {
    DV_Line line({1, 2}, {30, 40});
    // Zero, negative, tiny, NaN, infinite and huge steps all give exactly the start and the end,
    // in that order.
    for (double step : {0.0, -1.0, 1e-12, kNaN, HUGE_VAL, 0.5, 1e9}) {
        const DV_VectorSolutions s = line.samplePoints(step, false);
        ASSERT_EQ(s.size(), 2u) << step;
        expectPoint(s[0], 1, 2);
        expectPoint(s[1], 30, 40);
    }
}

TEST(Line, DirectionsAndTangent) {
    DV_Line line({0, 0}, {0, 5});
    // The start direction points from start to end (up, π/2); the end direction points from end
    // back to start (down, 3π/2).
    EXPECT_NEAR(line.startDirection(), M_PI / 2, kEps);
    EXPECT_NEAR(line.endDirection(), 3 * M_PI / 2, kEps);
    // The tangent is the unnormalised start-to-end vector, whatever the query point.
    expectPoint(line.tangentDirectionAt({100, 100}), 0, 5);
    expectPoint(line.middlePoint(), 0, 2.5);
    EXPECT_TRUE(line.isCurve());
    EXPECT_EQ(line.entityType(), DV2::EntityLine);
}

TEST(Line, ClosestEndpointPrefersStartOnTie) {
    DV_Line line({0, 0}, {10, 0});
    double d = 0;
    // (5, 3) is √34 from both ends; the tie goes to the start, and the distance pointer receives
    // √34.
    expectPoint(line.closestEndpoint({5, 3}, &d), 0, 0);
    EXPECT_NEAR(d, std::hypot(5, 3), kEps);
    // The distance pointer may be omitted; (6, 0) is nearer the end.
    expectPoint(line.closestEndpoint({6, 0}), 10, 0);
}

struct DistCase {
    const char* name;
    double distance;
    DV_Vector coord;
    DV_Vector expected;
};

class LineNearestDist : public ::testing::TestWithParam<DistCase> {};

TEST_P(LineNearestDist, MeasuresFromNearerEnd) {
    const DistCase& c = GetParam();
    DV_Line line({0, 0}, {10, 0});
    double d = -1;
    // Returns the point at the given distance from whichever end lies nearer coord, and the
    // distance from coord to that point.
    expectPoint(line.getNearestDist(c.distance, c.coord, &d), c.expected.x, c.expected.y, c.name);
    EXPECT_NEAR(d, c.coord.distanceTo(c.expected), kEps);
}

// At (5, 0) both ends are equally near, so the distance is measured from the end: 10 - 3 = 7.
INSTANTIATE_TEST_SUITE_P(Cases, LineNearestDist,
                         ::testing::Values(DistCase{"near_start", 2, {1, 1}, {2, 0}},
                                           DistCase{"near_end", 2, {9, 1}, {8, 0}},
                                           DistCase{"tie_goes_to_end", 3, {5, 0}, {7, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Line, PointAtDistanceFromEitherEnd) {
    DV_Line line({0, 0}, {0, 10});
    // true measures from the start and false from the end: 3 from (0, 10) is (0, 7).
    expectPoint(line.pointAtDistanceFromEnd(3, true), 0, 3);
    expectPoint(line.pointAtDistanceFromEnd(3, false), 0, 7);
}

TEST(Line, EndpointInWindowWithCornersInAnyOrder) {
    DV_Line line({0, 0}, {10, 0});
    // The window corners may come in any order; (12,1)-(9,-1) holds the end (10, 0).
    EXPECT_TRUE(line.hasEndpointInWindow({12, 1}, {9, -1}));
    EXPECT_TRUE(line.hasEndpointInWindow({0, 0}, {-1, -1})); // border counts
    // This window covers only the interior of the segment, which does not count.
    EXPECT_FALSE(line.hasEndpointInWindow({2, -1}, {8, 1}));
    // A line whose ends are invalid is never inside a window.
    DV_Line broken(DV_Vector(false), DV_Vector(false));
    EXPECT_FALSE(broken.hasEndpointInWindow({-1, -1}, {1, 1}));
}

// ---- offsets ----

TEST(Line, OffsetMovesTowardTheCoordinateSide) {
    // The coordinate chooses the side: (5,-7) lies below, so both ends and the bounding box drop
    // by 2. The second call, from above, moves the line up by 1, from -2 to -1.
    DV_Line line({0, 0}, {10, 0});
    EXPECT_TRUE(line.offset({5, -7}, 2));
    expectPoint(line.startPoint(), 0, -2);
    expectPoint(line.endPoint(), 10, -2);
    EXPECT_NEAR(line.getMin().y, -2, kEps);
    EXPECT_TRUE(line.offset({5, 7}, 1));
    expectPoint(line.startPoint(), 0, -1);
}

TEST(Line, ZeroLengthLineRefusesOffsetAndCopiesOnBothSides) {
    DV_Line line({3, 4}, {3, 4});
    // offset returns false and leaves the points in place, since a zero-length line has no normal.
    // offsetBothSides still returns two copies, but they have no parent, so the caller owns them
    // and deletes them.
    EXPECT_FALSE(line.offset({10, 10}, 1));
    expectPoint(line.startPoint(), 3, 4);
    std::vector<DV_Entity*> both = line.offsetBothSides(2);
    ASSERT_EQ(both.size(), 2u);
    for (DV_Entity* e : both) {
        expectPoint(e->startPoint(), 3, 4);
        expectPoint(e->endPoint(), 3, 4);
        EXPECT_EQ(e->getParent(), nullptr);
        delete e;
    }
}

TEST(Line, OffsetBothSidesUsesTheUnitNormal) {
    DV_Line line({0, 0}, {4, 0});
    std::vector<std::unique_ptr<DV_Entity>> both;
    // Each copy is handed to a unique_ptr at once, so it is freed even if an assertion below
    // fails.
    for (DV_Entity* e : line.offsetBothSides(1.5))
        both.emplace_back(e);
    ASSERT_EQ(both.size(), 2u);
    // The first copy lies on the side of the left-hand normal, which is (0, 1) for this line, and
    // the second lies on the opposite side.
    expectPoint(both[0]->startPoint(), 0, 1.5);
    expectPoint(both[0]->endPoint(), 4, 1.5);
    expectPoint(both[1]->startPoint(), 0, -1.5);
    expectPoint(both[1]->endPoint(), 4, -1.5);
}

// ---- trimming ----

TEST(Line, WhichEndToTrimKeepsThePickedPart) {
    DV_Line line({0, 0}, {10, 0});
    // A pick at (2, 0) keeps the start side of the cut at (5, 0), so 1 asks for the end to be
    // trimmed; a pick at (8, 0) gives 0, the start.
    EXPECT_EQ(line.whichEndToTrim({2, 0}, {5, 0}), 1);
    line.trimEndTo({5, 0});
    expectPoint(line.endPoint(), 5, 0);
    expectPoint(line.startPoint(), 0, 0);
    EXPECT_NEAR(line.getMax().x, 5, kEps);
    DV_Line other({0, 0}, {10, 0});
    EXPECT_EQ(other.whichEndToTrim({8, 0}, {5, 0}), 0);
}

struct TrimCase {
    const char* name;
    DV_Vector coord;
    std::vector<DV_Vector> points;
    DV_Vector expected; // invalid: no answer
};

class LinePrepareTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(LinePrepareTrim, ChoosesTrimPoint) {
    const TrimCase& c = GetParam();
    DV_Line line({0, 0}, {10, 0});
    // Chooses among candidate cut points for a pick on the line; invalid candidates are skipped,
    // and an empty set gives an invalid point.
    const DV_Vector p = line.prepareTrim(c.coord, DV_VectorSolutions(c.points));
    if (!c.expected.valid) {
        EXPECT_FALSE(p.valid) << c.name;
        return;
    }
    expectPoint(p, c.expected.x, c.expected.y, c.name);
}

// For a pick at 4 the nearest candidate, 3, wins. For a pick at 9.8, near the end, 10.4 beats the
// nearer 9.3 because it lies beyond the pick toward the end. When no candidate lies on that side,
// the pick at 9.9 falls back to the nearest, 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinePrepareTrim,
    ::testing::Values(
        TrimCase{"no_points", {5, 0}, {}, DV_Vector(false)},
        TrimCase{"only_invalid", {5, 0}, {DV_Vector(false)}, DV_Vector(false)},
        TrimCase{"single_point", {5, 0}, {{8, 0}}, {8, 0}},
        TrimCase{"nearest_closer_than_ends", {4, 0}, {{3, 0}, {8, 0}}, {3, 0}},
        // Picked near the end: the crossing between the pick and that end wins.
        TrimCase{"towards_nearer_end", {9.8, 0}, {{9.3, 0}, {10.4, 0}, {2, 0}}, {10.4, 0}},
        TrimCase{"none_towards_end_falls_back", {9.9, 0}, {{2, 0}, {3, 0}}, {3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- transformations ----

TEST(Line, TransformationsMoveBothEndsAndTheBox) {
    // Each step checks both ends and the bounding box, since the box must follow every
    // transformation. Moving by (1, 2) gives (2,3)-(4,3).
    DV_Line line({1, 1}, {3, 1});
    line.move({1, 2});
    expectPoint(line.startPoint(), 2, 3);
    expectPoint(line.getMin(), 2, 3);
    expectPoint(line.getMax(), 4, 3);

    // Turning (4, 3) by 90° about the start (2, 3) gives (2, 5).
    line.rotate({2, 3}, M_PI / 2);
    expectPoint(line.endPoint(), 2, 5);
    expectPoint(line.getMax(), 2, 5);

    // Scaling by 3 about (2, 3) stretches the 2-long line to 6, so the end lands at (2, 9).
    line.scale({2, 3}, {3, 3});
    expectPoint(line.endPoint(), 2, 9);

    // Mirroring over the x axis, through (0, 0) and (1, 0), negates y.
    line.mirror({0, 0}, {1, 0});
    expectPoint(line.startPoint(), 2, -3);
    expectPoint(line.endPoint(), 2, -9);
    expectPoint(line.getMin(), 2, -9);

    // The matrix is row-major and is applied before the offset: (2,-3) becomes (0·2 + -1·-3 + 10,
    // 1·2 + 0·-3) = (13, 2).
    const double m[4] = {0, -1, 1, 0}, o[2] = {10, 0};
    line.transform(m, o);
    expectPoint(line.startPoint(), 13, 2);
    expectPoint(line.endPoint(), 19, 2);
    expectPoint(line.getMax(), 19, 2);

    // Reversing swaps the two ends.
    line.reverseDirection();
    expectPoint(line.startPoint(), 19, 2);
}

TEST(Line, StretchMovesOnlyEndsInTheWindow) {
    DV_Line line({0, 0}, {10, 0});
    // Only the end (10, 0) lies inside the window (12,1)-(8,-1), so only that end moves by (0, 5).
    line.stretch({12, 1}, {8, -1}, {0, 5});
    expectPoint(line.startPoint(), 0, 0);
    expectPoint(line.endPoint(), 10, 5);
    expectPoint(line.getMax(), 10, 5);
}

TEST(Line, MoveReferencePointMovesBothEndsOfZeroLengthLine) {
    DV_Line line({1, 1}, {1, 1});
    // The second argument is an offset. A pick within a small tolerance of the shared point moves
    // both ends of a zero-length line by (2, 0).
    line.moveReferencePoint({1.00005, 0.99995}, {2, 0});
    expectPoint(line.startPoint(), 3, 1);
    expectPoint(line.endPoint(), 3, 1);
    DV_Line other({0, 0}, {10, 0});
    other.moveReferencePoint({10, 0.001}, {1, 1});
    expectPoint(other.endPoint(), 10, 0); // 1e-3 is not the grip point
}

// ---- conic, area, circle contact ----

TEST(Line, QuadraticIsTheCarrierLine) {
    DV_Line line({1, 2}, {4, 6});
    // The coefficients are a, b and c of a·x + b·y + c = 0. Both ends and a third point further
    // along the carrier, (7, 10), must satisfy it. The origin lies off the line and must give a
    // clearly non-zero value, so the coefficients cannot all be zero.
    const std::vector<double> c = line.toQuadratic().coefficientList();
    ASSERT_EQ(c.size(), 3u);
    for (const DV_Vector& p : {DV_Vector(1, 2), DV_Vector(4, 6), DV_Vector(7, 10)})
        EXPECT_NEAR(c[0] * p.x + c[1] * p.y + c[2], 0.0, kEps);
    EXPECT_GT(std::fabs(c[0] * 0 + c[1] * 0 + c[2]), 1e-3);
}

TEST(Line, AreaContributionsOfASquareAddUp) {
    const DV_Vector sq[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    double sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += DV_Line(sq[i], sq[(i + 1) % 4]).areaContribution();
    EXPECT_NEAR(sum, 4.0, kEps);
}

struct TouchCase {
    const char* name;
    DV_Vector a, b;
    DV_CircleData circle;
    bool touches;
};

class LineTouches : public ::testing::TestWithParam<TouchCase> {};

TEST_P(LineTouches, ComparesCarrierDistanceWithRadius) {
    const TouchCase& c = GetParam();
    // The distance from the circle centre to the infinite carrier is compared with the radius. A
    // segment far from the tangent point still counts as touching; a secant does not.
    EXPECT_EQ(DV_Line(c.a, c.b).touchesCircle(c.circle), c.touches) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTouches,
    ::testing::Values(TouchCase{"tangent_segment", {-1, 5}, {1, 5}, DV_CircleData({0, 0}, 5), true},
                      TouchCase{"tangent_carrier_only", {10, 5}, {20, 5}, DV_CircleData({0, 0}, 5), true},
                      TouchCase{"secant", {-10, 4}, {10, 4}, DV_CircleData({0, 0}, 5), false},
                      TouchCase{"apart", {-10, 6}, {10, 6}, DV_CircleData({0, 0}, 5), false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- helpers ----

TEST(Line, NormalAndProjection) {
    DV_Line line({0, 0}, {0, 4});
    // The normal is the left-hand one, pointing to -x for this upward line; both getters give the
    // unit vector here.
    expectPoint(line.getNormalVector(), -1, 0);
    expectPoint(line.unitNormal(), -1, 0);
    // Signed length of the coordinate's projection on the start-to-end direction: y = 2 gives 2
    // and y = -1 gives -1.
    EXPECT_NEAR(line.projectionLength({3, 2}), 2.0, kEps);
    EXPECT_NEAR(line.projectionLength({3, -1}), -1.0, kEps);
    DV_Line dot({1, 1}, {1, 1});
    // For a zero-length line the normal is invalid and every projection is 0.
    EXPECT_FALSE(dot.getNormalVector().valid);
    EXPECT_DOUBLE_EQ(dot.projectionLength({5, 5}), 0.0);
}

struct SegCase {
    const char* name;
    DV_Vector a, b, c, d;
    bool hit;
    DV_Vector expected;
};

class SegmentIntersection : public ::testing::TestWithParam<SegCase> {};

TEST_P(SegmentIntersection, AppendsCrossing) {
    const SegCase& c = GetParam();
    DV_VectorSolutions out;
    // A sentinel already in out shows that the function appends and does not clear the list.
    out.push_back(DV_Vector(99, 99));
    intersectLineSegments(c.a, c.b, c.c, c.d, out);
    if (!c.hit) {
        EXPECT_EQ(out.size(), 1u) << c.name;
        return;
    }
    ASSERT_EQ(out.size(), 2u) << c.name;
    expectPoint(out[1], c.expected.x, c.expected.y, c.name);
}

// Touching at an end or meeting in a T counts as a hit. Parallel segments, collinear overlapping
// segments and segments whose carriers cross outside them add nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentIntersection,
    ::testing::Values(SegCase{"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
                      SegCase{"shared_end", {0, 0}, {1, 0}, {1, 0}, {1, 1}, true, {1, 0}},
                      SegCase{"t_junction", {0, 0}, {4, 0}, {2, 0}, {2, 3}, true, {2, 0}},
                      SegCase{"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},
                      SegCase{"collinear_overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {}},
                      SegCase{"apart", {0, 0}, {1, 1}, {3, 0}, {4, -5}, false, {}},
                      SegCase{"carriers_cross_outside", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- copies, drawing, text form ----

TEST(Line, CloneKeepsEntityIdAndGetsNewId) {
    DV_EntityContainer parent;
    // After addEntity the container owns the line; the clone is owned by the unique_ptr.
    auto* line = new DV_Line(&parent, DV_LineData({0, 0}, {1, 1}));
    parent.addEntity(line);
    std::unique_ptr<DV_Entity> copy(line->clone());
    // The clone gets a new object id but keeps the entity id and the parent. Its points are its
    // own: moving it leaves the original end at (1, 1).
    EXPECT_NE(copy->getId(), line->getId());
    EXPECT_EQ(copy->getEntityId(), line->getEntityId());
    EXPECT_EQ(copy->getParent(), &parent);
    expectPoint(copy->endPoint(), 1, 1);
    copy->move({1, 0});
    expectPoint(line->endPoint(), 1, 1);
}

TEST(Line, DrawsOneScreenLine) {
    // Static because a local class cannot use the enclosing function's automatic variables; it is
    // cleared first so each run starts empty.
    static std::vector<DV_Vector> drawn;
    drawn.clear();
    FakeView fake;
    // The map doubles coordinates and flips y: (1, 2) → (2, 96) and (3, 4) → (6, 92).
    fake.map = [](const DV_Vector& p) { return DV_Vector(p.x * 2, 100 - p.y * 2); };
    struct LinePainter : NullPainter {
        void drawLine(const DV_Vector& a, const DV_Vector& b) override {
            drawn.push_back(a);
            drawn.push_back(b);
        }
    } recorder;
    DV_Painter* painter = &recorder;
    DV_ViewPort* view = &fake;
    DV_Line line({1, 2}, {3, 4});
    double offset = 7;
    // A null painter or a null view draws nothing.
    line.draw(nullptr, view, offset);
    line.draw(painter, nullptr, offset);
    EXPECT_TRUE(drawn.empty());
    line.draw(painter, view, offset);
    ASSERT_EQ(drawn.size(), 2u);
    expectPoint(drawn[0], 2, 96);
    expectPoint(drawn[1], 6, 92);
}

TEST(Line, TextForm) {
    DV_Line line({1, 2}, {3, 4});
    std::ostringstream os;
    os << line;
    // The text form lists both ends with a zero z; printed through the base class, the output
    // still holds the line's own part.
    EXPECT_EQ(os.str(), " Line: DV_LINE: ((1/2/0)(3/4/0))\n");
    std::ostringstream all;
    all << static_cast<const DV_Entity&>(line);
    EXPECT_NE(all.str().find(" Line: DV_LINE"), std::string::npos);
}

TEST(Line, ContainerRectangleUsesRealLines) {
    DV_EntityContainer box;
    // The rectangle is built from four line entities, with total length 2 + 1 + 2 + 1 = 6.
    box.addRectangle({0, 0}, {2, 1});
    ASSERT_EQ(box.count(), 4u);
    for (DV_Entity* e : box)
        EXPECT_EQ(e->entityType(), DV2::EntityLine);
    EXPECT_NEAR(box.length(), 6.0, kEps);
}
