// The UI manager: start-up mode choice, shortcuts, user-level checks, the running dialog, mark
// offsets and the copy of the dialogs that marking threads read.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>

#include <thread>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/sdk/dw_vxcadsdk.h"
#include "app/shell/uimanager/dw_shellmarkinghost.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_mtext.h"
#include "marking/control/dw_controlcardmanager.h"
#include "datalinks/projectcoding/page/projectcodingconfig.h"
#include "production/bigarea/bigareamarkconfig.h"

namespace {

// Shared set-up for this file: an initialised system, a main window holding the manager's dialogs,
// and the panel that the mark tests read and change.
class Env : public ::testing::Environment {
public:
    void SetUp() override {
        app = qApp;
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        // Every dialog the code runs answers Rejected at once, so no modal loop blocks a test;
        // tests that change the runner put this one back.
        NQ_DialogRunner::setRunner([](QDialog*) { return int(QDialog::Rejected); });
        window = new QMainWindow();
        ui = DW_UIManager::instance();
        ui->initDialogs(window);
        // The panel is a child of the window and is handed to the manager, whose mark state tests
        // below read its checkbox and target fields.
        panel = new PW_JiagongWidget(window);
        ui->setJiagongWidget(panel);
    }
    QTemporaryDir dir;
    QApplication* app = nullptr;
    QMainWindow* window = nullptr;
    DW_UIManager* ui = nullptr;
    PW_JiagongWidget* panel = nullptr;
};
// Kept as Env* so tests reach the window, manager and panel directly.
Env* env = static_cast<Env*>(vx_test::AddFileEnvironment(__FILE__, new Env));

DV_System* sys() {
    return DV_System::instance();
}

// Removes every mode group and each named module's group, so each case starts with no mode
// enabled.
void clearModes() {
    for (const char* g :
         {"docmentsmark", "axisstitchmark", "axisentitysmark", "axistwostitchmark", "bigarea", "AutoFocus"})
        sys()->removeLaserParam(g);
    for (int id = 0; id < AppModuleInfo::moduleCount; ++id)
        if (!AppModuleInfo::fromId(id).appName.isEmpty())
            sys()->removeLaserParam(AppModuleInfo::fromId(id).appName);
}

TEST(UiManager, StartupModeFirstEnabledWins) {
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> enables; // group, value of "enable"
        DW_UIManager::StartupMode expected;
    };
    const QString module6 = AppModuleInfo::fromId(6).appName;
    // Earlier groups win, so documents beats big area. A value of 2 does not enable documents, so
    // axis-entities wins the third case. Big area takes any positive value, and a module also
    // needs the predicate to report an enabled action.
    const Case cases[] = {
        {"nothing", {}, DW_UIManager::StartupNone},
        {"documents before big area",
         {{"docmentsmark", "1"}, {"bigarea", "1"}},
         DW_UIManager::StartupDocmentsMark},
        {"enable must be exactly 1",
         {{"docmentsmark", "2"}, {"axisentitysmark", "1"}},
         DW_UIManager::StartupAxisEntitysMark},
        {"two-axis stitching is not a start-up mode",
         {{"axistwostitchmark", "1"}},
         DW_UIManager::StartupNone},
        {"big area on any positive value", {{"bigarea", "2"}}, DW_UIManager::StartupBigarea},
        {"module with an enabled action", {{module6, "1"}}, DW_UIManager::StartupModule},
    };
    for (const Case& c : cases) {
        clearModes();
        // Straight into the store: the system's own writer switches the other modes off.
        for (const auto& e : c.enables)
            sys()->laserSettings()->setValue(e.first + "/enable", e.second);
        int moduleId = -1;
        const auto mode = DW_UIManager::startupModeFromSettings(
            &moduleId, [&](const QString& name) { return name == module6; });
        EXPECT_EQ(mode, c.expected) << c.name;
        if (mode == DW_UIManager::StartupModule)
            EXPECT_EQ(moduleId, 6);
    }
    clearModes();
    // Module 6 is enabled, but the predicate now reports no enabled action, and a null moduleId
    // pointer is passed.
    sys()->setLaserParam(module6, "enable", "1");
    EXPECT_EQ(DW_UIManager::startupModeFromSettings(nullptr, [](const QString&) { return false; }),
              DW_UIManager::StartupNone)
        << "a module without an enabled action is skipped";
    clearModes();
}

