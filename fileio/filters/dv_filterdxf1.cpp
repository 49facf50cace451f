/*
 * Imports the older exchange dialect. loadBuffer reads the whole file and turns its lines into
 * NUL-terminated strings, and nextLine hands them out one by one. parseBuffer dispatches on header
 * names and uppercase keywords to readers that take code/value pairs through nextPair up to the
 * next code 0. sharedCode applies the pen and layer codes that every record can carry to m_pen.
 * The point, radius and angle fields are members, so a record that lacks a code reuses the value
 * from the previous record. Export always fails.
 */
#include "fileio/filters/dv_filterdxf1.h"

#include <QFile>
#include <QHash>

#include <cstdlib>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/geometry/dv_information.h"
#include "engine/text/dv_dimaligned.h"
#include "engine/text/dv_dimangular.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_dimradial.h"
#include "engine/text/dv_leader.h"
#include "engine/text/dv_mtext.h"
#include "fileio/filters/dv_filterdxf.h"

namespace {

// Degrees in one radian; angles in the file are in degrees and are divided by this.
constexpr double kDegreesPerRadian = 57.29577951308232;

// "1,5" reads as 1.5; text that is not a number reads as 0.
double dxf1Number(const QString& value) {
    QString v = value;
    v.replace(',', '.'); // a decimal comma is accepted
    return v.toDouble();
}

QString dxf1LayerName(const QString& value) {
    return value == "(null)" || value == "default" ? QStringLiteral("0") : value;
}

} // namespace

DV_FilterDXF1::DV_FilterDXF1() { DV_DEBUG::instance()->printDebug("Setting up DXF 1 filter..."); }

// The by-layer, by-block and default values -3..-1 pass through and anything below 3 gives 0.
// Other values get the width of the first row whose bound is above them: 10 is not below 7 but is
// below 11, so it gives 9. Anything from 205 up gives 211.
int DV_FilterDXF1::widthFromNumber(int n) {
    if (n == -3 || n == -2 || n == -1)
        return n;
    if (n < 3)
        return 0;
    static const int table[][2] = {{7, 5},    {11, 9},   {14, 13},   {16, 15},   {19, 18},   {22, 20},
                                   {27, 25},  {32, 30},  {37, 35},   {45, 40},   {52, 50},   {57, 53},
                                   {65, 60},  {75, 70},  {85, 80},   {95, 90},   {103, 100}, {112, 106},
                                   {130, 120}, {149, 140}, {180, 158}, {205, 200}};
    for (const auto& row : table)
        if (n < row[0])
            return row[1];
    return 211;
}

// The replacements are case-sensitive, so "%%C" stays as it is; "%%c" becomes U+00F8, not the
// diameter sign that toNativeString uses.
QString DV_FilterDXF1::convertSpecialChars(const QString& text) {
    if (text.isEmpty())
        return text;
    QString t = text;
    t.replace("%%c", QString(QChar(0x00F8)));
    t.replace("%%d", QString(QChar(0x00B0)));
    t.replace("%%p", QString(QChar(0x00B1)));
    t.replace("\\p", "\n");
    t.replace("\\P", "\n");
    return t;
}

// Buffer, read position and file name are reset for each import before the file is loaded.
bool DV_FilterDXF1::fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType) {
    DV_DEBUG::instance()->printDebug("DXF1 Filter: importing file '%s'...", fileName.toLatin1().constData());
    m_graphic = &graphic;
    m_buffer.clear();
    m_position = 0;
    m_hadCarriageReturns = false;
    m_fileName = fileName;
    if (!loadBuffer())
        return false;
    return parseBuffer();
}

bool DV_FilterDXF1::fileExport(DV_Graphic&, const QString&, DV2::FormatType) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "Exporting of Dwix 1.x file not implemented");
    return false;
}

// Removing the carriage returns first and then replacing each '\n' with NUL lets nextLine treat
// every line as one NUL-terminated string; m_hadCarriageReturns records whether any carriage
// return was removed.
bool DV_FilterDXF1::loadBuffer() {
    // Opened by its real name: a name outside Latin-1 must still open.
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_buffer = file.readAll();
    const int before = m_buffer.size();
    m_buffer.replace('\r', QByteArray());
    m_hadCarriageReturns = m_buffer.size() != before;
    for (char& c : m_buffer)
        if (c == '\n')
            c = '\0';
    return true;
}

