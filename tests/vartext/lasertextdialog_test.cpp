// The "Variable Text" dialog: its form, switching sources, each page's own behaviour, and
// the round trip of every source kind through confirm and load.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QRegularExpression>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QToolButton>

#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_textsources.h"
#include "platform/spreadsheet.h"
#include "support/vartext_env.h"
#include "ui/common/pw_setvaluedialog.h"
#include "ui/vartext/pw_dlglasertext.h"
#include "ui/vartext/pw_settimevaluedialog.h"
#include "ui/vartext/pw_snnumberdialogs.h"
#include "ui/vartext/pw_vartextcontext.h"

namespace {

using Item = DV_VariableTextItem;
using vartext_test::shownBoxes;

// Every test gets a fresh dialog built after the stubs are reset and the clock is fixed, so
// whatever the dialog computes from the clock while being made comes from that fixed time.
class LaserTextDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The channel stubs, the log of shown message boxes and the dialog-answer hook start
        // empty, so nothing from an earlier test carries over.
        vartext_test::resetChannels();
        vartext_test::clearBoxes();
        vartext_test::setAnswer(nullptr);
        // A fixed day: 2024-02-03, a Saturday.
        DV_TextSources::setClock([] { return QDateTime(QDate(2024, 2, 3), QTime(9, 5, 7)); });
        // Made after setClock, so its date samples, checked in SamplesShowTheDayTheDialogWasMade,
        // use the fixed time.
        dlg = std::make_unique<PW_DlgLaserText>(nullptr, true);
    }
    void TearDown() override {
        // The dialog goes first, then the clock and the hooks return to their defaults for
        // whatever runs next.
        dlg.reset();
        DV_TextSources::setClock(nullptr);
        vartext_test::setAnswer(nullptr);
        vartext_test::resetChannels();
    }
    // Chooses a source as the operator does.
    void choose(QRadioButton* b) { b->click(); }
    // Confirms the current page and returns the last working item, or a default Item when the list
    // is empty. A refused confirm stores nothing and so returns the previous last item, which is
    // why tests also compare list sizes. In edit mode the replaced row is returned only when it is
    // the last one.
    Item confirmOne() {
        dlg->on_pushButton_confirm_clicked();
        return dlg->workingItems.isEmpty() ? Item() : dlg->workingItems.at(dlg->workingItems.size() - 1);
    }
    // Round trip: the pages are cleared and the item becomes the only working row. Edit mode at
    // row 0 makes updateData() load it into its page, and confirming replaces that row, which,
    // being the only one, is what confirmOne() returns.
    Item reload(const Item& it) {
        dlg->resetToDefaults();
        dlg->workingItems.append(it);
        dlg->editMode = 1;
        dlg->editRow = 0;
        dlg->updateData();
        return confirmOne();
    }
    // QFile closes and flushes when f leaves scope at the return, so the file is complete before
    // the caller uses the path.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString p = vartext_test::scratchDir() + "/" + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    std::unique_ptr<PW_DlgLaserText> dlg;
};

// ---- form ----

TEST_F(LaserTextDialog, FormMatchesItsSourceKinds) {
    EXPECT_EQ(dlg->windowTitle(), "Variable Text");
    EXPECT_EQ(dlg->objectName(), "PW_DlgLaserText");
    // One page per source kind; the buttons below are listed in page order.
    EXPECT_EQ(dlg->stackedWidget->count(), 12);
    // The tenth page's object name is plain page rather than page_9; its button is rb_random.
    const char* pages[] = {"page_0", "page_1", "page_2", "page_3", "page_4", "page_5",
                           "page_6", "page_7", "page_8", "page", "page_9", "page_10"};
    const QList<QRadioButton*> buttons = {dlg->rb_text,  dlg->rb_serialnum, dlg->rb_date,   dlg->rb_time,
                                          dlg->rb_network, dlg->rb_serialport, dlg->rb_file, dlg->rb_keyboard,
                                          dlg->rb_sql,   dlg->rb_random,   dlg->rb_hooktext, dlg->rb_file_dedevo};
    // Clicking each button must show the page at the same index and leave that button checked.
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(dlg->stackedWidget->widget(k)->objectName(), pages[k]);
        choose(buttons[k]);
        EXPECT_EQ(dlg->stackedWidget->currentIndex(), k) << k;
        EXPECT_TRUE(buttons[k]->isChecked());
    }
    EXPECT_FALSE(dlg->label_6->pixmap(Qt::ReturnByValue).isNull()); // the icons are there
    // Confirm is kept out of the tab chain.
    EXPECT_FALSE(dlg->pushButton_confirm->focusPolicy() & Qt::TabFocus);
}

// One spin box, found by object name, with its expected range and starting value.
struct RangeCase {
    const char* name;
    int min, max, value;
};

