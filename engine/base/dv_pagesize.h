#pragma once
// Paper format numbers of the drawing (see DV_Units) mapped to Qt page sizes for printing and PDF.
// Kept apart from the rectangle header so geometry code does not pull in the page-size headers.

#include <QPageSize>

namespace DV2 {
// 1..16: A0, A1, A2, A3, A4, Letter, Legal, Tabloid, ANSI C, ANSI D, ANSI E, Arch A..E;
// 0 and anything else: Custom (the caller then uses the drawing's paper size in millimetres).
QPageSize::PageSizeId paperFormatToPageSize(int format);
inline QPageSize::PageSizeId qtPaperSize(int format) { return paperFormatToPageSize(format); }
}  // namespace DV2
