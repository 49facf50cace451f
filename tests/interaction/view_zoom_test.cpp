// Graphic view: pixel <-> drawing mapping, fits, window and point zooms, the view history,
// the marking-field zoom and the guards against unusable factors and field sizes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "interaction/view/dv_dialogfactory.h"
#include "view_testutil.h"

namespace {

// Rulers are turned off once for the suite, so views without a drawing fit into the whole area.
class ZoomTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
        rulersOff();
    }
    // A drawing whose bounding box is (x0, y0)-(x0 + w, y0 + h), rulers off.
    static void fill(DV_Graphic& g, double x0, double y0, double w, double h) {
        g.setRulersFlag(false);
        g.addEntity(new DV_Line(&g, DV_Vector(x0, y0), DV_Vector(x0 + w, y0 + h)));
        g.computeBounds();
    }
};

// One mapping case: factors and integer offsets that set up the view, a pixel, and the drawing
// point that pixel must map to in a 200 × 100 view.
struct MapCase {
    const char* name;
    double fx, fy;
    int ox, oy;
    int px, py;       // pixel
    double gx, gy;    // drawing point of that pixel
};

// The rows fit gx = (px - ox) / fx and gy = (100 - py - oy) / fy, with y measured up from the
// bottom. For example, with factor 2 and offsets 10, 20, pixel (30, 40) gives (20 / 2, 40 / 2) =
// (10, 20), and graphToScreen must give back the same pixel.
TEST_F(ZoomTest, PixelAndDrawingMapBothWays) {
    const MapCase cases[] = {
        {"identity, y flipped", 1, 1, 0, 0, 0, 100, 0, 0},
        {"top left corner", 1, 1, 0, 0, 0, 0, 0, 100},
        {"offsets", 2, 2, 10, 20, 30, 40, 10, 20},
        {"unequal factors", 4, 0.5, -8, 6, 0, 0, -(-8) / 4.0, (100 - 6) / 0.5},
        {"negative drawing", 10, 10, 50, 50, 20, 90, -3, -4},
    };
    ClockedView v(200, 100);
    for (const MapCase& c : cases) {
        v.setFactorX(c.fx);
        v.setFactorY(c.fy);
        v.setOffset(c.ox, c.oy);
        const DV_Vector g = v.screenToGraph(c.px, c.py);
        EXPECT_DOUBLE_EQ(g.x, c.gx) << c.name;
        EXPECT_DOUBLE_EQ(g.y, c.gy) << c.name;
        EXPECT_TRUE(g.valid) << c.name;
        const DV_Vector s = v.graphToScreen(g);
        EXPECT_DOUBLE_EQ(s.x, c.px) << c.name;
        EXPECT_DOUBLE_EQ(s.y, c.py) << c.name;
        // Fractional pixels round to the nearest whole pixel first.
        const DV_Vector r = v.screenToGraph(DV_Vector(c.px + 0.4, c.py - 0.4));
        EXPECT_DOUBLE_EQ(r.x, c.gx) << c.name;
        EXPECT_DOUBLE_EQ(r.y, c.gy) << c.name;
    }
    // A factor of 3 turns 2 drawing units into 6 pixels and 6 pixels back into 2 units.
    v.setFactor(-3); // stored positive
    EXPECT_EQ(v.getFactor().x, 3);
    EXPECT_EQ(v.getFactor().y, 3);
    EXPECT_DOUBLE_EQ(v.graphToScreenDX(2), 6);
    EXPECT_DOUBLE_EQ(v.screenToGraphDY(6), 2);
}

// A 100 × 50 box in a 1000 × 500 area with no border fits at 10 on both axes. Without keeping the
// aspect ratio, a 100 × 100 box gets 1000 / 100 = 10 on x and 500 / 100 = 5 on y.
TEST_F(ZoomTest, AutoZoomFitsAndCentresTheDrawing) {
    DV_Graphic g;
    fill(g, 10, 20, 100, 50);
    ClockedView v(1000, 500, DV_Vector(0, 0));
    v.setContainer(&g);
    v.zoomAuto(false, true);
    EXPECT_DOUBLE_EQ(v.getFactor().x, 10);
    EXPECT_DOUBLE_EQ(v.getFactor().y, 10);
    // The drawing's corners land on the area's corners.
    EXPECT_NEAR(v.graphToScreenX(10), 0, 1);
    EXPECT_NEAR(v.graphToScreenX(110), 1000, 1);
    EXPECT_NEAR(v.graphToScreenY(20), 500, 1);
    EXPECT_NEAR(v.graphToScreenY(70), 0, 1);

    // Without aspect ratio the axes fit separately.
    DV_Graphic g2;
    fill(g2, 0, 0, 100, 100);
    v.setContainer(&g2);
    // Moves the clock past the short interval in which quick view saves are merged, so the second
    // fit is a step of its own.
    v.advance(1000);
    v.zoomAuto(false, false);
    EXPECT_DOUBLE_EQ(v.getFactor().x, 10);
    EXPECT_DOUBLE_EQ(v.getFactor().y, 5);
}

