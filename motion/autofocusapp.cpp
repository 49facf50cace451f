/*
 * Runs the autofocus loop: start loads the settings, then opens and checks the channel, after
 * which a repeating poll timer calls step. step asks the channel for a reading, and heights reach
 * setMeasure either directly from request or later through the height handler. setMeasure compares
 * each height with the target and stops on success. Otherwise it moves the axis by the error and
 * starts a single-shot settle timer, during which heights and polls are ignored. m_silence
 * restarts on every height during a run, and step fails the run once it grows too long. stop is
 * the common exit for success, failure, restart and destruction.
 */
#include "motion/autofocusapp.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"

// Only the AutoFocusSettings part is filled from the store; AF_Settings adds no fields of its own.
AF_Settings AF_Settings::load() {
    AF_Settings s;
    static_cast<AutoFocusSettings&>(s) = MSTSettingsIO::readAutoFocus();
    return s;
}

void AF_Settings::save() const { MSTSettingsIO::writeAutoFocus(*this); }

autofocusapp::autofocusapp(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_timer(new QTimer(this)), m_settleTimer(new QTimer(this)) {
    setModal(modal);
    setWindowTitle(tr("autofocus"));
    connect(m_timer, &QTimer::timeout, this, &autofocusapp::step);
    m_settleTimer->setSingleShot(true);
    // The default channel holds sensor kind 0 until start applies the stored kind. setChannel runs
    // before the widgets exist, and its stop touches only the channel and the timers.
    setChannel(std::make_unique<AF_SensorChannel>());

    m_device = new QComboBox(this);
    m_device->addItems({QStringLiteral("L200"), QStringLiteral("CD22"), QStringLiteral("HG12"),
                        QStringLiteral("HG14")});
    m_port = new QLineEdit(this);
    m_port->setPlaceholderText(tr("port of the serial channel"));
    m_target = new QDoubleSpinBox(this);
    m_target->setRange(-1000.0, 1000.0);
    m_target->setDecimals(3);
    m_tolerance = new QDoubleSpinBox(this);
    m_tolerance->setRange(0.001, 10.0);
    m_tolerance->setDecimals(3);
    m_distance = new QLabel(QStringLiteral("-"), this);
    m_status = new QLabel(this);

    auto* form = new QFormLayout;
    form->addRow(tr("Sensor"), m_device);
    form->addRow(tr("Serial port"), m_port);
    form->addRow(tr("Target height (mm)"), m_target);
    form->addRow(tr("Tolerance (mm)"), m_tolerance);
    form->addRow(tr("Measured height (mm)"), m_distance);

    auto* startButton = new QPushButton(tr("Start"), this);
    auto* stopButton = new QPushButton(tr("Stop"), this);
    // The form is stored first so that the reload inside start reads the edited values back.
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

autofocusapp::~autofocusapp() {
    stop();
    // The handler lambda captures this; clearing it means the channel cannot deliver heights into
    // the dialog after this point.
    if (m_channel) m_channel->setHeightHandler(nullptr);
}

// A null channel is ignored. The old channel's run ends and it is closed before it is replaced,
// and the new one receives the current axis driver, so setChannel and setAxisDriver may come in
// either order.
void autofocusapp::setChannel(std::unique_ptr<AF_Channel> channel) {
    if (!channel) return;
    stop();
    m_channel = std::move(channel);
    m_channel->setAxisDriver(m_axisDriver);
    m_channel->setHeightHandler([this](double h) { setMeasure(h); });
}

void autofocusapp::setAxisDriver(std::function<bool(double)> driver) {
    m_axisDriver = std::move(driver);
    if (m_channel) m_channel->setAxisDriver(m_axisDriver);
}

void autofocusapp::showSettings() {
    m_device->setCurrentIndex(m_settings.device);
    m_port->setText(m_settings.port);
    m_target->setValue(m_settings.target);
    m_tolerance->setValue(m_settings.tolerance);
}

void autofocusapp::applyFields() {
    m_settings = AF_Settings::load();  // keys without a field keep their stored values
    m_settings.device = m_device->currentIndex();
    m_settings.port = m_port->text().trimmed();
    m_settings.target = m_target->value();
    m_settings.tolerance = m_tolerance->value();
    m_settings.save();
}

void autofocusapp::open() { start(0); }

// stop runs first so two runs never overlap; settings are reloaded and shown for every mode, but a
// nonzero mode returns before the channel is touched.
void autofocusapp::start(int mode) {
    stop();
    m_settings = AF_Settings::load();
    showSettings();
    if (mode != 0 || !m_channel) return;

    // The checks run in order (open, linkReady, identify, acceptsIdentity), and the first failure
    // refuses without trying the later ones.
    m_channel->applySettings(m_settings);
    QString answer;
    if (!m_channel->open(m_settings.port, m_settings.baudRate)) {
        refuse(QStringLiteral("serial port open failed!"));
    } else if (!m_channel->linkReady()) {
        refuse(QStringLiteral("serial port isnot autofocus!"));
    } else if (!m_channel->identify(&answer)) {
        refuse(QStringLiteral("device link failed!"));
    } else if (!m_channel->acceptsIdentity(answer)) {
        refuse(QStringLiteral("serial port isnot autofocus!"));
    } else {
        m_measuring = true;
        m_channel->beginRun();
        m_steps = 0;
        m_silence.start();
        m_status->setText(tr("Focusing..."));
        // Sensor kind 0 polls every 50 ms whatever intervalMs is set to. The zero-delay shot makes
        // the first poll happen once control returns to the event loop, instead of after a full
        // interval.
        m_timer->start(m_channel->pollInterval(m_settings.intervalMs));
        QTimer::singleShot(0, this, &autofocusapp::step);
    }
}

// On failure the dialog is shown through exec, so open() blocks until the user closes the window.
void autofocusapp::refuse(const QString& reason) {
    m_channel->close();
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "autofocusapp::open: %s", qPrintable(reason));
    m_status->setText(reason);
    showWarning(reason);
    runModal();
}

void autofocusapp::stop() {
    // Clearing m_measuring first means any height arriving during the close is only displayed.
    m_measuring = false;
    if (m_channel) m_channel->endRun();
    if (m_timer) m_timer->stop();
    if (m_settleTimer) m_settleTimer->stop();
    if (m_channel && m_channel->isOpen()) m_channel->close();
}

QString autofocusapp::statusText() const { return m_status->text(); }

void autofocusapp::fail(const QString& reason) {
    stop();
    m_status->setText(reason);
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "autofocusapp: %s", qPrintable(reason));
    emit focusFailed(reason);
}

