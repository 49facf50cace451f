/*
 * Configures which input and output port carries each machine role, and offers live debugging of
 * the ports. buildForm makes one tab per direction from the kInputRows and kOutputRows tables,
 * each row with port checkboxes, a trigger or output mode and a time; ticking a box goes through a
 * button group into m_roles, and syncBoxes then redraws the boxes from m_roles. loadSettings (at
 * construction and on reject) and storeSettings (on accept) move the rows to and from group
 * "portSetting", and both refill the DV_System role table under its mutex. Hardware access goes
 * through PW_PortIo, which install can replace; callers ask boardInUse to choose between the I/O
 * board and the motion controller.
 */
#include "ui/dialogs/pw_dlgportconfig.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "marking/corelib/vxcorelib.h"

namespace {

// Every key read or written in this file lives in this group of the laser parameters.
const char* const kPortGroup = "portSetting";

// One row of a tab: role key, label, the port boxes' name part, mode box, time box, the mode
// index the form starts with, which mode items are off ('L' levels, 'P' pulses, 'N' none, 'D'
// the whole row is disabled), whether the time box starts enabled, and the "Restore " mode.
struct PcRowDef {
    const char* role;
    const char* label;
    // For rows with one box per port this is the part after the port in the box names, as in
    // "cb_di0_startmark"; for the single-box output rows it is the object name itself.
    const char* boxes;
    const char* mode;
    const char* time;
    int formIndex;
    // Only 'L' and 'P' change the mode items (in the constructor) and only 'D' disables widgets
    // (in buildTab); an 'N' row stays fully usable.
    char off;
    bool timeOn;
    int restoreMode;
};

// buildTab reads exactly nine rows from each table, and row r here becomes box row r + 1 in
// m_roles and in the button group ids, so entries must keep this count and order.
const PcRowDef kInputRows[] = {
    {"markstart", "mark start", "startmark", "cb_startmark", "sb_startmark", 3, 'L', true, 3},
    {"markstop", "mark stop", "stopmark", "cb_stopmark", "sb_stopmark", 3, 'L', true, 3},
    {"redlight", "redlight start", "redlight", "cb_redlight", "sb_redlight", 3, 'L', true, 3},
    {"safedoor", "safe door", "safedoor", "cb_safedoor", "sb_safedoor", 1, 'P', false, 1},
    {"snnumber", "SN reset", "snnumber", "cb_snnumber", "sb_snnumber", 3, 'L', true, 3},
    {"counter", "counter reset", "counter", "cb_counter", "sb_counter", 3, 'L', true, 3},
    {"zpreset", "zero reset", "zpreset", "cb_zpreset", "sb_zpreset", 0, 'D', false, 0},
    {"axisup", "axis up", "axisup", "cb_axisup", "sb_axisup", 0, 'P', false, 0},
    {"axisdown", "axis down", "axisdown", "cb_axisdown", "sb_axisdown", 0, 'P', false, 0},
};

// Rows 6 to 9 have one box each, named by the field "boxes".
const PcRowDef kOutputRows[] = {
    {"outputredlight", "redligh control", "redlight", "cb_outputredlight", "sb_outputredlight", 1, 'P', false,
     1},
    {"markstat", "mark status", "markstat", "cb_outputmarkstat", "sb_outputmarkstat", 1, 'P', false, 1},
    {"markfinish", "mark end", "markfinish", "cb_outputmarkfinish", "sb_outputmarkfinish", 3, 'L', true, 3},
    {"laserready", "laser ready", "laserready", "cb_outputlaserready", "sb_outputlaserready", 1, 'P', false,
     1},
    {"outputcounter", "counter compliance", "counter", "cb_outputcounter", "sb_outputcounter", 0, 'N', false,
     0},
    {"pulplus", "PUL+", "cb_pulplus", "cb_outputpulplus", "sb_outputpulplus", 0, 'D', false, 0},
    {"pulreduce", "PUL-", "cb_pulreduce", "cb_outputpulreduce", "sb_outputpulreduce", 0, 'D', false, 0},
    {"dirplus", "DIR+", "cb_dirplus", "cb_outputdirplus", "sb_outputdirplus", 0, 'D', false, 0},
    {"dirreduce", "DIR-", "cb_dirreduce", "cb_outputdirreduce", "sb_outputdirreduce", 0, 'D', false, 0},
};

// Output rows before this index have a box per port and join the output button group; the later
// rows have a single box each.
constexpr int kBoxRowsOut = 5;
// Lamps 0 to portCount - 1 show the input bits; lamps 4 to 6 (ORG, EL+, EL-) show the controller's
// home and limit switches.
const char* const kLampNames[] = {"lb_di0", "lb_di1",    "lb_di2",     "lb_di3",
                                  "lb_org", "lb_elplus", "lb_elreduce"};
const char* const kLampTexts[] = {"DI0", "DI1", "DI2", "DI3", "ORG", "EL+", "EL-"};

// The tab shown last, for the whole process.
int g_portTab = 0;

// Null means installed() returns the built-in instance that talks to the hardware.
PW_PortIo* g_portIo = nullptr;

// An absent key reads as an empty string, which the callers' toInt turns into 0.
QString pcIni(const QString& key) {
    return DV_System::instance()->getLaserParam(kPortGroup, key, QString());
}

void pcSetIni(const QString& key, int value) {
    DV_System::instance()->setLaserParam(kPortGroup, key, QString::number(value));
}

} // namespace

