/*
 * Tests for the array dialog PW_DlgLaserArray, each run against the fresh ini that DialogTest sets
 * up. They cover the defaults shown when the ini is empty, the keys that updateData writes to the
 * "array" group and the DV_RotateArrayData it fills, how spacings and annular angles are derived,
 * how stored values choose the tab and the radio buttons, and what Apply and reject leave behind.
 * Most tests follow the same order: build the dialog, call setData, change widgets, then call
 * updateData.
 */
#include <cmath>

#include "dialog_fixture.h"
#include "engine/dialogs/pw_dlglaserarray.h"
#include "engine/entities/dv_modification.h"

namespace {

using LaserArray = DialogTest;

TEST_F(LaserArray, EmptyIniOpensWithTheDefaults) {
    // With an empty ini, every control shows its default.
    PW_DlgLaserArray dlg(nullptr, true);
    EXPECT_EQ(dlg.tabWidget->currentIndex(), 0);
    EXPECT_EQ(dlg.sbXCount->value(), 2);
    EXPECT_EQ(dlg.sbYCount->value(), 2);
    EXPECT_DOUBLE_EQ(dlg.dsbXSpacing->value(), 10);
    EXPECT_DOUBLE_EQ(dlg.dsbYDistance->value(), 100);
    EXPECT_TRUE(dlg.rbXNormal->isChecked());
    EXPECT_TRUE(dlg.rbYReverse->isChecked());
    EXPECT_TRUE(dlg.rbOffset->isChecked());
    EXPECT_TRUE(dlg.rbHOneWay->isChecked());
    EXPECT_FALSE(dlg.cbSerialnumAdd->isChecked());
    EXPECT_FALSE(dlg.cbGroupEntities->isChecked());
    EXPECT_FALSE(dlg.dsbXDistance->isEnabled());
    EXPECT_FALSE(dlg.dsbAngleD->isEnabled());
    EXPECT_EQ(dlg.sbAmount->value(), 1);
    EXPECT_DOUBLE_EQ(dlg.dsbRadius->value(), 10);
    EXPECT_DOUBLE_EQ(dlg.dsbAngleC->value(), 30);
    EXPECT_DOUBLE_EQ(dlg.dsbAngleD->value(), 360);
    EXPECT_TRUE(dlg.rbAngleC->isChecked());
    EXPECT_EQ(dlg.windowTitle(), "ArrayConfig");
    EXPECT_EQ(dlg.buttonBox->button(QDialogButtonBox::Ok)->text(), "Confirm");
    EXPECT_EQ(dlg.buttonBox->button(QDialogButtonBox::Apply)->text(), "Apply");
}

// updateData writes all 22 keys of the "array" group as text, with real numbers to two decimals
// (10 becomes "10.00"), and fills the record.
TEST_F(LaserArray, UpdateWritesAllKeysAsTexts) {
    PW_DlgLaserArray dlg;
    DV_RotateArrayData data;
    dlg.setData(&data);
    dlg.updateData();
    EXPECT_EQ(param("array", "arrayType"), "0");
    EXPECT_EQ(param("array", "circlenum"), "1");
    EXPECT_EQ(param("array", "radius"), "10.00");
    EXPECT_EQ(param("array", "anglec"), "30.00");
    EXPECT_EQ(param("array", "row"), "2");
    EXPECT_EQ(param("array", "rowStepSpacing"), "10.00");
    EXPECT_EQ(param("array", "columordertype"), "1");
    EXPECT_EQ(param("array", "isGraphi"), "1");
    EXPECT_EQ(param("array", "alignType"), "0");
    EXPECT_EQ(param("array", "isSerialnumAdd"), "0");
    EXPECT_EQ(DV_System::instance()->getLaserParamKeys("array").size(), 22);
    EXPECT_EQ(data.xCount, 2);
    EXPECT_DOUBLE_EQ(data.xSpacing, 10);
    // The y direction defaults to reverse, so the spacing of 10 is stored as -10.
    EXPECT_DOUBLE_EQ(data.ySpacing, -10); // y direction reverse by default
    EXPECT_FALSE(data.spacingBetweenGraphics);
    EXPECT_EQ(data.number, 0);
}

struct RectCase {
    const char* name;
    // true means the entry is a total distance spread over the items, and false means a spacing
    // per item.
    bool distance;
    double value;
    int count;
    bool reverse;
    double want;
};

class LaserArrayRect : public DialogTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(LaserArrayRect, XSpacing) {
    const RectCase& c = GetParam();
    PW_DlgLaserArray dlg;
    DV_RotateArrayData data;
    dlg.setData(&data);
    dlg.tabWidget->setCurrentIndex(0);
    dlg.sbXCount->setValue(c.count);
    (c.distance ? dlg.rbXDistance : dlg.rbXSpacing)->setChecked(true);
    (c.distance ? dlg.dsbXDistance : dlg.dsbXSpacing)->setValue(c.value);
    (c.reverse ? dlg.rbXReverse : dlg.rbXNormal)->setChecked(true);
    dlg.updateData();
    EXPECT_DOUBLE_EQ(data.xSpacing, c.want);
    EXPECT_EQ(data.xCount, c.count);
}

// A distance of 100 over 5 items gives 100 / (5 - 1) = 25, while 1 item gives 0. A reversed
// spacing of 10 gives -10.
const RectCase kRectCases[] = {
    {"DistanceOverFiveItems", true, 100, 5, false, 25},
    {"DistanceWithOneItem", true, 100, 1, false, 0},
    {"ReverseSpacing", false, 10, 3, true, -10},
};

INSTANTIATE_TEST_SUITE_P(Dialog, LaserArrayRect, ::testing::ValuesIn(kRectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On the annular tab, both angles are stored as a full turn minus the entry, in radians. Spreading
// 360 degrees over 4 items gives 90 degrees, stored as 2π - π/2 = 3π/2, and a start of 30 degrees
// is stored as 2π - π/6.
TEST_F(LaserArray, AnnularAnglesAreStoredAsFullTurnMinusTheEntry) {
    PW_DlgLaserArray dlg;
    DV_RotateArrayData data;
    dlg.setData(&data);
    dlg.tabWidget->setCurrentIndex(1);
    dlg.sbAmount->setValue(4);
    dlg.rbAngleD->setChecked(true);
    dlg.dsbAngleD->setValue(360);
    dlg.dsbAngleA->setValue(30);
    dlg.updateData();
    EXPECT_EQ(data.arrayType, 1);
    EXPECT_EQ(data.number, 4);
    EXPECT_NEAR(data.stepAngle, 3 * M_PI / 2, 1e-12);
    EXPECT_NEAR(data.angle1, 2 * M_PI - M_PI / 6, 1e-12);
    // Entering a step of 90 directly yields the same 3π/2 and stores angletype "0".
    dlg.rbAngleC->setChecked(true);
    dlg.dsbAngleC->setValue(90);
    dlg.updateData();
    EXPECT_NEAR(data.stepAngle, 3 * M_PI / 2, 1e-12);
    EXPECT_EQ(param("array", "angletype"), "0");
}

TEST_F(LaserArray, StoredValuesChooseTabAndChoices) {
    // A stored arrayType "1" opens the annular tab. An out-of-range order 7 leaves the default
    // choice, and "abc" reads as 0, which the count box raises to its minimum of 1.
    setParam("array", "arrayType", "1");
    setParam("array", "isGraphi", "0");
    setParam("array", "rowordertype", "7"); // not a choice: the default stays
    setParam("array", "alignType", "3");
    setParam("array", "row", "abc"); // unreadable: 0, raised to the minimum
    PW_DlgLaserArray dlg;
    EXPECT_EQ(dlg.tabWidget->currentIndex(), 1);
    EXPECT_TRUE(dlg.rbGraph->isChecked());
    EXPECT_TRUE(dlg.rbXNormal->isChecked());
    EXPECT_TRUE(dlg.rbVTwoWay->isChecked());
    EXPECT_EQ(dlg.sbXCount->value(), 1);
    DV_RotateArrayData data;
    dlg.setData(&data);
    dlg.tabWidget->setCurrentIndex(0);
    dlg.updateData();
    // With isGraphi "0" the graph choice is checked and spacingBetweenGraphics is set, while
    // alignType 3 is passed through unchanged.
    EXPECT_TRUE(data.spacingBetweenGraphics);
    EXPECT_EQ(data.alignType, 3);
}

TEST_F(LaserArray, ApplyUpdatesAndSignalsAndCancelWritesNothingMore) {
    PW_DlgLaserArray dlg;
    DV_RotateArrayData data;
    dlg.setData(&data);
    int emitted = 0;
    QObject::connect(&dlg, &PW_DlgLaserArray::laserArrayDataChanged, [&] { ++emitted; });
    dlg.sbXCount->setValue(3);
    // Each Apply writes the data and emits laserArrayDataChanged once, so two clicks give two
    // signals.
    dlg.buttonBox->button(QDialogButtonBox::Apply)->click();
    dlg.sbXCount->setValue(4);
    dlg.buttonBox->button(QDialogButtonBox::Apply)->click();
    EXPECT_EQ(emitted, 2);
    dlg.sbXCount->setValue(5);
    // reject after the change to 5 writes nothing, so the ini and the record keep 4.
    dlg.reject();
    EXPECT_EQ(param("array", "row"), "4");
    EXPECT_EQ(data.xCount, 4);
}

TEST_F(LaserArray, RecordFlagsStartFalse) {
    DV_RotateArrayData data;
    EXPECT_FALSE(data.useCurrentAttributes);
    EXPECT_FALSE(data.useCurrentLayer);
    EXPECT_FALSE(data.spacingBetweenGraphics);
    EXPECT_FALSE(data.isSerialnumAdd);
    EXPECT_FALSE(data.isGroupEntities);
}

TEST_F(LaserArray, LastTabIsSharedButTheStoredTypeWins) {
    {
        PW_DlgLaserArray dlg;
        dlg.tabWidget->setCurrentIndex(1);
        // lastTab is static and follows the tab change of the first dialog.
        EXPECT_EQ(PW_DlgLaserArray::lastTab(), 1);
    }
    PW_DlgLaserArray dlg; // the stored "arrayType" is missing: 0
    // The second dialog still opens on tab 0, because the missing arrayType reads as 0 and takes
    // precedence over lastTab.
    EXPECT_EQ(dlg.tabWidget->currentIndex(), 0);
}

} // namespace
