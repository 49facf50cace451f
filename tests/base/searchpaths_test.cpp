/*
 * Checks how DV_System builds search folders and file lists, and its small path, role and
 * conversion helpers, against throwaway folders. One environment set up for the whole run points
 * HOME at a temporary folder and gives the system a temporary program folder. Every test shares
 * these two trees, so folders made by one test are still there for the next. Tests that change a
 * user path setting, the working directory or appDir put it back, because the settings store and
 * DV_System are single instances shared by all tests.
 */
#include <gtest/gtest.h>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_system_helpers.h"
#include "platform/fontdirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// A fresh home folder and program folder for the whole run.
class SearchPathEnvironment : public ::testing::Environment {
public:
    // Runs once before any test. HOME is set and the XDG variables removed so that home and
    // documents paths resolve inside the temporary home rather than the real one.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(app.isValid());
        setenv("HOME", home.path().toLocal8Bit().constData(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        // Opens the settings store under a test organisation name, so the path settings written
        // below stay apart from real ones.
        DV_SettingsStore::instance()->init("VX-CAD-test", "searchpaths");
        DV_System* sys = DV_System::instance();
        // Only these fields are filled in, and initialised is forced to true without calling init.
        // The system then searches the temporary program folder without needing a machine ini
        // there.
        sys->appDirName = "VX-CAD";
        sys->appDir = app.path();
        sys->initialised = true;
    }
    // Both folders live as long as the environment object, so they last for the whole run.
    QTemporaryDir home;
    QTemporaryDir app;
};

// Registered through the test helper under this file's name. The kept pointer is how the helpers
// and tests below reach the two temporary folders.
SearchPathEnvironment* g_env = static_cast<SearchPathEnvironment*>(
    vx_test::AddFileEnvironment(__FILE__, new SearchPathEnvironment));

// Creates the folder with any missing parents and returns its path, so a test can create and name
// a folder in one expression. A failure is reported, but the test goes on.
QString makeDir(const QString& path) {
    EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
    return path;
}

// Leaves a one-byte file. Tests only need it to exist, or to stand where a folder would go.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// Writes under the /Paths group and ends the group again, so the store is left without a group for
// the next caller.
void setUserPath(const QString& key, const QString& value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    s->writeEntry(key, value);
    s->endGroup();
}

// Documents folder with the program's folder name, which is the first built-in candidate in the
// search order.
QString docsBase() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/VX-CAD/";
}

// Hidden folder in the home directory, the second candidate.
QString homeBase() {
    return QDir::homePath() + "/.VX-CAD/";
}

QString appBase() {
    return g_env->app.path() + "/";
}

// Restores the working directory when a test changed it.
struct CwdGuard {
    // Taken when the guard is created and restored in the destructor, even if an assertion returns
    // early.
    QString saved = QDir::currentPath();
    ~CwdGuard() { QDir::setCurrent(saved); }
};

// Expected order is documents, hidden home folder, program folder, its resources folder, then the
// /Paths/Fonts entries in the order written.
TEST(SearchPaths, BuiltInCandidatesInOrderThenUserFolders) {
    const QString user1 = makeDir(g_env->home.path() + "/userfonts1");
    const QString user2 = makeDir(g_env->home.path() + "/userfonts2");
    const QString docs = makeDir(docsBase() + "fonts");
    const QString hidden = makeDir(homeBase() + "fonts");
    const QString inApp = makeDir(appBase() + "fonts");
    const QString res = makeDir(appBase() + "resources/fonts");
    // The setting is split on ';'. The empty piece between ";;" and the folder that does not exist
    // are both left out, so six folders come back.
    setUserPath("/Fonts", user1 + ";;" + g_env->home.path() + "/missing;" + user2);

    const QStringList expected = {docs, hidden, inApp, res, user1, user2};
    EXPECT_EQ(DV_System::instance()->getDirectoryList("fonts"), expected);

    // The user's font folders belong to "fonts" only.
    makeDir(appBase() + "resources/fonts/ttf");
    // Only the resources candidate exists for "fonts/ttf", and the user entries are not added even
    // though /Fonts is still set.
    EXPECT_EQ(DV_System::instance()->getDirectoryList("fonts/ttf"),
              QStringList({appBase() + "resources/fonts/ttf"}));
}

