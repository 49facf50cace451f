/*
 * Splits the drawing into stitch cells along one axis and keeps, for each cell, a combine of point
 * paths or an image strip, with a preview of the cells on a fixed-size label. Opening a drawing or
 * a ".vxas" template ends in prepareStitch, which fills cells, batchEntities, batchImages,
 * batchBoxes and previewContainer and then draws the preview; most form edits prepare again and
 * set changed. A run is only requested here: request disables the form and emits axisStitchMark,
 * and slotStopMarkProcess later restores the form, counts production runs and applies the
 * after-run axis return. Waits on the axis run a local event loop that a 500 ms timer ends through
 * slotCheckAxisState.
 */
#include "production/axisui/axisstitchmarkconfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_image.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_markinghost.h"
#include "marking/control/ydkzapi.h"
#include "marking/corelib/vxcorelib.h"
#include "production/core/modetemplates.h"
#include "production/core/twoaxissegments.h"
#include "production/core/twoaxisstitch.h"

namespace {

// Settings group for the "enable", "loadTemplate" and "path" laser parameters that this dialog
// reads and writes through DV_System.
const char* const asmGroup = "axisstitchmark";

// Turns native separators into '/', so two spellings of one Windows path compare equal, e.g.
// "C:\a\b.vxq" and "C:/a/b.vxq".
QString asmSlashed(const QString& path) {
    return QDir::fromNativeSeparators(path);
}

// The range is set before the value because setValue clamps to the current range; the default
// range starts at 0, so a negative value set first would be lost.
QDoubleSpinBox* asmSpin(QWidget* parent, const char* name, double lo, double hi, double value) {
    auto* s = new QDoubleSpinBox(parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

QCheckBox* asmCheck(QWidget* parent, const char* name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

QPushButton* asmButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QFrame* asmLine(QWidget* parent, const char* name, bool vertical) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Only a stored value that converts to the integer 1 counts as on; a missing key gives an empty
// QVariant, which converts to 0 and so reads as off.
bool asmIniOn(const char* key) {
    return DV_System::instance()->getLaserParam(asmGroup, key, QVariant()).toInt() == 1;
}

// Clock and IO-control entities are left out of stitching, of the preview and of the image check.
bool asmMarkable(const DV_Entity* e) {
    return e->entityType() != DV2::EntityClock && e->entityType() != DV2::EntityIOControl;
}

// True when the canvas already shows this file.
bool asmIsCurrent(const QString& path) {
    // The cast gives null when the host has no document or it is not a DV_Document, and then the
    // file counts as not shown, so callers open it.
    auto* doc = dynamic_cast<DV_Document*>(DW_MarkingHost::installed()->currentDocument());
    return doc && asmSlashed(doc->getFilename()) == asmSlashed(path);
}

// The texts carry one "%d" for the axis call's status.
void asmLog(const char* text, int value) {
    // Every "%d" in the text is replaced, and a text without one is printed unchanged with the
    // value dropped; the result goes through "%s", so the text is never used as a format.
    QByteArray line(text);
    line.replace("%d", QByteArray::number(value));
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s", line.constData());
}

} // namespace

AxisStitchMarkConfig::AxisStitchMarkConfig(QWidget* parent) : QDialog(parent) {
    // The widgets must exist before anything below touches them; the axis chooser is only shown on
    // a card884 setup, which also decides whether axisIndex reads it.
    build();
    const bool card884 = VXCoreLib::instance().card884;
    w.label_axischoose->setVisible(card884);
    w.cb_axischoose->setVisible(card884);
    axisStopTimer = new QTimer(this);
    connect(axisStopTimer, &QTimer::timeout, this, &AxisStitchMarkConfig::slotCheckAxisState);
    // Puts the form into its idle state: mark shown, stop hidden, both option groups and the
    // drawing button enabled.
    on_pb_markstop_clicked();
    // The toggled slots are already connected, so a box that changes here writes the same value
    // back to the settings.
    readStartupOptions();
    // The splitter exists from the start, so a highlight before any drawing is prepared finds no
    // cells instead of a null splitter.
    splitter = std::make_unique<StitchSplitter>(splitData);
    // The preview pixmap matches the 491 by 351 label, and the view is 10 pixels smaller in each
    // direction.
    preview = QPixmap(w.lb_cadprev->size());
    preview.fill(Qt::white);
    view = std::make_unique<DV_StaticGraphicView>(w.lb_cadprev->width() - 10, w.lb_cadprev->height() - 10, nullptr);
}

AxisStitchMarkConfig::~AxisStitchMarkConfig() {
    // The preview container holds pointers to drawing entities and to the lines in outlineLines;
    // it is emptied before the members are destroyed.
    previewContainer.clear();
}

void AxisStitchMarkConfig::build() {
    setObjectName("AxisStitchMarkConfig");
    resize(877, 555);
    setWindowTitle(tr("AxisStitchMark"));
    // Leaves only the close button among the title-bar extras.
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint));
    auto* top = new QVBoxLayout(this);

    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(new QLabel(tr("template:"), this));
    w.le_templateconfigfile = new QLineEdit(this);
    w.le_templateconfigfile->setObjectName("le_templateconfigfile");
    w.le_templateconfigfile->setReadOnly(true);
    w.le_templateconfigfile->setMinimumHeight(23);
    templateRow->addWidget(w.le_templateconfigfile);
    auto* open = asmButton(this, "pb_opentemplatefile", tr("Open"));
    auto* save = asmButton(this, "pb_savetemplatefile", tr("Save"));
    auto* fresh = asmButton(this, "pb_newtemplatefile", tr("New"));
    auto* port = asmButton(this, "pb_portdlg", tr("Port Setting"));
    auto* axis = asmButton(this, "pb_ydkzdlg", tr("Axis Setting"));
    for (QPushButton* b : {open, save, fresh, port, axis})
        templateRow->addWidget(b);
    top->addLayout(templateRow);

    auto* box = new QGroupBox(this);
    auto* boxLayout = new QVBoxLayout(box);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(tr("file:"), box));
    w.le_cadfile = new QLineEdit(box);
    w.le_cadfile->setObjectName("le_cadfile");
    w.le_cadfile->setReadOnly(true);
    w.le_cadfile->setMinimumHeight(23);
    w.le_cadfile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fileRow->addWidget(w.le_cadfile);
    w.pb_openacdfile = asmButton(box, "pb_openacdfile", tr("Open"));
    fileRow->addWidget(w.pb_openacdfile);
    fileRow->addStretch();
    w.pb_markstop = asmButton(box, "pb_markstop", tr("21AxisStitchMark"));
    fileRow->addWidget(w.pb_markstop);
    boxLayout->addLayout(fileRow);

