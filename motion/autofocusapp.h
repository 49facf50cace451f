#pragma once
// The autofocus window: loads the autofocus settings, opens the sensor on its serial
// channel and moves the focus axis until the measured distance is within tolerance.
// The window itself is shown only when the device cannot be reached.

#include <QDialog>

#include <memory>

#include "motion/af_channel.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;

// Settings of group "autofocus" of the machine ini.
struct AF_Settings {
    QString port = QStringLiteral("ttyUSB0");
    int baudRate = 115200;
    double target = 0.0;     // wanted distance, millimetres
    double tolerance = 0.05; // accepted deviation, millimetres
    int maxSteps = 20;       // measure-and-move rounds before the run gives up
    int intervalMs = 100;    // pause between rounds, lets the axis settle

    static AF_Settings load();
    void save() const;
};

class autofocusapp : public QDialog {
    Q_OBJECT
public:
    explicit autofocusapp(QWidget* parent = nullptr, const char* name = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());
    ~autofocusapp() override;

    // Replaces the serial channel (simulators, other transports). Takes ownership.
    void setChannel(std::unique_ptr<AF_Channel> channel);
    AF_Channel* channel() const { return m_channel.get(); }

    // mode 0 loads the settings, opens the device and starts a measuring run; any other
    // mode only loads the settings into the window.
    void start(int mode);
    void stop();
    bool isRunning() const;
    const AF_Settings& settings() const { return m_settings; }
    QString statusText() const;

signals:
    // The run has brought the focus into range.
    void focusFinished();
    // The run ended without reaching the range (device silent or too many rounds).
    void focusFailed(const QString& reason);

protected:
    // Seams for the window layer and the tests: how a failure is shown and the window run.
    virtual void showWarning(const QString& text);
    virtual int runModal();

private slots:
    void step();
    void applyFields();

private:
    void showSettings();
    void fail(const QString& reason);

    std::unique_ptr<AF_Channel> m_channel;
    AF_Settings m_settings;
    QTimer* m_timer = nullptr;
    int m_steps = 0;
    QLineEdit* m_port = nullptr;
    QSpinBox* m_baud = nullptr;
    QDoubleSpinBox* m_target = nullptr;
    QDoubleSpinBox* m_tolerance = nullptr;
    QLabel* m_distance = nullptr;
    QLabel* m_status = nullptr;
};
