// The property panel's pages of the marking steps and objects: clock delay, IO-control step
// (input wait, output, one extension axis, X and Y axes), scale plate and screw. Clock and IO
// values go straight into the step, screw values to the canvas manager, and the scale plate is
// edited in its dialog with an undo step.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/dialogs/pw_dlgscaleplate.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"
#include "marking/objects/dv_scaleplate.h"
#include "ui/widgets/pw_objectproperty.h"
#include "ui/widgets/pw_propertypanelhost.h"

namespace {

// Makes a move-distance spin box with a wide signed range, a step of 1 and a starting value of 10.
// The caller places it in a cell and connects it.
QDoubleSpinBox* moveSpinBox(QWidget* parent, const char* name) {
    auto* sb = new QDoubleSpinBox(parent);
    sb->setObjectName(name);
    sb->setRange(-99999999, 99999999);
    sb->setSingleStep(1);
    sb->setValue(10);
    return sb;
}

// Index 0 is absolute and 1 is relative. onCbuserelativestateChanged stores the index as the
// step's move mode, and a refresh sets it back from moveMode().
QComboBox* distanceCombo(QWidget* parent) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName("cbjdxdzb");
    cb->addItems({PW_ObjectProperty::tr("Absolute Distance"), PW_ObjectProperty::tr("Relative Distance")});
    return cb;
}

// Returns null for a null entity or any type other than an IO-control step. Every IO handler below
// returns early on null, so editing these widgets while another entity is current changes nothing.
DV_IOControl* ioStep(DV_Entity* e) {
    return e && e->entityType() == DV2::EntityIOControl ? static_cast<DV_IOControl*>(e) : nullptr;
}

// The label of a move row by the current axis's unit: axis 0 one axis, 1 X, 2 Y.
QString moveLabel(int unitType, int axis) {
    // Any unit type other than 1 or 2 falls back to column 0 (pulse), so an unknown unit still
    // picks a valid text. The axis is not checked and must be 0, 1 or 2. Example: unitType 2 and
    // axis 1 give "X move(degre)".
    const int u = unitType == 1 || unitType == 2 ? unitType : 0;
    // QT_TRANSLATE_NOOP only marks these texts for translation under the PW_ObjectProperty
    // context. The tr call in the return translates them at run time in that same context.
    static const char* const texts[3][3] = {{QT_TRANSLATE_NOOP("PW_ObjectProperty", "move(pulse)"),
                                             QT_TRANSLATE_NOOP("PW_ObjectProperty", "move(mm)"),
                                             QT_TRANSLATE_NOOP("PW_ObjectProperty", "move(degre)")},
                                            {QT_TRANSLATE_NOOP("PW_ObjectProperty", "X move(pulse)"),
                                             QT_TRANSLATE_NOOP("PW_ObjectProperty", "X move(mm)"),
                                             QT_TRANSLATE_NOOP("PW_ObjectProperty", "X move(degre)")},
                                            {QT_TRANSLATE_NOOP("PW_ObjectProperty", "Y move(pulse)"),
                                             QT_TRANSLATE_NOOP("PW_ObjectProperty", "Y move(mm)"),
                                             QT_TRANSLATE_NOOP("PW_ObjectProperty", "Y move(degre)")}};
    return PW_ObjectProperty::tr(texts[axis][u]);
}

} // namespace

