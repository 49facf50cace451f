// Block import: a file dialog with the preview pane inside it, then the library-insert tool.
#include "app/shell/canvas/dw_canvasmanager.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>

#include "interaction/modify/dv_actionlibraryinsert.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/handler/pw_actionhandler.h"
#include "ui/dialogs/graphicpreview.h"

QStringList DW_CanvasManager::blockImportFilters() {
    // The first entry joins every extension into one filter; the other entries each list one
    // format, and the Svg entry covers both *.svg and *.svgz.
    return QStringList() << tr("All Drawing %1").arg("(*.ai *.plt *.dxf *.jww *.dwg *.vxq *.svg *.svgz)")
                         << tr("AI Drawing %1").arg("(*.ai)") << tr("Plt Drawing %1").arg("(*.plt)")
                         << tr("Drawing Exchange %1").arg("(*.dxf)") << tr("Jww Drawing %1").arg("(*.jww)")
                         << tr("dwg Drawing %1").arg("(*.dwg)") << tr("Vxq Drawing %1").arg("(*.vxq)")
                         << tr("Svg Drawing %1").arg("(*.svg *.svgz)");
}

void DW_CanvasManager::slotImportBlock() {
    importBlock();
}

void DW_CanvasManager::importBlock() {
    DV_DEBUG* log = DV_DEBUG::instance();
    // With no drawing window open, the import stops at a warning in the log before any dialog is
    // shown.
    if (!getMDIWindow()) {
        log->print(DV_DEBUG::D_WARNING, "DW_CanvasManager::slotImportBlock: no window opened");
        return;
    }
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/Paths");
    // The last folder and filter are remembered under /Paths; the home folder is the default
    // folder, and the default filter is the joined entry without the Svg extensions.
    const QString folder = store->readEntry("/Open", QDir::homePath());
    const QString filter = store->readEntry("/OpenVectorFilter",
                                            tr("All Drawing %1").arg("(*.ai *.plt *.dxf *.jww *.dwg *.vxq)"));
    store->endGroup();

    // Qt's own dialog, so the pane can sit inside it and always stays beside the file list.
    QFileDialog dialog(getMainWindow(), tr("open file"), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(blockImportFilters());
    dialog.selectNameFilter(filter);
    auto* pane = new GraphicPreview(&dialog);
    // The pane becomes a new last column that spans every row of the dialog's grid; if the layout
    // is not a QGridLayout, the pane stays a child of the dialog but is not placed in any layout.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    pane->show();
    // Each file highlighted in the list is passed to the pane, so the preview follows the
    // selection before anything is accepted.
    connect(&dialog, &QFileDialog::currentChanged, pane, &GraphicPreview::setCurrentFile);

    QString fileName;
    int mode = 0;
    bool autoScale = false, filterDuplicates = false;
    std::unique_ptr<DV_Graphic> loaded;
    // When a hook is installed, it runs the dialog in place of exec() and its result alone decides
    // acceptance; otherwise acceptance means exec() returned Accepted.
    if (blockImportDialogHook() ? blockImportDialogHook()(&dialog) : dialog.exec() == QDialog::Accepted) {
        if (!dialog.selectedFiles().isEmpty())
            fileName = dialog.selectedFiles().first();
        // Every option is read from the pane here, because the pane is deleted before the tool is
        // created.
        const bool preview = pane->previewEnabled();
        mode = pane->importMode();
        autoScale = pane->autoScale();
        filterDuplicates = pane->filterDuplicates();
        // loaded owns whatever graphic the pane hands over, so an early return below frees it.
        loaded.reset(pane->takeGraphic());
        store->beginGroup("/Paths");
        // The folder of the chosen file, not the file itself, is stored for the next dialog.
        store->writeEntry("/Open", QFileInfo(fileName).absolutePath());
        store->writeEntry("/OpenVectorFilter", dialog.selectedNameFilter());
        store->endGroup();
        DV_System* sys = DV_System::instance();
        // The four options are stored as "1"/"0" flags or as the mode number under "importvector".
        sys->setLaserParam("importvector", "prev", preview ? "1" : "0");
        sys->setLaserParam("importvector", "mode", QString::number(mode));
        sys->setLaserParam("importvector", "autoscale", autoScale ? "1" : "0");
        sys->setLaserParam("importvector", "filterduplicates", filterDuplicates ? "1" : "0");
    }
    pane->hide();
    // The pane is deleted explicitly; the dialog on the stack goes away only when the method
    // returns.
    delete pane;

    // A cancelled dialog, or one accepted with no file selected, ends the import here.
    if (fileName.isEmpty())
        return;
    if (!QFileInfo(fileName).isReadable()) {
        log->print(DV_DEBUG::D_ERROR, "DW_CanvasManager::slotImportBlock: Can't read file: '%s'",
                   fileName.toLatin1().constData());
        return;
    }
    PW_ActionHandler* handler = getActionHandler();
    // The handler's new current action must be a DV_ActionLibraryInsert; with no handler, or with
    // an action of another type, only an error is logged.
    auto* tool = handler ? dynamic_cast<DV_ActionLibraryInsert*>(handler->setCurrentAction(212)) : nullptr;
    if (!tool) {
        log->print(DV_DEBUG::D_ERROR,
                   "DW_CanvasManager::slotImportBlock:Cannot create action DV_ActionLibraryInsert");
        return;
    }
    // release() hands the preloaded graphic to the tool, so from here on loaded no longer frees
    // it.
    tool->setImportOptions(mode, autoScale, filterDuplicates, loaded.release());
    if (!tool->loadPart(fileName)) {
        QMessageBox::information(
            getMainWindow(), QMessageBox::tr("Warning"),
            tr("Cannot open the file\n%1\nPlease check its existence and permissions.").arg(fileName),
            QMessageBox::Ok);
        // When the part cannot be loaded, the tool is finished after the warning.
        tool->finish();
    }
}

DW_CanvasManager::BlockImportDialog& DW_CanvasManager::blockImportDialogHook() {
    // The hook is a function-local static that starts out empty; whatever a caller assigns to it
    // replaces exec() for every later import.
    static BlockImportDialog hook;
    return hook;
}
