#pragma once
// The autofocus window: loads the autofocus settings, opens the focus-height sensor on the
// default serial channel and moves the focus axis until the measured height is within
// tolerance. The window itself is shown only when the device cannot be reached.

#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <memory>

#include "comm/mst_settingsio.h"
#include "motion/af_channel.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QTimer;

// Group "AutoFocus" of the machine ini (older "autofocus" keys read as a fallback).
struct AF_Settings : AutoFocusSettings {
    static AF_Settings load();
    void save() const;
};

class autofocusapp : public QDialog {
    Q_OBJECT
public:
    explicit autofocusapp(QWidget* parent = nullptr, bool modal = false,
                          Qt::WindowFlags flags = Qt::WindowFlags());
    ~autofocusapp() override;

    // Replaces the sensor channel (line-protocol heads, simulators). Takes ownership.
    void setChannel(std::unique_ptr<AF_Channel> channel);
    AF_Channel* channel() const { return m_channel.get(); }
    // How the focus axis is moved by a relative distance in millimetres; sensors cannot move
    // it themselves.
    void setAxisDriver(std::function<bool(double)> driver);

    // Loads the settings, prepares the channel and starts measuring; on failure shows the
    // reason and runs the window modally.
    void open() override;
    // mode 0 is open(); any other mode only loads the settings into the window.
    void start(int mode);
    void stop();
    bool isRunning() const { return m_measuring; }
    const AF_Settings& settings() const { return m_settings; }
    QString statusText() const;
    double lastHeight() const { return m_lastHeight; }

public slots:
    // A measured height: from the remote-command parser's sensor frames (through the height
    // sink the program points here) or a line head's own answer. Drives the run while
    // measuring; otherwise it is only shown.
    void setMeasure(double height);

signals:
    // The run has brought the focus into range.
    void focusFinished();
    // The run ended without reaching the range (device silent, axis failed, too many moves).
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
    void refuse(const QString& reason);

    std::unique_ptr<AF_Channel> m_channel;
    std::function<bool(double)> m_axisDriver;
    AF_Settings m_settings;
    QTimer* m_timer = nullptr;       // polls the device
    QTimer* m_settleTimer = nullptr; // heights are ignored while the axis settles
    QElapsedTimer m_silence;         // since the last height
    bool m_measuring = false;
    int m_steps = 0;
    double m_lastHeight = -1.0;
    QComboBox* m_device = nullptr;
    QLineEdit* m_port = nullptr;
    QDoubleSpinBox* m_target = nullptr;
    QDoubleSpinBox* m_tolerance = nullptr;
    QLabel* m_distance = nullptr;
    QLabel* m_status = nullptr;
};