TEST(UiManager, ShortcutsReachNamedActionsOnly) {
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    auto* a = new QAction("zoom", env->window);
    // Only actions registered under a name can receive a stored shortcut.
    cm->setAction("ZoomIn", a);
    sys()->setLaserParam("shortcut", "ZoomIn", "Ctrl+Shift+Z");
    sys()->setLaserParam("shortcut", "NoSuchAction", "Ctrl+K");
    env->ui->applyShortcuts();
    EXPECT_EQ(a->shortcut(), QKeySequence("Ctrl+Shift+Z"));
    // Application-wide context, so the shortcut works in any window of the application.
    EXPECT_EQ(a->shortcutContext(), Qt::ApplicationShortcut);
    // An unknown name in the shortcut group creates no action.
    EXPECT_EQ(cm->getActionMap().value("NoSuchAction"), nullptr);
    // Drops the group so later tests start without stored shortcuts.
    sys()->removeLaserParam("shortcut");
}

TEST(UiManager, DialogsBelowTheUserLevelDoNotOpen) {
    PW_DlgPortConfig* port = env->ui->portConfigDialog();
    ASSERT_NE(port, nullptr);
    // Level 1 is below what the port dialog requires; level 2 opens it.
    sys()->userLevel = 1;
    env->ui->showPortConfigDlg();
    EXPECT_FALSE(port->isVisible());
    EXPECT_FALSE(env->ui->isPortConfigVisible());
    sys()->userLevel = 2;
    env->ui->showPortConfigDlg();
    EXPECT_TRUE(port->isVisible());
    EXPECT_TRUE(port->isEnabled());
    EXPECT_TRUE(env->ui->isPortConfigVisible());
    // Rejecting hides it, and the manager then reports it closed.
    port->reject();
    EXPECT_FALSE(env->ui->isPortConfigVisible());
    // Restored to 0 at the end, as the other tests here do.
    sys()->userLevel = 0;
}

TEST(UiManager, RunningDialogContentModes) {
    DW_UIManager* ui = env->ui;
    PW_DlgWorking* w = ui->workingDialog();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Running");
    // Opens the dialog in mode 1 with the content "busy".
    ui->showWorkingDlg("Running", 1, false, true, "busy");
    EXPECT_TRUE(ui->isWorkingDlgVisible());
    // Mode 3 changes the content and keeps the nudge controls hidden.
    ui->updateWorkingDlgContent(3, "batch 2");
    EXPECT_EQ(ui->workingDlgMode(), 3);
    EXPECT_EQ(w->content(), "batch 2");
    EXPECT_FALSE(w->nudgeControlsVisible());
    // An unknown mode 7 leaves the content as it was.
    ui->updateWorkingDlgContent(7, "ignored");
    EXPECT_EQ(w->content(), "batch 2");
    // Mode 0 clears the content whatever text is passed.
    ui->updateWorkingDlgContent(0, "x");
    EXPECT_EQ(ui->workingDlgMode(), 0);
    EXPECT_TRUE(w->content().isEmpty());
    // Accepting closes it, so later tests start with it hidden.
    ui->acceptWorkingDlg();
    EXPECT_FALSE(ui->isWorkingDlgVisible());
}

