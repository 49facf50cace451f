// The step executors without a device: the samples a point list turns into (steps along a
// segment, corners, jumps, path starts, long dwells cut into chunks) against counts computed
// here from the pen's values, and the recipe the buffer executor builds for axis moves.

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <cmath>

#include "marking/control/baseexcuter.h"
#include "marking/control/bufferexcuter.h"

namespace {

DV_LaserParams exuPen(const char* openDelay = "-100") {
    // Every field starts at its default before the timings below are set. The test below reads
    // each delay back at a tenth of its value in ticks: 200 gives 20, 100 gives 10, 150 gives 15
    // and 50 gives 5.
    DV_LaserParams p;
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, DV_LaserParams::defaultValue(i));
    p.laser_power = "50";
    p.mark_step = "0.1";
    p.mark_speed = "1000";  // 10 ticks a step
    p.skip_speed = "4000";  // 2 ticks a jump step
    p.minskip_delay = "200";
    p.finish_delay = "100";
    p.closelight_delay = "150";
    p.corner_delay = "50";
    p.openlight_delay = openDelay;
    p.markpoint_time = "1300";
    return p;
}

class ExcuterSamples : public ::testing::Test {
protected:
    // One pen at index 0, and a start position at the origin, so each builder's first segment
    // starts from a known point.
    void SetUp() override {
        DV_PenParamsList pens;
        pens << exuPen();
        ex.setPens(pens);
        ex.makePointSample(0, DV_Vector(0, 0)); // the position the builders start from
    }
    // Returns a copy of the queued samples, so a test can read them while the executor keeps its
    // own.
    std::vector<MarkSample> take() {
        std::vector<MarkSample> s = ex.pendingSamples();
        return s;
    }
    BaseExcuter ex;
};

TEST_F(ExcuterSamples, TheTimingsComeFromThePen) {
    const PenBoardRecord& r = ex.pen(0);
    EXPECT_DOUBLE_EQ(r.markStep, 0.1);
    EXPECT_EQ(r.markStepTicks, 10);
    EXPECT_EQ(r.jumpStepTicks, 2);
    EXPECT_EQ(r.minJumpDelayTicks, 20);
    EXPECT_EQ(r.finishDelayTicks, 10);
    EXPECT_EQ(r.closeDelayTicks, 15);
    EXPECT_EQ(r.cornerDelayTicks, 5);
}

TEST_F(ExcuterSamples, ASegmentIsSteppedAtThePensStepAndEndsOnItsEnd) {
    // 1 mm at a 0.1 mm step gives 10 steps of 10 ticks each; the k-th step lands at 0.1 * (k + 1),
    // so the last one lies on the end at 1.
    EXPECT_EQ(ex.addSegmentSamples(0, DV_Vector(0, 0), DV_Vector(1, 0), false), 10);
    const std::vector<MarkSample> s = take();
    ASSERT_EQ(s.size(), 10u);
    for (size_t k = 0; k < s.size(); ++k) {
        EXPECT_EQ(s[k].kind, SampleKind::Nomal);
        EXPECT_EQ(s[k].count, 10);
        EXPECT_NEAR(s[k].x, 0.1 * double(k + 1), 1e-9) << k;
        EXPECT_NEAR(s[k].y, 0.0, 1e-9);
    }
}

