/*
 * Implements the channels behind the registry: a serial port, a TCP client, a TCP server with
 * several peers and a UDP socket, each passing received bytes through VX_Device::deliver into a
 * bounded receive buffer and a readReady signal. The TCP channels run a timer-driven heartbeat
 * that writes a short marker when idle and closes the link, or drops a peer, after too many silent
 * ticks. DeviceRegistry is a process-wide name-to-channel map that owns the channels and fills the
 * defaults from stored settings. requestReply writes a request and pumps the event loop until a
 * framed reply arrives, holding readReady back from other listeners meanwhile.
 */
#include "comm/vx_device.h"

#include "comm/mst_settingsio.h"

#include <atomic>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include "comm/vx_channellog.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

VX_Device::VX_Device(const QString& name, QObject* parent) : QObject(parent), channelName(name) {}

VX_Device::~VX_Device() = default;

namespace {
// One flag for all channels; atomic so it can be switched and read from any thread.
std::atomic<bool> g_channelDebugLog{true};
} // namespace

void VX_Device::setDebugLog(bool on) {
    g_channelDebugLog.store(on);
}

bool VX_Device::isDebugLogOn() {
    return g_channelDebugLog.load();
}

// Empty reads are ignored. received keeps at most maxBuffered bytes: if an append leaves it 10
// bytes over, the 10 oldest are removed so the newest data survives.
void VX_Device::deliver(const QByteArray& data) {
    if (data.isEmpty())
        return;
    received.append(data);
    // Nobody may clear the buffer for a long time (command traffic between requests).
    if (received.size() > maxBuffered)
        received.remove(0, received.size() - maxBuffered);
    // While a hold is active the bytes still reach received, where a waiting request reads them,
    // but no readReady is emitted for them here.
    if (readHolds == 0)
        emit readReady(data);
}

// ---- serial port ----

VX_SerialPort::VX_SerialPort(const QString& name, const QString& portName, int baudRate, QObject* parent)
    : VX_Device(name, parent), port(new QSerialPort(this)) {
    port->setPortName(portName);
    port->setBaudRate(baudRate > 0 ? baudRate : 9600);
    // Each readyRead drains everything the port has buffered, so one delivery may hold several
    // messages or only part of one.
    connect(port, &QSerialPort::readyRead, this, [this] { deliver(port->readAll()); });
}

bool VX_SerialPort::isOpen() const {
    return port->isOpen();
}

// An already open port returns true without reopening; on failure the port's error text is logged
// and false returned.
bool VX_SerialPort::open() {
    if (port->isOpen())
        return true;
    if (!port->open(QIODevice::ReadWrite)) {
        VX_CHANNEL_LOG(DV_DEBUG::D_WARNING, "VX_SerialPort::open: %s: %s", qPrintable(port->portName()),
                       qPrintable(port->errorString()));
        return false;
    }
    return true;
}

void VX_SerialPort::close() {
    port->close();
}

// Counts as success only when the port accepts the whole buffer in one call.
bool VX_SerialPort::write(const char* data, qint64 length) {
    if (!port->isOpen() || length <= 0)
        return false;
    return port->write(data, length) == length;
}

// ---- TCP client ----

VX_TCPClient::VX_TCPClient(const QString& name, const QString& host, quint16 port, QObject* parent)
    : VX_Device(name, parent), socket(new QTcpSocket(this)), host(host), port(port),
      heartTimer(new QTimer(this)) {
    // Same numbering as VX_Device::typeName and AddDevice.
    channelType = 1;
    // Any non-empty data from the peer is a sign of life and resets the silence counter that
    // checkHeart advances.
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        const QByteArray data = socket->readAll();
        if (heartInterval != 0 && !data.isEmpty())
            silence = 0;
        deliver(data);
    });
    connect(socket, &QTcpSocket::connected, this, &VX_TCPClient::onConnected);
    // relayDisconnect is true only for a connection that was made and not closed by close(), so a
    // lost link yields exactly one connectChanged here and is then cleared.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (relayDisconnect) {
            relayDisconnect = false;
            emit connectChanged();
        }
    });
    connect(socket, &QTcpSocket::errorOccurred, this, &VX_TCPClient::onSocketError);
    connect(heartTimer, &QTimer::timeout, this, &VX_TCPClient::checkHeart);
}

