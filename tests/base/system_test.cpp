#include <gtest/gtest.h>
#include "engine/base/dv_system.h"

TEST(EngineSmoke, SystemSingletonIsStable) {
    EXPECT_EQ(DV_System::instance(), DV_System::instance());
}
