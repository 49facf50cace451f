/*
 * Offsetting of DV_Polyline contours is checked by building closed and open chains from vertex
 * lists, with optional bulges, offsetting them toward or away from a coordinate by a distance, and
 * comparing the resulting vertices, bounds, segment types and closure. Static helpers of
 * DV_PolylineOffset and DV_Polyline are tested directly through parameterised case tables: arc
 * flattening, simplification, even-odd and contour inside tests, and point offsetting. Hole
 * detection and inside-point queries run against containers that hold other polylines, groups,
 * lines and circles. Every refused offset is expected to return false and leave the polyline as it
 * was. Split results come back as new polylines that the caller deletes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_polylineoffset.h"
#include "engine/geometry/dv_information.h"

namespace {

// Tolerance for results that should come out exact, such as the bounds of a straight square after
// an offset.
constexpr double kEps = 1e-9;
// How far an offset of a curve may stray: the 0.01 grid and the 0.025 simplification.
constexpr double kShapeTol = 0.04;
// A vertex of an offset curve: the grid alone.
constexpr double kVertexTol = 0.011;

// Builds a polyline of straight segments through pts. The polyline only names parent as its
// parent; adding it to that parent is left to the caller, as the hole tests do with addEntity.
DV_Polyline* makeChain(DV_EntityContainer* parent, const std::vector<DV_Vector>& pts, bool closed) {
    auto* p = new DV_Polyline(parent);
    for (const DV_Vector& v : pts)
        p->addVertex(v);
    // Closed, four vertices give four sides, as the square cases count; left open, a chain has one
    // side fewer than it has vertices.
    if (closed)
        p->setClosed(true);
    return p;
}

// The corners are walked counter-clockwise from (x0, y0) when x0 < x1 and y0 < y1. The unique_ptr
// owns the polyline because no parent does.
std::unique_ptr<DV_Polyline> square(double x0, double y0, double x1, double y1) {
    return std::unique_ptr<DV_Polyline>(makeChain(nullptr, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true));
}

// The distinct corners of a closed straight polyline, sorted.
std::vector<std::pair<double, double>> corners(const DV_Polyline& p) {
    std::vector<std::pair<double, double>> out;
    // Only segment starts are taken, so a closed ring's shared start and end point is counted
    // once. Rounding to six decimals lets tiny floating errors from the offset still compare equal
    // to the expected list.
    for (const DV_Entity* e : p)
        out.emplace_back(std::round(e->startPoint().x * 1e6) / 1e6, std::round(e->startPoint().y * 1e6) / 1e6);
    // Sorting makes the comparison independent of the corner the result starts at and of its
    // direction.
    std::sort(out.begin(), out.end());
    return out;
}

using Corners = std::vector<std::pair<double, double>>;

} // namespace

// ---- offset of a polyline ----

struct OffsetCase {
    const char* name;
    // The side comes from this point: a point inside the square shrinks it, a point outside grows
    // it.
    DV_Vector coord;
    double distance;
    // This is what offset must return. When it is false, expected holds the untouched square.
    bool changed;
    Corners expected;
};

class PolylineOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(PolylineOffset, GrowsOrShrinksTheSquare) {
    const OffsetCase& c = GetParam();
    auto sq = square(0, 0, 10, 10);
    // The return value reports whether the polyline was changed. The checks below then hold
    // whether or not it was.
    EXPECT_EQ(sq->offset(c.coord, c.distance), c.changed) << c.name;
    EXPECT_TRUE(sq->isClosed());
    EXPECT_EQ(corners(*sq), c.expected) << c.name;
    for (const DV_Entity* e : *sq)
        EXPECT_EQ(e->entityType(), DV2::EntityLine);
    // Closed by its own last side: no extra closing segment of length 0.
    EXPECT_EQ(sq->count(), c.expected.size());
    // The ring's last end must meet its first start exactly, so the contour closes without a gap.
    EXPECT_TRUE(sq->lastEntity()->endPoint() == sq->entityAt(0)->startPoint());
    // Sorted by x and then y, the first corner of a square holds its smallest x and the last
    // corner its largest y, so the bounds can be read from the two ends of expected.
    EXPECT_NEAR(sq->getMin().x, c.expected.front().first, kEps);
    EXPECT_NEAR(sq->getMax().y, c.expected.back().second, kEps);
}

// outward_miter keeps sharp corners: growing the 10-wide square by 1 puts the corners at -1 and 11
// rather than rounding them. A square 10 wide shrunk by 5.5 or by 12 has nothing left, so offset
// refuses and the square stays. A NaN distance is refused in the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolylineOffset,
    ::testing::Values(
        OffsetCase{"outward_miter", {20, 20}, 1, true, {{-1, -1}, {-1, 11}, {11, -1}, {11, 11}}},
        OffsetCase{"inward", {5, 5}, 1, true, {{1, 1}, {1, 9}, {9, 1}, {9, 9}}},
        OffsetCase{"outward_from_left", {-0.5, 5}, 2, true, {{-2, -2}, {-2, 12}, {12, -2}, {12, 12}}},
        OffsetCase{"inward_wider_than_shape", {5, 5}, 12, false, {{0, 0}, {0, 10}, {10, 0}, {10, 10}}},
        OffsetCase{"inward_to_nothing", {5, 5}, 5.5, false, {{0, 0}, {0, 10}, {10, 0}, {10, 10}}},
        OffsetCase{"not_a_number", {20, 20}, std::nan(""), false, {{0, 0}, {0, 10}, {10, 0}, {10, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- arcs are flattened, not cut to chords ----

namespace {

// A vertex with the bulge of the segment that starts there. A bulge of 1 makes that segment a half
// circle, as circlePolyline relies on.
struct BulgedVertex {
    DV_Vector p;
    double bulge;
};

// Same as makeChain, except that each vertex passes its bulge to addVertex.
DV_Polyline* makeBulged(DV_EntityContainer* parent, const std::vector<BulgedVertex>& v, bool closed) {
    auto* p = new DV_Polyline(parent);
    for (const BulgedVertex& b : v)
        p->addVertex(b.p, b.bulge);
    if (closed)
        p->setClosed(true);
    return p;
}

// A full circle as two half-circle bulges; the closing segment is the second half.
DV_Polyline* circlePolyline(DV_EntityContainer* parent, const DV_Vector& c, double r) {
    // For c = (5, 0) and r = 5 the vertices are (0, 0) and (10, 0). Each carries bulge 1, so the
    // two segments sweep the upper half and the lower half of the circle.
    return makeBulged(parent, {{{c.x - r, c.y}, 1.0}, {{c.x + r, c.y}, 1.0}}, true);
}

// Largest distance from the circle of the polyline's vertices and of its segment middles.
double circleDeviation(const DV_Polyline& p, const DV_Vector& c, double r) {
    // Sampling segment middles catches chords that cut inside the arc. For example, a chord
    // between two points of a radius-5 circle a quarter turn apart has its middle about 3.54 from
    // the centre, a deviation near 1.46.
    double worst = 0.0;
    for (const DV_Entity* e : p) {
        const DV_Vector s = e->startPoint(), m = (e->startPoint() + e->endPoint()) * 0.5;
        worst = std::max(worst, std::fabs(s.distanceTo(c) - r));
        worst = std::max(worst, std::fabs(m.distanceTo(c) - r));
    }
    return worst;
}

} // namespace

struct ArcOffsetCase {
    const char* name;
    DV_Vector coord;
    double distance;
    // The radius the circle must have after the offset.
    double radius;
    // A lower bound on the segment count. It shows that the two half-circle bulges were flattened
    // into many chords.
    unsigned minSegments;
};

class PolylineArcOffset : public ::testing::TestWithParam<ArcOffsetCase> {};

TEST_P(PolylineArcOffset, CircleOfBulgesStaysACircle) {
    const ArcOffsetCase& c = GetParam();
    std::unique_ptr<DV_Polyline> circle(circlePolyline(nullptr, {5, 0}, 5));
    // ASSERT stops the case here, so the checks below never run on an unchanged circle.
    ASSERT_TRUE(circle->offset(c.coord, c.distance)) << c.name;
    EXPECT_TRUE(circle->isClosed());
    EXPECT_GE(circle->count(), c.minSegments) << c.name;
    // Grid (0.01) and simplification (0.025) bound how far a chord strays from the arc.
    EXPECT_LT(circleDeviation(*circle, {5, 0}, c.radius), kShapeTol) << c.name;
    // The centre lies at (5, 0), so the rightmost point sits at 5 + radius and the lowest at
    // -radius.
    EXPECT_NEAR(circle->getMax().x, 5 + c.radius, kShapeTol) << c.name;
    EXPECT_NEAR(circle->getMin().y, -c.radius, kShapeTol) << c.name;
}

// From the far point (50, 50) the circle grows to radius 6. From its centre it shrinks to 4.
// Shrinking by 4.5 from (5, 1) leaves radius 0.5, which must still be drawn with at least 6
// segments.
INSTANTIATE_TEST_SUITE_P(Cases, PolylineArcOffset,
                         ::testing::Values(ArcOffsetCase{"grow", {50, 50}, 1, 6, 24},
                                           ArcOffsetCase{"shrink", {5, 0}, 1, 4, 20},
                                           ArcOffsetCase{"shrink_to_small", {5, 1}, 4.5, 0.5, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolylineOffset, BulgedSideKeepsItsArc) {
    // A square whose right side is a half circle around (10, 5) reaching x = 15.
    std::unique_ptr<DV_Polyline> d(
        makeBulged(nullptr, {{{0, 0}, 0}, {{10, 0}, 1}, {{10, 10}, 0}, {{0, 10}, 0}}, true));
    // The straight sides move exactly by 1, to x = -1 and y = 11. The arc around (10, 5) grows
    // from radius 5 to 6 and so reaches x = 16, within the shape tolerance.
    ASSERT_TRUE(d->offset({50, 50}, 1));
    EXPECT_NEAR(d->getMax().x, 16, kShapeTol);
    EXPECT_NEAR(d->getMin().x, -1, 1e-6);
    EXPECT_NEAR(d->getMax().y, 11, 1e-6);
    int onArc = 0;
    for (const DV_Entity* e : *d) {
        const DV_Vector p = e->startPoint();
        // Vertices right of x = 10.5 can lie only on the offset arc, because the offset top and
        // bottom sides end at x = 10. Each such vertex must be 6 from the arc's centre, and more
        // than 10 of them show that the arc was followed closely.
        if (p.x > 10.5) {
            EXPECT_NEAR(p.distanceTo({10, 5}), 6, kVertexTol) << p.x << "," << p.y;
            ++onArc;
        }
    }
    EXPECT_GT(onArc, 10);
}

TEST(PolylineOffset, VerticesFollowArcsWithinTheChordTolerance) {
    // A single open half circle from (0, 0) to (2, 0) around (1, 0).
    DV_Polyline one(nullptr);
    one.addVertex({0, 0}, 1.0);
    one.addVertex({2, 0});
    const std::vector<DV_Vector> v = one.offsetVertices();
    ASSERT_GT(v.size(), 10u);
    EXPECT_TRUE(v.front() == DV_Vector(0, 0));
    EXPECT_TRUE(v.back() == DV_Vector(2, 0)); // open: the end takes part
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Flattening puts every vertex on the arc itself, not merely near it.
        EXPECT_NEAR(v[i].distanceTo({1, 0}), 1.0, 1e-9);
        EXPECT_LT(v[i].y, 1e-9); // the arc passes below its chord
        if (i + 1 < v.size()) {
            // Each chord's middle may sag inside the radius by at most chordTolerance.
            EXPECT_GT(((v[i] + v[i + 1]) * 0.5).distanceTo({1, 0}), 1.0 - DV_PolylineOffset::chordTolerance - 1e-12);
        }
    }

    // A closed square: its ring, the start not repeated.
    auto sq = square(0, 0, 10, 10);
    // A straight closed ring gives exactly its four vertices in input order, so the fourth vertex
    // is (0, 10).
    const std::vector<DV_Vector> ring = sq->offsetVertices();
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_TRUE(ring[3] == DV_Vector(0, 10));
}

TEST(PolylineOffset, FlattenArcRespectsTheTolerance) {
    struct Case {
        const char* name;
        double radius, sweep, tolerance;
    } cases[] = {{"quarter", 10, DV_Math::HalfPi, 0.001},
                 {"clockwise_half", 3, -DV_Math::Pi, 0.001},
                 {"tiny_radius_still_a_polygon", 1e-4, 2 * DV_Math::Pi, 0.001},
                 {"coarse", 100, 1.0, 0.5}};
    for (const Case& c : cases) {
        // The arguments are the centre, radius, start angle 0.3, signed sweep and tolerance.
        const std::vector<DV_Vector> pts = DV_PolylineOffset::flattenArc({0, 0}, c.radius, 0.3, c.sweep, c.tolerance);
        ASSERT_GE(pts.size(), 2u) << c.name;
        EXPECT_NEAR(pts.front().angle(), 0.3, 1e-9) << c.name;
        // The last point lies at start + sweep, so a negative sweep runs clockwise.
        EXPECT_NEAR(pts.back().distanceTo(DV_Vector::polar(c.radius, 0.3 + c.sweep)), 0, 1e-9) << c.name;
        // There is at least one point per started quarter turn, plus the first. A half turn needs
        // 3 points, and a full turn needs 5 even when the radius of 1e-4 lies below the tolerance
        // of 0.001.
        EXPECT_GE(pts.size(), 1 + std::size_t(std::ceil(std::fabs(c.sweep) / DV_Math::HalfPi))) << c.name;
        // The middle of each chord sags by no more than the tolerance.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            EXPECT_LE(c.radius - ((pts[i] + pts[i + 1]) * 0.5).magnitude(), c.tolerance + 1e-12) << c.name;
    }
    // A zero radius, or a NaN start angle on the next line, gives no points at all.
    EXPECT_TRUE(DV_PolylineOffset::flattenArc({0, 0}, 0, 1, 0.001).empty());
    EXPECT_TRUE(DV_PolylineOffset::flattenArc({0, 0}, 1, std::nan(""), 0.001).empty());
}

// ---- open polylines stay open ----

struct OpenOffsetCase {
    const char* name;
    std::vector<DV_Vector> chain;
    DV_Vector coord;
    double distance;
    // This list includes the final end point, so it holds one more entry than the result has
    // segments.
    std::vector<DV_Vector> expected; // the result's vertices in order
};

class PolylineOpenOffset : public ::testing::TestWithParam<OpenOffsetCase> {};

TEST_P(PolylineOpenOffset, ParallelOnTheCoordinatesSide) {
    const OpenOffsetCase& c = GetParam();
    std::unique_ptr<DV_Polyline> p(makeChain(nullptr, c.chain, false));
    ASSERT_TRUE(p->offset(c.coord, c.distance)) << c.name;
    EXPECT_FALSE(p->isClosed()) << c.name;
    ASSERT_EQ(p->count(), c.expected.size() - 1) << c.name;
    for (std::size_t i = 0; i + 1 < c.expected.size(); ++i) {
        EXPECT_NEAR(p->entityAt(i)->startPoint().x, c.expected[i].x, 1e-6) << c.name << " " << i;
        EXPECT_NEAR(p->entityAt(i)->startPoint().y, c.expected[i].y, 1e-6) << c.name << " " << i;
    }
    // The last vertex starts no segment, so it is read from the polyline's end point.
    EXPECT_NEAR(p->endPoint().x, c.expected.back().x, 1e-6) << c.name;
    EXPECT_NEAR(p->endPoint().y, c.expected.back().y, 1e-6) << c.name;
    // The polyline's own start must follow the moved first segment.
    EXPECT_TRUE(p->startPoint() == p->entityAt(0)->startPoint()) << c.name;
}

// The parallels at distance 1 on the inner side of the corner meet at (9, 1), and on the outer
// side they meet sharply at (11, -1). A negative distance picks the side opposite the coordinate,
// matching the miter case. The far point (-100, -100) still chooses the outer side.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolylineOpenOffset,
    ::testing::Values(
        OpenOffsetCase{"two_segments_inner_corner", {{0, 0}, {10, 0}, {10, 10}}, {4, 3}, 1, {{0, 1}, {9, 1}, {9, 10}}},
        OpenOffsetCase{"two_segments_miter_corner", {{0, 0}, {10, 0}, {10, 10}}, {4, -3}, 1, {{0, -1}, {11, -1}, {11, 10}}},
        OpenOffsetCase{"negative_distance_other_side", {{0, 0}, {10, 0}, {10, 10}}, {4, 3}, -1, {{0, -1}, {11, -1}, {11, 10}}},
        OpenOffsetCase{"single_segment", {{0, 0}, {10, 0}}, {5, -2}, 2, {{0, -2}, {10, -2}}},
        OpenOffsetCase{"zigzag", {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, {4, 2}, 1, {{0, 1}, {9, 1}, {9, 11}, {20, 11}}},
        OpenOffsetCase{"far_coordinate", {{0, 0}, {10, 0}, {10, 10}}, {-100, -100}, 1, {{0, -1}, {11, -1}, {11, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolylineOpenOffset, ArcBecomesAConcentricArc) {
    struct Case {
        const char* name;
        DV_Vector coord;
        double distance;
        double radius;
    } cases[] = {{"outside", {1, -3}, 1, 2.0}, {"inside", {1, -0.5}, 0.5, 0.5}};
    for (const Case& c : cases) {
        DV_Polyline p(nullptr);
        // The arc has radius 1. Offsetting from (1, -3) by 1 gives radius 2, and from (1, -0.5) by
        // 0.5 gives radius 0.5.
        p.addVertex({0, 0}, 1.0); // half circle around (1, 0) through (1, -1)
        p.addVertex({2, 0});
        ASSERT_TRUE(p.offset(c.coord, c.distance)) << c.name;
        EXPECT_FALSE(p.isClosed()) << c.name;
        // The ends lie on the arc's own normals.
        EXPECT_NEAR(p.startPoint().distanceTo({1 - c.radius, 0}), 0, 1e-9) << c.name;
        EXPECT_NEAR(p.endPoint().distanceTo({1 + c.radius, 0}), 0, 1e-9) << c.name;
        EXPECT_NEAR(p.getMin().y, -c.radius, kShapeTol) << c.name;
        EXPECT_LT(circleDeviation(p, {1, 0}, c.radius), kShapeTol) << c.name;
    }
}

TEST(PolylineOpenOffset, RefusedWithoutASideOrDistance) {
    struct Case {
        const char* name;
        DV_Vector coord;
        double distance;
    } cases[] = {{"coordinate_on_the_path", {5, 0}, 1},
                 {"no_coordinate", DV_Vector(false), 1},
                 {"below_the_grid", {5, 5}, 0.001},
                 {"not_a_number", {5, 5}, std::nan("")}};
    for (const Case& c : cases) {
        std::unique_ptr<DV_Polyline> p(makeChain(nullptr, {{0, 0}, {10, 0}, {10, 10}}, false));
        EXPECT_FALSE(p->offset(c.coord, c.distance)) << c.name;
        // After a refusal the chain keeps its two segments and its end at (10, 10).
        EXPECT_EQ(p->count(), 2u) << c.name;
        EXPECT_FALSE(p->isClosed()) << c.name;
        EXPECT_TRUE(p->endPoint() == DV_Vector(10, 10)) << c.name;
    }
    // A single vertex has no segments. Offset refuses, and the vertex stays as the start point.
    DV_Polyline lone(nullptr);
    lone.addVertex({3, 3});
    EXPECT_FALSE(lone.offset({50, 50}, 1));
    EXPECT_EQ(lone.count(), 0u);
    EXPECT_TRUE(lone.startPoint() == DV_Vector(3, 3));
}

TEST(PolylineOpenOffset, PocketTooNarrowForTheDistanceIsCutAway) {
    // A U 4 wide: its inner parallel at 1 stays, at 3 the arms' parallels would cross.
    std::unique_ptr<DV_Polyline> u(makeChain(nullptr, {{0, 10}, {0, 0}, {4, 0}, {4, 10}}, false));
    // The arms lie 4 apart, so at distance 1 their parallels sit at x = 1 and x = 3 and the three
    // sides remain.
    ASSERT_TRUE(u->offset({2, 5}, 1));
    EXPECT_FALSE(u->isClosed());
    EXPECT_EQ(u->count(), 3u);
    EXPECT_NEAR(u->getMin().x, 1, 1e-6);
    EXPECT_NEAR(u->getMax().x, 3, 1e-6);
    std::unique_ptr<DV_Polyline> narrow(makeChain(nullptr, {{0, 10}, {0, 0}, {4, 0}, {4, 10}}, false));
    // At distance 3 the arms' parallels would land at x = 3 and x = 1 and cross. The offset is
    // refused, and the U keeps its three sides.
    EXPECT_FALSE(narrow->offset({2, 5}, 3));
    EXPECT_EQ(narrow->count(), 3u);
}

// ---- split results ----

TEST(PolylineOffset, SplitResultKeepsEveryContour) {
    // Two 10 x 10 rooms joined by a corridor 1 wide: shrinking by 1 closes the corridor.
    const std::vector<DV_Vector> rooms{{0, 0}, {10, 0}, {10, 4.5}, {11, 4.5}, {11, 0}, {21, 0},
                                       {21, 10}, {11, 10}, {11, 5.5}, {10, 5.5}, {10, 10}, {0, 10}};
    // The corridor runs from x 10 to 11 and is 1 high, from y 4.5 to 5.5. Moving each of its sides
    // in by 1 leaves nothing of it, so the two rooms part.
    std::unique_ptr<DV_Polyline> p(makeChain(nullptr, rooms, true));
    // A pen index of 3 lets the test see that every split part carries it over.
    p->setPenIndex(3);

    // One polyline cannot hold two contours: it stays as it was rather than lose one.
    EXPECT_FALSE(p->offset({5, 5}, 1));
    EXPECT_EQ(p->count(), 12u);

    // The contours come back as new polylines, each 8 by 8 (10 - 2 * 1). Their left edges sit at x
    // = 1 and x = 12 (11 + 1). The caller owns them and deletes each one in the loop.
    std::vector<DV_Polyline*> parts = p->offsetContours({5, 5}, 1);
    ASSERT_EQ(parts.size(), 2u);
    std::vector<double> lefts;
    for (DV_Polyline* part : parts) {
        EXPECT_TRUE(part->isClosed());
        EXPECT_EQ(part->count(), 4u);
        EXPECT_EQ(part->penIndex(), 3);
        EXPECT_NE(part, p.get());
        EXPECT_NEAR(part->getMax().x - part->getMin().x, 8.0, 1e-6);
        EXPECT_NEAR(part->getMax().y - part->getMin().y, 8.0, 1e-6);
        lefts.push_back(part->getMin().x);
        delete part;
    }
    std::sort(lefts.begin(), lefts.end());
    EXPECT_NEAR(lefts[0], 1, 1e-6);
    EXPECT_NEAR(lefts[1], 12, 1e-6);

    // For this counter-clockwise ring, -1 shrinks. offsetPolygons returns both pieces with the
    // first point repeated at the end. offsetPoints returns nothing when the result splits.
    const std::vector<std::vector<DV_Vector>> polys = DV_Polyline::offsetPolygons(p->offsetVertices(), -1);
    ASSERT_EQ(polys.size(), 2u);
    for (const auto& poly : polys)
        EXPECT_TRUE(poly.front() == poly.back());
    EXPECT_TRUE(DV_Polyline::offsetPoints(p->offsetVertices(), -1).empty());

    // Unsplit, offsetContours gives the one contour and leaves the polyline alone.
    std::vector<DV_Polyline*> one = p->offsetContours({50, 50}, 1);
    ASSERT_EQ(one.size(), 1u);
    // Grown by 1, the 21-wide outline reaches x = 22.
    EXPECT_NEAR(one[0]->getMax().x, 22, 1e-6);
    EXPECT_EQ(p->count(), 12u);
    delete one[0];

    // An open polyline gives open pieces.
    std::unique_ptr<DV_Polyline> open(makeChain(nullptr, {{0, 0}, {10, 0}, {10, 10}}, false));
    std::vector<DV_Polyline*> openParts = open->offsetContours({4, 3}, 1);
    ASSERT_EQ(openParts.size(), 1u);
    EXPECT_FALSE(openParts[0]->isClosed());
    delete openParts[0];
}

// The vertex (5, 5) is visited twice. Growing by 0.5 still yields one contour, so offset succeeds
// and the bounds run from -0.5 to 10.5.
TEST(PolylineOffset, SelfTouchingContourGrowsAsOne) {
    // Two squares meeting at the vertex (5, 5), walked as one chain.
    std::unique_ptr<DV_Polyline> p(makeChain(
        nullptr, {{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}, {0, 5}}, true));
    ASSERT_TRUE(p->offset({50, 50}, 0.5));
    EXPECT_TRUE(p->isClosed());
    EXPECT_NEAR(p->getMin().x, -0.5, 1e-6);
    EXPECT_NEAR(p->getMax().x, 10.5, 1e-6);
    EXPECT_NEAR(p->getMax().y, 10.5, 1e-6);
}

TEST(PolylineOffset, OffsetPointsRepeatsTheFirstPoint) {
    const std::vector<DV_Vector> sq{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // The ring is counter-clockwise, so the positive distance grows it. The result holds 4 corners
    // plus the first point repeated.
    const std::vector<DV_Vector> out = DV_Polyline::offsetPoints(sq, 1);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_TRUE(out.front() == out.back());
    for (const DV_Vector& p : out) {
        EXPECT_TRUE(p.valid);
        EXPECT_DOUBLE_EQ(p.z, 0.0);
        // Every point lies on the grown 6-wide square around (2, 2). A rounded corner would put
        // points there with both |dx| and |dy| below 3.
        EXPECT_NEAR(std::max(std::fabs(p.x - 2), std::fabs(p.y - 2)), 3.0, 1e-9);
    }
    EXPECT_TRUE(DV_Polyline::offsetPoints({}, 1).empty());
    // Shrinking a 4-wide square by 3 leaves nothing.
    EXPECT_TRUE(DV_Polyline::offsetPoints(sq, -3).empty());
}

// Coordinates near 1e300, a NaN vertex, or a distance of 1e300 give an empty result.
TEST(PolylineOffset, OutOfRangeInputIsRefused) {
    const std::vector<DV_Vector> huge{{0, 0}, {1e300, 0}, {1e300, 1e300}};
    EXPECT_TRUE(DV_Polyline::offsetPoints(huge, 1).empty());
    const std::vector<DV_Vector> nan{{0, 0}, {std::nan(""), 0}, {1, 1}};
    EXPECT_TRUE(DV_Polyline::offsetPoints(nan, 1).empty());
    EXPECT_TRUE(DV_Polyline::offsetPoints({{0, 0}, {1, 0}, {1, 1}}, 1e300).empty());
}

// ---- simplification ----

struct SimplifyCase {
    const char* name;
    std::vector<DV_Vector> in;
    std::vector<DV_Vector> out;
};

class Simplify : public ::testing::TestWithParam<SimplifyCase> {};

TEST_P(Simplify, DropsPointsWithinTolerance) {
    const SimplifyCase& c = GetParam();
    // 0.025 is the simplification tolerance also counted in kShapeTol.
    const std::vector<DV_Vector> got = DV_PolylineOffset::simplify(c.in, 0.025);
    ASSERT_EQ(got.size(), c.out.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(got[i] == c.out[i]) << c.name << " " << i;
}

// A deviation of 0.02 is dropped and 0.03 is kept. In the corner case, (2, 0.01) and (4, 2) go:
// (4, 2) lies about 0.005 from the line between (4, 0) and (4.01, 4). The first and last points
// stay in every case, including a closed chain whose start equals its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Simplify,
    ::testing::Values(
        SimplifyCase{"empty", {}, {}},
        SimplifyCase{"two_points", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
        SimplifyCase{"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {3, 0}}},
        SimplifyCase{"within_tolerance", {{0, 0}, {1, 0.02}, {2, 0}}, {{0, 0}, {2, 0}}},
        SimplifyCase{"beyond_tolerance", {{0, 0}, {1, 0.03}, {2, 0}}, {{0, 0}, {1, 0.03}, {2, 0}}},
        SimplifyCase{"corner_kept_noise_dropped",
                     {{0, 0}, {2, 0.01}, {4, 0}, {4, 2}, {4.01, 4}},
                     {{0, 0}, {4, 0}, {4.01, 4}}},
        SimplifyCase{"closed_chain_start_equals_end", {{0, 0}, {4, 0}, {4, 4}, {0, 0}}, {{0, 0}, {4, 0}, {4, 4}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- even-odd test ----

TEST(EvenOdd, PointsAgainstAnLShape) {
    // An L with its notch above (1, 1). The point (2, 2) lies in the notch, so it is outside.
    const std::vector<DV_Vector> l{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    struct Case {
        DV_Vector p;
        bool inside;
    } cases[] = {{{0.5, 0.5}, true}, {{3, 0.5}, true}, {{0.5, 3}, true}, {{2, 2}, false}, {{-1, 0.5}, false}, {{5, 5}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(DV_PolylineOffset::evenOddInside(c.p, l), c.inside) << c.p.x << "," << c.p.y;
    // An empty polygon contains no point.
    EXPECT_FALSE(DV_PolylineOffset::evenOddInside({0, 0}, {}));
}

// ---- hole test ----

TEST(PolylineHole, OddNestingIsAHole) {
    struct Case {
        const char* name;
        std::vector<std::vector<DV_Vector>> others;
        bool hole;
    } cases[] = {
        {"inside_one", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, true},
        {"inside_two_nested", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}}, false},
        {"beside", {{{20, 0}, {30, 0}, {30, 10}, {20, 10}}}, false},
        {"partly_inside", {{{0, 0}, {5, 0}, {5, 10}, {0, 10}}}, false},
        {"alone", {}, false},
    };
    for (const Case& c : cases) {
        DV_EntityContainer k;
        DV_Polyline* me = makeChain(&k, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}, true);
        k.addEntity(me);
        for (const auto& pts : c.others)
            k.addEntity(makeChain(&k, pts, true));
        k.addEntity(new DV_Line(&k, {3, 3}, {7, 7})); // not a container: never counts
        EXPECT_EQ(me->isHoleIn(&k), c.hole) << c.name;
        // On these cases isHoleIn and isHole must agree.
        EXPECT_EQ(me->isHole(&k), c.hole) << c.name;
    }
}

TEST(PolylineHole, EmptyPolylineCountsAsInsideEveryOtherContainer) {
    DV_EntityContainer k;
    auto* empty = new DV_Polyline(&k);
    k.addEntity(empty);
    k.addEntity(makeChain(&k, {{0, 0}, {10, 0}, {10, 10}}, true));
    // The empty polyline is taken as inside the triangle, so one enclosure makes it a hole.
    EXPECT_TRUE(empty->isHoleIn(&k));
    k.addEntity(new DV_EntityContainer(&k)); // empty, but nothing of ours is outside it
    EXPECT_FALSE(empty->isHoleIn(&k));
    // Without a container there is nothing to be a hole in.
    EXPECT_FALSE(empty->isHoleIn(nullptr));
}

// ---- inside point ----

TEST(PolylineInside, FirstChordInsideWins) {
    struct Case {
        const char* name;
        std::vector<DV_Vector> pts;
        bool closed;
        DV_Vector expected;
    } cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {5, 5}},
        // The first corner is concave: its chord lies outside, the next one inside.
        {"concave_first_corner", {{0, 0}, {10, 0}, {10, 10}, {9, 1}}, true, {9.5, 0.5}},
        {"open_two_segments_no_inside", {{0, 0}, {10, 0}, {10, 10}}, false, {5, 5}},
        {"single_segment", {{0, 0}, {10, 0}}, false, DV_Vector(false)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DV_Polyline> p(makeChain(nullptr, c.pts, c.closed));
        const DV_Vector got = p->getInsidePoint();
        EXPECT_EQ(got.valid, c.expected.valid) << c.name;
        if (c.expected.valid) {
            EXPECT_NEAR(got.x, c.expected.x, 1e-9) << c.name;
            EXPECT_NEAR(got.y, c.expected.y, 1e-9) << c.name;
        }
        // innerPoint must give the same point whenever one exists.
        EXPECT_TRUE(got == p->innerPoint() || !got.valid) << c.name;
    }
}

// The ray test of the geometry queries decides; a point on the contour (within the
// tolerance) is never inside, whichever side the rays count it on.
TEST(ContourInside, PointsOnTheContourAreNotInside) {
    std::unique_ptr<DV_Polyline> sq(makeChain(nullptr, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true));
    struct Case {
        const char* name;
        DV_Vector p;
        bool inside;
        bool on;
    } cases[] = {
        {"middle", {5, 5}, true, false},
        {"left_side", {0, 5}, false, true},
        {"bottom_side", {5, 0}, false, true},
        {"right_side", {10, 5}, false, true},
        {"corner", {10, 10}, false, true},
        {"within_the_tolerance", {1e-6, 5}, false, true},
        {"beyond_the_tolerance", {1e-3, 5}, true, false},
        {"outside", {11, 5}, false, false},
    };
    for (const Case& c : cases) {
        // The flag starts out opposite to the expected value, so a match proves the function wrote
        // it.
        bool on = !c.on;
        EXPECT_EQ(DV_PolylineOffset::isPointInsideContour(c.p, sq.get(), &on), c.inside) << c.name;
        EXPECT_EQ(on, c.on) << c.name;
        // Without a flag pointer the answer must be the same.
        EXPECT_EQ(DV_PolylineOffset::isPointInsideContour(c.p, sq.get()), c.inside) << c.name;
        // This is checked only off the contour, where both inside tests must agree.
        if (!c.on)
            EXPECT_EQ(DV_Information::isPointInsideContour(c.p, sq.get()), c.inside) << c.name;
    }
}

TEST(PolylineInside, ContourWhoseCornerChordsMissFindsItsInside) {
    // Both corner chords of a circle made of two half circles end on the circle itself.
    std::unique_ptr<DV_Polyline> c(circlePolyline(nullptr, {5, 0}, 5));
    const DV_Vector p = c->getInsidePoint();
    ASSERT_TRUE(p.valid);
    // The point must lie well inside the circle, not hug its outline.
    EXPECT_LT(p.distanceTo({5, 0}), 4.5);
    EXPECT_TRUE(DV_PolylineOffset::isPointInsideContour(p, c.get()));
}

// ---- the contour test ----

TEST(ContourInside, EvenOddWithBulgesHolesAndBoundary) {
    DV_EntityContainer k;
    // A square whose right side bulges to x = 15, with a square hole; an L elsewhere; a circle.
    k.addEntity(makeBulged(&k, {{{0, 0}, 0}, {{10, 0}, 1}, {{10, 10}, 0}, {{0, 10}, 0}}, true));
    k.addEntity(makeChain(&k, {{2, 2}, {5, 2}, {5, 5}, {2, 5}}, true));
    k.addEntity(makeChain(&k, {{30, 0}, {34, 0}, {34, 1}, {31, 1}, {31, 4}, {30, 4}}, true));
    k.addEntity(new DV_Circle(&k, DV_CircleData({20, 20}, 2)));
    struct Case {
        const char* name;
        DV_Vector p;
        bool inside;
        bool on;
    } cases[] = {
        {"in_the_bulge", {13, 5}, true, false},
        {"in_the_body", {8, 8}, true, false},
        {"in_the_hole", {3, 3}, false, false},
        {"beyond_the_bulge", {15.5, 5}, false, false},
        {"on_the_outline", {0, 5}, false, true},
        {"on_the_hole", {5, 3}, false, true},
        {"in_the_concave_notch", {33, 3}, false, false},
        {"in_an_arm_of_the_l", {33, 0.5}, true, false},
        {"in_the_circle", {20.5, 20.5}, true, false},
        {"outside_everything", {-1, -1}, false, false},
    };
    for (const Case& c : cases) {
        bool on = !c.on;
        EXPECT_EQ(DV_PolylineOffset::isPointInsideContour(c.p, &k, &on), c.inside) << c.name;
        EXPECT_EQ(on, c.on) << c.name;
    }
    // A null container, or an invalid point on the next line, is never inside.
    EXPECT_FALSE(DV_PolylineOffset::isPointInsideContour({1, 1}, nullptr));
    EXPECT_FALSE(DV_PolylineOffset::isPointInsideContour(DV_Vector(false), &k));
}

TEST(PolylineHole, BulgesCountOnBothSides) {
    struct Case {
        const char* name;
        std::vector<BulgedVertex> outer, inner;
        bool hole;
    } cases[] = {
        {"square_inside_the_bulge",
         {{{0, 0}, 0}, {{10, 0}, 1}, {{10, 10}, 0}, {{0, 10}, 0}},
         {{{11, 3}, 0}, {{14, 3}, 0}, {{14, 7}, 0}, {{11, 7}, 0}},
         true},
        {"arc_poking_out",
         {{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{0, 10}, 0}},
         {{{2, 2}, 0}, {{8, 2}, 1}, {{8, 8}, 0}, {{2, 8}, 0}},
         false},
        {"copy_on_top",
         {{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{0, 10}, 0}},
         {{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{0, 10}, 0}},
         false},
        {"hole_touching_the_outline",
         {{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{0, 10}, 0}},
         {{{0, 2}, 0}, {{5, 2}, 0}, {{5, 5}, 0}, {{0, 5}, 0}},
         true},
    };
    for (const Case& c : cases) {
        DV_EntityContainer k;
        k.addEntity(makeBulged(&k, c.outer, true));
        DV_Polyline* me = makeBulged(&k, c.inner, true);
        k.addEntity(me);
        EXPECT_EQ(me->isHoleIn(&k), c.hole) << c.name;
    }
}

TEST(PolylineHole, OutlineOfANestedGroupCounts) {
    // The other contour is a group holding a polyline: its outline, not its stored ends.
    DV_EntityContainer k;
    auto* group = new DV_EntityContainer(&k);
    group->addEntity(makeChain(group, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true));
    k.addEntity(group);
    DV_Polyline* me = makeChain(&k, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}, true);
    k.addEntity(me);
    // The group's square from 0 to 10 encloses the contour, so it counts as a hole.
    EXPECT_TRUE(me->isHoleIn(&k));
}

// ---- through the container ----

TEST(PolylineOffset, ContainerOffsetShrinksOutlineAndGrowsHole) {
    DV_EntityContainer k;
    DV_Polyline* outer = makeChain(&k, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    DV_Polyline* inner = makeChain(&k, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}, true);
    k.addEntity(outer);
    k.addEntity(inner);
    // The coordinate lies outside both squares. The outline shrinks by 1 to run from 1 to 9, while
    // the hole grows by 1 to run from 2 to 8, so the region between them narrows from both sides.
    EXPECT_TRUE(k.offset({100, 100}, 1));
    EXPECT_NEAR(outer->getMin().x, 1, 1e-6);
    EXPECT_NEAR(outer->getMax().y, 9, 1e-6);
    EXPECT_NEAR(inner->getMin().x, 2, 1e-6);
    EXPECT_NEAR(inner->getMax().y, 8, 1e-6);
}

TEST(PolylineOffset, ContainerOffsetShrinksACircleOfArcs) {
    DV_EntityContainer k;
    DV_Polyline* c = circlePolyline(&k, {5, 0}, 5);
    k.addEntity(c);
    // The return value is not checked. Only the shape must come out as a circle of radius 4.
    k.offset({100, 100}, 1);
    EXPECT_TRUE(c->isClosed());
    EXPECT_LT(circleDeviation(*c, {5, 0}, 4), kShapeTol);
}
