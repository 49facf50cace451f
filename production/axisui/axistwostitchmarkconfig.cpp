/*
 * Implements a two-axis stitch dialog. It cuts the chosen drawing into cells with a
 * TwoAxisSegments object (seg), previews the result, and emits axisTwoStitchMark to request
 * red-light positioning, red-light preview or marking. Any change to the stitch type (by click),
 * an offset or the size re-runs segmentDocument, which takes the host's open document when its
 * file name matches and otherwise loads a private copy. runOrder and segmentEntityCopy hand the
 * cell order and per-cell entities to the run. finishRun counts completed marks and, like request,
 * may home or move axes 0 and 1 through resetAxesZero. Templates are saved and read as .vxas2
 * files.
 */
#include "production/axisui/axistwostitchmarkconfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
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
#include <QVBoxLayout>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/ydkzapi.h"
#include "production/core/modetemplates.h"
#include "production/core/twoaxisstitch.h"

namespace {

// Laser-parameter group for the "enable", "loadTemplate" and "path" keys that this dialog reads
// and writes.
const char* const tasGroup = "axistwostitchmark";

// Converts native separators to "/", so a backslashed path and a slashed path to the same file
// compare equal when matching the host's current document.
QString tasSlashed(const QString& path) {
    return QDir::fromNativeSeparators(path);
}

// The range is set before the value because QDoubleSpinBox defaults to 0–99.99 and would clamp the
// value first. For example, -9999 would become 0, or 999 would become 99.99.
QDoubleSpinBox* tasSpin(QWidget* parent, double lo, double hi, double value) {
    auto* s = new QDoubleSpinBox(parent);
    s->setDecimals(2);
    s->setSingleStep(1);
    s->setSuffix("mm");
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

// A sunken separator 5 px thick across its short side, vertical or horizontal as asked.
QFrame* tasLine(QWidget* parent, bool vertical) {
    auto* f = new QFrame(parent);
    f->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    if (vertical)
        f->setFixedWidth(5);
    else
        f->setFixedHeight(5);
    return f;
}

QPushButton* tasBig(QWidget* parent, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setMinimumSize(56, 56);
    return b;
}

// True only when the stored value converts to the integer 1, as in the "1" the checkbox slots
// write. A missing key yields an invalid QVariant whose toInt() is 0, so it reads as off.
bool tasIniOn(const char* key) {
    return DV_System::instance()->getLaserParam(tasGroup, key, QVariant()).toInt() == 1;
}

// Asks axis 0 first; because of ||, axis 1 is only queried when axis 0 reports it is not running.
bool tasAnyAxisRunning() {
    return YdkzApi(0).isAxisRunning() || YdkzApi(1).isAxisRunning();
}

} // namespace

// build() must run first: the view is sized from the preview label (490×350 gives a 480×340 view)
// and the pixmap is matched to it. The startup checkboxes are read last, after build's connections
// exist, so setChecked may fire their slots and write the same values back.
AxisTwoStitchMarkConfig::AxisTwoStitchMarkConfig(QWidget* parent) : QDialog(parent) {
    build();
    view = std::make_unique<DV_StaticGraphicView>(w.preview->width() - 10, w.preview->height() - 10, nullptr);
    picture = QPixmap(w.preview->size());
    picture.fill(Qt::white);
    readStartupOptions();
}

// previewContainer only lists entities from seg.measured and from outlineLines, so it is emptied
// here while those entities still exist.
AxisTwoStitchMarkConfig::~AxisTwoStitchMarkConfig() {
    previewContainer.clear();
}

// Creates and lays out every control, groups the checkboxes into exclusive button groups, sets the
// defaults and wires each control to its slot.
void AxisTwoStitchMarkConfig::build() {
    resize(900, 530);
    setWindowTitle(tr("AxisTwoStitchMark"));
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint));
    auto* top = new QVBoxLayout(this);

    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(new QLabel(tr("template:"), this));
    w.templatePath = new QLineEdit(this);
    templateRow->addWidget(w.templatePath);
    auto* open = new QPushButton(tr("Open"), this);
    auto* save = new QPushButton(tr("Save"), this);
    auto* fresh = new QPushButton(tr("New"), this);
    templateRow->addWidget(open);
    templateRow->addWidget(save);
    templateRow->addWidget(fresh);
    templateRow->addStretch();
    auto* port = new QPushButton(tr("Port Setting"), this);
    auto* axis = new QPushButton(tr("Axis Setting"), this);
    templateRow->addWidget(port);
    templateRow->addWidget(axis);
    top->addLayout(templateRow);

    auto* box = new QGroupBox(this);
    auto* boxLayout = new QVBoxLayout(box);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(tr("file:"), box));
    w.drawingPath = new QLineEdit(box);
    fileRow->addWidget(w.drawingPath);
    auto* openCad = new QPushButton(tr("Open"), box);
    fileRow->addWidget(openCad);
    fileRow->addStretch();
    boxLayout->addLayout(fileRow);

    auto* middle = new QHBoxLayout;
    auto* column = new QVBoxLayout;
    auto* param = new QGroupBox(tr("Stitch Param"), box);
    auto* paramLayout = new QVBoxLayout(param);
    auto* grid = new QGridLayout;
    w.axisOffset = tasSpin(param, -999, 999, 0);
    w.entityOffset = tasSpin(param, -999, 999, 0);
    grid->addWidget(new QLabel(tr("Axis offset"), param), 0, 0);
    grid->addWidget(w.axisOffset, 0, 1);
    grid->addWidget(new QLabel(tr("Entity offset"), param), 1, 0);
    grid->addWidget(w.entityOffset, 1, 1);
    paramLayout->addLayout(grid);
    auto* sizeRow = new QHBoxLayout;
    w.stitchSize = new QCheckBox(tr("Stitch Size"), param);
    w.size = tasSpin(param, 0.1, 999, 5);
    auto* dirLabel = new QLabel(tr("Principal direction"), param);
    dirLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    w.direction = new QComboBox(param);
    w.direction->addItems({"X", "Y"});
    sizeRow->addWidget(w.stitchSize);
    sizeRow->addWidget(w.size);
    sizeRow->addWidget(dirLabel);
    sizeRow->addWidget(w.direction);
    paramLayout->addLayout(sizeRow);
    w.entityStitch = new QCheckBox(tr("entity stitch mark"), param);
    w.textStitch = new QCheckBox(tr("Text stitch"), param);
    paramLayout->addWidget(w.entityStitch);
    paramLayout->addWidget(w.textStitch);
    column->addWidget(param);

    auto* zero = new QGroupBox(tr("Zero Reset"), box);
    auto* zeroLayout = new QVBoxLayout(zero);
    auto* whenRow = new QHBoxLayout;
    w.preMarking = new QCheckBox(tr("Pre-marking"), zero);
    w.afterMarking = new QCheckBox(tr("After-marking"), zero);
    whenRow->addWidget(w.preMarking);
    whenRow->addWidget(w.afterMarking);
    zeroLayout->addLayout(whenRow);
    zeroLayout->addWidget(tasLine(zero, false));
    w.resetZero = new QCheckBox(tr("Reset zero"), zero);
    zeroLayout->addWidget(w.resetZero);
    auto* posRow = new QHBoxLayout;
    w.specialPos = new QCheckBox(tr("Special pos"), zero);
    w.x = tasSpin(zero, -9999, 9999, 0);
    w.y = tasSpin(zero, -9999, 9999, 0);
    auto* xl = new QLabel(tr("X:"), zero);
    auto* yl = new QLabel(tr("Y:"), zero);
    xl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    yl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    posRow->addWidget(w.specialPos);
    posRow->addWidget(xl);
    posRow->addWidget(w.x);
    posRow->addWidget(yl);
    posRow->addWidget(w.y);
    zeroLayout->addLayout(posRow);
    w.setCurrentZero = new QCheckBox(tr("Set current position as the zero point"), zero);
    zeroLayout->addWidget(w.setCurrentZero);
    column->addWidget(zero);
    middle->addLayout(column);
    w.preview = new QLabel(box);
    w.preview->setFixedSize(490, 350);
    w.preview->setStyleSheet("QLabel{background-color: rgb(200, 200, 200);}");
    middle->addWidget(w.preview);
    boxLayout->addLayout(middle);
    top->addWidget(box);

    auto* bottom = new QHBoxLayout;
    auto* startup = new QVBoxLayout;
    w.startupOpen = new QCheckBox(tr("open when start up"), this);
    w.loadTemplate = new QCheckBox(tr("load template when open interface"), this);
    startup->addWidget(w.startupOpen);
    startup->addWidget(w.loadTemplate);
    bottom->addLayout(startup);
    bottom->addStretch();
    bottom->addWidget(tasLine(this, true));
    w.redlightPosition = tasBig(this, tr("Redlight postion"));
    w.redlightPreview = tasBig(this, tr("Redlight preview"));
    bottom->addWidget(w.redlightPosition);
    bottom->addWidget(w.redlightPreview);
    bottom->addWidget(tasLine(this, true));
    auto* counters = new QGridLayout;
    w.targetCheck = new QCheckBox(this);
    w.target = new QLineEdit("99999999", this);
    w.target->setFixedWidth(60);
    w.target->setEnabled(false);
    w.reset = new QPushButton("R", this);
    w.reset->setFixedWidth(22);
    w.count = new QLineEdit("0", this);
    w.count->setFixedWidth(60);
    w.count->setEnabled(false);
    counters->addWidget(w.targetCheck, 0, 0);
    counters->addWidget(new QLabel(tr("Target"), this), 0, 1);
    counters->addWidget(w.target, 0, 2);
    counters->addWidget(w.reset, 1, 0);
    counters->addWidget(new QLabel(tr("Complete"), this), 1, 1);
    counters->addWidget(w.count, 1, 2);
    bottom->addLayout(counters);
    bottom->addWidget(tasLine(this, true));
    w.marking = tasBig(this, tr("Marking"));
    w.exit = tasBig(this, tr("Exit"));
    bottom->addWidget(w.marking);
    bottom->addWidget(w.exit);
    top->addLayout(bottom);

    // QButtonGroup is exclusive by default, so each group's checkboxes act like radio buttons. The
    // typeGroup ids (0 size, 1 entity, 2 text) match the type code in request, not the numbering
    // used by the template file.
    typeGroup = new QButtonGroup(this);
    typeGroup->addButton(w.stitchSize, 0);
    typeGroup->addButton(w.entityStitch, 1);
    typeGroup->addButton(w.textStitch, 2);
    whenGroup = new QButtonGroup(this);
    whenGroup->addButton(w.preMarking, 0);
    whenGroup->addButton(w.afterMarking, 1);
    zeroGroup = new QButtonGroup(this);
    zeroGroup->addButton(w.resetZero, 0);
    zeroGroup->addButton(w.specialPos, 1);
    zeroGroup->addButton(w.setCurrentZero, 2);
    // Defaults are size stitch, reset after marking, and reset to zero; onNewTemplateFile restores
    // these same three.
    w.stitchSize->setChecked(true);
    w.afterMarking->setChecked(true);
    w.resetZero->setChecked(true);

    connect(fresh, &QPushButton::clicked, this, &AxisTwoStitchMarkConfig::onNewTemplateFile);
    connect(open, &QPushButton::clicked, this, &AxisTwoStitchMarkConfig::_onOpenTemplateFile);
    connect(save, &QPushButton::clicked, this, &AxisTwoStitchMarkConfig::_onSaveTemplateFile);
    connect(port, &QPushButton::clicked, this, &AxisTwoStitchMarkConfig::_onPortSetting);
    connect(axis, &QPushButton::clicked, this, &AxisTwoStitchMarkConfig::_onAxisSetting);
    connect(openCad, &QPushButton::clicked, this, &AxisTwoStitchMarkConfig::_onOpenCadFile);
    connect(w.redlightPosition, &QPushButton::clicked, this, &AxisTwoStitchMarkConfig::_onRedlightPosition);
    connect(w.redlightPreview, &QPushButton::clicked, this, &AxisTwoStitchMarkConfig::_onRedlight);
    connect(w.marking, &QPushButton::clicked, this, &AxisTwoStitchMarkConfig::_onMarking);
    connect(w.exit, &QPushButton::clicked, this, &AxisTwoStitchMarkConfig::_onExit);
    connect(w.targetCheck, &QCheckBox::stateChanged, this, &AxisTwoStitchMarkConfig::_onTargetChecked);
    connect(w.startupOpen, &QCheckBox::stateChanged, this, &AxisTwoStitchMarkConfig::_onStartupOpenChecked);
    connect(w.loadTemplate, &QCheckBox::stateChanged, this, &AxisTwoStitchMarkConfig::_onLoadTemplateChecked);
    connect(w.reset, &QPushButton::clicked, this, &AxisTwoStitchMarkConfig::_onR);
    // buttonClicked fires only on a user click, not on setChecked. Stitch-type changes made by
    // readTemplateFile therefore segment again only through its final setDrawingFile.
    connect(typeGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &AxisTwoStitchMarkConfig::_onStitchTypeChanged);
    // valueChanged also fires on programmatic setValue when the value really changes, so loading a
    // template or applying a size correction segments again each time.
    connect(w.axisOffset, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &AxisTwoStitchMarkConfig::_onAxisOffset);
    connect(w.entityOffset, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &AxisTwoStitchMarkConfig::_onEntityOffset);
    connect(w.size, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &AxisTwoStitchMarkConfig::_onStitchSize);
}

