// Curve constructions against line entities: the point whose tangent is orthogonal to a
// line (arc, circle, ellipse, reached through the entity interface), the circle inside
// three lines and the ellipse inside a quadrilateral of four lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_line.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using EntityPtr = std::unique_ptr<DV_Entity>;

// ---- closest orthogonal tangent ----

struct OrthoCase {
    const char* name;
    // Builds a fresh entity for each run, so every test owns its own curve and one case cannot
    // change the entity another case uses.
    std::function<EntityPtr()> make;
    // The line is given by two points. Only its direction counts, since the test checks the
    // tangent against lineEnd - lineStart; the zero-length case expects no point.
    DV_Vector lineStart, lineEnd;
    // Picks one of the two candidate points. In circle_towards_coord, (1, 6) is nearer (1, 3) than
    // (1, -1), so (1, 3) is chosen.
    DV_Vector coord;
    // When set, only a point on the entity's own sweep may be returned. The full-circle case shows
    // it changes nothing when the whole curve is present.
    bool onEntity;
    DV_Vector expected; // invalid: no point
};

// A circle with no parent, built straight from centre and radius.
EntityPtr circle(double x, double y, double r) {
    return std::make_unique<DV_Circle>(nullptr, DV_CircleData(DV_Vector(x, y), r));
}
// An arc centred on the origin with start and end angles in radians; reversed flips which side of
// the circle it sweeps, as arc_reversed_lower_half relies on.
EntityPtr arc(double r, double a0, double a1, bool reversed = false) {
    return std::make_unique<DV_Arc>(nullptr, DV_ArcData(DV_Vector(0, 0), r, a0, a1, reversed));
}
// An ellipse centred on the origin. majorP is the major half-axis vector and ratio scales it to
// the minor half-axis. The equal default angles serve the full-ellipse cases, while the
// elliptic-arc case passes 0 to kPi / 2.
EntityPtr ellipse(const DV_Vector& majorP, double ratio, double a0 = 0.0, double a1 = 0.0) {
    return std::make_unique<DV_Ellipse>(nullptr,
                                        DV_EllipseData(DV_Vector(0, 0), majorP, ratio, a0, a1, false));
}

// On the ellipse with a = 2, b = 1 the tangent is orthogonal to the direction (1, 1) at
// parameter atan(1/2).
const double kT = std::atan(0.5);
// With t = atan(0.5) ≈ 0.4636 the point is about (1.7889, 0.4472). The derivative (-2 sin t, cos
// t) ≈ (-0.8944, 0.8944) has dot product 0 with (1, 1), so the tangent there is orthogonal to that
// line.
const DV_Vector kOnEllipse(2 * std::cos(kT), std::sin(kT));

