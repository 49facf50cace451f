/*
 * Implements a raster picture entity placed in the drawing by its centre, two per-pixel step
 * vectors u and v, and a size in pixels, from which the corners, bounds, snapping and hit tests
 * follow. Geometric transforms change u and v. When a change reverses their handedness, the mirror
 * flag is toggled and the picture is either reprocessed from its file or flipped in memory.
 * Pictures are found beside the drawing, read with a size check, scaled, inverted, mirrored and
 * thresholded or dithered, then swapped into the source image under a mutex that marking threads
 * also take. Drawing maps the pixel grid onto the screen through three points and can cut the
 * picture to the outlines of named entities, storing the result on white as the preview.
 */
#include "engine/entities/dv_image.h"

#include <QBrush>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"
#include "modules/raster/pixelview.h"

namespace {

// Rotations smaller than this are ignored by rotate, so u, v and the accumulated rotation stay as
// they are.
constexpr double kNoAngle = DV_Tolerance::Length;
// Step of the outline sampling of mask entities other than polylines and circles.
constexpr double kMaskSampleStep = 0.1;
// Used when a picture states no resolution: 96 dots per inch.
constexpr int kDefaultDotsPerMeter = 3780;

// One format for pictures whose pixels are not grey bytes, as smooth scaling would make it.
void makeByteFormat(QImage& picture) {
    if (picture.isNull())
        return;
    // Only indexed pictures and those below 8 bits per pixel are converted, e.g. a 1-bit scan
    // becomes RGB32, or premultiplied ARGB32 if it has alpha; an 8-bit grey picture is left alone.
    if (picture.format() == QImage::Format_Indexed8 || picture.depth() < 8)
        picture = picture.convertToFormat(picture.hasAlphaChannel()
                                              ? QImage::Format_ARGB32_Premultiplied
                                              : QImage::Format_RGB32);
}

void mirrorAsFlags(QImage& picture, bool mirrorX, bool mirrorY) {
    // With both flags set, one call flips both axes; with only mirrorY set, the flip is vertical;
    // with neither set, nothing changes.
    if (mirrorX)
        picture = picture.mirrored(true, mirrorY);
    else if (mirrorY)
        picture = picture.mirrored(false, true);
}

// The point of pts nearest to coord, ties keeping the earlier one; invalid and 1e10 for none.
template <class Points>
DV_Vector nearestImagePoint(const Points& pts, const DV_Vector& coord, double* dist) {
    DV_Vector best(false);
    double bestDist = DV_Tolerance::NoDistance;
    for (const DV_Vector& p : pts) {
        const double d = p.distanceTo(coord);
        // The strict comparison keeps the first of equally near points, e.g. the corner c[0] for
        // the centre of a rectangle. An empty range returns the invalid vector.
        if (d < bestDist) {
            bestDist = d;
            best = p;
        }
    }
    if (dist)
        *dist = bestDist;
    return best;
}

} // namespace

// ---- data ----

DV_ImageData::DV_ImageData(int handle, const DV_Vector& insertionPoint, const DV_Vector& uVector,
                           const DV_Vector& vVector, const DV_Vector& size, const QString& file,
                           int brightness, int contrast, int fade)
    : handle(handle),
      insertionPoint(insertionPoint),
      file(file),
      brightness(brightness),
      contrast(contrast),
      fade(fade),
      uVector(uVector),
      vVector(vVector),
      size(size) {}

// Only the insertion point is printed, in parentheses.
std::ostream& operator<<(std::ostream& os, const DV_ImageData& d) {
    os << "(" << d.insertionPoint << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_Image& image) {
    os << " Image: " << image.getData() << "\n";
    return os;
}

// ---- construction ----

DV_Image::DV_Image(DV_EntityContainer* parent, const DV_ImageData& d)
    : DV_AtomicEntity(parent), data(d), m_source(new QImage()), m_preview(new QImage()) {
    // By default, every palette colour is marked once.
    m_passCounts.fill(1);
    // Bounds come from the corners at once, so the entity has an extent before any picture is
    // loaded.
    computeBounds();
}

