/*
 * Turns the records of a loaded JWW document into calls on a creation interface. Before each
 * entity the layer, colour, width and line type are derived from the record head, the layer is
 * reported, and the result is copied into the interface's attributes. Lines, arcs, points, texts
 * and dimensions are converted in that fixed order. Arcs become circles, arcs or ellipses
 * depending on flatness and the full-circle flag. Angles go out in degrees for arcs and in radians
 * for ellipses and texts.
 */
#include "fileio/jww/dl_jwwadapter.h"

#include <cmath>
#include <iostream>

#include "fileio/jww/jww_document.h"

namespace {

// Hex digits used to name a layer from its group and layer number.
const char* const kJwwLayerDigits[16] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                         "8", "9", "A", "B", "C", "D", "E", "F"};
const int kJwwColorNumbers[16] = {250, 4, 256, 3, 2, 6, 5, 131, 221, 8, 23, 6, 1, 7, 252, 256};
const char* const kJwwLineTypes[13] = {"CONTINUOUS", "CONTINUOUS", "CONTINUOUS", "DASHED",   "DASHED2",
                                       "DASHEDX2",   "CENTER",     "CENTER2",    "BORDER",   "BORDER2",
                                       "BORDERX2",   "ByLayer",    "ByBlock"};
constexpr double kJwwTwoPi = 6.283185307179586;
constexpr double kJwwPi = 3.141592653589793;

// Maps any angle into [0, 2π); for example, -π/2 gives floor(-0.25) = -1, so the result is 3π/2.
double jwwReduce(double a) { return a - kJwwTwoPi * std::floor(a / kJwwTwoPi); }

} // namespace

bool DL_JwwAdapter::readFile(const QByteArray& fileName, DL_CreationInterface& creation) {
    JWWDocument doc(fileName.toStdString(), std::string());
    // On a failed load nothing at all is reported to the receiver.
    if (!doc.LoadAll())
        return false;
    // Both variables are reported before any entity, so a receiver already has them when the first
    // text arrives.
    creation.setVariableString("$DWGCODEPAGE", "SJIS", 7);
    creation.setVariableString("$TEXTSTYLE", "japanese", 7);
    for (const CDataSen& r : doc.lines)
        convertSen(r, creation);
    for (const CDataEnko& r : doc.arcs)
        convertEnko(r, creation);
    for (const CDataTen& r : doc.points)
        convertTen(r, creation);
    for (const CDataMoji& r : doc.texts)
        convertMoji(r, creation);
    for (const CDataSunpou& r : doc.dimensions)
        convertSunpou(r, creation);
    return true;
}

void DL_JwwAdapter::preamble(const JWWRecordHead& head, DL_CreationInterface& creation) {
    // A head with group 2 and layer 10 names the layer "2-A"; any value above 15 maps to "F".
    const std::string layer = std::string(kJwwLayerDigits[head.layerGroup > 15 ? 15 : head.layerGroup]) + "-" +
                              kJwwLayerDigits[head.layer > 15 ? 15 : head.layer];
    DL_LayerData l;
    l.name = layer;
    l.flags = 0;
    l.off = true;
    creation.addLayer(l);
    m_attributes.layer = layer;
    m_attributes.color = kJwwColorNumbers[head.penColor > 15 ? 15 : head.penColor];
    // Widths above 26 fall back to 0, and colours and line types above their table ends are
    // clamped to the last entry.
    m_attributes.width = head.penWidth <= 26 ? head.penWidth : 0;
    m_attributes.lineType = kJwwLineTypes[head.penStyle > 12 ? 12 : head.penStyle];
    // The attributes are copied for every record, because the interface expects them to be filled
    // before each entity call.
    creation.attributes = m_attributes;
    creation.extrusion = DL_Extrusion();
}

