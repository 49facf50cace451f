// The move, rotate, scale, mirror and move-rotate dialogs: what they write into the tool's
// record after OK, what they refuse, and the values they remember in the settings file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_modification.h"
#include "support/dialog_support.h"
#include "ui/dialogs/pw_dialogfactory.h"
#include "ui/dialogs/pw_dlgtransform.h"

namespace {

// Each test starts from the process's own settings file. The dialogs read their remembered values
// from the store when built, and the file is shared by every test of the process.
class TransformDialogs : public ::testing::Test {
protected:
    void SetUp() override { dlgtest::useOwnSettings(); }
};

TEST_F(TransformDialogs, MoveCopiesAreCorrectedAsTheToolExpects) {
    // Worked cases: "2.9" gives 2 while the field keeps "2.9"; "250" is shown as 100 but the
    // record gets -100; "0", "abc" and "" show 1 and give -1; "-5" gives 5 yet the field keeps
    // "-5".
    const struct {
        const char* name;
        const char* typed;
        int number;
        const char* shown;
    } cases[] = {
        {"plain", "5", 5, "5"},        {"expression", "2*3", 6, "2*3"}, {"negative", "-5", 5, "-5"},
        {"fraction", "2.9", 2, "2.9"}, {"zero", "0", -1, "1"},          {"too many", "250", -100, "100"},
        {"letters", "abc", -1, "1"},   {"empty", "", -1, "1"},          {"hundred", "100", 100, "100"},
    };
    for (const auto& c : cases) {
        PW_DlgMove dlg;
        DV_MoveData data;
        dlg.setData(&data);
        // Multi-copy must be checked before updateData; only then is the typed count read, while
        // single copy gives 1 as below.
        dlg.rbMultiCopy->setChecked(true);
        dlg.leNumber->setText(c.typed);
        dlg.updateData();
        EXPECT_EQ(data.number, c.number) << c.name;
        EXPECT_EQ(dlg.leNumber->text(), c.shown) << c.name;
        // Every case, valid or not, expects both use-current flags set on a default record.
        EXPECT_TRUE(data.useCurrentAttributes && data.useCurrentLayer) << c.name;
    }
    PW_DlgMove keep;
    DV_MoveData data;
    keep.setData(&data);
    keep.rbCopy->setChecked(true);
    keep.updateData();
    EXPECT_EQ(data.number, 1);
    EXPECT_FALSE(keep.leNumber->isEnabled());
}

TEST_F(TransformDialogs, RotateScaleAndMoveRotateBoundTheirCopies) {
    // Unlike move, anything that is not a plain positive count becomes 1: letters, zero, "-3" and
    // even "2*3". "5000" is capped at 100.
    const struct {
        const char* name;
        const char* typed;
        int number;
        const char* shown;
    } cases[] = {
        {"plain", "7", 7, "7"},         {"letters", "many", 1, "1"}, {"zero", "0", 1, "1"},
        {"beyond", "5000", 100, "100"}, {"negative", "-3", 1, "1"},  {"expression", "2*3", 1, "1"},
    };
    // The same typed text goes to all three dialogs, so one table states their shared rule; the
    // shown text is checked on rotate only.
    for (const auto& c : cases) {
        PW_DlgRotate rotate;
        DV_RotateData r;
        rotate.setData(&r);
        rotate.rbMultiCopy->setChecked(true);
        rotate.leNumber->setText(c.typed);
        rotate.updateData();
        EXPECT_EQ(r.number, c.number) << "rotate " << c.name;
        EXPECT_EQ(rotate.leNumber->text(), c.shown) << c.name;

        PW_DlgScale scale;
        DV_ScaleData s;
        scale.setData(&s);
        scale.rbMultiCopy->setChecked(true);
        scale.leNumber->setText(c.typed);
        scale.updateData();
        EXPECT_EQ(s.number, c.number) << "scale " << c.name;

        PW_DlgMoveRotate moveRotate;
        DV_MoveRotateData m;
        moveRotate.setData(&m);
        moveRotate.rbMultiCopy->setChecked(true);
        moveRotate.leNumber->setText(c.typed);
        moveRotate.updateData();
        EXPECT_EQ(m.number, c.number) << "move-rotate " << c.name;
    }
}

TEST_F(TransformDialogs, RotateAngleFromStoreOrRecord) {
    {
        PW_DlgRotate dlg;
        DV_RotateData data;
        dlg.setData(&data);
        EXPECT_EQ(dlg.leAngle->text(), "90.0");
        // In move mode updateData stores the angle in radians, here 90° becoming π/2, and number
        // 0.
        dlg.rbMove->setChecked(true);
        dlg.updateData();
        EXPECT_NEAR(data.angle, DV_Math::Pi / 2, 1e-12);
        EXPECT_EQ(data.number, 0);
    }
    PW_DlgRotate dlg;
    DV_RotateData data;
    // The record's 30° in radians is shown back as "30", without the decimal of the "90.0" above.
    data.angle = DV_Math::deg2rad(30.0);
    dlg.setData(&data);
    EXPECT_EQ(dlg.leAngle->text(), "30");

    // Move-rotate with a default record starts at "0".
    PW_DlgMoveRotate mr;
    DV_MoveRotateData mrData;
    mr.setData(&mrData);
    EXPECT_EQ(mr.leAngle->text(), "0");
}

TEST_F(TransformDialogs, ScaleFactorsIsotropicOrNot) {
    PW_DlgScale dlg;
    DV_ScaleData data;
    dlg.setData(&data);
    // Isotropic is on by default: Y is disabled and follows X as it is typed, so "2" in X puts "2"
    // in Y.
    ASSERT_TRUE(dlg.cbIsotropic->isChecked());
    EXPECT_FALSE(dlg.leFactorY->isEnabled());
    dlg.leFactorX->setText("2");
    EXPECT_EQ(dlg.leFactorY->text(), "2");
    dlg.updateData();
    EXPECT_TRUE(data.factor.valid);
    EXPECT_DOUBLE_EQ(data.factor.x, 2.0);
    EXPECT_DOUBLE_EQ(data.factor.y, 2.0);

    // Unchecking frees Y: its own expression 0.5*2 gives 1 while X keeps 2.
    dlg.cbIsotropic->setChecked(false);
    dlg.leFactorY->setText("0.5*2");
    dlg.updateData();
    EXPECT_DOUBLE_EQ(data.factor.x, 2.0);
    EXPECT_DOUBLE_EQ(data.factor.y, 1.0);

    DV_ScaleData bad;
    bad.useCurrentLayer = false;
    // Isotropic stays unchecked here, yet an unreadable X resets both fields to "1". It also marks
    // the factor invalid and leaves the record's useCurrentLayer as it was given.
    dlg.setData(&bad);
    dlg.leFactorX->setText("letters");
    dlg.updateData();
    EXPECT_FALSE(bad.factor.valid);
    EXPECT_EQ(dlg.leFactorX->text(), "1");
    EXPECT_EQ(dlg.leFactorY->text(), "1");
    EXPECT_FALSE(bad.useCurrentLayer);
}

TEST_F(TransformDialogs, ScaleFactorZeroIsRefusedAndTheDialogStaysOpen) {
    PW_DlgScale dlg;
    DV_ScaleData data;
    dlg.setData(&data);
    // Shown so that isVisible reports whether OK closed it.
    dlg.show();
    dlg.leFactorX->setText("0");
    // OK with a zero factor keeps the dialog open with result 0 and shows the message label.
    dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_FALSE(dlg.lMessage->isHidden());

    dlg.cbIsotropic->setChecked(false);
    dlg.leFactorX->setText("3");
    // "1-1" is refused the same way, since it evaluates to 0, so the check is on the value, not
    // the text.
    dlg.leFactorY->setText("1-1");
    dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dlg.isVisible());

