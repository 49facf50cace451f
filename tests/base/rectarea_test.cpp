/*
 * Tests NQ_RectArea, a box held as a minimum and a maximum corner with x, y and z, and the mapping
 * from paper-format numbers to Qt page size ids. The checks cover overlap and containment with
 * tolerances, construction from corners, size, centre or QRectF, measures and corner lists,
 * merging, growing, moving, transforming, dragging a corner with or without a fixed aspect ratio,
 * and the stream text. Several constructors keep the corners in the order given, so the tests also
 * check unordered boxes.
 */
#include <sstream>
#include <string>

#include <QRectF>
#include <QTransform>
#include <gtest/gtest.h>

#include "engine/base/dv_pagesize.h"
#include "engine/base/nq_rectarea.h"

namespace {

// Compares all three coordinates within eps and requires the same valid flag.
void expectNear(const DV_Vector& actual, const DV_Vector& expected, double eps = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
    EXPECT_EQ(actual.valid, expected.valid);
}

void expectArea(const NQ_RectArea& a, const DV_Vector& lo, const DV_Vector& hi) {
    expectNear(a.getMinimum(), lo);
    expectNear(a.getMaximum(), hi);
}

// Shared boxes: r0 is the unit square, r1 is r0 shifted by half, r2 touches r1 only at the corner
// (1.5,1.5), and r3 is a strip from y 1 to 1.5 that also reaches (1.5,1.5). r0 and r2 have a gap
// between them.
const NQ_RectArea r0({0, 0}, {1, 1});
const NQ_RectArea r1({0.5, 0.5}, {1.5, 1.5});
const NQ_RectArea r2({1.5, 1.5}, {2.5, 2.5});
const NQ_RectArea r3({0, 1}, {1.5, 1.5});

struct IntersectCase {
    const char* name;
    NQ_RectArea a, b;
    bool hit;
};

class RectIntersects : public ::testing::TestWithParam<IntersectCase> {};

// intersects must give the same answer in both orders, and separated2D must give the opposite.
// Touching at a corner counts as intersecting.
TEST_P(RectIntersects, BothOrders) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a.intersects(c.b), c.hit);
    EXPECT_EQ(c.b.intersects(c.a), c.hit);
    EXPECT_EQ(c.a.separated2D(c.b), !c.hit);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectIntersects,
                         ::testing::Values(IntersectCase{"overlap", r0, r1, true},
                                           IntersectCase{"touchAtCorner", r1, r2, true},
                                           IntersectCase{"r2r3", r2, r3, true},
                                           IntersectCase{"apart", r0, r2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectArea, IntersectsWithTolerance) {
    // The gap between a and b is 0.05, so a tolerance of 0.1 bridges it.
    const NQ_RectArea a({0, 0}, {1, 1}), b({1.05, 0}, {2, 1});
    EXPECT_FALSE(a.intersects(b));
    EXPECT_TRUE(a.intersects(b, 0.1));
}

TEST(RectArea, InArea) {
    EXPECT_TRUE(r0.inArea({0.1, 0.1}));
    EXPECT_TRUE(r0.inArea({0.5, 0.5}, 0));
    EXPECT_FALSE(r0.inArea({1.1, 1.1}));
    EXPECT_FALSE(r0.inArea({-1.1, -1.1}));
    // (1.1,1.1) is about 0.1 outside r0. The extra 1e-12 covers the rounding in 1.1 - 1, which
    // comes out slightly above 0.1.
    EXPECT_TRUE(r0.inArea({1.1, 1.1}, 0.1 + 1e-12));
}

TEST(RectArea, Intersection) {
    // No overlap gives a zero box at the origin, not emptyArea. The third check uses a 0.01-wide
    // overlap, which is thinner than the 0.05 tolerance.
    const NQ_RectArea none = r0.intersection(r2, 1e-10);
    expectArea(none, {0, 0}, {0, 0});
    expectArea(r0.intersection(r1, 1e-10), {0.5, 0.5}, {1, 1});
    // A sliver thinner than the tolerance does not count.
    expectArea(r0.intersection(NQ_RectArea({0.99, 0}, {2, 1}), 0.05), {0, 0}, {0, 0});
}

TEST(RectArea, Construction) {
    expectArea(NQ_RectArea(), {0, 0, 0, true}, {0, 0, 0, true});
    // Corners given as vectors are sorted per axis, while the four-number constructor keeps (3,1)
    // as minimum and (1,4) as maximum. A corner plus width and height extends from that corner; a
    // negative width reaches left. A single size adds and subtracts it around the point, so -0.5
    // gives reversed corners. A QRectF with negative width is normalised.
    expectArea(NQ_RectArea({3, 1, 7}, {1, 4, 9}), {1, 1}, {3, 4});
    expectArea(NQ_RectArea(3, 1, 1, 4), {3, 1}, {1, 4});
    expectArea(NQ_RectArea({1, 1}, 2.0, 3.0), {1, 1}, {3, 4});
    expectArea(NQ_RectArea({1, 1}, -2.0, 3.0), {-1, 1}, {1, 4});
    expectArea(NQ_RectArea({1, 1}, 0.5), {0.5, 0.5}, {1.5, 1.5});
    expectArea(NQ_RectArea({1, 1}, -0.5), {1.5, 1.5}, {0.5, 0.5});
    expectArea(NQ_RectArea::fromCenter({1, 1}, 4, 2), {-1, 0}, {3, 2});
    expectArea(NQ_RectArea(QRectF(5, 6, -2, 3)), {3, 6}, {5, 9});
    // emptyArea has invalid corners and is itself invalid.
    const NQ_RectArea e = NQ_RectArea::emptyArea();
    expectArea(e, DV_Vector(false), DV_Vector(false));
    EXPECT_FALSE(e.isValid());
}

TEST(RectArea, CornersAndMeasures) {
    const NQ_RectArea a(4, 5, 1, 1);  // deliberately unordered
    // Stored minimum (4,5) and maximum (1,1). The ordered corners are lowerLeft (1,1) and
    // upperRight (4,5), and upperLeft is (4,1). Signed measures are maximum minus minimum (-3 and
    // -4), width and height are the absolute values, and the area is 3*4 = 12.
    expectNear(a.lowerLeft(), {1, 1});
    expectNear(a.upperRight(), {4, 5});
    expectNear(a.upperLeft(), {4, 1});
    EXPECT_DOUBLE_EQ(a.width(), 3);
    EXPECT_DOUBLE_EQ(a.height(), 4);
    EXPECT_DOUBLE_EQ(a.signedWidth(), -3);
    EXPECT_DOUBLE_EQ(a.signedHeight(), -4);
    EXPECT_DOUBLE_EQ(a.area(), 12);
    expectNear(a.center(), {2.5, 3});
    expectNear(a.dimensions(), {-3, -4});
    expectNear(a.widthVector(), {-3, 0});
    expectNear(a.heightVector(), {0, -4});

    const NQ_RectArea b({0, 0}, {2, 1});
    // vertices and cornerSet both start at the minimum and go (0,0), (2,0), (2,1), (0,1).
    const auto v = b.vertices();
    ASSERT_EQ(v.size(), 4u);
    expectNear(v[1], {2, 0});
    expectNear(v[3], {0, 1});
    const auto cs = b.cornerSet();
    expectNear(cs[0], {0, 0});
    expectNear(cs[1], {2, 0});
    expectNear(cs[2], {2, 1});
    expectNear(cs[3], {0, 1});
    NQ_RectArea box = b;
    box.setMinimum({0, 0, -1});
    box.setMaximum({2, 1, 3});
    // boxVertices gives 8 corners. bv[2] and bv[6] share x and y and differ only in z, at -1 and
    // 3.
    const auto bv = box.boxVertices();
    ASSERT_EQ(bv.size(), 8u);
    expectNear(bv[2], {2, 1, -1});
    expectNear(bv[6], {2, 1, 3});
    EXPECT_EQ(b.toQRectF(), QRectF(0, 0, 2, 1));
}

TEST(RectArea, Containment) {
    // The box's z range is 0, so a point with z 0.1 is outside. Unordered corners still contain
    // points between them.
    EXPECT_TRUE(r0.contains(DV_Vector(1, 1)));
    EXPECT_FALSE(r0.contains(DV_Vector(1, 1, 0.1)));
    EXPECT_TRUE(NQ_RectArea(1, 1, 0, 0).contains(DV_Vector(0.5, 0.5)));  // unordered corners
    EXPECT_TRUE(r1.contains(NQ_RectArea({1, 1}, {1.5, 1.2})));
    EXPECT_FALSE(r1.contains(r0));
    EXPECT_TRUE(NQ_RectArea({0.2, 0.2}, {0.8, 0.8}).isInside(r0));
    EXPECT_FALSE(r1.isInside(r0));
    // countCornersInside counts this box's corners lying in the other box, boundary included. Only
    // r1's (0.5,0.5) is in r0, and r3's (1.5,1) and (1.5,1.5) lie on r1's edge.
    EXPECT_EQ(r1.countCornersInside(r0), 1);
    EXPECT_EQ(r0.countCornersInside(r0), 4);
    EXPECT_EQ(r2.countCornersInside(r0), 0);
    EXPECT_EQ(r3.countCornersInside(r1), 2);
}

TEST(RectArea, Overlap3D) {
    // The z ranges [0,1] and [2,3] do not overlap, so the boxes are separated in 3D even though
    // they overlap in 2D. Moving b's minimum z to 1 makes them touch, which counts as overlapping.
    NQ_RectArea a({0, 0}, {1, 1});
    a.setMaximum({1, 1, 1});
    NQ_RectArea b({0.5, 0.5}, {2, 2});
    b.setMinimum({0.5, 0.5, 2});
    b.setMaximum({2, 2, 3});
    EXPECT_FALSE(a.overlaps3D(b));
    EXPECT_TRUE(a.separated3D(b));
    EXPECT_FALSE(a.separated2D(b));
    b.setMinimum({0.5, 0.5, 1});  // touching in z
    EXPECT_TRUE(a.overlaps3D(b));
}

TEST(RectArea, Equality) {
    // == accepts a difference of 1e-6, while equals2D accepts 1e-10 but not 1e-6. Two empty areas
    // are not == but are equals2D.
    EXPECT_TRUE(r0 == NQ_RectArea({0, 0}, {1.000001, 1}));
    EXPECT_FALSE(r0.equals2D(NQ_RectArea({0, 0}, {1.000001, 1})));
    EXPECT_TRUE(r0.equals2D(NQ_RectArea({0, 0}, {1 + 1e-10, 1})));
    NQ_RectArea deep = r0;
    deep.setMaximum({1, 1, 1});
    EXPECT_TRUE(r0.equals2D(deep));
    EXPECT_FALSE(r0.equals3D(deep));
    EXPECT_FALSE(NQ_RectArea::emptyArea() == NQ_RectArea::emptyArea());
    EXPECT_TRUE(NQ_RectArea::emptyArea().equals2D(NQ_RectArea::emptyArea()));
}

TEST(RectArea, MergeAreas) {
    NQ_RectArea e = NQ_RectArea::emptyArea();
    // Merging into an empty area gives the other box.
    e.merge(r1);
    EXPECT_TRUE(e.equals3D(r1));

    NQ_RectArea a = r0;
    NQ_RectArea bad = r2;
    // A box whose maximum x is 1e13 is not merged, and neither is an empty area.
    bad.setMaximum({1e13, 3});
    a.merge(bad);
    EXPECT_TRUE(a.equals3D(r0));
    a.merge(NQ_RectArea::emptyArea());
    EXPECT_TRUE(a.equals3D(r0));

    a.merge(r2);
    expectArea(a, {0, 0}, {2.5, 2.5});

    NQ_RectArea list = NQ_RectArea::emptyArea();
    // The list merge returns 3 for the three boxes given, even though bad is not merged.
    EXPECT_EQ(list.merge(std::vector<NQ_RectArea>{r0, bad, r2}), 3u);
    expectArea(list, {0, 0}, {2.5, 2.5});

    expectArea(r0.merged(r2), {0, 0}, {2.5, 2.5});
    expectArea(r0.merged(DV_Vector(-1, 3)), {-1, 0}, {1, 3});
}

TEST(RectArea, MergePoints) {
    NQ_RectArea a = NQ_RectArea::emptyArea();
    a.merge(DV_Vector(2, 3));
    expectArea(a, {2, 3}, {2, 3});
    a.merge(DV_Vector(-1, 5));
    expectArea(a, {-1, 3}, {2, 5});
    // An invalid point must not stretch the box toward the origin.
    a.merge(DV_Vector(false));  // no point: no growth toward the origin
    expectArea(a, {-1, 3}, {2, 5});
}

TEST(RectArea, GrowAndMove) {
    NQ_RectArea a(2, 2, 0, 0);
    // grow(1) on corners (2,2) and (0,0) gives ordered corners with z from -1 to 1, so it also
    // grows z. grow2D uses separate x and y amounts, a negative grown() shrinks the box, and move
    // shifts both corners.
    a.grow(1);
    expectArea(a, {-1, -1, -1}, {3, 3, 1});
    NQ_RectArea b(0, 0, 2, 2);
    b.grow2D(1, 0.5);
    expectArea(b, {-1, -0.5}, {3, 2.5});
    expectArea(NQ_RectArea(0, 0, 2, 2).grown(-0.5), {0.5, 0.5}, {1.5, 1.5});
    b.move({1, 1});
    expectArea(b, {0, 0.5}, {4, 3.5});
}

TEST(RectArea, TransformBoundsMappedVertices) {
    NQ_RectArea a(0, 0, 2, 1);
    QTransform t;
    t.rotate(90);
    // A quarter turn maps corner (2,1) to (-1,2); the result is the bounding box of the mapped
    // vertices.
    a.transform(t);
    expectArea(a, {-1, 0}, {0, 2});
}

// The corner to drag, where it goes, whether the aspect ratio is kept, and the expected minimum
// and maximum afterwards.
struct DragCase {
    const char* name;
    DV_Vector corner, target;
    bool keepRatio;
    DV_Vector lo, hi;
};

class RectDragCorner : public ::testing::TestWithParam<DragCase> {};

TEST_P(RectDragCorner, MovesCornerKeepsOpposite) {
    const auto& c = GetParam();
    NQ_RectArea a(0, 0, 4, 2);
    // The opposite corner stays fixed. With keepRatio, the 2:1 box becomes the larger of the two
    // boxes the target allows. Dragging (4,2) to (8,3) gives width 8 and height 4. Dragging (0,2)
    // to (2,3) gives width 2 or height 3, and height 3 needs width 6, so the box runs from -2 to
    // 4.
    ASSERT_TRUE(a.dragCorner(c.corner, c.target, c.keepRatio));
    expectArea(a, c.lo, c.hi);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectDragCorner,
    ::testing::Values(DragCase{"max", {4, 2}, {6, 3}, false, {0, 0}, {6, 3}},
                      DragCase{"min", {0, 0}, {-2, 1}, false, {-2, 1}, {4, 2}},
                      DragCase{"lowerRight", {4, 0}, {5, -1}, false, {0, -1}, {5, 2}},
                      DragCase{"upperLeft", {0, 2}, {1, 4}, false, {1, 0}, {4, 4}},
                      DragCase{"maxKeepRatio", {4, 2}, {8, 3}, true, {0, 0}, {8, 4}},
                      DragCase{"upperLeftKeepRatio", {0, 2}, {2, 3}, true, {-2, 0}, {4, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectArea, DragUnknownCornerChangesNothing) {
    NQ_RectArea a(0, 0, 4, 2);
    // A point that is not a corner, or an invalid corner, makes dragCorner return false and leaves
    // the box as it was.
    EXPECT_FALSE(a.dragCorner({2, 2}, {5, 5}, false));
    EXPECT_FALSE(a.dragCorner({4, 2, 0, false}, {5, 5}, false));
    expectArea(a, {0, 0}, {4, 2});
}

TEST(RectArea, StreamOutput) {
    std::ostringstream os;
    os << NQ_RectArea(0, 1, 2, 3);
    // The text is minimum x/y/z, then maximum x/y/z.
    EXPECT_EQ(os.str(), "Area(0/1/0 2/3/0)");
}

struct PageCase {
    int format;
    QPageSize::PageSizeId id;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << "format " << c.format << " -> page size id " << int(c.id);
}

class PaperFormat : public ::testing::TestWithParam<PageCase> {};

// Both functions must agree. Format 0 and the out-of-range formats 17 and -1 map to Custom.
TEST_P(PaperFormat, MapsToQtPageSize) {
    EXPECT_EQ(DV2::paperFormatToPageSize(GetParam().format), GetParam().id);
    EXPECT_EQ(DV2::qtPaperSize(GetParam().format), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaperFormat,
    ::testing::Values(PageCase{0, QPageSize::Custom}, PageCase{1, QPageSize::A0},
                      PageCase{5, QPageSize::A4}, PageCase{6, QPageSize::Letter},
                      PageCase{8, QPageSize::Tabloid}, PageCase{11, QPageSize::AnsiE},
                      PageCase{12, QPageSize::ArchA}, PageCase{16, QPageSize::ArchE},
                      PageCase{17, QPageSize::Custom}, PageCase{-1, QPageSize::Custom}),
    [](const auto& info) {
        const int f = info.param.format;
        // Parameterised test names may only hold letters, digits and underscores, so a negative
        // format is named with "minus".
        return f < 0 ? std::string("minus") + std::to_string(-f) : std::to_string(f);
    });

}  // namespace