// Puts each editor in its table cell and wires its signal to a handler that writes the current
// entity. Which rows are visible is decided later by the set...PageHidden methods.
void PW_ObjectProperty::buildMarkRows() {
    label(RowClockDelay, tr("Delay(ms)"));
    sbDelay = new QSpinBox(propertyWidget);
    sbDelay->setObjectName("sb_delay");
    // The range starts at 1, so a zero or negative delay cannot be entered here.
    sbDelay->setRange(1, 999999);
    sbDelay->setValue(10);
    propertyWidget->setCellWidget(RowClockDelay, 1, sbDelay);
    // Uses the int overload of valueChanged, so every change, including each arrow step, writes
    // the clock at once.
    connect(sbDelay, qOverload<int>(&QSpinBox::valueChanged), this, &PW_ObjectProperty::onClockDelayChanged);

    label(RowControlType, tr("Control Type"));
    auto* types = new QWidget(propertyWidget);
    auto* typesLay = new QHBoxLayout(types);
    typesLay->setContentsMargins(0, 0, 0, 0);
    rbInput = new QRadioButton(tr("Input"), types);
    rbInput->setObjectName("ioinput");
    rbInput->setChecked(true);
    rbOutput = new QRadioButton(tr("Output"), types);
    rbOutput->setObjectName("iooutput");
    rbAxis = new QRadioButton(tr("Extension Axis"), types);
    rbAxis->setObjectName("iozhou");
    // Keeps exactly one type button checked. The buttons have no edit handler;
    // setIOControlPageHidden shows only the one matching the step, so the kind cannot be switched
    // from the panel.
    auto* typeGroup = new QButtonGroup(this);
    for (QRadioButton* r : {rbInput, rbOutput, rbAxis}) {
        typeGroup->addButton(r);
        typesLay->addWidget(r);
    }
    propertyWidget->setCellWidget(RowControlType, 1, types);

    // When checked, the step waits for a signal instead of using a chosen port: onckwbzlToggled
    // stores port 5 and greys out the port and mode lists.
    ckWaitSignal = rowCheckBox(RowWaitSignal, tr("Waitting IO signal"), "ckwbzl");
    connect(ckWaitSignal, &QCheckBox::toggled, this, &PW_ObjectProperty::onckwbzlToggled);

    label(RowPort, tr("Port(pedal)"));
    auto* ports = new QWidget(propertyWidget);
    auto* portsLay = new QHBoxLayout(ports);
    portsLay->setContentsMargins(0, 0, 0, 0);
    cbPort = new QComboBox(ports);
    cbPort->setObjectName("cbio");
    cbMode = new QComboBox(ports);
    cbMode->setObjectName("cbmc");
    portsLay->addWidget(cbPort);
    portsLay->addWidget(cbMode);
    propertyWidget->setCellWidget(RowPort, 1, ports);
    // Passing -1 matches neither kind, so the lists start with DI port names and four modes. Each
    // refresh refills them for the step's real kind.
    fillPortCombos(-1);
    // activated fires only on user picks, not on setCurrentIndex, so a refresh that sets these
    // indexes writes nothing back into the step.
    connect(cbPort, qOverload<int>(&QComboBox::activated), this, &PW_ObjectProperty::slotCbioChanged);
    connect(cbMode, qOverload<int>(&QComboBox::activated), this, &PW_ObjectProperty::slotCbmcChanged);

    label(RowPrompt, tr("Prompt Information"));
    // This is a plain item. Refreshing an input step replaces its text with the step's own text.
    valueItem(RowPrompt)->setText(tr("Waiting input port..."));

    label(RowDuration, tr("Duration(ms)"));
    sbDuration = new QSpinBox(propertyWidget);
    sbDuration->setObjectName("sboutputtime");
    // The minimum is 1 ms. A continuous output is stored as duration -1 through ckContinuous,
    // never through this box.
    sbDuration->setRange(1, 99999999);
    propertyWidget->setCellWidget(RowDuration, 1, sbDuration);
    connect(sbDuration, qOverload<int>(&QSpinBox::valueChanged), this, &PW_ObjectProperty::onSboutputtimeChanged);
    ckContinuous = rowCheckBox(RowContinuous, tr("Continuous Output(ms)"), "ckbccxsc");
    connect(ckContinuous, &QCheckBox::toggled, this, &PW_ObjectProperty::onckbccxscToggled);

    ckSetZero = rowCheckBox(RowSetZero, tr("Set Current Zeropoint"), "cbsetzeropoint");
    ckBackZero = rowCheckBox(RowBackZero, tr("Triggle BackZero"), "cbzeropointzazuziviz");
    ckAxisMoving = rowCheckBox(RowAxisMoving, tr("Axis Moving"), "cbuserelative");
    ckAxisMoving->setChecked(true);
    // An exclusive group makes the three check boxes act like radio buttons, so one motion type is
    // chosen at a time. buttonClicked comes only from user clicks, so setChecked during a refresh
    // writes nothing.
    ioGroup = new QButtonGroup(this);
    ioGroup->setExclusive(true);
    for (QCheckBox* c : {ckSetZero, ckBackZero, ckAxisMoving})
        ioGroup->addButton(c);
    connect(ioGroup, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            &PW_ObjectProperty::onIOControButtonClicked);

    // The list index is stored as the step's axis number: X 0, Y 1, Z 2, R 3, laser 4.
    cbAxis = new QComboBox(propertyWidget);
    cbAxis->setObjectName("cbdzxz");
    cbAxis->addItems({tr("Axis X"), tr("Axis Y"), tr("Axis Z"), tr("Axis R"), tr("Axis laser")});
    // The axis list sits in column 0 in place of a label and shares its row with the move-mode
    // list.
    propertyWidget->setCellWidget(RowAxisChoice, 0, cbAxis);
    cbMoveMode = distanceCombo(propertyWidget);
    propertyWidget->setCellWidget(RowAxisChoice, 1, cbMoveMode);
    // currentIndexChanged also fires on programmatic changes. That is why setIOControlPageHidden
    // blocks these widgets before setting them.
    connect(cbAxis, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PW_ObjectProperty::onCbSingleAxisChooseChanged);
    connect(cbMoveMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PW_ObjectProperty::onCbuserelativestateChanged);
    label(RowMoveAngle, tr("Move Angle(°)"));
    // Holds the single-axis position. A refresh replaces its row label with moveLabel for the
    // current unit.
    sbMove = moveSpinBox(propertyWidget, "sboutputdegree");
    propertyWidget->setCellWidget(RowMoveAngle, 1, sbMove);
    connect(sbMove, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &PW_ObjectProperty::onSboutputdegreeChanged);

    label(RowScalePlateHeader, tr("SuperScale Edit"), true, true);
    label(RowScalePlateEdit, QString());
    // Opens the scale plate dialog on the current plate; the edit is recorded as one undo step in
    // onEditScaleplateDlg.
    connect(cellButton(RowScalePlateEdit, tr("Edit"), false), &QPushButton::clicked, this,
            &PW_ObjectProperty::onEditScaleplateDlg);

    label(RowScrewInner, tr("Inner Radius(mm)"));
    // Shows the depth measured in from the larger outer radius, not the inner radius itself.
    // setScrewValues converts to it and onSbScrewChanged converts back.
    sbScrewInner = new QDoubleSpinBox(propertyWidget);
    sbScrewInner->setObjectName("sb_screwinner");
    sbScrewInner->setDecimals(3);
    // This is only the starting range. setScrewValues replaces it with 0 up to the larger outer
    // radius of the screw being shown.
    sbScrewInner->setRange(0.001, 9999);
    sbScrewInner->setValue(0.1);
    sbScrewInner->setSingleStep(0.1);
    propertyWidget->setCellWidget(RowScrewInner, 1, sbScrewInner);
    // Inner radius and min pitch report only on editingFinished (Enter or loss of focus), so
    // typing does not emit new screw data per keystroke. Pitch, connect and resolution report
    // every change.
    connect(sbScrewInner, &QDoubleSpinBox::editingFinished, this, &PW_ObjectProperty::onSbScrewChanged);
    label(RowScrewPitch, tr("PitchIncrement(%)"));
    sbScrewPitch = new QDoubleSpinBox(propertyWidget);
    sbScrewPitch->setObjectName("sb_screwpitch");
    // Pitch is edited in whole percent: showing 5 stores 0.05.
    sbScrewPitch->setDecimals(0);
    sbScrewPitch->setRange(-9999, 9999);
    sbScrewPitch->setSingleStep(1);
    propertyWidget->setCellWidget(RowScrewPitch, 1, sbScrewPitch);
    connect(sbScrewPitch, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &PW_ObjectProperty::onSbScrewChanged);
    label(RowScrewMinPitch, tr("MinPitch(mm)"));
    sbScrewMinPitch = new QDoubleSpinBox(propertyWidget);
    sbScrewMinPitch->setObjectName("sb_screwminpitch");
    sbScrewMinPitch->setRange(0.01, 9999);
    sbScrewMinPitch->setValue(0.1);
    sbScrewMinPitch->setSingleStep(0.1);
    propertyWidget->setCellWidget(RowScrewMinPitch, 1, sbScrewMinPitch);
    connect(sbScrewMinPitch, &QDoubleSpinBox::editingFinished, this, &PW_ObjectProperty::onSbScrewChanged);
    label(RowScrewConnect, tr("conect"));
    ckScrewConnect = new QCheckBox(propertyWidget);
    ckScrewConnect->setObjectName("ck_screwconnect");
    propertyWidget->setCellWidget(RowScrewConnect, 1, ckScrewConnect);
    connect(ckScrewConnect, &QCheckBox::stateChanged, this, &PW_ObjectProperty::onSbScrewChanged);
    label(RowScrewResolution, tr("Resolution"));
    sbScrewResolution = new QSpinBox(propertyWidget);
    sbScrewResolution->setObjectName("sb_screwresolution");
    // The resolution is kept at 3 or more.
    sbScrewResolution->setRange(3, 9999);
    sbScrewResolution->setValue(3);
    propertyWidget->setCellWidget(RowScrewResolution, 1, sbScrewResolution);
    connect(sbScrewResolution, qOverload<int>(&QSpinBox::valueChanged), this, &PW_ObjectProperty::onSbScrewChanged);

    label(RowXYControlType, tr("Control Type"));
    // The XY page has one fixed, checked radio button with no handler; it only names the step
    // kind.
    auto* xy = new QRadioButton(tr("Extension Axis XY"), propertyWidget);
    xy->setObjectName("axis_XY");
    xy->setChecked(true);
    propertyWidget->setCellWidget(RowXYControlType, 1, xy);
    // These copies carry the "_2" object names that onIOContro2ButtonClicked matches to pick the
    // motion type.
    ckSetZero2 = rowCheckBox(RowXYSetZero, tr("Set Current Zeropoint"), "cbsetzeropoint_2");
    ckBackZero2 = rowCheckBox(RowXYBackZero, tr("Triggle BackZero"), "cbzeropointzazuziviz_2");
    ckAxisMoving2 = rowCheckBox(RowXYAxisMoving, tr("Axis Moving"), "cbuserelative_2");
    ckAxisMoving2->setChecked(true);
    io2Group = new QButtonGroup(this);
    io2Group->setExclusive(true);
    for (QCheckBox* c : {ckSetZero2, ckBackZero2, ckAxisMoving2})
        io2Group->addButton(c);
    connect(io2Group, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            &PW_ObjectProperty::onIOContro2ButtonClicked);
    cbMoveMode2 = distanceCombo(propertyWidget);
    propertyWidget->setCellWidget(RowXYMoveMode, 1, cbMoveMode2);
    // The XY move mode goes through a forwarding slot into the same step field as the single-axis
    // move mode.
    connect(cbMoveMode2, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PW_ObjectProperty::onCbuserelative_2stateChanged);
    label(RowXYMoveX, tr("Move Angle(°)"));
    sbMoveX = moveSpinBox(propertyWidget, "sboutputdegree_axisX");
    propertyWidget->setCellWidget(RowXYMoveX, 1, sbMoveX);
    // X writes the same axisPos field as the single-axis box; Y writes axisPosY.
    connect(sbMoveX, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &PW_ObjectProperty::onSboutputdegree_axisXChanged);
    label(RowXYMoveY, tr("Move Angle(°)"));
    sbMoveY = moveSpinBox(propertyWidget, "sboutputdegree_axisY");
    propertyWidget->setCellWidget(RowXYMoveY, 1, sbMoveY);
    connect(sbMoveY, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &PW_ObjectProperty::onSboutputdegree_axisYChanged);
}

