// The axis-entities mode in the shell: the UI manager's dialog, the template dispatcher's ".vxae"
// road, and the shell host's answers to the control-card manager's run.
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/sdk/dw_vxcadsdk.h"
#include "app/shell/uimanager/dw_shellmarkinghost.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_image.h"
#include "datalinks/labelprint/bartenderconfig.h"
#include "production/axisui/axisentitysmarkconfig.h"
#include "production/axisui/axisstitchmarkconfig.h"
#include "production/axisui/axistwostitchmarkconfig.h"

// Builds the dialog only on the first call and parents it to mainParent. Later calls return the
// stored pointer for as long as it is non-null. The signal connections are made only at creation,
// so every caller shares the same wired dialog.
AxisEntitysMarkConfig* DW_UIManager::getAxisEntitysMarkDlg() {
    if (axisEntitysDlg)
        return axisEntitysDlg;
    auto* dlg = new AxisEntitysMarkConfig(mainParent);
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    connect(dlg, &AxisEntitysMarkConfig::syncOpenCadFile, cm, &DW_CanvasManager::fileOpenSync);
    connect(dlg, &AxisEntitysMarkConfig::openIOConfigDlgSignal, this, &DW_UIManager::showPortConfigDlg);
    connect(dlg, &AxisEntitysMarkConfig::openYDKZConfigDlgSignal, this, &DW_UIManager::showMotionSettingDlg);
    // Direct: the request returns when the run has ended.
    connect(dlg, &AxisEntitysMarkConfig::axisEntitysMark, cm, &DW_CanvasManager::slotEntitysMark,
            Qt::DirectConnection);
    axisEntitysDlg = dlg;
    return dlg;
}

// Template handling depends on the "loadTemplate" setting. A freshly created dialog loads the
// saved "path" template only when the setting is 1 and the path is set. A reused dialog is reset
// to a new template only when the setting is not 1; with 1 it keeps what it already holds. The
// dialog is enabled only from LevelOperator upward and is shown modal.
void DW_UIManager::showAxisEntitysMarkDlg() {
    // This must be read before the getter runs, because the getter creates the dialog and would
    // make this flag always true.
    const bool existed = !axisEntitysDlg.isNull();
    AxisEntitysMarkConfig* dlg = getAxisEntitysMarkDlg();
    DV_System* sys = DV_System::instance();
    const bool load = sys->getLaserParam("axisentitysmark", "loadTemplate", "0").toInt() == 1;
    if (!existed) {
        const QString path = sys->getLaserParam("axisentitysmark", "path", "");
        if (load && !path.isEmpty())
            dlg->loadTemplateFile(path);
    } else if (!load) {
        dlg->on_pb_newtemplatefile_clicked();
    }
    dlg->setEnabled(userLevel() >= LevelOperator);
    dlg->setModal(true);
    dlg->show();
}

bool DW_UIManager::isAxisEntitysMarkDlgVisible() const {
    return axisEntitysDlg && axisEntitysDlg->isVisible();
}

void DW_UIManager::setAxisEntitysRunning(bool running) {
    if (axisEntitysDlg)
        axisEntitysDlg->setRunning(running);
}

void DW_UIManager::setAxisEntitysUnitText(const QString& text) {
    // The text is passed through tr, so a translated form is shown whenever the translation tables
    // have one.
    if (axisEntitysDlg)
        axisEntitysDlg->setUnitText(tr(qPrintable(text)));
}

// The path is rejected when it is empty, missing, or does not end in "vxae" (case-insensitive).
// Once the run starts, the function returns true whatever runTemplate reports.
bool DW_UIManager::markTemplateFile(const QString& path, int mode) {
    if (path.isEmpty() || !QFileInfo(path).exists() || !path.endsWith("vxae", Qt::CaseInsensitive))
        return false;
    AxisEntitysMarkConfig* dlg = getAxisEntitysMarkDlg();
    dlg->runTemplate(path, mode);
    // Ends a run the control-card manager refused; after a run it has ended, this changes
    // nothing (a run ends once).
    dlg->slotStopMarkProcess();
    // A local event loop keeps the GUI processing events for 500 ms before the caller gets control
    // back. The timer quits the loop, and the loop is also the timer's context.
    QEventLoop wait;
    QTimer::singleShot(500, &wait, &QEventLoop::quit);
    wait.exec();
    return true;
}

