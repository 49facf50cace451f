/*
 * Turns one character of a TrueType or OpenType face into stroke text through FreeType. The glyph
 * outline is loaded in font units, optionally slanted and widened, then walked twice by
 * FT_Outline_Decompose with the callbacks below sharing one Conversion. The first walk only finds
 * the leftmost point; the second writes the contours and flattens conic and cubic curves into
 * points. parse, glyphMetrics and renderDotMatrix each open their own face per call. The file also
 * renders a glyph as a grid of dots, reads raw glyph metrics and registers these entry points with
 * the font sources.
 */
#include "engine/text/ttfglyphs.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_TRIGONOMETRY_H

#include "engine/text/dv_dotmatrix.h"
#include "engine/text/dv_font.h"
#include "engine/text/ft_facehandle.h"
#include "engine/text/shxparse.h"

namespace ttf_detail {

// FreeType's own texts for its error codes.
#undef FTERRORS_H_
// Clearing the include guard above lets FT_ERRORS_H expand again; with these three macros its list
// becomes an array of {code, text} pairs ending in {0, nullptr}.
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
const struct {
    int code;
    const char* text;
} kFtErrors[] =
#include FT_ERRORS_H

const char* ftErrorText(FT_Error error) {
    for (const auto& e : kFtErrors) {
        // The terminating pair stops the search, so a code not in the list gets the generic text.
        if (!e.text)
            break;
        if (e.code == error)
            return e.text;
    }
    return "Internal error";
}

void report(const QString& prefix, FT_Error error) {
    std::fprintf(stderr, "%s%s\n", qUtf8Printable(prefix), ftErrorText(error));
}

// Opens face 0 of a font file; reports and returns false on failure. The path goes
// through Qt's file name encoding, which round-trips every name the file system holds.
bool openFace(FtFaceHandle& h, const QString& fontFile) {
    FT_Error err = FT_Init_FreeType(&h.library);
    if (err) {
        h.library = nullptr;
        report(QStringLiteral("FT_Init_FreeType: "), err);
        return false;
    }
    const QByteArray name = QFile::encodeName(fontFile);
    err = FT_New_Face(h.library, name.constData(), 0, &h.face);
    if (err) {
        h.face = nullptr;
        report(QStringLiteral("FT_New_Face: ") + fontFile + QStringLiteral(": "), err);
        return false;
    }
    return true;
}

// State of one letter conversion, handed to the outline callbacks.
struct Conversion {
    QString text;
    double curX = 0.0;
    double curY = 0.0;
    float leftOffset = 1000.0f; // font units; never more than 1000
    double scale = 1.0;
    // While measuring is set, every outline callback only lowers leftOffset and writes nothing.
    bool measuring = false;
    bool firstPoint = true;
    int curveSteps = 4;
};

Conversion& state(void* user) {
    return *static_cast<Conversion*>(user);
}

// Only the end points of segments reach here, never control points, so the minimum is taken over
// on-curve points.
void measure(Conversion& c, const FT_Vector* to) {
    if (float(to->x) < c.leftOffset)
        c.leftOffset = float(to->x);
}

void writePoint(Conversion& c, double x, double y) {
    // x is shifted so the leftmost measured point lands on 0, and then both axes are scaled: with
    // leftOffset 120 and scale 0.009, x 620 becomes 4.5.
    c.text += Ttfparse::formatCoordinate((x - c.leftOffset) * c.scale);
    c.text += QLatin1Char(',');
    c.text += Ttfparse::formatCoordinate(y * c.scale);
}

// ";" between the points of a contour.
void separate(Conversion& c) {
    if (c.firstPoint)
        c.firstPoint = false;
    else
        c.text += QLatin1Char(';');
}

int moveTo(const FT_Vector* to, void* user) {
    Conversion& c = state(user);
    if (c.measuring) {
        measure(c, to);
        return 0;
    }
    // A newline starts every contour after the first, so each contour is one line; within a
    // contour, separate() puts ';' between points.
    if (c.firstPoint)
        c.firstPoint = false;
    else
        c.text += QLatin1Char('\n');
    writePoint(c, double(to->x), double(to->y));
    // curX and curY keep the unscaled position in font units, which the next curve uses as its
    // start.
    c.curX = double(to->x);
    c.curY = double(to->y);
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    Conversion& c = state(user);
    if (c.measuring) {
        measure(c, to);
        return 0;
    }
    separate(c);
    writePoint(c, double(to->x), double(to->y));
    c.curX = double(to->x);
    c.curY = double(to->y);
    return 0;
}

// A curve from the current point to `to`: its start, then curveSteps + 1 points from
// pointAt(t, 1 - t, x, y).
template <class PointAt>
void curveTo(Conversion& c, const FT_Vector* to, PointAt pointAt) {
    if (c.measuring) {
        measure(c, to);
        return;
    }
    separate(c);
    writePoint(c, c.curX, c.curY);
    // With curveSteps 4, t takes 0, 0.25, 0.5, 0.75 and 1, so a curve adds six points, the first
    // two of them at the start.
    for (int i = 0; i <= c.curveSteps; ++i) {
        const double t = double(i) / c.curveSteps;
        const double u = 1.0 - t;
        double x = 0.0, y = 0.0;
        pointAt(t, u, x, y);
        separate(c);
        writePoint(c, x, y);
    }
    c.curX = double(to->x);
    c.curY = double(to->y);
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Conversion& c = state(user);
    const double px = c.curX, py = c.curY;
    const double qx = double(control->x), qy = double(control->y);
    const double ex = double(to->x), ey = double(to->y);
    curveTo(c, to, [&](double t, double u, double& x, double& y) {
        // Quadratic Bezier in Bernstein form: the weights u², 2tu and t² apply to the start, the
        // control point and the end.
        x = u * u * px + 2.0 * t * u * qx + t * t * ex;
        y = u * u * py + 2.0 * t * u * qy + t * t * ey;
    });
    return 0;
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    Conversion& c = state(user);
    const double px = c.curX, py = c.curY;
    const double ax = double(control1->x), ay = double(control1->y);
    const double bx = double(control2->x), by = double(control2->y);
    const double ex = double(to->x), ey = double(to->y);
    curveTo(c, to, [&](double t, double u, double& x, double& y) {
        // Cubic Bernstein weights; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
        const double w0 = u * u * u, w1 = 3.0 * t * u * u, w2 = 3.0 * t * t * u, w3 = t * t * t;
        x = w0 * px + w1 * ax + w2 * bx + w3 * ex;
        y = w0 * py + w1 * ay + w2 * by + w3 * ey;
    });
    return 0;
}

// Widens an outline horizontally by strength font units (half on each side), leaving its
// height alone: FreeType's emboldening without the vertical part.
FT_Error emboldenOutline(FT_Outline* outline, FT_Pos strength) {
    if (!outline)
        return FT_Err_Invalid_Argument;
    // A strength of 64 gives half 32; a strength of 0 or 1 leaves the outline untouched.
    const FT_Pos half = strength / 2;
    if (half == 0)
        return 0;
    const FT_Orientation orientation = FT_Outline_Get_Orientation(outline);
    // Without a known winding the outward side cannot be told, so an outline with contours is
    // refused; one with no contours passes unchanged.
    if (orientation == FT_ORIENTATION_NONE)
        return outline->n_contours ? FT_Err_Invalid_Argument : 0;
    // The sign of the quarter turn follows the winding, so the shift leans to the same side of the
    // edges for either orientation.
    const FT_Angle rotate = orientation == FT_ORIENTATION_TRUETYPE ? -FT_ANGLE_PI2 : FT_ANGLE_PI2;

    FT_Vector* points = outline->points;
    int first = 0;
    for (int c = 0; c < outline->n_contours; ++c) {
        const int last = outline->contours[c];
        // Contour end indices must rise and stay inside the point array; otherwise the outline is
        // refused before this contour's points are read.
        if (last < first || last >= outline->n_points)
            return FT_Err_Invalid_Argument;
        // The first point is copied before the loop overwrites it, because the last point's next
        // neighbour must be its unmoved position.
        const FT_Vector firstPoint = points[first];
        FT_Vector prev = points[last];
        FT_Vector cur = firstPoint;
        for (int n = first; n <= last; ++n) {
            const FT_Vector next = n < last ? points[n + 1] : firstPoint;
            const FT_Angle angleIn = FT_Atan2(cur.x - prev.x, cur.y - prev.y);
            const FT_Angle angleOut = FT_Atan2(next.x - cur.x, next.y - cur.y);
            // halfTurn is half the turn from the incoming to the outgoing edge, so the shift goes
            // along the bisector of the two edges.
            const FT_Angle halfTurn = FT_Angle_Diff(angleIn, angleOut) / 2;
            const FT_Fixed cosine = FT_Cos(halfTurn);
            FT_Vector shift = {0, 0};
            // A point where the contour nearly turns back keeps its place: the shift
            // would grow without bound.
            if (cosine < -0x3FFF || cosine > 0x3FFF) {
                // Dividing by the cosine keeps both edges half units away: at a right-angle
                // corner, cos 45° ≈ 0.707, so d ≈ 45 for half 32.
                const FT_Fixed d = FT_DivFix(half, cosine);
                FT_Vector_From_Polar(&shift, d, angleIn + halfTurn - rotate);
            }
            // Only x is written, so heights stay; prev and cur are local copies and next is read
            // before it is moved, so each point sees unmoved neighbours.
            points[n].x = cur.x + half + shift.x;
            prev = cur;
            cur = next;
        }
        first = last + 1;
    }
    return 0;
}

// Converts one glyph of the open face into c.text.
FT_Error convertGlyph(FT_Face face, FT_ULong code, bool bold, bool italic, Conversion& c) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // NO_SCALE keeps the coordinates in font units, which is what scale and leftOffset expect.
    FT_Error err = FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP);
    if (err) {
        report(QStringLiteral("FT_Load_Glyph: "), err);
        return err;
    }
    FT_Glyph glyph = nullptr;
    err = FT_Get_Glyph(face->glyph, &glyph);
    if (err) {
        report(QStringLiteral("FT_Get_Glyph: "), err);
        return err;
    }
    // The glyph copy is released by FT_Done_Glyph on every return below.
    std::unique_ptr<FT_GlyphRec, void (*)(FT_Glyph)> owned(glyph, FT_Done_Glyph);
    if (glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        std::fprintf(stderr, "Not an outline font\n");
        // This returns before the header is written, so the text stays empty for glyphs that are
        // not outlines.
        return 0;
    }
    FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;

    if (italic) {
        // Slant: (x, y) -> (x + 0.25 y, y).
        FT_Matrix slant;
        slant.xx = 0x10000;
        slant.xy = 0x4000;
        slant.yx = 0;
        slant.yy = 0x10000;
        FT_Outline_Transform(outline, &slant);
    }
    // Bold widens the glyph by 64 font units; a failure is only logged and the text is still
    // written.
    if (bold && emboldenOutline(outline, 64) != 0)
        std::fprintf(stdout, "convertGlyph::FT_Outline_Embolden fail ");

    // For 'A' the header is [#41].
    c.text += QStringLiteral("[#%1]\n").arg(qulonglong(code), 0, 16);

    FT_Outline_Funcs funcs;
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    funcs.shift = 0;
    funcs.delta = 0;

    // The first pass finds the leftmost point, so the second can shift the letter to start at x =
    // 0.
    c.leftOffset = 1000.0f;
    c.measuring = true;
    err = FT_Outline_Decompose(outline, &funcs, &c);
    if (err)
        report(QStringLiteral("FT_Outline_Decompose: first pass: "), err);

    c.measuring = false;
    // firstPoint is set again before writing, so the first contour starts without a newline.
    c.firstPoint = true;
    err = FT_Outline_Decompose(outline, &funcs, &c);
    if (err)
        report(QStringLiteral("FT_Outline_Decompose: second pass: "), err);
    c.text += QLatin1Char('\n');
    // Only the second pass's error is returned.
    return err;
}

} // namespace ttf_detail

