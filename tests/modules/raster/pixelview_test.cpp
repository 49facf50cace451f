/*
 * Checks PixelView's pixel access and two-level conversions on Grayscale8 images that greyImage
 * builds from a row-major list and greyValues reads back through each scanline. Parameterised
 * dither cases run dither in a given mode and compare every byte; the other tests cover threshold
 * with and without keeping dark values, addressing across padded rows, 32-bit pixels, empty views,
 * a view over an OpenCV matrix and the order of forEachPixel. Each view is built on an image the
 * test owns and the image is read afterwards, so writes through the view land directly in it.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <opencv2/core/mat.hpp>

#include <vector>

#include "modules/raster/pixelview.h"

namespace {

// Values are read row-major at y*w + x, so the list needs at least w*h entries; the uchar cast
// keeps only the low eight bits.
QImage greyImage(int w, int h, const std::vector<int>& values) {
    QImage img(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.scanLine(y)[x] = uchar(values[std::size_t(y * w + x)]);
    return img;
}

// Reads width bytes of every scanline, so the result has exactly width*height entries and padding
// never enters a comparison.
std::vector<int> greyValues(const QImage& img) {
    std::vector<int> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.push_back(img.constScanLine(y)[x]);
    return out;
}

struct DitherCase {
    const char* name;
    int w, h, mode;
    std::vector<int> in, out;
};

class DitherTest : public ::testing::TestWithParam<DitherCase> {};

TEST_P(DitherTest, DiffusesToBlackAndWhite) {
    const DitherCase& c = GetParam();
    QImage img = greyImage(c.w, c.h, c.in);
    PixelView view(img);
    view.dither(c.mode);
    EXPECT_EQ(greyValues(img), c.out);
}

// The cases pin results rather than a formula: 128 turns white and 127 black; mode 8 gives the
// mirror of mode 0's pattern on the same row, white at index 2 instead of 1; mode 16 behaves like
// mode 0; pixels already 0 or 255 stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, DitherTest,
    ::testing::Values(
        DitherCase{"rowMode0", 4, 1, 0, {100, 100, 100, 100}, {0, 255, 0, 0}},
        DitherCase{"rowMode8RightToLeft", 4, 1, 8, {100, 100, 100, 100}, {0, 0, 255, 0}},
        DitherCase{"twoByTwo", 2, 2, 0, {100, 100, 100, 100}, {0, 255, 0, 255}},
        DitherCase{"pureBlackNeighbourKeepsItsValue", 4, 1, 0, {200, 100, 0, 100}, {255, 0, 0, 0}},
        DitherCase{"alreadyTwoLevel", 3, 2, 5, {0, 255, 0, 255, 255, 0}, {0, 255, 0, 255, 255, 0}},
        DitherCase{"midpointGoesWhite", 1, 1, 0, {128}, {255}},
        DitherCase{"belowMidpointGoesBlack", 1, 1, 0, {127}, {0}},
        // Odd width: Grayscale8 rows are padded to 4 bytes; the view must follow the lines.
        DitherCase{"paddedRows", 3, 2, 0, {255, 255, 255, 0, 0, 0}, {255, 255, 255, 0, 0, 0}},
        DitherCase{"modeWrapsAt16", 4, 1, 16, {100, 100, 100, 100}, {0, 255, 0, 0}}),
    [](const ::testing::TestParamInfo<DitherCase>& info) { return std::string(info.param.name); });

// Without the keep flag every value below 128 becomes 0; with it such values keep their grey, and
// only 128 and above turn 255.
TEST(PixelViewTest, ThresholdKeepsOrDropsDarkValues) {
    QImage a = greyImage(4, 1, {10, 127, 128, 250});
    PixelView(a).threshold(128, false);
    EXPECT_EQ(greyValues(a), (std::vector<int>{0, 0, 255, 255}));
    QImage b = greyImage(4, 1, {10, 127, 128, 250});
    PixelView(b).threshold(128, true);
    EXPECT_EQ(greyValues(b), (std::vector<int>{10, 127, 255, 255}));
}

// A three-byte row is padded in memory to four bytes by Qt. pixelAt(0,1) must return 4, linear
// index 8 means (2,2), and indices 9 and -1 or x = 3 read as 0 rather than reaching padding.
// setPixel(4, 300) stores 300 & 0xff = 44 at (1,1).
TEST(PixelViewTest, AddressingHonoursLinePadding) {
    QImage img = greyImage(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_GT(img.bytesPerLine(), 3);
    PixelView view(img);
    EXPECT_EQ(view.pixelAt(0, 1), 4);
    EXPECT_EQ(view.pixel(8), 9);
    EXPECT_EQ(view.pixel(9), 0);
    EXPECT_EQ(view.pixel(-1), 0);
    EXPECT_EQ(view.pixelAt(3, 0), 0);
    view.setPixelAt(3, 0, 77); // outside: nothing written
    view.setPixel(4, 300);     // low 8 bits
    EXPECT_EQ(img.constScanLine(1)[1], 300 & 0xff);
}

// Grey 200 lands in the first three bytes of the 32-bit pixel, and the fourth, holding 40 from the
// fill, is left alone; reading returns only the first byte, which for the untouched pixel still
// holds 30.
TEST(PixelViewTest, ThirtyTwoBitWritesGreyIntoThreeBytes) {
    QImage img(2, 1, QImage::Format_ARGB32);
    img.fill(qRgba(10, 20, 30, 40));
    PixelView view(img);
    EXPECT_EQ(view.bytesPerPixel(), 4);
    view.setPixelAt(1, 0, 200);
    const uchar* p = img.constScanLine(0) + 4;
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 200);
    EXPECT_EQ(p[2], 200);
    EXPECT_EQ(p[3], 40);
    EXPECT_EQ(view.pixelAt(0, 0), 30); // blue is the first byte
}

// A 1-bit image and a null image both give empty views; dither and threshold on an empty view are
// only expected to return.
TEST(PixelViewTest, ImagesBelowEightBitsAreEmptyViews) {
    QImage mono(8, 8, QImage::Format_Mono);
    mono.fill(0);
    PixelView view(mono);
    EXPECT_TRUE(view.isEmpty());
    view.dither(0);
    view.threshold(1, false);
    QImage none;
    EXPECT_TRUE(PixelView(none).isEmpty());
}

// The view also wraps an 8-bit single-channel matrix: its 3 columns become the width, and
// threshold at 100 turns the value 100 itself white, written into the matrix data.
TEST(PixelViewTest, ViewsAnOpenCvMatrix) {
    cv::Mat m(2, 3, CV_8UC1, cv::Scalar(100));
    PixelView view(m);
    EXPECT_EQ(view.width(), 3);
    EXPECT_EQ(view.height(), 2);
    view.threshold(100, false);
    EXPECT_EQ(m.at<uchar>(1, 2), 255);
}

// forEachPixel hands out linear indices 0..3 in order, and writes made with setPixel inside the
// callback stay in the image.
TEST(PixelViewTest, ForEachPixelVisitsInOrder) {
    QImage img = greyImage(2, 2, {0, 0, 0, 0});
    PixelView view(img);
    std::vector<int> order;
    view.forEachPixel([&](int i) {
        order.push_back(i);
        view.setPixel(i, i * 10);
    });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(greyValues(img), (std::vector<int>{0, 10, 20, 30}));
}

} // namespace