// With the default border the 100 × 50 box fits at 1.8 = 90 / 50, a 5-pixel border above and
// below. With the drawing's rulers on, 17 more pixels come off the 90.
TEST_F(ZoomTest, StaticViewFitKeepsItsBordersAndTheRulerStrip) {
    DV_Graphic g;
    fill(g, 0, 0, 100, 50);
    ClockedView v(200, 100);
    v.setContainer(&g);
    v.zoomAuto(false, true);
    EXPECT_DOUBLE_EQ(v.getFactor().x, 1.8);
    EXPECT_NEAR(v.graphToScreenY(0), 95, 1); // bottom border of 5 pixels
    EXPECT_NEAR(v.graphToScreenX(50), 100, 1);

    g.setRulersFlag(true);
    v.advance(1000);
    v.zoomAuto(false, true);
    EXPECT_NEAR(v.getFactor().x, (90.0 - 17) / 50, 1e-12);
}

// A drawing with no extent gives no fit: the factor, offsets and view history stay as they were
// for both kinds of fit.
TEST_F(ZoomTest, FitWithoutExtentChangesNothing) {
    DV_Graphic empty;
    empty.setRulersFlag(false);
    ClockedView v(400, 300);
    v.setContainer(&empty);
    v.setFactor(2);
    v.setOffset(7, 9);
    v.zoomAuto(false, true);
    v.zoomSelectedEntities(false, true);
    EXPECT_EQ(v.getFactor().x, 2);
    EXPECT_EQ(v.getOffsetX(), 7);
    EXPECT_EQ(v.getOffsetY(), 9);
    EXPECT_EQ(v.getSavedViewCount(), 0);
}

// Only the selected 10 × 10 line is fitted into 100 × 100 pixels, giving factor 10; the unselected
// 1000-unit line is ignored.
TEST_F(ZoomTest, SelectionFitUsesTheSelectedEntitiesOnly) {
    DV_Graphic g;
    g.setRulersFlag(false);
    auto* small = new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 10));
    g.addEntity(small);
    g.addEntity(new DV_Line(&g, DV_Vector(-500, -500), DV_Vector(500, 500)));
    small->setSelected(true);
    ClockedView v(100, 100, DV_Vector(0, 0));
    v.setContainer(&g);
    v.zoomSelectedEntities(false, true);
    EXPECT_DOUBLE_EQ(v.getFactor().x, 10);
    EXPECT_NEAR(v.graphToScreenX(0), 0, 1);
}

// The offsets are whole pixels, so the point may drift by rounding; within 1.5 px it stays under
// the cursor while the factor goes from 2 to 4 and back to 1.
TEST_F(ZoomTest, ZoomAtAPointKeepsThatPoint) {
    ClockedView v(800, 600);
    v.setFactor(2);
    v.setOffset(100, 50);
    const DV_Vector p(37.5, 81.25);
    const DV_Vector before = v.graphToScreen(p);
    v.zoomIn(2, p);
    EXPECT_NEAR(v.getFactor().x, 4, 1e-9);
    DV_Vector after = v.graphToScreen(p);
    EXPECT_NEAR(after.x, before.x, 1.5);
    EXPECT_NEAR(after.y, before.y, 1.5);
    v.advance(1000);
    v.zoomOut(4, p);
    EXPECT_NEAR(v.getFactor().x, 1, 1e-9);
    after = v.graphToScreen(p);
    EXPECT_NEAR(after.x, before.x, 1.5);
    EXPECT_NEAR(after.y, before.y, 1.5);
}

