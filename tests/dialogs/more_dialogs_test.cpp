// Hatch dialog with its preview, the spline dialogs, the dimension dialogs through the
// factory, and the welcome dialog's stored choices.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_hatchpattern.h"
#include "support/dialog_support.h"
#include "ui/dialogs/pw_dialogfactory.h"
#include "ui/dialogs/pw_dlgcurves.h"
#include "ui/dialogs/pw_dlgdimension.h"
#include "ui/dialogs/pw_dlghatch.h"
#include "ui/dialogs/pw_dlginitial.h"
#include "ui/widgets/pw_patternbox.h"

namespace {

class MoreDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The two patterns are written into the temporary directory: ansi31 reaches only 10 units,
        // while brick reaches 300. This is what the preview test's square sizes depend on.
        dlgtest::useOwnSettings();
        ASSERT_TRUE(dir.isValid());
        dlgtest::usePatterns(dir.filePath("patterns"), {{"ansi31", "LINE 0 0 10 10\nLINE 0 5 5 10\n"},
                                                        {"brick", "LINE 0 0 300 0\nLINE 0 0 0 300\n"}});
    }
    // Creates a hatch with angle 0 and adds it to the test drawing, so the dialogs edit a hatch
    // that belongs to a graphic.
    DV_Hatch* hatch(bool solid, double scale, const QString& pattern) {
        auto* h = new DV_Hatch(&graphic, {DV_HatchData(solid, scale, 0.0, pattern)});
        graphic.addEntity(h);
        return h;
    }
    QTemporaryDir dir;
    DV_Graphic graphic;
};

// A solid hatch disables the pattern and scale fields, but its pattern name is still selected.
TEST_F(MoreDialogs, HatchFieldsAndPatterns) {
    DV_Hatch* solid = hatch(true, 2.0, "ansi31");
    PW_DlgHatch dlg;
    dlg.setHatch(*solid, false);
    EXPECT_TRUE(dlg.cbSolid->isChecked());
    EXPECT_FALSE(dlg.cbPattern->isEnabled());
    EXPECT_FALSE(dlg.leScale->isEnabled());
    EXPECT_EQ(dlg.cbPattern->currentText(), "ansi31");

    // The pattern lookup ignores case, and updateHatch rewrites the name to the list's spelling.
    DV_Hatch* imported = hatch(false, 1.0, "ANSI31");
    PW_DlgHatch caseDlg;
    caseDlg.setHatch(*imported, false);
    EXPECT_EQ(caseDlg.cbPattern->currentText(), "ansi31");
    caseDlg.updateHatch();
    EXPECT_EQ(imported->getPattern(), "ansi31");

    // An unknown name is appended as the last entry and kept on update. A scale of "2*0.5" is
    // evaluated to 1.0, and the angle typed in degrees is stored in radians.
    DV_Hatch* unknown = hatch(false, 1.0, "weave");
    PW_DlgHatch unknownDlg;
    unknownDlg.setHatch(*unknown, false);
    EXPECT_EQ(unknownDlg.cbPattern->itemText(unknownDlg.cbPattern->count() - 1), "weave");
    EXPECT_EQ(unknownDlg.cbPattern->currentText(), "weave");
    unknownDlg.leScale->setText("2*0.5");
    unknownDlg.leAngle->setText("45");
    unknownDlg.updateHatch();
    EXPECT_EQ(unknown->getPattern(), "weave");
    EXPECT_DOUBLE_EQ(unknown->getScale(), 1.0);
    EXPECT_NEAR(unknown->getAngle(), DV_Math::deg2rad(45.0), 1e-12);
}

TEST_F(MoreDialogs, HatchScaleZeroOrWordsIsRefused) {
    DV_Hatch* h = hatch(false, 3.0, "ansi31");
    // Zero, empty, a word, and "1-1" (which evaluates to 0) are each refused. The dialog stays
    // open with its message visible, and the hatch keeps its scale of 3.
    for (const char* bad : {"0", "", "wide", "1-1"}) {
        PW_DlgHatch dlg;
        dlg.setHatch(*h, false);
        dlg.show();
        dlg.leScale->setText(bad);
        dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(dlg.isVisible()) << bad;
        EXPECT_FALSE(dlg.lMessage->isHidden()) << bad;
    }
    EXPECT_DOUBLE_EQ(h->getScale(), 3.0);
}

TEST_F(MoreDialogs, HatchPreviewSquareFollowsThePattern) {
    DV_Hatch* h = hatch(false, 1.0, "ansi31");
    PW_DlgHatch dlg;
    dlg.setHatch(*h, false);
    // The preview holds no entity until it is switched on.
    EXPECT_EQ(dlg.previewDrawing()->count(), 0) << "the preview is off unless stored on";
    dlg.cbEnablePreview->setChecked(true);
    ASSERT_EQ(dlg.previewDrawing()->count(), 1);
    DV_Entity* shown = dlg.previewDrawing()->entityAt(0);
    shown->computeBounds();
    EXPECT_NEAR(shown->getSize().x, 100.0, 1e-9) << "a small pattern gets the square of 100";
    // A larger pattern makes the square its diagonal; the edited hatch is never touched.
    dlg.cbPattern->setPattern("brick");
    ASSERT_EQ(dlg.previewDrawing()->count(), 1);
    shown = dlg.previewDrawing()->entityAt(0);
    shown->computeBounds();
    // The expected width is sqrt(2) times 300, about 424.26.
    EXPECT_NEAR(shown->getSize().x, std::sqrt(2.0) * 300.0, 1e-6);
    EXPECT_EQ(h->getPattern(), "ansi31");
    dlg.cbEnablePreview->setChecked(false);
    EXPECT_EQ(dlg.previewDrawing()->count(), 0);

    // A stored "/HatchPreview" of "1" opens the next dialog with the preview on.
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Draw");
    s->writeEntry("/HatchPreview", "1");
    s->endGroup();
    // Confirms the value was written under the key Draw/HatchPreview before the next dialog reads
    // it.
    EXPECT_EQ(dlgtest::storedSetting("Draw/HatchPreview").toString(), "1");
    PW_DlgHatch next;
    next.setHatch(*h, false);
    EXPECT_TRUE(next.cbEnablePreview->isChecked());
    EXPECT_EQ(next.previewDrawing()->count(), 1);
}

