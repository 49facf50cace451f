/*
 * Drives one marking list on one of two back ends, chosen per call: a laser board through
 * VXCoreLib when one is present, otherwise the motion controller's AXF net functions. A
 * process-wide stream record is shared by every static method. Written point chunks raise a word
 * count, which checkInsert compares with its thresholds to refill the controller's list. On a
 * board they raise a chunk count, which hands the list over at 20000 chunks and lets moveToLast
 * raise the restart requests that restartStream carries out. bufferOpen clears that record, so a
 * stream runs open, write, start (or bufferCombieOp), then wait. The laser methods add
 * per-laser-type power, PWM, PA and MO entries to the same list.
 */
#include "marking/control/markingbuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/statemonitor.h"
#include "marking/corelib/vxcorelib.h"
#include "marking/lasercore/dw_fieldcorrection.h"
#include "motion/core/mstparampr.h"

namespace {

// Atomics, so the monitor and writer threads can read the flags; each field is a single value,
// with no lock between fields.
struct MbStream {
    // Set by the first insertion of a stream. It switches checkInsert from the first threshold to
    // the next one, and bufferStop, resetStream and mbClearStream clear it.
    std::atomic<bool> insertTriggered{false};
    // One word per written point chunk on either back end. The controller's bufferClose zeroes it,
    // so after an insertion it counts only the words written since then.
    std::atomic<quint64> wordCount{0};
    // Board point chunks only. 20000 hands the list to the board, and 90000, then every further
    // 10000, raise restart requests.
    std::atomic<qint64> vxPointCount{0};
    // Whether the board list has been handed over. bufferStart and restartStream use it so that
    // closeBuffer is not called a second time for the same stream.
    std::atomic<bool> listSent{false};
    std::atomic<bool> moveToLastFirst{false};
    std::atomic<bool> moveToLastNext{false};
    std::atomic<bool> firstPulsePending{true};
    // Starts at -1, so the first MOPA pen sends its pulse width unless that width is itself -1. It
    // is not cleared with the stream, so an unchanged width is not resent across streams.
    std::atomic<int> lastPulseWidth{-1};
    // First insertion after 45000 words, later ones after 2000. The pause before inserting is 5 ms
    // per 10000 words.
    std::atomic<quint64> insertThresholdFirst{45000};
    std::atomic<quint64> insertThresholdNext{2000};
    std::atomic<quint64> insertWaitPer10000{5};
    // Starts at the empty-list size and is overwritten only on a stream's first insertion.
    std::atomic<quint32> remainedAtInsert{25600000};
    // Board words of the dwell point that writePoints repeats. markPointRepeat sets them, and both
    // start at 32767.
    std::atomic<quint16> pointX{32767};
    std::atomic<quint16> pointY{32767};
    std::atomic<bool> axisExecFlag{false};
};

MbStream& mbState() {
    // One record for the whole process, built on first use.
    static MbStream s;
    return s;
}

bool mbBoard() {
    return VXCoreLib::instance().anyBoard();
}

VXCoreLib& mbVx() {
    return VXCoreLib::instance();
}

int mbReport(int code, const char* text) {
    return MSTParamPr::instance().reportResult(code, "%s", text);
}

quint32 mbRound(double v) {
    // Adds just under one half before the 32-bit conversion, so 2.5 becomes 2.999999.
    return dwWord32(v + 0.499999);
}

bool mbStopped(StateMonitor* m) {
    // A null monitor never counts as stopped, so loops without one run until their own condition
    // ends.
    return m && m->isStopRequested();
}

void mbClearStream() {
    // Clears only the per-stream counters and flags. Thresholds, point position, pulse width and
    // the first-pulse flag survive.
    MbStream& s = mbState();
    s.insertTriggered = false;
    s.wordCount = 0;
    s.vxPointCount = 0;
    s.listSent = false;
    s.moveToLastFirst = false;
    s.moveToLastNext = false;
}

} // namespace

int MarkingBuffer::bufferOpen() {
    // The stream is cleared before either back end opens, so counts and flags start from zero on
    // both.
    mbClearStream();
    if (mbBoard()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "VXCORELIB.startBuffer()");
        return mbVx().startBuffer(false);
    }
    return mbReport(AXF_Marking_Buffer_Open_Net(0), "AXF_Marking_Buffer_Open_Net(0)");
}

