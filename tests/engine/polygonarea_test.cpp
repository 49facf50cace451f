/*
 * Tests for DV_PolygonMeasure, which takes polygon vertices one by one and reports the area and
 * perimeter of the closed polygon, and for polygonAreaInt on integer QPolygons. A table of cases
 * runs through a parameterised test. It covers orientation, concave and self-crossing shapes,
 * repeated closing clicks and fewer than three points. Further tests show that area stays current
 * as points are added or removed, and they cover the lookup, reset and index-checking members.
 * Area is the absolute shoelace sum, so clockwise and counter-clockwise squares both give 1, and
 * opposite loops of a bow tie cancel.
 */
#include "engine/geometry/dv_polygonmeasure.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

using Pts = std::vector<DV_Vector>;

// One table row holds the clicked points and the expected area and perimeter, the perimeter
// including the edge from the last point back to the first.
struct MeasureCase {
    const char* name;
    Pts points;
    double area;
    double circumference;
};

// Length of a unit-square diagonal, used for the diagonal edges in the bow-tie rows.
const double r2 = std::sqrt(2.0);

// Worked perimeter for collinear_three: 1 + 2 + 3 = 6 going out and back, with zero area. For
// uneven_bow_tie the shoelace terms are 0, -16, 8 and 0, which sum to -8, giving area 4.
const MeasureCase kCases[] = {
    {"empty", {}, 0, 0},
    {"one_point", {{3, 4}}, 0, 0},
    {"two_points", {{0, 0}, {3, 4}}, 0, 0},
    {"unit_square_ccw", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 4},
    {"unit_square_cw", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 4},
    {"square_far_from_origin", {{1000, -500}, {1002, -500}, {1002, -498}, {1000, -498}}, 4, 8},
    {"right_triangle", {{0, 0}, {4, 0}, {0, 3}}, 6, 12},
    {"collinear_three", {{0, 0}, {1, 0}, {3, 0}}, 0, 6},
    // Concave: a 2 x 2 square without its upper right quarter.
    {"concave_l", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, 8},
    // Bow tie: the two loops have opposite signs and cancel.
    {"bow_tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0, 4 + 4 * r2},
    {"uneven_bow_tie", {{0, 0}, {4, 4}, {4, 0}, {0, 2}}, 4, 4 * r2 + 4 + 2 * std::sqrt(5.0) + 2},
    // The closing click repeats the first point: a zero-length edge changes nothing.
    {"closing_click_on_first", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, 4},
    // A closing click on a later point runs back through it.
    {"closing_click_on_second", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {4, 0}}, 8, 16 + 4 * r2},
};

// Makes gtest print the case name for a failing parameter instead of a byte dump of the struct.
void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << c.name;
}

class PolygonMeasureTest : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(PolygonMeasureTest, AreaAndCircumference) {
    const MeasureCase& c = GetParam();
    DV_PolygonMeasure m;
    for (const DV_Vector& p : c.points)
        m.addPoint(p);
    // count() must equal the number of points added, even for empty and repeated points.
    EXPECT_EQ(m.count(), c.points.size());
    EXPECT_NEAR(m.getArea(), c.area, 1e-9);
    EXPECT_NEAR(m.getCircumference(), c.circumference, 1e-9);
    // Fewer than three points are never measured, so the record stays dirty.
    EXPECT_EQ(m.isDirty(), c.points.size() < 3);
}

// Each instance is named after its case name, so names must be unique, valid test identifiers.
INSTANTIATE_TEST_SUITE_P(Polygon, PolygonMeasureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MeasureCase>& i) {
                             return std::string(i.param.name);
                         });

// baseHeight is the first point's y. trapezoidArea(a,b) here works out to ((7-7) + (1-7)) * (3-0)
// = -18. Over a closed loop the base terms cancel, so the triangle (0,7),(3,1),(3,7) still has
// area 3*6/2 = 9.
TEST(PolygonMeasure, BaseHeightComesFromTheFirstPointAndDoesNotMatter) {
    DV_PolygonMeasure m;
    m.addPoint(DV_Vector(0, 7));
    m.addPoint(DV_Vector(3, 1));
    EXPECT_DOUBLE_EQ(m.baseHeight(), 7.0);
    EXPECT_DOUBLE_EQ(m.trapezoidArea(DV_Vector(0, 7), DV_Vector(3, 1)), (0 + -6) * 3.0);
    m.addPoint(DV_Vector(3, 7));
    EXPECT_NEAR(m.getArea(), 9.0, 1e-12);
}