// Returns a null string only once the buffer is used up. A blank line gives an empty but non-null
// string, so callers can tell the end of the buffer from an empty value. Lines are read in the
// local 8-bit encoding, with their whitespace trimmed and collapsed.
QString DV_FilterDXF1::nextLine() {
    if (m_position >= m_buffer.size())
        return QString();
    int end = m_buffer.indexOf('\0', m_position);
    if (end < 0)
        end = m_buffer.size();
    const QString line = QString::fromLocal8Bit(m_buffer.constData() + m_position, end - m_position).simplified();
    m_position = end + 1;
    return line.isNull() ? QStringLiteral("") : line;
}

// The pen is reset to by-layer before each top-level line, so the colour or width of one record
// does not carry over to the next. Lines that start neither with '$' nor with an uppercase letter
// are skipped. The loop test reads m_currentLine, which the record readers leave at the last value
// they read.
bool DV_FilterDXF1::parseBuffer() {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("\nDXF: Read from buffer");
    log->printDebug("\nUnit set");
    m_position = 0;
    if (m_buffer.isNull())
        return false;
    log->printDebug("\nBuffer OK");
    log->printDebug("\nBuffer: %s", m_buffer.constData());
    do {
        m_currentLine = nextLine();
        m_pen = DV_Pen(DV_Color(DV2::FlagByLayer), DV2::WidthByLayer, DV2::LineByLayer);
        m_pen.setScreenWidth(0);
        log->printDebug("\ndxfLine: %s", m_currentLine.toLocal8Bit().constData());
        const QString line = m_currentLine;
        if (line.isEmpty())
            break;
        if (line.startsWith('$')) {
            readHeaderVariable(line);
        } else if (line.at(0) >= 'A' && line.at(0) <= 'Z') {
            if (line == "EOF")
                break;
            if (line == "LAYER")
                readLayer();
            else if (line == "POINT" || line == "LINE" || line == "ARC" || line == "CIRCLE")
                readGeometry(line);
            else if (line == "TEXT")
                readText();
            else if (line == "DIMENSION")
                readDimension();
        }
    } while (!m_currentLine.isEmpty() && m_currentLine != "EOF");
    return true;
}

// Only the listed names are read; each needs its expected group code on the next line, or nothing
// more is consumed. $GRIDUNIT is read as a point from code 10 and then code 20, and every other
// variable is stored as its text.
void DV_FilterDXF1::readHeaderVariable(const QString& name) {
    static const QHash<QString, int> codes = {{"$INSUNITS", 70}, {"$DIMALT", 70},   {"$DIMASZ", 40},
                                              {"$DIMTXT", 40},   {"$DIMRND", 40},   {"$DIMEXE", 40},
                                              {"$DIMEXO", 40},   {"$DIMAUNIT", 70}, {"$DIMADEC", 70},
                                              {"$GRIDUNIT", 10}};
    if (!codes.contains(name))
        return;
    const QString codeLine = nextLine();
    if (codeLine.isEmpty() || codeLine.toInt() != codes.value(name))
        return;
    m_currentLine = nextLine();
    if (m_currentLine.isEmpty())
        return;
    if (name != "$GRIDUNIT") {
        m_graphic->addVariable(name, m_currentLine, codes.value(name));
        return;
    }
    const double x = std::atof(m_currentLine.toLatin1().constData());
    // Without the code 20 after x the point is incomplete: the variable is skipped.
    const QString yCode = nextLine();
    if (yCode.isEmpty() || yCode.toInt() != 20)
        return;
    m_currentLine = nextLine();
    if (m_currentLine.isEmpty())
        return;
    const double y = std::atof(m_currentLine.toLatin1().constData());
    m_graphic->addVariable(name, DV_Vector(x, y), 10);
}

// With keepEmptyValue, the text codes 1, 3 and 7 return even an empty value and leave
// m_currentLine alone. An empty value for any other code is skipped and the next pair is read. A
// null value (end of buffer) returns false.
bool DV_FilterDXF1::nextPair(int* code, QString* value, bool keepEmptyValue) {
    for (;;) {
        // An empty code line or the code 0 ends the record; the current line stays the last
        // value read.
        const QString codeLine = nextLine();
        if (codeLine.isEmpty())
            return false;
        *code = codeLine.toInt();
        if (*code == 0)
            return false;
        const QString v = nextLine();
        const bool textCode = keepEmptyValue && (*code == 1 || *code == 3 || *code == 7);
        if (!textCode)
            m_currentLine = v;
        if (v.isNull())
            return false;
        if (v.isEmpty() && !textCode)
            continue;
        *value = v;
        return true;
    }
}

