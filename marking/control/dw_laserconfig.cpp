/*
 * Reads the laser source options from DV_System's laser parameters into a LaserConfig and converts
 * pen power percentages into board power words through the calibration table; the dwWord helpers
 * clamp doubles into unsigned word ranges.
 */
#include "marking/control/dw_laserconfig.h"

#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_system.h"

namespace {

// Without a default the parameter is asked for with a null QVariant; any value that is not a
// number becomes 0 through toInt.
qint32 lcInt(DV_System* sys, const char* group, const char* key, const char* def = nullptr) {
    const QVariant d = def ? QVariant(QString::fromLatin1(def)) : QVariant();
    return sys->getLaserParam(QString::fromLatin1(group), QString::fromLatin1(key), d).toInt();
}

} // namespace

LaserConfig LaserConfig::load(DV_System* sys) {
    LaserConfig c;
    c.activelasertype = lcInt(sys, "laserconfig", "activelasertype");
    c.enablemopa = lcInt(sys, "fiberconfig", "enablemopa");
    c.modelay = lcInt(sys, "fiberconfig", "modelay");
    c.enable16bitpower = lcInt(sys, "fiberconfig", "enable16bitpower", "0");
    // The YAG keys in the order the settings dialog lists them.
    c.powercontrolmode = lcInt(sys, "yagconfig", "powercontrolmode");
    // The YAG and CO2 groups share key names such as plusereverse and fpulsecontrolenable, so each
    // goes to its own prefixed field.
    c.yagplusereverse = lcInt(sys, "yagconfig", "plusereverse");
    c.yagfpulsecontrolenable = lcInt(sys, "yagconfig", "fpulsecontrolenable");
    c.qswitchmode = lcInt(sys, "yagconfig", "qswitchmode");
    c.yagfpulsedelay = lcInt(sys, "yagconfig", "fpulsedelay");
    c.qswitchdelay = lcInt(sys, "yagconfig", "qswitchdelay");
    c.openpahigh = lcInt(sys, "yagconfig", "openpahigh", "1");
    c.co2fpulsecontrolenable = lcInt(sys, "co2config", "fpulsecontrolenable");
    c.preionizeenable = lcInt(sys, "co2config", "preionizeenable", "0");
    c.pulsefrequency = lcInt(sys, "co2config", "pulsefrequency");
    c.pulsewidth = lcInt(sys, "co2config", "pulsewidth");
    c.fpower = lcInt(sys, "co2config", "fpower");
    c.addpower = lcInt(sys, "co2config", "addpower");
    c.co2plusereverse = lcInt(sys, "co2config", "plusereverse", "0");
    c.pwmoutputenable = lcInt(sys, "mnlconfig", "pwmoutputenable", "0");
    c.maxpwm = lcInt(sys, "mnlconfig", "maxpwm", "80");
    c.minpwm = lcInt(sys, "mnlconfig", "minpwm", "20");
    c.pulsepwmdrenable = lcInt(sys, "mnlconfig", "pulsepwmdrenable", "0");
    c.mnlfpulsecontrolenable = lcInt(sys, "mnlconfig", "fpulsecontrolenable", "0");
    c.mnlfpulsedelay = lcInt(sys, "mnlconfig", "fpulsedelay", "20");
    c.slowchangeenable = lcInt(sys, "mnlconfig", "slowchangeenable", "1");
    c.dac1enable = lcInt(sys, "mnlconfig", "dac1enable", "0");
    c.dac1maxpvol = lcInt(sys, "mnlconfig", "dac1maxpvol", "10000");
    c.dac1minpvol = lcInt(sys, "mnlconfig", "dac1minpvol", "0");
    c.dac2enable = lcInt(sys, "mnlconfig", "dac2enable", "0");
    c.dac2maxpvol = lcInt(sys, "mnlconfig", "dac2maxpvol", "10000");
    c.dac2minpvol = lcInt(sys, "mnlconfig", "dac2minpvol", "0");
    return c;
}

double calibratePower(double percent, bool sixteenBit, const double table[11]) {
    if (std::isnan(percent))
        percent = 0.0;
    // The step index is clamped to 0..9 so i + 1 stays within the eleven entries; a percent above
    // 100 or below 0 extrapolates from the last or first step.
    const int i = std::clamp(static_cast<int>(std::trunc(percent / 10.0)), 0, 9);
    // Example: 45 % with table[4] = 40 and table[5] = 52 gives i = 4 and c = 40 + 12 × 5 / 10 =
    // 46, an 8-bit word of 117.3.
    double c = table[i] + (table[i + 1] - table[i]) * (percent - 10.0 * i) / 10.0;
    // At most 99.99999 keeps the 16-bit product under 65535.
    c = std::min(c, 99.99999);
    c *= sixteenBit ? 655.35 : 2.55;
    // Never below 1, even for 0 % or a negative table value.
    return std::max(c, 1.0);
}

double calibratePower(double percent, bool sixteenBit) {
    double table[11];
    DV_System* sys = DV_System::instance();
    for (int i = 0; i < 11; ++i)
        table[i] = sys->getPowerCalibration(i);
    return calibratePower(percent, sixteenBit, table);
}

quint32 dwWord32(double value) {
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<quint32>(value);
}

quint16 dwWord16(double value) {
    if (!(value > 0.0))
        return 0;
    if (value >= 65535.0)
        return 0xFFFF;
    return static_cast<quint16>(value);
}
