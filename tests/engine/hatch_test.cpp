// Hatch entity: fills of named boundaries (rectangle, ring of circles, filled text, cross
// fill), rebuilds after the boundary moved, transformation round trips, marking order,
// undo of the creation and boundaries the document deleted, and the filled-text links.

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_variabletextitem.h"

namespace {

// Angles throughout are in radians; set angles, rotations and expected results below are written
// as fractions of this value.
constexpr double kPi = 3.14159265358979323846;

// "O" is a 6 x 9 box (counter-clockwise) with a 2 x 5 hole (clockwise); "I" a 2 x 9 bar.
const char kFont[] = "# Name: HatchBlocks\n"
                     "[004F] O\n"
                     "L 0,0,6,0\nL 6,0,6,9\nL 6,9,0,9\nL 0,9,0,0\n"
                     "L 2,2,2,7\nL 2,7,4,7\nL 4,7,4,2\nL 4,2,2,2\n\n"
                     "[0049] I\n"
                     "L 0,0,2,0\nL 2,0,2,9\nL 2,9,0,9\nL 0,9,0,0\n";

// Prepares the whole file once: settings go into a temporary directory, debug output is limited to
// critical messages, and the two-letter font is written there and registered so every text built
// later can name it by path.
class HatchEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // ASSERT in SetUp only returns from SetUp; everything after depends on the directory, so a
        // failure here stops the rest of the setup.
        ASSERT_TRUE(dir.isValid());
        // Test mode and the settings path keep QStandardPaths and QSettings inside the temporary
        // directory rather than the user's real locations.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        DV_SettingsStore::instance()->init("VX-CAD-test", "hatch");
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_CRITICAL);
        // Static so the free helper addText can reach the path without an environment pointer.
        fontPath = dir.path() + QStringLiteral("/HatchBlocks.cxf");
        QFile f(fontPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFont);
        f.close();
        // Registered before any test runs, so text built in any test can resolve the font by this
        // path.
        DV_FontList::instance()->addFont(new DV_Font(fontPath, true));
    }
    // A member so the directory, and the font file in it, live as long as the environment;
    // QTemporaryDir removes it on destruction.
    QTemporaryDir dir;
    static QString fontPath;
};
QString HatchEnvironment::fontPath;
::testing::Environment* const g_env = vx_test::AddFileEnvironment(__FILE__, new HatchEnvironment);

using Segment = std::array<double, 4>;

// The result's straight parts as direction-free segments in a fixed order.
std::vector<Segment> segments(const DV_Combine& c) {
    // Each consecutive point pair of each part becomes one segment, so a part of n points gives n
    // - 1 segments.
    std::vector<Segment> out;
    for (const cb_part& p : c.parts()) {
        for (std::size_t i = 0; i + 1 < p.points.size(); ++i) {
            DV_Vector a = p.points[i], b = p.points[i + 1];
            // Normalizes direction: the end with the smaller x comes first, and on equal x (within
            // 1e-7) the smaller y; (5,1)->(2,1) is stored as {2, 1, 5, 1}.
            if (b.x < a.x - 1e-7 || (std::fabs(b.x - a.x) <= 1e-7 && b.y < a.y))
                std::swap(a, b);
            out.push_back({a.x, a.y, b.x, b.y});
        }
    }
    // Lexicographic order in which coordinates within 1e-6 count as equal, so two fills that
    // produce the same lines in a different order yield the same list.
    std::sort(out.begin(), out.end(), [](const Segment& s, const Segment& t) {
        for (int k = 0; k < 4; ++k)
            if (std::fabs(s[k] - t[k]) > 1e-6)
                return s[k] < t[k];
        return false;
    });
    return out;
}

// Each set's segments are sorted on their own and appended in set order, so two lists only compare
// equal when their sets match set by set.
std::vector<Segment> allSegments(const DV_Hatch& h) {
    std::vector<Segment> out;
    for (const DV_HatchData& s : h.hatchSets()) {
        const std::vector<Segment> one = segments(s.result);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

// Sizes are compared first; the ASSERTs then stop at the first differing coordinate and name the
// segment and coordinate index.
void expectSameSegments(const std::vector<Segment>& a, const std::vector<Segment>& b,
                        double tol = 1e-6) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 4; ++k)
            ASSERT_NEAR(a[i][k], b[i][k], tol) << "segment " << i << " coordinate " << k;
}

// Takes its argument by value and moves both ends by d; a uniform shift keeps the normalized
// direction and the sort order, so the result can be compared with a refilled list directly.
std::vector<Segment> shifted(std::vector<Segment> s, const DV_Vector& d) {
    for (Segment& x : s) {
        x[0] += d.x;
        x[1] += d.y;
        x[2] += d.x;
        x[3] += d.y;
    }
    return s;
}

// Sums the lengths of consecutive point pairs over all parts; a part with fewer than two points
// adds nothing.
double totalLength(const DV_Combine& c) {
    double sum = 0.0;
    for (const cb_part& p : c.parts())
        for (std::size_t i = 0; i + 1 < p.points.size(); ++i)
            sum += p.points[i].distanceTo(p.points[i + 1]);
    return sum;
}

// Box of a polyline's vertices (a hidden polyline keeps no box of its own).
struct Box {
    DV_Vector lo, hi;
};
// Starts from an inverted box so the first vertex sets both corners; the polyline's child segments
// give the vertices, and a container without children keeps the inverted box.
Box vertexBox(const DV_EntityContainer& poly) {
    Box b{DV_Vector(1e10, 1e10), DV_Vector(-1e10, -1e10)};
    for (const DV_Entity* seg : poly)
        for (const DV_Vector& v : {seg->startPoint(), seg->endPoint()}) {
            b.lo = DV_Vector::minimum(b.lo, v);
            b.hi = DV_Vector::maximum(b.hi, v);
        }
    return b;
}

