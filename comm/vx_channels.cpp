// Channel settings, the registry's typed creation and the link-type names.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include "comm/mst_settingsio.h"
#include "comm/vx_channellog.h"
#include "comm/vx_device.h"
#include "engine/base/dv_debug.h"

// ---- base ----

QString VX_Device::typeName(int type) {
    // Numbering matches AddDevice and linkTypeNames: 0 serial, 1 TCP client, 2 TCP server, 3 UDP;
    // any other value gives an empty string.
    switch (type) {
    case 0:
        return QString::fromUtf8("串口");
    case 1:
        return QString::fromUtf8("TCP客户端");
    case 2:
        return QString::fromUtf8("TCP服务器");
    case 3:
        return QStringLiteral("UDP");
    default:
        return QString();
    }
}

// Clears the receive buffer first, so only bytes that arrive during the wait are returned, then
// runs the event loop in 20 ms slices until data arrives, the time runs out, the device is
// destroyed or keepWaiting becomes false.
QByteArray VX_Device::waitForReply(int timeoutMs, const bool* keepWaiting) {
    received.clear();
    QPointer<VX_Device> guard(this);
    QElapsedTimer t;
    t.start();
    while (guard && received.isEmpty() && t.elapsed() < timeoutMs && (!keepWaiting || *keepWaiting)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (received.isEmpty())
            QThread::msleep(1);
    }
    // If the device was deleted while events were processed, received no longer exists and an
    // empty array is returned instead.
    return guard ? received : QByteArray();
}

// ---- serial port ----

VX_SerialPort::VX_SerialPort(const QString& name, QObject* parent)
    : VX_SerialPort(name, QString(), 115200, parent) {
    // The default-constructed port takes the first port the system reports; with no ports the name
    // stays empty.
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    if (!ports.isEmpty())
        port->setPortName(ports.first().portName());
    port->setDataBits(QSerialPort::Data8);
    port->setStopBits(QSerialPort::OneStop);
    port->setParity(QSerialPort::NoParity);
    port->setFlowControl(QSerialPort::NoFlowControl);
}

QIODevice* VX_SerialPort::ioDevice() const {
    return port;
}

QString VX_SerialPort::portName() const {
    return port->portName();
}

// Any name is accepted; whether it exists shows only when open is called.
bool VX_SerialPort::setPortName(const QString& name) {
    port->setPortName(name);
    return true;
}

int VX_SerialPort::baudRate() const {
    return port->baudRate();
}

bool VX_SerialPort::setBaudRate(int rate) {
    if (rate <= 0)
        return false;
    return port->setBaudRate(rate);
}

int VX_SerialPort::dataBits() const {
    return port->dataBits();
}

bool VX_SerialPort::setDataBits(int bits) {
    // 5 to 8 are the QSerialPort::DataBits values themselves, so the number converts directly.
    if (bits < 5 || bits > 8)
        return false;
    return port->setDataBits(QSerialPort::DataBits(bits));
}

int VX_SerialPort::stopBits() const {
    return port->stopBits();
}

bool VX_SerialPort::setStopBits(int code) {
    // In QSerialPort::StopBits 1 is one stop bit, 2 is two and 3 is one and a half.
    if (code < 1 || code > 3)
        return false;
    return port->setStopBits(QSerialPort::StopBits(code));
}

int VX_SerialPort::parity() const {
    return port->parity();
}

bool VX_SerialPort::setParity(int code) {
    // QSerialPort::Parity has no value 1, so it is refused along with anything outside 0 to 5.
    if (code < 0 || code > 5 || code == 1)
        return false;
    return port->setParity(QSerialPort::Parity(code));
}

// ---- TCP client ----

VX_TCPClient::VX_TCPClient(const QString& name, QObject* parent)
    : VX_TCPClient(name, QStringLiteral("127.0.0.1"), 8080, parent) {}

QIODevice* VX_TCPClient::ioDevice() const {
    return socket;
}

