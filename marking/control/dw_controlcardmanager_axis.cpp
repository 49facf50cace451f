// The axis-entities run: for each row of the dialog the axis goes to the row's position, then
// the row's entities, found by name in the active drawing, are marked or traced there.

#include "marking/control/dw_controlcardmanager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_polyline.h"
#include "marking/control/bigentitymarkthread.h"
#include "marking/control/dw_markinghost.h"
#include "marking/control/ydkzapi.h"
#include "motion/core/ydkzmgr.h"

namespace {

// Every message of this file goes to the shared debug output at the given level, passed as a "%s"
// argument so the text itself is never read as a format.
void aeLog(int level, const char* text) {
    DV_DEBUG::instance()->print(level, "%s", text);
}

// The first top-level entity of that name that a run may mark.
DV_Entity* aeEntityNamed(DV_EntityContainer* doc, const QString& name) {
    // Only top-level entities are searched, in list order. The first one that is visible, not
    // undone and has exactly that name is returned, so with duplicate names the earliest one wins.
    for (DV_Entity* e : doc->getEntityList())
        if (e && e->isVisible() && !e->isUndone() && e->getName() == name)
            return e;
    return nullptr;
}

// Processes events in steps until done holds.
template <class Pred> void aeWaitEvents(Pred done, int stepMs) {
    // The condition is tested before each step, so a condition that already holds returns at once.
    // Otherwise each turn handles events for up to stepMs and then sleeps stepMs; with 10 a
    // finished run is noticed within about 20 ms, and the GUI keeps answering meanwhile.
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, stepMs);
        QThread::msleep(stepMs);
    }
}

} // namespace

void DW_ControlcardManager::entitysMark(const QString& path, int mode, int index) {
    DW_MarkingHost* host = DW_MarkingHost::installed();
    aeLog(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::entitysMark");
    // The flag is set before any check, and the Running guard below clears it on every return,
    // early ones included.
    host->setAxisEntitysRunning(true);
    // Every way out clears the flag, so the mark button works again.
    struct Running {
        DW_MarkingHost* h;
        ~Running() { h->setAxisEntitysRunning(false); }
    } running{host};

    DV_EntityContainer* doc = host->currentDocument();
    if (!doc)
        return;
    // When the current document's file name differs from path, path is opened and its document is
    // used instead. A container that is not a DV_Document is used as it is.
    if (auto* d = dynamic_cast<DV_Document*>(doc); d && d->getFilename() != path) {
        host->openDocumentFile(path);
        doc = host->currentDocument();
        if (!doc)
            return;
    }
    // Station 0 must report 0. Any other state ends the run quietly, before the working dialog is
    // shown.
    const int link = YdkzMgr().stationState(0);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "slotEntitysMark::YdkzMgr().stationState() ret=%d",
                                int(qint16(link)));
    if (link != 0)
        return;
    // A failed mark condition offers the production reset instead of marking.
    if (!host->checkMarkCondition()) {
        askResetProduction();
        return;
    }
    // A working dialog that is already visible stands for a run in progress, so no second run is
    // started.
    if (host->isWorkingDlgVisible())
        return;
    cancelMarkThread();
    // Mode 2 maps to MarkProcess, 1 to RedlightStretch, and any other value to RedlightControl.
    const int kind = mode == 2 ? DW_RunKind::MarkProcess
                               : (mode == 1 ? DW_RunKind::RedlightStretch : DW_RunKind::RedlightControl);
    const bool preview = DW_RunKind::isPreview(kind);
    host->showWorkingDlg(tr("Running"), preview ? 1 : 0, true, false, QString());

    // The timers must exist before axisStateTimer is used. The nested loop returns when
    // mstAxisReady is emitted, and the timer ticks every 10 ms only for the length of this wait.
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
    // refreshMarkData sets changed when variable data changed; the host is then told so the view
    // is updated.
    if (!refreshMarkData(doc, changed, preview, false))
        return;
    if (changed)
        host->notifyDocUpdate();

    const QList<AxisEntityRow> rows = host->axisEntitysRows(index);
    const int axis = host->axisEntitysAxis();
    MarkPanelState panel = host->markPanelState();
    // Each row below deselects everything and selects only its own entities, so selected-only
    // marking keeps a row from marking the others.
    panel.selectedMarkOnly = 1; // each row marks only its own entities
    createMarkThreads();
    // A stop of an earlier run must not end this run's first axis wait.
    m_bigThread->prepareRun(nullptr, DW_MarkRunView());
    for (int i = 0; i < rows.size(); ++i) {
        if (!host->isWorkingDlgVisible())
            break;
        // Any run still going is stopped before the axis moves. The dialog is checked again after
        // the move, because it may have been closed meanwhile.
        cancelMarkThread();
        aeLog(DV_DEBUG::D_INFORMATIONAL, "axisEntitysMark handleAxisYDKZ begin");
        // The row's relative flag chooses 1 or 0 for the move argument. The axis number is
        // narrowed to a signed byte before going out as quint8.
        m_bigThread->handleAxisYDKZ(quint8(qint8(axis)), rows[i].position, 2, rows[i].relative ? 1 : 0, -1);
        aeLog(DV_DEBUG::D_INFORMATIONAL, "axisEntitysMark handleAxisYDKZ end");
        if (!host->isWorkingDlgVisible())
            break;
        // The selection is built by toggling, so a name given twice in one row selects its entity
        // and then deselects it again.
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
        // A row with none of its names found is skipped without marking, although the axis has
        // already moved to it.
        if (!found)
            continue;
        // The title shows the row number i when all rows run (index < 0), and 0 for a single row.
        host->setWorkingDlgTitle(tr("position:%1").arg(index < 0 ? i : 0));
        // The keep argument is true only for RedlightControl, the single-row red-light mode.
        prepareMarkOptions(doc, kind, panel, kind == DW_RunKind::RedlightControl);
        aeLog(DV_DEBUG::D_DEBUGGING, "startBigentityMarkThread begin");
        if (!startBigentityMarkThread(doc, kind, false))
            return;
        aeWaitEvents([this] { return !isBigEntityMarkRunning(); }, 10);
        aeLog(DV_DEBUG::D_DEBUGGING, "startBigentityMarkThread end");
        // With a row index, the run ends after the first row that had entities to mark.
        if (index >= 0)
            break;
    }
    if (host->isWorkingDlgVisible())
        hideWorkingDlg();
}