void AxisTwoStitchMarkConfig::readStartupOptions() {
    w.startupOpen->setChecked(tasIniOn("enable"));
    w.loadTemplate->setChecked(tasIniOn("loadTemplate"));
}

// ---- small slots

void AxisTwoStitchMarkConfig::_onPortSetting() {
    // Only emits the request; whatever handles openIOConfigDlgSignal opens the port dialog.
    emit openIOConfigDlgSignal();
}
void AxisTwoStitchMarkConfig::_onAxisSetting() {
    emit openYDKZConfigDlgSignal();
}
void AxisTwoStitchMarkConfig::_onExit() {
    hide();
}
void AxisTwoStitchMarkConfig::_onTargetChecked(int state) {
    // Any state other than Qt::Unchecked, including PartiallyChecked, enables the target field.
    w.target->setEnabled(state != 0);
}
void AxisTwoStitchMarkConfig::_onStartupOpenChecked(int state) {
    // Writes "1" or "0", which tasIniOn reads back at the next start.
    DV_System::instance()->setLaserParam(tasGroup, "enable", state != 0 ? "1" : "0");
}
void AxisTwoStitchMarkConfig::_onLoadTemplateChecked(int state) {
    DV_System::instance()->setLaserParam(tasGroup, "loadTemplate", state != 0 ? "1" : "0");
}
void AxisTwoStitchMarkConfig::_onR() {
    w.count->setText("0");
}
void AxisTwoStitchMarkConfig::resegment() {
    // With no drawing path the parameter change is only stored in the controls; nothing is
    // segmented.
    if (!w.drawingPath->text().isEmpty())
        segmentDocument(w.drawingPath->text());
}
void AxisTwoStitchMarkConfig::_onStitchTypeChanged(int) {
    resegment();
}
void AxisTwoStitchMarkConfig::_onAxisOffset(double) {
    resegment();
}
void AxisTwoStitchMarkConfig::_onEntityOffset(double) {
    resegment();
}
void AxisTwoStitchMarkConfig::_onStitchSize(double) {
    resegment();
}

