/*
 * Checks the singleton debug log. On first use it reads the log/enable key of the ini in the
 * program folder, and that value sets both the threshold level and where lines go: a dated file in
 * that folder, or standard error. The fixture deletes the singleton before and after each test and
 * points DV_System's appDir at a fresh temporary folder, so each instance() call builds a log from
 * that test's own ini. The tests then read back the day's file or capture standard error or
 * output, and check banners, stamps, filtering, appending, fallback, code-unit dumps and whole
 * lines under threads.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

namespace {

// Each test makes a fresh log from its own program folder and ini.
class DebugLogTest : public ::testing::Test {
protected:
    // The old instance is deleted before appDir is set, so the next instance() call builds a log
    // that reads this test's folder and ini instead of one left over from an earlier test.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DV_DEBUG::deleteInstance();
        DV_System::instance()->appDir = dir.path();
    }
    // Deleting here too keeps an open log file from outliving the temporary folder, which
    // QTemporaryDir removes with the fixture.
    void TearDown() override { DV_DEBUG::deleteInstance(); }

    // laser_power is always written so the ini exists. log/enable is added only for a valid
    // QVariant, so an invalid one stands for a present file without the key.
    void writeIni(const QVariant& enable) {
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("default/laser_power", "50");
        if (enable.isValid()) ini.setValue("log/enable", enable);
    }
    QString logPath() const {
        return dir.path() + "/debug_" + QDate::currentDate().toString("yyyyMMdd") + ".log";
    }
    // Reads as Latin-1 and drops empty pieces, so the trailing newline adds no line. A missing
    // file gives an empty list instead of a failure.
    QStringList logLines() const {
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
};

struct EnableCase {
    const char* name;
    QVariant enable;  // invalid: key absent
    bool toFile;
    int level;
};

// Named cases print by name in test listings.
void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }

class EnableSettingTest : public DebugLogTest, public ::testing::WithParamInterface<EnableCase> {};

// A D_NOTHING line is written at every threshold, so the marker shows only which stream was
// chosen: it must appear in exactly one of the file or standard error.
TEST_P(EnableSettingTest, ChoosesStreamAndThreshold) {
    const EnableCase& c = GetParam();
    writeIni(c.enable);
    testing::internal::CaptureStderr();
    DV_DEBUG* log = DV_DEBUG::instance();
    log->print(DV_DEBUG::D_NOTHING, "marker-line");
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(log->getLevel(), c.level);
    EXPECT_EQ(QFile::exists(logPath()), c.toFile);
    const bool inFile = logLines().filter("marker-line").size() == 1;
    EXPECT_EQ(inFile, c.toFile);
    EXPECT_EQ(err.find("marker-line") != std::string::npos, !c.toFile);
}

// Absent, empty or any spelling of false send lines to standard error, and any other text sends
// them to the file. "0" and "1" give threshold 5 and all other values give 6; for example, "FaLsE"
// gives standard error at 6 and "true" gives the file at 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnableSettingTest,
    ::testing::Values(EnableCase{"Absent", QVariant(), false, 6},
                      EnableCase{"Empty", QVariant(""), false, 6},
                      EnableCase{"Zero", QVariant("0"), false, 5},
                      EnableCase{"One", QVariant("1"), true, 5},
                      EnableCase{"Two", QVariant("2"), true, 6},
                      EnableCase{"FalseAnyCase", QVariant("FaLsE"), false, 6},
                      EnableCase{"OtherText", QVariant("true"), true, 6}),
    [](const ::testing::TestParamInfo<EnableCase>& i) { return std::string(i.param.name); });

// With no ini the log writes to standard error at D_DEBUGGING, printDebug adds no stamp, and no
// file at all appears in the folder.
TEST_F(DebugLogTest, MissingIniLogsToStandardErrorWithoutBanner) {
    testing::internal::CaptureStderr();
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("trace %d", 7);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log->getLevel(), DV_DEBUG::D_DEBUGGING);
    EXPECT_EQ(err, "trace 7\n");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// At threshold 5 six stamped banner lines come first: setLevel(5), then one per shown level. The
// debug-only and level-six lines are dropped, leaving seven lines with level-five last.
TEST_F(DebugLogTest, ThresholdFiveWritesBannerAndFiltersDebugLines) {
    writeIni("1");
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("debug-only");
    log->print(DV_DEBUG::D_DEBUGGING, "level-six");
    log->print(DV_DEBUG::D_INFORMATIONAL, "level-five");
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 7);
    const char* banner[] = {"DV_DEBUG::setLevel(5)", "DV_DEBUG: Critical",  "DV_DEBUG: Errors",
                            "DV_DEBUG: Warnings",    "DV_DEBUG: Notice",    "DV_DEBUG: Informational"};
    // Two digit pairs joined by a dash, a clock time with milliseconds and one space; the message
    // text is group 1.
    const QRegularExpression stamp("^\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d (.*)$");
    for (int i = 0; i < 6; ++i) {
        const auto m = stamp.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(1), banner[i]);
    }
    EXPECT_TRUE(lines[6].endsWith(" level-five"));
}

// At threshold 6 no banner is written. printDebug writes the bare text while print adds the stamp.
TEST_F(DebugLogTest, ThresholdSixWritesEverythingWithoutBanner) {
    writeIni("2");
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("plain %s", "trace");
    log->print(DV_DEBUG::D_DEBUGGING, "stamped %d", 6);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "plain trace");
    EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d stamped 6$")
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
}

// Each pass changes the threshold with setLevel and writes one D_NOTHING line, and each line must
// appear exactly once, from 0 through 6.
TEST_F(DebugLogTest, LevelZeroIsWrittenAtEveryThreshold) {
    writeIni("1");
    DV_DEBUG* log = DV_DEBUG::instance();
    for (int level = 0; level <= 6; ++level) {
        log->setLevel(level);
        log->print(DV_DEBUG::D_NOTHING, "always-%d", level);
    }
    const QStringList lines = logLines();
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(lines.filter(QString("always-%1").arg(level)).size(), 1) << level;
}

// Rebuilding the singleton on the same day opens the same dated file and appends to it instead of
// truncating it.
TEST_F(DebugLogTest, SecondStartOnSameDayAppends) {
    writeIni("2");
    DV_DEBUG::instance()->printDebug("first run");
    DV_DEBUG::deleteInstance();
    DV_DEBUG::instance()->printDebug("second run");
    EXPECT_EQ(logLines(), QStringList({"first run", "second run"}));
}

// A folder with the file's name makes opening the log file fail, and the same text then goes to
// standard error.
TEST_F(DebugLogTest, UnwritableDailyFileFallsBackToStandardError) {
    writeIni("2");
    // A folder in the way of the daily file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(logPath()).fileName()));
    testing::internal::CaptureStderr();
    DV_DEBUG::instance()->printDebug("still seen");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "still seen\n");
}

// Each UTF-16 code unit is written in hex inside brackets, then a space and the Latin-1 text: "A"
// gives [41] A.
TEST_F(DebugLogTest, PrintUnicodeDumpsCodeUnits) {
    writeIni("2");
    DV_DEBUG::instance()->printUnicode("A");
    EXPECT_EQ(logLines(), QStringList({"[41] A"}));
}

TEST_F(DebugLogTest, PrintUnicodeWritesZeroForCharactersOutsideLatin1) {
    writeIni("2");
    DV_DEBUG::instance()->printUnicode(QString(QChar(0x4E2D)));
    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A code unit above 0xFF has no Latin-1 byte, so the text part is one zero byte. Raw bytes are
    // compared, nine in all: "[4E2D]", a space, the zero and the newline.
    EXPECT_EQ(f.readAll(), QByteArray("[4E2D] \0\n", 9));
}

TEST_F(DebugLogTest, PrintLocationGoesToStandardOutput) {
    writeIni("2");
    testing::internal::CaptureStdout();
    // printLocation is static and writes to standard output, never to the open log file.
    DV_DEBUG::printLocation("file.cpp", "solve", 12);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "file.cpp : solve : line 12\n");
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(DebugLogTest, TimestampIgnoresThreshold) {
    writeIni("1");
    DV_DEBUG* log = DV_DEBUG::instance();
    log->setLevel(DV_DEBUG::D_NOTHING);
    // timestamp writes even at threshold D_NOTHING. Its format differs from line stamps: eight
    // digits, an underscore, a colon before the milliseconds and a trailing space.
    log->timestamp();
    const QStringList lines = logLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(QRegularExpression("^\\d{8}_\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d $")
                    .match(lines.last())
                    .hasMatch())
        << lines.last().toStdString();
}

// Four threads write 300 lines each. Each line must come back whole, with its thread digit
// matching its 200 letters, and 1200 lines must be read, so no write is split or lost.
TEST_F(DebugLogTest, LinesFromManyThreadsNeverInterleave) {
    writeIni("2");
    DV_DEBUG* log = DV_DEBUG::instance();
    const int threads = 4, perThread = 300;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([log, t] {
            const std::string body(200, static_cast<char>('a' + t));
            for (int i = 0; i < perThread; ++i) log->printDebug("%d:%s", t, body.c_str());
        });
    }
    for (auto& th : pool) th.join();
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), threads * perThread);
    for (const QString& line : lines) {
        const int t = line.left(1).toInt();
        ASSERT_EQ(line, QString("%1:%2").arg(t).arg(QString(200, QChar('a' + t))));
    }
}

}  // namespace