// Returns true when the code was one of the four handled here, so callers skip their own switch: 6
// sets the line type, 8 activates the layer, 39 sets the width through widthFromNumber and 62 sets
// the colour.
bool DV_FilterDXF1::sharedCode(int code, const QString& value) {
    switch (code) {
    case 6: m_pen.setLineType(static_cast<DV2::LineType>(DV_FilterDXF::nameToLineType(value))); return true;
    case 8: m_graphic->activateLayer(dxf1LayerName(value)); return true;
    case 39: m_pen.setWidth(static_cast<DV2::LineWidth>(widthFromNumber(value.toInt()))); return true;
    case 62: m_pen.setColor(DV_FilterDXF::numberToColor(value.toInt())); return true;
    default: return false;
    }
}

// Callers set the active pen before they build the entity; a null entity is ignored.
void DV_FilterDXF1::addWithPen(DV_Entity* entity) {
    if (!entity)
        return;
    m_graphic->addEntity(entity);
}

// Code 8 is ignored here so that a layer record does not activate some other layer; the other
// shared codes build the pen that the new layer receives. A record without a name creates nothing.
void DV_FilterDXF1::readLayer() {
    int code = 0;
    QString value;
    QString name;
    while (nextPair(&code, &value)) {
        if (code == 2)
            name = dxf1LayerName(value);
        else if (code != 8)
            sharedCode(code, value);
    }
    if (name.isEmpty())
        return;
    m_graphic->addLayer(new DV_Layer(name));
    m_graphic->activateLayer(name);
    if (DV_Layer* layer = m_graphic->getActiveLayer())
        layer->setPen(m_pen);
}

// For ARC and CIRCLE, codes 10/20 set the centre; for POINT and LINE they set the first point.
// Angles are converted from degrees to radians and passed through correctAngle.
void DV_FilterDXF1::readGeometry(const QString& keyword) {
    int code = 0;
    QString value;
    const bool centred = keyword == "ARC" || keyword == "CIRCLE";
    while (nextPair(&code, &value)) {
        if (sharedCode(code, value))
            continue;
        switch (code) {
        case 10:
            if (centred)
                m_centre.x = dxf1Number(value);
            else
                m_first.x = dxf1Number(value);
            break;
        case 20:
            if (centred)
                m_centre.y = dxf1Number(value);
            else
                m_first.y = dxf1Number(value);
            break;
        case 11: m_end.x = dxf1Number(value); break;
        case 21: m_end.y = dxf1Number(value); break;
        case 40: m_radius = dxf1Number(value); break;
        case 50: m_startAngle = DV_Math::correctAngle(dxf1Number(value) / kDegreesPerRadian); break;
        case 51: m_endAngle = DV_Math::correctAngle(dxf1Number(value) / kDegreesPerRadian); break;
        default: break;
        }
    }
    m_graphic->setActivePen(m_pen);
    DV_Entity* e = nullptr;
    if (keyword == "POINT")
        e = new DV_Point(m_graphic, DV_PointData(m_first));
    else if (keyword == "LINE")
        e = new DV_Line(m_graphic, m_first, m_end);
    else if (keyword == "ARC")
        e = new DV_Arc(m_graphic, DV_ArcData(m_centre, m_radius, m_startAngle, m_endAngle, false));
    else
        e = new DV_Circle(m_graphic, DV_CircleData(m_centre, m_radius, 0.0, 360.0, 0));
    addWithPen(e);
}

// Height defaults to 10 and angle to 0. Code 1 text has its special characters converted, while
// code 3 replaces the text as it is. The style keeps at most 248 Latin-1 bytes, cut at the first
// '#'. Horizontal alignment keeps only 1 or 2, anything else giving 0. The position is m_first,
// which this record shares with the geometry readers.
void DV_FilterDXF1::readText() {
    QString text, style;
    double height = 10.0, angle = 0.0;
    int halign = 0;
    int code = 0;
    QString value;
    while (nextPair(&code, &value, true)) {
        if (sharedCode(code, value))
            continue;
        switch (code) {
        case 1: text = convertSpecialChars(value); break;
        case 3: text = value; break;
        case 7: {
            QByteArray bytes = value.toLatin1().left(248);
            const int hash = bytes.indexOf('#');
            if (hash >= 0)
                bytes.truncate(hash);
            style = QString::fromLatin1(bytes);
            break;
        }
        case 10: m_first.x = dxf1Number(value); break;
        case 20: m_first.y = dxf1Number(value); break;
        case 40: height = dxf1Number(value); break;
        case 50: angle = dxf1Number(value) / kDegreesPerRadian; break;
        case 72: halign = value.toInt() == 1 || value.toInt() == 2 ? value.toInt() : 0; break;
        default: break;
        }
    }
    m_graphic->setActivePen(m_pen);
    auto* t = new DV_MText(m_graphic, DV_MTextData(height, 100.0, 2, halign, 0, 1, 1.0, text, style));
    t->setTransformOffset(m_first);
    t->setTransformAngle(angle);
    t->update();
    addWithPen(t);
}