    auto* middle = new QHBoxLayout;
    auto* column = new QVBoxLayout;
    w.groupBox_2 = new QGroupBox(tr("1_AxisStitchMark"), box);
    w.groupBox_2->setObjectName("groupBox_2");
    auto* g2 = new QGridLayout(w.groupBox_2);
    w.label_axischoose = new QLabel(tr("Axis"), w.groupBox_2);
    w.label_axischoose->setObjectName("label_axischoose");
    w.cb_axischoose = new QComboBox(w.groupBox_2);
    w.cb_axischoose->setObjectName("cb_axischoose");
    // Index 0 stands for the current axis, then X, Y, Z and R; the index is saved as "curAxis"
    // only on card884 setups.
    w.cb_axischoose->addItems({tr("Axis cur"), tr("Axis X"), tr("Axis Y"), tr("Axis Z"), tr("Axis R")});
    g2->addWidget(w.label_axischoose, 0, 0);
    g2->addWidget(w.cb_axischoose, 0, 1);
    w.cb_axistype = new QComboBox(w.groupBox_2);
    w.cb_axistype->setObjectName("cb_axistype");
    // Index 0 cuts along X and moves the vertical offset along Y; index 1 cuts along Y and moves
    // the offset along X.
    w.cb_axistype->addItems({tr("3AxisStitchMark"), tr("4AxisStitchMark")});
    g2->addWidget(new QLabel(tr("2_AxisStitch"), w.groupBox_2), 1, 0);
    g2->addWidget(w.cb_axistype, 1, 1);
    w.dsb_axisoffset = asmSpin(w.groupBox_2, "dsb_axisoffset", -999, 999, 0);
    g2->addWidget(new QLabel(tr("8AxisStitchMark"), w.groupBox_2), 2, 0);
    g2->addWidget(w.dsb_axisoffset, 2, 1);
    w.dsb_verticaloffset = asmSpin(w.groupBox_2, "dsb_verticaloffset", -999, 999, 0);
    g2->addWidget(new QLabel(tr("verticalOffset"), w.groupBox_2), 3, 0);
    g2->addWidget(w.dsb_verticaloffset, 3, 1);
    w.cb_roll = asmCheck(w.groupBox_2, "cb_roll", tr("roll dia"));
    // The roll diameter can be edited only while its checkbox is on.
    w.sb_roll = asmSpin(w.groupBox_2, "sb_roll", 0.1, 999, 5);
    w.sb_roll->setEnabled(false);
    g2->addWidget(w.cb_roll, 4, 0);
    g2->addWidget(w.sb_roll, 4, 1);
    w.cb_sizestitch = asmCheck(w.groupBox_2, "cb_sizestitch", tr("9AxisStitchMark"));
    w.dsb_stitchvalue = asmSpin(w.groupBox_2, "dsb_stitchvalue", 0.1, 999, 5);
    g2->addWidget(w.cb_sizestitch, 5, 0);
    g2->addWidget(w.dsb_stitchvalue, 5, 1);
    w.cb_textstitch = asmCheck(w.groupBox_2, "cb_textstitch", tr("10AxisStitchMark"));
    w.cb_entitystitch = asmCheck(w.groupBox_2, "cb_entitystitch", tr("entity stitch mark"));
    g2->addWidget(w.cb_textstitch, 6, 0);
    g2->addWidget(w.cb_entitystitch, 7, 0);
    w.cb_marktype = new QComboBox(w.groupBox_2);
    w.cb_marktype->setObjectName("cb_marktype");
    w.cb_marktype->addItems({tr("mark by block"), tr("mark as a whole")});
    w.sb_marktimes = new QSpinBox(w.groupBox_2);
    w.sb_marktimes->setObjectName("sb_marktimes");
    w.sb_marktimes->setRange(1, 9999);
    w.sb_marktimes->setValue(1);
    g2->addWidget(new QLabel(tr("markTimers"), w.groupBox_2), 8, 0);
    g2->addWidget(w.cb_marktype, 8, 1);
    g2->addWidget(w.sb_marktimes, 8, 2);
    column->addWidget(w.groupBox_2);

    w.groupBox_3 = new QGroupBox(tr("22AxisStitchMark"), box);
    w.groupBox_3->setObjectName("groupBox_3");
    auto* g3 = new QGridLayout(w.groupBox_3);
    w.cb_beforemark = asmCheck(w.groupBox_3, "cb_beforemark", tr("11AxisStitchMark"));
    w.cb_aftermark = asmCheck(w.groupBox_3, "cb_aftermark", tr("12AxisStitchMark"));
    g3->addWidget(w.cb_beforemark, 0, 0);
    g3->addWidget(w.cb_aftermark, 0, 1);
    g3->addWidget(asmLine(w.groupBox_3, "line_4", false), 1, 0, 1, 2);
    w.cb_gozero = asmCheck(w.groupBox_3, "cb_gozero", tr("13AxisStitchMark"));
    g3->addWidget(w.cb_gozero, 2, 0);
    w.cb_goposition = asmCheck(w.groupBox_3, "cb_goposition", tr("14AxisStitchMark"));
    w.dsb_position = asmSpin(w.groupBox_3, "dsb_position", -9999, 9999, 0);
    g3->addWidget(w.cb_goposition, 3, 0);
    g3->addWidget(w.dsb_position, 3, 1);
    w.cb_setcurzero = asmCheck(w.groupBox_3, "cb_setcurzero", tr("15AxisStitchMark"));
    g3->addWidget(w.cb_setcurzero, 4, 0);
    column->addWidget(w.groupBox_3);
    middle->addLayout(column);
    w.lb_cadprev = new QLabel(box);
    w.lb_cadprev->setObjectName("lb_cadprev");
    // The fixed size matters: the preview pixmap and the view are sized from it once in the
    // constructor.
    w.lb_cadprev->setFixedSize(491, 351);
    w.lb_cadprev->setStyleSheet("background-color: rgb(200, 200, 200);");
    middle->addWidget(w.lb_cadprev);
    boxLayout->addLayout(middle);
    top->addWidget(box);

    auto* bottom = new QHBoxLayout;
    auto* startup = new QVBoxLayout;
    w.cb_triggleenable = asmCheck(this, "cb_triggleenable", tr("open when start up"));
    w.cb_loadTemplate = asmCheck(this, "cb_loadTemplate", tr("load template when open interface"));
    w.cb_triggleenable->setFixedHeight(22);
    w.cb_loadTemplate->setFixedHeight(22);
    startup->addWidget(w.cb_triggleenable);
    startup->addWidget(w.cb_loadTemplate);
    bottom->addLayout(startup);
    bottom->addWidget(asmLine(this, "line", true));
    w.pb_redlight_position = asmButton(this, "pb_redlight_position", tr("17AxisStitchMark"));
    w.pb_redlight = asmButton(this, "pb_redlight", tr("18AxisStitchMark"));
    // F1 starts a red-light run and F2 below starts a production run.
    w.pb_redlight->setShortcut(QKeySequence("F1"));
    w.pb_redlight_position->setMaximumHeight(56);
    w.pb_redlight->setMaximumHeight(56);
    bottom->addWidget(w.pb_redlight_position);
    bottom->addWidget(w.pb_redlight);
    bottom->addWidget(asmLine(this, "line_2", true));
    auto* counters = new QGridLayout;
    w.cb_makrtargetenable = asmCheck(this, "cb_makrtargetenable", QString());
    w.cb_makrtargetenable->setFixedSize(22, 22);
    // The production target starts at 99999999 and can be edited only while its checkbox is on.
    w.le_marktarget = new QLineEdit("99999999", this);
    w.le_marktarget->setObjectName("le_marktarget");
    w.le_marktarget->setFixedHeight(22);
    w.le_marktarget->setEnabled(false);
    w.pb_currentreset = asmButton(this, "pb_currentreset", "R");
    w.pb_currentreset->setFixedSize(22, 22);
    w.le_markcurrent = new QLineEdit("0", this);
    w.le_markcurrent->setObjectName("le_markcurrent");
    w.le_markcurrent->setReadOnly(true);
    w.le_markcurrent->setFixedHeight(22);
    counters->addWidget(w.cb_makrtargetenable, 0, 0);
    counters->addWidget(new QLabel(tr("production targets"), this), 0, 1);
    counters->addWidget(w.le_marktarget, 0, 2);
    counters->addWidget(w.pb_currentreset, 1, 0);
    counters->addWidget(new QLabel(tr("actual performance"), this), 1, 1);
    counters->addWidget(w.le_markcurrent, 1, 2);
    bottom->addLayout(counters);
    bottom->addWidget(asmLine(this, "line_3", true));
    w.pb_mark = asmButton(this, "pb_mark", tr("19AxisStitchMark"));
    w.pb_mark->setShortcut(QKeySequence("F2"));
    w.pb_mark->setMaximumHeight(56);
    w.pb_cancel = asmButton(this, "pb_cancel", tr("20AxisStitchMark"));
    w.pb_cancel->setMaximumHeight(56);
    bottom->addWidget(w.pb_mark);
    bottom->addWidget(w.pb_cancel);
    top->addLayout(bottom);

