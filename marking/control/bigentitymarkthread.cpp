/*
 * Runs a mark of a drawing's entities on its own thread. handleMarking opens the marking list,
 * writes each pass's entities as corrected galvanometer moves and, unless the mode repeats, starts
 * the list. run then waits until the list is idle, the run is cancelled or the door opens, and
 * reports the outcome by signals. When DW_DeviceList::board() is true the board library drives the
 * list; otherwise the network controller calls do. moveXYZ can start the list early once enough
 * points are written, and SDKRunThread closes the board list off the calling thread for
 * slotCloseBuffer.
 */
#include "marking/control/bigentitymarkthread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QVariant>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_entitycontainer.h"
#include "marking/control/dw_devicelist.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_markinghost.h"
#include "marking/corelib/vxcorelib.h"

namespace {

VXCoreLib& bmBoard() {
    return VXCoreLib::instance();
}

// One process-wide thread for the lists handed over off the calling thread.
SDKRunThread& bmSdkRun() {
    // A function-local static, built on first use and shared by every BigEntityMarkThread.
    static SDKRunThread thread;
    return thread;
}

void bmLog(int level, const char* text) {
    DV_DEBUG::instance()->print(level, "%s", text);
}

// How often the safety door is read while the laser may fire.
constexpr int bmDoorPollMs = 50;

} // namespace

SDKRunThread::~SDKRunThread() {
    // wait blocks until a closeBuffer call in progress returns.
    quit();
    wait();
}

void SDKRunThread::run() {
    qDebug() << "SDKRunThread::run() start, threadID: " << QThread::currentThreadId();
    // flag is set by slotCloseBuffer before the thread is started.
    VXCoreLib::instance().closeBuffer(flag);
    qDebug() << "SDKRunThread::run() finished! threadID:" << QThread::currentThreadId();
}

BigEntityMarkThread::BigEntityMarkThread() : QThread(nullptr) {
    setObjectName(QStringLiteral("bigEntityMarkThread"));
    // With the default connection, a signal emitted from run is queued to the thread this object
    // lives in, so slotCloseBuffer does not run on the mark thread.
    connect(this, &BigEntityMarkThread::closeBufferSignal, this, &BigEntityMarkThread::slotCloseBuffer);
    // The members passed to bind are refilled by handleMarking at every run.
    bind(&m_runPens, &m_runConfig);
}

BigEntityMarkThread::~BigEntityMarkThread() {
    // Cancels before waiting, so a running mark leaves its loops instead of blocking the
    // destructor.
    cancel();
    wait();
}

// A snapshot given here replaces the option container for the run, and a previous cancel is
// cleared; call it before start.
void BigEntityMarkThread::prepareRun(std::unique_ptr<DV_EntityContainer> snapshot, const DW_MarkRunView& view) {
    m_snapshot = std::move(snapshot);
    m_view = view;
    m_cancelled = false;
}

void BigEntityMarkThread::cancel() {
    m_cancelled = true;
    // interrupted() checks both the flag and Qt's request. The flag stays set until prepareRun
    // clears it.
    requestInterruption();
}

bool BigEntityMarkThread::interrupted() const {
    return m_cancelled.load() || isInterruptionRequested();
}

// A prepared snapshot takes precedence over the container in the mark options.
DV_EntityContainer* BigEntityMarkThread::runContainer() const {
    return m_snapshot ? m_snapshot.get() : m_options.container;
}

void BigEntityMarkThread::slotCloseBuffer(bool flag) {
    qDebug() << "slotCloseBuffer Thread ID: " << QThread::currentThreadId();
    bmLog(DV_DEBUG::D_INFORMATIONAL, "slotCloseBuffer start");
    SDKRunThread& t = bmSdkRun();
    if (t.isRunning()) {
        qDebug() << "error!!!m_sdkrun.isRunning(), threadID: " << QThread::currentThreadId();
        // The request is not dropped: the call in progress returns at once, then this one runs.
        t.wait(1000);
    }
    t.flag = flag;
    // The new close starts at time-critical priority with this call's flag.
    t.start(QThread::TimeCriticalPriority);
}