// The mutex is not copied; the copy gets its own. The other image's pictures are read through its
// locking getters, and QImage's implicit sharing keeps the pixels shared until one side writes.
DV_Image::DV_Image(const DV_Image& other)
    : DV_AtomicEntity(other),
      m_colorMatrix(other.m_colorMatrix), // shares the pixel buffer
      m_filter(other.m_filter),
      m_palette(other.m_palette),
      m_passCounts(other.m_passCounts),
      data(other.data),
      m_source(new QImage(other.sourceImage())),
      m_preview(new QImage(other.previewImage())) {}

DV_Image::~DV_Image() = default;

DV_ImageHooks::~DV_ImageHooks() = default;
// The default has no active window, so maskedImage falls back to the image's own document.
DV_EntityContainer* DV_ImageHooks::activeDocument() { return nullptr; }
bool DV_ImageHooks::markThreadActive() { return true; }

namespace {
// A function-local static is initialised on first use, so installing hooks does not depend on the
// order of static initialisation.
DV_ImageHooks*& installedImageHooks() {
    static DV_ImageHooks* installed = nullptr;
    return installed;
}
} // namespace

DV_ImageHooks* DV_Image::hooks() {
    static DV_ImageHooks defaults;
    DV_ImageHooks* h = installedImageHooks();
    return h ? h : &defaults;
}

void DV_Image::installHooks(DV_ImageHooks* hooks) { installedImageHooks() = hooks; }

DV_Entity* DV_Image::clone() const {
    // The copy keeps the picture it was made from: reloading would lose it when the file
    // has gone, and would redo the processing for nothing.
    auto* copy = new DV_Image(*this);
    // The copy gets its own id, so it is not mistaken for the original.
    copy->initId();
    copy->computeBounds();
    return copy;
}

// ---- geometry ----

void DV_Image::setInsertionPoint(const DV_Vector& p) {
    data.insertionPoint = p;
    computeBounds();
}

// The corners run around the outline, so consecutive pairs are edges. Example: insertion point
// (0,0), u (0.1,0), v (0,0.1), size 100 by 50 give (-5,2.5), (5,2.5), (5,-2.5), (-5,-2.5).
DV_VectorSolutions DV_Image::getCorners() const {
    const DV_Vector halfU = data.uVector * (data.size.x / 2.0);
    const DV_Vector halfV = data.vVector * (data.size.y / 2.0);
    const DV_Vector& ins = data.insertionPoint;
    return {ins - halfU + halfV, ins + halfU + halfV, ins + halfU - halfV, ins - halfU - halfV};
}

bool DV_Image::containsPoint(const DV_Vector& point) const {
    const DV_VectorSolutions c = getCorners();
    QPolygonF polygon;
    // Going to 4 repeats c[0], which closes the polygon.
    for (std::size_t i = 0; i <= 4; ++i)
        polygon << QPointF(c[i % 4].x, c[i % 4].y);
    return polygon.containsPoint(QPointF(point.x, point.y), Qt::OddEvenFill);
}

void DV_Image::computeBounds() {
    // The box starts empty and is widened by each corner, so a rotated picture gets the box around
    // all four corners.
    resetBounds();
    for (const DV_Vector& c : getCorners()) {
        m_minV = DV_Vector::minimum(m_minV, c);
        m_maxV = DV_Vector::maximum(m_maxV, c);
    }
}

double DV_Image::length() const {
    // Example: 100 by 50 pixels with u.x and v.y both 0.1 give 100 × 50 × 0.2 = 1000.
    return double(getWidth()) * double(getHeight()) * (data.uVector.x + data.vVector.y);
}

DV_Vector DV_Image::closestEndpoint(const DV_Vector& coord, double* dist) const {
    return nearestImagePoint(getCorners(), coord, dist);
}

