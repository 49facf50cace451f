#pragma once
// Page operations the variable text dialog and its UDI twin share: they act on controls of the
// same names in either form, so each takes the controls it works on.

#include <QList>
#include <QString>
#include <QStringList>

class DV_VariableTextItem;
class QAbstractButton;
class QCheckBox;
class QDate;
class QDateTime;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace PW_VarTextPages {

// The five date code tables, in the order of their date kinds.
enum DateTable { YearTable = 0, MonthTable, DayTable, WeekdayTable, WeekOfYearTable };

// Reads a "#"-joined key=code text into pairs, entries of another form skipped; the last
// entry of a key wins.
QList<QPair<QString, QString>> readCodes(const QString& text);
// The keys of a table in list order.
QStringList tableKeys(DateTable table);
// Fills list with one row "key=code" per key of the table: the code from codes, else from the
// table's group of the parameter file (empty when absent).
void loadDateTable(QListWidget* list, DateTable table, const QString& codes);
// Edits the code of row in a value entry dialog titled "key="; after an accepted entry the
// row becomes key=value and "key=value" is appended to *codes (joined with "#"). False when
// cancelled.
bool editDateCode(QWidget* parent, QListWidgetItem* row, QString* codes);

// The weekday code "01" (Monday) to "07" (Sunday) of a date.
QString weekdayCode(const QDate& date);

// Fills list from a slot text ("n&begin-end=text" entries), or from the parameter file's slot
// group when the text is empty; count shows the number of rows.
void loadTimeSlots(QListWidget* list, QLineEdit* count, const QString& slotText);
// The slot text of the rows: "row&begin-end=text" entries of the rows that have that form,
// numbered by their position.
QString slotTextOfRows(const QListWidget* list);
// Adds a slot at the top through the time slot dialog; false when cancelled.
bool addTimeSlot(QListWidget* list, QLineEdit* count);
void removeTimeSlot(QListWidget* list, QLineEdit* count);
bool editTimeSlot(QListWidget* list, QListWidgetItem* row);

// Filter rows of a serial number: the row below the current one (or at the end), removal of
// the current row, and the "*"-joined texts.
void addFilterRow(QTableWidget* table);
void removeFilterRow(QTableWidget* table);
QString filterListOfRows(const QTableWidget* table);
void setFilterRows(QTableWidget* table, const QString& filterList);
// currentValue moved past the values whose decimal text holds a filter entry (at most 10000
// steps of step).
QString skipFiltered(const QString& currentValue, const QString& step, const QString& filterList);

// A new random string for the random page: the template of format (its placeholder when
// empty) and the filter as typed.
void refreshRandom(QLineEdit* format, QLineEdit* filter, QLineEdit* out);

// A radio button set or cleared even when it is the checked one of its exclusive set.
void setRadioChecked(QAbstractButton* button, bool checked);

// The extraction block of a network, serial-port, keyboard or hook page.
struct ExtractBlock {
    QCheckBox* enable = nullptr;
    QRadioButton* keep = nullptr;
    QRadioButton* remove = nullptr;
    QRadioButton* left = nullptr;
    QRadioButton* right = nullptr;
    QRadioButton* middle = nullptr;
    QSpinBox* leftLength = nullptr;
    QSpinBox* rightLength = nullptr;
    QSpinBox* middlePosition = nullptr;
    QSpinBox* middleLength = nullptr;
    QList<QLabel*> labels; // "len" and "pos": black when enabled, grey when not

    // Enables the nine input controls and colours the labels.
    void setActive(bool on) const;
    void greyLabels() const;
    void save(DV_VariableTextItem& item) const;
    // Unchecks the box, then checks it again with the item's settings when extraction is on;
    // the box's toggled slot runs as when the operator clicks.
    void load(const DV_VariableTextItem& item) const;
};

// The cell of a numeric text written with decimals digits after the point (engine rule).
QString formatCell(const QString& cell, int decimals);

// A modal file chooser without parent, one existing file, run through the dialog runner.
// Empty when cancelled.
QString chooseFile(const QString& title, const QStringList& filters);

// A warning box with one OK button, run through the dialog runner.
void warn(QWidget* parent, const QString& title, const QString& text);

} // namespace PW_VarTextPages
