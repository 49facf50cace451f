/*
 * Holds an encoded symbol as a row-major module matrix and writes two geometry texts from it.
 * rectangleList walks each row in runs of equal modules and emits one rectangle per dark run,
 * offset by border and whitespace. Row heights come from fixed and shared values, and bind
 * separators and box bars are added at the end. outlineSegments instead traces the borders between
 * dark and light modules, carrying each unfinished edge across rows or columns until it ends.
 * blankCentre edits the matrix in place, so it must run before a writer for the window to appear.
 */
#include "engine/text/dv_barcodegrid.h"

#include <cmath>

void DV_BarcodeGrid::resize(int rowCount, int columnCount, float rowHeight) {
    rows = rowCount < 0 ? 0 : rowCount;
    width = columnCount < 0 ? 0 : columnCount;
    modules.assign(size_t(rows), std::vector<unsigned char>(size_t(width), 0));
    rowHeights.assign(size_t(rows), rowHeight);
}

// Only the size, height and human-readable text are reset; symbology, whitespace, border, options
// and colours keep their values.
void DV_BarcodeGrid::clear() {
    resize(0, 0);
    height = 0.0f;
    humanReadable.clear();
}

bool DV_BarcodeGrid::dark(int row, int column) const {
    // This bounds check lets outlineSegments look one row or column past the matrix without
    // guarding.
    if (row < 0 || column < 0 || row >= rows || column >= width)
        return false;
    return modules[size_t(row)][size_t(column)] != 0;
}

void DV_BarcodeGrid::setDark(int row, int column, bool on) {
    if (row < 0 || column < 0 || row >= rows || column >= width)
        return;
    modules[size_t(row)][size_t(column)] = on ? 1 : 0;
}

