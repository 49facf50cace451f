/*
 * Tests the pen parameter record and how the system singleton stores it in INI settings. Each
 * fixture test writes a settings file into its own temporary directory and then initialises the
 * singleton from that directory, so any stored values are on disk before the system reads them.
 * Some tests check the record alone: its index-to-key table, factory defaults, access by index and
 * comparison by value. Others load and save groups through the singleton, either in its own file
 * or in a separate QSettings object, and check that only the exact stored text "1234" for
 * markpoint_time is replaced on load.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_laserparams.h"
#include "engine/base/dv_system.h"

namespace {

// One row of the key table: a field index, the key text used in the settings file and the factory
// default text.
struct FieldCase {
    int index;
    const char* key;
    const char* def;
};

// The stored spellings and factory values every pen starts from.
const FieldCase kFields[] = {
    {0, "param_name", ""},           {1, "laser_power", "50"},
    {2, "laser_frequency", "30"},    {3, "current", "50"},
    {4, "pulse_width", "10"},        {5, "openlight_delay", "-100"},
    {6, "closelight_delay", "150"},  {7, "mark_speed", "1500"},
    {8, "finish_delay", "150"},      {9, "corner_delay", "50"},
    {10, "mark_step", "0.05"},       {11, "step_delay", "10"},
    {12, "skip_speed", "4000"},      {13, "skipposition_delay", "10"},
    {14, "skipdistance_delay", "10"}, {15, "minskip_delay", "200"},
    {16, "maxskip_delay", "500"},    {17, "maxskip_distance", "10"},
    {18, "mark_times", "1"},         {19, "endpoint_complement", "10"},
    {20, "acceleration_distance", "10"}, {21, "markpoint_time", "0.01"},
    {22, "openlight_lag", "10"},     {23, "point_pulsenum", "10"},
    {24, "circle_diameter", "1"},    {25, "step_spaceing", "0.5"},
    {26, "addpoint_num", "10"},      {27, "addpoint_distance", "0.01"},
    {28, "markendpoint_timecost", "0.01"}, {29, "markendpoint_times", "10"},
};

// The table must have FieldCount entries and map both ways, index to key and key to index. The
// stored spelling is step_spaceing, so step_spacing must not resolve and gives -1. Index 30, one
// past the last field, gives an empty key.
TEST(LaserParams, KeysAndDefaultsInOrder) {
    ASSERT_EQ(DV_LaserParams::keys().size(), DV_LaserParams::FieldCount);
    for (const FieldCase& f : kFields) {
        EXPECT_EQ(DV_LaserParams::key(f.index), f.key);
        EXPECT_EQ(DV_LaserParams::defaultValue(f.index), f.def) << f.key;
        EXPECT_EQ(DV_LaserParams::indexOf(f.key), f.index);
    }
    EXPECT_EQ(DV_LaserParams::indexOf("step_spacing"), -1);
    EXPECT_TRUE(DV_LaserParams::key(30).isEmpty());
}

// A default-constructed record holds empty texts, not the factory values. Writing "v<i>" through
// setValue and reading named members checks that each index reaches its own member. Index 30 is
// out of range, so setting it is ignored and reading it gives empty text.
TEST(LaserParams, FieldsMatchIndicesAndCompareByValue) {
    DV_LaserParams p;
    for (int i = 0; i < DV_LaserParams::FieldCount; ++i) EXPECT_TRUE(p.value(i).isEmpty());
    for (int i = 0; i < DV_LaserParams::FieldCount; ++i) p.setValue(i, QString("v%1").arg(i));
    EXPECT_EQ(p.param_name, "v0");
    EXPECT_EQ(p.laser_power, "v1");
    EXPECT_EQ(p.markpoint_time, "v21");
    EXPECT_EQ(p.step_spaceing, "v25");
    EXPECT_EQ(p.markendpoint_times, "v29");
    p.setValue(30, "ignored");
    EXPECT_TRUE(p.value(30).isEmpty());

    // The copy compares equal until one field differs, so comparison looks at field values.
    DV_LaserParams q = p;
    EXPECT_EQ(q, p);
    q.corner_delay = "51";
    EXPECT_NE(q, p);
}

class PenParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The singleton is shared by all tests; start() re-initialises it on each test's own
        // directory.
        sys = DV_System::instance();
    }
    // Writes log/console = 0 plus the given group/key pairs into the settings file, then calls
    // sync so the file is on disk before init reads from dir.path(). Returns whatever init
    // returns.
    bool start(const QMap<QString, QString>& values = {}) {
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        for (auto it = values.begin(); it != values.end(); ++it) ini.setValue(it.key(), it.value());
        ini.sync();
        return sys->init("VX-CAD", "1.5.8.9", "VX-CAD", dir.path());
    }
    // Field i gets the text "i.(7*i)", for example field 3 gets "3.21", so no field equals its
    // factory default or the "1234" text.
    static DV_LaserParams sample() {
        DV_LaserParams p;
        for (int i = 0; i < DV_LaserParams::FieldCount; ++i)
            p.setValue(i, QString("%1.%2").arg(i).arg(i * 7));
        return p;
    }

    QTemporaryDir dir;
    DV_System* sys = nullptr;
};

// A group with no stored keys loads every factory default, except that param_name becomes the
// group name instead of its empty default.
TEST_F(PenParamsTest, EmptyGroupLoadsFactoryValuesWithGroupName) {
    ASSERT_TRUE(start());
    const DV_LaserParams p = sys->loadLaserParams("x");
    EXPECT_EQ(p.param_name, "x");
    for (const FieldCase& f : kFields)
        if (f.index > 0) EXPECT_EQ(p.value(f.index), f.def) << f.key;
}

struct PointTimeCase {
    const char* name;
    const char* stored;
    const char* loaded;
};

// Named cases print by name in test listings.
void PrintTo(const PointTimeCase& c, std::ostream* os) { *os << c.name; }

class PointTimeTest : public PenParamsTest, public ::testing::WithParamInterface<PointTimeCase> {};

// Only the exact text "1234" is swapped: "1234.0" and " 1234" have the same number but are
// returned exactly as stored.
TEST_P(PointTimeTest, OnlyExactOldMarkerIsReplaced) {
    const PointTimeCase& c = GetParam();
    ASSERT_TRUE(start({{"LightTest/markpoint_time", c.stored}}));
    EXPECT_EQ(sys->loadLaserParams("LightTest").markpoint_time, c.loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointTimeTest,
    ::testing::Values(PointTimeCase{"OldMarker", "1234", "0.01"},
                      PointTimeCase{"SameNumberOtherText", "1234.0", "1234.0"},
                      PointTimeCase{"Padded", " 1234", " 1234"},
                      PointTimeCase{"Ordinary", "0.2", "0.2"}),
    [](const ::testing::TestParamInfo<PointTimeCase>& i) { return std::string(i.param.name); });

// Saving writes every text as given, including "1234" and an empty mark_step. Only loading
// replaces markpoint_time, so the expected record differs from p in that one field.
TEST_F(PenParamsTest, SaveThenLoadGivesSameTexts) {
    ASSERT_TRUE(start());
    DV_LaserParams p = sample();
    p.mark_step = "";  // saved and loaded as empty, not as the factory value
    p.param_name = QString::fromUtf8("打标 1");
    p.markpoint_time = "1234";
    EXPECT_TRUE(sys->saveLaserParams("lib1", p));
    // The file keeps exactly what was given.
    sys->sync();
    // The UTF-8 codec lets the raw read compare the non-ASCII param_name with the text that was
    // saved.
    QSettings raw(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
    raw.setIniCodec("UTF-8");
    EXPECT_EQ(raw.value("lib1/markpoint_time").toString(), "1234");
    EXPECT_EQ(raw.value("lib1/mark_step").toString(), "");
    EXPECT_EQ(raw.value("lib1/param_name").toString(), QString::fromUtf8("打标 1"));

    DV_LaserParams expected = p;
    expected.markpoint_time = "0.01";
    EXPECT_EQ(sys->loadLaserParams("lib1"), expected);
}

// Saving a pen group must leave the docmentsmark/enable key in the main file unchanged.
TEST_F(PenParamsTest, SaveDoesNotTouchEnableRule) {
    ASSERT_TRUE(start({{"docmentsmark/enable", "1"}}));
    EXPECT_TRUE(sys->saveLaserParams("bigarea", sample()));
    EXPECT_EQ(sys->getLaserParam("docmentsmark", "enable"), "1");
}

// When a QSettings object is passed, load and save use only that object. Group 5 reads 33 from the
// template, not 70 from the main file, and saving group 7 adds no keys to the main file.
TEST_F(PenParamsTest, OtherSettingsObjectIsUsedAlone) {
    ASSERT_TRUE(start({{"5/laser_power", "70"}}));
    QTemporaryDir other;
    const QString templ = other.path() + "/module.vxbz";
    {
        // The inner scope destroys this QSettings, which writes its value to disk before t reopens
        // the same file.
        QSettings t(templ, QSettings::IniFormat);
        t.setValue("5/laser_power", "33");
    }
    QSettings t(templ, QSettings::IniFormat);
    EXPECT_EQ(sys->loadLaserParams("5", &t).laser_power, "33");
    EXPECT_EQ(sys->loadLaserParams("5", &t).param_name, "5");

    DV_LaserParams p = sample();
    EXPECT_TRUE(sys->saveLaserParams("7", p, &t));
    EXPECT_TRUE(sys->getLaserParamKeys("7").isEmpty());
    EXPECT_EQ(sys->loadLaserParams("5").laser_power, "70");
    QSettings reread(templ, QSettings::IniFormat);
    EXPECT_EQ(sys->loadLaserParams("7", &reread), p);
}

TEST_F(PenParamsTest, FailedSaveIsReported) {
    ASSERT_TRUE(start());
    QTemporaryDir other;
    // A plain file sits where the template's parent directory would have to be, so the template
    // cannot be written and save must return false.
    QFile blocker(other.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings t(other.path() + "/file/template.ini", QSettings::IniFormat);
    EXPECT_FALSE(sys->saveLaserParams("0", sample(), &t));
}

// defaultPenParams must return penCount() records, each equal to what loadLaserParams("default")
// gives. appendPenParams adds exactly one entry.
TEST_F(PenParamsTest, DefaultPenListHoldsOneCopyPerPen) {
    ASSERT_TRUE(start({{"default/laser_power", "42"}, {"default/mark_speed", "900"}}));
    const DV_PenParamsList pens = sys->defaultPenParams();
    ASSERT_EQ(pens.size(), DV_System::penCount());
    DV_LaserParams expected = sys->loadLaserParams("default");
    EXPECT_EQ(expected.laser_power, "42");
    EXPECT_EQ(expected.param_name, "default");
    for (const DV_LaserParams& p : pens) EXPECT_EQ(p, expected);

    DV_PenParamsList list;
    DV_System::appendPenParams(list, expected);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0], expected);
}

}  // namespace
