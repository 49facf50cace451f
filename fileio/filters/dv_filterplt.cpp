/*
 * Reads HPGL plot commands into line and polyline entities. Each input line is split on carriage
 * returns and then on semicolons into tokens whose first two bytes name the command. SP, PU, PD/PA
 * and PR all work on one current path held in members. flushPath turns that path into an entity
 * whenever the pen is lifted or changed, or an unknown command arrives. After the last token the
 * drawing is moved so the centre of all points read sits at the origin, then scaled from plotter
 * units to millimetres.
 */
#include "fileio/filters/dv_filterplt.h"

#include <QFile>
#include <QList>
#include <QTextStream>

#include <algorithm>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"

bool DV_FilterPLT::canImport(const QString&, DV2::FormatType type) const { return type == DV2::FormatPLT; }

bool DV_FilterPLT::fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType) {
    if (fileName.isEmpty())
        return false;
    m_entityCount = 0;
    m_graphic = &graphic;
    QFile file(fileName);
    // Not in text mode: that would drop the carriage returns that separate commands.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        for (const QString& part : line.split('\r')) {
            QList<QByteArray> tokens = part.toUtf8().split(';');
            // A trailing semicolon leaves an empty last token, which is dropped here.
            if (!tokens.isEmpty() && tokens.last().isEmpty())
                tokens.removeLast();
            for (const QByteArray& token : tokens) {
                // Tokens shorter than two bytes carry no command name and are skipped.
                if (token.size() < 2)
                    continue;
                const QByteArray command = token.left(2);
                if (command == "SP") {
                    bool ok = false;
                    // An SP whose argument is not a number is ignored, leaving both the pen and
                    // the current path unchanged; "SP2" selects pen 2.
                    const int pen = token.mid(2).toInt(&ok, 10);
                    if (ok) {
                        // The path drawn so far is flushed first, so it keeps the old pen.
                        flushPath();
                        m_pen = pen;
                    }
                } else if (command == "PU") {
                    flushPath();
                    // "PUPA10,20" is parsed from offset 4 as "10,20". A bare "PU" yields no
                    // numbers and only ends the current path.
                    const int from = token.size() > 4 && token.startsWith("PUPA") ? 4 : 2;
                    readPoints(token.mid(from), false, true);
                } else if (command == "PD" || command == "PA") {
                    // PA is treated as a pen-down move here, so its points extend the current
                    // path.
                    const int from = token.size() > 4 && token.startsWith("PDPA") ? 4 : 2;
                    readPoints(token.mid(from), false, false);
                } else if (command == "PR") {
                    readPoints(token.mid(2), true, false);
                } else {
                    // Any other command ends the current path.
                    flushPath();
                }
            }
        }
    }
    flushPath();

    // If the points span from (0,0) to (400,200), the drawing moves by (-200,-100) and is then
    // scaled by 0.025, giving extents of 10 by 5 mm.
    graphic.move(DV_Vector(0.0, 0.0) - (m_min + m_max) / 2.0);
    graphic.scale(DV_Vector(0.0, 0.0), DV_Vector(unitMillimetres, unitMillimetres));
    // Succeeds only if at least one entity was created.
    return m_entityCount > 0;
}

void DV_FilterPLT::readPoints(const QByteArray& text, bool relative, bool penUp) {
    // Commas are the separator if any are present, otherwise spaces, so both "10,20" and "10 20"
    // give two numbers.
    const QList<QByteArray> parts = text.split(text.contains(',') ? ',' : ' ');
    QList<QByteArray> numbers;
    for (const QByteArray& p : parts)
        if (!p.isEmpty())
            numbers.append(p);
    // Fewer than two numbers add nothing; an odd trailing number is ignored by the loop bound.
    if (numbers.size() < 2)
        return;
    for (int i = 0; i + 1 < numbers.size(); i += 2) {
        // Text that is not a number converts to 0.
        DV_Vector p(numbers[i].trimmed().toDouble(), numbers[i + 1].trimmed().toDouble());
        // Plot relative: each pair is a step from the point reached before it.
        if (relative)
            p = m_last + p;
        // Absolute points also update the last point, so a later PR steps from them.
        m_last = p;
        m_min = DV_Vector(std::min(m_min.x, p.x), std::min(m_min.y, p.y));
        m_max = DV_Vector(std::max(m_max.x, p.x), std::max(m_max.y, p.y));
        // A pen-up move with several points travels through them: only the last starts a path.
        if (penUp)
            m_path.clear();
        m_path.push_back(p);
    }
}

void DV_FilterPLT::flushPath() {
    // A path of one point, such as a bare pen-up position, is discarded.
    if (m_path.size() < 2 || !m_graphic) {
        m_path.clear();
        return;
    }
    DV_Entity* e = nullptr;
    // Exactly two points give a line; three or more give one polyline.
    if (m_path.size() == 2) {
        e = new DV_Line(m_graphic, m_path[0], m_path[1]);
    } else {
        auto* pl = new DV_Polyline(m_graphic);
        pl->appendPoints(DV_VectorSolutions(m_path));
        e = pl;
    }
    e->setLayer(m_graphic->getActiveLayer());
    e->setPenIndex(static_cast<std::int8_t>(m_pen));
    // New entities are left selected.
    e->setSelected(true);
    m_graphic->addEntity(e);
    ++m_entityCount;
    m_path.clear();
}
