/*
 * Hatch attribute dialog: solid flag, pattern, scale and angle, with an optional live preview. The
 * constructor creates a private preview container and hands it to the preview view; the destructor
 * detaches the view, then deletes the container. setHatch fills the fields from the hatch or, for
 * a new hatch, from stored Draw settings. Any edit fires updatePreview, which rebuilds a sample
 * hatch in that container. accept checks the texts and updateHatch copies them into the hatch,
 * with the angle typed in degrees and stored in radians.
 */
#include "ui/dialogs/pw_dlghatch.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_hatchpattern.h"
#include "ui/dialogs/pw_previewview.h"
#include "ui/widgets/pw_patternbox.h"

void Ui::PW_DlgHatch::setupUi(QDialog* d) {
    if (d->objectName().isEmpty())
        d->setObjectName(QStringLiteral("PW_DlgHatch"));
    auto* outer = new QVBoxLayout(d);
    bgParameter = new QGroupBox(d);
    bgParameter->setObjectName("bgParameter");
    auto* grid = new QGridLayout(bgParameter);
    cbSolid = new QCheckBox(bgParameter);
    cbSolid->setObjectName("cbSolid");
    grid->addWidget(cbSolid, 0, 0, 1, 2);
    cbPattern = new PW_PatternBox(bgParameter);
    cbPattern->setObjectName("cbPattern");
    grid->addWidget(cbPattern, 1, 0, 1, 2);
    lScale = new QLabel(bgParameter);
    lScale->setObjectName("lScale");
    leScale = new QLineEdit(bgParameter);
    leScale->setObjectName("leScale");
    grid->addWidget(lScale, 2, 0);
    grid->addWidget(leScale, 2, 1);
    lAngle = new QLabel(bgParameter);
    lAngle->setObjectName("lAngle");
    leAngle = new QLineEdit(bgParameter);
    leAngle->setObjectName("leAngle");
    grid->addWidget(lAngle, 3, 0);
    grid->addWidget(leAngle, 3, 1);
    outer->addWidget(bgParameter);
    bgPreview = new QGroupBox(d);
    bgPreview->setObjectName("bgPreview");
    auto* previewLayout = new QVBoxLayout(bgPreview);
    cbEnablePreview = new QCheckBox(bgPreview);
    cbEnablePreview->setObjectName("cbEnablePreview");
    previewLayout->addWidget(cbEnablePreview);
    gvPreview = new PW_PreviewView(bgPreview);
    gvPreview->setObjectName("gvPreview");
    previewLayout->addWidget(gvPreview, 1);
    outer->addWidget(bgPreview, 1);
    lMessage = new QLabel(d);
    lMessage->setObjectName("lMessage");
    lMessage->setStyleSheet("color: rgb(255, 0, 0);");
    lMessage->hide();
    outer->addWidget(lMessage);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    buttonBox->setObjectName("buttonBox");
    outer->addWidget(buttonBox);
    // The checkbox, the two edits and the preview toggle are chained; the pattern box is left out
    // of these calls.
    QWidget::setTabOrder(cbSolid, leScale);
    QWidget::setTabOrder(leScale, leAngle);
    QWidget::setTabOrder(leAngle, cbEnablePreview);
    // Solid fill disables the pattern box, both edits and their labels; toggled passes the checked
    // state straight to setDisabled.
    for (QWidget* w :
         {static_cast<QWidget*>(cbPattern), static_cast<QWidget*>(leScale), static_cast<QWidget*>(lScale),
          static_cast<QWidget*>(leAngle), static_cast<QWidget*>(lAngle)})
        QObject::connect(cbSolid, &QCheckBox::toggled, w, &QWidget::setDisabled);
    // String-based connections: updatePreview, accept and reject must stay slots of the dialog,
    // and a misspelled signature fails only at run time with a warning.
    QObject::connect(cbPattern, SIGNAL(patternChanged()), d, SLOT(updatePreview()));
    QObject::connect(cbSolid, SIGNAL(toggled(bool)), d, SLOT(updatePreview()));
    QObject::connect(leAngle, SIGNAL(textChanged(QString)), d, SLOT(updatePreview()));
    QObject::connect(leScale, SIGNAL(textChanged(QString)), d, SLOT(updatePreview()));
    QObject::connect(cbEnablePreview, SIGNAL(toggled(bool)), d, SLOT(updatePreview()));
    QObject::connect(buttonBox, SIGNAL(accepted()), d, SLOT(accept()));
    QObject::connect(buttonBox, SIGNAL(rejected()), d, SLOT(reject()));
    retranslateUi(d);
}

