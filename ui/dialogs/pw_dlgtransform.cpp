/*
 * Builds and runs five transform option dialogs (move, rotate, scale, mirror and move-rotate) from
 * one form, PW_TransformForm, whose setupForm creates only the widgets a Kind needs. Each dialog's
 * constructor reads its last choices from the "/Modify" settings group. updateData writes the
 * caller's data struct, and the destructor stores the choices again when the store allows saving.
 * The helpers in the unnamed namespace turn the three radio buttons into a mode and a copy count,
 * and share the five settings of the two rotating dialogs. Only scale also checks its input on
 * accept and keeps X and Y in step while isotropic.
 */
#include "ui/dialogs/pw_dlgtransform.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_modification.h"

namespace {

// Gives the translation context and default object name for a kind. The return after the switch
// covers values outside the enum.
const char* transformContext(Ui::PW_TransformForm::Kind kind) {
    switch (kind) {
    case Ui::PW_TransformForm::Move:
        return "PW_DlgMove";
    case Ui::PW_TransformForm::Rotate:
        return "PW_DlgRotate";
    case Ui::PW_TransformForm::Scale:
        return "PW_DlgScale";
    case Ui::PW_TransformForm::Mirror:
        return "PW_DlgMirror";
    case Ui::PW_TransformForm::MoveRotate:
        return "PW_DlgMoveRotate";
    }
    return "PW_DlgMove";
}

// 0 delete original, 1 keep original, 2 multiple copies (also when none is checked).
int transformMode(const Ui::PW_TransformForm& f) {
    // The null checks let forms without a given radio be read. The mirror form has no multi-copy
    // radio, so when neither of its two radios is checked this still answers 2.
    if (f.rbMove && f.rbMove->isChecked())
        return 0;
    if (f.rbCopy && f.rbCopy->isChecked())
        return 1;
    return 2;
}

void transformCheckMode(Ui::PW_TransformForm& f, int mode) {
    // Any other value, or 2 on the mirror form, leaves the radio buttons as they were.
    if (mode == 0)
        f.rbMove->setChecked(true);
    else if (mode == 1)
        f.rbCopy->setChecked(true);
    else if (mode == 2 && f.rbMultiCopy)
        f.rbMultiCopy->setChecked(true);
}

// The count of "Multiple Copies" in the rotate, scale and move-rotate dialogs: a decimal
// integer kept within 1..100; anything else reads as 1. The field shows what was used.
int transformBoundedCopies(QLineEdit* field) {
    // Examples: "250" yields PW_MaxTransformCopies and rewrites the field. "abc", "0" and "-3" all
    // yield 1, and the field then shows "1". " 12 " yields 12 and leaves the field untouched.
    bool ok = false;
    int n = field->text().trimmed().toInt(&ok);
    if (!ok)
        n = 1;
    const int bounded = qBound(1, n, PW_MaxTransformCopies);
    if (bounded != n || !ok)
        field->setText(QString::number(bounded));
    return bounded;
}

int transformNumber(Ui::PW_TransformForm& f) {
    // Delete original means zero copies and keep original means one; only multiple copies reads
    // the number field.
    const int mode = transformMode(f);
    if (mode == 0)
        return 0;
    if (mode == 1)
        return 1;
    return transformBoundedCopies(f.leNumber);
}

QString transformNumberText(double value) {
    // Six significant digits, so 89.99999999 is shown as "90".
    return QString::number(value, 'g', 6);
}

// Reads in "/Modify"; the caller ends the group.
void transformBegin() {
    DV_SettingsStore::instance()->beginGroup("/Modify");
}
void transformEnd() {
    DV_SettingsStore::instance()->endGroup();
}

// The rotate and move-rotate dialogs keep the same five settings under their own key prefix.
void transformReadTurning(Ui::PW_TransformForm& f, const QString& prefix, const char* defaultAngle) {
    // All values are read and the group is closed before any widget is touched. The defaults are
    // ten copies, delete original, and both current-layer and current-attribute boxes off.
    transformBegin();
    DV_SettingsStore* s = DV_SettingsStore::instance();
    const QString copies = s->readEntry(prefix + "Copies", "10");
    const int mode = s->readNumEntry(prefix + "Mode", 0);
    const QString angle = s->readEntry(prefix + "Angle", defaultAngle);
    const int layer = s->readNumEntry(prefix + "UseCurrentLayer", 0);
    const int attributes = s->readNumEntry(prefix + "UseCurrentAttributes", 0);
    transformEnd();
    // A mode of 0 checks rbMove, which also disables leNumber through the toggled connections made
    // in setupForm.
    transformCheckMode(f, mode);
    f.leNumber->setText(copies);
    f.leAngle->setText(angle);
    f.cbCurrentLayer->setChecked(layer != 0);
    f.cbCurrentAttributes->setChecked(attributes != 0);
}

void transformWriteTurning(const Ui::PW_TransformForm& f, const QString& prefix) {
    // Returns without writing when the store forbids saving; the rotate and move-rotate
    // destructors rely on this check.
    if (!DV_SettingsStore::saveAllowed)
        return;
    transformBegin();
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->writeEntry(prefix + "Copies", f.leNumber->text());
    s->writeEntry(prefix + "Mode", transformMode(f));
    s->writeEntry(prefix + "Angle", f.leAngle->text());
    s->writeEntry(prefix + "UseCurrentLayer", f.cbCurrentLayer->isChecked() ? 1 : 0);
    s->writeEntry(prefix + "UseCurrentAttributes", f.cbCurrentAttributes->isChecked() ? 1 : 0);
    transformEnd();
}

} // namespace