TEST_F(LaserTextDialog, SpinBoxesKeepTheirRanges) {
    const RangeCase cases[] = {{"min_snnumber", 0, 99999999, 0},     {"sn_bitcount", 1, 99, 4},
                               {"spinBox_dateoffset", -9999, 9999, 0}, {"sb_connecttimeout_net", 1, 99999, 100},
                               {"current_snnumber_2", 1, 999999, 1},   {"max_snnumber_2", 1, 99999999, 9999},
                               {"col_position_2", 1, 10, 1},           {"sb_refreshtimes", 0, 99, 1},
                               {"spinBox_midlen_keyboard", 0, 99, 0},  {"sb_fixedletter_keyboard", 0, 99, 0}};
    for (const RangeCase& c : cases) {
        auto* s = dlg->findChild<QSpinBox*>(c.name);
        // A missing spin box ends the test here, since the checks below would dereference null.
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->minimum(), c.min) << c.name;
        EXPECT_EQ(s->maximum(), c.max) << c.name;
        EXPECT_EQ(s->value(), c.value) << c.name;
    }
    // Everyday plus one entry per day of the month: 1 + 31 = 32, so index 31 reads 31.
    EXPECT_EQ(dlg->cbox_resetdate->count(), 32);
    EXPECT_EQ(dlg->cbox_resetdate->itemText(0), "Everyday");
    EXPECT_EQ(dlg->cbox_resetdate->itemText(31), "31");
    // This field hides what is typed.
    EXPECT_EQ(dlg->position_fixedx_44->echoMode(), QLineEdit::Password);
    // The setting button follows its check box only from the first toggle on.
    EXPECT_TRUE(dlg->cb_ioreset->isChecked());
    EXPECT_FALSE(dlg->tb_snresetioinput->isEnabled());
    dlg->cb_ioreset->setChecked(false);
    dlg->cb_ioreset->setChecked(true);
    EXPECT_TRUE(dlg->tb_snresetioinput->isEnabled());
    EXPECT_TRUE(dlg->groupBox->isHidden());
}

TEST_F(LaserTextDialog, SamplesShowTheDayTheDialogWasMade) {
    EXPECT_EQ(dlg->year_total->text(), "2024");
    EXPECT_EQ(dlg->year_simple->text(), "24");
    EXPECT_EQ(dlg->month_total->text(), "02");
    EXPECT_EQ(dlg->day_total->text(), "03");
    EXPECT_EQ(dlg->week->text(), "06");  // Saturday, whatever the locale
    // January's 31 days plus 3 make day 34, padded to three digits.
    EXPECT_EQ(dlg->day_of_year->text(), "034");
    // 2024 begins on a Monday, so day 34 falls in week (34 − 1) / 7 + 1 = 5.
    EXPECT_EQ(dlg->week_of_year->text(), "5");
}

// ---- frame ----

TEST_F(LaserTextDialog, ClosedChannelDisablesConfirmOnItsPage) {
    // With no network channel open, the network page disables confirm, and leaving for the text
    // page enables it again.
    choose(dlg->rb_network);
    EXPECT_EQ(dlg->stackedWidget->currentIndex(), 4);
    EXPECT_FALSE(dlg->pushButton_confirm->isEnabled());
    choose(dlg->rb_text);
    EXPECT_TRUE(dlg->pushButton_confirm->isEnabled());

    // The channel comes up: a refresh fills its fields and allows confirm.
    QTcpServer peer;
    // Port 0 lets the system pick a free port, read back through serverPort().
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost, 0));
    // The device must be registered before defaultNetClient() is used below.
    ASSERT_TRUE(DeviceRegistry::instance()->AddDevice(1, "DefaultNetClient"));
    defaultNetClient()->setRemotePort(peer.serverPort());
    ASSERT_TRUE(defaultNetClient()->open());
    choose(dlg->rb_network);
    EXPECT_TRUE(dlg->pushButton_confirm->isEnabled());
    // With the client open, a refresh fills address and port from it and leaves the serial-port
    // field empty.
    dlg->refreshChannelInfo();
    EXPECT_EQ(dlg->le_netipaddr->text(), "127.0.0.1");
    EXPECT_EQ(dlg->le_netipport->text(), QString::number(peer.serverPort()));
    EXPECT_TRUE(dlg->le_serialportnum->text().isEmpty());
    defaultNetClient()->close();
    // After the client closes, another refresh empties the fields and disables confirm again.
    dlg->refreshChannelInfo();
    EXPECT_TRUE(dlg->le_netipaddr->text().isEmpty());
    EXPECT_FALSE(dlg->pushButton_confirm->isEnabled());
}

TEST_F(LaserTextDialog, FixedTextKindsAndCancel) {
    // Shown so that confirm's hiding of the dialog can be checked.
    dlg->show();
    // Each fixed-text kind rewrites the text field: user name gives admin, line feed a newline and
    // a space, plain text TEXT.
    dlg->rb_typeusername->setChecked(true);
    EXPECT_EQ(dlg->normal_text->text(), "admin");
    dlg->rb_typelinefeed->setChecked(true);
    EXPECT_EQ(dlg->normal_text->text(), "\n ");
    dlg->normal_text->setText("kept");
    // Typed text does not survive a change of kind: switching to plain text replaces kept with
    // TEXT.
    dlg->rb_typetext->setChecked(true);
    EXPECT_EQ(dlg->normal_text->text(), "TEXT");
    dlg->rb_typeusername->setChecked(true);
    const Item it = confirmOne();
    // The user-name kind is stored as text mode 2.
    EXPECT_EQ(it.textMode, 2);
    EXPECT_EQ(it.text, "admin");
    EXPECT_FALSE(dlg->isVisible());

    dlg->show();
    const int count = dlg->workingItems.size();
    // Cancel hides the dialog without touching the working list.
    dlg->pushButton_cancle->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->workingItems.size(), count);
}