namespace DV_BarcodeOutput {

namespace {

// QByteArray::number formats in the C locale whatever setlocale says, so a comma locale
// never turns "1.50" into "1,50".
void appendItem(QByteArray& out, float x, float y, float w, float h, bool terminate = true) {
    out += QByteArray::number(double(x), 'f', 2);
    out += ',';
    out += QByteArray::number(double(y), 'f', 2);
    out += ',';
    out += QByteArray::number(double(w), 'f', 2);
    out += ',';
    out += QByteArray::number(double(h), 'f', 2);
    if (terminate)
        out += ';';
}

int firstDarkColumn(const DV_BarcodeGrid& g, int row) {
    for (int c = 0; c < g.width; ++c)
        if (g.dark(row, c))
            return c;
    return 0;
}

} // namespace

bool isStackable(int symbology) {
    if (symbology < 53)
        return symbology != 40;
    switch (symbology) {
    case 60:
    case 69:
    case 72:
    case 74:
    case 75:
    case 77:
    case 86:
    case 87:
    case 89:
    case 110:
    case 129:
        return true;
    default:
        return false;
    }
}

int rectangleList(const DV_BarcodeGrid& g, QByteArray& out, QString& error) {
    out.clear();
    // Each colour string must be exactly six characters; a wrong one returns 8 before anything is
    // written.
    if (g.foreground.size() != 6) {
        error = QStringLiteral("Malformed foreground colour target");
        return 8;
    }
    if (g.background.size() != 6) {
        error = QStringLiteral("Malformed background colour target");
        return 8;
    }

    // Single precision throughout, as the symbol record holds its sizes.
    float height = g.height == 0.0f ? 50.0f : g.height;
    float fixedSum = 0.0f;
    int sharing = 0;
    for (int r = 0; r < g.rows; ++r) {
        fixedSum += g.rowHeights[size_t(r)];
        if (g.rowHeights[size_t(r)] == 0.0f)
            ++sharing;
    }
    float sharedHeight = 0.0f;
    if (sharing == 0)
        height = fixedSum;
    else
        sharedHeight = (height - fixedSum) / float(sharing);
    auto rowHeight = [&](int r) {
        const float h = g.rowHeights[size_t(r)];
        return h == 0.0f ? sharedHeight : h;
    };

    // EAN and UPC add-ons sit beside the main symbol; M marks where the main part ends.
    int whitespace = g.whitespace;
    int mainWidth = g.width;
    const int lastRow = g.rows - 1;
    const int sym = g.symbology;
    // mainWidth is the last row's first dark column plus a fixed span; runs on the last row that
    // start beyond it are drawn as add-on bars. These cases also raise a zero whitespace to 10.
    if (g.rows > 0) {
        const int c = firstDarkColumn(g, lastRow);
        if ((sym == 13 && g.rows == 1) || sym == 130 || sym == 69) {
            const int n = g.humanReadable.size();
            if (n == 13 || n == 16 || n == 19) {
                mainWidth = c + 96;
                if (whitespace == 0)
                    whitespace = 10;
            } else {
                mainWidth = c + 68;
            }
        } else if ((sym == 34 && g.rows == 1) || sym == 135) {
            if (whitespace == 0)
                whitespace = 10;
            mainWidth = c + 96;
        } else if ((sym == 37 && g.rows == 1) || sym == 136) {
            if (whitespace == 0)
                whitespace = 10;
            mainWidth = c + 51;
        }
    }
    // A bearer box right against the bars makes ITF-14 unreadable: keep its quiet zone.
    if (sym == 89 && (g.outputOptions & Box) && whitespace == 0)
        whitespace = 10;

    const float xo = float(g.borderWidth + whitespace);
    const float yo = float(g.borderWidth);
    // Nothing has been appended yet, so MaxiCode returns success with out empty.
    if (sym == 57)
        return 0; // MaxiCode's hexagons have no rectangle form

    float y = yo;
    for (int r = 0; r < g.rows; ++r) {
        const float h = rowHeight(r);
        bool addOn = false;
        int i = 0;
        // Run-length scan: n counts equal modules from i, only dark runs are written, and i then
        // jumps past the run. Example: row 1101 yields x offsets 0 (width 2) and 3 (width 1).
        while (i < g.width) {
            const bool on = g.dark(r, i);
            int n = 1;
            while (i + n < g.width && g.dark(r, i + n) == on)
                ++n;
            // Once a run passes mainWidth, addOn stays set for the rest of the row, so every later
            // dark run moves 10 down and is 5 shorter.
            if (r == lastRow && i > mainWidth)
                addOn = true;
            if (on) {
                if (addOn)
                    appendItem(out, xo + float(i), y + 10.0f, float(n), h - 5.0f);
                else
                    appendItem(out, xo + float(i), y, float(n), h);
            }
            i += n;
        }
        y += h;
    }

    const bool bind = (g.outputOptions & Bind) != 0;
    const bool box = (g.outputOptions & Box) != 0;
    if (bind && g.rows > 1 && isStackable(sym)) {
        const float hLast = rowHeight(lastRow);
        // Each separator is 2 high and centred on a row boundary computed from the last row's
        // height. It spans the bar width only.
        for (int k = 1; k < g.rows; ++k)
            appendItem(out, xo, float(k) * hLast + yo - 1.0f, float(g.width), 2.0f);
    }
    const float bw = float(g.borderWidth);
    const float fullWidth = float(g.width) + 2.0f * xo;
    // The top and bottom bars span the full width, including whitespace; the bottom bar sits just
    // below the resolved height.
    if (bind || box) {
        appendItem(out, 0.0f, 0.0f, fullWidth, bw);
        appendItem(out, 0.0f, bw + height, fullWidth, bw);
    }
    if (box) {
        appendItem(out, 0.0f, 0.0f, bw, 2.0f * bw + height);
        // The x value 2*xo - bw + width equals fullWidth - bw, so this bar touches the right edge.
        appendItem(out, 2.0f * xo - bw + float(g.width), 0.0f, bw, 2.0f * bw + height, false);
    }
    return 0;
}

namespace {

struct OpenSegment {
    bool open = false;
    int from = 0;
    int to = 0;
};

void appendSegment(QString& out, int x0, int y0, int x1, int y1) {
    out += QString::number(x0);
    out += QLatin1Char(',');
    out += QString::number(y0);
    out += QLatin1Char(',');
    out += QString::number(x1);
    out += QLatin1Char(',');
    out += QString::number(y1);
    out += QLatin1Char(';');
}

} // namespace

QString outlineSegments(const DV_BarcodeGrid& g) {
    QString out;
    if (g.rows <= 0 || g.width <= 0)
        return out;

    const bool pdf417 = g.symbology == 55;
    // top[r] is the y of row r's upper edge. PDF417 rows count as 1 high each; other rows use
    // their height truncated to an int, so heights {1, 1, 3} give top {0, 1, 2, 5}.
    std::vector<int> top(size_t(g.rows) + 1, 0);
    for (int r = 0; r < g.rows; ++r) {
        const int h = pdf417 ? 1 : int(g.rowHeights[size_t(r)]);
        top[size_t(r) + 1] = top[size_t(r)] + h;
    }

    // right and left each hold one open vertical edge per column, carried down from row to row.
    // bottom and topEdge hold one open horizontal edge carried along the current row.
    std::vector<OpenSegment> right(size_t(g.width));
    std::vector<OpenSegment> left(size_t(g.width));
    for (int r = 0; r < g.rows; ++r) {
        const int y = top[size_t(r)];
        const int yEnd = top[size_t(r) + 1];
        OpenSegment bottom;
        OpenSegment topEdge;
        for (int j = 0; j < g.width; ++j) {
            if (!g.dark(r, j))
                continue;
            if (!g.dark(r, j + 1)) {
                OpenSegment& s = right[size_t(j)];
                if (!s.open) {
                    s.open = true;
                    s.from = y;
                }
                s.to = yEnd;
                // The right edge at x = j + 1 continues into the next row only if that row is also
                // dark at j and light at j + 1; otherwise it is emitted now.
                if (!g.dark(r + 1, j) || g.dark(r + 1, j + 1)) {
                    appendSegment(out, j + 1, s.from, j + 1, s.to);
                    s.open = false;
                }
            }
            if (j == 0 || !g.dark(r, j - 1)) {
                OpenSegment& s = left[size_t(j)];
                if (!s.open) {
                    s.open = true;
                    s.from = y;
                }
                s.to = yEnd;
                if (!g.dark(r + 1, j) || (j > 0 && g.dark(r + 1, j - 1))) {
                    appendSegment(out, j, s.from, j, s.to);
                    s.open = false;
                }
            }
            if (!g.dark(r + 1, j)) {
                if (!bottom.open) {
                    bottom.open = true;
                    bottom.from = j;
                }
                bottom.to = j + 1;
                // The bottom edge grows while the next column is also dark with light below it; a
                // change in either ends the edge at y = yEnd.
                if (!g.dark(r, j + 1) || g.dark(r + 1, j + 1)) {
                    appendSegment(out, bottom.from, yEnd, bottom.to, yEnd);
                    bottom.open = false;
                }
            }
            if (r == 0 || !g.dark(r - 1, j)) {
                if (!topEdge.open) {
                    topEdge.open = true;
                    topEdge.from = j;
                }
                topEdge.to = j + 1;
                if (!g.dark(r, j + 1) || (r > 0 && g.dark(r - 1, j + 1))) {
                    appendSegment(out, topEdge.from, y, topEdge.to, y);
                    topEdge.open = false;
                }
            }
        }
    }
    return out;
}

bool blankCentre(DV_BarcodeGrid& g, float ratio) {
    if (g.symbology != 58 && g.symbology != 71)
        return false;
    // The negated comparison also refuses a NaN ratio.
    if (!(ratio > 0.0001f))
        return false;
    const int n = g.rows;
    const float side = float(n) * ratio;
    // Example: 21 rows with ratio 0.3 give side 6.3, lo = 7 and hi = 13, so rows and columns 8..12
    // are cleared, a 5 by 5 window. The row count sets both sides.
    const int lo = int((double(n) - double(side)) / 2.0);
    const int hi = int((double(n) + double(side)) / 2.0);
    // A ratio near 1 drives lo to 0 and is refused. A window too small to clear anything still
    // returns true.
    if (lo < 1 || hi < 1)
        return false;
    for (int r = lo + 1; r < hi && r < g.rows; ++r)
        for (int c = lo + 1; c < hi && c < g.width; ++c)
            g.setDark(r, c, false);
    return true;
}

} // namespace DV_BarcodeOutput