void Ui::PW_TransformForm::setupForm(QDialog* dialog, Kind kind) {
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QString::fromLatin1(transformContext(kind)));
    auto* outer = new QVBoxLayout(dialog);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* row = new QHBoxLayout();
    auto* column = new QVBoxLayout();

    bgNumber = new QGroupBox(dialog);
    bgNumber->setObjectName("bgNumber");
    auto* numberLayout = new QVBoxLayout(bgNumber);
    rbMove = new QRadioButton(bgNumber);
    rbMove->setObjectName("rbMove");
    numberLayout->addWidget(rbMove);
    rbCopy = new QRadioButton(bgNumber);
    rbCopy->setObjectName("rbCopy");
    numberLayout->addWidget(rbCopy);
    // The mirror form gets no multiple-copy radio and no number field. Those pointers stay null,
    // and the code below either tests them or never reaches them for mirror.
    if (kind != Mirror) {
        rbMultiCopy = new QRadioButton(bgNumber);
        rbMultiCopy->setObjectName("rbMultiCopy");
        numberLayout->addWidget(rbMultiCopy);
        leNumber = new QLineEdit(bgNumber);
        leNumber->setObjectName("leNumber");
        numberLayout->addWidget(leNumber);
        // leNumber is enabled only while rbMultiCopy is checked. Before any radio is checked it
        // keeps its default enabled state.
        QObject::connect(rbMove, &QRadioButton::toggled, leNumber, &QLineEdit::setDisabled);
        QObject::connect(rbCopy, &QRadioButton::toggled, leNumber, &QLineEdit::setDisabled);
        QObject::connect(rbMultiCopy, &QRadioButton::toggled, leNumber, &QLineEdit::setEnabled);
    }
    column->addWidget(bgNumber);

    if (kind == Rotate || kind == MoveRotate) {
        auto* angleRow = new QHBoxLayout();
        lAngle = new QLabel(dialog);
        lAngle->setObjectName("lAngle");
        leAngle = new QLineEdit(dialog);
        leAngle->setObjectName("leAngle");
        lAngle->setBuddy(leAngle);
        angleRow->addWidget(lAngle);
        angleRow->addWidget(leAngle);
        column->addLayout(angleRow);
    }
    if (kind == Scale) {
        auto* grid = new QGridLayout();
        cbIsotropic = new QCheckBox(dialog);
        cbIsotropic->setObjectName("cbIsotropic");
        // Isotropic starts checked, so Y starts read-only; PW_DlgScale's constructor then applies
        // the stored setting.
        cbIsotropic->setChecked(true);
        grid->addWidget(cbIsotropic, 0, 0, 1, 2);
        lFactor = new QLabel(dialog);
        lFactor->setObjectName("lFactor");
        leFactorX = new QLineEdit(dialog);
        leFactorX->setObjectName("leFactorX");
        leFactorX->setText("1.0");
        grid->addWidget(lFactor, 1, 0);
        grid->addWidget(leFactorX, 1, 1);
        lFactor_2 = new QLabel(dialog);
        lFactor_2->setObjectName("lFactor_2");
        leFactorY = new QLineEdit(dialog);
        leFactorY->setObjectName("leFactorY");
        leFactorY->setText("1.0");
        leFactorY->setReadOnly(true);
        grid->addWidget(lFactor_2, 2, 0);
        grid->addWidget(leFactorY, 2, 1);
        column->addLayout(grid);
    }
    // Only these three kinds get the current-attribute and current-layer boxes. Move and scale set
    // both flags to true in updateData instead.
    if (kind == Rotate || kind == Mirror || kind == MoveRotate) {
        cbCurrentAttributes = new QCheckBox(dialog);
        cbCurrentAttributes->setObjectName("cbCurrentAttributes");
        column->addWidget(cbCurrentAttributes);
        cbCurrentLayer = new QCheckBox(dialog);
        cbCurrentLayer->setObjectName("cbCurrentLayer");
        column->addWidget(cbCurrentLayer);
    }
    column->addStretch(1);
    row->addLayout(column);

    toolButton = new QToolButton(dialog);
    toolButton->setObjectName("toolButton");
    toolButton->setIconSize(QSize(80, 80));
    static const char* pictures[] = {":/extui/dlgmove1.png", ":/extui/dlgmodifyrotate.png",
                                     ":/extui/dlgmodifyscale.png", ":/extui/dlgmodifymirror.png",
                                     ":/extui/dlgmodifymoverotate.png"};
    // pictures here and titles in retranslateForm are indexed by kind, so their order must follow
    // the Kind values.
    toolButton->setIcon(QIcon(pictures[kind]));
    row->addWidget(toolButton, 0, Qt::AlignTop);
    outer->addLayout(row);

    lMessage = new QLabel(dialog);
    lMessage->setObjectName("lMessage");
    lMessage->setStyleSheet("color: rgb(255, 0, 0);");
    lMessage->setWordWrap(true);
    lMessage->hide();
    outer->addWidget(lMessage);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName("buttonBox");
    outer->addWidget(buttonBox);
    // String-based connections reach the dialog's own accept and reject slots, so PW_DlgScale's
    // accept override checks the factors before the dialog closes.
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(accept()));
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
    retranslateForm(dialog, kind);
}