DV_Vector DV_Image::getNearestPointOnEntity(const DV_Vector& coord, bool onEntity, double* dist,
                                            DV_Entity** entity) const {
    if (entity)
        *entity = const_cast<DV_Image*>(this);
    // A point inside the picture is its own nearest point; otherwise the nearest point on any of
    // the four edges wins, ties keeping the earlier edge.
    if (containsPoint(coord)) {
        if (dist)
            *dist = 0.0;
        return coord;
    }
    const DV_VectorSolutions c = getCorners();
    DV_Vector best(false);
    double bestDist = DV_Tolerance::NoDistance;
    for (std::size_t i = 0; i < 4; ++i) {
        const DV_Line edge(c[i], c[(i + 1) % 4]);
        double d = DV_Tolerance::NoDistance;
        const DV_Vector p = edge.getNearestPointOnEntity(coord, onEntity, &d);
        if (d < bestDist) {
            bestDist = d;
            best = p;
        }
    }
    if (dist)
        *dist = bestDist;
    return best;
}

DV_Vector DV_Image::closestCenter(const DV_Vector& coord, double* dist) const {
    const DV_VectorSolutions c = getCorners();
    // The candidates are the four edge midpoints, then the centre as the midpoint of the diagonal
    // c[0] to c[2].
    const DV_Vector candidates[5] = {(c[0] + c[1]) / 2.0, (c[1] + c[2]) / 2.0,
                                     (c[2] + c[3]) / 2.0, (c[3] + c[0]) / 2.0,
                                     (c[0] + c[2]) / 2.0};
    return nearestImagePoint(candidates, coord, dist);
}

// The count of middle points is ignored; only the edge midpoints and the centre are offered.
DV_Vector DV_Image::getNearestMiddle(const DV_Vector& coord, double* dist, int) const {
    return closestCenter(coord, dist);
}

DV_Vector DV_Image::getNearestDist(double distance, const DV_Vector& coord, double* dist) const {
    const DV_VectorSolutions c = getCorners();
    DV_Vector best(false);
    double bestDist = DV_Tolerance::NoDistance;
    for (std::size_t i = 0; i < 4; ++i) {
        const DV_Line edge(c[i], c[(i + 1) % 4]);
        double d = DV_Tolerance::NoDistance;
        const DV_Vector p = edge.getNearestDist(distance, coord, &d);
        // Edges that give no valid point are skipped; if none gives one, the result is invalid
        // with NoDistance.
        if (p.valid && d < bestDist) {
            bestDist = d;
            best = p;
        }
    }
    if (dist)
        *dist = bestDist;
    return best;
}

double DV_Image::getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity,
                                    DV2::ResolveLevel, double) const {
    if (entity)
        *entity = const_cast<DV_Image*>(this);
    if (containsPoint(coord)) {
        DV_SettingsStore* settings = DV_SettingsStore::instance();
        settings->beginGroup("/Appearance");
        // The setting is read on every call. With draft mode on, an inside point is measured to
        // the nearest edge like an outside one.
        const int draft = settings->readNumEntry("/DraftMode", 0);
        settings->endGroup();
        // A solid picture is hit anywhere inside; in draft mode only its frame is drawn.
        if (draft == 0)
            return 0.0;
    }
    const DV_VectorSolutions c = getCorners();
    double best = DV_Tolerance::NoDistance;
    for (std::size_t i = 0; i < 4; ++i) {
        const DV_Line edge(c[i], c[(i + 1) % 4]);
        best = std::min(best, edge.getDistanceToPoint(coord));
    }
    return best;
}

double DV_Image::handedness() const {
    // This is the z of u × v, and its sign flips under a reflection. Example: u (1,0) and v (0,1)
    // give 1; mirrored across the y axis, u is (-1,0) and the result is -1.
    return data.uVector.x * data.vVector.y - data.uVector.y * data.vVector.x;
}

