// The road from a mark request to a running big-entity mark thread: the checks that may refuse
// it, the run options, the field-boundary check, the snapshot the thread marks, and the cancel.

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>

#include <cmath>
#include <set>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_variabletextitem.h"
#include "marking/control/bigentitymarkthread.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_markinghost.h"
#include "marking/control/markprocessthread.h"
#include "marking/corelib/vxcorelib.h"
#include "marking/objects/dv_screw.h"
#include "motion/core/ydkzmgr.h"

namespace {

// Each function below dereferences the returned host directly, so a host must already be installed
// before any mark call is made.
DW_MarkingHost* csHost() {
    return DW_MarkingHost::installed();
}

// The text goes through a "%s" format, so a message containing percent signs is printed as it is
// and not read as a format string.
void csLog(const char* text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "%s", text);
}

// True only when variable text is enabled and at least one item has source kind network, serial
// port, keyboard or serial, or is a file item whose autoLoop is 0. The first such item ends the
// scan. A null text, disabled variable text or a list with none of these kinds gives false.
bool csLiveItem(const DV_MText* text) {
    if (!text || !text->isVariableTextEnabled())
        return false;
    const DV_VariableTextItemList& items = text->variableTextItems();
    for (int i = 0; i < items.size(); ++i) {
        const DV_VariableTextItem& item = items.at(i);
        switch (item.sourceType) {
        case DV_VariableTextItem::KindNetwork:
        case DV_VariableTextItem::KindSerialPort:
        case DV_VariableTextItem::KindKeyboard:
        case DV_VariableTextItem::KindSerial:
            return true;
        case DV_VariableTextItem::KindFile:
            if (item.autoLoop == 0)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// The pens the entities of a container mark with (hatch sets and combined parts included).
void csCollectPens(const DV_Entity* e, std::set<int>& pens) {
    // Undone entities add nothing, and neither do their children. Each visited entity adds its own
    // pen, a hatch also adds the pen of each enabled hatch set, and a container recurses. The set
    // merges duplicates: a group on pen 2 holding a pen-2 hatch with enabled sets on pens 3 and 5
    // yields {2,3,5}.
    if (!e || e->isUndone())
        return;
    pens.insert(e->penIndex());
    if (e->entityType() == DV2::EntityHatch) {
        for (const DV_HatchData& s : static_cast<const DV_Hatch*>(e)->hatchSets())
            if (s.enable)
                pens.insert(s.penNumber);
    }
    if (e->isContainer())
        for (const DV_Entity* c : static_cast<const DV_EntityContainer*>(e)->getEntityList())
            csCollectPens(c, pens);
}

} // namespace

// The container's document pen table is used first. A null container, or one with no document,
// falls back to the laser manager's global pens. Both the pen check and the thread start call
// this, so the pens that were checked are the same ones that get sent.
DV_PenParamsList DW_ControlcardManager::pensOf(DV_EntityContainer* container) const {
    if (container)
        if (DV_Document* doc = container->getDocument())
            return doc->getLaserParams();
    return DW_LaserManager::Instance().pens();
}

// Builds a new parentless container holding a clone of each non-null, not-undone top-level entity.
// A null container gives null, and prepareRun receives that as it is.
std::unique_ptr<DV_EntityContainer> DW_ControlcardManager::snapshotOf(DV_EntityContainer* container) const {
    if (!container)
        return nullptr;
    // The run marks its own copy: the drawing stays the GUI thread's while the thread reads.
    auto copy = std::make_unique<DV_EntityContainer>(nullptr, true);
    for (DV_Entity* e : container->getEntityList()) {
        if (!e || e->isUndone())
            continue;
        DV_Entity* c = e->clone();
        // The parent is set before the clone is added, so each clone points to the copy and not to
        // the original container.
        c->setParent(copy.get());
        copy->addEntity(c);
    }
    return copy;
}

// Returns the first reason to refuse as a translated message, or an empty string when every check
// passes. Used pens are checked in ascending order. Indexes outside the pen table are skipped, not
// refused: pens {1,4} against a table of size 3 check only pen 1. The step must always be above 0;
// speed and frequency are checked only for a real run.
QString DW_ControlcardManager::refusedPenValues(DV_EntityContainer* container, bool preview) const {
    const DV_PenParamsList pens = pensOf(container);
    std::set<int> used;
    if (container)
        for (const DV_Entity* e : container->getEntityList())
            csCollectPens(e, used);
    for (int pen : used) {
        if (pen < 0 || pen >= pens.size())
            continue;
        const DV_LaserParams& p = pens.at(pen);
        if (!(p.mark_step.toDouble() > 0.0))
            return tr("Pen %1: the mark step must be greater than 0.").arg(pen);
        if (!preview && !(p.mark_speed.toDouble() > 0.0))
            return tr("Pen %1: the mark speed must be greater than 0.").arg(pen);
        if (!preview && !(p.laser_frequency.toDouble() > 0.0))
            return tr("Pen %1: the frequency must be greater than 0.").arg(pen);
    }
    // A preview returns here after checking only the red-light speed, so the laser config file is
    // never loaded for previews.
    if (preview) {
        if (!(DV_System::instance()->getLaserParam("redlight", "speed", QVariant()).toDouble() > 0.0))
            return tr("The red-light speed must be greater than 0.");
        return QString();
    }
    // For a CO2 laser, each extra value is required only when its feature flag is on: the power
    // increment with pulse control, and the frequency with pre-ionisation.
    const LaserConfig c = DW_LaserManager::loadLaserConfig();
    if (c.activelasertype == DW_LaserType::CO2) {
        if (c.co2fpulsecontrolenable != 0 && c.addpower == 0)
            return tr("The CO2 power increment must be greater than 0.");
        if (c.preionizeenable != 0 && c.pulsefrequency <= 0)
            return tr("The CO2 pre-ionisation frequency must be greater than 0.");
    }
    return QString();
}

int DW_ControlcardManager::markCurrentDocument() {
    // Marks whatever document the host currently reports and returns slotDazivEzur's status code
    // unchanged.
    return slotDazivEzur(csHost()->currentDocument());
}

// Restarts the 50 ms buffer-state timer, then blocks in a local event loop until mstBufferReady is
// emitted or 110 ms pass, whichever comes first. The timer is stopped afterwards. The result is
// always true, so a timeout and a ready buffer look the same to callers. The nested loop keeps
// processing events, so other slots can run during the wait.
bool DW_ControlcardManager::waitBufferReady() {
    createStateTimers();
    if (mstBufferStateTimer->isActive()) {
        csLog("triggleDazivEzur mstBufferStateTimer->isActive()!");
        mstBufferStateTimer->stop();
    }
    mstBufferStateTimer->start(50);
    csLog("mstBufferStateTimer start!");
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    // Both connections end on return, because the loop and the limit timer are local receivers
    // that are destroyed there.
    connect(this, &DW_ControlcardManager::mstBufferReady, &loop, &QEventLoop::quit);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(110);
    loop.exec();
    csLog("mstBufferStateTimer end!");
    mstBufferStateTimer->stop();
    return true;
}

// Checks run in a fixed order, and the first failure returns its code. No open motion manager or a
// nonzero station state gives NoStation. An open port-config or production dialog gives
// TakenByProduction, and nothing markable gives NothingToMark. A mode-0 working dialog outside an
// idle trigger wait gives Busy. An unmet mark condition gives TargetReached, after asking to reset
// production, and a false safe-door input gives DoorOpen. Only after all of these is a running
// mark cancelled and the thread started.
int DW_ControlcardManager::slotDazivEzur(DV_EntityContainer* container) {
    DW_MarkingHost* host = csHost();
    csLog("triggleDazivEzur begin!");
    if (!YdkzMgr().isOpen()) {
        csLog("triggleDazivEzur !YdkzMgr().isOpen()!");
        return NoStation;
    }
    if (host->isPortConfigDlgVisible()) {
        csLog("triggleDazivEzur PortconfigOnTop");
        return TakenByProduction;
    }
    if (host->productionDialogTakesMark())
        return TakenByProduction;
    // In correction mode the container is neither required nor scanned, so a null container goes
    // on to the later checks and to the thread start.
    const bool correction = host->isCorrectionDlgVisible();
    const MarkPanelState panel = host->markPanelState();
    if (!correction) {
        if (!container) {
            csLog("triggleDazivEzur !isZazuzivizMode && !container!");
            return NothingToMark;
        }
        // The scan stops at the first visible, not-undone entity. When the panel asks for
        // selected-only marking, that entity must also be selected.
        bool anyTaken = false;
        for (const DV_Entity* e : container->getEntityList()) {
            if (!e || !e->isVisible() || e->isUndone())
                continue;
            if (panel.selectedMarkOnly && !e->isSelected())
                continue;
            anyTaken = true;
            break;
        }
        if (!anyTaken) {
            if (panel.selectedMarkOnly) {
                csLog("triggleDazivEzur no machinable data!");
                host->notice(DW_MarkingHost::Icon::Question, tr("Notice"),
                             tr("no machinable data, please check if the selected marking option is checked?"));
            } else {
                csLog("triggleDazivEzur no machinable data2!");
                host->notice(DW_MarkingHost::Icon::Question, tr("Notice"), tr("no machinable data"));
            }
            return NothingToMark;
        }
        // Deep bounds are refreshed here, outside correction mode, so the steps that follow read
        // current extents.
        container->computeBoundsDeep();
    }
    // Trigger mode counts only outside correction mode. For example, with a mode-0 working dialog
    // in trigger mode and no mark running, the request is not Busy and a new trigger wait replaces
    // the old one. If a mark is running, or the mode is not trigger, the result is Busy.
    const bool triggerMode = panel.markMode == DW_MarkMode::Trigger && !correction;
    if (host->isWorkingDlgVisible() && host->workingDlgMode() == 0 && (!triggerMode || isMarkRunning())) {
        csLog("triggleDazivEzur !inTriggleMode || (inTriggleMode && isMarking()!");
        return Busy;
    }
    // Any nonzero station state counts as no link. The raw value is logged before the check so the
    // code is not lost.
    const int link = YdkzMgr().stationState(0);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "slotDazivEzur::getStationState() ret=%d", link);
    if (link != 0) {
        csLog("triggleDazivEzur linkret != 0!");
        return NoStation;
    }
    if (!host->checkMarkCondition()) {
        askResetProduction();
        csLog("triggleDazivEzur checkMarkCondition!");
        return TargetReached;
    }
    if (!DW_LaserManager::Instance().inputIO_safedoor()) {
        csLog("triggleDazivEzur inputIO_safedoor!");
        return DoorOpen;
    }
    // Any running process or big-entity thread is stopped, together with its buffer, before a new
    // start. The buffer-ready wait is skipped only when the red-light enablekeepshow setting
    // equals "1".
    cancelMarkThread();
    if (DV_System::instance()->getLaserParam("redlight", "enablekeepshow", QVariant()) != QLatin1String("1"))
        waitBufferReady();
    if (host->isWorkingDlgVisible()) {
        // A mode-0 dialog in trigger mode keeps the existing dialog and starts the thread straight
        // away, skipping the dialog steps below.
        if (triggerMode && host->workingDlgMode() == 0) {
            startBigentityMarkThread(container, DW_RunKind::Mark, true);
            csLog("triggleDazivEzur inTriggleModestartBigentityMarkThread finish!");
            return Started;
        }
        // In mode 1, outside correction, the preview offset is applied to the container first. The
        // dialog is then accepted, and a new one is shown below.
        if (host->workingDlgMode() == 1) {
            if (!correction)
                applyPreviewOffset(container);
            host->acceptWorkingDlg();
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                        "DW_ControlcardManager::slotDazivEzur UIMANAGER.getWorkingMode() == 1");
        }
    }
    // With no live variable text, the dialog gets a waiting-to-trigger or running title. With live
    // text this call is skipped, and the next check still shows a plain running dialog if none is
    // visible.
    if (!hasLiveVariableText(container, panel.selectedMarkOnly))
        host->showWorkingDlg(triggerMode ? tr("Waiting to trigger...") : tr("Running"), 0, true, false, QString());
    if (!host->isWorkingDlgVisible())
        host->showWorkingDlg(tr("Running"), 0, true, false, QString());
    if (startBigentityMarkThread(container, DW_RunKind::Mark, true)) {
        csLog("triggleDazivEzur end!");
        return Started;
    }
    // On a failed start, the dialog opened above is accepted so that it does not stay up with no
    // run behind it.
    host->acceptWorkingDlg();
    csLog("triggleDazivEzur !startBigentityMarkThread(container, 0)!");
    return StartFailed;
}

