/*
 * Builds a one-line entry dialog in code. setupUi lays out a label, a line edit beside a
 * stretching spacer, and an OK/Cancel box. The constructor then renames the buttons and removes
 * the minimize, maximize and help hints. OK runs validate, which accepts; Cancel runs reject
 * directly. Callers fill the entry with setValue and read value afterwards.
 */
#include "ui/common/pw_setvaluedialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

void Ui::PW_SetValueDialog::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("PW_SetValueDialog");
    dialog->resize(253, 92);
    dialog->setBaseSize(0, 0);
    dialog->setSizeGripEnabled(false);
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName("vboxLayout");
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(11, 11, 11, 11);
    label = new QLabel(dialog);
    label->setObjectName("label");
    vboxLayout->addWidget(label);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName("hboxLayout");
    hboxLayout->setSpacing(6);
    leNewValue = new QLineEdit(dialog);
    leNewValue->setObjectName("leNewValue");
    hboxLayout->addWidget(leNewValue, 2);
    spacer = new QSpacerItem(29, 21, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout->addItem(spacer);
    // Index 1 is the spacer. With the edit's stretch of 2 it takes one third of the spare width,
    // and the edit takes two thirds.
    hboxLayout->setStretch(1, 1);
    vboxLayout->addLayout(hboxLayout);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    vboxLayout->addWidget(buttonBox);

    retranslateUi(dialog);
    // String-based connections are checked only at run time, so validate must remain a slot of the
    // dialog.
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(validate()));
    QMetaObject::connectSlotsByName(dialog);
}

void Ui::PW_SetValueDialog::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(QCoreApplication::translate("PW_SetValueDialog", "Enter text:"));
    // Clears label and entry, so languageChange also erases a value given with setValue.
    label->setText(QString());
    leNewValue->setText(QString());
}

PW_SetValueDialog::PW_SetValueDialog(QWidget* parent, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setModal(modal);
    setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
}

void PW_SetValueDialog::setValue(const QString& text) {
    leNewValue->setText(text);
    // qMin keeps the selection within the text: "abc" selects 3 characters, a 150-character text
    // selects 100.
    leNewValue->setSelection(0, qMin(100, text.size()));
}

QString PW_SetValueDialog::value() const {
    return leNewValue->text();
}

void PW_SetValueDialog::validate() {
    QDialog::accept();
}

void PW_SetValueDialog::cancel() {
    leNewValue->clear();
    reject();
}

void PW_SetValueDialog::languageChange() {
    retranslateUi(this);
}