// One enabled line set with no contour marking and no averaging; every other field keeps the
// DV_HatchData default.
DV_HatchData lineSet(double spacing, double angle) {
    DV_HatchData d;
    d.enable = true;
    d.enableContour = false;
    d.spacing = spacing;
    d.angle = angle;
    d.averageFill = false;
    return d;
}

// Closed four-vertex polyline added to doc; with x0 < x1 and y0 < y1 the corners run
// counter-clockwise.
DV_Polyline* addRectangle(DV_EntityContainer* doc, double x0, double y0, double x1, double y1) {
    auto* p = new DV_Polyline(doc);
    p->appendPoints(DV_VectorSolutions({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}));
    p->setClosed(true);
    doc->addEntity(p);
    return p;
}

// The text uses the test font by its path; update() lays it out before the document takes it, so
// its size and letter outlines can be read straight away.
DV_MText* addText(DV_EntityContainer* doc, const QString& text) {
    DV_MTextData d(9, 1, 0, 0, 0, 1, 1, text, HatchEnvironment::fontPath);
    auto* t = new DV_MText(doc, d);
    t->update();
    doc->addEntity(t);
    return t;
}

// What the hatch tool does: the hatch takes the boundary's layer, the boundary is hidden
// in the same undo cycle that adds the hatch.
DV_Hatch* makeHatch(DV_Graphic& doc, const QList<DV_Entity*>& boundary,
                    const std::vector<DV_HatchData>& sets) {
    // The hatch, its contour, and hiding the boundary all share this one undo cycle, so a single
    // undo reverses all of it.
    doc.startUndoCycle();
    auto* h = new DV_Hatch(&doc, sets);
    h->setOriginalEntities(boundary);
    // The contour is built from the boundary before the hatch joins the document and before the
    // boundary is hidden.
    h->initContour(0);
    doc.addEntity(h);
    doc.addUndoable(h);
    for (DV_Entity* b : boundary) {
        // Recording each boundary in the cycle is what lets an undo show it again, as HatchUndo
        // checks.
        doc.addUndoable(b);
        // Flipping the undo state hides the boundary while it stays in the document.
        b->changeUndoState();
    }
    // The fill runs last, once the contour exists and the boundary is hidden.
    h->update();
    doc.endUndoCycle();
    return h;
}

// ---- fills of named boundaries ----

struct FillCase {
    // Each case builds its boundary into the graphic; inside checks sampled line points, in the
    // text's own coordinates for text cases.
    const char* name;
    std::function<QList<DV_Entity*>(DV_Graphic&)> boundary;
    DV_HatchData set;
    int parts;     // -1: not checked
    double length; // total length of the lines
    std::function<bool(const DV_Vector&)> inside;
};

// The scan lines start at the circle's bottom edge, so they lie at dy = -5 .. 5 from the centre;
// each adds the outer chord 2*sqrt(25 - dy*dy) and removes the inner chord where |dy| < 2.2. At dy
// = 0 that is 10 - 4.4 = 5.6; the tangent lines at |dy| = 5 add nothing.
double ringLength() {
    double expected = 0.0;
    for (int k = 0; k <= 10; ++k) {
        const double dy = -5.0 + k;
        if (std::fabs(dy) < 5.0)
            expected += 2 * std::sqrt(25.0 - dy * dy);
        if (std::fabs(dy) < 2.2)
            expected -= 2 * std::sqrt(2.2 * 2.2 - dy * dy);
    }
    return expected;
}

// Spacing 0.5 on a 10 x 10 square gives lines at 0, 0.5 .. 10, i.e. 21 per pass; two passes give
// the 42 parts and 2 * 21 * 10 = 420 expected below.
DV_HatchData crossSet() {
    DV_HatchData d = lineSet(0.5, 0.0);
    d.crossFill = true;
    return d;
}

// The two text cases differ only in this mode and expect the same parts and total length.
DV_HatchData letterSet(int coordinateMode) {
    DV_HatchData d = lineSet(0.5, 0.0);
    d.coordinateMode = coordinateMode;
    return d;
}

// Inclusive with 1e-6 slack, so points on the boundary edges count as inside.
bool inRect(const DV_Vector& p, double x0, double y0, double x1, double y1) {
    return p.x >= x0 - 1e-6 && p.x <= x1 + 1e-6 && p.y >= y0 - 1e-6 && p.y <= y1 + 1e-6;
}

// Two "O"s 6 wide, 7 apart (letter spacing 1); lines at y = 0, 0.5 .. 9. Outside the hole
// band each line crosses 12, inside it 8; the counter-clockwise bottom and top edges are
// marked, the clockwise hole edges are not.
double twoLettersLength() {
    // y = 2.5 .. 6.5 are nine lines of 8, and the other ten lines (including y = 2 and y = 7,
    // which run along the hole edges) are 12 each: 9 * 8 + 10 * 12 = 192.
    double sum = 0.0;
    for (int k = 0; k <= 18; ++k) {
        const double y = 0.5 * k;
        sum += (y > 2.0 + 1e-9 && y < 7.0 - 1e-9) ? 8.0 : 12.0;
    }
    return sum;
}