int MarkingBuffer::bufferClose() {
    // On a board, closing is a no-op that returns 0; the list is handed over by bufferStart or
    // restartStream instead.
    if (mbBoard())
        return 0;
    mbState().wordCount = 0;
    return mbReport(AXF_Marking_Buffer_Close_Net(0), "AXF_Marking_Buffer_Close_Net(0)");
}

int MarkingBuffer::bufferStart() {
    if (mbBoard()) {
        // A list handed over while it was written is already on its way.
        if (!mbState().listSent.exchange(true))
            mbVx().closeBuffer(false);
        return 0;
    }
    return mbReport(AXF_Marking_Buffer_Start_Net(0), "AXF_Marking_Buffer_Start_Net(0)");
}

int MarkingBuffer::bufferStop() {
    mbState().insertTriggered = false;
    if (mbBoard()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "bufferStop::VXCORELIB.stopBuffer()");
        return mbVx().stopBuffer();
    }
    return mbReport(AXF_Marking_Buffer_Stop_Net(0), "AXF_Marking_Buffer_Stop_Net(0)");
}

// Return codes are OR-ed, so the result is non-zero if any step failed, but it does not show which
// one. The 10 ms pause follows a start, not a stop.
int MarkingBuffer::bufferCombieOp(bool start, StateMonitor* monitor) {
    int rc = bufferClose();
    if (start) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "MarkingBuffer::bufferCombieOp->bufferStart()");
        rc |= bufferStart();
        QThread::msleep(10);
    } else {
        rc |= bufferStop();
    }
    if (monitor)
        bufferWait(monitor);
    return rc;
}

bool MarkingBuffer::isRunning() {
    // A board reports a finished list as true, so running is its negation.
    if (mbBoard())
        return !mbVx().getBufferListStat();
    int16_t state = 0;
    // The call's own result is ignored. state stays 0 if the read fails, which reads as not
    // running.
    AXF_Marking_Buffer_Get_State_Net(&state, 0);
    return state == 1;
}

// Polls until the list is done, a stop is requested, or a board's link drops, and returns 0 in
// each of these cases. A board polls every 10 ms and lets Qt events run, so a report comes about
// every 50 s. The controller polls every 1 ms, about every 5 s.
int MarkingBuffer::bufferWait(StateMonitor* monitor) {
    if (!monitor)
        return -1;
    mbReport(0, "wait marking exec");
    const bool board = mbBoard();
    int polls = 0;
    while (isRunning()) {
        if (board)
            QCoreApplication::processEvents();
        if (monitor->isStopRequested())
            break;
        // A board that no longer answers never reports its list done.
        if (board && !mbVx().getLinkState())
            break;
        QThread::msleep(board ? 10 : 1);
        if (++polls % 5000 == 0)
            MSTParamPr::instance().reportResult(10000, "buffer等待，剩余:%d,运行:%d", int(remained()), 1);
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "MarkingBuffer::bufferWait() end");
    return 0;
}

quint32 MarkingBuffer::remained() {
    // Free words are the 25,600,000 capacity minus the queued size, clamped at 0 if the board
    // reports more.
    if (mbBoard())
        return quint32(std::max<qint64>(0, 25600000 - qint64(mbVx().getBufferListSize())));
    // Starts at the full capacity, so a failed read reports an empty list.
    uint32_t words = 25600000;
    AXF_Marking_Buffer_Get_Remained_Net(&words, 0);
    return words;
}