// A shorter path for marking a given container. It keeps the station, port-config and safe-door
// checks. It skips the production, empty-content, busy and mark-condition checks and the buffer
// wait. A mode-0 working dialog is reused with its title set to Running. In mode 1 the dialog is
// accepted and a new one is shown.
int DW_ControlcardManager::containerMark(DV_EntityContainer* container) {
    DW_MarkingHost* host = csHost();
    if (!YdkzMgr().isOpen())
        return NoStation;
    if (host->isPortConfigDlgVisible())
        return TakenByProduction;
    cancelMarkThread();
    const int link = YdkzMgr().stationState(0);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "slotDazivEzur::getStationState() ret=%d", link);
    if (link != 0)
        return NoStation;
    if (!DW_LaserManager::Instance().inputIO_safedoor())
        return DoorOpen;
    if (host->isWorkingDlgVisible()) {
        if (host->workingDlgMode() == 0) {
            host->setWorkingDlgTitle(tr("Running"));
            if (startBigentityMarkThread(container, DW_RunKind::Mark, true))
                return Started;
            host->acceptWorkingDlg();
            return StartFailed;
        }
        if (host->workingDlgMode() == 1) {
            host->acceptWorkingDlg();
            csLog("containerMark UIMANAGER.getWorkingMode() == 1");
        }
    }
    cancelMarkThread();
    if (!hasLiveVariableText(container, host->markPanelState().selectedMarkOnly))
        host->showWorkingDlg(tr("Running"), 0, true, false, QString());
    if (!host->isWorkingDlgVisible())
        host->showWorkingDlg(tr("Running"), 0, true, false, QString());
    if (startBigentityMarkThread(container, DW_RunKind::Mark, true))
        return Started;
    host->acceptWorkingDlg();
    return StartFailed;
}

