/*
 * Implements the autofocus channels: the base class's identity check, a line-protocol serial head,
 * and the focus-height sensor channel on the shared default serial port. The serial head owns its
 * own QSerialPort, and every query it makes goes through exchange: that discards stale input,
 * writes the command followed by CRLF, and reads bytes until a newline arrives. The sensor channel
 * borrows the shared port through a QPointer and builds a poll frame for each device kind. For the
 * length of a run it switches the remote-command parser into that kind's sensor mode, so heights
 * return through the parser rather than through request. measure is the one path that reads a
 * frame itself, calling holdReadReady before its poll and releaseReadReady afterwards.
 */
#include "motion/af_channel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QSerialPort>

#include <cmath>

#include "comm/cmd_sensors.h"
#include "comm/mst_settingsio.h"
#include "comm/pars_controller.h"
#include "comm/vx_device.h"
#include "engine/base/dv_debug.h"

// Surrounding whitespace is trimmed and the comparison ignores case, so " AutoFocus head" passes
// and "ID AUTOFOCUS" fails.
bool AF_Channel::isAutofocusAnswer(const QString& answer) {
    return answer.trimmed().startsWith(QLatin1String("AUTOFOCUS"), Qt::CaseInsensitive);
}

struct AF_SerialChannel::Private {
    QSerialPort port;
    int timeoutMs = 500;
};

// timeoutMs bounds each wait on its own (the write, then every chunk read), so an answer arriving
// in several chunks can take longer than timeoutMs in total.
AF_SerialChannel::AF_SerialChannel(int timeoutMs) : d(new Private) {
    d->timeoutMs = timeoutMs;
}

AF_SerialChannel::~AF_SerialChannel() {
    close();
}

// 8 data bits, no parity, one stop bit and no flow control are applied only after the open
// succeeds; a failed open leaves the port closed.
bool AF_SerialChannel::open(const QString& port, int baudRate) {
    close();
    d->port.setPortName(port);
    if (!d->port.setBaudRate(baudRate) && baudRate > 0) {
        // Applied again after opening; some drivers refuse it on a closed port.
    }
    if (!d->port.open(QIODevice::ReadWrite)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "AF_SerialChannel::open: %s: %s",
                                    port.toLocal8Bit().constData(),
                                    d->port.errorString().toLocal8Bit().constData());
        return false;
    }
    d->port.setBaudRate(baudRate);
    d->port.setDataBits(QSerialPort::Data8);
    d->port.setParity(QSerialPort::NoParity);
    d->port.setStopBits(QSerialPort::OneStop);
    d->port.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

void AF_SerialChannel::close() {
    if (d->port.isOpen())
        d->port.close();
}

bool AF_SerialChannel::isOpen() const {
    return d->port.isOpen();
}

// Fails when the port is closed, the write or any read wait times out, or 257 or more bytes arrive
// without a newline. Only the text before the first newline is kept, trimmed, so "12.5\r\nOK\r\n"
// gives "12.5".
bool AF_SerialChannel::exchange(const QByteArray& command, QByteArray* answer) {
    if (!d->port.isOpen())
        return false;
    d->port.readAll(); // a late answer of an earlier command must not be taken for this one
    d->port.write(command + "\r\n");
    if (!d->port.waitForBytesWritten(d->timeoutMs))
        return false;
    QByteArray line;
    while (!line.contains('\n')) {
        if (!d->port.waitForReadyRead(d->timeoutMs))
            return false;
        line += d->port.readAll();
        if (line.size() > 256)
            return false; // not a line-based device
    }
    *answer = line.left(line.indexOf('\n')).trimmed();
    return true;
}

bool AF_SerialChannel::identify(QString* answer) {
    QByteArray line;
    if (!exchange("ID?", &line))
        return false;
    if (answer)
        *answer = QString::fromLatin1(line);
    return true;
}

// distance is written only when the whole answer parses as a number; "-0.125" succeeds, while
// "ERR" returns false and leaves distance untouched.
bool AF_SerialChannel::measure(double* distance) {
    QByteArray line;
    if (!exchange("DIST?", &line))
        return false;
    bool ok = false;
    const double value = line.toDouble(&ok);
    if (!ok)
        return false;
    *distance = value;
    return true;
}

// The delta is sent with four decimals (0.5 becomes "MOVE 0.5000"), and only an answer of exactly
// "OK" counts as success, so "ok" fails.
bool AF_SerialChannel::move(double delta) {
    QByteArray line;
    if (!exchange("MOVE " + QByteArray::number(delta, 'f', 4), &line))
        return false;
    return line == "OK";
}

// ---- focus-height sensors ----

