// The barcode settings dialog and its catalogue: loading a barcode text, writing it back and
// the 31 values stored in group "barcode" of the machine ini.

#include <gtest/gtest.h>

#include <QtWidgets>

#include "engine/text/dv_mtext.h"
#include "markdialogs_machine.h"
#include "marking/dialogs/pw_barcodecatalogue.h"
#include "marking/dialogs/pw_dlglinecodeconfig.h"
#include "marking/dialogs/pw_tooltipscombox.h"

namespace {

// Each test gets a fresh machine and dialog. machine is declared first, so it is built before dlg
// and destroyed after it.
class BarcodeDialog : public ::testing::Test {
protected:
    // The type is passed as the entity's style; getStyle later returns it, as in the Code 128B
    // test.
    DV_MText* addCode(const QString& type, const QString& content = "12345678") {
        auto* t = new DV_MText(&machine.drawing, DV_MTextData(10, 1, 0, 0, 0, 1, 1.0, content, type));
        machine.drawing.addEntity(t);
        return t;
    }
    // Clicks OK and then calls updateData explicitly, so the entity and the ini reflect the form.
    void confirm() {
        dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
        dlg.updateData();
    }
    QString barcode(const char* key) const { return machine.stored("barcode", key); }

    MarkDialogMachine machine;
    PW_DlgLineCodeConfig dlg;
};

} // namespace

// The dialog as constructed: the 2D tab (index 1) is current, the text group is disabled, and the
// tooltip label and scale group are hidden.
TEST_F(BarcodeDialog, FormAsBuilt) {
    EXPECT_EQ(dlg.windowTitle(), "barcode");
    EXPECT_EQ(dlg.size(), QSize(612, 570));
    EXPECT_EQ(dlg.tabWidget->currentIndex(), 1);
    EXPECT_FALSE(dlg.gb_showtext->isEnabled());
    EXPECT_TRUE(dlg.label_tooltips->isHidden());
    EXPECT_TRUE(dlg.gb_scale->isHidden());
    EXPECT_EQ(dlg.cb_matrixsize->count(), 12) << "the QR Code sizes";
    EXPECT_EQ(dlg.cb_codec->count(), 11);
    EXPECT_EQ(dlg.cb_pdf417_col->itemText(0), "default(2)");
    EXPECT_EQ(dlg.cb_pdf417_row->itemText(14), "16");
    EXPECT_EQ(dlg.label_tooltips->geometry(), QRect(160, 140, 140, 30));
}

// A wrapperValue of 0.25 shows as 25 in the margin box and is written back as 0.25. option2 = 5
// selects "version5(37*37)", which is stored as matrixIndex 5.
TEST_F(BarcodeDialog, QrPaddingLoadsAsPercentAndGoesBackAsAFraction) {
    DV_MText* t = addCode("QR Code");
    DV_BarcodeParams p;
    p.style.wrapperValue = 0.25;
    p.style.option2 = 5;
    t->setBarcodeParams(p);
    dlg.setData(t);
    EXPECT_TRUE(dlg.cb_margin_2rd->isChecked());
    EXPECT_DOUBLE_EQ(dlg.spinBox_marginwidth_2rd->value(), 25.0);
    EXPECT_EQ(dlg.cb_matrixsize->currentText(), "version5(37*37)");
    confirm();
    EXPECT_DOUBLE_EQ(t->barcodeParams().style.wrapperValue, 0.25);
    EXPECT_EQ(barcode("blankPercent"), "0.25");
    EXPECT_EQ(barcode("matrixIndex"), "5");
    EXPECT_EQ(barcode("linecodeHeight"), "24.5");
    EXPECT_EQ(barcode("midLetterSpacing"), "1");
    EXPECT_EQ(barcode("biliStr"), PW_BarcodeCatalogue::defaultBili);
    EXPECT_EQ(barcode("style"), "QR Code");
}

// The pattern holds '#'-separated groups of '&'-separated parts. le_kong2 shows 4, the third part
// of the second group "2&2&4". reserved 2.7 appears as 2 in the integer spin box and is stored as
// "2". A one-dimensional type disables tab 1.
TEST_F(BarcodeDialog, OneDimensionalKeepsItsTableAndStoresTheTransferDefaults) {
    DV_MText* t = addCode("Code 128B");
    DV_BarcodeParams p;
    p.style.pattern = "1&2&3#2&2&4#3&3&3#4&5&4";
    p.style.reserved = 2.7;
    p.style.quietFrame = true;
    t->setBarcodeParams(p);
    dlg.setData(t);
    EXPECT_EQ(dlg.tabWidget->currentIndex(), 0);
    EXPECT_FALSE(dlg.tabWidget->isTabEnabled(1));
    EXPECT_EQ(dlg.spinBox_midletterspacing->value(), 2);
    EXPECT_EQ(dlg.le_kong2->text(), "4");
    confirm();
    EXPECT_EQ(t->getStyle(), "Code 128B");
    EXPECT_EQ(barcode("biliStr"), "1&2&3#2&2&4#3&3&3#4&5&4");
    EXPECT_EQ(barcode("encodeIndex"), "7");
    EXPECT_EQ(barcode("matrixIndex"), "0");
    EXPECT_EQ(barcode("bwreverse"), "0");
    EXPECT_EQ(barcode("blankPercent"), "0");
    EXPECT_EQ(barcode("midLetterSpacing"), "2");
    EXPECT_EQ(barcode("fixedWidth"), "-1");
}

