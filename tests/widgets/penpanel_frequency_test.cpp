// The pen panel's frequency check follows the limits of the connected laser kind.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include "engine/base/dv_laserparams.h"
#include "engine/base/dv_system.h"
#include "ui/widgets/pw_dazivezurwidget.h"

namespace {

// checkLaserFrenqcy checks the frequency row against the active type's limits: type 0 uses
// fiberconfig 20..80, type 1 co2config 0.001..25 and type 2 yagconfig 1..200. Types 3 and 4 refuse
// 90 and 10 even though mnlconfig allows 1..99.
TEST(PenPanelFrequency, LimitsOfTheActiveLaserKind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
    DV_System* sys = DV_System::instance();
    ASSERT_TRUE(sys->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    sys->setLaserParam("fiberconfig", "minpwm", "20");
    sys->setLaserParam("fiberconfig", "maxpwm", "80");
    sys->setLaserParam("co2config", "minpwm", "0.001");
    sys->setLaserParam("co2config", "maxpwm", "25");
    sys->setLaserParam("yagconfig", "minpwm", "1");
    sys->setLaserParam("yagconfig", "maxpwm", "200");
    // Analog and SPI sources ignore their groups' keys.
    sys->setLaserParam("mnlconfig", "minpwm", "1");
    sys->setLaserParam("mnlconfig", "maxpwm", "99");

    PW_DazivEzurWidget panel;
    // The frequency row is looked up by its key name rather than fixed at a row number.
    const int row = DV_LaserParams::indexOf("laser_frequency");
    ASSERT_GE(row, 0);
    struct Case {
        const char* type;
        const char* frequency;
        bool within;
    } cases[] = {
        {"0", "50", true},  {"0", "90", false}, {"0", "10", false}, {"1", "30", false},
        {"1", "20", true},  {"2", "150", true}, {"2", "0.5", false}, {"3", "90", false},
        {"3", "80", true},  {"4", "10", false},
    };
    for (const Case& c : cases) {
        // The active type is reread at each check, so changing it between calls is enough.
        sys->setLaserParam("laserconfig", "activelasertype", c.type);
        panel.paramTable()->item(row, 1)->setText(c.frequency);
        EXPECT_EQ(panel.checkLaserFrenqcy(), c.within) << "type " << c.type << " f " << c.frequency;
    }
}

} // namespace
