/*
 * Exercises DV_EntityContainer through the TestGroup, TestSeg and TestCircle fixtures. The areas
 * covered are ownership and deletion, adding, removing, inserting and reordering children, and
 * bounding boxes. Also covered are tree walks at each resolve level, lookup by id and name,
 * selection and pen index handed to children, cloning, transforms with their accumulated matrix,
 * area, sampling and the stream dump. Tracked counts destructor runs through a shared int so that
 * tests can tell how many children were deleted and when. addSeg makes the container the child's
 * parent and adds the child in one step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/engine/entity_fixture.h"

namespace {

const DV_Vector O(0, 0);

// A segment that reports its destruction.
class Tracked : public TestSeg {
public:
    // Always spans O to (1,1); deaths must outlive the object, since the destructor increments
    // through it.
    Tracked(DV_EntityContainer* p, int* deaths) : TestSeg(p, O, DV_Vector(1, 1)), deaths(deaths) {}
    ~Tracked() override { ++*deaths; }
    int* deaths;
};

// Returns the raw pointer for later checks; whether the container deletes the child depends on the
// group's ownership setting, as the next test shows.
TestSeg* addSeg(DV_EntityContainer& c, DV_Vector a, DV_Vector b, DV2::EntityType t = DV2::EntityLine) {
    auto* s = new TestSeg(&c, a, b, t);
    c.addEntity(s);
    return s;
}

// A non-owning group leaves its child alive at scope end, so the test deletes it itself. An owning
// group deletes every child, including one in undo state, giving 2.
TEST(Container, OwnershipDecidesWhoDeletes) {
    int deaths = 0;
    Tracked* kept = nullptr;
    {
        TestGroup notOwner(nullptr, DV2::EntityContainer, false);
        kept = new Tracked(&notOwner, &deaths);
        notOwner.addEntity(kept);
    }
    EXPECT_EQ(deaths, 0);
    delete kept;
    // Reset so that the second block counts only its own deletions.
    deaths = 0;
    {
        TestGroup owner;
        auto* undone = new Tracked(&owner, &deaths);
        owner.addEntity(undone);
        undone->setUndoState(true);
        owner.addEntity(new Tracked(&owner, &deaths));
    }
    EXPECT_EQ(deaths, 2);
}

// scaleBorders leaves the box at (20,20); seeing (2,2) afterwards shows that a failed removal of a
// non-child or of null still recomputes the box. It also deletes nothing.
TEST(Container, RemoveNonChildReturnsFalseAndStillRecomputesBox) {
    int deaths = 0;
    TestGroup g;
    addSeg(g, O, DV_Vector(2, 2));
    Tracked stranger(nullptr, &deaths);
    g.scaleBorders(O, DV_Vector(10, 10)); // make the box stale
    EXPECT_FALSE(g.removeEntity(&stranger));
    EXPECT_FALSE(g.removeEntity(nullptr));
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(g.getMax(), DV_Vector(2, 2));
}

TEST(Container, BulkRemovalDeletesEachListedChildOnce) {
    int deaths = 0;
    TestGroup g;
    auto* a = new Tracked(&g, &deaths);
    auto* b = new Tracked(&g, &deaths);
    auto* keep = addSeg(g, DV_Vector(5, 5), DV_Vector(6, 6));
    g.addEntity(a);
    g.addEntity(b);
    Tracked stranger(nullptr, &deaths);
    // a is listed twice, plus a non-child and null: only 2 removals count, each child is deleted
    // once, and the box is rebuilt from keep alone.
    EXPECT_EQ(g.removeEntities({a, b, a, &stranger, nullptr}), 2);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(g.getEntityList(), (std::vector<DV_Entity*>{keep}));
    EXPECT_EQ(g.getMin(), DV_Vector(5, 5));
}

TEST(Container, AddNullAndClearAndBoxes) {
    TestGroup g;
    // Null is ignored both when appended and when inserted.
    g.addEntity(nullptr);
    g.insertEntity(0, nullptr);
    EXPECT_EQ(g.count(), 0u);
    addSeg(g, DV_Vector(-1, -2), DV_Vector(3, 4));
    EXPECT_EQ(g.getMin(), DV_Vector(-1, -2));
    g.clear();
    // After clear the box is reset to an inverted sentinel, min 1e10 and max -1e10; a deep
    // recompute of the empty group then gives a zero box at the origin.
    EXPECT_EQ(g.getMin(), DV_Vector(1e10, 1e10));
    EXPECT_EQ(g.getMax(), DV_Vector(-1e10, -1e10));
    g.computeBoundsDeep();
    EXPECT_EQ(g.getMin(), O);
    EXPECT_EQ(g.getMax(), O);
}

// With its only child invisible, computeBounds includes nothing, so the box stays reset and
// reports invalid.
TEST(Container, InvisibleChildesLeaveResetBox) {
    TestGroup g;
    addSeg(g, O, DV_Vector(1, 1))->setVisible(false);
    g.computeBounds();
    EXPECT_FALSE(g.hasValidBounds());
}

// An index below 0 is clamped to the front and one past the end to the back, giving b, a, c;
// entityAt answers nullptr on either side of the range.
TEST(Container, InsertEntityClampsIndex) {
    TestGroup g;
    auto* a = addSeg(g, O, O);
    auto* b = new TestSeg(&g, O, O);
    auto* c = new TestSeg(&g, O, O);
    g.insertEntity(-3, b);
    g.insertEntity(99, c);
    EXPECT_EQ(g.entityAt(0), b);
    EXPECT_EQ(g.entityAt(1), a);
    EXPECT_EQ(g.entityAt(2), c);
    EXPECT_EQ(g.entityAt(3), nullptr);
    EXPECT_EQ(g.entityAt(-1), nullptr);
}

// [line, insert(two lines), polyline(two segments), empty group]
struct WalkTree {
    TestGroup root;
    TestSeg* line;
    TestGroup* insert;
    TestSeg *i1, *i2;
    TestGroup* poly;
    TestSeg *p1, *p2;
    TestGroup* empty;
    WalkTree() {
        line = addSeg(root, O, DV_Vector(1, 0));
        insert = new TestGroup(&root, DV2::EntityInsert);
        root.addEntity(insert);
        i1 = addSeg(*insert, O, DV_Vector(0, 1));
        i2 = addSeg(*insert, O, DV_Vector(0, 2));
        poly = new TestGroup(&root, DV2::EntityPolyline);
        root.addEntity(poly);
        p1 = addSeg(*poly, O, DV_Vector(3, 0));
        p2 = addSeg(*poly, DV_Vector(3, 0), DV_Vector(3, 3));
        empty = new TestGroup(&root);
        root.addEntity(empty);
    }
    // Collects the sequence from iterateFirst and iterateNext; the iteration position lives in
    // root, so a walk runs to its end before the next starts.
    std::vector<DV_Entity*> walk(DV2::ResolveLevel level) {
        std::vector<DV_Entity*> out;
        for (DV_Entity* e = root.iterateFirst(level); e; e = root.iterateNext(level))
            out.push_back(e);
        return out;
    }
};

TEST(Container, WalkDescendsByLevel) {
    WalkTree t;
    using V = std::vector<DV_Entity*>;
    // Polylines are descended into but inserts are not. ResolveAll descends both, and the empty
    // group contributes nothing at either level; ResolveNone lists only the four top-level
    // children.
    EXPECT_EQ(t.walk(DV2::ResolveAllButInserts), (V{t.line, t.insert, t.p1, t.p2}));
    EXPECT_EQ(t.walk(DV2::ResolveAll), (V{t.line, t.i1, t.i2, t.p1, t.p2}));
    EXPECT_EQ(t.walk(DV2::ResolveNone), (V{t.line, t.insert, t.poly, t.empty}));
    // With no level given, the backward walk stays at the top level: last is the empty group, the
    // one before it the polyline.
    EXPECT_EQ(t.root.iterateLast(), t.empty);
    EXPECT_EQ(t.root.iteratePrevious(), t.poly);
}

// Five thousand empty groups come before the only segment, and the walk must pass over all of them
// to reach it and then return null.
TEST(Container, WalkSkipsManyEmptyGroups) {
    TestGroup root;
    for (int i = 0; i < 5000; ++i)
        root.addEntity(new TestGroup(&root));
    auto* last = addSeg(root, O, O);
    EXPECT_EQ(root.iterateFirst(DV2::ResolveAll), last);
    EXPECT_EQ(root.iterateNext(DV2::ResolveAll), nullptr);
}

// index names the child at that original position, and the moved block lands before it. pastEnd:
// index 9 exceeds the 5 children, so 0 and 1 go to the end. beforeAnchor: 0 and 4 go before child
// 3, giving 1, 2, 0, 4, 3. anchorInList: the anchor is itself moved, and the block is expected at
// the front. An empty list changes nothing.
TEST(Container, MoveEntitiesBlock) {
    struct Case {
        const char* name;
        int index;
        std::vector<int> moved;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"pastEnd", 9, {0, 1}, {2, 3, 4, 0, 1}},
        {"anchorInList", 2, {2, 4}, {2, 4, 0, 1, 3}},
        {"beforeAnchor", 3, {0, 4}, {1, 2, 0, 4, 3}},
        {"front", 0, {3}, {3, 0, 1, 2, 4}},
        {"empty", 2, {}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        TestGroup g;
        std::vector<DV_Entity*> e;
        for (int i = 0; i < 5; ++i)
            e.push_back(addSeg(g, DV_Vector(i, 0), DV_Vector(i, 1)));
        QList<DV_Entity*> list;
        for (int i : c.moved)
            list.append(e[std::size_t(i)]);
        g.moveEntities(c.index, list);
        std::vector<DV_Entity*> want;
        for (int i : c.expected)
            want.push_back(e[std::size_t(i)]);
        EXPECT_EQ(g.getEntityList(), want) << c.name;
    }
}

TEST(Container, MoveSwapAndFind) {
    TestGroup g;
    auto* a = addSeg(g, O, O);
    auto* b = addSeg(g, O, O);
    auto* c = addSeg(g, O, O);
    TestSeg stranger(nullptr, O, O);
    // moveEntity places the first child before the second; a null target moves it to the end.
    EXPECT_TRUE(g.moveEntity(c, a));
    EXPECT_EQ(g.getEntityList(), (std::vector<DV_Entity*>{c, a, b}));
    EXPECT_TRUE(g.moveEntity(c, nullptr));
    EXPECT_EQ(g.lastEntity(), c);
    // Fails if either entity is not a child; moving a child onto itself succeeds and changes
    // nothing.
    EXPECT_FALSE(g.moveEntity(&stranger, a));
    EXPECT_FALSE(g.moveEntity(a, &stranger));
    EXPECT_TRUE(g.moveEntity(a, a));
    g.swapEntities(a, c);
    EXPECT_EQ(g.getEntityList(), (std::vector<DV_Entity*>{c, b, a}));
    // Swapping with a non-child leaves the order c, b, a untouched, so a is still found at 2.
    g.swapEntities(a, &stranger);
    EXPECT_EQ(g.findEntity(a), 2);
    EXPECT_EQ(g.findEntity(&stranger), -1);
    EXPECT_TRUE(g.moveEntityByIndex(2, 0));
    EXPECT_EQ(g.firstEntity(), a);
    // Destination 3 is past the last index of a three-child list, so the move is refused.
    EXPECT_FALSE(g.moveEntityByIndex(0, 3));
}

TEST(Container, FindByIdsAndNames) {
    TestGroup g;
    auto* a = addSeg(g, O, O);
    auto* b = new TestSeg(&g, O, O);
    // b is given a's id, so two children now share one entity id.
    b->assignEntityId(a->getEntityId());
    g.addEntity(b);
    a->setName("n");
    int idx = -1;
    // Before any undo, the lookup returns b and writes its index 1 rather than a's 0.
    EXPECT_EQ(g.findByEntityId(a->getEntityId(), false, &idx), b);
    EXPECT_EQ(idx, 1);
    // Once b is undone, the default lookup skips it and finds a; passing true or using the undone
    // lookup finds b again.
    b->setUndoState(true);
    EXPECT_EQ(g.findByEntityId(a->getEntityId()), a);
    EXPECT_EQ(g.findByEntityId(a->getEntityId(), true), b);
    EXPECT_EQ(g.findUndoneByEntityId(a->getEntityId()), b);
    EXPECT_EQ(g.findByName("n"), a);
    a->setLocked(true);
    // a is locked and b undone, so no child is editable.
    EXPECT_EQ(g.findEditableByEntityId(a->getEntityId()), nullptr);
    EXPECT_EQ(g.editableEntities().size(), 0);
}

TEST(Container, AddInPlaceTakesThePlaceOfTheUndoneOriginal) {
    TestGroup g;
    auto* first = addSeg(g, O, O);
    auto* old = addSeg(g, O, O);
    auto* last = addSeg(g, O, O);
    old->setUndoState(true);
    DV_Entity* replacement = old->clone();
    // The clone takes the undone original's position between first and last, and the original
    // moves to the end.
    g.addEntityInPlace(replacement);
    EXPECT_EQ(g.getEntityList(), (std::vector<DV_Entity*>{first, replacement, last, old}));
}

// A locked group refuses selection and flags no child. Unlocked, it selects only its visible
// children, and a toggle deselects them again.
TEST(Container, SelectingLockedGroupChangesNoChild) {
    TestGroup g;
    auto* a = addSeg(g, O, O);
    auto* hidden = addSeg(g, O, O);
    hidden->setVisible(false);
    g.setLocked(true);
    EXPECT_FALSE(g.setSelected(true));
    EXPECT_FALSE(a->getFlag(DV2::FlagSelected));
    g.setLocked(false);
    EXPECT_TRUE(g.setSelected(true));
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(hidden->getFlag(DV2::FlagSelected));
    EXPECT_TRUE(g.toggleSelected());
    EXPECT_FALSE(a->isSelected());
}

TEST(Container, PenIndexHandedDownAndInsertAnswersFirstChild) {
    TestGroup g;
    auto* a = addSeg(g, O, O);
    a->setPenIndex(3);
    // -1 leaves the child's 3 in place and the group reports 0, while 5 is handed down to the
    // child.
    g.setPenIndex(-1);
    EXPECT_EQ(a->penIndex(), 3);
    EXPECT_EQ(g.penIndex(), 0);
    g.setPenIndex(5);
    EXPECT_EQ(a->penIndex(), 5);

    TestGroup insert(nullptr, DV2::EntityInsert);
    insert.addEntity(new TestSeg(&insert, O, O));
    insert.firstEntity()->setPenIndex(3);
    // The base-class setter gives the insert itself pen 9, yet the insert reports its first
    // child's 3.
    insert.DV_Entity::setPenIndex(9);
    EXPECT_EQ(insert.penIndex(), 3);
}

// count sees three direct children, while countDeep counts the four leaf segments, the hidden one
// included. The expected length 7 is the two top-level segments, hidden one included, with nothing
// added by the sub group.
TEST(Container, CountsAndLengths) {
    TestGroup g;
    addSeg(g, O, DV_Vector(3, 0))->setSelected(true);
    addSeg(g, O, DV_Vector(4, 0))->setVisible(false);
    auto* sub = new TestGroup(&g);
    g.addEntity(sub);
    addSeg(*sub, O, DV_Vector(0, 2));
    addSeg(*sub, O, DV_Vector(0, 2), DV2::EntityImage);
    EXPECT_EQ(g.count(), 3u);
    EXPECT_EQ(g.countDeep(), 4u);
    EXPECT_DOUBLE_EQ(g.length(), 3.0 + 4.0);
    EXPECT_DOUBLE_EQ(g.selectedLength(), 3.0);
    EXPECT_EQ(g.countSelectedChildren(), 1u);
}

// The child flagged Flag1024 is not copied. The copied child is a new object whose parent is the
// clone and which keeps the original's entity id. The clone gets a new getId but keeps the entity
// id and the mark record settings.
TEST(Container, CloneCopiesChildrenAndDropsFlag1024) {
    TestGroup g;
    g.setName("grp");
    g.markRecordSettings().databaseFile = "db.sqlite";
    addSeg(g, O, DV_Vector(1, 0));
    addSeg(g, O, DV_Vector(2, 0))->setFlag(DV_Entity::Flag1024);
    std::unique_ptr<DV_EntityContainer> c(static_cast<DV_EntityContainer*>(g.clone()));
    ASSERT_EQ(c->count(), 1u);
    EXPECT_NE(c->firstEntity(), g.firstEntity());
    EXPECT_EQ(c->firstEntity()->getParent(), c.get());
    EXPECT_EQ(c->firstEntity()->getEntityId(), g.firstEntity()->getEntityId());
    EXPECT_NE(c->getId(), g.getId());
    EXPECT_EQ(c->getEntityId(), g.getEntityId());
    EXPECT_EQ(c->markRecordSettings().databaseFile, "db.sqlite");
    EXPECT_EQ(c->markRecordSettings().coverOldRecords, 1);
}

// setParent re-parents only children whose parent is some other group; children already pointing
// at g keep it.
TEST(Container, SetParentMovesForeignChildren) {
    TestGroup g, other, newParent;
    auto* own = addSeg(g, O, O);
    auto* foreign = new TestSeg(&other, O, O);
    g.addEntity(foreign);
    g.setParent(&newParent);
    EXPECT_EQ(g.getParent(), &newParent);
    EXPECT_EQ(own->getParent(), &g);
    EXPECT_EQ(foreign->getParent(), &newParent);
}

// Rotation, shift and mirror axis of 1e-11 and a unit scale each count as no change: the child and
// the identity matrix stay exactly as they were.
TEST(Container, TinyTransformsChangeNothing) {
    TestGroup g;
    auto* s = addSeg(g, DV_Vector(1, 0), DV_Vector(2, 0));
    g.rotate(O, 1e-11);
    g.scale(O, DV_Vector(1, 1));
    g.move(DV_Vector(1e-11, 0));
    g.mirror(O, DV_Vector(1e-11, 0));
    EXPECT_EQ(s->a, DV_Vector(1, 0));
    const double* m = g.getTransformMatrix();
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(m[1], 0.0);
    EXPECT_EQ(g.getTransformOffset().x, 0.0);
}

// setTransformAngle(pi/2) builds the matrix 0, -1, 1, 0. Rotating a group by the same angle
// accumulates the same matrix, moves (1,0) to (0,1), and updates the box to max y 2.
TEST(Container, TransformAngleAndAccumulatedRotation) {
    TestGroup g;
    g.setTransformAngle(M_PI / 2);
    const double* m = g.getTransformMatrix();
    EXPECT_NEAR(m[0], 0, 1e-12);
    EXPECT_NEAR(m[1], -1, 1e-12);
    EXPECT_NEAR(m[2], 1, 1e-12);
    EXPECT_NEAR(m[3], 0, 1e-12);
    EXPECT_NEAR(g.getTransformAngle(), M_PI / 2, 1e-12);

    TestGroup r;
    auto* s = addSeg(r, DV_Vector(1, 0), DV_Vector(2, 0));
    r.rotate(O, M_PI / 2);
    const double* n = r.getTransformMatrix();
    EXPECT_NEAR(n[0], 0, 1e-12);
    EXPECT_NEAR(n[1], -1, 1e-12);
    EXPECT_NEAR(n[2], 1, 1e-12);
    EXPECT_NEAR(s->a.y, 1, 1e-12);
    EXPECT_NEAR(r.getMax().y, 2, 1e-12);
}

// The move shifts the box by (10,0) and records 10 as offset. Mirroring x then turns 11..12 into
// -12..-11, and the box must be recomputed rather than mapped corner by corner.
TEST(Container, MoveAndScaleKeepBoxAndOffset) {
    TestGroup g;
    addSeg(g, DV_Vector(1, 1), DV_Vector(2, 3));
    g.move(DV_Vector(10, 0));
    EXPECT_EQ(g.getMin(), DV_Vector(11, 1));
    EXPECT_DOUBLE_EQ(g.getTransformOffset().x, 10.0);
    g.scale(O, DV_Vector(-1, 1)); // a negative factor must not leave min above max
    EXPECT_LE(g.getMin().x, g.getMax().x);
    EXPECT_EQ(g.getMin(), DV_Vector(-12, 1));
}

// Case 0: a clockwise unit square plus a radius 1 circle centred at (5,5), outside the square, so
// the areas add to 1 + pi. Case 1: a 10 x 10 square around the same circle, which counts as a
// hole, giving 100 - pi. Only s differs between cases.
TEST(Container, AreaAddsLoopsAndSubtractsHoles) {
    struct Case {
        const char* name;
        double circleX, circleR;
        double expected;
    };
    // unit square (0,0)-(1,1) drawn clockwise, or a 10x10 square when the circle is a hole
    const Case cases[] = {
        {"separate", 5.0, 1.0, 1.0 + M_PI},
        {"holeInSquare", 5.0, 1.0, 100.0 - M_PI},
    };
    for (int k = 0; k < 2; ++k) {
        const Case& c = cases[k];
        const double s = k == 0 ? 1.0 : 10.0;
        TestGroup g;
        addSeg(g, O, DV_Vector(0, s));
        addSeg(g, DV_Vector(0, s), DV_Vector(s, s));
        addSeg(g, DV_Vector(s, s), DV_Vector(s, 0));
        addSeg(g, DV_Vector(s, 0), O);
        g.addEntity(new TestCircle(&g, DV_Vector(c.circleX, 5.0), c.circleR));
        EXPECT_NEAR(g.areaContribution(), c.expected, 1e-9) << c.name;
    }
}

// Coordinates well past 10000 must still produce a box, and the hidden segment far to the left is
// left out of it.
TEST(Container, VisibleBoxWorksBeyondTenThousand) {
    TestGroup g;
    addSeg(g, DV_Vector(20000, 25000), DV_Vector(30000, 40000));
    addSeg(g, DV_Vector(-90000, 0), DV_Vector(-80000, 1))->setVisible(false);
    const auto box = g.visibleBox();
    EXPECT_EQ(box[0], DV_Vector(20000, 25000));
    EXPECT_EQ(box[1], DV_Vector(30000, 40000));
}

// The list order is reversed and so is each child: a now starts at (1,0).
TEST(Container, ReverseDirectionReversesOrderAndChildren) {
    TestGroup g;
    auto* a = addSeg(g, O, DV_Vector(1, 0));
    auto* b = addSeg(g, DV_Vector(1, 0), DV_Vector(2, 0));
    g.reverseDirection();
    EXPECT_EQ(g.firstEntity(), b);
    EXPECT_EQ(a->a, DV_Vector(1, 0));
}

// The visible 2-long segment sampled every 1.0 gives 3 points, the hidden one adds none; a step of
// 0 or NaN yields nothing rather than looping.
TEST(Container, SamplingConcatenatesVisibleChildrenAndGuardsStep) {
    TestGroup g;
    addSeg(g, O, DV_Vector(2, 0));
    addSeg(g, O, DV_Vector(5, 0))->setVisible(false);
    EXPECT_EQ(g.samplePoints(1.0, false).size(), 3u);
    EXPECT_TRUE(g.samplePoints(0.0, false).empty());
    EXPECT_TRUE(g.samplePoints(std::nan(""), false).empty());
}

// Each nesting level adds two spaces of indent before the container header, and leaf children
// print as entity records.
TEST(Container, DumpNestsContainers) {
    TestGroup g;
    auto* sub = new TestGroup(&g);
    g.addEntity(sub);
    addSeg(*sub, O, O);
    std::ostringstream os;
    os << g;
    const std::string t = os.str();
    EXPECT_NE(t.find("  EntityContainer[" + std::to_string(g.getId()) + "]: \n"), std::string::npos);
    EXPECT_NE(t.find("    EntityContainer[" + std::to_string(sub->getId()) + "]: \n"), std::string::npos);
    EXPECT_NE(t.find("{Entity id: "), std::string::npos);
}

} // namespace
