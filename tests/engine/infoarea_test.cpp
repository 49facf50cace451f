// The polygon record of the area tool, checked against the shoelace sum of each polygon.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/geometry/dv_infoarea.h"

namespace {

// One shape for the parameterised test: name becomes the test's suffix, so it holds only letters,
// digits and underscores; points are added to the record in this order.
struct AreaCase {
    const char* name;
    std::vector<DV_Vector> points;
};

// The signed-area sum over the closed polygon, by another formula than the record's.
double shoelace(const std::vector<DV_Vector>& p) {
    // Sums the cross product of each point with the next, the modulo wrapping the last point back
    // to the first; fabs drops the winding sign, so the Clockwise case also gives 6. The unit
    // square sums 0 + 1 + 1 + 0 = 2, area 1.
    double s = 0.0;
    for (size_t i = 0; i < p.size(); ++i) s += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::fabs(s) / 2.0;
}

// Includes the closing side from the last point back to the first, so the unit square gives 4.
double perimeter(const std::vector<DV_Vector>& p) {
    double s = 0.0;
    for (size_t i = 0; i < p.size(); ++i) s += p[i].distanceTo(p[(i + 1) % p.size()]);
    return s;
}

class InfoAreaShapes : public ::testing::TestWithParam<AreaCase> {};

TEST_P(InfoAreaShapes, AreaAndCircumferenceOfTheClosedPolygon) {
    const AreaCase& c = GetParam();
    DV_InfoArea a;
    for (const DV_Vector& p : c.points) a.addPoint(p);
    EXPECT_EQ(a.size(), int(c.points.size()));
    // FarFromTheOrigin is a triangle of base 4 and height 3, area 6, held to the same absolute
    // 1e-9 at coordinates near 1000.
    EXPECT_NEAR(a.getArea(), shoelace(c.points), 1e-9);
    EXPECT_NEAR(a.getCircumference(), perimeter(c.points), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, InfoAreaShapes,
    ::testing::Values(AreaCase{"UnitSquare", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                      AreaCase{"Clockwise", {{0, 0}, {0, 2}, {3, 2}, {3, 0}}},
                      AreaCase{"FarFromTheOrigin", {{1000, -500}, {1004, -500}, {1002, -497}}},
                      AreaCase{"Concave", {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}}),
    [](const ::testing::TestParamInfo<AreaCase>& i) { return std::string(i.param.name); });

TEST(InfoArea, ClosingPointAddsAZeroSideAndFewPointsMeasureNothing) {
    DV_InfoArea a;
    a.addPoint({0, 0});
    a.addPoint({1, 0});
    EXPECT_EQ(a.size(), 2);
    EXPECT_EQ(a.getArea(), 0.0);
    EXPECT_EQ(a.getCircumference(), 0.0);
    a.addPoint({1, 1});
    a.addPoint({0, 0}); // the closing point repeats the first
    EXPECT_EQ(a.size(), 4); // the area is that of the last calculation: size() makes one
    EXPECT_NEAR(a.getArea(), 0.5, 1e-12);
    EXPECT_NEAR(a.getCircumference(), 2.0 + std::sqrt(2.0), 1e-12);
    a.removeLastPoint();
    EXPECT_EQ(a.size(), 3);
    a.clear();
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.getArea(), 0.0);
}

// The match tolerance lies between the two offsets: 5e-11 from (1, 2) still counts as that point,
// 2e-10 does not.
TEST(InfoArea, HasPointWithinTheLengthToleranceAndAtChecksItsIndex) {
    DV_InfoArea a;
    EXPECT_FALSE(a.hasPoint({0, 0}));
    a.addPoint({1, 2});
    EXPECT_TRUE(a.hasPoint({1 + 5e-11, 2}));
    EXPECT_FALSE(a.hasPoint({1 + 2e-10, 2}));
    EXPECT_NO_THROW(a.at(0));
    EXPECT_THROW(a.at(1), std::out_of_range);
}

} // namespace