// ---- two-axis stitch

void DW_ControlcardManager::slotStitchMarkXY(DV_EntityContainer* document, const QString& path, int mode,
                                             int stitchType, bool hasImage) {
    DW_MarkingHost* host = DW_MarkingHost::installed();
    host->setAxisTwoStitchRunning(true);
    struct Running {
        DW_MarkingHost* h;
        ~Running() { h->setAxisTwoStitchRunning(false); }
    } running{host};

    // A null document, or a document whose file name differs from path, makes the host open path
    // and use its current document.
    if (auto* d = dynamic_cast<DV_Document*>(document); !document || (d && d->getFilename() != path)) {
        host->openDocumentFile(path);
        document = host->currentDocument();
    }
    if (!document)
        return;
    const int link = YdkzMgr().stationState(0);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "slotStitchMark::YdkzMgr().stationState() ret=%d",
                                int(qint16(link)));
    if (link != 0)
        return;
    aeLog(DV_DEBUG::D_INFORMATIONAL, "DW_ControlcardManager::slotStitchMark");
    if (!host->checkMarkCondition()) {
        askResetProduction();
        return;
    }
    if (host->isWorkingDlgVisible())
        return;
    cancelMarkThread();
    // The second argument is 0 for marking (mode 2) and 1 for either red-light mode, matching the
    // preview flag passed to refreshMarkData below.
    host->showWorkingDlg(tr("Running"), mode == 2 ? 0 : 1, true, false, QString());
    createStateTimers();
    {
        QEventLoop loop;
        connect(this, &DW_ControlcardManager::mstAxisReady, &loop, &QEventLoop::quit);
        axisStateTimer->start(10);
        loop.exec();
        axisStateTimer->stop();
    }
    bool changed = false;
    if (!refreshMarkData(document, changed, mode != 2, false)) {
        aeLog(DV_DEBUG::D_INFORMATIONAL, "stitchMark::containerPrepare fail");
        return;
    }
    // Changed variable data makes the host rebuild the two-axis segments from the document's file,
    // so the segments carry the new texts.
    if (changed) {
        if (auto* d = dynamic_cast<DV_Document*>(document))
            host->resegmentAxisTwoStitch(d->getFilename());
        host->notifyDocUpdate();
    }
    QString refusal;
    // A non-empty refusal is shown as a warning, the working dialog is closed and accepted, and no
    // axis moves.
    const std::vector<DW_MarkingHost::TwoAxisRunSegment> order = host->axisTwoStitchOrder(stitchType, &refusal);
    if (!refusal.isEmpty()) {
        host->notice(DW_MarkingHost::Icon::Warning, tr("Notice"), refusal);
        closeWorkingDlg();
        host->acceptWorkingDlg();
        return;
    }
    createMarkThreads();
    m_bigThread->prepareRun(nullptr, DW_MarkRunView());
    for (const DW_MarkingHost::TwoAxisRunSegment& seg : order) {
        if (!host->isWorkingDlgVisible())
            return;
        if (seg.empty)
            continue;
        // Empty segments are skipped above without moving. The segment index is clamped to fit a
        // qint16, so 40000 goes out as 32767.
        m_bigThread->handleAxisXYYDKZ(seg.position.x, seg.position.y, 2, 0, qint16(std::min(seg.index, 32767)));
        if (!markStitchSegment(document, seg.index, mode, hasImage))
            return;
        // Mode 0 traces only the first non-empty segment. In that mode the working dialog is also
        // left shown at the end.
        if (mode == 0)
            break;
    }
    if (mode != 0 && host->isWorkingDlgVisible())
        hideWorkingDlg();
}

