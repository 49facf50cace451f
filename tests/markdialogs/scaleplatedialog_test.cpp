// The scale plate dialog: loading a plate into both pages, the page switch, the consistency
// rules of the heights, and writing back through the plate's own scale.

#include <gtest/gtest.h>

#include <QPushButton>

#include "markdialogs_machine.h"
#include "marking/dialogs/pw_dlgscaleplate.h"
#include "marking/objects/dv_scaleplate.h"

namespace {

// The fields in which two records differ, "" when they are equal.
std::string plateDiff(const DV_ScalePlateData& a, const DV_ScalePlateData& b) {
    // Each listed field is compared with == and both values are printed through QVariant. A
    // failing EXPECT therefore names every field that differs. Fields left out of the list are
    // never compared.
    std::string out;
// The macro uses a, b and out from the enclosing function, and every listed field's type must
// convert to QVariant.
#define VX_PLATE_FIELD(f)                                                                                    \
    if (!(a.f == b.f))                                                                                       \
        out += std::string(#f) + " " + QVariant(a.f).toString().toStdString() +                              \
               " != " + QVariant(b.f).toString().toStdString() + "; ";
    VX_PLATE_FIELD(circular)
    VX_PLATE_FIELD(tickWidth) VX_PLATE_FIELD(gridCount) VX_PLATE_FIELD(yBias) VX_PLATE_FIELD(xBias)
        VX_PLATE_FIELD(gridSpacing) VX_PLATE_FIELD(radius) VX_PLATE_FIELD(plateHeight) VX_PLATE_FIELD(
            upTickHeight) VX_PLATE_FIELD(textHeight) VX_PLATE_FIELD(downTickHeight) VX_PLATE_FIELD(fontName)
            VX_PLATE_FIELD(textWidth) VX_PLATE_FIELD(textSpacing) VX_PLATE_FIELD(startValue)
                VX_PLATE_FIELD(valueStep) VX_PLATE_FIELD(decimals) VX_PLATE_FIELD(hideHeadText)
                    VX_PLATE_FIELD(hideTailText) VX_PLATE_FIELD(doubleRow) VX_PLATE_FIELD(upsideDown)
                        VX_PLATE_FIELD(independentRows) VX_PLATE_FIELD(followTicks) VX_PLATE_FIELD(transverse)
                            VX_PLATE_FIELD(largeTextSplit) VX_PLATE_FIELD(largeText) VX_PLATE_FIELD(largeTick)
                                VX_PLATE_FIELD(largeInterval) VX_PLATE_FIELD(largePercent)
                                    VX_PLATE_FIELD(mediumText) VX_PLATE_FIELD(mediumTick)
                                        VX_PLATE_FIELD(mediumInterval) VX_PLATE_FIELD(mediumPercent)
                                            VX_PLATE_FIELD(smallText) VX_PLATE_FIELD(smallTick)
                                                VX_PLATE_FIELD(smallInterval) VX_PLATE_FIELD(smallPercent)
#undef VX_PLATE_FIELD
                                                    return out;
}

// The machine is declared first, so the drawing and the ini exist before the dialog is built.
class ScalePlateDialog : public ::testing::Test {
protected:
    // Plates in the font "standard", which every machine has (the record's default font need
    // not be installed, and a font the list does not know gives way to the list's choice).
    DV_ScalePlate* addPlate(DV_ScalePlateData d = DV_ScalePlateData()) {
        d.fontName = "standard";
        // The plate is created with the drawing as its parent and is then added to it, so the
        // drawing holds it for the rest of the test.
        auto* p = new DV_ScalePlate(&machine.drawing);
        p->setData(d);
        machine.drawing.addEntity(p);
        return p;
    }
    // Emitting editingFinished runs the dialog's height and radius rules without any focus change.
    static void finishEditing(QWidget* w) { QMetaObject::invokeMethod(w, "editingFinished"); }

    MarkDialogMachine machine;
    PW_DlgScalePlate dlg;
};

} // namespace

// A dialog with no plate shows these defaults. Index 1 is the first family after "standard" when
// the list has more than one entry.
TEST_F(ScalePlateDialog, FormAndDefaults) {
    EXPECT_EQ(dlg.windowTitle(), "ScalePlate");
    EXPECT_EQ(dlg.size(), QSize(900, 574));
    EXPECT_TRUE(dlg.rb_ttf->isChecked());
    EXPECT_TRUE(dlg.cb_follow->isHidden());
    EXPECT_EQ(dlg.buttonBox->button(QDialogButtonBox::Ok)->text(), "Confirm");
    EXPECT_EQ(dlg.cb_textfont->itemText(0), "standard");
    EXPECT_EQ(dlg.cb_textfont->currentIndex(), dlg.cb_textfont->count() > 1 ? 1 : 0)
        << "the first system family";
}

// A default plate survives the round trip field by field. Its bin of 2 corresponds to a large
// interval of 10.
TEST_F(ScalePlateDialog, ConfirmingAnUnchangedPlateKeepsItsRecord) {
    DV_ScalePlate* plate = addPlate();
    const DV_ScalePlateData d = plate->data();
    dlg.setScalePlate(plate);
    EXPECT_EQ(dlg.sb_max_bin->value(), 2);
    EXPECT_EQ(dlg.sb_count->value(), 90);
    EXPECT_TRUE(dlg.rb_ttf->isChecked());
    EXPECT_EQ(dlg.cb_textfont->currentText(), "standard");
    dlg.updateScalePlate();
    EXPECT_EQ(plateDiff(plate->data(), d), "");
    EXPECT_EQ(plate->data().largeInterval, 10);
    EXPECT_EQ(plate->data().smallInterval, 1);
}

// A large interval of 7 over a small one of 3 is not a whole number of the dialog's steps. It
// shows as 1 and comes back as 5, and the small interval comes back as 1, so this round trip
// changes the record.
TEST_F(ScalePlateDialog, LargeIntervalIsWrittenAsIntervalsOfIntervals) {
    DV_ScalePlateData d;
    d.largeInterval = 7;
    d.smallInterval = 3;
    DV_ScalePlate* plate = addPlate(d);
    dlg.setScalePlate(plate);
    EXPECT_EQ(dlg.sb_max_bin->value(), 1);
    dlg.updateScalePlate();
    EXPECT_EQ(plate->data().largeInterval, 5);
    EXPECT_EQ(plate->data().smallInterval, 1);
}

namespace {
// The plate's scale shows in the lengths and is taken out again on the way back, also for
// scales whose shown values the spin boxes round (one decimal for the tick heights).
struct PlateScaleCase {
    const char* name;
    double factor;
};
} // namespace

class ScaledPlateDialog : public ScalePlateDialog, public ::testing::WithParamInterface<PlateScaleCase> {};

// The boxes show each length times the plate's scale factor. The tolerances follow each box's
// decimals: 0.006 for text height, 0.06 for one-decimal heights. Apply and updateScalePlate must
// still return the exact record, even at 1.03 where the shown values are rounded.
TEST_P(ScaledPlateDialog, ShowsCanvasSizesAndWritesTheRecordBackUnchanged) {
    DV_ScalePlate* plate = addPlate();
    const double f = GetParam().factor;
    plate->scale(DV_Vector(0, 0), DV_Vector(f, f));
    const DV_ScalePlateData before = plate->data();
    dlg.setScalePlate(plate);
    EXPECT_NEAR(dlg.sb_text_hight->value(), f * before.textHeight, 0.006);
    EXPECT_NEAR(dlg.sb_height->value(), f * before.plateHeight, 0.06);
    EXPECT_NEAR(dlg.sb_delta->value(), f * before.gridSpacing, 1e-4);
    EXPECT_NEAR(dlg.sb_radius->value(), f * before.radius, 0.06);
    dlg.buttonBox->button(QDialogButtonBox::Apply)->click();
    EXPECT_EQ(plateDiff(plate->data(), before), "");
    dlg.updateScalePlate();
    EXPECT_EQ(plateDiff(plate->data(), before), "");
}

// Factor 1.03 makes the shown values need rounding.
const PlateScaleCase plateScales[] = {{"identity", 1.0}, {"double", 2.0}, {"rounded", 1.03}};
INSTANTIATE_TEST_SUITE_P(Scales, ScaledPlateDialog, ::testing::ValuesIn(plateScales),
                         [](const auto& info) { return std::string(info.param.name); });

// Edited lengths are divided by the scale on the way back: with factor 2, a shown 4 becomes 4 / 2
// = 2 in the record.
TEST_F(ScalePlateDialog, EditedLengthsAreScaledBack) {
    DV_ScalePlate* plate = addPlate();
    plate->scale(DV_Vector(0, 0), DV_Vector(2, 2));
    dlg.setScalePlate(plate);
    dlg.sb_text_hight->setValue(4.0); // shown 8 before: the text halves
    dlg.sb_delta->setValue(4.0);      // shown 2 before: the spacing doubles
    dlg.updateScalePlate();
    EXPECT_DOUBLE_EQ(plate->data().textHeight, 2.0);
    EXPECT_DOUBLE_EQ(plate->data().gridSpacing, 2.0);
}

// A circular plate opens on the circular page with the transverse box hidden. Updating goes
// through the straight page, so 30 over 20 yields a large percent of 50. The circular page is
// shown again afterwards.
TEST_F(ScalePlateDialog, CircularPlateGoesThroughTheStraightPagesRanges) {
    DV_ScalePlateData d;
    d.circular = true;
    DV_ScalePlate* plate = addPlate(d);
    dlg.setScalePlate(plate);
    EXPECT_TRUE(dlg.rb_yc->isChecked());
    EXPECT_EQ(dlg.sw_pic->currentWidget(), dlg.pg_yc);
    EXPECT_TRUE(dlg.cb_transverse->isHidden());
    EXPECT_EQ(dlg.sb_count_yc->value(), 90);
    dlg.sb_max_extern_yc->setValue(30);
    dlg.sb_max_bin_yc->setValue(20);
    dlg.updateScalePlate();
    EXPECT_TRUE(plate->data().circular);
    EXPECT_EQ(plate->data().largePercent, 50);
    EXPECT_EQ(plate->data().largeInterval, 10 * dlg.sb_mid_bin->value());
    EXPECT_EQ(dlg.sw_pic->currentWidget(), dlg.pg_yc) << "the circular page returns";
}

// Each page switch copies the spacing with the target box's decimals: 1.5875 becomes 1.6 and stays
// 1.6 on the way back.
TEST_F(ScalePlateDialog, PageSwitchCopiesWithTheTargetsDecimals) {
    dlg.sb_delta->setValue(1.5875);
    dlg.rb_yc->setChecked(true);
    EXPECT_DOUBLE_EQ(dlg.sb_delta_dist_yc->value(), 1.6);
    dlg.rb_zc->setChecked(true);
    EXPECT_DOUBLE_EQ(dlg.sb_delta->value(), 1.6);
    EXPECT_FALSE(dlg.cb_transverse->isHidden());
}

// Text 3 + up 11 + down 4 = 18 does not fit a band of 11, so the band (and the radius) grows to
// 18. A band of 9 then scales all three parts by 9 / 18: 5.5, 1.5 and 2.
TEST_F(ScalePlateDialog, TicksAndTextAlwaysFitTheBand) {
    dlg.sb_text_hight->setValue(3);
    dlg.sb_up->setValue(11);
    dlg.sb_down->setValue(4);
    dlg.sb_height->setValue(11);
    finishEditing(dlg.sb_text_hight);
    EXPECT_DOUBLE_EQ(dlg.sb_height->value(), 18);
    EXPECT_DOUBLE_EQ(dlg.sb_radius->value(), 18);
    dlg.sb_height->setValue(9);
    finishEditing(dlg.sb_height);
    EXPECT_DOUBLE_EQ(dlg.sb_up->value(), 5.5);
    EXPECT_DOUBLE_EQ(dlg.sb_text_hight->value(), 1.5);
    EXPECT_DOUBLE_EQ(dlg.sb_down->value(), 2);
}

// A radius of 10 cuts the circular band from 18 to 10. Text and ticks scale by 10 / 18, to about
// 1.67, 6.11 and 2.22.
TEST_F(ScalePlateDialog, RadiusBoundsTheBand) {
    dlg.rb_yc->setChecked(true);
    dlg.sb_text_hight->setValue(3);
    dlg.sb_up_yc->setValue(11);
    dlg.sb_down_yc->setValue(4);
    dlg.sb_height_yc->setValue(18);
    dlg.sb_radius->setValue(10);
    finishEditing(dlg.sb_radius);
    EXPECT_DOUBLE_EQ(dlg.sb_height_yc->value(), 10);
    EXPECT_NEAR(dlg.sb_text_hight->value(), 3 * 10.0 / 18, 0.006);
    EXPECT_NEAR(dlg.sb_up_yc->value(), 11 * 10.0 / 18, 0.06);
    EXPECT_NEAR(dlg.sb_down_yc->value(), 4 * 10.0 / 18, 0.06);
}

// Cancel rejects the dialog and leaves the record as it was, even though the count was edited.
TEST_F(ScalePlateDialog, CancelLeavesThePlate) {
    DV_ScalePlate* plate = addPlate();
    const DV_ScalePlateData before = plate->data();
    dlg.setScalePlate(plate);
    dlg.sb_count->setValue(12);
    dlg.buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(plateDiff(plate->data(), before), "");
}
