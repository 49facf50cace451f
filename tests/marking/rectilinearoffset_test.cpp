// The rectilinear offset of straight strokes: named shapes with their offset corners worked
// out by hand, and the rotated case checked against the unrotated one.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_mtext.h"
#include "marking/objects/dv_rectilinearoffset.h"

namespace {

using Segs = std::vector<std::pair<DV_Vector, DV_Vector>>;

// One named shape: its stroke segments, the distance handed to offsetSegments, and the segments
// the result must match in the same order.
struct OffsetCase {
    const char* name;
    Segs strokes;
    double distance;
    Segs expected;
};

// Lets googletest print a case by its name alone in failure messages, instead of dumping the raw
// bytes of the struct.
void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds one DV_Line per segment with box as its parent, and returns box so the call can sit inline
// as offsetSegments' argument.
DV_EntityContainer* strokesIn(DV_EntityContainer& box, const Segs& strokes) {
    for (const auto& s : strokes)
        box.addEntity(new DV_Line(&box, s.first, s.second));
    return &box;
}

// The count is checked with ASSERT_EQ first, so a short result stops the comparison before got[i]
// is read past its end.
void expectSegments(const Segs& got, const Segs& want, double tol = 1e-9) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first.x, want[i].first.x, tol) << "segment " << i;
        EXPECT_NEAR(got[i].first.y, want[i].first.y, tol) << "segment " << i;
        EXPECT_NEAR(got[i].second.x, want[i].second.x, tol) << "segment " << i;
        EXPECT_NEAR(got[i].second.y, want[i].second.y, tol) << "segment " << i;
    }
}

// A 10 by 10 square drawn counter-clockwise from the origin. A positive distance moves its sides
// inwards, so the side (0,0)-(10,0) becomes (1,1)-(9,1). A distance of -1 moves them out to
// (-1,-1)-(11,-1).
const Segs kSquare = {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}};

// In the plus sign and the open L, every stroke starts at the shared point (0,0); that point moves
// to (1,1) while the far ends stay where they are. In endsWithinTolerance the second stroke starts
// 1e-11 off the first one's end, and the result is still the closed square's.
const OffsetCase offsetCases[] = {
    {"squareShrinks", kSquare, 1, {{{1, 1}, {9, 1}}, {{9, 1}, {9, 9}}, {{9, 9}, {1, 9}}, {{1, 9}, {1, 1}}}},
    {"squareGrows",
     kSquare,
     -1,
     {{{-1, -1}, {11, -1}}, {{11, -1}, {11, 11}}, {{11, 11}, {-1, 11}}, {{-1, 11}, {-1, -1}}}},
    {"twoSquaresSideBySide",
     {{{0, 0}, {10, 0}},
      {{10, 0}, {10, 10}},
      {{10, 10}, {0, 10}},
      {{0, 10}, {0, 0}},
      {{20, 0}, {30, 0}},
      {{30, 0}, {30, 10}},
      {{30, 10}, {20, 10}},
      {{20, 10}, {20, 0}}},
     1,
     {{{1, 1}, {9, 1}},
      {{9, 1}, {9, 9}},
      {{9, 9}, {1, 9}},
      {{1, 9}, {1, 1}},
      {{21, 1}, {29, 1}},
      {{29, 1}, {29, 9}},
      {{29, 9}, {21, 9}},
      {{21, 9}, {21, 1}}}},
    {"plusSign",
     {{{0, 0}, {5, 0}}, {{0, 0}, {-5, 0}}, {{0, 0}, {0, 5}}, {{0, 0}, {0, -5}}},
     1,
     {{{1, 1}, {5, 1}}, {{1, 1}, {-5, 1}}, {{1, 1}, {0, 5}}, {{1, 1}, {0, -5}}}},
    {"openL", {{{0, 0}, {10, 0}}, {{0, 0}, {0, 10}}}, 1, {{{1, 1}, {10, 1}}, {{1, 1}, {0, 10}}}},
    {"endsWithinTolerance",
     {{{0, 0}, {10, 0}}, {{10, 1e-11}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}},
     1,
     {{{1, 1}, {9, 1}}, {{9, 1}, {9, 9}}, {{9, 9}, {1, 9}}, {{1, 9}, {1, 1}}}},
};

class RectilinearOffsetShapes : public ::testing::TestWithParam<OffsetCase> {};

} // namespace

TEST_P(RectilinearOffsetShapes, OffsetCorners) {
    const OffsetCase& c = GetParam();
    DV_EntityContainer box(nullptr, true);
    expectSegments(DV_RectilinearOffset::offsetSegments(strokesIn(box, c.strokes), c.distance), c.expected);
}

// The name generator makes each case's name the test name, so a failure reads as
// Shapes/RectilinearOffsetShapes.OffsetCorners/squareShrinks.
INSTANTIATE_TEST_SUITE_P(Shapes, RectilinearOffsetShapes, ::testing::ValuesIn(offsetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectilinearOffset, InsideATurnedTextTheResultTurnsWithIt) {
    // Strokes of a text turned by 30 degrees: the offset is the unturned one, turned about
    // the strokes' centre.
    const double a = M_PI / 6;
    // The text is rotated by a about the origin before the group is added. The turned square is
    // built about (5,5), and the ASSERT on centerPoint confirms that point is the group's centre.
    DV_MText text(nullptr, DV_MTextData(9, 1, 0, 0, 0, 1, 1.0, "", "standard"));
    text.rotate(DV_Vector(0, 0), a);
    auto* group = new DV_EntityContainer(&text, true);
    text.addEntity(group);
    const DV_Vector centre(5, 5);
    Segs turned;
    for (const auto& s : kSquare) {
        DV_Vector p = s.first, q = s.second;
        p.rotate(centre, a);
        q.rotate(centre, a);
        turned.push_back({p, q});
    }
    strokesIn(*group, turned);
    // Runs after the strokes are added, so that centerPoint is taken from the square's bounds.
    group->computeBounds();
    ASSERT_NEAR(group->centerPoint().x, 5, 1e-9);
    Segs want;
    // The expected result is squareShrinks' offset square, turned by the same angle about the same
    // centre.
    for (const auto& s : offsetCases[0].expected) {
        DV_Vector p = s.first, q = s.second;
        p.rotate(centre, a);
        q.rotate(centre, a);
        want.push_back({p, q});
    }
    expectSegments(DV_RectilinearOffset::offsetSegments(group, 1.0), want, 1e-9);
}
