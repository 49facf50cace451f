/*
 * Loads, edits, checks and stores the motion stations and axis records held by MSTParamPr.
 * YD_StationSettings is a plain copy of those records: load pulls them after rereading the ini,
 * validate decides whether they may be stored, and save pushes every record back and writes the
 * ini. The dialog builds one row of widgets per station and per axis in setValues. values reads
 * those widgets back on top of the copy the dialog was shown, and accept stores only values that
 * pass validate and then emits stationChanged.
 */
#include "motion/ydkz_station.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// setValue clamps to this range, so a stored value outside lo..hi shows as the nearest end, and
// values() then reads back that clamped number.
QSpinBox* ysSpin(QWidget* parent, int lo, int hi) {
    auto* s = new QSpinBox(parent);
    s->setRange(lo, hi);
    return s;
}

} // namespace

YD_StationSettings YD_StationSettings::load() {
    MSTParamPr& pr = MSTParamPr::instance();
    // load rereads the ini, so in-memory changes that were not saved are replaced before the copy
    // is taken.
    pr.load();
    YD_StationSettings s;
    s.stations = pr.stations();
    for (int i = 0; i < pr.axisCount(); ++i)
        s.axes.append(pr.axisParam(i));
    s.currentAxis = pr.currentAxis();
    return s;
}

void YD_StationSettings::save() const {
    MSTParamPr& pr = MSTParamPr::instance();
    pr.setStations(stations);
    // Every record goes into the manager before save runs, so the ini is written once with the
    // whole set.
    for (int i = 0; i < axes.size(); ++i)
        pr.setAxisParam(i, axes[i]);
    pr.setCurrentAxis(currentAxis);
    pr.save();
}

QString YD_StationSettings::validate() const {
    if (stations.isEmpty())
        return QObject::tr("At least one station is needed");
    // The listed station numbers serve two checks: rejecting duplicates and making sure each axis
    // names a listed station.
    QSet<int> numbers;
    for (const MSTStation& s : stations) {
        // The station spin boxes allow up to 99, so this check is what keeps numbers above 63 from
        // being stored.
        if (s.number >= 64)
            return QObject::tr("Station numbers run from 0 to 63");
        if (numbers.contains(s.number))
            return QObject::tr("Station %1 is listed twice").arg(s.number);
        numbers.insert(s.number);
    }
    if (axes.size() < MSTParamPr::minimumAxes)
        return QObject::tr("At least %1 axes are needed").arg(MSTParamPr::minimumAxes);
    for (int i = 0; i < axes.size(); ++i) {
        const MSTAxisParam& a = axes[i];
        if (!numbers.contains(a.station))
            return QObject::tr("Axis %1 is on a station that is not listed").arg(i);
        // pulseUnit only matters for an axis with its own unit, because with unitType 0
        // pulseFactor uses 1000. Example: an axis with its own unit and 0 pulses per unit is
        // rejected, while the same axis without its own unit passes.
        if (a.unitType != 0 && !(std::isfinite(a.pulseUnit) && a.pulseUnit > 0.0))
            return QObject::tr("Pulses per unit of axis %1 must be above 0").arg(i);
    }
    // m_current accepts 0..63, so with five axes a current axis of 7 is refused here.
    if (currentAxis < 0 || currentAxis >= axes.size())
        return QObject::tr("The current axis must be one of the axes");
    return QString();
}

ydkz_station::ydkz_station(QWidget* parent, const char* name, Qt::WindowFlags flags) : QDialog(parent, flags) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    setWindowTitle(tr("CardConfig"));
    // Columns 0 and 1 get spin boxes in setValues, and values() reads them back assuming exactly
    // those widgets sit in those cells.
    m_stations = new QTableWidget(0, 2, this);
    m_stations->setObjectName(QStringLiteral("stations"));
    m_stations->setHorizontalHeaderLabels({tr("Station"), tr("Type")});
    m_stations->horizontalHeader()->setStretchLastSection(true);
    m_axes = new QTableWidget(0, 5, this);
    m_axes->setObjectName(QStringLiteral("axes"));
    m_axes->setHorizontalHeaderLabels(
        {tr("Station"), tr("Axis"), tr("Own unit"), tr("Pulses per unit"), tr("Hardware homing")});
    m_axes->horizontalHeader()->setStretchLastSection(true);
    m_current = ysSpin(this, 0, 63);
    m_current->setObjectName(QStringLiteral("currentAxis"));

    auto* form = new QFormLayout;
    form->addRow(tr("Current axis"), m_current);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ydkz_station::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Stations"), this));
    layout->addWidget(m_stations);
    layout->addWidget(new QLabel(tr("Axes"), this));
    layout->addWidget(m_axes);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The constructor ends by loading, so a new dialog always opens on the stored records.
    setValues(YD_StationSettings::load());
}

