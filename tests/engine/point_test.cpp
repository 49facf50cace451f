/*
 * Unit tests pin down how a DV_Point answers entity queries, and each one comes back to its single
 * stored position. Nearest, endpoint, centre and middle lookups all return that position with the
 * distance to it. The point's bounding box is a degenerate box at the position; move and the
 * transforms carry the box along, but setPos does not. Other tests cover circle touching, drawing
 * through fake view and painter objects, cloning and the stream text form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "tests/engine/draw_fakes.h"

namespace {

// Tolerance for answers that should be exact apart from floating-point rounding.
constexpr double kEps = 1e-9;

// Also requires the valid flag, so an invalid result fails even when its coordinates happen to
// match; what labels failures that come from table rows.
void expectPoint(const DV_Vector& p, double x, double y, const char* what = "") {
    EXPECT_TRUE(p.valid) << what;
    EXPECT_NEAR(p.x, x, kEps) << what;
    EXPECT_NEAR(p.y, y, kEps) << what;
}

} // namespace

// Each Query row wraps one lookup behind the same function-pointer signature, so one loop checks
// them all. From (0,0) to (3,4) every lookup must give the point itself and the distance sqrt(9 +
// 16) = 5.
TEST(Point, EveryPointQueryAnswersThePosition) {
    DV_Point pt(nullptr, DV_PointData({3, 4}));
    const DV_Vector coord(0, 0);
    struct Query {
        const char* name;
        DV_Vector (*ask)(const DV_Point&, const DV_Vector&, double*);
    } queries[] = {
        {"closestEndpoint", [](const DV_Point& p, const DV_Vector& c, double* d) { return p.closestEndpoint(c, d); }},
        {"nearestOnEntity", [](const DV_Point& p, const DV_Vector& c, double* d) {
             return p.getNearestPointOnEntity(c, false, d);
         }},
        {"closestCenter", [](const DV_Point& p, const DV_Vector& c, double* d) { return p.closestCenter(c, d); }},
        {"nearestMiddle", [](const DV_Point& p, const DV_Vector& c, double* d) { return p.getNearestMiddle(c, d, 3); }},
    };
    for (const Query& q : queries) {
        // Starts at -1 so a lookup that never writes the distance fails the 5.0 check.
        double d = -1;
        expectPoint(q.ask(pt, coord, &d), 3, 4, q.name);
        EXPECT_NEAR(d, 5.0, kEps) << q.name;
    }
    expectPoint(pt.centerPoint(), 3, 4);
    expectPoint(pt.startPoint(), 3, 4);
    expectPoint(pt.endPoint(), 3, 4);
    expectPoint(pt.middlePoint(), 3, 4);
    EXPECT_DOUBLE_EQ(pt.radius(), 0.0);
    EXPECT_EQ(pt.entityType(), DV2::EntityPoint);
    // The distance from (3,0) to (3,4) is 4, and the out parameter must name the point itself as
    // the entity that answered.
    DV_Entity* who = nullptr;
    EXPECT_NEAR(pt.getDistanceToPoint({3, 0}, &who), 4.0, kEps);
    EXPECT_EQ(who, &pt);
}

// A point has no spot at a given distance along it, so the answer is invalid; d starts at 0 so the
// expected 1e10 proves it was written.
TEST(Point, NearestDistHasNoAnswer) {
    DV_Point pt(nullptr, DV_PointData({3, 4}));
    double d = 0;
    EXPECT_FALSE(pt.getNearestDist(1.0, {0, 0}, &d).valid);
    EXPECT_DOUBLE_EQ(d, 1e10);
}

TEST(Point, SamplesAndReferencesAreThePosition) {
    DV_Point pt(nullptr, DV_PointData({-1, 2}));
    // Steps of zero, negative and NaN must still give exactly one sample, the position, so
    // sampling never depends on the step.
    for (double step : {0.0, -5.0, std::nan(""), 0.1}) {
        const DV_VectorSolutions s = pt.samplePoints(step, true);
        ASSERT_EQ(s.size(), 1u);
        expectPoint(s[0], -1, 2);
    }
    ASSERT_EQ(pt.referencePoints().size(), 1u);
}

// The move offset applies to both the position and the box: (1,1) + (1,2) = (2,3) for position,
// min and max.
TEST(Point, MoveCarriesTheDegenerateBox) {
    DV_Point pt(nullptr, DV_PointData({1, 1}));
    pt.move({1, 2});
    expectPoint(pt.getPos(), 2, 3);
    expectPoint(pt.getMin(), 2, 3);
    expectPoint(pt.getMax(), 2, 3);
}

// Worked values for (1,2): a quarter turn about the origin gives (-2,1). Scaling about (1,0) by
// (3,-1) gives x = 1 + 3*0 = 1 and y = -1*2 = -2. Mirroring across y = x swaps to (2,1). The
// matrix 2I with offset (1,1) gives (3,5). An axis whose two points coincide leaves the point
// where it is.
TEST(Point, TransformationsOfThePosition) {
    struct Case {
        const char* name;
        void (*apply)(DV_Point&);
        DV_Vector expected;
    } cases[] = {
        {"rotate", [](DV_Point& p) { p.rotate({0, 0}, M_PI / 2); }, {-2, 1}},
        {"scale", [](DV_Point& p) { p.scale({1, 0}, {3, -1}); }, {1, -2}},
        {"mirror", [](DV_Point& p) { p.mirror({0, 0}, {1, 1}); }, {2, 1}},
        {"transform",
         [](DV_Point& p) {
             const double m[4] = {2, 0, 0, 2}, o[2] = {1, 1};
             p.transform(m, o);
         },
         {3, 5}},
        {"degenerate_mirror_axis", [](DV_Point& p) { p.mirror({5, 5}, {5, 5}); }, {1, 2}},
    };
    for (const Case& c : cases) {
        DV_Point pt(nullptr, DV_PointData({1, 2}));
        c.apply(pt);
        expectPoint(pt.getPos(), c.expected.x, c.expected.y, c.name);
        // Checking min as well shows that each transformation recomputes the box.
        expectPoint(pt.getMin(), c.expected.x, c.expected.y, c.name);
    }
}

// setPos changes only the position, and the box stays at (1,1) until computeBounds runs.
// setStartPoint, by contrast, refreshes the box at once.
TEST(Point, SetPosLeavesBoxUntilRecomputed) {
    DV_Point pt(nullptr, DV_PointData({1, 1}));
    pt.setPos({5, 5});
    expectPoint(pt.getPos(), 5, 5);
    expectPoint(pt.getMin(), 1, 1);
    pt.computeBounds();
    expectPoint(pt.getMin(), 5, 5);
    pt.setStartPoint({7, 7});
    expectPoint(pt.getMax(), 7, 7);
}

// The distance from the origin is compared with the absolute radius, so (0,5) touches a circle of
// radius -5. An offset of 1e-5 already counts as off the circle.
TEST(Point, TouchesCircleByAbsoluteRadius) {
    struct Case {
        const char* name;
        DV_Vector pos;
        double radius;
        bool touches;
    } cases[] = {
        {"on_circle", {5, 0}, 5, true},
        {"negative_radius", {0, 5}, -5, true},
        {"inside", {1, 0}, 5, false},
        {"just_off", {5.00001, 0}, 5, false},
    };
    for (const Case& c : cases) {
        DV_Point pt(nullptr, DV_PointData(c.pos));
        EXPECT_EQ(pt.touchesCircle(DV_CircleData({0, 0}, c.radius)), c.touches) << c.name;
    }
}

TEST(Point, DrawingResetsDashedPenAndDrawsMarker) {
    // Static so the local painter class, which cannot capture, can record into it.
    static std::vector<DV_Vector> markers;
    markers.clear();
    FakeView view;
    // The view shifts every point by (10,20), so the marker for (1,2) lands at (11,22).
    view.map = [](const DV_Vector& p) { return DV_Vector(p.x + 10, p.y + 20); };
    struct MarkerPainter : NullPainter {
        void drawCross(const DV_Vector& px) override { markers.push_back(px); }
    } painter;
    DV_Point pt(nullptr, DV_PointData({1, 2}));
    DV_Pen pen = pt.getPen();
    pen.setLineType(DV2::LineType(2));
    pt.setPen(pen);
    double off = 0;
    // A null painter draws nothing and leaves no marker.
    pt.draw(nullptr, &view, off);
    EXPECT_TRUE(markers.empty());
    pt.draw(&painter, &view, off);
    // Drawing puts a solid line type back on the stored pen, whatever line type was set before.
    EXPECT_EQ(pt.getPen().getLineType(), DV2::SolidLine);
    ASSERT_EQ(markers.size(), 1u);
    expectPoint(markers[0], 11, 22);
}

TEST(Point, CloneAndTextForm) {
    DV_Point pt(nullptr, DV_PointData({1, 2}));
    std::unique_ptr<DV_Entity> copy(pt.clone());
    // A clone gets its own id but keeps the entity id, and its position is copied.
    EXPECT_NE(copy->getId(), pt.getId());
    EXPECT_EQ(copy->getEntityId(), pt.getEntityId());
    expectPoint(copy->startPoint(), 1, 2);
    std::ostringstream os;
    os << pt;
    EXPECT_EQ(os.str(), " Point: (1/2/0)\n");
}