void Ui::PW_TransformForm::retranslateForm(QDialog* dialog, Kind kind) {
    const char* ctx = transformContext(kind);
    auto tr = [ctx](const char* text) { return QCoreApplication::translate(ctx, text); };
    static const char* titles[] = {QT_TRANSLATE_NOOP("PW_DlgMove", "Move/Copy Options"),
                                   QT_TRANSLATE_NOOP("PW_DlgRotate", "Rotation Options"),
                                   QT_TRANSLATE_NOOP("PW_DlgScale", "Scaling Options"),
                                   QT_TRANSLATE_NOOP("PW_DlgMirror", "Mirroring Options"),
                                   QT_TRANSLATE_NOOP("PW_DlgMoveRotate", "Move/Rotate Options")};
    dialog->setWindowTitle(tr(titles[kind]));
    bgNumber->setTitle(tr("Number of copies"));
    rbMove->setText(tr("&Delete Original"));
    rbCopy->setText(tr("&Keep Original"));
    // Each pointer test below skips a widget setupForm did not create for this kind. Only the
    // rotate label ends in a colon.
    if (rbMultiCopy)
        rbMultiCopy->setText(kind == Rotate ? tr("&Multiple Copies:") : tr("&Multiple Copies"));
    // leNumber exists for every kind except mirror, but only move gets this tooltip.
    if (kind == Move)
        leNumber->setToolTip(tr("Number of copies. Maximum 100"));
    if (lAngle)
        lAngle->setText(tr("&Angle (a):"));
    if (cbCurrentAttributes) {
        cbCurrentAttributes->setText(tr("Use current &attributes"));
        cbCurrentLayer->setText(tr("Use current &layer"));
    }
    if (cbIsotropic) {
        cbIsotropic->setText(tr("Isotropic Scaling"));
        cbIsotropic->setToolTip(tr("Scale by the same factor at both x- and y- directions"));
        lFactor->setText(tr("X"));
        lFactor_2->setText(tr("Y"));
    }
    toolButton->setText(tr("..."));
    // Only move and scale relabel their Ok and Cancel buttons.
    if (kind == Move || kind == Scale) {
        buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
        buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    }
}

