// The creation helper: parallels, bisectors, tangents, polygons, inserts, with undo steps.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "interaction/input/dv_creation.h"
#include "support/input_recordingfactory.h"

namespace {

// Counts only entities that are not flagged undone. Undone entities stay in the container, so
// count() would include them.
int liveCount(const DV_EntityContainer& c) {
    int n = 0;
    for (DV_Entity* e : c)
        if (!e->isUndone()) ++n;
    return n;
}

// Adds the entity to the graphic and returns the same pointer with its concrete type, so a test
// can keep calling type-specific members.
template <class T> T* add(DV_Graphic& g, T* e) {
    g.addEntity(e);
    return e;
}

constexpr double eps = 1e-9;

}  // namespace

// Zero copies, or a null base entity, make createParallels return null without adding anything.
TEST(InputCreation, ZeroParallelsCreateNothing) {
    DV_Graphic g;
    auto* l = add(g, new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 0)));
    DV_Creation c(&g);
    EXPECT_EQ(c.createParallels(DV_Vector(5, 5), 5, 0, l), nullptr);
    EXPECT_EQ(liveCount(g), 1);
    EXPECT_EQ(c.createParallels(DV_Vector(5, 5), 5, 1, nullptr), nullptr);
}

// The line is at y=2 and the point at y=4, so copies go to the +y side at 2+5=7, 12 and 17. All
// three count as one undo cycle, and a single undo leaves only the original.
TEST(InputCreation, LineParallelsOnThePointSideInOneUndoStep) {
    DV_Graphic g;
    auto* l = add(g, new DV_Line(&g, DV_Vector(0, 2), DV_Vector(10, 2)));
    DV_Creation c(&g);
    const int cycles = g.countUndoCycles();
    DV_Entity* first = c.createParallels(DV_Vector(5, 4), 5, 3, l);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->startPoint().y, 7, eps);
    EXPECT_EQ(liveCount(g), 4);
    EXPECT_NEAR(g.entityAt(3)->startPoint().y, 17, eps);
    EXPECT_EQ(g.countUndoCycles(), cycles + 1);
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(liveCount(g), 1);
}

// A point lying on the line takes the right-hand side of the line's direction. This line runs
// along +x, so copies land at y=-2 and y=-4.
TEST(InputCreation, PointOnTheLineTakesTheRightHandSide) {
    DV_Graphic g;
    auto* l = add(g, new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 0)));
    DV_Creation c(&g);
    DV_Entity* first = c.createParallels(DV_Vector(5, 0), 2, 2, l);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->startPoint().y, -2, eps);
    EXPECT_NEAR(g.entityAt(2)->startPoint().y, -4, eps);
}

// Point (1,0) is inside the radius-10 circle, so each copy shrinks by the distance. With 4 the
// radii are 6 and 2, and -2 is dropped. With 5 the radii are 5 and 0, and 0 is kept, so only a
// negative radius ends the run.
TEST(InputCreation, CircleParallelsInsideSkipNegativeRadius) {
    struct Case { double distance; std::vector<double> radii; } cases[] = {
        {4, {6, 2}}, {5, {5, 0}},
    };
    for (const Case& k : cases) {
        DV_Graphic g;
        auto* circle = add(g, new DV_Circle(&g, DV_CircleData(DV_Vector(0, 0), 10)));
        DV_Creation c(&g);
        ASSERT_NE(c.createParallels(DV_Vector(1, 0), k.distance, 3, circle), nullptr);
        ASSERT_EQ(liveCount(g), 1 + int(k.radii.size())) << k.distance;
        for (size_t i = 0; i < k.radii.size(); ++i)
            EXPECT_NEAR(static_cast<DV_Circle*>(g.entityAt(int(i) + 1))->getRadius(), k.radii[i], eps);
    }
}

// Unlike line copies, each arc copy is its own undo cycle: three copies make three cycles. The
// point is outside, so the radii grow to 11, 12 and 13, and the third copy (index 3) has radius
// 13.
TEST(InputCreation, ArcParallelsAreOneUndoStepEach) {
    DV_Graphic g;
    auto* arc = add(g, new DV_Arc(&g, DV_ArcData(DV_Vector(0, 0), 10, 0, M_PI / 2, false)));
    DV_Creation c(&g);
    const int cycles = g.countUndoCycles();
    ASSERT_NE(c.createParallels(DV_Vector(20, 20), 1, 3, arc), nullptr);
    EXPECT_EQ(g.countUndoCycles(), cycles + 3);
    EXPECT_NEAR(static_cast<DV_Arc*>(g.entityAt(3))->getRadius(), 13, eps);
}