int AxisTwoStitchMarkConfig::direction() const {
    // The combo holds "X" then "Y", so 0 is X and 1 is Y.
    return w.direction->currentIndex();
}

// ---- drawing and runs

bool AxisTwoStitchMarkConfig::setDrawingFile(const QString& file) {
    // An empty or missing file leaves the path field and the current segments untouched and
    // returns false. Otherwise the result is true even if segmenting then fails to open the file.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    w.drawingPath->setText(file);
    DW_MarkingHost* host = DW_MarkingHost::installed();
    auto* active = dynamic_cast<DV_Document*>(host->currentDocument());
    // Opens the file in the host only when its normalised name differs from the active document's.
    // When the names match, segmentDocument finds the host document by the same test and splits
    // that instead of a private copy.
    if (!active || tasSlashed(active->getFilename()) != tasSlashed(file))
        host->openDocumentFile(file);
    segmentDocument(file);
    return true;
}

void AxisTwoStitchMarkConfig::refreshSegments() {
    // Same as setDrawingFile minus the existence check, re-reading the path already in the field.
    const QString file = w.drawingPath->text();
    if (file.isEmpty())
        return;
    DW_MarkingHost* host = DW_MarkingHost::installed();
    auto* active = dynamic_cast<DV_Document*>(host->currentDocument());
    if (!active || tasSlashed(active->getFilename()) != tasSlashed(file))
        host->openDocumentFile(file);
    segmentDocument(file);
}

