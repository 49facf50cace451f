// The axis handle's records: units and pulses, the speed profile's floor and flags, and the
// rescale that a new pulses-per-unit value brings.

#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "marking/control/ydkzapi.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/mstparampr.h"

namespace {

// Each test points the system at a fresh temporary folder, with console logging switched off in
// its settings file, keeps only critical debug output, clears the board flags and loads the axis
// records from that empty folder.
class AxisHandle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The console setting is written before init so it is in place when the system starts from
        // this folder.
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_CRITICAL);
        VXCoreLib::instance().clearBoardFlags();
        MSTParamPr::instance().load();
    }
    QTemporaryDir dir;
};

TEST_F(AxisHandle, WithoutStoredRecordsTheLaserAxisIsCurrent) {
    EXPECT_EQ(MSTParamPr::instance().axisCount(), 5);
    EXPECT_EQ(MSTParamPr::instance().currentAxis(), 4);
    // A handle made with -1 takes the current axis, 4.
    EXPECT_EQ(YdkzApi(-1).axis(), 4);
    ASSERT_EQ(MSTParamPr::instance().stations().size(), 1);
    EXPECT_EQ(MSTParamPr::instance().stations()[0].type, 5) << "a marking station";
}

TEST_F(AxisHandle, UnitTypeZeroMeansAThousandPulsesPerUnit) {
    YdkzApi axis(1);
    axis.setUnitType(0);
    axis.setPulseUnit(123.0);
    // With unit type 0 the factor is 1000 whatever pulse unit was set; type 1 uses the stored 123.
    EXPECT_DOUBLE_EQ(MSTParamPr::instance().axisParam(1).pulseFactor(), 1000.0);
    axis.setUnitType(1);
    EXPECT_DOUBLE_EQ(MSTParamPr::instance().axisParam(1).pulseFactor(), 123.0);
}

TEST_F(AxisHandle, SpeedProfileFloorsAndFlags) {
    YdkzApi axis(2);
    axis.setUnitType(1);
    axis.setPulseUnit(1.0);
    axis.setSpeedProfile(0.2, 0.0, true, false);
    double speed = 0, acc = 0;
    bool profile = false, stop = true;
    axis.getSpeedProfile(speed, acc, profile, stop);
    // 0.2 units a second at 1 pulse a unit is below one pulse a second, and an acceleration of 0
    // also comes back as 1.
    EXPECT_DOUBLE_EQ(speed, 1.0) << "below one pulse a second is stored as 1";
    EXPECT_DOUBLE_EQ(acc, 1.0);
    EXPECT_TRUE(profile);
    EXPECT_FALSE(stop);
}

TEST_F(AxisHandle, ANewPulseUnitRescalesWhatIsHeldInPulses) {
    YdkzApi axis(0);
    MSTAxisParam r = MSTParamPr::instance().axisParam(0);
    r.unitType = 1;
    r.pulseUnit = 500;
    r.pointTarget = 1000;
    r.pointAcc = 2000;
    r.axisLimitPos = 3001;
    r.axisLimitNeg = -3001;
    r.zeroHigh = 40;
    r.homeOffset = 301;
    MSTParamPr::instance().setAxisParam(0, r);
    // Going from 500 to 1000 pulses a unit doubles each pulse value: 1000 to 2000, 3001 to 6002,
    // 301 to 602.
    axis.setPulseUnit(1000);
    const MSTAxisParam& a = MSTParamPr::instance().axisParam(0);
    EXPECT_DOUBLE_EQ(a.pointTarget, 2000);
    EXPECT_DOUBLE_EQ(a.pointAcc, 4000);
    EXPECT_EQ(a.axisLimitPos, 6002);
    EXPECT_EQ(a.axisLimitNeg, -6002);
    EXPECT_DOUBLE_EQ(a.zeroHigh, 80);
    EXPECT_DOUBLE_EQ(a.homeOffset, 602);
}

TEST_F(AxisHandle, RecordsSurviveASaveAndALoad) {
    MSTParamPr& pr = MSTParamPr::instance();
    MSTAxisParam r = pr.axisParam(3);
    r.zeroHard = true;
    r.pulseUnit = 2.5;
    r.unitType = 1;
    pr.setAxisParam(3, r);
    // The current axis is saved with the records.
    pr.setCurrentAxis(2);
    pr.save();
    pr.load();
    EXPECT_TRUE(pr.axisParam(3).zeroHard);
    EXPECT_DOUBLE_EQ(pr.axisParam(3).pulseFactor(), 2.5);
    EXPECT_EQ(pr.currentAxis(), 2);
}

TEST_F(AxisHandle, HomingParametersAreHeldInPulsesAndSurviveASaveAndALoad) {
    YdkzApi axis(1);
    axis.setUnitType(1);
    axis.setPulseUnit(100.0);
    YdkzHomeParams p;
    p.stopTime = 40;
    p.highAccTime = 250;
    p.lowAccTime = 25;
    p.mode = 18;
    p.speed = 12.5;
    p.zeroLow = 2.0;
    p.offset = -1.255;
    // No station is open: the failure comes back, the record is written all the same.
    EXPECT_NE(axis.setHomeParams(p), 0);
    MSTParamPr& pr = MSTParamPr::instance();
    // 12.5 units at 100 pulses a unit is 1250 pulses; -1.255 gives -125.5, kept as -125.
    EXPECT_DOUBLE_EQ(pr.axisParam(1).zeroHigh, 1250.0);
    EXPECT_DOUBLE_EQ(pr.axisParam(1).homeOffset, -125.0) << "whole pulses, toward zero";
    pr.save();
    pr.load();
    YdkzHomeParams q;
    ASSERT_EQ(YdkzApi(1).getHomeParams(q), 0);
    EXPECT_EQ(q.stopTime, 40);
    EXPECT_EQ(q.highAccTime, 250);
    EXPECT_EQ(q.lowAccTime, 25);
    EXPECT_EQ(q.mode, 18);
    EXPECT_DOUBLE_EQ(q.speed, 12.5);
    EXPECT_DOUBLE_EQ(q.zeroLow, 2.0);
    // -125 pulses over 100 pulses a unit reads back as -1.25, not the -1.255 that was set.
    EXPECT_DOUBLE_EQ(q.offset, -1.25);
}

} // namespace
