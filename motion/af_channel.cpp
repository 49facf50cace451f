#include "motion/af_channel.h"

#include <QSerialPort>

#include "engine/base/dv_debug.h"

bool AF_Channel::isAutofocusAnswer(const QString& answer) {
    return answer.trimmed().startsWith(QLatin1String("AUTOFOCUS"), Qt::CaseInsensitive);
}

struct AF_SerialChannel::Private {
    QSerialPort port;
    int timeoutMs = 500;
};

AF_SerialChannel::AF_SerialChannel(int timeoutMs) : d(new Private) { d->timeoutMs = timeoutMs; }

AF_SerialChannel::~AF_SerialChannel() { close(); }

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
    if (d->port.isOpen()) d->port.close();
}

bool AF_SerialChannel::isOpen() const { return d->port.isOpen(); }

bool AF_SerialChannel::exchange(const QByteArray& command, QByteArray* answer) {
    if (!d->port.isOpen()) return false;
    d->port.readAll();  // a late answer of an earlier command must not be taken for this one
    d->port.write(command + "\r\n");
    if (!d->port.waitForBytesWritten(d->timeoutMs)) return false;
    QByteArray line;
    while (!line.contains('\n')) {
        if (!d->port.waitForReadyRead(d->timeoutMs)) return false;
        line += d->port.readAll();
        if (line.size() > 256) return false;  // not a line-based device
    }
    *answer = line.left(line.indexOf('\n')).trimmed();
    return true;
}

bool AF_SerialChannel::identify(QString* answer) {
    QByteArray line;
    if (!exchange("ID?", &line)) return false;
    if (answer) *answer = QString::fromLatin1(line);
    return true;
}

bool AF_SerialChannel::measure(double* distance) {
    QByteArray line;
    if (!exchange("DIST?", &line)) return false;
    bool ok = false;
    const double value = line.toDouble(&ok);
    if (!ok) return false;
    *distance = value;
    return true;
}

bool AF_SerialChannel::move(double delta) {
    QByteArray line;
    if (!exchange("MOVE " + QByteArray::number(delta, 'f', 4), &line)) return false;
    return line == "OK";
}
