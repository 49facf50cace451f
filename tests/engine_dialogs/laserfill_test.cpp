/*
 * Tests for the laser hatch-fill dialog, which edits three DV_HatchData sets shown as tabs
 * "hatch1" to "hatch3". Each test fills the fixture's vector first, because the dialog reads the
 * sets when it is constructed. The second constructor argument picks between editing an existing
 * fill (false) and a new one (true). Tests then drive the widgets and call updateData(), which
 * reports whether anything changed and writes the sets back. The fixture's param(group, key) reads
 * what was stored, and gives "<missing>" when nothing was written.
 */
#include <cmath>
#include <vector>

#include "dialog_fixture.h"
#include "engine/base/dv_math.h"
#include "engine/dialogs/pw_dlglaserfill.h"
#include "engine/geometry/dv_hatchsettings.h"
#include "engine/text/dv_hatchfill.h"

namespace {

class LaserFill : public DialogTest {
protected:
    // One DV_HatchData per tab, so index i belongs to group "hatch" + (i + 1).
    LaserFill() : sets(3) {}
    std::vector<DV_HatchData> sets;
};

// With an existing fill and untouched inputs, a Preview click emits nothing and marks nothing as
// previewed. updateData() then finds no difference, so the stored parameters stay absent.
TEST_F(LaserFill, ExistingFillWithEqualInputsWritesNothing) {
    sets[0].enable = true;
    PW_DlgLaserFill dlg(&sets, false);
    dlg.setPreviewPause(0);
    int emitted = 0;
    QObject::connect(&dlg, &PW_DlgLaserFill::hatchDataChanged, [&] { ++emitted; });
    // The Apply button carries the text "Preview" (see FormTexts), so this click is a preview
    // request.
    dlg.buttonBox->button(QDialogButtonBox::Apply)->click();
    EXPECT_EQ(emitted, 0);
    EXPECT_FALSE(dlg.wasPreviewed());
    EXPECT_FALSE(dlg.updateData());
    EXPECT_EQ(param("hatch1", "enable"), "<missing>");
}

TEST_F(LaserFill, NewFillPreviewAlwaysSignalsButWritesOnlyChanges) {
    // For a new fill, a preview emits hatchDataChanged once even with no edits, and the Preview
    // button stays enabled afterwards.
    PW_DlgLaserFill dlg(&sets, true);
    dlg.setPreviewPause(0);
    int emitted = 0;
    QObject::connect(&dlg, &PW_DlgLaserFill::hatchDataChanged, [&] { ++emitted; });
    dlg.slotDataApplied();
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(dlg.wasPreviewed());
    EXPECT_TRUE(dlg.buttonBox->button(QDialogButtonBox::Apply)->isEnabled());
    // The preview alone stores no parameters; only updateData() writes them.
    EXPECT_EQ(param("hatch1", "spacing"), "<missing>");
    dlg.set[1].spacing->setValue(0.1);
    EXPECT_TRUE(dlg.updateData());
    // Stored values are text with fixed decimals: spacing takes four, margin three, and enable is
    // written as 0 or 1.
    EXPECT_EQ(param("hatch2", "spacing"), "0.1000");
    EXPECT_EQ(param("hatch1", "margin"), "0.000");
    EXPECT_EQ(param("hatch3", "enable"), "0");
    EXPECT_DOUBLE_EQ(sets[1].spacing, 0.1);
}

TEST_F(LaserFill, AnglesAreStoredInRadians) {
    PW_DlgLaserFill dlg(&sets, false);
    // The box takes degrees and storage uses radians: 45° gives 45·π/180, stored with six decimals
    // as "0.785398", while sets[0].angle keeps the full π/4.
    dlg.set[0].angle->setValue(45);
    ASSERT_TRUE(dlg.updateData());
    EXPECT_EQ(param("hatch1", "angle"), "0.785398");
    EXPECT_NEAR(sets[0].angle, M_PI / 4, 1e-12);
}

TEST_F(LaserFill, AutoRotateOffIsWrittenAsZero) {
    sets[2].rotateEnable = true;
    sets[2].rotateAngle = DV_Math::deg2rad(10);
    PW_DlgLaserFill dlg(&sets, false);
    // isEnabledTo(page) checks enablement up to the tab page only, so the result does not depend
    // on whether the page itself is enabled. The rotation angle box follows its checkbox.
    EXPECT_TRUE(dlg.set[2].rotateAngle->isEnabledTo(dlg.set[2].page));
    dlg.set[2].rotateEnable->setChecked(false);
    EXPECT_FALSE(dlg.set[2].rotateAngle->isEnabledTo(dlg.set[2].page));
    ASSERT_TRUE(dlg.updateData());
    EXPECT_FALSE(sets[2].rotateEnable);
    EXPECT_EQ(param("hatch3", "rotateEnable"), "0");
}

// The contour checkboxes act as one shared state, taken from the last set: sets[2] is true, so all
// three tabs start checked. updateData() then copies that state into sets[0], which started false.
// Toggling either option on one tab mirrors it on the others. Clearing enableContour disables
// contourFirst.
TEST_F(LaserFill, ContourOptionsShareOneStateFromTheLastSet) {
    sets[0].enableContour = false;
    sets[2].enableContour = true;
    PW_DlgLaserFill dlg(&sets, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(dlg.set[i].enableContour->isChecked()) << i;
    ASSERT_TRUE(dlg.updateData());
    EXPECT_TRUE(sets[0].enableContour);
    EXPECT_EQ(param("hatch1", "enableContour"), "1");
    dlg.set[1].contourFirst->setChecked(true);
    EXPECT_TRUE(dlg.set[0].contourFirst->isChecked());
    dlg.set[0].enableContour->setChecked(false);
    EXPECT_FALSE(dlg.set[2].enableContour->isChecked());
    EXPECT_FALSE(dlg.set[0].contourFirst->isEnabledTo(dlg.set[0].page));
}

// Values outside a box's range or precision are clamped on load. 0.05004 shows as "0.0500", and
// 120° is limited to the 99.99 maximum. Because the shown value differs from the stored one,
// updateData() reports a change.
TEST_F(LaserFill, ValuesOutsideTheInputsAreClampedAndCountAsChanges) {
    sets[0].spacing = 0.05004;
    sets[1].rotateAngle = DV_Math::deg2rad(120);
    PW_DlgLaserFill dlg(&sets, false);
    EXPECT_EQ(dlg.set[0].spacing->text(), "0.0500");
    EXPECT_DOUBLE_EQ(dlg.set[1].rotateAngle->value(), 99.99);
    ASSERT_TRUE(dlg.updateData());
    EXPECT_DOUBLE_EQ(sets[0].spacing, 0.05);
}

// For a new fill, a page stays disabled until its checkbox is ticked, and ticking it brings that
// tab to the front. Unticking disables the page again but leaves it current. The static lastTab()
// remembers index 1.
TEST_F(LaserFill, SetCheckBoxEnablesItsPageAndBringsItToTheFront) {
    PW_DlgLaserFill dlg(&sets, true);
    EXPECT_FALSE(dlg.set[1].page->isEnabled());
    dlg.checkBox_hatch[1]->setChecked(true);
    EXPECT_TRUE(dlg.set[1].page->isEnabled());
    EXPECT_EQ(dlg.tabWidget->currentIndex(), 1);
    dlg.checkBox_hatch[1]->setChecked(false);
    EXPECT_FALSE(dlg.set[1].page->isEnabled());
    EXPECT_EQ(dlg.tabWidget->currentIndex(), 1);
    EXPECT_EQ(PW_DlgLaserFill::lastTab(), 1);
}

TEST_F(LaserFill, FormTexts) {
    PW_DlgLaserFill dlg(&sets, true);
    EXPECT_EQ(dlg.windowTitle(), "hatch");
    EXPECT_EQ(dlg.buttonBox->button(QDialogButtonBox::Apply)->text(), "Preview");
    EXPECT_EQ(dlg.tabWidget->tabText(2), "hatch3");
    EXPECT_EQ(dlg.set[0].gbMultigraph->title(), "Multigraph operation  ");
    EXPECT_TRUE(dlg.set[0].gbMultigraph->isHidden());
    // fillMode offers four entries, so index 3, used below, is the last one.
    EXPECT_EQ(dlg.set[0].fillMode->count(), 4);
}

// Values written by updateData() can be loaded back into a fresh DV_HatchData by zero-based index:
// index 2 belongs to group "hatch3". The 30° angle comes back as π/6 only within 1e-6, because it
// was stored with six decimals.
TEST_F(LaserFill, StoredSetsReadBackForANewFill) {
    PW_DlgLaserFill dlg(&sets, true);
    dlg.checkBox_hatch[2]->setChecked(true);
    dlg.set[2].spacing->setValue(0.125);
    dlg.set[2].angle->setValue(30);
    dlg.set[2].fillMode->setCurrentIndex(3);
    dlg.set[2].pen->setValue(7);
    ASSERT_TRUE(dlg.updateData());
    DV_HatchData fresh;
    DV_HatchSettings::load(2, fresh);
    EXPECT_TRUE(fresh.enable);
    EXPECT_DOUBLE_EQ(fresh.spacing, 0.125);
    EXPECT_NEAR(fresh.angle, M_PI / 6, 1e-6);
    EXPECT_EQ(fresh.fillMode, 3);
    EXPECT_EQ(fresh.penNumber, 7);
    EXPECT_EQ(DV_HatchSettings::groupName(2), "hatch3");
}

} // namespace
