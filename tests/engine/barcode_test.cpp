// Barcodes: the module-matrix outputs (rectangle list, outline segments, centre window),
// the forced Code 128 code sets, the type options of the barcode front end, the barcode
// letters of the fonts, and symbols that a real decoder (zbarimg) reads back.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zint.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <map>

#include "engine/text/barcodeparse.h"
#include "engine/text/dv_barcode128.h"
#include "engine/text/dv_barcodegrid.h"
#include "engine/text/dv_barcodeletters.h"
#include "engine/text/dv_font.h"
#include "engine/text/qzint.h"

namespace {

// Builds a grid from text rows where '#' is a dark module and anything else is light. The first
// row sets the width, so every row must be at least that long, and the list must not be empty.
// height is set after resize to rowHeight times the row count: {"##.#"} with 50 gives one row four
// modules wide and 50 units high.
DV_BarcodeGrid gridFromRows(const std::vector<const char*>& rows, float rowHeight = 1.0f,
                            int symbology = 58) {
    DV_BarcodeGrid g;
    g.symbology = symbology;
    g.resize(int(rows.size()), int(std::strlen(rows[0])), rowHeight);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.width; ++c)
            g.setDark(r, c, rows[size_t(r)][c] == '#');
    g.height = rowHeight * float(g.rows);
    return g;
}

struct Rect {
    double x, y, w, h;
};

std::vector<Rect> parseRects(const QString& text) {
    std::vector<Rect> out;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList v = item.split(QLatin1Char(','));
        if (v.size() == 4)
            out.push_back({v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble()});
    }
    return out;
}

struct Segment {
    int x0, y0, x1, y1;
};

std::vector<Segment> parseSegments(const QString& text) {
    std::vector<Segment> out;
    // Same item format as parseRects, read as integers because outline text holds whole module
    // coordinates.
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList v = item.split(QLatin1Char(','));
        if (v.size() == 4)
            out.push_back({v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()});
    }
    return out;
}

// The dark/light matrix that a set of outline segments encloses, found by counting the
// vertical borders left of each module centre (even-odd).
std::vector<std::vector<bool>> fillOutline(const std::vector<Segment>& segs, int width, int height) {
    // Horizontal segments are ignored. A vertical one covers rows y0 to y1 - 1, which needs y0 <
    // y1, and the sorted x positions pair up as enter and leave. For the single-module outline,
    // row 0 gets borders at x 0 and x 1, so only column 0 turns dark.
    std::vector<std::vector<bool>> m(size_t(height), std::vector<bool>(size_t(width), false));
    for (int r = 0; r < height; ++r) {
        std::vector<int> xs;
        for (const Segment& s : segs)
            if (s.x0 == s.x1 && s.y0 <= r && r < s.y1)
                xs.push_back(s.x0);
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int c = xs[k]; c < xs[k + 1] && c < width; ++c)
                m[size_t(r)][size_t(c)] = true;
    }
    return m;
}

// Renders module-unit geometry with a white quiet zone, ppm pixels per module.
QImage renderRects(const std::vector<Rect>& rects, int ppm, int quiet) {
    // Image size comes from the furthest rectangle edge plus a quiet zone on each side: rects
    // reaching x 21 with quiet 10 and ppm 3 give a width of (21 + 20) * 3 = 123 pixels.
    double w = 0, h = 0;
    for (const Rect& r : rects) {
        w = std::max(w, r.x + r.w);
        h = std::max(h, r.y + r.h);
    }
    QImage img(int((w + 2 * quiet) * ppm), int((h + 2 * quiet) * ppm), QImage::Format_Grayscale8);
    img.fill(Qt::white);
    QPainter p(&img);
    for (const Rect& r : rects)
        p.fillRect(QRectF((r.x + quiet) * ppm, (r.y + quiet) * ppm, r.w * ppm, r.h * ppm), Qt::black);
    return img;
}

QImage renderOutline(const std::vector<Segment>& segs, int ppm, int quiet) {
    int w = 0, h = 0;
    for (const Segment& s : segs) {
        w = std::max({w, s.x0, s.x1});
        h = std::max({h, s.y0, s.y1});
    }
    // The outline is filled back into modules and each dark one is painted as one module square.
    // Width and height are the largest coordinates, so a light last column or row is left out, and
    // the white quiet zone covers that.
    const auto m = fillOutline(segs, w, h);
    std::vector<Rect> rects;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (m[size_t(r)][size_t(c)])
                rects.push_back({double(c), double(r), 1, 1});
    QImage img((w + 2 * quiet) * ppm, (h + 2 * quiet) * ppm, QImage::Format_Grayscale8);
    img.fill(Qt::white);
    QPainter p(&img);
    for (const Rect& r : rects)
        p.fillRect(QRectF((r.x + quiet) * ppm, (r.y + quiet) * ppm, ppm, ppm), Qt::black);
    return img;
}

QString findTool(const char* name) {
    // Empty when the tool is not on the search path; the scanning tests then skip.
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// Decoded texts, one per symbol found; empty when nothing was read.
QStringList decode(const QString& tool, const QStringList& args, const QImage& img, const QString& dir,
                   const QString& name) {
    // The image goes to a PNG named after the case. The tool gets the given arguments followed by
    // that path, and a run longer than 60 seconds counts as no result.
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!img.save(path))
        return {};
    QProcess proc;
    proc.start(tool, args + QStringList{path});
    if (!proc.waitForFinished(60000))
        return {};
    const QString out = QString::fromUtf8(proc.readAllStandardOutput());
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// ---------------------------------------------------------------- outline segments

struct OutlineCase {
    // Case label, grid rows for gridFromRows, and the expected outline text.
    const char* label;
    std::vector<const char*> rows;
    const char* expected;
};

class Outline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(Outline, MergedBordersInScanOrder) {
    const OutlineCase& c = GetParam();
    // Each expected string lists borders as x0,y0,x1,y1 items. TwoByTwoBlock shows collinear unit
    // borders merged into one of length 2, and BlockAtMatrixEdges gives the same four borders when
    // the dark modules reach the matrix edge.
    EXPECT_EQ(DV_BarcodeOutput::outlineSegments(gridFromRows(c.rows)), QString::fromLatin1(c.expected));
}

// SingleModule gives four unit borders around module (0, 0), and EmptyMatrix gives an empty
// string.
INSTANTIATE_TEST_SUITE_P(
    Grid, Outline,
    ::testing::Values(OutlineCase{"SingleModule", {"#..", "...", "..."}, "1,0,1,1;0,0,0,1;0,1,1,1;0,0,1,0;"},
                      OutlineCase{"TwoByTwoBlock", {"##.", "##.", "..."}, "0,0,2,0;0,0,0,2;2,0,2,2;0,2,2,2;"},
                      OutlineCase{"EmptyMatrix", {"...", "..."}, ""},
                      OutlineCase{"BlockAtMatrixEdges", {"##", "##"}, "0,0,2,0;0,0,0,2;2,0,2,2;0,2,2,2;"}),
    [](const ::testing::TestParamInfo<OutlineCase>& i) { return std::string(i.param.label); });

// Filling the outline back with fillOutline must reproduce every module of the encoded grid. The
// first loop checks that each segment runs left to right or top to bottom, which fillOutline
// needs.
TEST(OutlineShapes, EnclosesExactlyTheDarkModulesOfARealSymbol) {
    // Concave corners, holes and diagonal touches all occur in a QR Code.
    Zint::QZint z;
    z.setSymbol(BARCODE_QRCODE);
    z.setText(QStringLiteral("outline round trip 0123456789"));
    const QString text = z.outlineSegments();
    ASSERT_FALSE(text.isEmpty()) << z.lastError().toStdString();
    const auto segs = parseSegments(text);
    for (const Segment& s : segs)
        EXPECT_TRUE((s.x0 == s.x1 && s.y0 < s.y1) || (s.y0 == s.y1 && s.x0 < s.x1));
    const DV_BarcodeGrid& g = z.grid();
    const auto m = fillOutline(segs, g.width, g.rows);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.width; ++c)
            ASSERT_EQ(m[size_t(r)][size_t(c)], g.dark(r, c)) << "row " << r << " column " << c;
}

