// Channels, the registry, the communication settings store and the controller's entry check,
// over loopback TCP only.

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "comm/mst_settingsio.h"
#include "comm/pars_controller.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "support/commui_env.h"

using commui_test::waitFor;

namespace {

// Every test starts and ends with no registered channels and without the Communication and
// serialnetport groups, so settings written by one test never reach the next.
class Channels : public ::testing::Test {
protected:
    void SetUp() override { commui_test::resetChannels(); }
    void TearDown() override { commui_test::resetChannels(); }
    DV_System* sys = DV_System::instance();
};

// With the groups removed, reading the network side yields the defaults: protocol 0, sign and
// error action 1, UTF-8 and empty user texts.
TEST_F(Channels, ReplySettingsRoundTripAndDefaults) {
    CommServerSettings d;
    MSTSettingsIO::readServerReplySettings(false, d);
    EXPECT_EQ(d.protocol, 0);
    EXPECT_EQ(d.signAction, 1);
    EXPECT_EQ(d.errAction, 1);
    EXPECT_EQ(d.encode, "UTF-8");
    EXPECT_TRUE(d.userSign.isEmpty() && d.userErr.isEmpty());

    CommServerSettings s;
    s.protocol = 2;
    s.signAction = 3;
    s.errAction = 0;
    s.userSign = "done";
    s.userErr = "bad";
    s.encode = "GBK";
    // Passing true selects the serial side: the values land under Communication/SerialServer, as
    // the two key checks confirm before serialServerSettings() reads them all back.
    MSTSettingsIO::writeServerReplySettings(true, s);
    EXPECT_EQ(sys->getLaserParam("Communication/SerialServer", "action_sign"), "3");
    EXPECT_EQ(sys->getLaserParam("Communication/SerialServer", "user_err"), "bad");
    const CommServerSettings back = serialServerSettings();
    EXPECT_EQ(back.protocol, 2);
    EXPECT_EQ(back.signAction, 3);
    EXPECT_EQ(back.errAction, 0);
    EXPECT_EQ(back.userSign, "done");
    EXPECT_EQ(back.userErr, "bad");
    EXPECT_EQ(back.encode, "GBK");
    // The network side is a group of its own.
    EXPECT_EQ(netServerSettings().encode, "UTF-8");

    // The link mode follows the same flag: true is the serial mode (0 while unset), false the
    // network mode stored as NetMode.
    EXPECT_EQ(MSTSettingsIO::readLinkMode(true), 0);
    MSTSettingsIO::writeLinkMode(true, 2);
    MSTSettingsIO::writeLinkMode(false, 1);
    EXPECT_EQ(serialMode(), 2);
    EXPECT_EQ(netMode(), 1);
    EXPECT_EQ(sys->getLaserParam("Communication", "NetMode"), "1");
}

// Type 1 builds a TCP client and type 2 a TCP server, as the casts and the type name below show;
// names() comes back sorted, not in the order the channels were added.
TEST_F(Channels, RegistryCreatesByTypeAndKeepsNamesSorted) {
    DeviceRegistry* reg = DeviceRegistry::instance();
    EXPECT_TRUE(reg->AddDevice(2, "zeta"));
    EXPECT_TRUE(reg->AddDevice(1, "alpha"));
    EXPECT_TRUE(reg->AddDevice(0, "mid"));
    EXPECT_FALSE(reg->AddDevice(1, "zeta")); // taken: the server stays
    // An unknown type code adds nothing and reports false.
    EXPECT_FALSE(reg->AddDevice(7, "odd"));
    EXPECT_EQ(reg->names(), QStringList({"alpha", "mid", "zeta"}));
    EXPECT_TRUE(qobject_cast<VX_TCPServer*>(reg->GetDevice("zeta")));
    EXPECT_EQ(reg->GetDevice("alpha")->typeName(), QString::fromUtf8("TCP客户端"));
    // A channel made by the registry is not opened.
    EXPECT_FALSE(reg->GetDevice("mid")->isOpen());

    // A server under the serial port's standard name is no serial port.
    EXPECT_TRUE(reg->AddDevice(2, "DefaultSirialPort"));
    // defaultSerialPort() is null here, and isDefaultChannelOpen is false both for kind 0 and for
    // the unknown kind 5.
    EXPECT_EQ(defaultSerialPort(), nullptr);
    EXPECT_FALSE(isDefaultChannelOpen(0));
    EXPECT_FALSE(isDefaultChannelOpen(5));
    EXPECT_TRUE(reg->removeDevice("DefaultSirialPort"));
    EXPECT_FALSE(reg->removeDevice("DefaultSirialPort"));

    auto* client = qobject_cast<VX_TCPClient*>(reg->GetDevice("alpha"));
    EXPECT_EQ(client->remoteAddress(), "127.0.0.1");
    EXPECT_EQ(client->remotePort(), 8080);
    EXPECT_FALSE(client->setRemoteAddress("not.an.address"));
    EXPECT_FALSE(client->setRemotePort(0));
    EXPECT_FALSE(client->setRemotePort(70000));
    EXPECT_EQ(client->remotePort(), 8080);
    auto* server = qobject_cast<VX_TCPServer*>(reg->GetDevice("zeta"));
    // A new server binds every interface by default; an address with an octet above 255 and a
    // negative port are both rejected.
    EXPECT_EQ(server->address(), "0.0.0.0");
    EXPECT_FALSE(server->setAddress("300.1.1.1"));
    EXPECT_FALSE(server->setPort(-1));
}

TEST_F(Channels, StoredChannelsLoadAndSaveUnderTheirLinkTypeGroups) {
    // Stored channels live under Communication/<group>/<name>, the group giving the link type:
    // TcpCline for clients, TcpServer for servers, SerialPort for serial ports.
    sys->setLaserParam("Communication/TcpCline/DefaultNetClient", "DstAddr", "127.0.0.2");
    sys->setLaserParam("Communication/TcpCline/DefaultNetClient", "DstPort", "5021");
    sys->setLaserParam("Communication/TcpServer/DefaultNetServer", "SrcPort", "6000");
    sys->setLaserParam("Communication/TcpServer/DefaultNetServer", "SrcAddr", "127.0.0.1");
    sys->setLaserParam("Communication/SerialPort/DefaultSirialPort", "PortName", "ttyX9");
    sys->setLaserParam("Communication/SerialPort/DefaultSirialPort", "BautRate", "9600");
    sys->setLaserParam("Communication/SerialPort/DefaultSirialPort", "DataBits", "7");
    sys->setLaserParam("Communication/SerialPort/DefaultSirialPort", "StopBits", "3");
    sys->setLaserParam("Communication/SerialPort/DefaultSirialPort", "Parity", "3");
    sys->setLaserParam("Communication/SerialPort/DefaultSirialPort", "Station", "4");
    // A bad stored port is refused, keeping the channel's own value.
    sys->setLaserParam("Communication/TcpCline/other", "DstPort", "99999");
    // This reply-settings group also sits under Communication, yet the names checked below show it
    // does not become a channel.
    MSTSettingsIO::writeServerReplySettings(false, CommServerSettings());

    MSTSettingsIO::loadChannels();
    EXPECT_EQ(DeviceRegistry::instance()->names(),
              QStringList({"DefaultNetClient", "DefaultNetServer", "DefaultSirialPort", "other"}));
    VX_TCPClient* client = defaultNetClient();
    ASSERT_TRUE(client);
    EXPECT_EQ(client->remoteAddress(), "127.0.0.2");
    EXPECT_EQ(client->remotePort(), 5021);
    EXPECT_EQ(qobject_cast<VX_TCPClient*>(DeviceRegistry::instance()->GetDevice("other"))->remotePort(),
              8080);
    ASSERT_TRUE(defaultNetServer());
    EXPECT_EQ(defaultNetServer()->port(), 6000);
    VX_SerialPort* serial = defaultSerialPort();
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->portName(), "ttyX9");
    EXPECT_EQ(serial->baudRate(), 9600);
    EXPECT_EQ(serial->dataBits(), 7);
    // Stop bits and parity come back as the stored integers, unchanged.
    EXPECT_EQ(serial->stopBits(), 3);
    EXPECT_EQ(serial->parity(), 3);
    EXPECT_EQ(serial->station(), 4);

