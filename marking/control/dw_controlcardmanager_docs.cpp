// The document batch: each document of the batch is marked from its file on disk as a run of
// its own kind, and the batch dialog hears when that document has been marked.

#include "marking/control/dw_controlcardmanager.h"

#include <QCoreApplication>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "marking/control/dw_markinghost.h"
#include "motion/core/ydkzmgr.h"

void DW_ControlcardManager::docmentsMark(QString path, int index) {
    DV_DEBUG* log = DV_DEBUG::instance();
    const int link = YdkzMgr().stationState(0);
    log->print(DV_DEBUG::D_INFORMATIONAL, "slotDocmentsMark::YdkzMgr().stationState() ret=%d", int(qint16(link)));
    if (link != 0)
        return;
    log->print(DV_DEBUG::D_INFORMATIONAL, "DW_ControlcardManager::docmentsMark");
    DW_MarkingHost* host = DW_MarkingHost::installed();
    // Decided on the batch itself: in background-run mode the running dialog never shows.
    if (!host->isDocmentsBatchRunning())
        return;
    auto* active = dynamic_cast<DV_Document*>(host->currentDocument());
    if (active && active->getFilename() != path && !host->openDocumentFile(path))
        return;
    // Marked from the file itself, not from a window that may hold unsaved changes.
    auto drawing = std::make_unique<DV_Graphic>();
    if (!drawing->open(path, DV2::FormatUnknown)) {
        log->print(DV_DEBUG::D_INFORMATIONAL, "DW_ControlcardManager::docmentsMark m_graphic->open fail");
        return;
    }
    // The run marks a copy taken at its start; the drawing is kept until the next document.
    if (isBigEntityMarkRunning())
        cancelMarkThread();
    m_docDrawing = std::move(drawing);
    docmentIndex = index;
    host->showWorkingDlg(QString("document%1").arg(index), 0, true, false, QString());
    MarkPanelState panel = host->markPanelState();
    panel.selectedMarkOnly = 0;
    prepareMarkOptions(m_docDrawing.get(), DW_RunKind::DocumentBatch, panel, false);
    if (!startBigentityMarkThread(m_docDrawing.get(), DW_RunKind::DocumentBatch, false)) {
        // Closing the running dialog ends the batch; without one the batch is stopped directly.
        host->acceptWorkingDlg();
        host->stopDocmentsBatch();
    }
}

void DW_ControlcardManager::slotDocmentsMarkFinish() {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->print(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::slotDocmentsMarkFinish");
    cancelMarkThread();
    DW_MarkingHost* host = DW_MarkingHost::installed();
    if (!host->isDocmentsMarkDlgVisible())
        return;
    log->print(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::slotDocmentsMarkFinish emit oneDocmentMarkFinish()");
    host->docmentMarkFinished(docmentIndex);
}

void DW_ControlcardManager::slotBartenderMark(const QString&) {
    DV_DEBUG* log = DV_DEBUG::instance();
    const int link = YdkzMgr().stationState(0);
    log->print(DV_DEBUG::D_INFORMATIONAL, "slotBartenderMark::YdkzMgr().stationState() ret=%d", int(qint16(link)));
    if (link != 0)
        return;
    log->print(DV_DEBUG::D_INFORMATIONAL, "DW_ControlcardManager::slotBartenderMark");
    DW_MarkingHost* host = DW_MarkingHost::installed();
    if (!host->checkMarkCondition()) {
        askResetProduction();
        return;
    }
    if (host->isWorkingDlgVisible())
        return;
    DV_EntityContainer* container = host->currentDocument();
    if (!container)
        return;
    cancelMarkThread();
    // A live variable text shows its own running dialog while it waits for its data.
    if (!hasLiveVariableText(container, host->markPanelState().selectedMarkOnly != 0))
        host->showWorkingDlg(tr("Running"), 0, true, false, QString());
    if (!startBigentityMarkThread(container, DW_RunKind::Mark, true))
        host->acceptWorkingDlg();
}
