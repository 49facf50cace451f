// The UDI code dialog: its type list, loading and applying the code, the five fields with
// their variable items, and the split texts that stand beside the code.

#include <gtest/gtest.h>

#include <QtWidgets>

#include <deque>

#include "engine/text/dv_mtext.h"
#include "markdialogs_machine.h"
#include "marking/dialogs/pw_dlgudiconfig.h"

namespace {

// Answers the field editor with the texts queued, and records how it was asked.
class QueuedUdiEditor : public PW_UDIItemEditor {
public:
    // Passes itself to install on construction and nullptr on destruction, so field edits reach it
    // only while it lives.
    QueuedUdiEditor() { install(this); }
    ~QueuedUdiEditor() override { install(nullptr); }
    // Records the tag, whether the item is new and the item's text before answering. With nothing
    // queued it returns false, as a cancelled editor would, and leaves the item alone. Otherwise
    // it replaces the text with the oldest queued answer.
    bool edit(QWidget*, const QString& tag, DV_VariableTextItem& item, bool isNew) override {
        asked.push_back({tag, isNew, item.text});
        if (answers.empty())
            return false;
        item.text = answers.front();
        answers.pop_front();
        return true;
    }
    struct Ask {
        QString tag;
        bool isNew;
        QString had;
    };
    std::deque<QString> answers;
    std::vector<Ask> asked;
};

// editor is declared before dlg, so it is installed before the dialog is built and removed only
// after the dialog is destroyed.
class UdiDialog : public ::testing::Test {
protected:
    // Creates a code with content "(01)123" of the given type, places it at (20,50), adds it to
    // the drawing and updates it before any dialog reads it.
    DV_MText* addCode(const QString& type = "QRCode_GS1") {
        auto* t = new DV_MText(&machine.drawing, DV_MTextData(10, 1, 0, 0, 0, 1, 1.0, "(01)123", type));
        t->setTransformOffset(DV_Vector(20, 50));
        machine.drawing.addEntity(t);
        t->update();
        return t;
    }
    // Queues one answer, then ticks and clicks the field's widgets, found by the object names
    // "cb_<key>" and "tb_<key>".
    void edit(const char* key, const QString& answer) {
        editor.answers.push_back(answer);
        dlg->findChild<QCheckBox*>(QString("cb_") + key)->setChecked(true);
        dlg->findChild<QToolButton*>(QString("tb_") + key)->click();
    }
    // Ok followed by updateData is the pair that creates the split texts; Apply alone does not.
    void confirm() {
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
        dlg->updateData();
    }
    // Visible split texts (texts other than the code that make their content from one item
    // with the tag); codes never have their content made from their items here.
    std::vector<DV_MText*> splitTexts(const DV_MText* code, const QString& tag = QString()) const {
        std::vector<DV_MText*> out;
        for (DV_Entity* e : machine.drawing.getEntityList()) {
            if (e == code || !e->isVisible() || e->entityType() != DV2::EntityMText)
                continue;
            auto* t = static_cast<DV_MText*>(e);
            if (t->isVariableTextEnabled() && !t->singleItemPrefix().isEmpty() &&
                (tag.isEmpty() || t->singleItemPrefix() == tag))
                out.push_back(t);
        }
        return out;
    }

    MarkDialogMachine machine;
    QueuedUdiEditor editor;
    std::unique_ptr<PW_DlgUDIConfig> dlg = std::make_unique<PW_DlgUDIConfig>();
};

} // namespace

