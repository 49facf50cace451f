// The CAM/plain SVG export options: defaults on an empty store, what Save stores, that
// Cancel stores nothing, and the spin boxes' limits on stored values.

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "engine/base/dv_settingsstore.h"
#include "ui/dialogs/pw_dlgoptionsmakercam.h"

namespace {

// Reads through readEntry with "absent" as the fallback, so a missing key yields that text rather
// than an empty value. The key gets a leading slash, matching the keys written in the second test.
QVariant makerCamStored(const char* key) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/ExportMakerCam");
    const QString v = s->readEntry(QString("/") + key, "absent");
    s->endGroup();
    return v;
}

} // namespace

TEST(OptionsMakerCamDialog, SaveStoresTheDefaultsOfAnEmptyStore) {
    PW_DlgOptionsMakerCam dlg;
    EXPECT_EQ(dlg.windowTitle(), "Export as CAM/plain SVG");
    // The widgets are looked up by object name, so these checks follow the names in the form
    // rather than member names.
    EXPECT_TRUE(dlg.findChild<QCheckBox*>("checkBlocksInline")->isChecked());
    EXPECT_TRUE(dlg.findChild<QCheckBox*>("checkEllipsesToBeziers")->isChecked());
    for (const char* off :
         {"checkInvisibleLayers", "checkConstructionLayers", "checkImages", "checkDashDotLines"})
        EXPECT_FALSE(dlg.findChild<QCheckBox*>(off)->isChecked()) << off;
    EXPECT_DOUBLE_EQ(dlg.findChild<QDoubleSpinBox*>("dSpinBoxDefaultElementWidth")->value(), 1.0);
    EXPECT_DOUBLE_EQ(dlg.findChild<QDoubleSpinBox*>("dSpinBoxDashLinePatternLength")->value(), 2.5);
    // Save is the accepting button here; it closes the dialog with Accepted and writes the group.
    dlg.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(makerCamStored("WriteBlocksInline").toInt(), 1);
    EXPECT_EQ(makerCamStored("ExportInvisibleLayers").toInt(), 0);
    EXPECT_DOUBLE_EQ(makerCamStored("DefaultDashLinePatternLength").toDouble(), 2.5);
}

TEST(OptionsMakerCamDialog, CancelStoresNothingAndStoredValuesAreClamped) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/ExportMakerCam");
    // Both lengths are above what the spin boxes allow, and loading clamps them: 150 to 99.99 and
    // 5000 to 999.99.
    s->writeEntry("/DefaultElementWidth", 150.0);
    s->writeEntry("/DefaultDashLinePatternLength", 5000.0);
    s->writeEntry("/ExportImages", 1);
    s->endGroup();
    {
        PW_DlgOptionsMakerCam dlg;
        EXPECT_DOUBLE_EQ(dlg.findChild<QDoubleSpinBox*>("dSpinBoxDefaultElementWidth")->value(), 99.99);
        EXPECT_DOUBLE_EQ(dlg.findChild<QDoubleSpinBox*>("dSpinBoxDashLinePatternLength")->value(), 999.99);
        EXPECT_TRUE(dlg.findChild<QCheckBox*>("checkImages")->isChecked());
        // Unchecked before Cancel, so the stored 1 shows that nothing was written.
        dlg.findChild<QCheckBox*>("checkImages")->setChecked(false);
        dlg.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(makerCamStored("ExportImages").toInt(), 1);
}