// The port and mode lists of a step kind (0 input, 1 output; any other value the lists made
// at construction).
void PW_ObjectProperty::fillPortCombos(int controlType) {
    // Widened ports add four more entries after the first four.
    const bool wide = PW_PropertyPanelHost::instance()->widenedPorts();
    // Blocked so that clearing and refilling emit no index signals.
    const QSignalBlocker b1(cbPort), b2(cbMode);
    cbPort->clear();
    cbMode->clear();
    // Entry 0 is None, so a step's port number equals its list index. Example: DI2 is index 3.
    cbPort->addItem(tr("None"));
    const QString kind = controlType == DV_IOControl::Output ? "DO" : "DI";
    for (int i = 0; i < 4; ++i)
        cbPort->addItem(kind + QString::number(i));
    // The extra entries are always named DI, whatever kind the first four carry. Example: a
    // widened output lists None, DO0–DO3, DI4–DI7, nine entries.
    if (wide)
        for (int i = 4; i < 8; ++i)
            cbPort->addItem("DI" + QString::number(i));
    // Input gets two pulse modes. Any other kind gets four: indexes 0 and 1 are levels and 2 and 3
    // are pulses, and slotCbmcChanged stores no duration for 0 and 1.
    if (controlType == DV_IOControl::Input)
        cbMode->addItems({tr("High Pulse"), tr("Low Pulse")});
    else
        cbMode->addItems({tr("High Level"), tr("Low Level"), tr("High Pulse"), tr("Low Pulse")});
}

