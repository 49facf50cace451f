// The small dialogs of the variable text editors: value entry, time slot, reset time and
// custom radix, and the text set-up helper.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include "engine/text/dv_mtext.h"
#include "interaction/handler/nq_shellhooks.h"
#include "support/vartext_env.h"
#include "ui/common/pw_setvaluedialog.h"
#include "ui/vartext/pw_lasermtext.h"
#include "ui/vartext/pw_settimevaluedialog.h"
#include "ui/vartext/pw_snnumberdialogs.h"

namespace {

// ---- value entry ----

TEST(ValueEntry, AcceptsAnythingAndKeepsOrEmptiesTheEntry) {
    // With OK labelled "Confirm" and no help button, OK accepts even an empty entry, and value()
    // then reads "".
    PW_SetValueDialog dlg(nullptr, false);
    EXPECT_EQ(dlg.windowTitle(), "Enter text:");
    EXPECT_EQ(dlg.buttonBox->button(QDialogButtonBox::Ok)->text(), "Confirm");
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowContextHelpButtonHint);
    dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.value(), "");

    dlg.setValue("kept");
    // The Cancel button rejects but keeps the entry, while cancel() rejects and also empties it.
    dlg.buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
    EXPECT_EQ(dlg.value(), "kept");
    dlg.cancel();
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
    EXPECT_EQ(dlg.value(), "");

    dlg.setWindowTitle("EntityName");
    dlg.setValue("x");
    // A language change restores the default title over one set by the caller and clears the
    // entry.
    QMetaObject::invokeMethod(&dlg, "languageChange");
    EXPECT_EQ(dlg.windowTitle(), "Enter text:");
    EXPECT_EQ(dlg.value(), "");
}

TEST(ValueEntry, TypingReplacesTheFirstHundredCharacters) {
    PW_SetValueDialog dlg;
    QString old;
    for (int i = 0; i < 120; ++i) old += QChar('a' + i % 26);
    dlg.setValue(old);
    dlg.leNewValue->insert("Z");
    // The 120 letters end as "Z" plus their last 20, so the insert replaced exactly characters 0
    // to 99.
    EXPECT_EQ(dlg.value(), "Z" + old.right(20));
}

// ---- time slot ----

TEST(TimeSlotDialog, RefusesAnEmptyTextSilentlyAndAReversedRangeWithAWarning) {
    // The box record is emptied first so the counts below see only this test's messages.
    vartext_test::clearBoxes();
    PW_SetTimeValueDialog dlg(nullptr, true);
    dlg.setSlot("12:00:00", "11:59:59", "B");
    // An end one second before the start is refused with one warning and the result stays
    // Rejected; equal times are then accepted.
    dlg.validate();
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected)); // still open
    ASSERT_EQ(vartext_test::shownBoxes().size(), 1);
    EXPECT_EQ(vartext_test::shownBoxes().first(), "time slot|The end time must be greater than the start time");
    dlg.setSlot("12:00:00", "12:00:00", "B");
    dlg.validate();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));

    PW_SetTimeValueDialog empty;
    empty.setSlot("00:00:00", "23:59:59", "");
    // An empty text is refused with no further box: the count stays at the earlier one.
    empty.validate();
    EXPECT_EQ(empty.result(), int(QDialog::Rejected));
    EXPECT_EQ(vartext_test::shownBoxes().size(), 1);
}

TEST(TimeSlotDialog, KeepsTimesThatDoNotReadAndShowsTwentyFourHours) {
    PW_SetTimeValueDialog dlg;
    // A begin that does not read as a time shows as 00:00:00, while the readable end comes back as
    // given.
    dlg.setSlot("8 o'clock", "07:05:09", "x");
    EXPECT_EQ(dlg.beginText(), "00:00:00");
    EXPECT_EQ(dlg.endText(), "07:05:09");
    dlg.setSlot("21:00:00", "23:00:00", "x");
    EXPECT_EQ(dlg.beginText(), "21:00:00");
    dlg.cancel();
    EXPECT_EQ(dlg.value(), "");
}

// ---- reset time and custom radix ----

TEST(SerialNumberDialogs, ResetTimeRoundTripsWithoutTitleButtons) {
    PW_SnnumberTimeDialog dlg(nullptr, true);
    // The reset time reads and writes as hh:mm:ss, whether set from text or through the time
    // editor.
    dlg.setTimeText("08:30:00");
    EXPECT_EQ(dlg.timeText(), "08:30:00");
    dlg.timeEdit_reset->setTime(QTime(17, 5, 9));
    EXPECT_EQ(dlg.timeText(), "17:05:09");
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
}