void DV_Image::flipPicture() {
    std::lock_guard<std::mutex> lock(m_imageMutex);
    // A null picture is left as it is.
    if (!m_source->isNull())
        *m_source = m_source->mirrored(false, true);
}

void DV_Image::followReflection(double handednessBefore) {
    const double after = handedness();
    // Only a strict change of sign counts, so u and v that are or become parallel (handedness 0)
    // leave the flag alone.
    if (!((handednessBefore < 0.0 && after > 0.0) || (handednessBefore > 0.0 && after < 0.0)))
        return;
    data.isMirrorY = !data.isMirrorY;
    // Reloading applies the toggled isMirrorY from the file. With an external picture, or when the
    // file cannot be used, the held source image is flipped instead.
    if (data.externalImage || !reload())
        flipPicture(); // no file to reprocess: flip what is held
}

void DV_Image::transform(const double* matrix, const double* offset) {
    const double before = handedness();
    // The insertion point is a position and takes the offset; u and v are steps and take only the
    // linear part.
    data.insertionPoint.transform(matrix, offset);
    data.uVector.transformLinear(matrix);
    data.vVector.transformLinear(matrix);
    computeBounds();
    followReflection(before);
}

// A pure shift cannot reverse handedness, so no reflection check is needed.
void DV_Image::move(const DV_Vector& offset) {
    data.insertionPoint.move(offset);
    computeBounds();
}

void DV_Image::shear(const DV_Vector& base, double angleX, double angleY) {
    const DV_Vector origin(0.0, 0.0);
    const double before = handedness();
    data.insertionPoint.shear(base, angleX, angleY);
    // u and v are sheared about the origin because they are steps, not positions.
    data.uVector.shear(origin, angleX, angleY);
    data.vVector.shear(origin, angleX, angleY);
    computeBounds();
    followReflection(before);
}

void DV_Image::rotate(const DV_Vector& center, double angle) {
    if (std::fabs(angle) < kNoAngle)
        return;
    data.insertionPoint.rotate(center, angle);
    data.uVector.rotate(angle);
    data.vVector.rotate(angle);
    // Rotation never reverses handedness, so only the angle is accumulated and the picture is not
    // touched.
    data.rotation += angle;
    computeBounds();
}

void DV_Image::scale(const DV_Vector& center, const DV_Vector& factor) {
    // A factor that is negative on one axis only, e.g. (-1,1), reverses handedness and makes
    // followReflection flip the picture.
    const double before = handedness();
    data.insertionPoint.scale(center, factor);
    data.uVector.scale(factor);
    data.vVector.scale(factor);
    computeBounds();
    followReflection(before);
}

void DV_Image::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    const DV_Vector direction = axisPoint2 - axisPoint1;
    // A degenerate axis mirrors nothing, so the picture must not be flipped either.
    if (!axisPoint1.valid || !axisPoint2.valid || direction.squared() < DV_Tolerance::Squared)
        return;
    const DV_Vector origin(0.0, 0.0);
    data.insertionPoint.mirror(axisPoint1, axisPoint2);
    // The steps are mirrored across a line through the origin that is parallel to the axis.
    data.uVector.mirror(origin, direction);
    data.vVector.mirror(origin, direction);
    // Unlike the other transforms, a valid mirror always toggles the flag without checking
    // handedness.
    data.isMirrorY = !data.isMirrorY;
    computeBounds();
    if (data.externalImage || !reload())
        flipPicture(); // no file to reprocess: flip what is held
}

// ---- pictures ----

void DV_Image::fitToQImage(const QImage& image) {
    data.insertionPoint = DV_Vector(0.0, 0.0, 0.0);
    data.size = DV_Vector(image.width(), image.height(), 0.0);
    data.nativeSize = data.size;
    // A picture that states no resolution must not give an infinite pixel.
    const int dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : kDefaultDotsPerMeter;
    const int dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : kDefaultDotsPerMeter;
    // This gives millimetres per pixel. At the default of 3780 dots per metre, a pixel is
    // 1000/3780 ≈ 0.2646 mm, so a 640 by 480 picture measures about 169.3 by 127.0 mm.
    data.uVector.x = 1000.0 / dpmX;
    data.uVector.y = 0.0;
    data.vVector.x = 0.0;
    data.vVector.y = 1000.0 / dpmY;
    computeBounds();
}