void DL_JwwAdapter::convertSen(const CDataSen& r, DL_CreationInterface& creation) {
    const JWWRecordHead& h = r.head;
    const std::string layer = std::string(kJwwLayerDigits[h.layerGroup > 15 ? 15 : h.layerGroup]) + "-" +
                              kJwwLayerDigits[h.layer > 15 ? 15 : h.layer];
    DL_LayerData l;
    l.name = layer;
    l.off = true;
    creation.addLayer(l);
    // Out-of-range style, colour and width numbers are logged to standard output but still clamped
    // below.
    if (h.penStyle > 12)
        std::cout << "線種番号 " << unsigned(h.penStyle) << std::endl;
    if (h.penColor > 15)
        std::cout << "線色番号 " << unsigned(h.penColor) << std::endl;
    if (h.penWidth > 26)
        std::cout << "線色幅 " << unsigned(h.penWidth) << std::endl;
    m_attributes.layer = layer;
    m_attributes.color = kJwwColorNumbers[h.penColor > 15 ? 15 : h.penColor];
    m_attributes.width = h.penWidth <= 26 ? h.penWidth : 0;
    m_attributes.lineType = kJwwLineTypes[h.penStyle > 12 ? 12 : h.penStyle];
    creation.attributes = m_attributes;
    creation.extrusion = DL_Extrusion();
    DL_LineData d;
    d.x1 = r.startX;
    d.y1 = r.startY;
    d.x2 = r.endX;
    d.y2 = r.endY;
    creation.addLine(d);
}

void DL_JwwAdapter::convertEnko(const CDataEnko& r, DL_CreationInterface& creation) {
    preamble(r.head, creation);
    // Only an exactly circular full record becomes a circle; a full ellipse falls through and
    // takes its angles from the sweep.
    if (r.fullCircle != 0 && r.flatness == 1.0) {
        DL_CircleData d;
        d.cx = r.centerX;
        d.cy = r.centerY;
        d.radius = r.radius;
        creation.addCircle(d);
        return;
    }
    double a1, a2;
    const bool circular = r.flatness == 1.0;
    // For a circular arc the tilt is added to the start angle; for an ellipse the tilt goes into
    // the major-axis vector instead.
    const double base = circular ? r.tiltAngle + r.startAngle : r.startAngle;
    // A negative sweep swaps the ends, so a1 is always the start of a counter-clockwise span.
    if (r.sweepAngle > 0) {
        a1 = base;
        a2 = a1 + r.sweepAngle;
    } else {
        a2 = base;
        a1 = a2 + r.sweepAngle;
    }
    a1 = jwwReduce(a1);
    a2 = jwwReduce(a2);
    // This ensures a1 < a2. With base 3π/2 and sweep π, a2 reduces to π/2 and a1 becomes -π/2,
    // giving -90° to 90°. A full 2π sweep reduces to equal ends, and the subtraction restores the
    // whole turn.
    if (a1 >= a2)
        a1 -= kJwwTwoPi;
    if (circular) {
        DL_ArcData d;
        d.cx = r.centerX;
        d.cy = r.centerY;
        d.radius = r.radius;
        d.angle1 = a1 / kJwwPi * 180.0;
        d.angle2 = a2 / kJwwPi * 180.0;
        creation.addArc(d);
        return;
    }
    DL_EllipseData d;
    d.cx = r.centerX;
    d.cy = r.centerY;
    // The major axis has length radius and points along the tilt; ratio holds the flatness.
    d.mx = r.radius * std::cos(r.tiltAngle);
    d.my = r.radius * std::sin(r.tiltAngle);
    d.ratio = r.flatness;
    d.angle1 = a1;
    d.angle2 = a2;
    creation.addEllipse(d);
}

void DL_JwwAdapter::convertTen(const CDataTen& r, DL_CreationInterface& creation) {
    preamble(r.head, creation);
    DL_PointData d;
    d.x = r.x;
    d.y = r.y;
    creation.addPoint(d);
}

void DL_JwwAdapter::convertMoji(const CDataMoji& r, DL_CreationInterface& creation) {
    preamble(r.head, creation);
    DL_TextData d;
    d.ipx = r.startX;
    d.ipy = r.startY;
    d.height = r.sizeY;
    d.xScaleFactor = 1.0;
    d.text = r.text;
    d.style = "japanese";
    // The text angle is converted from degrees to radians, and the style matches the $TEXTSTYLE
    // variable reported earlier.
    d.angle = r.angle / 180.0 * kJwwPi;
    creation.addText(d);
}

void DL_JwwAdapter::convertSunpou(const CDataSunpou& r, DL_CreationInterface& creation) {
    // The line and the text each run their own layer and attribute step again, so the same layer
    // is reported three times per dimension.
    preamble(r.head, creation);
    convertSen(r.line, creation);
    convertMoji(r.text, creation);
}