TEST(UiManager, StopClosesTheRunEvenWithThePortDialogOpen) {
    DW_UIManager* ui = env->ui;
    sys()->userLevel = 2;
    ui->showPortConfigDlg();
    // A run is shown on top of the open port dialog.
    ui->showWorkingDlg("Running", 0, true, false, QString());
    ASSERT_TRUE(ui->isPortConfigVisible());
    bool enabledAgain = false;
    auto c = QObject::connect(DW_CanvasManager::instance(), &DW_CanvasManager::windowsChanged,
                              [&](bool on) { enabledAgain = on; });
    // Stopping closes the run's dialog and emits windowsChanged(true), even though the port dialog
    // stays open.
    DW_CanvasManager::instance()->slotStopMark();
    EXPECT_FALSE(ui->isWorkingDlgVisible());
    EXPECT_TRUE(enabledAgain);
    // Disconnected because the lambda refers to locals of this test.
    QObject::disconnect(c);
    // With nothing running and the dialog hidden no signal is sent.
    enabledAgain = false;
    c = QObject::connect(DW_CanvasManager::instance(), &DW_CanvasManager::windowsChanged,
                         [&](bool) { enabledAgain = true; });
    // A second stop, with nothing running, emits nothing.
    DW_CanvasManager::instance()->slotStopMark();
    EXPECT_FALSE(enabledAgain);
    QObject::disconnect(c);
    // Closes the port dialog left open for this test.
    ui->portConfigDialog()->reject();
    sys()->userLevel = 0;
}

TEST(UiManager, MarkOffsetRotatesThenShifts) {
    // (1,0) turned 90 degrees becomes (0,1), and the shift by (1,0) then gives (1,1): rotation
    // comes first.
    const DV_Vector p = DW_UIManager::applyOffset(DV_Vector(1, 0), 1, 0, 90);
    EXPECT_NEAR(p.x, 1.0, 1e-9);
    EXPECT_NEAR(p.y, 1.0, 1e-9);
    EXPECT_TRUE(p.valid);
    // A zero offset and angle leave x and z as given.
    const DV_Vector q = DW_UIManager::applyOffset(DV_Vector(2, 3, 4), 0, 0, 0);
    EXPECT_EQ(q.x, 2);
    EXPECT_EQ(q.z, 4);
}

TEST(UiManager, SetMarkOffsetWithoutAngleKeepsTheAngle) {
    DW_UIManager* ui = env->ui;
    ui->setMarkOffset(1.5, -2, 30);
    // The -99999 angle stores the new x and y but leaves the stored angle and the snapshot at 30.
    ui->setMarkOffset(4, 5, -99999);
    EXPECT_EQ(sys()->getLaserParam("zazuziviz", "mark_offsetx"), "4");
    EXPECT_EQ(sys()->getLaserParam("zazuziviz", "mark_offsety"), "5");
    EXPECT_EQ(sys()->getLaserParam("zazuziviz", "mark_angle"), "30");
    EXPECT_EQ(ui->markSnapshot().angle, 30);
    // Zero offset so later tests start unshifted.
    ui->setMarkOffset(0, 0, 0);
}

TEST(UiManager, MarkingThreadsReadTheCopyNotTheWidgets) {
    DW_UIManager* ui = env->ui;
    // Setting the offset refreshes the copy with x 2.
    ui->setMarkOffset(2, 0, 0);
    // Widgets change after the run started; the run keeps the values it started with.
    env->ui->jiagongCanshuDialog()->findChild<QDoubleSpinBox*>("laseroffsetx")->setValue(50);
    env->panel->findChild<QCheckBox*>("cb_checkmark")->setChecked(true);
    DV_Vector moved;
    bool selectedOnly = true;
    MarkPanelState state;
    // Joined before any check, so the locals written in the thread are read only afterwards.
    std::thread t([&] {
        moved = ui->applyMarkOffset(DV_Vector(1, 1));
        selectedOnly = ui->isSelectedMarkOn();
        state = ui->getMarkPanelState();
    });
    t.join();
    // (1,1) shifted by the copied 2 gives x 3, not 51.
    EXPECT_NEAR(moved.x, 3.0, 1e-9);
    EXPECT_FALSE(selectedOnly);
    EXPECT_EQ(state.selectedMarkOnly, 0);
    EXPECT_TRUE(ui->isSelectedMarkOn()) << "the GUI thread reads the panel itself";
    // Taking a new copy picks up the widget's 50, so (0,0) moves to x 50.
    ui->takeMarkSnapshot();
    EXPECT_NEAR(ui->applyMarkOffset(DV_Vector(0, 0)).x, 50.0, 1e-9);
    // Restores the panel and the offset for later tests.
    env->panel->findChild<QCheckBox*>("cb_checkmark")->setChecked(false);
    ui->setMarkOffset(0, 0, 0);
}

