// The text settings dialog: loading a text, applying the dialog to it, and the defaults it
// stores in group "mtext" of the machine ini.

#include <gtest/gtest.h>

#include <QtWidgets>

#include <cmath>

#include "engine/text/dv_mtext.h"
#include "markdialogs_machine.h"
#include "marking/dialogs/pw_dlgtextconfig.h"
#include "marking/dialogs/pw_tooltipscombox.h"

namespace {

// Each test gets a fresh machine, whose drawing holds the texts and whose stored values are read
// back, and a fresh dialog. dlg is declared after machine, so it is built after it and destroyed
// before it.
class TextDialog : public ::testing::Test {
protected:
    // Creates a text in the fixture's drawing and adds it there so the dialog's Apply can change
    // it. The defaults are height 10, width factor 1, content "ABC" and style "standard".
    DV_MText* addText(double height = 10.0, double width = 1.0, const QString& content = "ABC") {
        auto* t =
            new DV_MText(&machine.drawing, DV_MTextData(height, width, 0, 0, 0, 1, 1.0, content, "standard"));
        machine.drawing.addEntity(t);
        return t;
    }
    // Clicks Apply the way a user would, so the dialog's own handler writes both the text and the
    // "mtext" defaults.
    void apply() { dlg.buttonBox->button(QDialogButtonBox::Apply)->click(); }
    QString mtext(const char* key) const { return machine.stored("mtext", key); }

    MarkDialogMachine machine;
    PW_DlgTextConfig dlg;
};

} // namespace

TEST_F(TextDialog, FormAsBuilt) {
    EXPECT_EQ(dlg.windowTitle(), "Text Setting");
    EXPECT_EQ(dlg.size(), QSize(362, 524));
    EXPECT_TRUE(dlg.rb_ttf->isChecked());
    EXPECT_TRUE(dlg.tb_auto->isChecked());
    EXPECT_TRUE(dlg.bMC->isChecked());
    EXPECT_FALSE(dlg.groupBox->isEnabled());
    EXPECT_TRUE(dlg.bgAlignment_3->isHidden());
    EXPECT_TRUE(dlg.label_tooltips->isHidden());
    EXPECT_EQ(dlg.cb_font->itemText(0), "standard");
    EXPECT_EQ(dlg.buttonBox->button(QDialogButtonBox::Apply)->text(), "Apply");
}

// The width box shows the width factor times the text's x scale as a percentage: 1 × 2 × 100 =
// 200. Entering 100 divides by the scale again, giving factor 0.5, and the height of 5 is
// unaffected by the x-only scale.
TEST_F(TextDialog, SizesFollowTheTextsOwnTransform) {
    DV_MText* t = addText(5.0, 1.0);
    t->scale(DV_Vector(0, 0), DV_Vector(2, 1));
    dlg.setData(t);
    EXPECT_DOUBLE_EQ(dlg.sb_width->value(), 200.0);
    EXPECT_DOUBLE_EQ(dlg.sb_height->value(), 5.0);
    dlg.sb_width->setValue(100.0);
    apply();
    EXPECT_DOUBLE_EQ(t->getWidth(), 0.5);
    EXPECT_DOUBLE_EQ(t->getHeight(), 5.0);
    EXPECT_EQ(mtext("width"), "0.5");
}