TEST_F(ExcuterSamples, Jumps) {
    struct Case {
        const char* name;
        DV_Vector target;
        bool added;
        std::vector<std::pair<quint8, int>> kindsAndCounts; // first two and the last
        int jumpSteps;
    };
    const Case cases[] = {
        {"TooShort", DV_Vector(0.0005, 0.0004), false, {}, 0},
        {"OneStep", DV_Vector(0.1, 0), true, {{SampleKind::Time, 10}, {SampleKind::End, 15}, {SampleKind::Time, 1}}, 0},
        {"Long", DV_Vector(1, 0), true, {{SampleKind::Time, 10}, {SampleKind::End, 15}, {SampleKind::Time, 20}}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own executor, so no samples carry over from one case to the next.
        BaseExcuter e;
        DV_PenParamsList pens;
        pens << exuPen();
        e.setPens(pens);
        e.makePointSample(0, DV_Vector(0, 0));
        EXPECT_EQ(e.addJump(0, c.target), c.added);
        const std::vector<MarkSample>& s = e.pendingSamples();
        if (!c.added) {
            EXPECT_TRUE(s.empty());
            continue;
        }
        ASSERT_EQ(s.size(), size_t(3 + c.jumpSteps));
        EXPECT_EQ(s[0].kind, c.kindsAndCounts[0].first);
        EXPECT_EQ(s[0].count, c.kindsAndCounts[0].second);
        EXPECT_EQ(s[1].kind, c.kindsAndCounts[1].first);
        EXPECT_EQ(s[1].count, c.kindsAndCounts[1].second);
        EXPECT_EQ(s.back().kind, c.kindsAndCounts[2].first);
        EXPECT_EQ(s.back().count, c.kindsAndCounts[2].second);
        EXPECT_NEAR(s.back().x, c.target.x, 1e-9);
        for (int k = 0; k < c.jumpSteps; ++k) {
            EXPECT_EQ(s[size_t(2 + k)].kind, SampleKind::Jump);
            EXPECT_EQ(s[size_t(2 + k)].count, 2);
        }
    }
}

TEST_F(ExcuterSamples, APathStartsWithThePensPowerAndItsOpenDelay) {
    struct Case {
        const char* openDelay;
        int startCount;
    };
    // A negative open delay of -100 gives a Start of 10 ticks; 0 and 250 both give 1.
    for (const Case& c : {Case{"-100", 10}, Case{"0", 1}, Case{"250", 1}}) {
        SCOPED_TRACE(c.openDelay);
        BaseExcuter e;
        DV_PenParamsList pens;
        pens << exuPen(c.openDelay);
        e.setPens(pens);
        ASSERT_TRUE(e.addPathSamples(0, {{DV_Vector(3, 3)}}, 1));
        const std::vector<MarkSample>& s = e.pendingSamples();
        // A path starts with a Time sample of 20 ticks at the pen's power, followed by the Start
        // sample.
        ASSERT_EQ(s.size(), 2u) << "a one-point path is its start only";
        EXPECT_EQ(s[0].kind, SampleKind::Time);
        EXPECT_EQ(s[0].count, 20);
        EXPECT_EQ(s[0].power, quint16(e.penPower(0)));
        EXPECT_EQ(s[1].kind, SampleKind::Start);
        EXPECT_EQ(s[1].count, c.startCount);
    }
}

TEST_F(ExcuterSamples, ASinglePointDwellIsCutIntoDwellsOf60000) {
    ex.enableSinglePointDwell();
    ASSERT_TRUE(ex.addPathSamples(0, {{DV_Vector(3, 3)}}, 1));
    const qint64 total = ex.pen(0).pointDwellTicks;
    ASSERT_GT(total, 120000);
    const std::vector<MarkSample> s = take();
    // Two samples start the path, then the dwell: two chunks of 60000 ticks and a third holding
    // the remainder, total - 120000.
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[2].count, 60000);
    EXPECT_EQ(s[3].count, 60000);
    EXPECT_EQ(s[4].count, total - 120000);
    for (size_t k = 2; k < 5; ++k)
        EXPECT_EQ(s[k].kind, SampleKind::Time);
}

TEST_F(ExcuterSamples, ACornerAddsItsShareOfTheCornerDelay) {
    ASSERT_TRUE(ex.addPathSamples(0, {{DV_Vector(0, 0), DV_Vector(1, 0), DV_Vector(1, 1)}}, 1));
    std::vector<int> corners;
    for (const MarkSample& s : take())
        if (s.kind == SampleKind::Flect)
            corners.push_back(s.count);
    // The first vertex has no turn; a right angle adds half of the 5 corner ticks.
    EXPECT_EQ(corners, (std::vector<int>{10, int(5 * 0.5 + 10)}));
}

TEST_F(ExcuterSamples, ABatchIsQueuedAndTheBuilderEmptied) {
    // An empty list and a list holding only an empty path are both refused, and nothing is queued.
    EXPECT_FALSE(ex.addPointBatch(0, {}, 1, 0.0));
    EXPECT_FALSE(ex.addPointBatch(0, {PointPath()}, 1, 0.0));
    EXPECT_TRUE(ex.pendingSamples().empty());
    EXPECT_TRUE(ex.addPointBatch(0, {{DV_Vector(2, 0), DV_Vector(3, 0)}}, 1, 0.0));
    EXPECT_TRUE(ex.pendingSamples().empty()) << "the step owns its samples";
    // The probe is numbered 2, so the batch became step 1 of the monitor.
    EXPECT_EQ(ex.monitor()->addStep([] { return true; }), 2);
}