QString Ttfparse::formatCoordinate(double value) {
    char buf[64];
    // %.6f always gives six decimals: 1234.5 prints as 1234.500000, which is 11 characters.
    std::snprintf(buf, sizeof buf, "%.6f", value);
    int n = int(std::strlen(buf));
    // The field holds 10 characters; only decimals are cut, never the integer part.
    const char* point = std::strchr(buf, '.');
    // The text is cut to 10 characters only when the point lies within them: 1234.500000 becomes
    // 1234.50000, while a number with ten or more integer digits keeps its full length.
    if (n > 10 && point && point - buf < 10)
        n = 10;
    if (point && point - buf < n) {
        // Zeros are stripped only when the point is within the kept text: 1234.50000 becomes
        // 1234.5, 0.000000 becomes 0 and -0.500000 becomes -0.5.
        while (n > 2 && buf[n - 1] == '0')
            --n;
        if (n > 1 && buf[n - 1] == '.')
            --n;
    }
    return QString::fromLatin1(buf, n);
}

QString Ttfparse::parse(const QString& fontFile, const QString& letter, bool bold, bool italic) {
    // An empty letter asks for code 0, which maps to glyph index 0, and that gives empty text
    // below.
    const FT_ULong code = letter.isEmpty() ? 0 : letter.at(0).unicode();
    FtFaceHandle h;
    if (!ttf_detail::openFace(h, fontFile))
        return QString();

    // The face's bbox is in font units and spans all of its glyphs.
    const double height = double(h.face->bbox.yMax) - double(h.face->bbox.yMin);
    if (!(height > 0.0)) {
        std::fprintf(stderr, "Ttfparse::parse: %s: face has no height\n", qUtf8Printable(fontFile));
        return QString();
    }
    if (FT_Get_Char_Index(h.face, code) == 0)
        return QString();

    ttf_detail::Conversion c;
    // Scaled to a full height of 9 units: a bbox from -200 to 800 gives 0.009, so y 500 becomes
    // 4.5.
    c.scale = 9.0 / height;
    ttf_detail::convertGlyph(h.face, code, bold, italic, c);
    return c.text;
}

