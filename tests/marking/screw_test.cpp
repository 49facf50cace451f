/*
 * DV_Screw's setData builds a single DV_Combine child that holds one polyline part made of the
 * generated points. Two static helpers are exercised directly. pitches gives the per-turn pitch
 * table, and path gives the whole point list: inner ring, then spiral, then closing ring plus one
 * point. The entity tests cover bounds, placement through the accumulated transform, and clone,
 * and damaged records are checked to stop within maxPoints.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/entities/dv_combine.h"
#include "marking/objects/dv_screw.h"

// Screw pattern: rings and spirals generated as one point list in one combined entity.

namespace {

// Returns null both when the screw does not have exactly one child and when that child is not a
// DV_Combine, so one ASSERT_NE covers both cases.
const DV_Combine* onlyChild(const DV_Screw& s) {
    if (s.count() != 1)
        return nullptr;
    return dynamic_cast<const DV_Combine*>(s.entityAt(0));
}

double sum(const std::vector<double>& v) {
    double t = 0;
    for (double x : v)
        t += x;
    return t;
}

} // namespace

// The default record gives 1803 points. The path starts on the inner radius 4.51 and ends at (5,0)
// on the outer one. The min y uses a looser tolerance because the sampled ring need not reach -5
// exactly.
TEST(Screw, DefaultRecordGivesOneStrokeOf1803Points) {
    DV_Screw s;
    s.setData(DV_ScrewData());
    const DV_Combine* c = onlyChild(s);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->parts().size(), 1u);
    EXPECT_EQ(c->parts()[0].kind, DV2::EntityPolyline);
    const auto& pts = c->parts()[0].points.getVector();
    ASSERT_EQ(pts.size(), 1803u);
    EXPECT_NEAR(pts[0].x, 4.51, 1e-12);
    EXPECT_NEAR(pts.back().x, 5.0, 1e-12);
    EXPECT_NEAR(pts.back().y, 0.0, 1e-12);
    EXPECT_NEAR(s.getMax().x, 5.0, 1e-9);
    EXPECT_NEAR(s.getMin().y, -5.0, 1e-6);
}

TEST(Screw, PitchTables) {
    struct Case {
        double inc;
        bool outwards;
        std::vector<double> expected;
    };
    // With increment 0.5, each pitch is the previous one times 1.5, and the last entry is whatever
    // remains of 9: 9 - (1+1.5+2.25+3.375) = 0.875. A negative increment, or going inwards, gives
    // the table reversed from 5.0625, leaving 9 - 12.1875 = -3.1875.
    const Case cases[] = {
        {0.5, true, {1, 1.5, 2.25, 3.375, 0.875}},
        {-0.5, true, {5.0625, 3.375, 2.25, 1.5, -3.1875}},
        {0.5, false, {5.0625, 3.375, 2.25, 1.5, -3.1875}},
        {-0.5, false, {1, 1.5, 2.25, 3.375, 0.875}},
    };
    for (const Case& c : cases) {
        DV_ScrewData d(1.0, c.inc, 1.0, 10, DV_Vector(10, 10), false);
        const std::vector<double> p = DV_Screw::pitches(d, c.outwards);
        ASSERT_EQ(p.size(), c.expected.size());
        for (std::size_t i = 0; i < p.size(); ++i)
            EXPECT_NEAR(p[i], c.expected[i], 1e-12) << i;
        EXPECT_NEAR(sum(p), 9.0, 1e-12);
    }
}

TEST(Screw, PointCounts) {
    struct Case {
        const char* name;
        DV_ScrewData d;
        std::size_t points;
    };
    const Case cases[] = {
        // inner ring (res + 1 by the summed angle, or res), spiral, closing ring + 1
        {"resolution 7", DV_ScrewData(4.51, 0, 0.07, 7, DV_Vector(5, 5), false), 0},
        {"growing pitch", DV_ScrewData(1, 0.5, 1, 200, DV_Vector(10, 10), false), 0},
        {"shrinking pitch stops in the third turn", DV_ScrewData(1, -0.5, 1, 200, DV_Vector(10, 10), false), 0},
        {"no inner ring", DV_ScrewData(0, 0, 1, 100, DV_Vector(2, 2), false), 0},
        {"band of width 0", DV_ScrewData(5, 0, 0.07, 50, DV_Vector(5, 5), false), 0},
    };
    // Counts the angles visited by adding step until 2*pi, so floating-point rounding decides
    // between res and res + 1.
    auto ring = [](int res) {
        int n = 0;
        const double step = 2 * M_PI / res;
        for (double a = 0; a < 2 * M_PI; a += step)
            ++n;
        return std::size_t(n);
    };
    // 7*7 is the band from 4.51 to 5 at pitch 0.07: 7 turns of 7 points. 5*200 comes from the
    // five-entry growing table, and 450 is 2.25 turns of 200 for the shrinking one. With inner
    // radius 0 there is no first ring, only 2 turns of 100 out to radius 2. A band of width 0 has
    // rings but no spiral.
    const std::size_t expected[] = {
        ring(7) + 7 * 7 + ring(7) + 1,
        ring(200) + 5 * 200 + ring(200) + 1,
        ring(200) + 450 + ring(200) + 1,
        200 + ring(100) + 1,
        ring(50) + ring(50) + 1,
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(DV_Screw::path(cases[i].d).size(), expected[i]);
    }
}

TEST(Screw, ConnectWindsBackToAClosedInnerRing) {
    // With connect set, the path reaches radius 3 and then ends back at (1,0) on the inner ring,
    // and no point goes past the outer radius.
    const DV_ScrewData d(1, 0, 1, 8, DV_Vector(3, 3), true);
    const std::vector<DV_Vector> p = DV_Screw::path(d);
    ASSERT_FALSE(p.empty());
    EXPECT_NEAR(p.back().x, 1.0, 1e-12);
    EXPECT_NEAR(p.back().y, 0.0, 1e-12);
    double maxR = 0;
    for (const DV_Vector& v : p)
        maxR = std::max(maxR, std::hypot(v.x, v.y));
    EXPECT_NEAR(maxR, 3.0, 1e-9);
}

TEST(Screw, EllipticalPatternHalvesY) {
    const std::vector<DV_Vector> p = DV_Screw::path(DV_ScrewData(4.51, 0, 0.07, 200, DV_Vector(5, 2.5), false));
    double maxY = 0, maxX = 0;
    for (const DV_Vector& v : p) {
        maxY = std::max(maxY, v.y);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(maxX, 5.0, 1e-9);
    // y is checked only to 1e-3 because the sampled angles need not land exactly on the top of the
    // ellipse; x ends exactly on (5,0).
    EXPECT_NEAR(maxY, 2.5, 1e-3);
}

TEST(Screw, DamagedRecordsEndQuickly) {
    // Zero, negative or non-finite pitches would never reach the outer radius; absurd
    // resolutions would exhaust memory.
    const DV_ScrewData bad[] = {
        DV_ScrewData(1, 0, 0, 10, DV_Vector(5, 5), false),
        DV_ScrewData(1, 0, -1, 10, DV_Vector(5, 5), false),
        DV_ScrewData(1, 0, NAN, 10, DV_Vector(5, 5), false),
        DV_ScrewData(1, 0, 1e-300, 10, DV_Vector(5, 5), false),
        DV_ScrewData(1, 0, 0.1, 2000000000, DV_Vector(5, 5), false),
        DV_ScrewData(1, 0, 0.1, 0, DV_Vector(5, 5), false),
        DV_ScrewData(1, 0, 0.1, 10, DV_Vector(0, 5), false),
    };
    for (const DV_ScrewData& d : bad) {
        const std::vector<DV_Vector> p = DV_Screw::path(d);
        // Every damaged record has to stop within maxPoints. pitches returns an empty table for
        // pitch 0 and for 1e-300.
        EXPECT_LE(p.size(), DV_Screw::maxPoints);
    }
    EXPECT_TRUE(DV_Screw::pitches(bad[0], true).empty());
    EXPECT_TRUE(DV_Screw::pitches(bad[3], true).empty());
}

TEST(Screw, AccumulatedTransformPlacesThePattern) {
    DV_Screw s;
    s.setTransformOffset(DV_Vector(100, 50));
    s.setData(DV_ScrewData());
    // The pattern is centred on the offset, so with an outer radius of 5 it spans x from 95 to
    // 105.
    EXPECT_NEAR(s.getMax().x, 105.0, 1e-9);
    EXPECT_NEAR(s.getMin().x, 95.0, 1e-6);
    // Moving changes the accumulated transform, so a rebuild keeps the new place.
    s.move(DV_Vector(10, 0));
    s.update();
    EXPECT_NEAR(s.getMax().x, 115.0, 1e-9);
}

TEST(Screw, CloneOwnsItsCopyAndRecord) {
    DV_Screw s;
    DV_ScrewData d;
    d.connect = true;
    s.setData(d);
    std::unique_ptr<DV_Entity> copy(s.clone());
    auto* c = dynamic_cast<DV_Screw*>(copy.get());
    ASSERT_NE(c, nullptr);
    // The copy has an equal record but a distinct id and its own child entity.
    EXPECT_EQ(c->data(), s.data());
    EXPECT_NE(c->getId(), s.getId());
    ASSERT_EQ(c->count(), 1u);
    EXPECT_NE(c->entityAt(0), s.entityAt(0));
    EXPECT_EQ(c->entityType(), DV2::EntityScrew);
}
