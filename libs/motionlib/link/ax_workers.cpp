// The threads an open library runs besides the cycle: the reconnect watchdog and the four loops that serve
// the shared station area. Each is ended and joined by close (or by the next open).
#include "ax_adapter.h"
#include "ax_loop_thread.h"
#include "ax_shared.h"
#include "ax_steps.h"


namespace axnet {

void serveSortingRequests();
void serveSortingRegisterRequests();
void refreshSortingCaches();
void pollStationStatus();

namespace {

// Never destroyed: the library's end stops them, whatever the order in which statics go at exit.
LoopThread& g_watchdog = *new LoopThread;
LoopThread& g_outputThread = *new LoopThread;
LoopThread& g_statusThread = *new LoopThread;
LoopThread& g_settingThread = *new LoopThread;
LoopThread& g_axisThread = *new LoopThread;
int g_reconnectState = 0;

// A link that stays silent is reopened at once, then about every 50 ms until replies come back.
void reconnectWatchdog(LoopThread& self) {
    if (linkCounterNow() <= 10) {
        g_reconnectState = 0;
        self.nap(1);
        return;
    }
    if (g_reconnectState == 0)
        g_reconnectState = 1;
    else
        self.nap(50);
    if (self.stopping())
        return;
    stopCycleTimer();
    sleepMs(1);
    closeAdapter();
    sleepMs(1);
    openAdapter(int(currentCard) - 1);
    sleepMs(1);
    if (adapterIsOpen())
        startCycle();
}

} // namespace

void startWorkers() {
    g_reconnectState = 0;
    g_watchdog.start(reconnectWatchdog);
    g_outputThread.start([](LoopThread& self) {
        serveRemoteOps(OpSetOutput, OpSetServoAlarmReset);
        self.nap(1);
    });
    g_statusThread.start([](LoopThread& self) {
        refreshSortingCaches();
        pollStationStatus();
        sharedArea().heartbeat = sharedArea().heartbeat + 1;
        self.nap(1);
    });
    g_settingThread.start([](LoopThread& self) {
        serveSortingRegisterRequests();
        serveRemoteOps(OpSetLinkTimeOut, OpSetInputFilterTime);
        self.nap(1);
    });
    g_axisThread.start([](LoopThread& self) {
        serveSortingRequests();
        serveRemoteOps(OpSetPulseMode, OpAxisStop);
        self.nap(1);
    });
}

// The watchdog first: it must not reopen the adapter or restart the cycle behind close's back.
void stopWatchdog() {
    g_watchdog.stop();
}

void stopWorkers() {
    g_watchdog.stop();
    g_outputThread.stop();
    g_statusThread.stop();
    g_settingThread.stop();
    g_axisThread.stop();
}

void pollStationStatus() {
    SharedStationArea& a = sharedArea();
    const int n = a.openCount;
    for (int k = 0; k < n && k < kStations; ++k) {
        const uint16_t s = a.openNumbers[k];
        StationCache& c = a.caches[k];
        c.linkState = AXF_Get_Link_State_Net(s);
        refreshCache(c.outputs, [&](uint32_t* v) { return AXF_Get_Output_Net(v, s); });
        uint32_t in1 = 0, in2 = 0;
        c.inputResult = AXF_Get_Input_Net(&in1, &in2, s);
        c.input1 = in1;
        c.input2 = in2;
        const int axesHere = a.axisCounts[k] < kStationAxes ? a.axisCounts[k] : kStationAxes;
        for (uint16_t x = 0; x < axesHere; ++x) {
            AxisCache& ac = c.axis[x];
            refreshCache(ac.servoEnable, [&](uint16_t* v) { return AXF_Get_Servo_Enable_Net(x, v, s); });
            refreshCache(ac.alarmReset, [&](int16_t* v) { return AXF_Get_Servo_Alarm_Reset_Net(x, v, s); });
            refreshCache(ac.alarm, [&](int16_t* v) { return AXF_Get_Servo_Alarm_Net(x, v, s); });
            refreshCache(ac.pulseMode, [&](int32_t* v) { return AXF_Get_Pulse_Mode_Net(x, v, s); });
            refreshCache(ac.position, [&](int32_t* v) { return AXF_Get_Position_Net(x, v, s); });
            refreshCache(ac.encoder, [&](int32_t* v) { return AXF_Get_Encoder_Net(x, v, s); });
            double cv = 0, ev = 0;
            ac.velocityResult = AXF_Get_Vel_Net(x, &cv, &ev, s);
            ac.commandVelocity = cv;
            ac.encoderVelocity = ev;
            refreshCache(ac.state, [&](uint16_t* v) { return AXF_Get_Axis_State_Net(x, v, s); });
            double p[5] = {0, 0, 0, 0, 0};
            int16_t kind = 0;
            ac.profileResult = AXF_Get_Axis_Profile_Net(x, &p[0], &p[1], &p[2], &p[3], &p[4], &kind, s);
            for (int j = 0; j < 5; ++j)
                ac.profile[j] = p[j];
            ac.profileKind = kind;
            double dec = 0, jerk = 0;
            kind = 0;
            ac.stopResult = AXF_Get_Axis_Stop_Profile_Net(x, &dec, &jerk, &kind, s);
            ac.stopDeceleration = dec;
            ac.stopJerk = jerk;
            ac.stopKind = kind;
        }
    }
}

} // namespace axnet
