#pragma once
// Communication channels: a serial port, a TCP client, a TCP server or a UDP socket, each registered under a
// name ("DefaultSirialPort", "DefaultNetClient", "DefaultNetServer", "main192.168.3.100", ...).
// Channels live on the GUI thread; received bytes arrive through readReady.

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class QSerialPort;
class QTcpServer;
class QTcpSocket;
class QTimer;
class QUdpSocket;

class VX_Device : public QObject {
    Q_OBJECT
public:
    explicit VX_Device(const QString& name, QObject* parent = nullptr);
    ~VX_Device() override;

    QString name() const { return channelName; }
    // 0 serial port, 1 TCP client, 2 TCP server, 3 UDP; fixed at construction.
    int deviceType() const { return channelType; }
    QString typeName() const { return typeName(channelType); }
    static QString typeName(int type);
    // The Qt device read and written last; for a server the client whose bytes came last,
    // null once a client has joined or left since.
    virtual QIODevice* ioDevice() const = 0;
    virtual bool isOpen() const = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    // True when every byte was handed to the connection.
    virtual bool write(const char* data, qint64 length) = 0;
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }

    // Bytes received since the last clear (the last maxBuffered of them); requestOverDefaultChannel
    // waits on it.
    QByteArray receiveBuffer() const { return received; }
    void clearReceiveBuffer() { received.clear(); }
    static constexpr int maxBuffered = 1 << 20;
    // While a request waits for its reply the bytes are the waiter's alone: readReady is not
    // emitted, so the remote-command parser and other listeners never see a reply. Counted,
    // so nested holds release in order.
    void holdReadReady() { ++readHolds; }
    void releaseReadReady() {
        if (readHolds > 0)
            --readHolds;
    }
    bool isReadReadyHeld() const { return readHolds > 0; }
    // Clears the receive buffer and waits up to timeoutMs for bytes, processing events while
    // *keepWaiting holds (without a flag the event loop runs until the time-out or bytes).
    QByteArray waitForReply(int timeoutMs, const bool* keepWaiting = nullptr);

    // Whether the channels write their lines to the debug log (on by default). A program
    // beside VX-CAD turns it off, so that it never opens the program's log file.
    static void setDebugLog(bool on);
    static bool isDebugLogOn();

signals:
    void readReady(QByteArray data);
    // A TCP connection was made or lost, a server client joined or left, or a TCP channel closed.
    void connectChanged();

protected:
    void deliver(const QByteArray& data);
    int channelType = 0;

private:
    friend class DeviceRegistry;
    QString channelName;
    QByteArray received;
    int readHolds = 0;
};

class VX_SerialPort : public VX_Device {
    Q_OBJECT
public:
    VX_SerialPort(const QString& name, const QString& portName, int baudRate, QObject* parent = nullptr);
    // 115200 baud, 8 data bits, 1 stop bit, no parity, on the first port the system lists.
    explicit VX_SerialPort(const QString& name, QObject* parent = nullptr);
    QIODevice* ioDevice() const override;
    bool isOpen() const override;
    bool open() override;
    void close() override;
    bool write(const char* data, qint64 length) override;
    using VX_Device::write;

    // Settings in Qt's serial numbers (QSerialPort::DataBits, StopBits, Parity).
    QString portName() const;
    bool setPortName(const QString& name);
    int baudRate() const;
    bool setBaudRate(int rate);
    int dataBits() const;
    bool setDataBits(int bits);
    int stopBits() const;
    bool setStopBits(int code);
    int parity() const;
    bool setParity(int code);
    // Station number of the device on the line, -1 for none.
    int station() const { return stationNumber; }
    bool setStation(int number) {
        stationNumber = number;
        return true;
    }

private:
    QSerialPort* port;
    int stationNumber = -1;
};

class VX_TCPClient : public VX_Device {
    Q_OBJECT
public:
    VX_TCPClient(const QString& name, const QString& host, quint16 port, QObject* parent = nullptr);
    // Destination 127.0.0.1:8080, not connected.
    explicit VX_TCPClient(const QString& name, QObject* parent = nullptr);
    QIODevice* ioDevice() const override;
    bool isOpen() const override;
    // Connects and waits up to connectTimeoutMs for the connection.
    bool open() override;
    // Starts connecting and returns at once; connectChanged tells when the connection is made.
    bool openNoWait();
    void close() override;
    bool write(const char* data, qint64 length) override;
    using VX_Device::write;
    void flush();
    static constexpr int connectTimeoutMs = 3000;