TEST_F(LaserTextDialog, ConfirmAppendsOrReplacesAndTellsThePanel) {
    QStringList told;
    // Collects every addLaserText emission in order.
    QObject::connect(dlg.get(), &PW_DlgLaserText::addLaserText, [&](const QString& s) { told << s; });
    dlg->normal_text->setText("A");
    confirmOne();
    dlg->normal_text->setText("B");
    confirmOne();
    ASSERT_EQ(dlg->workingItems.size(), 2);
    // Edit mode at row 0 replaces A instead of appending, giving [C, B].
    dlg->editMode = 1;
    dlg->editRow = 0;
    dlg->normal_text->setText("C");
    confirmOne();
    ASSERT_EQ(dlg->workingItems.size(), 2);
    EXPECT_EQ(dlg->workingItems.at(0).text, "C");
    dlg->editRow = 5; // out of range: stored nowhere
    confirmOne();
    EXPECT_EQ(dlg->workingItems.size(), 2);
    // Four confirms give four emissions, the one that stored nothing included, and the text is
    // SN:0 whatever the page held.
    EXPECT_EQ(told, QStringList({"SN:0", "SN:0", "SN:0", "SN:0"}));

    // The panel's list operations.
    dlg->swapItems(0, 1);
    // Swapping 0 and 1 turns [C, B] into [B, C].
    EXPECT_EQ(dlg->workingItems.at(0).text, "B");
    // Swapping a row with itself, and swapping with index 2 past the end, both leave [B, C].
    dlg->swapItems(1, 1);
    dlg->swapItems(0, 2);
    EXPECT_EQ(dlg->workingItems.at(1).text, "C");
    // Removing index 2 or -1 is ignored; removing index 1 then leaves [B].
    dlg->removeItem(2);
    dlg->removeItem(-1);
    EXPECT_EQ(dlg->workingItems.size(), 2);
    dlg->removeItem(1);
    ASSERT_EQ(dlg->workingItems.size(), 1);
    EXPECT_EQ(dlg->workingItems.at(0).text, "B");
}