void AxisTwoStitchMarkConfig::_onOpenCadFile() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/UserFilePaths");
    // The last used folder is kept under /UserFilePaths, with the home directory as fallback. A
    // cancelled dialog returns an empty name and changes nothing.
    const QString folder = store->readEntry("/OpenVxq4AxisTwoStitchMark", QDir::homePath());
    store->endGroup();
    const QString file =
        QFileDialog::getOpenFileName(this, tr("open vxq file"), folder, QStringLiteral("CAD file") + " (*.vxq)");
    if (file.isEmpty())
        return;
    store->beginGroup("/UserFilePaths");
    store->writeEntry("/OpenVxq4AxisTwoStitchMark", QFileInfo(file).absolutePath());
    store->endGroup();
    setDrawingFile(file);
}

void AxisTwoStitchMarkConfig::request(int mode) {
    // Refused with no drawing, and when the split found an image while text stitch is chosen.
    if (w.drawingPath->text().isEmpty() || (seg.hasImage && w.textStitch->isChecked()))
        return;
    // Pre-marking homes or moves the axes and waits for them to stop before the request goes out.
    if (w.preMarking->isChecked())
        resetAxesZero();
    // Type code is 1 entity, 2 text, otherwise 0 (size), the same ids as typeGroup.
    const int type = w.entityStitch->isChecked() ? 1 : (w.textStitch->isChecked() ? 2 : 0);
    // Remembered so finishRun can tell a red-light run (0 or 1) from a marking run (2). The image
    // flag is always false for mode 0, the red-light position run.
    runMode = mode;
    emit axisTwoStitchMark(w.drawingPath->text(), mode, type, mode == 0 ? false : seg.hasImage);
}