TEST(UiManager, ProductionTargetStopsMarking) {
    DW_UIManager* ui = env->ui;
    struct Case {
        int target;
        int current;
        bool allowed;
    };
    // A record whose target is 0 leaves the target of the case before (10) on the strip.
    const Case cases[] = {{-1, 500, true}, {10, 9, true}, {10, 10, false}, {0, 9, true}, {0, 10, false}};
    for (const Case& c : cases) {
        MarkPanelState s;
        s.productionTarget = c.target;
        s.achievedCount = c.current;
        ui->setMarkPanelState(s);
        EXPECT_EQ(ui->checkMarkCondition(), c.allowed) << c.target << " " << c.current;
    }
    // Turning the target off shows "99999999" in the field, unticks the enable box and reads back
    // as -1.
    MarkPanelState off;
    off.productionTarget = -1;
    ui->setMarkPanelState(off);
    EXPECT_EQ(env->panel->findChild<QLineEdit*>("le_marktarget")->text(), "99999999");
    EXPECT_FALSE(env->panel->findChild<QCheckBox*>("cbox_makrtargetenable")->isChecked());
    EXPECT_EQ(ui->getMarkPanelState().productionTarget, -1);
}

TEST(UiManager, HiddenRedLightDialogIgnoresNudges) {
    sys()->setLaserParam("redlight", "offsetx", "1");
    // The dialog is not shown, so the nudge leaves offsetx at "1".
    env->ui->updateRedlightDlg(1, 9.5);
    EXPECT_EQ(sys()->getLaserParam("redlight", "offsetx"), "1");
}

TEST(UiManager, PenRowGoesIntoTheDocumentOnlyWhenValid) {
    DV_Graphic doc;
    doc.setModified(false);
    DV_LaserParams p;
    p.laser_power = "77";
    // Index -1 and a null document are both refused, and the document stays unmodified.
    EXPECT_FALSE(DW_UIManager::applyPenToDocument(&doc, -1, p));
    EXPECT_FALSE(DW_UIManager::applyPenToDocument(nullptr, 0, p));
    EXPECT_FALSE(doc.isModified());
    // Makes sure row 3 exists before it is written.
    ASSERT_GT(doc.getLaserParams().size(), 3);
    EXPECT_TRUE(DW_UIManager::applyPenToDocument(&doc, 3, p));
    EXPECT_EQ(doc.getLaserParams().at(3).laser_power, "77");
}

TEST(UiManager, KeyboardTextLengthIsEnforced) {
    DW_UIManager* ui = env->ui;
    // With true, the call returns an empty string straight away and leaves the dialog for the test
    // to fill.
    EXPECT_EQ(ui->showKeyboardTextDlg(env->window, true, 3), QString());
    PW_KeyboardTextDialog* d = ui->keyboardTextDialog();
    // Two characters against the required 3: accept is refused, and the dialog stays open and
    // records why.
    d->setText("ab");
    d->accept();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->lastRefusal(), "The length invalid, please check!");
    d->setText("abc");
    d->accept();
    EXPECT_EQ(ui->keyboardTextDlgResult(), int(QDialog::Accepted));
    // With false, the call hands back the accepted text.
    EXPECT_EQ(ui->showKeyboardTextDlg(env->window, false, 3), "abc");
}

} // namespace

