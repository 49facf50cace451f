// The dot-matrix letter source on any face FreeType opens (bitmap or outline).
#include "engine/text/dv_dotmatrix.h"
#include "fuzz/vx_fuzz.h"

VX_FUZZ_TARGET(dotmatrix) {
    vx_fuzz::prepare();
    const QString path = vx_fuzz::inputFile(data, size, QStringLiteral(".ttf"));
    for (const QString& letter : {QStringLiteral("A"), QStringLiteral("0"), QString(QChar(0x4E2D))})
        DV_DotMatrix::dotMatrixLetter(path, letter);
    return 0;
}
