#include "ui/dialogs/pw_dlgredlightconfig.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QRadioButton>

#include "engine/base/dv_system.h"

namespace {
const char* const spinKeys[][2] = {{"spinBox_offsetx", "offsetx"},
                                   {"spinBox_offsety", "offsety"},
                                   {"spinBox_scalex", "scalex"},
                                   {"spinBox_scaley", "scaley"}};
const char* const checkKeys[][2] = {{"cb_enableposition", "enableposition"},
                                    {"cb_enablekeepshow", "enablekeepshow"},
                                    {"rb_showgvpositon", "showgvposition"},
                                    {"rb_markrect", "markrect"}};
} // namespace

PW_DlgRedlightConfig::PW_DlgRedlightConfig(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setModal(modal);
    setObjectName("PW_DlgRedlightConfig");
    setWindowTitle(tr("Red light"));
    auto* form = new QFormLayout(this);
    for (const auto& k : spinKeys) {
        auto* b = new QDoubleSpinBox(this);
        b->setObjectName(k[0]);
        b->setDecimals(4);
        b->setRange(-10000, 10000);
        form->addRow(k[1], b);
    }
    auto* pos = new QCheckBox(tr("Enable position"), this);
    pos->setObjectName(checkKeys[0][0]);
    auto* keep = new QCheckBox(tr("Keep showing"), this);
    keep->setObjectName(checkKeys[1][0]);
    auto* gv = new QRadioButton(tr("Galvanometer position"), this);
    gv->setObjectName(checkKeys[2][0]);
    auto* rect = new QRadioButton(tr("Bounding rectangle"), this);
    rect->setObjectName(checkKeys[3][0]);
    auto* contour = new QRadioButton(tr("Contour"), this);
    contour->setObjectName("rb_markcontour");
    form->addRow(pos);
    form->addRow(keep);
    form->addRow(gv);
    form->addRow(rect);
    form->addRow(contour);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    loadSettings();
}

void PW_DlgRedlightConfig::loadSettings() {
    DV_System* sys = DV_System::instance();
    if (!sys->isInitialised())
        return;
    for (const auto& k : spinKeys) {
        const QString v = sys->getLaserParam("redlight", k[1]);
        bool ok = false;
        const double d = v.toDouble(&ok);
        findChild<QDoubleSpinBox*>(k[0])->setValue(ok ? d : (QString(k[1]).startsWith("scale") ? 1.0 : 0.0));
    }
    for (const auto& k : checkKeys) {
        auto* b = findChild<QAbstractButton*>(k[0]);
        b->setChecked(sys->getLaserParam("redlight", k[1]) == "1");
    }
}

void PW_DlgRedlightConfig::updateData() {
    DV_System* sys = DV_System::instance();
    if (!sys->isInitialised())
        return;
    for (const auto& k : spinKeys)
        sys->setLaserParam("redlight", k[1],
                           QString::number(findChild<QDoubleSpinBox*>(k[0])->value(), 'g', 6));
    for (const auto& k : checkKeys)
        sys->setLaserParam("redlight", k[1], findChild<QAbstractButton*>(k[0])->isChecked() ? "1" : "0");
}
