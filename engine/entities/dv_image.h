#pragma once
// The drawing's raster picture: a bitmap placed by its centre and two pixel vectors, drawn
// in the view and marked as a bitmap. It keeps a processed grey copy of the picture (the
// source image) that it draws and traces, its marking settings, an optional mask made of
// other entities' outlines, and for colour marking a colour matrix with a 24-colour palette.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <opencv2/core/mat.hpp>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>

#include "engine/entities/dv_atomicentity.h"
#include "engine/entities/dv_imagepaths.h"

class QPainter;
class QPixmap;

class DV_ImageData {
public:
    DV_ImageData() = default;
    DV_ImageData(int handle, const DV_Vector& insertionPoint, const DV_Vector& uVector,
                 const DV_Vector& vVector, const DV_Vector& size, const QString& file,
                 int brightness, int contrast, int fade);

    int handle = 0;           // image-definition handle of the exchange formats
    DV_Vector insertionPoint; // centre of the picture, mm
    QString file;
    // Stored and exchanged only; nothing here applies them to the picture.
    int brightness = 50;
    int contrast = 50;
    int fade = 0;
    DV_Vector uVector; // one pixel step along the width
    DV_Vector vVector; // one pixel step along the height; pixel row 0 is at the +v edge
    DV_Vector spareVector{false};
    DV_Vector size;                    // pixels (x, y)
    DV_Vector nativeSize{1.0, 1.0, 0.0}; // pixels of the picture as taken in
    // 0 "singlepoint", 1 "halftone", 2 "binarization", 3 "dynmicpower", 4 "halftone2"
    int markMethod = 0;
    // scan pattern: 0 "Bow ", 1 "two_way", 2 "round", 3 "Spiral"
    int hatchMethod = 0;
    // Values at or above 255 - this become white and are not marked; 0 switches it off.
    int minMarkGreyValue = 0;
    bool isReverse = false;
    bool isMirrorX = false;
    bool isMirrorY = false;
    double thrshould = 128.0; // threshold of the binarisation
    double angle = 0.0;       // scan angle, degrees
    // Drawn instead of the source image when set; not owned and never set by the entity.
    QImage* externalImage = nullptr;
    double rotation = 0.0; // radians accumulated by rotate
    bool masked = false;
    QStringList maskNames;
};

std::ostream& operator<<(std::ostream& os, const DV_ImageData& d);

// Skip rules of the colour scan, set by whoever fills the colour matrix.
struct DV_ImagePixelFilter {
    bool skipDark = false;
    bool skipLight = false;
    bool skipTransparent = false;
    int darkLimit = 0;
    int lightLimit = 255;
    int alphaLimit = 0;
};

// What the image asks of the application around it. The defaults stand for a process
// without one: mask names come from the image's own document, and the mark thread counts
// as running.
class DV_ImageHooks {
public:
    virtual ~DV_ImageHooks();
    // Document of the active window, where mask names are looked up; null: the image's own.
    virtual DV_EntityContainer* activeDocument();
    // Whether the big-entity mark thread still runs and has not been asked to stop.
    virtual bool markThreadActive();
};

class DV_Image : public DV_AtomicEntity {
public:
    static constexpr int paletteSize = 24;
    // Pictures above this many pixels are refused by the processing and the raster points:
    // they would not fit in memory next to their copies.
    static constexpr long long maxPixels = 1LL << 26;

    DV_Image(DV_EntityContainer* parent, const DV_ImageData& d);
    ~DV_Image() override;
    DV_Image& operator=(const DV_Image&) = delete;

    // The installed hooks, or the defaults; never null.
    static DV_ImageHooks* hooks();
    // Not owned: the caller keeps them alive until it installs others or null (defaults).
    static void installHooks(DV_ImageHooks* hooks);

    // ---- data ----
    DV_ImageData& getData() { return data; }
    const DV_ImageData& getData() const { return data; }
    QString getFile() const { return data.file; }
    void setFile(const QString& file) { data.file = file; }
    int getHandle() const { return data.handle; }
    void setHandle(int handle) { data.handle = handle; }
    DV_Vector getInsertionPoint() const { return data.insertionPoint; }
    void setInsertionPoint(const DV_Vector& p);
    DV_Vector getUVector() const { return data.uVector; }
    DV_Vector getVVector() const { return data.vVector; }
    int getWidth() const { return int(data.size.x); }
    int getHeight() const { return int(data.size.y); }
    double getImageWidth() const { return data.uVector.magnitude() * data.size.x; }
    double getImageHeight() const { return data.vVector.magnitude() * data.size.y; }
    int getBrightness() const { return data.brightness; }
    void setBrightness(int v) { data.brightness = v; }
    int getContrast() const { return data.contrast; }
    void setContrast(int v) { data.contrast = v; }
    int getFade() const { return data.fade; }

