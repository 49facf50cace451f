// Conversions every import and export step of the native filter shares: entity attributes,
// colour numbers, line types and widths, and the escapes of texts.

#include "fileio/filter/dv_filtervxq.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/base/dv_color.h"
#include "engine/base/dv_debug.h"
#include "engine/entities/dv_entity.h"
#include "exchange/drw_entities.h"

namespace {

// The drawing-exchange colour index palette, entry 7 black. Entries 10 to 249 are 24 hues of 15
// degrees, each in five brightness steps, full and half saturated.
const std::array<std::array<int, 3>, 256>& palette() {
    // Built by a lambda on first use and kept for all later lookups. Entries 0 to 9 come from the
    // fixed list and 250 to 255 from the grey steps; the loop fills everything in between.
    static const std::array<std::array<int, 3>, 256> table = [] {
        std::array<std::array<int, 3>, 256> t{};
        const int fixed[10][3] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                                  {0, 0, 255},   {255, 0, 255}, {0, 0, 0},     {128, 128, 128}, {192, 192, 192}};
        for (int i = 0; i < 10; ++i)
            t[i] = {fixed[i][0], fixed[i][1], fixed[i][2]};
        const double steps[5] = {255.0, 165.0, 127.0, 76.0, 38.0};
        // Each block of ten indices shares one hue, found from i / 10 - 1 steps of 15 degrees:
        // 10..19 are at 0 degrees, 20..29 at 15 degrees, up to 240..249 at 345 degrees.
        for (int i = 10; i < 250; ++i) {
            const double hue = ((i / 10) - 1) * 15.0;
            // The hue wheel splits into six 60-degree sectors, and f is how far the hue lies into
            // its sector. With 15-degree steps, f only takes the values 0, 0.25, 0.5 and 0.75.
            const int sector = static_cast<int>(hue / 60.0);
            const double f = (hue - sector * 60.0) / 60.0;
            double rgb[3];
            // Hue-to-RGB ramp at full saturation: each sector holds one channel at 1 and one at 0,
            // and moves the third by f. Hue 75 (indices 60..69) falls in sector 1 with f 0.25,
            // giving (0.75, 1, 0).
            switch (sector) {
            case 0: rgb[0] = 1; rgb[1] = f; rgb[2] = 0; break;
            case 1: rgb[0] = 1 - f; rgb[1] = 1; rgb[2] = 0; break;
            case 2: rgb[0] = 0; rgb[1] = 1; rgb[2] = f; break;
            case 3: rgb[0] = 0; rgb[1] = 1 - f; rgb[2] = 1; break;
            case 4: rgb[0] = f; rgb[1] = 0; rgb[2] = 1; break;
            default: rgb[0] = 1; rgb[1] = 0; rgb[2] = 1 - f; break;
            }
            // The last digit of the index picks the variant: row / 2 selects one of the five
            // brightness steps, and an odd row is the half-saturated one.
            const int row = i % 10;
            const double scale = steps[row / 2] / 255.0;
            for (int c = 0; c < 3; ++c) {
                double v = rgb[c] * 255.0;
                // Half saturation moves each channel halfway to white before scaling. Index 11
                // keeps red at 255 and lifts green and blue to 127.5; with scale 1 that truncates
                // to (255, 127, 127). Index 12 gives red 255 * 165 / 255 = 165.
                if (row % 2)
                    v += (255.0 - v) / 2.0;
                t[i][c] = static_cast<int>(v * scale);
            }
        }
        const int greys[6] = {51, 91, 132, 173, 214, 255};
        for (int i = 0; i < 6; ++i)
            t[250 + i] = {greys[i], greys[i], greys[i]};
        return t;
    }();
    return table;
}

// Widths indexed by the record's line-width number 0 to 23. The values rise strictly, so
// widthToNumber finds exactly one index for each of them.
const int kWidths[24] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

} // namespace

// The record's colour field carries visibility (0 visible, 1 hidden) and color24 carries the lock
// (1 locked). setEntityAttributes reads both back the same way.
void DV_FilterVXQ::attributesFromEntity(const DV_Entity* entity, DRW_Entity* record) {
    record->color = entity->isVisible() ? 0 : 1;
    record->color24 = entity->isLocked() ? 1 : 0;
    record->penNumber = entity->penIndex();
    record->entityName = entity->getName().toStdString();
}

