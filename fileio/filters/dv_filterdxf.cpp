/*
 * Converts drawing-exchange attributes to the program's values and back, with no state beyond two
 * tables. A 256-entry colour table is computed once on first use and serves both directions:
 * colour numbers map straight to entries, and colours map back by a nearest-match search. A fixed
 * table of 24 line weights links weight indices to widths, line types go through a name table one
 * way and an index table the other, and text is converted between format codes and plain
 * characters.
 */
#include "fileio/filters/dv_filterdxf.h"

#include <QHash>
#include <QRegularExpression>

#include <array>
#include <cstdlib>

#include "engine/base/dv2.h"
#include "engine/base/dv_debug.h"

namespace {

using DxfRgb = std::array<unsigned char, 3>;

// Entries 10..249: 24 hues of 15 degrees, each in five brightness steps, full and half
// saturated. Three entries keep the values drawings have always had.
const std::array<DxfRgb, 256>& dxfColorTable() {
    // The lambda runs once, on the first call, and the finished table is reused after that.
    static const std::array<DxfRgb, 256> table = [] {
        std::array<DxfRgb, 256> t{};
        const int fixed[10][3] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                                  {0, 0, 255},   {255, 0, 255}, {0, 0, 0},     {128, 128, 128}, {192, 192, 192}};
        for (int i = 0; i < 10; ++i)
            t[i] = {DxfRgb::value_type(fixed[i][0]), DxfRgb::value_type(fixed[i][1]), DxfRgb::value_type(fixed[i][2])};
        const int brightness[5] = {255, 204, 153, 127, 76};
        for (int i = 10; i < 250; ++i) {
            // Each group of ten entries is one hue k (0..23) and s picks the brightness, with odd
            // s half saturated. For example, i = 21 gives k = 1, s = 1, v = 255, l = 127 and f =
            // 0.25, so up = 159, down = 223 and case 0 yields (255, 159, 127).
            const int k = (i - 10) / 10;
            const int s = (i - 10) % 10;
            const int v = brightness[s / 2];
            const int l = (s % 2) ? v / 2 : 0;
            const double f = (k % 4) / 4.0;
            const int up = int(l + (v - l) * f);
            const int down = int(l + (v - l) * (1.0 - f));
            int rgb[3];
            switch (k / 4) {
            case 0: rgb[0] = v; rgb[1] = up; rgb[2] = l; break;
            case 1: rgb[0] = down; rgb[1] = v; rgb[2] = l; break;
            case 2: rgb[0] = l; rgb[1] = v; rgb[2] = up; break;
            case 3: rgb[0] = l; rgb[1] = down; rgb[2] = v; break;
            case 4: rgb[0] = up; rgb[1] = l; rgb[2] = v; break;
            default: rgb[0] = v; rgb[1] = l; rgb[2] = down; break;
            }
            t[i] = {DxfRgb::value_type(rgb[0]), DxfRgb::value_type(rgb[1]), DxfRgb::value_type(rgb[2])};
        }
        t[160] = {0, 66, 255};
        t[182] = {50, 0, 204};
        t[227] = {127, 63, 11};
        // Entries 250..255 are a grey ramp with equal channels.
        const int greys[6] = {51, 91, 132, 173, 214, 255};
        for (int i = 0; i < 6; ++i)
            t[250 + i] = {DxfRgb::value_type(greys[i]), DxfRgb::value_type(greys[i]), DxfRgb::value_type(greys[i])};
        return t;
    }();
    return table;
}

const int kDxfWidths[24] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                            53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

} // namespace

