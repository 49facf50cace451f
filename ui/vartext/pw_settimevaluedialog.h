#pragma once
// One time slot of a time part: a begin, an end and the text the part prints between them.
// OK refuses an empty text silently and a begin later than the end with a warning.

#include <QDialog>

class DV_BlockList;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTimeEdit;

namespace Ui {
class PW_SetTimeValueDialog {
public:
    QTimeEdit* timeEdit_begin = nullptr;
    QLabel* label = nullptr;
    QTimeEdit* timeEdit_end = nullptr;
    QLineEdit* leNewValue = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_SetTimeValueDialog : public QDialog, public Ui::PW_SetTimeValueDialog {
    Q_OBJECT
public:
    PW_SetTimeValueDialog(QWidget* parent = nullptr, bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());

    // Times that do not read as "hh:mm:ss" leave their time edit as it is.
    void setSlot(const QString& begin, const QString& end, const QString& text);
    QString beginText() const;
    QString endText() const;
    QString value() const;

public slots:
    virtual void setBlockList(DV_BlockList* list);
    virtual void validate();
    virtual void cancel();
    virtual void languageChange();
};
