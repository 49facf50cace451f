/*
 * Derives a pen's board timings. alignMarkStep rounds the step so its travel time is a whole
 * multiple of 10 us, and penToBoardTimings converts the pen's texts into tick counts, passing them
 * through penTruncate and atLeastOne so that bad or zero input still yields usable values.
 */
#include "marking/lasercore/dw_penboardrecord.h"

#include <cmath>
#include <limits>

namespace {

// Truncation toward zero into 32 bits; out-of-range values stop at the limits, NaN gives 0.
qint32 penTruncate(double v) {
    if (std::isnan(v))
        return 0;
    // Values at or beyond the 32-bit limits stop there instead of being cast out of range.
    if (v >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(v);
}

qint32 atLeastOne(qint32 v) {
    return v <= 0 ? 1 : v;
}

} // namespace

double alignMarkStep(double step, double speed) {
    if (!(speed > 0.0) || !(step > 0.0))
        return step;
    // t is the step's travel time in microseconds. Example at 1000 mm/s: step 0.025 mm gives t =
    // 25, rounded up to 30, so the step becomes 0.03 mm; step 0.005 gives t = 5 and is doubled to
    // 0.01 mm.
    const double t = step * 1000000.0 / speed;
    if (t > 10.0) {
        const double whole = std::ceil(std::ceil(t / 10.0) * 10.0);
        return whole * speed / 1000000.0;
    }
    if (t < 10.0)
        return step * (10.0 / t);
    return step;
}

void penToBoardTimings(PenBoardRecord& out, const DV_LaserParams& pen) {
    out.pen = pen;

    out.pulseWidthValue = pen.pulse_width.toInt();
    out.powerPercent = double(pen.laser_power.toInt());
    out.frequencyKHz = pen.laser_frequency.toInt();
    // The period in 40 ns ticks: 20 kHz gives 50 us, which is 1250 ticks.
    out.pwmCycleTicks = out.frequencyKHz > 0 ? 1000.0 / double(out.frequencyKHz) * 25.0 : 0.0;

    const double speed = pen.mark_speed.toDouble();
    const double step = pen.mark_step.toDouble();
    out.markStep = alignMarkStep(step, speed);

    // The order of the double operations is kept: the default pen's step ticks come out as 3.
    out.markStepTicks = speed > 0.0 ? atLeastOne(penTruncate(out.markStep / speed * 100000.0)) : 1;
    // The speed is recomputed from the whole ticks: 0.03 mm over 3 ticks gives 1000 mm/s.
    out.markSpeed = out.markStep / (double(out.markStepTicks) / 100000.0);

    const double jumpSpeed = pen.skip_speed.toDouble();
    out.jumpStepTicks = jumpSpeed > 0.0 ? atLeastOne(penTruncate(out.markStep / jumpSpeed * 100000.0)) : 1;

    out.cornerDelayTicks = atLeastOne(penTruncate(pen.corner_delay.toDouble() / 10.0));
    out.minJumpDelayTicks = atLeastOne(pen.minskip_delay.toInt() / 10);
    out.finishDelayTicks = atLeastOne(penTruncate(pen.finish_delay.toDouble() / 10.0));
    // 100 ticks per unit of markpoint_time, less the finish delay: 0.5 with a finish delay of 1
    // tick gives 49.
    out.pointDwellTicks = atLeastOne(
        penTruncate(double(penTruncate(pen.markpoint_time.toDouble() * 100.0)) - out.finishDelayTicks));
    out.openDelayTicks = pen.openlight_delay.toInt() / 10;
    // The close delay uses its magnitude, while the open delay keeps its sign and may be negative.
    out.closeDelayTicks = penTruncate(std::fabs(double(pen.closelight_delay.toInt())) / 10.0);
}
