#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_polylineoffset.h"

namespace {

constexpr double kEps = 1e-9;

DV_Polyline* makeChain(DV_EntityContainer* parent, const std::vector<DV_Vector>& pts, bool closed) {
    auto* p = new DV_Polyline(parent);
    for (const DV_Vector& v : pts)
        p->addVertex(v);
    if (closed)
        p->setClosed(true);
    return p;
}

std::unique_ptr<DV_Polyline> square(double x0, double y0, double x1, double y1) {
    return std::unique_ptr<DV_Polyline>(makeChain(nullptr, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true));
}

// The distinct corners of a closed straight polyline, sorted.
std::vector<std::pair<double, double>> corners(const DV_Polyline& p) {
    std::vector<std::pair<double, double>> out;
    for (const DV_Entity* e : p)
        out.emplace_back(std::round(e->startPoint().x * 1e6) / 1e6, std::round(e->startPoint().y * 1e6) / 1e6);
    std::sort(out.begin(), out.end());
    return out;
}

using Corners = std::vector<std::pair<double, double>>;

} // namespace

// ---- offset of a polyline ----

struct OffsetCase {
    const char* name;
    DV_Vector coord;
    double distance;
    bool changed;
    Corners expected;
};

class PolylineOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(PolylineOffset, GrowsOrShrinksTheSquare) {
    const OffsetCase& c = GetParam();
    auto sq = square(0, 0, 10, 10);
    EXPECT_EQ(sq->offset(c.coord, c.distance), c.changed) << c.name;
    EXPECT_TRUE(sq->isClosed());
    EXPECT_EQ(corners(*sq), c.expected) << c.name;
    for (const DV_Entity* e : *sq)
        EXPECT_EQ(e->entityType(), DV2::EntityLine);
    // Closed by its own last side: no extra closing segment of length 0.
    EXPECT_EQ(sq->count(), c.expected.size());
    EXPECT_TRUE(sq->lastEntity()->endPoint() == sq->entityAt(0)->startPoint());
    EXPECT_NEAR(sq->getMin().x, c.expected.front().first, kEps);
    EXPECT_NEAR(sq->getMax().y, c.expected.back().second, kEps);
}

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

TEST(PolylineOffset, OpenPolylineIsOffsetAsTheClosedPolygonOfItsSegmentStarts) {
    std::unique_ptr<DV_Polyline> open(makeChain(nullptr, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false));
    const std::vector<DV_Vector> v = open->offsetVertices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_TRUE(v[2] == DV_Vector(10, 10));
    // The last vertex (0, 10) takes no part: the triangle of the other three is grown.
    ASSERT_TRUE(open->offset({50, 50}, 1));
    EXPECT_TRUE(open->isClosed());
    const std::vector<DV_Vector> outline = open->samplePoints(1.0, false).getVector();
    EXPECT_TRUE(DV_PolylineOffset::evenOddInside({9, 1}, outline));
    EXPECT_TRUE(DV_PolylineOffset::evenOddInside({10.5, -0.5}, outline));
    EXPECT_FALSE(DV_PolylineOffset::evenOddInside({1, 9}, outline));
    EXPECT_NEAR(open->getMax().x, 11, 1e-6);

    // Two vertices enclose nothing: refused, unchanged.
    std::unique_ptr<DV_Polyline> bent(makeChain(nullptr, {{0, 0}, {10, 0}, {10, 10}}, false));
    EXPECT_FALSE(bent->offset({50, 50}, 1));
    EXPECT_EQ(bent->count(), 2u);
    EXPECT_FALSE(bent->isClosed());

    DV_Polyline lone(nullptr);
    lone.addVertex({3, 3});
    EXPECT_FALSE(lone.offset({50, 50}, 1));
    EXPECT_EQ(lone.count(), 0u);
    EXPECT_TRUE(lone.startPoint() == DV_Vector(3, 3));
}

TEST(PolylineOffset, ArcsBecomeChordsOfTheirEnds) {
    DV_Polyline one(nullptr);
    one.addVertex({0, 0}, 1.0);
    one.addVertex({2, 0});
    const std::vector<DV_Vector> v = one.offsetVertices();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0] == DV_Vector(0, 0));

    // A closed chain with a bulging side is offset as its straight polygon.
    DV_Polyline pl(nullptr);
    pl.addVertex({0, 0});
    pl.addVertex({10, 0}, 1.0);
    pl.addVertex({10, 10});
    pl.addVertex({0, 10});
    pl.setClosed(true);
    ASSERT_TRUE(pl.offset({50, 50}, 1));
    EXPECT_NEAR(pl.getMax().x, 11, 1e-6);
    for (const DV_Entity* e : pl)
        EXPECT_EQ(e->entityType(), DV2::EntityLine);
}