// The type list stays empty until setData and then holds four entries. The loaded QRCode_GS1
// selects index 3, and the content appears in teEdit.
TEST_F(UdiDialog, TypeListAndLoadedType) {
    DV_MText* code = addCode("QRCode_GS1");
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("UDI码"));
    EXPECT_EQ(dlg->cb_linecodefont->count(), 0) << "filled when a code loads";
    EXPECT_TRUE(dlg->rb_sectionshow->isChecked());
    EXPECT_FALSE(dlg->groupBox_3->isEnabled());
    dlg->setData(code);
    ASSERT_EQ(dlg->cb_linecodefont->count(), 4);
    EXPECT_EQ(dlg->cb_linecodefont->itemText(0), "DataMatrix_GS1");
    EXPECT_EQ(dlg->cb_linecodefont->itemText(2), "QR Code");
    EXPECT_EQ(dlg->cb_linecodefont->itemData(2, Qt::ToolTipRole).toString(), "This is the QR Code");
    EXPECT_EQ(dlg->cb_linecodefont->currentIndex(), 3);
    EXPECT_EQ(dlg->teEdit->text(), "(01)123");
}

// On load, the border tick and the top margin come from the code's own params. After confirm, the
// 30 shown becomes textWidthFactor 0.3. Nothing is written under "barcode".
TEST_F(UdiDialog, HiddenLineKeepsItsSizesAndTheCodeKeepsItsOwnRecord) {
    DV_MText* code = addCode();
    DV_BarcodeParams p;
    p.style.barHeight = 10;
    p.style.sizeOption = 2;
    p.style.drawBorder = true;
    p.style.marginTop = 1.5;
    code->setBarcodeParams(p);
    dlg->setData(code);
    EXPECT_TRUE(dlg->rb_ttf->isChecked());
    EXPECT_FALSE(dlg->cb_customtext->isChecked());
    EXPECT_FALSE(dlg->le_customtext->isEnabled());
    EXPECT_DOUBLE_EQ(dlg->dsb_textwidth->value(), 30);
    EXPECT_DOUBLE_EQ(dlg->dsb_textheight->value(), 5);
    EXPECT_TRUE(dlg->checkBox_reverse->isChecked());
    EXPECT_DOUBLE_EQ(dlg->dsb_top->value(), 1.5);
    // Changing these two widgets must leave option3 at 0 and the other unshown style values as
    // they were.
    dlg->comboBox_3->setCurrentIndex(3);
    dlg->spinBox_margin1->setValue(50);
    confirm();
    const DV_BarcodeParams& q = code->barcodeParams();
    EXPECT_DOUBLE_EQ(q.textWidthFactor, 0.3);
    EXPECT_DOUBLE_EQ(q.textHeight, 5);
    EXPECT_DOUBLE_EQ(q.textLetterSpacing, 1);
    EXPECT_TRUE(q.style.drawBorder);
    EXPECT_DOUBLE_EQ(q.style.marginTop, 1.5);
    // What the dialog does not show is not reset.
    EXPECT_DOUBLE_EQ(q.style.barHeight, 10);
    EXPECT_EQ(q.style.sizeOption, 2);
    EXPECT_EQ(q.style.option3, 0);
    EXPECT_EQ(q.style.dotPercent, p.style.dotPercent);
    EXPECT_TRUE(machine.storedKeys("barcode").isEmpty());

    // Unticking the border on a later confirm also resets the top margin to 0.
    dlg->checkBox_reverse->setChecked(false);
    confirm();
    EXPECT_FALSE(code->barcodeParams().style.drawBorder);
    EXPECT_DOUBLE_EQ(code->barcodeParams().style.marginTop, 0);
}

