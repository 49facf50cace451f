/*
 * Builds the plain-SVG/CAM export options dialog and keeps its choices in the settings store group
 * "/ExportMakerCam". The constructor lays out five group boxes above an expanding spacer and a
 * Save/Cancel box, sets every visible text through languageChange, and then calls loadSettings,
 * which overwrites the defaults given to the widgets while building. Save runs validate, which
 * writes every widget through saveSettings before accepting; Cancel goes straight to
 * QDialog::reject and writes nothing. languageChange can be called again later to retranslate the
 * texts in place.
 */
#include "ui/dialogs/pw_dlgoptionsmakercam.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "engine/base/dv_settingsstore.h"

namespace {

// A group box with the form's two nested layouts; returns the inner vertical one.
QVBoxLayout* makerCamGroupLayout(QGroupBox* box) {
    // The outer horizontal layout is installed on the box itself; the inner vertical one has no
    // parent until addLayout adopts it, so callers put their rows and checkboxes in the returned
    // layout and the box ends up owning both.
    auto* outer = new QHBoxLayout(box);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* inner = new QVBoxLayout();
    inner->setSpacing(6);
    outer->addLayout(inner);
    return inner;
}

QCheckBox* makerCamCheck(QWidget* parent, const char* name) {
    auto* c = new QCheckBox(parent);
    c->setObjectName(name);
    return c;
}

} // namespace

PW_DlgOptionsMakerCam::PW_DlgOptionsMakerCam(QWidget* parent, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    setModal(modal);
    // Keeps any object name already set on the dialog and only names it when none is present.
    if (objectName().isEmpty())
        setObjectName("PW_DlgOptionsMakerCam");
    // Initial and minimum size are equal, so the dialog can grow but can never be shrunk below its
    // first size.
    resize(500, 522);
    setMinimumSize(500, 522);
    auto* vbox = new QVBoxLayout(this);
    vbox->setObjectName("vboxLayout");
    vbox->setSpacing(6);
    vbox->setContentsMargins(11, 11, 11, 11);

    gbLayers = new QGroupBox(this);
    gbLayers->setObjectName("gbLayers");
    QVBoxLayout* l = makerCamGroupLayout(gbLayers);
    auto* row = new QHBoxLayout();
    row->setObjectName("hLayoutDefaultElementWidth");
    lbDefaultElementWidth = new QLabel(gbLayers);
    lbDefaultElementWidth->setObjectName("lbDefaultElementWidth");
    dSpinBoxDefaultElementWidth = new QDoubleSpinBox(gbLayers);
    dSpinBoxDefaultElementWidth->setObjectName("dSpinBoxDefaultElementWidth");
    dSpinBoxDefaultElementWidth->setDecimals(2);
    // Two decimals, 0 to 99.99 in steps of 0.01; the value 1 set next is only a default, replaced
    // when loadSettings runs at the end of the constructor.
    dSpinBoxDefaultElementWidth->setRange(0, 99.99);
    dSpinBoxDefaultElementWidth->setSingleStep(0.01);
    dSpinBoxDefaultElementWidth->setValue(1);
    dSpinBoxDefaultElementWidth->setMinimumSize(0, 0);
    row->addWidget(lbDefaultElementWidth);
    row->addWidget(dSpinBoxDefaultElementWidth);
    l->addLayout(row);
    checkInvisibleLayers = makerCamCheck(gbLayers, "checkInvisibleLayers");
    checkConstructionLayers = makerCamCheck(gbLayers, "checkConstructionLayers");
    l->addWidget(checkInvisibleLayers);
    l->addWidget(checkConstructionLayers);

    gbBlocks = new QGroupBox(this);
    gbBlocks->setObjectName("gbBlocks");
    checkBlocksInline = makerCamCheck(gbBlocks, "checkBlocksInline");
    // Starts ticked, matching the default of 1 that loadSettings uses for "/WriteBlocksInline"
    // when the key is absent.
    checkBlocksInline->setChecked(true);
    makerCamGroupLayout(gbBlocks)->addWidget(checkBlocksInline);

    gbEllipses = new QGroupBox(this);
    gbEllipses->setObjectName("gbEllipses");
    checkEllipsesToBeziers = makerCamCheck(gbEllipses, "checkEllipsesToBeziers");
    makerCamGroupLayout(gbEllipses)->addWidget(checkEllipsesToBeziers);

    gbImages = new QGroupBox(this);
    gbImages->setObjectName("gbImages");
    checkImages = makerCamCheck(gbImages, "checkImages");
    makerCamGroupLayout(gbImages)->addWidget(checkImages);

    gbDashLines = new QGroupBox(this);
    gbDashLines->setObjectName("gbDashLines");
    QVBoxLayout* d = makerCamGroupLayout(gbDashLines);
    auto* dashRow = new QHBoxLayout();
    dashRow->setObjectName("hLayoutDashLinePatternLength");
    lbDashLinePatternLength = new QLabel(gbDashLines);
    lbDashLinePatternLength->setObjectName("lbDashLinePatternLength");
    dSpinBoxDashLinePatternLength = new QDoubleSpinBox(gbDashLines);
    dSpinBoxDashLinePatternLength->setObjectName("dSpinBoxDashLinePatternLength");
    dSpinBoxDashLinePatternLength->setDecimals(2);
    // Up to 999.99 in steps of 0.1; the starting value 10 is replaced by loadSettings, whose own
    // default for an absent key is 2.5, so an empty store shows 2.5 rather than 10.
    dSpinBoxDashLinePatternLength->setRange(0, 999.99);
    dSpinBoxDashLinePatternLength->setSingleStep(0.1);
    dSpinBoxDashLinePatternLength->setValue(10);
    dashRow->addWidget(lbDashLinePatternLength);
    dashRow->addWidget(dSpinBoxDashLinePatternLength);
    d->addLayout(dashRow);
    checkDashDotLines = makerCamCheck(gbDashLines, "checkDashDotLines");
    d->addWidget(checkDashDotLines);

    // Stretch 0 with top alignment, together with the expanding spacer below, keeps the groups
    // packed at the top and puts all spare height above the buttons.
    for (QGroupBox* g : {gbLayers, gbBlocks, gbEllipses, gbImages, gbDashLines})
        vbox->addWidget(g, 0, Qt::AlignTop);
    vbox->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName("buttonBox");
    vbox->addWidget(buttonBox);
    // Save is routed to validate rather than accept so the settings are written before the dialog
    // closes.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PW_DlgOptionsMakerCam::validate);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Texts first, then stored values; loadSettings dereferences every widget pointer, so it can
    // only run once all of them exist.
    languageChange();
    loadSettings();
}