// Example with defaults: after 45000 words the list is closed and restarted. The pause is 5 x
// 45000 / 10000 = 22.5 ms, truncated to 22. Then it waits until at least 10,240,000 words are free
// before inserting. bufferClose zeroed the count, so the next insertion comes after 2000 more
// words. The count is read before that close, so the pause scales with the words written since the
// last insertion.
int MarkingBuffer::checkInsert(StateMonitor* monitor) {
    if (mbBoard())
        return 1;
    MbStream& s = mbState();
    const quint64 threshold = s.insertTriggered ? s.insertThresholdNext.load() : s.insertThresholdFirst.load();
    const quint64 count = s.wordCount;
    if (count < threshold)
        return 0;
    bufferClose();
    AXF_Marking_Buffer_Start_Net(0);
    // remainedAtInsert is recorded and reported only on the first insertion of a stream.
    if (!s.insertTriggered.exchange(true)) {
        s.remainedAtInsert = remained();
        MSTParamPr::instance().reportResult(10000, "触发insert，insert剩余:%d", int(s.remainedAtInsert.load()));
    }
    // Without a monitor the timed pause is skipped. The free-space wait below then cannot be
    // stopped, because mbStopped treats a null monitor as running.
    if (monitor) {
        const double waitMs = double(s.insertWaitPer10000) * double(count) / 10000.0;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < qint64(waitMs)) {
            if (monitor->isStopRequested())
                return -1;
            QThread::msleep(1);
        }
    }
    int polls = 0;
    while (remained() < 10240000) {
        if (mbStopped(monitor))
            return -1;
        QThread::msleep(1);
        if (++polls % 3000 == 0)
            MSTParamPr::instance().reportResult(0, "insert等待，剩余:%d", int(remained()));
    }
    if (AXF_Marking_Buffer_Insert_Net(0) == 0)
        return 1;
    // A failed insertion waits for the running list to finish, clears the stream and opens a new
    // list. A failed reopen returns -2.
    MSTParamPr::instance().reportResult(10000, "insert failed!");
    bufferWait(monitor);
    mbClearStream();
    if (AXF_Marking_Buffer_Open_Net(0) != 0) {
        MSTParamPr::instance().reportResult(10000, "reopen failed!");
        return -2;
    }
    return 1;
}

// Splits the dwell into 100-tick chunks plus a remainder. 250 ticks write 100, 100 and 50; 200
// ticks write 100 and 100, because the loop runs only while more than 100 remain. A stop request
// returns between full chunks, but the final chunk is not checked.
void MarkingBuffer::writePoints(int ticks, StateMonitor* monitor) {
    if (ticks <= 0)
        return;
    MbStream& s = mbState();
    const quint16 x = s.pointX, y = s.pointY;
    const bool board = mbBoard();
    auto countChunk = [&](bool last) {
        if (!board)
            return 0;
        const qint64 n = ++s.vxPointCount;
        // Exactly the 20000th board chunk hands the list to the board while writing goes on,
        // unless it was already handed over.
        if (n == 20000 && !s.listSent) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, last ? "bufferStart2()" : "bufferStart1()");
            bufferStart();
        }
        return 0;
    };
    while (ticks > 100) {
        if (mbStopped(monitor))
            return;
        if (board)
            mbVx().markXY2(100, int16_t(x), int16_t(y), 0);
        else
            AXF_Marking_Buffer_2DW_XYZ_Net(100, x, y, 0, 0);
        countChunk(false);
        ++s.wordCount;
        ticks -= 100;
    }
    if (board) {
        const int32_t queued = mbVx().markXY2(uint16_t(ticks), int16_t(x), int16_t(y), 0);
        countChunk(true);
        // Above 200000 queued entries the writer pauses 1 ms after the final chunk to let the
        // board drain.
        if (queued > 200000)
            QThread::msleep(1);
    } else {
        AXF_Marking_Buffer_2DW_XYZ_Net(uint16_t(ticks), x, y, 0, 0);
    }
    ++s.wordCount;
}

void MarkingBuffer::markPointRepeat(bool redLight, const DW_FieldCorrection& correction, double x, double y,
                                    int ticks, StateMonitor* monitor) {
    quint16 wx = 32767, wy = 32767;
    // Converts millimetres to board words through the correction. The result is stored in the
    // shared record, so later writePoints calls dwell at the same spot.
    correction.params().toBoardWords(x, y, wx, wy, redLight, correction.maps());
    mbState().pointX = wx;
    mbState().pointY = wy;
    writePoints(ticks, monitor);
}

