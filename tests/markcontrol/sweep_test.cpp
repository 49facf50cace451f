// The axis-sweep executor's preparation: the strip grid's size, which grid column each strip
// traces in either direction, empty strips skipped with the jump kept on the strip that is left,
// and the timing (equal-time rounding, and nothing prepared means no motion and no zero chunks).

#include <cmath>

#include "engine/entities/dv_combine.h"
#include "marking/control/bzbdexcuter.h"
#include "modules/raster/heightmap.h"

namespace {

// A grid of 5 columns and 3 rows with the given columns filled in the middle row.
HeightMap swGrid(std::initializer_list<int> filled) {
    HeightMap g;
    g.resize(3, 5, 0);
    for (int c : filled)
        g.setValueAt(1 * 5 + c, 1);
    return g;
}

// A drawing whose grid is 5 x 3 at pitch 1 (so buildBatches sees those sizes).
DV_Combine swDrawing() {
    DV_Combine d;
    d.addPointList(DV_VectorSolutions{DV_Vector(0, 0), DV_Vector(4, 2)}, 0);
    return d;
}

TEST(SweepGrid, SizeFollowsTheDrawingAndThePitch) {
    BzbdExcuter ex;
    DV_Combine d;
    d.addPointList(DV_VectorSolutions{DV_Vector(2, 1), DV_Vector(12, 1), DV_Vector(12, 5)}, 0);
    HeightMap g;
    ASSERT_TRUE(ex.rasterise(d, 1.0, true, g, false));
    EXPECT_EQ(ex.gridCols(), 11);
    EXPECT_EQ(ex.gridRows(), 5);
    EXPECT_EQ(g.cols, 11);
    EXPECT_EQ(g.rows, 5);
    // The bottom edge is the last grid row, the right edge the last column.
    EXPECT_EQ(g.at(4 * 11 + 0), 1);
    EXPECT_EQ(g.at(4 * 11 + 10), 1);
    EXPECT_EQ(g.at(0 * 11 + 10), 1);
    EXPECT_EQ(g.at(0 * 11 + 0), 0);
}

TEST(SweepGrid, StripsTraceTheirColumnInTravelOrder) {
    struct Case {
        const char* name;
        bool reverse;
        int filledColumn;
        int tracedBatch;
    };
    const Case cases[] = {
        {"forward: the first strip is the last column", false, 4, 0},
        {"forward: the last strip is the first column", false, 0, 4},
        {"reversed: the first strip is the first column", true, 0, 0},
        {"reversed: the last strip is the last column", true, 4, 4},
    };
    for (const Case& c : cases) {
        BzbdExcuter ex;
        HeightMap g;
        ASSERT_TRUE(ex.rasterise(swDrawing(), 1.0, true, g, false));
        g = swGrid({c.filledColumn});
        ASSERT_TRUE(ex.buildBatches(0.0, c.reverse, g, false));
        ASSERT_EQ(ex.sweepBatches().size(), 5u) << c.name;
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(ex.sweepBatches()[i].paths.empty(), int(i) != c.tracedBatch) << c.name << " batch " << i;
        const SweepBatch& b = ex.sweepBatches()[std::size_t(c.tracedBatch)];
        EXPECT_DOUBLE_EQ(b.placeOffset, c.filledColumn + 0.5) << c.name;
    }
}

TEST(SweepGrid, EmptyStripsAddNoSamplesAndTheJumpStaysWithTheStripLeft) {
    BzbdExcuter ex;
    HeightMap g;
    ASSERT_TRUE(ex.rasterise(swDrawing(), 1.0, true, g, false));
    // Column 4 in the top row, column 0 in the bottom row: the strips differ across the travel.
    g.resize(3, 5, 0);
    g.setValueAt(0 * 5 + 4, 1);
    g.setValueAt(2 * 5 + 0, 1);
    ASSERT_TRUE(ex.buildBatches(0.0, false, g, false));
    DV_Combine preview;
    ASSERT_TRUE(ex.buildSamples(&preview));
    const auto& b = ex.sweepBatches();
    ASSERT_EQ(b.size(), 5u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(b[i].samples.empty()) << i;
    ASSERT_FALSE(b[0].samples.empty());
    ASSERT_FALSE(b[4].samples.empty());
    // The jump between the strips leaves strip 0 with the laser off.
    bool offInFirst = false;
    for (const MarkSample& s : b[0].samples)
        offInFirst |= s.kind == SampleKind::End;
    EXPECT_TRUE(offInFirst);
    EXPECT_EQ(b[4].samples.back().kind, SampleKind::Time) << "the last strip ends with the laser off";
    EXPECT_EQ(preview.parts().size(), 2u) << "both strips in the preview";
    EXPECT_TRUE(ex.sweepStart().valid);
}

TEST(SweepTiming, EqualTimeRoundsAtAThirdAndNothingPreparedStaysStill) {
    EXPECT_EQ(BzbdExcuter::equalPeriod(1001, 3), 334);
    EXPECT_EQ(BzbdExcuter::equalPeriod(1000, 3), 333);
    EXPECT_EQ(BzbdExcuter::equalPeriod(1000, 0), 0);

    BzbdExcuter ex;
    EXPECT_DOUBLE_EQ(ex.computeTiming(false), 0.0);
    EXPECT_DOUBLE_EQ(ex.sweepVelocity().x, 0.0);
    EXPECT_DOUBLE_EQ(ex.sweepVelocity().y, 0.0);
    EXPECT_GE(ex.batchTicks(), 1u);
    ex.runBatches(0.1, -10000);
    EXPECT_FALSE(ex.isMonitorRunning()) << "no motion, no run";
    ex.setBatchTicks(0);
    EXPECT_EQ(ex.batchTicks(), 1u);
}

TEST(SweepTiming, VelocityCoversOneStripPerPeriodAgainstTheTravel) {
    BzbdExcuter ex;
    HeightMap g;
    ASSERT_TRUE(ex.rasterise(swDrawing(), 1.0, true, g, false));
    g = swGrid({0, 1, 2, 3, 4});
    ASSERT_TRUE(ex.buildBatches(0.0, true, g, false));
    DV_Combine preview;
    ASSERT_TRUE(ex.buildSamples(&preview));
    const double speed = ex.computeTiming(false);
    ASSERT_GT(ex.sweepPeriod(), 0);
    EXPECT_NEAR(speed, 100000.0 / double(ex.sweepPeriod()), 1e-9);
    // Reversed along x: the compensation points to -x, one pitch per period.
    EXPECT_NEAR(ex.sweepVelocity().x * double(ex.sweepPeriod()), -1.0, 1e-12);
    EXPECT_NEAR(ex.sweepVelocity().y, 0.0, 1e-12);
    EXPECT_EQ(ex.batchTicks(), quint32(std::max<qint64>(ex.sweepPeriod() / 2, 1)));
}

TEST(SweepArrow, TheArrowPointsAlongTheTravel) {
    BzbdExcuter ex;
    HeightMap g;
    ASSERT_TRUE(ex.rasterise(swDrawing(), 1.0, true, g, false));
    ASSERT_TRUE(ex.buildBatches(0.0, false, g, false));
    const PointPath arrow = ex.arrowOutline(2.0);
    ASSERT_EQ(arrow.size(), 11u);
    // w = 3 rows: the tip at -w/2 on the travel axis, centred on the cross offset.
    EXPECT_DOUBLE_EQ(arrow[4].x, -1.5);
    EXPECT_DOUBLE_EQ(arrow[4].y, 2.0);
    EXPECT_EQ(arrow.front().x, arrow.back().x);
    EXPECT_EQ(arrow.front().y, arrow.back().y);
}

} // namespace