    // Loading again leaves registered channels as they are.
    client->setRemotePort(1234);
    // The client's name is already registered, so its stored port 5021 does not overwrite the 1234
    // set just above.
    MSTSettingsIO::loadChannels();
    EXPECT_EQ(defaultNetClient()->remotePort(), 1234);

    serial->setStation(-1);
    defaultNetServer()->setPort(6001);
    // Saving writes every registered channel's current values back, including the station -1 and,
    // for other, the default 8080 in place of the refused 99999.
    MSTSettingsIO::saveChannels();
    EXPECT_EQ(sys->getLaserParam("Communication/TcpCline/DefaultNetClient", "DstPort"), "1234");
    EXPECT_EQ(sys->getLaserParam("Communication/TcpServer/DefaultNetServer", "SrcPort"), "6001");
    EXPECT_EQ(sys->getLaserParam("Communication/SerialPort/DefaultSirialPort", "Station"), "-1");
    EXPECT_EQ(sys->getLaserParam("Communication/TcpCline/other", "DstPort"), "8080");
}

// Only the flat keys NetMode, NetIp and NetPort are stored; with NetMode 0, loading still yields a
// default client aimed at that port, and a default server as well.
TEST_F(Channels, OlderSetupKeysStillBuildTheDefaultClient) {
    const int port = commui_test::freeLoopbackPort();
    sys->setLaserParam("Communication", "NetMode", "0");
    sys->setLaserParam("Communication", "NetIp", "127.0.0.1");
    sys->setLaserParam("Communication", "NetPort", QString::number(port));
    DeviceRegistry::instance()->loadChannels();
    ASSERT_TRUE(defaultNetClient());
    EXPECT_EQ(defaultNetClient()->remotePort(), port);
    EXPECT_TRUE(defaultNetServer());
}

