// The UI manager's service dialogs: laser settings, command parsing, mark records and the
// autofocus window open at their user levels; a remark without a board is refused visibly.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "marking/control/dw_controlcardmanager.h"

namespace {

// Class names of every dialog the runner was handed; cleared before each check.
QStringList ran;
// What the runner returns for every dialog, so a test can accept or reject without anyone
// clicking; tests set it back to Rejected.
int answer = QDialog::Rejected;

class Env : public ::testing::Environment {
public:
    // The runner is installed once for the whole file, before any test, so every dialog opened
    // through it is recorded and answered instead of shown. The main window must exist before the
    // canvas manager and the UI manager set up their dialogs on it.
    void SetUp() override {
        app = qApp;
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        NQ_DialogRunner::setRunner([](QDialog* d) {
            ran << d->metaObject()->className();
            return answer;
        });
        window = new QMainWindow();
        DW_CanvasManager::instance()->initMainWindow(nullptr, window);
        DW_UIManager::instance()->initDialogs(window);
    }
    QTemporaryDir dir;
    QApplication* app = nullptr;
    QMainWindow* window = nullptr;
};
Env* env = static_cast<Env*>(vx_test::AddFileEnvironment(__FILE__, new Env));

void setLevel(int level) {
    DV_System::instance()->userLevel = level;
}

// A dialog runs only from its minimum level upward: the laser settings need level 2 and command
// parsing needs level 1, each checked at levels 0 to 3.
TEST(ServiceDialogs, EachOpensFromItsUserLevel) {
    DW_UIManager* ui = DW_UIManager::instance();
    struct Case {
        const char* dialog;
        std::function<void()> open;
        int minLevel;
    } cases[] = {
        {"PW_DlgLaserConfig", [ui] { ui->showLaserConfigDlg(); }, 2},
        {"PW_CommandParseDialog", [ui] { ui->showCommandParseDlg(); }, 1},
    };
    answer = QDialog::Rejected;
    for (const Case& c : cases) {
        for (int level = 0; level <= 3; ++level) {
            setLevel(level);
            ran.clear();
            c.open();
            EXPECT_EQ(ran.contains(c.dialog), level >= c.minLevel) << c.dialog << " at level " << level;
        }
    }
}

// With the laserconfig group removed and the dialog accepted at level 2, enablemsgalert and
// power100 are written back with values; the answer goes back to Rejected for the tests after this
// one.
TEST(ServiceDialogs, AcceptedLaserSettingsAreStored) {
    DV_System* sys = DV_System::instance();
    sys->removeLaserParam("laserconfig");
    setLevel(2);
    answer = QDialog::Accepted;
    DW_UIManager::instance()->showLaserConfigDlg();
    answer = QDialog::Rejected;
    EXPECT_FALSE(sys->getLaserParam("laserconfig", "enablemsgalert").isEmpty());
    EXPECT_FALSE(sys->getLaserParam("laserconfig", "power100").isEmpty());
}

// The mark record dialog runs at level 0 and at level 2, but it is enabled only at level 2. After
// the document is forgotten, content that was never marked is not reported as recorded.
TEST(ServiceDialogs, MarkRecordsGreyedBelowEngineer) {
    DV_Graphic doc;
    doc.newDocument();
    for (int level : {0, 2}) {
        setLevel(level);
        ran.clear();
        DW_UIManager::instance()->showMarkRecordMgr(&doc);
        ASSERT_EQ(ran, QStringList{"PW_DlgMarkRecordMgr"});
        EXPECT_EQ(DW_UIManager::instance()->markRecordDialog()->isEnabled(), level >= 2);
    }
    DW_UIManager::instance()->forgetMarkRecordDocument(&doc);
    EXPECT_FALSE(DW_UIManager::instance()->isMarkContentRecorded("never marked"));
}

// With the AutoFocus group removed the start flag is absent, so the window does not open.
TEST(ServiceDialogs, AutofocusOnlyWhenItsStartFlagIsSet) {
    DV_System::instance()->removeLaserParam("AutoFocus");
    EXPECT_FALSE(DW_UIManager::instance()->openAutoFocusIfEnabled());
}

// Remarking a name the new document has no entity for starts no mark and shows no working dialog.
TEST(ServiceDialogs, RemarkOfANameNoEntityHasMarksNothing) {
    DV_Graphic doc;
    doc.newDocument();
    DW_ControlcardManager::Instance()->remarkSingleRecord(&doc, "SN", "0001");
    EXPECT_FALSE(DW_ControlcardManager::Instance()->isMarkRunning());
    EXPECT_FALSE(DW_UIManager::instance()->isWorkingDlgVisible());
}

} // namespace