    // Takes a picture's geometry: centred on the origin, one pixel of its physical size.
    void fitToQImage(const QImage& image);
    // Takes the geometry and the file name of a readable picture; false changes nothing.
    bool loadImageFile(const QString& path);
    // The file the picture is read from: the stored name as found beside the drawing file,
    // then as given (a relative name against the current folder), then the bare file name
    // beside the drawing. Empty when none of them is a readable file. The stored name is
    // not changed, so the drawing saves it as it was read.
    QString resolvedFile() const;
    static QString resolveFile(const QString& stored, const QString& drawingFile);
    // Reads a picture file, and only that: regular files only (no devices or pipes, which
    // could block), no pictures above maxPixels. False leaves the picture untouched.
    static bool readPicture(const QString& path, QImage& picture);
    // Takes ownership of the picture as the source image, made 8-bit grey and processed.
    // Null counts as an empty picture.
    void setSourceImage(QImage* image);
    // Copies of the processed picture and of the last masked picture on white; safe to
    // call from a marking thread while the GUI thread updates the entity.
    QImage sourceImage() const;
    QImage previewImage() const;

    DV_VectorSolutions getCorners() const;
    bool containsPoint(const DV_Vector& point) const;
    // The picture with only the parts inside the mask outlines left opaque. Uses no
    // QPixmap, so marking threads may call it.
    QImage maskedImage(const QImage& picture) const;
    // The same as a pixmap, for the GUI thread.
    QPixmap maskedPixmap(const QImage& picture) const;
    // Where the pixels lie in the drawing, for a picture of the image's own pixel size or of
    // another size (drawn with the same u and v per pixel); see DV_ImagePixelMap.
    DV_ImagePixelMap pixelMap() const { return pixelMap(getWidth(), getHeight()); }
    DV_ImagePixelMap pixelMap(int width, int height) const;
    // Pixel column and row (doubles) of a drawing point on the picture as it is drawn.
    DV_Vector toPixel(const DV_Vector& point) const;

    // ---- colour marking data ----
    // 8-bit RGBA pixels, rows along v, columns along u; shared (not copied) by clones.
    cv::Mat& colorMatrix() { return m_colorMatrix; }
    const cv::Mat& colorMatrix() const { return m_colorMatrix; }
    DV_ImagePixelFilter& pixelFilter() { return m_filter; }
    const DV_ImagePixelFilter& pixelFilter() const { return m_filter; }
    std::array<QColor, paletteSize>& palette() { return m_palette; }
    const std::array<QColor, paletteSize>& palette() const { return m_palette; }
    // Times a pixel of that palette colour is marked; 1 or less means once.
    std::array<int, paletteSize>& passCounts() { return m_passCounts; }
    const std::array<int, paletteSize>& passCounts() const { return m_passCounts; }

    // ---- marking conversions ----
    // Colour scan of the colour matrix, column by column, one point per call.
    static void toScanSegments(const DV_Image* image, DV_ImageScanCallback callback);
    // Grey trace of the source image into polylines whose z holds the laser power (mark
    // methods 0 and 3). With stopWithMarkThread the trace also ends once the big-entity
    // mark thread is gone or asked to stop. Stores the preview of a masked image.
    static void traceForMarking(DV_Image* image, DV_ImageTraceCallback callback,
                                bool stopWithMarkThread);
    // The picture resampled to `spacing` mm, dithered, and every black pixel sent as one
    // point on a grid centred on the insertion point. No call for an unreadable file or an
    // unusable spacing.
    void rasterToPoints(double spacing, int mode, bool invert,
                        DV_ImageTraceCallback callback) const;
    static int nearestPaletteColor(const DV_Image* image, const QColor& colour, QColor& out);
    static double colorDistance(const QColor& a, const QColor& b);
    static bool acceptsPixel(const DV_Image* image, int red, int green, int blue, int alpha);
    // The trace's private copy of the picture: masked when the mask is on (the preview is
    // rebuilt and stored), transparent pixels made white.
    QImage pictureForTrace();

    // ---- entity interface ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityImage; }
    double length() const override;
    void update() override;
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                      double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
    double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                              DV2::ResolveLevel level = DV2::ResolveNone,
                              double solidDist = DV_Tolerance::NoDistance) const override;
    void transform(const double* matrix, const double* offset) override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    void computeBounds() override;

private:
    // The clone's copy: entity base, shared matrix, filter, palette, passes and data, and
    // the pictures shared (copied on write), so a clone needs no file.
    DV_Image(const DV_Image& other);

    // Steps after loading: scale, invert, mirror, light cut, mark-method processing.
    // False (picture untouched) when the size in pixels is unusable.
    bool processPicture(QImage& picture) const;
    // Reads and processes the file; false (source image kept) when that fails.
    bool reload();
    // A change of u and v that reversed their handedness was a reflection: flip the picture
    // as mirror does, so that it shows mirrored and not turned.
    void followReflection(double handednessBefore);
    void flipPicture();
    double handedness() const;
    void setPreview(const QImage& preview);

    cv::Mat m_colorMatrix;
    DV_ImagePixelFilter m_filter;
    std::array<QColor, paletteSize> m_palette;
    std::array<int, paletteSize> m_passCounts;
    DV_ImageData data;
    // The pictures are swapped by the GUI thread while marking threads copy them.
    mutable std::mutex m_imageMutex;
    std::unique_ptr<QImage> m_source;
    std::unique_ptr<QImage> m_preview;
};

std::ostream& operator<<(std::ostream& os, const DV_Image& image);
