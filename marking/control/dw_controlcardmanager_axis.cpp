// The axis-entities run: for each row of the dialog the axis goes to the row's position, then
// the row's entities, found by name in the active drawing, are marked or traced there.

#include "marking/control/dw_controlcardmanager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_document.h"
#include "marking/control/bigentitymarkthread.h"
#include "marking/control/dw_markinghost.h"
#include "marking/control/ydkzapi.h"
#include "motion/core/ydkzmgr.h"

namespace {

void aeLog(int level, const char* text) {
    DV_DEBUG::instance()->print(level, "%s", text);
}

// The first top-level entity of that name that a run may mark.
DV_Entity* aeEntityNamed(DV_EntityContainer* doc, const QString& name) {
    for (DV_Entity* e : doc->getEntityList())
        if (e && e->isVisible() && !e->isUndone() && e->getName() == name)
            return e;
    return nullptr;
}

// Processes events until done holds; false when the running dialog was closed first.
template <class Pred> void aeWaitEvents(Pred done, int stepMs) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, stepMs);
        QThread::msleep(stepMs);
    }
}

} // namespace

void DW_ControlcardManager::entitysMark(const QString& path, int mode, int index) {
    DW_MarkingHost* host = DW_MarkingHost::installed();
    aeLog(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::entitysMark");
    host->setAxisEntitysRunning(true);
    // Every way out clears the flag, so the mark button works again.
    struct Running {
        DW_MarkingHost* h;
        ~Running() { h->setAxisEntitysRunning(false); }
    } running{host};

    DV_EntityContainer* doc = host->currentDocument();
    if (!doc)
        return;
    if (auto* d = dynamic_cast<DV_Document*>(doc); d && d->getFilename() != path) {
        host->openDocumentFile(path);
        doc = host->currentDocument();
        if (!doc)
            return;
    }
    const int link = YdkzMgr().stationState(0);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "slotEntitysMark::YdkzMgr().stationState() ret=%d",
                                int(qint16(link)));
    if (link != 0)
        return;
    if (!host->checkMarkCondition()) {
        askResetProduction();
        return;
    }
    if (host->isWorkingDlgVisible())
        return;
    cancelMarkThread();
    const int kind = mode == 2 ? DW_RunKind::MarkProcess
                               : (mode == 1 ? DW_RunKind::RedlightStretch : DW_RunKind::RedlightControl);
    const bool preview = DW_RunKind::isPreview(kind);
    host->showWorkingDlg(tr("Running"), preview ? 1 : 0, true, false, QString());

    createStateTimers();
    aeLog(DV_DEBUG::D_INFORMATIONAL, "axisEntitysMark mstAxisReady begin");
    {
        QEventLoop loop;
        connect(this, &DW_ControlcardManager::mstAxisReady, &loop, &QEventLoop::quit);
        axisStateTimer->start(10);
        loop.exec();
        axisStateTimer->stop();
    }
    aeLog(DV_DEBUG::D_INFORMATIONAL, "axisEntitysMark mstAxisReady end");

    bool changed = false;
    if (!refreshMarkData(doc, changed, preview, false))
        return;
    if (changed)
        host->notifyDocUpdate();

    const QList<AxisEntityRow> rows = host->axisEntitysRows(index);
    const int axis = host->axisEntitysAxis();
    MarkPanelState panel = host->markPanelState();
    panel.selectedMarkOnly = 1; // each row marks only its own entities
    createMarkThreads();
    // A stop of an earlier run must not end this run's first axis wait.
    m_bigThread->prepareRun(nullptr, DW_MarkRunView());
    for (int i = 0; i < rows.size(); ++i) {
        if (!host->isWorkingDlgVisible())
            break;
        cancelMarkThread();
        aeLog(DV_DEBUG::D_INFORMATIONAL, "axisEntitysMark handleAxisYDKZ begin");
        m_bigThread->handleAxisYDKZ(quint8(qint8(axis)), rows[i].position, 2, rows[i].relative ? 1 : 0, -1);
        aeLog(DV_DEBUG::D_INFORMATIONAL, "axisEntitysMark handleAxisYDKZ end");
        if (!host->isWorkingDlgVisible())
            break;
        for (DV_Entity* e : doc->getEntityList())
            if (e)
                e->setSelected(false);
        bool found = false;
        for (const QString& name : rows[i].names) {
            if (DV_Entity* e = aeEntityNamed(doc, name)) {
                e->toggleSelected();
                found = true;
            }
        }
        host->notifyDocUpdate();
        if (!found)
            continue;
        host->setWorkingDlgTitle(tr("position:%1").arg(index < 0 ? i : 0));
        prepareMarkOptions(doc, kind, panel, kind == DW_RunKind::RedlightControl);
        aeLog(DV_DEBUG::D_DEBUGGING, "startBigentityMarkThread begin");
        if (!startBigentityMarkThread(doc, kind, false))
            return;
        aeWaitEvents([this] { return !isBigEntityMarkRunning(); }, 10);
        aeLog(DV_DEBUG::D_DEBUGGING, "startBigentityMarkThread end");
        if (index >= 0)
            break;
    }
    if (host->isWorkingDlgVisible())
        hideWorkingDlg();
}
