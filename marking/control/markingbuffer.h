#pragma once
// The marking-list operations the executors' steps call: opening, closing, starting, stopping
// and waiting for the list, writing timed points into it (streamed to the board while it is
// written, or refilled by insertion on the controller), and the laser commands of a pen. Every
// operation decides between the laser board and the motion controller at the time of the call.
//
// The stream state is process-wide: one executor streams at a time.

#include <QThread>
#include <QtGlobal>

#include "marking/control/dw_laserconfig.h"
#include "marking/lasercore/dw_penboardrecord.h"

class DW_FieldCorrection;
class StateMonitor;

class MarkingBuffer {
public:
    static int bufferOpen();
    static int bufferClose();
    static int bufferStart();
    static int bufferStop();
    // Close, then start (waiting 10 ms) or stop; with a monitor, then wait for the list.
    static int bufferCombieOp(bool start, StateMonitor* monitor);
    // -1 without a monitor; 0 when the list has run or the monitor stopped.
    static int bufferWait(StateMonitor* monitor);
    static bool isRunning();
    // The controller's refill while the list runs: 1 written on, 0 nothing to do yet, -1 the
    // monitor stopped, -2 the list could not be reopened. A board returns 1 at once.
    static int checkInsert(StateMonitor* monitor);
    // A dwell of ticks at the last point, in chunks of at most 100.
    static void writePoints(int ticks, StateMonitor* monitor);
    // A dwell of ticks at (x, y) mm, through the field correction (without the preview move).
    static void markPointRepeat(bool redLight, const DW_FieldCorrection& correction, double x, double y, int ticks,
                                StateMonitor* monitor);

    static int Loc_SetPwm(double start, double addTime, int addNumber, double cycle);
    static int modifyPower(const PenBoardRecord& pen, const LaserConfig& config, int value);
    static int setPowerPercent(const PenBoardRecord& pen, const LaserConfig& config, double extra);
    static void laserOn(const PenBoardRecord& pen, const LaserConfig& config);
    static void laserOff(const LaserConfig& config);
    static void prepareMO(const PenBoardRecord& pen, const LaserConfig& config, bool on);
    static void redlight(bool on);

    // Free list words (25,600,000 when empty).
    static quint32 remained();
    // Called after each point chunk of a long stream: lets the device catch up when the list
    // fills, and raises a restart request at 90000 chunks and every 10000 after.
    static void moveToLast();
    // Carries out a raised restart request: the list written so far goes to the device while
    // writing goes on. False when none is raised.
    static bool restartStream();
    // List entries that set a board's laser to a new frequency and power without a pen record
    // (fiber and YAG sources; others send nothing). A controller is not served.
    static void resetLaserPowerFreq(double frequency, int cycle, int pulseWidth, int power, int openDelay);
    static void resetLaserPowerFreq(const LaserConfig& config, double frequency, int cycle, int pulseWidth,
                                    int power, int openDelay);
    static bool restartRequested();
    static qint64 pointChunks();
    static void resetStream();
    static quint64 firstInsertWait();
    static int powerChangeCost(const PenBoardRecord& pen, const LaserConfig& config);
    static void setMarkStep(PenBoardRecord& pen, double step);

    // The insertion values (the motion test dialog sets them) and the axis buffers' execute flag.
    static void setInsertThresholds(quint64 first, quint64 next, quint64 waitPer10000);
    static void setAxisExecFlag(bool on);
    static bool axisExecFlag();
    static quint64 wordCount();
    static bool listSent();
};

// One VX_SDK::closeBuffer with the list flag, off the calling thread.
class LaserVX44XRunThread : public QThread {
public:
    ~LaserVX44XRunThread() override;
    bool flag = false;

protected:
    void run() override;
};
