/*
 * Shows and edits the screw-alien tool's radius and density, plus an auto flag that keeps density
 * at half the radius. setAction binds the tool and fills the form, from the tool or from the saved
 * settings, with signals blocked. After that, each edit goes to the bound tool and saves all three
 * values under one settings group. Until a tool is bound, edits change only the form.
 */
#include "marking/dialogs/pw_screwalienoptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "engine/base/dv_settingsstore.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/marktools/dv_actionscrewalien.h"

namespace {

const char* const kScrewGroup = "/ScrewAlien";

void setUpScrewSpin(QDoubleSpinBox* sb, double value) {
    sb->setDecimals(2);
    // Values outside 0.01 to 9999 are clamped by the spin box, so a stored radius of 0 loads as
    // 0.01.
    sb->setRange(0.01, 9999);
    sb->setSingleStep(0.1);
    sb->setValue(value);
}

} // namespace

void Ui_PW_ScrewAlienOptions::setupUi(QDialog* form) {
    if (form->objectName().isEmpty())
        form->setObjectName("PW_ScrewAlienOptions");
    form->resize(222, 85);
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(form);
    label->setObjectName("label");
    gridLayout->addWidget(label, 0, 0);
    sb_radius = new QDoubleSpinBox(form);
    sb_radius->setObjectName("sb_radius");
    sb_radius->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setUpScrewSpin(sb_radius, 1.0);
    gridLayout->addWidget(sb_radius, 0, 1, 1, 2);
    label_2 = new QLabel(form);
    label_2->setObjectName("label_2");
    gridLayout->addWidget(label_2, 1, 0);
    sb_densy = new QDoubleSpinBox(form);
    sb_densy->setObjectName("sb_densy");
    setUpScrewSpin(sb_densy, 0.5);
    // Disabled at start to match the auto box, which starts checked.
    sb_densy->setEnabled(false);
    gridLayout->addWidget(sb_densy, 1, 1);
    cb_auto = new QCheckBox(form);
    cb_auto->setObjectName("cb_auto");
    cb_auto->setChecked(true);
    gridLayout->addWidget(cb_auto, 1, 2);
    pb_delete = new QPushButton(form);
    pb_delete->setObjectName("pb_delete");
    gridLayout->addWidget(pb_delete, 2, 0, 1, 2);
    retranslateUi(form);
    // The on_<name>_<signal> slots are linked by object name, so the names set above must not
    // change.
    QMetaObject::connectSlotsByName(form);
}

void Ui_PW_ScrewAlienOptions::retranslateUi(QDialog* form) {
    const char* c = "PW_ScrewAlienOptions";
    form->setWindowTitle(QCoreApplication::translate(c, "Dialog"));
    label->setText(QCoreApplication::translate(c, "screw radius"));
    sb_radius->setSuffix(QCoreApplication::translate(c, "mm"));
    label_2->setText(QCoreApplication::translate(c, "screw density"));
    sb_densy->setSuffix(QCoreApplication::translate(c, "mm"));
    cb_auto->setText(QCoreApplication::translate(c, "auto"));
    pb_delete->setText(QCoreApplication::translate(c, "delete screwalien"));
}

PW_ScrewAlienOptions::PW_ScrewAlienOptions(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
}

PW_ScrewAlienOptions::~PW_ScrewAlienOptions() = default;

void PW_ScrewAlienOptions::setAction(DV_ActionInterface* a, bool update) {
    // Other action types, or a failed cast, return early and keep any tool bound before.
    if (!a || a->rtti() != DV2::ActionScrewAlien)
        return;
    auto* tool = dynamic_cast<DV_ActionScrewAlien*>(a);
    if (!tool)
        return;
    m_action = tool;
    bool autoOn = true;
    double radius = 1.0;
    double density = 0.5;
    if (update) {
        radius = tool->radius();
        density = tool->density();
        autoOn = tool->autoDensity() != 0;
    } else {
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup(kScrewGroup);
        // The defaults "1", "1" and "0.5" apply when a key is missing, matching the form's start
        // values.
        autoOn = s->readEntry("/auto", "1").toInt() != 0;
        radius = s->readEntry("/radius", "1").toDouble();
        density = s->readEntry("/density", "0.5").toDouble();
        s->endGroup();
    }
    {
        // Blocking the signals keeps loading from writing back to the tool or saving. The auto
        // slot does not run either, which is why the enabled state is set after the block.
        const QSignalBlocker b1(ui.cb_auto);
        const QSignalBlocker b2(ui.sb_densy);
        const QSignalBlocker b3(ui.sb_radius);
        ui.cb_auto->setChecked(autoOn);
        ui.sb_densy->setValue(density);
        ui.sb_radius->setValue(radius);
    }
    ui.sb_densy->setEnabled(!autoOn);
}

void PW_ScrewAlienOptions::on_sb_radius_valueChanged(double value) {
    if (!m_action)
        return;
    if (ui.cb_auto->isChecked())
        ui.sb_densy->setValue(value * 0.5);
    m_action->setRadius(value);
    saveSettings();
}

void PW_ScrewAlienOptions::on_sb_densy_valueChanged(double value) {
    if (!m_action)
        return;
    m_action->setDensity(value);
    saveSettings();
}

void PW_ScrewAlienOptions::on_cb_auto_toggled(bool checked) {
    // The tool is updated and the settings saved before density is recomputed. The recompute then
    // fires the density slot, which saves again.
    if (m_action) {
        m_action->setAuto(checked);
        saveSettings();
    }
    if (checked)
        ui.sb_densy->setValue(ui.sb_radius->value() * 0.5);
    ui.sb_densy->setEnabled(!checked);
}

void PW_ScrewAlienOptions::on_pb_delete_clicked() {
    if (m_action)
        m_action->deleteScrewPaths();
}

void PW_ScrewAlienOptions::saveSettings() {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(kScrewGroup);
    // All three values are written on every change; auto is stored as 1 or 0, which setAction
    // reads back as nonzero.
    s->writeEntry("/radius", ui.sb_radius->value());
    s->writeEntry("/density", ui.sb_densy->value());
    s->writeEntry("/auto", ui.cb_auto->isChecked() ? 1 : 0);
    s->endGroup();
}