bool VX_TCPClient::isOpen() const {
    return socket->state() == QAbstractSocket::ConnectedState;
}

// abort drops any earlier connection or pending attempt, so connectToHost starts from the
// unconnected state.
void VX_TCPClient::startConnect() {
    socket->abort();
    socket->connectToHost(host, port);
}

// Blocks for up to connectTimeoutMs; the error text is logged when no connection is made in time.
bool VX_TCPClient::open() {
    if (isOpen())
        return true;
    startConnect();
    if (!socket->waitForConnected(connectTimeoutMs)) {
        VX_CHANNEL_LOG(DV_DEBUG::D_WARNING, "VX_TCPClient::open: %s:%d: %s", qPrintable(host), int(port),
                       qPrintable(socket->errorString()));
        return false;
    }
    return isOpen();
}

// Returns true as soon as the attempt has started; success shows later through onConnected and
// connectChanged, and failure through onSocketError.
bool VX_TCPClient::openNoWait() {
    if (isOpen())
        return true;
    startConnect();
    return true;
}

// With heartbeat off the counter is parked far below any limit, so a stray tick cannot close the
// link.
void VX_TCPClient::onConnected() {
    if (heartInterval != 0) {
        silence = 0;
        heartTimer->start(heartInterval);
    } else {
        heartTimer->stop();
        silence = -99999;
    }
    relayDisconnect = true;
    VX_CHANNEL_LOG(DV_DEBUG::D_INFORMATIONAL, "VX_TCPClient::_onConnect():: emit connectChanged()");
    emit connectChanged();
}

// Clears relayDisconnect before abort, so the disconnected handler stays silent and this method's
// own connectChanged is the only one; it is emitted even when nothing was connected.
void VX_TCPClient::close() {
    heartTimer->stop();
    silence = -999999;
    relayDisconnect = false;
    socket->abort();
    VX_CHANNEL_LOG(DV_DEBUG::D_INFORMATIONAL, "VX_TCPClient::close():: emit connectChanged()");
    emit connectChanged();
}

// Flushed at once so the data leaves without waiting for the event loop; a full write sets
// written, which lets the next heartbeat tick skip its marker.
bool VX_TCPClient::write(const char* data, qint64 length) {
    if (!isOpen() || length <= 0)
        return false;
    const bool ok = socket->write(data, length) == length;
    socket->flush();
    if (ok)
        written = true;
    return ok;
}

void VX_TCPClient::flush() {
    socket->flush();
}

// Takes effect at once, also before a connection exists; an interval of 0 or less stops the timer.
void VX_TCPClient::setHeartCheck(int intervalMs, int missesAllowed) {
    heartInterval = intervalMs;
    heartMisses = missesAllowed;
    if (intervalMs <= 0)
        heartTimer->stop();
    else
        heartTimer->start(intervalMs);
}

// With heartMisses 3, ticks that find silence 0, 1 and 2 pass, writing a marker if nothing else
// was written; the fourth silent tick finds 3 and closes. Data from the peer resets the count to
// 0.
void VX_TCPClient::checkHeart() {
    if (!isOpen()) {
        close();
        return;
    }
    const int seen = silence++;
    if (seen < heartMisses) {
        // Any write since the last check already told the peer we are alive.
        if (!written) {
            // The marker itself does not set written, so each tick without other writes sends one.
            socket->write("[c]", 3);
            socket->flush();
        }
        written = false;
        return;
    }
    VX_CHANNEL_LOG(DV_DEBUG::D_ERROR, "VX_TCPClient::checkHeart error nomsgcnt:%d mtimeoutvalue:%d", silence,
                   heartMisses);
    close();
}

// ---- TCP server ----

