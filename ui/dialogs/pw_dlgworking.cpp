#include "ui/dialogs/pw_dlgworking.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/base/dv_system.h"

PW_DlgWorking::PW_DlgWorking(QWidget* parent, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setModal(modal);
    setObjectName("PW_DlgWorking");
    label = new QLabel(this);
    label->setObjectName("label_content");
    line = new QFrame(this);
    line->setObjectName("line");
    line->setFrameShape(QFrame::HLine);
    nudgeBox = new QWidget(this);
    nudgeBox->setObjectName("nudgeControls");
    auto* grid = new QGridLayout(nudgeBox);
    auto* up = new QPushButton(QStringLiteral("\u2191"), nudgeBox);
    auto* down = new QPushButton(QStringLiteral("\u2193"), nudgeBox);
    auto* left = new QPushButton(QStringLiteral("\u2190"), nudgeBox);
    auto* right = new QPushButton(QStringLiteral("\u2192"), nudgeBox);
    up->setObjectName("pb_up");
    down->setObjectName("pb_down");
    left->setObjectName("pb_left");
    right->setObjectName("pb_right");
    stepBox = new QDoubleSpinBox(nudgeBox);
    stepBox->setObjectName("sb_step");
    stepBox->setRange(0.001, 100.0);
    stepBox->setDecimals(3);
    grid->addWidget(up, 0, 1);
    grid->addWidget(left, 1, 0);
    grid->addWidget(stepBox, 1, 1);
    grid->addWidget(right, 1, 2);
    grid->addWidget(down, 2, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label);
    lay->addWidget(line);
    lay->addWidget(nudgeBox);
    auto* stop = new QPushButton(tr("Stop"), this);
    stop->setObjectName("pb_stop");
    lay->addWidget(stop);
    connect(stop, &QPushButton::clicked, this, &QDialog::reject);
    connect(up, &QPushButton::clicked, this, [this] { nudge(0, step()); });
    connect(down, &QPushButton::clicked, this, [this] { nudge(0, -step()); });
    connect(left, &QPushButton::clicked, this, [this] { nudge(-step(), 0); });
    connect(right, &QPushButton::clicked, this, [this] { nudge(step(), 0); });

    double s = 0.5;
    DV_System* sys = DV_System::instance();
    if (sys->isInitialised()) {
        s = sys->getLaserParam("redlight", "buju").toDouble();
        if (s == 0.0) {
            s = 0.5;
            sys->setLaserParam("redlight", "buju", "0.5");
        }
        offsetX = sys->getLaserParam("redlight", "offsetx").toDouble();
        offsetY = sys->getLaserParam("redlight", "offsety").toDouble();
    }
    stepBox->setValue(s);
    connect(stepBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [](double v) {
        if (DV_System::instance()->isInitialised())
            DV_System::instance()->setLaserParam("redlight", "buju", QString::number(v, 'g', 6));
    });
}

void PW_DlgWorking::showContent(const QString& text) {
    label->setText(text);
}
QString PW_DlgWorking::content() const {
    return label->text();
}
void PW_DlgWorking::setLineVisible(bool on) {
    line->setVisible(on);
}
void PW_DlgWorking::setNudgeControlsVisible(bool on) {
    nudgeBox->setVisible(on);
}
bool PW_DlgWorking::nudgeControlsVisible() const {
    return !nudgeBox->isHidden();
}
double PW_DlgWorking::step() const {
    return stepBox->value();
}

void PW_DlgWorking::nudge(double dx, double dy) {
    // Mode 1 is the red-light preview: the nudge moves the red light; otherwise the entities.
    if (mode == 1) {
        if (dx != 0.0) {
            offsetX += dx;
            emit updateRedlightDlgSignal(1, offsetX);
        }
        if (dy != 0.0) {
            offsetY += dy;
            emit updateRedlightDlgSignal(2, offsetY);
        }
    } else {
        emit moveEntitysPosition(dx, dy);
    }
}

void PW_DlgWorking::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2) {
        emit f2Triggle();
        return;
    }
    QDialog::keyPressEvent(event);
}