void AxisTwoStitchMarkConfig::_onRedlightPosition() {
    request(0);
}
void AxisTwoStitchMarkConfig::_onRedlight() {
    request(1);
}
void AxisTwoStitchMarkConfig::_onMarking() {
    // Only marking is blocked while a run is flagged or the control-card manager is marking a big
    // entity; red-light requests are not.
    if (running || DW_ControlcardManager::Instance()->isBigEntityMarkRunning())
        return;
    request(2);
}

std::vector<DW_MarkingHost::TwoAxisRunSegment> AxisTwoStitchMarkConfig::runOrder(int stitchType,
                                                                                  QString* refusal) const {
    std::vector<DW_MarkingHost::TwoAxisRunSegment> out;
    // The visiting order comes from TwoAxisStitch over the current cells, stitch type and main
    // direction.
    const TwoAxisStitch::VisitOrder order = TwoAxisStitch::visitOrder(seg.cells, stitchType, direction());
    // On error the caller receives the message through refusal (if given) and an empty order,
    // never a partial one.
    if (!order.error.isEmpty()) {
        if (refusal)
            *refusal = order.error;
        return out;
    }
    for (int i : order.indices) {
        const StitchCell& c = seg.cells[std::size_t(i)];
        DW_MarkingHost::TwoAxisRunSegment s;
        s.index = i;
        s.position = c.position;
        // A cell counts as empty unless at least one of its pens holds paths.
        s.empty = true;
        for (const auto& pen : c.pens)
            if (!pen.empty())
                s.empty = false;
        // A tile of the image is marked although the split holds no paths for it.
        if (seg.hasImage && seg.images.count(i))
            s.empty = false;
        out.push_back(s);
    }
    return out;
}

