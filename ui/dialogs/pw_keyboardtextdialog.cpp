#include "ui/dialogs/pw_keyboardtextdialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

PW_KeyboardTextDialog::PW_KeyboardTextDialog(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setModal(modal);
    setObjectName("PW_KeyboardTextDialog");
    edit = new QLineEdit(this);
    edit->setObjectName("le_text");
    ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName("pb_ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(edit);
    lay->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &PW_KeyboardTextDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString PW_KeyboardTextDialog::text() const {
    return edit->text();
}
void PW_KeyboardTextDialog::setText(const QString& t) {
    edit->setText(t);
}

void PW_KeyboardTextDialog::accept() {
    if (requiredLength >= 0 && edit->text().length() != requiredLength) {
        refusal = tr("The length invalid, please check!");
        // Not modal over the dialog: a waiting evaluation keeps spinning the event loop.
        auto* box = new QMessageBox(QMessageBox::Information, tr("Notice"), refusal, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->button(QMessageBox::Ok)->setText(tr("Confirm"));
        box->open();
        edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    refusal.clear();
    QDialog::accept();
}