// ---- refresh operations ----

void PW_ObjectProperty::setClockPageHidden(bool hide) {
    propertyWidget->setRowHidden(RowClockDelay, hide);
}

void PW_ObjectProperty::setClockDelay(int delay) {
    // Blocked so that showing an entity's delay does not run onClockDelayChanged and emit a
    // document change.
    const QSignalBlocker block(sbDelay);
    sbDelay->setValue(delay);
}

void PW_ObjectProperty::setScalePlatePageHidden(bool hide) {
    setRowsHidden(RowScalePlateHeader, RowScalePlateEdit, hide);
}

void PW_ObjectProperty::setScrewPageHidden(bool hide) {
    setRowsHidden(RowScrewInner, RowScrewResolution, hide);
}

void PW_ObjectProperty::setScrewValues(const DV_ScrewData& data) {
    // With live false, onSbScrewChanged ignores any call while the boxes are refilled, on top of
    // the signal blockers below.
    live = false;
    const QSignalBlocker b1(sbScrewInner), b2(sbScrewPitch), b3(sbScrewMinPitch), b4(ckScrewConnect),
        b5(sbScrewResolution);
    // Example: outer radii (5, 3) and inner radius 4 give a range of 0..5 and a shown depth of 1.
    const double s = std::max(data.outerRadius.x, data.outerRadius.y);
    sbScrewInner->setRange(0, s);
    sbScrewInner->setValue(s - data.innerRadius);
    sbScrewPitch->setValue(data.pitchIncrement * 100);
    // The minimum is set again before the value, so a stored min pitch below 0.01 is shown clamped
    // to 0.01.
    sbScrewMinPitch->setMinimum(0.01);
    sbScrewMinPitch->setValue(data.minPitch);
    ckScrewConnect->setChecked(data.connect);
    sbScrewResolution->setValue(data.resolution);
    live = true;
}

