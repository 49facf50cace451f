/*
 * Builds the stitch tool's option row in code and passes each edit to the DV_ActionStitch it is
 * bound to. setAction binds the bar only to an action whose rtti is the stitch type. On update it
 * loads that action's settings into the widgets, and updateLabels then relabels and hides the
 * groups to match the split type. Edits go back through the on_ slots, which Qt wires by object
 * name in the constructor, and each slot sends both values of its pair together.
 */
#include "interaction/marktools/pw_stitch.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "interaction/marktools/dv_actionstitch.h"

namespace {

// Radians to degrees: setAction multiplies the angular first spacing and first zero by it before
// showing them, e.g. 0.5 shows as about 28.65°.
constexpr double stitchBarDegPerRad = 57.29577951308232;

// Only the two Z split types measure the first value as an angle; every other type is linear.
bool stitchBarAngular(int type) { return type == SplitZ || type == SplitZR; }

QGroupBox* stitchBarGroup(const char* name, const char* layoutName, QWidget* parent) {
    auto* g = new QGroupBox(parent);
    g->setObjectName(QString::fromLatin1(name));
    auto* l = new QHBoxLayout(g);
    l->setObjectName(QString::fromLatin1(layoutName));
    l->setSpacing(6);
    l->setContentsMargins(11, 11, 11, 11);
    return g;
}

QDoubleSpinBox* stitchBarSpin(const char* name, QGroupBox* group) {
    auto* s = new QDoubleSpinBox(group);
    s->setObjectName(QString::fromLatin1(name));
    group->layout()->addWidget(s);
    return s;
}

QLabel* stitchBarLabel(const char* name, QGroupBox* group) {
    auto* l = new QLabel(group);
    l->setObjectName(QString::fromLatin1(name));
    group->layout()->addWidget(l);
    return l;
}

} // namespace

PW_Stitch::PW_Stitch(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UI_StitchOptions"));
    resize(603, 22);
    setMinimumSize(170, 22);
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout_4"));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    cb_type = new QComboBox(this);
    cb_type->setObjectName(QStringLiteral("cb_type"));
    // Five empty items, given their text by languageChange; the index is sent to the action as the
    // split type, so the item order must match the type values that setAction reads back.
    for (int i = 0; i < 5; ++i)
        cb_type->addItem(QString());
    gb1 = stitchBarGroup("gb1", "horizontalLayout", this);
    lb_delta1 = stitchBarLabel("lb_delta1", gb1);
    sb_delta1 = stitchBarSpin("sb_delta1", gb1);
    sb_delta1->setMaximum(10000000);
    gb2 = stitchBarGroup("gb2", "horizontalLayout_2", this);
    lb_delta2 = stitchBarLabel("lb_delta2", gb2);
    sb_delta2 = stitchBarSpin("sb_delta2", gb2);
    sb_delta2->setMaximum(10000000);
    sb_delta2->setSingleStep(1);
    auto* gb3 = stitchBarGroup("gb3", "horizontalLayout_3", this);
    lb_zero1 = stitchBarLabel("lb_zero1", gb3);
    sb_zero1 = stitchBarSpin("sb_zero1", gb3);
    sb_zero1->setRange(-9999999, 1e9);
    lb_zero2 = stitchBarLabel("lb_zero2", gb3);
    sb_zero2 = stitchBarSpin("sb_zero2", gb3);
    sb_zero2->setRange(-9999999, 1000000);
    // A spacing of 0 would give no grid: the boxes start at the split's smallest step
    // (0.01 mm; the angular minimum of 0.1 degree is set with the labels).
    sb_delta1->setMinimum(StitchSplitter::minLinearStep);
    sb_delta2->setMinimum(StitchSplitter::minLinearStep);
    // Start values before any action is bound; setAction overwrites them from the settings.
    sb_delta1->setValue(0.1);
    sb_delta2->setValue(0.5);
    for (QWidget* w : {static_cast<QWidget*>(cb_type), static_cast<QWidget*>(gb1), static_cast<QWidget*>(gb2),
                       static_cast<QWidget*>(gb3)})
        row->addWidget(w, 1);
    languageChange();
    // Connects the on_<object>_<signal> slots by the object names set above, so renaming a widget
    // silently unhooks its slot.
    QMetaObject::connectSlotsByName(this);
}

PW_Stitch::~PW_Stitch() = default;