TEST_F(LaserTextDialog, WorkingCopyLeavesTheTextAloneUntilWrittenBack) {
    DV_Graphic g;
    // A text entity with empty content, owned by g once added.
    auto* t = new DV_MText(&g, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
    g.addEntity(t);
    DV_VariableTextItemList items;
    Item a;
    a.text = "a";
    items.append(a);
    t->setVariableTextItems(items);
    MarkPanelState s = g.getMarkSettings();
    // Row syncing is on, so loading the text must check cb_syncrow.
    s.syncRowPointer = 1;
    g.setMarkSettings(s);
    // Cleared so that the isModified() check below is caused by the confirm.
    g.setModified(false);

    dlg->loadTargetText(t);
    EXPECT_TRUE(dlg->cb_syncrow->isChecked());
    dlg->normal_text->setText("b");
    confirmOne();
    // The entity keeps its one item: confirm changes only the dialog's working copy, which now
    // holds a and b.
    EXPECT_EQ(t->variableTextItems().size(), 1);
    EXPECT_EQ(dlg->workingItems.size(), 2);
    EXPECT_TRUE(g.isModified());
    // Unchecking writes syncRowPointer back to the drawing at once, without a confirm.
    dlg->cb_syncrow->setChecked(false);
    EXPECT_EQ(g.getMarkSettings().syncRowPointer, 0);
}

// ---- serial-number page ----

TEST_F(LaserTextDialog, SerialPageStoresItsCounterAndSkipsFilteredValues) {
    choose(dlg->rb_serialnum);
    // Counter 13, zero marks per step, five already marked.
    dlg->current_snnumber->setValue(13);
    dlg->per_marknum->setValue(0);
    dlg->current_marknum->setValue(5);
    // Two filter rows, filled with 3 and 4 and stored joined by an asterisk.
    dlg->on_tb_addfilter_clicked();
    dlg->on_tb_addfilter_clicked();
    dlg->tableWidget_filter->item(0, 0)->setText("3");
    dlg->tableWidget_filter->item(1, 0)->setText("4");
    // Without zero filling, the stored digit count is -1.
    dlg->cb_addzero->setChecked(false);
    const Item it = confirmOne();
    EXPECT_EQ(it.sourceType, Item::KindSerial);
    // The test expects the shown text to keep the entered 13 while the stored counter reads 15
    // with these filters.
    EXPECT_EQ(it.currentValue, "15");
    EXPECT_EQ(it.text, "13");
    EXPECT_EQ(it.markCount, "0");
    EXPECT_EQ(it.filterList, "3*4");
    EXPECT_EQ(it.zeroFillDigits, -1);
    // No reset date is stored as -1, as the date box is unchecked; resetByInput is 1 with
    // cb_ioreset still checked as it starts.
    EXPECT_EQ(it.resetDate, "-1");
    EXPECT_EQ(it.resetByInput, "1");

    // Step 0 with a matching filter: stored unchanged, without hanging.
    choose(dlg->rb_serialnum);
    dlg->sn_stepnum->setValue(0);
    EXPECT_EQ(confirmOne().currentValue, "13");
}

TEST_F(LaserTextDialog, ResetTimesFollowTheDateBox) {
    choose(dlg->rb_serialnum);
    // The reset-time list is empty while the date box is unchecked.
    EXPECT_EQ(dlg->listWidget_resettime->count(), 0);
    // Checking it enables the day box and seeds one time, 12:00:00.
    dlg->cb_resetdate->setChecked(true);
    EXPECT_TRUE(dlg->cbox_resetdate->isEnabled());
    EXPECT_EQ(dlg->listWidget_resettime->item(0)->text(), "12:00:00");
    // Adds a second row; the double-click below opens it titled 12:00:00, so a new row starts at
    // that time too.
    dlg->on_tb_resettimeadd_clicked();
    vartext_test::setAnswer([](QDialog* d) {
        auto* t = qobject_cast<PW_SnnumberTimeDialog*>(d);
        EXPECT_TRUE(t);
        EXPECT_EQ(t->windowTitle(), "12:00:00");
        t->setTimeText("20:00:00");
        return int(QDialog::Accepted);
    });
    dlg->onResetSnnumberListDoubleClicked(dlg->listWidget_resettime->item(1));
    // Index 15 is stored as day 15: with Everyday at index 0, index k stands for day k.
    dlg->cbox_resetdate->setCurrentIndex(15);
    Item it = confirmOne();
    EXPECT_EQ(it.resetDate, "15");
    // Reset times are stored joined by #.
    EXPECT_EQ(it.resetTimes, "12:00:00#20:00:00");
    it = reload(it);
    EXPECT_EQ(it.resetTimes, "12:00:00#20:00:00");

    choose(dlg->rb_serialnum);
    // Unchecking empties the list, and the item then stores -1 and no times.
    dlg->cb_resetdate->setChecked(false);
    EXPECT_EQ(dlg->listWidget_resettime->count(), 0);
    it = confirmOne();
    EXPECT_EQ(it.resetDate, "-1");
    EXPECT_TRUE(it.resetTimes.isEmpty());
}

TEST_F(LaserTextDialog, CustomRadixComesFromItsDialog) {
    choose(dlg->rb_serialnum);
    // The custom-radix button is enabled only for the fourth radix entry.
    EXPECT_FALSE(dlg->tb_customradix->isEnabled());
    dlg->comboBox_decimal->setCurrentIndex(3);
    EXPECT_TRUE(dlg->tb_customradix->isEnabled());
    // The radix dialog opens showing the current base 2; it is set to 16 and its row 10 is
    // rewritten.
    vartext_test::setAnswer([](QDialog* d) {
        auto* r = qobject_cast<PW_CustomRadixDialog*>(d);
        EXPECT_TRUE(r);
        EXPECT_EQ(r->radixText(), "2");
        r->spinBox_reset->setValue(16);
        r->listWidget->item(10)->setText("10->x");
        return int(QDialog::Accepted);
    });
    dlg->on_tb_customradix_clicked();
    Item it = confirmOne();
    EXPECT_EQ(it.radix, 10016);
    // The 10->x entry typed in the dialog is stored as 10=x.
    EXPECT_EQ(it.radixAlphabet, "10=x");
    // Cancelling keeps the base and table.
    vartext_test::setAnswer([](QDialog*) { return int(QDialog::Rejected); });
    dlg->on_tb_customradix_clicked();
    EXPECT_EQ(dlg->customRadix, 16);

    dlg->updateData(); // add mode: the working radix starts again
    EXPECT_EQ(dlg->customRadix, 2);
    // Loading the item brings back the fourth radix entry and base 16, and confirming stores them
    // unchanged.
    it = reload(it);
    EXPECT_EQ(dlg->comboBox_decimal->currentIndex(), 3);
    EXPECT_EQ(dlg->customRadix, 16);
    EXPECT_EQ(it.radix, 10016);
    EXPECT_EQ(it.radixAlphabet, "10=x");
}

TEST_F(LaserTextDialog, DataFileRowPointerStaysInItsRange) {
    choose(dlg->rb_file);
    // The current row stays within the start and end rows: lowering the end to 5 pulls 8 down to
    // 5, and raising the start to 4 lifts 3 to 4.
    dlg->current_snnumber_2->setValue(8);
    dlg->max_snnumber_2->setValue(5);
    EXPECT_EQ(dlg->current_snnumber_2->value(), 5);
    dlg->current_snnumber_2->setValue(3);
    dlg->min_snnumber_2->setValue(4);
    EXPECT_EQ(dlg->current_snnumber_2->value(), 4);
}

// ---- date and time pages ----

TEST_F(LaserTextDialog, DateCodesAreEditedIntoTheWorkingTable) {
    choose(dlg->rb_date);
    // The month kind shows a 12-row table of MonthN=code entries; July's code starts empty.
    dlg->rdb_month->click();
    ASSERT_FALSE(dlg->listWidget_date->isHidden());
    ASSERT_EQ(dlg->listWidget_date->count(), 12);
    EXPECT_EQ(dlg->listWidget_date->item(0)->text(), "Month1=JAN");
    EXPECT_EQ(dlg->listWidget_date->item(6)->text(), "Month7=");
    // The value dialog is titled with the row's key, and its answer FB becomes February's code.
    vartext_test::setAnswer([](QDialog* d) {
        auto* v = qobject_cast<PW_SetValueDialog*>(d);
        EXPECT_EQ(v->windowTitle(), "Month2=");
        v->leNewValue->setText("FB");
        return int(QDialog::Accepted);
    });
    dlg->onDateListDoubleClicked(dlg->listWidget_date->item(1));
    // The working table holds only the edited entry.
    EXPECT_EQ(dlg->monthCodes, "Month2=FB");
    // Another kind and back: the edit shows again.
    dlg->rdb_day->click();
    // The day table has 31 rows with default codes such as D5 for day 5.
    EXPECT_EQ(dlg->listWidget_date->count(), 31);
    EXPECT_EQ(dlg->listWidget_date->item(4)->text(), "Day5=D5");
    dlg->rdb_month->click();
    EXPECT_EQ(dlg->listWidget_date->item(1)->text(), "Month2=FB");

    // The year table only while "Custom" is checked.
    dlg->rdb_year_total->click();
    // A plain year kind hides the table.
    EXPECT_TRUE(dlg->listWidget_date->isHidden());
    dlg->cbCustomYear->setChecked(true);
    // Custom year codes show a 50-row table in which index 23 is 2024.
    EXPECT_EQ(dlg->listWidget_date->count(), 50);
    EXPECT_EQ(dlg->listWidget_date->item(23)->text(), "2024=Y4");

    // The month kind on a February day prints the edited code.
    dlg->rdb_month->click();
    Item it = confirmOne();
    // The month kind is subKind 2, and on the fixed February day it prints February's code FB.
    EXPECT_EQ(it.subKind, 2);
    EXPECT_EQ(it.monthCodes, "Month2=FB");
    EXPECT_EQ(it.text, "FB");
    dlg->updateData(); // add mode empties the working tables
    EXPECT_TRUE(dlg->monthCodes.isEmpty());
    // Reloading the item restores the edited month table.
    it = reload(it);
    EXPECT_EQ(dlg->monthCodes, "Month2=FB");
    EXPECT_EQ(it.monthCodes, "Month2=FB");
}

TEST_F(LaserTextDialog, CustomDateUsesItsPatternAndOffset) {
    choose(dlg->rb_date);
    dlg->rdb_customdate->click();
    dlg->le_customdate->setText("yyyy-MM-dd");
    // The first offset entry with value 1 moves the fixed 2024-02-03 one day on, giving 2024-02-04
    // in yyyy-MM-dd.
    dlg->cb_dateoffset->setCurrentIndex(0);
    dlg->spinBox_dateoffset->setValue(1);
    Item it = confirmOne();
    EXPECT_EQ(it.subKind, 7);
    EXPECT_EQ(it.dateFormat, "yyyy-MM-dd");
    EXPECT_EQ(it.dateOffset, 1);
    EXPECT_EQ(it.text, "2024-02-04");
    it = reload(it);
    EXPECT_EQ(dlg->le_customdate->text(), "yyyy-MM-dd");
    EXPECT_EQ(it.dateFormat, "yyyy-MM-dd");
}

TEST_F(LaserTextDialog, TimeSlotsAreAddedEditedAndStoredOncePerRow) {
    choose(dlg->rb_time);
    // The slot kind shows the slot list, seeded with one slot read from the ini.
    dlg->rb_timesection->click();
    EXPECT_FALSE(dlg->listWidget_time->isHidden());
    EXPECT_EQ(dlg->listWidget_time->item(0)->text(), "18:00:00-19:59:59=EVE"); // from the ini
    int runs = 0;
    // Counts dialog runs: the first answer names the slot A, later ones Z.
    vartext_test::setAnswer([&](QDialog* d) {
        auto* s = qobject_cast<PW_SetTimeValueDialog*>(d);
        ++runs;
        s->setSlot("08:00:00", "11:59:59", runs == 1 ? "A" : "Z");
        return int(QDialog::Accepted);
    });
    // Adding runs the dialog once, so there are two slots: EVE from the ini and A.
    dlg->on_tb_addtimesection_clicked();
    EXPECT_EQ(dlg->le_timesectionnum->text(), "2");
    // Editing row 0 replaces the EVE slot with 08:00:00-11:59:59=Z.
    dlg->onTimeListDoubleClicked(dlg->listWidget_time->item(0));
    EXPECT_EQ(dlg->listWidget_time->item(0)->text(), "08:00:00-11:59:59=Z");
    // Deleting row 1 removes the A slot, leaving one.
    dlg->listWidget_time->setCurrentRow(1);
    dlg->on_tb_deltimesection_clicked();
    EXPECT_EQ(dlg->le_timesectionnum->text(), "1");
    Item it = confirmOne();
    EXPECT_EQ(it.subKind, 4);
    // The single remaining slot is stored after a 0& prefix.
    EXPECT_EQ(it.timeSlots, "0&08:00:00-11:59:59=Z");
    EXPECT_EQ(it.text, "Z"); // 09:05:07 lies in the slot
    EXPECT_EQ(reload(it).timeSlots, "0&08:00:00-11:59:59=Z");

    choose(dlg->rb_time);
    // The 12-hour kind hides the list; 09:05:07 gives 09.
    dlg->rb_hour12->click();
    EXPECT_TRUE(dlg->listWidget_time->isHidden());
    EXPECT_EQ(confirmOne().text, "09");
}

// ---- channel, keyboard, random and hook pages ----

TEST_F(LaserTextDialog, ExtractionBlockAndTimeoutRowFollowTheirBoxes) {
    // The whole extraction block starts disabled and follows cb_extractenable_keyboard.
    const QList<QWidget*> block = {dlg->rb_keepmode_keyboard,     dlg->rb_reducemode_keyboard,
                                   dlg->rb_leftenable_keyboard,   dlg->rb_rightenable_keyboard,
                                   dlg->rb_midenable_keyboard,    dlg->spinBox_leftlen_keyboard,
                                   dlg->spinBox_rightlen_keyboard, dlg->spinBox_midposition_keyboard,
                                   dlg->spinBox_midlen_keyboard};
    for (QWidget* w : block) EXPECT_FALSE(w->isEnabled());
    dlg->cb_extractenable_keyboard->setChecked(true);
    for (QWidget* w : block) EXPECT_TRUE(w->isEnabled());
    // The label beside it is black while enabled and gray in its disabled palette.
    EXPECT_EQ(dlg->lPageWidth_100->palette().color(QPalette::WindowText), QColor(Qt::black));
    dlg->cb_extractenable_keyboard->setChecked(false);
    EXPECT_EQ(dlg->lPageWidth_100->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::gray));

    // The serial timeout spin box follows its check box; unchecking also disables the timeout-mode
    // box.
    dlg->cb_connecttimeout_serialport->setChecked(true);
    EXPECT_TRUE(dlg->sb_connecttimeout_serialport->isEnabled());
    dlg->cb_connecttimeout_serialport->setChecked(false);
    EXPECT_FALSE(dlg->cb_timeoutmode_serialport->isEnabled());
}

