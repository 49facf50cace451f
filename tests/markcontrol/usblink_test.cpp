// The USB packet link: frame bytes and CRC against known values, the parser's resynchronisation
// cases, and both ends on pseudo-terminal pairs (binary bytes pass untouched, files arrive
// whole with their true length and are numbered after the files already there, a file that lost
// a frame is never handed on).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <functional>

#include "marking/control/dw_usblink.h"
#include "marking/control/serialcomm.h"
#include "support/fake_host.h"

namespace {

// Polls the predicate, letting the Qt event loop run for up to 5 ms and then sleeping 1 ms between
// tries, so signals from the link can arrive; returns false once more than ms milliseconds have
// passed.
bool ulWaitFor(const std::function<bool()>& pred, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        usleep(1000);
    }
    return true;
}

QByteArray ulHex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// One pseudo-terminal: the link opens the slave by name, the test holds the master.
struct UlPty {
    int master = -1;
    int slave = -1;
    QString name;
    UlPty() {
        char buf[128] = {};
        if (openpty(&master, &slave, buf, nullptr, nullptr) == 0) {
            name = QString::fromLocal8Bit(buf);
            // The master is non-blocking so readAll returns when nothing is waiting instead of
            // hanging.
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~UlPty() {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
    QByteArray readAll() {
        QByteArray out;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, int(n));
        }
        return out;
    }
    bool write(const QByteArray& b) { return ::write(master, b.constData(), size_t(b.size())) == b.size(); }
};

struct UlParsed {
    quint16 cmd;
    QVector<SubPacket> subs;
};

// Feeds the bytes to a fresh worker and parses once; the lambda has no context object, so
// packetReceived reaches it during parsePkg, and rest receives whatever the worker still buffers.
std::vector<UlParsed> ulParse(const QByteArray& bytes, QByteArray* rest = nullptr) {
    SerialCommWorker w;
    std::vector<UlParsed> got;
    QObject::connect(&w, &SerialCommWorker::packetReceived,
                     [&](quint16 c, const QVector<SubPacket>& s) { got.push_back({c, s}); });
    w.onReadyRead(bytes);
    w.parsePkg();
    if (rest)
        *rest = w.buffer;
    return got;
}

TEST(UsbFrame, BytesAndCrcMatchKnownValues) {
    EXPECT_EQ(SerialCommWorker::crc16("123456789"), 0x29B1);
    const QByteArray frame = SerialComm::buildFrame(0xAAAA, {SubPacket{0x0102, "abc"}});
    // As the expected bytes show, command 0xAAAA appears as AA AA and the sub-packet as its id low
    // byte first (02 01) followed by "abc" padded with zeros to 10 bytes.
    EXPECT_EQ(frame.toHex(' '), ulHex("55 AA AA AA 01 0C 00 02 01 61 62 63 00 00 00 00 00 00 00 8B F7").toHex(' '));
    QVector<SubPacket> many(84, SubPacket{7, "0123456789XYZ"});
    const QByteArray big = SerialComm::buildFrame(0xAAAA, many);
    // Each sub-packet takes 12 bytes, so 84 of them give 1008, plus the 9 bytes around them as in
    // the small frame (21 - 12), for 1017.
    EXPECT_EQ(big.size(), 1017);
    // Offset 9 is the first data byte: the 7 bytes before the first id plus its 2 bytes.
    EXPECT_EQ(big.mid(9, 10), QByteArray("0123456789")) << "data is cut after 10 bytes";
}

TEST(UsbFrame, BuilderRefusesEmptyAndOversizedLists) {
    SerialComm link("/nonexistent-port");
    EXPECT_FALSE(link.sendPackets(0xAAAA, {}));
    // 85 sub-packets, one more than the 84 built above, are refused, as is an empty list.
    EXPECT_FALSE(link.sendPackets(0xAAAA, QVector<SubPacket>(85, SubPacket{1, "x"})));
}

TEST(UsbParser, ResynchronisesOnTheNamedCases) {
    const QByteArray a = SerialComm::buildFrame(0x1234, {SubPacket{1, "one"}});
    const QByteArray b = SerialComm::buildFrame(0x5678, {SubPacket{2, "two"}, SubPacket{3, "three"}});
    QByteArray badCrc = a;
    // Byte 9 is the first data byte, so the stored CRC no longer matches.
    badCrc[9] = 'X';
    QByteArray badLen = a;
    // Byte 5 held 0x0C, matching the one 12-byte sub-packet; 0x0D makes the length disagree with
    // it.
    badLen[5] = 0x0D;
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<quint16> cmds;
        int rest;
    };
    // rest is how many bytes the worker keeps: a run of more than 20 bytes without a header is
    // dropped, while a frame cut short, even the 9 bytes of an empty one, stays buffered whole.
    const Case cases[] = {
        {"two frames in one read", a + b, {0x1234, 0x5678}, 0},
        {"junk before the header", QByteArray("zzz") + a, {0x1234}, 0},
        {"no header in more than 20 bytes", QByteArray(25, 'q'), {}, 0},
        {"wrong crc drops the whole frame", badCrc + b, {0x5678}, 0},
        {"wrong length drops the header only", badLen + b, {0x5678}, 0},
        {"incomplete frame waits", b.left(b.size() - 1), {}, b.size() - 1},
        {"empty frame waits for more than 20 bytes", SerialComm::buildFrame(1, {}).left(9), {}, 9},
    };
    for (const Case& c : cases) {
        QByteArray rest;
        std::vector<quint16> cmds;
        for (const UlParsed& p : ulParse(c.bytes, &rest))
            cmds.push_back(p.cmd);
        EXPECT_EQ(cmds, c.cmds) << c.name;
        EXPECT_EQ(rest.size(), c.rest) << c.name;
    }
    const std::vector<UlParsed> two = ulParse(b);
    ASSERT_EQ(two.size(), 1u);
    ASSERT_EQ(two[0].subs.size(), 2);
    EXPECT_EQ(two[0].subs[1].id, 3);
    EXPECT_EQ(two[0].subs[1].data, QByteArray("three\0\0\0\0\0", 10));
}

