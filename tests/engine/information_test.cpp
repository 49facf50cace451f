/*
 * Exercises the static geometry queries of DV_Information: intersections of lines, arcs, circles,
 * ellipses, fitted splines and typed groups, limited to the entities' spans or not, plus
 * quadrilateral corners, corner rounding, point-in-contour tests, trimmability and the dimension
 * type check. Entities come from Make factories, lambdas that build a fresh object on each call,
 * so a case can run forwards and again with its arguments swapped. expectSamePoints compares
 * solutions as unordered sets within a tolerance, while a few tests pin the order too. The contour
 * tests fill a container, compute its box and then query, once from four threads against a serial
 * reference.
 */
#include "engine/geometry/dv_information.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/nq_splinepoints.h"

namespace {

using Ptr = std::unique_ptr<DV_Entity>;
using Make = std::function<Ptr()>;
using Pts = std::vector<DV_Vector>;

constexpr double kPi = DV_Math::Pi;

// A container that answers another type: stands in for texts, dimensions, combined
// entities and inserts, whose geometry does not matter here.
class TypedGroup : public DV_EntityContainer {
public:
    // Only the reported type differs from a plain container; geometry comes from whatever children
    // are added, so a text, dimension, insert or combined entity can be imitated with a real
    // bounding box.
    explicit TypedGroup(DV2::EntityType t, DV_EntityContainer* parent = nullptr)
        : DV_EntityContainer(parent), type(t) {}
    DV2::EntityType entityType() const override { return type; }
    DV2::EntityType type;
};

// Each factory returns a lambda that copies its arguments and builds a new entity on every call,
// so one case can make separate objects for each run.
Make line(double x1, double y1, double x2, double y2) {
    return [=] { return Ptr(new DV_Line(DV_Vector(x1, y1), DV_Vector(x2, y2))); };
}
Make arc(double cx, double cy, double r, double a1, double a2, bool reversed = false) {
    return [=] { return Ptr(new DV_Arc(nullptr, DV_ArcData(DV_Vector(cx, cy), r, a1, a2, reversed))); };
}
Make circle(double cx, double cy, double r) {
    return [=] { return Ptr(new DV_Circle(nullptr, DV_CircleData(DV_Vector(cx, cy), r))); };
}
// (mx, my) is the major axis from the centre and ratio scales it to the minor one, as the expected
// points show: (2, 0) with 0.5 gives semi-axes 2 and 1. The default angles give the whole curve.
Make ellipse(double cx, double cy, double mx, double my, double ratio, double a1 = 0.0,
             double a2 = 2.0 * kPi) {
    return [=] {
        return Ptr(new DV_Ellipse(
            nullptr, DV_EllipseData(DV_Vector(cx, cy), DV_Vector(mx, my), ratio, a1, a2, false)));
    };
}
Make fitSpline(const Pts& fit) {
    return [=] {
        NQ_SplinePointsData d(false, false);
        d.fitPoints = fit;
        auto* s = new NQ_SplinePoints(nullptr, d);
        s->update();
        return Ptr(s);
    };
}
// A group of the given type holding one line, so that it has a box.
Make typed(DV2::EntityType t, double x1, double y1, double x2, double y2) {
    // computeBounds runs after the child is added so the group's box is the line's box, which the
    // limited-intersection cases compare.
    return [=] {
        auto* g = new TypedGroup(t);
        g->addEntity(new DV_Line(g, DV_Vector(x1, y1), DV_Vector(x2, y2)));
        g->computeBounds();
        return Ptr(g);
    };
}

// Same points in any order (duplicates allowed on either side).
void expectSamePoints(const DV_VectorSolutions& got, const Pts& want, const std::string& name,
                      double tol = 1e-6) {
    // Checks both ways: each wanted point needs a valid solution within tol, and each solution
    // must be valid and near some wanted point. Multiplicity is not compared, so two equal
    // solutions still match one expected point.
    for (const DV_Vector& w : want) {
        bool found = false;
        for (const DV_Vector& g : got)
            found = found || (g.valid && std::hypot(g.x - w.x, g.y - w.y) < tol);
        EXPECT_TRUE(found) << name << ": missing (" << w.x << ", " << w.y << ") in " << got;
    }
    for (const DV_Vector& g : got) {
        EXPECT_TRUE(g.valid) << name;
        bool found = false;
        for (const DV_Vector& w : want)
            found = found || std::hypot(g.x - w.x, g.y - w.y) < tol;
        EXPECT_TRUE(found) << name << ": unexpected (" << g.x << ", " << g.y << ")";
    }
    if (want.empty()) {
        EXPECT_TRUE(got.empty()) << name << ": " << got;
    }
}

// ---- getIntersection over entity pairs ----

struct PairCase {
    const char* name;
    Make a;
    Make b;
    // True keeps only points on both entities' spans; false takes lines and arcs as unbounded, as
    // the limited and unlimited case pairs show.
    bool onEntities;
    Pts expected;
    // Compared only for the call in the given order; the swapped call checks points alone.
    bool tangent;
};

const double s3 = std::sqrt(3.0) / 2.0;
const double ce = std::sqrt(5.0 / 3.0); // circle r 1.5 against ellipse 2 x 1
// Subtracting x²/4 + y² = 1 from x² + y² = 2.25 gives 3x²/4 = 1.25, so x² = 5/3 and y² = 2.25 −
// 5/3.
const double ceY = std::sqrt(2.25 - 5.0 / 3.0);
// x²/4 + y² = 1 and x² + y²/4 = 1 force x² = y², and then 5x²/4 = 1 gives 0.8.
const double ee = std::sqrt(0.8); // two crossed 2 x 1 ellipses

// Lets gtest print a failing parameter by its name instead of the struct's bytes, which include
// the std::function members.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class IntersectionPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(IntersectionPairs, PointsAndTangentFlag) {
    const PairCase& c = GetParam();
    Ptr a = c.a(), b = c.b();
    const DV_VectorSolutions s = DV_Information::getIntersection(a.get(), b.get(), c.onEntities);
    expectSamePoints(s, c.expected, c.name);
    EXPECT_EQ(s.isTangent(), c.tangent) << c.name;
    // The pair is symmetric: the same points the other way round.
    const DV_VectorSolutions r = DV_Information::getIntersection(b.get(), a.get(), c.onEntities);
    expectSamePoints(r, c.expected, std::string(c.name) + " swapped");
}