// Returns a clone of the image tile or of the combined entities for that cell index. It returns
// nullptr when the index is absent or its entry is null.
DV_Entity* AxisTwoStitchMarkConfig::segmentEntityCopy(int index, bool withImage) const {
    if (withImage) {
        auto it = seg.images.find(index);
        return it != seg.images.end() && it->second ? it->second->clone() : nullptr;
    }
    auto it = seg.combines.find(index);
    return it != seg.combines.end() && it->second ? it->second->clone() : nullptr;
}

// ---- segmentation and preview

void AxisTwoStitchMarkConfig::clearSegments() {
    // The container is emptied before outlineLines and seg are cleared, so it never lists entities
    // that have already been destroyed.
    previewContainer.clear();
    outlineLines.clear();
    seg.clear();
}

void AxisTwoStitchMarkConfig::segmentDocument(const QString& path) {
    // An empty path only drops the cells; the preview and other split data stay as they were.
    if (path.isEmpty()) {
        seg.cells.clear();
        return;
    }
    DW_MarkingHost* host = DW_MarkingHost::installed();
    DV_EntityContainer* source = host->currentDocument();
    auto* active = dynamic_cast<DV_Document*>(source);
    if (!active || tasSlashed(active->getFilename()) != tasSlashed(path)) {
        // Falls back to loading the file into ownDrawing. If that load fails, the function returns
        // before clearSegments, leaving the previous split and preview in place.
        ownDrawing.removeInvalidEntities();
        if (!ownDrawing.open(path, DV2::FormatUnknown))
            return;
        source = &ownDrawing;
    }
    TwoAxisSegmentSettings in;
    // -1 is passed when none of the three stitch checkboxes is checked.
    in.stitchType = w.entityStitch->isChecked() ? 1 : (w.textStitch->isChecked() ? 2 : (w.stitchSize->isChecked() ? 0 : -1));
    in.axisOffset = w.axisOffset->value();
    in.entityOffset = w.entityOffset->value();
    in.size = w.size->value();
    // Field size comes from the laser parameters, defaulting to 100.0.
    in.field = DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble();
    clearSegments();
    seg.build(source, in);
    // What the split measured and cut, for the preview.
    for (DV_Entity* e : seg.measured)
        previewContainer.addEntity(e);
    for (const DV_LineData& l : seg.previewLines) {
        outlineLines.push_back(std::make_unique<DV_Line>(nullptr, l));
        previewContainer.addEntity(outlineLines.back().get());
    }
    drawPreview();
    // Both lists are copied first: setting w.size fires valueChanged, which re-enters
    // segmentDocument and rebuilds seg while these loops would still be walking it.
    const std::vector<TwoAxisSegments::Message> messages = seg.messages;
    const std::vector<double> corrections = seg.sizeCorrections;
    for (const TwoAxisSegments::Message& m : messages)
        QMessageBox::information(this, m.title, m.text, QMessageBox::Ok);
    // The size box takes the drawing's size, which segments again.
    for (double c : corrections)
        w.size->setValue(c);
}

void AxisTwoStitchMarkConfig::drawPreview() {
    // The pixmap is always refilled white, and the view draws only when there is something in the
    // container. zoomAuto fits the whole container into the view before drawing.
    picture.fill(Qt::white);
    if (previewContainer.count() > 0) {
        DV_PainterQt painter(&picture);
        view->setBackground(DV_Color(Qt::white));
        view->setContainer(&previewContainer);
        view->zoomAuto(true, true);
        view->drawEntity(&painter, &previewContainer);
    }
    w.preview->setPixmap(picture);
}

