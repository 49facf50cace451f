#include "ui/widgets/pw_jiagongwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "engine/base/dv_system.h"

PW_JiagongWidget::PW_JiagongWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("PW_JiagongWidget");
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(name);
        return w;
    };
    targetEnable = named(new QCheckBox(tr("Production target"), this), "cbox_makrtargetenable");
    target = named(new QLineEdit(QString::number(noTargetShown), this), "le_marktarget");
    current = named(new QLineEdit("0", this), "le_markcurrent");
    total = named(new QLineEdit("0", this), "le_marktotal");
    for (QLineEdit* le : {target, current, total})
        le->setValidator(new QIntValidator(0, 2147483647, le));
    current->setReadOnly(true);
    total->setReadOnly(true);
    markMode = named(new QComboBox(this), "cbox_markmode");
    markMode->addItems({tr("Mark once"), tr("Mark continuously"), tr("Trigger by input"),
                        tr("Trigger by input, keep red light")});
    selectedOnly = named(new QCheckBox(tr("Mark selected"), this), "cb_checkmark");
    keepRedlight = named(new QCheckBox(tr("Keep red light"), this), "cb_redlightkeepshow");
    redlightContour = named(new QCheckBox(tr("Red light contour"), this), "cb_redlightcontour");
    markTime = named(new QLineEdit(this), "lineEdit_8");
    markTime->setReadOnly(true);
    pbMark = named(new QPushButton(tr("Mark"), this), "marking_toolButton");
    pbRedlight = named(new QPushButton(tr("Red light"), this), "redlight_toolButton");
    pbCurrentReset = named(new QPushButton(tr("Reset"), this), "pb_currentreset");
    pbTotalReset = named(new QPushButton(tr("Reset"), this), "pb_totalreset");

    auto* form = new QGridLayout(this);
    int r = 0;
    form->addWidget(targetEnable, r, 0);
    form->addWidget(target, r++, 1, 1, 2);
    form->addWidget(new QLabel(tr("Current"), this), r, 0);
    form->addWidget(current, r, 1);
    form->addWidget(pbCurrentReset, r++, 2);
    form->addWidget(new QLabel(tr("Total"), this), r, 0);
    form->addWidget(total, r, 1);
    form->addWidget(pbTotalReset, r++, 2);
    form->addWidget(markMode, r++, 0, 1, 3);
    form->addWidget(selectedOnly, r++, 0, 1, 3);
    form->addWidget(keepRedlight, r++, 0, 1, 3);
    form->addWidget(redlightContour, r++, 0, 1, 3);
    form->addWidget(markTime, r++, 0, 1, 3);
    form->addWidget(pbRedlight, r, 0);
    form->addWidget(pbMark, r, 1, 1, 2);

    connect(targetEnable, &QCheckBox::toggled, target, &QWidget::setEnabled);
    target->setEnabled(false);
    connect(pbMark, &QPushButton::clicked, this, &PW_JiagongWidget::markRequested);
    connect(pbRedlight, &QPushButton::clicked, this, &PW_JiagongWidget::redlightRequested);
    connect(pbCurrentReset, &QPushButton::clicked, this, &PW_JiagongWidget::on_pb_currentreset_clicked);
    connect(pbTotalReset, &QPushButton::clicked, this, &PW_JiagongWidget::on_pb_totalreset_clicked);
    applyShortcuts();
}

MarkPanelState PW_JiagongWidget::getState(int documentCounter) const {
    MarkPanelState s;
    s.syncRowPointer = documentCounter;
    s.productionTarget = targetEnable->isChecked() ? target->text().toInt() : -1;
    s.completedTotal = total->text().toInt();
    s.achievedCount = current->text().toInt();
    s.markMode = markMode->currentIndex();
    s.redLightContinuous = keepRedlight->isChecked() ? 1 : 0;
    s.redLightContour = redlightContour->isChecked() ? 1 : 0;
    s.selectedMarkOnly = selectedOnly->isChecked() ? 1 : 0;
    return s;
}

void PW_JiagongWidget::setState(const MarkPanelState& s) {
    const QSignalBlocker blockPanel(this);
    QList<QPair<QObject*, bool>> blocked;
    for (QObject* o : findChildren<QWidget*>())
        blocked.append({o, o->blockSignals(true)});
    const bool hasTarget = s.productionTarget >= 0;
    targetEnable->setChecked(hasTarget);
    target->setEnabled(hasTarget);
    target->setText(QString::number(hasTarget ? s.productionTarget : noTargetShown));
    total->setText(QString::number(s.completedTotal));
    current->setText(QString::number(s.achievedCount));
    if (s.markMode >= 0 && s.markMode < markMode->count())
        markMode->setCurrentIndex(s.markMode);
    keepRedlight->setChecked(s.redLightContinuous != 0);
    redlightContour->setChecked(s.redLightContour != 0);
    selectedOnly->setChecked(s.selectedMarkOnly != 0);
    for (const auto& b : blocked)
        b.first->blockSignals(b.second);
}

void PW_JiagongWidget::applyShortcuts() {
    DV_System* sys = DV_System::instance();
    auto keyOf = [sys](const char* key, const char* def) {
        const QString v = sys->isInitialised() ? sys->getLaserParam("shortcut", key, def) : QString(def);
        return QKeySequence(v.isEmpty() ? QString(def) : v, QKeySequence::NativeText);
    };
    pbMark->setShortcut(keyOf("marking", "F2"));
    pbRedlight->setShortcut(keyOf("redlight", "F1"));
    pbCurrentReset->setShortcut(keyOf("currentReset", "Ctrl+R"));
    pbTotalReset->setShortcut(keyOf("totalReset", "Ctrl+Alt+R"));
}

void PW_JiagongWidget::on_pb_currentreset_clicked() {
    current->setText("0");
    emit countersReset();
}

void PW_JiagongWidget::on_pb_totalreset_clicked() {
    total->setText("0");
    emit countersReset();
}
