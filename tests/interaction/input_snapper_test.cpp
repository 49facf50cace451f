// Snap mode packing, snapping priorities, restrictions, angle snap, indicator and catching.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "interaction/input/dv_snapper.h"
#include "interaction/view/dv_viewgrid.h"
#include "support/input_recordingfactory.h"
#include "support/input_testview.h"

namespace {

// Copies both arguments into locals so each expression is evaluated once, then requires the first
// to be valid and both coordinates to match within 1e-6; the validity of the expected vector is
// not checked.
#define EXPECT_VEC(a, b)                       \
    do {                                       \
        const DV_Vector va = (a), vb = (b);    \
        EXPECT_TRUE(va.valid);                 \
        EXPECT_NEAR(va.x, vb.x, 1e-6);         \
        EXPECT_NEAR(va.y, vb.y, 1e-6);         \
    } while (0)

// Each test gets an empty drawing g, a test view built on it, and a snapper that is constructed
// and initialised after the view's grid has been updated.
class SnapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<InputTestView>(&g);
        // The grid is updated before the snapper is built; the free-snap test asserts that the
        // grid's cell vector is valid and larger than one unit.
        view->getGrid()->update();
        snapper = std::make_unique<DV_Snapper>(&g, view.get());
        snapper->init();
    }
    // Snaps as if the mouse had moved to (x, y), so the reports the snapper makes on a real move
    // (counted in ui) happen too.
    DV_Vector snapAt(double x, double y) {
        QMouseEvent e = inputMouse(QEvent::MouseMove, x, y);
        return snapper->snapPoint(&e);
    }
    // Starts from a default DV_SnapMode, so any flag f does not set keeps its default value, and
    // the new mode replaces the snapper's previous mode entirely.
    void mode(std::function<void(DV_SnapMode&)> f) {
        DV_SnapMode m;
        f(m);
        snapper->setSnapMode(m);
    }
    // The new line is handed to g.addEntity, and the pointer is returned so a test can change the
    // line afterwards.
    DV_Line* line(double x1, double y1, double x2, double y2) {
        auto* l = new DV_Line(&g, DV_Vector(x1, y1), DV_Vector(x2, y2));
        g.addEntity(l);
        return l;
    }

    // Declared before g, view and snapper, so it is constructed before them and destroyed after
    // them; tests read the coordinate updates it records.
    InputRecordingFactory ui;
    DV_Graphic g;
    std::unique_ptr<InputTestView> view;
    std::unique_ptr<DV_Snapper> snapper;
};

}  // namespace

// Endpoint plus grid plus the vertical restriction must pack to 608 and unpack to an equal mode
// with the default threshold of 5.
TEST(InputSnapMode, PackingTable) {
    DV_SnapMode m;
    m.snapEndpoint = true;
    m.snapGrid = true;
    m.restriction = DV2::RestrictVertical;
    EXPECT_EQ(m.toInt(), 608);
    const DV_SnapMode back = DV_SnapMode::fromInt(608);
    EXPECT_TRUE(back == m);
    EXPECT_DOUBLE_EQ(back.onEntityThreshold, 5.0);
    // Each packed value, including the all-bits value 0x7ff, must survive fromInt followed by
    // toInt unchanged.
    struct Case { int packed; } cases[] = {{0}, {1}, {0xff}, {0x400}, {0x100}, {0x300 | 0x2}, {0x7ff}};
    for (const Case& c : cases) EXPECT_EQ(DV_SnapMode::fromInt(c.packed).toInt(), c.packed) << c.packed;
    DV_SnapMode other = m;
    // The threshold is not part of equality, so a mode with threshold 99 still equals m.
    other.onEntityThreshold = 99.0;
    EXPECT_TRUE(other == m);
    // reservedFlag is part of equality, so setting it makes the modes differ.
    other.reservedFlag = true;
    EXPECT_FALSE(other == m);
    // clear() zeroes every packed flag but keeps the threshold, which is still 99 afterwards.
    other.clear();
    EXPECT_EQ(other.toInt(), 0);
    EXPECT_DOUBLE_EQ(other.onEntityThreshold, 99.0);
}