// Paints a translucent red box over one cell. The box comes from the entity corners for entity
// stitch, the text outlines for text stitch, or otherwise the splitter's outline for that cell.
// Out-of-range indices or a missing source leave lo and hi as constructed (valid false), and
// nothing is drawn.
void AxisTwoStitchMarkConfig::highlightSegment(int index) {
    if (w.drawingPath->text().isEmpty() || index < 0)
        return;
    DV_Vector lo(0, 0, 0, false), hi(0, 0, 0, false);
    auto grow = [&](const DV_LineData& l) {
        lo = DV_Vector::minimum(DV_Vector::minimum(lo, l.startpoint), l.endpoint);
        hi = DV_Vector::maximum(DV_Vector::maximum(hi, l.startpoint), l.endpoint);
    };
    if (w.entityStitch->isChecked() && seg.corners.count(index)) {
        lo = seg.corners.at(index).first;
        hi = seg.corners.at(index).second;
    } else if (w.textStitch->isChecked()) {
        if (std::size_t(index) < seg.outlines.size())
            for (const DV_LineData& l : seg.outlines[std::size_t(index)])
                grow(l);
    } else if (seg.splitter && std::size_t(index) < seg.cells.size()) {
        for (const DV_LineData& l : seg.splitter->cellOutline(index))
            grow(l);
    }
    if (!lo.valid || !hi.valid)
        return;
    const DV_Vector a = view->graphToScreen(lo);
    const DV_Vector b = view->graphToScreen(hi);
    {
        // Painting goes onto picture itself, so earlier highlights stay visible until drawPreview
        // refills it.
        QPainter p(&picture);
        // normalized() gives the rectangle positive width and height whichever corner maps higher
        // on screen.
        p.fillRect(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized(), QColor(255, 0, 0, 100));
    }
    w.preview->setPixmap(picture);
}

void AxisTwoStitchMarkConfig::finishRun() {
    const int mode = runMode;
    // Only marking runs (mode 2) are counted. For example, with the target 100 checked, the count
    // going from 99 to 100 raises the prompt, and Confirm sets it back to 0.
    if (mode == 2) {
        const int count = w.count->text().toInt() + 1;
        w.count->setText(QString::number(count));
        if (w.targetCheck->isChecked() && count >= w.target->text().toInt()) {
            QMessageBox box(QMessageBox::Question, tr("Notice"),
                            tr("The production has completed,reset actual achievements?"),
                            QMessageBox::Ok | QMessageBox::Cancel, this);
            box.setButtonText(QMessageBox::Ok, tr("Confirm"));
            box.setButtonText(QMessageBox::Cancel, tr("Cancel"));
            box.setWindowFlags(box.windowFlags() | Qt::Drawer);
            if (box.exec() == QMessageBox::Ok)
                w.count->setText("0");
        }
    }
    // After-marking reset applies to red-light preview and marking (modes 1 and 2), not to
    // red-light positioning.
    if (w.afterMarking->isChecked() && mode > 0)
        resetAxesZero();
}

