/*
 * Edits the variable-text items of one MText, with one page in a stacked widget for each source
 * kind. The page is chosen by the source button group, whose ids equal both the page indices and
 * the item kinds. loadTargetText copies the text's items into workingItems. updateData then either
 * resets the per-item tables for a new item or loads the item at editRow into the pages through
 * loadItem. Confirm builds a fresh item from the current page with saveItem, replaces or appends
 * it, marks the document modified and emits addLaserText. The channel pages need the default
 * serial or network channel open, and the progress-file page shows a 13-column workbook and writes
 * finished counts back to it.
 */
#include "ui/vartext/pw_dlglasertext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QIcon>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include "comm/vx_device.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_mtext_fields.h"
#include "engine/text/dv_textsources.h"
#include "interaction/handler/nq_shellhooks.h"
#include "ui/vartext/pw_snnumberdialogs.h"
#include "ui/vartext/pw_vartextcontext.h"
#include "ui/vartext/pw_vartextforms.h"

using namespace PW_VarTextPages;

namespace {

using Item = DV_VariableTextItem;

// Column and row numbers are in the workbook's numbering, which readTableCell and writeTableCell
// use: row 1 is the header and data starts at row 2.
const int productionColumns = 13;
// Each data row of a production list keeps its target count in column 11, its finished count in
// column 12 and its delay in column 13.
const int targetColumn = 11;
const int finishedColumn = 12;
const int delayColumn = 13;

QString numText(qint64 v) { return QString::number(v); }

// The extension check ignores case, so "List.XLSX" counts as a workbook while "list.txt" doesn't.
bool isWorkbookPath(const QString& file) {
    const QString lower = file.toLower();
    return lower.endsWith(QLatin1String(".xls")) || lower.endsWith(QLatin1String(".xlsx"));
}

// The first filter combines all three table formats, so it is the one the chooser shows at first.
QStringList tableFileFilters() {
    return {PW_DlgLaserText::tr("file (*.txt *.xls *.xlsx)"), PW_DlgLaserText::tr("text (*.txt)"),
            QStringLiteral("Excel2003 (*.xls)"), QStringLiteral("Excel2007 (*.xlsx)"),
            PW_DlgLaserText::tr("All Files (*.*)")};
}

} // namespace

PW_DlgLaserText::PW_DlgLaserText(QWidget* parent, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setModal(modal);
    setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));

    // Ids are given in list order from 0 and the first button starts checked; for the source group
    // those ids are used as page index and item kind, so reordering the list breaks both.
    auto group = [this](std::initializer_list<QAbstractButton*> buttons) {
        auto* g = new QButtonGroup(this);
        g->setExclusive(true);
        int id = 0;
        for (QAbstractButton* b : buttons)
            g->addButton(b, id++);
        (*buttons.begin())->setChecked(true);
        return g;
    };
    // Twelve source kinds, from id 0 (text) to id 11 (progress file).
    sourceGroup = group({rb_text, rb_serialnum, rb_date, rb_time, rb_network, rb_serialport, rb_file, rb_keyboard,
                         rb_sql, rb_random, rb_hooktext, rb_file_dedevo});
    dateGroup = group({rdb_year_total, rdb_year_simple, rdb_month, rdb_day, rdb_dayofyear, rdb_week, rdb_weekofyear,
                       rdb_customdate});
    timeGroup = group({rb_hour24, rb_hour12, rb_minuter, rb_second, rb_timesection, rb_timet, rb_customtime});
    // Eight groups: for the network, serial port, keyboard and hook pages in turn, one keep/remove
    // mode group and one left/mid/right side group.
    extractGroups[0] = group({rb_keepmode_net, rb_reducemode_net});
    extractGroups[1] = group({rb_leftenable_net, rb_midenable_net, rb_rightenable_net});
    extractGroups[2] = group({rb_keepmode_serialport, rb_reducemode_serialport});
    extractGroups[3] = group({rb_leftenable_serialport, rb_midenable_serialport, rb_rightenable_serialport});
    extractGroups[4] = group({rb_keepmode_keyboard, rb_reducemode_keyboard});
    extractGroups[5] = group({rb_leftenable_keyboard, rb_midenable_keyboard, rb_rightenable_keyboard});
    extractGroups[6] = group({rb_extractkeep, rb_extractremove});
    extractGroups[7] = group({rb_extractleft, rb_extractright, rb_extractmid});
    stackedWidget->setCurrentIndex(0);
    // Connected by signature string, so a renamed slot only shows up as a warning at run time.
    connect(sourceGroup, SIGNAL(buttonClicked(QAbstractButton*)), this, SLOT(onTextTypeButtonClicked(QAbstractButton*)));

    cbCustomYear->show();
    listWidget_date->hide();
    cb_addzero_2->hide();
    connect(cbCustomYear, &QCheckBox::toggled, this, &PW_DlgLaserText::onCbCustomYearClicked);
    connect(dateGroup, SIGNAL(buttonClicked(QAbstractButton*)), this, SLOT(onDateTypeButtonClicked(QAbstractButton*)));
    connect(listWidget_date, &QListWidget::itemDoubleClicked, this, &PW_DlgLaserText::onDateListDoubleClicked);
    connect(listWidget_resettime, &QListWidget::itemDoubleClicked, this,
            &PW_DlgLaserText::onResetSnnumberListDoubleClicked);

    // Samples of what each date kind starts from.
    const QDate today = DV_TextSources::now().date();
    year_total->setText(today.toString("yyyy"));
    year_simple->setText(today.toString("yy"));
    month_total->setText(today.toString("MM"));
    day_total->setText(today.toString("dd"));
    // The weekday code is shown as it is and also passed into weekOfYear through toInt(), so a
    // non-numeric code would count as 0.
    const QString weekday = weekdayCode(today);
    week->setText(weekday);
    // Padded to three digits, so 5 February becomes 36 and shows "036".
    day_of_year->setText(QString::number(dayOfYear(today.year(), today.month(), today.day()))
                             .rightJustified(3, QLatin1Char('0')));
    week_of_year->setText(QString::number(weekOfYear(today.year(), today.month(), today.day(), weekday.toInt())));

    PW_VarTextForms::hideTimeSlots(this);
    connect(timeGroup, SIGNAL(buttonClicked(QAbstractButton*)), this, SLOT(onTimeTypeButtonClicked(QAbstractButton*)));
    connect(listWidget_time, &QListWidget::itemDoubleClicked, this, &PW_DlgLaserText::onTimeListDoubleClicked);

    // editMode 1 means that Confirm replaces the item at editRow; any other value appends a new
    // item.
    editMode = 0;
    editRow = -1;
    workingItems.clear();

    connect(rb_typetext, &QRadioButton::toggled, this, &PW_DlgLaserText::onNormalTextSelect);
    connect(rb_typelinefeed, &QRadioButton::toggled, this, &PW_DlgLaserText::onLinefeedSelect);
    connect(rb_typeusername, &QRadioButton::toggled, this, &PW_DlgLaserText::onUserNameSelect);
    // Not named after a slot: the database page's own file button.
    connect(pushButton_4, &QPushButton::clicked, this, &PW_DlgLaserText::chooseDatabaseFile);

    resetToDefaults();
    // The group box is kept in the form but never shown.
    groupBox->hide();
}

