// CAD painter: arcs and ellipses as polylines with bounded steps, pens by line type and
// drawing mode, handles, rectangles and fills on a real image.

#include <gtest/gtest.h>

#include <QImage>
#include <QPolygon>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "interaction/view/dv_painterqt.h"
#include "view_testutil.h"

namespace {

// Every test gets a fresh 200 × 200 image filled white, so darkPixels counts only what that test
// drew.
class PainterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_NOTHING);
    }
    PainterTest() : img(200, 200, QImage::Format_ARGB32) { img.fill(Qt::white); }
    // Counts pixels darker than middle grey, which allows for lighter edge pixels.
    int darkPixels() const {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGray(img.pixel(x, y)) < 128;
        return n;
    }
    QImage img;
};

// With radius 100, steps of 0.02 rad are 2 px along the arc; the first point is the centre plus r
// on x, and the end at +π/2 lands at y 0 because screen y grows downward.
TEST_F(PainterTest, QuarterArcStepsAboutTwoPixels) {
    DV_PainterQt p(&img);
    QPolygon pa;
    p.createArc(pa, DV_Vector(100, 100), 100, 0, DV_Math::HalfPi, false);
    ASSERT_EQ(pa.size(), 80); // 79 steps of 0.02 rad plus the end
    EXPECT_EQ(pa.first(), QPoint(200, 100));
    EXPECT_EQ(pa.last(), QPoint(100, 0)); // counter-clockwise goes up on screen
}

// Each row gives a range rather than an exact count. A radius of 2 over π in 0.5 rad steps gives 7
// or 8 points, and a radius of 1e9 stays at 8200 or fewer.
TEST_F(PainterTest, ArcCasesTable) {
    struct Case {
        const char* name;
        double r, a1, a2;
        bool reversed;
        int minPoints, maxPoints;
    } cases[] = {
        {"equal angles: full circle", 50, 1, 1, false, 150, 165},
        {"reversed quarter", 100, DV_Math::HalfPi, 0, true, 79, 81},
        {"small radius: 0.5 rad steps", 2, 0, DV_Math::Pi, false, 7, 8},
        {"huge radius is capped", 1e9, 0, DV_Math::TwoPi - 0.1, false, 1000, 8200},
    };
    DV_PainterQt p(&img);
    for (const Case& c : cases) {
        QPolygon pa;
        p.createArc(pa, DV_Vector(0, 0), c.r, c.a1, c.a2, c.reversed);
        EXPECT_GE(pa.size(), c.minPoints) << c.name;
        EXPECT_LE(pa.size(), c.maxPoints) << c.name;
    }
    // Starts with one point so the check can tell that a too-small radius neither clears nor
    // appends.
    QPolygon untouched;
    untouched << QPoint(1, 1);
    p.createArc(untouched, DV_Vector(0, 0), 1e-7, 0, 1, false);
    EXPECT_EQ(untouched.size(), 1); // invalid radius leaves the list alone
}

// Centre (0, 0) and radius 10 give (10, 0) and (0, -10) on screen; adding the offset (10, 20)
// makes them (20, 20) and (10, 10).
TEST_F(PainterTest, OffsetIsAddedToCurvePoints) {
    DV_PainterQt p(&img);
    p.setOffset(DV_Vector(10, 20));
    QPolygon pa;
    p.createArc(pa, DV_Vector(0, 0), 10, 0, DV_Math::HalfPi, false);
    EXPECT_EQ(pa.first(), QPoint(20, 20));
    EXPECT_EQ(pa.last(), QPoint(10, 10));
}

// Points are rounded to whole pixels, so each may lie up to 0.75 px from the true 40-unit circle;
// equal start and end angles give a closed curve whose first and last points match.
TEST_F(PainterTest, EllipseWithEqualRadiiFollowsTheCircle) {
    DV_PainterQt p(&img);
    QPolygon pa;
    p.createEllipse(pa, DV_Vector(100, 100), 40, 40, 0.3, 0, 0, false);
    ASSERT_GT(pa.size(), 100);
    ASSERT_LT(pa.size(), 2050);
    for (const QPoint& q : pa)
        EXPECT_NEAR(std::hypot(q.x() - 100.0, q.y() - 100.0), 40, 0.75);
    EXPECT_EQ(pa.first(), pa.last());
    // A flat ellipse at any size keeps the step count bounded.
    p.createEllipse(pa, DV_Vector(0, 0), 1e7, 1e-3, 0, 0, 1, false);
    EXPECT_LE(pa.size(), 2050);
}

// The inner block ends the painter before the pixels are read; an arc of radius 0.4 becomes the
// one pixel at its centre.
TEST_F(PainterTest, TinyArcIsOnePoint) {
    {
        DV_PainterQt p(&img);
        p.setPen(DV_Pen(DV_Color(0, 0, 0), DV2::Width000, DV2::SolidLine));
        p.drawArc(DV_Vector(50, 50), 0.4, 0, 1, false);
    }
    EXPECT_EQ(darkPixels(), 1);
    EXPECT_LT(qGray(img.pixel(50, 50)), 128);
}

