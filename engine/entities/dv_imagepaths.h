#pragma once
// What the marking code hands to and receives from the image conversions: the callbacks
// that take the marking geometry of a picture piece by piece, and the small records the
// conversions keep while they run. The conversions themselves are members of DV_Image.

#include <QPointF>

#include <array>
#include <cstdint>
#include <functional>

#include "engine/base/dv_vector.h"

class DV_Image;

// Colour scan: one point with its palette pen; isBreak marks a jump (point (0, 0, 0), pen 0)
// after which the laser must move without marking. False stops the scan.
using DV_ImageScanCallback =
    std::function<bool(const DV_VectorSolutions& points, std::int8_t pen, double pixelSize,
                       bool isBreak)>;
// Grey trace and raster points: one polyline (or one point). False stops the conversion.
using DV_ImageTraceCallback = std::function<bool(const DV_VectorSolutions& points)>;

// A pixel of the colour scan that must be marked again.
struct DV_ImageScanRecord {
    int remaining = 0;
    std::int8_t pen = 0;
    DV_Vector point;
};

// Where the pixels of a picture lie in the drawing: the one map that drawing, the grey trace,
// the colour scan, the raster points and the mask all use, so that what is marked is what is
// shown. Pixel (column i, row j) covers [i, i + 1] x [j, j + 1]; the picture is centred on the
// insertion point, columns advance along u and row 0 lies at the +v edge.
//
// Mirror images carry their reflection in the picture (the mirror flags flip it), not in the
// frame: when u and v are left-handed (the picture was mirrored), rows advance along +v
// instead, so that the flipped picture shows the right way round.
class DV_ImagePixelMap {
public:
    DV_ImagePixelMap() = default;
    DV_ImagePixelMap(const DV_Vector& insertion, const DV_Vector& u, const DV_Vector& v,
                     double width, double height);

    // Drawing point of a pixel position (fractions allowed); z is the insertion point's.
    DV_Vector toDrawing(double column, double row) const;
    DV_Vector pixelCentre(int column, int row) const { return toDrawing(column + 0.5, row + 0.5); }
    // Pixel position (column, row) of a drawing point; invalid when the map is degenerate.
    DV_Vector toPixel(const DV_Vector& point) const;

    // Drawing position of pixel corner (0, 0) and the steps of one column and one row.
    const DV_Vector& origin() const { return m_origin; }
    const DV_Vector& columnStep() const { return m_column; }
    const DV_Vector& rowStep() const { return m_row; }

private:
    DV_Vector m_origin{0.0, 0.0};
    DV_Vector m_column{1.0, 0.0};
    DV_Vector m_row{0.0, -1.0};
};

// Laser power per grey level, read once per trace.
using DV_ImagePowerTable = std::array<double, 256>;

// Turns a traced pixel position and its grey level into a drawing point; z carries the
// power when the mark method asks for it. The tracer gives pixel (i, j) as position (i, j), so
// the point lies at that pixel's centre.
class DV_ImagePointMaker {
public:
    // Over the image's own pixel size.
    DV_ImagePointMaker(const DV_Image& image, const DV_ImagePowerTable& table);
    // Over the picture actually traced.
    DV_ImagePointMaker(const DV_ImagePixelMap& map, const DV_ImagePowerTable& table,
                       bool powerInZ);
    DV_Vector operator()(const QPointF& pixel, int grey) const;

private:
    DV_ImagePixelMap m_map;
    DV_ImagePowerTable m_power{};
    bool m_powerInZ = false;
};