bool DV_Image::loadImageFile(const QString& path) {
    QImage picture;
    // On failure, return before any geometry or the file name changes.
    if (!readPicture(path, picture))
        return false;
    fitToQImage(picture);
    data.file = path;
    return true;
}

bool DV_Image::processPicture(QImage& picture) const {
    const double w = data.size.x;
    const double h = data.size.y;
    // Both sides must be at least one pixel and their product at most 2^26; NaN fails both tests.
    // Example: 10000 by 8000 is 80,000,000 pixels and is refused.
    if (!(w >= 1.0 && h >= 1.0) || w * h > double(maxPixels))
        return false;
    // Sizes are truncated, e.g. 100.7 becomes 100 pixels, and the aspect ratio follows the stored
    // size, not the picture.
    picture = picture.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    makeByteFormat(picture);
    if (data.isReverse)
        picture.invertPixels(QImage::InvertRgb);
    mirrorAsFlags(picture, data.isMirrorX, data.isMirrorY);

    PixelView view(picture);
    // The cut passed is 255 minus the setting, e.g. 40 gives 215.
    if (data.minMarkGreyValue > 0)
        view.threshold(255 - data.minMarkGreyValue, true);
    // Methods 1 and 4 both dither. Method 2 thresholds at 255 minus thrshould, clamped to [-1,
    // 256]: 128 gives 127 and -10 gives 256. Other methods keep grey levels.
    switch (data.markMethod) {
    case 1:
    case 4:
        view.dither(0);
        break;
    case 2: {
        const double t = 255.0 - data.thrshould;
        if (std::isfinite(t))
            view.threshold(int(std::max(-1.0, std::min(256.0, t))), false);
        break;
    }
    default:
        break; // grey levels stay as they are
    }
    return true;
}

void DV_Image::update() {
    // Bounds are refreshed even for an external picture, which is never reloaded.
    computeBounds();
    if (data.externalImage)
        return;
    reload();
}

bool DV_Image::reload() {
    QImage picture;
    const QString path = resolvedFile();
    // The warning names the stored file, since the resolved path is empty when nothing was found.
    if (path.isEmpty() || !readPicture(path, picture)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Image::update: cannot read \"%s\"",
                                    data.file.toLocal8Bit().constData());
        return false;
    }
    if (!processPicture(picture)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Image::update: unusable picture size %g x %g pixels",
                                    data.size.x, data.size.y);
        return false;
    }
    // The lock covers only the swap, so reading and processing do not hold up marking threads that
    // copy the picture.
    std::lock_guard<std::mutex> lock(m_imageMutex);
    *m_source = picture;
    return true;
}

// ---- picture files ----

QString DV_Image::resolveFile(const QString& stored, const QString& drawingFile) {
    if (stored.isEmpty())
        return QString();
    const QString folder =
        drawingFile.isEmpty() ? QString() : QFileInfo(drawingFile).absolutePath();
    // Drawings written on Windows may use backslashes.
    const QString slashed = QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList candidates;
    // Example: stored "pics\a.png" beside "/d/x.dv" tries "/d/pics/a.png", then "pics\a.png", then
    // "pics/a.png", and below "/d/a.png". An absolute name is tried only as stored.
    if (QDir::isRelativePath(slashed)) {
        if (!folder.isEmpty())
            candidates << QDir(folder).filePath(slashed);
        candidates << stored;
        if (slashed != stored)
            candidates << slashed;
    } else {
        candidates << stored;
    }
    // The drawing and its pictures moved together: the bare name beside the drawing.
    const QString bareName = slashed.mid(slashed.lastIndexOf(QLatin1Char('/')) + 1);
    // A name ending in a slash leaves an empty bare name, and "." or ".." would name folders; none
    // of these are tried.
    if (!folder.isEmpty() && !bareName.isEmpty() && bareName != QLatin1String(".") &&
        bareName != QLatin1String(".."))
        candidates << QDir(folder).filePath(bareName);
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        // The first readable regular file in that order wins.
        if (info.isFile() && info.isReadable())
            return candidate;
    }
    return QString();
}