VX_TCPServer::VX_TCPServer(const QString& name, const QString& address, quint16 port, QObject* parent)
    : VX_Device(name, parent), server(new QTcpServer(this)), listenAddr(address), listenPort(port),
      heartTimer(new QTimer(this)) {
    // Same numbering as VX_Device::typeName and AddDevice.
    channelType = 2;
    connect(server, &QTcpServer::newConnection, this, &VX_TCPServer::onNewConnection);
    connect(heartTimer, &QTimer::timeout, this, &VX_TCPServer::checkHeartbeats);
}

bool VX_TCPServer::isOpen() const {
    return server->isListening();
}

// An empty address listens on every interface; text that is no IP address fails here. Each
// successful open restarts the heartbeat timer with the current interval.
bool VX_TCPServer::open() {
    if (server->isListening())
        return true;
    const QHostAddress host =
        listenAddr.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(listenAddr);
    if (host.isNull() || !server->listen(host, listenPort)) {
        VX_CHANNEL_LOG(DV_DEBUG::D_WARNING, "VX_TCPServer::open: %s:%d: %s", qPrintable(listenAddr),
                       int(listenPort), qPrintable(server->errorString()));
        return false;
    }
    if (heartInterval <= 0)
        heartTimer->stop();
    else
        heartTimer->start(heartInterval);
    return true;
}

// Works on a copy because clients is cleared first; signals of each socket are blocked so aborting
// it does not run dropClient, and a single connectChanged is emitted at the end.
void VX_TCPServer::close() {
    heartTimer->stop();
    server->close();
    const QList<QPointer<QTcpSocket>> old = clients;
    clients.clear();
    missed.clear();
    current = nullptr;
    lastRead = nullptr;
    for (const auto& c : old) {
        if (!c)
            continue;
        c->blockSignals(true);
        c->abort();
        c->deleteLater();
    }
    VX_CHANNEL_LOG(DV_DEBUG::D_INFORMATIONAL, "VX_TCPServer::close():: emit connectChanged()");
    emit connectChanged();
}

// Useful when listenPort is 0 and the system chose the port; QTcpServer reports 0 while not
// listening.
quint16 VX_TCPServer::serverPort() const {
    return server->serverPort();
}

QString VX_TCPServer::clientKey(const QTcpSocket* s) {
    QHostAddress a = s->peerAddress();
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    if (ok)
        a = QHostAddress(v4);
    return a.toString() + ":" + QString::number(s->peerPort());
}

// An empty list allows every peer. The tolerant comparison treats an IPv4 address and its
// IPv4-mapped IPv6 form as equal.
bool VX_TCPServer::peerAllowed(const QTcpSocket* s) const {
    if (allowList.isEmpty())
        return true;
    const QHostAddress peer = s->peerAddress();
    for (const QString& a : allowList)
        if (peer.isEqual(QHostAddress(a.trimmed()), QHostAddress::TolerantConversion))
            return true;
    return false;
}

// Drains every pending connection in one call, checking each against the allow list, then the
// same-key rule, then the client limit.
void VX_TCPServer::onNewConnection() {
    while (QTcpSocket* s = server->nextPendingConnection()) {
        const QString key = clientKey(s);
        if (!peerAllowed(s)) {
            VX_CHANNEL_LOG(DV_DEBUG::D_WARNING, "VX_TCPServer: peer %s refused: not allowed",
                           qPrintable(key));
            s->abort();
            s->deleteLater();
            continue;
        }
        // A peer that reconnects from the same port left a dead socket behind: drop it, so
        // that replies go to the live one.
        for (const auto& c : QList<QPointer<QTcpSocket>>(clients))
            if (c && clientKey(c) == key)
                dropClient(c);
        // Checked after same-key sockets are dropped, so a reconnecting peer still fits at the
        // limit; maxClients 0 or less means no limit.
        if (maxClients > 0 && clients.size() >= maxClients) {
            VX_CHANNEL_LOG(DV_DEBUG::D_WARNING, "VX_TCPServer: peer %s refused: %d clients already",
                           qPrintable(key), int(clients.size()));
            s->abort();
            s->deleteLater();
            continue;
        }
        VX_CHANNEL_LOG(DV_DEBUG::D_NOTICE, "VX_TCPServer: peer %s connected", qPrintable(key));
        // Reparented to the channel, so a socket still held when the channel is destroyed goes
        // with it.
        s->setParent(this);
        clients.append(s);
        // With no heartbeat running the count starts far below any limit, so a later setHeartCheck
        // does not drop the peer at once.
        missed.insert(s, heartTimer->isActive() ? 0 : -9999999);
        // The newest peer becomes the target of write, and lastRead is cleared until some peer
        // sends data.
        current = s;
        lastRead = nullptr;
        // lastRead is set before deliver, so a readReady handler calling ioDevice gets the socket
        // that sent these bytes.
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            const QByteArray data = s->readAll();
            if (heartInterval != 0 && !data.isEmpty())
                missed[s] = 0;
            lastRead = s;
            deliver(data);
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { dropClient(s); });
    }
    VX_CHANNEL_LOG(DV_DEBUG::D_INFORMATIONAL, "VX_TCPServer::newConnect():: emit connectChanged()");
    // Emitted once after the loop, also when every pending peer was refused.
    emit connectChanged();
}