    // Button groups are exclusive by default, so each set of checkboxes behaves like radio
    // buttons; their ids are what templates store as stitchtype, aftermark and zerotype.
    stitchGroup = new QButtonGroup(this);
    stitchGroup->addButton(w.cb_sizestitch, 0);
    stitchGroup->addButton(w.cb_textstitch, 1);
    stitchGroup->addButton(w.cb_entitystitch, 2);
    timingGroup = new QButtonGroup(this);
    timingGroup->addButton(w.cb_beforemark, 0);
    timingGroup->addButton(w.cb_aftermark, 1);
    returnGroup = new QButtonGroup(this);
    returnGroup->addButton(w.cb_gozero, 0);
    returnGroup->addButton(w.cb_goposition, 1);
    returnGroup->addButton(w.cb_setcurzero, 2);
    // These defaults are set before the connections below, so they neither prepare a drawing nor
    // set changed.
    w.cb_sizestitch->setChecked(true);
    w.cb_aftermark->setChecked(true);
    w.cb_gozero->setChecked(true);

    using C = AxisStitchMarkConfig;
    connect(open, &QPushButton::clicked, this, &C::on_pb_opentemplatefile_clicked);
    connect(save, &QPushButton::clicked, this, &C::on_pb_savetemplatefile_clicked);
    connect(fresh, &QPushButton::clicked, this, &C::on_pb_newtemplatefile_clicked);
    connect(port, &QPushButton::clicked, this, &C::on_pb_portdlg_clicked);
    connect(axis, &QPushButton::clicked, this, &C::on_pb_ydkzdlg_clicked);
    connect(w.pb_openacdfile, &QPushButton::clicked, this, &C::on_pb_openacdfile_clicked);
    connect(w.pb_mark, &QPushButton::clicked, this, &C::on_pb_mark_clicked);
    connect(w.pb_redlight, &QPushButton::clicked, this, &C::on_pb_redlight_clicked);
    connect(w.pb_redlight_position, &QPushButton::clicked, this, &C::on_pb_redlight_position_clicked);
    connect(w.pb_markstop, &QPushButton::clicked, this, &C::on_pb_markstop_clicked);
    connect(w.pb_cancel, &QPushButton::clicked, this, &C::on_pb_cancel_clicked);
    connect(w.pb_currentreset, &QPushButton::clicked, this, &C::on_pb_currentreset_clicked);
    connect(w.cb_makrtargetenable, &QCheckBox::toggled, this, &C::on_cb_makrtargetenable_toggled);
    connect(w.cb_roll, &QCheckBox::toggled, this, &C::on_cb_roll_toggled);
    connect(w.cb_triggleenable, &QCheckBox::toggled, this, &C::on_cb_triggleenable_toggled);
    connect(w.cb_loadTemplate, &QCheckBox::toggled, this, &C::on_cb_loadTemplate_toggled);
    // The QOverload casts pick the int and double forms of these overloaded signals.
    connect(w.cb_axistype, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &C::on_cb_axistype_currentIndexChanged);
    connect(w.dsb_axisoffset, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &C::on_dsb_axisoffset_valueChanged);
    connect(w.dsb_stitchvalue, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &C::on_dsb_stitchvalue_valueChanged);
    connect(w.dsb_verticaloffset, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &C::on_dsb_verticaloffset_valueChanged);
    connect(w.cb_sizestitch, &QCheckBox::stateChanged, this, &C::on_cb_sizestitch_stateChanged);
    connect(w.cb_textstitch, &QCheckBox::stateChanged, this, &C::on_cb_textstitch_stateChanged);
    // buttonClicked comes only from user clicks, not from setChecked, so loading a template does
    // not prepare again through this route.
    connect(stitchGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &C::onStitchTypeButtonClicked);
}

void AxisStitchMarkConfig::readStartupOptions() {
    // Reads back what the two startup checkboxes wrote to the settings.
    w.cb_triggleenable->setChecked(asmIniOn("enable"));
    w.cb_loadTemplate->setChecked(asmIniOn("loadTemplate"));
}

// ---- small slots and reads

int AxisStitchMarkConfig::axisIndex() const {
    // Gives -1 on setups without card884, whatever the hidden combo holds.
    return VXCoreLib::instance().card884 ? w.cb_axischoose->currentIndex() : -1;
}
int AxisStitchMarkConfig::axisType() const {
    return w.cb_axistype->currentIndex();
}
int AxisStitchMarkConfig::markType() const {
    return w.cb_marktype->currentIndex();
}
int AxisStitchMarkConfig::markTimes() const {
    return w.sb_marktimes->value();
}
DV_Combine* AxisStitchMarkConfig::batchEntity(int batch) const {
    // The map keeps ownership; the pointer is null for a batch with no combine, e.g. in an image
    // run.
    auto it = batchEntities.find(batch);
    return it == batchEntities.end() ? nullptr : it->second.get();
}
DV_Image* AxisStitchMarkConfig::batchImage(int batch) const {
    // Null for a cell that got no image strip or when the drawing has no image.
    auto it = batchImages.find(batch);
    return it == batchImages.end() ? nullptr : it->second.get();
}

