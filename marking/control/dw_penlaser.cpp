/*
 * Turns the bound pen list and laser configuration into a pen's working values and into the
 * command sequences for the active laser type. bind must come first, and resetBeam at the start of
 * each run. openLight sets the source up through loadPenParams and setupPenLaser only when the pen
 * number differs from m_currentLaserPen, then opens through paOpen. changePower, closeLight and
 * stopLaser switch on the same type. m_lightOn, m_firstOpen and the running m_delayTotalUs are
 * shared across calls, and every sequence returns early in red-light runs or without a
 * configuration.
 */
#include "marking/control/dw_penlaser.h"

#include <QVariant>

#include <cmath>
#include <cstdlib>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_devicelist.h"
#include "marking/lasercore/dw_penboardrecord.h"

namespace L = DW_DeviceList;

namespace {

// The loop starts at 1, so field 0 keeps whatever default construction gives it; every other field
// takes its listed default.
DV_LaserParams plDefaultPen() {
    DV_LaserParams p;
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, DV_LaserParams::defaultValue(i));
    return p;
}

// The open argument of a command: a positive open delay goes to the command, else 1.
quint32 plOpenArg(qint32 openDelay) {
    // The command counts in 10 us units, so 250 gives 25, while 0 or -100 give 1; a positive delay
    // below 10 divides down to 0.
    return openDelay > 0 ? quint32(openDelay / 10) : 1u;
}

// A text that is not an unsigned number, such as "-5", or a value above 65535 both give 0.
quint16 plU16(const QString& text) {
    bool ok = false;
    const uint v = text.toUInt(&ok);
    return ok && v <= 0xFFFF ? quint16(v) : quint16(0);
}

} // namespace

// Step 0.05 at speed 1500 gives 33.3, rounded up to 40; a zero, negative or NaN speed or step
// falls back to 10.
double pointDwellUs(double step, double speed) {
    if (!(speed > 0.0) || !(step > 0.0))
        return 10.0;
    const double v = step * 1000000.0 / speed;
    return v > 10.0 ? std::ceil(v / 10.0) * 10.0 : 10.0;
}

DW_PenLaser::DW_PenLaser() = default;

void DW_PenLaser::bind(const DV_PenParamsList* pens, const LaserConfig* config) {
    m_pens = pens;
    m_config = config;
}

// 100 marks no pen loaded, so openLight sees any other pen number as a change and sets the source
// up at the first opening of the run.
void DW_PenLaser::resetBeam() {
    m_loadedPen = 100;
    m_currentLaserPen = 100;
    m_lightOn = false;
    m_firstOpen = true;
}

// The fallback is built once, on first use, and then shared by every out-of-range lookup,
// including when no list is bound.
DV_LaserParams DW_PenLaser::penAt(int index) const {
    if (m_pens && index >= 0 && index < m_pens->size())
        return m_pens->at(index);
    static const DV_LaserParams fallback = plDefaultPen();
    return fallback;
}

// The 16-bit scale is chosen only when a configuration is bound and enables it; otherwise
// calibratePower gets the 8-bit flag.
int DW_PenLaser::powerWord(double percent) const {
    const bool sixteen = m_config && m_config->enable16bitpower != 0;
    return int(calibratePower(percent, sixteen));
}

