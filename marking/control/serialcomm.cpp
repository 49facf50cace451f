/*
 * Runs a serial link to a board whose frames carry up to a fixed number of 12-byte subpackets
 * between a 0x55 0xAA header and a CRC. Received bytes go from readPort through the bytesForWorker
 * signal into the worker's buffer, where a 1 ms timer on the worker thread runs parsePkg, and each
 * checked frame comes back to processPacket through packetReceived. processPacket writes FileData
 * chunks into a numbered .vxq file, fires the one-shot acknowledgement handler, or decodes replies
 * by the layout table and calls the one-shot handler waiting in that reply's slot. openPort must
 * run before frames can be received, and the handler tables are static, so all SerialComm objects
 * share them.
 */
#include "marking/control/serialcomm.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QtEndian>

#include <array>
#include <cstring>

#include "marking/control/dw_markinghost.h"

namespace {

// Received files are numbered across the process's life.
int scReceiveFileCounter = 0;

// Bytes around the payload: header 2, command 2, subpacket count 1, payload length 2 and CRC 2.
constexpr int scFrameOverhead = 9;
// A subpacket is a little-endian 2-byte id followed by scDataSize data bytes.
constexpr int scSubPacketSize = 12;
constexpr int scDataSize = 10;

// A run of reply ids that share one layout; each layout letter is one value for scDecode, and an
// empty layout means the reply carries no values.
struct ScReplySlot {
    quint16 first;
    quint16 last;
    const char* layout;
};

// Reply id = board command code x 256; the link probe keeps 0xABCD.
constexpr ScReplySlot scReplySlots[] = {
    {0x1700, 0x1700, ""},    {0x1A00, 0x1A00, ""},    {0x1C00, 0x1C00, ""},    {0x1E00, 0x1E00, ""},
    {0x2000, 0x2000, ""},    {0x2200, 0x2200, ""},    {0x2400, 0x2400, ""},    {0x2600, 0x2600, ""},
    {0x2800, 0x2F00, ""},    {0x3100, 0x3400, ""},    {0x3800, 0x3A00, ""},    {0x3D00, 0x3E00, ""},
    {0x4000, 0x4200, ""},    {0x4600, 0x4A00, ""},    {0x4C00, 0x4F00, ""},    {0x0400, 0x0900, "b"},
    {0x0E00, 0x0E00, "b"},   {0x1100, 0x1200, "b"},   {0xABCD, 0xABCD, "b"},   {0x0100, 0x0200, "h"},
    {0x0A00, 0x0A00, "h"},   {0x1000, 0x1000, "h"},   {0x1400, 0x1600, "h"},   {0x1F00, 0x1F00, "h"},
    {0x2100, 0x2100, "h"},   {0x2300, 0x2300, "h"},   {0x2500, 0x2500, "h"},   {0x2700, 0x2700, "h"},
    {0x3000, 0x3000, "h"},   {0x3C00, 0x3C00, "h"},   {0x3F00, 0x3F00, "h"},   {0x0300, 0x0300, "hhh"},
    {0x1B00, 0x1B00, "hhh"}, {0x1800, 0x1800, "i"},   {0x1D00, 0x1D00, "ii"},  {0x1300, 0x1300, "q"},
    {0x1900, 0x1900, "f"},   {0x3500, 0x3600, "ff"},  {0x3B00, 0x3B00, "ff"},  {0x4300, 0x4400, "ff"},
    {0x3700, 0x3700, "fh"},  {0x4500, 0x4500, "fH"},  {0x4B00, 0x4B00, "ffH"},
};

// One pending handler per slot index from scSlotIndex; being static, it is shared by every
// SerialComm.
std::array<SerialComm::ReplyHandler, 256>& scHandlers() {
    static std::array<SerialComm::ReplyHandler, 256> handlers;
    return handlers;
}

// Slots are whole multiples of 256 except the probe, which gets the last one.
int scSlotIndex(quint16 id) {
    // Example: 0x3500 gives slot 53.
    return id == 0xABCD ? 255 : id >> 8;
}

// Reads the values named by the layout from the data in order, all little-endian: b is a 1-byte
// bool, h and H are signed and unsigned 16-bit, i is 32-bit, q is 64-bit and f is a 32-bit float.
// Example: "fH" reads a float from bytes 0 to 3 and an unsigned value from bytes 4 and 5.
QVariantList scDecode(const char* layout, const QByteArray& data) {
    QVariantList values;
    const uchar* p = reinterpret_cast<const uchar*>(data.constData());
    int at = 0;
    auto room = [&](int n) { return at + n <= data.size(); };
    for (const char* k = layout; *k; ++k) {
        switch (*k) {
        case 'b':
            if (room(1))
                values << QVariant(p[at] != 0);
            // The offset advances even when the bytes are missing, so short data gives a shorter
            // list rather than shifted values.
            at += 1;
            break;
        case 'h':
            if (room(2))
                values << QVariant(int(qFromLittleEndian<qint16>(p + at)));
            at += 2;
            break;
        case 'H':
            if (room(2))
                values << QVariant(uint(qFromLittleEndian<quint16>(p + at)));
            at += 2;
            break;
        case 'i':
            if (room(4))
                values << QVariant(qFromLittleEndian<qint32>(p + at));
            at += 4;
            break;
        case 'q':
            if (room(8))
                values << QVariant(qFromLittleEndian<qint64>(p + at));
            at += 8;
            break;
        case 'f':
            if (room(4)) {
                const quint32 bits = qFromLittleEndian<quint32>(p + at);
                float f;
                std::memcpy(&f, &bits, sizeof f);
                values << QVariant(f);
            }
            at += 4;
            break;
        default:
            break;
        }
    }
    // An empty layout still yields one true value, so the handler learns that the reply arrived.
    if (!*layout)
        values << QVariant(true);
    return values;
}

QString scNow() {
    return QTime::currentTime().toString("mm:ss.zzz");
}

} // namespace