// A 3-4-5 right triangle has area 6 and perimeter 12. The cursor point turns it into a 4 by 3
// rectangle of area 12, and removing that point must restore both values exactly.
TEST(PolygonMeasure, CursorPointAddedAndRemovedLikeTheTool) {
    DV_PolygonMeasure m;
    m.addPoint(DV_Vector(0, 0));
    m.addPoint(DV_Vector(4, 0));
    m.addPoint(DV_Vector(4, 3));
    ASSERT_EQ(m.count(), 3u);
    EXPECT_NEAR(m.getArea(), 6.0, 1e-12);
    // Preview with the cursor at (0, 3), then taken back.
    m.addPoint(DV_Vector(0, 3));
    EXPECT_EQ(m.count(), 4u);
    EXPECT_NEAR(m.getArea(), 12.0, 1e-12);
    m.removeLastPoint();
    EXPECT_NEAR(m.getArea(), 6.0, 1e-12);
    EXPECT_NEAR(m.getCircumference(), 12.0, 1e-12);
}

// The area must be recomputed on the next getArea after a new point, without another call in
// between to refresh it.
TEST(PolygonMeasure, AreaIsNeverStaleAfterNewPoints) {
    DV_PolygonMeasure m;
    for (const DV_Vector& p : {DV_Vector(0, 0), DV_Vector(1, 0), DV_Vector(1, 1)})
        m.addPoint(p);
    EXPECT_NEAR(m.getArea(), 0.5, 1e-12);
    m.addPoint(DV_Vector(0, 1));
    EXPECT_NEAR(m.getArea(), 1.0, 1e-12); // without a count() first
}

// removeLastPoint on an empty record is a no-op. hasPoint matches within a tolerance that accepts
// 1e-12 but rejects 1e-6. The triangle (1,2),(5,2),(5,6) has area 4*4/2 = 8. reset clears the
// points, the area, the perimeter and the lookups.
TEST(PolygonMeasure, HasPointResetAndRemoveOnEmpty) {
    DV_PolygonMeasure m;
    EXPECT_FALSE(m.hasPoint(DV_Vector(0, 0)));
    m.removeLastPoint(); // nothing to remove: no effect
    EXPECT_EQ(m.count(), 0u);
    m.addPoint(DV_Vector(1, 2));
    m.addPoint(DV_Vector(5, 2));
    m.addPoint(DV_Vector(5, 6));
    EXPECT_TRUE(m.hasPoint(DV_Vector(1, 2)));
    EXPECT_TRUE(m.hasPoint(DV_Vector(5, 6 + 1e-12)));
    EXPECT_FALSE(m.hasPoint(DV_Vector(5, 6 + 1e-6)));
    EXPECT_NEAR(m.getArea(), 8.0, 1e-12);
    m.reset();
    EXPECT_EQ(m.count(), 0u);
    EXPECT_EQ(m.getArea(), 0.0);
    EXPECT_EQ(m.getCircumference(), 0.0);
    EXPECT_FALSE(m.hasPoint(DV_Vector(1, 2)));
}

TEST(PolygonMeasure, PointAtChecksTheIndex) {
    DV_PolygonMeasure m;
    m.addPoint(DV_Vector(1, 2));
    EXPECT_EQ(m.pointAt(0), DV_Vector(1, 2));
    // An index equal to count() is already out of range and throws.
    EXPECT_THROW(m.pointAt(1), std::out_of_range);
}

struct IntCase {
    const char* name;
    QPolygon polygon;
    double area;
};

// Rows give the exact shoelace area, and odd doubled areas must keep their half (0.5), so the
// result is not integer-truncated. For the full-range square each side is INT_MAX - INT_MIN = 2^32
// - 1, so the area is (2^32 - 1)^2 = 2^64 - 2^33 + 1.
TEST(PolygonAreaInt, ShoelaceOverIntegers) {
    const IntCase cases[] = {
        {"empty", QPolygon(), 0},
        {"two_points", QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(5, 5)}), 0},
        {"triangle", QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(4, 0), QPoint(0, 3)}), 6},
        {"clockwise_square",
         QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(0, 2), QPoint(2, 2), QPoint(2, 0)}), 4},
        {"odd_doubled_area", QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(1, 0), QPoint(0, 1)}), 0.5},
        // Products of full-range coordinates overflow 64 bits.
        {"full_range_square",
         QPolygon(QVector<QPoint>{QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MIN),
                                  QPoint(INT_MAX, INT_MAX), QPoint(INT_MIN, INT_MAX)}),
         std::ldexp(1.0, 64) - std::ldexp(1.0, 33) + 1.0},
    };
    for (const IntCase& c : cases)
        EXPECT_DOUBLE_EQ(polygonAreaInt(c.polygon), c.area) << c.name;
}

} // namespace