namespace {

TEST(UiManager, LogoutOnlyWhenConfirmed) {
    int shownDefault = -1;
    // Cancel first, then Ok; the level and user mode are reset to 2 before each answer.
    for (int answer : {int(QMessageBox::Cancel), int(QMessageBox::Ok)}) {
        sys()->userLevel = 2;
        sys()->setLaserParam("usermgr", "user_mode", "2");
        // Records whether Cancel is the message box's default button, then returns the chosen
        // answer in place of running the box.
        NQ_DialogRunner::setRunner([&](QDialog* d) {
            if (auto* box = qobject_cast<QMessageBox*>(d))
                shownDefault =
                    static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Cancel)
                        ? 1
                        : 0;
            return answer;
        });
        env->ui->logonOrLogout();
        EXPECT_EQ(shownDefault, 1) << "Cancel is the default button";
        const bool loggedOut = answer == int(QMessageBox::Ok);
        // Only Ok logs out, setting level 0 and user_mode "0"; Cancel leaves both at 2.
        EXPECT_EQ(sys()->userLevel, loggedOut ? 0 : 2);
        EXPECT_EQ(sys()->getLaserParam("usermgr", "user_mode"), loggedOut ? "0" : "2");
    }
    // Puts back the rejecting runner that the environment installed.
    NQ_DialogRunner::setRunner([](QDialog*) { return int(QDialog::Rejected); });
    sys()->userLevel = 0;
}

} // namespace

namespace {

TEST(UiManager, OutputTextDialogNeedsLevelOneAndStoresItsFraming) {
    int runs = 0;
    // Fills the dialog as a user would, accepts it and returns its result instead of running it.
    NQ_DialogRunner::setRunner([&](QDialog* d) {
        ++runs;
        EXPECT_TRUE(d->isEnabled());
        d->findChild<QComboBox*>("cb_msgheader")->setCurrentIndex(3);
        d->findChild<QComboBox*>("cb_enabletype")->setCurrentIndex(2);
        d->findChild<QLineEdit*>("le_entityname")->setText("Q7");
        d->accept();
        return d->result();
    });
    sys()->userLevel = 0;
    // At level 0 the runner is never reached; at level 1 it runs once.
    env->ui->showOutputTextDlg();
    EXPECT_EQ(runs, 0);
    sys()->userLevel = 1;
    env->ui->showOutputTextDlg();
    EXPECT_EQ(runs, 1);
    // The combo indexes are stored as numbers; orignalId, left untouched, is stored as "0".
    EXPECT_EQ(sys()->getLaserParam("outputtext", "msgheader"), "3");
    EXPECT_EQ(sys()->getLaserParam("outputtext", "enableType"), "2");
    EXPECT_EQ(sys()->getLaserParam("outputtext", "entityname"), "Q7");
    EXPECT_EQ(sys()->getLaserParam("outputtext", "orignalId"), "0");
    NQ_DialogRunner::setRunner([](QDialog*) { return int(QDialog::Rejected); });
    sys()->userLevel = 0;
}

} // namespace