// With the default mode nothing is snapped, the cursor comes back unchanged, and exactly one
// coordinate update with that point is reported.
TEST_F(SnapperTest, NothingOnGivesTheCursorAndReportsIt) {
    line(0, 0, 10, 10);
    const DV_Vector p = snapAt(100, 120);
    EXPECT_VEC(p, DV_Vector(100, 120));
    EXPECT_EQ(ui.coordinateUpdates, 1);
    EXPECT_VEC(ui.lastAbs, DV_Vector(100, 120));
}

// With free snap on, an endpoint is used only when it lies within half a grid cell of the cursor.
// For a 10-unit cell, an endpoint at x=103 is taken, but one at x=107 is not and the cursor is
// returned.
TEST_F(SnapperTest, FreeSnapKeepsOnlyPointsWithinHalfACell) {
    const DV_Vector cell = view->getGrid()->getCellVector();
    ASSERT_TRUE(cell.valid);
    ASSERT_GT(cell.x, 1.0);
    line(100 + 0.3 * cell.x, 100, 100 + 0.3 * cell.x, 300);
    mode([](DV_SnapMode& m) { m.snapEndpoint = m.snapFree = true; });
    EXPECT_VEC(snapAt(100, 100), DV_Vector(100 + 0.3 * cell.x, 100));

    // Clearing the drawing leaves the snap mode set at the start of the test in place.
    g.clear();
    line(100 + 0.7 * cell.x, 100, 100 + 0.7 * cell.x, 300);
    EXPECT_VEC(snapAt(100, 100), DV_Vector(100, 100));
}

// The centre (100, 90) and the end point (110, 100) are both 10 units from the cursor, and the end
// point must be returned.
TEST_F(SnapperTest, EndPointWinsATieWithACentre) {
    line(110, 100, 200, 100);
    // Centre 10 below the cursor, end point 10 to its right.
    g.addEntity(new DV_Circle(&g, DV_CircleData(DV_Vector(100, 90), 30.0)));
    mode([](DV_SnapMode& m) { m.snapEndpoint = m.snapCenter = true; });
    EXPECT_VEC(snapAt(100, 100), DV_Vector(110, 100));
}

TEST_F(SnapperTest, OnEntityOnlyBeyondTheThreshold) {
    struct Case { double endX; DV_Vector expected; bool caught; } cases[] = {
        {103, DV_Vector(103, 100), false},
        {106, DV_Vector(100, 102), true},
    };
    for (const Case& c : cases) {
        g.clear();
        // The snapper is re-initialised for each case so each case starts from a fresh snapper
        // state.
        snapper->init();
        line(c.endX, 100, c.endX, 300);
        line(0, 102, 300, 102);
        mode([](DV_SnapMode& m) { m.snapEndpoint = m.snapOnEntity = true; });
        SCOPED_TRACE(c.endX);
        EXPECT_VEC(snapAt(100, 100), c.expected);
        EXPECT_EQ(snapper->getCaughtEntity() != nullptr, c.caught) << c.endX;
    }
}

// Orthogonal keeps whichever of the cursor's coordinates is larger: (50,50) ties and gives the
// horizontal (50,0), and (10,50) gives the vertical (0,50). Horizontal keeps x and vertical keeps
// y. The last case shows that, without a relative zero set, the result is the same as with zero at
// the origin.
TEST_F(SnapperTest, RestrictionsTable) {
    struct Case { int restriction; bool zeroSet; DV_Vector cursor; DV_Vector expected; } cases[] = {
        {DV2::RestrictOrthogonal, true, {50, 50}, {50, 0}},
        {DV2::RestrictOrthogonal, true, {10, 50}, {0, 50}},
        {DV2::RestrictHorizontal, true, {30, 40}, {30, 0}},
        {DV2::RestrictVertical, true, {30, 40}, {0, 40}},
        {DV2::RestrictHorizontal, false, {30, 40}, {30, 0}},
    };
    for (const Case& c : cases) {
        // A fresh view and snapper per case, so the relative zero is set only where zeroSet asks
        // for it.
        InputTestView v(&g);
        if (c.zeroSet) v.setRelativeZero(DV_Vector(0, 0));
        DV_Snapper s(&g, &v);
        s.init();
        DV_SnapMode m;
        m.restriction = c.restriction;
        s.setSnapMode(m);
        QMouseEvent e = inputMouse(QEvent::MouseMove, c.cursor.x, c.cursor.y);
        SCOPED_TRACE(c.restriction);
        EXPECT_VEC(s.snapPoint(&e), c.expected);
    }
}

