/*
 * Tests DV_Solid, a filled three- or four-corner entity, through its public queries, edits and
 * drawing. The helpers build a 10-by-10 right triangle or a four-corner square, and a
 * parameterised table checks nearest-point answers both inside the shape and on its edges. The
 * other tests cover corner lookup, arrow shaping, transformations, window crossing,
 * filled-triangle output through a recording painter, cloning and the stream form. Corners that
 * were never given stay invalid, and the tests check that no operation makes them valid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/entities/dv_line.h"
#include "engine/entities/dv_solid.h"
#include "tests/engine/draw_fakes.h"

namespace {

// Tolerance for results that come out exact, such as distances that must be zero or an exact
// hypot.
constexpr double kEps = 1e-9;

// Checks that a result point is valid and within 1e-5 of (x, y); `what` labels any failure with
// the case name.
void expectPoint(const DV_Vector& p, double x, double y, const std::string& what = "") {
    EXPECT_TRUE(p.valid) << what;
    EXPECT_NEAR(p.x, x, 1e-5) << what;
    EXPECT_NEAR(p.y, y, 1e-5) << what;
}

// Corners (0,0), (10,0) and (0,10); the fourth corner is left unset, so getCorner(3) is invalid
// and isTriangle holds.
DV_Solid triangle() { return DV_Solid(nullptr, DV_SolidData({0, 0}, {10, 0}, {0, 10})); }
// Given in drawing order: filled as (c0, c1, c2) and (c1, c2, c3).
DV_Solid drawnSquare() { return DV_Solid(nullptr, DV_SolidData({0, 0}, {10, 0}, {0, 10}, {10, 10})); }

} // namespace

// One row of the nearest-point table: whether to use the square, the query point, whether the
// answer must lie on the entity, and the expected foot and distance.
struct SolidNearestCase {
    const char* name;
    bool quad;
    DV_Vector coord;
    bool onEntity;
    DV_Vector expected;
    double distance;
};

class SolidNearest : public ::testing::TestWithParam<SolidNearestCase> {};

TEST_P(SolidNearest, InsideOrNearestEdgeFoot) {
    const SolidNearestCase& c = GetParam();
    DV_Solid s = c.quad ? drawnSquare() : triangle();
    // Both out-parameters start with sentinel values, so the test can tell whether the call wrote
    // them.
    double d = -1;
    DV_Entity* who = nullptr;
    // With onEntity false the foot may lie on an edge's carrier line outside the shape, as in
    // foot_outside_box_free.
    const DV_Vector p = s.getNearestPointOnEntity(c.coord, c.onEntity, &d, &who);
    expectPoint(p, c.expected.x, c.expected.y, c.name);
    EXPECT_NEAR(d, c.distance, 1e-5) << c.name;
    // Inside answers leave the entity out-parameter alone.
    const bool inside = p.distanceTo(c.coord) == 0.0 && c.onEntity;
    // A zero-distance on-entity answer is treated as inside, where `who` must stay null; every
    // other answer must name the solid.
    EXPECT_EQ(who, inside ? nullptr : &s) << c.name;
    // getDistanceToPoint must agree with the on-entity distance, so it is checked only for rows
    // that ask for an on-entity answer.
    if (c.onEntity)
        EXPECT_NEAR(s.getDistanceToPoint(c.coord), c.distance, 1e-5) << c.name;
}

// Worked rows: (10,10) drops onto the hypotenuse x+y=10 at (5,5), distance sqrt(50); (20,0) lies
// on the carrier of the bottom edge, so the free foot is the point itself, while the on-entity
// foot is clamped to corner (10,0), distance 10; (9,8) lands on the c3-c0 diagonal y=x at
// (8.5,8.5), distance 1/sqrt(2).
INSTANTIATE_TEST_SUITE_P(
    Cases, SolidNearest,
    ::testing::Values(
        SolidNearestCase{"inside_triangle", false, {2, 2}, true, {2, 2}, 0.0},
        SolidNearestCase{"on_border_counts_inside", false, {5, 0}, true, {5, 0}, 0.0},
        SolidNearestCase{"beyond_hypotenuse", false, {10, 10}, true, {5, 5}, std::sqrt(50.0)},
        SolidNearestCase{"foot_outside_box_becomes_corner", false, {20, 0}, true, {10, 0}, 10.0},
        SolidNearestCase{"foot_outside_box_free", false, {20, 0}, false, {20, 0}, 0.0},
        SolidNearestCase{"quad_inside_first_triangle", true, {8, 1}, true, {8, 1}, 0.0},
        // Drawn filled, but the hit test walks c0, c1, c2, c3 and misses this corner.
        SolidNearestCase{"quad_hit_test_misses_corner", true, {9, 8}, true, {8.5, 8.5}, std::sqrt(0.5)}),
    [](const auto& info) { return std::string(info.param.name); });

// A free foot at distance zero is still reported as an edge hit, so `who` is set even though the
// distance is 0.
TEST(Solid, FreeFootOnTheCarrierIsNotInside) {
    DV_Solid s = triangle();
    DV_Entity* who = nullptr;
    double d = -1;
    s.getNearestPointOnEntity({20, 0}, false, &d, &who);
    EXPECT_EQ(who, &s);
    EXPECT_NEAR(d, 0.0, kEps);
}

// (5,-1) is hypot(5,1) from both (0,0) and (10,0); the earlier corner wins the tie, and the
// invalid fourth corner is never a candidate.
TEST(Solid, ClosestCornerSkipsInvalidAndKeepsFirstOfEqual) {
    DV_Solid s = triangle();
    double d = -1;
    expectPoint(s.closestEndpoint({5, -1}, &d), 0, 0); // (0,0) and (10,0) equally near
    EXPECT_NEAR(d, std::hypot(5, 1), kEps);
    // A default-constructed solid has no valid corners, so the search yields an invalid point and
    // leaves the distance at 1e10.
    DV_Solid none(nullptr, DV_SolidData());
    EXPECT_FALSE(none.closestEndpoint({0, 0}, &d).valid);
    EXPECT_DOUBLE_EQ(d, 1e10);
}

// A solid has no center, no middle points, no points at a distance along it, no sample points, no
// reference points, no length (-1) and no start point; the distance queries all report 1e10.
TEST(Solid, QueriesWithoutAnswer) {
    DV_Solid s = triangle();
    double d = 0;
    EXPECT_FALSE(s.closestCenter({1, 1}, &d).valid);
    EXPECT_DOUBLE_EQ(d, 1e10);
    d = 0;
    EXPECT_FALSE(s.getNearestMiddle({1, 1}, &d).valid);
    EXPECT_DOUBLE_EQ(d, 1e10);
    d = 0;
    EXPECT_FALSE(s.getNearestDist(1, {1, 1}, &d).valid);
    EXPECT_DOUBLE_EQ(d, 1e10);
    EXPECT_TRUE(s.samplePoints(0.1, true).empty());
    EXPECT_TRUE(s.referencePoints().empty());
    EXPECT_DOUBLE_EQ(s.length(), -1.0);
    EXPECT_FALSE(s.startPoint().valid);
    EXPECT_EQ(s.entityType(), DV2::EntitySolid);
}

// Indices below 0 or above 3 are invalid, and index 3 is valid only when the solid has four
// corners.
TEST(Solid, CornerIndexOutsideRangeIsInvalid) {
    DV_Solid s = drawnSquare();
    for (int i : {-1, 4, 100})
        EXPECT_FALSE(s.getCorner(i).valid) << i;
    expectPoint(s.getCorner(3), 10, 10);
    EXPECT_FALSE(triangle().getCorner(3).valid);
}

// shapeArrow turns an empty solid into a triangle with its tip at corner 0; the back corners sit
// `size` behind the tip along the arrow direction and are 2·size·tan(0.165) apart.
TEST(Solid, ArrowHead) {
    struct Case {
        const char* name;
        DV_Vector tip;
        double angle, size;
    } cases[] = {{"right", {0, 0}, 0.0, 2.5}, {"up_left", {3, -2}, 2.0, 1.0}};
    for (const Case& c : cases) {
        DV_Solid s(nullptr, DV_SolidData());
        s.shapeArrow(c.tip, c.angle, c.size);
        EXPECT_TRUE(s.isTriangle()) << c.name;
        expectPoint(s.getCorner(0), c.tip.x, c.tip.y, c.name);
        const DV_Vector back = (s.getCorner(1) + s.getCorner(2)) * 0.5;
        EXPECT_NEAR(back.distanceTo(c.tip), c.size, 1e-9) << c.name;
        // Half the back width is size·tan(0.165); for size 2.5 that is about 0.41628, which gives
        // the exact corners checked below.
        EXPECT_NEAR(s.getCorner(1).distanceTo(s.getCorner(2)), 2 * c.size * std::tan(0.165), 1e-9) << c.name;
        EXPECT_NEAR((c.tip - back).angle(), DV_Vector(c.angle).angle(), 1e-9) << c.name;
        // The tip is the foremost point, so the box minimum never lies right of it for either
        // arrow direction.
        EXPECT_LE(s.getMin().x, c.tip.x);
    }
    DV_Solid s(nullptr, DV_SolidData());
    s.shapeArrow({0, 0}, 0.0, 2.5);
    expectPoint(s.getCorner(1), -2.5, -0.41628);
    expectPoint(s.getCorner(2), -2.5, 0.41628);
}

// Each edit is applied to the triangle, and corner 1, which starts at (10,0), is compared with its
// expected image.
TEST(Solid, EditsMoveValidCornersOnly) {
    struct Case {
        const char* name;
        void (*apply)(DV_Solid&);
        DV_Vector c1;
    } cases[] = {
        {"move", [](DV_Solid& s) { s.move({1, 2}); }, {11, 2}},
        {"rotate", [](DV_Solid& s) { s.rotate({0, 0}, M_PI / 2); }, {0, 10}},
        {"scale", [](DV_Solid& s) { s.scale({0, 0}, {0.5, 2}); }, {5, 0}},
        {"mirror", [](DV_Solid& s) { s.mirror({0, 0}, {0, 1}); }, {-10, 0}},
        {"general_matrix_ignored",
         [](DV_Solid& s) {
             // A pure scale by 2 with an offset, given as a general matrix; the expected corner 1
             // stays (10,0), so the solid's transform leaves the corners unchanged.
             const double m[4] = {2, 0, 0, 2}, o[2] = {5, 5};
             s.transform(m, o);
         },
         {10, 0}},
    };
    // Worked values for corner 1: move gives (11,2), the quarter turn gives (0,10), scale (0.5,2)
    // gives (5,0), and mirroring about the y axis gives (-10,0).
    for (const Case& c : cases) {
        DV_Solid s = triangle();
        c.apply(s);
        expectPoint(s.getCorner(1), c.c1.x, c.c1.y, c.name);
        // The unset fourth corner must stay invalid after every edit, and the box is built from
        // the three valid corners only.
        EXPECT_FALSE(s.getCorner(3).valid) << c.name;
        // The box spans the three real corners only.
        const DV_Vector lo = DV_Vector::minimum(DV_Vector::minimum(s.getCorner(0), s.getCorner(1)), s.getCorner(2));
        expectPoint(s.getMin(), lo.x, lo.y, c.name);
    }
}

// A window crosses the solid only when the outline passes through it: a window that holds the
// whole solid, lies apart from it or sits wholly inside it does not cross.
TEST(Solid, WindowCrossing) {
    struct Case {
        const char* name;
        bool quad;
        DV_Vector c1, c2;
        bool crosses;
    } cases[] = {
        {"wholly_inside_window", false, {-1, -1}, {11, 11}, false},
        {"hypotenuse_crosses_left_side", false, {4, 4}, {20, 20}, true},
        {"corners_in_any_order", false, {20, 20}, {4, 4}, true},
        {"window_apart", false, {20, 20}, {30, 30}, false},
        {"window_inside_solid", false, {1, 1}, {2, 2}, false},
        {"edge_crosses_bottom", false, {-5, 2}, {20, 20}, true},
        {"quad_outline_crosses_top", true, {-1, -1}, {11, 5}, true},
    };
    for (const Case& c : cases) {
        const DV_Solid s = c.quad ? drawnSquare() : triangle();
        // isInCrossWindow and crossesWindow must give the same answer for every row.
        EXPECT_EQ(s.isInCrossWindow(c.c1, c.c2), c.crosses) << c.name;
        EXPECT_EQ(s.crossesWindow(c.c1, c.c2), c.crosses) << c.name;
    }
}

// A triangle is filled as one triangle and a four-corner solid as two; without a view nothing is
// drawn.
TEST(Solid, DrawsOneOrTwoFilledTriangles) {
    // Static so that the local painter class can reach it without a capture; it is cleared first
    // because a static keeps its contents across runs.
    static std::vector<std::vector<DV_Vector>> tris;
    tris.clear();
    struct TrianglePainter : NullPainter {
        void fillTriangle(const DV_Vector& a, const DV_Vector& b, const DV_Vector& c) override {
            tris.push_back({a, b, c});
        }
    } recorder;
    FakeView fake;
    DV_Painter* painter = &recorder;
    DV_ViewPort* view = &fake;
    double off = 0;
    DV_Solid t = triangle();
    // A null view draws nothing, which the empty record confirms.
    t.draw(painter, nullptr, off);
    EXPECT_TRUE(tris.empty());
    t.draw(painter, view, off);
    EXPECT_EQ(tris.size(), 1u);
    DV_Solid q = drawnSquare();
    // The square adds two fills to the triangle's one; the third fill is (c1, c2, c3), starting at
    // (10,0) and ending at (10,10).
    q.draw(painter, view, off);
    ASSERT_EQ(tris.size(), 3u);
    expectPoint(tris[2][0], 10, 0); // (c1, c2, c3)
    expectPoint(tris[2][2], 10, 10);
}

// A clone gets a new object id but keeps the entity id; the stream form lists each corner and ends
// with the unset fourth one as an invalid vector.
TEST(Solid, CloneAndTextForm) {
    DV_Solid s = triangle();
    std::unique_ptr<DV_Entity> copy(s.clone());
    EXPECT_NE(copy->getId(), s.getId());
    EXPECT_EQ(copy->getEntityId(), s.getEntityId());
    std::ostringstream os;
    os << s;
    EXPECT_EQ(os.str(), " Solid: (0/0/010/0/00/10/0invalid vector)\n");
    std::ostringstream all;
    // Streaming through the base-class reference must still reach the solid's own output.
    all << static_cast<const DV_Entity&>(s);
    EXPECT_NE(all.str().find(" Solid: "), std::string::npos);
}
