// The font chooser of the settings dialogs: the three kinds of list, what is selected after a
// rebuild, recovering the kind of an entity's font, and the hover preview.

#include <gtest/gtest.h>

#include <QtWidgets>

#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_mtext.h"
#include "markdialogs_machine.h"
#include "marking/dialogs/pw_dlgtextconfig.h"
#include "marking/dialogs/pw_dlgudiconfig.h"
#include "marking/dialogs/pw_fontchooser.h"
#include "marking/dialogs/pw_tooltipscombox.h"

namespace {

// Item texts of a combo, in display order.
QStringList entries(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

class FontChooser : public ::testing::Test {
protected:
    // Font files below the program folder, one search folder of the chooser's lists.
    void makeFontFiles() {
        // Two .ttf files and one .ttc with a second dot in its name, one .shx file, a folder named
        // like an .shx font, and two dot-matrix files in their own folder.
        machine.makeFile("fonts/ttf/Alpha.ttf");
        machine.makeFile("fonts/ttf/Beta.two.ttc");
        machine.makeFile("fonts/ttf/Gamma.ttf");
        machine.makeFile("fonts/mono.shx");
        QDir().mkpath(machine.folder() + "/fonts/folder.shx");
        machine.makeFile("fonts/dotmatrixfonts/dots.otf");
        machine.makeFile("fonts/dotmatrixfonts/blocks.ttf");
    }
    // The font list learns a file font the way start-up registers them.
    static void registerFont(const char* base) { DV_FontList::instance()->addFont(new DV_Font(base, true)); }

    MarkDialogMachine machine;
};

} // namespace

// Expected list: "standard", then the system families in QFontDatabase order, then the file fonts
// by base name, where "Beta.two.ttc" becomes "Beta". The .ttf names come before the .ttc. The
// current entry is the preferred family if the system has it, else "standard", and list items are
// 30 px high.
TEST_F(FontChooser, OutlineListOfTheTextDialogEndsWithTheFontFiles) {
    makeFontFiles();
    PW_DlgTextConfig dlg;
    const QStringList list = entries(dlg.cb_font);
    const QStringList families = QFontDatabase().families();
    ASSERT_EQ(list.size(), 1 + families.size() + 3);
    EXPECT_EQ(list.first(), "standard");
    EXPECT_EQ(list.mid(1, families.size()), families);
    EXPECT_EQ(list.mid(1 + families.size()), (QStringList{"Alpha", "Gamma", "Beta"})) << ".ttf before .ttc";
    const QString preferred = QString::fromUtf8("微软雅黑");
    EXPECT_EQ(dlg.cb_font->currentText(), list.contains(preferred) ? preferred : QString("standard"));
    EXPECT_EQ(dlg.fontChooser()->fontList()->item(0)->sizeHint().height(), 30);
}

// The UDI dialog lists no file fonts after the families. When the list has a second entry, index 1
// is chosen.
TEST_F(FontChooser, UdiOutlineListEndsAfterTheFamiliesWithTheSecondChosen) {
    makeFontFiles();
    PW_DlgUDIConfig dlg;
    const QStringList list = entries(dlg.cb_textfont);
    const QStringList families = QFontDatabase().families();
    EXPECT_EQ(list.size(), 1 + families.size());
    if (list.size() > 1)
        EXPECT_EQ(dlg.cb_textfont->currentIndex(), 1);
}

// Expected: "Wingdings" has a default QFont and "Wingdings 2" has its own family. The entry added
// with the flag set also has a default QFont.
TEST_F(FontChooser, SymbolFamiliesKeepTheListsFont) {
    PW_DlgTextConfig dlg;
    PW_FontChooser* c = dlg.fontChooser();
    QListWidget* list = c->fontList();
    const QFont normal = list->font();
    c->addFontItem("Wingdings");
    c->addFontItem("Wingdings 2");
    c->addFontItem("Lined", true);
    const int n = list->count();
    EXPECT_EQ(list->item(n - 3)->font(), QFont()) << "no font of its own";
    EXPECT_EQ(list->item(n - 2)->font().family(), "Wingdings 2");
    EXPECT_EQ(list->item(n - 1)->font(), QFont());
    Q_UNUSED(normal);
}

// Selecting a text in the registered font "mono" checks the single-line kind. That list holds only
// "mono", because the "folder.shx" directory is skipped.
TEST_F(FontChooser, SingleLineFontOfATextSelectsItsKind) {
    makeFontFiles();
    registerFont("mono");
    auto* t = new DV_MText(&machine.drawing, DV_MTextData(5, 1, 0, 0, 0, 1, 1.0, "A", "mono"));
    machine.drawing.addEntity(t);
    PW_DlgTextConfig dlg;
    dlg.setData(t);
    EXPECT_TRUE(dlg.rb_shx->isChecked());
    EXPECT_EQ(entries(dlg.cb_font), QStringList{"mono"}) << "a folder named like a font is no font";
    EXPECT_EQ(dlg.cb_font->currentText(), "mono");
    EXPECT_EQ(dlg.currentFontName(), "mono");
    // Another kind: the stored name is chosen again only where such an entry exists.
    dlg.rb_ttf->click();
    EXPECT_EQ(dlg.cb_font->itemText(0), "standard");
    EXPECT_NE(dlg.cb_font->currentText(), "mono");
    dlg.rb_shx->click();
    EXPECT_EQ(dlg.cb_font->currentText(), "mono");
    // A click on the kind already chosen rebuilds and chooses again.
    dlg.cb_font->setCurrentIndex(-1);
    dlg.rb_shx->click();
    EXPECT_EQ(dlg.cb_font->currentText(), "mono");
}

// "dots" comes from the dot-matrix folder, so the bitmap kind is checked and its list holds just
// that folder's two files.
TEST_F(FontChooser, BitmapKindReselectsTheStoredNameInTheUdiDialog) {
    makeFontFiles();
    registerFont("dots");
    PW_DlgUDIConfig dlg;
    ASSERT_TRUE(dlg.fontChooser()->selectEntityFont("dots"));
    EXPECT_TRUE(dlg.rb_pointarray->isChecked());
    EXPECT_EQ(entries(dlg.cb_textfont), (QStringList{"blocks", "dots"}));
    EXPECT_EQ(dlg.cb_textfont->currentText(), "dots");
}

// With no single-line files the list is empty and nothing is chosen.
TEST_F(FontChooser, WithoutSingleLineFilesTheListIsEmpty) {
    PW_DlgTextConfig dlg;
    dlg.rb_shx->click();
    EXPECT_EQ(dlg.cb_font->count(), 0);
    EXPECT_EQ(dlg.cb_font->currentText(), "");
}

// An unknown name returns false and leaves the kind, the list and the chosen name as they were.
TEST_F(FontChooser, AnUnknownFontChangesNothing) {
    PW_DlgTextConfig dlg;
    const QStringList before = entries(dlg.cb_font);
    EXPECT_FALSE(dlg.fontChooser()->selectEntityFont("no such font anywhere.xyz"));
    EXPECT_TRUE(dlg.rb_ttf->isChecked());
    EXPECT_EQ(entries(dlg.cb_font), before);
    EXPECT_EQ(dlg.currentFontName(), "");
}

// Expected preview: the first six characters of the content in the hovered entry's font, in a view
// 38 px high (95 % of the 40 px label), drawn into a pixmap the size of the label. Closing the
// popup hides the label.
TEST_F(FontChooser, HoverPreviewDrawsTheStartOfTheContentAndHidesWithTheList) {
    PW_DlgTextConfig dlg;
    dlg.label_tooltips->resize(120, 40);
    dlg.teText->setPlainText("ABCDEFGHIJ");
    dlg.fontChooser()->slotFontitemEntered(dlg.fontChooser()->fontList()->item(0));
    ASSERT_NE(dlg.fontChooser()->previewText(), nullptr);
    EXPECT_EQ(dlg.fontChooser()->previewText()->getText(), "ABCDEF");
    EXPECT_EQ(dlg.fontChooser()->previewText()->getStyle(), "standard");
    EXPECT_EQ(dlg.fontChooser()->previewView()->getHeight(), 38) << "95 % of the label";
    EXPECT_FALSE(dlg.label_tooltips->isHidden());
    ASSERT_FALSE(dlg.label_tooltips->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(dlg.label_tooltips->pixmap(Qt::ReturnByValue).size(), QSize(120, 40));
    dlg.cb_font->hidePopup();
    EXPECT_TRUE(dlg.label_tooltips->isHidden());

    // A second hover reuses the preview text and takes the content anew.
    DV_MText* first = dlg.fontChooser()->previewText();
    dlg.teText->setPlainText("xy");
    // "xy" is shorter than six characters, so the preview shows it whole.
    dlg.fontChooser()->slotFontitemEntered(dlg.fontChooser()->fontList()->item(0));
    EXPECT_EQ(dlg.fontChooser()->previewText(), first);
    EXPECT_EQ(first->getText(), "xy");
}
