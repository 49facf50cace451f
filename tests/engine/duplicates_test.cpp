/*
 * Tests DV_ModifyVXQ::removeDuplicatePoint, which cuts selected entities at their crossings: with
 * a gap of the set length in cross mode, or, with a negative length, in the welding mode the cases
 * pin down. make builds the compact Shape rows selected into a DV_Graphic. live reads the
 * surviving entities back in list order, and expectShape checks them against the expected rows.
 * The record tests cover the layers and pens of pieces, shared crossings, undo, locked and
 * unselected input, combines, ellipses and splines through points. DV_PointSet and DV_BoxGrid are
 * checked at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_modifyvxq.h"

namespace {

// A shape by kind and numbers: L x1 y1 x2 y2 | C cx cy r | A cx cy r start end (radians).
struct Shape {
    char kind;
    // Trailing values not given are zero: a line leaves v[4] at zero, a circle v[3] and v[4].
    double v[5];
};

// Sources stay in the list as undone after an edit, so results are the not-undone children in list
// order, the order the expected rows follow.
std::vector<DV_Entity*> live(const DV_EntityContainer& c) {
    std::vector<DV_Entity*> out;
    for (DV_Entity* e : c.getEntityList())
        if (!e->isUndone())
            out.push_back(e);
    return out;
}

// Entities are selected because only selected ones take part; 'R' builds the same arc with the
// reversed flag set.
DV_Entity* make(DV_Graphic& g, const Shape& s) {
    DV_Entity* e = nullptr;
    switch (s.kind) {
    case 'L':
        e = new DV_Line(&g, DV_Vector(s.v[0], s.v[1]), DV_Vector(s.v[2], s.v[3]));
        break;
    case 'C':
        e = new DV_Circle(&g, DV_CircleData(DV_Vector(s.v[0], s.v[1]), s.v[2]));
        break;
    case 'A':
        e = new DV_Arc(&g, DV_ArcData(DV_Vector(s.v[0], s.v[1]), s.v[2], s.v[3], s.v[4], false));
        break;
    case 'R': // reversed arc
        e = new DV_Arc(&g, DV_ArcData(DV_Vector(s.v[0], s.v[1]), s.v[2], s.v[3], s.v[4], true));
        break;
    }
    g.addEntity(e);
    e->setSelected(true);
    return e;
}

// Circles are checked by type and radius only. Arc angles are compared modulo 2 pi through
// std::remainder, so 2 pi + 0.1 matches 0.1, and every arc piece is expected not reversed.
void expectShape(const DV_Entity* e, const Shape& s, const std::string& what) {
    const double tol = 1e-9;
    switch (s.kind) {
    case 'L':
        ASSERT_EQ(e->entityType(), DV2::EntityLine) << what;
        EXPECT_NEAR(e->startPoint().x, s.v[0], tol) << what;
        EXPECT_NEAR(e->startPoint().y, s.v[1], tol) << what;
        EXPECT_NEAR(e->endPoint().x, s.v[2], tol) << what;
        EXPECT_NEAR(e->endPoint().y, s.v[3], tol) << what;
        break;
    case 'C':
        ASSERT_EQ(e->entityType(), DV2::EntityCircle) << what;
        EXPECT_NEAR(static_cast<const DV_Circle*>(e)->getRadius(), s.v[2], tol) << what;
        break;
    case 'A': {
        ASSERT_EQ(e->entityType(), DV2::EntityArc) << what;
        const auto* a = static_cast<const DV_Arc*>(e);
        EXPECT_NEAR(a->getCenter().x, s.v[0], tol) << what;
        EXPECT_NEAR(a->getCenter().y, s.v[1], tol) << what;
        EXPECT_NEAR(a->getRadius(), s.v[2], tol) << what;
        EXPECT_NEAR(std::remainder(a->getStartAngle() - s.v[3], 2 * M_PI), 0.0, tol) << what;
        EXPECT_NEAR(std::remainder(a->getEndAngle() - s.v[4], 2 * M_PI), 0.0, tol) << what;
        EXPECT_FALSE(a->isReversed()) << what;
        break;
    }
    }
}

// When changed is false, the call must report no change and out stays empty.
struct DupCase {
    const char* name;
    std::vector<Shape> in;
    double length; // as the tool passes it: >= 0 cross mode, < 0 welding
    bool changed;
    std::vector<Shape> out;
};

// Lets gtest print a failing case by its name instead of as raw bytes.
void PrintTo(const DupCase& c, std::ostream* os) {
    *os << c.name;
}

// Worked: atan2(0.5, 5) ≈ 0.0997 rad, halved to ≈ 0.0498, so the arc pieces end about 0.05 rad
// either side of each crossing at 0 and pi.
const double h1 = std::atan2(0.5, 5.0) / 2.0; // half-gap angle of g = 1 on r = 5
const double g04 = 2.0 * std::tan(0.2);       // gives a half-gap angle of 0.1 on r = 1

// In cross mode the first entity of a crossing stays whole and later ones are cut. For example, a
// 0.5 gap takes 0.25 off each side of the origin from the vertical line. T-junctions, shared end
// points, duplicates and collinear overlaps are expected not to count as crossings.
const DupCase kCases[] = {
    {"XCrossModeFirstStaysWhole",
     {{'L', {-5, 0, 5, 0}}, {'L', {0, -5, 0, 5}}},
     0.5,
     true,
     {{'L', {-5, 0, 5, 0}}, {'L', {0, -5, 0, -0.25}}, {'L', {0, 0.25, 0, 5}}}},
    {"XWeldingKeepsFirstPieces",
     {{'L', {-5, 0, 5, 0}}, {'L', {0, -5, 0, 5}}},
     -1.0,
     true,
     {{'L', {-5, 0, 0, 0}}, {'L', {0, -5, 0, 0}}}},
    {"LineThroughCircleWelding",
     {{'L', {-10, 0, 10, 0}}, {'C', {0, 0, 5}}},
     -1.0,
     true,
     {{'L', {-10, 0, -5, 0}}, {'L', {5, 0, 10, 0}}, {'A', {0, 0, 5, 0, M_PI}}}},
    {"CircleCutWithGap",
     {{'L', {-10, 0, 10, 0}}, {'C', {0, 0, 5}}},
     1.0,
     true,
     {{'L', {-10, 0, 10, 0}}, {'A', {0, 0, 5, h1, M_PI - h1}}, {'A', {0, 0, 5, M_PI + h1, 2 * M_PI - h1}}}},
    {"ShortLineShorterThanGapDisappears",
     {{'L', {0, -5, 0, 5}}, {'L', {-0.2, 0, 0.2, 0}}},
     1.0,
     true,
     {{'L', {0, -5, 0, 5}}}},
    {"ReversedArcComesBackNotReversed",
     {{'L', {0, -10, 0, 10}}, {'R', {0, 0, 5, M_PI, 0}}},
     0.0,
     true,
     {{'L', {0, -10, 0, 10}}, {'A', {0, 0, 5, 0, M_PI / 2}}, {'A', {0, 0, 5, M_PI / 2, M_PI}}}},
    // The gap reaches over 2 pi from the crossing: the short piece goes, nothing wraps around.
    {"ArcGapOverTheZeroAngle",
     {{'L', {0, 0, 2 * std::cos(6.25), 2 * std::sin(6.25)}}, {'A', {0, 0, 1, 6.0, 6.28}}},
     g04,
     true,
     {{'L', {0, 0, 2 * std::cos(6.25), 2 * std::sin(6.25)}}, {'A', {0, 0, 1, 6.0, 6.15}}}},
    {"TJunctionIsNoCrossing", {{'L', {-5, 0, 5, 0}}, {'L', {0, 0, 0, 5}}}, 0.5, false, {}},
    {"EndToEndIsNoCrossing", {{'L', {0, 0, 5, 0}}, {'L', {5, 0, 5, 5}}}, 0.5, false, {}},
    {"IdenticalLines", {{'L', {0, 0, 5, 0}}, {'L', {0, 0, 5, 0}}}, 0.5, false, {}},
    {"ReversedDuplicateLine", {{'L', {0, 0, 5, 0}}, {'L', {5, 0, 0, 0}}}, 0.5, false, {}},
    {"OverlappingCollinearLines", {{'L', {0, 0, 5, 0}}, {'L', {3, 0, 8, 0}}}, 0.5, false, {}},
    {"DuplicateCircles", {{'C', {0, 0, 5}}, {'C', {0, 0, 5}}}, 0.5, false, {}},
    {"DuplicateArcs", {{'A', {0, 0, 5, 0, 1}}, {'A', {0, 0, 5, 0, 1}}}, 0.5, false, {}},
};

class Duplicates : public ::testing::TestWithParam<DupCase> {};

// Unchanged cases must leave the same live entities and add no undo cycle. Changed ones must undo
// every source, add exactly one cycle and leave the pieces unselected, in the expected order.
TEST_P(Duplicates, CutsAtCrossings) {
    const DupCase& c = GetParam();
    DV_Graphic g;
    std::vector<DV_Entity*> sources;
    for (const Shape& s : c.in)
        sources.push_back(make(g, s));
    // Counted after the shapes are added, so only cycles made by the operation show up.
    const int cycles = g.countUndoCycles();

    // true records the edit for undo; the record test that passes false expects no new cycle.
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(c.length);
    EXPECT_EQ(m.removeDuplicatePoint(), c.changed);
    if (!c.changed) {
        EXPECT_EQ(live(g), sources) << "the drawing is not changed";
        EXPECT_EQ(g.countUndoCycles(), cycles);
        return;
    }
    for (DV_Entity* e : sources)
        EXPECT_TRUE(e->isUndone());
    EXPECT_EQ(g.countUndoCycles(), cycles + 1);
    const auto result = live(g);
    ASSERT_EQ(result.size(), c.out.size()) << c.name;
    for (std::size_t i = 0; i < result.size(); ++i) {
        expectShape(result[i], c.out[i], std::string(c.name) + " #" + std::to_string(i));
        EXPECT_FALSE(result[i]->isSelected());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Duplicates, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pieces of a cut entity are expected to keep its layer, pen index and pen. A polyline comes back
// as line segments with the polyline's layer and pen index.
TEST(DuplicatesRecord, PiecesKeepLayerAndPensOfTheirStroke) {
    DV_Graphic g;
    auto* layer = new DV_Layer("engrave");
    g.addLayer(layer);
    make(g, {'L', {-5, 0, 5, 0}});
    DV_Entity* cut = make(g, {'L', {0, -5, 0, 5}});
    cut->setLayer(layer);
    cut->setPenIndex(9);
    const DV_Pen pen(DV_Color(0, 128, 255), DV2::Width000, DV2::SolidLine);
    cut->setPen(pen);
    // A polyline crossed once comes back as its segments, marked with the polyline's pen.
    auto* p = new DV_Polyline(&g);
    p->addVertex(DV_Vector(-3, -1));
    p->addVertex(DV_Vector(3, -1));
    p->addVertex(DV_Vector(3, -4));
    g.addEntity(p);
    p->setLayer(layer);
    p->setPenIndex(4);
    p->setSelected(true);

    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.5);
    ASSERT_TRUE(m.removeDuplicatePoint());
    const auto result = live(g);
    // The first line stays whole; the vertical line is cut at (0,0) and keeps (0,-1) whole,
    // where the polyline's first segment is cut instead.
    ASSERT_EQ(result.size(), 1u + 2u + 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(result[i]->getLayer(), layer);
        EXPECT_EQ(result[i]->penIndex(), 9);
        EXPECT_TRUE(result[i]->getPen() == pen);
    }
    for (std::size_t i = 3; i < result.size(); ++i) {
        EXPECT_EQ(result[i]->entityType(), DV2::EntityLine);
        EXPECT_EQ(result[i]->getLayer(), layer);
        EXPECT_EQ(result[i]->penIndex(), 4);
    }
    expectShape(result[3], {'L', {-3, -1, -0.25, -1}}, "polyline piece 1");
    expectShape(result[4], {'L', {0.25, -1, 3, -1}}, "polyline piece 2");
    expectShape(result[5], {'L', {3, -1, 3, -4}}, "uncrossed segment");
}

TEST(DuplicatesRecord, ThreeLinesThroughOnePointShareOneCrossing) {
    // The three pairwise intersections differ in the last bits; they are one crossing, so
    // the first line stays whole and both others are cut.
    DV_Graphic g;
    const DV_Vector p(1.0 / 3.0, 1.0 / 7.0);
    const double angles[] = {0.1, 1.3, 2.2};
    for (double a : angles) {
        const DV_Vector d(std::cos(a), std::sin(a));
        make(g, {'L', {p.x - 3 * d.x, p.y - 3 * d.y, p.x + 3 * d.x, p.y + 3 * d.y}});
    }
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.2);
    ASSERT_TRUE(m.removeDuplicatePoint());
    // crossingPoints holds the merged crossings: one, despite three pairwise intersections.
    EXPECT_EQ(m.crossingPoints().size(), 1u);
    // One whole line plus two pieces for each of the other two.
    EXPECT_EQ(live(g).size(), 1u + 2u + 2u);
}

// A single undo is expected to bring back exactly the two source lines and hide the pieces.
TEST(DuplicatesRecord, UndoRestoresTheSources) {
    DV_Graphic g;
    DV_Entity* a = make(g, {'L', {-5, 0, 5, 0}});
    DV_Entity* b = make(g, {'L', {0, -5, 0, 5}});
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.5);
    ASSERT_TRUE(m.removeDuplicatePoint());
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(live(g), (std::vector<DV_Entity*>{a, b}));
}

// With a null container the call returns false instead of editing anything.
TEST(DuplicatesRecord, NoContainerIsRefused) {
    DV_ModifyVXQ m(nullptr, nullptr, true);
    m.setLength(0.5);
    EXPECT_FALSE(m.removeDuplicatePoint());
}

// Major axis 4 along x with ratio 0.5 makes the minor semi-axis 2. The line x = 0 therefore meets
// the ellipse at parametric angles pi/2 and 3 pi/2, and the second piece wraps past zero.
TEST(DuplicatesRecord, WholeEllipseCutOnceLeavesOneArc) {
    DV_Graphic g;
    make(g, {'L', {0, -5, 0, 5}});
    auto* e = new DV_Ellipse(&g, DV_EllipseData(DV_Vector(0, 0), DV_Vector(4, 0), 0.5, 0.0, 2 * M_PI, false));
    g.addEntity(e);
    e->setSelected(true);
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.4);
    ASSERT_TRUE(m.removeDuplicatePoint());
    const auto result = live(g);
    // The vertical line claims both crossings, the ellipse is cut at (0, 2) and (0, -2).
    ASSERT_EQ(result.size(), 3u);
    // Half-gap angle on the pattern of h1: atan2(0.2, 3) / 2, where 3 = 4 * 1.5 / 2 is the mean of
    // the semi-axes 4 and 2.
    const double h = std::atan2(0.2, 4 * 1.5 / 2) / 2;
    const auto* e1 = static_cast<const DV_Ellipse*>(result[1]);
    const auto* e2 = static_cast<const DV_Ellipse*>(result[2]);
    EXPECT_NEAR(e1->getStartAngle(), M_PI / 2 + h, 1e-9);
    EXPECT_NEAR(e1->getEndAngle(), 3 * M_PI / 2 - h, 1e-9);
    EXPECT_NEAR(e2->getStartAngle(), 3 * M_PI / 2 + h, 1e-9);
    EXPECT_NEAR(e2->getEndAngle(), M_PI / 2 - h, 1e-9);
}

// b is locked and c is unselected, so a has nothing to cross and the call reports no change.
TEST(DuplicatesRecord, LockedAndUnselectedTakeNoPart) {
    DV_Graphic g;
    DV_Entity* a = make(g, {'L', {-5, 0, 5, 0}});
    DV_Entity* b = make(g, {'L', {0, -5, 0, 5}});
    b->setLocked(true);
    DV_Entity* c = make(g, {'L', {1, -5, 1, 5}});
    c->setSelected(false);
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.5);
    EXPECT_FALSE(m.removeDuplicatePoint());
    EXPECT_EQ(live(g), (std::vector<DV_Entity*>{a, b, c}));
}

// Without undo the sources are still hidden and three pieces appear, but no undo cycle is added.
TEST(DuplicatesRecord, WithoutUndoTheSourcesAreStillReplaced) {
    DV_Graphic g;
    DV_Entity* a = make(g, {'L', {-5, 0, 5, 0}});
    make(g, {'L', {0, -5, 0, 5}});
    const int cycles = g.countUndoCycles();
    DV_ModifyVXQ m(&g, nullptr, false);
    m.setLength(0.5);
    ASSERT_TRUE(m.removeDuplicatePoint());
    EXPECT_TRUE(a->isUndone());
    EXPECT_EQ(g.countUndoCycles(), cycles);
    EXPECT_EQ(live(g).size(), 3u);
}

// A selected combine is expected to be undone as a whole and its parts to come back as plain
// entities with the combine's pen index; the uncrossed part keeps its shape.
TEST(DuplicatesRecord, CombineBecomesOrdinaryEntities) {
    DV_Graphic g;
    make(g, {'L', {-5, 0, 5, 0}});
    auto* combine = new DV_Combine(&g);
    DV_Line v(nullptr, DV_Vector(0, -5), DV_Vector(0, 5));
    DV_Line w(nullptr, DV_Vector(2, -5), DV_Vector(2, -1));
    combine->addEntity(&v, false);
    combine->addEntity(&w, false);
    g.addEntity(combine);
    combine->setPenIndex(6);
    combine->setSelected(true);
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.5);
    ASSERT_TRUE(m.removeDuplicatePoint());
    EXPECT_TRUE(combine->isUndone());
    const auto result = live(g);
    ASSERT_EQ(result.size(), 4u);
    expectShape(result[1], {'L', {0, -5, 0, -0.25}}, "combine part, first piece");
    expectShape(result[2], {'L', {0, 0.25, 0, 5}}, "combine part, second piece");
    expectShape(result[3], {'L', {2, -5, 2, -1}}, "uncrossed part");
    for (std::size_t i = 1; i < result.size(); ++i)
        EXPECT_EQ(result[i]->penIndex(), 6) << "marked with the combine's laser pen";
}

// Two spline-through-points pieces are expected, keeping the spline's outer ends at x = -6 and x =
// 6.
TEST(DuplicatesRecord, SplineThroughPointsOpensAGap) {
    DV_Graphic g;
    make(g, {'L', {0, -5, 0, 5}});
    auto* sp = new NQ_SplinePoints(&g, NQ_SplinePointsData(false, false));
    for (const DV_Vector& p : {DV_Vector(-6, 0), DV_Vector(-2, 1), DV_Vector(2, 1), DV_Vector(6, 0)})
        sp->addPoint(p);
    sp->update();
    g.addEntity(sp);
    sp->setSelected(true);
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(1.0);
    ASSERT_TRUE(m.removeDuplicatePoint());
    const auto result = live(g);
    ASSERT_EQ(result.size(), 3u);
    ASSERT_EQ(result[1]->entityType(), DV2::EntitySplinePoints);
    ASSERT_EQ(result[2]->entityType(), DV2::EntitySplinePoints);
    EXPECT_NEAR(result[1]->startPoint().x, -6, 1e-9);
    EXPECT_NEAR(result[2]->endPoint().x, 6, 1e-9);
    // The gap of about 1 opens around x = 0.
    EXPECT_NEAR(result[1]->endPoint().x, -0.5, 0.05);
    EXPECT_NEAR(result[2]->startPoint().x, 0.5, 0.05);
}

// The line at y = 0.1 misses the defining points (5,0) and (-5,0); the closed ring is expected to
// come back as two open pieces.
TEST(DuplicatesRecord, ClosedSplineThroughPointsBecomesTwoOpenPieces) {
    DV_Graphic g;
    make(g, {'L', {-10, 0.1, 10, 0.1}});
    auto* sp = new NQ_SplinePoints(&g, NQ_SplinePointsData(true, false));
    for (const DV_Vector& p : {DV_Vector(5, 0), DV_Vector(0, 5), DV_Vector(-5, 0), DV_Vector(0, -5)})
        sp->addPoint(p);
    sp->update();
    g.addEntity(sp);
    sp->setSelected(true);
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(0.5);
    ASSERT_TRUE(m.removeDuplicatePoint());
    const auto result = live(g);
    ASSERT_EQ(result.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        ASSERT_EQ(result[i]->entityType(), DV2::EntitySplinePoints);
        const auto* piece = static_cast<const NQ_SplinePoints*>(result[i]);
        EXPECT_FALSE(piece->isClosed());
        // Each piece ends about half a gap away from the line at y = 0.1.
        EXPECT_NEAR(std::fabs(piece->startPoint().y - 0.1), 0.25, 0.05);
        EXPECT_NEAR(std::fabs(piece->endPoint().y - 0.1), 0.25, 0.05);
    }
    // The pieces follow each other round the ring, each gap about 0.5 wide.
    EXPECT_NEAR(result[1]->endPoint().distanceTo(result[2]->startPoint()), 0.5, 0.05);
    EXPECT_NEAR(result[2]->endPoint().distanceTo(result[1]->startPoint()), 0.5, 0.05);
}

// A gap of 10 is wider than the whole spline from x = -1 to 1. The spline comes back as one piece
// with its ends unchanged, yet the call still reports a change.
TEST(DuplicatesRecord, SplineGapWiderThanItsSegmentIsIgnored) {
    DV_Graphic g;
    make(g, {'L', {0, -5, 0, 5}});
    auto* sp = new NQ_SplinePoints(&g, NQ_SplinePointsData(false, false));
    for (const DV_Vector& p : {DV_Vector(-1, 0), DV_Vector(0, 0.5), DV_Vector(1, 0)})
        sp->addPoint(p);
    sp->update();
    g.addEntity(sp);
    sp->setSelected(true);
    DV_ModifyVXQ m(&g, nullptr, true);
    m.setLength(10.0);
    ASSERT_TRUE(m.removeDuplicatePoint());
    const auto result = live(g);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_NEAR(result[1]->startPoint().x, -1, 1e-9);
    EXPECT_NEAR(result[1]->endPoint().x, 1, 1e-9);
}

// ---- the point set ----

TEST(PointSet, KeysNearACellBorderStillMatch) {
    // Points within the tolerance must match even across a cell border. The first two cases sit
    // 1e-13 either side of the border at 7 tol and around the origin corner, and the third checks
    // the same at large coordinates.
    const double tol = 1e-10;
    struct Case {
        const char* name;
        DV_Vector a, b;
        bool same;
    } cases[] = {
        {"either side of a border", DV_Vector(7 * tol - 1e-13, 0), DV_Vector(7 * tol + 1e-13, 0), true},
        {"diagonal over a corner", DV_Vector(-1e-13, -1e-13), DV_Vector(1e-13, 1e-13), true},
        {"large coordinates", DV_Vector(1234.5678, -987.654321), DV_Vector(1234.5678 + 4e-11, -987.654321),
         true},
        {"apart by more than the tolerance", DV_Vector(0.5, 0), DV_Vector(0.5 + 1.5 * tol, 0), false},
        {"apart in y only", DV_Vector(0.5, 0.25), DV_Vector(0.5, 0.25 + 3 * tol), false},
        {"apart in z only", DV_Vector(0, 0, 0), DV_Vector(0, 0, 3 * tol), false},
    };
    for (const Case& c : cases) {
        DV_PointSet set(tol);
        EXPECT_TRUE(set.insert(c.a)) << c.name;
        EXPECT_EQ(set.contains(c.b), c.same) << c.name;
        EXPECT_EQ(set.insert(c.b), !c.same) << c.name;
        // A matching second point is refused by insert, so the set holds one entry; otherwise it
        // holds two.
        EXPECT_EQ(set.size(), c.same ? 1u : 2u) << c.name;
    }
}

// A vector constructed invalid is refused by insert, leaves the set empty and is never found.
TEST(PointSet, InvalidPointsAreNeverStored) {
    DV_PointSet set;
    EXPECT_FALSE(set.insert(DV_Vector(false)));
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(DV_Vector(false)));
}

TEST(BoxGrid, FindsEveryBoxThatMeetsTheQuery) {
    // The third box spans two million units in x against a cell size of 1. Results come in
    // ascending index order.
    DV_BoxGrid grid;
    std::vector<DV_Vector> lo{DV_Vector(0, 0), DV_Vector(5, 5), DV_Vector(-1e6, 0)};
    std::vector<DV_Vector> hi{DV_Vector(1, 1), DV_Vector(6, 6), DV_Vector(1e6, 0)};
    grid.reset(lo, hi, 1.0);
    for (int i = 0; i < 3; ++i)
        grid.insert(i, lo[std::size_t(i)], hi[std::size_t(i)]);
    std::vector<int> out;
    grid.query(DV_Vector(0.5, 0.5), DV_Vector(0.6, 0.6), out);
    EXPECT_EQ(out, (std::vector<int>{0, 2})) << "the huge box is always reported";
    // out is reused: the expected result shows that query replaces its contents rather than
    // appending.
    grid.query(DV_Vector(5.9, 5.9), DV_Vector(7, 7), out);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    grid.query(DV_Vector(false), DV_Vector(false), out);
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2})) << "no box: everything";
}

} // namespace
