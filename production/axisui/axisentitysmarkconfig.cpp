/*
 * Configures and drives an axis-stepped marking job as a Qt dialog. A table holds one row per axis
 * step, pairing a chosen set of drawing entities with an axis position. Positions are either
 * generated (equal steps from a start, or spread evenly between a start and an end) or typed in by
 * hand. Rows come from a drawing file or the active document and are saved to and loaded from
 * .vxae templates through AxisEntityTemplate. A run emits axisEntitysMark with the drawing, a mode
 * (0 one row, 1 red light, 2 mark) and a row index; m_runMode carries that mode to
 * slotStopMarkProcess, which advances the counter and applies the return option.
 */
#include "production/axisui/axisentitysmarkconfig.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "ui/common/pw_checkcombox.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/ydkzapi.h"
#include "marking/corelib/vxcorelib.h"
#include "production/core/modetemplates.h"

namespace {

// Laser-param group under which the "enable", "loadTemplate" and "path" keys are stored.
const char* const aemGroup = "axisentitysmark";
// Style sheet given to each row's run button in column 2.
const char* const aemRunStyle = "background-color: rgb(216, 231, 252);color: rgb(8, 55, 114);";

// The log texts of the return option: home, move to the position, set the position to 0.
struct AemReturnTexts {
    // Each text is a printf-style format whose %d receives the YdkzApi return code of that
    // command.
    const char* home;
    const char* move;
    const char* zero;
};
// Log texts used when the return option runs before a mark run, that is applyReturnOption(0).
const AemReturnTexts aemBeforeMark{"AxisEntitysMarkConfig::on_pb_mark_clicked YdkzApi().sportsStartZero() ret=%d",
                                   "AxisEntitysMarkConfig::on_pb_mark_clicked YdkzApi().sportsPointStart() ret=%d",
                                   "MarkProcessThread:: YdkzApi().axisSetCurrentPos(0) ret=%d"};
// Log texts used when the return option runs before a red-light run, that is applyReturnOption(1).
const AemReturnTexts aemBeforeRedlight{
    "AxisEntitysMarkConfig::on_pb_redlight_clicked YdkzApi().sportsStartZero() ret=%d",
    "AxisEntitysMarkConfig::on_pb_redlight_clicked YdkzApi().sportsPointStart() ret=%d",
    "AxisEntitysMarkConfig::on_pb_redlight_clicked YdkzApi().axisSetCurrentPos(0) ret=%d"};
// Log texts used when the return option runs after a finished run, that is applyReturnOption(2).
const AemReturnTexts aemAfterRun{"AxisEntitysMarkConfig::slotStopMarkProcess YdkzApi().sportsStartZero() ret=%d",
                                 "AxisEntitysMarkConfig::slotStopMarkProcess YdkzApi().sportsPointStart() ret=%d",
                                 "AxisEntitysMarkConfig::slotStopMarkProcess YdkzApi().axisSetCurrentPos(0) ret=%d"};

// The default is "0", and only a value that parses to exactly 1 counts as on. A missing key, "2"
// or non-numeric text all read as off.
bool aemIniOn(const char* key) {
    return DV_System::instance()->getLaserParam(aemGroup, key, "0").toInt() == 1;
}

// Only the separators are unified, so "C:\a\b.vxq" and "C:/a/b.vxq" compare equal. Case and ".."
// parts are left as they are.
QString aemSlashed(const QString& path) {
    return QDir::fromNativeSeparators(path);
}

// Names of the top-level entities a row may choose, in document order.
QStringList aemEntityNames(DV_EntityContainer* doc) {
    QStringList names;
    if (!doc)
        return names;
    // Hidden, undone, locked and null entities are skipped, so these names are exactly the items a
    // row's chooser offers. A null container gives an empty list.
    for (DV_Entity* e : doc->getEntityList())
        if (e && e->isVisible() && !e->isUndone() && !e->isLocked())
            names << e->getName();
    return names;
}

QString aemPositionText(double v) {
    // Uses up to six significant digits: 12.5 gives "12.5", 33.3333333 gives "33.3333", and
    // 1234567 gives "1.23457e+06".
    return QString::number(v, 'g', 6);
}

// setRange comes before setValue, so a default outside the range is clamped into it. Every spin
// box shows two decimals.
QDoubleSpinBox* aemSpin(QWidget* parent, const char* name, double lo, double hi, double value) {
    auto* s = new QDoubleSpinBox(parent);
    // QMetaObject::connectSlotsByName matches this object name to the on_<name>_<signal> slots.
    // Renaming a widget here disconnects its slot without any error.
    s->setObjectName(name);
    s->setDecimals(2);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

QCheckBox* aemCheck(QWidget* parent, const char* name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

QPushButton* aemButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QToolButton* aemTool(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    return b;
}

QLineEdit* aemEdit(QWidget* parent, const char* name, const QString& text, bool readOnly) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

QLabel* aemLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Sunken horizontal rule that separates option blocks inside a group box.
QFrame* aemLine(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

// The order matters here. buildForm must create and name the widgets before connectSlotsByName
// wires the on_* slots, and widgets made later (each row's run button) are connected by hand.
AxisEntitysMarkConfig::AxisEntitysMarkConfig(QWidget* parent, Qt::WindowFlags f) : QDialog(parent, f) {
    buildForm();
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    // Without card884 the axis chooser is hidden, and markAxisIndex then passes -1 instead of its
    // index.
    if (!VXCoreLib::instance().card884) {
        label_axischoose->hide();
        cb_axischoose->hide();
    }
    pb_mark->show();
    tb_add->setEnabled(false);
    setUnitText(QString());
    // unitType values 0, 1 and 2 pick one of three translated unit texts. Any other value leaves
    // the empty text set just above.
    switch (YdkzApi(-1).unitType()) {
    case 0:
        setUnitText(tr("AxisEntitysMarkConfig_1"));
        break;
    case 1:
        setUnitText(tr("AxisEntitysMarkConfig_2"));
        break;
    case 2:
        setUnitText(tr("AxisEntitysMarkConfig_3"));
        break;
    default:
        break;
    }
    // Polls the axis state while waitAxisStill runs its nested loop; the loop ends on
    // axisStopSignal.
    pollTimer = new QTimer(this);
    connect(pollTimer, &QTimer::timeout, this, &AxisEntitysMarkConfig::slotCheckAxisState);

    // An exclusive group makes its check boxes act like radio buttons: checking one unchecks the
    // rest, and the checked one cannot be unchecked by a click.
    auto group = [this](std::initializer_list<QAbstractButton*> buttons) {
        auto* g = new QButtonGroup(this);
        g->setExclusive(true);
        for (QAbstractButton* b : buttons)
            g->addButton(b);
        return g;
    };
    absGroup = group({cb_absposition, cb_relativeposition});
    whenGroup = group({cb_beforemark, cb_aftermark});
    returnGroup = group({cb_gozero, cb_goposition, cb_setcurzero});
    modeGroup = group({cb_equalvalue, cb_averagevalue, cb_fixedposition});
    // The defaults are absolute, after-run, go home and equal steps. The relative option stays
    // hidden until fixed positions are chosen.
    cb_absposition->setChecked(true);
    cb_relativeposition->hide();
    cb_aftermark->setChecked(true);
    cb_gozero->setChecked(true);
    cb_equalvalue->setChecked(true);
    // Only modeGroup is connected. buttonClicked fires on clicks, not on setChecked, so code that
    // checks a mode button must recompute the positions itself.
    connect(modeGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &AxisEntitysMarkConfig::onTextTypeButtonClicked);

    // Column 0 holds a PW_CheckCombox entity chooser, column 1 the position text and column 2 the
    // row's run button.
    tw_data->clear();
    tw_data->setColumnCount(3);
    tw_data->setSelectionBehavior(QAbstractItemView::SelectRows);
    tw_data->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing works only on items that carry ItemIsEditable; setPositionsEditable switches that
    // flag for column 1.
    tw_data->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tw_data->setTextElideMode(Qt::ElideMiddle);
    tw_data->verticalHeader()->setDefaultSectionSize(30);
    tw_data->verticalHeader()->hide();
    tw_data->setHorizontalHeaderLabels(
        {tr("AxisEntitysMarkConfig_4"), tr("AxisEntitysMarkConfig_5"), tr("AxisEntitysMarkConfig_6")});
    tw_data->horizontalHeader()->show();
    tw_data->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tw_data->horizontalHeader()->setStretchLastSection(true);
    // This runs after the slots are connected. A stored "1" therefore fires the toggled slots,
    // which write the same value back.
    readStartupOptions();
}

AxisEntitysMarkConfig::~AxisEntitysMarkConfig() = default;

// Lays out the form in code. The axis and position options and the return options sit on the left,
// the drawing and row table on the right in a 2:3 stretch, and the run controls sit along the
// bottom.
void AxisEntitysMarkConfig::buildForm() {
    setObjectName("AxisEntitysMarkConfig");
    resize(845, 574);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setWindowTitle(tr("AxisEntitiesMark"));
    auto* top = new QVBoxLayout(this);

    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(aemLabel(this, "label_3", tr("template:")));
    le_templateconfigfile = aemEdit(this, "le_templateconfigfile", QString(), true);
    le_templateconfigfile->setMinimumHeight(23);
    le_templateconfigfile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    templateRow->addWidget(le_templateconfigfile);
    pb_opentemplatefile = aemButton(this, "pb_opentemplatefile", tr("Open"));
    pb_savetemplatefile = aemButton(this, "pb_savetemplatefile", tr("Save"));
    pb_newtemplatefile = aemButton(this, "pb_newtemplatefile", tr("New"));
    templateRow->addWidget(pb_opentemplatefile);
    templateRow->addWidget(pb_savetemplatefile);
    templateRow->addWidget(pb_newtemplatefile);
    auto* settingsRow = new QHBoxLayout;
    settingsRow->setContentsMargins(80, 0, 0, 0);
    pb_portdlg = aemButton(this, "pb_portdlg", tr("Port Setting"));
    pb_ydkzdlg = aemButton(this, "pb_ydkzdlg", tr("Axis Setting"));
    settingsRow->addWidget(pb_portdlg);
    settingsRow->addWidget(pb_ydkzdlg);
    templateRow->addLayout(settingsRow);
    top->addLayout(templateRow);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    groupBox_5 = new QGroupBox(tr("AxisEntitysMarkConfig_5"), this);
    groupBox_5->setObjectName("groupBox_5");
    auto* g5 = new QGridLayout(groupBox_5);
    label_axischoose = aemLabel(groupBox_5, "label_axischoose", tr("Axis"));
    cb_axischoose = new QComboBox(groupBox_5);
    cb_axischoose->setObjectName("cb_axischoose");
    // Index 0 is the current axis and 1 to 4 are X, Y, Z and R. markAxisIndex passes this index on
    // unchanged.
    cb_axischoose->addItems({tr("Axis cur"), tr("Axis X"), tr("Axis Y"), tr("Axis Z"), tr("Axis R")});
    g5->addWidget(label_axischoose, 0, 0);
    g5->addWidget(cb_axischoose, 0, 1);
    g5->addWidget(aemLabel(groupBox_5, "label_2", tr("Unit")), 1, 0);
    le_unittype = aemEdit(groupBox_5, "le_unittype", QString(), true);
    g5->addWidget(le_unittype, 1, 1);
    cb_absposition = aemCheck(groupBox_5, "cb_absposition", tr("1_AxisEntitysMark"));
    cb_relativeposition = aemCheck(groupBox_5, "cb_relativeposition", tr("2_AxisEntitysMark"));
    g5->addWidget(cb_absposition, 2, 0);
    g5->addWidget(cb_relativeposition, 2, 1);
    g5->addWidget(aemLine(groupBox_5), 3, 0, 1, 2);
    cb_equalvalue = aemCheck(groupBox_5, "cb_equalvalue", tr("3_AxisEntitysMark"));
    g5->addWidget(cb_equalvalue, 4, 0, 1, 2);
    // Equal steps default to a start of 0 and a step of 10. The even spread below defaults to 0
    // through 360, all within 0 to 9999.
    dsb_equalstart = aemSpin(groupBox_5, "dsb_equalstart", 0, 9999, 0);
    dsb_equaladdvalue = aemSpin(groupBox_5, "dsb_equaladdvalue", 0, 9999, 10);
    g5->addWidget(aemLabel(groupBox_5, "label", tr("4_AxisEntitysMark")), 5, 0);
    g5->addWidget(dsb_equalstart, 5, 1);
    g5->addWidget(aemLabel(groupBox_5, "label_6", tr("5_AxisEntitysMark")), 6, 0);
    g5->addWidget(dsb_equaladdvalue, 6, 1);
    cb_averagevalue = aemCheck(groupBox_5, "cb_averagevalue", tr("6_AxisEntitysMark"));
    g5->addWidget(cb_averagevalue, 7, 0, 1, 2);
    dsb_averagestart = aemSpin(groupBox_5, "dsb_averagestart", 0, 9999, 0);
    dsb_averageend = aemSpin(groupBox_5, "dsb_averageend", 0, 9999, 360);
    g5->addWidget(aemLabel(groupBox_5, "label_8", tr("7_AxisEntitysMark")), 8, 0);
    g5->addWidget(dsb_averagestart, 8, 1);
    g5->addWidget(aemLabel(groupBox_5, "label_9", tr("8_AxisEntitysMark")), 9, 0);
    g5->addWidget(dsb_averageend, 9, 1);
    cb_fixedposition = aemCheck(groupBox_5, "cb_fixedposition", tr("19_AxisEntitysMark"));
    g5->addWidget(cb_fixedposition, 10, 0, 1, 2);
    g5->setVerticalSpacing(3);
    left->addWidget(groupBox_5);

    groupBox_3 = new QGroupBox(tr("9_AxisEntitysMark"), this);
    groupBox_3->setObjectName("groupBox_3");
    auto* g3 = new QGridLayout(groupBox_3);
    cb_beforemark = aemCheck(groupBox_3, "cb_beforemark", tr("10_AxisEntitysMark"));
    cb_aftermark = aemCheck(groupBox_3, "cb_aftermark", tr("11_AxisEntitysMark"));
    g3->addWidget(cb_beforemark, 0, 0);
    g3->addWidget(cb_aftermark, 0, 1);
    g3->addWidget(aemLine(groupBox_3), 1, 0, 1, 2);
    cb_gozero = aemCheck(groupBox_3, "cb_gozero", tr("12_AxisEntitysMark"));
    cb_goposition = aemCheck(groupBox_3, "cb_goposition", tr("13_AxisEntitysMark"));
    // Target for the "go to position" return option; unlike the step values it may be negative.
    dsb_position = aemSpin(groupBox_3, "dsb_position", -9999, 9999, 0);
    cb_setcurzero = aemCheck(groupBox_3, "cb_setcurzero", tr("14_AxisEntitysMark"));
    g3->addWidget(cb_gozero, 2, 0, 1, 2);
    g3->addWidget(cb_goposition, 3, 0);
    g3->addWidget(dsb_position, 3, 1);
    g3->addWidget(cb_setcurzero, 4, 0, 1, 2);
    left->addWidget(groupBox_3);
    middle->addLayout(left, 2);

    groupBox_2 = new QGroupBox(tr("20_AxisEntitysMark"), this);
    groupBox_2->setObjectName("groupBox_2");
    auto* g2 = new QVBoxLayout(groupBox_2);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(aemLabel(groupBox_2, "label_7", tr("file:")));
    le_cadfile = aemEdit(groupBox_2, "le_cadfile", QString(), true);
    pb_openacdfile = aemButton(groupBox_2, "pb_openacdfile", tr("Open"));
    fileRow->addWidget(le_cadfile);
    fileRow->addWidget(pb_openacdfile);
    g2->addLayout(fileRow);
    auto* rowTools = new QHBoxLayout;
    // Number of rows the Add button appends. Text that is not an integer adds none.
    le_addstep = aemEdit(groupBox_2, "le_addstep", "1", false);
    tb_add = aemTool(groupBox_2, "tb_add", tr("Add"));
    tb_up = aemTool(groupBox_2, "tb_up", tr("MoveUp"));
    tb_down = aemTool(groupBox_2, "tb_down", tr("MoveDown"));
    tb_remove = aemTool(groupBox_2, "tb_remove", tr("Remove"));
    for (QWidget* w : {static_cast<QWidget*>(le_addstep), static_cast<QWidget*>(tb_add),
                       static_cast<QWidget*>(tb_up), static_cast<QWidget*>(tb_down), static_cast<QWidget*>(tb_remove)})
        rowTools->addWidget(w);
    g2->addLayout(rowTools);
    tw_data = new QTableWidget(groupBox_2);
    tw_data->setObjectName("tw_data");
    tw_data->setMinimumHeight(350);
    g2->addWidget(tw_data);
    middle->addWidget(groupBox_2, 3);
    top->addLayout(middle);

    groupBox = new QGroupBox(QString(), this);
    groupBox->setObjectName("groupBox");
    auto* bottom = new QHBoxLayout(groupBox);
    cb_triggleenable = aemCheck(groupBox, "cb_triggleenable", tr("open when start up"));
    cb_loadTemplate = aemCheck(groupBox, "cb_loadTemplate", tr("load template when open interface"));
    pb_redlight = aemButton(groupBox, "pb_redlight", tr("16_AxisEntitysMark"));
    // F1 starts a red-light run and F2 (below) starts a mark run.
    pb_redlight->setShortcut(QKeySequence("F1"));
    cb_makrtargetenable = aemCheck(groupBox, "cb_makrtargetenable", QString());
    // Production target compared with the counter; it is editable only while the target check box
    // is on.
    le_marktarget = aemEdit(groupBox, "le_marktarget", "99999999", false);
    le_marktarget->setEnabled(false);
    pb_currentreset = aemButton(groupBox, "pb_currentreset", "R");
    // Read-only count of finished mark runs. slotStopMarkProcess advances it and R resets it.
    le_markcurrent = aemEdit(groupBox, "le_markcurrent", "0", true);
    pb_mark = aemButton(groupBox, "pb_mark", tr("17_AxisEntitysMark"));
    pb_mark->setShortcut(QKeySequence("F2"));
    pb_cancel = aemButton(groupBox, "pb_cancel", tr("18_AxisEntitysMark"));
    bottom->addWidget(cb_triggleenable);
    bottom->addWidget(cb_loadTemplate);
    bottom->addWidget(pb_redlight);
    bottom->addWidget(cb_makrtargetenable);
    bottom->addWidget(aemLabel(groupBox, "label_4", tr("production targets")));
    bottom->addWidget(le_marktarget);
    bottom->addWidget(pb_currentreset);
    bottom->addWidget(aemLabel(groupBox, "label_5", tr("actual performance")));
    bottom->addWidget(le_markcurrent);
    bottom->addWidget(pb_mark);
    bottom->addWidget(pb_cancel);
    top->addWidget(groupBox);
}

void AxisEntitysMarkConfig::readStartupOptions() {
    // The toggle slots are connected: checking a box writes its value back to the ini.
    cb_triggleenable->setChecked(aemIniOn("enable"));
    cb_loadTemplate->setChecked(aemIniOn("loadTemplate"));
}

void AxisEntitysMarkConfig::setUnitText(const QString& text) {
    le_unittype->setText(text);
}

// ---- rows and positions

void AxisEntitysMarkConfig::clearRows() {
    // Removing the rows also deletes their cell widgets, which the table owns.
    tw_data->setRowCount(0);
}

// Returns null when the cell has no widget or a widget of another type, so callers must check.
PW_CheckCombox* AxisEntitysMarkConfig::rowChoice(int row) const {
    return qobject_cast<PW_CheckCombox*>(tw_data->cellWidget(row, 0));
}

// Check states pair with names by index, and names past the end of `checked` start unchecked. For
// example, names {A,B,C} with checked {true} check only A. The run button does not store its row;
// onRedlightPositon finds the row from the button's place in the table.
void AxisEntitysMarkConfig::addRowWidgets(int row, const QStringList& names, const QList<bool>& checked,
                                          const QString& position, const QString& runText) {
    auto* choice = new PW_CheckCombox(tw_data);
    for (int i = 0; i < names.size(); ++i)
        choice->addCheckItem(names[i], i < checked.size() && checked[i]);
    tw_data->setCellWidget(row, 0, choice);
    auto* cell = new QTableWidgetItem(position);
    cell->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    tw_data->setItem(row, 1, cell);
    auto* run = new QPushButton(runText, tw_data);
    run->setStyleSheet(aemRunStyle);
    connect(run, &QPushButton::clicked, this, &AxisEntitysMarkConfig::onRedlightPositon);
    tw_data->setCellWidget(row, 2, run);
}

// Creates any missing position item first, so every row ends up with the requested editability.
void AxisEntitysMarkConfig::setPositionsEditable(bool on) {
    for (int i = 0; i < tw_data->rowCount(); ++i) {
        QTableWidgetItem* cell = tw_data->item(i, 1);
        if (!cell) {
            cell = new QTableWidgetItem;
            tw_data->setItem(i, 1, cell);
        }
        cell->setFlags(on ? cell->flags() | Qt::ItemIsEditable : cell->flags() & ~Qt::ItemIsEditable);
    }
}

// Equal mode gives start + i*step: a start of 5 and a step of 10 over 3 rows gives 5, 15, 25. Even
// mode gives start + i*(end-start)/(n-1): 0 to 360 over 5 rows gives 0, 90, 180, 270, 360. Fixed
// mode leaves the texts alone and makes them editable. A null mode changes nothing.
void AxisEntitysMarkConfig::computePositions(QAbstractButton* mode) {
    const int n = tw_data->rowCount();
    auto put = [this](int row, double v) {
        QTableWidgetItem* cell = tw_data->item(row, 1);
        if (!cell) {
            cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            tw_data->setItem(row, 1, cell);
        }
        cell->setText(aemPositionText(v));
    };
    if (mode == cb_equalvalue) {
        for (int i = 0; i < n; ++i)
            put(i, dsb_equalstart->value() + i * dsb_equaladdvalue->value());
        setPositionsEditable(false);
    } else if (mode == cb_averagevalue) {
        // With no rows there is nothing to spread, and the editability is left as it was.
        if (n == 0)
            return;
        const double start = dsb_averagestart->value();
        const double end = dsb_averageend->value();
        for (int i = 0; i < n; ++i) {
            // One row takes the start value, which avoids dividing by n-1 = 0.
            double v = n == 1 ? start : start + i * (end - start) / (n - 1);
            // A remainder of the division is not shown as 1e-16.
            if (std::fabs(v) < 1e-8)
                v = 0.0;
            put(i, v);
        }
        setPositionsEditable(false);
    } else if (mode == cb_fixedposition) {
        setPositionsEditable(true);
    }
}

void AxisEntitysMarkConfig::updatePositions() {
    // checkedButton is null when no mode is checked, and computePositions then does nothing.
    computePositions(modeGroup->checkedButton());
}

// The spin-box slots also call this directly. Because an unchecked button is ignored, editing the
// equal-step values while even mode is active recomputes nothing. Generated modes force absolute
// positions and hide the relative option; fixed mode only reveals it.
void AxisEntitysMarkConfig::onTextTypeButtonClicked(QAbstractButton* button) {
    if (!button || !button->isChecked())
        return;
    const QString name = button->objectName();
    if (name == "cb_equalvalue" || name == "cb_averagevalue") {
        computePositions(button);
        cb_relativeposition->hide();
        cb_absposition->setChecked(true);
    } else if (name == "cb_fixedposition") {
        setPositionsEditable(true);
        cb_relativeposition->show();
    }
}

// Each value change regenerates the table, but only while its own mode is the checked one.
void AxisEntitysMarkConfig::on_dsb_equalstart_valueChanged(double) {
    onTextTypeButtonClicked(cb_equalvalue);
}
void AxisEntitysMarkConfig::on_dsb_equaladdvalue_valueChanged(double) {
    onTextTypeButtonClicked(cb_equalvalue);
}
void AxisEntitysMarkConfig::on_dsb_averagestart_valueChanged(double) {
    onTextTypeButtonClicked(cb_averagevalue);
}
void AxisEntitysMarkConfig::on_dsb_averageend_valueChanged(double) {
    onTextTypeButtonClicked(cb_averagevalue);
}

// If the active document is the same file as le_cadfile (compared with unified separators), its
// entities are used as they are. Otherwise the file is opened into a temporary DV_Graphic. If that
// open fails, the active document is used even though it may be a different drawing.
void AxisEntitysMarkConfig::on_tb_add_clicked() {
    DV_EntityContainer* active = DW_MarkingHost::installed()->currentDocument();
    auto* activeDoc = dynamic_cast<DV_Document*>(active);
    DV_EntityContainer* source = nullptr;
    std::unique_ptr<DV_Graphic> own;
    if (activeDoc && aemSlashed(activeDoc->getFilename()) == aemSlashed(le_cadfile->text())) {
        source = active;
    } else {
        own = std::make_unique<DV_Graphic>();
        if (own->open(le_cadfile->text(), DV2::FormatUnknown))
            source = own.get();
        else
            source = active;
    }
    if (!source)
        return;
    bool ok = false;
    const int count = le_addstep->text().toInt(&ok);
    const int old = tw_data->rowCount();
    // An unparsable count adds zero rows, but the rest still runs and the positions are
    // regenerated.
    tw_data->setRowCount(old + (ok ? count : 0));
    const QStringList names = aemEntityNames(source);
    // A drawing with a single selectable entity gets that entity pre-checked in each new row;
    // otherwise new rows start with nothing checked.
    const QList<bool> checked = names.size() == 1 ? QList<bool>{true} : QList<bool>{};
    for (int r = old; r < tw_data->rowCount(); ++r)
        addRowWidgets(r, names, checked, "0", tr("run"));
    // The temporary drawing is released once its names have been copied into the rows.
    own.reset();
    // New rows start at "0" and then get generated values in equal or even mode.
    updatePositions();
}

// With no current row (-1) nothing is removed, but the positions are still regenerated so the
// remaining rows renumber.
void AxisEntitysMarkConfig::on_tb_remove_clicked() {
    const int r = tw_data->currentRow();
    if (r >= 0 && r < tw_data->rowCount())
        tw_data->removeRow(r);
    updatePositions();
}

// Swaps the check states by index and the position texts; the run buttons stay, since they locate
// their row by position. Choosers of different lengths leave their extra items unchecked. The
// final updatePositions overwrites the swapped positions in equal or even mode, so there only the
// entity choices move.
void AxisEntitysMarkConfig::swapRows(int a, int b) {
    PW_CheckCombox* ca = rowChoice(a);
    PW_CheckCombox* cb = rowChoice(b);
    if (ca && cb) {
        QList<bool> sa, sb;
        for (int i = 0; i < ca->count(); ++i)
            sa << ca->isItemChecked(i);
        for (int i = 0; i < cb->count(); ++i)
            sb << cb->isItemChecked(i);
        for (int i = 0; i < ca->count(); ++i)
            ca->setItemChecked(i, i < sb.size() && sb[i]);
        for (int i = 0; i < cb->count(); ++i)
            cb->setItemChecked(i, i < sa.size() && sa[i]);
    }
    const QString ta = tw_data->item(a, 1) ? tw_data->item(a, 1)->text() : QString();
    const QString tb = tw_data->item(b, 1) ? tw_data->item(b, 1)->text() : QString();
    tw_data->setItem(a, 1, new QTableWidgetItem(tb));
    tw_data->setItem(b, 1, new QTableWidgetItem(ta));
    // Moves the current cell with the row, so repeated Up or Down keeps moving the same row.
    tw_data->setCurrentCell(b, 2);
    updatePositions();
}

void AxisEntitysMarkConfig::on_tb_up_clicked() {
    const int r = tw_data->currentRow();
    // Row 0 cannot move up, and no selection (-1) fails the check.
    if (r > 0 && r < tw_data->rowCount())
        swapRows(r, r - 1);
}

void AxisEntitysMarkConfig::on_tb_down_clicked() {
    const int r = tw_data->currentRow();
    if (r >= 0 && r + 1 < tw_data->rowCount())
        swapRows(r, r + 1);
}

// ---- other controls

void AxisEntitysMarkConfig::on_cb_triggleenable_toggled(bool checked) {
    // Saved at once, so it holds even if the dialog is closed without saving a template.
    DV_System::instance()->setLaserParam(aemGroup, "enable", checked ? "1" : "0");
}

void AxisEntitysMarkConfig::on_cb_loadTemplate_toggled(bool checked) {
    DV_System::instance()->setLaserParam(aemGroup, "loadTemplate", checked ? "1" : "0");
}

void AxisEntitysMarkConfig::on_cb_makrtargetenable_toggled(bool checked) {
    le_marktarget->setEnabled(checked);
}

void AxisEntitysMarkConfig::on_pb_currentreset_clicked() {
    le_markcurrent->setText("0");
}

// The host handles these signals and opens the I/O or axis settings dialog.
void AxisEntitysMarkConfig::on_pb_portdlg_clicked() {
    emit openIOConfigDlgSignal();
}

void AxisEntitysMarkConfig::on_pb_ydkzdlg_clicked() {
    emit openYDKZConfigDlgSignal();
}

// Locks the option, drawing and row groups during a run; the bottom bar stays usable.
void AxisEntitysMarkConfig::setGroupsEnabled(bool on) {
    groupBox_5->setEnabled(on);
    groupBox_2->setEnabled(on);
    groupBox_3->setEnabled(on);
}

// Unlocks the groups and hides the dialog without sending anything to the axis or the running job.
void AxisEntitysMarkConfig::on_pb_cancel_clicked() {
    pb_mark->show();
    setGroupsEnabled(true);
    hide();
}

// Restores the constructor defaults. Rows are cleared first, so the spin-box value slots fired
// below have nothing to recompute. Absolute is checked before relative is unchecked, because an
// exclusive group ignores unchecking its checked button.
void AxisEntitysMarkConfig::on_pb_newtemplatefile_clicked() {
    pb_mark->show();
    le_templateconfigfile->clear();
    clearRows();
    le_markcurrent->setText("0");
    cb_makrtargetenable->setChecked(false);
    tb_add->setEnabled(false);
    le_cadfile->clear();
    cb_absposition->setChecked(true);
    cb_relativeposition->setChecked(false);
    cb_relativeposition->hide();
    cb_equalvalue->setChecked(true);
    dsb_equalstart->setValue(0);
    dsb_equaladdvalue->setValue(10);
    dsb_averagestart->setValue(0);
    dsb_averageend->setValue(360);
    cb_aftermark->setChecked(true);
    cb_gozero->setChecked(true);
    dsb_position->setValue(0);
    le_addstep->setText("1");
    readStartupOptions();
}

// The folder of the last chosen drawing is remembered under /UserFilePaths. Choosing a new drawing
// clears the rows, because their entity lists belong to the old drawing.
void AxisEntitysMarkConfig::on_pb_openacdfile_clicked() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/UserFilePaths");
    const QString folder = store->readEntry("/OpenVxq4AxisEntitysMark", QDir::homePath());
    store->endGroup();
    const QString file =
        QFileDialog::getOpenFileName(this, tr("open vxq file"), folder, QStringLiteral("CAD file") + " (*.vxq)");
    if (file.isEmpty())
        return;
    store->beginGroup("/UserFilePaths");
    store->writeEntry("/OpenVxq4AxisEntitysMark", QFileInfo(file).absolutePath());
    store->endGroup();
    clearRows();
    le_cadfile->setText(file);
    cadPath = file;
    tb_add->setEnabled(true);
    // Tells the host to open the same drawing.
    emit syncOpenCadFile(file);
}

// ---- templates

void AxisEntitysMarkConfig::on_pb_savetemplatefile_clicked() {
    QString target = le_templateconfigfile->text();
    if (!templateHasExactSuffix(target, ".vxae"))
        target = QFileDialog::getSaveFileName(this, tr("saved the template file..."), QString(),
                                              tr("vxae files (*.vxae)"));
    if (!templateHasSuffix(target, ".vxae"))
        return;
    // An empty table is refused with a message rather than written as an empty template.
    if (tw_data->rowCount() == 0 || tw_data->columnCount() != 3) {
        QMessageBox::information(this, "Error", tr("data error,save template file fail"), QMessageBox::Ok);
        return;
    }
    AxisEntityTemplate t;
    t.curAxis = cb_axischoose->currentIndex();
    t.drawing = cadPath;
    t.axisUnit = le_unittype->text();
    t.absolute = cb_absposition->isChecked();
    // Mode 0 is equal steps, 1 even spread and 2 fixed. zeroType uses 0 home, 1 move and 2 set
    // zero, the same codes loadTemplateFile reads back.
    t.positionMode = cb_equalvalue->isChecked() ? 0 : (cb_averagevalue->isChecked() ? 1 : 2);
    t.equalStart = dsb_equalstart->value();
    t.equalAdd = dsb_equaladdvalue->value();
    t.averageStart = dsb_averagestart->value();
    t.averageEnd = dsb_averageend->value();
    t.afterMark = !cb_beforemark->isChecked();
    t.zeroType = cb_gozero->isChecked() ? 0 : (cb_goposition->isChecked() ? 1 : 2);
    t.zeroPosition = dsb_position->value();
    for (int i = 0; i < tw_data->rowCount(); ++i) {
        AxisEntityTemplateRow row;
        // Every item is saved with its check state, not only the checked ones.
        if (PW_CheckCombox* c = rowChoice(i))
            for (int k = 0; k < c->count(); ++k)
                row.entities.push_back({c->itemText(k), c->isItemChecked(k)});
        row.position = tw_data->item(i, 1) ? tw_data->item(i, 1)->text() : QString();
        t.rows.push_back(row);
    }
    QString error;
    // On failure the writer's error is shown and the old template path and param are kept.
    if (!t.write(target, VXCoreLib::instance().card884, &error)) {
        QMessageBox::information(this, "Error", error, QMessageBox::Ok);
        return;
    }
    QMessageBox::information(this, tr("Notice"), tr("Successfully saved the template file"), QMessageBox::Ok);
    le_templateconfigfile->setText(target);
    // The saved path becomes the template remembered in the laser params.
    DV_System::instance()->setLaserParam(aemGroup, "path", target);
}

void AxisEntitysMarkConfig::on_pb_opentemplatefile_clicked() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/UserFilePaths");
    const QString folder = store->readEntry("/OpenVxae4AxisEntitysMark", QDir::homePath());
    store->endGroup();
    const QString file = QFileDialog::getOpenFileName(this, tr("open template file"), folder, "VXAE (*.vxae)");
    // A cancelled dialog or a file with the wrong suffix leaves the form untouched.
    if (!templateHasSuffix(file, ".vxae"))
        return;
    store->beginGroup("/UserFilePaths");
    store->writeEntry("/OpenVxae4AxisEntitysMark", QFileInfo(file).absolutePath());
    store->endGroup();
    loadTemplateFile(file);
}

// The path is shown and stored before anything is read. The function always returns true, even
// when the file or its drawing cannot be read. The drawing path comes from the key filepath/vxq,
// read with the GBK codec.
bool AxisEntitysMarkConfig::loadTemplateFile(const QString& path) {
    le_templateconfigfile->setText(path);
    DV_System::instance()->setLaserParam(aemGroup, "path", path);
    const bool card884 = VXCoreLib::instance().card884;
    // The drawing's names decide the rows' items, so the drawing is read first.
    QString drawing;
    if (QFileInfo(path).isFile()) {
        QSettings s(path, QSettings::IniFormat);
        s.setIniCodec("GBK");
        drawing = s.value("filepath/vxq").toString();
    }
    QStringList names;
    auto doc = std::make_unique<DV_Graphic>();
    // The names stay empty if the drawing is missing or fails to open; the rows then get choosers
    // without items.
    const bool opened = !drawing.isEmpty() && doc->open(drawing, DV2::FormatUnknown);
    if (opened)
        names = aemEntityNames(doc.get());
    const AxisEntityTemplate t = AxisEntityTemplate::read(path, card884, names);

    // The axis index is applied only with card884, where the chooser is visible.
    if (card884)
        cb_axischoose->setCurrentIndex(t.curAxis);
    le_cadfile->setText(t.drawing);
    cadPath = t.drawing;
    tb_add->setEnabled(true);
    emit syncOpenCadFile(t.drawing);
    le_unittype->setText(t.axisUnit);
    // The relative option is shown only when the template uses it.
    if (t.absolute) {
        cb_absposition->setChecked(true);
    } else {
        cb_relativeposition->show();
        cb_relativeposition->setChecked(true);
    }
    if (t.zeroType == 0) {
        cb_gozero->setChecked(true);
    } else if (t.zeroType == 1) {
        cb_goposition->setChecked(true);
        dsb_position->setValue(t.zeroPosition);
    } else if (t.zeroType == 2) {
        cb_setcurzero->setChecked(true);
    }
    (t.afterMark ? cb_aftermark : cb_beforemark)->setChecked(true);
    // The values recompute the old rows (replaced below) but keep the file's absolute or
    // relative choice, which the mode buttons' slot would force to absolute.
    auto setQuietly = [](QDoubleSpinBox* box, double v) {
        // The blocker suppresses valueChanged until the lambda ends, so the on_dsb_* slots do not
        // run.
        const QSignalBlocker block(box);
        box->setValue(v);
    };
    if (t.positionMode == 0) {
        // setChecked does not emit buttonClicked, so onTextTypeButtonClicked does not run here.
        cb_equalvalue->setChecked(true);
        setQuietly(dsb_equalstart, t.equalStart);
        setQuietly(dsb_equaladdvalue, t.equalAdd);
    } else if (t.positionMode == 1) {
        cb_averagevalue->setChecked(true);
        setQuietly(dsb_averagestart, t.averageStart);
        setQuietly(dsb_averageend, t.averageEnd);
    } else if (t.positionMode == 2) {
        cb_fixedposition->setChecked(true);
    }
    updatePositions();
    clearRows();
    // Rows are rebuilt with the saved position texts. These are not regenerated until a spin value
    // or the mode changes, even in equal or even mode.
    tw_data->setRowCount(t.rows.size());
    for (int i = 0; i < t.rows.size(); ++i) {
        QList<bool> checked;
        for (const auto& item : t.rows[i].entities)
            checked << item.second;
        // The drawing's names pair by index with the saved check states of each row.
        addRowWidgets(i, names, checked, t.rows[i].position, tr("AxisEntitysMarkConfig_8"));
    }
    if (opened)
        doc->removeInvalidEntities();
    return true;
}

// ---- runs

QList<AxisEntityRow> AxisEntitysMarkConfig::markRows(int index) const {
    QList<AxisEntityRow> rows;
    const bool relative = cb_relativeposition->isChecked();
    for (int i = 0; i < tw_data->rowCount(); ++i) {
        if (index >= 0 && i != index)
            continue;
        AxisEntityRow row;
        row.relative = relative;
        row.position = tw_data->item(i, 1) ? tw_data->item(i, 1)->text().toDouble() : 0.0;
        if (PW_CheckCombox* c = rowChoice(i))
            row.names = c->checkedTexts();
        rows << row;
    }
    return rows;
}

int AxisEntitysMarkConfig::markAxisIndex() const {
    // Without card884, -1 is passed instead of a chooser index.
    return VXCoreLib::instance().card884 ? cb_axischoose->currentIndex() : -1;
}

void AxisEntitysMarkConfig::on_pb_mark_clicked() {
    // The mark run is refused while another run is active; the red-light button has no such check.
    if (running || DW_ControlcardManager::Instance()->isBigEntityMarkRunning())
        return;
    startMarkRun();
}

void AxisEntitysMarkConfig::on_pb_redlight_clicked() {
    startRedlightRun();
}

void AxisEntitysMarkConfig::startMarkRun() {
    // Mode 2 is a mark run, which slotStopMarkProcess counts.
    startRun(2);
}

void AxisEntitysMarkConfig::startRedlightRun() {
    // Mode 1 is a red-light run; it is not counted, but the after-run return option still applies.
    startRun(1);
}

// An empty table does nothing. The before-run return option picks its log texts by mode: 0 for
// mark and 1 for red light. m_runMode is set before the emit, so the end handler knows the mode;
// row -1 means all rows.
void AxisEntitysMarkConfig::startRun(int mode) {
    if (tw_data->rowCount() == 0)
        return;
    setGroupsEnabled(false);
    if (le_cadfile->text().isEmpty())
        return;
    if (cb_beforemark->isChecked())
        applyReturnOption(mode == 2 ? 0 : 1);
    m_runMode = mode;
    emit axisEntitysMark(cadPath, mode, -1);
}

// The row comes from the sending button's position within the table. Mode 0 runs that single row,
// and slotStopMarkProcess neither counts it nor applies the after-run return for it.
void AxisEntitysMarkConfig::onRedlightPositon() {
    auto* button = qobject_cast<QWidget*>(sender());
    if (!button)
        return;
    const int row = tw_data->indexAt(button->pos()).row();
    if (row < 0 || row >= tw_data->rowCount() || le_cadfile->text().isEmpty())
        return;
    m_runMode = 0;
    emit axisEntitysMark(cadPath, 0, row);
}

// Returns at once unless getAxisState reports 1. Otherwise a nested event loop keeps the UI
// responsive and polls every 500 ms until slotCheckAxisState emits axisStopSignal.
void AxisEntitysMarkConfig::waitAxisStill() {
    int state = -1;
    YdkzApi(-1).getAxisState(state);
    if (state != 1)
        return;
    pollTimer->start(500);
    QEventLoop loop;
    connect(this, &AxisEntitysMarkConfig::axisStopSignal, &loop, &QEventLoop::quit);
    loop.exec();
    pollTimer->stop();
}

// With isZeroHard the wait ends once sportsZeroState reports anything other than 32; otherwise it
// ends once getAxisState reports anything other than 1.
void AxisEntitysMarkConfig::slotCheckAxisState() {
    YdkzApi api(-1);
    int state = -1;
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

// `when` selects the log texts: 0 before mark, 1 before red light, anything else after a run.
// Set-zero acts at once without waiting. Home and move first wait for the axis to stop, then issue
// the command 100 ms later.
void AxisEntitysMarkConfig::applyReturnOption(int when) {
    const AemReturnTexts& texts = when == 0 ? aemBeforeMark : (when == 1 ? aemBeforeRedlight : aemAfterRun);
    if (cb_setcurzero->isChecked()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, texts.zero, YdkzApi(-1).axisSetCurrentPos(0));
        return;
    }
    if (!cb_gozero->isChecked() && !cb_goposition->isChecked())
        return;
    waitAxisStill();
    // The choice and target are read now, so changes made during the 100 ms delay do not alter the
    // command.
    const bool home = cb_gozero->isChecked();
    const double position = dsb_position->value();
    // After a run the control-card manager stops the axis right after this returns: the
    // command must come after that stop.
    QTimer::singleShot(100, this, [home, position, texts] {
        YdkzApi api(-1);
        if (home)
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, texts.home, api.sportsStartZero());
        else
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, texts.move, api.sportsPointStart(position, true));
    });
}