// ---- device calls

PW_PortIo::~PW_PortIo() = default;

// True when the I/O board library reports a board; callers then use the board instead of the
// motion controller.
bool PW_PortIo::boardInUse() {
    return VXCoreLib::instance().anyBoard();
}
void PW_PortIo::writeBoardOutput(int bit, int level) {
    VXCoreLib::instance().writeOutputIOBitPort(uint16_t(bit), uint16_t(level));
}
void PW_PortIo::writeControllerOutput(int output, int level) {
    AXF_Set_Output_Bit_Net(uint16_t(output), uint16_t(level), 0);
}
// The value is copied out whatever the status; callers treat status 0 as success and ignore the
// word otherwise.
int PW_PortIo::readBoardInputs(quint16* word) {
    uint16_t v = 0;
    const int status = VXCoreLib::instance().readInputIOPort(&v);
    *word = v;
    return status;
}
// The second input word filled by the call is dropped; only the first is returned.
int PW_PortIo::readControllerInputs(quint32* word) {
    uint32_t a = 0, b = 0;
    const int status = AXF_Get_Input_Net(&a, &b, 0);
    *word = a;
    return status;
}
// Reads axis 1's home and two limit switches; the three call statuses are not checked.
void PW_PortIo::readControllerSwitches(qint16* home, qint16* positive, qint16* negative) {
    AXF_Get_Home_Net(1, home, 0);
    AXF_Get_Positive_Limit_Net(1, positive, 0);
    AXF_Get_Negative_Limit_Net(1, negative, 0);
}
void PW_PortIo::setControllerFilterTime(int input, int ms) {
    AXF_Set_Input_Filter_Time_Bit_Net(uint16_t(input), uint16_t(ms), 0);
}

// The built-in instance is created on first use and returned whenever nothing, or null, is
// installed.
PW_PortIo* PW_PortIo::installed() {
    static PW_PortIo real;
    return g_portIo ? g_portIo : &real;
}
void PW_PortIo::install(PW_PortIo* io) {
    g_portIo = io;
}

// Board or controller is chosen again on every call; switching output 2 on writes level 0 to board
// bit 2, or level 1 to controller output 2.
void PW_DlgPortConfig::switchOutput(int n, bool on) {
    PW_PortIo* io = PW_PortIo::installed();
    // The board's outputs are active low, the controller's active high.
    if (io->boardInUse())
        io->writeBoardOutput(n, on ? 0 : 1);
    else
        io->writeControllerOutput(n, on ? 1 : 0);
}

// ---- construction

PW_DlgPortConfig::PW_DlgPortConfig(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setModal(modal);
    // All widgets, including the m_in and m_out rows, exist only after buildForm, and everything
    // below depends on them.
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    // The last tab is restored before the change signal is connected, so this call does not go
    // through the slot.
    tabWidget->setCurrentIndex(g_portTab);
    connect(tabWidget, &QTabWidget::currentChanged, this, &PW_DlgPortConfig::on_tabWidget_currentChanged);
    // Items the row's roles cannot use stay settable by the program (a stored value shows).
    auto disableItems = [](QComboBox* box, int from) {
        // Two consecutive items from index from are greyed and disabled: 'L' rows lose the level
        // modes (0, 1), 'P' rows the pulse modes (2, 3); nothing happens when the model is not a
        // QStandardItemModel.
        auto* model = qobject_cast<QStandardItemModel*>(box->model());
        for (int i = from; i < from + 2 && model; ++i) {
            model->item(i)->setEnabled(false);
            model->item(i)->setBackground(QColor(192, 192, 192));
        }
    };
    // defs[r] matches rows[r] because buildTab appended the rows in table order.
    for (int g = 0; g < 2; ++g) {
        const PcRowDef* defs = g == 0 ? kInputRows : kOutputRows;
        const QVector<RoleRow>& rows = g == 0 ? m_in : m_out;
        for (int r = 0; r < rows.size(); ++r) {
            if (defs[r].off == 'L')
                disableItems(rows[r].mode, 0);
            else if (defs[r].off == 'P')
                disableItems(rows[r].mode, 2);
        }
    }
    m_inputGroup = new QButtonGroup(this);
    m_outputGroup = new QButtonGroup(this);
    // Non-exclusive: which boxes may be ticked together is decided by m_roles in the toggle slots,
    // not by the group.
    m_inputGroup->setExclusive(false);
    m_outputGroup->setExclusive(false);
    // Ids are built from one-based row and port; the slots split an id back into row id / 10 and
    // port id % 10.
    for (int r = 0; r < m_in.size(); ++r)
        for (int p = 1; p <= portCount; ++p)
            m_inputGroup->addButton(m_in[r].ports[p - 1], PortRoleMap::boxId(r + 1, p));
    // Only the first kBoxRowsOut output rows join the group; the single-box rows are read directly
    // in storeSettings.
    for (int r = 0; r < kBoxRowsOut; ++r)
        for (int p = 1; p <= portCount; ++p)
            m_outputGroup->addButton(m_out[r].ports[p - 1], PortRoleMap::boxId(r + 1, p));
    connect(m_inputGroup, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
            &PW_DlgPortConfig::slotR1ButtonToggled);
    connect(m_outputGroup, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
            &PW_DlgPortConfig::slotR3ButtonToggled);
    // The four rows whose time only counts for a pulse follow their mode box.
    for (int r : {0, 1, 2})
        connect(m_in[r].mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, r](int i) { onModeChanged(r + 1, i); });
    // The counter row's time box is enabled only for the pulse modes (indexes 2 and 3); this state
    // is not kept in m_roles.
    connect(m_out[4].mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { m_out[4].time->setEnabled(i >= 2); });
    // Runs after the group and mode connections so the loaded ticks and modes pass through the
    // same rules as user clicks.
    loadSettings();
    // Lamps show off until an input debug read arrives.
    for (QLabel* lamp : m_lamps)
        setLampStyle(lamp, false, lampSize);
    // The timers are created after loadSettings, which does not use them.
    m_outputTimer = new QTimer(this);
    m_inputTimer = new QTimer(this);
    connect(m_outputTimer, &QTimer::timeout, this, &PW_DlgPortConfig::slotSetOutputBit);
    connect(m_inputTimer, &QTimer::timeout, this, &PW_DlgPortConfig::slotGetInputBit);
}