// With no centre point given, the static view zooms about the drawing origin: the factor doubles
// and the origin stays at its pixel.
TEST_F(ZoomTest, ZoomWithoutCentreOnStaticViewKeepsTheOrigin) {
    ClockedView v(800, 600);
    v.setOffset(400, 300);
    const DV_Vector o = v.graphToScreen(DV_Vector(0, 0));
    v.zoomIn(2);
    EXPECT_NEAR(v.getFactor().x, 2, 1e-9);
    const DV_Vector after = v.graphToScreen(DV_Vector(0, 0));
    EXPECT_NEAR(after.x, o.x, 1);
    EXPECT_NEAR(after.y, o.y, 1);
}

// Zero, negative, 1e-7, NaN and infinity must all leave the factor, offsets and history unchanged;
// infinity is passed only to the per-axis zooms.
TEST_F(ZoomTest, InvalidFactorsAreIgnored) {
    ClockedView v(800, 600);
    v.setFactor(3);
    v.setOffset(11, 13);
    for (double f : {0.0, -1.0, 1e-7, std::nan(""), HUGE_VAL}) {
        if (!std::isinf(f)) {
            v.zoomIn(f);
            v.zoomOut(f);
        }
        v.zoomInX(f);
        v.zoomInY(f);
        v.zoomOutX(f);
        v.zoomOutY(f);
    }
    EXPECT_EQ(v.getFactor().x, 3);
    EXPECT_EQ(v.getFactor().y, 3);
    EXPECT_EQ(v.getOffsetX(), 11);
    EXPECT_EQ(v.getSavedViewCount(), 0);
}

// The window (10, 0)-(30, 20) is 20 units square, and its centre (20, 10) lands in the middle of
// the 400 × 200 view. The flat window has no height, so the y factor must still come out finite
// instead of from a division by zero.
TEST_F(ZoomTest, WindowZoomNormalisesCornersAndHandlesFlatWindows) {
    ClockedView v(400, 200);
    DV_Vector a(30, 0), b(10, 20);
    v.zoomWindow(a, b, true);
    EXPECT_EQ(a.x, 10); // the caller's vectors are ordered in place
    EXPECT_EQ(b.x, 30);
    EXPECT_DOUBLE_EQ(v.getFactor().x, 10); // min(400/20, 200/20)
    EXPECT_NEAR(v.graphToScreenX(20), 200, 1);
    EXPECT_NEAR(v.graphToScreenY(10), 100, 1);

    v.advance(1000);
    DV_Vector c(0, 5), d(40, 5); // no height
    v.zoomWindow(c, d, false);
    EXPECT_DOUBLE_EQ(v.getFactor().x, 10);
    EXPECT_DOUBLE_EQ(v.getFactor().y, 640);
}

// A window 1e-3 wide at 1e9 gives offsets far beyond the int range, so the zoom is refused and one
// message is sent. The adapter is removed again before the checks, as rec lives only in this test.
TEST_F(ZoomTest, WindowZoomOutOfIntRangeIsRefusedWithAMessage) {
    class Rec : public DV_DialogFactoryAdapter {
    public:
        QStringList messages;
        void commandMessage(const QString& m) override { messages << m; }
    } rec;
    DV_DialogFactory::instance()->setFactoryObject(&rec);
    ClockedView v(400, 200);
    v.setFactor(2);
    v.setOffset(3, 4);
    DV_Vector a(1e9, 1e9), b(1e9 + 1e-3, 1e9 + 1e-3);
    v.zoomWindow(a, b, true);
    DV_DialogFactory::instance()->setFactoryObject(nullptr);
    EXPECT_EQ(v.getFactor().x, 2);
    EXPECT_EQ(v.getOffsetX(), 3);
    EXPECT_EQ(v.getSavedViewCount(), 0);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0], "Requested zooming factor out of range. Zooming not changed");
}