// ---- frame ----

void PW_DlgLaserText::resetToDefaults() {
    // Puts every page back to its start values and forgets the working items and the edit row; the
    // constructor calls it, and so does anything that wants a blank dialog.
    rb_text->setChecked(true);
    stackedWidget->setCurrentIndex(0);
    rb_typetext->setChecked(true);

    current_snnumber->setValue(0);
    min_snnumber->setValue(0);
    // The serial counter starts at 0 with range 0 to 9999, step 1, padded with zeros to 4 digits
    // and looping.
    max_snnumber->setValue(9999);
    current_marknum->setValue(0);
    sn_stepnum->setValue(1);
    per_marknum->setValue(0);
    comboBox_decimal->setCurrentIndex(0);
    cb_addzero->setChecked(true);
    sn_bitcount->setValue(4);
    cb_autoloop->setChecked(true);
    // Removes all filter rows, leaving only the header.
    tableWidget_filter->setRowCount(0);
    cb_resetdate->setChecked(false);
    cbox_resetdate->setCurrentIndex(0);
    // The reset times are cleared while the reset-date box is unticked, which matches what
    // on_cb_resetdate_toggled does.
    listWidget_resettime->clear();
    cb_autoreset->setChecked(false);
    cb_ioreset->setChecked(true);
    cb_keyboardreset->setChecked(false);
    cb_inputio->setChecked(true);

    rdb_year_total->setChecked(true);
    cbCustomYear->show();
    cbCustomYear->setChecked(false);
    listWidget_date->hide();
    le_customdate->setText(QStringLiteral("yyyyMMdd"));

    rb_hour24->setChecked(true);
    PW_VarTextForms::hideTimeSlots(this);
    cBox_customtime->setCurrentIndex(0);

    // These are only samples; saveItem falls back to the format placeholder when the format field
    // is left empty.
    le_randomformat->setPlaceholderText(QStringLiteral("**@@##"));
    le_randomfilter->setPlaceholderText(QStringLiteral("P,Q"));
    le_randomstr->setPlaceholderText(QStringLiteral("jf23DF"));
    sb_refreshtimes->setValue(1);
    cbox_randomIndex->setCurrentIndex(0);

    cbox_extractenable->setChecked(false);
    rb_extractleft->setChecked(true);
    rb_extractkeep->setChecked(true);
    for (QSpinBox* s : {spinBox_leftlen, spinBox_rightlen, spinBox_midposition, spinBox_midlen})
        s->setValue(0);

    le_fileloadpath->clear();
    cb_autorun->setChecked(true);
    cb_readfileeverytime->hide();
    cb_globalDB->setChecked(false);
    cb_fillbits->setChecked(false);
    float_keepbit->setValue(0);
    col_position->setValue(1);
    current_snnumber_2->setValue(1);
    min_snnumber_2->setValue(1);
    max_snnumber_2->setValue(9999);
    current_marknum_2->setValue(0);
    sn_stepnum_2->setValue(1);
    per_marknum_2->setValue(0);

    // Channel 0 is the serial port and channel 1 the network; their fields are filled only while
    // that default channel is open.
    VX_SerialPort* port = isDefaultChannelOpen(0) ? defaultSerialPort() : nullptr;
    le_serialportnum->setText(port ? port->portName() : QString());
    VX_TCPClient* client = isDefaultChannelOpen(1) ? defaultNetClient() : nullptr;
    le_netipaddr->setText(client ? client->remoteAddress() : QString());
    le_netipport->setText(client ? QString::number(client->remotePort()) : QString());

    cb_extractenable_net->setChecked(false);
    rb_keepmode_net->setChecked(true);
    for (QSpinBox* s : {spinBox_leftlen_net, spinBox_rightlen_net, spinBox_midlen_net, spinBox_midposition_net})
        s->setValue(0);
    // Default command texts for the network and serial pages; on the network page the line end is
    // added on Confirm, not typed here.
    le_command_net->setText(QStringLiteral("TCP:string"));
    setRadioChecked(rb_typelinefeed_2, false);
    cb_connecttimeout_net->setChecked(false);
    sb_connecttimeout_net->setValue(100);
    // The timeout boxes start unticked, with 100 and mode index 1 ready for when they are ticked.
    cb_timeoutmode_net->setCurrentIndex(1);
    cb_ignoreenter_net->setChecked(false);

    cb_extractenable_serialport->setChecked(false);
    rb_keepmode_serialport->setChecked(true);
    for (QSpinBox* s : {spinBox_leftlen_serialport, spinBox_rightlen_serialport, spinBox_midlen_serialport,
                        spinBox_midposition_serialport})
        s->setValue(0);
    le_command_serialport->setText(QStringLiteral("COM:string"));
    cb_connecttimeout_serialport->setChecked(false);
    sb_connecttimeout_serialport->setValue(100);
    cb_timeoutmode_serialport->setCurrentIndex(1);
    cb_ignoreenter_serialport->setChecked(false);

    cb_extractenable_keyboard->setChecked(false);
    rb_keepmode_keyboard->setChecked(true);
    for (QSpinBox* s : {spinBox_leftlen_keyboard, spinBox_rightlen_keyboard, spinBox_midlen_keyboard,
                        spinBox_midposition_keyboard})
        s->setValue(0);
    le_keyboardtext->setText(tr("pleasea input mark content"));
    cb_connecttimeout_keyboard->setChecked(false);
    sb_connecttimeout_keyboard->setValue(100);
    cb_timeoutmode_keyboard->setCurrentIndex(1);
    sb_fixedletter_keyboard->setValue(0);
    cb_fixedletter_keyboard->setChecked(false);

    // The four extract blocks (network, serial port, keyboard and hook) get their labels greyed,
    // matching their unticked enable boxes.
    for (int kind : {Item::KindNetwork, Item::KindSerialPort, Item::KindKeyboard, Item::KindHook})
        extractBlock(kind).greyLabels();

    // Working items are cleared here too, so calling this discards any edits that have not been
    // taken over by the caller.
    editMode = 0;
    editRow = -1;
    workingItems.clear();
    normal_text->setText(QStringLiteral("TEXT"));
}

// Cancel only hides the dialog; the pages and the working items keep whatever they held.
void PW_DlgLaserText::on_pushButton_cancle_clicked() {
    hide();
}