// A test run takes power and speed from the system laser parameters instead of the pen; a
// red-light run keeps the pen's power but marks at the red-light speed.
void DW_PenLaser::loadPenParams() {
    const DV_LaserParams pen = penAt(m_loadedPen);
    DV_System* sys = DV_System::instance();
    if (m_testRun) {
        m_power = plU16(sys->getLaserParam("zazuziviz", "test_power", QVariant()));
        m_markSpeed = plU16(sys->getLaserParam("zazuziviz", "test_speed", QVariant()));
    } else {
        m_power = plU16(pen.laser_power);
        m_markSpeed = pen.mark_speed.toDouble();
        if (m_redlight)
            m_markSpeed = sys->getLaserParam("redlight", "speed", QVariant()).toDouble();
    }
    m_markStep = pen.mark_step.toDouble();
    m_frequency = pen.laser_frequency.toDouble();
    m_openDelay = pen.openlight_delay.toInt();
    m_closeDelay = pen.closelight_delay.toUInt();
    m_finishDelay = pen.finish_delay.toUInt();
    m_cornerDelay = pen.corner_delay.toUInt();
    m_pulseWidth = pen.pulse_width.toUInt();
    // Pens with a frequency, speed or step of 0 are refused before a run starts; the guards
    // only keep a value that slipped through from dividing by zero.
    m_pwmCycle = m_frequency > 0.0 ? 25000.0 / m_frequency : 0.0;
    // These derived values read m_power, m_markSpeed and m_markStep, so they must follow the
    // assignments above; with frequency 30 the cycle above is 833.33.
    m_power8 = quint16(calibratePower(m_power, false));
    m_markStepLength = alignMarkStep(m_markStep, m_markSpeed);
    // The dwell is capped at 65530 so it fits the 16-bit field.
    m_markStepTime = quint16(std::min(pointDwellUs(m_markStep, m_markSpeed), 65530.0));
    // The distance covered in one 40-unit jump step, matching m_jumpStepTime below: a skip speed
    // of 3000 gives 0.12.
    m_jumpStep = pen.skip_speed.toInt() * 40.0 / 1000000.0;
    m_minJumpDelay = pen.minskip_delay.toInt();
    m_maxJumpDelay = pen.maxskip_delay.toInt();
    m_maxJumpDistance = pen.maxskip_distance.toInt();
    m_jumpStepTime = 40;
    // A point time of 0.5 becomes 500.
    m_pointTime = qint32(pen.markpoint_time.toDouble() * 1000.0);
    m_current = pen.current.toInt();
}

// An already open beam appends nothing, so repeated calls within one marked stretch are harmless.
void DW_PenLaser::openLight(qint8 pen) {
    if (m_lightOn)
        return;
    if (pen != m_currentLaserPen) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "e->pennum != m_currentLaserPen && tempmarkpoints.at(i)->type < 7 1");
        // Both numbers are set before loadPenParams because it reads m_loadedPen.
        m_loadedPen = m_currentLaserPen = pen;
        loadPenParams();
        setupPenLaser(m_power8, m_frequency, m_pwmCycle, m_pulseWidth, m_openDelay);
    }
    paOpen(m_openDelay, m_power8, m_pwmCycle);
    m_lightOn = true;
}

// With openpahigh 1 the idle level is low and with 0 it is high; any other value appends nothing,
// as in paActive.
void DW_PenLaser::paIdle(quint32 value) {
    if (m_config->openpahigh == 1)
        L::paLow(value);
    else if (m_config->openpahigh == 0)
        L::paHigh(value);
}

void DW_PenLaser::paActive(quint32 value) {
    if (m_config->openpahigh == 1)
        L::paHigh(value);
    else if (m_config->openpahigh == 0)
        L::paLow(value);
}

// The lock line is pulsed for one delay unit to latch the power value set just before.
void DW_PenLaser::lockStrobe() {
    L::powerLockHigh();
    L::blockDelay(1);
    L::powerLockLow();
}

// A 16-bit power word: the high byte latched, then the low byte while the source is disabled.
void DW_PenLaser::powerBytes(quint16 word) {
    // For word 0x1234, 0x12 is sent and latched first, then 0x34 with the source disabled and
    // re-enabled.
    L::setLaserPower(quint16(word >> 8));
    lockStrobe();
    L::laserDisenable();
    L::setLaserPower(quint16(word & 0xFF));
    L::blockDelay(1);
    L::laserEnable();
    L::blockDelay(1);
}