// After reverse is unchecked, all four margins are written as 0 and drawBorder is cleared, even
// though the left margin had loaded as 3.
TEST_F(BarcodeDialog, ReverseOffClearsTheQuietZones) {
    DV_MText* t = addCode("Data Matrix");
    DV_BarcodeParams p;
    p.style.drawBorder = true;
    p.style.marginLeft = 3;
    t->setBarcodeParams(p);
    dlg.setData(t);
    EXPECT_TRUE(dlg.cb_reverse_2rd->isChecked());
    EXPECT_DOUBLE_EQ(dlg.dsb_left->value(), 3);
    dlg.cb_reverse_2rd->setChecked(false);
    confirm();
    EXPECT_FALSE(t->barcodeParams().style.drawBorder);
    for (const char* k : {"wsLeft", "wsRight", "wsTop", "wsbottom"})
        EXPECT_EQ(barcode(k), "0") << k;
    EXPECT_EQ(barcode("reverse"), "0");
}

TEST_F(BarcodeDialog, HumanReadableLineLoadsAndIsStoredEvenWhenOff) {
    DV_MText* t = addCode("QR Code");
    DV_BarcodeParams p;
    p.showText = 1;
    p.textFont = "standard";
    p.boxWidth = 0;
    p.boxHeight = 5;
    p.textWidthFactor = 0.8;
    p.customTextOn = true;
    p.customText = "LOT 7";
    t->setBarcodeParams(p);
    dlg.setData(t);
    EXPECT_TRUE(dlg.cb_showtext->isChecked());
    EXPECT_TRUE(dlg.rb_ttf->isChecked());
    EXPECT_EQ(dlg.cb_textfont->currentText(), "standard");
    EXPECT_FALSE(dlg.cb_custotextfixedwidthenable->isChecked());
    EXPECT_DOUBLE_EQ(dlg.dsb_fixedheight->value(), 0);
    EXPECT_DOUBLE_EQ(dlg.dsb_textwidth->value(), 80);
    EXPECT_EQ(dlg.le_customtext->text(), "LOT 7");
    dlg.cb_showtext->setChecked(false);
    dlg.dsb_textheight->setValue(6.5);
    confirm();
    EXPECT_EQ(barcode("enableShowText"), "0");
    EXPECT_EQ(barcode("height"), "6.5");
    EXPECT_EQ(barcode("width"), "0.8");
    EXPECT_EQ(barcode("textfamily"), "standard");
    EXPECT_EQ(barcode("enableCustomText"), "1");
    EXPECT_EQ(t->barcodeParams().customText, "LOT 7");
}

// Codabar is not in the type list, so the combo falls to its first entry, Code 39, which is then
// written to both the entity and the ini.
TEST_F(BarcodeDialog, ATypeOutsideTheListGivesWayToTheFirst) {
    DV_MText* t = addCode("Codabar", "A123B");
    dlg.setData(t);
    EXPECT_EQ(dlg.cb_linecodefont->currentText(), "Code 39");
    confirm();
    EXPECT_EQ(t->getStyle(), "Code 39");
    EXPECT_EQ(barcode("style"), "Code 39");
}

// Apply writes the whole group, and the Cancel that follows does not undo it. Both lists are
// sorted before comparing, so only the set of the 31 keys matters, not their order.
TEST_F(BarcodeDialog, EveryKeyIsWrittenAndApplyStaysAfterCancel) {
    DV_MText* t = addCode("PDF417");
    dlg.setData(t);
    dlg.cb_pdf417_col->setCurrentIndex(3);
    dlg.cb_errorlevel_pdf417->setCurrentIndex(4);
    dlg.buttonBox->button(QDialogButtonBox::Apply)->click();
    dlg.buttonBox->button(QDialogButtonBox::Cancel)->click();
    const QStringList keys{"style",
                           "enableShowText",
                           "textfamily",
                           "width",
                           "height",
                           "spacing",
                           "hOffset",
                           "vOffset",
                           "customTextFixWidth",
                           "customTextFixHeight",
                           "enableCustomText",
                           "reverse",
                           "bwreverse",
                           "wsLeft",
                           "wsRight",
                           "wsTop",
                           "wsbottom",
                           "linecodeHeight",
                           "baseWidth",
                           "fixedWidth",
                           "fixedHeight",
                           "midLetterSpacing",
                           "blankPercent",
                           "biliStr",
                           "encodeIndex",
                           "matrixIndex",
                           "errorLeverIndex",
                           "fillIndex",
                           "modulePercent",
                           "pdf417Col",
                           "pdf417Row"};
    QStringList stored = machine.storedKeys("barcode");
    stored.sort();
    QStringList expected = keys;
    expected.sort();
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(barcode("pdf417Col"), "3");
    EXPECT_EQ(barcode("errorLeverIndex"), "4");
    // Column index 3 reaches the entity as pdfValueA 3.
    EXPECT_EQ(t->barcodeParams().style.pdfValueA, 3);
}