// ModeBlack and ModeWhite override the colour of each pen and brush setter used here; mode 0 lets
// the next colour through as given.
TEST_F(PainterTest, DrawingModeForcesBlackOrWhite) {
    DV_PainterQt p(&img);
    p.setDrawingMode(DV_Painter::ModeBlack);
    p.setPen(DV_Pen(DV_Color(255, 0, 0), DV2::Width000, DV2::SolidLine));
    EXPECT_EQ(p.getPen().getColor(), DV_Color(0, 0, 0));
    p.setPen(DV_Color(255, 0, 0));
    // The QPainter:: qualification reads the toolkit pen and brush actually in use, not the CAD
    // pen kept by getPen.
    EXPECT_EQ(p.QPainter::pen().color(), QColor(0, 0, 0));
    p.setBrush(DV_Color(255, 0, 0));
    EXPECT_EQ(p.QPainter::brush().color(), QColor(0, 0, 0));
    p.setDrawingMode(DV_Painter::ModeWhite);
    p.setPen(10, 20, 30);
    EXPECT_EQ(p.getPen().getColor(), DV_Color(255, 255, 255));
    p.setDrawingMode(0);
    p.setPen(10, 20, 30);
    EXPECT_EQ(p.getPen().getColor(), DV_Color(10, 20, 30));
}

// Line types without an entry of their own, -1 and 26 here, fall back to a solid line. The toolkit
// width comes from the screen width 2.6 rounded to 3.
TEST_F(PainterTest, LineTypeChoosesTheToolkitStyle) {
    struct { int type; Qt::PenStyle style; } cases[] = {
        {0, Qt::NoPen},        {1, Qt::SolidLine},      {3, Qt::DotLine},
        {7, Qt::DashLine},     {11, Qt::DashDotLine},   {15, Qt::DashDotDotLine},
        {20, Qt::DashDotLine}, {-1, Qt::SolidLine},     {26, Qt::SolidLine},
    };
    DV_PainterQt p(&img);
    for (const auto& c : cases) {
        DV_Pen pen(DV_Color(0, 0, 0), DV2::Width050, DV2::LineType(c.type));
        pen.setScreenWidth(2.6);
        p.setPen(pen);
        EXPECT_EQ(p.QPainter::pen().style(), c.style) << c.type;
        EXPECT_EQ(p.QPainter::pen().width(), 3) << c.type; // screen width, not the CAD width
    }
    p.disablePen();
    EXPECT_FALSE(p.getPen().isValid());
    EXPECT_EQ(p.QPainter::pen().style(), Qt::NoPen);
}

// After a colour-only change the painter must not treat the same CAD pen as already set, or the
// blue would stay; the same holds after disablePen and after a drawing mode change.
TEST_F(PainterTest, RepeatedPenFollowsColourChangesInBetween) {
    DV_PainterQt p(&img);
    const DV_Pen red(DV_Color(255, 0, 0), DV2::Width000, DV2::DashLine);
    p.setPen(red);
    p.setPen(DV_Color(0, 0, 255));
    EXPECT_EQ(p.QPainter::pen().color(), QColor(0, 0, 255));
    p.setPen(red); // the same CAD pen again must rebuild the toolkit pen
    EXPECT_EQ(p.QPainter::pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(p.QPainter::pen().style(), Qt::DashLine);
    p.disablePen();
    p.setPen(red);
    EXPECT_EQ(p.QPainter::pen().style(), Qt::DashLine);
    p.setDrawingMode(DV_Painter::ModeBlack);
    p.setPen(red);
    EXPECT_EQ(p.QPainter::pen().color(), QColor(0, 0, 0));
}

// A size of -1 gives a 4 × 4 handle whose corner is (18, 28) for the point (20.7, 30.2). The
// rectangle from (100, 120) to (120, 150) covers 20 × 30 pixels without its right and bottom
// edges. A height of -10 from y 60 covers rows 50 to 59. The total holds only if the three shapes
// share no pixel and leave no partly dark edges.
TEST_F(PainterTest, HandlesAndFillsCoverTheExpectedPixels) {
    {
        DV_PainterQt p(&img);
        p.drawHandle(DV_Vector(20.7, 30.2), DV_Color(0, 0, 0), -1);
        p.fillRect(QRectF(QPointF(100, 120), QPointF(120, 150)), QBrush(Qt::black));
        p.fillRect(150, 60, 10, -10, DV_Color(0, 0, 0)); // grows upward
    }
    // handle: 4 x 4 from (18, 28)
    EXPECT_LT(qGray(img.pixel(18, 28)), 128);
    EXPECT_LT(qGray(img.pixel(21, 31)), 128);
    EXPECT_GT(qGray(img.pixel(22, 28)), 128);
    EXPECT_LT(qGray(img.pixel(100, 120)), 128);
    EXPECT_LT(qGray(img.pixel(119, 149)), 128);
    EXPECT_GT(qGray(img.pixel(120, 150)), 128);
    EXPECT_LT(qGray(img.pixel(155, 55)), 128);
    EXPECT_EQ(darkPixels(), 16 + 20 * 30 + 10 * 10);
}

// Width and height come from the 200 × 200 image; only a positive dots-per-millimetre value is
// required.
TEST_F(PainterTest, DeviceMeasures) {
    DV_PainterQt p(&img);
    EXPECT_EQ(p.getWidth(), 200);
    EXPECT_EQ(p.getHeight(), 200);
    EXPECT_GT(p.getDpmm(), 0.0);
}

} // namespace