TEST_F(LaserTextDialog, NetworkCommandGetsItsLineEndOnce) {
    // An open network client, set up as in ClosedChannelDisablesConfirmOnItsPage, so confirm is
    // allowed on the network page.
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(DeviceRegistry::instance()->AddDevice(1, "DefaultNetClient"));
    defaultNetClient()->setRemotePort(peer.serverPort());
    ASSERT_TRUE(defaultNetClient()->open());
    choose(dlg->rb_network);
    dlg->le_command_net->setText("GET");
    // The line-feed kind makes confirm append CR LF to the command and store text mode 1, while
    // the text keeps the bare GET.
    dlg->rb_typelinefeed_2->setChecked(true);
    dlg->cb_connecttimeout_net->setChecked(true);
    dlg->sb_connecttimeout_net->setValue(500);
    dlg->cb_timeoutmode_net->setCurrentIndex(0);
    // Middle extraction is stored as side 2 with position 3 and length 2.
    dlg->cb_extractenable_net->setChecked(true);
    dlg->rb_midenable_net->setChecked(true);
    dlg->spinBox_midposition_net->setValue(3);
    dlg->spinBox_midlen_net->setValue(2);
    Item it = confirmOne();
    EXPECT_EQ(it.command, "GET\r\n");
    EXPECT_EQ(it.text, "GET");
    EXPECT_EQ(it.textMode, 1);
    EXPECT_EQ(it.timeoutMs, "500");
    EXPECT_EQ(it.timeoutMode, "0");
    EXPECT_EQ(it.extractSide, 2);
    EXPECT_EQ(it.extractPosition, 3);
    EXPECT_EQ(it.extractLength, 2);
    // Loaded and confirmed again, it still ends in one CR LF.
    it = reload(it);
    // Loading shows the command without its CR LF, so confirming appends it once, not twice.
    EXPECT_EQ(dlg->le_command_net->text(), "GET");
    EXPECT_EQ(it.command, "GET\r\n");
    EXPECT_EQ(it.extractSide, 2);
    EXPECT_EQ(it.extractLength, 2);
}