// Once handleMarking has written the list, polls every 10 ms until the started list is idle, the
// run is cancelled or the door opens. Kinds after RedlightKeep only emit their finished signals.
// Other kinds read the mark time and fall back to the manager's elapsed timer when the board
// reports 0 or the call fails.
void BigEntityMarkThread::run() {
    bmLog(DV_DEBUG::D_INFORMATIONAL, "BigEntityMarkThread::run() start");
    if (handleMarking() != 0)
        return;
    DW_LaserManager& lm = DW_LaserManager::Instance();
    for (;;) {
        if (interrupted()) {
            bmLog(DV_DEBUG::D_INFORMATIONAL, "BigEntityMarkThread::run() end");
            return;
        }
        msleep(10);
        if (doorOpen())
            return;
        // m_listStarted keeps a list that was never started from counting as finished.
        if (m_listStarted && isListIdle())
            break;
    }
    const int kind = m_options.runKind;
    if (kind > DW_RunKind::RedlightKeep) {
        if (kind == DW_RunKind::RedlightStretch || kind == DW_RunKind::MarkProcess) {
            emit batchMarkFinished();
        } else if (kind == DW_RunKind::DocumentBatch) {
            emit messHideWorkDlg();
            emit messDocmentsMarkFinish();
        }
        return;
    }
    uint64_t cost = 0;
    if (bmBoard().getMarkCostTime(&cost) == 0)
        lm.markCostMs = qint64(cost);
    if (cost == 0)
        lm.markCostMs = lm.markElapsedMs();
    lm.invalidateMarkTimer();
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "BigEntityMarkThread finish mark time cost1 %ldms",
                                long(lm.markCostMs.load()));
    emit messHideWorkDlg();
}

// Reads the options fresh and clears the state of each run. The scratch container is kept only for
// a rectangle preview, which marks from it.
void BigEntityMarkThread::resetRunState() {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    m_options = lm.markOptions();
    if (!m_options.rectanglePreview)
        lm.scratchContainer()->clear();
    m_listStarted = false;
    m_pointcnt = 0;
    resetBeam();
    m_lastAction = 255;
    m_firstMarkPoint = DV_Vector(false);
    m_lastPos = DV_Vector(false);
    m_lastDirectionValid = false;
    m_firstFlush = false;
    m_periodicFlush = false;
    m_startPos = DW_LaserManager::galvoPosition(lm.jzParam());
    m_doorTimer.start();
    // In correction mode, the power and speed come from the laser settings.
    if (m_options.correctionMode) {
        DV_System* sys = DV_System::instance();
        m_power = quint16(sys->getLaserParam("zazuziviz", "test_power", QVariant()).toUInt());
        m_markSpeed = quint16(sys->getLaserParam("zazuziviz", "test_speed", QVariant()).toUInt());
    }
}

