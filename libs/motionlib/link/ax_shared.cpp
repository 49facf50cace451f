/*
 * Maps one shared station area and runs both sides of the remote request protocol over it.
 * sharedArea maps the area on first use. It joins or creates a named POSIX object, or falls back
 * to an anonymous mapping that no other process can see. A requester finds the list position of a
 * remote number, claims the operation's slot with a compare-exchange, fills and posts it, then
 * polls until the owner sets it back to idle; it gives up when the owner dies or its heartbeat
 * stops. The owner publishes its stations and pid with publishOpenStations, and serveRemoteOps
 * runs the local function for each posted slot and stores the result before releasing the slot.
 */
#include "ax_shared.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace axnet {

// Processes meet in the area through atomics alone: they must not need a lock of their own process.
static_assert(std::atomic<uint16_t>::is_always_lock_free && std::atomic<int32_t>::is_always_lock_free &&
                  std::atomic<uint64_t>::is_always_lock_free && std::atomic<double>::is_always_lock_free,
              "the shared station area needs lock-free atomics");

namespace {

constexpr uint32_t kAreaMagic = 0x4158534d; // "AXSM"
// Written only inside mapArea, which call_once runs a single time; readers reach them through
// sharedArea, so the once-flag orders these writes before any use.
SharedStationArea* g_area = nullptr;
std::string g_areaName;
std::once_flag g_areaOnce;

// Only a plain name: a leading slash, then letters, digits, '.', '_' and '-'.
bool validShmName(const char* name) {
    // Rejects null, a missing leading slash, the bare "/" and names longer than 200 characters;
    // the loop then rejects any second slash, so "/a/b" makes mapArea use the default name.
    if (!name || name[0] != '/' || name[1] == 0 || std::strlen(name) > 200)
        return false;
    for (const char* p = name + 1; *p; ++p) {
        const char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    }
    return true;
}

SharedStationArea* privateArea() {
    void* p =
        mmap(nullptr, sizeof(SharedStationArea), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<SharedStationArea*>(p);
}

void mapArea() {
    const char* env = std::getenv("AXCTL_NET_SHM");
    g_areaName = validShmName(env) ? env : "/AXCTL_NET";
    // O_CREAT lets the first process create the object; the 0600 mode applies only on creation,
    // which is why owner and mode are checked after opening.
    const int fd = shm_open(g_areaName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    SharedStationArea* area = nullptr;
    if (fd >= 0) {
        struct stat st {};
        // Another user's area is never joined: its processes could post requests into our stations.
        if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077) == 0) {
            // A newly created object has size 0 and is grown to exactly the struct size; an object
            // of any other size holds a different layout and is left unmapped, which sends this
            // process to the private area.
            if (st.st_size == 0 && ftruncate(fd, off_t(sizeof(SharedStationArea))) == 0)
                st.st_size = off_t(sizeof(SharedStationArea));
            if (st.st_size == off_t(sizeof(SharedStationArea))) {
                void* p = mmap(nullptr, sizeof(SharedStationArea), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                if (p != MAP_FAILED)
                    area = static_cast<SharedStationArea*>(p);
            }
        }
        // The mapping stays valid after its descriptor is closed, so the descriptor is closed on
        // every path.
        close(fd);
    }
    if (area) {
        uint32_t expected = 0;
        // Only a zero magic, as in a freshly sized object, is replaced; an area already stamped
        // keeps its value, and any value other than kAreaMagic marks a different layout, so the
        // area is unmapped.
        area->magic.v.compare_exchange_strong(expected, kAreaMagic);
        if (area->magic != kAreaMagic) {
            munmap(area, sizeof(SharedStationArea));
            area = nullptr;
        } else {
            area->layoutSize = uint32_t(sizeof(SharedStationArea));
        }
    }
    if (!area) {
        std::fprintf(stderr,
                     "AXCTL_NET: shared station area %s not usable; other processes cannot reach "
                     "the stations of this one\n",
                     g_areaName.c_str());
        // Without the named area the library still serves its own stations; only requests from
        // other processes go unanswered.
        area = privateArea();
    }
    g_area = area;
}

bool processAlive(int32_t pid) {
    if (pid <= 0)
        return false;
    if (pid == getpid())
        return true;
    // Signal 0 only probes existence: success or EPERM (the process exists under another user)
    // both count as alive, while ESRCH means the pid is gone.
    return kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

SharedStationArea& sharedArea() {
    std::call_once(g_areaOnce, mapArea);
    return *g_area;
}

const char* sharedAreaName() {
    // Called for its side effect: g_areaName is set only once the area has been mapped.
    sharedArea();
    return g_areaName.c_str();
}

// Remote numbers are opened numbers offset by kRemoteBase: for 10003 the target is 3, and with
// openNumbers {1, 3} and openCount 2 the answer is position 1. Numbers below the base or not in
// the list give -1, which callers treat as local. The scan stops at kStations even if openCount is
// larger.
int remotePosition(uint16_t number) {
    if (number < kRemoteBase)
        return -1;
    SharedStationArea& a = sharedArea();
    const uint16_t target = uint16_t(number - kRemoteBase);
    const int n = a.openCount;
    for (int k = 0; k < n && k < kStations; ++k)
        if (a.openNumbers[k] == target)
            return k;
    return -1;
}

const StationCache* remoteStationCache(uint16_t station) {
    const int k = remotePosition(station);
    return k >= 0 ? &sharedArea().caches[k] : nullptr;
}

const AxisCache* remoteAxisCache(uint16_t station, uint16_t axis) {
    const int k = remotePosition(station);
    return k >= 0 && axis < kStationAxes ? &sharedArea().caches[k].axis[axis] : nullptr;
}

// libraryOpen alone is not enough: a crashed owner leaves it at 1, so the recorded pid must still
// name a live process.
bool ownerServing() {
    SharedStationArea& a = sharedArea();
    return a.libraryOpen == 1 && processAlive(a.ownerPid);
}

bool ownedHere() {
    SharedStationArea& a = sharedArea();
    return a.libraryOpen == 1 && a.ownerPid == getpid();
}

// The compare-exchange from idle to claimed gives the slot to one requester at a time, so two
// processes never write arguments into the same slot; the others retry every millisecond and stop
// as soon as no live owner serves.
int16_t remoteClaim(RemoteSlot& s) {
    for (;;) {
        if (!ownerServing())
            return ERR_Open_Station_Fail;
        uint16_t idle = RemoteIdle;
        if (s.flag.compare_exchange_strong(idle, RemoteClaimed))
            return 0;
        sleepMs(1);
    }
}

// The owner stores the result before its release store of idle, so the acquire load that sees a
// flag other than posted also sees that result.
int16_t remoteAwait(RemoteSlot& s) {
    SharedStationArea& a = sharedArea();
    uint64_t beat = a.heartbeat;
    int64_t beatSeen = monoNs();
    for (;;) {
        if (s.flag.load(std::memory_order_acquire) != RemotePosted)
            return s.result;
        if (!ownerServing())
            return ERR_Open_Station_Fail;
        // An owner that stopped serving (hung) is as good as gone.
        const uint64_t now = a.heartbeat;
        // The status thread adds one to heartbeat on every pass; if the value stays unchanged for
        // more than 2 s (2,000,000,000 ns of monoNs), the wait ends with ERR_Open_Station_Fail
        // even though the pid is alive.
        if (now != beat) {
            beat = now;
            beatSeen = monoNs();
        } else if (monoNs() - beatSeen > 2000000000) {
            return ERR_Open_Station_Fail;
        }
        sleepMs(1);
    }
}

namespace {

// Decodes a slot as remoteOrLocal filled it: integer arguments come from i in order, narrowed by u
// to uint16_t or by l to int32_t, and real ones come from d. n is the local station number that
// the remote number maps to. An op outside every case answers ERR_Open_Station_Fail.
int16_t serveOne(RemoteOp op, const RemoteSlot& s, uint16_t n) {
    const int64_t* i = s.i;
    const double* d = s.d;
    const auto u = [&](int k) { return uint16_t(i[k]); };
    const auto l = [&](int k) { return int32_t(i[k]); };
    switch (op) {
    case OpSetOutput:
        return AXF_Set_Output_Net(uint32_t(i[0]), n);
    case OpSetOutputBit:
        return AXF_Set_Output_Bit_Net(u(0), u(1), n);
    case OpSetServoEnable:
        return AXF_Set_Servo_Enable_Net(u(0), u(1), n);
    case OpSetServoAlarmReset:
        return AXF_Set_Servo_Alarm_Reset_Net(u(0), u(1), n);
    case OpSetPulseMode:
        return AXF_Set_Pulse_Mode_Net(u(0), l(1), n);
    case OpSetPosition:
        return AXF_Set_Position_Net(u(0), l(1), n);
    case OpSetEncoder:
        return AXF_Set_Encoder_Net(u(0), l(1), n);
    case OpSetEmgBit:
        return AXF_Set_EMG_Bit_Net(u(0), u(1), n);
    case OpJog:
        return AXF_JOG_Net(u(0), d[0], d[1], n);
    case OpSetAxisProfile:
        return AXF_Set_Axis_Profile_Net(u(0), d[0], d[1], d[2], d[3], d[4], int16_t(i[1]), n);
    case OpUniaxial:
        // The pulse count travels in d[0] and is truncated toward zero to int32_t here.
        return AXF_Uniaxial_Net(u(0), int32_t(d[0]), int16_t(i[1]), n);
    case OpSetAxisStopProfile:
        return AXF_Set_Axis_Stop_Profile_Net(u(0), d[0], d[1], int16_t(i[1]), n);
    case OpAxisStop:
        return AXF_Axis_Stop_Net(u(0), u(1), n);
    case OpSetLinkTimeOut:
        return AXF_Set_Link_TimeOut_Net(uint32_t(i[0]), uint32_t(i[1]), n);
    case OpSetTriggerOutputBit:
        return AXF_Set_Trigger_Output_Bit_Net(u(0), u(1), n);
    case OpSetEmgOutputEnable:
        return AXF_Set_EMG_Output_Enable_Net(u(0), u(1), n);
    case OpSetEmgOutput:
        return AXF_Set_EMG_Output_Net(u(0), u(1), l(2), n);
    case OpSetInputFilterTime:
        return AXF_Set_Input_Filter_Time_Bit_Net(u(0), u(1), n);
    case OpSortStart:
        return AXF_Sorting_Start_Net(u(0), n);
    case OpSortClose:
        return AXF_Sorting_Close_Net(n);
    case OpSortInput0TimeOut:
        return AXF_Sorting_Set_Input_0_TimeOut_Net(l(0), s.codes, n);
    case OpSortInputBind:
        return AXF_Sorting_Set_Input_Bind_Net(u(0), u(1), u(2), n);
    case OpSortTrigBlowOkTimeOut:
        return AXF_Sorting_Set_Trig_Blow_OK_TimeOut_Net(l(0), s.codes, n);
    case OpSortTrigBlowNgNumberOut:
        return AXF_Sorting_Set_Trig_Blow_NG_NumberOut_Net(l(0), s.codes, n);
    case OpSortCameraBlowConfig:
        return AXF_Sorting_Camera_Blow_Config_Net(u(0), u(1), n);
    case OpSortSetCamera:
        return AXF_Sorting_Set_Camera_Net(u(0), l(1), u(2), u(3), u(4), n);
    case OpSortTrigCameraDelay:
        return AXF_Sorting_Set_Trig_Camera_Delay_Count_Net(u(0), d[0], n);
    case OpSortBlowOk:
        return AXF_Sorting_Set_Blow_OK_Net(l(0), u(1), u(2), u(3), n);
    case OpSortBlowNg:
        return AXF_Sorting_Set_Blow_NG_Net(l(0), u(1), u(2), u(3), n);
    case OpSortBlowNet:
        return AXF_Sorting_Set_Blow_Net(u(0), l(1), u(2), u(3), u(4), n);
    case OpSortTrigBlowOk:
        return AXF_Sorting_Set_Trig_Blow_OK_Net(l(0), n);
    case OpSortTrigBlowNg:
        return AXF_Sorting_Set_Trig_Blow_NG_Net(l(0), n);
    case OpSortTrigBlowNet:
        return AXF_Sorting_Set_Trig_Blow_Net(u(0), l(1), n);
    case OpSortCameraHandleTime:
        return AXF_Sorting_Set_Camera_Handle_Time_Net(u(0), d[0], d[1], l(1), n);
    case OpSortResultInputOk:
        return AXF_Sorting_Set_Camera_Result_Input_OK_Net(u(0), u(1), u(2), n);
    case OpSortResultInputNg:
        return AXF_Sorting_Set_Camera_Result_Input_NG_Net(u(0), u(1), u(2), n);
    case OpSortPieceSize:
        return AXF_Sorting_Set_Piece_Size_Net(l(0), l(1), n);
    case OpSortPiecePlace:
        return AXF_Sorting_Set_Piece_Place_Net(l(0), l(1), n);
    case OpSortInputLogic:
        return AXF_Sorting_Set_Input_Logic_Net(u(0), u(1), n);
    case OpSortInputEnable:
        return AXF_Sorting_Set_Input_Enable_Net(u(0), u(1), n);
    case OpSortInputSource:
        return AXF_Sorting_Set_Input_Source_Net(u(0), u(1), u(2), n);
    case OpSortPieceKeep:
        return AXF_Sorting_Set_Piece_Keep_Net(l(0), n);
    default:
        break;
    }
    // The six numbered blow operations are consecutive enum values, so op - OpSortBlow1 indexes
    // the table: OpSortBlow1 + 2 calls AXF_Sorting_Set_Blow_3_Net. The trigger variants below
    // follow the same scheme.
    if (op >= OpSortBlow1 && op <= OpSortBlow6) {
        using Blow = int16_t (*)(int32_t, uint16_t, uint16_t, uint16_t, uint16_t);
        static const Blow blows[6] = {AXF_Sorting_Set_Blow_1_Net, AXF_Sorting_Set_Blow_2_Net,
                                      AXF_Sorting_Set_Blow_3_Net, AXF_Sorting_Set_Blow_4_Net,
                                      AXF_Sorting_Set_Blow_5_Net, AXF_Sorting_Set_Blow_6_Net};
        return blows[op - OpSortBlow1](l(0), u(1), u(2), u(3), n);
    }
    if (op >= OpSortTrigBlow1 && op <= OpSortTrigBlow6) {
        using Trig = int16_t (*)(int32_t, uint16_t);
        static const Trig trigs[6] = {AXF_Sorting_Set_Trig_Blow_1_Net, AXF_Sorting_Set_Trig_Blow_2_Net,
                                      AXF_Sorting_Set_Trig_Blow_3_Net, AXF_Sorting_Set_Trig_Blow_4_Net,
                                      AXF_Sorting_Set_Trig_Blow_5_Net, AXF_Sorting_Set_Trig_Blow_6_Net};
        return trigs[op - OpSortTrigBlow1](l(0), n);
    }
    return ERR_Open_Station_Fail;
}

} // namespace

// Runs in the owner's worker threads, each over its own contiguous range of operations. Slots are
// indexed by operation, then list position, so a requester and the owner agree on the slot through
// remotePosition.
void serveRemoteOps(RemoteOp first, RemoteOp last) {
    SharedStationArea& a = sharedArea();
    const int n = a.openCount;
    for (int k = 0; k < n && k < kStations; ++k) {
        const uint16_t number = a.openNumbers[k];
        for (int op = first; op <= last; ++op) {
            RemoteSlot& s = a.slots[op][k];
            if (s.flag.load(std::memory_order_acquire) != RemotePosted)
                continue;
            // The result must be stored before the release store of idle, or remoteAwait could
            // return a stale result.
            s.result = serveOne(RemoteOp(op), s, number);
            s.flag.store(RemoteIdle, std::memory_order_release);
        }
    }
}

void publishOpenStations() {
    SharedStationArea& a = sharedArea();
    const int n = stationTable.count;
    // Zeroing the count first keeps remotePosition and the serving loops, which stop at openCount,
    // from seeing half-written entries while the lists are rewritten.
    a.openCount = 0;
    for (int k = 0; k < n; ++k) {
        const StationEntry& e = stationTable.entry[k];
        a.openNumbers[k] = e.number;
        a.openTypes[k] = e.type;
        a.axisCounts[k] = uint16_t(axisCount(e.type));
        a.versions[k] = e.version;
    }
    // Requests left by an owner that went away are not served by this one.
    for (int op = 0; op < kRemoteOps; ++op)
        for (int k = 0; k < kStations; ++k)
            a.slots[op][k].flag.store(RemoteIdle, std::memory_order_relaxed);
    // The count is published only after every entry and the slot reset are in place.
    a.openCount = uint16_t(n);
    // ownerServing and ownedHere also require libraryOpen to be 1, which this function does not
    // set.
    a.ownerPid = int32_t(getpid());
}

} // namespace axnet
