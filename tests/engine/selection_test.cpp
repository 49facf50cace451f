/*
 * Pins down how DV_EntityContainer answers search and selection queries over small trees of
 * TestGroup, TestSeg and TestCircle children built through addSeg. Search cases fix the tie rules,
 * which resolve level decides the reported entity, that hidden children and text contents are left
 * out, and how intersections of real DV_Line children are found. Selection cases cover handles,
 * counts with type filters, window selection with and without crossing, and the selection box,
 * which leaves locked children out while the id list keeps them.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/entities/dv_line.h"
#include "tests/engine/entity_fixture.h"

namespace {

const DV_Vector O(0, 0);

// Builds a segment parented to c, appends it to c and returns the typed pointer so a test can
// check or change it afterwards; the type defaults to a line, and other types let one segment
// class stand for arcs, images or combined entities.
TestSeg* addSeg(DV_EntityContainer& c, DV_Vector a, DV_Vector b, DV2::EntityType t = DV2::EntityLine) {
    auto* s = new TestSeg(&c, a, b, t);
    c.addEntity(s);
    return s;
}

TEST(Search, DistanceTiesGoToLaterChildPointTiesToFirst) {
    TestGroup g;
    auto* first = addSeg(g, DV_Vector(0, 1), DV_Vector(10, 1));
    auto* second = addSeg(g, DV_Vector(0, -1), DV_Vector(10, -1));
    DV_Entity* found = nullptr;
    // The point (5,0) lies exactly 1 from both segments, at y=1 and y=-1; the tie is reported as
    // the later child, second.
    EXPECT_DOUBLE_EQ(g.getDistanceToPoint(DV_Vector(5, 0), &found), 1.0);
    EXPECT_EQ(found, second);

    auto* c1 = new TestCircle(&g, DV_Vector(2, 0), 1);
    auto* c2 = new TestCircle(&g, DV_Vector(-2, 0), 1);
    g.addEntity(c1);
    g.addEntity(c2);
    double d = 0;
    // Both circle centres, (2,0) and (-2,0), are 2 from the origin; here the earlier child c1
    // wins, the opposite of the distance tie above.
    EXPECT_EQ(g.closestCenter(O, &d), DV_Vector(2, 0));
    EXPECT_DOUBLE_EQ(d, 2.0);
    // (0,1) and (0,-1) are equally near: the first child's end wins
    EXPECT_EQ(g.closestEndpoint(DV_Vector(0, 0), &d), first->a);
}

TEST(Search, LevelDecidesWhatIsReported) {
    TestGroup g;
    auto* group = new TestGroup(&g);
    g.addEntity(group);
    auto* leaf = addSeg(*group, DV_Vector(0, 1), DV_Vector(10, 1));
    // The image at y=0.5 lies 0.5 from (5,0), nearer than the nested leaf at y=1, so only the
    // resolve level decides between them.
    auto* image = addSeg(g, DV_Vector(0, 0.5), DV_Vector(10, 0.5), DV2::EntityImage);
    DV_Entity* found = nullptr;
    g.getDistanceToPoint(DV_Vector(5, 0), &found, DV2::ResolveAllButTextImage);
    EXPECT_EQ(found, leaf); // the image is nearer but skipped
    g.getDistanceToPoint(DV_Vector(5, 0), &found, DV2::ResolveAll);
    EXPECT_EQ(found, image);
    // At (5,1.2) the group's leaf is 0.2 away against 0.7 for the image; with no resolving the
    // container reports the group itself, not its leaf.
    g.getDistanceToPoint(DV_Vector(5, 1.2), &found, DV2::ResolveNone);
    EXPECT_EQ(found, group);
}

TEST(Search, NearestEntityOnlyVisible) {
    TestGroup g;
    auto* far = addSeg(g, DV_Vector(0, 5), DV_Vector(10, 5));
    // The hidden segment at y=0 would be 0.1 from the query point; skipping it leaves the one at
    // y=5, 4.9 away.
    addSeg(g, DV_Vector(0, 0), DV_Vector(10, 0))->setVisible(false);
    double d = 0;
    EXPECT_EQ(g.nearestEntity(DV_Vector(5, 0.1), &d, DV2::ResolveNone), far);
    EXPECT_NEAR(d, 4.9, 1e-12);
    TestGroup empty;
    // An empty container finds nothing and reports 1e10 as the distance.
    EXPECT_EQ(empty.nearestEntity(O, &d, DV2::ResolveNone), nullptr);
    EXPECT_DOUBLE_EQ(d, 1e10);
}

TEST(Search, EndpointsInsideTextsAreNotSnapped) {
    TestGroup doc;
    auto* text = new TestGroup(&doc, DV2::EntityText);
    doc.addEntity(text);
    addSeg(*text, DV_Vector(1, 1), DV_Vector(2, 2));
    double d = 0;
    // (1,1) is the text's own segment end, yet asking the text itself gives no valid point.
    EXPECT_FALSE(text->closestEndpoint(DV_Vector(1, 1), &d).valid);
    addSeg(doc, DV_Vector(3, 3), DV_Vector(4, 4));
    // From the drawing the same point snaps to (3,3) of the plain segment, about 2.83 away, rather
    // than to the text's end at distance 0.
    EXPECT_EQ(doc.closestEndpoint(DV_Vector(1, 1), &d), DV_Vector(3, 3));
}

TEST(Search, NearestIntersections) {
    TestGroup g;
    DV_Vector coord(7, 7);
    EXPECT_EQ(g.nearestIntersectionAlong(coord, 0.0), coord); // nothing in the container
    // Real lines: the ray along an angle is a construction line, met through line forms.
    for (const auto& ends : {std::make_pair(DV_Vector(0, 0), DV_Vector(10, 10)),
                             std::make_pair(DV_Vector(0, 10), DV_Vector(10, 0)),
                             std::make_pair(DV_Vector(8, 0), DV_Vector(8, 10))})
        g.addEntity(new DV_Line(&g, ends.first, ends.second));
    double d = 0;
    // The lines y=x, x+y=10 and x=8 meet at (5,5), (8,8) and (8,2); (8,8) is about 0.64 from
    // (7.5,7.6), far nearer than the others.
    const DV_Vector p = g.nearestIntersection(DV_Vector(7.5, 7.6), &d);
    EXPECT_NEAR(p.x, 8, 1e-9);
    EXPECT_NEAR(p.y, 8, 1e-9);
    // The vertical ray from (2,0) meets y=x at (2,2) and x+y=10 at (2,8); the nearer meeting,
    // (2,2), is returned.
    const DV_Vector q = g.nearestIntersectionAlong(DV_Vector(2, 0), M_PI / 2, &d);
    EXPECT_NEAR(q.x, 2, 1e-9);
    EXPECT_NEAR(q.y, 2, 1e-9);
}

TEST(Search, SelectionHandleSingleEntityOrSelectionBox) {
    TestGroup doc;
    auto* poly = new TestGroup(&doc, DV2::EntityPolyline);
    doc.addEntity(poly);
    addSeg(*poly, O, DV_Vector(10, 0));
    addSeg(*poly, DV_Vector(10, 0), DV_Vector(10, 4));
    // Bounds of the polyline and the drawing are computed before handles are asked for, so the
    // handle positions follow the two segments, whose box is (0,0)-(10,4).
    poly->computeBounds();
    doc.computeBounds();
    poly->DV_Entity::setSelected(true); // the polyline alone, its segments untouched
    double d = 0;
    int idx = -1;
    DV_Vector h = doc.closestSelectionHandle(DV_Vector(-2, -2), &d, &idx);
    // The handle lies one unit outside the box's lower-left corner, (0,0) becoming (-1,-1), and is
    // reported as handle 0.
    EXPECT_EQ(h, DV_Vector(-1, -1));
    EXPECT_EQ(idx, 0);

    auto* group = new TestGroup(&doc);
    doc.addEntity(group);
    addSeg(*group, DV_Vector(20, 20), DV_Vector(30, 30));
    group->computeBounds();
    poly->DV_Entity::setSelected(false);
    group->setSelected(true); // selects its child too: count 2
    EXPECT_EQ(doc.countSelected(), 2u);
    // With the group and its child selected, the nearest handle to (40,40) is (31,31), one unit
    // beyond the group's box corner (30,30), reported as handle 2.
    h = doc.closestSelectionHandle(DV_Vector(40, 40), &d, &idx);
    EXPECT_EQ(h, DV_Vector(31, 31));
    EXPECT_EQ(idx, 2);

    group->setSelected(false);
    // With nothing selected there is no handle, so the returned vector is invalid.
    EXPECT_FALSE(doc.closestSelectionHandle(O).valid);
}

TEST(Search, CountSelectedFiltersOnlyDirectChildren) {
    TestGroup doc;
    addSeg(doc, O, O, DV2::EntityLine)->setSelected(true);
    addSeg(doc, O, O, DV2::EntityArc)->setSelected(true);
    auto* group = new TestGroup(&doc);
    doc.addEntity(group);
    addSeg(*group, O, O, DV2::EntityArc)->setSelected(true);
    // Of the three selected segments the type filter drops the direct arc but not the arc inside
    // the group, which counts whatever its type: 2 with the line filter, 3 with none.
    EXPECT_EQ(doc.countSelected(true, {DV2::EntityLine}), 2u);
    EXPECT_EQ(doc.countSelected(true, {}), 3u);
}

TEST(Selection, WindowWithAndWithoutCrossing) {
    TestGroup doc;
    auto* inside = addSeg(doc, DV_Vector(1, 1), DV_Vector(2, 2));
    auto* crossing = addSeg(doc, DV_Vector(5, -5), DV_Vector(5, 15));
    auto* locked = addSeg(doc, DV_Vector(3, 3), DV_Vector(4, 4));
    locked->setLocked(true);
    auto* hidden = addSeg(doc, DV_Vector(3, 3), DV_Vector(4, 4));
    hidden->setVisible(false);
    // a square ring around the whole window: encloses it without crossing an edge
    auto* ring = new TestGroup(&doc);
    doc.addEntity(ring);
    ring->addRectangle(DV_Vector(-50, -50), DV_Vector(50, 50));
    ASSERT_EQ(ring->count(), 4u);

    // The window (0,0)-(10,10) without crossing takes only the fully inside segment; the vertical
    // one runs from y=-5 to 15 and sticks out.
    doc.selectWindow(O, DV_Vector(10, 10), true, false);
    EXPECT_TRUE(inside->isSelected());
    EXPECT_FALSE(crossing->isSelected());
    // Corners may come in either order; with crossing the vertical segment is taken, but the ring,
    // which crosses no window edge, and the locked and hidden segments stay unselected.
    doc.selectWindow(DV_Vector(10, 10), O, true, true);
    EXPECT_TRUE(crossing->isSelected());
    EXPECT_FALSE(ring->getFlag(DV2::FlagSelected));
    EXPECT_FALSE(locked->getFlag(DV2::FlagSelected));
    EXPECT_FALSE(hidden->getFlag(DV2::FlagSelected));

    // Deselecting by window leaves a hidden entity's selected flag as it was, as checked below.
    hidden->setFlag(DV2::FlagSelected);
    doc.selectWindow(O, DV_Vector(10, 10), false, true);
    EXPECT_FALSE(inside->isSelected());
    EXPECT_FALSE(crossing->isSelected());
    EXPECT_TRUE(hidden->getFlag(DV2::FlagSelected));
}

TEST(Selection, CombinedEntityCrossesByItsBox) {
    TestGroup doc;
    // The segment runs from x=-5 to 5 and so enters the window through its left edge; as a
    // combined entity it is matched through its box.
    auto* combine = addSeg(doc, DV_Vector(-5, 2), DV_Vector(5, 3), DV2::EntityCombine);
    doc.selectWindow(O, DV_Vector(10, 10), true, true);
    EXPECT_TRUE(combine->isSelected());
}

TEST(Selection, BoxListsAndLockedChildren) {
    TestGroup doc;
    auto* a = addSeg(doc, DV_Vector(20000, 20000), DV_Vector(25000, 26000));
    auto* b = addSeg(doc, DV_Vector(-30000, 15000), DV_Vector(-29000, 16000));
    auto* c = addSeg(doc, DV_Vector(-99999, -99999), DV_Vector(99999, 99999));
    a->setSelected(true);
    b->setSelected(true);
    c->setSelected(true);
    c->setLocked(true);
    // The locked c, spanning ±99999, is left out, so the box covers only a and b: (-30000,15000)
    // to (25000,26000).
    const auto box = doc.selectionBox();
    EXPECT_EQ(box[0], DV_Vector(-30000, 15000));
    EXPECT_EQ(box[1], DV_Vector(25000, 26000));
    // Size is maximum minus minimum, (55000,11000), and the centre their midpoint, (-2500,20500).
    EXPECT_EQ(doc.selectionSize(), DV_Vector(55000, 11000));
    EXPECT_EQ(doc.selectionCenter(), DV_Vector(-2500, 20500));
    EXPECT_TRUE(doc.hasSelectedLockedChild());
    // The id list keeps the locked c, giving 3, while the unlocked lists and the editable count
    // hold a and b in insertion order.
    EXPECT_EQ(doc.selectedIds().size(), 3);
    EXPECT_EQ(doc.selectedUnlockedIds(), (QList<DV_EntityId>{a->getId(), b->getId()}));
    EXPECT_EQ(doc.selectedUnlockedEntities(), (QList<DV_Entity*>{a, b}));
    EXPECT_EQ(doc.countSelectedEditable(), 2u);
}

TEST(Selection, EmptySelectionBoxIsTheEmptyBox) {
    TestGroup doc;
    addSeg(doc, O, DV_Vector(1, 1));
    const auto box = doc.selectionBox();
    // With nothing selected the box stays empty, its minimum lying beyond its maximum.
    EXPECT_GT(box[0].x, box[1].x);
}

} // namespace
