/*
 * Builds the running dialog in code: a content label, a separator, a box of four arrow buttons
 * around a step spin box, and Cancel (Esc) and F2 buttons. The step is loaded from the "redlight"
 * parameter "buju" of DV_System and written back on each change, both only while the system is
 * initialised. Every arrow click goes through nudge, which acts by mode: mode 1 asks to move the
 * drawing by the spin box step, mode 2 sends the red-light dialog a new offset, and other modes do
 * nothing. Closing the window is routed through reject.
 */
#include "ui/dialogs/pw_dlgworking.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "engine/base/dv_system.h"

namespace {

// Creates one 32-pixel icon button in parent. QKeySequence reads key as a key name, so "Up" binds
// the Up arrow key and the arrow keys press these buttons.
QToolButton* dwArrow(QWidget* parent, const char* name, const char* icon, const char* key) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QLatin1String(icon)));
    b->setIconSize(QSize(32, 32));
    b->setShortcut(QKeySequence(QLatin1String(key)));
    return b;
}

// Returns a red-light parameter as a number; a value that does not convert to double yields 0.
double dwRedlight(const char* key) {
    return DV_System::instance()->getLaserParam("redlight", key, QVariant()).toDouble();
}

} // namespace

PW_DlgWorking::PW_DlgWorking(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowMaximizeButtonHint)) {
    setModal(modal);
    setObjectName(QStringLiteral("PW_DlgWorking"));
    setWindowTitle(tr("Line"));
    resize(421, 137);

    cancel_toolButton = new QToolButton(this);
    cancel_toolButton->setObjectName(QStringLiteral("cancel_toolButton"));
    cancel_toolButton->setMinimumSize(115, 31);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    nudgeBox = new QWidget(this);
    nudgeBox->setObjectName(QStringLiteral("nudgeControls"));
    toolButton_up = dwArrow(nudgeBox, "toolButton_up", ":/main/up.png", "Up");
    toolButton_down = dwArrow(nudgeBox, "toolButton_down", ":/main/down.png", "Down");
    toolButton_left = dwArrow(nudgeBox, "toolButton_left", ":/main/left.png", "Left");
    toolButton_right = dwArrow(nudgeBox, "toolButton_right", ":/main/right.png", "Right");
    dsb_buju = new QDoubleSpinBox(nudgeBox);
    dsb_buju->setObjectName(QStringLiteral("dsb_buju"));
    dsb_buju->setDecimals(3);
    // The spin box cannot go below 0.01 and keeps the default maximum of 99.99, so a step set here
    // is never 0.
    dsb_buju->setMinimum(0.01);
    dsb_buju->setSingleStep(0.1);
    auto* grid = new QGridLayout(nudgeBox);
    grid->addWidget(toolButton_up, 0, 1);
    grid->addWidget(toolButton_left, 1, 0);
    grid->addWidget(dsb_buju, 1, 1);
    grid->addWidget(toolButton_right, 1, 2);
    grid->addWidget(toolButton_down, 2, 1);

    f2_toolButton = new QToolButton(this);
    f2_toolButton->setObjectName(QStringLiteral("f2_toolButton"));
    f2_toolButton->setShortcut(QKeySequence(QStringLiteral("F2")));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_toolButton);
    buttons->addWidget(f2_toolButton);
    buttons->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label);
    lay->addWidget(line);
    lay->addWidget(nudgeBox);
    lay->addLayout(buttons);
    languageChange();

    // The step the nudges move by; a stored 0 would make them do nothing.
    double s = 0.5;
    DV_System* sys = DV_System::instance();
    // Without an initialised system the step shows 0.5 and nothing is read or stored.
    if (sys->isInitialised()) {
        s = sys->getLaserParam("redlight", "buju", QVariant()).toDouble();
        // For example, a stored "0" or a value that does not convert is replaced by "0.5", both in
        // the settings and in the box.
        if (std::fabs(s) < 1e-6) {
            sys->setLaserParam("redlight", "buju", "0.5");
            s = 0.5;
        }
    }
    // This runs before the spin box is connected, so loading neither writes the value back nor
    // moves the focus.
    dsb_buju->setValue(s);

    connect(cancel_toolButton, &QToolButton::clicked, this, &PW_DlgWorking::on_cancel_toolButton_clicked);
    connect(toolButton_up, &QToolButton::clicked, this, &PW_DlgWorking::on_toolButton_up_clicked);
    connect(toolButton_down, &QToolButton::clicked, this, &PW_DlgWorking::on_toolButton_down_clicked);
    connect(toolButton_left, &QToolButton::clicked, this, &PW_DlgWorking::on_toolButton_left_clicked);
    connect(toolButton_right, &QToolButton::clicked, this, &PW_DlgWorking::on_toolButton_right_clicked);
    connect(dsb_buju, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &PW_DlgWorking::on_dsb_buju_valueChanged);
    connect(f2_toolButton, &QToolButton::clicked, this, &PW_DlgWorking::on_f2_toolButton_clicked);
}

