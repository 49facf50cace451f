// Opening and closing the stations: the handshake on each transport and adapter, the real layout, the
// start of the cycle and the worker threads; and the link settings of the library.
#include "ax_adapter.h"
#include "ax_frames.h"
#include "ax_shared.h"
#include "ax_steps.h"

#include <cstring>
#include <mutex>

namespace axnet {

void stopWatchdog();
void stopUserTimer();

namespace {

std::mutex g_openLock; // one open or close at a time
// Set when buildStations completes and cleared by close or by a new open; only while it is set
// does this process clear the shared open flag.
bool g_holdsStations = false;

// The slot is marked as filling before reg and value are written, then SlotPosted is published
// with release, so a reader that loads Posted with acquire also sees both fields.
void postDirect(RegisterSlot& s, uint32_t reg, uint32_t value) {
    s.state.store(SlotFilling, std::memory_order_relaxed);
    s.reg = reg;
    s.value = value;
    s.state.store(SlotPosted, std::memory_order_release);
}

// Polls every millisecond, giving the slot about 100 ms to return to SlotIdle, then looks once
// more.
bool slotDone(RegisterSlot& s) {
    for (int p = 0; p < 100; ++p) {
        if (s.state.load(std::memory_order_acquire) == SlotIdle)
            return true;
        sleepMs(1);
    }
    return s.state.load(std::memory_order_acquire) == SlotIdle;
}

// One group of postings, waited for station by station.
template <class Post> bool group(uint16_t count, bool writes, Post post) {
    // All slots are posted before any wait, so the stations work in the same cycles; the wait
    // stops at the first station that does not finish.
    for (uint16_t i = 0; i < count; ++i)
        post(i);
    for (uint16_t i = 0; i < count; ++i) {
        RegisterSlot& s = writes ? mailbox[i].write : mailbox[i].read;
        if (!slotDone(s))
            return false;
    }
    return true;
}

// Ends what an earlier open of this process runs. The watchdog goes first, so that it cannot restart the
// cycle behind our back.
void endEarlierOpen() {
    stopWatchdog();
    stopCycleTimer();
    closeAdapter();
    stopHomePoller();
    stopWorkers();
    stopHandWheelThread();
}

// count must be at least 1, since the last station index is count - 1. If the shared flag or this
// process shows an earlier open, what this process runs is ended and both flags are cleared.
// Adapters are then tried until one completes the register exchange, and that adapter stays open.
int16_t openHandshake(uint16_t headerLength, uint16_t count, const uint16_t* numbers) {
    SharedStationArea& area = sharedArea();
    if (area.libraryOpen == 1 || g_holdsStations) {
        endEarlierOpen();
        sleepMs(1);
        area.libraryOpen = 0;
        g_holdsStations = false;
    }
    stationsOpen = 0;
    linkUp = 0;
    linkClosing = false;
    if (const int16_t rc = layoutHandshake(count, numbers, headerLength))
        return rc;
    resetFrameState();

    const uint16_t first = cardNumber;
    // cardNumber 0 tries adapters 1 to adapterCount(); any other value tries only that adapter.
    // With 3 adapters and cardNumber 0, openAdapter gets 0, 1 and 2 in turn.
    const uint16_t last = cardNumber ? cardNumber : uint16_t(adapterCount());
    for (uint16_t k = first ? first : 1; k <= last; ++k) {
        currentCard = k;
        closeAdapter(); // the adapter of the previous attempt
        if (!openAdapter(int(k) - 1))
            continue;
        startCycle();
        sleepMs(10);
        bool ok = true;
        // Outside switch-state mode the sequence is: register 7 on the last station; with
        // read-back on, register 9 on each station (1 on the last); then register 1 set to each
        // station's number. Both modes end by reading register 1 on every station.
        if (!switchStateMode) {
            const uint16_t lastIndex = uint16_t(count - 1);
            postDirect(mailbox[lastIndex].write, 7, replyReadBack ? 1 : 0);
            ok = slotDone(mailbox[lastIndex].write);
            if (ok && replyReadBack)
                ok = group(count, true,
                           [&](uint16_t i) { postDirect(mailbox[i].write, 9, i == lastIndex ? 1 : 0); });
            if (ok)
                ok = group(count, true, [&](uint16_t i) { postDirect(mailbox[i].write, 1, numbers[i]); });
        }
        if (ok)
            ok = group(count, false, [&](uint16_t i) { postDirect(mailbox[i].read, 1, 0); });
        // Only the cycle timer stops; the adapter stays open for buildStations.
        if (ok) {
            stopCycleTimer();
            sleepMs(switchStateMode ? 10 : 50);
            return 0;
        }
    }
    // Every adapter failed, so the last one is closed too.
    stopCycleTimer();
    sleepMs(switchStateMode ? 10 : 50);
    closeAdapter();
    return ERR_Open_Station_Fail;
}

// Sets cycleRate and the I/O extension counts from the type and the top byte of the version.
// Families not listed leave ioExtension unchanged and get a rate of 1000 unless the top byte is
// 0x00 or 0x01. Version 0x32003040 masks to 0x3040, which is not below 0x3034, so it gets 16
// output bits instead of an output word.
void setFamilySettings(const StationEntry& e) {
    const uint32_t v = e.version;
    const uint8_t family = uint8_t(v >> 24);
    const uint16_t n = e.number;
    auto set = [&](double rate, int in, int word, int bit) {
        cycleRate[n] = rate;
        IoExtension& x = ioExtension[e.type][n];
        x.inputExtension = uint16_t(in);
        x.outputWordExtension = uint16_t(word);
        x.outputBitExtension = uint16_t(bit);
    };
    switch (e.type) {
    case 2:
        switch (family) {
        case 0x02:
        case 0x12:
        case 0x52:
            return set(1000, 0, 0, 0);
        case 0x22:
            return set(1000, 16, 16, 0);
        case 0x32:
            return (v & 0xf0ff) < 0x3034 ? set(1000, 16, 16, 0) : set(1000, 16, 0, 16);
        case 0x42:
            return set(1000, 16, 0, 32);
        case 0x62:
        case 0x72:
            return set(1000, 0, 0, 16);
        default:
            break;
        }
        break;
    case 3:
        switch (family) {
        case 0x03:
        case 0x13:
        case 0x53:
            return set(2000, 0, 0, 0);
        case 0x23:
            return set(1000, 0, 0, 0);
        case 0x33:
            return set(2000, 14, 16, 0);
        case 0x43:
            return set(1000, 14, 16, 0);
        default:
            break;
        }
        break;
    case 4:
        if (family == 0x04)
            return set(2000, 0, 0, 0);
        if (family == 0x14)
            return set(2000, 16, 16, 0);
        break;
    case 5:
        if (family == 0x05 || family == 0x15 || family == 0x25 || family == 0x35 || family == 0x45)
            return set(1000, 0, 0, 0);
        break;
    default:
        break;
    }
    if (family != 0x00 && family != 0x01)
        cycleRate[n] = 1000;
}

// Every pending output request is dropped, so none from before the open is applied over the levels
// read back. Register 63 then goes into request word 3 and the steady levels of the general
// outputs: 32 bits for types 1 and 8, 12 for type 7, and 16 otherwise.
void readOutputsBack(int i) {
    const StationEntry& e = stationTable.entry[i];
    if (e.type > 8)
        return;
    StationOutputs& so = stationOutputs[i];
    for (OutputRequest& r : so.general)
        r.state = 0;
    for (OutputRequest& r : so.second)
        r.state = 0;
    for (int a = 0; a < kStationAxes; ++a) {
        so.servo[a].flag = 0;
        so.alarmReset[a].flag = 0;
    }
    uint32_t value = 0;
    Guard lock(stationLocks[i].registerLock);
    if (readStationRegister(i, 63, &value) == 0) {
        setRequestWord(e, 3, value);
        const int bits = (e.type == 1 || e.type == 8) ? 32 : (e.type == 7 ? 12 : 16);
        for (int b = 0; b < bits; ++b)
            so.general[b].steady = uint16_t((value >> b) & 1);
    }
    // Register 62 goes to the type's second output word: word 41 with 32 steady bits for type 2,
    // word 56 with none for types 3 and 4, and word 5 with 9 bits for type 8.
    int secondWord = 0;
    int secondBits = 0;
    if (e.type == 2) {
        secondWord = 41;
        secondBits = 32;
    } else if (e.type == 3 || e.type == 4) {
        secondWord = 56;
    } else if (e.type == 8) {
        secondWord = 5;
        secondBits = 9;
    }
    if (secondWord && readStationRegister(i, 62, &value) == 0) {
        setRequestWord(e, secondWord, value);
        for (int b = 0; b < secondBits; ++b)
            so.second[b].steady = uint16_t((value >> b) & 1);
    }
    // From now on the controller knows the output words hold its own state.
    setRequestWord(e, 0, requestWord(e, 0) | 0x10000);
}

// The cycle is started and stationsOpen and linkUp are set before the register reads below.
// Versions must be read before setFamilySettings uses them. resetImageState runs a second time so
// the baselines and the velocity clock start after those reads.
int16_t buildStations(uint16_t headerLength, uint16_t count, const uint16_t* numbers, const int16_t* types) {
    if (const int16_t rc = layoutStations(count, numbers, types, headerLength, captureOn != 0))
        return rc;
    resetFrameState();
    for (int i = 0; i < kStations; ++i) {
        CommandRing& r = CommandRings[i];
        r.writeIndex = r.readIndex = 0;
        r.written = 0;
        r.taken = 0;
        r.pendingWords = 0;
    }
    for (auto& station : axisPending)
        for (auto& code : station)
            for (auto& flag : code)
                flag = 0;
    resetImageState();
    resetChangeWindows();
    linkClosing = false;
    startCycle();
    stationsOpen = 1;
    linkUp = 1;
    for (int i = 0; i < count; ++i)
        readOutputsBack(i);
    for (int i = 0; i < count; ++i) {
        StationEntry& e = stationTable.entry[i];
        uint32_t version = 0;
        AXF_Get_Version_Net(&version, e.number);
        e.version = version;
        setFamilySettings(e);
    }
    resetImageState();
    startHomePoller();
    publishOpenStations();
    startWorkers();
    // Ownership is marked last, so an early return above leaves this process not holding the
    // stations.
    g_holdsStations = true;
    sharedArea().libraryOpen = 1;
    return 0;
}

// The handshake with the first station number i and all others 0 (switch-state mode).
void probeNumbers(uint16_t count, uint16_t i, uint16_t* out) {
    for (uint16_t k = 0; k < count; ++k)
        out[k] = 0;
    out[0] = i;
}

} // namespace

bool holdsStations() {
    return g_holdsStations;
}

// Ends every thread of the library when the host unloads it without closing: a joinable thread left at
// exit would end the process.
struct LibraryEnd {
    // Takes the open lock so it cannot run in the middle of an open or close, clears the link
    // flags, then stops every thread.
    ~LibraryEnd() {
        std::lock_guard<std::mutex> lock(g_openLock);
        stationsOpen = 0;
        linkUp = 0;
        linkClosing = true;
        endEarlierOpen();
        stopUserTimer();
        if (g_holdsStations && ownedHere())
            sharedArea().libraryOpen = 0;
    }
};
// A static object, so its destructor runs when the library's static objects are destroyed.
LibraryEnd g_libraryEnd;

} // namespace axnet

