#pragma once
// The autofocus device as the autofocus window sees it: open a channel, check that an
// autofocus device answers, read the focus height and move the focus axis.

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

struct AutoFocusSettings;
class VX_SerialPort;

class AF_Channel {
public:
    virtual ~AF_Channel() = default;

    // Takes what the channel needs of the settings (sensor kind) before open.
    virtual void applySettings(const AutoFocusSettings&) {}
    virtual bool open(const QString& port, int baudRate) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // After open: whether the line is set up to carry the autofocus device at all.
    virtual bool linkReady() { return true; }
    // False when nothing answered; answer receives the identification line otherwise.
    virtual bool identify(QString* answer) = 0;
    // Whether the identification belongs to an autofocus device.
    virtual bool acceptsIdentity(const QString& answer) const { return isAutofocusAnswer(answer); }
    // Distance of the surface from the focus plane, millimetres; false on a failed exchange.
    virtual bool measure(double* distance) = 0;

    enum class Reading { Value, Pending, Failed };
    // One poll of a run: a value now, a request sent whose height arrives through the height
    // handler, or a failed exchange.
    virtual Reading request(double* distance) { return measure(distance) ? Reading::Value : Reading::Failed; }
    // Time between polls of a run; fallbackMs is the configured settling interval.
    virtual int pollInterval(int fallbackMs) const { return fallbackMs; }

    // A run begins and ends: a sensor channel lets the remote-command parser cut its frames
    // meanwhile.
    virtual void beginRun() {}
    virtual void endRun() {}

    // Relative move of the focus axis, millimetres; false when refused or unanswered. The
    // base moves through the axis driver.
    virtual bool move(double delta) { return axisDriver ? axisDriver(delta) : false; }
    virtual bool canMove() const { return bool(axisDriver); }
    void setAxisDriver(std::function<bool(double)> driver) { axisDriver = std::move(driver); }

    // Receives heights that arrive on their own (sensor frames).
    void setHeightHandler(std::function<void(double)> handler) { heightHandler = std::move(handler); }

    // An autofocus head identifies itself with a line starting with this word.
    static bool isAutofocusAnswer(const QString& answer);

protected:
    void deliverHeight(double height) {
        if (heightHandler)
            heightHandler(height);
    }

private:
    std::function<bool(double)> axisDriver;
    std::function<void(double)> heightHandler;
};

// Serial implementation for line-protocol heads: one ASCII command per line ("ID?", "DIST?",
// "MOVE <mm>"), one answer line each, within timeoutMs. The head moves its own axis.
class AF_SerialChannel : public AF_Channel {
public:
    explicit AF_SerialChannel(int timeoutMs = 500);
    ~AF_SerialChannel() override;

    bool open(const QString& port, int baudRate) override;
    void close() override;
    bool isOpen() const override;
    bool identify(QString* answer) override;
    bool measure(double* distance) override;
    bool move(double delta) override;
    bool canMove() const override { return true; }

private:
    bool exchange(const QByteArray& command, QByteArray* answer);

    struct Private;
    std::unique_ptr<Private> d;
};

// Focus-height sensors on the shared serial channel "DefaultSirialPort": 0 L200, 1 CD22,
// 2 HG12, 3 HG14. The channel stays open after the run, since the remote commands share it.
// During a run the remote-command parser cuts and decodes the sensor's frames (its sensor
// modes) and hands the heights to the height sink of focusSensor, which the program points at
// the autofocus window; this channel only sends the polls.
class AF_SensorChannel : public AF_Channel {
public:
    explicit AF_SensorChannel(int device = 0);
    ~AF_SensorChannel() override;

    void applySettings(const AutoFocusSettings& settings) override;
    void setDevice(int device);
    int device() const { return sensor; }

    // Prepares the channel (created when missing; 115200 baud, odd parity for devices 1 to 3;
    // port replaced when port is not empty), stores the channel settings, opens it and lets
    // its bytes reach the remote-command parser.
    bool open(const QString& port, int baudRate) override;
    // Ends a run still going; the shared port itself is left open.
    void close() override;
    bool isOpen() const override;
    // Serial link mode 2 (sensor frames).
    bool linkReady() override;
    // Sends one poll and waits up to replyTimeoutMs for any answer.
    bool identify(QString* answer) override;
    bool acceptsIdentity(const QString&) const override { return true; }
    // Polls and waits for one valid frame, read by this call alone (the parser sees none of it).
    bool measure(double* distance) override;
    // Sends a poll; the height comes through the parser.
    Reading request(double* distance) override;
    int pollInterval(int fallbackMs) const override;
    // The parser's sensor mode of this device while the run lasts, its command mode after it.
    void beginRun() override;
    void endRun() override;

    static constexpr int replyTimeoutMs = 1000;
    static QByteArray pollRequest(int device);
    static int pollIntervalMs(int device);

private:
    QPointer<VX_SerialPort> port;
    bool running = false;
    int sensor = 0;
};
