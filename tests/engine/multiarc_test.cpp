/*
 * Exercises DV_MultiArc, a circle whose drawn part is a list of equal arc segments spaced evenly
 * over a start-to-end sweep, with optional radial lines. Most cases are table-driven gtest suites:
 * a case struct holds inputs and expected values, and a fixture instantiates it with named cases.
 * The small builders set up the data, and segmentsOf reads the segment list back while checking
 * its indices. The tests cover segment building, length, sampling into polylines, nearest-point
 * queries, offsets, rigid and affine transforms, visibility and painting through a recording
 * painter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "tests/engine/draw_fakes.h"

namespace {

using Segs = std::vector<std::pair<double, double>>;

// Returns the (start, end) angle pairs of the segment list in order. It also expects the keys to
// run 0, 1, 2, … with no gaps, so a renumbered or sparse list fails here.
Segs segmentsOf(const DV_MultiArc& m)
{
    Segs out;
    int expected = 0;
    for (const auto& s : m.getSegments()) {
        EXPECT_EQ(s.first, expected++);
        out.push_back(s.second);
    }
    return out;
}

// Builds segmented data centred on the origin. The caller picks radius, sweep, reversal, count,
// segment angle and whether radial lines are drawn.
DV_MultiArcData circle(double r, double start, double end, int reversed, int count, double angle,
                       bool radial = false)
{
    return DV_MultiArcData(DV_Vector(0, 0), r, start, end, reversed, true, radial, count, angle);
}

// ---- segment list ----

struct SegmentCase {
    const char* name;
    double start, end;
    int reversed;
    int count;
    double angle;
    Segs expected;
};

// Each case gives a sweep, count and segment angle, and the exact segment list it must produce.
// The pitch is sweep / count. For example, "partialSweep" has a sweep of 90 over 3 segments, so
// the pitch is 30 and each segment is 20 wide, giving {10,30},{40,60},{70,90}.
class MultiArcSegments : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(MultiArcSegments, EqualSegmentsWithEqualGaps)
{
    const SegmentCase& c = GetParam();
    // The radius does not change the angles, so every case uses 10.
    const DV_MultiArc m(nullptr, circle(10, c.start, c.end, c.reversed, c.count, c.angle));
    const Segs got = segmentsOf(m);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-9) << i;
        EXPECT_NEAR(got[i].second, c.expected[i].second, 1e-9) << i;
    }
}

// Reversed cases negate and swap each pair, so (0,60) becomes (-60,0). Any non-zero reversed
// value, such as -7, counts as reversed. A count of zero or below gives an empty list. In
// "touchingSegments" the pitch of 180/3 equals the segment angle, so the gaps close to zero.
INSTANTIATE_TEST_SUITE_P(
    MultiArc, MultiArcSegments,
    ::testing::Values(
        SegmentCase{"fourOfSixty", 0, 360, 0, 4, 60, {{0, 60}, {90, 150}, {180, 240}, {270, 330}}},
        SegmentCase{"fourOfSixtyReversed", 0, 360, 1, 4, 60, {{-60, 0}, {-150, -90}, {-240, -180}, {-330, -270}}},
        SegmentCase{"anyNonZeroReverses", 0, 360, -7, 2, 90, {{-90, 0}, {-270, -180}}},
        SegmentCase{"constructionDefaults", 0, 360, 0, 1, 25, {{0, 25}}},
        SegmentCase{"partialSweep", 10, 100, 0, 3, 20, {{10, 30}, {40, 60}, {70, 90}}},
        SegmentCase{"touchingSegments", 0, 180, 0, 3, 60, {{0, 60}, {60, 120}, {120, 180}}},
        SegmentCase{"zeroCount", 0, 360, 0, 0, 60, {}},
        SegmentCase{"negativeCount", 0, 360, 0, -3, 60, {}}),
    [](const auto& i) { return std::string(i.param.name); });

// A count of INT_MAX with a tiny angle must be clipped to maxSegments instead of being built in
// full. Sampling the result must also stay within maxSamplePoints.
TEST(MultiArc, CorruptSegmentCountIsCutNotAllocated)
{
    DV_MultiArc m(nullptr, circle(10, 0, 360, 0, INT_MAX, 1e-7));
    EXPECT_EQ(m.getSegments().size(), std::size_t(DV_MultiArc::maxSegments));
    EXPECT_LE(m.samplePoints(1.0, false).size(), DV_Entity::maxSamplePoints);
}

// The setters only store the new count and angle; the list stays at four entries until update() or
// draw() rebuilds it.
TEST(MultiArc, SettersStoreOnlyUpdateAndDrawRebuild)
{
    DV_MultiArc m(nullptr, circle(10, 0, 360, 0, 4, 60));
    m.setSegmentCount(2);
    m.setSegmentAngle(10);
    EXPECT_EQ(m.getSegments().size(), 4u);
    std::unique_ptr<DV_Entity> copy(m.clone());
    // The clone copies the list as it stands, it does not rebuild it.
    EXPECT_EQ(static_cast<DV_MultiArc*>(copy.get())->getSegments().size(), 4u);
    EXPECT_NE(copy->getId(), m.getId());
    // After the rebuild, count 2 over 360 gives a pitch of 180, each segment 10 wide.
    m.update();
    EXPECT_EQ(segmentsOf(m), (Segs{{0, 10}, {180, 190}}));
    m.setSegmentCount(1);
    double offset = 0;
    // draw rebuilds the list even with a null painter and view, so the count of 1 takes effect.
    m.draw(nullptr, nullptr, offset);
    EXPECT_EQ(segmentsOf(m), (Segs{{0, 10}}));
}

// ---- length and directions ----

struct LengthCase {
    const char* name;
    DV_MultiArcData data;
    double expected;
};

// Each case gives the data and the expected total arc length of the segments only.
class MultiArcLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(MultiArcLength, SumsSegmentsOnly)
{
    EXPECT_NEAR(DV_MultiArc(nullptr, GetParam().data).length(), GetParam().expected, 1e-9);
}

// Four 60-degree segments cover 240 degrees, which is 4π/3 radians, times a radius of 10. Reversal
// and radial lines leave this unchanged. Construction defaults give one 25-degree segment, so
// radius 2 yields 25π/180·2. A radius of zero or below gives 0.
INSTANTIATE_TEST_SUITE_P(
    MultiArc, MultiArcLength,
    ::testing::Values(LengthCase{"fourOfSixty", circle(10, 0, 360, 0, 4, 60), 4 * M_PI / 3 * 10},
                      LengthCase{"reversedSame", circle(10, 0, 360, 1, 4, 60), 4 * M_PI / 3 * 10},
                      LengthCase{"radialLinesNotCounted", circle(10, 0, 360, 0, 4, 60, true), 4 * M_PI / 3 * 10},
                      LengthCase{"notSegmentedStillSegments",
                                 DV_MultiArcData::constructionDefaults(DV_Vector(1, 1), 2), 25 * M_PI / 180 * 2},
                      LengthCase{"noSegments", circle(10, 0, 360, 0, 0, 60), 0.0},
                      LengthCase{"zeroRadius", circle(0, 0, 360, 0, 4, 60), 0.0},
                      LengthCase{"negativeRadius", circle(-3, 0, 360, 0, 4, 60), 0.0}),
    [](const auto& i) { return std::string(i.param.name); });

// For a counter-clockwise segment the tangent at angle θ points at θ + π/2 and at its end at θ -
// π/2. Here that means π/2 at the 0-degree start and 330° - π/2 at the end of the last segment.
// With no segments both directions are 0.
TEST(MultiArc, DirectionsFollowFirstAndLastSegment)
{
    const DV_MultiArc m(nullptr, circle(10, 0, 360, 0, 4, 60));
    EXPECT_NEAR(m.startDirection(), M_PI / 2, 1e-12);
    EXPECT_NEAR(m.endDirection(), 330 * M_PI / 180 - M_PI / 2, 1e-12);
    const DV_MultiArc none(nullptr, circle(10, 0, 360, 0, 0, 60));
    EXPECT_EQ(none.startDirection(), 0.0);
    EXPECT_EQ(none.endDirection(), 0.0);
}

// ---- sampling ----

struct StraightCase {
    const char* name;
    DV_Vector from, to;
    double step;
    std::vector<DV_Vector> expected;
};

// sampleSegment steps from `from` toward `to` and always ends exactly on `to`.
class MultiArcSampleSegment : public ::testing::TestWithParam<StraightCase> {};

TEST_P(MultiArcSampleSegment, PointsAtStepBothEndsIncluded)
{
    const StraightCase& c = GetParam();
    const DV_VectorSolutions s = DV_MultiArc::sampleSegment(c.from, c.to, c.step);
    ASSERT_EQ(s.size(), c.expected.size()) << s;
    for (std::size_t i = 0; i < s.size(); ++i)
        EXPECT_TRUE(s[i].equals2D(c.expected[i], 1e-9)) << i << ": " << s[i];
}

// Expected output when the step is unusable: 11 points splitting the unit run into tenths.
std::vector<DV_Vector> tenths()
{
    std::vector<DV_Vector> v;
    for (int i = 0; i <= 10; ++i)
        v.emplace_back(i / 10.0, 0);
    return v;
}

// With a step of 0.3 over length 1 the points are 0, 0.3, 0.6 and 0.9, then the end 1 is added
// even though the last gap is only 0.1. A zero, negative or NaN step falls back to tenths. A step
// longer than the run gives just the two ends, equal ends give one point, and an invalid end gives
// nothing.
INSTANTIATE_TEST_SUITE_P(
    MultiArc, MultiArcSampleSegment,
    ::testing::Values(
        StraightCase{"step03", DV_Vector(0, 0), DV_Vector(1, 0), 0.3,
                     {DV_Vector(0, 0), DV_Vector(0.3, 0), DV_Vector(0.6, 0), DV_Vector(0.9, 0), DV_Vector(1, 0)}},
        StraightCase{"exactSteps", DV_Vector(0, 0), DV_Vector(0, -1), 0.5,
                     {DV_Vector(0, 0), DV_Vector(0, -0.5), DV_Vector(0, -1)}},
        StraightCase{"zeroStepIsTenth", DV_Vector(0, 0), DV_Vector(1, 0), 0.0, tenths()},
        StraightCase{"negativeStepIsTenth", DV_Vector(0, 0), DV_Vector(1, 0), -2.0, tenths()},
        StraightCase{"nanStepIsTenth", DV_Vector(0, 0), DV_Vector(1, 0), std::nan(""), tenths()},
        StraightCase{"stepLongerThanSegment", DV_Vector(1, 1), DV_Vector(2, 1), 5.0, {DV_Vector(1, 1), DV_Vector(2, 1)}},
        StraightCase{"samePoint", DV_Vector(3, 3), DV_Vector(3, 3), 0.1, {DV_Vector(3, 3)}},
        StraightCase{"invalidEnd", DV_Vector(0, 0), DV_Vector(false), 0.1, {}}),
    [](const auto& i) { return std::string(i.param.name); });

// A run of 1e9 at a step of 2e-9 would need about 5e17 points. The output must be capped and still
// finish on the exact end point.
TEST(MultiArc, HugeRunWithTinyStepIsCapped)
{
    const DV_VectorSolutions s = DV_MultiArc::sampleSegment(DV_Vector(0, 0), DV_Vector(1e9, 0), 2e-9);
    EXPECT_LE(s.size(), DV_Entity::maxSamplePoints);
    // The last point must be the exact end point even after the cap.
    EXPECT_EQ(s[s.size() - 1], DV_Vector(1e9, 0));
}

// With radial lines one segment becomes a closed polyline. It runs out along the start radius at
// unit steps (0, 1, 2, then the rim at 2.5), follows the arc, and comes back down the end radius
// to the centre.
TEST(MultiArc, SectorIsMarkedCentreArcCentre)
{
    // One 90-degree sector of radius 2.5 starting at 0 degrees.
    const DV_MultiArc m(nullptr, circle(2.5, 0, 360, 0, 1, 90, true));
    // The step is 1.0, which sets both the radial point spacing and the arc sampling.
    const std::vector<DV_VectorSolutions> lists = m.toPolylines(1.0, false);
    ASSERT_EQ(lists.size(), 1u);
    const DV_VectorSolutions& l = lists[0];
    ASSERT_GE(l.size(), 8u);
    EXPECT_EQ(l[0], DV_Vector(0, 0));
    EXPECT_EQ(l[1], DV_Vector(1, 0));
    EXPECT_EQ(l[2], DV_Vector(2, 0));
    EXPECT_EQ(l[3], DV_Vector(2.5, 0));
    const std::size_t n = l.size();
    EXPECT_EQ(l[n - 1], DV_Vector(0, 0));
    // The way back is stepped from the arc end.
    EXPECT_TRUE(l[n - 2].equals2D(DV_Vector(0, 0.5), 1e-12));
    EXPECT_TRUE(l[n - 3].equals2D(DV_Vector(0, 1.5), 1e-12));
    EXPECT_TRUE(l[n - 4].equals2D(DV_Vector(0, 2.5), 1e-12));
    // Everything between the radial runs lies on the arc.
    for (std::size_t i = 3; i + 3 < n; ++i)
        EXPECT_NEAR(l[i].magnitude(), 2.5, 1e-9) << i;
}

// With reversed data the first segment is (-60,0). It is sampled from 0 degrees to -60 degrees, so
// the second point already lies below the x-axis.
TEST(MultiArc, ReversedSegmentRunsClockwise)
{
    const DV_MultiArc m(nullptr, circle(10, 0, 360, 1, 4, 60));
    const std::vector<DV_VectorSolutions> lists = m.toPolylines(1.0, false);
    ASSERT_EQ(lists.size(), 4u);
    // Segment (-60, 0): from 0 degrees down to -60 degrees.
    const DV_VectorSolutions& l = lists[0];
    EXPECT_EQ(l[0], DV_Vector(10, 0));
    EXPECT_EQ(l[l.size() - 1], DV_Vector::polar(10, -M_PI / 3));
    EXPECT_LT(l[1].y, 0.0);
    // segmentArc builds a single DV_Arc for the pair, flagged reversed and starting at the
    // 0-degree end.
    const DV_Arc a = m.segmentArc(-60, 0);
    EXPECT_TRUE(a.isReversed());
    EXPECT_EQ(a.startPoint(), DV_Vector(10, 0));
}

// samplePoints must equal the polylines joined in segment order with no points added or removed.
// The first point of the second segment therefore sits at index lists[0].size(), which is 90
// degrees, or (0,10).
TEST(MultiArc, SamplePointsJoinsSegmentsInOrder)
{
    const DV_MultiArc m(nullptr, circle(10, 0, 360, 0, 4, 60));
    const std::vector<DV_VectorSolutions> lists = m.toPolylines(0.5, false);
    const DV_VectorSolutions all = m.samplePoints(0.5, false);
    std::size_t total = 0;
    for (const auto& l : lists)
        total += l.size();
    ASSERT_EQ(all.size(), total);
    EXPECT_EQ(all[0], DV_Vector(10, 0));
    EXPECT_EQ(all[lists[0].size()], DV_Vector(0, 10));
    // A multi-arc with no segments samples to an empty list.
    EXPECT_TRUE(DV_MultiArc(nullptr, circle(10, 0, 360, 0, 0, 60)).samplePoints(0.5, false).empty());
}

// None of these steps may loop without end or grow the output beyond maxSamplePoints. This
// includes infinity and the tiny 1e-300.
TEST(MultiArc, UnusableStepNeverHangs)
{
    const DV_MultiArc m(nullptr, circle(10, 0, 360, 0, 4, 60, true));
    for (double step : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e-300}) {
        const DV_VectorSolutions s = m.samplePoints(step, false);
        EXPECT_LE(s.size(), DV_Entity::maxSamplePoints) << step;
    }
}

// ---- nearest points ----

struct MiddleCase {
    const char* name;
    double coordDeg;
    int middles;
    double expectedDeg;
};

// Tool defaults put segments at 0/90/180/270. `middles` splits each quarter into middles + 1 equal
// parts, and the nearest division point on the radius-4 circle is returned.
class MultiArcMiddle : public ::testing::TestWithParam<MiddleCase> {};

TEST_P(MultiArcMiddle, QuarterDivisionPoints)
{
    const MiddleCase& c = GetParam();
    const DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(1, 2), 4));
    // The query point lies at radius 5, so the distance is never zero.
    const DV_Vector coord = DV_Vector(1, 2) + DV_Vector::polar(5, c.coordDeg * M_PI / 180);
    double dist = -1;
    const DV_Vector p = m.getNearestMiddle(coord, &dist, c.middles);
    const DV_Vector want = DV_Vector(1, 2) + DV_Vector::polar(4, c.expectedDeg * M_PI / 180);
    EXPECT_TRUE(p.equals2D(want, 1e-9)) << p;
    EXPECT_NEAR(dist, p.distanceTo(coord), 1e-12);
}

// With 1 middle the candidates are 45, 135, 225 and 315, so 5, 50 and 85 all map to 45 and 355
// maps to 315. With 2 middles 25 maps to 30. With 0 middles only the quarter ends count, so 10
// maps to 0, 80 to 90 and 350 wraps to 0.
INSTANTIATE_TEST_SUITE_P(MultiArc, MultiArcMiddle,
                         ::testing::Values(MiddleCase{"near50", 50, 1, 45}, MiddleCase{"near5", 5, 1, 45},
                                           MiddleCase{"near85", 85, 1, 45}, MiddleCase{"near100", 100, 1, 135},
                                           MiddleCase{"near355", 355, 1, 315}, MiddleCase{"twoPerQuarter", 25, 2, 30},
                                           MiddleCase{"endsOnlyNear10", 10, 0, 0}, MiddleCase{"endsOnlyNear80", 80, 0, 90},
                                           MiddleCase{"endsOnlyNear350", 350, 0, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// Tool defaults leave gaps such as 60 to 90 degrees undrawn, yet nearest-point queries answer for
// the whole circle.
TEST(MultiArc, NearestPointsOfTheFullCircle)
{
    const DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(0, 0), 5));
    double dist = -1;
    DV_Entity* hit = nullptr;
    // Between the drawn segments the circle still answers.
    const DV_Vector p = m.getNearestPointOnEntity(DV_Vector::polar(8, 75 * M_PI / 180), true, &dist, &hit);
    EXPECT_TRUE(p.equals2D(DV_Vector::polar(5, 75 * M_PI / 180), 1e-12));
    EXPECT_NEAR(dist, 3.0, 1e-12);
    EXPECT_EQ(hit, &m);
    // The centre has no single nearest rim point, so the result is invalid.
    EXPECT_FALSE(m.getNearestPointOnEntity(DV_Vector(0, 0), true, &dist).valid);
    EXPECT_EQ(m.closestEndpoint(DV_Vector(0.1, 7), &dist), DV_Vector(0, 5));
    // The distance from (3,4) to the centre is 5.
    EXPECT_EQ(m.closestCenter(DV_Vector(3, 4), &dist), DV_Vector(0, 0));
    EXPECT_DOUBLE_EQ(dist, 5.0);
    // These queries are unsupported and report invalid. getNearestDist also sets the distance to
    // 1e10.
    EXPECT_FALSE(m.getNearestDist(1.0, DV_Vector(5, 0), &dist).valid);
    EXPECT_EQ(dist, 1e10);
    EXPECT_FALSE(m.middlePoint().valid);
    EXPECT_FALSE(m.pointAtDistanceFromEnd(1.0, true).valid);

    // With radius 0 no middle point exists, and the distance is set to 1e10 even though it started
    // at 0.
    const DV_MultiArc zero(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(0, 0), 0));
    dist = 0;
    EXPECT_FALSE(zero.getNearestMiddle(DV_Vector(1, 1), &dist).valid);
    EXPECT_EQ(dist, 1e10);
}

TEST(MultiArc, ReferencePointsInOrder)
{
    // Expected order: the centre, then the rim points at 0, 90, 180 and 270 degrees. Here that is
    // radius 2 about (1,1).
    const DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(1, 1), 2));
    const DV_VectorSolutions r = m.referencePoints();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], DV_Vector(1, 1));
    EXPECT_EQ(r[1], DV_Vector(3, 1));
    EXPECT_EQ(r[2], DV_Vector(1, 3));
    EXPECT_EQ(r[3], DV_Vector(-1, 1));
    EXPECT_EQ(r[4], DV_Vector(1, -1));
}

struct TangentCase {
    const char* name;
    DV_Vector point;
    int count;
};

// Tangent points from a point to the full circle of radius 5 about (1,-1). Two are expected from
// outside, one on the rim and none inside or at the centre.
class MultiArcTangents : public ::testing::TestWithParam<TangentCase> {};

TEST_P(MultiArcTangents, PointsWhereTheTangentPassesThePoint)
{
    const DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(1, -1), 5));
    // Each tangent point must lie on the circle, and the radius to it must be perpendicular to the
    // line back to the query point.
    const DV_VectorSolutions s = m.tangentPointsFrom(GetParam().point);
    ASSERT_EQ(int(s.size()), GetParam().count);
    for (const DV_Vector& t : s) {
        EXPECT_NEAR(t.distanceTo(DV_Vector(1, -1)), 5.0, 1e-9);
        EXPECT_NEAR((t - DV_Vector(1, -1)).dotP(GetParam().point - t), 0.0, 1e-9);
        // The tangent direction is perpendicular to the radius.
        EXPECT_NEAR(m.tangentDirectionAt(t).dotP(t - DV_Vector(1, -1)), 0.0, 1e-9);
    }
}

// (11,-1) is 10 from the centre and (-6,4) is √74, both beyond 5. (1,4) is exactly 5 away, and
// (2,0) is √2 away.
INSTANTIATE_TEST_SUITE_P(MultiArc, MultiArcTangents,
                         ::testing::Values(TangentCase{"outside", DV_Vector(11, -1), 2},
                                           TangentCase{"outsideSlanted", DV_Vector(-6, 4), 2},
                                           TangentCase{"onCircle", DV_Vector(1, 4), 1},
                                           TangentCase{"inside", DV_Vector(2, 0), 0},
                                           TangentCase{"centre", DV_Vector(1, -1), 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// The normal is vertical, so the orthogonal tangents touch at the top and bottom of the radius-2
// circle. The one on the same side as the query point is chosen, and an invalid point gives an
// invalid result.
TEST(MultiArc, OrthogonalTangentOnTheCoordinatesSide)
{
    const DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(0, 0), 2));
    const DV_Line normal(DV_Vector(5, 5), DV_Vector(5, 9)); // pointing up
    EXPECT_EQ(m.closestOrthogonalTangent(DV_Vector(1, 3), normal), DV_Vector(0, 2));
    EXPECT_EQ(m.closestOrthogonalTangent(DV_Vector(1, -3), normal), DV_Vector(0, -2));
    EXPECT_FALSE(m.closestOrthogonalTangent(DV_Vector(false), normal).valid);
}

// ---- offsets ----

struct OffsetCase {
    const char* name;
    DV_Vector coord;
    double distance;
    bool ok;
    double radius;
};

// offset returns whether the radius changed. The bounding box must follow the new radius, or stay
// at 5 when the offset is refused.
class MultiArcOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(MultiArcOffset, GrowsOutsideShrinksInsideRefusesZero)
{
    const OffsetCase& c = GetParam();
    DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(0, 0), 5));
    EXPECT_EQ(m.offset(c.coord, c.distance), c.ok);
    EXPECT_DOUBLE_EQ(m.getRadius(), c.radius);
    EXPECT_EQ(m.getMin(), DV_Vector(-c.radius, -c.radius));
    EXPECT_EQ(m.getMax(), DV_Vector(c.radius, c.radius));
}

// The side is chosen by the coordinate, not by the sign of the distance: (8,0) is outside, so -2
// still grows the radius to 7. From inside, a distance of 2 gives 3. A distance of 6 would reach
// -1 and 5 would reach 0, and both are refused.
INSTANTIATE_TEST_SUITE_P(MultiArc, MultiArcOffset,
                         ::testing::Values(OffsetCase{"outward", DV_Vector(8, 0), 2, true, 7},
                                           OffsetCase{"outwardNegativeDistance", DV_Vector(8, 0), -2, true, 7},
                                           OffsetCase{"inward", DV_Vector(1, 0), 2, true, 3},
                                           OffsetCase{"inwardPastCentre", DV_Vector(1, 0), 6, false, 5},
                                           OffsetCase{"inwardToZero", DV_Vector(1, 0), 5, false, 5}),
                         [](const auto& i) { return std::string(i.param.name); });

// offsetBothSides(2) on radius 5 returns the outer circle of 7 first and the inner circle of 3
// second. The new circles carry no parent and non-segmented construction settings, and the caller
// must delete them.
TEST(MultiArc, OffsetBothSidesGivesConstructionCircles)
{
    const DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(1, 1), 5));
    std::vector<DV_Entity*> two = m.offsetBothSides(2);
    ASSERT_EQ(two.size(), 2u);
    auto* outer = dynamic_cast<DV_MultiArc*>(two[0]);
    auto* inner = dynamic_cast<DV_MultiArc*>(two[1]);
    ASSERT_TRUE(outer && inner);
    EXPECT_DOUBLE_EQ(outer->getRadius(), 7);
    EXPECT_DOUBLE_EQ(inner->getRadius(), 3);
    EXPECT_FALSE(outer->isSegmented());
    EXPECT_EQ(outer->getSegmentCount(), 1);
    EXPECT_DOUBLE_EQ(outer->getSegmentAngle(), 25);
    EXPECT_EQ(outer->getParent(), nullptr);
    for (DV_Entity* e : two)
        delete e;
    // At a distance of 5 the inner circle would have radius 0, so only the outer one is returned.
    std::vector<DV_Entity*> one = m.offsetBothSides(5);
    EXPECT_EQ(one.size(), 1u);
    for (DV_Entity* e : one)
        delete e;
}

// ---- transforms ----

// One transformation, applied alike to a multi-arc and to single points.
struct Xform {
    // `kind` selects which transformation both apply overloads call, using p1, p2, a, b, m and off
    // as that kind needs.
    enum Kind { Rotate, Mirror, Scale, Shear, Transform } kind;
    DV_Vector p1, p2; // rotation centre / axis points / base point
    double a = 0, b = 0; // rotation angle / shear angles (radians)
    // 2x2 matrix for the Transform kind, identity by default. affine fills it with off, which
    // holds the added x and y translation.
    double m[4] = {1, 0, 0, 1};
    double off[2] = {0, 0};

    // Applies the transformation to the multi-arc through its own member.
    void apply(DV_MultiArc& e) const
    {
        switch (kind) {
        case Rotate: e.rotate(p1, a); break;
        case Mirror: e.mirror(p1, p2); break;
        case Scale: e.scale(p1, p2); break;
        case Shear: e.shear(p1, a, b); break;
        case Transform: e.transform(m, off); break;
        }
    }
    // Applies the same transformation to one point, so expected marks can be mapped independently
    // of the entity code.
    void apply(DV_Vector& v) const
    {
        switch (kind) {
        case Rotate: v.rotate(p1, a); break;
        case Mirror: v.mirror(p1, p2); break;
        case Scale: v.scale(p1, p2); break;
        case Shear: v.shear(p1, a, b); break;
        case Transform: v.transform(m, off); break;
        }
    }
};

// Converts degrees to radians and leaves p2 defaulted.
Xform rotation(const DV_Vector& c, double degrees) { return {Xform::Rotate, c, {}, degrees * M_PI / 180}; }
Xform reflection(const DV_Vector& a, const DV_Vector& b) { return {Xform::Mirror, a, b}; }
Xform scaling(const DV_Vector& c, const DV_Vector& f) { return {Xform::Scale, c, f}; }
Xform shearing(const DV_Vector& base, double ax, double ay) { return {Xform::Shear, base, {}, ax, ay}; }
// Fills the matrix in the order (m0, m1, m2, m3). The transform cases show the mapping x' = m0·x +
// m1·y + dx, y' = m2·x + m3·y + dy.
Xform affine(double m0, double m1, double m2, double m3, double dx, double dy)
{
    Xform x{Xform::Transform, DV_Vector(0, 0), DV_Vector(0, 0)};
    x.m[0] = m0, x.m[1] = m1, x.m[2] = m2, x.m[3] = m3;
    x.off[0] = dx, x.off[1] = dy;
    return x;
}

struct MappedCase {
    const char* name;
    DV_MultiArcData data;
    Xform op;
    double lengthFactor; // how the map scales lengths
};

// Prints only the case name, so failure messages do not try to print the data and transform.
void PrintTo(const MappedCase& c, std::ostream* os) { *os << c.name; }

class MultiArcMapped : public ::testing::TestWithParam<MappedCase> {};

// The transformed circle marks exactly the transformed marks of the original, in the same
// order and direction of travel, and its segment list is the one its settings build.
TEST_P(MultiArcMapped, MarksWhereTheTransformedGeometryIs)
{
    const MappedCase& c = GetParam();
    DV_MultiArc m(nullptr, c.data);
    // A step dividing the segment arcs, so the reversed sampling of a mirror hits the same
    // angles as the forward sampling it mirrors.
    const double step = c.data.radius * std::fabs(c.data.segmentAngle) * M_PI / 180 / 8;
    // Expected marks: sample the untransformed entity, then map each point through the same
    // operation.
    std::vector<DV_VectorSolutions> expected = m.toPolylines(step, false);
    for (DV_VectorSolutions& list : expected)
        for (DV_Vector& p : list.getVector())
            c.op.apply(p);

    c.op.apply(m);
    // Lengths scale by lengthFactor, so the step is scaled too and the transformed sampling lands
    // on the mapped points.
    const std::vector<DV_VectorSolutions> got = m.toPolylines(step * c.lengthFactor, false);
    ASSERT_EQ(got.size(), expected.size());
    ASSERT_FALSE(got.empty());
    // The tolerance grows with radius and distance from the origin, since absolute errors grow
    // with coordinate size.
    const double tol = 1e-9 * (1 + m.getRadius() + m.getCenter().magnitude());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), expected[i].size()) << "segment " << i;
        ASSERT_GE(got[i].size(), 2u);
        for (std::size_t k = 0; k < got[i].size(); ++k)
            EXPECT_TRUE(got[i][k].equals2D(expected[i][k], tol))
                << "segment " << i << " point " << k << ": " << got[i][k] << " vs " << expected[i][k];
    }
    EXPECT_NEAR(m.length(), DV_MultiArc(nullptr, c.data).length() * c.lengthFactor, 1e-9);

    // Mapping the list in place gives what the settings rebuild (drawing rebuilds it).
    DV_MultiArc rebuilt(m);
    rebuilt.update();
    const Segs mapped = segmentsOf(m), fresh = segmentsOf(rebuilt);
    ASSERT_EQ(mapped.size(), fresh.size());
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        EXPECT_NEAR(mapped[i].first, fresh[i].first, 1e-9) << i;
        EXPECT_NEAR(mapped[i].second, fresh[i].second, 1e-9) << i;
    }
    // The start angle must be normalized into [0, 360), while the span end - start is kept
    // exactly.
    EXPECT_GE(m.getStartAngle(), 0.0);
    EXPECT_LT(m.getStartAngle(), 360.0);
    EXPECT_NEAR(m.getEndAngle() - m.getStartAngle(), c.data.endAngle - c.data.startAngle, 1e-9);
    EXPECT_TRUE(m.getMin().equals2D(m.getCenter() - DV_Vector(m.getRadius(), m.getRadius()), 1e-9));
}

// Like circle but with any centre.
DV_MultiArcData arcs(const DV_Vector& c, double r, double start, double end, int reversed, int count,
                     double angle, bool radial)
{
    return DV_MultiArcData(c, r, start, end, reversed, true, radial, count, angle);
}

// Shear angle shared by both axes in the last mapped case, with opposite signs.
const double kShear = std::atan(0.5);

// Cases cover rotations about inside and outside points, mirrors on axis and slanted lines in both
// directions, full and very small sweeps, and negative or flipping scales. Sweeps above 360, such
// as 200 to 500, are included. Each lengthFactor is the uniform scale of its map; for example, the
// scaling by (-2,-2) doubles lengths.
INSTANTIATE_TEST_SUITE_P(
    MultiArc, MultiArcMapped,
    ::testing::Values(
        MappedCase{"rotate90", arcs({10, 0}, 2, 0, 360, 0, 4, 60, false), rotation({0, 0}, 90), 1},
        MappedCase{"rotateMinus30AboutOutsidePoint", arcs({3, 4}, 2, 15, 345, 0, 5, 40, true),
                   rotation({20, -5}, -30), 1},
        MappedCase{"rotateReversed", arcs({-1, 2}, 3, 200, 500, 1, 3, 70, true), rotation({1, 1}, 135), 1},
        MappedCase{"mirrorXAxis", arcs({2, 3}, 5, 0, 360, 0, 4, 60, false), reflection({0, 0}, {1, 0}), 1},
        MappedCase{"mirrorSlantedAxis", arcs({2, -1}, 4, 10, 300, 0, 3, 50, true), reflection({1, 1}, {4, 3}), 1},
        MappedCase{"mirrorSlantedReversed", arcs({2, -1}, 4, 10, 300, 1, 3, 50, true),
                   reflection({4, 3}, {1, 1}), 1},
        MappedCase{"fullCircleRotate", arcs({5, 5}, 3, 0, 360, 0, 1, 360, false), rotation({0, 0}, -75), 1},
        MappedCase{"fullCircleMirror", arcs({5, 5}, 3, 0, 360, 0, 1, 360, true), reflection({0, 2}, {3, 7}), 1},
        MappedCase{"tinySweepRotate", arcs({1, 1}, 5, 40, 400, 0, 1, 0.01, false), rotation({0, 0}, 200), 1},
        MappedCase{"tinySweepMirror", arcs({1, 1}, 5, 40, 400, 0, 1, 0.01, false), reflection({0, 0}, {1, 3}), 1},
        MappedCase{"transformTurn", arcs({2, 1}, 3, 0, 360, 0, 4, 60, true), affine(0, -1, 1, 0, 10, 20), 1},
        MappedCase{"transformReflectAndScale", arcs({2, 1}, 3, 30, 330, 0, 4, 45, true),
                   affine(0, 2, 2, 0, 5, -1), 2},
        MappedCase{"scaleNegativeUniform", arcs({2, 1}, 3, 0, 360, 0, 4, 60, true), scaling({1, 1}, {-2, -2}), 2},
        MappedCase{"scaleFlipX", arcs({2, 1}, 3, 20, 200, 0, 2, 50, false), scaling({0, 0}, {-1, 1}), 1},
        MappedCase{"scaleFlipY", arcs({2, 1}, 3, 20, 200, 1, 2, 50, true), scaling({3, 0}, {1.5, -1.5}), 1.5},
        MappedCase{"shearOppositeAngles", arcs({2, 1}, 3, 0, 360, 0, 4, 60, false),
                   shearing({1, -1}, kShear, -kShear), std::sqrt(1.25)}),
    [](const auto& i) { return std::string(i.param.name); });

// Seven quarter turns about the origin add 630 degrees, and the start lands at 270 after reduction
// into one turn. The centre (10,0) moves to (0,-10), and the end stays one full turn on at 630.
TEST(MultiArc, RotationKeepsStartInOneTurnAndSpanExact)
{
    DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(10, 0), 2));
    for (int i = 0; i < 7; ++i)
        m.rotate(DV_Vector(0, 0), M_PI / 2);
    EXPECT_TRUE(m.getCenter().equals2D(DV_Vector(0, -10), 1e-9));
    EXPECT_NEAR(m.getStartAngle(), 270, 1e-9);
    EXPECT_NEAR(m.getEndAngle(), 630, 1e-9);
    EXPECT_NEAR(segmentsOf(m)[0].first, 270, 1e-9);
    EXPECT_FALSE(m.isReversed());
    // Within 1e-10 of no turn: nothing moves.
    const DV_MultiArcData before = m.getData();
    m.rotate(DV_Vector(0, 0), 1e-12);
    EXPECT_EQ(m.getCenter(), before.center);
    EXPECT_EQ(m.getStartAngle(), before.startAngle);
}

// Mirroring in the x-axis flips the direction of travel, so tool defaults' first segment becomes
// (-60,0). Mirroring again restores the direction, the centre and the list, where the second
// segment is again (90,150).
TEST(MultiArc, MirrorReversesTravelAndDegenerateAxisChangesNothing)
{
    DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(2, 1), 3));
    m.mirror(DV_Vector(0, 0), DV_Vector(1, 0));
    EXPECT_TRUE(m.isReversed());
    EXPECT_EQ(segmentsOf(m)[0], std::make_pair(-60.0, 0.0));
    m.mirror(DV_Vector(0, 0), DV_Vector(1, 0));
    EXPECT_FALSE(m.isReversed());
    EXPECT_TRUE(m.getCenter().equals2D(DV_Vector(2, 1), 1e-12));
    EXPECT_EQ(segmentsOf(m)[1], std::make_pair(90.0, 150.0));

    const DV_MultiArcData before = m.getData();
    // An axis through two equal points is degenerate and must leave centre, start angle and
    // reversal unchanged.
    m.mirror(DV_Vector(4, 4), DV_Vector(4, 4));
    EXPECT_EQ(m.getCenter(), before.center);
    EXPECT_EQ(m.getStartAngle(), before.startAngle);
    EXPECT_EQ(m.isReversed(), before.reversed != 0);
}

// Maps that keep every direction, or that do not keep a circle (no multi-arc image): the
// centre follows, the radius as stated (the x factor for scaling), the segments stay.
struct TransformCase {
    const char* name;
    Xform op;
    DV_Vector center;
    double radius;
};

void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class MultiArcTransform : public ::testing::TestWithParam<TransformCase> {};

// Starts from tool defaults, radius 3 at (2,1). The segment list, start angle and direction must
// stay unchanged.
TEST_P(MultiArcTransform, CentreRadiusAndBoxFollow)
{
    const TransformCase& c = GetParam();
    DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(2, 1), 3));
    c.op.apply(m);
    EXPECT_TRUE(m.getCenter().equals2D(c.center, 1e-9)) << m.getCenter();
    EXPECT_NEAR(m.getRadius(), c.radius, 1e-9);
    EXPECT_TRUE(m.getMin().equals2D(c.center - DV_Vector(c.radius, c.radius), 1e-9)) << m.getMin();
    EXPECT_TRUE(m.getMax().equals2D(c.center + DV_Vector(c.radius, c.radius), 1e-9)) << m.getMax();
    EXPECT_EQ(segmentsOf(m), (Segs{{0, 60}, {90, 150}, {180, 240}, {270, 330}}));
    EXPECT_DOUBLE_EQ(m.getStartAngle(), 0.0);
    EXPECT_FALSE(m.isReversed());
}

// Uniform scale 2 moves the centre to (4,2) with radius 6. Uneven scales take the x factor's size
// for the radius, so (1,3) and (-1,3) keep 3. The π/4 shear adds y to x, moving the centre to
// (3,1). The stretch maps (2,1) to (2·2+1, 1+1) = (5,2).
INSTANTIATE_TEST_SUITE_P(
    MultiArc, MultiArcTransform,
    ::testing::Values(
        TransformCase{"scaleUniform", scaling({0, 0}, {2, 2}), DV_Vector(4, 2), 6},
        TransformCase{"scaleUneven", scaling({0, 0}, {1, 3}), DV_Vector(2, 3), 3},
        TransformCase{"scaleUnevenNegative", scaling({0, 0}, {-1, 3}), DV_Vector(-2, 3), 3},
        TransformCase{"scaleToNothing", scaling({0, 0}, {0, 0}), DV_Vector(0, 0), 0},
        TransformCase{"shear", shearing({0, 0}, M_PI / 4, 0), DV_Vector(3, 1), 3},
        TransformCase{"transformStretch", affine(2, 0, 0, 1, 1, 1), DV_Vector(5, 2), 3},
        TransformCase{"transformSkew", affine(1, 1, 0, 1, 0, 0), DV_Vector(3, 1), 3}),
    [](const auto& i) { return std::string(i.param.name); });

// Each case applies one move or drag to tool defaults and checks centre, radius, box and the
// unchanged segment list.
TEST(MultiArc, MoveAndDragChangeNoAngles)
{
    struct Case {
        const char* name;
        void (*apply)(DV_MultiArc&);
        DV_Vector center;
        double radius;
    };
    // Dragging the centre reference point moves the circle. Dragging the 0-degree rim point (5,1)
    // to (7,1) sets the radius to 5. Dragging (4,1) changes nothing because it is not a reference
    // point.
    const Case cases[] = {
        {"move", [](DV_MultiArc& m) { m.move(DV_Vector(1, -1)); }, DV_Vector(3, 0), 3},
        {"dragCentre", [](DV_MultiArc& m) { m.moveReferencePoint(DV_Vector(2, 1), DV_Vector(1, 1)); }, DV_Vector(3, 2), 3},
        {"dragQuadrant", [](DV_MultiArc& m) { m.moveReferencePoint(DV_Vector(5, 1), DV_Vector(2, 0)); }, DV_Vector(2, 1), 5},
        {"dragNothing", [](DV_MultiArc& m) { m.moveReferencePoint(DV_Vector(4, 1), DV_Vector(2, 0)); }, DV_Vector(2, 1), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(2, 1), 3));
        c.apply(m);
        EXPECT_TRUE(m.getCenter().equals2D(c.center, 1e-9)) << m.getCenter();
        EXPECT_NEAR(m.getRadius(), c.radius, 1e-9);
        EXPECT_TRUE(m.getMin().equals2D(c.center - DV_Vector(c.radius, c.radius), 1e-9)) << m.getMin();
        EXPECT_EQ(segmentsOf(m), (Segs{{0, 60}, {90, 150}, {180, 240}, {270, 330}}));
    }
}

// ---- view ----

struct WindowCase {
    const char* name;
    DV_Vector lo, hi;
    bool visible;
};

// Visibility needs the rim inside the window or crossing it; a window lying wholly inside the disc
// does not count.
class MultiArcWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(MultiArcWindow, VisibleWhenEdgeCrossesOrWhollyInside)
{
    const DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(0, 0), 5));
    EXPECT_EQ(m.isVisibleInWindow(GetParam().lo, GetParam().hi), GetParam().visible);
}

// The circle is radius 5 about the origin, so a window starting at x = 5 touches the rim and is
// visible.
INSTANTIATE_TEST_SUITE_P(MultiArc, MultiArcWindow,
                         ::testing::Values(WindowCase{"circleInside", DV_Vector(-10, -10), DV_Vector(10, 10), true},
                                           WindowCase{"edgeCrosses", DV_Vector(3, -1), DV_Vector(20, 1), true},
                                           WindowCase{"windowInsideCircle", DV_Vector(-1, -1), DV_Vector(1, 1), false},
                                           WindowCase{"farAway", DV_Vector(20, 20), DV_Vector(30, 30), false},
                                           WindowCase{"touchingEdge", DV_Vector(5, -2), DV_Vector(8, 2), true}),
                         [](const auto& i) { return std::string(i.param.name); });

// Records what the circle draws; its view shows (-1000, -1000) - (1000, 1000) at 2 pixels
// per unit, y downwards from 100.
struct DrawRecorder : NullPainter {
    // The fake view spans ±1000 and maps a point to (2x, 100 - 2y), so the origin lands at
    // (0,100).
    DrawRecorder()
    {
        view.setWindow(DV_Vector(-1000, -1000), DV_Vector(1000, 1000));
        view.map = [](const DV_Vector& p) { return DV_Vector(2 * p.x, 100 - 2 * p.y); };
    }
    // Keeps the arc angles, which are radians, and the radius of each call in separate parallel
    // lists.
    void drawArc(const DV_Vector&, double r, double a1, double a2, bool) override
    {
        arcs.push_back({a1, a2});
        radii.push_back(r);
    }
    void drawLine(const DV_Vector& a, const DV_Vector& b) override { lines.push_back({a, b}); }

    FakeView view;
    std::vector<std::pair<double, double>> arcs;
    std::vector<double> radii;
    std::vector<std::pair<DV_Vector, DV_Vector>> lines;
};

// With radial lines every segment draws one arc and two lines, so 4 segments give 4 arcs and 8
// lines.
TEST(MultiArcDraw, SegmentedDrawsEachSegmentAndRadialLines)
{
    DrawRecorder rec;
    DV_Painter* painter = &rec;
    DV_ViewPort* view = &rec.view;
    DV_MultiArc m(nullptr, circle(10, 0, 360, 0, 4, 60, true));
    double offset = 0;
    m.draw(painter, view, offset);
    ASSERT_EQ(rec.arcs.size(), 4u);
    EXPECT_NEAR(rec.arcs[1].first, M_PI / 2, 1e-9);
    EXPECT_NEAR(rec.arcs[1].second, 150 * M_PI / 180, 1e-9);
    EXPECT_EQ(rec.lines.size(), 8u);
    // Lines are in view coordinates: the centre maps to (0,100) and the 0-degree rim point (10,0)
    // maps to (20,100).
    EXPECT_EQ(rec.lines[0].first, DV_Vector(0, 100));
    EXPECT_EQ(rec.lines[0].second, DV_Vector(20, 100));
    // The second line ends at the 60-degree rim point after mapping.
    EXPECT_TRUE(rec.lines[1].second.equals2D(DV_Vector(20 * std::cos(M_PI / 3), 100 - 20 * std::sin(M_PI / 3)), 1e-9));
}

// The data is segmented = false and radial = true, with 3 segments of 10 degrees over 30 to 120.
TEST(MultiArcDraw, NotSegmentedDrawsOneArcFromStartToEnd)
{
    DrawRecorder rec;
    DV_Painter* painter = &rec;
    DV_ViewPort* view = &rec.view;
    DV_MultiArc m(nullptr, DV_MultiArcData(DV_Vector(0, 0), 4, 30, 120, 0, false, true, 3, 10));
    double offset = 0;
    // Non-segmented data draws one arc from 30 to 120 degrees and ignores the radial setting.
    m.draw(painter, view, offset);
    ASSERT_EQ(rec.arcs.size(), 1u);
    EXPECT_NEAR(rec.arcs[0].first, M_PI / 6, 1e-9);
    EXPECT_NEAR(rec.arcs[0].second, 2 * M_PI / 3, 1e-9);
    EXPECT_TRUE(rec.lines.empty());
    // Marking still follows the segments.
    EXPECT_EQ(m.toPolylines(1.0, false).size(), 3u);

    rec.arcs.clear();
    // Drawing needs both a painter and a view; with either null nothing is recorded.
    m.draw(nullptr, view, offset);
    m.draw(painter, nullptr, offset);
    EXPECT_TRUE(rec.arcs.empty());
}

// ---- small helpers ----

TEST(MultiArc, HelpersAndFormsOfTheCircle)
{
    // Tool defaults at (1,2) with radius 3.
    DV_MultiArc m(nullptr, DV_MultiArcData::toolDefaults(DV_Vector(1, 2), 3));
    EXPECT_EQ(m.entityType(), DV2::EntityMultiArc);
    EXPECT_EQ(int(m.entityType()), 38);
    EXPECT_TRUE(m.isCurve());
    EXPECT_DOUBLE_EQ(m.radius(), 3);
    EXPECT_EQ(m.centerPoint(), DV_Vector(1, 2));
    // Four segments of 60 degrees give 240.
    EXPECT_DOUBLE_EQ(m.totalSegmentAngle(), 240);
    EXPECT_TRUE(m.isValid());
    // The area contribution is the full disc, π·3².
    EXPECT_NEAR(m.areaContribution(), M_PI * 9, 1e-12);
    // The six coefficients describe the circle's conic. A rim point at angle 0.7 must satisfy
    // q0·x² + q1·xy + q2·y² + q3·x + q4·y + q5 = 0.
    const std::vector<double> q = m.toQuadratic().getCoefficients();
    ASSERT_EQ(q.size(), 6u);
    const DV_Vector p = DV_Vector(1, 2) + DV_Vector::polar(3, 0.7);
    EXPECT_NEAR(q[0] * p.x * p.x + q[1] * p.x * p.y + q[2] * p.y * p.y + q[3] * p.x + q[4] * p.y + q[5], 0, 1e-9);

    // A negative count contributes no segment angle.
    m.setSegmentCount(-2);
    EXPECT_DOUBLE_EQ(m.totalSegmentAngle(), 0);
    m.setRadius(0);
    EXPECT_FALSE(m.isValid());
    m.setCenter(DV_Vector(false));
    m.setRadius(3);
    EXPECT_FALSE(m.isValid());

    // Tool and construction defaults have different segment settings, yet compare equal when
    // centre and radius match. A radius gap of 1e-11 is still equal, 0.001 is not, and an invalid
    // centre never matches.
    const DV_MultiArcData a = DV_MultiArcData::toolDefaults(DV_Vector(1, 1), 2);
    EXPECT_TRUE(a == DV_MultiArcData::constructionDefaults(DV_Vector(1, 1), 2 + 1e-11));
    EXPECT_FALSE(a == DV_MultiArcData::constructionDefaults(DV_Vector(1, 1), 2.001));
    EXPECT_FALSE(a == DV_MultiArcData::constructionDefaults(DV_Vector(false), 2));

    // The stream form must start with " Circle: (" and end with a newline.
    std::ostringstream os;
    os << DV_MultiArc(nullptr, a);
    EXPECT_EQ(os.str().rfind(" Circle: (", 0), 0u);
    EXPECT_EQ(os.str().back(), '\n');
}

} // namespace
