/*
 * Tests PortRoleMap, a grid of tick boxes that assigns input and output roles to ports 1 to 4. A
 * tick takes the port from the role that held it, or moves the role off its old port, so each
 * group stays one to one; expectConsistent checks this against port() lookups after each scenario
 * and after 2000 random ticks. Per-row delay flags are checked alongside, and the tests show that
 * unticking leaves them unchanged.
 */
#include <gtest/gtest.h>

#include "production/core/portrolemap.h"

namespace {

constexpr auto In = PortRoleMap::Inputs;
constexpr auto Out = PortRoleMap::Outputs;

// Invariant checked by another route: a role holds a port exactly when its box is ticked,
// and no two ticked boxes share a row or a port column.
void expectConsistent(const PortRoleMap& m, PortRoleMap::Group g) {
    const QStringList& roles = g == In ? PortRoleMap::inputRoles() : PortRoleMap::outputRoles();
    // Indexed directly by port 1..4; entry 0 stays unused.
    int perPort[5] = {};
    for (int r = 1; r <= PortRoleMap::boxRows(g); ++r) {
        int ticked = 0;
        for (int p = 1; p <= 4; ++p)
            if (m.isTicked(g, r, p)) {
                ++ticked;
                ++perPort[p];
                // roles[r - 1] because rows count from 1.
                EXPECT_EQ(m.port(roles[r - 1]), p) << roles[r - 1].toStdString();
            }
        EXPECT_LE(ticked, 1);
        if (ticked == 0)
            EXPECT_EQ(m.port(roles[r - 1]), -1) << roles[r - 1].toStdString();
    }
    for (int p = 1; p <= 4; ++p)
        EXPECT_LE(perPort[p], 1);
}

TEST(PortRoles, PortMovesToTheLastRoleTicked) {
    PortRoleMap m;
    m.setTicked(In, 1, 1, true);
    // Row 2 on port 1 takes the port from row 1, leaving markstart with no port.
    m.setTicked(In, 2, 1, true); // mark stop on DI0
    EXPECT_FALSE(m.isTicked(In, 1, 1));
    EXPECT_EQ(m.port("markstart"), -1);
    EXPECT_EQ(m.port("markstop"), 1);
    EXPECT_TRUE(m.delayEnabled(2));
    expectConsistent(m, In);
}

TEST(PortRoles, RoleMovesToTheLastPortTicked) {
    PortRoleMap m;
    m.setTicked(In, 1, 1, true);
    m.setTicked(In, 1, 2, true);
    EXPECT_FALSE(m.isTicked(In, 1, 1));
    EXPECT_EQ(m.port("markstart"), 2);
    EXPECT_TRUE(m.delayEnabled(1));
}

TEST(PortRoles, UpperPortsDisableTheirDelayAndMarkStarts) {
    PortRoleMap m;
    m.setTicked(In, 1, 1, true);
    m.setTicked(In, 8, 3, true); // axis up on DI2
    EXPECT_EQ(m.port("axisup"), 3);
    // Ticking port 3 turns off the delay of its own row and of mark start's row, even though mark
    // start stays on port 1.
    EXPECT_FALSE(m.delayEnabled(8));
    EXPECT_FALSE(m.delayEnabled(1));
    EXPECT_EQ(m.port("markstart"), 1);
    m.setTicked(In, 4, 1, true); // safe door on DI0 takes it from mark start
    // Once port 1 passes to safe door, row 4's delay is on.
    EXPECT_TRUE(m.delayEnabled(4));
    expectConsistent(m, In);
}

TEST(PortRoles, UntickClearsButKeepsTheDelay) {
    PortRoleMap m;
    m.setTicked(In, 6, 2, true);
    // Unticking frees the role (port -1) but leaves its delay flag as it was.
    m.setTicked(In, 6, 2, false);
    EXPECT_EQ(m.port("counter"), -1);
    EXPECT_TRUE(m.delayEnabled(6));
}

TEST(PortRoles, OutputsFollowTheSameRulesWithoutHoldChanges) {
    PortRoleMap m;
    m.setTicked(Out, 2, 3, true);
    m.setTicked(Out, 3, 3, true);
    EXPECT_FALSE(m.isTicked(Out, 2, 3));
    EXPECT_EQ(m.port("markstat"), -1);
    EXPECT_EQ(m.port("markfinish"), 3);
    // Input roles are another group.
    m.setTicked(In, 1, 3, true);
    EXPECT_EQ(m.port("markfinish"), 3);
    EXPECT_FALSE(m.isTicked(Out, 6, 1)); // pulse rows have no group box
    expectConsistent(m, Out);
}

TEST(PortRoles, RandomTicksKeepOneToOne) {
    PortRoleMap m;
    unsigned seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        // A linear congruential step with a fixed seed gives the same 2000 ticks on every run.
        // Separate bit ranges pick the group, row, port and tick state, and the state is false for
        // a third of the values, where (seed >> 20) % 3 is 0.
        seed = seed * 1103515245u + 12345u;
        const auto g = (seed >> 8) & 1 ? Out : In;
        const int row = 1 + int((seed >> 10) % unsigned(PortRoleMap::boxRows(g)));
        const int port = 1 + int((seed >> 16) % 4u);
        m.setTicked(g, row, port, (seed >> 20) % 3u != 0);
    }
    expectConsistent(m, In);
    expectConsistent(m, Out);
}

} // namespace