// Returns 0 once the list is written, -1 when there is nothing to mark, on a cancel, or when the
// door opens. Repeating modes (above Trigger, or a red-light calibration) loop passes until they
// are stopped, so they end only with -1.
int BigEntityMarkThread::handleMarking() {
    qDebug() << "handleMarking() begin!";
    DW_LaserManager& lm = DW_LaserManager::Instance();
    lm.reloadLaserSettings();
    resetRunState();
    // The run works on copies of the pens, the laser config and the correction, so settings
    // changed during the mark do not reach it; only the preview offset is refreshed on each pass.
    m_runPens = lm.pens();
    m_runConfig = lm.laserConfig();
    m_runCorrection = lm.correction();
    const int kind = m_options.runKind;
    m_redlight = DW_RunKind::isPreview(kind);
    m_testRun = m_options.correctionMode != 0;
    const bool repeats =
        (!m_testRun && m_options.markMode > DW_MarkMode::Trigger) || (m_testRun && m_redlight);

    DV_EntityContainer* container = runContainer();
    // A test run or a rectangle preview may start with an empty container.
    if (!m_testRun && !m_options.rectanglePreview && (!container || container->count() == 0)) {
        bmLog(DV_DEBUG::D_INFORMATIONAL, "handleMarking:!container || container->getEntityList().empty()");
        return -1;
    }
    if (m_redlight && m_options.markMode == DW_MarkMode::RedlightKeep) {
        lm.initRedlightParam();
        lm.rememberRedlightState();
    }
    QElapsedTimer cost;
    cost.start();
    openBuffer();
    m_sdklistsize = 0;
    for (int pass = 0;; ++pass) {
        if (interrupted()) {
            stopList();
            return -1;
        }
        QCoreApplication::processEvents();
        // On later passes, a red-light keep run whose parameters changed reopens the list and
        // counts points from zero; otherwise the network controller gets an insert.
        if (pass > 0) {
            if (m_listStarted && m_redlight && m_options.markMode == DW_MarkMode::RedlightKeep &&
                lm.redlightParamsChanged()) {
                openBuffer();
                lm.rememberRedlightState();
                m_pointcnt = 0;
                m_listStarted = false;
            } else if (!DW_DeviceList::board()) {
                AXF_Marking_Buffer_Insert_Net(0);
            }
        }
        // The preview move as the running dialog has nudged it, for this pass.
        const DW_RedlightMove move = lm.redlightMove();
        m_runCorrection.setPreviewOffset(move.offsetX, move.offsetY,
                                         DW_MarkingHost::installed()->workingDlgMode() == 1);

        if (m_testRun) {
            markCalibrationPattern(m_redlight);
        } else if (m_redlight && !m_options.redlightContour) {
            markRedlightFrame(container, true);
        } else {
            DV_EntityContainer* source = container;
            if (m_redlight && m_options.rectanglePreview && lm.scratchContainer()->count() > 0)
                source = lm.scratchContainer();
            const bool anySelected = source && source->countSelectedChildren() > 0;
            const std::vector<DV_Entity*> children = source ? source->getEntityList() : std::vector<DV_Entity*>();
            for (DV_Entity* e : children) {
                if (interrupted()) {
                    stopList();
                    return -1;
                }
                if (!m_redlight && doorOpen())
                    return -1;
                if (!e || !e->isVisible() || e->isUndone())
                    continue;
                if (!m_redlight && m_options.selectedOnly && !e->isSelected())
                    continue;
                if (m_redlight && anySelected && !e->isSelected())
                    continue;
                const int type = e->entityType();
                // Each entity is repeated by its pen's mark_times, at least once. Clocks, I/O
                // controls, hatches and the overridden preview kinds are marked once.
                int times = std::max(1, penAt(e->penIndex()).mark_times.toInt());
                if (type == DV2::EntityClock || type == DV2::EntityIOControl)
                    times = 1;
                if (m_view.repetitionOverride &&
                    (kind == DW_RunKind::RedlightControl || kind == DW_RunKind::RedlightStretch ||
                     kind == DW_RunKind::MarkProcess))
                    times = 1;
                if (type == DV2::EntityHatch)
                    times = 1; // a hatch repeats its outlines and fills itself
                for (int t = 0; t < times; ++t) {
                    markEntity(e, m_redlight);
                    if (interrupted()) {
                        stopList();
                        return -1;
                    }
                }
            }
            // With returnJump set, a markLine runs from the last point back to the first.
            if (m_view.returnJump && m_lastPos.valid && m_firstMarkPoint.valid)
                markLine(m_lastPos, m_firstMarkPoint, 0, true);
        }
        // Runs that are not previews close the light after the finish delay. Single and trigger
        // modes then stop the laser, and intermittent mode adds a pause of 1000000 us, one second.
        appendFinishDelay();
        if (!m_redlight) {
            if (m_lightOn) {
                closeLight(m_closeDelay);
                m_lightOn = false;
            }
            if (m_options.markMode == DW_MarkMode::Single || m_options.markMode == DW_MarkMode::Trigger)
                stopLaser();
            else if (m_options.markMode == DW_MarkMode::Intermittent)
                appendDelay(1000000);
        }
        // Only a run that does not repeat starts the list here and leaves the loop.
        if (!repeats) {
            execBuffer(false);
            break;
        }
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "handleMarking process cost: %lld ms",
                                static_cast<long long>(cost.elapsed()));
    qDebug() << "handleMarking() end!";
    return 0;
}