void PW_ObjectProperty::setIOControlPageHidden(bool hide) {
    // Hiding drops both the single-axis and the XY row groups.
    if (hide) {
        setRowsHidden(RowControlType, RowMoveAngle, true);
        setRowsHidden(RowXYControlType, RowXYMoveY, true);
        return;
    }
    // If the current entity is not an IO step, the rows are left as they are.
    DV_IOControl* step = ioStep(currentEntity());
    if (!step)
        return;
    // Blocks every widget this refresh sets, so filling them does not run the edit handlers and
    // rewrite the step. The blockers release when the function returns.
    const QSignalBlocker tableBlock(propertyWidget);
    const QSignalBlocker blocks[] = {QSignalBlocker(cbPort),     QSignalBlocker(cbMode),       QSignalBlocker(ckWaitSignal),
                                     QSignalBlocker(sbDuration), QSignalBlocker(ckContinuous), QSignalBlocker(ioGroup),
                                     QSignalBlocker(io2Group),   QSignalBlocker(cbAxis),       QSignalBlocker(cbMoveMode),
                                     QSignalBlocker(sbMove),     QSignalBlocker(cbMoveMode2),  QSignalBlocker(sbMoveX),
                                     QSignalBlocker(sbMoveY)};
    // The array is kept only for its lifetime; Q_UNUSED silences the unused-variable warning.
    Q_UNUSED(blocks);
    const int type = step->controlType();
    const int unit = PW_PropertyPanelHost::instance()->axisUnitType();
    // A non-XY step shows the single-axis groups and hides the XY ones, and an XY step does the
    // reverse. The branches below then hide the rows that do not apply to the kind.
    if (type != DV_IOControl::AxisXY) {
        setRowsHidden(RowControlType, RowDuration, false);
        setRowsHidden(RowSetZero, RowMoveAngle, false);
        setRowsHidden(RowXYControlType, RowXYMoveY, true);
    } else {
        setRowsHidden(RowControlType, RowMoveAngle, true);
        setRowsHidden(RowXYControlType, RowXYControlType, false);
        setRowsHidden(RowXYSetZero, RowXYMoveMode, false);
        setRowsHidden(RowXYMoveX, RowXYMoveY, false);
    }
    for (int r : {int(RowContinuous), 79, 80, 85})
        propertyWidget->setRowHidden(r, true);

    // Shows and checks only the button for the step's kind.
    auto showOnly = [this](QRadioButton* shown) {
        for (QRadioButton* r : {rbInput, rbOutput, rbAxis})
            r->setVisible(r == shown);
        shown->setChecked(true);
    };
    if (type == DV_IOControl::Input || type == DV_IOControl::Output) {
        const bool input = type == DV_IOControl::Input;
        // The lists are refilled before their indexes are set, because the list length depends on
        // the kind.
        fillPortCombos(type);
        cbMode->setCurrentIndex(0);
        showOnly(input ? rbInput : rbOutput);
        propertyWidget->item(RowPort, 0)->setText(input ? tr("Port(pedal)") : tr("Port"));
        if (input) {
            setRowsHidden(RowDuration, RowMoveAngle, true);
        } else {
            for (int r : {RowWaitSignal, RowPrompt})
                propertyWidget->setRowHidden(r, true);
            setRowsHidden(RowSetZero, RowMoveAngle, true);
        }
        // The highest port index the list holds: 4, or 8 with widened ports.
        const int highest = PW_PropertyPanelHost::instance()->widenedPorts() ? 8 : 4;
        // An input port number above the list's range counts as waiting for a signal. Example:
        // port 5 with four ports checks the box, greys out both lists and leaves their indexes
        // untouched.
        const bool waiting = input && step->portNum() > highest;
        ckWaitSignal->setChecked(waiting);
        cbPort->setEnabled(!waiting);
        cbMode->setEnabled(!waiting);
        if (!waiting) {
            cbPort->setCurrentIndex(step->portNum());
            cbMode->setCurrentIndex(step->modeIndex());
            // Modes 0 and 1 have no duration, so the duration row is hidden.
            if (step->modeIndex() == 0 || step->modeIndex() == 1)
                propertyWidget->setRowHidden(RowDuration, true);
        }
        if (input) {
            propertyWidget->item(RowPrompt, 1)->setText(step->text());
        } else if (step->duration() < 0) {
            propertyWidget->setRowHidden(RowDuration, true);
            ckContinuous->setChecked(true);
        } else {
            ckContinuous->setChecked(false);
            sbDuration->setValue(step->duration());
        }
    } else if (type == DV_IOControl::Axis) {
        showOnly(rbAxis);
        // An axis step needs none of the port, prompt or duration rows.
        setRowsHidden(RowWaitSignal, RowContinuous, true);
        const int motion = step->motionType();
        // Motion 0 sets the zero point and 1 goes back to zero, so neither needs a distance: the
        // move mode is greyed out and the move row hidden. Any other value is treated as a move.
        if (motion == 0 || motion == 1) {
            (motion == 0 ? ckSetZero : ckBackZero)->setChecked(true);
            cbMoveMode->setEnabled(false);
            propertyWidget->setRowHidden(RowMoveAngle, true);
        } else {
            ckAxisMoving->setChecked(true);
            cbMoveMode->setEnabled(true);
            propertyWidget->setRowHidden(RowMoveAngle, false);
            cbAxis->setCurrentIndex(step->axisNum());
            cbMoveMode->setCurrentIndex(step->moveMode());
            propertyWidget->item(RowMoveAngle, 0)->setText(moveLabel(unit, 0));
            sbMove->setValue(step->axisPos());
        }
    } else {
        // The XY step uses the same motion codes; the zero motions hide the mode and both move
        // rows.
        const int motion = step->motionType();
        if (motion == 0 || motion == 1) {
            (motion == 0 ? ckSetZero2 : ckBackZero2)->setChecked(true);
            setRowsHidden(RowXYMoveMode, RowXYMoveY, true);
        } else {
            ckAxisMoving2->setChecked(true);
            for (int r : {RowXYMoveMode, RowXYMoveX, RowXYMoveY})
                propertyWidget->setRowHidden(r, false);
            cbMoveMode2->setCurrentIndex(step->moveMode());
            propertyWidget->item(RowXYMoveX, 0)->setText(moveLabel(unit, 1));
            propertyWidget->item(RowXYMoveY, 0)->setText(moveLabel(unit, 2));
            // X shows axisPos, the same field the single-axis page uses.
            sbMoveX->setValue(step->axisPos());
            sbMoveY->setValue(step->axisPosY());
        }
    }
}