// Only fiber and YAG sources get a per-pen setup here; CO2 and analog take their values at each
// paOpen.
void DW_PenLaser::setupPenLaser(quint16 power8, double frequency, double pwmCycle, quint32 pulseWidth,
                                qint32 openDelay) {
    if (m_redlight || !m_config)
        return;
    const LaserConfig& c = *m_config;
    const bool board = L::board();
    switch (laserType()) {
    case DW_LaserType::Fiber: {
        // The 16-bit word is computed from m_power, not from power8.
        const quint16 P = c.enable16bitpower == 1 ? dwWord16(powerWord(m_power)) : power8;
        if (board) {
            if (c.enablemopa == 1) {
                L::redlightHigh();
                L::setPulsewidth(dwWord16(pulseWidth));
                L::blockDelay(5000);
                L::redlightLow();
                L::setPWMCycleTime(dwWord32(pwmCycle));
                // Start and add are a quarter cycle each: 208.33 for a cycle of 833.33.
                L::setPWMStartTime(dwWord32(pwmCycle * 0.25));
                L::setPWMAddTime(dwWord32(pwmCycle * 0.25));
            } else {
                L::setPWMCycleTime(dwWord32(pwmCycle));
                L::setPWMStartTime(1);
                L::setPWMAddTime(1);
            }
        } else {
            if (c.enablemopa == 1) {
                L::powerSPI(dwWord16(pulseWidth));
                L::blockDelay(5000);
            }
            L::setPWMCycleTime(dwWord32(pwmCycle));
            L::setPWMStartTime(dwWord32(pwmCycle * 0.25));
            L::setPWMAddTime(dwWord32(pwmCycle * 0.25));
        }
        L::setPWMAddNumber(1);
        L::pwmOpen(1);
        if (c.enable16bitpower == 0) {
            L::setLaserPower(P);
            lockStrobe();
        } else if (c.enable16bitpower == 1) {
            powerBytes(P);
        }
        L::moHigh();
        // The wait after the master oscillator goes high is modelay scaled by 100 delay units.
        L::blockDelay(dwWord32(double(c.modelay) * 100.0));
        break;
    }
    case DW_LaserType::YAG: {
        paIdle(1);
        L::setPWMCycleTime(dwWord32(pwmCycle));
        if (c.powercontrolmode == 0) {
            // Pulse time as half the cycle scaled by power: power8 127 with cycle 833.33 gives
            // 207.5, and reversed (128/255 of the half cycle) 209.2.
            const double T = c.yagplusereverse == 1 ? (1.0 - power8 / 255.0) * pwmCycle * 0.5
                                                    : power8 * pwmCycle / 255.0 * 0.5;
            L::setPWMStartTime(dwWord32(T));
            L::setPWMAddTime(dwWord32(T));
            L::setPWMAddNumber(1);
        } else if (c.powercontrolmode == 1) {
            double S = pulseWidth;
            if (c.yagplusereverse == 1)
                S = (frequency > 0.0 ? 1000.0 / frequency : 0.0) - pulseWidth;
            L::setPWMStartTime(dwWord32(S));
            L::setPWMAddTime(dwWord32(S * 24.0));
            L::setPWMAddNumber(1);
        }
        L::pwmOpen(plOpenArg(openDelay));
        break;
    }
    default:
        break; // CO2 is set up at every opening; analog and other types need nothing here
    }
}