// x=20 lies beyond the segment's end. The copy still passes through y=3 and keeps the original x
// extent, ending at x=10, so the distance is taken to the infinite line.
TEST(InputCreation, ParallelThroughPointMeasuresToTheInfiniteLine) {
    DV_Graphic g;
    auto* l = add(g, new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 0)));
    DV_Creation c(&g);
    DV_Entity* p = c.createParallelThroughPoint(DV_Vector(20, 3), 1, l);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->startPoint().y, 3, eps);
    EXPECT_NEAR(p->endPoint().x, 10, eps);
}

// Parallel lines have no bisector, so the call returns null. For the perpendicular pair, with
// picks on the +x and +y arms, the result is 10 long and runs at pi/4.
TEST(InputCreation, Bisectors) {
    DV_Graphic g;
    auto* a = add(g, new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 0)));
    auto* b = add(g, new DV_Line(&g, DV_Vector(0, 0), DV_Vector(0, 10)));
    auto* parallel = add(g, new DV_Line(&g, DV_Vector(0, 5), DV_Vector(10, 5)));
    DV_Creation c(&g);
    EXPECT_EQ(c.createBisectors(DV_Vector(5, 0), DV_Vector(5, 5), 10, 1, a, parallel), nullptr);
    DV_Line* bis = c.createBisectors(DV_Vector(5, 0), DV_Vector(0, 5), 10, 1, a, b);
    ASSERT_NE(bis, nullptr);
    EXPECT_NEAR(bis->startPoint().angleTo(bis->endPoint()), M_PI / 4, 1e-9);
    EXPECT_NEAR(bis->length(), 10, 1e-9);
}

// Two radius-5 circles 20 apart, with the pick (10,6) above them, give the upper outer tangent
// along y=5. A circle lying inside c1, or concentric with it, gives null.
TEST(InputCreation, CommonTangentsOfCircles) {
    DV_Graphic g;
    auto* c1 = add(g, new DV_Circle(&g, DV_CircleData(DV_Vector(0, 0), 5)));
    auto* c2 = add(g, new DV_Circle(&g, DV_CircleData(DV_Vector(20, 0), 5)));
    auto* inner = add(g, new DV_Circle(&g, DV_CircleData(DV_Vector(1, 0), 1)));
    auto* concentric = add(g, new DV_Circle(&g, DV_CircleData(DV_Vector(0, 0), 2)));
    DV_Creation c(&g);
    DV_Line* t = c.createCommonTangent(DV_Vector(10, 6), c1, c2);
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->startPoint().y, 5, 1e-9);
    EXPECT_NEAR(t->endPoint().y, 5, 1e-9);
    EXPECT_EQ(c.createCommonTangent(DV_Vector(10, 6), c1, inner), nullptr);
    EXPECT_EQ(c.createCommonTangent(DV_Vector(10, 6), c1, concentric), nullptr);
}

// The first argument is the pick and the second the point. From (10,0), outside the radius-5
// circle, the line touches the circle at distance 5, and pick (0,5) selects the upper touch point.
// From (5,0), on the circle, the result is the vertical tangent x=5. An invalid point,
// DV_Vector(false), gives null.
TEST(InputCreation, TangentFromPointOnAndOffTheCircle) {
    DV_Graphic g;
    auto* circle = add(g, new DV_Circle(&g, DV_CircleData(DV_Vector(0, 0), 5)));
    DV_Creation c(&g);
    DV_Line* off = c.createTangentFromPoint(DV_Vector(0, 5), DV_Vector(10, 0), circle);
    ASSERT_NE(off, nullptr);
    EXPECT_NEAR(off->startPoint().distanceTo(DV_Vector(0, 0)), 5, 1e-9);
    EXPECT_GT(off->startPoint().y, 0);
    DV_Line* on = c.createTangentFromPoint(DV_Vector(5, 1), DV_Vector(5, 0), circle);
    ASSERT_NE(on, nullptr);
    EXPECT_NEAR(on->endPoint().x, 5, 1e-9);
    EXPECT_NEAR(on->startPoint().x, 5, 1e-9);
    EXPECT_EQ(c.createTangentFromPoint(DV_Vector(0, 0), DV_Vector(false), circle), nullptr);
}

