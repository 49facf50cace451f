/*
 * Queues combined marking and axis-motion recipes as steps of a StateMonitor and runs them.
 * SportBuffer drives one axis's buffered motion list, either on a 441-family laser board through
 * VXCoreLib or on the motion controller through the AXF_*_Net calls at the axis's station; the
 * card441 flag picks the path on every call. BufferExcuter keeps five such buffers and records
 * which opens it has queued, so a later close step matches each one. exec adds the last close and
 * runs the steps with laser and stop hooks. The queued lambdas hold pointers into m_axisBuffers
 * and m_monitor.
 */
#include "marking/control/bufferexcuter.h"

#include <QCoreApplication>
#include <QThread>

#include <cmath>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "marking/control/markingbuffer.h"
#include "marking/control/statemonitor.h"
#include "marking/control/ydkzapi.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/mstparampr.h"
#include "motion/core/ydkzmgr.h"

namespace {

void sbLog(const char* text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s", text);
}

bool sbOnBoard() {
    return VXCoreLib::instance().card441;
}

int sbReport(int code, const char* text) {
    return MSTParamPr::instance().reportResult(code, "%s", text);
}

// A negative axis number means the motion manager's current axis, read at the moment of the call:
// -1 becomes currentAxis(), while 2 stays 2.
int sbResolve(int axis) {
    return axis < 0 ? MSTParamPr::instance().currentAxis() : axis;
}

} // namespace

// ---- SportBuffer

SportBuffer::SportBuffer(int a) : axis(sbResolve(a)) {}

// Station, axis number and pulse factor are read from the axis record on every call, so edits to
// the record reach the next command.
int SportBuffer::station() const {
    return MSTParamPr::instance().axisParam(axis).station;
}

quint16 SportBuffer::axisNumber() const {
    return MSTParamPr::instance().axisParam(axis).axiss;
}

double SportBuffer::pulseFactor() const {
    return MSTParamPr::instance().axisParam(axis).pulseFactor();
}

void SportBuffer::bufferOpen() {
    sbLog("SportBuffer::bufferOpen()");
    // open marks a buffer that a close step still has to end; the step queued by addCloseBuffers
    // tests it at run time.
    open = 1;
    if (sbOnBoard())
        VXCoreLib::instance().startBuffer(false);
    else
        sbReport(AXF_Buffer_Start_Net(0, uint16_t(station())), "AXF_Buffer_Start_Net");
}

void SportBuffer::bufferClose() {
    sbLog("SportBuffer::bufferClose()");
    // On the board there is nothing to end, so only the controller gets an end call. The start and
    // end speeds are cleared, so the next list starts from 0 unless setStartEndSpeed is called
    // again.
    open = 0;
    if (!sbOnBoard())
        sbReport(AXF_Buffer_End_Net(0, uint16_t(station())), "AXF_Buffer_End_Net");
    startSpeed = 0.0;
    endSpeed = 0.0;
}

void SportBuffer::bufferStart() {
    sbLog("SportBuffer::bufferStart()");
    open = 0;
    // On the board the start is closeBuffer(false). On the controller it is an execute call with
    // MarkingBuffer's axis-exec flag passed as 1 or 0.
    if (sbOnBoard())
        VXCoreLib::instance().closeBuffer(false);
    else
        sbReport(AXF_Buffer_Execute_Net(0, MarkingBuffer::axisExecFlag() ? 1 : 0, uint16_t(station())),
                 "AXF_Buffer_Execute_Net");
}

void SportBuffer::closeStartWait(StateMonitor* monitor) {
    // The list is ended, then executed, then waited on. Without a monitor the moves run but
    // nothing waits for them.
    bufferClose();
    bufferStart();
    if (monitor)
        bufferWait(monitor);
}

void SportBuffer::bufferStop() {
    sbLog("SportBuffer::bufferStop()");
    open = 0;
    if (sbOnBoard()) {
        VXCoreLib::instance().stopBuffer();
        sbLog("SportBuffer::VXCORELIB.stopBuffer()");
    } else {
        sbReport(AXF_Buffer_Stop_Net(0, 0, uint16_t(station())), "AXF_Buffer_Stop_Net");
    }
    // After stopping the list on either path, the axis itself is also stopped through YdkzApi.
    YdkzApi(axis).sportsStop();
}

