/*
 * Drives the array dialog: the constructor builds the widgets, sets their ranges and defaults,
 * then restores the stored DV_ArraySettings. Apply runs slotDataApplied, which reads the widgets
 * back into settings, copies them into the record given by setData, saves them and emits
 * laserArrayDataChanged. g_lastTab holds the last tab index for the whole process and follows
 * every tab change.
 */
#include "engine/dialogs/pw_dlglaserarray.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_modification.h"
#include "engine/geometry/dv_arraysettings.h"

namespace {
int g_lastTab = 0;

void setupDouble(QDoubleSpinBox* b, double lo, double hi, double step, int decimals) {
    b->setDecimals(decimals);
    b->setRange(lo, hi);
    b->setSingleStep(step);
}

// QButtonGroup::button returns null for an unknown id, so a stored value with no matching button
// leaves the default choice checked.
void choose(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}
} // namespace

int PW_DlgLaserArray::lastTab() {
    return g_lastTab;
}

PW_DlgLaserArray::PW_DlgLaserArray(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
    // Removes the help, minimize and maximize buttons from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    connect(buttonBox->button(QDialogButtonBox::Apply), &QAbstractButton::clicked, this,
            &PW_DlgLaserArray::slotDataApplied);
    // Each choice enables its own input.
    connect(rbAngleC, &QAbstractButton::toggled, dsbAngleC, &QWidget::setEnabled);
    connect(rbAngleD, &QAbstractButton::toggled, dsbAngleD, &QWidget::setEnabled);
    connect(rbXSpacing, &QAbstractButton::toggled, dsbXSpacing, &QWidget::setEnabled);
    connect(rbXDistance, &QAbstractButton::toggled, dsbXDistance, &QWidget::setEnabled);
    connect(rbYSpacing, &QAbstractButton::toggled, dsbYSpacing, &QWidget::setEnabled);
    connect(rbYDistance, &QAbstractButton::toggled, dsbYDistance, &QWidget::setEnabled);
    connect(tabWidget, &QTabWidget::currentChanged, this, &PW_DlgLaserArray::on_tabWidget_currentChanged);

    // The remembered tab is selected first; loadSettings then selects the stored arrayType, and a
    // change there also updates g_lastTab through the connection above.
    tabWidget->setCurrentIndex(g_lastTab);
    loadSettings();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize s = screen->size();
        // Places the dialog at 4/5 of the free width and 2/5 of the free height: a 1920x1080
        // screen and a 400x300 dialog give (1216, 312).
        move((s.width() - width()) * 4 / 5, (s.height() - height()) * 2 / 5);
    }
}

void PW_DlgLaserArray::loadSettings() {
    // Ranges come before any value, since setValue clamps to the current range and the spin boxes'
    // default ranges would cut stored values such as a radius of 150.
    sbAmount->setRange(1, 999);
    setupDouble(dsbRadius, 1, 9999, 1, 2);
    for (QDoubleSpinBox* b : {dsbAngleA, dsbAngleB, dsbAngleC})
        setupDouble(b, -360, 360, 10, 2);
    setupDouble(dsbAngleD, 0, 360, 10, 2);
    sbXCount->setRange(1, 9999);
    sbYCount->setRange(1, 9999);
    for (QDoubleSpinBox* b : {dsbXSpacing, dsbXDistance, dsbYSpacing, dsbYDistance})
        setupDouble(b, -99999, 99999, 1, 2);

    // Default choices first; the stored ones follow.
    rbAngleC->setChecked(true);
    rbXSpacing->setChecked(true);
    rbYSpacing->setChecked(true);
    rbXNormal->setChecked(true);
    rbYReverse->setChecked(true);
    rbOffset->setChecked(true);
    rbHOneWay->setChecked(true);
    cbSerialnumAdd->setChecked(false);
    cbGroupEntities->setChecked(false);
    // Disabled explicitly because toggled fires only on a change, so the default choices above
    // need not have disabled these inputs.
    dsbAngleD->setEnabled(false);
    dsbXDistance->setEnabled(false);
    dsbYDistance->setEnabled(false);

    DV_ArraySettings s;
    s.load();
    tabWidget->setCurrentIndex(s.arrayType);
    sbAmount->setValue(s.circleNum);
    dsbRadius->setValue(s.radius);
    dsbAngleA->setValue(s.angleA);
    dsbAngleB->setValue(s.angleB);
    choose(bgAngle, s.angleType);
    dsbAngleC->setValue(s.angleC);
    dsbAngleD->setValue(s.angleD);
    sbXCount->setValue(s.row);
    choose(bgXInput, s.rowType);
    dsbXSpacing->setValue(s.rowStepSpacing);
    dsbXDistance->setValue(s.rowTotalSpacing);
    choose(bgXOrder, s.rowOrderType);
    sbYCount->setValue(s.column);
    choose(bgYInput, s.columnType);
    dsbYSpacing->setValue(s.columnStepSpacing);
    dsbYDistance->setValue(s.columnTotalSpacing);
    choose(bgYOrder, s.columnOrderType);
    // "isGraphi" is 1 for the offset choice, 0 for graph.
    choose(bgSpacingMeaning, s.isGraphi == 1 ? 1 : 0);
    choose(bgSortPath, s.alignType);
    cbSerialnumAdd->setChecked(s.isSerialnumAdd);
    cbGroupEntities->setChecked(s.isGroupEntities);
}