QString DV_Image::resolvedFile() const {
    const DV_Graphic* graphic = getGraphic();
    // Without a graphic there is no drawing folder, so only the name as given is tried.
    return resolveFile(data.file, graphic ? graphic->getFilename() : QString());
}

bool DV_Image::readPicture(const QString& path, QImage& picture) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    QImageReader reader(path);
    const QSize size = reader.size(); // from the header, before any pixel is decoded
    // An invalid header size, when the reader cannot tell, skips this check and leaves the decoder
    // to fail or succeed.
    if (size.isValid() && double(size.width()) * double(size.height()) > double(maxPixels)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Image::readPicture: \"%s\" has %d x %d pixels; refused",
                                    path.toLocal8Bit().constData(), size.width(), size.height());
        return false;
    }
    QImage read;
    // A decoding failure leaves the caller's picture untouched.
    if (!reader.read(&read) || read.isNull())
        return false;
    picture = read;
    return true;
}

void DV_Image::setSourceImage(QImage* image) {
    std::unique_ptr<QImage> taken(image ? image : new QImage());
    computeBounds();
    // The picture is made 8-bit grey first, so makeByteFormat leaves it grey. If processing fails,
    // this unscaled grey picture is what gets stored.
    QImage picture = taken->convertToFormat(QImage::Format_Grayscale8, Qt::MonoOnly);
    if (!picture.isNull() && !processPicture(picture))
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_Image::setSourceImage: unusable picture size %g x %g "
                                    "pixels; picture kept unscaled",
                                    data.size.x, data.size.y);
    // The caller's picture may wrap a buffer of its own: keep none of it.
    if (!picture.isNull() && picture.constBits() == taken->constBits())
        picture = picture.copy();
    *taken = picture;
    std::lock_guard<std::mutex> lock(m_imageMutex);
    // The old source image is destroyed by this assignment, inside the lock.
    m_source = std::move(taken);
}

QImage DV_Image::sourceImage() const {
    std::lock_guard<std::mutex> lock(m_imageMutex);
    // The copy shares pixels until written, so holding the lock costs little.
    return *m_source;
}

QImage DV_Image::previewImage() const {
    std::lock_guard<std::mutex> lock(m_imageMutex);
    return *m_preview;
}

void DV_Image::setPreview(const QImage& preview) {
    std::lock_guard<std::mutex> lock(m_imageMutex);
    *m_preview = preview;
}

// ---- mask ----

DV_ImagePixelMap DV_Image::pixelMap(int width, int height) const {
    return DV_ImagePixelMap(data.insertionPoint, data.uVector, data.vVector, width, height);
}

// The map uses the image's own pixel size, not the size of the held picture.
DV_Vector DV_Image::toPixel(const DV_Vector& point) const { return pixelMap().toPixel(point); }

