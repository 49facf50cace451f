/*
 * Builds short device lists for the laser test and the PA switch, then plays them on the connected
 * device. fromIni, or the settings dialog, fills a DW_LaserTestSettings. buildOpen, buildClose and
 * buildPaSwitch turn it into DW_LaserListEntry items through LtlWriter, which writes the family's
 * buffer frame and truncates values to integers. send cancels any running mark, asks deviceFamily
 * which device is present, logs each entry under callName and hands it to ltlExecute, which maps
 * the op to a VXCoreLib call or an AXF_ controller call.
 */
#include "marking/laserparams/dw_lasertestlist.h"

#include <QCoreApplication>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "axctl_net.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_laserconfig.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/ydkzmgr.h"

namespace {

using E = DW_LaserListEntry;

// Appends entries; every value handed to the device is truncated toward zero.
class LtlWriter {
public:
    LtlWriter(DW_LaserList& out, DW_LaserFamily f) : list(out), family(f) {}

    // Entries are appended in call order, which is the order send executes them; channel is read
    // only for AloneDac.
    void add(E::Op op, double value = 0, int channel = 0) {
        E e;
        e.op = op;
        // Truncation toward zero: 312.5 becomes 312 and 0.9 becomes 0, so fractional times and
        // duties round down before the device sees them.
        e.value = static_cast<qint64>(value);
        e.channel = channel;
        list.append(e);
    }
    bool board() const { return family == DW_LaserFamily::VxBoard; }

    // This is the opening frame of the open and close lists. The board stops its buffer and starts
    // it again with value 0; the controller stops, closes and reopens its marking buffer.
    void resetList() {
        if (board()) {
            add(E::StopBuffer);
            add(E::StartBuffer, 0);
        } else {
            add(E::BufferStop);
            add(E::BufferClose);
            add(E::BufferOpen);
        }
    }
    // This is the closing frame. The board closes its buffer with value 0, while the controller
    // closes its buffer and then starts it.
    void endAndRun() {
        if (board()) {
            add(E::CloseBuffer, 0);
        } else {
            add(E::BufferClose);
            add(E::BufferStart);
        }
    }
    void pwm(double cycle, double start, double adder, double count) {
        add(E::PwmCycle, cycle);
        add(E::PwmStart, start);
        add(E::PwmAdder, adder);
        add(E::PwmCount, count);
    }
    // Writes the value on the power entry, then drives the latch high, waits a delay of 1 and
    // drives it low again.
    void powerWord(qint64 value) {
        add(E::Power, static_cast<double>(value));
        add(E::LatchHigh);
        add(E::Delay, 1);
        add(E::LatchLow);
    }
    // A 16-bit power word in two bytes: the high byte latched, the low byte while disabled.
    void powerBytes(qint64 word) {
        // Example: W = 0x1234 latches 0x12 through powerWord, then writes 0x34 with the laser
        // disabled before enabling it again.
        powerWord(word >> 8);
        add(E::LaserDisable);
        add(E::Power, static_cast<double>(word & 0xFF));
        add(E::Delay, 1);
        add(E::LaserEnable);
        add(E::Delay, 1);
    }
    // PA level at rest and while emitting; "open PA high" means active high.
    void paIdle(int openPaHigh) {
        // With openPaHigh -1, neither paIdle nor paActive writes a PA entry; otherwise paIdle sets
        // the opposite level to paActive.
        if (openPaHigh == 1)
            add(E::PaLow, 1);
        else if (openPaHigh == 0)
            add(E::PaHigh, 1);
    }
    void paActive(int openPaHigh) {
        if (openPaHigh == 1)
            add(E::PaHigh, 1);
        else if (openPaHigh == 0)
            add(E::PaLow, 1);
    }

private:
    DW_LaserList& list;
    DW_LaserFamily family;
};

// Any text other than exactly "1" or "0" maps to -1, including the empty text.
int ltlTriState(const QString& text) {
    if (text == QLatin1String("1"))
        return 1;
    if (text == QLatin1String("0"))
        return 0;
    return -1;
}

// Every key is read as text, and def is passed on to getLaserParam.
QString ltlParam(const char* group, const char* key, const QVariant& def = QVariant()) {
    return DV_System::instance()->getLaserParam(QLatin1String(group), QLatin1String(key), def);
}

QString ltlTr(const char* text) {
    return QCoreApplication::translate("DW_LaserTestList", text);
}

// A null reason pointer lets callers skip the text; the false return still reports the refusal.
void ltlSetReason(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
}

} // namespace