void PW_DlgPortConfig::buildForm() {
    setObjectName("PW_DlgPortConfig");
    resize(900, 500);
    setSizeGripEnabled(false);
    // Keeps the untranslated text as a property and lists the widget, so languageChange can
    // retranslate it from that source text each time.
    auto remember = [this](QWidget* w, const char* text) {
        w->setProperty("vxSourceText", QString::fromLatin1(text));
        m_translatable << w;
        return w;
    };
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(11, 11, 11, 11);
    top->setSpacing(6);
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName("tabWidget");
    tabWidget->setMinimumSize(634, 430);
    tabWidget->setFocusPolicy(Qt::StrongFocus);
    top->addWidget(tabWidget);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName("buttonBox");
    top->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PW_DlgPortConfig::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &PW_DlgPortConfig::reject);

    auto line = [](QWidget* parent, QFrame::Shape shape) {
        auto* f = new QFrame(parent);
        f->setFrameShape(shape);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    };
    // Adds a 2 x 3 grid of six disabled logic buttons (row i / 3, column i % 3) after a spacing
    // and above a separator.
    auto logicButtons = [&](QWidget* parent, QVBoxLayout* col) {
        auto* grid = new QGridLayout;
        const char* texts[] = {"NOT", "AND", "OR", ",", "(", ")"};
        for (int i = 0; i < 6; ++i) {
            auto* b = new QPushButton(texts[i], parent);
            b->setMaximumWidth(50);
            b->setEnabled(false);
            grid->addWidget(b, i / 3, i % 3);
        }
        col->addSpacing(30);
        col->addLayout(grid);
        col->addWidget(line(parent, QFrame::HLine));
    };
    // Lays out one tab: a left column with a header and a nine-row grid (label in column 0, port
    // boxes from column 1, mode in column 5, time in column 6) beside a separator, and a right
    // column with the logic buttons, returned so the caller can add its debug controls.
    auto buildTab = [&](QWidget* tab, const PcRowDef* defs, QVector<RoleRow>& rows, bool inputs) {
        auto* h = new QHBoxLayout(tab);
        auto* left = new QVBoxLayout;
        auto* header = new QHBoxLayout;
        header->setSpacing(20);
        header->setContentsMargins(0, 0, 10, 0);
        header->addStretch();
        header->addWidget(remember(new QLabel(tab), inputs ? "trigger mode" : "output mode"));
        header->addWidget(remember(new QLabel(tab), inputs ? "filter delay(ms)" : "hold time(ms)"));
        left->addLayout(header);
        left->addWidget(line(tab, QFrame::HLine));
        auto* grid = new QGridLayout;
        grid->setSpacing(6);
        for (int r = 0; r < 9; ++r) {
            const PcRowDef& s = defs[r];
            RoleRow row;
            row.role = s.role;
            auto* label = static_cast<QLabel*>(remember(new QLabel(tab), s.label));
            grid->addWidget(label, r, 0);
            // Output rows from kBoxRowsOut on get one box that carries the row's label as its
            // text.
            const bool single = !inputs && r >= kBoxRowsOut;
            for (int p = 0; p < (single ? 1 : portCount); ++p) {
                auto* box = new QCheckBox(tab);
                if (single) {
                    box->setObjectName(s.boxes);
                    remember(box, s.label);
                } else {
                    // p is zero-based here while m_roles counts ports from 1; for input row
                    // "markstart" and p = 0 this gives "cb_di0_startmark" with text "DI0".
                    box->setObjectName(QString("cb_%1%2_%3").arg(inputs ? "di" : "do").arg(p).arg(s.boxes));
                    box->setText(QString("%1%2").arg(inputs ? "DI" : "DO").arg(p));
                }
                grid->addWidget(box, r, p + 1);
                row.ports << box;
                if (s.off == 'D')
                    box->setEnabled(false);
            }
            row.mode = new QComboBox(tab);
            row.mode->setObjectName(s.mode);
            // Four empty items that languageChange fills; their order (high level, low level, high
            // pulse, low pulse) is what a mode index means everywhere in this file.
            for (int i = 0; i < 4; ++i)
                row.mode->addItem(QString());
            row.mode->setCurrentIndex(s.formIndex);
            grid->addWidget(row.mode, r, 5);
            row.time = new QSpinBox(tab);
            row.time->setObjectName(s.time);
            // Range 1 to 10000 ms with 500 as default; stored values outside are clamped, so a
            // missing delay (read as 0) shows as 1.
            row.time->setRange(1, 10000);
            row.time->setSingleStep(1);
            row.time->setValue(500);
            row.time->setEnabled(s.timeOn);
            grid->addWidget(row.time, r, 6);
            // A 'D' row also disables its label and mode; every 'D' row in the tables has timeOn
            // false, so its time box is off as well.
            if (s.off == 'D') {
                label->setEnabled(false);
                row.mode->setEnabled(false);
            }
            rows << row;
        }
        auto* gridRow = new QHBoxLayout;
        gridRow->addLayout(grid);
        gridRow->addWidget(line(tab, QFrame::VLine));
        left->addLayout(gridRow);
        left->addStretch();
        h->addLayout(left, 4);
        auto* right = new QVBoxLayout;
        logicButtons(tab, right);
        h->addLayout(right, 1);
        return right;
    };

    auto* tab1 = new QWidget;
    tab1->setObjectName("tab1");
    QVBoxLayout* inRight = buildTab(tab1, kInputRows, m_in, true);
    auto* dbgRow = new QHBoxLayout;
    dbgRow->addWidget(remember(new QLabel(tab1), "input\nport"));
    pb_inputdebug = new QPushButton(tab1);
    pb_inputdebug->setObjectName("pb_inputdebug");
    pb_inputdebug->setCheckable(true);
    pb_inputdebug->setMaximumHeight(33);
    remember(pb_inputdebug, "debug");
    dbgRow->addWidget(pb_inputdebug);
    inRight->addLayout(dbgRow);
    auto* lampGrid = new QGridLayout;
    lampGrid->setSpacing(15);
    lampGrid->setContentsMargins(0, 0, 30, 0);
    // Seven lamps in kLampNames order; the black style and text "1" are replaced by setLampStyle
    // in the constructor.
    for (int i = 0; i < 7; ++i) {
        lampGrid->addWidget(new QLabel(kLampTexts[i], tab1), i, 0);
        auto* lamp = new QLabel("1", tab1);
        lamp->setObjectName(kLampNames[i]);
        lamp->setStyleSheet("background-color: rgb(0, 0, 0);");
        lampGrid->addWidget(lamp, i, 1);
        m_lamps << lamp;
    }
    inRight->addLayout(lampGrid);
    inRight->addWidget(line(tab1, QFrame::HLine));
    pb_resetall = new QPushButton(tab1);
    pb_resetall->setObjectName("pb_resetall");
    pb_resetall->setMaximumHeight(23);
    remember(pb_resetall, "Restore ");
    inRight->addWidget(pb_resetall);
    inRight->addStretch();
    tabWidget->addTab(tab1, QString());

    auto* tab2 = new QWidget;
    tab2->setObjectName("tab");
    QVBoxLayout* outRight = buildTab(tab2, kOutputRows, m_out, false);
    auto* dbg = new QGridLayout;
    dbg->setSpacing(15);
    dbg->addWidget(remember(new QLabel(tab2), "output\nport"), 0, 0);
    dbg->addWidget(remember(new QLabel(tab2), "poweron\nstatus"), 0, 1);
    pb_outputdebug = new QPushButton(tab2);
    pb_outputdebug->setObjectName("pb_outputdebug");
    pb_outputdebug->setCheckable(true);
    pb_outputdebug->setMaximumHeight(33);
    remember(pb_outputdebug, "debug");
    dbg->addWidget(pb_outputdebug, 0, 2);
    // For each output port: an L/H button pair of which setOutputButtons shows only one, and a
    // power-on checkbox usable only in output debug mode.
    for (int n = 0; n < portCount; ++n) {
        dbg->addWidget(new QLabel(QString("DO%1").arg(n), tab2), n + 1, 0);
        auto* pair = new QHBoxLayout;
        pair->setSpacing(0);
        auto* low = new QPushButton("L", tab2);
        low->setObjectName(QString("pb_do%1_low").arg(n));
        auto* high = new QPushButton("H", tab2);
        high->setObjectName(QString("pb_do%1_high").arg(n));
        for (QPushButton* b : {low, high}) {
            b->setMinimumWidth(30);
            pair->addWidget(b);
        }
        // L calls with switchOn true and H with false; since setOutputButtons shows H when on, the
        // visible button always switches to the other state.
        connect(low, &QPushButton::clicked, this, [this, n] { outputButtonClicked(n, true); });
        connect(high, &QPushButton::clicked, this, [this, n] { outputButtonClicked(n, false); });
        m_low << low;
        m_high << high;
        dbg->addLayout(pair, n + 1, 1);
        auto* boxRow = new QHBoxLayout;
        auto* box = new QCheckBox(tab2);
        box->setObjectName(QString("cb_outputdebug%1").arg(n));
        box->setEnabled(false);
        boxRow->addStretch();
        boxRow->addWidget(box);
        boxRow->addStretch();
        dbg->addLayout(boxRow, n + 1, 2);
        m_powerOn << box;
    }
    outRight->addLayout(dbg);
    outRight->addSpacing(40);
    outRight->addWidget(line(tab2, QFrame::HLine));
    pb_outputresetall = new QPushButton(tab2);
    pb_outputresetall->setObjectName("pb_outputresetall");
    pb_outputresetall->setMaximumHeight(23);
    remember(pb_outputresetall, "Restore ");
    outRight->addWidget(pb_outputresetall);
    outRight->addStretch();
    tabWidget->addTab(tab2, QString());

    connect(pb_inputdebug, &QPushButton::clicked, this, &PW_DlgPortConfig::on_pb_inputdebug_clicked);
    connect(pb_outputdebug, &QPushButton::clicked, this, &PW_DlgPortConfig::on_pb_outputdebug_clicked);
    connect(pb_resetall, &QPushButton::clicked, this, &PW_DlgPortConfig::on_pb_resetall_clicked);
    connect(pb_outputresetall, &QPushButton::clicked, this, &PW_DlgPortConfig::on_pb_outputresetall_clicked);
    // Sets all texts now that every remembered widget and mode box exists.
    languageChange();
}

