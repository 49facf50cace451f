// The pen laser sequences as the board executes them: set-up, opening, power changes, closing
// and switch-off for each source type, read back from the emulator's list log.

#include "support/markrun_fixture.h"

#include <QThread>

#include "engine/base/dv_system.h"
#include "marking/control/dw_penlaser.h"
#include "marking/corelib/vxcorelib.h"

namespace {

using mrtest::MarkRunTest;
using Calls = std::vector<std::string>;

// Every field from index 1 on takes its default, then the five values that the expected sequences
// depend on are set. Both pens share the close delay of 150 and the pulse width of 10, so only
// power, frequency and open delay tell them apart.
DV_LaserParams seqPen(const char* power, const char* frequency, const char* openDelay) {
    DV_LaserParams p;
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, DV_LaserParams::defaultValue(i));
    p.laser_power = power;
    p.laser_frequency = frequency;
    p.openlight_delay = openDelay;
    p.closelight_delay = "150";
    p.pulse_width = "10";
    return p;
}

class PenSequences : public MarkRunTest {
protected:
    void SetUp() override {
        MarkRunTest::SetUp();
        if (IsSkipped())
            return;
        // Loads eleven calibration points, i mapped to 10·i, so every test starts from the same
        // table.
        for (int i = 0; i <= 10; ++i)
            DV_System::instance()->setPowerCalibration(i, 10.0 * i);
        pens = {seqPen("50", "30", "-100"), seqPen("80", "20", "250")};
        // bind takes the addresses of pens and config, so the tests change config after SetUp
        // without binding again. Pen 0 has a negative open delay and pen 1 a positive one.
        laser.bind(&pens, &config);
        laser.resetBeam();
    }
    // Runs the steps in one list and returns what the board executed.
    Calls run(const std::function<void(DW_PenLaser&)>& steps) {
        // run reads the whole executed log since the last clearLogs, so a test that calls run more
        // than once clears the logs before each call. stopBuffer before startBuffer puts the steps
        // in a list of their own.
        VXCoreLib& b = VXCoreLib::instance();
        b.stopBuffer();
        b.startBuffer(false);
        steps(laser);
        // A marker closes every list, so that a list of no laser command still runs.
        b.blockDelay(7);
        b.closeBuffer(false);
        QThread::msleep(30);
        // laserTexts drops the moves. The marker is popped only when it is the last entry, so a
        // list that did not run to its end keeps its last entry visible when the comparison fails.
        Calls calls = mrtest::laserTexts(executedWhenIdle());
        EXPECT_FALSE(calls.empty());
        if (!calls.empty() && calls.back() == "blockDelay(7)")
            calls.pop_back();
        return calls;
    }
    DV_PenParamsList pens;
    LaserConfig config;
    DW_PenLaser laser;
};

TEST_F(PenSequences, FiberSetUpOnceThenOnlyTheOpening) {
    config.activelasertype = 0;
    config.modelay = 2;
    const Calls calls = run([](DW_PenLaser& l) {
        l.openLight(0);
        l.closeLight(l.m_closeDelay);
        // Clearing m_lightOn by hand makes the second openLight open again. The expected list
        // shows the set-up entries (PWM times, power, power lock, moHigh) only once, and the
        // second opening is only paHigh with its wait.
        l.m_lightOn = false;
        l.openLight(0);
        l.stopLaser();
    });
    // The cycle time 833 is 25000/30 for pen 0's frequency, the same quotient that
    // Co2OpeningByDutyOrByRamp passes to paOpen.
    const Calls expected = {"setPWMCycleTime(833)", "setPWMStartTime(1)", "setPWMAddTime(1)", "setPWMAddNumber(1)",
                            "pwmOpen(1)", "setLaserPower(127)", "powerLockHigh()", "blockDelay(1)",
                            "powerLockLow()", "moHigh()", "blockDelay(200)",
                            // a negative open delay is a wait after opening
                            "paHigh(1)", "blockDelay(10)", "paLow(1)", "blockDelay(15)", "paHigh(1)",
                            "blockDelay(10)", "moLow()", "pwmClose(1)"};
    EXPECT_EQ(calls, expected);
}

TEST_F(PenSequences, MopaSendsThePulseWidthAndQuarterCycleTimes) {
    config.enablemopa = 1;
    const Calls calls = run([](DW_PenLaser& l) { l.openLight(0); });
    // Only the first nine entries are compared. The start and add times of 208 are a quarter of
    // the 833 cycle: 833/4 = 208.25, truncated.
    const Calls head(calls.begin(), calls.begin() + 9);
    const Calls expected = {"redlightHigh()",        "setPulsewidth(10)",    "blockDelay(5000)",
                            "redlightLow()",         "setPWMCycleTime(833)", "setPWMStartTime(208)",
                            "setPWMAddTime(208)",    "setPWMAddNumber(1)",   "pwmOpen(1)"};
    EXPECT_EQ(head, expected);
}

TEST_F(PenSequences, APositiveOpenDelayGoesToTheOpenCommand) {
    const Calls calls = run([](DW_PenLaser& l) { l.openLight(1); });
    ASSERT_GE(calls.size(), 2u);
    // Pen 1's positive delay ends up in the paHigh argument, and the opening then ends with
    // blockDelay(1) instead of a long wait.
    EXPECT_EQ(calls[calls.size() - 2], "paHigh(25)");
    EXPECT_EQ(calls.back(), "blockDelay(1)");
}