// The lowest border equals the encoded row count, so each PDF417 row counts as one unit tall in
// the outline.
TEST(OutlineShapes, Pdf417RowsCountOneUnitEach) {
    Zint::QZint z;
    z.setSymbol(BARCODE_PDF417);
    z.setText(QStringLiteral("PDF417"));
    const auto segs = parseSegments(z.outlineSegments());
    ASSERT_FALSE(segs.empty());
    int bottom = 0;
    for (const Segment& s : segs)
        bottom = std::max(bottom, s.y1);
    EXPECT_EQ(bottom, z.encodedRows());
}

// ---------------------------------------------------------------- rectangle list

TEST(RectangleList, OneRowRunsWithHeight) {
    // Row "##.#" gives two runs: columns 0 and 1 as a 2-wide rectangle and column 3 as a 1-wide
    // one, both 50 high and written with two decimals.
    DV_BarcodeGrid g = gridFromRows({"##.#"}, 50.0f, 20);
    QByteArray out;
    QString error;
    ASSERT_EQ(DV_BarcodeOutput::rectangleList(g, out, error), 0);
    EXPECT_EQ(out, QByteArray("0.00,0.00,2.00,50.00;3.00,0.00,1.00,50.00;"));
}

TEST(RectangleList, ZeroHeightsShareFiftyUnits) {
    // With the grid height set to 0, the single row is written 50 units high.
    DV_BarcodeGrid g = gridFromRows({"#."}, 0.0f, 20);
    g.height = 0.0f;
    QByteArray out;
    QString error;
    ASSERT_EQ(DV_BarcodeOutput::rectangleList(g, out, error), 0);
    EXPECT_EQ(out, QByteArray("0.00,0.00,1.00,50.00;"));
}

struct ColourCase {
    const char* label;
    // Foreground and background colour strings as the writer receives them.
    QByteArray fg, bg;
    const char* error;
};

class RectangleColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(RectangleColours, MalformedColourFailsWithNothingWritten) {
    const ColourCase& c = GetParam();
    DV_BarcodeGrid g = gridFromRows({"#.#"}, 10.0f, 20);
    g.foreground = c.fg;
    g.background = c.bg;
    // Preset to "stale" so the test sees that a colour failure clears the output instead of
    // leaving earlier content; both cases return code 8.
    QByteArray out = "stale";
    QString error;
    EXPECT_EQ(DV_BarcodeOutput::rectangleList(g, out, error), 8);
    EXPECT_EQ(error, QString::fromLatin1(c.error));
    EXPECT_TRUE(out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Colours, RectangleColours,
    ::testing::Values(ColourCase{"ForegroundWithAlpha", "00000080", "FFFFFF",
                                 "Malformed foreground colour target"},
                      ColourCase{"ShortBackground", "000000", "FFF", "Malformed background colour target"}),
    [](const ::testing::TestParamInfo<ColourCase>& i) { return std::string(i.param.label); });

TEST(RectangleList, WrapperPassesAlphaAndTheWriterRefusesIt) {
    Zint::QZint z;
    z.setSymbol(BARCODE_CODE39);
    z.setText(QStringLiteral("ABC"));
    // The first write succeeds and fills rectangleText. After alpha 128 the colour string grows to
    // eight hex digits and the writer refuses it with code 8, and the earlier text and encoded
    // width are dropped too.
    ASSERT_TRUE(z.writeRectangleText(QStringLiteral("x.svg")));
    EXPECT_FALSE(z.rectangleText().isEmpty());
    z.setFgColor(QColor(0, 0, 0, 128));
    EXPECT_EQ(Zint::QZint::colourString(z.fgColor()), QByteArray("00000080"));
    EXPECT_FALSE(z.writeRectangleText(QStringLiteral("x.svg")));
    EXPECT_EQ(z.error(), 8);
    EXPECT_EQ(z.lastError(), QStringLiteral("Malformed foreground colour target"));
    EXPECT_TRUE(z.rectangleText().isEmpty()) << "the previous text is gone after a failure";
    EXPECT_EQ(z.encodedWidth(), 0);
}

TEST(RectangleList, NumbersKeepTheFullStopUnderACommaLocale) {
    // Under a comma locale (when one is installed) printf would write "12,50".
    const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"};
    // The current locale is saved and restored at the end so later tests run unchanged.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // Stops at the first candidate whose decimal point is a comma; if none is installed, the test
    // still runs and checks only the output format.
    for (const char* name : candidates)
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',')
            break;
    const std::string before = std::setlocale(LC_ALL, nullptr);
    DV_BarcodeGrid g = gridFromRows({"#.#"}, 12.5f, 20);
    QByteArray out;
    QString error;
    DV_BarcodeOutput::rectangleList(g, out, error);
    // Read before restoring, so the check sees what the writer left behind.
    const std::string after = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(out, QByteArray("0.00,0.00,1.00,12.50;2.00,0.00,1.00,12.50;"));
    EXPECT_EQ(after, before) << "the writer must not change the process locale";
}