void PW_DlgPortConfig::languageChange() {
    setWindowTitle(tr("Port Setting"));
    tabWidget->setTabText(0, tr("Input(DI)"));
    tabWidget->setTabText(1, tr("Output(DO)"));
    for (QWidget* w : m_translatable) {
        // Each remembered widget gets tr of its stored source text, converted to Latin-1 because
        // tr takes a char pointer.
        const QString text = tr(w->property("vxSourceText").toString().toLatin1().constData());
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(text);
    }
    const char* modes[] = {"High Level", "Low Level", "High Pulse", "Low Pulse"};
    for (QVector<RoleRow>* rows : {&m_in, &m_out})
        for (const RoleRow& r : *rows)
            for (int i = 0; i < 4; ++i)
                r.mode->setItemText(i, tr(modes[i]));
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
}

// ---- load and store

void PW_DlgPortConfig::loadSettings() {
    // The form as built: no box ticked, each row's own mode and time state.
    m_roles = PortRoleMap();
    {
        // Both groups and each box are blocked, so clearing the ticks does not reach the toggle
        // slots.
        const QSignalBlocker gi(m_inputGroup), go(m_outputGroup);
        for (QVector<RoleRow>* rows : {&m_in, &m_out})
            for (const RoleRow& r : *rows) {
                for (QCheckBox* b : r.ports) {
                    const QSignalBlocker bb(b);
                    b->setChecked(false);
                }
            }
    }
    for (int g = 0; g < 2; ++g) {
        const PcRowDef* defs = g == 0 ? kInputRows : kOutputRows;
        QVector<RoleRow>& rows = g == 0 ? m_in : m_out;
        for (int r = 0; r < rows.size(); ++r) {
            // Blocked so the return to the table's start mode does not call onModeChanged; the
            // time box state is set directly from the table.
            const QSignalBlocker b(rows[r].mode);
            rows[r].mode->setCurrentIndex(defs[r].formIndex);
            rows[r].time->setEnabled(defs[r].timeOn);
        }
    }

    QVector<QPair<int, int>> read; // port, mode as stored, in table order
    for (int g = 0; g < 2; ++g) {
        QVector<RoleRow>& rows = g == 0 ? m_in : m_out;
        for (int r = 0; r < rows.size(); ++r) {
            const QString& role = rows[r].role;
            // Absent keys read as 0, which ticks no box in a per-port row; "markstart_portnum" = 2
            // ticks the box in column DI1.
            const int port = pcIni(role + "_portnum").toInt();
            const int mode = pcIni(role + "_modeindex").toInt();
            const int time = pcIni(role + "_delay").toInt();
            read.push_back({port, mode});
            m_roles.setPort(role, port);
            if (rows[r].ports.size() == portCount) {
                if (port >= 1 && port <= portCount)
                    rows[r].ports[port - 1]->setChecked(true); // the toggle rule runs now
            } else {
                // Single-box rows are ticked for any port of 1 or more, except "dirreduce", which
                // is ticked only for port 1; storeSettings writes these rows back as 1 or -1.
                rows[r].ports[0]->setChecked(role == "dirreduce" ? port == 1 : port >= 1);
            }
            // Not blocked: for input rows 1 to 3 and the counter output row this also updates the
            // time box and m_roles through the mode connections.
            rows[r].mode->setCurrentIndex(mode);
            rows[r].time->setValue(time);
        }
    }
    {
        // The role table is filled from the stored pairs in read rather than from m_roles, so it
        // follows the ini even where the toggle rules changed the ticks; i walks rows in the same
        // order in which read was filled.
        std::lock_guard<std::recursive_mutex> lock(DV_System::ioRoleMutex());
        DV_System::ioRoleTable().clear();
        int i = 0;
        for (QVector<RoleRow>* rows : {&m_in, &m_out})
            for (const RoleRow& r : *rows) {
                DV_System::addIORole(r.role, read[i].first, read[i].second);
                ++i;
            }
    }
    applyStoredOutputs();
}

