/*
 * Dialog with one check box that mirrors the laser parameter serialnetport/commandparseenable; it
 * is read when the dialog is built and written only on OK.
 */
#include "comm/ui/pw_commandparsedialog.h"

#include "platform/dialogframe.h"

#include <QPushButton>

#include "engine/base/dv_system.h"

PW_CommandParseDialog::PW_CommandParseDialog(QWidget* parent, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f) {
    setModal(modal);
    setupUi(this);
    vxSettingsDialogFrame(this, buttonBox);
    cb_enable->setChecked(DV_System::instance()->getLaserParam("serialnetport", "commandparseenable") == "1");
}

void PW_CommandParseDialog::validate() {
    accept();
    // Written after accept() has closed the dialog, then synced through DV_System.
    DV_System::instance()->setLaserParam("serialnetport", "commandparseenable",
                                         cb_enable->isChecked() ? "1" : "0");
    DV_System::instance()->sync();
}

void PW_CommandParseDialog::cancel() {
    reject();
}

void PW_CommandParseDialog::languageChange() {
    retranslateUi(this);
}
