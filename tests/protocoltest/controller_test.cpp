// The protocol test tool against VX-CAD's own remote-command side on loopback: the command
// controller behind a TCP server channel, as the program runs it in network mode 1.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QToolButton>

#include "comm/pars_controller.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "protocoltest/pt_dialog.h"
#include "protocoltest/pt_hexedit.h"

namespace {

// Polls done while letting events run, for up to ms (default 3 s). It gives up as soon as the time
// is exceeded, without a final check.
bool settleUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

class ProtocolToolAndProgram : public ::testing::Test {
protected:
    // Sets up the program's side in the test process: network mode 1 with command parsing on, and
    // the default net server registered as device 2. Incoming data from that server goes to the
    // command controller. A one-command catalogue is written, and the current folder is moved to
    // it for the tool.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_System* sys = DV_System::instance();
        sys->setLaserParam("Communication", "NetMode", "1");
        sys->setLaserParam("serialnetport", "commandparseenable", "1");
        ASSERT_TRUE(DeviceRegistry::instance()->AddDevice(2, "DefaultNetServer"));
        program = defaultNetServer();
        program->setListenAddress("127.0.0.1");
        // Port 0 lets the system choose a free loopback port; the test reads it back through
        // serverPort.
        program->setListenPort(0);
        ASSERT_TRUE(program->open());
        QObject::connect(program, &VX_Device::readReady, ParsController::instance(),
                         &ParsController::onDataReceived);
        QFile catalogue(dir.filePath("protocol.json"));
        ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
        catalogue.write(R"({"command":[{"name":"TEST","summary":"presence"}]})");
        catalogue.close();
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override {
        QDir::setCurrent(previous);
        // Unregisters the server so the next test can register it again.
        DeviceRegistry::instance()->removeDevice("DefaultNetServer");
    }
    QTemporaryDir dir;
    QString previous;
    VX_TCPServer* program = nullptr;
};

TEST_F(ProtocolToolAndProgram, ACatalogueCommandIsAnsweredAndAnErrorReplyNamed) {
    Dialog w;
    // Any warning the tool would show fails the test instead.
    w.warn = [](const QString&, const QString& text) { ADD_FAILURE() << text.toStdString(); };
    w.tcp_port->setText(QString::number(program->serverPort()));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // A mouse release on the TCP bar toggles the tool's TCP client, as a user's click would.
    QCoreApplication::sendEvent(w.bar_tcp, &release);
    ASSERT_TRUE(w.tcpClient().isOpen());
    // The test waits until the server sees the client before sending, so the first frame is not
    // sent before the connection is accepted.
    ASSERT_TRUE(settleUntil([&] { return program->clientList().size() == 1; }));

    QPushButton* test = w.gb_pb->findChild<QPushButton*>("TEST");
    ASSERT_NE(test, nullptr);
    test->click();
    w.pb_send->click();
    ASSERT_TRUE(settleUntil([&] { return w.he_rec->data() == "[TEST]"; })) << w.he_rec->data().toStdString();
    // "[TEST]" is 6 bytes, which the tool reports as the data length.
    EXPECT_TRUE(w.tb_rec->toPlainText().contains(QStringLiteral("数据长度 6\n")));

    // With command parsing switched off the program answers its error 15.
    DV_System::instance()->setLaserParam("serialnetport", "commandparseenable", "0");
    // The editor still holds [TEST], so the same frame is sent again, now with parsing switched
    // off at run time.
    w.pb_send->click();
    ASSERT_TRUE(settleUntil([&] { return w.he_rec->data() == "[ERR,15]"; }))
        << w.he_rec->data().toStdString();
    EXPECT_TRUE(w.tb_rec->toPlainText().endsWith(QStringLiteral("错误!开关未打开")));
}

} // namespace
