/*
 * Exercises DV_Image, a raster picture placed in the drawing by an insertion point at its centre
 * and by u and v vectors that give one pixel's extent. The tests cover fitting to a picture's
 * resolution, picking and snapping, and how moves, turns, scales, shears and reflections change
 * the vectors and the vertical mirror flag. They also cover the update step that reads the file
 * and processes its grey values, where a stored file name is looked for, which files readPicture
 * refuses, cloning, masking by named entities found through installed hooks, pixel positions and
 * drawing. The draft-mode setting, the installed hooks and the current folder are process-wide, so
 * the fixtures set them and put them back in TearDown.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "tests/engine/draw_fakes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The image is centred on the insertion point: with w = 200, h = 100 and pixel 1 it spans
// −100..100 by −50..50.
DV_ImageData dataFor(int w, int h, double pixel = 1.0) {
    return DV_ImageData(1, DV_Vector(0.0, 0.0), DV_Vector(pixel, 0.0), DV_Vector(0.0, pixel),
                        DV_Vector(w, h), QString(), 50, 50, 0);
}

// Builds a one-row 8-bit grey picture; each value is cast to uchar, so values outside 0..255 wrap.
QImage greyRow(const std::vector<int>& values) {
    QImage img(int(values.size()), 1, QImage::Format_Grayscale8);
    for (std::size_t i = 0; i < values.size(); ++i)
        img.scanLine(0)[i] = uchar(values[i]);
    return img;
}

// Reads the first byte of every pixel, row by row; for 8-bit grey (depth 8, one byte per pixel)
// that byte is the grey value.
std::vector<int> firstBytes(const QImage& img) {
    std::vector<int> out;
    const int bpp = img.depth() / 8;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.push_back(img.constScanLine(y)[x * bpp]);
    return out;
}

// getDistanceToPoint reads this cached setting, as the pick cases show.
void setDraftMode(int on) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Appearance");
    s->setCache("/DraftMode", on);
    s->endGroup();
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The hooks and the draft-mode setting outlive a test, so both are reset here.
    void TearDown() override {
        DV_Image::installHooks(nullptr);
        setDraftMode(0);
    }
    QString save(const QImage& img, const QString& name) {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }
    QTemporaryDir dir;
};

// 1000 dots per metre is one dot per millimetre, so each pixel becomes 1 × 1 and the 200 × 100
// picture spans −100..100 by −50..50 about the origin. The earlier insertion point (7,7) and pixel
// size 0.5 are both replaced.
TEST_F(ImageTest, FitToPictureCentresItWithPhysicalPixels) {
    QImage picture(200, 100, QImage::Format_Grayscale8);
    picture.setDotsPerMeterX(1000);
    picture.setDotsPerMeterY(1000);
    DV_Image image(nullptr, dataFor(1, 1, 0.5));
    image.setInsertionPoint(DV_Vector(7.0, 7.0));
    image.fitToQImage(picture);
    EXPECT_EQ(image.getInsertionPoint(), DV_Vector(0.0, 0.0));
    EXPECT_EQ(image.getUVector(), DV_Vector(1.0, 0.0));
    EXPECT_EQ(image.getVVector(), DV_Vector(0.0, 1.0));
    EXPECT_EQ(image.getData().nativeSize, DV_Vector(200.0, 100.0));
    EXPECT_EQ(image.getMin(), DV_Vector(-100.0, -50.0));
    EXPECT_EQ(image.getMax(), DV_Vector(100.0, 50.0));
    EXPECT_DOUBLE_EQ(image.length(), 200.0 * 100.0 * 2.0);
    EXPECT_DOUBLE_EQ(image.getImageWidth(), 200.0);
    EXPECT_EQ(image.entityType(), DV2::EntityImage);
    const DV_VectorSolutions c = image.getCorners();
    // Corners run clockwise from the top-left one: top-right, bottom-right, then bottom-left.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], DV_Vector(-100.0, 50.0)); // pixel (0, 0)
    EXPECT_EQ(c[1], DV_Vector(100.0, 50.0));
    EXPECT_EQ(c[2], DV_Vector(100.0, -50.0));
    EXPECT_EQ(c[3], DV_Vector(-100.0, -50.0));
}

// With zero dots per metre there is no resolution to derive a pixel from; the test only asks for a
// finite, positive pixel size and box.
TEST_F(ImageTest, PictureWithoutResolutionStillGetsAFinitePixel) {
    QImage picture(10, 10, QImage::Format_Grayscale8);
    picture.setDotsPerMeterX(0);
    picture.setDotsPerMeterY(0);
    DV_Image image(nullptr, dataFor(1, 1));
    image.fitToQImage(picture);
    EXPECT_TRUE(std::isfinite(image.getUVector().x));
    EXPECT_GT(image.getUVector().x, 0.0);
    EXPECT_TRUE(std::isfinite(image.getMax().x));
}

struct PickCase {
    const char* name;
    DV_Vector coord;
    int draftMode;
    double distance;
};

class ImagePickTest : public ImageTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ImagePickTest, DistanceDependsOnDraftMode) {
    const PickCase& c = GetParam();
    DV_Image image(nullptr, dataFor(200, 100));
    setDraftMode(c.draftMode);
    DV_Entity* hit = nullptr;
    EXPECT_NEAR(image.getDistanceToPoint(c.coord, &hit), c.distance, 1e-9);
    EXPECT_EQ(hit, &image);
}

// The image spans −100..100 by −50..50. Inside, with draft mode off, the distance is 0. With draft
// mode on only the frame counts, and (10,20) is 30 from the top edge, nearer than the 90, 110 and
// 70 to the other edges. (103,0) is 3 to the right of the edge, and (103,54) is 3 and 4 off, so 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImagePickTest,
    ::testing::Values(PickCase{"insideSolid", DV_Vector(10.0, 20.0), 0, 0.0},
                      PickCase{"insideDraftFrameOnly", DV_Vector(10.0, 20.0), 1, 30.0},
                      PickCase{"outsideRight", DV_Vector(103.0, 0.0), 0, 3.0},
                      PickCase{"outsideCorner", DV_Vector(103.0, 54.0), 0, 5.0}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST_F(ImageTest, NearestPointsOnThePicture) {
    DV_Image image(nullptr, dataFor(200, 100));
    double d = -1.0;
    // A point inside is its own nearest point, at distance 0; (5,60) is clamped to the top edge at
    // (5,50), 10 away.
    EXPECT_EQ(image.getNearestPointOnEntity(DV_Vector(5.0, 5.0), true, &d), DV_Vector(5.0, 5.0));
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(image.getNearestPointOnEntity(DV_Vector(5.0, 60.0), true, &d), DV_Vector(5.0, 50.0));
    EXPECT_NEAR(d, 10.0, 1e-12);
    EXPECT_EQ(image.closestEndpoint(DV_Vector(90.0, -45.0), &d), DV_Vector(100.0, -50.0));
    EXPECT_EQ(image.closestCenter(DV_Vector(0.0, 0.0), &d), DV_Vector(0.0, 0.0));
    // Equally far from the top and the right edge middles: the earlier edge wins.
    EXPECT_EQ(image.closestCenter(DV_Vector(51.0, 27.0)), DV_Vector(0.0, 50.0));
    EXPECT_EQ(image.getNearestMiddle(DV_Vector(-90.0, 1.0), nullptr, 5), DV_Vector(-100.0, 0.0));
    EXPECT_TRUE(image.containsPoint(DV_Vector(99.0, 49.0)));
    EXPECT_FALSE(image.containsPoint(DV_Vector(101.0, 0.0)));
}

// A turn of 1e-11 is dropped, so the rotation stays exactly 0. The quarter turn maps u (1,0) to
// (0,1) and v (0,1) to (−1,0), and the box becomes 100 wide by 200 high.
TEST_F(ImageTest, RotateTurnsPixelVectorsAndRecordsTheAngle) {
    DV_Image image(nullptr, dataFor(200, 100));
    image.rotate(DV_Vector(0.0, 0.0), 1e-11);
    EXPECT_EQ(image.getData().rotation, 0.0);
    image.rotate(DV_Vector(0.0, 0.0), kPi / 2);
    EXPECT_EQ(image.getUVector(), DV_Vector(0.0, 1.0));
    EXPECT_EQ(image.getVVector(), DV_Vector(-1.0, 0.0));
    EXPECT_DOUBLE_EQ(image.getData().rotation, kPi / 2);
    EXPECT_EQ(image.getMin(), DV_Vector(-50.0, -100.0));
    EXPECT_EQ(image.getMax(), DV_Vector(50.0, 100.0));
}

// Moving by (5,5) takes min from (−10,−5) to (−5,0). Scaling about (5,5) by (2,3) keeps the centre
// and gives a 40 × 30 box with max (25,20). The matrix is row-major and the offset applies only to
// points: (5,5) becomes (0·5 − 1·5 + 1, 1·5 + 0) = (−4,5), while u (2,0) becomes (0,2). The shear
// adds tan(π/4)·y = 2 to x, giving (2,2).
TEST_F(ImageTest, MoveScaleShearAndTransformKeepTheBoxOnTheCorners) {
    DV_Image image(nullptr, dataFor(20, 10));
    image.move(DV_Vector(5.0, 5.0));
    EXPECT_EQ(image.getMin(), DV_Vector(-5.0, 0.0));
    image.scale(DV_Vector(5.0, 5.0), DV_Vector(2.0, 3.0));
    EXPECT_EQ(image.getUVector(), DV_Vector(2.0, 0.0));
    EXPECT_EQ(image.getVVector(), DV_Vector(0.0, 3.0));
    EXPECT_EQ(image.getMax(), DV_Vector(25.0, 20.0));
    const double m[4] = {0.0, -1.0, 1.0, 0.0};
    const double o[2] = {1.0, 0.0};
    image.transform(m, o);
    EXPECT_EQ(image.getInsertionPoint(), DV_Vector(-4.0, 5.0));
    EXPECT_EQ(image.getUVector(), DV_Vector(0.0, 2.0));
    image.shear(DV_Vector(0.0, 0.0), kPi / 4, 0.0);
    EXPECT_EQ(image.getUVector(), DV_Vector(2.0, 2.0));
}

// Mirroring across the vertical axis sets isMirrorY rather than isMirrorX, reverses u and leaves a
// loaded picture behind.
TEST_F(ImageTest, MirrorTogglesVerticalFlagAndReloads) {
    QImage picture = greyRow({0, 50, 100, 150});
    const QString path = save(picture, "row.png");
    DV_ImageData d = dataFor(4, 1);
    d.file = path;
    DV_Image image(nullptr, d);
    image.update();
    image.mirror(DV_Vector(0.0, 0.0), DV_Vector(0.0, 1.0));
    EXPECT_TRUE(image.getData().isMirrorY);
    EXPECT_FALSE(image.getData().isMirrorX);
    EXPECT_EQ(image.getUVector(), DV_Vector(-1.0, 0.0));
    EXPECT_FALSE(image.sourceImage().isNull());
    // A degenerate axis mirrors nothing: no flag, no geometry change.
    image.mirror(DV_Vector(3.0, 3.0), DV_Vector(3.0, 3.0));
    EXPECT_TRUE(image.getData().isMirrorY);
    EXPECT_EQ(image.getUVector(), DV_Vector(-1.0, 0.0));
}

// markMethod selects the processing; going by the case names, 0 keeps grey, 1 is halftone and 2 is
// binarisation. thrshould and the other fields are copied into the data as given.
struct PipelineCase {
    const char* name;
    int markMethod;
    double thrshould;
    int minMarkGreyValue;
    bool isReverse;
    bool isMirrorX;
    std::vector<int> in;
    std::vector<int> out;
};

class ImagePipelineTest : public ImageTest, public ::testing::WithParamInterface<PipelineCase> {};

TEST_P(ImagePipelineTest, UpdateProcessesTheLoadedPicture) {
    const PipelineCase& c = GetParam();
    const QString path = save(greyRow(c.in), "in.png");
    DV_ImageData d = dataFor(int(c.in.size()), 1);
    d.file = path;
    d.markMethod = c.markMethod;
    d.thrshould = c.thrshould;
    d.minMarkGreyValue = c.minMarkGreyValue;
    d.isReverse = c.isReverse;
    d.isMirrorX = c.isMirrorX;
    DV_Image image(nullptr, d);
    image.update();
    EXPECT_EQ(firstBytes(image.sourceImage()), c.out);
    // Updating again starts from the file, not from the processed picture.
    image.update();
    EXPECT_EQ(firstBytes(image.sourceImage()), c.out);
}

// Worked values: binarising at 128 sends 126 to 0 and 127 to 255. With minMarkGreyValue 10, values
// of 245 and above become 255 while 244 stays, so the top steps of grey turn white. Reverse gives
// 255 − v, so 0 becomes 255 and 100 becomes 155. mirrorX reverses the row. The halftone row is
// pinned as produced.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImagePipelineTest,
    ::testing::Values(
        PipelineCase{"greyKept", 0, 128.0, 0, false, false, {0, 90, 200}, {0, 90, 200}},
        PipelineCase{"binarisation", 2, 128.0, 0, false, false, {126, 127, 0, 255}, {0, 255, 0, 255}},
        PipelineCase{"lightCut", 0, 128.0, 10, false, false, {244, 245, 255, 100}, {244, 255, 255, 100}},
        PipelineCase{"reverse", 0, 128.0, 0, true, false, {0, 100}, {255, 155}},
        PipelineCase{"mirrorX", 0, 128.0, 0, false, true, {10, 20, 30}, {30, 20, 10}},
        PipelineCase{"halftone", 1, 128.0, 0, false, false, {100, 100, 100, 100}, {0, 255, 0, 0}}),
    [](const ::testing::TestParamInfo<PipelineCase>& info) { return std::string(info.param.name); });

// A failed read on update leaves the last picture in place instead of clearing it, and an image
// that never had a file stays without a picture.
TEST_F(ImageTest, UnreadableFileKeepsThePreviousPicture) {
    const QString path = save(greyRow({1, 2}), "ok.png");
    DV_ImageData d = dataFor(2, 1);
    d.file = path;
    DV_Image image(nullptr, d);
    image.update();
    ASSERT_FALSE(image.sourceImage().isNull());
    image.setFile(dir.path() + "/missing.png");
    image.update();
    EXPECT_EQ(firstBytes(image.sourceImage()), (std::vector<int>{1, 2}));

    DV_Image fresh(nullptr, dataFor(2, 1));
    fresh.update(); // no file at all
    EXPECT_TRUE(fresh.sourceImage().isNull());
}

// Widths of 0, −5, NaN and 1e9, each with a height of 1e9, are refused, so update loads nothing
// even though the file is readable.
TEST_F(ImageTest, UnusableSizeIsRefused) {
    const QString path = save(greyRow({1, 2}), "ok.png");
    for (double w : {0.0, -5.0, std::nan(""), 1e9}) {
        DV_ImageData d = dataFor(2, 1);
        d.size = DV_Vector(w, 1e9);
        d.file = path;
        DV_Image image(nullptr, d);
        image.update();
        EXPECT_TRUE(image.sourceImage().isNull()) << w;
    }
}

// A failed load leaves the insertion point and width as they were. On success, 2000 dots per metre
// gives two dots per millimetre, so a pixel of 0.5, and the insertion point returns to the origin;
// the picture itself waits for update.
TEST_F(ImageTest, LoadImageFileTakesGeometryOnlyOnSuccess) {
    QImage picture(40, 20, QImage::Format_Grayscale8);
    picture.fill(0);
    picture.setDotsPerMeterX(2000);
    picture.setDotsPerMeterY(2000);
    const QString path = save(picture, "pic.png");
    DV_Image image(nullptr, dataFor(3, 3));
    image.setInsertionPoint(DV_Vector(9.0, 9.0));
    EXPECT_FALSE(image.loadImageFile(dir.path() + "/nothing.png"));
    EXPECT_EQ(image.getInsertionPoint(), DV_Vector(9.0, 9.0));
    EXPECT_EQ(image.getWidth(), 3);
    ASSERT_TRUE(image.loadImageFile(path));
    EXPECT_EQ(image.getFile(), path);
    EXPECT_EQ(image.getWidth(), 40);
    EXPECT_EQ(image.getInsertionPoint(), DV_Vector(0.0, 0.0));
    EXPECT_NEAR(image.getUVector().x, 0.5, 1e-12);
    EXPECT_TRUE(image.sourceImage().isNull()); // update loads it
}

// The QImage wraps the caller's buffer, yet after the buffer is zeroed the image still reads 200.
// So setSourceImage keeps its own Grayscale8 copy, in which the grey (200,200,200) stays 200.
// Passing nullptr clears the picture.
TEST_F(ImageTest, SetSourceImageMakesAnOwnGreyCopy) {
    std::vector<uchar> buffer(4 * 2 * 4, 0);
    auto* wrapped = new QImage(buffer.data(), 4, 2, QImage::Format_RGB32);
    wrapped->fill(qRgb(200, 200, 200));
    DV_Image image(nullptr, dataFor(4, 2));
    image.setSourceImage(wrapped);
    std::fill(buffer.begin(), buffer.end(), uchar(0)); // the caller reuses its buffer
    const QImage source = image.sourceImage();
    ASSERT_FALSE(source.isNull());
    EXPECT_EQ(source.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(source.pixelColor(3, 1).red(), 200);

    image.setSourceImage(nullptr);
    EXPECT_TRUE(image.sourceImage().isNull());
}

// The clone shares the cv::Mat data and the picture bytes. It carries the pass counts, palette,
// bounds and picture without needing the file, and gets a new id. Replacing the clone's picture
// does not reach the original.
TEST_F(ImageTest, CloneSharesMatrixAndPictureAndNeedsNoFile) {
    const QString path = save(greyRow({5, 6, 7}), "c.png");
    DV_ImageData d = dataFor(3, 1);
    d.file = path;
    DV_Image image(nullptr, d);
    image.update();
    // A 2 × 2 four-channel 8-bit matrix filled with one colour; the clone is compared on its data
    // pointer.
    image.colorMatrix() = cv::Mat(2, 2, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    image.passCounts()[3] = 4;
    image.palette()[2] = QColor(9, 9, 9);
    ASSERT_TRUE(QFile::remove(path)); // the picture outlives its file

    std::unique_ptr<DV_Entity> copy(image.clone());
    auto* c = static_cast<DV_Image*>(copy.get());
    EXPECT_EQ(c->colorMatrix().data, image.colorMatrix().data);
    EXPECT_EQ(c->passCounts()[3], 4);
    EXPECT_EQ(c->palette()[2], QColor(9, 9, 9));
    EXPECT_NE(c->getId(), image.getId());
    EXPECT_EQ(c->getMin(), image.getMin());
    EXPECT_EQ(c->getMax(), image.getMax());
    EXPECT_EQ(firstBytes(c->sourceImage()), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(c->sourceImage().constBits(), image.sourceImage().constBits()); // shared

    // A clone of a clone, and an edit of the clone's copy, leave the original alone.
    std::unique_ptr<DV_Entity> second(c->clone());
    EXPECT_EQ(firstBytes(static_cast<DV_Image*>(second.get())->sourceImage()),
              (std::vector<int>{5, 6, 7}));
    c->setSourceImage(new QImage(greyRow({1, 1, 1})));
    EXPECT_EQ(firstBytes(image.sourceImage()), (std::vector<int>{5, 6, 7}));
}

// With the file gone, mirror flips the held picture top to bottom, swapping the rows (10,20) and
// (30,40).
TEST_F(ImageTest, MirrorWithoutItsFileFlipsThePictureItHolds) {
    QImage picture(2, 2, QImage::Format_Grayscale8);
    picture.scanLine(0)[0] = 10;
    picture.scanLine(0)[1] = 20;
    picture.scanLine(1)[0] = 30;
    picture.scanLine(1)[1] = 40;
    const QString path = save(picture, "m.png");
    DV_ImageData d = dataFor(2, 2);
    d.file = path;
    DV_Image image(nullptr, d);
    image.update();
    ASSERT_TRUE(QFile::remove(path));
    image.mirror(DV_Vector(0.0, 0.0), DV_Vector(0.0, 1.0));
    EXPECT_TRUE(image.getData().isMirrorY);
    EXPECT_EQ(firstBytes(image.sourceImage()), (std::vector<int>{30, 40, 10, 20}));
}

struct ReflectCase {
    const char* name;
    // Applies one placement change to the image under test.
    void (*place)(DV_Image&);
    bool flipped;
};

class ImageReflectTest : public ImageTest, public ::testing::WithParamInterface<ReflectCase> {};

TEST_P(ImageReflectTest, ReflectionsFlipThePictureAsMirrorDoes) {
    const ReflectCase& c = GetParam();
    QImage picture(2, 2, QImage::Format_Grayscale8);
    picture.scanLine(0)[0] = 10;
    picture.scanLine(0)[1] = 20;
    picture.scanLine(1)[0] = 30;
    picture.scanLine(1)[1] = 40;
    DV_ImageData d = dataFor(2, 2);
    d.file = save(picture, "r.png");
    DV_Image image(nullptr, d);
    image.update();
    c.place(image);
    EXPECT_EQ(image.getData().isMirrorY, c.flipped);
    EXPECT_EQ(firstBytes(image.sourceImage()),
              c.flipped ? (std::vector<int>{30, 40, 10, 20}) : (std::vector<int>{10, 20, 30, 40}));
}

// A single negative scale factor, or a transform with determinant −1, reverses orientation and
// flips the picture. Both factors negative is a half turn and keeps it, as do a turn and a
// positive scale. The shear by 1.2 in both directions is strong enough to count as a reflection
// here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageReflectTest,
    ::testing::Values(
        ReflectCase{"negativeScale",
                    [](DV_Image& i) { i.scale(DV_Vector(0.0, 0.0), DV_Vector(-1.0, 1.0)); }, true},
        ReflectCase{"bothNegativeIsATurn",
                    [](DV_Image& i) { i.scale(DV_Vector(0.0, 0.0), DV_Vector(-1.0, -1.0)); },
                    false},
        ReflectCase{"reflectingTransform",
                    [](DV_Image& i) {
                        const double m[4] = {1.0, 0.0, 0.0, -1.0};
                        const double o[2] = {0.0, 0.0};
                        i.transform(m, o);
                    },
                    true},
        ReflectCase{"overShear",
                    [](DV_Image& i) { i.shear(DV_Vector(0.0, 0.0), 1.2, 1.2); }, true},
        ReflectCase{"rotation", [](DV_Image& i) { i.rotate(DV_Vector(1.0, 1.0), 2.0); }, false},
        ReflectCase{"plainScale",
                    [](DV_Image& i) { i.scale(DV_Vector(0.0, 0.0), DV_Vector(2.0, 3.0)); },
                    false}),
    [](const ::testing::TestParamInfo<ReflectCase>& info) { return std::string(info.param.name); });

// ---- where the picture file is read from ----

struct ResolveCase {
    const char* name;
    const char* stored;       // "@" stands for the test folder
    const char* drawingFile;  // relative to the test folder; empty: no drawing file
    const char* expected;     // relative to the test folder; empty: nothing found
};

// Builds the drawings/, elsewhere/ and old/ folders and makes elsewhere/ the current folder, so a
// name found there was found through the current folder; TearDown restores the previous one.
class ImageResolveTest : public ImageTest, public ::testing::WithParamInterface<ResolveCase> {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        QDir root(dir.path());
        for (const char* folder : {"drawings/pics", "elsewhere/pics", "old"})
            ASSERT_TRUE(root.mkpath(folder));
        for (const char* file : {"drawings/pics/a.png", "drawings/b.png", "elsewhere/pics/a.png",
                                 "elsewhere/c.png", "elsewhere/pics/d.png"})
            save(greyRow({1}), file);
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path() + "/elsewhere"));
    }
    void TearDown() override {
        QDir::setCurrent(previous);
        ImageTest::TearDown();
    }
    QString previous;
};

TEST_P(ImageResolveTest, FindsThePictureBesideTheDrawingFirst) {
    const ResolveCase& c = GetParam();
    // "@" is replaced by the test folder, which turns the stored name into an absolute path.
    const QString stored = QString::fromUtf8(c.stored).replace("@", dir.path());
    const QString drawing =
        *c.drawingFile ? dir.path() + "/" + QString::fromUtf8(c.drawingFile) : QString();
    const QString found = DV_Image::resolveFile(stored, drawing);
    if (!*c.expected) {
        EXPECT_TRUE(found.isEmpty()) << found.toStdString();
        return;
    }
    // Comparing canonical paths accepts a found name in any form, relative or with "..", as long
    // as it names the same file.
    EXPECT_EQ(QFileInfo(found).canonicalFilePath(),
              QFileInfo(dir.path() + "/" + QString::fromUtf8(c.expected)).canonicalFilePath());
}

// The order of the search, as the cases show: a relative name is tried beside the drawing, then in
// the current folder, and if its subfolder is missing, its bare name is tried beside the drawing.
// An absolute name is used if it exists, else its bare name is tried beside the drawing.
// Backslashes count as separators. Folders, "..", empty names and absent files give nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageResolveTest,
    ::testing::Values(
        ResolveCase{"relativeBesideDrawingBeatsCurrentFolder", "pics/a.png", "drawings/d.vxq",
                    "drawings/pics/a.png"},
        ResolveCase{"relativeFallsBackToCurrentFolder", "c.png", "drawings/d.vxq",
                    "elsewhere/c.png"},
        ResolveCase{"relativeWithoutDrawingUsesCurrentFolder", "pics/a.png", "",
                    "elsewhere/pics/a.png"},
        ResolveCase{"relativeSubfolderGoneUsesBareName", "gone/b.png", "drawings/d.vxq",
                    "drawings/b.png"},
        ResolveCase{"absoluteThatExists", "@/elsewhere/c.png", "drawings/d.vxq",
                    "elsewhere/c.png"},
        ResolveCase{"absoluteMovedBesideDrawing", "@/old/b.png", "drawings/d.vxq",
                    "drawings/b.png"},
        ResolveCase{"windowsAbsolute", "C:\\Users\\me\\b.png", "drawings/d.vxq",
                    "drawings/b.png"},
        ResolveCase{"windowsRelative", "pics\\a.png", "drawings/d.vxq", "drawings/pics/a.png"},
        ResolveCase{"absoluteGoneNoDrawing", "@/old/b.png", "", ""},
        ResolveCase{"nowhere", "x.png", "drawings/d.vxq", ""},
        ResolveCase{"folderIsNoPicture", "pics", "drawings/d.vxq", ""},
        ResolveCase{"parentIsNoPicture", "@/old/..", "drawings/d.vxq", ""},
        ResolveCase{"empty", "", "drawings/d.vxq", ""}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.name); });

// The current folder moves to the system temp folder, so only the drawing's folder job/ can supply
// pics/p.png.
TEST_F(ImageTest, DrawingLoadsARelativePictureFromItsOwnFolder) {
    QDir(dir.path()).mkpath("job/pics");
    save(greyRow({7, 8}), "job/pics/p.png");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    DV_Graphic graphic;
    graphic.setFilename(dir.path() + "/job/drawing.vxq");
    DV_ImageData d = dataFor(2, 1, 0.5);
    d.file = "pics/p.png";
    auto* image = new DV_Image(&graphic, d);
    graphic.addEntity(image);
    image->update();
    EXPECT_EQ(firstBytes(image->sourceImage()), (std::vector<int>{7, 8}));
    EXPECT_EQ(image->getFile(), QString("pics/p.png")); // saved back as it was read
    int points = 0;
    // The callback runs once per point produced, and this 2 × 1 picture yields two.
    image->rasterToPoints(0.5, 0, false, [&](const DV_VectorSolutions&) {
        ++points;
        return true;
    });
    EXPECT_EQ(points, 2);
    QDir::setCurrent(previous);
}

// readPicture refuses a FIFO, a folder, a file whose header claims too many pixels and an empty
// name, and leaves the target picture untouched. The same refusals hold for resolveFile, update
// and loadImageFile.
TEST_F(ImageTest, OnlyRegularPictureFilesOfSaneSizeAreRead) {
    const QString fifo = dir.path() + "/pipe.png";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile huge(dir.path() + "/huge.pbm");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("P4\n20000 20000\n"); // 400 million pixels claimed by the header
    huge.close();

    QImage picture = greyRow({3});
    EXPECT_FALSE(DV_Image::readPicture(fifo, picture)); // must not block on the pipe
    EXPECT_FALSE(DV_Image::readPicture(dir.path(), picture));
    EXPECT_FALSE(DV_Image::readPicture(huge.fileName(), picture));
    EXPECT_FALSE(DV_Image::readPicture(QString(), picture));
    EXPECT_EQ(firstBytes(picture), (std::vector<int>{3})); // untouched
    EXPECT_TRUE(DV_Image::resolveFile(fifo, QString()).isEmpty());

    DV_ImageData d = dataFor(1, 1);
    d.file = huge.fileName();
    DV_Image image(nullptr, d);
    image.update();
    EXPECT_TRUE(image.sourceImage().isNull());
    EXPECT_FALSE(image.loadImageFile(fifo));
    // A real PNG still reads and replaces the picture.
    EXPECT_TRUE(DV_Image::readPicture(save(greyRow({9}), "ok.png"), picture));
    EXPECT_EQ(firstBytes(picture), (std::vector<int>{9}));
}

// The hooks object is a function-local static with no captures, so it reaches the current
// fixture's document through active(), which SetUp points at this test's doc; ImageTest::TearDown
// uninstalls the hooks.
class ImageMaskTest : public ImageTest {
protected:
    static DV_EntityContainer*& active() {
        static DV_EntityContainer* doc = nullptr;
        return doc;
    }
    void SetUp() override {
        ImageTest::SetUp();
        active() = &doc;
        struct ActiveDocument : DV_ImageHooks {
            DV_EntityContainer* activeDocument() override { return active(); }
        };
        static ActiveDocument hooks;
        DV_Image::installHooks(&hooks);
        // A circle named "disc" of radius 5 about the origin; the mask tests find it by that name
        // through the active document.
        auto* circle = new DV_Circle(&doc, DV_CircleData(DV_Vector(0.0, 0.0), 5.0));
        circle->setName("disc");
        doc.addEntity(circle);
    }
    DV_EntityContainer doc;
};

// The 20 × 20 picture of 1 mm pixels is centred on the origin, so the disc keeps pixels within 5
// of pixel (10,10): (13,10) is 3 away and kept, while (19,10) is 9 away and cleared. A mask name
// with no matching entity leaves every pixel transparent, not every pixel visible.
TEST_F(ImageMaskTest, CircleMaskLeavesADisc) {
    DV_ImageData d = dataFor(20, 20);
    d.masked = true;
    d.maskNames = QStringList{"disc"};
    DV_Image image(nullptr, d);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QImage masked = image.maskedImage(picture);
    EXPECT_EQ(qAlpha(masked.pixel(10, 10)), 255);
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(masked.pixel(19, 10)), 0);
    EXPECT_EQ(qAlpha(masked.pixel(13, 10)), 255);

    image.getData().maskNames = QStringList{"deleted"};
    const QImage none = image.maskedImage(picture);
    EXPECT_EQ(qAlpha(none.pixel(10, 10)), 0);
}

// Pixel y grows downward. Moved to (100,0), the 20 × 10 image has its top-left corner at (90,5),
// which is pixel (0,0), and its bottom-right corner at (110,−5), which is pixel (20,10).
TEST_F(ImageMaskTest, PixelPositionsFollowThePlacement) {
    DV_Image image(nullptr, dataFor(20, 10));
    image.move(DV_Vector(100.0, 0.0));
    EXPECT_EQ(image.toPixel(DV_Vector(90.0, 5.0)), DV_Vector(0.0, 0.0));
    EXPECT_EQ(image.toPixel(DV_Vector(110.0, -5.0)), DV_Vector(20.0, 10.0));

    // Turned by 90 degrees, the top-left corner of the picture still maps to pixel (0, 0).
    image.rotate(image.getInsertionPoint(), kPi / 2);
    const DV_Vector topLeft = image.getCorners()[0];
    // The quarter turn about (100,0) takes the old top-left offset (−10,5) to (−5,−10), so that
    // corner lands at (95,−10).
    EXPECT_EQ(topLeft, DV_Vector(95.0, -10.0));
    EXPECT_EQ(image.toPixel(topLeft), DV_Vector(0.0, 0.0));
    // Mirrored left to right: the picture is held flipped top to bottom, so its pixel (0, 0)
    // is the bottom-left one of the file, which now shows at the bottom right.
    DV_Image mirrored(nullptr, dataFor(20, 10));
    mirrored.mirror(DV_Vector(0.0, 0.0), DV_Vector(0.0, 1.0));
    EXPECT_EQ(mirrored.toPixel(DV_Vector(10.0, -5.0)), DV_Vector(0.0, 0.0));
    EXPECT_EQ(mirrored.toPixel(DV_Vector(-10.0, 5.0)), DV_Vector(20.0, 10.0));
    // Degenerate pixels have no pixel position.
    DV_Image flat(nullptr, dataFor(20, 10, 0.0));
    EXPECT_FALSE(flat.toPixel(DV_Vector(1.0, 1.0)).valid);
}

TEST_F(ImageMaskTest, MaskFollowsAMirroredAndStretchedPicture) {
    // The disc of radius 5 about the origin over a picture stretched to 2 x 1 mm pixels and
    // mirrored: an ellipse of 2.5 by 5 pixels about the middle, whichever way round.
    DV_ImageData d = dataFor(20, 20);
    d.uVector = DV_Vector(2.0, 0.0);
    d.masked = true;
    d.maskNames = QStringList{"disc"};
    DV_Image image(nullptr, d);
    // The mirror axis x = 0 passes through the image centre, so the picture stays in place and
    // only its orientation changes.
    image.mirror(DV_Vector(0.0, -1.0), DV_Vector(0.0, 1.0));
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QImage masked = image.maskedImage(picture);
    struct Probe {
        int x, y, alpha;
    };
    // (10,6) and (10,12) are 4 and 2 pixels off vertically, inside 5. (6,10) and (14,10) are 4
    // pixels off horizontally, beyond 2.5, and (10,16) is 6 off.
    for (const Probe& p : {Probe{10, 10, 255}, Probe{10, 6, 255}, Probe{10, 12, 255},
                           Probe{6, 10, 0}, Probe{14, 10, 0}, Probe{10, 16, 0}})
        EXPECT_EQ(qAlpha(masked.pixel(p.x, p.y)), p.alpha) << p.x << "," << p.y;
}

TEST_F(ImageTest, DrawPlacesThePictureByItsCentre) {
    FakeView fake;
    // The fake view flips y within a canvas 50 high, so the insertion point (20,20) lands on
    // screen at (20,30).
    fake.map = [](const DV_Vector& p) { return DV_Vector(p.x, 50.0 - p.y); };

    DV_ImageData d = dataFor(4, 2);
    d.insertionPoint = DV_Vector(20.0, 20.0);
    DV_Image image(nullptr, d);
    QImage black(4, 2, QImage::Format_Grayscale8);
    black.fill(0);
    image.setSourceImage(new QImage(black));

    QImage canvas(50, 50, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    double pattern = 0.0;
    DV_ViewPort* view = &fake;
    ImagePainter onCanvas(&painter);
    // With four pixels across and two down around (20,30), the picture covers x 18 to 21 and y 29
    // to 30 on screen, so (23,30) and (20,32) stay white.
    image.draw(&onCanvas, view, pattern);
    image.draw(nullptr, view, pattern); // nothing to draw with
    painter.end();
    // Screen centre (20, 30); 4 x 2 pixels around it.
    EXPECT_EQ(qRed(canvas.pixel(18, 29)), 0);
    EXPECT_EQ(qRed(canvas.pixel(21, 30)), 0);
    EXPECT_EQ(qRed(canvas.pixel(23, 30)), 255);
    EXPECT_EQ(qRed(canvas.pixel(20, 32)), 255);
}

// Streaming the data prints a parenthesised form that includes the insertion point, and the entity
// prints text naming "Image".
TEST_F(ImageTest, DataStreamsAsItsInsertionPoint) {
    DV_ImageData d = dataFor(1, 1);
    d.insertionPoint = DV_Vector(1.5, 2.0);
    std::ostringstream os;
    os << d;
    EXPECT_EQ(os.str().front(), '(');
    EXPECT_EQ(os.str().back(), ')');
    EXPECT_NE(os.str().find("1.5"), std::string::npos);

    DV_Image image(nullptr, d);
    std::ostringstream entity;
    entity << static_cast<const DV_Entity&>(image);
    EXPECT_NE(entity.str().find("Image"), std::string::npos);
}

} // namespace
