/*
 * Runs the card's life: opening it and setting up the axes, starting and stopping the input-status
 * thread, creating the two mark threads, and polling buffer and axis state. Signals from the
 * threads arrive queued and are passed to the marking host installed at that moment, which shows
 * dialogs, notices and highlights. Instance returns one shared object made on first call.
 * closeCard and the destructor stop the threads before the objects they use go away.
 */
#include "marking/control/dw_controlcardmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "marking/control/bigentitymarkthread.h"
#include "marking/control/dw_bigarea.h"
#include "marking/control/dw_iostatthread.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_markinghost.h"
#include "marking/control/markprocessthread.h"
#include "marking/control/ydkzapi.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/mstparampr.h"
#include "motion/core/ydkzmgr.h"

namespace {
// Looked up at each call, so handlers reach whichever host is installed at that time.
DW_MarkingHost* ccHost() {
    return DW_MarkingHost::installed();
}
} // namespace

DW_ControlcardManager* DW_ControlcardManager::Instance() {
    // Built on first call and destroyed at program exit, which runs the destructor's thread
    // shutdown.
    static DW_ControlcardManager manager;
    return &manager;
}

DW_ControlcardManager::DW_ControlcardManager() : QObject(nullptr), m_ioThread(std::make_unique<DW_IOStatThread>()) {
    // The laser manager exists before anything can ask it for the door or the pointer.
    DW_LaserManager& lm = DW_LaserManager::Instance();
    connect(&lm, &DW_LaserManager::startKeepRedlightShow, this,
            [this] { keepRedLightShow(ccHost()->currentDocument()); });
}

DW_ControlcardManager::~DW_ControlcardManager() {
    // The program may end without its end steps (a refused start, tests): no thread is left
    // running behind a destroyed object.
    cancelMarkThread();
    stopIOStatThread();
    // Deleting comes only after the cancel and the stop above have waited for the threads.
    delete m_bigThread;
    m_bigThread = nullptr;
    delete m_processThread;
    m_processThread = nullptr;
}

QString DW_ControlcardManager::noCardMessage() {
    return tr("can not detect the card and enter demonstration mode!");
}

bool DW_ControlcardManager::isBackgroundRun() {
    // Reads "backgroundrun" in the "log" group, with "0" when unset; only exactly 1 counts.
    return DV_System::instance()->getLaserParam("log", "backgroundrun", "0").toInt() == 1;
}

// ---- start-up

bool DW_ControlcardManager::initCard(QStringList& messages) {
    // Axis parameters are loaded before the card opens so the loop below can apply them.
    MSTParamPr::instance().load();
    if (!YdkzMgr().open(messages))
        return false;
    // A laser board without axes (the 440) has nothing to take them.
    const bool axes = !VXCoreLib::instance().anyBoard() || VXCoreLib::instance().card441;
    for (int i = 0; axes && i < MSTParamPr::instance().axisCount(); ++i) {
        const MSTAxisParam& a = MSTParamPr::instance().axisParam(i);
        YdkzApi api(i);
        api.setPulseMode(a.pulseMode);
        // Limits are kept in pulses and divided by the axis's pulse factor.
        api.setSoftLimits(a.axisLimitPos / a.pulseFactor(), a.axisLimitNeg / a.pulseFactor());
        api.setSoftLimitEnable(a.axisLimit);
    }
    DW_LaserManager& lm = DW_LaserManager::Instance();
    lm.initLaserOutputs();
    lm.switchRedlight(0);
    // startIOStatThread connects again; connectIOStatSignals disconnects first, so no signal is
    // connected twice.
    connectIOStatSignals();
    startIOStatThread();
    return true;
}

void DW_ControlcardManager::createMarkThreads() {
    // Runs once; later calls keep the first threads.
    if (m_threadsCreated)
        return;
    m_threadsCreated = true;
    m_bigThread = new BigEntityMarkThread;
    BigEntityMarkThread* t = m_bigThread;
    // A plain function pointer is captured so each queued lambda looks up the host when it runs,
    // not when it was connected.
    DW_MarkingHost* (*host)() = &DW_MarkingHost::installed;
    connect(t, &BigEntityMarkThread::messWorkingDlgShowContent, this,
            [host](int kind, QString text) { host()->showWorkingContent(kind, text); }, Qt::QueuedConnection);
    connect(t, &BigEntityMarkThread::messDocmentsMarkFinish, this, &DW_ControlcardManager::slotDocmentsMarkFinish,
            Qt::QueuedConnection);
    connect(t, &BigEntityMarkThread::messHighlightBatch, this, [host](int i) { host()->highlightBatch(i); },
            Qt::QueuedConnection);
    connect(t, &BigEntityMarkThread::notifyDocUpdate, this, [host] { host()->notifyDocUpdate(); },
            Qt::QueuedConnection);
    connect(t, &BigEntityMarkThread::messHideWorkDlg, this, &DW_ControlcardManager::hideWorkingDlg,
            Qt::QueuedConnection);
    connect(t, &BigEntityMarkThread::batchMarkFinished, this, &DW_ControlcardManager::slotBatchMarkFinished,
            Qt::QueuedConnection);
    connect(t, &BigEntityMarkThread::messSafetyDoorOpen, this, &DW_ControlcardManager::slotSafetyDoorOpen,
            Qt::QueuedConnection);

    m_processThread = new MarkProcessThread;
    MarkProcessThread* m = m_processThread;
    connect(m, &MarkProcessThread::messWorkingDlgShowContent, this,
            [host](int kind, QString text) { host()->showWorkingContent(kind, text); }, Qt::QueuedConnection);
    connect(m, &MarkProcessThread::messDocmentsMarkFinish, this, &DW_ControlcardManager::slotDocmentsMarkFinish,
            Qt::QueuedConnection);
    connect(m, &MarkProcessThread::messHighlightBatch, this, [host](int i) { host()->highlightBatch(i); },
            Qt::QueuedConnection);
    connect(m, &MarkProcessThread::messHideWorkDlg, this, &DW_ControlcardManager::hideWorkingDlg,
            Qt::QueuedConnection);
}

