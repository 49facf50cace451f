// The running dialog: the nudges by mode (the drawing in a preview, the red-light offsets beside
// the red-light settings, nothing while marking), the stored step, Cancel and F2.

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include "engine/base/dv_system.h"
#include "ui/dialogs/pw_dlgworking.h"

namespace {

// Each test gets a fresh temporary folder whose INI holds a stored step of 0 and offsets 1.5 for x
// and -2 for y. It then builds a new dialog whose two nudge signals are logged in order.
class WorkingDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        {
            // Scoped so QSettings writes the file on destruction, before DV_System init reads the
            // folder.
            QSettings ini(iniPath(), QSettings::IniFormat);
            ini.setValue("log/console", "0");
            ini.setValue("redlight/buju", "0");
            ini.setValue("redlight/offsetx", "1.5");
            ini.setValue("redlight/offsety", "-2");
        }
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        dlg = std::make_unique<PW_DlgWorking>(nullptr, true);
        QObject::connect(dlg.get(), &PW_DlgWorking::moveEntitysPosition,
                         [this](double dx, double dy) { moves.push_back({dx, dy}); });
        QObject::connect(dlg.get(), &PW_DlgWorking::updateRedlightDlgSignal,
                         [this](int type, double value) { offsets.push_back({double(type), value}); });
    }
    QString iniPath() const { return dir.path() + "/dazivezurparam.ini"; }
    QToolButton* button(const char* name) { return dlg->findChild<QToolButton*>(name); }
    void pressAll() {
        // Pressed in the order up, down, left, right; the expected vectors follow this order.
        for (const char* b : {"toolButton_up", "toolButton_down", "toolButton_left", "toolButton_right"})
            button(b)->click();
    }

    QTemporaryDir dir;
    std::unique_ptr<PW_DlgWorking> dlg;
    std::vector<std::pair<double, double>> moves;
    std::vector<std::pair<double, double>> offsets;
};

TEST_F(WorkingDialog, AStoredStepOfZeroBecomesHalfAMillimetre) {
    EXPECT_DOUBLE_EQ(dlg->step(), 0.5);
    // sync writes the corrected step back, so the file holds 0.5 instead of 0.
    DV_System::instance()->sync();
    EXPECT_EQ(QSettings(iniPath(), QSettings::IniFormat).value("redlight/buju").toString(), "0.5");
}

TEST_F(WorkingDialog, APreviewNudgeMovesTheDrawing) {
    // Mode 1 moves the drawing by one step of 0.5: up +y, down -y, left -x, right +x.
    dlg->setMode(1);
    pressAll();
    const std::vector<std::pair<double, double>> expected = {{0, 0.5}, {0, -0.5}, {-0.5, 0}, {0.5, 0}};
    EXPECT_EQ(moves, expected);
    EXPECT_TRUE(offsets.empty());
}

TEST_F(WorkingDialog, BesideTheRedlightSettingsANudgeMovesTheirOffsets) {
    // Mode 2 sends (type, new offset), with type 2 for y and 1 for x, each from the stored offset
    // rather than the last press. Up gives -2+0.5=-1.5, down -2-0.5=-2.5, left 1.5-0.5=1.0 and
    // right 1.5+0.5=2.0.
    dlg->setMode(2);
    pressAll();
    const std::vector<std::pair<double, double>> expected = {{2, -1.5}, {2, -2.5}, {1, 1.0}, {1, 2.0}};
    EXPECT_EQ(offsets, expected);
    EXPECT_TRUE(moves.empty());
}

TEST_F(WorkingDialog, WhileMarkingTheArrowsDoNothing) {
    // Modes 0, 3 and 4 each ignore every arrow.
    for (int mode : {0, 3, 4}) {
        dlg->setMode(mode);
        pressAll();
    }
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(offsets.empty());
}

TEST_F(WorkingDialog, ANewStepIsStoredAndUsed) {
    // Setting the spin box both stores the step and changes the next nudge.
    dlg->findChild<QDoubleSpinBox*>("dsb_buju")->setValue(1.25);
    DV_System::instance()->sync();
    EXPECT_EQ(QSettings(iniPath(), QSettings::IniFormat).value("redlight/buju").toString(), "1.25");
    dlg->setMode(1);
    button("toolButton_right")->click();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_DOUBLE_EQ(moves[0].first, 1.25);
}

TEST_F(WorkingDialog, CancelRejectsAndF2Triggers) {
    int triggers = 0, rejected = 0;
    QObject::connect(dlg.get(), &PW_DlgWorking::f2Triggle, [&] { ++triggers; });
    QObject::connect(dlg.get(), &QDialog::rejected, [&] { ++rejected; });
    EXPECT_EQ(button("cancel_toolButton")->text(), "Cancel(ESC)");
    EXPECT_EQ(button("cancel_toolButton")->shortcut(), QKeySequence("Esc"));
    EXPECT_EQ(button("f2_toolButton")->shortcut(), QKeySequence("F2"));
    // Shown so the Cancel click can be seen to hide it.
    dlg->show();
    button("f2_toolButton")->click();
    button("cancel_toolButton")->click();
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(rejected, 1);
    EXPECT_FALSE(dlg->isVisible());
}

} // namespace
