// The move time planner: whole controller cycles of a relative point move with the axis's profile, for
// trapezoids and S-curves, worked out by hand from the ramps and the cruise.
#include "axctl_net.h"
#include "link/ax_core.h"

#include <gtest/gtest.h>

using namespace axnet;

namespace {

// A profile in per-cycle units, as the library keeps it.
void setProfile(uint16_t axis, double vs, double vm, double ve, double a, double j, int16_t kind) {
    Profile& p = axes[axis].profile;
    p.vs = vs;
    p.vm = vm;
    p.ve = ve;
    p.a = a;
    p.j = j;
    p.kind = kind;
    p.set = 1;
    axes[axis].plannedCycles = 0;
}

struct PlanCase {
    const char* name;
    double vs, vm, ve, a, j;
    int16_t kind;
    int32_t distance;
    uint16_t cycles;
};

} // namespace

TEST(MotionPlanner, CyclesOfTrapezoidsAndSCurves) {
    const PlanCase cases[] = {
        // 10 cycles up, 89 cruise, 10 down and one more
        {"trapezoid with cruise", 0, 10, 0, 1, 0, 0, 1000, 110},
        {"negative distance plans the same", 0, 10, 0, 1, 0, 0, -1000, 110},
        {"trapezoid without cruise", 0, 10, 0, 1, 0, 0, 100, 21},
        {"short move", 0, 10, 0, 1, 0, 0, 3, 1},
        // 4 + 6 + 3 up, 87 cruise, 4 + 6 + 3 down
        {"s-curve with cruise", 0, 10, 0, 1, 0.25, 1, 1000, 113},
        // the maximum speed is not reached: 4 + 3 up, one peak cycle, 4 + 3 down
        {"s-curve without cruise", 0, 10, 0, 1, 0.25, 1, 30, 15},
        // 100001 cycles: only the low 16 bits come back
        {"a plan beyond 16 bits", 0, 1, 0, 1, 0, 0, 100000, uint16_t(100001 & 0xffff)},
    };
    for (const PlanCase& c : cases) {
        setProfile(5, c.vs, c.vm, c.ve, c.a, c.j, c.kind);
        EXPECT_EQ(AXF_Uniaxial_Time_Net(5, c.distance), c.cycles) << c.name;
    }
}

TEST(MotionPlanner, ADistanceOfZeroReturnsThePreviousPlan) {
    setProfile(6, 0, 10, 0, 1, 0, 0);
    EXPECT_EQ(AXF_Uniaxial_Time_Net(6, 0), 0);
    EXPECT_EQ(AXF_Uniaxial_Time_Net(6, 1000), 110);
    EXPECT_EQ(AXF_Uniaxial_Time_Net(6, 0), 110);
    EXPECT_EQ(axes[6].plannedCycles.get(), 110u);
}

TEST(MotionPlanner, AnAxisWithoutProfileOrBeyondTheTablesPlansNothing) {
    axes[7].profile.vm = 0;
    axes[7].profile.a = 0;
    EXPECT_EQ(AXF_Uniaxial_Time_Net(7, 1000), 0);
    EXPECT_EQ(AXF_Uniaxial_Time_Net(2000, 1000), 0);
}
