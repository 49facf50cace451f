// The UI manager's settings, user and branding dialogs: the start-up logon reaching the canvas
// manager, logon and logout, the shortcut editor on the real action map, resource management,
// the about box and the branding dialog.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "ui/settings/pw_dlgabout.h"
#include "ui/settings/pw_dlgresourcemgr.h"
#include "ui/settings/pw_dlgshortcut.h"
#include "ui/settings/pw_dlgusermgr.h"
#include "ui/settings/pw_manufacturerconfig.h"

namespace {

// Every dialog the runner receives is handed to this function. While it is empty, each dialog is
// rejected.
std::function<int(QDialog*)> g_answer;

class SettingsEnv : public ::testing::Environment {
public:
    // Set up once for this file. It writes an ini with user management on and auto logon at user
    // mode 1, then initialises the system and the settings store and routes dialogs through
    // g_answer. Finally it creates the main window with the actions the UI manager uses, before
    // initDialogs.
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        app = qApp;
        ASSERT_TRUE(dir.isValid());
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        // Roles enforced, the engineer restored at start-up.
        ini.setValue("usermgr/enable", "1");
        ini.setValue("usermgr/auto_logon", "1");
        ini.setValue("usermgr/user_mode", "1");
        // The ini has to be on disk before DV_System::init reads that folder.
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.5.8.9", "VX-CAD", dir.path()));
        DV_SettingsStore::instance()->init(
            "VX-CAD-test", QString("shell-settings-%1").arg(QCoreApplication::applicationPid()));
        DV_SettingsStore::instance()->clearAll();
        DV_SettingsStore::saveAllowed = true;
        NQ_DialogRunner::setRunner(
            [](QDialog* d) { return g_answer ? g_answer(d) : int(QDialog::Rejected); });
        window = new QMainWindow();
        DW_CanvasManager* cm = DW_CanvasManager::instance();
        for (const char* name : {"UserMgr", "ManufacturerConfig", "FileNew"})
            cm->setAction(name, new QAction(name, window));
        DW_UIManager::instance()->initDialogs(window);
    }
    void TearDown() override {
        DV_SettingsStore::instance()->clearAll();
        // The run's own settings file goes too.
        QFile::remove(
            QSettings(QSettings::NativeFormat, QSettings::UserScope, "VX-CAD-test",
                      QString("%1-%2").arg("shell-settings").arg(QCoreApplication::applicationPid()))
                .fileName());
    }
    QTemporaryDir dir;
    QApplication* app = nullptr;
    QMainWindow* window = nullptr;
};
SettingsEnv* env = static_cast<SettingsEnv*>(vx_test::AddFileEnvironment(__FILE__, new SettingsEnv));

DV_System* sys() {
    return DV_System::instance();
}
DW_UIManager* ui() {
    return DW_UIManager::instance();
}
DW_CanvasManager* cm() {
    return DW_CanvasManager::instance();
}

// Installs an answer for its scope, and its destructor clears it so later dialogs are rejected
// again.
struct Answer {
    explicit Answer(std::function<int(QDialog*)> f) { g_answer = std::move(f); }
    ~Answer() { g_answer = nullptr; }
};

TEST(SettingsUiManager, StartupLogonReachesTheCanvasManager) {
    ASSERT_NE(ui()->userMgrDialog(), nullptr);
    ASSERT_NE(ui()->aboutDialog(), nullptr);
    ASSERT_NE(ui()->resourceMgrDialog(), nullptr);
    // The auto logon restored level 1: UserMgr reads "engineer", and ManufacturerConfig stays
    // hidden.
    EXPECT_EQ(sys()->userLevel, 1);
    EXPECT_EQ(cm()->getAction("UserMgr")->iconText(), "engineer");
    EXPECT_FALSE(cm()->getAction("ManufacturerConfig")->isVisible());
    EXPECT_TRUE(ui()->userMgrDialog()->isModal());
    EXPECT_FALSE(ui()->aboutDialog()->isVisible());
}

TEST(SettingsUiManager, LogoutThenLogonAsAdministrator) {
    sys()->userLevel = 1;
    {
        // From level 1, logonOrLogout logs out once the question is answered Ok. The level becomes
        // 0, user_mode is stored as "0" and the action reads "Logon".
        Answer a([](QDialog*) { return int(QMessageBox::Ok); });
        ui()->logonOrLogout();
    }
    EXPECT_EQ(sys()->userLevel, 0);
    EXPECT_EQ(sys()->getLaserParam("usermgr", "user_mode"), "0");
    EXPECT_EQ(cm()->getAction("UserMgr")->iconText(), "Logon");

    int runs = 0;
    {
        // The second call logs on. The answer fills the logon dialog for the administrators role
        // and clicks logon, while any other dialog gets Ok.
        Answer a([&](QDialog* d) {
            auto* logon = qobject_cast<PW_DlgUserMgr*>(d);
            if (!logon)
                return int(QMessageBox::Ok);
            ++runs;
            logon->rb_administrators->setChecked(true);
            logon->le_pwd->setText("520137");
            logon->pb_logon->click();
            // The dialog's own result, set by the logon click, is passed back as the runner's
            // answer.
            return logon->result();
        });
        ui()->logonOrLogout();
    }
    EXPECT_EQ(runs, 1);
    // The administrators role is level 2 and is stored as user_mode "2".
    EXPECT_EQ(sys()->userLevel, 2);
    EXPECT_EQ(sys()->getLaserParam("usermgr", "user_mode"), "2");
    EXPECT_EQ(cm()->getAction("UserMgr")->iconText(), "administrators");
}

