// A serial peer on a pseudo-terminal pair the test makes: commands on the serial side, its own
// reply settings, and the serial mode deciding what the controller takes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "comm/cmd_sensors.h"
#include "comm/pars_controller.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "support/comm_env.h"

using comm_test::resetChannels;

namespace {

// The master side of a pty pair, raw, non-blocking.
class PtyPeer {
public:
    PtyPeer() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        slave = QString::fromLocal8Bit(ptsname(master));
        termios t{};
        tcgetattr(master, &t);
        cfmakeraw(&t);
        tcsetattr(master, TCSANOW, &t);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPeer() {
        if (master >= 0)
            ::close(master);
    }
    void send(const QByteArray& b) { ASSERT_EQ(::write(master, b.constData(), size_t(b.size())), b.size()); }
    // What comes back until the line is quiet for quietMs.
    QByteArray receive(int quietMs = 200, int limitMs = 3000) {
        QByteArray in;
        QElapsedTimer total, quiet;
        total.start();
        quiet.start();
        while (total.elapsed() < limitMs && quiet.elapsed() < quietMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            char buf[256];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) {
                in.append(buf, int(n));
                quiet.restart();
            }
            QThread::msleep(1);
        }
        return in;
    }
    int master = -1;
    QString slave;
};

class SerialCommands : public ::testing::Test {
protected:
    void SetUp() override {
        resetChannels();
        ASSERT_FALSE(pty.slave.isEmpty());
        sys->setLaserParam("serialnetport", "commandparseenable", "1");
        sys->setLaserParam("Communication", "SerialMode", "1");
        port = new VX_SerialPort("DefaultSirialPort", pty.slave, 115200);
        DeviceRegistry::instance()->registerDevice(port);
        ASSERT_TRUE(port->open());
        QObject::connect(port, &VX_Device::readReady, ParsController::instance(), &ParsController::onDataReceived);
    }
    void TearDown() override { resetChannels(); }
    PtyPeer pty;
    VX_SerialPort* port = nullptr;
    DV_System* sys = DV_System::instance();
};

TEST_F(SerialCommands, CommandsAndTheSerialSide) {
    pty.send("[TE");
    pty.receive(100);
    pty.send("ST,1][TEST,2][NOPE]");
    EXPECT_EQ(pty.receive(), "[TEST,1][TEST,2]");

    // The serial side's error form, not the network side's.
    sys->setLaserParam("Communication/SerialServer", "action_err", "2");
    sys->setLaserParam("Communication/SerialServer", "user_err", "E!");
    sys->setLaserParam("Communication/NetServer", "action_err", "1");
    pty.send("[SMKM,9]");
    EXPECT_EQ(pty.receive(), "E!");
}

TEST_F(SerialCommands, SerialModeDecides) {
    sys->setLaserParam("Communication", "SerialMode", "0");
    pty.send("[TEST]");
    EXPECT_EQ(pty.receive(), "[ERR,16]");
    // A sensor line never carries commands, and is not answered (a sensor would answer back).
    sys->setLaserParam("Communication", "SerialMode", "2");
    pty.send("[TEST]");
    EXPECT_EQ(pty.receive(), "");
    // While autofocus reads the sensor, its frames are decoded, bracket text is not framed.
    QList<double> heights;
    focusSensor::setHeightSink([&](double h) { heights << h; });
    ParsController::instance()->setWorkerMode(ModeL200);
    pty.send("[TEST]");
    pty.send(QByteArray::fromHex("010304000001f40000"));
    EXPECT_EQ(pty.receive(), "");
    EXPECT_EQ(heights, QList<double>({50.0}));
    ParsController::instance()->setWorkerMode(ModeCommand);
    focusSensor::setHeightSink(nullptr);
}

} // namespace