// Example: kind 2 polls every 3000 ms, so with intervalMs 500 the limit is max(3000, 9000) + 500 =
// 9500 ms; kind 0 gives 3000 + 500 = 3500 ms. The limit always exceeds the settle time by at least
// 3000 ms.
void autofocusapp::step() {
    if (!m_measuring) return;
    // A sensor that stops sending frames must not leave the run waiting for ever.
    const int poll = m_channel->pollInterval(m_settings.intervalMs);
    if (m_silence.elapsed() > std::max(3000, 3 * poll) + m_settings.intervalMs) {
        fail(QStringLiteral("device link failed!"));
        return;
    }
    if (m_settleTimer->isActive()) return;
    double height = 0.0;
    switch (m_channel->request(&height)) {
    case AF_Channel::Reading::Value:
        setMeasure(height);
        break;
    case AF_Channel::Reading::Pending:
        break;
    case AF_Channel::Reading::Failed:
        fail(QStringLiteral("device link failed!"));
        break;
    }
}

void autofocusapp::setMeasure(double height) {
    // A non-finite height is dropped entirely, including from the display.
    if (!std::isfinite(height)) return;
    m_lastHeight = height;
    m_distance->setText(QString::number(height, 'f', 3));
    if (!m_measuring) return;
    m_silence.start();
    // Heights taken while the axis still moves would trigger a second move for the same gap.
    if (m_settleTimer->isActive()) return;

    // Example: target 5.000, tolerance 0.010. A height of 4.992 gives an error of 0.008 and the
    // run finishes; 4.900 gives 0.100, and the axis moves by +0.100.
    const double error = m_settings.target - height;
    if (std::fabs(error) <= m_settings.tolerance) {
        stop();
        m_status->setText(tr("Focus reached"));
        emit focusFinished();
        return;
    }
    // m_steps counts moves, so with maxSteps 3 the fourth height still out of range fails before
    // any move: at most maxSteps moves are made.
    if (++m_steps > m_settings.maxSteps) {
        fail(tr("focus not reached"));
        return;
    }
    if (!m_channel->canMove()) {
        fail(tr("focus axis is not available"));
        return;
    }
    if (!m_channel->move(error)) {
        fail(QStringLiteral("device link failed!"));
        return;
    }
    // While this single-shot timer runs, heights are ignored and step sends no polls.
    m_settleTimer->start(m_settings.intervalMs);
}

void autofocusapp::showWarning(const QString& text) {
    QMessageBox::warning(this, QStringLiteral("autofocus"), text);
}

// Reached from refuse, so tests can replace the modal run.
int autofocusapp::runModal() { return exec(); }