// ---- edits ----

void PW_ObjectProperty::onClockDelayChanged(int value) {
    DV_Entity* e = currentEntity();
    // Ignores the change unless the current entity is a clock.
    if (!e || e->entityType() != DV2::EntityClock)
        return;
    // The clock is written directly with no undo record; notifyDocModify only reports the change.
    static_cast<DV_Clock*>(e)->setDelay(value);
    emit notifyDocModify();
}

void PW_ObjectProperty::slotCbioChanged(int index) {
    if (DV_IOControl* s = ioStep(currentEntity())) {
        // The list index is stored as the port number; 0 is None.
        s->setPortNum(index);
        emit notifyDocModify();
    }
}

void PW_ObjectProperty::slotCbmcChanged(int index) {
    DV_IOControl* s = ioStep(currentEntity());
    if (!s)
        return;
    s->setModeIndex(index);
    // Level modes store duration -1 and hide the duration row. Pulse modes take the box's current
    // value. Example: mode 2 with the box at 50 stores 50.
    const bool level = index == 0 || index == 1;
    propertyWidget->setRowHidden(RowDuration, level);
    s->setDuration(level ? -1 : sbDuration->value());
    emit notifyDocModify();
}

void PW_ObjectProperty::onSboutputtimeChanged(int value) {
    if (DV_IOControl* s = ioStep(currentEntity())) {
        s->setDuration(value);
        emit notifyDocModify();
    }
}