void DW_UIManager::registerTemplateRunners() {
    // Each runner answers 0 when its dialog took the file, 1 when the template did not load;
    // the dispatcher then waits for the axis itself.
    DW_VXCadSDK::setTemplateRunner("vxae", [this](const QString& file, int mode, QWidget*) {
        AxisEntitysMarkConfig* dlg = getAxisEntitysMarkDlg();
        if (!dlg->runTemplate(file, mode))
            return 1;
        dlg->slotStopMarkProcess(); // a run ends once: after its own end this changes nothing
        return 0;
    });
    DW_VXCadSDK::setTemplateRunner("vxas", [this](const QString& file, int mode, QWidget*) {
        AxisStitchMarkConfig* dlg = getAxisStitchMarkDlg();
        if (!dlg->runTemplate(file, mode))
            return 1;
        // A shown dialog was already finished when the running dialog closed; finishing it
        // again would count the piece twice.
        if (!dlg->isVisible())
            dlg->slotStopMarkProcess();
        return 0;
    });
    // The bar-tender runner passes through whatever the dialog returns, and answers 1 when
    // barTenderDialog gives no dialog.
    DW_VXCadSDK::setTemplateRunner("vxzpl", [this](const QString& file, int mode, QWidget*) {
        BarTenderConfig* dlg = barTenderDialog();
        return dlg ? dlg->runBartenderTemplateFile(file, mode) : 1;
    });
}

// ---- the shell host's part of the axis-entities run

QList<AxisEntityRow> DW_ShellMarkingHost::axisEntitysRows(int index) {
    // Each host query goes through the getter, so asking before the dialog exists first creates
    // and wires it.
    return DW_UIManager::instance()->getAxisEntitysMarkDlg()->markRows(index);
}

int DW_ShellMarkingHost::axisEntitysAxis() {
    return DW_UIManager::instance()->getAxisEntitysMarkDlg()->markAxisIndex();
}

void DW_ShellMarkingHost::setAxisEntitysRunning(bool running) {
    DW_UIManager::instance()->setAxisEntitysRunning(running);
}

// Only the first visible dialog is finished, checked in this order: stitch, then two-axis stitch,
// then axis entities. When none is visible, nothing is ended. The two-axis dialog is finished
// through finishRun and the end is logged.
void DW_ShellMarkingHost::endProductionRun() {
    DW_UIManager* ui = DW_UIManager::instance();
    if (ui->isAxisStitchMarkDlgVisible()) {
        ui->getAxisStitchMarkDlg()->slotStopMarkProcess();
    } else if (ui->isAxisTwoStitchShown()) {
        ui->getAxisTwoStitchMarkDlg()->finishRun();
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "axisstitchStopmark end");
    } else if (ui->isAxisEntitysMarkDlgVisible()) {
        ui->getAxisEntitysMarkDlg()->slotStopMarkProcess();
    }
}

// The index is passed as a batch to the stitch dialog and as a segment to the two-axis dialog. The
// axis-entities dialog gets no highlight here.
void DW_ShellMarkingHost::highlightBatch(int index) {
    DW_UIManager* ui = DW_UIManager::instance();
    if (ui->isAxisStitchMarkDlgVisible())
        ui->getAxisStitchMarkDlg()->highlightBatchIfLoaded(index);
    else if (ui->isAxisTwoStitchShown())
        ui->getAxisTwoStitchMarkDlg()->highlightSegment(index);
}

std::vector<DW_MarkingHost::TwoAxisRunSegment> DW_ShellMarkingHost::axisTwoStitchOrder(int stitchType,
                                                                                       QString* refusal) {
    // The dialog fills refusal through the pointer the caller passes in.
    return DW_UIManager::instance()->getAxisTwoStitchMarkDlg()->runOrder(stitchType, refusal);
}

DV_Entity* DW_ShellMarkingHost::axisTwoStitchSegmentEntity(int index, bool hasImage) {
    return DW_UIManager::instance()->getAxisTwoStitchMarkDlg()->segmentEntityCopy(index, hasImage);
}

void DW_ShellMarkingHost::setAxisTwoStitchRunning(bool running) {
    DW_UIManager::instance()->getAxisTwoStitchMarkDlg()->setRunning(running);
}

void DW_ShellMarkingHost::resegmentAxisTwoStitch(const QString& path) {
    DW_UIManager::instance()->getAxisTwoStitchMarkDlg()->segmentDocument(path);
}

// ---- two-axis stitch dialog

AxisTwoStitchMarkConfig* DW_UIManager::getAxisTwoStitchMarkDlg() {
    // Same lazy creation as the axis-entities getter. This dialog has no file-open connection to
    // the canvas manager.
    if (axisTwoStitchDlg)
        return axisTwoStitchDlg;
    auto* dlg = new AxisTwoStitchMarkConfig(mainParent);
    connect(dlg, &AxisTwoStitchMarkConfig::openIOConfigDlgSignal, this, &DW_UIManager::showPortConfigDlg);
    connect(dlg, &AxisTwoStitchMarkConfig::openYDKZConfigDlgSignal, this, &DW_UIManager::showMotionSettingDlg);
    connect(dlg, &AxisTwoStitchMarkConfig::axisTwoStitchMark, DW_CanvasManager::instance(),
            &DW_CanvasManager::slotAxisTwoStitchMark, Qt::DirectConnection);
    axisTwoStitchDlg = dlg;
    return dlg;
}

