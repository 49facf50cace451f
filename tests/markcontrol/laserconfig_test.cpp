// The laser source configuration as the marking runs read it, the power word of a pen power
// over the calibration table, and the step time of a mark step.

#include <QSettings>
#include <QTemporaryDir>

#include <cmath>

#include "engine/base/dv_system.h"
#include "marking/control/dw_laserconfig.h"
#include "marking/control/dw_penlaser.h"

namespace {

// Each test gets a fresh temporary directory that holds a parameter file with console logging
// switched off, and the system is initialised on that directory, so no laser parameter is stored
// when a test begins.
class LaserConfigSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
};

TEST_F(LaserConfigSettings, AbsentKeysTakeTheRunDefaults) {
    const LaserConfig c = LaserConfig::load(DV_System::instance());
    EXPECT_EQ(c.activelasertype, 0);
    EXPECT_EQ(c.openpahigh, 1) << "PA idles low unless the machine says otherwise";
    EXPECT_EQ(c.dac1enable, 0);
    EXPECT_EQ(c.dac2enable, 0);
    EXPECT_EQ(c.dac1maxpvol, 10000);
    EXPECT_EQ(c.maxpwm, 80);
    EXPECT_EQ(c.minpwm, 20);
    EXPECT_EQ(c.mnlfpulsedelay, 20);
    EXPECT_EQ(c.slowchangeenable, 1);
}

// Values are parsed as integers per section and key, and a value that is not a number reads as 0,
// as "not a number" for addpower shows.
TEST_F(LaserConfigSettings, StoredKeysAreReadAsIntegers) {
    DV_System* sys = DV_System::instance();
    sys->setLaserParam("laserconfig", "activelasertype", "2");
    sys->setLaserParam("yagconfig", "openpahigh", "0");
    sys->setLaserParam("yagconfig", "qswitchdelay", "35");
    sys->setLaserParam("co2config", "addpower", "not a number");
    const LaserConfig c = LaserConfig::load(sys);
    EXPECT_EQ(c.activelasertype, 2);
    EXPECT_EQ(c.openpahigh, 0);
    EXPECT_EQ(c.qswitchdelay, 35);
    EXPECT_EQ(c.addpower, 0);
}

// Straight calibration: the value at step i is 10 i.
const double straight[11] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

// The table maps a percentage to a calibrated value, which is then scaled by 2.55 for 8-bit or by
// 655.35 for 16-bit words. The input is held at 99.99999 at most, and a result is never below 1.
// For example, 50 % on the straight table gives 50, and 50 * 2.55 = 127.5.
TEST(PowerCurve, NamedCases) {
    struct Case {
        const char* name;
        double percent;
        bool sixteen;
        const double* table;
        double expected;
    };
    const double flatZero[11] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {"half power 8-bit", 50, false, straight, 50 * 2.55},
        {"half power 16-bit", 50, true, straight, 50 * 655.35},
        {"full power never reaches the top", 100, false, straight, 99.99999 * 2.55},
        {"zero power is at least 1", 0, false, flatZero, 1.0},
        {"above 100 clips", 105, true, straight, 99.99999 * 655.35},
        {"negative power is at least 1", -20, false, straight, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(calibratePower(c.percent, c.sixteen, c.table), c.expected, 1e-9) << c.name;
    // Truncation to int gives 127.5 -> 127, 32767.5 -> 32767, and 99.99999 * 655.35 = 65534.99...
    // -> 65534, so full power never yields 255 or 65535.
    EXPECT_EQ(int(calibratePower(50, false, straight)), 127);
    EXPECT_EQ(int(calibratePower(50, true, straight)), 32767);
    EXPECT_EQ(int(calibratePower(100, true, straight)), 65534);
    EXPECT_EQ(int(calibratePower(100, false, straight)), 254);
}

// Each 10 % step is one segment, so 15 % gives 17.5 and 17.5 * 2.55 = 44.625.
TEST(PowerCurve, SegmentsInterpolateBetweenTheirTwoValues) {
    const double bent[11] = {0, 5, 30, 30, 40, 50, 60, 70, 80, 90, 100};
    // 15 % lies halfway between the values 5 and 30 of steps 1 and 2.
    EXPECT_NEAR(calibratePower(15, false, bent), 17.5 * 2.55, 1e-9);
}

// The conversions saturate. Negatives and NaN give 0, values past the range give the maximum, and
// fractions are truncated, so 207.9 gives 207.
TEST(DeviceWords, ProductsStopAtTheRangeInsteadOfWrapping) {
    EXPECT_EQ(dwWord32(-2.04), 0u);
    EXPECT_EQ(dwWord32(std::nan("")), 0u);
    EXPECT_EQ(dwWord32(5e9), 0xFFFFFFFFu);
    EXPECT_EQ(dwWord32(207.9), 207u);
    EXPECT_EQ(dwWord16(70000), 0xFFFF);
    EXPECT_EQ(dwWord16(-1), 0);
}

// The expectations fit step / speed in microseconds, rounded up to a multiple of 10. For example,
// 0.123 / 1000 gives 123 µs, which becomes 130, and 0.001 / 1000 gives 1 µs, which becomes 10.
TEST(PointDwell, StepTimesRoundUpToWholeTicks) {
    EXPECT_DOUBLE_EQ(pointDwellUs(0.05, 1000), 50);
    EXPECT_DOUBLE_EQ(pointDwellUs(0.001, 1000), 10);
    EXPECT_DOUBLE_EQ(pointDwellUs(0.123, 1000), 130);
    EXPECT_DOUBLE_EQ(pointDwellUs(0.05, 0), 10) << "a speed of 0 never divides";
}

} // namespace
