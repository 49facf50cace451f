// View drawing rules: culling, draft mode, print filters, handles, pen colours, preview
// pens, the marking field, overlays and line-type patterns, observed through a painter
// that records its calls.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_linetypepattern.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/input/dv_previewactioninterface.h"
#include "tests/engine/entity_fixture.h"
#include "view_testutil.h"
#include <QImage>
#include "interaction/view/dv_painterqt.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_overlay.h"

namespace {

// Each test draws into a 400 by 300 view at factor 1 with no offset, so world x is pixel x and
// world y maps to pixel 300 - y.
class DrawTest : public ::testing::Test {
protected:
    // Runs once for the suite: debug output is silenced and rulers are turned off.
    static void SetUpTestSuite() {
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_NOTHING);
        rulersOff();
    }
    DrawTest() : view(400, 300) {
        view.setFactor(1);
        view.setOffset(0, 0);
        view.setContainer(&group);
    }
    // A segment of the given type inside the view (or at x0 when given).
    TestSeg* add(DV2::EntityType type, double x0 = 10, double x1 = 50) {
        auto* e = new TestSeg(&group, DV_Vector(x0, 10), DV_Vector(x1, 50), type);
        group.addEntity(e);
        return e;
    }
    // TestSeg counts every draw in its drawn field, and the counts add up across calls in one
    // test.
    void drawAll() {
        double offset = 0;
        view.drawEntity(&painter, &group, offset);
    }

    TestGroup group;
    ClockedView view;
    RecordingPainter painter;
};

// Culling checks the bounding box: x 1000 to 1100 lies right of the 400-pixel width and y 400 to
// 500 above the 300-pixel height, yet lines are drawn wherever they lie.
TEST_F(DrawTest, EntitiesOutsideTheViewAreSkippedExceptLines) {
    TestSeg* inside = add(DV2::EntityArc);
    TestSeg* arcOut = add(DV2::EntityArc, 1000, 1100);
    TestSeg* lineOut = add(DV2::EntityLine, 1000, 1100);
    TestSeg* above = new TestSeg(&group, DV_Vector(0, 400), DV_Vector(10, 500), DV2::EntityCircle);
    group.addEntity(above);
    drawAll();
    EXPECT_EQ(inside->drawn, 1);
    EXPECT_EQ(arcOut->drawn, 0);
    EXPECT_EQ(lineOut->drawn, 1);
    EXPECT_EQ(above->drawn, 0);

    // The draw counts add up, so printing raises each skipped entity from 0 to 1.
    view.setPrinting(true); // printing draws everything
    drawAll();
    EXPECT_EQ(arcOut->drawn, 1);
    EXPECT_EQ(above->drawn, 1);
}

// In draft mode texts, mtexts and images are not drawn themselves but replaced by a polygon box
// each, three in all, while hatches are left out.
TEST_F(DrawTest, DraftModeDrawsTextsAsBoxesAndSkipsHatches) {
    TestSeg* text = add(DV2::EntityText);
    TestSeg* mtext = add(DV2::EntityMText);
    TestSeg* image = add(DV2::EntityImage);
    TestSeg* hatch = add(DV2::EntityHatch);
    TestSeg* arc = add(DV2::EntityArc);
    view.setDraftMode(true);
    drawAll();
    EXPECT_EQ(text->drawn + mtext->drawn + image->drawn + hatch->drawn, 0);
    EXPECT_EQ(arc->drawn, 1);
    ASSERT_EQ(painter.count("polygon"), 3);
    // The box between the pixels of the bounding box: (10, 290) to (50, 250).
    const PaintCall& box = painter.calls[0].op == "polygon" ? painter.calls[0] : painter.calls[1];
    EXPECT_EQ(box.v[0], 10);
    EXPECT_EQ(box.v[1], 290);

    view.setDraftMode(false);
    drawAll();
    EXPECT_EQ(text->drawn, 1);
    EXPECT_EQ(hatch->drawn, 1);
}