void PW_DlgPortConfig::applyStoredOutputs() {
    for (int n = 0; n < portCount; ++n) {
        // A missing key reads as 0 (off); any nonzero value switches the output on, but only
        // exactly 1 ticks the power-on box, so a stored 2 switches on with the box clear.
        const int v = pcIni(QString("do%1_default").arg(n)).toInt();
        setOutputButtons(n, v != 0);
        switchOutput(n, v != 0);
        const QSignalBlocker b(m_powerOn[n]);
        m_powerOn[n]->setChecked(v == 1);
    }
}

void PW_DlgPortConfig::storeSettings() {
    // Each role is written as three keys: <role>_portnum, <role>_modeindex and <role>_delay.
    auto writeRow = [this](const RoleRow& r, int port) {
        pcSetIni(r.role + "_portnum", port);
        pcSetIni(r.role + "_modeindex", r.mode->currentIndex());
        pcSetIni(r.role + "_delay", r.time->value());
    };
    for (const RoleRow& r : m_in)
        writeRow(r, m_roles.port(r.role));
    // Only DI0 and DI1 filter, only in a pulse mode, and only on the motion controller.
    for (int i = 0; i < 7; ++i) {
        // Covers the first seven input rows; a role on port 2 in Low Pulse (index 3) sets the
        // filter time of controller input 1 to its time box value.
        const int port = m_roles.port(m_in[i].role);
        const int mode = m_in[i].mode->currentIndex();
        if ((port == 1 || port == 2) && (mode == 2 || mode == 3))
            PW_PortIo::installed()->setControllerFilterTime(port - 1, m_in[i].time->value());
    }
    // Box rows take their port from m_roles; single-box rows store 1 when ticked and -1 otherwise.
    for (int r = 0; r < m_out.size(); ++r)
        writeRow(m_out[r],
                 r < kBoxRowsOut ? m_roles.port(m_out[r].role) : (m_out[r].ports[0]->isChecked() ? 1 : -1));
    // The role table now follows m_roles and the current modes.
    rebuildRoleTable();
}

