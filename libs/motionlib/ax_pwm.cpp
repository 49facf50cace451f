// PWM channels and force control of the axis stations: queued messages; only the PWM configuration is
// kept for reading back.
#include "link/ax_axis_common.h"
#include "link/ax_steps.h"

namespace axnet {

namespace {

// The last c1 to c3 sent by AXF_Set_Pwm_Config_Net, per station and channel, for
// AXF_Get_Pwm_Config_Net to read back without asking the station.
struct PwmConfig {
    Relaxed<uint16_t> c1, c2, c3;
};
// channel is 0 or 1, because pwmMessage passes 1 as the last allowed channel.
PwmConfig g_pwmConfig[kStations][2];

// Waits while the station's unsent command words reach the command area's size, and (so that the ring
// never overruns) while 40 messages are unsent.
int16_t waitPendingWords(int index, uint16_t type) {
    // Type 2 stations wait at 34 pending words, others at 49. Each round asks waitMayGoOn and
    // sleeps 1 ms, and gives ERR_Link_Break once waiting may not go on.
    const uint32_t limit = type == 2 ? 34 : 49;
    CommandRing& r = CommandRings[index];
    while (r.pendingWords.load(std::memory_order_relaxed) >= limit ||
           r.written.load(std::memory_order_relaxed) - r.taken.load(std::memory_order_acquire) >=
               kRingSlots) {
        if (!waitMayGoOn(index))
            return ERR_Link_Break;
        sleepMs(1);
    }
    return 0;
}

} // namespace

// Under the station's commandLock, the first check rejects a type outside 2 to 4 before it checks
// the channel. The second waits for room, then writes the message.
int16_t commandAreaMessage(uint16_t channel, uint16_t lastChannel, uint16_t station, const uint32_t* words,
                           int n) {
    return stationCall(
        station, &StationLocks::commandLock,
        [&](const StationEntry& e) -> int16_t {
            if (e.type < 2 || e.type > 4)
                return ERR_Beyond_Station_Type;
            return channel > lastChannel ? int16_t(ERR_Channel_Number) : int16_t(0);
        },
        [&](int index, const StationEntry& e) -> int16_t {
            if (const int16_t rc = waitPendingWords(index, e.type))
                return rc;
            writeMessage(index, words, n);
            return 0;
        });
}

namespace {

int16_t pwmMessage(uint16_t channel, uint32_t code, const uint32_t (&values)[3], uint16_t station,
                   bool keep) {
    // Code in the high 16 bits, channel in the low 16.
    const uint32_t words[4] = {(code << 16) | channel, values[0], values[1], values[2]};
    if (const int16_t rc = commandAreaMessage(channel, 1, station, words, 4))
        return rc;
    // Kept only for configuration calls and only once the message was written; each value is cut
    // to 16 bits.
    if (keep) {
        PwmConfig& c = g_pwmConfig[station][channel];
        c.c1 = uint16_t(values[0]);
        c.c2 = uint16_t(values[1]);
        c.c3 = uint16_t(values[2]);
    }
    return 0;
}

// Checks open stations, the link and the station, then under commandLock the type and the axis
// count before posting. N is the word count: 1 for Enable, up to 4 for Parameter.
template <int N> int16_t stressMessage(uint16_t axis, uint16_t station, const uint32_t (&words)[N]) {
    if (!stationsOpen)
        return ERR_Open_Station_Fail;
    if (!linkUp)
        return ERR_Link_Break;
    const int index = findStation(station);
    if (index < 0)
        return ERR_Beyond_Station_Number;
    const StationEntry& e = stationTable.entry[index];
    Guard lock(stationLocks[index].commandLock);
    if (e.type < 2 || e.type > 4)
        return ERR_Beyond_Station_Type;
    if (axis >= axisCount(e.type))
        return ERR_Axis_Number;
    return postCommand(index, words, N);
}

} // namespace

} // namespace axnet

using namespace axnet;

// The only call that keeps its values for reading back.
int16_t AXF_Set_Pwm_Config_Net(uint16_t channel, uint16_t c1, uint16_t c2, uint16_t c3, uint16_t station) {
    return pwmMessage(channel, 0x46, {c1, c2, c3}, station, true);
}

// Outputs go as two's complement words and are not kept.
int16_t AXF_Set_Pwm_Output_Net(uint16_t channel, int32_t o1, int32_t o2, int32_t o3, uint16_t station) {
    return pwmMessage(channel, 0x47, {uint32_t(o1), uint32_t(o2), uint32_t(o3)}, station, false);
}

// Reads only the host copy, so nothing is sent; a null pointer skips that value.
int16_t AXF_Get_Pwm_Config_Net(uint16_t channel, int16_t* c1, int16_t* c2, int16_t* c3, uint16_t station) {
    if (const int16_t rc = openLinkChecks(station))
        return rc;
    if (station >= kStations)
        return ERR_Beyond_Station_Number;
    if (channel > 1)
        return ERR_Channel_Number;
    const PwmConfig& c = g_pwmConfig[station][channel];
    if (c1)
        *c1 = int16_t(c.c1.get());
    if (c2)
        *c2 = int16_t(c.c2.get());
    if (c3)
        *c3 = int16_t(c.c3.get());
    return 0;
}

int16_t AXF_Get_Pwm_State_Net(int32_t, int32_t, uint16_t station) {
    if (const int16_t rc = openLinkChecks(station))
        return rc;
    return ERR_Beyond_Station_Number;
}

int16_t AXF_Set_Stress_Search_Profile_Net(uint16_t axis, double speed1, double speed2, uint16_t station) {
    // The speeds go as words made by floatBits.
    return stressMessage(axis, station, {(0x92u << 16) | axis, floatBits(speed1), floatBits(speed2)});
}

int16_t AXF_Set_Stress_AD_Net(uint16_t axis, int16_t target, uint16_t station) {
    // target is sign-extended, so -1 is sent as 0xFFFFFFFF.
    return stressMessage(axis, station, {(0x93u << 16) | axis, uint32_t(int32_t(target))});
}

int16_t AXF_Set_Stress_Ajust_Vel_Net(uint16_t axis, double speed, uint16_t station) {
    return stressMessage(axis, station, {(0x94u << 16) | axis, floatBits(speed)});
}

int16_t AXF_Set_Stress_Parameter_Net(uint16_t axis, uint16_t p1, uint16_t p2, uint16_t p3, uint16_t station) {
    return stressMessage(axis, station, {(0x95u << 16) | axis, p1, p2, p3});
}

int16_t AXF_Set_Stress_Enable_Net(uint16_t axis, uint16_t station) {
    return stressMessage(axis, station, {(0x96u << 16) | axis});
}

int16_t AXF_Set_Stress_Disable_Net(uint16_t axis, uint16_t station) {
    return stressMessage(axis, station, {(0x97u << 16) | axis});
}