TEST(SearchPaths, ProgramFolderSkippedWhenItIsTheWorkingDirectory) {
    makeDir(appBase() + "patterns");
    makeDir(appBase() + "resources/patterns");
    // Created before the directory changes, so the original working directory is what gets
    // restored.
    CwdGuard guard;
    ASSERT_TRUE(QDir::setCurrent(g_env->app.path()));
    // Compare against the path as the system holds it (QDir::currentPath may resolve links).
    DV_System::instance()->appDir = QDir::currentPath();
    const QStringList dirs = DV_System::instance()->getDirectoryList("patterns");
    // Restored before the checks, so a failing check still leaves later tests searching the shared
    // program folder.
    DV_System::instance()->appDir = g_env->app.path();
    // The plain program folder is dropped when it equals the working directory, yet its resources
    // subfolder is still searched.
    EXPECT_FALSE(dirs.contains(QDir::currentPath() + "/patterns"));
    EXPECT_TRUE(dirs.contains(QDir::currentPath() + "/resources/patterns"));
}

// Although app/plugins exists, only app/resources/plugins is listed.
TEST(SearchPaths, PluginsNeverSearchedInProgramFolder) {
    makeDir(appBase() + "plugins");
    makeDir(appBase() + "resources/plugins");
    EXPECT_EQ(DV_System::instance()->getDirectoryList("plugins"),
              QStringList({appBase() + "resources/plugins"}));
}

// The /Translations setting is added for "po" and "pofiles" but not for "qm".
TEST(SearchPaths, TranslationSettingServesPoNotQm) {
    const QString extra = makeDir(g_env->home.path() + "/mytranslations");
    makeDir(appBase() + "qm");
    setUserPath("/Translations", extra);
    EXPECT_FALSE(DV_System::instance()->getDirectoryList("qm").contains(extra));
    EXPECT_TRUE(DV_System::instance()->getDirectoryList("po").contains(extra));
    EXPECT_TRUE(DV_System::instance()->getDirectoryList("pofiles").contains(extra));
    // Cleared so later tests see no extra translation folder.
    setUserPath("/Translations", "");
}

// One row: label names the test, key is the /Paths entry, sub is the subdirectory asked for, and
// used says whether the entry's folder should appear.
struct PrefixCase {
    const char* label;
    const char* key;
    const char* sub;
    bool used;
};

class UserPathKeys : public ::testing::TestWithParam<PrefixCase> {};

// Each case writes only its own key and clears it afterwards, so the cases never see each other's
// folders.
TEST_P(UserPathKeys, KeyChosenBySubdirectory) {
    const PrefixCase& c = GetParam();
    const QString extra = makeDir(g_env->home.path() + "/extra_" + c.label);
    setUserPath(c.key, extra);
    EXPECT_EQ(DV_System::instance()->getDirectoryList(c.sub).contains(extra), c.used);
    setUserPath(c.key, "");
}

// Matching is exact for fonts and patterns and a prefix for scripts, so "scripts/lua" still gets
// /Scripts. It is case-sensitive, so "Library" does not pick up /Library.
const PrefixCase kPrefixCases[] = {
    {"FontsExact", "/Fonts", "fonts", true},
    {"FontsNotPrefix", "/Fonts", "fontsx", false},
    {"PatternsExact", "/Patterns", "patterns", true},
    {"PatternsNotPrefix", "/Patterns", "patterns/sub", false},
    {"ScriptsPrefix", "/Scripts", "scripts/lua", true},
    {"LibraryPrefix", "/Library", "library", true},
    {"LibraryCaseSensitive", "/Library", "Library", false},
};

// Names each instance by its label, so a failure shows a name such as
// Keys/UserPathKeys.KeyChosenBySubdirectory/FontsNotPrefix.
INSTANTIATE_TEST_SUITE_P(Keys, UserPathKeys, ::testing::ValuesIn(kPrefixCases),
                         [](const auto& info) { return std::string(info.param.label); });

// On Windows the subdirectory arrives as "fonts\dotmatrixfonts" and must still find the folder
// under resources. On other platforms the call is the same as one with slashes.
TEST(SearchPaths, NativeSeparatorsOfSubdirectoryBecomeSlashes) {
    const QString dir = makeDir(appBase() + "resources/fonts/dotmatrixfonts");
    EXPECT_TRUE(DV_System::instance()
                    ->getDirectoryList(QDir::toNativeSeparators("fonts/dotmatrixfonts"))
                    .contains(dir));
}

// app/fonts comes before app/resources/fonts in the search order, so its matches come first.
// Within it "A.SHX" sorts before "b.shx", the extension match ignores case and c.ttf is left out.
// The same name in the second folder is kept as its own entry.
TEST(FileList, CaseInsensitiveExtensionSortedPerDirectoryGroupedBySearchOrder) {
    const QString first = makeDir(appBase() + "fonts");
    const QString second = makeDir(appBase() + "resources/fonts");
    touch(first + "/b.shx");
    touch(first + "/A.SHX");
    touch(first + "/c.ttf");
    touch(second + "/A.SHX");
    // Clears the user font folders left by the first test, which would otherwise join the search.
    setUserPath("/Fonts", "");
    const QStringList files = DV_System::instance()->getFileList("fonts", "shx");
    const QStringList expected = {first + "/A.SHX", first + "/b.shx", second + "/A.SHX"};
    EXPECT_EQ(files, expected);
}

