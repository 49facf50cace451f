/*
 * Prints drawing files to PDF without a window, either all into the one file the job names or each
 * into a PDF of its own. run() picks the mode. Both modes load each input with open(), apply the
 * job's page settings with prepare(), set up a QPrinter from the drawing with setupPrinter() and
 * hand the pages to drawGraphic(). Files that fail to load are skipped with a debug message.
 */
#include "app/shell/debug/pdfprintloop.h"

#include <QDebug>
#include <QFileInfo>
#include <QPrinter>

#include <memory>

#include "engine/base/dv_pagesize.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"

namespace {

// Target unit code for DV_Units::convert in setupPrinter, so custom paper sizes reach QPageSize in
// millimetres.
constexpr int kMillimetre = 4;

// Draws all pages of one graphic; the first page is the printer's current one.
void drawGraphic(QPrinter& printer, DV_PainterQt& painter, DV_Graphic* g, const PdfPrintLoop::Job& job) {
    // Device pixels per millimetre on each axis. At 1200 dpi both are about 47.24, so a 10 mm
    // margin clips about 472 pixels.
    const double fx = double(printer.width()) / printer.widthMM();
    const double fy = double(printer.height()) / printer.heightMM();
    painter.setClipRect(int(job.marginLeft * fx), int(job.marginTop * fy),
                        int(printer.width() - (job.marginLeft + job.marginRight) * fx),
                        int(printer.height() - (job.marginTop + job.marginBottom) * fy));

    DV_StaticGraphicView view(printer.width(), printer.height(), &painter);
    view.setPrinting(true);
    view.setBorders(0, 0, 0, 0);
    // Scale from drawing units to printer pixels: the unit-to-millimetre factor times the mean
    // pixels per millimetre. The view factor then also applies the drawing's paper scale.
    const double f = DV_Units::factorToMm(g->getUnit()) * (fx + fy) / 2.0;
    view.setFactor(g->getPaperScale() * f);
    view.setContainer(g);

    const DV_Vector base = g->getPaperInsertionBase();
    const DV_Vector area = g->getPrintAreaSize(false);
    // Page counts below one are raised to one, so a drawing always yields at least one page.
    const int across = qMax(1, g->getPagesNumH());
    const int down = qMax(1, g->getPagesNumV());
    bool first = true;
    for (int i = 0; i < down; ++i) {
        for (int j = 0; j < across; ++j) {
            // The printer is already on a fresh page when this is called, so a new page is started
            // only before the second and later tiles.
            if (!first)
                printer.newPage();
            first = false;
            // Each tile shifts the view by one print area. With across 2 and down 1, the second
            // tile's x offset is (base.x - area.x) * f.
            view.setOffset(int((base.x - j * area.x) * f), int((base.y - i * area.y) * f));
            double patternOffset = 0.0;
            view.drawEntity(&painter, g, patternOffset);
        }
    }
}

} // namespace

void PdfPrintLoop::run() {
    // A non-empty outputFile selects one combined PDF, otherwise each input gets its own file.
    // finished() is emitted either way, even when nothing was printed.
    if (!job.outputFile.isEmpty())
        printCombined();
    else
        printSeparate();
    emit finished();
}

// Returns a drawing the caller must delete, or nullptr when the file cannot be opened or holds no
// graphic. Both failures free the object here.
DV_Graphic* PdfPrintLoop::open(const QString& path) const {
    auto* doc = new DV_Graphic();
    if (!doc->open(path, DV2::FormatUnknown)) {
        qDebug() << "ERROR: Failed to open document" << path;
        delete doc;
        return nullptr;
    }
    if (!doc->getGraphic()) {
        qDebug() << "ERROR: No graphic in" << path;
        delete doc;
        return nullptr;
    }
    return doc;
}

void PdfPrintLoop::prepare(DV_Graphic* g) const {
    // Bounds are recomputed first, and fitting or centering runs last so it sees the final
    // margins, page counts, scale and paper size. Page counts or a scale of zero or less, and an
    // all-zero paper size, keep the drawing's own values. fitToPage wins over centerOnPage.
    g->computeBounds();
    g->setMargins(job.marginLeft, job.marginTop, job.marginRight, job.marginBottom);
    g->setPagesNum(job.pagesH > 0 ? job.pagesH : g->getPagesNumH(),
                   job.pagesV > 0 ? job.pagesV : g->getPagesNumV());
    if (job.scale > 0.0)
        g->setPaperScale(job.scale);
    if (job.paperSize.x != 0.0 || job.paperSize.y != 0.0)
        g->setPaperSize(job.paperSize);
    if (job.fitToPage)
        g->fitToPage();
    else if (job.centerOnPage)
        g->centerToPage();
}

