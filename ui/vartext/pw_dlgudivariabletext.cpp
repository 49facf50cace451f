/*
 * Edits one variable-text item in a dialog with eleven source pages: a column of radio buttons
 * picks the source kind, and a stacked widget shows the matching page. A caller fills workingItems
 * and sets editMode to 1 and editRow, then calls updateData, which loads that item into the page
 * controls. on_pushButton_confirm_clicked goes the other way: it builds a new item from the
 * visible page and stores it at index 0 of workingItems. Only the file page is checked, by
 * pageIsSound, both when OK is pressed and when the item is stored. Several page controls are
 * handled through shared helpers in PW_VarTextForms and PW_VarTextPages.
 */
#include "ui/vartext/pw_dlgudivariabletext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/text/dv_mtext_fields.h"
#include "engine/text/dv_textsources.h"
#include "ui/vartext/pw_vartextcontext.h"
#include "ui/vartext/pw_vartextforms.h"
#include "ui/vartext/pw_vartextpages.h"

using namespace PW_VarTextPages;

namespace {
using UdiItem = DV_VariableTextItem;

// Looks strings up in the "QObject" translation context, not the class context the generated form
// uses, so file-dialog captions and filters need entries under QObject.
QString udiQObjectTr(const char* s) {
    return QCoreApplication::translate("QObject", s);
}
} // namespace

PW_DlgUDIVariableText::PW_DlgUDIVariableText(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setModal(modal);
    setupUi(this);
    spinBox_radix->hide();
    label_3->hide();

    // Each call creates an exclusive group owned by the dialog and gives the buttons ids 0, 1, 2…
    // in list order, so the order of every list below sets the ids later read through id().
    auto group = [this](std::initializer_list<QAbstractButton*> buttons) {
        auto* g = new QButtonGroup(this);
        g->setExclusive(true);
        int id = 0;
        for (QAbstractButton* b : buttons)
            g->addButton(b, id++);
        return g;
    };
    // All five radio buttons of the hook extract block are direct children of one page, so Qt's
    // auto-exclusivity would make them one set; these two groups split keep/remove from
    // left/right/middle so one choice of each can be checked.
    hookKeepGroup = group({rb_extractkeep, rb_extractremove});
    rb_extractkeep->setChecked(true);
    hookPartGroup = group({rb_extractleft, rb_extractright, rb_extractmid});
    rb_extractleft->setChecked(true);

    // The list order matches the order of the stacked pages, so a button's id is its page index
    // (rb_text 0 … rb_hooktext 10); onTextTypeButtonClicked depends on this.
    sourceGroup = group({rb_text, rb_serialnum, rb_date, rb_time, rb_network, rb_serialport, rb_file, rb_keyboard,
                         rb_sql, rb_random, rb_hooktext});
    rb_date->setChecked(true);
    stackedWidget->setCurrentIndex(UdiItem::KindDate);
    // Slots that don't follow the on_<object>_<signal> naming need explicit connections; the on_
    // slots are already connected by connectSlotsByName at the end of setupUi.
    connect(sourceGroup, SIGNAL(buttonClicked(QAbstractButton*)), this, SLOT(onTextTypeButtonClicked(QAbstractButton*)));

    dateGroup = group({rdb_year_total, rdb_year_simple, rdb_month, rdb_day, rdb_dayofyear, rdb_week, rdb_weekofyear,
                       rdb_customdate});
    // The custom date format starts selected, so the code list stays hidden until another date
    // kind is chosen.
    rdb_customdate->setChecked(true);
    cbCustomYear->show();
    listWidget_date->hide();
    connect(cbCustomYear, &QCheckBox::toggled, this, &PW_DlgUDIVariableText::onCbCustomYearClicked);
    connect(dateGroup, SIGNAL(buttonClicked(QAbstractButton*)), this, SLOT(onDateTypeButtonClicked(QAbstractButton*)));
    connect(listWidget_date, &QListWidget::itemDoubleClicked, this, &PW_DlgUDIVariableText::onDateListDoubleClicked);

    // Fills the preview labels once with today's values; a later retranslateUi resets them to the
    // form's placeholder text.
    const QDate today = DV_TextSources::now().date();
    year_total->setText(today.toString("yyyy"));
    year_simple->setText(today.toString("yy"));
    month_total->setText(today.toString("MM"));
    day_total->setText(today.toString("dd"));
    const QString weekday = weekdayCode(today);
    week->setText(weekday);
    day_of_year->setText(QString::number(dayOfYear(today.year(), today.month(), today.day())));
    // weekOfYear receives the weekday as a number parsed from weekdayCode; text that doesn't parse
    // as a number gives 0.
    week_of_year->setText(QString::number(weekOfYear(today.year(), today.month(), today.day(), weekday.toInt())));

    timeGroup = group({rb_hour24, rb_hour12, rb_minuter, rb_second, rb_timesection, rb_timet, rb_customtime});
    rb_hour24->setChecked(true);
    hideSlotControls();
    connect(timeGroup, SIGNAL(buttonClicked(QAbstractButton*)), this, SLOT(onTimeTypeButtonClicked(QAbstractButton*)));
    connect(listWidget_time, &QListWidget::itemDoubleClicked, this, &PW_DlgUDIVariableText::onTimeListDoubleClicked);

    // Starts in "new item" mode: updateData clears the cached code strings until the caller sets
    // editMode to 1 and a valid editRow.
    editMode = 0;
    editRow = -1;
    workingItems.clear();

    // toggled fires for both the old and the new button; each handler acts only on the button
    // being turned on, so a switch writes the preset text once.
    connect(rb_typetext, &QRadioButton::toggled, this, &PW_DlgUDIVariableText::onNormalTextSelect);
    connect(rb_typelinefeed, &QRadioButton::toggled, this, &PW_DlgUDIVariableText::onLinefeedSelect);
    connect(rb_typeusername, &QRadioButton::toggled, this, &PW_DlgUDIVariableText::onUserNameSelect);
}

