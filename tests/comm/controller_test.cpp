// The remote command controller against a PLC played over loopback TCP: entry checks, framing
// across deliveries, replies in the configured forms and the answers of asynchronous commands.

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTextCodec>
#include <QUdpSocket>

#include "comm/cmd_commandbase.h"
#include "comm/pars_controller.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "support/comm_env.h"

using comm_test::PlcLink;
using comm_test::readQuiet;
using comm_test::waitFor;

namespace {

// Rejects parameters that say "bad".
class RejectingCommand : public CommandBase {
public:
    // A negative parse result rejects the frame, which the tests see as "[ERR,11]".
    int parse() override { return params().contains("bad") ? -1 : 0; }
};

// Starts a run when its parameter is empty or "0", else fails with that code.
class AsyncCommand : public CommandBase {
public:
    bool isAsync() const override { return true; }
    // toInt turns an empty or "0" parameter into 0, which starts the run. "4" gives 4, which the
    // controller answers as "[ERR,4]".
    int execute() override { return params().toInt(); }
};

// Answers what the parameters read as after the side's decoding, as UTF-8.
class DecodingCommand : public CommandBase {
public:
    // Replies with the code and the parameters after the side's decoding, so the test can see how
    // the bytes were read.
    bool sendReply() override { return writeBack(formatReply({code(), decodeParams(params())})); }
};

void registerTestCommands() {
    // A function-local static makes the registration happen once per process, although SetUp runs
    // before every test.
    static const bool once = [] {
        ParsController* pc = ParsController::instance();
        pc->registerCommand("TREJ", new RejectingCommand());
        pc->registerCommand("TASY", new AsyncCommand());
        pc->registerCommand("TDEC", new DecodingCommand());
        return true;
    }();
    Q_UNUSED(once);
}

class RemoteCommands : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestCommands();
        ASSERT_TRUE(link.ok);
    }
    PlcLink link;
    DV_System* sys = DV_System::instance();
};