namespace DV_FilterDXF {

// The number is masked to 0..255, so any int reads some entry: 256 reads entry 0, and -1 reads
// entry 255.
void tableColor(int number, int* red, int* green, int* blue) {
    const DxfRgb& c = dxfColorTable()[std::size_t(number) & 0xff];
    *red = c[0];
    *green = c[1];
    *blue = c[2];
}

DV_Color numberToColor(int number) {
    if (number == 0)
        return DV_Color(DV2::FlagByBlock);
    if (number == 256)
        return DV_Color(DV2::FlagByLayer);
    if (number >= 1 && number <= 255) {
        const DxfRgb& c = dxfColorTable()[number];
        return DV_Color(c[0], c[1], c[2]);
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_FilterDXF::numberToColor: Invalid color number given.");
    return DV_Color(DV2::FlagByLayer);
}

// Pure black returns 7 without a search. Otherwise entries 1..255 are compared by the sum of
// channel differences: the first exact match returns at once with *rgb left at -1, else the first
// entry with the smallest distance wins and *rgb gets the packed colour. For example, (255, 0, 1)
// is at distance 1 from entry 1, so the result is 1 and *rgb is 0xFF0001.
int colorToNumber(const DV_Color& color, int* rgb) {
    *rgb = -1;
    if (color.isByBlock())
        return 0;
    if (color.isByLayer())
        return 256;
    const int r = color.red(), g = color.green(), b = color.blue();
    if (r == 0 && g == 0 && b == 0)
        return 7;
    int best = 765;
    int bestIndex = 7;
    for (int i = 1; i <= 255; ++i) {
        const DxfRgb& c = dxfColorTable()[i];
        const int d = std::abs(r - c[0]) + std::abs(g - c[1]) + std::abs(b - c[2]);
        if (d == 0)
            return i;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    *rgb = (r << 16) | (g << 8) | b;
    return bestIndex;
}

// The lookup ignores case through toUpper, several names share a number, and any name not in the
// table gives 1.
int nameToLineType(const QString& name) {
    static const QHash<QString, int> types = {
        {"", -1},
        {"BYLAYER", -1},
        {"BYBLOCK", -2},
        {"CONTINUOUS", 1},
        {"ACAD_ISO01W100", 1},
        {"ACAD_ISO07W100", 2},
        {"DOT", 2},
        {"DOTTINY", 3},
        {"DOT2", 4},
        {"DOTX2", 5},
        {"ACAD_ISO02W100", 6},
        {"ACAD_ISO03W100", 6},
        {"DASHED", 6},
        {"HIDDEN", 6},
        {"DASHEDTINY", 7},
        {"DASHED2", 8},
        {"HIDDEN2", 8},
        {"DASHEDX2", 9},
        {"HIDDENX2", 9},
        {"ACAD_ISO10W100", 10},
        {"DASHDOT", 10},
        {"DASHDOTTINY", 11},
        {"DASHDOT2", 12},
        {"ACAD_ISO04W100", 13},
        {"DASHDOTX2", 13},
        {"ACAD_ISO12W100", 14},
        {"DIVIDE", 14},
        {"DIVIDETINY", 15},
        {"DIVIDE2", 16},
        {"ACAD_ISO05W100", 17},
        {"DIVIDEX2", 17},
        {"CENTER", 18},
        {"CENTERTINY", 19},
        {"CENTER2", 20},
        {"CENTERX2", 21},
        {"BORDER", 22},
        {"BORDERTINY", 23},
        {"BORDER2", 24},
        {"BORDERX2", 25},
    };
    return types.value(name.toUpper(), 1);
}

// Only 2..25 have their own name, found at names[lineType - 2] (6 gives "DASHED"); every other
// value gives "CONTINUOUS".
QString lineTypeToName(int lineType) {
    static const char* const names[] = {
        "DOT",      "DOTTINY",  "DOT2",        "DOTX2",    "DASHED",    "DASHEDTINY", "DASHED2",    "DASHEDX2",
        "DASHDOT",  "DASHDOTTINY", "DASHDOT2", "DASHDOTX2", "DIVIDE",   "DIVIDETINY", "DIVIDE2",    "DIVIDEX2",
        "CENTER",   "CENTERTINY", "CENTER2",   "CENTERX2", "BORDER",    "BORDERTINY", "BORDER2",    "BORDERX2"};
    if (lineType >= 2 && lineType <= 25)
        return QString::fromLatin1(names[lineType - 2]);
    if (lineType == -2)
        return QStringLiteral("ByBlock");
    if (lineType == -1)
        return QStringLiteral("ByLayer");
    return QStringLiteral("CONTINUOUS");
}

// Indices 0..23 read the width table, 29 and 30 give the by-layer and by-block values -1 and -2,
// and anything else gives -3.
int numberToWidth(int index) {
    if (index >= 0 && index < 24)
        return kDxfWidths[index];
    if (index == 29)
        return -1;
    if (index == 30)
        return -2;
    return -3;
}

// The reverse of numberToWidth: -1 and -2 give 29 and 30, a width found in the table gives its
// index, and any other width, -3 included, gives 31.
int widthToNumber(int width) {
    if (width == -1)
        return 29;
    if (width == -2)
        return 30;
    for (int i = 0; i < 24; ++i)
        if (kDxfWidths[i] == width)
            return i;
    return 31;
}

QString toNativeString(const QString& text) {
    QString res;
    int copied = 0;
    int scan = 0;
    const int n = text.size();
    // "{\f...;\H...;text}" keeps its text. A group whose code has no ";" keeps its remainder
    // as it is, so that the scan always moves on.
    while (scan + 2 < n) {
        if (!(text[scan] == '{' && text[scan + 1] == '\\' &&
              (text[scan + 2] == 'f' || text[scan + 2] == 'H' || text[scan + 2] == 'C'))) {
            ++scan;
            continue;
        }
        const int close = text.indexOf('}', scan + 3);
        if (close < 0)
            break;
        res += text.midRef(copied, scan - copied);
        QStringRef group = text.midRef(scan + 1, close - scan - 1);
        while (group.startsWith(QLatin1String("\\f")) || group.startsWith(QLatin1String("\\H")) ||
               group.startsWith(QLatin1String("\\C"))) {
            const int semi = group.indexOf(';');
            if (semi < 0)
                break;
            group = group.mid(semi + 1);
        }
        res += group;
        copied = close + 1;
        scan = copied;
    }
    res += text.midRef(copied);

    if (!res.contains('\\') && !res.contains('^') && !res.contains(QLatin1String("%%")))
        return res;
    static const QRegularExpression paragraph("\\\\P");
    static const QRegularExpression hardSpace("\\\\~");
    static const QRegularExpression tab("\\^I");
    static const QRegularExpression diameter("%%[cC]");
    static const QRegularExpression degree("%%[dD]");
    static const QRegularExpression plusMinus("%%[pP]");
    res.replace(paragraph, "\n");
    res.replace(hardSpace, " ");
    res.replace(tab, "    ");
    res.replace(diameter, QString(QChar(0x2300)));
    res.replace(degree, QString(QChar(0x00B0)));
    res.replace(plusMinus, QString(QChar(0x00B1)));
    return res;
}

// Characters 11..175 pass through unchanged, so the degree (0xB0) and plus-minus (0xB1) signs fall
// outside that range and get their codes. A newline becomes \P, both 0x2205 and 0x2300 become %%C,
// and everything else, tab included, is copied as it is.
QString toDxfString(const QString& text) {
    QString res;
    res.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 11 && u <= 175) {
            res += c;
            continue;
        }
        switch (u) {
        case 0x000A: res += QLatin1String("\\P"); break;
        case 0x00B0: res += QLatin1String("%%D"); break;
        case 0x00B1: res += QLatin1String("%%P"); break;
        case 0x2205:
        case 0x2300: res += QLatin1String("%%C"); break;
        default: res += c; break;
        }
    }
    return res;
}

// Unit codes 1..20 map to themselves and anything else gives 0; unitToNumber uses the same rule.
int numberToUnit(int code) { return code >= 1 && code <= 20 ? code : 0; }

int unitToNumber(int unit) { return unit >= 1 && unit <= 20 ? unit : 0; }

// Angle formats 1..4 map to themselves and anything else gives 0, in both directions.
int numberToAngleFormat(int code) { return code >= 1 && code <= 4 ? code : 0; }

int angleFormatToNumber(int format) { return format >= 1 && format <= 4 ? format : 0; }

} // namespace DV_FilterDXF