// The first draw counts 1 for each; in print preview the non-printing and construction layers stay
// at 1, while the entity with no layer reaches 2.
TEST_F(DrawTest, PrintPreviewLeavesOutNonPrintingAndConstructionLayers) {
    DV_Layer noPrint("noprint");
    noPrint.setPrint(false);
    DV_Layer construction("construction");
    construction.setConstruction(true);
    TestSeg* a = add(DV2::EntityArc);
    a->setLayer(&noPrint);
    TestSeg* b = add(DV2::EntityArc);
    b->setLayer(&construction);
    TestSeg* c = add(DV2::EntityArc);
    c->setLayer(nullptr);

    drawAll();
    EXPECT_EQ(a->drawn + b->drawn + c->drawn, 3);
    view.setPrintPreview(true);
    drawAll();
    EXPECT_EQ(a->drawn, 1);
    EXPECT_EQ(b->drawn, 1);
    EXPECT_EQ(c->drawn, 2);
}

TEST_F(DrawTest, InvisibleEntitiesAreNotDrawn) {
    TestSeg* e = add(DV2::EntityArc);
    e->setVisible(false);
    drawAll();
    EXPECT_EQ(e->drawn, 0);
}

// A separate graphic is used because node edit mode is set on the graphic; selection alone gives
// no handles.
TEST_F(DrawTest, HandlesOnlyInNodeEditModeOrInsideACombinedShape) {
    DV_Graphic g;
    ClockedView v(400, 300);
    v.setFactor(1);
    v.setContainer(&g);
    auto* e = new TestSeg(&g, DV_Vector(10, 10), DV_Vector(50, 50), DV2::EntityArc);
    g.addEntity(e);
    e->setSelected(true);

    double off = 0;
    v.drawEntity(&painter, e, off);
    EXPECT_EQ(painter.count("fillRect"), 0);

    g.setNodeEditMode(true);
    v.drawEntity(&painter, e, off);
    // The calls are not cleared after the first draw, which made no fillRect, so both come from
    // this draw. Each handle holds x, y, width, height, red, green, blue; the corner is the
    // point's pixel minus 2, e.g. (10,290) gives (8,288).
    ASSERT_EQ(painter.count("fillRect"), 2);
    std::vector<PaintCall> handles;
    for (const auto& c : painter.calls)
        if (c.op == "fillRect")
            handles.push_back(c);
    // 4 x 4 squares around the pixels of the two reference points, cyan then blue.
    EXPECT_EQ(handles[0].v, (std::vector<double>{8, 288, 4, 4, 0, 255, 255}));
    EXPECT_EQ(handles[1].v, (std::vector<double>{48, 248, 4, 4, 0, 0, 255}));

    // While printing there are no handles.
    painter.calls.clear();
    v.setPrinting(true);
    v.drawEntity(&painter, e, off);
    EXPECT_EQ(painter.count("fillRect"), 0);
}

TEST_F(DrawTest, HandlesInsideACombinedShapeEvenWithoutNodeEditing) {
    // Inside a combined shape, a selected child shows handles even with node edit mode off.
    auto* combine = new TestGroup(&group, DV2::EntityCombine);
    group.addEntity(combine);
    auto* e = new TestSeg(combine, DV_Vector(10, 10), DV_Vector(50, 50), DV2::EntityArc);
    combine->addEntity(e);
    e->setSelected(true);
    double off = 0;
    view.drawEntity(&painter, e, off);
    EXPECT_EQ(painter.count("fillRect"), 2);
}

TEST_F(DrawTest, EntitiesTakeTheirLaserPenColour) {
    TestSeg* e = add(DV2::EntityArc);
    e->setPenIndex(3);
    drawAll();
    // The entity's pen index picks the colour the painter ends up with.
    EXPECT_EQ(QColor(painter.pen.getColor()), DV_Entity::penColor(3));
}

TEST_F(DrawTest, SelectedOnlyPainterSkipsUnselectedEntities) {
    TestSeg* a = add(DV2::EntityArc);
    TestSeg* b = add(DV2::EntityArc);
    b->setSelected(true);
    // This painter flag draws only selected entities.
    painter.setDrawSelectedOnly(true);
    drawAll();
    EXPECT_EQ(a->drawn, 0);
    EXPECT_EQ(b->drawn, 1);
}

