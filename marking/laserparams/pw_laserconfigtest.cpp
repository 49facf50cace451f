#include "marking/laserparams/pw_laserconfigtest.h"

#include <QHideEvent>
#include <QTimer>

#include "marking/lasercore/dw_laserdevice.h"
#include "marking/laserparams/dw_lasertestlist.h"
#include "marking/laserparams/pw_lasermessages.h"

PW_LaserConfigTest::PW_LaserConfigTest(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setupUi(this);
    setModal(modal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    tb_openlaser->setVisible(true);
    tb_closelaser->setVisible(false);
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &PW_LaserConfigTest::on_tb_closelaser_clicked);
}

bool PW_LaserConfigTest::isEmitting() const {
    return timer->isActive();
}

double PW_LaserConfigTest::kilohertz() const {
    return static_cast<double>(sb_freq->value() / 1000);
}

void PW_LaserConfigTest::languageChange() {
    retranslateUi(this);
}

PW_LaserConfigTest::~PW_LaserConfigTest() {
    // Destroyed while emitting (its owner went away): the source must not keep firing.
    if (timer->isActive())
        on_tb_closelaser_clicked();
}

void PW_LaserConfigTest::on_tb_openlaser_clicked() {
    if (!PW_LaserMessages::safetyDoorClosed(this))
        return;
    tb_openlaser->setVisible(false);
    tb_closelaser->setVisible(true);
    emit openLaserSignal(kilohertz(), sb_power->value());
    timer->setSingleShot(true);
    timer->start(sb_opentime->value());
}

void PW_LaserConfigTest::on_tb_closelaser_clicked() {
    // The button and the timer share this path, so one emission ends exactly once.
    if (!timer->isActive() && tb_openlaser->isVisibleTo(this))
        return;
    tb_openlaser->setVisible(true);
    tb_closelaser->setVisible(false);
    timer->stop();
    emit closeLaserSignal();
}

void PW_LaserConfigTest::openLaser() {
    PW_LaserMessages::runOpen(this, DW_LaserTestSettings::fromIni(), kilohertz(), sb_power->value());
}

void PW_LaserConfigTest::closeLaser() {
    PW_LaserMessages::runClose(DW_LaserTestSettings::fromIni());
}

void PW_LaserConfigTest::done(int result) {
    // A dialog closed while emitting would leave the source firing.
    if (timer->isActive())
        on_tb_closelaser_clicked();
    QDialog::done(result);
}

void PW_LaserConfigTest::hideEvent(QHideEvent* event) {
    // Hidden without done() (by its owner or the window system) ends the emission as well.
    if (timer->isActive() && !event->spontaneous())
        on_tb_closelaser_clicked();
    QDialog::hideEvent(event);
}