// Rectangle: lines at y = 0 .. 10 give 11 parts of 10, 110 in all. CircleWithHole: of the nine
// lines at dy = -4 .. 4, the five with |dy| < 2.2 are split in two by the hole, so 4 + 5 * 2 = 14
// parts.
const FillCase kFillCases[] = {
    {"Rectangle",
     [](DV_Graphic& g) { return QList<DV_Entity*>{addRectangle(&g, 0, 0, 10, 10)}; },
     lineSet(1.0, 0.0), 11, 110.0,
     [](const DV_Vector& p) { return inRect(p, 0, 0, 10, 10); }},
    {"CircleWithHole",
     [](DV_Graphic& g) {
         // Two concentric circles: the inner one is the hole, which ringLength subtracts.
         auto* outer = new DV_Circle(&g, DV_CircleData(DV_Vector(0, 0.5), 5.0));
         auto* inner = new DV_Circle(&g, DV_CircleData(DV_Vector(0, 0.5), 2.2));
         g.addEntity(outer);
         g.addEntity(inner);
         return QList<DV_Entity*>{outer, inner};
     },
     lineSet(1.0, 0.0), 14, ringLength(),
     [](const DV_Vector& p) {
         const double r = p.distanceTo(DV_Vector(0, 0.5));
         return r <= 5.0 + 1e-6 && r >= 2.2 - 1e-6;
     }},
    {"CrossFill",
     [](DV_Graphic& g) { return QList<DV_Entity*>{addRectangle(&g, 0, 0, 10, 10)}; },
     crossSet(), 42, 420.0,
     [](const DV_Vector& p) { return inRect(p, 0, 0, 10, 10); }},
    {"TextAsAWhole",
     [](DV_Graphic& g) { return QList<DV_Entity*>{addText(&g, QStringLiteral("OO"))}; },
     letterSet(0), -1, twoLettersLength(),
     [](const DV_Vector& p) {
         // Folds the second letter (x from 7) onto the first, splitting at 6.5 in the gap between
         // them; the hole test uses open bounds, so points on the hole's edges count as inside.
         const double x = p.x >= 6.5 ? p.x - 7.0 : p.x;
         return inRect(p, 0, 0, 13, 9) && !(x > 2 + 1e-6 && x < 4 - 1e-6 && p.y > 2 + 1e-6 && p.y < 7 - 1e-6);
     }},
    {"TextLetterByLetter",
     [](DV_Graphic& g) { return QList<DV_Entity*>{addText(&g, QStringLiteral("OO"))}; },
     letterSet(1), -1, twoLettersLength(),
     [](const DV_Vector& p) {
         const double x = p.x >= 6.5 ? p.x - 7.0 : p.x;
         return inRect(p, 0, 0, 13, 9) && !(x > 2 + 1e-6 && x < 4 - 1e-6 && p.y > 2 + 1e-6 && p.y < 7 - 1e-6);
     }},
};

class HatchFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(HatchFill, LinesInsideTheBoundaryWithTheExpectedLength) {
    const FillCase& c = GetParam();
    DV_Graphic g;
    const QList<DV_Entity*> boundary = c.boundary(g);
    DV_Vector textMin;
    // A text boundary is checked in its own coordinates: sample points are moved by the text box's
    // lower left corner.
    if (boundary.first()->entityType() == DV2::EntityMText) {
        // The letter outlines fill the text box exactly.
        textMin = boundary.first()->getMin();
        // 13 is two 6-wide letters plus letter spacing 1; 9 is the letter height, so the outlines
        // fill the box exactly.
        ASSERT_NEAR(boundary.first()->getSize().x, 13.0, 1e-9);
        ASSERT_NEAR(boundary.first()->getSize().y, 9.0, 1e-9);
    }
    DV_Hatch* h = makeHatch(g, boundary, {c.set});

    EXPECT_FALSE(h->anyFillRefused());
    const DV_Combine& result = h->hatchSets()[0].result;
    // Cases with parts = -1 check only the length and the inside test.
    if (c.parts >= 0)
        EXPECT_EQ(int(result.parts().size()), c.parts);
    EXPECT_NEAR(totalLength(result), c.length, 1e-6);
    // Each segment is sampled at five points, its ends and quarter points, so a line leaving the
    // boundary between its ends is also caught.
    for (const cb_part& p : result.parts())
        for (std::size_t i = 0; i + 1 < p.points.size(); ++i)
            for (int k = 0; k <= 4; ++k) {
                const DV_Vector q = p.points[i] + (p.points[i + 1] - p.points[i]) * (k / 4.0) - textMin;
                ASSERT_TRUE(c.inside(q)) << q.x << ", " << q.y;
            }
    // Hidden by the undo state, yet still a child of the graphic.
    for (DV_Entity* b : boundary) {
        EXPECT_TRUE(b->isUndone()) << "the boundary stays hidden in the drawing";
        EXPECT_EQ(b->getParent(), &g);
    }
    // The boundary list keeps the order it was given in.
    EXPECT_EQ(h->getOriginalEntities(), boundary);
    // Bounds after update: the results (the set marks no contour).
    EXPECT_TRUE(h->getMin().x <= result.getMin().x + 1e-9 && h->getMax().y >= result.getMax().y - 1e-9);
}

// Each instance is named after the case's name field.
INSTANTIATE_TEST_SUITE_P(Boundaries, HatchFill, ::testing::ValuesIn(kFillCases),
                         [](const ::testing::TestParamInfo<FillCase>& i) { return std::string(i.param.name); });

// Horizontal parts have zero y change and vertical ones zero x change; 21 of each on the 10 x 10
// square at spacing 0.5.
TEST(HatchFillSets, CrossFillSecondPassIsTurnedByNinetyDegrees) {
    DV_Graphic g;
    DV_Hatch* h = makeHatch(g, {addRectangle(&g, 0, 0, 10, 10)}, {crossSet()});
    int flat = 0, steep = 0;
    for (const cb_part& p : h->hatchSets()[0].result.parts()) {
        const DV_Vector d = p.points[1] - p.points[0];
        flat += std::fabs(d.y) < 1e-9;
        steep += std::fabs(d.x) < 1e-9;
    }
    EXPECT_EQ(flat, 21);
    EXPECT_EQ(steep, 21);
    EXPECT_EQ(h->hatchSets()[0].passCount, 2);
}

// ---- sets, refusals and order ----

