// The program's hooks for a text's variable fields: keyboard entry through the UI manager's
// dialog, the waiting window's titles, and channel requests that find no channel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_textsourcehooks.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_system.h"

namespace {

// Registered for this file only. SetUp writes an ini with log/console set to 0 into a temporary
// folder, initialises the system on that folder, and installs the text-source hooks that every
// test compares against.
class Env : public ::testing::Environment {
public:
    void SetUp() override {
        app = qApp;
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        hooks = DW_TextSourceHooks::install();
    }
    QTemporaryDir dir;
    QApplication* app = nullptr;
    DW_TextSourceHooks* hooks = nullptr;
};
// Made during static initialisation; env is kept so the tests can reach the installed hooks.
Env* env = static_cast<Env*>(vx_test::AddFileEnvironment(__FILE__, new Env));

TEST(TextSourceHooks, InstalledOnceForTheRun) {
    EXPECT_EQ(DV_TextSources::hooks(), env->hooks);
    // A second install hands back the object already installed instead of making another.
    EXPECT_EQ(DW_TextSourceHooks::install(), env->hooks);
    // The user-name part keeps its fixed text.
    EXPECT_EQ(DV_TextSources::hooks()->operatorName(), "admin");
}

TEST(TextSourceHooks, KeyboardEntryWithoutAWindowEndsAtOnce) {
    ASSERT_EQ(DW_CanvasManager::instance()->getMainWindow(), nullptr);
    QElapsedTimer t;
    t.start();
    // With no main window the wait returns an empty string at once; the 2 s bound shows it did not
    // sit out its 5000 ms limit.
    EXPECT_EQ(DV_TextSources::waitForKeyboardText(3, 5000, [] { return true; }), QString());
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(TextSourceHooks, ChannelRequestWithoutAChannelIsEmpty) {
    // Each channel is asked with a 50 ms limit and no caller object; none is set up, so every
    // answer is empty.
    for (int channel : {0, 1, 2})
        EXPECT_TRUE(env->hooks->requestOverDefaultChannel(channel, "?", 50, nullptr).isEmpty()) << channel;
}

TEST(TextSourceHooks, KeyboardEntryAndWaitWindowGoThroughTheUiManager) {
    QMainWindow window;
    DW_CanvasManager::instance()->initMainWindow(nullptr, &window);
    DW_UIManager::instance()->initDialogs(&window);

    // The operator types while the field waits; the wait returns what was typed.
    QTimer::singleShot(50, [] {
        // Runs from the event loop 50 ms into the wait below, when the dialog is already shown;
        // endAllInputWaits ends the wait, which then returns the typed text.
        PW_KeyboardTextDialog* d = DW_UIManager::instance()->keyboardTextDialog();
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->isVisible());
        d->input()->setText("A7x");
        DV_TextSources::endAllInputWaits();
    });
    EXPECT_EQ(DV_TextSources::waitForKeyboardText(3, 5000, [] { return true; }), "A7x");
    EXPECT_FALSE(DW_UIManager::instance()->keyboardTextDialog()->isVisible());

    // One wait window serves both kinds; only its title changes between the network and
    // serial-port waits.
    env->hooks->showWaitWindow(DV_TextSourceHooks::WaitNetwork);
    PW_DlgWorking* w = DW_UIManager::instance()->serialNetWaitDialog();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Waiting for network data..");
    env->hooks->showWaitWindow(DV_TextSourceHooks::WaitSerialPort);
    EXPECT_EQ(w->windowTitle(), "Waiting for serialport data");
    env->hooks->hideWaitWindow();
    EXPECT_FALSE(w->isVisible());
}

} // namespace
