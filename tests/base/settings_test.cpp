/*
 * Checks DV_SettingsStore, a single instance that caches what it reads and writes, against what
 * QSettings finds on disk for the same organisation and program. The environment redirects
 * user-scope native and ini settings into a temporary folder, and each test reinitialises and
 * clears the store first. Tests read and seed the disk directly through QSettings. This shows when
 * the store skips a write (the value equals the cache, or the default of an unset key), how groups
 * replace each other, and how clearing empties both disk and cache.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_settingsstore.h"

namespace {

const char* kOrg = "VX-CAD-test";
const char* kApp = "settings";

// Keeps every test away from the real user configuration.
class SettingsEnv : public ::testing::Environment {
public:
    // Both formats are redirected before any settings object is created, so every QSettings in
    // this file, including the store's, lands in the temporary folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};
SettingsEnv* g_env =
    static_cast<SettingsEnv*>(vx_test::AddFileEnvironment(__FILE__, new SettingsEnv));

class SettingsStoreTest : public ::testing::Test {
protected:
    // clearAll leaves saveAllowed false, as a later test checks. It is set back after the clear,
    // so each test starts from an empty store with saving allowed.
    void SetUp() override {
        store = DV_SettingsStore::instance();
        store->init(kOrg, kApp);
        store->clearAll();
        DV_SettingsStore::saveAllowed = true;
    }
    // Ends any group a test left open. The store is shared, so a leftover group would otherwise
    // prefix the next test's keys.
    void TearDown() override { store->endGroup(); }

    // What another program (or the next run) sees in the store.
    static QVariant onDisk(const QString& key) {
        // A separate QSettings is opened on each call, so the value comes from storage and not
        // from the store's cache.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrg, kApp);
        return s.value(key);
    }
    // Writes behind the store's back, either to seed values or to change them after the store has
    // cached them.
    static void setOnDisk(const QString& key, const QVariant& v) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrg, kApp);
        s.setValue(key, v);
    }

    DV_SettingsStore* store = nullptr;
};

// For a missing key the default is returned and remembered, so writing that same default counts as
// no change. Both writes return true, yet nothing reaches disk.
TEST_F(SettingsStoreTest, MissingKeyReadsDefaultAndWritingThatDefaultWritesNothing) {
    store->beginGroup("/Appearance");
    EXPECT_EQ(store->readEntry("/Language", "zh_cn"), "zh_cn");
    EXPECT_TRUE(store->writeEntry("/Language", QString("zh_cn")));
    EXPECT_EQ(store->readNumEntry("/MaxPreview", 100), 100);
    EXPECT_TRUE(store->writeEntry("/MaxPreview", 100));
    store->endGroup();
    EXPECT_FALSE(onDisk("/Appearance/Language").isValid());
    EXPECT_FALSE(onDisk("/Appearance/MaxPreview").isValid());
}

// Keys join the group, so "/Paths" + "/Fonts" gives "/Paths/Fonts". Int, double, QString and a
// char literal all come back with their values.
TEST_F(SettingsStoreTest, WriteReachesStoreUnderGroupAndKey) {
    store->beginGroup("/Paths");
    EXPECT_TRUE(store->writeEntry("/Fonts", QString("/usr/share/fonts")));
    EXPECT_TRUE(store->writeEntry("/Count", 7));
    EXPECT_TRUE(store->writeEntry("/Scale", 2.5));
    EXPECT_TRUE(store->writeEntry("/Literal", "abc"));
    store->endGroup();
    EXPECT_EQ(onDisk("/Paths/Fonts").toString(), "/usr/share/fonts");
    EXPECT_EQ(onDisk("/Paths/Count").toInt(), 7);
    EXPECT_DOUBLE_EQ(onDisk("/Paths/Scale").toDouble(), 2.5);
    EXPECT_EQ(onDisk("/Paths/Literal").toString(), "abc");
}

// beginGroup without endGroup switches groups, and the cache is kept per group and key.
// AutoSaveTime therefore reads 5 under /Appearance and 9 under /Defaults.
TEST_F(SettingsStoreTest, OneKeyNameUnderTwoGroupsKeepsTwoValues) {
    setOnDisk("/Appearance/AutoSaveTime", 5);
    setOnDisk("/Defaults/AutoSaveTime", 9);
    store->beginGroup("/Appearance");
    EXPECT_EQ(store->readNumEntry("/AutoSaveTime", 1), 5);
    store->beginGroup("/Defaults");
    EXPECT_EQ(store->readNumEntry("/AutoSaveTime", 1), 9);

    // A write under one group must neither be swallowed nor leak into the other.
    store->beginGroup("/Defaults");
    // Going from 9 to 5 under /Defaults is a change and is written, even though 5 is what
    // /Appearance holds.
    EXPECT_TRUE(store->writeEntry("/AutoSaveTime", 5));
    EXPECT_EQ(onDisk("/Defaults/AutoSaveTime").toInt(), 5);
    store->beginGroup("/Appearance");
    EXPECT_TRUE(store->writeEntry("/AutoSaveTime", 3));
    EXPECT_EQ(store->readNumEntry("/AutoSaveTime", 1), 3);
    store->beginGroup("/Defaults");
    EXPECT_EQ(store->readNumEntry("/AutoSaveTime", 1), 5);
}

// "Appearance" and "/Appearance" are one group, so the value written under one is read under the
// other.
TEST_F(SettingsStoreTest, GroupWithAndWithoutLeadingSlashIsOneSetting) {
    store->beginGroup("Appearance");
    EXPECT_TRUE(store->writeEntry("/Theme", QString("dark")));
    store->beginGroup("/Appearance");
    EXPECT_EQ(store->readEntry("/Theme", "light"), "dark");
}

// The second read returns the cached "on" although disk now says "off". The write of "on" equals
// the cache and is skipped, leaving "off" on disk.
TEST_F(SettingsStoreTest, CachedReadIgnoresLaterChangesByOthers) {
    setOnDisk("/Draw/Snap", "on");
    store->beginGroup("/Draw");
    EXPECT_EQ(store->readEntry("/Snap"), "on");
    setOnDisk("/Draw/Snap", "off");
    EXPECT_EQ(store->readEntry("/Snap"), "on");
    // Equal to the cached value: the store is left as the other program made it.
    EXPECT_TRUE(store->writeEntry("/Snap", QString("on")));
    EXPECT_EQ(onDisk("/Draw/Snap").toString(), "off");
}

// The second beginGroup replaces /Modify instead of nesting, so keys land under /Snap. After
// endGroup the key goes to the top level.
TEST_F(SettingsStoreTest, GroupsReplaceEachOtherAndStayUntilEnded) {
    store->beginGroup("/Modify");
    store->beginGroup("/Snap");
    store->writeEntry("/Grid", 1);
    store->writeEntry("/Ortho", 0);
    store->endGroup();
    store->writeEntry("/Top", 2);
    EXPECT_EQ(onDisk("/Snap/Grid").toInt(), 1);
    EXPECT_EQ(onDisk("/Snap/Ortho").toInt(), 0);
    EXPECT_FALSE(onDisk("/Modify/Snap/Grid").isValid());
    EXPECT_FALSE(onDisk("/Modify/Grid").isValid());
    EXPECT_EQ(onDisk("/Top").toInt(), 2);
}

// One readNumEntry case: the text seeded on disk, the default passed in, and the value expected.
struct NumCase {
    const char* name;
    QVariant stored;  // invalid: key absent
    int def;
    int expected;
};

// Named cases print by name in test listings.
void PrintTo(const NumCase& c, std::ostream* os) { *os << c.name; }

// Uses the SettingsStoreTest fixture, so each case starts from a cleared store.
class ReadNumEntryTest : public SettingsStoreTest, public ::testing::WithParamInterface<NumCase> {};

TEST_P(ReadNumEntryTest, ConvertsStoredText) {
    const NumCase& c = GetParam();
    // Only a valid stored value is seeded, so the Absent case leaves the key missing.
    if (c.stored.isValid()) setOnDisk("/Print/Value", c.stored);
    store->beginGroup("/Print");
    EXPECT_EQ(store->readNumEntry("/Value", c.def), c.expected);
    // Second read comes from the cache and must agree.
    EXPECT_EQ(store->readNumEntry("/Value", c.def), c.expected);
}

// Only whole numbers convert: "2.5", "abc" and "" give 0, not the default. The default 7 comes
// back only when the key is absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNumEntryTest,
    ::testing::Values(NumCase{"Integer", QVariant("42"), 1, 42},
                      NumCase{"Negative", QVariant("-3"), 1, -3},
                      NumCase{"NotANumber", QVariant("abc"), 7, 0},
                      NumCase{"Decimal", QVariant("2.5"), 7, 0},
                      NumCase{"Empty", QVariant(""), 7, 0},
                      NumCase{"Absent", QVariant(), 7, 7}),
    [](const ::testing::TestParamInfo<NumCase>& i) { return std::string(i.param.name); });

// After clearAll, saving is off and disk holds neither key. The cache also forgets /Language, so
// reading it gives the default, and writing "en" again reaches disk instead of being skipped as
// unchanged.
TEST_F(SettingsStoreTest, ClearAllEmptiesStoreAndCacheAndForbidsSaving) {
    store->beginGroup("/Appearance");
    store->writeEntry("/Language", QString("en"));
    store->beginGroup("/Geometry");
    store->writeEntry("/Main", QString("0,0,800,600"));
    store->endGroup();

    store->clearAll();
    EXPECT_FALSE(DV_SettingsStore::saveAllowed);
    EXPECT_FALSE(onDisk("/Appearance/Language").isValid());
    EXPECT_FALSE(onDisk("/Geometry/Main").isValid());
    store->beginGroup("/Appearance");
    EXPECT_FALSE(store->cachedValue("/Language").isValid());
    EXPECT_EQ(store->readEntry("/Language", "zh_cn"), "zh_cn");
    // The same value again must reach the store: the cache no longer claims it is there.
    store->writeEntry("/Language", QString("en"));
    EXPECT_EQ(onDisk("/Appearance/Language").toString(), "en");
}

// A clear method of the store, called through a member pointer, together with the group it should
// empty.
struct ClearCase {
    const char* name;
    void (DV_SettingsStore::*clear)();
    const char* cleared;
};

// Named cases print by name in test listings.
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class PartialClearTest : public SettingsStoreTest, public ::testing::WithParamInterface<ClearCase> {};

// Three groups are written. The clear must empty only its own group, keep the other one and
// /Paths, and turn saving off.
TEST_P(PartialClearTest, RemovesOnlyItsGroupAndLetsSameValueBeWrittenAgain) {
    const ClearCase& c = GetParam();
    store->beginGroup("/Geometry");
    store->writeEntry("/Main", QString("0,0,800,600"));
    store->beginGroup("/RecentFiles");
    store->writeEntry("/File1", QString("/tmp/a.vxq"));
    store->beginGroup("/Paths");
    store->writeEntry("/Fonts", QString("/fonts"));
    store->endGroup();

    (store->*c.clear)();
    EXPECT_FALSE(DV_SettingsStore::saveAllowed);
    const QString gone = QString(c.cleared);
    // Picks the key of the cleared group and a key from the group left alone. Which is which
    // depends on the case.
    const QString kept = gone == "/Geometry" ? "/RecentFiles/File1" : "/Geometry/Main";
    const QString goneKey = gone == "/Geometry" ? "/Geometry/Main" : "/RecentFiles/File1";
    EXPECT_FALSE(onDisk(goneKey).isValid());
    EXPECT_TRUE(onDisk(kept).isValid());
    EXPECT_EQ(onDisk("/Paths/Fonts").toString(), "/fonts");

    // The recent-files list rewrites its entries after a clear: they must not be lost.
    store->beginGroup(gone);
    // The key is the part after the group: "/Geometry/Main".mid(9) gives "/Main", and
    // "/RecentFiles/File1".mid(12) gives "/File1".
    const QString key = goneKey.mid(gone.size());
    const QString value = gone == "/Geometry" ? "0,0,800,600" : "/tmp/a.vxq";
    store->writeEntry(key, value);
    EXPECT_EQ(onDisk(goneKey).toString(), value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartialClearTest,
    ::testing::Values(ClearCase{"Geometry", &DV_SettingsStore::clearGeometry, "/Geometry"},
                      ClearCase{"RecentFiles", &DV_SettingsStore::clearRecentFiles,
                                "/RecentFiles"}),
    [](const ::testing::TestParamInfo<ClearCase>& i) { return std::string(i.param.name); });

// ok is true when the key is on disk. For a missing key it is false and the default "def" is
// returned.
TEST_F(SettingsStoreTest, ByteArrayReadReportsWhetherStoreHoldsKey) {
    setOnDisk("/Export/Blob", QByteArray("xyz"));
    store->beginGroup("/Export");
    bool ok = false;
    EXPECT_EQ(store->readByteArrayEntry("/Blob", "", &ok), QByteArray("xyz"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(store->readByteArrayEntry("/Missing", "def", &ok), QByteArray("def"));
    EXPECT_FALSE(ok);
}

TEST_F(SettingsStoreTest, FailedWriteIsReportedAndNotCached) {
    // The store's folder is a plain file, so nothing can be written there.
    QFile blocker(g_env->dir.path() + "/blocked-org");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    store->init("blocked-org", "app");
    store->beginGroup("/Draw");
    EXPECT_FALSE(store->writeEntry("/Width", 3));
    EXPECT_FALSE(store->cachedValue("/Width").isValid());
    store->endGroup();
    // Reopens the usual store so later tests do not write into the blocked one.
    store->init(kOrg, kApp);
}

}  // namespace
