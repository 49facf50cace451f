// Sorting machine: configuration of a type-2 station's cameras, valves, inputs and time limits, and the
// counters it reports. Calls with a remote station number are posted to the process that holds it.
#include "link/ax_axis_common.h"
#include "link/ax_sorting.h"
#include "link/ax_steps.h"

#include <cmath>

namespace axnet {

// Host copy, per station number, of the camera and valve counts, group ends, bind slots and input
// enables. The configuration calls write it, and the counters and range checks read it.
SortingStationConfig sortingConfig[kStations];

int32_t sortingInputEnable(uint16_t station, int input) {
    // An out-of-range station or input reads as 0.
    if (station >= kStations || input < 0 || input > 15)
        return 0;
    return sortingConfig[station].inputEnable[input];
}

bool sortingEntry(const StationEntry& e, int entry, uint32_t& value) {
    int word;
    // Entries 0 to 15 map to reply words 81 to 96, 16 to 31 to words 123 to 138, and 32 to 47 to
    // words 155 to 170, so entry 20 reads word 127. Outside 0 to 47 the result is false and value
    // is left untouched.
    if (entry < 0 || entry > 47)
        return false;
    if (entry <= 15)
        word = 81 + entry;
    else if (entry <= 31)
        word = 107 + entry;
    else
        word = 123 + entry;
    value = replyWord(e, word);
    return true;
}

bool cameraTriggerCount(const StationEntry& e, int slot, uint32_t& value) {
    // Only type 2 stations, and only slots below the configured camera count.
    if (e.type != 2 || slot < 0 || slot >= sortingConfig[e.number].cameraCount)
        return false;
    return sortingEntry(e, slot, value);
}

namespace {

// The word of a scaled time: x100, truncated; values above 50 are sent 50 less.
uint32_t scaledTime(double x) {
    // 1.234 gives 123 and is sent as 73; 0.4 gives 40 and is sent as is.
    const uint32_t v = uint32_t(int64_t(std::trunc(x * 100.0)));
    return v > 50 ? v - 50 : v;
}

uint32_t packedCodes(uint32_t version, const int32_t* codes) {
    // Null gives 0. Before firmware 0x3013 only codes[0] is sent. From 0x3013 on, all 16 codes go
    // in two-bit places, codes[k] times 4 to the k, so codes[0] = 1 and codes[1] = 2 give 9; a
    // code above 3 carries into the next place.
    if (!codes)
        return 0;
    if (firmwareNumber(version) < 0x3013)
        return uint32_t(codes[0]);
    uint32_t sum = 0;
    uint32_t weight = 1;
    for (int k = 0; k < 16; ++k, weight *= 4)
        sum += uint32_t(codes[k]) * weight;
    return sum;
}

int16_t configStateCheck(uint32_t version, uint16_t running, uint16_t cameras, uint16_t valves) {
    // A running machine is reported first, then old firmware. The camera plus valve limit depends
    // on the hardware family, and any family not listed is refused.
    if (running == 1)
        return ERR_Sorting_Running;
    if (firmwareNumber(version) < 0x3011)
        return ERR_Not_Possible;
    const uint8_t family = hardwareFamily(version);
    // 30 cameras and 10 valves, 40 in all, pass for family 0x42 but not for 0x62.
    const int sum = cameras + valves;
    if (family == 0x42)
        return sum > 48 ? ERR_Not_Possible : 0;
    if (family == 0x62 || family == 0x72)
        return sum > 16 ? ERR_Not_Possible : 0;
    return ERR_Not_Possible;
}

int16_t bindStateCheck(uint32_t version, uint16_t running, const SortingStationConfig& c, uint16_t camera,
                       uint16_t valve) {
    if (running == 1)
        return ERR_Sorting_Running;
    // Firmware must be above 0x3023, and camera and valve must be within the configured counts.
    if (firmwareNumber(version) <= 0x3023 || camera > c.cameraCount || valve > c.valveCount)
        return ERR_Not_Possible;
    return 0;
}

int16_t blowSetting(RemoteOp op, uint32_t code, int32_t a, uint16_t b, uint16_t c, uint16_t d,
                    uint16_t station) {
    // Remote numbers are posted with op and the four values. Locally the words are the code in the
    // high half, then a, b, c and d.
    return remoteOrLocal(op, station, {a, b, c, d}, [&] {
        const uint32_t words[5] = {code << 16, uint32_t(a), b, c, d};
        return sortingCommand(station, noCheck, noCheck, words, 5);
    });
}

int16_t timeoutCodes(RemoteOp op, uint32_t code, int32_t v, const int32_t codes[16], uint16_t station) {
    // The remote path packs nothing: it copies the 16 codes into the slot, with zeros for null
    // codes and only codes[0] when the remote firmware is below 0x3013, as packedCodes does
    // locally.
    const int k = remotePosition(station);
    if (k >= 0) {
        const uint32_t version = sharedArea().versions[k];
        return remoteRequest(op, k, [&](RemoteSlot& s) {
            s.i[0] = v;
            for (int j = 0; j < 16; ++j)
                s.codes[j] = (codes && (j == 0 || firmwareNumber(version) >= 0x3013)) ? codes[j] : 0;
        });
    }
    int index = findStation(station);
    const uint32_t version = index >= 0 ? uint32_t(stationTable.entry[index].version) : 0;
    // A station that is not found packs with version 0. The words are the code, v and the packed
    // codes.
    const uint32_t words[3] = {code << 16, uint32_t(v), packedCodes(version, codes)};
    return sortingCommand(station, noCheck, noCheck, words, 3);
}

int16_t resultInput(RemoteOp op, uint32_t code, uint16_t camera, uint16_t a, uint16_t b, uint16_t station) {
    return remoteOrLocal(op, station, {camera, a, b}, [&] {
        // camera is counted from 1 and sent from 0 after cameraRange checks it.
        const uint32_t words[4] = {code << 16, uint32_t(camera) - 1u, a, b};
        return sortingCommand(station, noCheck, cameraRange(camera), words, 4);
    });
}

template <class Write> int16_t sortingRegisters(uint16_t station, Write write) {
    // Writes registers under registerLock after the sortingStation check, with no command message;
    // the result is 0 once the write runs.
    return stationCall(station, &StationLocks::registerLock, sortingStation,
                       [&](int index, const StationEntry&) {
                           write(index);
                           return int16_t(0);
                       });
}

// Readers: checks, type 2, then the read.
template <class Read> int16_t sortingReader(uint16_t station, Read read) {
    // A null lock, so reads take no station lock.
    return stationCall(station, nullptr, sortingStation, [&](int, const StationEntry& e) { return read(e); });
}

int16_t entryReader(uint16_t station, int offsetFromCameras, int32_t* count) {
    return sortingReader(station, [&](const StationEntry& e) -> int16_t {
        uint32_t v;
        // Entries follow the camera entries: offset 0 is the OK count, 1 the NG count and 1 + n
        // valve n. An entry past 47 leaves count untouched and still returns 0.
        if (sortingEntry(e, sortingConfig[e.number].cameraCount + offsetFromCameras, v) && count)
            *count = int32_t(v);
        return 0;
    });
}

// The counters of a remote sorting station, or null for any other number.
const SortingStatusCache* remoteSortingCache(uint16_t station) {
    const int k = remotePosition(station);
    return k >= 0 ? &sharedArea().sortingCaches[k] : nullptr;
}

// The count of camera or valve item (1 to the configured count) of the remote station at list position k.
template <class T>
int16_t remoteNumberedCount(int k, uint16_t item, Relaxed<uint16_t> SortingStationConfig::*configured,
                            Cached<T> (SortingStatusCache::*caches)[32], T* count) {
    const uint16_t n = sharedArea().openNumbers[k];
    // The item bound comes from the host's config for the remote's open number. It is 0 items if
    // that number is out of range, and never more than the 32 cache slots.
    const uint16_t items = n < kStations ? uint16_t(sortingConfig[n].*configured) : uint16_t(0);
    if (item < 1 || item > items || item > 32)
        return ERR_Axis_Number;
    // The 1-based item is answered from cache slot item - 1.
    return cachedAnswer((sharedArea().sortingCaches[k].*caches)[item - 1], count);
}

// n is 1 to 6: a remote station reads cache slot n - 1, a local one reads entry cameraCount + 1 +
// n.
int16_t numberedValveCount(int n, int32_t* count, uint16_t station) {
    if (const SortingStatusCache* c = remoteSortingCache(station))
        return cachedAnswer(c->valveTriggers[n - 1], count);
    return entryReader(station, 1 + n, count);
}

} // namespace

} // namespace axnet

