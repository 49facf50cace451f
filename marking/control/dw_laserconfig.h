#pragma once
// The laser source fitted to the machine, as the marking sequences read it: the source type and
// one group of options per type ("laserconfig", "fiberconfig", "yagconfig", "co2config",
// "mnlconfig" of the machine ini), and the conversion of a pen power in percent into the power
// word a board takes, over the eleven-point power calibration table.

#include <QtGlobal>

class DV_System;

namespace DW_LaserType {
enum { Fiber = 0, CO2 = 1, YAG = 2, Analog = 3 };
}

struct LaserConfig {
    qint32 activelasertype = 0;
    qint32 enablemopa = 0;
    qint32 modelay = 0;
    qint32 enable16bitpower = 0;
    qint32 powercontrolmode = 0;
    qint32 yagfpulsedelay = 0;
    qint32 yagplusereverse = 0;
    qint32 yagfpulsecontrolenable = 0;
    qint32 qswitchmode = 0;
    qint32 qswitchdelay = 0;
    qint32 openpahigh = 0;
    qint32 co2fpulsecontrolenable = 0;
    qint32 preionizeenable = 0;
    qint32 pulsefrequency = 0;
    qint32 pulsewidth = 0;
    qint32 fpower = 0;
    qint32 addpower = 0;
    qint32 co2plusereverse = 0;
    qint32 pwmoutputenable = 0;
    qint32 maxpwm = 0;
    qint32 minpwm = 0;
    qint32 pulsepwmdrenable = 0;
    qint32 mnlfpulsecontrolenable = 0;
    qint32 mnlfpulsedelay = 0;
    qint32 slowchangeenable = 0;
    qint32 dac1enable = 0;
    qint32 dac1maxpvol = 0;
    qint32 dac1minpvol = 0;
    qint32 dac2enable = 0;
    qint32 dac2maxpvol = 0;
    qint32 dac2minpvol = 0;

    // Every field from its key; absent keys take the defaults of the marking runs.
    static LaserConfig load(DV_System* system);
};

// The power word for a pen power in percent: linear between the calibration values of the ten
// per cent steps around it, clipped at 99.99999 %, times 655.35 (16-bit) or 2.55 (8-bit), at
// least 1. The table's eleven values are read through DV_System::getPowerCalibration.
double calibratePower(double percent, bool sixteenBit);
double calibratePower(double percent, bool sixteenBit, const double table[11]);

// Numbers handed to a board or controller word: clamped into the word's range first, so that
// an out-of-range product never wraps around (NaN gives 0).
quint32 dwWord32(double value);
quint16 dwWord16(double value);
