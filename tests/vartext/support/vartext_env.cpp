/*
 * Registers a gtest global environment that writes a console-off log setting into an ini file in a
 * temporary folder, starts the system singleton on that folder and stores several date-code laser
 * parameters before any test runs. It also installs a dialog runner. The runner hands each dialog
 * to the hook set by setAnswer when there is one. Otherwise it records a message box's title and
 * text in shownBoxes and returns Ok, and it rejects any other dialog. The other helpers empty the
 * channel registry, poll the event loop for a condition and give out a scratch folder that lasts
 * as long as the process.
 */
#include "vartext_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"

namespace vartext_test {

namespace {

// A function-local static, so the hook exists whenever setAnswer or the runner first reaches it,
// whatever order this file's statics are built in.
std::function<int(QDialog*)>& answerHook() {
    static std::function<int(QDialog*)> a;
    return a;
}

class Env : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        {
            // The inner scope destroys the QSettings, which writes the value to disk before init
            // is given the folder.
            QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
            ini.setValue("log/console", "0");
        }
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_System* sys = DV_System::instance();
        sys->setLaserParam("textDateOfYear", "2024", "Y4");
        sys->setLaserParam("textDateOfMonth", "Month1", "JAN");
        sys->setLaserParam("textDateOfDay", "Day5", "D5");
        sys->setLaserParam("textDateOfWeek", "Day03", "WED");
        sys->setLaserParam("textDateOfTimeSection", "18:00:00-19:59:59", "EVE");
        NQ_DialogRunner::setRunner([](QDialog* d) {
            if (answerHook())
                return answerHook()(d);
            if (auto* box = qobject_cast<QMessageBox*>(d)) {
                shownBoxes() << box->windowTitle() + "|" + box->text();
                return int(QMessageBox::Ok);
            }
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override { NQ_DialogRunner::setRunner(nullptr); }
    QTemporaryDir dir;
};
// Registering during static initialisation makes gtest run SetUp before the first test and
// TearDown after the last; gtest owns the Env.
const ::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new Env);

} // namespace

void setAnswer(std::function<int(QDialog*)> answer) {
    answerHook() = std::move(answer);
}

QStringList& shownBoxes() {
    static QStringList boxes;
    return boxes;
}

void clearBoxes() {
    shownBoxes().clear();
}

void resetChannels() {
    DeviceRegistry* reg = DeviceRegistry::instance();
    for (const QString& name : reg->names())
        reg->removeDevice(name);
    // Flushes deleteLater calls still pending, so removed devices are destroyed before the next
    // test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool waitFor(const std::function<bool()>& cond, int ms) {
    QElapsedTimer t;
    t.start();
    // With ms 0 the condition is checked once and no events are processed; otherwise each pass is
    // capped at 10 ms of events plus a 1 ms sleep.
    while (!cond() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    // Checked again so a condition that became true during the last pass is still reported.
    return cond();
}

QString scratchDir() {
    static QTemporaryDir d;
    return d.path();
}

} // namespace vartext_test
