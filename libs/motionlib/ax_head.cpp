// Direct calls of the marking station outside the list: register writes for the laser signals and the
// analogue outputs, and the head's alarms, interface state, position and analogue inputs from its reply.
#include "link/ax_axis_common.h"

namespace axnet {

namespace {

int16_t markingStation(uint16_t station, int& index) {
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    return stationTable.entry[index].type == 5 ? int16_t(0) : int16_t(ERR_Beyond_Station_Type);
}

int16_t headRegister(uint16_t station, uint32_t reg, uint32_t value) {
    int index;
    if (const int16_t rc = markingStation(station, index))
        return rc;
    Guard lock(stationLocks[index].registerLock);
    return writeStationRegister(index, reg, value);
}

int16_t alarms(int16_t* a, int16_t* b, uint16_t station, int bitA) {
    int index;
    if (const int16_t rc = markingStation(station, index))
        return rc;
    const uint32_t w = replyWord(stationTable.entry[index], 4);
    if (a)
        *a = int16_t((w >> bitA) & 1);
    if (b)
        *b = int16_t((w >> (bitA + 1)) & 1);
    return 0;
}

// The head's position: x and y from one reply word, z from the low half of another (-1: none, z is 0).
int16_t headPosition(int16_t* x, int16_t* y, int16_t* z, uint16_t station, int xyWord, int zWord) {
    int index;
    if (const int16_t rc = markingStation(station, index))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    const uint32_t xy = replyWord(e, xyWord);
    if (x)
        *x = int16_t(xy >> 16);
    if (y)
        *y = int16_t(xy & 0xffff);
    if (z)
        *z = zWord < 0 ? int16_t(0) : int16_t(replyWord(e, zWord) & 0xffff);
    return 0;
}

} // namespace

// Analogue input n of types 2, 3, 5 and 7: the low half of its word for even n, the high half for odd.
int16_t analogInput(const StationEntry& e, uint16_t channel) {
    int first;
    switch (e.type) {
    case 2:
    case 5:
        first = 24;
        break;
    case 3:
        first = 38;
        break;
    case 7:
        first = 5;
        break;
    default:
        return 0;
    }
    if (channel > 7)
        return 0;
    const uint32_t w = replyWord(e, first + channel / 2);
    return int16_t(channel % 2 == 0 ? w & 0xffff : w >> 16);
}

} // namespace axnet

using namespace axnet;

int16_t AXF_Marking_PWM_Stop_Net(uint16_t station) {
    return headRegister(station, 81, 0);
}

int16_t AXF_Marking_PA_Stop_Net(uint16_t station) {
    return headRegister(station, 82, 0);
}

int16_t AXF_Marking_PA_Stop_Net_2(uint16_t station) {
    return headRegister(station, 87, 0);
}

int16_t AXF_Marking_Set_DAC_Net(uint16_t channel, int16_t value, uint16_t station) {
    return headRegister(station, channel == 0 ? 84 : 85, uint32_t(int32_t(value)));
}

int16_t AXF_Marking_Test_XY2_Laser_Net(uint32_t value, uint16_t station) {
    return headRegister(station, 83, value | 0x80000000u);
}

int16_t AXF_Marking_Get_Alarm_Net(int16_t* a, int16_t* b, uint16_t station) {
    return alarms(a, b, station, 16);
}

int16_t AXF_Marking_Get_Alarm_Net_2(int16_t* a, int16_t* b, uint16_t station) {
    return alarms(a, b, station, 20);
}

int16_t AXF_Marking_Get_XY2_State_Net(int16_t* state, uint16_t station) {
    int index;
    if (const int16_t rc = markingStation(station, index))
        return rc;
    if (state)
        *state = int16_t((replyWord(stationTable.entry[index], 4) >> 18) & 1);
    return 0;
}

int16_t AXF_Marking_Get_Position_Net(int16_t* x, int16_t* y, int16_t* z, uint16_t station) {
    return headPosition(x, y, z, station, 36, 40);
}

int16_t AXF_Marking_Get_Position_Net_2(int16_t* x, int16_t* y, int16_t* z, uint16_t station) {
    return headPosition(x, y, z, station, 39, -1);
}

int16_t AXF_Marking_Get_ADC_Net(uint16_t channel, int16_t* value, uint16_t station) {
    return stationReader(
        station, [&] { zeroOut(value); },
        [&](int, const StationEntry& e) {
            if (value)
                *value = e.type == 5 ? analogInput(e, channel) : int16_t(0);
            return readerEnd(station);
        });
}
