/*
 * Reads and writes stroke fonts as drawings in two text formats, CXF and nqf. Import loads the
 * file through DV_Font, copies its meta data into drawing variables with setFontVariables, then
 * moves each glyph block into the drawing under a "[code] char" name with takeGlyphs; nqf import
 * generates all letters first. Export reads those same variables back into a '#' header, then
 * writes each block that is not undone as a blank line, its name and one line per stroke. CXF
 * strokes are lines and arcs with six-decimal numbers; nqf strokes are point chains with bulges,
 * plus references to other glyph blocks.
 */
#include "fileio/filters/dv_filterfont.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_font.h"

namespace {

// Debug text goes in as the argument to "%s", so a percent sign in it is printed as it is.
void fontDebug(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

// Moves every letter block of a loaded font into the drawing under its "[code] char" name.
void takeGlyphs(DV_Font& font, DV_Graphic& graphic) {
    DV_BlockList* letters = font.getLetterList();
    // Block pointers are gathered before any is renamed or moved, so the walk by index does not
    // depend on what those calls do to the letter list.
    std::vector<DV_Block*> blocks;
    for (int i = 0; i < letters->count(); ++i)
        blocks.push_back(letters->blockAt(i));
    for (DV_Block* b : blocks) {
        // Each block is renamed in the letter list, added to the drawing, then given the drawing
        // as parent; listeners are notified once, after all blocks.
        letters->rename(b, DV_FilterFontUtil::glyphBlockName(b->getName()));
        graphic.addBlock(b, false);
        b->setParent(&graphic);
    }
    graphic.getBlockList()->notifyListeners();
}

// Encoding is stored only when non-empty, early for CXF and after License and Created for nqf;
// License and Created are stored for nqf alone. Lists are joined with commas, and export splits
// them on commas again.
void setFontVariables(DV_Font& font, DV_Graphic& g, bool nqf) {
    g.addVariable("Names", font.getNames().join(","), 0);
    if (!nqf && !font.getEncoding().isEmpty())
        g.addVariable("Encoding", font.getEncoding(), 0);
    g.addVariable("LetterSpacing", font.getLetterSpacing(), 0);
    g.addVariable("WordSpacing", font.getWordSpacing(), 0);
    g.addVariable("LineSpacingFactor", font.getLineSpacingFactor(), 0);
    g.addVariable("Authors", font.getAuthors().join(","), 0);
    if (nqf) {
        g.addVariable("License", font.getLicense(), 0);
        g.addVariable("Created", font.getCreated(), 0);
        if (!font.getEncoding().isEmpty())
            g.addVariable("Encoding", font.getEncoding(), 0);
    }
}

QString fontCode(const QString& name) {
    // Code of the first code point as lower-case hexadecimal padded to four digits: "A" gives
    // "0041", U+1F600 gives "1f600", an empty name "0000".
    const uint code = name.isEmpty() ? 0u : name.toUcs4().value(0);
    return QString("%1").arg(code, 4, 16, QChar('0'));
}

QByteArray fixed6(double v) {
    // printf "%f" gives six decimals, so 3.0 becomes "3.000000".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return QByteArray(buf);
}

} // namespace

QString DV_FilterFontUtil::glyphBlockName(const QString& glyph) {
    // The first code point becomes its own string, so a character outside the basic plane stays
    // whole: "Abc" gives "[0041] A", an empty name "[0000] ".
    const QString first = glyph.isEmpty() ? QString() : QString::fromUcs4(&glyph.toUcs4().front(), 1);
    return QString("[%1] %2").arg(fontCode(glyph), first);
}

// ---- CXF ----

DV_FilterCXF::DV_FilterCXF() { fontDebug("Setting up CXF filter..."); }

// Unlike nqf import, letters are not generated before the blocks are taken.
bool DV_FilterCXF::fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType) {
    DV_DEBUG::instance()->printDebug("CXF Filter: importing file '%s'...", fileName.toLatin1().constData());
    DV_Font font(fileName, false);
    if (!font.loadFont()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "Cannot open CXF file '%s'.", fileName.toLatin1().constData());
        return false;
    }
    setFontVariables(font, graphic, false);
    takeGlyphs(font, graphic);
    return true;
}