    // Every interval a check runs: while fewer than missesAllowed checks passed since bytes
    // last came, "[c]" is sent (unless something else was written since the last check);
    // after that the connection is closed. An interval of 0 or less stops the checks.
    void setHeartCheck(int intervalMs, int missesAllowed);
    int heartCheckInterval() const { return heartInterval; }

    // The destination, used by the next open. setRemoteAddress takes IP addresses only;
    // setRemotePort refuses numbers outside 1..65535.
    QString remoteAddress() const { return host; }
    bool setRemoteAddress(const QString& address);
    int remotePort() const { return port; }
    bool setRemotePort(int number);
    // Local port of the connection, -1 when not connected.
    int localPort() const;

private:
    void onSocketError();
    void onConnected();
    void checkHeart();
    void startConnect();
    QTcpSocket* socket;
    QString host;
    quint16 port;
    bool relayDisconnect = false;
    QTimer* heartTimer;
    int heartInterval = 0;
    int heartMisses = 5;
    int silence = -99999999;
    bool written = false;
};

class VX_TCPServer : public VX_Device {
    Q_OBJECT
public:
    VX_TCPServer(const QString& name, const QString& address, quint16 port, QObject* parent = nullptr);
    // Listens on 0.0.0.0:8080 once opened.
    explicit VX_TCPServer(const QString& name, QObject* parent = nullptr);
    QIODevice* ioDevice() const override;
    bool isOpen() const override;
    bool open() override;
    void close() override;
    // Writes to the current client (the last one selected or the last one connected).
    bool write(const char* data, qint64 length) override;
    using VX_Device::write;

    quint16 serverPort() const;
    // Listen address and port, used by the next open; setAddress takes an IP address or an
    // empty text (any address), setPort 0..65535 (0: a free port chosen by the system).
    QString address() const { return listenAddr; }
    bool setAddress(const QString& text);
    int port() const { return listenPort; }
    bool setPort(int number);
    bool setListenAddress(const QString& text) { return setAddress(text); }
    bool setListenPort(int number) { return setPort(number); }
    // The client writes go to, as "address:port"; empty when there is none.
    QString currentClient() const;
    // The connected clients as "address:port".
    QStringList clientList() const;
    // Selects the client later writes go to; false when none matches.
    bool setCurrentClient(const QString& addressAndPort);
    // Every interval each client gets "[s]" while fewer than missesAllowed checks passed since
    // its bytes last came (one write since the last check spares the first client visited);
    // after that it is dropped. An interval of 0 or less stops the checks.
    void setHeartCheck(int intervalMs, int missesAllowed);
    int heartCheckInterval() const { return heartInterval; }
    void flush();

    // Peers allowed to connect, as addresses; empty allows every peer. Others are closed at once.
    void setAllowedPeers(const QStringList& addresses);
    QStringList allowedPeers() const { return allowList; }
    // At most this many clients at once (0: no limit); a client beyond it is closed at once.
    void setMaxClients(int count) { maxClients = qMax(0, count); }
    int clientLimit() const { return maxClients; }
    // Writes to one listed client, whichever is current; false when it is not listed.
    bool writeTo(QIODevice* client, const QByteArray& data);
    // The peer text "address:port" of a listed client, empty for anything else.
    QString peerOf(const QIODevice* client) const;

private:
    void onNewConnection();
    void checkHeartbeats();
    static QString clientKey(const QTcpSocket* s);
    bool peerAllowed(const QTcpSocket* s) const;

    void dropClient(QTcpSocket* s);

    QTcpServer* server;
    QString listenAddr;
    quint16 listenPort;
    QPointer<QTcpSocket> lastRead;
    QList<QPointer<QTcpSocket>> clients;
    // Checks passed since each client's bytes last came.
    QHash<QTcpSocket*, int> missed;
    QPointer<QTcpSocket> current;
    QTimer* heartTimer;
    int heartInterval = 0;
    int heartMisses = 5;
    bool written = false;
    QStringList allowList;
    int maxClients = 0;
};

class VX_UdpNet : public VX_Device {
    Q_OBJECT
public:
    // Binds port 1024 once opened and sends to 127.0.0.1:1025.
    explicit VX_UdpNet(const QString& name, QObject* parent = nullptr);
    QIODevice* ioDevice() const override;
    bool isOpen() const override;
    bool open() override;
    void close() override;
    // One datagram to the destination, whoever sent the datagrams received.
    bool write(const char* data, qint64 length) override;
    using VX_Device::write;