// Busy while the list still runs (the board list not reported free, or controller buffer state
// 29), or, once it has finished, while the axis reports zero state 32. Both states start at 0, so
// a read that writes nothing counts as not busy. listFree only goes into the log.
bool SportBuffer::isBusy() {
    YdkzApi api(axis);
    auto homing = [&](bool listFree) {
        int state = 0;
        api.sportsZeroState(state);
        if (state == 32)
            return true;
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "sportsZeroState free! isfree:%d state:%d", int(listFree),
                                    state);
        return false;
    };
    if (sbOnBoard()) {
        if (!VXCoreLib::instance().getBufferListStat())
            return true;
        return homing(true);
    }
    int16_t state = 0, segment = 0;
    AXF_Buffer_Get_State_Net(0, &state, &segment, uint16_t(station()));
    if (state == 29)
        return true;
    return homing(false);
}

// Polls isBusy every 1 ms with no timeout; the board path first pauses 10 ms. A stop request from
// the monitor stops the buffer and the axis and ends the wait. Either way the result is 0.
int SportBuffer::bufferWait(StateMonitor* monitor) {
    if (!monitor)
        return -1;
    sbLog("SportBuffer::bufferWait begin");
    sbReport(0, "wait axis exec");
    if (sbOnBoard())
        QThread::msleep(10);
    while (isBusy()) {
        if (monitor->isStopRequested()) {
            bufferStop();
            break;
        }
        QThread::msleep(1);
    }
    sbLog("SportBuffer::bufferWait end");
    return 0;
}

void SportBuffer::bufferSetSpeed(double speed) {
    // A positive speed is scaled to pulses; 0 or less uses the record's pointTarget unscaled. The
    // other two profile values are 50 and 2500 times v: speed 20 with pulse factor 1000 gives v
    // 20000, then 1,000,000 and 50,000,000. The stored start and end speeds, already in pulses, go
    // in unchanged. The board takes the same profile in three calls, as floats.
    const double v = speed <= 0.0 ? MSTParamPr::instance().axisParam(axis).pointTarget : speed * pulseFactor();
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "bufferSetSpeed:: axis:%d speed:%lf", axis, v);
    if (sbOnBoard()) {
        VXCoreLib& b = VXCoreLib::instance();
        b.setAxisProfile14Buffer(axisNumber(), float(startSpeed), float(v));
        b.setAxisProfile24Buffer(axisNumber(), float(50.0 * v), float(2500.0 * v));
        b.setAxisProfile34Buffer(axisNumber(), float(endSpeed), 0);
    } else {
        sbReport(AXF_Buffer_Set_Profile_Net(0, startSpeed, v, 50.0 * v, 2500.0 * v, endSpeed, 0, uint16_t(station())),
                 "AXF_Buffer_Set_Profile_Net");
    }
}

void SportBuffer::addMove(double position, bool relative) {
    // The conversion to pulses truncates toward zero: 12.3456 units at 1000 pulses per unit give
    // 12345 pulses. Mode 0 is relative and 1 is absolute.
    const int32_t target = int32_t(position * pulseFactor());
    const uint16_t mode = relative ? 0 : 1;
    if (sbOnBoard())
        VXCoreLib::instance().axisUniaxialMove4Buffer(axisNumber(), target, mode, 1);
    else
        sbReport(AXF_Buffer_Uniaxial_Net(0, axisNumber(), target, mode, uint16_t(station())),
                 "AXF_Buffer_Uniaxial_Net");
}

void SportBuffer::addLine3(const DV_Vector& point, bool relative) {
    // Axis records 0, 1 and 2 supply the axis numbers and scales for x, y and z, whatever this
    // buffer's own axis is; only the station comes from this buffer.
    MSTParamPr& pr = MSTParamPr::instance();
    const double values[3] = {point.x, point.y, point.z};
    uint16_t axes[3];
    int32_t targets[3];
    for (int i = 0; i < 3; ++i) {
        const MSTAxisParam& a = pr.axisParam(i);
        axes[i] = a.axiss;
        targets[i] = int32_t(values[i] * a.pulseFactor());
    }
    // The laser board has no three-axis line of its own: the moves stay on the controller.
    sbReport(AXF_Buffer_Line3_Net(0, axes, targets, relative ? 0 : 1, uint16_t(station())), "AXF_Buffer_Line3_Net");
}

// Stored in pulses per second for the next bufferSetSpeed; bufferClose clears them.
void SportBuffer::setStartEndSpeed(double start, double end) {
    startSpeed = start * pulseFactor();
    endSpeed = end * pulseFactor();
}

// ---- BufferExcuter

BufferExcuter::BufferExcuter(QObject* parent) : BaseExcuter(parent) {}

// Slots 0 to 4 map to themselves. Any other value, negative or above 4, falls into slot 4, which
// is also the current slot before any axis is selected.
int BufferExcuter::slotOf(int axis) {
    return axis >= 0 && axis <= 4 ? axis : 4;
}

SportBuffer& BufferExcuter::axisBuffer(int slot) {
    return m_axisBuffers[size_t(slotOf(slot))];
}

