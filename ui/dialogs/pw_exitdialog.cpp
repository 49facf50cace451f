/*
 * Runs the save-before-closing question. The constructor relabels the standard buttons, hides Save
 * All and sets the style's question icon. Every button click goes through clicked, which ends the
 * dialog with an Answer or rejects it. run lets a static hook answer in place of exec, and
 * setForce disables Cancel and turns reject into a no-op.
 */
#include "ui/dialogs/pw_exitdialog.h"

#include <QPushButton>
#include <QStyle>

#include "ui/dialogs/pw_exitdialog_ui.h"

PW_ExitDialog::PW_ExitDialog(QWidget* parent, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl), ui(new Ui::PW_ExitDialog) {
    setModal(modal);
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    ui->buttonBox->button(QDialogButtonBox::Save)->setText(tr("&Save"));
    ui->buttonBox->button(QDialogButtonBox::SaveAll)->setText(tr("&Save All"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    setShowSaveAll(false);
    // The icon is sized by the style's message-box metric, so it matches QMessageBox on the same
    // style.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    ui->l_icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    connect(ui->buttonBox, &QDialogButtonBox::clicked, this, &PW_ExitDialog::clicked);
}

PW_ExitDialog::~PW_ExitDialog() = default;

PW_ExitDialog::ExecHook& PW_ExitDialog::execHook() {
    // One hook is shared by every instance for the life of the program; it is empty until
    // assigned.
    static ExecHook hook;
    return hook;
}

int PW_ExitDialog::run() {
    // A hook that is set replaces exec entirely, and its return value is the answer.
    if (ExecHook& hook = execHook())
        return hook(this);
    return exec();
}

void PW_ExitDialog::setText(const QString& text) {
    ui->lQuestion->setText(text);
}

void PW_ExitDialog::setTitle(const QString& text) {
    setWindowTitle(text);
}

void PW_ExitDialog::setForce(bool force) {
    forced = force;
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setEnabled(!force);
}

void PW_ExitDialog::setShowSaveAll(bool show) {
    ui->buttonBox->button(QDialogButtonBox::SaveAll)->setVisible(show);
    ui->buttonBox->button(QDialogButtonBox::Close)->setText(show ? tr("Close All") : tr("Close"));
}

void PW_ExitDialog::slotSaveAll() {
    done(SaveAll);
}

void PW_ExitDialog::slotSave() {
    done(Save);
}

void PW_ExitDialog::clicked(QAbstractButton* button) {
    switch (ui->buttonBox->standardButton(button)) {
    case QDialogButtonBox::Save:
        slotSave();
        break;
    case QDialogButtonBox::SaveAll:
        slotSaveAll();
        break;
    case QDialogButtonBox::Close:
        done(Close);
        break;
    // Cancel lands here; while the dialog is forced, reject does nothing and the dialog stays
    // open.
    default:
        reject();
        break;
    }
}

void PW_ExitDialog::reject() {
    // Escape and the window's close button would otherwise cancel a forced question.
    if (!forced)
        QDialog::reject();
}

void PW_ExitDialog::languageChange() {
    ui->retranslateUi(this);
}