void PW_ObjectProperty::onckbccxscToggled(bool checked) {
    DV_IOControl* s = ioStep(currentEntity());
    if (!s)
        return;
    propertyWidget->setRowHidden(RowDuration, checked);
    s->setDuration(checked ? -1 : sbDuration->value());
    emit notifyDocModify();
}

void PW_ObjectProperty::onckwbzlToggled(bool checked) {
    DV_IOControl* s = ioStep(currentEntity());
    if (!s)
        return;
    // Checking stores port 5. Unchecking stores 0 (None), so the port chosen before is not
    // restored.
    s->setPortNum(checked ? 5 : 0);
    cbPort->setEnabled(!checked);
    cbMode->setEnabled(!checked);
    emit notifyDocModify();
}

void PW_ObjectProperty::onIOControButtonClicked(QAbstractButton* button) {
    DV_IOControl* s = ioStep(currentEntity());
    // Only a click that leaves its button checked changes the motion type.
    if (!s || !button || !button->isChecked())
        return;
    // The motion type is chosen by the object names set in buildMarkRows. A name that does not
    // match leaves motion at -1, and the click is ignored.
    const QString name = button->objectName();
    int motion = -1;
    if (name == "cbsetzeropoint")
        motion = 0;
    else if (name == "cbzeropointzazuziviz")
        motion = 1;
    else if (name == "cbuserelative")
        motion = 2;
    if (motion < 0)
        return;
    s->setMotionType(motion);
    // Only motion 2 (axis moving) uses a move mode and a distance.
    cbMoveMode->setEnabled(motion == 2);
    propertyWidget->setRowHidden(RowMoveAngle, motion != 2);
    emit notifyDocModify();
}

void PW_ObjectProperty::onIOContro2ButtonClicked(QAbstractButton* button) {
    DV_IOControl* s = ioStep(currentEntity());
    if (!s || !button || !button->isChecked())
        return;
    const QString name = button->objectName();
    int motion = -1;
    if (name == "cbsetzeropoint_2")
        motion = 0;
    else if (name == "cbzeropointzazuziviz_2")
        motion = 1;
    else if (name == "cbuserelative_2")
        motion = 2;
    if (motion < 0)
        return;
    // Writes the same motionType field as the single-axis handler.
    s->setMotionType(motion);
    for (int r : {RowXYMoveMode, RowXYMoveX, RowXYMoveY})
        propertyWidget->setRowHidden(r, motion != 2);
    propertyWidget->setRowHidden(85, true);
    emit notifyDocModify();
}