    QString remoteAddress() const;
    bool setRemoteAddress(const QString& address);
    int remotePort() const { return dstPort; }
    bool setRemotePort(int number);
    // The port bound by the next open; 0 lets the system choose (see boundPort).
    int localPort() const { return srcPort; }
    bool setLocalPort(int number);
    int boundPort() const;

private:
    void readDatagrams();
    QUdpSocket* socket;
    QString dstAddr;
    quint16 dstPort = 1025;
    quint16 srcPort = 1024;
};

// Channels by name. The registry owns what it holds.
class DeviceRegistry : public QObject {
    Q_OBJECT
public:
    static DeviceRegistry* instance();
    // Replaces (and deletes) a channel registered under the same name.
    void registerDevice(VX_Device* device);
    // A new closed channel of type 0 serial, 1 TCP client, 2 TCP server or 3 UDP under name; false,
    // creating nothing, when the name is taken or the type unknown.
    bool AddDevice(int type, const QString& name);
    bool removeDevice(const QString& name);
    // Moves the channel to newName, replacing (and deleting) a channel held there; false when
    // oldName is absent.
    bool renameDevice(const QString& oldName, const QString& newName);
    VX_Device* GetDevice(const QString& name) const;
    // Sorted by name.
    QStringList names() const { return devices.keys(); }
    // Builds the channels stored in group "Communication" of the machine ini (see
    // MSTSettingsIO::loadChannels). Older set-ups that keep only "SerialEnable", "SerialName",
    // "BaudRate", "NetMode", "NetIp" and "NetPort" still get their default channels.
    void loadChannels();

private:
    DeviceRegistry() = default;
    QMap<QString, VX_Device*> devices;
};

// Group names of the link types in the settings: 0 "SerialPort", 1 "TcpCline", 2 "TcpServer",
// 3 "UdpNet". An unknown name counts as type 0.
namespace linkTypeNames {
QString nameOf(int type);
int typeOf(const QString& name);
} // namespace linkTypeNames

VX_SerialPort* defaultSerialPort();
VX_TCPClient* defaultNetClient();
VX_TCPServer* defaultNetServer();
// Whether the default channel of kind 0 serial, 1 TCP client, 2 TCP server exists and is open.
bool isDefaultChannelOpen(int kind);
// "SerialMode" (0 variable text, 1 remote commands, 2 autofocus frames) and "NetMode"
// (0 client for variable text, 1 server for remote commands) of group "Communication".
int serialMode();
int netMode();

// How a reply on a channel ends. Peers send a reply in one or more pieces: it is complete
// when it ends in a line end (CR or LF) and nothing follows within settleMs, when nothing
// follows any byte within the idle gap, or when it reaches maxBytes (cut there). The idle gap
// is idleGapMs, but at most a quarter of the wait's limit, so that a short limit still
// leaves room for it.
struct VX_ReplyFraming {
    int settleMs = 20;
    int idleGapMs = 150;
    int maxBytes = 64 * 1024;
    int idleGapFor(int limitMs) const;
};

// Writes text as UTF-8 to a default channel (kind 0 serial, 1 TCP client, 2 TCP server), clears
// its receive buffer and waits, processing events, for a complete reply (see VX_ReplyFraming)
// until timeoutMs passes or keepWaiting turns false. While it waits the channel's bytes go to
// it alone (VX_Device::holdReadReady). Empty when the channel is missing or closed, the write
// fails, or no complete reply came: a reply cut off by the limit is never returned.
QByteArray requestOverDefaultChannel(int kind, const QString& text, int timeoutMs,
                                     const bool* keepWaiting = nullptr);
// The same, asking keepWaiting() between rounds of event processing (null: wait the time-out).
QByteArray requestOverDefaultChannel(int kind, const QString& text, int timeoutMs,
                                     const std::function<bool()>& keepWaiting,
                                     const VX_ReplyFraming& framing = VX_ReplyFraming());
// The request on a given channel.
QByteArray requestReply(VX_Device* channel, const QString& text, int timeoutMs,
                        const std::function<bool()>& keepWaiting,
                        const VX_ReplyFraming& framing = VX_ReplyFraming());