void PW_DlgLaserText::languageChange() {
    retranslateUi(this);
}

// Ignores clicks that leave a button unchecked; an id below 0 means a button outside the group.
void PW_DlgLaserText::onTextTypeButtonClicked(QAbstractButton* button) {
    if (!button || !button->isChecked())
        return;
    const int kind = sourceGroup->id(button);
    if (kind < 0)
        return;
    // Confirm is enabled first and then disabled again for a channel page whose default channel is
    // closed, so leaving such a page always re-enables it.
    pushButton_confirm->setEnabled(true);
    stackedWidget->setCurrentIndex(kind);
    if (kind == Item::KindNetwork && !isDefaultChannelOpen(1))
        pushButton_confirm->setEnabled(false);
    else if (kind == Item::KindSerialPort && !isDefaultChannelOpen(0))
        pushButton_confirm->setEnabled(false);
}

// The three text-type radios fill normal_text with a preset: "TEXT", a line feed followed by a
// space, or "admin".
void PW_DlgLaserText::onNormalTextSelect(bool on) {
    if (on)
        normal_text->setText(QStringLiteral("TEXT"));
}

void PW_DlgLaserText::onLinefeedSelect(bool on) {
    if (on)
        normal_text->setText(QStringLiteral("\n "));
}

void PW_DlgLaserText::onUserNameSelect(bool on) {
    if (on)
        normal_text->setText(QStringLiteral("admin"));
}

// The active document of the context is preferred; the target text's own document is used only
// when there is none.
DV_Document* PW_DlgLaserText::document() const {
    if (DV_Document* d = PW_VarTextContext::activeDocument())
        return d;
    return targetText ? targetText->getDocument() : nullptr;
}

// Bundles the extract widgets of one page so load, save, setActive and greyLabels work the same on
// all four pages; any kind other than network, serial port or keyboard gets the hook page's
// widgets.
PW_VarTextPages::ExtractBlock PW_DlgLaserText::extractBlock(int kind) const {
    ExtractBlock b;
    switch (kind) {
    case Item::KindNetwork:
        b = {cb_extractenable_net, rb_keepmode_net, rb_reducemode_net, rb_leftenable_net, rb_rightenable_net,
             rb_midenable_net, spinBox_leftlen_net, spinBox_rightlen_net, spinBox_midposition_net,
             spinBox_midlen_net, {lPageWidth_105, lPageWidth_103, lPageWidth_106, lPageWidth_104}};
        break;
    case Item::KindSerialPort:
        b = {cb_extractenable_serialport, rb_keepmode_serialport, rb_reducemode_serialport, rb_leftenable_serialport,
             rb_rightenable_serialport, rb_midenable_serialport, spinBox_leftlen_serialport,
             spinBox_rightlen_serialport, spinBox_midposition_serialport, spinBox_midlen_serialport,
             {lPageWidth_110, lPageWidth_107, lPageWidth_109, lPageWidth_108}};
        break;
    case Item::KindKeyboard:
        b = {cb_extractenable_keyboard, rb_keepmode_keyboard, rb_reducemode_keyboard, rb_leftenable_keyboard,
             rb_rightenable_keyboard, rb_midenable_keyboard, spinBox_leftlen_keyboard, spinBox_rightlen_keyboard,
             spinBox_midposition_keyboard, spinBox_midlen_keyboard,
             {lPageWidth_100, lPageWidth_101, lPageWidth_102, lPageWidth_99}};
        break;
    default:
        b = {cbox_extractenable, rb_extractkeep, rb_extractremove, rb_extractleft, rb_extractright, rb_extractmid,
             spinBox_leftlen, spinBox_rightlen, spinBox_midposition, spinBox_midlen,
             {lPageWidth_95, lPageWidth_96, lPageWidth_97, lPageWidth_98}};
        break;
    }
    return b;
}

// ---- the panel's operations ----

void PW_DlgLaserText::loadTargetText(DV_MText* text) {
    // The target is stored even when null; a null target leaves the working items and the sync box
    // as they were.
    targetText = text;
    if (!text)
        return;
    setWorkingItems(text->variableTextItems());
    DV_Document* doc = text->getDocument();
    if (!doc)
        return;
    // The sync box shows the document's syncRowPointer, with any non-zero value counting as on.
    cb_syncrow->setChecked(false);
    if (doc->getMarkSettings().syncRowPointer != 0)
        cb_syncrow->setChecked(true);
}

void PW_DlgLaserText::setWorkingItems(const DV_VariableTextItemList& items) {
    // A list that already shares its items with the working list is left alone, so edits made
    // through either are not overwritten.
    if (items.sharesItemsWith(workingItems))
        return;
    workingItems = items;
}

void PW_DlgLaserText::removeItem(int row) {
    // Rows out of range are ignored.
    if (row < 0 || row >= workingItems.size())
        return;
    workingItems.removeAt(row);
}

void PW_DlgLaserText::swapItems(int a, int b) {
    const int n = workingItems.size();
    // Out-of-range or equal indices do nothing; otherwise the first item is copied before being
    // overwritten so the two can trade places.
    if (a < 0 || a >= n || b < 0 || b >= n || a == b)
        return;
    const Item first = workingItems.at(a);
    workingItems.replace(a, workingItems.at(b));
    workingItems.replace(b, first);
}

void PW_DlgLaserText::refreshChannelInfo() {
    const int page = stackedWidget->currentIndex();
    // The network part is a lambda so that a missing client returns from it alone and the serial
    // port part below still runs.
    [&] {
        if (isDefaultChannelOpen(1)) {
            VX_TCPClient* client = defaultNetClient();
            if (!client)
                return;
            le_netipaddr->setText(client->remoteAddress());
            le_netipport->setText(QString::number(client->remotePort()));
            // Confirm changes only while that channel's page is showing.
            if (page == Item::KindNetwork)
                pushButton_confirm->setEnabled(true);
        } else {
            le_netipaddr->clear();
            le_netipport->clear();
            if (page == Item::KindNetwork)
                pushButton_confirm->setEnabled(false);
        }
    }();
    if (isDefaultChannelOpen(0)) {
        VX_SerialPort* port = defaultSerialPort();
        // A missing port returns from the whole method; nothing follows.
        if (!port)
            return;
        le_serialportnum->setText(port->portName());
        if (page == Item::KindSerialPort)
            pushButton_confirm->setEnabled(true);
    } else {
        le_serialportnum->clear();
        if (page == Item::KindSerialPort)
            pushButton_confirm->setEnabled(false);
    }
}

// ---- date and time pages ----

void PW_DlgLaserText::loadYearCodes(const QString& codes) {
    // Year codes go through the form helper; the month, day, weekday and week-of-year codes below
    // all share listWidget_date and differ only in the table kind.
    PW_VarTextForms::loadYearCodes(this, codes);
}