PW_DlgOptionsMakerCam::~PW_DlgOptionsMakerCam() = default;

void PW_DlgOptionsMakerCam::languageChange() {
    // Every user-visible string is set here through tr, so calling this again after a language
    // switch relabels the dialog without rebuilding it; the \n escapes in the tooltips are line
    // breaks.
    setWindowTitle(tr("Export as CAM/plain SVG"));
    gbLayers->setTitle(tr("Layers"));
    gbLayers->setToolTip(
        tr("MakerCAM as of November 2014 does not hide SVG content \nthat has been set invisibe "
           "(\"display: none\" or \"visibility: hidden\")."));
    lbDefaultElementWidth->setText(tr("Default width of elements, mm"));
    dSpinBoxDefaultElementWidth->setToolTip(
        tr("Default width of elements can affect some CAM's/SVG Editors, \nbut ignored by other"));
    checkInvisibleLayers->setText(tr("Export invisible layers"));
    checkConstructionLayers->setText(tr("Export visible construction layers"));
    gbBlocks->setTitle(tr("Blocks"));
    gbBlocks->setToolTip(
        tr("MakerCAM as of November 2014 cannot correctly deal with blocks,\nbecause it does not "
           "take into account the reference point in the <use>."));
    checkBlocksInline->setText(tr("Convert blocks to safe inline SVG content"));
    gbEllipses->setTitle(tr("Ellipses / Ellipse arcs"));
    gbEllipses->setToolTip(
        tr("MakerCAM as of March 2015 cannot display ellipses and ellipse arcs correctly, \nwhen "
           "they are created using the <ellipse> tag  with a rotation in \nthe <transform> "
           "attribute or as <path> using elliptic arc segments."));
    checkEllipsesToBeziers->setText(tr("Approximate ellipses and ellipse arcs with cubic béziers"));
    gbImages->setTitle(tr("Images"));
    gbImages->setToolTip(
        tr("Exported images can be useful in SVG editors (Inkscape, etc), \nbut avoided in some CAM's."));
    checkImages->setText(tr("Raster Image export"));
    gbDashLines->setTitle(tr("Dash/Dot Lines"));
    gbDashLines->setToolTip(
        tr("Many CAM's(MakerCAM, EleskCAM, LaserWeb) ignore dashed/doted line style, \nwhich can "
           "be useful in lasercut of plywood or for papercraft. "));
    lbDashLinePatternLength->setText(tr("Length of the pattern, mm"));
    dSpinBoxDashLinePatternLength->setToolTip(
        tr("Length of line pattern related to zoom, \nso default step value required for baking"));
    checkDashDotLines->setText(tr("Bake dash/dot lines to SVG path"));
}