TEST_F(LaserTextDialog, KeyboardPageRoundTrip) {
    choose(dlg->rb_keyboard);
    // The keyboard page starts with this prompt text.
    EXPECT_EQ(dlg->le_keyboardtext->text(), "pleasea input mark content");
    dlg->cb_fixedletter_keyboard->setChecked(true);
    dlg->sb_fixedletter_keyboard->setValue(5);
    Item it = confirmOne();
    EXPECT_EQ(it.fixedLength, "5");
    // The test expects timeout -1 and timeout mode 1 from the page's defaults.
    EXPECT_EQ(it.timeoutMs, "-1");
    EXPECT_EQ(it.timeoutMode, "1");
    EXPECT_TRUE(it.markCount.isNull()); // the prompt is no entry
    EXPECT_EQ(reload(it).fixedLength, "5");
}

TEST_F(LaserTextDialog, RandomPageNeverStoresThePlaceholder) {
    choose(dlg->rb_random);
    // A refresh shows two digits, two lowercase and two uppercase letters.
    dlg->on_tb_refresh_clicked();
    const QString shown = dlg->le_randomstr->text();
    EXPECT_TRUE(QRegularExpression("^[0-9]{2}[a-z]{2}[A-Z]{2}$").match(shown).hasMatch()) << shown.toStdString();
    // A filter listing all ten digits leaves no digit to draw, so the digit part shows ** instead.
    dlg->le_randomfilter->setText("1,2,3,4,5,6,7,8,9,0");
    dlg->on_tb_refresh_clicked();
    EXPECT_TRUE(dlg->le_randomstr->text().startsWith("**"));

    dlg->le_randomstr->clear();
    dlg->le_randomfilter->clear();
    // With both fields cleared, format entry 5 stores the pattern **@@##.
    dlg->cbox_randomIndex->setCurrentIndex(5);
    const Item it = confirmOne();
    EXPECT_EQ(it.randomFormat, "**@@##");
    // The stored text is a fresh six-character string, never the page's placeholder jf23DF, and
    // its stamp is the fixed clock in seconds since the epoch.
    EXPECT_NE(it.text, "jf23DF");
    EXPECT_EQ(it.text.size(), 6);
    EXPECT_EQ(it.randomStamp, int(QDateTime(QDate(2024, 2, 3), QTime(9, 5, 7)).toSecsSinceEpoch()));
}