void PW_DlgLaserText::loadMonthCodes(const QString& codes) {
    loadDateTable(listWidget_date, MonthTable, codes);
}

void PW_DlgLaserText::loadDayCodes(const QString& codes) {
    loadDateTable(listWidget_date, DayTable, codes);
}

void PW_DlgLaserText::loadWeekdayCodes(const QString& codes) {
    loadDateTable(listWidget_date, WeekdayTable, codes);
}

void PW_DlgLaserText::loadWeekOfYearCodes(const QString& codes) {
    loadDateTable(listWidget_date, WeekOfYearTable, codes);
}

void PW_DlgLaserText::loadTimeSlots(const QString& slotText) {
    PW_VarTextForms::loadTimeSlots(this, slotText);
}

// The double-clicked code is edited against the date kinds currently checked.
void PW_DlgLaserText::onDateListDoubleClicked(QListWidgetItem* row) {
    editDateCode(listWidget_date, row, PW_VarTextForms::checkedDateCodes(this));
}

void PW_DlgLaserText::onCbCustomYearClicked(bool on) {
    PW_VarTextForms::customYearToggled(this, on);
}

void PW_DlgLaserText::onDateTypeButtonClicked(QAbstractButton* button) {
    // Ignores clicks that leave a button unchecked, like the source and time groups.
    if (!button || !button->isChecked())
        return;
    PW_VarTextForms::dateKindChosen(this, button);
}

void PW_DlgLaserText::onTimeTypeButtonClicked(QAbstractButton* button) {
    if (!button || !button->isChecked())
        return;
    PW_VarTextForms::timeKindChosen(this, timeGroup, button);
}

void PW_DlgLaserText::onTimeListDoubleClicked(QListWidgetItem* row) {
    editTimeSlot(listWidget_time, row);
}

void PW_DlgLaserText::on_tb_addtimesection_clicked() {
    addTimeSlot(listWidget_time, le_timesectionnum);
}

void PW_DlgLaserText::on_tb_deltimesection_clicked() {
    removeTimeSlot(listWidget_time, le_timesectionnum);
}

// ---- serial-number page ----

void PW_DlgLaserText::onResetSnnumberListDoubleClicked(QListWidgetItem* row) {
    // A null row is ignored; the time dialog takes the row's text as title only when that text
    // isn't empty.
    if (!row)
        return;
    PW_SnnumberTimeDialog dlg(listWidget_resettime, true);
    if (!row->text().isEmpty())
        dlg.setWindowTitle(row->text());
    dlg.setTimeText(row->text());
    // Only an accepted dialog writes the new time back into the row.
    if (NQ_DialogRunner::run(&dlg) == QDialog::Accepted)
        row->setText(dlg.timeText());
}

void PW_DlgLaserText::on_cb_resetdate_toggled(bool checked) {
    cbox_resetdate->setEnabled(checked);
    tb_resettimeadd->setEnabled(checked);
    tb_resettimereduce->setEnabled(checked);
    // Ticking adds a first reset time of "12:00:00" if the list is empty; unticking clears the
    // list, so its times are lost even if the box is ticked again.
    if (checked) {
        if (listWidget_resettime->count() == 0)
            listWidget_resettime->insertItem(0, QStringLiteral("12:00:00"));
    } else {
        listWidget_resettime->clear();
    }
}

void PW_DlgLaserText::on_comboBox_decimal_currentIndexChanged(int index) {
    // Index 3 is the custom radix, whose button opens the digit-table dialog.
    tb_customradix->setEnabled(index == 3);
}

void PW_DlgLaserText::on_min_snnumber_2_valueChanged(int value) {
    // Keeps the current value inside the range: with current 1, raising the minimum to 5 moves
    // current to 5.
    if (current_snnumber_2->value() < value)
        current_snnumber_2->setValue(value);
}

void PW_DlgLaserText::on_max_snnumber_2_valueChanged(int value) {
    // Lowering the maximum to 10 while current is 20 moves current to 10.
    if (value < current_snnumber_2->value())
        current_snnumber_2->setValue(value);
}

void PW_DlgLaserText::on_tb_addfilter_clicked() {
    addFilterRow(tableWidget_filter);
}

void PW_DlgLaserText::on_tb_delfilter_clicked() {
    removeFilterRow(tableWidget_filter);
}

void PW_DlgLaserText::on_tb_customradix_clicked() {
    PW_CustomRadixDialog dlg(this, true);
    // The dialog opens with the current custom radix and digit table, and they change only if it
    // is accepted.
    dlg.setRadixData(QString::number(customRadix), customRadixDigits);
    if (NQ_DialogRunner::run(&dlg) != QDialog::Accepted)
        return;
    // radixText() is read with toInt(), so a non-numeric text stores 0.
    customRadix = dlg.radixText().toInt();
    customRadixDigits = dlg.digitTable();
}

void PW_DlgLaserText::on_tb_markfinishioinput_clicked() {
    emit openIOConfigDlg();
}

void PW_DlgLaserText::on_tb_resettimeadd_clicked() {
    listWidget_resettime->addItem(QStringLiteral("12:00:00"));
}

void PW_DlgLaserText::on_tb_resettimereduce_clicked() {
    // currentRow() is -1 when no row is selected; takeItem() hands the row over to this code,
    // which deletes it.
    const int row = listWidget_resettime->currentRow();
    if (row >= 0)
        delete listWidget_resettime->takeItem(row);
}

void PW_DlgLaserText::on_tb_snresetioinput_clicked() {
    emit openIOConfigDlg();
}

// ---- channel, keyboard, random and hook pages ----

void PW_DlgLaserText::on_cb_connecttimeout_net_toggled(bool checked) {
    // The timeout value and mode on each channel page are editable only while their timeout box is
    // ticked.
    sb_connecttimeout_net->setEnabled(checked);
    cb_timeoutmode_net->setEnabled(checked);
}

void PW_DlgLaserText::on_cb_connecttimeout_serialport_toggled(bool checked) {
    sb_connecttimeout_serialport->setEnabled(checked);
    cb_timeoutmode_serialport->setEnabled(checked);
}

void PW_DlgLaserText::on_cb_connecttimeout_keyboard_toggled(bool checked) {
    sb_connecttimeout_keyboard->setEnabled(checked);
    cb_timeoutmode_keyboard->setEnabled(checked);
}

void PW_DlgLaserText::on_cb_extractenable_net_toggled(bool checked) {
    // Each extract enable box switches only its own page's block.
    extractBlock(Item::KindNetwork).setActive(checked);
}

void PW_DlgLaserText::on_cb_extractenable_serialport_toggled(bool checked) {
    extractBlock(Item::KindSerialPort).setActive(checked);
}