// A loopback server, its connected peer and the controller's answers.
class CommandPort : public Channels {
protected:
    // The server binds port 0 so the system picks a free one, read back through serverPort();
    // waiting until the server lists the peer keeps a test from writing before the connection is
    // accepted.
    void SetUp() override {
        Channels::SetUp();
        DeviceRegistry::instance()->AddDevice(2, "DefaultNetServer");
        server = defaultNetServer();
        server->setAddress("127.0.0.1");
        server->setPort(0);
        ASSERT_TRUE(server->open());
        QObject::connect(server, &VX_Device::readReady, ParsController::instance(),
                         &ParsController::onDataReceived);
        peer.connectToHost(QHostAddress::LocalHost, server->serverPort());
        ASSERT_TRUE(peer.waitForConnected(2000));
        ASSERT_TRUE(waitFor([this] { return server->clientList().size() == 1; }));
    }
    // Returns as soon as any bytes have arrived, without waiting for more, or an empty array after
    // 1.5 s.
    QByteArray exchange(const QByteArray& out) {
        peer.write(out);
        peer.flush();
        QByteArray in;
        waitFor(
            [&] {
                in += peer.readAll();
                return !in.isEmpty();
            },
            1500);
        return in;
    }
    VX_TCPServer* server = nullptr;
    QTcpSocket peer;
};