// Does nothing for sockets no longer listed, so a second call for the same socket is harmless.
// Disconnecting this channel's slots first keeps abort's disconnected signal from calling here
// again.
void VX_TCPServer::dropClient(QTcpSocket* s) {
    if (!clients.contains(s))
        return;
    clients.removeAll(s);
    missed.remove(s);
    if (current == s)
        current = nullptr;
    // lastRead is cleared whichever socket goes, so ioDevice returns null until the next read.
    lastRead = nullptr;
    s->disconnect(this);
    s->abort();
    s->deleteLater();
    VX_CHANNEL_LOG(DV_DEBUG::D_INFORMATIONAL, "VX_TCPServer::closeDevice():: emit connectChanged()");
    emit connectChanged();
}

// Keys of connected sockets only, in the order they joined.
QStringList VX_TCPServer::clientList() const {
    QStringList list;
    for (const auto& c : clients)
        if (c && c->state() == QAbstractSocket::ConnectedState)
            list << clientKey(c);
    return list;
}

bool VX_TCPServer::setCurrentClient(const QString& addressAndPort) {
    for (const auto& c : clients) {
        if (c && clientKey(c) == addressAndPort) {
            current = c;
            return true;
        }
    }
    return false;
}

// Counters of peers already connected are not reset, so parked counts stay parked.
void VX_TCPServer::setHeartCheck(int intervalMs, int missesAllowed) {
    heartInterval = intervalMs;
    heartMisses = missesAllowed;
    if (intervalMs <= 0)
        heartTimer->stop();
    else
        heartTimer->start(intervalMs);
}

// Iterates a copy because dropClient removes from clients. With heartMisses 2 a silent peer passes
// ticks that find 0 and 1 and is dropped on the tick that finds 2.
void VX_TCPServer::checkHeartbeats() {
    for (const auto& c : QList<QPointer<QTcpSocket>>(clients)) {
        if (!c)
            continue;
        const int seen = missed.value(c);
        missed[c] = seen + 1;
        if (seen < heartMisses) {
            // written is one flag for the whole server, cleared after the first client it is
            // checked for, so a write to any client can spare a marker.
            if (!written)
                c->write("[s]", 3);
            written = false;
            continue;
        }
        VX_CHANNEL_LOG(DV_DEBUG::D_INFORMATIONAL, "VX_TCPServer::checkHeart():: lostcnt:%d mtimeoutvalue:%d",
                       seen + 1, heartMisses);
        dropClient(c);
    }
}

// Entries are trimmed and blank ones skipped; an empty result allows every peer.
void VX_TCPServer::setAllowedPeers(const QStringList& addresses) {
    allowList.clear();
    for (const QString& a : addresses)
        if (!a.trimmed().isEmpty())
            allowList << a.trimmed();
}

// Goes only to the current client, normally the most recent connection unless setCurrentClient
// chose another.
bool VX_TCPServer::write(const char* data, qint64 length) {
    if (!current || current->state() != QAbstractSocket::ConnectedState || length <= 0)
        return false;
    const bool ok = current->write(data, length) == length;
    if (ok)
        written = true;
    return ok;
}

