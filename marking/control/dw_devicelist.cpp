/*
 * Routes each marking-list command to one of two devices, chosen again at every call: the
 * VXCoreLib board when any board answers, otherwise the network controller's list call with a
 * trailing 0. Four macros generate most entries: plain and valued commands that both devices have,
 * and board-only commands that do nothing on the controller. Most calls first log themselves
 * through dlLog at debugging level, naming the call that will actually run. markXY2, the DAC
 * output and powerSPI are written by hand because their arguments or their target device differ.
 */
#include "marking/control/dw_devicelist.h"

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "marking/corelib/vxcorelib.h"

namespace {

VXCoreLib& dlBoard() {
    return VXCoreLib::instance();
}

// Returns at once below debugging level, so the board test and the formatting cost nothing then.
// The line mirrors the chosen device. On a board it is the board name with the value alone; on the
// controller it is the controller name with a trailing 0, such as
// AXF_Marking_Buffer_1DW_Laser_Power_Bus_Net(300, 0). Values are widened to long long to match
// %lld.
void dlLog(const char* boardName, const char* controllerName, long long value, bool withValue) {
    DV_DEBUG* log = DV_DEBUG::instance();
    if (log->getLevel() < DV_DEBUG::D_DEBUGGING)
        return;
    // The device is queried again here, separately from the caller's own test, so the log names
    // the device as seen at this moment.
    const bool b = DW_DeviceList::board();
    if (withValue)
        log->print(DV_DEBUG::D_DEBUGGING, b ? "%s(%lld)" : "%s(%lld, 0)", b ? boardName : controllerName, value);
    else
        log->print(DV_DEBUG::D_DEBUGGING, b ? "%s()" : "%s(0)", b ? boardName : controllerName);
}

} // namespace