TEST_F(PenSequences, SixteenBitPowerGoesInTwoBytes) {
    config.enable16bitpower = 1;
    const Calls calls = run([](DW_PenLaser& l) { l.changePower(40000, 833.3, 30, 10); });
    // 40000 is 156·256 + 64. The high byte goes first, under the power lock, and the low byte
    // follows between laserDisenable and laserEnable.
    const Calls expected = {"setLaserPower(156)", "powerLockHigh()", "blockDelay(1)", "powerLockLow()",
                            "laserDisenable()",   "setLaserPower(64)", "blockDelay(1)", "laserEnable()",
                            "blockDelay(1)"};
    EXPECT_EQ(calls, expected);
}

TEST_F(PenSequences, Co2OpeningByDutyOrByRamp) {
    config.activelasertype = 1;
    struct Case {
        const char* name;
        int ramp, fpower, addpower;
        Calls expected;
    } cases[] = {
        {"duty of half power", 0, 0, 0,
         {"setPWMCycleTime(833)", "setPWMStartTime(207)", "setPWMAddTime(207)", "setPWMAddNumber(1)", "pwmOpen(1)",
          "blockDelay(10)"}},
        {"ramp from 10 % by 5 %", 1, 10, 5,
         {"setPWMCycleTime(833)", "setPWMStartTime(83)", "setPWMAddTime(41)", "setPWMAddNumber(7)", "pwmOpen(1)",
          "blockDelay(10)"}},
        // (49.8 - 60) / 5 is below zero: no ramp pulses, never a wrapped count.
        {"ramp start above the power", 1, 60, 5,
         {"setPWMCycleTime(833)", "setPWMStartTime(500)", "setPWMAddTime(41)", "setPWMAddNumber(0)", "pwmOpen(1)",
          "blockDelay(10)"}},
    };
    // Each case clears the logs because run reads everything executed since the last clear. The
    // ramp values follow from 127 of 255 being 49.8 %: the start, 10 % of 833.3, is 83; the step,
    // 5 %, is 41; and (49.8 − 10) / 5 = 7.96 truncates to 7 pulses. In the third case the start is
    // 60 % of 833.3, which is 500.
    for (const Case& c : cases) {
        config.co2fpulsecontrolenable = c.ramp;
        config.fpower = c.fpower;
        config.addpower = c.addpower;
        board->clearLogs();
        const Calls calls = run([](DW_PenLaser& l) { l.paOpen(-100, 127, 25000.0 / 30.0); });
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST_F(PenSequences, YagFirstOpeningCarriesTheFirstPulseKiller) {
    config.activelasertype = 2;
    config.openpahigh = 1;
    config.yagfpulsecontrolenable = 1;
    config.yagfpulsedelay = 200;
    config.qswitchmode = 2;
    const Calls calls = run([](DW_PenLaser& l) {
        l.paOpen(-100, 127, 833.3);
        l.closeLight(150);
        l.paOpen(-100, 127, 833.3);
    });
    // Only the first paOpen carries setFPKHigh and its wait. The second opening, after closeLight,
    // is paHigh with its wait alone.
    const Calls expected = {"paHigh(1)", "setFPKHigh(20)", "blockDelay(20)", "pwmOpen(1)", "blockDelay(10)",
                            "paLow(1)",  "blockDelay(15)", "paHigh(1)",       "blockDelay(10)"};
    EXPECT_EQ(calls, expected);
}

TEST_F(PenSequences, AnalogOpeningDrivesTheDacOverItsRange) {
    config.activelasertype = 3;
    config.dac1enable = 1;
    config.dac1minpvol = 0;
    config.dac1maxpvol = 10000;
    const Calls calls = run([](DW_PenLaser& l) { l.paOpen(-100, 127, 833.3); });
    ASSERT_FALSE(calls.empty());
    // With dac1 enabled, the opening starts with the DAC output entry and, as for the other
    // sources, ends with blockDelay(10).
    EXPECT_EQ(calls.front(), "aloneDACOutputEnable4Buffer(0,2039)");
    EXPECT_EQ(calls.back(), "blockDelay(10)");
}

TEST_F(PenSequences, RedLightRunsAndUnknownSourcesSendNoLaserCommand) {
    laser.m_redlight = true;
    // With the red light on, nothing reaches the list but the marker, which run removes. The
    // result is empty while run's own non-empty check still passes.
    EXPECT_TRUE(run([](DW_PenLaser& l) {
                    l.openLight(0);
                    l.closeLight(150);
                    l.stopLaser();
                }).empty());
    laser.m_redlight = false;
    // resetBeam brings the laser back to the state SetUp left it in, before the unknown type 4 is
    // tried.
    laser.resetBeam();
    config.activelasertype = 4;
    board->clearLogs();
    const Calls calls = run([](DW_PenLaser& l) {
        l.openLight(0);
        l.closeLight(150);
    });
    EXPECT_EQ(calls, (Calls{"blockDelay(10)", "blockDelay(15)"})) << "the delays stay, the commands go";
}

} // namespace
