/*
 * Checks RasterPathTracer, which builds a grid of cells over a picture at a scan angle, visits the
 * hit cells in an order chosen by a mode and hands them out as polylines. Recorder supplies both
 * callbacks: toPoint logs each point as it is made, giving the visiting order, and sink logs each
 * delivered polyline and can refuse one to end the trace. Tests call setScanAngle, which folds the
 * angle and builds the grid, before tracing, and traced cells stay used until a new grid is built.
 * traceImage takes two integer arguments and an optional stop callback, and valueAt reads pixels
 * with inversion applied.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "modules/raster/rasterpathtracer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using Pt = std::pair<double, double>;
using Poly = std::vector<Pt>;

// Every pixel gets value; without inversion 255 makes every cell a hit and 0 makes none.
QImage grey(int w, int h, int value) {
    QImage img(w, h, QImage::Format_Grayscale8);
    img.fill(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.scanLine(y)[x] = uchar(value);
    return img;
}

// Records every point made (the visiting order) and every polyline delivered.
struct Recorder {
    std::vector<Pt> made;
    std::vector<Poly> delivered;
    std::vector<int> values;
    int refuseAfter = -1; // refuse the n-th delivery (0-based); -1 never

    // The pixel value v travels as the point's third coordinate, and recording happens as each
    // point is made, before any polyline is delivered.
    RasterPathTracer::ToPoint toPoint() {
        return [this](const QPointF& p, int v) {
            made.emplace_back(p.x(), p.y());
            values.push_back(v);
            return RasterPoint{p.x(), p.y(), double(v)};
        };
    }
    // Refused deliveries are still recorded: after the push the size is index + 1, so with
    // refuseAfter = 2 deliveries 0 and 1 return true and delivery 2 returns false.
    RasterPathTracer::Emit sink() {
        return [this](const RasterPolyline& line) {
            Poly p;
            for (const RasterPoint& q : line)
                p.emplace_back(q.x, q.y);
            delivered.push_back(p);
            return refuseAfter < 0 || int(delivered.size()) <= refuseAfter;
        };
    }
};

// At angle 0 a 3x3 grid is scanned from the bottom row up, back and forth: row 2 left to right,
// row 1 right to left, row 0 left to right.
const std::vector<Pt> kScanOrder = {{0, 2}, {1, 2}, {2, 2}, {2, 1}, {1, 1},
                                    {0, 1}, {0, 0}, {1, 0}, {2, 0}};

// One expected visiting order and one list of delivered polylines per trace mode.
struct ModeCase {
    const char* name;
    int mode;
    std::vector<Pt> visits;
    std::vector<Poly> polylines;
};

class TraceModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TraceModeTest, FullThreeByThree) {
    const ModeCase& c = GetParam();
    QImage img = grey(3, 3, 255);
    RasterPathTracer tracer(&img, false);
    ASSERT_TRUE(tracer.setScanAngle(0.0, false));
    Recorder rec;
    tracer.trace(c.mode, rec.sink(), rec.toPoint());
    EXPECT_EQ(rec.made, c.visits);
    EXPECT_EQ(rec.delivered, c.polylines);
}

// Wraps each point as a polyline of its own, the shape expected from the negative, single-point
// modes.
std::vector<Poly> singles(const std::vector<Pt>& pts) {
    std::vector<Poly> out;
    for (const Pt& p : pts)
        out.push_back({p});
    return out;
}

// The walk starts at (0,2), climbs column 0, crosses row 0, descends column 2, returns along row 2
// and ends in the centre.
const std::vector<Pt> kWalkOrder = {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0},
                                    {2, 1}, {2, 2}, {1, 2}, {1, 1}};

// Mode 0 keeps only the two ends of each scanned row in one polyline and mode 1 gives one polyline
// per row; the walk's polyline lacks (0,1), which lies on the straight run from (0,2) to (0,0);
// mode 7 visits and delivers nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, TraceModeTest,
    ::testing::Values(
        ModeCase{"lineScan", 0, kScanOrder, {{{0, 2}, {2, 2}, {2, 1}, {0, 1}, {0, 0}, {2, 0}}}},
        ModeCase{"lineScanBrokenPerLine", 1, kScanOrder,
                 {{{0, 2}, {2, 2}}, {{2, 1}, {0, 1}}, {{0, 0}, {2, 0}}}},
        ModeCase{"lineScanPoints", -1, kScanOrder, singles(kScanOrder)},
        ModeCase{"neighbourWalk", 2, kWalkOrder,
                 {{{0, 2}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}}},
        ModeCase{"neighbourWalkPoints", -2, kWalkOrder, singles(kWalkOrder)},
        ModeCase{"unknownMode", 7, {}, {}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Through traceScanOrder, -2 gives the line scan as single points, while trace maps -2 to the
// walk.
TEST(RasterPathTracerTest, ScanOrderTakesMinusTwoByLines) {
    QImage img = grey(3, 3, 255);
    RasterPathTracer tracer(&img, false);
    tracer.setScanAngle(0.0, false);
    Recorder rec;
    tracer.traceScanOrder(-2, rec.sink(), rec.toPoint());
    EXPECT_EQ(rec.delivered, singles(kScanOrder));
}

// The first point is at x = 1 + sqrt 2, the centre (1,1) shifted by the grid's half-diagonal;
// seven cells are visited, corners (0,0) and (2,0) are not, and all seven form one polyline.
TEST(RasterPathTracerTest, SpiralRunsInwardsFromTheHalfDiagonal) {
    QImage img = grey(3, 3, 255);
    RasterPathTracer tracer(&img, false);
    tracer.setScanAngle(0.0, false);
    Recorder rec;
    tracer.trace(3, rec.sink(), rec.toPoint());
    ASSERT_EQ(rec.made.size(), 7u);
    EXPECT_NEAR(rec.made[0].first, 1.0 + std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(rec.made[0].second, 1.0, 1e-12);
    EXPECT_FALSE(tracer.isVisited(0, 0));
    EXPECT_FALSE(tracer.isVisited(2, 0));
    ASSERT_EQ(rec.delivered.size(), 1u);
    EXPECT_EQ(rec.delivered[0].size(), 7u);
}

// The reverse flag starts at the first row, (0,0), and ends at (2,2), unlike kScanOrder, which
// starts at (0,2).
TEST(RasterPathTracerTest, ReverseScansFromTheFirstRow) {
    QImage img = grey(3, 3, 255);
    RasterPathTracer tracer(&img, false);
    tracer.setScanAngle(0.0, true);
    Recorder rec;
    tracer.trace(-1, rec.sink(), rec.toPoint());
    ASSERT_EQ(rec.made.size(), 9u);
    EXPECT_EQ(rec.made.front(), Pt(0, 0));
    EXPECT_EQ(rec.made.back(), Pt(2, 2));
}

// At a quarter turn the grid scans columns: column 0 top to bottom, column 1 bottom to top, column
// 2 top to bottom.
TEST(RasterPathTracerTest, NinetyDegreesScansColumns) {
    QImage img = grey(3, 3, 255);
    RasterPathTracer tracer(&img, false);
    tracer.setScanAngle(kPi / 2, false);
    EXPECT_FALSE(tracer.rowScan());
    EXPECT_EQ(tracer.cols(), 3);
    EXPECT_EQ(tracer.rows(), 3);
    Recorder rec;
    tracer.trace(-1, rec.sink(), rec.toPoint());
    const std::vector<Pt> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1},
                                      {1, 0}, {2, 0}, {2, 1}, {2, 2}};
    EXPECT_EQ(rec.made, expected);
}

struct FoldCase {
    const char* name;
    double angle;
    bool rowScan;
    double folded;
};

class AngleFoldTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(AngleFoldTest, FoldsIntoAQuarterTurn) {
    const FoldCase& c = GetParam();
    QImage img = grey(3, 3, 255);
    RasterPathTracer tracer(&img, false);
    tracer.setScanAngle(c.angle, false);
    EXPECT_EQ(tracer.rowScan(), c.rowScan);
    EXPECT_NEAR(tracer.scanAngle(), c.folded, 1e-12);
}

// Worked folds: -30° drops its sign to 30°; 136° becomes 136 - 180 = -44° with rows; 135° becomes
// 45° with columns; 90° becomes 0 with columns; a full turn and NaN both give 0 with rows.
INSTANTIATE_TEST_SUITE_P(
    Angles, AngleFoldTest,
    ::testing::Values(FoldCase{"zero", 0.0, true, 0.0},
                      FoldCase{"ninety", kPi / 2, false, 0.0},
                      FoldCase{"fortyFive", kPi / 4, true, kPi / 4},
                      FoldCase{"minusThirty", -kPi / 6, true, kPi / 6},
                      FoldCase{"oneThirtySix", 136.0 / 180.0 * kPi, true, -44.0 / 180.0 * kPi},
                      FoldCase{"threeQuarterTurn", 3 * kPi / 4, false, kPi / 4},
                      FoldCase{"fullTurn", 2 * kPi, true, 0.0},
                      FoldCase{"notANumber", std::numeric_limits<double>::quiet_NaN(), true, 0.0}),
    [](const ::testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.name); });

// Since -30° and 30° fold to the same angle, both tracers must map every cell to the same source
// pixel.
TEST(RasterPathTracerTest, OppositeAnglesBuildTheSameGrid) {
    QImage img = grey(7, 5, 255);
    RasterPathTracer a(&img, false);
    RasterPathTracer b(&img, false);
    a.setScanAngle(-kPi / 6, false);
    b.setScanAngle(kPi / 6, false);
    ASSERT_EQ(a.rows(), b.rows());
    ASSERT_EQ(a.cols(), b.cols());
    for (int r = 0; r < a.rows(); ++r)
        for (int c = 0; c < a.cols(); ++c)
            EXPECT_EQ(a.cell(c, r).sourceIndex, b.cell(c, r).sourceIndex);
}

// At 45° a 3x3 picture needs a 4x4 grid around (1.5, 1.5), the middle of the picture's extent; a
// 100x1 strip at 30° gets 93 by 50 cells.
TEST(RasterPathTracerTest, TurnedGridSizes) {
    QImage small = grey(3, 3, 255);
    RasterPathTracer t(&small, false);
    t.setScanAngle(kPi / 4, false);
    EXPECT_TRUE(t.rowScan());
    EXPECT_EQ(t.cols(), 4);
    EXPECT_EQ(t.rows(), 4);
    EXPECT_EQ(t.gridCentre(), QPointF(1.5, 1.5));

    QImage wide = grey(100, 1, 255);
    RasterPathTracer w(&wide, false);
    w.setScanAngle(30.0 / 180.0 * kPi, false);
    EXPECT_EQ(w.cols(), 93); // the box reaches back to x = 0
    EXPECT_EQ(w.rows(), 50);
}

// At 45° on 20x10, more than half of the 200 pixels must be visited, and every point must lie
// strictly inside (-1, 20) by (-1, 10). Traced cells stay used, so tracing again on the same grid
// delivers nothing.
TEST(RasterPathTracerTest, TurnedTraceKeepsEveryPointOnThePicture) {
    QImage img = grey(20, 10, 255);
    RasterPathTracer tracer(&img, false);
    tracer.setScanAngle(kPi / 4, false);
    Recorder rec;
    tracer.trace(-1, rec.sink(), rec.toPoint());
    ASSERT_GT(rec.made.size(), 100u); // most pixels get a cell of their own
    for (const Pt& p : rec.made) {
        EXPECT_GT(p.first, -1.0);
        EXPECT_LT(p.first, 20.0);
        EXPECT_GT(p.second, -1.0);
        EXPECT_LT(p.second, 10.0);
    }
    // A second trace without a new grid has nothing left.
    Recorder again;
    tracer.trace(-1, again.sink(), again.toPoint());
    EXPECT_TRUE(again.delivered.empty());
}

// Only the 255 pixels are hits. Hits four cells apart give two polylines; hits three apart, the
// largest gap that is joined, give one.
TEST(RasterPathTracerTest, JumpsLongerThanThreeBreakThePolyline) {
    QImage apart = grey(5, 1, 0);
    apart.scanLine(0)[0] = 255;
    apart.scanLine(0)[4] = 255;
    RasterPathTracer a(&apart, false);
    a.setScanAngle(0.0, false);
    Recorder ra;
    a.trace(0, ra.sink(), ra.toPoint());
    EXPECT_EQ(ra.delivered, (std::vector<Poly>{{{0, 0}}, {{4, 0}}}));

    QImage near = grey(5, 1, 0);
    near.scanLine(0)[0] = 255;
    near.scanLine(0)[3] = 255;
    RasterPathTracer n(&near, false);
    n.setScanAngle(0.0, false);
    Recorder rn;
    n.trace(0, rn.sink(), rn.toPoint());
    EXPECT_EQ(rn.delivered, (std::vector<Poly>{{{0, 0}, {3, 0}}}));
}

// With refuseAfter = 0 the first delivery is refused and the trace stops at once, so no second
// polyline follows.
TEST(RasterPathTracerTest, RefusedPolylineEndsTheTrace) {
    QImage img = grey(3, 3, 255);
    RasterPathTracer tracer(&img, false);
    tracer.setScanAngle(0.0, false);
    Recorder rec;
    rec.refuseAfter = 0;
    tracer.trace(-1, rec.sink(), rec.toPoint());
    EXPECT_EQ(rec.delivered.size(), 1u);
}

// An empty picture delivers nothing through either entry point, even after a turned grid. The
// angle is set again before each mode because a trace uses up the grid's cells.
TEST(RasterPathTracerTest, EmptyAndTinySources) {
    QImage empty;
    RasterPathTracer e(&empty, false);
    e.setScanAngle(kPi / 4, false);
    Recorder re;
    e.trace(0, re.sink(), re.toPoint());
    e.traceImage(0, 0, re.sink(), re.toPoint());
    EXPECT_TRUE(re.delivered.empty());

    for (double angle : {0.0, kPi / 4, kPi / 2}) {
        QImage one = grey(1, 1, 255);
        RasterPathTracer t(&one, false);
        t.setScanAngle(angle, false);
        for (int mode : {0, 1, -1, 2, -2, 3}) {
            t.setScanAngle(angle, false);
            Recorder r;
            t.trace(mode, r.sink(), r.toPoint());
            // The spiral starts at the half-diagonal, which a single cell does not have.
            EXPECT_EQ(r.made.size(), mode == 3 ? 0u : 1u) << "mode " << mode << " angle " << angle;
        }
    }
}

// With inversion the black pixel is the hit, and its value reaches toPoint as 255 - 0 = 255; an
// all-white picture then has no hits at angle 0.3.
TEST(RasterPathTracerTest, InvertDecidesWhatIsAHit) {
    // Black pixels are the marks of a picture traced with inversion.
    QImage img = grey(3, 1, 255);
    img.scanLine(0)[1] = 0;
    RasterPathTracer inverted(&img, true);
    inverted.setScanAngle(0.0, false);
    Recorder r;
    inverted.trace(-1, r.sink(), r.toPoint());
    EXPECT_EQ(r.made, (std::vector<Pt>{{1, 0}}));
    EXPECT_EQ(r.values, (std::vector<int>{255}));

    QImage white = grey(4, 4, 255);
    RasterPathTracer none(&white, true);
    none.setScanAngle(0.3, false);
    Recorder rn;
    none.trace(0, rn.sink(), rn.toPoint());
    EXPECT_TRUE(rn.made.empty());
}

// Hits are visited from the bottom row up, left to right on row 1 and right to left on row 0, each
// pixel delivered alone; the white pixels (2,1) and (1,0) are skipped.
TEST(RasterPathTracerTest, ImageRasterOrderEmitsBlackPixelsBottomUpBackAndForth) {
    QImage img = grey(3, 2, 255);
    img.scanLine(0)[0] = 0;
    img.scanLine(0)[2] = 0;
    img.scanLine(1)[0] = 0;
    img.scanLine(1)[1] = 0;
    RasterPathTracer tracer(&img, true);
    tracer.setScanAngle(0.0, false);
    Recorder rec;
    tracer.traceImage(4, 0, rec.sink(), rec.toPoint());
    EXPECT_EQ(rec.delivered, (std::vector<Poly>{{{0, 1}}, {{1, 1}}, {{2, 0}}, {{0, 0}}}));
}

// All four pixels are emitted although none is black, each with inverted value 255 - 200 = 55, in
// the same bottom-up back-and-forth order.
TEST(RasterPathTracerTest, ImageRasterOrderWithMarkModeZeroEmitsEveryPixel) {
    QImage img = grey(2, 2, 200);
    RasterPathTracer tracer(&img, true);
    tracer.setScanAngle(0.0, false);
    Recorder rec;
    tracer.traceImage(0, 1, rec.sink(), rec.toPoint());
    EXPECT_EQ(rec.made, (std::vector<Pt>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(rec.values, (std::vector<int>{55, 55, 55, 55}));
}

// With refuseAfter = 2 the third delivery is refused and the 2500-pixel trace stops there.
TEST(RasterPathTracerTest, ImageRasterOrderStopsWhenRefused) {
    QImage img = grey(50, 50, 0);
    RasterPathTracer tracer(&img, true);
    tracer.setScanAngle(0.0, false);
    Recorder rec;
    rec.refuseAfter = 2;
    tracer.traceImage(0, 0, rec.sink(), rec.toPoint());
    EXPECT_EQ(rec.delivered.size(), 3u);
}

// Gives the same results as the grid modes: single points in walk order, and one polyline keeping
// only row ends.
TEST(RasterPathTracerTest, ImageWalkSplitsSinglePointModes) {
    QImage img = grey(3, 3, 0);
    RasterPathTracer tracer(&img, true);
    tracer.setScanAngle(0.0, false);
    Recorder rec;
    tracer.traceImage(0, 2, rec.sink(), rec.toPoint()); // walk order, single points
    EXPECT_EQ(rec.delivered, singles(kWalkOrder));

    RasterPathTracer whole(&img, true);
    whole.setScanAngle(0.0, false);
    Recorder rw;
    whole.traceImage(1, 0, rw.sink(), rw.toPoint());
    EXPECT_EQ(rw.delivered, (std::vector<Poly>{{{0, 2}, {2, 2}, {2, 1}, {0, 1}, {0, 0}, {2, 0}}}));
}

// The stop callback allows ten points; the scan then ends and the unfinished polyline is never
// delivered. In raster order, five allowed steps give five deliveries.
TEST(RasterPathTracerTest, StopFlagEndsTheImageTraceAndDropsThePendingPolyline) {
    QImage img = grey(40, 40, 0);
    RasterPathTracer tracer(&img, true);
    tracer.setScanAngle(0.0, false);
    Recorder rec;
    int asked = 0;
    tracer.traceImage(1, 0, rec.sink(), rec.toPoint(), [&] { return ++asked <= 10; });
    EXPECT_EQ(rec.made.size(), 10u);
    EXPECT_TRUE(rec.delivered.empty());

    RasterPathTracer raster(&img, true);
    raster.setScanAngle(0.0, false);
    Recorder rr;
    int askedRaster = 0;
    raster.traceImage(0, 0, rr.sink(), rr.toPoint(), [&] { return ++askedRaster <= 5; });
    EXPECT_EQ(rr.delivered.size(), 5u);
}

// setRect(3, 2, 3, 3) limits the source to three by three pixels from (3,2), so pixel (4,3)
// becomes (1,1): 4 - 3 = 1 and 3 - 2 = 1; points come out in rect coordinates.
TEST(RasterPathTracerTest, RectLimitsTheSource) {
    QImage img = grey(6, 6, 0);
    img.scanLine(3)[4] = 255;
    RasterPathTracer tracer(&img, false);
    tracer.setRect(3, 2, 3, 3);
    EXPECT_EQ(tracer.sourceWidth(), 3);
    EXPECT_EQ(tracer.valueAt(1, 1), 255);
    tracer.setScanAngle(0.0, false);
    Recorder rec;
    tracer.trace(-1, rec.sink(), rec.toPoint());
    EXPECT_EQ(rec.made, (std::vector<Pt>{{1, 1}}));
}

// The inverted value 10 reads as 245, but positions off the picture read 0 rather than an inverted
// 255; on a 2x2 picture linear index 4 is one past the end.
TEST(RasterPathTracerTest, ValuesOffThePictureAreZero) {
    QImage img = grey(2, 2, 10);
    RasterPathTracer tracer(&img, true);
    EXPECT_EQ(tracer.valueAt(0, 0), 245);
    EXPECT_EQ(tracer.valueAt(-1, 0), 0);
    EXPECT_EQ(tracer.valueAt(2, 0), 0);
    EXPECT_EQ(tracer.valueAtIndex(4), 0);
    EXPECT_EQ(tracer.valueAtIndex(-1), 0);
}

// A 1-bit image yields an empty grid.
TEST(RasterPathTracerTest, MonoImagesAreNotRead) {
    QImage mono(4, 4, QImage::Format_Mono);
    mono.fill(1);
    RasterPathTracer tracer(&mono, true);
    tracer.setScanAngle(0.0, false);
    EXPECT_EQ(tracer.rows() * tracer.cols(), 0);
}

// An 8193 by 8193 grid is refused: setScanAngle returns false, the grid stays empty and trace
// delivers nothing. The first assert checks that the picture was allocated at all.
TEST(RasterPathTracerTest, OversizedGridIsRefused) {
    QImage big(8193, 8193, QImage::Format_Grayscale8);
    ASSERT_FALSE(big.isNull());
    RasterPathTracer tracer(&big, false);
    EXPECT_FALSE(tracer.setScanAngle(0.0, false));
    EXPECT_EQ(tracer.rows() * tracer.cols(), 0);
    Recorder rec;
    tracer.trace(0, rec.sink(), rec.toPoint());
    EXPECT_TRUE(rec.delivered.empty());
}

} // namespace
