// The data area every process that loads the library shares: the open station list, remote request slots
// through which another process reaches the stations (station number + 10000), the status caches the owner
// keeps up to date, and the sorting machine's shared state. A POSIX shared-memory object (mode 0600) named
// by AXCTL_NET_SHM, "/AXCTL_NET" by default.
#pragma once

#include "ax_core.h"

#include <initializer_list>

#include <unistd.h>

namespace axnet {

constexpr int kRemoteBase = 10000;

// Remote operations, in the order their serving function visits them.
enum RemoteOp : int {
    // outputRequestThread
    OpSetOutput,
    OpSetOutputBit,
    OpSetServoEnable,
    OpSetServoAlarmReset,
    // axisRequestThread, after the sorting requests
    OpSetPulseMode,
    OpSetPosition,
    OpSetEncoder,
    OpSetEmgBit,
    OpJog,
    OpSetAxisProfile,
    OpUniaxial,
    OpSetAxisStopProfile,
    OpAxisStop,
    // settingRequestThread, after the sorting register requests
    OpSetLinkTimeOut,
    OpSetTriggerOutputBit,
    OpSetEmgOutputEnable,
    OpSetEmgOutput,
    OpSetInputFilterTime,
    // serveSortingRequests
    OpSortStart,
    OpSortClose,
    OpSortInput0TimeOut,
    OpSortInputBind,
    OpSortTrigBlowOkTimeOut,
    OpSortTrigBlowNgNumberOut,
    OpSortCameraBlowConfig,
    OpSortSetCamera,
    OpSortTrigCameraDelay,
    OpSortBlowOk,
    OpSortBlowNg,
    OpSortBlowNet,
    OpSortBlow1,
    OpSortBlow6 = OpSortBlow1 + 5,
    OpSortTrigBlowOk,
    OpSortTrigBlowNg,
    OpSortTrigBlowNet,
    OpSortTrigBlow1,
    OpSortTrigBlow6 = OpSortTrigBlow1 + 5,
    OpSortCameraHandleTime,
    OpSortResultInputOk,
    OpSortResultInputNg,
    // serveSortingRegisterRequests
    OpSortPieceSize,
    OpSortPiecePlace,
    OpSortInputLogic,
    OpSortInputEnable,
    OpSortInputSource,
    OpSortPieceKeep,
    kRemoteOps
};

enum : uint16_t { RemoteIdle = 0, RemotePosted = 1, RemoteClaimed = 2 };

struct RemoteSlot {
    std::atomic<uint16_t> flag{0};
    Relaxed<int16_t> result;
    int64_t i[8];
    double d[6];
    int32_t codes[16];
};

template <class T> struct Cached {
    Relaxed<T> value;
    Relaxed<int16_t> result;
};

struct AxisCache {
    Cached<uint16_t> servoEnable;
    Cached<int16_t> alarmReset;
    Cached<int16_t> alarm;
    Cached<int32_t> pulseMode;
    Cached<int32_t> position;
    Cached<int32_t> encoder;
    Relaxed<double> commandVelocity, encoderVelocity;
    Relaxed<int16_t> velocityResult;
    Cached<uint16_t> state;
    Relaxed<double> profile[5];
    Relaxed<int16_t> profileKind, profileResult;
    Relaxed<double> stopDeceleration, stopJerk;
    Relaxed<int16_t> stopKind, stopResult;
};

struct StationCache {
    Relaxed<int16_t> linkState;
    Cached<uint32_t> outputs;
    Relaxed<uint32_t> input1, input2;
    Relaxed<int16_t> inputResult;
    AxisCache axis[kStationAxes];
};

struct SortingStatusCache {
    Relaxed<uint16_t> passKind;
    Cached<int32_t> pass;
    Relaxed<uint16_t> stateSel;
    Relaxed<int32_t> stateIndex;
    Relaxed<int32_t> stateFirst[10], stateSecond[10];
    Relaxed<int32_t> stateCount;
    Relaxed<int16_t> stateResult;
    Cached<uint32_t> cameraTriggers[32];
    Cached<int32_t> okTriggers, ngTriggers, lostOk, lostNg;
    Cached<int32_t> valveTriggers[32];
};

struct SortingSharedState {
    Relaxed<uint16_t> running[kStations];
    std::atomic<int32_t> resultCount[kStations][32];
    Relaxed<int32_t> postedResult[kStations][32];
    Relaxed<int32_t> closedCount[kStations][32];
    Relaxed<int32_t> threshold[kStations][32];
    Relaxed<double> handleTime[kStations][32];
    Relaxed<int32_t> pieceResult[4][32][256];
    Relaxed<double> pieceTime[4][32][256];
    Relaxed<int32_t> missCount[kStations][2], ngCount[kStations][2], okCount[kStations][2];
};

struct SharedStationArea {
    Relaxed<uint32_t> magic;
    Relaxed<uint32_t> layoutSize;
    Relaxed<int32_t> ownerPid;
    Relaxed<uint64_t> heartbeat;
    Relaxed<uint16_t> libraryOpen;
    Relaxed<uint16_t> openCount;
    Relaxed<uint16_t> openNumbers[kStations];
    Relaxed<uint16_t> openTypes[kStations];
    Relaxed<uint16_t> axisCounts[kStations];
    Relaxed<uint32_t> versions[kStations];
    RemoteSlot slots[kRemoteOps][kStations];
    StationCache caches[kStations];
    SortingStatusCache sortingCaches[kStations];
    SortingSharedState sorting;
};

SharedStationArea& sharedArea();
// The shared-memory name in use (for tests and messages).
const char* sharedAreaName();

// The list position of a remote station number (10000 + an opened number), or -1.
int remotePosition(uint16_t number);
// Whether a live process serves the listed stations.
bool ownerServing();
bool ownedHere();

// Claims the operation's slot at list position k, lets fill() write the arguments, posts it and waits
// for the owner to serve it; ERR_Open_Station_Fail when no live process serves the stations.
template <class Fill> int16_t remoteRequest(RemoteOp op, int k, Fill fill);
int16_t remoteClaim(RemoteSlot& s);
int16_t remoteAwait(RemoteSlot& s);

template <class Fill> int16_t remoteRequest(RemoteOp op, int k, Fill fill) {
    RemoteSlot& s = sharedArea().slots[op][k];
    if (const int16_t rc = remoteClaim(s))
        return rc;
    fill(s);
    s.flag.store(RemotePosted, std::memory_order_release);
    return remoteAwait(s);
}

// A call with a remote station number is posted to the process that holds the stations (fill writes its
// arguments into the slot); any other call runs here (local).
template <class Fill, class Local>
int16_t remoteOrLocal(RemoteOp op, uint16_t station, Fill fill, Local local) {
    const int k = remotePosition(station);
    if (k >= 0)
        return remoteRequest(op, k, fill);
    return local();
}
// The same with the arguments as the slot takes them: whole numbers into i, the others into d, in order.
template <class Local>
int16_t remoteOrLocal(RemoteOp op, uint16_t station, std::initializer_list<int64_t> ints,
                      std::initializer_list<double> reals, Local local) {
    return remoteOrLocal(
        op, station,
        [&](RemoteSlot& s) {
            int j = 0;
            for (const int64_t v : ints)
                s.i[j++] = v;
            j = 0;
            for (const double v : reals)
                s.d[j++] = v;
        },
        local);
}
template <class Local>
int16_t remoteOrLocal(RemoteOp op, uint16_t station, std::initializer_list<int64_t> ints, Local local) {
    return remoteOrLocal(op, station, ints, {}, local);
}

// Readers of a remote station answer from the caches its owner keeps: the value and the owner's result.
template <class T> int16_t cachedAnswer(const Cached<T>& c, T* out) {
    if (out)
        *out = c.value;
    return c.result;
}
// The owner's side: one cache refreshed from its reader, read(&value) answering the result.
template <class T, class Read> void refreshCache(Cached<T>& c, Read read) {
    T v = 0;
    c.result = read(&v);
    c.value = v;
}
// The caches of a remote station, or null for any other number.
const StationCache* remoteStationCache(uint16_t station);
// The caches of an axis of a remote station, or null for any other number or an axis beyond 15.
const AxisCache* remoteAxisCache(uint16_t station, uint16_t axis);

// The owner's side: serves every posted slot of the listed stations for the given operations.
void serveRemoteOps(RemoteOp first, RemoteOp last);
void publishOpenStations();

} // namespace axnet