void DW_ControlcardManager::createStateTimers() {
    // Each timer is created once, parented to the manager, and left stopped.
    if (!mstBufferStateTimer) {
        mstBufferStateTimer = new QTimer(this);
        connect(mstBufferStateTimer, &QTimer::timeout, this, &DW_ControlcardManager::slotCheckMstBufferState);
    }
    if (!axisStateTimer) {
        axisStateTimer = new QTimer(this);
        connect(axisStateTimer, &QTimer::timeout, this, &DW_ControlcardManager::slotCheckMstAxisState);
    }
}

void DW_ControlcardManager::connectIOStatSignals() {
    DW_IOStatThread* t = m_ioThread.get();
    // Dropping every earlier connection from the thread to this object keeps repeated calls from
    // connecting twice.
    disconnect(t, nullptr, this, nullptr);
    connect(t, &DW_IOStatThread::messStartMark, this, [this] { markCurrentDocument(); });
    connect(t, &DW_IOStatThread::messStopMark, this, &DW_ControlcardManager::slotStopMark);
    connect(t, &DW_IOStatThread::messRedlightPreview, this, &DW_ControlcardManager::startRedLightPreview);
    connect(t, &DW_IOStatThread::messJiguangqiAlert, this, &DW_ControlcardManager::showLaserAlert);
    connect(t, &DW_IOStatThread::messResetCounter, this, [] {
        // A counter reset while the port configuration dialog is open is ignored.
        if (ccHost()->isPortConfigDlgVisible())
            return;
        ccHost()->resetCurrentCount();
        if (auto* doc = dynamic_cast<DV_Document*>(ccHost()->currentDocument()))
            doc->setModified(true);
    });
    connect(t, &DW_IOStatThread::messResetSnnumber, this, &DW_ControlcardManager::messResetSnnumber);
    connect(t, &DW_IOStatThread::messLinkError, this, &DW_ControlcardManager::slotLinkErrorDlg);
}

bool DW_ControlcardManager::startIOStatThread() {
    connectIOStatSignals();
    if (!m_ioThread->isRunning())
        m_ioThread->start(QThread::InheritPriority);
    if (m_ioThread->isRunning())
        m_ioThread->featureMask |= 0x80u;
    return m_ioThread->isRunning();
}

void DW_ControlcardManager::releaseServos() {
    // Acts only with the card open and no board; each axis's servo enable is written as the
    // inverse of its servo flag.
    if (!YdkzMgr().isOpen() || VXCoreLib::instance().anyBoard())
        return;
    MSTParamPr& pr = MSTParamPr::instance();
    for (int i = 0; i < pr.axisCount(); ++i) {
        const MSTAxisParam& a = pr.axisParam(i);
        AXF_Set_Servo_Enable_Net(a.axiss, a.servo ? 0 : 1, uint16_t(a.station));
    }
}

bool DW_ControlcardManager::stopIOStatThread() {
    if (!m_ioThread->isRunning())
        return true;
    m_ioThread->requestInterruption();
    // On timeout the thread is left running and false is returned.
    if (!m_ioThread->wait(cancelJoinMs)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DW_ControlcardManager::stopIOStatThread: no end in %lu ms",
                                    cancelJoinMs);
        return false;
    }
    return true;
}

void DW_ControlcardManager::closeCard() {
    // The marking and status threads are stopped before the card connection is closed.
    cancelMarkThread();
    stopIOStatThread();
    YdkzMgr().close();
}

// ---- run state

bool DW_ControlcardManager::isBigEntityMarkRunning() const {
    return m_bigThread && m_bigThread->isRunning();
}

bool DW_ControlcardManager::isMarkRunning() const {
    return isBigEntityMarkRunning() || isMarkProcessRunning();
}

bool DW_ControlcardManager::isMarkProcessRunning() const {
    return m_processThread && m_processThread->isRunning();
}

bool DW_ControlcardManager::isMarkProcessContinuing() const {
    // True for an idle thread that was not interrupted; the thread need not be running.
    return m_processThread && !m_processThread->interrupted();
}

bool DW_ControlcardManager::isBigEntityMarkContinuing() const {
    return m_bigThread && !m_bigThread->interrupted();
}

