#pragma once
// The two stroke-font formats as drawings: CXF (format 9) and nqf (format 8). Import shows a
// font as a drawing whose blocks are its glyphs, with the font's meta data in drawing
// variables; export writes the blocks of a drawing as a font. Glyphs are read by DV_Font.

#include <QString>

#include "engine/entities/dv_fileio.h"

class DV_Graphic;

class DV_FilterCXF : public DV_FilterInterface {
public:
    DV_FilterCXF();
    static DV_FilterInterface* createFilter() { return new DV_FilterCXF(); }

    bool canImport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatCXF; }
    bool canExport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatCXF; }
    bool fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
    bool fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
};

class DV_FilterNQF : public DV_FilterInterface {
public:
    DV_FilterNQF();
    static DV_FilterInterface* createFilter() { return new DV_FilterNQF(); }

    bool canImport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatNQF; }
    bool canExport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatNQF; }
    bool fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
    bool fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;

    // Five decimals without trailing zeros or point: 1.5, 2, 0, -0.
    static QString number(double value);
};

namespace DV_FilterFontUtil {
// "[%1] %2": the code of the name's first character in lower-case hexadecimal, at least four
// digits, then the character.
QString glyphBlockName(const QString& glyph);
} // namespace DV_FilterFontUtil
