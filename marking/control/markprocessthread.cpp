/*
 * Runs one marking or red-light job on a worker thread, chosen by the mode passed to startRun and
 * read again on each turn of run. Jobs walk DW_LaserManager's mark points in segments cut at
 * controlPointIndexs. After a segment, the control point that ends it can wait for an input edge,
 * set an output or move one or two axes. Every wait loop polls interrupted(), which combines the
 * cancel flag with Qt's interruption request. Device state is read from the laser board when one
 * is listed, otherwise from the motion controller.
 */
#include "marking/control/markprocessthread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariant>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_devicelist.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_markrun.h"
#include "marking/control/ydkzapi.h"
#include "marking/corelib/vxcorelib.h"

namespace {

void mpLog(const char* text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s", text);
}

} // namespace

MarkProcessThread::MarkProcessThread(QObject* parent) : QThread(parent) {
    // Gives the worker a fixed object name.
    setObjectName(QStringLiteral("markProcessThread"));
}

MarkProcessThread::~MarkProcessThread() {
    // Blocks until run returns, so a long job delays destruction until it next polls
    // interrupted().
    cancel();
    wait();
}

void MarkProcessThread::startRun(int mode) {
    // The mode is stored before start. If the thread is already running, start does nothing, but
    // run picks up the new mode on its next turn.
    m_runMode = mode;
    m_cancelled = false;
    start(QThread::TimeCriticalPriority);
}

void MarkProcessThread::cancel() {
    m_cancelled = true;
    requestInterruption();
}

bool MarkProcessThread::interrupted() const {
    return m_cancelled.load() || isInterruptionRequested();
}

// Returns true when the device is free. It returns false on cancellation, or when a board's link
// drops, since such a board never reports its list done. Polls every 1 ms.
bool MarkProcessThread::waitDeviceFree() {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    while (!interrupted()) {
        if (lm.isDeviceFree())
            return true;
        // A board that no longer answers never reports its list done.
        if (DW_DeviceList::board() && !VXCoreLib::instance().getLinkState())
            return false;
        msleep(1);
    }
    return false;
}

void MarkProcessThread::waitMarkFinishStat() {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    while (!interrupted()) {
        if (DW_DeviceList::board()) {
            if (VXCoreLib::instance().getBufferListStat()) {
                uint64_t ms = 0;
                // If the board's cost time cannot be read, ms stays 0 and the elapsed time of the
                // mark timer is used instead.
                if (VXCoreLib::instance().getMarkCostTime(&ms) == 0)
                    lm.markCostMs = qint64(ms);
                if (ms == 0)
                    lm.markCostMs = lm.markElapsedMs();
                lm.invalidateMarkTimer();
                DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "finish mark time cost1 %ldms",
                                            long(lm.markCostMs.load()));
                emit messHideWorkDlg();
                return;
            }
            // A lost link returns without emitting messHideWorkDlg.
            if (!VXCoreLib::instance().getLinkState())
                return;
        } else {
            int16_t state = 1, xy2 = 0;
            AXF_Marking_Buffer_Get_State_Net(&state, 0);
            AXF_Marking_Get_XY2_State_Net(&xy2, 0);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "Buffer_State:%d", int(state));
            // The controller reports a finished list as state 0 and has no cost time, so the
            // elapsed time is used.
            if (state == 0) {
                lm.markCostMs = lm.markElapsedMs();
                lm.invalidateMarkTimer();
                emit messHideWorkDlg();
                return;
            }
        }
        msleep(3);
    }
}