TEST(RectangleList, LongSymbolIsNeverCut) {
    // A version-40 QR Code has far more runs than a fixed 10240-byte buffer holds.
    Barcodeparse parser;
    // 1800 digits with the size argument 40 give a grid of 177 rows.
    const QString content(1800, QLatin1Char('7'));
    const QString text = parser.parse(content, 0.0, 58, QStringLiteral("QR Code"), 0, 40, 0, 1);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GT(text.size(), 10240);
    EXPECT_TRUE(text.endsWith(QLatin1Char(';')));
    const DV_BarcodeGrid& g = Zint::QZint::sharedInstance().grid();
    ASSERT_EQ(g.rows, 177);
    // Counts the starts of horizontal dark runs, where a dark module has no dark left neighbour;
    // each run must appear as exactly one rectangle.
    int runs = 0;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.width; ++c)
            if (g.dark(r, c) && !g.dark(r, c - 1))
                ++runs;
    EXPECT_EQ(int(parseRects(text).size()), runs);
}

TEST(RectangleList, Itf14BoxKeepsItsQuietZone) {
    // Bars right against the bearer box do not scan: ITF-14 keeps 10 modules inside it.
    Barcodeparse parser;
    const QString text =
        parser.parse(QStringLiteral("1234567890123"), 0.0, 89, QStringLiteral("ITF-14"), 0, 0, 0, 0);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.endsWith(QLatin1Char(';'))) << "the closing box bar has no semicolon";
    const auto rects = parseRects(text);
    ASSERT_GE(rects.size(), 5u);
    // The first bar sits 15 units in: 5 for the box bar plus the 10-module quiet zone.
    EXPECT_DOUBLE_EQ(rects[0].x, 5.0 + 10.0);
    EXPECT_DOUBLE_EQ(rects[0].y, 5.0);
    const int width = Zint::QZint::sharedInstance().encodedWidth();
    const Rect& right = rects.back();
    // With an encoded width W the box spans W + 30 units, and the right bar, 5 wide, starts at W +
    // 25: 125 for W = 100.
    EXPECT_DOUBLE_EQ(right.x, 2 * 15 - 5 + width);
    EXPECT_DOUBLE_EQ(right.w, 5.0);
    // The last two items are the left and right box bars with equal heights, and the fourth from
    // last is a horizontal bar spanning the whole box.
    const Rect& left = rects[rects.size() - 2];
    EXPECT_DOUBLE_EQ(left.x, 0.0);
    EXPECT_DOUBLE_EQ(left.h, right.h);
    EXPECT_DOUBLE_EQ(rects[rects.size() - 4].w, width + 30.0);
}

TEST(RectangleList, Code16kSeparatorsAndBindBars) {
    Barcodeparse parser;
    const QString text =
        parser.parse(QStringLiteral("ABCDEFGH1234"), 0.0, 23, QStringLiteral("Code 16k"), 0, 0, 0, 0);
    ASSERT_FALSE(text.isEmpty());
    const DV_BarcodeGrid& g = Zint::QZint::sharedInstance().grid();
    ASSERT_EQ(g.rows, 3);
    const auto rects = parseRects(text);
    // The last four items: two separators, then the bind bars above and below.
    ASSERT_GE(rects.size(), 4u);
    const Rect& s1 = rects[rects.size() - 4];
    const Rect& s2 = rects[rects.size() - 3];
    const Rect& top = rects[rects.size() - 2];
    const Rect& bottom = rects[rects.size() - 1];
    const double rowH = 10.0; // 30 units shared by 3 rows
    // The 2-high separator sits on the row boundary at row times rowH, moved down 1 by the top
    // bind bar and up 1 to straddle it: 10 + 1 - 1 = 9, covering 9 to 11.
    EXPECT_DOUBLE_EQ(s1.y, 1 * rowH + 1 - 1);
    EXPECT_DOUBLE_EQ(s2.y, 2 * rowH + 1 - 1);
    EXPECT_DOUBLE_EQ(s1.h, 2.0);
    EXPECT_DOUBLE_EQ(s1.w, g.width);
    EXPECT_DOUBLE_EQ(top.y, 0.0);
    EXPECT_DOUBLE_EQ(top.h, 1.0);
    // The bottom bind bar starts below the 1-unit top bar plus the 30 units of rows.
    EXPECT_DOUBLE_EQ(bottom.y, 1.0 + 30.0);
}

TEST(RectangleList, EanAddOnBarsAreLowerAndShorter) {
    Barcodeparse parser;
    const QString text = parser.parse(QStringLiteral("123456789012+12345"), 0.0, 13,
                                      QStringLiteral("European Article Number (EAN)"), 0, 0, 0, 0);
    ASSERT_FALSE(text.isEmpty());
    const auto rects = parseRects(text);
    ASSERT_FALSE(rects.empty());
    // The first bar comes after 10 units of whitespace at full height 50. The last item is an
    // add-on bar starting 10 lower, 45 high, placed right of x 106.
    EXPECT_DOUBLE_EQ(rects.front().x, 10.0) << "whitespace 10 on the left";
    EXPECT_DOUBLE_EQ(rects.front().y, 0.0);
    EXPECT_DOUBLE_EQ(rects.front().h, 50.0);
    EXPECT_DOUBLE_EQ(rects.back().y, 10.0);
    EXPECT_DOUBLE_EQ(rects.back().h, 45.0);
    EXPECT_GT(rects.back().x, 10.0 + 96.0);
}

TEST(RectangleList, MaxiCodeGivesNothingAfterALongSymbol) {
    Barcodeparse parser;
    // A parse that succeeded must not leave its output behind: the MaxiCode call after it is
    // expected to return empty text.
    ASSERT_FALSE(parser
                     .parse(QStringLiteral("LONG SYMBOL 1234567890"), 0, 20, QStringLiteral("Code 128Auto"),
                            0, 0, 0, 0)
                     .isEmpty());
    EXPECT_TRUE(
        parser.parse(QStringLiteral("MAXI"), 0, 57, QStringLiteral("Maxicode (ISO 16023)"), 0, 0, 0, 0)
            .isEmpty());
}

// ---------------------------------------------------------------- centre window

struct WindowCase {
    const char* label;
    int symbology;
    int side;
    float ratio;
    int lo, hi; // light for lo < row, column < hi; lo < 0: untouched
};

class CentreWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(CentreWindow, ClearsOnlyTheWindow) {
    const WindowCase& c = GetParam();
    DV_BarcodeGrid g;
    g.symbology = c.symbology;
    // Every module starts dark, so any light one must come from blankCentre.
    g.resize(c.side, c.side, 1.0f);
    for (auto& row : g.modules)
        std::fill(row.begin(), row.end(), 1);
    DV_BarcodeOutput::blankCentre(g, c.ratio);
    for (int r = 0; r < c.side; ++r)
        for (int col = 0; col < c.side; ++col) {
            const bool inside = c.lo >= 0 && r > c.lo && r < c.hi && col > c.lo && col < c.hi;
            ASSERT_EQ(g.dark(r, col), !inside) << r << "," << col;
        }
}

