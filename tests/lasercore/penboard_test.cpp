// Pen timings: the worked cases of the timing rules, each recomputed here from the rules in
// microseconds rather than by the record's own order of operations where that is possible.

#include <gtest/gtest.h>

#include "engine/base/dv_laserparams.h"
#include "marking/lasercore/dw_penboardrecord.h"

namespace {

DV_LaserParams defaultPen() {
    DV_LaserParams p;
    for (int i = 0; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, DV_LaserParams::defaultValue(i));
    p.param_name = "default";
    return p;
}

TEST(PenBoardTimings, DefaultPenGivesTheWorkedValues) {
    PenBoardRecord r;
    penToBoardTimings(r, defaultPen());
    EXPECT_DOUBLE_EQ(r.markStep, 0.06);
    // The expected numbers here come from DV_LaserParams::defaultValue, so a change to any default
    // changes these expectations. The last check shows that the record's pen field compares equal
    // to the pen that was passed in.
    EXPECT_EQ(r.markStepTicks, 3); // 0.06 / 1500 * 100000 is just below 4
    EXPECT_NEAR(r.markSpeed, 2000.0, 1e-9);
    EXPECT_EQ(r.jumpStepTicks, 1);
    EXPECT_EQ(r.cornerDelayTicks, 5);
    EXPECT_EQ(r.minJumpDelayTicks, 20);
    EXPECT_EQ(r.finishDelayTicks, 15);
    EXPECT_EQ(r.pointDwellTicks, 1);
    EXPECT_EQ(r.openDelayTicks, -10);
    EXPECT_EQ(r.closeDelayTicks, 15);
    EXPECT_NEAR(r.pwmCycleTicks, 2500.0 / 3.0, 1e-9);
    EXPECT_EQ(r.frequencyKHz, 30);
    EXPECT_EQ(r.pulseWidthValue, 10);
    EXPECT_DOUBLE_EQ(r.powerPercent, 50.0);
    EXPECT_EQ(r.pen, defaultPen());
}

// In each case the step and speed are set and the aligned step, tick count and resulting speed are
// checked. For example, 0.05 mm at 1000 mm/s is 50 us, or 5 ticks of 10 us. 0.001 at 1000 is 1 us,
// below one tick, so the step grows to 0.01, which is one tick. 0.1 at 500 is 200 us, or 20 ticks.
TEST(PenBoardTimings, StepAlignment) {
    struct Case {
        const char* name;
        const char* step;
        const char* speed;
        double alignedStep;
        int ticks;
        double speedAfter;
    } cases[] = {
        {"50us stays", "0.05", "1000", 0.05, 5, 1000},
        {"1us grows to one tick", "0.001", "1000", 0.01, 1, 1000},
        {"200us stays", "0.1", "500", 0.1, 20, 500},
        {"exactly one tick", "0.01", "1000", 0.01, 1, 1000},
        {"33.3us rounds up to 40us", "0.05", "1500", 0.06, 3, 2000},
    };
    for (const Case& c : cases) {
        DV_LaserParams p = defaultPen();
        p.mark_step = c.step;
        p.mark_speed = c.speed;
        PenBoardRecord r;
        penToBoardTimings(r, p);
        EXPECT_NEAR(r.markStep, c.alignedStep, 1e-12) << c.name;
        EXPECT_EQ(r.markStepTicks, c.ticks) << c.name;
        EXPECT_NEAR(r.markSpeed, c.speedAfter, 1e-6) << c.name;
        // The aligned step always takes a whole number of 10 us ticks at the pen's speed.
        const double us = r.markStep * 1e6 / p.mark_speed.toDouble();
        EXPECT_NEAR(us / 10.0, std::round(us / 10.0), 1e-6) << c.name;
    }
}

// A pointer to a member lets one loop check a different record field in each case. In the
// point-dwell case, 185 equals 200 ticks minus the default pen's 15 finish ticks.
TEST(PenBoardTimings, DelaysAndMinimums) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        int PenBoardRecord::*field;
        int expected;
    } cases[] = {
        {"open delay truncates toward zero", "openlight_delay", "-105", &PenBoardRecord::openDelayTicks, -10},
        {"open delay may stay zero", "openlight_delay", "5", &PenBoardRecord::openDelayTicks, 0},
        {"close delay takes the magnitude", "closelight_delay", "-150", &PenBoardRecord::closeDelayTicks, 15},
        {"min jump delay at least one tick", "minskip_delay", "5", &PenBoardRecord::minJumpDelayTicks, 1},
        {"min jump delay", "minskip_delay", "205", &PenBoardRecord::minJumpDelayTicks, 20},
        {"corner delay decimal", "corner_delay", "59.9", &PenBoardRecord::cornerDelayTicks, 5},
        {"corner delay not a number", "corner_delay", "abc", &PenBoardRecord::cornerDelayTicks, 1},
        {"finish delay", "finish_delay", "999", &PenBoardRecord::finishDelayTicks, 99},
        {"point dwell minus finish", "markpoint_time", "2", &PenBoardRecord::pointDwellTicks, 185},
        {"fractional frequency reads as 0", "laser_frequency", "20.5", &PenBoardRecord::frequencyKHz, 0},
    };
    for (const Case& c : cases) {
        DV_LaserParams p = defaultPen();
        // indexOf turns the ini key name into the field index that setValue takes, so each case
        // can set any one field by its key.
        p.setValue(DV_LaserParams::indexOf(c.key), c.value);
        PenBoardRecord r;
        penToBoardTimings(r, p);
        EXPECT_EQ(r.*(c.field), c.expected) << c.name;
    }
}

