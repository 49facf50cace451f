/*
 * Shows and edits the properties of one current entity in a two-column grid, with labels in column
 * 0 and value cells or cell widgets in column 1. The rows are placed by fixed row numbers. The
 * build functions create the rows once, and the page setters hide or show groups of rows to suit
 * the entity's type. Refresh setters write values while live is false and record each number as
 * the row's last good text. Typed numbers are checked and sent out as signals with the entity id,
 * while the circle and multi-arc controls change the entity directly and emit notifyDocModify. The
 * entity is looked up again by id on each use, so a deleted or undone entity is not touched.
 */
#include "ui/widgets/pw_objectproperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatch.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/objects/dv_iocontrol.h"
#include "ui/widgets/pw_propertypanelhost.h"

namespace {

// Style for the push buttons that cellButton puts into value cells.
const char* const cellButtonStyle = "background-color: rgb(216, 231, 252);color: rgb(8, 55, 114);";

// Every number cell shows three decimals; for example, 2 is shown as "2.000" and 12.3456 as
// "12.346".
QString fixed3(double v) {
    return QString::number(v, 'f', 3);
}

} // namespace

PW_ObjectProperty::PW_ObjectProperty(QWidget* parent) : QFrame(parent) {
    setObjectName("PW_ObjectProperty");
    setWindowTitle(tr("Frame"));
    resize(160, 512);
    setMinimumSize(60, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    propertyWidget = new QTableWidget(this);
    propertyWidget->setObjectName("propertyWidget");
    propertyWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    propertyWidget->setMinimumSize(60, 0);
    propertyWidget->setColumnCount(2);
    propertyWidget->setRowCount(RowCount);
    propertyWidget->setShowGrid(true);
    propertyWidget->verticalHeader()->setDefaultSectionSize(20);
    propertyWidget->verticalHeader()->setMinimumSectionSize(20);
    propertyWidget->horizontalHeader()->hide();
    propertyWidget->verticalHeader()->hide();
    propertyWidget->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    propertyWidget->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    propertyWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    propertyWidget->setFocusPolicy(Qt::NoFocus);
    propertyWidget->setStyleSheet(
        "QTableWidget::item{color: rgb(21, 66, 139);}"
        "QTableWidget::item:hover{background-color: rgba(191, 219, 255, 1);}"
        "QTableWidget::item:selected{background-color: rgba(191, 219, 255, 1);}");
    horizontalLayout->addWidget(propertyWidget);

    // live is false while the rows are built. The itemChanged connection below is also made only
    // after the build, so filling the cells is never taken for an edit.
    live = false;
    buildBaseRows();
    buildTextRows();
    buildVariableTextRows();
    buildMarkRows();
    buildMultiArcRows();
    live = true;

    connect(propertyWidget, &QTableWidget::cellClicked, this, &PW_ObjectProperty::onItemClick);
    connect(propertyWidget, &QTableWidget::itemChanged, this, &PW_ObjectProperty::propertyWidget_ItemChanged);
    // Every row from three past the Size header to the end starts hidden, and the page setters
    // show the groups that an entity needs.
    for (int r = RowSizeHeader + 3; r < RowCount; ++r)
        propertyWidget->setRowHidden(r, true);
    laserTextDialog();
}

PW_ObjectProperty::~PW_ObjectProperty() = default;

// ---- rows ----

QTableWidgetItem* PW_ObjectProperty::label(int row, const QString& text, bool header, bool span) {
    // Label cells are read-only. Headers get the tinted background, and a spanned label fills both
    // columns.
    auto* it = new QTableWidgetItem(text);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    if (header)
        it->setBackground(QColor(216, 231, 252));
    propertyWidget->setItem(row, 0, it);
    if (span)
        propertyWidget->setSpan(row, 0, 1, 2);
    return it;
}

QTableWidgetItem* PW_ObjectProperty::valueItem(int row) {
    // A new item goes into column 1 on each call, and the table owns it. The setters below call
    // this on every refresh before writing the value.
    auto* it = new QTableWidgetItem();
    propertyWidget->setItem(row, 1, it);
    return it;
}

QPushButton* PW_ObjectProperty::cellButton(int row, const QString& text, bool noFocus) {
    auto* b = new QPushButton(text, propertyWidget);
    b->setStyleSheet(cellButtonStyle);
    if (noFocus)
        b->setFocusPolicy(Qt::NoFocus);
    propertyWidget->setCellWidget(row, 1, b);
    return b;
}

// A flat button spanning both columns, with texts at its left and right edges. rightLabel returns
// the right label, so a caller can change that text later.
QPushButton* PW_ObjectProperty::sectionButton(int row, const QString& left, const QString& right,
                                              QWidget** rightLabel) {
    auto* b = new QPushButton(propertyWidget);
    b->setFlat(true);
    b->setStyleSheet("text-align:left;background-color: rgb(216, 231, 252);color: rgb(8, 55, 114);");
    auto* lay = new QHBoxLayout(b);
    lay->setContentsMargins(1, 1, 1, 1);
    auto* l = new QLabel(left, b);
    l->setStyleSheet("border:0px solid red;text-align: left;");
    auto* r = new QLabel(right, b);
    r->setStyleSheet("border:0px solid transparent;text-align: right;");
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lay->addWidget(l);
    lay->addStretch();
    lay->addWidget(r);
    propertyWidget->setSpan(row, 0, 1, 2);
    propertyWidget->setCellWidget(row, 0, b);
    if (rightLabel)
        *rightLabel = r;
    return b;
}

QCheckBox* PW_ObjectProperty::rowCheckBox(int row, const QString& text, const char* name) {
    auto* c = new QCheckBox(text, propertyWidget);
    if (name)
        c->setObjectName(name);
    propertyWidget->setSpan(row, 0, 1, 2);
    propertyWidget->setCellWidget(row, 0, c);
    return c;
}

void PW_ObjectProperty::buildBaseRows() {
    label(RowApply, tr("Base attr"), true);
    auto* apply = new QPushButton(tr("Apply"), propertyWidget);
    apply->setObjectName("pb_apply");
    propertyWidget->setCellWidget(RowApply, 1, apply);
    connect(apply, &QPushButton::clicked, this, &PW_ObjectProperty::onApply);
    label(RowX, "X");
    label(RowY, "Y");
    label(RowZ, "Z");
    for (int r : {RowX, RowY, RowZ, RowWidth, RowHeight})
        valueItem(r);
    // Z is shown as 0 from the start; setBaseAttributes keeps it at 0 and read-only.
    propertyWidget->item(RowZ, 1)->setText("0");
    label(RowSizeHeader, tr("Size"), true);
    scaleLock = new QCheckBox(tr("Scale Lock"), propertyWidget);
    scaleLock->setObjectName("cb_scalelock");
    scaleLock->setChecked(true);
    // The stored setting overrides the default of true. stateChanged is connected only afterwards,
    // so loading the value does not write it back.
    scaleLock->setChecked(DV_System::instance()->getLaserParam("bililocked", "enable").toInt() != 0);
    propertyWidget->setCellWidget(RowSizeHeader, 1, scaleLock);
    connect(scaleLock, &QCheckBox::stateChanged, this, &PW_ObjectProperty::onSizeBiliStateChanged);
    label(RowWidth, tr("Width(mm)"));
    label(RowHeight, tr("Height(mm)"));

    // Rows 7 and 10 are the Start and End headers. setLinePageHidden shows and hides rows 7 to 12
    // together.
    label(7, tr("Start Point"), true, true);
    label(RowX1, "X1");
    label(RowY1, "Y1");
    label(10, tr("End Point"), true, true);
    label(RowX2, "X2");
    label(RowY2, "Y2");
    for (int r : {RowX1, RowY1, RowX2, RowY2})
        valueItem(r);

    label(RowFilletHeader, tr("Fillet Radius"), true);
    filletsEqual = new QCheckBox(tr("All Fillets Equation"), propertyWidget);
    filletsEqual->setObjectName("cb_filletsequal");
    propertyWidget->setCellWidget(RowFilletHeader, 1, filletsEqual);
    connect(filletsEqual, &QCheckBox::stateChanged, this, &PW_ObjectProperty::onRectRoundCornerEqual);
    const char* corners[] = {"TopLeft Corner", "TopRight Corner", "BottomLeft Corner", "BottomRight Corner"};
    for (int i = 0; i < 4; ++i) {
        label(RowCornerTL + i, tr(corners[i]));
        valueItem(RowCornerTL + i);
    }

    label(RowCircleHeader, tr("Circle"), true, true);
    label(RowDiameter, tr("Diameter"));
    valueItem(RowDiameter);
    label(RowStartAngle, tr("Start Angle"));
    sbStartAngle = new QDoubleSpinBox(propertyWidget);
    sbStartAngle->setObjectName("sb_startangle");
    // The start angle may be far outside one turn, from -360000 to 360000 degrees.
    sbStartAngle->setRange(-360000, 360000);
    propertyWidget->setCellWidget(RowStartAngle, 1, sbStartAngle);
    connect(sbStartAngle, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &PW_ObjectProperty::slotCircleStartAngleChanged);
    label(RowAngleRange, tr("Angle Range"));
    sbAngleRange = new QDoubleSpinBox(propertyWidget);
    sbAngleRange->setObjectName("sb_anglerange");
    // The range starts limited to 360. setCirclePageHidden raises the maximum to 360000 and
    // setMultiArcPageHidden lowers it back to 360, whether the call shows or hides the page.
    sbAngleRange->setRange(0.1, 360);
    propertyWidget->setCellWidget(RowAngleRange, 1, sbAngleRange);
    connect(sbAngleRange, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &PW_ObjectProperty::slotCircleEndAngleChanged);
    label(RowDirection, tr("Rotation Direction"));
    cbDirection = new QComboBox(propertyWidget);
    cbDirection->setObjectName("cbio");
    // Index 0 is anticlockwise and index 1 is clockwise, and the index is passed on to the entity.
    // activated fires only for a user choice, not for setCurrentIndex.
    cbDirection->addItems({tr("Anticlockwise"), tr("Clockwise")});
    propertyWidget->setCellWidget(RowDirection, 1, cbDirection);
    connect(cbDirection, qOverload<int>(&QComboBox::activated), this, &PW_ObjectProperty::slotCbcircledirChanged);
}

void PW_ObjectProperty::buildMultiArcRows() {
    label(RowSegmentation, tr("Enable Segmentation"));
    cbSegmentation = new QCheckBox(propertyWidget);
    cbSegmentation->setObjectName("cbSegmentation");
    propertyWidget->setCellWidget(RowSegmentation, 1, cbSegmentation);
    connect(cbSegmentation, &QCheckBox::clicked, this, &PW_ObjectProperty::slotMultiArcEnableSegmentation);
    label(RowSegmentCount, tr("Segmentation number"));
    sbSegmentCount = new QSpinBox(propertyWidget);
    sbSegmentCount->setObjectName("cbSegmentationNumbe");
    // A minimum of 1 keeps the count above zero, which slotCircleEndAngleChanged relies on when it
    // divides the range by the count.
    sbSegmentCount->setMinimum(1);
    propertyWidget->setCellWidget(RowSegmentCount, 1, sbSegmentCount);
    connect(sbSegmentCount, qOverload<int>(&QSpinBox::valueChanged), this,
            &PW_ObjectProperty::slotMultiArcSegmentationNumber);
    label(RowSegmentAngle, tr("Segmentation angle"));
    sbSegmentAngle = new QDoubleSpinBox(propertyWidget);
    sbSegmentAngle->setObjectName("SegmentationAngle");
    sbSegmentAngle->setMinimum(0.01);
    // The segment angle starts at 25 until setMultiArcValues loads an entity's value.
    sbSegmentAngle->setValue(25);
    propertyWidget->setCellWidget(RowSegmentAngle, 1, sbSegmentAngle);
    connect(sbSegmentAngle, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &PW_ObjectProperty::slotMultiArcSegmentationAngle);
    label(RowOnlyArcs, tr("Only display arcs"));
    cbOnlyArcs = new QCheckBox(propertyWidget);
    cbOnlyArcs->setObjectName("cbisVisibleLine");
    propertyWidget->setCellWidget(RowOnlyArcs, 1, cbOnlyArcs);
    connect(cbOnlyArcs, &QCheckBox::clicked, this, &PW_ObjectProperty::slotMultiArcVisibleLine);
}

void PW_ObjectProperty::setRowsHidden(int first, int last, bool hide) {
    // Both ends are included; for example, (7, 12) covers six rows.
    for (int r = first; r <= last; ++r)
        propertyWidget->setRowHidden(r, hide);
}

// ---- current entity ----

void PW_ObjectProperty::setCurrentEntity(DV_Entity* e) {
    entity = e;
    // The entity is kept both as a pointer and as its id, and -1 stands for no entity.
    entityKey = e ? (long long)e->getEntityId() : -1;
}

// Without a document the stored pointer is returned as it is. With one, the entity is found again
// by the stored id, and a missing or undone entity yields null.
DV_Entity* PW_ObjectProperty::currentEntity() const {
    if (!entity)
        return nullptr;
    if (!doc)
        return entity;
    DV_Entity* found = doc->findByEntityId(DV_EntityId(entityKey));
    return found && !found->isUndone() ? found : nullptr;
}

void PW_ObjectProperty::setDocument(DV_EntityContainer* container) {
    if (container == doc)
        return;
    doc = container;
    // Changing document drops the current entity, so no edit can reach an entity of the previous
    // drawing.
    setCurrentEntity(nullptr);
}

int PW_ObjectProperty::currentId() const {
    DV_Entity* e = currentEntity();
    return e ? int(e->getEntityId()) : -1;
}

int PW_ObjectProperty::currentType() const {
    DV_Entity* e = currentEntity();
    return e ? int(e->entityType()) : -1;
}

QString PW_ObjectProperty::value(int row) const {
    QTableWidgetItem* it = propertyWidget->item(row, 1);
    // Returns an empty string for a row that has no value item.
    return it ? it->text() : QString();
}

// Creates the value item if it is missing, writes the number with three decimals and records that
// text as the row's last good value.
void PW_ObjectProperty::setNumber(int row, double v) {
    QTableWidgetItem* it = propertyWidget->item(row, 1);
    if (!it)
        it = valueItem(row);
    it->setText(fixed3(v));
    remember(row);
}

void PW_ObjectProperty::remember(int row) {
    // lastGood is keyed by row. propertyWidget_ItemChanged restores from it when a typed value is
    // rejected.
    if (QTableWidgetItem* it = propertyWidget->item(row, 1))
        lastGood[row] = it->text();
}

// ---- refresh operations ----

void PW_ObjectProperty::setBaseAttributes(double x, double y, double width, double height, bool readOnly) {
    // Nothing a read-only refresh shows may be written to.
    if (readOnly)
        setCurrentEntity(nullptr);
    // Every write below happens while live is false, so none of them reaches the entity.
    live = false;
    // Values within 1e-8 of zero are shown as 0; for example, -1e-12 would otherwise appear as
    // "-0.000".
    setNumber(RowX, std::fabs(x) < 1e-8 ? 0.0 : x);
    setNumber(RowY, std::fabs(y) < 1e-8 ? 0.0 : y);
    // Z is written directly, not through setNumber, so its last good text is not recorded here.
    propertyWidget->item(RowZ, 1)->setText(QString::number(0.0, 'g', 6));
    setNumber(RowWidth, width);
    setNumber(RowHeight, height);
    // Cells become editable only when the refresh is not read-only and the user level is above 0.
    // With user level 0 and no read-only flag, the flags and colours stay as they were. Z is never
    // made editable.
    const bool editable = !readOnly && DV_System::instance()->userLevel > 0;
    for (int r : {RowX, RowY, RowZ, RowWidth, RowHeight}) {
        QTableWidgetItem* it = propertyWidget->item(r, 1);
        if (readOnly) {
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            it->setBackground(QColor(240, 240, 240));
        } else if (editable) {
            it->setFlags(r == RowZ ? it->flags() & ~Qt::ItemIsEditable : it->flags() | Qt::ItemIsEditable);
            it->setBackground(Qt::white);
        }
    }
    live = true;
}

void PW_ObjectProperty::setLinePageHidden(bool hide) {
    setRowsHidden(7, 12, hide);
}

void PW_ObjectProperty::setLinePoints(double x1, double y1, double x2, double y2) {
    live = false;
    const int rows[] = {RowX1, RowY1, RowX2, RowY2};
    const double v[] = {x1, y1, x2, y2};
    for (int i = 0; i < 4; ++i) {
        // Each refresh puts in fresh items for the four point rows and then fills them.
        valueItem(rows[i]);
        setNumber(rows[i], v[i]);
    }
    live = true;
}

void PW_ObjectProperty::setFilletPageHidden(bool hide) {
    // Shown for a rectangle, so that its corners can be rounded from the panel.
    setRowsHidden(RowFilletHeader, RowCornerBR, hide);
}

void PW_ObjectProperty::setFilletRadii(double tl, double tr, double bl, double br) {
    live = false;
    const double v[] = {tl, tr, bl, br};
    for (int i = 0; i < 4; ++i) {
        valueItem(RowCornerTL + i);
        setNumber(RowCornerTL + i, v[i]);
    }
    live = true;
}

void PW_ObjectProperty::setCirclePageHidden(bool hide) {
    setRowsHidden(RowCircleHeader, RowDirection, hide);
    sbAngleRange->setMaximum(360000);
}

void PW_ObjectProperty::setCircleValues(double radius, double start, double range, int direction) {
    live = false;
    valueItem(RowDiameter);
    setNumber(RowDiameter, 2 * radius);
    // The blockers keep setValue and setCurrentIndex from calling the slots that change the
    // entity. They are released at the end of the function, after live is set back.
    const QSignalBlocker b1(sbStartAngle), b2(sbAngleRange), b3(cbDirection);
    sbStartAngle->setValue(start);
    sbAngleRange->setValue(range);
    cbDirection->setCurrentIndex(direction);
    live = true;
}

void PW_ObjectProperty::setMultiArcPageHidden(bool hide) {
    setRowsHidden(RowCircleHeader, RowDirection, hide);
    setRowsHidden(RowSegmentation, RowOnlyArcs, hide);
    sbAngleRange->setMaximum(360);
}

void PW_ObjectProperty::setMultiArcValues(double radius, double start, double range, int direction, bool segmented,
                                          int count, double segmentAngle, bool visibleLine) {
    // setCircleValues sets live to true when it ends, so live is cleared again for the segment
    // controls.
    setCircleValues(radius, start, range, direction);
    live = false;
    const QSignalBlocker b1(cbSegmentation), b2(sbSegmentCount), b3(sbSegmentAngle), b4(cbOnlyArcs);
    cbSegmentation->setChecked(segmented);
    sbSegmentCount->setValue(count);
    sbSegmentAngle->setValue(segmentAngle);
    // The cached values are the last accepted count and angle; the segment slots roll the spin
    // boxes back to them.
    cachedSegmentCount = count;
    cachedSegmentAngle = segmentAngle;
    sbSegmentCount->setEnabled(segmented);
    sbSegmentAngle->setEnabled(segmented);
    // The box is checked when radial lines are off, which is the inverse of visibleLine.
    cbOnlyArcs->setChecked(!visibleLine);
    live = true;
}

void PW_ObjectProperty::setImagePageHidden(bool hide) {
    setRowsHidden(RowBitmapHeader, RowBitmapEdit, hide);
}

// The call order fixes the angle-range maximum: setMultiArcPageHidden runs after
// setCirclePageHidden, so it ends at 360.
void PW_ObjectProperty::hideAllPages() {
    setLinePageHidden(true);
    setFilletPageHidden(true);
    setCirclePageHidden(true);
    setMultiArcPageHidden(true);
    setImagePageHidden(true);
    setClockPageHidden(true);
    setIOControlPageHidden(true);
    setTextPageHidden(true);
    setScalePlatePageHidden(true);
    setScrewPageHidden(true);
}

// ---- edits ----

void PW_ObjectProperty::onItemClick(int row, int collum) {
    // A single click on an editable value cell opens its editor, but only for users above level 0.
    if (collum != 1 || DV_System::instance()->userLevel <= 0)
        return;
    if (QTableWidgetItem* it = propertyWidget->item(row, 1))
        if (it->flags() & Qt::ItemIsEditable)
            propertyWidget->editItem(it);
}

void PW_ObjectProperty::propertyWidget_ItemChanged(QTableWidgetItem* item) {
    // Writes made while live is false, changes in the label column and changes by users at level 0
    // or below are all ignored.
    if (!item || !live || item->column() != 1 || DV_System::instance()->userLevel <= 0)
        return;
    const int row = item->row();
    DV_Entity* e = currentEntity();
    // The prompt row's text goes to an IO control entity as it is, with no number check.
    if (row == RowPrompt) {
        if (e && e->entityType() == DV2::EntityIOControl)
            static_cast<DV_IOControl*>(e)->setText(item->text());
        return;
    }
    const bool corner = row >= RowCornerTL && row <= RowCornerBR;
    bool ok = false;
    // For example, " 12.5 " gives 12.5 with ok true, and "abc" gives ok false.
    const double typed = item->text().trimmed().toDouble(&ok);
    // Corner roundings are whole numbers; the cells show them as "2.000".
    if (corner && ok)
        ok = std::floor(typed) == typed;
    if (!ok || !e) {
        // A text that is no number (or an entity gone since the refresh) sends nothing: the
        // cell shows its last value again.
        live = false;
        item->setText(lastGood.value(row));
        live = true;
        return;
    }
    // The accepted text becomes the new last good value before anything is sent.
    remember(row);
    // num reads the cells as they stand now, and a cell that does not parse counts as 0.
    auto num = [this](int r) { return value(r).trimmed().toDouble(); };
    const int id = int(e->getEntityId());
    // Editing either X or Y sends both coordinates.
    if (row == RowX || row == RowY) {
        emit entityPositionChanged(id, num(RowX), num(RowY));
    } else if (row == RowX1 || row == RowY1 || row == RowX2 || row == RowY2) {
        emit entityLinePositionChanged(id, num(RowX1), num(RowY1), num(RowX2), num(RowY2));
    } else if (row == RowWidth || row == RowHeight) {
        // The corrected cell comes back here and then sends the size.
        if (num(RowWidth) < 0.001)
            propertyWidget->item(RowWidth, 1)->setText("0.001");
        else if (num(RowHeight) < 0.001)
            propertyWidget->item(RowHeight, 1)->setText("0.001");
        else
            emit entitySizeChanged(id, num(RowWidth), num(RowHeight));
    } else if (corner) {
        // The corner values are sent as whole numbers, after the check above.
        emit entityCornerBulgeChanged(id, int(num(RowCornerTL)), int(num(RowCornerTL + 1)), int(num(RowCornerTL + 2)),
                                      int(num(RowCornerBR)));
    } else if (row == RowDiameter) {
        // A circle's diameter is sent as both the width and the height.
        emit entitySizeChanged(id, num(RowDiameter), num(RowDiameter));
    }
}

void PW_ObjectProperty::onApply() {
    DV_Entity* e = currentEntity();
    if (!e)
        return;
    // A hatch rebuilds its contour before the update; every entity is then updated and redrawn
    // through the panel host.
    if (e->entityType() == DV2::EntityHatch)
        static_cast<DV_Hatch*>(e)->initContour(0);
    e->update();
    PW_PropertyPanelHost::instance()->redrawAll(e);
}

void PW_ObjectProperty::onSizeBiliStateChanged(int state) {
    DV_System* sys = DV_System::instance();
    // The lock is stored as "1" or "0", with "0" as the default, and it is written only when the
    // stored value differs.
    const QString stored = sys->getLaserParam("bililocked", "enable", "0");
    if (state == Qt::Checked) {
        if (stored != "1")
            sys->setLaserParam("bililocked", "enable", "1");
    } else if (stored != "0") {
        sys->setLaserParam("bililocked", "enable", "0");
    }
}

void PW_ObjectProperty::onRectRoundCornerEqual(int state) {
    DV_Entity* e = currentEntity();
    auto* rect = e && e->entityType() == DV2::EntityPolyline ? static_cast<DV_Polyline*>(e) : nullptr;
    // The warning appears on both checking and unchecking when the current entity is not a
    // rectangle.
    if (!rect || !rect->isRectangle()) {
        QMessageBox box(QMessageBox::NoIcon, tr("waring"), tr("Entity Type Is Not Rectangle"), QMessageBox::Ok, this);
        NQ_DialogRunner::run(&box);
        return;
    }
    if (state != Qt::Checked)
        return;
    // The first corner, in order 0 to 3, with a positive value is applied to all four corners. If
    // no corner is positive, nothing is sent.
    for (int i = 0; i < 4; ++i) {
        const int v = rect->cornerValue(i);
        if (v > 0) {
            emit entityCornerBulgeChanged(int(rect->getEntityId()), v, v, v, v);
            return;
        }
    }
}

void PW_ObjectProperty::slotCircleStartAngleChanged(double value) {
    DV_Entity* e = currentEntity();
    if (!e)
        return;
    // Only circles and multi-arcs take a start angle; other types return without an update or
    // notification.
    if (e->entityType() == DV2::EntityCircle)
        static_cast<DV_Circle*>(e)->setStartAngle(value);
    else if (e->entityType() == DV2::EntityMultiArc)
        static_cast<DV_MultiArc*>(e)->setStartAngle(value);
    else
        return;
    e->update();
    emit notifyDocModify();
}

void PW_ObjectProperty::slotCircleEndAngleChanged(double value) {
    DV_Entity* e = currentEntity();
    if (!e)
        return;
    if (e->entityType() == DV2::EntityCircle) {
        static_cast<DV_Circle*>(e)->setSweepAngle(value);
    } else if (e->entityType() == DV2::EntityMultiArc) {
        auto* m = static_cast<DV_MultiArc*>(e);
        const int count = sbSegmentCount->value();
        const double angle = sbSegmentAngle->value();
        // Example: with 4 segments of 25 degrees, a range of 120 is at least 100, so the end angle
        // becomes start + 120; a start of 30 gives 150. A range of 90 is less than 100, so the
        // segment angle becomes 22.5 instead.
        if (value >= count * angle) {
            m->setEndAngle(m->getStartAngle() + value);
        } else {
            // The range stays; the segments shrink to fit it.
            const QSignalBlocker block(sbSegmentAngle);
            sbSegmentAngle->setValue(value / count);
            cachedSegmentAngle = value / count;
            m->setSegmentAngle(value / count);
        }
    } else {
        return;
    }
    e->update();
    emit notifyDocModify();
}

void PW_ObjectProperty::slotCbcircledirChanged(int index) {
    DV_Entity* e = currentEntity();
    if (!e)
        return;
    switch (e->entityType()) {
    case DV2::EntityCircle:
        // A circle takes the combo index, an arc is reversed for any non-zero index, and a
        // multi-arc takes the index.
        static_cast<DV_Circle*>(e)->setDirection(index);
        break;
    case DV2::EntityArc:
        static_cast<DV_Arc*>(e)->setReversed(index != 0);
        break;
    case DV2::EntityMultiArc:
        static_cast<DV_MultiArc*>(e)->setReversed(index);
        break;
    default:
        return;
    }
    e->update();
    emit notifyDocModify();
}

void PW_ObjectProperty::slotMultiArcEnableSegmentation(bool check) {
    // The spin boxes follow the check box even when the current entity is not a multi-arc.
    sbSegmentCount->setEnabled(check);
    sbSegmentAngle->setEnabled(check);
    DV_Entity* e = currentEntity();
    if (!e || e->entityType() != DV2::EntityMultiArc)
        return;
    static_cast<DV_MultiArc*>(e)->setSegmented(check);
    e->update();
    emit notifyDocModify();
}

void PW_ObjectProperty::slotMultiArcVisibleLine(bool check) {
    DV_Entity* e = currentEntity();
    if (!e || e->entityType() != DV2::EntityMultiArc)
        return;
    // Checking "Only display arcs" turns the radial lines off.
    static_cast<DV_MultiArc*>(e)->setRadialLines(!check);
    e->update();
    emit notifyDocModify();
}

void PW_ObjectProperty::slotMultiArcSegmentationNumber(int number) {
    DV_Entity* e = currentEntity();
    if (!e || e->entityType() != DV2::EntityMultiArc)
        return;
    const double range = sbAngleRange->value();
    const double angle = sbSegmentAngle->value();
    // Example with a range of 90 and an angle of 25: 3 segments need 75 degrees and are accepted,
    // while 4 need 100 and the spin box silently returns to the cached count.
    if (range >= number * angle) {
        cachedSegmentCount = number;
        static_cast<DV_MultiArc*>(e)->setSegmentCount(number);
        e->update();
        emit notifyDocModify();
    } else {
        const QSignalBlocker block(sbSegmentCount);
        sbSegmentCount->setValue(cachedSegmentCount);
    }
}

void PW_ObjectProperty::slotMultiArcSegmentationAngle(double Angle) {
    DV_Entity* e = currentEntity();
    if (!e || e->entityType() != DV2::EntityMultiArc)
        return;
    const double range = sbAngleRange->value();
    const int count = sbSegmentCount->value();
    // Example with 3 segments and a range of 90: an angle of 30 fills exactly 90 and is accepted,
    // while 31 needs 93 and is rolled back to the cached angle.
    if (range >= count * Angle) {
        cachedSegmentAngle = Angle;
        static_cast<DV_MultiArc*>(e)->setSegmentAngle(Angle);
        e->update();
        emit notifyDocModify();
    } else {
        const QSignalBlocker block(sbSegmentAngle);
        sbSegmentAngle->setValue(cachedSegmentAngle);
    }
}