// The laser test reads its keys with rules of its own: an absent key is "another value" (a
// laser type or a pre-ionisation switch left empty sends no laser command), where the marking
// runs' configuration reads it as 0. So it keeps its own reading of the texts.
DW_LaserTestSettings DW_LaserTestSettings::fromIni() {
    DW_LaserTestSettings s;
    const QString type = ltlParam("laserconfig", "activelasertype");
    // Only the texts "0" to "3" set a type. Anything else leaves -1, so the builders write no
    // laser-specific entries.
    if (type == "0" || type == "1" || type == "2" || type == "3")
        s.laserType = type.toInt();
    s.mopa = ltlParam("fiberconfig", "enablemopa") == "1";
    // Read with default 0, so an absent key means 8-bit; any number other than 0 or 1 becomes -1.
    const int bits = ltlParam("fiberconfig", "enable16bitpower", 0).toInt();
    s.sixteenBit = (bits == 0 || bits == 1) ? bits : -1;
    s.openPaHigh = ltlTriState(ltlParam("yagconfig", "openpahigh", "1"));
    s.powerControlMode = ltlTriState(ltlParam("yagconfig", "powercontrolmode"));
    s.yagPulseReverse = ltlParam("yagconfig", "plusereverse") == "1";
    s.yagFirstPulse = ltlParam("yagconfig", "fpulsecontrolenable") == "1";
    s.fpulseDelay = ltlParam("yagconfig", "fpulsedelay").toInt();
    const QString mode = ltlParam("yagconfig", "qswitchmode");
    // Only "2" and "3" select those modes; every other text falls back to 1.
    s.qswitchMode = mode == "2" ? 2 : (mode == "3" ? 3 : 1);
    s.qswitchDelay = ltlParam("yagconfig", "qswitchdelay").toInt();
    // The ramp stays on unless the key is exactly "0".
    s.co2Ramp = ltlParam("co2config", "fpulsecontrolenable") != "0";
    s.fpower = ltlParam("co2config", "fpower").toInt();
    s.addpower = ltlParam("co2config", "addpower").toInt();
    // Absent DAC keys fall back to enabled with a 0 to 10000 range, which matches the struct
    // defaults.
    s.dacEnable[0] = ltlParam("mnlconfig", "dac1enable", "1").toInt() != 0;
    s.dacMax[0] = ltlParam("mnlconfig", "dac1maxpvol", "10000").toInt();
    s.dacMin[0] = ltlParam("mnlconfig", "dac1minpvol", "0").toInt();
    s.dacEnable[1] = ltlParam("mnlconfig", "dac2enable", "1").toInt() != 0;
    s.dacMax[1] = ltlParam("mnlconfig", "dac2maxpvol", "10000").toInt();
    s.dacMin[1] = ltlParam("mnlconfig", "dac2minpvol", "0").toInt();
    s.preionize = ltlTriState(ltlParam("co2config", "preionizeenable"));
    s.pulseFrequency = ltlParam("co2config", "pulsefrequency").toInt();
    s.pulseWidth = ltlParam("co2config", "pulsewidth").toInt();
    s.redlightOn = ltlParam("redlight", "enableposition") == "1";
    // The marking runs load the type from the same key.
    s.managerAnalog = type.toInt() == 3;
    return s;
}

