#pragma once
// The two small dialogs of the serial-number page: one reset time of day, and the base and
// digit letters of a custom number system.

#include <QDialog>

class DV_BlockList;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QTimeEdit;
class QWidget;

namespace Ui {
class PW_SnnumberTimeDialog {
public:
    QDialogButtonBox* buttonBox = nullptr;
    QTimeEdit* timeEdit_reset = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class PW_CustomRadixDialog {
public:
    QDialogButtonBox* buttonBox = nullptr;
    QListWidget* listWidget = nullptr;
    QWidget* layoutWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QSpinBox* spinBox_reset = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_SnnumberTimeDialog : public QDialog, public Ui::PW_SnnumberTimeDialog {
    Q_OBJECT
public:
    PW_SnnumberTimeDialog(QWidget* parent = nullptr, bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());

    void setTimeText(const QString& text);
    QString timeText() const;

public slots:
    virtual void setBlockList(DV_BlockList* list);
    virtual void validate();
    virtual void cancel();
    virtual void languageChange();
};

class PW_CustomRadixDialog : public QDialog, public Ui::PW_CustomRadixDialog {
    Q_OBJECT
public:
    PW_CustomRadixDialog(QWidget* parent = nullptr, bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());

    // The base as decimal text and the digit table ("digit=letter" entries joined by "#").
    void setRadixData(const QString& base, const QString& table);
    QString radixText() const;
    // The table of the letters that differ from the default letters; it also becomes the
    // stored table.
    QString digitTable();
    // The letter of every digit of the list, in digit order.
    QStringList letters() const;

public slots:
    // Accepts only when every digit has a letter and no two digits share one: a number
    // written with a shared letter could not be read back.
    virtual void validate();
    virtual void cancel();
    virtual void languageChange();
    void on_spinBox_reset_valueChanged(int base);
    void onLetterListDoubleClicked(QListWidgetItem* row);

private:
    void fillList(int base);
    QString storedTable;
};