// "multi.part.ttc" gives "multi" because the base name ends at the first dot. The result is
// sorted.
TEST(FileList, BaseNamesStopAtFirstDot) {
    const QString dir = makeDir(appBase() + "resources/fonts/ttf");
    touch(dir + "/simsun.ttc");
    touch(dir + "/multi.part.ttc");
    EXPECT_EQ(DV_System::instance()->getFileBaseNames("fonts/ttf", "ttc"),
              QStringList({"multi", "simsun"}));
}

// getFileList is expected to leave the store with no current group, even one the caller had
// opened.
TEST(FileList, LeavesTheSettingsStoreWithoutGroup) {
    DV_SettingsStore::instance()->beginGroup("/Appearance");
    DV_System::instance()->getFileList("fonts", "shx");
    EXPECT_TRUE(DV_SettingsStore::instance()->group().isEmpty());
}

TEST(FileList, NoDirectoriesGivesEmptyList) {
    EXPECT_TRUE(DV_System::instance()->getFileList("nothing-here", "xyz").isEmpty());
}

// The relative path is made below the home directory with all intermediate folders. Calling again
// on an existing folder still returns true.
TEST(HomeDirectory, CreatesRelativePathBelowHome) {
    EXPECT_TRUE(DV_System::createHomeDirectory("thumbs/a/b"));
    EXPECT_TRUE(QFileInfo(QDir::homePath() + "/thumbs/a/b").isDir());
    EXPECT_TRUE(DV_System::createHomeDirectory("thumbs/a/b"));  // existing is fine
}

// A plain file standing in the path makes both helpers fail. An empty path is refused too.
TEST(HomeDirectory, ReportsFailure) {
    const QString blocker = g_env->home.path() + "/afile";
    touch(blocker);
    EXPECT_FALSE(DV_System::createHomeDirectory(blocker + "/sub"));
    EXPECT_FALSE(DV_System::createPaths(blocker + "/sub"));
    EXPECT_FALSE(DV_System::createHomeDirectory(""));
}

// The folder must exist after the call and lie inside the temporary home set up for the run.
TEST(AppDataLocation, ExistsAfterwards) {
    const QString path = DV_System::appDataLocation();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(path.startsWith(QDir::homePath()));
}

// Lookup takes the last entry of a name: markstart is added as 3,1 and then as 7,2, and reads back
// 7,2. A name with no entry leaves port and mode as the caller set them (42 and 43). The copy
// still holds all three entries in the order they were added.
TEST(IoRoles, LastEntryOfANameWinsAndMissingLeavesOutputs) {
    {
        // Holding the role mutex makes the clear and the three adds one step for any other thread
        // using the roles.
        std::lock_guard<std::recursive_mutex> lock(DV_System::ioRoleMutex());
        DV_System::ioRoles().clear();
        DV_System::addIoRole("markstart", 3, 1);
        DV_System::addIoRole("redlight", 5, 0);
        DV_System::addIORole("markstart", 7, 2);
    }
    int port = -1, mode = -1;
    DV_System::ioRoleByName("markstart", port, mode);
    EXPECT_EQ(port, 7);
    EXPECT_EQ(mode, 2);
    port = 42;
    mode = 43;
    DV_System::ioRoleByName("safedoor", port, mode);
    EXPECT_EQ(port, 42);
    EXPECT_EQ(mode, 43);
    const QList<DV_System::IoRoleAssignment> copy = DV_System::ioRolesCopy();
    ASSERT_EQ(copy.size(), 3);
    EXPECT_EQ(copy.at(1).role, "redlight");
    EXPECT_EQ(copy.at(1).port, 5);
}

struct IntOrderCase {
    const char* label;
    const char* a;
    const char* b;
    bool less;
};

class LessByIntValue : public ::testing::TestWithParam<IntOrderCase> {};

TEST_P(LessByIntValue, ComparesNumbers) {
    EXPECT_EQ(lessByIntValue(GetParam().a, GetParam().b), GetParam().less);
}

// Text parses as 0, so "abc" is below "1" and above "-1". Two texts are both 0, so neither is
// less. The pair "9" and "28" shows that numbers, not characters, are compared.
const IntOrderCase kIntOrderCases[] = {
    {"NumericNotTextual", "9", "28", true},
    {"Reverse", "28", "9", false},
    {"Equal", "5", "5", false},
    {"TextCountsAsZero", "abc", "1", true},
    {"NegativeBelowText", "-1", "abc", true},
    {"BothText", "x", "y", false},
};

