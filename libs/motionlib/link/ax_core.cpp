// The library's tables, the register mailbox, the command ring and the checks every function starts with.
#include "ax_core.h"

#include <cstring>

#include <time.h>

namespace axnet {

StationTable stationTable;
std::atomic<uint32_t> PayloadTemplate[kPayloadWords];
std::atomic<uint32_t> ProcessImage[kPayloadWords];
FrameInfo frames[kStations + 1];
Relaxed<uint32_t> frameCount;

Relaxed<uint16_t> stationsOpen;
Relaxed<uint16_t> linkUp;
Relaxed<uint16_t> switchStateMode;
Relaxed<uint16_t> stationLink[kStations + 1];
// Starts true, unlike the other flags, which start at zero.
Relaxed<bool> replyReadBack{{true}};
Relaxed<uint16_t> cardNumber;
Relaxed<uint16_t> currentCard;
Relaxed<bool> linkClosing;

Relaxed<double> cycleRate[kStations];
IoExtension ioExtension[9][kStations];
Relaxed<uint16_t> lockMode[kStations];

RegisterMailbox mailbox[kStations];
CommandRing CommandRings[kStations];
Relaxed<uint16_t> axisPending[kStations][kPendingCodes][kStationAxes];
StationLocks stationLocks[kStations];
StationOutputs stationOutputs[kStations];
AxisRecord axes[kAxes];
CoordinateRecord coordinates[kCoordinates];
// Bound in milliseconds on each mailbox access, covering both the wait for a free slot and the
// wait for completion.
Relaxed<int> registerWaitMs{{1000}};

int64_t monoNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The monotonic clock is unaffected by wall-clock changes, so deadlines built on it cannot
    // jump.
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t microsecondsNow() {
    return monoNs() / 1000;
}

void sleepMs(int ms) {
    timespec ts{ms / 1000, long(ms % 1000) * 1000000};
    // nanosleep writes the remaining time back into ts, so an interrupted sleep resumes with only
    // what is left.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

void busyWaitMs(int ms) {
    // Sleep to just before the end, then spin: as exact as a busy wait without holding a core for seconds.
    const int64_t end = monoNs() + int64_t(ms) * 1000000;
    // 200000 ns is 0.2 ms: busyWaitMs(5) sleeps until 4.8 ms and spins the rest; for 0 the wake
    // time is already past, so nothing sleeps.
    const int64_t wake = end - 200000;
    if (wake > monoNs()) {
        timespec ts{time_t(wake / 1000000000), long(wake % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
        }
    }
    while (monoNs() < end) {
    }
}

uint32_t floatBits(double v) {
    // Narrows to single precision, the four-byte form the words carry; digits beyond float
    // precision are lost.
    const float f = float(v);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

double floatValue(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

int axisCount(uint16_t type) {
    switch (type) {
    case 2:
    case 5:
        return 4;
    case 3:
        return 8;
    case 4:
        return 16;
    default:
        return 0;
    }
}

int commandAreaEnd(uint16_t type) {
    // Types 3 and 4 end their command area at 54; every other type, including non-axis ones, gets
    // 39.
    return (type == 3 || type == 4) ? 54 : 39;
}

int generalOutputCount(uint16_t type) {
    switch (type) {
    case 1:
    case 8:
        return 32;
    case 7:
        return 12;
    default:
        // Unlisted types up to 8 have 16 outputs; any type above 8 has none.
        return type <= 8 ? 16 : 0;
    }
}

int findStation(uint16_t number) {
    const int n = stationTable.count;
    // Also bounded by kStations, so a count larger than the table cannot read past it.
    for (int i = 0; i < n && i < kStations; ++i)
        if (stationTable.entry[i].number == number)
            return i;
    return -1;
}

bool stationLinkUp(uint16_t number) {
    if (!linkUp)
        return false;
    if (!switchStateMode)
        return true;
    // In switch-state mode every station travels in a frame of its own: frame i carries station index i.
    const int index = findStation(number);
    if (index >= 0)
        return stationLink[index] != 0;
    // A number not in the table is taken as a frame index: in switch-state mode an unknown station
    // 3 reports stationLink[3].
    return number <= kStations && stationLink[number] != 0;
}

int16_t openLinkChecks(uint16_t number) {
    // Not being open is reported as -18 before any link test.
    if (!stationsOpen)
        return ERR_Open_Station_Fail;
    if (!stationLinkUp(number))
        return ERR_Link_Break;
    return 0;
}

int16_t usualChecks(uint16_t number, int& index) {
    if (const int16_t rc = openLinkChecks(number))
        return rc;
    index = findStation(number);
    return index < 0 ? int16_t(ERR_Beyond_Station_Number) : int16_t(0);
}

int16_t axisChecks(const StationEntry& e, uint16_t axis) {
    if (!isAxisType(e.type))
        return ERR_Beyond_Station_Type;
    if (axis >= axisCount(e.type))
        return ERR_Axis_Number;
    return 0;
}

bool waitMayGoOn(int index) {
    if (!stationsOpen || !linkUp || linkClosing)
        return false;
    // In switch-state mode a broken frame for this one station is enough to end its wait.
    return !switchStateMode || stationLink[index] != 0;
}

namespace {

// One slot of the mailbox: wait for it, post, wait for the cycle to complete it. The wait is bounded:
// a controller that never acknowledges a register must not hang the caller (and the slot is handed back
// to the cycle, which clears the request bits).
int16_t mailboxAccess(int index, RegisterSlot& s, uint32_t reg, uint32_t value, uint32_t* out) {
    if (index < 0 || index >= kStations)
        return ERR_Beyond_Station_Number;
    const int64_t deadline = monoNs() + int64_t(registerWaitMs.get()) * 1000000;
    while (s.state.load(std::memory_order_acquire) != SlotIdle) {
        if (!waitMayGoOn(index)) {
            // The output is zeroed only when the whole link is down, not for a closing library or
            // one broken station.
            if (out && !linkUp)
                *out = 0;
            return ERR_Link_Break;
        }
        if (monoNs() > deadline)
            return ERR_Command_Time_Out;
        sleepMs(1);
    }
    // Filling claims the slot before reg and value change; the release store of Posted publishes
    // both to the cycle.
    s.state.store(SlotFilling, std::memory_order_relaxed);
    s.reg = reg;
    s.value = value;
    s.state.store(SlotPosted, std::memory_order_release);
    for (;;) {
        uint16_t st = s.state.load(std::memory_order_acquire);
        if (st == SlotIdle)
            break;
        if (!waitMayGoOn(index))
            return ERR_Link_Break; // the request stays posted until the cycle completes it
        if (monoNs() > deadline) {
            // A still-posted request goes back to Idle; one the cycle has taken is marked
            // Abandoned for the cycle to clear. On failure st holds the new state, and Idle means
            // it completed meanwhile.
            if (s.state.compare_exchange_strong(st, st == SlotPosted ? SlotIdle : SlotAbandoned))
                return ERR_Command_Time_Out;
            if (st == SlotIdle)
                break; // completed just now
            continue;
        }
        sleepMs(1);
    }
    // The cycle writes a read register's value back into the slot before setting it Idle.
    if (out)
        *out = s.value;
    return 0;
}

} // namespace

int16_t writeStationRegister(int index, uint32_t reg, uint32_t value) {
    if (index < 0 || index >= kStations)
        return ERR_Beyond_Station_Number;
    return mailboxAccess(index, mailbox[index].write, reg, value, nullptr);
}

int16_t readStationRegister(int index, uint32_t reg, uint32_t* value) {
    if (index < 0 || index >= kStations)
        return ERR_Beyond_Station_Number;
    uint32_t v = 0;
    const int16_t rc = mailboxAccess(index, mailbox[index].read, reg, 0, &v);
    // The value is passed on for success, or for a link that is fully down, where it is 0.
    if (value && (rc == 0 || (rc == ERR_Link_Break && !linkUp)))
        *value = v;
    return rc;
}

int16_t waitRingSpace(int index) {
    CommandRing& r = CommandRings[index];
    // The unsigned difference counts slots in use and stays correct when the counters wrap.
    while (r.written.load(std::memory_order_relaxed) - r.taken.load(std::memory_order_acquire) >=
           kRingSlots) {
        if (!waitMayGoOn(index))
            return ERR_Link_Break;
        sleepMs(1);
    }
    return 0;
}

void writeMessage(int index, const uint32_t* words, int n) {
    CommandRing& r = CommandRings[index];
    // The first word of a slot holds the count, so longer messages are cut to kRingSlotWords - 1
    // payload words.
    if (n > kRingSlotWords - 1)
        n = kRingSlotWords - 1;
    r.words[r.writeIndex] = uint32_t(n);
    std::memcpy(&r.words[r.writeIndex + 1], words, size_t(n) * 4);
    r.pendingWords.fetch_add(uint32_t(n), std::memory_order_relaxed);
    // The release increment publishes the copied words before the cycle can see a new slot.
    r.written.fetch_add(1, std::memory_order_release);
    // Advances one whole slot and wraps at the end of the ring.
    r.writeIndex = (r.writeIndex + kRingSlotWords) % kRingWords;
}

int16_t postCommand(int index, const uint32_t* words, int n) {
    if (const int16_t rc = waitRingSpace(index))
        return rc;
    writeMessage(index, words, n);
    return 0;
}

Relaxed<uint16_t>* pendingFlag(int index, uint32_t commandWord) {
    // Low 16 bits name the axis, bits 16 to 23 the command: 0x00300002 gives the position flag of
    // axis 2.
    const uint32_t axis = commandWord & 0xffff;
    if (axis >= kStationAxes)
        return nullptr;
    switch ((commandWord >> 16) & 0xff) {
    case 0x10:
        return &axisPending[index][PendJog][axis];
    case 0x30:
        return &axisPending[index][PendPosition][axis];
    case 0x31:
        return &axisPending[index][PendEncoder][axis];
    default:
        // Other command codes have no pending flag, so the caller gets null and tracks nothing.
        return nullptr;
    }
}

} // namespace axnet
