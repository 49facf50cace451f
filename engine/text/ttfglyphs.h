#pragma once
// TrueType and OpenType letters as stroke text: the glyph outline of one character, made
// bolder and slanted on request, its curves flattened into straight pieces, written as
// "x,y;x,y;..." contour lines scaled so that the face's full height is 9 units.
//
// Everything works in memory and per call: no scratch file, no shared state, so two
// threads may convert letters at the same time. Faces are opened through Qt's own file
// name encoding, so any path Qt can open works.

#include <QString>

struct DV_FontSources;

class Ttfparse {
public:
    // "[#<code in lower-case hex>]\n", then one line per contour and a final "\n".
    // Only the first UTF-16 code unit of letter is used. Empty when the face cannot be
    // opened, has no height, or has no outline glyph for the character.
    static QString parse(const QString& fontFile, const QString& letter, bool bold, bool italic);

    // One character rendered at 5 x 7 points as rows of "0"/"1" cells ("0,1;1,0").
    // Empty when the face or glyph is missing.
    static QString renderDotMatrix(const QString& fontFile, const QString& letter);

    // Unscaled metrics (font units) of the letter's glyph; false when the face or the
    // glyph is missing.
    static bool glyphMetrics(const QString& fontFile, const QString& letter, double& advance, double& bearingX,
                             int& width);

    // A coordinate of the letter text: six decimals, trailing zeros and point dropped.
    static QString formatCoordinate(double value);

    // Installs the TrueType, SHX and dot-matrix letter sources of the fonts.
    static void installFontSources(DV_FontSources& sources);
};