TEST_F(ExcuterSamples, ResetIsRefusedWhileTheRecipeRuns) {
    std::atomic<bool> release{false};
    // The step blocks the running recipe until release is set, so the calls below happen while it
    // runs.
    ex.monitor()->addStep([&] {
        while (!release)
            QThread::msleep(1);
        return true;
    });
    ASSERT_TRUE(ex.execSteps(1, false, false));
    ex.makePointSample(0, DV_Vector(1, 1));
    ex.addSegmentSamples(0, DV_Vector(1, 1), DV_Vector(2, 1), false);
    const size_t pending = ex.pendingSamples().size();
    // While the recipe runs, reset is refused, and the pending samples stay exactly as they were.
    EXPECT_FALSE(ex.reset());
    EXPECT_EQ(ex.pendingSamples().size(), pending);
    EXPECT_FALSE(ex.execSteps(1, false, false)) << "a second run is refused";
    release = true;
    // Waits for the run to end, so the blocking step is gone before release and ex go out of
    // scope.
    ex.waitFinished();
    EXPECT_FALSE(ex.isMonitorRunning());
}

// The recipe of axis moves: steps counted by the number the next added step gets.
TEST(BufferRecipe, MovesForOneSlotShareTheirOpenBuffer) {
    BufferExcuter ex;
    auto steps = [&] {
        // Each call adds a probe step of its own, so later differences subtract one more for the
        // earlier probe.
        return ex.monitor()->addStep([] { return true; }) - 1; // without the probe itself
    };
    ASSERT_TRUE(ex.addAxisSingle(10, 0, {1.0}, false, true));
    EXPECT_EQ(ex.currentAxisBuffer(), 0);
    EXPECT_TRUE(ex.axisOpenAdded());
    int before = steps(); // open + move
    // Open, move and probe make 3 steps, so before is 2.
    EXPECT_EQ(before, 2);
    ASSERT_TRUE(ex.addAxisSingle(10, 0, {2.0, 3.0}, false, true));
    // With 3 steps existing, the move makes 4 and the probe 5, so steps() gives 4: 4 - 2 - 1 = 1.
    EXPECT_EQ(steps() - before - 1, 1) << "one more move step, no second open";
    before = steps();
    ASSERT_TRUE(ex.addAxisSingle(10, 1, {1.0}, false, true));
    EXPECT_EQ(ex.currentAxisBuffer(), 1);
    // The probe numbered 6 gives before 5; close, open and move make 9; the next probe gives 9,
    // and 9 - 5 - 1 = 3.
    EXPECT_EQ(steps() - before - 1, 3) << "close of the first slot, open and move of the second";
    EXPECT_TRUE(ex.axisUsed());
    EXPECT_FALSE(ex.laserPrepared());
}

TEST(BufferRecipe, AnEmptyBatchListAddsNothing) {
    BufferExcuter ex;
    EXPECT_FALSE(ex.addMarkPoints(0, {}, true));
    EXPECT_FALSE(ex.laserPrepared());
    EXPECT_FALSE(ex.markingOpenAdded());
    // The probe is step 1, so the refused batch added no step.
    EXPECT_EQ(ex.monitor()->addStep([] { return true; }), 1);
}

TEST(BufferRecipe, LaserStepsOpenTheMarkingListOnce) {
    BufferExcuter ex;
    ex.addLaserPrepare(false);
    EXPECT_TRUE(ex.laserPrepared());
    EXPECT_TRUE(ex.markingOpenAdded());
    EXPECT_TRUE(ex.addMarkPoints(0, {{DV_Vector(0, 0), DV_Vector(1, 0)}}, false));
    EXPECT_EQ(ex.monitor()->addStep([] { return true; }), 3) << "open, the batch, the probe";
    ex.addCloseBuffers();
    // Closing the buffers clears the open flag, so the next laser step would open the marking list
    // again.
    EXPECT_FALSE(ex.markingOpenAdded());
}

} // namespace
