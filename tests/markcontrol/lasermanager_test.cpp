// The laser manager's services that decide without a device: the safety door, the red-light
// comparison, and the galvanometer read-back when nothing answers.

#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/corelib/vxcorelib.h"

namespace {

// Besides the fresh settings directory, the core library's board flags are cleared, so each test
// starts from the same board state.
class LaserManagerServices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR);
        VXCoreLib::instance().clearBoardFlags();
    }
    // Stores the safety door's port number and mode index as strings in the portSetting laser
    // parameters.
    static void door(const char* port, const char* mode) {
        DV_System::instance()->setLaserParam("portSetting", "safedoor_portnum", port);
        DV_System::instance()->setLaserParam("portSetting", "safedoor_modeindex", mode);
    }
    QTemporaryDir dir;
};

// A true result lets marking go on. Every configuration in which the door does not apply returns
// true, and only a configured port with mode 0 reaches the read.
TEST_F(LaserManagerServices, SafetyDoor) {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    EXPECT_TRUE(lm.inputIO_safedoor()) << "no door configured";
    door("0", "0");
    EXPECT_TRUE(lm.inputIO_safedoor()) << "port 0 is no door";
    door("2", "3");
    EXPECT_TRUE(lm.inputIO_safedoor()) << "a mode other than 0 and 1 never reports the door open";
    door("2", "0");
    // Nothing answers the read: the door counts as open, so that the laser never starts blind.
    EXPECT_FALSE(lm.inputIO_safedoor());
}

// The first move of 0.00009 stays under the 0.0001 threshold. Adding 0.0002 moves the total past
// it, so the remembered state no longer matches.
TEST_F(LaserManagerServices, RedlightChangesBelowATenThousandthDoNotCount) {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    lm.loadCorrectionParams();
    lm.resetRedlightMove();
    lm.rememberRedlightState();
    EXPECT_FALSE(lm.redlightParamsChanged());
    lm.addRedlightMove(0.00009, 0);
    EXPECT_FALSE(lm.redlightParamsChanged());
    lm.addRedlightMove(0.0002, 0);
    EXPECT_TRUE(lm.redlightParamsChanged());
}

// With no device answering, the position is the origin whatever the mark scope is.
TEST_F(LaserManagerServices, AGalvanometerThatCannotBeReadSitsAtTheCentre) {
    CorrectionParams p;
    p.markScope = 100;
    const DV_Vector at = DW_LaserManager::galvoPosition(p);
    EXPECT_DOUBLE_EQ(at.x, 0.0);
    EXPECT_DOUBLE_EQ(at.y, 0.0);
}

} // namespace
