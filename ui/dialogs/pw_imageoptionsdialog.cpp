/*
 * Builds and runs the bitmap export options dialog: Ui::PW_ImageOptionsDialog creates the widgets
 * and wires their edits to the dialog's slots, and the constructor restores the last options from
 * the "/Export" settings group. The size is kept in one of two modes tracked by useResolution,
 * either a resolution factor times the drawing size passed to setGraphicSize or a width and height
 * typed directly. resolutionChanged and sizeChanged switch between the modes and use updateEnabled
 * so that the field updates of one don't fire the other. ok validates the size, stores every
 * option and accepts, after which the getters read the fields.
 */
#include "ui/dialogs/pw_imageoptionsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"

namespace {
// Evaluates a field's text with DV_Math::eval and rounds it to the nearest integer; std::nearbyint
// follows the current rounding mode, so in the default mode 2.5 gives 2 and 3.5 gives 4.
int imageOptionsRounded(const QString& text) {
    return int(std::nearbyint(DV_Math::eval(text, 0.0)));
}
} // namespace

// Creates every widget under d and wires the signals; retranslateUi runs last because the widgets
// are created without text.
void Ui::PW_ImageOptionsDialog::setupUi(QDialog* d) {
    if (d->objectName().isEmpty())
        d->setObjectName(QStringLiteral("PW_ImageOptionsDialog"));
    auto* outer = new QVBoxLayout(d);
    bgSize = new QGroupBox(d);
    bgSize->setObjectName("bgSize");
    auto* sizeGrid = new QGridLayout(bgSize);
    lResolution = new QLabel(bgSize);
    lResolution->setObjectName("lResolution");
    cbResolution = new QComboBox(bgSize);
    cbResolution->setObjectName("cbResolution");
    cbResolution->setEditable(true);
    // Item 0 is the "auto" entry that sizeChanged selects; the others are factors applied to the
    // drawing size, and the box is editable so any factor can be typed.
    cbResolution->addItems({"auto", "1", "2", "3", "4", "5", "10", "15", "20", "25", "50", "75", "100", "150",
                            "300", "600", "1200"});
    lWidth = new QLabel(bgSize);
    lWidth->setObjectName("lWidth");
    leWidth = new QLineEdit("640", bgSize);
    leWidth->setObjectName("leWidth");
    lHeight = new QLabel(bgSize);
    lHeight->setObjectName("lHeight");
    leHeight = new QLineEdit("480", bgSize);
    leHeight->setObjectName("leHeight");
    sizeGrid->addWidget(lResolution, 0, 0);
    sizeGrid->addWidget(cbResolution, 0, 1);
    sizeGrid->addWidget(lWidth, 1, 0);
    sizeGrid->addWidget(leWidth, 1, 1);
    sizeGrid->addWidget(lHeight, 2, 0);
    sizeGrid->addWidget(leHeight, 2, 1);
    outer->addWidget(bgSize);

    bgBorders = new QGroupBox(d);
    bgBorders->setObjectName("bgBorders");
    auto* borderGrid = new QGridLayout(bgBorders);
    lLeftRight = new QLabel(bgBorders);
    lLeftRight->setObjectName("lLeftRight");
    leLeftRight = new QLineEdit(bgBorders);
    leLeftRight->setObjectName("leLeftRight");
    lTopBottom = new QLabel(bgBorders);
    lTopBottom->setObjectName("lTopBottom");
    leTopBottom = new QLineEdit(bgBorders);
    leTopBottom->setObjectName("leTopBottom");
    cbSameBorders = new QCheckBox(bgBorders);
    cbSameBorders->setObjectName("cbSameBorders");
    borderGrid->addWidget(lLeftRight, 0, 0);
    borderGrid->addWidget(leLeftRight, 0, 1);
    borderGrid->addWidget(lTopBottom, 1, 0);
    borderGrid->addWidget(leTopBottom, 1, 1);
    borderGrid->addWidget(cbSameBorders, 2, 0, 1, 2);
    outer->addWidget(bgBorders);

    auto* row = new QHBoxLayout();
    bgBackground = new QGroupBox(d);
    bgBackground->setObjectName("bgBackground");
    auto* bg = new QVBoxLayout(bgBackground);
    rbWhite = new QRadioButton(bgBackground);
    rbWhite->setObjectName("rbWhite");
    rbWhite->setChecked(true);
    rbBlack = new QRadioButton(bgBackground);
    rbBlack->setObjectName("rbBlack");
    bg->addWidget(rbWhite);
    bg->addWidget(rbBlack);
    row->addWidget(bgBackground);
    bgColouring = new QGroupBox(d);
    bgColouring->setObjectName("bgColouring");
    auto* colouring = new QVBoxLayout(bgColouring);
    rbBlackWhite = new QRadioButton(bgColouring);
    rbBlackWhite->setObjectName("rbBlackWhite");
    rbBlackWhite->setChecked(true);
    rbColoured = new QRadioButton(bgColouring);
    rbColoured->setObjectName("rbColoured");
    colouring->addWidget(rbBlackWhite);
    colouring->addWidget(rbColoured);
    row->addWidget(bgColouring);
    outer->addLayout(row);

    lMessage = new QLabel(d);
    lMessage->setObjectName("lMessage");
    lMessage->setStyleSheet("color: rgb(255, 0, 0);");
    lMessage->setWordWrap(true);
    lMessage->hide();
    outer->addWidget(lMessage);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    buttonBox->setObjectName("buttonBox");
    outer->addWidget(buttonBox);
    QWidget::setTabOrder(leWidth, leHeight);
    QWidget::setTabOrder(leHeight, rbWhite);

    // Typing a width or height switches to typed-size mode, editing the resolution recomputes
    // both, and only the left/right border is watched because top/bottom is copied from it.
    QObject::connect(leWidth, SIGNAL(textChanged(QString)), d, SLOT(sizeChanged()));
    QObject::connect(leHeight, SIGNAL(textChanged(QString)), d, SLOT(sizeChanged()));
    QObject::connect(cbResolution, SIGNAL(editTextChanged(QString)), d, SLOT(resolutionChanged()));
    QObject::connect(cbSameBorders, SIGNAL(stateChanged(int)), d, SLOT(sameBordersChanged()));
    QObject::connect(leLeftRight, SIGNAL(textChanged(QString)), d, SLOT(borderChanged()));
    // OK goes through ok() for validation, while Cancel rejects directly.
    QObject::connect(buttonBox, SIGNAL(accepted()), d, SLOT(ok()));
    QObject::connect(buttonBox, SIGNAL(rejected()), d, SLOT(reject()));
    retranslateUi(d);
}

