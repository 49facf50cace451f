// The UDI field variable text dialog: one item in, one item out, the page checked when OK
// is pressed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_textsources.h"
#include "support/vartext_env.h"
#include "ui/vartext/pw_dlgudivariabletext.h"
#include "ui/vartext/pw_vartextcontext.h"

namespace {

using Item = DV_VariableTextItem;
using vartext_test::shownBoxes;

// Each test gets a new dialog, a fixed clock, no recorded boxes and no dialog answer, so date text
// and random stamps come out the same on every run.
class UdiDialog : public ::testing::Test {
protected:
    void SetUp() override {
        vartext_test::clearBoxes();
        vartext_test::setAnswer(nullptr);
        DV_TextSources::setClock([] { return QDateTime(QDate(2024, 2, 3), QTime(9, 5, 7)); });
        dlg = std::make_unique<PW_DlgUDIVariableText>(nullptr, true);
    }
    void TearDown() override {
        dlg.reset();
        DV_TextSources::setClock(nullptr);
    }
    // What the UDI settings dialog does with an existing item (or none).
    Item edit(const Item* existing, const std::function<void()>& operatorWork) {
        // An existing item is copied in as the only working item with editMode 1; for a new field
        // editMode is 0 and workingItems is left as the dialog holds it.
        if (existing) {
            DV_VariableTextItemList l;
            l.append(*existing);
            dlg->workingItems = l;
            dlg->editMode = 1;
        } else {
            dlg->editMode = 0;
        }
        dlg->editRow = 0;
        // updateData runs only after mode and row are set, as it would when the dialog opens.
        dlg->updateData();
        if (operatorWork) operatorWork();
        // Confirm replaces the OK button here; the result is read from workingItems, and an empty
        // list yields a default item.
        dlg->on_pushButton_confirm_clicked();
        return dlg->workingItems.isEmpty() ? Item() : dlg->workingItems.at(0);
    }
    std::unique_ptr<PW_DlgUDIVariableText> dlg;
};

TEST_F(UdiDialog, FormStartsOnTheHookPageAndOpensOnTheCustomDate) {
    // Built with no arguments, unlike the fixture's dialog, and freed by hand at the end.
    auto* fresh = new PW_DlgUDIVariableText;
    EXPECT_EQ(fresh->windowTitle(), QString::fromUtf8("组合变量文本"));
    EXPECT_EQ(fresh->stackedWidget->count(), 11);
    EXPECT_EQ(fresh->stackedWidget->widget(10)->objectName(), "page_9");
    EXPECT_EQ(fresh->comboBox_3->currentIndex(), 1);
    EXPECT_EQ(fresh->spinBox_radix->minimum(), 2);
    EXPECT_EQ(fresh->spinBox_radix->maximum(), 64);
    EXPECT_TRUE(fresh->spinBox_radix->isHidden());
    // The dialog itself opens on the custom date; the samples are of the day it was made.
    EXPECT_EQ(fresh->stackedWidget->currentIndex(), 2);
    EXPECT_TRUE(fresh->rdb_customdate->isChecked());
    // The fixed clock falls on the third day of the second month: 31 days of January plus 3 gives
    // day 34.
    EXPECT_EQ(fresh->day_of_year->text(), "34");
    EXPECT_EQ(fresh->week->text(), "06");
    // languageChange is reached by name through the meta-object; after it runs, the two labels
    // hold the values checked below.
    QMetaObject::invokeMethod(fresh, "languageChange");
    EXPECT_EQ(fresh->position_fixedx_31->text(), "TCP:gice me string");
    EXPECT_EQ(fresh->year_total->text(), "1");
    delete fresh;
}

TEST_F(UdiDialog, NewFieldIsTodaysDateInItsPattern) {
    // With no operator work a new field is a date of kind 7 in pattern yyyyMMdd, so its text is
    // the clock's day in that pattern.
    const Item it = edit(nullptr, nullptr);
    EXPECT_EQ(it.sourceType, Item::KindDate);
    EXPECT_EQ(it.subKind, 7);
    EXPECT_EQ(it.dateFormat, "yyyyMMdd");
    EXPECT_EQ(it.text, "20240203");
    EXPECT_TRUE(it.yearCodes.isEmpty());

    // A day ahead: the text shows what marking will print.
    const Item later = edit(nullptr, [this] { dlg->spinBox_dateoffset->setValue(1); });
    // An offset of 1 moves the printed day from 03 to 04.
    EXPECT_EQ(later.text, "20240204");
    EXPECT_EQ(later.dateOffset, 1);
    EXPECT_EQ(later.dateOffsetUnit, 0);
}

TEST_F(UdiDialog, CustomBaseAndFilteredSerialRoundTrip) {
    const Item it = edit(nullptr, [this] {
        dlg->rb_serialnum->click();
        // Index 3 of the base combo reveals the radix spin box, which starts out hidden.
        dlg->comboBox_decimal->setCurrentIndex(3);
        EXPECT_FALSE(dlg->spinBox_radix->isHidden());
        dlg->spinBox_radix->setValue(36);
        dlg->current_snnumber->setValue(13);
        dlg->on_tb_addfilter_clicked();
        dlg->on_tb_addfilter_clicked();
        dlg->tableWidget_filter->item(0, 0)->setText("3");
        dlg->tableWidget_filter->item(1, 0)->setText("4");
    });
    // Base 36 is stored as radix 10036 and is shown again as index 3 with 36 when the item is
    // reloaded.
    EXPECT_EQ(it.radix, 10036);
    EXPECT_TRUE(it.radixAlphabet.isEmpty());
    EXPECT_EQ(it.currentValue, "15");
    EXPECT_EQ(it.text, "13");
    EXPECT_EQ(it.resetDate, "-1");

    // A second dialog loads the saved item, so the round trip shares no state with the first; the
    // old dialog is freed when again leaves scope.
    auto again = std::make_unique<PW_DlgUDIVariableText>(nullptr, true);
    dlg.swap(again);
    const Item back = edit(&it, nullptr);
    EXPECT_EQ(dlg->comboBox_decimal->currentIndex(), 3);
    EXPECT_EQ(dlg->spinBox_radix->value(), 36);
    EXPECT_FALSE(dlg->normal_text->isEnabled());
    EXPECT_EQ(back.radix, 10036);
}

TEST_F(UdiDialog, RandomAndHookPagesStoreTheirOwnWay) {
    const Item r = edit(nullptr, [this] { dlg->rb_random->click(); });
    EXPECT_EQ(r.sourceType, Item::KindRandom);
    EXPECT_EQ(r.text.size(), 6);
    EXPECT_NE(r.text, "jf23DF");
    // The random stamp is the fixed clock in seconds since the epoch.
    EXPECT_EQ(r.randomStamp, int(QDateTime(QDate(2024, 2, 3), QTime(9, 5, 7)).toSecsSinceEpoch()));

    const Item h = edit(nullptr, [this] { dlg->rb_hooktext->click(); });
    EXPECT_EQ(h.sourceType, Item::KindHook);
    EXPECT_TRUE(h.hookName.isEmpty());

    const Item n = edit(nullptr, [this] { dlg->rb_network->click(); });
    EXPECT_EQ(n.sourceType, Item::KindNetwork);
    // A network item keeps the command of a default-built item.
    EXPECT_EQ(n.command, Item().command);
}

TEST_F(UdiDialog, LoadedCustomDateTakesTheItemsPattern) {
    Item it;
    it.sourceType = Item::KindDate;
    it.subKind = 7;
    it.dateFormat = "yyMMdd";
    // Clicking the custom-date button again puts the loaded pattern back and drops typed text, so
    // the result uses yyMMdd.
    const Item back = edit(&it, [this] {
        EXPECT_EQ(dlg->le_customdate->text(), "yyMMdd");
        dlg->le_customdate->setText("typed");
        dlg->rdb_customdate->click();
        EXPECT_EQ(dlg->le_customdate->text(), "yyMMdd");
    });
    EXPECT_EQ(back.text, "240203");
}

TEST_F(UdiDialog, DataFileIsCheckedWhenOkIsPressed) {
    const QString path = vartext_test::scratchDir() + "/udi.txt";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two lines of one column each, A and B.
        f.write("A\nB\n");
    }
    dlg->rb_file->click();
    dlg->le_fileloadpath->setText(path);
    // End row 9999 is beyond the two rows: OK is refused and the dialog stays for a fix.
    dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    // OK runs the page check; the error leaves the dialog rejected and records exactly one box.
    EXPECT_EQ(dlg->result(), int(QDialog::Rejected));
    EXPECT_EQ(shownBoxes(), QStringList({QString::fromUtf8("错误|结束行值超过文件最大行数")}));
    // End row 2 now fits, but column 2 is past the single column, so the column error follows.
    dlg->max_snnumber_2->setValue(2);
    dlg->col_position->setValue(2);
    vartext_test::clearBoxes();
    dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(shownBoxes(), QStringList({QString::fromUtf8("错误|列指针值超过文件最大列数")}));
    dlg->col_position->setValue(1);
    // Column 1 and row 2 pass the check, and the produced item's text is the second line, B.
    dlg->current_snnumber_2->setValue(2);
    dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
    // The item is produced through confirm, the same way as in edit.
    dlg->on_pushButton_confirm_clicked();
    ASSERT_EQ(dlg->workingItems.size(), 1);
    EXPECT_EQ(dlg->workingItems.at(0).text, "B");
    EXPECT_EQ(dlg->workingItems.at(0).filePath, path);
}

TEST_F(UdiDialog, RowPointerChoiceGoesToTheActiveDrawing) {
    // With no document provider, toggling has no drawing to write to.
    dlg->cb_syncrow->setChecked(true); // no drawing: nothing happens
    DV_Graphic g;
    // The provider captures g by reference and is cleared before g goes out of scope.
    PW_VarTextContext::setDocumentProvider([&] { return static_cast<DV_Document*>(&g); });
    g.setModified(false);
    // The box was checked above, so unchecking is a real change and writes 0; checking again
    // writes 1 and marks the drawing modified.
    dlg->cb_syncrow->setChecked(false);
    EXPECT_EQ(g.getMarkSettings().syncRowPointer, 0);
    dlg->cb_syncrow->setChecked(true);
    EXPECT_EQ(g.getMarkSettings().syncRowPointer, 1);
    EXPECT_TRUE(g.isModified());
    PW_VarTextContext::setDocumentProvider(nullptr);
}

} // namespace