void DV_FilterVXQ::setEntityAttributes(DV_Entity* entity, const DRW_Entity* record) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::setEntityAttributes");
    // These only ever hide or lock: a record holding 0 leaves the entity's current visibility and
    // lock state unchanged.
    if (record->color == 1)
        entity->setVisible(false);
    if (record->color24 == 1)
        entity->setLocked(true);
    // A pen number is a choice of laser parameters: one out of range is never wrapped onto
    // another pen, it falls back to pen 0 and the user hears of it.
    int pen = record->penNumber;
    if (pen < 0 || pen > 99) {
        warn(QString("Pen number %1 of entity '%2' is out of range 0-99; pen 0 is used.")
                 .arg(pen)
                 .arg(QString::fromStdString(record->entityName)));
        pen = 0;
    }
    entity->setPenIndex(pen);
    // Most entities have no name: an empty text converted would still take a block of its own
    // for every entity of the drawing.
    if (!record->entityName.empty() || !entity->getName().isEmpty())
        entity->setName(QString::fromStdString(record->entityName));
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::setEntityAttributes: OK");
}

// A non-negative color24 wins over the index and is unpacked as red, green and blue bytes, so
// 66051 gives (1, 2, 3). Otherwise 0 means by block, 256 means by layer and 1 to 255 index the
// palette. Any other number is logged and read as by layer.
DV_Color DV_FilterVXQ::numberToColor(int number, int color24) {
    if (color24 >= 0)
        return DV_Color((color24 >> 16) & 0xff, (color24 >> 8) & 0xff, color24 & 0xff);
    if (number == 0)
        return DV_Color(DV2::FlagByBlock);
    if (number == 256)
        return DV_Color(DV2::FlagByLayer);
    if (number >= 1 && number <= 255) {
        const auto& p = palette()[number];
        return DV_Color(p[0], p[1], p[2]);
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_FilterVXQ::numberToColor: Invalid color number given.");
    return DV_Color(DV2::FlagByLayer);
}

// color24 stays -1 unless an inexact colour has to be kept. By-block and by-layer map to 0 and
// 256, and pure black maps to index 7.
void DV_FilterVXQ::colorToNumber(const DV_Color& color, int* number, int* color24) {
    *color24 = -1;
    if (color.isByBlock()) {
        *number = 0;
        return;
    }
    if (color.isByLayer()) {
        *number = 256;
        return;
    }
    const int r = color.red(), g = color.green(), b = color.blue();
    if (r == 0 && g == 0 && b == 0) {
        *number = 7;
        return;
    }
    // 765 is the largest possible sum of three channel differences in 0..255, so the first entry
    // always sets the best. The loop starts at 1, so index 0 is never chosen.
    int best = 765;
    int bestIndex = 0;
    // Distance is the sum of absolute channel differences. An exact match returns its index with
    // no true colour. Otherwise the nearest index is stored together with the exact colour, which
    // numberToColor prefers: (250, 0, 0) is 5 from index 1 and is written as number 1 with color24
    // 16384000.
    for (int i = 1; i <= 255; ++i) {
        const auto& p = palette()[i];
        const int d = std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b);
        if (d == 0) {
            *number = i;
            return;
        }
        // Only a strictly smaller distance replaces the best, so ties keep the lowest index; (250,
        // 0, 0) is equally near 1 and 10 and gets 1.
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    *number = bestIndex;
    *color24 = r * 65536 + g * 256 + b;
}

// The lookup upper-cases the name, so case does not matter, and several names can share one type.
// An empty name counts like BYLAYER, and any name not in the table falls back to type 1.
DV2::LineType DV_FilterVXQ::nameToLineType(const QString& name) {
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
        {"HIDDEN2", 7},
        {"DASHED2", 8},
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
    return static_cast<DV2::LineType>(types.value(name.toUpper(), 1));
}

// Writes one canonical name for each type 2 to 25, so aliases do not survive a round trip: HIDDEN
// reads as 6 and is written back as names[4], DASHED. ByBlock and ByLayer match their table keys
// once upper-cased. Type 1 and any other value become CONTINUOUS.
QString DV_FilterVXQ::lineTypeToName(DV2::LineType type) {
    static const char* names[] = {"DOT",        "DOTTINY",     "DOT2",       "DOTX2",      "DASHED",   "DASHEDTINY",
                                  "DASHED2",    "DASHEDX2",    "DASHDOT",    "DASHDOTTINY", "DASHDOT2", "DASHDOTX2",
                                  "DIVIDE",     "DIVIDETINY",  "DIVIDE2",    "DIVIDEX2",   "CENTER",   "CENTERTINY",
                                  "CENTER2",    "CENTERX2",    "BORDER",     "BORDERTINY", "BORDER2",  "BORDERX2"};
    if (type >= 2 && type <= 25)
        return names[type - 2];
    if (type == DV2::LineByBlock)
        return "ByBlock";
    if (type == DV2::LineByLayer)
        return "ByLayer";
    return "CONTINUOUS";
}

// Numbers 0 to 23 index kWidths, so 7 gives 25. Numbers 29 and 30 mean by layer and by block, and
// every other number, including 24 to 28 and 31, gives the default width.
DV2::LineWidth DV_FilterVXQ::numberToWidth(DRW_LineWidth number) {
    const int n = static_cast<int>(number);
    if (n >= 0 && n < 24)
        return static_cast<DV2::LineWidth>(kWidths[n]);
    if (n == 29)
        return DV2::WidthByLayer;
    if (n == 30)
        return DV2::WidthByBlock;
    return DV2::WidthDefault;
}

// Inverse of numberToWidth. A width missing from kWidths, such as 22, becomes number 31, which
// numberToWidth reads back as the default width.
DRW_LineWidth DV_FilterVXQ::widthToNumber(DV2::LineWidth width) {
    if (width == DV2::WidthByLayer)
        return static_cast<DRW_LineWidth>(29);
    if (width == DV2::WidthByBlock)
        return static_cast<DRW_LineWidth>(30);
    for (int i = 0; i < 24; ++i)
        if (kWidths[i] == static_cast<int>(width))
            return static_cast<DRW_LineWidth>(i);
    return static_cast<DRW_LineWidth>(31);
}

// Works in two passes: the first strips inline format groups, and the second replaces escape
// sequences in what remains. Escapes inside a group's text are therefore converted as well.
QString DV_FilterVXQ::toNativeString(const QString& fileText) {
    QString res;
    int pos = 0;
    const int n = fileText.size();
    // Inline format groups "{\f...;\H...;text}" keep only their text.
    while (pos < n) {
        int open = -1;
        // Only a brace directly followed by a backslash and f, H or C opens a group; any other
        // brace is copied as text.
        for (int i = pos; i + 2 < n; ++i) {
            if (fileText[i] == '{' && fileText[i + 1] == '\\' &&
                (fileText[i + 2] == 'f' || fileText[i + 2] == 'H' || fileText[i + 2] == 'C')) {
                open = i;
                break;
            }
        }
        if (open < 0)
            break;
        // A group ends at the first closing brace after it, so groups cannot nest. An opening
        // brace with no closing one stops the scan, and the rest of the text is appended
        // untouched.
        const int close = fileText.indexOf('}', open);
        if (close < 0)
            break;
        res += fileText.mid(pos, open - pos);
        QString group = fileText.mid(open + 1, close - open - 1);
        // Strips leading codes up to their semicolons: \fArial;\H2;B leaves B, so
        // A{\fArial;\H2;B}C becomes ABC. A code without a semicolon stops the stripping and stays
        // in the output together with the text.
        while (group.startsWith("\\f") || group.startsWith("\\H") || group.startsWith("\\C")) {
            const int semi = group.indexOf(';');
            if (semi < 0)
                break;
            group = group.mid(semi + 1);
        }
        res += group;
        pos = close + 1;
    }
    res += fileText.mid(pos);

    // Static, so each pattern is compiled only once. The percent codes match in either case.
    static const QRegularExpression paragraph("\\\\P");
    static const QRegularExpression hardSpace("\\\\~");
    static const QRegularExpression tab("\\^I");
    static const QRegularExpression diameter("%%[cC]");
    static const QRegularExpression degree("%%[dD]");
    static const QRegularExpression plusMinus("%%[pP]");
    res.replace(paragraph, "\n");
    res.replace(hardSpace, " ");
    // A tab becomes four spaces and a hard space becomes a plain one, so toFileString cannot
    // restore either.
    res.replace(tab, "    ");
    res.replace(diameter, QChar(0x2300));
    res.replace(degree, QChar(0x00B0));
    res.replace(plusMinus, QChar(0x00B1));
    return res;
}

// Reverses the escapes of toNativeString: a newline becomes \P, and degree and plus-minus get
// their percent codes. Both U+2205 and U+2300 become %%C, which reads back as U+2300 only. Format
// groups are never produced.
QString DV_FilterVXQ::toFileString(const QString& text) {
    QString res;
    res.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x000A: res += "\\P"; break;
        case 0x00B0: res += "%%D"; break;
        case 0x00B1: res += "%%P"; break;
        case 0x2205:
        case 0x2300: res += "%%C"; break;
        default: res += c; break;
        }
    }
    return res;
}

// Finds the shortest general-format text that parses back to exactly the same double, trying 6 to
// 16 significant digits: 0.1 is found at 6 digits, and 1.0 / 3 needs 16. Seventeen digits are
// enough for any double. Infinity and NaN skip the search, since NaN never compares equal to
// itself.
QString DV_FilterVXQ::numberText(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    for (int precision = 6; precision < 17; ++precision) {
        const QString s = QString::number(value, 'g', precision);
        if (s.toDouble() == value)
            return s;
    }
    return QString::number(value, 'g', 17);
}
