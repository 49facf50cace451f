/*
 * Turns barcode content into the lines of one letter. letterLines asks Barcodeparse for the symbol
 * as ';'-separated items of four comma-separated numbers. It turns each item into a point "x,y" or
 * a segment "x1,y1;x2,y2", negating y, and tracks the symbol's extent in a Box. That extent then
 * sets the scale pair and places the optional border and quiet frame. makeLetters runs a font's
 * symbology, file name and style through letterLines and stores the result only when it is
 * non-empty, and install registers makeLetters in DV_FontSources.
 */
#include "engine/text/dv_barcodeletters.h"

#include <QVector>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_tolerances.h"
#include "engine/text/barcodeparse.h"
#include "engine/text/dv_font.h"

namespace DV_BarcodeLetters {

namespace {

// Only these three symbology numbers take the two-dimensional path, which gives module points or
// outline segments instead of bar rectangles and a square scale.
bool isTwoDimensional(int symbology) {
    return symbology == 55 || symbology == 58 || symbology == 71;
}

QString num(double v) {
    return QString::number(v);
}

QString point(double x, double y) {
    return num(x) + QLatin1Char(',') + num(y);
}

QString pointWithX(const QString& x, double y) {
    return x + QLatin1Char(',') + num(y);
}

// The symbol's extent in letter coordinates (y up).
struct Box {
    // a and b hold the smallest and largest x, c and d the smallest and largest y; the first add
    // replaces the ±9999 start values, and an untouched box has d - c = -19998.
    double a = 9999.0, b = -9999.0, c = 9999.0, d = -9999.0;
    void addX(double x) {
        a = std::min(a, x);
        b = std::max(b, x);
    }
    void addY(double y) {
        c = std::min(c, y);
        d = std::max(d, y);
    }
};

} // namespace

QStringList letterLines(int n, const QString& fontName, const DV_BarcodeStyle& style, const QString& content,
                        double& scaleX, double& scaleY) {
    DV_BarcodeStyle s = style;
    const bool twoD = isTwoDimensional(n);
    if (n == 55) {
        // For symbology 55 both values are raised to at least 1, option2 is taken from pdfValueA,
        // and pdfValueB becomes the type name passed to the parser.
        s.pdfValueA = std::max(s.pdfValueA, 1);
        s.pdfValueB = std::max(s.pdfValueB, 1);
        s.option2 = s.pdfValueA;
    }
    int sizeOption = 0;
    if (twoD) {
        sizeOption = s.sizeOption;
        // The size option is remapped for two-dimensional symbols only: 2 becomes 16, 3 becomes
        // 19, 4 and up gain 18 (4 becomes 22), and 0 and 1 pass through.
        if (sizeOption == 2)
            sizeOption = 16;
        else if (sizeOption == 3)
            sizeOption = 19;
        else if (sizeOption >= 4)
            sizeOption += 18;
    }
    const QString typeName = n == 55 ? QString::number(s.pdfValueB) : fontName;

    Barcodeparse parser;
    const QString text =
        parser.parse(content, s.wrapperValue, n, typeName, sizeOption, s.option2, s.option3, s.moduleShape);
    if (text.isEmpty())
        return QStringList();

    QStringList lines;
    Box box;
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QStringList f = item.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Items without exactly four fields, or with any non-numeric field, are skipped without
        // error, so a partly readable result still yields lines.
        if (f.size() != 4)
            continue;
        bool ok[4];
        const double x = f[0].toDouble(&ok[0]);
        const double y = f[1].toDouble(&ok[1]);
        const double w = f[2].toDouble(&ok[2]);
        const double h = f[3].toDouble(&ok[3]);
        if (!(ok[0] && ok[1] && ok[2] && ok[3]))
            continue;
        if (twoD && s.moduleShape == 0) {
            // An outline segment from (x, y) to (w, h).
            box.addX(x);
            box.addX(w);
            box.addY(-y);
            box.addY(-h);
            lines << pointWithX(f[0], -y) + QLatin1Char(';') + point(w, -h);
            continue;
        }
        box.addX(x);
        box.addX(x + w);
        box.addY(-y);
        box.addY(-(y + h));
        if (twoD) {
            // A run of modules: one point per module at its centre.
            const double yc = (-y - (y + h)) / 2.0;
            // A run one module wide gives one centre point, and a wider run gives one point per
            // unit step: x = 3, w = 3 gives 3.5, 4.5 and 5.5, at yc = -(y + h/2), e.g. -2.5 for y
            // = 2, h = 1.
            if (std::fabs(std::fabs(w) - 1.0) < DV_Tolerance::Coarse) {
                lines << point((x + (x + w)) / 2.0, yc);
            } else {
                for (double k = x; k < x + w; k += 1.0)
                    lines << point(k + 0.5, yc);
            }
        } else {
            // Bars are stored as two opposite corners; the first corner reuses the parser's own x
            // text.
            lines << pointWithX(f[0], -y) + QLatin1Char(';') + point(x + w, -(y + h));
        }
    }

