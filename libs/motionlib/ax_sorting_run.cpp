// Sorting machine run: start and close, the piece tracking the cycle does every tick (camera windows,
// piece history, the valve decision of each camera group), the camera software's results, the valve
// commands and the caches other processes read.
#include "link/ax_axis_common.h"
#include "link/ax_sorting.h"
#include "link/ax_steps.h"

namespace axnet {

namespace {

struct CameraWindow {
    uint16_t state = 0; // 0 waiting for triggers, 1 collecting results, 2 all results in while armed
    // Set only in state 1 when new triggers arrive and the slot's threshold is nonzero; when all
    // results are in and this is set, the window moves to state 2 instead of being recorded.
    uint16_t armed = 0;
    // The monoNs time of the window's last extension; trackSlot measures elapsed microseconds from
    // it and compares them with the slot's handleTime.
    int64_t windowStart = 0;
    // The value of the shared resultCount when the window opened, so resultCount minus startCount
    // counts only the results posted for this window.
    int32_t startCount = 0;
    uint32_t currentCount = 0;
    // The trigger count seen on the previous tick; a difference from the current count means new
    // pieces.
    int32_t lastCount = 0;
    // Trigger count before the window's first piece: the window covers pieces windowBase + 1 to
    // windowBase + pending.
    int32_t windowBase = 0;
    uint32_t pending = 0;
};
// Indexed by station number (e.number), not by station table index, and by camera slot 0 to 31.
CameraWindow g_cameraWindows[kStations][32];

// Valve commands the tracking could not put into the ring at once (ring full or the command lock taken):
// kept here and retried on the next ticks, so the cycle never waits.
struct DeferredCommand {
    // Word 0 holds the command code shifted left by 16, followed by up to two arguments; n is the
    // number of words used.
    uint32_t words[3];
    int n;
};
struct DeferredQueue {
    // A ring of 256 entries: head is the oldest command, count how many are held;
    // queueValveCommand drops a command when count is already 256.
    DeferredCommand items[256];
    int head = 0, count = 0;
};
DeferredQueue g_deferred[kStations];

// try_to_lock keeps the tick from blocking on the command lock; a false return leaves the caller
// to keep the command and retry it.
bool tryWrite(int index, const uint32_t* words, int n) {
    std::unique_lock<std::recursive_mutex> lock(stationLocks[index].commandLock, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    CommandRing& r = CommandRings[index];
    if (r.written.load(std::memory_order_relaxed) - r.taken.load(std::memory_order_acquire) >= kRingSlots)
        return false;
    writeMessage(index, words, n);
    return true;
}

// Sends the oldest commands first and stops at the first failed write, so deferred commands reach
// the ring in the order they were queued.
void flushDeferred(int index) {
    DeferredQueue& q = g_deferred[index];
    while (q.count > 0) {
        DeferredCommand& c = q.items[q.head];
        if (!tryWrite(index, c.words, c.n))
            return;
        q.head = (q.head + 1) % 256;
        --q.count;
    }
}

// Searches the shared area's list of open station numbers, reading at most kStations entries even
// if openCount is larger.
bool listedNumber(uint16_t number) {
    SharedStationArea& a = sharedArea();
    const int n = a.openCount;
    for (int k = 0; k < n && k < kStations; ++k)
        if (a.openNumbers[k] == number)
            return true;
    return false;
}

// Numbers at or above kRemoteBase map back to the local number by subtracting it: kRemoteBase + 2
// gives 2; smaller numbers pass through.
uint16_t localNumber(uint16_t station) {
    return station >= kRemoteBase ? uint16_t(station - kRemoteBase) : station;
}

// Codes of the numbered valves 1 to 6, indexed by valve - 1; the tracking and the exported
// Trig_Blow_1 to 6 calls share them.
const uint32_t kTrigBlowCodes[6] = {0x8e, 0x8f, 0xa4, 0xa5, 0xa6, 0xa7};

// A valve command of the tracking: the numbered valves 1 to 6 have codes of their own.
void trackingValve(int index, const StationEntry& e, uint16_t valve, int32_t piece) {
    if (valve >= 1 && valve <= 6) {
        const uint32_t arg = uint32_t(piece);
        queueValveCommand(index, kTrigBlowCodes[valve - 1], &arg, 1);
    } else if (valve >= 1 && valve <= sortingConfig[e.number].valveCount) {
        const uint32_t args[2] = {uint32_t(valve) - 1u, uint32_t(piece)};
        queueValveCommand(index, 0xaa, args, 2);
    }
}

enum class Outcome { Ok, Ng, Missed };

// Scans the group's slots in order, reading each slot's result for the piece from its 256-entry
// ring (piece & 0xff). The first slot with no result (0) makes the piece Missed and the first NG
// (2) makes it Ng, whichever comes first; OK needs at least one result of 1 and neither of those.
// Slot results 1 then 2 give Ng, 1 then 0 give Missed, and a group whose results are all other
// values (such as data results) counts as Missed.
Outcome decide(uint16_t number, int firstSlot, int lastSlot, uint32_t piece) {
    SortingSharedState& sh = sharedArea().sorting;
    bool ok = false;
    for (int s = firstSlot; s <= lastSlot && s < 32; ++s) {
        const int32_t r = sh.pieceResult[number][s][piece & 0xff];
        if (r == 0)
            return Outcome::Missed;
        if (r == 2)
            return Outcome::Ng;
        if (r == 1)
            ok = true;
    }
    return ok ? Outcome::Ok : Outcome::Missed;
}

// The camera groups of a station: the main group (0) from the first camera, and with a bound camera the
// bound group (1) from it. A piece is decided when the group's last camera closes its window.
struct CameraGroup {
    int firstSlot, lastSlot;
};
// A bindCameraSlot of 0 means there is no bound group. Example: mainGroupEnd 2, bindCameraSlot 3,
// boundGroupEnd 5 give groups {0, 2} and {3, 5}.
int cameraGroups(const SortingStationConfig& cfg, CameraGroup (&out)[2]) {
    out[0] = {0, cfg.mainGroupEnd};
    if (cfg.bindCameraSlot == 0)
        return 1;
    out[1] = {cfg.bindCameraSlot, cfg.boundGroupEnd};
    return 2;
}

// The main group blows its OK or NG valve, the bound group the bound valve or the one after it.
void decidePiece(int index, const StationEntry& e, int slot, uint32_t piece) {
    const uint16_t n = e.number;
    const SortingStationConfig& cfg = sortingConfig[n];
    SortingSharedState& sh = sharedArea().sorting;
    if (n >= 4)
        return; // no piece history for this station
    CameraGroup groups[2];
    const int count = cameraGroups(cfg, groups);
    for (int g = 0; g < count; ++g) {
        if (slot != groups[g].lastSlot)
            continue;
        const Outcome outcome = decide(n, groups[g].firstSlot, groups[g].lastSlot, piece);
        if (outcome == Outcome::Missed) {
            sh.missCount[n][g] = sh.missCount[n][g] + 1;
            continue;
        }
        const bool ok = outcome == Outcome::Ok;
        if (g == 0) {
            const uint32_t arg = piece;
            // 0x86 and 0x87 are the same codes as the exported OK and NG trigger blows.
            queueValveCommand(index, ok ? 0x86 : 0x87, &arg, 1);
        } else {
            trackingValve(index, e, uint16_t(cfg.bindValveIndex + (ok ? 1 : 2)), int32_t(piece));
        }
        // The count is raised by a separate read and write through the Relaxed wrapper, not by one
        // atomic add.
        Relaxed<int32_t>& counted = ok ? sh.okCount[n][g] : sh.ngCount[n][g];
        counted = counted + 1;
    }
}

// Clears the pieces from + 1 to to inclusive: from 10 and to 13 clear pieces 11, 12 and 13.
void clearHistory(uint16_t number, int slot, int32_t from, int32_t to) {
    if (number >= 4)
        return;
    SortingSharedState& sh = sharedArea().sorting;
    // A ring of 256 entries: clearing more than that clears it all.
    const uint32_t span = uint32_t(to - from);
    const uint32_t count = span > 256 ? 256 : span;
    for (uint32_t k = 1; k <= count; ++k) {
        const uint32_t p = uint32_t(from) + k;
        sh.pieceResult[number][slot][p & 0xff] = 0;
        sh.pieceTime[number][slot][p & 0xff] = 0.0;
    }
}

// Writes the result and elapsed time of every pending piece (at most 256) into the history of
// stations 0 to 3, then decides pieces only in run modes 1 and 3. A timed-out window decides no
// piece and blows no valve; it only raises missCount for each group ending at this slot.
void recordWindow(int index, const StationEntry& e, int slot, CameraWindow& w, int32_t result,
                  double elapsedUs, bool timedOut) {
    const uint16_t n = e.number;
    const SortingStationConfig& cfg = sortingConfig[n];
    SortingSharedState& sh = sharedArea().sorting;
    const bool deciding = cfg.runMode == 1 || cfg.runMode == 3;
    const uint32_t pieces = w.pending > 256 ? 256 : w.pending;
    for (uint32_t k = 1; k <= pieces; ++k) {
        const uint32_t piece = uint32_t(w.windowBase) + k;
        if (n < 4) {
            sh.pieceResult[n][slot][piece & 0xff] = result;
            sh.pieceTime[n][slot][piece & 0xff] = elapsedUs;
        }
        if (!deciding)
            continue;
        if (timedOut) {
            CameraGroup groups[2];
            const int count = cameraGroups(cfg, groups);
            for (int g = 0; g < count; ++g)
                if (slot == groups[g].lastSlot)
                    sh.missCount[n][g] = sh.missCount[n][g] + 1;
        } else {
            decidePiece(index, e, slot, piece);
        }
    }
}

// Runs once per tick for each camera slot and moves the window through its states. When the
// trigger count cannot be read, the previous currentCount is used.
void trackSlot(int index, const StationEntry& e, int slot, int64_t now) {
    const uint16_t n = e.number;
    CameraWindow& w = g_cameraWindows[n][slot];
    SortingSharedState& sh = sharedArea().sorting;
    uint32_t current;
    if (cameraTriggerCount(e, slot, current))
        w.currentCount = current;
    const int32_t cur = int32_t(w.currentCount);
    // Integer division by 1000 drops the sub-microsecond part before the conversion to double.
    const double elapsedUs = double((now - w.windowStart) / 1000);
    // New triggers since from: every piece after the window's base waits for a result, the history of the
    // new ones is cleared, and the handle time runs from now.
    const auto extendWindow = [&](int32_t from) {
        w.pending = uint32_t(cur - w.windowBase);
        clearHistory(n, slot, from, cur);
        w.windowStart = now;
    };
    // closedCount publishes the trigger count at which the window closed;
    // AXF_Sorting_Get_Camera_Result_Updata_Net reads it.
    const auto closeWindow = [&] {
        w.state = 0;
        sh.closedCount[n][slot] = cur;
    };
    switch (w.state) {
    case 0: {
        const int32_t old = w.lastCount;
        if (cur != old) {
            // The new window starts at the last count seen, so every trigger since the previous
            // tick becomes a pending piece.
            w.windowBase = old;
            extendWindow(old);
            w.armed = 0;
            w.state = 1;
        }
        // Results posted while no window was open are dropped.
        w.startCount = old;
        // Resetting resultCount to startCount makes the window's result count start at 0.
        sh.resultCount[n][slot].store(old, std::memory_order_relaxed);
        w.lastCount = cur;
        break;
    }
    case 1: {
        // Results posted since the window opened.
        const int32_t results = sh.resultCount[n][slot].load(std::memory_order_relaxed) - w.startCount;
        if (cur != w.lastCount) {
            extendWindow(w.lastCount);
            // With a nonzero threshold, enough pending pieces close the window without recording
            // any result: windowBase 10, cur 14 and threshold 4 give pending 4, which closes it.
            const int32_t threshold = sh.threshold[n][slot];
            if (threshold != 0) {
                w.armed = 1;
                if (w.pending >= uint32_t(threshold))
                    closeWindow();
            }
            w.lastCount = cur;
        } else if (uint32_t(results) != w.pending) {
            if (elapsedUs >= sh.handleTime[n][slot]) {
                recordWindow(index, e, slot, w, 0, elapsedUs, true);
                closeWindow();
            }
        } else if (w.armed) {
            w.state = 2;
        } else {
            // Every pending piece gets the same value: the latest one the camera software posted.
            recordWindow(index, e, slot, w, sh.postedResult[n][slot], elapsedUs, false);
            closeWindow();
        }
        break;
    }
    // State 2 stays until new triggers arrive; then it goes back to collecting with armed cleared,
    // and windowBase is kept so the earlier pieces stay pending.
    default:
        if (cur != w.lastCount) {
            extendWindow(w.lastCount);
            w.armed = 0;
            w.state = 1;
        }
        w.lastCount = cur;
        break;
    }
}

// Sends the code in the upper half of the first word and the piece number in the second word.
int16_t trigBlow(RemoteOp op, uint32_t code, int32_t piece, uint16_t station) {
    return remoteOrLocal(op, station, {piece}, [&] {
        const uint32_t words[2] = {code << 16, uint32_t(piece)};
        return sortingCommand(station, noCheck, noCheck, words, 2);
    });
}

// The camera software's calls go to the shared area directly, for a station of this process or of another:
// a station that is not listed answers unlisted; cameras are 1 to 32. body(station number, camera slot).
template <class Body> int16_t cameraCall(uint16_t camera, uint16_t station, int16_t unlisted, Body body) {
    const uint16_t n = localNumber(station);
    if (!listedNumber(n) || n >= kStations)
        return unlisted;
    if (camera < 1 || camera > 32)
        return ERR_Axis_Number;
    return body(n, camera - 1);
}

// A reading of the piece history, which covers stations 0 to 3.
template <class Read> int16_t pieceHistory(uint16_t camera, uint16_t station, Read read) {
    return cameraCall(camera, station, 0, [&](uint16_t n, int slot) -> int16_t {
        if (n >= 4)
            return ERR_Beyond_Station_Number;
        read(sharedArea().sorting, n, slot);
        return 0;
    });
}

// The link state is returned for both the unlisted and the listed case. postedResult is
// overwritten on each call, so trackSlot uses only the most recent value.
int16_t cameraResult(uint16_t camera, uint16_t station, int32_t value) {
    const int16_t rv = AXF_Get_Link_State_Net(station);
    return cameraCall(camera, station, rv, [&](uint16_t n, int slot) {
        SortingSharedState& sh = sharedArea().sorting;
        sh.resultCount[n][slot].fetch_add(1, std::memory_order_relaxed);
        sh.postedResult[n][slot] = value;
        return rv;
    });
}

// counts is a pointer to member that selects the OK, NG or miss counts. out[1] is written only
// when the station has a bound camera, and a null out returns the link state without writing.
int16_t blowResult(int32_t out[2], uint16_t station,
                   Relaxed<int32_t> (SortingSharedState::*counts)[kStations][2]) {
    const int16_t rv = AXF_Get_Link_State_Net(station);
    const uint16_t n = localNumber(station);
    if (!listedNumber(n) || n >= kStations || !out)
        return rv;
    SortingSharedState& sh = sharedArea().sorting;
    out[0] = (sh.*counts)[n][0];
    if (sortingConfig[n].bindCameraSlot != 0)
        out[1] = (sh.*counts)[n][1];
    return rv;
}

} // namespace

// A command is written directly only while nothing is deferred, which keeps commands in order
// behind earlier deferred ones. When the ring cannot take it, it is deferred, and it is dropped
// when 256 are already waiting. At most two arguments are copied.
void queueValveCommand(int index, uint32_t code, const uint32_t* args, int n) {
    DeferredCommand c{};
    c.words[0] = code << 16;
    for (int k = 0; k < n && k < 2; ++k)
        c.words[1 + k] = args[k];
    c.n = 1 + n;
    DeferredQueue& q = g_deferred[index];
    if (q.count == 0 && tryWrite(index, c.words, c.n))
        return;
    if (q.count < 256) {
        q.items[(q.head + q.count) % 256] = c;
        ++q.count;
    }
}

// The per-tick entry point. Deferred commands of each type-2 station are flushed even when that
// station is not running. Camera slots are tracked only from 0 up to highestCameraSlot.
void trackSortingPieces() {
    if (!stationsOpen || !linkUp)
        return;
    const int64_t now = monoNs();
    SortingSharedState& sh = sharedArea().sorting;
    const int count = stationTable.count;
    for (int i = 0; i < count; ++i) {
        const StationEntry& e = stationTable.entry[i];
        if (e.type != 2)
            continue;
        // g_deferred is indexed by the station table index i, the same index queueValveCommand
        // receives.
        flushDeferred(i);
        if (sh.running[e.number] != 1)
            continue;
        const int highest = sortingConfig[e.number].highestCameraSlot;
        for (int slot = 0; slot <= highest && slot < 32; ++slot)
            trackSlot(i, e, slot, now);
    }
}

void serveSortingRequests() {
    serveRemoteOps(OpSortStart, OpSortResultInputNg);
}

void serveSortingRegisterRequests() {
    serveRemoteOps(OpSortPieceSize, OpSortPieceKeep);
}

// Position k of the open lists also selects the station's cache. Piece-state arrays are copied
// only when stateSel is 0. Camera and valve counts are capped at 32 cache entries.
void refreshSortingCaches() {
    SharedStationArea& a = sharedArea();
    const int n = a.openCount;
    for (int k = 0; k < n && k < kStations; ++k) {
        const uint16_t s = a.openNumbers[k];
        if (a.openTypes[k] != 2)
            continue;
        SortingStatusCache& c = a.sortingCaches[k];
        refreshCache(c.pass, [&](int32_t* v) { return AXF_Sorting_Get_Piece_Pass_Net(c.passKind, v, s); });
        int32_t index = 0, first[10] = {}, second[10] = {}, stateCount = 0;
        c.stateResult = AXF_Sorting_Get_Piece_State_Net(c.stateSel, &index, first, second, &stateCount, s);
        c.stateIndex = index;
        if (c.stateSel == 0)
            for (int j = 0; j < 10; ++j) {
                c.stateFirst[j] = first[j];
                c.stateSecond[j] = second[j];
            }
        c.stateCount = stateCount;
        const int cameras = std::min<int>(sortingConfig[s].cameraCount, 32);
        for (int cam = 1; cam <= cameras; ++cam)
            refreshCache(c.cameraTriggers[cam - 1], [&](uint32_t* v) {
                return AXF_Sorting_Get_Trig_Camera_Count_Net(uint16_t(cam), v, s);
            });
        refreshCache(c.ngTriggers, [&](int32_t* v) { return AXF_Sorting_Get_Trig_Blow_NG_Count_Net(v, s); });
        refreshCache(c.okTriggers, [&](int32_t* v) { return AXF_Sorting_Get_Trig_Blow_OK_Count_Net(v, s); });
        refreshCache(c.lostNg, [&](int32_t* v) { return AXF_Sorting_Get_Lose_Blow_NG_Count_Net(v, s); });
        refreshCache(c.lostOk, [&](int32_t* v) { return AXF_Sorting_Get_Lose_Blow_OK_Count_Net(v, s); });
        const int valves = std::min<int>(sortingConfig[s].valveCount, 32);
        for (int valve = 1; valve <= valves; ++valve)
            refreshCache(c.valveTriggers[valve - 1], [&](int32_t* v) {
                return AXF_Sorting_Get_Trig_Blow_Count_Net(uint16_t(valve), v, s);
            });
    }
}

} // namespace axnet

using namespace axnet;

// Mode 2 sends command 0x980000 and the other modes send 0x800000. In the station setup, lastCount
// is set to the current trigger count so triggers from before the start open no window, a zero
// handleTime becomes 50000 µs, and running is set last.
int16_t AXF_Sorting_Start_Net(uint16_t mode, uint16_t station) {
    return remoteOrLocal(OpSortStart, station, {mode}, [&] {
        const uint32_t words[1] = {mode == 2 ? 0x980000u : 0x800000u};
        // No command word is defined for a mode above 3.
        const auto modeRange = [&](const StationEntry&) {
            return mode > 3 ? int16_t(ERR_Axis_Number) : int16_t(0);
        };
        return sortingCommand(station, noCheck, modeRange, words, 1, [&](const StationEntry& e) {
            SortingStationConfig& cfg = sortingConfig[e.number];
            SortingSharedState& sh = sharedArea().sorting;
            cfg.runMode = mode;
            const int highest = cfg.highestCameraSlot;
            for (int slot = 0; slot <= highest && slot < 32; ++slot) {
                CameraWindow& w = g_cameraWindows[e.number][slot];
                w.startCount = 0;
                w.state = 0;
                sh.resultCount[e.number][slot].store(0, std::memory_order_relaxed);
                sh.postedResult[e.number][slot] = 0;
                uint32_t current = 0;
                cameraTriggerCount(e, slot, current);
                w.currentCount = current;
                w.lastCount = int32_t(current);
                if (sh.handleTime[e.number][slot] == 0)
                    sh.handleTime[e.number][slot] = 50000.0;
            }
            sh.running[e.number] = 1;
        });
    });
}

// Link checks run before the input fall bits 0 and 1 are cleared and close command 0x810000 is
// sent. The setup then zeroes the station's camera group layout, run mode, handle-time history,
// close counts and OK/NG/miss counts.
int16_t AXF_Sorting_Close_Net(uint16_t station) {
    return remoteOrLocal(OpSortClose, station, {}, [&]() -> int16_t {
        if (const int16_t rc = openLinkChecks(station))
            return rc;
        AXF_Clear_Input_Fall_Bit_Net(0, station);
        AXF_Clear_Input_Fall_Bit_Net(1, station);
        const uint32_t words[1] = {0x810000u};
        return sortingCommand(station, noCheck, noCheck, words, 1, [&](const StationEntry& e) {
            const uint16_t n = e.number;
            SortingStationConfig& cfg = sortingConfig[n];
            SortingSharedState& sh = sharedArea().sorting;
            cfg.highestCameraSlot = 0;
            cfg.mainGroupEnd = 0;
            cfg.boundGroupEnd = 0;
            cfg.runMode = 0;
            sh.running[n] = 0;
            if (n < 4)
                for (auto& slot : sh.pieceTime[n])
                    for (auto& t : slot)
                        t = 0.0;
            for (auto& c : sh.closedCount[n])
                c = 0;
            for (int g = 0; g < 2; ++g) {
                sh.missCount[n][g] = 0;
                sh.ngCount[n][g] = 0;
                sh.okCount[n][g] = 0;
            }
        });
    });
}

// Always returns 0, and leaves *state unchanged for an unlisted station.
int16_t AXF_Sorting_Get_State_Net(int16_t* state, uint16_t station) {
    const uint16_t n = localNumber(station);
    if (listedNumber(n) && n < kStations && state)
        *state = int16_t(sharedArea().sorting.running[n].get());
    return 0;
}

int16_t AXF_Sorting_Set_Camera_Result_OK_Net(uint16_t camera, uint16_t station) {
    return cameraResult(camera, station, 1);
}

int16_t AXF_Sorting_Set_Camera_Result_NG_Net(uint16_t camera, uint16_t station) {
    return cameraResult(camera, station, 2);
}

int16_t AXF_Sorting_Set_Camera_Result_Data_Net(uint16_t camera, int32_t value, uint16_t station) {
    return cameraResult(camera, station, value);
}

int16_t AXF_Sorting_Get_Camera_Result_Updata_Net(uint16_t camera, int32_t* count, uint16_t station) {
    return cameraCall(camera, station, 0, [&](uint16_t n, int slot) -> int16_t {
        if (count)
            *count = sharedArea().sorting.closedCount[n][slot];
        return 0;
    });
}

// Only the last 256 pieces are kept: piece 300 reads the same entry as piece 44.
int16_t AXF_Sorting_Get_Camera_Result_Buffer_Net(uint16_t camera, uint32_t piece, int32_t* result,
                                                 uint16_t station) {
    return pieceHistory(camera, station, [&](const SortingSharedState& sh, uint16_t n, int slot) {
        if (result)
            *result = sh.pieceResult[n][slot][piece & 0xff];
    });
}

int16_t AXF_Sorting_Get_Camera_Handle_Time_Net(uint16_t camera, uint32_t piece, int32_t* time,
                                               uint16_t station) {
    return pieceHistory(camera, station, [&](const SortingSharedState& sh, uint16_t n, int slot) {
        if (time)
            *time = int32_t(sh.pieceTime[n][slot][piece & 0xff].get());
    });
}

int16_t AXF_Sorting_Get_Blow_Result_OK_Net(int32_t out[2], uint16_t station) {
    return blowResult(out, station, &SortingSharedState::okCount);
}

int16_t AXF_Sorting_Get_Blow_Result_NG_Net(int32_t out[2], uint16_t station) {
    return blowResult(out, station, &SortingSharedState::ngCount);
}

int16_t AXF_Sorting_Get_Blow_Result_Miss_Net(int32_t out[2], uint16_t station) {
    return blowResult(out, station, &SortingSharedState::missCount);
}

int16_t AXF_Sorting_Set_Trig_Blow_OK_Net(int32_t piece, uint16_t station) {
    return trigBlow(OpSortTrigBlowOk, 0x86, piece, station);
}
int16_t AXF_Sorting_Set_Trig_Blow_NG_Net(int32_t piece, uint16_t station) {
    return trigBlow(OpSortTrigBlowNg, 0x87, piece, station);
}
int16_t AXF_Sorting_Set_Trig_Blow_1_Net(int32_t piece, uint16_t station) {
    return trigBlow(RemoteOp(OpSortTrigBlow1 + 0), kTrigBlowCodes[0], piece, station);
}
int16_t AXF_Sorting_Set_Trig_Blow_2_Net(int32_t piece, uint16_t station) {
    return trigBlow(RemoteOp(OpSortTrigBlow1 + 1), kTrigBlowCodes[1], piece, station);
}
int16_t AXF_Sorting_Set_Trig_Blow_3_Net(int32_t piece, uint16_t station) {
    return trigBlow(RemoteOp(OpSortTrigBlow1 + 2), kTrigBlowCodes[2], piece, station);
}
int16_t AXF_Sorting_Set_Trig_Blow_4_Net(int32_t piece, uint16_t station) {
    return trigBlow(RemoteOp(OpSortTrigBlow1 + 3), kTrigBlowCodes[3], piece, station);
}
int16_t AXF_Sorting_Set_Trig_Blow_5_Net(int32_t piece, uint16_t station) {
    return trigBlow(RemoteOp(OpSortTrigBlow1 + 4), kTrigBlowCodes[4], piece, station);
}
int16_t AXF_Sorting_Set_Trig_Blow_6_Net(int32_t piece, uint16_t station) {
    return trigBlow(RemoteOp(OpSortTrigBlow1 + 5), kTrigBlowCodes[5], piece, station);
}

// Valves 1 to 6 go through their numbered calls; other valves send 0xaa with a zero-based valve
// index, checked by valveRange.
int16_t AXF_Sorting_Set_Trig_Blow_Net(uint16_t valve, int32_t piece, uint16_t station) {
    using Trig = int16_t (*)(int32_t, uint16_t);
    static const Trig numbered[6] = {AXF_Sorting_Set_Trig_Blow_1_Net, AXF_Sorting_Set_Trig_Blow_2_Net,
                                     AXF_Sorting_Set_Trig_Blow_3_Net, AXF_Sorting_Set_Trig_Blow_4_Net,
                                     AXF_Sorting_Set_Trig_Blow_5_Net, AXF_Sorting_Set_Trig_Blow_6_Net};
    if (valve >= 1 && valve <= 6)
        return numbered[valve - 1](piece, station);
    return remoteOrLocal(OpSortTrigBlowNet, station, {valve, piece}, [&] {
        const uint32_t words[3] = {0xaa0000u, uint32_t(valve) - 1u, uint32_t(piece)};
        return sortingCommand(station, noCheck, valveRange(valve), words, 3);
    });
}