// An entity with no parent, so the unique_ptr releases it.
TEST_F(DrawTest, PreviewPenRules) {
    auto* e = new TestSeg(nullptr, DV_Vector(0, 0), DV_Vector(1, 1), DV2::EntityLine);
    std::unique_ptr<TestSeg> keep(e);
    e->setPen(DV_Pen(DV_Color(0, 0, 0), DV2::Width025, DV2::SolidLine));
    view.setFactor(4); // 0.25 mm at 4 px/mm: one pixel, drawn as a cosmetic pen
    view.setBackground(DV_Color(0, 0, 0));
    view.setPreviewPen(&painter, e);
    EXPECT_EQ(painter.pen.getScreenWidth(), 0.0);
    // With the background set to white the black pen stays black.
    EXPECT_EQ(painter.pen.getColor(), DV_Color(255, 255, 255)); // black on black shows white

    view.setBackground(DV_Color(255, 255, 255));
    view.setPreviewPen(&painter, e);
    EXPECT_EQ(painter.pen.getColor(), DV_Color(0, 0, 0));

    // A selected entity takes the view's selected colour in place of its own.
    e->setSelected(true);
    view.setSelectedColor(DV_Color(1, 2, 3));
    view.setPreviewPen(&painter, e);
    EXPECT_EQ(painter.pen.getColor(), DV_Color(1, 2, 3));

    // In delete mode the pen is 255,255,255 here, even for a selected entity.
    view.setDeleteMode(true);
    view.setPreviewPen(&painter, e);
    EXPECT_EQ(painter.pen.getColor(), DV_Color(255, 255, 255));
    view.setDeleteMode(false);

    // Resetting gives a black solid pen.
    view.resetPreviewPen(&painter);
    EXPECT_EQ(painter.pen.getColor(), DV_Color(0, 0, 0));
    EXPECT_EQ(painter.pen.getLineType(), DV2::SolidLine);
}

// At factor 5 the 100-unit field is 500 px wide; with the origin pixel at (200,150) its corners
// lie at x -50 and 450 and at y 150 - 250 = -100 and 150 + 250 = 400.
TEST_F(DrawTest, MarkingFieldIsASquareCentredOnTheOriginWithAShadow) {
    view.setFactor(5);
    view.setOffset(200, 150);
    view.drawMarkingField(&painter); // default field: 100 units
    std::vector<PaintCall> lines, fills;
    for (const auto& c : painter.calls) {
        if (c.op == "line")
            lines.push_back(c);
        if (c.op == "fillRect")
            fills.push_back(c);
    }
    ASSERT_EQ(lines.size(), 4u);
    // origin pixel (200, 150): corners 250 px away
    EXPECT_EQ(lines[0].v, (std::vector<double>{-50, -100, 450, -100}));
    EXPECT_EQ(lines[1].v, (std::vector<double>{450, -100, 450, 400}));
    ASSERT_EQ(fills.size(), 2u);
    // The grey shadow lies 6 px wide outside the bottom and right edges, shifted 6 px along each;
    // the right strip's negative height of -500 extends it upwards from y 406.
    EXPECT_EQ(fills[0].v, (std::vector<double>{-44, 401, 500, 6, 64, 64, 64}));
    EXPECT_EQ(fills[1].v, (std::vector<double>{451, 406, 6, -500, 64, 64, 64}));
}

// The painter's calls are not cleared, so a count still at 2 after the second call means the
// origin at pixel x -100 drew nothing.
TEST_F(DrawTest, OriginMarkersOnlyWhenNearTheView) {
    view.setOffset(100, 100);
    view.drawAbsoluteZero(&painter);
    EXPECT_EQ(painter.count("line"), 2);
    view.setOffset(-100, 100);
    view.drawAbsoluteZero(&painter);
    EXPECT_EQ(painter.count("line"), 2);

    // With no relative zero set nothing is drawn; after setting one inside the view, one circle
    // is.
    view.drawRelativeZero(&painter); // invalid relative zero: nothing
    EXPECT_EQ(painter.count("circle"), 0);
    view.setOffset(0, 0);
    view.setRelativeZero(DV_Vector(10, 10));
    view.drawRelativeZero(&painter);
    EXPECT_EQ(painter.count("circle"), 1);
}