// With zero speeds and a zero frequency, the tick counts still floor at one, the step falls back
// to 0.05, the PWM cycle reads 0, and no division leaves an infinite or NaN speed.
TEST(PenBoardTimings, ZeroSpeedsAndFrequencyStayFinite) {
    DV_LaserParams p = defaultPen();
    p.mark_speed = "0";
    p.skip_speed = "0";
    p.laser_frequency = "0";
    PenBoardRecord r;
    penToBoardTimings(r, p);
    EXPECT_EQ(r.markStepTicks, 1);
    EXPECT_EQ(r.jumpStepTicks, 1);
    EXPECT_DOUBLE_EQ(r.markStep, 0.05);
    EXPECT_DOUBLE_EQ(r.pwmCycleTicks, 0.0);
    EXPECT_TRUE(std::isfinite(r.markSpeed));
}

// The PWM period in 40 ns ticks for the frequencies of each laser kind's usual range.
TEST(PenBoardTimings, PwmCyclePerLaserKind) {
    struct Case {
        const char* kind;
        const char* frequency;
        double cycle;
    } cases[] = {{"fiber", "20", 1250}, {"fiber", "80", 312.5}, {"CO2", "5", 5000},
                 {"YAG", "1", 25000},   {"analog", "25", 1000}, {"SPI", "100", 250}};
    for (const Case& c : cases) {
        DV_LaserParams p = defaultPen();
        p.laser_frequency = c.frequency;
        PenBoardRecord r;
        penToBoardTimings(r, p);
        // 1 / f seconds in units of 40 ns.
        EXPECT_NEAR(r.pwmCycleTicks, 1.0 / (p.laser_frequency.toDouble() * 1000.0) / 40e-9, 1e-6) << c.kind;
        // Worked value: 20 kHz gives a period of 50 us, and 50 us / 40 ns = 1250 ticks.
        EXPECT_NEAR(r.pwmCycleTicks, c.cycle, 1e-9) << c.kind;
    }
}

// The pen kept in the record is edited and passed in again, and the second call replaces the
// earlier timings. Formatting 0.1 with 'g', 6 gives "0.1". At 500 mm/s that step is 200 us, or 20
// ticks, the same as in StepAlignment.
TEST(PenBoardTimings, RecordIsRebuiltFromItsOwnPen) {
    PenBoardRecord r;
    penToBoardTimings(r, defaultPen());
    DV_LaserParams changed = r.pen;
    changed.mark_step = QString::number(0.1, 'g', 6);
    changed.mark_speed = "500";
    penToBoardTimings(r, changed);
    EXPECT_EQ(r.pen.mark_step, "0.1");
    EXPECT_EQ(r.markStepTicks, 20);
}

} // namespace
