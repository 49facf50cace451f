// Hardware reactions the controller carries out itself: an input that stops an axis, compare and trigger
// outputs, the emergency output and the index (Z) output.
#include "link/ax_axis_common.h"
#include "link/ax_shared.h"

namespace axnet {

namespace {

struct InputTrigger {
    Relaxed<uint16_t> globalAxis, mode;
    Relaxed<int32_t> value;
};
InputTrigger g_inputTriggers[256];

// The register lock of the station's index stays held while its registers are written one after another.
template <class Body> int16_t registerSetting(uint16_t station, Body body) {
    return stationCall(station, &StationLocks::registerLock, noCheck,
                       [&](int index, const StationEntry&) { return body(index); });
}

} // namespace

} // namespace axnet

using namespace axnet;

int16_t AXF_Set_Input_Trigger_Net(uint16_t input, uint16_t axis, uint16_t mode, int32_t value,
                                  uint16_t station) {
    return axisCommand(axis, station, [&](int index, const StationEntry& e, AxisRecord&) -> int16_t {
        if (input > 255)
            return ERR_Input_Number;
        if (const int16_t rc =
                postCommand(index, {(uint32_t(input) << 24) + 0x910000u + axis, mode, uint32_t(value)}))
            return rc;
        InputTrigger& t = g_inputTriggers[input];
        t.globalAxis = uint16_t(e.axisBase + axis);
        t.mode = mode;
        t.value = value;
        return 0;
    });
}

int16_t AXF_Get_Input_Trigger_Net(uint16_t input, uint16_t* axis, uint16_t* mode, int32_t* value) {
    if (input > 255)
        return ERR_Input_Number;
    const InputTrigger& t = g_inputTriggers[input];
    if (axis)
        *axis = t.globalAxis;
    if (mode)
        *mode = t.mode;
    if (value)
        *value = t.value;
    return 0;
}

int16_t AXF_Set_Compare_Output_Bit_Net(uint16_t output, uint16_t second, int32_t value, uint16_t station) {
    return stationCall(
        station, &StationLocks::commandLock,
        [&](const StationEntry& e) -> int16_t {
            if (!isAxisType(e.type))
                return ERR_Beyond_Station_Type;
            return output > 15 ? int16_t(ERR_Input_Number) : int16_t(0);
        },
        [&](int index, const StationEntry&) {
            return postCommand(index, {0x900000u, output, second, uint32_t(value)});
        });
}

int16_t AXF_Set_Trigger_Output_Bit_Net(uint16_t first, uint16_t second, uint16_t station) {
    return remoteOrLocal(OpSetTriggerOutputBit, station, {first, second}, [&] {
        return registerSetting(station, [&](int index) -> int16_t {
            writeStationRegister(index, 13, uint32_t(first) * 256u + second);
            return 0;
        });
    });
}

// The emergency output settings report a register write that did not reach the controller: a caller must
// not take an emergency output for armed when it is not.
int16_t AXF_Set_EMG_Output_Enable_Net(uint16_t first, uint16_t second, uint16_t station) {
    return remoteOrLocal(OpSetEmgOutputEnable, station, {first, second}, [&] {
        return registerSetting(station, [&](int index) -> int16_t {
            return writeStationRegister(index, 14, uint32_t(first) * 256u + second);
        });
    });
}

int16_t AXF_Set_EMG_Output_Net(uint16_t first, uint16_t second, int32_t third, uint16_t station) {
    return remoteOrLocal(OpSetEmgOutput, station, {first, second, third}, [&] {
        return registerSetting(station, [&](int index) -> int16_t {
            const int16_t a = writeStationRegister(index, 58, first);
            const int16_t b = writeStationRegister(index, 61, uint32_t(third));
            const int16_t c = writeStationRegister(index, 59, second);
            return a ? a : (b ? b : c);
        });
    });
}

int16_t AXF_Z_Output_Bit_Net(uint16_t channel, uint16_t first, int32_t second, uint16_t third,
                             uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    const uint16_t type = stationTable.entry[index].type;
    if (type != 2 && type != 3)
        return ERR_Beyond_Station_Type;
    if (channel >= (type == 2 ? 4 : 8))
        return ERR_Output_Number; // no register is defined for it
    Guard lock(stationLocks[index].registerLock);
    writeStationRegister(index, 16u + channel,
                         (uint32_t(first) << 24) + (uint32_t(third) << 16) + uint32_t(second));
    return 0;
}