// The flags default to 1 (aligned). The ";;" text means no text.
void DV_FilterDXF1::readDimension() {
    QString text;
    DV_Vector d(0.0, 0.0), p1(0.0, 0.0), p2(0.0, 0.0), p3(0.0, 0.0), p4(0.0, 0.0);
    double length = 0.0, angle = 0.0;
    int flags = 1;
    int code = 0;
    QString value;
    while (nextPair(&code, &value)) {
        if (sharedCode(code, value))
            continue;
        switch (code) {
        case 1: text = value == ";;" ? QString() : convertSpecialChars(value); break;
        case 10: d.x = dxf1Number(value); break;
        case 20: d.y = dxf1Number(value); break;
        case 13: p1.x = dxf1Number(value); break;
        case 23: p1.y = dxf1Number(value); break;
        case 14: p2.x = dxf1Number(value); break;
        case 24: p2.y = dxf1Number(value); break;
        case 15: p3.x = dxf1Number(value); break;
        case 25: p3.y = dxf1Number(value); break;
        case 16: p4.x = dxf1Number(value); break;
        case 26: p4.y = dxf1Number(value); break;
        case 40: length = dxf1Number(value); break;
        case 50: angle = dxf1Number(value); break;
        case 70: flags = value.toInt(); break;
        default: break;
        }
    }
    // Bits 128 and 64 are removed before the type is chosen: 192 becomes 0, a linear dimension.
    // Types other than 0, 1, 2, 4 and 7 create nothing.
    int type = flags;
    if (type >= 128)
        type -= 128;
    if (type >= 64)
        type -= 64;
    m_graphic->setActivePen(m_pen);
    auto data = [&](const DV_Vector& definition) {
        return DV_DimensionData(definition, DV_Vector(0.0, 0.0), 2, 1, 1, 1.0, text, "ISO-25", 0.0);
    };
    DV_Entity* e = nullptr;
    switch (type) {
    case 0: e = new DV_DimLinear(m_graphic, data(d), DV_DimLinearData(p1, p2, angle / kDegreesPerRadian, 0.0)); break;
    case 1: {
        // The definition point is p2 moved by the distance and direction from p1 to d: p1 = (0,0),
        // d = (0,5) and p2 = (10,0) give (10,5).
        const DV_Vector definition = p2 + DV_Vector::polar(p1.distanceTo(d), p1.angleTo(d));
        e = new DV_DimAligned(m_graphic, data(definition), DV_DimAlignedData(p1, p2));
        break;
    }
    case 2: {
        // The vertex is the intersection of the lines p1–p2 and d–p3; if there is none, the record
        // is dropped.
        DV_Line first(nullptr, p1, p2), second(nullptr, d, p3);
        const DV_VectorSolutions s = DV_Information::getIntersection(&first, &second, false);
        if (s.empty() || !s.getVector()[0].valid)
            return;
        const DV_Vector c = s.getVector()[0];
        e = new DV_DimAngular(m_graphic, data(d), DV_DimAngularData(p1, c, c, p4));
        break;
    }
    case 4:
        // The radial point lies at the distance given by code 40 from d, in the direction of p3.
        e = new DV_DimRadial(m_graphic, data(d), DV_DimRadialData(d + DV_Vector::polar(length, d.angleTo(p3)), 0.0));
        break;
    case 7: {
        // The leader runs from p2 to d.
        auto* leader = new DV_Leader(m_graphic, DV_LeaderData(true));
        leader->addVertex(p2);
        leader->addVertex(d);
        e = leader;
        break;
    }
    default: return;
    }
    e->update();
    addWithPen(e);
}