bool DW_LaserTestList::buildOpen(const DW_LaserTestSettings& s, DW_LaserFamily family, double kilohertz,
                                 int power, DW_LaserList& list, QString* reason) {
    // The eleven calibration values are read again on each call and handed to the overload that
    // takes the table.
    double table[11];
    for (int i = 0; i < 11; ++i)
        table[i] = DV_System::instance()->getPowerCalibration(i);
    return buildOpen(s, family, kilohertz, power, table, list, reason);
}

bool DW_LaserTestList::buildOpen(const DW_LaserTestSettings& s, DW_LaserFamily family, double kilohertz,
                                 int power, const double table[11], DW_LaserList& list, QString* reason) {
    // The list is cleared before the checks, so a list passed in is overwritten, never appended
    // to.
    list.clear();
    const bool board = family == DW_LaserFamily::VxBoard;
    const int type = (s.laserType >= 0 && s.laserType <= 3) ? s.laserType : -1;
    // Fractional kilohertz are dropped, so 20.7 becomes 20.
    const double f = std::floor(kilohertz);
    const double P = static_cast<quint16>(power);
    // Only the low 16 bits of the calibrated word are kept.
    const qint64 W = static_cast<qint64>(::calibratePower(P, s.sixteenBit == 1, table)) & 0xFFFF;
    // This is the fraction of the 8-bit full scale: W = 200 gives 0.784, and any W above 255 gives
    // more than 1.
    const double powerWordFraction = W / 255.0;

    // Values for which the board would get no defined pulse train are refused up front.
    if (type >= 0 && f < 1) {
        // This is reached only for a known type with f ≤ 0, for which C = 25000 / f below would be
        // infinite or negative.
        ltlSetReason(reason, ltlTr("The test frequency must be at least 1000 Hz."));
        return false;
    }
    // On the dialog route, the pulse duty comes from the power word for YAG in duty mode and for
    // CO2 without ramp. Those cases, and the board's analog output, cannot use a fraction above 1.
    const bool dutyFromWord =
        s.fromDialog && ((type == 2 && s.powerControlMode == 0) || (type == 1 && !s.co2Ramp));
    if ((dutyFromWord || (type == 3 && board)) && powerWordFraction > 1.0) {
        ltlSetReason(reason, ltlTr("A 16 bit power word cannot set a pulse duty or an analog output; "
                                   "clear \"16 bit power range\" for this laser type."));
        return false;
    }
    if (type == 1 && s.co2Ramp) {
        // addpower is the divisor of the ramp count below, and a P below fpower would give a
        // negative count.
        if (s.addpower <= 0) {
            ltlSetReason(reason, ltlTr("The power increment must be greater than 0."));
            return false;
        }
        if (P < s.fpower) {
            ltlSetReason(reason, ltlTr("The test power is below the starting power."));
            return false;
        }
    }

    LtlWriter w(list, family);
    // The cycle value comes from the whole kilohertz: f = 20 gives C = 1250. Unknown types get 0
    // and use no PWM.
    const double C = type >= 0 ? 25000.0 / f : 0.0;
    // Example: the stored route with power 50 gives duty 0.5; the dialog route uses the word
    // fraction instead.
    const double duty = s.fromDialog ? powerWordFraction : P * 0.01;

    w.resetList();
    // The red light goes off before any emission; on the board, the analog type uses its own
    // red-light entry.
    w.add(board && type == 3 ? E::AloneRedLow : E::RedLightLow);

    // Preparation
    if (type == 0) {
        if (board) {
            // Board MOPA writes a pulse width of 1 between red-light-high and red-light-low
            // entries 5000 apart, then the same quarter-cycle PWM the controller gets. Board
            // non-MOPA uses start and adder 1 instead.
            if (s.mopa) {
                w.add(E::RedLightHigh);
                w.add(E::SetPulsewidth, 1);
                w.add(E::Delay, 5000);
                w.add(E::RedLightLow);
                w.pwm(C, C * 0.25, C * 0.25, 1);
            } else {
                w.pwm(C, 1, 1, 1);
            }
        } else {
            if (s.mopa) {
                // Controller MOPA sends a power SPI entry of 1 and waits 5000 before the PWM.
                w.add(E::PowerSpi, 1);
                w.add(E::Delay, 5000);
            }
            w.pwm(C, C * 0.25, C * 0.25, 1);
        }
        w.add(E::PwmOpen, 1);
    } else if (type == 2) {
        w.paIdle(s.openPaHigh);
        w.add(E::PwmCycle, C);
        if (s.powerControlMode == 0) {
            const double d = s.fromDialog ? powerWordFraction : P * 0.01;
            // The half cycle is scaled by the duty, or by its complement when reversed: C = 1250
            // and d = 0.4 give 250, or 375 reversed.
            const double t = s.yagPulseReverse ? (1 - d) * C * 0.5 : d * C * 0.5;
            w.add(E::PwmStart, t);
            w.add(E::PwmAdder, t);
            w.add(E::PwmCount, 1);
        } else if (s.powerControlMode == 1) {
            double start = 1;
            double adder = 24;
            if (s.yagPulseReverse) {
                // In reversed pulse-width mode, f = 20 gives start 49 and adder 1176 instead of 1
                // and 24.
                start = 1000.0 / f - 1;
                adder = 24 * start;
            }
            w.add(E::PwmStart, start);
            w.add(E::PwmAdder, adder);
            w.add(E::PwmCount, 1);
        }
    }

    // Power word, fiber only
    if (type == 0) {
        // The dialog route writes the board power word once, as two bytes when it is 16-bit.
        if (board && s.fromDialog) {
            if (s.sixteenBit == 1)
                w.powerBytes(W);
            else
                w.powerWord(W);
        } else if (board) {
            // The stored route on the board writes the 8-bit word first, then writes it again or
            // as bytes. With sixteenBit -1, only the first write happens.
            w.powerWord(W);
            if (s.sixteenBit == 0)
                w.powerWord(W);
            else if (s.sixteenBit == 1)
                w.powerBytes(W);
        } else {
            // The controller writes no power word when sixteenBit is -1.
            if (s.sixteenBit == 0)
                w.powerWord(W);
            else if (s.sixteenBit == 1)
                w.powerBytes(W);
        }
        // MO goes high after the power word, followed by a wait of 50.
        w.add(E::MoHigh);
        w.add(E::Delay, 50);
    }

    // Emission
    if (type == 0) {
        w.add(E::PaHigh, 1);
    } else if (type == 1) {
        w.add(E::PwmCycle, C);
        if (!s.co2Ramp) {
            // C = 1250 and duty 0.5 give 312.5, which is sent as 312.
            const double t = C * 0.5 * duty;
            w.add(E::PwmStart, t);
            w.add(E::PwmAdder, t);
            w.add(E::PwmCount, 1);
        } else {
            // For the ramp, start and step are percentages of C and the count is the whole number
            // of steps. P = 80, fpower = 20 and addpower = 15 give count 4.
            w.add(E::PwmStart, s.fpower * C * 0.01);
            w.add(E::PwmAdder, s.addpower * C * 0.01);
            w.add(E::PwmCount, (static_cast<int>(P) - s.fpower) / s.addpower);
        }
        w.add(E::PwmOpen, 1);
    } else if (type == 2) {
        w.paActive(s.openPaHigh);
        if (s.yagFirstPulse) {
            // Delays use integer division by 10, so fpulseDelay 55 gives 5. Mode 2 waits the same,
            // mode 3 waits qswitchDelay / 10, and mode 1 adds no wait.
            const int d = s.fpulseDelay / 10;
            w.add(E::FirstPulse, d);
            if (s.qswitchMode == 2)
                w.add(E::Delay, d);
            else if (s.qswitchMode == 3)
                w.add(E::Delay, s.qswitchDelay / 10);
        }
        w.add(E::PwmOpen, 1);
    } else if (type == 3 && board) {
        for (int ch = 0; ch < 2; ++ch) {
            if (!s.dacEnable[ch])
                continue;
            // The word fraction is mapped into the channel's min..max range, then onto 0..4095.
            // Fraction 0.5 with 0..10000 gives 5000 and floor(2047.5) = 2047; the clamp catches
            // results outside 0..4095.
            const double mv = powerWordFraction * (s.dacMax[ch] - s.dacMin[ch]) + s.dacMin[ch];
            const double out = std::clamp(std::floor(mv * 4095.0 / 10000.0), 0.0, 4095.0);
            w.add(E::AloneDac, out, ch);
        }
        // Start and adder are each a quarter of the cycle: C = 1250 gives 312.5, which is sent as
        // 312.
        const double q = C * 0.5 * 0.5;
        w.add(E::AloneCycle, C);
        w.add(E::AloneStart, q);
        w.add(E::AloneAdder, q);
        w.add(E::AloneCount, 1);
        w.add(E::AlonePwmOpen, 1);
        w.add(E::AloneEnHigh);
    }

    // Type 3 on the controller and unknown types reach this point with only the frame and the
    // red-light entry.
    w.add(E::Delay, 10);
    w.endAndRun();
    return true;
}