// Data Matrix gives 31 sizes and QR Code 12, while PDF417 leaves the previous list in place.
// isEnabledTo(page) ignores the page's own disabled state, so it shows that fill index 2 enables
// the module ratio and index 1 disables it.
TEST_F(BarcodeDialog, TypeChangesRebuildTheSizeList) {
    dlg.initLineCodeFontComboBox(dlg.cb_linecodefont);
    dlg.cb_linecodefont->setCurrentText("Data Matrix");
    EXPECT_EQ(dlg.cb_matrixsize->count(), 31);
    EXPECT_EQ(dlg.cb_matrixsize->itemText(25), "8 x 18");
    EXPECT_TRUE(dlg.cb_filltype->isEnabled());
    EXPECT_TRUE(dlg.lb_ecc->isHidden());
    dlg.cb_linecodefont->setCurrentText("PDF417");
    EXPECT_EQ(dlg.cb_matrixsize->count(), 31) << "PDF417 keeps the list shown before";
    EXPECT_FALSE(dlg.lb_ecc->isHidden());
    EXPECT_FALSE(dlg.cb_filltype->isEnabled());
    dlg.cb_linecodefont->setCurrentText("QR Code");
    EXPECT_EQ(dlg.cb_matrixsize->count(), 12);
    dlg.cb_linecodefont->setCurrentText("EAN 128A");
    EXPECT_EQ(dlg.tabWidget->currentIndex(), 0);
    // The page is disabled for this type; the proportion still follows the fill type.
    QWidget* page = dlg.tabWidget->widget(1);
    dlg.cb_filltype->setCurrentIndex(2);
    EXPECT_TRUE(dlg.spinBox_moduleratio->isEnabledTo(page));
    dlg.cb_filltype->setCurrentIndex(1);
    EXPECT_FALSE(dlg.spinBox_moduleratio->isEnabledTo(page));
}

// Of the 13 type names, exactly 3 are two-dimensional. "QRCode_GS1" is not counted as
// two-dimensional.
TEST(BarcodeCatalogue, TypesAndLists) {
    const QStringList types = PW_BarcodeCatalogue::typeNames();
    ASSERT_EQ(types.size(), 13);
    int twoD = 0;
    for (const QString& t : types)
        twoD += PW_BarcodeCatalogue::isTwoDimensional(t);
    EXPECT_EQ(twoD, 3);
    EXPECT_FALSE(PW_BarcodeCatalogue::isTwoDimensional("QRCode_GS1"));
    const QStringList dm = PW_BarcodeCatalogue::dataMatrixSizes();
    EXPECT_EQ(dm.size(), 31);
    EXPECT_EQ(dm[24], "144 x 144");
    const QStringList qr = PW_BarcodeCatalogue::qrCodeSizes();
    EXPECT_EQ(qr.size(), 12);
    EXPECT_EQ(qr[11], "version11(61*61)");
    EXPECT_EQ(PW_BarcodeCatalogue::encodings()[7], "GB2312(Simple chinese)");
    EXPECT_EQ(PW_BarcodeCatalogue::pdf417Ecc().size(), 9);
    EXPECT_EQ(PW_BarcodeCatalogue::pdf417Columns().size(), 16);
    EXPECT_EQ(PW_BarcodeCatalogue::pdf417Rows().size(), 15);
}

// Each group is read as index&bar&space. "1&1.1&0.9" fills b[0] and s[0], and "2&2.2&1.8" fills
// b[1] and s[1]. The two-part and four-part groups leave their fields alone. Writing back gives
// "n&bar&space" for n = 1 to 4, joined with '#', so the untouched placeholders come out as "3&b&s"
// and "4&b&s".
TEST(BarcodeCatalogue, CorrectionTableReadsOnlyWellFormedGroups) {
    QLineEdit b[4], s[4];
    for (int k = 0; k < 4; ++k) {
        b[k].setText("b");
        s[k].setText("s");
    }
    QLineEdit* const bars[4] = {&b[0], &b[1], &b[2], &b[3]};
    QLineEdit* const spaces[4] = {&s[0], &s[1], &s[2], &s[3]};
    PW_BarcodeCatalogue::biliToFields("1&1.1&0.9#2&2.2&1.8#5&9&9#3&7#4&1&2&3", bars, spaces);
    EXPECT_EQ(b[0].text(), "1.1");
    EXPECT_EQ(s[1].text(), "1.8");
    EXPECT_EQ(b[2].text(), "b") << "a group of two parts is ignored";
    EXPECT_EQ(s[3].text(), "s") << "a group of four parts is ignored";
    const QLineEdit* const cb[4] = {&b[0], &b[1], &b[2], &b[3]};
    const QLineEdit* const cs[4] = {&s[0], &s[1], &s[2], &s[3]};
    EXPECT_EQ(PW_BarcodeCatalogue::biliFromFields(cb, cs), "1&1.1&0.9#2&2.2&1.8#3&b&s#4&b&s");
}
