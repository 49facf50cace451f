#pragma once
// The USB serial packet link between a host copy of the program and a device-side copy:
// CRC-checked frames of 12-byte sub-packets, a reader thread that cuts the received bytes into
// frames, and the file transfer that carries marking files to the device.
//
// Frame: 55 AA, command (u16 LE), N (u8), L = 12 N (u16 LE), N sub-packets (id u16 LE and 10
// data bytes), CRC-16/CCITT-FALSE over everything after the header (u16 BE).
//
// The port is read and written on the thread that owns the SerialComm; only the parsing runs on
// the reader thread, which gets the bytes in order through a queued signal.

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>

class QThread;
class QTimer;

struct SubPacket {
    quint16 id = 0;
    QByteArray data;
};
Q_DECLARE_METATYPE(SubPacket)
Q_DECLARE_METATYPE(QVector<SubPacket>)

namespace UsbCmd {
enum : quint16 { FileData = 0xAAAA, FileEnd = 0xBBBB, Quiet = 0xCCCC, Ack = 0xDDDD };
}

class SerialCommWorker : public QObject {
    Q_OBJECT
public:
    SerialCommWorker() = default;

    static quint16 crc16(const QByteArray& bytes);
    QByteArray buffer;

signals:
    void packetReceived(quint16 cmdType, QVector<SubPacket> subpkgs);

public slots:
    // The bytes the port delivered, in order.
    void onReadyRead(const QByteArray& bytes);
    void parsePkg();
};

class SerialComm : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxSubPackets = 84;

    explicit SerialComm(const QString& portName, QObject* parent = nullptr);
    ~SerialComm() override;

    bool openPort();
    bool isOpen() const { return port && port->isOpen(); }
    QString portName() const { return port->portName(); }
    // One frame built and queued for writing; false (nothing sent) for 0 or more than 84.
    bool sendPackets(quint16 cmdType, const QVector<SubPacket>& subPackets);
    // The whole frame, built as sendPackets builds it.
    static QByteArray buildFrame(quint16 cmdType, const QVector<SubPacket>& subPackets);
    // Sends one file in data frames and an end frame with its true length, each frame written
    // whole before the next; false when the file cannot be read or a frame did not go out.
    bool sendFile(const QString& path);
    void openReceiveFile(const QString& name);

    // Where received files go ("/home/cad" on the device).
    void setReceiveFolder(const QString& folder) { m_receiveFolder = folder; }
    QString receiveFolder() const { return m_receiveFolder; }

    // Reply handlers: one slot per reply id; each is used once.
    using ReplyHandler = std::function<void(const QVariantList& values)>;
    // False for an id without a slot.
    static bool setReplyHandler(quint16 id, ReplyHandler handler);
    static bool hasReplySlot(quint16 id);
    static std::function<void(bool)>& ackHandler();
    // The value kinds of a reply id: "" status only, b bool, h i16, H u16, i i32, q i64, f float.
    static const char* replyLayout(quint16 id);

    QSerialPort* port = nullptr;
    QFile receiveFile;
    SerialCommWorker* worker = nullptr;
    QThread* workerThread = nullptr;

signals:
    void fileMark(QString file);
    void bytesForWorker(QByteArray bytes);

public slots:
    // Writes one whole frame and waits up to 3000 ms for it to leave; false when it did not.
    bool writePacket(quint16 cmdType, QByteArray buffer);
    void processPacket(quint16 cmdType, QVector<SubPacket> subPackets);
    void handleSerialError(QSerialPort::SerialPortError error);

private slots:
    void readPort();

private:
    void closeWorker();
    void dropReceiveFile(const char* why);
    int nextFileNumber() const;

    QString m_receiveFolder = QStringLiteral("/home/cad");
    QString m_finalName;   // the received file's name once it is complete
    quint16 m_nextId = 0;  // the chunk id the open receive file expects next
    bool m_damaged = false;
    qint64 m_received = 0;
};