void PW_DlgLaserText::on_cb_extractenable_keyboard_toggled(bool checked) {
    extractBlock(Item::KindKeyboard).setActive(checked);
}

void PW_DlgLaserText::on_cbox_extractenable_toggled(bool checked) {
    extractBlock(Item::KindHook).setActive(checked);
}

void PW_DlgLaserText::on_cb_fixedletter_keyboard_toggled(bool checked) {
    sb_fixedletter_keyboard->setEnabled(checked);
}

void PW_DlgLaserText::on_tb_networksetting_clicked() {
    emit openNetworkConfigDlg();
}

void PW_DlgLaserText::on_tb_serialportsetting_clicked() {
    emit openSerialportConfigDlg();
}

void PW_DlgLaserText::on_tb_refresh_clicked() {
    refreshRandom(le_randomformat, le_randomfilter, le_randomstr);
}

// Offers as hook sources the other texts of the document: plain MTexts, and text-fill hatches
// whose first boundary entity is an MText. Undone entities are skipped, and so are hatches built
// on the target.
void PW_DlgLaserText::refreshHookList() {
    cbox_entitylist->clear();
    DV_Document* doc = document();
    if (doc && targetText) {
        const QString targetName = targetText->getName();
        for (DV_Entity* e : doc->getEntityList()) {
            if (!e || e->isUndone())
                continue;
            DV_MText* candidate = nullptr;
            if (e->entityType() == DV2::EntityMText) {
                candidate = static_cast<DV_MText*>(e);
            } else if (e->entityType() == DV2::EntityHatch) {
                auto* h = dynamic_cast<DV_Hatch*>(e);
                if (!h || !h->isTextFill() || h->boundaryMText() == targetText)
                    continue;
                const QList<DV_Entity*> bounds = h->getOriginalEntities();
                if (bounds.isEmpty() || bounds.first()->entityType() != DV2::EntityMText)
                    continue;
                candidate = static_cast<DV_MText*>(bounds.first());
            } else {
                continue;
            }
            // The id check also catches a hatch whose boundary text is the target under another
            // pointer.
            if (candidate == targetText || e->getEntityId() == targetText->getEntityId())
                continue;
            // A text that takes its content from the target, directly or through other texts,
            // would go round in a circle.
            if (!targetName.isEmpty() &&
                (candidate->hasHookItemFor(targetName) ||
                 (!candidate->getName().isEmpty() && targetText->hookChainReaches(candidate->getName()))))
                continue;
            // The text's own name is preferred, the entity's name used otherwise; the same string
            // is both label and item data, which loadItem searches with findData.
            const QString name = candidate->getName().isEmpty() ? e->getName() : candidate->getName();
            cbox_entitylist->addItem(QIcon(), name, name);
        }
    }
    // An empty list gets one placeholder entry whose data is "-1".
    if (cbox_entitylist->count() == 0)
        cbox_entitylist->addItem(QIcon(), tr("textEntity of EntityList"), QStringLiteral("-1"));
}

// ---- file pages ----

bool PW_DlgLaserText::productionListShape(const QString& file, int* rows) const {
    // rows is filled even when the check fails; r >= 2 asks for the header plus at least one data
    // row, so 13 columns and 6 rows passes while 12 columns doesn't.
    int r = 0, c = 0;
    // Finished counts can be written into workbooks only: a text list could never finish.
    const bool ok = isWorkbookPath(file) && DV_System::getTableSize(file, r, c) && r >= 2 &&
                    c == productionColumns;
    if (rows)
        *rows = r;
    return ok;
}

void PW_DlgLaserText::fillProductionTable(const QString& file, int column) {
    // The flag stops on_tw_data_cellChanged from treating the filling below as user edits.
    fillingTable = true;
    tw_data->clearContents();
    tw_data->setColumnCount(4);
    tw_data->setSelectionBehavior(QAbstractItemView::SelectRows);
    tw_data->setHorizontalHeaderLabels({tr("text"), tr("target"), tr("finished"), tr("delay(s)")});
    int rows = 0, columns = 0;
    DV_System::getTableSize(file, rows, columns);
    // One table row for each data row: 6 workbook rows give 5 table rows, and 0 rows give none.
    tw_data->setRowCount(qMax(0, rows - 1));
    for (int r = 2; r <= rows; ++r) {
        // Table columns 0 to 3 show the chosen text column, the target, the finished count and the
        // delay; only column 2, the finished count, stays editable.
        const int cols[] = {column, targetColumn, finishedColumn, delayColumn};
        for (int k = 0; k < 4; ++k) {
            auto* cell = new QTableWidgetItem(DV_System::readTableCell(file, r, cols[k]));
            cell->setTextAlignment(Qt::AlignCenter);
            if (k != 2)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            // Workbook row r goes to table row r - 2, so row 2 is the first table row.
            tw_data->setItem(r - 2, k, cell);
        }
    }
    fillingTable = false;
}

void PW_DlgLaserText::showProductionTable(const QString& file, int column) {
    fillProductionTable(file, column);
    tw_data->horizontalHeader()->setVisible(true);
    tw_data->verticalHeader()->setVisible(false);
    // Column widths are set after filling because setColumnCount in the fill may reset them.
    tw_data->setColumnWidth(0, 100);
    tw_data->setColumnWidth(1, 65);
    tw_data->setColumnWidth(2, 65);
}

void PW_DlgLaserText::on_pushButton_fileopen_clicked() {
    const QString path = chooseFile(tr("load file"), tableFileFilters());
    if (path.isEmpty())
        return;
    // The path is shown even when the file turns out unreadable.
    le_fileloadpath->setText(path);
    int rows = 0, columns = 0;
    if (!DV_System::getTableSize(path, rows, columns)) {
        warn(this, tr("Error"), tr("File Format Error"));
        return;
    }
    // The end value is lowered to the row count, at least 1: a 500-row file with end 9999 gives
    // end 500.
    if (rows < max_snnumber_2->value())
        max_snnumber_2->setValue(qMax(1, rows));
}

void PW_DlgLaserText::on_pushButton_fileopen_2_clicked() {
    const QString path = chooseFile(tr("load file"), tableFileFilters());
    if (path.isEmpty())
        return;
    le_fileloadpath_2->setText(path);
    // The path is kept in the field even on a format error, so a later column change checks it
    // again.
    if (!productionListShape(path)) {
        warn(this, tr("Error"), tr("File Format Error"));
        return;
    }
    showProductionTable(path, col_position_2->value());
}

// Changing the column reloads the whole table with the new text column and drops the selection.
void PW_DlgLaserText::on_col_position_2_valueChanged(int column) {
    const QString path = le_fileloadpath_2->text();
    if (path.isEmpty())
        return;
    if (!productionListShape(path)) {
        warn(this, tr("Error"), tr("File Format Error"));
        return;
    }
    showProductionTable(path, column);
    tw_data->clearSelection();
}