bool DW_ControlcardManager::markStitchSegment(DV_EntityContainer* document, int index, int mode, bool hasImage) {
    DW_MarkingHost* host = DW_MarkingHost::installed();
    // A closed dialog clears the running flag and returns false, which ends the caller's loop.
    if (!host->isWorkingDlgVisible()) {
        host->setAxisTwoStitchRunning(false);
        return false;
    }
    auto drawing = std::make_unique<DV_Graphic>();
    drawing->setLaserParams(pensOf(document));
    // The host's entity is owned here. In frame mode it is destroyed when the function returns,
    // and only the frame is kept.
    std::unique_ptr<DV_Entity> what(host->axisTwoStitchSegmentEntity(index, hasImage));
    if (what && mode == 0) {
        // The red-light position traces the frame around the segment's paths.
        what->computeBounds();
        const DV_Vector lo = what->getMin(), hi = what->getMax();
        // The frame's corners go lo, (hi.x, lo.y), hi, (lo.x, hi.y), then close. Bounds from (0,0)
        // to (10,5) give (0,0), (10,0), (10,5), (0,5).
        auto* frame = new DV_Polyline(drawing.get());
        frame->addVertex(lo);
        frame->addVertex(DV_Vector(hi.x, lo.y));
        frame->addVertex(hi);
        frame->addVertex(DV_Vector(lo.x, hi.y));
        frame->setClosed(true);
        drawing->addEntity(frame);
    } else if (what) {
        what->setParent(drawing.get());
        drawing->addEntity(what.release());
    }
    host->setWorkingDlgTitle(tr("batch:%1").arg(index));
    if (isBigEntityMarkRunning())
        cancelMarkThread();
    // Replacing m_stitchDrawing frees the previous segment's drawing. It comes after the cancel
    // above, so a thread still running on that drawing is stopped first.
    m_stitchDrawing = std::move(drawing);
    // Here mode 0 is RedlightControl, 1 RedlightStretch and any other value MarkProcess.
    const int kind =
        mode == 0 ? DW_RunKind::RedlightControl : (mode == 1 ? DW_RunKind::RedlightStretch : DW_RunKind::MarkProcess);
    MarkPanelState panel = host->markPanelState();
    // The whole segment drawing is marked, not a selection.
    panel.selectedMarkOnly = 0;
    prepareMarkOptions(m_stitchDrawing.get(), kind, panel, false);
    // A drawing left empty after prepareMarkOptions returns true, so the caller moves on to the
    // next segment.
    if (m_stitchDrawing->count() == 0)
        return true; // nothing of the segment to trace or mark
    if (!startBigentityMarkThread(m_stitchDrawing.get(), kind, false)) {
        host->setAxisTwoStitchRunning(false);
        return false;
    }
    // The wait processes events in 100 ms steps until the big-entity thread stops running.
    aeWaitEvents([this] { return !isBigEntityMarkRunning(); }, 100);
    return true;
}

// ---- axis stitch

