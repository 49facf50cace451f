// Network and serial-port parts end to end: a text asks its default channel before a mark and
// marks the reply. The peers are a TCP server on loopback and the far end of a pty pair.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <sys/socket.h>

#include "comm/pars_controller.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_textsources.h"
#include "support/vartext_env.h"

using vartext_test::waitFor;

namespace {

using Item = DV_VariableTextItem;

// The program's channel side as the shell installs it.
class ChannelHooks : public DV_TextSourceHooks {
public:
    ChannelHooks() { DV_TextSources::installHooks(this); }
    ~ChannelHooks() override { DV_TextSources::installHooks(nullptr); }
    QByteArray requestOverDefaultChannel(int channel, const QString& text, int timeoutMs,
                                         const std::function<bool()>& keepWaiting) override {
        return ::requestOverDefaultChannel(channel, text, timeoutMs, keepWaiting);
    }
};

std::unique_ptr<DV_MText> textAsking(int kind, const QString& command, const QString& timeout,
                                     const QString& noData) {
    Item it;
    it.sourceType = kind;
    it.command = command;
    it.timeoutMs = timeout;
    it.timeoutMode = noData;
    it.text = command;
    auto t = std::make_unique<DV_MText>(nullptr, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
    DV_VariableTextItemList list;
    list.append(it);
    t->setVariableTextItems(list);
    t->setVariableTextEnabled(true);
    return t;
}

// A loopback peer that answers each request line with a script of (delay ms, bytes) pieces.
class TcpPeer : public QObject {
public:
    TcpPeer() {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this] {
                received += socket->readAll();
                for (const auto& piece : script)
                    QTimer::singleShot(piece.first, this, [this, bytes = piece.second] {
                        if (socket)
                            socket->write(bytes);
                    });
            });
        });
    }
    QTcpServer server;
    QPointer<QTcpSocket> socket;
    QByteArray received;
    QList<QPair<int, QByteArray>> script;
};

class NetworkSource : public ::testing::Test {
protected:
    void SetUp() override {
        vartext_test::resetChannels();
        ASSERT_TRUE(DeviceRegistry::instance()->AddDevice(1, "DefaultNetClient"));
        VX_TCPClient* client = defaultNetClient();
        client->setRemotePort(peer.server.serverPort());
        ASSERT_TRUE(client->open());
        ASSERT_TRUE(waitFor([&] { return !peer.socket.isNull(); }));
    }
    void TearDown() override { vartext_test::resetChannels(); }
    TcpPeer peer;
    ChannelHooks hooks;
};

TEST_F(NetworkSource, ReplyInPiecesIsMarkedWhole) {
    // The reply comes in three pieces; the first piece alone is not the reply.
    peer.script = {{0, "12"}, {30, "\r\n3"}, {60, "4\r\n"}};
    auto t = textAsking(Item::KindNetwork, "GET\r\n", "2000", "0");
    t->refreshBeforeMark();
    EXPECT_FALSE(t->isEvaluationAborted());
    EXPECT_EQ(t->getText(), "12\n34");
    EXPECT_EQ(peer.received, QByteArray("GET\r\n"));
}

TEST_F(NetworkSource, DisplayUpdatesSendNothing) {
    peer.script = {{0, "X\n"}};
    auto t = textAsking(Item::KindNetwork, "GET", "500", "1");
    t->updateForDisplay();
    t->updateWithMode(2);
    t->update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(peer.received.isEmpty());
    t->refreshBeforeMark();
    EXPECT_EQ(peer.received, QByteArray("GET"));
    EXPECT_EQ(t->getText(), "X");
}

TEST_F(NetworkSource, SilentPeerStopsOrKeepsTheLastValue) {
    auto stop = textAsking(Item::KindNetwork, "GET", "150", "0");
    QElapsedTimer clock;
    clock.start();
    stop->refreshBeforeMark();
    EXPECT_GE(clock.elapsed(), 140);
    EXPECT_TRUE(stop->isEvaluationAborted());

    // With "keep the original content", a value that arrived before is marked again.
    peer.script = {{0, "ABC\n"}};
    auto keep = textAsking(Item::KindNetwork, "GET", "150", "1");
    keep->refreshBeforeMark();
    EXPECT_EQ(keep->getText(), "ABC");
    peer.script.clear();
    keep->refreshBeforeMark();
    EXPECT_FALSE(keep->isEvaluationAborted());
    EXPECT_EQ(keep->getText(), "ABC");
}

