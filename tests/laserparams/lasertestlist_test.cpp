/*
 * Checks the entry lists that DW_LaserTestList builds to open a test emission, close it and switch
 * the PA, for both the VxBoard and AxController families. Lists are compared whole, so the order
 * of ops, their values and their channels all count. Helpers build single entries, call buildOpen
 * with the shared factoryTable, and strip each family's buffer frame so that a test can compare
 * only the laser-specific body. The calibratePower curve, the refusal of undefined emissions and
 * the device call names are checked on their own.
 */
#include <gtest/gtest.h>

#include <QString>

#include "marking/control/dw_laserconfig.h"
#include "marking/laserparams/dw_lasertestlist.h"

namespace {

using E = DW_LaserListEntry;
// Eleven calibration points given to calibratePower. The expected words in CalibrationTable match
// reading them at 0, 10, …, 100 percent: 50% reads 50, and 50/100 of 255 truncates to 127.
const double factoryTable[11] = {10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 95};

// Entries compare on op, value and channel, so ops without an argument leave value and channel at
// 0.
E ent(E::Op op, qint64 value = 0, int channel = 0) {
    E e;
    e.op = op;
    e.value = value;
    e.channel = channel;
    return e;
}

// A refused build adds a non-fatal failure with its reason and returns the list it got, which
// UndefinedEmissionsAreRefused shows is empty, so the caller's comparison fails as well.
DW_LaserList open(const DW_LaserTestSettings& s, DW_LaserFamily f, double khz, int power) {
    DW_LaserList list;
    QString reason;
    EXPECT_TRUE(DW_LaserTestList::buildOpen(s, f, khz, power, factoryTable, list, &reason))
        << qPrintable(reason);
    return list;
}

// The entries between the list frame and the final delay of an open list.
DW_LaserList body(const DW_LaserList& list, DW_LaserFamily f) {
    const int head = f == DW_LaserFamily::VxBoard ? 3 : 4; // reset + red light off
    const int tail = f == DW_LaserFamily::VxBoard ? 2 : 3; // delay 10 + end
    // For the 21-entry board list in FiberOnBoardStoredSettingsSendsPowerTwice this keeps indices
    // 3 to 18, from PwmCycle through PaHigh.
    return list.mid(head, list.size() - head - tail);
}

// Changes only the laser type and the dialog flag. The fiber tests use type 0, CO2 uses 1, YAG
// uses 2 and analog uses 3, while -1 and 4 act as unknown types.
DW_LaserTestSettings typed(int type, bool fromDialog = false) {
    DW_LaserTestSettings s;
    s.laserType = type;
    s.fromDialog = fromDialog;
    return s;
}

// Between points the value is interpolated: 55% lies halfway from 50 to 60, giving 55 and 140. At
// -5% the 10-to-15 segment extends down to 7.5, giving 19. In sixteen-bit mode 50% scales against
// 65535, and 32767.5 truncates to 32767.
TEST(LaserTestListPower, CalibrationTable) {
    struct Case {
        double percent;
        bool sixteen;
        qint64 word;
    } cases[] = {
        {50, false, 127}, {30, false, 76},   {0, false, 25},  {100, false, 242},
        {55, false, 140}, {50, true, 32767}, {-5, false, 19}, // below 0 the first segment is extended
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<qint64>(calibratePower(c.percent, c.sixteen, factoryTable)),
                  c.word)
            << c.percent;
    // The 50% entry of 120 lies past full scale, so the word stops at 254, under the 255 that a
    // full 100 would give.
    const double high[11] = {100, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120};
    EXPECT_EQ(static_cast<qint64>(calibratePower(50, false, high)),
              254); // clamped below 100
    const double zero[11] = {};
    // An all-zero table would produce 0, but the result is floored at 1.
    EXPECT_DOUBLE_EQ(calibratePower(50, false, zero), 1.0); // never below 1
}

TEST(LaserTestListOpen, FiberOnBoardStoredSettingsSendsPowerTwice) {
    const DW_LaserList list = open(typed(0), DW_LaserFamily::VxBoard, 20, 50);
    // Stored settings on the board send the power word twice, each time latched high for one delay
    // and then low. Only after that come MoHigh, the 50 delay and PaHigh.
    const DW_LaserList expected = {ent(E::StopBuffer),     ent(E::StartBuffer), ent(E::RedLightLow),
                                   ent(E::PwmCycle, 1250), ent(E::PwmStart, 1), ent(E::PwmAdder, 1),
                                   ent(E::PwmCount, 1),    ent(E::PwmOpen, 1),  ent(E::Power, 127),
                                   ent(E::LatchHigh),      ent(E::Delay, 1),    ent(E::LatchLow),
                                   ent(E::Power, 127),     ent(E::LatchHigh),   ent(E::Delay, 1),
                                   ent(E::LatchLow),       ent(E::MoHigh),      ent(E::Delay, 50),
                                   ent(E::PaHigh, 1),      ent(E::Delay, 10),   ent(E::CloseBuffer)};
    EXPECT_EQ(list, expected);
}

TEST(LaserTestListOpen, FiberOnControllerSendsPowerOnce) {
    const DW_LaserList list = open(typed(0), DW_LaserFamily::AxController, 20, 50);
    // The controller frame opens with stop, close, open and ends with close, start. The power word
    // is latched only once, and PwmStart and PwmAdder are 312 here where the board gets 1.
    const DW_LaserList expected = {
        ent(E::BufferStop),     ent(E::BufferClose),   ent(E::BufferOpen),    ent(E::RedLightLow),
        ent(E::PwmCycle, 1250), ent(E::PwmStart, 312), ent(E::PwmAdder, 312), ent(E::PwmCount, 1),
        ent(E::PwmOpen, 1),     ent(E::Power, 127),    ent(E::LatchHigh),     ent(E::Delay, 1),
        ent(E::LatchLow),       ent(E::MoHigh),        ent(E::Delay, 50),     ent(E::PaHigh, 1),
        ent(E::Delay, 10),      ent(E::BufferClose),   ent(E::BufferStart)};
    EXPECT_EQ(list, expected);
}

TEST(LaserTestListOpen, FiberFromDialogSendsPowerWordOnceOrInBytes) {
    DW_LaserTestSettings s = typed(0, true);
    // From the dialog the board also sends the 8-bit word 127 only once.
    DW_LaserList b = body(open(s, DW_LaserFamily::VxBoard, 20, 50), DW_LaserFamily::VxBoard);
    EXPECT_EQ(b.count(ent(E::Power, 127)), 1);
    EXPECT_EQ(b.count(ent(E::LatchHigh)), 1);

    s.sixteenBit = 1;
    b = body(open(s, DW_LaserFamily::VxBoard, 20, 50), DW_LaserFamily::VxBoard);
    // 32767 = 0x7FFF: high byte latched, low byte while disabled, no full word before.
    const DW_LaserList power = b.mid(5, 10);
    const DW_LaserList expected = {
        ent(E::Power, 0x7F), ent(E::LatchHigh), ent(E::Delay, 1),    ent(E::LatchLow), ent(E::LaserDisable),
        ent(E::Power, 0xFF), ent(E::Delay, 1),  ent(E::LaserEnable), ent(E::Delay, 1), ent(E::MoHigh)};
    EXPECT_EQ(power, expected);
}

TEST(LaserTestListOpen, FiberMopaSteps) {
    DW_LaserTestSettings s = typed(0);
    s.mopa = true;
    DW_LaserList b = body(open(s, DW_LaserFamily::VxBoard, 20, 50), DW_LaserFamily::VxBoard);
    // With mopa the board body starts with red light high, pulse width 1 and a 5000 wait before
    // red light low. PwmStart is then 312 instead of 1. The controller sends PowerSpi 1 and the
    // same wait instead.
    const DW_LaserList boardStart = {ent(E::RedLightHigh), ent(E::SetPulsewidth, 1), ent(E::Delay, 5000),
                                     ent(E::RedLightLow),  ent(E::PwmCycle, 1250),   ent(E::PwmStart, 312)};
    EXPECT_EQ(b.mid(0, 6), boardStart);
    b = body(open(s, DW_LaserFamily::AxController, 20, 50), DW_LaserFamily::AxController);
    EXPECT_EQ(b.mid(0, 3), (DW_LaserList{ent(E::PowerSpi, 1), ent(E::Delay, 5000), ent(E::PwmCycle, 1250)}));
}

TEST(LaserTestListOpen, YagPulseTimes) {
    struct Case {
        int mode;
        bool reverse;
        bool fromDialog;
        qint64 start;
        qint64 adder;
    } cases[] = {
        {0, false, false, 187, 187}, {0, true, false, 437, 437}, // stored road: P x 0.01
        {0, false, true, 186, 186},  {0, true, true, 438, 438},  // dialog road: W / 255, W = 76
        {1, false, false, 1, 24},    {1, true, false, 49, 1176},
    };
    for (const Case& c : cases) {
        DW_LaserTestSettings s = typed(2, c.fromDialog);
        s.powerControlMode = c.mode;
        s.yagPulseReverse = c.reverse;
        const DW_LaserList b = body(open(s, DW_LaserFamily::VxBoard, 20, 30), DW_LaserFamily::VxBoard);
        // The YAG body drops PA low before the PWM set-up and raises it again just before PwmOpen.
        const DW_LaserList expected = {
            ent(E::PaLow, 1),    ent(E::PwmCycle, 1250), ent(E::PwmStart, c.start), ent(E::PwmAdder, c.adder),
            ent(E::PwmCount, 1), ent(E::PaHigh, 1),      ent(E::PwmOpen, 1)};
        EXPECT_EQ(b, expected) << c.mode << c.reverse << c.fromDialog;
    }
}

TEST(LaserTestListOpen, YagFirstPulseAndQSwitchModes) {
    struct Case {
        int qmode;
        DW_LaserList tail;
    } cases[] = {
        {1, {ent(E::FirstPulse, 4), ent(E::PwmOpen, 1)}},
        {2, {ent(E::FirstPulse, 4), ent(E::Delay, 4), ent(E::PwmOpen, 1)}},
        {3, {ent(E::FirstPulse, 4), ent(E::Delay, 2), ent(E::PwmOpen, 1)}},
    };
    for (const Case& c : cases) {
        DW_LaserTestSettings s = typed(2);
        s.powerControlMode = 7; // no pulse times after the cycle
        // With openPaHigh 0 the controller body raises PA first and lowers it after the cycle.
        s.openPaHigh = 0;
        s.yagFirstPulse = true;
        s.fpulseDelay = 40;
        s.qswitchMode = c.qmode;
        s.qswitchDelay = 25;
        const DW_LaserList b =
            body(open(s, DW_LaserFamily::AxController, 20, 30), DW_LaserFamily::AxController);
        // Every q-switch mode starts with FirstPulse 4 from fpulseDelay 40. Mode 1 opens at once,
        // mode 2 waits 4 and mode 3 waits 2.
        DW_LaserList expected = {ent(E::PaHigh, 1), ent(E::PwmCycle, 1250), ent(E::PaLow, 1)};
        expected += c.tail;
        EXPECT_EQ(b, expected) << c.qmode;
    }
}

TEST(LaserTestListOpen, Co2DutyAndRamp) {
    DW_LaserTestSettings s = typed(1, true);
    s.co2Ramp = false;
    DW_LaserList b = body(open(s, DW_LaserFamily::VxBoard, 20, 50), DW_LaserFamily::VxBoard);
    // Without a ramp, 50% from the dialog gives a start and increment of 311 each in a single
    // step.
    EXPECT_EQ(b, (DW_LaserList{ent(E::PwmCycle, 1250), ent(E::PwmStart, 311), ent(E::PwmAdder, 311),
                               ent(E::PwmCount, 1), ent(E::PwmOpen, 1)}));
    s.co2Ramp = true;
    s.fpower = 10;
    s.addpower = 5;
    // With the ramp the start is 10% of 1250 (125). The step is 5% of 1250, and 62.5 truncates to
    // 62. The count is (50 − 10) / 5 = 8 steps.
    b = body(open(s, DW_LaserFamily::VxBoard, 20, 50), DW_LaserFamily::VxBoard);
    EXPECT_EQ(b, (DW_LaserList{ent(E::PwmCycle, 1250), ent(E::PwmStart, 125), ent(E::PwmAdder, 62),
                               ent(E::PwmCount, 8), ent(E::PwmOpen, 1)}));
}

TEST(LaserTestListOpen, AnalogOutputsOnBoardOnly) {
    DW_LaserTestSettings s = typed(3);
    s.dacMax[1] = 5000;
    s.dacMin[1] = 1000;
    DW_LaserList list = open(s, DW_LaserFamily::VxBoard, 20, 50);
    // The analog frame turns off the red light with AloneRedLow at index 2, so body() still strips
    // three head entries.
    EXPECT_EQ(list[2], ent(E::AloneRedLow));
    // W = 127: 127/255 x 10000 mV -> 2039; 127/255 x 4000 + 1000 mV -> 1225.
    EXPECT_EQ(body(list, DW_LaserFamily::VxBoard),
              (DW_LaserList{ent(E::AloneDac, 2039, 0), ent(E::AloneDac, 1225, 1), ent(E::AloneCycle, 1250),
                            ent(E::AloneStart, 312), ent(E::AloneAdder, 312), ent(E::AloneCount, 1),
                            ent(E::AlonePwmOpen, 1), ent(E::AloneEnHigh)}));
    list = open(s, DW_LaserFamily::AxController, 20, 50);
    // On the controller the analog type adds nothing between the frame entries.
    EXPECT_TRUE(body(list, DW_LaserFamily::AxController).isEmpty());
}

TEST(LaserTestListOpen, UnknownTypeSendsFrameOnly) {
    for (int type : {-1, 4}) {
        // Even at 0 kHz an unknown type succeeds with only the frame. The 1 kHz minimum that
        // refuses fiber at 0.999 kHz therefore does not apply when nothing is emitted.
        const DW_LaserList list = open(typed(type, true), DW_LaserFamily::VxBoard, 0, 50);
        EXPECT_EQ(list, (DW_LaserList{ent(E::StopBuffer), ent(E::StartBuffer), ent(E::RedLightLow),
                                      ent(E::Delay, 10), ent(E::CloseBuffer)}));
    }
}

TEST(LaserTestListOpen, UndefinedEmissionsAreRefused) {
    struct Case {
        const char* what;
        DW_LaserTestSettings s;
        double khz;
        int power;
    };
    DW_LaserTestSettings noAdder = typed(1);
    noAdder.addpower = 0;
    DW_LaserTestSettings belowStart = typed(1);
    belowStart.fpower = 20;
    belowStart.addpower = 5;
    DW_LaserTestSettings wideYag = typed(2, true);
    wideYag.powerControlMode = 0;
    wideYag.sixteenBit = 1;
    DW_LaserTestSettings wideAnalog = typed(3);
    wideAnalog.sixteenBit = 1;
    const Case cases[] = {{"below 1 kHz", typed(0), 0.999, 50},
                          {"no increment", noAdder, 20, 50},
                          {"below ramp start", belowStart, 20, 10},
                          {"16 bit duty", wideYag, 20, 50},
                          {"16 bit analog", wideAnalog, 20, 50}};
    for (const Case& c : cases) {
        // The list starts non-empty to show that a refused build clears its output rather than
        // leaving old entries.
        DW_LaserList list = {ent(E::MoHigh)};
        QString reason;
        EXPECT_FALSE(DW_LaserTestList::buildOpen(c.s, DW_LaserFamily::VxBoard, c.khz, c.power, factoryTable,
                                                 list, &reason))
            << c.what;
        EXPECT_TRUE(list.isEmpty()) << c.what;
        EXPECT_FALSE(reason.isEmpty()) << c.what;
    }
}

TEST(LaserTestListClose, SequencesByType) {
    DW_LaserTestSettings co2 = typed(1);
    co2.preionize = 1;
    co2.pulseFrequency = 5;
    co2.pulseWidth = 2;
    // With preionize on, CO2 runs a pulse train taken from pulseFrequency and pulseWidth (start 2)
    // for a 15 wait and then closes the PWM before the red light goes low.
    EXPECT_EQ(
        DW_LaserTestList::buildClose(co2, DW_LaserFamily::VxBoard),
        (DW_LaserList{ent(E::StopBuffer), ent(E::StartBuffer), ent(E::PwmCycle, 5000), ent(E::PwmStart, 2),
                      ent(E::PwmAdder, 48), ent(E::PwmCount, 1), ent(E::PwmOpen, 1), ent(E::Delay, 15),
                      ent(E::PwmClose, 1), ent(E::RedLightLow), ent(E::CloseBuffer)}));
    // A zero pulse frequency defines no train: the PWM is simply closed.
    co2.pulseFrequency = 0;
    DW_LaserList list = DW_LaserTestList::buildClose(co2, DW_LaserFamily::VxBoard);
    // With no train the PWM close moves ahead of the 15 wait, at indices 2 and 3 just after the
    // frame.
    EXPECT_EQ(list.mid(2, 2), (DW_LaserList{ent(E::PwmClose, 1), ent(E::Delay, 15)}));

    DW_LaserTestSettings fiber = typed(0);
    fiber.redlightOn = true;
    // Fiber drops PA, waits, drops MO and closes the PWM. Because redlightOn is set, the red light
    // ends high instead of low.
    EXPECT_EQ(DW_LaserTestList::buildClose(fiber, DW_LaserFamily::AxController),
              (DW_LaserList{ent(E::BufferStop), ent(E::BufferClose), ent(E::BufferOpen), ent(E::PaLow, 1),
                            ent(E::Delay, 15), ent(E::MoLow), ent(E::PwmClose, 1), ent(E::RedLightHigh),
                            ent(E::BufferClose), ent(E::BufferStart)}));

    DW_LaserTestSettings yag = typed(2);
    yag.openPaHigh = 0;
    list = DW_LaserTestList::buildClose(yag, DW_LaserFamily::VxBoard);
    // With openPaHigh 0 the board closes by raising PA, waiting, lowering PA and closing the PWM.
    EXPECT_EQ(list.mid(2, 4),
              (DW_LaserList{ent(E::PaHigh, 1), ent(E::Delay, 15), ent(E::PaLow, 1), ent(E::PwmClose, 1)}));
    list = DW_LaserTestList::buildClose(yag, DW_LaserFamily::AxController);
    // On the controller the slice starts at 3 because of the three-entry head, and there is no PA
    // low step.
    EXPECT_EQ(list.mid(3, 3), (DW_LaserList{ent(E::PaHigh, 1), ent(E::Delay, 15), ent(E::PwmClose, 1)}));

    DW_LaserTestSettings analog = typed(3);
    analog.dacEnable[0] = false;
    analog.managerAnalog = true;
    // With dacEnable[0] off only DAC channel 1 is driven to 0. The managerAnalog close then
    // disables the output and turns off the red light through Alone ops.
    EXPECT_EQ(DW_LaserTestList::buildClose(analog, DW_LaserFamily::VxBoard),
              (DW_LaserList{ent(E::StopBuffer), ent(E::StartBuffer), ent(E::AloneDac, 0, 1),
                            ent(E::Delay, 15), ent(E::AlonePwmClose, 1), ent(E::AloneEnLow),
                            ent(E::AloneRedLow), ent(E::CloseBuffer)}));
}

TEST(LaserTestListPa, SwitchOnBothFamilies) {
    // The PA switch is inverted: on sends PaLow and off sends PaHigh. The controller frame here
    // begins close, stop, open, which differs from the open and close lists.
    EXPECT_EQ(DW_LaserTestList::buildPaSwitch(true, DW_LaserFamily::VxBoard),
              (DW_LaserList{ent(E::StopBuffer), ent(E::StartBuffer), ent(E::PaLow, 1), ent(E::CloseBuffer)}));
    EXPECT_EQ(DW_LaserTestList::buildPaSwitch(false, DW_LaserFamily::AxController),
              (DW_LaserList{ent(E::BufferClose), ent(E::BufferStop), ent(E::BufferOpen), ent(E::PaHigh, 1),
                            ent(E::BufferClose), ent(E::BufferStart)}));
}

TEST(LaserTestListNames, EveryEntryOfABuiltListHasADeviceCall) {
    DW_LaserTestSettings s = typed(0);
    s.mopa = true;
    // Mopa and sixteen-bit together reach the ops with the widest spread, and both the open and
    // close lists of each family must map to a call name.
    s.sixteenBit = 1;
    for (DW_LaserFamily f : {DW_LaserFamily::VxBoard, DW_LaserFamily::AxController}) {
        DW_LaserList all = open(s, f, 20, 50);
        all += DW_LaserTestList::buildClose(s, f);
        for (const E& e : all)
            EXPECT_FALSE(DW_LaserTestList::callName(e, f).isEmpty()) << int(e.op);
    }
    // Call names are compared character for character.
    EXPECT_EQ(DW_LaserTestList::callName(ent(E::PwmStart), DW_LaserFamily::AxController),
              "AXF_Marking_Buffer_1DW_Laser_PWM_Strart_Time_Net");
    EXPECT_EQ(DW_LaserTestList::callName(ent(E::LaserDisable), DW_LaserFamily::VxBoard), "laserDisenable");
}

} // namespace