void PW_Stitch::languageChange() {
    setWindowTitle(tr("Round Options"));
    setToolTip(QString());
    const char* items[] = {"X拆分", "Y拆分", "XY拆分", "Z拆分", "ZR拆分"};
    for (int i = 0; i < 5; ++i)
        cb_type->setItemText(i, tr(items[i]));
    lb_delta1->setText(tr("X间距"));
    lb_delta2->setText(tr("Y间距"));
    lb_zero1->setText(tr("轴零点"));
    lb_zero2->setText(tr("轴偏移"));
    // Every box starts in mm; updateLabels switches the first spacing and the first zero to
    // degrees for the angular types.
    for (QDoubleSpinBox* s : {sb_delta1, sb_delta2, sb_zero1, sb_zero2})
        s->setSuffix(tr("mm"));
}

void PW_Stitch::setAction(DV_ActionInterface* a, bool update) {
    // Any other action, or none, unbinds the bar, so later edits go nowhere.
    if (!a || a->rtti() != DV_ActionStitch::stitchRtti) {
        m_action = nullptr;
        return;
    }
    m_action = static_cast<DV_ActionStitch*>(a);
    if (!update)
        return;
    const StitchSettings& s = m_action->settings();
    const bool angular = stitchBarAngular(s.type);
    // Blocked so that loading the index does not fire on_cb_type_currentIndexChanged and send the
    // same type back to the action.
    cb_type->blockSignals(true);
    cb_type->setCurrentIndex(s.type);
    cb_type->blockSignals(false);
    sb_zero2->setValue(s.zero.y);
    sb_delta2->setValue(s.spacing.y);
    // The minimum is set before the value, so an angular spacing is clamped against 0.1 degree and
    // not the linear floor.
    sb_delta1->setMinimum(angular ? 0.1 : StitchSplitter::minLinearStep);
    sb_zero1->setValue(angular ? s.zero.x * stitchBarDegPerRad : s.zero.x);
    sb_delta1->setValue(angular ? s.spacing.x * stitchBarDegPerRad : s.spacing.x);
    updateLabels();
}

void PW_Stitch::updateLabels() {
    // Both groups and the mm suffixes are restored first, so a group hidden for an earlier type
    // shows again.
    gb1->show();
    gb2->show();
    sb_delta1->setSuffix(QStringLiteral("mm"));
    sb_zero1->setSuffix(QStringLiteral("mm"));
    if (!m_action)
        return;
    switch (m_action->settings().type) {
    case SplitX:
        lb_delta1->setText(QStringLiteral("X间距"));
        lb_zero1->setText(QStringLiteral("轴零点"));
        lb_zero2->setText(QStringLiteral("轴偏移"));
        gb2->hide();
        break;
    case SplitY:
        lb_delta2->setText(QStringLiteral("Y间距"));
        lb_zero1->setText(QStringLiteral("轴偏移"));
        lb_zero2->setText(QStringLiteral("轴零点"));
        gb1->hide();
        break;
    case SplitXY:
        lb_delta1->setText(QStringLiteral("X间距"));
        lb_delta2->setText(QStringLiteral("Y间距"));
        lb_zero1->setText(QStringLiteral("轴零点X"));
        lb_zero2->setText(QStringLiteral("轴零点Y"));
        break;
    // Covers both angular types and any other value: the first pair then reads in degrees.
    default:
        lb_delta1->setText(QStringLiteral("Z间距"));
        sb_delta1->setSuffix(QStringLiteral("°"));
        lb_delta2->setText(QStringLiteral("R间距"));
        lb_zero1->setText(QStringLiteral("Z轴零点"));
        sb_zero1->setSuffix(QStringLiteral("°"));
        lb_zero2->setText(QStringLiteral("R轴零点"));
        break;
    }
}

void PW_Stitch::on_cb_type_currentIndexChanged(int index) {
    if (m_action)
        m_action->setSplitType(index);
}

void PW_Stitch::on_sb_delta1_editingFinished() {
    // Both spacings go together, so either box finishing sends the pair; in the angular types the
    // first value is in degrees.
    if (m_action)
        m_action->setSpacing(sb_delta1->value(), sb_delta2->value());
}

void PW_Stitch::on_sb_delta2_editingFinished() { on_sb_delta1_editingFinished(); }

void PW_Stitch::on_sb_zero1_editingFinished() {
    // Like the spacings, the zero is sent as a pair taken from both boxes.
    if (m_action)
        m_action->setZero(sb_zero1->value(), sb_zero2->value());
}

void PW_Stitch::on_sb_zero2_editingFinished() { on_sb_zero1_editingFinished(); }