INSTANTIATE_TEST_SUITE_P(Pairs, LessByIntValue, ::testing::ValuesIn(kIntOrderCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Returns fixed screen coordinates whatever the input, so the test controls exactly what
// toScreenPoint rounds.
struct FakeView {
    double sx;
    double sy;
    double graphToScreenX(double) const { return sx; }
    double graphToScreenY(double) const { return sy; }
};

// Supplies the painter offset that toScreenPoint adds.
struct FakePainter {
    double ox;
    double oy;
    double offsetX() const { return ox; }
    double offsetY() const { return oy; }
};

TEST(ToScreenPoint, RoundsHalvesToEvenAndAddsOffsetFirst) {
    const FakeView view{2.5, -3.5};
    const FakePainter none{0, 0};
    const FakePainter shifted{1, 0};
    const QPointF p(10.25, 20.75);
    EXPECT_EQ(toScreenPoint(p, &none, static_cast<const FakeView*>(nullptr)), p);
    EXPECT_EQ(toScreenPoint(p, static_cast<const FakePainter*>(nullptr), &view), p);
    EXPECT_EQ(toScreenPoint(p, &none, &view), QPointF(2, -4));
    EXPECT_EQ(toScreenPoint(p, &shifted, &view), QPointF(4, -4));
    EXPECT_EQ(toScreenPoint(10.25, 20.75, &shifted, &view), QPoint(4, -4));
    EXPECT_EQ(toScreenPoint(2.5, 3.5, &none, static_cast<const FakeView*>(nullptr)), QPoint(2, 4));
}

// The destination's parent folder copydst does not exist yet, so the copy must create it.
TEST(CopyDirectory, CopiesTreeAndHonoursOverwrite) {
    const QString src = makeDir(g_env->home.path() + "/copysrc");
    makeDir(src + "/sub/deeper");
    touch(src + "/top.txt");
    touch(src + "/sub/deeper/leaf.txt");
    const QString dst = g_env->home.path() + "/copydst/new";
    ASSERT_TRUE(copyDirectory(src, dst, false));
    EXPECT_TRUE(QFileInfo::exists(dst + "/top.txt"));
    EXPECT_TRUE(QFileInfo::exists(dst + "/sub/deeper/leaf.txt"));

    // A second copy without overwrite fails on the existing file, with overwrite it succeeds.
    EXPECT_FALSE(copyDirectory(src, dst, false));
    EXPECT_TRUE(copyDirectory(src, dst, true));

    // A missing source is a failure, not an empty success.
    EXPECT_FALSE(copyDirectory(g_env->home.path() + "/no-such-source", dst + "2", false));
}

// The link "self" points back at the source. It is copied as a link rather than followed, so the
// copy comes to an end.
TEST(CopyDirectory, LinkToParentDoesNotRecurseForever) {
    const QString src = makeDir(g_env->home.path() + "/loopsrc");
    touch(src + "/f.txt");
    ASSERT_TRUE(QFile::link(src, src + "/self"));
    const QString dst = g_env->home.path() + "/loopdst";
    EXPECT_TRUE(copyDirectory(src, dst, false));
    EXPECT_TRUE(QFileInfo(dst + "/self").isSymLink());
}

// With capacity 4 only "abcd" is written. With capacity 8 and a two-letter text only two bytes
// change. No terminator is written in either case.
TEST(ToAnsiCodePage, WritesAtMostCapacityWithoutTerminator) {
    char buffer[8];
    memset(buffer, '#', sizeof buffer);
    toAnsiCodePage(buffer, L"abcdef", 4);
    EXPECT_EQ(std::string(buffer, 8), "abcd####");
    memset(buffer, '#', sizeof buffer);
    toAnsiCodePage(buffer, L"ab", 8);
    EXPECT_EQ(std::string(buffer, 8), "ab######");
}

// Every system font folder listed must exist and appear once. The Windows folder is built from the
// drive letter in upper case, and a non-letter gives an empty string.
TEST(FontDirs, SystemFoldersExistOnceEachAndWindowsNameOnlyForLetters) {
    const QStringList dirs = FontDirs::systemFontDirectories();
    for (const QString& d : dirs) {
        EXPECT_TRUE(QFileInfo(d).isDir()) << d.toStdString();
        EXPECT_EQ(dirs.count(d), 1) << d.toStdString();
    }
    EXPECT_EQ(FontDirs::windowsFontFolder('c'), "C:/Windows/Fonts");
    EXPECT_EQ(FontDirs::windowsFontFolder('H'), "H:/Windows/Fonts");
    EXPECT_TRUE(FontDirs::windowsFontFolder('1').isEmpty());
}

}  // namespace