void AxisStitchMarkConfig::on_pb_portdlg_clicked() {
    emit openIOConfigDlgSignal();
}
void AxisStitchMarkConfig::on_pb_ydkzdlg_clicked() {
    // The pulse unit is set from the roll diameter before the axis settings dialog is asked for.
    applyRollDiameter();
    emit openYDKZConfigDlgSignal();
}
// Undoes what request disables; it runs on cancel, on show, on the end of a run and once at
// construction.
void AxisStitchMarkConfig::on_pb_markstop_clicked() {
    w.pb_mark->show();
    w.pb_markstop->hide();
    w.groupBox_2->setEnabled(true);
    w.groupBox_3->setEnabled(true);
    w.pb_openacdfile->setEnabled(true);
}
void AxisStitchMarkConfig::on_pb_cancel_clicked() {
    // The form is reset before hiding, so the next show starts idle; the dialog is hidden, not
    // closed.
    on_pb_markstop_clicked();
    hide();
}
void AxisStitchMarkConfig::on_pb_currentreset_clicked() {
    w.le_markcurrent->setText("0");
}
void AxisStitchMarkConfig::on_cb_makrtargetenable_toggled(bool on) {
    w.le_marktarget->setEnabled(on);
}
void AxisStitchMarkConfig::on_cb_roll_toggled(bool on) {
    w.sb_roll->setEnabled(on);
}
void AxisStitchMarkConfig::on_cb_triggleenable_toggled(bool on) {
    // Stored as the text "1" or "0", which asmIniOn reads back.
    DV_System::instance()->setLaserParam(asmGroup, "enable", on ? "1" : "0");
}
void AxisStitchMarkConfig::on_cb_loadTemplate_toggled(bool on) {
    DV_System::instance()->setLaserParam(asmGroup, "loadTemplate", on ? "1" : "0");
}
void AxisStitchMarkConfig::rePrepare() {
    // Without a drawing name there is nothing to split, so a form change then only sets changed.
    if (!w.le_cadfile->text().isEmpty())
        prepareStitch(w.le_cadfile->text());
}
void AxisStitchMarkConfig::on_cb_axistype_currentIndexChanged(int) {
    // The size-stitch label is set to the same text for both axis types.
    w.cb_sizestitch->setText(tr("Split size(mm)"));
    rePrepare();
    // changed is passed with red-light and production requests and is cleared after a finished
    // production run.
    changed = true;
}
void AxisStitchMarkConfig::on_dsb_axisoffset_valueChanged(double) {
    rePrepare();
    changed = true;
}
void AxisStitchMarkConfig::on_dsb_stitchvalue_valueChanged(double) {
    rePrepare();
    changed = true;
}
void AxisStitchMarkConfig::on_dsb_verticaloffset_valueChanged(double) {
    rePrepare();
    changed = true;
}
void AxisStitchMarkConfig::on_cb_sizestitch_stateChanged(int) {
    // Only flags the change; preparing again for a new stitch type comes from
    // onStitchTypeButtonClicked.
    changed = true;
}
void AxisStitchMarkConfig::on_cb_textstitch_stateChanged(int) {
    changed = true;
}
void AxisStitchMarkConfig::onStitchTypeButtonClicked(QAbstractButton* button) {
    // In an exclusive group the clicked button stays checked, so each user click on a stitch type
    // prepares again.
    if (button && button->isChecked())
        rePrepare();
}

// Pulses per millimetre of roll surface are pulses per turn over the circumference: 10000 pulses
// and a 5 mm diameter give 10000 / (5 * pi), about 636.6.
void AxisStitchMarkConfig::applyRollDiameter() {
    if (!w.cb_roll->isChecked())
        return;
    YdkzApi api(-1);
    int pulses = 0;
    api.pulseTurn(pulses);
    // A failed read leaves pulses at 0, and then the pulse unit is left as it was.
    if (pulses > 0 && w.sb_roll->value() > 0)
        api.setPulseUnit(pulses / (w.sb_roll->value() * M_PI));
}

// ---- drawing

bool AxisStitchMarkConfig::openDrawing(const QString& path) {
    // An empty or missing path changes nothing and gives false, so loadTemplate reports it.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    w.le_cadfile->setText(path);
    drawingPath = path;
    // The host opens the file only when the canvas shows another one; prepareStitch then reads the
    // canvas document directly.
    if (!asmIsCurrent(path))
        DW_MarkingHost::installed()->openDocumentFile(path);
    prepareStitch(path);
    changed = true;
    return true;
}

void AxisStitchMarkConfig::refreshOnShow() {
    // Opens the named drawing on the canvas again if another file is shown there, and rebuilds the
    // cells from it.
    const QString path = w.le_cadfile->text();
    if (!path.isEmpty()) {
        if (!asmIsCurrent(path))
            DW_MarkingHost::installed()->openDocumentFile(path);
        prepareStitch(path);
    }
    on_pb_markstop_clicked();
}

void AxisStitchMarkConfig::on_pb_openacdfile_clicked() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/UserFilePaths");
    // The last folder a drawing was opened from is kept under "/UserFilePaths", with the home
    // folder as the first default.
    const QString folder = store->readEntry("/OpenVxq4AxisStitchMark", QDir::homePath());
    store->endGroup();
    const QString file =
        QFileDialog::getOpenFileName(this, tr("open vxq file"), folder, tr("CAD file") + " (*.vxq)");
    // A cancelled dialog returns an empty name and leaves everything as it was.
    if (file.isEmpty())
        return;
    store->beginGroup("/UserFilePaths");
    store->writeEntry("/OpenVxq4AxisStitchMark", QFileInfo(file).absolutePath());
    store->endGroup();
    openDrawing(file);
}

// ---- templates

void AxisStitchMarkConfig::on_pb_opentemplatefile_clicked() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/UserFilePaths");
    const QString folder = store->readEntry("/OpenVxas4AxisStitchMark", QDir::homePath());
    store->endGroup();
    const QString file = QFileDialog::getOpenFileName(this, tr("open template file"), folder, "VXAS (*.vxas)");
    // Only a name that templateHasSuffix accepts for ".vxas" has its folder remembered and is
    // loaded.
    if (!templateHasSuffix(file, ".vxas"))
        return;
    store->beginGroup("/UserFilePaths");
    store->writeEntry("/OpenVxas4AxisStitchMark", QFileInfo(file).absolutePath());
    store->endGroup();
    loadTemplate(file);
}

void AxisStitchMarkConfig::on_pb_savetemplatefile_clicked() {
    QString target = w.le_templateconfigfile->text();
    // A current template path is reused only when templateHasExactSuffix accepts it; otherwise the
    // user picks the target.
    if (!templateHasExactSuffix(target, ".vxas"))
        target = QFileDialog::getSaveFileName(this, tr("saved the template file..."), QString(),
                                              tr("vxas files (*.vxas)"));
    if (!templateHasSuffix(target, ".vxas"))
        return;
    // Written beside the target and renamed over it, so a failed save leaves the old file.
    const QString temp = target + ".tmp";
    // QSettings reads an existing file when it opens it, so a leftover temp file would carry stale
    // keys into the new template.
    QFile::remove(temp);
    bool ok = false;
    {
        QSettings s(temp, QSettings::IniFormat);
        s.setIniCodec("UTF-8");
        // The axis is stored only on card884 setups, which is also the only case in which
        // loadTemplate reads it.
        if (VXCoreLib::instance().card884)
            s.setValue("curAxis", QString::number(w.cb_axischoose->currentIndex()));
        // Written under the group "path" as key "vxq", the key loadTemplate reads back as
        // "path/vxq".
        s.setValue(QStringLiteral("%1/%2").arg("path", "vxq"), drawingPath);
        s.setValue("axistype", w.cb_axistype->currentIndex());
        s.setValue("marktype", w.cb_marktype->currentIndex());
        s.setValue("marktimes", w.sb_marktimes->value());
        s.setValue("voffset", w.dsb_verticaloffset->value());
        s.setValue("sb_roll", w.sb_roll->value());
        s.setValue("cb_roll", w.cb_roll->isChecked());
        s.setValue("axisoffset", w.dsb_axisoffset->value());
        s.setValue("stitchtype", stitchGroup->checkedId());
        s.setValue("stitchvalue", w.dsb_stitchvalue->value());
        // Stored as 1 for after and 0 for before; loadTemplate treats any nonzero value as after.
        s.setValue("aftermark", w.cb_aftermark->isChecked() ? 1 : 0);
        const int zeroType = returnGroup->checkedId();
        s.setValue("zerotype", zeroType);
        // The position is stored only for go-to-position, the return group's id 1.
        if (zeroType == 1)
            s.setValue("zeroposition", w.dsb_position->value());
        s.sync();
        // Status after sync is what reports a write failure; the file is renamed only when it is
        // NoError.
        ok = s.status() == QSettings::NoError;
    }
    if (ok) {
        // QFile::rename does not overwrite an existing file, so the target is removed first.
        QFile::remove(target);
        ok = QFile::rename(temp, target);
    }
    if (!ok) {
        // On failure the temp file is removed and the template path in the form and settings stays
        // as it was.
        QFile::remove(temp);
        QMessageBox::information(this, tr("Error"), tr("The template file could not be written."), QMessageBox::Ok);
        return;
    }
    QMessageBox::information(this, tr("Notice"), tr("Successfully saved the template file"), QMessageBox::Ok);
    w.le_templateconfigfile->setText(target);
    // The saved path becomes the stored template path.
    DV_System::instance()->setLaserParam(asmGroup, "path", w.le_templateconfigfile->text());
}

