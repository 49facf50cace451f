/*
 * Helpers shared by the variable text dialog and its UDI twin for filling and reading back page
 * controls. Date code tables and time slot lists turn between "#"-joined strings and list rows of
 * the form "key=code" or "begin-end=text". When the string is empty or has no entry for a key,
 * values come from the parameter file through DV_System. Serial filters are "*"-joined table rows.
 * ExtractBlock copies the extraction radio buttons and spin boxes to and from a
 * DV_VariableTextItem. Every dialog here runs through NQ_DialogRunner::run and counts only an
 * Accepted result.
 */
#include "ui/vartext/pw_vartextpages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTime>

#include "engine/base/dv_system.h"
#include "engine/text/dv_mtext_fields.h"
#include "engine/text/dv_variabletextitem.h"
#include "interaction/handler/nq_shellhooks.h"
#include "ui/common/pw_setvaluedialog.h"
#include "ui/vartext/pw_settimevaluedialog.h"

namespace {

// Indexed by DateTable value in loadDateTable, so the order must follow the enum: YearTable (0)
// reads "textDateOfYear" and WeekOfYearTable (4) reads "textDateOfWeekOfYear".
const char* const tableGroups[] = {"textDateOfYear", "textDateOfMonth", "textDateOfDay", "textDateOfWeek",
                                   "textDateOfWeekOfYear"};
// Parameter file group that loadTimeSlots reads when it is given an empty slot text.
const char* const slotGroup = "textDateOfTimeSection";
// Upper bound on the tries in skipFiltered. A step of "0", or a step that is not a number
// (toLongLong gives 0), would otherwise test the same value for ever.
const int maxFilterSteps = 10000;

// Passes an empty string as the default, so what comes back for a missing key depends on
// getLaserParam's handling of that default.
QString iniValue(const QString& group, const QString& key) {
    return DV_System::instance()->getLaserParam(group, key, QVariant(QString()));
}

// Sets WindowText in all three colour groups so the colour holds whether the label is enabled,
// disabled or in an inactive window.
void paintLabel(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

namespace PW_VarTextPages {

// Example: "Month1=A#Month2=B#Month1=C#x#a=b=c" gives (Month1,C),(Month2,B). "x" and "a=b=c" do
// not split into exactly two parts and are dropped. A key keeps the place where it first appeared.
QList<QPair<QString, QString>> readCodes(const QString& text) {
    QList<QPair<QString, QString>> out;
    if (text.isEmpty())
        return out;
    for (const QString& entry : text.split('#')) {
        const QStringList kv = entry.split('=');
        if (kv.size() != 2)
            continue;
        bool replaced = false;
        for (auto& p : out) {
            if (p.first == kv.at(0)) {
                p.second = kv.at(1);
                replaced = true;
            }
        }
        if (!replaced)
            out.append({kv.at(0), kv.at(1)});
    }
    return out;
}

// Years run from 2001 to 2050 (50 keys), months Month1–Month12 and days Day1–Day31.
QStringList tableKeys(DateTable table) {
    QStringList keys;
    switch (table) {
    case YearTable:
        for (int y = 2001; y <= 2050; ++y)
            keys << QString::number(y);
        break;
    case MonthTable:
        for (int m = 1; m <= 12; ++m)
            keys << QStringLiteral("Month%1").arg(m);
        break;
    case DayTable:
        for (int d = 1; d <= 31; ++d)
            keys << QStringLiteral("Day%1").arg(d);
        break;
    case WeekdayTable:
        // Gives Day01–Day07, so weekday keys differ from the DayTable keys Day1–Day9.
        for (int d = 1; d <= 7; ++d)
            keys << QStringLiteral("Day0%1").arg(d);
        break;
    case WeekOfYearTable:
        for (int w = 1; w <= 53; ++w)
            keys << QStringLiteral("Week%1").arg(w, 2, 10, QLatin1Char('0'));
        break;
    }
    return keys;
}

void loadDateTable(QListWidget* list, DateTable table, const QString& codes) {
    list->clear();
    const QList<QPair<QString, QString>> own = readCodes(codes);
    const QString group = QLatin1String(tableGroups[table]);
    const QStringList keys = tableKeys(table);
    for (int i = 0; i < keys.size(); ++i) {
        const QString& key = keys.at(i);
        QString code;
        bool found = false;
        for (const auto& p : own) {
            if (p.first == key) {
                code = p.second;
                found = true;
            }
        }
        // Keys with no entry in codes fall back to the table's group in the parameter file.
        if (!found)
            code = iniValue(group, key);
        list->insertItem(i, key + '=' + code);
    }
    list->show();
}

bool editDateCode(QWidget* parent, QListWidgetItem* row, QString* codes) {
    if (!row)
        return false;
    PW_SetValueDialog dlg(parent, false);
    // split always yields at least one part. A row without '=' opens the dialog empty and titled
    // with the whole row text.
    const QStringList parts = row->text().split('=');
    dlg.setWindowTitle(parts.at(0) + '=');
    if (parts.size() == 2)
        dlg.setValue(parts.at(1));
    if (NQ_DialogRunner::run(&dlg) != QDialog::Accepted)
        return false;
    const QString v = dlg.value();
    row->setText(parts.at(0) + '=' + v);
    const QString key = row->text().section('=', 0, 0);
    if (codes) {
        // Joins with '#' only between entries. Repeated edits of one key pile up in *codes, and
        // readCodes resolves them to the newest, because the last entry of a key wins.
        if (!codes->isEmpty())
            *codes += '#';
        *codes += key + '=' + v;
    }
    return true;
}

QString weekdayCode(const QDate& date) {
    // QDate::dayOfWeek gives 1 for Monday to 7 for Sunday, so a Wednesday gives "03". This is the
    // same two-digit suffix the weekday table keys carry.
    return date.isValid() ? QStringLiteral("0%1").arg(date.dayOfWeek()) : QString();
}

void loadTimeSlots(QListWidget* list, QLineEdit* count, const QString& slotText) {
    list->clear();
    if (!slotText.isEmpty()) {
        int position = 0;
        // Example: "0&08:00:00-12:00:00=AM" splits on '&', '=' and '-' and becomes the row
        // "08:00:00-12:00:00=AM". The leading number is dropped, rows keep text order, and
        // position advances only for well-formed entries.
        for (const QString& entry : slotText.split('#')) {
            const QStringList rowRest = entry.split('&');
            if (rowRest.size() != 2)
                continue;
            const QStringList rangeText = rowRest.at(1).split('=');
            if (rangeText.size() != 2)
                continue;
            const QStringList range = rangeText.at(0).split('-');
            if (range.size() != 2)
                continue;
            list->insertItem(position++, QStringLiteral("%1-%2=%3").arg(range.at(0), range.at(1), rangeText.at(1)));
        }
    } else {
        DV_System* sys = DV_System::instance();
        // From the file, each row is the stored key and value joined by '=', without the begin-end
        // parsing used above.
        for (const QString& key : sys->getLaserParamKeys(QLatin1String(slotGroup)))
            list->addItem(key + '=' + iniValue(QLatin1String(slotGroup), key));
    }
    list->show();
    if (count)
        count->setText(QString::number(list->count()));
}

// Numbers entries by row index, so a dropped row leaves a gap. A row whose text holds a second '='
// or '-' does not split into two parts and is left out.
QString slotTextOfRows(const QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        const QStringList rangeText = list->item(i)->text().split('=');
        if (rangeText.size() != 2)
            continue;
        const QStringList range = rangeText.at(0).split('-');
        if (range.size() != 2)
            continue;
        // arg(i) fills %1, then the three-string arg fills %2–%4. Row 0 "08:00:00-12:00:00=AM"
        // becomes "0&08:00:00-12:00:00=AM".
        entries << QStringLiteral("%1&%2-%3=%4").arg(i).arg(range.at(0), range.at(1), rangeText.at(1));
    }
    return entries.join('#');
}

bool addTimeSlot(QListWidget* list, QLineEdit* count) {
    PW_SetTimeValueDialog dlg(list, true);
    dlg.setWindowTitle(QStringLiteral("00:00:00-23:59:59="));
    dlg.setSlot(QStringLiteral("00:00:00"), QStringLiteral("23:59:59"), QStringLiteral("PM"));
    if (NQ_DialogRunner::run(&dlg) != QDialog::Accepted)
        return false;
    // Inserted at index 0, so every existing row moves down one and slotTextOfRows renumbers them
    // all.
    list->insertItem(0, QStringLiteral("%1-%2=%3").arg(dlg.beginText(), dlg.endText(), dlg.value()));
    if (count)
        count->setText(QString::number(list->count()));
    return true;
}

void removeTimeSlot(QListWidget* list, QLineEdit* count) {
    const int row = list->currentRow();
    // currentRow is -1 when nothing is selected. takeItem hands the item over, and the delete
    // frees it; the count is refreshed either way.
    if (row >= 0)
        delete list->takeItem(row);
    if (count)
        count->setText(QString::number(list->count()));
}

bool editTimeSlot(QListWidget* list, QListWidgetItem* row) {
    if (!row)
        return false;
    PW_SetTimeValueDialog dlg(list, true);
    const QStringList rangeText = row->text().split('=');
    dlg.setWindowTitle(rangeText.at(0) + '=');
    // The dialog is pre-filled only when the row has exactly one '=' and one '-'; otherwise it
    // opens on its own defaults.
    if (rangeText.size() == 2) {
        const QStringList range = rangeText.at(0).split('-');
        if (range.size() == 2)
            dlg.setSlot(range.at(0), range.at(1), rangeText.at(1));
    }
    if (NQ_DialogRunner::run(&dlg) != QDialog::Accepted)
        return false;
    row->setText(QStringLiteral("%1-%2=%3").arg(dlg.beginText(), dlg.endText(), dlg.value()));
    return true;
}

void addFilterRow(QTableWidget* table) {
    const int current = table->currentRow();
    // With 3 rows and row 1 current, the new row goes in at 2. With nothing current it is appended
    // at 3.
    const int at = current < 0 ? table->rowCount() : current + 1;
    table->insertRow(at);
    auto* cell = new QTableWidgetItem(QString());
    cell->setFlags(cell->flags() | Qt::ItemIsEditable);
    table->setItem(at, 0, cell);
}

void removeFilterRow(QTableWidget* table) {
    const int current = table->currentRow();
    if (current >= 0)
        table->removeRow(current);
}

QString filterListOfRows(const QTableWidget* table) {
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem* cell = table->item(r, 0);
        // A row without an item adds an empty text, giving "**". setFilterRows and skipFiltered
        // skip empty parts, so such rows vanish on reload.
        texts << (cell ? cell->text() : QString());
    }
    return texts.join('*');
}

void setFilterRows(QTableWidget* table, const QString& filterList) {
    // Clears all rows before refilling, so calling it twice does not double the list.
    table->setRowCount(0);
    for (const QString& entry : filterList.split('*', Qt::SkipEmptyParts)) {
        const int r = table->rowCount();
        table->insertRow(r);
        table->setItem(r, 0, new QTableWidgetItem(entry));
    }
}

// Example: current "0036", step "1", filters "3*7". "0036" holds "3", so the loop tries 37, 38 and
// 39, which all hold "3" or "7", then returns "40". Leading zeros are lost once a value is moved.
QString skipFiltered(const QString& currentValue, const QString& step, const QString& filterList) {
    const QStringList filters = filterList.split('*', Qt::SkipEmptyParts);
    auto hit = [&](const QString& s) {
        for (const QString& f : filters)
            if (s.contains(f))
                return true;
        return false;
    };
    // With no filters, hit is always false and the value comes back as passed, untrimmed.
    if (!hit(currentValue))
        return currentValue;
    const qint64 d = step.trimmed().toLongLong();
    qint64 v = currentValue.trimmed().toLongLong();
    for (int n = 0; n < maxFilterSteps; ++n) {
        v += d;
        if (!hit(QString::number(v)))
            return QString::number(v);
    }
    // Every value tried holds a filter: the value stands as it was.
    return currentValue;
}

void refreshRandom(QLineEdit* format, QLineEdit* filter, QLineEdit* out) {
    // An empty format field uses its placeholder text as the template.
    const QString tmpl = format->text().isEmpty() ? format->placeholderText() : format->text();
    out->setText(DV_System::instance()->randomText(tmpl, filter->text()));
}

void setRadioChecked(QAbstractButton* button, bool checked) {
    // Returns early when nothing changes, so the button's exclusive setting is never touched then.
    // When checking, exclusivity stays on and the siblings uncheck.
    if (button->isChecked() == checked)
        return;
    // The checked button of an exclusive set cannot be unchecked on its own.
    const bool exclusive = button->autoExclusive();
    if (!checked)
        button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(exclusive);
}

void ExtractBlock::setActive(bool on) const {
    // Null members are skipped. The enable check box is not in the list, so it stays usable to
    // switch extraction back on.
    for (QWidget* w : std::initializer_list<QWidget*>{keep, remove, left, right, middle, leftLength, rightLength,
                                                      middlePosition, middleLength})
        if (w)
            w->setEnabled(on);
    for (QLabel* l : labels)
        paintLabel(l, on ? QColor(Qt::black) : QColor(Qt::gray));
}

void ExtractBlock::greyLabels() const {
    // Colours only; the enabled state of the controls is left as it is.
    for (QLabel* l : labels)
        paintLabel(l, QColor(Qt::gray));
}

// Side codes are 0 left, 1 right, 2 middle; mode codes are 0 keep, 1 remove. The position is
// written only for middle. Left or right leaves the item's previous position, and with no side or
// mode checked those fields keep their old values.
void ExtractBlock::save(DV_VariableTextItem& item) const {
    item.extractEnabled = enable->isChecked() ? 1 : 0;
    if (left->isChecked()) {
        item.extractSide = 0;
        item.extractLength = leftLength->value();
    } else if (right->isChecked()) {
        item.extractSide = 1;
        item.extractLength = rightLength->value();
    } else if (middle->isChecked()) {
        item.extractSide = 2;
        item.extractLength = middleLength->value();
        item.extractPosition = middlePosition->value();
    }
    if (keep->isChecked())
        item.extractMode = 0;
    else if (remove->isChecked())
        item.extractMode = 1;
}

void ExtractBlock::load(const DV_VariableTextItem& item) const {
    enable->setChecked(false);
    // When extraction is off, the radio buttons and spin boxes keep whatever values they already
    // showed.
    if (item.extractEnabled == 0)
        return;
    enable->setChecked(true);
    if (item.extractMode == 0)
        keep->setChecked(true);
    else if (item.extractMode == 1)
        remove->setChecked(true);
    switch (item.extractSide) {
    case 0:
        left->setChecked(true);
        leftLength->setValue(item.extractLength);
        break;
    case 1:
        right->setChecked(true);
        rightLength->setValue(item.extractLength);
        break;
    case 2:
        middle->setChecked(true);
        middleLength->setValue(item.extractLength);
        middlePosition->setValue(item.extractPosition);
        break;
    // An unknown side code leaves the side buttons and lengths untouched.
    default:
        break;
    }
}

QString formatCell(const QString& cell, int decimals) {
    return DV_MTextFields::formatCell(cell, decimals);
}

QString chooseFile(const QString& title, const QStringList& filters) {
    QFileDialog dlg(nullptr, title);
    dlg.setModal(true);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(filters);
    // QStringList::value(0) returns an empty string on an empty list instead of indexing out of
    // range.
    dlg.selectNameFilter(filters.value(0));
    if (NQ_DialogRunner::run(&dlg) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dlg.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void warn(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // Only waits for the box to close; the result is ignored.
    NQ_DialogRunner::run(&box);
}

} // namespace PW_VarTextPages
