/*
 * Tests the boolean shape operations: each case builds two fresh entities from factories, runs
 * union, difference, intersection or exclusive-or, and checks the status, the total signed area,
 * the ring count and the hole count of the returned polylines. Areas come from the shoelace
 * formula over each ring's vertices, with holes counted by negative orientation. Further tests
 * drive the helpers directly: arc and spline sampling, conversion of entities to polygons, and
 * ring closing. The last group runs the operation on a drawing's selection, checking the single
 * undo step, which entities are left out, and that failures leave the drawing unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_booleanops.h"

namespace {

using Ops = DV_BooleanOps::Operation;
using EntityPtr = std::unique_ptr<DV_Entity>;
using Maker = std::function<EntityPtr()>;

// Builds a polyline vertex by vertex; bulges pairs with pts by index, and any vertex past its end
// gets bulge 0, a straight segment.
DV_Polyline* makePolyline(DV_EntityContainer* parent, const std::vector<DV_Vector>& pts, bool closed,
                          const std::vector<double>& bulges = {}) {
    auto* p = new DV_Polyline(parent);
    for (std::size_t i = 0; i < pts.size(); ++i)
        p->addVertex(pts[i], i < bulges.size() ? bulges[i] : 0.0);
    p->setClosed(closed);
    return p;
}

// Corners go counter-clockwise from (x, y), so signedArea gives +s², for example +100 for s = 10.
DV_Polyline* square(DV_EntityContainer* parent, double x, double y, double s) {
    return makePolyline(
        parent, {DV_Vector(x, y), DV_Vector(x + s, y), DV_Vector(x + s, y + s), DV_Vector(x, y + s)}, true);
}

// Returns a factory, not an entity, so each run of a case builds a new entity whose ownership
// passes to the caller.
Maker sq(double x, double y, double s) {
    return [=] { return EntityPtr(square(nullptr, x, y, s)); };
}

Maker circ(double x, double y, double r) {
    return [=] { return EntityPtr(new DV_Circle(nullptr, DV_CircleData(DV_Vector(x, y), r))); };
}

Maker arc(double r, double a1, double a2, bool reversed) {
    return [=] { return EntityPtr(new DV_Arc(nullptr, DV_ArcData(DV_Vector(0, 0), r, a1, a2, reversed))); };
}

Maker ellipse(double a, double ratio, bool reversed) {
    return [=] {
        return EntityPtr(new DV_Ellipse(
            nullptr, DV_EllipseData(DV_Vector(0, 0), DV_Vector(a, 0), ratio, 0.0, 2 * M_PI, reversed)));
    };
}

// Two circles of the same centre in one combined entity: an annulus by the even-odd rule.
Maker annulus(double x, double y, double r1, double r2) {
    return [=] {
        auto c = std::make_unique<DV_Combine>(nullptr);
        DV_Circle outer(nullptr, DV_CircleData(DV_Vector(x, y), r1));
        DV_Circle inner(nullptr, DV_CircleData(DV_Vector(x, y), r2));
        c->addEntity(&outer, false);
        c->addEntity(&inner, false);
        return EntityPtr(c.release());
    };
}

Maker poly(std::vector<DV_Vector> pts, bool closed, std::vector<double> bulges = {}) {
    return [=] { return EntityPtr(makePolyline(nullptr, pts, closed, bulges)); };
}

Maker line(DV_Vector a, DV_Vector b) {
    return [=] { return EntityPtr(new DV_Line(nullptr, a, b)); };
}

// Collects one start point per segment, which is enough for signedArea because the ring closes
// back to its first point.
std::vector<DV_Vector> vertices(const DV_Polyline* p) {
    std::vector<DV_Vector> v;
    for (const DV_Entity* seg : *p)
        v.push_back(seg->startPoint());
    return v;
}

// Shoelace sum: for the square (0,0),(10,0),(10,10),(0,10) the cross terms are 0, 100, 100, 0, so
// the result is 200 / 2 = 100.
double signedArea(const std::vector<DV_Vector>& v) {
    double s = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const DV_Vector& a = v[i];
        const DV_Vector& b = v[(i + 1) % v.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2.0;
}

// Outer rings run counter-clockwise and holes clockwise, so the signed sum is the area.
struct Measured {
    double area = 0.0;
    int rings = 0;
    int holes = 0;
};

Measured measure(const std::vector<DV_Polyline*>& pls) {
    Measured m;
    for (const DV_Polyline* p : pls) {
        const double a = signedArea(vertices(p));
        m.area += a;
        ++m.rings;
        // Only orientation marks a hole, so a clockwise outer ring would also be counted here.
        if (a < 0)
            ++m.holes;
    }
    return m;
}

// Deletes the returned polylines on scope exit, including when an ASSERT returns early, because
// the operations hand ownership to the caller.
struct Owned {
    std::vector<DV_Polyline*> v;
    ~Owned() {
        for (DV_Polyline* p : v)
            delete p;
    }
};

const double kPi = M_PI;
// Area of a regular n-gon inscribed in a circle of radius r.
double ngon(double r, int n = 360) {
    // For r = 3: 0.5 · 360 · 9 · sin(2π/360) ≈ 28.273, just under π · 9 ≈ 28.274.
    return 0.5 * n * r * r * std::sin(2 * kPi / n);
}
// Area of the segment of a circle cut off by the chord of an arc of the sweep.
double segment(double r, double sweep) {
    // For r = 10 and sweep 1.5π: 50 · (4.712 − (−1)) ≈ 285.6, a 270° arc closed by its chord.
    return 0.5 * r * r * (sweep - std::sin(sweep));
}

// Stands in for a multi-line text: glyph strokes as child polylines.
class FakeText : public DV_EntityContainer {
public:
    FakeText() : DV_EntityContainer(nullptr, true) {}
    // Reporting the text type makes the operations read the child polylines as glyph strokes
    // rather than as a plain container.
    DV2::EntityType entityType() const override { return DV2::EntityMText; }
};

// The letter "o" as two square rings, and a loose stroke that closes nothing.
Maker letterO() {
    return [] {
        auto t = std::make_unique<FakeText>();
        t->addEntity(square(t.get(), 0, 0, 10));
        t->addEntity(square(t.get(), 2, 2, 6));
        // The expected results of the text cases (area 64, two rings) show that this open stroke
        // adds no area.
        t->addEntity(makePolyline(t.get(), {DV_Vector(20, 0), DV_Vector(30, 0), DV_Vector(30, 10)}, false));
        return EntityPtr(t.release());
    };
}

struct BoolCase {
    const char* name;
    Maker a;
    Maker b;
    Ops op;
    DV_BooleanStatus status;
    double area;
    int rings; // -1: not checked
    int holes;
    // Absolute tolerance for the area; cases built from curves get a wider one than cases built
    // from straight edges.
    double tolerance;
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
void PrintTo(const BoolCase& c, std::ostream* os) {
    *os << c.name;
}

class BooleanCaseTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(BooleanCaseTest, AreaRingsAndHoles) {
    const BoolCase& c = GetParam();
    EntityPtr a = c.a();
    EntityPtr b = c.b();
    DV_BooleanReport report;
    Owned out;
    // Operand order matters for difference: the result is a minus b.
    out.v = DV_BooleanOps::apply(c.op, a.get(), b.get(), &report);
    ASSERT_EQ(int(report.status), int(c.status)) << report.message.toStdString();
    // A failing case must return no polylines and must explain itself in the message; a successful
    // one must leave the message empty.
    if (c.status != DV_BooleanStatus::Ok) {
        EXPECT_TRUE(out.v.empty());
        EXPECT_FALSE(report.message.isEmpty());
        return;
    }
    EXPECT_TRUE(report.message.isEmpty());
    const Measured m = measure(out.v);
    EXPECT_NEAR(m.area, c.area, c.tolerance);
    if (c.rings >= 0) {
        EXPECT_EQ(m.rings, c.rings);
    }
    EXPECT_EQ(m.holes, c.holes);
    // All curves have to come back sampled, so every output ring is closed and made only of
    // straight lines.
    for (const DV_Polyline* p : out.v) {
        EXPECT_TRUE(p->isClosed());
        for (const DV_Entity* seg : *p)
            EXPECT_EQ(seg->entityType(), DV2::EntityLine);
    }
}

const DV_BooleanStatus OK = DV_BooleanStatus::Ok;
const DV_BooleanStatus EMPTY = DV_BooleanStatus::EmptyResult;
const DV_BooleanStatus NOSHAPE = DV_BooleanStatus::NoShape;
// Ellipse area π · a · b with a = 10 and b = 10 · 0.5 = 5, about 157.08.
const double kEllipseArea = kPi * 10 * 5;

// Worked example for the uneven figure eight: edges y = x and y = 20 − 2x cross at x = 20/3,
// leaving triangles of 200/3 and 50/3, together 250/3 in two rings. In EllipseUnion the square
// covers the half of the ellipse with x ≥ 0, so only the other half, kEllipseArea / 2, is added to
// 1600.
const BoolCase kCases[] = {
    {"SquaresUnion", sq(0, 0, 10), sq(5, 5, 10), Ops::Union, OK, 175, 1, 0, 1e-6},
    {"SquaresDifference", sq(0, 0, 10), sq(5, 5, 10), Ops::Difference, OK, 75, 1, 0, 1e-6},
    {"SquaresIntersection", sq(0, 0, 10), sq(5, 5, 10), Ops::Intersection, OK, 25, 1, 0, 1e-6},
    {"SquaresXor", sq(0, 0, 10), sq(5, 5, 10), Ops::ExclusiveOr, OK, 150, -1, 0, 1e-6},
    {"SquareMinusCircleKeepsHole", sq(0, 0, 10), circ(5, 5, 3), Ops::Difference, OK, 100 - ngon(3), 2, 1,
     1e-3},
    {"CircleMinusInnerCircleIsRing", circ(0, 0, 5), circ(0, 0, 2), Ops::Difference, OK, ngon(5) - ngon(2), 2,
     1, 1e-3},
    {"IntersectionKeepsHoleOfAnnulus", sq(0, 0, 10), annulus(5, 5, 4, 2), Ops::Intersection, OK,
     ngon(4) - ngon(2), 2, 1, 0.02},
    {"UnionKeepsHoleAsClosedRing", annulus(0, 0, 20, 5), sq(30, 0, 5), Ops::Union, OK,
     ngon(20) - ngon(5) + 25, 3, 1, 0.05},
    {"UnevenFigureEightIsRepaired",
     poly({DV_Vector(0, 0), DV_Vector(10, 10), DV_Vector(10, 0), DV_Vector(0, 20)}, true), sq(-20, -20, 40),
     Ops::Intersection, OK, 250.0 / 3, 2, 0, 0.05},
    {"XorOfNestedSquaresIsFrame", sq(0, 0, 10), sq(2, 2, 6), Ops::ExclusiveOr, OK, 64, 2, 1, 1e-6},
    {"DisjointUnion", sq(0, 0, 10), sq(20, 0, 10), Ops::Union, OK, 200, 2, 0, 1e-6},
    {"DisjointDifferenceKeepsFirst", sq(0, 0, 10), sq(20, 0, 10), Ops::Difference, OK, 100, 1, 0, 1e-6},
    {"DisjointIntersectionIsEmpty", sq(0, 0, 10), sq(20, 0, 10), Ops::Intersection, EMPTY, 0, 0, 0, 0},
    {"TouchingEdgesUnionIsOneRing", sq(0, 0, 10), sq(10, 0, 10), Ops::Union, OK, 200, 1, 0, 1e-6},
    {"TouchingEdgesIntersectionIsEmpty", sq(0, 0, 10), sq(10, 0, 10), Ops::Intersection, EMPTY, 0, 0, 0, 0},
    {"IdenticalUnion", sq(0, 0, 10), sq(0, 0, 10), Ops::Union, OK, 100, 1, 0, 1e-6},
    {"IdenticalIntersection", sq(0, 0, 10), sq(0, 0, 10), Ops::Intersection, OK, 100, 1, 0, 1e-6},
    {"IdenticalDifferenceIsEmpty", sq(0, 0, 10), sq(0, 0, 10), Ops::Difference, EMPTY, 0, 0, 0, 0},
    {"IdenticalXorIsEmpty", sq(0, 0, 10), sq(0, 0, 10), Ops::ExclusiveOr, EMPTY, 0, 0, 0, 0},
    {"ArcOver180FollowsItsDirection", arc(10, 0, 1.5 * kPi, false), sq(-20, -20, 40), Ops::Intersection, OK,
     segment(10, 1.5 * kPi), 1, 0, 0.05},
    {"ReversedArcOver180", arc(10, 1.5 * kPi, 0, true), sq(-20, -20, 40), Ops::Intersection, OK,
     segment(10, 1.5 * kPi), 1, 0, 0.05},
    {"ReversedQuarterArc", arc(10, 0, 1.5 * kPi, true), sq(-20, -20, 40), Ops::Intersection, OK,
     segment(10, 0.5 * kPi), 1, 0, 0.05},
    {"Ellipse", ellipse(10, 0.5, false), sq(-20, -20, 40), Ops::Intersection, OK, kEllipseArea, 1, 0, 0.05},
    {"ReversedEllipseIsOrientedLikeOthers", ellipse(10, 0.5, true), sq(-20, -20, 40), Ops::Intersection, OK,
     kEllipseArea, 1, 0, 0.05},
    {"EllipseUnion", ellipse(10, 0.5, true), sq(0, -20, 40), Ops::Union, OK, 1600 + kEllipseArea / 2, 1, 0,
     0.05},
    {"BulgedPolylineKeepsItsArcs", poly({DV_Vector(-5, 0), DV_Vector(5, 0)}, true, {1.0, 1.0}),
     sq(-20, -20, 40), Ops::Intersection, OK, kPi * 25, 1, 0, 0.05},
    {"OpenPolylineClosesBackToStart", poly({DV_Vector(0, 0), DV_Vector(10, 0), DV_Vector(10, 10)}, false),
     sq(-20, -20, 40), Ops::Intersection, OK, 50, 1, 0, 1e-6},
    {"FigureEightIsRepaired",
     poly({DV_Vector(0, 0), DV_Vector(10, 10), DV_Vector(10, 0), DV_Vector(0, 10)}, true), sq(-20, -20, 40),
     Ops::Intersection, OK, 50, 2, 0, 1e-6},
    {"TextRingsMergeEvenOdd", letterO(), sq(-20, -20, 60), Ops::Intersection, OK, 64, 2, 1, 1e-6},
    {"SquareMinusText", sq(-1, -1, 12), letterO(), Ops::Difference, OK, 144 - 64, 3, 1, 1e-6},
    {"LineHasNoShape", line(DV_Vector(0, 0), DV_Vector(10, 10)), sq(0, 0, 10), Ops::Union, NOSHAPE, 0, 0, 0,
     0},
    {"SecondWithoutShape", sq(0, 0, 10), line(DV_Vector(0, 0), DV_Vector(10, 10)), Ops::Difference, NOSHAPE,
     0, 0, 0, 0},
};

// The case name becomes the test name, so every name must be a unique identifier made of letters.
INSTANTIATE_TEST_SUITE_P(Booleans, BooleanCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BoolCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(BooleanOpsTest, LibraryFailureIsReportedNotThrown) {
    // Beyond Clipper's coordinate range: the library throws, the operation reports.
    EntityPtr a = circ(5e16, 0, 10)();
    // The two circles overlap, so a working library would return a union; the test only checks
    // that the failure is reported.
    EntityPtr b = circ(5e16, 5, 10)();
    DV_BooleanReport report;
    Owned out;
    EXPECT_NO_THROW(out.v = DV_BooleanOps::unite(a.get(), b.get(), &report));
    EXPECT_EQ(report.status, DV_BooleanStatus::LibraryError);
    EXPECT_TRUE(out.v.empty());
}

// Only a carries the layer, pen index 7 and the dashed pen, so seeing them on every output shows
// that the first operand alone supplies attributes; b's index 3 must never appear.
TEST(BooleanOpsTest, ResultsTakeFirstSourceLayerAndPens) {
    DV_Graphic g;
    auto* layer = new DV_Layer("cut");
    g.addLayer(layer);
    DV_Polyline* a = square(&g, 0, 0, 10);
    DV_Polyline* b = square(&g, 5, 5, 10);
    g.addEntity(a);
    g.addEntity(b);
    a->setLayer(layer);
    a->setPenIndex(7);
    a->setPen(DV_Pen(DV_Color(10, 200, 30), DV2::Width050, DV2::DashLine));
    b->setPenIndex(3);
    // Results get the graphic as parent but are not added to it, so the entity count must stay the
    // same; Owned deletes them.
    const unsigned before = g.count();
    for (Ops op : {Ops::Union, Ops::Difference, Ops::Intersection, Ops::ExclusiveOr}) {
        Owned out;
        out.v = DV_BooleanOps::apply(op, a, b);
        ASSERT_FALSE(out.v.empty());
        for (DV_Polyline* p : out.v) {
            EXPECT_EQ(p->getLayer(), layer);
            EXPECT_EQ(p->penIndex(), 7);
            EXPECT_EQ(p->getPen().getColor().green(), 200);
            EXPECT_EQ(p->getPen().getLineType(), DV2::DashLine);
            EXPECT_EQ(p->getParent(), &g) << "parent set, not added";
            for (const DV_Entity* seg : *p)
                EXPECT_EQ(seg->penIndex(), 7);
        }
    }
    EXPECT_EQ(g.count(), before);
}

// With 8 steps sampleArc returns 9 points, and pts[4] lies at the middle angle a1 + sweep/2.
// Example: Cw90 runs clockwise from 0 to 1.5π, a sweep of −π/2, so the midpoint is at −π/4, (√2,
// −√2).
TEST(BooleanOpsTest, SampleArcFollowsDirectionAndSweep) {
    struct Case {
        const char* name;
        double a1, a2;
        bool reversed;
        double sweep;
    };
    const Case cases[] = {
        {"Ccw270", 0, 1.5 * kPi, false, 1.5 * kPi},
        {"Cw90", 0, 1.5 * kPi, true, -0.5 * kPi},
        {"CcwAcrossZero", 1.5 * kPi, 0.5 * kPi, false, kPi},
        {"FullTurn", 0, 2 * kPi, false, 2 * kPi},
        {"EqualAnglesEmpty", 1.0, 1.0, false, 0},
    };
    for (const Case& c : cases) {
        const auto pts = DV_BooleanOps::sampleArc(DV_Vector(0, 0), 2.0, c.a1, c.a2, 8, c.reversed);
        if (c.sweep == 0) {
            EXPECT_TRUE(pts.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(pts.size(), 9u) << c.name;
        const double mid = c.a1 + c.sweep / 2;
        EXPECT_NEAR(pts[4].x(), 2 * std::cos(mid), 1e-9) << c.name;
        EXPECT_NEAR(pts[4].y(), 2 * std::sin(mid), 1e-9) << c.name;
    }
    // A zero radius yields no points, just as equal start and end angles do.
    EXPECT_TRUE(DV_BooleanOps::sampleArc(DV_Vector(0, 0), 0.0, 0, 1, 8).empty());
}

TEST(BooleanOpsTest, EllipseRingIsClosedCounterClockwise) {
    EntityPtr e = ellipse(10, 0.5, true)();
    // The ellipse is built reversed, yet its ring must come back closed (first point equals last)
    // and positive in area, oriented like the other outer rings.
    const DV_BooleanPolygonList polys = DV_BooleanOps::entityToPolygons(e.get());
    ASSERT_EQ(polys.size(), 1u);
    const DV_BooleanRing& r = polys[0].outer();
    ASSERT_GE(r.size(), 4u);
    EXPECT_DOUBLE_EQ(r.front().x(), r.back().x());
    EXPECT_DOUBLE_EQ(r.front().y(), r.back().y());
    EXPECT_GT(DV_BooleanOps::area(polys), 0.0);
}

TEST(BooleanOpsTest, SplineThroughPointsRingFollowsQuadraticPieces) {
    NQ_SplinePointsData d(true, true);
    d.controlPoints = {DV_Vector(0, 0), DV_Vector(10, 0), DV_Vector(10, 10), DV_Vector(0, 10)};
    NQ_SplinePoints s(nullptr, d);
    // Four control points on a closed spline give four pieces of 101 samples each, 404 points.
    EXPECT_EQ(DV_BooleanOps::sampleSplinePoints(&s).size(), 4u * 101u);
    const DV_BooleanPolygonList polys = DV_BooleanOps::entityToPolygons(&s);
    ASSERT_EQ(polys.size(), 1u);
    // Each corner piece cuts off 1/3 of its 5x5 corner triangle: 100 - 4 * 12.5 / 3.
    EXPECT_NEAR(DV_BooleanOps::area(polys), 100 - 50.0 / 3, 1e-2);
}

TEST(BooleanOpsTest, MultiArcSectorsIncludeTheCentre) {
    DV_MultiArcData d(DV_Vector(0, 0), 10, 0, 90, 0, false, true, 1, 90);
    DV_MultiArc m(nullptr, d);
    const DV_BooleanPolygonList polys = DV_BooleanOps::entityToPolygons(&m);
    ASSERT_FALSE(polys.empty());
    // Expected area is a 90° sector of radius 10, π · 100 / 4 ≈ 78.54, which counts only if the
    // ring passes through the centre.
    EXPECT_NEAR(DV_BooleanOps::area(polys), 0.25 * kPi * 100, 0.05);
}

TEST(BooleanOpsTest, CloseRingComparesRelatively) {
    QPolygonF open({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1)});
    // The open triangle gets its first point appended, 3 points becoming 4.
    EXPECT_EQ(DV_BooleanOps::closeRing(open).size(), 4);
    // The last point differs from the first by 1e-8 in x, an absolute gap but only 1e-14 relative
    // to 1e6, so the ring counts as closed and stays at 3 points.
    QPolygonF closed({QPointF(1e6, 1), QPointF(2, 0), QPointF(1e6 * (1 + 1e-14), 1)});
    EXPECT_EQ(DV_BooleanOps::closeRing(closed).size(), 3);
    EXPECT_TRUE(DV_BooleanOps::closeRing(QPolygonF()).isEmpty());
}

// ---- the selection fold of the boolean tool ----

class BooleanSelectionTest : public ::testing::Test {
public:
    // Adds the entity to the drawing and selects it, so it takes part in applyToSelection.
    DV_Entity* add(DV_Entity* e) {
        g.addEntity(e);
        e->setSelected(true);
        return e;
    }
    DV_Polyline* addSquare(double x, double y, double s) {
        return static_cast<DV_Polyline*>(add(square(&g, x, y, s)));
    }
    DV_Circle* addCircle(double x, double y, double r) {
        return static_cast<DV_Circle*>(add(new DV_Circle(&g, DV_CircleData(DV_Vector(x, y), r))));
    }
    // Sources replaced by an operation stay in the drawing marked undone, so counting live
    // entities shows what the user sees.
    int liveCount() const {
        int n = 0;
        for (const DV_Entity* e : g)
            n += e->isUndone() ? 0 : 1;
        return n;
    }
    // Sums the signed areas of the combined entity's parts; holes are expected to be clockwise so
    // that they subtract.
    static double combineArea(const DV_Entity* e) {
        double a = 0.0;
        for (const cb_part& p : static_cast<const DV_Combine*>(e)->parts())
            a += signedArea(p.points.getVector());
        return a;
    }
    DV_Graphic g;
};

TEST_F(BooleanSelectionTest, PlateMinusCirclesIsOneUndoStep) {
    DV_Polyline* plate = addSquare(0, 0, 30);
    plate->setPenIndex(9);
    addCircle(10, 10, 3);
    addCircle(20, 20, 3);
    // The whole operation, removing the sources and adding the result, has to add exactly one undo
    // cycle.
    const int cycles = g.countUndoCycles();
    DV_Entity* result = nullptr;
    const DV_BooleanReport r = DV_BooleanOps::applyToSelection(&g, Ops::Difference, true, &result);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->entityType(), DV2::EntityCombine);
    EXPECT_EQ(result->penIndex(), 9);
    EXPECT_EQ(result->getParent(), &g);
    EXPECT_EQ(liveCount(), 1);
    EXPECT_EQ(static_cast<DV_Combine*>(result)->parts().size(), 3u) << "plate and two holes";
    // Plate 30 · 30 = 900 minus two circles of radius 3, about 2 · 28.27.
    EXPECT_NEAR(combineArea(result), 900 - 2 * ngon(3), 0.01);
    // The combined result takes part in the next operation with its holes.
    EXPECT_NEAR(DV_BooleanOps::area(DV_BooleanOps::entityRegion(result)), 900 - 2 * ngon(3), 0.05);
    EXPECT_EQ(g.countUndoCycles(), cycles + 1);
    ASSERT_TRUE(g.undo());
    // One undo brings back the plate and both circles and marks the result undone.
    EXPECT_EQ(liveCount(), 3);
    EXPECT_TRUE(result->isUndone());
}

TEST_F(BooleanSelectionTest, FailuresLeaveTheDrawingUnchanged) {
    struct Case {
        const char* name;
        Ops op;
        std::function<void(BooleanSelectionTest&)> build;
        DV_BooleanStatus status;
    };
    const Case cases[] = {
        {"DisjointIntersection", Ops::Intersection,
         [](BooleanSelectionTest& t) {
             t.addSquare(0, 0, 10);
             t.addSquare(20, 0, 10);
         },
         DV_BooleanStatus::EmptyResult},
        {"EmptyAfterSecondStep", Ops::Difference,
         [](BooleanSelectionTest& t) {
             t.addSquare(0, 0, 10);
             // Square 0,0,10 minus the 30 × 30 square around it is already empty at this step; the
             // third square never gets used.
             t.addSquare(-5, -5, 30);
             t.addSquare(0, 0, 3);
         },
         DV_BooleanStatus::EmptyResult},
        {"OnlyOneSelected", Ops::Union, [](BooleanSelectionTest& t) { t.addSquare(0, 0, 10); },
         DV_BooleanStatus::Refused},
        {"LineInSelection", Ops::Union,
         [](BooleanSelectionTest& t) {
             t.addSquare(0, 0, 10);
             t.add(new DV_Line(&t.g, DV_Vector(0, 0), DV_Vector(5, 5)));
         },
         DV_BooleanStatus::NoShape},
        {"LibraryThrows", Ops::Union,
         [](BooleanSelectionTest& t) {
             t.addCircle(5e16, 0, 10);
             t.addCircle(5e16, 5, 10);
         },
         DV_BooleanStatus::LibraryError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty document, so entities of one case cannot leak into the
        // next.
        g.newDocument();
        c.build(*this);
        const unsigned count = g.count();
        const int cycles = g.countUndoCycles();
        // A non-null sentinel proves that a failing call writes nullptr into result instead of
        // leaving it untouched.
        DV_Entity* result = reinterpret_cast<DV_Entity*>(1);
        const DV_BooleanReport r = DV_BooleanOps::applyToSelection(&g, c.op, true, &result);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(r.message.isEmpty());
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(g.count(), count);
        EXPECT_EQ(liveCount(), int(count));
        EXPECT_EQ(g.countUndoCycles(), cycles);
    }
}

TEST_F(BooleanSelectionTest, LockedEntitiesStayOut) {
    addSquare(0, 0, 10);
    addSquare(5, 5, 10);
    DV_Polyline* locked = addSquare(100, 100, 10);
    // The locked square is selected but must stay out: the union is 175, not 275, and the locked
    // square is not marked undone.
    locked->setLocked(true);
    DV_Entity* result = nullptr;
    ASSERT_TRUE(DV_BooleanOps::applyToSelection(&g, Ops::Union, true, &result).ok());
    EXPECT_FALSE(locked->isUndone());
    EXPECT_NEAR(combineArea(result), 175, 1e-6);
}

} // namespace