TEST(HatchSets, OneSetGivesThreeWithTheOthersDisabled) {
    // A list of one set is padded to three; the added sets are disabled with spacing 0.05, and a
    // parent of nullptr is accepted.
    DV_Hatch h(nullptr, {lineSet(0.3, 0.5)});
    ASSERT_EQ(h.hatchSets().size(), 3u);
    EXPECT_TRUE(h.hatchSets()[0].enable);
    for (int i = 1; i < 3; ++i) {
        EXPECT_FALSE(h.hatchSets()[std::size_t(i)].enable);
        EXPECT_DOUBLE_EQ(h.hatchSets()[std::size_t(i)].spacing, 0.05);
    }
    // Five sets are cut down to three.
    DV_Hatch many(nullptr, std::vector<DV_HatchData>(5, lineSet(0.2, 0.0)));
    EXPECT_EQ(many.hatchSets().size(), 3u);
    EXPECT_EQ(h.entityType(), DV2::EntityHatch);
}

// A refused set keeps an empty result, while the other sets still fill, and an index past the sets
// reports no refusal.
TEST(HatchSets, RefusedSetIsReportedAndTheOthersStillFill) {
    DV_Graphic g;
    DV_HatchData zero = lineSet(0.0, 0.0);  // zero spacing is refused by the fill
    // 10 / 1e-6 gives ten million scan lines across the square.
    DV_HatchData tooDense = lineSet(1e-6, 0.0); // ten million lines
    DV_Hatch* h = makeHatch(g, {addRectangle(&g, 0, 0, 10, 10)}, {zero, lineSet(1.0, 0.0), tooDense});
    EXPECT_TRUE(h->fillRefused(0));
    EXPECT_FALSE(h->fillRefused(1));
    EXPECT_TRUE(h->fillRefused(2));
    EXPECT_TRUE(h->anyFillRefused());
    EXPECT_TRUE(h->hatchSets()[0].result.parts().empty());
    EXPECT_TRUE(h->hatchSets()[2].result.parts().empty());
    EXPECT_EQ(h->hatchSets()[1].result.parts().size(), 11u);
    EXPECT_FALSE(h->fillRefused(7));
}

// enable, contour and first are per-set flags; expected is the marking order written with the
// codes below.
struct OrderCase {
    const char* name;
    bool enable[3];
    bool contour[3];
    bool first[3];
    const char* expected; // C: all contours, 1..3: that set's result
};

// Traced rows: C12 has set 1 with its contour first, then set 2's lines; C13C has set 1 contour
// then lines and set 3 lines then contour, so the contour is listed once per set that marks it;
// with nothing enabled the contour is still listed once.
const OrderCase kOrderCases[] = {
    {"ContoursFirstThenSecondSet", {true, true, false}, {true, false, false}, {true, false, false}, "C12"},
    {"ContoursAfterTheLines", {true, false, false}, {true, false, false}, {false, false, false}, "1C"},
    {"TwoContourSetsListThemTwice", {true, false, true}, {true, false, true}, {true, false, false}, "C13C"},
    {"NothingEnabledGivesTheContours", {false, false, false}, {true, true, true}, {true, true, true}, "C"},
};

class HatchOrder : public ::testing::TestWithParam<OrderCase> {};

// The hatch holds one child, the contour at index 0; each ordered entity is tagged C for that
// child or with the number of the set whose result it is.
TEST_P(HatchOrder, MarkingOrderOfContoursAndResults) {
    const OrderCase& c = GetParam();
    DV_Graphic g;
    std::vector<DV_HatchData> sets(3, lineSet(1.0, 0.0));
    for (int i = 0; i < 3; ++i) {
        sets[std::size_t(i)].enable = c.enable[i];
        sets[std::size_t(i)].enableContour = c.contour[i];
        sets[std::size_t(i)].contourFirst = c.first[i];
    }
    DV_Hatch* h = makeHatch(g, {addRectangle(&g, 0, 0, 4, 4)}, sets);
    ASSERT_EQ(h->count(), 1u);
    std::string got;
    for (const DV_Entity* e : h->orderedEntities()) {
        if (e == h->entityAt(0))
            got += 'C';
        for (int i = 0; i < 3; ++i)
            if (e == &h->hatchSets()[std::size_t(i)].result)
                got += char('1' + i);
    }
    EXPECT_EQ(got, c.expected);
    // Marking gathers the same entities in the same order.
    DV_Combine gathered;
    gathered.addEntity(h, false);
    std::size_t expectedParts = 0;
    for (const DV_Entity* e : h->orderedEntities()) {
        DV_Combine one;
        one.addEntity(e, false);
        expectedParts += one.parts().size();
    }
    // Keeps the final comparison from passing with zero parts on both sides.
    EXPECT_GT(expectedParts, 0u);
    EXPECT_EQ(gathered.parts().size(), expectedParts);
}

