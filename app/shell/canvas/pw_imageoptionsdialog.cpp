/*
 * Collects the pixel size, borders and colour choices for an image export. The two size spin boxes
 * are coupled: a change to either recomputes the other from the drawing's aspect ratio, which
 * setGraphicSize sets. The adjusting flag stops each recomputed value from echoing back. The
 * getters read the widgets' current values directly.
 */
#include "app/shell/canvas/pw_imageoptionsdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <cmath>

namespace {
constexpr int kMaxPixels = 16384;
// The range is set before the value because a new QSpinBox accepts only 0 to 99, so setting 640
// first would clamp it to 99.
QSpinBox* spin(QWidget* parent, int min, int max, int value) {
    auto* s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}
} // namespace

PW_ImageOptionsDialog::PW_ImageOptionsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Image Export Options"));
    auto* form = new QFormLayout(this);
    width = spin(this, 1, kMaxPixels, 640);
    height = spin(this, 1, kMaxPixels, 480);
    borderX = spin(this, 0, 1000, 5);
    borderY = spin(this, 0, 1000, 5);
    black = new QCheckBox(tr("Black background"), this);
    blackWhite = new QCheckBox(tr("Black and white"), this);
    blackWhite->setChecked(true);
    form->addRow(tr("Width:"), width);
    form->addRow(tr("Height:"), height);
    form->addRow(tr("Left and right border:"), borderX);
    form->addRow(tr("Top and bottom border:"), borderY);
    form->addRow(black);
    form->addRow(blackWhite);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after the defaults are set, so setting one default cannot rewrite the other
    // through the 1×1 initial graphic size.
    connect(width, QOverload<int>::of(&QSpinBox::valueChanged), this, &PW_ImageOptionsDialog::widthChanged);
    connect(height, QOverload<int>::of(&QSpinBox::valueChanged), this, &PW_ImageOptionsDialog::heightChanged);
}

void PW_ImageOptionsDialog::setGraphicSize(const DV_Vector& size) {
    // The negated comparisons also reject NaN, and a side of zero or less would make the ratio in
    // widthChanged or heightChanged divide by zero or flip sign.
    if (!(size.x > 0.0) || !(size.y > 0.0))
        return;
    graphicSize = size;
    // Guards both setValue calls, so the stored size is taken as it is rather than one side being
    // recomputed from the other; for example, 1000.4×250 gives 1000×250. Each side is clamped on
    // its own.
    adjusting = true;
    width->setValue(qBound(1, int(std::lround(size.x)), kMaxPixels));
    height->setValue(qBound(1, int(std::lround(size.y)), kMaxPixels));
    adjusting = false;
}

void PW_ImageOptionsDialog::widthChanged(int w) {
    if (adjusting)
        return;
    adjusting = true;
    // Keeps the drawing's proportions: for a 400×300 graphic, a width of 800 gives a height of
    // 800·300/400 = 600.
    height->setValue(qBound(1, int(std::lround(w * graphicSize.y / graphicSize.x)), kMaxPixels));
    adjusting = false;
}

void PW_ImageOptionsDialog::heightChanged(int h) {
    if (adjusting)
        return;
    adjusting = true;
    // Mirror of widthChanged: for 400×300, a height of 150 gives a width of 200.
    width->setValue(qBound(1, int(std::lround(h * graphicSize.x / graphicSize.y)), kMaxPixels));
    adjusting = false;
}

QSize PW_ImageOptionsDialog::getSize() const {
    return QSize(width->value(), height->value());
}
// Width holds the left and right border, height the top and bottom one.
QSize PW_ImageOptionsDialog::getBorders() const {
    return QSize(borderX->value(), borderY->value());
}
bool PW_ImageOptionsDialog::isBackgroundBlack() const {
    return black->isChecked();
}
bool PW_ImageOptionsDialog::isBlackWhite() const {
    return blackWhite->isChecked();
}
