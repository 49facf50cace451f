// The stroke-font readers (.cxf and .nqf), then every letter built from what they read.
#include "engine/text/dv_font.h"
#include "fuzz/vx_fuzz.h"

VX_FUZZ_TARGET(stroke_font) {
    vx_fuzz::prepare();
    // The first byte picks the format, so both readers see every input the fuzzer makes.
    if (size < 1)
        return 0;
    const bool nqf = data[0] & 1;
    const QString path = vx_fuzz::inputFile(data + 1, size - 1, nqf ? QStringLiteral(".nqf") : QStringLiteral(".cxf"));
    DV_Font font(QStringLiteral("fuzz"), true);
    if (nqf ? font.readNqf(path) : font.readCxf(path))
        font.generateAllLetters();
    return 0;
}