void PW_DlgPortConfig::rebuildRoleTable() {
    std::lock_guard<std::recursive_mutex> lock(DV_System::ioRoleMutex());
    DV_System::ioRoleTable().clear();
    for (QVector<RoleRow>* rows : {&m_in, &m_out})
        for (const RoleRow& r : *rows)
            DV_System::addIORole(r.role, m_roles.port(r.role), r.mode->currentIndex());
}

void PW_DlgPortConfig::accept() {
    // Debug modes end and the stored output states are applied before the new role settings are
    // written.
    closeDebugMode();
    storeSettings();
    QDialog::accept();
}

// Cancel, Escape and the close button drop what was changed in the form: it shows the stored
// values again. The output buttons stored their states when clicked.
void PW_DlgPortConfig::reject() {
    endDebugModes();
    loadSettings(); // puts the outputs back to their stored states as well
    QDialog::reject();
}

// ---- role assignment

void PW_DlgPortConfig::syncBoxes(PortRoleMap::Group g) {
    QVector<RoleRow>& rows = g == PortRoleMap::Inputs ? m_in : m_out;
    QButtonGroup* group = g == PortRoleMap::Inputs ? m_inputGroup : m_outputGroup;
    // Blocking the group and each box keeps the redraw from calling the toggle slots again; only
    // the rows PortRoleMap::boxRows reports for the group are redrawn.
    const QSignalBlocker gb(group);
    for (int r = 1; r <= PortRoleMap::boxRows(g); ++r)
        for (int p = 1; p <= portCount; ++p) {
            QCheckBox* box = rows[r - 1].ports[p - 1];
            const QSignalBlocker bb(box);
            box->setChecked(m_roles.isTicked(g, r, p));
        }
    // For inputs every row's time box is then set from m_roles, overriding any state set by the
    // mode connections.
    if (g == PortRoleMap::Inputs)
        for (int r = 1; r <= rows.size(); ++r)
            rows[r - 1].time->setEnabled(m_roles.delayEnabled(r));
}