bool BufferExcuter::reset() {
    // While the monitor runs, nothing is cleared and the result is false. Otherwise all
    // queued-open state is forgotten and the current slot returns to 4 before the base reset.
    if (isMonitorRunning())
        return false;
    m_markingOpenAdded = m_axisOpenAdded = m_laserPrepared = m_axisUsed = false;
    m_currentAxisBuffer = 4;
    for (SportBuffer& b : m_axisBuffers) {
        b.open = 0;
        b.startSpeed = b.endSpeed = 0.0;
    }
    return BaseExcuter::reset();
}

// Queues at most one open step for the marking list and one for the axis buffers until
// addCloseBuffers clears the flag. The axis flag is shared by all slots, so after a close only the
// first slot passed is opened.
void BufferExcuter::addOpenBuffer(int n) {
    if (n == -1) {
        if (!m_markingOpenAdded) {
            m_monitor.addStep([] {
                MarkingBuffer::bufferOpen();
                return true;
            });
            m_markingOpenAdded = true;
        }
        return;
    }
    if (!m_axisOpenAdded) {
        SportBuffer* b = &axisBuffer(n);
        m_monitor.addStep([b] {
            b->bufferOpen();
            return true;
        });
        m_axisOpenAdded = true;
    }
}

void BufferExcuter::addCloseBuffers() {
    // The slot is fixed when the step is added, not when it runs. With both lists open, the axis
    // buffer is ended and started only if its open flag is still set at run time. Then the marking
    // list runs through bufferCombieOp, and finally the axis buffer is waited for. Clearing the
    // flags makes the next add open fresh lists.
    SportBuffer* b = &axisBuffer(m_currentAxisBuffer);
    StateMonitor* monitor = &m_monitor;
    if (m_markingOpenAdded && m_axisOpenAdded) {
        m_monitor.addStep([b, monitor] {
            if (b->open) {
                b->bufferClose();
                b->bufferStart();
            }
            MarkingBuffer::bufferCombieOp(true, monitor);
            b->bufferWait(monitor);
            return true;
        });
        m_markingOpenAdded = m_axisOpenAdded = false;
    } else if (m_markingOpenAdded) {
        m_monitor.addStep([monitor] {
            MarkingBuffer::bufferCombieOp(true, monitor);
            return true;
        });
        m_markingOpenAdded = false;
    } else if (m_axisOpenAdded) {
        m_monitor.addStep([b, monitor] {
            b->closeStartWait(monitor);
            return true;
        });
        m_axisOpenAdded = false;
    }
}

void BufferExcuter::selectAxisBuffer(int slot, bool force) {
    const int wanted = slotOf(slot);
    // The open axis buffer is kept while moves go on for the same slot; another slot (or a
    // forced switch) closes what the recipe opened first.
    if (!force && wanted == m_currentAxisBuffer) {
        m_axisUsed = true;
        addOpenBuffer(wanted);
        return;
    }
    addCloseBuffers();
    m_currentAxisBuffer = wanted;
    m_axisUsed = true;
    addOpenBuffer(wanted);
}

void BufferExcuter::addLaserPrepare(bool close) {
    // With close set, lists queued open so far are closed before the marking list is opened.
    if (close)
        addCloseBuffers();
    m_laserPrepared = true;
    addOpenBuffer(-1);
}

bool BufferExcuter::addMarkPoints(int pen, const std::vector<PointPath>& batches, bool close, int stride,
                                  double powerScale) {
    // An empty batch list queues nothing, not even the close, and returns false; otherwise the
    // result is addPointBatch's.
    if (batches.empty())
        return false;
    if (close)
        addCloseBuffers();
    m_laserPrepared = true;
    addOpenBuffer(-1);
    return addPointBatch(pen, batches, stride, powerScale);
}

bool BufferExcuter::addAxisSingle(double speed, int axis, const std::vector<double>& positions, bool force,
                                  bool relative) {
    axis = sbResolve(axis);
    // On a 441 board nothing is queued: the marking list is opened, and the speed and moves are
    // sent at once, with force playing no part. On the controller the moves become a step, with
    // positions copied into the lambda.
    if (VXCoreLib::instance().card441) {
        // The board takes the moves into its list at once.
        MarkingBuffer::bufferOpen();
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "addAxisSingle speed:%lf pos:%lf", speed,
                                    positions.empty() ? 0.0 : positions.front());
        SportBuffer& b = axisBuffer(axis);
        b.bufferSetSpeed(speed);
        for (double p : positions)
            b.addMove(p, relative);
        return true;
    }
    selectAxisBuffer(axis, force);
    SportBuffer* b = &axisBuffer(axis);
    m_monitor.addStep([b, speed, positions, relative] {
        b->bufferSetSpeed(speed);
        for (double p : positions)
            b->addMove(p, relative);
        return true;
    });
    return true;
}