// ---- polls

void DW_ControlcardManager::slotCheckMstBufferState() {
    if (DW_LaserManager::Instance().isDeviceFree()) {
        // Emits on every poll while the device is free, not just once.
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "emit mstbufferReady!");
        emit mstBufferReady();
    }
}

void DW_ControlcardManager::slotCheckMstAxisState() {
    YdkzApi api(-1);
    // state starts at -1, which counts as ready in both branches below.
    int state = -1;
    if (api.isZeroHard()) {
        api.sportsZeroState(state);
        if (state != 32)
            emit mstAxisReady();
    } else {
        api.getAxisState(state);
        if (state != 1)
            emit mstAxisReady();
    }
}

void DW_ControlcardManager::slotBatchMarkFinished() {
    cancelMarkThread();
}

// ---- link loss

void DW_ControlcardManager::slotLinkErrorDlg() {
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "DW_ControlcardManager::slotLinkErrorDlg %d",
                                int(linkErrorShown));
    // linkErrorShown is true only during the notice call, so a call made meanwhile returns here.
    if (linkErrorShown)
        return;
    if (VXCoreLib::instance().anyBoard()) {
        VXCoreLib::instance().disconnectCard();
        // All four: a board model left set would keep the program on a board that is gone.
        VXCoreLib::instance().clearBoardFlags();
    }
    DW_MarkingHost* host = ccHost();
    // An open working dialog means a mark may be running: it is cancelled and the dialog accepted
    // before the notice.
    if (host->isWorkingDlgVisible()) {
        cancelMarkThread();
        host->acceptWorkingDlg();
    }
    linkErrorShown = true;
    host->notice(DW_MarkingHost::Icon::Warning, QString(),
                 tr("Card disconnected, please check the connection status of the control card!!"));
    linkErrorShown = false;
}

// ---- input and output debugging

bool DW_ControlcardManager::setInputDebug(bool on) {
    if (!m_ioThread->isRunning())
        return false;
    // Turning debugging on clears the six low bits of featureMask, turning it off sets them; with
    // the IO thread stopped nothing changes and false is returned.
    if (on)
        m_ioThread->featureMask &= ~0x3Fu;
    else
        m_ioThread->featureMask |= 0x3Fu;
    return true;
}

bool DW_ControlcardManager::setOutputDebug(bool on) {
    // Uses the same six bits as input debugging.
    return setInputDebug(on);
}

// ---- remote point preview

bool DW_ControlcardManager::handlePPRVCommand(DV_Document* document, const DV_Vector& point) {
    // With a document given, returns true whatever the card calls return.
    if (!document)
        return false;
    DW_LaserManager& lm = DW_LaserManager::Instance();
    lm.setPens(document->getLaserParams());
    // Any running mark is cancelled and the buffer is stopped and reopened before the point is
    // queued.
    cancelMarkThread();
    const bool board = VXCoreLib::instance().anyBoard();
    if (board) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "handlePPRVCommand::VXCORELIB.stopBuffer()");
        VXCoreLib::instance().stopBuffer();
        VXCoreLib::instance().startBuffer(false);
    } else {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Stop_Net(0);
        AXF_Marking_Buffer_Open_Net(0);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_Close_Net(0);");
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_Stop_Net(0);");
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_Open_Net(0);");
    }
    // The point is corrected with freshly loaded correction parameters before it is turned into
    // the card's word units.
    lm.loadCorrectionParams();
    DV_Vector p(point.x, point.y);
    lm.correctPoint(p, false);
    const quint16 x = CorrectionParams::toBoardWord(p.x);
    const quint16 y = CorrectionParams::toBoardWord(p.y);
    if (board) {
        // The board call takes signed words, so the same bits are passed as int16_t.
        VXCoreLib::instance().markXY2(1, int16_t(x), int16_t(y), 1000);
        VXCoreLib::instance().closeBuffer(false);
    } else {
        AXF_Marking_Buffer_2DW_XYZ_Net(1, x, y, 1000, 0);
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Start_Net(0);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_Close_Net(0);");
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_Start_Net(0);");
    }
    return true;
}

void DW_ControlcardManager::stopKeepShow() {
    // The process thread is stopped only in run mode 2; the big-entity thread whenever it runs.
    // Each wait is bounded by cancelJoinMs.
    if (isMarkProcessRunning() && m_processThread->runMode() == 2) {
        m_processThread->cancel();
        m_processThread->wait(cancelJoinMs);
    }
    if (isBigEntityMarkRunning()) {
        m_bigThread->cancel();
        m_bigThread->wait(cancelJoinMs);
    }
}

void DW_ControlcardManager::showLaserAlert(int type) {
    // alertShown blocks a second alert during the notice call; a type other than 1 or 2 shows
    // empty text.
    if (alertShown)
        return;
    QString text;
    if (type == 1)
        text = tr("Laser high temperature abnormal warning");
    else if (type == 2)
        text = tr("Laser MO abnormal warning");
    alertShown = true;
    ccHost()->notice(DW_MarkingHost::Icon::Question, tr("warning"), text);
    alertShown = false;
}