TEST(PolylineOffset, ShrinkThatSplitsKeepsTheFirstPiece) {
    // Two 10 x 10 rooms joined by a corridor 1 wide: shrinking by 1 closes the corridor.
    std::unique_ptr<DV_Polyline> p(makeChain(
        nullptr, {{0, 0}, {10, 0}, {10, 4.5}, {11, 4.5}, {11, 0}, {21, 0}, {21, 10}, {11, 10}, {11, 5.5}, {10, 5.5}, {10, 10}, {0, 10}},
        true));
    ASSERT_TRUE(p->offset({5, 5}, 1));
    EXPECT_EQ(p->count(), 4u);
    const double w = p->getMax().x - p->getMin().x;
    EXPECT_NEAR(w, 8.0, 1e-6);
    EXPECT_NEAR(p->getMax().y - p->getMin().y, 8.0, 1e-6);
}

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
    const std::vector<DV_Vector> out = DV_Polyline::offsetPoints(sq, 1);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_TRUE(out.front() == out.back());
    for (const DV_Vector& p : out) {
        EXPECT_TRUE(p.valid);
        EXPECT_DOUBLE_EQ(p.z, 0.0);
        EXPECT_NEAR(std::max(std::fabs(p.x - 2), std::fabs(p.y - 2)), 3.0, 1e-9);
    }
    EXPECT_TRUE(DV_Polyline::offsetPoints({}, 1).empty());
    EXPECT_TRUE(DV_Polyline::offsetPoints(sq, -3).empty());
}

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
    const std::vector<DV_Vector> got = DV_PolylineOffset::simplify(c.in, 0.025);
    ASSERT_EQ(got.size(), c.out.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(got[i] == c.out[i]) << c.name << " " << i;
}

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
    const std::vector<DV_Vector> l{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    struct Case {
        DV_Vector p;
        bool inside;
    } cases[] = {{{0.5, 0.5}, true}, {{3, 0.5}, true}, {{0.5, 3}, true}, {{2, 2}, false}, {{-1, 0.5}, false}, {{5, 5}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(DV_PolylineOffset::evenOddInside(c.p, l), c.inside) << c.p.x << "," << c.p.y;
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
        EXPECT_EQ(me->isHole(&k), c.hole) << c.name;
    }
}

TEST(PolylineHole, EmptyPolylineCountsAsInsideEveryOtherContainer) {
    DV_EntityContainer k;
    auto* empty = new DV_Polyline(&k);
    k.addEntity(empty);
    k.addEntity(makeChain(&k, {{0, 0}, {10, 0}, {10, 10}}, true));
    EXPECT_TRUE(empty->isHoleIn(&k));
    k.addEntity(new DV_EntityContainer(&k)); // empty, but nothing of ours is outside it
    EXPECT_FALSE(empty->isHoleIn(&k));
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
        EXPECT_TRUE(got == p->innerPoint() || !got.valid) << c.name;
    }
}

TEST(PolylineInside, InstalledContourTestIsUsed) {
    auto& test = DV_PolylineOffset::insideContourTest();
    const auto saved = test;
    static int calls = 0;
    calls = 0;
    test = [](const DV_Vector&, const DV_EntityContainer*) {
        ++calls;
        return false;
    };
    std::unique_ptr<DV_Polyline> tri(makeChain(nullptr, {{0, 0}, {10, 0}, {0, 10}}, true));
    // Nothing is inside: the answer is the last candidate.
    const DV_Vector got = tri->getInsidePoint();
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(got.x, 5, 1e-9);
    EXPECT_NEAR(got.y, 5, 1e-9);
    test = saved;
}

// ---- through the container ----

TEST(PolylineOffset, ContainerOffsetShrinksOutlineAndGrowsHole) {
    DV_EntityContainer k;
    DV_Polyline* outer = makeChain(&k, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    DV_Polyline* inner = makeChain(&k, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}, true);
    k.addEntity(outer);
    k.addEntity(inner);
    EXPECT_TRUE(k.offset({100, 100}, 1));
    EXPECT_NEAR(outer->getMin().x, 1, 1e-6);
    EXPECT_NEAR(outer->getMax().y, 9, 1e-6);
    EXPECT_NEAR(inner->getMin().x, 2, 1e-6);
    EXPECT_NEAR(inner->getMax().y, 8, 1e-6);
}
