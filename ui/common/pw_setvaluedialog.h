#pragma once
// The one-line entry dialog of the program: a title, an optional current value, and the text
// the operator typed when the dialog was confirmed. It checks nothing; each caller decides
// what an empty or unsuitable value means.

#include <QDialog>

class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpacerItem;
class QVBoxLayout;

namespace Ui {
class PW_SetValueDialog {
public:
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* label = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLineEdit* leNewValue = nullptr;
    QSpacerItem* spacer = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_SetValueDialog : public QDialog, public Ui::PW_SetValueDialog {
    Q_OBJECT
public:
    PW_SetValueDialog(QWidget* parent = nullptr, bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());

    // Puts text into the entry and selects its first 100 characters, so typing replaces them.
    void setValue(const QString& text);
    QString value() const;

public slots:
    // OK: accepts whatever was typed, the empty text too.
    void validate();
    // Empties the entry, then rejects. The Cancel button and the close button run reject,
    // which keeps the entry's text.
    void cancel();

protected slots:
    virtual void languageChange();
};