TEST(SettingsUiManager, ShortcutEditorChangesTheActionMap) {
    int runs = 0;
    // The answer drives the shortcut dialog: it selects FileNew, sends Ctrl+Shift+N to the focused
    // scan field, applies the key and cancels. The applied key must survive the Rejected result.
    Answer a([&](QDialog* d) {
        auto* dlg = qobject_cast<PW_DlgShortcut*>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        ++runs;
        EXPECT_TRUE(dlg->isEnabled());
        dlg->show();
        QApplication::setActiveWindow(dlg);
        QTreeWidgetItem* file = dlg->treeWidget->topLevelItem(0);
        dlg->treeWidget->setCurrentItem(file->child(0)); // FileNew
        dlg->slotTreeWidgetItemActived(dlg->treeWidget->currentIndex());
        dlg->lineEdit_scan->setFocus();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::sendEvent(dlg, &key);
        dlg->toolButton_apply->click();
        dlg->cancel();
        return int(QDialog::Rejected);
    });
    sys()->userLevel = 1;
    ui()->showShortcutDlg();
    // At level 1 the editor is refused before any dialog runs.
    EXPECT_EQ(runs, 0); // below level 2 it is refused
    sys()->userLevel = 2;
    ui()->showShortcutDlg();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(cm()->getAction("FileNew")->shortcut(), QKeySequence("Ctrl+Shift+N"));
    // The applied key works across the whole application and is stored under shortcut/FileNew.
    EXPECT_EQ(cm()->getAction("FileNew")->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_EQ(sys()->getLaserParam("shortcut", "FileNew"), "Ctrl+Shift+N");
    // Start-up applies the stored key again.
    cm()->getAction("FileNew")->setShortcut(QKeySequence());
    // Once the action's key is cleared, applyShortcuts restores it from the stored parameter.
    ui()->applyShortcuts();
    EXPECT_EQ(cm()->getAction("FileNew")->shortcut(), QKeySequence("Ctrl+Shift+N"));
}

TEST(SettingsUiManager, ResourceManagementStoresOnlyWhenAccepted) {
    PW_DlgResourceMgr* dlg = ui()->resourceMgrDialog();
    int answer = QDialog::Rejected;
    Answer a([&](QDialog* d) {
        // The answer sets the autosave time to 23 on the resource dialog. The value is stored only
        // in runs that return Accepted.
        if (d == dlg)
            dlg->sb_autosavedoctime->setValue(23);
        return answer;
    });
    sys()->userLevel = 1;
    // Level 1 is refused. At level 2 a rejected dialog also returns false, and the stored time
    // stays at the default 5.
    EXPECT_FALSE(cm()->onResourceMgr());
    sys()->userLevel = 2;
    EXPECT_FALSE(cm()->onResourceMgr());
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/Appearance");
    EXPECT_EQ(store->readNumEntry("/AutoSaveTime", 5), 5);
    store->endGroup();
    answer = QDialog::Accepted;
    EXPECT_TRUE(cm()->onResourceMgr());
    store->beginGroup("/Appearance");
    EXPECT_EQ(store->readNumEntry("/AutoSaveTime", 5), 23);
    store->endGroup();
    // The user font page is page 5 of the dialog's stack.
    EXPECT_TRUE(ui()->showUserFontPage());
    EXPECT_EQ(dlg->stackedWidget->currentIndex(), 5);
}

TEST(SettingsUiManager, AboutBoxAndBranding) {
    ui()->showAboutDlg(true);
    EXPECT_TRUE(ui()->aboutDialog()->isVisible());
    // The label joins the product name, " v" and the version given to DV_System::init.
    EXPECT_EQ(ui()->aboutDialog()->lb_swversion->text(), "VX-CAD v1.5.8.9");
    ui()->showAboutDlg(false);
    EXPECT_FALSE(ui()->aboutDialog()->isVisible());

    QString title;
    Answer a([&](QDialog* d) {
        if (qobject_cast<PW_ManufacturerConfig*>(d))
            title = d->windowTitle();
        return int(QDialog::Rejected);
    });
    // The branding dialog also goes through the runner, and its title must read "Manufacturer".
    cm()->slotManufacturerConfig();
    EXPECT_EQ(title, "Manufacturer");
}

} // namespace
