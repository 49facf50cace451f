/*
 * Runs a pen parameter panel: a row of pen icons above a two-column table whose rows come from the
 * static penRows spec. The key of each Value row links its table cell to a field of
 * DV_LaserParams. pens holds one DV_LaserParams per pen. showPen writes a pen into the table with
 * signals blocked. A user edit goes through paramChange, which runs checkValue to replace bad or
 * out-of-range text, then rebuilds the pen from the table with paramsFromTable and emits
 * updateContainerLaserparam. Section buttons fold groups of rows, and the bottom buttons open the
 * library, store the pen as the saved default, or reload that default. Frequency limits and which
 * cells can be edited depend on the active laser type read from settings.
 */
#include "ui/widgets/pw_dazivezurwidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "interaction/view/dv_dialogfactory.h"
#include "ui/widgets/pw_dazivezurparam.h"

namespace {

// Selects which expression a Value cell's text must match before its range is checked.
enum class PenPattern { None, PositiveInteger, SignedInteger, PositiveDecimal, Decimal };
// Yes rows start visible. No rows start hidden and are revealed by their section's toggle. Never
// rows are hidden at build time and re-hidden by every toggle.
enum class PenShown { Yes, No, Never };
// Value is an editable cell tied to a pen field. Section is a folding header button, SubHeading is
// a spanning label, Button is an action button, and Fixed is a read-only label and value pair.
enum class PenRowKind { Value, Section, SubHeading, Button, Fixed };

// One row of the parameter table. Limits: a value above max (by more than tolerance) or a
// text longer than maxChars becomes aboveValue, a value below min becomes belowValue.
struct PenRowSpec {
    // Must equal the entry's index in penRows: buildTable places rows by this field, but
    // checkValue looks a spec up by table row.
    int row;
    PenRowKind kind;
    const char* label;
    const char* key;
    PenShown shown;
    PenPattern pattern;
    // When false, only the pattern is checked and the range fields are ignored.
    bool checked;
    double min, max;
    int maxChars;
    // The text written when a value goes over the limit. A null here writes an empty string in the
    // general check.
    const char* aboveValue;
    // A null here turns the lower-limit check off, whatever min holds.
    const char* belowValue;
    // How far past a limit a value may go before it is replaced; integer rows use 0.
    double tolerance;
};

constexpr double penDecimalTolerance = 0.00000001;
// Rows whose min is -noLimit have a null belowValue, so no lower limit is ever applied to them.
constexpr double noLimit = 1e300;

// One entry per table row, in row order. For each Value entry, the key is looked up with
// DV_LaserParams::indexOf to choose the pen field its cell shows and updates.
const PenRowSpec penRows[PW_DazivEzurWidget::RowCount] = {
    {0, PenRowKind::Fixed, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "current pen"), nullptr, PenShown::Yes,
     PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
    {1, PenRowKind::Section, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", " Laser Param"), nullptr, PenShown::Yes,
     PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
    {2, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Power(%)"), "laser_power", PenShown::Yes,
     PenPattern::PositiveInteger, true, -noLimit, 100, 3, "100", nullptr, 0},
    {3, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Frequency(KHz)"), "laser_frequency",
     PenShown::Yes, PenPattern::Decimal, true, 20, 80, 0, nullptr, nullptr, 0.000001},
    {4, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Current(A)"), "current", PenShown::Yes,
     PenPattern::PositiveInteger, true, 0, 100, 3, "50", "0", 0},
    {5, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "PulseWidth(ns)"), "pulse_width",
     PenShown::Yes, PenPattern::PositiveInteger, true, 1, 999999, 6, "999999", "1", 0},
    {6, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "OpenDelay(us)"), "openlight_delay",
     PenShown::No, PenPattern::SignedInteger, true, -65535, 65535, 0, "65535", "-65535", 0},
    {7, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "CloseDelay(us)"), "closelight_delay",
     PenShown::No, PenPattern::PositiveInteger, true, -noLimit, 65535, 5, "65535", nullptr, 0},
    {8, PenRowKind::Section, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", " Galvanometer Param"), nullptr,
     PenShown::Yes, PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
    {9, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Mark Speed(mm/s)"), "mark_speed",
     PenShown::Yes, PenPattern::PositiveInteger, true, 1, 20000, 5, "20000", "1", 0},
    {10, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Finished Delay(us)"), "finish_delay",
     PenShown::Yes, PenPattern::PositiveInteger, true, -noLimit, 65535, 5, "65535", nullptr, 0},
    {11, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Corner Delay(us)"), "corner_delay",
     PenShown::Yes, PenPattern::PositiveInteger, true, -noLimit, 65535, 5, "65535", nullptr, 0},
    {12, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Mark StepDist(mm)"), "mark_step",
     PenShown::Yes, PenPattern::PositiveDecimal, true, 0.001, 2, 0, "2", "0.001", penDecimalTolerance},
    {13, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Step Delay(us)"), "step_delay",
     PenShown::Never, PenPattern::PositiveInteger, false, 0, 0, 0, nullptr, nullptr, 0},
    {14, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Jump Speed(mm/s)"), "skip_speed",
     PenShown::No, PenPattern::PositiveInteger, true, 1, 999999, 0, "999999", "1", 0},
    {15, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Jump Position Delay(us)"),
     "skipposition_delay", PenShown::Never, PenPattern::PositiveInteger, false, 0, 0, 0, nullptr, nullptr, 0},
    {16, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Jump Dist Delay(us)"),
     "skipdistance_delay", PenShown::Never, PenPattern::PositiveInteger, false, 0, 0, 0, nullptr, nullptr, 0},
    {17, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Min Jump Delay(us)"), "minskip_delay",
     PenShown::No, PenPattern::PositiveInteger, true, -noLimit, 65535, 5, "65535", nullptr, 0},
    {18, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Max Jump Delay(us)"), "maxskip_delay",
     PenShown::No, PenPattern::PositiveInteger, true, -noLimit, 65535, 5, "65535", nullptr, 0},
    {19, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Max Jump Dist(mm)"), "maxskip_distance",
     PenShown::No, PenPattern::PositiveDecimal, true, 1, 100, 0, nullptr, "1", penDecimalTolerance},
    {20, PenRowKind::Section, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", " Other Param"), nullptr, PenShown::Yes,
     PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
    {21, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Mark Times"), "mark_times",
     PenShown::Yes, PenPattern::PositiveInteger, true, 1, 10000, 5, "10000", "1", 0},
    {22, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Endpoint Compensation"),
     "endpoint_complement", PenShown::Never, PenPattern::PositiveInteger, false, 0, 0, 0, nullptr, nullptr,
     0},
    {23, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Acceleration Dist(mm)"),
     "acceleration_distance", PenShown::Never, PenPattern::PositiveInteger, false, 0, 0, 0, nullptr, nullptr,
     0},
    {24, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Point Time(ms)"), "markpoint_time",
     PenShown::No, PenPattern::PositiveDecimal, true, 0.01, 999999, 0, "999999.0", "0.01",
     penDecimalTolerance},
    {25, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Openlight Lag"), "openlight_lag",
     PenShown::Never, PenPattern::PositiveInteger, false, 0, 0, 0, nullptr, nullptr, 0},
    {26, PenRowKind::SubHeading, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Vector Point Mode"), nullptr,
     PenShown::No, PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
    {27, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Point Pulse"), "point_pulsenum",
     PenShown::No, PenPattern::PositiveInteger, true, 1, 999999, 6, "999999", "1", 0},
    {28, PenRowKind::SubHeading, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Shake(helix)"), nullptr,
     PenShown::No, PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
    {29, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Circle Diameter"), "circle_diameter",
     PenShown::No, PenPattern::PositiveDecimal, true, 0.00000001, 999999, 0, "999999.0", "0",
     penDecimalTolerance},
    {30, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Spacing(sbs)"), "step_spaceing",
     PenShown::No, PenPattern::PositiveDecimal, true, 0.00000001, 999999, 0, "999999.0", "0",
     penDecimalTolerance},
    {31, PenRowKind::SubHeading, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "End Add Point"), nullptr,
     PenShown::No, PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
    {32, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Point Count"), "addpoint_num",
     PenShown::No, PenPattern::PositiveInteger, true, 1, 999999, 6, "999999", "1", 0},
    {33, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Distance(mm)"), "addpoint_distance",
     PenShown::No, PenPattern::PositiveDecimal, true, 0.001, 0.1, 0, "0.1", "0.001", penDecimalTolerance},
    {34, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Dot Time(ms)"), "markendpoint_timecost",
     PenShown::No, PenPattern::PositiveDecimal, true, 0.01, 999999, 0, "999999.0", "0.01",
     penDecimalTolerance},
    {35, PenRowKind::Value, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Dot Exec Times"), "markendpoint_times",
     PenShown::Never, PenPattern::PositiveInteger, false, 0, 0, 0, nullptr, nullptr, 0},
    {36, PenRowKind::Fixed, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Param name"), "param_name",
     PenShown::Yes, PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
    {37, PenRowKind::Button, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Apply"), nullptr, PenShown::Yes,
     PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
    {38, PenRowKind::Button, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Select param from library"), nullptr,
     PenShown::Yes, PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
    {39, PenRowKind::Button, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Apply to default"), nullptr,
     PenShown::Yes, PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
    {40, PenRowKind::Button, QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Reset to default"), nullptr,
     PenShown::Yes, PenPattern::None, false, 0, 0, 0, nullptr, nullptr, 0},
};

// Each expression is compiled once, on first use. anchoredPattern makes the whole text match, so
// "007" and "0" fail the positive-integer pattern while "7" passes. The Decimal pattern accepts
// forms such as ".5", "5." and "1e3".
const QRegularExpression& penPatternRe(PenPattern p) {
    static const QRegularExpression positiveInteger(QRegularExpression::anchoredPattern("^([1-9][0-9]*)$"));
    static const QRegularExpression signedInteger(QRegularExpression::anchoredPattern("^-?\\d+$"));
    static const QRegularExpression positiveDecimal(
        QRegularExpression::anchoredPattern("([1-9]\\d*((.\\d+)*))|(0\\.\\d*[1-9]\\d*)"));
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern("^[+-]?([0-9]*\\.?[0-9]+|[0-9]+\\.?[0-9]*)([eE][+-]?[0-9]+)?$"));
    switch (p) {
    case PenPattern::SignedInteger:
        return signedInteger;
    case PenPattern::PositiveDecimal:
        return positiveDecimal;
    case PenPattern::Decimal:
        return decimal;
    default:
        break;
    }
    return positiveInteger;
}

// The value a cell gets when its text does not match the row's pattern.
QString penMismatchValue(int row) {
    switch (row) {
    case 12:
    case 33:
        return QStringLiteral("0.001");
    case 9:
    case 14:
    case 19:
    case 21:
    case 32:
        return QStringLiteral("1");
    case 34:
        return QStringLiteral("0.01");
    default:
        break;
    }
    return QStringLiteral("0");
}

// Every settings read in this file goes through here. While the system is not initialised, the
// default is returned as text.
QString penIni(const char* group, const char* key, const QVariant& def = QVariant()) {
    DV_System* sys = DV_System::instance();
    if (!sys->isInitialised())
        return def.toString();
    return sys->getLaserParam(QString::fromLatin1(group), QString::fromLatin1(key), def);
}

QString penLaserType() {
    return penIni("laserconfig", "activelasertype");
}

// The frequency range of the active laser source; analog, SPI and unknown sources use 20..80.
void penFrequencyRange(double& lo, double& hi) {
    const QString type = penLaserType();
    const char* group = type == "0"   ? "fiberconfig"
                        : type == "1" ? "co2config"
                        : type == "2" ? "yagconfig"
                                      : nullptr;
    // The group is chosen by the laser type: "0", "1" and "2" pick fiberconfig, co2config and
    // yagconfig. For example, co2config with minpwm 20 and maxpwm 100 gives 20 to 100. A missing
    // key reads as 0.
    lo = 20;
    hi = 80;
    if (!group)
        return;
    hi = penIni(group, "maxpwm").toDouble();
    lo = penIni(group, "minpwm").toDouble();
}

// These are marked for translation here and translated with tr where they are shown.
const char* const exceededMax =
    QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Exceeded maximum value, reset to default maximum value");
const char* const belowMin =
    QT_TRANSLATE_NOOP("PW_DazivEzurWidget", "Less than minimum value, reset to default minimum value");

// The editable flag and the background colour always change together: white means editable, grey
// means locked. A null item is ignored.
void setCellEditable(QTableWidgetItem* item, bool editable) {
    if (!item)
        return;
    Qt::ItemFlags f = item->flags();
    item->setFlags(editable ? (f | Qt::ItemIsEditable) : (f & ~Qt::ItemIsEditable));
    item->setBackground(editable ? QBrush(Qt::white) : QBrush(QColor(220, 220, 220)));
}

// A button spanning both columns: it claims no width of its own, so the label column is sized
// by the labels alone and the values keep their room in a narrow panel.
class SpanningButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override { return {0, QPushButton::sizeHint().height()}; }
};

} // namespace

PW_DazivEzurWidget::PW_DazivEzurWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("PW_DazivEzurWidget"));
    setWindowTitle(QString::fromUtf8("标刻参数"));
    resize(250, 511);
    setMinimumWidth(60);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frame_0"));
    list = new QListWidget(frame);
    list->setObjectName(QStringLiteral("listWidget"));
    params = new QTableWidget(frame);
    params->setObjectName(QStringLiteral("paramWidget"));
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(list);
    inner->addWidget(params);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    // The pens in one left-to-right row of icons.
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(false);
    list->setMovement(QListView::Static);
    list->setIconSize(QSize(28, 28));
    list->setMaximumHeight(50);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->horizontalScrollBar()->setObjectName(QStringLiteral("listwidgethscrollbar"));
    list->setStyleSheet(QStringLiteral("QListWidget::item:hover, QListWidget::item:selected"
                                       " { background: blue; color: white; }"));
    DV_System* sys = DV_System::instance();
    // Each pen gets one icon item, with its index stored in UserRole, so list row n and pens[n]
    // refer to the same pen.
    for (int i = 0; i < DV_System::penCount(); ++i) {
        auto* item = new QListWidgetItem(list);
        item->setIcon(sys->penIcon(i));
        item->setData(Qt::UserRole, i);
    }

    buildTable();
    // The library must exist before the first showPen, which asks it whether the pen's name is
    // listed.
    library = new PW_DazivEzurParam(this, true);

    // If fewer sets are stored than there are pens, or the system is not initialised, the list is
    // padded with copies of a set built from DV_LaserParams::defaultValue and named "default".
    // This leaves pens with at least penCount entries.
    pens = sys->isInitialised() ? sys->defaultPenParams() : DV_PenParamsList();
    if (pens.size() < DV_System::penCount()) {
        DV_LaserParams def;
        for (int i = 0; i < DV_LaserParams::FieldCount; ++i)
            def.setValue(i, DV_LaserParams::defaultValue(i));
        def.param_name = QStringLiteral("default");
        while (pens.size() < DV_System::penCount())
            pens.append(def);
    }
    // list->item(0) requires penCount to be at least 1.
    list->setCurrentRow(0);
    list->item(0)->setSelected(true);
    showPen(0);

    // cellClicked records which cell the user chose, and cellChanged then updates the pen only for
    // that cell.
    connect(params, &QTableWidget::cellClicked, this, &PW_DazivEzurWidget::onItemClick);
    connect(params, &QTableWidget::cellChanged, this, &PW_DazivEzurWidget::paramChange);
    connect(list, &QListWidget::itemClicked, this, &PW_DazivEzurWidget::penItemChanged);
}

PW_DazivEzurWidget::~PW_DazivEzurWidget() = default;

void PW_DazivEzurWidget::buildTable() {
    params->setColumnCount(2);
    params->setRowCount(RowCount);
    params->setShowGrid(true);
    params->horizontalHeader()->hide();
    params->verticalHeader()->hide();
    params->verticalHeader()->setDefaultSectionSize(30);
    params->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    params->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    params->setFocusPolicy(Qt::NoFocus);
    // With edit triggers off, a cell opens for editing only through onItemClick, which checks the
    // cell's editable flag first.
    params->setEditTriggers(QAbstractItemView::NoEditTriggers);
    params->setStyleSheet(QStringLiteral("QTableWidget { color: rgb(8, 55, 114); }"
                                         " QTableWidget::item:hover, QTableWidget::item:selected"
                                         " { background: rgba(191, 219, 255, 1); color: rgb(8, 55, 114); }"));
    for (const PenRowSpec& s : penRows) {
        const QString label = tr(s.label);
        switch (s.kind) {
        case PenRowKind::Section: {
            auto* button = new SpanningButton(params);
            button->setObjectName(QStringLiteral("sectionButton%1").arg(s.row));
            auto* lay = new QHBoxLayout(button);
            lay->setContentsMargins(4, 0, 4, 0);
            auto* title = new QLabel(label, button);
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
            lay->addWidget(title);
            lay->addStretch();
            lay->addWidget(new QLabel(tr("More..."), button));
            params->setSpan(s.row, 0, 1, 2);
            params->setCellWidget(s.row, 0, button);
            // The laser and galvanometer headers have their own toggles; any other section row is
            // wired to toggleOtherSection.
            if (s.row == RowLaserSection)
                connect(button, &QPushButton::clicked, this, &PW_DazivEzurWidget::toggleLaserSection);
            else if (s.row == RowGalvoSection)
                connect(button, &QPushButton::clicked, this, &PW_DazivEzurWidget::toggleGalvoSection);
            else
                connect(button, &QPushButton::clicked, this, &PW_DazivEzurWidget::toggleOtherSection);
            break;
        }
        case PenRowKind::SubHeading: {
            auto* item = new QTableWidgetItem(label);
            item->setFlags(Qt::ItemIsEnabled);
            item->setBackground(QColor(216, 231, 252));
            params->setSpan(s.row, 0, 1, 2);
            params->setItem(s.row, 0, item);
            break;
        }
        case PenRowKind::Button: {
            auto* button = new SpanningButton(label, params);
            button->setObjectName(QStringLiteral("rowButton%1").arg(s.row));
            params->setSpan(s.row, 0, 1, 2);
            params->setCellWidget(s.row, 0, button);
            // The Apply button is connected straight to the updateContainerLaserparam signal, so a
            // click re-emits it without changing pens.
            if (s.row == RowApply)
                connect(button, &QPushButton::clicked, this, &PW_DazivEzurWidget::updateContainerLaserparam);
            else if (s.row == RowLibrary)
                connect(button, &QPushButton::clicked, this, &PW_DazivEzurWidget::slotDazivezurParamDlg);
            else if (s.row == RowApplyDefault)
                connect(button, &QPushButton::clicked, this,
                        &PW_DazivEzurWidget::slotModifyDefaultLaserParam);
            else
                connect(button, &QPushButton::clicked, this, &PW_DazivEzurWidget::resetToDefault);
            break;
        }
        case PenRowKind::Value:
        case PenRowKind::Fixed: {
            auto* labelItem = new QTableWidgetItem(label);
            labelItem->setFlags(Qt::ItemIsEnabled);
            params->setItem(s.row, 0, labelItem);
            // The pen cell starts at "-1" until showPen writes the index.
            auto* value = new QTableWidgetItem(s.row == RowPen ? QStringLiteral("-1") : QString());
            // Fixed values are read-only; Value cells keep the default item flags, which include
            // editable.
            if (s.kind == PenRowKind::Fixed)
                value->setFlags(Qt::ItemIsEnabled);
            params->setItem(s.row, 1, value);
            break;
        }
        }
        // Only Yes rows start visible, and the section buttons decide the rest later.
        params->setRowHidden(s.row, s.shown != PenShown::Yes);
    }
}

// ---- pens ----

void PW_DazivEzurWidget::setPenParamList(const DV_PenParamsList& l) {
    // A shorter list is ignored, so pens never drops below penCount entries.
    if (l.size() < DV_System::penCount())
        return;
    pens = l;
    showPen(currentPenIndex());
}

int PW_DazivEzurWidget::currentPenIndex() const {
    // While the icon row is hidden (single-pen mode), pen 0 is used whatever the list's current
    // row is.
    return list->isHidden() ? 0 : list->currentRow();
}

int PW_DazivEzurWidget::currentRow() const {
    return list->currentRow();
}

DV_LaserParams PW_DazivEzurWidget::currentPen() const {
    const int row = list->currentRow();
    // No selection (-1) or an index past the stored pens yields a default-constructed set.
    return row >= 0 && row < pens.size() ? pens.at(row) : DV_LaserParams();
}

void PW_DazivEzurWidget::applyLibraryParams(const DV_LaserParams& set) {
    const int n = currentPenIndex();
    if (n < 0 || n >= pens.size())
        return;
    // Replaces the whole set, redraws it, and signals the change, as if the user had edited it.
    pens[n] = set;
    showPen(n);
    emit updateContainerLaserparam();
}

void PW_DazivEzurWidget::showPen(int n) {
    if (n < 0 || n >= pens.size() || n >= DV_System::penCount())
        return;
    // Blocking keeps these writes away from paramChange, so they are neither checked nor copied
    // back into the pen.
    const QSignalBlocker block(params);
    const DV_LaserParams& p = pens.at(n);
    params->item(RowPen, 1)->setText(QString::number(n));
    for (const PenRowSpec& s : penRows) {
        if (s.kind != PenRowKind::Value)
            continue;
        params->item(s.row, 1)->setText(p.value(DV_LaserParams::indexOf(QString::fromLatin1(s.key))));
    }
    QTableWidgetItem* name = params->item(RowParamName, 1);
    // The pen's own name is shown only when the library lists it; otherwise the cell reads
    // "default".
    name->setText(library && library->contains(p.param_name) ? p.param_name : QStringLiteral("default"));
    name->setFlags(Qt::ItemIsEnabled);
}

DV_LaserParams PW_DazivEzurWidget::paramsFromTable() const {
    DV_LaserParams p;
    // Hidden rows are read too, so fields the user cannot see keep the values showPen last wrote
    // into them.
    for (const PenRowSpec& s : penRows)
        if (s.kind == PenRowKind::Value)
            p.setValue(DV_LaserParams::indexOf(QString::fromLatin1(s.key)), cellText(s.row));
    p.param_name = cellText(RowParamName);
    return p;
}

void PW_DazivEzurWidget::useSinglePen() {
    // Row 0 is selected before hiding, so currentRow and currentPenIndex both give 0 afterwards.
    list->setCurrentRow(0);
    list->hide();
}

void PW_DazivEzurWidget::hideLibraryRow() {
    params->setRowHidden(RowLibrary, true);
}

void PW_DazivEzurWidget::setPanelEnabled(bool on) {
    list->setEnabled(on);
    params->setEnabled(on);
}

void PW_DazivEzurWidget::penItemChanged(QListWidgetItem* item) {
    if (!item)
        return;
    // The pen cell is recreated if it is missing, with signals blocked so that setItem does not
    // reach paramChange.
    if (!params->item(RowPen, 1)) {
        auto* v = new QTableWidgetItem;
        v->setFlags(Qt::ItemIsEnabled);
        const QSignalBlocker block(params);
        params->setItem(RowPen, 1, v);
    }
    showPen(list->row(item));
}

void PW_DazivEzurWidget::onPenListItemChanged(int n) {
    if (n < 0 || n >= DV_System::penCount() || n >= list->count())
        return;
    // Re-selecting the current pen does nothing, so repeated calls with the same index do not
    // redraw the table.
    if (n == list->currentRow())
        return;
    list->setCurrentRow(n);
    list->item(n)->setSelected(true);
    showPen(n);
}

// ---- cells ----

QString PW_DazivEzurWidget::cellText(int row, const QString& fallback) const {
    const QTableWidgetItem* item = params->item(row, 1);
    // Reads column 1 only. The fallback is returned when the row has no item; for example,
    // getMarkTimesValue then gives "1".
    return item ? item->text() : fallback;
}

void PW_DazivEzurWidget::setCellBlocked(int row, const QString& text) {
    // Corrections made by checkValue go through here, so they do not re-enter paramChange.
    const QSignalBlocker block(params);
    if (QTableWidgetItem* item = params->item(row, 1))
        item->setText(text);
}

void PW_DazivEzurWidget::hint(const QString& left) {
    // Shows the text on the left side of the mouse widget, with an empty right side.
    DV_DialogFactory::instance()->getFactoryObject()->updateMouseWidget(left, QString());
}

void PW_DazivEzurWidget::onItemClick(int row, int collum) {
    if (collum != 1)
        return;
    // Stored as (row, 1) for paramChange to compare against. Only clicks in the value column are
    // recorded.
    lastClickedCell = DV_Vector(row, 1);
    if (QTableWidgetItem* item = params->item(row, 1))
        if (item->flags() & Qt::ItemIsEditable)
            params->editItem(item);
}

// The pattern is checked before the range. For example, a Mark Speed of "0" fails the pattern and
// becomes "1", while "25000" matches but exceeds 20000 and becomes "20000" with a hint.
void PW_DazivEzurWidget::checkValue(int row) {
    const PenRowSpec& s = penRows[row];
    if (s.kind != PenRowKind::Value)
        return;
    const QString text = cellText(row);
    if (!penPatternRe(s.pattern).match(text).hasMatch()) {
        hint(QString());
        setCellBlocked(row, penMismatchValue(row));
        return;
    }
    if (!s.checked)
        return;
    const double v = text.toDouble();
    const QString type = penLaserType();

    // Power is set to 100 when the text has more than three characters or the value is above 100.
    // It is also forced to 100 for types "1" and "2" when that group's pwmoutputenable is "0".
    if (row == RowPower) {
        if (text.size() > 3 || v > 100) {
            if (v > 100)
                hint(tr(exceededMax));
            setCellBlocked(row, QStringLiteral("100"));
        } else if ((type == "1" && penIni("co2config", "pwmoutputenable") == "0") ||
                   (type == "2" && penIni("yagconfig", "pwmoutputenable") == "0")) {
            // Without PWM output the power is always full.
            setCellBlocked(row, QStringLiteral("100"));
        }
        return;
    }
    // Frequency uses the active source's range with the row's tolerance of 0.000001. For example,
    // with the range 20 to 80, "85" becomes "80" and "10" becomes "20".
    if (row == RowFrequency) {
        double lo, hi;
        penFrequencyRange(lo, hi);
        if (v - hi > s.tolerance) {
            hint(tr(exceededMax));
            setCellBlocked(row, QString::number(hi, 'g', 6));
        } else if (lo - v > s.tolerance) {
            hint(tr(belowMin));
            setCellBlocked(row, QString::number(lo, 'g', 6));
        }
        return;
    }
    // For type "2" the limit comes from the frequency cell: int(1000 / f) - 1. For example, a
    // frequency of 20 gives 50 - 1 = 49, so a width of 60 becomes "49".
    if (row == RowPulseWidth && type == "2") {
        const int maxWidth = int(1000.0 / cellText(RowFrequency).toDouble()) - 1;
        if (v > maxWidth) {
            hint(tr(exceededMax));
            setCellBlocked(row, QString::number(maxWidth));
        } else if (v <= 0) {
            hint(tr(belowMin));
            setCellBlocked(row, QStringLiteral("1"));
        }
        return;
    }
    double hi = s.max;
    QString above = QString::fromLatin1(s.aboveValue ? s.aboveValue : "");
    // The maximum jump distance is capped by the mark_scope setting (default "100.0"), and its
    // replacement text has two decimals, for example "100.00".
    if (row == RowMaxJumpDistance) {
        hi = penIni("zazuziviz", "mark_scope", "100.0").toDouble();
        above = QString::number(hi, 'f', 2);
    }
    // Example for Mark StepDist: "2.5" exceeds 2 by more than the tolerance and becomes "2", while
    // "0.0005" is below 0.001 and becomes "0.001".
    if ((s.maxChars > 0 && text.size() > s.maxChars) || v - hi > s.tolerance) {
        hint(tr(exceededMax));
        setCellBlocked(row, above);
    } else if (s.belowValue && s.min - v > s.tolerance) {
        hint(tr(belowMin));
        setCellBlocked(row, QString::fromLatin1(s.belowValue));
    }
}

void PW_DazivEzurWidget::paramChange(int row, int column) {
    if (column == 0)
        return;
    // The pen-number and name cells are not checked. Every other value-column change is corrected
    // here, even one that goes on to leave the pen unchanged.
    if (row != RowPen && row != RowParamName)
        checkValue(row);

    int index = 0;
    // In single-pen mode the hidden list's row is ignored and pen 0 is updated; with no selection
    // nothing is stored.
    if (!list->isHidden()) {
        index = list->currentRow();
        if (index < 0)
            return;
    }
    // Only the cell the user clicked changes the pen; the panel's own writes do not.
    if (lastClickedCell.x != row || lastClickedCell.y != 1)
        return;
    if (index >= pens.size())
        return;
    // The whole pen is rebuilt from the table, including the name cell, not just the changed
    // field.
    pens[index] = paramsFromTable();
    emit updateContainerLaserparam();
}

void PW_DazivEzurWidget::checkLaserFrenqcy() {
    QTableWidgetItem* power = params->item(RowPower, 1);
    QTableWidgetItem* width = params->item(RowPulseWidth, 1);
    // Both cells are unlocked first, and each laser type then locks what it does not use.
    setCellEditable(power, true);
    setCellEditable(width, true);
    const QString type = penLaserType();
    // Types other than "0" to "2" keep 20 to 80 here.
    double lo = 20, hi = 80;
    if (type == "0") {
        penFrequencyRange(lo, hi);
        setCellEditable(width, penIni("fiberconfig", "enablemopa") == "1");
    } else if (type == "1") {
        setCellEditable(width, false);
        penFrequencyRange(lo, hi);
        if (penIni("co2config", "pwmoutputenable") == "0" && power)
            power->setText(QStringLiteral("100"));
    } else if (type == "2") {
        penFrequencyRange(lo, hi);
        const QString mode = penIni("yagconfig", "powercontrolmode");
        if (mode.toInt() == 0) {
            setCellEditable(width, false);
            setCellEditable(power, true);
        } else if (mode.toInt() == 1) {
            setCellEditable(power, false);
            setCellEditable(width, true);
        }
    }
    // These writes are edits like any other: they pass the cell check.
    if (QTableWidgetItem* f = params->item(RowFrequency, 1)) {
        const double v = f->text().toDouble();
        if (v - hi > 0.000001) {
            hint(tr(exceededMax));
            f->setText(QString::number(hi, 'g', 6));
        } else if (lo - v > 0.000001) {
            hint(tr(belowMin));
            f->setText(QString::number(lo, 'g', 6));
        }
    }
    if (QTableWidgetItem* label = params->item(RowPulseWidth, 0))
        label->setText(type == "2" ? tr("PulseWidth(us)") : tr("PulseWidth(ns)"));
    const bool pwmDuty = penIni("mnlconfig", "pulsepwmdrenable", "0") == "1";
    // The current row is shown only for type "3" with the duty ratio on, and is relabelled to PWM
    // DR. Otherwise it is hidden, whatever penRows says.
    if (type == "3" && pwmDuty) {
        params->item(RowCurrent, 0)->setText(tr("PWM DR(%)"));
        params->setRowHidden(RowCurrent, false);
    } else {
        params->item(RowCurrent, 0)->setText(tr("Current(A)"));
        params->setRowHidden(RowCurrent, true);
    }
    // With the PWM duty ratio on, the pulse-width label is locked for every source type.
    if (QTableWidgetItem* label = params->item(RowPulseWidth, 0)) {
        label->setFlags(Qt::ItemIsEnabled);
        label->setBackground(pwmDuty ? QBrush(QColor(220, 220, 220)) : QBrush(Qt::white));
    }
}

// ---- sections ----

void PW_DazivEzurWidget::toggleLaserSection() {
    // Shows both rows if either is hidden, and hides both otherwise, so a partly open section
    // opens fully on the next click.
    const bool show = params->isRowHidden(6) || params->isRowHidden(7);
    for (int r : {6, 7})
        params->setRowHidden(r, !show);
}

void PW_DazivEzurWidget::toggleGalvoSection() {
    // Only rows 14 and 19 decide the direction; the Never rows are forced hidden again on every
    // click.
    const bool show = params->isRowHidden(14) || params->isRowHidden(19);
    for (int r : {14, 17, 18, 19})
        params->setRowHidden(r, !show);
    for (int r : {13, 15, 16})
        params->setRowHidden(r, true);
}

void PW_DazivEzurWidget::toggleOtherSection() {
    // Rows 26 and 34 decide the direction; rows 22, 23, 25 and 35 stay hidden either way.
    const bool show = params->isRowHidden(26) || params->isRowHidden(34);
    for (int r : {24, 26, 27, 28, 29, 30, 31, 32, 33, 34})
        params->setRowHidden(r, !show);
    for (int r : {22, 23, 25, 35})
        params->setRowHidden(r, true);
}

// ---- buttons ----

void PW_DazivEzurWidget::slotDazivezurParamDlg() {
    // The dialog is created once in the constructor and reused, so it opens with the list it
    // already holds.
    NQ_DialogRunner::run(library);
}

void PW_DazivEzurWidget::slotModifyDefaultLaserParam() {
    QMessageBox box(QMessageBox::Information, QString(),
                    tr("Are you sure apply current param to default param?"), QMessageBox::NoButton, this);
    box.addButton(tr("Confirm"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    // Cancel is the default button, and only the Confirm path continues.
    NQ_DialogRunner::run(&box);
    if (box.clickedButton() == cancel)
        return;
    const int row = list->currentRow();
    if (row < 0 || row >= pens.size() || !DV_System::instance()->isInitialised())
        return;
    // Stores the pen as the library set "default", which resetToDefault reads back.
    DV_System::instance()->saveLaserParams(QStringLiteral("default"), pens.at(row));
}

void PW_DazivEzurWidget::resetToDefault() {
    const int row = list->currentRow();
    if (row < 0 || row >= pens.size() || !DV_System::instance()->isInitialised())
        return;
    // The stored default replaces the whole pen, and the change is then redrawn and signalled.
    pens[row] = DV_System::instance()->loadLaserParams(QStringLiteral("default"));
    showPen(row);
    emit updateContainerLaserparam();
}

// ---- getters ----

QString PW_DazivEzurWidget::getLaserPowerValue() const {
    // Each getter returns the raw text of the shown value cell, not a field of pens. The row
    // numbers match penRows.
    return cellText(2);
}
QString PW_DazivEzurWidget::getLaserFrequencyValue() const {
    return cellText(3);
}
QString PW_DazivEzurWidget::getLaserPulseWidthValue() const {
    return cellText(5);
}
QString PW_DazivEzurWidget::getOpenLightDelayValue() const {
    return cellText(6);
}
QString PW_DazivEzurWidget::getCloseLightDelayValue() const {
    return cellText(7);
}
QString PW_DazivEzurWidget::getLaserSpeedValue() const {
    return cellText(9);
}
QString PW_DazivEzurWidget::getLaserOverDelayValue() const {
    return cellText(10);
}
QString PW_DazivEzurWidget::getKneePointDelayValue() const {
    return cellText(11);
}
QString PW_DazivEzurWidget::getLaserStepDistanceValue() const {
    return cellText(12);
}
QString PW_DazivEzurWidget::getJumpSpeedValue() const {
    return cellText(14);
}
QString PW_DazivEzurWidget::getMinJumpDelayValue() const {
    return cellText(17);
}
QString PW_DazivEzurWidget::getMaxJumpDelayValue() const {
    return cellText(18);
}
QString PW_DazivEzurWidget::getMaxJumpDistanceValue() const {
    return cellText(19);
}
QString PW_DazivEzurWidget::getMarkTimesValue() const {
    return cellText(21, QStringLiteral("1"));
}

void PW_DazivEzurWidget::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // closed is emitted after the base handler, on every close event this widget receives.
    emit closed();
}