void MarkProcessThread::run() {
    execTimes = 0;
    while (!interrupted()) {
        const int mode = m_runMode;
        DW_LaserManager& lm = DW_LaserManager::Instance();
        const MarkRunOptions options = lm.markOptions();
        const bool board = DW_DeviceList::board();
        if (mode == 0 || mode == 3 || mode == 6 || mode == 8) {
            // Only mode 0 with two or more entries in intermittent or continuous mode goes round
            // again. The other marking modes end the thread after one pass.
            runMarkModes();
            if (!(mode == 0 && lm.controlPointIndexs.size() >= 2 &&
                  (options.markMode == DW_MarkMode::Intermittent || options.markMode == DW_MarkMode::Continuous)))
                return;
        } else if (mode == 1) {
            // Lets pending events run for up to 1000 ms before the red light starts.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
            lm.redlightPoints(0, lm.keepFlag());
            if (!lm.keepFlag())
                waitMarkFinishStat();
            return;
        } else if (mode == 2) {
            // The first call of a run passes true. On the controller a failed call resets the
            // count, so the next call is treated as a first one again. Mode 2 repeats until
            // cancelled.
            const bool ok = board ? lm.redlightKeepShowVX(execTimes == 0) : lm.redlightKeepShow(execTimes == 0);
            ++execTimes;
            if (!board) {
                DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "m_runMode == 2 execTimes:%d redlightKeepShow",
                                            execTimes);
                if (!ok)
                    execTimes = 0;
            }
            msleep(board ? 5 : 1);
        } else if (mode == 4) {
            // Mode 4 serves the first control point once and then shows the red light until
            // cancelled.
            handleControlpoint(0);
            waitDeviceFree();
            execTimes = 0;
            while (!interrupted()) {
                const bool ok = board ? lm.redlightKeepShowVX(execTimes == 0) : lm.redlightKeepShow(execTimes == 0);
                ++execTimes;
                if (!board && !ok)
                    execTimes = 0;
                msleep(board ? 10 : 1);
            }
            return;
        } else if (mode == 5) {
            const QList<int> entries = lm.controlPointIndexs;
            const int size = int(lm.getmarkpoints().size());
            // Out-of-range entries are skipped. One entry or a failed show ends the walk. After
            // the last entry that does not reach the final point, no control point is served. Mode
            // 5 then repeats from the start until cancelled.
            for (int i = 0; i < entries.size() && !interrupted(); ++i) {
                if (entries[i] >= size)
                    continue;
                const bool ok = lm.redlightPointsWithControl(entries[i], false);
                if (entries.size() == 1 || !ok)
                    break;
                if (i == entries.size() - 1 && entries[i] != size - 1)
                    continue;
                waitDeviceFree();
                lm.onCloseLaserPower();
                handleControlpoint(i);
            }
            mpLog("if(m_runMode == 5) quit");
            waitMarkFinishStat();
        } else {
            // Unknown modes idle in 10 ms steps until cancelled.
            msleep(10);
        }
    }
}

void MarkProcessThread::runMarkModes() {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    const int mode = m_runMode;
    const QList<int> entries = lm.controlPointIndexs;
    const int size = int(lm.getmarkpoints().size());
    // Modes 3, 6 and 8, or more than one entry, mark with control points.
    const bool haveControl = mode == 3 || mode == 6 || mode == 8 || entries.size() > 1;
    const MarkRunOptions options = lm.markOptions();
    const bool test = options.correctionMode != 0;
    const bool repeating = mode == 0 && entries.size() >= 2 &&
                           (options.markMode == DW_MarkMode::Intermittent || options.markMode == DW_MarkMode::Continuous);
    // Each segment ends where the next entry starts, and the last ends at the point count. Entries
    // {0, 5, 9} with 12 points pass 0..5, 5..9 and 9..12.
    auto segmentEnd = [&](int i) { return i + 1 < entries.size() ? entries[i + 1] : size; };
    if (repeating) {
        while (!interrupted()) {
            for (int i = 0; i < entries.size(); ++i) {
                // A device that never becomes free, because of cancellation or a lost link, ends
                // the repeating job.
                if (!waitDeviceFree())
                    return;
                if (entries[i] >= size) {
                    mpLog("MarkProcessThread:: controlPointIndexs.at(i) >= DW_LaserManager::Instance().getmarkpoints().size()");
                    continue;
                }
                const bool ok = lm.markPoints(entries[i], segmentEnd(i), haveControl, test);
                if (entries.size() == 1 || !ok)
                    break;
                handleControlpoint(i);
                if (interrupted())
                    return;
            }
            msleep(10);
        }
        return;
    }
    QElapsedTimer cost;
    cost.start();
    waitDeviceFree();
    bool ok = false;
    for (int i = 0; i < entries.size() && !interrupted(); ++i) {
        if (entries[i] >= size)
            continue;
        waitDeviceFree();
        ok = lm.markPoints(entries[i], segmentEnd(i), haveControl, test);
        if (!ok || entries.size() == 1)
            break;
        handleControlpoint(i);
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "MarkProcessThread: markPoints cost: %lld ret:%d m_runMode:%d= 0 quit",
                                static_cast<long long>(cost.elapsed()), int(ok), mode);
    // A board in intermittent or continuous mode returns without waiting for the list to finish.
    if (DW_DeviceList::board() &&
        (options.markMode == DW_MarkMode::Intermittent || options.markMode == DW_MarkMode::Continuous))
        return;
    // Mode 3 always waits and then signals the document finished. Other modes wait only when the
    // last segment marked and there were entries.
    if (mode == 3) {
        waitMarkFinishStat();
        emit messDocmentsMarkFinish();
    } else if (ok && entries.size() > 0) {
        waitMarkFinishStat();
    }
}