DW_LaserList DW_LaserTestList::buildClose(const DW_LaserTestSettings& s, DW_LaserFamily family) {
    // Unlike buildOpen, this has no refusal; every call returns a framed list.
    DW_LaserList list;
    LtlWriter w(list, family);
    const bool board = family == DW_LaserFamily::VxBoard;
    const int type = (s.laserType >= 0 && s.laserType <= 3) ? s.laserType : -1;

    w.resetList();
    if (type == 0) {
        w.add(E::PaLow, 1);
    } else if (type == 1) {
        // Without a pulse frequency no pre-ionisation train is defined: the PWM is closed.
        if (s.preionize == 0 || s.pulseFrequency <= 0) {
            w.add(E::PwmClose, 1);
        } else {
            // This is the pre-ionisation train for preionize 1 or -1. pulseFrequency 5 gives cycle
            // 5000, start pulseWidth and an adder of 24 times pulseWidth.
            w.pwm(std::floor(25000.0 / s.pulseFrequency), s.pulseWidth, 24.0 * s.pulseWidth, 1);
            w.add(E::PwmOpen, 1);
        }
    } else if (type == 2) {
        w.paIdle(s.openPaHigh);
    } else if (type == 3 && board) {
        for (int ch = 0; ch < 2; ++ch)
            if (s.dacEnable[ch])
                w.add(E::AloneDac, 0, ch);
    }
    // A wait of 15 separates the first switch-off entries from the final ones.
    w.add(E::Delay, 15);
    if (type == 0) {
        w.add(E::MoLow);
        w.add(E::PwmClose, 1);
    } else if (type == 1) {
        // With preionize -1 and a positive pulse frequency, the train opened above stays open.
        if (s.preionize == 1)
            w.add(E::PwmClose, 1);
    } else if (type == 2) {
        if (board)
            w.add(E::PaLow, 1);
        w.add(E::PwmClose, 1);
    } else if (type == 3 && board) {
        w.add(E::AlonePwmClose, 1);
        w.add(E::AloneEnLow);
    }
    // The red light ends as the stored switch asks. On the board, managerAnalog picks the analog
    // or the plain entry, whereas buildOpen picks by the test's own type.
    if (board && s.managerAnalog)
        w.add(s.redlightOn ? E::AloneRedHigh : E::AloneRedLow);
    else
        w.add(s.redlightOn ? E::RedLightHigh : E::RedLightLow);
    w.endAndRun();
    return list;
}