// Field 17 drops its separators, so "2025-01-31" displays as "(17)20250131", while its line edit
// keeps the raw text. Field 10 keeps "-", "/" and ".". The content lists the fields as 01, 17, 10,
// 21, whatever order they were edited in.
TEST_F(UdiDialog, DatesLoseTheirSeparatorsOtherFieldsKeepThem) {
    DV_MText* code = addCode();
    dlg->setData(code);
    edit("21", "SN.7");
    edit("17", "2025-01-31");
    edit("10", "A-1/2.3");
    edit("01", "0123");
    EXPECT_EQ(dlg->le_text17->text(), "2025-01-31");
    EXPECT_EQ(dlg->displayPart("17"), "(17)20250131");
    EXPECT_EQ(dlg->displayPart("10"), "(10)A-1/2.3");
    EXPECT_EQ(dlg->teEdit->text(), "(01)0123(17)20250131(10)A-1/2.3(21)SN.7");
    EXPECT_EQ(dlg->fieldItem("17").udiPrefix, "(17)");
    ASSERT_EQ(editor.asked.size(), 4u);
    EXPECT_TRUE(editor.asked[0].isNew);
    // A second edit of a field starts from its item.
    edit("17", "2025/02/01");
    EXPECT_FALSE(editor.asked.back().isNew);
    EXPECT_EQ(editor.asked.back().had, "2025-01-31");
    EXPECT_EQ(dlg->displayPart("17"), "(17)20250201");
}

// Field 11 is edited and then unticked, and field 17 is ticked but never edited.
TEST_F(UdiDialog, ItemListFollowsTheTicksAndALoadTicksTheCodesFields) {
    DV_MText* code = addCode();
    dlg->setData(code);
    edit("11", "2024-12-01");
    dlg->cb_11->setChecked(false);
    dlg->cb_17->setChecked(true); // ticked, never edited
    edit("01", "0123");
    // With no answer queued, the next click takes the cancel path.
    editor.answers.clear();
    // A cancelled editor leaves the field.
    dlg->tb_01->click();
    EXPECT_EQ(dlg->le_text01->text(), "0123");
    EXPECT_TRUE(dlg->teEdit->text().contains("(11)20241201")) << "an unticked field keeps its part";
    // Apply stores two items: field 01 with its prefix, and a default item with an empty prefix
    // and text for field 17. The unticked field 11 gets no item.
    dlg->buttonBox->button(QDialogButtonBox::Apply)->click();
    const DV_VariableTextItemList& items = code->variableTextItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).udiPrefix, "(01)");
    EXPECT_EQ(items.at(1).udiPrefix, "") << "a default item for the unedited field";
    EXPECT_EQ(items.at(1).text, "");

    // A fresh dialog ticks only field 01. The default item does not tick field 17, and each tool
    // button is enabled only when its field is ticked.
    PW_DlgUDIConfig again;
    again.setData(code);
    EXPECT_TRUE(again.cb_01->isChecked());
    EXPECT_EQ(again.le_text01->text(), "0123");
    EXPECT_FALSE(again.cb_17->isChecked());
    EXPECT_FALSE(again.tb_17->isEnabled());
    EXPECT_TRUE(again.tb_01->isEnabled());
}

// Confirm creates one split text per edited field in a single undo cycle. Each sits at x = code x
// + code width + 6; the first starts at the code's y, and each next one sits lower by the previous
// one's height plus 2.
TEST_F(UdiDialog, SplitTextsStandBesideTheCodeInOneUndoStep) {
    DV_MText* code = addCode();
    dlg->setData(code);
    dlg->cb_showtext->setChecked(true);
    edit("01", "0123");
    edit("17", "2025-01-31");
    edit("21", "77");
    // Apply changes the code only.
    dlg->buttonBox->button(QDialogButtonBox::Apply)->click();
    EXPECT_TRUE(splitTexts(code).empty());
    const int cycles = machine.drawing.countUndoCycles();
    confirm();
    const std::vector<DV_MText*> split = splitTexts(code);
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(machine.drawing.countUndoCycles(), cycles + 1);
    const DV_Vector p = code->getTransformOffset();
    const DV_Vector z = code->getSize();
    double y = p.y;
    for (DV_MText* t : split) {
        EXPECT_DOUBLE_EQ(t->getTransformOffset().x, p.x + z.x + 6) << t->singleItemPrefix().toStdString();
        EXPECT_DOUBLE_EQ(t->getTransformOffset().y, y) << t->singleItemPrefix().toStdString();
        EXPECT_TRUE(t->isVariableTextEnabled());
        EXPECT_EQ(t->getStyle(), dlg->cb_textfont->currentText());
        y -= t->getSize().y + 2.0;
    }
    EXPECT_EQ(split[1]->singleItemPrefix(), "(17)");
    // In this run, splitTextData holds the data whose text is field 21's "77".
    ASSERT_NE(dlg->splitTextData(), nullptr);
    EXPECT_EQ(dlg->splitTextData()->text, "77");

    // One undo takes all three away.
    ASSERT_TRUE(machine.drawing.undo());
    EXPECT_TRUE(splitTexts(code).empty());
}

