// Pen-set names become ini groups: the names that would break the file or take over a group
// of the machine settings are refused, the fixed sets stay allowed.

#include <gtest/gtest.h>

#include "marking/lasercore/dw_pensetname.h"

namespace {

TEST(PenSetName, RefusedAndAccepted) {
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {{"", false},
                 {"   ", false},
                 {"steel/fast", false},
                 {"a\\b", false},
                 {"zazuziviz", false},
                 {"ZAZUZIVIZ", false},
                 {"9point", false},
                 {"25point", false},
                 {"49point", false},
                 {"1089point3", false},
                 {"81point2", false},
                 {"redlight", false},
                 {"laserconfig", false},
                 {"userparamlist", false},
                 {"shortcut", false},
                 {"General", false},
                 {"default", true},
                 {"LightTest", true},
                 {"steel fast", true},
                 {"9 point", true},
                 {"point9", true},
                 {"铝 0.5", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(DW_PenSetName::isValid(QString::fromUtf8(c.name)), c.valid) << c.name;
        EXPECT_EQ(DW_PenSetName::problem(QString::fromUtf8(c.name)).isEmpty(), c.valid) << c.name;
    }
}

} // namespace
