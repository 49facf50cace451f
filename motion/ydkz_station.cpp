#include "motion/ydkz_station.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

namespace {
const char* const kStationGroup = "station";

bool isIPv4(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return false;
    for (int i = 1; i <= 4; ++i)
        if (m.captured(i).toInt() > 255) return false;
    return true;
}
}  // namespace

YD_StationSettings YD_StationSettings::load() {
    DV_System* sys = DV_System::instance();
    YD_StationSettings s;
    bool ok = false;
    int v = sys->getLaserParam(kStationGroup, "cardtype", s.cardType).toInt(&ok);
    if (ok && v >= NoCard && v <= MotionController) s.cardType = v;
    s.address = sys->getLaserParam(kStationGroup, "address", s.address);
    v = sys->getLaserParam(kStationGroup, "axiscount", s.axisCount).toInt(&ok);
    if (ok && v >= 0 && v <= maxAxes) s.axisCount = v;
    for (int i = 0; i < maxAxes; ++i) {
        const double p =
            sys->getLaserParam(kStationGroup, QString("pulse%1").arg(i), s.pulsesPerUnit[i]).toDouble(&ok);
        if (ok && std::isfinite(p) && p > 0.0) s.pulsesPerUnit[i] = p;
    }
    return s;
}

void YD_StationSettings::save() const {
    DV_System* sys = DV_System::instance();
    sys->setLaserParam(kStationGroup, "cardtype", QString::number(cardType));
    sys->setLaserParam(kStationGroup, "address", address);
    sys->setLaserParam(kStationGroup, "axiscount", QString::number(axisCount));
    for (int i = 0; i < maxAxes && i < pulsesPerUnit.size(); ++i)
        sys->setLaserParam(kStationGroup, QString("pulse%1").arg(i), QString::number(pulsesPerUnit[i]));
    if (!sys->sync())
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "YD_StationSettings::save: machine ini not written");
}

QString YD_StationSettings::validate() const {
    if (cardType < NoCard || cardType > MotionController) return QObject::tr("Unknown card type");
    if (axisCount < 0 || axisCount > maxAxes) return QObject::tr("Axis count out of range");
    if (cardType == MotionController) {
        if (!isIPv4(address.trimmed())) return QObject::tr("Invalid controller address");
    }
    for (int i = 0; i < axisCount; ++i) {
        if (i >= pulsesPerUnit.size() || !std::isfinite(pulsesPerUnit[i]) ||
            pulsesPerUnit[i] <= 0.0)
            return QObject::tr("Pulses per unit of axis %1 must be above 0").arg(i + 1);
    }
    return QString();
}

ydkz_station::ydkz_station(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    if (name) setObjectName(QString::fromLatin1(name));
    setWindowTitle(tr("CardConfig"));

    m_cardType = new QComboBox(this);
    m_cardType->addItems({tr("None"), tr("Laser board axes"), tr("Motion controller")});
    m_address = new QLineEdit(this);
    m_axisCount = new QSpinBox(this);
    m_axisCount->setRange(0, YD_StationSettings::maxAxes);
    m_axes = new QTableWidget(YD_StationSettings::maxAxes, 1, this);
    m_axes->setHorizontalHeaderLabels({tr("Pulses per unit")});
    m_axes->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < YD_StationSettings::maxAxes; ++i) {
        auto* spin = new QDoubleSpinBox(m_axes);
        spin->setRange(0.0, 1e9);
        spin->setDecimals(4);
        m_axes->setCellWidget(i, 0, spin);
    }

    auto* form = new QFormLayout;
    form->addRow(tr("Card type"), m_cardType);
    form->addRow(tr("Controller address"), m_address);
    form->addRow(tr("Axes"), m_axisCount);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ydkz_station::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_axes);
    layout->addWidget(buttons);

    connect(m_cardType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { updateAxisRows(); });
    connect(m_axisCount, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateAxisRows(); });
    setValues(YD_StationSettings::load());
}

YD_StationSettings ydkz_station::values() const {
    YD_StationSettings s;
    s.cardType = m_cardType->currentIndex();
    s.address = m_address->text().trimmed();
    s.axisCount = m_axisCount->value();
    for (int i = 0; i < YD_StationSettings::maxAxes; ++i)
        s.pulsesPerUnit[i] = static_cast<QDoubleSpinBox*>(m_axes->cellWidget(i, 0))->value();
    return s;
}

void ydkz_station::setValues(const YD_StationSettings& s) {
    m_cardType->setCurrentIndex(s.cardType);
    m_address->setText(s.address);
    m_axisCount->setValue(s.axisCount);
    for (int i = 0; i < YD_StationSettings::maxAxes && i < s.pulsesPerUnit.size(); ++i)
        static_cast<QDoubleSpinBox*>(m_axes->cellWidget(i, 0))->setValue(s.pulsesPerUnit[i]);
    updateAxisRows();
}

void ydkz_station::updateAxisRows() {
    m_address->setEnabled(m_cardType->currentIndex() == YD_StationSettings::MotionController);
    for (int i = 0; i < YD_StationSettings::maxAxes; ++i)
        m_axes->setRowHidden(i, i >= m_axisCount->value());
}

void ydkz_station::accept() {
    // A dialog opened read-only (user level too low) never writes.
    if (!isEnabled()) {
        reject();
        return;
    }
    const YD_StationSettings s = values();
    const QString problem = s.validate();
    if (!problem.isEmpty()) {
        showWarning(problem);
        return;
    }
    s.save();
    emit stationChanged();
    QDialog::accept();
}

void ydkz_station::showWarning(const QString& text) {
    QMessageBox::warning(this, windowTitle(), text);
}