void DW_PenLaser::paOpen(qint32 openDelay, quint16 power8, double pwmCycle) {
    if (m_redlight || !m_config)
        return;
    const LaserConfig& c = *m_config;
    const bool board = L::board();
    const quint32 d = plOpenArg(openDelay);
    const double p = power8;
    switch (laserType()) {
    // A fiber source was set up in setupPenLaser, so opening only raises the amplifier line with
    // the open argument.
    case DW_LaserType::Fiber:
        L::paHigh(d);
        break;
    case DW_LaserType::CO2:
        L::setPWMCycleTime(dwWord32(pwmCycle));
        if (c.co2fpulsecontrolenable == 0) {
            const double D = c.co2plusereverse == 1 ? (1.0 - p / 255.0) * pwmCycle * 0.5 : pwmCycle * 0.5 * p / 255.0;
            L::setPWMStartTime(dwWord32(D));
            L::setPWMAddTime(dwWord32(D));
            L::setPWMAddNumber(1);
        } else {
            L::setPWMStartTime(dwWord32(c.fpower * pwmCycle * 0.01));
            L::setPWMAddTime(dwWord32(c.addpower * pwmCycle * 0.01));
            // A ramp step of 0 is refused before a run; here it gives no ramp pulses.
            L::setPWMAddNumber(c.addpower != 0 ? dwWord32((p / 2.55 - c.fpower) / c.addpower) : 0u);
        }
        L::pwmOpen(d);
        break;
    case DW_LaserType::YAG:
        // Only the first opening of a run, until resetBeam, starts the PWM and the first-pulse
        // handling; later openings only set the amplifier line active.
        if (m_firstOpen) {
            if (c.yagfpulsecontrolenable == 1) {
                paActive(d);
                L::setFPKHigh(dwWord32(c.yagfpulsedelay / 10));
                if (c.qswitchmode == 2)
                    L::blockDelay(dwWord32(c.yagfpulsedelay / 10));
                else if (c.qswitchmode == 3)
                    L::blockDelay(dwWord32(c.qswitchdelay / 10));
            } else {
                paActive(d);
            }
            L::pwmOpen(d);
            m_firstOpen = false;
        } else {
            paActive(d);
        }
        break;
    case DW_LaserType::Analog:
        if (board && m_analogBranch) {
            auto volts = [p](int minV, int maxV) {
                // Power is mapped linearly between the channel's limits, then onto 0–4095 over a
                // range of 10000: limits 0 and 10000 at p 255 give 4095.
                return dwWord16((minV + p / 255.0 * (maxV - minV)) * 4095.0 / 10000.0);
            };
            if (c.dac1enable == 1)
                L::aloneDACOutputEnable4Buffer(0, volts(c.dac1minpvol, c.dac1maxpvol));
            if (c.dac2enable == 1)
                L::aloneDACOutputEnable4Buffer(1, volts(c.dac2minpvol, c.dac2maxpvol));
            L::aloneSetPWMCycleTime4Buffer(dwWord32(pwmCycle));
            double start = m_pulseWidth;
            double adder = m_pulseWidth * 24.0;
            if (c.pulsepwmdrenable == 1)
                start = adder = m_current * 0.01 * pwmCycle * 0.5;
            L::aloneSetPWMStartTime4Buffer(dwWord32(start));
            L::aloneSetPWMAdderTime4Buffer(dwWord32(adder));
            L::aloneSetPWMAdderNumber4Buffer(1);
            L::alonePWMOpen4Buffer(1);
            L::aloneENHigh4Buffer();
        }
        break;
    default:
        break;
    }
    // A negative open delay is a wait after opening; a positive one went to the command.
    const quint32 wait = openDelay > 0 ? 1u : quint32(std::abs(openDelay) / 10);
    L::blockDelay(wait);
    m_delayTotalUs += qint64(wait) * 10;
}

