#pragma once
// The window in which the operator types or scans a value: the keyboard part of a variable
// text waits on it before a mark. A required length (-1: any) refuses other lengths with a red
// notice over the input for three seconds; the window stays open meanwhile.

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace Ui {
class PW_KeyboardTextDialog {
public:
    QDialogButtonBox* buttonBox = nullptr;
    QLineEdit* leNewValue = nullptr;
    QLabel* label = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_KeyboardTextDialog : public QDialog, public Ui::PW_KeyboardTextDialog {
    Q_OBJECT
public:
    PW_KeyboardTextDialog(QWidget* parent = nullptr, bool modal = true,
                          Qt::WindowFlags flags = Qt::WindowFlags());

    // How long a refusal stays on show.
    static constexpr int noticeMs = 3000;

    QString text() const;
    void setText(const QString& text);
    // Characters the input must have to be accepted; -1 accepts any input, the empty one too.
    int requiredLength = -1;
    void setRequiredLength(int length) { requiredLength = length; }
    int getRequiredLength() const { return requiredLength; }
    QPushButton* okButton() const;
    QLineEdit* input() const { return leNewValue; }
    bool isNoticeShown() const;
    // The notice of the last refused input (empty when the last OK was accepted).
    QString lastRefusal() const { return refusal; }

public slots:
    // OK: refuses an input of the wrong length with the notice, else accepts.
    virtual void validate();
    // Cancel: empties the input, then rejects.
    virtual void cancel();
    virtual void languageChange();
    void slotHideNotice();
    // Accepting from outside goes through the same check as OK.
    void accept() override { validate(); }

private:
    QString refusal;
    QTimer* noticeTimer = nullptr;
};