// Returns false without starting in four cases: a thread still running and not interrupted, a
// refusal from the boundary or pen checks, a failed mark-data refresh, or the thread still running
// after those steps. setOptions decides where selected-only comes from: the panel when true
// (options are then rebuilt from it), the stored options otherwise. On success, runActive is set,
// and for a plain Mark with no process module the mark-state output is raised.
bool DW_ControlcardManager::startBigentityMarkThread(DV_EntityContainer* container, int runKind, bool setOptions) {
    createMarkThreads();
    // An interrupted thread that is still winding down passes this test. The second isRunning test
    // below refuses it if it has not finished by then.
    if (m_bigThread->isRunning() && !m_bigThread->interrupted())
        return false;
    DW_MarkingHost* host = csHost();
    DW_LaserManager& lm = DW_LaserManager::Instance();
    const bool preview = DW_RunKind::isPreview(runKind);
    const MarkPanelState panel = host->markPanelState();
    const bool selectedOnly = setOptions ? panel.selectedMarkOnly != 0 : lm.markOptions().selectedOnly != 0;
    if (!checkCanvasBoundary(container, preview, selectedOnly))
        return false;
    // Values that would divide by zero during the run are refused before anything is sent.
    const QString refused = refusedPenValues(container, preview);
    if (!refused.isEmpty()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "startBigentityMarkThread: %s", qPrintable(refused));
        host->notice(DW_MarkingHost::Icon::Warning, tr("Notice"), refused);
        emit markRefused(refused);
        return false;
    }
    // The pens are sent before the options are rebuilt and the data refreshed, so the run uses the
    // same table that was just checked.
    lm.setPens(pensOf(container));
    if (setOptions)
        prepareMarkOptions(container, runKind, panel, panel.redLightContinuous != 0);
    const MarkRunOptions options = lm.markOptions();
    // Mark data is refreshed only for real runs outside correction mode that have a container. A
    // reported change makes the host update the document.
    if (!preview && !options.correctionMode && container) {
        bool changed = false;
        if (!refreshMarkData(container, changed, preview, options.selectedOnly))
            return false;
        if (changed)
            host->notifyDocUpdate();
    }
    if (m_bigThread->isRunning()) {
        qDebug() << "startBigentityMarkThread ERROR:m_bigEntityMarkThread isRunning()";
        return false;
    }
    // The thread gets the snapshot, not the live container, along with the view the host picks for
    // this run kind.
    m_bigThread->prepareRun(snapshotOf(container), host->runView(runKind));
    lm.runActive = true;
    m_bigThread->start(QThread::TimeCriticalPriority);
    qDebug() << "VXCAD main Thread, ThreadID: " << QThread::currentThreadId();
    if (runKind == DW_RunKind::Mark && !host->isProcessModuleActive())
        lm.outputIO_markstat(1);
    return true;
}

