// The screw-alien option bar: what it shows, what it hands to the tool and what it stores
// under "/ScrewAlien" in the user settings.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>

#include "interaction/marktools/dv_actiondrawmarkstep.h"
#include "interaction/marktools/dv_actionscrewalien.h"
#include "markdialogs_machine.h"
#include "marking/dialogs/pw_screwalienoptions.h"

namespace {

// Each test starts with the group "ScrewAlien" removed from the user settings file and the store's
// cached values emptied, so the bar has to fall back to its defaults. The tool works on the
// machine's drawing and view.
class ScrewAlienBar : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing stored and nothing cached: each test starts from the defaults.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "VX-CAD-tests", "markdialogs")
            .remove("ScrewAlien");
        DV_SettingsStore* store = DV_SettingsStore::instance();
        store->beginGroup("/ScrewAlien");
        for (const char* key : {"/radius", "/density", "/auto"})
            store->setCache(key, QVariant());
        store->endGroup();
        // The tool needs the machine's drawing and view, so it is built in SetUp, after the
        // machine member.
        tool = std::make_unique<DV_ActionScrewAlien>(machine.drawing, *machine.view);
    }
    void TearDown() override { bar.reset(); }

    // The stored settings, as the user settings file has them.
    static QString storedSetting(const char* key) {
        return MarkDialogMachine::userSetting(QString("ScrewAlien/") + key).toString();
    }

    MarkDialogMachine machine;
    std::unique_ptr<DV_ActionScrewAlien> tool;
    std::unique_ptr<PW_ScrewAlienOptions> bar = std::make_unique<PW_ScrewAlienOptions>();
};

} // namespace

// With nothing stored, the bar shows radius 1 mm and density 0.5 (half the radius). Auto is on,
// which disables the density box.
TEST_F(ScrewAlienBar, WithoutStoredSettingsShowsTheDefaults) {
    bar->setAction(tool.get(), false);
    const auto& ui = bar->form();
    EXPECT_EQ(bar->action(), tool.get());
    EXPECT_DOUBLE_EQ(ui.sb_radius->value(), 1.0);
    EXPECT_DOUBLE_EQ(ui.sb_densy->value(), 0.5);
    EXPECT_TRUE(ui.cb_auto->isChecked());
    EXPECT_FALSE(ui.sb_densy->isEnabled());
    EXPECT_EQ(bar->objectName(), "PW_ScrewAlienOptions");
    EXPECT_EQ(ui.sb_radius->suffix(), "mm");
}

// With auto on, the density is half the radius: 3.0 gives 1.5 in both the box and the tool. Radius
// and density are both stored.
TEST_F(ScrewAlienBar, AutoTiesTheDensityToHalfTheRadiusAndStoresAll) {
    bar->setAction(tool.get(), false);
    bar->form().sb_radius->setValue(3.0);
    EXPECT_DOUBLE_EQ(tool->radius(), 3.0);
    EXPECT_DOUBLE_EQ(tool->density(), 1.5);
    EXPECT_DOUBLE_EQ(bar->form().sb_densy->value(), 1.5);
    EXPECT_EQ(storedSetting("radius").toDouble(), 3.0);
    EXPECT_EQ(storedSetting("density").toDouble(), 1.5);
    // "auto" was read as its default "1" and is the same value: the store does not write it again.
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/ScrewAlien");
    EXPECT_EQ(store->readEntry("/auto", "x"), "1");
    store->endGroup();
}

// Turning auto off enables the density box, which keeps 1.0. From then on a radius change leaves
// the density alone, and auto is stored as "0". Turning auto on again sets the density to 4.0 / 2
// = 2.0.
TEST_F(ScrewAlienBar, AutoOffFreesTheDensityAndOnTiesItAgain) {
    bar->setAction(tool.get(), false);
    auto& ui = bar->form();
    ui.sb_radius->setValue(2.0);
    ui.cb_auto->setChecked(false);
    EXPECT_TRUE(ui.sb_densy->isEnabled());
    EXPECT_DOUBLE_EQ(ui.sb_densy->value(), 1.0) << "the density keeps its value";
    EXPECT_EQ(tool->autoDensity(), 0);
    ui.sb_densy->setValue(0.3);
    ui.sb_radius->setValue(4.0);
    EXPECT_DOUBLE_EQ(tool->density(), 0.3) << "independent while auto is off";
    EXPECT_DOUBLE_EQ(tool->radius(), 4.0);
    EXPECT_EQ(storedSetting("auto"), "0");
    ui.cb_auto->setChecked(true);
    EXPECT_DOUBLE_EQ(ui.sb_densy->value(), 2.0);
    EXPECT_DOUBLE_EQ(tool->density(), 2.0);
    EXPECT_FALSE(ui.sb_densy->isEnabled());
}

// Delete only switches the tool's mode and does not write the radius.
TEST_F(ScrewAlienBar, DeleteSwitchesTheToolAndStoresNothing) {
    bar->setAction(tool.get(), false);
    bar->form().pb_delete->click();
    EXPECT_TRUE(tool->isDeleteMode());
    EXPECT_FALSE(MarkDialogMachine::userSetting("ScrewAlien/radius").isValid());
}

// When the tool edits a path, the bar takes radius, density and auto from the tool rather than
// from the settings.
TEST_F(ScrewAlienBar, ShowsTheToolsOwnValuesWhenItEditsAPath) {
    tool->setAuto(false);
    tool->setRadius(2.5);
    tool->setDensity(0.25);
    bar->setAction(tool.get(), true);
    EXPECT_DOUBLE_EQ(bar->form().sb_radius->value(), 2.5);
    EXPECT_DOUBLE_EQ(bar->form().sb_densy->value(), 0.25);
    EXPECT_FALSE(bar->form().cb_auto->isChecked());
    EXPECT_TRUE(bar->form().sb_densy->isEnabled());
}

// A tool of another type leaves the bar unbound, so edits reach neither the screw-alien tool nor
// the settings. The auto coupling still works inside the bar: 6.0 / 2 = 3.0.
TEST_F(ScrewAlienBar, RefusesAnotherToolAndStaysUnbound) {
    DV_ActionDrawClock clock(machine.drawing, *machine.view);
    bar->setAction(&clock, false);
    EXPECT_EQ(bar->action(), nullptr);
    bar->form().sb_radius->setValue(6.0);
    EXPECT_DOUBLE_EQ(tool->radius(), 1.0);
    EXPECT_FALSE(MarkDialogMachine::userSetting("ScrewAlien/radius").isValid());
    // Unbound, auto still couples the two boxes.
    bar->form().cb_auto->setChecked(false);
    bar->form().cb_auto->setChecked(true);
    EXPECT_DOUBLE_EQ(bar->form().sb_densy->value(), 3.0);
}