// value is already a word on the source's scale. Fiber re-latches the power, CO2 reprograms its
// duty and restarts the PWM, and YAG reprograms its duty without restarting; other types append
// nothing.
void DW_PenLaser::changePower(quint16 value, double pwmCycle, double frequency, quint32 pulseWidth) {
    if (m_redlight || !m_config)
        return;
    const LaserConfig& c = *m_config;
    const double v = value;
    switch (laserType()) {
    case DW_LaserType::Fiber:
        if (c.enable16bitpower == 0) {
            L::setLaserPower(value);
            lockStrobe();
        } else if (c.enable16bitpower == 1) {
            powerBytes(value);
        }
        break;
    case DW_LaserType::CO2:
        L::setPWMCycleTime(dwWord32(pwmCycle));
        if (c.co2fpulsecontrolenable == 0) {
            const double D = c.co2plusereverse == 1 ? (1.0 - v / 255.0) * pwmCycle * 0.5 : pwmCycle * 0.5 * v / 255.0;
            L::setPWMStartTime(dwWord32(D));
            L::setPWMAddTime(dwWord32(D));
            L::setPWMAddNumber(1);
        } else {
            L::setPWMStartTime(dwWord32(c.fpower * pwmCycle * 0.01));
            L::setPWMAddTime(dwWord32(c.addpower * pwmCycle * 0.01));
            L::setPWMAddNumber(c.addpower != 0 ? dwWord32((v / 2.55 - c.fpower) / c.addpower) : 0u);
        }
        L::pwmOpen(1);
        break;
    case DW_LaserType::YAG:
        L::setPWMCycleTime(dwWord32(pwmCycle));
        if (c.powercontrolmode == 0) {
            const double T =
                c.yagplusereverse == 1 ? (1.0 - v / 255.0) * pwmCycle * 0.5 : v * pwmCycle / 255.0 * 0.5;
            L::setPWMStartTime(dwWord32(T));
            L::setPWMAddTime(dwWord32(T));
            L::setPWMAddNumber(1);
        } else if (c.powercontrolmode == 1) {
            double S = pulseWidth;
            if (c.yagplusereverse == 1)
                S = (frequency > 0.0 ? 1000.0 / frequency : 0.0) - pulseWidth;
            L::setPWMStartTime(dwWord32(S));
            L::setPWMAddTime(dwWord32(S * 24.0));
            L::setPWMAddNumber(1);
        }
        break;
    default:
        break;
    }
}

// The cycle, frequency and pulse width come from the pen loaded last, so loadPenParams must have
// run for the current pen.
void DW_PenLaser::applyPointPower(double percent) {
    if (m_redlight)
        return;
    changePower(dwWord16(powerWord(percent)), m_pwmCycle, m_frequency, m_pulseWidth);
}

// The delay is waited in 10 us units and added to the total as given: 150 waits 15 units and adds
// 150 us. In red-light runs or without a configuration, neither is done.
void DW_PenLaser::closeLight(quint32 closeDelay) {
    if (m_redlight || !m_config)
        return;
    const LaserConfig& c = *m_config;
    switch (laserType()) {
    case DW_LaserType::Fiber:
        L::paLow(1);
        break;
    case DW_LaserType::CO2:
        if (c.preionizeenable != 0) {
            // Without a tickle frequency there is no pulse train to keep running.
            if (c.pulsefrequency > 0) {
                // A pulse frequency of 5 gives a cycle of 5000.
                L::setPWMCycleTime(dwWord32(25000.0 / c.pulsefrequency));
                L::setPWMStartTime(dwWord32(c.pulsewidth));
                L::setPWMAddTime(dwWord32(c.pulsewidth * 24.0));
                L::setPWMAddNumber(1);
                L::pwmOpen(1);
            }
        } else {
            L::pwmClose(1);
        }
        break;
    case DW_LaserType::YAG:
        paIdle(1);
        break;
    case DW_LaserType::Analog:
        if (L::board() && m_analogBranch) {
            if (c.dac1enable == 1)
                L::aloneDACOutputEnable4Buffer(0, 0);
            if (c.dac2enable == 1)
                L::aloneDACOutputEnable4Buffer(1, 0);
            L::alonePWMClose4Buffer(1);
            L::aloneENLow4Buffer();
        }
        break;
    default:
        break;
    }
    L::blockDelay(closeDelay / 10);
    m_delayTotalUs += closeDelay;
}

// Fiber drops the master oscillator and PWM. CO2 closes its PWM only when pre-ionization is 1,
// ending the pulse train closeLight kept running. YAG closes the PWM its first opening started.
void DW_PenLaser::stopLaser() {
    if (m_redlight || !m_config)
        return;
    switch (laserType()) {
    case DW_LaserType::Fiber:
        L::moLow();
        L::pwmClose(1);
        break;
    case DW_LaserType::CO2:
        if (m_config->preionizeenable == 1)
            L::pwmClose(1);
        break;
    case DW_LaserType::YAG:
        L::pwmClose(1);
        break;
    default:
        break;
    }
}
