#include "engine/entities/dv_imagepaths.h"

#include <QImage>
#include <QPainter>

#include <opencv2/core/mat.hpp>

#include <cmath>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_image.h"
#include "modules/raster/pixelview.h"
#include "modules/raster/rasterpathtracer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUnsetDistance = 1e10;

DV_VectorSolutions toSolutions(const RasterPolyline& line) {
    DV_VectorSolutions out;
    out.getVector().reserve(line.size());
    for (const RasterPoint& p : line)
        out.push_back(DV_Vector(p.x, p.y, p.z));
    return out;
}

// White and opaque wherever the picture is not fully opaque: transparent parts are not marked.
void whitenTransparent(QImage& picture, int width, int height) {
    if (!picture.hasAlphaChannel())
        return;
    const int w = std::min(width, picture.width());
    const int h = std::min(height, picture.height());
    const bool direct = picture.format() == QImage::Format_ARGB32 ||
                        picture.format() == QImage::Format_ARGB32_Premultiplied;
    for (int y = 0; y < h; ++y) {
        if (direct) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(line[x]) < 255)
                    line[x] = qRgba(255, 255, 255, 255);
        } else {
            for (int x = 0; x < w; ++x)
                if (picture.pixelColor(x, y).alpha() < 255)
                    picture.setPixelColor(x, y, QColor(Qt::white));
        }
    }
}

} // namespace

// ---- point maker ----

DV_ImagePointMaker::DV_ImagePointMaker(const DV_Image& image, const DV_ImagePowerTable& table)
    : m_insertion(image.getInsertionPoint()),
      m_u(image.getUVector()),
      m_v(image.getVVector()),
      m_halfWidth(image.getWidth() / 2.0),
      m_halfHeight(image.getHeight() / 2.0),
      m_power(table),
      m_powerInZ(image.getData().markMethod == 0 || image.getData().markMethod == 3) {}

DV_Vector DV_ImagePointMaker::operator()(const QPointF& pixel, int grey) const {
    DV_Vector p = m_insertion + m_u * (pixel.x() - m_halfWidth) + m_v * (m_halfHeight - pixel.y());
    const int g = grey < 0 ? 0 : (grey > 255 ? 255 : grey);
    p.z = m_powerInZ ? m_power[std::size_t(g)] : 0.0;
    return p;
}

// ---- palette ----

double DV_Image::colorDistance(const QColor& a, const QColor& b) {
    const double db = a.blue() - b.blue();
    const double dg = a.green() - b.green();
    const double dr = a.red() - b.red();
    return std::sqrt(db * db + dg * dg + dr * dr);
}

int DV_Image::nearestPaletteColor(const DV_Image* image, const QColor& colour, QColor& out) {
    if (!image)
        return 0;
    double best = 1000000.0;
    int index = 0;
    for (int k = 0; k < paletteSize; ++k) {
        const double d = colorDistance(colour, image->m_palette[std::size_t(k)]);
        if (d < best) { // ties keep the lower index
            best = d;
            index = k;
        }
    }
    out = image->m_palette[std::size_t(index)];
    return index;
}

bool DV_Image::acceptsPixel(const DV_Image* image, int red, int green, int blue, int alpha) {
    if (!image)
        return true;
    const DV_ImagePixelFilter& f = image->m_filter;
    if (f.skipDark && red <= f.darkLimit && green <= f.darkLimit && blue <= f.darkLimit)
        return false;
    if (f.skipLight && red >= f.lightLimit && green >= f.lightLimit && blue >= f.lightLimit)
        return false;
    if (f.skipTransparent && alpha <= f.alphaLimit)
        return false;
    return true;
}

// ---- colour scan ----

void DV_Image::toScanSegments(const DV_Image* image, DV_ImageScanCallback callback) {
    if (!image || !callback)
        return;
    const cv::Mat matrix = image->m_colorMatrix; // shares the pixels, survives a refill
    if (matrix.empty())
        return;
    if (matrix.type() != CV_8UC4 || matrix.dims != 2) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Image::toScanSegments: colour matrix is not 8-bit RGBA");
        return;
    }
    const int rows = matrix.rows;
    const int cols = matrix.cols;
    const DV_Vector u = image->data.uVector;
    const DV_Vector v = image->data.vVector;
    const double s = v.magnitude();
    const double breakDistance = 1.5 * s;

    bool descending = false;
    bool firstPoint = true;
    DV_Vector previous(false);
    std::vector<DV_ImageScanRecord> records;

    // False when the callback refused the point: the scan ends.
    auto emitPoint = [&](const DV_Vector& p, std::int8_t pen, bool ascendingPixelPass) {
        if (firstPoint && ascendingPixelPass) {
            firstPoint = false;
        } else {
            const double d = previous.valid ? previous.distanceTo(p) : kUnsetDistance;
            if (d > breakDistance)
                callback(DV_VectorSolutions{DV_Vector(0.0, 0.0, 0.0)}, 0, s, true);
        }
        const bool goOn = callback(DV_VectorSolutions{p}, pen, s, false);
        previous = p;
        return goOn;
    };

    for (int c = 0; c < cols; ++c) {
        records.clear();
        const DV_Vector origin = image->data.insertionPoint + u * double(c);
        const bool ascending = !descending;
        for (int i = 0; i < rows; ++i) {
            const int r = ascending ? i : rows - 1 - i;
            const cv::Vec4b px = matrix.at<cv::Vec4b>(r, c);
            if (!acceptsPixel(image, px[0], px[1], px[2], px[3]))
                continue;
            QColor nearest;
            const int k = nearestPaletteColor(image, QColor(px[0], px[1], px[2], px[3]), nearest);
            const int passes = image->m_passCounts[std::size_t(k)];
            const DV_Vector p = origin + v * double(r);
            if (passes > 1)
                records.push_back({passes - 1, std::int8_t(k), p});
            if (!emitPoint(p, std::int8_t(k), ascending))
                return;
        }
        if (rows > 0)
            descending = !descending;

        // Back-and-forth passes over the pixels whose colour asks for more.
        std::size_t left = records.size();
        bool backwards = true;
        while (left > 0) {
            const std::size_t n = records.size();
            for (std::size_t j = 0; j < n && left > 0; ++j) {
                DV_ImageScanRecord& rec = records[backwards ? n - 1 - j : j];
                if (rec.remaining <= 0)
                    continue;
                if (!emitPoint(rec.point, rec.pen, false))
                    return;
                if (--rec.remaining == 0)
                    --left;
            }
            descending = !descending;
            backwards = !backwards;
        }
    }
}