void BufferExcuter::addZero(int axis) {
    m_axisUsed = true;
    axis = sbResolve(axis);
    const MSTAxisParam& a = MSTParamPr::instance().axisParam(axis);
    // A hard-homing axis queues the device's homing. Any other axis gets a forced relative move of
    // 0 at speed zeroHigh / pulseFactor, which bufferSetSpeed scales back to zeroHigh pulses:
    // zeroHigh 5000 with factor 100 gives speed 50 and v 5000.
    if (a.zeroHard) {
        m_monitor.addStep([axis] {
            YdkzApi(axis).sportsStartZero();
            return true;
        });
        return;
    }
    addAxisSingle(a.zeroHigh / a.pulseFactor(), axis, {0.0}, true, true);
}

void BufferExcuter::addZeroWait() {
    // The report and the begin log happen when the step is queued; the end log happens when it
    // runs.
    sbReport(0, "wait zero exec");
    sbLog("addZeroWait begin");
    StateMonitor* monitor = &m_monitor;
    m_monitor.addStep([monitor] {
        // Each of at most the first five axes is polled in turn every 1 ms until its zero state
        // leaves 32. After a stop request the remaining axes are skipped, since the while test
        // then fails at once.
        const int axes = std::min(5, MSTParamPr::instance().axisCount());
        for (int i = 0; i < axes; ++i) {
            YdkzApi api(i);
            int state = 32;
            while (!monitor->isStopRequested()) {
                api.sportsZeroState(state);
                if (state != 32)
                    break;
                QThread::msleep(1);
            }
        }
        sbLog("addZeroWait end");
        return true;
    });
}

bool BufferExcuter::addPathMoves(double speed, const std::vector<DV_Vector>& points, bool force, bool relative) {
    // Path moves always use slot 0. It is closed and reopened when forced, or when the current
    // slot's axis station is not 1.
    if (force || MSTParamPr::instance().axisParam(axisBuffer(m_currentAxisBuffer).axis).station != 1) {
        addCloseBuffers();
        m_currentAxisBuffer = 0;
    }
    m_axisUsed = true;
    addOpenBuffer(0);
    SportBuffer* b = &axisBuffer(0);
    m_monitor.addStep([b, speed, points, relative] {
        b->bufferSetSpeed(speed);
        for (const DV_Vector& p : points)
            b->addLine3(p, relative);
        return true;
    });
    return true;
}

bool BufferExcuter::exec(bool keepPower, bool wait, bool noHooks) {
    // A second exec while the steps run does nothing and reports true. Otherwise every queued open
    // is closed first.
    if (isMonitorRunning())
        return true;
    addCloseBuffers();
    if (noHooks)
        return execSteps(1, keepPower, wait);
    // laser and axes are copied now, so the hooks act on what was queued up to this exec. If
    // marking was queued, the laser is prepared before the steps. After them, if axes were used,
    // an extern card kind below 2 stops only slot 4 and any other kind stops all five buffers;
    // then the laser preparation is undone.
    const bool laser = m_laserPrepared;
    const bool axes = m_axisUsed;
    auto start = [this, laser] {
        if (laser)
            prepareMo(true);
        return true;
    };
    auto finish = [this, laser, axes] {
        if (axes) {
            if (YdkzMgr().externCardKind() < 2) {
                axisBuffer(4).bufferStop();
            } else {
                for (SportBuffer& b : m_axisBuffers)
                    b.bufferStop();
            }
        }
        if (laser)
            prepareMo(false);
        return true;
    };
    return execSteps(1, keepPower, wait, start, finish);
}

int BufferExcuter::axisStopWait() {
    // Polls slot 0 every 50 ms, processing events for up to 10 ms before and after each test. It
    // returns 0 both when the axis goes idle and when a stop request ends the wait.
    while (!m_monitor.isStopRequested()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(50);
        if (!axisBuffer(0).isBusy()) {
            sbLog("axisStopWait isAxisFinished yes");
            return 0;
        }
        sbLog("axisStopWait isAxisFinished no");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return 0;
}

bool BufferExcuter::isAxisIdle() {
    // Only slot 0 is checked, the slot that path moves use.
    return !axisBuffer(0).isBusy();
}

AxisVX44XRunThread::~AxisVX44XRunThread() {
    // run has no event loop, so quit() does not cut it short; wait() holds destruction until
    // closeBuffer has returned.
    quit();
    wait();
}

void AxisVX44XRunThread::run() {
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "AxisVX44XRunThread::run begin");
    // flag is read once here, so it must be set before start().
    VXCoreLib::instance().closeBuffer(flag);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "AxisVX44XRunThread::run end");
}
