// The IO-control and axis steps of the big-entity mark thread. Each waits until the list sent
// before it has run, then acts on the device directly. A stop request ends a wait only while
// the running dialog is hidden (a production cycle keeps it shown between its steps); the
// manager's cancel ends every wait whatever the dialog shows.

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "marking/control/bigentitymarkthread.h"
#include "marking/control/dw_devicelist.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_markinghost.h"
#include "marking/control/ydkzapi.h"
#include "marking/corelib/vxcorelib.h"

namespace {

VXCoreLib& bsBoard() {
    return VXCoreLib::instance();
}

} // namespace

// The cancel flag is tested first, so it ends a wait even while the dialog is shown. The dialog's
// visibility is read again on every call, so hiding it during a step lets a pending stop request
// act at the next poll.
bool BigEntityMarkThread::stepInterrupted() const {
    if (m_cancelled.load())
        return true;
    return isInterruptionRequested() && !DW_MarkingHost::installed()->isWorkingDlgVisible();
}

// Polls every 100 ms and returns true once isListIdle reports the list done, logging doneText. It
// returns false on an interruption or, with a board attached, a lost link. The idle test comes
// after the sleep, so even a list that is already idle costs one 100 ms pause. withEvents keeps
// the caller's event queue moving between polls. Every caller treats false as "skip this step" and
// still returns true, so the recipe moves on.
bool BigEntityMarkThread::waitListIdle(const char* doneText, bool withEvents) {
    for (;;) {
        if (stepInterrupted())
            return false;
        if (withEvents)
            QCoreApplication::processEvents();
        msleep(100);
        if (isListIdle()) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s", doneText);
            return true;
        }
        // A board that no longer answers never reports its list done.
        if (DW_DeviceList::board() && !bsBoard().getLinkState()) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s: link lost", doneText);
            return false;
        }
    }
}

// handle must point to a YdkzApi. The axis counts as busy while a hard-homing axis reports zero
// state 32, or while any other axis reports axis state 1; any other value ends the wait with true.
// state starts at -1, so a read that leaves it unchanged also ends the wait. There is no timeout:
// only stepInterrupted stops it, and then it returns false.
bool BigEntityMarkThread::waitAxisStill(void* handle, bool withEvents) {
    YdkzApi& api = *static_cast<YdkzApi*>(handle);
    for (;;) {
        if (stepInterrupted())
            return false;
        if (withEvents)
            QCoreApplication::processEvents();
        msleep(100);
        int state = -1;
        if (api.isZeroHard()) {
            api.sportsZeroState(state);
            if (state != 32)
                return true;
        } else {
            api.getAxisState(state);
            if (state != 1)
                return true;
        }
    }
}

bool BigEntityMarkThread::handleInputIO(quint8 port, quint16 level, quint8 mode, const QString& text) {
    Q_UNUSED(level);
    // Input ports are numbered from 1: 1 to 9 on an 884 board, 1 to 5 otherwise. Port 0 or a
    // higher number skips the step and reports success.
    const int highest = bsBoard().card884 ? 9 : 5;
    if (port == 0 || port > highest)
        return true;
    if (!waitListIdle("BigEntityMarkThread::handleInputIO pre mark over", false))
        return true;
    // Content 3 shows the step's text while the thread waits for the edge. Content 0 at the end
    // clears it on every exit past this point, whether interrupted or not.
    emit messWorkingDlgShowContent(3, text);
    bool havePrevious = false;
    int previous = 0;
    for (;;) {
        if (stepInterrupted())
            break;
        if (port == highest)
            break;
        int bit = 0;
        bool read = false;
        if (DW_DeviceList::board()) {
            uint16_t word = 77;
            bsBoard().readInputIOPort(&word);
            // Bit port-1 of the input word is this port's level: with word 0b0100 and port 3, the
            // shift by 2 gives 1.
            bit = (word >> (port - 1)) & 1;
            read = true;
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                        "VXSDKMANAGER:: portnum: %d modeindex: %d Bit_Input_Logic: %d "
                                        "pre_Bit_Input_Logic:%d",
                                        int(port), int(mode) + 2, bit, previous);
        } else {
            uint32_t in = 0, in2 = 0;
            // Only a call that returns 0 counts as a reading. A failed one leaves previous
            // untouched, so the next good reading is compared with the last good one.
            if (AXF_Get_Input_Net(&in, &in2, 0) == 0) {
                bit = int((in >> (port - 1)) & 1u);
                read = true;
            }
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                        "getPortTriggleStat: portnum: %d modeindex: %d Bit_Input_Logic: %d ret:%d",
                                        int(port), int(mode) + 2, bit, 0);
        }
        if (read) {
            // The first good reading only seeds previous, so a level already present when the wait
            // starts never counts. Mode 0 waits for a rise (0 then 1) and mode 1 for a fall (1
            // then 0). Any other mode never matches, and the loop runs until interrupted.
            const bool edge = havePrevious && ((mode == 0 && previous == 0 && bit == 1) ||
                                               (mode == 1 && previous == 1 && bit == 0));
            if (edge)
                break;
            previous = bit;
            havePrevious = true;
        }
        msleep(10);
    }
    emit messWorkingDlgShowContent(0, QString());
    return true;
}