INSTANTIATE_TEST_SUITE_P(Sets, HatchOrder, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

// After initContour the box is the boundary's, (1,2) to (5,7); update with no enabled set leaves
// the inverted 1e10 / -1e10 box.
TEST(HatchBounds, NoEnabledSetLeavesTheResetBoxAfterUpdate) {
    DV_Graphic g;
    DV_HatchData off = lineSet(1.0, 0.0);
    off.enable = false;
    auto* h = new DV_Hatch(&g, {off});
    g.addEntity(h);
    h->setOriginalEntities({addRectangle(&g, 1, 2, 5, 7)});
    h->initContour(0);
    EXPECT_NEAR(h->getMin().x, 1.0, 1e-9);
    EXPECT_NEAR(h->getMax().y, 7.0, 1e-9);
    h->update();
    EXPECT_DOUBLE_EQ(h->getMin().x, 1e10);
    EXPECT_DOUBLE_EQ(h->getMax().x, -1e10);
}

// Edge rounding leaves the pen of the boundary segments and of the contour polylines' segments at
// 7, while every result part gets the set's pen 3.
TEST(HatchEdges, EdgeRoundKeepsTheBoundaryAndContourPens) {
    DV_Graphic g;
    DV_Polyline* rect = addRectangle(&g, 0, 0, 10, 10);
    rect->setPenIndex(7);
    DV_HatchData set = lineSet(1.0, 0.0);
    set.edgeRound = true;
    set.penNumber = 3;
    DV_Hatch* h = makeHatch(g, {rect}, {set});
    for (DV_Entity* seg : *rect)
        EXPECT_EQ(seg->penIndex(), 7);
    auto* contour = static_cast<DV_EntityContainer*>(h->entityAt(0));
    for (DV_Entity* poly : *contour)
        for (DV_Entity* seg : *static_cast<DV_EntityContainer*>(poly))
            EXPECT_EQ(seg->penIndex(), 7);
    const auto& parts = h->hatchSets()[0].result.parts();
    // With rounding the result holds more than the 11 parts a plain fill of this square gives.
    ASSERT_GT(parts.size(), 11u);
    for (const cb_part& p : parts)
        EXPECT_EQ(p.pen, 3);
}

// ---- rebuilds and transformations ----

TEST(HatchRebuild, MovingTheBoundaryAndRebuildingMovesTheLines) {
    // Spacing 0.7 at angle 0.4 makes lines that lie on no edge; scan lines start at the box edge,
    // so moving the boundary by (5, -3) moves each refilled line by exactly that.
    DV_Graphic g;
    DV_Polyline* rect = addRectangle(&g, 0, 0, 10, 6);
    DV_Hatch* h = makeHatch(g, {rect}, {lineSet(0.7, 0.4)});
    const std::vector<Segment> before = allSegments(*h);
    ASSERT_FALSE(before.empty());
    rect->move(DV_Vector(5, -3));
    h->initContour(0);
    h->update();
    expectSameSegments(allSegments(*h), shifted(before, DV_Vector(5, -3)));
    // Moving the boundary does not change its undo state.
    EXPECT_TRUE(rect->isUndone());
}

// Four separate lines make an 8 x 8 square; initContour only collects them as pending, and the
// next update joins them into a contour and fills it: 9 lines at y = 0 .. 8, each 8 long, 72 in
// all.
TEST(HatchRebuild, LooseLinesBecomeAContourFilledInTheSameUpdate) {
    DV_Graphic g;
    QList<DV_Entity*> lines;
    const DV_Vector c[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    for (int i = 0; i < 4; ++i) {
        auto* l = new DV_Line(&g, c[i], c[(i + 1) % 4]);
        g.addEntity(l);
        lines.append(l);
    }
    auto* h = new DV_Hatch(&g, {lineSet(1.0, 0.0)});
    g.addEntity(h);
    h->setOriginalEntities(lines);
    h->initContour(0);
    EXPECT_EQ(h->pendingLooseLines().size(), 4);
    h->update();
    EXPECT_TRUE(h->pendingLooseLines().isEmpty());
    EXPECT_NEAR(totalLength(h->hatchSets()[0].result), 9 * 8.0, 1e-9);
    // A copy made while lines are pending owns copies of them.
    h->initContour(0);
    std::unique_ptr<DV_Hatch> copy(static_cast<DV_Hatch*>(h->clone()));
    ASSERT_EQ(copy->pendingLooseLines().size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(copy->pendingLooseLines()[i], h->pendingLooseLines()[i]);
}

struct RoundTrip {
    const char* name;
    std::function<void(DV_Entity&)> there;
    std::function<void(DV_Entity&)> back;
};

// Each back step undoes its there step: the mirror is its own inverse, and the scale uses the
// reciprocal factors about the same point.
const RoundTrip kRoundTrips[] = {
    {"Move", [](DV_Entity& e) { e.move(DV_Vector(3, -2)); }, [](DV_Entity& e) { e.move(DV_Vector(-3, 2)); }},
    {"Rotate", [](DV_Entity& e) { e.rotate(DV_Vector(1, 2), kPi / 2); },
     [](DV_Entity& e) { e.rotate(DV_Vector(1, 2), -kPi / 2); }},
    {"Mirror", [](DV_Entity& e) { e.mirror(DV_Vector(7, 0), DV_Vector(8, 1)); },
     [](DV_Entity& e) { e.mirror(DV_Vector(7, 0), DV_Vector(8, 1)); }},
    {"Scale", [](DV_Entity& e) { e.scale(DV_Vector(1, 1), DV_Vector(2, 3)); },
     [](DV_Entity& e) { e.scale(DV_Vector(1, 1), DV_Vector(0.5, 1.0 / 3.0)); }},
};

class HatchRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// The transform is applied to the hatch; the hidden boundary goes along and must come back, and a
// refill from it must reproduce the first lines.
TEST_P(HatchRoundTrip, ThereAndBackRestoresLinesBoundaryAndAngles) {
    const RoundTrip& c = GetParam();
    DV_Graphic g;
    DV_Polyline* rect = addRectangle(&g, 0, 0, 10, 6);
    DV_Hatch* h = makeHatch(g, {rect}, {lineSet(0.5, kPi / 6)});
    const std::vector<Segment> before = allSegments(*h);
    const double angle = h->getAngle();
    const Box start = vertexBox(*rect);

    c.there(*h);
    const Box moved = vertexBox(*rect);
    EXPECT_FALSE(moved.lo == start.lo && moved.hi == start.hi) << "the boundary goes along";
    c.back(*h);

    expectSameSegments(allSegments(*h), before);
    // std::remainder compares the angles modulo a full turn, so a result off by 2 pi still passes.
    EXPECT_NEAR(std::remainder(h->getAngle() - angle, 2 * kPi), 0.0, 1e-9);
    const Box end = vertexBox(*rect);
    EXPECT_NEAR(end.lo.x, start.lo.x, 1e-9);
    EXPECT_NEAR(end.lo.y, start.lo.y, 1e-9);
    EXPECT_NEAR(end.hi.x, start.hi.x, 1e-9);
    EXPECT_NEAR(end.hi.y, start.hi.y, 1e-9);
    // And the boundary that came back fills as before.
    h->initContour(0);
    h->update();
    expectSameSegments(allSegments(*h), before);
}

INSTANTIATE_TEST_SUITE_P(Transforms, HatchRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& i) { return std::string(i.param.name); });

// expected is the set angle after the rotation, brought into [0, 2 pi): pi/6 - pi/2 = -pi/3
// becomes 5 pi/3.
struct RotateCase {
    const char* name;
    double setAngle, rotation, expected;
    // Scan lines start at the box edge, so only axis-parallel lines refill where the
    // turned ones lie.
    bool refillMatches;
};

class HatchRotate : public ::testing::TestWithParam<RotateCase> {};

TEST_P(HatchRotate, SetAnglesTurnWithTheHatchAndRefillMatches) {
    const RotateCase& c = GetParam();
    DV_Graphic g;
    // A circle: no edge lies on a scan line, so the turned lines and a refill must agree.
    auto* circle = new DV_Circle(&g, DV_CircleData(DV_Vector(2, 3), 5.0));
    g.addEntity(circle);
    DV_Hatch* h = makeHatch(g, {circle}, {lineSet(1.0, c.setAngle)});
    h->rotate(DV_Vector(2, 3), c.rotation);
    EXPECT_NEAR(h->getAngle(), c.expected, 1e-12);
    const std::vector<Segment> turned = allSegments(*h);
    ASSERT_FALSE(turned.empty());
    const DV_Vector dir(c.expected);
    // The cross product of each segment with the direction built from the expected angle is zero
    // only for lines along that angle.
    for (const Segment& s : turned)
        EXPECT_NEAR((s[2] - s[0]) * dir.y - (s[3] - s[1]) * dir.x, 0.0, 1e-9) << "lines along the new angle";
    h->initContour(0);
    h->update();
    for (const Segment& s : allSegments(*h))
        EXPECT_NEAR((s[2] - s[0]) * dir.y - (s[3] - s[1]) * dir.x, 0.0, 1e-9) << "refill along the new angle";
    if (c.refillMatches)
        expectSameSegments(allSegments(*h), turned, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, HatchRotate,
    ::testing::Values(RotateCase{"ThirtyByNinety", kPi / 6, kPi / 2, 2 * kPi / 3, false},
                      RotateCase{"ThirtyByMinusNinety", kPi / 6, -kPi / 2, 5 * kPi / 3, false},
                      RotateCase{"ZeroByNinety", 0.0, kPi / 2, kPi / 2, true},
                      RotateCase{"ZeroByHalfTurn", 0.0, kPi, kPi, true}),
    [](const ::testing::TestParamInfo<RotateCase>& i) { return std::string(i.param.name); });

// The "I" bar is 2 x 9; scaling by 2 about its corner makes 4 x 18, with lines at y = 0, 0.5 ..
// 18, i.e. 37 lines of 4, 148 in all.
TEST(HatchTransforms, ScalingAFilledTextRebuildsFromTheScaledText) {
    DV_Graphic g;
    DV_MText* text = addText(&g, QStringLiteral("I"));
    DV_Hatch* h = makeHatch(g, {text}, {lineSet(0.5, 0.0)});
    const double spacing = h->hatchSets()[0].spacing;
    // No initContour or update follows: the scale alone refills from the scaled text.
    h->scale(text->getMin(), DV_Vector(2, 2));
    EXPECT_NEAR(text->getSize().y, 18.0, 1e-9);
    // Refilled at the set's spacing, not the stretched lines: 37 lines across a 4 x 18 bar.
    const auto& parts = h->hatchSets()[0].result.parts();
    EXPECT_EQ(parts.size(), 37u);
    EXPECT_NEAR(totalLength(h->hatchSets()[0].result), 37 * 4.0, 1e-6);
    EXPECT_DOUBLE_EQ(h->hatchSets()[0].spacing, spacing);
}

// ---- undo and vanished boundaries ----

TEST(HatchUndo, UndoAndRedoOfTheCreationToggleHatchAndBoundary) {
    DV_Graphic g;
    DV_Polyline* rect = addRectangle(&g, 0, 0, 10, 10);
    DV_Hatch* h = makeHatch(g, {rect}, {lineSet(1.0, 0.0)});
    ASSERT_EQ(h->hatchSets()[0].result.parts().size(), 11u);

    ASSERT_TRUE(g.undo());
    EXPECT_TRUE(h->isUndone());
    EXPECT_FALSE(rect->isUndone());
    h->hatchSets()[0].result.clearParts();
    // Parts cleared by hand stay empty, which shows the update did not fill.
    h->update(); // an undone hatch does not refill
    EXPECT_TRUE(h->hatchSets()[0].result.parts().empty());

    ASSERT_TRUE(g.redo());
    EXPECT_FALSE(h->isUndone());
    EXPECT_TRUE(rect->isUndone());
    EXPECT_EQ(h->hatchSets()[0].result.parts().size(), 11u);

    // Undo, then a new edit: the history gives the hatch up and the document deletes it;
    // the boundary is back in the drawing.
    ASSERT_TRUE(g.undo());
    // A new cycle after an undo discards the redo history, and with it the hatch; the boundary
    // stays in the drawing and visible.
    g.startUndoCycle();
    auto* other = new DV_Line(&g, DV_Vector(0, 0), DV_Vector(1, 1));
    g.addEntity(other);
    g.addUndoable(other);
    g.endUndoCycle();
    EXPECT_EQ(g.findEntity(h), -1);
    EXPECT_GE(g.findEntity(rect), 0);
    EXPECT_TRUE(rect->isVisible());
}

// Dropping the creation cycle keeps the hidden boundary in the drawing for the live hatch;
// removing it afterwards must empty the hatch's boundary list.
TEST(HatchUndo, BoundaryDeletedByTheDocumentIsNeverTouched) {
    DV_Graphic g;
    DV_Polyline* rect = addRectangle(&g, 0, 0, 10, 10);
    DV_Hatch* h = makeHatch(g, {rect}, {lineSet(1.0, 0.0)});
    // The history drops the creation cycle: the hidden boundary stays for the live hatch.
    g.dropOldestCycles(1);
    ASSERT_GE(g.findEntity(rect), 0);
    ASSERT_EQ(h->getOriginalEntities(), QList<DV_Entity*>{rect});
    // Deleted all the same: the hatch must never touch it again.
    ASSERT_TRUE(g.removeEntity(rect));
    ASSERT_EQ(g.findEntity(rect), -1);
    EXPECT_TRUE(h->getOriginalEntities().isEmpty());
    EXPECT_FALSE(h->isTextFill());
    EXPECT_EQ(h->boundaryMText(), nullptr);
    // Rebuilding keeps the contours it has rather than filling nothing.
    h->initContour(0);
    h->update();
    EXPECT_EQ(h->hatchSets()[0].result.parts().size(), 11u);
    // Move, scale, stretch and clone run after the removal; the clone also lists no boundary.
    h->move(DV_Vector(1, 1));
    h->scale(DV_Vector(0, 0), DV_Vector(2, 2));
    h->stretch(DV_Vector(-1, -1), DV_Vector(100, 100), DV_Vector(1, 0));
    DV_Entity* copy = h->clone();
    EXPECT_TRUE(static_cast<DV_Hatch*>(copy)->getOriginalEntities().isEmpty());
    delete copy;
    // The hatch is not undone, so the purge keeps it.
    g.purgeUndone();
    EXPECT_GE(g.findEntity(h), 0);
}

class HatchVanishedBoundary : public ::testing::TestWithParam<int> {};

// Small and large boundary lists are checked in different ways; both must drop exactly
// the entity the drawing deleted.
TEST_P(HatchVanishedBoundary, OnlyEntitiesStillInTheDrawingAreListedAndFilled) {
    // n unit squares two apart; spacing 0.5 gives lines at y = 0, 0.5 and 1, three lines of 1 per
    // square, hence 3 * n.
    const int n = GetParam();
    DV_Graphic g;
    QList<DV_Entity*> squares;
    for (int i = 0; i < n; ++i)
        squares.append(addRectangle(&g, 2.0 * i, 0, 2.0 * i + 1, 1));
    DV_Hatch* h = makeHatch(g, squares, {lineSet(0.5, 0.0)});
    EXPECT_NEAR(totalLength(h->hatchSets()[0].result), 3.0 * n, 1e-9);
    ASSERT_TRUE(g.removeEntity(squares[1]));
    QList<DV_Entity*> expected = squares;
    // The remaining squares keep their order in the list.
    expected.removeAt(1);
    EXPECT_EQ(h->getOriginalEntities(), expected);
    h->initContour(0);
    h->update();
    EXPECT_NEAR(totalLength(h->hatchSets()[0].result), 3.0 * (n - 1), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HatchVanishedBoundary, ::testing::Values(3, 12));

// A clone made while its source is in a document adds its own hidden copy of the boundary to that
// document, so the count grows by one, and it gets its own id and contour.
TEST(HatchUndo, CloneInADocumentGetsAHiddenBoundaryOfItsOwn) {
    DV_Graphic g;
    DV_Polyline* rect = addRectangle(&g, 0, 0, 10, 10);
    DV_Hatch* h = makeHatch(g, {rect}, {lineSet(1.0, 0.0)});
    const std::size_t before = g.count();
    std::unique_ptr<DV_Hatch> copy(static_cast<DV_Hatch*>(h->clone()));
    ASSERT_EQ(g.count(), before + 1);
    const QList<DV_Entity*> own = copy->getOriginalEntities();
    ASSERT_EQ(own.size(), 1);
    EXPECT_NE(own.first(), rect);
    EXPECT_TRUE(own.first()->isUndone());
    EXPECT_NE(copy->getId(), h->getId());
    EXPECT_NE(copy->entityAt(0), h->entityAt(0));
    expectSameSegments(allSegments(*copy), allSegments(*h));
    // Moving the copy leaves the original's boundary alone.
    copy->move(DV_Vector(20, 0));
    EXPECT_NEAR(vertexBox(*rect).lo.x, 0.0, 1e-12);
    EXPECT_NEAR(vertexBox(*static_cast<DV_EntityContainer*>(own.first())).lo.x, 20.0, 1e-12);
    // The purge keeps what a hatch of the drawing is made from; the copy is not in the
    // drawing, so its boundary goes, and the copy no longer lists it.
    g.purgeUndone();
    EXPECT_GE(g.findEntity(rect), 0);
    EXPECT_TRUE(copy->getOriginalEntities().isEmpty());
    copy->initContour(0);
    EXPECT_EQ(copy->count(), h->count());
}

// ---- filled text ----

TEST(HatchText, TextFillQueriesAndNewText) {
    DV_Graphic g;
    DV_MText* text = addText(&g, QStringLiteral("O"));
    DV_Hatch* h = makeHatch(g, {text}, {lineSet(0.5, 0.0)});
    EXPECT_TRUE(h->isTextFill());
    EXPECT_EQ(h->boundaryMText(), text);
    EXPECT_EQ(h->boundaryTextString(), QStringLiteral("O"));
    const double one = totalLength(h->hatchSets()[0].result);
    ASSERT_GT(one, 0.0);

    ASSERT_TRUE(h->setBoundaryText(QStringLiteral("OO")));
    EXPECT_EQ(text->getText(), QStringLiteral("OO"));
    EXPECT_TRUE(text->isUndone()) << "the text stays hidden";
    EXPECT_NEAR(totalLength(h->hatchSets()[0].result), 2 * one, 1e-6);

    // Without a text boundary, setBoundaryText fails, boundaryTextOrNull gives a null string,
    // boundaryTextString a non-null one, and the progress row is -1.
    DV_Hatch plain(nullptr, {lineSet(1.0, 0.0)});
    EXPECT_FALSE(plain.setBoundaryText(QStringLiteral("x")));
    EXPECT_TRUE(plain.boundaryTextOrNull().isNull());
    EXPECT_FALSE(plain.boundaryTextString().isNull());
    EXPECT_EQ(plain.textProgressFileRow(), -1);
}

// The filled text reads the source's text through a hook by name; updating the source changes the
// filled text, which refills the hatch to three letters.
TEST(HatchText, ChangingAReferencedTextRefillsTheFilledText) {
    DV_Graphic g;
    DV_MText* source = addText(&g, QStringLiteral("O"));
    source->setName(QStringLiteral("Source"));
    DV_MText* text = addText(&g, QStringLiteral("O"));
    DV_VariableTextItem hook;
    hook.sourceType = DV_VariableTextItem::KindHook;
    hook.hookName = QStringLiteral("Source");
    DV_VariableTextItemList items;
    items.append(hook);
    text->setVariableTextItems(items);
    text->setVariableTextEnabled(true);
    DV_Hatch* h = makeHatch(g, {text}, {lineSet(0.5, 0.0)});
    const double one = totalLength(h->hatchSets()[0].result);
    ASSERT_GT(one, 0.0);

    source->setText(QStringLiteral("OOO"));
    source->update();
    EXPECT_EQ(text->getText(), QStringLiteral("OOO"));
    EXPECT_NEAR(totalLength(h->hatchSets()[0].result), 3 * one, 1e-6);
}

// Renaming the hatch rewrites the hook names that point at the old name in other text, even though
// the reader's variable text was never enabled.
TEST(HatchText, RenamingAFilledTextCarriesReferencesAlong) {
    DV_Graphic g;
    DV_MText* boundary = addText(&g, QStringLiteral("O"));
    DV_Hatch* h = makeHatch(g, {boundary}, {lineSet(0.5, 0.0)});
    h->setName(QStringLiteral("Old"));
    DV_MText* reader = addText(&g, QStringLiteral("O"));
    DV_VariableTextItem hook;
    hook.sourceType = DV_VariableTextItem::KindHook;
    hook.hookName = QStringLiteral("Old");
    DV_VariableTextItemList items;
    items.append(hook);
    reader->setVariableTextItems(items);

    h->setName(QStringLiteral("New"));
    EXPECT_EQ(h->getName(), QStringLiteral("New"));
    EXPECT_EQ(reader->variableTextItems().at(0).hookName, QStringLiteral("New"));
}

// ---- other entity answers ----

TEST(HatchEntity, SolidHatchDistanceLoopsAndPrinting) {
    DV_Graphic g;
    DV_HatchData solid = lineSet(1.0, 0.0);
    solid.solid = true;
    solid.pattern = QStringLiteral("ANSI31");
    DV_Hatch* h = makeHatch(g, {addRectangle(&g, 0, 0, 10, 10)}, {solid});
    EXPECT_FALSE(h->isContainer());
    EXPECT_EQ(h->countLoops(), 1);
    DV_Entity* hit = nullptr;
    EXPECT_DOUBLE_EQ(h->getDistanceToPoint(DV_Vector(5, 5), &hit, DV2::ResolveNone, 0.25), 0.25);
    EXPECT_EQ(hit, h);
    EXPECT_DOUBLE_EQ(h->getDistanceToPoint(DV_Vector(15, 5), nullptr, DV2::ResolveNone, 0.25), 1e10);
    // Turning solid off makes it a container with no loops.
    h->setSolid(false);
    EXPECT_TRUE(h->isContainer());
    EXPECT_EQ(h->countLoops(), 0);
    std::ostringstream os;
    os << *h;
    EXPECT_EQ(os.str(), " Hatch: (ANSI31)\n");
    std::ostringstream dump;
    dump << static_cast<const DV_Entity&>(*h);
    EXPECT_NE(dump.str().find(" Hatch: (ANSI31)"), std::string::npos) << dump.str();
    // Length: contours plus the lines of the enabled set.
    EXPECT_NEAR(h->length(), 40.0 + totalLength(h->hatchSets()[0].result), 1e-9);
}

// Each enabled set with rotation on advances by its step, with the angle kept in [0, 2 pi): 0.1 -
// 0.3 = -0.2 becomes 2 pi - 0.2. The call returns true only while some angle changes.
TEST(HatchEntity, AutoRotateAdvancesEnabledSetsOnly) {
    std::vector<DV_HatchData> sets(3, lineSet(1.0, 0.1));
    sets[0].rotateEnable = true;
    sets[0].rotateAngle = -0.3;
    sets[1].rotateEnable = true;
    sets[1].rotateAngle = 1e-6; // too small to count
    // A disabled set is not advanced, even with rotation on.
    sets[2].enable = false;
    sets[2].rotateEnable = true;
    sets[2].rotateAngle = 0.5;
    DV_Hatch h(nullptr, sets);
    EXPECT_TRUE(h.applyAutoRotate());
    EXPECT_NEAR(h.hatchSets()[0].angle, 2 * kPi - 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(h.hatchSets()[1].angle, 0.1);
    EXPECT_DOUBLE_EQ(h.hatchSets()[2].angle, 0.1);
    h.hatchSets()[0].rotateEnable = false;
    EXPECT_FALSE(h.applyAutoRotate());
}

} // namespace