void PW_DlgUDIVariableText::hideSlotControls() {
    PW_VarTextForms::hideTimeSlots(this);
}

void PW_DlgUDIVariableText::languageChange() {
    retranslateUi(this);
}

// Only hides the dialog; it doesn't call reject(), so the dialog's result code is left unchanged.
void PW_DlgUDIVariableText::on_pushButton_cancle_clicked() {
    hide();
}

// Buttons outside sourceGroup have id -1 and leave the page unchanged.
void PW_DlgUDIVariableText::onTextTypeButtonClicked(QAbstractButton* button) {
    if (!button || !button->isChecked())
        return;
    const int kind = sourceGroup->id(button);
    if (kind >= 0)
        stackedWidget->setCurrentIndex(kind);
}

// Index 3 is the custom-radix entry; only then are the radix spin box and its label shown.
void PW_DlgUDIVariableText::on_comboBox_decimal_currentIndexChanged(int index) {
    spinBox_radix->setVisible(index == 3);
    label_3->setVisible(index == 3);
}

void PW_DlgUDIVariableText::on_pushButton_fileopen_clicked() {
    const QString path = chooseFile(udiQObjectTr("加载文件"),
                                    {udiQObjectTr("文本 (*.txt)"), udiQObjectTr("Excel2003 (*.xls)"),
                                     udiQObjectTr("Excel2007 (*.xlsx)"), udiQObjectTr("All Files (*.*)")});
    // A cancelled file dialog leaves the path and the row limits untouched.
    if (path.isEmpty())
        return;
    le_fileloadpath->setText(path);
    int rows = 0, columns = 0;
    if (!DV_System::getTableSize(path, rows, columns)) {
        warn(this, tr("错误"), tr("文件打开错误"));
        return;
    }
    // Lowers the end row to the file's row count, but never below the spin box minimum of 1. For
    // example, a 120-row file with end row 9999 gives 120, and an empty file gives 1.
    if (rows < max_snnumber_2->value())
        max_snnumber_2->setValue(qMax(1, rows));
}

void PW_DlgUDIVariableText::on_cb_syncrow_toggled(bool checked) {
    // The setting goes straight into the active document's mark settings, not into the edited
    // item; without a document the toggle has no effect.
    DV_Document* doc = PW_VarTextContext::activeDocument();
    if (!doc)
        return;
    // Reads the settings, changes one field and writes them back, so the other settings are kept.
    MarkPanelState s = doc->getMarkSettings();
    s.syncRowPointer = checked ? 1 : 0;
    doc->setMarkSettings(s);
}