// Values are rounded up from just under one half, and a negative add count becomes 0. The cycle is
// set before the start, add and count, then PWM channel 1 opens. The board path returns 0 whatever
// its calls did.
int MarkingBuffer::Loc_SetPwm(double start, double addTime, int addNumber, double cycle) {
    const quint32 st = mbRound(start), add = mbRound(addTime), cyc = mbRound(cycle);
    if (mbBoard()) {
        VXCoreLib& b = mbVx();
        b.setPWMCycleTime(cyc);
        b.setPWMStartTime(st);
        b.setPWMAddTime(add);
        b.setPWMAddNumber(quint32(std::max(addNumber, 0)));
        b.pwmOpen(1);
        return 0;
    }
    int rc = AXF_Marking_Buffer_1DW_Laser_PWM_Cycle_Net(cyc, 0);
    rc |= AXF_Marking_Buffer_1DW_Laser_PWM_Strart_Time_Net(st, 0);
    rc |= AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Time_Net(add, 0);
    rc |= AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Number_Net(quint32(std::max(addNumber, 0)), 0);
    rc |= AXF_Marking_Buffer_1DW_Laser_PWM_Open_Net(1, 0);
    MSTParamPr::instance().reportResult(rc, "Loc_SetPwm(pwmcycle:%d,start:%d,addtime:%d,addnumb:%d)", int(cyc),
                                        int(st), int(add), addNumber);
    return rc;
}

int MarkingBuffer::modifyPower(const PenBoardRecord& pen, const LaserConfig& config, int value) {
    // A zero or negative value writes nothing and returns 0. The 16-bit clamp does not limit YAG
    // and CO2 duty, where d = value / 255 can pass 1.
    if (value <= 0)
        return 0;
    // Power words never leave their 16 bits.
    value = std::min(value, 0xFFFF);
    const double cycle = pen.pwmCycleTicks;
    const double d = value / 255.0;
    const bool board = mbBoard();
    switch (config.activelasertype) {
    case DW_LaserType::Fiber: {
        MbStream& s = mbState();
        // A MOPA pulse width is sent only when it differs from the last one sent. On a board it is
        // framed by the red-light output and a 5000 delay.
        if (config.enablemopa == 1 && pen.pulseWidthValue != s.lastPulseWidth) {
            s.lastPulseWidth = pen.pulseWidthValue;
            if (board) {
                mbVx().redlightHigh();
                mbVx().setPulsewidth(dwWord16(pen.pulseWidthValue));
                mbVx().blockDelay(5000);
                mbVx().redlightLow();
            } else {
                AXF_Marking_Buffer_1DW_Laser_Power_SPI_Net(dwWord16(pen.pulseWidthValue), 0);
            }
        }
        // Fiber PWM uses a quarter cycle for both start and add time, so a cycle of 400 ticks
        // gives 100 and 100. Only this PWM result is returned.
        const int rc = Loc_SetPwm(cycle / 4, cycle / 4, 1, cycle);
        int latch = value;
        // 16-bit power splits the word: value 0x1234 writes low byte 0x34 with the laser disabled
        // and re-enabled, then latches high byte 0x12 through the power lock pulse. Without 16-bit
        // power, the whole value is latched.
        if (config.enable16bitpower) {
            if (board) {
                mbVx().laserDisenable();
                mbVx().setLaserPower(quint16(value & 0xFF));
                mbVx().blockDelay(1);
                mbVx().laserEnable();
                mbVx().blockDelay(1);
            } else {
                AXF_Marking_Buffer_1DW_Laser_Disable_Net(0);
                AXF_Marking_Buffer_1DW_Laser_Power_Bus_Net(quint16(value & 0xFF), 0);
                AXF_Marking_Buffer_1DW_Delay_Net(1, 0);
                AXF_Marking_Buffer_1DW_Laser_Enable_Net(0);
                AXF_Marking_Buffer_1DW_Delay_Net(1, 0);
            }
            latch = value >> 8;
        }
        if (board) {
            mbVx().setLaserPower(quint16(latch));
            mbVx().powerLockHigh();
            mbVx().blockDelay(1);
            mbVx().powerLockLow();
        } else {
            AXF_Marking_Buffer_1DW_Laser_Power_Bus_Net(quint16(latch), 0);
            AXF_Marking_Buffer_1DW_Laser_Lock_High_Net(0);
            AXF_Marking_Buffer_1DW_Delay_Net(1, 0);
            AXF_Marking_Buffer_1DW_Laser_Lock_Low_Net(0);
            MSTParamPr::instance().reportResult(0, "Modify power(%d,%d)", latch, value);
        }
        return rc;
    }
    case DW_LaserType::YAG:
        // Pulse-width control: with reverse, the width is the period in microseconds minus the
        // pulse width, so 20 kHz and 10 give 40. Start is w and add is 24 w.
        if (config.powercontrolmode) {
            double w = pen.pulseWidthValue;
            if (config.yagplusereverse)
                w = (pen.frequencyKHz > 0 ? 1000.0 / pen.frequencyKHz : 0.0) - pen.pulseWidthValue;
            return Loc_SetPwm(w, 24 * w, 1, cycle);
        } else {
            // Duty control: half a cycle scaled by d, or by 1 - d when reversed. Value 255 with a
            // 400-tick cycle gives 200.
            const double s = cycle * 0.5 * (config.yagplusereverse ? 1 - d : d);
            return Loc_SetPwm(s, s, 1, cycle);
        }
    case DW_LaserType::CO2: {
        // Reverse applies only when co2plusereverse is exactly 1. Otherwise it is half a cycle
        // times value / 255.
        const double g = config.co2plusereverse == 1 ? (1 - d) * cycle * 0.5 : cycle * 0.5 * value / 255.0;
        if (!config.co2fpulsecontrolenable)
            return Loc_SetPwm(g, g, 1, cycle);
        // The count is the percent steps above the first power. Value 255 (100 %) with fpower 20
        // and addpower 10 gives 8 steps, and addpower 0 gives 0 steps.
        const int count = config.addpower != 0 ? int((value / 2.55 - config.fpower) / config.addpower) : 0;
        return Loc_SetPwm(config.fpower * cycle * 0.01, config.addpower * cycle * 0.01, count, cycle);
    }
    default:
        return 0;
    }
}