using namespace axnet;

// Outside switch-state mode, the raw handshake is tried first and then the UDP one, whose error is
// returned. In switch-state mode, each header tries first-station numbers 0 to count - 1 with all
// others 0; the first one that answers is handshaken again and the real layout is built. A raw
// failure falls through to UDP, and 1 is returned when neither header finds a number.
int16_t AXF_Open_Net(uint16_t count, const uint16_t* numbers, const int16_t* types) {
    // Null arrays or more than kStations stations return a station-number error; zero stations
    // fail as an open.
    if (!numbers || !types || count > kStations)
        return ERR_Beyond_Station_Number;
    if (count == 0)
        return ERR_Open_Station_Fail;
    std::lock_guard<std::mutex> lock(g_openLock);
    if (!switchStateMode) {
        if (openHandshake(kRawHeader, count, numbers) == 0)
            return buildStations(kRawHeader, count, numbers, types);
        const int16_t rc = openHandshake(kUdpHeader, count, numbers);
        if (rc != 0)
            return rc;
        return buildStations(kUdpHeader, count, numbers, types);
    }
    uint16_t probe[kStations];
    for (uint16_t header : {uint16_t(kRawHeader), uint16_t(kUdpHeader)}) {
        int found = -1;
        for (uint16_t i = 0; i < count && found < 0; ++i) {
            probeNumbers(count, i, probe);
            if (openHandshake(header, count, probe) == 0)
                found = i;
        }
        if (found < 0)
            continue;
        probeNumbers(count, uint16_t(found), probe);
        const int16_t rc = openHandshake(header, count, probe);
        if (rc == 0)
            return buildStations(header, count, numbers, types);
        if (header == kUdpHeader)
            return rc;
    }
    return 1;
}