void PW_DlgUDIVariableText::onNormalTextSelect(bool on) {
    if (on)
        normal_text->setText(QStringLiteral("TEXT"));
}

void PW_DlgUDIVariableText::onLinefeedSelect(bool on) {
    if (on)
        normal_text->setText(QStringLiteral("\n "));
}

void PW_DlgUDIVariableText::onUserNameSelect(bool on) {
    if (on)
        normal_text->setText(QStringLiteral("admin"));
}

// ---- date and time pages ----

void PW_DlgUDIVariableText::loadYearCodes(const QString& codes) {
    PW_VarTextForms::loadYearCodes(this, codes);
}

void PW_DlgUDIVariableText::loadMonthCodes(const QString& codes) {
    // Month, day, weekday and week-of-year codes all share listWidget_date, each loading its own
    // table, so only the last one loaded is shown.
    loadDateTable(listWidget_date, MonthTable, codes);
}

void PW_DlgUDIVariableText::loadDayCodes(const QString& codes) {
    loadDateTable(listWidget_date, DayTable, codes);
}

void PW_DlgUDIVariableText::loadWeekdayCodes(const QString& codes) {
    loadDateTable(listWidget_date, WeekdayTable, codes);
}

void PW_DlgUDIVariableText::loadWeekOfYearCodes(const QString& codes) {
    loadDateTable(listWidget_date, WeekOfYearTable, codes);
}

void PW_DlgUDIVariableText::loadTimeSlots(const QString& slotText) {
    PW_VarTextForms::loadTimeSlots(this, slotText);
}

void PW_DlgUDIVariableText::onDateListDoubleClicked(QListWidgetItem* row) {
    // The currently checked date kind decides which code table a double-clicked row edits.
    editDateCode(listWidget_date, row, PW_VarTextForms::checkedDateCodes(this));
}

void PW_DlgUDIVariableText::onCbCustomYearClicked(bool on) {
    PW_VarTextForms::customYearToggled(this, on);
}

void PW_DlgUDIVariableText::onDateTypeButtonClicked(QAbstractButton* button) {
    if (!button || !button->isChecked())
        return;
    PW_VarTextForms::dateKindChosen(this, button);
    // The item being edited offers its own custom format again.
    if (button == rdb_customdate && editMode == 1 && !workingItems.isEmpty())
        le_customdate->setText(workingItems.at(0).dateFormat);
}

void PW_DlgUDIVariableText::onTimeTypeButtonClicked(QAbstractButton* button) {
    if (!button || !button->isChecked())
        return;
    PW_VarTextForms::timeKindChosen(this, timeGroup, button);
}

void PW_DlgUDIVariableText::onTimeListDoubleClicked(QListWidgetItem* row) {
    editTimeSlot(listWidget_time, row);
}

void PW_DlgUDIVariableText::on_tb_addtimesection_clicked() {
    addTimeSlot(listWidget_time, le_timesectionnum);
}

void PW_DlgUDIVariableText::on_tb_deltimesection_clicked() {
    removeTimeSlot(listWidget_time, le_timesectionnum);
}

void PW_DlgUDIVariableText::on_tb_addfilter_clicked() {
    addFilterRow(tableWidget_filter);
}

void PW_DlgUDIVariableText::on_tb_delfilter_clicked() {
    removeFilterRow(tableWidget_filter);
}

void PW_DlgUDIVariableText::on_tb_refresh_clicked() {
    refreshRandom(le_randomformat, le_randomfilter, le_randomstr);
}

// ---- loading ----