// ---- move ----

PW_DlgMove::PW_DlgMove(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setupUi(this);
    setModal(modal);
    // Move reads only the copy count and the mode, since its form has no angle or layer boxes.
    transformBegin();
    DV_SettingsStore* s = DV_SettingsStore::instance();
    const QString copies = s->readEntry("/MoveCopies", "10");
    const int mode = s->readNumEntry("/MoveMode", 0);
    transformEnd();
    transformCheckMode(*this, mode);
    leNumber->setText(copies);
}

PW_DlgMove::~PW_DlgMove() {
    if (!DV_SettingsStore::saveAllowed)
        return;
    transformBegin();
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->writeEntry("/MoveCopies", leNumber->text());
    s->writeEntry("/MoveMode", transformMode(*this));
    transformEnd();
}

void PW_DlgMove::setData(DV_MoveData* d) {
    data = d;
}

void PW_DlgMove::updateData() {
    if (!data)
        return;
    const int mode = transformMode(*this);
    // Delete original gives 0 and keep original gives 1. Multiple copies evaluates the field as an
    // expression instead of going through transformBoundedCopies.
    if (mode == 0) {
        data->number = 0;
    } else if (mode == 1) {
        data->number = 1;
    } else {
        bool ok = false;
        const double value = DV_Math::eval(leNumber->text(), &ok);
        // Truncated towards zero; a negative count tells the tool to report the correction.
        const double n = std::trunc(std::fabs(value));
        // Examples: "-3.7" gives 3, "0.5" truncates to 0 and gives -1, text that does not evaluate
        // gives -1, and a count above PW_MaxTransformCopies gives its negative.
        if (ok && n >= 1.0 && n <= PW_MaxTransformCopies)
            data->number = int(n);
        else
            data->number = (ok && n > PW_MaxTransformCopies) ? -PW_MaxTransformCopies : -1;
        // A negative count is shown back without its sign, so the field then holds 1 or the
        // maximum.
        if (data->number < 0)
            leNumber->setText(QString::number(-data->number));
    }
    // The move form has no attribute or layer boxes, so both flags are always on.
    data->useCurrentAttributes = true;
    data->useCurrentLayer = true;
}

void PW_DlgMove::languageChange() {
    retranslateUi(this);
}

// ---- rotate ----

PW_DlgRotate::PW_DlgRotate(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setupUi(this);
    setModal(modal);
    // Rotate defaults to a 90 degree angle when nothing is stored.
    transformReadTurning(*this, QStringLiteral("/Rotate"), "90.0");
}

PW_DlgRotate::~PW_DlgRotate() {
    // transformWriteTurning itself skips writing when the store forbids saving.
    transformWriteTurning(*this, QStringLiteral("/Rotate"));
}

void PW_DlgRotate::setData(DV_RotateData* d) {
    data = d;
    // The caller's angle replaces the stored one only when its magnitude exceeds
    // DV_Tolerance::Length, so a zero angle keeps the last used value. For example, 1.5707963
    // radians shows as "90".
    if (data && std::fabs(data->angle) > DV_Tolerance::Length)
        leAngle->setText(transformNumberText(DV_Math::rad2deg(data->angle)));
}

void PW_DlgRotate::updateData() {
    if (!data)
        return;
    // The count is 0, 1 or the bounded multiple-copy count, e.g. "150" becomes
    // PW_MaxTransformCopies.
    data->number = transformNumber(*this);
    // The field holds degrees and is evaluated as an expression before being converted to radians.
    data->angle = DV_Math::deg2rad(DV_Math::eval(leAngle->text(), 0.0));
    data->useCurrentAttributes = cbCurrentAttributes->isChecked();
    data->useCurrentLayer = cbCurrentLayer->isChecked();
}