bool BigEntityMarkThread::handleOutputIO(quint8 port, quint16 time, quint8 mode, const QString& text) {
    Q_UNUSED(text);
    // A step without a port would address output 65535: nothing to switch.
    if (port == 0)
        return true;
    if (!waitListIdle("BigEntityMarkThread::handleOutputIO pre mark over", false))
        return true;
    // Outputs are numbered from 0 on the device and from 1 in the step, so port 1 drives output 0.
    const uint16_t out = uint16_t(port - 1);
    const bool board = DW_DeviceList::board();
    // The level written for a mode differs by path: mode 0 writes 1 on the board but 0 on the
    // controller, and mode 1 the reverse. Modes 0 and 1 only set the level and return at once.
    // Modes 2 and 3 hand the device a timed write lasting time.
    switch (mode) {
    case 0:
        board ? bsBoard().writeOutputIOBitPort(out, 1) : AXF_Set_Output_Bit_Net(out, 0, 0);
        return true;
    case 1:
        board ? bsBoard().writeOutputIOBitPort(out, 0) : AXF_Set_Output_Bit_Net(out, 1, 0);
        return true;
    case 2:
        board ? bsBoard().writeOutputIOBitTime(out, 1, time) : AXF_Set_Output_Time_Bit_Net(out, 0, time, 0);
        break;
    case 3:
        board ? bsBoard().writeOutputIOBitTime(out, 0, time) : AXF_Set_Output_Time_Bit_Net(out, 1, time, 0);
        break;
    default:
        break;
    }
    // Modes 2 and 3, and any unknown mode, then hold the step for about time ms in 1 ms sleeps
    // while keeping events moving. An interruption ends the hold early. With time 500 the loop
    // sleeps at least 500 times 1 ms; with time 0 it does not run.
    for (int i = 0; i < time; ++i) {
        if (stepInterrupted())
            break;
        msleep(1);
        QCoreApplication::processEvents();
    }
    return true;
}