QImage DV_Image::maskedImage(const QImage& picture) const {
    QImage result = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    QImage mask(result.size(), QImage::Format_ARGB32_Premultiplied);
    // The mask starts fully transparent, so without usable outlines the whole picture is cleared.
    mask.fill(Qt::transparent);

    // The active window's document comes first, then the image's own.
    DV_EntityContainer* document = hooks()->activeDocument();
    if (!document)
        document = getDocument();
    // The outlines are laid out in the drawing and carried onto the pixels by the inverse of
    // the pixel map, so the mask sits where the picture is drawn and marked (a circle over
    // non-square or sheared pixels becomes the ellipse it covers).
    const DV_ImagePixelMap map = pixelMap(result.width(), result.height());
    const DV_Vector o = map.origin();
    const DV_Vector cs = map.columnStep();
    const DV_Vector rs = map.rowStep();
    bool invertible = false;
    const QTransform toPixels =
        QTransform(cs.x, cs.y, rs.x, rs.y, o.x, o.y).inverted(&invertible);
    QPainterPath path;
    for (const QString& name : invertible ? data.maskNames : QStringList()) {
        DV_Entity* e = document ? document->findByName(name, false) : nullptr;
        // Names that match no entity are skipped.
        if (!e)
            continue;
        if (e->entityType() == DV2::EntityCircle) {
            const DV_Vector c = e->centerPoint();
            QPainterPath circle;
            // A circle is added as an exact ellipse before mapping instead of being sampled.
            circle.addEllipse(QPointF(c.x, c.y), e->radius(), e->radius());
            path.addPath(toPixels.map(circle));
            continue;
        }
        const DV_VectorSolutions outline = e->entityType() == DV2::EntityPolyline
                                               ? e->referencePoints()
                                               : e->samplePoints(kMaskSampleStep, false);
        if (outline.empty())
            continue;
        QPainterPath sub;
        bool first = true;
        for (const DV_Vector& p : outline) {
            if (first)
                sub.moveTo(p.x, p.y);
            else
                sub.lineTo(p.x, p.y);
            first = false;
        }
        sub.closeSubpath();
        // All outlines share one path with QPainterPath's default odd-even fill, so an outline
        // nested inside another cuts a hole.
        path.addPath(toPixels.map(sub));
    }
    {
        // The painter is scoped so it finishes before the mask is used.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
        painter.drawPath(path);
    }
    // Keep the picture only where the mask was painted.
    QPainter painter(&result);
    // DestinationIn keeps each pixel scaled by the mask's alpha: it is kept inside the white
    // outlines, cleared outside, and partly kept at antialiased edges.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    painter.end();
    return result;
}

QPixmap DV_Image::maskedPixmap(const QImage& picture) const {
    return QPixmap::fromImage(maskedImage(picture));
}

// ---- drawing ----

void DV_Image::draw(DV_Painter* painter, DV_ViewPort* view, double&) {
    // Without a painter or a view, nothing is drawn.
    if (!painter || !view)
        return;
    // An external picture replaces the source image only for drawing.
    const QImage picture = data.externalImage ? *data.externalImage : sourceImage();
    if (picture.isNull())
        return;

    // The pixel map carried onto the screen: the view's mapping is affine, so three points
    // fix it. Spans of the whole picture keep the steps exact for small pixels.
    const DV_ImagePixelMap map = pixelMap(picture.width(), picture.height());
    auto screen = [&](const DV_Vector& p) {
        return QPointF(view->graphToScreenX(p.x), view->graphToScreenY(p.y));
    };
    const double w = picture.width();
    const double hgt = picture.height();
    const QPointF o = screen(map.toDrawing(0.0, 0.0));
    // Steps are taken across the whole width and height for precision. Example: 100 pixels
    // spanning 50 screen units across give a column step of (0.5, 0).
    const QPointF col = (screen(map.toDrawing(w, 0.0)) - o) / w;
    const QPointF row = (screen(map.toDrawing(0.0, hgt)) - o) / hgt;
    const QTransform t(col.x(), col.y(), row.x(), row.y(), o.x(), o.y());

    if (!data.masked) {
        painter->drawImageMapped(picture, t, QPointF(0.0, 0.0), false);
    } else {
        const QImage masked = maskedImage(picture);
        painter->drawImageMapped(masked, t, QPointF(0.0, 0.0), false);
        // The masked picture is laid on white, so the cut-away parts show white, and it is stored
        // as the preview on every masked draw.
        QImage preview(masked.size(), QImage::Format_RGB32);
        preview.fill(Qt::white);
        QPainter second(&preview);
        second.drawImage(0, 0, masked);
        second.end();
        setPreview(preview);
    }
}