// Two saves 100 ms apart count as one entry, and the signal first reports true. 17 saves 600 ms
// apart then make 18 entries, cut to the newest 16 with factors 2 to 17. After 16 restores the
// list is empty and the signal reports false; a restore on the empty list emits nothing.
TEST_F(ZoomTest, ViewHistoryMergesQuickStepsAndKeepsSixteen) {
    ClockedView v(400, 200);
    std::vector<bool> states;
    QObject::connect(&v, &DV_GraphicView::previous_zoom_state, [&](bool on) { states.push_back(on); });
    v.saveView();
    v.advance(100);
    v.saveView();
    EXPECT_EQ(v.getSavedViewCount(), 1);
    EXPECT_EQ(states, std::vector<bool>{true});

    for (int i = 0; i < 17; ++i) {
        v.advance(600);
        v.setFactor(i + 1);
        v.saveView();
    }
    EXPECT_EQ(v.getSavedViewCount(), 16);
    // The newest entries come back first; the oldest (factor 1 and the first save) are gone.
    v.restoreView();
    EXPECT_EQ(v.getFactor().x, 17);
    for (int i = 0; i < 15; ++i)
        v.restoreView();
    EXPECT_EQ(v.getFactor().x, 2);
    EXPECT_EQ(v.getSavedViewCount(), 0);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    v.restoreView(); // empty: nothing
    EXPECT_EQ(v.getFactor().x, 2);
    EXPECT_EQ(states.size(), 2u);
}

// zoomAuto saves the current view before fitting, so zoomPrevious returns to factor 0.5 and
// offsets 12, 34.
TEST_F(ZoomTest, ZoomPreviousReturnsToTheViewBeforeAFit) {
    DV_Graphic g;
    fill(g, 0, 0, 100, 50);
    ClockedView v(1000, 500, DV_Vector(0, 0));
    v.setContainer(&g);
    v.setFactor(0.5);
    v.setOffset(12, 34);
    v.zoomAuto(false, true);
    EXPECT_EQ(v.getFactor().x, 10);
    v.zoomPrevious();
    EXPECT_EQ(v.getFactor().x, 0.5);
    EXPECT_EQ(v.getOffsetX(), 12);
    EXPECT_EQ(v.getOffsetY(), 34);
}

// While frozen, zoomAuto saves the view but changes nothing, and setFactor is ignored. A window
// still applies: 10 units in 1000 × 500 give min(100, 50) = 50, and restoreView returns to 2.
TEST_F(ZoomTest, FrozenZoomStoresTheViewButKeepsFactorAndOffsets) {
    DV_Graphic g;
    fill(g, 0, 0, 100, 50);
    ClockedView v(1000, 500, DV_Vector(0, 0));
    v.setContainer(&g);
    v.setFactor(2);
    v.freezeZoom(true);
    v.zoomAuto(false, true);
    EXPECT_EQ(v.getFactor().x, 2);
    EXPECT_EQ(v.getOffsetX(), 0);
    EXPECT_EQ(v.getSavedViewCount(), 1);
    v.setFactor(7); // ignored while frozen
    EXPECT_EQ(v.getFactor().x, 2);
    v.advance(1000);
    DV_Vector a(0, 0), b(10, 10);
    v.zoomWindow(a, b, true); // windows still apply
    EXPECT_EQ(v.getFactor().x, 50);
    v.restoreView();
    EXPECT_EQ(v.getFactor().x, 2);
}

// zoomOutX from factor 2 keeps the left edge, so the x offset stays 0. zoomPan subtracts its y
// argument, taking -20 to -27. zoomScroll(2) adds 50 to the x offset, and zoomScroll(9) leaves it
// alone. None of these steps saves a view.
TEST_F(ZoomTest, AxisZoomsAndPanning) {
    ClockedView v(400, 200);
    v.setFactor(1);
    v.setOffset(100, 40);
    v.zoomInX(2); // keeps the middle column
    EXPECT_EQ(v.getFactor().x, 2);
    EXPECT_EQ(v.getOffsetX(), 0); // (100 - 200) * 2 + 200
    v.zoomOutX(2); // keeps the left edge
    EXPECT_EQ(v.getOffsetX(), 0);
    EXPECT_EQ(v.getFactor().x, 1);
    v.zoomInY(2);
    EXPECT_EQ(v.getOffsetY(), (40 - 100) * 2 + 100);
    v.zoomPan(5, 7);
    EXPECT_EQ(v.getOffsetX(), 5);
    EXPECT_EQ(v.getOffsetY(), -20 - 7);
    v.zoomScroll(2);
    EXPECT_EQ(v.getOffsetX(), 55);
    v.zoomScroll(9);
    EXPECT_EQ(v.getOffsetX(), 55);
    EXPECT_EQ(v.getSavedViewCount(), 0);
}

