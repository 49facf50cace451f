/*
 * Tests for the shear dialog. setData() leaves both angle boxes at zero even when the data already
 * holds an angle. updateData() writes the degrees from the boxes into DV_ShearData as radians.
 * Confirmation is refused while an angle is 90°, and in that case a message label is shown.
 */
#include <cmath>

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "dialog_fixture.h"
#include "engine/dialogs/pw_dlgshear.h"
#include "engine/entities/dv_modification.h"

namespace {

using ShearDialog = DialogTest;

TEST_F(ShearDialog, BoxesStartAtZeroAndUpdateWritesRadians) {
    DV_ShearData data;
    data.angleX = 1.0;
    PW_DlgShear dlg;
    // data.angleX was set to 1.0, but the box still shows 0, so the dialog does not load existing
    // values.
    dlg.setData(&data);
    EXPECT_DOUBLE_EQ(dlg.leAngle_x->value(), 0);
    EXPECT_DOUBLE_EQ(dlg.leAngle_y->value(), 0);
    EXPECT_DOUBLE_EQ(dlg.leAngle_x->minimum(), -9999.99);
    EXPECT_EQ(dlg.leAngle_x->suffix(), QString::fromUtf8("\u00b0"));
    dlg.leAngle_x->setValue(45);
    dlg.leAngle_y->setValue(-30);
    dlg.updateData();
    EXPECT_NEAR(data.angleX, M_PI / 4, 1e-12);
    // For example, -30° becomes -π/6.
    EXPECT_NEAR(data.angleY, -M_PI / 6, 1e-12);
    EXPECT_EQ(dlg.buttonBox->button(QDialogButtonBox::Ok)->text(), "Confirm");
    EXPECT_EQ(dlg.buttonBox->button(QDialogButtonBox::Cancel), nullptr);
}

TEST_F(ShearDialog, NinetyDegreesKeepsTheDialogOpenWithAMessage) {
    DV_ShearData data;
    PW_DlgShear dlg;
    dlg.setData(&data);
    dlg.leAngle_y->setValue(90);
    // At 90° the Ok click does not accept: the dialog stays open and lMessage becomes visible.
    // After a valid 60° it accepts and hides the message again.
    dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.lMessage->isHidden());
    dlg.leAngle_y->setValue(60);
    dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.lMessage->isHidden());
}

} // namespace