bool DV_FilterCXF::fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType) {
    DV_DEBUG::instance()->printDebug("CXF Filter: exporting file '%s'...", fileName.toLocal8Bit().constData());
    fontDebug("DV_FilterCXF::fileExport: open");
    // Opened in text mode. The header follows, with 3.0, 6.75 and 1.0 as spacing values when the
    // drawing has none; names and authors get one line each, authors encoded as Latin-1 and the
    // rest in the local 8-bit encoding.
    FILE* fp = std::fopen(QFile::encodeName(fileName).constData(), "wt");
    if (!fp) {
        fontDebug("CXF Filter: exporting file failed");
        return false;
    }
    fontDebug("DV_FilterCXF::fileExport: open: OK");
    fontDebug("DV_FilterCXF::fileExport: header");
    auto line = [fp](const QByteArray& text) {
        std::fputs(text.constData(), fp);
        std::fputc('\n', fp);
    };
    line("# Format:            Dwix II Font");
    line("# Creator:           " + DV_System::instance()->getAppName().toLocal8Bit());
    line("# Version:           " + DV_System::instance()->getAppVersion().toLocal8Bit());
    const QString names = graphic.getVariableString("Names", "");
    if (!names.isEmpty())
        for (const QString& n : names.split(','))
            line("# Name:              " + n.toLocal8Bit());
    const QString encoding = graphic.getVariableString("Encoding", "");
    if (!encoding.isEmpty())
        line("# Encoding:          " + encoding.toLocal8Bit());
    line("# LetterSpacing:     " + fixed6(graphic.getVariableDouble("LetterSpacing", 3.0)));
    line("# WordSpacing:       " + fixed6(graphic.getVariableDouble("WordSpacing", 6.75)));
    line("# LineSpacingFactor: " + fixed6(graphic.getVariableDouble("LineSpacingFactor", 1.0)));
    const QString authors = graphic.getVariableString("Authors", "");
    DV_DEBUG::instance()->printDebug("authors: %s", authors.toLocal8Bit().constData());
    if (!authors.isEmpty())
        for (const QString& a : authors.split(','))
            line("# Author:            " + a.toLatin1());
    fontDebug("DV_FilterCXF::fileExport: header: OK");

    for (int i = 0; i < graphic.countBlocks(); ++i) {
        DV_Block* block = graphic.blockAt(i);
        // Null and undone blocks are skipped; each block starts with a blank line and its name.
        if (!block || block->isUndone())
            continue;
        DV_DEBUG::instance()->printDebug("block: %d", i);
        DV_DEBUG::instance()->printDebug("002a: %s", block->getName().toLocal8Bit().constData());
        line("");
        line(block->getName().toLocal8Bit());
        // Walks with DV2::ResolveAll and writes only lines and arcs; arcs get "AR" when reversed,
        // and their angles go from radians to degrees, so π/2 becomes 90.000000.
        for (DV_Entity* e = block->iterateFirst(DV2::ResolveAll); e; e = block->iterateNext(DV2::ResolveAll)) {
            if (e->isUndone())
                continue;
            char buf[256];
            if (e->entityType() == DV2::EntityLine) {
                const DV_Vector s = e->startPoint(), t = e->endPoint();
                std::snprintf(buf, sizeof buf, "L %f,%f,%f,%f", s.x, s.y, t.x, t.y);
                line(buf);
            } else if (e->entityType() == DV2::EntityArc) {
                const DV_ArcData& d = static_cast<DV_Arc*>(e)->getData();
                std::snprintf(buf, sizeof buf, "%s %f,%f,%f,%f,%f", d.reversed ? "AR" : "A", d.center.x, d.center.y,
                              d.radius, d.startAngle * 180.0 / M_PI, d.endAngle * 180.0 / M_PI);
                line(buf);
            }
        }
    }
    std::fclose(fp);
    fontDebug("CXF Filter: exporting file: OK");
    return true;
}

// ---- nqf ----

DV_FilterNQF::DV_FilterNQF() { fontDebug("Setting up NQF filter..."); }

// Five fixed decimals, after which trailing zeros and a bare point are cut, only when a point is
// present: -0.000001 gives "-0.00000", then "-0".
QString DV_FilterNQF::number(double value) {
    QString s = QString::number(value, 'f', 5);
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s;
}

bool DV_FilterNQF::fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType) {
    DV_DEBUG::instance()->printDebug("NQF Filter: importing file '%s'...", fileName.toLatin1().constData());
    DV_Font font(fileName, false);
    if (!font.loadFont()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "Cannot open NQF file '%s'.", fileName.toLatin1().constData());
        return false;
    }
    setFontVariables(font, graphic, true);
    font.generateAllLetters();
    takeGlyphs(font, graphic);
    return true;
}