void PW_DlgWorking::setLine(DV_Line&) {}
void PW_DlgWorking::updateLine() {}

void PW_DlgWorking::languageChange() {
    // A button's text replaces its shortcut by the text's mnemonic: the shortcut comes after.
    cancel_toolButton->setText(tr("Cancel(ESC)"));
    cancel_toolButton->setShortcut(QKeySequence(QStringLiteral("Esc")));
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
    // Uses isHidden rather than isVisible, so it reports the box's own setting even while the
    // dialog itself is not shown yet.
    return !nudgeBox->isHidden();
}
double PW_DlgWorking::step() const {
    return dsb_buju->value();
}

void PW_DlgWorking::on_cancel_toolButton_clicked() {
    reject();
}
void PW_DlgWorking::on_toolButton_up_clicked() {
    nudge(0, 1);
}
void PW_DlgWorking::on_toolButton_down_clicked() {
    nudge(0, -1);
}
void PW_DlgWorking::on_toolButton_left_clicked() {
    nudge(-1, 0);
}
void PW_DlgWorking::on_toolButton_right_clicked() {
    nudge(1, 0);
}

// Up is +y. Mode 1 example: step 0.5 and Left give moveEntitysPosition(-0.5, 0).
void PW_DlgWorking::nudge(int dx, int dy) {
    if (mode == 1) {
        // A nudged preview moves the drawing (through the marking control's preview offset).
        const double s = step();
        emit moveEntitysPosition(dx * s, dy * s);
    } else if (mode == 2) {
        // Beside the red-light settings dialog the nudges move that dialog's offsets.
        const double b = dwRedlight("buju");
        // For each arrow exactly one of dx and dy is nonzero, so dx decides between the x and y
        // offset. Example: offsetx 2.0, buju 0.5 and Right give updateRedlightDlgSignal(1, 2.5).
        // The stored step is used rather than the box, and the new offset is only sent, not stored
        // here.
        if (dx != 0)
            emit updateRedlightDlgSignal(1, dwRedlight("offsetx") + dx * b);
        else
            emit updateRedlightDlgSignal(2, dwRedlight("offsety") + dy * b);
    }
}

void PW_DlgWorking::on_dsb_buju_valueChanged(double value) {
    if (DV_System::instance()->isInitialised())
        DV_System::instance()->setLaserParam("redlight", "buju", QString::number(value, 'g', 6));
    // The arrow-key shortcuts act at once after the step was typed.
    toolButton_up->setFocus();
}

void PW_DlgWorking::on_f2_toolButton_clicked() {
    emit f2Triggle();
}

void PW_DlgWorking::closeEvent(QCloseEvent* event) {
    // A shown dialog closes only through reject; if it is still visible afterwards, the close
    // event is ignored. A dialog that is already hidden accepts the event at once.
    if (isVisible()) {
        reject();
        if (isVisible()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
