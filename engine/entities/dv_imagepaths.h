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

// Laser power per grey level, read once per trace.
using DV_ImagePowerTable = std::array<double, 256>;

// Turns a traced pixel position and its grey level into a drawing point; z carries the
// power when the mark method asks for it.
class DV_ImagePointMaker {
public:
    DV_ImagePointMaker(const DV_Image& image, const DV_ImagePowerTable& table);
    DV_Vector operator()(const QPointF& pixel, int grey) const;

private:
    DV_Vector m_insertion;
    DV_Vector m_u;
    DV_Vector m_v;
    double m_halfWidth = 0.0;
    double m_halfHeight = 0.0;
    DV_ImagePowerTable m_power{};
    bool m_powerInZ = false;
};
