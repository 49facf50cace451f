/*
 * Tests the variable-text engine behind DV_MText: serial counters and their number systems, date
 * and time parts, calendar resets, input from outside channels, fixed text, random values, hooks
 * to other texts, row data files and progress spreadsheets. A process-wide environment gives
 * DV_System a temporary parameter directory and seeds its code tables. ClockScope pins the clock
 * the fields read. FakeHooks answers in place of the shell for channels, the keyboard and the
 * operator name. Most tests build a text with makeText, call evaluateWithMode, and compare the
 * joined result and the state stored back into the items. In the serial cases modes 0 and 1 hold
 * counters and mode 2 advances them.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <memory>
#include <set>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_mtext_fields.h"
#include "engine/text/dv_textsources.h"
#include "engine/text/dv_variabletextitem.h"
#include "platform/spreadsheet.h"

namespace {

using Item = DV_VariableTextItem;

// One parameter file for the whole run, with a few date code and time slot entries.
class ParamFileEnvironment : public ::testing::Environment {
public:
    // The inner scope destroys the QSettings object, which writes the ini to disk before init
    // reads the same directory. The laser parameters that follow are the fallback code tables. The
    // date and time cases expect them whenever an item's own table has no entry.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        {
            QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
            // Turns console logging off for the run.
            ini.setValue("log/console", "0");
        }
        // The temporary directory is the system's working location, so the run never touches a
        // real parameter file.
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_System* sys = DV_System::instance();
        // Each call stores a code under a key of one table: year 2024 gives Y4, February FEB, day
        // 5 D5, weekday 3 WED, week 10 K10, and the 18:00–19:59:59 slot EVE.
        sys->setLaserParam("textDateOfYear", "2024", "Y4");
        sys->setLaserParam("textDateOfMonth", "Month2", "FEB");
        sys->setLaserParam("textDateOfDay", "Day5", "D5");
        sys->setLaserParam("textDateOfWeek", "Day03", "WED");
        sys->setLaserParam("textDateOfWeekOfYear", "Week10", "K10");
        sys->setLaserParam("textDateOfTimeSection", "18:00:00-19:59:59", "EVE");
    }
    // Lives as long as the environment, so the ini and anything the system writes beside it stay
    // until the run ends.
    QTemporaryDir dir;
};

// Held in a variable only so that the registration call runs during static initialization, before
// any test starts.
const ::testing::Environment* const paramEnv =
    vx_test::AddFileEnvironment(__FILE__, new ParamFileEnvironment);

// Defaults to noon, so date cases that only give a day stay clear of midnight. The result is a
// local QDateTime.
QDateTime at(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Fixes the fields' clock for one test and restores the system clock afterwards.
class ClockScope {
public:
    // The clock lambda captures its own copy of the shared pointer, so set() can move the time the
    // installed clock returns without installing it again.
    explicit ClockScope(const QDateTime& t) : now(std::make_shared<QDateTime>(t)) {
        auto shared = now;
        DV_TextSources::setClock([shared] { return *shared; });
    }
    // Installing a null clock puts the fields back on real time. A ClockScope must therefore end
    // before another test relies on the system clock.
    ~ClockScope() { DV_TextSources::setClock(nullptr); }
    // Changes the time every later evaluation reads, for example between ticks of a calendar
    // reset.
    void set(const QDateTime& t) { *now = t; }

private:
    std::shared_ptr<QDateTime> now;
};

// Input from outside, scripted per test.
class FakeHooks : public DV_TextSourceHooks {
public:
    // Registers itself as the single hook object. The destructor installs null again, so only one
    // FakeHooks should exist at a time. Tests that create none see no shell at all: the user name
    // falls back to "admin" and keyboard entry fails.
    FakeHooks() { DV_TextSources::installHooks(this); }
    ~FakeHooks() override { DV_TextSources::installHooks(nullptr); }

    QString operatorName() override { return name; }
    // Records every request and runs duringWait on each call without clearing it. It then samples
    // keepWaiting, so stillWaiting shows whether something during the wait ended it. An empty
    // reply stands for no data arriving.
    QByteArray requestOverDefaultChannel(int channel, const QString& text, int timeoutMs,
                                         const std::function<bool()>& keepWaiting) override {
        ++requests;
        lastChannel = channel;
        lastCommand = text;
        lastTimeout = timeoutMs;
        if (duringWait) duringWait();
        stillWaiting = keepWaiting ? keepWaiting() : true;
        return reply;
    }
    // Returning false means no entry window could be opened. The evaluation then fails
    // immediately.
    bool openKeyboardEntry(int expected) override {
        expectedLength = expected;
        return keyboard;
    }
    QString keyboardEntryText() override { return typed; }
    // Clears duringWait before calling it, so a processEvents call made from inside the callback
    // cannot run it a second time.
    void processEvents() override {
        if (duringWait) {
            auto f = duringWait;
            duringWait = nullptr;
            f();
        }
    }

    // The name that a user-name text part (textMode 2) shows while these hooks are installed.
    QString name = "operator7";
    QByteArray reply;
    bool keyboard = false;
    QString typed;
    std::function<void()> duringWait;
    int requests = 0;
    int lastChannel = -1;
    QString lastCommand;
    int lastTimeout = 0;
    int expectedLength = 0;
    bool stillWaiting = true;
};

// Every text starts with the literal "start". getText keeps returning that until a refresh
// succeeds, which the disabled-text and nested-evaluation tests rely on. The text has no owning
// graphic. gs1 turns the UDI prefix on.
std::unique_ptr<DV_MText> makeText(const QList<Item>& parts, bool gs1 = false) {
    DV_MTextData d(2.5, 1.0, 0, 0, 0, 1, 1.0, "start", "");
    d.gs1Prefix = gs1;
    auto t = std::make_unique<DV_MText>(nullptr, d);
    DV_VariableTextItemList list;
    for (const Item& it : parts) list.append(it);
    t->setVariableTextItems(list);
    t->setVariableTextEnabled(true);
    return t;
}

// zeroFillDigits -1 means no padding, as the HexLower case shows. markCount "0" means the current
// value has not yet been counted toward marksPerValue.
Item serial(const QString& current, const QString& start, const QString& end, const QString& step,
            int loop, const QString& repeat = "0") {
    Item it;
    it.sourceType = Item::KindSerial;
    it.currentValue = current;
    it.startValue = start;
    it.endValue = end;
    it.stepValue = step;
    it.autoLoop = loop;
    it.marksPerValue = repeat;
    it.markCount = "0";
    it.zeroFillDigits = -1;
    return it;
}

// ASSERT_TRUE inside a void helper returns only from this helper. The calling test then goes on
// with a missing or empty file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// ---- number systems ----

struct RadixCase {
    // Name used as the gtest case suffix.
    const char* name;
    // The value as decimal text. It may reach the full unsigned 64-bit range.
    const char* value;
    int radix;
    bool upper;
    // Padding width; -1 means none. Longer results are never cut.
    int digits;
    // '#'-separated "digit=symbol" entries. A non-empty table switches formatting to table mode.
    const char* table;
    const char* expected;
};

class SerialFormat : public ::testing::TestWithParam<RadixCase> {};

TEST_P(SerialFormat, WritesTheValue) {
    const RadixCase& c = GetParam();
    // formatSerialNumber returns an empty string when the radix is out of range.
    EXPECT_EQ(formatSerialNumber(c.value, c.radix, c.upper, c.digits, c.table), QString(c.expected));
}

// In table mode, digits missing from the table keep default symbols: 35 in base 36 is "Z", 38 in
// base 40 is "?". Padding always uses '0', not the table's zero, so 0 padded to 4 gives "000o".
// The upper flag has no effect in table mode. The plain mode refuses radix 33 and table mode
// refuses 65, each giving "".
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialFormat,
    ::testing::Values(
        RadixCase{"HexUpperPadded", "255", 16, true, 4, "", "00FF"},
        RadixCase{"HexLower", "255", 16, false, -1, "", "ff"},
        RadixCase{"DecimalKeepsText", "007", 10, false, -1, "", "007"},
        RadixCase{"DecimalPadded", "7", 10, false, 3, "", "007"},
        RadixCase{"LongerThanDigitsNotCut", "123456", 10, false, 4, "", "123456"},
        RadixCase{"Base36Z", "35", 36, false, -1, "0=0", "Z"},
        RadixCase{"Base36Ten", "36", 36, false, -1, "0=0", "10"},
        RadixCase{"ZeroIsDigitZero", "0", 36, false, -1, "0=0", "0"},
        RadixCase{"Base40Question", "38", 40, false, -1, "0=0", "?"},
        RadixCase{"OwnLetters", "5", 2, false, -1, "0=o#1=i", "ioi"},
        RadixCase{"OwnZeroPadded", "0", 2, false, 4, "0=o#1=i", "000o"},
        RadixCase{"TableIgnoresUpperCase", "10", 12, true, -1, "10=x#11=y", "x"},
        RadixCase{"Unsigned64", "18446744073709551615", 16, false, -1, "0=0", "FFFFFFFFFFFFFFFF"},
        RadixCase{"PlainRadixTooLarge", "5", 33, false, 4, "", ""},
        RadixCase{"TableRadixTooLarge", "5", 65, false, -1, "0=0", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The buffer size includes the terminator, so 255 in base 16 needs three bytes. On refusal the
// buffer is left empty. digitCount counts 0 as no digits and ignores the minus sign: -12345 gives
// 5.
TEST(SerialFormatHelpers, BufferConversionRefusesSmallBuffersAndBadRadix) {
    char buf[8];
    EXPECT_TRUE(toRadix(255, buf, sizeof buf, 16));
    EXPECT_STREQ(buf, "ff");
    EXPECT_FALSE(toRadix(255, buf, 2, 16)); // "ff" needs three bytes
    EXPECT_STREQ(buf, "");
    EXPECT_FALSE(toRadix(5, buf, sizeof buf, 40));
    EXPECT_EQ(digitCount(0), 0);
    EXPECT_EQ(digitCount(-12345), 5);
}

// ---- serial numbers through the evaluation ----

struct SerialRun {
    const char* name;
    Item item;
    int mode;
    // Also sets how many times the text is evaluated.
    QStringList expected; // one text per evaluation
    const char* finalCurrent;
};

class SerialSequence : public ::testing::TestWithParam<SerialRun> {};

// Besides the returned texts, checks that the item keeps its advanced current value and stores the
// last output in its own text field.
TEST_P(SerialSequence, EvaluationsGiveTheSeries) {
    const SerialRun& c = GetParam();
    auto t = makeText({c.item});
    QStringList got;
    for (int i = 0; i < c.expected.size(); ++i) got << t->evaluateWithMode(c.mode);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(t->variableTextItems().at(0).currentValue, QString(c.finalCurrent));
    EXPECT_EQ(t->variableTextItems().at(0).text, c.expected.last());
}

Item withFilter(Item it, const QString& f) {
    it.filterList = f;
    return it;
}
// Overwrites the radix, the padding and the digit table together. The HexField case shows that
// currentValue stays decimal ("255") while the output is "00FF".
Item withRadix(Item it, int radix, int digits = -1, const QString& table = QString()) {
    it.radix = radix;
    it.zeroFillDigits = digits;
    it.radixAlphabet = table;
    return it;
}

// LoopWraps traces current 1 in range 1..3: mode 2 gives 2, 3, then wraps to the start 1 and on to
// 2. Without looping the value stays at 3. Filters skip values: from 39 the filter "4" jumps to
// 50, and "*4*" turns 3 into 5. A wrap back to the start is never filtered, so 19 wraps to 10 even
// though it contains the filtered 0. With repeat 3 the first value shows twice, because counting
// starts at markCount 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialSequence,
    ::testing::Values(
        SerialRun{"LoopWraps", serial("1", "1", "3", "1", 1), 2, {"2", "3", "1", "2"}, "2"},
        SerialRun{"NoLoopStaysAtEnd", serial("1", "1", "3", "1", 0), 2, {"2", "3", "3", "3"}, "3"},
        SerialRun{"BeforeMarkHolds", serial("1", "1", "3", "1", 1), 1, {"1", "1"}, "1"},
        SerialRun{"EditorHolds", serial("2", "1", "3", "1", 1), 0, {"2"}, "2"},
        SerialRun{"FilterSkipsForties", withFilter(serial("39", "1", "999", "1", 1), "4"), 2, {"50"}, "50"},
        SerialRun{"FilterSkipsFour", withFilter(serial("3", "1", "999", "1", 1), "*4*"), 2, {"5"}, "5"},
        SerialRun{"WrapIgnoresFilter", withFilter(serial("19", "10", "19", "1", 1), "0"), 2, {"10"}, "10"},
        SerialRun{"RepeatThree", serial("1", "1", "9", "1", 1, "3"), 2, {"1", "1", "2", "2", "2", "3"}, "3"},
        SerialRun{"StepTwo", serial("1", "1", "9", "2", 0), 2, {"3", "5", "7", "9", "9"}, "9"},
        SerialRun{"HexField", withRadix(serial("254", "0", "999", "1", 0), 1, 4), 2, {"00FF"}, "255"},
        SerialRun{"LowerHexField", withRadix(serial("254", "0", "999", "1", 0), 2), 2, {"ff"}, "255"},
        SerialRun{"CustomBase36", withRadix(serial("34", "0", "999", "1", 0), 10036), 2, {"Z", "10"}, "36"},
        SerialRun{"CustomOwnDigits", withRadix(serial("4", "0", "99", "1", 0), 10002, 4, "0=o#1=i"), 2,
                  {"0ioi"}, "5"}),
    [](const auto& info) { return std::string(info.param.name); });

// markCount climbs 1, 2. On the third mark the value steps and the count goes back to 0.
TEST(SerialNumbers, RepeatCountRunsOneTwoThenStepResets) {
    auto t = makeText({serial("1", "1", "9", "1", 1, "3")});
    QStringList counts;
    for (int i = 0; i < 3; ++i) {
        t->evaluateWithMode(2);
        counts << t->variableTextItems().at(0).markCount;
    }
    EXPECT_EQ(counts, QStringList({"1", "2", "0"}));
}

// The UDI prefix goes in front of the number only because gs1 is on. evaluateItems(10) with mode 2
// steps by the given 10 instead of stepValue: 5 becomes 15.
TEST(SerialNumbers, PrefixAndOverrideStep) {
    Item it = serial("5", "1", "100", "1", 0);
    it.udiPrefix = "(21)";
    auto t = makeText({it}, true);
    EXPECT_EQ(t->evaluateWithMode(1), "(21)5");
    t->setEvaluationMode(2);
    EXPECT_EQ(t->evaluateItems(10), "(21)15");
}

// Current 4 lies past end 3, and markCount 2 equals the repeat count, so the series is finished.
// Clamping sets current to the end 3, keeps the count and switches the text to mode 1.
// offsetSerialNumber(3, 4) on current 10 and step 2 gives current 10 + 3×2 = 16 and step 2×4 = 8.
TEST(SerialNumbers, FinishedSeriesIsClampedAndArrayCopiesOffset) {
    auto t = makeText({serial("4", "1", "3", "1", 0, "2")});
    t->variableTextItems().item(0).markCount = "2";
    EXPECT_TRUE(t->isSerialFinished());
    t->clampFinishedSerials();
    const Item& it = t->variableTextItems().at(0);
    EXPECT_EQ(it.currentValue, "3");
    EXPECT_EQ(it.markCount, "2");
    EXPECT_EQ(t->getEvaluationMode(), 1);

    auto u = makeText({serial("10", "1", "100", "2", 1)});
    u->offsetSerialNumber(3, 4);
    EXPECT_EQ(u->variableTextItems().at(0).currentValue, "16");
    EXPECT_EQ(u->variableTextItems().at(0).stepValue, "8");
}

// ---- dates ----

struct DateCase {
    const char* name;
    QDateTime now;
    // 0 four-digit year, 1 two-digit year, 2 month code, 3 day code, 4 day of year, 5 weekday
    // code, 6 week-of-year code, 7 custom pattern, as the cases show.
    int subKind;
    // As the cases show: 0 days, 1 weeks, 2 months, 3 years, 4 hours, 5 minutes.
    int offsetUnit;
    int offset;
    const char* format;  // date pattern for sub-kind 7
    const char* codes;   // the item's own table for the sub-kind
    int yearCodes;
    const char* prefix;  // udi prefix; gs1 on when not empty
    const char* expected;
};

class DateParts : public ::testing::TestWithParam<DateCase> {};

// All five code tables get the same string, so one field serves whichever sub-kind reads it. Mode
// 0 is used; date parts need no mark to change.
TEST_P(DateParts, GiveTheCodeOrValue) {
    const DateCase& c = GetParam();
    ClockScope clock(c.now);
    Item it;
    it.sourceType = Item::KindDate;
    it.subKind = c.subKind;
    it.dateOffsetUnit = c.offsetUnit;
    it.dateOffset = c.offset;
    it.dateFormat = c.format;
    it.useYearCodes = c.yearCodes;
    it.yearCodes = it.monthCodes = it.dayCodes = it.weekdayCodes = it.weekOfYearCodes = c.codes;
    it.udiPrefix = c.prefix;
    auto t = makeText({it}, QString(c.prefix).size() > 0);
    EXPECT_EQ(t->evaluateWithMode(0), QString(c.expected));
}

// An item's own table is tried before the ini table. The last duplicate key wins, a malformed
// entry such as "Day5=X=Y" is skipped, and "Day3=" gives an empty code. Weekday keys run Day01 for
// Monday to Day07 for Sunday. Weeks start on Monday, so Sunday 2023-01-01 is week 1 and the next
// day is week 2. With the (17) and (11) prefixes the date is written as six digits without
// separators; other prefixes keep the pattern. Month offsets clamp to the month end: Jan 31 + 1
// month gives Feb 29. Offsets also move non-pattern parts: Feb 28 + 2 days is day 061 of 2024.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateParts,
    ::testing::Values(
        DateCase{"FourDigitYear", at(2024, 3, 1), 0, 0, 0, "", "", 0, "", "2024"},
        DateCase{"YearFromIni", at(2024, 3, 1), 0, 0, 0, "", "", 1, "", "Y4"},
        DateCase{"YearFromItem", at(2024, 3, 1), 0, 0, 0, "", "2024=Q", 1, "", "Q"},
        DateCase{"YearMissingGives2022", at(2031, 3, 1), 0, 0, 0, "", "", 1, "", "2022"},
        DateCase{"TwoDigitYear", at(2009, 3, 1), 1, 0, 0, "", "", 0, "", "09"},
        DateCase{"MonthFromIni", at(2024, 2, 10), 2, 0, 0, "", "", 0, "", "FEB"},
        DateCase{"MonthLastEntryWins", at(2024, 1, 10), 2, 0, 0, "", "Month1=A#Month1=B", 0, "", "B"},
        DateCase{"MonthMissing", at(2024, 7, 10), 2, 0, 0, "", "", 0, "", "01"},
        DateCase{"DayFromIni", at(2024, 7, 5), 3, 0, 0, "", "", 0, "", "D5"},
        DateCase{"DayBadEntrySkipped", at(2024, 7, 5), 3, 0, 0, "", "Day5=X=Y", 0, "", "D5"},
        DateCase{"DayEmptyCode", at(2024, 7, 3), 3, 0, 0, "", "Day3=", 0, "", ""},
        DateCase{"DayOfYearJan5", at(2023, 1, 5), 4, 0, 0, "", "", 0, "", "005"},
        DateCase{"DayOfYearLeapEnd", at(2024, 12, 31), 4, 0, 0, "", "", 0, "", "366"},
        DateCase{"DayOfYearPlainEnd", at(2023, 12, 31), 4, 0, 0, "", "", 0, "", "365"},
        DateCase{"DayOfYearLeapDay", at(2024, 2, 29), 4, 0, 0, "", "", 0, "", "060"},
        DateCase{"WeekdayMonday", at(2024, 3, 4), 5, 0, 0, "", "Day01=MON#Day07=SUN", 0, "", "MON"},
        DateCase{"WeekdaySunday", at(2024, 3, 10), 5, 0, 0, "", "Day01=MON#Day07=SUN", 0, "", "SUN"},
        DateCase{"WeekdayFromIni", at(2024, 3, 6), 5, 0, 0, "", "", 0, "", "WED"},
        DateCase{"WeekOneOnSundayNewYear", at(2023, 1, 1), 6, 0, 0, "", "Week01=W1#Week02=W2", 0, "", "W1"},
        DateCase{"WeekTwoNextMonday", at(2023, 1, 2), 6, 0, 0, "", "Week01=W1#Week02=W2", 0, "", "W2"},
        DateCase{"WeekFromIni", at(2024, 3, 4), 6, 0, 0, "", "", 0, "", "K10"},
        DateCase{"CustomFormat", at(2024, 2, 29), 7, 0, 0, "yyyy.MM.dd", "", 0, "", "2024.02.29"},
        DateCase{"Gs1Expiry", at(2026, 12, 15), 7, 0, 0, "yyyy-MM-dd", "", 0, "(17)", "(17)261215"},
        DateCase{"Gs1SixDigitsKept", at(2026, 12, 15), 7, 0, 0, "yy/MM/dd", "", 0, "(11)", "(11)261215"},
        DateCase{"OtherPrefixKeepsSeparators", at(2026, 12, 15), 7, 0, 0, "yy-MM-dd", "", 0, "(10)",
                 "(10)26-12-15"},
        DateCase{"DayOffsetOverMonthEnd", at(2024, 1, 31), 7, 0, 1, "yyyyMMdd", "", 0, "", "20240201"},
        DateCase{"WeekOffsetOverYearEnd", at(2023, 12, 28), 7, 1, 1, "yyyyMMdd", "", 0, "", "20240104"},
        DateCase{"MonthOffsetIsCalendar", at(2024, 1, 31), 7, 2, 1, "yyyyMMdd", "", 0, "", "20240229"},
        DateCase{"MonthOffsetBackwards", at(2024, 3, 31), 7, 2, -1, "yyyyMMdd", "", 0, "", "20240229"},
        DateCase{"TwelveMonthsIsOneYear", at(2023, 6, 15), 7, 2, 12, "yyyyMMdd", "", 0, "", "20240615"},
        DateCase{"YearOffsetFromLeapDay", at(2024, 2, 29), 7, 3, 1, "yyyyMMdd", "", 0, "", "20250228"},
        DateCase{"YearOffsetIntoLeapYear", at(2023, 12, 31), 7, 3, 1, "yyyyMMdd", "", 0, "", "20241231"},
        DateCase{"HourOffsetOverMidnight", at(2023, 12, 31, 23, 30), 7, 4, 1, "yyyyMMdd", "", 0, "",
                 "20240101"},
        DateCase{"MinuteOffset", at(2024, 2, 28, 23, 59), 7, 5, 2, "yyyyMMddHHmm", "", 0, "",
                 "202402290001"},
        DateCase{"OffsetMovesDayOfYear", at(2024, 2, 28), 4, 0, 2, "", "", 0, "", "061"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- times ----

struct TimeCase {
    const char* name;
    QTime time;
    // 0 hour without padding, 1 two-digit 12-hour, 2 minute, 3 second, 4 time slot, 5 epoch
    // seconds, 6 custom.
    int subKind;
    const char* slotTable;
    // Used only by sub-kind 6: "0" includes seconds, "1" stops at minutes.
    const char* customFormat;
    const char* expected;
};

class TimeParts : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeParts, GiveTheValue) {
    const TimeCase& c = GetParam();
    // The date is fixed because only the time matters here.
    ClockScope clock(QDateTime(QDate(2024, 5, 6), c.time));
    Item it;
    it.sourceType = Item::KindTime;
    it.subKind = c.subKind;
    it.timeSlots = c.slotTable;
    it.customTimeFormat = c.customFormat;
    auto t = makeText({it});
    EXPECT_EQ(t->evaluateWithMode(0), QString(c.expected));
}

// Entries "index&start-end=code" separated by '#'. Both ends are inclusive.
const char* twoSlots = "0&08:00:00-11:59:59=A#1&12:00:00-17:59:59=B";

// Item slots are checked first. The ini slot applies only when none of them matches, as at 18:30.
// An entry without "index&" is skipped. With no matching slot, times before noon give AM and times
// from 12:00 give PM. The 12-hour form turns hour 0 into 12 and 13 into 01.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeParts,
    ::testing::Values(
        TimeCase{"Hour24", QTime(7, 5, 9), 0, "", "0", "7"},
        TimeCase{"Minute", QTime(7, 5, 9), 2, "", "0", "5"},
        TimeCase{"Second", QTime(7, 5, 9), 3, "", "0", "9"},
        TimeCase{"Hour12Midnight", QTime(0, 15), 1, "", "0", "12"},
        TimeCase{"Hour12Afternoon", QTime(13, 5), 1, "", "0", "01"},
        TimeCase{"Hour12Noon", QTime(12, 0), 1, "", "0", "12"},
        TimeCase{"SlotStartBelongs", QTime(8, 0, 0), 4, twoSlots, "0", "A"},
        TimeCase{"SlotEndBelongs", QTime(11, 59, 59), 4, twoSlots, "0", "A"},
        TimeCase{"SlotB", QTime(12, 30), 4, twoSlots, "0", "B"},
        TimeCase{"IniSlotAfterItemSlots", QTime(18, 30), 4, twoSlots, "0", "EVE"},
        TimeCase{"MalformedSlotSkipped", QTime(9, 0), 4, "08:00:00-11:59:59=A", "0", "AM"},
        TimeCase{"NoSlotMorning", QTime(11, 59, 59), 4, "", "0", "AM"},
        TimeCase{"NoSlotNoonIsPM", QTime(12, 30), 4, "", "0", "PM"},
        TimeCase{"NoSlotAfternoon", QTime(13, 0), 4, "", "0", "PM"},
        TimeCase{"CustomSeconds", QTime(9, 4, 3), 6, "", "0", "09:04:03"},
        TimeCase{"CustomMinutes", QTime(9, 4, 3), 6, "", "1", "09:04"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sub-kind 5 writes whole seconds since the epoch for the pinned clock.
TEST(TimeParts, TimeStampIsSecondsSinceEpoch) {
    const QDateTime now = at(2024, 5, 6, 10, 0, 0);
    ClockScope clock(now);
    Item it;
    it.sourceType = Item::KindTime;
    it.subKind = 5;
    auto t = makeText({it});
    EXPECT_EQ(t->evaluateWithMode(0), QString::number(now.toSecsSinceEpoch()));
}

// ---- calendar resets ----

struct ResetCase {
    const char* name;
    // "0" resets every day, a day number resets only on that day of the month, and "-1" switches
    // resets off.
    const char* resetDate;
    // '#'-separated HH:mm:ss times. An empty list never resets.
    const char* resetTimes;
    QList<QDateTime> ticks; // calendar checks, in order
    QList<bool> resets;     // whether each tick resets
};

class CalendarReset : public ::testing::TestWithParam<ResetCase> {};

// Before each tick the counter is put back to 57, so a reset shows as the value returning to start
// "1". The returned flag must match it. The first tick only fires when it lands exactly on a reset
// time; after that, a reset fires once when the time is crossed between two checks.
TEST_P(CalendarReset, FiresWhenTheTimeIsCrossed) {
    const ResetCase& c = GetParam();
    ClockScope clock(c.ticks.first());
    Item it = serial("57", "1", "999", "1", 1);
    it.resetDate = c.resetDate;
    it.resetTimes = c.resetTimes;
    auto t = makeText({it});
    QList<bool> got;
    for (const QDateTime& tick : c.ticks) {
        clock.set(tick);
        t->variableTextItems().item(0).currentValue = "57";
        const bool result = t->resetSerialNumbers(false);
        const bool reset = t->variableTextItems().at(0).currentValue == "1";
        EXPECT_EQ(result, reset);
        got << reset;
    }
    EXPECT_EQ(got, c.resets);
}

// LateTickStillFires: 07:59:59 then 08:00:02 crosses 08:00 and fires, and 08:00:03 does not fire
// again. Turning the clock back to 07:00 and then 07:00:01 crosses nothing. Crossing midnight into
// the next day fires a 00:00:00 reset.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarReset,
    ::testing::Values(
        ResetCase{"OnTheSecond", "0", "08:00:00", {at(2024, 3, 1, 8, 0, 0)}, {true}},
        ResetCase{"LateTickStillFires", "0", "08:00:00",
                  {at(2024, 3, 1, 7, 59, 59), at(2024, 3, 1, 8, 0, 2), at(2024, 3, 1, 8, 0, 3)},
                  {false, true, false}},
        ResetCase{"TwoTimesADay", "0", "08:00:00#20:00:00",
                  {at(2024, 3, 1, 7, 59, 0), at(2024, 3, 1, 8, 0, 0), at(2024, 3, 1, 19, 59, 59),
                   at(2024, 3, 1, 20, 0, 1)},
                  {false, true, false, true}},
        ResetCase{"OverMidnight", "0", "00:00:00",
                  {at(2024, 2, 29, 23, 59, 59), at(2024, 3, 1, 0, 0, 1)}, {false, true}},
        ResetCase{"OnlyOnItsDay", "15", "08:00:00",
                  {at(2024, 3, 14, 7, 59, 0), at(2024, 3, 14, 8, 0, 1), at(2024, 3, 15, 7, 59, 0),
                   at(2024, 3, 15, 8, 0, 1)},
                  {false, false, false, true}},
        ResetCase{"ClockTurnedBack", "0", "08:00:00",
                  {at(2024, 3, 1, 8, 0, 5), at(2024, 3, 1, 7, 0, 0), at(2024, 3, 1, 7, 0, 1)},
                  {false, false, false}},
        ResetCase{"FirstCheckIsNotRetroactive", "0", "08:00:00", {at(2024, 3, 1, 8, 0, 1)}, {false}},
        ResetCase{"NeverWhenOff", "-1", "08:00:00",
                  {at(2024, 3, 1, 7, 59, 59), at(2024, 3, 1, 8, 0, 0)}, {false, false}},
        ResetCase{"NoTimesNoReset", "0", "", {at(2024, 3, 1, 7, 59, 59), at(2024, 3, 1, 8, 0, 0)},
                  {false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// A forced reset returns true and refreshes the text to the start value at once. A text with only
// a seconds part also reports true and refreshes, showing "0" at 10:00:00.
TEST(CalendarReset, ForcedResetAndSecondsTextRefresh) {
    ClockScope clock(at(2024, 3, 1, 10, 0, 0));
    Item s = serial("57", "1", "999", "1", 1);
    auto t = makeText({s});
    EXPECT_TRUE(t->resetSerialNumbers(true));
    EXPECT_EQ(t->variableTextItems().at(0).currentValue, "1");
    EXPECT_EQ(t->getText(), "1");

    Item sec;
    sec.sourceType = Item::KindTime;
    sec.subKind = 3;
    auto u = makeText({sec});
    EXPECT_TRUE(u->resetSerialNumbers(false));
    EXPECT_EQ(u->getText(), "0");
}

// ---- input from outside ----

// last: a value that arrived at an earlier mark (markCount "1" says so), which "keep the
// original content" may mark again.
Item inputItem(int kind, const QString& timeout, const QString& noData, const QString& last) {
    // timeout is in milliseconds as text; "-1" means no limit. noData "1" keeps the last value
    // when nothing arrives, and "0" fails the evaluation.
    Item it;
    it.sourceType = kind;
    it.command = "GET";
    it.timeoutMs = timeout;
    it.timeoutMode = noData;
    it.text = last;
    if (!last.isEmpty()) it.markCount = "1";
    return it;
}

// The reset crosses 08:00 and rebuilds the text as "1K" from the keyboard item's stored value. No
// channel request is made, nothing fails and the mode stays 1.
TEST(CalendarReset, ScheduledResetUpdatesWithoutAskingForInput) {
    FakeHooks hooks;
    ClockScope clock(at(2024, 3, 1, 7, 59, 59));
    Item s = serial("57", "1", "999", "1", 1);
    s.resetDate = "0";
    s.resetTimes = "08:00:00";
    auto t = makeText({s, inputItem(Item::KindKeyboard, "-1", "0", "K")});
    t->setEvaluationMode(1);
    EXPECT_FALSE(t->resetBySchedule());
    clock.set(at(2024, 3, 1, 8, 0, 1));
    EXPECT_TRUE(t->resetBySchedule());
    EXPECT_EQ(t->getText(), "1K");
    EXPECT_EQ(hooks.requests, 0);
    EXPECT_FALSE(t->evaluationFailed());
    EXPECT_EQ(t->getEvaluationMode(), 1);
}

// An empty reply with keep-mode gives the stored "ABC" after the fixed "X". With fail-mode the
// whole text becomes empty and is flagged. An unlimited timeout is passed on as 99999999 ms, and
// in that case the keep-mode does not save the evaluation.
TEST(InputParts, NoReplyKeepsLastValueOrFails) {
    FakeHooks hooks;
    Item fixed;
    fixed.text = "X";
    auto keep = makeText({fixed, inputItem(Item::KindNetwork, "500", "1", "ABC")});
    EXPECT_EQ(keep->evaluateWithMode(1), "XABC");
    EXPECT_FALSE(keep->evaluationFailed());
    EXPECT_EQ(hooks.lastChannel, int(DV_TextSourceHooks::NetClientChannel));
    EXPECT_EQ(hooks.lastTimeout, 500);
    EXPECT_EQ(hooks.lastCommand, "GET");

    auto stop = makeText({fixed, inputItem(Item::KindSerialPort, "500", "0", "ABC")});
    EXPECT_EQ(stop->evaluateWithMode(1), "");
    EXPECT_TRUE(stop->evaluationFailed());
    EXPECT_EQ(hooks.lastChannel, int(DV_TextSourceHooks::SerialPortChannel));

    auto noLimit = makeText({inputItem(Item::KindNetwork, "-1", "1", "ABC")});
    EXPECT_EQ(noLimit->evaluateWithMode(1), "");
    EXPECT_TRUE(noLimit->evaluationFailed());
    EXPECT_EQ(hooks.lastTimeout, 99999999);
}

// Modes 0 and 2 show the stored value without any request, so they cannot fail.
TEST(InputParts, OtherModesShowTheLastValueWithoutAsking) {
    FakeHooks hooks;
    auto t = makeText({inputItem(Item::KindKeyboard, "-1", "0", "LAST")});
    EXPECT_EQ(t->evaluateWithMode(0), "LAST");
    EXPECT_EQ(t->evaluateWithMode(2), "LAST");
    EXPECT_EQ(hooks.requests, 0);
    EXPECT_FALSE(t->evaluationFailed());
}

struct ReplyCase {
    const char* name;
    QByteArray reply;
    const char* ignoreLineEnds;
    // extractSide 0 left, 1 right, 2 middle. extractMode 0 keeps, 1 removes. length and position
    // are counted in characters.
    int extractEnabled, side, mode, length, position;
    const char* expected;
};

class Replies : public ::testing::TestWithParam<ReplyCase> {};

// The cut result is also written back to the item's text, where keep-mode will find it later.
TEST_P(Replies, AreJoinedAndCut) {
    const ReplyCase& c = GetParam();
    FakeHooks hooks;
    hooks.reply = c.reply;
    Item it = inputItem(Item::KindNetwork, "500", "0", "");
    it.ignoreLineEnds = c.ignoreLineEnds;
    it.extractEnabled = c.extractEnabled;
    it.extractSide = c.side;
    it.extractMode = c.mode;
    it.extractLength = c.length;
    it.extractPosition = c.position;
    auto t = makeText({it});
    EXPECT_EQ(t->evaluateWithMode(1), QString::fromUtf8(c.expected));
    EXPECT_EQ(t->variableTextItems().at(0).text, QString::fromUtf8(c.expected));
}

// CRLF line ends become "\n" and the final one is dropped, or all are removed when ignoreLineEnds
// is "1". Removing more than the text holds gives "" on the left but leaves the text unchanged on
// the right. Middle removal deletes every copy of the window: "AB" at position 1 leaves "xy" from
// "ABxyAB". Position 0 with length 3 yields only "AB".
INSTANTIATE_TEST_SUITE_P(
    Cases, Replies,
    ::testing::Values(
        ReplyCase{"LinesJoined", "12\r\n34\r\n", "0", 0, 0, 0, 0, 0, "12\n34"},
        ReplyCase{"LineEndsIgnored", "12\r\n34\r\n", "1", 0, 0, 0, 0, 0, "1234"},
        ReplyCase{"Utf8", "\xe5\x8c\x97\xe4\xba\xac", "0", 0, 0, 0, 0, 0, "北京"},
        ReplyCase{"LeftKeep", "ABCDEF", "0", 1, 0, 0, 3, 0, "ABC"},
        ReplyCase{"LeftRemove", "ABCDEF", "0", 1, 0, 1, 3, 0, "DEF"},
        ReplyCase{"LeftRemoveAll", "ABC", "0", 1, 0, 1, 10, 0, ""},
        ReplyCase{"RightKeep", "ABCDEF", "0", 1, 1, 0, 2, 0, "EF"},
        ReplyCase{"RightRemoveShorter", "ABC", "0", 1, 1, 1, 10, 0, "ABC"},
        ReplyCase{"MiddleKeep", "ABCDEF", "0", 1, 2, 0, 2, 3, "CD"},
        ReplyCase{"MiddleRemoveEvery", "ABxyAB", "0", 1, 2, 1, 2, 1, "xy"},
        ReplyCase{"MiddleRemoveAll", "ABAB", "0", 1, 2, 1, 2, 1, ""},
        ReplyCase{"MiddlePositionZero", "ABCDEF", "0", 1, 2, 0, 3, 0, "AB"},
        ReplyCase{"ExtractOff", "ABCDEF", "0", 0, 0, 0, 3, 0, "ABCDEF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputParts, KeyboardEntryAndMissingWindow) {
    {
        // No shell installed: there is no entry window, so the wait fails at once.
        auto t = makeText({inputItem(Item::KindKeyboard, "-1", "1", "prompt")});
        // Keep-mode does not help when there is no entry window.
        EXPECT_EQ(t->evaluateWithMode(1), "");
        EXPECT_TRUE(t->evaluationFailed());
    }
    FakeHooks hooks;
    hooks.keyboard = true;
    hooks.typed = "AB12";
    Item it = inputItem(Item::KindKeyboard, "-1", "1", "prompt");
    // Passed to openKeyboardEntry as the expected length.
    it.fixedLength = "4";
    auto t = makeText({it});
    // The operator confirms: the shell clears the waiting flag.
    hooks.duringWait = [&] { t->setWaitingForInput(false); };
    // The entry waits until processEvents runs duringWait and clears the waiting flag. The typed
    // text is then taken as the value.
    EXPECT_EQ(t->evaluateWithMode(1), "AB12");
    EXPECT_EQ(hooks.expectedLength, 4);
    EXPECT_FALSE(t->isEvaluatingInput());
}

// Ending all waits during the request makes keepWaiting report false. Keep-mode then returns the
// stored "OLD".
TEST(InputParts, EndingAllWaitsStopsAChannelWait) {
    FakeHooks hooks;
    auto t = makeText({inputItem(Item::KindNetwork, "500", "1", "OLD")});
    hooks.duringWait = [] { DV_TextSources::endAllInputWaits(); };
    EXPECT_EQ(t->evaluateWithMode(1), "OLD");
    EXPECT_FALSE(hooks.stillWaiting);
}

// A nested refresh returns false and a nested evaluateItems returns the unchanged text. Serials
// are not advanced even though the nested code switched to mode 2. The outer evaluation still
// finishes in its own mode and keeps 7 for the third part.
TEST(InputParts, NestedEvaluationDuringAWaitIsRefused) {
    FakeHooks hooks;
    hooks.reply = "R";
    auto t = makeText({serial("5", "1", "99", "1", 1), inputItem(Item::KindNetwork, "500", "1", ""),
                       serial("7", "1", "99", "1", 1)});
    bool nestedRefresh = true;
    QString nestedText;
    hooks.duringWait = [&] {
        // Code running during the wait tries to advance the same text and leaves the
        // mode changed behind it.
        t->setEvaluationMode(2);
        nestedRefresh = t->refreshText(0);
        nestedText = t->evaluateItems(0);
    };
    EXPECT_EQ(t->evaluateWithMode(1), "5R7");
    EXPECT_FALSE(nestedRefresh);
    EXPECT_EQ(nestedText, "start"); // unchanged text
    EXPECT_EQ(t->variableTextItems().at(0).currentValue, "5");
    EXPECT_EQ(t->variableTextItems().at(2).currentValue, "7"); // still evaluated before a mark
}

// lifeWatch gives a flag that turns false when the text is destroyed. The channel wait sees it and
// stops, and refreshBeforeMark must not touch the deleted text after the request returns.
TEST(InputParts, TextDeletedDuringTheWaitIsLeftAlone) {
    FakeHooks hooks;
    hooks.reply = "R";
    DV_MText* t = makeText({inputItem(Item::KindNetwork, "500", "1", ""), serial("5", "1", "9", "1", 1)})
                      .release();
    std::shared_ptr<const bool> alive = t->lifeWatch();
    hooks.duringWait = [&] { delete t; };
    t->refreshBeforeMark();
    EXPECT_EQ(hooks.requests, 1);
    EXPECT_FALSE(*alive);
    EXPECT_FALSE(hooks.stillWaiting); // the wait saw the text go
}

// The channel test uses a 100 ms timeout. An empty reply makes it fail, and the reply "ok" makes
// it pass.
TEST(InputParts, ChannelTestSendsOnceWithShortTimeout) {
    FakeHooks hooks;
    auto t = makeText({inputItem(Item::KindNetwork, "-1", "1", ""), inputItem(Item::KindSerialPort, "-1", "0", "")});
    EXPECT_FALSE(t->testInputChannels());
    EXPECT_EQ(hooks.lastTimeout, 100);
    hooks.reply = "ok";
    EXPECT_TRUE(t->testInputChannels());
}

// ---- fixed text, random, hooks ----

TEST(FixedParts, UserNameComesFromTheShell) {
    // textMode 2 is the operator name, 1 a line break, and the default plain text. Without a shell
    // the name falls back to "admin".
    Item name;
    name.textMode = 2;
    Item br;
    br.textMode = 1;
    Item plain;
    plain.text = "A";
    {
        auto t = makeText({plain, br, name});
        EXPECT_EQ(t->evaluateWithMode(0), "A\nadmin"); // no shell
    }
    FakeHooks hooks;
    auto t = makeText({plain, br, name});
    EXPECT_EQ(t->evaluateWithMode(0), "A\noperator7");
    EXPECT_EQ(t->variableTextItems().at(2).text, ""); // fixed parts keep their value
}

TEST(FixedParts, DatabaseAddsNothingAndDisabledTextIsUntouched) {
    // A database part contributes nothing to the joined text, even when it holds text of its own.
    Item db;
    db.sourceType = Item::KindDatabase;
    db.text = "Q";
    Item plain;
    plain.text = "A";
    auto t = makeText({db, plain});
    EXPECT_EQ(t->evaluateWithMode(0), "A");
    t->setVariableTextEnabled(false);
    // While variable text is disabled, a refresh reports false and the literal stays. A text with
    // no items also refuses to refresh.
    EXPECT_FALSE(t->refreshText(0));
    EXPECT_EQ(t->getText(), "start");
    auto empty = makeText({});
    EXPECT_FALSE(empty->refreshText(0));
}

// With randomRefreshCount 2, mode 0 keeps the stored value, the first mark is only counted, and
// the second mark draws 8 new characters from the "********" template. Mode 1 then shows the
// current value.
TEST(RandomParts, RenewedEveryNthMarkOnly) {
    Item r;
    r.sourceType = Item::KindRandom;
    r.randomFormat = "********";
    r.randomRefreshCount = 2;
    r.text = "first";
    auto t = makeText({r});
    EXPECT_EQ(t->evaluateWithMode(0), "first");
    EXPECT_EQ(t->evaluateWithMode(2), "first"); // one mark counted
    const QString second = t->evaluateWithMode(2);
    EXPECT_NE(second, "first");
    EXPECT_EQ(second.size(), 8);
    EXPECT_EQ(t->evaluateWithMode(1), second);
}

// The stamp is 09:30 and the unit is one hour. At 10:00 only half an hour has passed, so the value
// stays. At 10:30:01 it is renewed and the stamp moves to that time.
TEST(RandomParts, TimedRenewalUsesTheClock) {
    ClockScope clock(at(2024, 3, 1, 10, 0, 0));
    Item r;
    r.sourceType = Item::KindRandom;
    r.randomRefreshUnit = 5; // hour
    r.randomRefreshCount = 1;
    r.randomStamp = int(at(2024, 3, 1, 9, 30, 0).toSecsSinceEpoch());
    r.text = "old";
    auto t = makeText({r});
    EXPECT_EQ(t->evaluateWithMode(2), "old");
    clock.set(at(2024, 3, 1, 10, 30, 1));
    EXPECT_NE(t->evaluateWithMode(2), "old");
    EXPECT_EQ(t->variableTextItems().at(0).randomStamp, int(at(2024, 3, 1, 10, 30, 1).toSecsSinceEpoch()));
}

// 200 draws in quick succession must all differ, so draws must not repeat within the same clock
// tick.
TEST(RandomParts, QuickSuccessiveDrawsDiffer) {
    std::set<QString> seen;
    for (int i = 0; i < 200; ++i) seen.insert(randomFromTemplate("**********", QString()));
    EXPECT_EQ(seen.size(), 200u);
}

// The hook copies the text of the entity named "src" in the same graphic, then keeps its right 3
// characters, giving "123". A hook with no name adds the fixed placeholder text.
TEST(HookParts, TakeTheNamedTextOrKeepTheLastValue) {
    DV_Graphic g;
    auto* source = new DV_MText(&g, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "SRC123", ""));
    source->setName("src");
    g.addEntity(source);
    Item h;
    h.sourceType = Item::KindHook;
    h.hookName = "src";
    h.extractEnabled = 1;
    h.extractSide = 1;
    h.extractLength = 3;
    auto* t = new DV_MText(&g, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
    DV_VariableTextItemList list;
    list.append(h);
    Item unnamed;
    unnamed.sourceType = Item::KindHook;
    list.append(unnamed);
    t->setVariableTextItems(list);
    t->setVariableTextEnabled(true);
    g.addEntity(t);
    EXPECT_EQ(t->evaluateWithMode(0), QString::fromUtf8("123无挂接对象"));
    // The hooked text goes away: its last value stays.
    g.removeEntity(source);
    EXPECT_EQ(t->evaluateWithMode(0), QString::fromUtf8("123无挂接对象"));
}

// ---- data files ----

class DataFiles : public ::testing::Test {
protected:
    // Column 1 holds letters and column 2 numbers in several forms, so both row stepping and
    // decimal formatting can read them.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("rows.txt");
        writeFile(path, "A 12\nB 7\nC 12.5\nD 12.345\nE 12,5\n");
    }
    // Rows are counted from 1. The repeat count works like a serial's marksPerValue.
    Item fileItem(const QString& current, const QString& end, int loop, const QString& repeat = "0") {
        Item it;
        it.sourceType = Item::KindFile;
        it.filePath = path;
        it.fileColumn = "1";
        it.currentValue = current;
        it.startValue = "1";
        it.endValue = end;
        it.stepValue = "1";
        it.autoLoop = loop;
        it.marksPerValue = repeat;
        it.markCount = "0";
        return it;
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(DataFiles, RowsAdvanceAfterMarksAndStopOrLoop) {
    // Mode 1 shows row 1. Mode 2 steps B, C, then wraps to the start A at end row 3.
    auto loop = makeText({fileItem("1", "3", 1)});
    EXPECT_EQ(loop->evaluateWithMode(1), "A");
    QStringList got;
    for (int i = 0; i < 4; ++i) got << loop->evaluateWithMode(2);
    EXPECT_EQ(got, QStringList({"B", "C", "A", "B"}));

    // Without looping, rows 3 to 5 give C, D, E. Past the end the part is empty and the file
    // counts as finished until restartFinishedFiles sets it back to the start row.
    auto stop = makeText({fileItem("2", "5", 0)});
    got.clear();
    for (int i = 0; i < 4; ++i) got << stop->evaluateWithMode(2);
    EXPECT_EQ(got, QStringList({"C", "D", "E", ""}));
    EXPECT_TRUE(stop->isFileFinished());
    stop->restartFinishedFiles();
    EXPECT_EQ(stop->variableTextItems().at(0).currentValue, "1");
    EXPECT_FALSE(stop->isFileFinished());
}

// Repeat 2 shows each row for two marks: A, B, B, C after the first mark.
TEST_F(DataFiles, RepeatHoldsEachRow) {
    Item it = fileItem("1", "5", 1, "2");
    it.text = "A"; // the value the dialog shows until the first mark
    auto t = makeText({it});
    EXPECT_EQ(t->evaluateWithMode(1), "A");
    QStringList got;
    for (int i = 0; i < 4; ++i) got << t->evaluateWithMode(2);
    EXPECT_EQ(got, QStringList({"A", "B", "B", "C"}));
}

struct CellCase {
    const char* name;
    const char* cell;
    int decimals;
    const char* expected;
};

class CellFormat : public ::testing::TestWithParam<CellCase> {};

// Numeric cells are padded to the asked decimals but never shortened. A comma is not read as a
// decimal point, so "12,5" stays text.
TEST_P(CellFormat, NumbersGetTheirDecimals) {
    const CellCase& c = GetParam();
    EXPECT_EQ(DV_MTextFields::formatCell(c.cell, c.decimals), QString(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellFormat,
    ::testing::Values(CellCase{"SingleDigit", "7", 2, "7.00"},
                      CellCase{"WholeNumber", "12", 2, "12.00"},
                      CellCase{"Negative", "-3", 1, "-3.0"},
                      CellCase{"FewerDecimals", "12.5", 2, "12.50"},
                      CellCase{"MoreDecimalsKept", "12.345", 2, "12.345"},
                      CellCase{"CommaIsText", "12,5", 2, "12,5"},
                      CellCase{"Text", "abc", 2, "abc"},
                      CellCase{"NoDecimalsAsked", "12", 0, "12"}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 2, column 2 is "7", so 2 decimals give "7.00". The missing file adds nothing, the other
// parts still join as "7.00++", and the evaluation is flagged as failed.
TEST_F(DataFiles, ColumnDecimalsAndUnreadableFile) {
    Item it = fileItem("2", "5", 0);
    it.fileColumn = "2";
    it.decimals = 2;
    Item missing = fileItem("1", "5", 0);
    missing.filePath = dir.filePath("missing.txt");
    Item plain;
    plain.text = "+";
    auto t = makeText({it, plain, missing, plain});
    EXPECT_EQ(t->evaluateWithMode(1), "7.00++");
    EXPECT_TRUE(t->evaluationFailed());
}

// ---- progress files ----

class ProgressFiles : public ::testing::Test {
protected:
    // writeString and writeNumber take 0-based sheet, row and column indexes. readTableCell in the
    // tests reads 1-based row and column, so cell (2, 12) is the finished count of the first data
    // row.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("plan.xlsx");
        VX_Workbook book(VX_Workbook::Format::Xlsx);
        ASSERT_EQ(book.addSheet("plan"), 0);
        ASSERT_TRUE(book.writeString(0, 0, 0, "header"));
        // Rows 2 and 3: text in column 1, target 11, finished 12, delay 13, and a
        // number in column 3 that the finished count must not overwrite.
        const char* names[] = {"P1", "P2"};
        const double finished[] = {2, 0};
        for (int r = 0; r < 2; ++r) {
            ASSERT_TRUE(book.writeString(0, r + 1, 0, names[r]));
            ASSERT_TRUE(book.writeNumber(0, r + 1, 2, 777));
            ASSERT_TRUE(book.writeNumber(0, r + 1, 10, 3));
            ASSERT_TRUE(book.writeNumber(0, r + 1, 11, finished[r]));
            ASSERT_TRUE(book.writeNumber(0, r + 1, 12, 0));
        }
        ASSERT_TRUE(book.save(path));
    }
    QTemporaryDir dir;
    QString path;
};

// Row 2 is read with 2 finished of target 3.
TEST_F(ProgressFiles, FinishedCountIsWrittenWhereItIsRead) {
    Item it;
    it.sourceType = Item::KindProgressFile;
    it.filePath = path;
    it.fileColumn = "1";
    auto t = makeText({it});
    EXPECT_TRUE(t->hasProgressFileItem());
    EXPECT_EQ(t->evaluateWithMode(1), "P1");
    EXPECT_EQ(t->progressFileRow(), 2);
    EXPECT_EQ(t->progressFileFinished(), 2);
    EXPECT_EQ(t->progressFileTarget(), 3);

    // The third piece of row 2: the row is done and the text moves on to row 3.
    EXPECT_FALSE(t->advanceProgressFile(true));
    // The finished count 3 is written to the column it was read from, and the 777 in column 3
    // survives the save.
    EXPECT_EQ(DV_System::readTableCell(path, 2, 12), "3");
    EXPECT_EQ(DV_System::readTableCell(path, 2, 3), "777");
    EXPECT_EQ(t->evaluateWithMode(1), "P2");
    EXPECT_EQ(t->progressFileRow(), 3);
    EXPECT_EQ(t->progressFileFinished(), 0);

    // Row 3 starts at 0 finished, so one piece writes 1.
    EXPECT_FALSE(t->advanceProgressFile(true));
    EXPECT_EQ(DV_System::readTableCell(path, 3, 12), "1");
}

// In mode 0 the unreadable file adds nothing and does not fail. In mode 1 the mark is aborted with
// FailFile.
TEST_F(ProgressFiles, UnreadableFileAddsNothingAndRefusesAMark) {
    Item it;
    it.sourceType = Item::KindProgressFile;
    it.filePath = dir.filePath("none.xlsx");
    Item plain;
    plain.text = "x";
    auto t = makeText({plain, it});
    EXPECT_EQ(t->evaluateWithMode(0), "x");
    EXPECT_FALSE(t->evaluationFailed());
    // Nothing could be marked from it, and the mark could not be booked.
    t->evaluateWithMode(1);
    EXPECT_TRUE(t->isEvaluationAborted());
    EXPECT_EQ(t->evaluationFailure(), DV_MText::FailFile);
}

// ---- what a mark needs ----

struct NeedCase {
    const char* name;
    int kind;
    bool beforeMark; // mode 0 question
    bool afterMark;  // mode 1 question
};

class NeedsEvaluation : public ::testing::TestWithParam<NeedCase> {};

// needsEvaluation also sets the text's evaluation mode, so it changes state as well as answering.
// Mode 2 never needs an evaluation for any kind.
TEST_P(NeedsEvaluation, DependsOnKindAndMode) {
    const NeedCase& c = GetParam();
    Item it;
    it.sourceType = c.kind;
    auto t = makeText({it});
    EXPECT_EQ(t->needsEvaluation(0), c.beforeMark);
    EXPECT_EQ(t->getEvaluationMode(), 0);
    EXPECT_EQ(t->needsEvaluation(1), c.afterMark);
    EXPECT_FALSE(t->needsEvaluation(2));
    EXPECT_EQ(t->getEvaluationMode(), 2);
}

// Serials and files need both modes 0 and 1. The input kinds need only mode 0, random only mode 1.
// Text, date and hook parts need neither.
INSTANTIATE_TEST_SUITE_P(Cases, NeedsEvaluation,
                         ::testing::Values(NeedCase{"Text", Item::KindText, false, false},
                                           NeedCase{"Serial", Item::KindSerial, true, true},
                                           NeedCase{"Date", Item::KindDate, false, false},
                                           NeedCase{"Network", Item::KindNetwork, true, false},
                                           NeedCase{"SerialPort", Item::KindSerialPort, true, false},
                                           NeedCase{"File", Item::KindFile, true, true},
                                           NeedCase{"Keyboard", Item::KindKeyboard, true, false},
                                           NeedCase{"Random", Item::KindRandom, false, true},
                                           NeedCase{"Hook", Item::KindHook, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