void PW_DlgLaserText::on_tw_data_cellChanged(int row, int column) {
    // Only user edits of the finished column react; programmatic fills are screened out by
    // fillingTable.
    if (fillingTable || column != 2)
        return;
    QTableWidgetItem* cell = tw_data->item(row, column);
    if (!cell)
        return;
    static const QRegularExpression positive(QStringLiteral("^([1-9][0-9]*)$"));
    // Only positive integers without leading zeros, such as "12", are written back to the workbook
    // at row + 2, column 12.
    if (positive.match(cell->text()).hasMatch()) {
        if (!DV_System::writeTableCell(le_fileloadpath_2->text(), row + 2, finishedColumn, cell->text()))
            warn(this, tr("Error"), tr("File Format Error"));
        return;
    }
    // Any other text, such as "0", "-3", "abc" or "007", is replaced by "0" under the guard, and
    // nothing is written.
    fillingTable = true;
    cell->setText(QStringLiteral("0"));
    fillingTable = false;
}

// Copies the document's mark settings, changes only syncRowPointer and sets them back; without a
// document nothing happens.
void PW_DlgLaserText::on_cb_syncrow_toggled(bool checked) {
    DV_Document* doc = targetText ? targetText->getDocument() : nullptr;
    if (!doc)
        return;
    MarkPanelState s = doc->getMarkSettings();
    s.syncRowPointer = checked ? 1 : 0;
    doc->setMarkSettings(s);
}

void PW_DlgLaserText::chooseDatabaseFile() {
    const QString path =
        chooseFile(tr("load file"), {tr("database (*.db *.sqlite *.sqlite3)"), tr("All Files (*.*)")});
    if (!path.isEmpty())
        position_fixedx_45->setText(path);
}

// ---- loading ----

void PW_DlgLaserText::updateData() {
    // The hook list is rebuilt first so that loadItem can find a hook item's name in it.
    refreshHookList();
    // A new item starts with empty code tables and a custom radix of 2 with no digit table.
    if (editMode != 1) {
        yearCodes.clear();
        monthCodes.clear();
        dayCodes.clear();
        weekdayCodes.clear();
        weekOfYearCodes.clear();
        timeSlots.clear();
        customRadix = 2;
        customRadixDigits.clear();
        return;
    }
    // An edit row out of range leaves the pages as they are.
    if (editRow < 0 || editRow >= workingItems.size())
        return;
    const Item item = workingItems.at(editRow);
    loadItem(item);
}

void PW_DlgLaserText::loadItem(const Item& it) {
    const int kind = it.sourceType;
    // Kinds outside 0 to KindProgressFile are ignored, so the page and buttons stay as they were.
    if (kind < 0 || kind > Item::KindProgressFile)
        return;
    stackedWidget->setCurrentIndex(kind);
    // setChecked() doesn't emit buttonClicked, so onTextTypeButtonClicked doesn't run; the channel
    // case below sets Confirm itself.
    if (QAbstractButton* b = sourceGroup->button(kind))
        b->setChecked(true);
    const auto num = PW_VarTextForms::itemNumber;

    switch (kind) {
    case Item::KindText:
        normal_text->setEnabled(true);
        PW_VarTextForms::loadTextPage(this, it);
        break;

    case Item::KindSerial: {
        PW_VarTextForms::loadSerialCounters(this, it);
        // Radix values 0 to 3 are combo indices; larger values are customRadixBase plus the custom
        // radix, as saveItem writes them. A negative radix shows index 0.
        if (it.radix > 3) {
            customRadix = it.radix - Item::customRadixBase;
            customRadixDigits = it.radixAlphabet;
            comboBox_decimal->setCurrentIndex(3);
        } else {
            comboBox_decimal->setCurrentIndex(qMax(0, it.radix));
        }
        listWidget_resettime->clear();
        // Reset times are kept joined by '#', as saveItem writes them.
        if (!it.resetTimes.isEmpty())
            for (const QString& t : it.resetTimes.split('#'))
                listWidget_resettime->addItem(t);
        const int day = num(it.resetDate);
        // A negative reset date, "-1" as saveItem writes it, means no reset by date.
        if (day < 0) {
            cb_resetdate->setChecked(false);
            cbox_resetdate->setCurrentIndex(0);
        } else {
            cb_resetdate->setChecked(true);
            cbox_resetdate->setCurrentIndex(day);
        }
        cb_autoreset->setChecked(it.resetOnStartup == QLatin1String("1"));
        cb_ioreset->setChecked(it.resetByInput == QLatin1String("1"));
        cb_keyboardreset->setChecked(it.resetByKeyboard == QLatin1String("1"));
        PW_VarTextForms::loadSerialFill(this, it);
        break;
    }

    case Item::KindDate:
        PW_VarTextForms::loadDatePage(this, dateGroup, it);
        break;

    case Item::KindTime:
        PW_VarTextForms::loadTimePage(this, timeGroup, it);
        break;

    case Item::KindNetwork:
    case Item::KindSerialPort: {
        const bool net = kind == Item::KindNetwork;
        // A closed default channel disables Confirm; an open one leaves it as it was.
        if (!isDefaultChannelOpen(net ? 1 : 0))
            pushButton_confirm->setEnabled(false);
        extractBlock(kind).load(it);
        QString command = it.command;
        if (net) {
            // Confirm added the line end; shown without it, it is added once again.
            if (it.textMode == 1 && command.endsWith(QLatin1String("\r\n")))
                command.chop(2);
            setRadioChecked(rb_typelinefeed_2, it.textMode == 1);
        }
        (net ? le_command_net : le_command_serialport)->setText(command);
        QCheckBox* timeoutBox = net ? cb_connecttimeout_net : cb_connecttimeout_serialport;
        // A negative timeout, saved as "-1", means the timeout box is unticked and the spin box
        // keeps its value.
        const int timeout = num(it.timeoutMs);
        timeoutBox->setChecked(timeout >= 0);
        if (timeout >= 0)
            (net ? sb_connecttimeout_net : sb_connecttimeout_serialport)->setValue(timeout);
        (net ? cb_timeoutmode_net : cb_timeoutmode_serialport)->setCurrentIndex(num(it.timeoutMode));
        (net ? cb_ignoreenter_net : cb_ignoreenter_serialport)->setChecked(it.ignoreLineEnds != QLatin1String("0"));
        break;
    }

    case Item::KindFile:
        le_fileloadpath->setText(it.filePath);
        cb_autorun->setChecked(it.autoLoop == 1);
        cb_globalDB->setChecked(it.globalDatabase == QLatin1String("1"));
        cb_fillbits->setChecked(it.fillDigits == QLatin1String("1"));
        float_keepbit->setValue(it.decimals);
        col_position->setValue(num(it.fileColumn));
        min_snnumber_2->setValue(num(it.startValue));
        max_snnumber_2->setValue(num(it.endValue));
        // Set after the minimum and maximum so the clamp uses the item's range: current 0 with
        // range 1 to 9999 shows 1.
        current_snnumber_2->setValue(qBound(min_snnumber_2->value(), num(it.currentValue), max_snnumber_2->value()));
        current_marknum_2->setValue(num(it.markCount));
        per_marknum_2->setValue(num(it.marksPerValue));
        sn_stepnum_2->setValue(num(it.stepValue));
        break;

    case Item::KindKeyboard: {
        le_keyboardtext->setText(it.text);
        const int fixed = num(it.fixedLength);
        cb_fixedletter_keyboard->setChecked(fixed >= 0);
        if (fixed >= 0)
            sb_fixedletter_keyboard->setValue(fixed);
        const int timeout = num(it.timeoutMs);
        cb_connecttimeout_keyboard->setChecked(timeout >= 0);
        if (timeout >= 0)
            sb_connecttimeout_keyboard->setValue(timeout);
        cb_timeoutmode_keyboard->setCurrentIndex(num(it.timeoutMode));
        extractBlock(kind).load(it);
        break;
    }

    case Item::KindDatabase:
        // The sub-kind is held inside the combo's range, so a stored value past the end shows the
        // last entry.
        comboBox_16->setCurrentIndex(qBound(0, it.subKind, comboBox_16->count() - 1));
        position_fixedx_45->setText(it.filePath);
        position_fixedx_43->setText(it.command);
        spinBox->setValue(num(it.startValue));
        spinBox_2->setValue(num(it.stepValue));
        cbCurrentAttributes_21->setChecked(it.autoLoop == 1);
        cbCurrentAttributes_22->setChecked(it.globalDatabase == QLatin1String("1"));
        cbCurrentAttributes_25->setChecked(it.fillDigits == QLatin1String("1"));
        break;

    case Item::KindRandom:
        PW_VarTextForms::loadRandomPage(this, it);
        break;

    case Item::KindHook: {
        // A hook name not in the list leaves the combo on its current entry.
        const int at = cbox_entitylist->findData(it.hookName);
        if (at >= 0)
            cbox_entitylist->setCurrentIndex(at);
        extractBlock(kind).load(it);
        break;
    }

    case Item::KindProgressFile: {
        le_fileloadpath_2->setText(it.filePath);
        {
            // Blocked so that setting the column doesn't reload the table, or warn, before the
            // file is checked below.
            const QSignalBlocker block(col_position_2);
            col_position_2->setValue(num(it.fileColumn));
        }
        if (!productionListShape(it.filePath)) {
            warn(this, tr("Error"), tr("File Format Error"));
            break;
        }
        showProductionTable(it.filePath, col_position_2->value());
        // currentValue holds a workbook row, so row 5 selects table row 3.
        tw_data->selectRow(num(it.currentValue) - 2);
        break;
    }
    default:
        break;
    }
}