bool AxisStitchMarkConfig::loadTemplate(const QString& path) {
    // The path is shown and stored before the file is read, so it is kept even when the drawing
    // then fails to open.
    w.le_templateconfigfile->setText(path);
    DV_System::instance()->setLaserParam(asmGroup, "path", w.le_templateconfigfile->text());
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    // Values go in through the widgets, so their slots run: a changed axis type or axis offset
    // prepares the drawing still named in the form and sets changed.
    if (VXCoreLib::instance().card884)
        w.cb_axischoose->setCurrentIndex(s.value("curAxis", 0).toInt());
    w.cb_axistype->setCurrentIndex(s.value("axistype", 0).toInt());
    // The default "0.0" does not convert to an integer and yields 0, the first mark type.
    w.cb_marktype->setCurrentIndex(s.value("marktype", "0.0").toInt());
    {
        // Blocked so this value alone does not trigger another preparation.
        const QSignalBlocker quiet(w.dsb_verticaloffset);
        w.dsb_verticaloffset->setValue(s.value("voffset", 0.0).toDouble());
    }
    // A missing key gives 0, which the spin box clamps to its minimum of 1; the roll diameter
    // below clamps to 0.1 the same way.
    w.sb_marktimes->setValue(s.value("marktimes", 0).toInt());
    w.dsb_axisoffset->setValue(s.value("axisoffset", 0).toDouble());
    w.sb_roll->setValue(s.value("sb_roll", 0).toDouble());
    w.cb_roll->setChecked(s.value("cb_roll", false).toBool());
    // An unknown id gives no button and the current stitch type stays.
    if (QAbstractButton* b = stitchGroup->button(s.value("stitchtype", 0).toInt()))
        b->setChecked(true);
    w.dsb_stitchvalue->setValue(s.value("stitchvalue", 0).toDouble());
    (s.value("aftermark", 0).toInt() == 0 ? w.cb_beforemark : w.cb_aftermark)->setChecked(true);
    const int zeroType = s.value("zerotype", 0).toInt();
    if (zeroType == 1)
        w.dsb_position->setValue(s.value("zeroposition", 0.0).toDouble());
    // The position is read before the button is checked; for an unknown zerotype the return choice
    // stays as it was.
    if (QAbstractButton* b = returnGroup->button(zeroType))
        b->setChecked(true);
    // The drawing is opened last, so it is prepared with every value read above; the result is
    // false for a missing or empty path.
    return openDrawing(s.value("path/vxq").toString());
}

void AxisStitchMarkConfig::on_pb_newtemplatefile_clicked() {
    w.pb_mark->show();
    w.le_markcurrent->setText("0");
    w.cb_makrtargetenable->setChecked(false);
    w.le_templateconfigfile->clear();
    // The form's own slots would prepare the old drawing again: forget it first.
    w.le_cadfile->clear();
    // With both cleared, each setter below reaches rePrepare with an empty name and prepares
    // nothing.
    drawingPath.clear();
    w.cb_axistype->setCurrentIndex(0);
    w.dsb_axisoffset->setValue(0);
    w.cb_sizestitch->setChecked(true);
    w.dsb_stitchvalue->setValue(5);
    w.sb_roll->setValue(5);
    w.cb_roll->setChecked(false);
    // Checking these in their exclusive groups unchecks the other choices.
    w.cb_aftermark->setChecked(true);
    w.cb_gozero->setChecked(true);
    w.lb_cadprev->clear();
    privateDrawing.removeInvalidEntities();
    clearBatches();
    cells.clear();
    preview.fill(Qt::white);
    // The startup checkboxes go back to the stored settings.
    readStartupOptions();
}

// ---- preparation

void AxisStitchMarkConfig::clearBatches() {
    // The preview container goes first because it points at the lines in outlineLines, which are
    // destroyed next.
    previewContainer.clear();
    outlineLines.clear();
    batchEntities.clear();
    batchImages.clear();
    batchBoxes.clear();
}

void AxisStitchMarkConfig::buildCombines() {
    // The offset moves every point across the cutting axis: with type 0 and an offset of 2, the
    // point (10, 4) becomes (10, 6).
    const double shift = w.dsb_verticaloffset->value();
    const DV_Vector move = axisType() == 0 ? DV_Vector(0, shift, 0) : DV_Vector(shift, 0, 0);
    // One combine per cell, stored under the cell index that batchEntity is asked for.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto combine = std::make_unique<DV_Combine>();
        // The pen paths are copied, so the cells keep their unshifted points.
        StitchPenPaths pens = cells[i].pens;
        // Pens from index 100 on are ignored, and empty pens add no list, so each pen number is
        // given only when it has paths.
        for (std::size_t k = 0; k < pens.size() && k < 100; ++k) {
            if (pens[k].empty())
                continue;
            std::vector<DV_VectorSolutions> lists;
            for (StitchPointPath& path : pens[k]) {
                DV_VectorSolutions list;
                for (DV_Vector p : path.points)
                    list.push_back(std::fabs(shift) > 1e-5 ? p + move : p);
                lists.push_back(list);
            }
            combine->addPointLists(lists, int(k));
        }
        batchEntities[int(i)] = std::move(combine);
    }
}