using namespace axnet;

int16_t AXF_Sorting_Init_Net(uint16_t station) {
    return AXF_Open_Input_Lock_Bit_Net(2, station);
}

int16_t AXF_Sorting_Camera_Blow_Config_Net(uint16_t cameras, uint16_t valves, uint16_t station) {
    // Remote: the check uses the shared area's version and running flag before posting. Local:
    // after the same check, cameras must be 1 to 32 and valves 1 to 46, and the last callback
    // stores both counts in the host copy.
    const int k = remotePosition(station);
    if (k >= 0) {
        SharedStationArea& a = sharedArea();
        const uint16_t n = a.openNumbers[k];
        if (const int16_t rc = configStateCheck(a.versions[k], a.sorting.running[n], cameras, valves))
            return rc;
        return remoteRequest(OpSortCameraBlowConfig, k, [&](RemoteSlot& s) {
            s.i[0] = cameras;
            s.i[1] = valves;
        });
    }
    const uint32_t words[3] = {0xa80000u, cameras, valves};
    return sortingCommand(
        station,
        [&](const StationEntry& e) {
            return configStateCheck(e.version, sharedArea().sorting.running[e.number], cameras, valves);
        },
        [&](const StationEntry&) -> int16_t {
            return (cameras >= 1 && cameras <= 32 && valves >= 1 && valves <= 46) ? int16_t(0)
                                                                                  : int16_t(ERR_Axis_Number);
        },
        words, 3,
        [&](const StationEntry& e) {
            sortingConfig[e.number].cameraCount = cameras;
            sortingConfig[e.number].valveCount = valves;
        });
}