void Ui::PW_ImageOptionsDialog::retranslateUi(QDialog* d) {
    auto tr = [](const char* t) { return QCoreApplication::translate("PW_ImageOptionsDialog", t); };
    d->setWindowTitle(tr("Image Export Options"));
    bgSize->setTitle(tr("Bitmap Size"));
    lResolution->setText(tr("Resolution:"));
    // Item 0 is the only combo entry with translatable text.
    cbResolution->setItemText(0, tr("auto"));
    lWidth->setText(tr("Width:"));
    lHeight->setText(tr("Height:"));
    bgBorders->setTitle(tr("Borders"));
    lLeftRight->setText(tr("Left / Right - Border:"));
    lTopBottom->setText(tr("Top / Bottom - Border:"));
    cbSameBorders->setText(tr("set same size"));
    bgBackground->setTitle(tr("Background"));
    rbWhite->setText(tr("White"));
    rbBlack->setText(tr("B&lack"));
    bgColouring->setTitle(tr("Colouring"));
    rbBlackWhite->setText(tr("Black / White"));
    rbColoured->setText(tr("Coloured"));
}

// updateEnabled is still false throughout, so the field and combo changes made while restoring
// don't run sizeChanged or resolutionChanged and can't overwrite the restored mode.
PW_ImageOptionsDialog::PW_ImageOptionsDialog(QWidget* parent, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Export");
    useResolution = s->readEntry("/UseResolution", "1") == "1";
    if (useResolution) {
        // A stored resolution missing from the items makes findText return -1, leaving no item
        // selected.
        cbResolution->setCurrentIndex(cbResolution->findText(s->readEntry("/Resolution", "1")));
    } else {
        leWidth->setText(s->readEntry("/Width", "640"));
        leHeight->setText(s->readEntry("/Height", "480"));
    }
    // With the keys unset the background is white and the colouring black/white.
    if (s->readEntry("/BlackBackground", "0") == "1")
        rbBlack->setChecked(true);
    else
        rbWhite->setChecked(true);
    if (s->readEntry("/BlackWhite", "1") == "1")
        rbBlackWhite->setChecked(true);
    else
        rbColoured->setChecked(true);
    leLeftRight->setText(s->readEntry("/BorderLeftRight", "5"));
    leTopBottom->setText(s->readEntry("/BorderTopBottom", "5"));
    // Same size copies left/right into top/bottom and locks that field.
    if (s->readEntry("/BorderSameSize", "1") == "1") {
        cbSameBorders->setChecked(true);
        sameBordersChanged();
    }
    s->endGroup();
    // From here on, edits of the size fields and the resolution box take effect.
    updateEnabled = true;
}