int MarkingBuffer::setPowerPercent(const PenBoardRecord& pen, const LaserConfig& config, double extra) {
    // extra scales the calibrated word, so 0.1 raises it by a tenth. The product is truncated to
    // int before modifyPower clamps it.
    const double word = calibratePower(pen.powerPercent, config.enable16bitpower != 0);
    return modifyPower(pen, config, int(word * (extra + 1)));
}

void MarkingBuffer::laserOn(const PenBoardRecord& pen, const LaserConfig& config) {
    const bool board = mbBoard();
    const qint32 open = pen.openDelayTicks;
    // A board takes the open delay from a negative setting and a controller from a positive one,
    // and both fall back to 1. On a board, -30 gives 30 while +30 gives 1.
    const quint32 b = board ? (open < 0 ? quint32(-open) : 1u) : (open > 0 ? quint32(open) : 1u);
    MbStream& s = mbState();
    switch (config.activelasertype) {
    case DW_LaserType::Fiber:
        board ? mbVx().paHigh(b) : void(AXF_Marking_Buffer_1DW_Laser_PA_High_Net(b, 0));
        break;
    case DW_LaserType::CO2:
        // CO2 turns on by re-sending the pen's power, with no extra.
        setPowerPercent(pen, config, 0);
        break;
    case DW_LaserType::YAG:
        if (board) {
            // The PA level that opens the laser follows openpahigh; any value other than 1 opens
            // it low.
            auto pa = [&](quint32 v) { config.openpahigh == 1 ? mbVx().paHigh(v) : mbVx().paLow(v); };
            // Only the first turn-on after prepareMO(true) sends the first-pulse sequence: PA for
            // 1 tick, the optional FPK pulse and Q-switch delay, then opens PWM with the open
            // delay. Later turn-ons just hold PA for the open delay.
            if (s.firstPulsePending) {
                pa(1);
                if (config.yagfpulsecontrolenable == 1) {
                    mbVx().setFPKHigh(dwWord32(config.yagfpulsedelay / 10));
                    if (config.qswitchmode == 2 || config.qswitchmode == 3) {
                        // Q-switch mode 2 reuses the first-pulse delay and mode 3 uses the
                        // Q-switch delay, both divided by 10.
                        const quint32 delay = dwWord32((config.qswitchmode == 2 ? config.yagfpulsedelay
                                                                                 : config.qswitchdelay) / 10);
                        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "VXCORELIB.blockDelay(%d, 0)", int(delay));
                        mbVx().blockDelay(delay);
                    }
                }
                mbVx().pwmOpen(b);
                s.firstPulsePending = false;
            } else {
                pa(b);
            }
        } else {
            // The controller path has no first-pulse tracking and sends PA, FPK and PWM open on
            // every turn-on.
            config.openpahigh == 1 ? AXF_Marking_Buffer_1DW_Laser_PA_High_Net(1, 0)
                                   : AXF_Marking_Buffer_1DW_Laser_PA_Low_Net(1, 0);
            if (config.yagfpulsecontrolenable)
                AXF_Marking_Buffer_1DW_Laser_FPK_High_Pluse_Net(dwWord32(config.yagfpulsedelay / 10), 0);
            AXF_Marking_Buffer_1DW_Laser_PWM_Open_Net(b, 0);
        }
        break;
    default:
        break;
    }
}