// Stops and reopens the list, so every opening starts empty and unstarted. The red pointer is
// driven low only before the first point of a real mark, and a red-light run raises it when
// redShowPosition is 0.
void BigEntityMarkThread::openBuffer() {
    bmLog(DV_DEBUG::D_INFORMATIONAL, "BigEntityMarkThread::openBuffer()");
    m_listStarted = false;
    if (DW_DeviceList::board()) {
        bmBoard().stopBuffer();
        bmBoard().startBuffer(false);
    } else {
        AXF_Marking_Buffer_Stop_Net(0);
        AXF_Marking_Buffer_Open_Net(0);
    }
    if (m_pointcnt == 0 && !m_redlight) {
        if (DW_DeviceList::board() && m_runConfig.activelasertype == DW_LaserType::Analog)
            DW_DeviceList::aloneREDLow4Buffer();
        else
            DW_DeviceList::redlightLow();
    }
    if (m_redlight && m_runCorrection.params().redShowPosition == 0)
        DW_DeviceList::redlightHigh();
}

// With a board, the list is closed, and so run, only if moveXYZ has not already started it. The
// network controller is always closed and started. In both cases the mark timer starts here.
void BigEntityMarkThread::execBuffer(bool flag) {
    bmLog(DV_DEBUG::D_INFORMATIONAL, "BigEntityMarkThread::execBuffer()");
    DW_LaserManager& lm = DW_LaserManager::Instance();
    if (DW_DeviceList::board()) {
        lm.startMarkTimer();
        if (!m_listStarted)
            bmBoard().closeBuffer(flag);
    } else {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Start_Net(0);
        lm.startMarkTimer();
    }
    m_listStarted = true;
}

// Writes one move of timeUs in 10 us ticks, with at least 1 (25 us gives 2). It then throttles:
// with a board, events are processed above 90000 entries and it sleeps 1 ms above 200000 once the
// list is started; on the network controller it sleeps while fewer than 25000000 remain.
int BigEntityMarkThread::moveXYZ(quint16 timeUs, DV_Vector point, bool redlight) {
    m_runCorrection.correctPoint(point, redlight);
    // Outside the galvanometer's range a point stops at the edge; it never wraps around.
    const quint16 x = CorrectionParams::toBoardWord(point.x);
    const quint16 y = CorrectionParams::toBoardWord(point.y);
    const quint16 ticks = timeUs <= 10 ? 1 : quint16(timeUs / 10);
    if (DW_DeviceList::board()) {
        m_sdklistsize = DW_DeviceList::markXY2(ticks, x, y);
        if (m_sdklistsize > 90000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (m_sdklistsize > 200000 && m_listStarted)
            msleep(1);
    } else {
        DW_DeviceList::markXY2(ticks, x, y);
        uint32_t remained = 25600000;
        AXF_Marking_Buffer_Get_Remained_Net(&remained, 0);
        if (remained < 25000000) {
            QCoreApplication::processEvents();
            msleep(1);
        }
    }
    // The 90000th point asks for the first flush, and every 10000 points after it ask for a
    // periodic one, so points 100000 and 110000 set the periodic flag. restartControllerList acts
    // on these flags.
    ++m_pointcnt;
    if (m_pointcnt == 90000) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "moveXYZ1 m_pointcnt: %lld ",
                                    static_cast<long long>(m_pointcnt));
        m_firstFlush = true;
    } else if (m_pointcnt > 90000 && (m_pointcnt - 90000) % 10000 == 0) {
        m_periodicFlush = true;
        if (m_pointcnt % 1000000 == 0)
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "moveXYZ2 m_pointcnt: %lld m_sdklistsize:%d",
                                        static_cast<long long>(m_pointcnt), int(m_sdklistsize));
    }
    // The board list is started early once more than 30000 points are written and it holds over
    // 90000 entries, so a long mark begins before it is fully written.
    if (!m_listStarted && DW_DeviceList::board() && m_pointcnt > 30000 && m_sdklistsize > 90000) {
        DW_LaserManager::Instance().startMarkTimer();
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "moveXYZ1::VXCORELIB.closeBuffer m_sdklistsize:%d",
                                    int(m_sdklistsize));
        bmBoard().closeBuffer(false);
        m_listStarted = true;
    }
    return 0;
}

