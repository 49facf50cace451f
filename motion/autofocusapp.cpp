#include "motion/autofocusapp.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

namespace {
const char* const kGroup = "autofocus";

double readDouble(const char* key, double def) {
    bool ok = false;
    const double v = DV_System::instance()->getLaserParam(kGroup, key, def).toDouble(&ok);
    return ok && std::isfinite(v) ? v : def;
}

int readInt(const char* key, int def) {
    bool ok = false;
    const int v = DV_System::instance()->getLaserParam(kGroup, key, def).toInt(&ok);
    return ok ? v : def;
}
}  // namespace

AF_Settings AF_Settings::load() {
    AF_Settings s;
    s.port = DV_System::instance()->getLaserParam(kGroup, "port", s.port);
    s.baudRate = readInt("baud", s.baudRate);
    s.target = readDouble("target", s.target);
    s.tolerance = readDouble("tolerance", s.tolerance);
    s.maxSteps = readInt("maxsteps", s.maxSteps);
    s.intervalMs = readInt("interval", s.intervalMs);
    // A tolerance of zero or less could never be met and the run would only time out.
    if (s.tolerance <= 0.0) s.tolerance = 0.05;
    if (s.maxSteps < 1) s.maxSteps = 1;
    if (s.intervalMs < 0) s.intervalMs = 0;
    if (s.baudRate <= 0) s.baudRate = 115200;
    return s;
}

void AF_Settings::save() const {
    DV_System* sys = DV_System::instance();
    sys->setLaserParam(kGroup, "port", port);
    sys->setLaserParam(kGroup, "baud", QString::number(baudRate));
    sys->setLaserParam(kGroup, "target", QString::number(target));
    sys->setLaserParam(kGroup, "tolerance", QString::number(tolerance));
    sys->setLaserParam(kGroup, "maxsteps", QString::number(maxSteps));
    sys->setLaserParam(kGroup, "interval", QString::number(intervalMs));
}

autofocusapp::autofocusapp(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_channel(new AF_SerialChannel), m_timer(new QTimer(this)) {
    if (name) setObjectName(QString::fromLatin1(name));
    setWindowTitle(tr("autofocus"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &autofocusapp::step);

    m_port = new QLineEdit(this);
    m_baud = new QSpinBox(this);
    m_baud->setRange(1200, 4000000);
    m_target = new QDoubleSpinBox(this);
    m_target->setRange(-100.0, 100.0);
    m_target->setDecimals(3);
    m_tolerance = new QDoubleSpinBox(this);
    m_tolerance->setRange(0.001, 10.0);
    m_tolerance->setDecimals(3);
    m_distance = new QLabel(QStringLiteral("-"), this);
    m_status = new QLabel(this);

    auto* form = new QFormLayout;
    form->addRow(tr("Serial port"), m_port);
    form->addRow(tr("Baud rate"), m_baud);
    form->addRow(tr("Target distance (mm)"), m_target);
    form->addRow(tr("Tolerance (mm)"), m_tolerance);
    form->addRow(tr("Measured distance (mm)"), m_distance);

    auto* startButton = new QPushButton(tr("Start"), this);
    auto* stopButton = new QPushButton(tr("Stop"), this);
    connect(startButton, &QPushButton::clicked, this, [this] {
        applyFields();
        start(0);
    });
    connect(stopButton, &QPushButton::clicked, this, &autofocusapp::stop);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(startButton);
    row->addWidget(stopButton);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

autofocusapp::~autofocusapp() { stop(); }

void autofocusapp::setChannel(std::unique_ptr<AF_Channel> channel) {
    stop();
    if (channel) m_channel = std::move(channel);
}

void autofocusapp::showSettings() {
    m_port->setText(m_settings.port);
    m_baud->setValue(m_settings.baudRate);
    m_target->setValue(m_settings.target);
    m_tolerance->setValue(m_settings.tolerance);
}

void autofocusapp::applyFields() {
    m_settings.port = m_port->text().trimmed();
    m_settings.baudRate = m_baud->value();
    m_settings.target = m_target->value();
    m_settings.tolerance = m_tolerance->value();
    m_settings.save();
}

void autofocusapp::start(int mode) {
    stop();
    if (!m_channel) return;
    m_settings = AF_Settings::load();
    showSettings();
    if (mode != 0) return;

    QString failure;
    QString answer;
    if (!m_channel->open(m_settings.port, m_settings.baudRate)) {
        failure = QStringLiteral("serial port open failed!");
    } else if (!m_channel->identify(&answer)) {
        failure = QStringLiteral("device link failed!");
    } else if (!AF_Channel::isAutofocusAnswer(answer)) {
        failure = QStringLiteral("serial port isnot autofocus!");
    }
    if (!failure.isEmpty()) {
        m_channel->close();
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "autofocusapp::start: %s",
                                    failure.toLatin1().constData());
        m_status->setText(failure);
        showWarning(failure);
        runModal();
        return;
    }
    m_steps = 0;
    m_status->setText(tr("Focusing..."));
    m_timer->start(0);
}

void autofocusapp::stop() {
    if (m_timer) m_timer->stop();
    if (m_channel && m_channel->isOpen()) m_channel->close();
}

bool autofocusapp::isRunning() const { return m_timer->isActive(); }

QString autofocusapp::statusText() const { return m_status->text(); }

void autofocusapp::fail(const QString& reason) {
    stop();
    m_status->setText(reason);
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "autofocusapp::step: %s",
                                reason.toLatin1().constData());
    emit focusFailed(reason);
}

void autofocusapp::step() {
    double distance = 0.0;
    if (!m_channel->measure(&distance) || !std::isfinite(distance)) {
        fail(tr("device link failed!"));
        return;
    }
    m_distance->setText(QString::number(distance, 'f', 3));
    const double error = m_settings.target - distance;
    if (std::fabs(error) <= m_settings.tolerance) {
        stop();
        m_status->setText(tr("Focus reached"));
        emit focusFinished();
        return;
    }
    if (++m_steps > m_settings.maxSteps) {
        fail(tr("focus not reached"));
        return;
    }
    if (!m_channel->move(error)) {
        fail(tr("device link failed!"));
        return;
    }
    m_timer->start(m_settings.intervalMs);
}

void autofocusapp::showWarning(const QString& text) {
    QMessageBox::warning(this, QStringLiteral("autofocus"), text);
}

int autofocusapp::runModal() { return exec(); }
