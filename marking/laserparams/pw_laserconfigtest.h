#pragma once
// The laser test dialog: fires the laser source for a set time at a typed frequency and power.
// It announces the start and end of an emission; its own openLaser/closeLaser slots send the
// sequences with the stored laser settings, a host may connect its own instead.

#include <QDialog>

#include "marking/laserparams/pw_laserconfigtest_ui.h"

class QTimer;

class PW_LaserConfigTest : public QDialog, public Ui::PW_LaserConfigTest {
    Q_OBJECT
public:
    PW_LaserConfigTest(QWidget* parent = nullptr, bool modal = false,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~PW_LaserConfigTest() override;

    bool isEmitting() const;
    QTimer* emissionTimer() const { return timer; }
    // Whole kilohertz of the frequency field (remainder dropped).
    double kilohertz() const;

public slots:
    virtual void languageChange();
    void on_tb_openlaser_clicked();
    void on_tb_closelaser_clicked();
    // The test sequences with the stored laser settings.
    void openLaser();
    void closeLaser();

    // Closing the dialog while the laser emits ends the emission first.
    void done(int result) override;

signals:
    void openLaserSignal(double freq, int power);
    void closeLaserSignal();

protected:
    // Hidden while emitting (without done()) ends the emission too.
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* timer = nullptr;
};
