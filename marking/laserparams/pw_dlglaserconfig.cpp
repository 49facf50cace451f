/*
 * Loads the laser source settings dialog from the laser parameter store, keeps linked controls
 * consistent while the user edits, and writes the controls back. init widens the ranges the links
 * narrow, picks the type radio and page, and runs one load method per laser kind. updateData
 * checks the power table, then stores the calibration, the alarm flags and only the chosen kind's
 * group before syncing. The min/max spin box pairs, the first-pulse boxes and the inversion box
 * are tied by slots that connectSlotsByName wires from object names, and load, reset and MOPA code
 * also call those slots directly, because an unchanged value emits no signal. The laser test takes
 * its settings from the controls on screen, not from the store.
 */
#include "marking/laserparams/pw_dlglaserconfig.h"

#include <QButtonGroup>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/laserparams/dw_lasertestlist.h"
#include "marking/laserparams/pw_laserconfigtest.h"
#include "marking/laserparams/pw_lasermessages.h"

// Written to the calibration and shown in the Actual power% fields by the reset; entry i belongs
// to the default power 10 * i percent, so the 0 % row gets 10 and the 100 % row gets 95.
const double PW_DlgLaserConfig::factoryPowerTable[PW_DlgLaserConfig::powerCount] = {10, 15, 20, 30, 40, 50,
                                                                                    60, 70, 80, 90, 95};