// The 21-module grid with ratio 0.3 clears rows and columns 8 to 12, and the 20-module grid with
// 0.5 clears 6 to 14. A tiny ratio, a one-module grid or symbology 55 leaves everything dark.
INSTANTIATE_TEST_SUITE_P(Matrix, CentreWindow,
                         ::testing::Values(WindowCase{"QrVersion1", 58, 21, 0.3f, 7, 13},
                                           WindowCase{"DataMatrix20", 71, 20, 0.5f, 5, 15},
                                           WindowCase{"RatioAtThreshold", 58, 21, 0.0001f, -1, -1},
                                           WindowCase{"TinySymbolTruncatesToZero", 58, 1, 0.5f, -1, -1},
                                           WindowCase{"OtherSymbologyUntouched", 55, 21, 0.3f, -1, -1}),
                         [](const ::testing::TestParamInfo<WindowCase>& i) {
                             return std::string(i.param.label);
                         });

TEST(CentreWindowEncode, QrWithWindowStillScansThroughTheWrapper) {
    Zint::QZint z;
    z.setSymbol(BARCODE_QRCODE);
    z.setOption1(4); // high error correction survives the hole
    z.setText(QStringLiteral("WINDOW"));
    // Ratio 0.3 clears the same 8 to 12 window as the 21-module QrVersion1 case, and all row
    // heights must stay 1.
    z.setCentreBlankRatio(0.3f);
    ASSERT_TRUE(z.encodeSymbol());
    const DV_BarcodeGrid& g = z.grid();
    ASSERT_EQ(g.rows, 21);
    for (int r = 8; r <= 12; ++r)
        for (int c = 8; c <= 12; ++c)
            EXPECT_FALSE(g.dark(r, c));
    for (float h : g.rowHeights)
        EXPECT_EQ(h, 1.0f);
}

// ---------------------------------------------------------------- Code 128 code sets

struct CodeSetCase {
    const char* label;
    QString content;
    int set;
    std::vector<int> values; // start and data values
};

class ForcedCodeSet : public ::testing::TestWithParam<CodeSetCase> {};

TEST_P(ForcedCodeSet, SymbolValues) {
    const CodeSetCase& c = GetParam();
    std::vector<int> in;
    QString error;
    // plainInput turns the text into character values, and symbolValues lays them out in the
    // forced set; sets 1, 2 and 3 begin with start values 103, 104 and 105.
    ASSERT_TRUE(DV_Barcode128::plainInput(c.content, in, error));
    EXPECT_EQ(DV_Barcode128::symbolValues(in, c.set), c.values);
}

// Traced through Code 128's value tables. In set B, '1' (49) becomes 17 and 'A' becomes 33; set C
// packs "12" and "34" as 12 and 34; set A maps tab to 73. A lower-case 'b' in set A switches with
// 100 to set B (66) and back with 101. A lone trailing digit in set C switches with 100 to B (19).
// é (233) becomes FNC4, 100 in set B, then 233 - 128 - 32 = 73.
INSTANTIATE_TEST_SUITE_P(
    Code128, ForcedCodeSet,
    ::testing::Values(CodeSetCase{"DigitsInSetB", QStringLiteral("1234"), 2, {104, 17, 18, 19, 20}},
                      CodeSetCase{"DigitsInSetC", QStringLiteral("1234"), 3, {105, 12, 34}},
                      CodeSetCase{"LettersInSetA", QStringLiteral("AB"), 1, {103, 33, 34}},
                      CodeSetCase{"ControlInSetA", QStringLiteral("A\tB"), 1, {103, 33, 73, 34}},
                      CodeSetCase{"LowerCaseLeavesSetAForOneCharacter",
                                  QStringLiteral("AbC"),
                                  1,
                                  {103, 33, 100, 66, 101, 35}},
                      CodeSetCase{"OddDigitInSetCGoesToB", QStringLiteral("123"), 3, {105, 12, 100, 19}},
                      CodeSetCase{"LatinOneUsesFnc4", QStringLiteral("\u00e9"), 2, {104, 100, 73}}),
    [](const ::testing::TestParamInfo<CodeSetCase>& i) { return std::string(i.param.label); });

TEST(ForcedCodeSetBars, SameBarsAsZintWhereZintChoosesThatSet) {
    // zint's own choice for these contents is a single set, so the bars must agree.
    const struct {
        const char* content;
        int set;
    } cases[] = {{"Hello", 2}, {"123456", 3}, {"A", 2}, {"00", 3}};
    // For each of these contents zint picks one set by itself, so forcing that set must give
    // identical module rows.
    for (const auto& c : cases) {
        Zint::QZint automatic;
        automatic.setSymbol(BARCODE_CODE128);
        automatic.setText(QString::fromLatin1(c.content));
        ASSERT_TRUE(automatic.encodeSymbol());
        Zint::QZint forced;
        forced.setSymbol(BARCODE_CODE128);
        forced.setCodeSet(c.set);
        forced.setText(QString::fromLatin1(c.content));
        ASSERT_TRUE(forced.encodeSymbol());
        EXPECT_EQ(forced.grid().modules, automatic.grid().modules) << c.content;
    }
}

TEST(ForcedCodeSetBars, SetBKeepsDigitsOutOfSetC) {
    Zint::QZint z;
    z.setSymbol(BARCODE_CODE128);
    z.setText(QStringLiteral("123456"));
    ASSERT_TRUE(z.encodeSymbol());
    const int automaticWidth = z.encodedWidth();
    z.setCodeSet(2);
    ASSERT_TRUE(z.encodeSymbol());
    // Six digits in set B: the start, six data and check characters at 11 modules each plus a
    // 13-module stop give 11 * 8 + 13 = 101, wider than zint's own choice for these digits.
    EXPECT_EQ(z.encodedWidth(), 11 * (6 + 2) + 13);
    EXPECT_GT(z.encodedWidth(), automaticWidth);
}

TEST(ForcedCodeSetBars, Gs1FieldsAndSeparators) {
    std::vector<int> in;
    QString error;
    ASSERT_TRUE(DV_Barcode128::gs1Input("(10)AB(01)09501101530003(21)7", true, in, error));
    // AI 10 has variable length, so an FNC1 follows its data "AB"; AI 01 and the final AI 21 get
    // none.
    std::vector<int> expected{DV_Barcode128::Fnc1, '1', '0', 'A', 'B', DV_Barcode128::Fnc1};
    for (char c : QByteArray("0109501101530003217"))
        expected.push_back(c);
    EXPECT_EQ(in, expected) << "FNC1 after the variable field only";
    // A missing opening parenthesis or a non-digit AI fails; the square-bracket form is accepted
    // when the second argument is false.
    EXPECT_FALSE(DV_Barcode128::gs1Input("10)AB", true, in, error));
    EXPECT_FALSE(DV_Barcode128::gs1Input("(1A)AB", true, in, error));
    EXPECT_TRUE(DV_Barcode128::gs1Input("[01]09501101530003", false, in, error));
}