int16_t AXF_Sorting_Set_Camera_Net(uint16_t camera, int32_t a, uint16_t b, uint16_t enable, uint16_t c,
                                   uint16_t station) {
    return remoteOrLocal(OpSortSetCamera, station, {camera, a, b, enable, c}, [&] {
        const uint32_t words[6] = {0x830000u, uint32_t(camera) - 1u, uint32_t(a), b, enable, c};
        return sortingCommand(station, noCheck, cameraRange(camera), words, 6, [&](const StationEntry& e) {
            // Only enabled cameras move the group ends, and a bind slot of 0 is taken as no bind.
            // With no bind, enabling cameras 3 then 1 leaves mainGroupEnd at slot 2. With bind
            // slot 4, camera 3 raises mainGroupEnd to 2 and camera 6 sets boundGroupEnd to 5.
            if (enable == 0)
                return;
            // Cameras below the bound camera form the main group, the others the bound group.
            SortingStationConfig& cfg = sortingConfig[e.number];
            const uint16_t slot = uint16_t(camera - 1);
            if (slot > cfg.highestCameraSlot)
                cfg.highestCameraSlot = slot;
            if (cfg.bindCameraSlot == 0) {
                cfg.mainGroupEnd = cfg.highestCameraSlot;
                cfg.boundGroupEnd = 0;
            } else {
                if (slot < cfg.bindCameraSlot && slot > cfg.mainGroupEnd)
                    cfg.mainGroupEnd = slot;
                cfg.boundGroupEnd = cfg.highestCameraSlot;
            }
        });
    });
}

int16_t AXF_Sorting_Set_Blow_OK_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station) {
    return blowSetting(OpSortBlowOk, 0x84, a, b, c, d, station);
}
int16_t AXF_Sorting_Set_Blow_NG_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station) {
    return blowSetting(OpSortBlowNg, 0x85, a, b, c, d, station);
}
int16_t AXF_Sorting_Set_Blow_1_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station) {
    return blowSetting(RemoteOp(OpSortBlow1 + 0), 0x8c, a, b, c, d, station);
}
int16_t AXF_Sorting_Set_Blow_2_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station) {
    return blowSetting(RemoteOp(OpSortBlow1 + 1), 0x8d, a, b, c, d, station);
}
int16_t AXF_Sorting_Set_Blow_3_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station) {
    return blowSetting(RemoteOp(OpSortBlow1 + 2), 0xa0, a, b, c, d, station);
}
int16_t AXF_Sorting_Set_Blow_4_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station) {
    return blowSetting(RemoteOp(OpSortBlow1 + 3), 0xa1, a, b, c, d, station);
}
int16_t AXF_Sorting_Set_Blow_5_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station) {
    return blowSetting(RemoteOp(OpSortBlow1 + 4), 0xa2, a, b, c, d, station);
}
int16_t AXF_Sorting_Set_Blow_6_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station) {
    return blowSetting(RemoteOp(OpSortBlow1 + 5), 0xa3, a, b, c, d, station);
}