TEST_F(LaserTextDialog, HookListLeavesOutTextsThatWouldCloseACircle) {
    DV_Graphic g;
    // Adds a text called name whose content is the lower-cased name, with one hook item naming
    // hooks when that is not empty.
    auto add = [&](const QString& name, const QString& hooks) {
        auto* t = new DV_MText(&g, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, name.toLower(), ""));
        t->setName(name);
        if (!hooks.isEmpty()) {
            DV_VariableTextItemList l;
            Item h;
            h.sourceType = Item::KindHook;
            h.hookName = hooks;
            l.append(h);
            t->setVariableTextItems(l);
        }
        g.addEntity(t);
        return t;
    };
    DV_MText* b = add("B", "");
    add("A", "B");  // hooks the edited text
    add("C", "A");  // hooks it through A
    add("D", "");
    // The dialog reads the drawing through this provider.
    PW_VarTextContext::setDocumentProvider([&] { return static_cast<DV_Document*>(&g); });
    dlg->loadTargetText(b);
    dlg->updateData();
    QStringList offered;
    for (int i = 0; i < dlg->cbox_entitylist->count(); ++i) offered << dlg->cbox_entitylist->itemData(i).toString();
    // B itself is left out, and so are A and C, which would close a circle; only D remains.
    EXPECT_EQ(offered, QStringList({"D"}));

    choose(dlg->rb_hooktext);
    const Item it = confirmOne();
    EXPECT_EQ(it.hookName, "D");
    // The hook text takes D's content, d.
    EXPECT_EQ(it.text, "d");

    // Alone in its drawing: the single placeholder entry.
    DV_Graphic lone;
    auto* only = new DV_MText(&lone, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "x", ""));
    lone.addEntity(only);
    PW_VarTextContext::setDocumentProvider([&] { return static_cast<DV_Document*>(&lone); });
    dlg->loadTargetText(only);
    dlg->refreshHookList();
    ASSERT_EQ(dlg->cbox_entitylist->count(), 1);
    // A drawing with no other text offers a single entry with data -1.
    EXPECT_EQ(dlg->cbox_entitylist->itemText(0), "textEntity of EntityList");
    EXPECT_EQ(dlg->cbox_entitylist->itemData(0).toString(), "-1");
    // Cleared because the provider captures local drawings that end with this test.
    PW_VarTextContext::setDocumentProvider(nullptr);
}

// ---- file pages ----

TEST_F(LaserTextDialog, DataFileIsCheckedAtConfirm) {
    // Four lines with one blank: three data rows of two columns.
    const QString txt = file("rows.txt", "A 1.5\nB 2\n\nC 3\n");
    int chosen = 0;
    // Accepts only file dialogs, choosing the file; any other dialog is rejected.
    vartext_test::setAnswer([&](QDialog* d) {
        auto* f = qobject_cast<QFileDialog*>(d);
        if (!f) return int(QDialog::Rejected);
        ++chosen;
        EXPECT_EQ(f->windowTitle(), "load file");
        EXPECT_EQ(f->nameFilters().first(), "file (*.txt *.xls *.xlsx)");
        f->selectFile(txt);
        return int(QDialog::Accepted);
    });
    choose(dlg->rb_file);
    dlg->on_pushButton_fileopen_clicked();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(dlg->le_fileloadpath->text(), txt);
    // Loading sets the end row to the three non-blank rows.
    EXPECT_EQ(dlg->max_snnumber_2->value(), 3);
    dlg->col_position->setValue(2);
    // Column 2 of the first row, 1.5, with two decimals gives 1.50.
    dlg->float_keepbit->setValue(2);
    Item it = confirmOne();
    EXPECT_EQ(it.filePath, txt);
    EXPECT_EQ(it.text, "1.50");
    EXPECT_EQ(reload(it).filePath, txt);

    vartext_test::setAnswer(nullptr);
    const int before = dlg->workingItems.size();
    struct Bad {
        int endRow, column;
        const char* message;
    } bad[] = {{9, 1, "Error|Row Value invalid"}, {3, 3, "Error|Col Value invalid"}};
    for (const Bad& b : bad) {
        vartext_test::clearBoxes();
        choose(dlg->rb_file);
        dlg->le_fileloadpath->setText(txt);
        dlg->max_snnumber_2->setValue(b.endRow);
        dlg->col_position->setValue(b.column);
        confirmOne();
        EXPECT_EQ(shownBoxes(), QStringList({b.message}));
        EXPECT_EQ(dlg->workingItems.size(), before);
    }
    vartext_test::clearBoxes();
    choose(dlg->rb_file);
    // A missing file is reported as a format error.
    dlg->le_fileloadpath->setText(vartext_test::scratchDir() + "/none.txt");
    confirmOne();
    EXPECT_EQ(shownBoxes(), QStringList({"Error|File Format Error"}));
}

