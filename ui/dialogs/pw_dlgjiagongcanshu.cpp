#include "ui/dialogs/pw_dlgjiagongcanshu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "engine/base/dv_system.h"

namespace {
QDoubleSpinBox* doubleBox(QWidget* parent, const char* name, double lo, double hi, double value) {
    auto* b = new QDoubleSpinBox(parent);
    b->setObjectName(name);
    b->setDecimals(4);
    b->setRange(lo, hi);
    b->setValue(value);
    return b;
}
} // namespace

PW_DlgJiagongCanshu::PW_DlgJiagongCanshu(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setModal(modal);
    setObjectName("PW_DlgJiagongCanshu");
    setWindowTitle(tr("Processing parameters"));
    offsetX = doubleBox(this, "laseroffsetx", -10000, 10000, 0);
    offsetY = doubleBox(this, "laseroffsety", -10000, 10000, 0);
    angle = doubleBox(this, "laserangel", -360, 360, 0);
    auto* local = new QCheckBox(tr("Local correction"), this);
    local->setObjectName("cb_localcorrection");
    auto* localSize = doubleBox(this, "sp_localcorrectionsize", 0, 10000, 100);
    auto* points = new QComboBox(this);
    points->setObjectName("cb_rowcol_hatch");
    points->addItems({"3x3", "5x5", "7x7", "9x9", "11x11", "33x33"});
    auto* cross = new QRadioButton(tr("Crosses"), this);
    cross->setObjectName("rb_drawcross");
    auto* circles = new QRadioButton(tr("Filled circles"), this);
    circles->setObjectName("rb_drawcirlehatch");
    auto* rect = new QSpinBox(this);
    rect->setObjectName("sp_rectsize");
    rect->setRange(1, 10000);
    rect->setValue(100);
    auto* crossSize = doubleBox(this, "sp_crosssize", 0, 1000, 5);
    auto* diameter = doubleBox(this, "sp_circlediameter", 0, 1000, 2);
    auto* spacing = doubleBox(this, "sp_circlespacing", 0, 1000, 0.1);
    auto* save = new QPushButton(tr("Save"), this);
    save->setObjectName("pushButton_save");
    auto* form = new QFormLayout(this);
    form->addRow(tr("Offset X"), offsetX);
    form->addRow(tr("Offset Y"), offsetY);
    form->addRow(tr("Angle"), angle);
    form->addRow(local, localSize);
    form->addRow(tr("Points"), points);
    form->addRow(cross, circles);
    form->addRow(tr("Field size"), rect);
    form->addRow(tr("Cross size"), crossSize);
    form->addRow(tr("Circle diameter"), diameter);
    form->addRow(tr("Circle spacing"), spacing);
    form->addRow(save);
    connect(save, &QPushButton::clicked, this, &PW_DlgJiagongCanshu::on_pushButton_save_clicked);
    loadSettings();
}

void PW_DlgJiagongCanshu::loadSettings() {
    DV_System* sys = DV_System::instance();
    if (!sys->isInitialised())
        return;
    offsetX->setValue(sys->getLaserParam("zazuziviz", "mark_offsetx").toDouble());
    offsetY->setValue(sys->getLaserParam("zazuziviz", "mark_offsety").toDouble());
    angle->setValue(sys->getLaserParam("zazuziviz", "mark_angle").toDouble());
}

bool PW_DlgJiagongCanshu::on_pushButton_save_clicked() {
    DV_System* sys = DV_System::instance();
    if (!sys->isInitialised())
        return false;
    sys->setLaserParam("zazuziviz", "mark_offsetx", QString::number(offsetX->value(), 'g', 6));
    sys->setLaserParam("zazuziviz", "mark_offsety", QString::number(offsetY->value(), 'g', 6));
    sys->setLaserParam("zazuziviz", "mark_angle", QString::number(angle->value(), 'g', 6));
    emit saved();
    return true;
}