void PW_DlgRotate::languageChange() {
    retranslateUi(this);
}

// ---- scale ----

PW_DlgScale::PW_DlgScale(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setupUi(this);
    setModal(modal);
    transformBegin();
    DV_SettingsStore* s = DV_SettingsStore::instance();
    const QString copies = s->readEntry("/ScaleCopies", "10");
    const int mode = s->readNumEntry("/ScaleMode", 0);
    // Isotropic defaults to on and both factors default to "1.0".
    const int isotropic = s->readNumEntry("/ScaleIsotropic", 1);
    scaleFactorX = s->readEntry("/ScaleFactorX", "1.0");
    scaleFactorY = s->readEntry("/ScaleFactorY", "1.0");
    transformEnd();
    transformCheckMode(*this, mode);
    leNumber->setText(copies);
    const QString x = scaleFactorX;
    QString y = scaleFactorY;
    cbIsotropic->setChecked(isotropic != 0);
    leFactorX->setText(x);
    leFactorY->setDisabled(isotropic != 0);
    leFactorY->setReadOnly(isotropic != 0);
    // While isotropic, the stored Y is ignored and Y shows X; e.g. a stored X of "2" and Y of "3"
    // both display as "2".
    if (isotropic != 0)
        y = x;
    leFactorY->setText(y);
    scaleFactorX = x;
    scaleFactorY = y;
    // Connected only after the fields are filled, so the setText calls above do not run the slots.
    connect(cbIsotropic, &QCheckBox::toggled, this, &PW_DlgScale::on_cbIsotropic_toggled);
    connect(leFactorX, &QLineEdit::textChanged, this, &PW_DlgScale::on_leFactorX_textChanged);
    connect(leFactorY, &QLineEdit::textChanged, this, &PW_DlgScale::on_leFactorY_textChanged);
}

PW_DlgScale::~PW_DlgScale() {
    if (!DV_SettingsStore::saveAllowed)
        return;
    transformBegin();
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->writeEntry("/ScaleCopies", leNumber->text());
    s->writeEntry("/ScaleMode", transformMode(*this));
    s->writeEntry("/ScaleIsotropic", cbIsotropic->isChecked() ? 1 : 0);
    s->writeEntry("/ScaleFactorX", leFactorX->text());
    s->writeEntry("/ScaleFactorY", leFactorY->text());
    transformEnd();
}

void PW_DlgScale::setData(DV_ScaleData* d) {
    data = d;
}

void PW_DlgScale::on_cbIsotropic_toggled(bool checked) {
    // Unchecking keeps whatever Y holds, while checking copies the last X text into Y.
    leFactorY->setDisabled(checked);
    leFactorY->setReadOnly(checked);
    if (checked) {
        scaleFactorY = scaleFactorX;
        leFactorY->setText(scaleFactorY);
    }
}

void PW_DlgScale::on_leFactorX_textChanged(const QString& text) {
    scaleFactorX = text;
    // While isotropic, each edit of X is copied into Y, which also runs on_leFactorY_textChanged.
    if (cbIsotropic->isChecked()) {
        scaleFactorY = text;
        leFactorY->setText(text);
    }
}

void PW_DlgScale::on_leFactorY_textChanged(const QString& text) {
    scaleFactorY = text;
}

void PW_DlgScale::accept() {
    bool okX = false;
    bool okY = false;
    const double x = DV_Math::eval(leFactorX->text(), &okX);
    // With isotropic on, Y is judged by the X text.
    const double y = DV_Math::eval(cbIsotropic->isChecked() ? leFactorX->text() : leFactorY->text(), &okY);
    // Only factors that evaluate and lie within DV_Tolerance::Length of zero are refused. Text
    // that does not evaluate passes here and is dealt with in updateData.
    if ((okX && std::fabs(x) < DV_Tolerance::Length) || (okY && std::fabs(y) < DV_Tolerance::Length)) {
        lMessage->setText(tr("A scale factor of 0 is not allowed."));
        lMessage->show();
        return;
    }
    lMessage->hide();
    QDialog::accept();
}