    // A nonzero Y is accepted: the dialog closes as Accepted and the message hides again.
    dlg.leFactorY->setText("0.5");
    dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_TRUE(dlg.lMessage->isHidden());
}

TEST_F(TransformDialogs, MirrorCopyFlagAndNoChoiceKeepsTheRecord) {
    PW_DlgMirror dlg;
    // Mirror has no multi-copy choice; its member is null.
    EXPECT_EQ(dlg.rbMultiCopy, nullptr);
    DV_MirrorData data;
    data.copy = true;
    dlg.setData(&data);
    // Choosing move overrides the record's copy set to true; the layer flag comes from the
    // checkbox and attributes stays false.
    dlg.rbMove->setChecked(true);
    dlg.cbCurrentLayer->setChecked(true);
    dlg.updateData();
    EXPECT_FALSE(data.copy);
    EXPECT_TRUE(data.useCurrentLayer);
    EXPECT_FALSE(data.useCurrentAttributes);
}

TEST_F(TransformDialogs, SettingsAreWrittenWhenTheDialogGoesAcceptedOrNot) {
    {
        PW_DlgRotate dlg;
        dlg.rbMultiCopy->setChecked(true);
        dlg.leNumber->setText("4");
        dlg.leAngle->setText("45");
        dlg.cbCurrentLayer->setChecked(true);
        dlg.reject();
    }
    EXPECT_EQ(dlgtest::storedSetting("Modify/RotateCopies").toString(), "4");
    // Mode 2 is how multi-copy is stored, and the angle is kept as typed, in degrees.
    EXPECT_EQ(dlgtest::storedSetting("Modify/RotateMode").toInt(), 2);
    EXPECT_EQ(dlgtest::storedSetting("Modify/RotateAngle").toString(), "45");
    EXPECT_EQ(dlgtest::storedSetting("Modify/RotateUseCurrentLayer").toInt(), 1);
    EXPECT_EQ(dlgtest::storedSetting("Modify/RotateUseCurrentAttributes").toInt(), 0);
    {
        // After updateData resets the fields, an unreadable X is stored as "1" in both factors,
        // with isotropic off.
        PW_DlgScale dlg;
        DV_ScaleData data;
        dlg.setData(&data);
        dlg.cbIsotropic->setChecked(false);
        dlg.leFactorX->setText("oops");
        dlg.updateData();
    }
    EXPECT_EQ(dlgtest::storedSetting("Modify/ScaleFactorX").toString(), "1");
    EXPECT_EQ(dlgtest::storedSetting("Modify/ScaleFactorY").toString(), "1");
    EXPECT_EQ(dlgtest::storedSetting("Modify/ScaleIsotropic").toInt(), 0);

    // The next dialog starts from what was stored.
    PW_DlgRotate again;
    EXPECT_TRUE(again.rbMultiCopy->isChecked());
    EXPECT_EQ(again.leNumber->text(), "4");
    EXPECT_EQ(again.leAngle->text(), "45");
    PW_DlgScale scaleAgain;
    EXPECT_FALSE(scaleAgain.cbIsotropic->isChecked());
    EXPECT_TRUE(scaleAgain.leFactorY->isEnabled());
}