namespace DW_DeviceList {

bool board() {
    return VXCoreLib::instance().anyBoard();
}

void blockDelay(quint32 ticks) {
    dlLog("blockDelay", "AXF_Marking_Buffer_1DW_Delay_Net", ticks, true);
    if (board())
        dlBoard().blockDelay(ticks);
    else
        AXF_Marking_Buffer_1DW_Delay_Net(ticks, 0);
}

// x and y are reinterpreted as signed 16-bit for the board, so 65535 arrives there as -1, while
// the controller gets them unsigned. The controller's time is clamped, so 300 ticks becomes 255.
// This entry writes no log line.
qint32 markXY2(quint16 ticks, quint16 x, quint16 y) {
    if (board())
        return dlBoard().markXY2(ticks, static_cast<int16_t>(x), static_cast<int16_t>(y), 1000);
    return AXF_Marking_Buffer_2DW_XYZ_Net(ticks > 255 ? 255 : ticks, x, y, 1000, 0);
}

// Expands to a no-argument function that calls the board method of the same name, or, without a
// board, the given controller function with station 0.
#define DL_PLAIN(name, ctl)                                                                        \
    void name() {                                                                                  \
        dlLog(#name, #ctl, 0, false);                                                              \
        if (board())                                                                               \
            dlBoard().name();                                                                      \
        else                                                                                       \
            ctl(0);                                                                                \
    }
// Like DL_PLAIN, but takes one argument of the given type and passes it to either device, ahead of
// the station 0.
#define DL_VALUE(name, type, ctl)                                                                  \
    void name(type v) {                                                                            \
        dlLog(#name, #ctl, v, true);                                                               \
        if (board())                                                                               \
            dlBoard().name(v);                                                                     \
        else                                                                                       \
            ctl(v, 0);                                                                             \
    }
// A board-only command: without a board it only logs, and the log uses the same name in both
// cases.
#define DL_BOARD_PLAIN(name)                                                                       \
    void name() {                                                                                  \
        dlLog(#name, #name, 0, false);                                                             \
        if (board())                                                                               \
            dlBoard().name();                                                                      \
    }
#define DL_BOARD_VALUE(name, type)                                                                 \
    void name(type v) {                                                                            \
        dlLog(#name, #name, v, true);                                                              \
        if (board())                                                                               \
            dlBoard().name(v);                                                                     \
    }

// The type given to each macro fixes the function's parameter width. setLaserPower takes 16 bits
// and the other valued entries take 32.
DL_PLAIN(redlightHigh, AXF_Marking_Buffer_1DW_Light_High_Net)
DL_PLAIN(redlightLow, AXF_Marking_Buffer_1DW_Light_Low_Net)
DL_PLAIN(laserEnable, AXF_Marking_Buffer_1DW_Laser_Enable_Net)
DL_PLAIN(laserDisenable, AXF_Marking_Buffer_1DW_Laser_Disable_Net)
DL_PLAIN(moHigh, AXF_Marking_Buffer_1DW_Laser_MO_High_Net)
DL_PLAIN(moLow, AXF_Marking_Buffer_1DW_Laser_MO_Low_Net)
DL_PLAIN(powerLockHigh, AXF_Marking_Buffer_1DW_Laser_Lock_High_Net)
DL_PLAIN(powerLockLow, AXF_Marking_Buffer_1DW_Laser_Lock_Low_Net)
DL_VALUE(setFPKHigh, quint32, AXF_Marking_Buffer_1DW_Laser_FPK_High_Pluse_Net)
DL_VALUE(setLaserPower, quint16, AXF_Marking_Buffer_1DW_Laser_Power_Bus_Net)
DL_VALUE(paHigh, quint32, AXF_Marking_Buffer_1DW_Laser_PA_High_Net)
DL_VALUE(paLow, quint32, AXF_Marking_Buffer_1DW_Laser_PA_Low_Net)
DL_VALUE(setPWMStartTime, quint32, AXF_Marking_Buffer_1DW_Laser_PWM_Strart_Time_Net)
DL_VALUE(setPWMAddTime, quint32, AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Time_Net)
DL_VALUE(setPWMAddNumber, quint32, AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Number_Net)
DL_VALUE(setPWMCycleTime, quint32, AXF_Marking_Buffer_1DW_Laser_PWM_Cycle_Net)
DL_VALUE(pwmOpen, quint32, AXF_Marking_Buffer_1DW_Laser_PWM_Open_Net)
DL_VALUE(pwmClose, quint32, AXF_Marking_Buffer_1DW_Laser_PWM_Close_Net)

DL_BOARD_VALUE(setPulsewidth, quint16)
DL_BOARD_VALUE(aloneSetPWMStartTime4Buffer, quint32)
DL_BOARD_VALUE(aloneSetPWMAdderTime4Buffer, quint32)
DL_BOARD_VALUE(aloneSetPWMAdderNumber4Buffer, quint32)
DL_BOARD_VALUE(aloneSetPWMCycleTime4Buffer, quint32)
DL_BOARD_VALUE(alonePWMOpen4Buffer, quint32)
DL_BOARD_VALUE(alonePWMClose4Buffer, quint32)
DL_BOARD_PLAIN(aloneENHigh4Buffer)
DL_BOARD_PLAIN(aloneENLow4Buffer)
DL_BOARD_PLAIN(aloneREDHigh4Buffer)
DL_BOARD_PLAIN(aloneREDLow4Buffer)

#undef DL_PLAIN
#undef DL_VALUE
#undef DL_BOARD_PLAIN
#undef DL_BOARD_VALUE

void aloneDACOutputEnable4Buffer(quint16 channel, quint16 value) {
    // Board-only with two arguments, so it logs by hand. On the controller it is a no-op after the
    // log.
    if (DV_DEBUG::instance()->getLevel() >= DV_DEBUG::D_DEBUGGING)
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "aloneDACOutputEnable4Buffer(%u, %u)", unsigned(channel),
                                    unsigned(value));
    if (board())
        dlBoard().aloneDACOutputEnable4Buffer(channel, value);
}

// The reverse of the board-only entries: with a board present, it returns without logging or
// sending anything.
void powerSPI(quint16 value) {
    if (board())
        return;
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_1DW_Laser_Power_SPI_Net(%u, 0)",
                                unsigned(value));
    AXF_Marking_Buffer_1DW_Laser_Power_SPI_Net(value, 0);
}

} // namespace DW_DeviceList
