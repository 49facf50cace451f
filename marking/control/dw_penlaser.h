#pragma once
// The laser side of a marking run: the working values of the pen being marked and the command
// sequences that set the source up for a pen, open and close the beam around every marked
// stretch, change the power and switch the source off after a pass, for fiber, CO2, YAG and
// analog sources, on the laser board or on the motion controller. Every sequence appends to
// the list that is open; in red-light runs none of them appends anything.

#include <QtGlobal>

#include "engine/base/dv_laserparams.h"
#include "marking/control/dw_laserconfig.h"

class DW_PenLaser {
public:
    DW_PenLaser();
    virtual ~DW_PenLaser() = default;

    // What the sequences read; both must outlive the calls.
    void bind(const DV_PenParamsList* pens, const LaserConfig* config);
    // Start of a run: no pen loaded, beam closed, the first opening still to come.
    void resetBeam();

    // The pen working values from pen m_loadedPen.
    void loadPenParams();
    // Opens the beam for pen, setting the source up first when the pen changed.
    void openLight(qint8 pen);
    void setupPenLaser(quint16 power8, double frequency, double pwmCycle, quint32 pulseWidth, qint32 openDelay);
    void paOpen(qint32 openDelay, quint16 power8, double pwmCycle);
    void changePower(quint16 value, double pwmCycle, double frequency, quint32 pulseWidth);
    void applyPointPower(double percent);
    // Callers clear m_lightOn after it.
    void closeLight(quint32 closeDelay);
    void stopLaser();

    // The power word of a pen power in percent on the scale the source takes.
    int powerWord(double percent) const;
    // The pen's record, or the default pen when the number is outside the list.
    DV_LaserParams penAt(int index) const;

    // Run flags read by loadPenParams.
    bool m_redlight = false;
    bool m_testRun = false;
    // The laser manager's point marking opens and closes an analog source by its delays only.
    bool m_analogBranch = true;
    // Every delay the sequences append, in us (the laser manager's estimate of a run).
    qint64 m_delayTotalUs = 0;

    qint8 m_loadedPen = 100;
    qint8 m_currentLaserPen = 100;
    bool m_lightOn = false;
    bool m_firstOpen = true;

    quint16 m_power = 50;
    double m_markSpeed = 1500.0;
    double m_markStep = 0.05;
    double m_frequency = 30.0;
    qint32 m_openDelay = -100;
    quint32 m_closeDelay = 150;
    quint32 m_finishDelay = 150;
    quint32 m_cornerDelay = 50;
    quint32 m_pulseWidth = 10;
    double m_pwmCycle = 25000.0 / 30.0;
    quint16 m_power8 = 127;
    quint16 m_markStepTime = 10;
    double m_markStepLength = 0.05;
    quint16 m_jumpStepTime = 10;
    double m_jumpStep = 0.2;
    qint32 m_minJumpDelay = 100;
    qint32 m_maxJumpDelay = 100;
    qint32 m_maxJumpDistance = 100;
    qint32 m_pointTime = 0;
    qint32 m_current = 50;

protected:
    const DV_PenParamsList* m_pens = nullptr;
    const LaserConfig* m_config = nullptr;

private:
    int laserType() const { return m_config ? m_config->activelasertype : -1; }
    void paIdle(quint32 value);
    void paActive(quint32 value);
    void lockStrobe();
    void powerBytes(quint16 word);
};

// The step time (us) of one mark step: the travel time rounded up to whole 10 us, at least 10.
double pointDwellUs(double step, double speed);
