// The library's tables and the two paths by which every function reaches a controller: the register
// mailbox and the command ring. Everything here is static and lives as long as the library; the cycle
// thread and the callers meet only through single words (atomics), never through a lock the cycle takes.
#pragma once

#include "axctl_net.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace axnet {

constexpr int kStations = 64;
constexpr int kAdapters = 16;
constexpr int kAxes = 1024;
constexpr int kStationAxes = 16;  // the most axes of one station (type 4)
constexpr int kCoordinates = 128; // two per axis station
constexpr int kPayloadWords = 23552;
constexpr int kFrameWordsMax = 366;
constexpr int kFrameFill = 364; // a frame is closed when the next segment would take it beyond this
constexpr int kRingSlots = 40;
constexpr int kRingSlotWords = 50;
constexpr int kRingWords = kRingSlots * kRingSlotWords;
constexpr int kRawHeader = 14;
constexpr int kUdpHeader = 42;
constexpr int kBuffers = 16;
constexpr int kStagingWords = 8192;
constexpr uint32_t kAllOnes = 0xffffffffu;

// A value that one thread writes and others read whole, without ordering against anything else.
template <class T> struct Relaxed {
    std::atomic<T> v{};
    T get() const { return v.load(std::memory_order_relaxed); }
    void set(T x) { v.store(x, std::memory_order_relaxed); }
    operator T() const { return get(); }
    Relaxed& operator=(T x) {
        set(x);
        return *this;
    }
    Relaxed& operator=(const Relaxed& o) {
        set(o.get());
        return *this;
    }
};

// ---- stations
struct StationEntry {
    uint16_t number = 0;
    uint16_t type = 0;
    uint16_t segmentOffset = 0;
    uint16_t axisBase = 0;
    uint16_t coordinateBase = 0;
    uint16_t bufferIndex = 0;
    Relaxed<uint32_t> version;
};

struct StationTable {
    Relaxed<uint16_t> count;
    StationEntry entry[kStations];
};
extern StationTable stationTable;

// Request words of every segment, frame after frame, and the reply words at the same places.
extern std::atomic<uint32_t> PayloadTemplate[kPayloadWords];
extern std::atomic<uint32_t> ProcessImage[kPayloadWords];

inline uint32_t replyWord(const StationEntry& e, int k) {
    return ProcessImage[e.segmentOffset + k].load(std::memory_order_relaxed);
}
inline uint32_t requestWord(const StationEntry& e, int k) {
    return PayloadTemplate[e.segmentOffset + k].load(std::memory_order_relaxed);
}
inline void setRequestWord(const StationEntry& e, int k, uint32_t v) {
    PayloadTemplate[e.segmentOffset + k].store(v, std::memory_order_relaxed);
}

struct FrameInfo {
    uint32_t first = 0;
    uint32_t words = 0;
    uint16_t headerLength = kRawHeader;
};
extern FrameInfo frames[kStations + 1];
extern Relaxed<uint32_t> frameCount;

// ---- library flags and settings
extern Relaxed<uint16_t> stationsOpen;
extern Relaxed<uint16_t> linkUp;
extern Relaxed<uint16_t> switchStateMode;
extern Relaxed<uint16_t> stationLink[kStations + 1]; // per frame
extern Relaxed<bool> replyReadBack;
extern Relaxed<uint16_t> cardNumber;
extern Relaxed<uint16_t> currentCard;
// Set by close: the cycle no longer raises linkUp, so every wait for the controller ends.
extern Relaxed<bool> linkClosing;

struct IoExtension {
    uint16_t inputExtension = 0;
    uint16_t outputWordExtension = 0;
    uint16_t outputBitExtension = 0;
};
// Per station number, set at open from the hardware family. The fields of one station type are never
// read for another type.
extern Relaxed<double> cycleRate[kStations];
extern IoExtension ioExtension[9][kStations];
extern Relaxed<uint16_t> lockMode[kStations];

// ---- register mailbox
enum : uint16_t {
    SlotIdle = 0,
    SlotFilling = 1,
    SlotPosted = 2,
    SlotInFrame = 4,
    SlotAbandoned = 6 // the caller gave up; the cycle clears the request bits and frees the slot
};
struct RegisterSlot {
    std::atomic<uint16_t> state{0};
    Relaxed<uint32_t> reg;
    Relaxed<uint32_t> value;
};
struct RegisterMailbox {
    RegisterSlot write;
    RegisterSlot read;
};
extern RegisterMailbox mailbox[kStations];

// ---- command ring: 40 messages of at most 49 words a station
struct CommandRing {
    uint32_t words[kRingWords];
    uint32_t writeIndex = 0; // callers, under the commandLock
    uint32_t readIndex = 0;  // the cycle
    std::atomic<uint64_t> written{0};
    std::atomic<uint64_t> taken{0};
    std::atomic<uint32_t> pendingWords{0};
};
extern CommandRing CommandRings[kStations];

// Flags that a function waits on until its command has reached the controller (per station index and
// axis): the jog (0x10) is cleared as its message leaves the ring, position and encoder sets (0x30, 0x31)
// are aged over three more service passes.
enum PendingCode { PendJog, PendPosition, PendEncoder, kPendingCodes };
extern Relaxed<uint16_t> axisPending[kStations][kPendingCodes][kStationAxes];

struct StationLocks {
    std::recursive_mutex registerLock;
    std::recursive_mutex commandLock;
    std::recursive_mutex outputLock;
    std::recursive_mutex bufferLock;
    std::recursive_mutex listLock;
};
extern StationLocks stationLocks[kStations];
using Guard = std::lock_guard<std::recursive_mutex>;