int16_t AXF_Sorting_Set_Blow_Net(uint16_t valve, int32_t a, uint16_t b, uint16_t c, uint16_t d,
                                 uint16_t station) {
    using Blow = int16_t (*)(int32_t, uint16_t, uint16_t, uint16_t, uint16_t);
    static const Blow numbered[6] = {AXF_Sorting_Set_Blow_1_Net, AXF_Sorting_Set_Blow_2_Net,
                                     AXF_Sorting_Set_Blow_3_Net, AXF_Sorting_Set_Blow_4_Net,
                                     AXF_Sorting_Set_Blow_5_Net, AXF_Sorting_Set_Blow_6_Net};
    // Valves 1 to 6 go through their own calls and codes. Any other valve is sent with 0xa9 and
    // valve - 1 after valveRange.
    if (valve >= 1 && valve <= 6)
        return numbered[valve - 1](a, b, c, d, station);
    return remoteOrLocal(OpSortBlowNet, station, {valve, a, b, c, d}, [&] {
        const uint32_t words[6] = {0xa90000u, uint32_t(valve) - 1u, uint32_t(a), b, c, d};
        return sortingCommand(station, noCheck, valveRange(valve), words, 6);
    });
}

int16_t AXF_Sorting_Set_Trig_Camera_Delay_Count_Net(uint16_t camera, double delay, uint16_t station) {
    return remoteOrLocal(OpSortTrigCameraDelay, station, {camera}, {delay}, [&] {
        const uint32_t words[3] = {0x8b0000u, uint32_t(camera) - 1u, scaledTime(delay)};
        return sortingCommand(station, noCheck, cameraRange(camera), words, 3);
    });
}

int16_t AXF_Sorting_Set_Camera_Handle_Time_Net(uint16_t camera, double delay, double handleMs,
                                               int32_t threshold, uint16_t station) {
    return remoteOrLocal(
        OpSortCameraHandleTime, station, {camera, threshold}, {delay, handleMs}, [&]() -> int16_t {
            // The local path checks the station and camera itself, sends the handle time, then
            // sets the trigger delay to half of delay. It keeps handleMs times 1000 and threshold
            // in the shared area per station and camera, so 2.5 is kept as 2500.
            int index;
            if (const int16_t rc = usualChecks(station, index))
                return rc;
            if (stationTable.entry[index].type != 2)
                return ERR_Beyond_Station_Type;
            if (camera < 1 || camera > sortingConfig[station].cameraCount)
                return ERR_Axis_Number;
            const uint32_t words[3] = {0x990000u, uint32_t(camera) - 1u, scaledTime(handleMs)};
            sortingCommand(station, noCheck, cameraRange(camera), words, 3);
            AXF_Sorting_Set_Trig_Camera_Delay_Count_Net(camera, delay * 0.5, station);
            SortingSharedState& sh = sharedArea().sorting;
            sh.handleTime[station][camera - 1] = handleMs * 1000.0;
            sh.threshold[station][camera - 1] = threshold;
            return 0;
        });
}

int16_t AXF_Sorting_Set_Input_0_TimeOut_Net(int32_t v, const int32_t codes[16], uint16_t station) {
    return timeoutCodes(OpSortInput0TimeOut, 0x9c, v, codes, station);
}

int16_t AXF_Sorting_Set_Trig_Blow_OK_TimeOut_Net(int32_t v, const int32_t codes[16], uint16_t station) {
    return timeoutCodes(OpSortTrigBlowOkTimeOut, 0x9d, v, codes, station);
}

int16_t AXF_Sorting_Set_Trig_Blow_NG_NumberOut_Net(int32_t v, const int32_t codes[16], uint16_t station) {
    return timeoutCodes(OpSortTrigBlowNgNumberOut, 0x9e, v, codes, station);
}