// At scale 1, a width of 50 gives factor 0.5. Spacing is stored with three decimals and
// referenceAngle with two, while the other keys are plain numbers.
TEST_F(TextDialog, ApplyWritesTheTextAndEveryDefault) {
    DV_MText* t = addText(10.0, 1.0);
    dlg.setData(t);
    dlg.sb_width->setValue(50.0);
    dlg.sb_height->setValue(4.0);
    dlg.sb_spacing->setValue(3.0);
    dlg.teText->setPlainText("XY");
    dlg.bBold->setChecked(true);
    apply();
    EXPECT_DOUBLE_EQ(t->getWidth(), 0.5);
    EXPECT_DOUBLE_EQ(t->getHeight(), 4.0);
    EXPECT_EQ(t->getText(), "XY");
    EXPECT_TRUE(t->isBold());
    // Alignment 5 is never set here; it comes from the dialog's starting state, in which bMC is
    // checked.
    EXPECT_EQ(t->getAlignment(), 5);
    const struct {
        const char* key;
        QString value;
    } keys[] = {{"style", dlg.cb_font->currentText()},
                {"width", "0.5"},
                {"height", "4"},
                {"lineSpacingFactor", "1"},
                {"letterSpacing", "3.000"},
                {"alignment", "5"},
                {"direction", "0"},
                {"sizemode", QString::number(t->getSizeMode())},
                {"bold", "1"},
                {"italic", "0"},
                {"enable", "0"},
                {"diameter", "40"},
                {"arcmode", "0"},
                {"referenceAngle", "90.00"},
                {"enableanglerange", "0"},
                {"angleRange", "0"},
                {"isreverse", "0"},
                {"ishandstand", "0"}};
    for (const auto& k : keys)
        EXPECT_EQ(mtext(k.key), k.value) << k.key;
    // Counting the keys as well as checking each one catches any key written beyond the eighteen
    // listed.
    EXPECT_EQ(machine.storedKeys("mtext").size(), int(std::size(keys)));
}

// One row per size mode: the mode set on the text, the object name of the button expected to be
// checked, whether the spacing box is enabled, and the mode written back by Apply.
struct SizeModeCase {
    const char* name;
    int stored;
    const char* checked;
    bool spacingEnabled;
    int afterApply;
};

// Combining the fixture with the parameter interface gives each row its own machine and dialog.
class TextDialogSizeModes : public TextDialog, public ::testing::WithParamInterface<SizeModeCase> {};

TEST_P(TextDialogSizeModes, LoadAndApply) {
    const SizeModeCase& c = GetParam();
    DV_MText* t = addText();
    t->setSizeMode(c.stored);
    dlg.setData(t);
    // The button is looked up by object name, so a missing name fails the ASSERT instead of
    // dereferencing null.
    auto* b = dlg.findChild<QAbstractButton*>(c.checked);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(dlg.sb_spacing->isEnabled(), c.spacingEnabled);
    apply();
    EXPECT_EQ(t->getSizeMode(), c.afterApply);
    EXPECT_EQ(mtext("sizemode"), QString::number(c.afterApply));
}

// Mode 0 has no button of its own: it loads with tb_auto checked and Apply writes 2. Unlike a real
// auto load, it leaves the spacing box enabled.
const SizeModeCase sizeModes[] = {{"auto", 2, "tb_auto", false, 2},
                                  {"border", 3, "tb_border", true, 3},
                                  {"centre", 4, "tb_center", true, 4},
                                  {"fitted", 1, "rb_fixedmode", true, 1},
                                  {"none", 0, "tb_auto", true, 2}};
// Each instance is named after its row, for example Modes/TextDialogSizeModes.LoadAndApply/border.
INSTANTIATE_TEST_SUITE_P(Modes, TextDialogSizeModes, ::testing::ValuesIn(sizeModes),
                         [](const auto& info) { return std::string(info.param.name); });

// Ticking curved text changes the text and its stored "enable" at once, without Apply. The angle
// range is stored in radians: 90° becomes "1.5708" and 360° becomes "6.28318".
TEST_F(TextDialog, CurvedTextAppliesAtOnceAndStoresRadians) {
    DV_MText* t = addText();
    dlg.setData(t);
    dlg.cb_enablearctext->click();
    EXPECT_TRUE(dlg.groupBox->isEnabled());
    EXPECT_TRUE(t->layoutBlock().enable) << "enabling applies at once";
    EXPECT_EQ(mtext("enable"), "1");
    EXPECT_EQ(mtext("angleRange"), "0");
    dlg.cb_enableanglerange->click();
    EXPECT_TRUE(dlg.sb_anglerange->isEnabled());
    dlg.sb_anglerange->setValue(90);
    apply();
    EXPECT_EQ(mtext("enableanglerange"), "1");
    EXPECT_EQ(mtext("angleRange"), "1.5708");
    dlg.sb_anglerange->setValue(360);
    apply();
    EXPECT_EQ(mtext("angleRange"), "6.28318");
    // On the text itself, a full 360° is kept just under one turn, at 359.9999°.
    EXPECT_NEAR(t->layoutBlock().angleRange, 359.9999 * M_PI / 180.0, 1e-12);
    // The diameter reacts live.
    dlg.sb_diameter->setValue(55);
    EXPECT_DOUBLE_EQ(t->layoutBlock().diameter, 55.0);
    EXPECT_EQ(mtext("diameter"), "55");
}

