// Group operations that hand work down to the children: offset with split contours, the
// shear kept in the accumulated transform, and visibility in a view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "tests/engine/draw_fakes.h"
#include "tests/engine/entity_fixture.h"

namespace {

// Vertices are added in the given order; closed is set only after all of them are in.
DV_Polyline* makeChain(DV_EntityContainer* parent, const std::vector<DV_Vector>& pts, bool closed) {
    auto* p = new DV_Polyline(parent);
    for (const DV_Vector& v : pts)
        p->addVertex(v);
    if (closed)
        p->setClosed(true);
    return p;
}

// Two 10 x 10 rooms joined by a corridor 1 wide: shrinking by 1 closes the corridor and
// leaves two 8 x 8 rooms.
DV_Polyline* rooms(DV_EntityContainer* parent) {
    // Twelve vertices: the left room spans x 0..10, the right room 11..21, and the corridor
    // between them x 10..11 at y 4.5..5.5.
    return makeChain(parent,
                     {{0, 0}, {10, 0}, {10, 4.5}, {11, 4.5}, {11, 0}, {21, 0}, {21, 10}, {11, 10},
                      {11, 5.5}, {10, 5.5}, {10, 10}, {0, 10}},
                     true);
}

// A 10 x 10 room shrunk by 1 on every side must be a polyline with an 8 x 8 box whose bottom is at
// y 1 and whose left edge is given.
void expectRoom(const DV_Entity* e, double left, const char* what) {
    ASSERT_NE(e, nullptr) << what;
    EXPECT_EQ(e->entityType(), DV2::EntityPolyline) << what;
    EXPECT_NEAR(e->getMin().x, left, 1e-6) << what;
    EXPECT_NEAR(e->getMin().y, 1.0, 1e-6) << what;
    EXPECT_NEAR(e->getMax().x - e->getMin().x, 8.0, 1e-6) << what;
    EXPECT_NEAR(e->getMax().y - e->getMin().y, 8.0, 1e-6) << what;
}

// A child whose offset adds a sibling to its own parent, as a child that rebuilds itself may.
class GrowingSeg : public TestSeg {
public:
    using TestSeg::TestSeg;
    // Each call appends a new sibling to the parent that is walking its children, and records it
    // so that the test can find it in the list afterwards.
    bool offset(const DV_Vector&, double) override {
        ++offsets;
        auto* sibling = new TestSeg(m_parent, DV_Vector(0, 0), DV_Vector(1, 0));
        m_parent->addEntity(sibling);
        added.push_back(sibling);
        return true;
    }
    int offsets = 0;
    std::vector<DV_Entity*> added;
};

class CountingSeg : public TestSeg {
public:
    using TestSeg::TestSeg;
    // Counts calls and changes nothing, so a test can check each child was offset exactly once.
    bool offset(const DV_Vector&, double) override {
        ++offsets;
        return true;
    }
    int offsets = 0;
};

} // namespace

// ---- offset ----

TEST(ContainerOffset, SplitPolylineIsReplacedByEveryContourInItsPlace) {
    TestGroup group;
    auto* before = new CountingSeg(&group, DV_Vector(-5, 0), DV_Vector(-4, 0));
    group.addEntity(before);
    group.addEntity(rooms(&group));
    auto* after = new CountingSeg(&group, DV_Vector(30, 0), DV_Vector(31, 0));
    group.addEntity(after);

    // The rooms polyline at index 1 must be replaced by two contours at indices 1 and 2, with its
    // neighbours keeping their places.
    EXPECT_TRUE(group.offset(DV_Vector(5, 5), 1.0));

    ASSERT_EQ(group.count(), 4u);
    EXPECT_EQ(group.entityAt(0), before);
    EXPECT_EQ(group.entityAt(3), after);
    // The order of the two contours is not fixed, so the lower left edge is taken as the left room
    // (0..10 shrunk to 1..9) and the higher as the right room (11..21 to 12..20).
    const double left1 = std::min(group.entityAt(1)->getMin().x, group.entityAt(2)->getMin().x);
    const double left2 = std::max(group.entityAt(1)->getMin().x, group.entityAt(2)->getMin().x);
    expectRoom(group.entityAt(1)->getMin().x == left1 ? group.entityAt(1) : group.entityAt(2), 1.0, "left");
    expectRoom(group.entityAt(1)->getMin().x == left2 ? group.entityAt(1) : group.entityAt(2), 12.0, "right");
    EXPECT_EQ(group.entityAt(1)->getParent(), &group);
    EXPECT_EQ(group.entityAt(2)->getParent(), &group);
    EXPECT_EQ(before->offsets, 1);
    EXPECT_EQ(after->offsets, 1);
    // The group's box follows its new children.
    EXPECT_NEAR(group.getMax().x, 31.0, 1e-9);
}