void Ui::PW_DlgHatch::retranslateUi(QDialog* d) {
    auto tr = [](const char* t) { return QCoreApplication::translate("PW_DlgHatch", t); };
    d->setWindowTitle(tr("Choose Hatch Attributes"));
    bgParameter->setTitle(tr("Pattern"));
    cbSolid->setText(tr("Solid Fill"));
    lScale->setText(tr("Scale:"));
    lAngle->setText(tr("Angle:"));
    bgPreview->setTitle(tr("Preview"));
    cbEnablePreview->setText(tr("Enable Preview"));
    // Only the text changes; the buttons keep the Ok and Cancel roles, so accepted and rejected
    // still fire.
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
}

PW_DlgHatch::PW_DlgHatch(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    // Owned by the dialog and deleted in the destructor; it exists before setupUi because
    // updatePreview only checks it for null.
    preview = new DV_EntityContainer(nullptr, true);
    setupUi(this);
    // The view only displays the container; ownership stays with the dialog.
    gvPreview->setContainer(preview);
    gvPreview->setBorders(15, 15, 15, 15);
    gvPreview->addScrollbars();
    cbPattern->init();
}

PW_DlgHatch::~PW_DlgHatch() {
    // Detached first so the view holds no pointer to the container deleted on the next line.
    gvPreview->setContainer(nullptr);
    delete preview;
}

void PW_DlgHatch::polish() {
    ensurePolished();
    // Zooms to fit once the style's sizes are applied by ensurePolished.
    gvPreview->zoomAuto(true, true);
}

void PW_DlgHatch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    gvPreview->zoomAuto(true, true);
}

void PW_DlgHatch::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Each resize rebuilds the sample, and updatePreview ends with a zoom to fit the new size.
    updatePreview();
}

void PW_DlgHatch::setHatch(DV_Hatch& h, bool newHatch) {
    hatch = &h;
    isNew = newHatch;
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Draw");
    // Read for every hatch, but an existing hatch takes only the preview switch from settings; the
    // other stored values serve new hatches.
    const bool previewOn = s->readEntry("/HatchPreview", "0") == "1";
    const QString solid = s->readEntry("/HatchSolid", "0");
    const QString storedPattern = s->readEntry("/HatchPattern", "ANSI31");
    const QString scale = s->readEntry("/HatchScale", "1.0");
    const QString angle = s->readEntry("/HatchAngle", "0.0");
    s->endGroup();
    cbEnablePreview->setChecked(previewOn);
    if (!isNew) {
        cbSolid->setChecked(h.isSolid());
        setPattern(h.getPattern());
        // Six significant digits: a scale of 0.0254 shows as 0.0254, and an angle of π/4 radians
        // shows as 45.
        leScale->setText(QString::number(h.getScale(), 'g', 6));
        leAngle->setText(QString::number(DV_Math::rad2deg(h.getAngle()), 'g', 6));
    } else {
        cbSolid->setChecked(solid == "1");
        setPattern(storedPattern);
        leScale->setText(scale);
        leAngle->setText(angle);
    }
}

void PW_DlgHatch::setPattern(const QString& name) {
    // A name the pattern list does not know is added to the box, so the hatch's pattern name still
    // shows.
    if (!DV_PatternList::instance()->contains(name))
        cbPattern->addItem(name);
    // An exact, case-sensitive match comes first. A fixed-string match, which ignores case, is the
    // fallback, so a stored ansi31 still picks ANSI31. With no match the index stays -1 and the
    // box shows no selection.
    int index = cbPattern->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = cbPattern->findText(name, Qt::MatchFixedString);
    cbPattern->setCurrentIndex(index);
    pattern = cbPattern->getPattern();
}