// In network mode 0 the server is refused with 16 even with parsing on; in mode 1 a missing or
// zero commandparseenable gives 15, and only 1 lets the command through, answered by its echo.
TEST_F(CommandPort, TheSwitchAndTheModeDecideWhetherFramesAreParsed) {
    struct Case {
        const char* name;
        const char* netMode;
        const char* enable; // null: key absent
        QByteArray answer;
    };
    const Case cases[] = {
        {"server in client mode", "0", "1", "[ERR,16]"},
        {"switch absent", "1", nullptr, "[ERR,15]"},
        {"switch off", "1", "0", "[ERR,15]"},
        {"switch on", "1", "1", "[TEST]"},
    };
    for (const Case& c : cases) {
        sys->setLaserParam("Communication", "NetMode", c.netMode);
        // Removed on every pass, so the absent-key case has no key left over from the case before.
        sys->removeLaserParam("serialnetport");
        if (c.enable)
            sys->setLaserParam("serialnetport", "commandparseenable", c.enable);
        const QByteArray answer = exchange("[TEST]");
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}

// checkChannel returns 0 to let a channel's data through and an error code otherwise; with parsing
// on, the serial channel passes only in serial mode 1.
TEST_F(CommandPort, EntryCheckByChannelKind) {
    sys->setLaserParam("serialnetport", "commandparseenable", "1");
    DeviceRegistry::instance()->AddDevice(0, "s");
    DeviceRegistry::instance()->AddDevice(1, "c");
    VX_Device* serial = DeviceRegistry::instance()->GetDevice("s");
    VX_Device* client = DeviceRegistry::instance()->GetDevice("c");
    const struct {
        const char* serialMode;
        int serial;
    } modes[] = {{"0", 16}, {"1", 0}, {"2", 16}};
    for (const auto& m : modes) {
        sys->setLaserParam("Communication", "SerialMode", m.serialMode);
        EXPECT_EQ(ParsController::checkChannel(serial), m.serial) << m.serialMode;
    }
    sys->setLaserParam("Communication", "SerialMode", "2");
    // With parsing off and serial mode 2, the serial channel is refused in command mode and let
    // through while the worker mode is ModeHG12.
    sys->setLaserParam("serialnetport", "commandparseenable", "0");
    // Serial mode 2 carries sensor frames while autofocus reads them, never commands.
    EXPECT_EQ(ParsController::checkChannel(serial), 16);
    ParsController::instance()->setWorkerMode(ModeHG12);
    EXPECT_EQ(ParsController::checkChannel(serial), 0);
    EXPECT_EQ(ParsController::checkChannel(server), 16); // nor may the network send sensor frames
    // The controller is a singleton, so command mode is restored for later tests; with it back and
    // parsing off, the client channel and a null device are refused with 16.
    ParsController::instance()->setWorkerMode(ModeCommand);
    EXPECT_EQ(ParsController::checkChannel(client), 16);
    EXPECT_EQ(ParsController::checkChannel(nullptr), 16);
}

// Each client is keyed as address:port, built here from the peer's local port; connectChanged
// fires when clients join and leave.
TEST_F(CommandPort, ServerTracksClientsAndReportsChanges) {
    int changed = 0;
    QObject::connect(server, &VX_Device::connectChanged, [&] { ++changed; });
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, server->serverPort());
    ASSERT_TRUE(second.waitForConnected(2000));
    ASSERT_TRUE(waitFor([this] { return server->clientList().size() == 2; }));
    EXPECT_GE(changed, 1);
    const QString secondKey = "127.0.0.1:" + QString::number(second.localPort());
    EXPECT_EQ(server->currentClient(), secondKey); // the newest client
    EXPECT_EQ(server->ioDevice(), nullptr);        // a client joined since the last read

    const QString firstKey = "127.0.0.1:" + QString::number(peer.localPort());
    ASSERT_TRUE(server->setCurrentClient(firstKey));
    // An unknown key is refused, leaving the first peer as the target of write().
    EXPECT_FALSE(server->setCurrentClient("::1:80"));
    EXPECT_TRUE(server->write(QByteArray("hi")));
    ASSERT_TRUE(waitFor([this] { return peer.bytesAvailable() >= 2; }));
    EXPECT_EQ(peer.readAll(), QByteArray("hi"));

    second.write("x");
    // Once the second peer sends, the I/O device becomes that peer's socket, even though the first
    // peer is the current client.
    ASSERT_TRUE(waitFor([this] { return server->ioDevice() != nullptr; }));
    EXPECT_EQ(qobject_cast<QTcpSocket*>(server->ioDevice())->peerPort(), second.localPort());

    changed = 0;
    second.disconnectFromHost();
    ASSERT_TRUE(waitFor([this] { return server->clientList().size() == 1; }));
    EXPECT_GE(changed, 1);
    // Closing drops every client and clears the current one.
    server->close();
    EXPECT_FALSE(server->isOpen());
    EXPECT_TRUE(server->clientList().isEmpty());
    EXPECT_TRUE(server->currentClient().isEmpty());
}

// open() already counts as open when it returns: isDefaultChannelOpen and the local port are
// checked right after it, with no wait.
TEST_F(Channels, ClientReportsConnectAndCloseAndWaitsForReplies) {
    QTcpServer peerServer;
    ASSERT_TRUE(peerServer.listen(QHostAddress::LocalHost, 0));
    DeviceRegistry::instance()->AddDevice(1, "DefaultNetClient");
    VX_TCPClient* client = defaultNetClient();
    client->setRemotePort(peerServer.serverPort());
    int changed = 0;
    QObject::connect(client, &VX_Device::connectChanged, [&] { ++changed; });
    ASSERT_TRUE(client->open());
    EXPECT_TRUE(isDefaultChannelOpen(1));
    EXPECT_GT(client->localPort(), 0);
    EXPECT_GE(changed, 1);
    ASSERT_TRUE(waitFor([&] { return peerServer.hasPendingConnections(); }));
    QTcpSocket* far = peerServer.nextPendingConnection();

    EXPECT_FALSE(client->write("", 0));
    bool keep = false;
    EXPECT_TRUE(client->waitForReply(1000, &keep).isEmpty()); // a false flag returns at once
    far->write("pong");
    // waitForReply returns the bytes the far end sent within the timeout.
    EXPECT_EQ(client->waitForReply(2000), QByteArray("pong"));

    changed = 0;
    client->close();
    // Closing emits connectChanged exactly once and resets the local port to -1.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(client->localPort(), -1);
    EXPECT_FALSE(isDefaultChannelOpen(1));
}

} // namespace