void DW_ControlcardManager::slotStitchMark(DV_EntityContainer* document, const QString& path, int type,
                                           bool changed, bool hasImage) {
    DW_MarkingHost* host = DW_MarkingHost::installed();
    host->setAxisStitchRunning(true);
    struct Running {
        DW_MarkingHost* h;
        ~Running() { h->setAxisStitchRunning(false); }
    } running{host};
    // The change of variable data is found again below as varied.
    Q_UNUSED(changed);

    if (auto* d = dynamic_cast<DV_Document*>(document); !document || (d && d->getFilename() != path)) {
        host->openDocumentFile(path);
        document = host->currentDocument();
    }
    if (!document)
        return;
    const int link = YdkzMgr().stationState(0);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "slotStitchMark::YdkzMgr().stationState() ret=%d",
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
    host->showWorkingDlg(tr("Running"), type == 2 ? 0 : 1, true, false, QString());
    createStateTimers();
    {
        QEventLoop loop;
        connect(this, &DW_ControlcardManager::mstAxisReady, &loop, &QEventLoop::quit);
        axisStateTimer->start(10);
        loop.exec();
        axisStateTimer->stop();
    }
    bool varied = false;
    if (!refreshMarkData(document, varied, type != 2, false)) {
        aeLog(DV_DEBUG::D_INFORMATIONAL, "stitchMark::containerPrepare fail");
        return;
    }
    if (varied) {
        if (auto* d = dynamic_cast<DV_Document*>(document))
            host->prepareAxisStitch(d->getFilename());
        host->notifyDocUpdate();
    }
    const DW_MarkingHost::AxisStitchRun run = host->axisStitchRun();
    // A markTimes of 0 or less counts as 1.
    const int times = std::max(1, run.markTimes);
    // Only when marking (type 2) does markTimes count. With markType 1 the batch sequence is
    // repeated, so markTimes 3 gives 3 passes of 1 copy. With markType 0 each batch drawing holds
    // the copies, so markTimes 3 gives 1 pass of 3 copies.
    const int passes = type == 2 && run.markType == 1 ? times : 1;
    const int copies = type == 2 && run.markType == 0 ? times : 1;
    createMarkThreads();
    m_bigThread->prepareRun(nullptr, DW_MarkRunView());
    bool framed = false;
    // The framed flag also ends the outer loop once type 0 has traced its first non-empty batch.
    for (int pass = 0; pass < passes && !framed; ++pass) {
        for (std::size_t i = 0; i < run.batches.size(); ++i) {
            if (!host->isWorkingDlgVisible())
                return;
            const DW_MarkingHost::AxisStitchBatch& batch = run.batches[i];
            if (batch.empty)
                continue;
            // axisType 0 positions on the batch's x and any other value on its y. The batch index
            // is clamped to 32767 so it fits a qint16.
            const double position = run.axisType == 0 ? batch.position.x : batch.position.y;
            // An absolute move (move mode 0); the thread announces the batch and waits for the axis.
            m_bigThread->handleAxisYDKZ(quint8(qint8(run.axis)), position, 2, 0,
                                        qint16(std::min<std::size_t>(i, 32767)));
            if (!markAxisStitchBatch(document, int(i), type, copies, hasImage))
                return;
            if (type == 0) {
                framed = true;
                break;
            }
        }
    }
    if (type != 0 && host->isWorkingDlgVisible())
        hideWorkingDlg();
}

bool DW_ControlcardManager::markAxisStitchBatch(DV_EntityContainer* document, int index, int type, int copies,
                                                bool hasImage) {
    DW_MarkingHost* host = DW_MarkingHost::installed();
    // A closed dialog returns false. Unlike markStitchSegment, the running flag is left to the
    // caller's guard.
    if (!host->isWorkingDlgVisible())
        return false;
    auto drawing = std::make_unique<DV_Graphic>();
    drawing->setLaserParams(pensOf(document));
    if (type == 0) {
        std::unique_ptr<DV_Entity> what(host->axisStitchBatchEntity(index, hasImage));
        if (what) {
            // The red-light frame traces the box around the batch's paths.
            what->computeBounds();
            const DV_Vector lo = what->getMin(), hi = what->getMax();
            auto* frame = new DV_Polyline(drawing.get());
            frame->addVertex(lo);
            frame->addVertex(DV_Vector(hi.x, lo.y));
            frame->addVertex(hi);
            frame->addVertex(DV_Vector(lo.x, hi.y));
            frame->setClosed(true);
            drawing->addEntity(frame);
        }
    } else {
        // Each copy is a fresh entity from the host, handed to the drawing. A null ends the copies
        // early: with copies 3 and a null on the second call, the drawing holds one entity.
        for (int c = 0; c < copies; ++c) {
            DV_Entity* what = host->axisStitchBatchEntity(index, hasImage);
            if (!what)
                break;
            what->setParent(drawing.get());
            drawing->addEntity(what);
        }
    }
    host->setWorkingDlgTitle(tr("batch:%1").arg(index));
    if (isBigEntityMarkRunning())
        cancelMarkThread();
    // The previous batch's drawing is freed only here, after any running thread has been cancelled
    // above.
    m_stitchDrawing = std::move(drawing);
    const int kind =
        type == 0 ? DW_RunKind::RedlightControl : (type == 1 ? DW_RunKind::RedlightStretch : DW_RunKind::MarkProcess);
    MarkPanelState panel = host->markPanelState();
    panel.selectedMarkOnly = 0;
    prepareMarkOptions(m_stitchDrawing.get(), kind, panel, false);
    // A drawing left empty after option preparation counts as done, so the next batch follows.
    if (m_stitchDrawing->count() == 0)
        return true;
    if (!startBigentityMarkThread(m_stitchDrawing.get(), kind, false))
        return false;
    aeWaitEvents([this] { return !isBigEntityMarkRunning(); }, 100);
    return true;
}