void AxisEntitysMarkConfig::slotStopMarkProcess() {
    setGroupsEnabled(true);
    pb_openacdfile->setEnabled(true);
    // A run ends once: the end from the control-card manager and the template dispatcher's
    // call after it must not count twice, nor repeat the axis move.
    const int mode = m_runMode;
    // With -1 stored, a second end call finds no mode, so it neither counts nor moves the axis.
    m_runMode = -1;
    if (mode == 2) {
        const int count = le_markcurrent->text().toInt() + 1;
        le_markcurrent->setText(QString::number(count));
        // With a target of 100 and 99 runs done, this run makes the count 100, and since 100 >=
        // 100 the user is asked whether to reset the counter.
        if (cb_makrtargetenable->isChecked() && count >= le_marktarget->text().toInt()) {
            QMessageBox box(QMessageBox::Question, tr("Notice"),
                            tr("The production has completed,reset actual achievements?"),
                            QMessageBox::Ok | QMessageBox::Cancel, this);
            box.setButtonText(QMessageBox::Ok, tr("Confirm"));
            box.setButtonText(QMessageBox::Cancel, tr("Cancel"));
            box.setWindowFlags(box.windowFlags() | Qt::Drawer);
            if (box.exec() == QMessageBox::Ok)
                le_markcurrent->setText("0");
        }
    }
    // Applies to mark (2) and red-light (1) runs only, not to single-row runs (0) or a repeated
    // end (-1).
    if (cb_aftermark->isChecked() && mode > 0)
        applyReturnOption(2);
}

// Here mode 0 starts a mark run and mode 1 a red-light run, which is not the numbering startRun
// uses (2 and 1). Any other mode only loads the template.
bool AxisEntitysMarkConfig::runTemplate(const QString& path, int mode) {
    if (!loadTemplateFile(path))
        return false;
    if (mode == 0)
        startMarkRun();
    else if (mode == 1)
        startRedlightRun();
    return true;
}