int16_t AXF_Sorting_Set_Blow_Check_Again_Net(uint16_t a, uint16_t b, int32_t c, int32_t d, uint16_t f0,
                                             uint16_t f1, uint16_t f2, uint16_t f3, uint16_t f4, uint16_t f5,
                                             uint16_t f6, uint16_t f7, uint16_t station) {
    const uint16_t flags[8] = {f0, f1, f2, f3, f4, f5, f6, f7};
    // Each flag is shifted by its index and added, so f0 = 1 and f2 = 1 give mask 5.
    uint32_t mask = 0;
    for (int k = 0; k < 8; ++k)
        mask += uint32_t(flags[k]) << k;
    // Word 1 packs b above a. Word 3 is c + d when c is positive, else c - d, so c = -10 and d = 3
    // give -13.
    const uint32_t words[5] = {0x9f0000u, (uint32_t(b) << 16) | a, uint32_t(c),
                               uint32_t(c > 0 ? c + d : c - d), mask};
    return sortingCommand(
        station,
        [](const StationEntry& e) -> int16_t {
            // Only hardware families 0x32 and 0x42 take this call.
            const uint8_t family = hardwareFamily(e.version);
            return (family == 0x32 || family == 0x42) ? int16_t(0) : int16_t(ERR_Not_Possible);
        },
        noCheck, words, 5);
}

int16_t AXF_Sorting_Set_Input_Bind_Net(uint16_t kind, uint16_t camera, uint16_t valve, uint16_t station) {
    const int k = remotePosition(station);
    if (k >= 0) {
        SharedStationArea& a = sharedArea();
        const uint16_t n = a.openNumbers[k];
        // A remote number outside the table is checked against entry 0's config.
        if (const int16_t rc = bindStateCheck(a.versions[k], a.sorting.running[n],
                                              sortingConfig[n < kStations ? n : 0], camera, valve))
            return rc;
        return remoteRequest(OpSortInputBind, k, [&](RemoteSlot& s) {
            s.i[0] = kind;
            s.i[1] = camera;
            s.i[2] = valve;
        });
    }
    // Word 1 is always 1. Locally kind must be 1 and camera and valve 1 to 32, and the bind is
    // stored counted from 0.
    const uint32_t words[4] = {0xab0000u, 1, uint32_t(camera) - 1u, uint32_t(valve) - 1u};
    return sortingCommand(
        station,
        [&](const StationEntry& e) {
            return bindStateCheck(e.version, sharedArea().sorting.running[e.number], sortingConfig[e.number],
                                  camera, valve);
        },
        [&](const StationEntry&) -> int16_t {
            return (camera >= 1 && camera <= 32 && valve >= 1 && valve <= 32 && kind == 1)
                       ? int16_t(0)
                       : int16_t(ERR_Axis_Number);
        },
        words, 4,
        [&](const StationEntry& e) {
            sortingConfig[e.number].bindCameraSlot = uint16_t(camera - 1);
            sortingConfig[e.number].bindValveIndex = uint16_t(valve - 1);
        });
}

int16_t AXF_Sorting_Set_Camera_Result_Input_OK_Net(uint16_t camera, uint16_t a, uint16_t b,
                                                   uint16_t station) {
    return resultInput(OpSortResultInputOk, 0x9a, camera, a, b, station);
}

int16_t AXF_Sorting_Set_Camera_Result_Input_NG_Net(uint16_t camera, uint16_t a, uint16_t b,
                                                   uint16_t station) {
    return resultInput(OpSortResultInputNg, 0x9b, camera, a, b, station);
}

int16_t AXF_Sorting_Set_Piece_Size_Net(int32_t a, int32_t b, uint16_t station) {
    return remoteOrLocal(OpSortPieceSize, station, {a, b}, [&] {
        return sortingRegisters(station, [&](int index) {
            // Piece settings are plain register writes: 112 and 113 here, 114 and 115 for the
            // place.
            writeStationRegister(index, 112, uint32_t(a));
            writeStationRegister(index, 113, uint32_t(b));
        });
    });
}

int16_t AXF_Sorting_Set_Piece_Place_Net(int32_t a, int32_t b, uint16_t station) {
    return remoteOrLocal(OpSortPiecePlace, station, {a, b}, [&] {
        return sortingRegisters(station, [&](int index) {
            writeStationRegister(index, 114, uint32_t(a));
            writeStationRegister(index, 115, uint32_t(b));
        });
    });
}

int16_t AXF_Sorting_Set_Input_Logic_Net(uint16_t input, uint16_t logic, uint16_t station) {
    // input goes in the high half of register 117 and logic in the low half.
    return remoteOrLocal(OpSortInputLogic, station, {input, logic}, [&] {
        return sortingRegisters(
            station, [&](int index) { writeStationRegister(index, 117, (uint32_t(input) << 16) + logic); });
    });
}