DW_LaserList DW_LaserTestList::buildPaSwitch(bool openPaHigh, DW_LaserFamily family) {
    DW_LaserList list;
    LtlWriter w(list, family);
    // The frame is written here rather than by resetList, and on the controller its first two
    // entries come in the order close, then stop.
    if (w.board()) {
        w.add(E::StopBuffer);
        w.add(E::StartBuffer, 0);
    } else {
        w.add(E::BufferClose);
        w.add(E::BufferStop);
        w.add(E::BufferOpen);
    }
    // With open PA high the resting level is low, and the other way round.
    w.add(openPaHigh ? E::PaLow : E::PaHigh, 1);
    w.endAndRun();
    return list;
}

QString DW_LaserTestList::callName(const DW_LaserListEntry& e, DW_LaserFamily family) {
    struct Names {
        E::Op op;
        const char* board;
        const char* controller;
    };
    static const Names names[] = {
        {E::StopBuffer, "stopBuffer", nullptr},
        {E::StartBuffer, "startBuffer", nullptr},
        {E::CloseBuffer, "closeBuffer", nullptr},
        {E::BufferStop, nullptr, "AXF_Marking_Buffer_Stop_Net"},
        {E::BufferClose, nullptr, "AXF_Marking_Buffer_Close_Net"},
        {E::BufferOpen, nullptr, "AXF_Marking_Buffer_Open_Net"},
        {E::BufferStart, nullptr, "AXF_Marking_Buffer_Start_Net"},
        {E::RedLightHigh, "redlightHigh", "AXF_Marking_Buffer_1DW_Light_High_Net"},
        {E::RedLightLow, "redlightLow", "AXF_Marking_Buffer_1DW_Light_Low_Net"},
        {E::PwmCycle, "setPWMCycleTime", "AXF_Marking_Buffer_1DW_Laser_PWM_Cycle_Net"},
        {E::PwmStart, "setPWMStartTime", "AXF_Marking_Buffer_1DW_Laser_PWM_Strart_Time_Net"},
        {E::PwmAdder, "setPWMAddTime", "AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Time_Net"},
        {E::PwmCount, "setPWMAddNumber", "AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Number_Net"},
        {E::PwmOpen, "pwmOpen", "AXF_Marking_Buffer_1DW_Laser_PWM_Open_Net"},
        {E::PwmClose, "pwmClose", "AXF_Marking_Buffer_1DW_Laser_PWM_Close_Net"},
        {E::PaHigh, "paHigh", "AXF_Marking_Buffer_1DW_Laser_PA_High_Net"},
        {E::PaLow, "paLow", "AXF_Marking_Buffer_1DW_Laser_PA_Low_Net"},
        {E::MoHigh, "moHigh", "AXF_Marking_Buffer_1DW_Laser_MO_High_Net"},
        {E::MoLow, "moLow", "AXF_Marking_Buffer_1DW_Laser_MO_Low_Net"},
        {E::Power, "setLaserPower", "AXF_Marking_Buffer_1DW_Laser_Power_Bus_Net"},
        {E::LatchHigh, "powerLockHigh", "AXF_Marking_Buffer_1DW_Laser_Lock_High_Net"},
        {E::LatchLow, "powerLockLow", "AXF_Marking_Buffer_1DW_Laser_Lock_Low_Net"},
        {E::LaserEnable, "laserEnable", "AXF_Marking_Buffer_1DW_Laser_Enable_Net"},
        {E::LaserDisable, "laserDisenable", "AXF_Marking_Buffer_1DW_Laser_Disable_Net"},
        {E::FirstPulse, "setFPKHigh", "AXF_Marking_Buffer_1DW_Laser_FPK_High_Pluse_Net"},
        {E::Delay, "blockDelay", "AXF_Marking_Buffer_1DW_Delay_Net"},
        {E::SetPulsewidth, "setPulsewidth", nullptr},
        {E::AloneDac, "aloneDACOutputEnable4Buffer", nullptr},
        {E::AloneCycle, "aloneSetPWMCycleTime4Buffer", nullptr},
        {E::AloneStart, "aloneSetPWMStartTime4Buffer", nullptr},
        {E::AloneAdder, "aloneSetPWMAdderTime4Buffer", nullptr},
        {E::AloneCount, "aloneSetPWMAdderNumber4Buffer", nullptr},
        {E::AlonePwmOpen, "alonePWMOpen4Buffer", nullptr},
        {E::AlonePwmClose, "alonePWMClose4Buffer", nullptr},
        {E::AloneEnHigh, "aloneENHigh4Buffer", nullptr},
        {E::AloneEnLow, "aloneENLow4Buffer", nullptr},
        {E::AloneRedHigh, "aloneREDHigh4Buffer", nullptr},
        {E::AloneRedLow, "aloneREDLow4Buffer", nullptr},
        {E::PowerSpi, nullptr, "AXF_Marking_Buffer_1DW_Laser_Power_SPI_Net"},
    };
    // This is a linear search over the table. An op with no name for this family, or missing from
    // the table, gives an empty string, which send logs as it is.
    for (const Names& n : names) {
        if (n.op != e.op)
            continue;
        const char* name = family == DW_LaserFamily::VxBoard ? n.board : n.controller;
        return name ? QString::fromLatin1(name) : QString();
    }
    return QString();
}

