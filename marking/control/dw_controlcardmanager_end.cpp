// After a run: production counters, recorded texts, advancing variable texts, the running dialog,
// the time cost, the finished and status outputs; the variable-data check before a mark; the
// red-light previews and the small operations the canvas forwards here.

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "marking/control/bigentitymarkthread.h"
#include "marking/control/dw_controlcardmanager.h"

#include "engine/text/dv_marktexts.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_markinghost.h"
#include "marking/control/ydkzapi.h"
#include "motion/core/ydkzmgr.h"

namespace {

DW_MarkingHost* ceHost() {
    return DW_MarkingHost::installed();
}

void ceLog(int level, const char* text) {
    // The text is passed as an argument to "%s", so a percent sign in it is printed as it is.
    DV_DEBUG::instance()->print(level, "%s", text);
}

// The text a child stands for: a multi-line text, or the boundary text of a text fill.
DV_MText* ceTextOf(DV_Entity* e) {
    // A null entity gives null.
    if (!e)
        return nullptr;
    if (e->entityType() == DV2::EntityMText)
        return static_cast<DV_MText*>(e);
    if (e->entityType() == DV2::EntityHatch) {
        auto* h = static_cast<DV_Hatch*>(e);
        // A hatch counts only when it fills a text. Any other entity, or a hatch that fills no
        // text, gives null.
        if (h->isTextFill())
            return h->boundaryMText();
    }
    return nullptr;
}

// A hatch that fills a text follows the text's new content.
void ceRefill(DV_Entity* e, int mode) {
    // Anything but a hatch is ignored. Callers pass mode 1 when data is refreshed before a mark
    // and mode 2 when texts advance after it; initContour runs before update.
    if (e && e->entityType() == DV2::EntityHatch) {
        auto* h = static_cast<DV_Hatch*>(e);
        h->initContour(mode);
        h->update();
    }
}

QString ceTimeCost(qint64 ms) {
    // Durations below 10 ms show as 10 ms. Minutes wrap at 60 and hours are dropped: 3,723,456 ms
    // gives 62 % 60 = 2 minutes, 3723 % 60 = 3 seconds and 456 ms, so "02:03:456". An input of 5
    // ms gives "00:00:010".
    ms = std::max<qint64>(ms, 10);
    const qint64 minutes = (ms / 60000) % 60;
    const qint64 seconds = (ms / 1000) % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace

// ---- end of a run

void DW_ControlcardManager::hideWorkingDlg() {
    // End of a run. The thread is cancelled and a main card still waiting stops here. A counted
    // run adds to the production count and records its texts, texts advance between the two label
    // prints, and the running dialog either turns into a trigger wait or is closed. Without a
    // current document nothing happens, not even runFinished.
    ceLog(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::hideWorkingDlg");
    DW_MarkingHost* host = ceHost();
    DV_EntityContainer* container = host->currentDocument();
    if (!container)
        return;
    cancelMarkThread();
    // A big-area main card finishes once every card it gave work has reported.
    if (host->bigareaHoldsRun()) {
        ceLog(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::hideWorkingDlg waits for the sub cards");
        return;
    }
    DW_LaserManager& lm = DW_LaserManager::Instance();
    const MarkRunOptions options = lm.markOptions();
    const int mode = host->workingDlgMode();
    // Only dialog mode 0 adds the mark count and records texts.
    if (mode == 0) {
        host->addMarkCount(host->markTimesValue());
        // A named document that is not yet modified is flagged modified after a counted run.
        if (DV_Document* doc = container->getDocument())
            if (!doc->getFilename().isEmpty() && !doc->isModified())
                doc->setModified(true);
        const DV_MarkRecordSettings& rec = container->markRecordSettings();
        // Recording here covers record mode 0 only. Mode 1 records before marking in
        // refreshMarkData, and a remark run is never recorded again.
        if (rec.enabled && rec.recordMode == 0 && !options.remark)
            recordMarkedTexts(container);
    }
    // Cleared before closeWorkingDlg is reached below, so that method takes this run as complete
    // and uses the stored time cost.
    lm.runActive = false;
    const bool labelDlg = host->isBartenderDlgVisible();
    if (mode == 0 || options.runKind == DW_RunKind::MarkProcess || labelDlg) {
        // The label takes the texts as they were marked, before they advance.
        if (labelDlg || host->hasBartenderJob()) {
            ceLog(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::hideWorkingDlg emit bartenderPrint(true)");
            host->bartenderPrint(true);
        }
        // The stitch and label dialogs mark the whole drawing; the axis-entity dialog marks
        // its rows' entities, which the run selects.
        const bool selection = labelDlg || host->isAxisStitchDlgVisible()
                                   ? false
                                   : options.selectedOnly != 0 || host->isAxisEntitysDlgVisible();
        // Because ?: binds weaker than ||, an open label or stitch dialog advances the whole
        // drawing. Otherwise only selected texts advance, when the run marked the selection or the
        // axis-entity dialog is open.
        advanceVariableTexts(container, selection);
        // The label dialog's visibility is read again here rather than taken from labelDlg.
        if (host->isBartenderDlgVisible() || host->hasBartenderJob()) {
            ceLog(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::hideWorkingDlg emit bartenderPrint(false)");
            host->bartenderPrint(false);
        }
    }
    if (host->isWorkingDlgVisible()) {
        // A plain mark run in trigger mode keeps the dialog, retitled to wait for the next
        // trigger. Any other case closes the run and then accepts the dialog.
        const bool trigger = host->markPanelState().markMode == DW_MarkMode::Trigger && !host->isCorrectionDlgVisible();
        if (trigger && mode == 0 && options.runKind == DW_RunKind::Mark) {
            host->showWorkingDlg(tr("Waiting to trigger..."), 0, true, false, QString());
        } else {
            closeWorkingDlg();
            ceLog(DV_DEBUG::D_DEBUGGING, "dlg_working->accept start");
            host->acceptWorkingDlg();
            ceLog(DV_DEBUG::D_DEBUGGING, "dlg_working->accept end");
        }
    }
    // The finish signal and the file-row advance are skipped while the process module is active;
    // runFinished is emitted either way.
    if (!host->isProcessModuleActive())
        signalMarkFinished(container);
    emit runFinished();
    ceLog(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::hideWorkingDlg end");
}

void DW_ControlcardManager::closeWorkingDlg() {
    // Closes a run: works out its time cost, turns laser power off, checks production, applies a
    // preview move, ends the production run, stops motion and sets the outputs.
    ceLog(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::closeWorkingDlg");
    cancelMarkThread();
    DW_MarkingHost* host = ceHost();
    DV_EntityContainer* container = host->currentDocument();
    DW_LaserManager& lm = DW_LaserManager::Instance();
    qint64 t = lm.markCostMs;
    const int empty = lm.emptyMs;
    // runActive still set means hideWorkingDlg has not cleared it for this run, which is logged as
    // a user interrupt. The live timer, if valid, then gives the elapsed time and is invalidated
    // so it is not read twice. Otherwise the stored markCostMs is used.
    if (lm.runActive) {
        if (lm.markTimerValid()) {
            t = lm.markElapsedMs();
            lm.invalidateMarkTimer();
        }
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL,
                                    "closeWorkingDlg user_interrupt finish mark time cost %ldms, empty %dms", long(t),
                                    empty);
    } else {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL,
                                    "dlgWorkingClosed wanzhengmark finish mark time cost %ldms , empty %dms", long(t),
                                    empty);
        qDebug() << "time cost ms" << t << "empty ms" << empty;
    }
    host->setMarkTimeCost(ceTimeCost(t));
    lm.onCloseLaserPower();
    // A failed production condition offers to reset the count.
    if (!host->checkMarkCondition())
        askResetProduction();
    host->refreshRedlightOffsets();
    // Only a preview dialog opened in mode 1 by startPreviewDialog moves the document by the
    // accumulated red-light offset.
    if (host->workingDlgMode() == 1 && container)
        applyPreviewOffset(container);
    host->endProductionRun();
    YdkzApi(-1).sportsStop();
    // The red-light output is set to 1 and the mark-state output to 0 last, after motion has
    // stopped.
    lm.outputRedlightSignal(1);
    lm.outputIO_markstat(0);
    ceLog(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::closeWorkingDlg end");
}

void DW_ControlcardManager::slotStopMark() {
    // The run is cancelled and closed before the dialog is accepted.
    cancelMarkThread();
    closeWorkingDlg();
    ceHost()->acceptWorkingDlg();
}

void DW_ControlcardManager::slotSafetyDoorOpen() {
    // The thread has stopped the list; the run ends as a stopped one, with the laser at rest.
    slotStopMark();
    // The refusal is emitted and shown after the stop, so listeners see a run that has already
    // ended.
    const QString text = tr("The safety door is open: marking stopped.");
    emit markRefused(text);
    ceHost()->notice(DW_MarkingHost::Icon::Warning, tr("Notice"), text);
}

void DW_ControlcardManager::advanceVariableTexts(DV_EntityContainer* container, bool selectedOnly) {
    // After a run, each variable text steps on by one value. A null or empty container does
    // nothing.
    if (!container || container->count() == 0)
        return;
    DW_MarkingHost* host = ceHost();
    bool changed = false;
    // A snapshot of the children is walked, with events processed for each child.
    const QList<DV_Entity*> children = container->childrenAsList();
    for (DV_Entity* e : children) {
        QCoreApplication::processEvents();
        // Only visible, live container children count; with selectedOnly, unselected ones are
        // skipped.
        if (!e || !e->isVisible() || e->isUndone() || !e->isContainer() || (selectedOnly && !e->isSelected()))
            continue;
        DV_MText* text = ceTextOf(e);
        const bool isHatch = e->entityType() == DV2::EntityHatch;
        const bool advance = text && text->needsEvaluation(1);
        // applyAutoRotate is called for every such hatch, and a hatch it turned is refilled even
        // when its text does not advance.
        const bool turned = isHatch && static_cast<DV_Hatch*>(e)->applyAutoRotate();
        if (!advance && !turned)
            continue;
        // A file-driven text at the end of its file stops the whole walk: later children do not
        // advance this time and no stitch batches are prepared.
        if (advance && text->hasFileItem() && text->isFileFinished()) {
            if (isHatch)
                ceRefill(e, 2);
            // On yes the finished files restart. On no a plain text is still updated in mode 2,
            // while a hatch keeps the refill made just before.
            if (host->ask(DW_MarkingHost::Icon::Question, tr("Notice"),
                          tr("line pointer has reached the end. Do you want to return to the starting line "
                             "position?")))
                text->restartFinishedFiles();
            else if (!isHatch)
                text->updateWithMode(2);
            host->notifyDocUpdate();
            return;
        }
        if (isHatch)
            ceRefill(e, 2);
        else
            text->updateWithMode(2);
        changed = true;
    }
    if (!changed)
        return;
    // The document update is sent only when something advanced.
    host->notifyDocUpdate();
    // The stitch batches were cut from the old texts.
    if (host->isAxisStitchDlgVisible())
        if (DV_Document* doc = container->getDocument())
            host->prepareAxisStitch(doc->getFilename());
}

bool DW_ControlcardManager::signalMarkFinished(DV_EntityContainer* container) {
    // Waits for the finish delay of the progress-file text, then sends the finish signal; the
    // mark-finish output is set before any wait. Without such a text the delay stays -1 and no
    // signal is sent.
    int delay = -1;
    const bool selectedOnly = ceHost()->markPanelState().selectedMarkOnly != 0;
    if (container) {
        for (DV_Entity* e : container->getEntityList()) {
            if (!e || !e->isVisible() || e->isUndone() || e->isLocked() || (selectedOnly && !e->isSelected()))
                continue;
            DV_MText* t = ceTextOf(e);
            if (!t || !t->hasProgressFileItem())
                continue;
            // The last matching text decides. With finished 3 and target 5, 4 < 5 gives delay 0
            // and the signal goes out at once. With finished 4, 5 < 5 fails, and the text's own
            // delay, say 2, holds the signal for 2000 ms.
            delay = t->progressFileFinished() + 1 < t->progressFileTarget() ? 0 : t->progressFileDelay();
        }
    }
    DW_LaserManager::Instance().outputIO_markfinish(1);
    if (delay > 0) {
        // The local event loop keeps events running while the caller is held until the timer
        // fires.
        QEventLoop loop;
        QTimer::singleShot(delay * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        sendMarkFinishedSignal(container);
    } else if (delay == 0) {
        sendMarkFinishedSignal(container);
    }
    return true;
}

void DW_ControlcardManager::sendMarkFinishedSignal(DV_EntityContainer* container) {
    // Once a mark has finished, advances the row of every matching progress-file text; the row and
    // file shown are taken from the last such text.
    ceLog(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::sendMarkFinishedSignal");
    if (container) {
        int row = -1;
        QString file;
        QList<DV_MText*> tables;
        const bool selectedOnly = ceHost()->markPanelState().selectedMarkOnly != 0;
        for (DV_Entity* e : container->getEntityList()) {
            if (!e || !e->isVisible() || e->isUndone() || e->isLocked() || (selectedOnly && !e->isSelected()))
                continue;
            DV_MText* t = ceTextOf(e);
            if (!t || !t->hasProgressFileItem())
                continue;
            row = t->progressFileRow();
            file = t->progressFilePath();
            tables << t;
        }
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::sendMarkFinishedSignal curRow:%d filePath:%s",
                                    row, qPrintable(file));
        // A row of 0 or less, or no file path, is reported as a data error without advancing. With
        // no progress text at all the row stays -1 and the same notice appears.
        if (row > 0 && !file.isEmpty()) {
            bool any = false;
            // The text writes the row's new count back into its table file itself.
            for (DV_MText* t : tables)
                any |= t->advanceProgressFile(true);
            // Redraws only when at least one text changed.
            if (any)
                ceHost()->redrawAll();
        } else {
            ceHost()->notice(DW_MarkingHost::Icon::Question, tr("Notice"),
                             tr("Data error, please check if multiple Excel files are used"));
        }
    }
    // The finish output is set again here, also when the container is null.
    DW_LaserManager::Instance().outputIO_markfinish(1);
}

void DW_ControlcardManager::updateMarkTimes(DV_EntityContainer* container) {
    // Same counting as a mode-0 run in hideWorkingDlg, but the count is added even without a
    // container.
    DW_MarkingHost* host = ceHost();
    host->addMarkCount(host->markTimesValue());
    if (!container)
        return;
    if (DV_Document* doc = container->getDocument())
        if (!doc->getFilename().isEmpty() && !doc->isModified())
            doc->setModified(true);
    const DV_MarkRecordSettings& rec = container->markRecordSettings();
    if (rec.enabled && rec.recordMode == 0 && !DW_LaserManager::Instance().markOptions().remark)
        recordMarkedTexts(container);
}

void DW_ControlcardManager::askResetProduction() {
    // The count is reset only when the operator answers yes.
    if (ceHost()->ask(DW_MarkingHost::Icon::Question, tr("Notice"),
                      tr("The production has completed,reset actual achievements?")))
        ceHost()->resetCurrentCount();
}

// ---- variable data before a mark

bool DW_ControlcardManager::refreshMarkData(DV_EntityContainer* container, bool& changed, bool preview,
                                            bool selectedOnly) {
    // changed is cleared first so it is defined on every return. The run is stopped (false) on a
    // finished progress file, a file read error, a failed input or keyboard item, a finished
    // serial number, an unavailable record database, a refused duplicate or a failed pre-mark
    // record. A null container passes.
    changed = false;
    QElapsedTimer timer;
    timer.start();
    if (!container)
        return true;
    DW_MarkingHost* host = ceHost();
    // The record settings are copied once before the walk.
    const DV_MarkRecordSettings rec = container->markRecordSettings();
    const QList<DV_Entity*> children = container->childrenAsList();
    for (DV_Entity* e : children) {
        QCoreApplication::processEvents();
        // In preview the walk ends at the first child after one event round: nothing is evaluated
        // or checked, and the pre-mark record below is skipped too.
        if (preview)
            break;
        if (!e || !e->isVisible() || e->isUndone() || !e->isContainer() || (selectedOnly && !e->isSelected()))
            continue;
        DV_MText* text = ceTextOf(e);
        if (!text)
            continue;
        const bool isHatch = e->entityType() == DV2::EntityHatch;
        // A finished progress file refuses the run before its text is evaluated.
        if (text->hasProgressFileItem() && text->isProgressFileFinished()) {
            host->notice(DW_MarkingHost::Icon::Question, tr("Notice"), tr("File data has been marked!"));
            return false;
        }
        // Mode 0 asks whether the text needs evaluation before a mark; advanceVariableTexts asks
        // with mode 1 after it.
        if (text->needsEvaluation(0)) {
            const QString before = text->getText();
            auto refresh = [&] {
                if (isHatch)
                    ceRefill(e, 1);
                else
                    text->updateWithMode(1);
            };
            if (text->hasFileItem()) {
                refresh();
                // A file item that failed to read stops the run with a notice, while an input or
                // keyboard failure stops it silently.
                if (text->evaluationFailed()) {
                    host->notice(DW_MarkingHost::Icon::Question, tr("Notice"),
                                 tr("Error reading file, please check if the file exists"));
                    return false;
                }
            } else if (text->hasInputItem() || text->hasKeyboardItem()) {
                refresh();
                if (text->evaluationFailed())
                    return false;
            } else if (text->hasSerialItemWithoutLoop() && text->isSerialFinished()) {
                // Even after the operator resets the serial numbers, this run is refused; the next
                // attempt starts from the reset values.
                if (host->ask(DW_MarkingHost::Icon::Question, tr("Notice"), tr("The serial number has been marked!")))
                    text->resetSerialNumbers(true);
                return false;
            } else {
                refresh();
            }
            // changed is set when the evaluated text differs from the text before.
            changed |= text->getText() != before;
        }
        if (text->hasProgressFileItem())
            changed |= text->advanceProgressFile(false);
        // Duplicates are looked up only when recording is on and checkDuplicates is above 0. For a
        // hatch, the boundary text's content is checked.
        const DW_MarkingHost::RecordCheck seen = rec.enabled && rec.checkDuplicates > 0
                                                     ? host->checkMarkRecord(text->getText())
                                                     : DW_MarkingHost::RecordCheck::NotRecorded;
        if (seen == DW_MarkingHost::RecordCheck::Unavailable) {
            // Marking on without the check could repeat a code that must be unique.
            host->notice(DW_MarkingHost::Icon::Warning, tr("Warning"),
                         tr("The mark record database is not available, repeat marking cannot be checked."));
            return false;
        }
        if (seen == DW_MarkingHost::RecordCheck::Recorded) {
            // With askAllowDuplicate below 1, the duplicate is shown for 1000 ms and the run is
            // refused without a question.
            if (rec.askAllowDuplicate < 1) {
                host->flashNotice(QStringLiteral(" %1\n already been marked!").arg(text->getText()), 1000);
                return false;
            }
            if (!host->ask(DW_MarkingHost::Icon::Warning, tr("Warning"),
                           tr("%1\n already been marked \n Are you sure to continue marking?").arg(text->getText())))
                return false;
        }
    }
    // Recorded before marking: a record that could not be written stops the run.
    if (!preview && rec.enabled && rec.recordMode == 1 && !recordMarkedTexts(container))
        return false;
    qDebug() << "entity refresh process cost: " << timer.elapsed();
    return true;
}

bool DW_ControlcardManager::recordMarkedTexts(DV_EntityContainer* container) {
    // Writes one record for each visible, live child whose name is listed in the record settings.
    // Names are separated by '@', so "code@date" lists "code" and "date".
    if (!container)
        return false;
    const QStringList names = container->markRecordSettings().entityNames.split(QLatin1Char('@'));
    for (DV_Entity* e : container->childrenAsList()) {
        QCoreApplication::processEvents();
        if (!e || !e->isVisible() || e->isUndone() || !names.contains(e->getName()))
            continue;
        const DV_MText* t = ceTextOf(e);
        // A listed entity that is not a text is recorded with an empty text.
        if (!ceHost()->addMarkRecord(int(e->entityType()), e->getName(), t ? t->getText() : QString())) {
            ceHost()->notice(DW_MarkingHost::Icon::Warning, tr("Warning"),
                             tr("The mark record of %1 could not be written.").arg(e->getName()));
            // Stops at the first failed write; records written before it remain.
            return false;
        }
    }
    return true;
}

bool DW_ControlcardManager::resetSerialNumbersByInput(DV_EntityContainer* drawing) {
    // Refused while the port configuration dialog is shown.
    if (!drawing || ceHost()->isPortConfigDlgVisible())
        return false;
    // A copy: updating a text must not walk a list that changes under it.
    const std::vector<DV_Entity*> entities = drawing->getEntityList();
    if (!DV_MarkTexts::resetSerialNumbersByInput(entities))
        return false;
    // The document update is sent only when a reset took place.
    ceHost()->notifyDocUpdate();
    return true;
}

// ---- previews

void DW_ControlcardManager::startPreviewDialog(bool modeOneOnly) {
    // Opens the preview dialog in mode 1, resetting the red-light move, unless the red-light
    // config dialog is open and modeOneOnly is false. In that case mode 2 is used and the move is
    // kept.
    DW_MarkingHost* host = ceHost();
    DW_LaserManager& lm = DW_LaserManager::Instance();
    int mode = 1;
    if (modeOneOnly || !host->isRedlightConfigDlgVisible())
        lm.resetRedlightMove();
    else
        mode = 2;
    host->showWorkingDlg(tr("redlight..."), mode, false, true, QString());
}

void DW_ControlcardManager::startRedLightPreview() {
    DW_MarkingHost* host = ceHost();
    // Refused silently when the port config dialog is open, the card is closed, a dialog is
    // running or there is no document.
    if (host->isPortConfigDlgVisible())
        return;
    DV_EntityContainer* doc = host->currentDocument();
    if (!YdkzMgr().isOpen() || host->isWorkingDlgVisible() || !doc)
        return;
    cancelMarkThread();
    DW_LaserManager::Instance().setPens(pensOf(doc));
    if (host->isCorrectionDlgVisible())
        host->saveCorrectionSettings();
    // Visibility is read again after cancelling and saving the correction settings.
    if (host->isWorkingDlgVisible())
        return;
    startPreviewDialog(false);
    // Continuous red light gives the keep kind; otherwise a single pass is run.
    const int kind = host->markPanelState().redLightContinuous ? DW_RunKind::RedlightKeep : DW_RunKind::RedlightOnce;
    // The mark timer starts only when the thread started; on failure the dialog is accepted.
    if (!startBigentityMarkThread(doc, kind, true))
        host->acceptWorkingDlg();
    else
        DW_LaserManager::Instance().startMarkTimer();
}

void DW_ControlcardManager::startRedLightPreviewTest(DV_EntityContainer* container) {
    // Unlike startRedLightPreview, no check of the card link, the document or the port dialog is
    // made, and the kind is always keep.
    DW_MarkingHost* host = ceHost();
    cancelMarkThread();
    if (host->isCorrectionDlgVisible())
        host->saveCorrectionSettings();
    if (host->isWorkingDlgVisible())
        return;
    startPreviewDialog(false);
    if (!startBigentityMarkThread(container, DW_RunKind::RedlightKeep, true))
        host->acceptWorkingDlg();
}

int DW_ControlcardManager::redLightPreviewEntity(const QString& name, bool contour) {
    // Traces one named entity, or with an empty name the current selection, as a single red-light
    // pass limited to selected entities. Returns Started or PreviewRefused.
    DW_MarkingHost* host = ceHost();
    DV_EntityContainer* doc = host->currentDocument();
    if (!doc || !YdkzMgr().isOpen() || host->isPortConfigDlgVisible())
        return PreviewRefused;
    cancelMarkThread();
    DW_LaserManager::Instance().setPens(pensOf(doc));
    if (host->isWorkingDlgVisible())
        return PreviewRefused;
    startPreviewDialog(true);
    if (!name.isEmpty()) {
        // All selection is cleared before the lookup, so an unknown name leaves nothing selected.
        for (DV_Entity* e : doc->getEntityList())
            if (e && e->isSelected())
                e->setSelected(false);
        DV_Entity* found = doc->findByName(name);
        // The dialog stays up: the operator sees that nothing is traced.
        if (!found)
            return PreviewRefused;
        // After the clearing, the toggle selects the entity; a locked entity stays unselected.
        if (!found->isLocked())
            found->toggleSelected();
    }
    MarkPanelState state = host->markPanelState();
    state.redLightContour = contour ? 1 : 0;
    state.selectedMarkOnly = 1;
    prepareMarkOptions(doc, DW_RunKind::RedlightOnce, state, false);
    if (startBigentityMarkThread(doc, DW_RunKind::RedlightOnce, false))
        return Started;
    host->acceptWorkingDlg();
    return PreviewRefused;
}

int DW_ControlcardManager::previewRectangle(DV_Document* document, double width, double height, double cx,
                                            double cy) {
    // Traces a closed width by height frame centred on (cx, cy) as a kept red light. Returns
    // NothingToMark, Busy, Started or StartFailed.
    DW_MarkingHost* host = ceHost();
    if (!document)
        return NothingToMark;
    // A frame of no area traces nothing: refused before anything is started.
    if (!(width > 0.0) || !(height > 0.0)) {
        // The negated tests also refuse NaN, since NaN > 0.0 is false.
        host->notice(DW_MarkingHost::Icon::Warning, tr("Notice"), tr("The preview rectangle needs a width and a height."));
        return NothingToMark;
    }
    DW_LaserManager& lm = DW_LaserManager::Instance();
    lm.setPens(document->getLaserParams());
    if (host->isWorkingDlgVisible()) {
        // A preview already running in mode 1 is stopped and replaced; any other running dialog
        // makes the call Busy.
        if (host->workingDlgMode() != 1)
            return Busy;
        cancelMarkThread();
        host->acceptWorkingDlg();
    }
    startPreviewDialog(true);
    // The frame goes into the laser manager's scratch container, which is emptied first. The run
    // itself starts on a new drawing that holds only the document's pens.
    DV_EntityContainer* scratch = lm.scratchContainer();
    scratch->clear();
    auto* frame = new DV_Polyline(nullptr);
    // Width 20 and height 10 at (0, 0) give x from -10 to 10 and y from -5 to 5. The vertices go
    // (x0,y1), (x1,y1), (x1,y0), (x0,y0), then the outline is closed.
    const double x0 = cx - width / 2, x1 = cx + width / 2, y0 = cy - height / 2, y1 = cy + height / 2;
    frame->addVertex(DV_Vector(x0, y1));
    frame->addVertex(DV_Vector(x1, y1));
    frame->addVertex(DV_Vector(x1, y0));
    frame->addVertex(DV_Vector(x0, y0));
    frame->setClosed(true);
    frame->setSelected(true);
    frame->setParent(scratch);
    scratch->addEntity(frame);
    // Replaces the drawing of any earlier rectangle preview.
    m_previewDrawing = std::make_unique<DV_Graphic>();
    m_previewDrawing->setLaserParams(document->getLaserParams());
    MarkPanelState state = host->markPanelState();
    prepareMarkOptions(m_previewDrawing.get(), DW_RunKind::RedlightKeep, state, true);
    // The rectangle and contour flags are set after prepareMarkOptions, so they are the values the
    // run starts with.
    MarkRunOptions o = lm.markOptions();
    o.rectanglePreview = 1;
    o.redlightContour = 1;
    lm.setMarkOptions(o);
    if (startBigentityMarkThread(m_previewDrawing.get(), DW_RunKind::RedlightKeep, false)) {
        // The red-light output is set only when the thread started.
        lm.outputRedlightSignal(1);
        return Started;
    }
    host->acceptWorkingDlg();
    return StartFailed;
}

void DW_ControlcardManager::keepRedLightShow(DV_EntityContainer* container) {
    // Keeps the red light on for a container. Nothing happens without a container, with the card
    // closed, or while a dialog runs.
    DW_MarkingHost* host = ceHost();
    if (!container || !YdkzMgr().isOpen() || host->isWorkingDlgVisible())
        return;
    createStateTimers();
    // Waits for the buffer only when the buffer state timer is not already active.
    if (!mstBufferStateTimer->isActive())
        waitBufferReady();
    // An unset keepshowmode reads as 0 from the empty QVariant, which only switches the red-light
    // output on. Mode 2 traces contours, and any other non-zero mode traces without them: mode 1
    // gives redLightContour 0.
    const int mode = DV_System::instance()->getLaserParam("redlight", "keepshowmode", QVariant()).toInt();
    if (mode == 0) {
        DW_LaserManager::Instance().switchRedlight(1);
        return;
    }
    MarkPanelState state = host->markPanelState();
    state.redLightContour = mode == 2 ? 1 : 0;
    prepareMarkOptions(container, DW_RunKind::RedlightKeep, state, true);
    if (!startBigentityMarkThread(container, DW_RunKind::RedlightKeep, false))
        host->acceptWorkingDlg();
}

void DW_ControlcardManager::addPreviewOffset(double dx, double dy) {
    // Accumulates into the laser manager's red-light move. startPreviewDialog resets it in mode 1,
    // and closeWorkingDlg applies it after a mode-1 preview.
    DW_LaserManager::Instance().addRedlightMove(dx, dy);
}

void DW_ControlcardManager::applyPreviewOffset(DV_EntityContainer* container) {
    if (!container)
        return;
    const DW_RedlightMove move = DW_LaserManager::Instance().redlightMove();
    const DV_Vector offset(move.offsetX, move.offsetY);
    // When any child is selected, only selected ones move; otherwise every visible, live, unlocked
    // child does. Locked children never move.
    const bool onlySelected = container->countSelectedChildren() > 0;
    for (DV_Entity* e : container->childrenAsList()) {
        if (!e || !e->isVisible() || e->isUndone() || e->isLocked() || (onlySelected && !e->isSelected()))
            continue;
        e->move(offset);
    }
    ceHost()->redrawAll();
}

void DW_ControlcardManager::remarkSingleRecord(DV_Document* document, const QString& name, const QString& content) {
    // Marks again, alone, the first visible, live text or text-fill entity of the given name,
    // through a local drawing set not to own it; content is unused.
    Q_UNUSED(content);
    if (!document)
        return;
    cancelMarkThread();
    DW_MarkingHost* host = ceHost();
    DV_Graphic drawing;
    drawing.setOwner(false);
    for (DV_Entity* e : document->getEntityList()) {
        if (e && e->isVisible() && !e->isUndone() && e->getName() == name && ceTextOf(e)) {
            drawing.addEntity(e);
            break;
        }
    }
    // If no entity is found, no dialog is shown and no run starts.
    if (drawing.count() == 0)
        return;
    host->showWorkingDlg(tr("Running"), 4, true, false, QString());
    drawing.setLaserParams(document->getLaserParams());
    MarkPanelState state = host->markPanelState();
    state.selectedMarkOnly = 0;
    prepareMarkOptions(&drawing, DW_RunKind::Mark, state, false);
    MarkRunOptions o = DW_LaserManager::Instance().markOptions();
    // remark = 1 keeps hideWorkingDlg and updateMarkTimes from recording this text again.
    o.remark = 1;
    DW_LaserManager::Instance().setMarkOptions(o);
    if (!startBigentityMarkThread(&drawing, DW_RunKind::Mark, false)) {
        host->acceptWorkingDlg();
        drawing.clear();
        return;
    }
    // Waits, processing events every 10 ms, until the thread ends.
    while (isBigEntityMarkRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    // The drawing is cleared on both the failed and the finished path before it goes out of scope.
    drawing.clear();
}
