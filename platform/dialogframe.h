#pragma once
// The frame of the program's settings dialogs: no help, minimise or maximise buttons, and the
// accept and cancel buttons named as everywhere else in the program. Header only: the widget
// layers use it without linking anything more.

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

inline void vxSettingsDialogFrame(QDialog* dialog, QDialogButtonBox* buttons) {
    dialog->setWindowFlags(dialog->windowFlags() & ~(Qt::WindowContextHelpButtonHint |
                                                     Qt::WindowMinimizeButtonHint |
                                                     Qt::WindowMaximizeButtonHint));
    if (!buttons)
        return;
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
        ok->setText(QCoreApplication::translate("VX_SettingsDialog", "Confirm"));
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setText(QCoreApplication::translate("VX_SettingsDialog", "Cancel"));
}
