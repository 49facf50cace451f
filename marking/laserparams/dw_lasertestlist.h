#pragma once
// Short laser-control lists sent outside a marking run: the laser test's open and close
// sequences and the YAG PA switch. Building a list is pure (settings in, entries out), so the
// dialogs only collect settings and hand the list to the installed board link.

#include <QString>
#include <QVector>

// Which device takes the list: a laser board of the VXLib family or the AXCTL_NET controller.
enum class DW_LaserFamily { VxBoard, AxController };

struct DW_LaserListEntry {
    enum Op {
        // laser board list frame
        StopBuffer,
        StartBuffer,
        CloseBuffer,
        // controller marking-buffer frame (station 0)
        BufferStop,
        BufferClose,
        BufferOpen,
        BufferStart,
        // entries both families know
        RedLightHigh,
        RedLightLow,
        PwmCycle,
        PwmStart,
        PwmAdder,
        PwmCount,
        PwmOpen,
        PwmClose,
        PaHigh,
        PaLow,
        MoHigh,
        MoLow,
        Power,
        LatchHigh,
        LatchLow,
        LaserEnable,
        LaserDisable,
        FirstPulse,
        Delay,
        // laser board only
        SetPulsewidth,
        AloneDac,
        AloneCycle,
        AloneStart,
        AloneAdder,
        AloneCount,
        AlonePwmOpen,
        AlonePwmClose,
        AloneEnHigh,
        AloneEnLow,
        AloneRedHigh,
        AloneRedLow,
        // controller only
        PowerSpi
    };

    Op op = Delay;
    qint64 value = 0;
    int channel = 0;

    bool operator==(const DW_LaserListEntry& o) const {
        return op == o.op && value == o.value && channel == o.channel;
    }
};
using DW_LaserList = QVector<DW_LaserListEntry>;

// The laser settings a test emission uses, read either from the stored keys or from the
// laser settings dialog's controls.
struct DW_LaserTestSettings {
    int laserType = -1;        // 0 fiber, 1 CO2, 2 YAG, 3 analog; anything else sends the frame only
    bool mopa = false;         // fiber "enablemopa"
    int sixteenBit = 0;        // 1 16-bit power word, 0 8-bit, -1 another stored value
    int openPaHigh = 1;        // 1 PA active high, 0 active low, -1 no PA level
    int powerControlMode = -1; // YAG: 0 duty, 1 pulse width, -1 another value
    bool yagPulseReverse = false;
    bool yagFirstPulse = false;
    int fpulseDelay = 0;
    int qswitchMode = 1;
    int qswitchDelay = 0;
    bool co2Ramp = true; // CO2 "fpulsecontrolenable" other than "0"
    int fpower = 0;
    int addpower = 0;
    bool dacEnable[2] = {true, true};
    int dacMax[2] = {10000, 10000};
    int dacMin[2] = {0, 0};
    int preionize = -1; // CO2 "preionizeenable": 0 none, 1 on, -1 another value
    int pulseFrequency = 0;
    int pulseWidth = 0;
    bool redlightOn = false;    // "redlight"/"enableposition" is "1"
    bool managerAnalog = false; // the source the marking runs load is analog
    // The settings dialog's road: pulse duties follow the calibrated power word and the fiber
    // power word goes to the laser board once.
    bool fromDialog = false;

    // Reads the stored keys with the defaults the test sequences use for absent keys.
    static DW_LaserTestSettings fromIni();
};

class DW_LaserTestList {
public:
    // Open sequence at whole kilohertz f and power percent; false with a reason when the
    // values give no defined emission (then the list is left empty).
    static bool buildOpen(const DW_LaserTestSettings& s, DW_LaserFamily family, double kilohertz, int power,
                          DW_LaserList& list, QString* reason = nullptr);
    static bool buildOpen(const DW_LaserTestSettings& s, DW_LaserFamily family, double kilohertz, int power,
                          const double table[11], DW_LaserList& list, QString* reason = nullptr);
    // Close sequence; always switches the source off.
    static DW_LaserList buildClose(const DW_LaserTestSettings& s, DW_LaserFamily family);
    // The YAG PA level at rest: "open PA high" on sets it low.
    static DW_LaserList buildPaSwitch(bool openPaHigh, DW_LaserFamily family);

    // The device call an entry stands for, as the debug log names it.
    static QString callName(const DW_LaserListEntry& e, DW_LaserFamily family);

    // Whether a device answered at start-up, and which family it is.
    static bool deviceConnected();
    static DW_LaserFamily deviceFamily();
    // Cancels any running mark, writes one debug line per entry and sends the list to the
    // device; false when none is connected (nothing is cancelled or sent then).
    static bool send(const DW_LaserList& list);
};
