#pragma once
// Rendering of a drawing to images, SVG, PDF and printers; the canvas manager's print and
// export commands wrap these with dialogs, settings and status messages.

#include <QSize>
#include <QString>
#include <QStringList>

class DV_Graphic;
class QPrinter;

namespace DW_PrintExport {

// "Portable Network Graphic (png)(*.png)"; unknown formats are described by their name in
// capitals.
QString filterText(const QString& format);
// One filter per writable image format and SVG, without the long names of jpg and tif,
// sorted and without duplicates.
QStringList exportFilters();
// The format of a filter text in capitals ("PNG"); empty without "(*.".
QString formatOfFilter(const QString& filter);
// Appends "." and the lower-case format when the file name has no dot.
QString withFormatSuffix(const QString& fileName, const QString& format);
// Appends ".pdf" unless the name already ends with it in any case.
QString withPdfSuffix(const QString& fileName);

// Draws the whole drawing into an image file (or SVG) of the given pixel size. black:
// black background; bw: everything in the one colour opposite the background.
bool exportDrawing(DV_Graphic* graphic, const QString& fileName, const QString& format, const QSize& size,
                   const QSize& borders, bool black, bool bw);

// Paper size, orientation and margins of the drawing.
void setupPrinter(QPrinter& printer, DV_Graphic* graphic);
// Draws the drawing on the printer's page. False when the printer could not be opened or
// the drawing is empty, so callers never report a print that did not happen.
bool printDrawing(QPrinter& printer, DV_Graphic* graphic, int drawingMode, bool lineWidthScaling);

} // namespace DW_PrintExport