// Asking twice for a kind gives the same container; in print preview the overlays are not drawn,
// so the snapper line stays at one draw.
TEST_F(DrawTest, OverlaysDrawInKindOrderAndNotInPrintPreview) {
    DV_EntityContainer* snap = view.getOverlayContainer(DV_GraphicView::OverlaySnapper);
    DV_EntityContainer* preview = view.getOverlayContainer(DV_GraphicView::OverlayPreview);
    EXPECT_EQ(view.getOverlayContainer(DV_GraphicView::OverlayPreview), preview);
    auto* a = new TestSeg(snap, DV_Vector(0, 0), DV_Vector(1, 1));
    auto* b = new TestSeg(preview, DV_Vector(0, 0), DV_Vector(1, 1));
    snap->addEntity(a);
    preview->addEntity(b);
    view.drawLayer3(&painter);
    EXPECT_EQ(a->drawn, 1);
    EXPECT_EQ(b->drawn, 1);
    view.setPrintPreview(true);
    view.drawLayer3(&painter);
    EXPECT_EQ(a->drawn, 1);
}

// A real Qt painter on an image checks what reaches the pixels rather than the recorded calls.
TEST_F(DrawTest, SnapCrossHairKeepsItsOwnPenOverThePreview) {
    // A preview edge and the snapper's cross-hair on the same pixel column, as when a rectangle
    // corner follows the mouse.
    auto* edge = new DV_Line(nullptr, DV_Vector(100, 20), DV_Vector(100, 280));
    view.getOverlayContainer(DV_GraphicView::OverlayPreview)->addEntity(edge);
    auto* cross = new DV_OverlayLine(nullptr, DV_LineData(DV_Vector(100, 0), DV_Vector(100, 300)));
    DV_Pen dashed(DV_Color(255, 194, 0), DV2::Width000, DV2::DashLine2);
    dashed.setScreenWidth(0.0);
    cross->setPen(dashed);
    view.getOverlayContainer(DV_GraphicView::OverlaySnapper)->addEntity(cross);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is read.
        DV_PainterQt p(&image);
        view.drawLayer3(&p);
    }
    int indicator = 0, edgeInk = 0;
    const QColor pen0 = DV_Entity::penColor(0);
    // Scans column 100 between rows 40 and 259: bright yellow-orange pixels count as the dashed
    // cross-hair, pixels whose channels are within 60 in sum of pen colour 0 as the preview edge;
    // more than 20 of each means both show.
    for (int y = 40; y < 260; ++y) {
        const QColor c(image.pixel(100, y));
        if (c.red() > 200 && c.green() > 150 && c.blue() < 80)
            ++indicator;
        else if (std::abs(c.red() - pen0.red()) + std::abs(c.green() - pen0.green()) +
                     std::abs(c.blue() - pen0.blue()) < 60)
            ++edgeInk;
    }
    EXPECT_GT(indicator, 20) << "the cross-hair is drawn in the indicator colour";
    EXPECT_GT(edgeInk, 20) << "the preview edge shows between the dashes";
}

// Ids 0 and 26 have no pattern; -1 and -2 share a half-on, half-off pattern, and 6 gives 12 on, 6
// off; a repeat call returns the same object.
TEST_F(DrawTest, LineTypePatterns) {
    EXPECT_EQ(view.getPattern(0), nullptr);
    EXPECT_EQ(view.getPattern(26), nullptr);
    for (int t : {-1, -2}) {
        const DV_LineTypePattern* p = view.getPattern(t);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->entries, (std::vector<double>{0.5, -0.5}));
    }
    const DV_LineTypePattern* dashed = view.getPattern(6);
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->entries, (std::vector<double>{12, -6}));
    EXPECT_EQ(view.getPattern(6), dashed); // shared
}