void PW_DlgPortConfig::slotR1ButtonToggled(QAbstractButton* box, bool checked) {
    const int id = m_inputGroup->id(box);
    // The id is split into one-based row and port, so 23 becomes row 2, port 3; m_roles applies
    // its rules and syncBoxes then shows whatever it now holds for every box.
    m_roles.setTicked(PortRoleMap::Inputs, id / 10, id % 10, checked);
    syncBoxes(PortRoleMap::Inputs);
}

void PW_DlgPortConfig::slotR3ButtonToggled(QAbstractButton* box, bool checked) {
    const int id = m_outputGroup->id(box);
    m_roles.setTicked(PortRoleMap::Outputs, id / 10, id % 10, checked);
    syncBoxes(PortRoleMap::Outputs);
}

void PW_DlgPortConfig::onModeChanged(int inputRow, int index) {
    // Indexes 2 and 3 are the pulse modes, in which the time applies.
    m_roles.setDelayEnabled(inputRow, index >= 2);
    m_in[inputRow - 1].time->setEnabled(index >= 2);
}

void PW_DlgPortConfig::on_tabWidget_currentChanged(int index) {
    // Kept in a process-wide variable so the next dialog opens on this tab.
    g_portTab = index;
}

// ---- debugging

bool PW_DlgPortConfig::isInputDebug() const {
    return pb_inputdebug->isChecked();
}
bool PW_DlgPortConfig::isOutputDebug() const {
    return pb_outputdebug->isChecked();
}

void PW_DlgPortConfig::setLampStyle(QLabel* lamp, bool on, int size) {
    lamp->setText(QString());
    // isLampOn reads this property back.
    lamp->setProperty("lampOn", on);
    // A square of size pixels with half that as corner radius, which draws a circle: size 20 gives
    // 20 x 20 with radius 10; red means on, grey off.
    lamp->setStyleSheet(QString("min-width: %1px;").arg(size) + QString("min-height: %1px;").arg(size) +
                        QString("max-width: %1px;").arg(size) + QString("max-height: %1px;").arg(size) +
                        QString("border-radius: %1px;").arg(size / 2) + "border:1px solid black;" +
                        "background-color:" + (on ? "rgb(255,0,0)" : "rgb(190,190,190)"));
}

// Looks the lamp up by object name; an unknown name counts as off.
bool PW_DlgPortConfig::isLampOn(const QString& lampName) const {
    for (const QLabel* l : m_lamps)
        if (l->objectName() == lampName)
            return l->property("lampOn").toBool();
    return false;
}

void PW_DlgPortConfig::showBoardInputs(quint16 word) {
    // Bit i of the word drives lamp i; word 0x5 lights lamps 0 and 2.
    for (int i = 0; i < portCount; ++i)
        setLampStyle(m_lamps[i], (word >> i) & 1, lampSize);
}

void PW_DlgPortConfig::showControllerInputs(quint32 word, quint32 switches) {
    for (int i = 0; i < portCount; ++i)
        setLampStyle(m_lamps[i], (word >> i) & 1, lampSize);
    // Bits 0 to 2 of switches light lamps 4 to 6.
    for (int i = 0; i < 3; ++i)
        setLampStyle(m_lamps[4 + i], (switches >> i) & 1, lampSize);
}

void PW_DlgPortConfig::on_pb_inputdebug_clicked() {
    const bool on = pb_inputdebug->isChecked();
    // Listeners learn of the mode before polling starts or stops; inputs are read every 100 ms
    // while the button is down.
    emit inputDebug(on);
    if (on)
        m_inputTimer->start(100);
    else
        m_inputTimer->stop();
}

void PW_DlgPortConfig::slotGetInputBit() {
    PW_PortIo* io = PW_PortIo::installed();
    if (io->boardInUse()) {
        quint16 word = 0;
        // A failed read leaves the lamps as they were.
        if (io->readBoardInputs(&word) == 0)
            showBoardInputs(word);
        return;
    }
    quint32 word = 0;
    if (io->readControllerInputs(&word) != 0)
        return;
    qint16 home = 0, positive = 0, negative = 0;
    io->readControllerSwitches(&home, &positive, &negative);
    // Home goes to bit 0, positive limit to bit 1, negative limit to bit 2: home 1, positive 0,
    // negative 1 gives 5.
    showControllerInputs(word, quint32(home + 2 * positive + 4 * negative));
}