TEST(ContainerOffset, SingleContourKeepsThePolylineItself) {
    TestGroup group;
    DV_Polyline* square = makeChain(&group, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    group.addEntity(square);
    // One resulting contour means the same object stays in the list, shrunk from 0..10 to 1..9.
    EXPECT_TRUE(group.offset(DV_Vector(50, 50), 1.0));
    ASSERT_EQ(group.count(), 1u);
    EXPECT_EQ(group.entityAt(0), square);
    EXPECT_NEAR(square->getMin().x, 1.0, 1e-6);
    EXPECT_NEAR(square->getMax().x, 9.0, 1e-6);
}

TEST(ContainerOffset, GroupWithoutOwnershipDropsButKeepsTheSplitPolyline) {
    TestGroup group(nullptr, DV2::EntityContainer, false);
    std::unique_ptr<DV_Polyline> original(rooms(nullptr));
    group.addEntity(original.get());
    // A non-owning group drops the original from its list without deleting it; the unique_ptr
    // frees it at scope end.
    EXPECT_TRUE(group.offset(DV_Vector(5, 5), 1.0));
    ASSERT_EQ(group.count(), 2u);
    EXPECT_EQ(group.findEntity(original.get()), -1);
    EXPECT_EQ(original->count(), 12u); // untouched and still alive
    // Each piece is a new object distinct from the original.
    for (DV_Entity* piece : group.childrenAsList()) {
        EXPECT_NE(piece, original.get());
        delete piece; // the caller owns the contours of a group that owns nothing
    }
}

TEST(ContainerOffset, ChildrenAddedDuringTheOffsetAreNotWalked) {
    TestGroup group;
    auto* grower = new GrowingSeg(&group, DV_Vector(0, 0), DV_Vector(1, 0));
    group.addEntity(grower);
    // Eight children fill the list's storage exactly: the sibling makes it move.
    std::vector<CountingSeg*> others;
    // One grower plus seven counters make eight children before the walk.
    for (int i = 0; i < 7; ++i) {
        others.push_back(new CountingSeg(&group, DV_Vector(i, 1), DV_Vector(i, 2)));
        group.addEntity(others.back());
    }
    EXPECT_TRUE(group.offset(DV_Vector(0, 0), 1.0));
    // Each child present at the start is offset once, and the sibling added mid-walk ends up last,
    // giving nine children.
    EXPECT_EQ(grower->offsets, 1);
    for (CountingSeg* s : others)
        EXPECT_EQ(s->offsets, 1);
    ASSERT_EQ(grower->added.size(), 1u);
    EXPECT_EQ(group.count(), 9u);
    EXPECT_EQ(group.lastEntity(), grower->added.front());
}

// ---- shear ----

struct ShearCase {
    const char* name;
    DV_Vector base;
    double angleX, angleY;
};

class ContainerShear : public ::testing::TestWithParam<ShearCase> {};

TEST_P(ContainerShear, TransformMovesPointsWhereTheChildrenWent) {
    const ShearCase& c = GetParam();
    TestGroup group;
    const DV_Vector a(1, 2), b(-3, 4);
    auto* line = new DV_Line(&group, a, b);
    group.addEntity(line);
    group.move(DV_Vector(0.5, -0.25)); // a transform that is not the identity to start from
    // Positions after the move but before the shear, used for the tangent check below.
    const DV_Vector a0 = line->startPoint(), b0 = line->endPoint();
    group.shear(c.base, c.angleX, c.angleY);

    // The kept transform maps the original points onto the sheared children.
    const double* m = group.getTransformMatrix();
    const DV_Vector off = group.getTransformOffset();
    // Applies the kept matrix row by row plus the offset to the points as first built, so the
    // result must include both the earlier move and the shear.
    auto map = [&](const DV_Vector& p) {
        return DV_Vector(m[0] * p.x + m[1] * p.y + off.x, m[2] * p.x + m[3] * p.y + off.y);
    };
    EXPECT_NEAR(map(a).x, line->startPoint().x, 1e-9) << c.name;
    EXPECT_NEAR(map(a).y, line->startPoint().y, 1e-9) << c.name;
    EXPECT_NEAR(map(b).x, line->endPoint().x, 1e-9) << c.name;
    EXPECT_NEAR(map(b).y, line->endPoint().y, 1e-9) << c.name;
    // and the children moved by the tangents of the angles
    EXPECT_NEAR(line->startPoint().x, a0.x + std::tan(c.angleX) * (a0.y - c.base.y), 1e-9) << c.name;
    EXPECT_NEAR(line->endPoint().y, b0.y + std::tan(c.angleY) * (b0.x - c.base.x), 1e-9) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerShear,
    ::testing::Values(ShearCase{"alongX", DV_Vector(0, 0), 0.5, 0.0},
                      ShearCase{"alongY", DV_Vector(0, 0), 0.0, -0.7},
                      ShearCase{"bothAboutABase", DV_Vector(2, -1), 0.3, 0.4},
                      ShearCase{"steep", DV_Vector(-1, 3), 1.3, 0.0}),
    [](const ::testing::TestParamInfo<ShearCase>& info) { return std::string(info.param.name); });

TEST(ContainerShearTolerance, AnglesWithinToleranceChangeNothing) {
    TestGroup group;
    group.addEntity(new DV_Line(&group, DV_Vector(0, 0), DV_Vector(0, 2)));
    // Angles of magnitude 1e-11 count as no shear, so the matrix stays the exact identity.
    group.shear(DV_Vector(0, 0), 1e-11, -1e-11);
    const double* m = group.getTransformMatrix();
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(m[1], 0.0);
    EXPECT_EQ(m[2], 0.0);
    EXPECT_EQ(m[3], 1.0);
}

// ---- visibility in a view ----

namespace {

// A view whose visible window is (0, 0) - (10, 10).
struct WindowHook {
    // The view is a function-local static shared by every test, and each test that builds a hook
    // resets its window to (0,0)-(10,10).
    WindowHook() { view().setWindow(DV_Vector(0, 0), DV_Vector(10, 10)); }
    static FakeView& view() {
        static FakeView v;
        return v;
    }
};

DV_ViewPort* someView() { return &WindowHook::view(); }

} // namespace

struct GroupViewCase {
    const char* name;
    std::vector<std::pair<DV_Vector, DV_Vector>> lines;
    bool visible;
};

class GroupInView : public ::testing::TestWithParam<GroupViewCase> {};

// The box is computed before the query, and a null view is never visible whatever the box.
TEST_P(GroupInView, ShowsWhenItsBoxMeetsTheWindow) {
    WindowHook hook;
    const GroupViewCase& c = GetParam();
    TestGroup group;
    for (const auto& l : c.lines)
        group.addEntity(new DV_Line(&group, l.first, l.second));
    group.computeBounds();
    EXPECT_EQ(group.isVisibleInView(someView()), c.visible) << c.name;
    EXPECT_FALSE(group.isVisibleInView(nullptr)) << c.name;
}

// frameAroundTheWindow: the box -50..50 covers the window, so the group shows even though no child
// end lies inside it. touchesTheEdge: x = 10 on the border counts. rightOfIt starts at x 11 and
// belowIt ends at y -1, both outside. An empty group has no box and never shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupInView,
    ::testing::Values(
        // a frame around the whole window: no child end lies in it, the box covers it
        GroupViewCase{"frameAroundTheWindow",
                      {{{-50, -50}, {50, -50}}, {{50, -50}, {50, 50}}, {{50, 50}, {-50, 50}}, {{-50, 50}, {-50, -50}}},
                      true},
        GroupViewCase{"inside", {{{2, 2}, {3, 3}}}, true},
        GroupViewCase{"overlapsOneCorner", {{{8, 8}, {20, 20}}}, true},
        GroupViewCase{"touchesTheEdge", {{{10, 3}, {20, 3}}}, true},
        GroupViewCase{"rightOfIt", {{{11, 0}, {20, 10}}}, false},
        GroupViewCase{"belowIt", {{{0, -5}, {10, -1}}}, false},
        GroupViewCase{"empty", {}, false}),
    [](const ::testing::TestParamInfo<GroupViewCase>& info) { return std::string(info.param.name); });