int16_t AXF_Sorting_Set_Piece_Keep_Net(int32_t a, uint16_t station) {
    return remoteOrLocal(OpSortPieceKeep, station, {a}, [&] {
        return sortingRegisters(station, [&](int index) { writeStationRegister(index, 118, uint32_t(a)); });
    });
}

int16_t AXF_Sorting_Set_Input_Enable_Net(uint16_t input, uint16_t enable, uint16_t station) {
    return remoteOrLocal(OpSortInputEnable, station, {input, enable}, [&]() -> int16_t {
        // Input goes in the high half and enable in the low half, and the host copy is updated
        // before the register write.
        if (input > 15 && station < kRemoteBase)
            return ERR_Axis_Number; // the enables are kept for inputs 0 to 15
        return sortingRegisters(station, [&](int index) {
            sortingConfig[station].inputEnable[input] = enable;
            writeStationRegister(index, 119, (uint32_t(input) << 16) + enable);
        });
    });
}

int16_t AXF_Sorting_Set_Input_Source_Net(uint16_t input, uint16_t low, uint16_t high, uint16_t station) {
    return remoteOrLocal(OpSortInputSource, station, {input, low, high}, [&] {
        return sortingRegisters(station, [&](int index) {
            // input 2, high 1 and low 3 give 0x20103.
            writeStationRegister(index, 120, (uint32_t(input) << 16) + (uint32_t(high) << 8) + low);
        });
    });
}

// Remote counts come from the cache, with camera bounded by the configured count.
int16_t AXF_Sorting_Get_Trig_Camera_Count_Net(uint16_t camera, uint32_t* count, uint16_t station) {
    const int k = remotePosition(station);
    if (k >= 0)
        return remoteNumberedCount(k, camera, &SortingStationConfig::cameraCount,
                                   &SortingStatusCache::cameraTriggers, count);
    return sortingReader(station, [&](const StationEntry& e) -> int16_t {
        // Local counts read entry camera - 1 after cameraRange.
        if (const int16_t rc = cameraRange(camera)(e))
            return rc;
        uint32_t v;
        if (sortingEntry(e, camera - 1, v) && count)
            *count = v;
        return 0;
    });
}

// The OK and NG counts are the two entries right after the camera entries.
int16_t AXF_Sorting_Get_Trig_Blow_OK_Count_Net(int32_t* count, uint16_t station) {
    if (const SortingStatusCache* c = remoteSortingCache(station))
        return cachedAnswer(c->okTriggers, count);
    return entryReader(station, 0, count);
}

int16_t AXF_Sorting_Get_Trig_Blow_NG_Count_Net(int32_t* count, uint16_t station) {
    if (const SortingStatusCache* c = remoteSortingCache(station))
        return cachedAnswer(c->ngTriggers, count);
    return entryReader(station, 1, count);
}

int16_t AXF_Sorting_Get_Trig_Blow_Count_Net(uint16_t valve, int32_t* count, uint16_t station) {
    const int k = remotePosition(station);
    if (k >= 0)
        return remoteNumberedCount(k, valve, &SortingStationConfig::valveCount,
                                   &SortingStatusCache::valveTriggers, count);
    return sortingReader(station, [&](const StationEntry& e) -> int16_t {
        if (const int16_t rc = valveRange(valve)(e))
            return rc;
        uint32_t v;
        // 4 cameras and valve 2 read entry 7, which is reply word 88.
        if (sortingEntry(e, sortingConfig[e.number].cameraCount + 1 + valve, v) && count)
            *count = int32_t(v);
        return 0;
    });
}

int16_t AXF_Sorting_Get_Trig_Blow_1_Count_Net(int32_t* count, uint16_t station) {
    return numberedValveCount(1, count, station);
}
int16_t AXF_Sorting_Get_Trig_Blow_2_Count_Net(int32_t* count, uint16_t station) {
    return numberedValveCount(2, count, station);
}
int16_t AXF_Sorting_Get_Trig_Blow_3_Count_Net(int32_t* count, uint16_t station) {
    return numberedValveCount(3, count, station);
}
int16_t AXF_Sorting_Get_Trig_Blow_4_Count_Net(int32_t* count, uint16_t station) {
    return numberedValveCount(4, count, station);
}
int16_t AXF_Sorting_Get_Trig_Blow_5_Count_Net(int32_t* count, uint16_t station) {
    return numberedValveCount(5, count, station);
}
int16_t AXF_Sorting_Get_Trig_Blow_6_Count_Net(int32_t* count, uint16_t station) {
    return numberedValveCount(6, count, station);
}