// ---- saving ----

void PW_DlgLaserText::on_pushButton_confirm_clicked() {
    // The dialog hides before saving; if saveItem fails it stays hidden, its warning is shown and
    // the working items are unchanged.
    hide();
    Item item;
    // The page index gives the item's kind.
    item.sourceType = stackedWidget->currentIndex();
    if (!saveItem(item))
        return;
    if (editMode == 1) {
        if (editRow >= 0 && editRow < workingItems.size())
            workingItems.replace(editRow, item);
    } else {
        workingItems.append(item);
    }
    if (DV_Document* doc = document())
        doc->setModified(true);
    // The emitted text comes from the serial page's current value whatever kind was saved.
    emit addLaserText(QStringLiteral("SN:") + current_snnumber->text());
}

bool PW_DlgLaserText::saveItem(Item& it) {
    // A single timestamp serves the date, time and random pages.
    const QDateTime now = DV_TextSources::now();
    switch (it.sourceType) {
    case Item::KindText:
        PW_VarTextForms::saveTextPage(this, it);
        break;

    case Item::KindSerial: {
        PW_VarTextForms::saveSerialCounters(this, it);
        it.radix = comboBox_decimal->currentIndex();
        // Combo index 3 is stored as customRadixBase plus the custom radix, together with its
        // digit table.
        if (it.radix == 3) {
            it.radix = Item::customRadixBase + customRadix;
            it.radixAlphabet = customRadixDigits;
        }
        if (cb_resetdate->isChecked()) {
            it.resetDate = QString::number(cbox_resetdate->currentIndex());
            QStringList times;
            for (int i = 0; i < listWidget_resettime->count(); ++i)
                times << listWidget_resettime->item(i)->text();
            // For example two times "08:00:00" and "20:00:00" are stored as "08:00:00#20:00:00".
            it.resetTimes = times.join('#');
        } else {
            it.resetDate = QStringLiteral("-1");
        }
        it.resetOnStartup = cb_autoreset->isChecked() ? "1" : "0";
        it.resetByInput = cb_ioreset->isChecked() ? "1" : "0";
        it.resetByKeyboard = cb_keyboardreset->isChecked() ? "1" : "0";
        PW_VarTextForms::saveSerialFill(this, it);
        break;
    }

    case Item::KindDate:
        PW_VarTextForms::saveDatePage(this, dateGroup, it, now);
        break;

    case Item::KindTime:
        PW_VarTextForms::saveTimePage(this, timeGroup, it, now);
        break;

    case Item::KindNetwork:
    case Item::KindSerialPort: {
        const bool net = it.sourceType == Item::KindNetwork;
        extractBlock(it.sourceType).save(it);
        it.command = (net ? le_command_net : le_command_serialport)->text();
        // The text keeps the command as typed, without the line end added below.
        it.text = it.command;
        if (net && rb_typelinefeed_2->isChecked()) {
            // With linefeed "TCP:string" is stored as "TCP:string\r\n" with textMode 1; a command
            // that already ends so isn't extended.
            if (!it.command.endsWith(QLatin1String("\r\n")))
                it.command += QStringLiteral("\r\n");
            it.textMode = 1;
        }
        // An unticked timeout box is saved as "-1", which loadItem reads back as off.
        it.timeoutMs = (net ? cb_connecttimeout_net : cb_connecttimeout_serialport)->isChecked()
                           ? (net ? sb_connecttimeout_net : sb_connecttimeout_serialport)->text()
                           : QStringLiteral("-1");
        it.timeoutMode = QString::number((net ? cb_timeoutmode_net : cb_timeoutmode_serialport)->currentIndex());
        it.ignoreLineEnds = (net ? cb_ignoreenter_net : cb_ignoreenter_serialport)->isChecked() ? "1" : "0";
        break;
    }

    case Item::KindFile: {
        const QString path = le_fileloadpath->text();
        int rows = 0, columns = 0;
        // Three checks, in order: the file must be a readable table, have at least as many rows as
        // the end value and at least as many columns as the chosen column; 100 rows with end 120
        // gives "Row Value invalid".
        if (!DV_System::getTableSize(path, rows, columns)) {
            warn(this, tr("Error"), tr("File Format Error"));
            return false;
        }
        if (rows < max_snnumber_2->value()) {
            warn(this, tr("Error"), tr("Row Value invalid"));
            return false;
        }
        if (columns < col_position->value()) {
            warn(this, tr("Error"), tr("Col Value invalid"));
            return false;
        }
        it.filePath = path;
        PW_VarTextForms::saveFileFields(this, it);
        it.decimals = float_keepbit->value();
        // The preview text is the cell at the current row and column, formatted with the chosen
        // number of decimals.
        it.text = formatCell(DV_System::readTableCell(path, current_snnumber_2->value(), col_position->value()),
                             it.decimals);
        break;
    }

    case Item::KindKeyboard:
        extractBlock(it.sourceType).save(it);
        it.timeoutMs = cb_connecttimeout_keyboard->isChecked() ? sb_connecttimeout_keyboard->text()
                                                               : QStringLiteral("-1");
        it.timeoutMode = QString::number(cb_timeoutmode_keyboard->currentIndex());
        it.fixedLength = cb_fixedletter_keyboard->isChecked() ? sb_fixedletter_keyboard->text() : QStringLiteral("-1");
        it.text = le_keyboardtext->text();
        break;

    case Item::KindDatabase: {
        // A page left empty gives the bare record of older drawings.
        const QString query = position_fixedx_43->text().trimmed();
        // Without a query the item leaves the page with only its kind set.
        if (query.isEmpty())
            break;
        it.subKind = comboBox_16->currentIndex();
        it.filePath = position_fixedx_45->text();
        it.command = query;
        // The start is at least 1 and picks the value at start - 1, so start 3 takes the third
        // value; past the end of the list the text is empty.
        it.startValue = numText(qMax(1, spinBox->value()));
        it.currentValue = it.startValue;
        it.stepValue = spinBox_2->text();
        it.autoLoop = cbCurrentAttributes_21->isChecked() ? 1 : 0;
        it.globalDatabase = cbCurrentAttributes_22->isChecked() ? "1" : "0";
        it.fillDigits = cbCurrentAttributes_25->isChecked() ? "1" : "0";
        QStringList values;
        QString error;
        if (!DV_TextSources::hooks()->readDatabaseColumn(it.subKind, it.filePath, it.command, &values, &error)) {
            warn(this, tr("Error"), tr("Database read error: %1").arg(error));
            return false;
        }
        it.text = values.value(it.startValue.toInt() - 1);
        break;
    }

    case Item::KindRandom: {
        // An empty format field takes the placeholder's format.
        it.randomFormat = le_randomformat->text().isEmpty() ? le_randomformat->placeholderText() : le_randomformat->text();
        it.randomFilter = le_randomfilter->text();
        it.randomRefreshCount = sb_refreshtimes->value();
        it.randomRefreshUnit = cbox_randomIndex->currentIndex();
        // An empty field shows a sample only; a fresh string is made instead of marking it.
        it.text = le_randomstr->text().isEmpty() ? DV_System::instance()->randomText(it.randomFormat, it.randomFilter)
                                                 : le_randomstr->text();
        // A stamp is recorded only when a refresh unit is chosen; index 0 stores 0.
        it.randomStamp = it.randomRefreshUnit != 0 ? int(now.toSecsSinceEpoch()) : 0;
        break;
    }

    case Item::KindHook: {
        DV_Document* doc = document();
        // The chosen entry is matched by its shown text against the same candidates
        // refreshHookList offers, by text name or entity name.
        const QString chosen = cbox_entitylist->currentText();
        if (doc && targetText) {
            for (DV_Entity* e : doc->getEntityList()) {
                if (!e || e->isUndone())
                    continue;
                DV_MText* candidate = nullptr;
                if (e->entityType() == DV2::EntityMText) {
                    candidate = static_cast<DV_MText*>(e);
                } else if (e->entityType() == DV2::EntityHatch) {
                    auto* h = dynamic_cast<DV_Hatch*>(e);
                    if (!h || !h->isTextFill() || h->boundaryMText() == targetText)
                        continue;
                    const QList<DV_Entity*> bounds = h->getOriginalEntities();
                    if (bounds.isEmpty() || bounds.first()->entityType() != DV2::EntityMText)
                        continue;
                    candidate = static_cast<DV_MText*>(bounds.first());
                } else {
                    continue;
                }
                if (candidate->getName() == chosen || e->getName() == chosen) {
                    // The item keeps the text's own name, even when the match was on the entity
                    // name; if nothing matches, the hook name and text stay empty.
                    it.hookName = candidate->getName();
                    it.text = candidate->getText();
                    break;
                }
            }
        }
        extractBlock(it.sourceType).save(it);
        break;
    }

    case Item::KindProgressFile: {
        // The column is stored as the spin box's text.
        it.filePath = le_fileloadpath_2->text();
        it.fileColumn = col_position_2->text();
        int rows = 0;
        if (!productionListShape(it.filePath, &rows)) {
            warn(this, tr("Error"), tr("File Format Error"));
            return false;
        }
        const int column = col_position_2->value();
        // A new item always starts at row 2, the first data row.
        int row = 2;
        if (editMode == 1) {
            // When editing, the first row from 2 whose finished count is below its target is
            // taken; if all are finished up to rows - 1, row ends at the last row.
            for (row = 2; row < rows; ++row) {
                const qint64 target = DV_System::readTableCell(it.filePath, row, targetColumn).toLongLong();
                const qint64 finished = DV_System::readTableCell(it.filePath, row, finishedColumn).toLongLong();
                if (finished < target)
                    break;
            }
        }
        // The item's fields hold production data: currentValue the workbook row, endValue the
        // target, startValue the finished count and stepValue the delay.
        it.currentValue = numText(row);
        it.endValue = DV_System::readTableCell(it.filePath, row, targetColumn);
        it.startValue = DV_System::readTableCell(it.filePath, row, finishedColumn);
        it.stepValue = DV_System::readTableCell(it.filePath, row, delayColumn);
        it.text = DV_System::readTableCell(it.filePath, row, column);
        // The table is refilled so it shows the workbook as it stands after the save.
        fillProductionTable(it.filePath, column);
        break;
    }
    default:
        break;
    }
    return true;
}
