/*
 * Shared message boxes and the open and close test sequences for the laser dialogs. ask and warn
 * build modal boxes and hand them to NQ_DialogRunner::run instead of executing them directly.
 * runOpen checks the safety door, then the board connection, then builds and sends the open list,
 * stopping with a warning at the first refusal. runClose checks only the connection and sends the
 * close list without any message.
 */
#include "marking/laserparams/pw_lasermessages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "engine/base/dv_debug.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/lasercore/dw_laserdevice.h"
#include "marking/laserparams/dw_lasertestlist.h"

namespace PW_LaserMessages {

bool ask(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    // Only a click on this button yields true; Cancel, Escape or closing the box all give false.
    QPushButton* confirm = box.addButton(QMessageBox::tr("Confirm"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::tr("Cancel"), QMessageBox::RejectRole);
    NQ_DialogRunner::run(&box);
    return box.clickedButton() == confirm;
}

void warn(QWidget* parent, const QString& text) {
    // The text is logged before the box is shown, so a warning is recorded however it is answered.
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "laser settings: %s", qPrintable(text));
    QMessageBox box(QMessageBox::Warning, QMessageBox::tr("Notice"), text, QMessageBox::NoButton, parent);
    box.addButton(QMessageBox::tr("Confirm"), QMessageBox::AcceptRole);
    NQ_DialogRunner::run(&box);
}

bool safetyDoorClosed(QWidget* parent) {
    DW_LaserDeviceInterface* device = DW_LaserDeviceInterface::installed();
    // With no installed device the door counts as closed, so this check only blocks when a device
    // reports the door open.
    if (!device || device->inputIO_safedoor())
        return true;
    warn(parent, QMessageBox::tr("The safety door is open: close it before the laser is switched on."));
    return false;
}

bool runOpen(QWidget* parent, const DW_LaserTestSettings& settings, double kilohertz, int power) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "PW_LaserConfigTest::openLaser");
    if (!safetyDoorClosed(parent))
        return false;
    if (!DW_LaserTestList::deviceConnected()) {
        warn(parent, DW_ControlcardManager::noCardMessage());
        return false;
    }
    DW_LaserList list;
    QString reason;
    // buildOpen fills both list and reason; on failure the reason it gives is shown to the user.
    if (!DW_LaserTestList::buildOpen(settings, DW_LaserTestList::deviceFamily(), kilohertz, power, list, &reason)) {
        warn(parent, reason);
        return false;
    }
    return DW_LaserTestList::send(list);
}

bool runClose(const DW_LaserTestSettings& settings) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "PW_LaserConfigTest::closeLaser");
    // No warning here, unlike runOpen, so this path needs no parent widget.
    if (!DW_LaserTestList::deviceConnected())
        return false;
    return DW_LaserTestList::send(DW_LaserTestList::buildClose(settings, DW_LaserTestList::deviceFamily()));
}

} // namespace PW_LaserMessages