// Angles round to the nearest 15-degree step: 23 and 37 both become 30 (7 degrees off versus 8), 8
// becomes 15, -8 becomes -15, and 200 becomes 195. The radius stays 10.
TEST_F(SnapperTest, AngleSnapToTheNearestStep) {
    struct Case { double deg; double expected; } cases[] = {{23, 30}, {37, 30}, {8, 15}, {-8, -15}, {200, 195}};
    for (const Case& c : cases) {
        const DV_Vector cur = DV_Vector::polar(10, c.deg * M_PI / 180.0);
        const DV_Vector r = snapper->snapToAngle(cur, DV_Vector(0, 0), 15);
        // Compared modulo 360 through std::remainder, so -15 and 345 count as the same angle.
        EXPECT_NEAR(std::remainder(r.angle() * 180 / M_PI - c.expected, 360.0), 0.0, 1e-9) << c.deg;
        // The snapped point is also stored as the snapper's current snap coordinate.
        EXPECT_VEC(snapper->getSnapCoord(), r);
        EXPECT_NEAR(r.magnitude(), 10, 1e-9);
    }
    // With grid snap on, snapToAngle returns the cursor unchanged.
    mode([](DV_SnapMode& m) { m.snapGrid = true; });
    const DV_Vector cur = DV_Vector::polar(10, 0.4);
    EXPECT_VEC(snapper->snapToAngle(cur, DV_Vector(0, 0), 15), cur);
}

TEST_F(SnapperTest, IndicatorFollowsTheLineAndShapeSettings) {
    struct Case { const char* lines; const char* shape; unsigned count; } cases[] = {
        {"Crosshair", "Circle", 3}, {"crosshair", "Circle", 1}, {"Crosshair2", "Square", 8},
        {"Spiderweb", "Point", 5},  {"none", "none", 0},
    };
    for (const Case& c : cases) {
        inputCacheSetting("/Appearance", "/indicator_lines_type", c.lines);
        inputCacheSetting("/Appearance", "/indicator_shape_type", c.shape);
        // init runs after the settings are cached, so the next snap draws with the new indicator
        // settings.
        snapper->init();
        snapAt(100, 100);
        EXPECT_EQ(view->getOverlayContainer(DV_GraphicView::OverlaySnapper)->count(), c.count) << c.lines;
    }
    inputCacheSetting("/Appearance", "/indicator_lines_type", "Crosshair");
    inputCacheSetting("/Appearance", "/indicator_shape_type", "Circle");
    // After finish, a snap with the crosshair-and-circle settings draws nothing into the snapper
    // overlay.
    snapper->finish();
    snapAt(100, 100);
    EXPECT_EQ(view->getOverlayContainer(DV_GraphicView::OverlaySnapper)->count(), 0u);
}

// With no view, the snap range is 20 drawing units: on a line along the x axis, a point 15 above
// it is caught and a point 25 above it is not.
TEST_F(SnapperTest, CatchWithoutViewUsesTwentyUnits) {
    line(0, 0, 100, 0);
    DV_Snapper s(&g, nullptr);
    s.init();
    EXPECT_DOUBLE_EQ(s.getSnapRange(), 20.0);
    EXPECT_NE(s.catchEntity(DV_Vector(50, 15)), nullptr);
    EXPECT_EQ(s.catchEntity(DV_Vector(50, 25)), nullptr);
}

// Catching with ResolveAll on a polyline returns the line segment under the point (here the first
// segment, 1 unit away), whose parent is the polyline.
TEST_F(SnapperTest, CatchingAPolylineGivesItsSegment) {
    auto* p = new DV_Polyline(&g);
    p->addVertex(DV_Vector(0, 0));
    p->addVertex(DV_Vector(100, 0));
    p->addVertex(DV_Vector(100, 100));
    g.addEntity(p);
    DV_Snapper s(&g, nullptr);
    s.init();
    DV_Entity* hit = s.catchEntity(DV_Vector(50, 1), DV2::EntityPolyline, DV2::ResolveAll);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->entityType(), DV2::EntityLine);
    EXPECT_EQ(hit->getParent(), p);
}