// Writes only to a socket this server still lists; pointers are compared, so a socket from
// elsewhere or one already dropped gives false.
bool VX_TCPServer::writeTo(QIODevice* client, const QByteArray& data) {
    for (const auto& c : clients) {
        if (c && c == client) {
            if (c->state() != QAbstractSocket::ConnectedState || data.isEmpty())
                return false;
            const bool ok = c->write(data) == data.size();
            if (ok)
                written = true;
            return ok;
        }
    }
    return false;
}

// Empty for a device that is not one of this server's clients.
QString VX_TCPServer::peerOf(const QIODevice* client) const {
    for (const auto& c : clients)
        if (c && c == client)
            return clientKey(c);
    return QString();
}

// Flushes only the current client; other clients' data is written by the event loop.
void VX_TCPServer::flush() {
    if (current)
        current->flush();
}

// ---- UDP ----

VX_UdpNet::VX_UdpNet(const QString& name, QObject* parent)
    : VX_Device(name, parent), socket(new QUdpSocket(this)), dstAddr(QStringLiteral("127.0.0.1")) {
    // Same numbering as VX_Device::typeName and AddDevice.
    channelType = 3;
    connect(socket, &QUdpSocket::readyRead, this, &VX_UdpNet::readDatagrams);
}

QIODevice* VX_UdpNet::ioDevice() const {
    return socket;
}

bool VX_UdpNet::isOpen() const {
    return socket->state() == QAbstractSocket::BoundState;
}

// Binds srcPort on every interface; with port 0 the system picks one, which boundPort then
// reports.
bool VX_UdpNet::open() {
    if (isOpen())
        return true;
    if (!socket->bind(QHostAddress::Any, srcPort)) {
        VX_CHANNEL_LOG(DV_DEBUG::D_WARNING, "VX_UdpNet::open: port %d: %s", int(srcPort),
                       qPrintable(socket->errorString()));
        return false;
    }
    return true;
}

void VX_UdpNet::close() {
    socket->close();
}

// Each call sends one datagram to dstAddr and dstPort; the socket must be bound first, though no
// connection is made.
bool VX_UdpNet::write(const char* data, qint64 length) {
    if (!isOpen() || length <= 0)
        return false;
    return socket->writeDatagram(data, length, QHostAddress(dstAddr), dstPort) == length;
}

// Each pending datagram is read into a buffer of its reported size capped at 65536, shrunk to the
// bytes read and delivered on its own; a failed read ends the loop, leaving the rest for the next
// readyRead.
void VX_UdpNet::readDatagrams() {
    while (socket->hasPendingDatagrams()) {
        const qint64 size = socket->pendingDatagramSize();
        QByteArray datagram(int(qBound<qint64>(0, size, 65536)), Qt::Uninitialized);
        const qint64 got = socket->readDatagram(datagram.data(), datagram.size());
        if (got < 0)
            break;
        datagram.resize(int(got));
        deliver(datagram);
    }
}

QString VX_UdpNet::remoteAddress() const {
    return dstAddr;
}

// Only a literal IP address parses; the stored text is its normalized form.
bool VX_UdpNet::setRemoteAddress(const QString& address) {
    const QHostAddress a(address.trimmed());
    if (a.isNull())
        return false;
    dstAddr = a.toString();
    return true;
}

bool VX_UdpNet::setRemotePort(int number) {
    if (number < 1 || number > 65535)
        return false;
    dstPort = quint16(number);
    return true;
}

// 0 is allowed and lets the system choose the port on the next open.
bool VX_UdpNet::setLocalPort(int number) {
    if (number < 0 || number > 65535)
        return false;
    srcPort = quint16(number);
    return true;
}

int VX_UdpNet::boundPort() const {
    return isOpen() ? int(socket->localPort()) : -1;
}

// ---- registry ----

DeviceRegistry* DeviceRegistry::instance() {
    // Created on first use and never deleted; channels parented to it therefore live for the rest
    // of the program.
    static DeviceRegistry* registry = new DeviceRegistry();
    return registry;
}