// In the tiny-determinant case the second line rises 1e-11 over a length of 1, so the unbounded
// lines would meet only near x = -1e11, and in the long case near x = -1e10; both expect nothing.
// Collinear overlapping segments give no points either. The text, mtext, dimension and plain
// container groups each hold a line crossing the probe at (1, 1), yet no point is expected from
// them even unbounded.
const PairCase kPairCases[] = {
    {"line_line_crossing", line(0, 0, 2, 2), line(0, 2, 2, 0), true, {{1, 1}}, false},
    {"line_line_crossing_outside_limited", line(0, 0, 1, 0), line(2, -1, 2, 1), true, {}, false},
    {"line_line_crossing_outside_unlimited", line(0, 0, 1, 0), line(2, -1, 2, 1), false, {{2, 0}}, false},
    {"line_line_parallel", line(0, 0, 1, 0), line(0, 1, 1, 1), false, {}, false},
    {"line_line_collinear_overlap", line(0, 0, 2, 0), line(1, 0, 3, 0), true, {}, false},
    {"line_line_touching_at_end", line(0, 0, 1, 0), line(1, 0, 1, 1), true, {{1, 0}}, false},
    {"line_line_end_on_middle", line(0, 0, 2, 0), line(1, 0, 1, 1), true, {{1, 0}}, false},
    // A large determinant does not make nearly parallel lines cross: the angle decides.
    {"line_line_nearly_parallel_long", line(0, 0, 1e6, 0), line(0, 1, 1e6, 1 + 1e-4), false, {}, false},
    {"line_line_tiny_determinant", line(0, 0, 1, 0), line(0, 1, 1, 1 + 1e-11), false, {}, false},
    {"line_line_degenerate", line(0, 0, 0, 0), line(-1, 0, 1, 0), false, {}, false},
    {"line_circle_secant", line(-2, 0, 2, 0), circle(0, 0, 1), true, {{-1, 0}, {1, 0}}, false},
    {"line_circle_tangent", line(-2, 1, 2, 1), circle(0, 0, 1), true, {{0, 1}}, true},
    {"line_circle_miss", line(-2, 2, 2, 2), circle(0, 0, 1), false, {}, false},
    {"line_circle_short_of_circle", line(-0.5, 0, 0.5, 0), circle(0, 0, 1), true, {}, false},
    {"line_arc_on_span", line(-2, 0.5, 2, 0.5), arc(0, 0, 1, 0, kPi), true, {{-s3, 0.5}, {s3, 0.5}}, false},
    {"line_arc_off_span_limited", line(-2, -0.5, 2, -0.5), arc(0, 0, 1, 0, kPi), true, {}, false},
    {"line_arc_off_span_unlimited",
     line(-2, -0.5, 2, -0.5),
     arc(0, 0, 1, 0, kPi),
     false,
     {{-s3, -0.5}, {s3, -0.5}},
     false},
    {"arc_arc_secant_one_on_spans", arc(0, 0, 1, 0, kPi), arc(1, 0, 1, 0, kPi), true, {{0.5, s3}}, false},
    {"arc_arc_spans_apart_limited", arc(0, 0, 1, 0, kPi / 4), arc(1, 0, 1, kPi / 2, kPi), true, {}, false},
    {"arc_arc_spans_apart_unlimited",
     arc(0, 0, 1, 0, kPi / 4),
     arc(1, 0, 1, kPi / 2, kPi),
     false,
     {{0.5, s3}, {0.5, -s3}},
     false},
    {"arc_arc_tangent",
     arc(0, 0, 1, -kPi / 2, kPi / 2),
     arc(2, 0, 1, kPi / 2, 3 * kPi / 2),
     true,
     {{1, 0}},
     true},
    {"circle_circle_secant", circle(0, 0, 1), circle(1, 0, 1), true, {{0.5, s3}, {0.5, -s3}}, false},
    {"circle_circle_outer_tangent", circle(0, 0, 1), circle(2, 0, 1), true, {{1, 0}}, true},
    {"circle_circle_inner_tangent", circle(0, 0, 2), circle(1, 0, 1), true, {{2, 0}}, true},
    {"circle_circle_concentric", circle(0, 0, 1), circle(0, 0, 2), false, {}, false},
    {"circle_circle_apart", circle(0, 0, 1), circle(5, 0, 1), false, {}, false},
    {"circle_circle_nested", circle(0, 0, 3), circle(0.5, 0, 1), false, {}, false},
    {"circle_arc_secant", circle(0, 0, 1), arc(1, 0, 1, 0, kPi), true, {{0.5, s3}}, false},
    {"circle_ellipse",
     circle(0, 0, 1.5),
     ellipse(0, 0, 2, 0, 0.5),
     true,
     {{ce, ceY}, {-ce, ceY}, {ce, -ceY}, {-ce, -ceY}},
     false},
    {"ellipse_ellipse_crossed",
     ellipse(0, 0, 2, 0, 0.5),
     ellipse(0, 0, 0, 2, 0.5),
     true,
     {{ee, ee}, {-ee, ee}, {ee, -ee}, {-ee, -ee}},
     false},
    {"ellipse_ellipse_apart", ellipse(0, 0, 2, 0, 0.5), ellipse(10, 0, 2, 0, 0.5), false, {}, false},
    {"line_ellipse_secant", line(-3, 0, 3, 0), ellipse(0, 0, 2, 0, 0.5), true, {{-2, 0}, {2, 0}}, false},
    {"line_ellipse_tangent", line(-3, 1, 3, 1), ellipse(0, 0, 2, 0, 0.5), true, {{0, 1}}, true},
    {"line_elliptic_arc_limited",
     line(-3, 0, 3, 0),
     ellipse(0, 0, 2, 0, 0.5, -kPi / 2, kPi / 2),
     true,
     {{2, 0}},
     false},
    {"line_text", line(0, 0, 2, 2), typed(DV2::EntityText, 0, 2, 2, 0), false, {}, false},
    {"line_mtext", line(0, 0, 2, 2), typed(DV2::EntityMText, 0, 2, 2, 0), false, {}, false},
    {"line_dimension", line(0, 0, 2, 2), typed(DV2::EntityDimLinear, 0, 2, 2, 0), false, {}, false},
    {"line_container_has_no_conic",
     line(0, 0, 2, 2),
     typed(DV2::EntityContainer, 0, 2, 2, 0),
     false,
     {},
     false},
};