int16_t AXF_Close_Net(void) {
    // Only the process that holds the stations closes them; another process's open is not ours to end.
    if (!g_holdsStations)
        return 0;
    // Axis motions, home searches and both coordinate systems of each axis station are stopped
    // before the lock is taken and the link flags are cleared.
    const uint16_t count = stationTable.count;
    for (uint16_t i = 0; i < count; ++i) {
        const StationEntry& e = stationTable.entry[i];
        if (!isAxisType(e.type))
            continue;
        for (uint16_t a = 0; a < axisCount(e.type); ++a) {
            AXF_Axis_Stop_Net(a, 0, e.number);
            AXF_Search_Home_Stop_Net(a, e.number);
        }
        AXF_Coordinate_Stop_Net(0, 0, e.number);
        AXF_Coordinate_Stop_Net(1, 0, e.number);
    }
    std::lock_guard<std::mutex> lock(g_openLock);
    // The flags drop before any thread stops, and the watchdog stops before the cycle timer, as in
    // endEarlierOpen.
    stationsOpen = 0;
    linkUp = 0;
    linkClosing = true;
    sleepMs(10);
    stopWatchdog();
    stopCycleTimer();
    sleepMs(10);
    closeAdapter();
    stopHomePoller();
    stopWorkers();
    stopHandWheelThread();
    sleepMs(10);
    if (ownedHere())
        sharedArea().libraryOpen = 0;
    g_holdsStations = false;
    // Switch-state mode lasts for one open and must be set again before the next.
    switchStateMode = 0;
    return 0;
}