// ---------------------------------------------------------------- front end

struct Code128CCase {
    const char* label;
    QString content;
    bool accepted;
};

class Code128C : public ::testing::TestWithParam<Code128CCase> {};

TEST_P(Code128C, EvenDigitStringsOnly) {
    const Code128CCase& c = GetParam();
    Barcodeparse parser;
    const QString text = parser.parse(c.content, 0, 20, QStringLiteral("Code 128C"), 0, 0, 0, 0);
    EXPECT_EQ(!text.isEmpty(), c.accepted);
    if (c.accepted) {
        // n digits make n / 2 symbol characters plus start and check, each 11 modules, and a
        // 13-module stop: "07" gives 11 * 3 + 13 = 46.
        EXPECT_EQ(Zint::QZint::sharedInstance().encodedWidth(), 11 * (c.content.size() / 2 + 2) + 13)
            << "one symbol character per digit pair";
    }
}

// Odd digit counts, signs, letters, empty text and digits outside ASCII are all refused.
INSTANTIATE_TEST_SUITE_P(
    Front, Code128C,
    ::testing::Values(Code128CCase{"Pair07", QStringLiteral("07"), true},
                      Code128CCase{"Pair42", QStringLiteral("42"), true},
                      Code128CCase{"Pair99", QStringLiteral("99"), true},
                      Code128CCase{"SerialSixDigits", QStringLiteral("000123"), true},
                      Code128CCase{"Long", QStringLiteral("12345678901234567890"), true},
                      Code128CCase{"OneDigit", QStringLiteral("7"), false},
                      Code128CCase{"ThreeDigits", QStringLiteral("123"), false},
                      Code128CCase{"Negative", QStringLiteral("-1"), false},
                      Code128CCase{"Letters", QStringLiteral("AB"), false},
                      Code128CCase{"Empty", QString(), false},
                      Code128CCase{"ArabicIndicDigits", QStringLiteral("\u0661\u0662"), false}),
    [](const ::testing::TestParamInfo<Code128CCase>& i) { return std::string(i.param.label); });

TEST(FrontEnd, Ean128CPassesAnyContentToTheEncoder) {
    Barcodeparse parser;
    // Content with an AI in parentheses is handed to symbology 16 and accepted; text without one
    // is refused.
    EXPECT_FALSE(
        parser.parse(QStringLiteral("(10)ABC"), 0, 16, QStringLiteral("EAN 128C"), 0, 0, 0, 0).isEmpty());
    EXPECT_EQ(Zint::QZint::sharedInstance().symbol(), 16);
    EXPECT_TRUE(
        parser.parse(QStringLiteral("no AI"), 0, 16, QStringLiteral("EAN 128C"), 0, 0, 0, 0).isEmpty());
}

TEST(FrontEnd, NoSettingCarriesOverToTheNextCall) {
    Barcodeparse parser;
    // parse works on one shared QZint, so the code set forced by the Code 128A call must be reset
    // before the next automatic call gives identical text.
    const QString content = QStringLiteral("123456");
    const QString automatic =
        parser.parse(content, 0, 20, QStringLiteral("Code 128 (ISO 15417)"), 0, 0, 0, 0);
    const QString setA = parser.parse(content, 0, 20, QStringLiteral("Code 128A"), 0, 0, 0, 0);
    const QString again = parser.parse(content, 0, 20, QStringLiteral("Code 128 (ISO 15417)"), 0, 0, 0, 0);
    EXPECT_NE(setA, automatic);
    EXPECT_EQ(again, automatic);
}

TEST(FrontEnd, QrFillModes) {
    Barcodeparse parser;
    // Fill mode 0 gives only integer outline quadruples; fill mode 1 gives rectangles one unit
    // high with two decimals.
    const QString outline =
        parser.parse(QStringLiteral("FILL"), 0, 58, QStringLiteral("QR Code"), 0, 0, 0, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(\\d+,\\d+,\\d+,\\d+;)+$")).match(outline).hasMatch());
    const QString rects = parser.parse(QStringLiteral("FILL"), 0, 58, QStringLiteral("QR Code"), 0, 0, 0, 1);
    const auto list = parseRects(rects);
    ASSERT_FALSE(list.empty());
    for (const Rect& r : list)
        EXPECT_DOUBLE_EQ(r.h, 1.0);
    EXPECT_TRUE(rects.contains(QStringLiteral(",1.00;")));
}

TEST(FrontEnd, LinearTypesAlwaysGiveRectangles) {
    Barcodeparse parser;
    // Code 39 ignores the fill mode: both calls give the same rectangle text.
    const QString a = parser.parse(QStringLiteral("CODE39"), 0, 8, QStringLiteral("Code 39"), 0, 0, 0, 0);
    const QString b = parser.parse(QStringLiteral("CODE39"), 0, 8, QStringLiteral("Code 39"), 0, 0, 0, 1);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.contains(QStringLiteral(".00,")));
}

TEST(FrontEnd, DataMatrixAutomaticSizeIsSquare) {
    Barcodeparse parser;
    // For every length tried, the automatic Data Matrix size has as many rows as columns.
    for (int len : {1, 10, 30, 60, 100}) {
        ASSERT_FALSE(
            parser.parse(QString(len, QLatin1Char('x')), 0, 71, QStringLiteral("Data Matrix"), 0, 0, 0, 0)
                .isEmpty());
        const Zint::QZint& z = Zint::QZint::sharedInstance();
        EXPECT_EQ(z.encodedRows(), z.encodedWidth()) << len;
    }
}

TEST(FrontEnd, Gs1DataMatrixChecksItsDataAndGs1QrDoesNot) {
    Barcodeparse parser;
    const QString gs1 = QStringLiteral("(01)09501101530003(10)AB12");
    // DataMatrix_GS1 refuses the short "(01)123", while QRCode_GS1 encodes the same text.
    EXPECT_FALSE(parser.parse(gs1, 0, 71, QStringLiteral("DataMatrix_GS1"), 0, 0, 0, 0).isEmpty());
    EXPECT_TRUE(parser.parse(QStringLiteral("(01)123"), 0, 71, QStringLiteral("DataMatrix_GS1"), 0, 0, 0, 0)
                    .isEmpty());
    EXPECT_FALSE(
        parser.parse(QStringLiteral("(01)123"), 0, 58, QStringLiteral("QRCode_GS1"), 0, 0, 0, 0).isEmpty());
}

