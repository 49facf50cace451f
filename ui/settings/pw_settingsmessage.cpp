/*
 * Builds a QMessageBox on the stack and relabels its Ok and Cancel buttons. It optionally adds the
 * drawer window flag, sets a default button and runs the box through the dialog runner. The result
 * is then reduced to either Ok or Cancel.
 */
#include "ui/settings/pw_settingsmessage.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include "interaction/handler/nq_shellhooks.h"

namespace PW_SettingsMessage {

int run(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, bool drawer, QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, title, text, buttons, parent);
    if (drawer)
        box.setWindowFlags(box.windowFlags() | Qt::Drawer);
    // button() is null for a button that isn't in the box, so only the buttons present are
    // relabelled.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(QCoreApplication::translate("PW_SettingsMessage", "Confirm"));
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
        cancel->setText(QCoreApplication::translate("PW_SettingsMessage", "Cancel"));
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const int result = NQ_DialogRunner::run(&box);
    // A box with Ok as its only button reports Ok however it was closed, even by the window's
    // close button.
    if (buttons == QMessageBox::Ok)
        return QMessageBox::Ok;
    // exec() gives the standard button; a closed box with Cancel gives Cancel.
    if (result == QMessageBox::Ok || result == QDialog::Accepted)
        return QMessageBox::Ok;
    // Everything else, including Cancel, Escape and closing the window, counts as Cancel.
    return QMessageBox::Cancel;
}

} // namespace PW_SettingsMessage
