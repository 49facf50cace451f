// Axis steps on the motion controller's emulator: the list forms move at once (the controller has
// no axis entries in its marking list), and a control point of the axis type returns only once
// the axis stands at its target.

#include "support/markctl_fixture.h"

#include <cmath>

#include "marking/control/bigentitymarkthread.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/ydkzapi.h"
#include "motion/core/mstparampr.h"

namespace {

using mctltest::ControllerRunTest;

class ControllerAxisSteps : public ControllerRunTest {
protected:
    // Axis record i in thousands of pulses a unit, homed by a move.
    static MSTAxisParam axisInThousandths(int i) {
        MSTAxisParam r = MSTParamPr::instance().axisParam(i);
        r.unitType = 0;
        r.zeroHard = false;
        MSTParamPr::instance().setAxisParam(i, r);
        return r;
    }
    double position(const MSTAxisParam& r) const { return ctl->axisPosition(uint16_t(r.station), r.axiss); }
    // The axis stands at target (pulses); a list form does not wait, so the test does.
    bool standsAt(int axis, const MSTAxisParam& r, double target) {
        return waitFor([&] { return std::fabs(position(r) - target) < 0.5 && !YdkzApi(axis).isAxisRunning(); },
                       10000);
    }
};

TEST_F(ControllerAxisSteps, ListFormsMoveAtOnce) {
    const MSTAxisParam x = axisInThousandths(0);
    const MSTAxisParam y = axisInThousandths(1);
    BigEntityMarkThread thread;
    EXPECT_TRUE(thread.handleAxisXYYDKZ4Buffer(3.0, -0.5, 2, 1, -1));
    EXPECT_TRUE(standsAt(0, x, 3000)) << position(x);
    EXPECT_TRUE(standsAt(1, y, -500)) << position(y);
    // Move mode 1 is the controller's relative move, any other its absolute one.
    EXPECT_TRUE(thread.handleAxisYDKZ4Buffer(1, 0.25, 2, 1, -1));
    EXPECT_TRUE(standsAt(1, y, -250)) << position(y);
    EXPECT_TRUE(thread.handleAxisYDKZ4Buffer(1, 0.25, 2, 0, -1));
    EXPECT_TRUE(standsAt(1, y, 250)) << position(y);
}

TEST_F(ControllerAxisSteps, AnAxisControlPointReturnsWithTheAxisAtItsTarget) {
    const MSTAxisParam y = axisInThousandths(1);
    BigEntityMarkThread thread;
    std::vector<int> highlighted;
    QObject::connect(&thread, &BigEntityMarkThread::messHighlightBatch, [&](int i) { highlighted.push_back(i); });
    ControlPoint step;
    step.axis = 1;
    step.position1 = 4.0;
    step.motionType = 2;
    step.moveMode = 0;
    step.level = 6;    // the batch shown
    EXPECT_TRUE(thread.handleControlStep(9, step));
    EXPECT_NEAR(position(y), 4000, 0.5) << "the step waits for the axis";
    EXPECT_EQ(highlighted, std::vector<int>{6});
}

} // namespace
