#pragma once
// The laser source settings dialog: which laser source is connected, the settings of each kind,
// the power calibration table and the laser-alarm switches ("dazivezurparam.ini" groups
// "laserconfig", "fiberconfig", "co2config", "yagconfig" and "mnlconfig"). Nothing is stored
// before the dialog is accepted, except by the reset; the YAG PA switch and the laser test act
// on the board at once.

#include <QDialog>

#include "marking/laserparams/pw_dlglaserconfig_ui.h"

class QAbstractButton;
class QButtonGroup;
struct DW_LaserTestSettings;

class PW_DlgLaserConfig : public QDialog, public Ui::PW_DlgLaserConfig {
    Q_OBJECT
public:
    PW_DlgLaserConfig(QWidget* parent = nullptr, bool modal = true,
                      Qt::WindowFlags flags = Qt::WindowFlags());

    // Loads every control from the machine ini; run before each showing.
    void init();
    void prepare() { init(); }

    // The factory power calibration table, entries for 0 %, 10 %, ... 100 %.
    static const double factoryPowerTable[powerCount];

    // Index of the first "Actual power%" field that holds no percentage (0..100), else -1.
    int invalidPowerField() const;
    QButtonGroup* typeGroup() const { return typeButtons; }

public slots:
    // Stores the controls; false, with nothing stored, while a power field is invalid.
    virtual bool updateData();
    virtual void languageChange();

    void accept() override;

    void onTextTypeButtonClicked(QAbstractButton* button);
    void on_toolButton_reset_clicked();
    void on_checkBox_enablemopa_fiber_toggled(bool checked);
    void on_cb_openpahigh_yag_toggled(bool checked);
    void on_cb_plusereverse_co2_toggled(bool checked);
    void on_cb_fpulseable_yag_toggled(bool checked);
    void on_cb_fpulsedelay_yag_valueChanged(int value);
    void on_spinBox_maxpwm_fiber_valueChanged(int value);
    void on_spinBox_minpwm_fiber_valueChanged(int value);
    void on_spinBox_maxpwm_co2_valueChanged(double value);
    void on_spinBox_minpwm_co2_valueChanged(double value);
    void on_spinBox_maxpwm_yag_valueChanged(double value);
    void on_spinBox_minpwm_yag_valueChanged(double value);

    // Laser test with the settings on screen, before they are stored.
    void on_pb_lasertest_clicked();
    void openLaser(double frequency, int power);
    void closeLaser();

private:
    void buildGroups();
    // Widens the ranges the linked controls narrow, then re-applies the links.
    void resetRanges();
    void applyCoupling();
    void setFiberPwm(int maximum, int minimum);
    void loadFiber();
    void loadCo2();
    void loadYag();
    void loadAnalog();
    void storeFiber();
    void storeCo2();
    void storeYag();
    void storeAnalog();
    // The checked type radio: 0 fiber .. 4 SPI, -1 none.
    int checkedType() const;
    // The laser test's settings taken from the controls on screen.
    DW_LaserTestSettings testSettings() const;

    QButtonGroup* typeButtons = nullptr;
    QButtonGroup* powerModeButtons = nullptr;
    QButtonGroup* qswitchButtons = nullptr;
};