DV_ArraySettings PW_DlgLaserArray::currentSettings() const {
    DV_ArraySettings s;
    s.arrayType = tabWidget->currentIndex();
    s.circleNum = sbAmount->value();
    s.radius = dsbRadius->value();
    s.angleA = DV_Math::eval(dsbAngleA->cleanText(), 0.0);
    s.angleB = DV_Math::eval(dsbAngleB->cleanText(), 0.0);
    // Each two-way choice is stored as 1 when its second button is checked and 0 otherwise.
    s.angleType = rbAngleD->isChecked() ? 1 : 0;
    s.angleC = DV_Math::eval(dsbAngleC->cleanText(), 0.0);
    s.angleD = DV_Math::eval(dsbAngleD->cleanText(), 0.0);
    s.row = sbXCount->value();
    s.rowType = rbXDistance->isChecked() ? 1 : 0;
    s.rowStepSpacing = dsbXSpacing->value();
    s.rowTotalSpacing = dsbXDistance->value();
    s.rowOrderType = rbXReverse->isChecked() ? 1 : 0;
    s.column = sbYCount->value();
    s.columnType = rbYDistance->isChecked() ? 1 : 0;
    s.columnStepSpacing = dsbYSpacing->value();
    s.columnTotalSpacing = dsbYDistance->value();
    s.columnOrderType = rbYReverse->isChecked() ? 1 : 0;
    s.isGraphi = rbOffset->isChecked() ? 1 : 0;
    // checkedId is -1 when no button is checked; that and any id outside 0..3 are stored as 0.
    const int order = bgSortPath->checkedId();
    s.alignType = order >= 0 && order <= 3 ? order : 0;
    s.isSerialnumAdd = cbSerialnumAdd->isChecked();
    s.isGroupEntities = cbGroupEntities->isChecked();
    return s;
}

void PW_DlgLaserArray::setGraphic(DV_Graphic* g) {
    // A null graphic is reported on standard output but still stored.
    if (!g)
        std::printf(" PW_DlgLaserArray::setGraphic(nullptr)\n");
    graphic = g;
}

void PW_DlgLaserArray::setData(DV_RotateArrayData* d) {
    data = d;
}

void PW_DlgLaserArray::updateData() {
    // The settings are saved even when no record is set, so the inputs are remembered either way.
    const DV_ArraySettings s = currentSettings();
    if (data)
        s.applyTo(*data);
    else
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "PW_DlgLaserArray::updateData: no record set");
    s.save();
}

void PW_DlgLaserArray::languageChange() {
    retranslateUi(this);
}

void PW_DlgLaserArray::on_tabWidget_currentChanged(int index) {
    g_lastTab = index;
}

void PW_DlgLaserArray::slotDataApplied() {
    // The record and stored settings are updated before the signal, so receivers read the new
    // values.
    updateData();
    emit laserArrayDataChanged();
}