void PdfPrintLoop::setupPrinter(QPrinter& printer, DV_Graphic* g, const QString& output) const {
    bool landscape = false;
    const QPageSize::PageSizeId id = DV2::paperFormatToPageSize(g->getPaperFormat(&landscape));
    // A paper format with no Qt page id is sized from the drawing's own paper size in millimetres,
    // swapped when landscape.
    if (id == QPageSize::Custom) {
        DV_Vector s = DV_Units::convert(g->getPaperSize(), g->getUnit(), kMillimetre);
        if (landscape)
            std::swap(s.x, s.y);
        printer.setPageSize(QPageSize(QSizeF(s.x, s.y), QPageSize::Millimeter));
    } else {
        printer.setPageSize(QPageSize(id));
    }
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setOutputFileName(output);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(job.resolution);
    // Full-page mode puts the origin at the paper corner, so job margins act only through the clip
    // rectangle in drawGraphic.
    printer.setFullPage(true);
    printer.setColorMode(job.monochrome ? QPrinter::GrayScale : QPrinter::Color);
}

void PdfPrintLoop::printCombined() {
    QString output = job.outputFile;
    // outputFolder replaces the directory of outputFile: "a/all.pdf" with folder "out" becomes
    // "out/all.pdf".
    if (!job.outputFolder.isEmpty())
        output = job.outputFolder + "/" + QFileInfo(job.outputFile).fileName();

    struct Entry {
        std::unique_ptr<DV_Graphic> doc;
        QString path;
    };
    std::vector<Entry> drawings;
    // All inputs are loaded and prepared before printing, so the page setup can come from the
    // first drawing that opened.
    for (const QString& path : job.inputFiles) {
        DV_Graphic* g = open(path);
        if (!g)
            continue;
        qDebug() << "Opened" << path;
        prepare(g);
        drawings.push_back({std::unique_ptr<DV_Graphic>(g), path});
    }
    if (drawings.empty())
        return;

    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, drawings.front().doc.get(), output);
    DV_PainterQt painter(&printer);
    if (!painter.isActive()) {
        qDebug() << "ERROR: Cannot write" << output;
        return;
    }
    if (job.greyScale)
        painter.setDrawingMode(DV_PainterQt::ModeBlack);
    for (std::size_t k = 0; k < drawings.size(); ++k) {
        qDebug() << "Printing" << drawings[k].path << "to" << output << ">>>>";
        drawGraphic(printer, painter, drawings[k].doc.get(), job);
        qDebug() << "Printing" << drawings[k].path << "to" << output << "DONE";
        // Each drawing is freed as soon as its pages are done. A page break separates drawings,
        // and none follows the last.
        drawings[k].doc.reset();
        if (k + 1 < drawings.size())
            printer.newPage();
    }
    painter.end();
}

void PdfPrintLoop::printSeparate() {
    for (const QString& path : job.inputFiles) {
        const QFileInfo info(path);
        const QString folder = job.outputFolder.isEmpty() ? info.path() : job.outputFolder;
        // Output keeps the input's name up to its last dot: "plan.v2.dxf" becomes "plan.v2.pdf",
        // in the input's folder unless outputFolder is set.
        const QString output = folder + "/" + info.completeBaseName() + ".pdf";
        std::unique_ptr<DV_Graphic> g(open(path));
        if (!g)
            continue;
        qDebug() << "Printing" << path << "to" << output << ">>>>";
        prepare(g.get());
        // A fresh printer per file lets each PDF take its own drawing's paper size and
        // orientation.
        QPrinter printer(QPrinter::HighResolution);
        setupPrinter(printer, g.get(), output);
        DV_PainterQt painter(&printer);
        if (!painter.isActive()) {
            qDebug() << "ERROR: Cannot write" << output;
            continue;
        }
        if (job.greyScale)
            painter.setDrawingMode(DV_PainterQt::ModeBlack);
        drawGraphic(printer, painter, g.get(), job);
        painter.end();
        qDebug() << "Printing" << path << "to" << output << "DONE";
    }
}