bool DW_LaserTestList::deviceConnected() {
    // Connection is taken from YdkzMgr and the family from VXCoreLib, so send can find a device
    // open and still drive the controller calls when no board is found.
    return YdkzMgr().isOpen();
}

DW_LaserFamily DW_LaserTestList::deviceFamily() {
    return VXCoreLib::instance().anyBoard() ? DW_LaserFamily::VxBoard : DW_LaserFamily::AxController;
}

namespace {

// One entry on the device the family names.
void ltlExecute(const DW_LaserListEntry& e, bool board) {
    // v keeps the low 32 bits of the value and w the low 16 bits; each op passes the width its
    // device call takes.
    VXCoreLib& b = VXCoreLib::instance();
    const quint32 v = quint32(e.value);
    const quint16 w = quint16(e.value);
    // Ops of the other family fall through to default and are skipped without a log entry or an
    // error.
    if (board) {
        switch (e.op) {
        case E::StopBuffer: b.stopBuffer(); break;
        // The frame flag is the entry value tested against zero, and the builders write 0 here.
        case E::StartBuffer: b.startBuffer(e.value != 0); break;
        case E::CloseBuffer: b.closeBuffer(e.value != 0); break;
        case E::RedLightHigh: b.redlightHigh(); break;
        case E::RedLightLow: b.redlightLow(); break;
        case E::PwmCycle: b.setPWMCycleTime(v); break;
        case E::PwmStart: b.setPWMStartTime(v); break;
        case E::PwmAdder: b.setPWMAddTime(v); break;
        case E::PwmCount: b.setPWMAddNumber(v); break;
        case E::PwmOpen: b.pwmOpen(v); break;
        case E::PwmClose: b.pwmClose(v); break;
        case E::PaHigh: b.paHigh(v); break;
        case E::PaLow: b.paLow(v); break;
        case E::MoHigh: b.moHigh(); break;
        case E::MoLow: b.moLow(); break;
        case E::Power: b.setLaserPower(w); break;
        case E::LatchHigh: b.powerLockHigh(); break;
        case E::LatchLow: b.powerLockLow(); break;
        case E::LaserEnable: b.laserEnable(); break;
        case E::LaserDisable: b.laserDisenable(); break;
        case E::FirstPulse: b.setFPKHigh(v); break;
        case E::Delay: b.blockDelay(v); break;
        case E::SetPulsewidth: b.setPulsewidth(w); break;
        case E::AloneDac: b.aloneDACOutputEnable4Buffer(quint16(e.channel), w); break;
        case E::AloneCycle: b.aloneSetPWMCycleTime4Buffer(v); break;
        case E::AloneStart: b.aloneSetPWMStartTime4Buffer(v); break;
        case E::AloneAdder: b.aloneSetPWMAdderTime4Buffer(v); break;
        case E::AloneCount: b.aloneSetPWMAdderNumber4Buffer(v); break;
        case E::AlonePwmOpen: b.alonePWMOpen4Buffer(v); break;
        case E::AlonePwmClose: b.alonePWMClose4Buffer(v); break;
        case E::AloneEnHigh: b.aloneENHigh4Buffer(); break;
        case E::AloneEnLow: b.aloneENLow4Buffer(); break;
        case E::AloneRedHigh: b.aloneREDHigh4Buffer(); break;
        case E::AloneRedLow: b.aloneREDLow4Buffer(); break;
        default: break; // the controller's frame
        }
        return;
    }
    switch (e.op) {
    // Every controller call gets 0 as its last argument.
    case E::BufferStop: AXF_Marking_Buffer_Stop_Net(0); break;
    case E::BufferClose: AXF_Marking_Buffer_Close_Net(0); break;
    case E::BufferOpen: AXF_Marking_Buffer_Open_Net(0); break;
    case E::BufferStart: AXF_Marking_Buffer_Start_Net(0); break;
    case E::RedLightHigh: AXF_Marking_Buffer_1DW_Light_High_Net(0); break;
    case E::RedLightLow: AXF_Marking_Buffer_1DW_Light_Low_Net(0); break;
    case E::PwmCycle: AXF_Marking_Buffer_1DW_Laser_PWM_Cycle_Net(v, 0); break;
    case E::PwmStart: AXF_Marking_Buffer_1DW_Laser_PWM_Strart_Time_Net(v, 0); break;
    case E::PwmAdder: AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Time_Net(v, 0); break;
    case E::PwmCount: AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Number_Net(v, 0); break;
    case E::PwmOpen: AXF_Marking_Buffer_1DW_Laser_PWM_Open_Net(v, 0); break;
    case E::PwmClose: AXF_Marking_Buffer_1DW_Laser_PWM_Close_Net(v, 0); break;
    case E::PaHigh: AXF_Marking_Buffer_1DW_Laser_PA_High_Net(v, 0); break;
    case E::PaLow: AXF_Marking_Buffer_1DW_Laser_PA_Low_Net(v, 0); break;
    case E::MoHigh: AXF_Marking_Buffer_1DW_Laser_MO_High_Net(0); break;
    case E::MoLow: AXF_Marking_Buffer_1DW_Laser_MO_Low_Net(0); break;
    case E::Power: AXF_Marking_Buffer_1DW_Laser_Power_Bus_Net(w, 0); break;
    case E::LatchHigh: AXF_Marking_Buffer_1DW_Laser_Lock_High_Net(0); break;
    case E::LatchLow: AXF_Marking_Buffer_1DW_Laser_Lock_Low_Net(0); break;
    case E::LaserEnable: AXF_Marking_Buffer_1DW_Laser_Enable_Net(0); break;
    case E::LaserDisable: AXF_Marking_Buffer_1DW_Laser_Disable_Net(0); break;
    case E::FirstPulse: AXF_Marking_Buffer_1DW_Laser_FPK_High_Pluse_Net(v, 0); break;
    case E::Delay: AXF_Marking_Buffer_1DW_Delay_Net(v, 0); break;
    case E::PowerSpi: AXF_Marking_Buffer_1DW_Laser_Power_SPI_Net(w, 0); break;
    default: break; // the board's frame and its analog entries
    }
}

} // namespace

bool DW_LaserTestList::send(const DW_LaserList& list) {
    // This is checked before anything else, so no mark is cancelled when no device is open.
    if (!deviceConnected()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL,
                                    "DW_LaserTestList::send: no laser board connected, list of %d entries not sent",
                                    static_cast<int>(list.size()));
        return false;
    }
    // The test list replaces whatever the board is running.
    DW_ControlcardManager::Instance()->cancelMarkThread();
    // The family is asked at send time, not taken from the list, so ltlExecute skips entries built
    // for the other family.
    const DW_LaserFamily family = deviceFamily();
    const bool board = family == DW_LaserFamily::VxBoard;
    for (const DW_LaserListEntry& e : list) {
        // Each entry is logged before it executes, with its value as a 64-bit integer. The results
        // of the device calls are not checked, so true means only that the list was handed over.
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s(%lld)", qPrintable(callName(e, family)),
                                    static_cast<long long>(e.value));
        ltlExecute(e, board);
    }
    return true;
}
