// Loci of circle centres built from entities, and rectangle areas turned into entities.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/nq_quadratic.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/nq_rectarea_entities.h"

namespace {

using EntityPtr = std::shared_ptr<DV_Entity>;

EntityPtr line(double x1, double y1, double x2, double y2) {
    return std::make_shared<DV_Line>(DV_Vector(x1, y1), DV_Vector(x2, y2));
}
EntityPtr circle(double x, double y, double r) {
    return std::make_shared<DV_Circle>(nullptr, DV_CircleData(DV_Vector(x, y), r));
}
EntityPtr arc(double x, double y, double r) {
    return std::make_shared<DV_Arc>(nullptr, DV_ArcData(DV_Vector(x, y), r, 0.0, M_PI / 2, false));
}
EntityPtr point(double x, double y) {
    return std::make_shared<DV_Point>(nullptr, DV_PointData(DV_Vector(x, y)));
}
EntityPtr ellipse() {
    return std::make_shared<DV_Ellipse>(
        nullptr, DV_EllipseData(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0.0, 2 * M_PI, false));
}

// The form's value at p, relative to its largest coefficient so that scaled forms compare.
double residual(const NQ_Quadratic& q, const DV_Vector& p) {
    const std::vector<double> c = q.getCoefficients();
    double big = 0.0;
    for (double v : c)
        big = std::max(big, std::fabs(v));
    if (big == 0.0)
        return 0.0;
    double v = 0.0;
    if (c.size() == 6)
        v = c[0] * p.x * p.x + c[1] * p.x * p.y + c[2] * p.y * p.y + c[3] * p.x + c[4] * p.y + c[5];
    else if (c.size() == 3)
        v = c[0] * p.x + c[1] * p.y + c[2];
    return std::fabs(v) / big;
}

enum class Kind { Invalid, Line, Conic };

struct LocusCase {
    const char* name;
    std::function<NQ_Quadratic()> build;
    Kind kind;
    std::vector<DV_Vector> on;  // centres that must lie on the locus
    std::vector<DV_Vector> off; // points that must not
};

void PrintTo(const LocusCase& c, std::ostream* os) {
    *os << c.name;
}

void checkLocus(const LocusCase& c) {
    const NQ_Quadratic q = c.build();
    if (c.kind == Kind::Invalid) {
        EXPECT_FALSE(q.isValid());
        EXPECT_TRUE(q.getCoefficients().empty());
        return;
    }
    ASSERT_TRUE(q.isValid());
    EXPECT_EQ(q.isQuadratic(), c.kind == Kind::Conic);
    for (const DV_Vector& p : c.on)
        EXPECT_LT(residual(q, p), 1e-9) << "on: " << p.x << ", " << p.y;
    for (const DV_Vector& p : c.off)
        EXPECT_GT(residual(q, p), 1e-3) << "off: " << p.x << ", " << p.y;
}

// ---- circles through a point touching an entity ----

class ThroughPointTest : public ::testing::TestWithParam<LocusCase> {};

TEST_P(ThroughPointTest, Locus) {
    checkLocus(GetParam());
}

NQ_Quadratic through(const EntityPtr& e, const DV_Vector& p) {
    return NQ_Quadratic(e.get(), p);
}

const LocusCase kThroughCases[] = {
    // y = 0 and p = (0, 2): centres equidistant from p and the line, x^2 = 4y - 4.
    {"LineAndPointOff",
     [] { return through(line(-5, 0, 5, 0), DV_Vector(0, 2)); },
     Kind::Conic,
     {{0, 1}, {2, 2}, {-2, 2}, {4, 5}},
     {{0, 0}, {0, 2}}},
    // On the line the circles touch there: their centres lie on the perpendicular through p.
    {"LineAndPointOn",
     [] { return through(line(-5, 0, 5, 0), DV_Vector(3, 0)); },
     Kind::Line,
     {{3, 0}, {3, 7}, {3, -2}},
     {{0, 0}, {4, 1}}},
    {"SlantedLine",
     [] { return through(line(0, 0, 1, 1), DV_Vector(0, 2)); },
     Kind::Conic,
     // (1, 1) is the foot of p: the vertex lies half way, at (0.5, 1.5).
     {{0.5, 1.5}},
     {{0, 0}}},
    // Inside the circle: |X - c| + |X - p| = r, an ellipse with foci c and p.
    {"CircleWithPointInside",
     [] { return through(circle(0, 0, 2), DV_Vector(1, 0)); },
     Kind::Conic,
     {{1.5, 0}, {-0.5, 0}},
     {{0, 0}, {1, 0}}},
    // Outside: | |X - c| - |X - p| | = r, a hyperbola.
    {"CircleWithPointOutside",
     [] { return through(circle(0, 0, 1), DV_Vector(3, 0)); },
     Kind::Conic,
     {{2, 0}, {1, 0}},
     {{1.5, 0}, {0, 0}}},
    {"ArcCountsAsItsCircle",
     [] { return through(arc(0, 0, 2), DV_Vector(1, 0)); },
     Kind::Conic,
     {{1.5, 0}, {-0.5, 0}},
     {{0, 0}}},
    {"PointOnCircle", [] { return through(circle(0, 0, 2), DV_Vector(2, 0)); }, Kind::Invalid, {}, {}},
    {"PointAtCentre", [] { return through(circle(0, 0, 2), DV_Vector(0, 0)); }, Kind::Invalid, {}, {}},
    {"DegenerateLine", [] { return through(line(1, 1, 1, 1), DV_Vector(0, 2)); }, Kind::Invalid, {}, {}},
    {"PointEntity", [] { return through(point(0, 0), DV_Vector(0, 2)); }, Kind::Invalid, {}, {}},
    {"EllipseEntity", [] { return through(ellipse(), DV_Vector(0, 2)); }, Kind::Invalid, {}, {}},
    {"NoEntity",
     [] { return NQ_Quadratic(static_cast<const DV_Entity*>(nullptr), DV_Vector(0, 2)); },
     Kind::Invalid,
     {},
     {}},
    {"InvalidPoint", [] { return through(line(-5, 0, 5, 0), DV_Vector(false)); }, Kind::Invalid, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(QuadraticEntities, ThroughPointTest, ::testing::ValuesIn(kThroughCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- circles touching two entities ----

class TouchingTwoTest : public ::testing::TestWithParam<LocusCase> {};

TEST_P(TouchingTwoTest, Locus) {
    checkLocus(GetParam());
}

NQ_Quadratic touching(const EntityPtr& a, const EntityPtr& b, bool mirror = false) {
    return NQ_Quadratic(a.get(), b.get(), mirror);
}

const LocusCase kTwoCases[] = {
    // The axes: their bisectors y = x and y = -x.
    {"CrossingLines",
     [] { return touching(line(-1, 0, 1, 0), line(0, -1, 0, 1)); },
     Kind::Conic,
     {{1, 1}, {-2, 2}, {3, -3}},
     {{1, 0}, {0, 2}}},
    {"ParallelLines", [] { return touching(line(0, 0, 1, 0), line(0, 1, 1, 1)); }, Kind::Invalid, {}, {}},
    // Circle (0, 3) r 1 above the x axis. Without mirror: circles between the line and the
    // circle's centre side, x^2 = 4y - 8 (e.g. r 2 about (0, 2) holds the unit circle inside).
    {"CircleThenLine",
     [] { return touching(circle(0, 3, 1), line(-5, 0, 5, 0)); },
     Kind::Conic,
     {{0, 2}, {4, 6}},
     {{0, 1}, {4, 3}}},
    {"LineThenCircleSameLocus",
     [] { return touching(line(-5, 0, 5, 0), circle(0, 3, 1)); },
     Kind::Conic,
     {{0, 2}, {4, 6}},
     {{0, 1}}},
    // Mirrored: the circles outside the given one, x^2 = 8y - 8.
    {"CircleAndLineMirrored",
     [] { return touching(circle(0, 3, 1), line(-5, 0, 5, 0), true); },
     Kind::Conic,
     {{0, 1}, {4, 3}},
     {{0, 2}, {4, 6}}},
    // The line's direction does not pick the side: the circle's centre does.
    {"ReversedLineSameSide",
     [] { return touching(circle(0, 3, 1), line(5, 0, -5, 0)); },
     Kind::Conic,
     {{0, 2}, {4, 6}},
     {{0, 1}}},
    // A point is a circle of radius 0: centres equidistant from it and the line.
    {"PointAndLine",
     [] { return touching(point(0, 2), line(-5, 0, 5, 0)); },
     Kind::Conic,
     {{0, 1}, {2, 2}, {-2, 2}},
     {{0, 0}}},
    // Equal radii: the centre line and the perpendicular bisector.
    {"EqualCircles",
     [] { return touching(circle(-2, 0, 1), circle(2, 0, 1)); },
     Kind::Conic,
     {{0, 5}, {5, 0}, {-7, 0}},
     {{1, 1}}},
    // Overlapping circles: |X - c1| + |X - c2| = r1 + r2 = 3, an ellipse.
    {"OverlappingCircles",
     [] { return touching(circle(-1, 0, 2), circle(1, 0, 1)); },
     Kind::Conic,
     {{1.5, 0}, {-1.5, 0}},
     {{0, 0}}},
    // Apart: |X - c1| - |X - c2| = r1 - r2 = 1, a hyperbola with vertices at x = +-0.5.
    {"CirclesApart",
     [] { return touching(circle(-3, 0, 2), circle(3, 0, 1)); },
     Kind::Conic,
     {{0.5, 0}, {-0.5, 0}},
     {{0, 0}, {2, 0}}},
    {"ArcAndCircle",
     [] { return touching(arc(-3, 0, 2), circle(3, 0, 1)); },
     Kind::Conic,
     {{0.5, 0}},
     {{0, 0}}},
    {"TwoPoints", [] { return touching(point(0, 0), point(1, 0)); }, Kind::Invalid, {}, {}},
    {"EllipseRefused", [] { return touching(ellipse(), line(-5, 0, 5, 0)); }, Kind::Invalid, {}, {}},
    {"MissingSecond",
     [] { return NQ_Quadratic(circle(0, 0, 1).get(), nullptr, false); },
     Kind::Invalid,
     {},
     {}},
};

INSTANTIATE_TEST_SUITE_P(QuadraticEntities, TouchingTwoTest, ::testing::ValuesIn(kTwoCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The two loci of a tangent-circle tool meet in the centres that satisfy both.
TEST(QuadraticEntities, LociIntersectInTangentCircleCentres) {
    const EntityPtr ground = line(-10, 0, 10, 0);
    const EntityPtr wall = line(0, -10, 0, 10);
    // Circles through (2, 1) touching the x axis, and touching both axes.
    const NQ_Quadratic a(ground.get(), DV_Vector(2, 1));
    const NQ_Quadratic b(ground.get(), wall.get(), false);
    const DV_VectorSolutions sol = NQ_Quadratic::getIntersection(a, b);
    ASSERT_FALSE(sol.empty());
    for (std::size_t i = 0; i < sol.size(); ++i) {
        const DV_Vector c = sol.get(i);
        const double r = std::fabs(c.y);
        EXPECT_NEAR(std::fabs(c.x), r, 1e-6);
        EXPECT_NEAR(c.distanceTo(DV_Vector(2, 1)), r, 1e-6);
    }
}

// ---- rectangle areas as entities ----

struct RectCase {
    const char* name;
    NQ_RectArea area;
    std::vector<DV_Vector> corners; // lower left, lower right, upper right, upper left
};

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

class RectEntitiesTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectEntitiesTest, LinesRunRoundFromLowerLeft) {
    const auto& c = GetParam();
    const auto lines = rectAreaToLines(c.area);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i]->getParent(), nullptr);
        EXPECT_EQ(lines[i]->startPoint(), c.corners[i]) << i;
        EXPECT_EQ(lines[i]->endPoint(), c.corners[(i + 1) % 4]) << i;
    }
}

TEST_P(RectEntitiesTest, PolylineIsClosedThroughTheVertices) {
    const auto& c = GetParam();
    const auto poly = rectAreaToPolyline(c.area);
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->getParent(), nullptr);
    EXPECT_TRUE(poly->isClosed());
    ASSERT_EQ(poly->count(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const DV_Entity* seg = poly->entityAt(int(i));
        EXPECT_EQ(seg->entityType(), DV2::EntityLine);
        EXPECT_EQ(seg->startPoint(), c.corners[i]) << i;
        EXPECT_EQ(seg->endPoint(), c.corners[(i + 1) % 4]) << i;
    }
}

const RectCase kRectCases[] = {
    {"Ordered", NQ_RectArea(DV_Vector(1, 2), DV_Vector(4, 6)), {{1, 2}, {4, 2}, {4, 6}, {1, 6}}},
    // The two-point form orders the corners first.
    {"GivenReversed", NQ_RectArea(DV_Vector(4, 6), DV_Vector(1, 2)), {{1, 2}, {4, 2}, {4, 6}, {1, 6}}},
    {"Negative", NQ_RectArea(DV_Vector(-3, -2), DV_Vector(-1, -1)), {{-3, -2}, {-1, -2}, {-1, -1}, {-3, -1}}},
};

INSTANTIATE_TEST_SUITE_P(QuadraticEntities, RectEntitiesTest, ::testing::ValuesIn(kRectCases),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