namespace {

// Modbus RTU check sum, low byte first on the line.
QByteArray afWithModbusCrc(QByteArray frame) {
    // The frame arrives by value, so the caller's bytes stay untouched; the result is the input
    // followed by two check bytes.
    quint16 crc = 0xFFFF;
    for (char c : frame) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

} // namespace

AF_SensorChannel::AF_SensorChannel(int device) {
    setDevice(device);
}

AF_SensorChannel::~AF_SensorChannel() {
    close();
}

void AF_SensorChannel::applySettings(const AutoFocusSettings& settings) {
    setDevice(settings.device);
}

void AF_SensorChannel::setDevice(int device) {
    // Any kind outside 0 to 3 (for example -1 or 7) selects kind 0, so this channel's own polls
    // never fall through to pollRequest's empty default.
    sensor = device >= 0 && device <= 3 ? device : 0;
}

QByteArray AF_SensorChannel::pollRequest(int device) {
    switch (device) {
    case 0: // read two holding registers; the height is the second
        return afWithModbusCrc(QByteArray::fromHex("010300000002"));
    // The closing byte is the XOR of the second, third and fourth bytes; the first and last bytes
    // are left out of it.
    case 1: { // measured value request, closed by the XOR of the command bytes
        QByteArray f = QByteArray::fromHex("0243B00103");
        f.append(char(f.at(1) ^ f.at(2) ^ f.at(3)));
        return f;
    }
    case 2:
    case 3: // read one input register
        return afWithModbusCrc(QByteArray::fromHex("010400000001"));
    default:
        return QByteArray();
    }
}

int AF_SensorChannel::pollIntervalMs(int device) {
    switch (device) {
    case 0:
        return 50;
    case 1:
        return 5;
    case 2:
    case 3:
        return 3000;
    default:
        return 10;
    }
}

// The configured settling interval is ignored here, so a sensor's poll rate depends only on its
// kind.
int AF_SensorChannel::pollInterval(int) const {
    return pollIntervalMs(sensor);
}

// The baud argument is ignored: the rate is always 115200, and port settings are changed and saved
// only when linkReady holds. If the channel is missing, the stored channels are loaded first and
// then device 0 is registered under that name.
bool AF_SensorChannel::open(const QString& portName, int) {
    close();
    if (!defaultSerialPort())
        MSTSettingsIO::loadChannels();
    VX_SerialPort* sp = defaultSerialPort();
    if (!sp) {
        DeviceRegistry::instance()->AddDevice(0, QStringLiteral("DefaultSirialPort"));
        sp = defaultSerialPort();
    }
    if (!sp) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "AF_SensorChannel::open: \"DefaultSirialPort\" is not a serial channel");
        return false;
    }
    // A line set up for remote commands keeps its settings: the sensor's parity would garble
    // the commands, and the run is refused right after anyway.
    if (linkReady()) {
        if (!portName.isEmpty())
            sp->setPortName(portName);
        sp->setBaudRate(115200);
        sp->setDataBits(QSerialPort::Data8);
        sp->setStopBits(QSerialPort::OneStop);
        sp->setParity(sensor == 0 ? QSerialPort::NoParity : QSerialPort::OddParity);
        MSTSettingsIO::saveChannels();
    }
    // A port that is already open, for example by the remote commands, is reused without
    // reopening.
    if (!sp->isOpen() && !sp->open())
        return false;
    port = sp;
    // The one place that cuts the sensor's frames; the program connects it as well.
    QObject::connect(sp, &VX_Device::readReady, ParsController::instance(), &ParsController::onDataReceived,
                     Qt::UniqueConnection);
    return true;
}

// The shared port is not closed; the run ends and the pointer is dropped, so isOpen becomes false.
void AF_SensorChannel::close() {
    endRun();
    port = nullptr;
}

bool AF_SensorChannel::isOpen() const {
    return port && port->isOpen();
}

bool AF_SensorChannel::linkReady() {
    return MSTSettingsIO::readLinkMode(true) == 2;
}

// Any non-empty reply is accepted, and it is returned as spaced hex, so the bytes 0x01 0x03 read
// as "01 03".
bool AF_SensorChannel::identify(QString* answer) {
    if (!isOpen() || !port->write(pollRequest(sensor)))
        return false;
    const QByteArray reply = port->waitForReply(replyTimeoutMs);
    if (reply.isEmpty())
        return false;
    if (answer)
        *answer = QString::fromLatin1(reply.toHex(' '));
    return true;
}

bool AF_SensorChannel::measure(double* distance) {
    if (!isOpen())
        return false;
    // The answer is this call's alone: held back from the parser while it is read.
    port->holdReadReady();
    port->clearReceiveBuffer();
    bool found = false;
    double h = 0.0;
    if (port->write(pollRequest(sensor))) {
        QElapsedTimer clock;
        clock.start();
        // The loop ends when a frame is found, when the port object is gone, or after 1000 ms.
        // Events are processed for up to 10 ms per turn so the receive buffer can fill, which is
        // also why port is checked again on each pass.
        while (!found && port && clock.elapsed() < replyTimeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            found = focusSensor::firstFrame(sensor, port->receiveBuffer(), &h);
        }
    }
    // Release happens even after a timeout or a failed write, so the parser regains the port.
    if (port)
        port->releaseReadReady();
    if (!found)
        return false;
    if (distance)
        *distance = h;
    return true;
}

// Never returns Value and never writes distance; heights from a run reach the window only through
// the height handler.
AF_Channel::Reading AF_SensorChannel::request(double*) {
    if (!isOpen() || !port->write(pollRequest(sensor)))
        return Reading::Failed;
    return Reading::Pending;
}

void AF_SensorChannel::beginRun() {
    running = true;
    ParsController::instance()->setWorkerMode(sensor);
}

void AF_SensorChannel::endRun() {
    // running makes repeated calls from stop, close and the destructor switch the parser back to
    // command mode only once per run.
    if (!running)
        return;
    running = false;
    ParsController::instance()->setWorkerMode(ModeCommand);
}
