// The executors' worker thread: cycles, the stop flag, steps that fail, and what may change while
// it runs.

#include <QThread>

#include <atomic>

#include "marking/control/statemonitor.h"

namespace {

TEST(StateMonitorRun, CyclesStepsAndHooks) {
    StateMonitor m;
    std::vector<std::string> trace;
    m.addStep([&] {
        trace.push_back("a");
        return true;
    });
    // A failing step skips the rest of its cycle only; the cycle still counts.
    m.addStep([&] {
        trace.push_back("b");
        // In the first cycle the trace holds start, a and b, three entries, so this step fails and
        // c is skipped; in the second it holds five and passes, which gives the expected trace.
        return trace.size() > 3;
    });
    m.addStep([&] {
        trace.push_back("c");
        return true;
    });
    // Two cycles, a start hook, an end hook and no cycle check; each hook runs once, around all
    // the cycles rather than in each.
    ASSERT_TRUE(m.start(
        2,
        [&] {
            trace.push_back("start");
            return true;
        },
        [&] {
            trace.push_back("end");
            return true;
        },
        nullptr));
    ASSERT_TRUE(m.wait(5000));
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "a", "b", "a", "b", "c", "end"}));
    EXPECT_EQ(m.finishedCycles(), 2);
}

TEST(StateMonitorRun, EndlessCyclesRunUntilTheCycleCheckSaysNo) {
    StateMonitor m;
    std::atomic<int> steps{0};
    m.addStep([&] {
        ++steps;
        return true;
    });
    // A count of 0 leaves the run to the check: with one step a cycle it passes for 0 through 24
    // and fails at 25.
    ASSERT_TRUE(m.start(0, nullptr, nullptr, [&] { return steps < 25; }));
    ASSERT_TRUE(m.wait(5000));
    EXPECT_EQ(steps.load(), 25);
}

TEST(StateMonitorRun, StopEndsTheRunAndTheEndHookStillRuns) {
    StateMonitor m;
    std::atomic<bool> ended{false};
    // The 2 ms sleep keeps the endless run going while the test acts 20 ms later.
    m.addStep([] {
        QThread::msleep(2);
        return true;
    });
    ASSERT_TRUE(m.start(0, nullptr,
                        [&] {
                            ended = true;
                            return true;
                        },
                        nullptr));
    QThread::msleep(20);
    EXPECT_FALSE(m.start(1, nullptr, nullptr, nullptr)) << "a running monitor refuses a second start";
    EXPECT_EQ(m.addStep([] { return true; }), 0) << "and new steps";
    EXPECT_FALSE(m.clear());
    // stop returns after the join, so the end hook has already run.
    EXPECT_TRUE(m.stop());
    EXPECT_TRUE(ended);
    EXPECT_FALSE(m.isStopRequested()) << "the flag is cleared after the join";
    EXPECT_TRUE(m.clear());
}

} // namespace