void PW_DlgUDIVariableText::updateData() {
    // When not editing, the cached code strings and time slots are emptied, so codes from an
    // earlier item don't carry over into a new one.
    if (editMode != 1) {
        yearCodes.clear();
        monthCodes.clear();
        dayCodes.clear();
        weekdayCodes.clear();
        weekOfYearCodes.clear();
        timeSlots.clear();
        return;
    }
    // An out-of-range row or an unknown source kind returns without touching any control.
    if (editRow < 0 || editRow >= workingItems.size())
        return;
    const UdiItem it = workingItems.at(editRow);
    const int kind = it.sourceType;
    if (kind < 0 || kind > UdiItem::KindHook)
        return;
    // Valid kinds 0…KindHook are used directly as page indices, which relies on the page order in
    // setupUi.
    stackedWidget->setCurrentIndex(kind);
    const auto num = PW_VarTextForms::itemNumber;
    switch (kind) {
    case UdiItem::KindText:
        normal_text->setEnabled(true);
        rb_text->setChecked(true);
        PW_VarTextForms::loadTextPage(this, it);
        break;
    case UdiItem::KindSerial:
        normal_text->setEnabled(false);
        rb_serialnum->setChecked(true);
        PW_VarTextForms::loadSerialCounters(this, it);
        PW_VarTextForms::loadSerialFill(this, it);
        // Values 0–2 are the plain combo entries; anything above 3 is a custom radix stored as
        // customRadixBase plus the spin value, so it is split back apart here, mirroring the store
        // in on_pushButton_confirm_clicked.
        if (it.radix > 3) {
            comboBox_decimal->setCurrentIndex(3);
            spinBox_radix->show();
            label_3->show();
            spinBox_radix->setValue(it.radix - UdiItem::customRadixBase);
        } else {
            // A negative stored radix falls back to the first entry.
            comboBox_decimal->setCurrentIndex(qMax(0, it.radix));
        }
        break;
    case UdiItem::KindDate:
        normal_text->setEnabled(false);
        rb_date->setChecked(true);
        PW_VarTextForms::loadDatePage(this, dateGroup, it);
        break;
    case UdiItem::KindTime:
        normal_text->setEnabled(false);
        rb_time->setChecked(true);
        PW_VarTextForms::loadTimePage(this, timeGroup, it);
        break;
    case UdiItem::KindFile:
        normal_text->setEnabled(false);
        rb_file->setChecked(true);
        le_fileloadpath->setText(it.filePath);
        cb_autorun->setChecked(it.autoLoop == 1);
        cb_globalDB->setChecked(it.globalDatabase == QLatin1String("1"));
        cb_fillbits->setChecked(it.fillDigits == QLatin1String("1"));
        col_position->setValue(num(it.fileColumn));
        {
            // The current row as stored, not brought into the start-to-end range.
            const QSignalBlocker a(min_snnumber_2);
            // While these blockers are in scope, setting start and end emits no valueChanged from
            // either spin box; they are released before the current row is set.
            const QSignalBlocker b(max_snnumber_2);
            min_snnumber_2->setValue(num(it.startValue));
            max_snnumber_2->setValue(num(it.endValue));
        }
        current_snnumber_2->setValue(num(it.currentValue));
        current_marknum_2->setValue(num(it.markCount));
        sn_stepnum_2->setValue(num(it.stepValue));
        per_marknum_2->setValue(num(it.marksPerValue));
        break;
    case UdiItem::KindRandom:
        rb_random->setChecked(true);
        PW_VarTextForms::loadRandomPage(this, it);
        break;
    case UdiItem::KindHook: {
        rb_hooktext->setChecked(true);
        // A hook name not found in the entity combo leaves its current selection as it is.
        const int at = cbox_entitylist->findData(it.hookName);
        if (at >= 0)
            cbox_entitylist->setCurrentIndex(at);
        cbox_extractenable->setChecked(it.extractEnabled != 0);
        // Mode and side values other than those tested leave the radio buttons as they were.
        if (it.extractMode == 0)
            rb_extractkeep->setChecked(true);
        else if (it.extractMode == 1)
            rb_extractremove->setChecked(true);
        if (it.extractSide == 0) {
            rb_extractleft->setChecked(true);
            spinBox_leftlen->setValue(it.extractLength);
        } else if (it.extractSide == 1) {
            rb_extractright->setChecked(true);
            spinBox_rightlen->setValue(it.extractLength);
        } else if (it.extractSide == 2) {
            rb_extractmid->setChecked(true);
            spinBox_midlen->setValue(it.extractLength);
            spinBox_midposition->setValue(it.extractPosition);
        }
        break;
    }
    default:
        break; // network, serial port, keyboard and database: the page only
    }
}

// ---- storing ----

