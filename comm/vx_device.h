#pragma once
// Communication channels: a serial port, a TCP client or a TCP server, each registered under a
// name ("DefaultSirialPort", "DefaultNetClient", "DefaultNetServer", "main192.168.3.100", ...).
// Channels live on the GUI thread; received bytes arrive through readReady.

#include <functional>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QSerialPort;
class QTcpServer;
class QTcpSocket;
class QTimer;

class VX_Device : public QObject {
    Q_OBJECT
public:
    explicit VX_Device(const QString& name, QObject* parent = nullptr);
    ~VX_Device() override;

    QString name() const { return channelName; }
    virtual bool isOpen() const = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    // True when every byte was handed to the connection.
    virtual bool write(const char* data, qint64 length) = 0;
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }

    // Bytes received since the last clear; requestOverDefaultChannel waits on it.
    QByteArray receiveBuffer() const { return received; }
    void clearReceiveBuffer() { received.clear(); }

signals:
    void readReady(QByteArray data);

protected:
    void deliver(const QByteArray& data);

private:
    QString channelName;
    QByteArray received;
};

class VX_SerialPort : public VX_Device {
    Q_OBJECT
public:
    VX_SerialPort(const QString& name, const QString& portName, int baudRate, QObject* parent = nullptr);
    bool isOpen() const override;
    bool open() override;
    void close() override;
    bool write(const char* data, qint64 length) override;

private:
    QSerialPort* port;
};

class VX_TCPClient : public VX_Device {
    Q_OBJECT
public:
    VX_TCPClient(const QString& name, const QString& host, quint16 port, QObject* parent = nullptr);
    bool isOpen() const override;
    // Connects and waits up to connectTimeoutMs for the connection.
    bool open() override;
    void close() override;
    bool write(const char* data, qint64 length) override;
    static constexpr int connectTimeoutMs = 3000;

private:
    QTcpSocket* socket;
    QString host;
    quint16 port;
};

class VX_TCPServer : public VX_Device {
    Q_OBJECT
public:
    VX_TCPServer(const QString& name, const QString& address, quint16 port, QObject* parent = nullptr);
    bool isOpen() const override;
    bool open() override;
    void close() override;
    // Writes to the current client (the last one selected or the last one connected).
    bool write(const char* data, qint64 length) override;

    quint16 serverPort() const;
    // The connected clients as "address:port".
    QStringList clientList() const;
    // Selects the client later writes go to; false when none matches.
    bool setCurrentClient(const QString& addressAndPort);
    // An interval of 0 or less stops the check; a client silent for more than interval x
    // missesAllowed is dropped.
    void setHeartCheck(int intervalMs, int missesAllowed);
    int heartCheckInterval() const { return heartInterval; }

private:
    void onNewConnection();
    void checkHeartbeats();
    static QString clientKey(const QTcpSocket* s);

    QTcpServer* server;
    QString address;
    quint16 port;
    QList<QPointer<QTcpSocket>> clients;
    QHash<QTcpSocket*, qint64> lastSeen;
    QPointer<QTcpSocket> current;
    QTimer* heartTimer;
    int heartInterval = 0;
    int heartMisses = 0;
};

// Channels by name. The registry owns what it holds.
class DeviceRegistry : public QObject {
    Q_OBJECT
public:
    static DeviceRegistry* instance();
    // Replaces (and deletes) a channel registered under the same name.
    void registerDevice(VX_Device* device);
    void removeDevice(const QString& name);
    VX_Device* GetDevice(const QString& name) const;
    QStringList names() const { return devices.keys(); }
    // Builds the default channels from group "Communication" of the machine ini:
    // "SerialEnable", "SerialName", "BaudRate"; "NetMode" (0 client, 1 server),
    // "NetIp", "NetPort". Existing channels of those names are replaced.
    void loadChannels();

private:
    DeviceRegistry() = default;
    QHash<QString, VX_Device*> devices;
};

VX_SerialPort* defaultSerialPort();
VX_TCPClient* defaultNetClient();
VX_TCPServer* defaultNetServer();

// Writes text as UTF-8 to a default channel (kind 0 serial, 1 TCP client, 2 TCP server), clears
// its receive buffer and waits, processing events, until bytes arrive, timeoutMs passes or
// keepWaiting turns false. Empty when the channel is missing or closed or the write fails.
QByteArray requestOverDefaultChannel(int kind, const QString& text, int timeoutMs,
                                     const bool* keepWaiting = nullptr);
// The same, asking keepWaiting() between rounds of event processing (null: wait the time-out).
QByteArray requestOverDefaultChannel(int kind, const QString& text, int timeoutMs,
                                     const std::function<bool()>& keepWaiting);