// Names each instance after its case, so the names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Information, IntersectionPairs, ::testing::ValuesIn(kPairCases),
                         [](const ::testing::TestParamInfo<PairCase>& i) {
                             return std::string(i.param.name);
                         });

// A null on either side, or one entity paired with itself, gives no points.
TEST(InformationIntersection, NullAndSameEntityGiveNothing) {
    DV_Line l(DV_Vector(0, 0), DV_Vector(1, 1));
    EXPECT_TRUE(DV_Information::getIntersection(nullptr, &l, false).empty());
    EXPECT_TRUE(DV_Information::getIntersection(&l, nullptr, true).empty());
    EXPECT_TRUE(DV_Information::getIntersection(&l, &l, false).empty());
}

// Rotating the copy a quarter turn about (1, 0) makes it the segment x = 1 from y = -1 to 1, which
// meets the original at (1, 0). The ids must differ, since an entity paired with itself gives
// nothing.
TEST(InformationIntersection, CloneHasItsOwnIdAndIsIntersected) {
    DV_Line l(DV_Vector(0, 0), DV_Vector(2, 0));
    std::unique_ptr<DV_Entity> c(l.clone());
    c->rotate(DV_Vector(1, 0), kPi / 2);
    ASSERT_NE(c->getId(), l.getId());
    expectSamePoints(DV_Information::getIntersection(&l, c.get(), true), {{1, 0}}, "clone");
}

// (0, 0)-(1, 0) stops short of x = 5, so the limited query is empty until the helper's layer is
// marked construction; then the helper reaches the other line at (5, 0), which lies on that line's
// own span.
TEST(InformationIntersection, ConstructionLayerCountsAsUnbounded) {
    DV_Layer construction("helpers");
    construction.setConstruction(true);
    DV_Line helper(DV_Vector(0, 0), DV_Vector(1, 0));
    DV_Line other(DV_Vector(5, -1), DV_Vector(5, 1));
    EXPECT_TRUE(DV_Information::getIntersection(&helper, &other, true).empty());
    helper.setLayer(&construction);
    expectSamePoints(DV_Information::getIntersection(&helper, &other, true), {{5, 0}}, "construction");
}

TEST(InformationIntersection, SplineThroughPointsAgainstLineAndSpline) {
    // B is A mirrored in y = 0.5: they can only meet on that line, symmetric about x = 1.
    Ptr a = fitSpline({{0, 0}, {1, 1}, {2, 0}})();
    Ptr b = fitSpline({{0, 1}, {1, 0}, {2, 1}})();
    Ptr probe = line(-1, 0.5, 3, 0.5)();
    // The probe at y = 0.5 lies between the fit points' heights 0 and 1, so it meets the curve
    // once going up and once coming down.
    const DV_VectorSolutions withLine = DV_Information::getIntersection(a.get(), probe.get(), true);
    ASSERT_EQ(withLine.size(), 2u) << withLine;
    const DV_VectorSolutions pair = DV_Information::getIntersection(a.get(), b.get(), true);
    ASSERT_EQ(pair.size(), 2u) << pair;
    for (const DV_Vector& p : pair) {
        EXPECT_NEAR(p.y, 0.5, 1e-6) << pair;
        EXPECT_TRUE(a->liesOnEntity(p, 1e-4));
        EXPECT_TRUE(b->liesOnEntity(p, 1e-4));
    }
    // Symmetry about x = 1 places the two points at 1 − d and 1 + d, so their x values sum to 2.
    EXPECT_NEAR(pair.get(0).x + pair.get(1).x, 2.0, 1e-6) << pair;
    // Both spline pairs must land on the same two points, compared with the looser 1e-5 tolerance.
    expectSamePoints(pair, {withLine.get(0), withLine.get(1)}, "spline pair on the line", 1e-5);
    // A line that passes above the curve.
    EXPECT_TRUE(DV_Information::getIntersection(a.get(), line(-1, 2, 3, 2)().get(), true).empty());
}

// ---- the circle pair in closed form ----

TEST(InformationCircles, OrderTangentAndRefusals) {
    Ptr a = circle(0, 0, 1)(), b = circle(1, 0, 1)();
    const DV_VectorSolutions s = DV_Information::getIntersectionCircles(a.get(), b.get());
    // The order is fixed, not only the set: for this pair the point below the centre line comes
    // first.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(s.get(0).y, -s3, 1e-12); // c1 + u c + v b with v = (u.y, -u.x)
    EXPECT_NEAR(s.get(1).y, s3, 1e-12);
    EXPECT_FALSE(s.isTangent());
    Ptr t = circle(2, 0, 1)();
    const DV_VectorSolutions touch = DV_Information::getIntersectionCircles(a.get(), t.get());
    ASSERT_EQ(touch.size(), 1u);
    EXPECT_TRUE(touch.isTangent());
    Ptr l = line(0, 0, 1, 1)();
    // A line is not taken for a circle, and a null argument gives no points either.
    EXPECT_TRUE(DV_Information::getIntersectionCircles(a.get(), l.get()).empty());
    EXPECT_TRUE(DV_Information::getIntersectionCircles(nullptr, a.get()).empty());
}

