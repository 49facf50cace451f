/*
 * Builds and runs a small text-entry dialog. setupUi places a line edit, an OK/Cancel box and a
 * hidden red notice label, and the constructor connects OK to validate and Cancel to cancel.
 * validate compares the input length with requiredLength. On a mismatch it copies the notice text
 * into refusal, shows the label and restarts a single-shot timer whose timeout hides it again;
 * otherwise it clears refusal and accepts. cancel empties the input before rejecting, so a caller
 * that reads text() after a rejection gets an empty string.
 */
#include "ui/dialogs/pw_keyboardtextdialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

void Ui::PW_KeyboardTextDialog::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("PW_KeyboardTextDialog");
    // Every widget below is placed with absolute pixel geometry and no layout manager, so moving
    // or resizing one means adjusting the others by hand.
    dialog->resize(280, 87);
    dialog->setBaseSize(0, 0);
    dialog->setSizeGripEnabled(false);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setGeometry(110, 55, 156, 23);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    leNewValue = new QLineEdit(dialog);
    leNewValue->setObjectName("leNewValue");
    leNewValue->setGeometry(10, 15, 260, 28);
    // Made last, so the notice lies over the input while it shows.
    label = new QLabel(dialog);
    label->setObjectName("label");
    label->setGeometry(15, 10, 250, 26);
    label->setStyleSheet("color:red;");
    // Called last because retranslateUi writes into leNewValue and label, which must already
    // exist.
    retranslateUi(dialog);
}

void Ui::PW_KeyboardTextDialog::retranslateUi(QDialog* dialog) {
    auto tr = [](const char* s) { return QCoreApplication::translate("PW_KeyboardTextDialog", s); };
    dialog->setWindowTitle(tr("Block Settings"));
    leNewValue->setText(QString());
    // This label text doubles as the refusal notice; validate copies it, so lastRefusal returns
    // the text in the language active at the time.
    label->setText(tr("The length invalid, please check!"));
}

PW_KeyboardTextDialog::PW_KeyboardTextDialog(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setModal(modal);
    setupUi(this);
    // Applied after setupUi, on top of the flags passed to the constructor.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    // The standard button captions are replaced here and not in retranslateUi, so languageChange
    // leaves these two captions as they were.
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    // Hidden until the first refusal; isNoticeShown reports this visibility.
    label->hide();
    noticeTimer = new QTimer(this);
    noticeTimer->setSingleShot(true);
    // A coarse timer may end the notice up to 5 % early; the operator is promised 3 s.
    noticeTimer->setTimerType(Qt::PreciseTimer);
    connect(noticeTimer, &QTimer::timeout, this, &PW_KeyboardTextDialog::slotHideNotice);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PW_KeyboardTextDialog::validate);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &PW_KeyboardTextDialog::cancel);
    QMetaObject::connectSlotsByName(this);
}

QString PW_KeyboardTextDialog::text() const {
    return leNewValue->text();
}

void PW_KeyboardTextDialog::setText(const QString& t) {
    leNewValue->setText(t);
}

QPushButton* PW_KeyboardTextDialog::okButton() const {
    return buttonBox->button(QDialogButtonBox::Ok);
}

bool PW_KeyboardTextDialog::isNoticeShown() const {
    return !label->isHidden();
}

void PW_KeyboardTextDialog::validate() {
    // With requiredLength 8, "ABC123" (6 characters) is refused and "ABC12345" accepted; with -1
    // any input passes, even an empty one.
    if (requiredLength != -1 && leNewValue->text().length() != requiredLength) {
        refusal = label->text();
        label->show();
        // A second refusal within the three seconds shows the notice for three more.
        noticeTimer->start(noticeMs);
        // The dialog stays open because accept is never reached, and focus goes back to the input
        // so the operator can retype without a click.
        leNewValue->setFocus(Qt::OtherFocusReason);
        return;
    }
    refusal.clear();
    // The base accept is called by name because this class's own accept override routes back into
    // validate and would loop.
    QDialog::accept();
}

void PW_KeyboardTextDialog::cancel() {
    // Cleared before reject, so anything connected to rejected already sees the empty text.
    leNewValue->clear();
    reject();
}

void PW_KeyboardTextDialog::languageChange() {
    retranslateUi(this);
}

// Only hides the label; refusal keeps the last notice text until the next accepted OK.
void PW_KeyboardTextDialog::slotHideNotice() {
    label->hide();
}