// In resolution mode the width and height are recomputed from the current factor and the new size;
// in typed mode the fields stay and the box shows "auto".
void PW_ImageOptionsDialog::setGraphicSize(const DV_Vector& size) {
    graphicSize = size;
    if (useResolution)
        resolutionChanged();
    else
        sizeChanged();
}

// Rounded values of the typed fields, e.g. "640.6" gives 641.
QSize PW_ImageOptionsDialog::getSize() {
    return QSize(imageOptionsRounded(leWidth->text()), imageOptionsRounded(leHeight->text()));
}

QSize PW_ImageOptionsDialog::getBorders() {
    return QSize(imageOptionsRounded(leLeftRight->text()), imageOptionsRounded(leTopBottom->text()));
}

bool PW_ImageOptionsDialog::isBackgroundBlack() {
    return rbBlack->isChecked();
}
bool PW_ImageOptionsDialog::isBlackWhite() {
    return rbBlackWhite->isChecked();
}

void PW_ImageOptionsDialog::ok() {
    const QSize size = getSize();
    // A bitmap of no pixels cannot be written, and a huge one would exhaust the memory.
    if (size.width() < 1 || size.height() < 1 || size.width() > maxPixels || size.height() > maxPixels) {
        // Only the size is checked; the dialog stays open with the message shown, and a later
        // valid OK hides it.
        lMessage->setText(tr("The bitmap must be 1 to %1 pixels wide and high.").arg(maxPixels));
        lMessage->show();
        return;
    }
    lMessage->hide();
    // The options are stored only when settings may be saved, but the dialog is accepted either
    // way.
    if (DV_SettingsStore::saveAllowed) {
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup("/Export");
        s->writeEntry("/UseResolution", useResolution ? 1 : 0);
        s->writeEntry("/Resolution", cbResolution->currentText());
        s->writeEntry("/Width", leWidth->text());
        s->writeEntry("/Height", leHeight->text());
        s->writeEntry("/BorderLeftRight", leLeftRight->text());
        s->writeEntry("/BorderTopBottom", leTopBottom->text());
        s->writeEntry("/BorderSameSize", cbSameBorders->isChecked() ? 1 : 0);
        s->writeEntry("/BlackBackground", rbBlack->isChecked() ? 1 : 0);
        s->writeEntry("/BlackWhite", rbBlackWhite->isChecked() ? 1 : 0);
        s->endGroup();
    }
    accept();
}

// Recomputes width and height from the factor, e.g. factor 2 on a 320.4 x 150.3 drawing gives 641
// x 301; a text that doesn't evaluate, leaving ok false, counts as factor 1.
void PW_ImageOptionsDialog::resolutionChanged() {
    if (!updateEnabled)
        return;
    // Cleared while the fields are set so their textChanged signals don't reach sizeChanged, which
    // would drop back to typed-size mode and reset the box.
    updateEnabled = false;
    bool ok = false;
    double factor = DV_Math::eval(cbResolution->currentText(), &ok);
    if (!ok)
        factor = 1.0;
    const double w = std::nearbyint(factor * graphicSize.x);
    const double h = std::nearbyint(factor * graphicSize.y);
    useResolution = true;
    leWidth->setText(QString::number(w, 'f', 0));
    leHeight->setText(QString::number(h, 'f', 0));
    updateEnabled = true;
}

// A typed width or height leaves resolution mode and shows "auto"; the guard keeps the box's own
// edit-text signal from bringing resolutionChanged back to overwrite the typed values.
void PW_ImageOptionsDialog::sizeChanged() {
    if (!updateEnabled)
        return;
    updateEnabled = false;
    useResolution = false;
    cbResolution->setCurrentIndex(0);
    updateEnabled = true;
}

// When checked, top/bottom takes the left/right value and is disabled so the two can't differ;
// unchecking enables it again and keeps the copied value.
void PW_ImageOptionsDialog::sameBordersChanged() {
    if (cbSameBorders->isChecked()) {
        leTopBottom->setText(leLeftRight->text());
        leTopBottom->setDisabled(true);
    } else {
        leTopBottom->setEnabled(true);
    }
}

// Keeps top/bottom equal to left/right while same size is checked.
void PW_ImageOptionsDialog::borderChanged() {
    if (cbSameBorders->isChecked())
        leTopBottom->setText(leLeftRight->text());
}

// Applies every text again in the current language.
void PW_ImageOptionsDialog::languageChange() {
    retranslateUi(this);
}
