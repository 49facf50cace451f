#pragma once
// What every tool-option bar shares: one light-blue row of labelled inputs named like the
// form they stand for, texts translated in the bar's own context, numbers shown the way the
// bars show them, and the settings the bars keep.

#include <QString>
#include <QVariant>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace PW_OptionBarKit {

// Names the bar after its context unless it has a name, gives it the bar look and one row.
QHBoxLayout* makeRow(QWidget* bar, const char* context);
QLabel* addLabel(QWidget* bar, const char* name);
QLineEdit* addLineEdit(QWidget* bar, const char* name);
QSpinBox* addSpinBox(QWidget* bar, const char* name, int minimum, int maximum);
QComboBox* addComboBox(QWidget* bar, const char* name, int items);
QCheckBox* addCheckBox(QWidget* bar, const char* name);
QToolButton* addToolButton(QWidget* bar, const char* name);
QRadioButton* addRadioButton(QWidget* bar, const char* name);
QFrame* addSeparator(QWidget* bar, const char* name);

QString barText(const char* context, const char* text);
// A number as the bars show it: 'g' with six significant digits.
QString number(double value);
// The value of a typed expression ("pi" known); ok false when it does not evaluate.
double evaluate(const QString& text, bool* ok);

QString readText(const char* group, const char* key, const QString& def);
int readNum(const char* group, const char* key, int def);
void writeEntry(const char* group, const char* key, const QVariant& value);

// The refused-tool line of a bar, at the errors level of the debug log.
void wrongType(const char* text);
// Sets a check state without firing anything when it is already so.
void setChecked(QAbstractButton* button, bool on);

} // namespace PW_OptionBarKit
