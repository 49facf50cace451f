/*
 * Builds, fills and checks a dialog that asks for a block name. setupUi lays out a label, a line
 * edit and OK/Cancel buttons, and sends OK to validate instead of straight to accept. Call
 * setBlockList before exec: it shows the active block's name, and without a list no name is
 * accepted. After exec, read the result with getBlockData, which carries only the typed name.
 */
#include "ui/dialogs/pw_blockdialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "engine/base/dv_debug.h"

void Ui::PW_BlockDialog::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("PW_BlockDialog"));
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(11, 11, 11, 11);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    lName = new QLabel(dialog);
    lName->setObjectName("lName");
    lName->setFrameShape(QFrame::NoFrame);
    row->addWidget(lName);
    row->addStretch(1);
    leName = new QLineEdit(dialog);
    leName->setObjectName("leName");
    row->addWidget(leName);
    vboxLayout->addLayout(row);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName("buttonBox");
    vboxLayout->addWidget(buttonBox);
    // OK calls validate, which accepts only a name that no listed block has; Cancel closes the
    // dialog at once.
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(validate()));
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
    retranslateUi(dialog);
}

void Ui::PW_BlockDialog::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(QCoreApplication::translate("PW_BlockDialog", "Block Settings"));
    lName->setText(QCoreApplication::translate("PW_BlockDialog", "Block Name:"));
    // Also clears any typed name, so a language change while the dialog is open empties the field.
    leName->setText(QString());
}

PW_BlockDialog::PW_BlockDialog(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

DV_BlockData PW_BlockDialog::getBlockData() {
    return DV_BlockData(leName->text(), DV_Vector(0.0, 0.0), false);
}

void PW_BlockDialog::setBlockList(DV_BlockList* list) {
    DV_DEBUG::instance()->printDebug("PW_BlockDialog::setBlockList");
    blockList = list;
    if (blockList && blockList->getActive())
        leName->setText(blockList->getActive()->getName());
}

void PW_BlockDialog::validate() {
    const QString name = leName->text();
    // An empty name keeps the dialog open and shows no message.
    if (name.isEmpty())
        return;
    // The warning is shown, and the dialog stays open, both when the name is already in the list
    // and when no list was set.
    if (!blockList || blockList->find(name)) {
        QMessageBox::warning(this, tr("Renaming Block"),
                             tr("Could not name block. A block named \"%1\" already exists.").arg(name),
                             QMessageBox::Ok);
        return;
    }
    accept();
}

void PW_BlockDialog::cancel() {
    leName->setText(QString());
    reject();
}

void PW_BlockDialog::languageChange() {
    retranslateUi(this);
}
