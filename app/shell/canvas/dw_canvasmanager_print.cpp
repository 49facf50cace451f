// Printing, PDF output, image and SVG export and the print preview of the active drawing.
#include "app/shell/canvas/dw_canvasmanager.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>

#include "interaction/edit/dv_actionprintpreview.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/canvas/dw_printexport.h"
#include "ui/dialogs/pw_imageoptionsdialog.h"
#include "engine/base/dv_color.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_graphicview.h"

namespace {

// Scoped wait cursor: the constructor pushes an override cursor and the destructor pops it, so the
// cursor comes back even when the guarded call returns early or throws; one push is always paired
// with one pop.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Opens the group, reads the key with def as the fallback and closes the group again, so the
// shared store is left in the group state it had before.
QString readSetting(const QString& group, const QString& key, const QString& def) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(group);
    const QString v = s->readEntry(key, def);
    s->endGroup();
    return v;
}

// Same group bracket as readSetting, for a write; keeping each access self-contained stops a
// caller from leaving the store inside "/Export" or "/Print".
void writeSetting(const QString& group, const QString& key, const QVariant& value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(group);
    s->writeEntry(key, value);
    s->endGroup();
}

} // namespace

// Menu entry point: the status note lasts 2 s, and the interactive export then asks for a file, a
// format and image options.
void DW_CanvasManager::slotFileExport() {
    DV_DEBUG::instance()->printDebug("DW_CanvasManager::slotFileExport()");
    showStatus(tr("Exporting drawing..."), 2000);
    fileExport();
}