// A channel already registered under the same name is closed and deleted first, so names stay
// unique.
void DeviceRegistry::registerDevice(VX_Device* device) {
    if (!device)
        return;
    removeDevice(device->name());
    device->setParent(this);
    devices.insert(device->name(), device);
}

// Signals are blocked before closing, so listeners get no connectChanged from a channel being
// removed; deletion is deferred to the event loop.
bool DeviceRegistry::removeDevice(const QString& name) {
    VX_Device* old = devices.take(name);
    if (!old)
        return false;
    old->blockSignals(true);
    old->close();
    old->deleteLater();
    return true;
}

// The channel is taken out before newName is cleared, so renaming onto an existing name deletes
// that other channel and never this one.
bool DeviceRegistry::renameDevice(const QString& oldName, const QString& newName) {
    if (!devices.contains(oldName))
        return false;
    if (oldName == newName)
        return true;
    VX_Device* d = devices.take(oldName);
    removeDevice(newName);
    d->channelName = newName;
    devices.insert(newName, d);
    return true;
}

VX_Device* DeviceRegistry::GetDevice(const QString& name) const {
    return devices.value(name);
}

// Settings groups are read first; the older keys below only fill in defaults that no group
// described.
void DeviceRegistry::loadChannels() {
    MSTSettingsIO::loadChannels();
    // Set-ups written before the per-channel groups existed keep only these keys; they count
    // where no group of the channel's own was stored.
    DV_System* sys = DV_System::instance();
    const QString g = "Communication";
    const QStringList serialGroups = sys->getLaserParamGroups(g + "/" + linkTypeNames::nameOf(0));
    if (sys->getLaserParam(g, "SerialEnable", "0").toInt() == 1 &&
        !serialGroups.contains("DefaultSirialPort")) {
        if (VX_SerialPort* sp = defaultSerialPort()) {
            sp->setPortName(sys->getLaserParam(g, "SerialName"));
            const int baud = sys->getLaserParam(g, "BaudRate", "9600").toInt();
            sp->setBaudRate(baud > 0 ? baud : 9600);
        }
    }
    const int mode = sys->getLaserParam(g, "NetMode", "0").toInt();
    const QString ip = sys->getLaserParam(g, "NetIp");
    const int port = sys->getLaserParam(g, "NetPort", "0").toInt();
    // A missing or out-of-range NetPort ends loading here, skipping both network defaults.
    if (port <= 0 || port > 65535)
        return;
    if (mode == 1 &&
        !sys->getLaserParamGroups(g + "/" + linkTypeNames::nameOf(2)).contains("DefaultNetServer")) {
        if (VX_TCPServer* server = defaultNetServer()) {
            if (!server->setAddress(ip))
                VX_CHANNEL_LOG(DV_DEBUG::D_WARNING,
                               "DeviceRegistry::loadChannels: NetIp %s is no IP address, ignored",
                               qPrintable(ip));
            server->setPort(port);
        }
    } else if (mode == 0 && !ip.isEmpty() &&
               !sys->getLaserParamGroups(g + "/" + linkTypeNames::nameOf(1)).contains("DefaultNetClient")) {
        // AddDevice refuses an existing name, so an already present client is simply reconfigured
        // below.
        AddDevice(1, "DefaultNetClient");
        if (VX_TCPClient* client = defaultNetClient()) {
            client->setRemoteAddress(ip);
            client->setRemotePort(port);
        }
    }
}

// qobject_cast gives null both when the name is missing and when it belongs to a channel of
// another type.
VX_SerialPort* defaultSerialPort() {
    return qobject_cast<VX_SerialPort*>(DeviceRegistry::instance()->GetDevice("DefaultSirialPort"));
}

VX_TCPClient* defaultNetClient() {
    return qobject_cast<VX_TCPClient*>(DeviceRegistry::instance()->GetDevice("DefaultNetClient"));
}

VX_TCPServer* defaultNetServer() {
    return qobject_cast<VX_TCPServer*>(DeviceRegistry::instance()->GetDevice("DefaultNetServer"));
}