// Waits for the list, then for the axis to stand still, before acting. Type 0 makes the current
// position 0. Type 1 starts homing and waits for it to end. Type 2 starts a point move to position
// and waits for it. Any other type does nothing, and every path returns true.
bool BigEntityMarkThread::handleAxisYDKZ(quint8 axis, double position, quint8 motionType, quint8 moveMode,
                                         qint16 batchIndex) {
    if (!waitListIdle("BigEntityMarkThread::handleAxisYDKZ pre mark over", true))
        return true;
    YdkzApi api{qint8(axis)};
    if (!waitAxisStill(&api, true))
        return true;
    if (motionType == 0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "handleAxisYDKZ:: ydkzapi.axisSetCurrentPos(0) ret=%d",
                                    api.axisSetCurrentPos(0));
    } else if (motionType == 1) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "handleAxisYDKZ:: ydkzapi.sportsStartZero() ret=%d",
                                    api.sportsStartZero());
        // The result is not checked: an interruption here just ends the step.
        waitAxisStill(&api, true);
    } else if (motionType == 2) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "handleAxisYDKZ:: yundongType == 2 batchIndex:%d",
                                    int(batchIndex));
        // Only a batch index of 0 or more is passed on for highlighting.
        if (batchIndex >= 0)
            emit messHighlightBatch(batchIndex);
        api.sportsPointStart(position, moveMode != 1);
        const char* ending = nullptr;
        // The same stillness test as waitAxisStill, written out here so the log can tell which
        // mode ended it. An interruption returns without the closing 100 ms pause and log.
        for (;;) {
            if (stepInterrupted())
                return true;
            QCoreApplication::processEvents();
            msleep(100);
            int state = -1;
            if (api.isZeroHard()) {
                api.sportsZeroState(state);
                if (state != 32) {
                    ending = "handleAxisYDKZ:: HardMode() return";
                    break;
                }
            } else {
                api.getAxisState(state);
                if (state != 1) {
                    ending = "handleAxisYDKZ:: !zeroHardMode() return";
                    break;
                }
            }
        }
        msleep(100);
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "%s", ending);
    }
    return true;
}

// Uses axes 0 and 1 as X and Y. The stillness waits short-circuit: if X's wait is interrupted, Y
// is never waited for.
bool BigEntityMarkThread::handleAxisXYYDKZ(double x, double y, quint8 motionType, quint8 moveMode,
                                           qint16 batchIndex) {
    if (!waitListIdle("BigEntityMarkThread::handleAxisXYYDKZ pre mark over", false))
        return true;
    YdkzApi ax(0);
    YdkzApi ay(1);
    if (!waitAxisStill(&ax, false) || !waitAxisStill(&ay, false))
        return true;
    if (motionType == 0) {
        ax.axisSetCurrentPos(0);
        // Both axes are zeroed, but only Y's result reaches the log.
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "handleAxisXYYDKZ:: ydkzapi.axisSetCurrentPos(0) ret=%d",
                                    ay.axisSetCurrentPos(0));
    } else if (motionType == 1) {
        ax.sportsStartZero();
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "handleAxisXYYDKZ:: ydkzapi.sportsStartZero() ret=%d",
                                    ay.sportsStartZero());
        // Y is waited for only if X's wait ended by stillness rather than by interruption.
        if (waitAxisStill(&ax, false))
            waitAxisStill(&ay, false);
    } else if (motionType == 2) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "handleAxisXYYDKZ:: yundongType == 2");
        if (batchIndex >= 0)
            emit messHighlightBatch(batchIndex);
        // An 884 board moves both axes together along one interpolated line through the handle
        // built with -1. Otherwise each axis gets its own point move, started one after the other.
        if (bsBoard().card884) {
            YdkzApi(-1).sportsChabuStart(DV_Vector(x, y), moveMode != 1);
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "startInterpolationLine2");
        } else {
            ax.sportsPointStart(x, moveMode != 1);
            ay.sportsPointStart(y, moveMode != 1);
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "sportsPointStart");
        }
        const char* ending = nullptr;
        while (!ending) {
            if (stepInterrupted())
                return true;
            QCoreApplication::processEvents();
            msleep(100);
            // Both axes must stand: a segment marked while one still moves lands elsewhere.
            const char* still = nullptr;
            // An axis that is still busy resets still to null and stops the scan, so ending stays
            // null and the loop polls again. Only when both axes report still does ending get set,
            // naming the mode of Y, the last axis checked. For example, X idle and Y in state 1
            // gives null and another 100 ms round.
            for (YdkzApi* a : {&ax, &ay}) {
                int state = -1;
                if (a->isZeroHard()) {
                    a->sportsZeroState(state);
                    if (state == 32) {
                        still = nullptr;
                        break;
                    }
                    still = "handleAxisXYYDKZ:: HardMode() return";
                } else {
                    a->getAxisState(state);
                    if (state == 1) {
                        still = nullptr;
                        break;
                    }
                    still = "handleAxisXYYDKZ:: !zeroHardMode() return";
                }
            }
            ending = still;
        }
        msleep(100);
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "%s", ending);
    }
    return true;
}

