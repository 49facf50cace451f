#include "engine/text/dv_dotmatrix.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "engine/text/ft_facehandle.h"

QString DV_DotMatrix::dotMatrixLetter(const QString& path, const QString& letter) {
    // Read through QFile: any file name works, and FreeType sees only memory.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize) {
        std::fprintf(stdout, "Can not open font file!\n");
        return QString();
    }
    const QByteArray data = file.readAll(); // must outlive the face
    file.close();
    if (data.isEmpty())
        return QString();

    FtFaceHandle h;
    if (FT_Init_FreeType(&h.library) != 0) {
        h.library = nullptr;
        return QString();
    }
    if (FT_New_Memory_Face(h.library, reinterpret_cast<const FT_Byte*>(data.constData()), FT_Long(data.size()), 0,
                           &h.face) != 0) {
        h.face = nullptr;
        return QString();
    }
    // Bitmap faces without a Unicode map still answer through their own map.
    FT_Select_Charmap(h.face, FT_ENCODING_UNICODE);

    const int pixels = path.contains(QLatin1String("vxq 5x7 dot matrix font")) ? smallFacePixels : facePixels;
    if (FT_Set_Pixel_Sizes(h.face, 0, FT_UInt(pixels)) != 0)
        return QString();

    const FT_ULong code = letter.isEmpty() ? 0 : letter.at(0).unicode();
    // A character the face lacks has no dots (not those of the face's fallback glyph).
    if (FT_Get_Char_Index(h.face, code) == 0)
        return QString();
    // Measured before it is rendered: a broken face can give a glyph of any extent, and
    // rendering it alone would take seconds and hundreds of megabytes.
    if (FT_Load_Char(h.face, code, FT_LOAD_TARGET_MONO) != 0)
        return QString();
    FT_GlyphSlot slot = h.face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const qint64 w = (qint64(box.xMax) - box.xMin) / 64 + 2;
        const qint64 hgt = (qint64(box.yMax) - box.yMin) / 64 + 2;
        if (w * hgt > maxDots)
            return QString();
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return QString();
    const FT_Bitmap& bm = slot->bitmap;
    if (!bm.buffer || bm.pixel_mode != FT_PIXEL_MODE_MONO)
        return QString();

    const int rows = int(bm.rows);
    const int width = int(bm.width);
    if (qint64(rows) * width > maxDots)
        return QString();
    // The bitmap's own row pitch: outline faces pad rows to 16 bits, bitmap faces to 8.
    const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    if (pitch * 8 < width)
        return QString();

    // Rows without a dot all read the same and go in front of the lit ones.
    QString blank;
    for (int c = 0; c < width; ++c)
        blank += c > 0 ? QStringLiteral(",0") : QStringLiteral("0");
    blank += QLatin1Char(';');
    int blankRows = 0;
    QString litRows;
    const int first = pixels - 1 > rows ? rows - (pixels - 1) : 0;
    for (int r = first; r < rows; ++r) {
        QString row;
        bool lit = false;
        for (int c = 0; c < width; ++c) {
            if (c > 0)
                row += QLatin1Char(',');
            bool dot = false;
            if (r >= 0) {
                const unsigned char byte = bm.buffer[std::size_t(r) * std::size_t(pitch) + std::size_t(c / 8)];
                dot = (byte >> (7 - c % 8)) & 1;
            }
            row += dot ? QLatin1Char('1') : QLatin1Char('0');
            lit = lit || dot;
        }
        if (!lit) {
            ++blankRows;
        } else {
            litRows += row;
            if (r != rows - 1)
                litRows += QLatin1Char(';');
        }
    }
    QString result;
    result.reserve(blank.size() * blankRows + litRows.size());
    for (int i = 0; i < blankRows; ++i)
        result += blank;
    return result + litRows;
}
