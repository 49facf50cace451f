// The "Port Setting" dialog on the laser board emulator: the input poll lights the lamps from
// what the board reads, and the output buttons and the debug refresh switch the board's outputs
// (active low: an output that is on reads 0).

#include "../markrun/support/markrun_fixture.h"

#include <QCheckBox>
#include <QPushButton>

#include "engine/base/dv_system.h"
#include "marking/corelib/vxcorelib.h"
#include "ui/dialogs/pw_dlgportconfig.h"

namespace {

using mrtest::MarkRunTest;

class PortIoBoard : public MarkRunTest {
protected:
    static QPushButton* button(PW_DlgPortConfig& dlg, const char* name) {
        return dlg.findChild<QPushButton*>(QLatin1String(name));
    }
    static QString storedDefault(int n) {
        return DV_System::instance()->getLaserParam("portSetting", QString("do%1_default").arg(n), QString());
    }
};

TEST_F(PortIoBoard, InputDebuggingPollsTheBoardInputs) {
    ASSERT_TRUE(VXCoreLib::instance().anyBoard());
    board->inputByte = 0x04 | 0x10; // DI2, and a bit above the four inputs
    PW_DlgPortConfig dlg;
    button(dlg, "pb_inputdebug")->click();
    ASSERT_TRUE(dlg.isInputDebug());
    ASSERT_TRUE(waitFor([&] { return dlg.isLampOn("lb_di2"); }, 3000));
    EXPECT_FALSE(dlg.isLampOn("lb_di0"));
    EXPECT_FALSE(dlg.isLampOn("lb_org")) << "a board has no switch lamps";
    board->inputByte = 0x01;
    EXPECT_TRUE(waitFor([&] { return dlg.isLampOn("lb_di0") && !dlg.isLampOn("lb_di2"); }, 3000));
    button(dlg, "pb_inputdebug")->click();
    board->inputByte = 0x00;
    waitFor([] { return false; }, 400);
    EXPECT_TRUE(dlg.isLampOn("lb_di0")) << "the lamps keep the last poll once debugging is off";
}

TEST_F(PortIoBoard, OutputButtonsAndTheDebugRefreshSwitchTheBoard) {
    board->outputByte = 0x00;
    PW_DlgPortConfig dlg;
    ASSERT_TRUE(waitFor([&] { return board->outputByte == 0x0F; }, 3000)) << "no stored state: all four off";
    button(dlg, "pb_do3_low")->click();
    EXPECT_TRUE(waitFor([&] { return board->outputByte == 0x07; }, 3000)) << "DO3 on";
    EXPECT_EQ(storedDefault(3), "1");
    button(dlg, "pb_outputdebug")->click();
    ASSERT_TRUE(dlg.isOutputDebug());
    dlg.findChild<QCheckBox*>("cb_outputdebug3")->setChecked(false);
    dlg.findChild<QCheckBox*>("cb_outputdebug0")->setChecked(true);
    EXPECT_TRUE(waitFor([&] { return board->outputByte == 0x0E; }, 3000)) << "the refresh drives all four";
    EXPECT_EQ(storedDefault(3), "1") << "debugging stores nothing";
    dlg.accept();
    EXPECT_TRUE(waitFor([&] { return board->outputByte == 0x07; }, 3000)) << "closing restores the stored states";
}

} // namespace