TEST(InformationLineLin, InfiniteLinesAndParallels) {
    Ptr a = line(0, 0, 1, 0)(), b = line(5, 1, 5, 2)();
    // Both segments count as unbounded here: (5, 1)-(5, 2) never reaches y = 0, yet the crossing
    // (5, 0) is returned.
    expectSamePoints(DV_Information::getIntersectionLineLin(a.get(), b.get()), {{5, 0}}, "far crossing");
    Ptr c = line(3, 0, 4, 0)();
    // (3, 0)-(4, 0) lies on the same line y = 0; collinear counts as parallel and gives nothing.
    EXPECT_TRUE(DV_Information::getIntersectionLineLin(a.get(), c.get()).empty());
    Ptr d = line(4, 0, 3, 0)(); // opposite direction, still parallel
    EXPECT_TRUE(DV_Information::getIntersectionLineLin(a.get(), d.get()).empty());
    EXPECT_TRUE(DV_Information::getIntersectionLineLin(nullptr, a.get()).empty());
}

// ---- probes and limited intersections ----

TEST(InformationOnSecond, OnlyTheSecondEntityLimits) {
    struct Case {
        const char* name;
        Make probe;
        Make target;
        Pts expected;
    } cases[] = {
        {"short_probe_reaches_line", line(0, 0.5, 0.6, 0.5), line(0, 0, 1, 1), {{0.5, 0.5}}},
        {"probe_upper_arc", line(-2, 0.5, 2, 0.5), arc(0, 0, 1, 0, kPi), {{-s3, 0.5}, {s3, 0.5}}},
        {"probe_lower_arc", line(-2, 0.5, 2, 0.5), arc(0, 0, 1, kPi, 2 * kPi), {}},
        {"boxes_apart", line(-2, 5, 2, 5), circle(0, 0, 1), {}},
    };
    // y = 0.5 meets the unit circle at x = ±s3: the upper arc from 0 to π keeps both points, the
    // lower arc from π to 2π neither, and y = 5 misses the circle's box altogether.
    for (const Case& c : cases) {
        Ptr p = c.probe(), t = c.target();
        DV_VectorSolutions list;
        DV_Information::getIntersectionOnSecond(p.get(), t.get(), list);
        expectSamePoints(list, c.expected, c.name);
        EXPECT_FALSE(list.isTangent()) << c.name;
    }
    // Tangent hits are not flagged here.
    Ptr p = line(-2, 1, 2, 1)(), t = circle(0, 0, 1)();
    // y = 1 touches the unit circle at (0, 1); getIntersection flags this same pair tangent,
    // intersectCurves does not.
    const DV_VectorSolutions touch = DV_Information::intersectCurves(p.get(), t.get());
    EXPECT_FALSE(touch.empty());
    EXPECT_FALSE(touch.isTangent());
}

TEST(InformationLimited, SegmentsAndBoxOverlap) {
    struct Case {
        const char* name;
        Make a;
        Make b;
        bool onEntities;
        Pts expected;
    } cases[] = {
        {"segments_cross", line(0, 0, 2, 2), line(0, 2, 2, 0), false, {{1, 1}}},
        {"segments_apart_even_unlimited", line(0, 0, 1, 0), line(2, -1, 2, 1), false, {}},
        {"segments_touch_at_end", line(0, 0, 1, 0), line(1, 0, 1, 1), false, {{1, 0}}},
        {"dimension_passes_to_solver", typed(DV2::EntityDimLinear, 0, 0, 2, 2), line(0, 2, 2, 0), false, {}},
        {"text_refused", typed(DV2::EntityText, 0, 0, 2, 2), line(0, 2, 2, 0), false, {}},
        {"line_circle", line(-2, 0, 0, 0), circle(0, 0, 1), true, {{-1, 0}}},
        {"combined_box_overlap",
         typed(DV2::EntityCombine, 0, 0, 4, 4),
         line(2, -1, 6, 3),
         false,
         {{2, 3}, {4, 3}, {2, 0}, {4, 0}}},
        {"combined_boxes_touch_only", typed(DV2::EntityCombine, 0, 0, 4, 4), line(4, 0, 6, 3), false, {}},
        {"combined_boxes_apart", typed(DV2::EntityCombine, 0, 0, 4, 4), line(5, 0, 6, 3), false, {}},
    };
    // Plain segments stay limited whatever the flag: in segments_apart_even_unlimited the lines
    // would meet at (2, 0), yet nothing is returned. Text and dimension groups give nothing
    // against a line crossing their child at (1, 1).
    for (const Case& c : cases) {
        Ptr a = c.a(), b = c.b();
        expectSamePoints(DV_Information::getIntersectionLimited(a.get(), b.get(), c.onEntities), c.expected,
                         c.name);
    }
    // The overlap corners come in a fixed order.
    Ptr g = typed(DV2::EntityCombine, 0, 0, 4, 4)(), l = line(2, -1, 6, 3)();
    // For a combined entity the result is the overlap of the two boxes: (0, 0)-(4, 4) and the
    // line's (2, -1)-(6, 3) share x 2 to 4 and y 0 to 3. Boxes that only touch along x = 4 give
    // nothing.
    const DV_VectorSolutions corners = DV_Information::getIntersectionLimited(g.get(), l.get(), false);
    ASSERT_EQ(corners.size(), 4u);
    // Top-left, top-right, bottom-left, bottom-right.
    EXPECT_EQ(corners.get(0), DV_Vector(2, 3));
    EXPECT_EQ(corners.get(1), DV_Vector(4, 3));
    EXPECT_EQ(corners.get(2), DV_Vector(2, 0));
    EXPECT_EQ(corners.get(3), DV_Vector(4, 0));
    // A group against itself gives nothing, though its box fully overlaps itself.
    EXPECT_TRUE(DV_Information::getIntersectionLimited(g.get(), g.get(), false).empty());
}