// Reads the shared area, so it reports the stations of whichever process opened them. At most
// kStations entries are copied, and null pointers are skipped.
int16_t AXF_Get_Open_Net(uint16_t* count, uint16_t numbers[64], uint16_t types[64]) {
    SharedStationArea& a = sharedArea();
    const uint16_t n = a.openCount;
    if (count)
        *count = n;
    for (int k = 0; k < n && k < kStations; ++k) {
        if (numbers)
            numbers[k] = a.openNumbers[k];
        if (types)
            types[k] = a.openTypes[k];
    }
    return n == 0 ? int16_t(ERR_Open_Station_Fail) : int16_t(0);
}

int16_t AXF_Set_Link_TimeOut_Net(uint32_t timeout, uint32_t second, uint16_t station) {
    return remoteOrLocal(OpSetLinkTimeOut, station, {timeout, second}, [&]() -> int16_t {
        int index;
        if (const int16_t rc = usualChecks(station, index))
            return rc;
        Guard lock(stationLocks[index].registerLock);
        // Register 10 gets timeout times 25000, so 4 becomes 100000.
        writeStationRegister(index, 10, timeout * 25000u);
        writeStationRegister(index, 11, second);
        return 0;
    });
}

int16_t AXF_Get_Link_State_Net(uint16_t station) {
    // A station served by another process answers from the shared cache; otherwise the library
    // must be open both in the shared area and in this process.
    const int k = remotePosition(station);
    if (k >= 0)
        return sharedArea().caches[k].linkState;
    if (sharedArea().libraryOpen == 0 || !stationsOpen)
        return ERR_Open_Station_Fail;
    return stationLinkUp(station) ? int16_t(0) : int16_t(ERR_Link_Break);
}

int16_t AXF_Set_Switch_State_Net(int16_t state) {
    // Only 1 turns the mode on; AXF_Close_Net turns it off.
    if (state == 1)
        switchStateMode = 1;
    return 0;
}

int16_t AXF_Get_Switch_State_Net(uint16_t station) {
    if (!stationsOpen)
        return ERR_Open_Station_Fail;
    const int index = findStation(station);
    // A station not found in the table is used directly as the link index.
    const int frame = index >= 0 ? index : station;
    if (frame > kStations || stationLink[frame] == 0)
        return ERR_Link_Break;
    return 0;
}

int16_t AXF_Set_Card_Number_Net(uint16_t adapter) {
    // 0 lets openHandshake try every adapter.
    cardNumber = adapter;
    return 0;
}

int16_t AXF_Get_Card_Number_Net(uint16_t* adapter) {
    // currentCard is the adapter openHandshake tried last, which is the one in use after a
    // successful open.
    if (adapter)
        *adapter = currentCard;
    return 0;
}

int16_t AXF_LookBack_Enable_Net(void) {
    // openHandshake reads this flag when it writes registers 7 and 9.
    replyReadBack = true;
    return 0;
}

int16_t AXF_LookBack_Disable_Net(void) {
    replyReadBack = false;
    return 0;
}

int16_t AXF_Get_Version_Net(uint32_t* version, uint16_t station) {
    int index;
    // If the checks fail, version is set to 0.
    if (const int16_t rc = usualChecks(station, index, [&] {
            if (version)
                *version = 0;
        }))
        return rc;
    uint32_t v = 0;
    Guard lock(stationLocks[index].registerLock);
    readStationRegister(index, 2, &v);
    if (version)
        *version = (v & ~0x000f0f00u) + 0x70900u;
    return 0;
}

int16_t AXF_Time_Count_1ms(void) {
    // Always returns 0, so the two data-change calls below also return 0.
    return 0;
}

int16_t AXF_DataChange_Arm_Net(void) {
    return AXF_Time_Count_1ms();
}

int16_t AXF_DataChange_Fpga_Net(void) {
    return AXF_Time_Count_1ms();
}
