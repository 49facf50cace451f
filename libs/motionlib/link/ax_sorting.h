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

// Sorting commands queued by the cycle's piece tracking: never waits for the ring or a lock.
void queueValveCommand(int index, uint32_t code, const uint32_t* args, int n);

} // namespace axnet