// ---- worker

quint16 SerialCommWorker::crc16(const QByteArray& bytes) {
    // The CRC uses polynomial 0x1021, start value 0xFFFF, most significant bit first, and no final
    // XOR.
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint16(quint8(c)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

void SerialCommWorker::onReadyRead(const QByteArray& bytes) {
    buffer.append(bytes);
}

void SerialCommWorker::parsePkg() {
    static const QByteArray header("\x55\xAA", 2);
    // The smallest frame with one subpacket is 9 + 12 = 21 bytes, so fewer than 21 bytes waits for
    // the next timer tick.
    while (buffer.size() > 20) {
        const int headerPos = buffer.indexOf(header);
        if (headerPos < 0) {
            qDebug() << "@@@@@@@@@" << "parsePkg::headerPos < 0 hear error11111111";
            // With no header anywhere, nothing is kept, not even a final 0x55 byte.
            buffer.clear();
            return;
        }
        if (headerPos > 0) {
            qDebug() << "@@@@@@@@@" << "parsePkg::headerPos > 0 hear error222222222";
            buffer.remove(0, headerPos);
        }
        if (buffer.size() <= 20)
            return;
        const uchar* p = reinterpret_cast<const uchar*>(buffer.constData());
        const quint16 cmd = qFromLittleEndian<quint16>(p + 2);
        const int n = p[4];
        const int len = qFromLittleEndian<quint16>(p + 5);
        // The length must equal 12 per subpacket. On a mismatch only the two header bytes are
        // dropped, so the search restarts right after them.
        if (len != scSubPacketSize * n) {
            qDebug() << "@@@@@@@@@" << "parsePkg::Invalid packet length or subNum mismatch";
            buffer.remove(0, 2);
            continue;
        }
        // An incomplete frame stays buffered. Example: n = 2 gives len 24, so 33 bytes are needed.
        if (buffer.size() < scFrameOverhead + len)
            return;
        // The CRC follows the payload with its high byte first and covers the 5 + len bytes from
        // the command to the payload's end.
        const quint16 crc = qFromBigEndian<quint16>(p + 7 + len);
        if (crc16(buffer.mid(2, 5 + len)) != crc) {
            qDebug() << "@@@@@@@@@" << "parsePkg::CRC check failed";
            // A bad CRC discards the whole claimed frame, not just its header.
            buffer.remove(0, scFrameOverhead + len);
            continue;
        }
        QVector<SubPacket> subs;
        subs.reserve(n);
        for (int i = 0; i < n; ++i) {
            SubPacket s;
            s.id = qFromLittleEndian<quint16>(p + 7 + scSubPacketSize * i);
            // Data starts 2 bytes after each id: 7 + 2 = 9.
            s.data = buffer.mid(9 + scSubPacketSize * i, scDataSize);
            subs << s;
        }
        buffer.remove(0, scFrameOverhead + len);
        // This is emitted on the worker thread, so processPacket runs queued in SerialComm's
        // thread.
        emit packetReceived(cmd, subs);
    }
}

// ---- link

SerialComm::SerialComm(const QString& portName, QObject* parent) : QObject(parent) {
    port = new QSerialPort(this);
    port->setPortName(portName);
    // The link runs at 1,500,000 baud with 8 data bits, no parity and one stop bit.
    port->setBaudRate(1500000);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    // Frames are binary: software flow control would swallow every 0x11 and 0x13 they carry.
    port->setFlowControl(QSerialPort::NoFlowControl);
    port->setReadBufferSize(40960);
}

// The parser thread is stopped before the port is closed, and a half-received .part file is
// removed.
SerialComm::~SerialComm() {
    closeWorker();
    if (port->isOpen())
        port->close();
    if (receiveFile.isOpen())
        dropReceiveFile("link closed");
}

bool SerialComm::openPort() {
    if (!port->open(QIODevice::ReadWrite)) {
        qDebug() << "cannot open usbserial:" << port->portName();
        return false;
    }
    // Registered so that these types can cross threads in queued signals.
    qRegisterMetaType<QSerialPort::SerialPortError>("QSerialPort::SerialPortError");
    connect(port, &QSerialPort::errorOccurred, this, &SerialComm::handleSerialError, Qt::UniqueConnection);
    qRegisterMetaType<QVector<SubPacket>>("QVector<SubPacket>");
    // Reopening replaces any earlier worker and its thread.
    closeWorker();
    worker = new SerialCommWorker;
    connect(port, &QSerialPort::readyRead, this, &SerialComm::readPort, Qt::UniqueConnection);
    connect(this, &SerialComm::bytesForWorker, worker, &SerialCommWorker::onReadyRead);
    // The timer is the worker's child, so it moves to the worker thread with it and is deleted
    // with it. It is started through QThread::started so that it runs on that thread.
    auto* timer = new QTimer(worker);
    timer->setInterval(1);
    connect(timer, &QTimer::timeout, worker, &SerialCommWorker::parsePkg);
    workerThread = new QThread(this);
    worker->moveToThread(workerThread);
    connect(workerThread, &QThread::started, timer, qOverload<>(&QTimer::start));
    connect(worker, &SerialCommWorker::packetReceived, this, &SerialComm::processPacket);
    // The worker is freed through this connection; closeWorker only forgets the pointer.
    connect(workerThread, &QThread::finished, worker, &QObject::deleteLater);
    workerThread->start(QThread::InheritPriority);
    qDebug() << "USB串口已打开:" << port->portName();
    return true;
}

// Runs in SerialComm's thread. The bytes reach the worker's buffer only through the queued signal,
// so buffer is touched on the worker thread alone.
void SerialComm::readPort() {
    const QByteArray bytes = port->readAll();
    if (!bytes.isEmpty())
        emit bytesForWorker(bytes);
}

void SerialComm::closeWorker() {
    if (!workerThread)
        return;
    // Cut first so that no further bytes are queued to a worker whose thread is stopping. quit and
    // wait block until its event loop ends.
    disconnect(this, &SerialComm::bytesForWorker, nullptr, nullptr);
    workerThread->quit();
    workerThread->wait();
    delete workerThread;
    workerThread = nullptr;
    worker = nullptr;
}

// Example: one subpacket gives 2 + 5 + 12 + 2 = 21 bytes. Data longer than 10 bytes is cut, and
// shorter data is padded with zeros.
QByteArray SerialComm::buildFrame(quint16 cmdType, const QVector<SubPacket>& subPackets) {
    QByteArray payload;
    payload.reserve(scSubPacketSize * subPackets.size());
    for (const SubPacket& s : subPackets) {
        payload.append(char(s.id & 0xFF));
        payload.append(char(s.id >> 8));
        QByteArray d = s.data.left(scDataSize);
        d.append(QByteArray(scDataSize - d.size(), '\0'));
        payload.append(d);
    }
    QByteArray body;
    body.append(char(cmdType & 0xFF));
    body.append(char(cmdType >> 8));
    // The count fits a single byte, and the payload length follows low byte first.
    body.append(char(subPackets.size()));
    body.append(char(payload.size() & 0xFF));
    body.append(char(payload.size() >> 8));
    body.append(payload);
    const quint16 crc = SerialCommWorker::crc16(body);
    QByteArray frame("\x55\xAA", 2);
    frame.append(body);
    // High byte first, which is the order parsePkg reads.
    frame.append(char(crc >> 8));
    frame.append(char(crc & 0xFF));
    return frame;
}

bool SerialComm::sendPackets(quint16 cmdType, const QVector<SubPacket>& subPackets) {
    // An empty list or one over MaxSubPackets is refused before any frame is built.
    if (subPackets.isEmpty() || subPackets.size() > MaxSubPackets)
        return false;
    const QByteArray frame = buildFrame(cmdType, subPackets);
    // The frame is built in the caller's thread but written later in this object's thread, so true
    // only means it was queued, not that it was sent.
    QMetaObject::invokeMethod(this, "writePacket", Qt::QueuedConnection, Q_ARG(quint16, cmdType),
                              Q_ARG(QByteArray, frame));
    if (cmdType != UsbCmd::Quiet)
        qDebug().noquote() << scNow() + ":Send bufferPkgs: 0x" + QString::number(subPackets.first().id, 16)
                           << "pkgcount:" << subPackets.size();
    return true;
}

// Blocks the calling thread until every byte is handed to the port and drained. A single wait
// lasting 3 s without progress fails the write.
bool SerialComm::writePacket(quint16 cmdType, QByteArray buffer) {
    Q_UNUSED(cmdType);
    if (!port->isOpen()) {
        qDebug() << "writePacket: port not open";
        return false;
    }
    qint64 written = 0;
    while (written < buffer.size()) {
        const qint64 n = port->write(buffer.constData() + written, buffer.size() - written);
        if (n < 0) {
            qDebug() << "writePacket: write failed" << port->errorString();
            return false;
        }
        written += n;
    }
    while (port->bytesToWrite() > 0) {
        if (!port->waitForBytesWritten(3000)) {
            qDebug() << "writePacket: frame not sent in time";
            return false;
        }
    }
    return true;
}

// Sends the file in 10-byte chunks numbered from 0, packing up to MaxSubPackets chunks per
// FileData frame. Example: a 25-byte file gives chunks 0 to 2 of 10, 10 and 5 bytes, then an end
// frame with id 3 and length 25.
bool SerialComm::sendFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "cannot open this file:" << path;
        return false;
    }
    // Written frame by frame (not queued), so a frame that does not leave fails the send.
    auto send = [this](quint16 cmd, const QVector<SubPacket>& list) {
        return !list.isEmpty() && list.size() <= MaxSubPackets && writePacket(cmd, buildFrame(cmd, list));
    };
    QVector<SubPacket> list;
    quint16 chunk = 0;
    qint64 total = 0;
    while (!file.atEnd()) {
        const QByteArray bytes = file.read(scDataSize);
        if (bytes.isEmpty()) {
            qDebug() << "sendFile: read error" << path;
            return false;
        }
        total += bytes.size();
        // The 16-bit chunk id wraps after 65535, the same as the receiver's m_nextId.
        list << SubPacket{chunk, bytes};
        if (list.size() == MaxSubPackets) {
            if (!send(UsbCmd::FileData, list))
                return false;
            list.clear();
        }
        ++chunk;
    }
    if (!list.isEmpty() && !send(UsbCmd::FileData, list))
        return false;
    // The end frame tells the number of chunks (id) and the file's true length, so the device
    // can cut the padding of the last chunk and see a file that lost frames on the way.
    QByteArray length(scDataSize, '\0');
    // The length takes bytes 0 to 7; bytes 8 and 9 stay zero.
    qToLittleEndian<quint64>(quint64(total), reinterpret_cast<uchar*>(length.data()));
    // An empty file sends only this end frame, with id 0. processPacket ignores an end frame while
    // no file is open.
    if (!send(UsbCmd::FileEnd, {SubPacket{chunk, length}}))
        return false;
    qDebug() << "send file finished:" << path;
    return true;
}

