/*
 * Checks how the two overlay entities draw themselves and how they behave as drawing entities. A
 * Recorder painter stores each line, filled rectangle and outlined rectangle it is asked to draw,
 * and it carries a fake view that maps drawing units to pixels. The overlay line tests show that
 * the line's coordinates reach the painter unchanged, and that the line otherwise measures, moves
 * and clones like a plain line. The overlay box tests show that the box fills and outlines its
 * screen rectangle in a colour set by drag direction. They also show that edits never move its
 * corners, that picking and snapping never find it, and what its cloned and text forms contain.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "engine/base/dv_pen.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_overlay.h"
#include "tests/engine/draw_fakes.h"

namespace {

// Records what the overlay entities draw; its view has 10 pixels per unit, y downwards
// from 200.
struct Recorder : NullPainter {
    Recorder()
    {
        // Worked example: drawing point (1, 2) maps to pixel (10, 180), and (10, 0) maps to (100,
        // 200).
        view.map = [](const DV_Vector& p) { return DV_Vector(10 * p.x, 200 - 10 * p.y); };
        // This pen differs from both box pens in colour, line type and width, so the tests can
        // tell which of these parts draw() replaced.
        pen = DV_Pen(DV_Color(1, 2, 3), DV2::Width025, DV2::DotLine);
    }
    void drawLine(const DV_Vector& a, const DV_Vector& b) override { lines.push_back({a, b}); }
    void fillRect(const QRectF& r, const QBrush& b) override { fills.push_back({r, b.color()}); }
    void drawRect(const DV_Vector& a, const DV_Vector& b) override { rects.push_back({a, b}); }

    FakeView view;
    std::vector<std::pair<DV_Vector, DV_Vector>> lines;
    std::vector<std::pair<QRectF, QColor>> fills;
    std::vector<std::pair<DV_Vector, DV_Vector>> rects;
};


// ---- overlay line ----

TEST(OverlayLine, DrawsItsPixelsUnconvertedWithThePaintersPen)
{
    Recorder rec;
    // The corners are already pixels, and the expected output below is identical, so the view
    // mapping is not applied to them.
    DV_OverlayLine l(nullptr, DV_LineData(DV_Vector(5, 7), DV_Vector(105, 7)));
    double offset = 0;
    l.draw(&rec, &rec.view, offset);
    ASSERT_EQ(rec.lines.size(), 1u);
    EXPECT_EQ(rec.lines[0].first, DV_Vector(5, 7));
    EXPECT_EQ(rec.lines[0].second, DV_Vector(105, 7));
    // The line draws with the pen already on the painter and leaves its colour as it was.
    EXPECT_EQ(rec.pen.getColor(), DV_Color(1, 2, 3));
}

TEST(OverlayLine, NullViewOrPainterDrawsNothing)
{
    Recorder rec;
    DV_OverlayLine l(nullptr, DV_LineData(DV_Vector(5, 7), DV_Vector(105, 7)));
    double offset = 0;
    l.draw(&rec, nullptr, offset);
    l.draw(nullptr, &rec.view, offset);
    EXPECT_TRUE(rec.lines.empty());
}

TEST(OverlayLine, OtherwiseAnOrdinaryLine)
{
    DV_OverlayLine l(nullptr, DV_LineData(DV_Vector(0, 0), DV_Vector(10, 0)));
    EXPECT_EQ(l.entityType(), DV2::EntityOverlayLine);
    EXPECT_DOUBLE_EQ(l.length(), 10);
    l.move(DV_Vector(1, 1));
    EXPECT_EQ(l.startPoint(), DV_Vector(1, 1));
    // After the move the line runs from (1, 1) to (11, 1), and (5, 4) lies 3 above it.
    EXPECT_NEAR(l.getDistanceToPoint(DV_Vector(5, 4)), 3, 1e-12);
    std::unique_ptr<DV_Entity> c(l.clone());
    EXPECT_EQ(c->entityType(), DV2::EntityOverlayLine);
    // The clone keeps the type and the moved end point but gets its own id.
    EXPECT_NE(c->getId(), l.getId());
    EXPECT_EQ(c->endPoint(), DV_Vector(11, 1));
}

// ---- overlay box ----

struct BoxCase {
    const char* name;
    DV_Vector c1, c2;
    bool crossing;
};

class OverlayBoxDraw : public ::testing::TestWithParam<BoxCase> {};

TEST_P(OverlayBoxDraw, ColourTellsTheSelectionRule)
{
    const BoxCase& c = GetParam();
    Recorder rec;
    DV_OverlayBox box(nullptr, DV_OverlayBoxData(c.c1, c.c2));
    double offset = 0;
    box.draw(&rec, &rec.view, offset);

    // Expected screen corners use the same mapping as Recorder.view; for rightToLeftCrossing, s1 =
    // (100, 200) and s2 = (0, 150).
    const DV_Vector s1(10 * c.c1.x, 200 - 10 * c.c1.y), s2(10 * c.c2.x, 200 - 10 * c.c2.y);
    ASSERT_EQ(rec.fills.size(), 1u);
    ASSERT_EQ(rec.rects.size(), 1u);
    // The painter gets the rectangle with its sizes made positive.
    EXPECT_EQ(rec.fills[0].first, QRectF(s1.x, s1.y, s2.x - s1.x, s2.y - s1.y).normalized());
    // The outline, unlike the fill, gets the two mapped corners in the order they were given.
    EXPECT_EQ(rec.rects[0].first, s1);
    EXPECT_EQ(rec.rects[0].second, s2);
    if (c.crossing) {
        // Crossing uses a translucent green fill with alpha 90, and the pen becomes a green dashed
        // line of width Width000.
        EXPECT_EQ(rec.fills[0].second, QColor(9, 255, 9, 90));
        EXPECT_EQ(rec.pen.getColor(), DV_Color(50, 255, 50));
        EXPECT_EQ(rec.pen.getLineType(), DV2::DashLine);
        EXPECT_EQ(rec.pen.getWidth(), DV2::Width000);
    } else {
        EXPECT_EQ(rec.fills[0].second, QColor(9, 9, 255, 90));
        EXPECT_EQ(rec.pen.getColor(), DV_Color(50, 50, 255));
        // Only the colour of the painter's pen changes.
        EXPECT_EQ(rec.pen.getLineType(), DV2::DotLine);
        EXPECT_EQ(rec.pen.getWidth(), DV2::Width025);
    }
}

// In these cases the crossing style appears exactly when corner 1 lies to the right of corner 2.
// Equal x, as in verticalDragWindow and bothCornersEqual, gives the window style, and the vertical
// direction has no effect.
INSTANTIATE_TEST_SUITE_P(Overlay, OverlayBoxDraw,
                         ::testing::Values(BoxCase{"rightToLeftCrossing", DV_Vector(10, 0), DV_Vector(0, 5), true},
                                           BoxCase{"leftToRightWindow", DV_Vector(0, 0), DV_Vector(10, 5), false},
                                           BoxCase{"verticalDragWindow", DV_Vector(3, 0), DV_Vector(3, 5), false},
                                           BoxCase{"upwardsRightToLeft", DV_Vector(10, 5), DV_Vector(0, 0), true},
                                           BoxCase{"bothCornersEqual", DV_Vector(2, 2), DV_Vector(2, 2), false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(OverlayBox, NullViewOrPainterDrawsNothing)
{
    Recorder rec;
    DV_OverlayBox box(nullptr, DV_OverlayBoxData(DV_Vector(10, 0), DV_Vector(0, 5)));
    double offset = 0;
    box.draw(nullptr, &rec.view, offset);
    box.draw(&rec, nullptr, offset);
    EXPECT_TRUE(rec.fills.empty());
    EXPECT_TRUE(rec.rects.empty());
    // The pen keeps Recorder's colour, so neither rejected draw() call touched the painter.
    EXPECT_EQ(rec.pen.getColor(), DV_Color(1, 2, 3));
}

struct EditCase {
    const char* name;
    // The captureless lambdas in the instantiation below convert to this plain function pointer.
    void (*apply)(DV_OverlayBox&);
};

class OverlayBoxEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(OverlayBoxEdit, CornersNeverChange)
{
    DV_OverlayBox box(nullptr, DV_OverlayBoxData(DV_Vector(1, 2), DV_Vector(3, 4)));
    // The bounds are read before the edit so that the check below can compare against them. Only
    // their x parts are compared.
    const DV_Vector lo = box.getMin(), hi = box.getMax();
    GetParam().apply(box);
    EXPECT_EQ(box.getCorner1(), DV_Vector(1, 2));
    EXPECT_EQ(box.getCorner2(), DV_Vector(3, 4));
    EXPECT_EQ(box.getMin().x, lo.x);
    EXPECT_EQ(box.getMax().x, hi.x);
}

INSTANTIATE_TEST_SUITE_P(
    Overlay, OverlayBoxEdit,
    ::testing::Values(EditCase{"move", [](DV_OverlayBox& b) { b.move(DV_Vector(5, 5)); }},
                      EditCase{"rotate", [](DV_OverlayBox& b) { b.rotate(DV_Vector(0, 0), 1.0); }},
                      EditCase{"scale", [](DV_OverlayBox& b) { b.scale(DV_Vector(0, 0), DV_Vector(2, 2)); }},
                      EditCase{"mirror", [](DV_OverlayBox& b) { b.mirror(DV_Vector(0, 0), DV_Vector(0, 1)); }},
                      EditCase{"shear", [](DV_OverlayBox& b) { b.shear(DV_Vector(0, 0), 0.5, 0.5); }},
                      EditCase{"transform",
                               [](DV_OverlayBox& b) {
                                   const double m[4] = {2, 0, 0, 2};
                                   const double o[2] = {1, 1};
                                   b.transform(m, o);
                               }},
                      EditCase{"computeBounds", [](DV_OverlayBox& b) { b.computeBounds(); }}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(OverlayBox, NeverPickedOrSnapped)
{
    DV_OverlayBox box(nullptr, DV_OverlayBoxData(DV_Vector(1, 2), DV_Vector(3, 4)));
    for (const DV_Vector& p : {DV_Vector(1, 2), DV_Vector(2, 3), DV_Vector(100, -100)})
        EXPECT_EQ(box.getDistanceToPoint(p), -1.0);
    // These sentinels show that none of the failed lookups below writes to dist or hit.
    double dist = 7.0;
    DV_Entity* hit = nullptr;
    EXPECT_FALSE(box.closestEndpoint(DV_Vector(1, 2), &dist).valid);
    EXPECT_FALSE(box.getNearestPointOnEntity(DV_Vector(1, 2), true, &dist, &hit).valid);
    EXPECT_FALSE(box.closestCenter(DV_Vector(1, 2), &dist).valid);
    EXPECT_FALSE(box.getNearestMiddle(DV_Vector(1, 2), &dist).valid);
    EXPECT_FALSE(box.getNearestDist(1.0, DV_Vector(1, 2), &dist).valid);
    EXPECT_EQ(dist, 7.0);
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(box.entityType(), DV2::EntityOverlayBox);
}

TEST(OverlayBox, CloneKeepsCornersWithNewId)
{
    DV_OverlayBox box(nullptr, DV_OverlayBoxData(DV_Vector(1, 2), DV_Vector(3, 4)));
    box.setName("band");
    std::unique_ptr<DV_Entity> c(box.clone());
    auto* b = dynamic_cast<DV_OverlayBox*>(c.get());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->getId(), box.getId());
    EXPECT_EQ(b->getCorner1(), DV_Vector(1, 2));
    EXPECT_EQ(b->getCorner2(), DV_Vector(3, 4));
    EXPECT_EQ(b->getName(), "band");
}

TEST(OverlayBox, TextForms)
{
    const DV_OverlayBoxData d(DV_Vector(1, 2), DV_Vector(3, 4));
    std::ostringstream data, box, corner1, corner2;
    data << d;
    box << DV_OverlayBox(nullptr, d);
    corner1 << d.corner1;
    corner2 << d.corner2;
    // Worked example: corners (1, 2) and (3, 4) give "(" + corner1 text + "/" + corner2 text +
    // ")".
    const std::string form = "(" + corner1.str() + "/" + corner2.str() + ")";
    EXPECT_EQ(data.str(), form);
    // The entity's stream form wraps the data's form in " Line: " and a trailing newline.
    EXPECT_EQ(box.str(), " Line: " + form + "\n");
}

} // namespace
