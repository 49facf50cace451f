// Window filters and grey transforms of the pixel view.

#include "modules/raster/pixelview.h"

#include <algorithm>
#include <cmath>

#include "modules/raster/pararesult.h"

namespace {

// NaN and values at or below 0 give 0, and values of 255 or more give 255; the rest are truncated,
// so 12.9 becomes 12.
int toByte(double v) {
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return int(v);
}

// Runs rowJob for every row 0..rows-1 on worker threads and waits for all of them.
void forEachRow(int rows, const std::function<void(int)>& rowJob) {
    if (rows <= 0)
        return;
    // Each row is one index of a temporary runner. A timeout of 0 makes run wait until every row
    // is done, before the runner is destroyed.
    ParaResult runner(rows);
    runner.run(0, [&rowJob](int row, int, const std::atomic<bool>*) {
        rowJob(row);
        return true;
    });
}

} // namespace

HeightMap PixelView::meanFilter(int k) const {
    HeightMap out(m_height, m_width);
    if (isEmpty() || k < 1)
        return out;
    // r is the window half-width: k = 3 gives r = 1, covering offsets -1..1.
    const int r = (k - 1) / 2;
    const double w = 1.0 / (double(k) * k);
    // Each row job writes only its own row of out.values and only reads the view, so the workers
    // share no written data.
    forEachRow(m_height, [&](int y) {
        for (int x = 0; x < m_width; ++x) {
            double sum = 0.0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    sum += pixelAt(x + dx, y + dy) * w;
            out.values[std::size_t(y) * m_width + x] = int(sum);
        }
    });
    return out;
}

HeightMap PixelView::gaussianFilter(int k, double sigma) const {
    HeightMap out(m_height, m_width);
    if (isEmpty() || k < 1 || !(sigma > 0.0))
        return out;
    const int r = (k - 1) / 2;
    std::vector<double> weights;
    double total = 0.0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const double v = std::exp(-(dx * dx + dy * dy) / (2.0 * sigma * sigma));
            weights.push_back(v);
            total += v;
        }
    // Normalised to sum to 1, and stored in the same row-major order that the summing loop reads
    // them.
    for (double& v : weights)
        v /= total;
    forEachRow(m_height, [&](int y) {
        for (int x = 0; x < m_width; ++x) {
            double sum = 0.0;
            std::size_t i = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    sum += pixelAt(x + dx, y + dy) * weights[i++];
            out.values[std::size_t(y) * m_width + x] = int(sum);
        }
    });
    return out;
}

HeightMap PixelView::medianFilter(int k) const {
    HeightMap out(m_height, m_width);
    if (isEmpty() || k < 1)
        return out;
    const int r = (k - 1) / 2;
    forEachRow(m_height, [&](int y) {
        // Each row job keeps its own window because rows run on separate threads.
        std::vector<int> window;
        window.reserve(std::size_t(k) * k);
        for (int x = 0; x < m_width; ++x) {
            window.clear();
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    window.push_back(pixelAt(x + dx, y + dy));
            auto mid = window.begin() + window.size() / 2;
            // nth_element puts the middle value at mid without a full sort; for k = 3, mid is the
            // fifth smallest of nine.
            std::nth_element(window.begin(), mid, window.end());
            out.values[std::size_t(y) * m_width + x] = *mid;
        }
    });
    return out;
}

void PixelView::setFromHeightMap(const HeightMap& s) {
    forEachPixel([&](int i) { setPixel(i, toByte(s.at(i))); });
}

void PixelView::sharpen(const HeightMap& s) {
    forEachPixel([&](int i) { setPixel(i, toByte(2.0 * pixel(i) - s.at(i))); });
}

void PixelView::subtract(const HeightMap& s) {
    forEachPixel([&](int i) { setPixel(i, toByte(double(pixel(i)) - s.at(i))); });
}

void PixelView::logTransform(double c) {
    const double d = std::log(1.0 + c);
    // c = 0 gives d = 0, and c at or below -1 gives a non-finite d; either leaves the pixels
    // unchanged. Any accepted c maps 0 to 0 and 255 to 255.
    if (!(std::fabs(d) > 0.0) || !std::isfinite(d))
        return;
    forEachPixel([&](int i) { setPixel(i, toByte(std::log(1.0 + pixel(i) * c / 255.0) / d * 255.0)); });
}

void PixelView::gamma(double g) {
    // g = 1 leaves the grey unchanged; g below 1 brightens and g above 1 darkens.
    forEachPixel([&](int i) { setPixel(i, toByte(std::pow(pixel(i) / 255.0, g) * 255.0)); });
}

void PixelView::contrast(int x1, int y1, int x2, int y2) {
    forEachPixel([&](int i) {
        const int v = pixel(i);
        double out;
        // Example with (64, 32) and (192, 224): 32 gives 16, 128 gives 128, and 224 gives 239
        // after truncation.
        if (v <= x1)
            out = x1 > 0 ? double(v) * y1 / x1 : y1;
        else if (v <= x2)
            out = x2 > x1 ? y1 + double(v - x1) * (y2 - y1) / (x2 - x1) : y2;
        else
            out = x2 < 255 ? y2 + double(v - x2) * (255 - y2) / (255 - x2) : 255;
        setPixel(i, toByte(out));
    });
}