void MarkingBuffer::laserOff(const LaserConfig& config) {
    const bool board = mbBoard();
    switch (config.activelasertype) {
    case DW_LaserType::Fiber:
        board ? mbVx().paLow(1) : void(AXF_Marking_Buffer_1DW_Laser_PA_Low_Net(1, 0));
        break;
    case DW_LaserType::CO2:
        // With pre-ionisation, CO2 keeps a PWM running between marks instead of closing it. The
        // cycle is 25000 / pulse frequency, so 5000 gives 5, and add is 24 times the pulse width.
        if (config.preionizeenable && config.pulsefrequency > 0)
            Loc_SetPwm(config.pulsewidth, 24.0 * config.pulsewidth, 1, 25000.0 / config.pulsefrequency);
        else
            board ? mbVx().pwmClose(1) : void(AXF_Marking_Buffer_1DW_Laser_PWM_Close_Net(1, 0));
        break;
    case DW_LaserType::YAG:
        // YAG turns off by driving PA to the opposite of the level laserOn used.
        if (config.openpahigh == 1)
            board ? mbVx().paLow(1) : void(AXF_Marking_Buffer_1DW_Laser_PA_Low_Net(1, 0));
        else
            board ? mbVx().paHigh(1) : void(AXF_Marking_Buffer_1DW_Laser_PA_High_Net(1, 0));
        break;
    default:
        break;
    }
}

void MarkingBuffer::prepareMO(const PenBoardRecord& pen, const LaserConfig& config, bool on) {
    DV_DEBUG::instance()->printDebug("prepareMO");
    const bool board = mbBoard();
    MbStream& s = mbState();
    if (on) {
        if (config.activelasertype == DW_LaserType::Fiber) {
            board ? mbVx().powerLockLow() : void(AXF_Marking_Buffer_1DW_Laser_Lock_Low_Net(0));
            bool changed = false;
            if (config.enablemopa == 1 && pen.pulseWidthValue != s.lastPulseWidth) {
                s.lastPulseWidth = pen.pulseWidthValue;
                changed = true;
                if (board) {
                    mbVx().redlightHigh();
                    mbVx().setPulsewidth(dwWord16(pen.pulseWidthValue));
                } else {
                    AXF_Marking_Buffer_1DW_Laser_Power_SPI_Net(dwWord16(pen.pulseWidthValue), 0);
                }
            }
            // A changed pulse width replaces the configured MO delay with 5000. Otherwise the
            // delay is modelay x 100, so 2 gives 200.
            const quint32 delay = changed ? 5000u : dwWord32(double(config.modelay) * 100.0);
            if (board) {
                mbVx().moHigh();
                mbVx().blockDelay(delay);
                if (changed)
                    mbVx().redlightLow();
            } else {
                AXF_Marking_Buffer_1DW_Laser_MO_High_Net(0);
                AXF_Marking_Buffer_1DW_Delay_Net(delay, 0);
            }
        } else if (config.activelasertype == DW_LaserType::YAG && board) {
            // Arms the YAG first-pulse sequence for the next laserOn on a board.
            s.firstPulsePending = true;
        }
        return;
    }
    if (config.activelasertype == DW_LaserType::Fiber) {
        if (board) {
            // Turning off closes PWM too on a board, but the controller path only drops MO.
            mbVx().moLow();
            mbVx().pwmClose(1);
        } else {
            AXF_Marking_Buffer_1DW_Laser_MO_Low_Net(0);
        }
    } else if (config.activelasertype == DW_LaserType::YAG && board) {
        mbVx().pwmClose(1);
    }
}