// Network controller only: restarts the list when a flush is due, waiting 60 ms after the first
// flush and 1 ms after periodic ones, and returns whether it did.
bool BigEntityMarkThread::restartControllerList() {
    if (DW_DeviceList::board() || (!m_firstFlush && !m_periodicFlush))
        return false;
    AXF_Marking_Buffer_Close_Net(0);
    AXF_Marking_Buffer_Start_Net(0);
    DW_LaserManager::Instance().startMarkTimer();
    if (m_firstFlush) {
        msleep(60);
        m_firstFlush = false;
    } else {
        msleep(1);
        m_periodicFlush = false;
    }
    m_listStarted = true;
    return true;
}

void BigEntityMarkThread::controllerListCheck() {
    if (restartControllerList()) {
        AXF_Marking_Buffer_Insert_Net(0);
        AXF_Marking_Buffer_1DW_Delay_Net(10, 0);
    }
}

void BigEntityMarkThread::appendDelay(int us) {
    // With a board, negative delays become 0.
    if (DW_DeviceList::board()) {
        DW_DeviceList::blockDelay(quint32(std::max(us, 0) / 10));
        return;
    }
    // On the network controller a long delay is written in pieces of 1000 us (100 ticks) so a
    // cancel can cut it short; the rest becomes one delay of at least a tick. Example: 2500 us
    // gives two pieces, then 50 ticks.
    while (us > 1000 && !interrupted()) {
        AXF_Marking_Buffer_1DW_Delay_Net(100, 0);
        us -= 1000;
    }
    AXF_Marking_Buffer_1DW_Delay_Net(us < 10 ? 1u : quint32(us / 10), 0);
}

void BigEntityMarkThread::appendFinishDelay() {
    DW_DeviceList::blockDelay(m_finishDelay / 10);
}

void BigEntityMarkThread::stopList() {
    if (DW_DeviceList::board()) {
        bmBoard().stopBuffer();
        bmLog(DV_DEBUG::D_INFORMATIONAL, "new 440/441:stopMarkBuffer");
    } else {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Stop_Net(0);
        bmLog(DV_DEBUG::D_DEBUGGING, "old 441:stopMarkBuffer");
    }
}

bool BigEntityMarkThread::isListIdle() {
    // With a board, the library's list status decides. On the network controller the state starts
    // nonzero, so a read that fails does not count as idle.
    if (DW_DeviceList::board())
        return bmBoard().getBufferListStat();
    int16_t state = 666;
    int16_t xy2 = 777;
    AXF_Marking_Buffer_Get_State_Net(&state, 0);
    AXF_Marking_Get_XY2_State_Net(&xy2, 0);
    return state == 0;
}

bool BigEntityMarkThread::doorOpen() {
    // Red-light runs never read the door; other runs read it at most every bmDoorPollMs. A true
    // door input lets the run go on.
    if (m_redlight || m_doorTimer.elapsed() < bmDoorPollMs)
        return false;
    m_doorTimer.restart();
    if (DW_LaserManager::Instance().inputIO_safedoor())
        return false;
    // The door opened while the laser may fire: stop the board at once, then report.
    stopList();
    bmLog(DV_DEBUG::D_INFORMATIONAL, "triggleDazivEzur inputIO_safedoor!");
    emit messSafetyDoorOpen();
    return true;
}