// Worked: circle at (1, 1), r = 2, vertical line: the tangent must be horizontal, so the
// candidates are (1, 3) and (1, -1). Arc 0..kPi is the upper half, so with onEntity only (0, 2)
// qualifies. The arc kPi+0.1..2kPi-0.1 against a horizontal line needs (±2, 0), and neither point
// is on it. The quarter-turned ellipse rotates both the direction (1, 1) and the answer by 90
// degrees, (x, y) -> (-y, x).
const OrthoCase kOrthoCases[] = {
    {"circle_towards_coord", [] { return circle(1, 1, 2); }, {0, 0}, {0, 1}, {1, 6}, false, {1, 3}},
    {"circle_away_side", [] { return circle(1, 1, 2); }, {0, 0}, {0, 1}, {1, -6}, false, {1, -1}},
    {"circle_ignores_on_entity", [] { return circle(1, 1, 2); }, {0, 0}, {0, 1}, {1, -6}, true, {1, -1}},
    {"circle_level_with_centre_takes_line_direction", [] { return circle(0, 0, 2); }, {5, 5}, {5, 6},
     {3, 0}, false, {0, 2}},
    {"circle_invalid_coord", [] { return circle(0, 0, 2); }, {0, 0}, {0, 1}, DV_Vector(false), false,
     DV_Vector(false)},
    {"arc_full_circle_answer_off_entity", [] { return arc(2, 0, kPi); }, {0, 0}, {0, 1}, {0, -5}, false,
     {0, -2}},
    {"arc_only_the_point_on_it", [] { return arc(2, 0, kPi); }, {0, 0}, {0, 1}, {0, -5}, true, {0, 2}},
    {"arc_reversed_lower_half", [] { return arc(2, 0, kPi, true); }, {0, 0}, {0, 1}, {0, 5}, true,
     {0, -2}},
    {"arc_neither_point_on_it", [] { return arc(2, kPi + 0.1, 2 * kPi - 0.1); }, {0, 0}, {1, 0}, {0, -5},
     true, DV_Vector(false)},
    {"ellipse_towards_coord", [] { return ellipse({2, 0}, 0.5); }, {0, 0}, {1, 1}, {5, 5}, false,
     kOnEllipse},
    {"ellipse_away_side", [] { return ellipse({2, 0}, 0.5); }, {3, 3}, {4, 4}, {-5, -5}, false,
     -kOnEllipse},
    {"ellipse_line_reversed_same_points", [] { return ellipse({2, 0}, 0.5); }, {1, 1}, {0, 0}, {5, 5},
     false, kOnEllipse},
    {"elliptic_arc_only_the_point_on_it", [] { return ellipse({2, 0}, 0.5, 0, kPi / 2); }, {0, 0}, {1, 1},
     {-5, -5}, true, kOnEllipse},
    {"ellipse_turned_a_quarter", [] { return ellipse({0, 2}, 0.5); }, {0, 0}, {-1, 1}, {-5, 5}, false,
     DV_Vector(-kOnEllipse.y, kOnEllipse.x)},
    {"ellipse_zero_length_line", [] { return ellipse({2, 0}, 0.5); }, {1, 1}, {1, 1}, {5, 5}, false,
     DV_Vector(false)},
};

class OrthogonalTangent : public ::testing::TestWithParam<OrthoCase> {};

// Checks the expected point and also checks that the entity's own tangent at that point really is
// orthogonal to the line.
TEST_P(OrthogonalTangent, ThroughTheEntityInterface) {
    const OrthoCase& c = GetParam();
    const EntityPtr e = c.make();
    // Calling through a DV_Entity reference checks that the virtual call reaches each curve's own
    // implementation.
    const DV_Entity& base = *e;
    const DV_Line normal(c.lineStart, c.lineEnd);
    const DV_Vector got = base.closestOrthogonalTangent(c.coord, normal, c.onEntity);
    // ASSERT rather than EXPECT, so a validity mismatch stops the test before coordinates of an
    // invalid result are compared.
    ASSERT_EQ(got.valid, c.expected.valid) << got;
    if (!c.expected.valid)
        return;
    EXPECT_NEAR(got.x, c.expected.x, 1e-9);
    EXPECT_NEAR(got.y, c.expected.y, 1e-9);
    // The answer is the entity's own: its tangent there is orthogonal to the line.
    const DV_Vector tangent = e->tangentDirectionAt(got);
    // The orthogonality check is skipped when the entity reports no tangent direction at the
    // returned point.
    if (tangent.valid)
        EXPECT_NEAR(tangent.dotP(c.lineEnd - c.lineStart), 0.0, 1e-9);
}

// Names each instance after OrthoCase::name, so the names must be unique and usable as test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Curves, OrthogonalTangent, ::testing::ValuesIn(kOrthoCases),
                         [](const ::testing::TestParamInfo<OrthoCase>& i) { return std::string(i.param.name); });

// ---- circle inside three lines ----

struct Segment {
    // End points of one line; lines built from them are used as infinite lines by the
    // constructions.
    DV_Vector a, b;
};

struct InscribeCase {
    const char* name;
    // The lines the circle must touch; any count other than three is expected to fail, as
    // two_lines shows.
    std::vector<Segment> lines;
    // Chooses which of the circles touching the three lines is wanted; in right_triangle, (1, 0.8)
    // lies inside the triangle, so the incircle is chosen.
    DV_Vector coord;
    // Expected return value of createInscribe; centre and radius are only compared when it is
    // true.
    bool ok;
    DV_Vector centre;
    double radius;
};