TEST_F(RemoteCommands, RepliesByteForByte) {
    struct Case {
        const char* name;
        QList<QByteArray> pieces;
        QByteArray reply;
    };
    // Frames are bracketed. A four-character code directly followed by text gets a comma inserted.
    // Pieces are reassembled across deliveries, and text outside brackets is dropped. An unknown
    // code gets no reply at all, so "[ABCD]" alone yields an empty answer.
    const Case cases[] = {
        {"echo", {"[TEST]"}, "[TEST]"},
        {"echo with parameters", {"[TEST,abc]"}, "[TEST,abc]"},
        {"comma added", {"[TESTabc]"}, "[TEST,abc]"},
        {"split frame", {"[TE", "ST,1", "]"}, "[TEST,1]"},
        {"joined frames", {"[TEST,1][TEST,2]"}, "[TEST,1][TEST,2]"},
        {"unknown code silent", {"[XXXX,1][TEST]"}, "[TEST]"},
        {"noise dropped", {"\r\nnoise[TEST]\r\n"}, "[TEST]"},
        {"rejected parameters", {"[TREJ,bad]"}, "[ERR,11]"},
        {"unknown only", {"[ABCD]"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(link.exchange(c.pieces), c.reply) << c.name;
}

TEST_F(RemoteCommands, EntryRefusals) {
    // Each switch is restored before the next one is tried, so every refusal has a single cause.
    // Disabled parsing gives 15, net mode 0 gives 16, and ModeL200 also gives 16.
    sys->setLaserParam("serialnetport", "commandparseenable", "0");
    EXPECT_EQ(link.exchange("[TEST]"), "[ERR,15]");
    sys->setLaserParam("serialnetport", "commandparseenable", "1");
    sys->setLaserParam("Communication", "NetMode", "0");
    EXPECT_EQ(link.exchange("[TEST]"), "[ERR,16]");
    sys->setLaserParam("Communication", "NetMode", "1");
    // While autofocus reads sensor frames the network carries no commands.
    ParsController::instance()->setWorkerMode(ModeL200);
    EXPECT_EQ(link.exchange("[TEST]"), "[ERR,16]");
    ParsController::instance()->setWorkerMode(ModeCommand);
    EXPECT_EQ(link.exchange("[TEST]"), "[TEST]");
}

TEST_F(RemoteCommands, UdpChannelIsRefused) {
    DeviceRegistry::instance()->AddDevice(3, "u");
    auto* udp = qobject_cast<VX_UdpNet*>(DeviceRegistry::instance()->GetDevice("u"));
    ASSERT_TRUE(udp);
    QUdpSocket plc;
    ASSERT_TRUE(plc.bind(QHostAddress(QHostAddress::LocalHost), 0));
    udp->setLocalPort(0);
    udp->setRemotePort(plc.localPort());
    ASSERT_TRUE(udp->open());
    // Wired to the controller, a UDP channel still gets a refusal, and the refusal goes back over
    // UDP to the sender's port.
    QObject::connect(udp, &VX_Device::readReady, ParsController::instance(), &ParsController::onDataReceived);
    plc.writeDatagram("[TEST]", QHostAddress::LocalHost, quint16(udp->boundPort()));
    ASSERT_TRUE(waitFor([&] { return plc.hasPendingDatagrams(); }));
    QByteArray reply(int(plc.pendingDatagramSize()), '\0');
    plc.readDatagram(reply.data(), reply.size());
    EXPECT_EQ(reply, "[ERR,16]");
}

TEST_F(RemoteCommands, ConfiguredReplyForms) {
    struct Case {
        const char* name;
        const char* errAction;
        QByteArray reply;
    };
    sys->setLaserParam("Communication/NetServer", "user_err", "failed");
    // Only action_err 2 replaces the built-in error with the user_err text, sent verbatim and
    // without brackets.
    const Case cases[] = {{"built-in 0", "0", "[ERR,11]"},
                          {"built-in 1", "1", "[ERR,11]"},
                          {"custom", "2", "failed"},
                          {"built-in 3", "3", "[ERR,11]"}};
    for (const Case& c : cases) {
        sys->setLaserParam("Communication/NetServer", "action_err", c.errAction);
        EXPECT_EQ(link.exchange("[TREJ,bad]"), c.reply) << c.name;
    }
    // The serial side's settings do not touch network replies.
    sys->setLaserParam("Communication/NetServer", "action_err", "1");
    sys->setLaserParam("Communication/SerialServer", "action_err", "2");
    EXPECT_EQ(link.exchange("[TREJ,bad]"), "[ERR,11]");
}

TEST_F(RemoteCommands, ParametersAreDecodedFromTheSideEncoding) {
    sys->setLaserParam("Communication/NetServer", "encode", "GB18030");
    const QString text = QString::fromUtf8("激光");
    const QByteArray gb = QTextCodec::codecForName("GB18030")->fromUnicode(text);
    // Guards the test's meaning: if both encodings gave the same bytes, decoding would prove
    // nothing.
    ASSERT_NE(gb, text.toUtf8());
    // The echo goes back as received; the command reads UTF-8.
    EXPECT_EQ(link.exchange("[TEST," + gb + "]"), "[TEST," + gb + "]");
    EXPECT_EQ(link.exchange("[TDEC," + gb + "]"), "[TDEC," + text.toUtf8() + "]");
}

TEST_F(RemoteCommands, AsynchronousCommandsAnswerAgainAtTheEnd) {
    ParsController* pc = ParsController::instance();
    // An asynchronous command answers twice: an echo at once, then "[MRKE]" on success or
    // "[ERR,12]" on failure when onAsyncFinished is called.
    EXPECT_EQ(link.exchange("[TASY]"), "[TASY]");
    EXPECT_TRUE(pc->hasPendingAsync());
    pc->onAsyncFinished(true);
    EXPECT_EQ(readQuiet(link.peer), "[MRKE]");
    EXPECT_FALSE(pc->hasPendingAsync());

    EXPECT_EQ(link.exchange("[TASY]"), "[TASY]");
    pc->onAsyncFinished(false);
    EXPECT_EQ(readQuiet(link.peer), "[ERR,12]");

    // A failed start answers its code and leaves nothing pending.
    EXPECT_EQ(link.exchange("[TASY,4]"), "[ERR,4]");
    EXPECT_FALSE(pc->hasPendingAsync());
    // With nothing pending, a finish call sends nothing.
    pc->onAsyncFinished(true);
    EXPECT_EQ(readQuiet(link.peer), "");

    // The custom sign, and an empty one that sends nothing.
    sys->setLaserParam("Communication/NetServer", "action_sign", "2");
    sys->setLaserParam("Communication/NetServer", "user_sign", "END");
    EXPECT_EQ(link.exchange("[TASY]"), "[TASY]");
    pc->onAsyncFinished(true);
    EXPECT_EQ(readQuiet(link.peer), "END");
    sys->setLaserParam("Communication/NetServer", "user_sign", "");
    EXPECT_EQ(link.exchange("[TASY]"), "[TASY]");
    pc->onAsyncFinished(true);
    EXPECT_EQ(readQuiet(link.peer), "");
}

// Each client gets the answers to its own commands, whichever client connected last.
TEST_F(RemoteCommands, RepliesGoToTheAskingClient) {
    // A second client connects after link's peer. Each command's answer still goes only to the
    // client that sent it.
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, link.server->serverPort());
    ASSERT_TRUE(second.waitForConnected(3000));
    ASSERT_TRUE(waitFor([&] { return link.server->clientList().size() == 2; }));
    EXPECT_EQ(link.exchange("[TEST,first]"), "[TEST,first]");
    EXPECT_EQ(readQuiet(second), "");
    second.write("[TEST,second]");
    second.flush();
    EXPECT_EQ(readQuiet(second), "[TEST,second]");
    EXPECT_EQ(readQuiet(link.peer), "");
}

} // namespace
