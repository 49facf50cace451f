#pragma once
// A pen prepared for the step executors: its 30 texts and the integer timings the board or
// the motion controller takes. Delays and step times count in 10 us ticks, the PWM period in
// 40 ns ticks.

#include <QtGlobal>

#include "engine/base/dv_laserparams.h"

struct PenBoardRecord {
    DV_LaserParams pen;
    qint32 openDelayTicks = 0;
    qint32 closeDelayTicks = 0;
    qint32 minJumpDelayTicks = 1;
    qint32 finishDelayTicks = 1;
    qint32 pointDwellTicks = 1;
    qint32 markStepTicks = 1;
    qint32 cornerDelayTicks = 1;
    qint32 jumpStepTicks = 1;
    double pwmCycleTicks = 0.0;
    qint32 pulseWidthValue = 0;
    qint32 frequencyKHz = 0;
    double powerPercent = 0.0;
    double markStep = 0.0;  // mm, after alignment
    double markSpeed = 0.0; // mm/s that the aligned step and its whole ticks give
};

// The step (mm) whose travel time at speed (mm/s) is a whole number of 10 us ticks. A speed
// or step that is not positive leaves the step as it is.
double alignMarkStep(double step, double speed);

// Copies the pen and fills every timing from it. Texts that are no number read as 0; a zero
// speed, jump speed or frequency gives the minimum tick counts instead of a division by zero.
void penToBoardTimings(PenBoardRecord& out, const DV_LaserParams& pen);