// ---- quadrilaterals ----

TEST(InformationQuadrilateral, CornersInAngleOrder) {
    struct Case {
        const char* name;
        std::vector<Make> children;
        Pts expected; // in order
    } cases[] = {
        {"rectangle",
         {line(0, 0, 4, 0), line(4, 0, 4, 2), line(4, 2, 0, 2), line(0, 2, 0, 0)},
         {{4, 2}, {0, 2}, {0, 0}, {4, 0}}},
        // No parallel sides: six crossings, two of them outside, to be pruned.
        {"general_quadrilateral",
         {line(0, 0, 5, 1), line(5, 1, 4, 4), line(4, 4, 1, 3), line(1, 3, 0, 0)},
         {{4, 4}, {1, 3}, {0, 0}, {5, 1}}},
        {"sides_in_any_order",
         {line(0, 0, 5, 1), line(4, 4, 1, 3), line(5, 1, 4, 4), line(1, 3, 0, 0)},
         {{4, 4}, {1, 3}, {0, 0}, {5, 1}}},
        {"three_lines", {line(0, 0, 4, 0), line(4, 0, 4, 2), line(4, 2, 0, 2)}, {}},
        {"all_parallel", {line(0, 0, 4, 0), line(0, 1, 4, 1), line(0, 2, 4, 2), line(0, 3, 4, 3)}, {}},
        {"circle_among_lines", {line(0, 0, 4, 0), line(4, 0, 4, 2), line(4, 2, 0, 2), circle(0, 0, 1)}, {}},
    };
    for (const Case& c : cases) {
        DV_EntityContainer box;
        for (const Make& m : c.children) {
            // release hands the entity over, and its parent pointer is set to the container before
            // it is added.
            DV_Entity* e = m().release();
            e->setParentPointer(&box);
            box.addEntity(e);
        }
        // The expected orders are ascending angles about the corners' mean point, from 0 up to 2π:
        // for the rectangle that point is (2, 1), with (4, 2) at about 27°, (0, 2) 153°, (0, 0)
        // 207° and (4, 0) 333°. Three lines, four parallel lines or a circle among the sides give
        // no corners.
        const std::vector<DV_Vector> got = DV_Information::quadrilateralCorners(&box);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-9) << c.name << " corner " << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-9) << c.name << " corner " << i;
        }
    }
    EXPECT_TRUE(DV_Information::quadrilateralCorners(nullptr).empty());
}

// ---- corner rounding ----

TEST(InformationRoundCorner, TangentPointsAndBulge) {
    // For the left turn the tangent points lie 2 from the corner (10, 0) along each line, at (8,
    // 0) and (10, 2), and the quarter-turn arc has bulge tan(π/8), the tangent of a quarter of its
    // included angle; turning right flips the sign.
    struct Case {
        const char* name;
        Make l1;
        Make l2;
        DV_Vector side;
        double radius;
        double bulge;
        DV_Vector t1;
        DV_Vector t2;
    } cases[] = {
        {"left_turn", line(0, 0, 10, 0), line(10, 0, 10, 10), {5, 5}, 2, std::tan(kPi / 8), {8, 0}, {10, 2}},
        {"right_turn",
         line(0, 10, 10, 10),
         line(10, 10, 10, 0),
         {5, 5},
         2,
         -std::tan(kPi / 8),
         {8, 10},
         {10, 8}},
        {"lines_do_not_reach", line(0, 0, 5, 0), line(10, 1, 10, 10), {5, 5}, 2, 0, {-1, -1}, {-1, -1}},
        {"straight_continuation", line(0, 0, 10, 0), line(10, 0, 20, 0), {5, 5}, 2, 0, {-1, -1}, {-1, -1}},
        {"zero_radius", line(0, 0, 10, 0), line(10, 0, 10, 10), {5, 5}, 0, 0, {10, 0}, {10, 0}},
    };
    for (const Case& c : cases) {
        Ptr a = c.l1(), b = c.l2();
        // t1 and t2 start at (-1, -1) so the cases whose lines do not meet or run straight on can
        // show they were left untouched, with bulge 0; a zero radius puts both at the corner.
        DV_Vector t1(-1, -1), t2(-1, -1);
        const double bulge = DV_Information::roundCorner(c.side, c.radius, a.get(), b.get(), t1, t2);
        EXPECT_NEAR(bulge, c.bulge, 1e-9) << c.name;
        EXPECT_NEAR(t1.x, c.t1.x, 1e-9) << c.name;
        EXPECT_NEAR(t1.y, c.t1.y, 1e-9) << c.name;
        EXPECT_NEAR(t2.x, c.t2.x, 1e-9) << c.name;
        EXPECT_NEAR(t2.y, c.t2.y, 1e-9) << c.name;
    }
}

// ---- contours ----

// A closed polyline of the points (bulge i belongs to the segment after point i).
DV_Polyline* addPolygon(DV_EntityContainer& parent, const Pts& pts, const std::vector<double>& bulges = {}) {
    // The parent is passed to the constructor and the polyline is also added to it. Closed, n
    // points give n segments (the square's four, as the trimming test asserts), and computeBounds
    // runs once all vertices are in.
    auto* pl = new DV_Polyline(&parent);
    for (std::size_t i = 0; i < pts.size(); ++i)
        pl->addVertex(pts[i], i < bulges.size() ? bulges[i] : 0.0);
    pl->setClosed(true);
    pl->computeBounds();
    parent.addEntity(pl);
    return pl;
}