    scaleX = 1.0;
    scaleY = 1.0;
    const double height = std::fabs(box.d - box.c);
    // When both fit sizes are set, the extent is stretched to them, so a width of 50 with fitWidth
    // 25 gives scaleX 0.5. Otherwise a 1D symbol scales y to barHeight only if the box received a
    // point, and an empty box leaves scaleY at 1.
    if (s.fitWidth > DV_Tolerance::Coarse && s.fitHeight > DV_Tolerance::Coarse) {
        scaleX = s.fitWidth / std::fabs(box.b - box.a);
        scaleY = s.fitHeight / height;
    } else if (twoD) {
        scaleX = scaleY = s.moduleSize;
    } else {
        scaleX = s.moduleSize;
        if (box.d - box.c > -10000.0)
            scaleY = s.barHeight / height;
    }

    if (s.drawBorder) {
        // Margins are divided by the scale to land in letter units, so marginLeft 2 at scaleX 0.5
        // puts the border 4 units left of the symbol.
        const double left = box.a - s.marginLeft / scaleX;
        const double right = box.b + s.marginRight / scaleX;
        const double top = box.d + s.marginTop / scaleY;
        const double bottom = box.c - s.marginBottom / scaleY;
        if (twoD) {
            lines << point(left, bottom) + QLatin1Char(';') + point(left, top);
            lines << point(left, top) + QLatin1Char(';') + point(right, top);
            lines << point(right, top) + QLatin1Char(';') + point(right, bottom);
            lines << point(right, bottom) + QLatin1Char(';') + point(left, bottom);
        } else {
            lines << point(left, top) + QLatin1Char(';') + point(right, bottom);
        }
    }

    if (s.quietFrame && twoD) {
        // Dot modules get a ring of dots half a unit outside the extent, one per unit step;
        // outline symbols get a four-segment frame one unit outside.
        if (s.moduleShape != 0) {
            for (double x = box.a - 0.5; x <= box.b + 1.0; x += 1.0)
                lines << point(x, box.d + 0.5);
            for (double x = box.a - 0.5; x <= box.b + 1.0; x += 1.0)
                lines << point(x, box.c - 0.5);
            for (double y = box.d + 0.5; y >= box.c - 1.0; y -= 1.0)
                lines << point(box.a - 0.5, y);
            for (double y = box.d + 0.5; y >= box.c - 1.0; y -= 1.0)
                lines << point(box.b + 0.5, y);
        } else {
            const double l = box.a - 1.0, r = box.b + 1.0, bt = box.c - 1.0, tp = box.d + 1.0;
            lines << point(l, bt) + QLatin1Char(';') + point(l, tp);
            lines << point(l, tp) + QLatin1Char(';') + point(r, tp);
            lines << point(r, tp) + QLatin1Char(';') + point(r, bt);
            lines << point(r, bt) + QLatin1Char(';') + point(l, bt);
        }
    }
    return lines;
}

void makeLetters(DV_Font& font, const QString& content) {
    double sx = 1.0;
    double sy = 1.0;
    const QStringList lines =
        letterLines(font.getSymbology(), font.getFileName(), font.getBarcodeStyle(), content, sx, sy);
    // An empty result leaves the font unchanged, including its barcode scale.
    if (lines.isEmpty())
        return;
    font.setBarcodeScale(DV_Vector(sx, sy));
    font.setLetterText(content, lines);
}

void install(DV_FontSources& sources) {
    sources.barcodeLetters = &makeLetters;
}

} // namespace DV_BarcodeLetters