TEST_F(MoreDialogs, SplineDegreeAndSplinePointsTable) {
    DV_Spline spline(&graphic, DV_SplineData(3, false));
    for (const DV_Vector& p : {DV_Vector(0, 0), DV_Vector(5, 5), DV_Vector(10, 0), DV_Vector(15, 5)})
        spline.addControlPoint(p);
    spline.update();
    PW_DlgSpline dlg;
    dlg.setSpline(spline);
    EXPECT_EQ(dlg.cbDegree->currentText(), "3");
    // Picking index 1 and updating makes the spline degree 2.
    dlg.cbDegree->setCurrentIndex(1);
    dlg.updateSpline();
    EXPECT_EQ(spline.getDegree(), 2);

    NQ_SplinePoints points(&graphic, NQ_SplinePointsData(false, false));
    for (const DV_Vector& p : {DV_Vector(0, 0), DV_Vector(5, 5), DV_Vector(10, 0)})
        points.addPoint(p);
    NQ_DlgSplinePoints table;
    table.setSpline(points);
    // With three points, the table opens in spline-points mode, and row 1 shows x as 5.
    ASSERT_TRUE(table.form()->rbSplinePoints->isChecked());
    QStandardItemModel* model = table.pointsModel();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->item(1, 0)->text(), "5");
    model->item(1, 1)->setText("7");
    model->item(2, 0)->setText("a word");
    table.show();
    table.form()->buttonBox->button(QDialogButtonBox::Ok)->click();
    // A word in any cell blocks OK. Once that cell is emptied, OK succeeds, the edited y becomes
    // 7, and the empty cell keeps x at 10.
    EXPECT_TRUE(table.isVisible()) << "a word in the table is refused";
    model->item(2, 0)->setText("");
    table.form()->buttonBox->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(table.result(), int(QDialog::Accepted));
    table.updateSpline();
    EXPECT_DOUBLE_EQ(points.getData().fitPoints[1].y, 7.0);
    EXPECT_DOUBLE_EQ(points.getData().fitPoints[2].x, 10.0) << "an empty cell keeps its coordinate";

    // With only two points, the dialog switches to control points and disables the spline-points
    // choice.
    NQ_SplinePoints two(&graphic, NQ_SplinePointsData(false, false));
    two.addPoint(DV_Vector(0, 0));
    two.addPoint(DV_Vector(1, 1));
    NQ_DlgSplinePoints small;
    small.setSpline(two);
    EXPECT_TRUE(small.form()->rbControlPoints->isChecked());
    EXPECT_FALSE(small.form()->rbSplinePoints->isEnabled());
}

TEST_F(MoreDialogs, LinearDimensionAngleAndLabelThroughTheFactory) {
    auto* dim = new DV_DimLinear(&graphic, DV_DimensionData(),
                                 DV_DimLinearData(DV_Vector(0, 0), DV_Vector(10, 0), 0.0, 0.0));
    graphic.addEntity(dim);
    QWidget owner;
    PW_DialogFactory factory(&owner, nullptr);
    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgDimLinear*>(w);
        ASSERT_NE(dlg, nullptr);
        // An angle of -90 is stored as 270 degrees in radians and shown as 270 when the dimension
        // is reopened. The tolerance text must end up in the label in the expected form.
        dlg->leAngle->setText("-90");
        dlg->wLabel->leTol1->setText("+0.1");
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(factory.requestModifyEntityDialog(dim));
    EXPECT_NEAR(dim->getAngle(), DV_Math::deg2rad(270.0), 1e-9);
    EXPECT_EQ(dim->getLabel(false), "\\S+0.1^ ;");
    PW_DlgDimLinear again;
    again.setDim(*dim);
    EXPECT_EQ(again.leAngle->text(), "270");
}

TEST_F(MoreDialogs, WelcomeStoresUnitAndLanguages) {
    // Only de and en are installed. The unit box lists 21 units with Millimeter selected, and the
    // interface language defaults to en.
    DV_System::instance()->installedLanguages = QStringList({"de", "en"});
    PW_DlgInitial dlg;
    EXPECT_EQ(dlg.cbUnit->count(), 21);
    EXPECT_EQ(dlg.cbUnit->currentText(), "Millimeter");
    EXPECT_EQ(dlg.cbLanguage->currentData().toString(), "en");
    dlg.cbLanguageCmd->setCurrentIndex(dlg.cbLanguageCmd->findData("de"));
    // ok() stores the interface language, the command language and the unit under their own
    // settings keys.
    dlg.ok();
    EXPECT_EQ(dlgtest::storedSetting("Appearance/Language").toString(), "en");
    EXPECT_EQ(dlgtest::storedSetting("Appearance/LanguageCmd").toString(), "de");
    EXPECT_EQ(dlgtest::storedSetting("Defaults/Unit").toString(), "Millimeter");
}

} // namespace
