#pragma once
// A light, non-owning view of the 8-bit grey of an image (a QImage or an OpenCV matrix).
// Reads the first byte of a pixel; writes the grey into the first byte, and for 4-byte
// pixels into the first three (blue, green, red of a 32-bit image), leaving the fourth.
// The image must outlive the view and must not be reallocated while the view is used.

#include <functional>

#include "modules/raster/heightmap.h"

class QImage;
namespace cv {
class Mat;
}

class PixelView {
public:
    // Called with one pixel index i = y * width + x.
    using PixelOp = std::function<void(int index)>;

    // Detaches a shared QImage (QImage::bits). Images with less than 8 bits per pixel give
    // an empty view: their pixels are not bytes.
    explicit PixelView(QImage& image);
    // 8-bit matrices; bytes per pixel = the channel count.
    explicit PixelView(cv::Mat& matrix);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int bytesPerPixel() const { return m_bytesPerPixel; }
    bool isEmpty() const { return m_width <= 0 || m_height <= 0; }

    // 0 outside the view.
    int pixel(int index) const;
    int pixelAt(int x, int y) const;
    // Nothing outside the view; stores the low 8 bits of v.
    void setPixel(int index, int v);
    void setPixelAt(int x, int y, int v);

    void forEachPixel(const PixelOp& op);

    // Values at or above t become 255; the others stay (keep) or become 0.
    void threshold(int t, bool keep);

    // ---- window filters: a height map of the view's size, each cell the function of the
    // k by k window centred on the pixel (positions outside the view count as 0). Rows run
    // in parallel on worker threads; the call returns when all are done.
    HeightMap meanFilter(int k) const;
    HeightMap gaussianFilter(int k, double sigma) const;
    HeightMap medianFilter(int k) const;

    // ---- per-pixel transforms; every result is truncated and kept within 0..255 ----
    void setFromHeightMap(const HeightMap& s); // v = s
    void sharpen(const HeightMap& s);          // v = 2v - s
    void subtract(const HeightMap& s);         // v = v - s
    void logTransform(double c);               // log(1 + v c / 255) / log(1 + c) * 255
    void gamma(double g);                      // (v / 255)^g * 255
    // Piecewise linear through (0, 0), (x1, y1), (x2, y2), (255, 255); a segment of no
    // width gives its end value.
    void contrast(int x1, int y1, int x2, int y2);

    // Error diffusion to 0 and 255 (threshold 128). mode & 15 picks the scan order and the
    // weights: rows bottom-up when bit 2 is set, pixels right-to-left when bit 3 is set,
    // weight set by the low two bits. Pure black and white neighbours take no error.
    void dither(int mode);

private:
    unsigned char* address(int x, int y) const;

    unsigned char* m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerPixel = 0;
    int m_bytesPerLine = 0; // honoured so that padded rows (odd widths) read right
};