// A null pointer becomes an empty function, which requestReply treats as never cancelled.
QByteArray requestOverDefaultChannel(int kind, const QString& text, int timeoutMs, const bool* keepWaiting) {
    std::function<bool()> keep;
    if (keepWaiting)
        keep = [keepWaiting] { return *keepWaiting; };
    return requestOverDefaultChannel(kind, text, timeoutMs, keep);
}

// Limit/4 clamped into settleMs to idleGapMs: with settleMs 50 and idleGapMs 300, a 2000 ms limit
// gives 300 and a 120 ms limit gives 50.
int VX_ReplyFraming::idleGapFor(int limitMs) const {
    return qBound(settleMs, limitMs / 4, idleGapMs);
}

// Kinds follow isDefaultChannelOpen; an unknown kind or missing channel leaves dev null, and
// requestReply returns an empty array.
QByteArray requestOverDefaultChannel(int kind, const QString& text, int timeoutMs,
                                     const std::function<bool()>& keepWaiting,
                                     const VX_ReplyFraming& framing) {
    VX_Device* dev = nullptr;
    switch (kind) {
    case 0:
        dev = defaultSerialPort();
        break;
    case 1:
        dev = defaultNetClient();
        break;
    case 2:
        dev = defaultNetServer();
        break;
    default:
        break;
    }
    return requestReply(dev, text, timeoutMs, keepWaiting, framing);
}

namespace {

// Either a newline or a carriage return counts, so replies ending in \r\n, \n or \r all qualify.
bool endsWithLineEnd(const QByteArray& b) {
    return !b.isEmpty() && (b.endsWith('\n') || b.endsWith('\r'));
}

// Releases the channel's bytes to its other listeners when the wait ends, also when the
// channel went away meanwhile.
class ReadHold {
public:
    explicit ReadHold(VX_Device* d) : dev(d) { dev->holdReadReady(); }
    ~ReadHold() {
        if (dev)
            dev->releaseReadReady();
    }
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;

private:
    // A guarded pointer, so the destructor skips a channel deleted during the wait.
    QPointer<VX_Device> dev;
};

} // namespace

// Returns empty when the channel is missing or closed, when the write fails, on timeout or
// cancellation, or when the channel is deleted while waiting.
QByteArray requestReply(VX_Device* dev, const QString& text, int timeoutMs,
                        const std::function<bool()>& keepWaiting, const VX_ReplyFraming& framing) {
    if (!dev || !dev->isOpen())
        return QByteArray();
    QPointer<VX_Device> guard(dev);
    // The hold starts before the buffer is cleared and the request sent, so no part of the reply
    // reaches other readReady listeners.
    ReadHold hold(dev);
    // Clearing first keeps older unread bytes out of the reply.
    dev->clearReceiveBuffer();
    if (!dev->write(text.toUtf8()))
        return QByteArray();
    const int idleGap = framing.idleGapFor(timeoutMs);
    QElapsedTimer t;
    t.start();
    int seen = 0;
    qint64 lastChange = 0;
    while (guard && t.elapsed() < timeoutMs && (!keepWaiting || keepWaiting())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!guard)
            break;
        const QByteArray buf = guard->receiveBuffer();
        // A reply reaching maxBytes is cut to that size and returned at once, without waiting for
        // quiet.
        if (buf.size() >= framing.maxBytes)
            return buf.left(framing.maxBytes);
        // lastChange marks when the buffer last grew; quiet time is measured from it.
        if (buf.size() != seen) {
            seen = buf.size();
            lastChange = t.elapsed();
        } else if (!buf.isEmpty()) {
            const qint64 quiet = t.elapsed() - lastChange;
            // A reply ending in a line end needs only settleMs of quiet, any other only idleGap:
            // with settleMs 20, OK\r\n arriving at 40 ms is returned at about 60 ms.
            if ((endsWithLineEnd(buf) && quiet >= framing.settleMs) || quiet >= idleGap)
                return buf;
        }
        QThread::msleep(1);
    }
    // Time ran out or waiting was cancelled; bytes already received are discarded, not returned.
    return QByteArray();
}
