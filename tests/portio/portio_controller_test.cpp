// The "Port Setting" dialog on the motion controller (no laser board answers): its output
// buttons, its input poll and the filter times it hands over reach the controller emulator.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include "../motionlib/support/motion_fixture.h"
#include "engine/base/dv_system.h"
#include "marking/corelib/vxcorelib.h"
#include "ui/dialogs/pw_dlgportconfig.h"

namespace {

class PortIoController : public axtest::MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        ASSERT_FALSE(VXCoreLib::instance().anyBoard());
        openReady({{0, 2}});
    }
    // Output word of station 0 in the last request.
    uint32_t outputs() const { return ctl->requestWord(0, 3); }

    QTemporaryDir dir;
};

TEST_F(PortIoController, OutputButtonsInputLampsAndFilterTimesReachTheController) {
    PW_DlgPortConfig dlg;
    dlg.findChild<QPushButton*>("pb_do2_low")->click();
    EXPECT_TRUE(axtest::eventually([&] { return (outputs() & 4u) != 0; })) << "DO2 on: level 1";
    dlg.findChild<QPushButton*>("pb_do2_high")->click();
    EXPECT_TRUE(axtest::eventually([&] { return (outputs() & 4u) == 0; }));

    ctl->setInputs(0, 1u << 2);
    EXPECT_TRUE(axtest::eventually([&] {
        dlg.slotGetInputBit();
        return dlg.isLampOn("lb_di2");
    }));
    EXPECT_FALSE(dlg.isLampOn("lb_di0"));
    EXPECT_FALSE(dlg.isLampOn("lb_org"));

    // "mark start" on DI1 with a pulse mode: its delay becomes input 1's filter time.
    dlg.findChild<QCheckBox*>("cb_di1_startmark")->click();
    dlg.findChild<QComboBox*>("cb_startmark")->setCurrentIndex(2);
    dlg.findChild<QSpinBox*>("sb_startmark")->setValue(20);
    ctl->clearLogs();
    dlg.accept();
    EXPECT_TRUE(axtest::eventually([&] {
        for (const auto& w : ctl->registerWrites(0))
            if (w.reg == 73 && w.value == 20 * 25 - 1)
                return true;
        return false;
    }));
}

} // namespace
