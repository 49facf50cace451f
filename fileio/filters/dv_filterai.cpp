/*
 * Reads an Illustrator file and turns each path into an open polyline. readHeader consumes the
 * lines up to "%%EndSetup" and sets the unit factor. fileImport then reads the remaining lines,
 * splits them at carriage returns and dispatches on the last character of each operator. Move-to
 * and fill operators flush the path collected so far, line-to appends a point, and the three curve
 * operators append the samples of a cubic Bezier. m_current carries the pen position from one
 * operator to the next, and m_path collects points until flushPath creates a polyline on the
 * active layer and counts it.
 */
#include "fileio/filters/dv_filterai.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"

bool DV_FilterAI::canImport(const QString&, DV2::FormatType type) const { return type == DV2::FormatAI; }

// Returns true only when at least one polyline was added; an empty name, a file that cannot be
// opened, or a file with no path points gives false.
bool DV_FilterAI::fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType) {
    if (fileName.isEmpty())
        return false;
    // Target, count and path are reset for each import, so the filter can be used more than once.
    m_target = &graphic;
    m_entityCount = 0;
    QFile file(fileName);
    // Not in text mode: carriage returns separate operators in older files.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    readHeader(in);
    // readHeader has already consumed the setup section, so only lines after "%%EndSetup" reach
    // the loop below; without that marker the header read uses up the whole stream and nothing is
    // imported.
    m_path.getVector().clear();

    QString line;
    while (in.readLineInto(&line)) {
        // Lines starting with '%' are comments and carry no operator.
        for (const QString& part : line.split('\r')) {
            if (part.isEmpty() || part.startsWith('%'))
                continue;
            // The operator is the last character, lowercased, so 'M' and 'm' are handled alike;
            // for "10 20 m" the operator is 'm' and readPoints gives one point.
            const QChar op = part.at(part.size() - 1).toLower();
            if (op == 'm') {
                flushPath();
                const DV_VectorSolutions p = readPoints(part);
                // A move-to with any other number of points leaves the current point unchanged.
                if (p.size() == 1)
                    m_current = p.getVector()[0];
            } else if (op == 'f') {
                flushPath();
            } else if (op == 'l') {
                const DV_VectorSolutions p = readPoints(part);
                if (p.size() != 1)
                    continue;
                // A line-to before any move-to has no point to start from.
                if (m_path.empty() && m_current.valid)
                    m_path.getVector().push_back(m_current);
                m_current = p.getVector()[0];
                m_path.getVector().push_back(m_current);
            } else if (op == 'c' || op == 'v' || op == 'y') {
                const DV_VectorSolutions p = readPoints(part);
                const std::vector<DV_Vector>& v = p.getVector();
                // A curve needs a start point, so one that comes before any move-to is dropped.
                if (!m_current.valid)
                    continue;
                // 'c' gives both control points and the end, 'v' takes the current point as the
                // first control point, and 'y' repeats the end point as the second; any other
                // point count skips the operator without moving the current point.
                if (op == 'c' && v.size() == 3)
                    appendBezier(m_current, v[0], v[1], v[2]);
                else if (op == 'v' && v.size() == 2)
                    appendBezier(m_current, m_current, v[0], v[1]);
                else if (op == 'y' && v.size() == 2)
                    appendBezier(m_current, v[0], v[1], v[1]);
                else
                    continue;
                m_current = v.back();
            }
        }
    }
    flushPath();
    return m_entityCount > 0;
}

// The factor converts file coordinates to millimetres; the default 25.4/72 is about 0.353 per
// unit. Codes 0 to 4 give 25.4, 1, 25.4/72, 64/15 and 10, and any other code or a malformed line
// keeps the previous factor.
void DV_FilterAI::readHeader(QTextStream& in) {
    m_unitFactor = 25.4 / 72.0;
    QString line;
    while (in.readLineInto(&line)) {
        if (line.startsWith("%AI5_RulerUnits")) {
            const QStringList parts = line.split(':');
            bool ok = false;
            const int unit = parts.size() == 2 ? parts[1].toInt(&ok, 10) : 0;
            if (ok) {
                switch (unit) {
                case 0: m_unitFactor = 25.4; break;
                case 1: m_unitFactor = 1.0; break;
                case 2: m_unitFactor = 25.4 / 72.0; break;
                case 3: m_unitFactor = 64.0 / 15.0; break;
                case 4: m_unitFactor = 10.0; break;
                default: break;
                }
            }
        }
        if (line == "%%EndSetup")
            return;
    }
}

// Fields are taken in pairs and scaled by the unit factor, and a trailing odd field (the operator)
// is dropped: "1 2 3 4 5 6 c" has seven fields and yields three points. A field that is not a
// number reads as 0.
DV_VectorSolutions DV_FilterAI::readPoints(const QString& text) const {
    const QStringList fields = text.split(' ');
    DV_VectorSolutions out;
    if (fields.size() < 2)
        return out;
    for (int i = 0; i + 1 < fields.size(); i += 2)
        out.getVector().push_back(DV_Vector(fields[i].toDouble() * m_unitFactor, fields[i + 1].toDouble() * m_unitFactor));
    return out;
}

// The four points are used as the control points of a degree-3 spline, and the samples of that
// spline are appended to the current path.
void DV_FilterAI::appendBezier(const DV_Vector& p0, const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3) {
    DV_Spline spline(m_target, DV_SplineData(3, false));
    for (const DV_Vector& p : {p0, p1, p2, p3})
        spline.addControlPoint(p);
    spline.update();
    for (const DV_Vector& p : spline.samplePoints(0.0, false))
        m_path.getVector().push_back(p);
}

// Does nothing while the path is empty; otherwise the path becomes one polyline on the target's
// active layer, the count goes up and the path is cleared for the next one.
void DV_FilterAI::flushPath() {
    if (m_path.empty() || !m_target)
        return;
    auto* pl = new DV_Polyline(m_target);
    pl->appendPoints(m_path);
    pl->setLayer(m_target->getActiveLayer());
    m_target->addEntity(pl);
    ++m_entityCount;
    m_path.getVector().clear();
}