// Only the line on screen at factor 1 counts: its 20 units of height fill the 200 pixels at factor
// 10, and the line near (-900, 500) is ignored.
TEST_F(ZoomTest, AutoZoomYFitsVisibleLines) {
    DV_Graphic g;
    g.addEntity(new DV_Line(&g, DV_Vector(10, 5), DV_Vector(20, 25)));
    g.addEntity(new DV_Line(&g, DV_Vector(-900, 500), DV_Vector(-800, 600))); // off screen
    ClockedView v(400, 200, DV_Vector(0, 0));
    v.setContainer(&g);
    v.setFactor(1);
    v.zoomAutoY(false);
    EXPECT_DOUBLE_EQ(v.getFactor().y, 10); // 200 pixels for 20 units
    EXPECT_NEAR(v.graphToScreenY(5), 200, 1);
    EXPECT_NEAR(v.graphToScreenY(25), 0, 1);
}

// The relative zero starts invalid; once locked, a move neither changes it nor emits the signal,
// so only the first set is counted.
TEST_F(ZoomTest, RelativeZeroMovesUnlessLocked) {
    ClockedView v(100, 100);
    int changes = 0;
    QObject::connect(&v, &DV_GraphicView::relative_zero_changed, [&](const DV_Vector&) { ++changes; });
    EXPECT_FALSE(v.getRelativeZero().valid);
    v.setRelativeZero(DV_Vector(3, 4));
    EXPECT_EQ(v.getRelativeZero(), DV_Vector(3, 4));
    v.lockRelativeZero(true);
    v.moveRelativeZero(DV_Vector(5, 6));
    EXPECT_EQ(v.getRelativeZero(), DV_Vector(3, 4));
    EXPECT_EQ(changes, 1);
}

// Black is kept on the default and light backgrounds, and a dark background switches the
// foreground to white.
TEST_F(ZoomTest, BackgroundChoosesAReadableForeground) {
    ClockedView v(10, 10);
    EXPECT_EQ(v.getForeground(), DV_Color(0, 0, 0));
    v.setBackground(DV_Color(10, 10, 10));
    EXPECT_EQ(v.getForeground(), DV_Color(255, 255, 255));
    v.setBackground(DV_Color(200, 200, 255));
    EXPECT_EQ(v.getForeground(), DV_Color(0, 0, 0));
}

// The marking field comes from the machine ini; each case writes its own.
class MarkingFieldTest : public ZoomTest {
protected:
    // Writes the ini file into the test's temporary folder and starts the system on that folder; a
    // null value leaves the file empty, so the key is missing.
    void useScope(const char* value) {
        ASSERT_TRUE(dir.isValid());
        QFile f(dir.filePath("dazivezurparam.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (value)
            f.write(QByteArray("[zazuziviz]\nmark_scope=") + value + "\n");
        f.close();
        ASSERT_TRUE(DV_System::instance()->init("vxcad", "1", "vxcad", dir.path()));
    }
    QTemporaryDir dir;
};

// The page zoom makes the 110-unit field take 100/108 of the 540 px height: 540 × 100 / 108 = 500
// px, so the factor is 500 / 110. The field is centred at (400, 270), and nothing is saved in the
// view history.
TEST_F(MarkingFieldTest, PageZoomShowsTheFieldAtHundredOverHundredEightOfTheHeight) {
    useScope("110");
    DV_Graphic g;
    g.setRulersFlag(false);
    ClockedView v(800, 540, DV_Vector(0, 0));
    v.setContainer(&g);
    v.zoomPage();
    EXPECT_NEAR(v.getFactor().x, 54000.0 / 110 / 108, 1e-12);
    EXPECT_EQ(v.getOffsetX(), 400);
    EXPECT_EQ(v.getOffsetY(), 270);
    EXPECT_EQ(v.getSavedViewCount(), 0);
}

// Zero, text, a negative number, NaN, infinity and a missing key all give 100, so the page factor
// is 500 / 100 = 5.
TEST_F(MarkingFieldTest, UnusableFieldSizesFallBackToHundred) {
    for (const char* bad : {"0", "abc", "-20", "nan", "inf", static_cast<const char*>(nullptr)}) {
        useScope(bad);
        EXPECT_EQ(DV_GraphicView::markingFieldSize(), 100.0) << (bad ? bad : "missing");
        DV_Graphic g;
        ClockedView v(800, 540, DV_Vector(0, 0));
        v.setContainer(&g);
        v.zoomPage();
        EXPECT_NEAR(v.getFactor().x, 5.0, 1e-12) << (bad ? bad : "missing");
    }
}

} // namespace
