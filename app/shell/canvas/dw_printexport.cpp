/*
 * Exports a drawing to raster image files or SVG, builds the file-dialog filters for those
 * formats, and sets up and drives a QPrinter. Export and printing both draw through a
 * DV_StaticGraphicView over a DV_PainterQt on the target device, zoomed to the drawing's bounds.
 * The filter helpers make a round trip: exportFilters writes "Description (fmt)(*.fmt)",
 * formatOfFilter reads the format back in upper case, and withFormatSuffix adds it to a bare name.
 * setupPrinter must run before printDrawing, which reads the page layout and margins from the
 * printer.
 */
#include "app/shell/canvas/dw_printexport.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <QPrinter>
#include <QSet>
#include <QSvgGenerator>

#include "engine/base/dv_color.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_pagesize.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"

namespace DW_PrintExport {

namespace {
constexpr int kMillimetre = 4; // the unit numbering of the drawing files

QString tr(const char* s) {
    return QCoreApplication::translate("DW_CanvasManager", s);
}

// Unknown formats are shown by their upper-case name, so "webp" becomes "WEBP".
QString describe(const QString& format) {
    if (format == QLatin1String("png"))
        return tr("Portable Network Graphic");
    if (format == QLatin1String("jpg"))
        return tr("Joint Photographic Experts Group");
    if (format == QLatin1String("bmp"))
        return tr("Windows Bitmap");
    if (format == QLatin1String("svg"))
        return tr("Scalable Vector Graphics");
    return format.toUpper();
}
} // namespace

QString filterText(const QString& format) {
    // "png" gives "Portable Network Graphic (png)(*.png)".
    return QStringLiteral("%1 (%2)(*.%2)").arg(describe(format), format);
}

QStringList exportFilters() {
    QStringList formats;
    for (const QByteArray& f : QImageWriter::supportedImageFormats())
        formats << QString::fromLatin1(f).toLower();
    // SVG is written through QSvgGenerator, not the image writer, so it is added by hand.
    formats << QStringLiteral("svg");
    QStringList filters;
    QSet<QString> seen;
    for (const QString& f : formats) {
        // The jpeg and tiff spellings are left out. The set drops a filter text that appears
        // twice, such as svg when the writer lists it too. Sorting by text sorts by description.
        if (f == QLatin1String("jpeg") || f == QLatin1String("tiff"))
            continue;
        const QString text = filterText(f);
        if (seen.contains(text))
            continue;
        seen.insert(text);
        filters << text;
    }
    std::sort(filters.begin(), filters.end());
    return filters;
}

// Reads from just after the first "(*." up to ")" or a space, so "… (png)(*.png)" gives "PNG".
// Without "(*." the result is empty.
QString formatOfFilter(const QString& filter) {
    const int at = filter.indexOf(QLatin1String("(*."));
    if (at < 0)
        return QString();
    const int start = at + 3;
    int end = start;
    while (end < filter.size() && filter.at(end) != QLatin1Char(')') && filter.at(end) != QLatin1Char(' '))
        ++end;
    return filter.mid(start, end - start).toUpper();
}

QString withFormatSuffix(const QString& fileName, const QString& format) {
    // Any dot in the file-name part counts as a suffix: "plan.v2" is kept. Dots in folders are
    // ignored: "out.d/plan" becomes "out.d/plan.png".
    if (QFileInfo(fileName).fileName().contains(QLatin1Char('.')))
        return fileName;
    return fileName + QLatin1Char('.') + format.toLower();
}

QString withPdfSuffix(const QString& fileName) {
    // The check ignores case: "a.PDF" stays as it is and "a" becomes "a.pdf".
    if (fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return fileName;
    return fileName + QStringLiteral(".pdf");
}

// Returns false for a null graphic or an empty size. SVG is written straight to the file. Other
// formats are painted into a pixmap and encoded by QImageWriter with the format as its type. black
// picks the background. bw draws in the single colour opposite to it.
bool exportDrawing(DV_Graphic* graphic, const QString& fileName, const QString& format, const QSize& size,
                   const QSize& borders, bool black, bool bw) {
    if (!graphic || size.isEmpty())
        return false;
    const bool svg = format.compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;

    std::unique_ptr<QSvgGenerator> generator;
    std::unique_ptr<QPixmap> pixmap;
    QPaintDevice* device = nullptr;
    if (svg) {
        generator = std::make_unique<QSvgGenerator>();
        generator->setSize(size);
        generator->setViewBox(QRectF(0, 0, size.width(), size.height()));
        generator->setFileName(fileName);
        device = generator.get();
    } else {
        pixmap = std::make_unique<QPixmap>(size);
        device = pixmap.get();
    }

    bool ok = false;
    {
        DV_PainterQt painter(device);
        if (!painter.isActive())
            return false;
        painter.setBackground(black ? Qt::black : Qt::white);
        if (bw)
            painter.setDrawingMode(black ? DV_PainterQt::ModeWhite : DV_PainterQt::ModeBlack);
        painter.eraseRect(0, 0, size.width(), size.height());

        DV_StaticGraphicView view(size.width(), size.height(), &painter,
                                  DV_Vector(borders.width(), borders.height()));
        view.setBackground(black ? DV_Color(0, 0, 0) : DV_Color(255, 255, 255));
        view.setContainer(graphic);
        // Bounds are computed before zoomAuto so that the fit matches the current contents.
        graphic->computeBounds();
        view.zoomAuto(false, true);
        double patternOffset = 0.0;
        view.drawEntity(&painter, graphic, patternOffset);

        if (!svg) {
            // The pixmap painter is ended before the pixmap is turned into an image.
            painter.end();
            QImageWriter writer(fileName, format.toLatin1());
            ok = writer.write(pixmap->toImage());
            if (!ok)
                DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DW_PrintExport: %s",
                                            writer.errorString().toLocal8Bit().constData());
        } else {
            ok = painter.end();
        }
    }
    if (svg)
        ok = ok && QFileInfo(fileName).size() > 0;
    return ok;
}

namespace {
DV_Vector paperInMillimetres(const DV_Graphic* graphic) {
    const DV_Vector paper = graphic->getPaperSize();
    const DV_Vector mm = DV_Units::convert(paper, graphic->getUnit(), kMillimetre);
    // No page is larger than a PDF can hold (200 inches a side). Such a paper comes from a file
    // whose paper is in millimetres while its unit says otherwise (a DXF in metres with an A3
    // paper): its numbers are millimetres.
    const double pdfLimit = 200 * 25.4;
    // The limit is 5080 mm. A 297×420 paper under a metre unit converts to 297000×420000, which is
    // over the limit, so 297×420 is used as millimetres.
    if (std::fabs(mm.x) > pdfLimit || std::fabs(mm.y) > pdfLimit)
        return DV_Vector(paper.x, paper.y, 0.0);
    return DV_Vector(mm.x, mm.y, 0.0);
}
} // namespace

// Landscape means the paper is wider than tall. A custom size is set short side first and turned
// by the orientation: 500×300 mm becomes a 300×500 page shown in landscape. Margins come from the
// graphic, in millimetres.
void setupPrinter(QPrinter& printer, DV_Graphic* graphic) {
    if (!graphic)
        return;
    const DV_Vector paper = paperInMillimetres(graphic);
    const bool landscape = paper.x > paper.y;
    const int format = DV_Units::paperSizeToFormat(paper);
    const QPageSize::PageSizeId id = DV2::paperFormatToPageSize(format);
    if (id == QPageSize::Custom) {
        DV_Vector s = paper;
        if (landscape)
            std::swap(s.x, s.y);
        printer.setPageSize(QPageSize(QSizeF(s.x, s.y), QPageSize::Millimeter));
    } else {
        printer.setPageSize(QPageSize(id));
    }
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(graphic->getMarginLeft(), graphic->getMarginTop(),
                                     graphic->getMarginRight(), graphic->getMarginBottom()),
                           QPageLayout::Millimeter);
}

