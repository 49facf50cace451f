/*
 * A global gtest environment writes a console-off setting into a temporary ini, initialises
 * DV_System on that folder, and routes dialog runs through NQ_DialogRunner to a stub. The stub
 * records each message box's title and text, answers Ok, and rejects other dialogs. Helpers clear
 * channels and settings between tests, pick a free loopback port and poll the event loop.
 */
#include "commui_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"

namespace commui_test {

namespace {

class Env : public ::testing::Environment {
public:
    void SetUp() override {
        app = qApp;
        ASSERT_TRUE(dir.isValid());
        // Written before init() so that init reads it.
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        NQ_DialogRunner::setRunner([](QDialog* d) {
            if (auto* box = qobject_cast<QMessageBox*>(d)) {
                shownBoxes() << box->windowTitle() + "|" + box->text();
                return int(QMessageBox::Ok);
            }
            return int(QDialog::Rejected);
        });
    }
    QTemporaryDir dir;
    QApplication* app = nullptr;
};
const ::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new Env);

} // namespace

QStringList& shownBoxes() {
    static QStringList boxes;
    return boxes;
}

void resetChannels() {
    DeviceRegistry* reg = DeviceRegistry::instance();
    for (const QString& name : reg->names())
        reg->removeDevice(name);
    // Flushes deferred deletions so objects removed with deleteLater() are destroyed before the
    // next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DV_System::instance()->removeLaserParam("Communication");
    DV_System::instance()->removeLaserParam("serialnetport");
    shownBoxes().clear();
}

int freeLoopbackPort() {
    QTcpServer probe;
    // Port 0 lets the system choose; the probe closes on return, so another listener may take the
    // port first.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool waitFor(const std::function<bool()>& cond, int ms) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    // A last check reports a condition met just at the deadline.
    return cond();
}

} // namespace commui_test
