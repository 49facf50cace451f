/*
 * A global GoogleTest environment points DV_System at a private temporary folder whose ini turns
 * console logging off, and the helpers pump the Qt event loop while they poll. PlcLink wires a
 * loopback server to ParsController with one connected socket as the peer, and calls resetChannels
 * both when built and when destroyed, so each link starts and ends with no channels.
 */
#include "comm_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "comm/pars_controller.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"

namespace comm_test {

namespace {

class CommEnv : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Written before init(), so the ini already exists in the folder init() is handed.
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
};
// Registered during static initialisation, so it is in place before any test runs; GoogleTest owns
// and deletes it.
const ::testing::Environment* const commEnv = ::testing::AddGlobalTestEnvironment(new CommEnv);

} // namespace

void resetChannels() {
    DeviceRegistry* reg = DeviceRegistry::instance();
    for (const QString& name : reg->names())
        reg->removeDevice(name);
    // No event loop runs here, so objects queued for deferred deletion are destroyed now rather
    // than during a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DV_System::instance()->removeLaserParam("Communication");
    DV_System::instance()->removeLaserParam("serialnetport");
}

bool waitFor(const std::function<bool()>& cond, int ms) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return cond();
}

QByteArray readQuiet(QTcpSocket& s, int quietMs, int limitMs) {
    QByteArray in;
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    while (total.elapsed() < limitMs && (in.isEmpty() || quiet.elapsed() < quietMs)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const QByteArray more = s.readAll();
        if (!more.isEmpty()) {
            in += more;
            quiet.restart();
        } else if (in.isEmpty() && total.elapsed() > quietMs * 4) {
            break; // nothing at all came
        }
        QThread::msleep(1);
    }
    return in;
}

PlcLink::PlcLink() {
    resetChannels();
    DV_System* sys = DV_System::instance();
    sys->setLaserParam("Communication", "NetMode", "1");
    sys->setLaserParam("serialnetport", "commandparseenable", "1");
    DeviceRegistry::instance()->AddDevice(2, "DefaultNetServer");
    server = defaultNetServer();
    server->setAddress("127.0.0.1");
    server->setPort(0);
    if (!server->open())
        return;
    QObject::connect(server, &VX_Device::readReady, ParsController::instance(), &ParsController::onDataReceived);
    peer.connectToHost(QHostAddress::LocalHost, server->serverPort());
    // The server must list exactly this one client, and tests check ok before they exchange
    // anything.
    ok = peer.waitForConnected(3000) && waitFor([this] { return server->clientList().size() == 1; });
}

PlcLink::~PlcLink() {
    peer.abort();
    resetChannels();
}

QByteArray PlcLink::exchange(const QList<QByteArray>& pieces, int quietMs) {
    for (const QByteArray& p : pieces) {
        peer.write(p);
        peer.flush();
        // Let each piece arrive on its own.
        waitFor([] { return false; }, 30);
    }
    return readQuiet(peer, quietMs);
}

} // namespace comm_test