int16_t AXF_Sorting_Get_Lose_Blow_OK_Count_Net(int32_t* count, uint16_t station) {
    if (const SortingStatusCache* c = remoteSortingCache(station))
        return cachedAnswer(c->lostOk, count);
    return sortingReader(station, [&](const StationEntry& e) -> int16_t {
        // The lost OK and NG counts are reply words 21 and 22.
        if (count)
            *count = int32_t(replyWord(e, 21));
        return 0;
    });
}

int16_t AXF_Sorting_Get_Lose_Blow_NG_Count_Net(int32_t* count, uint16_t station) {
    if (const SortingStatusCache* c = remoteSortingCache(station))
        return cachedAnswer(c->lostNg, count);
    return sortingReader(station, [&](const StationEntry& e) -> int16_t {
        if (count)
            *count = int32_t(replyWord(e, 22));
        return 0;
    });
}

int16_t AXF_Sorting_Get_Blow_Check_Lose_Number_Net(int32_t* count, uint16_t station) {
    // No remote path here. Only families 0x32 and 0x42 have this count, in word 97.
    return sortingReader(station, [&](const StationEntry& e) -> int16_t {
        const uint8_t family = hardwareFamily(e.version);
        if (family != 0x32 && family != 0x42)
            return ERR_Not_Possible;
        if (count)
            *count = int32_t(replyWord(e, 97));
        return 0;
    });
}

int16_t AXF_Sorting_Get_Piece_Pass_Net(uint16_t kind, int32_t* value, uint16_t station) {
    const int k = remotePosition(station);
    if (k >= 0) {
        // Remote: kind is written to the cache, and the cached value and result held there are
        // returned. Local: kind 0 reads word 18 and kind 1 reads word 100; other kinds leave value
        // untouched and return 0.
        SortingStatusCache& c = sharedArea().sortingCaches[k];
        c.passKind = kind;
        if (value)
            *value = c.pass.value;
        return c.pass.result;
    }
    return sortingReader(station, [&](const StationEntry& e) -> int16_t {
        if (value && (kind == 0 || kind == 1))
            *value = int32_t(replyWord(e, kind == 0 ? 18 : 100));
        return 0;
    });
}

int16_t AXF_Sorting_Get_Piece_State_Net(uint16_t sel, int32_t* index, int32_t first[10], int32_t second[10],
                                        int32_t* count, uint16_t station) {
    const int k = remotePosition(station);
    // Remote: sel is stored in the cache, and the snapshot held there is returned.
    if (k >= 0) {
        SortingStatusCache& c = sharedArea().sortingCaches[k];
        c.stateSel = sel;
        if (index)
            *index = c.stateIndex;
        for (int j = 0; j < 10; ++j) {
            if (first)
                first[j] = c.stateFirst[j];
            if (second)
                second[j] = c.stateSecond[j];
        }
        if (count)
            *count = c.stateCount;
        return c.stateResult;
    }
    return sortingReader(station, [&](const StationEntry& e) -> int16_t {
        // Only lock channels 0 to 3 have a group-end value.
        if (sel > 3)
            return ERR_Axis_Number;
        const LockTables& t = lockTables[e.number];
        // The tables are copied only for sel 0, at the low 8 bits of the lock index. count reads
        // the entry at the group end: the main group for 0, the bound group for 1, and entry 0 for
        // 2 and 3.
        const uint32_t lockIndex = t.record[sel];
        if (index)
            *index = int32_t(lockIndex);
        if (sel == 0)
            for (int j = 0; j < 10; ++j) {
                if (first)
                    first[j] = int32_t(t.table[0][lockIndex & 0xff][j].get());
                if (second)
                    second[j] = int32_t(t.table[1][lockIndex & 0xff][j].get());
            }
        const SortingStationConfig& cfg = sortingConfig[e.number];
        const int ends[4] = {cfg.mainGroupEnd, cfg.boundGroupEnd, 0, 0};
        uint32_t v;
        if (sortingEntry(e, ends[sel], v) && count)
            *count = int32_t(v);
        return 0;
    });
}
