// TrueType and OpenType outlines as stroke text, with their metrics.
#include "engine/text/ttfglyphs.h"
#include "fuzz/vx_fuzz.h"

VX_FUZZ_TARGET(truetype) {
    vx_fuzz::prepare();
    const QString path = vx_fuzz::inputFile(data, size, QStringLiteral(".ttf"));
    // The seed face maps only "0" and "A", so "g" and 0x4E2D are letters it lacks. Each letter is
    // parsed with both flags off, then both on.
    for (const QString& letter : {QStringLiteral("A"), QStringLiteral("g"), QString(QChar(0x4E2D))}) {
        Ttfparse::parse(path, letter, false, false);
        Ttfparse::parse(path, letter, true, true);
        double advance = 0, bearing = 0;
        int width = 0;
        Ttfparse::glyphMetrics(path, letter, advance, bearing, width);
    }
    Ttfparse::renderDotMatrix(path, QStringLiteral("A"));
    return 0;
}