void MarkingBuffer::redlight(bool on) {
    if (mbBoard())
        on ? mbVx().redlightHigh() : mbVx().redlightLow();
    else
        on ? AXF_Marking_Buffer_1DW_Light_High_Net(0) : AXF_Marking_Buffer_1DW_Light_Low_Net(0);
}

void MarkingBuffer::resetStream() {
    // Unlike mbClearStream, this leaves the board chunk count, the hand-over flag and the restart
    // requests alone.
    mbState().insertTriggered = false;
    mbState().wordCount = 0;
}

quint64 MarkingBuffer::firstInsertWait() {
    // Multiplies before dividing, so defaults give 5 x 45000 / 10000 = 22 ms after integer
    // truncation.
    return mbState().insertWaitPer10000 * mbState().insertThresholdFirst / 10000;
}

int MarkingBuffer::powerChangeCost(const PenBoardRecord&, const LaserConfig& config) {
    // Non-fiber lasers give 0. Fiber gives 3 with 16-bit power and 1 otherwise, and the pen is not
    // consulted.
    if (config.activelasertype != DW_LaserType::Fiber)
        return 0;
    return config.enable16bitpower ? 3 : 1;
}

void MarkingBuffer::setMarkStep(PenBoardRecord& pen, double step) {
    // Works on a copy of the pen's parameters, so only what penToBoardTimings writes back reaches
    // the record. The step keeps six significant digits.
    DV_LaserParams p = pen.pen;
    p.mark_step = QString::number(step, 'g', 6);
    penToBoardTimings(pen, p);
}

void MarkingBuffer::setInsertThresholds(quint64 first, quint64 next, quint64 waitPer10000) {
    mbState().insertThresholdFirst = first;
    mbState().insertThresholdNext = next;
    mbState().insertWaitPer10000 = waitPer10000;
}

void MarkingBuffer::setAxisExecFlag(bool on) {
    mbState().axisExecFlag = on;
}

bool MarkingBuffer::axisExecFlag() {
    return mbState().axisExecFlag;
}

quint64 MarkingBuffer::wordCount() {
    return mbState().wordCount;
}

bool MarkingBuffer::listSent() {
    return mbState().listSent;
}

void MarkingBuffer::moveToLast() {
    MbStream& s = mbState();
    // Below 25,000,000 free words, so more than 600,000 queued, the writer lets Qt events run and
    // yields 1 ms.
    if (remained() < 25000000) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    const qint64 n = s.vxPointCount;
    // The first request is raised at exactly 90000 chunks; later ones at 100000, 110000 and so on.
    // The log line appears only every million chunks.
    if (n == 90000) {
        s.moveToLastFirst = true;
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "moveToLast1 m_vxpointcnt: %lld ", (long long)n);
    } else if (n > 90000 && n % 10000 == 0) {
        s.moveToLastNext = true;
        if (n % 1000000 == 0)
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "moveToLast2 m_vxpointcnt: %lld ", (long long)n);
    }
}

bool MarkingBuffer::restartStream() {
    MbStream& s = mbState();
    // When both requests are raised, the first is served and the other stays raised for the next
    // call.
    const bool first = s.moveToLastFirst;
    if (!first && !s.moveToLastNext)
        return false;
    if (mbBoard()) {
        // A board streams its list while it is written: the hand-over is the restart, and it
        // happens once.
        if (!s.listSent)
            mbVx().closeBuffer(false);
    } else {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Start_Net(0);
    }
    DW_LaserManager::Instance().startMarkTimer();
    // The first restart waits 60 ms and later ones 1 ms. The mark timer is started on every
    // restart.
    QThread::msleep(first ? 60 : 1);
    if (first)
        s.moveToLastFirst = false;
    else
        s.moveToLastNext = false;
    s.listSent = true;
    return true;
}

bool MarkingBuffer::restartRequested() {
    return mbState().moveToLastFirst || mbState().moveToLastNext;
}

qint64 MarkingBuffer::pointChunks() {
    return mbState().vxPointCount;
}

