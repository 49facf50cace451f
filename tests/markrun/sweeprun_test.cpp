// The axis-sweep run on the board emulator: the galvanometer waits at the first point for the
// lead time, then every strip is marked with the beam on, one period after the one before.

#include "support/markrun_fixture.h"

#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_combine.h"
#include "marking/control/bzbdexcuter.h"
#include "modules/raster/heightmap.h"

namespace {

using mrtest::MarkRunTest;
using mrtest::Op;

class SweepRun : public MarkRunTest {
protected:
    // After the base SetUp, the zazuziviz keys are set to fixed values and the laser type to 0
    // through ini, so every run starts from the same keys.
    void SetUp() override {
        MarkRunTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* key : {"x_reverse", "y_reverse", "xy_swap", "zazuziviz_enable"})
            ini("zazuziviz", key, "0");
        for (const char* key : {"xaxis_scale", "yaxis_scale"})
            ini("zazuziviz", key, "100");
        for (const char* key : {"xaxis_tong", "yaxis_tong", "xaxis_qingxie", "yaxis_qingxie", "xaxis_ti", "yaxis_ti"})
            ini("zazuziviz", key, "1");
        ini("zazuziviz", "mark_scope", "100");
        ini("laserconfig", "activelasertype", "0");
    }
};

TEST_F(SweepRun, TheStripsAreMarkedAfterTheLeadDwell) {
    BzbdExcuter ex;
    ASSERT_TRUE(ex.reset());
    DV_Combine drawing;
    drawing.addPointList(DV_VectorSolutions{DV_Vector(0, 0), DV_Vector(4, 0), DV_Vector(4, 2)}, 0);
    HeightMap grid;
    ASSERT_TRUE(ex.rasterise(drawing, 1.0, true, grid, false));
    ASSERT_TRUE(ex.buildBatches(0.0, false, grid, false));
    DV_Combine preview;
    ASSERT_TRUE(ex.buildSamples(&preview));
    const double speed = ex.computeTiming(false);
    ASSERT_GT(speed, 0.0);
    // The logs are cleared only after rasterising, batching, sampling and timing, so the executed
    // log holds the run alone.
    board->clearLogs();
    ex.runBatches(0.01, -10000);
    // This is checked before waitFinished, so runBatches must have started the monitor by the time
    // it returns.
    ASSERT_TRUE(ex.isMonitorRunning());
    ex.waitFinished();
    const std::vector<Op> ops = executedWhenIdle();
    int lit = 0;
    bool beamOn = false;
    long long leadTicks = 0;
    bool leadDone = false;
    // The beam state is followed through paHigh and paLow. The markXY2 ticks before the first lit
    // move are summed as the lead, and every move with the beam on counts as a lit strip. decode
    // is read directly instead of laserTexts because the moves are needed.
    for (const Op& op : ops) {
        if (op.name == "paHigh")
            beamOn = true;
        if (op.name == "paLow")
            beamOn = false;
        if (op.name == "markXY2") {
            if (!beamOn && !leadDone)
                leadTicks += op.args[0];
            if (beamOn) {
                leadDone = true;
                ++lit;
            }
        }
    }
    EXPECT_GE(leadTicks, 1000) << "0.01 s of lead at the first point";
    EXPECT_GT(lit, 5);
    EXPECT_FALSE(beamOn) << "the last strip ends with the laser off";
}

} // namespace