class ProductionListPage : public LaserTextDialog {
protected:
    // Row 0 holds an h header in each column; text cells are labelled T<sheet row>c<column>,
    // counting from one with the header as row 1, so the first data row reads T2.
    QString workbook(int columns, const QList<QList<double>>& rows, const QString& name = "plan.xlsx") {
        const QString p = vartext_test::scratchDir() + "/" + name;
        VX_Workbook book(VX_Workbook::Format::Xlsx);
        EXPECT_EQ(book.addSheet("plan"), 0);
        for (int c = 0; c < columns; ++c) EXPECT_TRUE(book.writeString(0, 0, c, "h"));
        // Texts, then target, finished and delay in the last three columns.
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < columns - 3; ++c)
                EXPECT_TRUE(book.writeString(0, r + 1, c, QStringLiteral("T%1c%2").arg(r + 2).arg(c + 1)));
            for (int k = 0; k < 3; ++k) EXPECT_TRUE(book.writeNumber(0, r + 1, columns - 3 + k, rows[r][k]));
        }
        EXPECT_TRUE(book.save(p));
        return p;
    }
    // Answers file dialogs with path, and records each message box as title|text before accepting
    // it.
    void pick(const QString& path) {
        vartext_test::setAnswer([path](QDialog* d) {
            if (auto* f = qobject_cast<QFileDialog*>(d)) {
                f->selectFile(path);
                return int(QDialog::Accepted);
            }
            if (auto* box = qobject_cast<QMessageBox*>(d)) shownBoxes() << box->windowTitle() + "|" + box->text();
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(ProductionListPage, TableShowsTheDataRowsAndBooksEditedCounts) {
    // Thirteen columns: ten text columns, then target, finished and delay. Rows: 5, 5, 0 and 10,
    // 2, 3.
    const QString path = workbook(13, {{5, 5, 0}, {10, 2, 3}});
    pick(path);
    choose(dlg->rb_file_dedevo);
    dlg->on_pushButton_fileopen_2_clicked();
    // One table row per data row: column 0 shows the chosen text column, 1 the target, 2 the
    // editable finished count.
    ASSERT_EQ(dlg->tw_data->rowCount(), 2);
    EXPECT_EQ(dlg->tw_data->item(1, 0)->text(), "T3c1");
    EXPECT_EQ(dlg->tw_data->item(1, 1)->text(), "10");
    EXPECT_FALSE(dlg->tw_data->item(1, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(dlg->tw_data->item(1, 2)->flags() & Qt::ItemIsEditable);
    // Choosing text column 4 relabels row 0 as T2c4.
    dlg->col_position_2->setValue(4);
    EXPECT_EQ(dlg->tw_data->item(0, 0)->text(), "T2c4");

    dlg->tw_data->item(1, 2)->setText("7");
    // Row 3 and column 12 count from one: the second data row's finished cell, written at index
    // 11.
    EXPECT_EQ(DV_System::readTableCell(path, 3, 12), "7");
    // Leading zeros, negatives, zero and non-numbers all show 0 in the table and leave the file at
    // 7.
    for (const char* wrong : {"07", "-1", "0", "abc"}) {
        dlg->tw_data->item(1, 2)->setText(wrong);
        EXPECT_EQ(dlg->tw_data->item(1, 2)->text(), "0") << wrong;
        EXPECT_EQ(DV_System::readTableCell(path, 3, 12), "7") << wrong;
    }

    // Modifying takes the first unfinished row.
    dlg->editMode = 1;
    dlg->workingItems.append(Item());
    dlg->editRow = 0;
    choose(dlg->rb_file_dedevo);
    const Item it = confirmOne();
    // Row 0 has finished its 5, so the second row is taken: its delay 3 is the current value,
    // finished 7 the start, target 10 the end, and text column 4 the text.
    EXPECT_EQ(it.currentValue, "3");
    EXPECT_EQ(it.startValue, "7");
    EXPECT_EQ(it.endValue, "10");
    EXPECT_EQ(it.text, "T3c4");
}

TEST_F(ProductionListPage, WrongShapesAndTextListsAreRefused) {
    // A text list in the same 13-column layout.
    QByteArray rows = "h h h h h h h h h h h h h\nT a a a a a a a a a 5 0 0\n";
    const QString txt = file("plan.txt", rows);
    // Twelve and fourteen columns are the wrong shape, and the text file is refused though it has
    // 13 columns; each shows a format error, and confirm then stores nothing.
    for (const QString& path : {workbook(12, {{5, 0, 0}}, "twelve.xlsx"), workbook(14, {{5, 0, 0}}, "fourteen.xlsx"), txt}) {
        vartext_test::clearBoxes();
        pick(path);
        choose(dlg->rb_file_dedevo);
        dlg->on_pushButton_fileopen_2_clicked();
        EXPECT_EQ(shownBoxes(), QStringList({"Error|File Format Error"})) << path.toStdString();
        const int before = dlg->workingItems.size();
        confirmOne();
        EXPECT_EQ(dlg->workingItems.size(), before) << path.toStdString();
    }
}

} // namespace