// A count of 2 gives null. Corners (0,0) and (1,0) with 4 give the unit square on the left of that
// edge, listed in order (0,0),(1,0),(1,1),(0,1). Swapping the corners puts the square below, with
// min y under -0.5. The new polyline is left selected. Only the first four segment starts are
// compared.
TEST(InputCreation, PolygonsFromCorners) {
    DV_Graphic g;
    DV_Creation c(&g);
    EXPECT_EQ(c.createPolygonFromCorners(DV_Vector(0, 0), DV_Vector(1, 0), 2), nullptr);
    DV_Polyline* sq = c.createPolygonFromCorners(DV_Vector(0, 0), DV_Vector(1, 0), 4);
    ASSERT_NE(sq, nullptr);
    const DV_Vector expected[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int i = 0;
    for (DV_Entity* seg : *sq) {
        if (i < 4) EXPECT_TRUE(seg->startPoint().equals2D(expected[i], 1e-9)) << i;
        ++i;
    }
    EXPECT_TRUE(sq->isSelected());
    DV_Polyline* below = c.createPolygonFromCorners(DV_Vector(1, 0), DV_Vector(0, 0), 4);
    ASSERT_NE(below, nullptr);
    EXPECT_LT(below->getMin().y, -0.5);
}

// The tangent point (0,5) becomes the middle of a side, so the hexagon's top edge is at y=5 and no
// vertex lies above it.
TEST(InputCreation, PolygonFromCenterTangentHasTheTangentAsSideMiddle) {
    DV_Graphic g;
    DV_Creation c(&g);
    DV_Polyline* hex = c.createPolygonFromCenterTangent(DV_Vector(0, 0), DV_Vector(0, 5), 6);
    ASSERT_NE(hex, nullptr);
    EXPECT_NEAR(hex->getMax().y, 5, 1e-9);
}

// The two selected lines go into the new block "blk", which holds 2 entities, and are flagged
// undone in the drawing. The insert sits at (5,5), the middle of their combined 10 by 10 bounds.
// The live entities are the unselected line and the insert. Undo brings the lines back and flags
// the insert undone.
TEST(InputCreation, InsertTakesTheSelectionIntoABlockAndUndoBringsItBack) {
    DV_Graphic g;
    auto* a = add(g, new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 0)));
    auto* b = add(g, new DV_Line(&g, DV_Vector(0, 0), DV_Vector(0, 10)));
    add(g, new DV_Line(&g, DV_Vector(50, 50), DV_Vector(60, 60)));
    a->setSelected(true);
    b->setSelected(true);
    DV_Creation c(&g);
    DV_Insert* ins = c.createInsert("blk");
    ASSERT_NE(ins, nullptr);
    ASSERT_NE(g.findBlock("blk"), nullptr);
    EXPECT_EQ(g.findBlock("blk")->count(), 2u);
    EXPECT_TRUE(a->isUndone());
    EXPECT_TRUE(ins->getData().insertionPoint.equals2D(DV_Vector(5, 5), 1e-9));
    EXPECT_EQ(liveCount(g), 2);
    ASSERT_TRUE(g.undo());
    EXPECT_FALSE(a->isUndone());
    EXPECT_TRUE(ins->isUndone());
}

// With the block name already taken, createInsert returns null. The line stays selected and live,
// no undo cycle is added, and exactly one message is posted.
TEST(InputCreation, InsertWithATakenNameChangesNothing) {
    InputRecordingFactory ui;
    DV_Graphic g;
    g.addBlock(new DV_Block(&g, DV_BlockData("taken", DV_Vector(0, 0), false)));
    auto* a = add(g, new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 0)));
    a->setSelected(true);
    const int cycles = g.countUndoCycles();
    DV_Creation c(&g);
    EXPECT_EQ(c.createInsert("taken"), nullptr);
    EXPECT_FALSE(a->isUndone());
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(liveCount(g), 1);
    EXPECT_EQ(g.countUndoCycles(), cycles);
    EXPECT_EQ(ui.messages.size(), 1);
}

// The circles are stack objects without a parent, and DV_Creation is built with a null graphic.
// The returned loci are heap entities freed with qDeleteAll. A circle inside another gives an
// ellipse, two separate circles give a hyperbola, and a circle paired with itself gives none.
TEST(InputCreation, TangentCircleLoci) {
    DV_Graphic g;
    DV_Creation c(nullptr);
    DV_Circle big(nullptr, DV_CircleData(DV_Vector(0, 0), 10));
    DV_Circle inside(nullptr, DV_CircleData(DV_Vector(2, 0), 2));
    DV_Circle apart(nullptr, DV_CircleData(DV_Vector(30, 0), 5));
    QList<DV_Entity*> a = c.createTangentCircleLoci(&big, &inside);
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0]->entityType(), DV2::EntityEllipse);
    QList<DV_Entity*> b = c.createTangentCircleLoci(&big, &apart);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0]->entityType(), DV2::EntityHyperbola);
    EXPECT_TRUE(c.createTangentCircleLoci(&big, &big).isEmpty());
    qDeleteAll(a);
    qDeleteAll(b);
}