struct ContourCase {
    const char* name;
    std::function<void(DV_EntityContainer&)> build;
    DV_Vector point;
    bool inside;
    int onContour; // -1: not checked
};

const Pts kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// An L that leaves out the square from (4, 4) to (10, 10); (7, 7) lies in that notch.
const Pts kL = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
const Pts kDiamond = {{0, -5}, {5, 0}, {0, 5}, {-5, 0}};
const Pts kTriangle = {{-5, -5}, {5, -5}, {0, 5}};

// Captures the points and bulges by value, since the bulge lists passed in are temporaries that
// end before the builder runs.
auto polygon(const Pts& p, const std::vector<double>& b = {}) {
    return [=](DV_EntityContainer& c) { addPolygon(c, p, b); };
}

// Inner squares act as holes by parity: (5, 5) lies in both squares and is outside, (1, 5) only in
// the outer one and is inside. Bulge 1 on the top side makes a half circle of centre (5, 10) and
// radius 5: (5, 13) is 3 from that centre, (1, 14) √32 ≈ 5.66. For the circle of radius 5, (4, 4)
// is √32 away too though inside its box.
const ContourCase kContourCases[] = {
    {"square_centre", polygon(kSquare), {5, 5}, true, 0},
    {"square_outside_box", polygon(kSquare), {15, 5}, false, 0},
    // On an edge: the deciding ray counts what it meets beyond the point.
    {"square_on_bottom_edge", polygon(kSquare), {5, 0}, true, 1},
    {"square_on_right_edge", polygon(kSquare), {10, 5}, false, 1},
    {"concave_in_notch", polygon(kL), {7, 7}, false, 0},
    {"concave_in_leg", polygon(kL), {2, 8}, true, 0},
    {"concave_in_foot", polygon(kL), {7, 2}, true, 0},
    // The first ray runs through the right vertex, where one side leaves upwards.
    {"ray_through_vertex_inside", polygon(kDiamond), {-2, 0}, true, 0},
    // Through the apex where both sides leave downwards: two crossings, outside.
    {"ray_through_apex_outside", polygon(kTriangle), {-1, 5}, false, 0},
    {"hole_in_square",
     [](DV_EntityContainer& c) {
         addPolygon(c, kSquare);
         addPolygon(c, {{3, 3}, {7, 3}, {7, 7}, {3, 7}});
     },
     {5, 5},
     false,
     0},
    {"ring_of_square_with_hole",
     [](DV_EntityContainer& c) {
         addPolygon(c, kSquare);
         addPolygon(c, {{3, 3}, {7, 3}, {7, 7}, {3, 7}});
     },
     {1, 5},
     true,
     0},
    // A square with a half-circle cap of radius 5 on top (bulge 1 on the top side).
    {"arc_cap_inside", polygon(kSquare, {0, 0, 1, 0}), {5, 13}, true, 0},
    {"arc_cap_corner_outside", polygon(kSquare, {0, 0, 1, 0}), {1, 14}, false, 0},
    {"circle_inside",
     [](DV_EntityContainer& c) { c.addEntity(new DV_Circle(&c, DV_CircleData(DV_Vector(0, 0), 5))); },
     {1, 1},
     true,
     0},
    {"circle_box_corner_outside",
     [](DV_EntityContainer& c) { c.addEntity(new DV_Circle(&c, DV_CircleData(DV_Vector(0, 0), 5))); },
     {4, 4},
     false,
     0},
    {"circle_ray_tangent_outside",
     [](DV_EntityContainer& c) { c.addEntity(new DV_Circle(&c, DV_CircleData(DV_Vector(0, 0), 5))); },
     {-4.9, 5},
     false,
     0},
    {"empty_contour", [](DV_EntityContainer&) {}, {0, 0}, false, -1},
};

void PrintTo(const ContourCase& c, std::ostream* os) {
    *os << c.name;
}

class ContourTest : public ::testing::TestWithParam<ContourCase> {};