bool DV_FilterNQF::fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType) {
    DV_DEBUG::instance()->printDebug("NQF Filter: exporting file '%s'...", fileName.toLocal8Bit().constData());
    fontDebug("DV_FilterNQF::fileExport: open");
    QFile file(fileName);
    // The file is written as UTF-8 and the header always says so; header numbers use up to six
    // significant digits.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fontDebug("NQF Filter: exporting file failed");
        return false;
    }
    fontDebug("DV_FilterNQF::fileExport: open: OK");
    fontDebug("DV_FilterNQF::fileExport: header");
    auto line = [&file](const QString& text) { file.write(text.toUtf8() + '\n'); };
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    line("# Format:            VX-CAD Font 1");
    line("# Creator:           " + DV_System::instance()->getAppName());
    line("# Version:           " + DV_System::instance()->getAppVersion());
    const QString names = graphic.getVariableString("Names", "");
    if (!names.isEmpty())
        for (const QString& n : names.split(','))
            line("# Name:              " + n);
    line("# Encoding:          UTF-8");
    line("# LetterSpacing:     " + QString::number(graphic.getVariableDouble("LetterSpacing", 3.0), 'g', 6));
    line("# WordSpacing:       " + QString::number(graphic.getVariableDouble("WordSpacing", 6.75), 'g', 6));
    line("# LineSpacingFactor: " + QString::number(graphic.getVariableDouble("LineSpacingFactor", 1.0), 'g', 6));
    // A stored creation date is kept, and without one today's date is used; the last-modified line
    // is always today. A missing licence is written as unknown.
    const QString created = graphic.getVariableString("Created", "");
    line("# Created:           " + (created.isEmpty() ? today : created));
    line("# Last modified:     " + today);
    const QString authors = graphic.getVariableString("Authors", "");
    DV_DEBUG::instance()->printDebug("authors: %s", authors.toLocal8Bit().constData());
    if (!authors.isEmpty())
        for (const QString& a : authors.split(','))
            line("# Author:            " + a);
    const QString license = graphic.getVariableString("License", "");
    line("# License:           " + (license.isEmpty() ? QStringLiteral("unknown") : license));
    fontDebug("DV_FilterNQF::fileExport: header: OK");

    auto point = [](const DV_Vector& p) { return number(p.x) + "," + number(p.y); };
    for (int i = 0; i < graphic.countBlocks(); ++i) {
        DV_Block* block = graphic.blockAt(i);
        if (!block || block->isUndone())
            continue;
        DV_DEBUG::instance()->printDebug("block: %d", i);
        DV_DEBUG::instance()->printDebug("002a: %s", block->getName().toLocal8Bit().constData());
        line("");
        line(block->getName());
        // Only the block's direct children are written, one line each: a line as "x,y;x,y", an arc
        // the same plus ",A" and its bulge, a polyline as its start and then each segment's end,
        // arcs with their bulge, and a nested block as "C" and the code of its name's first
        // character. Other segment and entity kinds are left out.
        for (DV_Entity* e : *block) {
            if (e->isUndone())
                continue;
            switch (e->entityType()) {
            case DV2::EntityLine: line(point(e->startPoint()) + ";" + point(e->endPoint())); break;
            case DV2::EntityArc:
                line(point(e->startPoint()) + ";" + point(e->endPoint()) + ",A" +
                     number(static_cast<DV_Arc*>(e)->bulge()));
                break;
            case DV2::EntityPolyline: {
                auto* pl = static_cast<DV_Polyline*>(e);
                QString text = point(pl->startPoint());
                for (DV_Entity* seg : *pl) {
                    if (seg->entityType() == DV2::EntityLine)
                        text += ";" + point(seg->endPoint());
                    else if (seg->entityType() == DV2::EntityArc)
                        text += ";" + point(seg->endPoint()) + ",A" + number(static_cast<DV_Arc*>(seg)->bulge());
                }
                line(text);
                break;
            }
            case DV2::EntityBlock: line("C" + fontCode(static_cast<DV_Block*>(e)->getName())); break;
            default: break;
            }
        }
    }
    file.close();
    fontDebug("NQF Filter: exporting file: OK");
    return true;
}
