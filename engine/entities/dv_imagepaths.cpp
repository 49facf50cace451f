/*
 * Turns an image entity's picture into marking geometry through three conversions that share one
 * pixel map. The colour scan walks an RGBA matrix column by column in alternating directions and
 * hands each accepted pixel to a callback with its nearest palette pen. The grey trace feeds a
 * prepared picture to RasterPathTracer and converts its polylines. The raster conversion scales
 * and dithers the file's picture and emits one point per dark grid cell. DV_ImagePixelMap places
 * pixel positions in the drawing, and DV_ImagePointMaker adds the power from a 256-entry grey
 * table in z. Every conversion stops as soon as its callback returns false.
 */
#include "engine/entities/dv_imagepaths.h"

#include <QImage>
#include <QPainter>

#include <opencv2/core/mat.hpp>

#include <cmath>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_image.h"
#include "modules/raster/pixelview.h"
#include "modules/raster/rasterpathtracer.h"

namespace {

// Stands for the distance from a missing previous point; whether it exceeds breakDistance decides
// if a point with no predecessor gets a break first.
constexpr double kUnsetDistance = DV_Tolerance::NoDistance;

// Copies each traced point with its z, so power carried in z by the point maker reaches the
// callback; the reserve avoids regrowth on long polylines.
DV_VectorSolutions toSolutions(const RasterPolyline& line) {
    DV_VectorSolutions out;
    out.getVector().reserve(line.size());
    for (const RasterPoint& p : line)
        out.push_back(DV_Vector(p.x, p.y, p.z));
    return out;
}

// White and opaque wherever the picture is not fully opaque: transparent parts are not marked.
void whitenTransparent(QImage& picture, int width, int height) {
    // Without an alpha channel no pixel can be partly transparent, so the picture is left as it
    // is.
    if (!picture.hasAlphaChannel())
        return;
    // Clamped to both the picture and the requested size, so the loops never read past the
    // picture's edge when it is smaller than asked.
    const int w = std::min(width, picture.width());
    const int h = std::min(height, picture.height());
    // Only the two 32-bit ARGB formats hold one QRgb per pixel in a scan line; every other format
    // goes through the slower pixelColor path.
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

// ---- pixel map ----

DV_ImagePixelMap::DV_ImagePixelMap(const DV_Vector& insertion, const DV_Vector& u,
                                   const DV_Vector& v, double width, double height) {
    // z of the cross product of u and v, which is negative for a left-handed frame: u = (1, 0), v
    // = (0, 1) gives 1, so rows run along -v; u = (-1, 0), v = (0, 1) gives -1, so rows run along
    // +v.
    const double handedness = u.x * v.y - u.y * v.x;
    m_column = DV_Vector(u.x, u.y, 0.0);
    // Row 0 at the +v edge; a mirrored (left-handed) frame is turned back, since the mirror
    // flags have already flipped the picture itself.
    m_row = handedness < 0.0 ? DV_Vector(v.x, v.y, 0.0) : DV_Vector(-v.x, -v.y, 0.0);
    // Backs off half the picture along both steps so the picture's centre lands on the insertion
    // point: width 100, height 50, column step (1, 0) and row step (0, -1) give origin = insertion
    // + (-50, 25).
    m_origin = insertion - m_column * (width / 2.0) - m_row * (height / 2.0);
    m_origin.z = insertion.z;
}

DV_Vector DV_ImagePixelMap::toDrawing(double column, double row) const {
    DV_Vector p = m_origin + m_column * column + m_row * row;
    p.z = m_origin.z;
    return p;
}

DV_Vector DV_ImagePixelMap::toPixel(const DV_Vector& point) const {
    // Determinant of the 2x2 matrix whose columns are the column and row steps; Cramer's rule
    // below solves origin + column*a + row*b = point for (a, b).
    const double det = m_column.x * m_row.y - m_column.y * m_row.x;
    // Parallel or zero-length steps cannot be inverted, so an invalid vector is returned, as it is
    // for an invalid input point.
    if (!point.valid || std::fabs(det) < DV_Tolerance::Squared)
        return DV_Vector(false);
    const double dx = point.x - m_origin.x;
    const double dy = point.y - m_origin.y;
    return DV_Vector((dx * m_row.y - dy * m_row.x) / det, (m_column.x * dy - m_column.y * dx) / det);
}

// ---- point maker ----

DV_ImagePointMaker::DV_ImagePointMaker(const DV_Image& image, const DV_ImagePowerTable& table)
    : DV_ImagePointMaker(image.pixelMap(), table,
                         image.getData().markMethod == 0 || image.getData().markMethod == 3) {}

DV_ImagePointMaker::DV_ImagePointMaker(const DV_ImagePixelMap& map,
                                       const DV_ImagePowerTable& table, bool powerInZ)
    : m_map(map), m_power(table), m_powerInZ(powerInZ) {}

DV_Vector DV_ImagePointMaker::operator()(const QPointF& pixel, int grey) const {
    // The half pixel puts tracer position (i, j) on the centre of pixel (i, j) rather than on its
    // corner.
    DV_Vector p = m_map.toDrawing(pixel.x() + 0.5, pixel.y() + 0.5);
    // Clamped so the grey always indexes the 256-entry table: -3 reads entry 0 and 300 reads entry
    // 255.
    const int g = grey < 0 ? 0 : (grey > 255 ? 255 : grey);
    // Without power in z, points lie at z = 0 rather than on the insertion plane.
    p.z = m_powerInZ ? m_power[std::size_t(g)] : 0.0;
    return p;
}

// ---- palette ----

double DV_Image::colorDistance(const QColor& a, const QColor& b) {
    // Plain Euclidean distance in RGB; alpha is ignored, so colours that differ only in
    // transparency count as equal.
    const double db = a.blue() - b.blue();
    const double dg = a.green() - b.green();
    const double dr = a.red() - b.red();
    return std::sqrt(db * db + dg * dg + dr * dr);
}

// With no image it returns 0 and leaves out untouched; otherwise it returns the index of the
// closest of the first paletteSize entries and copies that entry into out.
int DV_Image::nearestPaletteColor(const DV_Image* image, const QColor& colour, QColor& out) {
    if (!image)
        return 0;
    // Above any RGB distance (at most about 441.7), so the first palette entry always becomes the
    // first best.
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

// Every pixel is accepted without an image. The limits are inclusive and all three channels must
// meet them: with darkLimit 20, (20, 20, 20) is dropped but (21, 20, 20) is kept.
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
    // The at<cv::Vec4b> reads below assume a 2-D matrix of four 8-bit channels, so any other
    // layout is refused before the loop.
    if (matrix.type() != CV_8UC4 || matrix.dims != 2) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Image::toScanSegments: colour matrix is not 8-bit RGBA");
        return;
    }
    const int rows = matrix.rows;
    const int cols = matrix.cols;
    // The matrix is laid over the picture as the picture is drawn. It holds the picture the
    // way the file does, so the mirror flags that flipped the drawn picture flip it too.
    const DV_ImagePixelMap map = image->pixelMap(cols, rows);
    const bool flipColumns = image->data.isMirrorX;
    const bool flipRows = image->data.isMirrorY;
    // The pixel size comes from the length of v and is sent with every point and break.
    const double s = image->data.vVector.magnitude();
    // A step longer than one and a half pixels counts as a gap, e.g. over 1.5 for a v of length 1,
    // and is preceded by a break.
    const double breakDistance = 1.5 * s;

    // The sweep direction alternates so the head snakes from column to column instead of returning
    // to row 0; extra passes flip it as well.
    bool descending = false;
    bool firstPoint = true;
    DV_Vector previous(false);
    std::vector<DV_ImageScanRecord> records;

    // False when the callback refused the point: the scan ends.
    auto emitPoint = [&](const DV_Vector& p, std::int8_t pen, bool ascendingPixelPass) {
        // Only the scan's very first point, when it comes in an ascending column pass, skips the
        // break test; every later point is measured against the previous one.
        if (firstPoint && ascendingPixelPass) {
            firstPoint = false;
        } else {
            const double d = previous.valid ? previous.distanceTo(p) : kUnsetDistance;
            // A break goes out as its own callback whose result is ignored; only refusing a real
            // point ends the scan.
            if (d > breakDistance)
                callback(DV_VectorSolutions{DV_Vector(0.0, 0.0, 0.0)}, 0, s, true);
        }
        const bool goOn = callback(DV_VectorSolutions{p}, pen, s, false);
        previous = p;
        return goOn;
    };

    for (int c = 0; c < cols; ++c) {
        records.clear();
        const bool ascending = !descending;
        for (int i = 0; i < rows; ++i) {
            // In a descending column the row index runs from rows - 1 down to 0.
            const int r = ascending ? i : rows - 1 - i;
            const cv::Vec4b px = matrix.at<cv::Vec4b>(r, c);
            // Channels are taken in matrix order as red, green, blue and alpha, both here and for
            // the palette colour below.
            if (!acceptsPixel(image, px[0], px[1], px[2], px[3]))
                continue;
            QColor nearest;
            const int k = nearestPaletteColor(image, QColor(px[0], px[1], px[2], px[3]), nearest);
            // The palette entry's pass count says how often the pixel is marked; one mark goes out
            // now, so a count of 3 leaves 2 for the extra passes.
            const int passes = image->m_passCounts[std::size_t(k)];
            // The mirror flags flip the matrix indices rather than the map, as they flip the drawn
            // picture.
            const DV_Vector p = map.pixelCentre(flipColumns ? cols - 1 - c : c,
                                                flipRows ? rows - 1 - r : r);
            if (passes > 1)
                records.push_back({passes - 1, std::int8_t(k), p});
            if (!emitPoint(p, std::int8_t(k), ascending))
                return;
        }
        // One flip per column, so the next column starts at the end where this one stopped.
        if (rows > 0)
            descending = !descending;

        // Back-and-forth passes over the pixels whose colour asks for more.
        std::size_t left = records.size();
        // The first extra pass walks the records from last to first, back along the column just
        // scanned, and each further pass reverses.
        bool backwards = true;
        // left counts records that still owe marks: records owing 2 and 1 take two passes, the
        // second touching only the one that owed 2.
        while (left > 0) {
            const std::size_t n = records.size();
            for (std::size_t j = 0; j < n && left > 0; ++j) {
                DV_ImageScanRecord& rec = records[backwards ? n - 1 - j : j];
                if (rec.remaining <= 0)
                    continue;
                // Extra marks pass false for ascending, so each one is measured against the
                // previous point and may get a break.
                if (!emitPoint(rec.point, rec.pen, false))
                    return;
                if (--rec.remaining == 0)
                    --left;
            }
            // descending also flips on every extra pass, so the next column's direction depends on
            // how many extra passes ran.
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
        // Built afresh: a preview left by an earlier draw may predate a mirror, a move or a
        // change of the mask outlines, and the mark must match what is shown now.
        const QImage masked = maskedImage(sourceImage());
        if (!masked.isNull()) {
            // Masked-out parts end up white on the composited picture, and the tracer marks only
            // dark pixels.
            QImage preview(masked.size(), QImage::Format_RGB32);
            preview.fill(Qt::white);
            QPainter painter(&preview);
            painter.drawImage(0, 0, masked);
            painter.end();
            // The fresh picture replaces the stored preview, so the display and the mark stay
            // alike.
            setPreview(preview);
            picture = preview;
        }
    }
    // Indexed pictures and pictures below 8 bits become 8-bit grey; a null picture from a failed
    // mask passes through untouched.
    if (picture.format() == QImage::Format_Indexed8 || (!picture.isNull() && picture.depth() < 8))
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    // Runs last, so any transparency still present after conversion becomes white and is not
    // marked.
    whitenTransparent(picture, getWidth(), getHeight());
    return picture;
}

void DV_Image::traceForMarking(DV_Image* image, DV_ImageTraceCallback callback,
                               bool stopWithMarkThread) {
    if (!image || !callback)
        return;
    // Power for all 256 grey levels is read from the system once here rather than per point.
    DV_ImagePowerTable power{};
    DV_System* system = DV_System::instance();
    for (int g = 0; g < 256; ++g)
        power[std::size_t(g)] = system->imageColorPowerTable(g);

    const QImage picture = image->pictureForTrace();
    RasterPathTracer tracer(&picture, true); // dark pixels are the marks
    // Degrees become radians; on a false return nothing is traced.
    if (!tracer.setScanAngle(image->data.angle / 180.0 * DV_Math::Pi, false)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Image::traceForMarking: picture of %d x %d pixels is "
                                    "too large to trace",
                                    picture.width(), picture.height());
        return;
    }
    const int markMethod = image->data.markMethod;
    // The map is sized from the picture actually traced, so the tracer's positions fall on its
    // pixels.
    const DV_ImagePointMaker maker(image->pixelMap(picture.width(), picture.height()), power,
                                   markMethod == 0 || markMethod == 3);
    // Mark method 3 passes -1 in place of the hatch method.
    const int scanPattern = markMethod == 3 ? -1 : image->data.hatchMethod;

    // With stopWithMarkThread the tracer gets a check on whether the mark thread is still active;
    // otherwise the function stays empty.
    RasterPathTracer::KeepGoing keepGoing;
    if (stopWithMarkThread)
        keepGoing = [] { return hooks()->markThreadActive(); };

    tracer.traceImage(
        markMethod, scanPattern,
        [&callback](const RasterPolyline& line) { return callback(toSolutions(line)); },
        [&maker](const QPointF& pixel, int grey) {
            // Power rides in z of the RasterPoint and toSolutions carries it back into a
            // DV_Vector.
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
    // Written as !(spacing > 0) so NaN is refused along with zero, negative and infinite spacing.
    if (!(spacing > 0.0) || !std::isfinite(spacing)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Image::rasterToPoints: unusable spacing %g", spacing);
        return;
    }
    QImage picture;
    if (!readPicture(resolvedFile(), picture))
        return;
    // Grid size in points is the drawing length (pixel count times step length) over the spacing:
    // size.x 200, |u| 0.1 and spacing 0.5 give 40 columns.
    const double su = data.uVector.magnitude();
    const double sv = data.vVector.magnitude();
    const double colsD = su * data.size.x / spacing;
    const double rowsD = sv * data.size.y / spacing;
    // Refuses grids under one point per side or above maxPixels; the test runs in double, so a
    // huge grid cannot overflow int first.
    if (!(colsD >= 1.0 && rowsD >= 1.0) || colsD * rowsD > double(maxPixels)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Image::rasterToPoints: grid of %g x %g points refused",
                                    colsD, rowsD);
        return;
    }
    // Truncates, so 40.9 becomes 40 columns; because the grid is centred, the leftover fraction is
    // split as a margin on both sides.
    const int cols = int(colsD);
    const int rows = int(rowsD);
    // The picture is stretched to exactly one pixel per grid cell, ignoring aspect ratio, and made
    // 8-bit grey.
    picture = picture.scaled(cols, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_Grayscale8, Qt::MonoOnly);
    if (picture.isNull())
        return;
    if (invert)
        picture.invertPixels(QImage::InvertRgb);
    // mirrored(horizontal, vertical) applies both flags in one call.
    if (data.isMirrorX)
        picture = picture.mirrored(true, data.isMirrorY);
    else if (data.isMirrorY)
        picture = picture.mirrored(false, true);

    PixelView view(picture);
    if (data.minMarkGreyValue > 0)
        view.threshold(255 - data.minMarkGreyValue, true);
    view.dither(mode);

    // Each point marks the middle of its grid cell, laid over the picture as it is drawn; the
    // grid is centred on the picture's centre.
    const DV_ImagePixelMap map = pixelMap();
    // The grid is centred on the middle of the image's own pixel size, and spacing / su turns
    // drawing spacing back into image pixels: with spacing 0.5, su 0.1 and 40 columns, column 0
    // lies at midX - 19.5 * 5 = midX - 97.5.
    const double midX = getWidth() / 2.0;
    const double midY = getHeight() / 2.0;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            // Only pixels that are 0 after thresholding and dithering become points.
            if (picture.constScanLine(i)[j] != 0)
                continue;
            const DV_Vector p = map.toDrawing(midX + (j + 0.5 - cols * 0.5) * spacing / su,
                                              midY + (i + 0.5 - rows * 0.5) * spacing / sv);
            if (!callback(DV_VectorSolutions{p}))
                return;
        }
}