void MarkingBuffer::resetLaserPowerFreq(double frequency, int cycle, int pulseWidth, int power, int openDelay) {
    // Uses the laser manager's current configuration.
    resetLaserPowerFreq(DW_LaserManager::Instance().laserConfig(), frequency, cycle, pulseWidth, power, openDelay);
}

void MarkingBuffer::resetLaserPowerFreq(const LaserConfig& config, double frequency, int cycle, int pulseWidth,
                                        int power, int openDelay) {
    if (!mbBoard())
        return;
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "MarkingBuffer::resetLaserPowerFreq");
    VXCoreLib& b = mbVx();
    const bool wide = config.enable16bitpower != 0;
    // The power word never leaves its 8 or 16 bits.
    const int word = std::clamp(power, 0, wide ? 0xFFFF : 0xFF);
    const quint32 cyc = dwWord32(cycle);
    if (config.activelasertype == DW_LaserType::Fiber) {
        quint32 start = 1, add = 1;
        if (config.enablemopa == 1) {
            b.setPulsewidth(dwWord16(pulseWidth));
            b.blockDelay(5000);
            // Without MOPA the fiber PWM start and add are 1 tick. With MOPA they are a quarter
            // cycle after the pulse width and a 5000 delay.
            start = add = dwWord32(cycle / 4.0);
        }
        b.setPWMCycleTime(cyc);
        b.setPWMStartTime(start);
        b.setPWMAddTime(add);
        b.setPWMAddNumber(1);
        b.pwmOpen(1);
    } else if (config.activelasertype == DW_LaserType::YAG) {
        // PA is set to its idle level, the opposite of openpahigh. A value other than 0 or 1
        // leaves PA untouched.
        if (config.openpahigh == 1)
            b.paLow(1);
        else if (config.openpahigh == 0)
            b.paHigh(1);
        b.setPWMCycleTime(cyc);
        double start = -1.0, add = 0.0;
        if (config.powercontrolmode == 1) {
            double o = pulseWidth;
            if (config.yagplusereverse == 1)
                o = (frequency > 0 ? 1000.0 / frequency : 0.0) - pulseWidth;
            start = o;
            add = 24.0 * o;
        } else if (config.powercontrolmode == 0) {
            const double d = word / 255.0;
            start = add = config.yagplusereverse == 1 ? (1.0 - d) * cycle * 0.5 : d * cycle * 0.5;
        }
        // Start and add are sent only for power control modes 0 and 1; any other mode keeps the
        // board's earlier values.
        if (config.powercontrolmode == 0 || config.powercontrolmode == 1) {
            b.setPWMStartTime(dwWord32(start));
            b.setPWMAddTime(dwWord32(add));
            b.setPWMAddNumber(1);
        }
        // YAG opens PWM with the open delay divided by 10 (250 gives 25, non-positive gives 1) and
        // returns before the power word and MO below.
        b.pwmOpen(openDelay > 0 ? quint32(openDelay / 10) : 1u);
        return;
    } else {
        return;
    }
    // Only fiber reaches here. The 16-bit order is the reverse of modifyPower's: high byte latched
    // first, then low byte between disable and enable, so 0x1234 latches 0x12 and then writes
    // 0x34.
    if (wide) {
        b.setLaserPower(quint16(word >> 8));
        b.powerLockHigh();
        b.blockDelay(1);
        b.powerLockLow();
        b.laserDisenable();
        b.setLaserPower(quint16(word & 0xFF));
        b.blockDelay(1);
        b.laserEnable();
        b.blockDelay(1);
    } else {
        b.setLaserPower(quint16(word));
        b.powerLockHigh();
        b.blockDelay(1);
        b.powerLockLow();
    }
    b.moHigh();
    b.blockDelay(dwWord32(double(config.modelay) * 100.0));
}

LaserVX44XRunThread::~LaserVX44XRunThread() {
    // run has no event loop, so quit has nothing to end and wait blocks until closeBuffer returns.
    quit();
    wait();
}

void LaserVX44XRunThread::run() {
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "LaserVX44XRunThread::run being");
    // Runs the hand-over on this worker, so the caller's thread is not held up by it.
    VXCoreLib::instance().closeBuffer(flag);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "LaserVX44XRunThread::run end");
}
