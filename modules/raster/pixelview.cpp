/*
 * Wraps the pixel bytes of a QImage or an 8-bit OpenCV matrix so grey values can be read and
 * written by position or by flat index y * width + x. Every access goes through address(), which
 * returns null outside the view. The index calls and forEachPixel build on the position calls.
 * threshold and dither rewrite the bytes in place; dither hands each pixel's quantisation error to
 * up to four neighbours ahead of the scan.
 */
#include "modules/raster/pixelview.h"

#include <QImage>

#include <opencv2/core/mat.hpp>

PixelView::PixelView(QImage& image) {
    // depth() gives bits per pixel, so a 1-bit image gives 0 here and leaves an empty view with
    // null data.
    const int bpp = image.depth() / 8;
    if (image.isNull() || bpp <= 0)
        return;
    m_data = image.bits();
    m_width = image.width();
    m_height = image.height();
    m_bytesPerPixel = bpp;
    m_bytesPerLine = image.bytesPerLine();
}

PixelView::PixelView(cv::Mat& matrix) {
    if (matrix.empty() || matrix.depth() != CV_8U || matrix.dims != 2)
        return;
    m_data = matrix.data;
    m_width = matrix.cols;
    m_height = matrix.rows;
    m_bytesPerPixel = matrix.channels();
    // step[0] is the real row length in bytes, which may exceed cols times channels.
    m_bytesPerLine = int(matrix.step[0]);
}

unsigned char* PixelView::address(int x, int y) const {
    if (!m_data || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return nullptr;
    // ptrdiff_t keeps the row offset from overflowing int on large images.
    return m_data + std::ptrdiff_t(y) * m_bytesPerLine + std::ptrdiff_t(x) * m_bytesPerPixel;
}

int PixelView::pixel(int index) const {
    if (index < 0 || m_width <= 0)
        return 0;
    // Example: width 10 and index 23 read (3, 2); an index past the last row falls outside and
    // reads 0.
    return pixelAt(index % m_width, index / m_width);
}

int PixelView::pixelAt(int x, int y) const {
    const unsigned char* p = address(x, y);
    return p ? *p : 0;
}

void PixelView::setPixel(int index, int v) {
    if (index < 0 || m_width <= 0)
        return;
    setPixelAt(index % m_width, index / m_width, v);
}

void PixelView::setPixelAt(int x, int y, int v) {
    unsigned char* p = address(x, y);
    if (!p)
        return;
    const auto b = static_cast<unsigned char>(v & 0xff);
    p[0] = b;
    // Only 4-byte pixels also get bytes 1 and 2; other pixel sizes change byte 0 alone.
    if (m_bytesPerPixel == 4) {
        p[1] = b;
        p[2] = b;
    }
}

void PixelView::forEachPixel(const PixelOp& op) {
    if (isEmpty() || !op)
        return;
    // long long keeps width * height from overflowing int; indices go in order on the calling
    // thread.
    const long long n = static_cast<long long>(m_width) * m_height;
    for (long long i = 0; i < n; ++i)
        op(int(i));
}

void PixelView::threshold(int t, bool keep) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const int v = pixelAt(x, y);
            // With t = 128 and keep false, 127 becomes 0 and 128 becomes 255.
            setPixelAt(x, y, v >= t ? 255 : (keep ? v : 0));
        }
}

void PixelView::dither(int mode) {
    if (isEmpty())
        return;
    // Weights of N1 (next in row), N2 (ahead, next row), N3 (below), N4 (behind, next row).
    static const double weights[4][4] = {
        {7.0 / 16, 1.0 / 16, 5.0 / 16, 3.0 / 16},
        {7.0 / 16, 3.0 / 16, 5.0 / 16, 1.0 / 16},
        {5.0 / 16, 1.0 / 16, 7.0 / 16, 3.0 / 16},
        {5.0 / 16, 3.0 / 16, 7.0 / 16, 1.0 / 16},
    };
    const int m = mode & 15;
    // Example: mode 13 (binary 1101) scans bottom-up and right-to-left with weight set 1.
    const bool bottomUp = ((m / 4) % 2) == 1;
    const bool rightToLeft = m >= 8;
    const double* w = weights[m % 4];
    const int dy = bottomUp ? -1 : 1;
    const int dx = rightToLeft ? -1 : 1;

    for (int row = 0; row < m_height; ++row) {
        const int y = bottomUp ? m_height - 1 - row : row;
        long long e = 0; // error still to hand on in this row
        for (int col = 0; col < m_width; ++col) {
            const int x = rightToLeft ? m_width - 1 - col : col;
            const int v = pixelAt(x, y);
            const int o = v < 128 ? 0 : 255;
            setPixelAt(x, y, o);
            // e adds this pixel's error to whatever the previous pixel could not place; v = 200
            // gives o = 255 and adds -55.
            e += v - o;
            if (e == 0)
                continue;
            const int nx[4] = {x + dx, x + dx, x, x - dx};
            const int ny[4] = {y, y + dy, y + dy, y + dy};
            long long carry = 0;
            long long given = 0;
            for (int k = 0; k < 4; ++k) {
                unsigned char* p = address(nx[k], ny[k]);
                if (!p)
                    continue;
                // Truncation toward zero: negative parts round differently from positive.
                const long long part = static_cast<long long>(double(e) * w[k] + 0.499999);
                // given sums the parts handed out: e = 100 with weight 7/16 hands on 44, and e =
                // -100 hands on -43. Neighbours off the view receive nothing, so their share stays
                // in e.
                given += part;
                const int c = p[0];
                const long long t = c + part + carry;
                const long long clamped = t < 0 ? 0 : (t > 255 ? 255 : t);
                if (c != 0 && c != 255)
                    setPixelAt(nx[k], ny[k], int(clamped));
                // Whatever did not fit 0..255 at this neighbour is passed to the next one as
                // carry.
                carry = t - clamped;
            }
            // The carry left after the last neighbour, plus the shares never handed out, stay in e
            // for the next pixel; e starts again at 0 on each row.
            e = e + carry - given;
        }
    }
}