// A null mouse event gives an invalid vector from both snapPoint and snapFree.
TEST_F(SnapperTest, NullEventGivesAnInvalidPoint) {
    EXPECT_FALSE(snapper->snapPoint(nullptr).valid);
    EXPECT_FALSE(snapper->snapFree(nullptr).valid);
}

#include <random>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_point.h"

// Builds 3000 entities cycling through six kinds from a fixed seed, then requires each of the
// snapper's searches to give exactly the same answer as the drawing's own full-scan query at 120
// random points.
TEST(InputSnapperLarge, PrunedSearchesGiveTheWholeScansAnswer) {
    // The entity queries' debug lines would only slow the comparison down.
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
    InputRecordingFactory ui;
    DV_Graphic g;
    std::mt19937 rng(3);
    // The angle range 0 to 6.283 is just under one full turn in radians.
    std::uniform_real_distribution<double> pos(0.0, 400.0), len(0.5, 12.0), ang(0.0, 6.283);
    for (int i = 0; i < 3000; ++i) {
        const DV_Vector p(pos(rng), pos(rng));
        switch (i % 6) {
        case 0:
            g.addEntity(new DV_Line(&g, p, p + DV_Vector::polar(len(rng), ang(rng))));
            break;
        case 1:
            g.addEntity(new DV_Circle(&g, DV_CircleData(p, len(rng))));
            break;
        case 2: {
            const double a = ang(rng);
            // The last DV_ArcData argument is true when i % 12 == 2, so every second arc gets it.
            g.addEntity(new DV_Arc(&g, DV_ArcData(p, len(rng), a, a + 1.0, i % 12 == 2)));
            break;
        }
        case 3: {
            const double a = ang(rng);
            g.addEntity(new DV_Ellipse(&g, DV_EllipseData(p, DV_Vector::polar(len(rng), a), 0.5, 0.3, 2.0, false)));
            break;
        }
        case 4: {
            auto* pl = new DV_Polyline(&g);
            pl->addVertex(p);
            pl->addVertex(p + DV_Vector(len(rng), 0));
            pl->addVertex(p + DV_Vector(0, len(rng)), 0.4);
            g.addEntity(pl);
            break;
        }
        default:
            g.addEntity(new DV_Point(&g, DV_PointData(p)));
        }
    }
    // Bounds are computed for every entity before the view and snapper are created and queried.
    for (DV_Entity* e : g) e->computeBounds();
    InputTestView view(&g);
    DV_Snapper s(&g, &view);
    s.init();
    // Query points reach 20 units beyond the 0 to 400 square that holds the entity positions, so
    // some queries fall outside it.
    std::uniform_real_distribution<double> q(-20.0, 420.0);
    // Exact equality, not a tolerance. Two invalid vectors count as equal whatever their
    // coordinates.
    auto same = [](const DV_Vector& a, const DV_Vector& b) {
        return a.valid == b.valid && (!a.valid || (a.x == b.x && a.y == b.y));
    };
    for (int i = 0; i < 120; ++i) {
        const DV_Vector m(q(rng), q(rng));
        SCOPED_TRACE(i);
        EXPECT_TRUE(same(s.snapEndpoint(m), g.closestEndpoint(m)));
        EXPECT_TRUE(same(s.snapCenter(m), g.closestCenter(m)));
        EXPECT_TRUE(same(s.snapMiddle(m), g.getNearestMiddle(m, nullptr, 1)));
        EXPECT_TRUE(same(s.snapDist(m), g.getNearestDist(1.0, m)));
        EXPECT_TRUE(same(s.snapIntersection(m), g.nearestIntersection(m)));
        DV_Entity* caught = nullptr;
        // The full scan also reports the entity it hit, which must match the snapper's caught
        // entity.
        const DV_Vector on = g.getNearestPointOnEntity(m, true, nullptr, &caught);
        EXPECT_TRUE(same(s.snapOnEntity(m), on));
        EXPECT_EQ(s.getCaughtEntity(), caught);
    }
}
