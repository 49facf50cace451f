/*
 * Shows a small dialog for two shear angles in degrees, one for X and one for Y, laid out in a
 * grid above a hidden red message and a single OK button. The constructor builds the widgets and
 * then calls languageChange, which fills in every visible text. accept reads both boxes through
 * enteredAngles and closes the dialog only when both angles are usable. Otherwise it shows the
 * message and leaves the dialog open. updateData writes the angles, in radians, into the record
 * given to setData, and does nothing until setData has supplied one.
 */
#include "engine/dialogs/pw_dlgshear.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_modification.h"

namespace {

// Both angle boxes are built here with the same settings: two decimals, a range of ±9999.99, a
// step of 10 per arrow click, and a start value of 0.
QDoubleSpinBox* angleBox(QWidget* parent, const char* name) {
    auto* b = new QDoubleSpinBox(parent);
    b->setObjectName(name);
    b->setDecimals(2);
    b->setRange(-9999.99, 9999.99);
    b->setSingleStep(10);
    b->setValue(0);
    return b;
}

} // namespace

PW_DlgShear::PW_DlgShear(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setObjectName("PW_DlgShear");
    setModal(modal);
    auto* g = new QGridLayout(this);
    lAngle = new QLabel(this);
    lAngle->setObjectName("lAngle");
    leAngle_x = angleBox(this, "leAngle_x");
    lLength = new QLabel(this);
    lLength->setObjectName("lLength");
    leAngle_y = angleBox(this, "leAngle_y");
    lMessage = new QLabel(this);
    lMessage->setObjectName("lMessage");
    lMessage->setStyleSheet("color: rgb(255, 0, 0);");
    lMessage->hide();
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttonBox->setObjectName("buttonBox");
    g->addWidget(lAngle, 0, 0);
    g->addWidget(leAngle_x, 0, 1);
    g->addWidget(lLength, 1, 0);
    g->addWidget(leAngle_y, 1, 1);
    g->addWidget(lMessage, 2, 0, 1, 2);
    g->addWidget(buttonBox, 3, 0, 1, 2);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PW_DlgShear::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &PW_DlgShear::reject);
    // This call must come last, because languageChange dereferences every label, box and the OK
    // button, and those pointers are still null until the lines above have run.
    languageChange();
}

void PW_DlgShear::languageChange() {
    setWindowTitle(QCoreApplication::translate("PW_DlgShear", "\u503e\u659c"));
    lAngle->setText(QCoreApplication::translate("PW_DlgShear", "X:"));
    lLength->setText(QCoreApplication::translate("PW_DlgShear", "Y:"));
    for (QDoubleSpinBox* b : {leAngle_x, leAngle_y})
        b->setSuffix(QCoreApplication::translate("PW_DlgShear", "\u00b0"));
    lMessage->setText(
        QCoreApplication::translate("PW_DlgShear", "An angle of 90 degrees cannot be sheared."));
    buttonBox->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("PW_DlgShear", "Confirm"));
}

void PW_DlgShear::setData(DV_ShearData* d) {
    data = d;
}

bool PW_DlgShear::enteredAngles(double& angleX, double& angleY) const {
    // cleanText drops the degree suffix that languageChange adds, so only the number reaches eval;
    // 30 entered comes out as about 0.5236 rad.
    angleX = DV_Math::deg2rad(DV_Math::eval(leAngle_x->cleanText(), 0.0));
    angleY = DV_Math::deg2rad(DV_Math::eval(leAngle_y->cleanText(), 0.0));
    // Both converted values are still stored before this test, so callers receive the angles even
    // when the result is false.
    return DV_Modification::shearAngleUsable(angleX) && DV_Modification::shearAngleUsable(angleY);
}

void PW_DlgShear::updateData() {
    if (!data)
        return;
    double ax = 0.0;
    double ay = 0.0;
    // The usable flag is ignored here; accept has already refused unusable angles when the dialog
    // closed through OK.
    enteredAngles(ax, ay);
    data->angleX = ax;
    data->angleY = ay;
}

void PW_DlgShear::accept() {
    double ax = 0.0;
    double ay = 0.0;
    if (!enteredAngles(ax, ay)) {
        // The shear would throw every point off to infinity: ask for another angle.
        lMessage->show();
        return;
    }
    // The message is hidden before closing, so a later accepted entry does not leave a stale
    // warning showing.
    lMessage->hide();
    QDialog::accept();
}