void DW_CanvasManager::fileExport() {
    DW_MDIWindow* w = getMDIWindow();
    if (!w)
        return;
    // Both the folder and the filter come from the previous export; on the first run the dialog
    // opens in the home directory with the PNG filter preselected.
    const QString folder = readSetting("/Export", "/ExportImage", QDir::homePath());
    const QString storedFilter =
        readSetting("/Export", "/ExportImageFilter", DW_PrintExport::filterText("png"));

    QFileDialog dialog(getMainWindow(), tr("Export as"));
    dialog.setNameFilters(DW_PrintExport::exportFilters());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectNameFilter(storedFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(folder);
    // The suggested name is the drawing's base name, so "/data/part.vxq" proposes "part"; a window
    // without a document or a file name proposes "unnamed".
    const QString docName = w->getDocument() ? w->getDocument()->getFilename() : QString();
    dialog.selectFile(docName.isEmpty() ? QStringLiteral("unnamed") : QFileInfo(docName).baseName());
    // Cancelling, or accepting with nothing chosen, leaves the stored folder and filter untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    QString fileName = dialog.selectedFiles().first();
    const QString filter = dialog.selectedNameFilter();
    // Folder and filter are stored before the export runs, so they are remembered even if the
    // export later fails or its options are cancelled.
    writeSetting("/Export", "/ExportImage", QFileInfo(fileName).absolutePath());
    writeSetting("/Export", "/ExportImageFilter", filter);
    // The format comes from the chosen filter, not from the typed name, and withFormatSuffix then
    // makes the name carry that format's suffix.
    const QString format = DW_PrintExport::formatOfFilter(filter);
    fileName = DW_PrintExport::withFormatSuffix(fileName, format);

    DV_Graphic* g = getGraphic();
    if (!g)
        return;
    PW_ImageOptionsDialog options(getMainWindow());
    // Bounds are recomputed first so getSize reflects the current entities; the size offered in
    // the options dialog is twice the drawing's size.
    g->computeBounds();
    options.setGraphicSize(g->getSize() * 2.0);
    if (options.exec() != QDialog::Accepted)
        return;
    // The overload below already shows "Export complete" or "Export failed!"; on success that note
    // is replaced by one that names the file.
    if (fileExport(fileName, format, options.getSize(), options.getBorders(), options.isBackgroundBlack(),
                   options.isBlackWhite()))
        showStatus(tr("Exported: %1").arg(fileName), 2000);
}

// Non-interactive export that needs no dialog; it returns false, logging a warning, when no window
// is open or the window has no graphic, and otherwise returns the result of
// DW_PrintExport::exportDrawing.
bool DW_CanvasManager::fileExport(const QString& name, const QString& format, QSize size, QSize borders,
                                  bool black, bool bw) {
    DV_DEBUG* log = DV_DEBUG::instance();
    if (!getMDIWindow()) {
        log->print(DV_DEBUG::D_WARNING, "DW_CanvasManager::slotFileExport: no window opened");
        return false;
    }
    DV_Graphic* g = getGraphic();
    if (!g) {
        log->print(DV_DEBUG::D_WARNING, "DW_CanvasManager::slotFileExport: no graphic");
        return false;
    }
    showStatus(tr("Exporting..."));
    bool ok;
    {
        // The inner scope ends the wait cursor before the final status note is shown.
        WaitCursor wait;
        ok = DW_PrintExport::exportDrawing(g, name, format, size, borders, black, bw);
    }
    showStatus(ok ? tr("Export complete") : tr("Export failed!"), 2000);
    return ok;
}

void DW_CanvasManager::slotFilePrint() {
    filePrint(false);
}

void DW_CanvasManager::slotFilePrintPDF() {
    filePrint(true);
}

void DW_CanvasManager::filePrint(bool printPDF) {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->print(DV_DEBUG::D_INFORMATIONAL, "DW_CanvasManager::slotFilePrint(%s)", printPDF ? "PDF" : "Native");
    DW_MDIWindow* w = getMDIWindow();
    if (!w) {
        log->print(DV_DEBUG::D_WARNING, "DW_CanvasManager::slotFilePrint: no window opened");
        return;
    }
    DV_Graphic* g = getGraphic();
    if (!g) {
        log->print(DV_DEBUG::D_WARNING, "DW_CanvasManager::slotFilePrint: no graphic");
        return;
    }
    showStatus(tr("Printing..."));
    // setupPrinter configures the printer from the graphic first; the stored colour mode then
    // overrides its colour setting, defaulting to "1", which is QPrinter::Color.
    QPrinter printer(QPrinter::HighResolution);
    DW_PrintExport::setupPrinter(printer, g);
    const QString stored = readSetting("/Print", "/FileName", QString());
    printer.setColorMode(QPrinter::ColorMode(readSetting("/Print", "/ColorMode", "1").toInt()));

    bool accepted = false;
    if (printPDF) {
        // PDF output always uses colour, whatever colour mode was stored.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setColorMode(QPrinter::Color);
        QFileDialog dialog(getMainWindow(), tr("Export as PDF"));
        dialog.setNameFilters(QStringList() << tr("PDF files (*.pdf)") << tr("Any files (*)"));
        dialog.selectNameFilter(tr("PDF files (*.pdf)"));
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("pdf");
        // The dialog opens in the folder of the last output file that was stored.
        dialog.setDirectory(QFileInfo(stored).absolutePath());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            printer.setOutputFileName(DW_PrintExport::withPdfSuffix(dialog.selectedFiles().first()));
            accepted = true;
        }
    } else {
        // The output name is cleared so the native dialog does not start out printing into the
        // previous PDF; the PrintToFile option still lets the user pick a file.
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        QPrintDialog dialog(&printer, getMainWindow());
        dialog.setOption(QAbstractPrintDialog::PrintToFile);
        dialog.setOption(QAbstractPrintDialog::PrintShowPageSize);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // On cancel nothing is printed and neither the colour mode nor the file name is stored.
    if (!accepted) {
        // Only a page that was really drawn counts as printed.
        showStatus(tr("Printing cancelled"), 2000);
        return;
    }

    DV_GraphicView* view = w->getView();
    bool printed;
    {
        WaitCursor wait;
        // Without a view the drawing mode 0 is used and line widths are not scaled.
        printed = DW_PrintExport::printDrawing(printer, g, view ? view->getDrawingMode() : 0,
                                               view && view->getLineWidthScaling());
    }
    // Written after every accepted print, even a failed one; the values are read back from the
    // printer, so choices made in the print dialog are kept for next time.
    writeSetting("/Print", "/ColorMode", int(printer.colorMode()));
    writeSetting("/Print", "/FileName", printer.outputFileName());
    showStatus(printed ? tr("Printing complete") : tr("Printing failed!"), 2000);
}

// With on false, the active window is closed only if it is itself a preview; with on true, an
// existing preview of the active window is raised, and otherwise a new one is created.
void DW_CanvasManager::filePrintPreview(bool on) {
    DW_MDIWindow* parent = getMDIWindow();
    if (!parent)
        return;
    DV_GraphicView* parentView = parent->getView();
    if (!on) {
        if (parentView && parentView->isPrintPreview())
            doClose(parent, false);
        return;
    }
    if (DW_MDIWindow* existing = parent->getPrintPreview()) {
        showDocumentWindow(existing);
        return;
    }
    // A preview of a preview is never created.
    if (parentView && parentView->isPrintPreview())
        return;
    if (!mdiAreaCAD)
        return;

    // The preview window shares the parent's document, is registered as the parent's child window,
    // and reports its closing through slotFileClosing like any drawing window.
    auto* child = new DW_MDIWindow(parent->getDocument(), mdiAreaCAD, Qt::WindowFlags());
    mdiAreaCAD->addSubWindow(child);
    parent->addChildWindow(child);
    connect(child, &DW_MDIWindow::signalClosing, this, &DW_CanvasManager::slotFileClosing);
    child->setWindowTitle(tr("Print preview for %1").arg(parent->windowTitle()));
    child->setWindowIcon(QIcon(":/main/document.png"));
    if (DV_GraphicView* v = child->getView()) {
        v->setPrintPreview(true);
        // A white background, with the print-preview action installed on the view when a document
        // exists.
        v->setBackground(DV_Color(255, 255, 255));
        if (child->getDocument())
            v->setCurrentAction(new DV_ActionPrintPreview(*child->getDocument(), *v));
    }
    showDocumentWindow(child);
    // The view is auto-zoomed, then the graphic is fitted to the page and the page is zoomed to,
    // the last two only when the document has a graphic.
    if (DV_GraphicView* v = child->getView()) {
        v->zoomAuto(false, true);
        if (DV_Graphic* g = child->getDocument() ? child->getDocument()->getGraphic() : nullptr) {
            g->fitToPage();
            v->zoomPage();
        }
    }
}