void DW_UIManager::showAxisTwoStitchMarkDlg() {
    DV_System* sys = DV_System::instance();
    // The default is empty, so a missing key gives 0 from toInt and counts as "do not load".
    const bool load = sys->getLaserParam("axistwostitchmark", "loadTemplate", "").toInt() == 1;
    AxisTwoStitchMarkConfig* dlg = axisTwoStitchDlg;
    if (dlg) {
        // The segments are refreshed before any reset to a new template.
        dlg->refreshSegments();
        if (!load)
            dlg->onNewTemplateFile();
    } else {
        dlg = getAxisTwoStitchMarkDlg();
        const QString path = sys->getLaserParam("axistwostitchmark", "path", "");
        if (load && !path.isEmpty())
            dlg->readTemplateFile(path);
    }
    // Unlike the axis-entities dialog, this dialog is enabled for any user level above 0.
    dlg->setEnabled(userLevel() > 0);
    dlg->setModal(true);
    dlg->show();
}

bool DW_UIManager::isAxisTwoStitchShown() const {
    return axisTwoStitchDlg && axisTwoStitchDlg->isVisible();
}

void DW_UIManager::showAxisTwoStitchMarkIfEnabled() {
    // The dialog opens only when the "enable" setting is exactly 1.
    if (DV_System::instance()->getLaserParam("axistwostitchmark", "enable", "").toInt() == 1)
        showAxisTwoStitchMarkDlg();
}

// ---- axis-stitch dialog

DW_MarkingHost::AxisStitchRun DW_ShellMarkingHost::axisStitchRun() {
    // Builds a snapshot of the dialog's settings and cells. A batch counts as non-empty when at
    // least one pen of its cell is non-empty: a cell with pens {empty, filled} gives empty =
    // false. Nothing here sets empty back to true, so cells with no pens keep the field's default.
    AxisStitchMarkConfig* dlg = DW_UIManager::instance()->getAxisStitchMarkDlg();
    AxisStitchRun run;
    run.axis = dlg->axisIndex();
    run.axisType = dlg->axisType();
    run.markType = dlg->markType();
    run.markTimes = dlg->markTimes();
    for (const StitchCell& c : dlg->stitchCells()) {
        AxisStitchBatch b;
        b.position = c.position;
        for (const auto& pen : c.pens)
            if (!pen.empty())
                b.empty = false;
        run.batches.push_back(b);
    }
    return run;
}

DV_Entity* DW_ShellMarkingHost::axisStitchBatchEntity(int batch, bool hasImage) {
    AxisStitchMarkConfig* dlg = DW_UIManager::instance()->getAxisStitchMarkDlg();
    // hasImage chooses between the batch's image and its entity. The host receives the clone, or
    // null when the dialog has nothing for that batch.
    DV_Entity* e = hasImage ? static_cast<DV_Entity*>(dlg->batchImage(batch))
                            : static_cast<DV_Entity*>(dlg->batchEntity(batch));
    return e ? e->clone() : nullptr;
}

void DW_ShellMarkingHost::setAxisStitchRunning(bool running) {
    DW_UIManager::instance()->getAxisStitchMarkDlg()->setRunning(running);
}

void DW_ShellMarkingHost::prepareAxisStitch(const QString& path) {
    DW_UIManager::instance()->getAxisStitchMarkDlg()->prepareStitch(path);
}

AxisStitchMarkConfig* DW_UIManager::getAxisStitchMarkDlg() {
    if (axisStitchDlg)
        return axisStitchDlg;
    auto* dlg = new AxisStitchMarkConfig(mainParent);
    connect(dlg, &AxisStitchMarkConfig::openIOConfigDlgSignal, this, &DW_UIManager::showPortConfigDlg);
    connect(dlg, &AxisStitchMarkConfig::openYDKZConfigDlgSignal, this, &DW_UIManager::showMotionSettingDlg);
    connect(dlg, &AxisStitchMarkConfig::axisStitchMark, DW_CanvasManager::instance(),
            &DW_CanvasManager::slotStitchMark, Qt::DirectConnection);
    axisStitchDlg = dlg;
    return dlg;
}

void DW_UIManager::showAxisStitchMarkDlg() {
    DV_System* sys = DV_System::instance();
    const bool load = sys->getLaserParam("axisstitchmark", "loadTemplate", "").toInt() == 1;
    AxisStitchMarkConfig* dlg = axisStitchDlg;
    if (dlg) {
        // An existing dialog is refreshed first. It is then reset to a new template only when
        // "loadTemplate" is not 1.
        dlg->refreshOnShow();
        if (!load)
            dlg->on_pb_newtemplatefile_clicked();
    } else {
        dlg = getAxisStitchMarkDlg();
        const QString path = sys->getLaserParam("axisstitchmark", "path", "");
        if (load && !path.isEmpty())
            dlg->loadTemplate(path);
    }
    dlg->setEnabled(userLevel() > 0);
    dlg->setModal(true);
    dlg->show();
}

bool DW_UIManager::isAxisStitchMarkDlgVisible() const {
    return axisStitchDlg && axisStitchDlg->isVisible();
}
