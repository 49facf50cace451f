// The sorting machine's per-station configuration and the counters its station reports.
#pragma once

#include "ax_shared.h"

namespace axnet {

struct SortingStationConfig {
    Relaxed<uint16_t> cameraCount, valveCount;
    Relaxed<uint16_t> highestCameraSlot, mainGroupEnd, boundGroupEnd;
    Relaxed<uint16_t> bindCameraSlot, bindValveIndex;
    Relaxed<uint16_t> runMode;
    Relaxed<int32_t> inputEnable[16];
};
extern SortingStationConfig sortingConfig[kStations];

inline uint8_t hardwareFamily(uint32_t version) {
    return uint8_t(version >> 24);
}
inline uint32_t firmwareNumber(uint32_t version) {
    return version & 0xf0ff;
}

// Counters-table entry e of a sorting station (cameras first, then the OK, NG and numbered valves);
// false for an entry beyond the table.
bool sortingEntry(const StationEntry& e, int entry, uint32_t& value);
// The trigger count of camera slot (camera - 1) as the camera reader gives it; false when it fails.
bool cameraTriggerCount(const StationEntry& e, int slot, uint32_t& value);

// A sorting station: type 2.
inline int16_t sortingStation(const StationEntry& e) {
    return e.type == 2 ? int16_t(0) : int16_t(ERR_Beyond_Station_Type);
}

// The steps every queued sorting command takes: checks, command lock, type 2, the state checks, the
// ring wait, the range checks, the message.
template <class StateCheck, class RangeCheck, class Written>
int16_t sortingCommand(uint16_t station, StateCheck stateCheck, RangeCheck rangeCheck, const uint32_t* words,
                       int n, Written written) {
    return stationCall(
        station, &StationLocks::commandLock,
        [&](const StationEntry& e) {
            const int16_t rc = sortingStation(e);
            return rc ? rc : stateCheck(e);
        },
        [&](int index, const StationEntry& e) -> int16_t {
            if (const int16_t rc = waitRingSpace(index))
                return rc;
            if (const int16_t rc = rangeCheck(e))
                return rc;
            writeMessage(index, words, n);
            written(e);
            return 0;
        });
}

template <class StateCheck, class RangeCheck>
int16_t sortingCommand(uint16_t station, StateCheck stateCheck, RangeCheck rangeCheck, const uint32_t* words,
                       int n) {
    return sortingCommand(station, stateCheck, rangeCheck, words, n, [](const StationEntry&) {});
}

// The range checks of a camera or a valve number (1 to the configured count).
inline auto cameraRange(uint16_t camera) {
    return [camera](const StationEntry& e) -> int16_t {
        return (camera >= 1 && camera <= sortingConfig[e.number].cameraCount) ? int16_t(0)
                                                                              : int16_t(ERR_Axis_Number);
    };
}
inline auto valveRange(uint16_t valve) {
    return [valve](const StationEntry& e) -> int16_t {
        return (valve >= 1 && valve <= sortingConfig[e.number].valveCount) ? int16_t(0)
                                                                           : int16_t(ERR_Axis_Number);
    };
}

// Sorting commands queued by the cycle's piece tracking: never waits for the ring or a lock.
void queueValveCommand(int index, uint32_t code, const uint32_t* args, int n);

} // namespace axnet
