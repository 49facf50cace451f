/*
 * Connects the shear option bar to a shear tool. The constructor wires the confirm button and both
 * angle boxes. setAction attaches a tool and zeroes the boxes. Each finished edit or button press
 * reads both boxes' texts, evaluates them as expressions in degrees and hands radians to the tool.
 * Because the tool sits behind a guarded pointer, every step first checks that one is still
 * attached.
 */
#include "interaction/modify/pw_shearangleoptions.h"

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/modify/dv_actionmodifyshear.h"
#include "interaction/modify/pw_shearangleoptions_ui.h"

PW_ShearAngleOptions::PW_ShearAngleOptions(QWidget* parent, Qt::WindowFlags fl)
    : QWidget(parent, fl), ui(new Ui_ShearAngleOptions) {
    setObjectName("PW_ShearAngleOptions");
    ui->setupUi(this);
    connect(ui->toolButton, &QToolButton::clicked, this, &PW_ShearAngleOptions::slotShearEntity);
    // The tool follows the boxes once a value is entered.
    connect(ui->leAngle_x, &QDoubleSpinBox::editingFinished, this,
            &PW_ShearAngleOptions::slotUpdateAngleValue);
    connect(ui->leAngle_y, &QDoubleSpinBox::editingFinished, this,
            &PW_ShearAngleOptions::slotUpdateAngleValue);
}

PW_ShearAngleOptions::~PW_ShearAngleOptions() = default;

void PW_ShearAngleOptions::setAction(DV_ActionInterface* a, bool /*update*/) {
    // The type number alone does not prove the class: only a real shear tool is kept.
    auto* shear =
        (a && a->rtti() == DV2::ActionModifyShear) ? qobject_cast<DV_ActionModifyShear*>(a) : nullptr;
    if (!shear) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "PW_ShearAngleOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = shear;
    // Zeroing the boxes does not reach the tool, because setValue does not emit editingFinished;
    // the tool's angles change only on the next finished edit or button press.
    ui->leAngle_x->setValue(0.0);
    ui->leAngle_y->setValue(0.0);
}

void PW_ShearAngleOptions::updateAngle(const QString& x, const QString& y) {
    if (!action)
        return;
    // Each text falls back to 0 when it does not evaluate; for example, x text 45 becomes about
    // 0.785 radians.
    const double angleY = DV_Math::deg2rad(DV_Math::eval(y, 0.0));
    const double angleX = DV_Math::deg2rad(DV_Math::eval(x, 0.0));
    action->setAngles(angleX, angleY);
}

void PW_ShearAngleOptions::updateLength(const QString& length) {
    // Nothing depends on a length here; the text is only checked.
    (void)DV_Math::eval(length, 0.0);
}

void PW_ShearAngleOptions::updateSnapPoint() {}

void PW_ShearAngleOptions::languageChange() {
    ui->retranslateUi(this);
}

void PW_ShearAngleOptions::slotUpdateAngleValue() {
    // cleanText leaves out the degree suffix, so the evaluator sees only the number.
    updateAngle(ui->leAngle_x->cleanText(), ui->leAngle_y->cleanText());
}

void PW_ShearAngleOptions::slotShearEntity() {
    // Reading both boxes first makes a typed value count even when its edit was never finished.
    slotUpdateAngleValue();
    if (action)
        action->trigger();
}
