// UDP channels, the TCP heartbeats, the server's peer checks and renaming in the registry,
// over loopback only.

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QUdpSocket>

#include "comm/mst_settingsio.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "support/comm_env.h"

using comm_test::readQuiet;
using comm_test::resetChannels;
using comm_test::waitFor;

namespace {

// Every test calls resetChannels both before and after it runs, so it begins from the same channel
// state whatever an earlier test, even a failed one, left behind.
class NetChannels : public ::testing::Test {
protected:
    void SetUp() override { resetChannels(); }
    void TearDown() override { resetChannels(); }
    DeviceRegistry* reg = DeviceRegistry::instance();
};

// Waits up to 2000 ms for a datagram and returns an empty array on time-out, so a comparison fails
// instead of blocking. The buffer is sized from pendingDatagramSize so the whole datagram is read
// in one call.
QByteArray takeDatagram(QUdpSocket& s) {
    if (!waitFor([&] { return s.hasPendingDatagrams(); }, 2000))
        return QByteArray();
    QByteArray d(int(s.pendingDatagramSize()), '\0');
    s.readDatagram(d.data(), d.size());
    return d;
}

TEST_F(NetChannels, UdpWritesOnlyToItsDestination) {
    ASSERT_TRUE(reg->AddDevice(3, "udp"));
    auto* udp = qobject_cast<VX_UdpNet*>(reg->GetDevice("udp"));
    ASSERT_TRUE(udp);
    EXPECT_EQ(udp->deviceType(), 3);
    EXPECT_EQ(udp->typeName(), "UDP");
    EXPECT_EQ(udp->localPort(), 1024);
    EXPECT_EQ(udp->remotePort(), 1025);
    EXPECT_EQ(udp->remoteAddress(), "127.0.0.1");
    EXPECT_FALSE(udp->setRemoteAddress("not an address"));

    QUdpSocket destination, stranger;
    ASSERT_TRUE(destination.bind(QHostAddress(QHostAddress::LocalHost), 0));
    ASSERT_TRUE(stranger.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // Local port 0 lets the system pick a port; boundPort reports the real one, which is where
    // stranger sends.
    udp->setLocalPort(0);
    udp->setRemotePort(destination.localPort());
    // Writing before open fails.
    EXPECT_FALSE(udp->write("x", 1)); // closed
    ASSERT_TRUE(udp->open());
    QList<QByteArray> got;
    QObject::connect(udp, &VX_Device::readReady, [&](QByteArray b) { got << b; });
    // Two datagrams stay two deliveries.
    stranger.writeDatagram("one", QHostAddress::LocalHost, quint16(udp->boundPort()));
    stranger.writeDatagram("two", QHostAddress::LocalHost, quint16(udp->boundPort()));
    ASSERT_TRUE(waitFor([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (QList<QByteArray>{"one", "two"}));
    // The reply goes to the configured destination and not to the sender. Stranger sent both
    // datagrams but receives nothing back.
    EXPECT_TRUE(udp->write(QByteArray("back")));
    EXPECT_EQ(takeDatagram(destination), "back");
    EXPECT_FALSE(stranger.hasPendingDatagrams());
    // An empty write counts as a failure.
    EXPECT_FALSE(udp->write("", 0));
}

// saveChannels stores a UDP channel under "Communication/UdpNet/<name>". After the channel is
// removed, loadChannels rebuilds it under the same name with the same address and both ports.
TEST_F(NetChannels, UdpSettingsRoundTrip) {
    reg->AddDevice(3, "line");
    auto* udp = qobject_cast<VX_UdpNet*>(reg->GetDevice("line"));
    udp->setRemoteAddress("127.0.0.2");
    udp->setRemotePort(4001);
    udp->setLocalPort(4000);
    MSTSettingsIO::saveChannels();
    EXPECT_EQ(DV_System::instance()->getLaserParam("Communication/UdpNet/line", "DstPort"), "4001");
    reg->removeDevice("line");
    MSTSettingsIO::loadChannels();
    auto* back = qobject_cast<VX_UdpNet*>(reg->GetDevice("line"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->remoteAddress(), "127.0.0.2");
    EXPECT_EQ(back->remotePort(), 4001);
    EXPECT_EQ(back->localPort(), 4000);
}

TEST_F(NetChannels, RenameMovesTheChannel) {
    reg->AddDevice(1, "a");
    reg->AddDevice(2, "b");
    VX_Device* a = reg->GetDevice("a");
    // Renaming a name that is not registered fails.
    EXPECT_FALSE(reg->renameDevice("missing", "x"));
    // Renaming onto a taken name succeeds. Afterwards only "b" is listed, it holds the former "a"
    // object, and that object reports its new name.
    EXPECT_TRUE(reg->renameDevice("a", "b")); // replaces the server held under "b"
    EXPECT_EQ(reg->names(), QStringList({"b"}));
    EXPECT_EQ(reg->GetDevice("b"), a);
    EXPECT_EQ(a->name(), "b");
    EXPECT_EQ(reg->GetDevice("a"), nullptr);
    // Type 7 is refused, and the failed add leaves no entry behind.
    EXPECT_FALSE(reg->AddDevice(7, "c"));
    EXPECT_FALSE(reg->names().contains("c"));
}

// A silent peer hears five heartbeats and is then dropped; received bytes reset the count.
TEST_F(NetChannels, ClientHeartbeatClosesASilentLink) {
    // The peer never writes, so the client's heartbeat count is never reset. With
    // setHeartCheck(40, 5) it sends exactly five "[c]" beats and then closes.
    QTcpServer peerServer;
    ASSERT_TRUE(peerServer.listen(QHostAddress::LocalHost, 0));
    auto* client = new VX_TCPClient("hb", "127.0.0.1", peerServer.serverPort());
    reg->registerDevice(client);
    client->setHeartCheck(40, 5);
    ASSERT_TRUE(client->open());
    ASSERT_TRUE(waitFor([&] { return peerServer.hasPendingConnections(); }));
    QTcpSocket* peer = peerServer.nextPendingConnection();
    QByteArray heard;
    ASSERT_TRUE(waitFor(
        [&] {
            // Nothing else reads the peer while the client waits, so the predicate gathers the
            // beats as it polls. The read after the loop picks up anything that arrived after the
            // last poll.
            heard += peer->readAll();
            return !client->isOpen();
        },
        5000));
    heard += peer->readAll();
    EXPECT_EQ(heard, "[c][c][c][c][c]");
}

TEST_F(NetChannels, ClientOpenNoWaitConnectsLater) {
    QTcpServer peerServer;
    ASSERT_TRUE(peerServer.listen(QHostAddress::LocalHost, 0));
    auto* client = new VX_TCPClient("nw", "127.0.0.1", peerServer.serverPort());
    reg->registerDevice(client);
    int changes = 0;
    QObject::connect(client, &VX_Device::connectChanged, [&] { ++changes; });
    // openNoWait returns before the connection exists. isOpen turns true later, and connectChanged
    // fires at least once on the way.
    EXPECT_TRUE(client->openNoWait());
    EXPECT_TRUE(waitFor([&] { return client->isOpen(); }));
    EXPECT_GE(changes, 1);
    EXPECT_GT(client->localPort(), 0);
}

TEST_F(NetChannels, ServerHeartbeatDropsSilentClients) {
    auto* server = new VX_TCPServer("srv", "127.0.0.1", 0);
    reg->registerDevice(server);
    // The same heartbeat check on the server side: a silent client gets three "[s]" beats and is
    // then dropped.
    server->setHeartCheck(40, 3);
    ASSERT_TRUE(server->open());
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, server->serverPort());
    ASSERT_TRUE(peer.waitForConnected(3000));
    QByteArray heard;
    ASSERT_TRUE(waitFor(
        [&] {
            heard += peer.readAll();
            // The loop stops on whichever comes first, the peer seeing the close or the server's
            // list emptying. The second wait lets the close reach the peer so the last bytes can
            // be read.
            return peer.state() == QAbstractSocket::UnconnectedState || server->clientList().isEmpty();
        },
        5000));
    waitFor([&] { return peer.state() == QAbstractSocket::UnconnectedState; }, 1000);
    heard += peer.readAll();
    EXPECT_EQ(heard, "[s][s][s]");
}

TEST_F(NetChannels, ServerChecksItsPeers) {
    auto* server = new VX_TCPServer("srv", "127.0.0.1", 0);
    reg->registerDevice(server);
    ASSERT_TRUE(server->open());
    const quint16 port = server->serverPort();

    // An allow-list without this address refuses the loopback peer.
    server->setAllowedPeers({"10.1.2.3"});
    // The server accepts at TCP level, so waitForConnected succeeds. The refusal shows only as the
    // server closing the socket afterwards.
    QTcpSocket refused;
    refused.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(refused.waitForConnected(3000));
    EXPECT_TRUE(waitFor([&] { return refused.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(server->clientList().isEmpty());

    // A limit of one client refuses the second.
    server->setAllowedPeers({"127.0.0.1"});
    server->setMaxClients(1);
    QTcpSocket first, second;
    first.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(first.waitForConnected(3000));
    ASSERT_TRUE(waitFor([&] { return server->clientList().size() == 1; }));
    second.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(second.waitForConnected(3000));
    EXPECT_TRUE(waitFor([&] { return second.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(server->clientList().size(), 1);
    // currentClient names the first client as "address:port", using the first socket's own port.
    EXPECT_EQ(server->currentClient(), "127.0.0.1:" + QString::number(first.localPort()));
    // A peer that is not in the client list cannot be made current.
    EXPECT_FALSE(server->setCurrentClient("::1:80"));
}

// A peer that comes back from the same port replaces its dead socket.
TEST_F(NetChannels, ReconnectFromTheSamePortReplacesTheStaleSocket) {
    auto* server = new VX_TCPServer("srv", "127.0.0.1", 0);
    reg->registerDevice(server);
    ASSERT_TRUE(server->open());
    QTcpSocket first;
    // ReuseAddressHint on both binds lets the second socket take the same local port as the first.
    ASSERT_TRUE(first.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::ReuseAddressHint));
    const quint16 own = first.localPort();
    int changes = 0;
    first.connectToHost(QHostAddress::LocalHost, server->serverPort());
    ASSERT_TRUE(first.waitForConnected(3000));
    ASSERT_TRUE(waitFor([&] { return server->clientList().size() == 1; }));
    // The handler is connected only after the first client is listed. Changes therefore counts
    // just the stale socket's removal and the new socket's arrival, which is why the wait needs at
    // least two.
    QObject::connect(server, &VX_Device::connectChanged, [&] { ++changes; });
    // Leave with a reset, so the port is free at once, without the server noticing: its events
    // are not processed meanwhile.
    const linger hard{1, 0};
    // SO_LINGER with a zero timeout makes abort send a reset instead of entering TIME_WAIT, so the
    // port can be bound again at once.
    setsockopt(int(first.socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    first.abort();
    QTcpSocket again;
    ASSERT_TRUE(again.bind(QHostAddress::LocalHost, own, QAbstractSocket::ReuseAddressHint));
    again.connectToHost(QHostAddress::LocalHost, server->serverPort());
    ASSERT_TRUE(again.waitForConnected(3000));
    // Either the reset or the new connection drops the old socket; the new one is listed.
    ASSERT_TRUE(waitFor([&] { return changes >= 2 && server->clientList().size() == 1; }));
    // The write reaches the new socket, showing that the stale entry no longer receives it.
    EXPECT_TRUE(server->write(QByteArray("hi")));
    EXPECT_EQ(readQuiet(again), "hi");
}

} // namespace