// Rebuilds the laser manager's run options and returns the run kind as stored. The field size
// comes from mark_scope (default 100.0), and the boundary-check flag from the appearance settings
// (default 1). Red-light run kinds force the mark mode to RedlightKeep when keep is set and to
// Trigger otherwise; other kinds take the panel's mode. Remark and rectangle preview always start
// at 0. The container is stored as given and may be null.
quint8 DW_ControlcardManager::prepareMarkOptions(DV_EntityContainer* container, int runKind,
                                                 const MarkPanelState& state, bool keep) {
    DW_MarkingHost* host = csHost();
    DW_LaserManager& lm = DW_LaserManager::Instance();
    MarkRunOptions o;
    o.fieldSize = DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble();
    DV_SettingsStore* settings = DV_SettingsStore::instance();
    settings->beginGroup("/Appearance");
    o.canvasCheck = quint8(settings->readNumEntry("/CanvasBoundaryCheck", 1));
    settings->endGroup();
    o.correctionMode = host->isCorrectionDlgVisible() ? 1 : 0;
    // The test and keep flags go to the laser manager here, separately from the options that are
    // set at the end.
    lm.setTestAndKeepFlags(o.correctionMode != 0, keep);
    o.runKind = quint8(runKind);
    const bool redlightKind = runKind == DW_RunKind::RedlightOnce || runKind == DW_RunKind::RedlightKeep ||
                              runKind == DW_RunKind::RedlightControl;
    o.markMode = redlightKind ? quint8(keep ? DW_MarkMode::RedlightKeep : DW_MarkMode::Trigger) : quint8(state.markMode);
    o.selectedOnly = quint8(state.selectedMarkOnly);
    o.singleClosedContour = container && isSingleClosedContour(container, state.selectedMarkOnly) ? 1 : 0;
    o.redlightContour = redlightKind ? quint8(state.redLightContour) : 0;
    o.remark = 0;
    o.rectanglePreview = 0;
    o.container = container;
    lm.setMarkOptions(o);
    return o.runKind;
}

