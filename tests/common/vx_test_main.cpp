// The main of every test program. Before anything else it gives the process folders of its own
// (HOME, XDG config, data, cache and runtime folders, TMPDIR), so QSettings, the settings store
// and temporary files never meet those of the user or of a test running beside it; then it makes
// the Qt application the folder needs (VX_TEST_APP: 0 none, 1 core, 2 GUI, 3 widgets).

#include "vx_test.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#if VX_TEST_APP == 1
#include <QCoreApplication>
#elif VX_TEST_APP == 2
#include <QGuiApplication>
#elif VX_TEST_APP == 3
#include <QApplication>
#endif

namespace vx_test {

namespace {

std::string& rootPath() {
    static std::string path;
    return path;
}

void removeRoot() {
    std::error_code ignored;
    if (!rootPath().empty())
        std::filesystem::remove_all(rootPath(), ignored);
}

// Private folders for this process; the environment is read by Qt and fontconfig when first
// needed, so this runs before the application object exists.
bool makePrivateFolders() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vx-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return false;
    rootPath() = buf.data();
    // Registered first, so it runs after the singletons made during the tests have written
    // their last settings.
    std::atexit(removeRoot);
    const struct {
        const char* var;
        const char* sub;
    } folders[] = {{"HOME", "home"},          {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                   {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "run"},    {"TMPDIR", "tmp"}};
    for (const auto& f : folders) {
        const std::string path = rootPath() + "/" + f.sub;
        std::error_code ec;
        std::filesystem::create_directory(path, ec);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        setenv(f.var, path.c_str(), 1);
    }
    return true;
}

struct FileEnvironment {
    const char* file;
    ::testing::Environment* env;
    bool setUp = false;
};

std::vector<FileEnvironment>& fileEnvironments() {
    static std::vector<FileEnvironment> list;
    return list;
}

void setUpFor(const ::testing::TestInfo& info) {
    for (FileEnvironment& f : fileEnvironments()) {
        if (!f.setUp && info.file() && std::strcmp(info.file(), f.file) == 0) {
            f.setUp = true;
            f.env->SetUp();
        }
    }
}

// Sets up a file's environments before the first of its tests, and before the suite set-up
// (SetUpTestSuite) of a suite that holds one of them.
class FileEnvironmentStarter : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite& suite) override {
        for (int i = 0; i < suite.total_test_count(); ++i)
            if (suite.GetTestInfo(i)->should_run())
                setUpFor(*suite.GetTestInfo(i));
    }
    void OnTestStart(const ::testing::TestInfo& info) override { setUpFor(info); }
};

// Tears the file environments down in reverse order after the last test, like GoogleTest's own.
class FileEnvironmentEnder : public ::testing::Environment {
    void TearDown() override {
        auto& list = fileEnvironments();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->setUp)
                it->env->TearDown();
    }
};

} // namespace

::testing::Environment* AddFileEnvironment(const char* file, ::testing::Environment* env) {
    fileEnvironments().push_back({file, env});
    return env;
}

const char* privateRoot() {
    return rootPath().c_str();
}

} // namespace vx_test

int main(int argc, char** argv) {
    if (!vx_test::makePrivateFolders()) {
        std::fprintf(stderr, "cannot make the private test folders\n");
        return 1;
    }
    // Device libraries probe only the adapters a test names (a rig's wire), never the machine's
    // own network, and the motion library's shared area is the process's own.
    setenv("VXLIB_ADAPTER", "vxtest-no-adapter", 0);
    setenv("AXCTL_NET_ADAPTER", "vxtest-no-adapter", 0);
    setenv("AXCTL_NET_SHM", ("/vxtest-" + std::to_string(getpid())).c_str(), 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new vx_test::FileEnvironmentStarter);
    ::testing::AddGlobalTestEnvironment(new vx_test::FileEnvironmentEnder);
#if VX_TEST_APP >= 2
    // GUI tests run offscreen unless the caller chose a platform.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    // Never deleted, like the program's own application: singletons may outlive main.
    static int qtArgc = argc;
#if VX_TEST_APP == 1
    new QCoreApplication(qtArgc, argv);
#elif VX_TEST_APP == 2
    new QGuiApplication(qtArgc, argv);
#elif VX_TEST_APP == 3
    new QApplication(qtArgc, argv);
#else
    (void)qtArgc;
#endif
    return RUN_ALL_TESTS();
}