// right_triangle is the 3-4-5 triangle, with inradius (3 + 4 - 5) / 2 = 1 and centre (1, 1).
// first_two_parallel has y = 0 and y = 2 with x = 0, giving r = 1 and centre x = 1 on the coord's
// side. The failing cases are three parallels, only two lines, and three lines through the origin.
const InscribeCase kInscribeCases[] = {
    {"right_triangle", {{{0, 0}, {4, 0}}, {{4, 0}, {0, 3}}, {{0, 3}, {0, 0}}}, {1, 0.8}, true, {1, 1}, 1},
    {"lines_in_other_directions", {{{4, 0}, {0, 0}}, {{0, 3}, {4, 0}}, {{0, 0}, {0, 3}}}, {1.2, 1}, true,
     {1, 1}, 1},
    {"first_two_parallel", {{{0, 0}, {10, 0}}, {{0, 2}, {10, 2}}, {{0, -1}, {0, 5}}}, {3, 1}, true, {1, 1},
     1},
    {"all_parallel", {{{0, 0}, {10, 0}}, {{0, 2}, {10, 2}}, {{0, 4}, {10, 4}}}, {3, 1}, false, {}, 0},
    {"two_lines", {{{0, 0}, {4, 0}}, {{4, 0}, {0, 3}}}, {1, 0.8}, false, {}, 0},
    {"three_lines_through_one_point", {{{-1, -1}, {1, 1}}, {{-1, 1}, {1, -1}}, {{0, -1}, {0, 1}}}, {0.5, 0},
     false, {}, 0},
};

class CircleInscribe : public ::testing::TestWithParam<InscribeCase> {};

// Besides centre and radius, checks that createInscribe leaves startAngle, sweepAngle and
// direction of the circle data as they were.
TEST_P(CircleInscribe, CentreRadiusAndTheAnglesKept) {
    const InscribeCase& c = GetParam();
    // Owns the lines for the whole test while createInscribe receives only raw pointers to them.
    std::vector<std::unique_ptr<DV_Line>> owned;
    std::vector<DV_AtomicEntity*> lines;
    for (const Segment& s : c.lines) {
        owned.push_back(std::make_unique<DV_Line>(s.a, s.b));
        lines.push_back(owned.back().get());
    }
    // Starts from a circle far from every expected answer, so a result cannot pass by keeping the
    // old centre or radius.
    DV_Circle circ(nullptr, DV_CircleData(DV_Vector(7, 7), 3, 45, 180, 1));
    ASSERT_EQ(circ.createInscribe(c.coord, lines), c.ok);
    if (!c.ok)
        return;
    EXPECT_NEAR(circ.getCenter().x, c.centre.x, 1e-9);
    EXPECT_NEAR(circ.getCenter().y, c.centre.y, 1e-9);
    EXPECT_NEAR(circ.getRadius(), c.radius, 1e-9);
    EXPECT_DOUBLE_EQ(circ.getData().startAngle, 45);
    EXPECT_DOUBLE_EQ(circ.getData().sweepAngle, 180);
    EXPECT_EQ(circ.getData().direction, 1);
}

INSTANTIATE_TEST_SUITE_P(Circles, CircleInscribe, ::testing::ValuesIn(kInscribeCases),
                         [](const ::testing::TestParamInfo<InscribeCase>& i) { return std::string(i.param.name); });

// A null entry among three pointers must make createInscribe return false.
TEST(CircleInscribeNull, AMissingLineIsRefused) {
    DV_Line a(DV_Vector(0, 0), DV_Vector(4, 0)), b(DV_Vector(4, 0), DV_Vector(0, 3));
    DV_Circle circ(nullptr, DV_CircleData(DV_Vector(0, 0), 1));
    EXPECT_FALSE(circ.createInscribe(DV_Vector(1, 1), {&a, &b, nullptr}));
}

// ---- ellipse inside four lines ----