void PW_DlgScale::updateData() {
    if (!data)
        return;
    data->number = transformNumber(*this);
    // Reads the fields again instead of relying on the values the slots cached.
    scaleFactorX = leFactorX->text();
    leFactorY->setDisabled(cbIsotropic->isChecked());
    if (cbIsotropic->isChecked()) {
        scaleFactorY = scaleFactorX;
        leFactorY->setText(scaleFactorY);
    } else {
        scaleFactorY = leFactorY->text();
    }
    bool okX = false;
    bool okY = false;
    const double x = DV_Math::eval(scaleFactorX, &okX);
    const double y = DV_Math::eval(scaleFactorY, &okY);
    // Both factors must evaluate. Otherwise both fields are reset to "1", the factor becomes
    // DV_Vector(false), and the attribute and layer flags keep their earlier values.
    if (okX && okY) {
        data->factor = DV_Vector(x, y, 0.0);
        data->useCurrentAttributes = true;
        data->useCurrentLayer = true;
    } else {
        leFactorX->setText("1");
        leFactorY->setText("1");
        data->factor = DV_Vector(false);
    }
}

void PW_DlgScale::languageChange() {
    retranslateUi(this);
}

// ---- mirror ----

PW_DlgMirror::PW_DlgMirror(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setupUi(this);
    setModal(modal);
    transformBegin();
    DV_SettingsStore* s = DV_SettingsStore::instance();
    const int mode = s->readNumEntry("/MirrorMode", 0);
    const int layer = s->readNumEntry("/MirrorUseCurrentLayer", 0);
    const int attributes = s->readNumEntry("/MirrorUseCurrentAttributes", 0);
    transformEnd();
    // Only modes 0 and 1 are applied. A stored 2, or any other value, leaves both radios
    // unchecked, and updateData then leaves data->copy unchanged.
    if (mode == 0 || mode == 1)
        transformCheckMode(*this, mode);
    cbCurrentLayer->setChecked(layer != 0);
    cbCurrentAttributes->setChecked(attributes != 0);
}

PW_DlgMirror::~PW_DlgMirror() {
    if (!DV_SettingsStore::saveAllowed)
        return;
    transformBegin();
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->writeEntry("/MirrorMode", transformMode(*this));
    s->writeEntry("/MirrorUseCurrentLayer", cbCurrentLayer->isChecked() ? 1 : 0);
    s->writeEntry("/MirrorUseCurrentAttributes", cbCurrentAttributes->isChecked() ? 1 : 0);
    transformEnd();
}

void PW_DlgMirror::setData(DV_MirrorData* d) {
    data = d;
}

void PW_DlgMirror::updateData() {
    if (!data)
        return;
    // With neither radio checked, copy keeps its previous value.
    if (rbMove->isChecked())
        data->copy = false;
    else if (rbCopy->isChecked())
        data->copy = true;
    data->useCurrentAttributes = cbCurrentAttributes->isChecked();
    data->useCurrentLayer = cbCurrentLayer->isChecked();
}

void PW_DlgMirror::languageChange() {
    retranslateUi(this);
}

// ---- move and rotate ----

PW_DlgMoveRotate::PW_DlgMoveRotate(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setupUi(this);
    setModal(modal);
    // Move-rotate defaults to an angle of 0.
    transformReadTurning(*this, QStringLiteral("/MoveRotate"), "0.0");
}

PW_DlgMoveRotate::~PW_DlgMoveRotate() {
    transformWriteTurning(*this, QStringLiteral("/MoveRotate"));
}

void PW_DlgMoveRotate::setData(DV_MoveRotateData* d) {
    data = d;
    // Unlike rotate, any caller angle, zero included, replaces the stored one.
    if (data)
        leAngle->setText(transformNumberText(DV_Math::rad2deg(data->angle)));
}

void PW_DlgMoveRotate::updateData() {
    if (!data)
        return;
    // Same as rotate: the count follows the mode, and the degree field becomes radians.
    data->number = transformNumber(*this);
    data->angle = DV_Math::deg2rad(DV_Math::eval(leAngle->text(), 0.0));
    data->useCurrentAttributes = cbCurrentAttributes->isChecked();
    data->useCurrentLayer = cbCurrentLayer->isChecked();
}

void PW_DlgMoveRotate::languageChange() {
    retranslateUi(this);
}