void ydkz_station::setValues(const YD_StationSettings& s) {
    m_shown = s;
    // Rows past the new count are dropped. Each kept row receives new widgets below, which replace
    // the earlier cell widgets.
    m_stations->setRowCount(s.stations.size());
    for (int i = 0; i < s.stations.size(); ++i) {
        QSpinBox* number = ysSpin(m_stations, 0, 99);
        number->setValue(s.stations[i].number);
        QSpinBox* type = ysSpin(m_stations, 0, 99);
        type->setValue(s.stations[i].type);
        m_stations->setCellWidget(i, 0, number);
        m_stations->setCellWidget(i, 1, type);
    }
    m_axes->setRowCount(s.axes.size());
    for (int i = 0; i < s.axes.size(); ++i) {
        const MSTAxisParam& a = s.axes[i];
        QSpinBox* station = ysSpin(m_axes, 0, 99);
        station->setValue(a.station);
        QSpinBox* axis = ysSpin(m_axes, 0, 65535);
        axis->setValue(a.axiss);
        auto* own = new QCheckBox(m_axes);
        // The check box holds only whether unitType is nonzero, and values() writes it back as 1
        // or 0, so a stored type of 2 comes back as 1.
        own->setChecked(a.unitType != 0);
        auto* pulses = new QDoubleSpinBox(m_axes);
        // The range allows 0, which validate rejects only for axes with their own unit. Four
        // decimals keep fractional pulse counts.
        pulses->setRange(0.0, 1e9);
        pulses->setDecimals(4);
        pulses->setValue(a.pulseUnit);
        auto* hard = new QCheckBox(m_axes);
        hard->setChecked(a.zeroHard);
        m_axes->setCellWidget(i, 0, station);
        m_axes->setCellWidget(i, 1, axis);
        m_axes->setCellWidget(i, 2, own);
        m_axes->setCellWidget(i, 3, pulses);
        m_axes->setCellWidget(i, 4, hard);
    }
    m_current->setValue(s.currentAxis);
}

YD_StationSettings ydkz_station::values() const {
    // Starting from the shown copy keeps every field without a widget (speeds, homing, limits,
    // servo) as it was loaded; only the cells read below overwrite fields.
    YD_StationSettings s = m_shown;
    for (int i = 0; i < s.stations.size(); ++i) {
        // The static_cast relies on setValues having put a QSpinBox in columns 0 and 1 of each
        // row. The row counts match because s has the sizes of m_shown.
        s.stations[i].number = quint16(static_cast<QSpinBox*>(m_stations->cellWidget(i, 0))->value());
        s.stations[i].type = qint16(static_cast<QSpinBox*>(m_stations->cellWidget(i, 1))->value());
    }
    for (int i = 0; i < s.axes.size(); ++i) {
        MSTAxisParam& a = s.axes[i];
        a.station = static_cast<QSpinBox*>(m_axes->cellWidget(i, 0))->value();
        a.axiss = quint16(static_cast<QSpinBox*>(m_axes->cellWidget(i, 1))->value());
        a.unitType = static_cast<QCheckBox*>(m_axes->cellWidget(i, 2))->isChecked() ? 1 : 0;
        a.pulseUnit = static_cast<QDoubleSpinBox*>(m_axes->cellWidget(i, 3))->value();
        a.zeroHard = static_cast<QCheckBox*>(m_axes->cellWidget(i, 4))->isChecked();
    }
    s.currentAxis = m_current->value();
    return s;
}

void ydkz_station::accept() {
    // A dialog opened read-only (user level too low) never writes.
    if (!isEnabled()) {
        reject();
        return;
    }
    const YD_StationSettings s = values();
    const QString problem = s.validate();
    // When validation fails the dialog stays open with the user's edits, so they can be corrected
    // and accepted again.
    if (!problem.isEmpty()) {
        showWarning(problem);
        return;
    }
    // Saving comes before the signal, so listeners that read MSTParamPr already see the new
    // values.
    s.save();
    emit stationChanged();
    QDialog::accept();
}

void ydkz_station::showWarning(const QString& text) {
    QMessageBox::warning(this, windowTitle(), text);
}