void PW_DlgHatch::accept() {
    bool ok = false;
    const double scale = DV_Math::eval(leScale->text(), &ok);
    // A scale of 0 would ask the fill for endless lines; it is refused like a non-number.
    if (!cbSolid->isChecked() && (!ok || !std::isfinite(scale) || !(std::fabs(scale) > 0.0))) {
        lMessage->setText(tr("The scale must be a number other than 0."));
        lMessage->show();
        return;
    }
    bool angleOk = false;
    // Only whether the angle parses matters here; updateHatch evaluates it again.
    DV_Math::eval(leAngle->text(), &angleOk);
    if (!cbSolid->isChecked() && !angleOk) {
        lMessage->setText(tr("The angle must be a number."));
        lMessage->show();
        return;
    }
    lMessage->hide();
    QDialog::accept();
}

void PW_DlgHatch::updateHatch() {
    if (!hatch)
        return;
    hatch->setSolid(cbSolid->isChecked());
    // Solid flag and pattern name are always written, even for a solid hatch.
    hatch->setPattern(cbPattern->currentText());
    bool ok = false;
    const double scale = DV_Math::eval(leScale->text(), &ok);
    // A solid hatch may carry a text the dialog did not check: its scale stays.
    if (ok && std::isfinite(scale) && std::fabs(scale) > 0.0)
        hatch->setScale(scale);
    bool angleOk = false;
    const double angle = DV_Math::eval(leAngle->text(), &angleOk);
    // 90 typed becomes about 1.5708 radians; an angle that does not parse leaves the hatch's angle
    // as it was.
    if (angleOk)
        hatch->setAngle(DV_Math::deg2rad(angle));
}

void PW_DlgHatch::updatePreview() {
    if (!preview)
        return;
    // With no hatch, or with the preview off, the sample is cleared and the view is re-zoomed to
    // the empty scene.
    if (!hatch || !cbEnablePreview->isChecked()) {
        preview->clear();
        gvPreview->zoomAuto(true, true);
        return;
    }
    pattern = cbPattern->getPattern();
    // A missing or empty pattern leaves the previous sample on screen.
    if (!pattern || pattern->countDeep() == 0)
        return;
    const QString name = cbPattern->currentText();
    const bool solid = cbSolid->isChecked();
    double scale = DV_Math::eval(leScale->text(), 1.0);
    // While a scale is typed it may pass 0; the preview shows the pattern at 1 meanwhile.
    if (!std::isfinite(scale) || std::fabs(scale) < 1e-6)
        scale = 1.0;
    const double angle = DV_Math::deg2rad(DV_Math::eval(leAngle->text(), 0.0));
    pattern->computeBounds();
    // The sample square is at least 100 units a side, or the pattern's diagonal when that is
    // larger: 30 by 40 gives 100, and 120 by 160 gives 200.
    const double size = std::max(100.0, pattern->getSize().magnitude());

    preview->clear();
    // The sample belongs to the preview container and is drawn with the edited hatch's pen, so it
    // matches the hatch's colour and width.
    auto* previewHatch = new DV_Hatch(preview, {DV_HatchData(solid, scale, angle, name)});
    previewHatch->setPen(hatch->getPen(true));
    auto* boundary = new DV_EntityContainer(previewHatch, true);
    boundary->setPen(DV_Pen(DV2::FlagInvalidPen));
    boundary->addRectangle(DV_Vector(0.0, 0.0), DV_Vector(size, size));
    previewHatch->addEntity(boundary);
    preview->addEntity(previewHatch);
    if (!solid)
        previewHatch->update();
    // The view re-zooms after each rebuild, so a new size or scale stays fully in view.
    gvPreview->zoomAuto(true, true);
}

void PW_DlgHatch::languageChange() {
    retranslateUi(this);
}
