// Window filters and grey transforms of the pixel view, checked against a plain per-pixel
// computation of the same formulas (positions outside the picture count as 0).

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

#include "modules/raster/pixelview.h"

namespace {

// Five pixels wide, so the rows are padded in memory.
QImage filterPicture() {
    // Each byte is (x*53 + y*91 + x*y*7) mod 256, so neighbouring values differ unevenly; for
    // example (1,1) holds 53 + 91 + 7 = 151. Writing through scanLine skips the padding bytes at
    // the end of each five-byte row.
    QImage img(5, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            img.scanLine(y)[x] = uchar((x * 53 + y * 91 + x * y * 7) % 256);
    return img;
}

// Off-picture reads give 0, the same zero border the filters are expected to use; reads go through
// constScanLine, so row padding is never returned.
int at(const QImage& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return 0;
    return img.constScanLine(y)[x];
}

// Collects the k by k neighbourhood row by row around (x, y) with r = (k - 1) / 2, so k = 3 gives
// 9 values and k = 5 gives 25; positions outside the picture stay in as zeros, keeping the count
// at k*k even at corners.
std::vector<int> window(const QImage& img, int x, int y, int k) {
    std::vector<int> w;
    const int r = (k - 1) / 2;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            w.push_back(at(img, x + dx, y + dy));
    return w;
}

} // namespace

TEST(PixelViewFilters, MeanMedianAndGaussianMatchTheirFormulas) {
    QImage img = filterPicture();
    PixelView view(img);
    for (int k : {3, 5}) {
        const HeightMap mean = view.meanFilter(k);
        const HeightMap median = view.medianFilter(k);
        const HeightMap gauss = view.gaussianFilter(k, 1.5);
        ASSERT_EQ(mean.rows, 4);
        ASSERT_EQ(mean.cols, 5);
        const int r = (k - 1) / 2;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                std::vector<int> w = window(img, x, y, k);
                double sum = 0;
                for (int v : w)
                    sum += v / double(k * k);
                EXPECT_NEAR(mean.values[y * 5 + x], std::floor(sum), 1.0) << x << "," << y;
                std::sort(w.begin(), w.end());
                // The window size is odd, so index size/2 is the true middle: 4 of 9 or 12 of 25.
                // At corner (0,0) with k = 3, five of the nine values are off-picture zeros, so
                // the expected median there is 0.
                EXPECT_EQ(median.values[y * 5 + x], w[w.size() / 2]) << x << "," << y;
                double g = 0, total = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        // Weight is exp(-(dx² + dy²) / 4.5) for sigma 1.5: 1 at the centre, about
                        // 0.80 for a direct neighbour and 0.64 for a diagonal one.
                        const double wt = std::exp(-(dx * dx + dy * dy) / (2 * 1.5 * 1.5));
                        g += wt * at(img, x + dx, y + dy);
                        // Off-picture weights stay in the total, so near the border the zero
                        // pixels pull the average down instead of the weights being renormalised
                        // over inside pixels.
                        total += wt;
                    }
                EXPECT_NEAR(gauss.values[y * 5 + x], std::floor(g / total), 1.0) << x << "," << y;
            }
    }
}

TEST(PixelViewFilters, CombinationsStayWithinAByte) {
    QImage img(3, 1, QImage::Format_Grayscale8);
    img.scanLine(0)[0] = 10;
    img.scanLine(0)[1] = 200;
    img.scanLine(0)[2] = 100;
    HeightMap s(1, 3);
    s.values = {50, 100, 100};
    // Each operation works on its own copy; the view writes into the image it was built on, which
    // is why the copy is read afterwards.
    QImage sharp = img.copy();
    PixelView(sharp).sharpen(s);
    EXPECT_EQ(at(sharp, 0, 0), 0) << "2 x 10 - 50 is cut at 0";
    EXPECT_EQ(at(sharp, 1, 0), 255) << "2 x 200 - 100 is cut at 255";
    EXPECT_EQ(at(sharp, 2, 0), 100);
    QImage edge = img.copy();
    // subtract takes picture minus map, cut at 0: 10 - 50 gives 0 and 200 - 100 gives 100.
    PixelView(edge).subtract(s);
    EXPECT_EQ(at(edge, 0, 0), 0);
    EXPECT_EQ(at(edge, 1, 0), 100);
    QImage smooth = img.copy();
    // setFromHeightMap replaces each pixel with the map value.
    PixelView(smooth).setFromHeightMap(s);
    EXPECT_EQ(at(smooth, 0, 0), 50);
}

// (x1,y1) and (x2,y2) are the two bends of a line from (0,0) to (255,255); in is the pixel before
// contrast and out the pixel after.
struct ContrastCase {
    const char* name;
    int x1, y1, x2, y2;
    int in, out;
};

class PixelViewContrast : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(PixelViewContrast, PiecewiseLine) {
    const ContrastCase& c = GetParam();
    QImage img(1, 1, QImage::Format_Grayscale8);
    img.scanLine(0)[0] = uchar(c.in);
    PixelView(img).contrast(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(at(img, 0, 0), c.out);
}

// Worked cases: 50 on the first segment gives 50 * 40 / 100 = 20; a bend at x = 0 sends 0 to y1 =
// 30; with both bends at 100 the input 100 takes y1 = 40, not y2; a second bend at x = 255 sends
// 255 to its y2 = 128.
INSTANTIATE_TEST_SUITE_P(Section, PixelViewContrast,
                         ::testing::Values(ContrastCase{"firstSegment", 100, 40, 150, 210, 100, 40},
                                           ContrastCase{"middleSegment", 100, 40, 150, 210, 150, 210},
                                           ContrastCase{"lastSegment", 100, 40, 150, 210, 255, 255},
                                           ContrastCase{"truncated", 100, 40, 150, 210, 50, 20},
                                           ContrastCase{"emptyFirst", 0, 30, 150, 210, 0, 30},
                                           ContrastCase{"emptyMiddle", 100, 40, 100, 210, 100, 40},
                                           ContrastCase{"emptyLast", 0, 0, 255, 128, 255, 128}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PixelViewFilters, LogarithmAndGamma) {
    QImage img(2, 1, QImage::Format_Grayscale8);
    img.scanLine(0)[0] = 64;
    img.scanLine(0)[1] = 255;
    QImage lg = img.copy();
    PixelView(lg).logTransform(2);
    // With c = 2, 64 maps to ln(1 + 128/255) / ln 3 * 255, about 94, and 255 maps to ln 3 / ln 3 *
    // 255 = 255, so the top value is kept.
    EXPECT_EQ(at(lg, 0, 0), int(std::log(1 + 64 * 2 / 255.0) / std::log(3.0) * 255));
    EXPECT_EQ(at(lg, 1, 0), 255);
    QImage gm = img.copy();
    PixelView(gm).gamma(0.5);
    // Gamma 0.5 is a square root: sqrt(64/255) * 255 is about 127.75, truncated to 127.
    EXPECT_EQ(at(gm, 0, 0), int(std::pow(64 / 255.0, 0.5) * 255));
}