TEST(FrontEnd, Pdf417RowParameterAndSeparateErrorCorrection) {
    Barcodeparse parser;
    Zint::QZint& z = Zint::QZint::sharedInstance();
    // The sixth argument sets the row count, here 5; option1 stays -1 when no level is given.
    ASSERT_FALSE(parser.parse(QStringLiteral("PDF"), 0, 55, QStringLiteral("3"), 0, 5, 0, 0).isEmpty());
    EXPECT_EQ(z.encodedRows(), 5);
    EXPECT_EQ(z.option1(), -1) << "no level asked: zint chooses";

    // The character set does not move the error-correction level ...
    ASSERT_FALSE(parser.parse(QStringLiteral("PDF"), 0, 55, QStringLiteral("0"), 3, 2, 0, 0).isEmpty());
    EXPECT_EQ(z.option1(), -1);
    EXPECT_EQ(z.eci(), 5);
    // ... and the level does not move the character set.
    ASSERT_FALSE(parser.parse(QStringLiteral("PDF"), 0, 55, QStringLiteral("0"), 0, 2, 6, 0).isEmpty());
    EXPECT_EQ(z.option1(), 5);
    EXPECT_EQ(z.eci(), 0);
    // Level index 6 is stored as option1 5, and level 2 then produces fewer rows.
    const int rowsLevel5 = z.encodedRows();
    ASSERT_FALSE(parser.parse(QStringLiteral("PDF"), 0, 55, QStringLiteral("0"), 0, 2, 2, 0).isEmpty());
    EXPECT_LT(z.encodedRows(), rowsLevel5) << "a lower level needs fewer codewords";
}

TEST(FrontEnd, EncodeErrorKeepsZintText) {
    Barcodeparse parser;
    // Invalid EAN content leaves zint's message in lastError and an error code of at least 5.
    EXPECT_TRUE(
        parser
            .parse(QStringLiteral("12AB"), 0, 13, QStringLiteral("European Article Number (EAN)"), 0, 0, 0, 0)
            .isEmpty());
    EXPECT_FALSE(Zint::QZint::sharedInstance().lastError().isEmpty());
    EXPECT_GE(Zint::QZint::sharedInstance().error(), 5);
}

TEST(Wrapper, ChoiceIndexSetters) {
    Zint::QZint z;
    // Each setter takes a choice index: eciFromIndex gives 0 for 34 and -1, border type 1 and 2
    // become 2 and 4 and 7 becomes 0, border width 17 becomes 0, and rotation index 3 becomes 270
    // while 4 becomes 0.
    const std::map<int, int> eci{{0, 0},   {1, 3},    {11, 13},  {12, 15}, {15, 18}, {16, 20},
                                 {31, 35}, {32, 170}, {33, 899}, {34, 0},  {-1, 0}};
    for (const auto& [index, expected] : eci)
        EXPECT_EQ(Zint::QZint::eciFromIndex(index), expected) << index;
    z.setBorderType(1);
    EXPECT_EQ(z.borderType(), 2);
    z.setBorderType(2);
    EXPECT_EQ(z.borderType(), 4);
    z.setBorderType(7);
    EXPECT_EQ(z.borderType(), 0);
    z.setBorderWidth(17);
    EXPECT_EQ(z.borderWidth(), 0);
    z.setFontSetting(3);
    EXPECT_EQ(z.fontSetting(), 96);
    z.setRotateAngle(3);
    EXPECT_EQ(z.rotateAngle(), 270);
    z.setRotateAngle(4);
    EXPECT_EQ(z.rotateAngle(), 0);
}

