/*
 * Builds a small dialog with two spin boxes, one for the target marking size above one for the
 * actual size, set in a column beside a vertical Confirm/Cancel box. A caller fills the target
 * with setTargetSize, runs the dialog, then reads the result with ratioText. Confirm closes the
 * dialog only while the actual size is non-zero, so after acceptance ratioText returns a number.
 * languageChange sets every visible text and runs last in the constructor, once all widgets exist.
 */
#include "ui/dialogs/pw_zazuzivizbilidialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both boxes share one setup: values from 0 to 500 with four decimals, starting at 100, so an
// untouched dialog gives a ratio of 1.
QDoubleSpinBox* calculatorBox(QWidget* parent, const char* name) {
    auto* b = new QDoubleSpinBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setDecimals(4);
    b->setRange(0, 500);
    b->setValue(100);
    return b;
}

QLabel* calculatorLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setStyleSheet(QStringLiteral("background:transparent;border-width:0;border-style:outset"));
    l->setWordWrap(false);
    return l;
}

} // namespace

PW_ZazuzivizbiliDialog::PW_ZazuzivizbiliDialog(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setObjectName(QStringLiteral("PW_ZazuzivizbiliDialog"));
    setModal(modal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    resize(201, 113);
    setBaseSize(0, 0);
    setSizeGripEnabled(false);
    label_target = calculatorLabel(this);
    painter_range = calculatorBox(this, "painter_range");
    label_actual = calculatorLabel(this);
    mark_range = calculatorBox(this, "mark_range");
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    auto* column = new QVBoxLayout;
    column->addWidget(label_target);
    column->addWidget(painter_range);
    column->addWidget(label_actual);
    column->addWidget(mark_range);
    auto* row = new QHBoxLayout(this);
    row->addLayout(column);
    row->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PW_ZazuzivizbiliDialog::validate);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    languageChange();
}

void PW_ZazuzivizbiliDialog::setTargetSize(const QString& text) {
    painter_range->setValue(text.toDouble());
}

QString PW_ZazuzivizbiliDialog::ratioText() const {
    // No ratio exists for an actual size of 0; the empty text leaves the scale as it is.
    if (mark_range->value() == 0.0)
        return QString();
    // Six significant digits, e.g. target 100 and actual 80 give "1.25".
    return QString::number(painter_range->value() / mark_range->value(), 'g', 6);
}

void PW_ZazuzivizbiliDialog::validate() {
    // A zero actual size leaves the dialog open with no message; Confirm does nothing until the
    // value changes.
    if (mark_range->value() == 0.0)
        return;
    accept();
}

void PW_ZazuzivizbiliDialog::cancel() {
    reject();
}

void PW_ZazuzivizbiliDialog::languageChange() {
    setWindowTitle(tr("Calculate proportion"));
    label_target->setText(tr("Target marking size"));
    label_actual->setText(tr("Actual marking size"));
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
}