namespace {

TEST(UiManager, SerialResetInputWaitsWhileThePortSettingsAreOpen) {
    DV_Graphic g;
    // An empty text whose only item is a serial number, currently 4 within 1 to 9, with
    // reset-by-input set.
    auto* t = new DV_MText(&g, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
    DV_VariableTextItem it;
    it.sourceType = DV_VariableTextItem::KindSerial;
    it.currentValue = "4";
    it.startValue = "1";
    it.endValue = "9";
    it.stepValue = "1";
    it.resetByInput = "1";
    DV_VariableTextItemList l;
    l.append(it);
    t->setVariableTextItems(l);
    t->setVariableTextEnabled(true);
    g.addEntity(t);
    // Shows the current serial, so the text reads "4".
    t->update();

    DW_ControlcardManager* control = DW_ControlcardManager::Instance();
    sys()->userLevel = 2;
    env->ui->showPortConfigDlg();
    ASSERT_TRUE(env->ui->isPortConfigVisible());
    // While the port settings are open, the reset is refused and the text keeps "4".
    EXPECT_FALSE(control->resetSerialNumbersByInput(&g));
    EXPECT_EQ(t->getText(), "4");
    env->ui->portConfigDialog()->reject();
    sys()->userLevel = 0;
    // Once they close, the serial goes back to its start value, 1.
    EXPECT_TRUE(control->resetSerialNumbersByInput(&g));
    EXPECT_EQ(t->getText(), "1");
}

TEST(UiManager, BigareaModeOpensItsDialogAndTakesTheMarkCommand) {
    clearModes();
    DW_UIManager* ui = env->ui;
    sys()->setLaserParam("bigarea", "cardtype", "0");
    sys()->userLevel = 1;
    // With card type 0 and level 1, the dialog opens visible and enabled.
    ui->showBigareaMarkDlg();
    BigareaMarkConfig* dlg = ui->bigareaDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->isEnabled());
    DW_ShellMarkingHost host;
    EXPECT_FALSE(ui->isBigareaEnabled());
    EXPECT_FALSE(host.productionDialogTakesMark()) << "the mode is off: a normal mark";
    // Writing the stored "enable" key is what isBigareaEnabled reads back.
    sys()->setLaserParam("bigarea", "enable", "1");
    EXPECT_TRUE(ui->isBigareaEnabled());
    // Nothing sent yet: the mark command triggers nobody, marks nothing here and is taken.
    bool markSelf = true;
    EXPECT_FALSE(ui->handleBigmarkTriggleMark(&markSelf));
    EXPECT_FALSE(markSelf);
    EXPECT_TRUE(host.productionDialogTakesMark());
    EXPECT_FALSE(host.bigareaHoldsRun()) << "no run triggered: nothing to wait for";
    // Log lines go into the dialog's text box.
    host.appendBigareaLog("line for the log");
    EXPECT_TRUE(dlg->findChild<QTextEdit*>("textEdit")->toPlainText().contains("line for the log"));
    // Hidden, and the modes cleared, so the next tests start in no mode.
    dlg->hide();
    clearModes();
}

} // namespace

namespace {

// The production dialogs run their template kinds for the dispatcher: a ".vxas" whose drawing
// is gone reached the axis-stitch dialog (it took the template's path) and answers 1.
TEST(UiManager, TheAxisStitchDialogRunsItsTemplates) {
    // A stitch template that names a drawing which does not exist, with stitch type 0 and value 5.
    const QString file = env->dir.path() + "/runner.vxas";
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue("path/vxq", env->dir.path() + "/gone.vxq");
        s.setValue("stitchtype", 0);
        s.setValue("stitchvalue", 5.0);
    }
    EXPECT_EQ(DW_VXCadSDK::instance()->markTemplateFile(file, 1, false, nullptr), 1);
    // The recorded path is the template file itself.
    EXPECT_EQ(DV_System::instance()->getLaserParam("axisstitchmark", "path", ""), file);
    // Without a label dialog nothing runs a label template.
    QFile label(env->dir.path() + "/runner.vxzpl");
    ASSERT_TRUE(label.open(QIODevice::WriteOnly));
    label.close();
    // An empty label template also answers 1.
    EXPECT_EQ(DW_VXCadSDK::instance()->markTemplateFile(label.fileName(), 0, false, nullptr), 1);
}

TEST(UiManager, ProjectCodingKeepsItsProjectOnlyWithTheTemplateOption) {
    clearModes();
    DW_UIManager* ui = env->ui;
    sys()->userLevel = 0;
    // Level 0 shows the dialog but leaves it disabled.
    ui->showProjectCodingDlg();
    auto* dlg = env->window->findChild<ProjectCodingConfig*>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isEnabled()) << "level 0 may look but not use it";
    auto* path = dlg->findChild<QLineEdit*>("le_path");
    // A loadTemplate of 1 keeps the typed project path across a reopen; 0 clears it.
    for (const char* keep : {"1", "0"}) {
        path->setText("/somewhere/p.vxpc");
        sys()->setLaserParam("ProjectCoding", "loadTemplate", keep);
        sys()->userLevel = 1;
        ui->showProjectCodingDlg();
        // Reopening reuses the one dialog instead of adding another.
        EXPECT_EQ(env->window->findChildren<ProjectCodingConfig*>().size(), 1);
        EXPECT_TRUE(dlg->isEnabled());
        EXPECT_EQ(path->text(), QString(keep) == "1" ? "/somewhere/p.vxpc" : "") << keep;
    }
    dlg->hide();
    clearModes();
}

} // namespace