namespace {

QString dlcGet(const char* group, const char* key, const QVariant& def = QVariant()) {
    return DV_System::instance()->getLaserParam(QLatin1String(group), QLatin1String(key), def);
}

// Writes one key as text; updateData and the reset call DV_System::sync after their writes.
void dlcSet(const char* group, const char* key, const QString& value) {
    DV_System::instance()->setLaserParam(QLatin1String(group), QLatin1String(key), value);
}

// Flags are stored as "1" or "0", the texts the load methods test for.
void dlcSetFlag(const char* group, const char* key, bool on) {
    dlcSet(group, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

// Up to six significant digits with no trailing zeros: 0.001 becomes "0.001" and 25 becomes "25".
// Used for the double spin boxes and the calibration entries.
QString dlcDecimal(double v) {
    return QString::number(v, 'g', 6);
}

// Sets a check box without emitting toggled, so its on_..._toggled slot does not run; the earlier
// blocking state is restored rather than forced off, so a box a caller had already blocked stays
// blocked.
void dlcCheckBlocked(QAbstractButton* box, bool on) {
    const bool old = box->blockSignals(true);
    box->setChecked(on);
    box->blockSignals(old);
}

// Ranges of the controls whose limits the linked controls move.
constexpr int dlcFiberLow = 1;
constexpr int dlcFiberHigh = 99999;
// The CO2 limits are doubles because the CO2 PWM boxes are QDoubleSpinBox, and std::max and
// std::min need both arguments of one type.
constexpr double dlcCo2Low = 0;
constexpr double dlcCo2High = 100;
// The YAG maximum has a higher floor (30) than the YAG minimum (0.01); these match the ranges the
// form gives those two boxes.
constexpr double dlcYagMaxLow = 30;
constexpr double dlcYagMinLow = 0.01;
constexpr double dlcYagHigh = 200;
// Floor and ceiling of the Q-switch delay box; its maximum is then lowered to one below the
// first-pulse delay.
constexpr int dlcDelayLow = 1;
constexpr int dlcDelayHigh = 999;

} // namespace

PW_DlgLaserConfig::PW_DlgLaserConfig(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    // Builds every widget and wires the on_..._ slots by object name; buildGroups must come after
    // it, because it groups widgets that setupUi creates.
    setupUi(this);
    setModal(modal);
    // Clears the context-help, minimize and maximize title-bar hints and keeps every other flag
    // passed in.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    buildGroups();
    // The form starts with the inversion on: the first-pulse box follows it.
    on_cb_plusereverse_co2_toggled(cb_plusereverse_co2->isChecked());
    init();
}

// The guard turns the call from init into a no-op after the constructor's call, so no second set
// of groups or connections is made.
void PW_DlgLaserConfig::buildGroups() {
    if (typeButtons)
        return;
    typeButtons = new QButtonGroup(this);
    typeButtons->setExclusive(true);
    int id = 0;
    // Ids 0 to 4 follow the order of the stacked pages, so an id is both the page index and the
    // stored activelasertype value.
    for (QRadioButton* r : {rb_fiber, rb_co2, rb_yag, rb_moniliang, rb_spi})
        typeButtons->addButton(r, id++);
    // Connected by hand because this slot's name does not follow the on_<object>_<signal> pattern
    // that connectSlotsByName looks for.
    connect(typeButtons, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PW_DlgLaserConfig::onTextTypeButtonClicked);
    // Ids 0 and 1 are the powercontrolmode values that loadYag and storeYag use.
    powerModeButtons = new QButtonGroup(this);
    powerModeButtons->addButton(rb_modepower_yag, 0);
    powerModeButtons->addButton(rb_modepluse_yag, 1);
    // A QButtonGroup is exclusive by default, so the three Q-switch check boxes act as one choice;
    // ids 1 to 3 match the stored qswitchmode texts.
    qswitchButtons = new QButtonGroup(this);
    qswitchButtons->addButton(cb_qswitchsyncopen, 1);
    qswitchButtons->addButton(cb_qswitchfinishopen, 2);
    qswitchButtons->addButton(cb_qswitchdelayopen, 3);
}

void PW_DlgLaserConfig::languageChange() {
    retranslateUi(this);
}

// QButtonGroup::checkedId gives -1 when no radio is checked, which init allows when the stored
// type is not one of "0" to "4".
int PW_DlgLaserConfig::checkedType() const {
    return typeButtons->checkedId();
}

// ---- loading ----

void PW_DlgLaserConfig::resetRanges() {
    // The links only ever narrow these ranges, so without this reset a value a previous showing
    // capped, such as a fiber minimum capped at 79, would clamp a stored 150 down to 79.
    spinBox_maxpwm_fiber->setRange(dlcFiberLow, dlcFiberHigh);
    spinBox_minpwm_fiber->setRange(dlcFiberLow, dlcFiberHigh);
    spinBox_opendelay_fiber->setRange(0, 99999);
    spinBox_modelay_fiber->setRange(1, 99999);
    spinBox_sleep_fiber->setRange(1, 99999);
    spinBox_maxpwm_co2->setRange(dlcCo2Low, dlcCo2High);
    spinBox_minpwm_co2->setRange(dlcCo2Low, dlcCo2High);
    spinBox_maxpwm_yag->setRange(dlcYagMaxLow, dlcYagHigh);
    spinBox_minpwm_yag->setRange(dlcYagMinLow, dlcYagHigh);
    // Widened to 999, past the form's 39; loadYag then caps it at the loaded first-pulse delay
    // minus one before it sets the stored delay.
    spinBox_qswitchdelay->setRange(dlcDelayLow, dlcDelayHigh);
}

// Calls every link slot with the current values, because setting a value equal to the present one
// emits no valueChanged and would leave its link unapplied.
void PW_DlgLaserConfig::applyCoupling() {
    on_spinBox_maxpwm_fiber_valueChanged(spinBox_maxpwm_fiber->value());
    on_spinBox_minpwm_fiber_valueChanged(spinBox_minpwm_fiber->value());
    on_spinBox_maxpwm_co2_valueChanged(spinBox_maxpwm_co2->value());
    on_spinBox_minpwm_co2_valueChanged(spinBox_minpwm_co2->value());
    on_spinBox_maxpwm_yag_valueChanged(spinBox_maxpwm_yag->value());
    on_spinBox_minpwm_yag_valueChanged(spinBox_minpwm_yag->value());
    on_cb_fpulsedelay_yag_valueChanged(cb_fpulsedelay_yag->value());
}

void PW_DlgLaserConfig::init() {
    buildGroups();
    rb_modepower_yag->setChecked(true);
    // Sync-open stays checked when loadYag finds no stored mode "1" to "3".
    cb_qswitchsyncopen->setChecked(true);
    stackedWidget->setCurrentIndex(0);
    // Stored values must not be clamped by limits left from the last showing.
    resetRanges();

    const QString type = dlcGet("laserconfig", "activelasertype");
    const int page = type.toInt();
    // toInt of missing or non-numeric text is 0, so such a type shows the fiber page; out-of-range
    // numbers such as 7 also fall back to page 0.
    stackedWidget->setCurrentIndex(page >= 0 && page <= 4 ? page : 0);
    QAbstractButton* radio = nullptr;
    // A radio is picked only for the exact texts "0" to "4": "02" shows page 2 but leaves every
    // radio unchecked.
    if (type == "0" || type == "1" || type == "2" || type == "3" || type == "4")
        radio = typeButtons->button(page);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while every radio is set, which also allows the state where none is checked.
    typeButtons->setExclusive(false);
    for (QAbstractButton* b : typeButtons->buttons())
        b->setChecked(b == radio);
    typeButtons->setExclusive(true);

    cb_msgalert->setChecked(dlcGet("laserconfig", "enablemsgalert") == "1");
    cb_ioalert->setChecked(dlcGet("laserconfig", "enableioalert") == "1");
    for (int i = 0; i < powerCount; ++i)
        actualPower[i]->setText(dlcDecimal(DV_System::instance()->getPowerCalibration(i)));

    // All four kinds that have settings are loaded whichever type is active, so every page shows
    // stored values when the radio is switched.
    loadFiber();
    loadCo2();
    loadYag();
    loadAnalog();
}

void PW_DlgLaserConfig::loadFiber() {
    // setValue clamps to the box range: missing text reads as 0 and becomes 1. The maximum's
    // valueChanged then caps the minimum box at maximum - 1.
    spinBox_maxpwm_fiber->setValue(dlcGet("fiberconfig", "maxpwm").toInt());
    // Loaded after the maximum, so stored values of 80 and 90 give a minimum of 79.
    spinBox_minpwm_fiber->setValue(dlcGet("fiberconfig", "minpwm").toInt());
    spinBox_opendelay_fiber->setValue(dlcGet("fiberconfig", "opendelay").toInt());
    spinBox_modelay_fiber->setValue(dlcGet("fiberconfig", "modelay").toInt());
    spinBox_sleep_fiber->setValue(dlcGet("fiberconfig", "sleeptime").toInt());
    checkBox_enablemo_fiber->setChecked(dlcGet("fiberconfig", "enablemo") == "1");
    cb_16bitpower->setChecked(dlcGet("fiberconfig", "enable16bitpower") == "1");
    // Loading never asks the MOPA question.
    dlcCheckBlocked(checkBox_enablemopa_fiber, dlcGet("fiberconfig", "enablemopa") == "1");
    // Called directly because a value equal to the previous one emits no valueChanged.
    on_spinBox_maxpwm_fiber_valueChanged(spinBox_maxpwm_fiber->value());
    on_spinBox_minpwm_fiber_valueChanged(spinBox_minpwm_fiber->value());
}

void PW_DlgLaserConfig::loadCo2() {
    const QString pwm = dlcGet("co2config", "pwmoutputenable");
    const QString maxpwm = dlcGet("co2config", "maxpwm");
    const QString minpwm = dlcGet("co2config", "minpwm");
    const QString ionize = dlcGet("co2config", "preionizeenable");
    const QString freq = dlcGet("co2config", "pulsefrequency");
    const QString width = dlcGet("co2config", "pulsewidth");
    const QString first = dlcGet("co2config", "fpulsecontrolenable");
    const QString fpower = dlcGet("co2config", "fpower");
    const QString addpower = dlcGet("co2config", "addpower");
    // Only this key passes a default. Flags below count as on for any text other than "0", and
    // numbers that are missing or unreadable read as 0 before the box clamps them.
    const QString reverse = dlcGet("co2config", "plusereverse", "0");
    cb_pwmenable_co2->setChecked(pwm != "0");
    spinBox_maxpwm_co2->setValue(maxpwm.toDouble());
    spinBox_minpwm_co2->setValue(minpwm.toDouble());
    cb_ionizeenable_co2->setChecked(ionize != "0");
    spinBox_pulsefreq_co2->setValue(freq.toInt());
    spinBox_pulsewidth_co2->setValue(width.toInt());
    cb_fpulseable_co2->setChecked(first != "0");
    spinBox_fpower_co2->setValue(fpower.toInt());
    spinBox_addpower_co2->setValue(addpower.toInt());
    // Set after the first-pulse box: when inversion is on, its toggled slot unchecks first-pulse,
    // so stored fpulsecontrolenable "1" together with plusereverse "1" loads unchecked.
    cb_plusereverse_co2->setChecked(reverse != "0");
    on_spinBox_maxpwm_co2_valueChanged(spinBox_maxpwm_co2->value());
    on_spinBox_minpwm_co2_valueChanged(spinBox_minpwm_co2->value());
    // The inversion rule holds whether or not the box changed state while loading.
    on_cb_plusereverse_co2_toggled(cb_plusereverse_co2->isChecked());
}

void PW_DlgLaserConfig::loadYag() {
    cb_pwmenable_yag->setChecked(dlcGet("yagconfig", "pwmoutputenable") != "0");
    // Defaults of 80 for the maximum and 1 for the minimum apply when the key is absent.
    spinBox_maxpwm_yag->setValue(dlcGet("yagconfig", "maxpwm", 80).toDouble());
    spinBox_minpwm_yag->setValue(dlcGet("yagconfig", "minpwm", 1).toDouble());
    cb_plusereverse_yag->setChecked(dlcGet("yagconfig", "plusereverse") != "0");
    // Loading sends nothing to the laser.
    dlcCheckBlocked(cb_openpahigh_yag, dlcGet("yagconfig", "openpahigh", "1") != "0");
    on_spinBox_maxpwm_yag_valueChanged(spinBox_maxpwm_yag->value());
    on_spinBox_minpwm_yag_valueChanged(spinBox_minpwm_yag->value());

    cb_fpulseable_yag->setChecked(dlcGet("yagconfig", "fpulsecontrolenable") != "0");
    // Truncated toward zero, so a stored "40.7" gives 40; missing text gives 0, which the box's
    // range of 1 to 999 raises to 1.
    cb_fpulsedelay_yag->setValue(static_cast<int>(std::trunc(dlcGet("yagconfig", "fpulsedelay").toDouble())));
    // Applied before the Q-switch delay is loaded, so that value meets the cap of fpulsedelay - 1:
    // a delay of 40 caps it at 39.
    on_cb_fpulsedelay_yag_valueChanged(cb_fpulsedelay_yag->value());
    const QString mode = dlcGet("yagconfig", "qswitchmode");
    // Only mode 3 loads a delay; modes 1 and 2 leave the delay box at its current value, and
    // storeYag writes "0" for them anyway.
    if (mode == "1") {
        cb_qswitchsyncopen->setChecked(true);
    } else if (mode == "2") {
        cb_qswitchfinishopen->setChecked(true);
    } else if (mode == "3") {
        cb_qswitchdelayopen->setChecked(true);
        spinBox_qswitchdelay->setValue(
            static_cast<int>(std::trunc(dlcGet("yagconfig", "qswitchdelay").toDouble())));
    }
    // Only "0" selects power mode; missing or other text selects pulse-width mode.
    if (dlcGet("yagconfig", "powercontrolmode") == "0")
        rb_modepower_yag->setChecked(true);
    else
        rb_modepluse_yag->setChecked(true);
    // Called directly so the Q-switch controls are enabled or greyed out even when the box kept
    // its state.
    on_cb_fpulseable_yag_toggled(cb_fpulseable_yag->isChecked());
}

void PW_DlgLaserConfig::loadAnalog() {
    // Missing flags default to "1" and so load checked; numbers use the per-key defaults and clamp
    // to the form's ranges, so a stored maxpwm of 150 shows as 99.
    auto flag = [](const char* key) { return dlcGet("mnlconfig", key, "1") != "0"; };
    auto number = [](const char* key, const char* def) { return dlcGet("mnlconfig", key, def).toInt(); };
    cb_pwmenable_mnl->setChecked(flag("pwmoutputenable"));
    sb_maxpwm_mnl->setValue(number("maxpwm", "80"));
    sb_minpwm_mnl->setValue(number("minpwm", "20"));
    cb_pulsepwmdr_mnl->setChecked(flag("pulsepwmdrenable"));
    cb_fpulseable_mnl->setChecked(flag("fpulsecontrolenable"));
    sb_fpulsedelay_mnl->setValue(number("fpulsedelay", "20"));
    cb_slowchangeenable_mnl->setChecked(flag("slowchangeenable"));
    cb_dac1_mnl->setChecked(flag("dac1enable"));
    sb_maxvol1_mnl->setValue(number("dac1maxpvol", "10000"));
    sb_minvol1_mnl->setValue(number("dac1minpvol", "0"));
    cb_dac2_mnl->setChecked(flag("dac2enable"));
    sb_maxvol2_mnl->setValue(number("dac2maxpvol", "10000"));
    sb_minvol2_mnl->setValue(number("dac2minpvol", "0"));
}

// ---- storing ----

int PW_DlgLaserConfig::invalidPowerField() const {
    for (int i = 0; i < powerCount; ++i) {
        bool ok = false;
        // Surrounding spaces are trimmed; empty text and text such as "50%" fail the conversion.
        const double v = actualPower[i]->text().trimmed().toDouble(&ok);
        // Non-finite results are rejected as well; 0 and 100 themselves are accepted.
        if (!ok || !std::isfinite(v) || v < 0 || v > 100)
            return i;
    }
    // -1 when all eleven fields hold a value from 0 to 100.
    return -1;
}

void PW_DlgLaserConfig::accept() {
    // accept itself stores nothing; it only refuses to close while a field is invalid.
    const int bad = invalidPowerField();
    if (bad >= 0) {
        // A typing error must not become a zero calibration entry.
        PW_LaserMessages::warn(this,
                               tr("The actual power for %1% must be a number from 0 to 100.").arg(10 * bad));
        // Index 3 is the 30 % field: the message names 10 * index, and the field gets focus with
        // its text selected for retyping.
        actualPower[bad]->setFocus();
        actualPower[bad]->selectAll();
        return;
    }
    QDialog::accept();
}

bool PW_DlgLaserConfig::updateData() {
    // Checked before any write, so an invalid field leaves the store untouched.
    const int bad = invalidPowerField();
    if (bad >= 0) {
        DV_DEBUG::instance()->print(
            DV_DEBUG::D_ERROR,
            "PW_DlgLaserConfig::updateData: power field %d is not a percentage, nothing stored", 10 * bad);
        return false;
    }
    DV_System* sys = DV_System::instance();
    // Collects the calibration results; placing stored after the call keeps && from skipping later
    // entries once one has failed.
    bool stored = true;
    for (int i = 0; i < powerCount; ++i)
        stored = sys->setPowerCalibration(i, actualPower[i]->text().trimmed().toDouble()) && stored;
    dlcSetFlag("laserconfig", "enablemsgalert", cb_msgalert->isChecked());
    dlcSetFlag("laserconfig", "enableioalert", cb_ioalert->isChecked());

    // With no type checked, no kind is stored and activelasertype keeps its old value; SPI (4)
    // writes the type only, having no group of its own.
    const int type = checkedType();
    if (type >= 0) {
        dlcSet("laserconfig", "activelasertype", QString::number(type));
        switch (type) {
        case 0:
            storeFiber();
            break;
        case 1:
            storeCo2();
            break;
        case 2:
            storeYag();
            break;
        case 3:
            storeAnalog();
            break;
        default:
            break;
        }
    }
    // sync is evaluated first, so the file is written even when a calibration entry failed; either
    // failure gives false.
    if (!sys->sync() || !stored) {
        DV_DEBUG::instance()->print(
            DV_DEBUG::D_ERROR, "PW_DlgLaserConfig::updateData: the laser settings did not reach the file");
        return false;
    }
    return true;
}

void PW_DlgLaserConfig::storeFiber() {
    // Integers go out as plain decimal text and flags as "1" or "0", the forms loadFiber reads
    // back.
    dlcSet("fiberconfig", "maxpwm", QString::number(spinBox_maxpwm_fiber->value()));
    dlcSet("fiberconfig", "minpwm", QString::number(spinBox_minpwm_fiber->value()));
    dlcSet("fiberconfig", "opendelay", QString::number(spinBox_opendelay_fiber->value()));
    dlcSet("fiberconfig", "modelay", QString::number(spinBox_modelay_fiber->value()));
    dlcSet("fiberconfig", "sleeptime", QString::number(spinBox_sleep_fiber->value()));
    dlcSetFlag("fiberconfig", "enablemo", checkBox_enablemo_fiber->isChecked());
    dlcSetFlag("fiberconfig", "enablemopa", checkBox_enablemopa_fiber->isChecked());
    dlcSetFlag("fiberconfig", "enable16bitpower", cb_16bitpower->isChecked());
}

void PW_DlgLaserConfig::storeCo2() {
    dlcSetFlag("co2config", "pwmoutputenable", cb_pwmenable_co2->isChecked());
    // dlcDecimal keeps fractional PWM values such as 0.001, which an integer conversion would
    // lose.
    dlcSet("co2config", "maxpwm", dlcDecimal(spinBox_maxpwm_co2->value()));
    dlcSet("co2config", "minpwm", dlcDecimal(spinBox_minpwm_co2->value()));
    dlcSetFlag("co2config", "preionizeenable", cb_ionizeenable_co2->isChecked());
    dlcSet("co2config", "pulsefrequency", QString::number(spinBox_pulsefreq_co2->value()));
    dlcSet("co2config", "pulsewidth", QString::number(spinBox_pulsewidth_co2->value()));
    dlcSetFlag("co2config", "fpulsecontrolenable", cb_fpulseable_co2->isChecked());
    dlcSet("co2config", "fpower", QString::number(spinBox_fpower_co2->value()));
    dlcSet("co2config", "addpower", QString::number(spinBox_addpower_co2->value()));
    dlcSetFlag("co2config", "plusereverse", cb_plusereverse_co2->isChecked());
}

void PW_DlgLaserConfig::storeYag() {
    dlcSetFlag("yagconfig", "pwmoutputenable", cb_pwmenable_yag->isChecked());
    dlcSet("yagconfig", "maxpwm", dlcDecimal(spinBox_maxpwm_yag->value()));
    dlcSet("yagconfig", "minpwm", dlcDecimal(spinBox_minpwm_yag->value()));
    dlcSetFlag("yagconfig", "plusereverse", cb_plusereverse_yag->isChecked());
    dlcSetFlag("yagconfig", "openpahigh", cb_openpahigh_yag->isChecked());
    dlcSetFlag("yagconfig", "fpulsecontrolenable", cb_fpulseable_yag->isChecked());
    dlcSet("yagconfig", "fpulsedelay", QString::number(cb_fpulsedelay_yag->value()));
    // Checked in the same order as testSettings: finish-open, then delay-open, otherwise
    // sync-open. The delay is stored only for mode 3 and is "0" for the others.
    if (cb_qswitchfinishopen->isChecked()) {
        dlcSet("yagconfig", "qswitchmode", "2");
        dlcSet("yagconfig", "qswitchdelay", "0");
    } else if (cb_qswitchdelayopen->isChecked()) {
        dlcSet("yagconfig", "qswitchmode", "3");
        dlcSet("yagconfig", "qswitchdelay", QString::number(spinBox_qswitchdelay->value()));
    } else {
        dlcSet("yagconfig", "qswitchmode", "1");
        dlcSet("yagconfig", "qswitchdelay", "0");
    }
    // Pulse-width mode is stored as "1".
    dlcSet("yagconfig", "powercontrolmode", rb_modepower_yag->isChecked() ? "0" : "1");
}

void PW_DlgLaserConfig::storeAnalog() {
    // Writes the same keys and forms that loadAnalog reads, so a store followed by a load gives
    // back the same screen.
    dlcSetFlag("mnlconfig", "pwmoutputenable", cb_pwmenable_mnl->isChecked());
    dlcSet("mnlconfig", "maxpwm", QString::number(sb_maxpwm_mnl->value()));
    dlcSet("mnlconfig", "minpwm", QString::number(sb_minpwm_mnl->value()));
    dlcSetFlag("mnlconfig", "pulsepwmdrenable", cb_pulsepwmdr_mnl->isChecked());
    dlcSetFlag("mnlconfig", "fpulsecontrolenable", cb_fpulseable_mnl->isChecked());
    dlcSet("mnlconfig", "fpulsedelay", QString::number(sb_fpulsedelay_mnl->value()));
    dlcSetFlag("mnlconfig", "slowchangeenable", cb_slowchangeenable_mnl->isChecked());
    dlcSetFlag("mnlconfig", "dac1enable", cb_dac1_mnl->isChecked());
    dlcSet("mnlconfig", "dac1maxpvol", QString::number(sb_maxvol1_mnl->value()));
    dlcSet("mnlconfig", "dac1minpvol", QString::number(sb_minvol1_mnl->value()));
    dlcSetFlag("mnlconfig", "dac2enable", cb_dac2_mnl->isChecked());
    dlcSet("mnlconfig", "dac2maxpvol", QString::number(sb_maxvol2_mnl->value()));
    dlcSet("mnlconfig", "dac2minpvol", QString::number(sb_minvol2_mnl->value()));
}

// ---- reset ----

void PW_DlgLaserConfig::setFiberPwm(int maximum, int minimum) {
    // Ranges are widened first so neither setValue is clamped by limits an earlier pair left;
    // after 80/20 the minimum box is capped at 79 and the maximum box is floored at 21.
    spinBox_maxpwm_fiber->setRange(dlcFiberLow, dlcFiberHigh);
    spinBox_minpwm_fiber->setRange(dlcFiberLow, dlcFiberHigh);
    // The maximum is set first so its valueChanged moves the minimum's cap before the minimum is
    // set.
    spinBox_maxpwm_fiber->setValue(maximum);
    spinBox_minpwm_fiber->setValue(minimum);
    // Called directly for a pair equal to the values already shown, which emits no valueChanged.
    on_spinBox_maxpwm_fiber_valueChanged(spinBox_maxpwm_fiber->value());
    on_spinBox_minpwm_fiber_valueChanged(spinBox_minpwm_fiber->value());
}

void PW_DlgLaserConfig::on_toolButton_reset_clicked() {
    // Declining the question changes nothing, neither on screen nor in the store.
    if (!PW_LaserMessages::ask(this, tr("Notice"), tr("Are you sure to reset all parameters?")))
        return;
    DV_System* sys = DV_System::instance();
    // The calibration and the fiber and alarm keys go to the store at once, not on accept.
    for (int i = 0; i < powerCount; ++i) {
        sys->setPowerCalibration(i, factoryPowerTable[i]);
        actualPower[i]->setText(dlcDecimal(factoryPowerTable[i]));
    }
    dlcSet("laserconfig", "enablemsgalert", "0");
    dlcSet("laserconfig", "enableioalert", "0");
    cb_msgalert->setChecked(false);
    cb_ioalert->setChecked(false);

    dlcSet("fiberconfig", "maxpwm", "80");
    dlcSet("fiberconfig", "minpwm", "20");
    dlcSet("fiberconfig", "opendelay", "0");
    dlcSet("fiberconfig", "modelay", "8");
    dlcSet("fiberconfig", "sleeptime", "20");
    dlcSet("fiberconfig", "enablemo", "0");
    dlcSet("fiberconfig", "enablemopa", "0");
    // Synced here, so these keys stay reset even if the dialog is then cancelled.
    sys->sync();
    resetRanges();
    // The on-screen pair follows the MOPA box as it now stands, 2000/1 when checked and 80/20
    // otherwise; the box itself is not changed.
    if (checkBox_enablemopa_fiber->isChecked())
        setFiberPwm(2000, 1);
    else
        setFiberPwm(80, 20);
    spinBox_opendelay_fiber->setValue(0);
    spinBox_modelay_fiber->setValue(8);
    spinBox_sleep_fiber->setValue(20);
    checkBox_enablemo_fiber->setChecked(false);
    // Reset on screen only; its key is written when the dialog is accepted with fiber chosen.
    cb_16bitpower->setChecked(false);

    // The other kinds only on screen: stored when accepted with that kind chosen.
    cb_pwmenable_co2->setChecked(true);
    // Cleared before the first-pulse box is checked, because the inversion slot unchecks and
    // disables first-pulse while inversion is on.
    cb_plusereverse_co2->setChecked(false);
    spinBox_maxpwm_co2->setValue(25);
    // 0.001 fits because the minimum box shows three decimals.
    spinBox_minpwm_co2->setValue(0.001);
    cb_ionizeenable_co2->setChecked(true);
    spinBox_pulsefreq_co2->setValue(5);
    spinBox_pulsewidth_co2->setValue(1);
    cb_fpulseable_co2->setChecked(true);
    spinBox_fpower_co2->setValue(10);
    spinBox_addpower_co2->setValue(10);

    cb_pwmenable_yag->setChecked(true);
    cb_plusereverse_yag->setChecked(true);
    cb_openpahigh_yag->setChecked(true); // sends the PA level when it changes
    spinBox_maxpwm_yag->setValue(80);
    spinBox_minpwm_yag->setValue(1);
    cb_fpulseable_yag->setChecked(true);
    // Set before the Q-switch delay, so its link caps that delay at 39 first; the 10 set next lies
    // below the cap.
    cb_fpulsedelay_yag->setValue(40);
    cb_qswitchsyncopen->setChecked(true);
    spinBox_qswitchdelay->setValue(10);
    rb_modepower_yag->setChecked(true);

    cb_pwmenable_mnl->setChecked(false);
    sb_maxpwm_mnl->setValue(80);
    sb_minpwm_mnl->setValue(20);
    cb_pulsepwmdr_mnl->setChecked(false);
    cb_fpulseable_mnl->setChecked(false);
    sb_fpulsedelay_mnl->setValue(20);
    cb_slowchangeenable_mnl->setChecked(false);
    cb_dac1_mnl->setChecked(false);
    sb_maxvol1_mnl->setValue(10000);
    sb_minvol1_mnl->setValue(0);
    cb_dac2_mnl->setChecked(false);
    sb_maxvol2_mnl->setValue(10000);
    sb_minvol2_mnl->setValue(0);
    // Re-applies every min/max link and the first-pulse delay cap for values that did not change,
    // then the enable rules of the two first-pulse boxes.
    applyCoupling();
    on_cb_fpulseable_yag_toggled(cb_fpulseable_yag->isChecked());
    on_cb_plusereverse_co2_toggled(cb_plusereverse_co2->isChecked());
}

// ---- linked controls ----

void PW_DlgLaserConfig::onTextTypeButtonClicked(QAbstractButton* button) {
    // A null or unchecked button leaves the page as it is.
    if (!button || !button->isChecked())
        return;
    const int page = typeButtons->id(button);
    // The id is the page index; an id with no page keeps the current page shown.
    if (page >= 0 && page < stackedWidget->count())
        stackedWidget->setCurrentIndex(page);
}

void PW_DlgLaserConfig::on_checkBox_enablemopa_fiber_toggled(bool checked) {
    // The keys are looked up as translations first, so a translation file can supply the question
    // text.
    const char* key = checked ? "PW_DlgLaserConfig_1" : "PW_DlgLaserConfig_2";
    QString text = tr(key);
    // Without a translation the key itself would show.
    if (text == QLatin1String(key))
        text = checked ? tr("Switch the fiber source to MOPA? The PWM range becomes 2000 to 1 kHz.")
                       : tr("Switch MOPA off? The PWM range becomes 80 to 20 kHz.");
    // On yes the fiber PWM pair is replaced: 2000/1 with MOPA, 80/20 without.
    if (PW_LaserMessages::ask(this, tr("Notice"), text)) {
        if (checked)
            setFiberPwm(2000, 1);
        else
            setFiberPwm(80, 20);
    } else {
        // On no the box returns to its previous state with signals blocked, so undoing the click
        // does not ask the question again.
        dlcCheckBlocked(checkBox_enablemopa_fiber, !checked);
    }
}

void PW_DlgLaserConfig::on_cb_openpahigh_yag_toggled(bool checked) {
    // Without a connected device nothing is sent and only an informational line is logged.
    if (!DW_LaserTestList::deviceConnected()) {
        // Stored with the dialog; the card sets the level when it connects.
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL,
                                    "PW_DlgLaserConfig: no laser board connected, PA level not sent");
        return;
    }
    // The family decides which command buildPaSwitch builds and which name goes to the debug log.
    const DW_LaserFamily family = DW_LaserTestList::deviceFamily();
    const bool board = family == DW_LaserFamily::VxBoard;
    DV_DEBUG::instance()->print(
        DV_DEBUG::D_DEBUGGING, "%s",
        checked ? (board ? "paLow(1,0)" : "AXF_Marking_Buffer_1DW_Laser_PA_Low_Net(1,0)")
                : (board ? "paHigh(1,0)" : "AXF_Marking_Buffer_1DW_Laser_PA_High_Net(1,0)"));
    // Sent on every toggle while a device is connected, without waiting for the dialog to be
    // accepted.
    DW_LaserTestList::send(DW_LaserTestList::buildPaSwitch(checked, family));
}

void PW_DlgLaserConfig::on_cb_plusereverse_co2_toggled(bool checked) {
    // Inversion forces first-pulse off and greys its box; clearing inversion enables the box again
    // but leaves it unchecked.
    if (checked)
        cb_fpulseable_co2->setChecked(false);
    cb_fpulseable_co2->setEnabled(!checked);
}

void PW_DlgLaserConfig::on_cb_fpulseable_yag_toggled(bool checked) {
    // The first-pulse delay, the three Q-switch choices and the Q-switch delay are usable only
    // while first-pulse is checked; their values stay as they are.
    for (QWidget* w :
         std::initializer_list<QWidget*>{cb_fpulsedelay_yag, cb_qswitchsyncopen, cb_qswitchfinishopen,
                                         cb_qswitchdelayopen, spinBox_qswitchdelay})
        w->setEnabled(checked);
}

void PW_DlgLaserConfig::on_cb_fpulsedelay_yag_valueChanged(int value) {
    // Keeps the Q-switch delay below the first-pulse delay: 40 caps it at 39, while a delay of 1
    // keeps the cap at the floor of 1 instead of 0.
    spinBox_qswitchdelay->setMaximum(std::max(value - 1, dlcDelayLow));
}

// The minimum stays one whole unit below the maximum; the limits never cross their floors.
void PW_DlgLaserConfig::on_spinBox_maxpwm_fiber_valueChanged(int value) {
    // A maximum of 80 caps the minimum at 79; a maximum of 1 leaves the cap at the floor of 1.
    spinBox_minpwm_fiber->setMaximum(std::max(value - 1, dlcFiberLow));
}

void PW_DlgLaserConfig::on_spinBox_minpwm_fiber_valueChanged(int value) {
    // A minimum of 20 raises the maximum's floor to 21; a minimum of 99999 keeps that floor at the
    // ceiling.
    spinBox_maxpwm_fiber->setMinimum(std::min(value + 1, dlcFiberHigh));
}

void PW_DlgLaserConfig::on_spinBox_maxpwm_co2_valueChanged(double value) {
    // A maximum of 25 caps the minimum at 24, and any maximum below 1 caps it at 0.
    spinBox_minpwm_co2->setMaximum(std::max(value - 1, dlcCo2Low));
}

void PW_DlgLaserConfig::on_spinBox_minpwm_co2_valueChanged(double value) {
    // A minimum of 0.001 floors the maximum at 1.001; from 99 upward the floor stops at 100.
    spinBox_maxpwm_co2->setMinimum(std::min(value + 1, dlcCo2High));
}

void PW_DlgLaserConfig::on_spinBox_maxpwm_yag_valueChanged(double value) {
    // A maximum of 80 caps the minimum at 79; below 1.01 the cap stops at 0.01.
    spinBox_minpwm_yag->setMaximum(std::max(value - 1, dlcYagMinLow));
}

void PW_DlgLaserConfig::on_spinBox_minpwm_yag_valueChanged(double value) {
    // The floor never drops below 30, the form's own floor for this box: a minimum of 1 gives 30,
    // 50 gives 51, and 199 or more gives 200.
    spinBox_maxpwm_yag->setMinimum(std::clamp(value + 1, dlcYagMaxLow, dlcYagHigh));
}

// ---- laser test ----

DW_LaserTestSettings PW_DlgLaserConfig::testSettings() const {
    DW_LaserTestSettings s;
    const int type = checkedType();
    // Only kinds 0 to 3 are passed on; SPI and the no-radio case both give -1.
    s.laserType = (type >= 0 && type <= 3) ? type : -1;
    s.mopa = checkBox_enablemopa_fiber->isChecked();
    s.sixteenBit = cb_16bitpower->isChecked() ? 1 : 0;
    s.openPaHigh = cb_openpahigh_yag->isChecked() ? 1 : 0;
    s.powerControlMode = rb_modepower_yag->isChecked() ? 0 : 1;
    s.yagPulseReverse = cb_plusereverse_yag->isChecked();
    s.yagFirstPulse = cb_fpulseable_yag->isChecked();
    s.fpulseDelay = cb_fpulsedelay_yag->value();
    // Same order as storeYag: finish-open gives 2, delay-open 3, otherwise 1.
    s.qswitchMode = cb_qswitchfinishopen->isChecked() ? 2 : (cb_qswitchdelayopen->isChecked() ? 3 : 1);
    s.qswitchDelay = spinBox_qswitchdelay->value();
    s.co2Ramp = cb_fpulseable_co2->isChecked();
    s.fpower = spinBox_fpower_co2->value();
    s.addpower = spinBox_addpower_co2->value();
    s.dacEnable[0] = cb_dac1_mnl->isChecked();
    s.dacMax[0] = sb_maxvol1_mnl->value();
    s.dacMin[0] = sb_minvol1_mnl->value();
    s.dacEnable[1] = cb_dac2_mnl->isChecked();
    s.dacMax[1] = sb_maxvol2_mnl->value();
    s.dacMin[1] = sb_minvol2_mnl->value();
    s.preionize = cb_ionizeenable_co2->isChecked() ? 1 : 0;
    s.pulseFrequency = spinBox_pulsefreq_co2->value();
    s.pulseWidth = spinBox_pulsewidth_co2->value();
    // The pointer level and the loaded source kind are those the marking runs use.
    const DW_LaserTestSettings stored = DW_LaserTestSettings::fromIni();
    s.redlightOn = stored.redlightOn;
    s.managerAnalog = stored.managerAnalog;
    s.fromDialog = true;
    return s;
}

void PW_DlgLaserConfig::on_pb_lasertest_clicked() {
    // Without a connected device only a warning is shown.
    if (!DW_LaserTestList::deviceConnected()) {
        PW_LaserMessages::warn(this, DW_ControlcardManager::noCardMessage());
        return;
    }
    // Created without a parent and deleted as soon as NQ_DialogRunner::run returns, so the open
    // and close connections last only for this run.
    auto* test = new PW_LaserConfigTest(nullptr, false, Qt::WindowFlags());
    connect(test, &PW_LaserConfigTest::openLaserSignal, this, &PW_DlgLaserConfig::openLaser);
    connect(test, &PW_LaserConfigTest::closeLaserSignal, this, &PW_DlgLaserConfig::closeLaser);
    NQ_DialogRunner::run(test);
    delete test;
}

void PW_DlgLaserConfig::openLaser(double frequency, int power) {
    // The settings are rebuilt from the screen on each signal, so the test uses whatever is shown
    // at that moment, stored or not.
    PW_LaserMessages::runOpen(this, testSettings(), frequency, power);
}

void PW_DlgLaserConfig::closeLaser() {
    // Close also passes the current screen settings.
    PW_LaserMessages::runClose(testSettings());
}