// A point list framing the window shows, points from (20,20) to (30,30) lie beyond it and do not,
// and an empty combine never shows.
TEST(CombineInView, ShowsWhenItsBoxMeetsTheWindow) {
    WindowHook hook;
    DV_Combine around;
    around.addPointList(DV_VectorSolutions({DV_Vector(-20, -20), DV_Vector(30, -20), DV_Vector(30, 30),
                                            DV_Vector(-20, 30), DV_Vector(-20, -20)}),
                        0);
    EXPECT_TRUE(around.isVisibleInView(someView()));
    DV_Combine far;
    far.addPointList(DV_VectorSolutions({DV_Vector(20, 20), DV_Vector(30, 30)}), 0);
    EXPECT_FALSE(far.isVisibleInView(someView()));
    DV_Combine empty;
    EXPECT_FALSE(empty.isVisibleInView(someView()));
}

// Unlike the group framing the window above, a polyline ring around it is not visible because none
// of its ends or edges lie in the window. A line from (5,5) to (50,5) has an end inside and shows.
TEST(PolylineInView, KeepsTheEntityRuleOfEndsAndCrossings) {
    WindowHook hook;
    TestGroup group;
    // A closed ring around the window: nothing of it lies in the window.
    DV_Polyline* ring = makeChain(&group, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, true);
    group.addEntity(ring);
    EXPECT_FALSE(ring->isVisibleInView(someView()));
    DV_Polyline* through = makeChain(&group, {{5, 5}, {50, 5}}, false);
    group.addEntity(through);
    EXPECT_TRUE(through->isVisibleInView(someView()));
}