// arcmode 1 ticks the inner-arc box, a reference angle of π/4 shows as 45, and direction 1 checks
// vertical. The dialog opens on page 1, and spareCount, which no widget shows, survives Apply.
TEST_F(TextDialog, CurvedTextLoads) {
    DV_MText* t = addText();
    DV_ArcLayout arc;
    arc.enable = true;
    arc.diameter = 30;
    arc.referenceAngle = M_PI / 4;
    arc.arcmode = 1;
    arc.ishandstand = true;
    arc.spareCount = 7;
    t->setLayoutBlock(arc);
    t->setDrawingDirection(1);
    dlg.setData(t);
    EXPECT_EQ(dlg.tabWidget->currentIndex(), 1);
    EXPECT_TRUE(dlg.cb_innerarc->isChecked());
    EXPECT_FALSE(dlg.cb_outerarc->isChecked());
    EXPECT_TRUE(dlg.cb_handstandtext->isChecked());
    EXPECT_DOUBLE_EQ(dlg.sb_diameter->value(), 30);
    EXPECT_DOUBLE_EQ(dlg.sb_refrenceangle->value(), 45);
    EXPECT_TRUE(dlg.rb_vertical->isChecked());
    apply();
    EXPECT_EQ(mtext("direction"), "1");
    EXPECT_EQ(mtext("referenceAngle"), "45.00");
    EXPECT_EQ(t->layoutBlock().arcmode, 1);
    EXPECT_EQ(t->layoutBlock().spareCount, 7) << "words the dialog does not show stay";
}

// The content passes through teText as plain text, so markup in it is neither interpreted nor
// stripped.
TEST_F(TextDialog, ContentIsPlainText) {
    DV_MText* t = addText(10.0, 1.0, "<b>bold</b>");
    dlg.setData(t);
    EXPECT_EQ(dlg.teText->toPlainText(), "<b>bold</b>");
    apply();
    EXPECT_EQ(t->getText(), "<b>bold</b>");
}

// For a text with no document, updateText changes nothing and writes no default.
TEST_F(TextDialog, ATextOutsideADocumentIsLeftAlone) {
    DV_MText loose(nullptr, DV_MTextData(10, 1, 0, 0, 0, 1, 1.0, "A", "standard"));
    dlg.setData(&loose);
    dlg.sb_height->setValue(2);
    dlg.updateText();
    EXPECT_DOUBLE_EQ(loose.getHeight(), 10.0);
    EXPECT_EQ(mtext("height"), "<none>");
}

// The first symbol action inserts at the cursor. save and load then round-trip non-ASCII text
// through a file in the machine's folder.
TEST_F(TextDialog, SymbolsAndFileToolsKeepTheText) {
    dlg.teText->setPlainText("a");
    dlg.teText->moveCursor(QTextCursor::End);
    QAction* degree = dlg.bSymbol->menu()->actions().at(0);
    dlg.insertSymbols(degree);
    EXPECT_EQ(dlg.teText->toPlainText(), QString::fromUtf8("a°"));
    const QString path = machine.folder() + "/text.txt";
    dlg.teText->setPlainText(QString::fromUtf8("中文 text"));
    dlg.save(path);
    dlg.teText->clear();
    dlg.load(path);
    EXPECT_EQ(dlg.teText->toPlainText(), QString::fromUtf8("中文 text"));
}