// Returns false for a null graphic, a drawing with no entities at any depth, or a painter that
// does not start. Full-page mode puts the origin at the paper edge.
bool printDrawing(QPrinter& printer, DV_Graphic* graphic, int drawingMode, bool lineWidthScaling) {
    if (!graphic)
        return false;
    graphic->computeBounds();
    if (graphic->countDeep() == 0)
        return false;
    printer.setResolution(1200);
    printer.setFullPage(true);
    DV_PainterQt painter(&printer);
    if (!painter.isActive())
        return false;
    painter.setDrawingMode(drawingMode);

    const QMarginsF m = printer.pageLayout().margins(QPageLayout::Millimeter);
    // Pixels per millimetre turn the margins into a clip rectangle. At 1200 dpi, about 47.2 px/mm,
    // a 10 mm margin clips about 472 px.
    const double kx = double(printer.width()) / printer.widthMM();
    const double ky = double(printer.height()) / printer.heightMM();
    painter.setClipRect(int(kx * m.left()), int(ky * m.top()),
                        int(printer.width() - kx * (m.left() + m.right())),
                        int(printer.height() - ky * (m.top() + m.bottom())));

    DV_StaticGraphicView view(printer.width(), printer.height(), &painter);
    view.setPrinting(true);
    view.setBorders(0, 0, 0, 0);
    view.setLineWidthScaling(lineWidthScaling);
    view.setContainer(graphic);
    view.zoomAuto(true, true);
    const DV_Vector f = view.getFactor();
    // The fitted scale is cut to 90% on both axes, so the drawing is drawn smaller than the full
    // fit.
    view.setFactorX(f.x * 0.9);
    view.setFactorY(f.y * 0.9);
    double patternOffset = 0.0;
    view.drawEntity(&painter, graphic, patternOffset);
    // The result is whether the painter ended cleanly.
    return painter.end();
}

} // namespace DW_PrintExport
