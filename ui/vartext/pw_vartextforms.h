/*
 * Each template moves one page of a DV_VariableTextItem between the item and a dialog D. D exposes
 * the page's widgets, and for the date and time pages it also holds working code tables with
 * loaders that match them. Load functions copy item fields into widgets and into those working
 * tables. Save functions read the widgets back, and the date and time saves finish by computing
 * the item's preview text for a given moment. Counters travel as text: itemNumber parses them on
 * load, and the widgets' text is stored on save.
 */
#pragma once
// Page logic both variable text editors share. The full dialog and its reduced UDI twin are
// built from forms whose pages carry the same widget names, so each step is written once over
// the form type; a dialog passes itself (and its private button groups) in.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "engine/text/dv_mtext_fields.h"
#include "engine/text/dv_variabletextitem.h"
#include "ui/vartext/pw_vartextpages.h"

namespace PW_VarTextForms {

// The text is trimmed, parsed as a 64-bit integer and narrowed to int. Text that is not a number
// gives 0, so " 12 " gives 12 and "x" gives 0.
inline int itemNumber(const QString& s) {
    return int(s.trimmed().toLongLong());
}

// ---- text page ----

template <class D> void loadTextPage(D* d, const DV_VariableTextItem& it) {
    if (it.textMode == DV_VariableTextItem::TextLineBreak) {
        d->normal_text->setText(it.text);
        d->rb_typelinefeed->setChecked(true);
    } else if (it.textMode == DV_VariableTextItem::TextUserName) {
        d->normal_text->setText(it.text);
        d->rb_typeusername->setChecked(true);
    } else {
        // Its own slot puts "TEXT" in; the item's text comes after it.
        d->rb_typetext->setChecked(true);
        d->normal_text->setText(it.text);
    }
}

template <class D> void saveTextPage(const D* d, DV_VariableTextItem& it) {
    it.text = d->normal_text->text();
    it.textMode = d->rb_typelinefeed->isChecked() ? 1 : (d->rb_typeusername->isChecked() ? 2 : 0);
}

// ---- serial-number page (the counters; radix and reset stay with each dialog) ----

template <class D> void loadSerialCounters(D* d, const DV_VariableTextItem& it) {
    // An empty or non-numeric stored counter arrives as 0, which the spin box then clamps to its
    // own range.
    d->current_snnumber->setValue(itemNumber(it.currentValue));
    d->min_snnumber->setValue(itemNumber(it.startValue));
    d->max_snnumber->setValue(itemNumber(it.endValue));
    d->current_marknum->setValue(itemNumber(it.markCount));
    d->sn_stepnum->setValue(itemNumber(it.stepValue));
    d->per_marknum->setValue(itemNumber(it.marksPerValue));
}

template <class D> void loadSerialFill(D* d, const DV_VariableTextItem& it) {
    // -1 turns zero fill off. A value of 0 or below -1 leaves both the checkbox and the digit
    // count untouched.
    if (it.zeroFillDigits == -1) {
        d->cb_addzero->setChecked(false);
    } else if (it.zeroFillDigits > 0) {
        d->sn_bitcount->setValue(it.zeroFillDigits);
        d->cb_addzero->setChecked(true);
    }
    d->cb_autoloop->setChecked(it.autoLoop != 0);
    PW_VarTextPages::setFilterRows(d->tableWidget_filter, it.filterList);
}

template <class D> void saveSerialCounters(const D* d, DV_VariableTextItem& it) {
    it.currentValue = d->current_snnumber->text();
    it.startValue = d->min_snnumber->text();
    it.endValue = d->max_snnumber->text();
    it.markCount = d->current_marknum->text();
    it.stepValue = d->sn_stepnum->text();
    it.marksPerValue = d->per_marknum->text();
    // When marks per value is the text "0", the current mark count is forced to "0" too.
    if (it.marksPerValue == QLatin1String("0"))
        it.markCount = QStringLiteral("0");
}

// The shown value, fill and filters; the current value steps past filtered numbers.
template <class D> void saveSerialFill(const D* d, DV_VariableTextItem& it) {
    it.text = d->current_snnumber->text();
    // -1 is the value loadSerialFill reads back as fill off.
    it.zeroFillDigits = d->cb_addzero->isChecked() ? d->sn_bitcount->value() : -1;
    it.autoLoop = d->cb_autoloop->isChecked() ? 1 : 0;
    it.filterList = PW_VarTextPages::filterListOfRows(d->tableWidget_filter);
    // This reads it.currentValue and it.stepValue, so saveSerialCounters must run first or stale
    // values are stepped. it.text keeps the value before skipping.
    it.currentValue = PW_VarTextPages::skipFiltered(it.currentValue, it.stepValue, it.filterList);
}

// ---- date page ----

template <class D> void loadYearCodes(D* d, const QString& codes) {
    PW_VarTextPages::loadDateTable(d->listWidget_date, PW_VarTextPages::YearTable, codes);
    // The custom-year switch is shown as well, since year codes belong only to the year kind.
    d->cbCustomYear->show();
}

// The working code table the checked date kind edits, or none.
template <class D> QString* checkedDateCodes(D* d) {
    if (d->rdb_year_total->isChecked())
        return &d->yearCodes;
    if (d->rdb_month->isChecked())
        return &d->monthCodes;
    if (d->rdb_day->isChecked())
        return &d->dayCodes;
    if (d->rdb_week->isChecked())
        return &d->weekdayCodes;
    if (d->rdb_weekofyear->isChecked())
        return &d->weekOfYearCodes;
    return nullptr;
}

template <class D> void customYearToggled(D* d, bool on) {
    // When the switch is turned off, the list is only hidden. The working year table keeps its
    // codes.
    if (on)
        d->loadYearCodes(d->yearCodes);
    else
        d->listWidget_date->hide();
}

// Shows the code table (or the custom-year switch) of a newly chosen date kind.
template <class D> void dateKindChosen(D* d, QAbstractButton* button) {
    // The year kind shows its table only while the custom-year switch is on.
    if (button == d->rdb_year_total) {
        d->cbCustomYear->show();
        if (d->cbCustomYear->isChecked())
            d->loadYearCodes(d->yearCodes);
        else
            d->listWidget_date->hide();
    } else if (button == d->rdb_month || button == d->rdb_day || button == d->rdb_week ||
               button == d->rdb_weekofyear) {
        d->cbCustomYear->hide();
        if (button == d->rdb_month)
            d->loadMonthCodes(d->monthCodes);
        else if (button == d->rdb_day)
            d->loadDayCodes(d->dayCodes);
        else if (button == d->rdb_week)
            d->loadWeekdayCodes(d->weekdayCodes);
        else
            d->loadWeekOfYearCodes(d->weekOfYearCodes);
    } else if (button == d->rdb_year_simple || button == d->rdb_dayofyear || button == d->rdb_customdate) {
        d->cbCustomYear->hide();
        d->listWidget_date->hide();
    }
}

template <class D> void loadDatePage(D* d, QButtonGroup* dateGroup, const DV_VariableTextItem& it) {
    // subKind doubles as the button id in the group. An id with no button leaves the checked
    // button as it was.
    if (QAbstractButton* b = dateGroup->button(it.subKind))
        b->setChecked(true);
    // Only the loaded kind's working table is replaced by the item's; the other working tables
    // keep what they held.
    switch (it.subKind) {
    case 0:
        d->cbCustomYear->show();
        if (it.useYearCodes == 1) {
            d->yearCodes = it.yearCodes;
            // Blocked so that setChecked emits no toggled signal, because the table is loaded
            // explicitly on the next line.
            const QSignalBlocker block(d->cbCustomYear);
            d->cbCustomYear->setChecked(true);
            d->loadYearCodes(it.yearCodes);
        } else {
            d->cbCustomYear->setChecked(false);
            d->listWidget_date->hide();
        }
        break;
    case 2:
        d->cbCustomYear->hide();
        d->monthCodes = it.monthCodes;
        d->loadMonthCodes(it.monthCodes);
        break;
    case 3:
        d->cbCustomYear->hide();
        d->dayCodes = it.dayCodes;
        d->loadDayCodes(it.dayCodes);
        break;
    case 5:
        d->cbCustomYear->hide();
        d->weekdayCodes = it.weekdayCodes;
        d->loadWeekdayCodes(it.weekdayCodes);
        break;
    case 6:
        d->cbCustomYear->hide();
        d->weekOfYearCodes = it.weekOfYearCodes;
        d->loadWeekOfYearCodes(it.weekOfYearCodes);
        break;
    case 7:
        d->le_customdate->setText(it.dateFormat);
        // Custom date restores its format text and then falls through, hiding the switch and list
        // like the other kinds without a table.
        [[fallthrough]];
    default:
        d->cbCustomYear->hide();
        d->listWidget_date->hide();
        break;
    }
    // The offset unit and amount are restored whatever the kind.
    d->cb_dateoffset->setCurrentIndex(it.dateOffsetUnit);
    d->spinBox_dateoffset->setValue(it.dateOffset);
}

template <class D>
void saveDatePage(const D* d, const QButtonGroup* dateGroup, DV_VariableTextItem& it, const QDateTime& now) {
    // All five working tables are saved whatever the kind, so codes edited under another kind are
    // kept.
    it.yearCodes = d->yearCodes;
    it.monthCodes = d->monthCodes;
    it.dayCodes = d->dayCodes;
    it.weekdayCodes = d->weekdayCodes;
    it.weekOfYearCodes = d->weekOfYearCodes;
    // checkedId is -1 when no button is checked, and qMax turns that into kind 0.
    it.subKind = qMax(0, dateGroup->checkedId());
    it.useYearCodes = (it.subKind == 0 && d->cbCustomYear->isChecked()) ? 1 : 0;
    if (it.subKind == 7)
        it.dateFormat =
            d->le_customdate->text().isEmpty() ? d->le_customdate->placeholderText() : d->le_customdate->text();
    it.dateOffsetUnit = d->cb_dateoffset->currentIndex();
    it.dateOffset = d->spinBox_dateoffset->value();
    // The preview is what the next mark prints: codes looked up as marking looks them up.
    it.text = DV_MTextFields::datePart(it, now, false);
}

// ---- time page ----

template <class D> void hideTimeSlots(D* d) {
    for (QWidget* w : std::initializer_list<QWidget*>{d->listWidget_time, d->label_5, d->le_timesectionnum,
                                                      d->tb_addtimesection, d->tb_deltimesection})
        w->hide();
}

template <class D> void loadTimeSlots(D* d, const QString& slotText) {
    PW_VarTextPages::loadTimeSlots(d->listWidget_time, d->le_timesectionnum, slotText);
    for (QWidget* w : std::initializer_list<QWidget*>{d->label_5, d->le_timesectionnum, d->tb_addtimesection,
                                                      d->tb_deltimesection})
        w->show();
}

template <class D> void timeKindChosen(D* d, QButtonGroup* timeGroup, QAbstractButton* button) {
    // A button outside the group has id -1 and is ignored. Any other time kind hides the slot
    // widgets.
    if (button == d->rb_timesection)
        d->loadTimeSlots(d->timeSlots);
    else if (timeGroup->id(button) >= 0)
        hideTimeSlots(d);
}

template <class D> void loadTimePage(D* d, QButtonGroup* timeGroup, const DV_VariableTextItem& it) {
    if (QAbstractButton* b = timeGroup->button(it.subKind))
        b->setChecked(true);
    // Only kind 4 refreshes the working slot table. Other kinds leave the working slots as they
    // were.
    if (it.subKind == 4) {
        d->timeSlots = it.timeSlots;
        d->loadTimeSlots(it.timeSlots);
    } else {
        hideTimeSlots(d);
    }
    // The custom time format is stored as the combo index in text form.
    if (it.subKind == 6)
        d->cBox_customtime->setCurrentIndex(itemNumber(it.customTimeFormat));
}

// Stores the slot table too: the working table follows what was confirmed.
template <class D> void saveTimePage(D* d, const QButtonGroup* timeGroup, DV_VariableTextItem& it, const QDateTime& now) {
    it.subKind = qMax(0, timeGroup->checkedId());
    // For any other kind, it.timeSlots is left as the item had it.
    if (it.subKind == 4) {
        d->timeSlots = PW_VarTextPages::slotTextOfRows(d->listWidget_time);
        it.timeSlots = d->timeSlots;
    }
    if (it.subKind == 6)
        it.customTimeFormat = QString::number(d->cBox_customtime->currentIndex());
    it.text = DV_MTextFields::timePart(it, now, false);
}

// ---- file and random pages ----

// The file page's fields; the checks and the shown text stay with each dialog.
template <class D> void saveFileFields(const D* d, DV_VariableTextItem& it) {
    // These fields come from the file page's "_2" widgets. Unlike saveSerialCounters, a per-value
    // count of 0 does not reset the mark count here.
    it.currentValue = d->current_snnumber_2->text();
    it.startValue = d->min_snnumber_2->text();
    it.endValue = d->max_snnumber_2->text();
    it.markCount = d->current_marknum_2->text();
    it.marksPerValue = d->per_marknum_2->text();
    it.fileColumn = d->col_position->text();
    it.stepValue = d->sn_stepnum_2->text();
    it.autoLoop = d->cb_autorun->isChecked() ? 1 : 0;
    // These two are stored as the text "1" or "0", while autoLoop is stored as an int.
    it.globalDatabase = d->cb_globalDB->isChecked() ? "1" : "0";
    it.fillDigits = d->cb_fillbits->isChecked() ? "1" : "0";
}

template <class D> void loadRandomPage(D* d, const DV_VariableTextItem& it) {
    d->le_randomformat->setText(it.randomFormat);
    d->le_randomfilter->setText(it.randomFilter);
    // The random page shows the item's current text as its random string.
    d->le_randomstr->setText(it.text);
    d->sb_refreshtimes->setValue(it.randomRefreshCount);
    d->cbox_randomIndex->setCurrentIndex(it.randomRefreshUnit);
}

} // namespace PW_VarTextForms
