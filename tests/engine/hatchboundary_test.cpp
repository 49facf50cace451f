/*
 * Tests how a boundary container gathers hatch boundary pieces from picked entities, inserts and
 * nested groups. addEntityResolveHatch and resolveInsertForHatch sort each source into copies that
 * become children of the boundary box, copies that go to a separate loose list, or nothing at all.
 * Loose copies still name the box as their parent but are not its children, so Boundary deletes
 * them itself. collectVisibleLeaves and addLeafCopies walk nested containers for drawable leaves.
 * Several tests check that results are copies and that the picked originals keep their state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "tests/engine/entity_fixture.h"

namespace {

// A boundary container and its loose list; deletes the loose pieces it was handed.
struct Boundary {
    // The box under test; copies that join the boundary become its children and are counted by
    // box.count().
    TestGroup box;
    // Loose pieces get &box as parent yet stay outside box.count(), so the destructor below frees
    // them.
    QList<DV_Entity*> loose;
    ~Boundary() { qDeleteAll(loose); }
};

// Sets the parent but does not add the polyline to it; three points give two segments, as the
// picked-polyline test checks with count() == 2.
DV_Polyline* polyline(DV_EntityContainer* parent, std::initializer_list<DV_Vector> points) {
    auto* p = new DV_Polyline(parent);
    p->appendPoints(DV_VectorSolutions(points));
    return p;
}

DV_Line* addLine(DV_EntityContainer& c, DV_Vector a, DV_Vector b) {
    auto* l = new DV_Line(&c, a, b);
    c.addEntity(l);
    return l;
}

// Matches by type and by exact endpoints in the given order, so a reversed copy of the same line
// is not found.
bool hasLine(const QList<DV_Entity*>& list, DV_Vector a, DV_Vector b) {
    for (const DV_Entity* e : list)
        if (e->entityType() == DV2::EntityLine && e->startPoint() == a && e->endPoint() == b)
            return true;
    return false;
}

// Turns a container's children into the list form that hasLine takes.
QList<DV_Entity*> children(const DV_EntityContainer& c) { return c.childrenAsList(); }

// A multi-line text stand-in whose copies stay texts.
class TestText : public TestGroup {
public:
    TestText() : TestGroup(nullptr, DV2::EntityMText) {}
    // The copy gets copies of its children and a fresh id and keeps the EntityMText type, which
    // the copy-whole test checks by type and by child count.
    DV_Entity* clone() const override {
        auto* t = new TestText(*this);
        t->replaceChildrenWithCopies();
        t->initId();
        return t;
    }
};

// ---------------------------------------------------------------- picked entities

struct PolylineCase {
    const char* name;
    bool closePolylines;
    bool insideGroup;
    bool expectClosed;
};

class HatchPickedPolyline : public ::testing::TestWithParam<PolylineCase> {};

// An open three-point polyline is picked either alone or inside a plain container; the result is
// one polyline copy in the box, closed as the table says, while the picked polyline stays open.
TEST_P(HatchPickedPolyline, ClosedWhenAskedOrFoundInsideAGroup) {
    const PolylineCase& c = GetParam();
    std::unique_ptr<DV_Entity> picked;
    DV_Polyline* open = nullptr;
    // In the group case the polyline is created with the group as parent and added to it, and the
    // unique_ptr owns the group.
    if (c.insideGroup) {
        auto* group = new TestGroup(nullptr, DV2::EntityContainer);
        open = polyline(group, {{0, 0}, {4, 0}, {4, 3}});
        group->addEntity(open);
        picked.reset(group);
    } else {
        open = polyline(nullptr, {{0, 0}, {4, 0}, {4, 3}});
        picked.reset(open);
    }
    Boundary b;
    // The third argument asks for open polylines to be closed.
    b.box.addEntityResolveHatch(picked.get(), b.loose, c.closePolylines);
    EXPECT_TRUE(b.loose.isEmpty());
    ASSERT_EQ(b.box.count(), 1u);
    auto* copy = dynamic_cast<DV_Polyline*>(b.box.entityAt(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, open);
    EXPECT_EQ(copy->getParent(), &b.box);
    EXPECT_EQ(copy->isClosed(), c.expectClosed);
    EXPECT_FALSE(open->isClosed());  // the picked one stays as it was
    EXPECT_EQ(open->count(), 2u);
}

// insideGroupAlwaysClosed passes false for closing yet expects a closed copy, because a polyline
// found inside a group is closed either way.
INSTANTIATE_TEST_SUITE_P(
    Table, HatchPickedPolyline,
    ::testing::Values(PolylineCase{"closeRequested", true, false, true},
                      PolylineCase{"leftOpen", false, false, false},
                      PolylineCase{"insideGroupAlwaysClosed", false, true, true}),
    [](const ::testing::TestParamInfo<PolylineCase>& i) { return std::string(i.param.name); });

// A bare line with closing on and a line nested in an Insert group with closing off both end up
// loose, as copies parented to the box.
TEST(HatchPicked, LinesAlwaysGoLooseAtAnyDepth) {
    Boundary b;
    DV_Line line(DV_Vector(0, 0), DV_Vector(1, 0));
    b.box.addEntityResolveHatch(&line, b.loose, true);
    TestGroup group(nullptr, DV2::EntityInsert);
    addLine(group, {0, 1}, {1, 1});
    b.box.addEntityResolveHatch(&group, b.loose, false);
    EXPECT_EQ(b.box.count(), 0u);
    ASSERT_EQ(b.loose.size(), 2);
    for (DV_Entity* e : b.loose) {
        EXPECT_EQ(e->getParent(), &b.box);
        EXPECT_NE(e, &line);
    }
}

// An out-and-back polyline has two segments but encloses nothing, so it goes loose as one piece
// instead of joining the box.
TEST(HatchPicked, TwoSegmentLoopGoesLoose) {
    Boundary b;
    std::unique_ptr<DV_Polyline> back(polyline(nullptr, {{0, 0}, {2, 0}, {0, 0}}));
    ASSERT_EQ(back->count(), 2u);
    b.box.addEntityResolveHatch(back.get(), b.loose, true);
    EXPECT_EQ(b.box.count(), 0u);
    EXPECT_EQ(b.loose.size(), 1);
}

struct SkipCase {
    const char* name;
    DV2::EntityType type;
};

class HatchPickedSkipped : public ::testing::TestWithParam<SkipCase> {};

// Images, clocks and IO controls are dropped: they reach neither the box nor the loose list.
TEST_P(HatchPickedSkipped, ContributesNothing) {
    Boundary b;
    TestSeg e(nullptr, {0, 0}, {1, 1}, GetParam().type);
    b.box.addEntityResolveHatch(&e, b.loose, true);
    EXPECT_EQ(b.box.count(), 0u);
    EXPECT_TRUE(b.loose.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HatchPickedSkipped,
    ::testing::Values(SkipCase{"image", DV2::EntityImage}, SkipCase{"clock", DV2::EntityClock},
                      SkipCase{"ioControl", DV2::EntityIOControl}),
    [](const ::testing::TestParamInfo<SkipCase>& i) { return std::string(i.param.name); });

// The combined entity is split: the circle is copied into the box, the open three-point list
// becomes a closed polyline child even with closing off, and the two-point list becomes one loose
// line from (5,5) to (6,5).
TEST(HatchPicked, CombinedEntityIsResolvedIntoItsParts) {
    DV_Combine cb;
    DV_Circle circle(nullptr, DV_CircleData({0, 0}, 2));
    cb.addEntity(&circle, false);
    cb.addPointList(DV_VectorSolutions({{0, 0}, {1, 0}, {1, 1}}), 1);  // open: closed here
    cb.addPointList(DV_VectorSolutions({{5, 5}, {6, 5}}), 1);          // a line: loose
    Boundary b;
    b.box.addEntityResolveHatch(&cb, b.loose, false);
    ASSERT_EQ(b.box.count(), 2u);
    EXPECT_EQ(b.box.entityAt(0)->entityType(), DV2::EntityCircle);
    auto* pl = dynamic_cast<DV_Polyline*>(b.box.entityAt(1));
    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->isClosed());
    EXPECT_EQ(pl->getParent(), &b.box);
    ASSERT_EQ(b.loose.size(), 1);
    EXPECT_TRUE(hasLine(b.loose, {5, 5}, {6, 5}));
}

// A text goes in whole, still holding its one glyph line, instead of being broken into leaves; the
// circle is copied, not moved.
TEST(HatchPicked, TextsAndOtherAtomsAreCopiedWhole) {
    Boundary b;
    TestText text;
    addLine(text, {0, 0}, {1, 0});
    DV_Circle circle(nullptr, DV_CircleData({0, 0}, 2));
    b.box.addEntityResolveHatch(&text, b.loose, true);
    b.box.addEntityResolveHatch(&circle, b.loose, true);
    EXPECT_TRUE(b.loose.isEmpty());
    ASSERT_EQ(b.box.count(), 2u);
    EXPECT_EQ(b.box.entityAt(0)->entityType(), DV2::EntityMText);
    EXPECT_EQ(b.box.entityAt(0)->count(), 1u);
    EXPECT_NE(b.box.entityAt(1), &circle);
}

// ---------------------------------------------------------------- inserts

TEST(HatchInsert, RectangleOfFourLinesIsAllLoose) {
    // Four lines meeting end to end form a rectangle, yet inside an insert all four go loose and
    // the box stays empty.
    TestGroup insert(nullptr, DV2::EntityInsert);
    addLine(insert, {0, 0}, {4, 0});
    addLine(insert, {4, 0}, {4, 3});
    addLine(insert, {4, 3}, {0, 3});
    addLine(insert, {0, 3}, {0, 0});
    Boundary b;
    b.box.resolveInsertForHatch(&insert, b.loose);
    EXPECT_EQ(b.box.count(), 0u);
    ASSERT_EQ(b.loose.size(), 4);
    EXPECT_TRUE(hasLine(b.loose, {0, 0}, {4, 0}));
    EXPECT_TRUE(hasLine(b.loose, {0, 3}, {0, 0}));
}

// The line from (-5,0) meets the radius-2 circle at (-2,0); besides the circle the box gets a
// zero-length piece at that point, while the whole line still goes loose.
TEST(HatchInsert, LineEndingOnACircleIsSplitAtItsEnd) {
    TestGroup insert(nullptr, DV2::EntityInsert);
    insert.addEntity(new DV_Circle(&insert, DV_CircleData({0, 0}, 2)));
    addLine(insert, {-5, 0}, {-2, 0});
    Boundary b;
    b.box.resolveInsertForHatch(&insert, b.loose);
    ASSERT_EQ(b.box.count(), 2u);
    EXPECT_EQ(b.box.entityAt(0)->entityType(), DV2::EntityCircle);
    EXPECT_EQ(b.box.entityAt(1)->startPoint(), DV_Vector(-2, 0));
    EXPECT_EQ(b.box.entityAt(1)->endPoint(), DV_Vector(-2, 0));
    ASSERT_EQ(b.loose.size(), 1);
    EXPECT_TRUE(hasLine(b.loose, {-5, 0}, {-2, 0}));
}

// The long line is cut at x = 0 and x = 10, where the verticals start on it; only the middle piece
// (0,0)-(10,0) joins the box, while the two tails and the three other lines go loose, 2 + 3 = 5.
TEST(HatchInsert, CrossingLineIsSplitIntoThree) {
    TestGroup insert(nullptr, DV2::EntityInsert);
    addLine(insert, {-5, 0}, {15, 0});  // both ends free
    addLine(insert, {0, 0}, {0, 10});   // starts on it
    addLine(insert, {10, 0}, {10, 10}); // starts on it
    addLine(insert, {0, 10}, {10, 10});
    Boundary b;
    b.box.resolveInsertForHatch(&insert, b.loose);
    EXPECT_TRUE(hasLine(children(b.box), {0, 0}, {10, 0}));
    EXPECT_TRUE(hasLine(b.loose, {-5, 0}, {0, 0}));
    EXPECT_TRUE(hasLine(b.loose, {10, 0}, {15, 0}));
    // The other three are linked at both ends and go loose whole.
    EXPECT_TRUE(hasLine(b.loose, {0, 0}, {0, 10}));
    EXPECT_EQ(b.loose.size(), 5);
    EXPECT_EQ(b.box.count(), 1u);
    for (DV_Entity* e : b.loose)
        EXPECT_EQ(e->getParent(), &b.box);
}

// Lines that touch nothing are not split, and both go loose.
TEST(HatchInsert, LoneDanglingLineStaysWhole) {
    TestGroup insert(nullptr, DV2::EntityInsert);
    addLine(insert, {0, 0}, {1, 0});
    addLine(insert, {5, 5}, {6, 6});
    Boundary b;
    b.box.resolveInsertForHatch(&insert, b.loose);
    EXPECT_EQ(b.box.count(), 0u);
    EXPECT_EQ(b.loose.size(), 2);
}

// The circle and the arc whose ends lie within 1e-6 of each other go into the box as closed
// shapes; the image is dropped.
TEST(HatchInsert, ClosedShapesAndNearlyFullArcsJoinTheBoundary) {
    TestGroup insert(nullptr, DV2::EntityInsert);
    insert.addEntity(new DV_Circle(&insert, DV_CircleData({20, 0}, 1)));
    // An arc of two segments whose ends meet: start (1,0), end within 1e-6.
    insert.addEntity(new TestSeg(&insert, {1, 0}, {1, 1e-6}, DV2::EntityArc));
    insert.addEntity(new TestSeg(&insert, {0, 0}, {1, 1}, DV2::EntityImage));
    Boundary b;
    b.box.resolveInsertForHatch(&insert, b.loose);
    EXPECT_EQ(b.box.count(), 2u);
    EXPECT_TRUE(b.loose.isEmpty());
}

// ---------------------------------------------------------------- leaves

TEST(HatchLeaves, OnlyVisibleUnlockedLeavesAlsoInsideTexts) {
    // The insert holds a shown, a hidden and a locked line, a nested container, an unlocked text
    // and a locked text.
    TestGroup insert(nullptr, DV2::EntityInsert);
    DV_Line* shown = addLine(insert, {0, 0}, {1, 0});
    DV_Line* hidden = addLine(insert, {0, 1}, {1, 1});
    hidden->setVisible(false);
    DV_Line* locked = addLine(insert, {0, 2}, {1, 2});
    locked->setLocked(true);
    auto* sub = new TestGroup(&insert, DV2::EntityContainer);
    insert.addEntity(sub);
    DV_Line* deep = addLine(*sub, {0, 3}, {1, 3});
    auto* text = new TestGroup(&insert, DV2::EntityMText);
    insert.addEntity(text);
    DV_Line* glyph = addLine(*text, {0, 4}, {1, 4});
    auto* lockedText = new TestGroup(&insert, DV2::EntityMText);
    insert.addEntity(lockedText);
    addLine(*lockedText, {0, 5}, {1, 5});
    // Locking the text leaves out its child as well, though the child itself is not locked.
    lockedText->setLocked(true);

    QList<DV_Entity*> leaves;
    DV_EntityContainer::collectVisibleLeaves(leaves, &insert);
    // Leaves come in insertion order, with the nested container and the unlocked text descended
    // into.
    EXPECT_EQ(leaves, (QList<DV_Entity*>{shown, deep, glyph}));

    DV_Line atom(DV_Vector(0, 0), DV_Vector(1, 1));
    leaves.clear();
    // A non-container passed in yields no leaves.
    DV_EntityContainer::collectVisibleLeaves(leaves, &atom);
    EXPECT_TRUE(leaves.isEmpty());
}

TEST(HatchLeaves, LeafCopiesBelongToTheBoundary) {
    TestGroup group;
    addLine(group, {0, 0}, {1, 0});
    auto* sub = new TestGroup(&group);
    group.addEntity(sub);
    addLine(*sub, {0, 1}, {1, 1});
    Boundary b;
    // The group yields copies of its two lines, including the one in the subgroup, and the single
    // line yields one copy of itself: three in all.
    b.box.addLeafCopies(&group);
    DV_Line atom(DV_Vector(5, 5), DV_Vector(6, 6));
    b.box.addLeafCopies(&atom);
    ASSERT_EQ(b.box.count(), 3u);
    for (DV_Entity* e : children(b.box)) {
        EXPECT_EQ(e->getParent(), &b.box);
        EXPECT_EQ(e->entityType(), DV2::EntityLine);
    }
    EXPECT_NE(b.box.entityAt(2), &atom);
    // The source group still holds its line and its subgroup.
    EXPECT_EQ(group.count(), 2u);
}

}  // namespace