TEST(UsbLink, BinaryBytesPassBothWaysUntouched) {
    UlPty pty;
    ASSERT_FALSE(pty.name.isEmpty());
    SerialComm link(pty.name);
    ASSERT_TRUE(link.openPort());
    // 0x11 and 0x13 are the software flow-control bytes.
    const SubPacket binary{0x1311, QByteArray("\x11\x13\x11\x00\x13\xff", 6)};
    std::vector<UlParsed> got;
    QObject::connect(link.worker, &SerialCommWorker::packetReceived, &link,
                     [&](quint16 c, const QVector<SubPacket>& s) { got.push_back({c, s}); });
    const QByteArray frame = SerialComm::buildFrame(0x4242, {binary});
    ASSERT_TRUE(pty.write(frame));
    ASSERT_TRUE(ulWaitFor([&] { return !got.empty(); }));
    // Only the first 6 bytes are compared because the data arrives padded to 10.
    EXPECT_EQ(got[0].subs[0].data.left(6), binary.data);

    ASSERT_TRUE(link.sendPackets(0x4242, {binary}));
    QByteArray out;
    // Reads are gathered until a whole frame's worth is there, since the bytes can come in several
    // pieces.
    ASSERT_TRUE(ulWaitFor([&] {
        out += pty.readAll();
        return out.size() >= frame.size();
    }));
    EXPECT_EQ(out.toHex(' '), frame.toHex(' '));
}

class UsbTransfer : public ::testing::Test {
protected:
    // The two pseudo-terminals are not joined: host sits on one, device on the other, and the test
    // carries bytes across with pump; the receive folder is set before the device opens.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_FALSE(a.name.isEmpty());
        ASSERT_FALSE(b.name.isEmpty());
        folder = dir.filePath("cad");
        ASSERT_TRUE(QDir().mkpath(folder));
        device.setReceiveFolder(folder);
        ASSERT_TRUE(host.openPort());
        ASSERT_TRUE(device.openPort());
        QObject::connect(&device, &SerialComm::fileMark, [this](const QString& f) { marked << f; });
    }
    // Carries the host's bytes to the device.
    void pump() { b.write(a.readAll()); }
    bool send(const QByteArray& data) {
        const QString path = dir.filePath("job.vxq");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return false;
        f.close();
        return host.sendFile(path);
    }
    bool waitMarked(int n) {
        return ulWaitFor([&] {
            // Pumps on every poll, since the host's bytes reach the device only this way.
            pump();
            return marked.size() >= n;
        });
    }
    static QByteArray readFile(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    UlPty a, b;
    QString folder;
    // Members are built in declaration order, so the temporary folder and both pseudo-terminals,
    // with their names, exist before host and device are constructed on them.
    SerialComm host{a.name};
    SerialComm device{b.name};
    QStringList marked;
};