bool VX_TCPClient::setRemoteAddress(const QString& address) {
    // Only a literal IP address parses; host names are rejected. The stored text is the parsed
    // form, so surrounding spaces are dropped.
    const QHostAddress a(address.trimmed());
    if (a.isNull())
        return false;
    host = a.toString();
    return true;
}

bool VX_TCPClient::setRemotePort(int number) {
    if (number < 1 || number > 65535)
        return false;
    port = quint16(number);
    return true;
}

int VX_TCPClient::localPort() const {
    // -1 means no connection, so no local port has been assigned yet.
    return isOpen() ? int(socket->localPort()) : -1;
}

void VX_TCPClient::onSocketError() {
    VX_CHANNEL_LOG(DV_DEBUG::D_ERROR, "VX_TCPClient errorOccurd(%d)", int(socket->error()));
    // Only a connection that was made is torn down here; a failed attempt is the open's to report.
    if (relayDisconnect)
        close();
}

// ---- TCP server ----

VX_TCPServer::VX_TCPServer(const QString& name, QObject* parent)
    : VX_TCPServer(name, QStringLiteral("0.0.0.0"), 8080, parent) {}

QIODevice* VX_TCPServer::ioDevice() const {
    return lastRead.data();
}

// Empty text is allowed and means listening on every interface when the server opens.
bool VX_TCPServer::setAddress(const QString& text) {
    const QString t = text.trimmed();
    if (!t.isEmpty() && QHostAddress(t).isNull())
        return false;
    listenAddr = t;
    return true;
}

bool VX_TCPServer::setPort(int number) {
    // Port 0 is accepted, leaving the choice of port to the system when listening starts.
    if (number < 0 || number > 65535)
        return false;
    listenPort = quint16(number);
    return true;
}

// Empty when no client is selected or the selected one is no longer connected.
QString VX_TCPServer::currentClient() const {
    if (!current || current->state() != QAbstractSocket::ConnectedState)
        return QString();
    return clientKey(current);
}

// ---- registry ----

bool DeviceRegistry::AddDevice(int type, const QString& name) {
    // A name already in use is refused and the existing device is kept. A new device is parented
    // to the registry, so it is deleted with it.
    if (devices.contains(name))
        return false;
    VX_Device* device = nullptr;
    switch (type) {
    case 0:
        device = new VX_SerialPort(name);
        break;
    case 1:
        device = new VX_TCPClient(name);
        break;
    case 2:
        device = new VX_TCPServer(name);
        break;
    case 3:
        device = new VX_UdpNet(name);
        break;
    default:
        VX_CHANNEL_LOG(DV_DEBUG::D_WARNING, "DeviceRegistry::AddDevice: %s: channel type %d unknown",
                       qPrintable(name), type);
        return false;
    }
    device->setParent(this);
    devices.insert(name, device);
    return true;
}

namespace linkTypeNames {

namespace {
// Indexed by channel type; these strings are also used as settings group names, so changing one
// changes where channels are stored.
const char* const kLinkTypeNames[] = {"SerialPort", "TcpCline", "TcpServer", "UdpNet"};
}

QString nameOf(int type) {
    if (type < 0 || type > 3)
        return QString();
    return QString::fromLatin1(kLinkTypeNames[type]);
}

// An unknown name maps to 0, the serial port type, rather than to an error value.
int typeOf(const QString& name) {
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(kLinkTypeNames[i]))
            return i;
    return 0;
}

} // namespace linkTypeNames

// kind 0, 1 and 2 select the default serial port, network client and network server; anything
// else, or a missing channel, gives false.
bool isDefaultChannelOpen(int kind) {
    static const char* const names[] = {"DefaultSirialPort", "DefaultNetClient", "DefaultNetServer"};
    if (kind < 0 || kind > 2)
        return false;
    VX_Device* d = DeviceRegistry::instance()->GetDevice(QString::fromLatin1(names[kind]));
    return d && d->isOpen();
}

int serialMode() {
    return MSTSettingsIO::readLinkMode(true);
}

int netMode() {
    return MSTSettingsIO::readLinkMode(false);
}