// Counts entities that are visible, not undone and, if asked, selected. The result is true only if
// at most one is counted and it is a closed polyline, a circle, an ellipse, or a screw whose
// connect flag is set. A second counted entity, an open polyline or any other type returns false
// at once. With nothing counted, the result stays true.
bool DW_ControlcardManager::isSingleClosedContour(DV_EntityContainer* container, bool selectedOnly) const {
    if (!container)
        return false;
    int counted = 0;
    bool result = true;
    for (const DV_Entity* e : container->getEntityList()) {
        if (!e || !e->isVisible() || e->isUndone() || (selectedOnly && !e->isSelected()))
            continue;
        if (++counted > 1)
            return false;
        switch (e->entityType()) {
        case DV2::EntityPolyline:
            if (!static_cast<const DV_Polyline*>(e)->isClosed())
                return false;
            break;
        case DV2::EntityScrew:
            result = static_cast<const DV_Screw*>(e)->data().connect;
            break;
        case DV2::EntityCircle:
        case DV2::EntityEllipse:
            break;
        default:
            return false;
        }
    }
    return result;
}

// Returns true when there is nothing to check: a null container, or a CanvasBoundaryCheck setting
// other than 1. Otherwise it shows a notice and refuses if any tested bounding box leaves the
// square centred on the origin with half-side h = mark_scope/2. With mark_scope 100, h is 50: a
// max x of 50.1 is refused, while exactly 50 passes.
bool DW_ControlcardManager::checkCanvasBoundary(DV_EntityContainer* container, bool preview, bool selectedOnly) {
    if (!container)
        return true;
    DV_SettingsStore* settings = DV_SettingsStore::instance();
    settings->beginGroup("/Appearance");
    const int check = settings->readNumEntry("/CanvasBoundaryCheck", 1);
    settings->endGroup();
    if (check != 1)
        return true;
    const double h = DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble() / 2.0;
    auto outside = [h](const DV_Entity* e) {
        const DV_Vector lo = e->getMin();
        const DV_Vector hi = e->getMax();
        return hi.x > h || hi.y > h || lo.x < -h || lo.y < -h;
    };
    bool refuse = false;
    // Without selected-only, the whole container's deep bounds are tested as one box. With it, a
    // real run tests only selected entities, and a preview with nothing selected tests every
    // visible one.
    if (!selectedOnly) {
        container->computeBoundsDeep();
        refuse = outside(container);
    } else {
        const bool anySelected = container->countSelectedChildren() > 0;
        for (DV_Entity* e : container->getEntityList()) {
            if (!e || !e->isVisible() || e->isUndone())
                continue;
            const bool taken = preview ? (e->isSelected() || !anySelected) : e->isSelected();
            if (!taken)
                continue;
            if (e->isContainer())
                static_cast<DV_EntityContainer*>(e)->computeBoundsDeep();
            else
                e->computeBounds();
            if (outside(e)) {
                refuse = true;
                break;
            }
        }
    }
    if (!refuse)
        return true;
    csHost()->notice(DW_MarkingHost::Icon::Question, tr("Notice"),
                     tr("Entity outside the canvas boundary, stop marking"));
    return false;
}