TEST_F(UsbTransfer, FilesArriveWithTheirTrueLengthAndNextNumbers) {
    QByteArray bin(25, '\0');
    for (int i = 0; i < bin.size(); ++i)
        bin[i] = char(0x10 + i % 5); // flow-control bytes among them
    ASSERT_TRUE(send(bin));
    ASSERT_TRUE(waitMarked(1));
    EXPECT_EQ(marked[0], QDir(folder).filePath("0.vxq"));
    EXPECT_EQ(readFile(marked[0]), bin);

    // 841 bytes: one full frame and one of a single chunk.
    QByteArray big(841, 'k');
    // 84 chunks of 10 bytes make the 840 of the full frame; the odd last byte shows if the
    // single-chunk frame is lost or padded.
    big[840] = 'z';
    ASSERT_TRUE(send(big));
    ASSERT_TRUE(waitMarked(2));
    EXPECT_EQ(marked[1], QDir(folder).filePath("1.vxq"));
    EXPECT_EQ(readFile(marked[1]), big);
}

TEST_F(UsbTransfer, NumbersFollowTheHighestFileAlreadyThere) {
    QFile old(QDir(folder).filePath("7.vxq"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep");
    old.close();
    ASSERT_TRUE(send("abc"));
    ASSERT_TRUE(waitMarked(1));
    // The highest number present is 7, so the new file is 8, and the old file keeps its content.
    EXPECT_EQ(marked[0], QDir(folder).filePath("8.vxq"));
    EXPECT_EQ(readFile(QDir(folder).filePath("7.vxq")), QByteArray("keep"));
}

TEST_F(UsbTransfer, AFileThatLostAFrameIsNeverHandedOn) {
    // Chunks 0, 1 and 3: chunk 2 was lost on the way.
    QVector<SubPacket> first{SubPacket{0, "0123456789"}, SubPacket{1, "0123456789"}};
    QByteArray len(10, '\0');
    // The end frame's data is a 10-byte field whose first byte is set to 40, the length of four
    // 10-byte chunks.
    len[0] = 40;
    b.write(SerialComm::buildFrame(UsbCmd::FileData, first));
    b.write(SerialComm::buildFrame(UsbCmd::FileData, {SubPacket{3, "0123456789"}}));
    b.write(SerialComm::buildFrame(UsbCmd::FileEnd, {SubPacket{4, len}}));
    // A predicate that never holds just waits 300 ms while events are processed.
    ulWaitFor([] { return false; }, 300);
    EXPECT_TRUE(marked.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // A length the data does not match is incomplete too.
    len[0] = 45;
    b.write(SerialComm::buildFrame(UsbCmd::FileData, first));
    // Only chunks 0 and 1 arrived, 20 bytes against the 45 announced.
    b.write(SerialComm::buildFrame(UsbCmd::FileEnd, {SubPacket{2, len}}));
    ulWaitFor([] { return false; }, 300);
    EXPECT_TRUE(marked.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // An end frame without an open file does nothing.
    len[0] = 0;
    b.write(SerialComm::buildFrame(UsbCmd::FileEnd, {SubPacket{0, len}}));
    ulWaitFor([] { return false; }, 200);
    EXPECT_TRUE(marked.isEmpty());
}

TEST_F(UsbTransfer, SendFileReportsWhatDidNotGoOut) {
    EXPECT_FALSE(host.sendFile(dir.filePath("missing.vxq")));
    SerialComm closed(dir.filePath("no-such-port"));
    const QString path = dir.filePath("x.vxq");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("data");
    f.close();
    EXPECT_FALSE(closed.sendFile(path));
}

TEST(UsbReplies, HandlersDecodeTheirValuesOnceAndOthersAreIgnored) {
    SerialComm link("/nonexistent-port");
    QVariantList got;
    int calls = 0;
    ASSERT_TRUE(SerialComm::setReplyHandler(0x0300, [&](const QVariantList& v) {
        got = v;
        ++calls;
    }));
    EXPECT_FALSE(SerialComm::setReplyHandler(0x0301, [](const QVariantList&) {}));
    QByteArray three = ulHex("ff ff 02 00 00 80 00 00 00 00");
    // The 0x0300 sub-packet comes twice across the two calls, yet the handler runs once.
    link.processPacket(0xCCCC, {SubPacket{0x0300, three}, SubPacket{0x7700, three}});
    link.processPacket(0x1234, {SubPacket{0x0300, three}});
    EXPECT_EQ(calls, 1);
    // The bytes read as signed 16-bit values low byte first: ff ff is -1, 02 00 is 2 and 00 80 is
    // -32768.
    EXPECT_EQ(got, (QVariantList{-1, 2, -32768}));

    QVariantList f;
    SerialComm::setReplyHandler(0x4B00, [&](const QVariantList& v) { f = v; });
    link.processPacket(0x4B00, {SubPacket{0x4B00, ulHex("00 00 c0 3f 00 00 20 c1 34 12")}});
    // Here the values are two floats and an unsigned 16-bit number: 00 00 c0 3f is 1.5, 00 00 20
    // c1 is -10 and 34 12 is 0x1234.
    EXPECT_EQ(f, (QVariantList{1.5f, -10.0f, 0x1234u}));
    EXPECT_STREQ(SerialComm::replyLayout(0xABCD), "b");
    EXPECT_STREQ(SerialComm::replyLayout(0x2A00), "");
    // 0x2A00 has an empty layout string while 0x2A01 gets a null pointer, so the two cases differ.
    EXPECT_EQ(SerialComm::replyLayout(0x2A01), nullptr);
}

class UlHost : public mctest::FakeHost {
public:
    bool openDocumentFile(const QString& path) override {
        opened << path;
        return false;
    }
    QStringList opened;
};

TEST(UsbEnds, TheHostFindsItsDeviceAndTheDeviceOpensWhatArrives) {
    // Constructing the host installs it as the marking host, through which the received file's
    // path reaches opened.
    UlHost host;
    UlPty a, b;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DW_UsbLink pc, device;
    device.receiveFolder = dir.path();
    QString attached;
    // The finder returns whatever attached holds, so the test decides when a device is present.
    pc.setPortFinder([&] { return attached; });

    const QString file = dir.filePath("job.bin");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("drawing bytes");
    f.close();

    pc.scanUsbPort();
    EXPECT_EQ(pc.serialComm, nullptr) << "no device attached";
    EXPECT_FALSE(pc.sendMarkFileByUSB(file));
    attached = a.name;
    pc.scanUsbPort();
    ASSERT_NE(pc.serialComm, nullptr);
    EXPECT_TRUE(pc.serialComm->isOpen());

    ASSERT_TRUE(device.openUsbDevice(b.name));
    EXPECT_TRUE(device.openUsbDevice(b.name)) << "a second open changes nothing";
    ASSERT_TRUE(pc.sendMarkFileByUSB(file));
    ASSERT_TRUE(ulWaitFor([&] {
        // Carries the PC side's bytes to the device's pseudo-terminal on each poll.
        b.write(a.readAll());
        return !host.opened.isEmpty();
    }));
    // The device stores the arrival as 0.vxq in its receive folder and hands that path to the
    // host.
    EXPECT_EQ(host.opened, QStringList{QDir(dir.path()).filePath("0.vxq")});
    QFile got(host.opened[0]);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), QByteArray("drawing bytes"));
    EXPECT_FALSE(pc.sendMarkFileByUSB(dir.filePath("missing")));
}

TEST(UsbEnds, ADevicePortThatDoesNotOpenIsShownOnce) {
    UlHost host;
    QTemporaryDir dir;
    DW_UsbLink device;
    EXPECT_FALSE(device.openUsbDevice(dir.filePath("no-gadget")));
    // The failed open shows exactly one notice, ending with the message checked below.
    EXPECT_EQ(host.notices.size(), 1);
    EXPECT_TRUE(host.notices.value(0).endsWith(QString::fromUtf8("打开USB设备失败!")));
    EXPECT_TRUE(device.openUsbDevice(dir.filePath("no-gadget"))) << "the link object stays";
}

} // namespace