TEST_P(ContourTest, InsideOutsideOnContour) {
    const ContourCase& c = GetParam();
    DV_EntityContainer contour;
    c.build(contour);
    contour.computeBounds();
    // on starts true, so any case expecting it off has to see it cleared.
    bool on = true;
    EXPECT_EQ(DV_Information::isPointInsideContour(c.point, &contour, &on), c.inside) << c.name;
    if (c.onContour >= 0) {
        EXPECT_EQ(on, c.onContour == 1) << c.name;
    }
    EXPECT_EQ(DV_Information::isPointInsideContour(c.point, &contour), c.inside) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Information, ContourTest, ::testing::ValuesIn(kContourCases),
                         [](const ::testing::TestParamInfo<ContourCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(InformationContour, NullContourAndInvalidPoint) {
    // A null contour gives false and clears on; a point built with false is outside even a real
    // square.
    bool on = true;
    EXPECT_FALSE(DV_Information::isPointInsideContour(DV_Vector(0, 0), nullptr, &on));
    EXPECT_FALSE(on);
    DV_EntityContainer contour;
    addPolygon(contour, kSquare);
    contour.computeBounds();
    EXPECT_FALSE(DV_Information::isPointInsideContour(DV_Vector(false), &contour));
}

TEST(InformationContour, AtomicContours) {
    struct Case {
        const char* name;
        Make entity;
        DV_Vector point;
        bool inside;
    } cases[] = {
        {"circle_inside", circle(0, 0, 5), {1, 1}, true},
        {"circle_box_corner", circle(0, 0, 5), {4, 4}, false},
        // The first ray meets the ellipse at its start point and is retried.
        {"ellipse_ray_through_start", ellipse(0, 0, 4, 0, 0.5), {3, 0}, true},
        {"ellipse_box_corner", ellipse(0, 0, 4, 0, 0.5), {3.5, 1.5}, false},
        {"ellipse_inside_off_axis", ellipse(0, 0, 4, 0, 0.5), {-1, 1}, true},
    };
    // Ellipse with semi-axes 4 and 2: (3, 0) gives 9/16 < 1 and (-1, 1) gives 1/16 + 1/4, both
    // inside; (3.5, 1.5) gives 0.77 + 0.56 > 1, outside though within the box.
    for (const Case& c : cases) {
        Ptr e = c.entity();
        EXPECT_EQ(DV_Information::isPointInsideAtomicContour(c.point, e.get()), c.inside) << c.name;
    }
    EXPECT_FALSE(DV_Information::isPointInsideAtomicContour(DV_Vector(0, 0), nullptr));
}

TEST(InformationContour, ConcurrentQueriesAgree) {
    DV_EntityContainer contour;
    addPolygon(contour, kL);
    addPolygon(contour, {{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    contour.computeBounds();
    // 441 points on a 0.5 grid shifted by 0.13 and 0.07, so none lies on a side at whole or half
    // coordinates.
    std::vector<DV_Vector> points;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j)
            points.emplace_back(i * 0.5 + 0.13, j * 0.5 + 0.07);
    std::vector<char> expected;
    for (const DV_Vector& p : points)
        expected.push_back(DV_Information::isPointInsideContour(p, &contour));
    // Each thread writes only its own vector; the contour is the one object all of them query.
    std::vector<std::vector<char>> got(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (const DV_Vector& p : points)
                got[t].push_back(DV_Information::isPointInsideContour(p, &contour));
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(got[t], expected) << "thread " << t;
    // Sanity of the reference itself: the foot and the small hole.
    EXPECT_TRUE(DV_Information::isPointInsideContour(DV_Vector(7, 2), &contour));
    // (2, 2) lies in the small square (1, 1)-(3, 3) inside the L, so it counts as a hole.
    EXPECT_FALSE(DV_Information::isPointInsideContour(DV_Vector(2, 2), &contour));
}

// ---- trimming ----

TEST(InformationTrimmable, PairsAndParents) {
    DV_EntityContainer root;
    auto* a = new DV_Line(&root, DV_Vector(0, 0), DV_Vector(1, 0));
    auto* b = new DV_Line(&root, DV_Vector(0, 1), DV_Vector(1, 1));
    root.addEntity(a);
    root.addEntity(b);
    DV_Polyline* closed = addPolygon(root, kSquare);
    auto* open = new DV_Polyline(&root);
    // Five points, open, give four segments; the last ends at (0, 1), short of the start.
    for (const DV_Vector& p :
         {DV_Vector(0, 0), DV_Vector(10, 0), DV_Vector(10, 10), DV_Vector(0, 10), DV_Vector(0, 1)})
        open->addVertex(p);
    root.addEntity(open);
    ASSERT_EQ(closed->count(), 4u);
    ASSERT_EQ(open->count(), 4u);
    TypedGroup insert(DV2::EntityInsert);
    auto* inInsert = new DV_Line(&insert, DV_Vector(0, 0), DV_Vector(1, 1));
    insert.addEntity(inInsert);
    DV_Line loose1(DV_Vector(0, 0), DV_Vector(1, 0)), loose2(DV_Vector(0, 1), DV_Vector(1, 1));

    struct Case {
        const char* name;
        const DV_Entity* e1;
        const DV_Entity* e2;
        bool expected;
    } cases[] = {
        {"plain_container", a, b, true},
        {"closed_neighbours", closed->entityAt(0), closed->entityAt(1), true},
        {"closed_first_and_last", closed->entityAt(0), closed->entityAt(3), true},
        {"closed_opposite", closed->entityAt(0), closed->entityAt(2), false},
        {"open_first_and_last", open->entityAt(0), open->entityAt(3), false},
        {"open_neighbours_reversed", open->entityAt(2), open->entityAt(1), true},
        {"container_and_polyline", a, closed->entityAt(0), false},
        {"two_polylines", closed->entityAt(0), open->entityAt(0), false},
        {"insert_child", a, inInsert, false},
        {"both_without_parent", &loose1, &loose2, true},
        {"one_without_parent", &loose1, a, false},
        {"null", nullptr, a, false},
    };
    // A pair is trimmable in the same plain container, as neighbours in one polyline in either
    // order (first and last only when it is closed), or when neither has a parent; different
    // parents, an insert's child, one missing parent or a null refuse.
    for (const Case& c : cases)
        EXPECT_EQ(DV_Information::isTrimmable(c.e1, c.e2), c.expected) << c.name;

    // Alone, an entity is trimmable inside a plain container or a polyline, not inside an insert,
    // not without a parent, and not when null.
    EXPECT_TRUE(DV_Information::isTrimmable(a));
    EXPECT_TRUE(DV_Information::isTrimmable(closed->entityAt(0)));
    EXPECT_FALSE(DV_Information::isTrimmable(inInsert));
    EXPECT_FALSE(DV_Information::isTrimmable(&loose1));
    EXPECT_FALSE(DV_Information::isTrimmable(nullptr));
}

TEST(InformationTypes, Dimensions) {
    // Runs over raw type numbers 0 to 38; exactly 21 through 25 must count as dimensions.
    for (int t = 0; t <= 38; ++t)
        EXPECT_EQ(DV_Information::isDimension(t), t >= 21 && t <= 25) << t;
}

// ---- closed-form pairs ----

TEST(InformationClosedForms, LineCircle) {
    struct Case {
        const char* name;
        Make l;
        Make c;
        Pts expected;
        bool tangent;
    } cases[] = {
        {"secant", line(-2, 0, 2, 0), circle(0, 0, 1), {{-1, 0}, {1, 0}}, false},
        {"secant_beyond_segment", line(3, 0, 4, 0), circle(0, 0, 1), {{-1, 0}, {1, 0}}, false},
        {"tangent", line(-2, 1, 2, 1), circle(0, 0, 1), {{0, 1}}, true},
        {"miss", line(-2, 2, 2, 2), circle(0, 0, 1), {}, false},
        {"arc_as_circle", line(0, -2, 0, 2), arc(0, 0, 1, 0, kPi / 4), {{0, -1}, {0, 1}}, false},
        {"point_on_circle", line(1, 0, 1, 0), circle(0, 0, 1), {{1, 0}}, true},
        {"point_off_circle", line(0.5, 0, 0.5, 0), circle(0, 0, 1), {}, false},
    };
    // The line counts as unbounded and the arc as its full circle: (3, 0)-(4, 0) still yields (±1,
    // 0), and x = 0 meets the arc from 0 to π/4 at (0, ±1), neither on its span. A zero-length
    // line on the circle gives its point flagged tangent; inside it, nothing.
    for (const Case& c : cases) {
        Ptr l = c.l(), ci = c.c();
        const DV_VectorSolutions s = DV_Information::getIntersectionLineCircle(l.get(), ci.get());
        expectSamePoints(s, c.expected, c.name);
        EXPECT_EQ(s.isTangent(), c.tangent) << c.name;
    }
}

TEST(InformationClosedForms, LineEllipseAndEllipsePairs) {
    DV_Ellipse flat(nullptr, DV_EllipseData(DV_Vector(1, 1), DV_Vector(2, 0), 0.5, 0, 2 * kPi, false));
    DV_Ellipse upright(nullptr, DV_EllipseData(DV_Vector(1, 1), DV_Vector(0, 2), 0.5, 0, 2 * kPi, false));
    DV_Ellipse tilted(nullptr, DV_EllipseData(DV_Vector(0, 0), DV_Vector(std::sqrt(2.0), std::sqrt(2.0)), 0.5,
                                              0, 2 * kPi, false));
    // Ratio 0 leaves only the major axis, the segment from (-2, 0) to (2, 0), which the unit
    // circle crosses at (±1, 0) in either argument order.
    DV_Ellipse segment(nullptr, DV_EllipseData(DV_Vector(0, 0), DV_Vector(2, 0), 0.0, 0, 2 * kPi, false));
    DV_Ellipse unit(nullptr, DV_EllipseData(DV_Vector(0, 0), DV_Vector(1, 0), 1.0, 0, 2 * kPi, false));
    // A ratio above 1 is the same curve with its axes swapped.
    DV_Ellipse swapped(nullptr, DV_EllipseData(DV_Vector(1, 1), DV_Vector(1, 0), 2.0, 0, 2 * kPi, false));

    Ptr axis = line(-5, 1, 5, 1)(), top = line(-5, 2, 5, 2)(), above = line(-5, 3, 5, 3)();
    // y = 1 runs through the centre (1, 1) along the major axis of length 2 each way, giving x = 1
    // ± 2.
    expectSamePoints(DV_Information::getIntersectionLineEllipse(axis.get(), &flat), {{-1, 1}, {3, 1}},
                     "axis");
    // y = 2 is one minor semi-axis above the centre, so the line touches at (1, 2); y = 3 misses.
    expectSamePoints(DV_Information::getIntersectionLineEllipse(top.get(), &flat), {{1, 2}}, "touch");
    EXPECT_TRUE(DV_Information::getIntersectionLineEllipse(above.get(), &flat).empty());
    Ptr diag = line(-5, -5, 5, 5)();
    // The major axis (√2, √2) has length 2 along the diagonal, so y = x meets the ellipse at its
    // ends ±(√2, √2).
    expectSamePoints(DV_Information::getIntersectionLineEllipse(diag.get(), &tilted),
                     {{std::sqrt(2.0), std::sqrt(2.0)}, {-std::sqrt(2.0), -std::sqrt(2.0)}}, "tilted");

    expectSamePoints(DV_Information::getIntersectionEllipses(&flat, &upright),
                     {{1 + ee, 1 + ee}, {1 - ee, 1 + ee}, {1 + ee, 1 - ee}, {1 - ee, 1 - ee}}, "crossed");
    EXPECT_TRUE(DV_Information::getIntersectionEllipses(&flat, &flat).empty());
    expectSamePoints(DV_Information::getIntersectionEllipses(&segment, &unit), {{-1, 0}, {1, 0}}, "segment");
    expectSamePoints(DV_Information::getIntersectionEllipses(&unit, &segment), {{-1, 0}, {1, 0}},
                     "segment 2");
    // Major (1, 0) with ratio 2 has semi-axes 1 along x and 2 along y, the same curve as upright,
    // so it crosses flat at the same four points.
    expectSamePoints(DV_Information::getIntersectionEllipses(&swapped, &flat),
                     {{1 + ee, 1 + ee}, {1 - ee, 1 + ee}, {1 + ee, 1 - ee}, {1 - ee, 1 - ee}}, "swapped");

    DV_Circle c(nullptr, DV_CircleData(DV_Vector(0, 0), 1.5));
    DV_Ellipse centred(nullptr, DV_EllipseData(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0, 2 * kPi, false));
    const Pts four = {{ce, ceY}, {-ce, ceY}, {ce, -ceY}, {-ce, -ceY}};
    expectSamePoints(DV_Information::getIntersectionCircleWithEllipse(&c, &centred), four, "circle");
    DV_Arc a(nullptr, DV_ArcData(DV_Vector(0, 0), 1.5, 0, kPi / 2, false));
    // The quarter arc from 0 to π/2 still yields all four points, so it is taken as its full
    // circle.
    expectSamePoints(DV_Information::getIntersectionArcWithEllipse(&a, &centred), four, "arc as circle");
    EXPECT_TRUE(DV_Information::getIntersectionCircleWithEllipse(nullptr, &centred).empty());
}

} // namespace