// True when a top-level entity that is visible, not undone, a container and (if asked) selected is
// an MText with live variable items, or a text-filled hatch whose boundary text has them. Entities
// that are not containers are skipped before the type test.
bool DW_ControlcardManager::hasLiveVariableText(DV_EntityContainer* container, bool selectedOnly) const {
    if (!container || container->count() == 0)
        return false;
    for (const DV_Entity* e : container->getEntityList()) {
        if (!e || !e->isVisible() || e->isUndone() || !e->isContainer())
            continue;
        if (selectedOnly && !e->isSelected())
            continue;
        if (e->entityType() == DV2::EntityMText && csLiveItem(static_cast<const DV_MText*>(e)))
            return true;
        if (e->entityType() == DV2::EntityHatch) {
            const auto* h = static_cast<const DV_Hatch*>(e);
            if (h->isTextFill() && csLiveItem(h->boundaryMText()))
                return true;
        }
    }
    return false;
}

// The mark-state output is raised first, before any check. The call then refuses when no process
// thread exists, or when one is running and not interrupted. Options are rebuilt without a
// container. A thread that is interrupted but still running is switched back to run mode 0 rather
// than restarted. A stopped thread starts only while the working dialog is visible.
bool DW_ControlcardManager::startMarkProcess() {
    DW_LaserManager::Instance().outputIO_markstat(1);
    if (!m_processThread)
        return false;
    if (m_processThread->isRunning() && !m_processThread->interrupted())
        return false;
    prepareMarkOptions(nullptr, DW_RunKind::Mark, csHost()->markPanelState(), false);
    if (m_processThread->isRunning()) {
        m_processThread->setRunMode(0);
        return true;
    }
    if (!csHost()->isWorkingDlgVisible())
        return false;
    m_processThread->startRun(0);
    return true;
}

// Starts the process thread in the given mode only when it exists, is idle, and no big-entity mark
// is running. Unlike startMarkProcess, it sets no options and no outputs.
bool DW_ControlcardManager::startMarkProcessMode(int mode) {
    if (!m_processThread || m_processThread->isRunning() || isBigEntityMarkRunning())
        return false;
    m_processThread->startRun(mode);
    return true;
}

// Stops the process thread first, then the big-entity thread. Each one is cancelled, then waited
// on for at most cancelJoinMs; a timeout is logged as an error but not retried. The buffer is then
// stopped through the board library if any board answers, otherwise through the network controller
// with station 0. The result is always true.
bool DW_ControlcardManager::cancelMarkThread() {
    if (isMarkProcessRunning()) {
        m_processThread->setRunMode(-1);
        m_processThread->cancel();
        if (!m_processThread->wait(cancelJoinMs))
            DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                        "cancelMarkThread: the mark-process thread did not end in %lu ms", cancelJoinMs);
        if (VXCoreLib::instance().anyBoard()) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "DW_ControlcardManager1::VXCORELIB.stopBuffer()");
            VXCoreLib::instance().stopBuffer();
        } else {
            AXF_Marking_Buffer_Stop_Net(0);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "cancelMarkThread stopBuffer1");
        }
    }
    if (isBigEntityMarkRunning()) {
        m_bigThread->cancel();
        if (!m_bigThread->wait(cancelJoinMs))
            DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "cancelMarkThread: the mark thread did not end in %lu ms",
                                        cancelJoinMs);
        if (VXCoreLib::instance().anyBoard()) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "DW_ControlcardManager2::VXCORELIB.stopBuffer()");
            VXCoreLib::instance().stopBuffer();
        } else {
            AXF_Marking_Buffer_Stop_Net(0);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "cancelMarkThread stopBuffer2");
        }
    }
    return true;
}