// The store is written under group /Modify with slashes, and storedSetting reads the same keys as
// "Modify/...". An unknown mode 7 checks no radio button, yet the count field stays enabled and
// updateData takes 3 from the stored copies.
TEST_F(TransformDialogs, UnknownStoredModeChecksNothingAndReadsTheNumber) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Modify");
    s->writeEntry("/MoveMode", 7);
    s->writeEntry("/MoveCopies", "3");
    s->endGroup();
    PW_DlgMove dlg;
    EXPECT_FALSE(dlg.rbMove->isChecked() || dlg.rbCopy->isChecked() || dlg.rbMultiCopy->isChecked());
    EXPECT_TRUE(dlg.leNumber->isEnabled());
    DV_MoveData data;
    dlg.setData(&data);
    dlg.updateData();
    EXPECT_EQ(data.number, 3);
}

TEST_F(TransformDialogs, FactoryWritesTheRecordOnlyAfterOk) {
    QWidget owner;
    // The factory parents its dialogs on owner, as parentSeen checks below.
    PW_DialogFactory factory(&owner, nullptr);
    DV_RotateData data;
    data.number = 9;
    data.angle = 0.5;
    // Armed before the request, which blocks in the dialog's modal loop; the poll answers from
    // inside it. An ASSERT failing in the lambda returns from the lambda only.
    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgRotate*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->leAngle->setText("10");
        dlg->reject();
    });
    // Rejected: false, and the record keeps 9 and 0.5 even though the angle field was changed.
    EXPECT_FALSE(factory.requestRotateDialog(data));
    EXPECT_EQ(data.number, 9);
    EXPECT_DOUBLE_EQ(data.angle, 0.5);

    QWidget* parentSeen = nullptr;
    dlgtest::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgRotate*>(w);
        ASSERT_NE(dlg, nullptr);
        parentSeen = dlg->parentWidget();
        dlg->rbCopy->setChecked(true);
        dlg->leAngle->setText("180");
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    // Accepted: a single copy gives number 1, and 180 degrees becomes π.
    EXPECT_TRUE(factory.requestRotateDialog(data));
    EXPECT_EQ(parentSeen, &owner);
    EXPECT_EQ(data.number, 1);
    EXPECT_NEAR(data.angle, DV_Math::Pi, 1e-12);

    DV_MoveData move;
    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgMove*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->rbMultiCopy->setChecked(true);
        dlg->leNumber->setText("3");
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(factory.requestMoveDialog(move));
    EXPECT_EQ(move.number, 3);

    DV_ScaleData scale;
    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgScale*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->leFactorX->setText("4");
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(factory.requestScaleDialog(scale));
    EXPECT_DOUBLE_EQ(scale.factor.x, 4.0);

    DV_MirrorData mirror;
    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgMirror*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->rbCopy->setChecked(true);
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(factory.requestMirrorDialog(mirror));
    EXPECT_TRUE(mirror.copy);

    DV_MoveRotateData mr;
    // The record's 15° in radians opens as "15" in the field.
    mr.angle = DV_Math::deg2rad(15.0);
    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgMoveRotate*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->leAngle->text(), "15");
        dlg->leAngle->setText("20");
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(factory.requestMoveRotateDialog(mr));
    EXPECT_NEAR(mr.angle, DV_Math::deg2rad(20.0), 1e-12);
}

} // namespace