// Returns the larger of the process counter and one past the highest N in an existing "N.vxq".
// Example: 3.vxq and 7.vxq with a counter of 2 give 8. The anchored pattern skips ".part" files.
int SerialComm::nextFileNumber() const {
    int next = scReceiveFileCounter;
    static const QRegularExpression numbered("^(\\d{1,9})\\.vxq$");
    for (const QString& name : QDir(m_receiveFolder).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = numbered.match(name);
        if (m.hasMatch())
            next = std::max(next, m.captured(1).toInt() + 1);
    }
    return next;
}

void SerialComm::openReceiveFile(const QString& name) {
    receiveFile.setFileName(name);
    // Truncate, so a leftover file of the same name is overwritten.
    if (!receiveFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qDebug() << "canot open receiveFile handle:" << name;
}

void SerialComm::dropReceiveFile(const char* why) {
    qDebug() << "receiveFile: incomplete file dropped," << why << m_finalName;
    receiveFile.close();
    receiveFile.remove();
}

void SerialComm::processPacket(quint16 cmdType, QVector<SubPacket> subPackets) {
    if (cmdType != UsbCmd::Quiet)
        qDebug().noquote() << scNow() + ":recv one bufferPkgs:0x" +
                                  (subPackets.isEmpty() ? QString() : QString::number(subPackets.first().id, 16))
                           << "pkgcount:" << subPackets.size();
    switch (cmdType) {
    case UsbCmd::FileData: {
        if (!receiveFile.isOpen()) {
            // The counter moves past the chosen number, so a later transfer in this process gets a
            // new one even if this transfer is dropped.
            const int number = nextFileNumber();
            scReceiveFileCounter = number + 1;
            m_finalName = QDir(m_receiveFolder).filePath(QString("%1.vxq").arg(number));
            // Written under a temporary name: only a complete file carries the drawing's name.
            openReceiveFile(m_finalName + ".part");
            m_nextId = 0;
            m_received = 0;
            m_damaged = false;
            // If the file cannot be opened, this frame is lost. The next FileData frame tries
            // again under a new number.
            if (!receiveFile.isOpen())
                return;
        }
        for (const SubPacket& s : subPackets) {
            // A gap in ids marks the file damaged, but writing continues so that ids keep being
            // tracked. The file is dropped at the end frame.
            if (s.id != m_nextId)
                m_damaged = true;
            m_nextId = quint16(s.id + 1);
            QByteArray d = s.data.left(scDataSize);
            // Every chunk counts as 10 bytes, so m_received includes the last chunk's padding.
            d.append(QByteArray(scDataSize - d.size(), '\0'));
            if (receiveFile.write(d) != d.size())
                m_damaged = true;
            m_received += d.size();
        }
        break;
    }
    case UsbCmd::FileEnd: {
        if (!receiveFile.isOpen())
            return;
        // Without an 8-byte length in the end frame, the padded size is kept.
        qint64 length = m_received;
        if (!subPackets.isEmpty() && subPackets.first().data.size() >= 8) {
            const quint64 told =
                qFromLittleEndian<quint64>(reinterpret_cast<const uchar*>(subPackets.first().data.constData()));
            // The stated length must cut less than one chunk of padding, and the end id must equal
            // the chunk count. Example: 30 bytes received with 25 stated gives 30 − 25 = 5 < 10,
            // so the file keeps 25 bytes.
            if (subPackets.first().id != m_nextId || told > quint64(m_received) ||
                quint64(m_received) - told >= quint64(scDataSize))
                m_damaged = true;
            else
                length = qint64(told);
        }
        if (m_damaged || !receiveFile.flush() || !receiveFile.resize(length)) {
            dropReceiveFile("missing or unwritten data");
            return;
        }
        receiveFile.close();
        // An existing file with the final name is replaced.
        QFile::remove(m_finalName);
        if (!QFile::rename(receiveFile.fileName(), m_finalName)) {
            QFile::remove(receiveFile.fileName());
            qDebug() << "receiveFile: cannot name the file" << m_finalName;
            return;
        }
        emit fileMark(m_finalName);
        qDebug() << "receiveFile:transfer finishd, close file!" << m_finalName;
        break;
    }
    case UsbCmd::Ack:
        if (ackHandler()) {
            // The handler is taken out and cleared before the call, so it may install the next
            // acknowledgement handler itself.
            auto handler = std::move(ackHandler());
            ackHandler() = nullptr;
            handler(true);
        }
        break;
    default:
        // Each subpacket with a known layout goes to its slot's handler. Only the first matching
        // subpacket reaches a handler, because the slot is emptied before the call.
        for (const SubPacket& s : subPackets) {
            const char* layout = replyLayout(s.id);
            if (!layout)
                continue;
            ReplyHandler& slot = scHandlers()[size_t(scSlotIndex(s.id))];
            if (!slot)
                continue;
            ReplyHandler handler = std::move(slot);
            slot = nullptr;
            handler(scDecode(layout, s.data));
        }
        break;
    }
}

void SerialComm::handleSerialError(QSerialPort::SerialPortError error) {
    // A timeout is only logged. Only resource and unknown errors count as a lost link; other
    // errors are ignored.
    if (error == QSerialPort::TimeoutError) {
        qDebug() << "handleSerialError: sendpkg timeout!!!";
        return;
    }
    if (error != QSerialPort::ResourceError && error != QSerialPort::UnknownError)
        return;
    qDebug() << "usb disconnect,please check!";
    DW_MarkingHost::installed()->notice(DW_MarkingHost::Icon::Warning, "warning", "usb disconnect,please check!");
    // The worker is stopped and the port closed, and a partial file is dropped. openPort can start
    // the link again.
    closeWorker();
    if (port->isOpen())
        port->close();
    if (receiveFile.isOpen())
        dropReceiveFile("link lost");
    qDebug() << "USBSerial closed!";
}

// An id matches a slot if it lies in the slot's range with the same low byte. Example: 0x2A00
// matches 0x2800–0x2F00, but 0x2A10 matches none and gets nullptr.
const char* SerialComm::replyLayout(quint16 id) {
    for (const ScReplySlot& s : scReplySlots)
        if (id >= s.first && id <= s.last && (id & 0xFF) == (s.first & 0xFF))
            return s.layout;
    return nullptr;
}

bool SerialComm::hasReplySlot(quint16 id) {
    return replyLayout(id) != nullptr;
}

bool SerialComm::setReplyHandler(quint16 id, ReplyHandler handler) {
    if (!hasReplySlot(id))
        return false;
    // This replaces any handler still waiting in the slot, which is then never called.
    scHandlers()[size_t(scSlotIndex(id))] = std::move(handler);
    return true;
}

std::function<void(bool)>& SerialComm::ackHandler() {
    // Shared by every SerialComm and holds at most one pending acknowledgement handler.
    static std::function<void(bool)> handler;
    return handler;
}
