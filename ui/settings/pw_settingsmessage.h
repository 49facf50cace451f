#pragma once
// Message boxes of the settings dialogs: built by hand, buttons relabelled "Confirm" and
// "Cancel", optionally with the drawer window type, and run through the dialog runner so
// that tests can answer them.

#include <QMessageBox>

namespace PW_SettingsMessage {

// Runs the box modally and returns the standard button it ended with. A box whose only
// button is Ok returns Ok however it was closed.
int run(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok, bool drawer = true,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace PW_SettingsMessage
