// The image export options: size by resolution factor or typed, borders, the refusal of
// unusable sizes, and the options read back from the settings file after OK only.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "support/dialog_support.h"
#include "ui/dialogs/pw_imageoptionsdialog.h"

namespace {

class ImageOptions : public ::testing::Test {
protected:
    // Every test in this fixture starts with dlgtest::useOwnSettings() and later reads stored
    // values through dlgtest::storedSetting.
    void SetUp() override { dlgtest::useOwnSettings(); }
};

void chooseResolution(PW_ImageOptionsDialog& d, const QString& text) {
    d.cbResolution->setCurrentText(text);
}

TEST_F(ImageOptions, ResolutionScalesTheDrawingSize) {
    PW_ImageOptionsDialog d;
    // The drawing measures 200 by 100, so a factor f gives 200f by 100f; for example, 2.5 gives
    // 500 by 250.
    d.setGraphicSize(DV_Vector(200, 100));
    const struct {
        const char* resolution;
        QSize size;
    } cases[] = {{"1", {200, 100}},
                 {"10", {2000, 1000}},
                 {"2.5", {500, 250}},
                 {"auto", {200, 100}},
                 {"x", {200, 100}}};
    // "auto" and the non-number "x" both leave the drawing's own size.
    for (const auto& c : cases) {
        chooseResolution(d, c.resolution);
        EXPECT_EQ(d.getSize(), c.size) << c.resolution;
    }
    // A typed width is rounded with halves going to the even neighbour: 640.5 gives 640 and 641.5
    // gives 642.
    d.leWidth->setText("640.5");
    EXPECT_EQ(d.getSize().width(), 640);
    EXPECT_EQ(d.cbResolution->currentIndex(), 0) << "typing a size shows auto";
    d.leWidth->setText("641.5");
    EXPECT_EQ(d.getSize().width(), 642);
}

TEST_F(ImageOptions, SameBordersFollowLeftRight) {
    PW_ImageOptionsDialog d;
    // With same borders on, the top/bottom field is disabled and getBorders repeats the left/right
    // value, so 12 gives 12 by 12.
    ASSERT_TRUE(d.cbSameBorders->isChecked());
    EXPECT_FALSE(d.leTopBottom->isEnabled());
    d.leLeftRight->setText("12");
    EXPECT_EQ(d.getBorders(), QSize(12, 12));
    d.cbSameBorders->setChecked(false);
    EXPECT_TRUE(d.leTopBottom->isEnabled());
    d.leTopBottom->setText("3");
    EXPECT_EQ(d.getBorders(), QSize(12, 3));
}

TEST_F(ImageOptions, UnusableSizesAreRefusedAndNothingIsStored) {
    // Zero, negative, non-numeric and oversized widths.
    const char* bad[] = {"0", "-5", "letters", "100000"};
    for (const char* w : bad) {
        PW_ImageOptionsDialog d;
        d.setGraphicSize(DV_Vector(200, 100));
        // Shown so that isVisible can tell whether OK closed the dialog.
        d.show();
        d.leWidth->setText(w);
        d.buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(d.isVisible()) << w;
        // A refused width keeps the dialog open and shows the message label.
        EXPECT_FALSE(d.lMessage->isHidden()) << w;
    }
    // No refused attempt may have written the width.
    EXPECT_FALSE(dlgtest::storedSetting("Export/Width").isValid());
    {
        PW_ImageOptionsDialog cancelled;
        cancelled.leWidth->setText("800");
        // Rejecting drops a valid typed width as well.
        cancelled.reject();
    }
    EXPECT_FALSE(dlgtest::storedSetting("Export/Width").isValid());
}

TEST_F(ImageOptions, TypedSizeIsStoredAndComesBack) {
    {
        PW_ImageOptionsDialog d;
        d.setGraphicSize(DV_Vector(200, 100));
        d.leWidth->setText("800");
        d.rbBlack->setChecked(true);
        // Both radio buttons are set, and the stored values show a black background with colour
        // output, not black-and-white.
        d.rbColoured->setChecked(true);
        d.buttonBox->button(QDialogButtonBox::Ok)->click();
        ASSERT_EQ(d.result(), int(QDialog::Accepted));
    }
    // UseResolution 0 records that the size was typed. The height stays at the drawing's 100,
    // since only the width was typed.
    EXPECT_EQ(dlgtest::storedSetting("Export/UseResolution").toInt(), 0);
    EXPECT_EQ(dlgtest::storedSetting("Export/Width").toString(), "800");
    EXPECT_EQ(dlgtest::storedSetting("Export/Height").toString(), "100");
    EXPECT_EQ(dlgtest::storedSetting("Export/BlackBackground").toInt(), 1);
    EXPECT_EQ(dlgtest::storedSetting("Export/BlackWhite").toInt(), 0);
    PW_ImageOptionsDialog again;
    // The new drawing size of 50 by 50 does not replace the typed size stored with UseResolution
    // 0.
    again.setGraphicSize(DV_Vector(50, 50));
    EXPECT_EQ(again.getSize(), QSize(800, 100));
    EXPECT_TRUE(again.isBackgroundBlack());
    EXPECT_FALSE(again.isBlackWhite());
}

} // namespace
