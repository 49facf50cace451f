// View grid: spacing chosen for the zoom, points and meta lines covering the view, grid
// snapping and the status text.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_viewgrid.h"
#include "view_testutil.h"

namespace {

// Before every test SetUp writes scaled grid on, a 10-pixel minimum, spacing "-1" on both axes and
// a plain grid; the settings store is one shared instance, so without this a test would inherit
// the previous test's values.
class GridTest : public ::testing::Test {
protected:
    // Lowers the shared debug output to warnings once for the whole suite.
    static void SetUpTestSuite() {
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
    }
    void SetUp() override { configure(1, 10, "-1"); }
    // Writes only cached settings; update reads them again on each call, which is why
    // StatusTextShowsSpacingAndMetaSpacing can change them between two updates of one view.
    static void configure(int scaleGrid, int minSpacing, const QString& spacing) {
        cacheSetting("/Appearance", "/ScaleGrid", scaleGrid);
        cacheSetting("/Appearance", "/MinGridSpacing", minSpacing);
        cacheSetting("/Appearance", "/GridSpacingX", spacing);
        cacheSetting("/Appearance", "/GridSpacingY", spacing);
        cacheSetting("/Appearance", "/IsometricGrid", 0);
    }
};

// One zoom case: the configured spacing string goes to both axes, factor is pixels per drawing
// unit, and hasPoints says whether any grid points are produced.
struct SpacingCase {
    const char* name;
    int scaleGrid;
    const char* configured;
    double factor;
    double spacing;   // chosen spacing
    bool hasPoints;
};

TEST_F(GridTest, SpacingFollowsTheZoom) {
    // The expected values fit growth by tens until the spacing reaches 10 pixels: at factor 1 a
    // spacing of 1 becomes 10; at factor 0.001 it becomes 10000, which is again 10 px; at factor 4
    // the missing spacing becomes 10 units, which is 40 px.
    const SpacingCase cases[] = {
        {"unit spacing grows to 10 px", 1, "1", 1.0, 10.0, true},
        {"without scaling 1 px spacing is not drawn", 0, "1", 1.0, 1.0, false},
        {"without scaling a wide spacing is kept", 0, "5", 1.0, 5.0, true},
        {"zoomed in: configured spacing is wide enough", 1, "1", 20.0, 1.0, true},
        {"zoomed out by 1000", 1, "1", 0.001, 10000.0, true},
        {"missing spacing grows from 1e-8", 1, "-1", 4.0, 1e-8 * 1e9, true},
        {"missing spacing grows even without scaling", 0, "-1", 4.0, 1e-8 * 1e9, true},
    };
    for (const SpacingCase& c : cases) {
        configure(c.scaleGrid, 10, c.configured);
        ClockedView v(200, 100);
        v.setFactor(c.factor);
        DV_ViewGrid* g = v.getGrid();
        g->update();
        // The tolerance scales with the expected value because the spacings run from 1 to 10000.
        EXPECT_NEAR(g->getSpacing(), c.spacing, c.spacing * 1e-9) << c.name;
        EXPECT_EQ(!g->getPoints().empty(), c.hasPoints) << c.name;
        EXPECT_EQ(g->getMetaSpacing(), 10) << c.name;
    }
}

// The status text reads "spacing / meta spacing"; with scaling off, the 1-unit spacing stays at 1
// px and produces no points.
TEST_F(GridTest, StatusTextShowsSpacingAndMetaSpacing) {
    configure(1, 10, "1");
    ClockedView v(200, 100);
    v.getGrid()->update();
    EXPECT_EQ(v.getGrid()->getInfo(), "10 / 10");
    configure(0, 10, "1");
    v.getGrid()->update();
    EXPECT_EQ(v.getGrid()->getInfo(), "1 / 10");
    EXPECT_TRUE(v.getGrid()->getPoints().empty());
}

// The drawing's $GRIDUNIT of 0.5 is 20 px at factor 40, which is already above the 10-pixel
// minimum, so it is kept and the configured spacing of 1 is not used.
TEST_F(GridTest, DrawingGridUnitWinsOverTheSettings) {
    configure(1, 10, "1");
    DV_Graphic g;
    g.addVariable("$GRIDUNIT", DV_Vector(0.5, 0.5), 10);
    ClockedView v(200, 100);
    v.setContainer(&g);
    v.setFactor(40); // 0.5 units = 20 px
    v.getGrid()->update();
    EXPECT_DOUBLE_EQ(v.getGrid()->getSpacing(), 0.5);
}

// screenToGraph(0, 100) is the drawing's bottom-left corner of the view and (200, 0) its top-right
// corner because y is flipped; the lattice must reach past both of them.
TEST_F(GridTest, PointsCoverTheViewOnTheLattice) {
    configure(1, 10, "1");
    ClockedView v(200, 100);
    v.setFactor(1);
    v.setOffset(3, 7);
    DV_ViewGrid* g = v.getGrid();
    g->update();
    const auto& pts = g->getPoints();
    ASSERT_FALSE(pts.empty());
    const DV_Vector lo = v.screenToGraph(0, 100);
    const DV_Vector hi = v.screenToGraph(200, 0);
    bool coversLo = false, coversHi = false;
    for (const DV_Vector& p : pts) {
        // The remainder is near zero only for multiples of 10, so every point lies on the 10-unit
        // lattice despite the 3, 7 offset.
        EXPECT_NEAR(std::remainder(p.x, 10.0), 0.0, 1e-9);
        EXPECT_NEAR(std::remainder(p.y, 10.0), 0.0, 1e-9);
        coversLo |= p.x <= lo.x && p.y <= lo.y;
        coversHi |= p.x >= hi.x && p.y >= hi.y;
    }
    EXPECT_TRUE(coversLo);
    EXPECT_TRUE(coversHi);
    // Rows from the bottom upward, each left to right.
    EXPECT_LT(pts[0].x, pts[1].x);
    EXPECT_EQ(pts[0].y, pts[1].y);
    // In a plain grid the cell is the spacing on both axes.
    EXPECT_EQ(g->getCellVector(), DV_Vector(10, 10));
    // Meta lines every 10 px.
    ASSERT_GE(g->getMetaX().size(), 2u);
    EXPECT_DOUBLE_EQ(g->getMetaX()[1] - g->getMetaX()[0], 10.0);
}

// Snapping rounds each coordinate to the nearest multiple of the cell: 14.9 goes to 10 and 15.1 to
// 20, and on the negative side -5.1 goes to -10 and -24 to -20.
TEST_F(GridTest, SnappingFindsTheNearestLatticePoint) {
    ClockedView v(200, 100);
    DV_ViewGrid* g = v.getGrid();
    // Before any update the cell is empty: points come back unchanged.
    EXPECT_EQ(g->snapGrid(DV_Vector(1.23, 4.56)), DV_Vector(1.23, 4.56));

    configure(1, 10, "10");
    v.setFactor(1);
    v.setOffset(0, 0);
    g->update();
    ASSERT_EQ(g->getCellVector(), DV_Vector(10, 10));
    struct { DV_Vector in, out; } cases[] = {
        {DV_Vector(14.9, -5.1), DV_Vector(10, -10)},
        {DV_Vector(15.1, 4.9), DV_Vector(20, 0)},
        {DV_Vector(-24, 36), DV_Vector(-20, 40)},
    };
    for (const auto& c : cases) {
        const DV_Vector s = g->snapGrid(c.in);
        EXPECT_NEAR(s.x, c.out.x, 1e-9);
        EXPECT_NEAR(s.y, c.out.y, 1e-9);
    }
}

// An isometric cell with spacing 10 is 10·√3 wide and 10 high; the second point sits half a cell
// on from the first, in the cell's centre, and is itself a snap target.
TEST_F(GridTest, IsometricGridHasCentredSecondPoints) {
    configure(1, 10, "10");
    cacheSetting("/Appearance", "/IsometricGrid", 1);
    ClockedView v(300, 200);
    v.setFactor(1);
    DV_ViewGrid* g = v.getGrid();
    g->update();
    ASSERT_TRUE(g->isIsometric());
    EXPECT_NEAR(g->getCellVector().x, 10 * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(g->getCellVector().y, 10, 1e-9);
    const auto& pts = g->getPoints();
    ASSERT_GE(pts.size(), 2u);
    EXPECT_NEAR(pts[1].x - pts[0].x, 5 * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(pts[1].y - pts[0].y, 5, 1e-9);
    // A point near a cell centre snaps to it.
    const DV_Vector centre = pts[1];
    const DV_Vector s = g->snapGrid(centre + DV_Vector(0.7, -0.4));
    EXPECT_NEAR(s.x, centre.x, 1e-9);
    EXPECT_NEAR(s.y, centre.y, 1e-9);
}

// A zero factor and 1e300 would make the number of points unusable; update has to return, and the
// list stays within maxPoints.
TEST_F(GridTest, DegenerateZoomsProduceNoGrid) {
    for (double f : {0.0, 1e300}) {
        configure(1, 10, "1");
        ClockedView v(200, 100);
        v.setFactorX(f);
        v.setFactorY(f);
        v.getGrid()->update(); // must return, not loop or allocate the world
        EXPECT_LE(v.getGrid()->getPoints().size(), DV_ViewGrid::maxPoints);
    }
}

} // namespace