// ---- output requests, carried out by the cycle on each accepted reply
struct OutputRequest {
    Relaxed<uint16_t> state; // 0 none, 1 apply the steady level, 2 start a timed level, 3 timed level running
    Relaxed<uint16_t> steady;
    Relaxed<uint16_t> timed;
    Relaxed<uint32_t> durationUs;
    int64_t startNs = 0; // cycle only
    int64_t elapsedUs = 0;
};
struct ServoRequest {
    Relaxed<uint16_t> flag;
    Relaxed<uint16_t> level;
};
struct StationOutputs {
    OutputRequest general[32];
    OutputRequest second[32];
    ServoRequest servo[kStationAxes];
    ServoRequest alarmReset[kStationAxes];
};
extern StationOutputs stationOutputs[kStations];

// ---- axes and coordinate systems (per-cycle units: pulses per controller cycle)
struct Profile {
    Relaxed<double> vs, vm, a, j, ve;
    Relaxed<int16_t> kind;
    Relaxed<uint16_t> set;
};
struct StopProfile {
    Relaxed<double> dm, jm;
    Relaxed<int16_t> kind;
};
struct AxisRecord {
    Relaxed<uint16_t> state;
    Relaxed<int32_t> pulseMode;
    Relaxed<double> softLimit1, softLimit2;
    Relaxed<int32_t> softLimitMode;
    Relaxed<int32_t> alarmTrigger, indexTrigger, homeTrigger, elpTrigger, elnTrigger;
    Profile profile;
    StopProfile stopProfile;
    Relaxed<double> commandVelocity, encoderVelocity;
    Relaxed<uint32_t> plannedCycles;
    // electronic gear
    Relaxed<uint16_t> gearMaster, gearFourth, gearFifth, gearEnable;
    Relaxed<int32_t> gearNumerator, gearDenominator;
    // cycle only
    int32_t curCommand = 0, curEncoder = 0, lastCommand = 0, lastEncoder = 0;
    uint8_t lastStateCount = 0;
    bool stateSeen = false;
};
extern AxisRecord axes[kAxes];
struct CoordinateRecord {
    Profile profile;
    StopProfile stopProfile;
};
extern CoordinateRecord coordinates[kCoordinates];

// ---- small helpers
int64_t monoNs();          // CLOCK_MONOTONIC
int64_t microsecondsNow(); // 64-bit: never wraps
void sleepMs(int ms);
void busyWaitMs(int ms);
uint32_t floatBits(double v);
double floatValue(uint32_t bits);
int axisCount(uint16_t type); // 4, 8, 16, 4 for types 2, 3, 4, 5, else 0
inline bool isAxisType(uint16_t type) {
    return type >= 2 && type <= 5;
}
int commandAreaEnd(uint16_t type);     // last command-area word: 39 for types 2 and 5, 54 for types 3 and 4
int generalOutputCount(uint16_t type); // 32 for types 1 and 8, 12 for type 7, 16 for the others to 8, else 0
// Sets (level 1) or clears one bit of a word.
inline void putBit(uint32_t& word, int bit, uint16_t level) {
    if (level)
        word |= 1u << bit;
    else
        word &= ~(1u << bit);
}

// The station index of a station number, or -1.
int findStation(uint16_t number);
// The link of one station: linkUp and, in switch-state mode, the flag of the station's own frame.
bool stationLinkUp(uint16_t number);
// Open and link checks (-18, -17) of a station number, before the look-up.
int16_t openLinkChecks(uint16_t number);
// The usual checks: open, link, look-up. On success index is the station index.
int16_t usualChecks(uint16_t number, int& index);
// The usual checks of a reader whose outputs zero() clears on every failure but an unknown number.
template <class Zero> int16_t usualChecks(uint16_t number, int& index, Zero zero) {
    const int16_t rc = usualChecks(number, index);
    if (rc != 0 && rc != ERR_Beyond_Station_Number)
        zero();
    return rc;
}
using StationLock = std::recursive_mutex StationLocks::*;
inline int16_t noCheck(const StationEntry&) {
    return 0;
}
// The start most calls on a station share: the usual checks, the station lock the call needs (nullptr:
// none), check(entry) (a status stops there); then body(index, entry) under the lock.
template <class Check, class Body>
int16_t stationCall(uint16_t number, StationLock lock, Check check, Body body) {
    int index;
    if (const int16_t rc = usualChecks(number, index))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    std::unique_lock<std::recursive_mutex> guard;
    if (lock)
        guard = std::unique_lock<std::recursive_mutex>(stationLocks[index].*lock);
    if (const int16_t rc = check(e))
        return rc;
    return body(index, e);
}
// The axis checks of an axis station: -21 for other types, -16 for an axis beyond the type's axes.
int16_t axisChecks(const StationEntry& e, uint16_t axis);
// Whether a wait for the controller may go on for this station index.
bool waitMayGoOn(int index);

// ---- the two paths to a controller (the callers hold the station's registerLock / commandLock)
int16_t writeStationRegister(int index, uint32_t reg, uint32_t value);
int16_t readStationRegister(int index, uint32_t reg, uint32_t* value);
// Waits while 40 messages of the station are unsent (ERR_Link_Break when the link fails meanwhile).
int16_t waitRingSpace(int index);
// Writes one message (the command word and its arguments) into the ring; there must be space.
void writeMessage(int index, const uint32_t* words, int n);
// waitRingSpace, then writeMessage.
int16_t postCommand(int index, const uint32_t* words, int n);
template <int N> int16_t postCommand(int index, const uint32_t (&words)[N]) {
    return postCommand(index, words, N);
}
// The pending flags of a command code (per axis), or null for a code without one.
Relaxed<uint16_t>* pendingFlag(int index, uint32_t commandWord);

// How long a register access may wait for the controller before it gives up.
extern Relaxed<int> registerWaitMs;

} // namespace axnet
