/*
 * Builds and runs the dialog for one time slot. setupUi creates two time edits, a text field and
 * OK/Cancel, and routes OK to validate instead of straight to accept. The caller fills the dialog
 * with setSlot, runs it, and after acceptance reads beginText, endText and value. Both time edits
 * display and return times in the form below.
 */
#include "ui/vartext/pw_settimevaluedialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimeEdit>

#include "engine/base/dv_debug.h"
#include "interaction/handler/nq_shellhooks.h"

namespace {
// HH is a two-digit 24-hour hour, so beginText gives text like "14:05:00", which setSlot's
// hh:mm:ss parsing reads back.
const char* const timeShown = "HH:mm:ss";
}

void Ui::PW_SetTimeValueDialog::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("PW_SetTimeValueDialog");
    dialog->resize(261, 115);
    dialog->setSizeGripEnabled(false);
    timeEdit_begin = new QTimeEdit(dialog);
    timeEdit_begin->setObjectName("timeEdit_begin");
    timeEdit_begin->setGeometry(10, 20, 91, 22);
    label = new QLabel(dialog);
    label->setObjectName("label");
    label->setGeometry(110, 20, 21, 22);
    timeEdit_end = new QTimeEdit(dialog);
    timeEdit_end->setObjectName("timeEdit_end");
    timeEdit_end->setGeometry(140, 20, 91, 22);
    leNewValue = new QLineEdit(dialog);
    leNewValue->setObjectName("leNewValue");
    leNewValue->setGeometry(10, 60, 108, 20);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setGeometry(130, 90, 121, 23);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    retranslateUi(dialog);
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
    // Only validate calls accept, so OK can be refused while the dialog stays open.
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(validate()));
    QMetaObject::connectSlotsByName(dialog);
}

void Ui::PW_SetTimeValueDialog::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(QCoreApplication::translate("PW_SetTimeValueDialog", "Block Settings"));
    label->setText(QCoreApplication::translate("PW_SetTimeValueDialog", "---"));
    leNewValue->setText(QString());
}

PW_SetTimeValueDialog::PW_SetTimeValueDialog(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setupUi(this);
    setModal(modal);
    // Strips the minimize, maximize and context-help buttons from the title bar.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    timeEdit_begin->setDisplayFormat(timeShown);
    timeEdit_end->setDisplayFormat(timeShown);
}

void PW_SetTimeValueDialog::setSlot(const QString& begin, const QString& end, const QString& text) {
    leNewValue->setText(text);
    // An unparsable string such as "25:00:00" gives an invalid QTime, which the checks below skip.
    const QTime b = QTime::fromString(begin, QStringLiteral("hh:mm:ss"));
    const QTime e = QTime::fromString(end, QStringLiteral("hh:mm:ss"));
    if (b.isValid())
        timeEdit_begin->setTime(b);
    if (e.isValid())
        timeEdit_end->setTime(e);
}

QString PW_SetTimeValueDialog::beginText() const {
    return timeEdit_begin->time().toString(timeShown);
}

QString PW_SetTimeValueDialog::endText() const {
    return timeEdit_end->time().toString(timeShown);
}

QString PW_SetTimeValueDialog::value() const {
    return leNewValue->text();
}

// This takes no part in the dialog and only logs its own name.
void PW_SetTimeValueDialog::setBlockList(DV_BlockList*) {
    DV_DEBUG::instance()->printDebug("PW_SetTimeValueDialog::setBlockList");
}

void PW_SetTimeValueDialog::validate() {
    // This is checked before the times, so when the text is empty a reversed slot gets no warning
    // either.
    if (leNewValue->text().isEmpty())
        return;
    // Equal times pass. A slot from 08:00:00 to 08:00:00 is accepted, and only a begin later than
    // the end is refused.
    if (timeEdit_begin->time() > timeEdit_end->time()) {
        QMessageBox box(QMessageBox::Warning, tr("time slot"), tr("The end time must be greater than the start time"),
                        QMessageBox::Ok, this);
        // After the warning the dialog stays open so the times can be corrected.
        NQ_DialogRunner::run(&box);
        return;
    }
    accept();
}

void PW_SetTimeValueDialog::cancel() {
    // Clearing the text first means value() reads empty after a cancel.
    leNewValue->clear();
    reject();
}

void PW_SetTimeValueDialog::languageChange() {
    retranslateUi(this);
}