bool PW_DlgUDIVariableText::pageIsSound() {
    // Pages other than the file page always pass. On the file page, a 50-row file with end row 60
    // is refused, and so is a column pointer of 4 on a 3-column file.
    if (stackedWidget->currentIndex() != UdiItem::KindFile)
        return true;
    int rows = 0, columns = 0;
    if (!DV_System::getTableSize(le_fileloadpath->text(), rows, columns)) {
        warn(this, tr("错误"), tr("文件打开错误"));
        return false;
    }
    if (rows < max_snnumber_2->value()) {
        warn(this, tr("错误"), tr("结束行值超过文件最大行数"));
        return false;
    }
    if (columns < col_position->value()) {
        warn(this, tr("错误"), tr("列指针值超过文件最大列数"));
        return false;
    }
    return true;
}

void PW_DlgUDIVariableText::accept() {
    // A refused page shows its warning and keeps the dialog open, because QDialog::accept is never
    // reached.
    if (!pageIsSound())
        return;
    QDialog::accept();
}

void PW_DlgUDIVariableText::on_pushButton_confirm_clicked() {
    // Builds a new item, so fields a page doesn't write keep their default values rather than
    // values from the edited item.
    UdiItem it;
    it.sourceType = stackedWidget->currentIndex();
    const QDateTime now = DV_TextSources::now();
    switch (it.sourceType) {
    case UdiItem::KindText:
        PW_VarTextForms::saveTextPage(this, it);
        break;
    case UdiItem::KindSerial:
        PW_VarTextForms::saveSerialCounters(this, it);
        PW_VarTextForms::saveSerialFill(this, it);
        it.radix = comboBox_decimal->currentIndex();
        // Index 3 is encoded as customRadixBase plus the chosen radix (2–64), which lets
        // updateData tell it apart from the plain entries 0–2.
        if (it.radix == 3)
            it.radix = UdiItem::customRadixBase + spinBox_radix->value();
        break;
    case UdiItem::KindDate:
        PW_VarTextForms::saveDatePage(this, dateGroup, it, now);
        break;
    case UdiItem::KindTime:
        PW_VarTextForms::saveTimePage(this, timeGroup, it, now);
        break;
    case UdiItem::KindFile:
        // Returns without storing, so workingItems keeps its previous item.
        if (!pageIsSound())
            return;
        it.filePath = le_fileloadpath->text();
        PW_VarTextForms::saveFileFields(this, it);
        // The item's text is a preview read from the cell at the current row and column pointer.
        it.text = DV_System::readTableCell(it.filePath, current_snnumber_2->value(), col_position->value());
        break;
    case UdiItem::KindRandom:
        // An empty format falls back to the placeholder, which retranslateUi sets as the default
        // pattern.
        it.randomFormat = le_randomformat->text().isEmpty() ? le_randomformat->placeholderText() : le_randomformat->text();
        it.randomFilter = le_randomfilter->text();
        it.randomRefreshCount = sb_refreshtimes->value();
        it.randomRefreshUnit = cbox_randomIndex->currentIndex();
        it.text = DV_System::instance()->randomText(it.randomFormat, it.randomFilter);
        // The refresh stamp is the current time in seconds since the epoch, narrowed to int.
        it.randomStamp = int(now.toSecsSinceEpoch());
        break;
    case UdiItem::KindHook:
        // With no entry selected, the hook name is empty.
        it.hookName = cbox_entitylist->currentIndex() >= 0 ? cbox_entitylist->currentData().toString() : QString();
        it.extractEnabled = cbox_extractenable->isChecked() ? 1 : 0;
        if (rb_extractleft->isChecked()) {
            it.extractSide = 0;
            it.extractLength = spinBox_leftlen->value();
        } else if (rb_extractright->isChecked()) {
            it.extractSide = 1;
            it.extractLength = spinBox_rightlen->value();
        } else if (rb_extractmid->isChecked()) {
            it.extractSide = 2;
            it.extractLength = spinBox_midlen->value();
            it.extractPosition = spinBox_midposition->value();
        }
        // If no side button is checked, extractSide and the lengths keep the defaults of the new
        // item.
        it.extractMode = rb_extractremove->isChecked() ? 1 : 0;
        break;
    default:
        break;
    }
    // The result always goes to index 0, whatever editRow was, and it is appended only when the
    // list is empty.
    if (workingItems.isEmpty())
        workingItems.append(it);
    else
        workingItems.replace(0, it);
}
