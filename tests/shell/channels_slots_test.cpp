// The canvas manager's channel settings commands: the user level they need, the dialog they
// run and the refresh that follows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTemporaryDir>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"

namespace {

class Env : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
};
const ::testing::Environment* const env = vx_test::AddFileEnvironment(__FILE__, new Env);

TEST(ChannelsSlots, RunTheSettingsDialogsForEngineersOnly) {
    QStringList ran;
    NQ_DialogRunner::setRunner([&](QDialog* d) {
        ran << QString::fromLatin1(d->metaObject()->className());
        d->done(QDialog::Rejected);
        return d->result();
    });
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    int refreshed = 0;
    QObject::connect(cm, &DW_CanvasManager::refreshOutputTextDlgSignal, [&] { ++refreshed; });

    const struct {
        int level;
        QStringList dialogs;
    } cases[] = {
        {0, {}},
        {1, {}},
        {2, {"PW_NetPortSettings", "PW_SerialPortSettings"}},
        {3, {"PW_NetPortSettings", "PW_SerialPortSettings"}},
    };
    for (const auto& c : cases) {
        ran.clear();
        refreshed = 0;
        DV_System::instance()->userLevel = c.level;
        cm->slotNetPortConfig();
        cm->slotSerialPortConfig();
        EXPECT_EQ(ran, c.dialogs) << c.level;
        EXPECT_EQ(refreshed, c.dialogs.size()) << c.level;
    }
    // Running the dialogs loaded the stored channels and added the standard ones.
    EXPECT_TRUE(defaultNetServer());
    EXPECT_TRUE(defaultSerialPort());
    // Each finish stored the modes the radio buttons showed.
    EXPECT_EQ(DV_System::instance()->getLaserParam("Communication", "NetMode"), "0");
    EXPECT_EQ(DV_System::instance()->getLaserParam("Communication", "SerialMode"), "0");
    NQ_DialogRunner::setRunner(nullptr);
}

} // namespace