// Cancel after Apply leaves no split texts, because they only appear after Ok and updateData.
TEST_F(UdiDialog, CancelMakesNoSplitTexts) {
    DV_MText* code = addCode();
    dlg->setData(code);
    dlg->cb_showtext->setChecked(true);
    edit("01", "0123");
    dlg->buttonBox->button(QDialogButtonBox::Apply)->click();
    dlg->buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_TRUE(splitTexts(code).empty());
}

// Split texts belong to one code. A second code gets its own "(01)" text, and reopening the first
// code finds its existing text instead of adding one.
TEST_F(UdiDialog, ASecondConfirmReusesTheSplitTextsOfItsOwnCode) {
    DV_MText* code = addCode();
    dlg->setData(code);
    dlg->cb_showtext->setChecked(true);
    edit("01", "0123");
    confirm();
    ASSERT_EQ(splitTexts(code, "(01)").size(), 1u);
    const DV_Vector at = splitTexts(code, "(01)")[0]->getTransformOffset();

    // A second code of the same drawing gets split texts of its own.
    DV_MText* other = addCode();
    other->setTransformOffset(DV_Vector(200, 50));
    PW_DlgUDIConfig second;
    second.setData(other);
    second.cb_showtext->setChecked(true);
    editor.answers.push_back("9999");
    second.cb_01->setChecked(true);
    second.tb_01->click();
    second.buttonBox->button(QDialogButtonBox::Ok)->click();
    second.updateData();
    EXPECT_EQ(splitTexts(code, "(01)").size(), 2u) << "one per code";

    // The first code again: its text is found, not duplicated, and keeps its place.
    PW_DlgUDIConfig third;
    third.setData(code);
    third.cb_showtext->setChecked(true);
    third.dsb_textheight->setValue(9);
    third.buttonBox->button(QDialogButtonBox::Ok)->click();
    third.updateData();
    EXPECT_EQ(splitTexts(code, "(01)").size(), 2u);
    int atFirstPlace = 0;
    for (DV_MText* t : splitTexts(code, "(01)"))
        atFirstPlace += t->getTransformOffset() == at;
    EXPECT_EQ(atFirstPlace, 1);
}

// With rb_quanjushow selected, no split texts are made. The code itself carries the prefix "(01)",
// which splitTexts skips by excluding the code.
TEST_F(UdiDialog, GlobalDisplayMakesNoSplitTexts) {
    DV_MText* code = addCode();
    dlg->setData(code);
    dlg->cb_showtext->setChecked(true);
    dlg->rb_quanjushow->setChecked(true);
    edit("01", "0123");
    confirm();
    EXPECT_TRUE(splitTexts(code).empty());
    EXPECT_EQ(code->singleItemPrefix(), "(01)") << "the code itself is never its own split text";
}

// lastPage is shared by every dialog, so a new one opens on the page last shown. Switching back to
// 0 records page 0 for later dialogs.
TEST_F(UdiDialog, TheNextDialogOpensOnTheLastPage) {
    dlg->tabWidget->setCurrentIndex(1);
    EXPECT_EQ(PW_DlgUDIConfig::lastPage(), 1);
    PW_DlgUDIConfig next;
    EXPECT_EQ(next.tabWidget->currentIndex(), 1);
    next.tabWidget->setCurrentIndex(0);
}