void AxisStitchMarkConfig::prepareStitch(const QString& path) {
    // An empty path only drops the cells; batches and the preview are left as they were.
    if (path.isEmpty()) {
        cells.clear();
        return;
    }
    preview.fill(Qt::white);
    // Set again below when a markable image is found; request and the text-stitch check read it.
    imageFound = false;
    DV_EntityContainer* source = DW_MarkingHost::installed()->currentDocument();
    if (!asmIsCurrent(path)) {
        privateDrawing.removeInvalidEntities();
        // When the file cannot be opened, the earlier cells and batches stay as they were.
        if (!privateDrawing.open(path, DV2::FormatUnknown))
            return;
        source = &privateDrawing;
    }
    // The mark field comes from the laser parameters with 100.0 as default; only a drawing wider
    // and taller than it is refused, so 150 by 80 in a field of 100 passes.
    const double field = DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble();
    source->computeBoundsDeep();
    const DV_Vector size = source->getMax() - source->getMin();
    if (size.x > field && size.y > field) {
        QMessageBox::information(this, tr("Warning"),
                                 tr("document size exceeds the range, please modify the document!"), QMessageBox::Ok);
        w.lb_cadprev->setPixmap(preview);
        cells.clear();
        return;
    }
    clearBatches();
    cells.clear();

    std::vector<DV_Entity*> list;
    DV_Image* image = nullptr;
    // list holds every markable entity, visible or not, and image ends as the last image in it;
    // list's size decides the single-image rule below.
    for (DV_Entity* e : source->getEntityList()) {
        if (!asmMarkable(e))
            continue;
        list.push_back(e);
        if (e->entityType() == DV2::EntityImage) {
            imageFound = true;
            image = static_cast<DV_Image*>(e);
        }
    }
    // The seeds are far outside any drawing, so the first used entity sets both corners.
    DV_Vector mn(1e10, 1e10, 0), mx(-1e10, -1e10, 0);
    std::vector<DV_Entity*> used;
    for (DV_Entity* e : list) {
        // Hidden and undone entities are not bounded, previewed or split per entity.
        if (!e->isVisible() || e->isUndone())
            continue;
        e->computeBounds();
        mn = DV_Vector::minimum(mn, e->getMin());
        mx = DV_Vector::maximum(mx, e->getMax());
        previewContainer.addEntity(e);
        used.push_back(e);
    }
    // With nothing visible the batches and cells are already empty and the preview is not redrawn.
    if (used.empty()) {
        QMessageBox::information(this, tr("Error"),
                                 tr("no data in the document, please check the content of the document!"),
                                 QMessageBox::Ok);
        return;
    }
    const int type = axisType();
    const double axisOffset = w.dsb_axisoffset->value();
    // The box centre is the start, then the coordinate along the cut is moved to the box's low
    // edge minus the axis offset: lo.x 10, hi.x 50 and offset 2 give zero.x 8. A box thinner than
    // 0.1 grows by 0.1 on each side first, so lo.x 10, hi.x 10.05 give zero.x 9.9 with no offset.
    auto fillBox = [&](StitchSettings& s, DV_Vector lo, DV_Vector hi) {
        s.zero = (lo + hi) * 0.5;
        if (type == 0) {
            s.type = SplitX;
            if (hi.x - lo.x < 0.1) {
                lo.x -= 0.1;
                hi.x += 0.1;
            }
            s.zero.x = lo.x - axisOffset;
        } else {
            s.type = SplitY;
            if (hi.y - lo.y < 0.1) {
                lo.y -= 0.1;
                hi.y += 0.1;
            }
            s.zero.y = lo.y - axisOffset;
        }
        s.corner1 = lo;
        s.corner2 = hi;
    };
    // Each outline line is owned by outlineLines and shown in the preview; the pair returned
    // bounds the cell's outline, starting from vectors built with valid false.
    auto addOutline = [&](int index) {
        DV_Vector lo(0, 0, 0, false), hi(0, 0, 0, false);
        for (const DV_LineData& l : splitter->cellOutline(index)) {
            outlineLines.push_back(std::make_unique<DV_Line>(nullptr, l));
            previewContainer.addEntity(outlineLines.back().get());
            lo = DV_Vector::minimum(DV_Vector::minimum(lo, l.startpoint), l.endpoint);
            hi = DV_Vector::maximum(DV_Vector::maximum(hi, l.startpoint), l.endpoint);
        }
        return std::make_pair(lo, hi);
    };

    // Rebuilt on every preparation, so custom steps from an earlier text measure do not carry
    // over; spacing starts at 3.
    splitData = StitchSettings();
    splitData.spacing = DV_Vector(3.0, 3.0, 0);
    fillBox(splitData, mn, mx);

    // Entity mode gives each visible entity its own splitter, with spacing equal to its extent
    // along the cut and at least 0.3, so an entity normally yields one cell.
    if (w.cb_entitystitch->isChecked()) {
        DV_Vector prevCentre;
        for (std::size_t k = 0; k < used.size(); ++k) {
            DV_Entity* e = used[k];
            const DV_Vector lo = e->getMin(), hi = e->getMax();
            StitchSettings s;
            s.centreBoth = false;
            const double extent = type == 0 ? hi.x - lo.x : hi.y - lo.y;
            s.spacing = DV_Vector(std::max(extent, 0.3), std::max(extent, 0.3), 0);
            fillBox(s, lo, hi);
            splitter = std::make_unique<StitchSplitter>(s);
            // A temporary container with just this entity, emptied before it goes out of scope so
            // it no longer refers to the entity.
            DV_EntityContainer one(nullptr, false);
            one.addEntity(e);
            std::vector<StitchCell> own = splitter->split(&one, false, false);
            one.clear();
            const DV_Vector centre = (lo + hi) * 0.5;
            for (std::size_t j = 0; j < own.size(); ++j) {
                // Cells after the first entity are placed from the previous cell by the shift
                // between entity centres: a previous cell at (5, 0) and centres moving from x 20
                // to x 35 give (20, 0) for type 0.
                if (k > 0 && !cells.empty())
                    own[j].position = cells.back().position + (centre - prevCentre);
                // Boxes are keyed by the global cell index, because the splitter is replaced per
                // entity and afterwards only knows the last entity's cells.
                batchBoxes[int(cells.size())] = addOutline(int(j));
                cells.push_back(own[j]);
            }
            prevCentre = centre;
        }
        if (image) {
            // A picture is marked whole, so it must be the drawing's only entity.
            if (list.size() >= 2) {
                QMessageBox::information(this, tr("Error"), tr("Can only handle a single image object!"),
                                         QMessageBox::Ok);
                batchEntities.clear();
                batchImages.clear();
                return;
            }
            // Only batch 0 gets the picture, as a clone owned by the map.
            batchImages[0].reset(static_cast<DV_Image*>(image->clone()));
            batchImages[0]->setParent(nullptr); // the drawing may be closed while the batch lives
        } else {
            buildCombines();
        }
        drawPreview();
        return;
    }
    // Text stitching cannot measure a picture, so it is refused; request refuses runs in this case
    // too.
    if (w.cb_textstitch->isChecked() && imageFound) {
        QMessageBox::information(this, tr("Error"), tr("Please set the stitching type correctly!"), QMessageBox::Ok);
        return;
    }
    if (w.cb_sizestitch->isChecked()) {
        const double value = w.dsb_stitchvalue->value();
        splitData.spacing = DV_Vector(value, value, 0);
        // The size is checked against the visible bounds along the cut: an extent of 40 and a size
        // of 45 set the size to 40.
        const double extent = type == 0 ? mx.x - mn.x : mx.y - mn.y;
        if (value > extent + 0.1) {
            QMessageBox::information(this, tr("Error"), tr("The segmentation size cannot exceed the object size!"),
                                     QMessageBox::Ok);
            w.dsb_stitchvalue->setValue(extent);
            return; // the spin box's slot has prepared again with the new size
        }
    }
    bool topRowFirst = false;
    // A count other than one only warns; the steps are still measured from the first text found.
    if (w.cb_textstitch->isChecked()) {
        if (used.size() != 1)
            QMessageBox::information(this, tr("Error"), tr("Can only handle a single text object!"), QMessageBox::Ok);
        topRowFirst = measureTextSteps();
    }
    // The splitter is built after the steps are measured, so it splits with them.
    splitter = std::make_unique<StitchSplitter>(splitData);
    if (!splitter->error().isEmpty()) {
        // Overlapping letters give steps the grid cannot take: say so instead of an empty preview.
        QMessageBox::information(this, tr("Error"), splitter->error(), QMessageBox::Ok);
        drawPreview();
        return;
    }
    // topRowFirst comes from the text measure and is true only for vertical cutting.
    cells = splitter->split(source, false, topRowFirst);
    for (std::size_t i = 0; i < cells.size(); ++i)
        addOutline(int(i));
    // Here an image means size stitching, because text stitching with an image and entity
    // stitching returned above; without an image the cells become combines.
    if (image && w.cb_sizestitch->isChecked())
        cutImageStrips(*image); // the strips are what is marked: no combines
    else if (!imageFound)
        buildCombines();
    drawPreview();
}

