#include "ui/dialogs/pw_dlgportconfig.h"

#include <mutex>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "engine/base/dv_system.h"

PW_DlgPortConfig::PW_DlgPortConfig(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setModal(modal);
    setObjectName("PW_DlgPortConfig");
    setWindowTitle(tr("IO ports"));
    inDebug = new QCheckBox(tr("Input debugging"), this);
    inDebug->setObjectName("cb_inputdebug");
    outDebug = new QCheckBox(tr("Output debugging"), this);
    outDebug->setObjectName("cb_outputdebug");
    counterPortBox = new QSpinBox(this);
    counterPortBox->setObjectName("sb_outputcounter_portnum");
    counterPortBox->setRange(0, portCount);
    counterModeBox = new QSpinBox(this);
    counterModeBox->setObjectName("sb_outputcounter_modeindex");
    counterModeBox->setRange(0, 3);
    counterDelayBox = new QSpinBox(this);
    counterDelayBox->setObjectName("sb_outputcounter_delay");
    counterDelayBox->setRange(0, 100000);
    auto* form = new QFormLayout();
    form->addRow(tr("Counter output port"), counterPortBox);
    form->addRow(tr("Counter output mode"), counterModeBox);
    form->addRow(tr("Counter pulse (ms)"), counterDelayBox);
    auto* lamps = new QGridLayout();
    for (int i = 0; i < portCount; ++i) {
        auto* in = new QLabel(QString("I%1").arg(i + 1), this);
        auto* out = new QLabel(QString("O%1").arg(i + 1), this);
        in->setProperty("lampOn", false);
        out->setProperty("lampOn", false);
        inLamps << in;
        outLamps << out;
        lamps->addWidget(in, 0, i);
        lamps->addWidget(out, 1, i);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(inDebug);
    lay->addWidget(outDebug);
    lay->addLayout(form);
    lay->addLayout(lamps);
    lay->addWidget(buttons);
    connect(inDebug, &QCheckBox::toggled, this, &PW_DlgPortConfig::inputDebug);
    connect(outDebug, &QCheckBox::toggled, this, &PW_DlgPortConfig::outputDebug);
    loadSettings();
}

void PW_DlgPortConfig::loadSettings() {
    {
        const QSignalBlocker a(inDebug), b(outDebug);
        inDebug->setChecked(false);
        outDebug->setChecked(false);
    }
    revertForm();
}

void PW_DlgPortConfig::revertForm() {
    DV_System* sys = DV_System::instance();
    if (!sys->isInitialised())
        return;
    rebuildIoRoles();
    counterPortBox->setValue(sys->getLaserParam("portSetting", "outputcounter_portnum").toInt());
    counterModeBox->setValue(sys->getLaserParam("portSetting", "outputcounter_modeindex").toInt());
    counterDelayBox->setValue(sys->getLaserParam("portSetting", "outputcounter_delay").toInt());
}

void PW_DlgPortConfig::rebuildIoRoles() {
    // Built once at start, before any card is connected, so that the input poller knows the
    // stored roles (start, stop, serial-number reset, ...) without the dialog being opened.
    static const char* const roles[] = {
        "markstart",  "markstop",      "redlight", "safedoor",       "snnumber", "counter",
        "zpreset",    "axisup",        "axisdown", "outputredlight", "markstat", "markfinish",
        "laserready", "outputcounter", "pulplus",  "pulreduce",      "dirplus",  "dirreduce"};
    DV_System* sys = DV_System::instance();
    std::lock_guard<std::recursive_mutex> lock(DV_System::ioRoleMutex());
    DV_System::ioRoleTable().clear();
    for (const char* role : roles) {
        const QString key = QLatin1String(role);
        DV_System::addIoRole(key, sys->getLaserParam("portSetting", key + "_portnum").toInt(),
                             sys->getLaserParam("portSetting", key + "_modeindex").toInt());
    }
}

void PW_DlgPortConfig::accept() {
    DV_System* sys = DV_System::instance();
    if (sys->isInitialised()) {
        sys->setLaserParam("portSetting", "outputcounter_portnum", QString::number(counterPortBox->value()));
        sys->setLaserParam("portSetting", "outputcounter_modeindex",
                           QString::number(counterModeBox->value()));
        sys->setLaserParam("portSetting", "outputcounter_delay", QString::number(counterDelayBox->value()));
        rebuildIoRoles();
    }
    QDialog::accept();
}

// Cancel and Escape drop what was typed: the form shows the stored values again. The debug
// switches and output tests act at once, so they stay as they are.
void PW_DlgPortConfig::reject() {
    revertForm();
    QDialog::reject();
}

void PW_DlgPortConfig::showPortStates(int inputs, int outputs) {
    for (int i = 0; i < portCount; ++i) {
        const bool in = inputs & (1 << i), out = outputs & (1 << i);
        inLamps[i]->setProperty("lampOn", in);
        inLamps[i]->setStyleSheet(in ? "background:lime" : QString());
        outLamps[i]->setProperty("lampOn", out);
        outLamps[i]->setStyleSheet(out ? "background:lime" : QString());
    }
}

bool PW_DlgPortConfig::isInputLampOn(int i) const {
    return i >= 0 && i < portCount && inLamps[i]->property("lampOn").toBool();
}
bool PW_DlgPortConfig::isOutputLampOn(int i) const {
    return i >= 0 && i < portCount && outLamps[i]->property("lampOn").toBool();
}
bool PW_DlgPortConfig::isInputDebugOn() const {
    return inDebug->isChecked();
}
bool PW_DlgPortConfig::isOutputDebugOn() const {
    return outDebug->isChecked();
}
int PW_DlgPortConfig::counterPort() const {
    return counterPortBox->value();
}
