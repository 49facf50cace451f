/*
 * Exercises DV_Image's marking paths against small synthetic pictures: the colour scan
 * (toScanSegments) with palette matching and pixel filtering, the grey trace (traceForMarking)
 * across its marking methods, and rasterToPoints. Pictures are either built in memory by grey() or
 * saved as PNG into temporary directories, and are described by dataFor(); the tests show DV_Image
 * centring them on the insertion point. The grey-trace fixtures first initialise DV_System from a
 * fresh settings directory, so the colour power table is predictable, and they clear the image
 * hooks after each test. The placement suite applies rotation, mirroring, scaling, shearing or a
 * matrix transform, then checks that the dark pixel drawn on a canvas lies where the trace, the
 * scan and the raster points put it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <opencv2/core/mat.hpp>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_image.h"
#include "tests/engine/draw_fakes.h"

namespace {

// The insertion point is at the origin, and u and v have length pixel along x and y, so one
// picture pixel covers pixel by pixel drawing units; the remaining arguments are the same for
// every test.
DV_ImageData dataFor(int w, int h, double pixel = 1.0) {
    return DV_ImageData(1, DV_Vector(0.0, 0.0), DV_Vector(pixel, 0.0), DV_Vector(0.0, pixel),
                        DV_Vector(w, h), QString(), 50, 50, 0);
}

QImage grey(int w, int h, int value) {
    QImage img(w, h, QImage::Format_Grayscale8);
    img.fill(0);
    // Bytes are written row by row through scanLine because Grayscale8 rows are padded to four
    // bytes, so a 3-pixel-wide picture has no contiguous w*h buffer.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.scanLine(y)[x] = uchar(value);
    return img;
}

// ---- colour scan ----

struct ScanCall {
    DV_Vector point;
    int pen;
    double pixelSize;
    bool isBreak;
};

struct ScanRecorder {
    std::vector<ScanCall> calls;
    int refuseAt = -1; // index of the first refused non-break call

    // Each call must carry exactly one point. It is recorded, and then the callback decides
    // whether the scan may go on.
    DV_ImageScanCallback callback() {
        return [this](const DV_VectorSolutions& pts, std::int8_t pen, double size, bool brk) {
            EXPECT_EQ(pts.size(), 1u);
            calls.push_back({pts.get(0), pen, size, brk});
            int points = 0;
            for (const ScanCall& c : calls)
                points += c.isBreak ? 0 : 1;
            // Breaks are always accepted. Otherwise, the point is refused once its zero-based
            // index reaches refuseAt. For example, with refuseAt 1 the first point gives 0 < 1,
            // which is accepted, and the second gives 1 < 1, which is refused.
            return brk || refuseAt < 0 || points - 1 < refuseAt;
        };
    }
    std::vector<double> ys() const {
        std::vector<double> out;
        for (const ScanCall& c : calls)
            if (!c.isBreak)
                out.push_back(c.point.y);
        return out;
    }
};

class ColourScanTest : public ::testing::Test {
protected:
    // The data says 1 x 3 pixels, but each test installs its own colour matrix through fill. The
    // matrix's rows and columns set the scanned positions: the 3 x 2 matrix below gives x = 9.5
    // and 10.5.
    ColourScanTest() : image(nullptr, dataFor(1, 3)) {
        image.getData().insertionPoint = DV_Vector(10.0, 20.0);
        // Every entry is white except index 0, so any pixel near (10, 20, 30) maps to pen 0.
        for (QColor& c : image.palette())
            c = QColor(255, 255, 255);
        image.palette()[0] = QColor(10, 20, 30);
    }
    void fill(int rows, int cols, const cv::Scalar& rgba) {
        // Replaces the whole matrix with a constant one of four 8-bit channels, which is the only
        // layout the scan accepts.
        image.colorMatrix() = cv::Mat(rows, cols, CV_8UC4, rgba);
    }
    DV_Image image;
};

// Pixel centres of a 1 x 3 picture centred on (10, 20): row 0 at the top.
TEST_F(ColourScanTest, OnePassPerPixelWithoutBreaks) {
    fill(3, 1, cv::Scalar(10, 20, 30, 255));
    ScanRecorder rec;
    DV_Image::toScanSegments(&image, rec.callback());
    ASSERT_EQ(rec.calls.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rec.calls[i].point, DV_Vector(10.0, 21.0 - double(i)));
        EXPECT_EQ(rec.calls[i].pen, 0);
        EXPECT_FALSE(rec.calls[i].isBreak);
        EXPECT_DOUBLE_EQ(rec.calls[i].pixelSize, 1.0);
    }
}

TEST_F(ColourScanTest, ExtraPassesWalkBackAndForth) {
    fill(3, 2, cv::Scalar(10, 20, 30, 255));
    // Pen 0 gets three passes. Each column is walked three times in alternating directions, and
    // column 1 starts at y = 19, where column 0 ended, so there is no jump and therefore no break.
    image.passCounts()[0] = 3;
    ScanRecorder rec;
    DV_Image::toScanSegments(&image, rec.callback());
    // Row r of the 2 x 3 picture centred on (10, 20) lies at y = 21 - r.
    const std::vector<double> rows = {21, 20, 19, 19, 20, 21, 21, 20, 19, // column 0
                                      19, 20, 21, 21, 20, 19, 19, 20, 21}; // column 1 descends
    EXPECT_EQ(rec.ys(), rows);
    for (const ScanCall& c : rec.calls)
        EXPECT_FALSE(c.isBreak);
    EXPECT_EQ(rec.calls[0].point.x, 9.5);
    EXPECT_EQ(rec.calls[9].point.x, 10.5);
}

TEST_F(ColourScanTest, LongJumpsGetABreakFirst) {
    // Four rows of height 1 centred on y = 20 lie at 21.5, 20.5, 19.5 and 18.5.
    fill(4, 1, cv::Scalar(10, 20, 30, 255));
    image.colorMatrix().at<cv::Vec4b>(1, 0) = cv::Vec4b(0, 0, 0, 255);
    image.colorMatrix().at<cv::Vec4b>(2, 0) = cv::Vec4b(0, 0, 0, 255);
    // Rows 1 and 2 are black, and every channel is at or below darkLimit, so both rows are
    // dropped. The scan then jumps from 21.5 to 18.5 and reports a break with a zero point and pen
    // 0 before row 3.
    image.pixelFilter().skipDark = true;
    image.pixelFilter().darkLimit = 10;
    ScanRecorder rec;
    DV_Image::toScanSegments(&image, rec.callback());
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_FALSE(rec.calls[0].isBreak);
    EXPECT_TRUE(rec.calls[1].isBreak);
    EXPECT_EQ(rec.calls[1].point, DV_Vector(0.0, 0.0, 0.0));
    EXPECT_EQ(rec.calls[1].pen, 0);
    EXPECT_EQ(rec.calls[2].point, DV_Vector(10.0, 18.5)); // row 3 of 4
}

TEST_F(ColourScanTest, RefusedPointEndsTheScan) {
    fill(5, 3, cv::Scalar(10, 20, 30, 255));
    ScanRecorder rec;
    // The first point is accepted and the second is refused, and after that refusal no further
    // call is made.
    rec.refuseAt = 1;
    DV_Image::toScanSegments(&image, rec.callback());
    EXPECT_EQ(rec.calls.size(), 2u);
}

TEST_F(ColourScanTest, EmptyOrForeignMatricesGiveNothing) {
    ScanRecorder rec;
    DV_Image::toScanSegments(&image, rec.callback()); // empty
    // A three-channel matrix and a null image are ignored, just like the empty matrix before them.
    image.colorMatrix() = cv::Mat(2, 2, CV_8UC3, cv::Scalar(1, 2, 3));
    DV_Image::toScanSegments(&image, rec.callback());
    DV_Image::toScanSegments(nullptr, rec.callback());
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(ColourScanTest, PaletteTiesKeepTheLowerIndex) {
    QColor out;
    // (10, 20, 31) is at distance 1 from index 0, while the white entries are far away.
    EXPECT_EQ(DV_Image::nearestPaletteColor(&image, QColor(10, 20, 31), out), 0);
    EXPECT_EQ(out, QColor(10, 20, 30));
    image.palette()[0] = QColor(255, 255, 255);
    image.palette()[3] = QColor(100, 0, 0);
    image.palette()[7] = QColor(0, 100, 0);
    // (50, 50, 0) is sqrt(5000) from both (100, 0, 0) at index 3 and (0, 100, 0) at index 7, and
    // the lower index wins the tie.
    EXPECT_EQ(DV_Image::nearestPaletteColor(&image, QColor(50, 50, 0), out), 3);
    EXPECT_EQ(out, QColor(100, 0, 0));
    EXPECT_DOUBLE_EQ(DV_Image::colorDistance(QColor(0, 0, 0), QColor(3, 4, 0)), 5.0);
}

struct FilterCase {
    const char* name;
    bool skipDark, skipLight, skipTransparent;
    int darkLimit, lightLimit, alphaLimit;
    int r, g, b, a;
    bool accepted;
};

class PixelFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PixelFilterTest, SkipRules) {
    const FilterCase& c = GetParam();
    DV_Image image(nullptr, dataFor(1, 1));
    DV_ImagePixelFilter& f = image.pixelFilter();
    f.skipDark = c.skipDark;
    f.skipLight = c.skipLight;
    f.skipTransparent = c.skipTransparent;
    f.darkLimit = c.darkLimit;
    f.lightLimit = c.lightLimit;
    f.alphaLimit = c.alphaLimit;
    EXPECT_EQ(DV_Image::acceptsPixel(&image, c.r, c.g, c.b, c.a), c.accepted);
}

// Alpha 0 with limit 0 is skipped, while alpha 1 is kept. A dark pixel is dropped only when all
// three channels are at or below darkLimit, so raising one channel to 11 keeps it. With lightLimit
// 240, (240, 250, 255) is dropped. With every flag off, even limits that would reject everything
// accept a fully transparent black pixel.
INSTANTIATE_TEST_SUITE_P(
    Cases, PixelFilterTest,
    ::testing::Values(
        FilterCase{"transparentSkipped", false, false, true, 0, 255, 0, 5, 5, 5, 0, false},
        FilterCase{"almostTransparentKept", false, false, true, 0, 255, 0, 5, 5, 5, 1, true},
        FilterCase{"darkAtLimitSkipped", true, false, false, 10, 255, 0, 10, 10, 10, 255, false},
        FilterCase{"oneChannelAboveDarkKept", true, false, false, 10, 255, 0, 10, 11, 10, 255, true},
        FilterCase{"lightSkipped", false, true, false, 0, 240, 0, 240, 250, 255, 255, false},
        FilterCase{"filtersOff", false, false, false, 10, 0, 255, 0, 0, 0, 0, true}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// ---- grey trace ----

class GreyTraceTest : public ::testing::Test {
protected:
    // The static directory lives until the program exits, so it outlives every test of the suite
    // that depends on the settings initialised from it. The ini only switches console logging off
    // and leaves the rest at defaults.
    static void SetUpTestSuite() {
        // A machine ini of its own gives the default power curve: 0 % at grey 0, 100 % at 255.
        static QTemporaryDir dir;
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.5.8.9", "VX-CAD", dir.path()));
        DV_System::instance()->refreshImageColorPowerTable();
    }
    // Tests install hooks that are locals, so clearing them after each test keeps a later trace
    // from calling into a destroyed object.
    void TearDown() override { DV_Image::installHooks(nullptr); }

    // Collects every line the trace emits and always lets it continue. stopFlag asks the trace to
    // honour the mark-thread hook.
    std::vector<DV_VectorSolutions> trace(DV_Image& image, bool stopFlag = false) {
        std::vector<DV_VectorSolutions> out;
        DV_Image::traceForMarking(
            &image,
            [&](const DV_VectorSolutions& line) {
                out.push_back(line);
                return true;
            },
            stopFlag);
        return out;
    }
};

struct TraceCase {
    const char* name;
    int w, h, value;
    int markMethod, hatchMethod;
    double angle;
    int calls;  // -1: at least one
    int points; // points over all calls; -1: not checked
};

class GreyTraceCaseTest : public GreyTraceTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(GreyTraceCaseTest, TracesWhatThePictureHolds) {
    const TraceCase& c = GetParam();
    DV_ImageData d = dataFor(c.w, c.h);
    d.markMethod = c.markMethod;
    d.hatchMethod = c.hatchMethod;
    d.angle = c.angle;
    DV_Image image(nullptr, d);
    // A width of 0 leaves the image without any source picture.
    if (c.w > 0)
        image.setSourceImage(new QImage(grey(c.w, c.h, c.value)));
    const auto lines = trace(image);
    if (c.calls >= 0) {
        EXPECT_EQ(int(lines.size()), c.calls);
    } else {
        EXPECT_GE(lines.size(), 1u);
    }
    int points = 0;
    for (const DV_VectorSolutions& l : lines)
        for (const DV_Vector& p : l) {
            ++points;
            // Every point lies on the picture (corners included).
            EXPECT_LE(std::fabs(p.x), c.w / 2.0 + 1.0) << c.name;
            EXPECT_LE(std::fabs(p.y), c.h / 2.0 + 1.0) << c.name;
        }
    if (c.points >= 0) {
        EXPECT_EQ(points, c.points);
    }
}

// A black 3 x 3 picture with markMethod 1 gives one line of 6 points, and the same holds at 90
// degrees and at a NaN angle. A white picture with that method gives nothing, while markMethod 0
// and markMethod 3 give one call per pixel, so 9, and under markMethod 0 this holds even for
// white. A 1 x 1 picture gives a single point, and hatchMethod 2 with markMethod 2 gives one line
// of 8 points.
INSTANTIATE_TEST_SUITE_P(
    Cases, GreyTraceCaseTest,
    ::testing::Values(TraceCase{"blackLineScan", 3, 3, 0, 1, 0, 0.0, 1, 6},
                      TraceCase{"blackColumns", 3, 3, 0, 1, 0, 90.0, 1, 6},
                      TraceCase{"blackTurned", 8, 6, 0, 1, 1, 45.0, -1, -1},
                      TraceCase{"whiteHalftone", 4, 4, 255, 1, 0, 0.0, 0, 0},
                      TraceCase{"singlePixel", 1, 1, 0, 2, 0, 0.0, 1, 1},
                      TraceCase{"noPicture", 0, 0, 0, 1, 0, 0.0, 0, 0},
                      TraceCase{"rasterEveryPixel", 3, 3, 255, 0, 0, 0.0, 9, 9},
                      TraceCase{"dynamicPowerPoints", 3, 3, 0, 3, 2, 0.0, 9, 9},
                      TraceCase{"singlePointSpiral", 3, 3, 0, 0, 3, 0.0, -1, -1},
                      TraceCase{"roundWalk", 3, 3, 0, 2, 2, 0.0, 1, 8},
                      TraceCase{"notANumberAngle", 3, 3, 0, 1, 0, std::nan(""), 1, 6}),
    [](const ::testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

TEST_F(GreyTraceTest, PowerGoesIntoZOnlyForSinglePointAndDynamicPower) {
    DV_ImageData d = dataFor(2, 2);
    d.insertionPoint = DV_Vector(10.0, 10.0);
    DV_Image image(nullptr, d);
    QImage picture = grey(2, 2, 0);
    picture.scanLine(0)[1] = 255; // white
    picture.scanLine(1)[1] = 100;
    image.setSourceImage(new QImage(picture));
    DV_System* sys = DV_System::instance();

    // The power index is 255 minus the grey value: black gives 255 and grey 100 gives 155. The
    // third point is the white pixel (index 0), so after the bottom row the top row is walked from
    // right to left.
    auto lines = trace(image); // markMethod 0, raster order: every pixel, bottom row first
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].get(0).equals2D(DV_Vector(9.5, 9.5))); // centre of pixel (0, 1)
    EXPECT_DOUBLE_EQ(lines[0].get(0).z, sys->imageColorPowerTable(255));
    EXPECT_DOUBLE_EQ(lines[1].get(0).z, sys->imageColorPowerTable(155));
    EXPECT_DOUBLE_EQ(lines[2].get(0).z, sys->imageColorPowerTable(0));
    EXPECT_GT(lines[0].get(0).z, lines[1].get(0).z); // darker, more power

    // A fresh source picture is set before tracing again. With markMethod 1, every z stays 0.
    image.getData().markMethod = 1;
    image.setSourceImage(new QImage(picture));
    lines = trace(image);
    ASSERT_FALSE(lines.empty());
    for (const DV_VectorSolutions& l : lines)
        for (const DV_Vector& p : l)
            EXPECT_EQ(p.z, 0.0);
}

TEST_F(GreyTraceTest, TransparentPartsAreNotMarkedAndTheSourceKeepsThem) {
    QTemporaryDir dir;
    // Three pixels in a row, with a half-transparent middle one, are saved as PNG so that update()
    // loads them with their alpha.
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 128));
    picture.setPixel(2, 0, qRgba(0, 0, 0, 255));
    const QString path = dir.path() + "/alpha.png";
    ASSERT_TRUE(picture.save(path, "PNG"));
    DV_ImageData d = dataFor(3, 1);
    d.file = path;
    d.markMethod = 2;
    DV_Image image(nullptr, d);
    image.update();
    const auto lines = trace(image);
    ASSERT_EQ(lines.size(), 1u);
    // The line's two points are the centres of pixels 0 and 2 of the 3-wide picture centred on the
    // origin.
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][0], DV_Vector(-1.0, 0.0));
    EXPECT_EQ(lines[0][1], DV_Vector(1.0, 0.0));
    // The marking path must not alter the alpha of the loaded source picture.
    EXPECT_LT(image.sourceImage().pixelColor(1, 0).alpha(), 255);
}

TEST_F(GreyTraceTest, StopFlagFollowsTheMarkThread) {
    DV_ImageData d = dataFor(10, 10);
    d.markMethod = 1;
    DV_Image image(nullptr, d);
    image.setSourceImage(new QImage(grey(10, 10, 0)));
    struct StoppedThread : DV_ImageHooks {
        bool markThreadActive() override { return false; }
    } stopped;
    // The hook reports no active mark thread. With stopFlag set, the trace emits nothing.
    DV_Image::installHooks(&stopped);
    EXPECT_TRUE(trace(image, true).empty());
    image.setSourceImage(new QImage(grey(10, 10, 0)));
    EXPECT_FALSE(trace(image, false).empty()); // editing callers ignore the thread
}

TEST_F(GreyTraceTest, RefusingCallbackGetsNoFurtherCall) {
    DV_ImageData d = dataFor(10, 10);
    d.markMethod = 0;
    DV_Image image(nullptr, d);
    image.setSourceImage(new QImage(grey(10, 10, 0)));
    int calls = 0;
    // Returning false from the first line must end the trace at once, even though a 10 x 10 black
    // picture under markMethod 0 holds 100 points.
    DV_Image::traceForMarking(
        &image,
        [&](const DV_VectorSolutions&) {
            ++calls;
            return false;
        },
        false);
    EXPECT_EQ(calls, 1);
}

TEST_F(GreyTraceTest, MaskedTraceMarksOnlyInsideAndKeepsThePreview) {
    // The container is static and the circle is added only while it is empty, so the document
    // outlives the hook and repeated runs do not add a second disc.
    static DV_EntityContainer doc;
    if (doc.count() == 0) {
        auto* circle = new DV_Circle(&doc, DV_CircleData(DV_Vector(0.0, 0.0), 5.0));
        circle->setName("disc");
        doc.addEntity(circle);
    }
    struct ActiveDocument : DV_ImageHooks {
        DV_EntityContainer* activeDocument() override { return &doc; }
    } active;
    DV_Image::installHooks(&active);
    DV_ImageData d = dataFor(20, 20);
    d.markMethod = 2;
    d.masked = true;
    d.maskNames = QStringList{"disc"};
    DV_Image image(nullptr, d);
    image.setSourceImage(new QImage(grey(20, 20, 0)));
    // The preview stays null until a masked trace builds it.
    ASSERT_TRUE(image.previewImage().isNull());
    const auto lines = trace(image);
    ASSERT_FALSE(lines.empty());
    for (const DV_VectorSolutions& l : lines)
        for (const DV_Vector& p : l)
            EXPECT_LE(std::hypot(p.x, p.y), 5.0 + std::sqrt(0.5)); // pixels the disc touches
    EXPECT_FALSE(image.previewImage().isNull());
}

// ---- what is marked is what is shown ----

enum class Op { Rotate, Mirror, Scale, Shear, Transform };

struct Step {
    Op op;
    DV_Vector a;     // centre, first axis point, base
    DV_Vector b;     // second axis point, scale factor
    double m[4];     // angle(s) or matrix
};

// The same operation on the entity and on a point of the drawing.
template <class T>
void apply(T& target, const Step& s) {
    // This is the translation that goes with the 2 x 2 matrix m in transform, and the image and
    // the point receive the same value.
    const double offset[2] = {1.0, -2.0};
    switch (s.op) {
    case Op::Rotate: target.rotate(s.a, s.m[0]); break;
    case Op::Mirror: target.mirror(s.a, s.b); break;
    case Op::Scale: target.scale(s.a, s.b); break;
    case Op::Shear: target.shear(s.a, s.m[0], s.m[1]); break;
    case Op::Transform: target.transform(s.m, offset); break;
    }
}

struct PlacementCase {
    const char* name;
    std::vector<Step> steps;
    bool squarePixels; // the raster points' grid then falls on the pixels
};

class ShownIsMarkedTest : public GreyTraceTest,
                          public ::testing::WithParamInterface<PlacementCase> {
protected:
    static constexpr double kZoom = 10.0; // screen pixels per mm, origin at (400, 400)
    static constexpr int kCols = 6;
    static constexpr int kRows = 4;

    // With a 6 x 4 picture, the dark pixel sits neither on a symmetry axis nor at the centre, so
    // any flip or turn that is handled wrongly moves it visibly.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // One dark pixel at column 1, row 0 of a white picture: neither symmetric nor central.
        QImage picture = grey(kCols, kRows, 255);
        picture.scanLine(0)[1] = 0;
        path = dir.path() + "/dot.png";
        ASSERT_TRUE(picture.save(path, "PNG"));
        // Screen y grows downward, so drawing y is negated. Drawing point (0, 0) lands at screen
        // (400, 400).
        view.map = [](const DV_Vector& p) { return DV_Vector(400.0 + kZoom * p.x, 400.0 - kZoom * p.y); };
    }

    // Centroid (in drawing units) and count of the dark screen pixels of the drawn image.
    DV_Vector drawnDark(DV_Image& image, int* count) {
        QImage canvas(800, 800, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        double pattern = 0.0;
        ImagePainter onCanvas(&painter);
        image.draw(&onCanvas, &view, pattern);
        painter.end();
        double sx = 0.0, sy = 0.0;
        *count = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (qRed(canvas.pixel(x, y)) < 128) {
                    // Screen pixel centres are used so that the centroid can be compared with the
                    // expected pixel centre.
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++*count;
                }
        if (*count == 0)
            return DV_Vector(false);
        // This is the inverse of view.map, returning the centroid in drawing units.
        return DV_Vector((sx / *count - 400.0) / kZoom, (400.0 - sy / *count) / kZoom);
    }

    QTemporaryDir dir;
    QString path;
    FakeView view;
};

TEST_P(ShownIsMarkedTest, DarkPixelIsMarkedWhereItIsDrawn) {
    const PlacementCase& c = GetParam();
    DV_ImageData d = dataFor(kCols, kRows);
    // The 6 x 4 picture centred on (3, -2) spans x from 0 to 6 and y from -4 to 0, so column 1,
    // row 0 has its centre at (1.5, -0.5), the value used for expected below.
    d.insertionPoint = DV_Vector(3.0, -2.0);
    d.file = path;
    d.markMethod = 2;
    DV_Image image(nullptr, d);
    image.update();
    // The colour data of the same picture, as the file holds it.
    image.colorMatrix() = cv::Mat(kRows, kCols, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    image.colorMatrix().at<cv::Vec4b>(0, 1) = cv::Vec4b(0, 0, 0, 255);
    // Dropping light pixels leaves only the dark one for the scan, and palette entry 0 is made
    // black so that pixel maps to pen 0.
    image.pixelFilter().skipLight = true;
    image.pixelFilter().lightLimit = 250;
    image.palette()[0] = QColor(0, 0, 0);

    // The pixel's centre, carried along by the same operations as the picture.
    DV_Vector expected(1.5, -0.5);
    for (const Step& s : c.steps) {
        apply(image, s);
        apply(expected, s);
    }

    int darkCount = 0;
    const DV_Vector drawn = drawnDark(image, &darkCount);
    ASSERT_TRUE(drawn.valid) << "nothing drawn";
    // One pixel's quad, |u x v| mm^2, is dark on the screen, centred on the expected point.
    const DV_Vector u = image.getUVector();
    const DV_Vector v = image.getVVector();
    // Without scaling, a 1 x 1 mm quad covers 100 screen pixels, and the check allows 25 % either
    // way for edge rasterisation.
    const double quadArea = std::fabs(u.x * v.y - u.y * v.x) * kZoom * kZoom;
    EXPECT_NEAR(darkCount, quadArea, 0.25 * quadArea);
    EXPECT_LT(drawn.distanceTo(expected), 0.15) << drawn << " drawn, expected " << expected;

    std::vector<DV_Vector> traced;
    for (const DV_VectorSolutions& line : trace(image))
        for (const DV_Vector& p : line)
            traced.push_back(p);
    // The trace under markMethod 2 must give exactly the dark pixel, placed with the same
    // transform as the drawing.
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_LT(traced[0].distanceTo(expected), 1e-9) << traced[0];

    ScanRecorder scan;
    DV_Image::toScanSegments(&image, scan.callback());
    std::vector<DV_Vector> scanned;
    for (const ScanCall& call : scan.calls)
        if (!call.isBreak)
            scanned.push_back(call.point);
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_LT(scanned[0].distanceTo(expected), 1e-9) << scanned[0];

    // This check runs only when the pixels stay square. In that case, a grid with a spacing just
    // under the pixel size has one cell per pixel.
    if (c.squarePixels) {
        std::vector<DV_Vector> dots;
        // A hair below the pixel size, so that rounding cannot drop a grid column.
        const double spacing = u.magnitude() * (1.0 - 1e-12);
        image.rasterToPoints(spacing, 0, false, [&](const DV_VectorSolutions& pts) {
            dots.push_back(pts.get(0));
            return true;
        });
        ASSERT_EQ(dots.size(), 1u);
        EXPECT_LT(dots[0].distanceTo(expected), 1e-9) << dots[0];
    }
}

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Scaling by (2, 3) and shearing make the pixels non-square, so the raster-grid check is skipped
// for them. Scaling by (-1, 1) is a reflection and keeps the pixels square. The transforms pass a
// swapping matrix and a quarter-turn matrix together with the offset set in apply.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownIsMarkedTest,
    ::testing::Values(
        PlacementCase{"asPlaced", {}, true},
        PlacementCase{"rotated30", {{Op::Rotate, DV_Vector(1.0, 1.0), {}, {30 * kDeg}}}, true},
        PlacementCase{"rotated90", {{Op::Rotate, DV_Vector(0.0, 0.0), {}, {90 * kDeg}}}, true},
        PlacementCase{"mirroredAboutYAxis",
                      {{Op::Mirror, DV_Vector(0.0, 0.0), DV_Vector(0.0, 1.0), {}}}, true},
        PlacementCase{"mirroredAboutSlantedAxis",
                      {{Op::Mirror, DV_Vector(1.0, 2.0), DV_Vector(4.0, 3.0), {}}}, true},
        PlacementCase{"mirroredTwice",
                      {{Op::Mirror, DV_Vector(0.0, 0.0), DV_Vector(0.0, 1.0), {}},
                       {Op::Mirror, DV_Vector(0.0, 0.0), DV_Vector(1.0, 0.0), {}}},
                      true},
        PlacementCase{"rotatedThenMirrored",
                      {{Op::Rotate, DV_Vector(0.0, 0.0), {}, {40 * kDeg}},
                       {Op::Mirror, DV_Vector(-1.0, 0.0), DV_Vector(1.0, 1.0), {}}},
                      true},
        PlacementCase{"scaled", {{Op::Scale, DV_Vector(1.0, 1.0), DV_Vector(2.0, 3.0), {}}},
                      false},
        PlacementCase{"scaledNegatively",
                      {{Op::Scale, DV_Vector(0.0, 0.0), DV_Vector(-1.0, 1.0), {}}}, true},
        PlacementCase{"sheared", {{Op::Shear, DV_Vector(0.0, 0.0), {}, {25 * kDeg, 0.0}}},
                      false},
        PlacementCase{"reflectingTransform",
                      {{Op::Transform, {}, {}, {0.0, 1.0, 1.0, 0.0}}}, true},
        PlacementCase{"turningTransform",
                      {{Op::Transform, {}, {}, {0.0, -1.0, 1.0, 0.0}}}, true}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
        return std::string(info.param.name);
    });

// ---- raster points ----

class RasterPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QImage picture = grey(100, 100, 255);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                picture.scanLine(y)[x] = 0;
        path = dir.path() + "/corner.png";
        ASSERT_TRUE(picture.save(path, "PNG"));
    }
    // stopAfter makes the callback refuse once that many points are collected. For example, 3
    // stops the walk after the third point.
    std::vector<DV_Vector> points(const DV_Image& image, double spacing, bool invert,
                                  int stopAfter = -1) {
        std::vector<DV_Vector> out;
        image.rasterToPoints(spacing, 0, invert, [&](const DV_VectorSolutions& pts) {
            EXPECT_EQ(pts.size(), 1u);
            out.push_back(pts.get(0));
            return stopAfter < 0 || int(out.size()) < stopAfter;
        });
        return out;
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(RasterPointsTest, BlackCornerGivesOnePointOnTheGrid) {
    // A 100 x 100 picture with 0.1 mm pixels is 10 x 10 mm. With 0.5 mm spacing that gives 20 x 20
    // = 400 cells, and the 5 x 5 black corner fills exactly one of them.
    DV_ImageData d = dataFor(100, 100, 0.1);
    d.insertionPoint = DV_Vector(1.0, 2.0, 3.0);
    d.file = path;
    DV_Image image(nullptr, d);
    const auto pts = points(image, 0.5, false);
    ASSERT_EQ(pts.size(), 1u);
    // The middle of the top-left 0.5 mm cell of the 10 x 10 mm picture centred on (1, 2).
    EXPECT_EQ(pts[0], DV_Vector(1.0 - 4.75, 2.0 + 4.75, 3.0));
    // The insertion point's z is carried into each point.
    EXPECT_DOUBLE_EQ(pts[0].z, 3.0);

    // Inverting marks every other cell: 400 - 1 = 399.
    const auto inverted = points(image, 0.5, true);
    EXPECT_EQ(inverted.size(), 399u);
    EXPECT_EQ(points(image, 0.5, true, 3).size(), 3u);
}

TEST_F(RasterPointsTest, UnusableSpacingOrFileGivesNothing) {
    DV_ImageData d = dataFor(100, 100, 0.1);
    d.file = path;
    DV_Image image(nullptr, d);
    // Zero, negative, NaN and infinite spacings give no points, and so does a spacing far finer
    // than the pixels.
    for (double spacing : {0.0, -0.5, std::nan(""), std::numeric_limits<double>::infinity(), 1e-9})
        EXPECT_TRUE(points(image, spacing, false).empty()) << spacing;
    // A file that cannot be loaded gives no points either.
    image.setFile(dir.path() + "/missing.png");
    EXPECT_TRUE(points(image, 0.5, false).empty());
}

} // namespace