// Unlike handleAxisYDKZ, nothing is waited for here. The zeroing, homing or point move goes into
// the buffered list as an entry, and the method returns at once, always with true.
bool BigEntityMarkThread::handleAxisYDKZ4Buffer(quint8 axis, double position, quint8 motionType, quint8 moveMode,
                                                qint16 batchIndex) {
    YdkzApi api{qint8(axis)};
    if (motionType == 0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "handleAxisYDKZ4Buffer:: ydkzapi.axisSetCurrentPos(0) ret=%d",
                                    api.axisSetCurrentPos4Buffer(0));
    } else if (motionType == 1) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "handleAxisYDKZ4Buffer:: ydkzapi.sportsStartZero() ret=%d",
                                    api.sportsStartZero4Buffer());
    } else if (motionType == 2) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL,
                                    "handleAxisYDKZ4Buffer:: yundongType == 2 batchIndex:%d", int(batchIndex));
        if (batchIndex >= 0)
            emit messHighlightBatch(batchIndex);
        api.sportsPointStart4Buffer(position, moveMode != 1);
    }
    return true;
}

// The buffered counterpart of handleAxisXYYDKZ: entries for axes 0 and 1 are queued with no wait.
// An 884 board gets one interpolated line entry instead of two point moves.
bool BigEntityMarkThread::handleAxisXYYDKZ4Buffer(double x, double y, quint8 motionType, quint8 moveMode,
                                                  qint16 batchIndex) {
    YdkzApi ax(0);
    YdkzApi ay(1);
    if (motionType == 0) {
        ax.axisSetCurrentPos4Buffer(0);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "handleAxisXYYDKZ4Buffer:: ydkzapi.axisSetCurrentPos(0) ret=%d",
                                    ay.axisSetCurrentPos4Buffer(0));
    } else if (motionType == 1) {
        ax.sportsStartZero4Buffer();
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "handleAxisXYYDKZ4Buffer:: ydkzapi.sportsStartZero() ret=%d",
                                    ay.sportsStartZero4Buffer());
    } else if (motionType == 2) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "handleAxisXYYDKZ4Buffer:: yundongType == 2");
        if (batchIndex >= 0)
            emit messHighlightBatch(batchIndex);
        if (bsBoard().card884) {
            YdkzApi(-1).sportsChabuLineStart4Buffer(DV_Vector(x, y), moveMode != 1, 0);
        } else {
            ax.sportsPointStart4Buffer(x, moveMode != 1);
            ay.sportsPointStart4Buffer(y, moveMode != 1);
        }
    }
    return true;
}

// Waits in 1 ms steps until the laser manager reports the device free, then runs step types 7 to
// 10 and skips any other type. Here a stop request ends the wait even while the dialog is shown,
// unlike stepInterrupted. An interruption or a lost link skips the step, and every path returns
// true.
bool BigEntityMarkThread::handleControlStep(int type, const ControlPoint& step) {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    while (!lm.isDeviceFree()) {
        if (m_cancelled.load() || isInterruptionRequested())
            return true;
        // A board that no longer answers never reports its list done.
        if (DW_DeviceList::board() && !bsBoard().getLinkState()) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "handleControlStep: link lost");
            return true;
        }
        msleep(1);
    }
    // Checked again because the free-device loop may never have run, so a request made before the
    // call still skips the step.
    if (m_cancelled.load() || isInterruptionRequested())
        return true;
    switch (type) {
    case 7:
        return handleInputIO(step.port, quint16(step.level), step.modeIndex, step.text);
    case 8:
        // For outputs, level is the pulse and hold time in ms; a negative level becomes 0, so
        // there is no hold.
        return handleOutputIO(step.port, quint16(std::max<int>(step.level, 0)), step.modeIndex, step.text);
    case 9:
        // For axis steps, level carries the batch index to highlight. position1 is the single
        // axis's target, and the XY step takes position1 and position2 as X and Y.
        return handleAxisYDKZ(quint8(step.axis), step.position1, step.motionType, step.moveMode, step.level);
    case 10:
        return handleAxisXYYDKZ(step.position1, step.position2, step.motionType, step.moveMode, step.level);
    default:
        return true;
    }
}