namespace {

bool asmSingleLine(const DV_Entity* e) {
    // A multi-line text gives false, as does any entity that is neither text nor a text fill.
    if (e->entityType() == DV2::EntityMText)
        return static_cast<const DV_MText*>(e)->countLines() == 1;
    if (e->entityType() == DV2::EntityHatch) {
        const auto* h = static_cast<const DV_Hatch*>(e);
        return h->isTextFill() && h->boundaryMText() && h->boundaryMText()->countLines() == 1;
    }
    return false;
}

} // namespace

// Custom steps of a single-line text: a cell for each letter and one for each gap, each letter
// taking a share of its gaps. True when the cells are to be numbered from the top row.
bool AxisStitchMarkConfig::measureTextSteps() {
    // The preview holds only the used entities at this point, because addOutline has not run yet
    // in this branch.
    const int type = axisType();
    const std::vector<DV_Entity*> shown(previewContainer.getEntityList().begin(),
                                        previewContainer.getEntityList().end());
    // When this is true, find_if below is sure to find an MText or Hatch, so first is never the
    // end.
    const bool singleLine = std::any_of(shown.begin(), shown.end(), asmSingleLine);
    DV_MText* text = nullptr;
    bool hidden = false;
    if (singleLine) {
        auto first = std::find_if(shown.begin(), shown.end(), [](const DV_Entity* e) {
            return e->entityType() == DV2::EntityMText || e->entityType() == DV2::EntityHatch;
        });
        if ((*first)->entityType() == DV2::EntityMText) {
            text = static_cast<DV_MText*>(*first);
        } else if (static_cast<DV_Hatch*>(*first)->isTextFill()) {
            text = static_cast<DV_Hatch*>(*first)->boundaryMText();
            // The fill keeps its text undone, and an undone text has no visible letters to measure.
            hidden = text && text->getFlag(DV2::FlagUndone);
            if (hidden)
                text->setUndoState(false);
        }
    }
    // Barcode fonts give no steps.
    if (text && !text->isBarcodeFont()) {
        std::vector<DV_Entity*> parts;
        // Letters are flattened one level: a child container gives its own children, any other
        // child is taken as is.
        for (DV_Entity* child : text->getEntityList()) {
            if (child->isContainer()) {
                const auto& letters = static_cast<DV_EntityContainer*>(child)->getEntityList();
                parts.insert(parts.end(), letters.begin(), letters.end());
            } else {
                parts.push_back(child);
            }
        }
        const int direction = text->getDrawingDirection();
        // Steps exist only when the text direction matches the cut: direction 0 with type 0 fills
        // steps1, direction 1 with type 1 fills steps2.
        if (type == 0 && direction == 0)
            splitData.steps1 = TwoAxisStitch::letterSteps(parts, 0);
        else if (type == 1 && direction == 1)
            splitData.steps2 = TwoAxisStitch::letterSteps(parts, 1);
    }
    // Shown whenever no steps were measured, including when no single-line text was found.
    if (splitData.steps1.empty() && splitData.steps2.empty())
        QMessageBox::information(this, tr("Error"), tr("Please set the axis direction correctly!"), QMessageBox::Ok);
    std::vector<double>& cut = type == 0 ? splitData.steps1 : splitData.steps2;
    // Spreading needs at least two steps.
    if (cut.size() >= 2)
        TwoAxisStitch::spreadLetterWidths(cut);
    bool topRowFirst = false;
    if (type == 1) {
        // Measured downward; the split counts from the bottom.
        std::reverse(splitData.steps2.begin(), splitData.steps2.end());
        // The caller passes this to split, so the reversed steps are counted from the top row.
        topRowFirst = true;
    }
    // Only a text this method woke is put back to undone.
    if (hidden)
        text->setUndoState(true);
    return topRowFirst;
}

// The image as strips, one per cell along the cutting axis; each cell marks its strip.
void AxisStitchMarkConfig::cutImageStrips(const DV_Image& image) {
    // Strips are computed from the pixel counts, the lengths of the two pixel vectors, the stitch
    // size and the cut type.
    const DV_ImageData& d = image.getData();
    const int type = axisType();
    QString error;
    auto strips = TwoAxisSegments::tileEntities(
        image,
        TwoAxisStitch::imageStrips(int(d.size.x), int(d.size.y), d.uVector.magnitude(), d.vVector.magnitude(),
                                   w.dsb_stitchvalue->value(), type),
        &error);
    // On an error no cell gets an image and the preview is still drawn by the caller.
    if (!error.isEmpty()) {
        QMessageBox::information(this, tr("Error"), error, QMessageBox::Ok);
        return;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Strips are keyed by column and row: cutting along X matches a cell's column with row 0,
        // cutting along Y its row with column 0.
        const std::pair<int, int> key = type == 1 ? std::make_pair(0, cells[i].row) : std::make_pair(cells[i].column, 0);
        auto it = strips.find(key);
        // Each strip is moved out of the map into the batch; a cell with no strip, or a null one,
        // gets no image.
        if (it != strips.end() && it->second)
            batchImages[int(i)] = std::move(it->second);
    }
}

void AxisStitchMarkConfig::drawPreview() {
    preview.fill(Qt::white);
    // zoomAuto fits the view to the container, and graphToScreen in slotHightlightBatch relies on
    // that zoom.
    if (previewContainer.count() > 0) {
        DV_PainterQt painter(&preview);
        view->setBackground(DV_Color(Qt::white));
        view->setContainer(&previewContainer);
        view->zoomAuto(true, true);
        view->drawEntity(&painter, &previewContainer);
    }
    w.lb_cadprev->setPixmap(preview);
}

void AxisStitchMarkConfig::highlightBatchIfLoaded(int batch) {
    // Nothing is highlighted while no drawing is named.
    if (!w.le_cadfile->text().isEmpty())
        slotHightlightBatch(batch);
}

void AxisStitchMarkConfig::slotHightlightBatch(int batchIndex) {
    // Negative indexes are ignored.
    if (batchIndex < 0)
        return;
    DV_Vector lo(0, 0, 0, false), hi(0, 0, 0, false);
    // In entity mode the stored boxes are used because the splitter knows only the last entity's
    // cells.
    if (w.cb_entitystitch->isChecked()) {
        auto it = batchBoxes.find(batchIndex);
        if (it == batchBoxes.end())
            return;
        lo = it->second.first;
        hi = it->second.second;
    } else {
        if (!splitter || std::size_t(batchIndex) >= cells.size())
            return;
        for (const DV_LineData& l : splitter->cellOutline(batchIndex)) {
            lo = DV_Vector::minimum(DV_Vector::minimum(lo, l.startpoint), l.endpoint);
            hi = DV_Vector::maximum(DV_Vector::maximum(hi, l.startpoint), l.endpoint);
        }
    }
    // A box that stayed invalid, e.g. for a cell with no outline lines, is not painted.
    if (!lo.valid || !hi.valid)
        return;
    const DV_Vector a = view->graphToScreen(lo);
    const DV_Vector b = view->graphToScreen(hi);
    {
        QPainter p(&preview);
        // A translucent red fill is painted on the preview pixmap itself, so highlights add up
        // until drawPreview repaints it; normalized keeps the rectangle positive when screen y
        // runs opposite to drawing y.
        p.fillRect(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized(), QColor(255, 0, 0, 100));
    }
    w.lb_cadprev->setPixmap(preview);
}

// ---- runs