// ---- grey trace ----

QImage DV_Image::pictureForTrace() {
    QImage picture;
    if (!data.masked) {
        picture = sourceImage();
    } else {
        picture = previewImage();
        if (picture.isNull()) {
            const QImage masked = maskedImage(sourceImage());
            if (!masked.isNull()) {
                QImage preview(masked.size(), QImage::Format_RGB32);
                preview.fill(Qt::white);
                QPainter painter(&preview);
                painter.drawImage(0, 0, masked);
                painter.end();
                setPreview(preview);
                picture = preview;
            }
        }
    }
    if (picture.format() == QImage::Format_Indexed8 || (!picture.isNull() && picture.depth() < 8))
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    whitenTransparent(picture, getWidth(), getHeight());
    return picture;
}

void DV_Image::traceForMarking(DV_Image* image, DV_ImageTraceCallback callback,
                               bool stopWithMarkThread) {
    if (!image || !callback)
        return;
    DV_ImagePowerTable power{};
    DV_System* system = DV_System::instance();
    for (int g = 0; g < 256; ++g)
        power[std::size_t(g)] = system->imageColorPowerTable(g);

    const QImage picture = image->pictureForTrace();
    RasterPathTracer tracer(&picture, true); // dark pixels are the marks
    if (!tracer.setScanAngle(image->data.angle / 180.0 * kPi, false)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Image::traceForMarking: picture of %d x %d pixels is "
                                    "too large to trace",
                                    picture.width(), picture.height());
        return;
    }
    const DV_ImagePointMaker maker(*image, power);
    const int markMethod = image->data.markMethod;
    const int scanPattern = markMethod == 3 ? -1 : image->data.hatchMethod;

    RasterPathTracer::KeepGoing keepGoing;
    if (stopWithMarkThread && hooks().markThreadActive)
        keepGoing = [] { return hooks().markThreadActive(); };

    tracer.traceImage(
        markMethod, scanPattern,
        [&callback](const RasterPolyline& line) { return callback(toSolutions(line)); },
        [&maker](const QPointF& pixel, int grey) {
            const DV_Vector p = maker(pixel, grey);
            return RasterPoint{p.x, p.y, p.z};
        },
        keepGoing);
}

// ---- raster points ----

void DV_Image::rasterToPoints(double spacing, int mode, bool invert,
                              DV_ImageTraceCallback callback) const {
    if (!callback)
        return;
    if (!(spacing > 0.0) || !std::isfinite(spacing)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Image::rasterToPoints: unusable spacing %g", spacing);
        return;
    }
    QImage picture;
    if (data.file.isEmpty() || !picture.load(data.file))
        return;
    const double colsD = data.uVector.magnitude() * data.size.x / spacing;
    const double rowsD = data.vVector.magnitude() * data.size.y / spacing;
    if (!(colsD >= 1.0 && rowsD >= 1.0) || colsD * rowsD > double(maxPixels)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Image::rasterToPoints: grid of %g x %g points refused",
                                    colsD, rowsD);
        return;
    }
    const int cols = int(colsD);
    const int rows = int(rowsD);
    picture = picture.scaled(cols, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_Grayscale8, Qt::MonoOnly);
    if (picture.isNull())
        return;
    if (invert)
        picture.invertPixels(QImage::InvertRgb);
    if (data.isMirrorX)
        picture = picture.mirrored(true, data.isMirrorY);
    else if (data.isMirrorY)
        picture = picture.mirrored(false, true);

    PixelView view(picture);
    if (data.minMarkGreyValue > 0)
        view.threshold(255 - data.minMarkGreyValue, true);
    view.dither(mode);

    const DV_Vector& ins = data.insertionPoint;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            if (picture.constScanLine(i)[j] != 0)
                continue;
            const DV_Vector p(ins.x + (j - cols * 0.5) * spacing, ins.y + (rows * 0.5 - i) * spacing,
                              ins.z);
            if (!callback(DV_VectorSolutions{p}))
                return;
        }
}