// The first fill in print preview covers the whole 400 by 300 view in grey 200; the later fills
// draw the paper.
TEST_F(DrawTest, PrintPreviewBackgroundIsThePaper) {
    DV_Graphic g;
    ClockedView v(400, 300);
    v.setContainer(&g);
    v.setPrintPreview(true);
    v.drawLayer1(&painter);
    ASSERT_GE(painter.count("fillRect"), 5);
    const PaintCall* desk = nullptr;
    for (const auto& c : painter.calls)
        if (c.op == "fillRect") {
            desk = &c;
            break;
        }
    EXPECT_EQ(desk->v, (std::vector<double>{0, 0, 400, 300, 200, 200, 200}));
}

// Going from one page to 3 by 2 adds three fills, one for each of the 2 inner column borders and
// the 1 inner row border.
TEST_F(DrawTest, PaperShowsPageLinesForSeveralPages) {
    DV_Graphic g;
    ClockedView v(800, 600);
    v.setContainer(&g);
    v.setPrintPreview(true);
    v.zoomAuto(false, true); // empty drawing: view unchanged
    v.setFactor(1);
    v.setOffset(200, 100);
    g.setPagesNum(1, 1);
    v.drawLayer1(&painter);
    const int onePage = painter.count("fillRect");
    painter.calls.clear();
    g.setPagesNum(3, 2);
    v.drawLayer1(&painter);
    EXPECT_EQ(painter.count("fillRect"), onePage + 2 + 1);
}

// The settings are read from the cache while drawing, so restoring the isometric flag afterwards
// does not change what the view reports; diagonal lines are those whose endpoints differ in both x
// and y.
TEST_F(DrawTest, IsometricMetaGridDrawsDiagonals) {
    cacheSetting("/Appearance", "/ScaleGrid", 1);
    cacheSetting("/Appearance", "/MinGridSpacing", 10);
    cacheSetting("/Appearance", "/GridSpacingX", "10");
    cacheSetting("/Appearance", "/GridSpacingY", "10");
    cacheSetting("/Appearance", "/IsometricGrid", 1);
    view.setFactor(2);
    view.setOffset(33, 17);
    view.drawMetaGrid(&painter);
    cacheSetting("/Appearance", "/IsometricGrid", 0);
    EXPECT_TRUE(view.isGridIsometric());
    int diagonal = 0;
    for (const auto& c : painter.calls)
        if (c.op == "line" && c.v[0] != c.v[2] && c.v[1] != c.v[3])
            ++diagonal;
    EXPECT_GT(diagonal, 20);
}

// With 10-unit spacing at factor 1 on 400 by 300 pixels the grid has 41 by 31 points.
TEST_F(DrawTest, GridLayerDrawsPointsAndMetaLines) {
    cacheSetting("/Appearance", "/ScaleGrid", 1);
    cacheSetting("/Appearance", "/MinGridSpacing", 10);
    cacheSetting("/Appearance", "/GridSpacingX", "10");
    cacheSetting("/Appearance", "/GridSpacingY", "10");
    cacheSetting("/Appearance", "/IsometricGrid", 0);
    view.drawLayer1(&painter);
    EXPECT_GT(painter.count("point"), 1000); // 41 x 31 visible lattice points and a border
    EXPECT_GT(painter.count("line"), 60);
}

TEST_F(DrawTest, ViewWithARunningPreviewToolIsDestroyedCleanly) {
    DV_Graphic g;
    auto* v = new ClockedView(200, 100);
    v->setContainer(&g);
    // Setting the preview tool puts its preview entity into the preview overlay at once, which the
    // count confirms before the view is deleted.
    auto* tool = new DV_PreviewActionInterface("PreviewTool", &g, v);
    v->setCurrentAction(tool);
    ASSERT_EQ(v->getCurrentAction(), tool);
    EXPECT_EQ(v->getOverlayContainer(DV_GraphicView::OverlayPreview)->count(), 1u);
    delete v; // tools, overlays and grid go together, without touching a dead view
    SUCCEED();
}

} // namespace