void PW_DlgOptionsMakerCam::loadSettings() {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    // Keys below are relative to this group until endGroup; saveSettings uses the same group and
    // key names, so the two must change together.
    s->beginGroup("/ExportMakerCam");
    // Flags are stored as integers and any nonzero value ticks the box; block inlining and ellipse
    // approximation default to on when absent, the other four to off.
    checkInvisibleLayers->setChecked(s->readNumEntry("/ExportInvisibleLayers", 0) != 0);
    checkConstructionLayers->setChecked(s->readNumEntry("/ExportConstructionLayers", 0) != 0);
    checkBlocksInline->setChecked(s->readNumEntry("/WriteBlocksInline", 1) != 0);
    checkEllipsesToBeziers->setChecked(s->readNumEntry("/ConvertEllipsesToBeziers", 1) != 0);
    checkImages->setChecked(s->readNumEntry("/ExportImages", 0) != 0);
    checkDashDotLines->setChecked(s->readNumEntry("/BakeDashDotLines", 0) != 0);
    // Doubles are read back as text: the fallback is the default formatted with up to six
    // significant digits ("1", "2.5"), text that does not parse becomes 0.0, and setValue then
    // clamps into the spin box range, so a stored 150 shows 99.99.
    dSpinBoxDefaultElementWidth->setValue(
        s->readEntry("/DefaultElementWidth", QString::number(1.0, 'g', 6)).toDouble());
    dSpinBoxDashLinePatternLength->setValue(
        s->readEntry("/DefaultDashLinePatternLength", QString::number(2.5, 'g', 6)).toDouble());
    s->endGroup();
}

void PW_DlgOptionsMakerCam::saveSettings() {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/ExportMakerCam");
    // Each tick is written as 1 or 0 so the nonzero test in loadSettings reads it back; every key
    // is written on every save, changed or not.
    s->writeEntry("/ExportInvisibleLayers", checkInvisibleLayers->isChecked() ? 1 : 0);
    s->writeEntry("/ExportConstructionLayers", checkConstructionLayers->isChecked() ? 1 : 0);
    s->writeEntry("/WriteBlocksInline", checkBlocksInline->isChecked() ? 1 : 0);
    s->writeEntry("/ConvertEllipsesToBeziers", checkEllipsesToBeziers->isChecked() ? 1 : 0);
    s->writeEntry("/ExportImages", checkImages->isChecked() ? 1 : 0);
    s->writeEntry("/BakeDashDotLines", checkDashDotLines->isChecked() ? 1 : 0);
    s->writeEntry("/DefaultElementWidth", dSpinBoxDefaultElementWidth->value());
    s->writeEntry("/DefaultDashLinePatternLength", dSpinBoxDashLinePatternLength->value());
    s->endGroup();
}

void PW_DlgOptionsMakerCam::validate() {
    saveSettings();
    accept();
}

void PW_DlgOptionsMakerCam::cancel() {
    reject();
}