void PW_ObjectProperty::onCbSingleAxisChooseChanged(int index) {
    if (DV_IOControl* s = ioStep(currentEntity())) {
        s->setAxisNum(index);
        emit notifyDocModify();
    }
}

void PW_ObjectProperty::onCbuserelativestateChanged(int index) {
    if (DV_IOControl* s = ioStep(currentEntity())) {
        s->setMoveMode(index);
        emit notifyDocModify();
    }
}

void PW_ObjectProperty::onCbuserelative_2stateChanged(int index) {
    // The XY move mode is stored in the step's single moveMode field.
    onCbuserelativestateChanged(index);
}

void PW_ObjectProperty::onSboutputdegreeChanged(double value) {
    if (DV_IOControl* s = ioStep(currentEntity())) {
        s->setAxisPos(value);
        emit notifyDocModify();
    }
}

void PW_ObjectProperty::onSboutputdegree_axisXChanged(double value) {
    // The X position is stored in the same axisPos field as the single-axis position.
    onSboutputdegreeChanged(value);
}

void PW_ObjectProperty::onSboutputdegree_axisYChanged(double value) {
    if (DV_IOControl* s = ioStep(currentEntity())) {
        s->setAxisPosY(value);
        emit notifyDocModify();
    }
}

void PW_ObjectProperty::slotYDKZUnitTypeChanged(int type) {
    // Relabels only the single-axis move row, and only for types 0 to 2. The XY row labels are
    // left as they are.
    if (!ioStep(currentEntity()))
        return;
    static const char* const labels[] = {"移动(脉冲pulse)", "移动(毫米mm)", "移动(角度°)"};
    if (type >= 0 && type < 3)
        propertyWidget->item(RowMoveAngle, 0)->setText(QString::fromUtf8(labels[type]));
}

void PW_ObjectProperty::onSbScrewChanged() {
    DV_Entity* e = currentEntity();
    // live is false while setScrewValues fills the boxes, so those fills are not reported as
    // edits.
    if (!e || e->entityType() != DV2::EntityScrew || !live)
        return;
    DV_ScrewData d = static_cast<DV_Screw*>(e)->data();
    // Reverses the depth shown in setScrewValues. Example: outer radii (5, 3) and a box value of 1
    // give inner radius 4.
    d.innerRadius = std::max(d.outerRadius.x, d.outerRadius.y) - sbScrewInner->value();
    d.pitchIncrement = sbScrewPitch->value() / 100.0;
    d.minPitch = sbScrewMinPitch->value();
    d.connect = ckScrewConnect->isChecked();
    d.resolution = sbScrewResolution->value();
    // The screw itself is not written here. The new data goes out with the entity id for a
    // receiver to apply.
    emit entityScrewValueChanged(int(e->getEntityId()), d);
}

void PW_ObjectProperty::onEditScaleplateDlg() {
    DV_Entity* e = currentEntity();
    if (!e || e->entityType() != DV2::EntityScalePlate)
        return;
    auto* plate = static_cast<DV_ScalePlate*>(e);
    // The clone is taken before the dialog, so it holds the plate as it was.
    DV_Entity* before = plate->clone();
    {
        PW_DlgScalePlate dlg(this);
        dlg.setScalePlate(plate);
        // The dialog writes into the plate only when it is accepted. It is a scoped local, so it
        // is destroyed before the undo step is recorded.
        if (NQ_DialogRunner::run(&dlg) == QDialog::Accepted)
            dlg.updateScalePlate();
    }
    DV_Document* doc = plate->getDocument();
    if (!doc) {
        // With no document there is nowhere to record the undo step, so the clone is freed.
        delete before;
        return;
    }
    // One undo brings back the plate as it was before the dialog.
    DV_UndoScope scope(doc, true);
    before->changeUndoState();
    before->setParent(doc);
    doc->addEntity(before);
    scope.addUndoable(plate);
    scope.addUndoable(before);
}