// Serves the control point at the end of segment a: the point just before the next entry, or the
// last point when entry a is the last point. Entries {0, 5, 9} with 12 points give 4 for a = 0 and
// 8 for a = 1. For a = 2 nothing is served, because 9 is not the last point.
void MarkProcessThread::handleControlpoint(int a) {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    const QList<int> entries = lm.controlPointIndexs;
    const int last = int(lm.getmarkpoints().size()) - 1;
    if (a < 0 || a >= entries.size())
        return;
    if (a == entries.size() - 1 && entries[a] != last)
        return;
    int c = 0;
    if (entries[a] == last)
        c = entries[a];
    else if (a + 1 < entries.size())
        c = entries[a + 1] - 1;
    if (!waitDeviceFree()) {
        mpLog("MarkProcessThread::if(isInterruptionRequested()) 6");
        return;
    }
    if (c < 0 || c > last)
        return;
    const auto it = lm.controlPoints().find(c);
    // A mark point with no stored control point is handled with a default-constructed one.
    const ControlPoint cp = it != lm.controlPoints().end() ? it->second : ControlPoint();
    switch (lm.getmarkpoints()[size_t(c)].type) {
    case MarkPoint::Input:
        handleInputIO(cp);
        break;
    case MarkPoint::Output:
        handleOutputIO(cp);
        break;
    case MarkPoint::Axis:
        handleAxisYDKZ(cp);
        break;
    case MarkPoint::AxisXY:
        handleAxisXYYDKZ(cp);
        break;
    default:
        break;
    }
}

void MarkProcessThread::handleInputIO(const ControlPoint& c) {
    // Only ports 1 to 5 are served. Port 5 shows the message and returns at once, without waiting.
    if (c.port < 1 || c.port > 5)
        return;
    emit messWorkingDlgShowContent(3, c.text);
    bool havePrevious = false;
    int previous = 0;
    while (!interrupted()) {
        if (c.port == 5)
            break;
        int bit = 0;
        if (DW_DeviceList::board()) {
            uint16_t word = 0;
            if (VXCoreLib::instance().readInputIOPort(&word) != 0) {
                mpLog("readInputIOPort error");
                msleep(10);
                // A failed read retries after 10 ms and keeps the earlier sample.
                continue;
            }
            bit = (word >> (c.port - 1)) & 1;
        } else {
            uint32_t in = 0, in2 = 0;
            if (AXF_Get_Input_Net(&in, &in2, 0) != 0) {
                msleep(10);
                continue;
            }
            bit = int((in >> (c.port - 1)) & 1u);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                        "getPortTriggleStat: portnum: %d modeindex: %d Bit_Input_Logic: %d ret:%d",
                                        int(c.port), int(c.modeIndex) + 2, bit, 0);
        }
        // Mode 0 waits for a rising edge (0 then 1) and mode 1 for a falling one. A level already
        // present at the first read does not count.
        if (havePrevious && ((c.modeIndex == 0 && previous == 0 && bit == 1) ||
                             (c.modeIndex == 1 && previous == 1 && bit == 0)))
            break;
        previous = bit;
        havePrevious = true;
        msleep(10);
    }
    // A cancelled wait leaves the dialog content shown.
    if (interrupted()) {
        mpLog("handleInputIO::if(isInterruptionRequested()) 7");
        return;
    }
    emit messWorkingDlgShowContent(0, QString());
}