TEST(Wrapper, OtherOutputTypesWriteNoFile) {
    QTemporaryDir dir;
    Zint::QZint z;
    z.setText(QStringLiteral("X"));
    const QString png = dir.path() + QStringLiteral("/out.png");
    // Only an SVG name, in any letter case, is accepted, and even then nothing is written into the
    // directory: the rectangle text stays in memory.
    EXPECT_FALSE(z.writeRectangleText(png));
    EXPECT_FALSE(QFile::exists(png));
    EXPECT_TRUE(z.writeRectangleText(dir.path() + QStringLiteral("/out.SVG")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(Wrapper, PreviewPaintsTheSymbolCentredInTheRectangle) {
    Zint::QZint z;
    z.setSymbol(BARCODE_QRCODE);
    z.setText(QStringLiteral("PREVIEW"));
    // A square symbol 100 pixels high, centred in the 210-wide rectangle, starts at x 55, so x 5
    // stays red. (57, 2) is two pixels inside its top-left corner. At 100 / 21 pixels per module,
    // offsets 300 / 21 = 14 and 100 / 21 = 4 land in the dark centre and the light ring of the
    // finder pattern.
    QImage img(210, 100, QImage::Format_RGB32);
    img.fill(Qt::red);
    {
        QPainter p(&img);
        z.paintPreview(p, QRectF(0, 0, 210, 100));
    }
    EXPECT_EQ(img.pixelColor(5, 50), QColor(Qt::red)) << "outside the square symbol";
    EXPECT_EQ(img.pixelColor(57, 2), QColor(Qt::black)) << "top left finder pattern";
    EXPECT_EQ(img.pixelColor(57 + 100 * 3 / 21 + 2, 2 + 100 * 3 / 21), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(57 + 100 * 1 / 21 + 2, 2 + 100 * 1 / 21 + 2), QColor(Qt::white));
}

// ---------------------------------------------------------------- barcode letters of fonts

TEST(BarcodeLetters, InstalledSourceBuildsTheSymbolBlock) {
    // Loading the installed "Code 39" font marks it as a barcode font. findLetter then builds one
    // block for the whole content, with bars scaled to barHeight 10 and a module scale of 0.25.
    DV_Font font(QStringLiteral("Code 39"), true);
    ASSERT_TRUE(font.loadFont());
    ASSERT_TRUE(font.isBarcodeFont());
    DV_BarcodeStyle style;
    style.barHeight = 10.0;
    style.moduleSize = 0.25;
    font.setBarcodeStyle(style);
    DV_Block* b = font.findLetter(QStringLiteral("AB12"));
    ASSERT_NE(b, nullptr);
    EXPECT_GT(b->count(), 10u);
    EXPECT_NEAR(b->getSize().y, 10.0, 1e-9) << "bars scaled to the bar height";
    EXPECT_NEAR(font.getBarcodeScale().x, 0.25, 1e-12);
}

TEST(BarcodeLetters, SerialNumbersDoNotPileUpLetterTexts) {
    DV_Font font(QStringLiteral("QR Code"), true);
    ASSERT_TRUE(font.loadFont());
    // Fifty distinct serial contents each build a letter. After each one is removed and its text
    // cleared, the font must keep at most one letter and one letter text.
    for (int i = 0; i < 50; ++i) {
        const QString content = QStringLiteral("SN%1").arg(i, 6, 10, QLatin1Char('0'));
        DV_Block* b = font.findLetter(content);
        ASSERT_NE(b, nullptr);
        // What a text does with a symbol it has copied: give it back.
        font.getLetterList()->remove(b); // the font's list owns and deletes it
        font.setLetterText(content, QStringList());
    }
    EXPECT_LE(font.getLetterTexts().size(), 1);
    EXPECT_LE(font.countLetters(), 1) << "only the replacement letter may stay";
}

struct LetterCase {
    const char* label;
    int symbology;
    int moduleShape;
    bool quietFrame;
    bool border;
};

class LetterLines : public ::testing::TestWithParam<LetterCase> {};

TEST_P(LetterLines, GeometryMatchesTheSymbol) {
    const LetterCase& c = GetParam();
    DV_BarcodeStyle s;
    s.moduleShape = c.moduleShape;
    s.quietFrame = c.quietFrame;
    s.drawBorder = c.border;
    double sx = 0, sy = 0;
    const QString name = c.symbology == 58 ? QStringLiteral("QR Code") : QStringLiteral("Code 39");
    const QStringList lines =
        DV_BarcodeLetters::letterLines(c.symbology, name, s, QStringLiteral("LINES"), sx, sy);
    ASSERT_FALSE(lines.isEmpty());
    const DV_BarcodeGrid& g = Zint::QZint::sharedInstance().grid();
    int dark = 0;
    for (const auto& row : g.modules)
        dark += int(std::count(row.begin(), row.end(), 1));
    int points = 0, pairs = 0;
    // Each output line is split on ';': one item counts as a point and two as a segment pair.
    for (const QString& l : lines) {
        const int n = l.split(QLatin1Char(';'), Qt::SkipEmptyParts).size();
        points += n == 1;
        pairs += n == 2;
    }
    // With module shapes other than 0 there is at least one point per dark module. There is at
    // most one more per quiet-frame place, 4 * (width + 2), plus 8, and the border adds four
    // pairs.
    if (c.symbology == 58 && c.moduleShape != 0) {
        const int frame = c.quietFrame ? 4 * (g.width + 2) - 0 : 0;
        EXPECT_GE(points, dark);
        EXPECT_LE(points, dark + frame + 8);
        EXPECT_EQ(pairs, c.border ? 4 : 0);
    }
    // Outline mode gives one pair per outline segment, four more for the quiet frame and four for
    // the border.
    if (c.symbology == 58 && c.moduleShape == 0) {
        EXPECT_EQ(pairs, int(parseSegments(Zint::QZint::sharedInstance().outlineSegments()).size()) +
                             (c.quietFrame ? 4 : 0) + (c.border ? 4 : 0));
    }
    // Bars give no points, and the vertical scale sy comes out as 24.5 / 50.
    if (c.symbology == 8) {
        EXPECT_EQ(points, 0);
        EXPECT_NEAR(sy, 24.5 / 50.0, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, LetterLines,
                         ::testing::Values(LetterCase{"QrModules", 58, 2, false, false},
                                           LetterCase{"QrModulesFramed", 58, 1, true, true},
                                           LetterCase{"QrOutline", 58, 0, false, false},
                                           LetterCase{"QrOutlineFramed", 58, 0, true, true},
                                           LetterCase{"Bars", 8, 0, false, false}),
                         [](const ::testing::TestParamInfo<LetterCase>& i) {
                             return std::string(i.param.label);
                         });

// ---------------------------------------------------------------- scanning

struct ScanCase {
    const char* label;
    int symbology;
    const char* typeName;
    QString content;
    int fillMode;
    QString expected; // what the decoder reports
};

class Scan : public ::testing::TestWithParam<ScanCase> {
protected:
    // One temporary directory serves every case of the suite and is removed after the last one.
    static void SetUpTestSuite() { dir = new QTemporaryDir; }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static QTemporaryDir* dir;
};
QTemporaryDir* Scan::dir = nullptr;

TEST_P(Scan, DecoderReadsTheContentBack) {
    const QString zbar = findTool("zbarimg");
    if (zbar.isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    const ScanCase& c = GetParam();
    Barcodeparse parser;
    const QString text =
        parser.parse(c.content, 0.0, c.symbology, QString::fromLatin1(c.typeName), 0, 0, 0, c.fillMode);
    ASSERT_FALSE(text.isEmpty()) << Zint::QZint::sharedInstance().lastError().toStdString();
    // Rectangle text carries decimals and outline text does not, so a full stop picks the
    // renderer. Outlines get 4 pixels per module and a 4-module quiet zone; rectangles get 3
    // pixels per unit and 10 units.
    const bool outline = !text.contains(QLatin1Char('.'));
    const QImage img =
        outline ? renderOutline(parseSegments(text), 4, 4) : renderRects(parseRects(text), 3, 10);
    const QStringList got = decode(zbar, {QStringLiteral("--raw"), QStringLiteral("-q")}, img, dir->path(),
                                   QString::fromLatin1(c.label));
    // Exactly one symbol must be found; on failure the decoded lines are shown joined by '|'.
    ASSERT_EQ(got.size(), 1) << got.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(got.front(), c.expected);
}

// ASCII group separator, which the decoder reports after a variable-length AI that is followed by
// another one.
const QString kGs = QString(QChar(0x1D));

// The expected texts add check digits for EAN-13, EAN-8, UPC-A, ITF-14 and DataBar. UPC-A is
// reported as 13 digits with a leading 0, and DataBar with an "01" prefix. GS1 fields come back
// without parentheses.
INSTANTIATE_TEST_SUITE_P(
    Zbar, Scan,
    ::testing::Values(
        ScanCase{"QrOutline", 58, "QR Code", QStringLiteral("https://vx.example/a?b=1"), 0,
                 QStringLiteral("https://vx.example/a?b=1")},
        ScanCase{"QrRectangles", 58, "QR Code", QStringLiteral("Laser 0042"), 1,
                 QStringLiteral("Laser 0042")},
        ScanCase{"QrIsoName", 58, "QR Code (ISO 18004)", QStringLiteral("ISO"), 0, QStringLiteral("ISO")},
        ScanCase{"Ean13", 13, "European Article Number (EAN)", QStringLiteral("400638133393"), 0,
                 QStringLiteral("4006381333931")},
        ScanCase{"Ean8", 13, "European Article Number (EAN)", QStringLiteral("9638507"), 0,
                 QStringLiteral("96385074")},
        ScanCase{"UpcA", 34, "Universal Product Code (UPC-A)", QStringLiteral("03600029145"), 0,
                 QStringLiteral("0036000291452")},
        ScanCase{"Code128Auto", 20, "Code 128Auto", QStringLiteral("VX-2024/ab 123456"), 0,
                 QStringLiteral("VX-2024/ab 123456")},
        ScanCase{"Code128Iso", 20, "Code 128 (ISO 15417)", QStringLiteral("Iso 128"), 0,
                 QStringLiteral("Iso 128")},
        ScanCase{"Code128A", 20, "Code 128A", QStringLiteral("SET A 12"), 0, QStringLiteral("SET A 12")},
        ScanCase{"Code128AWithLowerCase", 20, "Code 128A", QStringLiteral("Aa1"), 0, QStringLiteral("Aa1")},
        ScanCase{"Code128B", 20, "Code 128B", QStringLiteral("Set b 1234"), 0, QStringLiteral("Set b 1234")},
        ScanCase{"Code128C", 20, "Code 128C", QStringLiteral("0123456789"), 0, QStringLiteral("0123456789")},
        ScanCase{"Code128CPair", 20, "Code 128C", QStringLiteral("07"), 0, QStringLiteral("07")},
        ScanCase{"Ean128Auto", 16, "EAN 128Auto", QStringLiteral("(01)09501101530003(10)AB1"), 0,
                 QStringLiteral("0109501101530003") + QStringLiteral("10AB1")},
        ScanCase{"Ean128C", 16, "EAN 128C", QStringLiteral("(10)1234(21)56"), 0,
                 QStringLiteral("101234") + kGs + QStringLiteral("2156")},
        ScanCase{"Code39", 8, "Code 39", QStringLiteral("VX-39 $/+%"), 0, QStringLiteral("VX-39 $/+%")},
        ScanCase{"Code39Iso", 8, "Code 39 (ISO 16388)", QStringLiteral("ISO39"), 0, QStringLiteral("ISO39")},
        ScanCase{"Code93", 25, "Code 93", QStringLiteral("CODE93"), 0, QStringLiteral("CODE93")},
        ScanCase{"Interleaved2of5", 3, "Code 2 of 5 Interleaved", QStringLiteral("12345670"), 0,
                 QStringLiteral("12345670")},
        ScanCase{"Itf14", 89, "ITF-14", QStringLiteral("1234567890123"), 0, QStringLiteral("12345678901231")},
        ScanCase{"DataBar", 29, "Databar", QStringLiteral("0950110153000"), 0,
                 QStringLiteral("0109501101530003")},
        ScanCase{"DataBarExpanded", 31, "Databar Expanded", QStringLiteral("[01]09501101530003[10]AB"), 0,
                 QStringLiteral("0109501101530003") + QStringLiteral("10AB")},
        ScanCase{"Codabar", 18, "Codabar", QStringLiteral("A123456B"), 0, QStringLiteral("A123456B")},
        ScanCase{"Isbn", 69, "International Standard Book Number (ISBN)", QStringLiteral("9783161484100"), 0,
                 QStringLiteral("9783161484100")}),
    [](const ::testing::TestParamInfo<ScanCase>& i) { return std::string(i.param.label); });

TEST(ScanDataMatrix, DmtxreadReadsOutlineAndRectangles) {
    const QString dmtx = findTool("dmtxread");
    if (dmtx.isEmpty())
        GTEST_SKIP() << "dmtxread (dmtx-utils) is not installed";
    QTemporaryDir dir;
    Barcodeparse parser;
    // Both fill modes, at 6 pixels per module with a 4-module quiet zone, must decode back to the
    // content through dmtxread.
    for (int fill : {0, 1}) {
        const QString text =
            parser.parse(QStringLiteral("VX DM 42"), 0, 71, QStringLiteral("Data Matrix"), 0, 0, 0, fill);
        ASSERT_FALSE(text.isEmpty());
        const QImage img =
            fill == 0 ? renderOutline(parseSegments(text), 6, 4) : renderRects(parseRects(text), 6, 4);
        const QStringList got = decode(dmtx, {}, img, dir.path(), QStringLiteral("dm%1").arg(fill));
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got.front(), QStringLiteral("VX DM 42"));
    }
}

TEST(ScanWindow, QrWithBlankCentreDecodes) {
    const QString zbar = findTool("zbarimg");
    if (zbar.isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    QTemporaryDir dir;
    Barcodeparse parser;
    // Version 5, level H: a 20% window stays within what error correction repairs.
    const QString text =
        parser.parse(QStringLiteral("CENTRE"), 0.2, 58, QStringLiteral("QR Code"), 0, 5, 4, 0);
    ASSERT_FALSE(text.isEmpty());
    const DV_BarcodeGrid& g = Zint::QZint::sharedInstance().grid();
    // The centre module must already be light in the grid before the outline is rendered and
    // scanned.
    EXPECT_FALSE(g.dark(g.rows / 2, g.rows / 2));
    const QStringList got =
        decode(zbar, {QStringLiteral("--raw"), QStringLiteral("-q")},
               renderOutline(parseSegments(text), 4, 4), dir.path(), QStringLiteral("window"));
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.front(), QStringLiteral("CENTRE"));
}

} // namespace

// GS1 data carries no character-set designator, whatever encoding position the text holds
// (a UDI code keeps the barcode dialog's default, position 7).
TEST(LetterLines, Gs1CodesIgnoreTheEncodingPosition) {
    // The shared QZint's ECI is read after each call: 0 for both GS1 types despite sizeOption 7,
    // while the plain Data Matrix takes 29.
    DV_BarcodeStyle s;
    s.sizeOption = 7;
    double sx = 0, sy = 0;
    const QString udi = QStringLiteral("(01)09506000134352(17)250131(10)A1");
    EXPECT_FALSE(DV_BarcodeLetters::letterLines(71, QStringLiteral("DataMatrix_GS1"), s, udi, sx, sy).isEmpty());
    EXPECT_EQ(Zint::QZint::sharedInstance().eci(), 0);
    EXPECT_FALSE(DV_BarcodeLetters::letterLines(58, QStringLiteral("QRCode_GS1"), s, udi, sx, sy).isEmpty());
    EXPECT_EQ(Zint::QZint::sharedInstance().eci(), 0);
    // A plain code still takes its designator.
    EXPECT_FALSE(DV_BarcodeLetters::letterLines(71, QStringLiteral("Data Matrix"), s, QStringLiteral("ABC"), sx, sy)
                     .isEmpty());
    EXPECT_EQ(Zint::QZint::sharedInstance().eci(), 29);
}