void AxisStitchMarkConfig::on_pb_mark_clicked() {
    // Only the production button checks for a running run or a running big-entity mark; the
    // red-light buttons do not.
    if (running || DW_ControlcardManager::Instance()->isBigEntityMarkRunning())
        return;
    startMark();
}
void AxisStitchMarkConfig::on_pb_redlight_clicked() {
    startRedLight();
}
void AxisStitchMarkConfig::on_pb_redlight_position_clicked() {
    startRedLightFrame();
}

// type 0 is the red-light frame, 1 red light and 2 production.
void AxisStitchMarkConfig::request(int type) {
    if (imageFound && w.cb_textstitch->isChecked())
        return;
    applyRollDiameter();
    const QString path = w.le_cadfile->text();
    if (path.isEmpty())
        return;
    // The form stays disabled until on_pb_markstop_clicked runs, e.g. from slotStopMarkProcess or
    // cancel.
    w.groupBox_2->setEnabled(false);
    w.groupBox_3->setEnabled(false);
    w.pb_openacdfile->setEnabled(false);
    // slotStopMarkProcess uses this to count only production runs and to skip the after-run return
    // for the frame.
    lastMarkType = type;
    if (w.cb_beforemark->isChecked()) {
        // Indexed by type, so the text matches the button that started the run.
        static const char* const moveLogs[3] = {
            "AxisStitchMarkConfig::on_pb_redlight_position_clicked YdkzApi().sportsPointStart() ret=%d",
            "AxisStitchMarkConfig::on_pb_redlight_clicked YdkzApi().sportsPointStart() ret=%d",
            "AxisStitchMarkConfig::on_pb_mark_clicked YdkzApi().sportsPointStart() ret=%d"};
        // The run is requested synchronously and waits for the axis as it starts: the move or
        // homing must have begun by then, or the first batch would be moved to while the
        // axis still homes.
        returnAction(moveLogs[type],
                     type == 0 ? "AxisStitchMarkConfig:: YdkzApi().axisSetCurrentPos(0) ret=%d"
                               : "MarkProcessThread:: YdkzApi().axisSetCurrentPos(0) ret=%d",
                     true);
    }
    // Production and red light pass changed and whether an image was found.
    if (type == 2)
        emit axisStitchMark(path, 2, changed, imageFound);
    else if (type == 1)
        emit axisStitchMark(path, 1, changed, imageFound);
    else {
        // The frame always passes changed as true and no image, and sets changed, so the next
        // red-light or production request also gets true.
        emit axisStitchMark(path, 0, true, false);
        changed = true;
    }
}

void AxisStitchMarkConfig::startMark() {
    request(2);
}
void AxisStitchMarkConfig::startRedLight() {
    request(1);
}
void AxisStitchMarkConfig::startRedLightFrame() {
    request(0);
}

// Here mode 0 is production, 1 the frame and 2 red light, unlike request's numbers; the result is
// false only when the template's drawing cannot be opened.
bool AxisStitchMarkConfig::runTemplate(const QString& path, int mode) {
    if (!loadTemplate(path))
        return false;
    if (mode == 0)
        startMark();
    else if (mode == 1)
        startRedLightFrame();
    else if (mode == 2)
        startRedLight();
    return true;
}

void AxisStitchMarkConfig::waitAxisStopped() {
    // State 1 is the moving state; any other state skips the wait.
    int state = 0;
    YdkzApi(-1).getAxisState(state);
    if (state == 1) {
        // A local event loop keeps the interface live while the timer polls every 500 ms;
        // slotCheckAxisState ends it with axisStopSignal.
        QEventLoop loop;
        connect(this, &AxisStitchMarkConfig::axisStopSignal, &loop, &QEventLoop::quit);
        axisStopTimer->start(500);
        loop.exec();
    }
    axisStopTimer->stop();
}

void AxisStitchMarkConfig::returnAction(const char* homeOrMoveLog, const char* zeroLog, bool beforeRun) {
    // The log text is copied so the delayed lambda below keeps its own copy.
    const QByteArray text(homeOrMoveLog);
    std::function<int()> command;
    if (w.cb_gozero->isChecked()) {
        command = [] { return YdkzApi(-1).sportsStartZero(); };
    } else if (w.cb_goposition->isChecked()) {
        const double position = w.dsb_position->value();
        command = [position] { return YdkzApi(-1).sportsPointStart(position, true); }; // true: absolute
    } else if (w.cb_setcurzero->isChecked()) {
        // Setting the current position to zero needs no wait or delay and is done at once.
        asmLog(zeroLog, YdkzApi(-1).axisSetCurrentPos(0));
        return;
    } else {
        return;
    }
    // Home and move commands wait first for the axis to stand still.
    waitAxisStopped();
    if (beforeRun) {
        // Before a run the 100 ms pause and the command happen here, blocking, so the move has
        // started before the run is requested.
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec();
        asmLog(text.constData(), command());
        return;
    }
    // After a run the command is queued 100 ms later with this dialog as context, so it is dropped
    // if the dialog is destroyed first.
    QTimer::singleShot(100, this, [text, command]() { asmLog(text.constData(), command()); });
}

void AxisStitchMarkConfig::slotCheckAxisState() {
    YdkzApi api(-1);
    int state = 0;
    // With hardware homing, any zero state other than 32 ends the wait; otherwise any axis state
    // other than 1 does.
    if (api.isZeroHard()) {
        api.sportsZeroState(state);
        if (state != 32)
            emit axisStopSignal();
    } else {
        api.getAxisState(state);
        if (state != 1)
            emit axisStopSignal();
    }
}

void AxisStitchMarkConfig::slotStopMarkProcess() {
    // The form is enabled again for every finished run.
    on_pb_markstop_clicked();
    asmLog("AxisStitchMarkConfig::slotStopMarkProcess lastTriggleMarkType:%d", lastMarkType);
    if (lastMarkType == 2) {
        // After a production run changed is cleared, so the next run is told nothing changed
        // unless the form is edited.
        changed = false;
        // A counter text that is not a number reads as 0.
        const int n = w.le_markcurrent->text().toInt();
        asmLog("AxisStitchMarkConfig::slotStopMarkProcess current:%d", n);
        w.le_markcurrent->setText(QString::number(n + 1));
        // Counter 4 with a target of 5 becomes 5 and asks to reset; a target that is not a number
        // reads as 0, so the question comes after every production run.
        if (w.cb_makrtargetenable->isChecked() && n + 1 >= w.le_marktarget->text().toInt()) {
            QMessageBox box(QMessageBox::Question, tr("Notice"),
                            tr("The production has completed,reset actual achievements?"),
                            QMessageBox::Ok | QMessageBox::Cancel, this);
            box.setButtonText(QMessageBox::Ok, tr("Confirm"));
            box.setButtonText(QMessageBox::Cancel, tr("Cancel"));
            if (box.exec() == QMessageBox::Ok)
                w.le_markcurrent->setText("0");
        }
    }
    // Only red-light and production runs return the axis afterwards; the go-zero log text has no
    // "%d", so its status is not printed.
    if (w.cb_aftermark->isChecked() && lastMarkType > 0)
        returnAction(w.cb_gozero->isChecked() ? "AxisStitchMarkConfig::gozero"
                                              : "AxisStitchMarkConfig::slotStopMarkProcess YdkzApi().sportsPointStart()2 ret=%d",
                     "AxisStitchMarkConfig::slotStopMarkProcess YdkzApi().axisSetCurrentPos(0)3 ret=%d", false);
}