TEST_F(NetworkSource, AReplyCutOffByTheLimitIsNoReply) {
    // The peer streams a byte every few milliseconds, past the limit, with no line end and
    // no pause as long as the idle gap: no complete reply ever arrives. A thread of its own
    // writes, so this process's event loop cannot make pauses in the stream.
    const int fd = int(peer.socket->socketDescriptor());
    std::atomic<bool> stop{false};
    std::thread writer([fd, &stop] {
        for (int i = 0; i < 200 && !stop; ++i) {
            (void)::send(fd, "x", 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    });
    auto t = textAsking(Item::KindNetwork, "GET", "300", "0");
    t->refreshBeforeMark();
    stop = true;
    writer.join();
    EXPECT_TRUE(t->isEvaluationAborted());
}

TEST_F(NetworkSource, OverlongReplyIsCutAtTheCap) {
    peer.script = {{0, QByteArray(VX_ReplyFraming().maxBytes + 100, 'x')}};
    const QByteArray reply = requestOverDefaultChannel(1, "GET", 3000, std::function<bool()>());
    EXPECT_EQ(reply.size(), VX_ReplyFraming().maxBytes);
}

TEST_F(NetworkSource, ClosedChannelAnswersAtOnce) {
    defaultNetClient()->close();
    auto t = textAsking(Item::KindNetwork, "GET", "5000", "0");
    QElapsedTimer clock;
    clock.start();
    t->refreshBeforeMark();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(t->isEvaluationAborted());
}

TEST_F(NetworkSource, EndingTheWaitStopsItEarly) {
    auto t = textAsking(Item::KindNetwork, "GET", "-1", "0");
    // The operator closes the waiting window (the shell ends every wait).
    QTimer::singleShot(50, [] { DV_TextSources::endAllInputWaits(); });
    QElapsedTimer clock;
    clock.start();
    t->refreshBeforeMark();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(t->isEvaluationAborted());
}

// ---- serial port through a pty pair ----

class SerialSource : public ::testing::Test {
protected:
    void SetUp() override {
        vartext_test::resetChannels();
        char name[256] = {0};
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        termios raw{};
        tcgetattr(master, &raw);
        cfmakeraw(&raw);
        tcsetattr(master, TCSANOW, &raw);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        auto* port = new VX_SerialPort("DefaultSirialPort", QString::fromLatin1(name), 115200);
        DeviceRegistry::instance()->registerDevice(port);
        ASSERT_TRUE(port->open()) << name;
        notifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] {
            char buf[512];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                return;
            received.append(buf, int(n));
            for (const auto& piece : script)
                QTimer::singleShot(piece.first, [this, bytes = piece.second] { farWrite(bytes); });
        });
    }
    void TearDown() override {
        notifier.reset();
        vartext_test::resetChannels();
        ::close(slave);
        ::close(master);
    }
    void farWrite(const QByteArray& b) { ASSERT_EQ(::write(master, b.constData(), size_t(b.size())), b.size()); }
    int master = -1;
    int slave = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray received;
    QList<QPair<int, QByteArray>> script;
    ChannelHooks hooks;
};

TEST_F(SerialSource, ReplyIsMarkedAndNeverReachesTheCommandParser) {
    // The port carries remote commands too: everything it hears outside a request is parsed.
    DV_System::instance()->setLaserParam("Communication", "SerialMode", "1");
    DV_System::instance()->setLaserParam("serialnetport", "commandparseenable", "1");
    VX_SerialPort* port = defaultSerialPort();
    ParsController* parser = ParsController::instance();
    QObject::connect(port, &VX_Device::readReady, parser, &ParsController::onDataReceived);
    int heard = 0;
    QObject::connect(port, &VX_Device::readReady, [&] { ++heard; });
    const int framesBefore = parser->commandsExecuted();

    script = {{0, "[SN,4711]\r\n"}};
    auto t = textAsking(Item::KindSerialPort, "COM:next", "2000", "0");
    t->refreshBeforeMark();
    EXPECT_FALSE(t->isEvaluationAborted());
    EXPECT_EQ(t->getText(), "[SN,4711]");
    EXPECT_EQ(received, QByteArray("COM:next"));
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(parser->commandsExecuted(), framesBefore);

    // After the request the parser hears the port again.
    script.clear();
    farWrite("[TEST]\n");
    ASSERT_TRUE(waitFor([&] { return parser->commandsExecuted() > framesBefore; }));
    EXPECT_EQ(heard, 1);
}

TEST_F(SerialSource, LinesAreJoinedOrIgnored) {
    script = {{0, "12\r\n34\r\n"}};
    auto t = textAsking(Item::KindSerialPort, "?", "2000", "0");
    t->variableTextItems().item(0).ignoreLineEnds = "1";
    t->refreshBeforeMark();
    EXPECT_EQ(t->getText(), "1234");
}

} // namespace