bool Ttfparse::glyphMetrics(const QString& fontFile, const QString& letter, double& advance, double& bearingX,
                            int& width) {
    if (letter.isEmpty())
        return false;
    FtFaceHandle h;
    if (!ttf_detail::openFace(h, fontFile))
        return false;
    // Only the first UTF-16 code unit of the letter is looked up.
    const FT_UInt index = FT_Get_Char_Index(h.face, letter.at(0).unicode());
    if (index == 0)
        return false;
    // Unscaled and unhinted, the metrics are the font's raw values in font units.
    if (FT_Load_Glyph(h.face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
        return false;
    const FT_Glyph_Metrics& m = h.face->glyph->metrics;
    advance = double(m.horiAdvance);
    bearingX = double(m.horiBearingX);
    width = int(m.width);
    return true;
}

QString Ttfparse::renderDotMatrix(const QString& fontFile, const QString& letter) {
    FtFaceHandle h;
    if (FT_Init_FreeType(&h.library) != 0) {
        h.library = nullptr;
        return QString();
    }
    if (FT_New_Face(h.library, QFile::encodeName(fontFile).constData(), 0, &h.face) != 0) {
        h.face = nullptr;
        std::fprintf(stdout, "FT_New_Face error!\n");
        return QString();
    }
    // Letters are looked up by their UTF-16 value, which is why the Unicode charmap is selected.
    FT_Select_Charmap(h.face, FT_ENCODING_UNICODE);
    // The sizes are in 26.6 points: 320/64 = 5 wide and 448/64 = 7 high, which is 5 by 7 pixels at
    // 72 dpi.
    if (FT_Set_Char_Size(h.face, 320, 448, 72, 72) != 0)
        return QString();
    const FT_ULong code = letter.isEmpty() ? 0 : letter.at(0).unicode();
    if (FT_Load_Glyph(h.face, FT_Get_Char_Index(h.face, code), FT_LOAD_DEFAULT) != 0)
        return QString();
    // A broken face can give a glyph of any extent: measured before it is rendered.
    if (h.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&h.face->glyph->outline, &box);
        // The CBox is in 26.6 pixels; each side is divided by 64 with a margin of 2, so a 320 by
        // 448 box gives 7 × 9 = 63 cells, compared with maxDots before FreeType renders the glyph.
        if (((qint64(box.xMax) - box.xMin) / 64 + 2) * ((qint64(box.yMax) - box.yMin) / 64 + 2) > DV_DotMatrix::maxDots)
            return QString();
    }
    const FT_Error result = FT_Render_Glyph(h.face->glyph, FT_RENDER_MODE_NORMAL);
    std::fprintf(stdout, "result=%d\n", int(result));
    if (result != 0)
        return QString();
    const FT_Bitmap& bm = h.face->glyph->bitmap;
    std::fprintf(stdout, "w:%d h:%d\n", int(bm.width), int(bm.rows));
    if (!bm.buffer)
        return QString();
    // Rows times width is checked again on the real bitmap, which also covers glyphs that were not
    // outlines.
    if (qint64(bm.rows) * bm.width > DV_DotMatrix::maxDots)
        return QString();
    const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    // Only 8-bit gray bitmaps are read, one byte per cell; any other pixel mode gives empty text.
    const int bytesPerCell = bm.pixel_mode == FT_PIXEL_MODE_GRAY ? 1 : 0;
    if (bytesPerCell == 0)
        return QString();
    QString text;
    for (unsigned r = 0; r < bm.rows; ++r) {
        if (r > 0)
            text += QLatin1Char(';');
        // Rows are stepped by the absolute pitch, which can be larger than the width because of
        // row padding.
        const unsigned char* row = bm.buffer + std::size_t(r) * std::size_t(pitch);
        for (unsigned col = 0; col < bm.width; ++col) {
            if (col > 0)
                text += QLatin1Char(',');
            // Any nonzero coverage counts as set: a 2 by 2 bitmap inked only in its top-right and
            // bottom-left cells gives 0,1;1,0.
            text += row[col] ? QLatin1Char('1') : QLatin1Char('0');
        }
    }
    return text;
}

void Ttfparse::installFontSources(DV_FontSources& sources) {
    sources.trueTypeStrokes = &Ttfparse::parse;
    // Each call makes a new, unloaded Shxparse that the caller owns.
    sources.makeShxReader = []() -> std::unique_ptr<DV_ShxReader> { return std::make_unique<Shxparse>(); };
    sources.dotMatrixLetter = &DV_DotMatrix::dotMatrixLetter;
    sources.glyphMetrics = &Ttfparse::glyphMetrics;
}