QStringList rows(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

TEST(SerialNumberDialogs, RadixListShowsDefaultOrOwnLetters) {
    PW_CustomRadixDialog dlg;
    EXPECT_EQ(dlg.buttonBox->button(QDialogButtonBox::Ok)->text(), "Confirm");
    // Each row maps a digit to its letter; with no table, digits take default letters, and digit
    // 39 gets "?".
    dlg.setRadixData("2", "");
    EXPECT_EQ(rows(dlg.listWidget), QStringList({"0->0", "1->1"}));
    dlg.setRadixData("40", "");
    EXPECT_EQ(dlg.listWidget->item(39)->text(), "39->?");
    EXPECT_EQ(dlg.digitTable(), "");
    // A later entry of a digit wins; raising the base keeps the table's letters.
    dlg.setRadixData("11", "10=q#10=x");
    // Table entries are digit=letter pairs split on "#".
    EXPECT_EQ(dlg.listWidget->item(10)->text(), "10->x");
    dlg.spinBox_reset->setValue(12);
    EXPECT_EQ(dlg.listWidget->item(10)->text(), "10->x");
    // The new digit 11 takes its default letter B, and the base reads back as "12".
    EXPECT_EQ(dlg.listWidget->item(11)->text(), "11->B");
    EXPECT_EQ(dlg.radixText(), "12");
}

TEST(SerialNumberDialogs, EditedLettersFormTheTableAndMustDiffer) {
    PW_CustomRadixDialog dlg;
    dlg.setRadixData("12", "");
    QString title;
    // The answer stands in for the value dialog: it records the title, checks the shown letter and
    // enters "xyz".
    vartext_test::setAnswer([&](QDialog* d) {
        auto* v = qobject_cast<PW_SetValueDialog*>(d);
        if (!v) return int(QDialog::Rejected);
        title = v->windowTitle();
        EXPECT_EQ(v->value(), "A");
        v->leNewValue->setText("xyz");
        return int(QDialog::Accepted);
    });
    dlg.onLetterListDoubleClicked(dlg.listWidget->item(10));
    // The value dialog is titled with the digit and "=", and only the first character of "xyz" is
    // kept, giving the table entry "10=x".
    EXPECT_EQ(title, "10=");
    EXPECT_EQ(dlg.listWidget->item(10)->text(), "10->x");
    EXPECT_EQ(dlg.digitTable(), "10=x");
    // Back to its default letter: no entry.
    vartext_test::setAnswer([](QDialog* d) {
        qobject_cast<PW_SetValueDialog*>(d)->leNewValue->setText("A");
        return int(QDialog::Accepted);
    });
    dlg.onLetterListDoubleClicked(dlg.listWidget->item(10));
    EXPECT_EQ(dlg.digitTable(), "");

    // Two digits with one letter: a number could not be read back, OK is refused.
    vartext_test::setAnswer(nullptr);
    vartext_test::clearBoxes();
    // Digit 11 now shares A with digit 10, so validate refuses with one message; a distinct letter
    // is accepted.
    dlg.listWidget->item(11)->setText("11->A");
    dlg.validate();
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
    EXPECT_EQ(vartext_test::shownBoxes().size(), 1);
    dlg.listWidget->item(11)->setText("11->B");
    dlg.validate();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));

    // Above 36 the default letters repeat ("?"): such a base needs letters of its own.
    PW_CustomRadixDialog wide;
    wide.setRadixData("40", "");
    // Digits 36 to 39 all show "?" by default, so base 40 is refused until each gets a letter of
    // its own.
    wide.validate();
    EXPECT_EQ(wide.result(), int(QDialog::Rejected));
    wide.setRadixData("40", "36=a#37=b#38=c#39=d");
    wide.validate();
    EXPECT_EQ(wide.result(), int(QDialog::Accepted));
}

// ---- text set-up helper ----

TEST(TextSetUp, NewTextGetsItsSizeAndAlignmentOnRequest) {
    PW_LaserMText helper;
    helper.updateText(); // no text: nothing happens

    DV_MText fresh(nullptr, DV_MTextData(2.5, 3.0, 2, 2, 0, 1, 1.0, "\\A1;ab", ""));
    // For a new text, setText sets its height, width and vertical alignment and strips the leading
    // \A1; leaving "ab".
    helper.setText(fresh, true);
    EXPECT_DOUBLE_EQ(fresh.getHeight(), 9.0);
    EXPECT_DOUBLE_EQ(fresh.getWidth(), 1.0);
    EXPECT_EQ(fresh.getText(), "ab");
    EXPECT_EQ(fresh.getVAlign(), 1);
    helper.updateText();
    EXPECT_EQ(fresh.getAlignment(), 1);

    DV_MText old(nullptr, DV_MTextData(2.5, 3.0, 2, 2, 0, 1, 1.0, "cd", ""));
    // For an existing text the size is kept: the height stays 2.5.
    helper.setText(old, false);
    EXPECT_DOUBLE_EQ(old.getHeight(), 2.5);
    helper.setAlignmentBR();
    EXPECT_EQ(old.getAlignment(), 9);
    // updateText turns the alignment of 9 set by setAlignmentBR back to 1, as it did for the new
    // text.
    helper.updateText();
    EXPECT_EQ(old.getAlignment(), 1);
}

} // namespace
