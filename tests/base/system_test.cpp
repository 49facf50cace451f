/*
 * Checks how DV_System handles the machine ini, plus its small helpers. Each SystemTest writes a
 * fresh ini into its own temporary program folder and calls init on the shared singleton with that
 * folder. Laser parameters, power calibration, the grey-to-power table and the exclusive enable
 * flags are then checked both through the system's reads and through a separate QSettings view of
 * the file. Other tests cover pen labels, random text from templates, leading-word splitting and
 * directory listings, none of which need an ini.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <thread>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

namespace {

// Two calls must return the same object. The fixture relies on this to reinitialise one shared
// instance.
TEST(SystemSingleton, IsStable) {
    EXPECT_EQ(DV_System::instance(), DV_System::instance());
}

// Each test opens a machine ini of its own in a fresh program folder.
class SystemTest : public ::testing::Test {
protected:
    // Each test gets a new folder from its own QTemporaryDir, so an ini from an earlier test is
    // never found.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        sys = DV_System::instance();
    }
    // Syncs so writes reach the file before the fixture removes the folder.
    void TearDown() override { sys->sync(); }

    // The machine ini is looked for in the program folder under this fixed name.
    QString iniPath() const { return dir.path() + "/dazivezurparam.ini"; }
    void writeIni(const QMap<QString, QString>& values) {
        QSettings ini(iniPath(), QSettings::IniFormat);
        // Every ini gets log/console = "0" before the test's own values. RemoveLaserParam later
        // checks that this key survives.
        ini.setValue("log/console", "0");
        for (auto it = values.begin(); it != values.end(); ++it) ini.setValue(it.key(), it.value());
    }
    bool start(const QMap<QString, QString>& values = {}) {
        writeIni(values);
        // init takes the name, the version, the folder name and the program folder, and returns
        // whether the ini was opened.
        return sys->init("VX-CAD", "1.5.8.9", "VX-CAD", dir.path());
    }
    // The file as the next run will read it.
    QVariant onDisk(const QString& key) {
        // Syncing first writes out pending changes. A separate QSettings then reads the file as
        // the next run would.
        sys->sync();
        QSettings ini(iniPath(), QSettings::IniFormat);
        return ini.value(key);
    }

    QTemporaryDir dir;
    DV_System* sys = nullptr;
};

// Without an ini, init returns false and opens no laser settings. It still records the folder and
// version, and it does not create the file.
TEST_F(SystemTest, InitWithoutIniFailsAndOpensNothing) {
    QTemporaryDir empty;
    // A previous test's store must not count as this folder's.
    EXPECT_FALSE(sys->init("VX-CAD", "1.5.8.9", "VX-CAD", empty.path()));
    EXPECT_FALSE(sys->initialised);
    EXPECT_EQ(sys->laserSettings(), nullptr);
    EXPECT_EQ(sys->appDir, empty.path());
    EXPECT_EQ(sys->appVersion, "1.5.8.9");
    EXPECT_FALSE(QFile::exists(empty.path() + "/dazivezurparam.ini"));
}

// Values written before init are readable, so default/laser_power comes back as "40".
TEST_F(SystemTest, InitOpensStoreAndStoresIdentity) {
    ASSERT_TRUE(start({{"default/laser_power", "40"}}));
    EXPECT_TRUE(sys->initialised);
    ASSERT_NE(sys->laserSettings(), nullptr);
    EXPECT_EQ(sys->appName, "VX-CAD");
    EXPECT_EQ(sys->appDirName, "VX-CAD");
    EXPECT_EQ(sys->getAppDir(), dir.path());
    EXPECT_EQ(sys->getLaserParam("default", "laser_power"), "40");
    // The owner may read and write; the rest of the mode is the file's own.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Only the owner read and write bits are checked. Other bits are left as the file has them.
    EXPECT_EQ(QFile::permissions(iniPath()) & owner, owner);
}

// An empty folder makes init use the working directory. Canonical paths are compared because the
// working directory may be reached through links.
TEST_F(SystemTest, InitWithEmptyFolderUsesCurrentDirectory) {
    writeIni({});
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const bool ok = sys->init("VX-CAD", "1.5.8.9", "VX-CAD", QString());
    // Restored before the checks, so a failure does not leave other tests running in the temporary
    // folder.
    QDir::setCurrent(old);
    EXPECT_TRUE(ok);
    EXPECT_EQ(QDir(sys->appDir).canonicalPath(), QDir(dir.path()).canonicalPath());
}

// A missing key returns the default as text: "300" for 300, or "" when no default is given. Writes
// reach the file. The key list is sorted here because its order is not part of the check.
TEST_F(SystemTest, LaserParamReadsDefaultWritesTextAndListsKeys) {
    ASSERT_TRUE(start());
    EXPECT_EQ(sys->getLaserParam("redlight", "speed", 300), "300");
    EXPECT_EQ(sys->getLaserParam("redlight", "speed"), "");
    sys->setLaserParam("redlight", "speed", "250");
    sys->setLaserParam("redlight", "delay", "5");
    EXPECT_EQ(sys->getLaserParam("redlight", "speed", 300), "250");
    EXPECT_EQ(onDisk("redlight/speed").toString(), "250");
    QStringList keys = sys->getLaserParamKeys("redlight");
    keys.sort();
    EXPECT_EQ(keys, QStringList({"delay", "speed"}));
    EXPECT_TRUE(sys->getLaserParamKeys("absent").isEmpty());
}

TEST_F(SystemTest, RemoveLaserParamRemovesKeyOrGroup) {
    ASSERT_TRUE(start({{"49point/a", "1"}, {"49point/b", "2"}, {"keep/x", "3"}}));
    // Naming a key removes just that key. Without a key, the whole group goes.
    sys->removeLaserParam("49point", "a");
    EXPECT_EQ(sys->getLaserParamKeys("49point"), QStringList({"b"}));
    sys->removeLaserParam("49point");
    EXPECT_TRUE(sys->getLaserParamKeys("49point").isEmpty());
    // An empty name must not wipe the whole machine set-up.
    sys->removeLaserParam("", "");
    // Other groups and log/console survive the call with empty names.
    EXPECT_EQ(onDisk("keep/x").toString(), "3");
    EXPECT_EQ(onDisk("log/console").toString(), "0");
}

// One case: the write to make, the enable values before it, and those expected after it.
struct EnableCase {
    const char* name;
    const char* group;
    const char* key;
    const char* value;
    QMap<QString, QString> before;  // "group" -> enable value
    QMap<QString, QString> after;   // expected enable values; "-" means absent
};

// Named cases print by name in test listings.
void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }

class ExclusiveEnableTest : public SystemTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(ExclusiveEnableTest, OnlyOneModeOrModuleStaysEnabled) {
    const EnableCase& c = GetParam();
    QMap<QString, QString> ini;
    // Turns the before map into "<group>/enable" ini entries. After the write, each expected group
    // is read from disk, and "-" means the key must not exist.
    for (auto it = c.before.begin(); it != c.before.end(); ++it) ini[it.key() + "/enable"] = it.value();
    ASSERT_TRUE(start(ini));
    sys->setLaserParam(c.group, c.key, c.value);
    for (auto it = c.after.begin(); it != c.after.end(); ++it) {
        const QVariant v = onDisk(it.key() + "/enable");
        if (it.value() == "-")
            EXPECT_FALSE(v.isValid()) << it.key().toStdString();
        else
            EXPECT_EQ(v.toString(), it.value()) << it.key().toStdString();
    }
}

// Writing enable=1 to a listed group sets enable to 0 in the other listed groups that have the
// key, and leaves groups without it untouched ("-"). Nothing else changes for a group outside the
// list, a value other than "1", another key, or a write of 0. A name with a blank, such as "AI
// drawing", still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExclusiveEnableTest,
    ::testing::Values(
        EnableCase{"ModeDisablesOthers", "bigarea", "enable", "1",
                   {{"docmentsmark", "1"}, {"DiamondCut", "1"}, {"WebServer", "0"}},
                   {{"bigarea", "1"}, {"docmentsmark", "0"}, {"DiamondCut", "0"},
                    {"WebServer", "0"}, {"axisstitchmark", "-"}, {"MontageApp", "-"}}},
        EnableCase{"ModuleNameWithBlank", "AI drawing", "enable", "1",
                   {{"MontageApp", "1"}, {"axisentitysmark", "1"}},
                   {{"AI drawing", "1"}, {"MontageApp", "0"}, {"axisentitysmark", "0"}}},
        EnableCase{"GroupOutsideList", "log", "enable", "1", {{"docmentsmark", "1"}},
                   {{"log", "1"}, {"docmentsmark", "1"}}},
        EnableCase{"ValueNotExactlyOne", "docmentsmark", "enable", "true",
                   {{"bigarea", "1"}}, {{"docmentsmark", "true"}, {"bigarea", "1"}}},
        EnableCase{"OtherKey", "bigarea", "enabled", "1", {{"docmentsmark", "1"}},
                   {{"docmentsmark", "1"}}},
        EnableCase{"Disabling", "bigarea", "enable", "0", {{"docmentsmark", "1"}},
                   {{"bigarea", "0"}, {"docmentsmark", "1"}}}),
    [](const ::testing::TestParamInfo<EnableCase>& i) { return std::string(i.param.name); });

// Index n maps to key power<n*10>: 1 to power10, 3 to power30, 10 to power100. Unparsable or
// absent values read 0. One third is stored as "0.333333" and 32.5 as "32.5".
TEST_F(SystemTest, PowerCalibrationReadsOnceAndWritesShortText) {
    ASSERT_TRUE(start({{"laserconfig/power10", "12.5"}, {"laserconfig/power20", "abc"}}));
    EXPECT_DOUBLE_EQ(sys->getPowerCalibration(1), 12.5);
    EXPECT_DOUBLE_EQ(sys->getPowerCalibration(2), 0.0);  // not a number
    EXPECT_DOUBLE_EQ(sys->getPowerCalibration(3), 0.0);  // absent
    EXPECT_TRUE(sys->setPowerCalibration(3, 32.5));
    EXPECT_DOUBLE_EQ(sys->getPowerCalibration(3), 32.5);
    EXPECT_EQ(onDisk("laserconfig/power30").toString(), "32.5");
    EXPECT_TRUE(sys->setPowerCalibration(10, 15));
    EXPECT_EQ(onDisk("laserconfig/power100").toString(), "15");
    EXPECT_TRUE(sys->setPowerCalibration(0, 1.0 / 3));
    EXPECT_EQ(onDisk("laserconfig/power0").toString(), "0.333333");

    // Cached: a change behind the store's back is not seen during the run.
    sys->laserSettings()->setValue("laserconfig/power10", "99");
    EXPECT_DOUBLE_EQ(sys->getPowerCalibration(1), 12.5);
}

// Valid indices run from 0 to 10. 11 and -1 are refused and nothing is written, and reading 11
// gives 0.
TEST_F(SystemTest, PowerCalibrationRejectsIndexOutsideTable) {
    ASSERT_TRUE(start());
    EXPECT_FALSE(sys->setPowerCalibration(11, 5));
    EXPECT_FALSE(sys->setPowerCalibration(-1, 5));
    EXPECT_DOUBLE_EQ(sys->getPowerCalibration(11), 0.0);
    EXPECT_FALSE(onDisk("laserconfig/power110").isValid());
}

TEST_F(SystemTest, PowerCalibrationReportsWriteFailure) {
    ASSERT_TRUE(start());
    // The program folder is replaced by a plain file: the ini cannot be written any more.
    const QString folder = dir.path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(sys->setPowerCalibration(4, 44));
    // The blocking file is removed so the temporary folder can be cleaned up.
    QFile::remove(folder);
}

TEST_F(SystemTest, StoreIsSharedSafelyBetweenThreads) {
    ASSERT_TRUE(start({{"laserconfig/power50", "55"}}));
    // A marking thread reads while the GUI thread writes: every read sees a whole value.
    std::thread reader([this] {
        for (int i = 0; i < 400; ++i) {
            const QString v = sys->getLaserParam("galvo", "speed", "0");
            ASSERT_TRUE(v == "0" || v.startsWith("speed-")) << v.toStdString();
            ASSERT_DOUBLE_EQ(sys->getPowerCalibration(5), 55.0);
            sys->getLaserParamKeys("galvo");
        }
    });
    for (int i = 0; i < 400; ++i) sys->setLaserParam("galvo", "speed", QString("speed-%1").arg(i));
    reader.join();
    EXPECT_EQ(onDisk("galvo/speed").toString(), "speed-399");
}

struct LevelCase {
    int level;
    double power;
};

TEST_F(SystemTest, ImageColorPowerTableFromDefaultPoints) {
    // With only two points the table is built from the ten built-in points, which are also written
    // back to the ini. Between 0 and 28 the slope is 0.39 per level, so 1 gives 0.39 and 28 gives
    // 10.92. Levels outside 0 to 255 read 0.
    ASSERT_TRUE(start({{"imageColorPower/0", "0"}, {"imageColorPower/28", "11"}}));  // too few
    const LevelCase cases[] = {{0, 0},      {1, 0.39},   {28, 10.92}, {29, 11.39},
                               {128, 50.88}, {195, 78.07}, {255, 99.85}};
    sys->refreshImageColorPowerTable();
    for (const LevelCase& c : cases)
        EXPECT_NEAR(sys->imageColorPowerTable(c.level), c.power, 1e-5) << c.level;
    EXPECT_EQ(sys->getLaserParamKeys("imageColorPower").size(), 10);
    EXPECT_EQ(onDisk("imageColorPower/195").toString(), "78");
    EXPECT_DOUBLE_EQ(sys->imageColorPowerTable(300), 0.0);
    EXPECT_DOUBLE_EQ(sys->imageColorPowerTable(-1), 0.0);
}

TEST_F(SystemTest, WrongPointCountIsReportedInLog) {
    QSettings(iniPath(), QSettings::IniFormat).setValue("log/enable", "2");
    DV_DEBUG::deleteInstance();
    // The logger instance is dropped before start and again before the dated log file is opened,
    // so the check does not depend on a logger left by an earlier test.
    ASSERT_TRUE(start({{"imageColorPower/0", "0"}}));
    sys->refreshImageColorPowerTable();
    DV_DEBUG::deleteInstance();
    QFile log(dir.path() + "/debug_" + QDate::currentDate().toString("yyyyMMdd") + ".log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("imageColorPower has 1 points instead of 10"));
}

// The table is rebuilt aside and swapped in whole: a level the new points do not cover reads
// as 0, never as what an older table said.
TEST_F(SystemTest, RefreshForgetsLevelsThatNewPointsDoNotCover) {
    ASSERT_TRUE(start());
    EXPECT_NEAR(sys->imageColorPowerTable(5), 1.95, 1e-5);
    sys->removeLaserParam("imageColorPower");
    // All ten points are 50, so any level from 10 to 255 reads 50. Level 5 lies below the first
    // point and reads 0, not the 1.95 the earlier table gave.
    const int greys[10] = {10, 28, 56, 84, 112, 140, 168, 195, 224, 255};
    for (int i = 0; i < 10; ++i)
        sys->setLaserParam("imageColorPower", QString::number(greys[i]), QString::number(50));
    sys->refreshImageColorPowerTable();
    EXPECT_DOUBLE_EQ(sys->imageColorPowerTable(5), 0.0);
    EXPECT_NEAR(sys->imageColorPowerTable(10), 50, 1e-5);
    EXPECT_NEAR(sys->imageColorPowerTable(200), 50, 1e-5);
}

TEST_F(SystemTest, StrayPointsDoNotHangTheTableBuild) {
    // Non-numeric keys read as level 0, a huge key lies far past 255, two keys share a level.
    ASSERT_TRUE(start({{"imageColorPower/a", "5"},
                       {"imageColorPower/b", "6"},
                       {"imageColorPower/0", "0"},
                       {"imageColorPower/00", "1"},
                       {"imageColorPower/100", "40"},
                       {"imageColorPower/120", "x"},
                       {"imageColorPower/200", "80"},
                       {"imageColorPower/210", "81"},
                       {"imageColorPower/2147483647", "100"},
                       {"imageColorPower/-5", "3"}}));
    // The build must finish, keep ten points in the ini and give no NaN at any level. The valid
    // 200 point still maps to 80.
    sys->refreshImageColorPowerTable();
    EXPECT_EQ(sys->getLaserParamKeys("imageColorPower").size(), 10);
    for (int g = 0; g < 256; ++g) {
        const double p = sys->imageColorPowerTable(g);
        EXPECT_TRUE(p == p) << g;  // not NaN
    }
    EXPECT_NEAR(sys->imageColorPowerTable(200), 80, 1e-5);
}

TEST_F(SystemTest, PenLabelsAndIcons) {
    ASSERT_TRUE(start());
    // 0 to 9 are digits, 10 to 35 are the letters A to Z, 36 to 64 give '?', and 65 and above or
    // any negative give "". There are 100 pens, and 100 and -1 have no icon.
    const std::pair<int, const char*> labels[] = {{0, "0"},  {9, "9"},  {10, "A"}, {35, "Z"},
                                                  {36, "?"}, {64, "?"}, {65, ""},  {70, ""},
                                                  {-1, ""},  {100, ""}};
    for (const auto& l : labels) EXPECT_EQ(sys->penLabel(l.first), l.second) << l.first;
    EXPECT_EQ(sys->radixLetter(11), "B");
    EXPECT_EQ(DV_System::penCount(), 100);
    EXPECT_TRUE(sys->penIcon(100).isNull());
    EXPECT_TRUE(sys->penIcon(-1).isNull());
}

// tmpl is the template, exclusions is a comma-separated list, and length is the expected result
// size.
struct RandomCase {
    const char* name;
    const char* tmpl;
    const char* exclusions;
    const char* allowed;  // every character of the result comes from here
    int length;
};

// Named cases print by name in test listings.
void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

class RandomTextTest : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomTextTest, DrawsFromTheMarkersPool) {
    const RandomCase& c = GetParam();
    // Fifty draws per case, and each result must keep the template's length.
    for (int n = 0; n < 50; ++n) {
        const QString t = DV_System::instance()->randomText(c.tmpl, c.exclusions);
        ASSERT_EQ(t.size(), c.length);
        for (const QChar ch : t) ASSERT_TRUE(QString(c.allowed).contains(ch)) << t.toStdString();
    }
}

// '*' draws digits, '@' lower case and '#' upper case. Exclusions remove characters from those
// pools, with each character of a longer piece counting, as with "123", and empty pieces skipped.
// When every digit is excluded the '*' is kept as is. A character after a marker is drawn from
// that marker's pool, while text with no marker before it is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomTextTest,
    ::testing::Values(
        RandomCase{"DigitsWithExclusions", "******", "0,1", "23456789", 6},
        RandomCase{"Empty", "", "", "", 0},
        RandomCase{"WholePoolExcluded", "*", "0,1,2,3,4,5,6,7,8,9", "*", 1},
        RandomCase{"LowerCase", "@@", "", "abcdefghijklmnopqrstuvwxyz", 2},
        RandomCase{"UpperCaseWithoutVowels", "##", "A,E,I,O,U", "BCDFGHJKLMNPQRSTVWXYZ", 2},
        RandomCase{"TextBeforeMarkerKept", "x-", "", "x-", 2},
        RandomCase{"TextAfterMarkerTakesItsPool", "*x", "", "1234567890", 2},
        RandomCase{"MultiCharacterExclusion", "**", "123", "4567890", 2},
        RandomCase{"EmptyPiecesIgnored", "*", ",,9,", "123456780", 1}),
    [](const ::testing::TestParamInfo<RandomCase>& i) { return std::string(i.param.name); });

// 3000 draws of '@' must reach all 26 letters. 1000 draws of '*' without '5' must reach the other
// 9 digits.
TEST(RandomText, EveryCharacterOfThePoolIsReachable) {
    QSet<QChar> seen;
    for (int n = 0; n < 3000; ++n) seen.insert(DV_System::instance()->randomText("@").at(0));
    EXPECT_EQ(seen.size(), 26);
    seen.clear();
    for (int n = 0; n < 1000; ++n) seen.insert(DV_System::instance()->randomText("*", "5").at(0));
    EXPECT_EQ(seen.size(), 9);
}

// Fifty calls in quick succession, many within one millisecond, must give fifty different texts.
TEST(RandomText, CallsInTheSameMillisecondDiffer) {
    QSet<QString> texts;
    for (int n = 0; n < 50; ++n) texts.insert(DV_System::instance()->randomText("********@@@@####"));
    EXPECT_EQ(texts.size(), 50);
}

// Splits at the first space only if at least two characters come before it, so "a b" and " x" stay
// whole and "ab " gives "ab". Text without a space comes back unchanged.
TEST(LeadingWord, SplitsOnlyAfterTwoCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"en English", "en"}, {"a b", "a b"}, {"zh_cn Chinese", "zh_cn"}, {"word", "word"},
        {" x", " x"},         {"", ""},       {"ab ", "ab"}};
    for (const auto& c : cases) EXPECT_EQ(DV_System::leadingWord(c.first), c.second) << c.first;
}

// Only files ending in ".ttf" are listed, as full paths sorted by name, so "d.ttf.bak", the folder
// "e.ttf" and "c.otf" are left out. A missing folder gives an empty list.
TEST(DirectoryFiles, ListsMatchingFilesSortedByName) {
    QTemporaryDir d;
    for (const char* n : {"b.ttf", "a.ttf", "c.otf", "d.ttf.bak"}) {
        QFile f(d.path() + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(d.path()).mkdir("e.ttf"));
    EXPECT_EQ(DV_System::getDirectoryFiles(d.path(), "ttf"),
              QStringList({d.path() + "/a.ttf", d.path() + "/b.ttf"}));
    EXPECT_TRUE(DV_System::getDirectoryFiles(d.path() + "/missing", "ttf").isEmpty());
}

}  // namespace