void MarkProcessThread::handleOutputIO(const ControlPoint& c) {
    if (c.port == 0)
        return;
    const uint16_t bit = uint16_t(c.port - 1);
    // A negative level becomes a 0 ms time.
    const uint16_t t = uint16_t(std::max<int>(c.level, 0));
    const bool board = DW_DeviceList::board();
    VXCoreLib& b = VXCoreLib::instance();
    switch (c.modeIndex) {
    case 0:
        // The board and the controller are given opposite bit values for the same mode.
        board ? b.writeOutputIOBitPort(bit, 1) : AXF_Set_Output_Bit_Net(bit, 0, 0);
        return;
    case 1:
        board ? b.writeOutputIOBitPort(bit, 0) : AXF_Set_Output_Bit_Net(bit, 1, 0);
        return;
    case 2:
        board ? b.writeOutputIOBitTime(bit, 1, t) : AXF_Set_Output_Time_Bit_Net(bit, 0, t, 0);
        break;
    case 3:
        board ? b.writeOutputIOBitTime(bit, 0, t) : AXF_Set_Output_Time_Bit_Net(bit, 1, t, 0);
        break;
    default:
        return;
    }
    // Timed modes wait about their time in 1 ms steps, stopping early on cancel. Modes 0 and 1
    // have returned already.
    for (int i = 0; i < t && !interrupted(); ++i)
        msleep(1);
}

void MarkProcessThread::handleAxisYDKZ(const ControlPoint& c) {
    YdkzApi api{c.axis};
    // With byHome and a hardware zero, waits for the zero state to leave 32; otherwise for the
    // axis state to leave 1. Polls every 100 ms and returns false only when cancelled.
    auto idle = [&](bool byHome) {
        while (!interrupted()) {
            int state = -1;
            if (byHome && api.isZeroHard()) {
                api.sportsZeroState(state);
                if (state != 32)
                    return true;
            } else {
                api.getAxisState(state);
                if (state != 1)
                    return true;
            }
            msleep(100);
        }
        return false;
    };
    if (!idle(true)) {
        mpLog("handleAxisYDKZ::if(isInterruptionRequested()) 8");
        return;
    }
    if (c.motionType == 0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "handleAxisYDKZ:: ydkzapi.axisSetCurrentPos(0) ret=%d",
                                    api.axisSetCurrentPos(0));
    } else if (c.motionType == 1) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "handleAxisYDKZ:: ydkzapi.sportsStartZero() ret=%d",
                                    api.sportsStartZero());
        idle(true);
    } else if (c.motionType == 2) {
        // A negative level emits no highlight.
        if (c.level >= 0)
            emit messHighlightBatch(c.level);
        // A move mode other than 1 passes true as the second argument.
        api.sportsPointStart(c.position1, c.moveMode != 1);
        if (idle(false))
            msleep(100);
    }
    if (interrupted())
        mpLog("handleAxisYDKZ::if(isInterruptionRequested()) 9");
}

void MarkProcessThread::handleAxisXYYDKZ(const ControlPoint& c) {
    YdkzApi ax(0), ay(1);
    auto idle = [&](YdkzApi& api, bool byHome) {
        while (!interrupted()) {
            int state = -1;
            if (byHome && api.isZeroHard()) {
                api.sportsZeroState(state);
                if (state != 32)
                    return true;
            } else {
                api.getAxisState(state);
                if (state != 1)
                    return true;
            }
            msleep(100);
        }
        return false;
    };
    if (!idle(ax, true) || !idle(ay, true)) {
        mpLog("handleAxisXYYDKZ::if(isInterruptionRequested()) 8");
        return;
    }
    if (c.motionType == 0) {
        ax.axisSetCurrentPos(0);
        ay.axisSetCurrentPos(0);
    } else if (c.motionType == 1) {
        // Both axes start homing before either is waited for. The y wait is skipped if the x wait
        // was cancelled.
        ax.sportsStartZero();
        ay.sportsStartZero();
        if (idle(ax, true))
            idle(ay, true);
    } else if (c.motionType == 2) {
        if (c.level >= 0)
            emit messHighlightBatch(c.level);
        ax.sportsPointStart(c.position1, c.moveMode != 1);
        ay.sportsPointStart(c.position2, c.moveMode != 1);
        if (idle(ax, false) && idle(ay, false))
            msleep(100);
    }
    if (interrupted())
        mpLog("handleAxisXYYDKZ::if(isInterruptionRequested()) 9");
}
