#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_image.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

DV_ImageData dataFor(int w, int h, double pixel = 1.0) {
    return DV_ImageData(1, DV_Vector(0.0, 0.0), DV_Vector(pixel, 0.0), DV_Vector(0.0, pixel),
                        DV_Vector(w, h), QString(), 50, 50, 0);
}

QImage greyRow(const std::vector<int>& values) {
    QImage img(int(values.size()), 1, QImage::Format_Grayscale8);
    for (std::size_t i = 0; i < values.size(); ++i)
        img.scanLine(0)[i] = uchar(values[i]);
    return img;
}

std::vector<int> firstBytes(const QImage& img) {
    std::vector<int> out;
    const int bpp = img.depth() / 8;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.push_back(img.constScanLine(y)[x * bpp]);
    return out;
}

void setDraftMode(int on) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Appearance");
    s->setCache("/DraftMode", on);
    s->endGroup();
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override {
        DV_Image::hooks() = DV_ImageHooks();
        setDraftMode(0);
    }
    QString save(const QImage& img, const QString& name) {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }
    QTemporaryDir dir;
};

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
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], DV_Vector(-100.0, 50.0)); // pixel (0, 0)
    EXPECT_EQ(c[1], DV_Vector(100.0, 50.0));
    EXPECT_EQ(c[2], DV_Vector(100.0, -50.0));
    EXPECT_EQ(c[3], DV_Vector(-100.0, -50.0));
}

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

TEST_F(ImageTest, CloneSharesTheColourMatrixAndReloadsItsPicture) {
    const QString path = save(greyRow({5, 6, 7}), "c.png");
    DV_ImageData d = dataFor(3, 1);
    d.file = path;
    DV_Image image(nullptr, d);
    image.colorMatrix() = cv::Mat(2, 2, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    image.passCounts()[3] = 4;
    image.palette()[2] = QColor(9, 9, 9);
    std::unique_ptr<DV_Entity> copy(image.clone());
    auto* c = static_cast<DV_Image*>(copy.get());
    EXPECT_EQ(c->colorMatrix().data, image.colorMatrix().data);
    EXPECT_EQ(c->passCounts()[3], 4);
    EXPECT_EQ(c->palette()[2], QColor(9, 9, 9));
    EXPECT_NE(c->getId(), image.getId());
    EXPECT_TRUE(image.sourceImage().isNull());
    EXPECT_EQ(firstBytes(c->sourceImage()), (std::vector<int>{5, 6, 7}));
}

class ImageMaskTest : public ImageTest {
protected:
    static DV_EntityContainer*& active() {
        static DV_EntityContainer* doc = nullptr;
        return doc;
    }
    void SetUp() override {
        ImageTest::SetUp();
        active() = &doc;
        DV_Image::hooks().activeDocument = [] { return active(); };
        auto* circle = new DV_Circle(&doc, DV_CircleData(DV_Vector(0.0, 0.0), 5.0));
        circle->setName("disc");
        doc.addEntity(circle);
    }
    DV_EntityContainer doc;
};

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

TEST_F(ImageMaskTest, PixelPositionsFollowTheRotation) {
    DV_Image image(nullptr, dataFor(20, 10));
    image.move(DV_Vector(100.0, 0.0));
    const DV_Image& self = image;
    EXPECT_EQ(self.toPixel(DV_Vector(90.0, 5.0), image), DV_Vector(0.0, 0.0));
    EXPECT_EQ(self.toPixel(DV_Vector(110.0, -5.0), image), DV_Vector(20.0, 10.0));

    // Turned by 90 degrees, the top-left corner of the picture still maps to pixel (0, 0).
    DV_Image unrotated(nullptr, image.getData());
    image.rotate(image.getInsertionPoint(), kPi / 2);
    const DV_Vector topLeft = image.getCorners()[0];
    EXPECT_EQ(topLeft, DV_Vector(95.0, -10.0));
    EXPECT_EQ(image.toPixel(topLeft, unrotated), DV_Vector(0.0, 0.0));
}

TEST_F(ImageTest, DrawPlacesThePictureByItsCentre) {
    DV_Image::hooks().qpainter = [](DV_Painter* p) { return reinterpret_cast<QPainter*>(p); };
    DV_Image::hooks().graphToScreenX = [](const DV_GraphicView*, double x) { return x; };
    DV_Image::hooks().graphToScreenY = [](const DV_GraphicView*, double y) { return 50.0 - y; };
    DV_Image::hooks().graphToScreenDX = [](const DV_GraphicView*, double d) { return d; };
    DV_Image::hooks().graphToScreenDY = [](const DV_GraphicView*, double d) { return d; };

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
    auto* view = reinterpret_cast<DV_GraphicView*>(&canvas); // only passed to the hooks
    image.draw(reinterpret_cast<DV_Painter*>(&painter), view, pattern);
    image.draw(nullptr, view, pattern); // nothing to draw with
    painter.end();
    // Screen centre (20, 30); 4 x 2 pixels around it.
    EXPECT_EQ(qRed(canvas.pixel(18, 29)), 0);
    EXPECT_EQ(qRed(canvas.pixel(21, 30)), 0);
    EXPECT_EQ(qRed(canvas.pixel(23, 30)), 255);
    EXPECT_EQ(qRed(canvas.pixel(20, 32)), 255);
}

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