bool AxisTwoStitchMarkConfig::resetAxesZero() {
    // Waits for both axes to stop before commanding them, and again afterwards, pumping events in
    // 10 ms slices so the dialog stays responsive. The exclusive zeroGroup means exactly one of
    // the three branches applies.
    while (tasAnyAxisRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    YdkzApi ax(0), ay(1);
    if (w.resetZero->isChecked()) {
        ax.sportsStartZero();
        ay.sportsStartZero();
    } else if (w.specialPos->isChecked()) {
        ax.sportsPointStart(w.x->value(), true);
        ay.sportsPointStart(w.y->value(), true);
    } else if (w.setCurrentZero->isChecked()) {
        ax.axisSetCurrentPos(0);
        ay.axisSetCurrentPos(0);
    }
    while (tasAnyAxisRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return false;
}

// ---- templates

void AxisTwoStitchMarkConfig::_onSaveTemplateFile() {
    QString target = w.templatePath->text();
    // The typed path is reused only when it has exactly the .vxas2 suffix. Otherwise a save dialog
    // is shown, and a cancelled dialog (empty name) fails the second suffix check.
    if (!templateHasExactSuffix(target, ".vxas2"))
        target = QFileDialog::getSaveFileName(this, tr("saved the template file..."), QString(), "VXAS2 (*.vxas2)");
    if (!templateHasSuffix(target, ".vxas2"))
        return;
    AxisTwoStitchTemplate t;
    t.drawing = w.drawingPath->text();
    t.axisOffset = w.axisOffset->value();
    t.entityOffset = w.entityOffset->value();
    // The file numbers the types 0 size, 1 text, 2 entity.
    t.stitchType = w.textStitch->isChecked() ? 1 : (w.entityStitch->isChecked() ? 2 : 0);
    t.stitchValue = w.size->value();
    t.direction = w.direction->currentIndex();
    // 0 means pre-marking is selected, 1 means it is not.
    t.afterMark = w.preMarking->isChecked() ? 0 : 1;
    // File numbering: 0 reset zero, 1 special position, 2 set current position as zero.
    t.zeroType = w.specialPos->isChecked() ? 1 : (w.setCurrentZero->isChecked() ? 2 : 0);
    t.zeroX = w.x->value();
    t.zeroY = w.y->value();
    t.finishCounts = w.count->text();
    t.targetCounts = w.target->text();
    t.targetChecked = w.targetCheck->isChecked();
    t.write(target);
    QMessageBox::information(this, tr("Notice"), tr("Successfully saved the template file"), QMessageBox::Ok);
    w.templatePath->setText(target);
    // Stores the saved path under the dialog's group, where readTemplateFile also writes it.
    DV_System::instance()->setLaserParam(tasGroup, "path", w.templatePath->text());
}

void AxisTwoStitchMarkConfig::_onOpenTemplateFile() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/UserFilePaths");
    const QString folder = store->readEntry("/OpenVxas4AxisTwoStitchMark", QDir::homePath());
    store->endGroup();
    const QString file = QFileDialog::getOpenFileName(this, tr("open template file"), folder, "VXAS2 (*.vxas2)");
    // A cancelled dialog gives an empty name, which fails the suffix check, so no folder is
    // stored.
    if (!templateHasSuffix(file, ".vxas2"))
        return;
    store->beginGroup("/UserFilePaths");
    store->writeEntry("/OpenVxas4AxisTwoStitchMark", QFileInfo(file).absolutePath());
    store->endGroup();
    readTemplateFile(file);
}

bool AxisTwoStitchMarkConfig::readTemplateFile(const QString& path) {
    // The path is recorded before the file is read.
    w.templatePath->setText(path);
    DV_System::instance()->setLaserParam(tasGroup, "path", w.templatePath->text());
    const AxisTwoStitchTemplate t = AxisTwoStitchTemplate::read(path);
    // Each setValue that changes a value segments again with the drawing path still in the field,
    // before the template's own drawing is set at the end.
    w.axisOffset->setValue(t.axisOffset);
    w.entityOffset->setValue(t.entityOffset);
    // A stitchType outside 0–2 leaves the current type checked; zeroType below works the same way.
    if (t.stitchType == 0)
        w.stitchSize->setChecked(true);
    else if (t.stitchType == 1)
        w.textStitch->setChecked(true);
    else if (t.stitchType == 2)
        w.entityStitch->setChecked(true);
    w.size->setValue(t.stitchValue);
    w.direction->setCurrentIndex(t.direction);
    (t.afterMark == 0 ? w.preMarking : w.afterMarking)->setChecked(true);
    if (t.zeroType == 0) {
        w.resetZero->setChecked(true);
    } else if (t.zeroType == 1) {
        w.specialPos->setChecked(true);
        w.x->setValue(t.zeroX);
        w.y->setValue(t.zeroY);
    } else if (t.zeroType == 2) {
        w.setCurrentZero->setChecked(true);
    }
    // Segments the template's drawing and returns false when that file is empty or missing.
    return setDrawingFile(t.drawing);
}

void AxisTwoStitchMarkConfig::onNewTemplateFile() {
    // The drawing path is cleared before the spin boxes are reset, so their valueChanged calls
    // reach resegment with an empty path and segment nothing.
    w.templatePath->clear();
    w.drawingPath->clear();
    w.axisOffset->setValue(0);
    w.entityOffset->setValue(0);
    w.stitchSize->setChecked(true);
    w.size->setValue(5);
    w.direction->setCurrentIndex(0);
    w.afterMarking->setChecked(true);
    w.resetZero->setChecked(true);
    w.x->setValue(0);
    w.y->setValue(0);
    w.targetCheck->setChecked(false);
    w.target->setText("99999999");
    w.count->setText("0");
    w.preview->clear();
    ownDrawing.removeInvalidEntities();
    clearSegments();
    // Re-reads the two startup checkboxes from the stored laser parameters.
    readStartupOptions();
}