struct QuadCase {
    const char* name;
    // Up to four lines; each is compared as an infinite line, whatever its direction.
    std::vector<Segment> lines;
    // Expected return of createInscribeQuadrilateral; all geometric checks are skipped when it is
    // false.
    bool ok;
    DV_Vector centre; // checked when valid
    double a, b;      // half axes, checked when a > 0
};

// Sides of the polygon through the corners; the tests shuffle and turn them.
std::vector<Segment> sidesOf(const std::vector<DV_Vector>& corners) {
    std::vector<Segment> out;
    // The modulo closes the polygon: with four corners the last side runs from corners[3] back to
    // corners[0].
    for (std::size_t i = 0; i < corners.size(); ++i)
        out.push_back({corners[i], corners[(i + 1) % corners.size()]});
    return out;
}

// square and turned_square expect a unit circle at the diagonal midpoint. The turned square is the
// side-2 square rotated 30 degrees, with centre ((√3 - 1) / 2, (1 + √3) / 2). The rectangle 4 x 2
// expects half axes 2 and 1 at (2, 1), and the parallelogram only its diagonal midpoint (2.5, 1).
// kite_like and convex_irregular only need tangency, and the uneven trapezoid, three lines and
// four parallels are refused.
const QuadCase kQuadCases[] = {
    {"square", sidesOf({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), true, {1, 1}, 1, 1},
    {"rectangle", sidesOf({{0, 0}, {4, 0}, {4, 2}, {0, 2}}), true, {2, 1}, 2, 1},
    {"turned_square", sidesOf({{0, 0}, {std::sqrt(3.0), 1}, {std::sqrt(3.0) - 1, 1 + std::sqrt(3.0)},
                               {-1, std::sqrt(3.0)}}),
     true, {(std::sqrt(3.0) - 1) / 2, (1 + std::sqrt(3.0)) / 2}, 1, 1},
    {"parallelogram", sidesOf({{0, 0}, {4, 0}, {5, 2}, {1, 2}}), true, {2.5, 1}, 0, 0},
    {"isosceles_trapezoid", sidesOf({{-3, 0}, {3, 0}, {1, 2}, {-1, 2}}), true, {0, 1}, std::sqrt(3.0), 1},
    {"kite_like", sidesOf({{0, 0}, {5, 0}, {4, 3}, {1, 4}}), true, DV_Vector(false), 0, 0},
    {"convex_irregular", sidesOf({{0, 0}, {6, 1}, {5, 4}, {-1, 3}}), true, DV_Vector(false), 0, 0},
    {"trapezoid_not_isosceles", sidesOf({{0, 0}, {4, 0}, {3, 2}, {0.5, 2}}), false, DV_Vector(false), 0, 0},
    {"three_lines", {{{0, 0}, {2, 0}}, {{2, 0}, {2, 2}}, {{2, 2}, {0, 2}}}, false, DV_Vector(false), 0, 0},
    {"four_parallel_lines",
     {{{0, 0}, {2, 0}}, {{0, 1}, {2, 1}}, {{0, 2}, {2, 2}}, {{0, 3}, {2, 3}}},
     false, DV_Vector(false), 0, 0},
};

// Whether the full ellipse touches the infinite line: the line's distance from the centre
// equals the ellipse's reach along the line's normal.
double tangencyError(const DV_Ellipse& e, const Segment& s) {
    // Unit direction of the segment; the segment must have two distinct points for this division.
    const DV_Vector d = (s.b - s.a) / s.a.distanceTo(s.b);
    // Unit normal, the direction turned a quarter counter-clockwise.
    const DV_Vector n(-d.y, d.x);
    // u and v are the unit major and minor axis directions of the ellipse.
    const DV_Vector u = e.getMajorP() / e.getMajorRadius();
    const DV_Vector v(-u.y, u.x);
    const double a = e.getMajorRadius(), b = e.getMajorRadius() * e.getRatio();
    // Half-width of the ellipse measured along n. Example: a unit circle at (1, 1) against the
    // side (0, 0)-(2, 0) has n = (0, 1) and reach = hypot(0, 1) = 1, which matches the centre's
    // distance of 1, so the error is 0.
    const double reach = std::hypot(a * n.dotP(u), b * n.dotP(v));
    // The sign of the centre's distance is dropped, so the ellipse may lie on either side of the
    // line.
    return std::fabs(std::fabs(n.dotP(e.getCenter() - s.a)) - reach);
}

class EllipseInscribe : public ::testing::TestWithParam<QuadCase> {};

TEST_P(EllipseInscribe, TouchesAllFourLinesWhateverTheirOrderAndDirection) {
    const QuadCase& c = GetParam();
    // The same four lines given in three ways: as drawn, rotated in the list with one line
    // reversed, and in reverse order.
    std::vector<std::vector<Segment>> orders = {c.lines, c.lines, c.lines};
    // rotate with begin() + 1 and the index [0] both need at least one line.
    if (!c.lines.empty()) {
        // The first line moves to the end of the list, then the new first line has its ends
        // swapped.
        std::rotate(orders[1].begin(), orders[1].begin() + 1, orders[1].end());
        std::swap(orders[1][0].a, orders[1][0].b);
        std::reverse(orders[2].begin(), orders[2].end());
    }
    for (std::size_t o = 0; o < orders.size(); ++o) {
        std::vector<std::unique_ptr<DV_Line>> owned;
        std::vector<DV_Line*> lines;
        for (const Segment& s : orders[o]) {
            owned.push_back(std::make_unique<DV_Line>(s.a, s.b));
            lines.push_back(owned.back().get());
        }
        // Starts as a unit circle at (9, 9), so every expected centre differs from the start.
        DV_Ellipse e(nullptr, DV_EllipseData(DV_Vector(9, 9), DV_Vector(1, 0), 1, 0, 0, false));
        ASSERT_EQ(e.createInscribeQuadrilateral(lines), c.ok) << "order " << o;
        if (!c.ok)
            continue;
        // Tangency is checked against the lines as drawn, since reordering or reversing them does
        // not change the infinite lines.
        for (const Segment& s : c.lines)
            EXPECT_LT(tangencyError(e, s), 1e-9) << "order " << o;
        if (c.centre.valid) {
            EXPECT_NEAR(e.getCenter().x, c.centre.x, 1e-9) << "order " << o;
            EXPECT_NEAR(e.getCenter().y, c.centre.y, 1e-9) << "order " << o;
        }
        if (c.a > 0) {
            // The ratio may exceed 1, so max and min sort the two half axes before comparing them
            // with a and b.
            const double r1 = e.getMajorRadius(), r2 = r1 * e.getRatio();
            EXPECT_NEAR(std::max(r1, r2), c.a, 1e-9) << "order " << o;
            EXPECT_NEAR(std::min(r1, r2), c.b, 1e-9) << "order " << o;
        }
        // A quadrilateral inscription must yield a full ellipse, not an elliptic arc.
        EXPECT_FALSE(e.isEllipticArc()) << "order " << o;
        // The box follows the new ellipse.
        EXPECT_LE(e.getMin().x, e.getCenter().x);
        EXPECT_GE(e.getMax().x, e.getCenter().x);
    }
}

INSTANTIATE_TEST_SUITE_P(Ellipses, EllipseInscribe, ::testing::ValuesIn(kQuadCases),
                         [](const ::testing::TestParamInfo<QuadCase>& i) { return std::string(i.param.name); });

TEST(EllipseInscribeNull, AMissingLineIsRefused) {
    DV_Line a(DV_Vector(0, 0), DV_Vector(2, 0)), b(DV_Vector(2, 0), DV_Vector(2, 2)),
        c(DV_Vector(2, 2), DV_Vector(0, 2));
    DV_Ellipse e(nullptr, DV_EllipseData(DV_Vector(0, 0), DV_Vector(1, 0), 1, 0, 0, false));
    // A null fourth line must be refused.
    EXPECT_FALSE(e.createInscribeQuadrilateral({&a, &b, &c, nullptr}));
    // After the refusal the centre is still the one it was built with.
    EXPECT_EQ(e.getCenter(), DV_Vector(0, 0));
}

} // namespace