void PW_DlgPortConfig::on_pb_outputdebug_clicked() {
    const bool on = pb_outputdebug->isChecked();
    emit outputDebug(on);
    if (on)
        m_outputTimer->start(100);
    else
        m_outputTimer->stop();
    // In output debug the power-on boxes drive the outputs and the L/H buttons are locked; leaving
    // the mode reverses this.
    for (int n = 0; n < portCount; ++n) {
        m_powerOn[n]->setEnabled(on);
        m_low[n]->setEnabled(!on);
        m_high[n]->setEnabled(!on);
    }
}

void PW_DlgPortConfig::slotSetOutputBit() {
    // Every 100 ms each output is rewritten from its power-on box; these states are not stored.
    for (int n = 0; n < portCount; ++n)
        switchOutput(n, m_powerOn[n]->isChecked());
}

void PW_DlgPortConfig::setOutputButtons(int n, bool on) {
    // on shows only H, off only L.
    m_high[n]->setVisible(on);
    m_low[n]->setVisible(!on);
}

void PW_DlgPortConfig::outputButtonClicked(int n, bool switchOn) {
    setOutputButtons(n, switchOn);
    switchOutput(n, switchOn);
    DV_System::instance()->setLaserParam(kPortGroup, QString("do%1_default").arg(n), switchOn ? "1" : "0");
    const QSignalBlocker b(m_powerOn[n]);
    m_powerOn[n]->setChecked(switchOn);
}

void PW_DlgPortConfig::on_pb_resetall_clicked() {
    // Also clears roles that have no row in kInputRows ("zplimit", "uppoint", "downpoint"); none
    // of these changes is written until accept stores them.
    for (const char* r : {"zpreset", "zplimit", "uppoint", "downpoint", "markstart", "markstop", "redlight",
                          "safedoor", "snnumber", "counter", "axisup", "axisdown"})
        m_roles.setPort(QString::fromLatin1(r), -1);
    // Unticks through m_roles so its rules are applied, then redraws the boxes once.
    for (int r = 1; r <= m_in.size(); ++r)
        for (int p = 1; p <= portCount; ++p)
            if (m_roles.isTicked(PortRoleMap::Inputs, r, p))
                m_roles.setTicked(PortRoleMap::Inputs, r, p, false);
    syncBoxes(PortRoleMap::Inputs);
    for (int r = 0; r < m_in.size(); ++r) {
        // Not blocked, so rows 1 to 3 update m_roles and their time boxes through onModeChanged.
        m_in[r].mode->setCurrentIndex(kInputRows[r].restoreMode);
        m_in[r].time->setValue(500);
    }
}

void PW_DlgPortConfig::on_pb_outputresetall_clicked() {
    for (const RoleRow& r : m_out)
        m_roles.setPort(r.role, -1);
    for (int r = 1; r <= kBoxRowsOut; ++r)
        for (int p = 1; p <= portCount; ++p)
            if (m_roles.isTicked(PortRoleMap::Outputs, r, p))
                m_roles.setTicked(PortRoleMap::Outputs, r, p, false);
    syncBoxes(PortRoleMap::Outputs);
    for (int r = 0; r < m_out.size(); ++r) {
        m_out[r].mode->setCurrentIndex(kOutputRows[r].restoreMode);
        m_out[r].time->setValue(500);
    }
    // Unlike the role changes, turning every output off is applied to the hardware and written to
    // the ini at once.
    for (int n = 0; n < portCount; ++n)
        setOutputButtons(n, false);
    for (int n = 0; n < portCount; ++n)
        switchOutput(n, false);
    for (int n = 0; n < portCount; ++n)
        DV_System::instance()->setLaserParam(kPortGroup, QString("do%1_default").arg(n), "0");
    for (QCheckBox* b : m_powerOn) {
        const QSignalBlocker bb(b);
        b->setChecked(false);
    }
}

void PW_DlgPortConfig::endDebugModes() {
    const bool in = pb_inputdebug->isChecked();
    const bool out = pb_outputdebug->isChecked();
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "closeDebugMode(%d, %d)", int(in), int(out));
    if (in) {
        // setChecked does not emit clicked, so inputDebug and outputDebug are not emitted here.
        pb_inputdebug->setChecked(false);
        m_inputTimer->stop();
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "closeDebugMode cancel input timer");
    }
    if (out) {
        pb_outputdebug->setChecked(false);
        m_outputTimer->stop();
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "closeDebugMode cancel output timer");
        // Outputs keep the last state the timer wrote; closeDebugMode or loadSettings then applies
        // the stored states.
        for (int n = 0; n < portCount; ++n) {
            const QSignalBlocker b(m_powerOn[n]);
            m_powerOn[n]->setChecked(false);
            m_powerOn[n]->setEnabled(false);
            m_low[n]->setEnabled(true);
            m_high[n]->setEnabled(true);
        }
    }
}

void PW_DlgPortConfig::closeDebugMode() {
    endDebugModes();
    // Puts the outputs back to their stored states after debugging may have changed them.
    applyStoredOutputs();
}
